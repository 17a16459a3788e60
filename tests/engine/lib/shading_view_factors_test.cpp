// View factors of the shading module against analytic values: free plates,
// parallel and perpendicular rectangles, a window in its reveal, and the
// set with the exterior device removed.
#include "enginelib/shading_geometry.h"
#include "enginelib/window_state.h"
#include "shading_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace {

using namespace enginelib;
using shadingfixture::horizontal;
using shadingfixture::ShadingCase;
using shadingfixture::Surface;
using shadingfixture::vertical;

class ShadingViewFactors : public ShadingCase {};

// Aligned parallel rectangles a x b at distance c (Hottel; Incropera,
// Fundamentals of Heat and Mass Transfer, table 13.2).
double parallel_rectangles(double a, double b, double c) {
  const double X = a / c, Y = b / c;
  return 2.0 / (M_PI * X * Y) *
         (std::log(std::sqrt((1 + X * X) * (1 + Y * Y) / (1 + X * X + Y * Y))) +
          X * std::sqrt(1 + Y * Y) * std::atan(X / std::sqrt(1 + Y * Y)) +
          Y * std::sqrt(1 + X * X) * std::atan(Y / std::sqrt(1 + X * X)) - X * std::atan(X) - Y * std::atan(Y));
}

// Perpendicular rectangles with a common edge of length x: from the one of
// width y to the one of height z (same table).
double perpendicular_rectangles(double x, double y, double z) {
  const double H = z / x, W = y / x, HW = H * H + W * W;
  const double a = (1 + W * W) * (1 + H * H) / (1 + HW);
  const double b = std::pow(W * W * (1 + HW) / ((1 + W * W) * HW), W * W);
  const double c = std::pow(H * H * (1 + HW) / ((1 + H * H) * HW), H * H);
  return (W * std::atan(1 / W) + H * std::atan(1 / H) - std::sqrt(HW) * std::atan(1 / std::sqrt(HW)) +
          0.25 * std::log(a * b * c)) /
         (M_PI * W);
}

TEST_F(ShadingViewFactors, FreePlatesTakeTheAnalyticSkyAndGroundParts) {
  const double tilts[] = {0, 45, 90, 135, 180};
  std::vector<Surface> plates;
  for (std::size_t i = 0; i < std::size(tilts); ++i) {
    Surface s = vertical("Free", 10.0 * static_cast<double>(i), 0, 0, 1.5, 2);
    s.zenith = tilts[i];
    plates.push_back(s);
  }
  // Each plate alone in its own run, so that no other plate can hide its sky.
  for (std::size_t i = 0; i < std::size(tilts); ++i) {
    write({plates[i]});
    compute();
    const float c = static_cast<float>(std::cos(tilts[i] * M_PI / 180.0));
    for (int k : {1, 2}) {
      const float nz = k == 1 ? c : -c;
      EXPECT_FALSE(side(k).obstructed);
      EXPECT_FALSE(side(k).sky_sampled || side(k).ground_sampled);
      EXPECT_NEAR(side(k).sky_af_on, (1 + nz) / 2 * 3.0f, 1e-5) << tilts[i];
      EXPECT_NEAR(side(k).ground_af_on, (1 - nz) / 2 * 3.0f, 1e-5) << tilts[i];
      EXPECT_EQ(side(k).sky_af_off, side(k).sky_af_on);
      EXPECT_EQ(side(k).ground_af_off, side(k).ground_af_on);
    }
    EXPECT_TRUE(geometry.sampled.empty());
    EXPECT_TRUE(geometry.pairs.empty());
  }
}

