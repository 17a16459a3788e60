// The insolated areas of the sides: which sides stand between a side and
// the sun, the ray from each grid point towards the sun through their
// polygons, and the enclosed volumes of the volumes.
#include "vuna/vuna.h"

#include "enginelib/float_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace vuna {

using enginelib::SideGeometry;

namespace {

float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

std::size_t ix(int k) { return static_cast<std::size_t>(k); }

// Distance of point p in front of the plane through `origin` with unit normal n.
float in_front(const Vec3& n, const Vec3& origin, const Vec3& p) {
  return n[0] * (p[0] - origin[0]) + n[1] * (p[1] - origin[1]) + n[2] * (p[2] - origin[2]);
}

}  // namespace

std::vector<PolygonEdge> polygon_edges(const SideGeometry& side) {
  const std::size_t n = side.corners.size();
  std::vector<PolygonEdge> edges(n);
  for (std::size_t c = 0; c < n; ++c) {
    const auto& p1 = side.corners[c];
    const auto& p2 = side.corners[(c + 1) % n];
    PolygonEdge& e = edges[c];
    e.x1 = p1[0];
    e.y1 = p1[1];
    e.dx = p2[0] - p1[0];
    e.dy = p2[1] - p1[1];
    e.lowX = std::min(p1[0], p2[0]);
    e.highX = std::max(p1[0], p2[0]);
    e.lowY = std::min(p1[1], p2[1]);
    e.highY = std::max(p1[1], p2[1]);
    e.level = p1[1] == p2[1];
    e.upright = p1[0] == p2[0];
  }
  return edges;
}

bool inside_polygon_edges(std::span<const PolygonEdge> edges, float u, float v) {
  int crossings = 0;
  for (const PolygonEdge& e : edges) {
    if (v < e.lowY || v > e.highY) continue;
    if (e.level) {
      if (v == e.y1 && u >= e.lowX && u <= e.highX) return true;
      continue;
    }
    const float xi = e.upright ? e.x1 : e.x1 + e.dx * (v - e.y1) / e.dy;
    if (std::fabs(u - xi) < kEdgeTolerance) return true;
    if (u < xi) ++crossings;
  }
  return crossings % 2 == 1;
}

PolygonRectangle polygon_rectangle(std::span<const PolygonEdge> edges) {
  PolygonRectangle r;
  if (edges.size() != 4) return r;
  std::array<float, 2> levelY{}, uprightX{};
  int level = 0, upright = 0;
  for (const PolygonEdge& e : edges) {
    if (e.level && !e.upright && level < 2) levelY[ix(level++)] = e.y1;
    else if (e.upright && !e.level && upright < 2) uprightX[ix(upright++)] = e.x1;
    else return r;
  }
  if (level != 2 || upright != 2) return r;
  r.lowX = std::min(uprightX[0], uprightX[1]);
  r.highX = std::max(uprightX[0], uprightX[1]);
  r.lowY = std::min(levelY[0], levelY[1]);
  r.highY = std::max(levelY[0], levelY[1]);
  if (!(r.lowX < r.highX && r.lowY < r.highY)) return r;
  for (const PolygonEdge& e : edges) {
    if (e.level && (e.lowX != r.lowX || e.highX != r.highX)) return r;
    if (e.upright && (e.lowY != r.lowY || e.highY != r.highY)) return r;
  }
  r.any = true;
  return r;
}

namespace {

// inside_rectangle, inlined where compute tests its points.
inline bool rectangle_holds(const PolygonRectangle& r, float u, float v) {
  // The edge loop of inside_polygon_edges: outside the band every edge is
  // passed over; on a level edge's line within its span, or within the
  // tolerance of an upright edge, the point is inside; otherwise it counts
  // the upright edges to the right of it.
  if (v < r.lowY || v > r.highY) return false;
  // From the low x up to the high x every branch below says inside.
  if (u >= r.lowX && u < r.highX) return true;
  if ((v == r.lowY || v == r.highY) && u >= r.lowX && u <= r.highX) return true;
  if (std::fabs(u - r.lowX) < kEdgeTolerance || std::fabs(u - r.highX) < kEdgeTolerance) return true;
  return (u < r.lowX) != (u < r.highX);
}

}  // namespace

