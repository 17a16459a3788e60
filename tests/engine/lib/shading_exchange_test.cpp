// The hourly solar and long-wave exchange of the shading module.
#include "enginelib/shading_geometry.h"
#include "enginelib/window_state.h"
#include "shading_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using namespace enginelib;
using shadingfixture::horizontal;
using shadingfixture::ShadingCase;
using shadingfixture::Surface;
using shadingfixture::vertical;

constexpr float kSigma = 1.714e-9f;

class ShadingExchange : public ShadingCase {
 protected:
  ShadingSolarInputs solar(float e, float d, float J, float rho_g) {
    ShadingSolarInputs in;
    in.sunlit_area_ft2 = sunlit;
    in.sky_diffuse = e;
    in.direct_normal = d;
    in.sin_altitude = J;
    in.ground_reflectance = rho_g;
    return in;
  }
  ShadingLongwaveInputs longwave(float ta, float ls, float lg) {
    ShadingLongwaveInputs in;
    in.sunlit_area_ft2 = sunlit;
    in.outdoor_temperature_f = ta;
    in.sky_longwave = ls;
    in.ground_longwave = lg;
    return in;
  }
  std::vector<float> sunlit = std::vector<float>(20, 0.0f);
};

TEST_F(ShadingExchange, PlateInTheOpenGetsHalfSkyAndHalfGround) {
  struct Case {
    float e, d, J, rho_g;
  };
  const Case cases[] = {{50, 0, 0, 0.2f}, {30, 200, 0.5f, 0.2f}, {80, 150, 0.9f, 0.7f}};
  write({vertical("Plate", 0, 0, 0, 2, 1.5)});
  compute();
  for (const Case& c : cases) {
    shading_solar_balance(geometry, 1, solar(c.e, c.d, c.J, c.rho_g));
    const float f = (c.J * c.d + c.e) * c.rho_g;
    for (int k : {1, 2}) {
      EXPECT_NEAR(side(k).diffuse_incident, (c.e + f) / 2, 1e-4) << c.e;
      EXPECT_NEAR(side(k).sky_part, c.e / 2, 1e-4);
      EXPECT_NEAR(side(k).ground_part, f / 2, 1e-4);
    }
  }
}

// Two parallel plates facing each other: the 10 passes must give the
// inter-reflection an exact linear solve gives with the same view factors.
TEST_F(ShadingExchange, InterReflectionBetweenTwoPlatesMatchesTheLinearSolution) {
  write({horizontal("Low", 0, 0, 1, 0, true), horizontal("High", 0, 0, 1, 0.5, true)});
  compute();
  const float F14 = vf(1, 4), F41 = vf(4, 1);
  ASSERT_GT(F14, 0.3f);
  sunlit[0] = 2.0f;  // 2 ft2 of side 1 in the sun
  const float e = 40, d = 250, J = 0.6f, rho_g = 0.2f;
  shading_solar_balance(geometry, 12, solar(e, d, J, rho_g));
  const float A = side(1).area, r = 0.4f;
  const float f = (J * d + e) * rho_g;
  const float first1 = r * 2.0f * 0.0929f * d + r * side(1).sky_af_on * e + r * side(1).ground_af_on * f;
  const float first4 = r * side(4).sky_af_on * e + r * side(4).ground_af_on * f;
  // out1 = first1 + r F41 out4, out4 = first4 + r F14 out1
  const double det = 1.0 - double(r) * F41 * r * F14;
  const double out1 = (first1 + r * F41 * first4) / det;
  const double out4 = (first4 + r * F14 * first1) / det;
  const double incident1 = (side(1).sky_af_on * e + side(1).ground_af_on * f + out4 * F41) / A;
  const double incident4 = (side(4).sky_af_on * e + side(4).ground_af_on * f + out1 * F14) / A;
  EXPECT_NEAR(side(1).diffuse_incident, incident1, 1e-4 * incident1);
  EXPECT_NEAR(side(4).diffuse_incident, incident4, 1e-4 * incident4);
  EXPECT_NEAR(side(1).first_outgoing, first1, 1e-4 * first1);
  // The outer sides see only the sky (side 3) or the ground (side 2).
  EXPECT_NEAR(side(3).diffuse_incident, e, 1e-4);
  EXPECT_NEAR(side(2).diffuse_incident, f, 1e-4);
  // One pass: the arrival of the first outgoing only.
  shading_solar_balance_single_pass(geometry, 12, solar(e, d, J, rho_g));
  EXPECT_NEAR(side(4).diffuse_incident, (side(4).sky_af_on * e / A + side(4).ground_af_on * f / A) + first1 * F14 / A,
              1e-4 * incident4);
}

