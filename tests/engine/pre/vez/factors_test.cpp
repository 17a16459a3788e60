#include "vez/factors.h"

#include "enginelib/run.h"
#include "vez_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using vez::Building;
using vez::SurfaceInput;
using vez::Vec3;

namespace {

using vezfix::StopSeen;
using vezfix::stopOf;

std::vector<float> areasOf(const Building& b, int v) {
  std::vector<float> a;
  for (int s : b.volumeSurfaces[v - 1]) a.push_back(b.surfaces[s - 1].area);
  return a;
}

float at(const std::vector<float>& m, std::size_t n, std::size_t r, std::size_t c) { return m[(r - 1) * n + (c - 1)]; }

// Closure (every column sums to 1), reciprocity A(c) F(r,c) = A(r) F(c,r)
// within `reciprocityTol` relative, and a zero diagonal.
void expectFactorMatrix(const std::vector<float>& m, const std::vector<float>& areas, float reciprocityTol) {
  const std::size_t n = areas.size();
  for (std::size_t c = 1; c <= n; ++c) {
    double sum = 0;
    for (std::size_t r = 1; r <= n; ++r) sum += at(m, n, r, c);
    EXPECT_NEAR(sum, 1.0, 1e-5) << "column " << c;
    EXPECT_EQ(at(m, n, c, c), 0.0f);
    for (std::size_t r = 1; r <= n; ++r) {
      const double a = areas[c - 1] * at(m, n, r, c), b = areas[r - 1] * at(m, n, c, r);
      EXPECT_NEAR(a, b, reciprocityTol * std::max(std::fabs(a), 1e-3)) << "pair " << r << "," << c;
    }
  }
}

// Two directly opposed squares, `side` ft, `gap` ft apart, facing volume 1:
// the floor (list position 1) and the ceiling (position 2).
std::vector<SurfaceInput> opposedSquares(float side, float gap) {
  std::vector<SurfaceInput> in;
  vezfix::addWall(in, {{0, 0, 0}, {0, side, 0}, {side, side, 0}, {side, 0, 0}}, -1, 1);
  vezfix::addWall(in, {{0, 0, gap}, {side, 0, gap}, {side, side, gap}, {0, side, gap}}, 0, 1);
  return in;
}

}  // namespace

TEST(PlaneSide, ClassesOfPolygonsAgainstAPlane) {
  std::vector<SurfaceInput> in;
  vezfix::addWall(in, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1, 0);     // 1: z = 0, normal up
  vezfix::addWall(in, {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}}, 1, 0);     // 3: z = 1, normal down
  vezfix::addWall(in, {{2, 0, -1}, {2, 1, -1}, {2, 1, 1}, {2, 0, 1}}, 1, 0);   // 5: x = 2, straddles z = 0
  vezfix::addWall(in, {{3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}}, 1, 0);     // 7: in the plane z = 0
  const auto b = vez::surfin(in);
  auto side = [&](int s, int t) { return vez::plnsid(b.surfaces[s - 1], b.surfaces[t - 1]); };
  EXPECT_EQ(side(1, 3).side, 1);   // ceiling in front of the floor
  EXPECT_EQ(side(1, 3).see, 1);    // and the floor in front of the ceiling
  EXPECT_EQ(side(1, 4).side, 1);   // the ceiling's other side lies in front as well,
  EXPECT_EQ(side(1, 4).see, 0);    // but faces away
  EXPECT_EQ(side(1, 5).side, -1);
  EXPECT_EQ(side(1, 7).side, 0);
  EXPECT_EQ(side(1, 7).see, 0);
  EXPECT_EQ(side(2, 3).side, 0);   // behind the floor's lower side
}

