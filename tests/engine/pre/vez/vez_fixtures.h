// Small geometries for the VEZ tests: boxes made of wall pairs as VASP lays
// them out (odd side facing out, even side with the reversed corners facing
// the room), and analytic view factors of rectangles to check against.
#pragma once

#include "enginelib/geometry_files.h"
#include "vez/surfaces.h"

#include "enginelib/run.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vezfix {

using vez::SurfaceInput;
using vez::Vec3;

// One wall: the odd side with `corners` facing `oddVolume`, the even side
// with the corners reversed facing `evenVolume`.
inline void addWall(std::vector<SurfaceInput>& out, std::vector<Vec3> corners, int oddVolume, int evenVolume,
                    float skyFactor = 0.0f) {
  SurfaceInput odd{skyFactor, oddVolume, corners};
  SurfaceInput even{0.0f, evenVolume, std::vector<Vec3>(corners.rbegin(), corners.rend())};
  out.push_back(odd);
  out.push_back(even);
}

struct BoxSpec {
  Vec3 origin{0, 0, 0};
  Vec3 size{10, 10, 10};
  int volume = 1;
  int outside = 0;       // what the odd sides of the walls and roof face
  int below = -1;        // what the odd side of the floor faces
  bool open = false;     // leave the roof out
};

// The six faces of an axis-aligned box, floor first, then the walls x=x0,
// x=x1, y=y0, y=y1, then the roof; each face's odd corners run
// counter-clockwise seen from outside, so the even sides face the room.
inline void addBox(std::vector<SurfaceInput>& out, const BoxSpec& b) {
  const float x0 = b.origin[0], y0 = b.origin[1], z0 = b.origin[2];
  const float x1 = x0 + b.size[0], y1 = y0 + b.size[1], z1 = z0 + b.size[2];
  addWall(out, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, b.below, b.volume);
  addWall(out, {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, b.outside, b.volume, 0.5f);
  addWall(out, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, b.outside, b.volume, 0.5f);
  addWall(out, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, b.outside, b.volume, 0.5f);
  addWall(out, {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}, b.outside, b.volume, 0.5f);
  if (!b.open) addWall(out, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, b.outside, b.volume, 1.0f);
}

inline std::vector<enginelib::GeometrySurface> toGeometry(const std::vector<SurfaceInput>& inputs) {
  std::vector<enginelib::GeometrySurface> out;
  for (const auto& in : inputs) {
    enginelib::GeometrySurface g;
    g.skyFactor = in.skyFactor;
    g.volume = in.volume;
    g.cornerCount = static_cast<int>(in.corners.size());
    for (std::size_t c = 0; c < in.corners.size(); ++c) g.corners[c] = in.corners[c];
    out.push_back(g);
  }
  return out;
}

// View factor between two directly opposed parallel rectangles a x b at
// distance c (textbook closed form).
inline double parallelRectangles(double a, double b, double c) {
  const double x = a / c, y = b / c;
  const double x1 = std::sqrt(1 + x * x), y1 = std::sqrt(1 + y * y);
  return 2.0 / (M_PI * x * y) *
         (std::log(x1 * x1 * y1 * y1 / (1 + x * x + y * y)) / 2.0 + x * y1 * std::atan(x / y1) +
          y * x1 * std::atan(y / x1) - x * std::atan(x) - y * std::atan(y));
}

// View factor from rectangle 1 (width w along the common edge, depth h1) to
// the perpendicular rectangle 2 (the same width, depth h2) sharing that edge.
inline double perpendicularRectangles(double w, double h1, double h2) {
  const double H = h2 / w, W = h1 / w;
  const double a = (1 + W * W) * (1 + H * H) / (1 + W * W + H * H);
  const double b = W * W * (1 + W * W + H * H) / ((1 + W * W) * (W * W + H * H));
  const double c = H * H * (1 + H * H + W * W) / ((1 + H * H) * (H * H + W * W));
  return 1.0 / (M_PI * W) *
         (W * std::atan(1 / W) + H * std::atan(1 / H) - std::sqrt(H * H + W * W) * std::atan(1 / std::sqrt(H * H + W * W)) +
          0.25 * std::log(a * std::pow(b, W * W) * std::pow(c, H * H)));
}

// A rectangle: corner `o` and edges `u`, `v`; its normal is u x v.
struct Rect {
  std::array<double, 3> o, u, v;
};

// The factor from rectangle b to rectangle a by the same midpoint rule VEZ
// uses (8 x 8 cell centres on each), summed in double precision:
// (1 / area b) x sum of cos(a) cos(b) / (pi r^2) x the two cell areas, over
// the pairs in front of each other.
inline double midpointFactor(const Rect& a, const Rect& b, int n = 8) {
  auto cross3 = [](const std::array<double, 3>& x, const std::array<double, 3>& y) {
    return std::array<double, 3>{x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  };
  auto dot3 = [](const std::array<double, 3>& x, const std::array<double, 3>& y) {
    return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
  };
  const auto na = cross3(a.u, a.v), nb = cross3(b.u, b.v);
  const double areaA = std::sqrt(dot3(na, na)), areaB = std::sqrt(dot3(nb, nb));
  const double dA = areaA / (n * n), dB = areaB / (n * n);
  auto point = [n](const Rect& r, int i, int j) {
    std::array<double, 3> p;
    for (int m = 0; m < 3; ++m) p[m] = r.o[m] + (i + 0.5) / n * r.u[m] + (j + 0.5) / n * r.v[m];
    return p;
  };
  double sum = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const auto pa = point(a, i, j);
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l) {
          const auto pb = point(b, k, l);
          const std::array<double, 3> d = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
          const double ca = dot3(na, d) / areaA, cb = -dot3(nb, d) / areaB;  // times r each
          if (ca <= 0 || cb <= 0) continue;
          const double r2 = dot3(d, d);
          sum += ca * cb / (M_PI * r2 * r2) * dA * dB;
        }
    }
  return sum / areaB;
}

// The six room sides of addBox as rectangles with their normals into the
// room, in the order of the volume's list: floor, x0, x1, y0, y1, roof.
inline std::vector<Rect> boxRects(const BoxSpec& b) {
  const double x0 = b.origin[0], y0 = b.origin[1], z0 = b.origin[2];
  const double X = b.size[0], Y = b.size[1], Z = b.size[2];
  return {
      {{x0, y0, z0}, {X, 0, 0}, {0, Y, 0}},      {{x0, y0, z0}, {0, Y, 0}, {0, 0, Z}},
      {{x0 + X, y0, z0}, {0, 0, Z}, {0, Y, 0}},  {{x0, y0, z0}, {0, 0, Z}, {X, 0, 0}},
      {{x0, y0 + Y, z0}, {X, 0, 0}, {0, 0, Z}},  {{x0, y0, z0 + Z}, {0, Y, 0}, {X, 0, 0}},
  };
}

// The stop a call ends in: its message and status; an empty message and
// status 0 when it returns.
struct StopSeen {
  std::string message;
  int status = 0;
};

inline StopSeen stopOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const enginelib::EngineStop& s) {
    return {s.message(), s.status()};
  }
  return {};
}

}  // namespace vezfix
