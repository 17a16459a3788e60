// Plane geometry of the shading module: a store of convex 2-D polygons, the
// intersection of two of them (qmv_polcut) and the projection of the plates
// in front of a receiving side onto its plane along one direction, clipped
// to the side and ordered from near to far (qmv_polproj).
//
// Everything is single precision; lengths are metres in the plane
// coordinates of the receiving side (x, y in its plane, z the height above
// it). Numbering is 1-based throughout, as the stored data count it:
// polygon p = 1..count, its vertices start[p]+1 .. start[p+1] of the vertex
// table (entry 0 of every table is unused). Polygons are stored one after
// the other; a new polygon is always written as count+1 from start[count+1]
// and becomes part of the store only when its owner raises `count`.
//
// Every polygon is convex and counter-clockwise (positive area, inside to
// the left of each directed edge), with at least 3 vertices; the last vertex
// is followed by the first.
//
// An inconsistent geometry or a full store ends the engine run. The routines
// here throw PolygonFault with the message and the polygons to dump; the
// shading module (shading_geometry.h) turns it into its screen dump and the
// stop (polygon_error_stop), so this file needs no side table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace enginelib {

using Vec3 = std::array<float, 3>;

inline constexpr int kPolygonVertexCapacity = 8512;  // pv_dim: vertex slots of the store
inline constexpr int kPolygonCapacity = 266;         // p_dim: polygons of the store
inline constexpr int kPolygonBoxCapacity = 272;      // bounding boxes
inline constexpr int kCandidateCapacity = 400;       // candidate sides of one receiving side
// Candidate outlines: a plate of at most 5 corners cut by one plane keeps at
// most 6; each candidate holds one copy (two per plate).
inline constexpr int kCandidateOutlineMax = 6;
inline constexpr int kCandidateVertexCapacity = kCandidateCapacity * kCandidateOutlineMax;

// Vertex marks (meaningful only during one qmv_polcut).
inline constexpr std::int32_t kMarkNone = 0;
inline constexpr std::int32_t kMarkOutside = 2147483647;  // outside the other polygon
// -k: on the line of edge k of the other polygon (edge k runs from vertex k to
// the next vertex of that polygon); +k: coincident with vertex k of the
// other polygon (whose mark then holds this vertex's index).

// Distances and areas of the tests.
inline constexpr float kLineTolerance = 1.0e-6f;    // on an edge line
inline constexpr float kBoxOverlap = 0.001f;        // boxes must overlap by more than this
inline constexpr float kCloseCornerSq = 1.0e-6f;    // squared distance of corners that are one
inline constexpr float kCoincidentSq = 1.0e-8f;     // squared distance of vertices the marks link

// The messages of the polygon routines (shown as they stand).
inline constexpr const char* kMsgPolygonCapacity = "p_dim (qmvshade.inc) exceeded";
inline constexpr const char* kMsgVertexCapacity = "pv_dim (qmvshade.inc) exceeded";
inline constexpr const char* kMsgStartError = "start error in qmv_polcut";
inline constexpr const char* kMsgCrossError = "pl_cross-error in qmv_polcut";
inline constexpr const char* kMsgCloseError = "close error in qmv_polcut";
inline constexpr const char* kMsgNegativeCut = "a < 0 in qmv_polcut";
inline constexpr const char* kMsgNegativeProjection = "a < 0 in qmv_polproj";

// A failure of the polygon routines: the message and the polygons whose
// dumps go with it (0: none). Capacity messages dump no polygon; the
// projection's negative area dumps the projected polygon as `a`.
class PolygonFault : public std::runtime_error {
 public:
  PolygonFault(const std::string& message, int a, int b) : std::runtime_error(message), a_(a), b_(b) {}
  int a() const { return a_; }
  int b() const { return b_; }

 private:
  int a_;
  int b_;
};

// The polygon store. Tables are sized once at construction and reused.
struct PolygonStore {
  int count = 0;                    // polygons in use
  std::vector<float> x, y;          // [vertex 1..kPolygonVertexCapacity], 3 spare slots after
  std::vector<std::int32_t> mark;   // [vertex 1..kPolygonVertexCapacity], 3 spare slots after
  std::vector<int> start;           // [polygon 1..kPolygonCapacity + 1]; start[1] = 0
  std::vector<float> xmax, xmin, ymax, ymin;  // [polygon 1..kPolygonBoxCapacity]

