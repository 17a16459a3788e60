// Sun patches on a horizontal plane of the room: a window opening projected
// along the sun's rays, kept as a quadrilateral in plan (x, y in metres,
// corners counter-clockwise), and the test of whether a point lies in one.
#pragma once

#include "maps/room.h"

#include <array>

namespace maps {

struct PlanQuad {
  std::array<double, 4> x{}, y{};
};

// True when (px, py) lies strictly inside the quad's bounding box and on
// the left of, or on, each of its four edges (corner 5 = corner 1).
bool patch_contains(const PlanQuad& quad, double px, double py);

// The unit vector towards the sun (site axes, z up) turned into the room's
// axes by the building rotation (radians).
Vec3 sun_in_room_axes(const Vec3& sun, double buildingRotation);

// A plan coordinate snapped to the nearest whole map pixel (halves away from zero).
double snap_to_pixel(double metres, double pixelsPerMetre, double metresPerPixel);

// True when the quad's bounding box overlaps the room's plan 0..length x 0..width.
bool overlaps_plan(const PlanQuad& quad, double length, double width);

}  // namespace maps
