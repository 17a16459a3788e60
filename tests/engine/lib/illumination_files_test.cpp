/*
 * Checks two binary record files, one of exchange data between volumes and one of side geometry,
 * by writing a small in-memory case, reading the raw records back and then parsing the same file
 * with the library readers. The raw pass pins record order, byte lengths and item offsets; the
 * parsed pass shows that the values survive. Both passes share one unit, so it has to be back at
 * the first record before a reader starts, which the disk helper sees to. Other tests spoil counts
 * or records and expect the writers to refuse before any output and the readers to name the file
 * and record.
 */
#include "enginelib/illumination_files.h"

#include "enginelib/binrec.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace enginelib;

namespace {

// One number serves every test because each FileOnDisk owns its own Units table, even where two of
// them are alive at once.
constexpr int kUnit = 21;

// The offset counts bytes, not items, and is not checked, so at + 4 must lie within the record.
// Copying with memcpy avoids reading a float through a char buffer that may not be aligned for it.
float f4(const std::string& bytes, std::size_t at) {
  float v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}
std::int32_t i4(const std::string& bytes, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Three volumes; volume 1 with kept sides 1, 2, 4 (three pairs, so six
// pair records), volume 2 with side 3 alone, volume 3 with none. Wall 1 is
// opaque, wall 2 glazed.
ExchangeFile makeExchange() {
  ExchangeFile f;
  f.header.fluid = {1, 2, 3};
  // Three volumes need 3 * 2 / 2 = 3 connections, in the order (1,2), (1,3), (2,3).
  f.header.connections = {{1.5f, 2.5f}, {3.5f, 4.5f}, {5.5f, 6.5f}};
  auto& b = f.body;
  // Each entry is IVOL, IVCR. Sides 1, 2 and 4 name volume 1 and side 3 names volume 2, which has
  // to match the side lists given to the volumes below.
  b.sides = {{1, 1}, {1, 2}, {2, 1}, {1, 3}};
  for (int v = 0; v < 3; ++v) {
    ExchangeVolume vol;
    vol.centre = {float(v), float(v) + 0.25f, float(v) + 0.5f};
    vol.volume = 100.0f * float(v + 1);
    vol.ncu = v * 9;
    b.volumes.push_back(vol);
  }
  b.volumes[0].sides = {1, 2, 4};
  // Three kept sides give 3 * 4 / 2 = 6 values, packed as (1,1), (1,2), (1,3), (2,2), (2,3),
  // (3,3). The indices are positions in the side list, so position 3 means side 4.
  b.volumes[0].visible = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
  b.volumes[0].longwave = {1e-9f, 2e-9f, 3e-9f, 4e-9f, 5e-9f, 6e-9f};
  b.volumes[1].sides = {3};
  b.volumes[1].visible = {7.0f};
  b.volumes[1].longwave = {7e-9f};
  ExchangeWall opaque;
  opaque.area = 12.0f;
  opaque.normal = {0.0f, -1.0f, 0.0f};
  opaque.opaque = true;
  opaque.optics.air = {0.9f, 0.8f};
  opaque.optics.av = {0.7f, 0.6f};
  ExchangeWall glazed;
  glazed.area = 3.0f;
  glazed.normal = {1.0f, 0.0f, 0.0f};
  glazed.optics.av = {0.11f, 0.12f};
  glazed.optics.tv = {0.7f, 0.7f};
  glazed.optics.air = {0.84f, 0.04f};
  glazed.optics.tir = {1.0f, 1.0f};
  // Two walls for four sides: the writer refuses a body whose wall count does not fit its side
  // count.
  b.walls = {opaque, glazed};
  return f;
}

// Five sides (the last belongs to no wall); walls of codes 0 and 6.
SideGeometryFile makeGeometry() {
  SideGeometryFile f;
  // Ten characters including the trailing blank, which is the length the title has in the file.
  f.title = "Base case ";
  auto& b = f.body;
  for (int i = 1; i <= 5; ++i) {
    SideGeometry s;
    const float x = float(i);
    s.a = x;
    s.b = -x;
    s.c = x / 2;
    s.darea = x / 8;
    // Gives -1, 0, 1, 2, 3 for the five sides, so negative and zero volume numbers go through the
    // file too.
    s.ivol = i - 2;
    s.area = 10 * x;
    s.origin = {x, x + 1, x + 2};
    s.axes = {{{1, 0, 0}, {0, 1 / x, 0}, {0, 0, -1}}};
    // Side i gets i grid points, and 4 corners if i is odd or 3 if it is even. The varying sizes
    // make the length of the grid-and-corner record differ from side to side.
    for (int n = 0; n < i; ++n) s.grid.push_back({x + n, x - n});
    for (int p = 0; p < 3 + (i % 2); ++p) s.corners.push_back({x * p, x + p, 0.0f});
    // The stored counts must equal the list sizes, or the writer throws.
    s.nval = static_cast<std::int32_t>(s.grid.size());
    s.nopts = static_cast<std::int32_t>(s.corners.size());
    b.sides.push_back(s);
  }
  b.nv = 3;  // side 5 faces volume 3
  WallWindowData screen;
  // Code 0 gets no optics record, while code 6 below does, so both record patterns occur in one
  // file.
  screen.imat = 0;
  WallWindowData window;
  window.imat = 6;
  window.ibead = -2;
  window.iwitp = 3;
  window.width = 4.0f;
  window.height = 5.0f;
  window.tilt = 1.5708f;
  window.optics.av = {0.1f, 0.2f};
  window.optics.tv = {0.6f, 0.6f};
  window.optics.air = {0.84f, 0.1f};
  window.optics.tir = {0.0f, 0.0f};
  b.walls = {screen, window};
  return f;
}

// A scratch file with its own unit table. Member order matters: path is initialised from dir, and
// units, declared after dir, is destroyed before it.
struct FileOnDisk {
  testenv::TempDir dir;
  fortio::Units units;
  std::filesystem::path path = dir / "6.dat";
  void openWrite() {
    // Status Unknown is needed because reopen() comes through here as well: it has to create the
    // file the first time and keep the written records later.
    units.open(kUnit, path, fortio::Status::Unknown, fortio::Access::Sequential, fortio::Form::Unformatted);
  }
  // Closing and opening again puts the unit back at the first record, so this is the step between
  // writing and reading.
  void reopen() {
    units.close(kUnit);
    openWrite();
  }
  // Returns every record as raw bytes. The loop ends when no record is left, not at an empty one,
  // so a zero-length record is kept as an empty string.
  std::vector<std::string> records() {
    reopen();
    std::vector<std::string> r;
    while (auto rec = units.readBinary(kUnit)) r.push_back(*rec);
    // Rewinds once more so that a library reader can follow directly on the same unit.
    reopen();
    return r;
  }
};

// Compares with exact equality, since the floats are stored as their four raw bytes and nothing is
// rounded. The size assertions guard the indexing; a failed one leaves only this helper, and the
// calling test goes on.
void expectSame(const ExchangeFile& a, const ExchangeFile& b) {
  EXPECT_EQ(a.header.fluid, b.header.fluid);
  ASSERT_EQ(a.header.connections.size(), b.header.connections.size());
  for (std::size_t i = 0; i < a.header.connections.size(); ++i) {
    EXPECT_EQ(a.header.connections[i].distance, b.header.connections[i].distance);
    EXPECT_EQ(a.header.connections[i].area, b.header.connections[i].area);
  }
  ASSERT_EQ(a.body.sides.size(), b.body.sides.size());
  for (std::size_t i = 0; i < a.body.sides.size(); ++i) {
    EXPECT_EQ(a.body.sides[i].ivol, b.body.sides[i].ivol);
    EXPECT_EQ(a.body.sides[i].ivcr, b.body.sides[i].ivcr);
  }
  EXPECT_EQ(a.body.time_step, b.body.time_step);
  ASSERT_EQ(a.body.volumes.size(), b.body.volumes.size());
  for (std::size_t v = 0; v < a.body.volumes.size(); ++v) {
    const auto &x = a.body.volumes[v], &y = b.body.volumes[v];
    EXPECT_EQ(x.centre, y.centre);
    EXPECT_EQ(x.volume, y.volume);
    EXPECT_EQ(x.ncu, y.ncu);
    EXPECT_EQ(x.sides, y.sides);
    EXPECT_EQ(x.visible, y.visible);
    EXPECT_EQ(x.longwave, y.longwave);
  }
  ASSERT_EQ(a.body.walls.size(), b.body.walls.size());
  for (std::size_t w = 0; w < a.body.walls.size(); ++w) {
    const auto &x = a.body.walls[w], &y = b.body.walls[w];
    EXPECT_EQ(x.area, y.area);
    EXPECT_EQ(x.normal, y.normal);
    EXPECT_EQ(x.irufo, y.irufo);
    EXPECT_EQ(x.irufi, y.irufi);
    EXPECT_EQ(x.opaque, y.opaque);
    EXPECT_EQ(x.optics.av, y.optics.av);
    EXPECT_EQ(x.optics.tv, y.optics.tv);
    EXPECT_EQ(x.optics.air, y.optics.air);
    EXPECT_EQ(x.optics.tir, y.optics.tir);
  }
}

TEST(ExchangeFile, RecordsInOrderWithTheirLengthsAndItems) {
  FileOnDisk disk;
  disk.openWrite();
  const auto f = makeExchange();
  write_exchange_header(disk.units, kUnit, f.header);
  write_exchange_body(disk.units, kUnit, f.body);
  const auto r = disk.records();
  // 1 count, 3 fluids, 3 connections, side record, NV, per volume 3 + pairs
  // (6, 1, 0), per wall 2.
  const std::vector<std::size_t> lengths = {4, 4, 4, 4, 8, 8, 8, 8 + 8 * 4, 4,
                                            16, 8, 12, 8, 8, 8, 8, 8, 8,
                                            16, 8, 4, 8,
                                            16, 8, 0,
                                            24, 16, 24, 44};
  // 29 records: indices 0 to 8 hold the counts, fluids, connections, sides and NV, volume 1 starts
  // at 9, volume 2 at 18, volume 3 at 22 and the walls at 25. The fixed indices below rest on
  // this.
  ASSERT_EQ(r.size(), lengths.size());
  for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].size(), lengths[i]) << "record " << i + 1;
  EXPECT_EQ(i4(r[0], 0), 3);
  EXPECT_EQ(f4(r[5], 0), 3.5f);  // the pair (1,3) second
  // Side record: NS, the time step 1.0, then IVOL, IVCR pairs.
  EXPECT_EQ(i4(r[7], 0), 4);
  EXPECT_EQ(f4(r[7], 4), 1.0f);
  // The side items start at byte 8 and take 8 bytes each, so side 4 is at 8 + 8 * 3 = 32, with
  // IVCR four bytes on.
  EXPECT_EQ(i4(r[7], 8 + 8 * 3), 1);
  EXPECT_EQ(i4(r[7], 12 + 8 * 3), 3);
  EXPECT_EQ(i4(r[10], 4), 3);  // IWC of volume 1
  // The diagonal pair (1,1) comes first, with both values.
  EXPECT_EQ(f4(r[12], 0), 0.1f);
  EXPECT_EQ(f4(r[12], 4), 1e-9f);
  // Geometry record: area, normal, two zero integers.
  EXPECT_EQ(f4(r[25], 0), 12.0f);
  EXPECT_EQ(f4(r[25], 8), -1.0f);
  EXPECT_EQ(i4(r[25], 16), 0);
  EXPECT_EQ(i4(r[25], 20), 0);
  // Opaque optics: AIR odd, AV odd, AIR even, AV even.
  EXPECT_EQ(f4(r[26], 0), 0.9f);
  EXPECT_EQ(f4(r[26], 4), 0.7f);
  EXPECT_EQ(f4(r[26], 8), 0.8f);
  EXPECT_EQ(f4(r[26], 12), 0.6f);
  // Glazed optics: AV, TV, AIR, TIR pairs, then AIR even, TIR odd, TIR even again.
  const std::vector<float> eleven = {0.11f, 0.12f, 0.7f, 0.7f, 0.84f, 0.04f, 1.0f, 1.0f, 0.04f, 1.0f, 1.0f};
  // Eleven floats make the 44 bytes of a glazed wall, against 16 for an opaque one; the length
  // tells the two kinds apart.
  for (std::size_t i = 0; i < eleven.size(); ++i) EXPECT_EQ(f4(r[28], 4 * i), eleven[i]) << "item " << i + 1;

  const auto back = read_exchange_file(disk.units, kUnit);
  expectSame(f, back);
  // Row 1 of the packed triangle takes indices 0 to 2, so (2,3) is index 4, the value 0.5. Asking
  // for (3,2) must reach the same entry.
  EXPECT_FLOAT_EQ(back.body.volumes[0].visible_at(3, 2), 0.5f);  // (2,3) read either way round
  EXPECT_FLOAT_EQ(back.body.volumes[0].longwave_at(1, 3), 3e-9f);
}

TEST(ExchangeFile, OneVolumeHasNoConnectionAndAVolumeWithoutSidesAnEmptyList) {
  FileOnDisk disk;
  disk.openWrite();
  ExchangeFile f;
  f.header.fluid = {1};
  f.body.volumes.resize(1);
  write_exchange_header(disk.units, kUnit, f.header);
  write_exchange_body(disk.units, kUnit, f.body);
  const auto r = disk.records();
  // The count, one fluid, the side record, NV and three records for the volume make 7; one volume
  // has 1 * 0 / 2 = 0 connections.
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[2].size(), 8u);  // the side record of no sides follows the one fluid record
  EXPECT_EQ(r[6].size(), 0u);  // the empty surface list, and no pair record
  expectSame(f, read_exchange_file(disk.units, kUnit));
}