  PolygonStore();

  int first(int p) const { return start[static_cast<std::size_t>(p)] + 1; }
  int last(int p) const { return start[static_cast<std::size_t>(p) + 1]; }
  int vertex_count(int p) const { return last(p) - first(p) + 1; }
  // The vertex after / before v on polygon p (cyclic).
  int next(int p, int v) const { return v == last(p) ? first(p) : v + 1; }
  int prev(int p, int v) const { return v == first(p) ? last(p) : v - 1; }
};

// Sets polygon p from the given corners (written from start[p]; sets
// start[p+1] and the box). Throws PolygonFault with the capacity messages
// when p or its vertices do not fit. Does not change `count`.
void set_polygon(PolygonStore& store, int p, std::span<const float> xs, std::span<const float> ys);
// The bounding box of polygon p from its vertices.
void set_polygon_box(PolygonStore& store, int p);

// Signed area by the shoelace formula, positive for counter-clockwise order.
float polygon_area(const PolygonStore& store, int p);

// Removes, cyclically, every corner whose squared distance to the preceding
// kept corner is at most 1e-6 (the first corner compared with the last),
// never going below 3 corners. xs and ys hold the corners 0..count-1;
// count is updated.
void drop_close_corners(std::span<float> xs, std::span<float> ys, int& count);

// Signed distance of vertex l from the line through vertices k and k2 of the
// store (positive: l lies to the right of k -> k2).
float line_distance(const PolygonStore& store, int l, int k, int k2);

struct VertexClassification {
  int verdict = 0;  // a: no vertex of a outside b; 0: a wholly outside one edge line of b; -1 otherwise
  int first = 0;    // verdict -1: the first vertex of a not outside b, 0 when all are outside
};
// Marks the vertices of polygon a against convex polygon b (the marks of
// both polygons' vertices change). The caller clears the marks first.
VertexClassification classify_polygon_vertices(PolygonStore& store, int a, int b);
// The same classification as the cut does it: four vertices at a time where
// the polygons allow (same marks and verdict as classify_polygon_vertices).
VertexClassification classify_polygon_vertices_by_lanes(PolygonStore& store, int a, int b);

struct PolygonCut {
  int result = 0;    // 0 no overlap; a when a lies inside b; b when b lies inside a; count+1 a new polygon
  float area = 0.0f;  // the overlap area, 0 when result is 0
};
// The intersection of polygons a and b of the store; `count` is the polygon
// count in use: a new intersection polygon is written as count+1 (its start
// and box set) and not counted. Throws PolygonFault on the failures of the
// walk and on capacity.
PolygonCut qmv_polcut(PolygonStore& store, int a, int b, int count);

// The first test of the cut: whether the boxes of a and b overlap by more
// than kBoxOverlap both ways (the cut gives nothing when they do not).
inline bool boxes_overlap(const PolygonStore& s, int a, int b) {
  const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  return s.xmin[ub] + kBoxOverlap < s.xmax[ua] && s.xmax[ub] - kBoxOverlap > s.xmin[ua] &&
         s.ymin[ub] + kBoxOverlap < s.ymax[ua] && s.ymax[ub] - kBoxOverlap > s.ymin[ua];
}

// The outcomes of cuts that are asked again while the two polygons stay as
// they were (the shadows of one direction are cut against each other by the
// ordering and by the visible-area recursion, often with the same pair). An
// outcome is kept per pair and given again only while neither polygon was
// written since: between two renews, the polygons are written only by the
// cuts made here, each of which gives the polygon it writes (count+1) a new
// version. A new intersection polygon is kept with its corners and box and
// written again as count+1; the capacity check of such a cut is made again,
// since count may differ. The marks are left as they were (they mean
// nothing outside a cut).
class CutMemo {
 public:
  CutMemo();
  // The polygons of the store hold new contents: every kept outcome is
  // given up.
  void renew();
  // qmv_polcut(store, a, b, count), or the same from an earlier cut of a
  // and b since renew.
  PolygonCut cut(PolygonStore& store, int a, int b, int count) {
    return boxes_overlap(store, a, b) ? cut_known_overlap(store, a, b, count) : PolygonCut{};
  }

