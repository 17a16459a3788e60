// The HVAC calendar model and its file HVAC_Cal.Inp.
#include "climate/hvaccalendar.h"

#include "run/hvaccal.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace HvacCal;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// The delivered file is only read. Tests write its bytes, whole or altered, to the temporary
// folder of the fixture and load that copy, so a failing test cannot change the delivered project.
const fs::path kBaseCalendar = fs::path(CORVANE_DELIVERED_DIR) / "PROJECT/shade/Base1/HVAC_Cal.Inp";

// The file a calendar without schedules gives for a case of `volumes`.
std::string emptyCalendarFile(int volumes) {
  std::string text = "0\t\r\n\t\r\n 0\t 0\t " + std::to_string(volumes) + "\r\n";
  for (int s = 1; s <= 4; ++s) {
    text += "Default_schedule-" + std::to_string(s) + "\r\n";
    // An unused volume takes six lines: its type with two 1E+20 values, the count 2, then two
    // half-year date lines that are each followed by an hourly count of 0.
    for (int v = 1; v <= 8; ++v) text += " 0\t1E+20\t1E+20\r\n2\r\n1/1\t30/6\r\n 0 \r\n1/7\t31/12\r\n 0 \r\n";
  }
  return text;
}

// GoogleTest builds a new fixture object for each test, so folder, calendar and header start fresh
// every time. Within one test they are shared: a later Load into `cal` works on what an earlier
// one left.
class HvacCalendarFile : public ::testing::Test {
 protected:
  fs::path file() const { return dir.path() / "HVAC_Cal.Inp"; }
  testenv::TempDir dir;
  Calendar cal;
  FileHeader header;
};

TEST_F(HvacCalendarFile, WithoutAFileTheCalendarIsEmptyAndWritesACompleteFile) {
  const TORVE1::FileReadResult r = cal.Load(file(), 2, header);
  EXPECT_FALSE(r.found);
  EXPECT_TRUE(r.problems.empty());
  EXPECT_EQ(cal.Number_Schedules, 0);
  EXPECT_EQ(cal.Number_Volumes, 2);
  ASSERT_TRUE(cal.Write(file(), header));
  EXPECT_EQ(readRaw(file()), emptyCalendarFile(2));
  EXPECT_EQ(cal.ScheduleName(3), "Default_schedule-3");  // the calendar takes the name too
  // Read back: it declares no schedule, so the calendar is empty again.
  Calendar again;
  EXPECT_TRUE(again.Load(file(), 2, header).problems.empty());
  EXPECT_EQ(again.Number_Schedules, 0);
  // The file does hold the text "Default_schedule-1", but with 0 schedules declared the name is
  // not kept and the place reads as a single blank.
  EXPECT_EQ(again.ScheduleName(1), " ");
}

TEST_F(HvacCalendarFile, TheDeliveredCalendarComesBackByteForByte) {
  writeRaw(file(), readRaw(kBaseCalendar));
  const TORVE1::FileReadResult r = cal.Load(file(), 2, header);
  // The text after << is evaluated only when the expectation fails, so front() is not called on an
  // empty list in the passing case. The same pattern is used for the engine reader further down.
  EXPECT_TRUE(r.problems.empty()) << r.problems.front();
  EXPECT_EQ(cal.Number_Schedules, 2);
  EXPECT_EQ(cal.Active_Schedule, 1);
  EXPECT_EQ(cal.ScheduleName(2), "Variabel drift, kontor");
  // Volume 1 of schedule 2 is weekend/weekday: its blocks sit in slots 6 and 7.
  EXPECT_EQ(cal.VolumePeriods(1, 1, 2), 0);
  // Indices run from the innermost outward: slot, volume, schedule. HourlyHour puts 1 for the
  // first or 2 for the last hour and the hourly period before them, and HourlyValue puts the value
  // column there instead.
  EXPECT_EQ(cal.HourlyCount(6, 1, 2), 1);
  EXPECT_EQ(cal.HourlyCount(7, 1, 2), 3);
  EXPECT_EQ(cal.HourlyHour(1, 2, 7, 1, 2), "09");
  EXPECT_EQ(cal.HourlyValue(6, 2, 7, 1, 2), "281.25");
  EXPECT_EQ(cal.HourlyValue(2, 2, 7, 1, 2), "");
  // Schedule 1 volume 1 is daily with one period.
  EXPECT_EQ(cal.VolumePeriods(2, 1, 1), 1);
  EXPECT_EQ(cal.DailyDate(2, 1, 1, 1), "31/12");
  ASSERT_TRUE(cal.Write(file(), header));
  EXPECT_EQ(readRaw(file()), readRaw(kBaseCalendar));
}

