/*
 * Computes the thermal model of a wall made of plane layers, from material data to the matrices
 * that carry its node temperatures forward by one hour. The first stage finds the response to a
 * 24-hour temperature swing and the gamma of a uniform wall that damps it equally. The caller then
 * uses that gamma to choose a number of nodes, divides the wall into sections, derives
 * conductances and capacitances and builds the matrices, in that order, as each step takes the
 * result of the one before. Layers run from outside to inside, and quantities are in feet, hours,
 * BTU and degrees F unless a name says inches. The functions share no mutable state; bad sizes
 * throw, while an overflow in the response shows as a value that is not finite, which the caller
 * must test for.
 */
#include "vorn/wall_thermal.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vorn {

namespace {

using cd = std::complex<double>;
const cd kQ{1.0, 1.0};  // 1 + i: the complex wave number of a slab per unit gamma

std::string padded(std::string s, std::size_t width = 10) {
  // Cuts a longer text to the width as well as filling a shorter one.
  s.resize(width, ' ');
  return s;
}

}  // namespace

LayerProperties layer_properties(const Layer& layer, const Material& material) {
  LayerProperties p;
  p.th = layer.dt;
  if (layer.material == kAirSpaceMaterial) {
    // Air space: its conductance 1.228 + 0.009579 d^-2.459 (d in inches) as an
    // equivalent conductivity; air at 70 F.
    const float d = 12.0f * p.th;
    // Conductance times thickness, so that th / klay in the series resistance gives back exactly 1
    // / conductance. A space of 1 inch has a conductance of 1.2376 and so a klay of 0.1031.
    p.klay = (0.009579f * std::pow(d, -2.459f) + 1.228f) * p.th;
    p.dens = 0.075f;
    p.cap = 0.24f;
    p.name = padded("AIR SPACE");
    p.note = padded("AT 70F");
  } else {
    p.klay = material.cdi / kConductivitySi;
    p.cap = material.cpi / kSpecificHeatSi;
    p.dens = material.dni / kDensitySi;
    p.name = padded(material.name);
    p.note = padded("");
  }
  // Has no dimension and grows in proportion to thickness: a layer cut into two halves has half
  // the gamma in each and the same sum.
  p.gama = p.th * kGammaFactor * std::sqrt(p.dens * p.cap / p.klay);
  return p;
}