bool inside_rectangle(const PolygonRectangle& r, float u, float v) { return rectangle_holds(r, u, v); }

bool inside_side_polygon(const SideGeometry& side, float u, float v) {
  return inside_polygon_edges(polygon_edges(side), u, v);
}

SunlitAreas::SunlitAreas(const std::vector<SideGeometry>& sides) : sides_(&sides) {
  corners_.resize(sides.size());
  points_.resize(sides.size());
  bounds_.resize(sides.size());
  edges_.resize(sides.size());
  rectangles_.resize(sides.size());
  for (std::size_t s = 0; s < sides.size(); ++s) {
    const SideGeometry& g = sides[s];
    edges_[s] = polygon_edges(g);
    rectangles_[s] = polygon_rectangle(edges_[s]);
    for (const auto& xl : g.corners) {
      Vec3 p = g.origin;
      for (int k = 0; k < 3; ++k)
        p[ix(k)] += xl[0] * g.axes[0][ix(k)] + xl[1] * g.axes[1][ix(k)] + xl[2] * g.axes[2][ix(k)];
      corners_[s].push_back(p);
    }
    for (const auto& uv : g.grid) {
      Vec3 p = g.origin;
      for (int k = 0; k < 3; ++k) p[ix(k)] += uv[0] * g.axes[0][ix(k)] + uv[1] * g.axes[1][ix(k)];
      points_[s].push_back(p);
    }
    PolygonBounds& b = bounds_[s];
    if (g.corners.empty()) continue;
    b.lowY = b.highY = g.corners[0][1];
    float highX = g.corners[0][0], largest = 0.0f;
    for (const auto& c : g.corners) {
      b.lowY = std::min(b.lowY, c[1]);
      b.highY = std::max(b.highY, c[1]);
      highX = std::max(highX, c[0]);
      largest = std::max(largest, std::fabs(c[0]));
    }
    // Where an edge meets a line v, its u is at most the larger x of its
    // ends plus the rounding of the interpolation, far below this margin.
    b.beyondX = highX + kEdgeTolerance + 1.0e-4f * (1.0f + largest);
    b.any = true;
  }
  grid_boxes_.resize(sides.size());
  for (std::size_t s = 0; s < sides.size(); ++s) {
    const SideGeometry& g = sides[s];
    if (g.grid.empty()) continue;
    double lowU = g.grid[0][0], highU = lowU, lowV = g.grid[0][1], highV = lowV;
    for (const auto& uv : g.grid) {
      lowU = std::min(lowU, double(uv[0]));
      highU = std::max(highU, double(uv[0]));
      lowV = std::min(lowV, double(uv[1]));
      highV = std::max(highV, double(uv[1]));
    }
    GridBox& box = grid_boxes_[s];
    const std::array<std::array<double, 2>, 4> uv{{{lowU, lowV}, {highU, lowV}, {highU, highV}, {lowU, highV}}};
    for (std::size_t c = 0; c < 4; ++c)
      for (std::size_t k = 0; k < 3; ++k)
        box.corners[c][k] = double(g.origin[k]) + uv[c][0] * g.axes[0][k] + uv[c][1] * g.axes[1][k];
    for (const Vec3& p : points_[s])
      box.reach = std::max(box.reach, std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]));
    for (const auto& c : box.corners)
      box.reach = std::max(box.reach, std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
    box.any = true;
  }
  // The geometric part of the candidates, once for every sun.
  const int n = static_cast<int>(sides.size());
  facing_.resize(sides.size());
  for (int s = 1; s <= n; ++s) {
    const SideGeometry& self = (*sides_)[ix(s - 1)];
    const auto& own = corners_[ix(s - 1)];
    if (own.empty()) continue;
    for (int k = 1; k <= n; ++k) {
      if (k == s) continue;
      const SideGeometry& other = (*sides_)[ix(k - 1)];
      bool ahead = false;
      for (const Vec3& c : corners_[ix(k - 1)]) {
        if (in_front(self.axes[2], self.origin, c) >= kFacingLimit) {
          ahead = true;
          break;
        }
      }
      if (!ahead) continue;
      bool seen = false;
      for (const Vec3& c : own) {
        if (in_front(other.axes[2], other.origin, c) > kFacingLimit) {
          seen = true;
          break;
        }
      }
      if (seen) facing_[ix(s - 1)].push_back(k);
    }
  }
  // The grid points by coordinate, padded to whole groups of four lanes.
  lanes_.resize(sides.size());
  for (std::size_t s = 0; s < sides.size(); ++s) {
    PointLanes& l = lanes_[s];
    const std::size_t padded = (points_[s].size() + 3) / 4 * 4;
    l.x.assign(padded, 0.0f);
    l.y.assign(padded, 0.0f);
    l.z.assign(padded, 0.0f);
    for (std::size_t i = 0; i < points_[s].size(); ++i) {
      l.x[i] = points_[s][i][0];
      l.y[i] = points_[s][i][1];
      l.z[i] = points_[s][i][2];
    }
  }
  facingAhead_.resize(sides.size());
  facingBoxAhead_.resize(sides.size());
  for (int s = 1; s <= n; ++s) {
    const auto& points = points_[ix(s - 1)];
    const GridBox& box = grid_boxes_[ix(s - 1)];
    for (int k : facing_[ix(s - 1)]) {
      const SideGeometry& o = (*sides_)[ix(k - 1)];
      const Vec3 a{o.a, o.b, o.c};
      std::vector<float>& ahead = facingAhead_[ix(s - 1)].emplace_back();
      ahead.reserve(lanes_[ix(s - 1)].x.size());
      for (const Vec3& p : points) ahead.push_back(dot(a, Vec3{p[0] - o.origin[0], p[1] - o.origin[1], p[2] - o.origin[2]}));
      ahead.resize(lanes_[ix(s - 1)].x.size(), 0.0f);  // the lanes past the last point
      const double ad[3] = {o.a, o.b, o.c};
      const double origin[3] = {o.origin[0], o.origin[1], o.origin[2]};
      BoxAhead& boxAhead = facingBoxAhead_[ix(s - 1)].emplace_back();
      const double originSize = std::fabs(origin[0]) + std::fabs(origin[1]) + std::fabs(origin[2]);
      const double normalSize = std::fabs(ad[0]) + std::fabs(ad[1]) + std::fabs(ad[2]);
      boxAhead.slantSize = normalSize * (box.reach + originSize);
      boxAhead.marginSize = 1.0 + 5.0 * box.reach + 2.0 * originSize;
      for (std::size_t c = 0; c < 4; ++c) {
        const auto& p = box.corners[c];
        boxAhead.ahead[c] = ad[0] * (p[0] - origin[0]) + ad[1] * (p[1] - origin[1]) + ad[2] * (p[2] - origin[2]);
        double d[3];
        for (std::size_t i = 0; i < 3; ++i) d[i] = p[i] - origin[i];
        boxAhead.v[c] = d[0] * o.axes[1][0] + d[1] * o.axes[1][1] + d[2] * o.axes[1][2];
        boxAhead.u[c] = d[0] * o.axes[0][0] + d[1] * o.axes[0][1] + d[2] * o.axes[0][2];
      }
    }
  }
}

