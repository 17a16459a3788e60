// The HVAC calendar file as the calculation form reads it.
#include "run/hvaccal.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using namespace EngineInput;

// A file as the HVAC form writes it: four calendars of eight volumes.
// Calendar c, volume v: weekend/weekday, the weekday period with one
// interval whose heating set point is 20 + c and whose cooling set point is
// empty. Calendar 3 volume 1 has daily periods instead.
std::string calendarFile(int active, const std::string& eol) {
  // The third line carries the calendar count and the active calendar. After these three lines a
  // calendar takes its name and then seven lines for a volume with the usual two periods.
  std::string s = " 1\t" + eol + "Loads.txt\t" + eol + " 4\t " + std::to_string(active) + "\t 2" + eol;
  for (int c = 1; c <= 4; ++c) {
    s += "Cal-" + std::to_string(c) + eol;
    for (int v = 1; v <= 8; ++v) {
      // This volume takes ten lines instead of seven. Its middle period has two intervals, and
      // empty fields between the tabs keep the later fields in their places.
      if (c == 3 && v == 1) {
        s += " 1\t1E+20\t1E+20" + eol + "3" + eol;
        s += "1/1\t31/3" + eol + "0" + eol;
        s += "1/4\t30/9" + eol + "2" + eol + "1\t6\t1\t500\t18\t\t\t" + eol + "6\t22\t2\t\t21\t900\t25\t150" + eol;
        s += "1/10\t31/12" + eol + "0" + eol;
        continue;
      }
      s += " 0\t1E+20\t1E+20" + eol + "2" + eol + "1/1\t30/6" + eol + "0" + eol + "1/7\t31/12" + eol + "1" + eol;
      // The set point carries the calendar and the last field the volume, so a value read back
      // tells where it came from: calendar 4, volume 8 gives 24 and 800.
      s += "8\t17\t0.5\t1000\t" + std::to_string(20 + c) + "\t\t\t" + std::to_string(100 * v) + eol;
    }
  }
  return s;
}

class HvacCalendarTest : public ::testing::Test {
 protected:
  testenv::TempDir tmp;
};

TEST_F(HvacCalendarTest, DefaultCalendarWithoutAFile) {
  // The 3 is the number of volumes in the case: the default calendar gives periods to the first
  // three, and the other places stay empty. No file is not a problem, it just leaves found false.
  const HvacCalendars h = ReadHvacCalendar(3, tmp.path());
  EXPECT_FALSE(h.found);
  EXPECT_TRUE(h.problems.empty());
  EXPECT_EQ(h.internalLoadsFlag, 0);
  EXPECT_EQ(h.internalLoadsFile, "");
  EXPECT_EQ(h.activeCalendar, 0);
  // active() has a calendar to return even though the active number is 0.
  const HvacCalendar& cal = h.active();
  EXPECT_EQ(cal.name, "Default_Schedule-1 ");
  for (int v = 0; v < 8; ++v) {
    const HvacVolume& volume = cal.volumes[static_cast<std::size_t>(v)];
    if (v >= 3) {
      EXPECT_TRUE(volume.periods.empty()) << "volume " << v + 1;
      continue;
    }
    EXPECT_EQ(volume.operatingType, 0);
    ASSERT_EQ(volume.periods.size(), 2u);
    EXPECT_EQ(volume.periods[0].startDate, "1/1");
    EXPECT_EQ(volume.periods[0].endDate, "30/6");
    EXPECT_EQ(volume.periods[1].startDate, "1/7");
    EXPECT_EQ(volume.periods[1].endDate, "31/12");
    // The two periods cover the year but have no intervals, so the default sets no values.
    EXPECT_TRUE(volume.periods[0].intervals.empty() && volume.periods[1].intervals.empty());
  }
}

