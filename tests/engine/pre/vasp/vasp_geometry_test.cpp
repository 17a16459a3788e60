// VASP's geometry: corners of each shape in the global frame, the surface
// pairs, sky factors, and closed rooms checked by the divergence theorem.
#include "vasp_case.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace vasptest;
using enginelib::GeometrySurface;

using Corner = std::array<float, 3>;

void expectCorners(const GeometrySurface& s, const std::vector<Corner>& expected, const std::string& what) {
  ASSERT_EQ(s.cornerCount, static_cast<int>(expected.size())) << what;
  for (std::size_t c = 0; c < expected.size(); ++c)
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(s.corners[c][k], expected[c][k], 0.006f) << what << " corner " << c + 1 << " axis " << k;
}

std::vector<Corner> reversed(std::vector<Corner> v) { return {v.rbegin(), v.rend()}; }

TEST(VaspGeometry, WallCornersInFeetAndSkyFactors) {
  struct Row {
    const char* name;
    float zenith, azimuth;
    float oddVolume, evenVolume;
    std::vector<Corner> corners;  // feet, surface of the odd side
    float sky;
  } rows[] = {
      {"vertical", 90, 0, 0, 1, {{0, 0, 0}, {0, 13.12f, 0}, {0, 13.12f, 8.20f}, {0, 0, 8.20f}}, 0.50f},
      {"az90", 90, 90, 0, 1, {{0, 0, 0}, {-13.12f, 0, 0}, {-13.12f, 0, 8.20f}, {0, 0, 8.20f}}, 0.50f},
      {"roof", 0, 0, 0, 1, {{0, 0, 0}, {0, 13.12f, 0}, {-8.20f, 13.12f, 0}, {-8.20f, 0, 0}}, 1.00f},
      {"floor", 180, 0, 0, 1, {{0, 0, 0}, {0, 13.12f, 0}, {8.20f, 13.12f, 0}, {8.20f, 0, 0}}, 0.00f},
      // Odd side on the ground: no sky factor on either surface.
      {"ground", 180, 0, -1, 1, {{0, 0, 0}, {0, 13.12f, 0}, {8.20f, 13.12f, 0}, {8.20f, 0, 0}}, 0.00f},
      // A partition between two volumes.
      {"partition", 90, 0, 1, 2, {{0, 0, 0}, {0, 13.12f, 0}, {0, 13.12f, 8.20f}, {0, 0, 8.20f}}, 0.00f},
  };
  CaseSpec spec;
  spec.fluids = {1, 1};
  spec.pairs = {{0, 0}};
  for (const auto& r : rows) {
    PlaneSpec p;
    p.name = r.name;
    p.zenith = r.zenith;
    p.azimuth = r.azimuth;
    p.oddVolume = r.oddVolume;
    p.evenVolume = r.evenVolume;
    spec.planes.push_back(p);
  }
  CaseFolder c(spec);
  ASSERT_EQ(c.run(), 0) << c.text("Vasp.lis");
  const auto g = c.geometry();
  ASSERT_EQ(g.surfaces.size(), 2 * std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto& r = rows[i];
    const auto& odd = g.surfaces[2 * i];
    const auto& even = g.surfaces[2 * i + 1];
    expectCorners(odd, r.corners, std::string(r.name) + " odd");
    expectCorners(even, reversed(r.corners), std::string(r.name) + " even");
    EXPECT_NEAR(odd.skyFactor, r.sky, 0.005f) << r.name;
    EXPECT_EQ(even.skyFactor, 0.0f) << r.name;
    EXPECT_EQ(odd.volume, static_cast<int>(r.oddVolume)) << r.name;
    EXPECT_EQ(even.volume, static_cast<int>(r.evenVolume)) << r.name;
  }
}

TEST(VaspGeometry, ShapesLayTheirCornersInOrder) {
  // Vertical wall facing +X at the origin: local (y, z) become global (Y, Z).
  struct Row {
    float shape;
    std::array<float, 6> dim;  // feet here, converted to metres for the input
    std::vector<std::array<float, 2>> yz;
  } rows[] = {
      {2, {10, 0, 6, 0, 0, 0}, {{0, 0}, {10, 0}, {0, 6}}},  // triangle with B = 0: apex above the origin
      {4, {10, 8, 6, 2, 5, 0}, {{0, 0}, {10, 0}, {8, 6}, {2, 5}}},
      {5, {10, 8, 3, 1, 6, 7}, {{0, 0}, {8, 0}, {10, 6}, {3, 7}, {1, 7}}},
      {7, {10, 6, 0, 0, 0, 0}, {{0, 0}, {10, 0}, {10, 6}, {0, 6}}},  // other codes are rectangles
  };
  CaseSpec spec;
  for (const auto& r : rows) {
    PlaneSpec p;
    p.shape = r.shape;
    for (std::size_t k = 0; k < 6; ++k) p.dim[k] = r.dim[k] / vasp::kFeetPerMetre;
    spec.planes.push_back(p);
  }
  CaseFolder c(spec);
  ASSERT_EQ(c.run(), 0) << c.text("Vasp.lis");
  const auto g = c.geometry();
  ASSERT_EQ(g.surfaces.size(), 2 * std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    std::vector<Corner> expected;
    for (const auto& [y, z] : rows[i].yz) expected.push_back({0, y, z});
    expectCorners(g.surfaces[2 * i], expected, "shape " + std::to_string(rows[i].shape));
    expectCorners(g.surfaces[2 * i + 1], reversed(expected), "shape " + std::to_string(rows[i].shape) + " even");
  }
}

