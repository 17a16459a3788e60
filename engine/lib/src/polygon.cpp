// Convex polygon store, intersection and projection of the shading module.
#include "enginelib/polygon.h"

#include "enginelib/fortio.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace enginelib {

namespace {

constexpr float kTinyDet = 1.1754944e-38f;  // smallest normal single

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

[[noreturn, gnu::cold, gnu::noinline]] void polygon_capacity_fault(bool polygons) {
  throw PolygonFault(polygons ? kMsgPolygonCapacity : kMsgVertexCapacity, 0, 0);
}

inline void check_polygon_capacity(const PolygonStore& s, int p, int vertices) {
  if (p > kPolygonCapacity) polygon_capacity_fault(true);
  if (s.start[ix(p)] + vertices > kPolygonVertexCapacity) polygon_capacity_fault(false);
}

[[gnu::always_inline]] inline void widen_box(PolygonStore& s, int p, float x, float y) {
  s.xmax[ix(p)] = std::max(s.xmax[ix(p)], x);
  s.xmin[ix(p)] = std::min(s.xmin[ix(p)], x);
  s.ymax[ix(p)] = std::max(s.ymax[ix(p)], y);
  s.ymin[ix(p)] = std::min(s.ymin[ix(p)], y);
}

[[gnu::always_inline]] inline void start_box(PolygonStore& s, int p, float x, float y) {
  s.xmax[ix(p)] = s.xmin[ix(p)] = x;
  s.ymax[ix(p)] = s.ymin[ix(p)] = y;
}

// 1 / sqrt(q), refined by one Newton step.
float reciprocal_length(float q) {
  float r = 1.0f / std::sqrt(q);
  r = r * (1.5f - 0.5f * q * r * r);
  return r;
}

// Vertices that the marks may link as one point: within 0.1 mm.
bool near(const PolygonStore& s, int v, int w) {
  const float dx = s.x[ix(v)] - s.x[ix(w)], dy = s.y[ix(v)] - s.y[ix(w)];
  return dx * dx + dy * dy <= kCoincidentSq;
}

}  // namespace

// Three slots past the last vertex let the vertices be read four at a time.
PolygonStore::PolygonStore()
    : x(ix(kPolygonVertexCapacity) + 4),
      y(ix(kPolygonVertexCapacity) + 4),
      mark(ix(kPolygonVertexCapacity) + 4),
      start(ix(kPolygonCapacity) + 2),
      xmax(ix(kPolygonBoxCapacity) + 1),
      xmin(ix(kPolygonBoxCapacity) + 1),
      ymax(ix(kPolygonBoxCapacity) + 1),
      ymin(ix(kPolygonBoxCapacity) + 1) {}

void set_polygon(PolygonStore& s, int p, std::span<const float> xs, std::span<const float> ys) {
  const int m = static_cast<int>(std::min(xs.size(), ys.size()));
  check_polygon_capacity(s, p, m);
  const int base = s.start[ix(p)];
  for (int i = 0; i < m; ++i) {
    s.x[ix(base + i + 1)] = xs[ix(i)];
    s.y[ix(base + i + 1)] = ys[ix(i)];
  }
  s.start[ix(p) + 1] = base + m;
  if (m > 0) set_polygon_box(s, p);
}

void set_polygon_box(PolygonStore& s, int p) {
  const int f = s.first(p), l = s.last(p);
  if (l < f) return;
  start_box(s, p, s.x[ix(f)], s.y[ix(f)]);
  for (int i = f + 1; i <= l; ++i) widen_box(s, p, s.x[ix(i)], s.y[ix(i)]);
}

namespace {

// polygon_area: the terms of the corners in their order, the last corner's
// (to the first) at the end.
[[gnu::always_inline]] inline float area_of(const PolygonStore& s, int p) {
  const int f = s.first(p), l = s.last(p);
  if (l < f) return 0.0f;
  const float* x = s.x.data();
  const float* y = s.y.data();
  float sum = 0.0f;
  for (int i = f; i < l; ++i) sum += x[i] * y[i + 1] - x[i + 1] * y[i];
  sum += x[l] * y[f] - x[f] * y[l];
  return 0.5f * sum;
}

}  // namespace

float polygon_area(const PolygonStore& s, int p) { return area_of(s, p); }

