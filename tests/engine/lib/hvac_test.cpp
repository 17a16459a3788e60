/*
 * Drives the reading, daily evaluation and printing of an HVAC calendar from small input files in
 * a temporary directory. HvacRun holds what the steps share: an EngineRun with its listing and
 * input units open, and the schedule. The order matters: read() fills the schedule, day() then
 * works out the hours of one date, and print_hvac_calendar writes text that is read back once its
 * unit is closed. Expected weekdays and day numbers come from std::chrono, independently of the
 * engine. Bad input shows up as a status of 1, a fortio::Error or a stop caught by runEngine.
 */
#include "enginelib/hvac.h"

#include "enginelib/fortio.h"
#include "enginelib/run.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace enginelib;
constexpr int kInputUnit = 5;

// The last record is closed with CR LF too, and an empty list gives an empty file.
std::string lines(const std::vector<std::string>& records) {
  std::string text;
  for (const auto& r : records) text += r + "\r\n";
  return text;
}

// The HVAC section as the front end writes it. Volume 1: daily periods,
// 1/5-30/9 with office hours and a reversed interval, then 1/2-29/2 all
// day. Volume 2: weekend/weekday.
const std::vector<std::string> kCalendar = {
    "Office hours ",
    " 1\t1E+20\t1E+20",
    " 2",
    "1\t5\t30\t9",
    " 2",
    "8\t17\t0.5\t1000\t21\t1500\t24\t200",
    "20\t18\t0\t1E+20\t-1E+20\t1E+20\t1E+20\t0",
    "1\t2\t29\t2",
    " 1",
    "1\t24\t1\t2\t3\t4\t5\t6",
    " 0\t1E+20\t2500",
    " 2",
    "1\t1\t30\t6",
    " 1",
    "9\t12\t0.2\t500\t20\t1E+20\t1E+20\t0",
    "1\t7\t31\t12",
    " 1",
    "7\t18\t1.25\t800\t22.5\t900\t26\t300.5",
};

// Both volumes have two periods with an interval count of 0, so no interval records follow the
// dates.
const std::vector<std::string> kDefaultCalendar = {
    "Default_Schedule-1 ", " 0\t1E+20\t1E+20", " 2", "1\t1\t30\t6", " 0", "1\t7\t31\t12", " 0",
    " 0\t1E+20\t1E+20",    " 2",              "1\t1\t30\t6", " 0", "1\t7\t31\t12", " 0",
};

// Keeps one engine run with its files and schedule together. The directory is declared before the
// run, so it is destroyed after it and outlives the units opened in it.
struct HvacRun {
  testenv::TempDir dir;
  EngineRun run{"Vak", {"vak"}};
  HvacSchedule schedule;

  // The listing is opened first, so that messages from reading have somewhere to go. The input has
  // to be written before it is opened, because status Old expects an existing file. The unit then
  // stays open, and a test can check how far it was read.
  explicit HvacRun(const std::vector<std::string>& input) {
    run.units.open(kListingUnit, dir / "Vak.lis", fortio::Status::Replace);
    testenv::writeRaw(dir / "DAT4.DAT", lines(input));
    run.units.open(kInputUnit, dir / "DAT4.DAT", fortio::Status::Old);
  }
  // The last argument 1 selects reading the calendar from the input unit. The date is left empty
  // and the day number is dropped, since only the status matters here.
  int read(int volumes) {
    int doy = 0;
    return hvac_day_schedule(run, schedule, volumes, kInputUnit, {}, 1, doy, 1);
  }
  // The last argument 0 selects day mode, which uses the schedule already filled by read(). The
  // day number starts at -1, which is no day of the year, so a call that leaves it unset cannot
  // pass for a correct one.
  int day(int volumes, SimDate date, int offset = 1) {
    int doy = -1;
    EXPECT_EQ(hvac_day_schedule(run, schedule, volumes, kInputUnit, date, offset, doy, 0), 0);
    return doy;
  }
  // Closing the unit first makes sure that the whole listing is in the file. Call it last, since
  // nothing can be listed through the unit afterwards.
  std::vector<std::string> listing() {
    run.units.close(kListingUnit);
    return platform::splitLines(testenv::readRaw(dir / "Vak.lis"));
  }
};

// The order is that of an interval record after its two hours: infiltration, heating power,
// heating set point, cooling power, cooling set point, internal loads.
HvacValues values(float a, float b, float c, float d, float e, float f) { return {a, b, c, d, e, f}; }