// Solves the wall for a daily swing of amplitude 1 at the outside surface and surroundings at 0
// inside. Needs at least one layer, and th and klay other than zero in each, because it divides by
// both.
PeriodicResponse periodic_response(std::span<const LayerProperties> layers) {
  PeriodicResponse out;
  const std::size_t n = layers.size();
  std::vector<float> a(n), k(n), x(n);
  float depth = 0.0f;
  float r = 0.0f;
  for (std::size_t j = 0; j < n; ++j) {
    a[j] = layers[j].gama / layers[j].th;  // per foot
    k[j] = layers[j].klay * a[j];
    depth += layers[j].th;
    // Depth of the inner face of layer j, measured from the outside surface; the waves of all
    // layers use this one origin.
    x[j] = depth;
    r += layers[j].th / layers[j].klay;
  }
  out.resistance = r;

  // Transfer of the amplitude pair (A, B) of e^(+-q a x) across each interface,
  // by continuity of temperature and heat flux.
  cd p11 = 1.0, p12 = 0.0, p21 = 0.0, p22 = 1.0;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    // For very large gammas these exponentials overflow even as doubles. Nothing is trapped here;
    // the results turn out infinite or NaN, and the caller tests them.
    const cd e1 = std::exp(static_cast<double>(a[j + 1] - a[j]) * kQ * static_cast<double>(x[j]));
    const cd e2 = std::exp(static_cast<double>(a[j] + a[j + 1]) * kQ * static_cast<double>(x[j]));
    const double s = static_cast<double>(k[j] + k[j + 1]);
    const double d = static_cast<double>(k[j + 1] - k[j]);
    const double kk = static_cast<double>(2.0f * k[j + 1]);
    // Between two layers of the same material d is 0 and e1 is 1, so this matrix is the identity.
    // That is why a single layer can be split in two without changing the result.
    const cd m11 = s / (kk * e1), m12 = d / (kk * e2), m21 = d * e2 / kk, m22 = s * e1 / kk;
    const cd n11 = m11 * p11 + m12 * p21, n12 = m11 * p12 + m12 * p22;
    const cd n21 = m21 * p11 + m22 * p21, n22 = m21 * p12 + m22 * p22;
    // The new values are complete before any is stored, since each is formed from two of the old
    // ones.
    p11 = n11;
    p12 = n12;
    p21 = n21;
    p22 = n22;
  }

  // Amplitude 1 at the outside surface; surface conductance 2 inside to 0.
  const double len = static_cast<double>(x[n - 1]);
  // The condition at the inner face is A w1 + B w2 = 0 for the last layer's amplitudes. At the
  // outside the first layer's amplitudes must add up to 1; taken back through the inverse of p,
  // this becomes g1 A + g2 B = 1. The lines below solve the two equations.
  const cd e = std::exp(static_cast<double>(a[n - 1]) * kQ * len);
  const cd c = static_cast<double>(k[n - 1]) * kQ / 2.0;
  const cd w1 = (1.0 + c) * e;
  const cd w2 = (1.0 - c) / e;
  const cd det = p11 * p22 - p12 * p21;
  const cd g1 = (p22 - p21) / det;
  const cd g2 = (p11 - p12) / det;
  const cd delta = g1 * w2 - g2 * w1;
  const cd an = w2 / delta;
  const cd bn = -w1 / delta;
  out.y = an * e + bn / e;

  // The share of a steady outside temperature that reaches the inner surface. With r = 2 it is 1 /
  // (2 x 2.5) = 0.2, and the next line gives 0.4 / 0.8 = 0.5, which is 1 / r: the surface
  // resistance has dropped out.
  out.steadyInside = 1.0f / (2.0f * (0.5f + r));
  out.conductance = 2.0f * out.steadyInside / (1.0f - out.steadyInside);
  const float rho = static_cast<float>(out.y.real());
  const float iota = static_cast<float>(out.y.imag());
  const float mag = std::sqrt(rho * rho + iota * iota);
  // Measured against the steady case, so a wall that stores no heat has an attenuation of 1 and a
  // heavy one has less.
  out.attenuation = mag / out.steadyInside;
  float phi = std::atan(iota / rho);
  // atan can't tell opposite quadrants apart. These two corrections bring the angle to between -2
  // pi and 0, so the time lag comes out between 0 and 24 hours; an angle of -pi / 2 gives 6 hours.
  if (rho / mag < 0.0f) phi -= kPi;
  if (rho / mag > 0.0f && iota / mag > 0.0f) phi -= kTwoPi;
  out.phase = phi;
  out.timeLag = phi * 12.0f / (-kPi);
  return out;
}

// The same swing through one uniform slab of the given gamma, in closed form. u is the wall's
// conductance divided by the inside surface conductance of 2. The last factor divides by the
// steady value, so the result is comparable with that of periodic_response.
float homogeneous_attenuation(float gamma, float u) {
  const double ud = u, gd = gamma;
  const cd v = ud * gd * kQ - 1.0;
  const cd r = v / (v + 2.0);
  const cd e = std::exp(-gd * kQ);
  const cd yh = (r + 1.0) * e / (r * e * e + 1.0);
  return static_cast<float>(std::abs(yh) * (1.0 + ud) / ud);
}