namespace {

// drop_close_corners on corners held in spans or from two pointers.
template <class Corners>
[[gnu::always_inline]] inline void drop_close(Corners xs, Corners ys, int& count) {
  int m = count;
  if (m < 1) return;
  float px = xs[ix(m - 1)], py = ys[ix(m - 1)];
  int i = 0;
  // Each pass either removes a corner or moves on: at most 2m steps.
  while (i < m) {
    const float dx = xs[ix(i)] - px, dy = ys[ix(i)] - py;
    if (dx * dx + dy * dy <= kCloseCornerSq && m > 3) {
      for (int k = i; k < m - 1; ++k) {
        xs[ix(k)] = xs[ix(k + 1)];
        ys[ix(k)] = ys[ix(k + 1)];
      }
      --m;
      continue;
    }
    if (dx * dx + dy * dy <= kCloseCornerSq) break;  // would go below 3 corners
    px = xs[ix(i)];
    py = ys[ix(i)];
    ++i;
  }
  count = m;
}

}  // namespace

void drop_close_corners(std::span<float> xs, std::span<float> ys, int& count) { drop_close(xs, ys, count); }

namespace {

[[gnu::always_inline]] inline float distance_to_line(const PolygonStore& s, int l, int k, int k2) {
  const float ex = s.x[ix(k2)] - s.x[ix(k)], ey = s.y[ix(k2)] - s.y[ix(k)];
  const float q = ex * ex + ey * ey;
  if (q <= 0.0f) return 0.0f;  // no line through one point
  return (ex * (s.y[ix(k)] - s.y[ix(l)]) - ey * (s.x[ix(k)] - s.x[ix(l)])) * reciprocal_length(q);
}

}  // namespace

float line_distance(const PolygonStore& s, int l, int k, int k2) { return distance_to_line(s, l, k, k2); }

namespace {

// Edge k of polygon b (first vertex fb, last lb): the vertices after and
// before k, k itself, the edge's direction and its reciprocal_length, which
// only an edge of some length has.
struct EdgeLine {
  int kn = 0, kp = 0;
  float xk = 0.0f, yk = 0.0f, ex = 0.0f, ey = 0.0f, rl = 0.0f;
  bool usable = false;
};
[[gnu::always_inline]] inline EdgeLine edge_line(const PolygonStore& s, int k, int fb, int lb) {
  EdgeLine e;
  e.kn = k == lb ? fb : k + 1;
  e.kp = k == fb ? lb : k - 1;
  e.xk = s.x[ix(k)];
  e.yk = s.y[ix(k)];
  e.ex = s.x[ix(e.kn)] - e.xk;
  e.ey = s.y[ix(e.kn)] - e.yk;
  const float q = e.ex * e.ex + e.ey * e.ey;
  e.usable = !(q <= 0.0f);
  if (e.usable) e.rl = reciprocal_length(q);
  return e;
}

// One vertex l of a, not one with either end of edge k of b, at distance d
// from that edge's line (positive outside): its mark and the counts of the
// classification (kp the vertex of b before k).
[[gnu::always_inline]] inline void mark_vertex(PolygonStore& s, int l, float d, int k, int kp, int fb, int lb, int& outside,
                        int& not_inside) {
  std::int32_t& ml = s.mark[ix(l)];
  if (ml == kMarkOutside) {
    if (d >= -kLineTolerance) ++not_inside;
  } else if (d > kLineTolerance) {
    ml = kMarkOutside;
    ++outside;
    ++not_inside;
  } else if (d >= -kLineTolerance) {
    ++not_inside;
    // On two edge lines: the corner between them, when l is really there
    // (nearly collinear edges have long stretches within the tolerance
    // of both lines).
    if (ml > 0) {
      // Already one with a vertex of b: a further edge line through that
      // vertex (collinear edges) does not undo it.
    } else if (k == lb && ml == -fb && near(s, l, fb)) {
      ml = fb;
      s.mark[ix(fb)] = l;
    } else if (ml == -kp && near(s, l, k)) {
      ml = k;
      s.mark[ix(k)] = l;
    } else {
      ml = -k;
    }
  }
}

// The verdict once every edge line of b was gone through.
VertexClassification classification_end(const PolygonStore& s, int a, int outside) {
  VertexClassification out;
  if (outside == 0) {
    out.verdict = a;
    return out;
  }
  out.verdict = -1;
  for (int l = s.first(a); l <= s.last(a); ++l)
    if (s.mark[ix(l)] < kMarkOutside) {
      out.first = l;
      break;
    }
  return out;
}

// classify_polygon_vertices with the number of a's vertices already marked
// outside b given.
VertexClassification classify_marked(PolygonStore& s, int a, int b, int outside) {
  const int fa = s.first(a), la = s.last(a), na = la - fa + 1;
  const int fb = s.first(b), lb = s.last(b);
  VertexClassification out;
  for (int k = fb; k <= lb; ++k) {
    const EdgeLine line = edge_line(s, k, fb, lb);
    if (!line.usable) continue;  // an edge of no length has no line to test against
    const int kn = line.kn, kp = line.kp;
    const float xk = line.xk, yk = line.yk, ex = line.ex, ey = line.ey, rl = line.rl;
    int not_inside = 0;
    for (int l = fa; l <= la; ++l) {
      std::int32_t& ml = s.mark[ix(l)];
      if (ml == k || ml == kn) {
        ++not_inside;
        continue;
      }
      const float d = (ex * (yk - s.y[ix(l)]) - ey * (xk - s.x[ix(l)])) * rl;
      mark_vertex(s, l, d, k, kp, fb, lb, outside, not_inside);
    }
    if (not_inside == na) {
      out.verdict = outside > 0 ? 0 : a;
      out.first = 0;
      return out;
    }
    if (outside == na) break;  // every vertex is already outside
  }
  return classification_end(s, a, outside);
}

#if defined(__SSE2__)
constexpr int kLaneVertexLimit = 64;  // polygons of at most this many vertices are classified four at a time

// classify_marked with the distances of four vertices of a from an edge line
// of b found at once, each by the same single-precision operations in the
// same order as one at a time. A vertex that is well inside the line and
// not one with either end of the edge changes nothing, so only the others
// are looked at, one after another in their order. a and b must not share
// vertex slots (the marks of b's vertices change on the way).
[[gnu::always_inline]] inline VertexClassification classify_marked_lanes(PolygonStore& s, int a, int b, int outside) {
  const int fa = s.first(a), la = s.last(a), na = la - fa + 1;
  const int fb = s.first(b), lb = s.last(b);
  const int groups = (na + 3) / 4;
  const float* xa = s.x.data() + fa;
  const float* ya = s.y.data() + fa;
  const std::int32_t* ma = s.mark.data() + fa;
  alignas(16) float dist[kLaneVertexLimit];
  const std::uint64_t present = na >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << na) - 1;
  const __m128 inner = _mm_set1_ps(-kLineTolerance);

