// The three Nusselt correlations of the vertical gaps and the convective
// coefficient built on them.
#include "glazeprops/gap_convection.h"

#include "enginelib/run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace glazeprops {
namespace {

using enginelib::GasType;

GasType air() {
  GasType g;
  g.gas_name = "air";
  g.k = 0.024069f, g.dk = 7.76e-5f, g.u = 1.7217e-5f, g.du = 4.94e-8f;
  g.r = 1.2909f, g.dr = -0.0044035f, g.p = 0.71958f, g.dp = -2.308e-4f;
  return g;
}

// Reference values worked out in double precision from the correlations as
// published; rows at and beside every branch limit.
TEST(VerticalGapNusselt, SpotValuesAndBranchLimits) {
  struct Row {
    GapCorrelation correlation;
    float rayleigh, aspect, nu;
  };
  const Row rows[] = {
      // Correlation A (ISO 15099 vertical cavity): Ra = 1e4 takes the lowest
      // range, 5e4 the middle one; just above each limit the next range.
      {GapCorrelation::A, 5000.0f, 60.0f, 1.055901f},
      {GapCorrelation::A, 1.0e4f, 60.0f, 1.275000f},
      {GapCorrelation::A, 10001.0f, 60.0f, 1.268113f},
      {GapCorrelation::A, 3.0e4f, 60.0f, 1.997018f},
      {GapCorrelation::A, 5.0e4f, 60.0f, 2.466575f},
      {GapCorrelation::A, 50005.0f, 60.0f, 2.482523f},
      {GapCorrelation::A, 2.0e5f, 20.0f, 3.940629f},
      {GapCorrelation::A, 1.0e4f, 2.0f, 2.454343f},  // the aspect-ratio term decides
      // Correlation B (EN 673): 0.035 Ra^0.38, never below 1.
      {GapCorrelation::B, 5000.0f, 60.0f, 1.0f},
      {GapCorrelation::B, 1.0e4f, 60.0f, 1.158959f},
      {GapCorrelation::B, 5.0e4f, 60.0f, 2.136371f},
      {GapCorrelation::B, 2.0e5f, 20.0f, 3.617924f},
      // The standard correlation (ElSherbiny, Raithby and Hollands).
      {GapCorrelation::Standard, 5000.0f, 60.0f, 1.047785f},
      {GapCorrelation::Standard, 1.0e4f, 60.0f, 1.303433f},
      {GapCorrelation::Standard, 5.0e4f, 60.0f, 2.396030f},
      {GapCorrelation::Standard, 2.0e5f, 20.0f, 3.708272f},
      // Below Ra 100 every correlation gives pure conduction; from 100 on
      // the correlation applies, so Nu may step there.
      {GapCorrelation::A, 99.9f, 0.01f, 1.0f},
      {GapCorrelation::A, 100.0f, 0.01f, 2.963571f},
      {GapCorrelation::Standard, 99.9f, 0.01f, 1.0f},
      {GapCorrelation::Standard, 100.0f, 0.01f, 2.963571f},
      {GapCorrelation::B, 99.9f, 0.01f, 1.0f},
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(vertical_gap_nusselt(r.correlation, r.rayleigh, r.aspect), r.nu, 2e-5f * r.nu)
        << "correlation " << static_cast<int>(r.correlation) << ", Ra " << r.rayleigh << ", A " << r.aspect;
  }
}

TEST(VerticalGapNusselt, ChoiceOfCorrelation) {
  // Key 101 truncated toward zero: 1.7 is 1; negatives and 3 are the standard one.
  EXPECT_EQ(gap_correlation_of(static_cast<int>(1.7f)), GapCorrelation::A);
  EXPECT_EQ(gap_correlation_of(2), GapCorrelation::B);
  for (int choice : {0, -1, 3, 101}) EXPECT_EQ(gap_correlation_of(choice), GapCorrelation::Standard) << choice;
}

// A layer of a window 4 ft high.
enginelib::GasLayer layer(float outerC, float innerC, float widthM, const GasType& gas) {
  return {.outerC = outerC, .innerC = innerC, .widthM = widthM, .heightFt = 4.0f, .gas = gas};
}

TEST(GapConvection, EqualFacesConductAndSwappedFacesGiveTheSame) {
  const GasType gas = air();
  const float width = 0.012f;
  for (GapCorrelation c : {GapCorrelation::Standard, GapCorrelation::A, GapCorrelation::B}) {
    // Ra = 0: h = k(T) / L.
    EXPECT_FLOAT_EQ(gap_convection_gp(layer(10.0f, 10.0f, width, gas), c), (gas.k + gas.dk * 10.0f) / width);
    // Only |T1 - T2| and the mean enter a vertical gap.
    EXPECT_FLOAT_EQ(gap_convection_gp(layer(2.0f, 18.0f, 0.02f, gas), c),
                    gap_convection_gp(layer(18.0f, 2.0f, 0.02f, gas), c));
  }
  // A wide gap with a large difference convects: Nu above 1 for every correlation.
  const float conduction = (gas.k + gas.dk * 10.0f) / 0.05f;
  for (GapCorrelation c : {GapCorrelation::Standard, GapCorrelation::A, GapCorrelation::B})
    EXPECT_GT(gap_convection_gp(layer(0.0f, 20.0f, 0.05f, gas), c), 1.5f * conduction);
}

TEST(GapConvection, RayleighOfAGap) {
  // Air at 10 C across 16 mm with 15 K: Pr g (rho/mu)^2 L^3 dT / T, and the
  // coefficient of the standard correlation built on it.
  const GasType gas = air();
  const double tm = 10.0, rho = 1.2909 - 0.0044035 * tm, mu = 1.7217e-5 + 4.94e-8 * tm;
  const double pr = 0.71958 - 2.308e-4 * tm;
  const double expected = pr * 9.80665 * (rho / mu) * (rho / mu) * std::pow(0.016, 3) * 15.0 / (tm + 273.15);
  const enginelib::GasLayerState s = enginelib::gas_layer_state(layer(2.5f, 17.5f, 0.016f, gas));
  EXPECT_NEAR(s.rayleigh, expected, 1e-4 * expected);
  EXPECT_FLOAT_EQ(gap_convection_gp(layer(2.5f, 17.5f, 0.016f, gas), GapCorrelation::Standard),
                  vertical_gap_nusselt(GapCorrelation::Standard, s.rayleigh, s.aspectRatio) *
                      (gas.k + gas.dk * 10.0f) / 0.016f);
}

// Each correlation refuses an impossible layer with the engines' message.
TEST(GapConvection, RefusesAGapWithoutWidthOrWindowHeight) {
  const GasType gas = air();
  GasType broken = gas;
  broken.u = 0.0f, broken.du = 0.0f;  // no viscosity
  const struct {
    enginelib::GasLayer layer;
    const char* message;
  } rows[] = {
      {layer(0.0f, 10.0f, 0.0f, gas), " Gas gap: width 0.0 mm, must be above 0"},
      {{.outerC = 0.0f, .innerC = 10.0f, .widthM = 0.012f, .heightFt = 0.0f, .gas = gas},
       " Window height 0.00 ft: the gap correlations need a height above 0"},
      {layer(0.0f, 10.0f, 0.012f, broken),
       " Gas 'air' at 5.0 C: conductivity and viscosity must be above 0, density and Prandtl number not below 0"},
  };
  for (const auto& r : rows) {
    for (GapCorrelation c : {GapCorrelation::Standard, GapCorrelation::A, GapCorrelation::B}) {
      try {
        gap_convection_gp(r.layer, c);
        ADD_FAILURE() << "no stop for " << r.message;
      } catch (const enginelib::EngineStop& e) {
        EXPECT_EQ(std::string(e.what()), r.message);
      }
    }
  }
}

}  // namespace
}  // namespace glazeprops