TEST_F(HvacCalendarFile, DailyVolumesAndHourlyLinesRoundTripAndTheEngineInputReaderAgrees) {
  cal.Clear(3);
  cal.Number_Schedules = 1;
  cal.Active_Schedule = 1;
  cal.ScheduleName(1) = "Office";
  cal.VolumePeriods(2, 2, 1) = 1;
  cal.VolumePeriods(1, 2, 1) = 2;
  cal.DailyDate(1, 1, 2, 1) = "1/1";
  cal.DailyDate(2, 1, 2, 1) = "30/4";
  cal.DailyDate(1, 2, 2, 1) = "1/5";
  cal.DailyDate(2, 2, 2, 1) = "31/12";
  // The lambda is called at once, so the rows can be filled step by step and still be const. Row 0
  // is left alone because it holds the headings; periods start at row 1.
  const GridRows rows = [] {
    GridRows g = EmptyGrid();
    g[1] = {"01-07", "0.5", "", "18", "", "26", ""};
    g[2] = {"08-17", " 2 ", "1000", "21", "500", "25", "300"};
    return g;
  }();
  // The braces hold schedule, slot and volume in that order, unlike the accessors. The last
  // argument is the type the volume gets, here 1 for daily. The blanks around " 2 " are not kept:
  // the file gets "2".
  cal.StoreGridPeriods({1, 2, 2}, rows, 1);
  header.internalLoadsFlag = 1;
  header.internalLoadsFile = " /loads/office.ILD ";
  ASSERT_TRUE(cal.Write(file(), header));
  const std::vector<std::string> lines = testenv::readLines(file());
  EXPECT_EQ(lines[0], "1\t");
  EXPECT_EQ(lines[1], "/loads/office.ILD\t");
  EXPECT_EQ(lines[2], " 1\t 1\t 3");
  EXPECT_EQ(lines[3], "Office");
  // Volume 1 stays weekend/weekday; volume 2 follows it.
  EXPECT_EQ(lines[10], " 1\t1E+20\t1E+20");
  EXPECT_EQ(lines[11], " 2");
  EXPECT_EQ(lines[12], "1/1\t30/4");
  EXPECT_EQ(lines[13], " 0 ");
  EXPECT_EQ(lines[14], "1/5\t31/12");
  EXPECT_EQ(lines[15], " 2 ");
  // The hours "01-07" are split at the hyphen into two fields and the six values follow. An empty
  // value keeps its tab, so the columns after it do not shift, and an empty last value leaves the
  // line ending in a tab.
  EXPECT_EQ(lines[16], "01\t07\t0.5\t\t18\t\t26\t");
  EXPECT_EQ(lines[17], "08\t17\t2\t1000\t21\t500\t25\t300");

  Calendar back;
  FileHeader h;
  ASSERT_TRUE(back.Load(file(), 3, h).problems.empty());
  EXPECT_EQ(h.internalLoadsFlag, 1);
  EXPECT_EQ(h.internalLoadsFile, "/loads/office.ILD");
  EXPECT_EQ(back.ScheduleName(1), "Office");
  EXPECT_EQ(back.VolumePeriods(1, 2, 1), 2);
  EXPECT_EQ(back.DailyDate(1, 2, 2, 1), "1/5");
  const GridRows shown = back.ShowGridPeriods({1, 2, 2});
  // Row 1 had no padding and can be compared whole. Row 2 is checked cell by cell because its " 2
  // " comes back trimmed and would differ from the row that was stored.
  EXPECT_EQ(shown[1], rows[1]);
  EXPECT_EQ(shown[2][0], "08-17");
  EXPECT_EQ(shown[2][1], "2");
  EXPECT_TRUE(shown[3][0].empty());
  EXPECT_EQ(back.FileLines(h), lines);

  // The engine-input writer reads the same calendar.
  const EngineInput::HvacCalendars engine = EngineInput::ReadHvacCalendar(3, dir.path());
  ASSERT_TRUE(engine.problems.empty()) << engine.problems.front();
  // The engine's structures count from 0 where the calendar counts from 1: volumes[1] is volume 2,
  // periods[1] its second daily period and values[5] the sixth value. The sizes are asserted first
  // so that indexing stays in range.
  const EngineInput::HvacVolume& v2 = engine.active().volumes[1];
  ASSERT_EQ(v2.periods.size(), 2u);
  ASSERT_EQ(v2.periods[1].intervals.size(), 2u);
  EXPECT_EQ(v2.periods[1].intervals[1].values[5], "300");
}