  VertexClassification out;
  for (int k = fb; k <= lb; ++k) {
    const EdgeLine line = edge_line(s, k, fb, lb);
    if (!line.usable) continue;  // an edge of no length has no line to test against
    const int kn = line.kn, kp = line.kp;
    const float xk = line.xk, yk = line.yk, ex = line.ex, ey = line.ey, rl = line.rl;
    const __m128 vex = _mm_set1_ps(ex), vey = _mm_set1_ps(ey), vxk = _mm_set1_ps(xk), vyk = _mm_set1_ps(yk),
                 vrl = _mm_set1_ps(rl);
    const __m128i vk = _mm_set1_epi32(k), vkn = _mm_set1_epi32(kn);
    std::uint64_t look = 0;
    for (int g = 0; g < groups; ++g) {
      const __m128 vx = _mm_loadu_ps(xa + 4 * g), vy = _mm_loadu_ps(ya + 4 * g);
      const __m128 d = _mm_mul_ps(
          _mm_sub_ps(_mm_mul_ps(vex, _mm_sub_ps(vyk, vy)), _mm_mul_ps(vey, _mm_sub_ps(vxk, vx))), vrl);
      _mm_store_ps(dist + 4 * g, d);
      const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ma + 4 * g));
      const __m128i ends = _mm_or_si128(_mm_cmpeq_epi32(m, vk), _mm_cmpeq_epi32(m, vkn));
      const __m128 hit = _mm_or_ps(_mm_cmpge_ps(d, inner), _mm_castsi128_ps(ends));
      look |= static_cast<std::uint64_t>(_mm_movemask_ps(hit)) << (4 * g);
    }
    look &= present;
    int not_inside = 0;
    while (look != 0) {
      const int i = std::countr_zero(look);
      look &= look - 1;
      const int l = fa + i;
      std::int32_t& ml = s.mark[ix(l)];
      if (ml == k || ml == kn) {
        ++not_inside;
        continue;
      }
      mark_vertex(s, l, dist[i], k, kp, fb, lb, outside, not_inside);
    }
    if (not_inside == na) {
      out.verdict = outside > 0 ? 0 : a;
      out.first = 0;
      return out;
    }
    if (outside == na) break;  // every vertex is already outside
  }
  return classification_end(s, a, outside);
}
#endif

// The classification of a against b that the cut uses: four vertices at a
// time where that applies, the same marks and verdict as one at a time.
[[gnu::always_inline]] inline VertexClassification classify_for_cut(PolygonStore& s, int a, int b, int outside) {
#if defined(__SSE2__)
  const int na = s.vertex_count(a);
  const int nb = s.vertex_count(b);
  const bool apart = s.last(a) < s.first(b) || s.last(b) < s.first(a);
  if (na >= 1 && na <= kLaneVertexLimit && nb >= 1 && nb <= kLaneVertexLimit && apart)
    return classify_marked_lanes(s, a, b, outside);
#endif
  return classify_marked(s, a, b, outside);
}

}  // namespace