// Three translucent plates stacked: what passes through the middle plate
// carries light from the top plate's underside to the bottom plate. Each
// side has its own reflectance and transmittance, so a side that re-emits
// with its own transmittance, or with the wrong side's arrival, shows. The
// reference solves the same exchange to convergence in double precision.
TEST_F(ShadingExchange, LightPassesThroughTranslucentPlatesAsTheConvergedExchangeGives) {
  write({horizontal("Low", 0, 0, 1, 0, true), horizontal("Mid", 0, 0, 1, 0.5, true),
         horizontal("High", 0, 0, 1, 1.0, true)});
  compute();
  const int ns = geometry.side_count;
  ASSERT_EQ(ns, 6);
  std::vector<float> r(ns), t(ns);
  for (int k = 1; k <= ns; ++k) {
    r[k - 1] = 0.2f + 0.02f * k;
    t[k - 1] = 0.1f + 0.03f * k;
  }
  ShadingSolarInputs in = solar(40, 250, 0.6f, 0.2f);
  sunlit[4] = 1.0f;  // the top of the high plate
  in.band1_r = r;
  in.band2_r = r;
  in.band1_t = t;
  in.band2_t = t;
  shading_solar_balance(geometry, 12, in);

  const auto partner = [](int k) { return k % 2 == 1 ? k + 1 : k - 1; };
  std::vector<double> out(ns + 1, 0.0), arrived(ns + 1, 0.0);
  for (int k = 1; k <= ns; ++k) out[k] = side(k).first_outgoing;
  for (int pass = 0; pass < 200; ++pass) {
    std::fill(arrived.begin(), arrived.end(), 0.0);
    for (const FinalPair& p : geometry.pairs) arrived[p.to] += double(p.vf_on) * out[p.from];
    for (int k = 1; k <= ns; ++k)
      out[k] = side(k).first_outgoing + double(r[k - 1]) * arrived[k] + double(t[partner(k) - 1]) * arrived[partner(k)];
  }
  ASSERT_GT(arrived[1], 0.0);  // light reaches the bottom plate's top
  for (int k = 1; k <= ns; ++k) {
    const double expected = side(k).sky_part + side(k).ground_part + arrived[k] / side(k).area;
    EXPECT_NEAR(side(k).diffuse_incident, expected, 1e-4 * expected) << "side " << k;
  }
}

// An hour without sun sends nothing out: every side gets +0 (not -0, not
// what a sunny hour before left), unless a view factor is not finite, which
// must still reach the side it points to as it does in a sunny hour.
TEST_F(ShadingExchange, AnHourWithoutSunGivesPlusZeroAndKeepsANonFiniteViewFactor) {
  write({horizontal("Low", 0, 0, 1, 0, true), horizontal("High", 0, 0, 1, 0.5, true)});
  compute();
  ASSERT_GT(vf(1, 4), 0.3f);
  const auto dark = [&] { return solar(0.0f, 0.0f, -0.4f, 0.2f); };  // sun below the horizon
  sunlit[0] = 2.0f;
  shading_solar_balance(geometry, 12, solar(40, 250, 0.6f, 0.2f));
  ASSERT_GT(side(4).diffuse_incident, 0.0f);
  sunlit[0] = 0.0f;
  shading_solar_balance(geometry, 22, dark());
  for (int k = 1; k <= 4; ++k) {
    for (const float v : {side(k).diffuse_incident, side(k).sky_part, side(k).ground_part, side(k).first_outgoing}) {
      EXPECT_EQ(v, 0.0f) << "side " << k;
      EXPECT_FALSE(std::signbit(v)) << "side " << k;
    }
  }

  for (FinalPair& p : geometry.pairs)
    if (p.from == 1 && p.to == 4) p.vf_on = std::numeric_limits<float>::quiet_NaN();
  ++geometry.layout_version;
  shading_solar_balance(geometry, 23, dark());
  EXPECT_TRUE(std::isnan(side(4).diffuse_incident));
  for (FinalPair& p : geometry.pairs)
    if (p.from == 1 && p.to == 4) p.vf_on = std::numeric_limits<float>::infinity();
  ++geometry.layout_version;
  shading_solar_balance(geometry, 24, dark());
  EXPECT_TRUE(std::isnan(side(4).diffuse_incident));
}

