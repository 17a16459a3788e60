// Surface sides, plane shapes, window-side radiation and the small helpers.
#include "enginelib/zone_helpers.h"

#include "enginelib/run.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>

namespace {

using namespace enginelib;
namespace fs = std::filesystem;

template <typename F>
std::string stopMessage(F action) {
  try {
    action();
  } catch (const EngineStop& s) {
    return s.message();
  }
  ADD_FAILURE() << "no stop";
  return {};
}

TEST(ZoneHelpers, OppositeSide) {
  const std::pair<int, int> cases[] = {{1, 2}, {2, 1}, {7, 8}, {8, 7}, {399, 400}};
  for (auto [side, other] : cases) EXPECT_EQ(opposite_side(side), other) << side;
}

TEST(ZoneHelpers, ShapeDimensions) {
  struct Case {
    const char* what;
    int flag;
    float code;
    std::array<float, 6> d;
    float width, height;
  };
  const Case cases[] = {
      {"rectangle", 1, 1.0f, {3, 2, 0, 0, 0, 0}, 3.0f, 2.0f},
      {"triangle", 1, 2.0f, {4, 0, 3, 0, 0, 0}, 4.0f, 1.5f},
      {"code 3", 1, 3.0f, {0, 0, 1, 2, 4, 5}, 3.0f, 3.0f},
      // Trapezoid (0,0) (4,0) (3,2) (1,2): area 6, height 6 / 4.
      {"four corners", 1, 4.0f, {4, 3, 2, 1, 2, 0}, 4.0f, 1.5f},
      {"four corners, d1 = 0", 1, 4.0f, {0, 3, 2, 1, 2, 0}, 0.0f, 0.0f},
      // Pentagon (0,0) (4,0) (4,2) (2,3) (0,3) with d1 = 4, d2 = 4: area 11.
      {"five corners", 1, 5.0f, {4, 4, 2, 0, 2, 3}, 4.0f, 11.0f / 4.0f},
      {"five corners, d1 = 0", 1, 5.0f, {0, 4, 2, 0, 2, 3}, 0.0f, 0.0f},
      {"unknown code", 1, 6.0f, {3, 2, 0, 0, 0, 0}, 0.0f, 0.0f},
      {"flag 0", 0, 1.0f, {3, 2, 0, 0, 0, 0}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const auto r = shape_dimensions(c.flag, c.code, 90.0f, c.d);
    EXPECT_FLOAT_EQ(r.width, c.width) << c.what;
    EXPECT_FLOAT_EQ(r.height, c.height) << c.what;
  }
  // The tilt uses 3.14159: 90 degrees is 1.570795.
  EXPECT_FLOAT_EQ(shape_dimensions(1, 1.0f, 90.0f, {3, 2, 0, 0, 0, 0}).tilt_rad, 1.570795f);
  EXPECT_FLOAT_EQ(shape_dimensions(1, 6.0f, 90.0f, {3, 2, 0, 0, 0, 0}).tilt_rad, 0.0f);
  EXPECT_FLOAT_EQ(shape_dimensions(0, 1.0f, 90.0f, {3, 2, 0, 0, 0, 0}).tilt_rad, 0.0f);
}

TEST(ZoneHelpers, WindowHourIrradiance) {
  WindowSolarTables t;
  t.first[9] = {0.6f, 0.2f};
  t.second[9] = {0.5f, 0.1f};
  struct Case {
    int flag;
    float incidence;
    float value;
  };
  const Case cases[] = {{1, 0.3f, 60.0f}, {1, 0.0f, 60.0f}, {1, -0.3f, 20.0f},
                        {3, 0.3f, 60.0f}, {0, 0.3f, 50.0f}, {2, -0.3f, 10.0f}};
  for (const Case& c : cases) {
    const auto v = window_hour_irradiance(t, 10, c.flag, c.incidence, 100.0f);
    ASSERT_TRUE(v.has_value());
    EXPECT_FLOAT_EQ(*v, c.value) << c.flag << " " << c.incidence;
  }
  // Not a number: no value, the caller keeps its own.
  EXPECT_FALSE(window_hour_irradiance(t, 10, 1, std::numeric_limits<float>::quiet_NaN(), 100.0f).has_value());

  EXPECT_FLOAT_EQ(window_hour_irradiance_early(t, 10, 0.3f, 100.0f), 60.0f);
  EXPECT_FLOAT_EQ(window_hour_irradiance_early(t, 10, -0.3f, 100.0f), 20.0f);
  EXPECT_EQ(stopMessage([&] { window_hour_irradiance(t, 25, 1, 0.3f, 100.0f); }),
            " Window solar table asked for hour 25, must be 1 to 24");
}

// Window surface 2 of a room: side 3 outdoors, side 4 in room node 1.
NodeNetwork windowInRoom() {
  NodeNetwork n;
  RoomNode room;
  room.temperature_f = 70.0f;
  room.couplings = {{3.0f, 60.0f}, {2.0f, 66.0f}, {1.0f, 80.0f}};
  room.interreflection = {1.5f, 2.5f};
  n.nodes = {room};
  NetworkSurface wall;
  NetworkSurface window;
  window.node = {0, 1};
  window.coefficient = {4.0f, 2.0f};
  window.coupling_position = {0, 2};
  window.solar_table_factor = 2.0f;
  window.shaded_fraction = {0.25f, 0.0f};
  n.surfaces = {wall, window};
  return n;
}

TEST(ZoneHelpers, WindowSideDiffuse) {
  NodeNetwork n = windowInRoom();
  int asked = 0;
  const ShadingDiffuseValue shading = [&](int side) {
    asked = side;
    return 10.0f * static_cast<float>(side);
  };
  const auto d = window_side_diffuse(n, 2, shading);
  EXPECT_EQ(asked, 3);
  EXPECT_FLOAT_EQ(d.diffuse_side1, 30.0f * 2.0f);  // value of side 3 x the solar-table factor
  EXPECT_FLOAT_EQ(d.sky_factor_side1, 0.75f);
  EXPECT_FLOAT_EQ(d.diffuse_side2, 4.0f);          // the room's inter-reflection terms
  EXPECT_FLOAT_EQ(d.sky_factor_side2, 0.0f);

  // Outdoors on both sides: side 4 asks the shading module for side 4.
  n.surfaces[1].node = {0, 0};
  n.surfaces[1].shaded_fraction = {0.25f, 0.5f};
  const auto both = window_side_diffuse(n, 2, shading);
  EXPECT_EQ(asked, 4);
  EXPECT_FLOAT_EQ(both.diffuse_side2, 80.0f);
  EXPECT_FLOAT_EQ(both.sky_factor_side2, 0.5f);

  // A room node without inter-reflection terms gives 0.
  n.surfaces[1].node = {1, 1};
  n.nodes[0].interreflection.clear();
  EXPECT_FLOAT_EQ(window_side_diffuse(n, 2, shading).diffuse_side1, 0.0f);
}

TEST(ZoneHelpers, CornerPolygonArea) {
  std::array<float, 20> c{};
  // Unit square counter-clockwise: area 1; the same clockwise: -1.
  const float x[] = {0, 1, 1, 0};
  const float y[] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    c[i] = x[i];
    c[10 + i] = y[i];
  }
  EXPECT_FLOAT_EQ(corner_polygon_area(c, 4), 1.0f);
  std::array<float, 20> cw{};
  for (int i = 0; i < 4; ++i) {
    cw[i] = x[3 - i];
    cw[10 + i] = y[3 - i];
  }
  EXPECT_FLOAT_EQ(corner_polygon_area(cw, 4), -1.0f);
  // A regular decagon of circumradius 1: area (10 / 2) sin(2 pi / 10).
  std::array<float, 20> dec{};
  for (int i = 0; i < 10; ++i) {
    dec[i] = static_cast<float>(std::cos(2.0 * std::numbers::pi * i / 10.0));
    dec[10 + i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / 10.0));
  }
  EXPECT_NEAR(corner_polygon_area(dec, 10), 5.0 * std::sin(2.0 * std::numbers::pi / 10.0), 1e-5);
  EXPECT_FLOAT_EQ(corner_polygon_area(c, 0), 0.0f);
  EXPECT_EQ(stopMessage([&] { corner_polygon_area(c, 11); }),
            " Polygon with 11 corners, the corner table holds 0 to 10");
}

