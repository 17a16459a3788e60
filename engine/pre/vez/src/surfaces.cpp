/*
 * Turns the corner lists of 1.DAT into checked plane polygons with a local frame, area, centroid
 * and a grid of interior points, and sorts them by the volume they face. surfin drives the work:
 * it checks the bounds, enters a surface in its volume's list and has build_surface make the
 * polygon. build_surface tries trnsfm on rotated corner lists until the signed area from
 * area_and_centroid is positive. valgen comes last because it needs the finished local corners and
 * area; it filters grid points through inpoly. Unusable input ends the run through
 * enginelib::stop.
 */
#include "vez/surfaces.h"

#include "enginelib/fortio.h"

#include <cmath>
#include <string>

namespace vez {

namespace {

// Compared with the magnitude of the signed area, so a loop of either direction with almost no
// area stops the run.
constexpr float kZeroArea = 0.000001f;
// Measured along x between the point and the edge, not at right angles to the edge.
constexpr float kOnEdge = 0.00001f;

float norm(const Vec3& v) { return std::sqrt(dot(v, v)); }

Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

std::string surfaceName(int number) { return "surface " + std::to_string(number) + " of 1.DAT"; }

[[noreturn]] void boundStop(const char* table, long subscript, long bound, const std::string& what) {
  enginelib::stop(" Array " + std::string(table) + ": subscript " + std::to_string(subscript) +
                  " exceeds its bound " + std::to_string(bound) + " (" + what + ")");
}

// Shoelace area and centroid (local x, y) of the local corners, closing edge
// first for the area as the frame computation has always done it.
struct AreaCentroid {
  float area = 0.0f;
  float cx = 0.0f;
  float cy = 0.0f;
};

// The sum is signed: positive when the corners run counter-clockwise in local x, y. Corners (0,0),
// (2,0), (2,1), (0,1) give edge terms 0, 0, 1, 1, hence area 2 and centroid (1, 0.5). The list
// must not be empty.
AreaCentroid area_and_centroid(const std::vector<Vec3>& local) {
  const std::size_t n = local.size();
  AreaCentroid r;
  const auto& first = local.front();
  const auto& last = local.back();
  const float closing = (last[0] * first[1] - first[0] * last[1]) / 2.0f;
  r.area = closing;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    const float s = (local[j][0] * local[j + 1][1] - local[j + 1][0] * local[j][1]) / 2.0f;
    r.area += s;
    r.cx += (local[j][0] + local[j + 1][0]) * s / 3.0f;
    r.cy += (local[j][1] + local[j + 1][1]) * s / 3.0f;
  }
  r.cx += (last[0] + first[0]) * closing / 3.0f;
  r.cy += (last[1] + first[1]) * closing / 3.0f;
  // With zero area the moments stay undivided, which avoids a division by zero; build_surface then
  // stops on the area.
  if (r.area != 0.0f) {
    r.cx /= r.area;
    r.cy /= r.area;
  }
  return r;
}

}  // namespace