void expectHour(const HvacValues& got, const HvacValues& want, const std::string& where) {
  EXPECT_FLOAT_EQ(got.infiltrationAch, want.infiltrationAch) << where;
  EXPECT_FLOAT_EQ(got.maxHeatingW, want.maxHeatingW) << where;
  EXPECT_FLOAT_EQ(got.heatingSetpointC, want.heatingSetpointC) << where;
  EXPECT_FLOAT_EQ(got.maxCoolingW, want.maxCoolingW) << where;
  EXPECT_FLOAT_EQ(got.coolingSetpointC, want.coolingSetpointC) << where;
  EXPECT_FLOAT_EQ(got.internalLoadsW, want.internalLoadsW) << where;
}

// Monday is 1 and Sunday 7, so values above 5 are the weekend.
int isoWeekday(SimDate d) {
  namespace chr = std::chrono;
  const chr::sys_days sd{chr::year{d.year} / static_cast<unsigned>(d.month) / static_cast<unsigned>(d.day)};
  return static_cast<int>(chr::weekday{sd}.iso_encoding());
}

// 1 January is day 1, hence the one added to the difference. 15 June 2003 gives 165 + 1 = 166.
int referenceDayOfYear(SimDate d) {
  namespace chr = std::chrono;
  const chr::sys_days sd{chr::year{d.year} / static_cast<unsigned>(d.month) / static_cast<unsigned>(d.day)};
  return static_cast<int>((sd - chr::sys_days{chr::year{d.year} / 1 / 1}).count()) + 1;
}

TEST(HvacDaySchedule, ReadsTheCalendar) {
  HvacRun r(kCalendar);
  ASSERT_EQ(r.read(2), 0);
  // The name record ends in a blank, which the reader removes.
  EXPECT_EQ(r.schedule.calendarName, "Office hours");
  const HvacVolumeCalendar& v1 = r.schedule.volume(1);
  // Type 1 stands for daily periods and type 0 for weekend and weekday. Volumes and hours are
  // numbered from 1 in the accessors, but the period and interval tables from 0.
  EXPECT_EQ(v1.operatingType, 1);
  EXPECT_EQ(v1.periodCount, 2);
  EXPECT_EQ(v1.periods[0].firstDay, 1);
  EXPECT_EQ(v1.periods[0].firstMonth, 5);
  EXPECT_EQ(v1.periods[0].lastDay, 30);
  EXPECT_EQ(v1.periods[0].lastMonth, 9);
  EXPECT_EQ(v1.periods[0].intervalCount, 2);
  // The reversed interval is kept as it was read; it is day mode that gives it no hours.
  EXPECT_EQ(v1.periods[0].intervals[1].firstHour, 20);
  EXPECT_EQ(v1.periods[0].intervals[1].lastHour, 18);
  const HvacVolumeCalendar& v2 = r.schedule.volume(2);
  EXPECT_EQ(v2.operatingType, 0);
  EXPECT_FLOAT_EQ(v2.defaultMaxCoolingW, 2500.0f);
  // For type 0, periods[0] is the weekend and periods[1] the weekday.
  expectHour(v2.periods[1].intervals[0].values, values(1.25f, 800, 22.5f, 900, 26, 300.5f), "weekday interval");
  EXPECT_FALSE(r.run.units.readRecord(kInputUnit)) << "the whole section is read";
}

// Idle means that no period of volume 1 contains the date.
enum class Vol1 { Idle, OfficeHours, AllDay };
enum class Vol2 { Weekend, Weekday };