std::vector<int> SunlitAreas::candidates(int s, std::span<const float> cosi) const {
  std::vector<int> out;
  for (int k : facing_[ix(s - 1)])
    if (cosi[ix(k - 1)] < -kFacingLimit) out.push_back(k);
  return out;
}

SunlitAreas::SunAlongAxes SunlitAreas::sun_along_axes(int k, const Vec3& sun) const {
  const SideGeometry& o = (*sides_)[ix(k - 1)];
  SunAlongAxes along;
  along.v = double(sun[0]) * o.axes[1][0] + double(sun[1]) * o.axes[1][1] + double(sun[2]) * o.axes[1][2];
  along.u = double(sun[0]) * o.axes[0][0] + double(sun[1]) * o.axes[0][1] + double(sun[2]) * o.axes[0][2];
  return along;
}

bool SunlitAreas::may_shade(int s, int k, const SunAlongAxes& sun, float towardsSun, const BoxAhead& boxAhead) const {
  const GridBox& box = grid_boxes_[ix(s - 1)];
  const PolygonBounds& b = bounds_[ix(k - 1)];
  if (!b.any) return false;  // the point-wise test passes over a side without corners
  if (!box.any || !(towardsSun != 0.0f) || !std::isfinite(towardsSun)) return true;
  // The point-wise test in double precision at the corners of the grid's
  // rectangle: each of its values is an affine function of the point, so
  // its range over the grid lies within its range over the four corners.
  const double ts = towardsSun;
  std::array<double, 4> along{};
  for (std::size_t c = 0; c < 4; ++c) along[c] = boxAhead.ahead[c] / ts;
  const double alongLow = std::min(std::min(along[0], along[1]), std::min(along[2], along[3]));
  const double alongHigh = std::max(std::max(along[0], along[1]), std::max(along[2], along[3]));
  if (!std::isfinite(alongLow) || !std::isfinite(alongHigh)) return true;
  // The single-precision values differ from these by a few units of the
  // last place of the magnitudes they are formed from (the point, the
  // candidate's origin, the distance along the ray and its conditioning by
  // the candidate's slant to the sun; the meeting point and its offset
  // from the origin are bounded by these): the margin is about a thousand
  // times that.
  const double alongSize = std::max(std::fabs(alongLow), std::fabs(alongHigh));
  const double slant = boxAhead.slantSize / std::fabs(ts);
  const double margin = 1.0e-4 * (boxAhead.marginSize + 5.0 * alongSize + slant);
  if (alongLow > margin) return false;  // every point on the sun's side of the plane
  // The meeting point p - sun along - origin in k's frame, from the
  // corner's own offsets and the sun's components in that frame.
  const double sunV = sun.v;
  const double sunU = sun.u;
  double vLow = 0.0, vHigh = 0.0, uLow = 0.0;
  for (std::size_t c = 0; c < 4; ++c) {
    const double v = boxAhead.v[c] - along[c] * sunV;
    const double u = boxAhead.u[c] - along[c] * sunU;
    vLow = c == 0 ? v : std::min(vLow, v);
    vHigh = c == 0 ? v : std::max(vHigh, v);
    uLow = c == 0 ? u : std::min(uLow, u);
  }
  if (vHigh < double(b.lowY) - margin || vLow > double(b.highY) + margin) return false;
  if (uLow > double(b.beyondX) + margin) return false;
  return true;
}