// The exchange keeps its pair layout from hour to hour. A case read into a
// geometry that has run the exchange before must give, bit for bit, what a
// fresh geometry gives: with the same side count the pairs' view factors
// (a wider gap), one side's volume (a plate's underside in a room) or the
// pair table itself (a plate more) are what changed.
TEST_F(ShadingExchange, ANewCaseInAUsedGeometryGivesWhatAFreshGeometryGives) {
  Surface roomed = horizontal("Low", 0, 0, 1, 0, true);
  roomed.back_volume = 1;
  const std::vector<Surface> before = {horizontal("Low", 0, 0, 1, 0, true), horizontal("High", 0, 0, 1, 0.5, true)};
  const std::vector<std::vector<Surface>> afters = {
      {horizontal("Low", 0, 0, 1, 0, true), horizontal("High", 0, 0, 1, 0.8, true)},
      {roomed, horizontal("High", 0, 0, 1, 0.5, true)},
      {horizontal("Low", 0, 0, 1, 0, true), horizontal("Mid", 0, 0, 1, 0.4, true),
       horizontal("High", 0, 0, 1, 0.8, true)}};
  sunlit[0] = 2.0f;
  sunlit[3] = 1.0f;
  const auto hour = [&] {
    shading_solar_balance(geometry, 12, solar(40, 250, 0.6f, 0.2f));
    ShadingLongwaveInputs lw = longwave(50, 100, 120);
    lw.direct_normal = 250;
    shading_lw_exchange(run, geometry, 12, lw);
    std::vector<std::uint32_t> bits;
    for (int k = 1; k <= geometry.side_count; ++k)
      for (const float v : {side(k).diffuse_incident, side(k).lw_incident, side(k).lw_outgoing})
        bits.push_back(std::bit_cast<std::uint32_t>(v));
    return bits;
  };
  for (std::size_t c = 0; c < afters.size(); ++c) {
    geometry = ShadingGeometry{};
    write(afters[c]);
    compute();
    const std::vector<std::uint32_t> fresh = hour();

    geometry = ShadingGeometry{};
    write(before);
    compute();
    hour();
    write(afters[c]);
    compute();
    EXPECT_EQ(hour(), fresh) << "case " << c;
  }
}

