/*
 * Checks that a factor file survives writing and reading, has the expected binary record layout,
 * and is refused with a clear message when its content is inconsistent. A made-up model goes
 * through the writer and is then either read back as a model or taken apart record by record. For
 * the reader's error cases, the good records are altered and written out raw, past the writer's
 * own checks. The helpers open their own units, so a writing helper has closed its file before the
 * next one opens it.
 */
#include "enginelib/factor_file.h"

#include "enginelib/binrec.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstring>

using enginelib::FactorFile;
using enginelib::FactorSurface;
using enginelib::FactorVolume;

namespace {

// A surface whose every value is distinct, derived from its number.
FactorSurface makeSurface(int i, int corners, int gridPoints, int volume, int position) {
  FactorSurface s;
  const float f = static_cast<float>(i);
  s.normalRaw = {f + 0.1f, f + 0.2f, -f - 0.3f};
  s.gridPointArea = f / 64.0f;
  s.skyFactor = 0.5f;
  s.area = f;
  s.volume = volume;
  s.volumePosition = position;
  s.origin = {f, 2 * f, 3 * f};
  s.axes = {{{1, 0, 0}, {0, 1, 0}, {0, 0, f}}};
  for (int n = 0; n < gridPoints; ++n) s.grid.push_back({f + n, -f - n});
  for (int p = 0; p < corners; ++p) s.corners.push_back({f * p, f + p, 0.001f * p});
  return s;
}

// Two volumes of 6 and 5 surfaces and one volume no surface faces, plus two
// surfaces outdoors: 13 surfaces; the factor of (r, c) is r + c / 100.
FactorFile makeFile() {
  FactorFile file;
  int number = 0;
  // Returns the number of the new surface, counted from 1, for the volume's list. Volume 1 gets 1
  // to 6, volume 2 gets 8 to 12, and the outdoor surfaces are 7 and 13.
  auto add = [&](int volume, int position, int corners = 4, int grid = 64) {
    file.surfaces.push_back(makeSurface(++number, corners, grid, volume, position));
    return number;
  };
  FactorVolume v1, v2, v3;
  for (int k = 1; k <= 6; ++k) v1.surfaces.push_back(add(1, k, k == 1 ? 3 : 4));
  // An outdoor surface at the limit of ten corners, with 17 grid points instead of 64, so that
  // records of differing length are covered.
  add(0, 6, 10, 17);
  for (int k = 1; k <= 5; ++k) v2.surfaces.push_back(add(2, k));
  // A volume number of -1 also stands for outdoors here, and has to come back unchanged rather
  // than as 0.
  add(-1, 5);
  // Factors are stored row by row. In volume 2, with five surfaces, factor (2, 5) is at index 1 *
  // 5 + 4 = 9 and has the value 2.05. Volume 3 has no surfaces and gets no factors.
  for (auto* v : {&v1, &v2, &v3}) {
    const auto n = v->surfaces.size();
    for (std::size_t r = 1; r <= n; ++r)
      for (std::size_t c = 1; c <= n; ++c) v->factors.push_back(static_cast<float>(r) + static_cast<float>(c) / 100.0f);
  }
  v1.centre = {5, 5, 5};
  v1.volume = 1000;
  // An offset is the number of factors in the volumes before this one: 6 * 6 = 36 here, and 36 +
  // 25 = 61 for volume 3. The writer refuses other values.
  v2.offset = 36;
  v2.centre = {15, 5, 5};
  v2.volume = 800;
  v3.offset = 61;
  file.volumes = {v1, v2, v3};
  return file;
}

void writeFile(const std::filesystem::path& path, const FactorFile& file) {
  fortio::Units units;
  // Status Unknown accepts an existing file as well as a new one. Replace would discard the old
  // content on opening, which the refusal test needs to find intact.
  units.open(20, path, fortio::Status::Unknown, fortio::Access::Sequential, fortio::Form::Unformatted);
  enginelib::writ5(units, 20, file);
  units.close(20);
}

// Returns the content of the records in file order, undecoded; an empty optional from readBinary
// marks the end of the file.
std::vector<std::string> records(const std::filesystem::path& path) {
  fortio::Units units;
  units.open(20, path, fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  std::vector<std::string> out;
  while (auto r = units.readBinary(20)) out.push_back(*r);
  return out;
}

// Bypasses writ5 and its checks, so that records the writer would refuse can be put in front of
// the reader.
void writeRecords(const std::filesystem::path& path, const std::vector<std::string>& recs) {
  fortio::Units units;
  units.open(20, path, fortio::Status::Replace, fortio::Access::Sequential, fortio::Form::Unformatted);
  for (const auto& r : recs) units.writeBinary(20, r);
  units.close(20);
}

// An empty result means the file was read without an error, and the search for the expected
// message then fails.
std::string readError(const std::filesystem::path& path) {
  try {
    enginelib::read_factor_file(path);
  } catch (const fortio::Error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(FactorFile, RoundTripKeepsEveryValue) {
  testenv::TempDir dir;
  const auto path = dir / "5.DAT";
  const FactorFile written = makeFile();
  writeFile(path, written);
  const FactorFile read = enginelib::read_factor_file(path);

  // makeFile does not set the cell count, so this is the default, written as the second integer of
  // the header.
  EXPECT_EQ(read.gridCells, 8);
  ASSERT_EQ(read.surfaces.size(), written.surfaces.size());
  for (std::size_t i = 0; i < read.surfaces.size(); ++i) {
    SCOPED_TRACE("surface " + std::to_string(i + 1));
    const auto& a = read.surfaces[i];
    const auto& b = written.surfaces[i];
    EXPECT_EQ(a.normalRaw, b.normalRaw);
    EXPECT_EQ(a.gridPointArea, b.gridPointArea);
    EXPECT_EQ(a.skyFactor, b.skyFactor);
    EXPECT_EQ(a.area, b.area);
    EXPECT_EQ(a.volume, b.volume);
    EXPECT_EQ(a.volumePosition, b.volumePosition);
    EXPECT_EQ(a.origin, b.origin);
    EXPECT_EQ(a.axes, b.axes);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_EQ(a.corners, b.corners);
  }
  ASSERT_EQ(read.volumes.size(), 3u);
  for (std::size_t v = 0; v < 3; ++v) {
    SCOPED_TRACE("volume " + std::to_string(v + 1));
    EXPECT_EQ(read.volumes[v].centre, written.volumes[v].centre);
    EXPECT_EQ(read.volumes[v].volume, written.volumes[v].volume);
    EXPECT_EQ(read.volumes[v].offset, written.volumes[v].offset);
    EXPECT_EQ(read.volumes[v].surfaces, written.volumes[v].surfaces);
    EXPECT_EQ(read.volumes[v].factors, written.volumes[v].factors);
  }
  EXPECT_FLOAT_EQ(read.volumes[1].factor(2, 5), 2.05f);
}

TEST(FactorFile, RecordLayout) {
  testenv::TempDir dir;
  const auto path = dir / "5.DAT";
  const FactorFile file = makeFile();
  writeFile(path, file);
  const auto recs = records(path);

  // 4 NS + 2 records, and 3 + IWC^2 per volume: 6 and 5 surfaces, then none.
  const std::size_t ns = file.surfaces.size();
  // With 13 surfaces this is 54 + 39 + 28 + 3 = 124 records. The four per surface are its values,
  // origin, axes and grid, kept in four separate runs; the other two are the header and the volume
  // count.
  ASSERT_EQ(recs.size(), 4 * ns + 2 + (3 + 36) + (3 + 25) + 3);

  fortio::RecordParser head(recs[0], "header");
  EXPECT_EQ(head.i4(), static_cast<std::int32_t>(ns));
  EXPECT_EQ(head.i4(), 8);
  EXPECT_EQ(head.remaining(), 0u);

  // Surface record of surface 7 (10 corners, 17 grid points, outdoors):
  // A B C NOPTS DAREA NVAL GSKY AR IVOL IVCR, 40 bytes.
  ASSERT_EQ(recs[7].size(), 40u);
  fortio::RecordParser s7(recs[7], "surface 7");
  EXPECT_FLOAT_EQ(s7.r4(), 7.1f);
  EXPECT_FLOAT_EQ(s7.r4(), 7.2f);
  EXPECT_FLOAT_EQ(s7.r4(), -7.3f);
  EXPECT_EQ(s7.i4(), 10);
  EXPECT_FLOAT_EQ(s7.r4(), 7.0f / 64.0f);
  EXPECT_EQ(s7.i4(), 17);
  EXPECT_FLOAT_EQ(s7.r4(), 0.5f);
  EXPECT_FLOAT_EQ(s7.r4(), 7.0f);
  EXPECT_EQ(s7.i4(), 0);
  EXPECT_EQ(s7.i4(), 6);

  // Record 0 is the header, so the values of the surfaces take 1 to 13, the origins 14 to 26, the
  // axes 27 to 39, and the volume count 40.
  EXPECT_EQ(recs[1 + ns].size(), 12u);      // origin of surface 1
  EXPECT_EQ(recs[1 + 2 * ns].size(), 36u);  // axes of surface 1
  fortio::RecordParser nv(recs[1 + 3 * ns], "volume count");
  EXPECT_EQ(nv.i4(), 3);

  // Volume 2: centre, offset 36 and 5 surfaces, its list, 25 one-real records.
  const std::size_t v2 = 2 + 3 * ns + 3 + 36;
  EXPECT_EQ(recs[v2].size(), 16u);
  fortio::RecordParser m2(recs[v2 + 1], "matrix record");
  EXPECT_EQ(m2.i4(), 36);
  EXPECT_EQ(m2.i4(), 5);
  EXPECT_EQ(recs[v2 + 2].size(), 20u);
  for (std::size_t k = 0; k < 25; ++k) EXPECT_EQ(recs[v2 + 3 + k].size(), 4u);
  // The second of the one-real records holds row 1, column 2, which fixes the order as row by row.
  fortio::RecordParser e12(recs[v2 + 3 + 1], "element (1,2)");
  EXPECT_FLOAT_EQ(e12.r4(), 1.02f);
  // The volume no surface faces: offset 61, count 0 and an empty list record.
  const std::size_t v3 = v2 + 3 + 25;
  fortio::RecordParser m3(recs[v3 + 1], "matrix record");
  EXPECT_EQ(m3.i4(), 61);
  EXPECT_EQ(m3.i4(), 0);
  // The empty list still takes up a record. Leaving it out would shift the grid records that
  // follow.
  EXPECT_TRUE(recs[v3 + 2].empty());

  // Grid and polygon records: surface 1 has 3 corners and 64 grid points,
  // 2 x 64 + 3 x 3 = 137 reals; surface 7 has 2 x 17 + 3 x 10.
  const std::size_t grids = v3 + 3;
  EXPECT_EQ(recs[grids].size(), 137u * 4);
  EXPECT_EQ(recs[grids + 6].size(), (34u + 30u) * 4);
  fortio::RecordParser g7(recs[grids + 6], "grid 7");
  EXPECT_FLOAT_EQ(g7.r4(), 7.0f);   // VAL(7,1,1)
  EXPECT_FLOAT_EQ(g7.r4(), -7.0f);  // VAL(7,1,2)
}

TEST(FactorFile, RewriteLeavesNothingOfALongerFile) {
  testenv::TempDir dir;
  const auto path = dir / "5.DAT";
  writeFile(path, makeFile());
  const auto longer = testenv::readRaw(path);

  FactorFile small;
  // Smaller than the first model in surfaces, grid points and volumes, so the old file reaches
  // well past the new end.
  small.surfaces = {makeSurface(1, 3, 4, 1, 1), makeSurface(2, 3, 4, 0, 1)};
  FactorVolume v;
  v.surfaces = {1};
  v.factors = {0.0f};
  small.volumes = {v};
  writeFile(path, small);
  const auto after = testenv::readRaw(path);
  EXPECT_LT(after.size(), longer.size());

  const auto fresh = dir / "fresh.DAT";
  writeFile(fresh, small);
  // A comparison with a file written from nothing also catches old bytes left behind the last new
  // record, which reading the model back might not notice.
  EXPECT_EQ(after, testenv::readRaw(fresh));
  EXPECT_EQ(enginelib::read_factor_file(path).surfaces.size(), 2u);
}

TEST(FactorFile, WriterRefusesInconsistentContentBeforeWriting) {
  struct Case {
    const char* name;
    void (*spoil)(FactorFile&);
    const char* message;
  };
  // Each case breaks one rule of an otherwise good model. Dropping one of 36 factors leaves 35,
  // and surface number 14 is one past the 13 present.
  const Case cases[] = {
      {"matrix size", [](FactorFile& f) { f.volumes[0].factors.pop_back(); }, "volume 1: 35 factors for 6 surfaces"},
      {"offset", [](FactorFile& f) { f.volumes[1].offset = 30; }, "volume 2: matrix offset 30, the packed offset is 36"},
      {"surface number", [](FactorFile& f) { f.volumes[1].surfaces[0] = 14; }, "surface number 14 outside 1..13"},
      {"corners", [](FactorFile& f) { f.surfaces[2].corners.resize(11); }, "surface 3: 11 corners, at most 10"},
      {"grid", [](FactorFile& f) { f.surfaces[2].grid.resize(65); }, "surface 3: 65 grid points, at most 64"},
      {"volumes", [](FactorFile& f) { f.volumes.resize(10); }, "10 volumes, at most 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testenv::TempDir dir;
    const auto path = dir / "5.DAT";
    // The old content must survive the refusal, so the writer has to check the whole model before
    // its first record.
    testenv::writeRaw(path, "old content");
    FactorFile file = makeFile();
    c.spoil(file);
    try {
      writeFile(path, file);
      ADD_FAILURE() << "no error";
    } catch (const fortio::Error& e) {
      EXPECT_EQ(e.kind(), fortio::Error::Kind::Write);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(testenv::readRaw(path), "old content");
  }
}

TEST(FactorFile, ReaderNamesWhatIsWrong) {
  testenv::TempDir dir;
  const auto good = dir / "good.DAT";
  writeFile(good, makeFile());
  const auto recs = records(good);
  const std::size_t ns = 13;

  struct Case {
    const char* name;
    std::vector<std::string> recs;
    const char* message;
  };
  // Copies the good records and swaps one. Index 40 is the volume count, and 43 the surface list
  // of volume 1, after its centre and matrix records.
  auto with = [&](std::size_t index, std::string bytes) {
    auto r = recs;
    r[index] = std::move(bytes);
    return r;
  };
  auto cut = [&](std::size_t count) { return std::vector<std::string>(recs.begin(), recs.begin() + count); };
  const std::string nv10 = fortio::RecordBuilder().i4(10).bytes();
  // One more surface than allowed, with the remaining records unchanged, so the count itself must
  // be refused.
  const std::string ns401 = fortio::RecordBuilder().i4(401).i4(8).bytes();
  std::string longer = recs[1];
  longer += "abcd";
  std::string badCorners = recs[1];
  const std::int32_t eleven = 11;
  // The corner count follows the three reals of the normal, hence byte 12.
  std::memcpy(badCorners.data() + 12, &eleven, 4);
  const std::string badList = fortio::RecordBuilder().i4(1).i4(2).i4(3).i4(4).i4(5).i4(14).bytes();

  const Case cases[] = {
      {"surface count", with(0, ns401), "surface count 401 outside 0..400"},
      {"corner count", with(1, badCorners), "corner count 11 outside 0..10"},
      {"long record", with(1, longer), "4 bytes more than expected"},
      {"volume count", with(1 + 3 * ns, nv10), "volume count 10 outside 0..9"},
      {"surface list", with(2 + 3 * ns + 2, badList), "surface number 14 outside 1..13"},
      {"missing grids", cut(recs.size() - 1), "end of file"},
      {"empty file", {}, "end of file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is named after the case, so the check on the message also proves that it names the
    // file being read.
    const auto path = dir / (std::string(c.name) + ".DAT");
    writeRecords(path, c.recs);
    const std::string message = readError(path);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_NE(message.find(path.filename().string()), std::string::npos) << message;
  }
}
