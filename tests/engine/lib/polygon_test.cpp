// Polygon store, intersection and projection of the shading module.
#include "enginelib/polygon.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace enginelib;

struct Pt {
  double x, y;
};

// Appends polygon count+1 to the store and counts it.
int add(PolygonStore& s, const std::vector<Pt>& pts) {
  std::vector<float> xs, ys;
  for (const Pt& p : pts) {
    xs.push_back(static_cast<float>(p.x));
    ys.push_back(static_cast<float>(p.y));
  }
  const int p = s.count + 1;
  if (p == 1) s.start[1] = 0;
  set_polygon(s, p, xs, ys);
  s.count = p;
  return p;
}

std::vector<Pt> square(double x0, double y0, double side) {
  return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

std::vector<Pt> regular(double cx, double cy, double r, int n, double phase) {
  std::vector<Pt> out;
  for (int i = 0; i < n; ++i) {
    const double a = phase + 2.0 * M_PI * i / n;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return out;
}

// Independent oracle: clips a convex polygon by another (Sutherland-Hodgman)
// in double precision and returns the area.
double clip_area(std::vector<Pt> subject, const std::vector<Pt>& clip) {
  for (std::size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
    const Pt a = clip[i], b = clip[(i + 1) % clip.size()];
    auto inside = [&](const Pt& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0.0; };
    std::vector<Pt> out;
    for (std::size_t j = 0; j < subject.size(); ++j) {
      const Pt p = subject[j], q = subject[(j + 1) % subject.size()];
      const bool ip = inside(p), iq = inside(q);
      if (ip) out.push_back(p);
      if (ip != iq) {
        const double dp = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const double dq = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        const double t = dp / (dp - dq);
        out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
      }
    }
    subject = out;
  }
  double area = 0.0;
  for (std::size_t i = 0; i < subject.size(); ++i) {
    const Pt p = subject[i], q = subject[(i + 1) % subject.size()];
    area += p.x * q.y - q.x * p.y;
  }
  return 0.5 * area;
}

bool counter_clockwise_convex(const PolygonStore& s, int p) {
  const int n = s.vertex_count(p);
  for (int i = 0; i < n; ++i) {
    const int a = s.first(p) + i, b = s.first(p) + (i + 1) % n, c = s.first(p) + (i + 2) % n;
    const float cross = (s.x[b] - s.x[a]) * (s.y[c] - s.y[b]) - (s.y[b] - s.y[a]) * (s.x[c] - s.x[b]);
    if (cross < -1e-5f) return false;
  }
  return true;
}

TEST(PolygonArea, ShoelaceSignFollowsOrientation) {
  PolygonStore s;
  const int ccw = add(s, {{0, 0}, {2, 0}, {2, 1.5}, {0, 1.5}});
  const int cw = add(s, {{0, 0}, {0, 1.5}, {2, 1.5}, {2, 0}});
  const int tri = add(s, {{0, 0}, {4, 0}, {1, 3}});
  EXPECT_FLOAT_EQ(polygon_area(s, ccw), 3.0f);
  EXPECT_FLOAT_EQ(polygon_area(s, cw), -3.0f);
  EXPECT_FLOAT_EQ(polygon_area(s, tri), 6.0f);
}

TEST(DropCloseCorners, RemovesCyclicallyButKeepsThree) {
  struct Case {
    std::vector<Pt> in;
    int expected;
  };
  const Case cases[] = {
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4},                   // nothing close
      {{{0, 0}, {0.0005, 0}, {1, 0}, {1, 1}, {0, 1}}, 4},      // half a millimetre after a corner
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.0004, 0.0004}}, 4}, // the first corner is compared with the last
      {{{0, 0}, {0.002, 0}, {1, 0}, {1, 1}}, 4},               // 2 mm apart: both stay
      {{{0, 0}, {0.0001, 0}, {0.0002, 0}}, 3},                 // never below 3
  };
  for (const Case& c : cases) {
    std::vector<float> xs, ys;
    for (const Pt& p : c.in) {
      xs.push_back(static_cast<float>(p.x));
      ys.push_back(static_cast<float>(p.y));
    }
    int n = static_cast<int>(xs.size());
    drop_close_corners(xs, ys, n);
    EXPECT_EQ(n, c.expected) << "first case corner count " << c.in.size();
  }
  // The corner removed is the later one; the earlier stays in place.
  std::vector<float> xs{0, 0.0005f, 1, 1, 0}, ys{0, 0, 0, 1, 1};
  int n = 5;
  drop_close_corners(xs, ys, n);
  EXPECT_FLOAT_EQ(xs[0], 0.0f);
  EXPECT_FLOAT_EQ(xs[1], 1.0f);
}