VertexClassification classify_polygon_vertices_by_lanes(PolygonStore& s, int a, int b) {
  int outside = 0;
  for (int l = s.first(a); l <= s.last(a); ++l) outside += s.mark[ix(l)] == kMarkOutside ? 1 : 0;
  return classify_for_cut(s, a, b, outside);
}

VertexClassification classify_polygon_vertices(PolygonStore& s, int a, int b) {
  // Vertices of a marked outside b so far (marks only ever become "outside").
  int outside = 0;
  for (int l = s.first(a); l <= s.last(a); ++l) outside += s.mark[ix(l)] == kMarkOutside ? 1 : 0;
  return classify_marked(s, a, b, outside);
}

namespace {

[[gnu::always_inline]] inline LeavingPoint leaving_point(const PolygonStore& s, int from, int to, int other, int link) {
  LeavingPoint out;
  const int fo = s.first(other), lo = s.last(other), no = lo - fo + 1;
  const float px = s.x[ix(from)], py = s.y[ix(from)];
  const float ex = s.x[ix(to)] - px, ey = s.y[ix(to)] - py;
  int u = link >= fo && link <= lo ? (link == lo ? fo : link + 1) : fo;
  const int tries = link >= fo && link <= lo ? no - 1 : no;
  for (int t = 0; t < tries; ++t, u = (u == lo ? fo : u + 1)) {
    const int un = u == lo ? fo : u + 1;
    if (std::abs(s.mark[ix(u)]) == from) {
      out = {true, s.x[ix(u)], s.y[ix(u)], u, u};
      return out;
    }
    if (std::abs(s.mark[ix(un)]) == from) {
      out = {true, s.x[ix(un)], s.y[ix(un)], un, un};
      return out;
    }
    const float gx = s.x[ix(un)] - s.x[ix(u)], gy = s.y[ix(un)] - s.y[ix(u)];
    const float det = ey * gx - ex * gy;
    if (std::abs(det) <= kTinyDet) continue;
    // P + t e = U + r g
    const float wx = s.x[ix(u)] - px, wy = s.y[ix(u)] - py;
    const float tpar = (wy * gx - wx * gy) / det;
    const float rpar = (ex * wy - ey * wx) / det;
    if (tpar >= 0.0f && tpar <= 1.0f && rpar >= 0.0f && rpar <= 1.0f) {
      out = {true, px + tpar * ex, py + tpar * ey, -u, 0};
      return out;
    }
  }
  return out;
}

}  // namespace

LeavingPoint find_leaving_point(const PolygonStore& s, int from, int to, int other, int link) {
  return leaving_point(s, from, to, other, link);
}