std::optional<float> effective_gamma(float attenuation, float u, int passLimit) {
  // Not zero, because at gamma 0 the closed form becomes 0 / 0.
  float gamma = 0.0001f;
  int step = 0;
  for (int pass = 0; pass < passLimit; ++pass) {
    const float lh = homogeneous_attenuation(gamma, u);
    if (lh > attenuation) {
      // Until the attenuation first falls to the target, gamma rises by 1. After that each pass
      // moves it by half the previous step, up or down. For a target at gamma 1.3 the values are
      // 0.0001, 1.0001, 2.0001, 1.5001, 1.2501, 1.3751 and so on.
      if (step == 0) {
        gamma += 1.0f;
        continue;
      }
      if (step == kGammaSearchSteps) return gamma;
      ++step;
      gamma += std::ldexp(1.0f, -step);
    } else {
      if (step == kGammaSearchSteps) return gamma;
      ++step;
      gamma -= std::ldexp(1.0f, -step);
    }
  }
  // The passes ran out, for instance because the attenuation is so small that whole steps did not
  // reach it.
  return std::nullopt;
}

WallThermalParameters wall_thermal_parameters(std::span<const Layer> layers, const MaterialTable& materials) {
  WallThermalParameters w;
  for (const auto& l : layers) w.layers.push_back(layer_properties(l, materials[static_cast<std::size_t>(l.material - 1)]));
  w.response = periodic_response(w.layers);
  w.conductance = w.response.conductance;
  w.attenuation = w.response.attenuation;
  w.timeLag = w.response.timeLag;
  const float f = w.response.steadyInside;
  // Equals half the conductance: with f = 0.2 it is 0.25, for a conductance of 0.5.
  const float u = f / (1.0f - f);
  const auto gamma = effective_gamma(w.attenuation, u);
  if (!gamma)
    throw std::runtime_error("the effective-gamma search did not end within " +
                             std::to_string(kGammaSearchPassLimit) + " steps (attenuation " +
                             std::to_string(w.attenuation) + ")");
  w.effectiveGamma = *gamma;
  // In hours, and it rises with the square of gamma: a gamma of 2 gives 96 / pi, about 30.6.
  w.timeConstant = 24.0f * w.effectiveGamma * w.effectiveGamma / kPi;
  return w;
}

// Compares the difference formula between equally spaced nodes with the exact wave, as a
// percentage. x is the gamma between two nodes. For small x the error goes with its square: about
// 16.7 percent at x = 1 and 4.2 at x = 0.5.
float node_error(float gammaEff, int n) {
  const float x = gammaEff / static_cast<float>(n);
  const float y = std::exp(x);
  const float x2 = 2.0f * x * x;
  const float re = (std::cos(x) * (y + 1.0f / y) - 2.0f) / x2;
  const float im = (std::sin(x) * (y - 1.0f / y) - x2) / x2;
  return 100.0f * std::sqrt(re * re + im * im);
}

// Takes the smallest number of nodes whose error is within the limit. If none up to kMaxNodes
// reaches it, the result is kMaxNodes with an error still above the limit. Each number tried
// leaves its error in the list, so the list is as long as nodes.
NodeCount node_count(float gammaEff) {
  NodeCount c;
  for (int n = 1; n <= kMaxNodes; ++n) {
    const float e = node_error(gammaEff, n);
    c.errors.push_back(e);
    c.nodes = n;
    c.error = e;
    if (e <= kNodeErrorLimit) break;
  }
  return c;
}

