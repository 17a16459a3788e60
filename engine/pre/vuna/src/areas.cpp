// The insolated areas of the sides: which sides stand between a side and
// the sun, the ray from each grid point towards the sun through their
// polygons, and the enclosed volumes of the volumes.
#include "vuna/vuna.h"

#include <algorithm>
#include <cmath>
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

bool inside_side_polygon(const SideGeometry& side, float u, float v) {
  const int n = static_cast<int>(side.corners.size());
  int crossings = 0;
  for (int c = 0; c < n; ++c) {
    const auto& p1 = side.corners[ix(c)];
    const auto& p2 = side.corners[ix((c + 1) % n)];
    const float x1 = p1[0], y1 = p1[1], x2 = p2[0], y2 = p2[1];
    if (v < std::min(y1, y2) || v > std::max(y1, y2)) continue;
    if (y1 == y2) {
      if (v == y1 && u >= std::min(x1, x2) && u <= std::max(x1, x2)) return true;
      continue;
    }
    const float xi = x1 != x2 ? x1 + (x2 - x1) * (v - y1) / (y2 - y1) : x1;
    if (std::fabs(u - xi) < kEdgeTolerance) return true;
    if (u < xi) ++crossings;
  }
  return crossings % 2 == 1;
}

SunlitAreas::SunlitAreas(const std::vector<SideGeometry>& sides) : sides_(sides) {
  corners_.resize(sides.size());
  points_.resize(sides.size());
  bounds_.resize(sides.size());
  for (std::size_t s = 0; s < sides.size(); ++s) {
    const SideGeometry& g = sides[s];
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
}

std::vector<int> SunlitAreas::candidates(int s, std::span<const float> cosi) const {
  std::vector<int> out;
  const SideGeometry& self = sides_[ix(s - 1)];
  const auto& own = corners_[ix(s - 1)];
  if (own.empty()) return out;
  const int n = static_cast<int>(sides_.size());
  for (int k = 1; k <= n; ++k) {
    if (k == s || !(cosi[ix(k - 1)] < -kFacingLimit)) continue;
    const SideGeometry& other = sides_[ix(k - 1)];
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
    if (seen) out.push_back(k);
  }
  return out;
}

void SunlitAreas::compute(std::span<const SidePass> pass, const Vec3& sun, std::span<const float> cosi,
                          std::span<float> esun, std::span<float> esuno) const {
  const int n = static_cast<int>(sides_.size());
  if (pass.size() < ix(n) || cosi.size() < ix(n) || esun.size() < ix(n) || esuno.size() < ix(n))
    throw std::invalid_argument("SunlitAreas::compute: tables shorter than the " + std::to_string(n) + " sides");
  struct Candidate {
    const SideGeometry* side;
    const PolygonBounds* bounds;
    const SidePass* pass;
    Vec3 a;           // the candidate's un-normalised normal
    float towardsSun;  // a . sun
  };
  std::vector<Candidate> list;
  for (int s = 1; s <= n; ++s) {
    const SideGeometry& g = sides_[ix(s - 1)];
    const float c = cosi[ix(s - 1)];
    esun[ix(s - 1)] = esuno[ix(s - 1)] = 0.0f;
    if (c <= kFacingLimit || g.grid.empty()) continue;
    list.clear();
    for (int k : candidates(s, cosi)) {
      const SideGeometry& o = sides_[ix(k - 1)];
      const Vec3 a{o.a, o.b, o.c};
      list.push_back({&o, &bounds_[ix(k - 1)], &pass[ix(k - 1)], a, dot(a, sun)});
    }
    float sumOn = 0.0f, sumOff = 0.0f;
    for (const Vec3& p : points_[ix(s - 1)]) {
      float f = 1.0f, h = 1.0f;
      bool shadow = false;
      for (const Candidate& cand : list) {
        const SideGeometry& o = *cand.side;
        const float along = dot(cand.a, Vec3{p[0] - o.origin[0], p[1] - o.origin[1], p[2] - o.origin[2]}) / cand.towardsSun;
        // The point lies on the sun's side of the candidate's plane: its ray
        // towards the sun never meets it (the meeting point found lies away
        // from the sun).
        if (along > 0.0f) continue;
        const Vec3 q{p[0] - sun[0] * along, p[1] - sun[1] * along, p[2] - sun[2] * along};
        const Vec3 d{q[0] - o.origin[0], q[1] - o.origin[1], q[2] - o.origin[2]};
        // Outside the polygon's band of v, or beyond its largest u, the
        // point is outside (inside_side_polygon counts no crossing there).
        const PolygonBounds& b = *cand.bounds;
        if (!b.any) continue;
        const float v = dot(d, o.axes[1]);
        if (v < b.lowY || v > b.highY) continue;
        const float u = dot(d, o.axes[0]);
        if (u > b.beyondX) continue;
        if (!inside_side_polygon(o, u, v)) continue;
        const SidePass& through = *cand.pass;
        if (through.opaque) {
          shadow = true;
          break;
        }
        f *= through.on;
        h *= through.off;
      }
      if (shadow) continue;
      sumOn += f;
      sumOff += h;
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
