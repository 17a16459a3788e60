// The geometry files 1.DAT to 4.DAT: their exact layout, the reading back
// of what was written, and the refusal of records that would overrun the
// readers' tables.
#include "enginelib/geometry_files.h"

#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace enginelib;
using testenv::readRaw;
using testenv::writeRaw;
namespace fs = std::filesystem;

// Each use opens this unit on a fresh fortio::Units, so one number serves the writing and the
// reading of a file without a clash.
constexpr int kUnit = 31;

std::vector<std::string> linesOf(const fs::path& file) { return platform::splitLines(readRaw(file)); }

template <class WriteFn>
fs::path writeFile(const testenv::TempDir& dir, const char* name, WriteFn write) {
  // An existing file of that name is replaced. The unit is closed before the path is returned, so
  // that a test which then reads the raw bytes finds the complete text.
  const fs::path file = dir / name;
  fortio::Units units;
  units.open(kUnit, file, fortio::Status::Replace);
  write(units);
  units.close(kUnit);
  return file;
}

// The unit is opened with status Old, so the file has to exist already. The Units object dies on
// return, so the reader's result must stand on its own. A fortio::Error from the reader passes
// through to the caller, which the refusal tests rely on.
template <class ReadFn>
auto readFile(const fs::path& file, ReadFn read) {
  fortio::Units units;
  units.open(kUnit, file, fortio::Status::Old);
  return read(units);
}

// The number of corners sets cornerCount, and the loop copies them without a limit of its own.
// Callers must therefore stay within the corner table; the tests here use 3 and 10.
GeometrySurface surface(int volume, float sky, std::vector<std::array<float, 3>> corners) {
  GeometrySurface s;
  s.volume = volume;
  s.skyFactor = sky;
  s.cornerCount = static_cast<int>(corners.size());
  for (std::size_t c = 0; c < corners.size(); ++c) s.corners[c] = corners[c];
  return s;
}

TEST(GeometryFiles, SurfaceFileLayoutAndReadBack) {
  testenv::TempDir dir;
  GeometryFile g;
  g.title = "Room 1";
  // 20 surfaces: the list takes two lines. Surface 1 has 10 corners (four
  // corner lines); negative values that fill their field touch their
  // neighbours and must still read back.
  std::vector<std::array<float, 3>> ten;
  // The first corner is -123.45, -234.56, 9999.99 and the tenth -132.45, -234.56, 9990.99. Each
  // value is exactly seven characters long with two decimals, so no blank is left between fields.
  for (int c = 0; c < 10; ++c) ten.push_back({-123.45f - c, -234.56f, 9999.99f - c});
  g.surfaces.push_back(surface(0, 0.5f, ten));
  // Odd surfaces get volume -1 and even ones volume 3, so a negative volume number is written and
  // read back too.
  for (int i = 1; i < 20; ++i)
    g.surfaces.push_back(surface(i % 2 ? -1 : 3, 0.0f, {{0, 0, 0}, {0, 13.12f, 0}, {0, 13.12f, 8.2f}}));

  const auto file = writeFile(dir, "1.DAT", [&](fortio::Units& u) { write_geometry_file(u, kUnit, g); });
  const auto lines = linesOf(file);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Room 1    ");
  // The surface count and the corner counts share lines of 16 fields, five characters each. The
  // first line holds 20, the 10 of surface 1 and 14 threes; the five remaining threes go to the
  // next line.
  EXPECT_EQ(lines[1], "   20   10" + [] { std::string s; for (int i = 0; i < 14; ++i) s += "    3"; return s; }());
  EXPECT_EQ(lines[2], "    3    3    3    3    3");
  EXPECT_EQ(lines[3], "   0.50");
  EXPECT_EQ(lines[4], "    0");
  EXPECT_EQ(lines[5], "-123.45-234.569999.99-124.45-234.569998.99-125.45-234.569997.99");
  EXPECT_EQ(lines[8], "-132.45-234.569990.99");  // the tenth corner alone
  EXPECT_EQ(lines[9], "   0.00");
  EXPECT_EQ(lines[10], "   -1");
  EXPECT_EQ(lines[11], "   0.00   0.00   0.00   0.00  13.12   0.00   0.00  13.12   8.20");
  // One title, two lines of counts, six lines for surface 1 (sky factor, volume, four corner
  // lines) and three for each of the other 19 surfaces make 66.
  EXPECT_EQ(lines.size(), 1u + 2u + 6u + 19u * 3u);

  const auto back = readFile(file, [](fortio::Units& u) { return read_geometry_file(u, kUnit); });
  // The title fills a field of ten characters and comes back with its padding, so it is not equal
  // to g.title.
  EXPECT_EQ(back.title, "Room 1    ");
  ASSERT_EQ(back.surfaces.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    const auto& a = g.surfaces[i];
    const auto& b = back.surfaces[i];
    EXPECT_EQ(b.volume, a.volume) << i;
    EXPECT_EQ(b.cornerCount, a.cornerCount) << i;
    EXPECT_FLOAT_EQ(b.skyFactor, a.skyFactor) << i;
    // Two decimals are written, so a coordinate may move by half of the last digit, 0.005.
    for (int c = 0; c < a.cornerCount; ++c)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.corners[c][k], a.corners[c][k], 0.005f) << i << " " << c;
  }
}