TEST(PolygonCut, TouchingOrBarelyOverlappingBoxesGiveNothingAndMarkNothing) {
  const double offsets[] = {1.0, 0.9995, 0.999};  // shared edge, 0.5 mm and 1 mm overlap of the boxes
  for (double dx : offsets) {
    PolygonStore s;
    const int a = add(s, square(0, 0, 1));
    const int b = add(s, square(dx, 0, 1));
    for (auto& m : s.mark) m = 0;
    const PolygonCut cut = qmv_polcut(s, a, b, s.count);
    EXPECT_EQ(cut.result, 0) << dx;
    EXPECT_EQ(cut.area, 0.0f);
    for (int v = 1; v <= s.last(b); ++v) EXPECT_EQ(s.mark[v], 0) << dx;
  }
}

TEST(PolygonCut, ContainedPolygonReturnsItselfWithoutNewPolygon) {
  PolygonStore s;
  const int big = add(s, square(0, 0, 4));
  const int small = add(s, regular(2, 2, 1, 6, 0.3));
  const int before = s.start[s.count + 1];
  PolygonCut cut = qmv_polcut(s, small, big, s.count);
  EXPECT_EQ(cut.result, small);
  EXPECT_NEAR(cut.area, 1.5 * std::sqrt(3.0), 1e-5);
  cut = qmv_polcut(s, big, small, s.count);
  EXPECT_EQ(cut.result, small);
  EXPECT_EQ(s.start[s.count + 1], before);
}

TEST(PolygonCut, IdenticalSquaresLinkTheirVertices) {
  PolygonStore s;
  const int a = add(s, square(0, 0, 2));
  const int b = add(s, square(0, 0, 2));
  const PolygonCut cut = qmv_polcut(s, a, b, s.count);
  EXPECT_EQ(cut.result, a);
  EXPECT_FLOAT_EQ(cut.area, 4.0f);
  for (int i = 0; i < 4; ++i) {
    const int va = s.first(a) + i, vb = s.first(b) + i;
    EXPECT_EQ(s.mark[va], vb) << i;  // coincident with vertex vb of b
    EXPECT_EQ(s.mark[vb], va) << i;
  }
}

TEST(PolygonCut, TriangleAcrossOneEdgeMakesANewCounterClockwisePolygon) {
  PolygonStore s;
  const int sq = add(s, square(0, 0, 2));
  // Vertex 1 outside, vertices 2 and 3 inside; the triangle crosses the
  // square's right edge x = 2.
  const int tri = add(s, {{3, 0.5}, {1.5, 1.5}, {1, 0.5}});
  const int count = s.count;
  const PolygonCut cut = qmv_polcut(s, tri, sq, count);
  ASSERT_EQ(cut.result, count + 1);
  EXPECT_EQ(s.count, count);  // not counted
  const int n = cut.result;
  const double expected = clip_area({{3, 0.5}, {1.5, 1.5}, {1, 0.5}}, square(0, 0, 2));
  EXPECT_NEAR(cut.area, expected, 1e-5);
  EXPECT_NEAR(polygon_area(s, n), expected, 1e-5);
  EXPECT_TRUE(counter_clockwise_convex(s, n));
  // It starts with the first triangle vertex inside the square.
  EXPECT_FLOAT_EQ(s.x[s.first(n)], 1.5f);
  EXPECT_FLOAT_EQ(s.y[s.first(n)], 1.5f);
  EXPECT_EQ(s.vertex_count(n), 4);
  EXPECT_FLOAT_EQ(s.xmax[n], 2.0f);
  EXPECT_FLOAT_EQ(s.xmin[n], 1.0f);
}

