#include "vez/surfaces.h"

#include "enginelib/run.h"
#include "vez_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using vez::Point2;
using vez::SurfaceInput;
using vez::Vec3;

namespace {

using vezfix::StopSeen;
using vezfix::stopOf;

void expectVec(const Vec3& got, const Vec3& want, float tol = 1e-5f) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << "component " << k;
}

}  // namespace

TEST(InsidePolygon, PointsAgainstOutlines) {
  const std::vector<Point2> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const std::vector<Point2> triangle = {{0, 0}, {8, 0}, {0, 8}};
  // A diamond: its left and right corners are points where the outline
  // passes straight through the height of the corner.
  const std::vector<Point2> diamond = {{0, 2}, {2, 0}, {4, 2}, {2, 4}};
  // The wall part of a wall with a window, A = 10, B = 8, opening y 3..6,
  // z 2..5, cut out along a slit at y = 3 (the corner order of 1.DAT).
  const std::vector<Point2> windowWall = {{0, 8}, {0, 0}, {10, 0}, {10, 8}, {3, 8},
                                          {3, 5}, {6, 5}, {6, 2}, {3, 2}, {3, 8}};
  struct Case {
    const char* name;
    const std::vector<Point2>* polygon;
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {"centre", &square, 2, 2, true},
      {"right of it", &square, 5, 2, false},
      {"left of it", &square, -1, 2, false},
      {"on a vertical edge", &square, 4, 1, true},
      {"on a horizontal edge", &square, 1, 4, true},
      {"at a corner", &square, 0, 0, true},
      {"at a corner's height, outside", &square, -1, 4, false},
      {"on the hypotenuse", &triangle, 3, 5, true},
      {"below the hypotenuse", &triangle, 3, 4.5f, true},
      {"above the hypotenuse", &triangle, 3, 5.5f, false},
      {"level with a side corner, inside", &diamond, 1, 2, true},
      {"level with a side corner, left of it", &diamond, -1, 2, false},
      {"level with the top corner, left of it", &diamond, 1, 4, false},
      {"in the wall beside the opening", &windowWall, 1, 3, true},
      {"in the wall at the opening's top", &windowWall, 1, 5, true},
      {"in the wall at the opening's bottom", &windowWall, 8, 2, true},
      {"in the wall above the slit", &windowWall, 1, 6.5f, true},
      {"in the opening", &windowWall, 4.5f, 3.5f, false},
      {"outside the wall", &windowWall, 11, 5, false},
  };
  for (const auto& c : cases) EXPECT_EQ(vez::inpoly(c.x, c.y, *c.polygon), c.inside) << c.name;
  EXPECT_FALSE(vez::inpoly(0, 0, std::vector<Point2>{}));
}

TEST(BuildSurface, FrameAreaAndCentroidOfAWall) {
  // A vertical wall in the plane x = 0, 13.12 ft wide and 8.2 ft high,
  // corners counter-clockwise seen from +x.
  SurfaceInput in{0.5f, 0, {{0, 0, 0}, {0, 13.12f, 0}, {0, 13.12f, 8.2f}, {0, 0, 8.2f}}};
  const auto s = vez::build_surface(1, in);
  expectVec(s.origin, {0, 0, 0});
  expectVec(s.axes[0], {0, 1, 0});
  expectVec(s.axes[1], {0, 0, 1});
  expectVec(s.axes[2], {1, 0, 0});
  expectVec(s.normalRaw, {13.12f * 8.2f, 0, 0}, 1e-3f);
  EXPECT_NEAR(s.area, 13.12f * 8.2f, 1e-3f);
  expectVec(s.centroid, {0, 6.56f, 4.1f});
  ASSERT_EQ(s.local.size(), 4u);
  expectVec(s.local[2], {13.12f, 8.2f, 0});
  EXPECT_EQ(s.skyFactor, 0.5f);
}

