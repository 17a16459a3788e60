/*
 * Checks the wall network file from both sides: files written from a fixed sample are inspected as
 * raw records and read back through the library, and hand-built damaged files must be refused with
 * a message naming the fault. Helpers build the sample and open one unit number for writing or
 * reading. Each test works in its own temporary directory. A file is written, its writing unit is
 * closed or goes out of scope, and only then is it opened again for reading.
 */
#include "enginelib/wall_network_file.h"

#include "enginelib/binrec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "test_env.h"

namespace {

using enginelib::WallNetworkFile;
using enginelib::WallNetworkRecord;
using enginelib::WallTypeNetwork;

constexpr int kUnit = 14;

// A type of n nodes whose every value is distinct, so a swapped or shifted
// item shows.
WallTypeNetwork numbered_type(int n, float base) {
  // The arrays start 1.0 apart and step by 0.01, so their values stay distinct up to 100 items per
  // array. For n = 8 and base 20, aib runs from 22.00 to 22.63 and aibn starts at 23.00.
  WallTypeNetwork t;
  t.mu = n;
  auto fill = [&](std::vector<float>& v, std::size_t size, float offset) {
    v.resize(size);
    for (std::size_t i = 0; i < size; ++i) v[i] = base + offset + 0.01f * static_cast<float>(i);
  };
  // Without this return a type of no nodes would still get one hc value, because hc holds n + 1
  // items. The expected layout gives such a type its node count and nothing else.
  if (n == 0) return t;
  const auto un = static_cast<std::size_t>(n);
  fill(t.hc, un + 1, 0.0f);
  fill(t.cm, un, 1.0f);
  fill(t.aib, un * un, 2.0f);
  fill(t.aibn, 2 * un, 3.0f);
  fill(t.aib0, 2 * un, 4.0f);
  return t;
}

// Covers the smallest, the empty and an 8-node type. Of the four walls only three come back, so
// walls[1] and walls[2] read from the file are the third and fourth entries here.
WallNetworkFile sample_file() {
  WallNetworkFile f;
  f.title = "Base1     ";
  f.wallTypes = {numbered_type(1, 10.0f), numbered_type(0, 0.0f), numbered_type(8, 20.0f)};
  f.walls = {
      {1, 0.35f, 1, 0, 0, 12.0f, 9.0f, 1.5708f},
      {0, 0.0f, 0, 0, 0, 3.0f, 3.0f, 1.5708f},  // shading screen: no record
      {5, 1.2f, 2, 1, 0, 4.0f, 2.0f, 0.0f},
      {6, 2.0f, 0, 0, 7, 1.2f, 1.4f, 1.5708f},
  };
  return f;
}

// Returns the raw bytes of each record without using the wall reader, so the layout is checked
// independently of it. The loop ends at the first empty result; the bound of 1000 keeps a faulty
// end-of-file result from looping forever.
std::vector<std::string> records_of(const std::filesystem::path& file) {
  fortio::Units units;
  units.open(kUnit, file, fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  std::vector<std::string> out;
  for (int i = 0; i < 1000; ++i) {
    auto r = units.readBinary(kUnit);
    if (!r) break;
    out.push_back(*r);
  }
  return out;
}

void open_write(fortio::Units& units, const std::filesystem::path& file) {
  units.open(kUnit, file, fortio::Status::Replace, fortio::Access::Sequential, fortio::Form::Unformatted);
}

void open_read(fortio::Units& units, const std::filesystem::path& file) {
  units.open(kUnit, file, fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
}

TEST(WallNetworkFile, RecordSizesFollowTheLayout) {
  testenv::TempDir dir;
  const auto file = dir / "8.DAT";
  {
    fortio::Units units;
    open_write(units, file);
    enginelib::write_wall_network_file(units, kUnit, sample_file());
  }
  const auto recs = records_of(file);
  // title, count, type 1 (mu 1: 1 + 5 records), type 2 (mu 0: 1 record),
  // type 3 (mu 8: 1 + 5), three wall records (the screen has none).
  const std::vector<std::size_t> sizes = {10, 4,                      //
                                          4,  2 * 4, 1 * 4, 1 * 4, 2 * 4, 2 * 4,  //
                                          4,                          //
                                          4,  9 * 4, 8 * 4, 64 * 4, 16 * 4, 16 * 4,  //
                                          32, 32, 32};
  // Must be an ASSERT, because the loop and the fixed indices below would run past the end of a
  // shorter list.
  ASSERT_EQ(recs.size(), sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(recs[i].size(), sizes[i]) << "record " << i + 1;
  EXPECT_EQ(recs[0], "Base1     ");
  std::int32_t kind;
  // Index 16 follows title (0), count (1), type 1 (2 to 7), type 2 (8), type 3 (9 to 14) and the
  // first wall (15).
  std::memcpy(&kind, recs[16].data(), 4);
  EXPECT_EQ(kind, 5);  // the record after the first wall is the third wall's
}

TEST(WallNetworkFile, RoundTripKeepsEveryItemInPlace) {
  testenv::TempDir dir;
  const auto file = dir / "8.DAT";
  const auto in = sample_file();
  {
    fortio::Units units;
    open_write(units, file);
    enginelib::write_wall_network_file(units, kUnit, in);
  }
  // The same file is read with the number of wall records given and with none given, which reads
  // to the end. The count is 3, not 4, as the screen has no record.
  for (std::optional<int> count : {std::optional<int>(3), std::optional<int>()}) {
    fortio::Units units;
    open_read(units, file);
    const auto out = enginelib::read_wall_network_file(units, kUnit, count);
    EXPECT_EQ(out.title, in.title);
    ASSERT_EQ(out.wallTypes.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      const auto& a = in.wallTypes[k];
      const auto& b = out.wallTypes[k];
      EXPECT_EQ(b.mu, a.mu);
      EXPECT_EQ(b.hc, a.hc);
      EXPECT_EQ(b.cm, a.cm);
      EXPECT_EQ(b.aib, a.aib);
      EXPECT_EQ(b.aibn, a.aibn);
      EXPECT_EQ(b.aib0, a.aib0);
    }
    // 1-based accessors in the file's own order: AIB row by row, pairs per node.
    const auto& t8 = out.wallTypes[2];
    // With 8 nodes, row 2 column 1 is (2 - 1) x 8 + 0 = 8. For the pairs, node 3 item 2 is (3 - 1)
    // x 2 + 1 = 5.
    EXPECT_EQ(t8.AIB(2, 1), t8.aib[8]);
    EXPECT_EQ(t8.AIBN(3, 2), t8.aibn[5]);
    EXPECT_EQ(t8.AIB0(8, 1), t8.aib0[14]);
    EXPECT_EQ(t8.HC(9), t8.hc[8]);
    ASSERT_EQ(out.walls.size(), 3u);
    const WallNetworkRecord& w = out.walls[2];
    EXPECT_EQ(w.imat, 6);
    EXPECT_EQ(w.uval, 2.0f);
    EXPECT_EQ(w.iwtyp, 0);
    EXPECT_EQ(w.iwitp, 7);
    EXPECT_EQ(w.wdth, 1.2f);
    EXPECT_EQ(w.hght, 1.4f);
    EXPECT_EQ(w.tilt, 1.5708f);
    EXPECT_EQ(out.walls[1].ib, 1);
    EXPECT_EQ(out.walls[1].iwtyp, 2);
  }
}

TEST(WallNetworkFile, WriterRefusesInconsistentTypes) {
  testenv::TempDir dir;
  fortio::Units units;
  open_write(units, dir / "8.DAT");
  auto shortHc = numbered_type(2, 1.0f);
  // Two nodes need three hc values; this leaves two.
  shortHc.hc.pop_back();
  EXPECT_THROW(enginelib::write_wall_file(units, kUnit, {shortHc}, {}), std::invalid_argument);
  EXPECT_THROW(enginelib::write_wall_file(units, kUnit, {numbered_type(9, 1.0f)}, {}), std::invalid_argument);
  EXPECT_THROW(enginelib::write_wall_file(units, kUnit, std::vector<WallTypeNetwork>(26), {}), std::invalid_argument);
  units.close(kUnit);
  // Holds only if the writer checks its types before it writes the first record.
  EXPECT_TRUE(records_of(dir / "8.DAT").empty());  // nothing half-written
}

// Damaged files: each names the file and the record, and says what is wrong.
TEST(WallNetworkFile, DamagedFilesAreReportedWithTheirRecord) {
  struct Case {
    const char* name;
    std::vector<std::string> records;
    const char* expected;
  };
  auto ints = [](std::initializer_list<std::int32_t> v) {
    fortio::RecordBuilder b;
    for (auto x : v) b.i4(x);
    return b.bytes();
  };
  const std::string title(10, 'T');
  // Zero bytes for the two 4-byte hc values of a one-node type, so the "block cut off" case passes
  // that record and fails on the next.
  const std::string twoReals(8, '\0');
  const std::vector<Case> cases = {
      {"only the title (a stopped run)", {title}, "end of file"},
      {"count out of range", {title, ints({26})}, "wall-type count 26"},
      {"node count out of range", {title, ints({1}), ints({9})}, "node count 9"},
      {"short conductance record", {title, ints({1}), ints({1}), std::string(4, '\0')}, "expected 8"},
      {"block cut off", {title, ints({1}), ints({1}), twoReals}, "end of file"},
      {"wall record too short", {title, ints({0}), ints({1, 0})}, "wall record"},
      {"wall type out of range", {title, ints({0}), ints({1, 0, 27, 0, 0, 0, 0, 0})}, "wall type number 27"},
  };
  for (const auto& c : cases) {
    testenv::TempDir dir;
    const auto file = dir / "8.DAT";
    {
      fortio::Units units;
      open_write(units, file);
      // Records go out raw, since the library's writer would refuse some of these contents.
      for (const auto& r : c.records) units.writeBinary(kUnit, r);
    }
    fortio::Units units;
    open_read(units, file);
    try {
      // One wall is asked for, so the cases with no wall types go on to read their wall record.
      enginelib::read_wall_network_file(units, kUnit, 1);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const fortio::Error& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(c.expected), std::string::npos) << c.name << ": " << msg;
      EXPECT_NE(msg.find("8.DAT"), std::string::npos) << c.name << ": " << msg;
    }
  }
}

TEST(WallNetworkFile, ReadingToTheEndStopsAtTheLastWall) {
  testenv::TempDir dir;
  const auto file = dir / "8.DAT";
  {
    fortio::Units units;
    open_write(units, file);
    enginelib::write_wall_file_title(units, kUnit, "A title longer than ten");
    enginelib::write_wall_file(units, kUnit, {}, {});
  }
  fortio::Units units;
  open_read(units, file);
  // With no count given, the end of the file right after the type count is a normal finish, not an
  // error as in the title-only case.
  const auto f = enginelib::read_wall_network_file(units, kUnit);
  // The title record holds ten characters, so the rest is cut off.
  EXPECT_EQ(f.title, "A title lo");
  EXPECT_TRUE(f.wallTypes.empty());
  EXPECT_TRUE(f.walls.empty());
}

}  // namespace