Vec3 cross(const Vec3& x, const Vec3& y) {
  // Z(i) = sum over j, k of e(i,j,k) X(j) Y(k): the two non-zero terms of each row.
  return {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
}

// Needs only the first three corners: x runs along the first edge, z along the normal of the turn
// at the second corner, and y completes a right-handed set. Returns false and leaves frame
// untouched when there are fewer than three corners or when the three coincide or lie in a line,
// since a zero length cannot be divided by.
bool trnsfm(std::span<const Vec3> p, Frame& frame) {
  if (p.size() < 3) return false;
  const Vec3 v1 = minus(p[1], p[0]);
  const Vec3 v2 = minus(p[2], p[1]);
  const Vec3 v3 = cross(v1, v2);
  const float l1 = norm(v1);
  const float l3 = norm(v3);
  if (l1 == 0.0f || l3 == 0.0f) return false;
  frame.origin = p[0];
  frame.normalRaw = v3;
  frame.axes[2] = {v3[0] / l3, v3[1] / l3, v3[2] / l3};
  frame.axes[0] = {v1[0] / l1, v1[1] / l1, v1[2] / l1};
  frame.axes[1] = cross(frame.axes[2], frame.axes[0]);
  return true;
}

// Casts a ray toward larger x and counts the edges it meets; an odd count means inside. In the
// square from (0,0) to (1,1), the point (0.5, 0.5) meets only the right edge, so the count is 1. A
// point on an edge counts as inside, and an empty polygon contains nothing.
bool inpoly(float x, float y, std::span<const Point2> cc) {
  const std::size_t n = cc.size();
  if (n == 0) return false;
  int crossings = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const float xa = cc[j][0], ya = cc[j][1];
    const float xb = cc[(j + 1) % n][0], yb = cc[(j + 1) % n][1];
    const float ylow = std::min(ya, yb), yhigh = std::max(ya, yb);
    if (y < ylow || y > yhigh) continue;
    // A level edge has no single crossing and would divide by zero below, so it only decides
    // whether the point lies on it.
    if (ya == yb) {
      if (y == ya && x >= std::min(xa, xb) && x <= std::max(xa, xb)) return true;
      continue;
    }
    const float xc = xa == xb ? xa : xa + (xb - xa) * (y - ya) / (yb - ya);
    if (std::fabs(x - xc) < kOnEdge) return true;
    // Half-open in y: the edge's upper end does not count, so a corner at
    // this height is counted by one of its two edges only.
    if (y < yhigh && xc > x) ++crossings;
  }
  return crossings % 2 == 1;
}

// trnsfm takes the normal from the turn at the second corner, so a re-entrant corner there flips
// the normal and makes the area negative. The L-shape (2,1), (1,1), (1,2), (0,2), (0,0), (2,0)
// first gives -3; starting from (1,1) it gives 3 and is accepted.
Surface build_surface(int number, const SurfaceInput& input) {
  Surface s;
  s.skyFactor = input.skyFactor;
  s.volume = input.volume;
  s.corners = input.corners;
  const std::size_t n = s.corners.size();
  if (n < 3)
    enginelib::stop(" " + surfaceName(number) + " has " + std::to_string(n) +
                    " corners; a surface needs at least 3");

  std::vector<Vec3> work = s.corners;  // P: the list the frame is built from
  for (std::size_t rotation = 0; rotation < n; ++rotation) {
    if (rotation > 0) {
      // The second corner becomes the first, the first the last.
      std::vector<Vec3> pp(work.begin() + 1, work.end());
      pp.push_back(work.front());
      work = std::move(pp);
    }
    Frame frame;
    if (!trnsfm(work, frame)) {
      if (rotation == 0) enginelib::stop("1ABORT IN TRNSFM - DUPLICATE POINTS", kStopDuplicatePoints);
      continue;  // this rotation has no frame; the next corner may give one
    }
    s.origin = frame.origin;
    s.normalRaw = frame.normalRaw;
    s.axes = frame.axes;
    s.local.assign(n, Vec3{});
    for (std::size_t j = 0; j < n; ++j) {
      // The original corner order is projected, not the rotated one, so local[j] stays the partner
      // of corners[j]; only the origin and axes depend on the rotation.
      const Vec3 d = minus(s.corners[j], s.origin);
      for (int k = 0; k < 3; ++k) s.local[j][k] = dot(d, s.axes[k]);
    }
    const AreaCentroid ac = area_and_centroid(s.local);
    // Maps the centroid back to building coordinates; local z is left out because the polygon is
    // taken as plane.
    for (int m = 0; m < 3; ++m) s.centroid[m] = s.origin[m] + ac.cx * s.axes[0][m] + ac.cy * s.axes[1][m];
    if (std::fabs(ac.area) < kZeroArea)
      enginelib::stop("  AREA OF SURFACE" + fortio::formatI(number, 5) +
                          " IS ZERO CHECK THERESPECTIVE DATA FOR THIS SURFACE",
                      kStopZeroArea);
    if (ac.area > 0.0f) {
      s.area = ac.area;
      return s;
    }
  }
  enginelib::stop(" " + surfaceName(number) + ": no rotation of its " + std::to_string(n) +
                      " corners gives a positive area; the polygon crosses itself",
                  kStopZeroArea);
}