TEST_F(HvacCalendarFile, SwitchingAVolumesTypeKeepsOnlyTheChosenSetInTheFile) {
  cal.Clear(1);
  cal.Number_Schedules = 1;
  cal.VolumePeriods(1, 1, 1) = 1;
  cal.DailyDate(1, 1, 1, 1) = "1/1";
  cal.DailyDate(2, 1, 1, 1) = "31/12";
  GridRows g = EmptyGrid();
  g[1] = {"01-24", "1", "", "20", "", "", ""};
  cal.StoreGridPeriods({1, 1, 1}, g, 1);   // daily
  // Slots 1 to 5 hold daily periods, 6 the weekend and 7 the weekdays, so this call does not
  // overwrite slot 1. Both sets stay in memory and the type alone decides which one FileLines
  // writes.
  cal.StoreGridPeriods({1, 6, 1}, g, 0);   // weekend, and the type back to 0
  const std::vector<std::string> weekly = cal.FileLines(header);
  EXPECT_EQ(weekly[5], "2");
  EXPECT_EQ(weekly[7], " 1 ");
  cal.VolumePeriods(2, 1, 1) = 1;
  const std::vector<std::string> daily = cal.FileLines(header);
  EXPECT_EQ(daily[5], " 1");
  EXPECT_EQ(daily[6], "1/1\t31/12");
  EXPECT_EQ(daily[8], "01\t24\t1\t\t20\t\t\t");
  EXPECT_EQ(daily[9], " 0\t1E+20\t1E+20");  // volume 2: no weekend lines of volume 1
}

