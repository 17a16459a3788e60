// VEZ surfaces: the plane polygons of 1.DAT with their local frames, areas,
// centroids and integration grids, and the volumes they face.
//
// Every surface gets a right-handed frame: its origin is the first corner
// of the corner list the frame was built from, local x runs along that
// list's first edge, the normal is (corner 2 - corner 1) x (corner 3 -
// corner 2) normalised, and local y = normal x local x. When the polygon's
// area in that frame is negative (its second corner is a reflex corner) the
// list is rotated by one place until the area is positive, so that the
// corners run counter-clockwise seen from the tip of the normal; the local
// corners keep the order of 1.DAT.
//
// Lengths are in feet, areas in square feet; reals are single precision.
#pragma once

#include "enginelib/run.h"

#include <array>
#include <span>
#include <vector>

namespace vez {

using Vec3 = std::array<float, 3>;
using Point2 = std::array<float, 2>;

// Capacities of the surface tables.
inline constexpr int kMaxSurfaces = 400;
inline constexpr int kMaxCorners = 10;
inline constexpr int kMaxVolumes = 9;
inline constexpr int kMaxVolumeSurfaces = 27;
inline constexpr int kGridCells = 8;  // grid cells per direction of a surface
inline constexpr int kMaxGridPoints = kGridCells * kGridCells;

// Stop codes of the surface set-up.
inline constexpr int kStopZeroArea = 202;
inline constexpr int kStopDuplicatePoints = 203;

// One surface as 1.DAT gives it.
struct SurfaceInput {
  float skyFactor = 0.0f;     // GSKY
  int volume = 0;             // IVOL: 1..9 a volume, 0 ambient air, -1 ground
  std::vector<Vec3> corners;  // global frame, feet, in 1.DAT order
};

struct Surface {
  float skyFactor = 0.0f;
  int volume = 0;
  int volumePosition = 0;        // IVCR: position in its volume's list (see surfin)
  std::vector<Vec3> corners;     // as read, global frame
  Vec3 normalRaw{};              // A, B, C: the un-normalised normal of the final frame
  Vec3 origin{};                 // R
  std::array<Vec3, 3> axes{};    // U: local x, local y, unit normal
  std::vector<Vec3> local;       // XL: corners in the local frame, 1.DAT order
  float area = 0.0f;             // AR
  Vec3 centroid{};               // PCN, global frame
  std::vector<Point2> grid;      // VAL: local x, y of the grid points (1..64)
  float gridPointArea = 0.0f;    // DAREA = area / grid.size()
};

struct Building {
  std::vector<Surface> surfaces;  // surface i at index i-1
  int volumeCount = 0;            // the highest volume number of any surface (0 when none is positive)
  // volumeSurfaces[v-1]: the 1-based numbers of the surfaces facing volume v,
  // in 1.DAT order, for v = 1..volumeCount.
  std::vector<std::vector<int>> volumeSurfaces;
};

inline float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// x cross y, formed with the permutation tensor term by term.
Vec3 cross(const Vec3& x, const Vec3& y);

// The frame of a working corner list (its first three corners), or false
// when two of them coincide or the three lie on one line.
struct Frame {
  Vec3 normalRaw{};
  Vec3 origin{};
  std::array<Vec3, 3> axes{};
};
bool trnsfm(std::span<const Vec3> corners, Frame& frame);

// Point in polygon by counting crossings of a ray towards increasing x.
// A point on the outline (within 0.00001 of a sloping or vertical edge, or
// on a horizontal edge) is inside. A crossing is counted only where the edge
// spans the point's height half-open (lower end included, upper end
// excluded), so a corner at the point's height counts once and the slit of
// a wall with an opening cancels out. Fewer than one corner: outside.
bool inpoly(float x, float y, std::span<const Point2> polygon);

// Frame, local corners, area and centroid of one surface (`number` is its
// 1-based number, for messages). Stops the run:
//   "1ABORT IN TRNSFM - DUPLICATE POINTS" (code 203) when the first three
//     corners of the list as read coincide or lie on one line;
//   "  AREA OF SURFACE" I5 " IS ZERO CHECK THERESPECTIVE DATA FOR THIS SURFACE"
//     (code 202) when |area| < 0.000001;
//   and with a message naming the surface when it has fewer than three
//   corners or no rotation of its corner list gives a positive area.
// A rotated list whose first three corners lie on one line is passed over
// (rotated further); only the list as read is held to that rule.
Surface build_surface(int number, const SurfaceInput& input);

// The grid of one surface: the centres of the 8 x 8 cells of the bounding
// box of its local corners that lie inside or on the outline, and the area
// per grid point. Stops the run (no code) with the lines
// "EZ/VALGEN-Error :", " No grid element left for surface :", the number,
// " Program will STOP " when no centre is inside.
void valgen(int number, Surface& surface);

// All surfaces of 1.DAT: checks the capacities (400 surfaces, 10 corners, an
// even surface count, volume numbers up to 9, 27 surfaces per volume; a
// stop names the table, the subscript and the bound), builds every frame,
// sorts the surfaces into their volumes' lists and lays the grids.
// IVCR of a surface facing a volume is its position in that volume's list;
// a surface facing no volume repeats the value given last (0 before any).
Building surfin(std::span<const SurfaceInput> inputs);

}  // namespace vez
