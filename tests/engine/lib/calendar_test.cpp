/*
 * Checks the conversion between day numbers and dates, and the tables of day intervals built on
 * it, against dates computed with the standard library's chrono calendar. Day numbers count from 1
 * on 1 January 1901 and are the common currency: period_months writes them into the period record
 * and the table, and the overlap, day-of-year and interval lookups then read them. Tests of those
 * lookups therefore build their table first or fill one by hand. Input that stops the engine is
 * run inside an engine with its listing on a file, so that both the exit status and the written
 * text can be compared.
 */
#include "enginelib/calendar.h"

#include "enginelib/fortio.h"
#include "enginelib/run.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace enginelib;
namespace chr = std::chrono;

// Independent reference: proleptic Gregorian dates from the standard library.
const chr::sys_days kDayOne = chr::sys_days{chr::year{1901} / chr::January / 1};

// The difference in days is 0 on 1 January 1901, hence the + 1: that date is day 1 and 2 January
// is day 2. The date must exist, since nothing here checks it.
int referenceDayNumber(int y, int m, int d) {
  const chr::year_month_day ymd{chr::year{y}, chr::month{static_cast<unsigned>(m)}, chr::day{static_cast<unsigned>(d)}};
  return static_cast<int>((chr::sys_days{ymd} - kDayOne).count()) + 1;
}

// Runs `body` as an engine with its listing on a file; returns the listing's bytes.
std::string listingOf(const std::function<void(EngineRun&)>& body, int* status = nullptr) {
  // Declared before the run, so it is destroyed after it: the directory outlives the engine that
  // has a unit open in it.
  testenv::TempDir dir;
  EngineRun run("Vak", {"vak"});
  run.units.open(kListingUnit, dir / "Vak.lis", fortio::Status::Replace);
  // A stop inside the body comes back as a nonzero status instead of ending the test program, so
  // the listing can still be read afterwards.
  const int rc = runEngine(run, body);
  if (status) *status = rc;
  return testenv::readRaw(dir / "Vak.lis");
}

// Walks the whole range and converts each day in both directions. The checks are ASSERTs, so the
// first wrong day ends the test instead of flooding the output with tens of thousands of failures.
TEST(Calend, EveryDayNumberAgreesWithTheGregorianCalendarBothWays) {
  for (int n = kFirstDayNumber; n <= kLastDayNumber; ++n) {
    const chr::sys_days sd = kDayOne + chr::days{n - 1};
    const chr::year_month_day ymd{sd};
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const int doy = static_cast<int>((sd - chr::sys_days{ymd.year() / chr::January / 1}).count()) + 1;
    const int weekday = static_cast<int>(chr::weekday{sd}.iso_encoding());  // 1 Monday .. 7 Sunday
    const int dim = static_cast<int>(static_cast<unsigned>((ymd.year() / ymd.month() / chr::last).day()));
    // Weeks are counted in sevens from 1 January whatever its weekday, unlike ISO weeks: days 1 to
    // 7 are week 1, day 8 starts week 2, and day 365 gives 364 / 7 + 1 = 53.
    const int week = (doy - 1) / 7 + 1;

    CalendarDate byNumber;
    byNumber.mode = 1;
    byNumber.dayNumber = n;
    const auto fromNumber = calend(byNumber);
    ASSERT_TRUE(fromNumber) << n;
    ASSERT_EQ(fromNumber->year, y) << n;
    ASSERT_EQ(fromNumber->month, m) << n;
    ASSERT_EQ(fromNumber->day, d) << n;
    ASSERT_EQ(fromNumber->dayOfYear, doy) << n;
    ASSERT_EQ(fromNumber->weekday, weekday) << n;
    ASSERT_EQ(fromNumber->daysInMonth, dim) << n;
    ASSERT_EQ(fromNumber->week, week) << n;

    CalendarDate byDate;
    byDate.mode = 2;
    byDate.year = y;
    byDate.month = m;
    byDate.day = d;
    const auto fromDate = calend(byDate);
    ASSERT_TRUE(fromDate) << y << "-" << m << "-" << d;
    ASSERT_EQ(fromDate->dayNumber, n);
    ASSERT_EQ(fromDate->dayOfYear, doy) << n;
    ASSERT_EQ(fromDate->weekday, weekday) << n;
    ASSERT_EQ(fromDate->daysInMonth, dim) << n;
    ASSERT_EQ(fromDate->week, week) << n;
  }
}