TEST(RawFactors, OpposedSquaresAgainstTheClosedForm) {
  const struct {
    float side, gap;
  } cases[] = {{1, 1}, {10, 2}, {4, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE("side " + std::to_string(c.side) + " gap " + std::to_string(c.gap));
    const auto b = vez::surfin(opposedSquares(c.side, c.gap));
    const auto eom = vez::geomfac(b, 1);
    ASSERT_EQ(eom.size(), 4u);
    const double exact = vezfix::parallelRectangles(c.side, c.side, c.gap);
    const double midpoint = vezfix::midpointFactor({{0, 0, 0}, {c.side, 0, 0}, {0, c.side, 0}},
                                                   {{0, 0, c.gap}, {0, c.side, 0}, {c.side, 0, 0}});
    EXPECT_NEAR(eom[1] / 25.0, midpoint, 1e-4 * midpoint);
    // 8 x 8 midpoint grids integrate this smooth kernel to about 1 % when the
    // gap is not small against the grid spacing.
    EXPECT_NEAR(eom[1] / 25.0, exact, 0.02 * exact);
    EXPECT_FLOAT_EQ(eom[2], eom[1]);  // equal areas: reciprocity makes the pair symmetric
    EXPECT_EQ(eom[0], 0.0f);
    EXPECT_EQ(eom[3], 0.0f);
  }
}

TEST(RawFactors, ReciprocityOfUnequalSurfaces) {
  std::vector<SurfaceInput> in;
  vezfix::addWall(in, {{0, 0, 0}, {0, 6, 0}, {4, 6, 0}, {4, 0, 0}}, -1, 1);   // floor 4 x 6
  vezfix::addWall(in, {{0, 0, 0}, {0, 0, 3}, {0, 6, 3}, {0, 6, 0}}, 0, 1);    // wall x = 0, 6 x 3
  const auto b = vez::surfin(in);
  const auto eom = vez::geomfac(b, 1);
  EXPECT_NEAR(eom[1] * b.surfaces[3].area, eom[2] * b.surfaces[1].area, 1e-4f * eom[1] * b.surfaces[3].area);
  // Perpendicular rectangles sharing the 6 ft edge, from the floor (depth 4)
  // to the wall (height 3): the midpoint sum in double precision, and the
  // closed form, which the 8 x 8 grid overestimates by about 16 % here
  // since the kernel peaks along the common edge between the cell centres.
  const double midpoint = vezfix::midpointFactor({{0, 0, 0}, {0, 6, 0}, {0, 0, 3}}, {{0, 0, 0}, {4, 0, 0}, {0, 6, 0}});
  EXPECT_NEAR(eom[2] / 25.0, midpoint, 1e-4 * midpoint);
  const double exact = vezfix::perpendicularRectangles(6, 4, 3);
  EXPECT_GT(eom[2] / 25.0, exact);
  EXPECT_LT(eom[2] / 25.0, 1.2 * exact);
}

TEST(RawFactors, PairsThatCannotSeeEachOther) {
  std::vector<SurfaceInput> in;
  vezfix::addWall(in, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, -1, 1);   // 2: floor facing up
  vezfix::addWall(in, {{2, 0, 0}, {2, 1, 0}, {3, 1, 0}, {3, 0, 0}}, -1, 1);   // 4: floor beside it, same plane
  vezfix::addWall(in, {{0, 0, -2}, {0, 1, -2}, {1, 1, -2}, {1, 0, -2}}, -1, 1);  // 6: below the floor, facing up
  // 8: a vertical surface at x = 1.5 below the floor's plane, facing +x,
  // away from 6, which lies behind its plane.
  vezfix::addWall(in, {{1.5f, 0, -1}, {1.5f, 1, -1}, {1.5f, 1, -0.1f}, {1.5f, 0, -0.1f}}, 1, 0);
  const auto b = vez::surfin(in);
  const auto eom = vez::geomfac(b, 1);
  for (float e : eom) EXPECT_EQ(e, 0.0f);
}

TEST(RawFactors, ASurfaceOfTheVolumeBetweenTwoOthersBlocks) {
  // Floor and ceiling 1 ft apart with a horizontal partition half-way, both
  // sides of which face the same volume: it covers the whole floor.
  auto in = opposedSquares(1, 1);
  vezfix::addWall(in, {{-1, -1, 0.5f}, {2, -1, 0.5f}, {2, 2, 0.5f}, {-1, 2, 0.5f}}, 1, 1);
  const auto b = vez::surfin(in);
  const auto eom = vez::geomfac(b, 1);
  const std::size_t n = 4;
  EXPECT_EQ(at(eom, n, 1, 2), 0.0f);
  EXPECT_EQ(at(eom, n, 2, 1), 0.0f);
  // The partition's two sides each see one of them.
  EXPECT_GT(at(eom, n, 1, 4), 0.0f);
  EXPECT_GT(at(eom, n, 2, 3), 0.0f);

  // A partition covering half the floor's width takes away about half.
  auto half = opposedSquares(1, 1);
  vezfix::addWall(half, {{-1, -1, 0.5f}, {0.5f, -1, 0.5f}, {0.5f, 2, 0.5f}, {-1, 2, 0.5f}}, 1, 1);
  const auto open = vez::geomfac(vez::surfin(opposedSquares(1, 1)), 1);
  const auto halved = vez::geomfac(vez::surfin(half), 1);
  EXPECT_LT(at(halved, n, 1, 2), 0.75f * at(open, 2, 1, 2));
  EXPECT_GT(at(halved, n, 1, 2), 0.25f * at(open, 2, 1, 2));
}

TEST(RawFactors, OnlySurfacesOfTheSameVolumeBlock) {
  // The same floor, ceiling and partition, but floor and ceiling face volume
  // 3 while the partition faces volume 1: it does not block volume 3's pair.
  std::vector<SurfaceInput> in;
  vezfix::addWall(in, {{-1, -1, 0.5f}, {2, -1, 0.5f}, {2, 2, 0.5f}, {-1, 2, 0.5f}}, 1, 1);
  for (auto s : opposedSquares(1, 1)) {
    if (s.volume == 1) s.volume = 3;
    in.push_back(s);
  }
  const auto b = vez::surfin(in);
  ASSERT_EQ(b.volumeSurfaces[2], (std::vector<int>{4, 6}));
  const auto blocked = vez::geomfac(b, 3);
  const auto open = vez::geomfac(vez::surfin(opposedSquares(1, 1)), 1);
  EXPECT_EQ(blocked[1], open[1]);
}

TEST(RawFactors, ASurfaceBeyondTheSegmentDoesNotBlock) {
  // Floor z = 0 and ceiling z = 1 over x, y in 0..1; the rays run from
  // ceiling points down to floor points. K lies in the tilted plane
  // x + z = 0.5, facing down and towards -x. It cuts the floor at x = 0.5;
  // its outline covers y 0..1 only below the floor (z -1..0) and rises above
  // the floor's plane only outside the room (y above 1.8).
  // Rays to floor points with x > 0.5 cross K's plane below the floor,
  // beyond their end: they are not blocked.
  auto withK = [] {
    auto in = opposedSquares(1, 1);
    auto p = [](float y, float z) { return Vec3{0.5f - z, y, z}; };
    // The even side (the reversed corners) faces the room, normal (-1, 0, -1).
    vezfix::addWall(in, {p(0, -1), p(1, -1), p(3, 0.1f), p(2, 0.1f)}, 0, 1);
    return vez::surfin(in);
  };
  const auto b = withK();
  const auto& floor = b.surfaces[1];
  const auto& ceiling = b.surfaces[3];
  const auto& k = b.surfaces[5];
  ASSERT_EQ(b.volumeSurfaces[0], (std::vector<int>{2, 4, 6}));
  ASSERT_LT(k.axes[2][0], 0.0f);
  ASSERT_LT(k.axes[2][2], 0.0f);
  // K passes the side tests of the pair: the floor straddles K's plane, K
  // straddles the floor's, and the ceiling lies behind K.
  ASSERT_EQ(vez::plnsid(k, floor).side, -1);
  ASSERT_EQ(vez::plnsid(floor, k).side, -1);
  ASSERT_EQ(vez::plnsid(k, ceiling).side, 0);
  const auto open = vez::geomfac(vez::surfin(opposedSquares(1, 1)), 1);
  EXPECT_EQ(at(vez::geomfac(b, 1), 3, 1, 2), open[1]);

  // Why the crossing must lie between the points: a ray without that limit
  // finds K, below the floor, on sight lines to floor points beyond x = 0.5,
  // and takes their share (cos a cos b / r^2, here 1 / r^4) off the factor
  // of two facing squares with nothing between them.
  const vez::Obstruction obstruction(k);
  int lines = 0, limited = 0, unlimited = 0;
  double all = 0, lostUnlimited = 0;
  for (const auto& pa : floor.grid) {
    for (const auto& pb : ceiling.grid) {  // from the ceiling point b down to the floor point a
      Vec3 xa, xb;
      for (int m = 0; m < 3; ++m) {
        xa[m] = floor.origin[m] + pa[0] * floor.axes[0][m] + pa[1] * floor.axes[1][m];
        xb[m] = ceiling.origin[m] + pb[0] * ceiling.axes[0][m] + pb[1] * ceiling.axes[1][m];
      }
      const Vec3 d = {xa[0] - xb[0], xa[1] - xb[1], xa[2] - xb[2]};
      const float r = std::sqrt(vez::dot(d, d));
      const Vec3 dir = {d[0] / r, d[1] / r, d[2] / r};
      ++lines;
      const double w = 1.0 / (static_cast<double>(r) * r * r * r);
      all += w;
      if (vez::dot(dir, k.axes[2]) < 0.000001f) continue;
      limited += vez::obstrc(obstruction, ceiling, dir, pb[0], pb[1], r) == 0;
      if (vez::obstrc(obstruction, ceiling, dir, pb[0], pb[1], std::numeric_limits<float>::infinity()) == 0) {
        ++unlimited;
        lostUnlimited += w;
      }
    }
  }
  EXPECT_EQ(limited, 0);
  // 207 of the 4096 sight lines, 4.4 % of the factor.
  EXPECT_GT(unlimited, 0);
  EXPECT_GT(lostUnlimited / all, 0.04);

  // In the same plane, an outline inside the room (z 0..0.5 across all y)
  // lies between the points and blocks part of the pairs.
  auto inside = opposedSquares(1, 1);
  auto q = [](float y, float z) { return Vec3{0.5f - z, y, z}; };
  vezfix::addWall(inside, {q(-1, 0), q(2, 0), q(2, 0.5f), q(-1, 0.5f)}, 0, 1);
  const auto between = vez::geomfac(vez::surfin(inside), 1);
  EXPECT_LT(at(between, 3, 1, 2), 0.9f * open[1]);
  EXPECT_GT(at(between, 3, 1, 2), 0.0f);
}

// The local coordinates of a global point in the plane of surface s.
std::array<float, 2> localOf(const vez::Surface& s, const Vec3& p) {
  const Vec3 d = {p[0] - s.origin[0], p[1] - s.origin[1], p[2] - s.origin[2]};
  return {vez::dot(d, s.axes[0]), vez::dot(d, s.axes[1])};
}

// The sight line from a floor point straight up towards a point `reach`
// above it, against the unit square K at height h whose normal points up
// (so the line meets its back first).
TEST(Obstruction, OnlyACrossingBetweenTheTwoPointsBlocks) {
  struct Case {
    const char* what;
    float x, y, h, reach;
    int expected;
  };
  const Case cases[] = {
      {"K between the points", 0.5f, 0.5f, 0.5f, 1.0f, 0},
      {"K beyond the far point", 0.5f, 0.5f, 0.5f, 0.4f, 1},
      {"K behind the start point", 0.5f, 0.5f, -0.5f, 1.0f, 1},
      {"crossing outside K's outline", 1.5f, 0.5f, 0.5f, 1.0f, 1},
      {"crossing on K's edge", 1.0f, 0.5f, 0.5f, 1.0f, 0},
      {"crossing at K's corner", 0.0f, 0.0f, 0.5f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SurfaceInput> in;
    vezfix::addWall(in, {{-2, -2, 0}, {-2, 3, 0}, {3, 3, 0}, {3, -2, 0}}, -1, 1);         // floor: side 2 up
    vezfix::addWall(in, {{0, 0, c.h}, {0, 1, c.h}, {1, 1, c.h}, {1, 0, c.h}}, 0, 1);  // K: side 4 up
    const auto b = vez::surfin(in);
    const vez::Surface& floor = b.surfaces[1];
    const vez::Obstruction k(b.surfaces[3]);
    ASSERT_GT(k.surface->axes[2][2], 0.99f);
    const auto p = localOf(floor, {c.x, c.y, 0});
    EXPECT_EQ(vez::obstrc(k, floor, {0, 0, 1}, p[0], p[1], c.reach), c.expected);
  }
}

// Turns a geometry about the axis (1, 2, 3) by `angle` radians, so that no
// normal is axis-aligned and unit normals carry rounding.
std::vector<SurfaceInput> turned(std::vector<SurfaceInput> in, double angle) {
  const double l = std::sqrt(14.0), ux = 1 / l, uy = 2 / l, uz = 3 / l;
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const double m[3][3] = {{t * ux * ux + c, t * ux * uy - s * uz, t * ux * uz + s * uy},
                          {t * ux * uy + s * uz, t * uy * uy + c, t * uy * uz - s * ux},
                          {t * ux * uz - s * uy, t * uy * uz + s * ux, t * uz * uz + c}};
  for (auto& surface : in)
    for (auto& p : surface.corners) {
      const Vec3 q = p;
      for (int i = 0; i < 3; ++i) p[i] = static_cast<float>(m[i][0] * q[0] + m[i][1] * q[1] + m[i][2] * q[2]);
    }
  return in;
}

TEST(RawFactors, NormalProductRoundedAboveOneCountsAsParallel) {
  // A (surface 2): z = 0 over x 0..1, facing up. B (surface 4): over x 2..3,
  // tilted about y by e so that its plane z = e (x - 1.5) passes above A's
  // plane there and below A: each lies in front of the other. The pair is
  // turned until the product of the two unit normals, cos e = 1 - e^2/2,
  // comes out above 1 by rounding.
  // C and D (surfaces 6, 8): two opposed squares elsewhere in the volume.
  auto geometry = [](float e) {
    std::vector<SurfaceInput> in;
    vezfix::addWall(in, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, -1, 1);
    vezfix::addWall(in, {{2, 0, 0.5f * e}, {2, 1, 0.5f * e}, {3, 1, 1.5f * e}, {3, 0, 1.5f * e}}, 0, 1);
    for (auto s : opposedSquares(1, 1)) {
      for (auto& c : s.corners) c[2] += 20;
      in.push_back(s);
    }
    return in;
  };
  Building b;
  std::vector<SurfaceInput> cd;
  bool found = false;
  for (int k = 0; k < 500 && !found; ++k) {
    const double angle = 0.1 + 0.01 * k;
    const auto in = turned(geometry(1e-4f), angle);
    b = vez::surfin(in);
    const auto& A = b.surfaces[1];
    const auto& B = b.surfaces[3];
    if (vez::dot(A.axes[2], B.axes[2]) > 1.0f && vez::plnsid(A, B).see == 1) {
      found = true;
      cd.assign(in.begin() + 4, in.end());
    }
  }
  ASSERT_TRUE(found) << "no turn gives a product above 1";
  ASSERT_EQ(b.volumeSurfaces[0], (std::vector<int>{2, 4, 6, 8}));
  const auto eom = vez::geomfac(b, 1);
  EXPECT_EQ(at(eom, 4, 1, 2), 0.0f);
  EXPECT_EQ(at(eom, 4, 2, 1), 0.0f);
  // The pairs after it are still integrated, as they are without A and B.
  const auto alone = vez::geomfac(vez::surfin(cd), 1);
  EXPECT_GT(alone[1], 0.0f);
  EXPECT_EQ(at(eom, 4, 3, 4), alone[1]);
  EXPECT_EQ(at(eom, 4, 4, 3), alone[2]);
}

TEST(NormaliseFactors, ExactInputTakesTwoPasses) {
  // A triangular prism of sides 3, 4, 5 (per unit length): F(i->j) =
  // (Li + Lj - Lk) / (2 Li). Element (r, c) is F(c->r), given 25 times.
  const std::vector<float> areas = {3, 4, 5};
  const float f[3][3] = {{0, 1.0f / 4, 2.0f / 5}, {1.0f / 3, 0, 3.0f / 5}, {2.0f / 3, 3.0f / 4, 0}};
  std::vector<float> eom;
  for (auto& row : f)
    for (float x : row) eom.push_back(25.0f * x);
  int passes = 0;
  const auto m = vez::facnrm(eom, areas, {2, 4, 6}, 1, &passes);
  EXPECT_EQ(passes, 2);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[r * 3 + c], f[r][c], 1e-6f) << r << "," << c;
}

TEST(NormaliseFactors, ClosedBoxGivesClosureAndReciprocity) {
  std::vector<SurfaceInput> in;
  vezfix::addBox(in, {{0, 0, 0}, {13, 8, 9}});
  const auto b = vez::surfin(in);
  const auto areas = areasOf(b, 1);
  int passes = 0;
  const auto m = vez::facnrm(vez::geomfac(b, 1), areas, b.volumeSurfaces[0], 1, &passes);
  EXPECT_GT(passes, 1);
  expectFactorMatrix(m, areas, 2e-4f);
}

// Raw factors of a box against the midpoint sum in double precision, and
// the normalised ones against the closed forms of opposed and
// perpendicular rectangles within `tolerance` (relative).
void checkBox(const vezfix::BoxSpec& spec, double tolerance) {
  std::vector<SurfaceInput> in;
  vezfix::addBox(in, spec);
  const auto b = vez::surfin(in);
  const auto areas = areasOf(b, 1);
  const auto raw = vez::geomfac(b, 1);
  const auto rects = vezfix::boxRects(spec);
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) {
      if (r == c) continue;
      const double midpoint = vezfix::midpointFactor(rects[r - 1], rects[c - 1]);
      EXPECT_NEAR(at(raw, 6, r, c) / 25.0, midpoint, 2e-4 * midpoint) << "raw " << r << "," << c;
    }

  const auto m = vez::facnrm(raw, areas, b.volumeSurfaces[0], 1);
  expectFactorMatrix(m, areas, 2e-4f);
  // Element (r, c) = F(c -> r). Positions: 1 floor, 2 x0, 3 x1, 4 y0, 5 y1, 6 roof.
  const double X = spec.size[0], Y = spec.size[1], Z = spec.size[2];
  struct Pair {
    int r, c;
    double exact;
  };
  const Pair pairs[] = {
      {6, 1, vezfix::parallelRectangles(X, Y, Z)},       // floor to roof
      {3, 2, vezfix::parallelRectangles(Y, Z, X)},       // end wall to end wall
      {5, 4, vezfix::parallelRectangles(X, Z, Y)},       // side wall to side wall
      {2, 1, vezfix::perpendicularRectangles(Y, X, Z)},  // floor to end wall (common edge along y)
      {4, 1, vezfix::perpendicularRectangles(X, Y, Z)},  // floor to side wall (common edge along x)
      {1, 2, vezfix::perpendicularRectangles(Y, Z, X)},  // end wall to floor
      {4, 2, vezfix::perpendicularRectangles(Z, Y, X)},  // end wall to side wall (vertical common edge)
      {1, 6, vezfix::parallelRectangles(X, Y, Z)},       // roof to floor
  };
  for (const auto& p : pairs) EXPECT_NEAR(at(m, 6, p.r, p.c), p.exact, tolerance * p.exact) << p.r << "," << p.c;
}

