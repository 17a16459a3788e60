// View factors from a small flat sensor to the axis-parallel rectangles of a
// box-shaped room, as both map programs (comfort and daylight) use them.
//
// A sensor at point P faces one of six directions; each direction has a
// fixed orthonormal frame (u, v, w), w the way the sensor faces. A surface
// is carried into that frame as a box [ua, ub] x [va, vb] x [wa, wb] with
// its outward normal's components (nu, nv, nw); the view factor to it is
// the contour-integral solution for a differential plane element and a
// rectangle parallel or perpendicular to it.
#pragma once

#include "maps/room.h"

#include <array>
#include <span>

namespace maps {

struct DirectionFrame {
  Vec3 u, v, w;
};

// Sensor directions 1..6 (index 0..5): facing +x, +y, up, -x, -y, down.
inline constexpr std::array<DirectionFrame, 6> kDirectionFrames{{
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},    // 1: faces +x
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // 2: faces +y
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // 3: faces up
    {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},   // 4: faces -x
    {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},  // 5: faces -y
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   // 6: faces down
}};
inline constexpr int kDirectionCount = 6;

// The frame of sensor direction d (1..6).
constexpr const DirectionFrame& direction_frame(int d) { return kDirectionFrames[static_cast<std::size_t>(d - 1)]; }

// A surface in a sensor's frame: its box relative to the sensor and its
// normal's components.
struct FrameBox {
  double ua = 0, ub = 0, va = 0, vb = 0, wa = 0, wb = 0;
  double nu = 0, nv = 0, nw = 0;
};

// The box of corners lo..hi with outward normal n in frame f, relative to p:
// along each axis a the interval between (lo - p).a and (hi - p).a, and n.a.
FrameBox project_surface(const Vec3& p, const DirectionFrame& f, const Vec3& lo, const Vec3& hi, const Vec3& n);

// Distance used instead of 0 where a sensor plane touches a surface.
inline constexpr double kTouchDistance = 0.001;

// View factor (0..1) from a sensor at the frame's origin facing +w to the
// rectangle `box`:
// - nothing when the rectangle lies wholly behind the sensor plane (wb <= 0);
//   the part behind the plane is cut off (wa taken as at least 0);
// - nw > 0, a rectangle parallel to the sensor plane in front of it: the
//   four-edge contour integral, at a distance of at least kTouchDistance;
// - |nu| > 0 or |nv| > 0, a rectangle perpendicular to the sensor plane
//   (at u = ua, or v = va): the two-edge contour integral, the plane of the
//   rectangle at least kTouchDistance from the sensor;
// - otherwise (parallel, facing the sensor's back) 0.
double view_factor_to_rectangle(const FrameBox& box);

// The view factors of every surface of a room from a sensor at p facing
// direction d (1..6), in surface order into `factors` (one per surface).
// An opening's factor is taken out of the surface it is cut from (never
// below 0), so the opening counts at its own values.
void surface_view_factors(const Vec3& p, int d, std::span<const RoomSurface> surfaces, std::span<double> factors);

}  // namespace maps