// Overlap areas of many convex pairs against the double-precision oracle,
// in both argument orders: crossings without inside vertices, shared
// vertices and edges on the same line included.
TEST(PolygonCut, OverlapAreasMatchAnIndependentClipper) {
  struct Pair {
    std::vector<Pt> a, b;
  };
  std::vector<Pair> pairs = {
      {square(0, 0, 1), square(0.5, 0.25, 1)},                           // corner overlap
      {square(0, 0, 1), regular(0.5, 0.5, 0.7071068, 4, 0.0)},           // diamond: an octagon, no vertex inside
      {square(0, 0, 2), {{-1, 0.5}, {3, 0.5}, {3, 1.5}, {-1, 1.5}}},     // a band through the square
      {square(0, 0, 1), square(0.5, 0, 1)},                              // two edges on the same lines
      {square(0, 0, 1), {{0, 0}, {2, 0}, {0, 2}}},                       // shared corner, shared edges
      {regular(0, 0, 1, 6, 0.0), regular(0.6, 0.2, 0.9, 5, 0.4)},
      {regular(0, 0, 1, 3, 0.0), regular(0, 0, 1, 3, M_PI)},             // star of David: a hexagon
      {{{0, 0}, {4, 0}, {4, 1}, {0, 1}}, {{1, -1}, {2, -1}, {2, 3}, {1, 3}}},  // a cross
  };
  // Grid squares and rectangles whose corners fall on each other's edges and
  // corners.
  for (int i = -4; i <= 4; ++i)
    for (int j = -4; j <= 4; ++j)
      pairs.push_back({square(0, 0, 1), {{0.25 * i, 0.25 * j}, {0.25 * i + 0.5, 0.25 * j}, {0.25 * i + 0.5, 0.25 * j + 1.5},
                                         {0.25 * i, 0.25 * j + 1.5}}});
  for (int k = 0; k < 24; ++k) {
    const double angle = 0.26 * k;
    pairs.push_back({regular(0, 0, 1, 4 + k % 3, 0.1), regular(0.3 * std::cos(angle), 0.5 * std::sin(angle), 0.8,
                                                             3 + k % 4, angle)});
  }
  // Rectangles with extra corners on their edges (as clipped shadows have
  // them), sharing edge lines and corners with the other polygon.
  auto midpoints = [](double x0, double y0, double w, double h) {
    return std::vector<Pt>{{x0, y0},         {x0 + w / 2, y0},     {x0 + w, y0},    {x0 + w, y0 + h / 3},
                           {x0 + w, y0 + h}, {x0, y0 + h},         {x0, y0 + h / 2}};
  };
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      pairs.push_back({midpoints(0, 0, 0.625, 0.625), midpoints(-0.25 + 0.125 * i, 0.125 * j - 0.25, 0.875, 0.5)});
      pairs.push_back({midpoints(0, 0, 0.625, 0.625), square(0.125 * i - 0.375, 0.125 * j - 0.375, 0.75)});
    }
  // Two pieces of the delivered case whose edges run nearly on one line: a
  // shadow with a corner 0.8 micrometre off the edge of the other.
  pairs.push_back({{{0.1, 1.5}, {0.0767327, 1.5}, {0.0, 1.4}, {0.0, 1.3635954}, {0.0000008, 0.1000011}, {0.1, 0.2303226}},
                   {{0.0, 0.0}, {0.1, 0.1303225}, {0.1, 0.2303243}, {0.0000008, 0.1000009}}});
  std::srand(7);
  auto rnd = [] { return std::rand() / static_cast<double>(RAND_MAX); };
  for (int k = 0; k < 300; ++k)
    pairs.push_back({regular(rnd() - 0.5, rnd() - 0.5, 0.2 + rnd(), 3 + k % 6, 6.3 * rnd()),
                     regular(rnd() - 0.5, rnd() - 0.5, 0.2 + rnd(), 3 + (k / 6) % 6, 6.3 * rnd())});
  int index = 0;
  for (const Pair& p : pairs) {
    for (int order = 0; order < 2; ++order) {
      PolygonStore s;
      const int a = add(s, order == 0 ? p.a : p.b);
      const int b = add(s, order == 0 ? p.b : p.a);
      const PolygonCut cut = qmv_polcut(s, a, b, s.count);
      const double expected = clip_area(p.a, p.b);
      EXPECT_NEAR(cut.area, expected, 2e-5 + 1e-5 * expected) << "pair " << index << " order " << order;
      if (cut.result == s.count + 1) {
        EXPECT_TRUE(counter_clockwise_convex(s, cut.result)) << "pair " << index;
      }
    }
    ++index;
  }
}