TEST(VaspGeometry, WindowInWallMakesTheSlitWallAndTheWindow) {
  CaseSpec spec;
  PlaneSpec p;
  p.shape = 3;
  const float m = 1.0f / vasp::kFeetPerMetre;
  p.dim = {10 * m, 8 * m, 2 * m, 3 * m, 6 * m, 7 * m};  // A B C D E F in feet / 3.2808
  p.window.type = 6;
  p.window.windowType = 4;
  spec.planes = {p};
  CaseFolder c(spec);
  ASSERT_EQ(c.run(), 0) << c.text("Vasp.lis");
  const auto g = c.geometry();
  ASSERT_EQ(g.surfaces.size(), 4u);
  const std::vector<Corner> wall = {{0, 0, 8}, {0, 0, 0}, {0, 10, 0}, {0, 10, 8}, {0, 3, 8},
                                    {0, 3, 6}, {0, 7, 6}, {0, 7, 2}, {0, 3, 2}, {0, 3, 8}};
  const std::vector<Corner> window = {{0, 3, 2}, {0, 7, 2}, {0, 7, 6}, {0, 3, 6}};
  expectCorners(g.surfaces[0], wall, "wall part");
  expectCorners(g.surfaces[1], reversed(wall), "wall part even");
  expectCorners(g.surfaces[2], window, "window");
  expectCorners(g.surfaces[3], reversed(window), "window even");
  EXPECT_NEAR(g.surfaces[0].skyFactor, 0.5f, 0.005f);
  EXPECT_NEAR(g.surfaces[2].skyFactor, 0.5f, 0.005f);

  const std::string lis = c.text("Vasp.lis");
  EXPECT_NE(lis.find(" WALL  1  IS A RCTNGL W/WNDW"), std::string::npos);
  EXPECT_NE(lis.find(" WALL  2  IS A RCTNGL W/WNDW"), std::string::npos);
  // (7 - 3) x (6 - 2) / (10 x 8) = 20 percent.
  EXPECT_NE(lis.find("  THIS WALL IS THE WINDOW IN WALL  1 FOR   20.00  PERCENT OF THE AREA"), std::string::npos) << lis;
}

// The signed volume and the centroid of a closed set of faces by the
// divergence theorem, each face fanned into triangles with the origin.
struct Solid {
  double volume = 0;
  std::array<double, 3> centroid{};
  std::array<double, 3> areaSum{};  // sum of the faces' area vectors; 0 for a closed surface
};

Solid solidOf(const std::vector<GeometrySurface>& faces) {
  Solid s;
  std::array<double, 3> moment{};
  for (const auto& f : faces) {
    auto p = [&](int c) {
      const auto& x = f.corners[static_cast<std::size_t>(c)];
      return std::array<double, 3>{x[0], x[1], x[2]};
    };
    for (int i = 1; i + 1 < f.cornerCount; ++i) {
      const auto a = p(0), b = p(i), c = p(i + 1);
      const std::array<double, 3> bxc{b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2], b[0] * c[1] - b[1] * c[0]};
      const double v = (a[0] * bxc[0] + a[1] * bxc[1] + a[2] * bxc[2]) / 6.0;
      s.volume += v;
      for (int k = 0; k < 3; ++k) moment[k] += v * (a[k] + b[k] + c[k]) / 4.0;
      const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      s.areaSum[0] += 0.5 * (u[1] * w[2] - u[2] * w[1]);
      s.areaSum[1] += 0.5 * (u[2] * w[0] - u[0] * w[2]);
      s.areaSum[2] += 0.5 * (u[0] * w[1] - u[1] * w[0]);
    }
  }
  for (int k = 0; k < 3; ++k) s.centroid[k] = moment[k] / s.volume;
  return s;
}