TEST(NormaliseFactors, CubeFactorsNearOneFifth) {
  const double opposite = vezfix::parallelRectangles(1, 1, 1);
  const double adjacent = vezfix::perpendicularRectangles(1, 1, 1);
  ASSERT_NEAR(opposite + 4 * adjacent, 1.0, 1e-4);  // the closed forms close the cube
  // The midpoint grids overestimate the factors across a common edge; the
  // normalisation then leaves opposite faces some 6 % low (0.188 against
  // 0.1998) and adjacent ones 1.5 % high.
  checkBox({{0, 0, 0}, {10, 10, 10}}, 0.07);
}

TEST(NormaliseFactors, RectangularRoomAgainstTheClosedForms) {
  // A room 4.5 x 2.5 x 2.7 m in feet (x depth, y width, z height). The
  // largest errors of the 8 x 8 integration are on the parallel pairs, about
  // 10 % low.
  checkBox({{0, 0, 0}, {4.5f * 3.2808f, 2.5f * 3.2808f, 2.7f * 3.2808f}}, 0.12);
}

TEST(NormaliseFactors, SurfaceThatSeesNothingStops) {
  // A single surface in its volume, and a box whose normals point outwards.
  std::vector<SurfaceInput> single;
  vezfix::addWall(single, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, 0);
  vezfix::addWall(single, {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}}, 2, 0);
  std::vector<SurfaceInput> inverted;
  vezfix::addBox(inverted, {{0, 0, 0}, {10, 10, 10}, 0, 1, 1});  // odd sides face volume 1, pointing out
  struct Case {
    const char* name;
    std::vector<SurfaceInput> in;
    int v;
    std::string message;
  };
  const Case cases[] = {
      {"single surface", single, 2,
       " ABORT  WALL  2 AND OTHER WALLS THAT HAVE\n     A SIDE FACING VOLUME  2 MAY BE IMPROPERLY ORIENTED"},
      {"outward normals", inverted, 1,
       " ABORT  WALL  1 AND OTHER WALLS THAT HAVE\n     A SIDE FACING VOLUME  1 MAY BE IMPROPERLY ORIENTED"},
  };
  for (const auto& c : cases) {
    const auto b = vez::surfin(c.in);
    const auto seen = stopOf([&] {
      vez::facnrm(vez::geomfac(b, c.v), areasOf(b, c.v), b.volumeSurfaces[c.v - 1], c.v);
    });
    EXPECT_EQ(seen.message, c.message) << c.name;
    EXPECT_EQ(seen.status, 201) << c.name;
  }
}

