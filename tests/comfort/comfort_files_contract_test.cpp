// The files between the thermal engine, the Comfort program and the map
// programs, writer against reader: VAK's Surf_tmp.TXT for every room size
// the front end allows, read by Comfort; Comfort's Comfort.GGG with values
// at the edges of its fields, read by the maps' reader and by Comfort
// itself. Accepted values come back equal; refused ones stop Comfort with
// a message naming Kmfrtbas.DAT, its line, the value and the range, and no
// Comfort.GGG is written.
#include "comfort/comfort.h"
#include "comfort/comfort_file.h"

#include "enginelib/comfort_base.h"
#include "enginelib/fortio.h"
#include "kmfrtbas_case.h"
#include "maps/room.h"
#include "test_env.h"
#include "vak/vak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using kmfrtbascase::CaseFiles;
using kmfrtbascase::SideDef;

namespace {

class ComfortFilesContract : public ::testing::Test {
 protected:
  ComfortFilesContract() : folder_(dir_.path() / "case") { fs::create_directories(folder_); }

  // One day, 15 March 2001: one insolation block.
  static CaseFiles oneDay(std::vector<SideDef> sides) {
    CaseFiles files;
    files.sides = std::move(sides);
    files.period = "  2001.0 3.0 15.0 2001.0 3.0 15.0";
    files.days = 1;
    files.blocks = 1;
    files.sunSideStep = 1;  // insolation values of 27 sides within their F7.3 fields
    return files;
  }
  void writeCase(const std::string& kmfrtbas, const std::string& surfTmp) {
    testenv::writeRaw(folder_ / "DAT4.DAT", kmfrtbascase::dat4("100000000"));
    testenv::writeRaw(folder_ / "DAT1.DAT", "Contract room\r\n  1  2\r\n");
    testenv::writeRaw(folder_ / "Kmfrtbas.DAT", kmfrtbas);
    testenv::writeRaw(folder_ / "Surf_Tmp.TXT", surfTmp);
  }
  // The Comfort program's run; the stop message when it stopped.
  comfort::ComfortOutcome run(std::string* stopped) {
    enginelib::EngineRun r("Comfort", {"comfort", folder_.string() + "/"});
    comfort::ComfortOutcome outcome;
    try {
      outcome = comfort::run_comfort(r);
    } catch (const enginelib::EngineStop& s) {
      *stopped = s.message();
    } catch (const std::exception& e) {
      *stopped = std::string("not read: ") + e.what();
    }
    return outcome;
  }
  comfort::ComfortHourRecord record(long r, int surfaces) const {
    const std::string ddd = testenv::readRaw(folder_ / "Comfort.DDD");
    const auto length = static_cast<std::size_t>(comfort::comfort_record_length(surfaces));
    EXPECT_GE(ddd.size(), static_cast<std::size_t>(r) * length);
    return comfort::decode_comfort_record(std::string_view(ddd).substr(static_cast<std::size_t>(r - 1) * length, length),
                                          surfaces, "Comfort.DDD");
  }