TEST_F(ShadingExchange, HourlyOpticalValuesReplaceOnlyWhenPositive) {
  write({vertical("Plate", 0, 0, 0, 1, 1)});
  compute();
  std::vector<float> t1(2, 0.3f), r1(2, 0.5f), t2(2, 0.1f), r2(2, 0.3f), zero(2, 0.0f);
  ShadingSolarInputs in = solar(50, 0, 0, 0.2f);
  in.band1_t = t1;
  in.band1_r = r1;
  in.band2_t = t2;
  in.band2_r = r2;
  shading_solar_balance(geometry, 1, in);
  EXPECT_FLOAT_EQ(side(1).band1.t, 0.3f);
  EXPECT_FLOAT_EQ(side(1).band2.r, 0.3f);
  EXPECT_FLOAT_EQ(side(1).t_diffuse, 0.2f);
  EXPECT_FLOAT_EQ(side(1).r_diffuse, 0.4f);
  in.band1_t = zero;
  in.band2_t = zero;
  in.band1_r = zero;
  in.band2_r = zero;
  shading_solar_balance(geometry, 2, in);
  EXPECT_FLOAT_EQ(side(1).band1.t, 0.3f);
  EXPECT_FLOAT_EQ(side(1).r_diffuse, 0.4f);
  // The same for the long-wave values: kept until a positive hour.
  std::vector<float> lt(2, 0.05f), la(2, 0.7f), le(2, 0.8f);
  ShadingLongwaveInputs lw = longwave(50, 100, 120);
  lw.lw_transmittance = lt;
  lw.diffuse_absorptance = la;
  lw.emissivity = le;
  shading_lw_exchange(run, geometry, 1, lw);
  EXPECT_FLOAT_EQ(side(2).emissivity, 0.8f);
  EXPECT_FLOAT_EQ(side(2).lw_transmittance, 0.05f);
  EXPECT_NEAR(side(2).lw_reflectance, 0.15f, 1e-6);
  lw.lw_transmittance = {};
  shading_lw_exchange(run, geometry, 2, lw);
  EXPECT_FLOAT_EQ(side(2).emissivity, 0.8f);
}

TEST_F(ShadingExchange, NegativeLongwaveReflectanceDropsTheTransmittance) {
  Surface screen = vertical("Screen", 0, 0, 0, 1, 1);
  screen.group = {0, 0, 0.3, 0.3, 0};  // transmittance 0.3, emissivity 0.9
  write({screen});
  compute();
  shading_lw_exchange(run, geometry, 1, longwave(50, 100, 120));
  EXPECT_NEAR(side(1).lw_reflectance, 0.1f, 1e-6);
  EXPECT_EQ(side(1).lw_transmittance, 0.0f);
}

// Surroundings at the air temperature and no sun: every plate stays at the
// air temperature and every side, wherever it looks, receives the
// black-body value.
TEST_F(ShadingExchange, LongwaveEquilibriumGivesTheBlackBodyIrradianceEverywhere) {
  auto plates = std::vector<Surface>{horizontal("Low", 0, 0, 1, 0, true), horizontal("High", 0, 0, 1, 0.5, true),
                                     vertical("Side", 0, 0, 0, 1, 0.5)};
  write(plates);
  compute();
  const float ta = 68.0f, tr = ta + 460.0f;
  const float black = kSigma * tr * tr * tr * tr;
  shading_solar_balance(geometry, 1, solar(0, 0, 0, 0.2f));
  shading_lw_exchange(run, geometry, 1, longwave(ta, black, black));
  for (int k = 1; k <= geometry.side_count; ++k) {
    EXPECT_NEAR(side(k).plate_excess, 0.0f, 1e-4) << k;
    EXPECT_NEAR(side(k).lw_incident, black, 0.01f * black) << k;
  }
}

TEST_F(ShadingExchange, SunWarmsThePlateAndBothSidesShareItsTemperature) {
  write({vertical("Plate", 0, 0, 0, 1, 1)});
  compute();
  sunlit[0] = 10.7639f;  // the whole 1 m2 front
  const float ta = 50.0f, tr = ta + 460.0f, d = 250.0f, ls = 100.0f, lg = 120.0f;
  shading_solar_balance(geometry, 1, solar(0, d, 0.5f, 0.2f));
  ShadingLongwaveInputs lw = longwave(ta, ls, lg);
  lw.direct_normal = d;
  shading_lw_exchange(run, geometry, 1, lw);
  // Front: absorbed beam and diffuse, long-wave deficit of the sky; back: the ground only.
  const float eps = 0.9f, a = 0.6f, c = 0.1f;
  auto q = [&](int k) {
    const ShadingSide& s = side(k);
    return a * s.diffuse_incident * s.area + sunlit[k - 1] * 0.0929f * d * a +
           eps * (ls - lg) * (s.sky_af_on + c * s.ground_af_on);
  };
  const float h = 4 * kSigma * eps * tr * tr * tr + 1.4088749f;
  const float expected = 0.5f * (q(1) / h + q(2) / h);
  EXPECT_GT(expected, 10.0f);
  EXPECT_NEAR(side(1).plate_excess, expected, 1e-3f * expected);
  EXPECT_EQ(side(2).plate_excess, side(1).plate_excess);
  // No pairs: the long-wave incident is the sky and ground terms per area.
  EXPECT_NEAR(side(1).lw_incident, (0.5f + c * 0.5f) * ls + (1 - c) * 0.5f * lg, 1e-3f);
}

