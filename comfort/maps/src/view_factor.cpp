// View factors from a differential plane element to axis-parallel rectangles.
#include "maps/view_factor.h"

#include <algorithm>
#include <cmath>

namespace maps {

namespace {

constexpr double kPi = 3.141592653589793;

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Two-edge contour integral of a rectangle perpendicular to the sensor
// plane, lying at distance b along one in-plane axis and spanning s1..s2
// along the other, wa..wb in front of the sensor.
double perpendicular(double b, double far, double s1, double s2, double wa, double wb) {
  if (std::fabs(b) < kTouchDistance) b = b < 0 ? -kTouchDistance : kTouchDistance;
  const double ra = 1.0 / (b * std::sqrt(1.0 + wa * wa / (b * b)));
  const double rb = 1.0 / (b * std::sqrt(1.0 + wb * wb / (b * b)));
  const double sum =
      b * ra * (std::atan(s1 * ra) - std::atan(s2 * ra)) + far * rb * (std::atan(s2 * rb) - std::atan(s1 * rb));
  return std::fabs(sum) / (2.0 * kPi);
}

}  // namespace

FrameBox project_surface(const Vec3& p, const DirectionFrame& f, const Vec3& lo, const Vec3& hi, const Vec3& n) {
  const Vec3 dlo{lo[0] - p[0], lo[1] - p[1], lo[2] - p[2]};
  const Vec3 dhi{hi[0] - p[0], hi[1] - p[1], hi[2] - p[2]};
  FrameBox b;
  auto axis = [&](const Vec3& a, double& from, double& to) {
    const double c1 = dot(dlo, a), c2 = dot(dhi, a);
    from = std::min(c1, c2);
    to = std::max(c1, c2);
  };
  axis(f.u, b.ua, b.ub);
  axis(f.v, b.va, b.vb);
  axis(f.w, b.wa, b.wb);
  b.nu = dot(n, f.u);
  b.nv = dot(n, f.v);
  b.nw = dot(n, f.w);
  return b;
}

double view_factor_to_rectangle(const FrameBox& r) {
  if (r.wb <= 0.0) return 0.0;  // wholly behind the sensor plane
  const double wa = std::max(r.wa, 0.0);
  if (r.nw > 0.0) {
    // Parallel to the sensor plane, in front of it.
    const double e = std::max(wa, kTouchDistance);
    auto a = [e](double x) { return 1.0 / std::sqrt(x * x + e * e); };
    const double aua = a(r.ua), aub = a(r.ub), ava = a(r.va), avb = a(r.vb);
    const double sum = r.ua * aua * (std::atan(r.va * aua) - std::atan(r.vb * aua)) +
                       r.ub * aub * (std::atan(r.vb * aub) - std::atan(r.va * aub)) +
                       r.va * ava * (std::atan(r.ua * ava) - std::atan(r.ub * ava)) +
                       r.vb * avb * (std::atan(r.ub * avb) - std::atan(r.ua * avb));
    return std::fabs(sum) / (2.0 * kPi);
  }
  if (std::fabs(r.nu) > 0.0) return perpendicular(r.ua, r.ub, r.va, r.vb, wa, r.wb);
  if (std::fabs(r.nv) > 0.0) return perpendicular(r.va, r.vb, r.ua, r.ub, wa, r.wb);
  return 0.0;  // parallel, facing the sensor's back
}

void surface_view_factors(const Vec3& p, int d, std::span<const RoomSurface> surfaces, std::span<double> factors) {
  const DirectionFrame& f = direction_frame(d);
  for (std::size_t s = 0; s < surfaces.size(); ++s) {
    const RoomSurface& surface = surfaces[s];
    factors[s] = view_factor_to_rectangle(project_surface(p, f, surface.min, surface.max, surface.normal));
    if (surface.parent > 0) {
      double& around = factors[static_cast<std::size_t>(surface.parent - 1)];
      around = std::max(around - factors[s], 0.0);
    }
  }
}

}  // namespace maps
