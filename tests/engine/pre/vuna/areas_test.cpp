// The insolated areas of sides: the polygon test, unobstructed sides against
// area x cosine, an overhang's shadow against its geometry, windows and
// opaque plates in the ray, and the enclosed volume.
#include "vuna_fixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>

namespace {

using enginelib::SideGeometry;
using vuna::SidePass;
using vunatest::rectangle;
using Vec3 = vuna::Vec3;

constexpr double kPiD = 3.14159265358979;

Vec3 sun_from(double altitudeDeg, double azimuthFromSouthTowardsEastDeg) {
  const double a = altitudeDeg * kPiD / 180.0, z = azimuthFromSouthTowardsEastDeg * kPiD / 180.0;
  return {static_cast<float>(std::cos(a) * std::cos(z)), static_cast<float>(std::cos(a) * std::sin(z)),
          static_cast<float>(std::sin(a))};
}

std::vector<float> cosines(const std::vector<SideGeometry>& sides, const Vec3& s) {
  std::vector<float> c;
  for (const auto& g : sides) c.push_back(g.axes[2][0] * s[0] + g.axes[2][1] * s[1] + g.axes[2][2] * s[2]);
  return c;
}

struct Areas {
  std::vector<float> on, off;
};

Areas compute(const std::vector<SideGeometry>& sides, const std::vector<SidePass>& pass, const Vec3& sun) {
  const vuna::SunlitAreas areas(sides);
  const auto c = cosines(sides, sun);
  Areas a{std::vector<float>(sides.size()), std::vector<float>(sides.size())};
  areas.compute(pass, sun, c, a.on, a.off);
  return a;
}

TEST(VunaPolygon, InsideOutsideAndOnTheOutline) {
  // A triangle (0,0), (4,0), (0,3) and a square (0,0)-(2,2).
  SideGeometry tri;
  tri.corners = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
  SideGeometry sq;
  sq.corners = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  struct Row {
    const SideGeometry* side;
    float u, v;
    bool inside;
    const char* what;
  };
  const Row rows[] = {
      {&sq, 1.0f, 1.0f, true, "centre"},
      {&sq, 2.5f, 1.0f, false, "right of it"},
      {&sq, -0.5f, 1.0f, false, "left of it"},
      {&sq, 1.0f, 2.5f, false, "above it"},
      {&sq, 2.0f + 0.9e-5f, 1.0f, true, "on the right edge within 1e-5"},
      {&sq, 2.0f + 2e-5f, 1.0f, false, "just beyond the right edge"},
      {&sq, 0.0f, 1.0f, true, "on the left edge"},
      {&sq, 1.0f, 0.0f, true, "on the bottom edge"},
      {&sq, 1.0f, 2.0f, true, "on the top edge"},
      {&sq, 2.5f, 2.0f, false, "on the top edge's line, beyond it"},
      {&tri, 1.0f, 1.0f, true, "inside the triangle"},
      {&tri, 3.0f, 2.0f, false, "beyond the slanted edge"},
      {&tri, 2.0f, 1.5f, true, "on the slanted edge"},
  };
  for (const Row& r : rows) EXPECT_EQ(vuna::inside_side_polygon(*r.side, r.u, r.v), r.inside) << r.what;
}

TEST(VunaAreas, AnUnobstructedSideGetsItsAreaTimesTheCosine) {
  // A south wall 10 x 8 ft, a roof plate tilted 45 degrees and an east
  // wall, far apart.
  const std::vector<SideGeometry> sides = {
      rectangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 10.0f, 8.0f, 0),                              // normal +x
      rectangle({0, 40, 0}, {0, 1, 0}, {-0.70710678f, 0, 0.70710678f}, 6.0f, 5.0f, 0),         // south and up
      rectangle({-40, 0, 0}, {-1, 0, 0}, {0, 0, 1}, 7.0f, 3.0f, 0),                            // normal +y
  };
  std::vector<SidePass> pass(sides.size());
  for (const Vec3& sun : {sun_from(30, 0), sun_from(12, 70), sun_from(55, -40), sun_from(70, 20)}) {
    const auto a = compute(sides, pass, sun);
    const auto c = cosines(sides, sun);
    for (std::size_t s = 0; s < sides.size(); ++s) {
      const float expected = c[s] > 1e-6f ? sides[s].area * c[s] : 0.0f;
      EXPECT_NEAR(a.on[s], expected, 1e-4f * sides[s].area) << "side " << s + 1;
      EXPECT_EQ(a.on[s], a.off[s]);
    }
  }
}