TEST(HvacDaySchedule, DayModeFillsTheHoursOfEachVolume) {
  struct Case {
    SimDate date;
    Vol1 volume1;
    Vol2 volume2;
  };
  // The dates sit on both sides of each period limit. For volume 2 only the weekday counts: 13
  // June lies in the first record's 1/1-30/6, yet as a Friday it takes the hours of the second.
  const std::vector<Case> cases = {
      {{2003, 6, 15}, Vol1::OfficeHours, Vol2::Weekend},  // Sunday
      {{2003, 6, 14}, Vol1::OfficeHours, Vol2::Weekend},  // Saturday
      {{2003, 6, 13}, Vol1::OfficeHours, Vol2::Weekday},  // Friday
      {{2003, 6, 16}, Vol1::OfficeHours, Vol2::Weekday},  // Monday
      {{2003, 10, 15}, Vol1::Idle, Vol2::Weekday},
      {{2003, 5, 1}, Vol1::OfficeHours, Vol2::Weekday},   // first day of the period
      {{2003, 9, 30}, Vol1::OfficeHours, Vol2::Weekday},  // last day
      {{2003, 4, 30}, Vol1::Idle, Vol2::Weekday},
      {{2003, 10, 1}, Vol1::Idle, Vol2::Weekday},         // the next year is a leap year
      {{2003, 2, 1}, Vol1::AllDay, Vol2::Weekend},
      {{2003, 2, 28}, Vol1::AllDay, Vol2::Weekday},       // 29/2 ends on 28/2 in 2003
      {{2003, 3, 1}, Vol1::Idle, Vol2::Weekend},
      {{2004, 2, 29}, Vol1::AllDay, Vol2::Weekend},
      {{2004, 3, 1}, Vol1::Idle, Vol2::Weekday},
  };
  // An hour outside all intervals has no infiltration and no loads, takes its maximum powers from
  // the volume's defaults and gets set points of -1E+10 and 1E+10, which switch the system off.
  // The volumes differ only in the default cooling power, 2500 for volume 2.
  const HvacValues idle1 = values(0, 1e20f, -1e10f, 1e20f, 1e10f, 0);
  const HvacValues idle2 = values(0, 1e20f, -1e10f, 2500, 1e10f, 0);
  const HvacValues office = values(0.5f, 1000, 21, 1500, 24, 200);
  const HvacValues allDay = values(1, 2, 3, 4, 5, 6);
  const HvacValues weekend = values(0.2f, 500, 20, 1e20f, 1e20f, 0);
  const HvacValues weekday = values(1.25f, 800, 22.5f, 900, 26, 300.5f);

  // One schedule serves all dates in turn, so each call must refill all 24 hours. Office hours
  // left over from 16 June would show up on 15 October, where volume 1 is idle.
  HvacRun r(kCalendar);
  ASSERT_EQ(r.read(2), 0);
  for (const Case& c : cases) {
    const std::string date = std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                             std::to_string(c.date.day);
    // Checks the table above, not the engine: a date marked with the wrong kind of day stops the
    // test here.
    ASSERT_EQ(isoWeekday(c.date) > 5, c.volume2 == Vol2::Weekend) << "fixture: " << date;
    EXPECT_EQ(r.day(2, c.date), referenceDayOfYear(c.date)) << date;
    EXPECT_EQ(r.schedule.currentCalendarName, "Office hours");
    for (int h = 1; h <= 24; ++h) {
      // Hours 18 to 24 must be idle although an interval 20-18 exists. Its set points are -1E+20
      // and 1E+20, not the idle -1E+10 and 1E+10, so the comparison would notice if it were
      // applied.
      const HvacValues& want1 = c.volume1 == Vol1::AllDay                          ? allDay
                                : c.volume1 == Vol1::OfficeHours && h >= 8 && h <= 17 ? office
                                                                                     : idle1;
      const HvacValues& want2 = c.volume2 == Vol2::Weekend ? (h >= 9 && h <= 12 ? weekend : idle2)
                                                           : (h >= 7 && h <= 18 ? weekday : idle2);
      expectHour(r.schedule.hour(1, h), want1, date + " volume 1 hour " + std::to_string(h));
      expectHour(r.schedule.hour(2, h), want2, date + " volume 2 hour " + std::to_string(h));
    }
  }
}

TEST(HvacDaySchedule, TheDayIsTheReferenceDatePlusTheOffsetLessOne) {
  HvacRun r(kCalendar);
  ASSERT_EQ(r.read(2), 0);
  // 13 June plus 2 less 1 is 14 June. The 0.2 below belongs to the weekend; the Friday itself
  // would give 1.25.
  EXPECT_EQ(r.day(2, {2003, 6, 13}, 2), referenceDayOfYear({2003, 6, 14}));  // a Saturday
  EXPECT_FLOAT_EQ(r.schedule.hour(2, 10).infiltrationAch, 0.2f);
  EXPECT_FLOAT_EQ(r.schedule.hour(1, 10).infiltrationAch, 0.5f);
  // The offset may cross the year end: the day number restarts at 1, and the weekday must follow
  // the new year.
  EXPECT_EQ(r.day(2, {2003, 12, 31}, 2), 1);  // 1 January 2004, a Thursday
  EXPECT_FLOAT_EQ(r.schedule.hour(2, 10).infiltrationAch, 1.25f);
}