TEST(ZoneHelpers, BoundaryTermsEarly) {
  const NodeNetwork n = windowInRoom();
  const auto b = window_boundary_terms_early(n, 2, 30.0f, 0.84f);
  EXPECT_FLOAT_EQ(b.side1_coupling, 4.0f);
  EXPECT_FLOAT_EQ(b.side2_coupling, 3.0f + 1.0f + 2.0f);          // other couplings + own coefficient
  EXPECT_FLOAT_EQ(b.side2_weighted_sum, 3.0f * 60.0f + 80.0f);
  EXPECT_FLOAT_EQ(b.side2_ratio, 2.0f * 260.0f / 6.0f);
  // Outdoor side: 4 x 30 less the sky term (sky factor 0, so none).
  EXPECT_FLOAT_EQ(b.side1_source, 120.0f);
}

// Reference in double precision: what the face receives per unit share of
// its hemisphere from the sky and the ground together, from the exterior
// layer, and from the air at the outdoor temperature (times sigma eps A).
struct LongwaveParts {
  double open, layer, air;
};
LongwaveParts longwaveParts(const OuterLongwaveInputs& in) {
  const double s = 1.714e-9, f = in.ground_factor, g = in.sky_factor;
  const double ts = in.sky_temperature_f + 460.0, ta = in.outdoor_temperature_f + 460.0;
  const double scale = s * in.outer_emittance * in.area;
  const double a = in.outer_layer_absorptance, t = in.outer_layer_emittance;
  const double w = 1.0 / (1.0 / 0.9 - 1.0 + 1.0 / t);
  const double k = 8.0 * s * std::pow(ta, 3);
  const double taF = in.outdoor_temperature_f, tsF = in.sky_temperature_f;
  const double layerR = (a * in.irradiance + 3.8742 * taF + k * (0.6 * w * taF + 0.4 * t * tsF)) /
                            (k * (0.6 * w + 0.4 * t) + 3.8742) +
                        460.0;
  return {scale * ((0.1 * f + g) * std::pow(ts, 4) + 0.9 * f * std::pow(ta, 4)),
          scale * (t * std::pow(layerR, 4) + (1 - t) * std::pow(ta, 4)), scale * std::pow(ta, 4)};
}