// A tilted plate with two tiny plates far in front, one above and one below
// it, is sampled over its whole hemisphere: the sampled sky and ground parts
// must come out as those of the free plate.
TEST_F(ShadingViewFactors, SampledHemisphereOfATiltedPlateMatchesTheFreePlate) {
  for (double tilt : {30.0, 60.0, 90.0, 120.0, 150.0}) {
    Surface plate = vertical("Tilted", 0, 0, 0, 1, 1);
    plate.zenith = tilt;
    const Surface high = horizontal("High", 20, 0.5, 0.05, 1, false);
    const Surface low = horizontal("Low", 20, 0.5, 0.05, -1, true);
    write({plate, high, low});
    compute();
    const float c = static_cast<float>(std::cos(tilt * M_PI / 180.0));
    const ShadingSide& s = side(1);
    ASSERT_TRUE(s.sky_sampled && s.ground_sampled) << tilt;
    EXPECT_NEAR(s.sky_af_on, (1 + c) / 2, 0.02 * (1 + c) / 2 + 1e-4) << tilt;
    EXPECT_NEAR(s.ground_af_on, (1 - c) / 2, 0.02 * (1 - c) / 2 + 1e-4) << tilt;
    EXPECT_NEAR(closure(1), 1.0f, 1e-5) << tilt;
  }
}

TEST_F(ShadingViewFactors, ParallelRectanglesAgreeWithTheAnalyticFactor) {
  struct Case {
    double a, b, c;
  };
  const Case cases[] = {{1, 1, 1}, {2, 1, 0.5}, {1, 1, 2}, {3, 0.5, 1}};
  for (const Case& k : cases) {
    // Low faces up at z = 0, High at z = c; High's back side faces down.
    write({horizontal("Low", 0, 0, k.b, 0, true, k.a), horizontal("High", 0, 0, k.b, k.c, true, k.a)});
    compute();
    const double expected = parallel_rectangles(k.a, k.b, k.c);
    EXPECT_NEAR(vf(1, 4), expected, 0.02 * expected) << k.a << " " << k.b << " " << k.c;
    EXPECT_NEAR(vf(4, 1), expected, 0.02 * expected);
    // Reciprocity: one sampled entry, averaged; two directed final entries.
    ASSERT_EQ(geometry.sampled.size(), 1u);
    EXPECT_EQ(geometry.pairs.size(), 2u);
    EXPECT_NEAR(side(1).area * vf(1, 4), side(4).area * vf(4, 1), 1e-4);
    EXPECT_NEAR(closure(1), 1.0f, 1e-5);
    EXPECT_NEAR(closure(4), 1.0f, 1e-5);
    // The outer sides see nothing: analytic and unsampled.
    EXPECT_FALSE(side(2).obstructed);
    EXPECT_FLOAT_EQ(side(3).sky_af_on, side(3).area);
    // The lower side's ground part stays analytic (0); the upper's sky part too.
    EXPECT_TRUE(side(1).sky_sampled);
    EXPECT_FALSE(side(1).ground_sampled);
    EXPECT_FLOAT_EQ(side(1).ground_af_on, 0.0f);
    EXPECT_FALSE(side(4).sky_sampled);
  }
}

TEST_F(ShadingViewFactors, PerpendicularRectanglesAgreeWithTheAnalyticFactor) {
  struct Case {
    double edge, width, height;
  };
  const Case cases[] = {{1, 1, 1}, {2, 1, 0.5}, {1, 2, 1.5}};
  for (const Case& k : cases) {
    // Floor x 0..width, y 0..edge; wall at x = 0 facing +x, height `height`.
    write({horizontal("Floor", 0, 0, k.width, 0, true, k.edge), vertical("Wall", 0, 0, 0, k.edge, k.height)});
    compute();
    const double floor_to_wall = perpendicular_rectangles(k.edge, k.width, k.height);
    const double wall_to_floor = perpendicular_rectangles(k.edge, k.height, k.width);
    EXPECT_NEAR(vf(1, 3), floor_to_wall, 0.02 * floor_to_wall) << k.edge << " " << k.width << " " << k.height;
    EXPECT_NEAR(vf(3, 1), wall_to_floor, 0.02 * wall_to_floor) << k.edge << " " << k.width << " " << k.height;
    EXPECT_NEAR(side(1).area * vf(1, 3), side(3).area * vf(3, 1), 0.02 * side(1).area * floor_to_wall);
    EXPECT_NEAR(closure(1), 1.0f, 1e-5);
    EXPECT_NEAR(closure(3), 1.0f, 1e-5);
    // The wall's sky part is analytic: the floor does not rise above it.
    EXPECT_FALSE(side(3).sky_sampled);
    EXPECT_FLOAT_EQ(side(3).sky_af_on, 0.5f * side(3).area);
  }
}