TEST(BuildSurface, ReflexSecondCornerRotatesTheFrame) {
  // An L shape in z = 0, clockwise seen from above, whose second corner
  // (1,1) is reflex: the first frame has its normal up and a negative area;
  // the rotated frame's normal is the reverse, down, and the local corners
  // stay in the order read.
  SurfaceInput in{0, 1, {{0, 1, 0}, {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 0, 0}, {0, 0, 0}}};
  const auto s = vez::build_surface(3, in);
  expectVec(s.axes[2], {0, 0, -1});
  EXPECT_NEAR(s.area, 3.0f, 1e-5f);
  // The rotated list starts at the second corner read.
  expectVec(s.origin, {1, 1, 0});
  ASSERT_EQ(s.local.size(), 6u);
  for (std::size_t j = 0; j < 6; ++j) {
    // Local coordinates map back onto the corners as read, in their order.
    Vec3 back;
    for (int m = 0; m < 3; ++m)
      back[m] = s.origin[m] + s.local[j][0] * s.axes[0][m] + s.local[j][1] * s.axes[1][m] + s.local[j][2] * s.axes[2][m];
    expectVec(back, in.corners[j]);
  }
  // The centroid of the L: (3 x (1,1) ... ) = the union of three unit squares
  // centred at (0.5,0.5), (1.5,0.5), (1.5,1.5).
  expectVec(s.centroid, {7.0f / 6.0f, 5.0f / 6.0f, 0});
}

TEST(BuildSurface, RotationPassesOverCollinearCorners) {
  // The L shape with a point inserted after its reflex second corner: the
  // list as read has a negative area, and once rotated its first three
  // corners (1,1), (1,1.5), (1,2) lie on one line. That rotation has no
  // frame and is passed over; the next one gives it.
  SurfaceInput in{0, 1, {{0, 1, 0}, {1, 1, 0}, {1, 1.5f, 0}, {1, 2, 0}, {2, 2, 0}, {2, 0, 0}, {0, 0, 0}}};
  const auto s = vez::build_surface(1, in);
  EXPECT_NEAR(s.area, 3.0f, 1e-5f);
  expectVec(s.axes[2], {0, 0, -1});
  expectVec(s.origin, {1, 1.5f, 0});
}

TEST(BuildSurface, BadCornerListsStopTheRun) {
  struct Case {
    const char* name;
    std::vector<Vec3> corners;
    std::string message;
    int status;
  };
  const Case cases[] = {
      {"duplicate first corners", {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}}, "1ABORT IN TRNSFM - DUPLICATE POINTS", 203},
      {"first three on a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, "1ABORT IN TRNSFM - DUPLICATE POINTS", 203},
      {"zero area", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}},
       "  AREA OF SURFACE    5 IS ZERO CHECK THERESPECTIVE DATA FOR THIS SURFACE", 202},
      {"two corners", {{0, 0, 0}, {1, 0, 0}}, " surface 5 of 1.DAT has 2 corners; a surface needs at least 3", 1},
  };
  for (const auto& c : cases) {
    const auto seen = stopOf([&] { vez::build_surface(5, SurfaceInput{0, 1, c.corners}); });
    EXPECT_EQ(seen.message, c.message) << c.name;
    EXPECT_EQ(seen.status, c.status) << c.name;
  }
}

TEST(LayGrid, CellCentresInsideTheOutline) {
  {
    auto s = vez::build_surface(1, SurfaceInput{0, 1, {{0, 0, 0}, {6, 0, 0}, {6, 3, 0}, {0, 3, 0}}});
    vez::valgen(1, s);
    ASSERT_EQ(s.grid.size(), 64u);
    EXPECT_FLOAT_EQ(s.gridPointArea, 18.0f / 64.0f);
    EXPECT_FLOAT_EQ(s.grid[0][0], 0.375f);
    EXPECT_FLOAT_EQ(s.grid[0][1], 0.1875f);
    EXPECT_FLOAT_EQ(s.grid[1][1], 0.5625f);  // y runs fastest
  }
  {
    // Right triangle: 28 centres below the hypotenuse and 8 on it.
    auto s = vez::build_surface(1, SurfaceInput{0, 1, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}});
    vez::valgen(1, s);
    EXPECT_EQ(s.grid.size(), 36u);
    EXPECT_FLOAT_EQ(s.gridPointArea, 50.0f / 36.0f);
  }
  {
    // The wall part of a wall with a window keeps no centre in the opening.
    std::vector<Vec3> c;
    for (auto p : std::vector<Point2>{{0, 8}, {0, 0}, {8, 0}, {8, 8}, {2, 8}, {2, 6}, {6, 6}, {6, 2}, {2, 2}, {2, 8}})
      c.push_back({p[0], p[1], 0});
    auto s = vez::build_surface(1, SurfaceInput{0, 1, c});
    vez::valgen(1, s);
    EXPECT_EQ(s.grid.size(), 64u - 16u);
    EXPECT_NEAR(s.area, 64.0f - 16.0f, 1e-4f);
  }
}

