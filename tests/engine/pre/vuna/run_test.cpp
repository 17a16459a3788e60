// VUNA run in-process on small case folders: 9.DAT record by record, the
// listing, the comfort section, the curtain schedule, the period check and
// the run status.
#include "vuna_fixture.h"

#include "enginelib/runservices.h"

#include <algorithm>
#include <cmath>
#include <regex>

namespace {

using enginelib::InsolationDayGroup;
using enginelib::SideGeometry;
using vunatest::Dates;
using vunatest::rectangle;

const vuna::Site kStockholm{0.0f, 59.35f, 18.06f, 15.0f};

// A closed room (x from -10 to 0, y 0..4, z 0..10 ft) behind a south
// window: the window (wall 1) in the plane x = 0 from z = 2 to 6 between an
// opaque facade below (wall 2) and above (wall 3); the floor (wall 4), the
// east and west walls, the ceiling and the north wall (walls 5 to 8); and,
// far north, a shading screen of material code 0 (wall 9) that shades
// nothing. Odd sides face out, even sides into volume 1 (the floor's
// outer side faces the ground).
struct Room {
  std::vector<SideGeometry> sides;
  std::vector<enginelib::WallWindowData> walls;
  void add(const SideGeometry& out, int outVolume, int inVolume, const enginelib::WallWindowData& w) {
    SideGeometry o = out;
    o.ivol = outVolume;
    sides.push_back(o);
    sides.push_back(vunatest::back_of(out, inVolume));
    walls.push_back(w);
  }
  explicit Room(int windowCurtain = 0) {
    add(rectangle({0, 0, 2}, {0, 1, 0}, {0, 0, 1}, 4.0f, 4.0f, 0), 0, 1, vunatest::wall(6, windowCurtain, 1));
    add(rectangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4.0f, 2.0f, 0), 0, 1, vunatest::wall(1));
    add(rectangle({0, 0, 6}, {0, 1, 0}, {0, 0, 1}, 4.0f, 4.0f, 0), 0, 1, vunatest::wall(1));
    // The floor: its room side faces up.
    const SideGeometry up = rectangle({-10, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10.0f, 4.0f, 1);
    add(vunatest::back_of(up, -1), -1, 1, vunatest::wall(1));
    add(rectangle({-10, 4, 0}, {0, 0, 1}, {1, 0, 0}, 10.0f, 10.0f, 0), 0, 1, vunatest::wall(1));  // east
    add(rectangle({-10, 0, 0}, {1, 0, 0}, {0, 0, 1}, 10.0f, 10.0f, 0), 0, 1, vunatest::wall(1));  // west
    add(rectangle({-10, 0, 10}, {1, 0, 0}, {0, 1, 0}, 10.0f, 4.0f, 0), 0, 1, vunatest::wall(1));  // ceiling
    add(rectangle({-10, 0, 0}, {0, 0, 1}, {0, 1, 0}, 10.0f, 4.0f, 0), 0, 1, vunatest::wall(1));   // north
    add(rectangle({-60, 0, 0}, {0, -1, 0}, {0, 0, 1}, 4.0f, 4.0f, 0), 0, 0, vunatest::wall(0));  // screen
  }
};

constexpr int kRoomKept = 16;  // walls 1-8
constexpr std::size_t kWindowOut = 0, kWindowIn = 1, kFloor = 7;

float dot(const vuna::Vec3& a, const std::array<float, 3>& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class VunaRun : public vunatest::VunaCase {};

TEST_F(VunaRun, APeriodInsideOneMonthWritesOneDayGroupForItsQuarter) {
  const Room room;
  write7(room.sides, room.walls, 1);
  // Nothing after line 9 is read when no wall carries a curtain.
  write3(kStockholm, {2001, 3, 10, 2001, 3, 12}, "not a number\r\n");
  ASSERT_EQ(run(), 0) << text("Vuna.lis");
  EXPECT_EQ(text("ECM.Dat"), " 0       Vuna\r\n");

  const auto file = nine(kRoomKept);
  EXPECT_EQ(file.period.startYear, 2001.0f);
  EXPECT_EQ(file.period.startMonth, 3);
  EXPECT_EQ(file.period.startDay, 10.0f);
  EXPECT_EQ(file.period.endDay, 12.0f);
  ASSERT_EQ(file.period.monthCount, 1);
  ASSERT_EQ(file.months.size(), 1u);
  EXPECT_EQ(file.months[0].curtain.values, std::vector<float>({0.0f}));
  // The quarter 8..14 holds the period; its representative day is the 8th.
  const auto& q = file.months[0].quarters;
  ASSERT_FALSE(q[0]);
  ASSERT_TRUE(q[1]);
  ASSERT_FALSE(q[2]);
  ASSERT_FALSE(q[3]);
  const InsolationDayGroup& day = *q[1];
  ASSERT_EQ(day.sides.size(), room.sides.size());
  ASSERT_EQ(day.kept.size(), static_cast<std::size_t>(kRoomKept));

  int sunny = 0, dark = 0;
  for (int h = 0; h < 24; ++h) {
    const auto hi = static_cast<std::size_t>(h);
    const auto& s = day.sun[hi];
    // The kept sides are the first sixteen, the screen's two are not kept.
    for (std::size_t k = 0; k < static_cast<std::size_t>(kRoomKept); ++k) {
      EXPECT_EQ(day.kept[k].esun[hi], day.sides[k].esun[hi]);
      EXPECT_EQ(day.kept[k].esuno[hi], day.sides[k].esuno[hi]);
      EXPECT_NEAR(day.keptCosine[k][hi], dot(s, room.sides[k].axes[2]), 1e-6f);
    }
    if (s[2] == 0.0f) {
      // Sun down: zeros everywhere, nothing left over from another hour.
      ++dark;
      EXPECT_EQ(s[0], 0.0f);
      EXPECT_EQ(s[1], 0.0f);
      EXPECT_EQ(day.sunUp[hi], 0.0f);
      for (std::size_t i = 0; i < day.sides.size(); ++i) {
        EXPECT_EQ(day.sides[i].esun[hi], 0.0f);
        EXPECT_EQ(day.sides[i].esuno[hi], 0.0f);
        EXPECT_EQ(day.optics[i].tdir[hi], 0.0f);
        EXPECT_EQ(day.optics[i].rdir[hi], 0.0f);
      }
      continue;
    }
    ++sunny;
    EXPECT_NEAR(s[0] * s[0] + s[1] * s[1] + s[2] * s[2], 1.0f, 1e-5f);
    EXPECT_NEAR(day.sunUp[hi], std::sqrt(1.0f - s[2] * s[2]), 1e-5f);
    // Nothing stands in front of the window: its area times the cosine.
    const float c = dot(s, room.sides[kWindowOut].axes[2]);
    EXPECT_NEAR(day.sides[kWindowOut].esun[hi], c > 1e-6f ? room.sides[kWindowOut].area * c : 0.0f, 1e-3f);
    // No shading device: the floor behind the window gets the same with the
    // shading active and inactive, at most what the window lets through.
    const auto& floor = day.sides[kFloor];
    EXPECT_EQ(floor.esun[hi], floor.esuno[hi]);
    const float t = day.optics[kWindowOut].tdir[hi];
    if (c > 1e-6f) {
      EXPECT_GT(t, 0.0f);
      EXPECT_LT(t, 0.84f);
      EXPECT_GT(day.optics[kWindowOut].rdir[hi], 0.0f);
      EXPECT_LE(floor.esun[hi], t * room.sides[kFloor].area * s[2] + 1e-4f);
    }
    // Only the odd side of the glazed wall carries its optics.
    EXPECT_EQ(day.optics[kWindowIn].tdir[hi], 0.0f);
  }
  EXPECT_GT(sunny, 8);
  EXPECT_GT(dark, 8);
  const float noonFloor = day.sides[kFloor].esun[11];
  EXPECT_GT(noonFloor, 0.0f);

  const std::string lis = text("Vuna.lis");
  EXPECT_EQ(count_of(lis, "    Solar angles calculated  4 times per month\r\n"), 1u);
  // 8 March 2001 is day 67.
  EXPECT_EQ(count_of(lis, "\r\n    SIMULATION MONTH  3  JULIAN DAY=  67.\r\n"), 1u);
  EXPECT_EQ(count_of(lis, "OF THE SURFACES FACING THE OUTSIDE AIR"), 1u);
  EXPECT_EQ(count_of(lis, "OF THE SURFACES FACING INTO VOLUME  1"), 1u);

  const auto section = comfortSection();
  ASSERT_GE(section.size(), 6u);
  EXPECT_EQ(section[0], "C***VUNA-S");
  EXPECT_EQ(section[1], "  1");
  EXPECT_EQ(section[2], "     0.000");
  EXPECT_EQ(section[3], "  2001.0 3.0 10.0 2001.0 3.0 12.0");
  EXPECT_EQ(section[4], "  3 67.0");
  EXPECT_EQ(section.back(), "C***VUNA-E");
  EXPECT_EQ(text("Kmfrtbas.DAT").find("an older VUNA section"), std::string::npos);
  // Per hour the sun line, and at sunny hours the window's line for its
  // room side (side 2 faces the comfort volume): hour, 1, IMAT, side,
  // cosine, angle, transmittance.
  int windowLines = 0;
  for (std::size_t i = 5; i + 1 < section.size(); ++i) {
    const std::string& l = section[i];
    ASSERT_GE(l.size(), 6u) << l;
    if (l.substr(4, 2) == " 0") continue;
    ASSERT_EQ(l.substr(4, 10), " 1   6   2") << l;
    const int h = std::stoi(l.substr(0, 4));
    const auto hi = static_cast<std::size_t>(h - 1);
    EXPECT_EQ(l.substr(34), fortio::formatF(day.optics[kWindowOut].tdir[hi], 10, 3)) << l;
    ++windowLines;
  }
  EXPECT_EQ(windowLines, sunny);
  EXPECT_EQ(section.size(), 5u + 24u + static_cast<std::size_t>(windowLines) + 1u);
}

TEST_F(VunaRun, APeriodAcrossTheYearEndKeepsTheQuartersThatOverlapIt) {
  const Room room;
  write7(room.sides, room.walls, 1);
  write3(kStockholm, {2001, 12, 20, 2002, 1, 10});
  ASSERT_EQ(run(), 0) << text("Vuna.lis");
  const auto file = nine(kRoomKept);
  ASSERT_EQ(file.period.monthCount, 2);
  const auto present = [&](int m) {
    std::array<bool, 4> p{};
    for (int j = 0; j < 4; ++j) p[static_cast<std::size_t>(j)] = file.months[static_cast<std::size_t>(m)].quarters[static_cast<std::size_t>(j)].has_value();
    return p;
  };
  EXPECT_EQ(present(0), (std::array<bool, 4>{false, false, true, true}));
  EXPECT_EQ(present(1), (std::array<bool, 4>{true, true, false, false}));

  // The month header and the tables once per month, on its first
  // representative day inside the period, with the calendar month.
  const std::string lis = text("Vuna.lis");
  EXPECT_EQ(count_of(lis, "    SIMULATION MONTH 12  JULIAN DAY= 349.\r\n"), 1u);
  EXPECT_EQ(count_of(lis, "    SIMULATION MONTH  1  JULIAN DAY=   1.\r\n"), 1u);
  EXPECT_EQ(count_of(lis, "SIMULATION MONTH"), 2u);
  EXPECT_EQ(count_of(lis, "OF THE SURFACES FACING THE OUTSIDE AIR"), 2u);
  const auto section = comfortSection();
  std::vector<std::string> days;
  std::copy_if(section.begin(), section.end(), std::back_inserter(days),
               [](const std::string& l) { return l.find('.') != std::string::npos && l.find("   ") == std::string::npos; });
  // (the list-directed lines: the period and one line per representative day)
  EXPECT_EQ(days, (std::vector<std::string>{"  2001.0 12.0 20.0 2002.0 1.0 10.0", "  12 349.0", "  12 356.0",
                                            "  1 1.0", "  1 8.0"}));
}

TEST_F(VunaRun, TheCurtainScheduleIsReadPerMonthAndAClosedCurtainStopsTheSun) {
  const Room room(1);  // the window wall carries a curtain
  write7(room.sides, room.walls, 1);
  // March: hourly, closed from hour 12 on; April: closed all month.
  std::string hourly;
  for (int h = 1; h <= 24; ++h) hourly += h >= 12 ? " 1" : " 0";
  write3(kStockholm, {2001, 3, 1, 2001, 4, 30}, "2\r\n" + hourly + "\r\n1\r\n");
  ASSERT_EQ(run(), 0) << text("Vuna.lis");
  const auto file = nine(kRoomKept);
  ASSERT_EQ(file.months.size(), 2u);
  std::vector<float> marchValues(24, 0.0f);
  for (int h = 12; h <= 24; ++h) marchValues[static_cast<std::size_t>(h - 1)] = 1.0f;
  EXPECT_EQ(file.months[0].curtain.values, marchValues);
  EXPECT_EQ(file.months[1].curtain.values, std::vector<float>({1.0f}));

  for (int m = 0; m < 2; ++m) {
    for (const auto& day : file.months[static_cast<std::size_t>(m)].quarters) {
      ASSERT_TRUE(day);
      for (int h = 9; h <= 15; ++h) {
        const auto hi = static_cast<std::size_t>(h - 1);
        const bool closed = m == 1 || h >= 12;
        // The window's own outer side still gets its sun.
        EXPECT_GT(day->sides[kWindowOut].esun[hi], 0.0f);
        if (closed) {
          EXPECT_EQ(day->sides[kFloor].esun[hi], 0.0f) << m << " " << h;
          EXPECT_EQ(day->sides[kFloor].esuno[hi], 0.0f);
          EXPECT_EQ(day->optics[kWindowOut].tdir[hi], 0.0f);
        } else if (h == 11) {
          // Before noon the sun reaches the floor through the window (earlier
          // the east wall stands in the way).
          EXPECT_GT(day->sides[kFloor].esun[hi], 0.0f) << m << " " << h;
        }
      }
    }
  }
}

// The reading pass (the fuzz targets') reads the same curtain schedule and
// stops on the same period, but computes no day group.
TEST_F(VunaRun, TheReadingPassReadsEveryMonthsCurtainsAndChecksThePeriodWithoutTheSun) {
  const Room room(1);
  write7(room.sides, room.walls, 1);
  std::string hourly;
  for (int h = 1; h <= 24; ++h) hourly += h >= 12 ? " 1" : " 0";
  write3(kStockholm, {2001, 3, 1, 2001, 4, 30}, "2\r\n" + hourly + "\r\n1\r\n");
  ASSERT_EQ(run([](enginelib::EngineRun& r) { vuna::read_vuna_input(r); }), 0) << text("Vuna.lis");
  // 9.DAT holds the period and each month's curtains, and no day group.
  fortio::Units units;
  units.open(10, folder / "9.DAT", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  EXPECT_EQ(enginelib::read_insolation_period(units, 10).monthCount, 2);
  std::vector<float> marchValues(24, 0.0f);
  for (int h = 12; h <= 24; ++h) marchValues[static_cast<std::size_t>(h - 1)] = 1.0f;
  EXPECT_EQ(enginelib::read_insolation_curtain(units, 10).values, marchValues);
  EXPECT_EQ(enginelib::read_insolation_curtain(units, 10).values, std::vector<float>({1.0f}));
  EXPECT_FALSE(units.readBinary(10));

  // A curtain month cut short stops the pass as it stops the run.
  testenv::writeRaw(folder / "ECM.Dat", " 0      Start\r\n");
  write3(kStockholm, {2001, 3, 1, 2001, 4, 30}, "2\r\n 0 1\r\n");
  EXPECT_NE(run([](enginelib::EngineRun& r) { vuna::read_vuna_input(r); }), 0);
}

TEST_F(VunaRun, ARejectedPeriodStopsBeforeAnythingIsWrittenTo9Dat) {
  const Room room;
  write7(room.sides, room.walls, 1);
  const Dates rejected[] = {{2001, 3, 15, 2001, 3, 10}, {2001, 3, 1, 2002, 3, 1}, {2001, 1, 1, 2003, 1, 1}};
  for (const Dates& d : rejected) {
    testenv::writeRaw(folder / "ECM.Dat", " 0      Start\r\n");
    testenv::writeRaw(folder / "Kmfrtbas.DAT", vunatest::kKmfrtbasBefore);
    write3(kStockholm, d);
    EXPECT_NE(run(), 0);
    EXPECT_EQ(text("ECM.Dat"), "-1       Vuna\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "9.DAT"));
    // The section was begun (up to the period line), but the comfort base
    // file keeps what it held before the run.
    EXPECT_EQ(text("Kmfrtbas.DAT"), vunatest::kKmfrtbasBefore);
    const std::string lis = text("Vuna.lis");
    EXPECT_NE(lis.find(" ***** Error message ( AK/Una ):\r\n       Interval for period of simulation not correct\r\n"
                       "       Check Start - End dates.\r\n"),
              std::string::npos);
    const std::string dates = fortio::formatI(d.y1, 4) + "/" + fortio::formatI(d.m1, 3) + "/" +
                              fortio::formatI(d.d1, 3) + "-" + fortio::formatI(d.y2, 4) + "/" +
                              fortio::formatI(d.m2, 3) + "/" + fortio::formatI(d.d2, 3);
    EXPECT_NE(lis.find("\r\n      " + dates + "\r\n"), std::string::npos) << dates;
    EXPECT_NE(text("Screen.lis").find("Interval for period of simulation not correct"), std::string::npos);
  }
}

// Each site value and date of DAT3.DAT is checked where it is read, against
// the site form's range (a day against its month, which the calendar needs):
// a value outside stops the run naming the file, the line and the value,
// before 9.DAT is begun. The last rows lie on the limits and run.
TEST_F(VunaRun, SiteValuesAndDatesOutsideTheirRangesAreRefused) {
  const Room room;
  write7(room.sides, room.walls, 1);
  struct Row {
    vuna::Site site;
    Dates dates;
    const char* message;  // empty: the run ends normally
  };
  const Dates may{2001, 5, 1, 2001, 5, 2};
  auto site = [](float rotation, float latitude, float longitude, float meridian) {
    vuna::Site s = kStockholm;
    s.rotationDeg = rotation;
    s.latitudeDeg = latitude;
    s.longitudeDeg = longitude;
    s.meridianDeg = meridian;
    return s;
  };
  const float lat = kStockholm.latitudeDeg, lon = kStockholm.longitudeDeg, mer = kStockholm.meridianDeg;
  const Row rows[] = {
      {site(-1.0f, lat, lon, mer), may, ""},
      {site(361.0f, lat, lon, mer), may, "DAT3.DAT, line 2: rotation 361 is outside -360 to 360"},
      {site(0.0f, 99999.0f, lon, mer), may, "DAT3.DAT, line 3: latitude 99999 is outside -90 to 90"},
      {site(0.0f, -90.5f, lon, mer), may, "DAT3.DAT, line 3: latitude -90.5 is outside -90 to 90"},
      {site(0.0f, lat, 181.0f, mer), may, "DAT3.DAT, line 3: longitude 181 is outside -180 to 180"},
      {site(0.0f, lat, lon, -181.0f), may, "DAT3.DAT, line 3: time meridian -181 is outside -180 to 180"},
      {kStockholm, {1900, 5, 1, 2001, 5, 2}, "DAT3.DAT, line 4: period start year 1900 is outside 1901 to 2099"},
      {kStockholm, {2001, 13, 1, 2001, 5, 2}, "DAT3.DAT, line 5: period start month 13 is outside 1 to 12"},
      {kStockholm, {2001, 5, 0, 2001, 5, 2}, "DAT3.DAT, line 6: period start day 0 is outside 1 to 31"},
      {kStockholm, {2001, 5, 1, 2001, -1, 2}, "DAT3.DAT, line 8: period end month -1 is outside 1 to 12"},
      // The calendar had refused it in Swedish, naming no file.
      {kStockholm, {2001, 2, 1, 2001, 2, 29}, "DAT3.DAT, line 9: period end day 29 is outside 1 to 28"},
      {kStockholm, {2004, 2, 1, 2004, 2, 29}, ""},
      {site(360.0f, 90.0f, -180.0f, 180.0f), may, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.message);
    testenv::writeRaw(folder / "ECM.Dat", " 0      Start\r\n");
    testenv::writeRaw(folder / "Kmfrtbas.DAT", vunatest::kKmfrtbasBefore);
    std::filesystem::remove(folder / "9.DAT");
    write3(r.site, r.dates);
    if (r.message[0] == '\0') {
      EXPECT_EQ(run(), 0) << text("Vuna.lis");
      continue;
    }
    EXPECT_NE(run(), 0);
    EXPECT_EQ(text("ECM.Dat"), "-1       Vuna\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "9.DAT"));
    EXPECT_EQ(text("Kmfrtbas.DAT"), vunatest::kKmfrtbasBefore);
    EXPECT_NE(text("Vuna.lis").find(r.message), std::string::npos) << text("Vuna.lis");
    EXPECT_NE(text("Screen.lis").find(r.message), std::string::npos);
  }
}

TEST_F(VunaRun, ARunReplacesTheFilesOfAnEarlierOneFromTheirStart) {
  const Room room;
  write7(room.sides, room.walls, 1);
  write3(kStockholm, {2001, 3, 1, 2001, 4, 30});
  ASSERT_EQ(run(), 0) << text("Vuna.lis");
  const auto longer = std::filesystem::file_size(folder / "9.DAT");
  testenv::writeRaw(folder / "ECM.Dat", " 0      Start\r\n");
  write3(kStockholm, {2001, 3, 10, 2001, 3, 12});
  ASSERT_EQ(run(), 0) << text("Vuna.lis");
  // One day group now instead of eight, and nothing of the old file behind it.
  EXPECT_LT(std::filesystem::file_size(folder / "9.DAT"), longer / 4);
  EXPECT_EQ(nine(kRoomKept).months.size(), 1u);
  EXPECT_EQ(count_of(text("Vuna.lis"), "Module  Vuna"), 1u);
  EXPECT_EQ(count_of(text("Kmfrtbas.DAT"), "C***VUNA-S"), 1u);
  EXPECT_EQ(count_of(text("Kmfrtbas.DAT"), "C***VUNA-E"), 1u);
}

TEST(VunaPeriod, AcceptedAndRejectedPeriods) {
  struct Row {
    vuna::PeriodDates p;
    bool accepted;
  };
  const Row rows[] = {
      {{2001, 3, 15, 2001, 3, 15}, true},    // one day
      {{2001, 3, 15, 2001, 3, 10}, false},   // ends before it starts
      {{2001, 3, 15, 2001, 4, 1}, true},
      {{2001, 1, 1, 2001, 12, 31}, true},
      {{2001, 11, 1, 2002, 2, 28}, true},    // across the year end
      {{2001, 3, 1, 2002, 3, 1}, false},     // end month not before the start month
      {{2001, 3, 20, 2002, 3, 10}, false},   // the same month a year later
      {{2001, 1, 1, 2003, 1, 1}, false},     // two years
      {{2002, 1, 1, 2001, 12, 1}, false},    // backwards over the year end
  };
  for (const Row& r : rows) {
    EXPECT_EQ(vuna::period_accepted(r.p), r.accepted)
        << r.p.startYear << "-" << r.p.startMonth << "-" << r.p.startDay << " .. " << r.p.endYear << "-"
        << r.p.endMonth << "-" << r.p.endDay;
  }
}

TEST_F(VunaRun, APreviousEngineThatDidNotEndWellMeansVunaDoesNothing) {
  const Room room;
  write7(room.sides, room.walls, 1);
  write3(kStockholm, {2001, 3, 10, 2001, 3, 12});
  testenv::writeRaw(folder / "ECM.Dat", "-1       Vorn\r\n");
  EXPECT_EQ(run(), enginelib::kNotRunStatus);
  EXPECT_EQ(text("ECM.Dat"), "-1       Vuna\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "9.DAT"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Vuna.lis"));
  EXPECT_EQ(text("Kmfrtbas.DAT"), vunatest::kKmfrtbasBefore + "an older VUNA section\r\n");
}

TEST_F(VunaRun, AMissing7DatEndsTheRunNamingTheFile) {
  write3(kStockholm, {2001, 3, 10, 2001, 3, 12});
  EXPECT_NE(run(), 0);
  EXPECT_EQ(text("ECM.Dat"), "-1       Vuna\r\n");
  const std::string lis = text("Vuna.lis");
  EXPECT_NE(lis.find("Input error"), std::string::npos) << lis;
  EXPECT_NE(lis.find("7.dat"), std::string::npos) << lis;
}

TEST_F(VunaRun, WithoutAComfortVolumeTheSectionHoldsNoWindowLines) {
  const Room room;
  write7(room.sides, room.walls, 1);
  write3(kStockholm, {2001, 6, 1, 2001, 6, 1});
  testenv::writeRaw(folder / "DAT4.DAT", vunatest::dat4_text(0));
  ASSERT_EQ(run(), 0) << text("Vuna.lis");
  const auto section = comfortSection();
  ASSERT_GE(section.size(), 2u);
  EXPECT_EQ(section[1], "  -2");
  const std::regex windowLine("^ *[0-9]+ 1 .*");
  int hours = 0;
  for (std::size_t i = 5; i < section.size(); ++i) {
    const std::string& l = section[i];
    EXPECT_FALSE(std::regex_match(l, windowLine)) << l;
    hours += l.size() > 6 && l.substr(4, 2) == " 0" ? 1 : 0;
  }
  EXPECT_EQ(hours, 24);
}

}  // namespace