TEST_F(ShadingViewFactors, PlatesBehindOrTooSmallGiveNoPair) {
  // Behind the receiving side (x < 0) and a 2 mm plate far in front.
  Surface tiny = vertical("Tiny", 5, 0.5, 0.5, 0.002, 0.002);
  tiny.azimuth = 180;
  write({vertical("Wall", 0, 0, 0, 1, 1), vertical("Behind", -1, 0, 0, 1, 1), tiny});
  compute();
  EXPECT_TRUE(side(1).obstructed);  // the tiny plate is a candidate
  for (const auto& p : geometry.sampled) EXPECT_NE(p.to, 5) << "tiny plate paired";
  EXPECT_NEAR(side(1).sky_af_on, 0.5f, 0.005f);
  // The Behind plate does not obstruct side 1, but side 2 of Wall sees it.
  EXPECT_GT(vf(2, 3), 0.1f);
  EXPECT_EQ(vf(1, 3) + vf(1, 4), 0.0f);
}

// A window in a reveal of depth m and its frame, as the front end builds
// them: the reveal plates face the opening with their back side (Revup,
// Revleft) or front side (Revdown, Revright).
std::vector<Surface> window_in_reveal(double m) {
  std::vector<Surface> s;
  Surface window = vertical("Window", 0, 0, 0, 1, 1);
  window.group = {1, 1, 0.1, 0.1, 0};
  window.extra = "0.84 0.84";
  window.back_volume = 1;
  s.push_back(window);
  s.push_back(horizontal("Revdown", 0, 0, m, 0, true, 1));
  s.push_back(horizontal("Revup", 0, 0, m, 1, true, 1));
  Surface left = vertical("Revleft", 0, 0, 0, m, 1);
  left.azimuth = -90;
  Surface right = vertical("Revright", 0, 1, 0, m, 1);
  right.azimuth = -90;
  s.push_back(left);
  s.push_back(right);
  return s;
}

TEST_F(ShadingViewFactors, WindowInItsRevealClosesAndMatchesTheReveal) {
  const double m = 0.2;
  write(window_in_reveal(m), 1);
  compute();
  ASSERT_TRUE(side(1).obstructed);
  EXPECT_NEAR(closure(1), 1.0f, 1e-5);
  // Each reveal side that faces the opening: the perpendicular-rectangle factor.
  const double to_reveal = perpendicular_rectangles(1, 1, m);
  const int facing[] = {3, 6, 8, 9};  // Revdown front, Revup back, Revleft back, Revright front
  for (int k : facing) EXPECT_NEAR(vf(1, k), to_reveal, 0.02 * to_reveal) << k;
  EXPECT_EQ(vf(1, 4) + vf(1, 5) + vf(1, 7) + vf(1, 10), 0.0f);  // the sides turned away
  // The window's back faces the room: not sampled, no pair.
  EXPECT_FALSE(side(2).obstructed);
  for (const auto& p : geometry.pairs) EXPECT_NE(p.from, 2);
  for (int k : facing) EXPECT_NEAR(closure(k), 1.0f, 1e-5) << k;

  // Without a device the set without it must say the same as the set with it.
  for (int k : {1, 3, 6, 8, 9}) {
    EXPECT_NEAR(side(k).sky_af_off, side(k).sky_af_on, 0.02 * side(k).area) << k;
    EXPECT_NEAR(side(k).ground_af_off, side(k).ground_af_on, 0.02 * side(k).area) << k;
  }
  EXPECT_FLOAT_EQ(side(6).sky_af_off, 0.0f);    // Revup looks down
  EXPECT_FLOAT_EQ(side(3).ground_af_off, 0.0f);  // Revdown looks up
  // The assembly list: the window's sides only (the reveals are plain plates).
  ASSERT_EQ(geometry.assembly.size(), 2u);
  EXPECT_EQ(assembly_position(geometry, 2), 2);
  EXPECT_EQ(assembly_position(geometry, 3), 0);
  const SkyGroundFactors f = side_sky_ground_factors(geometry, 1);
  EXPECT_NEAR(f.sky, side(1).sky_af_on / side(1).area, 1e-6);
}