TEST(HvacDaySchedule, TheDefaultCalendarKeepsEveryHourIdle) {
  HvacRun r(kDefaultCalendar);
  ASSERT_EQ(r.read(2), 0);
  EXPECT_EQ(r.schedule.calendarName, "Default_Schedule-1");
  // A Saturday and a Monday, so that both the weekend and the weekday half of the calendar are
  // used.
  for (SimDate d : {SimDate{2003, 6, 14}, SimDate{2003, 6, 16}}) {
    r.day(2, d);
    for (int v = 1; v <= 2; ++v)
      for (int h = 1; h <= 24; ++h) expectHour(r.schedule.hour(v, h), values(0, 1e20f, -1e10f, 1e20f, 1e10f, 0), "idle");
  }
}

TEST(HvacDaySchedule, SeasonIntervalsSeenFromTheReferenceDate) {
  HvacRun r(kCalendar);
  ASSERT_EQ(r.read(2), 0);
  struct Case {
    SimDate reference;
    std::vector<SeasonInterval> intervals;
  };
  // Period 1/5-30/9 is days 121 to 273 in 2003 and 122 to 274 in the leap year 2004. A reference
  // date inside it splits the period: the part from that date on belongs to 2003, days 166 to 273.
  // The part before it is taken from 2004, days 122 to 166, where 166 is 14 June. The later year
  // comes first.
  const std::vector<Case> cases = {
      {{2003, 3, 10}, {{2003, 121, 273}}},                     // before the period
      {{2003, 10, 1}, {{2004, 122, 274}}},                     // after it: next year's
      {{2003, 6, 15}, {{2004, 122, 166}, {2003, 166, 273}}},   // inside it
  };
  for (const Case& c : cases) {
    const SeasonIntervals got = season_intervals(r.schedule, 1, 1, c.reference);
    ASSERT_EQ(got.count, static_cast<int>(c.intervals.size()));
    for (std::size_t i = 0; i < c.intervals.size(); ++i) {
      EXPECT_EQ(got.intervals[i].year, c.intervals[i].year);
      EXPECT_EQ(got.intervals[i].firstDay, c.intervals[i].firstDay);
      EXPECT_EQ(got.intervals[i].lastDay, c.intervals[i].lastDay);
    }
  }
  // 29 February as the reference date: the day before is 28 February.
  const SeasonIntervals feb = season_intervals(r.schedule, 2, 1, {2004, 2, 29});
  // The arguments are period 2 of volume 1, 1/2-29/2. The part before the reference date moves to
  // 2005 and is days 32 to 59, 1 to 28 February. What remains in 2004 is day 60, the reference
  // date alone.
  ASSERT_EQ(feb.count, 2);
  EXPECT_EQ(feb.intervals[0].year, 2005);
  EXPECT_EQ(feb.intervals[0].firstDay, 32);
  EXPECT_EQ(feb.intervals[0].lastDay, 59);
  EXPECT_EQ(feb.intervals[1].firstDay, 60);
  EXPECT_EQ(feb.intervals[1].lastDay, 60);
}

TEST(HvacDaySchedule, VolumeCountOutsideTheTablesReadsNothing) {
  // Each count gets its own run, so that the input is untouched at the start of each check.
  for (int n : {0, -1, 10}) {
    HvacRun r(kCalendar);
    EXPECT_EQ(r.read(n), 1) << n;
    int doy = 0;
    // Day mode refuses the same counts, although nothing has been read into the schedule.
    EXPECT_EQ(hvac_day_schedule(r.run, r.schedule, n, kInputUnit, {2003, 6, 1}, 1, doy, 0), 1) << n;
    // The next record is still the name, with its trailing blank, so neither call has moved the
    // input.
    EXPECT_EQ(r.run.units.readRecord(kInputUnit), "Office hours ") << n;
  }
}

