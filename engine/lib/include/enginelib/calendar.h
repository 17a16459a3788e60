// The engines' day calendar.
//
// All date work of the engines counts days from 1 January 1901 (day 1) to
// 31 December 2099 (day 72684); a year is a leap year when it is divisible
// by 4, which is exact over that range. Weekdays run from 1 Monday to 7
// Sunday (day 1 is a Tuesday). CALEND converts between day numbers and
// dates; the period helpers split a simulation period into calendar months
// and look days up in such a split.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace enginelib {

inline constexpr int kFirstDayNumber = 1;
inline constexpr int kLastDayNumber = 72684;  // 2099-12-31
inline constexpr int kFirstCalendarYear = 1901;
inline constexpr int kLastCalendarYear = 2099;

// The in/out record of CALEND. Mode 1: dayNumber is the input and the rest
// is filled; any other mode: year, month and day are the input.
struct CalendarDate {
  int mode = 2;
  int dayNumber = 0;
  int dayOfYear = 0;
  int weekday = 0;  // 1 Monday .. 7 Sunday
  int year = 0;
  int month = 0;
  int day = 0;
  int daysInMonth = 0;
  int week = 0;  // (dayOfYear - 1) / 7 + 1, counted from 1 January
};

bool isLeapYear(int year);  // divisible by 4 (the calendar's range only)
// Days before month 1..13 of the year (13: the length of the year).
int daysBeforeMonth(int year, int month);
int daysInMonth(int year, int month);
// Day of the year of a valid date; no range check on the year.
int dayOfYear(int year, int month, int day);

// A year, month or day read from a file, checked against what the calendar
// takes before anything converts the date: `year` 1901 to 2099, `month` 1 to
// 12 and `day` 1 to the days of that month. Refused as a fortio::Error
// naming `what`, the value and the range.
enum class DatePart { Year, Month, Day };
int checked_date_part(int value, DatePart part, int year, int month, std::string_view what);

// The conversion without side effects: nothing when the input is outside
// the calendar (day number outside 1..72684, or not a date of 1901..2099).
std::optional<CalendarDate> calend(const CalendarDate& in);

// CALEND: fills `date` as calend() does; on invalid input stops the run
// with the CALEND message, an empty record and the seven input integers
// (mode, day number, day of year, weekday, year, month, day; I10 each).
void CALEND(CalendarDate& date);

// Shorthands over CALEND (both stop on invalid input).
CalendarDate dateOfDayNumber(int dayNumber);
int dayNumberOf(int year, int month, int day);

// A simulation period: first and last date, and their day numbers.
struct PeriodRecord {
  int firstYear = 0;
  int firstMonth = 0;
  int firstDay = 0;
  int firstDayNumber = 0;
  int lastYear = 0;
  int lastMonth = 0;
  int lastDay = 0;
  int lastDayNumber = 0;
};

// Days per month: column 0 normal years, column 1 leap years.
using DaysPerMonthTable = std::array<std::array<int, 2>, 12>;
inline constexpr DaysPerMonthTable kDaysPerMonth = {{{31, 31},
                                                     {28, 29},
                                                     {31, 31},
                                                     {30, 30},
                                                     {31, 31},
                                                     {30, 30},
                                                     {31, 31},
                                                     {31, 31},
                                                     {30, 30},
                                                     {31, 31},
                                                     {30, 30},
                                                     {31, 31}}};

struct DayInterval {
  int first = 0;  // day numbers, bounds included
  int last = 0;
};

// A table of day-number intervals, rows x columns, indexed from 1. The
// month split of a period has one row per calendar month (at most 12) and
// one column per sub-interval.
class DayIntervalTable {
 public:
  static constexpr int kMaxMonthRows = 12;

  DayIntervalTable() = default;
  DayIntervalTable(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Throws std::out_of_range outside 1..rows, 1..columns.
  DayInterval& at(int row, int column);
  const DayInterval& at(int row, int column) const;

 private:
  int rows_ = 0;
  int columns_ = 0;
  std::vector<DayInterval> cells_;
};

// period_months: fills the period's day numbers and splits the calendar
// months it touches (whole months, also where the period begins or ends
// inside one) into `subIntervals` parts each. The month count is the
// table's row count. Stops when the dates are not in the calendar or
// subIntervals is below 1.
DayIntervalTable period_months(const DaysPerMonthTable& daysPerMonth, PeriodRecord& period, int subIntervals);

// True when the interval at (month, subInterval) overlaps the period;
// status 1 (and false) when an index is outside the table.
bool period_overlaps(const DayIntervalTable& table, const PeriodRecord& period, int month, int subInterval,
                     int& status);

// Day of the year of the first day number of the entry (row, column).
int table_day_of_year(const DayIntervalTable& table, int row, int column);

// True when the day lies within the period, bounds included.
bool day_in_period(const PeriodRecord& period, int dayNumber);

// The first entry, scanning row by row, whose interval holds the day.
struct PeriodIntervalHit {
  int month = 0;  // month and day of the day number (0 when not found)
  int day = 0;
  int row = 0;
  int column = 0;
  int status = 1;  // 0 found, 1 not found
};
PeriodIntervalHit find_period_interval(int dayNumber, const DayIntervalTable& table);

}  // namespace enginelib
