// The climate statistics: the period, the two record layouts, comments and
// the months the records fall in.
#include "climate/climatestats.h"
#include "climate/site.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace ClimateStats;

// A record in the fixed columns: year, month, day and hour in columns 1-13,
// then To, a field not used, IdH, IN and Ts in 8-character fields (the
// values at columns 15, 23, 31, 39 and 47).
std::string fixedRecord(int hour, double to, double idh, double in, double ts) {
  char line[80];
  std::snprintf(line, sizeof line, "2021  3 15%3d %7.1f %7.1f %7.1f %7.1f %7.1f", hour, to, 50.0, idh, in, ts);
  return line;
}

std::string tabRecord(int hour, double to, double idh, double in, double ts) {
  char line[120];
  std::snprintf(line, sizeof line, "2021\t3\t15\t%d\t%.1f\t50.0\t%.1f\t%.1f\t%.1f", hour, to, idh, in, ts);
  return line;
}

// Two days and two hours of records, from 15 March: temperatures and sun
// vary with the hour, the last two hours fall on 17 March.
std::vector<std::string> climateFile(bool tabs) {
  std::vector<std::string> lines = {"C Climate data file: test", "C Latitude: 5.5", "C 1:st day: 2021.03.15"};
  for (int k = 0; k < 50; ++k) {
    const int hour = k % 24 + 1;
    const double to = -5.0 + k * 0.5, idh = hour > 6 && hour < 18 ? 10.0 * hour : 0, in = k == 12 ? 700 : 0;
    const double ts = to - 12;
    lines.push_back(tabs ? tabRecord(hour, to, idh, in, ts) : fixedRecord(hour, to, idh, in, ts));
  }
  return lines;
}

SitePeriod period(int year, int month, int day, int lastMonth) {
  SitePeriod s;
  s.found = true;
  s.firstYear = year;
  s.firstMonth = month;
  s.firstDay = day;
  s.lastYear = year;
  s.lastMonth = lastMonth;
  return s;
}

TEST(ClimateStats, BothLayoutsGiveTheSameTables) {
  const Statistics fixed = ComputeFromLines(period(2021, 3, 15, 3), climateFile(false));
  const Statistics tabs = ComputeFromLines(period(2021, 3, 15, 3), climateFile(true));
  EXPECT_EQ(fixed.layout, Layout::FixedColumns);
  EXPECT_EQ(tabs.layout, Layout::TabSeparated);
  ASSERT_EQ(fixed.lines.size(), 50u);
  for (int m = 1; m <= 12; ++m)
    for (int c = 1; c < ColumnCount; ++c)
      EXPECT_DOUBLE_EQ(fixed.monthly.values[m][c], tabs.monthly.values[m][c]) << m << " " << c;
  EXPECT_EQ(fixed.monthly.temperatureCount, tabs.monthly.temperatureCount);

  // Every record of the 50 falls in March; the values computed by hand.
  const auto& march = fixed.monthly.values[3];
  EXPECT_EQ(fixed.monthly.irradianceCount[3], 50);
  EXPECT_DOUBLE_EQ(march[MaxTo], 19.5);
  EXPECT_DOUBLE_EQ(march[MinTo], -5.0);
  EXPECT_DOUBLE_EQ(march[MaxTs], 7.5);
  EXPECT_DOUBLE_EQ(march[MinTs], -17);
  EXPECT_DOUBLE_EQ(march[MeanTo], 7.25);
  EXPECT_DOUBLE_EQ(march[MaxIN], 700);
  EXPECT_DOUBLE_EQ(march[MeanIN], 14);
  EXPECT_DOUBLE_EQ(march[MaxIdH], 170);
  // sum of 10 h for hours 7..17 on two whole days: 2 x 1320
  EXPECT_DOUBLE_EQ(march[MeanIdH], 2 * 1320.0 / 50);
  // Months without records keep the starting values.
  EXPECT_EQ(fixed.monthly.values[4][MaxTo], -10000);
  EXPECT_EQ(fixed.monthly.values[4][MinTs], 10000);
  EXPECT_EQ(fixed.monthly.values[4][MeanIN], 0);
}

TEST(ClimateStats, APeriodStartingOnFifteenMarchLabelsTheFirstRecordSo) {
  const Statistics s = ComputeFromLines(period(2021, 3, 15, 5), climateFile(false));
  const std::vector<HourRow> march = HourlyRows(s, 3);
  ASSERT_EQ(march.size(), 31u * 24u);
  EXPECT_EQ(march[0].month, 3);
  EXPECT_EQ(march[0].day, 15);
  EXPECT_EQ(march[0].hour, 1);
  ASSERT_TRUE(march[0].values);
  EXPECT_DOUBLE_EQ(march[0].values->to, -5.0);
  EXPECT_EQ(march[49].day, 17);
  EXPECT_EQ(march[49].hour, 2);
  ASSERT_TRUE(march[49].values);
  EXPECT_DOUBLE_EQ(march[49].values->to, 19.5);
  EXPECT_FALSE(march[50].values);  // beyond the file
  // 31 days from 15 March run into April.
  EXPECT_EQ(march.back().month, 4);
  EXPECT_EQ(march.back().day, 14);

  // Month 4 from the 15th: 30 days, 15 April to 14 May.
  const std::vector<HourRow> april = HourlyRows(s, 4);
  ASSERT_EQ(april.size(), 30u * 24u);
  EXPECT_EQ(april.front().month, 4);
  EXPECT_EQ(april.front().day, 15);
  EXPECT_EQ(april.back().month, 5);
  EXPECT_EQ(april.back().day, 14);
  EXPECT_EQ(april.back().hour, 24);
}