// With n = 4 the rows hold 4, 3, 2 and 1 entries, so (1,1) is 0, (2,2) is 4 and (4,4) is 9.
// Indices start at 1, and swapping them must not change the result.
TEST(ExchangeFile, PairIndexPacksTheUpperTriangleRowByRow) {
  const int n = 4;
  std::size_t expected = 0;
  for (int j = 1; j <= n; ++j)
    for (int k = j; k <= n; ++k) {
      EXPECT_EQ(exchange_pair_index(n, j, k), expected);
      EXPECT_EQ(exchange_pair_index(n, k, j), expected);
      ++expected;
    }
}

TEST(ExchangeFile, WriterRefusesInconsistentCountsBeforeWritingAnything) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*spoil)(ExchangeFile&);
  };
  const std::vector<Case> cases = {
      {"a wall too few", [](ExchangeFile& f) { f.body.walls.pop_back(); }},
      {"pair values missing", [](ExchangeFile& f) { f.body.volumes[0].longwave.pop_back(); }},
      {"too many sides", [](ExchangeFile& f) {
         // 402 sides with 201 walls keep two sides to a wall, so the total itself is what must be
         // refused.
         f.body.sides.resize(402);
         f.body.walls.resize(201);
       }},
      {"28 sides in a volume", [](ExchangeFile& f) {
         // The value lists are sized to match, 28 * 29 / 2 = 406, which leaves the number of sides
         // as the only reason to refuse.
         f.body.volumes[2].sides.assign(28, 1);
         f.body.volumes[2].visible.assign(28 * 29 / 2, 0.0f);
         f.body.volumes[2].longwave.assign(28 * 29 / 2, 0.0f);
       }},
  };
  for (const auto& c : cases) {
    FileOnDisk disk;
    disk.openWrite();
    auto f = makeExchange();
    c.spoil(f);
    EXPECT_THROW(write_exchange_body(disk.units, kUnit, f.body), std::invalid_argument) << c.what;
    // An empty file shows that the checks run before the first record is written, so a refused
    // body leaves no partial output.
    EXPECT_TRUE(disk.records().empty()) << c.what;
  }
  FileOnDisk disk;
  disk.openWrite();
  auto f = makeExchange();
  f.header.connections.pop_back();
  EXPECT_THROW(write_exchange_header(disk.units, kUnit, f.header), std::invalid_argument);
  f.header.fluid.assign(10, 1);  // more volumes than a case may have
  // Ten volumes come with the matching 10 * 9 / 2 = 45 connections, so the volume count is what
  // gets refused.
  f.header.connections.assign(45, {});
  EXPECT_THROW(write_exchange_header(disk.units, kUnit, f.header), std::invalid_argument);
  EXPECT_TRUE(disk.records().empty());
}