SectionTable wall_sections(std::span<const LayerProperties> layers, int nodes) {
  if (nodes < 1 || nodes + 1 > kMaxSections)
    throw std::invalid_argument("wall_sections: " + std::to_string(nodes) + " nodes");
  if (layers.size() > static_cast<std::size_t>(kMaxLayers))
    throw std::invalid_argument("wall_sections: " + std::to_string(layers.size()) + " layers");
  SectionTable t;
  t.nodes = nodes;
  const int nl = static_cast<int>(layers.size());
  const int ns = nodes + 1;

  float total = 0.0f;
  std::array<float, kMaxLayers> g{};  // cumulative gamma to the end of layer m
  for (int m = 0; m < nl; ++m) {
    total += layers[static_cast<std::size_t>(m)].gama;
    g[static_cast<std::size_t>(m)] = total;
  }
  // Sections are equal in gamma, not in thickness, and the first and last are half as wide. For a
  // total of 4 and 2 nodes the step is 2, the sections end at 1, 3 and 4, and their widths are 1,
  // 2 and 1.
  const float step = total / static_cast<float>(nodes);
  std::array<float, kMaxSections> end{}, width{};
  for (int i = 0; i < nodes; ++i) {
    end[static_cast<std::size_t>(i)] = (static_cast<float>(i) + 0.5f) * step;
    width[static_cast<std::size_t>(i)] = i == 0 ? step / 2.0f : step;
  }
  end[static_cast<std::size_t>(nodes)] = static_cast<float>(nodes) * step;
  width[static_cast<std::size_t>(nodes)] = step / 2.0f;

  auto& tam = t.gammaShare;
  // Walk layers and sections together; each pass moves on at least one of them.
  int m = 0, i = 0;
  for (int pass = 0; m < nl && pass <= nl + ns; ++pass) {
    const auto um = static_cast<std::size_t>(m), ui = static_cast<std::size_t>(i);
    float before = 0.0f;  // earlier layers' share of section i
    for (int l = 0; l < m; ++l) before += tam[static_cast<std::size_t>(l)][ui];
    // With layers of gamma 1.5 and 2.5 and those section ends, the first layer gives 1 to section
    // 0 and 0.5 to section 1; the second gives 1.5 to section 1 and 1 to section 2. The tolerance
    // keeps rounding from creating a sliver where two ends meet.
    const float d = end[ui] - g[um];
    if (d > 1e-6f) {  // the section reaches past the end of the layer
      tam[um][ui] = width[ui] + g[um] - end[ui] - before;
      ++m;
    } else if (d < -1e-6f && i < ns - 1) {  // the section ends inside the layer
      tam[um][ui] = width[ui] - before;
      ++i;
    } else {
      // The ends coincide. In the last section this also takes what rounding
      // of the section ends left of the last layer, so no share is lost.
      float earlier = 0.0f;
      for (int j = 0; j < i; ++j) earlier += tam[um][static_cast<std::size_t>(j)];
      tam[um][ui] = layers[um].gama - earlier;
      ++m;
      if (i < ns - 1) ++i;
    }
  }

  for (int mm = 0; mm < nl; ++mm) {
    const auto um = static_cast<std::size_t>(mm);
    for (int ii = 0; ii < ns; ++ii) {
      const auto ui = static_cast<std::size_t>(ii);
      // Within a layer thickness is proportional to gamma, so its share of gamma is also its share
      // of thickness. The layer's gamma must not be 0.
      t.inches[um][ui] = 12.0f * layers[um].th * tam[um][ui] / layers[um].gama;
      t.feet[um][ui] = t.inches[um][ui] / 12.0f;
    }
  }
  float depth = 0.0f;
  for (int ii = 0; ii < ns; ++ii) {
    for (int mm = 0; mm < nl; ++mm) depth += t.inches[static_cast<std::size_t>(mm)][static_cast<std::size_t>(ii)];
    t.depthInches[static_cast<std::size_t>(ii)] = depth;
  }
  return t;
}

// Turns the sections into a chain of nodes: hc[i] lies on the outer side of node i and hc[i + 1]
// on its inner side, so there is one more conductance than there are nodes.
NodeNetwork section_coefficients(std::span<const LayerProperties> layers, const SectionTable& sections) {
  const int n = sections.nodes;
  NodeNetwork net;
  for (int i = 0; i <= n; ++i) {
    float r = 0.0f;
    for (std::size_t m = 0; m < layers.size(); ++m) r += sections.feet[m][static_cast<std::size_t>(i)] / layers[m].klay;
    net.hc.push_back(1.0f / r);
  }
  for (int i = 0; i < n; ++i) {
    // A section between two nodes gives half its heat capacity to each, while an end section has
    // only one node and gives it all. The capacitances therefore add up to that of the whole wall,
    // even with a single node.
    const float w1 = i == 0 ? 1.0f : 0.5f;
    const float w2 = i == n - 1 ? 1.0f : 0.5f;
    float c = 0.0f;
    for (std::size_t m = 0; m < layers.size(); ++m)
      c += layers[m].dens * layers[m].cap *
           (w1 * sections.feet[m][static_cast<std::size_t>(i)] + w2 * sections.feet[m][static_cast<std::size_t>(i + 1)]);
    net.cm.push_back(c);
  }
  return net;
}

