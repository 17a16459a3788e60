/*
 * Writes and reads wall networks as a fixed sequence of binary records: a title, the number of
 * wall types, for each type a node count and its tables, and last one record per wall. Nothing in
 * a record tells what it is, so writer and reader must keep the same order, and the reader checks
 * each record's byte length against the layout. The functions work from the unit's current
 * position, so the title, the types and the walls have to be taken in that order. The file stores
 * no wall count: the caller gives one, or reading goes on to the end of the file.
 */
#include "enginelib/wall_network_file.h"

#include "enginelib/binrec.h"

#include <stdexcept>

namespace enginelib {

namespace {

// A negative number would turn into a huge size, so callers test the sign before converting a
// count.
std::size_t sz(std::int32_t n) { return static_cast<std::size_t>(n); }

// A record must hold exactly the items the layout gives it.
void expect_bytes(const fortio::RecordParser& p, std::size_t bytes, std::string_view what) {
  // Has to run before the first item is taken, because remaining() is compared with the size of
  // the whole record. Longer records fail just as shorter ones do.
  if (p.remaining() != bytes)
    throw fortio::Error(fortio::Error::Kind::BadValue,
                        std::string(what) + ": record holds " + std::to_string(p.remaining()) + " bytes, expected " +
                            std::to_string(bytes) + " in " + p.where());
}

[[noreturn]] void bad_value(const fortio::RecordParser& p, const std::string& what) {
  throw fortio::Error(fortio::Error::Kind::BadValue, what + " in " + p.where());
}

// The length is checked before the vector is allocated, at 4 bytes per real; n comes from the node
// count, since the record does not state it.
std::vector<float> read_reals(fortio::Units& units, int unit, std::size_t n, std::string_view what) {
  auto p = fortio::readRecordItems(units, unit);
  expect_bytes(p, 4 * n, what);
  std::vector<float> v(n);
  p.r4s(v);
  return v;
}

void write_reals(fortio::Units& units, int unit, const std::vector<float>& v) {
  fortio::RecordBuilder b;
  b.r4s(v);
  units.writeBinary(unit, b.bytes());
}

}  // namespace

// The table sizes follow from the node count: 3 nodes need 4 values in hc, 3 in cm, 9 in aib and 6
// each in aibn and aib0. A type with 0 nodes must have empty tables, because the writer puts out
// none for it.
bool WallTypeNetwork::consistent() const {
  if (mu < 0 || mu > kMaxWallTypeNodes) return false;
  if (mu == 0) return hc.empty() && cm.empty() && aib.empty() && aibn.empty() && aib0.empty();
  return hc.size() == sz(mu) + 1 && cm.size() == sz(mu) && aib.size() == sz(mu) * sz(mu) &&
         aibn.size() == 2 * sz(mu) && aib0.size() == 2 * sz(mu);
}

void write_wall_file_title(fortio::Units& units, int unit, std::string_view title) {
  fortio::RecordBuilder b;
  b.text(title, kWallNetworkTitleWidth);
  units.writeBinary(unit, b.bytes());
}

void write_wall_file(fortio::Units& units, int unit, const std::vector<WallTypeNetwork>& wallTypes,
                     const std::vector<WallNetworkRecord>& walls) {
  // All wall types are checked before the first record goes out, so a refused call writes nothing
  // to the unit.
  if (wallTypes.size() > sz(kMaxWallTypes))
    throw std::invalid_argument("8.DAT: " + std::to_string(wallTypes.size()) + " wall types, at most " +
                                std::to_string(kMaxWallTypes));
  for (std::size_t k = 0; k < wallTypes.size(); ++k)
    if (!wallTypes[k].consistent())
      throw std::invalid_argument("8.DAT: wall type " + std::to_string(k + 1) + " has node count " +
                                  std::to_string(wallTypes[k].mu) + " and tables of other sizes");

  fortio::RecordBuilder count;
  count.i4(static_cast<std::int32_t>(wallTypes.size()));
  units.writeBinary(unit, count.bytes());

  for (const auto& t : wallTypes) {
    fortio::RecordBuilder mu;
    mu.i4(t.mu);
    units.writeBinary(unit, mu.bytes());
    // A type without nodes consists of its count record alone; read_wall_types skips the tables on
    // the same condition.
    if (t.mu == 0) continue;
    // The order must match read_wall_types. The last two tables have equal lengths, so exchanging
    // them would pass the length check unnoticed.
    write_reals(units, unit, t.hc);
    write_reals(units, unit, t.cm);
    write_reals(units, unit, t.aib);
    write_reals(units, unit, t.aibn);
    write_reals(units, unit, t.aib0);
  }

  for (const auto& w : walls) {
    // Walls with imat 0 leave no gap in the file: imat values 3, 0, 5 give two records. A count
    // passed to the reader later must therefore cover only the written walls.
    if (w.imat == 0) continue;
    fortio::RecordBuilder b;
    // Eight items of 4 bytes make the 32 bytes that read_wall_record expects, in the order it
    // takes them.
    b.i4(w.imat).r4(w.uval).i4(w.iwtyp).i4(w.ib).i4(w.iwitp).r4(w.wdth).r4(w.hght).r4(w.tilt);
    units.writeBinary(unit, b.bytes());
  }
}

void write_wall_network_file(fortio::Units& units, int unit, const WallNetworkFile& file) {
  write_wall_file_title(units, unit, file.title);
  write_wall_file(units, unit, file.wallTypes, file.walls);
}

std::string read_wall_file_title(fortio::Units& units, int unit) {
  auto p = fortio::readRecordItems(units, unit);
  expect_bytes(p, kWallNetworkTitleWidth, "8.DAT title");
  return p.text(kWallNetworkTitleWidth);
}

// Expects the unit just after the title and leaves it at the first wall record.
std::vector<WallTypeNetwork> read_wall_types(fortio::Units& units, int unit) {
  auto p = fortio::readRecordItems(units, unit);
  expect_bytes(p, 4, "8.DAT wall-type count");
  const std::int32_t count = p.i4();
  // Checked before the vector is sized, so a damaged count ends in an error naming the record and
  // not in a huge allocation.
  if (count < 0 || count > kMaxWallTypes)
    bad_value(p, "8.DAT: wall-type count " + std::to_string(count) + " outside 0 to " + std::to_string(kMaxWallTypes));

  std::vector<WallTypeNetwork> types(sz(count));
  for (std::int32_t k = 1; k <= count; ++k) {
    auto& t = types[sz(k - 1)];
    auto q = fortio::readRecordItems(units, unit);
    expect_bytes(q, 4, "8.DAT node count");
    t.mu = q.i4();
    if (t.mu < 0 || t.mu > kMaxWallTypeNodes)
      bad_value(q, "8.DAT: wall type " + std::to_string(k) + " has node count " + std::to_string(t.mu) +
                       ", outside 0 to " + std::to_string(kMaxWallTypeNodes));
    // The tables stay empty, which is what consistent() asks of a type with 0 nodes.
    if (t.mu == 0) continue;
    const std::size_t n = sz(t.mu);
    // For 3 nodes the five records must hold 16, 12, 36, 24 and 24 bytes.
    t.hc = read_reals(units, unit, n + 1, "8.DAT conductances");
    t.cm = read_reals(units, unit, n, "8.DAT capacitances");
    t.aib = read_reals(units, unit, n * n, "8.DAT response matrix");
    t.aibn = read_reals(units, unit, 2 * n, "8.DAT end-of-hour coefficients");
    t.aib0 = read_reals(units, unit, 2 * n, "8.DAT start-of-hour coefficients");
  }
  return types;
}

WallNetworkRecord read_wall_record(fortio::Units& units, int unit) {
  auto p = fortio::readRecordItems(units, unit);
  expect_bytes(p, 32, "8.DAT wall record");
  WallNetworkRecord w;
  w.imat = p.i4();
  w.uval = p.r4();
  w.iwtyp = p.i4();
  w.ib = p.i4();
  w.iwitp = p.i4();
  w.wdth = p.r4();
  w.hght = p.r4();
  w.tilt = p.r4();
  // Zero is accepted. The upper bound is the general limit, not the number of types in this file,
  // which is not known here.
  if (w.iwtyp < 0 || w.iwtyp > kMaxWallTypes)
    bad_value(p, "8.DAT: wall type number " + std::to_string(w.iwtyp) + " outside 0 to " +
                     std::to_string(kMaxWallTypes));
  return w;
}

std::vector<WallNetworkRecord> read_wall_records(fortio::Units& units, int unit, int count) {
  if (count < 0 || count > kMaxWallRecords)
    throw fortio::Error(fortio::Error::Kind::BadValue,
                        "8.DAT: " + std::to_string(count) + " wall records asked for, at most " +
                            std::to_string(kMaxWallRecords) + " (" + units.fileOf(unit).string() + ")");
  std::vector<WallNetworkRecord> walls;
  walls.reserve(sz(count));
  for (int i = 0; i < count; ++i) walls.push_back(read_wall_record(units, unit));
  return walls;
}

// With wallCount given, exactly that many records are read and later ones stay unread; without it,
// every record up to the end of the file is taken as a wall.
WallNetworkFile read_wall_network_file(fortio::Units& units, int unit, std::optional<int> wallCount) {
  WallNetworkFile f;
  f.title = read_wall_file_title(units, unit);
  f.wallTypes = read_wall_types(units, unit);
  if (wallCount) {
    f.walls = read_wall_records(units, unit, *wallCount);
    return f;
  }
  // To the end of the file: peek for another record, then step back over it.
  for (int i = 0;; ++i) {
    auto bytes = units.readBinary(unit);
    if (!bytes) break;
    // Tested only once a further record has been found, so a file with exactly kMaxWallRecords
    // walls is still accepted.
    if (i == kMaxWallRecords)
      throw fortio::Error(fortio::Error::Kind::BadValue,
                          "8.DAT: more than " + std::to_string(kMaxWallRecords) + " wall records in " +
                              units.fileOf(unit).string());
    // Without this step back read_wall_record would start at the following record and every other
    // wall would be lost.
    units.backspace(unit);
    f.walls.push_back(read_wall_record(units, unit));
  }
  return f;
}

}  // namespace enginelib
