#include "enginelib/window_optics.h"

#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace enginelib;

constexpr double kPiD = 3.14159265358979323846;

// Expects a stop whose message contains `part`.
template <typename F>
void expectStop(F&& f, const std::string& part) {
  try {
    f();
    ADD_FAILURE() << "no stop, expected one mentioning \"" << part << "\"";
  } catch (const EngineStop& s) {
    EXPECT_NE(s.message().find(part), std::string::npos) << s.message();
    EXPECT_EQ(s.message().rfind(' ', 0), 0u) << "messages start with one blank: " << s.message();
  }
}

// --- Slab ------------------------------------------------------------------

// Reference slab in double precision, written independently of the
// routine: Fresnel coefficients in their angle form (Snell's law), path
// length d / cos(refraction angle), and the multiple reflections summed ray
// by ray.
struct RefSlab {
  double t[2], r[2];
};
RefSlab referenceSlab(double d, double n, double k, double thetaDeg) {
  const double ti = thetaDeg * kPiD / 180.0;
  double rpol[2];
  double cosT;
  if (thetaDeg == 0.0) {
    rpol[0] = rpol[1] = std::pow((n - 1.0) / (n + 1.0), 2);
    cosT = 1.0;
  } else {
    const double tt = std::asin(std::sin(ti) / n);
    rpol[0] = std::pow(std::sin(ti - tt) / std::sin(ti + tt), 2);
    rpol[1] = std::pow(std::tan(ti - tt) / std::tan(ti + tt), 2);
    cosT = std::cos(tt);
  }
  const double tau = std::exp(-k * d / cosT);
  RefSlab out{};
  for (int p = 0; p < 2; ++p) {
    const double r = rpol[p];
    double t = 0.0, refl = r;
    double inside = (1.0 - r) * tau;  // beam inside, arriving at the back face
    for (int m = 0; m < 200; ++m) {
      t += inside * (1.0 - r);
      inside *= r * tau;  // reflected at the back face, crosses the slab again
      refl += inside * (1.0 - r);
      inside *= r * tau;
    }
    out.t[p] = t;
    out.r[p] = refl;
  }
  return out;
}

TEST(SlabFresnel, AgreesWithAngleFormFresnelAndRaySum) {
  struct Row {
    double d, n, k, thetaDeg;
  };
  const Row rows[] = {
      {0.004, 1.5, 0.0, 0.0},      {0.004, 1.5, 0.0, 30.0},   {0.004, 1.52, 20.0, 0.0},
      {0.004, 1.52, 20.0, 45.0},   {0.006, 1.52, 80.0, 70.0}, {0.003, 1.6, 5.0, 85.0},
      {1.0, 1.553, 0.129, 60.0},   {0.004, 1.0, 10.0, 40.0},
  };
  for (const Row& row : rows) {
    const float c = static_cast<float>(std::cos(row.thetaDeg * kPiD / 180.0));
    const SlabOptics got = slab_fresnel(static_cast<float>(row.d), static_cast<float>(row.n),
                                        static_cast<float>(row.k), c);
    const RefSlab want = referenceSlab(row.d, row.n, row.k, row.thetaDeg);
    for (int p = 0; p < 2; ++p) {
      SCOPED_TRACE("n " + std::to_string(row.n) + " k " + std::to_string(row.k) + " angle " +
                   std::to_string(row.thetaDeg) + " polarisation " + std::to_string(p));
      EXPECT_NEAR(got.t[p], want.t[p], 2e-5);
      EXPECT_NEAR(got.r[p], want.r[p], 2e-5);
      EXPECT_NEAR(got.a[p], 1.0 - want.t[p] - want.r[p], 3e-5);
    }
  }
}

TEST(SlabFresnel, ClearSlabAtNormalIncidence) {
  // r = 0.04 at each face; a lossless slab passes (1 - r)/(1 + r) = 2n/(n^2 + 1).
  const SlabOptics s = slab_fresnel(0.004f, 1.5f, 0.0f, 1.0f);
  for (int p = 0; p < 2; ++p) {
    EXPECT_NEAR(s.t[p], 0.9231f, 1e-4);
    EXPECT_NEAR(s.t[p], 2.0 * 1.5 / (1.5 * 1.5 + 1.0), 1e-6);
    EXPECT_NEAR(s.r[p], 0.0769f, 1e-4);
    EXPECT_NEAR(s.a[p], 0.0f, 1e-6);
  }
}

TEST(SlabFresnel, BrewsterAngleHasNoPReflection) {
  // At tan(theta) = n the p-polarised interface reflectance is 0, so the
  // slab passes exactly its internal transmittance exp(-k d / cos(theta_t)).
  const double n = 1.52, k = 30.0, d = 0.004;
  const double theta = std::atan(n);
  const double cosT = std::cos(std::asin(std::sin(theta) / n));
  const SlabOptics s = slab_fresnel(static_cast<float>(d), static_cast<float>(n), static_cast<float>(k),
                                    static_cast<float>(std::cos(theta)));
  EXPECT_NEAR(s.r[kPolarisationP], 0.0f, 1e-6);
  EXPECT_NEAR(s.t[kPolarisationP], std::exp(-k * d / cosT), 1e-5);
  EXPECT_GT(s.r[kPolarisationS], 0.1f);
}

TEST(SlabFresnel, RejectsGrazingIncidenceAndIndexBelowOne) {
  expectStop([] { slab_fresnel(0.004f, 1.5f, 0.0f, 0.0f); }, "grazing incidence");
  expectStop([] { slab_fresnel(0.004f, 1.5f, 0.0f, -0.3f); }, "cos(incidence) -0.3");
  expectStop([] { slab_fresnel(0.004f, 0.9f, 0.0f, 0.5f); }, "refractive index 0.9");
  expectStop([] { slab_fresnel(0.004f, 1.5f, NAN, 0.5f); }, "must be finite");
}

// --- Table helpers -----------------------------------------------------------