// Expects the matrix row by row and returns its inverse in the same layout. Works on the matrix
// with the identity set beside it, which has become the inverse when the left half is reduced.
std::vector<float> invert_matrix(std::span<const float> x, int n) {
  if (n < 1 || n > kMaxMatrixNodes || x.size() != static_cast<std::size_t>(n * n))
    throw std::invalid_argument("invert_matrix: size " + std::to_string(n));
  std::array<std::array<float, 2 * kMaxMatrixNodes>, kMaxMatrixNodes> w{};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) w[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = x[static_cast<std::size_t>(i * n + j)];
    w[static_cast<std::size_t>(i)][static_cast<std::size_t>(n + i)] = 1.0f;
  }
  const int cols = 2 * n;
  // Rows are never exchanged. The matrices built below allow this, because the other entries of a
  // row add up to less than its diagonal of 1. A pivot of zero or one that is not finite throws.
  for (int k = 0; k < n; ++k) {
    auto& rk = w[static_cast<std::size_t>(k)];
    const float pivot = rk[static_cast<std::size_t>(k)];
    if (pivot == 0.0f || !std::isfinite(pivot))
      throw std::runtime_error("invert_matrix: pivot " + std::to_string(k + 1) + " is " + std::to_string(pivot));
    // Starts after the pivot column, whose entries are not read again once they have been used;
    // they keep old values instead of 0 and 1.
    for (int c = k + 1; c < cols; ++c) rk[static_cast<std::size_t>(c)] /= pivot;
    for (int i = k + 1; i < n; ++i) {
      auto& ri = w[static_cast<std::size_t>(i)];
      const float f = ri[static_cast<std::size_t>(k)];
      for (int c = k + 1; c < cols; ++c) ri[static_cast<std::size_t>(c)] -= f * rk[static_cast<std::size_t>(c)];
    }
  }
  // Clears what is above the diagonal, from left to right. The order matters, because subtracting
  // row k still changes the columns to its right, which are dealt with afterwards.
  for (int k = 1; k < n; ++k) {
    const auto& rk = w[static_cast<std::size_t>(k)];
    for (int i = 0; i < k; ++i) {
      auto& ri = w[static_cast<std::size_t>(i)];
      const float f = ri[static_cast<std::size_t>(k)];
      for (int c = k + 1; c < cols; ++c) ri[static_cast<std::size_t>(c)] -= f * rk[static_cast<std::size_t>(c)];
    }
  }
  std::vector<float> z(static_cast<std::size_t>(n * n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      z[static_cast<std::size_t>(i * n + j)] = w[static_cast<std::size_t>(i)][static_cast<std::size_t>(n + j)];
  return z;
}

// The new node temperatures are aib times the old ones, plus aibn times the two surface
// temperatures at the end of the hour, plus aib0 times those at its start. Matrices are stored row
// by row; aibn and aib0 hold an outside and an inside value for each node.
ResponseMatrices wall_response_matrices(std::span<const float> hc, std::span<const float> cm) {
  const int n = static_cast<int>(cm.size());
  if (n < 1 || n > kMaxMatrixNodes || hc.size() != cm.size() + 1)
    throw std::invalid_argument("wall_response_matrices: " + std::to_string(n) + " nodes, " +
                                std::to_string(hc.size()) + " conductances");
  const auto un = static_cast<std::size_t>(n);
  std::vector<float> a(un), b(un), e(un), g(un), h(un);
  ResponseMatrices out;
  out.nodes = n;
  for (std::size_t r = 0; r < un; ++r) {
    a[r] = hc[r] / cm[r];
    b[r] = hc[r + 1] / cm[r];
    // The node's own rate, unclamped: e^-s simply underflows to 0 for a fast
    // node, and e + (g + h) s = 1 keeps a uniform wall at its temperature.
    const float s = a[r] + b[r];
    if (!(s > 0.0f) || !std::isfinite(s))
      throw std::invalid_argument("wall_response_matrices: node " + std::to_string(r + 1) + " has the rate " +
                                  std::to_string(s) + " per hour");
    e[r] = std::exp(-s);
    // These are the weights for an hour in which the neighbours' temperatures change linearly: e
    // for the node's own old value, g for the neighbours' new values and h for their old ones.
    // With s = 1 they are 0.368, 0.368 and 0.264, which add up to 1.
    const float f = (1.0f - e[r]) / s;
    g[r] = (1.0f - f) / s;
    h[r] = (f - e[r]) / s;
  }
  // X = I - diag(g) A and Y = diag(e) + diag(h) A, A the neighbour couplings.
  std::vector<float> x(un * un, 0.0f), y(un * un, 0.0f);
  for (std::size_t r = 0; r < un; ++r) {
    x[r * un + r] = 1.0f;
    y[r * un + r] = e[r];
    if (r > 0) {
      x[r * un + r - 1] = -g[r] * a[r];
      y[r * un + r - 1] = h[r] * a[r];
    }
    if (r + 1 < un) {
      x[r * un + r + 1] = -g[r] * b[r];
      y[r * un + r + 1] = h[r] * b[r];
    }
  }
  std::vector<float> v1n(un, 0.0f), v2n(un, 0.0f), v1s(un, 0.0f), v2s(un, 0.0f);
  // Only the first node touches the outside surface and only the last the inside one, so the other
  // entries stay 0. With a single node both apply to it.
  v1n[0] = g[0] * a[0];
  v2n[un - 1] = g[un - 1] * b[un - 1];
  v1s[0] = h[0] * a[0];
  v2s[un - 1] = h[un - 1] * b[un - 1];

  // The new temperatures of neighbours depend on each other, so X stands on their side of the
  // equation and everything on the other side is multiplied by its inverse.
  const auto z = invert_matrix(x, n);
  out.aib.assign(un * un, 0.0f);
  out.aibn.assign(2 * un, 0.0f);
  out.aib0.assign(2 * un, 0.0f);
  for (std::size_t r = 0; r < un; ++r) {
    for (std::size_t c = 0; c < un; ++c) {
      float sum = 0.0f;
      for (std::size_t l = 0; l < un; ++l) sum += z[r * un + l] * y[l * un + c];
      out.aib[r * un + c] = sum;
    }
    float s1n = 0.0f, s2n = 0.0f, s1s = 0.0f, s2s = 0.0f;
    for (std::size_t l = 0; l < un; ++l) {
      s1n += z[r * un + l] * v1n[l];
      s2n += z[r * un + l] * v2n[l];
      s1s += z[r * un + l] * v1s[l];
      s2s += z[r * un + l] * v2s[l];
    }
    out.aibn[2 * r] = s1n;
    out.aibn[2 * r + 1] = s2n;
    out.aib0[2 * r] = s1s;
    out.aib0[2 * r + 1] = s2s;
  }
  return out;
}

std::optional<float> glazing_u_value(int panes) {
  if (panes < 1) return std::nullopt;
  // A single pane has a value of its own; beyond that the resistance counts the gaps between
  // panes. One pane gives about 52.83, two give 1.036 and three give 0.518.
  const float r = panes == 1 ? 0.018928666f : static_cast<float>(panes - 1) * 0.96536195f;
  return 1.0f / r;
}

}  // namespace vorn
