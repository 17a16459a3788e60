// Sun patches in plan: the point test and the small geometric helpers.
#include "maps/sun_patch.h"

#include <algorithm>
#include <cmath>

namespace maps {

// The corners must run counterclockwise with y upwards, since a point to the right of any edge is
// rejected. Points on the bounding box are outside, but points on a slanted edge are inside.
bool patch_contains(const PlanQuad& q, double px, double py) {
  const auto [xmin, xmax] = std::minmax_element(q.x.begin(), q.x.end());
  const auto [ymin, ymax] = std::minmax_element(q.y.begin(), q.y.end());
  if (!(px > *xmin && px < *xmax && py > *ymin && py < *ymax)) return false;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t n = (k + 1) % 4;
    if ((q.x[n] - q.x[k]) * (py - q.y[k]) < (px - q.x[k]) * (q.y[n] - q.y[k])) return false;
  }
  return true;
}

// Turns the vector by -r about z: (1, 0) with r at 90 degrees becomes (0, -1).
Vec3 sun_in_room_axes(const Vec3& sun, double r) {
  const double c = std::cos(r), s = std::sin(r);
  return {sun[0] * c + sun[1] * s, sun[1] * c - sun[0] * s, sun[2]};
}

double snap_to_pixel(double metres, double pixelsPerMetre, double metresPerPixel) {
  // At 10 pixels per metre, 1.26 m rounds to pixel 13, or 1.3 m.
  return std::round(metres * pixelsPerMetre) * metresPerPixel;
}

// Compares bounding boxes only, and touching counts.
bool overlaps_plan(const PlanQuad& q, double length, double width) {
  const auto [xmin, xmax] = std::minmax_element(q.x.begin(), q.x.end());
  const auto [ymin, ymax] = std::minmax_element(q.y.begin(), q.y.end());
  return *xmin <= length && *xmax >= 0.0 && *ymin <= width && *ymax >= 0.0;
}

}  // namespace maps