TEST(VunaAreas, ASideFacingAwayFromTheSunGetsNothingEvenWhenLitFromBehind) {
  // A south wall, the sun exactly in its plane and then behind it.
  const std::vector<SideGeometry> sides = {rectangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4.0f, 4.0f, 0)};
  std::vector<SidePass> pass(1);
  for (const Vec3& sun : {Vec3{0.0f, 0.6f, 0.8f}, Vec3{-0.5f, 0.0f, 0.8660254f}, Vec3{5e-7f, 0.6f, 0.8f}}) {
    const auto a = compute(sides, pass, sun);
    EXPECT_EQ(a.on[0], 0.0f);
    EXPECT_EQ(a.off[0], 0.0f);
  }
}

// A south wall of height H and width W with a horizontal overhang of depth d
// along its top edge, as two sides: facing down (the side the wall sees)
// and facing up.
struct Overhang {
  float H = 8.0f, W = 12.0f, d = 2.0f;
  float extra = 0.0f;  // the overhang reaches this far beyond the wall on both ends
  std::vector<SideGeometry> sides;
  Overhang(float reach) : extra(reach) {
    sides.push_back(rectangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, W, H, 0));
    const SideGeometry up = rectangle({0, -extra, H}, {1, 0, 0}, {0, 1, 0}, d, W + 2 * extra, 0);
    sides.push_back(vunatest::back_of(up, 0));  // faces down
    sides.push_back(up);
  }
};

TEST(VunaAreas, AnOverhangShadesTheWallAsItsGeometrySays) {
  struct Row {
    double altitude, azimuth;
  };
  // Due south the shadow's depth is d tan(altitude); off south it is
  // d tan(profile) with tan(profile) = tan(altitude) / cos(azimuth), the
  // overhang long enough that its ends cast no shadow on the wall.
  const Row rows[] = {{20, 0}, {40, 0}, {60, 0}, {75, 0}, {30, 35}, {45, -50}, {25, 60}};
  for (const Row& r : rows) {
    Overhang o(30.0f);
    std::vector<SidePass> pass(o.sides.size());  // all opaque
    const Vec3 sun = sun_from(r.altitude, r.azimuth);
    const auto a = compute(o.sides, pass, sun);
    const double tanProfile = std::tan(r.altitude * kPiD / 180.0) / std::cos(r.azimuth * kPiD / 180.0);
    const double lit = std::fmax(0.0, 1.0 - o.d * tanProfile / o.H);
    const double full = o.sides[0].area * cosines(o.sides, sun)[0];
    // Within one grid row of the eight.
    EXPECT_NEAR(a.on[0] / full, lit, 1.0 / 8.0) << r.altitude << " / " << r.azimuth;
    EXPECT_EQ(a.on[0], a.off[0]);
    // The underside never sees the sun; the top gets its full share.
    EXPECT_EQ(a.on[1], 0.0f);
    EXPECT_NEAR(a.on[2], o.sides[2].area * sun[2], 1e-3f);
  }
}

TEST(VunaAreas, ACopyPointedAtCopiedSidesComputesAsTheOriginalWhateverBecomesOfTheOriginalSides) {
  // A state that is copied copies its sides and its areas together; the
  // copied areas must read the copied sides, not the ones they were made
  // from.
  auto made = std::make_unique<Overhang>(30.0f);
  std::vector<SidePass> pass(made->sides.size());
  const Vec3 sun = sun_from(40, 20);
  const auto expected = compute(made->sides, pass, sun);
  const std::vector<SideGeometry> copiedSides = made->sides;
  std::optional<vuna::SunlitAreas> areas;
  areas.emplace(made->sides);
  std::optional<vuna::SunlitAreas> copy;
  copy = areas;
  copy->refer_to(copiedSides);
  areas.reset();
  // The original sides change (as a state's do when it reads a new 7.dat).
  for (auto& side : made->sides) side = SideGeometry{};
  Areas a{std::vector<float>(copiedSides.size()), std::vector<float>(copiedSides.size())};
  copy->compute(pass, sun, cosines(copiedSides, sun), a.on, a.off);
  EXPECT_EQ(a.on, expected.on);
  EXPECT_EQ(a.off, expected.off);
}