TEST_F(ShadingViewFactors, DeviceRemovedSetIgnoresTheDevice) {
  auto plates = window_in_reveal(0.1);
  // An awning in front of the upper half of the window.
  Surface awning = vertical("Xawning", 0.4, 0, 0.5, 1, 0.6);
  awning.group = {0, 2004, 0.3, 0, 0};
  plates.push_back(awning);
  write(plates, 1);
  WindowStateBlock state;
  state.device_kind[1] = 1;
  state.device_optics[1][0] = 3;
  state.device_optics[1][2] = 84;
  state.device_optics[1][7] = 90;
  run.product_mode = true;
  ShadingInputs in;
  in.window_state = &state;
  compute(in);
  const int device_back = 12;  // the awning's back side faces the window
  ASSERT_TRUE(is_device_side(side(device_back)));
  EXPECT_GT(vf(1, device_back), 0.05f);
  bool any = false;
  for (const auto& p : geometry.pairs)
    if (p.from == 11 || p.from == 12 || p.to == 11 || p.to == 12) {
      any = true;
      EXPECT_EQ(p.vf_off, 0.0f);
    }
  EXPECT_TRUE(any);
  // With the device in place the window sees less sky; removed, its off set
  // closes with the reveal alone.
  float off = (side(1).sky_af_off + side(1).ground_af_off) / side(1).area;
  for (int k : {3, 6, 8, 9}) off += vf(1, k, false);
  EXPECT_NEAR(off, 1.0f, 1e-5);
  EXPECT_GT(side(1).sky_af_off, side(1).sky_af_on + 0.05f * side(1).area);
  EXPECT_NEAR(closure(1), 1.0f, 1e-5);
}

TEST_F(ShadingViewFactors, AnalyticRevealFormulas) {
  // vf_perpendicular_arctan at a = b = 1: [2 atan 1 - sqrt2 atan(1/sqrt2)] / pi.
  const double one = (2 * std::atan(1.0) - std::sqrt(2.0) * std::atan(1 / std::sqrt(2.0))) / 3.14159;
  EXPECT_NEAR(vf_perpendicular_arctan(1, 1), one, 1e-6);
  // An element facing a wide perpendicular strip: atan(1/a)/(2 pi) as b grows.
  EXPECT_NEAR(vf_element_perpendicular(1000, 0.5), std::atan(2.0) / (2 * M_PI), 1e-4);
  // Without frame or reveal the window sees half sky, half ground.
  EXPECT_FLOAT_EQ(window_reveal_sky_factor(1.5, 1.2, 0.0, 0.1), 1.5f * 1.2f / 2);
  EXPECT_FLOAT_EQ(window_reveal_sky_factor(1.5, 1.2, 0.1, 0.0), 1.3f * 1.0f / 2);
  const float sky = window_reveal_sky_factor(1.5, 1.2, 0.1, 0.1);
  EXPECT_GT(sky, 0.0f);
  EXPECT_LT(sky, 1.3f * 1.0f / 2);
  // Selector 0 is the window's unobstructed part: twice the sky factor.
  EXPECT_NEAR(window_reveal_factors(1.5, 1.2, 0.1, 0.1, 0), 2 * sky, 1e-5);
  EXPECT_EQ(window_reveal_factors(1.5, 1.2, 0.1, 0.0, 1), 0.0f);
  EXPECT_EQ(window_reveal_factors(1.5, 1.2, 0.1, 0.1, 9), 0.0f);
  EXPECT_THROW(window_reveal_sky_factor(0.2, 1.2, 0.1, 0.1), EngineStop);
  EXPECT_THROW(vf_perpendicular_arctan(0, 1), EngineStop);
}