// The window in its reveal with an awning in front of it.
class ShadingExchangeWithDevice : public ShadingExchange {
 protected:
  void SetUp() override {
    std::vector<Surface> s;
    Surface window = vertical("Window", 0, 0, 0, 1, 1);
    window.group = {1, 1, 0.1, 0.1, 0};
    window.extra = "0.84 0.84";
    window.back_volume = 1;
    s.push_back(window);
    s.push_back(horizontal("Revdown", 0, 0, 0.1, 0, true, 1));
    s.push_back(horizontal("Revup", 0, 0, 0.1, 1, true, 1));
    Surface awning = vertical("Xawning", 0.4, 0, 0.5, 1, 0.6);
    awning.group = {0, 2004, 0.3, 0, 0};
    s.push_back(awning);
    write(s, 1);
    state.device_kind[1] = 6;  // PV awning
    state.device_optics[1][0] = 0;
    state.device_optics[1][2] = 84;
    state.device_optics[1][7] = 90;
    state.pv_values[1] = {1, 0.15f, 0.004f, 0.1f, 0.9f, 0.837f};
    run.product_mode = true;
    ShadingInputs in;
    in.window_state = &state;
    compute(in);
  }
  WindowStateBlock state;
};

TEST_F(ShadingExchangeWithDevice, DeviceOffClearsTheDeviceAndUsesTheOffFactors) {
  const float e = 60, d = 200, J = 0.7f, rho_g = 0.2f;
  const float f = (J * d + e) * rho_g;
  sunlit[6] = 5.0f;  // the awning's front in the sun
  ShadingSolarInputs in = solar(e, d, J, rho_g);
  shading_solar_balance(geometry, 10, in);
  const float on = side(1).diffuse_incident;
  EXPECT_GT(side(7).diffuse_incident, 0.0f);
  EXPECT_GT(side(8).diffuse_incident, 0.0f);
  in.device_off = true;
  shading_solar_balance(geometry, 10, in);
  for (int k : {7, 8}) {
    EXPECT_EQ(side(k).diffuse_incident, 0.0f);
    EXPECT_EQ(side(k).first_outgoing, 0.0f);
  }
  // The window: the off set's sky and ground plus what the reveal sends.
  const float direct = (side(1).sky_af_off * e + side(1).ground_af_off * f) / side(1).area;
  EXPECT_GE(side(1).diffuse_incident, direct);
  EXPECT_NEAR(side(1).sky_part, side(1).sky_af_off * e / side(1).area, 1e-4);
  EXPECT_NE(side(1).diffuse_incident, on);
  // The room side of the window takes no part.
  EXPECT_EQ(side(2).diffuse_incident, 0.0f);
  EXPECT_EQ(side(2).sky_part, 0.0f);

  ShadingLongwaveInputs lw = longwave(50, 100, 120);
  lw.device_off = true;
  shading_lw_exchange(run, geometry, 10, lw);
  EXPECT_EQ(side(7).lw_incident, 0.0f);
  EXPECT_EQ(side(8).lw_outgoing, 0.0f);
  EXPECT_EQ(side(2).lw_incident, 0.0f);
  EXPECT_GT(side(1).lw_incident, 0.0f);
}