TEST(TableInterp, LinearInsideAndClampedOutside) {
  const std::vector<float> table = {0.0f, 1.0f, 2.0f};
  struct Row {
    float x, want;
  };
  const Row rows[] = {{0.75f, 1.5f}, {-0.2f, 0.0f}, {1.3f, 2.0f}, {0.0f, 0.0f}, {1.0f, 2.0f}, {0.5f, 1.0f}};
  for (const Row& row : rows) EXPECT_FLOAT_EQ(table_interp(table, 2, row.x), row.want) << "x " << row.x;
  // Just below 1: the last interval, never the entry past the end.
  const std::vector<float> three = {0.0f, 0.0f, 4.0f};
  EXPECT_NEAR(table_interp(three, 2, 0.99999994f), 4.0f, 1e-5);
  expectStop([&] { table_interp(table, 0, 0.5f); }, "at least 1");
  expectStop([&] { table_interp(table, 3, 0.5f); }, "needs 4");
}

TEST(HemisphericalIntegral, TrapezoidOfSin2Theta) {
  PointTable ones;
  ones.fill(1.0f);
  EXPECT_NEAR(hemispherical_integral(ones, 18), 0.99746f, 1e-5);
  // Values at incidence 5 i degrees. Analytic integrals of v sin(2 theta)
  // over 0..90 degrees: cos(theta) gives 2/3, cos^2(theta) gives 1/2; the
  // 18-step trapezoid lies within 0.3 % of them.
  PointTable c1{}, c2{};
  for (int i = 0; i <= 18; ++i) {
    const double c = std::cos(5.0 * i * kPiD / 180.0);
    c1[static_cast<std::size_t>(i)] = static_cast<float>(c);
    c2[static_cast<std::size_t>(i)] = static_cast<float>(c * c);
  }
  EXPECT_NEAR(hemispherical_integral(c1, 18), 2.0 / 3.0, 0.003 * 2.0 / 3.0);
  EXPECT_NEAR(hemispherical_integral(c2, 18), 0.5, 0.003 * 0.5);
  // The end points carry no weight.
  PointTable ends{};
  ends[0] = 5.0f;
  ends[18] = 7.0f;
  EXPECT_FLOAT_EQ(hemispherical_integral(ends, 18), 0.0f);
}

// --- Adding method -------------------------------------------------------------

struct Pane {
  double t, rf, rb;
  double af() const { return 1.0 - t - rf; }
  double ab() const { return 1.0 - t - rb; }
};

// A non-scattering layer with the same values for both polarisations and
// its diffuse values equal to its beam values.
void clearLayer(const Pane& p, DiffuseLayerRecord& diffuse, DirectLayerRecord& direct) {
  const float t = static_cast<float>(p.t), rf = static_cast<float>(p.rf), rb = static_cast<float>(p.rb);
  diffuse = {t, rf, 1.0f - t - rf, t, rb, 1.0f - t - rb};
  for (int pol = 0; pol < 2; ++pol) {
    direct.values[kFront][static_cast<std::size_t>(pol)] = {t, 0.0f, rf, 0.0f, 1.0f - t - rf};
    direct.values[kBack][static_cast<std::size_t>(pol)] = {t, 0.0f, rb, 0.0f, 1.0f - t - rb};
  }
}

struct En410 {
  double t, r, a[3];
};
// Closed-form layer algebra of EN 410 for two and three layers, radiation
// arriving on the front of layer 1.
En410 en410(const std::vector<Pane>& p) {
  En410 out{};
  if (p.size() == 2) {
    const double d = 1.0 - p[0].rb * p[1].rf;
    out.t = p[0].t * p[1].t / d;
    out.r = p[0].rf + p[0].t * p[0].t * p[1].rf / d;
    out.a[0] = p[0].af() + p[0].t * p[0].ab() * p[1].rf / d;
    out.a[1] = p[0].t * p[1].af() / d;
  } else {
    const Pane &a = p[0], &b = p[1], &c = p[2];
    const double d = (1.0 - a.rb * b.rf) * (1.0 - b.rb * c.rf) - b.t * b.t * a.rb * c.rf;
    out.t = a.t * b.t * c.t / d;
    out.r = a.rf + (a.t * a.t * b.rf * (1.0 - b.rb * c.rf) + a.t * a.t * b.t * b.t * c.rf) / d;
    out.a[0] = a.af() + (a.t * a.ab() * b.rf * (1.0 - b.rb * c.rf) + a.t * b.t * b.t * a.ab() * c.rf) / d;
    out.a[1] = (a.t * b.af() * (1.0 - b.rb * c.rf) + a.t * b.t * b.ab() * c.rf) / d;
    out.a[2] = a.t * b.t * c.af() / d;
  }
  return out;
}

std::vector<Pane> mirrored(std::vector<Pane> p) {
  std::vector<Pane> out;
  for (auto it = p.rbegin(); it != p.rend(); ++it) out.push_back({it->t, it->rb, it->rf});
  return out;
}

TEST(LayerStackOptics, NormalIncidenceMatchesEn410LayerAlgebra) {
  // Clear float, a coated pane with unequal reflectances, low-iron glass.
  const Pane clear{0.83, 0.075, 0.075}, coated{0.58, 0.27, 0.06}, extraClear{0.90, 0.08, 0.08};
  const std::vector<std::vector<Pane>> glazings = {
      {clear, clear}, {coated, clear}, {clear, coated}, {clear, coated, extraClear}, {coated, clear, coated}};
  for (const auto& panes : glazings) {
    const int n = static_cast<int>(panes.size());
    std::vector<DiffuseLayerRecord> diffuse(panes.size());
    std::vector<DirectLayerRecord> direct(panes.size());
    for (std::size_t k = 0; k < panes.size(); ++k) clearLayer(panes[k], diffuse[k], direct[k]);
    const StackOptics s = layer_stack_optics(n, diffuse, direct);
    const En410 front = en410(panes);
    const En410 back = en410(mirrored(panes));
    SCOPED_TRACE(std::to_string(n) + " panes, outer T " + std::to_string(panes[0].t));
    EXPECT_NEAR(s.side[kFront].t_direct, front.t, 2e-6);
    EXPECT_NEAR(s.side[kFront].r_direct, front.r, 2e-6);
    EXPECT_NEAR(s.side[kBack].t_direct, back.t, 2e-6);
    EXPECT_NEAR(s.side[kBack].r_direct, back.r, 2e-6);
    EXPECT_FLOAT_EQ(s.side[kFront].t_scattered, 0.0f);
    EXPECT_FLOAT_EQ(s.side[kFront].r_scattered, 0.0f);
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(s.absorbed[static_cast<std::size_t>(k + 1)][kFront], front.a[k], 2e-6) << "layer " << k + 1;
      // Seen from the back the layers come in the other order.
      EXPECT_NEAR(s.absorbed[static_cast<std::size_t>(k + 1)][kBack], back.a[n - 1 - k], 2e-6) << "layer " << k + 1;
    }
  }
}