namespace {

// Steps 4 and 5 of the cut: the walk around the intersection of a and b
// (both partly inside the other), written as polygon n from start[n]. Returns
// the number of points; on a failure of the walk `fault` names it.
int walk_intersection(PolygonStore& s, int a, int b, int n, const VertexClassification& ca,
                      const VertexClassification& cb, const char*& fault) {
  const int na = s.vertex_count(a), nb = s.vertex_count(b);
  const int base = s.start[ix(n)];

  // 4. The start point.
  int cur = a, oth = b, pos = 0, f = 0;
  int marker = 0;
  float sx = 0.0f, sy = 0.0f;
  if (ca.first != 0) {
    pos = ca.first;
    marker = pos;
    f = s.mark[ix(pos)];
    sx = s.x[ix(pos)];
    sy = s.y[ix(pos)];
  } else if (cb.first != 0) {
    cur = b;
    oth = a;
    pos = cb.first;
    marker = pos;
    f = s.mark[ix(pos)];
    sx = s.x[ix(pos)];
    sy = s.y[ix(pos)];
  } else {
    bool found = false;
    for (int v = s.first(a); v <= s.last(a) && !found; ++v) {
      const int vn = s.next(a, v);
      const LeavingPoint lp = leaving_point(s, v, vn, b, 0);
      if (lp.found) {
        found = true;
        pos = v;
        marker = -v;
        f = lp.link_value;
        sx = lp.x;
        sy = lp.y;
      }
    }
    if (!found) {
      fault = kMsgStartError;
      return 0;
    }
  }
  const int start_marker = marker, start_link = f;
  bool side = false;
  const bool start_side = side;
  int points = 1;
  s.x[ix(base + 1)] = sx;
  s.y[ix(base + 1)] = sy;
  start_box(s, n, sx, sy);

  // 5. The walk; every step appends a point, so it ends within na + nb steps.
  while (true) {
    int r = s.next(cur, pos);
    if (f != 0 && s.mark[ix(r)] == kMarkOutside) {
      const int linked = std::abs(f);
      const int after = s.next(oth, linked);
      const bool change = s.mark[ix(after)] != kMarkOutside || distance_to_line(s, after, pos, r) < 0.0f;
      if (change) {
        std::swap(cur, oth);
        pos = linked;
        f = marker;  // the same point seen from the other polygon: its link is the old position
        r = s.next(cur, pos);
        side = !side;
      }
    }
    float px = 0.0f, py = 0.0f;
    if (s.mark[ix(r)] == kMarkOutside) {
      const LeavingPoint lp = leaving_point(s, pos, r, oth, std::abs(f));
      if (!lp.found) {
        fault = kMsgCrossError;
        return 0;
      }
      marker = -pos;
      f = lp.link_value;
      px = lp.x;
      py = lp.y;
    } else {
      marker = r;
      f = s.mark[ix(r)];
      px = s.x[ix(r)];
      py = s.y[ix(r)];
      pos = r;
    }
    const bool closed = side == start_side ? (marker == start_marker && f == start_link)
                                           : (marker == start_link && f == start_marker);
    if (closed) break;
    if (points == na + nb) {
      fault = kMsgCloseError;
      return 0;
    }
    ++points;
    s.x[ix(base + points)] = px;
    s.y[ix(base + points)] = py;
    widen_box(s, n, px, py);
  }
  return points;
}

// Whether the m points from vertex f on turn left (or run straight) at
// every corner.
[[gnu::always_inline]] inline bool convex_points(const PolygonStore& s, int f, int m) {
  const int l = f + m - 1;
  auto next = [&](int v) { return v == l ? f : v + 1; };
  for (int v = f; v <= l; ++v) {
    const int w = next(v), u = next(w);
    const double ex = double(s.x[ix(w)]) - s.x[ix(v)], ey = double(s.y[ix(w)]) - s.y[ix(v)];
    const double gx = double(s.x[ix(u)]) - s.x[ix(w)], gy = double(s.y[ix(u)]) - s.y[ix(w)];
    const double cross = ex * gy - ey * gx;
    // A right turn by more than 1e-4 radians.
    if (cross < 0.0 && cross * cross > 1.0e-8 * (ex * ex + ey * ey) * (gx * gx + gy * gy)) return false;
  }
  return true;
}

bool convex(const PolygonStore& s, int p) { return convex_points(s, s.first(p), s.vertex_count(p)); }

// The intersection of convex a and b by clipping a against each edge line
// of b, written as polygon n from start[n] (its box set), beginning with the
// first vertex of a that is not outside b, as the walk does. Returns the
// number of points (the capacity for na + nb points was checked).
int clip_convex(PolygonStore& s, int a, int b, int n) {
  const int na = s.vertex_count(a), nb = s.vertex_count(b);
  std::vector<double> px, py, qx, qy;
  px.reserve(ix(na + nb));
  py.reserve(ix(na + nb));
  // Start at the first vertex of a that is not outside b.
  int first = s.first(a);
  for (int v = s.first(a); v <= s.last(a); ++v)
    if (s.mark[ix(v)] != kMarkOutside) {
      first = v;
      break;
    }
  for (int k = 0, v = first; k < na; ++k, v = s.next(a, v)) {
    px.push_back(s.x[ix(v)]);
    py.push_back(s.y[ix(v)]);
  }
  for (int k = s.first(b); k <= s.last(b) && !px.empty(); ++k) {
    const int kn = s.next(b, k);
    const double ax = s.x[ix(k)], ay = s.y[ix(k)];
    const double ex = double(s.x[ix(kn)]) - ax, ey = double(s.y[ix(kn)]) - ay;
    const double len = std::sqrt(ex * ex + ey * ey);
    if (len <= 0.0) continue;
    // Signed distance, positive outside (to the right of the edge).
    auto out = [&](double x, double y) { return (ex * (ay - y) - ey * (ax - x)) / len; };
    qx.clear();
    qy.clear();
    const std::size_t m = px.size();
    for (std::size_t i = 0; i < m; ++i) {
      const std::size_t j = (i + 1) % m;
      const double di = out(px[i], py[i]), dj = out(px[j], py[j]);
      const bool ii = di <= kLineTolerance, ij = dj <= kLineTolerance;
      if (ii) {
        qx.push_back(px[i]);
        qy.push_back(py[i]);
      }
      if (ii != ij && std::abs(di - dj) > 0.0) {
        const double t = di / (di - dj);
        if (t > 0.0 && t < 1.0) {
          qx.push_back(px[i] + t * (px[j] - px[i]));
          qy.push_back(py[i] + t * (py[j] - py[i]));
        }
      }
    }
    px.swap(qx);
    py.swap(qy);
  }
  const int base = s.start[ix(n)];
  const int m = std::min(static_cast<int>(px.size()), na + nb);
  for (int i = 0; i < m; ++i) {
    s.x[ix(base + 1 + i)] = static_cast<float>(px[ix(i)]);
    s.y[ix(base + 1 + i)] = static_cast<float>(py[ix(i)]);
  }
  if (m > 0) {
    start_box(s, n, s.x[ix(base + 1)], s.y[ix(base + 1)]);
    for (int i = 1; i < m; ++i) widen_box(s, n, s.x[ix(base + 1 + i)], s.y[ix(base + 1 + i)]);
  }
  return m;
}

}  // namespace