// Splits the bounding box of the local corners into kGridCells by kGridCells cells and keeps the
// cell centres that inpoly accepts, with x in the outer loop. A thin slanted polygon can slip
// between the centres; a surface left without points stops the run.
void valgen(int number, Surface& s) {
  std::vector<Point2> xlp(s.local.size());
  for (std::size_t j = 0; j < s.local.size(); ++j) xlp[j] = {s.local[j][0], s.local[j][1]};
  float xmin = xlp.empty() ? 0.0f : xlp[0][0], xmax = xmin;
  float ymin = xlp.empty() ? 0.0f : xlp[0][1], ymax = ymin;
  for (const auto& p : xlp) {
    xmin = std::min(xmin, p[0]);
    xmax = std::max(xmax, p[0]);
    ymin = std::min(ymin, p[1]);
    ymax = std::max(ymax, p[1]);
  }
  const float dx = (xmax - xmin) / static_cast<float>(kGridCells);
  const float dy = (ymax - ymin) / static_cast<float>(kGridCells);
  s.grid.clear();
  for (int ix = 1; ix <= kGridCells; ++ix) {
    for (int iy = 1; iy <= kGridCells; ++iy) {
      const float x = xmin + (static_cast<float>(ix) - 0.5f) * dx;
      const float y = ymin + (static_cast<float>(iy) - 0.5f) * dy;
      if (inpoly(x, y, xlp)) s.grid.push_back({x, y});
    }
  }
  if (s.grid.empty())
    enginelib::stop("EZ/VALGEN-Error :\n No grid element left for surface :\n " + std::to_string(number) +
                    "\n Program will STOP ");
  // Shares the polygon's area equally among the kept points, so the shares add up to it even where
  // cells straddle an edge. Area 3 with 12 points gives 0.25 each.
  s.gridPointArea = s.area / static_cast<float>(s.grid.size());
}

Building surfin(std::span<const SurfaceInput> inputs) {
  Building b;
  const long ns = static_cast<long>(inputs.size());
  if (ns > kMaxSurfaces) boundStop("NOPTS", ns, kMaxSurfaces, "surface count of 1.DAT");
  if (ns % 2 != 0)
    enginelib::stop(" 1.DAT holds " + std::to_string(ns) +
                    " surfaces, an odd count; every wall has two sides, surfaces 2h-1 and 2h");
  b.surfaces.reserve(inputs.size());
  // Lives across iterations: a surface with volume 0 or below carries the position last given to
  // an earlier surface. Volumes 1, 1, 0 give positions 1, 2, 2.
  int lastPosition = 0;
  for (long i = 0; i < ns; ++i) {
    const auto& in = inputs[i];
    const int number = static_cast<int>(i + 1);
    if (in.corners.size() > static_cast<std::size_t>(kMaxCorners))
      boundStop("PTS", static_cast<long>(in.corners.size()), kMaxCorners, "corners of " + surfaceName(number));
    if (in.volume > kMaxVolumes) boundStop("VOL", in.volume, kMaxVolumes, "volume of " + surfaceName(number));
    b.volumeCount = std::max(b.volumeCount, in.volume);
    if (in.volume > 0) {
      // Volumes may appear in any order: meeting volume 3 first makes three lists, two of them
      // still empty.
      if (static_cast<int>(b.volumeSurfaces.size()) < in.volume) b.volumeSurfaces.resize(in.volume);
      auto& list = b.volumeSurfaces[in.volume - 1];
      if (list.size() >= static_cast<std::size_t>(kMaxVolumeSurfaces))
        boundStop("IVC", static_cast<long>(list.size()) + 1, kMaxVolumeSurfaces,
                  "surfaces facing volume " + std::to_string(in.volume) + ", " + surfaceName(number));
      list.push_back(number);
      lastPosition = static_cast<int>(list.size());
    }
    Surface s = build_surface(number, in);
    s.volumePosition = lastPosition;
    b.surfaces.push_back(std::move(s));
  }
  b.volumeSurfaces.resize(static_cast<std::size_t>(b.volumeCount));
  // A separate pass, so a surface that cannot be built stops the run before the first grid is
  // laid.
  for (long i = 0; i < ns; ++i) valgen(static_cast<int>(i + 1), b.surfaces[i]);
  return b;
}

}  // namespace vez