TEST(ZoneHelpers, OuterFaceLongwave) {
  OuterLongwaveInputs in;
  in.area = 10.0f;
  in.outer_emittance = 0.84f;
  in.ground_factor = 0.5f;
  in.sky_factor = 0.5f;
  in.sky_temperature_f = 14.0f;
  in.outdoor_temperature_f = 32.0f;
  in.irradiance = 200.0f;
  // Sky and ground fill the hemisphere: (0.1 f + g) Ts^4 + 0.9 (1 - g) Ta^4.
  const double plain = 1.714e-9 * 0.84 * 10.0 *
                       ((0.1 * 0.5 + 0.5) * std::pow(14.0 + 460.0, 4) + 0.9 * 0.5 * std::pow(32.0 + 460.0, 4));
  EXPECT_NEAR(window_longwave_outer(in), plain, 1e-5 * plain);
  // Product mode: the exterior layer fills the rest, 1 - g - f = 0.2.
  in.product_mode = true;
  in.ground_factor = 0.3f;
  in.outer_layer_absorptance = 0.6f;
  in.outer_layer_emittance = 0.85f;
  const LongwaveParts p = longwaveParts(in);
  const double product = p.open + 0.2 * p.layer;
  EXPECT_NEAR(window_longwave_outer(in), product, 1e-5 * product);
  // Sun on the layer warms it: more long-wave from the layer.
  OuterLongwaveInputs dark = in;
  dark.irradiance = 0.0f;
  EXPECT_GT(window_longwave_outer(in), window_longwave_outer(dark));
  // Without product mode the rest sees the air at the outdoor temperature.
  OuterLongwaveInputs plainRest = in;
  plainRest.product_mode = false;
  EXPECT_NEAR(window_longwave_outer(plainRest), p.open + 0.2 * p.air, 1e-5 * product);

  // With the device in place: its share d from the rectangle view factor,
  // what it leaves of 1 - g - f at the air temperature.
  EXPECT_FLOAT_EQ(window_longwave_outer_device(in, {1, 1, 1}, false), window_longwave_outer(in));
  // Two 1 m squares 1 m apart: F = 0.1998 (Incropera table 13.2 / fig. 13.4).
  EXPECT_NEAR(parallel_rectangles_view_factor(1.0f, 1.0f, 1.0f), 0.1998f, 1e-4f);
  EXPECT_NEAR(parallel_rectangles_view_factor(100.0f, 100.0f, 0.01f), 1.0f, 1e-3f);
  const double d = 1.9 * parallel_rectangles_view_factor(0.5f, 0.5f, 0.5f) * 0.5 * 0.5 / (10.0 * 0.0929);
  ASSERT_LT(d, 0.2);
  const double withDevice = p.open + d * p.layer + (0.2 - d) * p.air;
  EXPECT_NEAR(window_longwave_outer_device(in, {0.5f, 0.5f, 0.5f}, true), withDevice, 1e-5 * withDevice);
  // A device larger than the rest takes all of it.
  EXPECT_NEAR(window_longwave_outer_device(in, {100, 100, 0.01f}, true), product, 1e-5 * product);
}