TEST_F(ShadingExchangeWithDevice, PvModuleRunsCoolerByItsEfficiency) {
  sunlit[6] = 6.0f;
  const float d = 250, ta = 70;
  shading_solar_balance(geometry, 1, solar(40, d, 0.8f, 0.2f));
  // The awning's front alone in the exchange: its back side is given a room.
  geometry.sides[8].volume = 1;
  ++geometry.layout_version;
  ShadingLongwaveInputs lw = longwave(ta, 110, 120);
  lw.direct_normal = d;
  shading_lw_exchange(run, geometry, 1, lw);
  const ShadingSide& s = side(7);
  const float tr = ta + 460;
  const float q = s.a_diffuse * s.diffuse_incident * s.area + 6.0f * 0.0929f * d * s.a_beam +
                  s.emissivity * (110 - 120) * (s.sky_af_on + 0.1f * s.ground_af_on);
  const float plain = q / ((4 * kSigma * s.emissivity * tr * tr * tr + 1.4088749f) * s.area);
  EXPECT_NEAR(s.plate_excess, plain * (1 - 0.15f / s.a_beam), 1e-3f * std::abs(plain));
  EXPECT_LT(s.plate_excess, plain);
}

TEST_F(ShadingExchangeWithDevice, AccessorsReadTheAssemblyList) {
  shading_solar_balance(geometry, 1, solar(50, 100, 0.5f, 0.2f));
  shading_lw_exchange(run, geometry, 1, longwave(50, 100, 120));
  ASSERT_EQ(geometry.assembly.size(), 2u);  // the window's two sides
  EXPECT_EQ(shading_diffuse_value(geometry, 1), side(1).diffuse_incident);
  EXPECT_EQ(shading_lw_value(geometry, 1), side(1).lw_incident);
  EXPECT_EQ(shading_surface_values(geometry, 1).sky, side(1).sky_part);
  EXPECT_EQ(shading_surface_values(geometry, 2).ground, 0.0f);
  EXPECT_THROW(shading_diffuse_value(geometry, 3), EngineStop);
}

TEST_F(ShadingExchangeWithDevice, RevealVariantsTakeTheAnalyticWindowValuesWhileOff) {
  // A library window (type code 6) in a reveal 1.2 m high and 1.1 m wide
  // with a 5 cm frame and 10 cm depth.
  geometry.sides[1].type_code = 6;
  RevealFrameRefs& r = geometry.refs;
  r.reveal_left_height = 1.2f;
  r.reveal_down_width = 1.1f;
  r.frame_left_width = 0.05f;
  r.reveal_down_height = 0.1f;
  ShadingSolarInputs in = solar(50, 0, 0, 0.2f);
  in.device_off = true;
  shading_solar_balance_reveal(geometry, 1, in, 1);
  const float af = window_reveal_sky_factor(r.reveal_left_height, r.reveal_down_width, r.frame_left_width,
                                            r.reveal_down_height);
  ASSERT_GT(af, 0.0f);
  EXPECT_NEAR(side(1).sky_part, af * 50 / side(1).area, 1e-5);
  EXPECT_NEAR(side(1).ground_part, af * 10 / side(1).area, 1e-5);
  shading_solar_balance_reveal(geometry, 1, in, 2);
  EXPECT_NEAR(side(1).sky_part, 0.5f * window_reveal_factors(1.2f, 1.1f, 0.05f, 0.1f, 0) * 50 / side(1).area, 1e-5);
  in.device_off = false;
  shading_solar_balance_reveal(geometry, 1, in, 1);
  EXPECT_NEAR(side(1).sky_part, side(1).sky_af_on * 50 / side(1).area, 1e-5);
}

TEST_F(ShadingExchange, HourTableVariantTakesTheHoursColumn) {
  write({vertical("Plate", 0, 0, 0, 1, 1)});
  compute();
  std::vector<std::array<float, 24>> table(2);
  table[0][11] = 10.7639f;
  shading_solar_balance_hour_table(geometry, 12, table, 0, 100, 0.5f, 0.0f, false);
  EXPECT_NEAR(side(1).first_outgoing, 0.4f * 10.7639f * 0.0929f * 100, 1e-3);
  shading_solar_balance_hour_table(geometry, 13, table, 0, 100, 0.5f, 0.0f, false);
  EXPECT_EQ(side(1).first_outgoing, 0.0f);
}

}  // namespace