TEST(HvacDaySchedule, ReadErrors) {
  // A bad value in a volume's lines gives status 1.
  const std::vector<std::pair<std::size_t, std::string>> bad = {
      {1, " 1\tx\t1E+20"}, {3, "1\t5\tx\t9"}, {4, " x"}, {5, "8\t17\t0.5\tx\t21\t1500\t24\t200"}};
  for (const auto& [line, text] : bad) {
    std::vector<std::string> input = kCalendar;
    input[line] = text;
    HvacRun r(input);
    EXPECT_EQ(r.read(2), 1) << text;
  }
  // A bad period count or a missing name is an input error.
  std::vector<std::string> badCount = kCalendar;
  // Position 2 is the period count of volume 1. Unlike the lines above, it makes the reader throw
  // instead of returning a status.
  badCount[2] = " two";
  HvacRun r(badCount);
  EXPECT_THROW(r.read(2), fortio::Error);
  HvacRun empty({});
  EXPECT_THROW(empty.read(1), fortio::Error);
}

// A heating set point at or below -1E+10 and a cooling set point at or above
// 1E+10 switch the system off and are read as they stand; the listing shows
// them as "--". A set point between those and the -100..100 the form takes
// is refused.
TEST(HvacDaySchedule, SystemOffSetPointsAreReadAndListed) {
  // The first three rows lie at or beyond the limits for switching off. The last two each have one
  // set point just short of a limit, -9.9E+09 or 9.9E+09, which is neither off nor within -100 to
  // 100.
  struct Row {
    const char* heating;
    const char* cooling;
    bool read;
  };
  const Row rows[] = {
      {"-1.0E10", "1.0E10", true},
      {"-1E+20", "1E+20", true},
      {"-3E+10", "2.5E+10", true},
      {"-9.9E+09", "21", false},
      {"21", "9.9E+09", false},
  };
  // The row expected for the accepted pairs, whatever their exact values: powers of 1E+20 are
  // listed as Infinity and both set points as dashes.
  const std::string off = "         1-24        0.000 Infinity    --   Infinity    --              0.0 ";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.heating) + " / " + row.cooling);
    // One volume with one period over the whole year and one interval over the whole day, so the
    // set points under test apply to any date and hour.
    const std::vector<std::string> input = {
        "Off", " 1\t1E+20\t1E+20", " 1", "1\t1\t31\t12", " 1",
        std::string("1\t24\t0\t1E+20\t") + row.heating + "\t1E+20\t" + row.cooling + "\t0"};
    HvacRun r(input);
    if (!row.read) {
      // A refused set point stops the run instead of returning from the call, and runEngine turns
      // that stop into a status other than 0.
      const int stop = runEngine(r.run, [&](EngineRun& run) {
        int doy = 0;
        (void)hvac_day_schedule(run, r.schedule, 1, kInputUnit, {}, 1, doy, 1);
      });
      EXPECT_NE(stop, 0) << "read";
      // The file is read directly here, so the message must have reached it by the time runEngine
      // returns.
      const std::string lis = testenv::readRaw(r.dir / "Vak.lis");
      EXPECT_NE(lis.find("line 6: HVAC calendar, volume 1, period 1, interval 1: "), std::string::npos) << lis;
      EXPECT_NE(lis.find(" is outside -100 to 100"), std::string::npos) << lis;
      continue;
    }
    ASSERT_EQ(r.read(1), 0);
    r.day(1, {2003, 6, 2});
    for (int h : {1, 12, 24}) {
      // The values are kept as given: -3E+10 stays -3E+10 and is not brought to the -1E+10 of an
      // idle hour.
      EXPECT_FLOAT_EQ(r.schedule.hour(1, h).heatingSetpointC, std::stof(row.heating)) << h;
      EXPECT_FLOAT_EQ(r.schedule.hour(1, h).coolingSetpointC, std::stof(row.cooling)) << h;
    }
    // The two numbers after the schedule are the volume count and the volume to print. The last
    // one selects the form, here the report with the loads written out.
    print_hvac_calendar(r.run, r.schedule, 1, 1, kListingUnit, {2003, 1, 1}, 0, 0, 1);
    const auto listing = r.listing();
    EXPECT_NE(std::find(listing.begin(), listing.end(), off), listing.end()) << testenv::readRaw(r.dir / "Vak.lis");
  }
}