TEST(VunaAreas, TheShadowMovesRowByRowAsTheSunRises) {
  // Due south the grid rows at heights (j + 1/2) H / 8 are lit exactly when
  // the shadow's edge lies below them: count them.
  Overhang o(30.0f);
  std::vector<SidePass> pass(o.sides.size());
  for (double alt = 5; alt < 80; alt += 2.5) {
    const Vec3 sun = sun_from(alt, 0);
    const auto a = compute(o.sides, pass, sun);
    const double edge = o.H - o.d * std::tan(alt * kPiD / 180.0);
    int rows = 0;
    for (int j = 0; j < 8; ++j) rows += (j + 0.5) * o.H / 8.0 < edge ? 1 : 0;
    EXPECT_NEAR(a.on[0], rows * 8 * o.sides[0].darea * sun[0], 1e-3f) << alt;
  }
}

TEST(VunaAreas, WindowsInTheRayPassTheirTransmittanceAndOpaquePlatesStopIt) {
  // A floor 4 x 4 ft at z = 0 (x from -4 to 0), facing up; the sun at 45
  // degrees due south. In the plane x = 0 a window from z = 0 to 10 in
  // front of the whole floor.
  const SideGeometry floor = rectangle({-4, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4.0f, 4.0f, 1);
  const SideGeometry windowOut = rectangle({0, -10, 0}, {0, 1, 0}, {0, 0, 1}, 24.0f, 10.0f, 0);
  const SideGeometry windowIn = vunatest::back_of(windowOut, 1);
  // A vertical board in the plane x = -1 stops the rays of the floor's
  // points north of it (x < -1).
  const SideGeometry boardSouth = rectangle({-1, -10, 0}, {0, 1, 0}, {0, 0, 1}, 24.0f, 10.0f, 1);
  const SideGeometry boardNorth = vunatest::back_of(boardSouth, 1);
  const Vec3 sun = sun_from(45, 0);
  const float full = floor.area * sun[2];

  std::vector<SideGeometry> sides = {floor, rectangle({0, 0, -1}, {1, 0, 0}, {0, -1, 0}, 1, 1, -1), windowOut,
                                     windowIn};
  std::vector<SidePass> pass(sides.size());
  pass[2] = pass[3] = SidePass{false, 0.6f, 0.8f};
  auto a = compute(sides, pass, sun);
  EXPECT_NEAR(a.on[0], 0.6f * full, 1e-4f);
  EXPECT_NEAR(a.off[0], 0.8f * full, 1e-4f);

  // With the board: the points with x < -1 (the northern six of the eight
  // columns) get nothing, whatever the window lets through.
  sides.push_back(boardSouth);
  sides.push_back(boardNorth);
  pass.resize(sides.size());
  a = compute(sides, pass, sun);
  EXPECT_NEAR(a.on[0], 0.6f * full * 2.0f / 8.0f, 1e-4f);
  EXPECT_NEAR(a.off[0], 0.8f * full * 2.0f / 8.0f, 1e-4f);

  // A closed window (both transmittances 0) lets nothing through.
  sides.resize(4);
  pass.resize(4);
  pass[2] = pass[3] = SidePass{false, 0.0f, 0.0f};
  a = compute(sides, pass, sun);
  EXPECT_EQ(a.on[0], 0.0f);
  EXPECT_EQ(a.off[0], 0.0f);
}

TEST(VunaAreas, APlateCrossingTheSidesPlaneShadesOnlyWhatItHidesFromTheSun) {
  // A south facade (x = 0, y 0..10, z 0..8) and a fin in the plane y = 5
  // reaching 3 ft out in front of it and 3 ft behind it, 8 ft high. The sun
  // stands in the south-east: the fin's west face has its back to the sun.
  const SideGeometry facade = rectangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 10.0f, 8.0f, 0);
  const SideGeometry finEast = rectangle({-3, 5, 0}, {0, 0, 1}, {1, 0, 0}, 8.0f, 6.0f, 0);
  const std::vector<SideGeometry> sides = {facade, vunatest::back_of(facade, 1), finEast,
                                           vunatest::back_of(finEast, 0)};
  const std::vector<SidePass> pass(sides.size());
  const Vec3 sun = sun_from(30, 45);
  const auto a = compute(sides, pass, sun);

  // Independently: a facade point is lit unless its ray towards the sun
  // meets the fin's rectangle (x 0..3 in front of the facade, z 0..8).
  int lit = 0;
  for (const auto& uv : facade.grid) {
    const double y = uv[0], z = uv[1];
    if (y >= 5.0) {
      ++lit;  // on the sun's side of the fin
      continue;
    }
    const double along = (5.0 - y) / sun[1];
    const double x = along * sun[0], zz = z + along * sun[2];
    if (x > 3.0 || zz > 8.0) ++lit;
  }
  ASSERT_GT(lit, 32);
  EXPECT_NEAR(a.on[0], lit * facade.darea * sun[0], 1e-4f);
}