TEST_F(HvacCalendarTest, ReadsTheFormsFileWithEitherLineEnd) {
  for (const std::string eol : {"\r\n", "\n"}) {
    // The name is in lower case here and HVAC_Cal.Inp in the tests below; the reader has to find
    // both.
    testenv::writeRaw(tmp.path() / "hvac_cal.inp", calendarFile(3, eol));
    const HvacCalendars h = ReadHvacCalendar(2, tmp.path());
    ASSERT_TRUE(h.found);
    // The streamed text is evaluated only when the assertion fails, and then the list is not
    // empty, so front() is valid.
    ASSERT_TRUE(h.problems.empty()) << h.problems.front();
    EXPECT_EQ(h.internalLoadsFlag, 1);
    EXPECT_EQ(h.internalLoadsFile, "Loads.txt");
    EXPECT_EQ(h.calendarCount, 4);
    EXPECT_EQ(h.activeCalendar, 3);
    EXPECT_EQ(h.active().name, "Cal-3");
    const HvacVolume& daily = h.active().volumes[0];
    EXPECT_EQ(daily.operatingType, 1);
    ASSERT_EQ(daily.periods.size(), 3u);
    EXPECT_EQ(daily.periods[1].startDate, "1/4");
    EXPECT_EQ(daily.periods[1].endDate, "30/9");
    ASSERT_EQ(daily.periods[1].intervals.size(), 2u);
    const HvacInterval& second = daily.periods[1].intervals[1];
    EXPECT_EQ(second.startHour, "6");
    EXPECT_EQ(second.endHour, "22");
    // The order is infiltration, maximum heating power, heating set point, maximum cooling power,
    // cooling set point, internal loads. The empty heating power stays as an empty text and does
    // not move the 21 forward.
    EXPECT_EQ(second.values, (std::array<std::string, 6>{"2", "", "21", "900", "25", "150"}));
    // Every volume of every calendar is read, also beyond the case's volumes.
    const HvacInterval& last = h.calendars[3].volumes[7].periods[1].intervals[0];
    // Calendar 4 gives 20 + 4 = 24 and volume 8 gives 100 * 8 = 800, although the case was read
    // with two volumes.
    EXPECT_EQ(last.values, (std::array<std::string, 6>{"0.5", "1000", "24", "", "", "800"}));
  }
}

TEST_F(HvacCalendarTest, ActiveCalendarZeroMeansTheFirst) {
  testenv::writeRaw(tmp.path() / "HVAC_Cal.Inp", calendarFile(0, "\r\n"));
  const HvacCalendars h = ReadHvacCalendar(1, tmp.path());
  ASSERT_TRUE(h.problems.empty());
  EXPECT_EQ(h.active().name, "Cal-1");
}