// The cut classifies four vertices at a time; it must give the marks and
// the verdict of the one-at-a-time classification bit for bit, also where
// vertices lie on edge lines, on each other or were marked outside before.
// Corners on a coarse grid make such ties common.
TEST(PolygonCut, ClassificationFourAtATimeMatchesOneAtATime) {
  std::srand(11);
  auto pick = [](int n) { return std::rand() % n; };
  auto polygon = [&](int corners) {
    // Convex, counter-clockwise: corners of a grid-snapped circle, some
    // repeated on their edges.
    const double cx = 0.25 * pick(9) - 1.0, cy = 0.25 * pick(9) - 1.0, r = 0.25 * (1 + pick(8));
    const double phase = 0.3927 * pick(16);
    std::vector<Pt> out;
    for (int i = 0; i < corners; ++i) {
      const double a = phase + 2.0 * M_PI * i / corners;
      out.push_back({std::round((cx + r * std::cos(a)) * 8.0) / 8.0, std::round((cy + r * std::sin(a)) * 8.0) / 8.0});
    }
    return out;
  };
  int compared = 0, verdicts[3] = {0, 0, 0};
  for (int trial = 0; trial < 6000; ++trial) {
    const std::vector<Pt> pa = trial % 7 == 0 ? square(0, 0, 1) : polygon(3 + pick(10));
    const std::vector<Pt> pb = trial % 5 == 0 ? square(0.125 * pick(9) - 0.5, 0.125 * pick(9) - 0.5, 1)
                                              : polygon(3 + pick(10));
    PolygonStore one, four;
    for (PolygonStore* s : {&one, &four}) {
      add(*s, pa);
      add(*s, pb);
    }
    // Some vertices already outside, as the second classification of a cut
    // may find them.
    const int premark = trial % 3 == 0 ? pick(1 << 6) : 0;
    for (int i = 0; i < 6 && i < one.vertex_count(1); ++i)
      if (premark & (1 << i)) one.mark[one.first(1) + i] = four.mark[four.first(1) + i] = kMarkOutside;
    // a against b, then b against a with the links the first pass left, as
    // the cut does.
    for (const auto& [a, b] : {std::pair{1, 2}, std::pair{2, 1}}) {
      const VertexClassification c1 = classify_polygon_vertices(one, a, b);
      const VertexClassification c4 = classify_polygon_vertices_by_lanes(four, a, b);
      ASSERT_EQ(c1.verdict, c4.verdict) << "trial " << trial << " a " << a;
      ASSERT_EQ(c1.first, c4.first) << "trial " << trial << " a " << a;
      for (int v = 1; v <= one.last(2); ++v)
        ASSERT_EQ(one.mark[v], four.mark[v]) << "trial " << trial << " a " << a << " vertex " << v;
      ++verdicts[c1.verdict == a ? 0 : c1.verdict == 0 ? 1 : 2];
      ++compared;
    }
  }
  EXPECT_EQ(compared, 12000);
  // Every verdict occurred many times.
  for (int n : verdicts) EXPECT_GT(n, 300);
}

TEST(PolygonCut, CapacityOfPolygonsAndVerticesIsCheckedBeforeStoring) {
  {
    PolygonStore s;
    const int a = add(s, square(0, 0, 1));
    const int b = add(s, square(0.5, 0.5, 1));
    try {
      qmv_polcut(s, a, b, kPolygonCapacity);
      FAIL() << "no capacity fault";
    } catch (const PolygonFault& f) {
      EXPECT_STREQ(f.what(), "p_dim (qmvshade.inc) exceeded");
      EXPECT_EQ(f.a(), 0);
    }
  }
  {
    PolygonStore s;
    const int a = add(s, square(0, 0, 1));
    const int b = add(s, square(0.5, 0.5, 1));
    s.start[3] = kPolygonVertexCapacity - 7;  // the next polygon would start near the end
    try {
      qmv_polcut(s, a, b, 2);
      FAIL() << "no capacity fault";
    } catch (const PolygonFault& f) {
      EXPECT_STREQ(f.what(), "pv_dim (qmvshade.inc) exceeded");
    }
  }
}