TEST(HvacDaySchedule, ACalendarBeyondTheTablesStopsNamingEveryProblem) {
  const std::vector<std::string> input = {
      "Too big",
      " 1\t1E+20\t1E+20", " 6",
      "1\t1\t31\t1", " 0", "1\t2\t28\t2", " 0", "1\t3\t31\t3", " 0",
      "1\t4\t31\t4", " 0", "1\t5\t31\t5", " 0", "1\t6\t30\t6", " 0",
      " 1\t1E+20\t1E+20", " 1",
      "1\t1\t31\t12", " 6",
      "1\t2\t0\t0\t0\t0\t0\t0", "3\t25\t0\t0\t0\t0\t0\t0", "0\t4\t0\t0\t0\t0\t0\t0",
      "5\t6\t0\t0\t0\t0\t0\t0", "7\t8\t0\t0\t0\t0\t0\t0", "9\t10\t0\t0\t0\t0\t0\t0",
  };
  HvacRun r(input);
  const int status = runEngine(r.run, [&](EngineRun& run) {
    int doy = 0;
    (void)hvac_day_schedule(run, r.schedule, 2, kInputUnit, {}, 1, doy, 1);
    // The call must end in a stop, so this line is reached only when the calendar was accepted.
    ADD_FAILURE() << "no stop";
  });
  EXPECT_NE(status, 0);
  const std::vector<std::string> listing = platform::splitLines(testenv::readRaw(r.dir / "Vak.lis"));
  // Each problem names the file and the line it stands on.
  const std::string at = " " + (r.dir / "DAT4.DAT").string() + ", line ";
  const std::vector<std::string> want = {
      at + "3: HVAC calendar, volume 1: 6 operating periods, at most 5 fit",
      at + "10: HVAC calendar, volume 1, period 4: last date 31/4 is no day of the year",
      at + "19: HVAC calendar, volume 2, period 1: 6 hourly intervals, at most 5 fit",
      at + "21: HVAC calendar, volume 2, period 1, interval 2: hour 25, hours must lie within 1-24",
      at + "22: HVAC calendar, volume 2, period 1, interval 3: hour 0, hours must lie within 1-24",
  };
  // One line per problem and a last one for the stop, which quotes the calendar's name. An exact
  // count also catches follow-up messages that a reader out of step would produce.
  ASSERT_EQ(listing.size(), want.size() + 1) << testenv::readRaw(r.dir / "Vak.lis");
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(listing[i], want[i]);
  EXPECT_NE(listing.back().find("\"Too big\""), std::string::npos) << listing.back();
}

// ------------------------------------------------------------- reports

const std::string kHeader1 = "        Hours Infiltration Maxpower Heating Maxpower Cooling Internal_Loads ";
// The literal is broken after \xDD because C is a hexadecimal digit: written together, the escape
// would take it in as part of the number.
const std::string kHeader2 = "                     (ach)  Heating    (\xDD" "C)  Cooling    (\xDD" "C)            (W)";
const std::string kHeader3 = "                                (W)              (W)";

TEST(PrintHvacCalendar, DailyPeriods) {
  //                          hours       infiltration maxheat  heat  maxcool  cool    internal loads
  const std::string office = "         8-17        0.500   1000.0    21.0   1500.0    24.0          200.0 ";
  // The reversed interval is printed as it was read, even though it fills no hour of a day.
  const std::string open   = "        20-18        0.000 Infinity    --   Infinity    --              0.0 ";
  const std::string allDay = "         1-24        1.000      2.0     3.0      4.0     5.0            6.0 ";
  ASSERT_EQ(office.size(), 76u);
  ASSERT_EQ(open.size(), 76u);
  // Flag 1 prints the internal loads as numbers, flag 2 prints File in their place. Each flag
  // needs its own run, because listing() closes the unit.
  for (int flag : {1, 2}) {
    HvacRun r(kCalendar);
    ASSERT_EQ(r.read(2), 0);
    print_hvac_calendar(r.run, r.schedule, 2, 1, kListingUnit, {2003, 1, 1}, 0, 0, flag);
    // The first 61 characters hold the columns before the loads. Ten characters follow for File,
    // so such a row is 71 long instead of 76.
    const auto loads = [&](const std::string& row) { return flag == 1 ? row : row.substr(0, 61) + "      File"; };
    // The name is padded to 40 characters: 12 for Office hours and 28 blanks. The dates are
    // printed as stored, so 29/02 appears although 2003 has no such day.
    const std::vector<std::string> want = {
        "",
        "      HVAC calender used : Office hours" + std::string(28, ' '),
        "       type of calender : Daily operating periods",
        "       number of daily operating periods is : 2",
        "       period 1 is day 01/05-30/09 and has 2 hourly operating period(s)",
        kHeader1, kHeader2, kHeader3, loads(office), loads(open),
        "       period 2 is day 01/02-29/02 and has 1 hourly operating period(s)",
        kHeader1, kHeader2, kHeader3, loads(allDay),
    };
    EXPECT_EQ(r.listing(), want) << "flag " << flag;
  }
}