TEST(LayerStackOptics, DiffusingLayerInFrontOfAPane) {
  // Layer 1 turns every beam into diffuse radiation (no beam passes or is
  // reflected as a beam); layer 2 is clear glass. Closed forms for the
  // diffuse radiation bouncing between the two:
  //   t_scattered = Ts1 Th2 / (1 - Rh1' Rh2)
  //   r_scattered = Rs1 + Ts1 Rh2 Th1' / (1 - Rh1' Rh2)
  const double ts1 = 0.45, rs1 = 0.30, th1 = 0.40, rh1 = 0.33, ah1 = 1.0 - th1 - rh1;
  const Pane glass{0.80, 0.08, 0.08};
  std::vector<DiffuseLayerRecord> diffuse(2);
  std::vector<DirectLayerRecord> direct(2);
  diffuse[0] = {float(th1), float(rh1), float(ah1), float(th1), float(rh1), float(ah1)};
  for (int pol = 0; pol < 2; ++pol) {
    for (int side = 0; side < 2; ++side) {
      direct[0].values[static_cast<std::size_t>(side)][static_cast<std::size_t>(pol)] = {
          0.0f, float(ts1), 0.0f, float(rs1), float(1.0 - ts1 - rs1)};
    }
  }
  clearLayer(glass, diffuse[1], direct[1]);
  const StackOptics s = layer_stack_optics(2, diffuse, direct);
  const double d = 1.0 - rh1 * glass.rf;
  EXPECT_NEAR(s.side[kFront].t_direct, 0.0, 1e-7);
  EXPECT_NEAR(s.side[kFront].t_scattered, ts1 * glass.t / d, 2e-6);
  EXPECT_NEAR(s.side[kFront].r_direct, 0.0, 1e-7);
  EXPECT_NEAR(s.side[kFront].r_scattered, rs1 + ts1 * glass.rf * th1 / d, 2e-6);
  // Energy balance from both sides.
  for (int side = 0; side < 2; ++side) {
    const StackSideOptics& o = s.side[static_cast<std::size_t>(side)];
    const double sum = o.t_direct + o.t_scattered + o.r_direct + o.r_scattered + s.absorbed[1][side] + s.absorbed[2][side];
    EXPECT_NEAR(sum, 1.0, 3e-6) << "side " << side;
  }
}

// Reference for any stack: the beam and diffuse fluxes travelling each way
// in every gap, iterated until they settle, per polarisation.
struct FluxResult {
  double tDirect = 0, tScattered = 0, rDirect = 0, rScattered = 0;
  std::vector<double> absorbed;
};
FluxResult fluxIteration(const std::vector<DiffuseLayerRecord>& h, const std::vector<DirectLayerRecord>& d,
                         int side) {
  const std::size_t n = h.size();
  FluxResult out;
  out.absorbed.assign(n, 0.0);
  for (std::size_t p = 0; p < 2; ++p) {
    // Layers in the order the radiation meets them; "in" is the side it arrives on.
    auto layer = [&](std::size_t k) { return side == kFront ? k : n - 1 - k; };
    const std::size_t in = side == kFront ? kFront : kBack, away = 1 - in;
    const int tIn = in == kFront ? kTfront : kTback, rIn = in == kFront ? kRfront : kRback,
              aIn = in == kFront ? kAfront : kAback;
    const int tAw = away == kFront ? kTfront : kTback, rAw = away == kFront ? kRfront : kRback,
              aAw = away == kFront ? kAfront : kAback;
    std::vector<double> fb(n + 1, 0.0), fd(n + 1, 0.0), bb(n + 1, 0.0), bd(n + 1, 0.0);
    fb[0] = 1.0;
    for (int sweep = 0; sweep < 5000; ++sweep) {
      for (std::size_t k = 0; k < n; ++k) {
        const auto& hk = h[layer(k)];
        const auto& di = d[layer(k)].values[in][p];
        const auto& da = d[layer(k)].values[away][p];
        fb[k + 1] = di[kTd] * fb[k] + da[kRd] * bb[k + 1];
        fd[k + 1] = di[kTs] * fb[k] + hk[tIn] * fd[k] + da[kRs] * bb[k + 1] + hk[rAw] * bd[k + 1];
        bb[k] = di[kRd] * fb[k] + da[kTd] * bb[k + 1];
        bd[k] = di[kRs] * fb[k] + hk[rIn] * fd[k] + da[kTs] * bb[k + 1] + hk[tAw] * bd[k + 1];
      }
    }
    out.tDirect += 0.5 * fb[n];
    out.tScattered += 0.5 * fd[n];
    out.rDirect += 0.5 * bb[0];
    out.rScattered += 0.5 * bd[0];
    for (std::size_t k = 0; k < n; ++k) {
      const auto& hk = h[layer(k)];
      const auto& di = d[layer(k)].values[in][p];
      const auto& da = d[layer(k)].values[away][p];
      out.absorbed[layer(k)] +=
          0.5 * (di[kAd] * fb[k] + hk[aIn] * fd[k] + da[kAd] * bb[k + 1] + hk[aAw] * bd[k + 1]);
    }
  }
  return out;
}