namespace {

// Steps 2 to 8 of the cut of a and b whose boxes overlap; `walked` tells
// whether it went on to make a new polygon as count+1.
[[gnu::always_inline]] inline PolygonCut cut_overlapping(PolygonStore& s, int a, int b, int count, bool& walked) {
  // 2. Marks: only those of the two polygons are read during this cut.
  for (int i = s.first(a); i <= s.last(a); ++i) s.mark[ix(i)] = kMarkNone;
  for (int i = s.first(b); i <= s.last(b); ++i) s.mark[ix(i)] = kMarkNone;
  int result = 0;
  // No vertex is marked outside yet: the first classification marks only
  // a's vertices outside, b's at most as one with a vertex of a (a polygon
  // cut with itself is counted as always).
  const VertexClassification ca = classify_for_cut(s, a, b, 0);
  VertexClassification cb{};
  if (ca.verdict == a) {
    result = a;
  } else if (ca.verdict == 0) {
    result = 0;
  } else {
    cb = a == b ? classify_polygon_vertices(s, b, a) : classify_for_cut(s, b, a, 0);
    if (cb.verdict == b) result = b;
    else if (cb.verdict == 0) result = 0;
    else result = -1;
  }

  walked = result == -1;
  if (result == -1) {
    // 3. The intersection becomes polygon n.
    const int n = count + 1;
    check_polygon_capacity(s, n, s.vertex_count(a) + s.vertex_count(b));
    const char* fault = nullptr;
    int m = walk_intersection(s, a, b, n, ca, cb, fault);
    // A walk that closes on fewer than 3 points, or on an outline that is not
    // convex, went astray as well (the intersection of two convex polygons
    // that overlap is convex).
    if (fault == nullptr && (m < 3 || !convex_points(s, s.start[ix(n)] + 1, m))) fault = kMsgCloseError;
    if (fault != nullptr) {
      // The walk lost its way: edges of the two polygons on one line, or
      // several vertices on one edge line, make the marks ambiguous. Two
      // convex polygons still have a well-defined intersection; only when
      // one of them is not convex is the geometry really broken.
      if (!convex(s, a) || !convex(s, b)) throw PolygonFault(fault, a, b);
      m = clip_convex(s, a, b, n);
    }
    // 7. Close.
    const int base = s.start[ix(n)];
    drop_close(s.x.data() + base + 1, s.y.data() + base + 1, m);
    if (m >= 3) {
      s.start[ix(n) + 1] = base + m;
      result = n;
    } else {
      result = 0;
    }
  }

  // 8. Area.
  if (result == 0) return {};
  const float area = area_of(s, result);
  if (area < -0.001f) throw PolygonFault(kMsgNegativeCut, a, b);
  if (area <= 0.0f) return {};
  return {result, area};
}

}  // namespace

PolygonCut qmv_polcut(PolygonStore& s, int a, int b, int count) {
  // 1. Boxes.
  if (!boxes_overlap(s, a, b)) return {};
  bool walked = false;
  return cut_overlapping(s, a, b, count, walked);
}

namespace {
constexpr std::size_t kMemoSlots = 4096;  // outcomes kept, one per slot (a pair takes a fixed slot)
std::size_t memo_slot(int a, int b) { return (ix(a) * 271u + ix(b)) & (kMemoSlots - 1); }
}  // namespace

CutMemo::CutMemo() : version_(ix(kPolygonCapacity) + 2), outcomes_(kMemoSlots) {}

void CutMemo::renew() {
  ++epoch_;
  pool_.clear();
}