// The limits are written as literals, so a changed constant in the header cannot move them
// unnoticed. The last number follows from 199 years with 49 leap days (1904 to 2096, 2000
// included): 199 * 365 + 49 = 72684.
TEST(Calend, EndsOfTheRange) {
  CalendarDate first;
  first.mode = 1;
  first.dayNumber = 1;
  const auto a = calend(first);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->year, 1901);
  EXPECT_EQ(a->month, 1);
  EXPECT_EQ(a->day, 1);
  EXPECT_EQ(a->weekday, 2);
  EXPECT_EQ(a->week, 1);

  CalendarDate last;
  last.mode = 1;
  last.dayNumber = 72684;
  const auto b = calend(last);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->year, 2099);
  EXPECT_EQ(b->month, 12);
  EXPECT_EQ(b->day, 31);
  EXPECT_EQ(dayNumberOf(1904, 2, 29), referenceDayNumber(1904, 2, 29));
}

// In the initializers the mode and day number come first, and year, month and day are the fifth to
// seventh values. The last two values are not part of the printed line.
struct InvalidCase {
  CalendarDate in;
  const char* integers;  // the seven I10 fields as they stood on entry
};

TEST(Calend, InvalidInputStopsWithTheMessageAndTheInputAsItStood) {
  // Each date lies just outside a rule: 72685 is one past the last day, 1903 has no 29 February,
  // and 31 December 1900 is the day before day 1. The 72685 row also fills the fields that are
  // results in mode 1, to show that they are printed unchanged.
  const std::vector<InvalidCase> cases = {
      {{1, 0, 0, 0, 0, 0, 0, 0, 0}, "         1         0         0         0         0         0         0"},
      {{1, 72685, 7, 3, 1999, 5, 6, 0, 0}, "         1     72685         7         3      1999         5         6"},
      {{2, 123, 0, 0, 1903, 2, 29, 0, 0}, "         2       123         0         0      1903         2        29"},
      {{2, 0, 0, 0, 1900, 12, 31, 0, 0}, "         2         0         0         0      1900        12        31"},
      {{3, 0, 0, 0, 2100, 1, 1, 0, 0}, "         3         0         0         0      2100         1         1"},
      {{2, 0, 0, 0, 2001, 13, 1, 0, 0}, "         2         0         0         0      2001        13         1"},
      {{2, 0, 0, 0, 2001, 4, 31, 0, 0}, "         2         0         0         0      2001         4        31"},
      {{2, 0, 0, 0, 2001, 4, 0, 0, 0}, "         2         0         0         0      2001         4         0"},
  };
  for (const InvalidCase& c : cases) {
    // The two entry points differ on bad input: calend returns an empty result, while CALEND
    // writes the message and stops.
    EXPECT_FALSE(calend(c.in)) << c.integers;
    int status = 0;
    const std::string listing = listingOf(
        [&](EngineRun&) {
          // CALEND takes a modifiable record, so it gets a copy and the case stays intact for the
          // messages.
          CalendarDate d = c.in;
          CALEND(d);
          ADD_FAILURE() << "CALEND did not stop: " << c.integers;
        },
        &status);
    EXPECT_NE(status, 0);
    // The whole listing is compared byte for byte, so extra output before or after the message
    // fails too.
    EXPECT_EQ(listing, std::string(" **** Otill\x86"
                                   "tet argument till CALEND\r\n\r\n") +
                           c.integers + "\r\n");
  }
}

// ------------------------------------------------------------ periods

PeriodRecord periodOf(int y1, int m1, int d1, int y2, int m2, int d2) {
  // Leaves the two day numbers of the record unset; period_months fills them in.
  PeriodRecord p;
  p.firstYear = y1;
  p.firstMonth = m1;
  p.firstDay = d1;
  p.lastYear = y2;
  p.lastMonth = m2;
  p.lastDay = d2;
  return p;
}

struct MonthRow {
  int year;
  int month;
};