// The outcome of a cut and, for a new polygon, its corners and box, bit for bit.
void expect_same_cut(const PolygonStore& got_store, const PolygonCut& got, const PolygonStore& want_store,
                     const PolygonCut& want, const std::string& what) {
  ASSERT_EQ(got.result, want.result) << what;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got.area), std::bit_cast<std::uint32_t>(want.area)) << what;
  const int n = want.result;
  if (n <= 0 || n != want_store.count + 1) return;
  ASSERT_EQ(got_store.vertex_count(n), want_store.vertex_count(n)) << what;
  for (int v = want_store.first(n); v <= want_store.last(n); ++v) {
    EXPECT_EQ(got_store.x[v], want_store.x[v]) << what << " vertex " << v;
    EXPECT_EQ(got_store.y[v], want_store.y[v]) << what << " vertex " << v;
  }
  EXPECT_EQ(got_store.xmax[n], want_store.xmax[n]) << what;
  EXPECT_EQ(got_store.xmin[n], want_store.xmin[n]) << what;
  EXPECT_EQ(got_store.ymax[n], want_store.ymax[n]) << what;
  EXPECT_EQ(got_store.ymin[n], want_store.ymin[n]) << what;
}

// Overlapping, nested, touching and apart convex polygons.
PolygonStore memo_fixture() {
  PolygonStore s;
  add(s, square(0, 0, 2));
  add(s, square(0.5, 0.5, 1));                 // inside 1
  add(s, regular(2, 1, 0.8, 5, 0.3));          // across an edge of 1
  add(s, regular(1, 1, 3, 6, 0.1));            // holds 1
  add(s, square(2, 0, 1));                     // shares an edge with 1
  add(s, regular(1.9, 1.9, 0.5, 3, 1.0));      // over a corner of 1
  add(s, square(5, 5, 1));                     // apart
  return s;
}

TEST(PolygonCutMemo, RepeatedCutsGiveWhatTheCutGives) {
  PolygonStore with = memo_fixture(), plain = memo_fixture();
  const int stable = with.count;
  CutMemo memo;
  memo.renew();
  // Every ordered pair twice, the second time one polygon later, as the
  // recursion asks them.
  for (int round = 0; round < 2; ++round)
    for (int a = 1; a <= stable; ++a)
      for (int b = 1; b <= stable; ++b) {
        const int count = stable + round;
        const PolygonCut got = memo.cut(with, a, b, count);
        const PolygonCut want = qmv_polcut(plain, a, b, count);
        plain.count = count;
        expect_same_cut(with, got, plain, want,
                        "round " + std::to_string(round) + " cut " + std::to_string(a) + "," + std::to_string(b));
        plain.count = stable;
      }
}

TEST(PolygonCutMemo, APieceWrittenAgainIsCutAfresh) {
  PolygonStore with = memo_fixture(), plain = memo_fixture();
  const int stable = with.count;
  CutMemo memo;
  memo.renew();
  // Two different pieces of polygon 3 take polygon stable+1 in turn; each is
  // then cut against 3 again, and the second must not get the first one's
  // outcome (its own area).
  for (const auto& [a, b] : {std::pair{1, 3}, std::pair{5, 3}, std::pair{1, 3}}) {
    const PolygonCut piece = memo.cut(with, a, b, stable);
    const PolygonCut want_piece = qmv_polcut(plain, a, b, stable);
    expect_same_cut(with, piece, plain, want_piece, "piece " + std::to_string(a));
    ASSERT_EQ(piece.result, stable + 1);
    with.count = plain.count = stable + 1;
    const PolygonCut got = memo.cut(with, stable + 1, 3, stable + 1);
    const PolygonCut want = qmv_polcut(plain, stable + 1, 3, stable + 1);
    plain.count = stable + 1;
    expect_same_cut(with, got, plain, want, "piece of " + std::to_string(a) + " against 3");
    with.count = plain.count = stable;
  }
  // New contents of a stable polygon count after renew.
  EXPECT_EQ(memo.cut(with, 1, 2, stable).result, 2);
  const float xs[] = {-1, 3, 3, -1}, ys[] = {-1, -1, 3, 3};
  set_polygon(with, 2, xs, ys);
  memo.renew();
  EXPECT_EQ(memo.cut(with, 1, 2, stable).result, 1);
}

TEST(PolygonCutMemo, AKeptIntersectionChecksTheCapacityForItsNewPlace) {
  PolygonStore s = memo_fixture();
  CutMemo memo;
  memo.renew();
  ASSERT_EQ(memo.cut(s, 1, 3, s.count).result, s.count + 1);
  try {
    memo.cut(s, 1, 3, kPolygonCapacity);
    FAIL() << "no capacity fault";
  } catch (const PolygonFault& f) {
    EXPECT_STREQ(f.what(), "p_dim (qmvshade.inc) exceeded");
  }
  // A whole polygon as the outcome needs no room.
  ASSERT_EQ(memo.cut(s, 1, 2, s.count).result, 2);
  EXPECT_EQ(memo.cut(s, 1, 2, kPolygonCapacity).result, 2);
}