TEST_F(ShadingViewFactors, SampledPairCapacityStopsWithTheSideTable) {
  // Many plates that all see each other would overflow 4000 entries only in
  // a large case; the capacity check is exercised by filling the list.
  write({horizontal("Low", 0, 0, 1, 0, true), horizontal("High", 0, 0, 1, 1, true)});
  read();
  geometry.sampled.assign(kSampledPairCapacity, SampledPair{7, 8, 0.1f});
  geometry.current_side = 1;
  const std::string shown = stopScreen([&] { sample_side_view_factors(run, geometry); });
  EXPECT_NE(shown.find(" Case:Test case \r\n\r\n vfa_dim (qmvshade.inc) exceeded\r\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Low f          1"), std::string::npos);  // the side-table dump
}

// The directions shared among threads give the sums of one thread, bit for
// bit: random scenes of tilted and turned plates, some with openings in
// front of others, every side sampled with one thread and with several.
TEST_F(ShadingViewFactors, SamplingOnSeveralThreadsGivesTheSameBits) {
  std::mt19937 random(20240517);
  std::uniform_real_distribution<double> place(-3.0, 3.0), size(0.3, 2.5), angle(0.0, 180.0);
  for (int scene = 0; scene < 6; ++scene) {
    std::vector<Surface> plates;
    for (int p = 0; p < 6; ++p) {
      Surface s = vertical("Plate" + std::to_string(p), place(random), place(random), place(random), size(random),
                           size(random));
      s.zenith = angle(random);
      s.azimuth = 2.0 * angle(random);
      plates.push_back(s);
    }
    write(plates);
    read();
    struct Side {
      std::uint32_t sky, ground, sky_sum, ground_sum;
      bool sky_sampled, ground_sampled;
    };
    const unsigned threads[] = {1u, 2u, 5u, kSamplingThreads};
    std::vector<Side> results[std::size(threads)];
    std::vector<SampledPair> pairs[std::size(threads)];
    for (std::size_t pass = 0; pass < std::size(threads); ++pass) {
      geometry.sampled.clear();
      for (int k = 1; k <= geometry.side_count; ++k) {
        geometry.current_side = k;
        geometry.sky_sum = geometry.ground_sum = 0.0f;  // left as they are when nothing is sampled
        sample_side_view_factors(run, geometry, threads[pass]);
        const ShadingSide& s = side(k);
        results[pass].push_back({std::bit_cast<std::uint32_t>(s.sky_af_on), std::bit_cast<std::uint32_t>(s.ground_af_on),
                                 std::bit_cast<std::uint32_t>(geometry.sky_sum),
                                 std::bit_cast<std::uint32_t>(geometry.ground_sum), s.sky_sampled, s.ground_sampled});
      }
      pairs[pass] = geometry.sampled;
    }
    int sampled = 0;
    for (const Side& a : results[0]) sampled += a.sky_sampled || a.ground_sampled;
    EXPECT_GT(sampled, 0) << "scene " << scene << " has no side that sees another";
    for (std::size_t pass = 1; pass < std::size(threads); ++pass) {
      ASSERT_EQ(results[0].size(), results[pass].size());
      for (std::size_t k = 0; k < results[0].size(); ++k) {
        const Side& a = results[0][k];
        const Side& b = results[pass][k];
        EXPECT_TRUE(a.sky == b.sky && a.ground == b.ground && a.sky_sum == b.sky_sum &&
                    a.ground_sum == b.ground_sum && a.sky_sampled == b.sky_sampled &&
                    a.ground_sampled == b.ground_sampled)
            << "scene " << scene << ", side " << k + 1 << ", " << threads[pass] << " threads";
      }
      ASSERT_EQ(pairs[0].size(), pairs[pass].size()) << "scene " << scene;
      for (std::size_t i = 0; i < pairs[0].size(); ++i) {
        EXPECT_EQ(pairs[0][i].from, pairs[pass][i].from);
        EXPECT_EQ(pairs[0][i].to, pairs[pass][i].to);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(pairs[0][i].af), std::bit_cast<std::uint32_t>(pairs[pass][i].af))
            << "scene " << scene << ", pair " << i << ", " << threads[pass] << " threads";
      }
    }
  }
}

}  // namespace