// A box of side L metres around volume 1, x in [-L, 0], y and z in [0, L],
// turned by `turnDeg` about the Z axis. The +X wall holds a window.
CaseSpec boxCase(float L, float turnDeg) {
  const double t = turnDeg * 3.14159 / 180.0;
  auto turn = [&](float x, float y, float z) {
    return std::array<float, 3>{static_cast<float>(x * std::cos(t) - y * std::sin(t)),
                                static_cast<float>(x * std::sin(t) + y * std::cos(t)), z};
  };
  CaseSpec spec;
  auto plane = [&](const char* name, float zenith, float azimuth, std::array<float, 3> origin) {
    PlaneSpec p;
    p.name = name;
    p.zenith = zenith;
    // The element form keeps azimuths within -360 to 360.
    p.azimuth = azimuth + turnDeg > 360.0f ? azimuth + turnDeg - 360.0f : azimuth + turnDeg;
    p.origin = origin;
    p.dim = {L, L, 0, 0, 0, 0};
    return p;
  };
  PlaneSpec east = plane("east", 90, 0, turn(0, 0, 0));
  east.shape = 3;
  east.dim = {L, L, 0.3f * L, 0.2f * L, 0.8f * L, 0.6f * L};
  east.window.type = 6;
  east.window.windowType = 1;
  spec.planes = {east,
                 plane("west", 90, 180, turn(-L, L, 0)),
                 plane("north", 90, 90, turn(0, L, 0)),
                 plane("south", 90, 270, turn(-L, 0, 0)),
                 plane("roof", 0, 0, turn(0, 0, L)),
                 plane("floor", 180, 0, turn(-L, 0, 0))};
  spec.planes.back().oddVolume = -1;  // on the ground
  return spec;
}

TEST(VaspGeometry, BoxRoomEnclosesItsVolumeAndCentre) {
  const float L = 3.048f;  // 10 ft
  const double Lft = L * 3.2808;
  for (float turn : {0.0f, 30.0f, 135.0f}) {
    CaseFolder c(boxCase(L, turn));
    ASSERT_EQ(c.run(), 0) << c.text("Vasp.lis");
    const auto g = c.geometry();
    ASSERT_EQ(g.surfaces.size(), 14u) << turn;  // five walls and the wall with its window
    std::vector<GeometrySurface> inside, outside;
    for (const auto& s : g.surfaces) (s.volume == 1 ? inside : outside).push_back(s);
    ASSERT_EQ(inside.size(), 7u);
    // Facing volume 1, every surface runs counter-clockwise seen from the
    // volume: the normals point inwards and the signed volume is negative.
    const Solid in = solidOf(inside);
    const Solid out = solidOf(outside);
    EXPECT_NEAR(in.volume, -Lft * Lft * Lft, 2.0) << turn;
    EXPECT_NEAR(out.volume, Lft * Lft * Lft, 2.0) << turn;
    const double ct = std::cos(turn * 3.14159 / 180.0), st = std::sin(turn * 3.14159 / 180.0);
    const std::array<double, 3> centre{-Lft / 2 * ct - Lft / 2 * st, -Lft / 2 * st + Lft / 2 * ct, Lft / 2};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(in.centroid[k], centre[k], 0.02) << turn << " axis " << k;
      EXPECT_NEAR(in.areaSum[k], 0.0, 0.2) << turn << " axis " << k;
    }
    // The roof's outer side sees the whole sky, the walls half of it, the
    // floor (on the ground) none.
    EXPECT_NEAR(g.surfaces[10].skyFactor, 1.0f, 0.005f);
    EXPECT_NEAR(g.surfaces[2].skyFactor, 0.5f, 0.005f);
    EXPECT_EQ(g.surfaces[12].skyFactor, 0.0f);
  }
}

TEST(VaspGeometry, OrientationFrameIsOrthonormalWithTheNormalOfItsAngles) {
  for (float zenith : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f}) {
    for (float azimuth : {0.0f, 45.0f, 200.0f, 315.0f}) {
      const auto f = vasp::plane_orientation(zenith, azimuth);
      const double t = zenith * 3.14159 / 180.0, a = azimuth * 3.14159 / 180.0;
      const std::array<double, 3> normal{std::sin(t) * std::cos(a), std::sin(t) * std::sin(a), std::cos(t)};
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(f.columns[0][k], normal[k], 1e-5) << zenith << " " << azimuth;
      // y x z = x: a right-handed frame, so (y, z) counter-clockwise is
      // counter-clockwise seen from the normal's side.
      const auto& y = f.columns[1];
      const auto& z = f.columns[2];
      const std::array<double, 3> yz{y[1] * z[2] - y[2] * z[1], y[2] * z[0] - y[0] * z[2], y[0] * z[1] - y[1] * z[0]};
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(yz[k], normal[k], 1e-5) << zenith << " " << azimuth;
      EXPECT_NEAR(y[2], 0.0, 1e-7);  // the in-plane y axis is horizontal
      EXPECT_NEAR(f.skyFactor, (std::cos(t) + 1) / 2, 1e-5);
    }
  }
}

}  // namespace