TEST(PolygonDump, LayoutOfTheDiagnostic) {
  PolygonStore s;
  const int p = add(s, {{0, 0}, {2, 0}, {2, 1.5}});
  s.mark[2] = kMarkOutside;
  const auto lines = dump_polygon(s, p);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], " Pol:   1");
  EXPECT_EQ(lines[1], "     1   0.0000000   0.0000000    0");
  EXPECT_EQ(lines[2], "     2   2.0000000   0.0000000 ****");
  EXPECT_EQ(lines[4], "     pxmax, pxmin:   2.0000000   0.0000000");
  EXPECT_EQ(lines[5], "     pymax, pymin:   1.5000000   0.0000000");
  EXPECT_EQ(lines[6], "             area:   1.5000000");
  EXPECT_TRUE(dump_polygon(s, 0).empty());
}

// ------------------------------------------------------------ projection

// A receiving unit square (polygon 1) and candidate plates given by their
// 3-D outlines in its coordinates (counter-clockwise as seen along -normal).
struct Scene {
  ProjectionState st;
  explicit Scene(double side = 1.0) {
    add(st.polygons, square(0, 0, side));
    st.base_count = 1;
    st.receiving_area = static_cast<float>(side * side);
    st.order[1] = 1;
  }
  int candidate(const std::vector<Vec3>& outline, const Vec3& normal, int side, int host = 0) {
    CandidateSide& c = st.candidates[++st.candidate_count];
    c.side = side;
    c.host = host;
    c.first_vertex = st.candidate_vertex_count + 1;
    c.vertex_count = static_cast<int>(outline.size());
    c.zmax = -1e30f;
    c.zmin = 1e30f;
    for (const Vec3& v : outline) {
      st.candidate_vertices[++st.candidate_vertex_count] = v;
      c.zmax = std::max(c.zmax, v[2]);
      c.zmin = std::min(c.zmin, v[2]);
    }
    c.normal = normal;
    c.plane_constant = normal[0] * outline[0][0] + normal[1] * outline[0][1] + normal[2] * outline[0][2];
    return st.candidate_count;
  }
  void project(const Vec3& d) {
    st.direction = d;
    st.polygons.count = st.base_count;
    qmv_polproj(st);
  }
};

// A horizontal plate at height h over the receiving square, facing down.
std::vector<Vec3> plate_at(double x0, double y0, double w, double h) {
  const float X0 = static_cast<float>(x0), Y0 = static_cast<float>(y0), W = static_cast<float>(w),
              H = static_cast<float>(h);
  return {{X0, Y0, H}, {X0 + W, Y0, H}, {X0 + W, Y0 + W, H}, {X0, Y0 + W, H}};
}

TEST(PolygonProjection, ParallelPlateCastsAShiftedClippedShadow) {
  struct Case {
    Vec3 d;
    double expected;  // overlap of the unit square with the unit square shifted by h (dx/dz, dy/dz)
  };
  const double h = 0.5;
  auto shifted = [&](double sx, double sy) { return std::max(0.0, 1 - std::abs(sx)) * std::max(0.0, 1 - std::abs(sy)); };
  const double th = 30.0 * M_PI / 180.0, ph = 20.0 * M_PI / 180.0;
  const Vec3 d1{static_cast<float>(std::sin(th) * std::cos(ph)), static_cast<float>(std::sin(th) * std::sin(ph)),
                static_cast<float>(std::cos(th))};
  const Case cases[] = {
      {{0, 0, 1}, 1.0},
      {d1, shifted(-h * std::tan(th) * std::cos(ph), -h * std::tan(th) * std::sin(ph))},
  };
  for (const Case& c : cases) {
    Scene sc;
    sc.candidate(plate_at(0, 0, 1, h), {0, 0, -1}, 3);
    sc.project(c.d);
    ASSERT_EQ(sc.st.polygons.count, 2);
    EXPECT_NEAR(polygon_area(sc.st.polygons, 2), c.expected, 1e-5);
    EXPECT_EQ(sc.st.shadow_candidate[2], 1);
  }
}

