// The wall-type computations as functions of numbers, checked against the
// standard methods they reproduce: the steady layer sum of EN ISO 6946 and
// the periodic heat-transfer matrices of EN ISO 13786 (both written here in
// double precision and SI units, independently of the engine's imperial
// single-precision route).
#include "vorn/wall_thermal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numeric>
#include <optional>
#include <vector>

namespace {

using namespace vorn;

// A layer as DAT2.DAT gives it.
struct SiLayer {
  double cm;
  double conductivity;  // W/(m K)
  double specificHeat;  // Wh/(kg K)
  double density;       // kg/m3
};

struct Construction {
  const char* name;
  std::vector<SiLayer> layers;  // outside first
};

const SiLayer kConcrete{20.0, 1.7, 0.25, 2300.0};
const SiLayer kBrick{12.0, 0.6, 0.24, 1500.0};
const SiLayer kWool{10.0, 0.037, 0.23, 30.0};
const SiLayer kGypsum{1.3, 0.22, 0.30, 900.0};
const SiLayer kLightConcrete{25.0, 0.15, 0.28, 500.0};
const SiLayer kTimber{2.2, 0.13, 0.45, 500.0};

const std::vector<Construction> kConstructions = {
    {"concrete 20 cm", {kConcrete}},
    {"brick, wool, concrete", {kBrick, kWool, {15.0, 1.7, 0.25, 2300.0}}},
    {"concrete outside, wool inside", {kConcrete, kWool}},
    {"wool outside, concrete inside", {kWool, kConcrete}},
    {"light concrete 25 cm", {kLightConcrete}},
    {"timber, wool, gypsum", {kTimber, {15.0, 0.037, 0.23, 30.0}, kGypsum}},
};

// The engine's input from the SI layers; materials numbered 1, 2, ... (never
// 7, the air space). A single layer arrives as two halves, as VORN passes it.
struct EngineInput {
  MaterialTable materials{};
  std::vector<Layer> layers;
};

EngineInput engine_input(const std::vector<SiLayer>& si) {
  EngineInput in;
  for (std::size_t j = 0; j < si.size(); ++j) {
    const int m = static_cast<int>(j) + (j >= 6 ? 2 : 1);
    auto& mat = in.materials[static_cast<std::size_t>(m - 1)];
    mat.name = "M" + std::to_string(m);
    mat.cdi = static_cast<float>(si[j].conductivity);
    mat.cpi = static_cast<float>(si[j].specificHeat);
    mat.dni = static_cast<float>(si[j].density);
    mat.defined = true;
    in.layers.push_back({centimetres_to_feet(static_cast<float>(si[j].cm)), m});
  }
  if (in.layers.size() == 1) {
    in.layers[0].dt /= 2.0f;
    in.layers.push_back(in.layers[0]);
  }
  return in;
}

// The layers as the engine sees them after its unit factors: 0.393696 in per
// cm, 1.731 W/(m K) per BTU/(h ft F) and 1.167 Wh/(kg K) per BTU/(lb F) where
// 1/2.54, 1.730735 and 1.163 are exact (16.018 for density is exact enough).
// The periodic comparison feeds the reference these, so that it measures the
// method and not the factors; the steady comparison takes the raw layers.
std::vector<SiLayer> as_the_engine_sees(const std::vector<SiLayer>& layers) {
  std::vector<SiLayer> out = layers;
  for (auto& l : out) {
    l.cm *= 0.393696 * 2.54;
    l.conductivity *= 1.730735 / 1.731;
    l.specificHeat *= 1.163 / 1.167;
  }
  return out;
}

// EN ISO 6946: thermal resistance of the layers, sum of d / lambda, m2K/W.
double iso6946_resistance(const std::vector<SiLayer>& layers) {
  double r = 0.0;
  for (const auto& l : layers) r += l.cm / 100.0 / l.conductivity;
  return r;
}

// EN ISO 13786: periodic thermal transmittance Y12 of the layers between the
// outside surface (side 1, no surface resistance: its temperature is given)
// and the inside air (side 2, surface resistance rsi), period 24 h.
struct Iso13786 {
  double decrement;  // |Y12| / U with U = 1 / (R + rsi)
  double lagHours;   // time by which the inside follows the outside swing
};

Iso13786 iso13786(const std::vector<SiLayer>& layers, double rsi) {
  using cd = std::complex<double>;
  const double period = 86400.0;
  const double pi = std::acos(-1.0);
  // Z = Zs2 . ZN ... Z1 . Zs1 with [theta2; q2] = Z [theta1; q1].
  cd z11 = 1.0, z12 = 0.0, z21 = 0.0, z22 = 1.0;
  auto multiply_left = [&](cd a11, cd a12, cd a21, cd a22) {
    const cd n11 = a11 * z11 + a12 * z21, n12 = a11 * z12 + a12 * z22;
    const cd n21 = a21 * z11 + a22 * z21, n22 = a21 * z12 + a22 * z22;
    z11 = n11, z12 = n12, z21 = n21, z22 = n22;
  };
  for (const auto& l : layers) {
    const double d = l.cm / 100.0;
    const double lambda = l.conductivity;
    const double rhoC = l.density * l.specificHeat * 3600.0;
    const double delta = std::sqrt(lambda * period / (pi * rhoC));  // periodic penetration depth
    const double xi = d / delta;
    const double ch = std::cosh(xi), sh = std::sinh(xi), c = std::cos(xi), s = std::sin(xi);
    const cd zz11(ch * c, sh * s);
    const cd zz12 = -delta / (2.0 * lambda) * cd(sh * c + ch * s, ch * s - sh * c);
    const cd zz21 = -lambda / delta * cd(sh * c - ch * s, sh * c + ch * s);
    multiply_left(zz11, zz12, zz21, zz11);
  }
  multiply_left(1.0, -rsi, 0.0, 1.0);
  const cd y12 = -1.0 / z12;
  const double u = 1.0 / (iso6946_resistance(layers) + rsi);
  double arg = std::arg(y12);
  if (arg > 0.0) arg -= 2.0 * pi;
  return {std::abs(y12) / u, -arg * 24.0 / (2.0 * pi)};
}

// The inside film of the engine's response model, 2 BTU/(h ft2 F), in SI.
const double kRsiSi = 0.5 / 5.678263;

TEST(WallThermalParameters, SteadyConductanceIsTheLayerSumOfIso6946) {
  for (const auto& c : kConstructions) {
    const auto in = engine_input(c.layers);
    const auto p = wall_thermal_parameters(in.layers, in.materials);
    const double uSi = kConductanceSi * p.conductance;  // W/(m2 K), as the listing shows it
    const double expected = 1.0 / iso6946_resistance(c.layers);
    // The engine's unit factors (0.393696 cm/in, 1.731) differ from the exact
    // ones by about 0.02 %.
    EXPECT_NEAR(uSi / expected, 1.0, 5e-4) << c.name;
    EXPECT_NEAR(p.conductance, 1.0f / p.response.resistance, 1e-4f * p.conductance) << c.name;
  }
}

TEST(WallThermalParameters, PeriodicResponseMatchesIso13786) {
  for (const auto& c : kConstructions) {
    const auto in = engine_input(c.layers);
    const auto p = wall_thermal_parameters(in.layers, in.materials);
    const auto ref = iso13786(as_the_engine_sees(c.layers), kRsiSi);
    EXPECT_NEAR(p.attenuation / ref.decrement, 1.0, 1e-3) << c.name << ": " << p.attenuation << " vs " << ref.decrement;
    EXPECT_NEAR(p.timeLag, ref.lagHours, 0.02) << c.name;
    EXPECT_GT(p.attenuation, 0.0f);
    EXPECT_LE(p.attenuation, 1.0f);
  }
}

TEST(WallThermalParameters, HomogeneousWallHasTheSumOfItsLayerGammas) {
  // One material in one, two and five layers of different thickness.
  for (int pieces : {1, 2, 5}) {
    std::vector<SiLayer> layers;
    for (int j = 0; j < pieces; ++j) layers.push_back({30.0 * (j + 1) / (pieces * (pieces + 1) / 2.0), 1.1, 0.24, 1800.0});
    auto in = engine_input(layers);
    for (auto& l : in.layers) l.material = 1;  // the same material throughout
    const auto p = wall_thermal_parameters(in.layers, in.materials);
    float sum = 0.0f;
    for (const auto& l : p.layers) sum += l.gama;
    EXPECT_NEAR(p.effectiveGamma, sum, 2.0f * std::ldexp(1.0f, -15) + 1e-5f * sum) << pieces << " layers";
    EXPECT_NEAR(p.timeConstant, 24.0f * p.effectiveGamma * p.effectiveGamma / 3.14159f, 1e-4f * p.timeConstant);
  }
}

TEST(WallThermalParameters, AirSpaceUsesItsBuiltInProperties) {
  MaterialTable materials{};
  auto& air = materials[kAirSpaceMaterial - 1];
  air.name = "Whatever";
  air.cdi = 99.0f;  // ignored
  air.cpi = 99.0f;
  air.dni = 99.0f;
  air.defined = true;
  const Layer layer{centimetres_to_feet(5.0f), kAirSpaceMaterial};
  const auto p = layer_properties(layer, air);
  const float d = 12.0f * layer.dt;
  EXPECT_FLOAT_EQ(p.klay / p.th, 1.228f + 0.009579f * std::pow(d, -2.459f));
  EXPECT_FLOAT_EQ(p.dens, 0.075f);
  EXPECT_FLOAT_EQ(p.cap, 0.24f);
  EXPECT_EQ(p.name, "AIR SPACE ");
  EXPECT_EQ(p.note, "AT 70F    ");

  Material brick{"Brick", 0.6f, 0.24f, 1500.0f, true};
  const auto b = layer_properties({0.5f, 3}, brick);
  EXPECT_FLOAT_EQ(b.klay, 0.6f / 1.731f);
  EXPECT_FLOAT_EQ(b.cap, 0.24f / 1.167f);
  EXPECT_FLOAT_EQ(b.dens, 1500.0f / 16.018f);
  EXPECT_FLOAT_EQ(b.gama, 0.5f * 0.361801f * std::sqrt(b.dens * b.cap / b.klay));
  EXPECT_EQ(b.note, std::string(10, ' '));
}

TEST(EffectiveGamma, SearchFindsTheHomogeneousLayerAndReportsARunaway) {
  const float u = 0.8f;
  for (float target : {0.3f, 0.9f, 2.5f, 7.3f}) {
    const float lambda = homogeneous_attenuation(target, u);
    const auto g = effective_gamma(lambda, u);
    ASSERT_TRUE(g);
    EXPECT_NEAR(*g, target, 2.0f * std::ldexp(1.0f, -15) + 1e-5f * target) << target;
  }
  // The attenuation falls as gamma grows: the comparison the search relies on.
  EXPECT_GT(homogeneous_attenuation(1.0f, u), homogeneous_attenuation(2.0f, u));
  // A search cut short says so instead of returning a half-found value.
  EXPECT_FALSE(effective_gamma(homogeneous_attenuation(7.3f, u), u, 5));
}

TEST(NodeCount, CountsAndErrorsByEffectiveGamma) {
  struct Row {
    float gamma;
    int nodes;
    float error;
  };
  const Row rows[] = {
      {1.33f, 2, 7.370f}, {2.5f, 4, 6.510f}, {5.0f, 7, 8.503f}, {8.0f, 8, 16.664f},
      {0.77f, 1, 9.881f},  // the largest gamma that one node serves
      {0.78f, 2, 2.535f},
  };
  for (const auto& r : rows) {
    const auto c = node_count(r.gamma);
    EXPECT_EQ(c.nodes, r.nodes) << r.gamma;
    EXPECT_NEAR(c.error, r.error, 0.01f) << r.gamma;
    ASSERT_EQ(c.errors.size(), static_cast<std::size_t>(r.nodes));
    for (int n = 0; n + 1 < r.nodes; ++n) EXPECT_GT(c.errors[static_cast<std::size_t>(n)], 10.0f) << r.gamma;
  }
}

TEST(GlazingUValue, OneAndSeveralPanesAndRefusedCounts) {
  EXPECT_NEAR(*glazing_u_value(1), 52.83f, 0.01f);
  EXPECT_NEAR(*glazing_u_value(2), 1.0359f, 1e-4f);
  EXPECT_NEAR(*glazing_u_value(3), 1.0359f / 2.0f, 1e-4f);
  EXPECT_FALSE(glazing_u_value(0));
  EXPECT_FALSE(glazing_u_value(-2));
}

// Properties of layers given directly in the core's units.
LayerProperties props(float th, float klay, float cap, float dens) {
  LayerProperties p;
  p.th = th;
  p.klay = klay;
  p.cap = cap;
  p.dens = dens;
  p.gama = th * 0.361801f * std::sqrt(dens * cap / klay);
  return p;
}

TEST(WallSections, HomogeneousWallWithOneNodeInTheMiddle) {
  // Two equal halves whose gammas add up to just above 0.1.
  auto half = props(0.05f, 0.5f, 0.2f, 40.0f);
  const float total = 2.0f * half.gama;
  ASSERT_GT(total, 0.1f);
  ASSERT_LT(total, 0.77f);
  const std::vector<LayerProperties> layers = {half, half};
  ASSERT_EQ(node_count(total).nodes, 1);
  const auto s = wall_sections(layers, 1);
  EXPECT_NEAR(s.depthInches[0], 12.0f * 0.05f, 1e-5f);  // node 1 at the middle
  EXPECT_NEAR(s.depthInches[1], 12.0f * 0.10f, 1e-5f);
  const auto net = section_coefficients(layers, s);
  const float r = 0.1f / 0.5f;
  ASSERT_EQ(net.hc.size(), 2u);
  EXPECT_NEAR(net.hc[0], 2.0f / r, 1e-4f);
  EXPECT_NEAR(net.hc[1], 2.0f / r, 1e-4f);
  ASSERT_EQ(net.cm.size(), 1u);
  EXPECT_NEAR(net.cm[0], 0.1f * 0.2f * 40.0f, 1e-5f);  // the whole wall's heat capacity
}

TEST(WallSections, NodesFollowGammaNotThickness) {
  // A dense outer layer and an insulating inner layer of equal gamma: with
  // four nodes, two lie in each layer, at 1/4 and 3/4 of its thickness.
  const auto dense = props(0.5f, 1.0f, 0.2f, 140.0f);
  auto light = props(0.1f, 0.02f, 0.2f, 2.0f);
  light.th = light.th * dense.gama / light.gama;  // same gamma, other thickness
  light.gama = dense.gama;
  const std::vector<LayerProperties> layers = {dense, light};
  const auto s = wall_sections(layers, 4);
  const float d = 12.0f * dense.th, l = 12.0f * light.th;  // inches
  const float expected[] = {d / 4.0f, 3.0f * d / 4.0f, d + l / 4.0f, d + 3.0f * l / 4.0f, d + l};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(s.depthInches[static_cast<std::size_t>(i)], expected[i], 1e-4f * (d + l)) << i;
  // With three nodes node 2 lies on the layer boundary (the end of section 2
  // meets it within rounding): no sliver of either layer on the wrong side.
  const auto s3 = wall_sections(layers, 3);
  EXPECT_NEAR(s3.depthInches[1], d, 1e-4f * d);
  EXPECT_EQ(s3.inches[0][2], 0.0f);
  EXPECT_EQ(s3.inches[1][1], 0.0f);
  EXPECT_NEAR(s3.inches[0][1], 2.0f * d / 3.0f, 1e-4f * d);
}

TEST(WallSections, SharesKeepEveryLayerAndEverySection) {
  // Whatever the layering and node count, the shares of a layer add up to its
  // thickness and the shares of a section to its width in gamma.
  const std::vector<std::vector<LayerProperties>> walls = {
      {props(0.4f, 0.8f, 0.2f, 120.0f), props(0.3f, 0.03f, 0.2f, 3.0f), props(0.5f, 1.0f, 0.2f, 140.0f)},
      {props(0.02f, 0.1f, 0.3f, 50.0f), props(1.2f, 0.9f, 0.21f, 130.0f)},
      {props(0.1f, 0.5f, 0.2f, 100.0f), props(0.1f, 0.5f, 0.2f, 100.0f), props(0.1f, 0.5f, 0.2f, 100.0f),
       props(0.1f, 0.5f, 0.2f, 100.0f), props(0.1f, 0.5f, 0.2f, 100.0f)},
  };
  for (std::size_t w = 0; w < walls.size(); ++w) {
    const auto& layers = walls[w];
    float total = 0.0f;
    for (const auto& l : layers) total += l.gama;
    for (int n = 1; n <= 8; ++n) {
      const auto s = wall_sections(layers, n);
      for (std::size_t m = 0; m < layers.size(); ++m) {
        float sum = 0.0f;
        for (int i = 0; i <= n; ++i) {
          EXPECT_GE(s.inches[m][static_cast<std::size_t>(i)], -1e-5f) << "wall " << w << " n " << n;
          sum += s.inches[m][static_cast<std::size_t>(i)];
        }
        EXPECT_NEAR(sum, 12.0f * layers[m].th, 1e-4f) << "wall " << w << " layer " << m << " n " << n;
      }
      const float step = total / static_cast<float>(n);
      for (int i = 0; i <= n; ++i) {
        float g = 0.0f;
        for (std::size_t m = 0; m < layers.size(); ++m) g += s.gammaShare[m][static_cast<std::size_t>(i)];
        const float width = (i == 0 || i == n) ? step / 2.0f : step;
        EXPECT_NEAR(g, width, 1e-4f * total) << "wall " << w << " n " << n << " section " << i;
      }
      // The sections' resistances add up to the wall's.
      const auto net = section_coefficients(layers, s);
      float r = 0.0f, rWall = 0.0f, c = 0.0f, cWall = 0.0f;
      for (float h : net.hc) r += 1.0f / h;
      for (float x : net.cm) c += x;
      for (const auto& l : layers) {
        rWall += l.th / l.klay;
        cWall += l.th * l.dens * l.cap;
      }
      EXPECT_NEAR(r, rWall, 1e-4f * rWall) << "wall " << w << " n " << n;
      EXPECT_NEAR(c, cWall, 1e-4f * cWall) << "wall " << w << " n " << n;  // surfaces carry no capacity
    }
  }
}

TEST(InvertMatrix, InverseTimesMatrixIsIdentity) {
  const int n = 4;
  const std::vector<float> x = {1.0f, -0.2f, 0.0f, 0.0f,  //
                                -0.3f, 1.0f, -0.1f, 0.0f,  //
                                0.0f, -0.25f, 1.0f, -0.4f,  //
                                0.0f, 0.0f, -0.15f, 1.0f};
  const auto z = invert_matrix(x, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      float s = 0.0f;
      for (int l = 0; l < n; ++l) s += x[static_cast<std::size_t>(i * n + l)] * z[static_cast<std::size_t>(l * n + j)];
      EXPECT_NEAR(s, i == j ? 1.0f : 0.0f, 1e-6f) << i << "," << j;
    }
  EXPECT_THROW(invert_matrix(std::vector<float>{0.0f, 1.0f, 1.0f, 0.0f}, 2), std::runtime_error);
}

TEST(ResponseMatrices, OneNodeCoefficients) {
  const std::vector<float> hc = {3.0f, 1.5f}, cm = {6.0f};
  const auto r = wall_response_matrices(hc, cm);
  const float a = 0.5f, b = 0.25f, s = 0.75f;
  const float e = std::exp(-s), f = (1.0f - e) / s, g = (1.0f - f) / s, h = (f - e) / s;
  EXPECT_FLOAT_EQ(r.aib[0], e);
  EXPECT_FLOAT_EQ(r.aibn[0], g * a);
  EXPECT_FLOAT_EQ(r.aibn[1], g * b);
  EXPECT_FLOAT_EQ(r.aib0[0], h * a);
  EXPECT_FLOAT_EQ(r.aib0[1], h * b);
  EXPECT_NEAR(r.aib[0] + r.aibn[0] + r.aibn[1] + r.aib0[0] + r.aib0[1], 1.0f, 1e-6f);
}

// Steady state: a wall at one uniform temperature stays at it.
float row_sum(const ResponseMatrices& r, int row) {
  const auto n = static_cast<std::size_t>(r.nodes), i = static_cast<std::size_t>(row);
  float s = r.aibn[2 * i] + r.aibn[2 * i + 1] + r.aib0[2 * i] + r.aib0[2 * i + 1];
  for (std::size_t c = 0; c < n; ++c) s += r.aib[i * n + c];
  return s;
}

TEST(ResponseMatrices, RowsSumToOneForEveryWall) {
  for (const auto& c : kConstructions) {
    const auto in = engine_input(c.layers);
    const auto p = wall_thermal_parameters(in.layers, in.materials);
    if (!(p.effectiveGamma > kMassGammaLimit)) continue;
    for (int n = 1; n <= 8; ++n) {  // every count, not only the one the rule picks
      const auto s = wall_sections(p.layers, n);
      const auto net = section_coefficients(p.layers, s);
      const auto r = wall_response_matrices(net.hc, net.cm);
      for (int row = 0; row < n; ++row) {
        EXPECT_NEAR(row_sum(r, row), 1.0f, 2e-5f) << c.name << " n " << n << " row " << row;
      }
      // Heat flows downhill: every coefficient is a non-negative weight.
      for (float v : r.aib) EXPECT_GE(v, -1e-7f) << c.name;
      for (float v : r.aibn) EXPECT_GE(v, 0.0f) << c.name;
      for (float v : r.aib0) EXPECT_GE(v, 0.0f) << c.name;
    }
  }
}

TEST(ResponseMatrices, FastNodeKeepsTheBalance) {
  // Node 2 has a tiny capacitance: a + b = 200 per hour, where e^-s is far
  // below anything a float holds. A bound on s in the exponentials would
  // break e + (g + h) s = 1 and let a uniform wall drift.
  const std::vector<float> hc = {1.0f, 10.0f, 10.0f}, cm = {10.0f, 0.1f};
  const auto r = wall_response_matrices(hc, cm);
  for (int row = 0; row < 2; ++row) EXPECT_NEAR(row_sum(r, row), 1.0f, 1e-5f) << row;
  for (float v : r.aib) EXPECT_TRUE(std::isfinite(v) && v >= 0.0f);
  // Two nodes by hand: X = [[1, -g1 b1], [-g2 a2, 1]], so the inside surface's
  // end-of-hour weight on node 2 is g2 b2 / (1 - g1 b1 g2 a2).
  auto gOf = [](float s) {
    const float e = std::exp(-s), f = (1.0f - e) / s;
    return (1.0f - f) / s;
  };
  const float g1 = gOf(0.1f + 1.0f), g2 = gOf(200.0f);
  EXPECT_NEAR(r.aibn[3], g2 * 100.0f / (1.0f - g1 * 1.0f * g2 * 100.0f), 1e-5f);
  EXPECT_THROW(wall_response_matrices(std::vector<float>{1.0f, 0.0f}, std::vector<float>{0.0f}), std::invalid_argument);
}

// Advances a node network over `days` days of a unit swing of the outside
// surface, the inside surface coupled by 2 BTU/(h ft2 F) to air at 0, in
// `substeps` steps per hour (the response computed for conductances divided
// by `substeps`, so one step of the coefficients is 1/substeps hour). Returns
// the inside surface's complex amplitude over the last day (phase: cos - i sin).
std::complex<double> inside_amplitude(const NodeNetwork& net, int substeps, int days = 40) {
  std::vector<float> hc = net.hc;
  for (auto& h : hc) h /= static_cast<float>(substeps);
  const auto r = wall_response_matrices(hc, net.cm);
  const auto un = static_cast<std::size_t>(r.nodes);
  const double omega = 2.0 * std::acos(-1.0) / 24.0;
  const double cIn = net.hc[un] / (net.hc[un] + 2.0);  // inside surface = cIn x T_n
  std::vector<double> t(un, 0.0), next(un);
  double s1 = 1.0, s2 = 0.0, re = 0.0, im = 0.0;
  const int steps = 24 * days * substeps;
  for (int k = 1; k <= steps; ++k) {
    const double time = static_cast<double>(k) / substeps;
    const double s1n = std::cos(omega * time);
    for (std::size_t i = 0; i < un; ++i) {
      double v = r.aib0[2 * i] * s1 + r.aib0[2 * i + 1] * s2 + r.aibn[2 * i] * s1n;
      for (std::size_t j = 0; j < un; ++j) v += r.aib[i * un + j] * t[j];
      next[i] = v;
    }
    // The end-of-step inside surface depends on node n's end value.
    const double tn = next[un - 1] / (1.0 - cIn * r.aibn[2 * un - 1]);
    for (std::size_t i = 0; i < un; ++i) t[i] = next[i] + cIn * r.aibn[2 * i + 1] * tn;
    s1 = s1n;
    s2 = cIn * t[un - 1];
    if (k > steps - 24 * substeps) {
      re += s2 * std::cos(omega * time) / (12.0 * substeps);
      im += s2 * std::sin(omega * time) / (12.0 * substeps);
    }
  }
  return {re, -im};
}

// The same network solved exactly in the frequency domain (complex nodal
// equations j omega C T = sum of conductance x temperature differences).
std::complex<double> exact_network_amplitude(const NodeNetwork& net) {
  using cd = std::complex<double>;
  const int n = static_cast<int>(net.cm.size());
  const int size = n + 1;  // nodes, then the inside surface
  const double omega = 2.0 * std::acos(-1.0) / 24.0;
  std::vector<std::vector<cd>> a(static_cast<std::size_t>(size), std::vector<cd>(static_cast<std::size_t>(size + 1), 0.0));
  for (int r = 0; r < n; ++r) {
    const auto ur = static_cast<std::size_t>(r);
    const double left = net.hc[ur], right = net.hc[ur + 1];
    a[ur][ur] += cd(left + right, omega * net.cm[ur]);
    if (r > 0) a[ur][ur - 1] -= left;
    else a[ur][static_cast<std::size_t>(size)] += left;  // outside surface at amplitude 1
    a[ur][ur + 1] -= right;
  }
  const auto un = static_cast<std::size_t>(n);
  a[un][un] += net.hc[un] + 2.0;
  a[un][un - 1] -= net.hc[un];
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t k = i + 1; k < a.size(); ++k) {
      const cd f = a[k][i] / a[i][i];
      for (std::size_t c = i; c < a[k].size(); ++c) a[k][c] -= f * a[i][c];
    }
  std::vector<cd> x(a.size());
  for (std::size_t i = a.size(); i-- > 0;) {
    cd v = a[i][a.size()];
    for (std::size_t c = i + 1; c < a.size(); ++c) v -= a[i][c] * x[c];
    x[i] = v / a[i][i];
  }
  return x[un];
}