TEST(VunaAreas, CandidatesAreTheSidesBetweenASideAndTheSun) {
  Overhang o(0.0f);
  // A plate behind the wall (x < 0), with its back to the sun.
  o.sides.push_back(rectangle({-5, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4.0f, 4.0f, 0));
  const Vec3 sun = sun_from(30, 0);
  const vuna::SunlitAreas areas(o.sides);
  const auto c = cosines(o.sides, sun);
  // The wall: the overhang's underside; not its top (facing the sun) nor the
  // plate behind the wall.
  EXPECT_EQ(areas.candidates(1, c), std::vector<int>({2}));
  // Nothing stands between the overhang's top and the sun.
  EXPECT_TRUE(areas.candidates(3, c).empty());
  // The plate: the underside again, but not the wall, which faces the sun.
  EXPECT_EQ(areas.candidates(4, c), std::vector<int>({2}));
}

TEST(VunaAreas, EnclosedVolumeOfABoxFromItsInwardSides) {
  // A box 10 x 6 x 3 ft with its inward sides facing volume 1, and one side
  // facing volume 2 that must not count.
  const float a = 10, b = 6, h = 3;
  std::vector<SideGeometry> sides = {
      rectangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, a, b, 1),  // floor, normal +z
      rectangle({0, 0, h}, {0, 1, 0}, {1, 0, 0}, b, a, 1),  // ceiling, normal -z
      rectangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, h, a, 1),  // y = 0, normal +y
      rectangle({0, b, 0}, {1, 0, 0}, {0, 0, 1}, a, h, 1),  // y = b, normal -y
      rectangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, b, h, 1),  // x = 0, normal +x
      rectangle({a, 0, 0}, {0, 0, 1}, {0, 1, 0}, h, b, 1),  // x = a, normal -x
      rectangle({50, 50, 50}, {0, 1, 0}, {0, 0, 1}, 3, 3, 2),
  };
  // Every side of the box faces into it.
  for (int k = 0; k < 6; ++k) {
    const auto& g = sides[static_cast<std::size_t>(k)];
    const float inward = g.axes[2][0] * (a / 2 - g.origin[0]) + g.axes[2][1] * (b / 2 - g.origin[1]) +
                         g.axes[2][2] * (h / 2 - g.origin[2]);
    ASSERT_GT(inward, 0.0f) << k;
  }
  const auto v = vuna::volume_sizes(sides, 2);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0], a * b * h, 1e-3f);
  // A single plate encloses nothing; its value is what the formula gives.
  EXPECT_NEAR(v[1], 9.0f * 50.0f / 3.0f, 1e-3f);
}