TEST(PolygonProjection, DropsBackFacingEdgeOnAndGrazingCandidates) {
  Scene sc;
  sc.candidate(plate_at(0, 0, 1, 0.5), {0, 0, 1}, 3);  // faces away from the receiving side
  // A vertical plate seen edge-on along +z: its projection collapses to a line.
  sc.candidate({{0.5f, 0, 0.2f}, {0.5f, 0, 0.8f}, {0.5f, 1, 0.8f}, {0.5f, 1, 0.2f}}, {-1, 0, 0}, 5);
  sc.project({0, 0, 1});
  EXPECT_EQ(sc.st.polygons.count, 1);
  // A direction almost in the receiving plane still projects (slopes scaled
  // by 1e6) but the shadow is clipped away.
  Scene grazing;
  grazing.candidate(plate_at(0, 0, 1, 0.5), {0, 0, -1}, 3);
  grazing.project({0.99999f, 0, 0.0009f});
  EXPECT_EQ(grazing.st.polygons.count, 1);
}

TEST(PolygonProjection, ReceivingSideInsideTheShadowTakesItsOutline) {
  Scene sc;
  sc.candidate(plate_at(-1, -1, 3, 0.5), {0, 0, -1}, 3);
  sc.project({0, 0, 1});
  ASSERT_EQ(sc.st.polygons.count, 2);
  EXPECT_FLOAT_EQ(polygon_area(sc.st.polygons, 2), 1.0f);
  EXPECT_FLOAT_EQ(sc.st.polygons.xmax[2], 1.0f);
}

TEST(PolygonProjection, ShadowsAreOrderedNearToFarAndOpeningsBeforeTheirHost) {
  {
    Scene sc;
    sc.candidate(plate_at(0, 0, 1, 0.8), {0, 0, -1}, 3);  // far
    sc.candidate(plate_at(0.2, 0.2, 0.5, 0.3), {0, 0, -1}, 5);  // near
    sc.project({0, 0, 1});
    ASSERT_EQ(sc.st.polygons.count, 3);
    EXPECT_EQ(sc.st.shadow_candidate[sc.st.order[2]], 2);
    EXPECT_EQ(sc.st.shadow_candidate[sc.st.order[3]], 1);
  }
  {
    // The opening (host side 3) lies farther than its host in this fixture,
    // and still goes in front.
    Scene sc;
    sc.candidate(plate_at(0, 0, 1, 0.3), {0, 0, -1}, 3);
    sc.candidate(plate_at(0.25, 0.25, 0.5, 0.6), {0, 0, -1}, 7, 3);
    sc.project({0, 0, 1});
    ASSERT_EQ(sc.st.polygons.count, 3);
    EXPECT_EQ(sc.st.shadow_candidate[sc.st.order[2]], 2);
  }
}

TEST(PolygonProjection, EachShadowKeepsItsOwnArea) {
  // Clipped by the receiving side, inside it, holding it, and several at
  // once along a slanted direction: the kept area is polygon_area of the
  // shadow's outline, to the bit.
  struct Plate {
    double x0, y0, w, h;
  };
  const std::vector<std::vector<Plate>> scenes = {
      {{0.5, 0.5, 1, 0.4}}, {{0.2, 0.3, 0.4, 0.5}}, {{-1, -1, 3, 0.6}},
      {{0.1, 0.1, 0.5, 0.3}, {0.4, -0.2, 0.9, 0.7}, {-0.5, 0.6, 1, 1.2}}};
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    Scene sc;
    for (const Plate& p : scenes[i]) sc.candidate(plate_at(p.x0, p.y0, p.w, p.h), {0, 0, -1}, 3);
    sc.project({0.3f, -0.2f, 0.9327379f});
    ASSERT_GE(sc.st.polygons.count, 2) << "scene " << i;
    for (int p = 2; p <= sc.st.polygons.count; ++p)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(sc.st.shadow_area[p]),
                std::bit_cast<std::uint32_t>(polygon_area(sc.st.polygons, p)))
          << "scene " << i << " shadow " << p;
  }
}

TEST(PolygonProjection, NegativeProjectedAreaIsAFault) {
  Scene sc;
  // Clockwise as seen from the receiving side: a broken candidate outline.
  sc.candidate({{0, 0, 0.5f}, {0, 1, 0.5f}, {1, 1, 0.5f}, {1, 0, 0.5f}}, {0, 0, -1}, 3);
  try {
    sc.project({0, 0, 1});
    FAIL() << "no fault";
  } catch (const PolygonFault& f) {
    EXPECT_STREQ(f.what(), "a < 0 in qmv_polproj");
    EXPECT_EQ(f.a(), 2);
  }
}

}  // namespace