TEST(LayerStackOptics, ScatteringStacksAgreeWithFluxIteration) {
  // A layer that passes and reflects beams partly as beams and partly
  // scattered, different for the two polarisations and the two sides.
  DiffuseLayerRecord screenH = {0.35f, 0.30f, 0.35f, 0.30f, 0.45f, 0.25f};
  DirectLayerRecord screenD;
  screenD.values[kFront][0] = {0.30f, 0.20f, 0.10f, 0.15f, 0.25f};
  screenD.values[kFront][1] = {0.25f, 0.25f, 0.05f, 0.20f, 0.25f};
  screenD.values[kBack][0] = {0.28f, 0.12f, 0.20f, 0.25f, 0.15f};
  screenD.values[kBack][1] = {0.26f, 0.14f, 0.15f, 0.30f, 0.15f};
  DiffuseLayerRecord clearH, coatedH;
  DirectLayerRecord clearD, coatedD;
  clearLayer({0.83, 0.075, 0.075}, clearH, clearD);
  clearLayer({0.58, 0.27, 0.06}, coatedH, coatedD);
  struct Row {
    const char* name;
    std::vector<DiffuseLayerRecord> h;
    std::vector<DirectLayerRecord> d;
  };
  const std::vector<Row> rows = {
      {"screen, clear", {screenH, clearH}, {screenD, clearD}},
      {"clear, screen", {clearH, screenH}, {clearD, screenD}},
      {"clear, screen, coated", {clearH, screenH, coatedH}, {clearD, screenD, coatedD}},
      {"screen, screen", {screenH, screenH}, {screenD, screenD}},
  };
  for (const Row& row : rows) {
    const StackOptics s = layer_stack_optics(static_cast<int>(row.h.size()), row.h, row.d);
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(std::string(row.name) + (side == kFront ? ", from the front" : ", from the back"));
      const FluxResult want = fluxIteration(row.h, row.d, side);
      const StackSideOptics& got = s.side[static_cast<std::size_t>(side)];
      EXPECT_NEAR(got.t_direct, want.tDirect, 1e-5);
      EXPECT_NEAR(got.t_scattered, want.tScattered, 1e-5);
      EXPECT_NEAR(got.r_direct, want.rDirect, 1e-5);
      EXPECT_NEAR(got.r_scattered, want.rScattered, 1e-5);
      for (std::size_t k = 0; k < row.h.size(); ++k) {
        EXPECT_NEAR(s.absorbed[k + 1][static_cast<std::size_t>(side)], want.absorbed[k], 1e-5) << "layer " << k + 1;
      }
    }
  }
}

TEST(LayerStackOptics, EmptyAndOpaqueStacks) {
  const StackOptics empty = layer_stack_optics(0, {}, {});
  for (int side = 0; side < 2; ++side) {
    EXPECT_FLOAT_EQ(empty.side[static_cast<std::size_t>(side)].t_direct, 1.0f);
    EXPECT_FLOAT_EQ(empty.side[static_cast<std::size_t>(side)].r_direct, 0.0f);
  }
  // Two mirrors facing each other: a layer that passes nothing is never
  // divided by its (zero) denominator.
  std::vector<DiffuseLayerRecord> diffuse(2);
  std::vector<DirectLayerRecord> direct(2);
  clearLayer({0.0, 1.0, 1.0}, diffuse[0], direct[0]);
  clearLayer({0.0, 1.0, 1.0}, diffuse[1], direct[1]);
  const StackOptics s = layer_stack_optics(2, diffuse, direct);
  EXPECT_FLOAT_EQ(s.side[kFront].t_direct, 0.0f);
  EXPECT_FLOAT_EQ(s.side[kFront].r_direct, 1.0f);
  EXPECT_FLOAT_EQ(s.absorbed[1][kFront], 0.0f);
  EXPECT_FALSE(std::isnan(s.side[kBack].t_scattered));
}

TEST(LayerStackOptics, ReportsLayersThatTrapAllRadiation) {
  // A layer that passes light yet reflects everything from its back, in
  // front of a mirror: the inter-reflections would never end.
  std::vector<DiffuseLayerRecord> diffuse(2);
  std::vector<DirectLayerRecord> direct(2);
  clearLayer({0.5, 0.2, 1.0}, diffuse[0], direct[0]);
  clearLayer({0.0, 1.0, 1.0}, diffuse[1], direct[1]);
  expectStop([&] { layer_stack_optics(2, diffuse, direct); }, "layer 1 and the layers behind it");
  expectStop([&] { layer_stack_optics(7, diffuse, direct); }, "must be 0 to 6");
  expectStop([&] { layer_stack_optics(3, diffuse, direct); }, "fewer than 3");
}