// The network the node rule gives a construction; nothing when it needs no nodes.
std::optional<NodeNetwork> network_of(const Construction& c, int* nodes = nullptr) {
  const auto in = engine_input(c.layers);
  const auto p = wall_thermal_parameters(in.layers, in.materials);
  if (!(p.effectiveGamma > kMassGammaLimit)) return std::nullopt;
  const int n = node_count(p.effectiveGamma).nodes;
  if (nodes) *nodes = n;
  return section_coefficients(p.layers, wall_sections(p.layers, n));
}

TEST(ResponseMatrices, ShorterStepsConvergeToTheExactNetwork) {
  // The hourly coefficients integrate the RC chain; with the step cut the
  // result must approach the chain's exact periodic solution (second order).
  for (const auto& c : kConstructions) {
    const auto found = network_of(c);
    if (!found) continue;
    const auto& net = *found;
    const auto exact = exact_network_amplitude(net);
    const double hourly = std::abs(inside_amplitude(net, 1) - exact) / std::abs(exact);
    const double quarter = std::abs(inside_amplitude(net, 4) - exact) / std::abs(exact);
    const double fine = std::abs(inside_amplitude(net, 16) - exact) / std::abs(exact);
    EXPECT_LT(hourly, 0.06) << c.name;
    EXPECT_LT(quarter, hourly / 8.0) << c.name;
    EXPECT_LT(fine, 1e-3) << c.name;
  }
}

TEST(ResponseMatrices, HourlyHomogeneousWallFollowsIso13786) {
  // For one material the gamma-placed nodes are the plain finite-volume
  // chain; with the rule's node count and hourly steps the inside swing stays
  // within 15 % of the standard's and its lag within half an hour.
  const double pi = std::acos(-1.0);
  for (const Construction& c : {kConstructions[0], kConstructions[4]}) {
    int n = 0;
    const auto found = network_of(c, &n);
    ASSERT_TRUE(found) << c.name;
    const auto& net = *found;
    const auto y = inside_amplitude(net, 1);
    double r = 0.0;
    for (float h : net.hc) r += 1.0 / h;
    const double attenuation = std::abs(y) * 2.0 * (0.5 + r);
    double lag = -std::arg(y) * 24.0 / (2.0 * pi);
    if (lag < 0.0) lag += 24.0;
    const auto ref = iso13786(as_the_engine_sees(c.layers), kRsiSi);
    EXPECT_NEAR(attenuation / ref.decrement, 1.0, 0.15) << c.name << ", " << n << " nodes";
    EXPECT_NEAR(lag, ref.lagHours, 0.5) << c.name << ", " << n << " nodes";
  }
}

}  // namespace