// The candidates passed over for an hour (every grid point on the sun's side
// of their plane, or meeting it outside their band) change no value: the
// areas equal, bit for bit, the point-wise test against every candidate, on
// scenes of plates at random places, slants and sizes (near, far and
// grazing the sun), under suns from every side.
TEST(VunaAreas, PassingOverCandidatesChangesNoArea) {
  std::mt19937 random(20241);
  std::uniform_real_distribution<float> place(-30.0f, 30.0f), size(0.5f, 25.0f), unit(-1.0f, 1.0f);
  auto direction = [&]() {
    for (;;) {
      const Vec3 d{unit(random), unit(random), unit(random)};
      const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      if (l > 0.1f && l <= 1.0f) return Vec3{d[0] / l, d[1] / l, d[2] / l};
    }
  };
  int shaded = 0, shadedByTriangles = 0;
  for (int scene = 0; scene < 40; ++scene) {
    std::vector<SideGeometry> sides;
    std::vector<SidePass> pass;
    for (int k = 0; k < 12; ++k) {
      const Vec3 ex = direction();
      Vec3 ey = direction();
      // ey made perpendicular to ex.
      const float d = ex[0] * ey[0] + ex[1] * ey[1] + ex[2] * ey[2];
      ey = {ey[0] - d * ex[0], ey[1] - d * ex[1], ey[2] - d * ex[2]};
      const float l = std::sqrt(ey[0] * ey[0] + ey[1] * ey[1] + ey[2] * ey[2]);
      if (!(l > 0.05f)) continue;
      ey = {ey[0] / l, ey[1] / l, ey[2] / l};
      sides.push_back(rectangle({place(random), place(random), place(random)}, ex, ey, size(random), size(random), 0));
      // Some triangles (the edge loop, not the rectangle short cut), and
      // grids whose points do not fill whole groups of four.
      if (k % 4 == 1) {
        sides.back().corners.pop_back();
        sides.back().nopts = 3;
      }
      if (k % 5 == 2) sides.back().grid.resize(61 - static_cast<std::size_t>(k % 3));
      SidePass p;
      p.opaque = k % 3 == 0;
      p.on = 0.5f + 0.04f * static_cast<float>(k);
      p.off = 0.9f - 0.03f * static_cast<float>(k);
      pass.push_back(p);
    }
    const vuna::SunlitAreas areas(sides);
    for (int hour = 0; hour < 12; ++hour) {
      const Vec3 sun = direction();
      const auto c = cosines(sides, sun);
      std::vector<float> on(sides.size()), off(sides.size());
      areas.compute(pass, sun, c, on, off);
      for (std::size_t s = 0; s < sides.size(); ++s) {
        const SideGeometry& g = sides[s];
        float expectOn = 0.0f, expectOff = 0.0f;
        if (c[s] > vuna::kFacingLimit) {
          // Every candidate, each grid point as compute places it.
          const std::vector<int> candidates = areas.candidates(static_cast<int>(s) + 1, c);
          float sumOn = 0.0f, sumOff = 0.0f;
          for (const auto& uv : g.grid) {
            Vec3 p = g.origin;
            for (std::size_t i = 0; i < 3; ++i) p[i] += uv[0] * g.axes[0][i] + uv[1] * g.axes[1][i];
            float f = 1.0f, h = 1.0f;
            bool shadow = false;
            for (int k : candidates) {
              const SideGeometry& o = sides[static_cast<std::size_t>(k - 1)];
              const Vec3 a{o.a, o.b, o.c};
              const float towards = a[0] * sun[0] + a[1] * sun[1] + a[2] * sun[2];
              const Vec3 w{p[0] - o.origin[0], p[1] - o.origin[1], p[2] - o.origin[2]};
              const float along = (a[0] * w[0] + a[1] * w[1] + a[2] * w[2]) / towards;
              if (along > 0.0f) continue;
              const Vec3 q{p[0] - sun[0] * along, p[1] - sun[1] * along, p[2] - sun[2] * along};
              const Vec3 dq{q[0] - o.origin[0], q[1] - o.origin[1], q[2] - o.origin[2]};
              const float v = dq[0] * o.axes[1][0] + dq[1] * o.axes[1][1] + dq[2] * o.axes[1][2];
              const float u = dq[0] * o.axes[0][0] + dq[1] * o.axes[0][1] + dq[2] * o.axes[0][2];
              if (!vuna::inside_side_polygon(o, u, v)) continue;
              ++shaded;
              if (o.corners.size() == 3) ++shadedByTriangles;
              if (pass[static_cast<std::size_t>(k - 1)].opaque) {
                shadow = true;
                break;
              }
              f *= pass[static_cast<std::size_t>(k - 1)].on;
              h *= pass[static_cast<std::size_t>(k - 1)].off;
            }
            if (shadow) continue;
            sumOn += f;
            sumOff += h;
          }
          expectOn = sumOn * c[s] * g.darea;
          expectOff = sumOff * c[s] * g.darea;
        }
        EXPECT_EQ(on[s], expectOn) << "scene " << scene << ", hour " << hour << ", side " << s + 1;
        EXPECT_EQ(off[s], expectOff) << "scene " << scene << ", hour " << hour << ", side " << s + 1;
      }
    }
  }
  EXPECT_GT(shaded, 1000);  // the scenes do cast shadows
  EXPECT_GT(shadedByTriangles, 100);
}

}  // namespace