// Sky, ground, air and exterior layer at one temperature and no sun: the
// face receives sigma T^4 whatever it sees, so a window at that temperature
// neither gains nor loses by long-wave radiation.
TEST(ZoneHelpers, OuterFaceLongwaveInEquilibriumIsTheBlackBodyValue) {
  struct Share {
    float sky, ground;
  };
  const Share shares[] = {{0.5f, 0.5f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.3f, 0.4f}, {0.45f, 0.2f}};
  for (float tC : {-10.0f, 10.0f, 30.0f}) {
    const float tF = tC * 1.8f + 32.0f;
    const double black = 1.714e-9 * std::pow(static_cast<double>(tF) + 460.0, 4);
    for (const Share& sh : shares) {
      for (bool product : {false, true}) {
        OuterLongwaveInputs in;
        in.area = 1.0f;
        in.outer_emittance = 1.0f;
        in.sky_factor = sh.sky;
        in.ground_factor = sh.ground;
        in.sky_temperature_f = in.outdoor_temperature_f = tF;
        in.product_mode = product;
        in.outer_layer_absorptance = 0.6f;
        in.outer_layer_emittance = 0.85f;
        EXPECT_NEAR(window_longwave_outer(in), black, 1e-5 * black)
            << tC << " C, sky " << sh.sky << ", ground " << sh.ground << (product ? ", product" : "");
        EXPECT_NEAR(window_longwave_outer_device(in, {1.2f, 1.5f, 0.3f}, true), black, 1e-5 * black)
            << tC << " C, sky " << sh.sky << ", ground " << sh.ground << (product ? ", product" : "");
      }
    }
  }
}

TEST(ZoneHelpers, KeywordValue) {
  testenv::TempDir tmp;
  EngineRun run("Vak", {"/opt/VEDORA/vak", tmp.path().string() + "/"});
  const fs::path file = tmp.path() / "keys.dat";
  EXPECT_FLOAT_EQ(keyword_value(run, file, "alpha"), 10.0f);  // no file
  testenv::writeRaw(file,
                    "Alpha\r\ncomment\r\ncomment\r\n 2.5\r\n\r\n"
                    "beta  \r\nx\r\nx\r\n 7.25 , 3\r\n\r\n"
                    "gamma\r\nx\r\nx\r\n\r\n\r\n"
                    "delta\r\nx\r\n");
  struct Case {
    const char* keyword;
    float value;
  };
  const Case cases[] = {{"ALPHA", 2.5f}, {"beta", 7.25f}, {"gamma", 10.0f}, {"delta", 10.0f}, {"omega", 10.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(keyword_value(run, file, c.keyword), c.value) << c.keyword;
  EXPECT_FALSE(run.units.isConnected(11));
}

TEST(ZoneHelpers, LowerCaseNordic) {
  EXPECT_EQ(lower_case_nordic("ABC xyz 123  "), "abc xyz 123  ");
  // Code page 850 capitals Å Ä Ö and their small letters.
  EXPECT_EQ(lower_case_nordic("\x8F\x8E\x99\x86"), "\x86\x84\x94\x86");
  // Windows-1252 Å (0xC5) is not a code page 850 capital and stays.
  EXPECT_EQ(lower_case_nordic("\xC5"), "\xC5");
}

}  // namespace