// A file cut after any record, or a record of the wrong length, is an input
// error naming the file and the record.
TEST(ExchangeFile, ShortOrMalformedFilesNameFileAndRecord) {
  FileOnDisk full;
  full.openWrite();
  const auto f = makeExchange();
  write_exchange_header(full.units, kUnit, f.header);
  write_exchange_body(full.units, kUnit, f.body);
  const auto records = full.records();
  // Runs from an empty file up to one record short of complete; the full file is left out because
  // it reads without error.
  for (std::size_t keep = 0; keep < records.size(); ++keep) {
    FileOnDisk cut;
    cut.openWrite();
    for (std::size_t i = 0; i < keep; ++i) cut.units.writeBinary(kUnit, records[i]);
    cut.reopen();
    try {
      read_exchange_file(cut.units, kUnit);
      ADD_FAILURE() << "no error with " << keep << " records";
    } catch (const fortio::Error& e) {
      EXPECT_EQ(e.kind(), fortio::Error::Kind::EndOfFile) << keep;
      EXPECT_NE(std::string(e.what()).find("6.dat"), std::string::npos) << e.what();
    }
  }
  struct Spoil {
    std::size_t record;  // from 0
    std::string bytes;
    const char* message;
  };
  // Each entry replaces one record of a good file. Record index 7 has 8 bytes where four sides
  // need 40, index 11 names side 5 of 4, and index 26 has 20 bytes, which is neither the opaque 16
  // nor the glazed 44.
  const std::vector<Spoil> spoils = {
      {0, fortio::RecordBuilder().i4(10).bytes(), "volume count = 10"},
      {7, fortio::RecordBuilder().i4(4).r4(1.0f).bytes(), "record 8"},  // NS 4 but no side items
      {10, fortio::RecordBuilder().i4(0).i4(28).bytes(), "IWC = 28"},
      {11, fortio::RecordBuilder().i4(1).i4(2).i4(5).bytes(), "side number = 5"},
      {26, fortio::RecordBuilder().r4(1).r4(2).r4(3).r4(4).r4(5).bytes(), "optics record of 20 bytes"},
  };
  for (const auto& s : spoils) {
    FileOnDisk bad;
    bad.openWrite();
    for (std::size_t i = 0; i < records.size(); ++i) bad.units.writeBinary(kUnit, i == s.record ? s.bytes : records[i]);
    bad.reopen();
    try {
      read_exchange_file(bad.units, kUnit);
      ADD_FAILURE() << "no error for " << s.message;
    } catch (const fortio::Error& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find(s.message), std::string::npos) << m;
      // Messages count records from 1 while the table counts from 0, hence the added one.
      EXPECT_NE(m.find("6.dat), record " + std::to_string(s.record + 1)), std::string::npos) << m;
    }
  }
}