PolygonCut CutMemo::cut_known_overlap(PolygonStore& s, int a, int b, int count) {
  const int n = count + 1;
  Outcome& o = outcomes_[memo_slot(a, b)];
  if (a != b && o.epoch == epoch_ && o.a == a && o.b == b && o.version_a == version_[ix(a)] &&
      o.version_b == version_[ix(b)]) {
    if (o.walked) check_polygon_capacity(s, n, s.vertex_count(a) + s.vertex_count(b));
    switch (o.kind) {
      case 1: return {a, o.area};
      case 2: return {b, o.area};
      case 3: break;
      default: return {};
    }
    // The kept intersection becomes polygon n again, with its box.
    const float* r = pool_.data() + o.corners;
    const int m = o.corner_count;
    const int base = s.start[ix(n)];
    s.xmax[ix(n)] = r[0];
    s.xmin[ix(n)] = r[1];
    s.ymax[ix(n)] = r[2];
    s.ymin[ix(n)] = r[3];
    for (int i = 0; i < m; ++i) {
      s.x[ix(base + 1 + i)] = r[4 + 2 * i];
      s.y[ix(base + 1 + i)] = r[5 + 2 * i];
    }
    s.start[ix(n) + 1] = base + m;
    version_[ix(n)] = ++tick_;
    return {n, o.area};
  }
  bool walked = false;
  const PolygonCut cut = cut_overlapping(s, a, b, count, walked);
  // Polygon n may have been written (also by a walk that came to nothing).
  if (walked) version_[ix(n)] = ++tick_;
  if (a == b || a == n || b == n) return cut;
  o.epoch = epoch_;
  o.a = a;
  o.b = b;
  o.version_a = version_[ix(a)];
  o.version_b = version_[ix(b)];
  o.walked = walked;
  o.area = cut.area;
  if (cut.result == 0) {
    o.kind = 0;
  } else if (cut.result == a) {
    o.kind = 1;
  } else if (cut.result == b) {
    o.kind = 2;
  } else {
    o.kind = 3;
    o.corners = pool_.size();
    const int f = s.first(n), m = s.vertex_count(n);
    o.corner_count = m;
    pool_.resize(o.corners + 4 + 2 * ix(m));
    float* r = pool_.data() + o.corners;
    r[0] = s.xmax[ix(n)];
    r[1] = s.xmin[ix(n)];
    r[2] = s.ymax[ix(n)];
    r[3] = s.ymin[ix(n)];
    for (int i = 0; i < m; ++i) {
      r[4 + 2 * i] = s.x[ix(f + i)];
      r[5 + 2 * i] = s.y[ix(f + i)];
    }
  }
  return cut;
}

std::vector<std::string> dump_polygon(const PolygonStore& s, int p) {
  std::vector<std::string> lines;
  if (p < 1 || p > kPolygonCapacity) return lines;
  lines.push_back(" Pol:" + fortio::formatI(p, 4));
  for (int i = s.first(p); i <= s.last(p); ++i)
    lines.push_back(fortio::formatI(i, 6) + fortio::formatF(s.x[ix(i)], 12, 7) + fortio::formatF(s.y[ix(i)], 12, 7) +
                    " " + fortio::formatI(s.mark[ix(i)], 4));
  lines.push_back("     pxmax, pxmin:" + fortio::formatF(s.xmax[ix(p)], 12, 7) + fortio::formatF(s.xmin[ix(p)], 12, 7));
  lines.push_back("     pymax, pymin:" + fortio::formatF(s.ymax[ix(p)], 12, 7) + fortio::formatF(s.ymin[ix(p)], 12, 7));
  lines.push_back("             area:" + fortio::formatF(polygon_area(s, p), 12, 7));
  return lines;
}

// ----------------------------------------------------------- projection

ProjectionState::ProjectionState()
    : candidates(ix(kCandidateCapacity) + 1),
      candidate_vertices(ix(kCandidateVertexCapacity) + 1),
      shadow_candidate(ix(kPolygonCapacity) + 2),
      shadow_area(ix(kPolygonCapacity) + 2),
      order(ix(kPolygonCapacity) + 2) {}

namespace {

bool in_front(ProjectionState& st, int i, int k, CutMemo* cuts) {
  PolygonStore& s = st.polygons;
  const int pi = st.order[ix(i)], pk = st.order[ix(k)];
  const CandidateSide& ci = st.candidates[ix(st.shadow_candidate[ix(pi)])];
  const CandidateSide& ck = st.candidates[ix(st.shadow_candidate[ix(pk)])];
  if (ck.host != 0 && ck.host == ci.side) return true;
  if (!(ci.zmax - ck.zmin > 0.001f)) return false;
  const PolygonCut cut = cuts != nullptr ? cuts->cut(s, pi, pk, s.count) : qmv_polcut(s, pi, pk, s.count);
  if (cut.result == 0) return false;
  float cx = 0.0f, cy = 0.0f;
  const int f = s.first(cut.result), l = s.last(cut.result);
  for (int v = f; v <= l; ++v) {
    cx += s.x[ix(v)];
    cy += s.y[ix(v)];
  }
  const float nv = static_cast<float>(l - f + 1);
  cx /= nv;
  cy /= nv;
  const Vec3& d = st.direction;
  const float di = ci.normal[0] * d[0] + ci.normal[1] * d[1] + ci.normal[2] * d[2];
  const float dk = ck.normal[0] * d[0] + ck.normal[1] * d[1] + ck.normal[2] * d[2];
  const float ti = (ci.plane_constant - ci.normal[0] * cx - ci.normal[1] * cy) / di;
  const float tk = (ck.plane_constant - ck.normal[0] * cx - ck.normal[1] * cy) / dk;
  return tk < ti;
}

}  // namespace