TEST(LayGrid, NoCentreInsideStops) {
  // A thin L along two sides of its bounding box misses every cell centre.
  auto s = vez::build_surface(
      7, SurfaceInput{0, 1, {{0, 0, 0}, {8, 0, 0}, {8, 0.1f, 0}, {0.1f, 0.1f, 0}, {0.1f, 8, 0}, {0, 8, 0}}});
  const auto seen = stopOf([&] { vez::valgen(7, s); });
  EXPECT_EQ(seen.message, "EZ/VALGEN-Error :\n No grid element left for surface :\n 7\n Program will STOP ");
  EXPECT_EQ(seen.status, 1);
}

TEST(BuildSurfaces, VolumeListsAndPositions) {
  std::vector<SurfaceInput> in;
  vezfix::addBox(in, {{0, 0, 0}, {10, 10, 10}, 2, 0, -1, false});  // surfaces 1..12, even ones in volume 2
  vezfix::addWall(in, {{20, 0, 0}, {20, 1, 0}, {20, 1, 1}, {20, 0, 1}}, 0, 0);  // a screen: 13, 14 outdoors
  vezfix::addWall(in, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}}, 3, 1);               // 15 in volume 3, 16 in volume 1
  const auto b = vez::surfin(in);
  EXPECT_EQ(b.volumeCount, 3);
  ASSERT_EQ(b.volumeSurfaces.size(), 3u);
  EXPECT_EQ(b.volumeSurfaces[0], std::vector<int>{16});
  EXPECT_EQ(b.volumeSurfaces[1], (std::vector<int>{2, 4, 6, 8, 10, 12}));
  EXPECT_EQ(b.volumeSurfaces[2], std::vector<int>{15});
  // Positions; the surfaces facing no volume repeat the last one given.
  const int expected[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 1, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b.surfaces[i].volumePosition, expected[i]) << "surface " << i + 1;
  for (const auto& s : b.surfaces) EXPECT_FALSE(s.grid.empty());  // also the ones outdoors

  const auto none = vez::surfin({});
  EXPECT_EQ(none.volumeCount, 0);
  EXPECT_TRUE(none.surfaces.empty());
}

TEST(BuildSurfaces, CapacitiesStopWithTheTableAndBound) {
  auto wall = [](int odd, int even) {
    std::vector<SurfaceInput> w;
    vezfix::addWall(w, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, odd, even);
    return w;
  };
  std::vector<SurfaceInput> many;
  for (int i = 0; i < 14; ++i) {
    auto w = wall(1, 1);
    many.insert(many.end(), w.begin(), w.end());
  }
  std::vector<SurfaceInput> tooMany(402, wall(0, 0)[0]);
  auto odd = wall(0, 1);
  odd.pop_back();
  auto elevenCorners = wall(0, 1);
  elevenCorners[1].corners.resize(11, Vec3{0, 0, 0});

  struct Case {
    const char* name;
    std::vector<SurfaceInput> in;
    std::string message;
  };
  const Case cases[] = {
      {"28 surfaces in a volume", many, " Array IVC: subscript 28 exceeds its bound 27 (surfaces facing volume 1, surface 28 of 1.DAT)"},
      {"402 surfaces", tooMany, " Array NOPTS: subscript 402 exceeds its bound 400 (surface count of 1.DAT)"},
      {"volume 10", wall(0, 10), " Array VOL: subscript 10 exceeds its bound 9 (volume of surface 2 of 1.DAT)"},
      {"11 corners", elevenCorners, " Array PTS: subscript 11 exceeds its bound 10 (corners of surface 2 of 1.DAT)"},
      {"odd count", odd, " 1.DAT holds 1 surfaces, an odd count; every wall has two sides, surfaces 2h-1 and 2h"},
  };
  for (const auto& c : cases) EXPECT_EQ(stopOf([&] { vez::surfin(c.in); }).message, c.message) << c.name;
}