TEST_F(HvacCalendarTest, ReportsWhereTheStructureBreaks) {
  struct Row {
    std::string text;
    std::string fault;
  };
  std::string full = calendarFile(2, "\r\n");
  // Takes off the last line end first, so that the search from the back finds the one before the
  // last line; the + 2 keeps that line end in the text.
  std::string cut = full.substr(0, full.size() - 2);
  cut = cut.substr(0, cut.rfind("\r\n") + 2);  // the last interval line is missing
  std::string manyPeriods = full;
  // The first line that holds just a 2 is the period count of calendar 1, volume 1, since the 2 in
  // the third line follows a tab and a space. The 5 covers the digit and both line ends.
  manyPeriods.replace(manyPeriods.find("\r\n2\r\n"), 5, "\r\n8\r\n");
  std::string fraction = full;
  fraction.replace(fraction.find("\r\n1\r\n8\t17"), 5, "\r\n1.5\r\n");
  // One field of the file replaced: `from` (its first occurrence) by `to`.
  const auto with = [&full](const std::string& from, const std::string& to) {
    // If `from` does not occur, find gives npos and replace throws, so a row that no longer fits
    // calendarFile fails instead of testing an unchanged file.
    std::string text = full;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The interval of calendar 1, volume 1: heating set point 20 + 1 and internal loads 100 * 1.
  const std::string interval = "8\t17\t0.5\t1000\t21\t\t\t100";
  const Row rows[] = {
      {cut, "line 234: the file ends where interval 1 of calendar 4, volume 8, period 2 should follow"},
      {manyPeriods, "line 6: the period count of calendar 1, volume 1 \"8\" is not a whole number from 0 to 7"},
      {fraction, "line 10: the interval count of calendar 1, volume 1, period 2 \"1.5\" is not a whole number"},
      {with("\r\n1\r\n8\t17", "\r\nnan\r\n8\t17"),
       "line 10: the interval count of calendar 1, volume 1, period 2 \"nan\" is not a whole number from 0 to 5"},
      {calendarFile(5, "\r\n"), "line 3: the active calendar \"5\" is not a whole number from 0 to 4"},
      {calendarFile(-1, "\r\n"), "line 3: the active calendar \"-1\" is not a whole number from 0 to 4"},
      {with(" 1\t\r\n", "2\t\r\n"), "line 1: the internal-loads flag \"2\" is not a whole number from 0 to 1"},
      {with(" 4\t", "1e308\t"), "line 3: the calendar count \"1e308\" is not a whole number from 0 to 4"},
      {with(" 0\t1E+20", " 0.5\t1E+20"),
       "line 5: the operating type of calendar 1, volume 1 \"0.5\" is not a whole number from -2147483648 to "
       "2147483647"},
      {with("1/7\t31/12", "1/7\t31/11x"),
       "line 9: the end date of calendar 1, volume 1, period 2 \"31/11x\" is not a date day/month of the year"},
      {with("1/1\t30/6", "31/4\t30/6"),
       "line 7: the start date of calendar 1, volume 1, period 1 \"31/4\" is not a date day/month of the year"},
      {with(interval, "0\t17\t0.5\t1000\t21\t\t\t100"),
       "line 11: the start hour of interval 1 of calendar 1, volume 1, period 2 \"0\" is not a whole number from 1 "
       "to 24"},
      {with(interval, "8\t2147483648\t0.5\t1000\t21\t\t\t100"),
       "line 11: the end hour of interval 1 of calendar 1, volume 1, period 2 \"2147483648\" is not a whole number "
       "from 1 to 24"},
      {with(interval, "8\t17\tNaN\t1000\t21\t\t\t100"),
       "line 11: interval 1 of calendar 1, volume 1, period 2: the infiltration \"NaN\" is not a number from 0 to "
       "50000"},
      {with(interval, "8\t17\t0.5\t-1\t21\t\t\t100"), "line 11: interval 1 of calendar 1, volume 1, period 2: the maximum heating power \"-1\" is not a number"},
      {with(interval, "8\t17\t0.5\t1000\tInf\t\t\t100"), "line 11: interval 1 of calendar 1, volume 1, period 2: the heating set point \"Inf\" is not a number"},
      {with(interval, "8\t17\t0.5\t1000\t21\t1e308\t\t100"),
       "line 11: interval 1 of calendar 1, volume 1, period 2: the maximum cooling power \"1e308\" is not a number from 0 to 1000000"},
      {with(interval, "8\t17\t0.5\t1000\t21\t\t101\t100"),
       "line 11: interval 1 of calendar 1, volume 1, period 2: the cooling set point \"101\" is not a number from -100 to 100"},
      {with(interval, "8\t17\t0.5\t1000\t21\t\t\t1000000"),
       "line 11: interval 1 of calendar 1, volume 1, period 2: the internal loads \"1000000\" is not a number from -99999 to 999999"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    testenv::writeRaw(tmp.path() / "HVAC_Cal.Inp", row.text);
    const std::string before = testenv::readRaw(tmp.path() / "HVAC_Cal.Inp");
    const HvacCalendars h = ReadHvacCalendar(2, tmp.path());
    // One broken field must give one problem, without others following from it. The streamed text
    // is used when the count is not 1: either the list is empty or a second entry exists to show.
    ASSERT_EQ(h.problems.size(), 1u) << (h.problems.empty() ? "no problem" : h.problems[1]);
    // Looks for a part of the message only, so some rows leave out the end of the range text.
    EXPECT_NE(h.problems[0].find("HVAC_Cal.Inp " + row.fault), std::string::npos) << h.problems[0];
    // Reading must leave the file as it is, also when it is refused.
    EXPECT_EQ(testenv::readRaw(tmp.path() / "HVAC_Cal.Inp"), before);
  }
  // A refused active calendar counts as none: calendar 1.
  testenv::writeRaw(tmp.path() / "HVAC_Cal.Inp", calendarFile(5, "\r\n"));
  EXPECT_EQ(ReadHvacCalendar(2, tmp.path()).active().name, "Cal-1");
}

// The file holds seven periods a volume; a run holds five, as the HVAC
// editor and the thermal engine do. Six or seven are refused here, naming
// the file, the line and the limit, rather than stopping the engine.
TEST_F(HvacCalendarTest, MorePeriodsThanARunHoldsAreRefusedWithTheLimit) {
  const std::string full = calendarFile(2, "\r\n");
  // Five is the last count that passes. Eight is refused by the test above as a break in the
  // structure; six and seven are valid in the file but too many for a run.
  for (const int periods : {5, 6, 7}) {
    SCOPED_TRACE(std::to_string(periods) + " periods");
    std::string text = full;
    std::string extra;
    // The added periods go in front of the two already there: for 6, four are added. They have no
    // intervals, so two lines are enough for each.
    for (int p = 2; p < periods; ++p) extra += "1/1\t30/6\r\n0\r\n";
    // The 13 characters are the count with its two line ends and the first period's dates, which
    // are put back after the added periods.
    text.replace(text.find("\r\n2\r\n1/1\t30/6"), 13, "\r\n" + std::to_string(periods) + "\r\n" + extra + "1/1\t30/6");
    testenv::writeRaw(tmp.path() / "HVAC_Cal.Inp", text);
    const HvacCalendars h = ReadHvacCalendar(2, tmp.path());
    if (periods == 5) {
      EXPECT_TRUE(h.problems.empty()) << h.problems.front();
      continue;
    }
    ASSERT_EQ(h.problems.size(), 1u);
    EXPECT_NE(h.problems[0].find("HVAC_Cal.Inp line 6: the period count of calendar 1, volume 1 is " +
                                 std::to_string(periods) + "; at most 5 periods a volume fit a run"),
              std::string::npos)
        << h.problems[0];
    // Unlike a break in the structure, too many periods do not end the reading: they stay in the
    // result beside the problem.
    EXPECT_EQ(h.calendars[0].volumes[0].periods.size(), static_cast<std::size_t>(periods)) << "the rest is read";
  }
}

}  // namespace
