// View factors of the shading module: sampling of each side's hemisphere,
// normalisation, the shading-off set and the analytic formulas.
#include "enginelib/shading_geometry.h"

#include "enginelib/run.h"
#include "enginelib/work_crew.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace enginelib {

namespace {

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

constexpr float kSampleThreshold = 5.0e-7f;
constexpr int kRings = 18;
constexpr int kSectors = 72;

Vec3 sub3(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross3(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Runs a step of the computation and turns a polygon failure into the
// module's dump and stop.
template <class F>
auto guarded(EngineRun& run, ShadingGeometry& g, F&& step) {
  try {
    return step();
  } catch (const PolygonFault& fault) {
    polygon_error_stop(run, g, fault);
  }
}

// The directions of the sampling, the same for every side.
struct SampleDirections {
  std::array<Vec3, kRings * kSectors> d{};
  std::array<float, kRings> w{};
  SampleDirections() {
    const float rad = kShadingPi / 180.0f;
    for (int i = 0; i < kRings; ++i) {
      const float theta = (2.5f + 5.0f * static_cast<float>(i)) * rad;
      const float st = std::sin(theta), ct = std::cos(theta);
      w[ix(i)] = st * ct;
      for (int j = 0; j < kSectors; ++j) {
        const float phi = (2.5f + 5.0f * static_cast<float>(j)) * rad;
        d[ix(i * kSectors + j)] = {st * std::cos(phi), st * std::sin(phi), ct};
      }
    }
  }
};

const SampleDirections& sample_directions() {
  static const SampleDirections directions;
  return directions;
}

// The uncovered part of polygon p, of the given area (polygon_area), by the
// shadows at order positions first..last; `top` for the polygon the caller
// asked about.
// `cuts`, when given, answers cuts asked again (the shadows stay as they are
// while the visible areas of a direction are found).
float uncovered(ProjectionState& st, CutMemo* cuts, int p, float area, int first, int last, bool top) {
  PolygonStore& s = st.polygons;
  float remaining = area;
  for (int k = first; k <= last && remaining > 0.0f; ++k) {
    const int shadow = st.order[ix(k)];
    const int count = s.count;
    const PolygonCut cut = cuts != nullptr ? cuts->cut(s, p, shadow, count) : qmv_polcut(s, p, shadow, count);
    if (cut.result == 0) continue;
    if (top && cut.result == p) return 0.0f;
    int piece = cut.result;
    if (piece == count + 1) s.count = piece;  // the new polygon is kept while the deeper level runs
    // The cut's area is polygon_area of the piece, which stays as it is.
    const float part = uncovered(st, cuts, piece, cut.area, k + 1, last, false);
    s.count = count;  // polygons of the deeper level are given up
    remaining = std::max(0.0f, remaining - part);
  }
  return remaining;
}

constexpr int kDirections = kRings * kSectors;

// What one sampling direction contributes before it is weighted: the
// receiving side's uncovered area unless the direction is level, and the
// uncovered areas of the shadows of candidates outside every volume, near
// to far (entries first_shadow.. of the shadow list of its share).
struct DirectionAreas {
  bool level = true;
  float own = 0.0f;
  int share = 0;
  int first_shadow = 0;
  int shadow_count = 0;
};
struct ShadowArea {
  int candidate = 0;
  float area = 0.0f;
};

// Samples direction n on `st` into out[n], its shadows appended to
// `shadows`, the list of share `share`; throws PolygonFault. What a
// direction gives depends on the direction alone, not on what `st` sampled
// before it.
void sample_direction(ProjectionState& st, CutMemo& cuts, const Vec3& up_local, int n, int share,
                      std::vector<DirectionAreas>& out, std::vector<ShadowArea>& shadows) {
  const SampleDirections& dirs = sample_directions();
  const int base = st.base_count;
  const Vec3& d = dirs.d[ix(n)];
  st.direction = d;
  st.polygons.count = base;
  qmv_polproj(st, &cuts);
  const int count = st.polygons.count;
  DirectionAreas& r = out[ix(n)];
  r.level = dot3(d, up_local) == 0.0f;
  r.share = share;
  if (!r.level) r.own = uncovered(st, &cuts, 1, polygon_area(st.polygons, 1), 2, count, true);
  r.first_shadow = static_cast<int>(shadows.size());
  for (int b = base + 1; b <= count; ++b) {
    const int poly = st.order[ix(b)];
    const int cand = st.shadow_candidate[ix(poly)];
    if (st.candidates[ix(cand)].volume != 0) continue;
    shadows.push_back({cand, uncovered(st, &cuts, poly, st.shadow_area[ix(poly)], 2, b - 1, true)});
  }
  r.shadow_count = static_cast<int>(shadows.size()) - r.first_shadow;
}

// Samples every direction on `st`, one after another; throws PolygonFault.
void sample_directions_on(ProjectionState& st, const Vec3& up_local, std::vector<DirectionAreas>& out,
                          std::vector<ShadowArea>& shadows) {
  CutMemo cuts;
  for (int n = 0; n < kDirections; ++n) sample_direction(st, cuts, up_local, n, 0, out, shadows);
}

// The sampling of the sides of a geometry on a crew of threads, each
// helper with its own copy of the projection state.
class SamplingCrew {
 public:
  // `threads`: at most this many share the directions, this one included.
  explicit SamplingCrew(unsigned threads) : crew_(std::min(threads, kSamplingThreads)) {
    states_.resize(ix(helpers()));
    cuts_.resize(ix(crew_.shares()));
  }
  int helpers() const { return crew_.shares() - 1; }

  // The areas of every direction, the directions taken from one counter
  // (the cost of a direction varies with its azimuth); the helpers each work
  // on a copy of `st`, this thread on `st` itself, and this thread takes the
  // last direction, so that `st` ends as after it. False when a direction
  // failed.
  bool sample(ProjectionState& st, const Vec3& up_local, std::vector<DirectionAreas>& out,
              std::vector<std::vector<ShadowArea>>& lists) {
    const int shares = crew_.shares();
    out.assign(ix(kDirections), DirectionAreas{});
    lists.assign(ix(shares), {});
    for (int h = 0; h + 1 < shares; ++h) states_[ix(h)] = st;
    try {
      crew_.runEach(ix(kDirections), [&](std::size_t n, int k) {
        ProjectionState& state = k + 1 == shares ? st : states_[ix(k)];
        sample_direction(state, cuts_[ix(k)], up_local, static_cast<int>(n), k, out, lists[ix(k)]);
      });
    } catch (...) {
      return false;
    }
    return true;
  }

 private:
  WorkCrew crew_;
  std::vector<ProjectionState> states_;  // [helper]
  std::vector<CutMemo> cuts_;            // [share]
};

}  // namespace

float dot3(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void drop_close_corners_3d(std::span<Vec3> c, int& count) {
  int m = count;
  if (m < 1) return;
  Vec3 prev = c[ix(m - 1)];
  int i = 0;
  while (i < m) {
    const Vec3 d = sub3(c[ix(i)], prev);
    const bool close = dot3(d, d) <= kCloseCornerSq;
    if (close && m > 3) {
      for (int k = i; k < m - 1; ++k) c[ix(k)] = c[ix(k + 1)];
      --m;
      continue;
    }
    if (close) break;
    prev = c[ix(i)];
    ++i;
  }
  count = m;
}

Vec3 to_side_coordinates(const ShadingGeometry& g, int flag, const Vec3& v) {
  if (flag % 2 != 0) {
    const Vec3 d = sub3(v, g.origin);
    Vec3 out{dot3(g.axis_u, d), dot3(g.axis_v, d), dot3(g.axis_n, d)};
    if (std::abs(out[2]) < 0.001f) out[2] = 0.0f;
    return out;
  }
  return {dot3(g.axis_u, v), dot3(g.axis_v, v), dot3(g.axis_n, v)};
}

void add_own_polygon(ShadingGeometry& g, int polygon, int side) {
  const int a = g.vertex_start[ix(side)] + 1, b = g.vertex_start[ix(side) + 1];
  std::array<float, kMaxPlateCorners> xs{}, ys{};
  int m = 0;
  for (int v = a; v <= b && m < kMaxPlateCorners; ++v, ++m) {
    const Vec3 d = sub3(g.vertices[ix(v)], g.origin);
    xs[ix(m)] = dot3(g.axis_u, d);
    ys[ix(m)] = dot3(g.axis_v, d);
  }
  set_polygon(g.projection.polygons, polygon, std::span<const float>(xs.data(), ix(m)),
              std::span<const float>(ys.data(), ix(m)));
}

void prepare_receiving_side(EngineRun& run, ShadingGeometry& g) {
  const int c = g.current_side;
  const ShadingSide& side = g.sides[ix(c)];
  if (!(side.area > 0.0f))
    shading_stop(run, g, "Side without area (view factors need one): " + side.name);
  const int f = g.vertex_start[ix(c)] + 1;
  g.origin = g.vertices[ix(f)];
  Vec3 u = sub3(g.vertices[ix(f + 1)], g.origin);
  const float len = std::sqrt(dot3(u, u));
  if (!(len > 0.0f)) shading_stop(run, g, "Side whose first edge has no length: " + side.name);
  for (float& x : u) x /= len;
  g.axis_u = u;
  g.axis_n = side.normal;
  g.axis_v = cross3(g.axis_n, g.axis_u);
  g.up_local = {g.axis_u[2], g.axis_v[2], g.axis_n[2]};

  ProjectionState& st = g.projection;
  PolygonStore& s = st.polygons;
  s.start[1] = 0;
  guarded(run, g, [&] {
    add_own_polygon(g, 1, c);
    st.base_count = 1;
    if (c + 2 <= g.side_count && g.sides[ix(c + 2)].host == c) {
      add_own_polygon(g, 2, c + 2);
      st.base_count = 2;
    }
  });
  s.count = st.base_count;
  st.order[1] = 1;
  st.order[2] = 2;
  st.receiving_area = side.area;
}

bool add_candidate_plate(EngineRun& run, ShadingGeometry& g, int& side) {
  ProjectionState& st = g.projection;
  const int s = side;
  const int f = g.vertex_start[ix(s)] + 1, l = g.vertex_start[ix(s) + 1];
  const int m = l - f + 1;
  if (m < 1) return false;
  // 1. In the receiving side's coordinates.
  std::array<Vec3, kMaxPlateCorners> p{};
  for (int v = 0; v < m && v < kMaxPlateCorners; ++v) {
    const Vec3 d = sub3(g.vertices[ix(f + v)], g.origin);
    p[ix(v)] = {dot3(g.axis_u, d), dot3(g.axis_v, d), dot3(g.axis_n, d)};
  }
  // 2. Cut to z >= 0.
  std::array<Vec3, 2 * kMaxPlateCorners> out{};
  int n = 0;
  float zmax = -1.0e30f;
  Vec3 prev = p[ix(m - 1)];
  for (int v = 0; v < m; ++v) {
    const Vec3& cur = p[ix(v)];
    if ((prev[2] > 0.0f && cur[2] < 0.0f) || (prev[2] < 0.0f && cur[2] > 0.0f)) {
      const float t = prev[2] / (prev[2] - cur[2]);
      out[ix(n++)] = {prev[0] + t * (cur[0] - prev[0]), prev[1] + t * (cur[1] - prev[1]), 0.0f};
    }
    if (cur[2] >= 0.0f) {
      out[ix(n++)] = cur;
      zmax = std::max(zmax, cur[2]);
    }
    prev = cur;
  }
  // 3. Height and close corners.
  if (n == 0 || zmax <= 0.001f) return false;
  drop_close_corners_3d(std::span<Vec3>(out.data(), ix(n)), n);
  if (n < 3) return false;
  float zlo = out[0][2], zhi = out[0][2];
  for (int v = 1; v < n; ++v) {
    zlo = std::min(zlo, out[ix(v)][2]);
    zhi = std::max(zhi, out[ix(v)][2]);
  }
  // 4. Two candidates.
  if (st.candidate_count + 2 > kCandidateCapacity)
    shading_stop(run, g, "Too many plates in front of side " + g.sides[ix(g.current_side)].name + ", at most",
                 kCandidateCapacity);
  if (st.candidate_vertex_count + 2 * n > kCandidateVertexCapacity)
    shading_stop(run, g, "Candidate outlines of side " + g.sides[ix(g.current_side)].name + " exceed",
                 kCandidateVertexCapacity);
  const Vec3 normal = to_side_coordinates(g, 2, g.sides[ix(s)].normal);
  for (int k = 0; k < 2; ++k) {
    const int cs = s + k;
    CandidateSide& c = st.candidates[ix(++st.candidate_count)];
    c.side = cs;
    c.host = g.sides[ix(cs)].host;
    c.volume = g.sides[ix(cs)].volume;
    c.first_vertex = st.candidate_vertex_count + 1;
    c.vertex_count = n;
    for (int v = 0; v < n; ++v)
      st.candidate_vertices[ix(c.first_vertex + v)] = k == 0 ? out[ix(n - 1 - v)] : out[ix(v)];
    st.candidate_vertex_count += n;
    c.normal = k == 0 ? normal : Vec3{-normal[0], -normal[1], -normal[2]};
    c.plane_constant = dot3(c.normal, st.candidate_vertices[ix(c.first_vertex)]);
    c.zmax = zhi;
    c.zmin = zlo;
  }
  side = s + 1;
  return true;
}

float visible_area(EngineRun& run, ShadingGeometry& g, int polygon, int first_position, int last_position) {
  return guarded(run, g, [&] {
    return uncovered(g.projection, nullptr, polygon, polygon_area(g.projection.polygons, polygon), first_position,
                     last_position, true);
  });
}

namespace {

void sample_side(EngineRun& run, ShadingGeometry& g, SamplingCrew& crew) {
  const int c = g.current_side;
  ShadingSide& C = g.sides[ix(c)];
  prepare_receiving_side(run, g);
  ProjectionState& st = g.projection;
  const bool with_opening = st.base_count == 2;

  // 2. Candidates: every plate but C's own and its opening.
  st.candidate_count = 0;
  st.candidate_vertex_count = 0;
  int lo = 0, hi = 0;
  if (c % 2 == 1) {
    lo = c;
    hi = with_opening ? c + 3 : c + 1;
  } else {
    lo = c - 1;
    hi = with_opening ? c + 2 : c;
  }
  for (int s = 1; s <= g.side_count; ++s) {
    if (s >= lo && s <= hi) continue;
    if (!add_candidate_plate(run, g, s)) continue;
    // s is now the plate's back side; an opening of this plate follows it.
    if (s + 2 <= g.side_count && g.sides[ix(s + 2)].host == s) {
      int o = s + 1;
      if (add_candidate_plate(run, g, o)) s = o;
    }
  }

  // 3. Flags.
  C.sky_sampled = C.ground_sampled = false;
  for (int k = 1; k <= st.candidate_count; ++k) {
    const ShadingSide& cs = g.sides[ix(st.candidates[ix(k)].side)];
    if (cs.z_max > C.z_min) C.sky_sampled = true;
    if (cs.z_min < C.z_max) C.ground_sampled = true;
  }
  C.obstructed = C.sky_sampled || C.ground_sampled;

  // 4. Analytic parts.
  const float nz = C.normal[2];
  if (!C.sky_sampled) C.sky_af_on = (1.0f + nz) / 2.0f * C.area;
  if (!C.ground_sampled) C.ground_af_on = (1.0f - nz) / 2.0f * C.area;
  if (!C.obstructed) return;

  // 5. Sampling. The directions' areas are found on helper threads when
  // there are any; they are weighted and summed one direction after
  // another, as they would be one at a time.
  for (int k = 1; k <= st.candidate_count; ++k) g.accumulator[ix(k)] = 0.0f;
  std::vector<DirectionAreas> areas;
  std::vector<std::vector<ShadowArea>> shadows;
  std::optional<ProjectionState> before;
  if (crew.helpers() > 0) before = st;
  if (crew.helpers() == 0 || !crew.sample(st, g.up_local, areas, shadows)) {
    // One thread, or a direction failed: one direction after another from
    // the start, so that a failure is reported with the state it arises in.
    if (before) st = *before;
    areas.assign(ix(kDirections), DirectionAreas{});
    shadows.assign(1, {});
    guarded(run, g, [&] { sample_directions_on(st, g.up_local, areas, shadows[0]); });
  }
  float sky = 0.0f, ground = 0.0f;
  const SampleDirections& dirs = sample_directions();
  for (int i = 0; i < kRings; ++i) {
    const float w = dirs.w[ix(i)];
    for (int j = 0; j < kSectors; ++j) {
      const int n = i * kSectors + j;
      const DirectionAreas& r = areas[ix(n)];
      if (!r.level) {
        if (dot3(dirs.d[ix(n)], g.up_local) > 0.0f) sky += r.own * w;
        else ground += r.own * w;
      }
      for (int k = 0; k < r.shadow_count; ++k) {
        const ShadowArea& a = shadows[ix(r.share)][ix(r.first_shadow + k)];
        g.accumulator[ix(a.candidate)] += a.area * w;
      }
    }
  }
  g.sky_sum = sky;
  g.ground_sum = ground;

  // 6. Results.
  const float t = kSampleThreshold * C.area;
  if (C.sky_sampled) {
    const float v = kSampleCellScale * sky;
    C.sky_af_on = v > t ? v : 0.0f;
  }
  if (C.ground_sampled) {
    const float v = kSampleCellScale * ground;
    C.ground_af_on = v > t ? v : 0.0f;
  }
  for (int k = 1; k <= st.candidate_count; ++k) {
    const float v = kSampleCellScale * g.accumulator[ix(k)];
    if (!(v > t)) continue;
    const int js = st.candidates[ix(k)].side;
    bool merged = false;
    for (SampledPair& e : g.sampled)
      if (e.from == js && e.to == c) {
        e.af = 0.5f * (e.af + v);
        merged = true;
        break;
      }
    if (merged) continue;
    if (static_cast<int>(g.sampled.size()) >= kSampledPairCapacity)
      polygon_error_stop(run, g, PolygonFault(kMsgSampledCapacity, 0, 0));
    g.sampled.push_back({c, js, v});
  }
}

}  // namespace

void sample_side_view_factors(EngineRun& run, ShadingGeometry& g, unsigned threads) {
  SamplingCrew crew(threads);
  sample_side(run, g, crew);
}

void normalise_side_view_factors(EngineRun& run, ShadingGeometry& g, int d) {
  ShadingSide& D = g.sides[ix(d)];
  float f = D.area, w = 0.0f;
  if (D.sky_sampled) w = D.sky_af_on;
  else f -= D.sky_af_on;
  if (D.ground_sampled) w += D.ground_af_on;
  else f -= D.ground_af_on;
  ++g.layout_version;  // the side's pairs are added
  const std::size_t first = g.pairs.size();
  for (const SampledPair& e : g.sampled) {
    if (e.from != d && e.to != d) continue;
    if (static_cast<int>(g.pairs.size()) >= kFinalPairCapacity)
      polygon_error_stop(run, g, PolygonFault(kMsgFinalCapacity, 0, 0));
    g.pairs.push_back({d, e.from == d ? e.to : e.from, e.af, 0.0f});
    w += e.af;
  }
  // A side whose sampled parts add up to 0 has nothing to scale.
  const float factor = w > 0.0f ? f / w : 1.0f;
  if (D.sky_sampled) D.sky_af_on *= factor;
  if (D.ground_sampled) D.ground_af_on *= factor;
  const float to_vf = factor / D.area;
  for (std::size_t i = first; i < g.pairs.size(); ++i) g.pairs[i].vf_on *= to_vf;
}

void build_shading_off_set(ShadingGeometry& g) {
  for (int k = 1; k <= g.side_count; ++k) {
    ShadingSide& s = g.sides[ix(k)];
    s.sky_af_off = s.sky_af_on;
    s.ground_af_off = s.ground_af_on;
  }
  for (FinalPair& p : g.pairs) p.vf_off = p.vf_on;
  ++g.layout_version;  // the device-removed view factors are set here

  // The chosen side of each named plate: the back of Revup and Revleft, the
  // front of the others; 0 when the plate is absent.
  std::array<int, kNamedPlates> side{};
  for (int i = 0; i < kNamedPlates; ++i) {
    const int surface = g.refs.plate[ix(i)];
    if (surface < 1 || surface >= static_cast<int>(g.surface_plate.size())) continue;
    const int plate = g.surface_plate[ix(surface)];
    side[ix(i)] = (i == kRevup || i == kRevleft) ? 2 * plate : 2 * plate - 1;
    if (side[ix(i)] > g.side_count) side[ix(i)] = 0;
  }
  auto vf = [&](int from, int to) {
    float sum = 0.0f;
    if (from == 0 || to == 0) return sum;
    for (const FinalPair& p : g.pairs)
      if (p.from == from && p.to == to) sum += p.vf_on;
    return sum;
  };
  auto sum_to = [&](int from, std::initializer_list<NamedPlate> plates) {
    float sum = 0.0f;
    for (NamedPlate p : plates) sum += vf(from, side[ix(p)]);
    return sum;
  };
  const auto R = {kRevup, kRevleft, kRevdown, kRevright};
  auto set = [&](NamedPlate plate, float sky, float ground) {
    const int s = side[ix(plate)];
    if (s == 0) return;
    ShadingSide& x = g.sides[ix(s)];
    x.sky_af_off = sky * x.area;
    x.ground_af_off = ground * x.area;
  };
  auto both = [&](NamedPlate plate, float S) { set(plate, (1.0f - S) / 2.0f, (1.0f - S) / 2.0f); };

  both(kWindowPlate, sum_to(side[kWindowPlate], R));
  {
    const int s = side[kWFup];
    const float P = vf(s, side[kRevup]);
    const float Q = sum_to(s, {kRevleft, kRevdown, kRevright});
    set(kWFup, 0.5f - P, 0.5f - Q);
  }
  both(kWFleft, sum_to(side[kWFleft], R));
  {
    const int s = side[kWFdown];
    const float S = sum_to(s, {kRevup, kRevleft, kRevright});
    const float V = vf(s, side[kRevdown]);
    set(kWFdown, 0.5f - S, 0.5f - V);
  }
  both(kWFright, sum_to(side[kWFright], R));
  auto reveal_sum = [&](NamedPlate own) {
    float sum = 0.0f;
    for (NamedPlate p : {kWFup, kWFleft, kWFdown, kWFright, kWindowPlate, kRevup, kRevleft, kRevdown, kRevright})
      if (p != own) sum += vf(side[ix(own)], side[ix(p)]);
    return sum;
  };
  set(kRevup, 0.0f, 1.0f - reveal_sum(kRevup));
  both(kRevleft, reveal_sum(kRevleft));
  set(kRevdown, 1.0f - reveal_sum(kRevdown), 0.0f);
  both(kRevright, reveal_sum(kRevright));

  // Device sides see and are seen by nothing with the device removed.
  for (int k = 1; k <= g.side_count; ++k) {
    if (!is_device_side(g.sides[ix(k)])) continue;
    if (std::find(side.begin(), side.end(), k) != side.end()) continue;
    for (FinalPair& p : g.pairs)
      if (p.from == k || p.to == k) p.vf_off = 0.0f;
  }
}

void build_assembly_list(ShadingGeometry& g) {
  g.assembly.clear();
  for (int k = 1; k <= g.side_count; ++k)
    if (g.sides[ix(k)].type_code != 0) g.assembly.push_back(k);
}

int assembly_position(const ShadingGeometry& g, int side) {
  const auto it = std::find(g.assembly.begin(), g.assembly.end(), side);
  return it == g.assembly.end() ? 0 : static_cast<int>(it - g.assembly.begin()) + 1;
}

SkyGroundFactors side_sky_ground_factors(const ShadingGeometry& g, int p) {
  const ShadingSide& s = g.sides[ix(g.assembly.at(ix(p - 1)))];
  if (!(s.area > 0.0f)) return {};
  return {s.sky_af_on / s.area, s.ground_af_on / s.area};
}

void shading_geometry(EngineRun& run, ShadingGeometry& g, const ShadingInputs& inputs, int number,
                      std::string_view folder) {
  read_surfdata(run, g, inputs, number, folder);
  for (int k = 1; k <= g.side_count; ++k) {
    ShadingSide& s = g.sides[ix(k)];
    s.sky_af_on = s.ground_af_on = 0.0f;
    s.obstructed = s.sky_sampled = s.ground_sampled = false;
  }
  const std::string key = sampling_key(g);
  const std::string store = view_factor_store_folder(folder);
  std::string refused;
  if (!load_sampled_view_factors(g, key, store, &refused)) {
    if (!refused.empty())
      run.listing(" Stored view factors " + refused + "; the entry is removed and the sides are sampled again");
    {
      SamplingCrew crew(kSamplingThreads);
      for (int k = 1; k <= g.side_count; ++k) {
        if (g.sides[ix(k)].volume != 0) continue;
        g.current_side = k;
        sample_side(run, g, crew);
      }
    }
    keep_sampled_view_factors(g, key, store);
  }
  for (int k = 1; k <= g.side_count; ++k)
    if (g.sides[ix(k)].obstructed) normalise_side_view_factors(run, g, k);
  build_shading_off_set(g);
  build_assembly_list(g);
}

// ------------------------------------------------------- analytic formulas

float vf_perpendicular_arctan(float a, float b) {
  if (!(a > 0.0f) || b < 0.0f)
    stop(" vf_perpendicular_arctan: the first ratio must be positive and the second not negative");
  const float r = std::sqrt(a * a + b * b);
  const float bt = b > 0.0f ? b * std::atan(1.0f / b) : 0.0f;
  return (a * std::atan(1.0f / a) + bt - r * std::atan(1.0f / r)) / (kViewFactorPi * a);
}

float vf_element_perpendicular(float b, float a) {
  const float r = std::sqrt(a * a + b * b);
  if (!(r > 0.0f) || a < 0.0f) stop(" vf_element_perpendicular: the ratios give no distance");
  const float t = a > 0.0f ? std::atan(1.0f / a) : kViewFactorPi / 2.0f;
  return (t - (a / r) * std::atan(1.0f / r)) / (2.0f * kViewFactorPi);
}

namespace {

float reveal_e(float H, float W, float a, float b) {
  const float d = H - 2.0f * a, c = W - 2.0f * a;
  if (!(d > 0.0f) || !(c > 0.0f)) stop(" Window in its reveal: the clear height and width must be positive");
  auto G = vf_perpendicular_arctan;
  return (G(b / d, (a + c) / d) - G(b / d, a / d)) * 2.0f * b / c * (a + d) / d +
         (G(b / c, (a + d) / c) - G(b / c, a / c)) * 2.0f * b / d * (a + c) / c;
}

}  // namespace

float window_reveal_sky_factor(float H, float W, float a, float b) {
  const float d = H - 2.0f * a, c = W - 2.0f * a;
  if (!(a > 0.0f) || !(b > 0.0f)) return c * d / 2.0f;
  const float e = reveal_e(H, W, a, b);
  return (1.0f - e) / 2.0f * c * d;
}

float window_reveal_factors(float H, float W, float a, float m, int k) {
  const float u = H - 2.0f * a, v = W - 2.0f * a;
  float Fw = 0.0f, Fh = 0.0f, Fv = 0.0f;
  if (m > 0.0f) {
    if (!(W > 0.0f) || !(H > 0.0f)) stop(" Window in its reveal: the reveal height and width must be positive");
    Fw = reveal_e(H, W, a, m);
    Fh = vf_perpendicular_arctan(m / W, H / W);
    Fv = vf_perpendicular_arctan(m / H, W / H);
  }
  const float B = H * W - (1.0f - Fw) * u * v - 2.0f * m * (W * Fh + H * Fv);
  const float A = 2.0f * (u + v + 1.9f * a);
  switch (k) {
    case 0: return (1.0f - Fw) * u * v;
    case 1: case 3: return m * W * Fh;
    case 2: case 4: return m * H * Fv;
    case 5: case 7:
    case 6: case 8:
      if (!(A != 0.0f)) stop(" Window in its reveal: the frame perimeter is 0");
      return (k == 5 || k == 7 ? (v + 1.9f * a) : u) / A * B;
    default: return 0.0f;
  }
}

}  // namespace enginelib