// The bounds under which the window-library reader skips the optics of a
// type it is not asked for (glass_records_bounded): a layer of transmittance
// t on both sides, absorptances a >= 0, reflectances r = 1 - t - a with
// -0.5 <= r, t <= 1 - |r| for a negative r, and r <= 0.99 unless t <= 1e-9.
// No stack of up to six such layers may stop; random stacks, often at the
// bounds, are tried, and the same stacks with absorptances allowed 2 %
// below 0 show that they reach where the stack does stop.
TEST(LayerStackOptics, LayersWithinTheReadersBoundsNeverStop) {
  struct Values {
    float t, af, ab;  // one record set: t and the two absorptances
  };
  auto stops = [](float slack) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto reflectance = [&] {  // often at a bound
      const float u = unit(random);
      if (u < 0.15f) return 0.99f;
      if (u < 0.25f) return -0.5f;
      if (u < 0.3f) return 0.0f;
      return -0.5f + 1.49f * unit(random);
    };
    auto inside = [slack](const Values& v) {
      const float rf = 1.0f - v.t - v.af, rb = 1.0f - v.t - v.ab;
      return v.t >= 0.0f && v.af >= -slack && v.ab >= -slack && rf >= -0.5f && rb >= -0.5f &&
             v.t <= 1.0f + slack - std::max({0.0f, -rf, -rb}) && (v.t <= 1e-9f || (rf <= 0.99f && rb <= 0.99f));
    };
    auto values = [&] {
      while (true) {
        Values v{};
        if (unit(random) < 0.15f) {  // passes nothing the stack divides by, may reflect everything
          v = {unit(random) < 0.5f ? 0.0f : 1e-9f, unit(random) < 0.5f ? 0.0f : unit(random),
               unit(random) < 0.5f ? 0.0f : unit(random)};
        } else {
          const float rf = reflectance(), rb = reflectance();
          const float most = 1.0f + slack - std::max(std::fabs(rf), std::fabs(rb));
          const float t = unit(random) < 0.4f ? most : most * unit(random);
          v = {t, 1.0f - t - rf, 1.0f - t - rb};
        }
        if (inside(v)) return v;  // else a rounding just beyond a bound
      }
    };
    int stopped = 0;
    for (int n = 1; n <= kMaxLayerPositions; ++n) {
      for (int k = 0; k < 4000; ++k) {
        std::vector<DiffuseLayerRecord> diffuse(static_cast<std::size_t>(n));
        std::vector<DirectLayerRecord> direct(static_cast<std::size_t>(n));
        for (std::size_t l = 0; l < diffuse.size(); ++l) {
          const Values d = values();
          diffuse[l] = {d.t, 1.0f - d.t - d.af, d.af, d.t, 1.0f - d.t - d.ab, d.ab};
          for (std::size_t p = 0; p < 2; ++p) {
            const Values b = values();
            direct[l].values[kFront][p] = {b.t, 0.0f, 1.0f - b.t - b.af, 0.0f, b.af};
            direct[l].values[kBack][p] = {b.t, 0.0f, 1.0f - b.t - b.ab, 0.0f, b.ab};
          }
        }
        try {
          layer_stack_optics(n, diffuse, direct);
        } catch (const EngineStop&) {
          ++stopped;
        }
      }
    }
    return stopped;
  };
  EXPECT_EQ(stops(0.0f), 0);
  EXPECT_GT(stops(0.02f), 0);
}

// --- Window optics by angle --------------------------------------------------

// A pane with a simple angular shape: at cos c the transmittance is
// T0 (1 - (1-c)^4) and the absorptance A0 (1 + 0.3 (1-c)), the two
// polarisations differing by +-5 % (1-c); 0 at grazing incidence.
struct ShapedGlass {
  double t0, rf0, rb0;
  double tAt(double c, int pol) const {
    return c <= 0.0 ? 0.0 : t0 * (1.0 - std::pow(1.0 - c, 4)) * (1.0 + (pol == 0 ? -0.05 : 0.05) * (1.0 - c));
  }
  double aAt(double a0, double c, int pol) const {
    return c <= 0.0 ? 0.0 : a0 * (1.0 + 0.3 * (1.0 - c)) * (1.0 + (pol == 0 ? 0.02 : -0.02) * (1.0 - c));
  }
};

class WindowOpticsTest : public ::testing::Test {
 protected:
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();
  EngineRun run{"Vak", {"vak"}};

  // Adds a glass whose band `band` follows `shape`; returns its index.
  int addGlass(const ShapedGlass& shape, int code = 3, float emitFront = 0.84f, float emitBack = 0.84f) {
    const int g = ++tables->glass_count;
    GlassType& glass = tables->glass[static_cast<std::size_t>(g)];
    glass.glass_name = "glass" + std::to_string(g);
    glass.glass_code = code;
    glass.emissivity_front = emitFront;
    glass.emissivity_back = emitBack;
    glass.band_count = 0;
    addBand(g, shape);
    return g;
  }
  void addBand(int g, const ShapedGlass& shape) {
    GlassType& glass = tables->glass[static_cast<std::size_t>(g)];
    const auto b = static_cast<std::size_t>(++glass.band_count);
    glass.normal_t[b] = float(shape.t0);
    glass.normal_rf[b] = float(shape.rf0);
    glass.normal_rb[b] = float(shape.rb0);
    const double af0 = 1.0 - shape.t0 - shape.rf0, ab0 = 1.0 - shape.t0 - shape.rb0;
    PointTable tAng{}, afAng{}, abAng{};
    for (int i = 0; i <= 18; ++i) {
      const auto ii = static_cast<std::size_t>(i);
      const double cCos = i / 18.0;
      const double cAng = i == 18 ? 0.0 : std::cos(5.0 * i * kPiD / 180.0);
      for (int p = 0; p < 2; ++p) {
        const auto pi = static_cast<std::size_t>(p);
        glass.pane_t_pol[pi][b][ii] = float(shape.tAt(cCos, p));
        glass.pane_af_pol[pi][b][ii] = float(shape.aAt(af0, cCos, p));
        glass.pane_ab_pol[pi][b][ii] = float(shape.aAt(ab0, cCos, p));
        glass.pane_t_ang[pi][b][ii] = float(shape.tAt(cAng, p));
        glass.pane_af_ang[pi][b][ii] = float(shape.aAt(af0, cAng, p));
        glass.pane_ab_ang[pi][b][ii] = float(shape.aAt(ab0, cAng, p));
      }
      glass.pane_t[b][ii] = 0.5f * (glass.pane_t_pol[0][b][ii] + glass.pane_t_pol[1][b][ii]);
      glass.pane_af[b][ii] = 0.5f * (glass.pane_af_pol[0][b][ii] + glass.pane_af_pol[1][b][ii]);
      glass.pane_ab[b][ii] = 0.5f * (glass.pane_ab_pol[0][b][ii] + glass.pane_ab_pol[1][b][ii]);
      tAng[ii] = 0.5f * (glass.pane_t_ang[0][b][ii] + glass.pane_t_ang[1][b][ii]);
      afAng[ii] = 0.5f * (glass.pane_af_ang[0][b][ii] + glass.pane_af_ang[1][b][ii]);
      abAng[ii] = 0.5f * (glass.pane_ab_ang[0][b][ii] + glass.pane_ab_ang[1][b][ii]);
    }
    glass.diffuse_t[b] = hemispherical_integral(tAng, 18);
    glass.diffuse_af[b] = hemispherical_integral(afAng, 18);
    glass.diffuse_ab[b] = hemispherical_integral(abAng, 18);
  }
  // Adds a window type of the given panes (glass index, turned); returns its number.
  int addType(const std::vector<std::pair<int, int>>& panes) {
    const int t = ++tables->window_type_count;
    WindowType& type = tables->window_types[static_cast<std::size_t>(t)];
    type.type_name = "type" + std::to_string(t);
    type.layer_count = static_cast<int>(panes.size());
    for (std::size_t l = 0; l < panes.size(); ++l) {
      type.layer_glass[l + 1] = panes[l].first;
      type.layer_turned[l + 1] = panes[l].second;
    }
    return t;
  }
  const WindowOptics& slot(int s) const { return tables->optics[static_cast<std::size_t>(s)]; }
};