namespace {

using Lanes = enginelib::FloatLanes;
using Mask = enginelib::LaneMask;
using enginelib::abs_lanes;
using enginelib::lanes_of;
using enginelib::load_lanes;
using enginelib::load_mask;
using enginelib::select_lanes;
using enginelib::set_lanes;

bool none(Mask m) { return set_lanes(m) == 0; }

}  // namespace

// The point-wise test of one candidate over the grid points of a side, four
// points at a time, with the operations of the test of one point: the
// points it lets light through to multiply their products, those it
// shadows marked.
void SunlitAreas::pass_lanes(const Candidate& cand, const PointLanes& lanes, const Vec3& sun, float* on, float* off,
                             std::int32_t* shadow) {
  const Lanes towardsSun = lanes_of(cand.towardsSun);
  const Lanes sx = lanes_of(sun[0]), sy = lanes_of(sun[1]), sz = lanes_of(sun[2]);
  const Lanes ox = lanes_of(cand.origin[0]), oy = lanes_of(cand.origin[1]), oz = lanes_of(cand.origin[2]);
  const Lanes ux = lanes_of(cand.axisU[0]), uy = lanes_of(cand.axisU[1]), uz = lanes_of(cand.axisU[2]);
  const Lanes vx = lanes_of(cand.axisV[0]), vy = lanes_of(cand.axisV[1]), vz = lanes_of(cand.axisV[2]);
  const Lanes lowY = lanes_of(cand.bounds.lowY), highY = lanes_of(cand.bounds.highY), beyondX = lanes_of(cand.bounds.beyondX);
  const PolygonRectangle& r = cand.rectangle;
  const Lanes rLowX = lanes_of(r.lowX), rHighX = lanes_of(r.highX), rLowY = lanes_of(r.lowY), rHighY = lanes_of(r.highY);
  const Lanes tolerance = lanes_of(kEdgeTolerance);
  const Lanes passOn = lanes_of(cand.pass.on), passOff = lanes_of(cand.pass.off);
  const std::size_t padded = lanes.x.size();
  for (std::size_t i = 0; i < padded; i += 4) {
    const Mask dead = load_mask(shadow + i);
    if (set_lanes(dead) == 0xF) continue;
    const Lanes along = load_lanes(cand.ahead + i) / towardsSun;
    // A point on the sun's side of the candidate's plane: its ray towards
    // the sun never meets it (the meeting point found lies away from the
    // sun).
    const Mask meets = ~(along > lanes_of(0.0f));
    const Lanes qx = load_lanes(lanes.x.data() + i) - sx * along;
    const Lanes qy = load_lanes(lanes.y.data() + i) - sy * along;
    const Lanes qz = load_lanes(lanes.z.data() + i) - sz * along;
    const Lanes dx = qx - ox, dy = qy - oy, dz = qz - oz;
    // Outside the polygon's band of v, or beyond its largest u, the point
    // is outside (inside_side_polygon counts no crossing there).
    const Lanes v = dx * vx + dy * vy + dz * vz;
    const Lanes u = dx * ux + dy * uy + dz * uz;
    const Mask reach = ~dead & meets & ~((v < lowY) | (v > highY)) & ~(u > beyondX);
    if (none(reach)) continue;
    Mask hit;
    if (r.any) {
      // rectangle_holds, lane by lane.
      Mask inside = (u >= rLowX) & (u < rHighX);
      inside |= ((v == rLowY) | (v == rHighY)) & (u >= rLowX) & (u <= rHighX);
      inside |= (abs_lanes(u - rLowX) < tolerance) | (abs_lanes(u - rHighX) < tolerance);
      inside |= (u < rLowX) ^ (u < rHighX);
      hit = reach & inside & ~((v < rLowY) | (v > rHighY));
    } else {
      hit = Mask{0, 0, 0, 0};
      for (int l = 0; l < 4; ++l)
        if (reach[l] && inside_polygon_edges(*cand.edges, u[l], v[l])) hit[l] = -1;
    }
    if (none(hit)) continue;
    if (cand.pass.opaque) {
      const Mask marked = dead | hit;
      std::memcpy(shadow + i, &marked, sizeof marked);
      continue;
    }
    const Lanes newOn = select_lanes(hit, load_lanes(on + i) * passOn, load_lanes(on + i));
    const Lanes newOff = select_lanes(hit, load_lanes(off + i) * passOff, load_lanes(off + i));
    std::memcpy(on + i, &newOn, sizeof newOn);
    std::memcpy(off + i, &newOff, sizeof newOff);
  }
}