TEST(ExchangeFile, TheFirstStretchAloneReadsAsHeaderAndEndsBeforeTheBody) {
  FileOnDisk disk;
  disk.openWrite();
  const auto f = makeExchange();
  write_exchange_header(disk.units, kUnit, f.header);
  disk.reopen();
  // The header reader must stop right after the last connection, since the body reader continues
  // from wherever the unit stands.
  const auto h = read_exchange_header(disk.units, kUnit);
  EXPECT_EQ(h.fluid, f.header.fluid);
  EXPECT_EQ(h.connections.size(), 3u);
  EXPECT_THROW(read_exchange_body(disk.units, kUnit), fortio::Error);
}

TEST(SideGeometryFile, RecordsInOrderWithTheirLengthsAndItems) {
  FileOnDisk disk;
  // The path has to change before the file is opened; the helper's default name is that of the
  // other file.
  disk.path = disk.dir / "7.dat";
  disk.openWrite();
  const auto f = makeGeometry();
  write_side_geometry_title(disk.units, kUnit, "Base case with a long title");
  write_side_geometry_body(disk.units, kUnit, f.body);
  const auto r = disk.records();
  // Title, NS, 5 side records, 5 origins, 5 axes, NV, 5 grid-and-corner
  // records, wall 1 (code 0) alone, wall 2 with its eight optics.
  ASSERT_EQ(r.size(), 1u + 1 + 5 + 5 + 5 + 1 + 5 + 1 + 2);
  EXPECT_EQ(r[0], "Base case ");
  EXPECT_EQ(i4(r[1], 0), 5);
  for (int i = 0; i < 5; ++i) {
    const std::string& side = r[2 + i];
    ASSERT_EQ(side.size(), 32u);
    // i counts from 0 and the side number is i + 1, so side 1 has 3 + 1 % 2 = 4 corners.
    EXPECT_EQ(i4(side, 12), 3 + (i + 1) % 2);  // NOPTS
    EXPECT_EQ(i4(side, 20), i - 1);            // IVOL before NVAL
    EXPECT_EQ(i4(side, 24), i + 1);            // NVAL
    EXPECT_EQ(f4(side, 28), 10.0f * float(i + 1));
    EXPECT_EQ(r[7 + i].size(), 12u);
    EXPECT_EQ(r[12 + i].size(), 36u);
    EXPECT_EQ(f4(r[12 + i], 16), 1 / float(i + 1));  // U(i,2,2)
    // A grid point takes 8 bytes and a corner 12: side 1 has 8 + 48 = 56 bytes, side 5 has 40 + 48
    // = 88.
    EXPECT_EQ(r[18 + i].size(), 8u * (i + 1) + 12u * (3 + (i + 1) % 2));
  }
  EXPECT_EQ(i4(r[17], 0), 3);
  EXPECT_EQ(r[23].size(), 24u);
  EXPECT_EQ(i4(r[23], 0), 0);
  EXPECT_EQ(r[24].size(), 24u);
  EXPECT_EQ(i4(r[24], 4), -2);  // IBEAD
  EXPECT_EQ(i4(r[24], 8), 3);   // IWITP
  ASSERT_EQ(r[25].size(), 32u);
  EXPECT_EQ(f4(r[25], 16), 0.84f);  // AIR odd

  const auto back = read_side_geometry_file(disk.units, kUnit);
  EXPECT_EQ(back.title, "Base case ");
  ASSERT_EQ(back.body.sides.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const auto &x = f.body.sides[i], &y = back.body.sides[i];
    EXPECT_EQ(x.a, y.a);
    EXPECT_EQ(x.b, y.b);
    EXPECT_EQ(x.c, y.c);
    EXPECT_EQ(x.nopts, y.nopts);
    EXPECT_EQ(x.darea, y.darea);
    EXPECT_EQ(x.ivol, y.ivol);
    EXPECT_EQ(x.nval, y.nval);
    EXPECT_EQ(x.area, y.area);
    EXPECT_EQ(x.origin, y.origin);
    EXPECT_EQ(x.axes, y.axes);
    EXPECT_EQ(x.grid, y.grid);
    EXPECT_EQ(x.corners, y.corners);
  }
  EXPECT_EQ(back.body.nv, 3);
  ASSERT_EQ(back.body.walls.size(), 2u);
  EXPECT_EQ(back.body.walls[0].imat, 0);
  // With no optics record in the file for code 0, the reader leaves zeros.
  EXPECT_EQ(back.body.walls[0].optics.air, (std::array<float, 2>{0.0f, 0.0f}));
  EXPECT_EQ(back.body.walls[1].optics.av, f.body.walls[1].optics.av);
  EXPECT_EQ(back.body.walls[1].optics.tv, f.body.walls[1].optics.tv);
  EXPECT_EQ(back.body.walls[1].optics.air, f.body.walls[1].optics.air);
  EXPECT_EQ(back.body.walls[1].tilt, 1.5708f);
}