TEST(NormaliseFactors, NonConvergingInputStopsAtThePassLimit) {
  // Two surfaces of different areas that see only each other cannot meet
  // reciprocity with columns summing to 1: the passes never settle.
  const auto seen = stopOf([] { vez::facnrm({0, 25, 12.5f, 0}, {1, 2}, {1, 3}, 4); });
  EXPECT_EQ(seen.status, 204);
  EXPECT_NE(seen.message.find("volume 4 do not converge: after 1000 passes"), std::string::npos) << seen.message;
}

TEST(FactorTable, BlocksOfNineteenColumns) {
  struct Case {
    int n;
    std::vector<int> blockWidths;
  };
  const Case cases[] = {{6, {6}}, {19, {19}}, {20, {19, 1}}, {27, {19, 8}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n));
    std::vector<float> m(static_cast<std::size_t>(c.n * c.n), 0.25f);
    const auto lines = vez::factor_table(m, c.n);
    ASSERT_EQ(lines.size(), c.blockWidths.size() * static_cast<std::size_t>(4 + c.n));
    std::size_t at = 0;
    int first = 1;
    for (int width : c.blockWidths) {
      EXPECT_EQ(lines[at], "");
      EXPECT_EQ(lines[at + 1], "                VIEW OR ANGLE OR GEOMETRIC FACTORS");
      EXPECT_EQ(lines[at + 2].size(), 5u + 6u * static_cast<std::size_t>(width));
      EXPECT_EQ(lines[at + 2].substr(5, 6), fortio::formatI(first, 6));
      EXPECT_EQ(lines[at + 3], "");
      EXPECT_EQ(lines[at + 4].size(), 6u + 6u * static_cast<std::size_t>(width));
      at += 4 + static_cast<std::size_t>(c.n);
      first += width;
    }
  }
  const auto small = vez::factor_table({0, 0.4f, 0.6f, 0}, 2);
  EXPECT_EQ(small[2], "          1     2");
  EXPECT_EQ(small[4], "    1   0.00  0.40");
  EXPECT_EQ(small[5], "    2   0.60  0.00");
}