// The rows are whole months even where the period starts or ends inside one: 15 March to 10 April
// 2004 gives 1-31 March and 1-30 April.
TEST(PeriodMonths, WholeCalendarMonthsOverThePeriod) {
  struct Case {
    PeriodRecord period;
    std::vector<MonthRow> rows;
  };
  const std::vector<Case> cases = {
      {periodOf(2001, 7, 1, 2002, 6, 30),
       {{2001, 7}, {2001, 8}, {2001, 9}, {2001, 10}, {2001, 11}, {2001, 12},
        {2002, 1}, {2002, 2}, {2002, 3}, {2002, 4}, {2002, 5}, {2002, 6}}},
      {periodOf(2004, 3, 15, 2004, 4, 10), {{2004, 3}, {2004, 4}}},
      {periodOf(2003, 11, 20, 2004, 2, 3), {{2003, 11}, {2003, 12}, {2004, 1}, {2004, 2}}},
      {periodOf(1999, 6, 5, 1999, 6, 9), {{1999, 6}}},
  };
  for (const Case& c : cases) {
    // A copy, because period_months writes the day numbers into the record it is given.
    PeriodRecord period = c.period;
    const DayIntervalTable table = period_months(kDaysPerMonth, period, 1);
    EXPECT_EQ(period.firstDayNumber, referenceDayNumber(period.firstYear, period.firstMonth, period.firstDay));
    EXPECT_EQ(period.lastDayNumber, referenceDayNumber(period.lastYear, period.lastMonth, period.lastDay));
    ASSERT_EQ(table.rows(), static_cast<int>(c.rows.size()));
    ASSERT_EQ(table.columns(), 1);
    for (int i = 1; i <= table.rows(); ++i) {
      const MonthRow& r = c.rows[static_cast<std::size_t>(i - 1)];
      const chr::year_month ym{chr::year{r.year}, chr::month{static_cast<unsigned>(r.month)}};
      const int lastDay = static_cast<int>(static_cast<unsigned>((ym / chr::last).day()));
      EXPECT_EQ(table.at(i, 1).first, referenceDayNumber(r.year, r.month, 1)) << r.year << "-" << r.month;
      EXPECT_EQ(table.at(i, 1).last, referenceDayNumber(r.year, r.month, lastDay)) << r.year << "-" << r.month;
    }
  }
}

TEST(PeriodMonths, SubIntervalsSplitTheMonthAndTheLastTakesTheRest) {
  struct Case {
    int year;
    int month;
    int parts;
    std::vector<std::pair<int, int>> days;
  };
  // Every part but the last has the month's length divided by the parts, rounded down. February
  // 2004 in three: 29 / 3 = 9, so 1-9 and 10-18, and the last part takes the remaining 11 days,
  // 19-29.
  const std::vector<Case> cases = {
      {2004, 2, 3, {{1, 9}, {10, 18}, {19, 29}}},
      {2003, 2, 3, {{1, 9}, {10, 18}, {19, 28}}},
      {2003, 1, 2, {{1, 15}, {16, 31}}},
      {2003, 4, 1, {{1, 30}}},
  };
  for (const Case& c : cases) {
    // The period covers only the 5th and 6th, yet the parts must still span the whole month.
    PeriodRecord period = periodOf(c.year, c.month, 5, c.year, c.month, 6);
    const DayIntervalTable table = period_months(kDaysPerMonth, period, c.parts);
    ASSERT_EQ(table.rows(), 1);
    ASSERT_EQ(table.columns(), c.parts);
    for (int j = 1; j <= c.parts; ++j) {
      const auto& want = c.days[static_cast<std::size_t>(j - 1)];
      EXPECT_EQ(table.at(1, j).first, referenceDayNumber(c.year, c.month, want.first)) << c.month << " part " << j;
      EXPECT_EQ(table.at(1, j).last, referenceDayNumber(c.year, c.month, want.second)) << c.month << " part " << j;
    }
  }
}