TEST(GeometryFiles, SurfaceFileRefusesCountsBeyondTheTables) {
  testenv::TempDir dir;
  // Each text is a file cut to the point where the reader must give up. The first ends right after
  // the count 401, so the refusal has to come from the count itself, not from missing data. The
  // last announces three corners per surface but holds the three values of one corner only, so the
  // file ends inside surface 1.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"T\n  401\n", "surface count 401"},
      {"T\n    1   11\n   0.00\n    1\n", "11 corners"},
      {"T\n    1    0\n   0.00\n    1\n", "0 corners"},
      {"T\n    2    3    3\n   0.00\n    1\n   0.00   0.00   0.00\n", "end"},  // corners missing
  };
  for (const auto& c : cases) {
    writeRaw(dir / "1.DAT", c.text);
    try {
      readFile(dir / "1.DAT", [](fortio::Units& u) { return read_geometry_file(u, kUnit); });
      // Reached only when the reader accepts the text. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << c.text;
    } catch (const fortio::Error& e) {
      const std::string what = e.what();
      // The message must name the file as well as the problem.
      EXPECT_NE(what.find("1.DAT"), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

// Builds a wall whose fields match what the file can carry for its code, so that the read-back can
// compare all of them. Code 0 writes the wall record alone, so its emissivities must be zero to
// come back equal. Only code 1 has absorptances, and codes from 2 on put the code itself in
// typeValue, as in 3.000 for code 3.
WallOptics optics(int imat, int windowType) {
  WallOptics w;
  w.wall = {imat, windowType, 13.12f, 8.2f, 1.570795f};
  w.oddEmissivity = 0.9f;
  w.evenEmissivity = 0.84f;
  if (imat == 1) {
    w.oddAbsorptance = 0.7f;
    w.evenAbsorptance = 0.5f;
  }
  if (imat >= 2) w.typeValue = static_cast<float>(imat);
  if (imat == 6 || imat == 0) w.oddEmissivity = w.evenEmissivity = 0.0f;
  w.insulation = imat == 1 ? 1.0f : 0.0f;
  return w;
}

TEST(GeometryFiles, WallOpticsFileLayoutAndReadBack) {
  testenv::TempDir dir;
  WallOpticsFile f;
  f.title = "Case";
  f.fluids = {1, 2, 3};
  // Three fluids give 3 * 2 / 2 = 3 pairs. The unconnected pair (1,3) still takes its place with
  // zeros, because a pair is found by position.
  f.pairs = {{3.28f, 10.76f}, {0, 0}, {6.56f, 21.53f}};  // (1,2), (1,3), (2,3)
  f.walls = {optics(0, 0), optics(1, 0), optics(3, 12), optics(6, 4)};
  const auto file = writeFile(dir, "2.DAT", [&](fortio::Units& u) { write_wall_optics_file(u, kUnit, f); });
  // The 3 after the title counts the fluids. For code 1 the five lines are odd emissivity, odd
  // absorptance, even emissivity, even absorptance and insulation. Codes 3 and 6 write typeValue,
  // insulation and then both emissivities on one line.
  const std::vector<std::string> expected = {
      "Case      ", "    3", "    1", "    2", "    3",
      "      3.28     10.76", "      0.00      0.00", "      6.56     21.53",
      "  0 0 13.12 8.2 1.570795",  // screen: the wall record alone
      "  1 0 13.12 8.2 1.570795", "     0.900", "     0.700", "     0.840", "     0.500", "     1.000",
      "  3 12 13.12 8.2 1.570795", "     3.000", "     0.000", "  0.9 0.84",
      "  6 4 13.12 8.2 1.570795", "     6.000", "     0.000", "  0.0 0.0",
  };
  EXPECT_EQ(linesOf(file), expected);

  // The file holds no wall count, so the caller has to pass it, here 4.
  const auto back = readFile(file, [](fortio::Units& u) { return read_wall_optics_file(u, kUnit, 4); });
  EXPECT_EQ(back.fluids, f.fluids);
  ASSERT_EQ(back.pairs.size(), 3u);
  // With three fluids, (1,2) is 0, (1,3) is 1 and (2,3) is 2, hence the third pair.
  EXPECT_FLOAT_EQ(back.pairs[connection_index(2, 3, 3)].area, 21.53f);
  ASSERT_EQ(back.walls.size(), 4u);
  for (std::size_t h = 0; h < 4; ++h) {
    const auto& a = f.walls[h];
    const auto& b = back.walls[h];
    EXPECT_EQ(b.wall.imat, a.wall.imat);
    EXPECT_EQ(b.wall.windowType, a.wall.windowType);
    EXPECT_FLOAT_EQ(b.wall.tilt, a.wall.tilt);
    EXPECT_FLOAT_EQ(b.oddEmissivity, a.oddEmissivity) << h;
    EXPECT_FLOAT_EQ(b.evenEmissivity, a.evenEmissivity) << h;
    EXPECT_FLOAT_EQ(b.oddAbsorptance, a.oddAbsorptance) << h;
    EXPECT_FLOAT_EQ(b.evenAbsorptance, a.evenAbsorptance) << h;
    EXPECT_FLOAT_EQ(b.typeValue, a.typeValue) << h;
    EXPECT_FLOAT_EQ(b.insulation, a.insulation) << h;
  }
}

TEST(GeometryFiles, WallOpticsReaderTakesCodeTenWithoutEmissivities) {
  // Code 10 is never written by the writer but read as two lines only; the
  // next wall must still be found in step.
  testenv::TempDir dir;
  // A single fluid has no pairs, so the first wall record follows directly on the fluid's number.
  // The records end in CR LF, which the reader must accept too.
  writeRaw(dir / "2.DAT", "T\r\n    1\r\n    1\r\n 10 0 0 0 0\r\n     1.000\r\n     0.000\r\n 0 0 0 0 0\r\n");
  const auto back = readFile(dir / "2.DAT", [](fortio::Units& u) { return read_wall_optics_file(u, kUnit, 2); });
  ASSERT_EQ(back.walls.size(), 2u);
  EXPECT_EQ(back.walls[0].wall.imat, 10);
  EXPECT_FLOAT_EQ(back.walls[0].typeValue, 1.0f);
  EXPECT_EQ(back.walls[1].wall.imat, 0);
  EXPECT_TRUE(back.pairs.empty());
}

TEST(GeometryFiles, ConnectionIndexFollowsThePairOrder) {
  // Numbers i and j count from 1 with i < j, while the index counts from 0. With five volumes
  // (1,2) is 0, (1,5) is 3, (2,3) is 4 and (4,5) is 9, so the counter ends at 4 + 3 + 2 + 1 = 10.
  int expected = 0;
  for (int i = 1; i < 5; ++i)
    for (int j = i + 1; j <= 5; ++j) EXPECT_EQ(connection_index(i, j, 5), expected++) << i << "," << j;
  EXPECT_EQ(expected, 10);
}

TEST(GeometryFiles, WallThermalFileEndsWithItsEndLine) {
  testenv::TempDir dir;
  WallThermalFile f;
  f.title = "Case";
  // The three walls cover a code 0 wall, which writes its record only, and two others, which add a
  // line for typeValue and one for insulation.
  f.walls = {{{0, 0, 0, 0, 0}, 0, 0}, {{1, 0, 4, 2.5f, 1.570795f}, 7, 1}, {{2, 3, 1, 1, 0}, 2, 0}};
  const auto file = writeFile(dir, "3.DAT", [&](fortio::Units& u) { write_wall_thermal_file(u, kUnit, f); });
  const std::vector<std::string> expected = {
      "Case      ", "  0 0 0.0 0.0 0.0", "  1 0 4.0 2.5 1.570795", "    7", "    1",
      "  2 3 1.0 1.0 0.0", "    2", "    0", "   -3   -3   -3   -3   -3",
  };
  EXPECT_EQ(linesOf(file), expected);
  const auto back = readFile(file, [](fortio::Units& u) { return read_wall_thermal_file(u, kUnit); });
  // The reader gets no wall count and stops at the line of -3 values, which must not be returned
  // as a fourth wall.
  ASSERT_EQ(back.walls.size(), 3u);
  EXPECT_EQ(back.walls[1].typeValue, 7);
  EXPECT_EQ(back.walls[1].insulation, 1);
  EXPECT_EQ(back.walls[2].wall.windowType, 3);
  EXPECT_EQ(back.walls[2].typeValue, 2);

  // Without its end line the file is refused, naming it.
  writeRaw(dir / "3.DAT", "Case\n 0 0 0 0 0\n");
  try {
    readFile(dir / "3.DAT", [](fortio::Units& u) { return read_wall_thermal_file(u, kUnit); });
    ADD_FAILURE() << "a file without its end line was read";
  } catch (const fortio::Error& e) {
    EXPECT_NE(std::string(e.what()).find("3.DAT"), std::string::npos) << e.what();
  }
}

TEST(GeometryFiles, PlaneEchoWritesTheDimensionsOfItsShape) {
  testenv::TempDir dir;
  PlaneEchoFile f;
  // The counts are floats because they are written like the other numbers of the file, ten
  // characters wide with two decimals.
  f.planeCount = 4.0f;
  f.volumeCount = 1.0f;
  auto plane = [](float shape) {
    PlaneEcho p;
    p.shape = shape;
    p.oddVolume = 0;
    p.evenVolume = 1;
    p.zenith = 90;
    p.azimuth = 180;
    p.origin = {1, 2, 3};
    // These are A to F. All six are set for each plane, so that a dimension the shape does not
    // write shows up as 0 after reading.
    p.dimensions = {4, 2.5f, 0.5f, 1, 2, 3};
    return p;
  };
  f.planes = {plane(1), plane(2), plane(3), plane(5)};
  const auto file = writeFile(dir, "4.DAT", [&](fortio::Units& u) { write_plane_echo_file(u, kUnit, f); });
  const auto lines = linesOf(file);
  EXPECT_EQ(lines[0], "      4.00      1.00");
  EXPECT_EQ(lines[1], "      1.00      0.00      1.00");
  // Per plane: head, zenith, azimuth, three origin lines, A, B, the extra
  // dimensions of the shape (C; D, E; F), then 3.00.
  const std::size_t perPlane[] = {9, 10, 13, 13};
  EXPECT_EQ(lines.size(), 1 + perPlane[0] + perPlane[1] + perPlane[2] + perPlane[3]);
  EXPECT_EQ(lines[9], "      3.00");
  EXPECT_EQ(lines[10], "      2.00      0.00      1.00");

  const auto back = readFile(file, [](fortio::Units& u) { return read_plane_echo_file(u, kUnit); });
  ASSERT_EQ(back.planes.size(), 4u);
  EXPECT_FLOAT_EQ(back.planes[0].dimensions[2], 0.0f);  // not written for a rectangle
  EXPECT_FLOAT_EQ(back.planes[1].dimensions[2], 0.5f);
  EXPECT_FLOAT_EQ(back.planes[1].dimensions[3], 0.0f);
  EXPECT_FLOAT_EQ(back.planes[2].dimensions[5], 3.0f);
  EXPECT_FLOAT_EQ(back.planes[3].dimensions[4], 2.0f);
  EXPECT_FLOAT_EQ(back.planes[3].origin[2], 3.0f);
}

TEST(GeometryFiles, CornerFieldLimits) {
  // A corner field has seven characters with two decimals, and what counts is the length after
  // rounding. 9999.99 just fits, but 9999.996 rounds to 10000.00, eight characters. The minus sign
  // costs one place, so -999.99 fits and -999.996, rounded to -1000.00, does not. NaN and infinity
  // are refused.
  struct Row {
    float value;
    bool fits;
  } rows[] = {
      {9999.99f, true}, {9999.996f, false}, {10000.0f, false}, {-999.99f, true}, {-999.996f, false},
      {0.0f, true},     {std::numeric_limits<float>::quiet_NaN(), false}, {std::numeric_limits<float>::infinity(), false},
  };
  for (const auto& r : rows) EXPECT_EQ(corner_fits_field(r.value), r.fits) << r.value;
}

}  // namespace