namespace {

// The rectangle short cut of the sunlit-area loop must answer as the edge
// loop does, on the outline, within and just beyond the tolerance, at the
// corners and with non-finite coordinates, whatever the corner order.
TEST(VunaPolygon, RectangleTestAnswersAsTheEdgeLoop) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Shape {
    std::vector<std::array<float, 3>> corners;
    bool rectangle;
    const char* what;
  };
  const Shape shapes[] = {
      {{{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}}, true, "counter-clockwise from the low corner"},
      {{{0, 3, 0}, {2, 3, 0}, {2, 0, 0}, {0, 0, 0}}, true, "clockwise from the top"},
      {{{-1.5f, 0.25f, 0}, {-1.5f, 4.75f, 0}, {7.125f, 4.75f, 0}, {7.125f, 0.25f, 0}}, true, "upright edge first"},
      {{{0, 0, 0}, {2, 0, 0}, {3, 3, 0}, {0, 3, 0}}, false, "a sloping edge"},
      {{{0, 0, 0}, {2, 0, 0}, {2, 3, 0}}, false, "three corners"},
      {{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {0, 0, 0}}, false, "flat"},
      {{{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}, {0, 1, 0}}, false, "five corners"},
  };
  std::mt19937 random(7);
  for (const Shape& shape : shapes) {
    SideGeometry side;
    side.corners = shape.corners;
    const auto edges = vuna::polygon_edges(side);
    const vuna::PolygonRectangle r = vuna::polygon_rectangle(edges);
    EXPECT_EQ(r.any, shape.rectangle) << shape.what;
    if (!r.any) continue;
    // Every corner coordinate, one tolerance and a little less and more
    // away from it, the middle, far away and the non-finite values.
    std::vector<float> us{r.lowX, r.highX, 0.5f * (r.lowX + r.highX), -100.0f, 100.0f, inf, -inf, nan};
    std::vector<float> vs{r.lowY, r.highY, 0.5f * (r.lowY + r.highY), -100.0f, 100.0f, inf, -inf, nan};
    for (float x : {r.lowX, r.highX})
      for (float d : {0.99e-5f, 1.0e-5f, 1.01e-5f, 1.0e-7f})
        for (float sign : {-1.0f, 1.0f}) us.push_back(x + sign * d);
    for (float y : {r.lowY, r.highY})
      for (float sign : {-1.0f, 1.0f}) {
        vs.push_back(std::nextafter(y, sign * inf));
        vs.push_back(y + sign * 1.0e-5f);
      }
    std::uniform_real_distribution<float> uAround(r.lowX - 1.0f, r.highX + 1.0f), vAround(r.lowY - 1.0f, r.highY + 1.0f);
    for (int k = 0; k < 200; ++k) {
      us.push_back(uAround(random));
      vs.push_back(vAround(random));
    }
    for (float u : us)
      for (float v : vs)
        ASSERT_EQ(vuna::inside_rectangle(r, u, v), vuna::inside_polygon_edges(edges, u, v))
            << shape.what << " at u " << u << " v " << v;
  }
}

}  // namespace