bool shadow_in_front(ProjectionState& st, int i, int k) { return in_front(st, i, k, nullptr); }

void qmv_polproj(ProjectionState& st, CutMemo* cuts) {
  PolygonStore& s = st.polygons;
  const Vec3& d = st.direction;
  float sx = 0.0f, sy = 0.0f;
  if (d[2] > 0.001f) {
    sx = d[0] / d[2];
    sy = d[1] / d[2];
  } else {
    sx = d[0] * 1000000.0f;
    sy = d[1] * 1000000.0f;
  }
  const float area1 = st.receiving_area;
  for (int c = 1; c <= st.candidate_count; ++c) {
    const CandidateSide& cand = st.candidates[ix(c)];
    const float nd = cand.normal[0] * d[0] + cand.normal[1] * d[1] + cand.normal[2] * d[2];
    if (!(nd < -0.001f)) continue;
    const int n = s.count + 1;
    check_polygon_capacity(s, n, cand.vertex_count);
    const int base = s.start[ix(n)];
    const Vec3& lastv = st.candidate_vertices[ix(cand.first_vertex + cand.vertex_count - 1)];
    float rx = lastv[0] - sx * lastv[2], ry = lastv[1] - sy * lastv[2];
    int kept = 0;
    // The box and the area (the sum of polygon_area, term after term in its
    // order) of the corners kept, found on the way.
    float xmax = 0.0f, xmin = 0.0f, ymax = 0.0f, ymin = 0.0f, sum = 0.0f;
    for (int v = 0; v < cand.vertex_count; ++v) {
      const Vec3& p = st.candidate_vertices[ix(cand.first_vertex + v)];
      const float qx = p[0] - sx * p[2], qy = p[1] - sy * p[2];
      const float dx = qx - rx, dy = qy - ry;
      if (std::sqrt(dx * dx + dy * dy) > 0.001f) {
        ++kept;
        s.x[ix(base + kept)] = qx;
        s.y[ix(base + kept)] = qy;
        if (kept == 1) {
          xmax = xmin = qx;
          ymax = ymin = qy;
        } else {
          xmax = std::max(xmax, qx);
          xmin = std::min(xmin, qx);
          ymax = std::max(ymax, qy);
          ymin = std::min(ymin, qy);
          sum += rx * qy - qx * ry;
        }
        rx = qx;
        ry = qy;
      }
    }
    if (kept < 3) continue;
    s.start[ix(n) + 1] = base + kept;
    s.xmax[ix(n)] = xmax;
    s.xmin[ix(n)] = xmin;
    s.ymax[ix(n)] = ymax;
    s.ymin[ix(n)] = ymin;
    sum += rx * s.y[ix(base + 1)] - s.x[ix(base + 1)] * ry;  // the last corner to the first
    const float area = 0.5f * sum;
    if (area < -0.001f) throw PolygonFault(kMsgNegativeProjection, n, 0);
    if (area <= 0.001f) continue;
    const PolygonCut cut = boxes_overlap(s, 1, n) ? qmv_polcut(s, 1, n, n) : PolygonCut{};
    if (cut.result == 0) continue;
    if (cut.area / area1 <= 0.001f) continue;
    s.count = n;
    st.order[ix(n)] = n;
    st.shadow_candidate[ix(n)] = c;
    // The cut's area is polygon_area of the outline the shadow takes over.
    st.shadow_area[ix(n)] = cut.area;
    if (cut.result != n) {
      const int from = s.first(cut.result), m = s.vertex_count(cut.result);
      for (int v = 0; v < m; ++v) {
        s.x[ix(base + 1 + v)] = s.x[ix(from + v)];
        s.y[ix(base + 1 + v)] = s.y[ix(from + v)];
      }
      s.start[ix(n) + 1] = base + m;
      s.xmax[ix(n)] = s.xmax[ix(cut.result)];
      s.xmin[ix(n)] = s.xmin[ix(cut.result)];
      s.ymax[ix(n)] = s.ymax[ix(cut.result)];
      s.ymin[ix(n)] = s.ymin[ix(cut.result)];
    }
  }

  // Near to far.
  if (cuts != nullptr) cuts->renew();
  for (int i = st.base_count + 1; i <= s.count - 1; ++i) {
    for (int k = i + 1; k <= s.count; ++k) {
      if (in_front(st, i, k, cuts)) {
        const int moved = st.order[ix(k)];
        for (int j = k; j > i; --j) st.order[ix(j)] = st.order[ix(j - 1)];
        st.order[ix(i)] = moved;
      }
    }
  }
}

}  // namespace enginelib