void expectBalanced(const WindowOptics& o, int positions) {
  for (int i = 0; i <= 18; ++i) {
    const auto ii = static_cast<std::size_t>(i);
    float front = o.win_t_front[1][ii] + o.win_r_front[1][ii];
    float back = o.win_t_back[1][ii] + o.win_r_back[1][ii];
    for (int k = 1; k <= positions; ++k) {
      front += o.win_abs_front[static_cast<std::size_t>(k)][1][ii];
      back += o.win_abs_back[static_cast<std::size_t>(k)][1][ii];
    }
    EXPECT_NEAR(front, 1.0f, 3e-6) << "front, cos index " << i;
    EXPECT_NEAR(back, 1.0f, 3e-6) << "back, cos index " << i;
  }
}

TEST_F(WindowOpticsTest, SinglePaneIsThePaneItself) {
  const int g = addGlass({0.80, 0.07, 0.11});
  const int t = addType({{g, 0}});
  window_angle_optics(run, *tables, nullptr, t, t);
  const GlassType& glass = tables->glass[static_cast<std::size_t>(g)];
  const WindowOptics& o = slot(t);
  for (std::size_t i = 0; i <= 18; ++i) {
    // Each polarisation is its own slab; the window averages them.
    EXPECT_NEAR(o.win_t_front[1][i], glass.pane_t[1][i], 2e-7) << i;
    EXPECT_NEAR(o.win_t_back[1][i], glass.pane_t[1][i], 2e-7) << i;
    EXPECT_NEAR(o.win_abs_front[1][1][i], glass.pane_af[1][i], 2e-7) << i;
    EXPECT_NEAR(o.win_abs_back[1][1][i], glass.pane_ab[1][i], 2e-7) << i;
  }
  expectBalanced(o, 1);
  // Diffuse values: the hemispherical integral of the angle pass.
  EXPECT_NEAR(o.win_td_front[1], glass.diffuse_t[1], 2e-6);
  EXPECT_NEAR(o.win_ad_front[1][1], glass.diffuse_af[1], 2e-6);
  EXPECT_NEAR(o.win_ad_back[1][1], glass.diffuse_ab[1], 2e-6);
  EXPECT_NEAR(o.win_rd_front[1], 1.0f - o.win_td_front[1] - o.win_ad_front[1][1], 1e-6);
  EXPECT_NEAR(o.win_rd_back[1], 1.0f - o.win_td_back[1] - o.win_ad_back[1][1], 1e-6);
}

TEST_F(WindowOpticsTest, TurnedPaneShowsItsBackToTheFront) {
  const int g = addGlass({0.60, 0.25, 0.06});
  const int t = addType({{g, 1}});
  window_angle_optics(run, *tables, nullptr, t, t);
  const GlassType& glass = tables->glass[static_cast<std::size_t>(g)];
  EXPECT_NEAR(slot(t).win_abs_front[1][1][18], glass.pane_ab[1][18], 1e-7);
  EXPECT_NEAR(slot(t).win_r_front[1][18], 0.06f, 1e-6);
  EXPECT_NEAR(slot(t).win_r_back[1][18], 0.25f, 1e-6);
  EXPECT_NEAR(slot(t).win_ad_front[1][1], glass.diffuse_ab[1], 2e-6);
}

TEST_F(WindowOpticsTest, DoubleAndTripleGlazingMatchEn410LayerAlgebra) {
  const Pane clear{0.83, 0.075, 0.075}, lowE{0.58, 0.27, 0.06};
  const int gc = addGlass({clear.t, clear.rf, clear.rb});
  const int gl = addGlass({lowE.t, lowE.rf, lowE.rb});
  struct Row {
    std::vector<std::pair<int, int>> panes;
    std::vector<Pane> values;  // as seen from outside
  };
  const std::vector<Row> rows = {
      {{{gc, 0}, {gl, 0}}, {clear, lowE}},
      {{{gc, 0}, {gl, 1}}, {clear, {lowE.t, lowE.rb, lowE.rf}}},
      {{{gl, 0}, {gc, 0}, {gl, 0}}, {lowE, clear, lowE}},
  };
  for (const Row& row : rows) {
    const int t = addType(row.panes);
    window_angle_optics(run, *tables, nullptr, t, t);
    const WindowOptics& o = slot(t);
    const En410 front = en410(row.values), back = en410(mirrored(row.values));
    const int n = static_cast<int>(row.values.size());
    SCOPED_TRACE("window type " + std::to_string(t));
    EXPECT_NEAR(o.win_t_front[1][18], front.t, 2e-6);
    EXPECT_NEAR(o.win_r_front[1][18], front.r, 2e-6);
    EXPECT_NEAR(o.win_t_back[1][18], back.t, 2e-6);
    EXPECT_NEAR(o.win_r_back[1][18], back.r, 2e-6);
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(o.win_abs_front[static_cast<std::size_t>(k + 1)][1][18], front.a[k], 2e-6);
      EXPECT_NEAR(o.win_abs_back[static_cast<std::size_t>(k + 1)][1][18], back.a[n - 1 - k], 2e-6);
    }
    expectBalanced(o, n);
    // At oblique incidence each polarisation is added on its own and the
    // results averaged (not the averaged panes added).
    for (std::size_t i = 1; i < 18; ++i) {
      double t = 0.0, a1 = 0.0;
      for (std::size_t p = 0; p < 2; ++p) {
        std::vector<Pane> pol;
        for (const auto& [g, turned] : row.panes) {
          const GlassType& glass = tables->glass[static_cast<std::size_t>(g)];
          const double tp = glass.pane_t_pol[p][1][i];
          const double af = (turned ? glass.pane_ab_pol : glass.pane_af_pol)[p][1][i];
          const double ab = (turned ? glass.pane_af_pol : glass.pane_ab_pol)[p][1][i];
          pol.push_back({tp, 1.0 - tp - af, 1.0 - tp - ab});
        }
        const En410 e = en410(pol);
        t += 0.5 * e.t;
        a1 += 0.5 * e.a[0];
      }
      EXPECT_NEAR(o.win_t_front[1][i], t, 2e-6) << "cos index " << i;
      EXPECT_NEAR(o.win_abs_front[1][1][i], a1, 2e-6) << "cos index " << i;
    }
    // Grazing incidence passes nothing.
    EXPECT_FLOAT_EQ(o.win_t_front[1][0], 0.0f);
    // The diffuse values balance too.
    float sum = o.win_td_front[1] + o.win_rd_front[1];
    for (int k = 1; k <= n; ++k) sum += o.win_ad_front[static_cast<std::size_t>(k)][1];
    EXPECT_NEAR(sum, 1.0f, 1e-6);
    EXPECT_LT(o.win_td_front[1], o.win_t_front[1][18]);
  }
}