 private:
  PolygonCut cut_known_overlap(PolygonStore& store, int a, int b, int count);
  struct Outcome {
    std::uint32_t epoch = 0;
    std::uint32_t version_a = 0, version_b = 0;
    int a = 0, b = 0;
    int kind = 0;         // 0 nothing, 1 a, 2 b, 3 a new polygon
    bool walked = false;  // the cut went on to make a new polygon (and checked its capacity)
    float area = 0.0f;
    int corner_count = 0;
    std::size_t corners = 0;  // kind 3: its box and then its corners in pool_
  };
  std::uint32_t epoch_ = 1;
  std::uint32_t tick_ = 0;
  std::vector<std::uint32_t> version_;  // [polygon]: when it was last written in this epoch
  std::vector<Outcome> outcomes_;
  std::vector<float> pool_;
};

// Where the edge from vertex `from` to vertex `to` of the current polygon
// leaves polygon `other`, trying other's edges from the one after `link`
// (the vertex or edge of other that the current point touches, 0 none).
struct LeavingPoint {
  bool found = false;
  float x = 0.0f, y = 0.0f;
  int link_value = 0;  // +U vertex U of other; -U the crossing with edge U
  int vertex = 0;      // the vertex of other when the point is one, else 0
};
LeavingPoint find_leaving_point(const PolygonStore& store, int from, int to, int other, int link);

// The dump of polygon p: " Pol:" and p (4 columns), a line per vertex with
// its number (6), x and y (12.7), a blank and its mark (4), the box lines and
// the area line. Nothing for p < 1.
std::vector<std::string> dump_polygon(const PolygonStore& store, int p);

// ----------------------------------------------------------- projection

// A candidate side of the receiving side: a plate side that may hide part
// of its hemisphere, in the receiving side's coordinates.
struct CandidateSide {
  int side = 0;              // side number in the side table
  int host = 0;              // that side's host side (opening), 0 none
  int volume = 0;            // that side's side volume
  int first_vertex = 0;      // its outline: candidate vertices first_vertex .. first_vertex+vertex_count-1
  int vertex_count = 0;
  Vec3 normal{};             // unit normal in the receiving side's axes
  float plane_constant = 0.0f;  // normal . any vertex
  float zmax = 0.0f, zmin = 0.0f;
};

// The state of one sampling direction around one receiving side.
struct ProjectionState {
  PolygonStore polygons;        // polygon 1 the receiving side, 2 its opening when present
  int base_count = 1;           // the receiving side's own polygons (1 or 2)
  float receiving_area = 0.0f;  // area of the receiving side (net of its opening)
  Vec3 direction{};             // unit direction in the receiving side's axes (z: cos to its normal)

  int candidate_count = 0;
  std::vector<CandidateSide> candidates;   // [1..kCandidateCapacity]
  int candidate_vertex_count = 0;
  std::vector<Vec3> candidate_vertices;    // [1..kCandidateVertexCapacity]

  // Shadows: polygons base_count+1 .. polygons.count, each cast by a
  // candidate; order[i] the polygon at position i (positions 1..count),
  // near to far after qmv_polproj.
  std::vector<int> shadow_candidate;  // [polygon]
  std::vector<float> shadow_area;     // [polygon]: polygon_area of the shadow
  std::vector<int> order;             // [position]

  ProjectionState();
};

// Projects every candidate facing against the direction onto the receiving
// plane, clips it to polygon 1 and keeps the shadows that cover more than
// 0.001 of the receiving area, then orders them near to far. Leaves the
// polygon count at the last shadow. Throws PolygonFault.
// With `cuts`, the ordering's cuts go through it, renewed once the shadows
// are made.
void qmv_polproj(ProjectionState& state, CutMemo* cuts = nullptr);

// The order rule of qmv_polproj: whether the shadow at order position k must
// go in front of the one at position i (k's side is an opening of i's side,
// or the shadows overlap and k's plane is nearer along the direction at the
// centroid of the overlap).
bool shadow_in_front(ProjectionState& state, int i, int k);

}  // namespace enginelib