void SunlitAreas::compute(std::span<const SidePass> pass, const Vec3& sun, std::span<const float> cosi,
                          std::span<float> esun, std::span<float> esuno) const {
  const int n = static_cast<int>(sides_->size());
  if (pass.size() < ix(n) || cosi.size() < ix(n) || esun.size() < ix(n) || esuno.size() < ix(n))
    throw std::invalid_argument("SunlitAreas::compute: tables shorter than the " + std::to_string(n) + " sides");
  std::vector<Candidate> list;
  std::vector<float> on, off;        // per grid point: the products of the light let through
  std::vector<std::int32_t> shadow;  // per grid point: -1 in the shadow of an opaque candidate
  // What a candidate's tests take of the sun, once per side that can be a
  // candidate (one facing away from it) rather than once per pair.
  std::vector<float> towardsSun(ix(n), 0.0f);
  std::vector<SunAlongAxes> sunAlong(ix(n));
  for (int k = 1; k <= n; ++k) {
    if (!(cosi[ix(k - 1)] < -kFacingLimit)) continue;
    const SideGeometry& o = (*sides_)[ix(k - 1)];
    towardsSun[ix(k - 1)] = dot(Vec3{o.a, o.b, o.c}, sun);
    sunAlong[ix(k - 1)] = sun_along_axes(k, sun);
  }
  for (int s = 1; s <= n; ++s) {
    const SideGeometry& g = (*sides_)[ix(s - 1)];
    const float c = cosi[ix(s - 1)];
    esun[ix(s - 1)] = esuno[ix(s - 1)] = 0.0f;
    if (c <= kFacingLimit || g.grid.empty()) continue;
    list.clear();
    // The candidates, as candidates() gives them.
    const auto& facing = facing_[ix(s - 1)];
    for (std::size_t at = 0; at < facing.size(); ++at) {
      const int k = facing[at];
      if (!(cosi[ix(k - 1)] < -kFacingLimit)) continue;
      const SideGeometry& o = (*sides_)[ix(k - 1)];
      const float towards = towardsSun[ix(k - 1)];
      // A candidate that no grid point's test can reach leaves every
      // point's product as it is.
      if (!may_shade(s, k, sunAlong[ix(k - 1)], towards, facingBoxAhead_[ix(s - 1)][at])) continue;
      // Outside a side without corners every point is (inside_side_polygon
      // counts no crossing there): the point-wise test passes over it.
      if (!bounds_[ix(k - 1)].any) continue;
      list.push_back({o.origin, o.axes[0], o.axes[1], bounds_[ix(k - 1)], rectangles_[ix(k - 1)], pass[ix(k - 1)],
                      &edges_[ix(k - 1)], facingAhead_[ix(s - 1)][at].data(), towards});
    }
    float sumOn = 0.0f, sumOff = 0.0f;
    const std::size_t count = points_[ix(s - 1)].size();
    if (list.empty()) {
      for (std::size_t i = 0; i < count; ++i) {
        sumOn += 1.0f;
        sumOff += 1.0f;
      }
    } else {
      // Candidate by candidate over the grid points, four at a time: each
      // point takes the candidates' factors in the candidates' order, as it
      // would taking its candidates in turn, and a point in the shadow of
      // an opaque one takes no further ones (it adds nothing to the sums).
      // The lanes past the last point start in the shadow.
      const PointLanes& lanes = lanes_[ix(s - 1)];
      const std::size_t padded = lanes.x.size();
      if (on.size() < padded) {
        on.resize(padded);
        off.resize(padded);
        shadow.resize(padded);
      }
      const Lanes ones = lanes_of(1.0f);
      const Mask lit{0, 0, 0, 0};
      for (std::size_t i = 0; i < padded; i += 4) {
        std::memcpy(on.data() + i, &ones, sizeof ones);
        std::memcpy(off.data() + i, &ones, sizeof ones);
        std::memcpy(shadow.data() + i, &lit, sizeof lit);
      }
      for (std::size_t i = count; i < padded; ++i) shadow[i] = -1;
      for (const Candidate& cand : list) pass_lanes(cand, lanes, sun, on.data(), off.data(), shadow.data());
      for (std::size_t i = 0; i < count; ++i) {
        if (shadow[i]) continue;
        sumOn += on[i];
        sumOff += off[i];
      }
    }
    esun[ix(s - 1)] = sumOn * c * g.darea;
    esuno[ix(s - 1)] = sumOff * c * g.darea;
  }
}

std::vector<float> volume_sizes(const std::vector<SideGeometry>& sides, int nv) {
  std::vector<float> sums(ix(nv > 0 ? nv : 0), 0.0f);
  for (const SideGeometry& g : sides) {
    if (g.ivol < 1 || g.ivol > nv) continue;
    sums[ix(g.ivol - 1)] += g.area * (g.axes[2][0] * g.origin[0] + g.axes[2][1] * g.origin[1] + g.axes[2][2] * g.origin[2]);
  }
  for (float& v : sums) v = std::fabs(v) / 3.0f;
  return sums;
}

std::vector<int> kept_sides(const enginelib::SideGeometryBody& body) {
  std::vector<int> kept;
  const int n = static_cast<int>(body.sides.size());
  for (int s = 1; s <= n; ++s) {
    const std::size_t w = ix((s + 1) / 2 - 1);
    if (w < body.walls.size() && body.walls[w].imat != 0) kept.push_back(s);
  }
  return kept;
}

}  // namespace vuna