TEST_F(WindowOpticsTest, TypeWithoutLayersPassesEverything) {
  const int t = addType({});
  window_angle_optics(run, *tables, nullptr, t, t);
  for (std::size_t i = 0; i <= 18; ++i) {
    EXPECT_FLOAT_EQ(slot(t).win_t_front[1][i], 1.0f);
    EXPECT_FLOAT_EQ(slot(t).win_t_back[1][i], 1.0f);
    EXPECT_FLOAT_EQ(slot(t).win_r_front[1][i], 0.0f);
    EXPECT_FLOAT_EQ(slot(t).win_r_back[1][i], 0.0f);
  }
  EXPECT_NEAR(slot(t).win_td_front[1], 0.99746f, 1e-5);
}

TEST_F(WindowOpticsTest, AngleTableGlassReadsItsUnpolarisedCosTables) {
  // A measured glass (code 1) whose unpolarised cos tables differ from its
  // per-polarisation ones: the cos pass must read the unpolarised tables,
  // the angle pass the angle tables.
  const int g = addGlass({0.80, 0.08, 0.08}, 1);
  GlassType& glass = tables->glass[static_cast<std::size_t>(g)];
  for (std::size_t i = 1; i <= 18; ++i) glass.pane_t[1][i] = 0.5f * glass.pane_t[1][i];
  const int t = addType({{g, 0}});
  window_angle_optics(run, *tables, nullptr, t, t);
  EXPECT_NEAR(slot(t).win_t_front[1][18], 0.40f, 1e-6);
  EXPECT_NEAR(slot(t).win_t_front[1][9], glass.pane_t[1][9], 1e-7);
  EXPECT_NEAR(slot(t).win_td_front[1], glass.diffuse_t[1], 2e-6);
}

TEST_F(WindowOpticsTest, AddedLayersTakeTheirPositions) {
  const Pane clear{0.83, 0.075, 0.075};
  const int g = addGlass({clear.t, clear.rf, clear.rb});
  const int t = addType({{g, 0}, {g, 0}});
  window_angle_optics(run, *tables, nullptr, t, t);

  // An additional layer outside or inside: a clear layer at every angle.
  const Pane extra{0.30, 0.50, 0.40};
  WindowLayerAdditions outer;
  outer.extra_layer_side = 1;
  outer.extra_layer_t = float(extra.t);
  outer.extra_layer_af = float(extra.af());
  outer.extra_layer_ab = float(extra.ab());
  window_angle_optics(run, *tables, &outer, t, kCombinedSlot);
  const En410 withOuter = en410({extra, clear, clear});
  EXPECT_NEAR(slot(kCombinedSlot).win_t_front[1][18], withOuter.t, 2e-6);
  EXPECT_NEAR(slot(kCombinedSlot).win_abs_front[1][1][18], withOuter.a[0], 2e-6);
  EXPECT_NEAR(slot(kCombinedSlot).win_abs_front[3][1][18], withOuter.a[2], 2e-6);
  expectBalanced(slot(kCombinedSlot), 3);

  WindowLayerAdditions inner = outer;
  inner.extra_layer_side = 2;
  window_angle_optics(run, *tables, &inner, t, kCombinedSlot);
  const En410 withInner = en410({clear, clear, extra});
  EXPECT_NEAR(slot(kCombinedSlot).win_r_front[1][18], withInner.r, 2e-6);
  EXPECT_NEAR(slot(kCombinedSlot).win_abs_front[3][1][18], withInner.a[2], 2e-6);

  // A black device between the panes absorbs what pane 1 passes.
  WindowLayerAdditions device;
  device.device_position = 2;
  for (auto& entry : device.device_block) entry = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  device.device_solar = {0, 0, 1, 0, 0, 1};
  window_angle_optics(run, *tables, &device, t, kCombinedSlot);
  const WindowOptics& o = slot(kCombinedSlot);
  EXPECT_FLOAT_EQ(o.win_t_front[1][18], 0.0f);
  EXPECT_NEAR(o.win_abs_front[1][1][18], clear.af(), 2e-6);
  EXPECT_NEAR(o.win_abs_front[2][1][18], clear.t, 2e-6);
  EXPECT_FLOAT_EQ(o.win_abs_front[3][1][18], 0.0f);
  EXPECT_NEAR(o.win_abs_back[3][1][18], clear.af(), 2e-6);
  expectBalanced(o, 3);
  // Only plain library types keep layer records, in their own slot.
  EXPECT_NEAR(tables->layer_records[static_cast<std::size_t>(t)][2][1].direct[kFront][0][kTd][18], clear.t, 1e-6);
  EXPECT_FLOAT_EQ(tables->layer_records[static_cast<std::size_t>(t)][3][1].diffuse[kTfront], 0.0f);
}