TEST(ClimateStats, CommentsInEitherCaseAndEmptyLines) {
  std::vector<std::string> lines = climateFile(false);
  // A lower-case comment among the records shifts nothing.
  lines.insert(lines.begin() + 10, "c a note in the middle");
  const Statistics s = ComputeFromLines(period(2021, 3, 15, 3), lines);
  ASSERT_EQ(s.lines.size(), 50u);
  EXPECT_DOUBLE_EQ(HourlyRows(s, 3)[49].values->to, 19.5);
  // An empty line is a record of zeros.
  lines.insert(lines.begin() + 10, "");
  const Statistics e = ComputeFromLines(period(2021, 3, 15, 3), lines);
  ASSERT_EQ(e.lines.size(), 51u);
  const auto empty = HourlyRows(e, 3)[7];
  EXPECT_DOUBLE_EQ(empty.values->to, 0);
  EXPECT_DOUBLE_EQ(empty.values->idh, 0);
  EXPECT_DOUBLE_EQ(e.monthly.values[3][MaxTo], 19.5);
}

TEST(ClimateStats, AYearOfRecordsFillsEveryMonthAndFebruaryFollowsTheYear) {
  std::vector<std::string> lines;
  for (int k = 0; k < 8760; ++k) lines.push_back(fixedRecord(k % 24 + 1, 1.0, 0, 0, -10));
  const Statistics s = ComputeFromLines(period(2021, 1, 1, 12), lines);
  for (int m = 1; m <= 12; ++m) {
    EXPECT_DOUBLE_EQ(s.monthly.values[m][MeanTo], 1.0) << m;
    EXPECT_EQ(s.monthly.temperatureCount[m], 24 * (m == 2 ? 28 : m == 4 || m == 6 || m == 9 || m == 11 ? 30 : 31));
  }
  EXPECT_EQ(DaysShown(s, 2), 28);
  EXPECT_EQ(DaysShown(ComputeFromLines(period(2024, 1, 1, 12), lines), 2), 29);
  // A day past the end of its month rolls over: 31 April is 1 May.
  const Statistics rolled = ComputeFromLines(period(2021, 4, 31, 5), {lines.begin(), lines.begin() + 48});
  EXPECT_EQ(HourlyRows(rolled, 4).front().month, 5);
  EXPECT_EQ(rolled.monthly.temperatureCount[4], 0);
  EXPECT_EQ(rolled.monthly.temperatureCount[5], 48);
}

TEST(ClimateStats, ValuesThatAreNoNumbersReadAsZeroAndCommasAsPoints) {
  const Record fixed = ReadRecord("2021  1  1  1    -0,7    96.9    12,5   abc    ", Layout::FixedColumns);
  EXPECT_DOUBLE_EQ(fixed.to, -0.7);
  EXPECT_DOUBLE_EQ(fixed.idh, 12.5);
  EXPECT_DOUBLE_EQ(fixed.in, 0);
  EXPECT_DOUBLE_EQ(fixed.ts, 0);  // beyond the line
  const Record tabs = ReadRecord("2021 1 1 1 3 50 7 8 -10.5", Layout::TabSeparated);
  EXPECT_DOUBLE_EQ(tabs.to, 3);
  EXPECT_DOUBLE_EQ(tabs.idh, 7);
  EXPECT_DOUBLE_EQ(tabs.in, 8);
  EXPECT_DOUBLE_EQ(tabs.ts, -10.5);
}

TEST(ClimateStats, WithoutTheSiteFileOrTheClimateFileThereIsNothingToShow) {
  testenv::TempDir dir;
  Statistics none = Compute(dir.path());
  EXPECT_FALSE(none.site.found);
  EXPECT_TRUE(none.lines.empty());
  testenv::writeRaw(dir.path() / "SITE.INP",
                    "5.5\r\n18\r\n15\r\n0\r\n" + (dir.path() / "gone.cli").string() +
                        "\r\n2021\r\n3\r\n15\r\n2021\r\n5\r\n31\r\n0\r\n0\r\n-1000\r\n");
  none = Compute(dir.path());
  EXPECT_TRUE(none.site.found);
  EXPECT_DOUBLE_EQ(none.site.latitude, 5.5);
  EXPECT_EQ(none.site.firstDay, 15);
  EXPECT_EQ(none.site.lastMonth, 5);
  EXPECT_FALSE(none.climateFound);
  EXPECT_TRUE(HourlyRows(none, 3).empty());
}

// The statistics read the climate file whole: one far beyond a year of
// hourly records is not read, and the reason names it.
TEST(ClimateStats, AClimateFileFarBeyondAYearIsNotReadAndSaysWhy) {
  testenv::TempDir dir;
  const std::filesystem::path climate = dir.path() / "huge.cli";
  testenv::writeRaw(climate, "header\r\n");
  std::filesystem::resize_file(climate, kLargestClimateFile + 1);  // a hole of zero bytes
  testenv::writeRaw(dir.path() / "SITE.INP", "5.5\r\n18\r\n15\r\n0\r\n" + climate.string() +
                                                 "\r\n2021\r\n3\r\n15\r\n2021\r\n5\r\n31\r\n0\r\n0\r\n-1000\r\n");
  const Statistics none = Compute(dir.path());
  EXPECT_FALSE(none.climateFound);
  EXPECT_NE(none.problem.find("huge.cli holds 67108865 bytes"), std::string::npos) << none.problem;
}

}  // namespace