TEST(PeriodMonths, BadInputStops) {
  int status = 0;
  std::string listing = listingOf(
      [](EngineRun&) {
        PeriodRecord p = periodOf(2003, 1, 1, 2003, 2, 1);
        (void)period_months(kDaysPerMonth, p, 0);
      },
      &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(listing.find("sub-intervals"), std::string::npos) << listing;

  listing = listingOf([](EngineRun&) {
    // 2003 is not a leap year, so the stop comes from the date conversion, not from a check in
    // period_months. Only the start of the listing is compared, as the input integers follow the
    // message.
    PeriodRecord p = periodOf(2003, 2, 29, 2003, 3, 1);
    (void)period_months(kDaysPerMonth, p, 1);
  });
  EXPECT_EQ(listing.rfind(" **** Otill\x86tet argument till CALEND", 0), 0u) << listing;
}

TEST(PeriodOverlaps, BoundsCountAndIndicesAreChecked) {
  PeriodRecord period = periodOf(2003, 3, 10, 2003, 4, 11);
  const DayIntervalTable table = period_months(kDaysPerMonth, period, 3);  // 1-10, 11-20, 21-end
  struct Case {
    int month;
    int part;
    bool overlaps;
    int status;
  };
  const std::vector<Case> cases = {
      {1, 1, true, 0},   // 1-10 March: its last day is the period's first
      {1, 2, true, 0},
      {2, 2, true, 0},   // 11-20 April: its first day is the period's last
      {2, 3, false, 0},  // 21-30 April
      {0, 1, false, 1},  {3, 1, false, 1}, {1, 0, false, 1}, {1, 4, false, 1},
  };
  // The month is a row of the table, not a calendar month: 1 is March, 2 is April, and 3 is
  // already out of range. Status starts at -1 so that a call that never sets it fails the check.
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(period_overlaps(table, period, c.month, c.part, status), c.overlaps) << c.month << "/" << c.part;
    EXPECT_EQ(status, c.status) << c.month << "/" << c.part;
  }
}

// Rows count from the period's first month, so row 7 is January 2004. July 2003 is halved at 31 /
// 2 = 15 days, which puts the second part at the 16th, day 181 + 16 = 197. Unlike period_overlaps,
// a row outside the table throws.
TEST(PeriodTables, DayOfYearOfAnEntryAndDaysInAPeriod) {
  PeriodRecord period = periodOf(2003, 7, 1, 2004, 6, 30);
  const DayIntervalTable table = period_months(kDaysPerMonth, period, 2);
  EXPECT_EQ(table_day_of_year(table, 1, 1), 182);  // 1 July 2003
  EXPECT_EQ(table_day_of_year(table, 1, 2), 197);  // 16 July 2003
  EXPECT_EQ(table_day_of_year(table, 7, 1), 1);    // 1 January 2004
  EXPECT_EQ(table_day_of_year(table, 12, 2), 168);  // 16 June 2004, a leap year
  EXPECT_THROW(table_day_of_year(table, 13, 1), std::out_of_range);

  // Both ends belong to the period. The day numbers compared here were filled in by the
  // period_months call above.
  EXPECT_TRUE(day_in_period(period, period.firstDayNumber));
  EXPECT_TRUE(day_in_period(period, period.lastDayNumber));
  EXPECT_FALSE(day_in_period(period, period.firstDayNumber - 1));
  EXPECT_FALSE(day_in_period(period, period.lastDayNumber + 1));
}

TEST(PeriodTables, FindIntervalScansRowByRow) {
  DayIntervalTable table(2, 2);
  const int d = referenceDayNumber(2003, 5, 17);
  table.at(1, 1) = {d - 30, d - 10};
  table.at(1, 2) = {d + 1, d + 20};
  table.at(2, 1) = {d - 5, d + 5};  // holds the day, as does (2, 2): the first one found counts
  table.at(2, 2) = {d, d};

  const PeriodIntervalHit hit = find_period_interval(d, table);
  EXPECT_EQ(hit.status, 0);
  EXPECT_EQ(hit.row, 2);
  EXPECT_EQ(hit.column, 1);
  EXPECT_EQ(hit.month, 5);
  EXPECT_EQ(hit.day, 17);

  // The last day of an interval still belongs to it; one day later no interval matches, and month
  // and day stay 0.
  const PeriodIntervalHit edge = find_period_interval(d + 20, table);
  EXPECT_EQ(edge.status, 0);
  EXPECT_EQ(edge.row, 1);
  EXPECT_EQ(edge.column, 2);

  const PeriodIntervalHit none = find_period_interval(d + 21, table);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.month, 0);
  EXPECT_EQ(none.day, 0);
}

}  // namespace