TEST_F(WindowOpticsTest, RecomputedSlotKeepsNothingOfTheOldConfiguration) {
  const int g = addGlass({0.80, 0.08, 0.08});
  const int triple = addType({{g, 0}, {g, 0}, {g, 0}});
  const int single = addType({{g, 0}});
  window_angle_optics(run, *tables, nullptr, triple, kCombinedSlot);
  window_angle_optics(run, *tables, nullptr, single, kCombinedSlot);
  const WindowOptics& o = slot(kCombinedSlot);
  for (std::size_t k = 2; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(o.win_abs_front[k][1][18], 0.0f);
    EXPECT_FLOAT_EQ(o.win_ad_front[k][1], 0.0f);
  }
  EXPECT_NEAR(o.win_rd_front[1], 1.0f - o.win_td_front[1] - o.win_ad_front[1][1], 1e-6);
  // Slot 41 of a library type is not the type's own slot: no records kept.
  EXPECT_FLOAT_EQ(tables->layer_records[static_cast<std::size_t>(single)][1][1].diffuse[kTfront], 0.0f);
}

TEST_F(WindowOpticsTest, SpectralPanesAreSolarWeightedInBandOne) {
  testenv::TempDir dir;
  std::filesystem::create_directories(dir / "SpectralData");
  // Two bands at 500 and 600 nm with irradiances 1 and 3: band 1 of the
  // window becomes (v1 + 3 v2) / 4.
  testenv::writeRaw(dir / "SpectralData" / "SunSpectra.dat", "500 1\r\n600 3\r\n");
  tables->library_path = (dir / "Wndw.Lib").string();
  const int g = addGlass({0.80, 0.08, 0.08}, 4);
  addBand(g, {0.40, 0.20, 0.30});
  const int t = addType({{g, 0}});
  window_angle_optics(run, *tables, nullptr, t, t);
  const WindowOptics& o = slot(t);
  EXPECT_NEAR(o.win_t_front[1][18], (0.80f + 3.0f * 0.40f) / 4.0f, 2e-6);
  EXPECT_NEAR(o.win_t_front[2][18], 0.40f, 1e-6);  // bands 2..n keep their values
  EXPECT_NEAR(o.win_r_back[1][18], (0.08f + 3.0f * 0.30f) / 4.0f, 2e-6);
  const GlassType& glass = tables->glass[static_cast<std::size_t>(g)];
  EXPECT_NEAR(o.win_td_front[1], (glass.diffuse_t[1] + 3.0f * glass.diffuse_t[2]) / 4.0f, 2e-6);
  EXPECT_NEAR(o.win_ad_front[1][1], (glass.diffuse_af[1] + 3.0f * glass.diffuse_af[2]) / 4.0f, 2e-6);
  EXPECT_TRUE(tables->spectrum.spectrum_loaded);

  // A glass of another code is read at band 1 only, whatever its band count.
  const int g3 = addGlass({0.70, 0.10, 0.10}, 0);
  addBand(g3, {0.10, 0.10, 0.10});
  const int mixed = addType({{g, 0}, {g3, 0}});
  window_angle_optics(run, *tables, nullptr, mixed, mixed);
  EXPECT_NEAR(slot(mixed).win_t_front[2][18], en410({{0.40, 0.20, 0.30}, {0.70, 0.10, 0.10}}).t, 2e-6);
}

TEST_F(WindowOpticsTest, OneBandWindowIsNeverWeighted) {
  // No solar spectrum exists: any weighting would stop the run.
  testenv::TempDir dir;
  tables->library_path = (dir / "Wndw.Lib").string();
  const int g = addGlass({0.80, 0.08, 0.08}, 4);
  const int t = addType({{g, 0}, {g, 0}});
  window_angle_optics(run, *tables, nullptr, t, t);
  EXPECT_NEAR(slot(t).win_t_front[1][18], en410({{0.80, 0.08, 0.08}, {0.80, 0.08, 0.08}}).t, 2e-6);
  EXPECT_FALSE(tables->spectrum.spectrum_loaded);
}

TEST_F(WindowOpticsTest, ImpossibleConfigurationsAreReported) {
  const int g = addGlass({0.80, 0.08, 0.08});
  const int good = addType({{g, 0}, {g, 0}});
  const int missingGlass = addType({{g, 0}, {0, 0}});
  const int badCode = addType({{addGlass({0.8, 0.08, 0.08}, 7), 0}});
  const int spectral = addGlass({0.8, 0.08, 0.08}, 4);
  const int wide = addGlass({0.8, 0.08, 0.08}, 0);
  addBand(wide, {0.8, 0.08, 0.08});
  addBand(wide, {0.8, 0.08, 0.08});
  const int shortBands = addType({{spectral, 0}, {wide, 0}});
  WindowLayerAdditions device;
  device.device_position = 4;

  expectStop([&] { window_angle_optics(run, *tables, nullptr, 0, 0); }, "window type 0 is not in the library");
  expectStop([&] { window_angle_optics(run, *tables, nullptr, 99, 1); }, "window type 99");
  expectStop([&] { window_angle_optics(run, *tables, nullptr, good, 42); }, "optics slot 42");
  expectStop([&] { window_angle_optics(run, *tables, nullptr, missingGlass, missingGlass); },
             "pane 2 of window type " + std::to_string(missingGlass) + " (type" + std::to_string(missingGlass) +
                 ") names a glass that is not in the library");
  expectStop([&] { window_angle_optics(run, *tables, nullptr, badCode, badCode); }, "data-type code 7");
  expectStop([&] { window_angle_optics(run, *tables, &device, good, kCombinedSlot); },
             "device position 4 in window type");
  expectStop([&] { window_angle_optics(run, *tables, nullptr, shortBands, shortBands); },
             "has 1 bands, the window 3");
}

}  // namespace