TEST(PrintHvacCalendar, WeekendWeekdayHeadersAndRowsGoToTheListing) {
  HvacRun r(kCalendar);
  ASSERT_EQ(r.read(2), 0);
  constexpr int kReportUnit = 7;
  // A second unit beside the listing, so that the test can tell which lines go where.
  r.run.units.open(kReportUnit, r.dir / "report.txt", fortio::Status::Replace);
  print_hvac_calendar(r.run, r.schedule, 2, 2, kReportUnit, {2003, 1, 1}, 0, 0, 2);
  // Closed before the file is read, as listing() does for the listing unit.
  r.run.units.close(kReportUnit);
  EXPECT_EQ(platform::splitLines(testenv::readRaw(r.dir / "report.txt")),
            (std::vector<std::string>{
                "",
                "      HVAC calender used : Office hours" + std::string(28, ' '),
                "       type of calender : Weekend / Weekday",
                "       Weekend has 1 hourly operating period(s)",
                "       Weekday has 1 hourly operating period(s)",
            }));
  // Only the column headers and interval rows arrive here, the weekend's first. Nothing in the
  // listing itself says which block is which.
  EXPECT_EQ(r.listing(),
            (std::vector<std::string>{
                kHeader1, kHeader2, kHeader3,
                "         9-12        0.200    500.0    20.0 Infinity    --              0.0 ",
                kHeader1, kHeader2, kHeader3,
                "         7-18        1.250    800.0    22.5    900.0    26.0          300.5 ",
            }));
}

TEST(PrintHvacCalendar, DefaultCalendarHasNoRows) {
  HvacRun r(kDefaultCalendar);
  ASSERT_EQ(r.read(2), 0);
  // Without intervals the column headers are left out too, so the report ends with the two counts
  // of 0.
  print_hvac_calendar(r.run, r.schedule, 2, 2, kListingUnit, {2003, 1, 1}, 0, 0, 1);
  EXPECT_EQ(r.listing(), (std::vector<std::string>{
                             "",
                             "      HVAC calender used : Default_Schedule-1" + std::string(22, ' '),
                             "       type of calender : Weekend / Weekday",
                             "       Weekend has 0 hourly operating period(s)",
                             "       Weekday has 0 hourly operating period(s)",
                         }));
}

TEST(PrintHvacCalendar, CheckListingOfTheDay) {
  HvacRun r(kCalendar);
  ASSERT_EQ(r.read(2), 0);
  // The day has to be worked out before printing, since flag 0 lists hours of one day and not the
  // periods of the calendar.
  r.day(2, {2003, 6, 16});
  print_hvac_calendar(r.run, r.schedule, 2, 1, kListingUnit, {2003, 6, 16}, 12, 345, 0);
  const std::vector<std::string> listing = r.listing();
  // Six heading lines, then 24 lines for each of the two volumes, although the call names volume
  // 1.
  ASSERT_EQ(listing.size(), 6u + 2 * 24);
  EXPECT_EQ(listing[0], " ===> Check : Tidtabell f\xF6r HVAC f\xF6r aktuellt dygn");
  EXPECT_EQ(listing[1], " =================================================");
  EXPECT_EQ(listing[2], "");
  // The two day numbers are the arguments 12 and 345 as passed; they are not derived from the
  // date, which is day 167 of 2003.
  EXPECT_EQ(listing[3], "    Sim.per.:  2003     6    16(day#1:  12)(day#2: 345)");
  EXPECT_EQ(listing[4], " Calender name : ");
  EXPECT_EQ(listing[5], " Office hours" + std::string(28, ' '));
  EXPECT_EQ(listing[6].rfind(" Vol:", 0), 0u) << listing[6];
  // 6 + 24 + 7 = 37 is the eighth line in the block of the second volume.
  EXPECT_NE(listing[6 + 24 + 7].find(" Hour:"), std::string::npos);
}

TEST(PrintNodeCount, Layout) {
  // No calendar is read here; the empty input only serves to get a run with its listing open.
  HvacRun r({});
  print_node_count(r.run, 123, 1500, kListingUnit);
  // Both numbers are set right-aligned in six characters, after an empty line.
  EXPECT_EQ(r.listing(), (std::vector<std::string>{"", "     Total number of nodes=   123, Maximum number of nodes=  1500"}));
}

}  // namespace