TEST(SideGeometryFile, OpticsRecordOnlyForCodesOtherThanZeroAndOne) {
  for (int imat : {0, 1, 2, 6, 10}) {
    FileOnDisk disk;
    disk.openWrite();
    SideGeometryBody b;
    // Sides without grid points or corners still get their grid-and-corner record, which is why
    // the count below has two of them.
    b.sides.resize(2);
    b.walls.resize(1);
    b.walls[0].imat = imat;
    // Set for every code, so a 0 read back shows that the value was not stored, and a 1 that it
    // was.
    b.walls[0].optics.tir = {1.0f, 1.0f};
    write_side_geometry_title(disk.units, kUnit, "t");
    write_side_geometry_body(disk.units, kUnit, b);
    const auto r = disk.records();
    const bool optics = imat != 0 && imat != 1;
    EXPECT_EQ(r.size(), 1u + 1 + 2 + 2 + 2 + 1 + 2 + 1 + (optics ? 1 : 0)) << imat;
    const auto back = read_side_geometry_file(disk.units, kUnit);
    EXPECT_EQ(back.body.walls[0].optics.tir[1], optics ? 1.0f : 0.0f) << imat;
  }
}

TEST(SideGeometryFile, CountsThatDisagreeAreRefusedOrReported) {
  {
    FileOnDisk disk;
    disk.openWrite();
    auto f = makeGeometry();
    // Side 3 was built with three grid points, so only the announced count is wrong.
    f.body.sides[2].nval = 7;  // but three grid points
    EXPECT_THROW(write_side_geometry_body(disk.units, kUnit, f.body), std::invalid_argument);
    f = makeGeometry();
    f.body.walls.pop_back();
    EXPECT_THROW(write_side_geometry_body(disk.units, kUnit, f.body), std::invalid_argument);
    EXPECT_TRUE(disk.records().empty());
  }
  // A side record announcing 65 grid points.
  FileOnDisk disk;
  disk.openWrite();
  write_side_geometry_title(disk.units, kUnit, "t");
  disk.units.writeBinary(kUnit, fortio::RecordBuilder().i4(1).bytes());
  // Items are a, b, c, NOPTS, darea, IVOL, NVAL, area. Nothing follows this record, so the count
  // has to be rejected here, before the reader looks for the origins and runs into the end of the
  // file.
  disk.units.writeBinary(kUnit, fortio::RecordBuilder().r4(0).r4(0).r4(0).i4(3).r4(0).i4(1).i4(65).r4(1).bytes());
  disk.reopen();
  try {
    read_side_geometry_file(disk.units, kUnit);
    ADD_FAILURE() << "no error";
  } catch (const fortio::Error& e) {
    EXPECT_NE(std::string(e.what()).find("NVAL = 65"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("record 3"), std::string::npos) << e.what();
  }
}

}  // namespace