  testenv::TempDir dir_;
  fs::path folder_;
};

// A rectangle side of the comfort volume, in the plane `axis` = `at`.
SideDef rectangleSide(int k, int axis, float at) {
  SideDef s{2 * k, k, 1, 0, 0.9f, 0.1f, {}};
  const float uv[4][2] = {{0, 0}, {4, 0}, {4, 2.7f}, {0, 2.7f}};
  for (const auto& c : uv) {
    float p[3];
    p[axis] = at;
    p[(axis + 1) % 3] = c[0];
    p[(axis + 2) % 3] = c[1];
    s.xyz.insert(s.xyz.end(), p, p + 3);
  }
  return s;
}

// ---------------------------------------------------------------- Surf_tmp.TXT

// VAK's model of a room of `sides` surfaces around volume 1, with planes as
// DAT1.DAT lists them: `holes` of them rectangles with a window (two names
// each), and `outdoor` planes of devices outside the room (no name here).
struct Room {
  int sides;
  int holes;
  int outdoor;
};

vak::Model vakRoom(const Room& room) {
  vak::Model m;
  m.nv = 1;
  m.volumes.resize(2);
  m.nw = room.sides;
  m.ns = 2 * room.sides;
  m.walls.resize(static_cast<std::size_t>(room.sides) + 1);
  m.sides.resize(static_cast<std::size_t>(m.ns) + 1);
  for (int s = 1; s <= m.ns; ++s) m.sides[static_cast<std::size_t>(s)].node = 1 + s;
  m.nodeCount = m.ns + 1;
  m.T.assign(static_cast<std::size_t>(m.ns) + 4, 68.0f);
  for (int w = 1; w <= room.sides; ++w) {
    vak::volume(m, 1).sides.push_back(2 * w);
    vak::wall(m, w).area = 1.0f;
  }
  m.settings.surfaceSelect[1] = 1;
  for (int p = 1; p <= room.sides; ++p)
    m.planes.push_back({"Plane" + std::to_string(p), p <= room.holes ? 3 : 1, 0, 1, 1});
  for (int p = 1; p <= room.outdoor; ++p) m.planes.push_back({"Device" + std::to_string(p), 1, 0, 0, 1});
  m.planesRead = true;
  return m;
}

// Surface w's temperature at hour h (degrees C, one decimal as VAK writes it).
float surfaceCelsius(int w, int h) { return 15.0f + 0.5f * static_cast<float>(w) + 0.1f * static_cast<float>(h); }
float toFahrenheit(float c) { return c * 1.8f + 32.0f; }

std::string surfTmpText(vak::Model& m, int sides) {
  std::string text;
  for (const auto& line : vak::surf_tmp_head(m)) text += line + "\r\n";
  for (int h = 1; h <= 24; ++h) {
    m.hour = h;
    for (int w = 1; w <= sides; ++w)
      m.T[static_cast<std::size_t>(vak::side(m, 2 * w).node)] = toFahrenheit(surfaceCelsius(w, h));
    m.T[1] = toFahrenheit(21.0f);
    for (const auto& row : vak::surf_tmp_rows(m)) text += row + "\r\n";
  }
  return text;
}

TEST_F(ComfortFilesContract, SurfTmpOfEveryRoomSizeReadsBackInComfort) {
  const Room rooms[] = {{6, 0, 0},  {6, 1, 3},  {7, 7, 0},  {12, 2, 1},  {20, 4, 0},  {23, 0, 0}, {23, 1, 0},
                        {24, 0, 0}, {24, 3, 5}, {26, 1, 2}, {26, 26, 0}, {27, 0, 0},  {27, 13, 4}};
  for (const Room& room : rooms) {
    SCOPED_TRACE(std::to_string(room.sides) + " surfaces, " + std::to_string(room.holes) + " with a window, " +
                 std::to_string(room.outdoor) + " device planes outdoors");
    vak::Model m = vakRoom(room);
    std::vector<SideDef> sides;
    for (int k = 1; k <= room.sides; ++k) sides.push_back(rectangleSide(k, 2, 0.1f * static_cast<float>(k)));
    writeCase(oneDay(sides).kmfrtbas(), surfTmpText(m, room.sides));

    const auto head = testenv::splitLines(testenv::readRaw(folder_ / "Surf_Tmp.TXT"));
    ASSERT_GE(head.size(), 24u);
    EXPECT_EQ(head[22], "  1") << "record type 1 follows one names line";
    EXPECT_EQ(head[23], "001\t" + kmfrtbascase::fmt("%03.0f", room.sides));

    std::string stopped;
    const comfort::ComfortOutcome outcome = run(&stopped);
    ASSERT_EQ(stopped, "");
    ASSERT_EQ(outcome.buildStatus, enginelib::kComfortGggWritten);
    ASSERT_EQ(outcome.records, 24);
    for (const int h : {1, 13, 24}) {
      const comfort::ComfortHourRecord r = record(h, room.sides);
      EXPECT_EQ(r.hour_of_day, h);
      EXPECT_DOUBLE_EQ(r.air_temperature, 21.0);
      for (int w = 1; w <= room.sides; ++w)
        EXPECT_NEAR(r.surfaces[static_cast<std::size_t>(w - 1)].surface_temperature,
                    std::round(10.0 * surfaceCelsius(w, h)) / 10.0, 1e-9)
            << "surface " << w << ", hour " << h;
    }
  }
}

// ---------------------------------------------------------------- Comfort.GGG

// A corner coordinate at the edges of its F7.2 field: every corner of side 1
// lies in the plane `axis` = value, so the value stands first on a line of
// nine (x of corner 1) and inside it.
TEST_F(ComfortFilesContract, CornersAtTheEdgesOfTheirFieldReadBackInTheMapsOrAreRefused) {
  struct Case {
    int axis;
    float value;
    bool accepted;
  };
  const Case cases[] = {
      {0, 999.99f, true},   {0, 1000.00f, false}, {0, -99.99f, true},   {0, -100.00f, false}, {0, 0.0f, true},
      {0, -0.01f, true},    {0, 123.45f, true},   {0, 9999.99f, false}, {0, -999.99f, false}, {2, 999.99f, true},
      {2, 1000.00f, false}, {2, -99.99f, true},   {2, -100.00f, false}, {1, 99.99f, true},    {1, -12.34f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("axis " + std::to_string(c.axis) + ", value " + kmfrtbascase::fmt("%.2f", c.value));
    fs::remove(folder_ / "Comfort.GGG");
    const std::vector<SideDef> sides = {rectangleSide(1, c.axis, c.value), rectangleSide(2, (c.axis + 1) % 3, 0.0f)};
    CaseFiles files = oneDay(sides);
    std::string surf = files.surfTmp();
    writeCase(files.kmfrtbas(), surf);

    std::string stopped;
    const comfort::ComfortOutcome outcome = run(&stopped);
    if (!c.accepted) {
      EXPECT_EQ(outcome.buildStatus, 0);
      EXPECT_NE(stopped.find((folder_ / "Kmfrtbas.DAT").string() + ", line 4: side 2 corner 1 "), std::string::npos)
          << stopped;
      EXPECT_NE(stopped.find(" is not from -99.99 to 999.99, what its 7-column field of Comfort.GGG holds"),
                std::string::npos)
          << stopped;
      EXPECT_FALSE(fs::exists(folder_ / "Comfort.GGG"));
      continue;
    }
    ASSERT_EQ(stopped, "");
    ASSERT_EQ(outcome.buildStatus, enginelib::kComfortGggWritten);
    const double expected = std::stod(kmfrtbascase::fmt("%.2f", c.value));
    const maps::RoomFileRead read = maps::read_room_file(folder_ / "Comfort.GGG", 36, 10);
    ASSERT_EQ(read.stop, maps::RoomFileRead::Stop::None) << read.detail;
    ASSERT_EQ(read.room.surfaces.size(), 2u);
    EXPECT_DOUBLE_EQ(read.room.surfaces[0].min[static_cast<std::size_t>(c.axis)], expected);
    EXPECT_DOUBLE_EQ(read.room.surfaces[0].max[static_cast<std::size_t>(c.axis)], expected);
    EXPECT_DOUBLE_EQ(read.room.surfaces[0].max[static_cast<std::size_t>((c.axis + 2) % 3)], 2.7);
    EXPECT_EQ(read.room.day_count, 1);
    EXPECT_EQ(outcome.records, 24) << "Comfort read its own file back";
  }
}

// The largest room the front end accepts (100 m each way from the origin,
// in metres) and a room reaching just below the origin.
TEST_F(ComfortFilesContract, TheLargestRoomReadsBackInTheMaps) {
  for (const float far : {99.99f, 999.99f}) {
    SCOPED_TRACE(far);
    std::vector<SideDef> sides;
    for (int axis = 0; axis < 3; ++axis) {
      sides.push_back(rectangleSide(2 * axis + 1, axis, far));
      sides.push_back(rectangleSide(2 * axis + 2, axis, -99.99f));
    }
    writeCase(oneDay(sides).kmfrtbas(), oneDay(sides).surfTmp());
    std::string stopped;
    const comfort::ComfortOutcome outcome = run(&stopped);
    ASSERT_EQ(stopped, "");
    ASSERT_EQ(outcome.records, 24);
    const maps::RoomFileRead read = maps::read_room_file(folder_ / "Comfort.GGG", 36, 10);
    ASSERT_EQ(read.stop, maps::RoomFileRead::Stop::None) << read.detail;
    for (std::size_t a = 0; a < 3; ++a) {
      EXPECT_DOUBLE_EQ(read.room.room_max[a], std::stod(kmfrtbascase::fmt("%.2f", far)));
      EXPECT_DOUBLE_EQ(read.room.room_min[a], -99.99);
    }
  }
}

// Hour values at the edges of their fields of Comfort.GGG: the irradiance
// (F10.3) of the first VAK2 record and the insolation value (F7.3) of side
// 2 at 8 o'clock.
TEST_F(ComfortFilesContract, HourValuesAtTheEdgesOfTheirFieldsReadBackOrAreRefused) {
  struct Case {
    const char* what;
    const char* text;  // the field as Kmfrtbas.DAT holds it
    bool accepted;
    const char* range;
  };
  const Case cases[] = {
      {"irradiance", " 99999.992", true, ""},  // the largest single below 99999.9995
      {"irradiance", "100000.000", false, "irradiance 100000 is not from -9999.999 to 99999.999"},
      {"irradiance", " -9999.999", true, ""},
      {"irradiance", "-10000.000", false, "irradiance -10000 is not from -9999.999 to 99999.999"},
      {"irradiance", "     0.001", true, ""},
      {"insolation", "    99.999", true, ""},
      {"insolation", "   100.000", false, "insolation value of side 2 100 is not from -9.999 to 99.999"},
      {"insolation", "    -9.999", true, ""},
      {"insolation", "   -10.000", false, "insolation value of side 2 -10 is not from -9.999 to 99.999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.text);
    fs::remove(folder_ / "Comfort.GGG");
    CaseFiles files = oneDay({rectangleSide(1, 0, 4.0f), rectangleSide(2, 2, 0.0f)});
    std::string base = files.kmfrtbas();
    std::size_t at = 0;
    if (std::string(c.what) == "irradiance") {
      at = base.find("C***VAK2-S\r\n") + 12 + 6;
    } else {
      at = base.find("\r\n   8 1   0   2 ") + 2 + 34;  // side 2's record of hour 8
    }
    base.replace(at, 10, c.text);
    writeCase(base, files.surfTmp());
    std::string stopped;
    const comfort::ComfortOutcome outcome = run(&stopped);
    if (!c.accepted) {
      EXPECT_NE(stopped.find((folder_ / "Kmfrtbas.DAT").string() + ", line "), std::string::npos) << stopped;
      EXPECT_NE(stopped.find(c.range), std::string::npos) << stopped;
      EXPECT_FALSE(fs::exists(folder_ / "Comfort.GGG"));
      continue;
    }
    ASSERT_EQ(stopped, "");
    ASSERT_EQ(outcome.records, 24);
    const double expected = std::stod(c.text);
    if (std::string(c.what) == "irradiance")
      EXPECT_DOUBLE_EQ(record(1, 2).direct_radiation, expected);
    else
      EXPECT_DOUBLE_EQ(record(8, 2).surfaces[0].direct_transmittance, expected);
  }
}

}  // namespace