TEST_F(HvacCalendarFile, AShortOrOverfullFileIsNamedWithItsLineAndNeverCrashes) {
  const std::string full = readRaw(kBaseCalendar);
  const std::vector<std::string> lines = testenv::splitLines(full);
  struct Case {
    std::string text;
    std::string problem;
  };
  std::string cut;
  for (std::size_t i = 0; i < 12; ++i) cut += lines[i] + "\r\n";
  std::string tooMany = full;
  // The 7 characters replaced are the line break, " 1 " and the next line break. The hours in the
  // search text only pin down the right count line and stay in place. Six is one more than the
  // five hourly periods allowed.
  tooMany.replace(tooMany.find("\r\n 1 \r\n01\t24"), 7, "\r\n 6 \r\n");
  std::string weeks = full;
  weeks.replace(weeks.find("\r\n2\r\n"), 5, "\r\n3\r\n");
  const Case cases[] = {
      {"", "line 1: the file ends where the internal-loads flag should follow"},
      {"0\t\r\n\t\r\n", "line 3: the file ends where the number of schedules should follow"},
      {cut, "line 13: the file ends where the number of hourly periods of schedule 1, volume 2, daily period 1 "
            "should follow"},
      {tooMany, "line 8: the number of hourly periods of schedule 1, volume 1, daily period 1 \"6\" is not a whole "
                "number from 0 to 5"},
      {weeks, "line 16: the number of daily periods of schedule 1, volume 3 \"3\" is not a whole number from 0 to 2"},
      {"0\t\r\n\t\r\n 7\t 1\t 1\r\n", "line 3: 7 schedules, at most 4 fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    writeRaw(file(), c.text);
    const TORVE1::FileReadResult r = cal.Load(file(), 2, header);
    ASSERT_FALSE(r.problems.empty());
    // A problem starts with the full path, then a blank and the line number. Only the first one is
    // compared, since a break in the structure may lead to more.
    EXPECT_EQ(r.problems.front(), file().string() + " " + c.problem);
    EXPECT_EQ(readRaw(file()), c.text);  // never changed by reading
    EXPECT_LE(cal.Number_Schedules, 4);
  }
  // What was read before the break stays.
  writeRaw(file(), cut);
  cal.Load(file(), 2, header);
  // The literal is split because a hex escape takes every hex digit that follows: "\xB0C" would be
  // read as one escape that includes the C.
  EXPECT_EQ(cal.ScheduleName(1), "Helkonditionerat rum 21 \xB0" "C");
  EXPECT_EQ(cal.HourlyCount(1, 1, 1), 1);
  EXPECT_EQ(cal.DailyDate(1, 1, 2, 1), "1/1");
}

TEST_F(HvacCalendarFile, AFieldThatIsNoNumberInItsRangeIsNamedWithItsLineAndTheValue) {
  const std::string full = readRaw(kBaseCalendar);
  struct Case {
    std::string from, to;  // the first `from` of the delivered file replaced
    std::string problem;
  };
  const std::string hourly = "01\t24\t0\t\t21\t\t21\t0";
  const std::string period = "schedule 1, volume 1, daily period 1";
  const Case cases[] = {
      {"0\t\r\n", "NaN\t\r\n", "line 1: the internal-loads flag \"NaN\" is not a whole number from 0 to 1"},
      {" 2\t 1\t 2", " 2\t 5\t 2", "line 3: the active schedule \"5\" is not a whole number from 0 to 4"},
      {" 2\t 1\t 2", " 2\t 1e308\t 2", "line 3: the active schedule \"1e308\" is not a whole number from 0 to 4"},
      {" 2\t 1\t 2", " -1\t 1\t 2", "line 3: the number of schedules \"-1\" is not a whole number from 0 to 4"},
      {" 1\t1E+20", " Inf\t1E+20",
       "line 5: the type of operating periods of schedule 1, volume 1 \"Inf\" is not a whole number from -2147483648 "
       "to 2147483647"},
      {"1/1\t31/12", "30/2\t31/12", "line 7: the start date of " + period + " \"30/2\" is not a date day/month of the year"},
      {"1/1\t31/12", "1/1\t31", "line 7: the end date of " + period + " \"31\" is not a date day/month of the year"},
      {hourly, "00\t24\t0\t\t21\t\t21\t0",
       "line 9: the first hour of hourly period 1 of " + period + " \"00\" is not a whole number from 1 to 24"},
      {hourly, "01\t2147483648\t0\t\t21\t\t21\t0",
       "line 9: the last hour of hourly period 1 of " + period + " \"2147483648\" is not a whole number from 1 to 24"},
      {hourly, "01\t24\t-1\t\t21\t\t21\t0",
       "line 9: hourly period 1 of " + period + ": the infiltration \"-1\" is not a number from 0 to 50000"},
      {hourly, "01\t24\t0\t\tnan\t\t21\t0",
       "line 9: hourly period 1 of " + period + ": the heating set point \"nan\" is not a number from -100 to 100"},
      {hourly, "01\t24\t0\t\t21\t\t21\t1e308",
       "line 9: hourly period 1 of " + period + ": the internal loads \"1e308\" is not a number from -99999 to 999999"},
      {"\r\n 1 \r\n01\t24", "\r\n NaN \r\n01\t24",
       "line 8: the number of hourly periods of " + period + " \"NaN\" is not a whole number from 0 to 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    std::string text = full;
    // If the search text were not in the delivered file, find would return npos and replace would
    // throw std::out_of_range, so a case that no longer matches fails instead of testing an
    // unchanged file.
    text.replace(text.find(c.from), c.from.size(), c.to);
    writeRaw(file(), text);
    const TORVE1::FileReadResult r = cal.Load(file(), 2, header);
    // One wrong field must give exactly one problem, with no further ones caused by it. If there
    // are more, the second is printed, as that is the one that should not be there.
    ASSERT_EQ(r.problems.size(), 1u) << (r.problems.empty() ? "no problem" : r.problems[1]);
    EXPECT_EQ(r.problems.front(), file().string() + " " + c.problem);
    EXPECT_EQ(readRaw(file()), text);
  }
}

TEST_F(HvacCalendarFile, LineThreeCountsAndTheVolumeCountOfTheCase) {
  // One schedule, two volumes: four schedule blocks of eight volumes still.
  cal.Clear(2);
  cal.Number_Schedules = 1;
  cal.Active_Schedule = 1;
  const std::vector<std::string> lines = cal.FileLines(header);
  // The sum is 3 header lines plus 4 schedules of one name and 8 volumes of 6 lines, which is 3 +
  // 4 * 49 = 199.
  EXPECT_EQ(lines.size(), 3u + 4u * (1u + 8u * 6u));
  EXPECT_EQ(lines[2], " 1\t 1\t 2");
  ASSERT_TRUE(cal.Write(file(), header));
  Calendar other;
  other.Load(file(), 5, header);
  EXPECT_EQ(other.Number_Volumes, 5);  // the case decides, not line 3
  EXPECT_EQ(other.Number_Schedules, 1);
}

// ---- The grid and the editing operations -----------------------------------------

TEST(HvacCalendarGrid, RowsInUseArePackedFromOneAndLaterSlotsKeepTheirOldTexts) {
  Calendar cal;
  cal.Clear(1);
  GridRows g = EmptyGrid();
  g[1] = {"01-05", "1", "2", "3", "4", "5", "6"};
  g[2] = {"06-10", "1", "", "", "", "", ""};
  g[3] = {"11-12", "1", "", "", "", "", ""};
  cal.StoreGridPeriods({1, 6, 1}, g, 0);
  EXPECT_EQ(cal.HourlyCount(6, 1, 1), 3);
  g = EmptyGrid();
  g[2] = {"08-17", "0.1", "", "21", "", "25", "300"};
  g[4] = {"18-24", "0.1", "", "18", "", "28", "0"};
  // Rows 2 and 4 are in use, so they go to hourly periods 1 and 2 and the count falls from 3 to 2.
  // Period 3 is not cleared; code that reads periods must stop at the count.
  cal.StoreGridPeriods({1, 6, 1}, g, 0);
  EXPECT_EQ(cal.HourlyCount(6, 1, 1), 2);
  EXPECT_EQ(cal.HourlyHour(1, 1, 6, 1, 1), "08");
  EXPECT_EQ(cal.HourlyHour(2, 1, 6, 1, 1), "17");
  EXPECT_EQ(cal.HourlyHour(1, 2, 6, 1, 1), "18");
  EXPECT_EQ(cal.HourlyHour(1, 3, 6, 1, 1), "11");  // beyond the count
}

TEST(HvacCalendarGrid, SortPutsFreeRowsFirstAndHoursInOrder) {
  GridRows g = EmptyGrid();
  g[1] = {"18-24", "a", "", "", "", "", ""};
  g[2] = {"01-07", "b", "", "", "", "", ""};
  g[3] = {" ", " ", " ", " ", " ", " ", " "};
  // Five rows take part and the heading in row 0 does not. The row of blanks counts as free like
  // the empty ones, so rows 1 to 3 are free, "01-07" lands in row 4 and "18-24" in row 5.
  SortGrid(g);
  EXPECT_EQ(g[0][0], "Hour");
  EXPECT_EQ(g[3][0], " ");
  EXPECT_EQ(g[4][1], "b");
  EXPECT_EQ(g[5][1], "a");
  EXPECT_FALSE(RowInUse(g, 3));
  EXPECT_TRUE(RowInUse(g, 4));
  // Storing the sorted grid gives the periods in the order of their hours.
  Calendar cal;
  cal.Clear(1);
  cal.StoreGridPeriods({1, 7, 1}, g, 0);
  EXPECT_EQ(cal.HourlyHour(1, 1, 7, 1, 1), "01");
  EXPECT_EQ(cal.HourlyHour(1, 2, 7, 1, 1), "18");
}

TEST(HvacCalendarGrid, HoursUsedAndDailyRanges) {
  GridRows g = EmptyGrid();
  g[2] = {"08-17", "", "", "", "", "", ""};
  g[4] = {"01-02", "", "", "", "", "", ""};
  const std::array<int, 25> used = FreqHours(g);
  // The || binds tighter than the ?:, so the whole condition gives 1 or 0. Hours 1, 2 and 8 to 17
  // are used, both ends included. Index 0 of the array stands for no hour and is not checked.
  for (int h = 1; h <= 24; ++h) EXPECT_EQ(used[h], (h >= 8 && h <= 17) || h <= 2 ? 1 : 0) << h;
  // A date becomes month * 100 + day, so 30/6 gives 630 and 1/7 gives 701, and dates compare in
  // calendar order as plain integers. The column is the period, and unused columns stay 0.
  const DailyRangeTable r = BuildDailyRanges({"1/1-30/6", "1/7-31/12"});
  EXPECT_EQ(r[1][1], 101);
  EXPECT_EQ(r[2][1], 630);
  EXPECT_EQ(r[1][2], 701);
  EXPECT_EQ(r[2][2], 1231);
  EXPECT_EQ(r[1][3], 0);
}

// Three seasonal periods of volume 2 in schedule 1, each with as many hourly
// periods as its number.
Calendar threePeriods() {
  Calendar cal;
  cal.Clear(2);
  cal.Number_Schedules = 3;
  cal.VolumePeriods(2, 2, 1) = 1;
  cal.VolumePeriods(1, 2, 1) = 3;
  const char* starts[] = {"", "1/1", "1/5", "1/9"};
  for (int p = 1; p <= 3; ++p) {
    cal.DailyDate(1, p, 2, 1) = starts[p];
    // The end texts are markers and not dates, and the hours below are 10 * p + h, so "33" can
    // only come from hourly period 3 of daily period 3. After a move, a text shows where it came
    // from.
    cal.DailyDate(2, p, 2, 1) = "end" + std::to_string(p);
    cal.HourlyCount(p, 2, 1) = p;
    for (int h = 1; h <= p; ++h) cal.HourlyHour(1, h, p, 2, 1) = std::to_string(10 * p + h);
  }
  return cal;
}

TEST(HvacCalendarGrid, RemovingADailyPeriodMovesTheLaterOnesDown) {
  Calendar end = threePeriods();
  end.RemoveDailyPeriod({1, 3, 2});
  EXPECT_EQ(end.VolumePeriods(1, 2, 1), 2);
  EXPECT_EQ(end.DailyDate(1, 2, 2, 1), "1/5");

  Calendar middle = threePeriods();
  // Removing the middle period must move everything that belongs to period 3: both dates, the
  // hourly count and the hours. Period 1 lies before the gap and stays as it was.
  middle.RemoveDailyPeriod({1, 2, 2});
  EXPECT_EQ(middle.VolumePeriods(1, 2, 1), 2);
  EXPECT_EQ(middle.DailyDate(1, 2, 2, 1), "1/9");
  EXPECT_EQ(middle.DailyDate(2, 2, 2, 1), "end3");
  EXPECT_EQ(middle.HourlyCount(2, 2, 1), 3);
  EXPECT_EQ(middle.HourlyHour(1, 3, 2, 2, 1), "33");
  EXPECT_EQ(middle.DailyDate(1, 1, 2, 1), "1/1");
}

TEST(HvacCalendarGrid, RemovingAndCopyingSchedules) {
  Calendar cal = threePeriods();
  cal.ScheduleName(1) = "One";
  cal.ScheduleName(2) = "Two";
  cal.ScheduleName(3) = "Three";
  cal.CopySchedule(1, 3);  // schedule 3 holds schedule 1's data
  // Only schedule 3 gets a weekend count, so finding 2 in place 2 later proves that the moved data
  // is the changed copy, and that slot 6 moves as well as the daily slots. CopySchedule leaves the
  // name alone, so "Three" survives.
  cal.HourlyCount(6, 1, 3) = 2;
  cal.RemoveSchedule(2);
  EXPECT_EQ(cal.Number_Schedules, 2);
  EXPECT_EQ(cal.ScheduleName(2), "Three");
  EXPECT_EQ(cal.VolumePeriods(1, 2, 2), 3);
  EXPECT_EQ(cal.DailyDate(1, 3, 2, 2), "1/9");
  EXPECT_EQ(cal.HourlyCount(6, 1, 2), 2);
  EXPECT_EQ(cal.HourlyHour(1, 2, 2, 2, 2), "22");
  // The last place is blank.
  EXPECT_EQ(cal.ScheduleName(3), " ");
  EXPECT_EQ(cal.VolumePeriods(1, 2, 3), 0);
  EXPECT_EQ(cal.HourlyCount(2, 2, 3), 0);
  EXPECT_EQ(cal.DailyDate(1, 1, 2, 3), " ");
  EXPECT_EQ(cal.HourlyValue(4, 1, 1, 2, 3), " ");
}

}  // namespace
