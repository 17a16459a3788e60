/*
 * Writes and reads two binary files, 6.dat and 7.dat, as a fixed sequence of records. Counts stand
 * in early records, and the reader derives from them how many records follow and how long each
 * must be, so writer and reader have to change together. The writers that take counts and lists
 * compare them before their first record and refuse a mismatch with std::invalid_argument. The
 * readers check a record's length and its counts before sizing anything by them, and refuse with
 * fortio::Error. On one unit the 6.dat header must come before its body, and the 7.dat title
 * before its body.
 */
#include "enginelib/illumination_files.h"

#include "enginelib/binrec.h"
#include "enginelib/checked_int.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <stdexcept>

namespace enginelib {

namespace {

using fortio::Error;
using fortio::RecordBuilder;
using fortio::RecordParser;

// Marked noreturn because realInRange ends on this call without returning a value.
[[noreturn]] void badRecord(const RecordParser& p, const std::string& what) {
  throw Error(Error::Kind::BadValue, what + " in " + p.where());
}

// A record whose length follows from what was read before must have exactly
// that length; anything else means writer and reader are out of step.
void expectBytes(const RecordParser& p, std::size_t bytes) {
  // remaining() counts only what has not been taken yet, so items read before this call must be
  // left out of the expected size.
  if (p.remaining() != bytes)
    badRecord(p, "record of " + std::to_string(p.remaining()) + " bytes where " + std::to_string(bytes) +
                     " were expected");
}

// Both bounds are allowed. The value is handed back so that a read can be wrapped in its check; a
// negative count is thus refused before a cast to std::size_t would make it huge.
std::int32_t countInRange(const RecordParser& p, std::int32_t value, std::int32_t low, std::int32_t high,
                          const char* name) {
  if (value < low || value > high)
    badRecord(p, std::string(name) + " = " + std::to_string(value) + " outside " + std::to_string(low) + ".." +
                     std::to_string(high));
  return value;
}

// The ranges of 7.dat's values, in feet: coordinates (origins, grid points,
// corners, window sizes) within the +-999 999 m of the input's corners,
// areas and the plane's normal (scaled by the area) within what such
// corners can enclose, axes of unit length, a tilt from 0 to pi, fractions
// for the optics. A wall's material code is 0 to 10; its insulation index
// (either sign) stays far enough from the int range that the engine's sum
// over 200 walls cannot overflow.
constexpr double kMaxCoordinateFt = 999999.0 / 0.3048;
// Coordinates run from -max to +max, so the largest square has sides of 2 * max and an area of 4 *
// max * max.
constexpr double kMaxAreaFt2 = 4.0 * kMaxCoordinateFt * kMaxCoordinateFt;
constexpr double kUnitComponent = 1.0001;  // a unit vector's component, with its rounding
// Just above pi, so that a float holding pi still passes.
constexpr double kMaxTiltRad = 3.1416;
constexpr int kMaxMaterialCode = 10;
// Over 200 walls the sum reaches at most 200 000 000, against an int limit of 2 147 483 647.
constexpr std::int32_t kMaxInsulationIndex = 1000000;

// The bounds are rounded to float like the value, so a value stored from the bound itself is
// accepted. The test asks for being inside, not outside: a NaN fails both comparisons and is
// refused.
float realInRange(const RecordParser& p, float value, double low, double high, const std::string& name) {
  if (value >= static_cast<float>(low) && value <= static_cast<float>(high)) return value;
  badRecord(p, name + " = " + shortest_text(value) + " outside " + std::to_string(low) + " to " +
                   std::to_string(high));
}

void coordinates(const RecordParser& p, std::span<const float> values, const std::string& name) {
  for (float v : values) realInRange(p, v, -kMaxCoordinateFt, kMaxCoordinateFt, name + " (ft)");
}

// Faults in the caller's data go out as std::invalid_argument, which keeps them apart from the
// fortio::Error raised for a bad record.
[[noreturn]] void badInput(std::string_view file, const std::string& what) {
  throw std::invalid_argument(std::string(file) + ": " + what);
}

void checkCount(std::string_view file, const char* name, std::size_t value, std::size_t high) {
  if (value > high)
    badInput(file, std::string(name) + " = " + std::to_string(value) + " exceeds " + std::to_string(high));
}

// One call makes one record, so the items gathered in the builder decide the record boundaries
// that the reader expects.
void put(fortio::Units& units, int unit, const RecordBuilder& b) { units.writeBinary(unit, b.bytes()); }

// Number of pairs among n sides when a side also pairs with itself: 3 sides give 6.
std::size_t triangle(std::size_t n) { return n * (n + 1) / 2; }

}  // namespace

// Place of a pair in a list that holds each pair once, in the order 1-1, 1-2, .. 1-n, 2-2, 2-3 and
// so on. j and k count from 1 to n and may come in either order; a 0 would wrap around in the
// unsigned arithmetic.
std::size_t exchange_pair_index(int n, int j, int k) {
  const std::size_t lo = static_cast<std::size_t>(std::min(j, k));
  const std::size_t hi = static_cast<std::size_t>(std::max(j, k));
  const std::size_t nn = static_cast<std::size_t>(n);
  // The rows before lo hold n, n - 1, .. entries, and hi - lo more follow within the row. For n =
  // 3 the pair 2-3 gives 3 - 1 + 3 - 1 = 4, and the last pair, 3-3, gives 5.
  return (lo - 1) * nn - lo * (lo - 1) / 2 + hi - 1;
}

// j and k are positions in this volume's own list of sides, counted from 1, not the side numbers
// stored there. An index past the list throws std::out_of_range.
float ExchangeVolume::visible_at(int j, int k) const {
  return visible.at(exchange_pair_index(static_cast<int>(sides.size()), j, k));
}

float ExchangeVolume::longwave_at(int j, int k) const {
  return longwave.at(exchange_pair_index(static_cast<int>(sides.size()), j, k));
}

// ------------------------------------------------------------------ 6.dat

void write_exchange_header(fortio::Units& units, int unit, const ExchangeHeader& header) {
  const std::size_t n = header.fluid.size();
  checkCount(illumination::kExchangeFileName, "record 1: volume count", n, illumination::kMaxVolumes);
  // Each two different volumes have one connection, without a volume paired with itself: 4 volumes
  // need 6, a single one needs none.
  const std::size_t pairs = n < 2 ? 0 : n * (n - 1) / 2;
  if (header.connections.size() != pairs)
    badInput(illumination::kExchangeFileName, "record 3: " + std::to_string(header.connections.size()) +
                                                  " connections for " + std::to_string(n) + " volumes");
  put(units, unit, RecordBuilder().i4(static_cast<std::int32_t>(n)));
  for (auto f : header.fluid) put(units, unit, RecordBuilder().i4(f));
  // The records carry no volume numbers, so the list must already be in the order 1-2, 1-3, .. 2-3
  // in which the reader's loops run.
  for (const auto& c : header.connections) put(units, unit, RecordBuilder().r4(c.distance).r4(c.area));
}

// All sizes are checked before the first record, so a refused body adds nothing to the unit.
void write_exchange_body(fortio::Units& units, int unit, const ExchangeBody& body) {
  const auto file = illumination::kExchangeFileName;
  const std::size_t ns = body.sides.size();
  checkCount(file, "record 4: NS", ns, illumination::kMaxSides);
  checkCount(file, "record 5: NV", body.volumes.size(), illumination::kMaxVolumes);
  // One wall belongs to two sides. The wall count is not written; the reader takes it as NS / 2
  // too.
  if (body.walls.size() != ns / 2)
    badInput(file, "records 7: " + std::to_string(body.walls.size()) + " walls for " + std::to_string(ns) + " sides");
  for (std::size_t v = 0; v < body.volumes.size(); ++v) {
    const auto& vol = body.volumes[v];
    const std::string where = "records 6 of volume " + std::to_string(v + 1) + ": ";
    checkCount(file, (where + "IWC").c_str(), vol.sides.size(), illumination::kMaxVolumeSides);
    // The number of pairs is not written either: the reader works it out from IWC, so a list of
    // another length would shift all that follows.
    if (vol.visible.size() != triangle(vol.sides.size()) || vol.longwave.size() != triangle(vol.sides.size()))
      badInput(file, where + "pair values do not match " + std::to_string(vol.sides.size()) + " sides");
  }

  // NS, the time step and two integers per side share one record: 2 sides make 8 + 16 = 24 bytes.
  RecordBuilder side;
  side.i4(static_cast<std::int32_t>(ns)).r4(body.time_step);
  for (const auto& s : body.sides) side.i4(s.ivol).i4(s.ivcr);
  put(units, unit, side);

  put(units, unit, RecordBuilder().i4(static_cast<std::int32_t>(body.volumes.size())));
  for (const auto& vol : body.volumes) {
    put(units, unit, RecordBuilder().r4s(vol.centre).r4(vol.volume));
    put(units, unit, RecordBuilder().i4(vol.ncu).i4(static_cast<std::int32_t>(vol.sides.size())));
    // Written for a volume without sides as well, since the reader takes a record here in each
    // case.
    put(units, unit, RecordBuilder().i4s(vol.sides));
    for (std::size_t p = 0; p < vol.visible.size(); ++p)
      put(units, unit, RecordBuilder().r4(vol.visible[p]).r4(vol.longwave[p]));
  }

  for (const auto& w : body.walls) {
    put(units, unit, RecordBuilder().r4(w.area).r4s(w.normal).i4(w.irufo).i4(w.irufi));
    const auto& o = w.optics;
    RecordBuilder r;
    // No flag is written for the kind of wall: the reader tells it from the record's length, 16
    // bytes here and 44 below. The order differs too, alternating between air and av here and
    // grouped by quantity below.
    if (w.opaque) {
      r.r4(o.air[0]).r4(o.av[0]).r4(o.air[1]).r4(o.av[1]);
    } else {
      r.r4(o.av[0]).r4(o.av[1]).r4(o.tv[0]).r4(o.tv[1]).r4(o.air[0]).r4(o.air[1]).r4(o.tir[0]).r4(o.tir[1]);
      // These three values repeat the end of the line above. They bring the record from 32 to 44
      // bytes, the length the reader looks for.
      r.r4(o.air[1]).r4(o.tir[0]).r4(o.tir[1]);
    }
    put(units, unit, r);
  }
}

ExchangeHeader read_exchange_header(fortio::Units& units, int unit) {
  ExchangeHeader h;
  auto p = fortio::readRecordItems(units, unit);
  expectBytes(p, 4);
  const int n = countInRange(p, p.i4(), 0, illumination::kMaxVolumes, "volume count");
  h.fluid.resize(static_cast<std::size_t>(n));
  for (auto& f : h.fluid) {
    auto q = fortio::readRecordItems(units, unit);
    expectBytes(q, 4);
    f = q.i4();
  }
  // Volumes count from 1 here, and the loops fix the meaning of each record: with 3 volumes they
  // are 1-2, 1-3 and 2-3.
  for (int i = 1; i < n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      auto q = fortio::readRecordItems(units, unit);
      expectBytes(q, 8);
      ExchangeHeader::Connection c;
      c.distance = q.r4();
      c.area = q.r4();
      h.connections.push_back(c);
    }
  return h;
}

// Expects the unit to stand just behind the header, where read_exchange_header leaves it.
ExchangeBody read_exchange_body(fortio::Units& units, int unit) {
  ExchangeBody b;
  {
    auto p = fortio::readRecordItems(units, unit);
    const int ns = countInRange(p, p.i4(), 0, illumination::kMaxSides, "NS");
    // NS has been taken already, so the time step and 8 bytes per side are left: 52 bytes for 6
    // sides.
    expectBytes(p, 4 + 8 * static_cast<std::size_t>(ns));
    b.time_step = p.r4();
    b.sides.resize(static_cast<std::size_t>(ns));
    for (auto& s : b.sides) {
      s.ivol = p.i4();
      s.ivcr = p.i4();
    }
  }
  {
    auto p = fortio::readRecordItems(units, unit);
    expectBytes(p, 4);
    b.volumes.resize(static_cast<std::size_t>(countInRange(p, p.i4(), 0, illumination::kMaxVolumes, "NV")));
  }
  for (auto& vol : b.volumes) {
    auto c = fortio::readRecordItems(units, unit);
    expectBytes(c, 16);
    c.r4s(vol.centre);
    vol.volume = c.r4();
    auto m = fortio::readRecordItems(units, unit);
    expectBytes(m, 8);
    vol.ncu = m.i4();
    const int n = countInRange(m, m.i4(), 0, illumination::kMaxVolumeSides, "IWC");
    auto l = fortio::readRecordItems(units, unit);
    expectBytes(l, 4 * static_cast<std::size_t>(n));
    vol.sides.resize(static_cast<std::size_t>(n));
    l.i4s(vol.sides);
    // Side numbers count from 1, so 0 is refused. The upper bound is the NS of this file, known
    // since the first record of the body.
    for (auto s : vol.sides) countInRange(l, s, 1, static_cast<std::int32_t>(b.sides.size()), "side number");
    const std::size_t pairs = triangle(static_cast<std::size_t>(n));
    vol.visible.resize(pairs);
    vol.longwave.resize(pairs);
    // q runs in the order of exchange_pair_index, which visible_at and longwave_at rely on to find
    // a pair.
    for (std::size_t q = 0; q < pairs; ++q) {
      auto r = fortio::readRecordItems(units, unit);
      expectBytes(r, 8);
      vol.visible[q] = r.r4();
      vol.longwave[q] = r.r4();
    }
  }
  b.walls.resize(b.sides.size() / 2);
  for (auto& w : b.walls) {
    auto g = fortio::readRecordItems(units, unit);
    expectBytes(g, 24);
    w.area = g.r4();
    g.r4s(w.normal);
    w.irufo = g.i4();
    w.irufi = g.i4();
    auto r = fortio::readRecordItems(units, unit);
    auto& o = w.optics;
    // The length has to be looked at before any item is taken. For an opaque wall tv and tir are
    // not in the record and keep the values the wall was created with.
    if (r.remaining() == 16) {
      w.opaque = true;
      o.air[0] = r.r4();
      o.av[0] = r.r4();
      o.air[1] = r.r4();
      o.av[1] = r.r4();
    } else if (r.remaining() == 44) {
      w.opaque = false;
      r.r4s(o.av);
      r.r4s(o.tv);
      r.r4s(o.air);
      r.r4s(o.tir);
      r.r4();  // the three repeated items
      r.r4();
      r.r4();
    } else {
      badRecord(r, "optics record of " + std::to_string(r.remaining()) + " bytes (16 or 44 expected)");
    }
  }
  return b;
}

ExchangeFile read_exchange_file(fortio::Units& units, int unit) {
  ExchangeFile f;
  f.header = read_exchange_header(units, unit);
  f.body = read_exchange_body(units, unit);
  return f;
}

// ------------------------------------------------------------------ 7.dat

void write_side_geometry_title(fortio::Units& units, int unit, std::string_view title) {
  // The title fills a fixed width, and the reader accepts a record of just that length.
  put(units, unit, RecordBuilder().text(title, illumination::kTitleWidth));
}

void write_side_geometry_body(fortio::Units& units, int unit, const SideGeometryBody& body) {
  const auto file = illumination::kSideGeometryFileName;
  const std::size_t ns = body.sides.size();
  checkCount(file, "record 2: NS", ns, illumination::kMaxSides);
  if (body.walls.size() != ns / 2)
    badInput(file, "records 8: " + std::to_string(body.walls.size()) + " walls for " + std::to_string(ns) + " sides");
  for (std::size_t i = 0; i < ns; ++i) {
    const auto& s = body.sides[i];
    const std::string where = "side " + std::to_string(i + 1) + ": ";
    // NOPTS and NVAL are written in the side's first record, the points themselves much later. The
    // reader sizes its lists by these counts, so they must equal the lists' lengths.
    if (s.nopts < 0 || static_cast<std::size_t>(s.nopts) != s.corners.size() || s.nopts > illumination::kMaxCorners)
      badInput(file, where + "NOPTS " + std::to_string(s.nopts) + " with " + std::to_string(s.corners.size()) +
                         " corners");
    if (s.nval < 0 || static_cast<std::size_t>(s.nval) != s.grid.size() || s.nval > illumination::kMaxGridPoints)
      badInput(file, where + "NVAL " + std::to_string(s.nval) + " with " + std::to_string(s.grid.size()) +
                         " grid points");
  }

  put(units, unit, RecordBuilder().i4(static_cast<std::int32_t>(ns)));
  for (const auto& s : body.sides)
    put(units, unit,
        RecordBuilder().r4(s.a).r4(s.b).r4(s.c).i4(s.nopts).r4(s.darea).i4(s.ivol).i4(s.nval).r4(s.area));
  // Records are grouped by kind, not by side: all origins, then all axes, then NV, then all
  // points.
  for (const auto& s : body.sides) put(units, unit, RecordBuilder().r4s(s.origin));
  for (const auto& s : body.sides) put(units, unit, RecordBuilder().r4s(s.axes[0]).r4s(s.axes[1]).r4s(s.axes[2]));
  put(units, unit, RecordBuilder().i4(body.nv));
  // Grid points come first, at two values each, then corners at three: 4 of each make 32 + 48 = 80
  // bytes.
  for (const auto& s : body.sides) {
    RecordBuilder r;
    for (const auto& g : s.grid) r.r4s(g);
    for (const auto& c : s.corners) r.r4s(c);
    put(units, unit, r);
  }
  for (const auto& w : body.walls) {
    put(units, unit, RecordBuilder().i4(w.imat).i4(w.ibead).i4(w.iwitp).r4(w.width).r4(w.height).r4(w.tilt));
    // The optics record exists only for some materials. The reader puts the same question to the
    // IMAT it has just read, and a different answer there would take the next wall's record for
    // optics.
    if (wall_window_has_optics(w.imat)) {
      const auto& o = w.optics;
      put(units, unit, RecordBuilder().r4s(o.av).r4s(o.tv).r4s(o.air).r4s(o.tir));
    }
  }
}

SideGeometryFile read_side_geometry_file(fortio::Units& units, int unit) {
  SideGeometryFile f;
  {
    auto p = fortio::readRecordItems(units, unit);
    expectBytes(p, illumination::kTitleWidth);
    f.title = p.text(illumination::kTitleWidth);
  }
  auto& b = f.body;
  {
    auto p = fortio::readRecordItems(units, unit);
    expectBytes(p, 4);
    b.sides.resize(static_cast<std::size_t>(countInRange(p, p.i4(), 0, illumination::kMaxSides, "NS")));
  }
  for (auto& s : b.sides) {
    auto p = fortio::readRecordItems(units, unit);
    expectBytes(p, 32);
    // The list's order is the order in the record. The lower bound is negative because a normal
    // may point either way.
    for (float* v : {&s.a, &s.b, &s.c}) *v = realInRange(p, p.r4(), -kMaxAreaFt2, kMaxAreaFt2, "A, B, C (ft2)");
    s.nopts = countInRange(p, p.i4(), 0, illumination::kMaxCorners, "NOPTS");
    s.darea = realInRange(p, p.r4(), 0.0, kMaxAreaFt2, "DAREA (ft2)");
    // Only a first check against the general limit, as NV has not been read yet.
    s.ivol = countInRange(p, p.i4(), -1, illumination::kMaxVolumes, "IVOL");
    s.nval = countInRange(p, p.i4(), 0, illumination::kMaxGridPoints, "NVAL");
    s.area = realInRange(p, p.r4(), 0.0, kMaxAreaFt2, "AR (ft2)");
  }
  for (auto& s : b.sides) {
    auto p = fortio::readRecordItems(units, unit);
    expectBytes(p, 12);
    p.r4s(s.origin);
    coordinates(p, s.origin, "R");
  }
  for (auto& s : b.sides) {
    auto p = fortio::readRecordItems(units, unit);
    expectBytes(p, 36);
    for (auto& axis : s.axes) {
      p.r4s(axis);
      for (float v : axis) realInRange(p, v, -kUnitComponent, kUnitComponent, "U");
    }
  }
  {
    auto p = fortio::readRecordItems(units, unit);
    expectBytes(p, 4);
    // With NV known, IVOL gets its final check below. The side's record is long past, so the
    // message is built by hand: after the title and NS, the side with index 0 stands in record 3,
    // hence i + 3.
    b.nv = countInRange(p, p.i4(), 0, illumination::kMaxVolumes, "NV");
  }
  // A side faces a volume of the case, the outdoor air (0) or the ground (-1).
  for (std::size_t i = 0; i < b.sides.size(); ++i)
    if (b.sides[i].ivol > b.nv)
      throw Error(Error::Kind::BadValue, "IVOL = " + std::to_string(b.sides[i].ivol) + " outside -1.." +
                                             std::to_string(b.nv) + " (NV) in unit " + std::to_string(unit) + " (" +
                                             units.fileOf(unit).string() + "), record " + std::to_string(i + 3));
  for (auto& s : b.sides) {
    auto p = fortio::readRecordItems(units, unit);
    // Both counts were bounded when the side's first record was read, which also bounds this
    // length.
    expectBytes(p, 8 * static_cast<std::size_t>(s.nval) + 12 * static_cast<std::size_t>(s.nopts));
    s.grid.resize(static_cast<std::size_t>(s.nval));
    for (auto& g : s.grid) p.r4s(g);
    s.corners.resize(static_cast<std::size_t>(s.nopts));
    for (auto& c : s.corners) p.r4s(c);
    for (const auto& g : s.grid) coordinates(p, g, "VAL");
    for (const auto& c : s.corners) coordinates(p, c, "XL");
  }
  b.walls.resize(b.sides.size() / 2);
  for (auto& w : b.walls) {
    auto p = fortio::readRecordItems(units, unit);
    expectBytes(p, 24);
    w.imat = countInRange(p, p.i4(), 0, kMaxMaterialCode, "IMAT");
    w.ibead = countInRange(p, p.i4(), -kMaxInsulationIndex, kMaxInsulationIndex, "IBEAD");
    // The upper bound is the largest value the type can hold, so only negative values are refused.
    w.iwitp = countInRange(p, p.i4(), 0, std::numeric_limits<std::int32_t>::max(), "IWITP");
    w.width = realInRange(p, p.r4(), 0.0, kMaxCoordinateFt, "WDTH (ft)");
    w.height = realInRange(p, p.r4(), 0.0, kMaxCoordinateFt, "HGHT (ft)");
    w.tilt = realInRange(p, p.r4(), 0.0, kMaxTiltRad, "TILT (rad)");
    if (wall_window_has_optics(w.imat)) {
      auto q = fortio::readRecordItems(units, unit);
      expectBytes(q, 32);
      auto& o = w.optics;
      q.r4s(o.av);
      q.r4s(o.tv);
      q.r4s(o.air);
      q.r4s(o.tir);
      // The braced list compiles only while the four members have one common type.
      for (const auto* values : {&o.av, &o.tv, &o.air, &o.tir})
        for (float v : *values) realInRange(q, v, 0.0, 1.0, "AV, TV, AIR, TIR");
    }
  }
  return f;
}

}  // namespace enginelib
