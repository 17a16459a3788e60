/*
 * Converts between dates and day numbers counted from 1 January 1901, and splits a period into
 * intervals of day numbers, month by month. calend does the conversion both ways; CALEND wraps it
 * and calls stop on input it rejects, and the other functions convert through CALEND.
 * period_months also fills the period's own first and last day numbers, which period_overlaps and
 * day_in_period compare against, so these must be set before either is called.
 */
#include "enginelib/calendar.h"

#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "enginelib/run.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace enginelib {
namespace {

// Cumulative days before each month, normal and leap year.
constexpr std::array<int, 13> kBeforeNormal = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kBeforeLeap = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Day number of 1 January 1901 is 1: n = 365 * year + (year - 1901) / 4 + e - 693865.
constexpr int kDayNumberOffset = 693865;

const std::array<int, 13>& monthTable(int year) { return isLeapYear(year) ? kBeforeLeap : kBeforeNormal; }

// Needs dayNumber and dayOfYear already set. Day 1 was a Tuesday and gives 1 % 7 + 1 = 2, so
// Monday is 1 and Sunday 7. Weeks are blocks of seven days from 1 January whatever the weekday;
// day 365 falls in week 53.
void fillWeek(CalendarDate& d) {
  d.weekday = d.dayNumber % 7 + 1;
  d.week = (d.dayOfYear - 1) / 7 + 1;
}

}  // namespace

// Enough for 1901-2099, where the only century year, 2000, is a leap year; the test does not hold
// for 1900 or 2100.
bool isLeapYear(int year) { return year % 4 == 0; }

// Month 13 is accepted and gives the length of the year, which daysInMonth relies on for December.
int daysBeforeMonth(int year, int month) { return monthTable(year).at(static_cast<std::size_t>(month - 1)); }

int daysInMonth(int year, int month) { return daysBeforeMonth(year, month + 1) - daysBeforeMonth(year, month); }

int dayOfYear(int year, int month, int day) { return day + daysBeforeMonth(year, month); }

int checked_date_part(int value, DatePart part, int year, int month, std::string_view what) {
  switch (part) {
    case DatePart::Year:
      return in_range(value, kFirstCalendarYear, kLastCalendarYear, what);
    case DatePart::Month:
      return in_range(value, 1, 12, what);
    case DatePart::Day:
      break;
  }
  // Year and month must have been checked before the day, since a month outside 1..12 makes the
  // table lookup throw std::out_of_range.
  return in_range(value, 1, daysInMonth(year, month), what);
}

std::optional<CalendarDate> calend(const CalendarDate& in) {
  CalendarDate d = in;
  if (in.mode == 1) {
    const int n = in.dayNumber;
    if (n < kFirstDayNumber || n > kLastDayNumber) return std::nullopt;
    // The divisor lies just above 365.25 days so that 31 December of a leap year stays in its
    // year: day 1461 gives 1461000 / 365251 = 3, thus 1904 with e = 366. With 365250 it would give
    // 4 and e = 0.
    const int y = (n * 1000) / 365251;  // whole years since 1901
    d.year = kFirstCalendarYear + y;
    const int e = n - 365 * y - y / 4;
    const auto& before = monthTable(d.year);
    // The estimate is the month itself or the one before it, and the next line settles which. Day
    // 60 of a normal year gives h = 2, and 60 > 59 makes it March; day 31 gives h = 1, and 31 is
    // not above 31, so it stays January.
    const int h = e / 29;  // month estimate
    d.month = e > before[static_cast<std::size_t>(h)] ? h + 1 : h;
    d.day = e - before[static_cast<std::size_t>(d.month - 1)];
    d.daysInMonth = before[static_cast<std::size_t>(d.month)] - before[static_cast<std::size_t>(d.month - 1)];
    d.dayOfYear = e;
  } else {
    if (in.year < kFirstCalendarYear || in.year > kLastCalendarYear || in.month < 1 || in.month > 12)
      return std::nullopt;
    const auto& before = monthTable(in.year);
    const auto m = static_cast<std::size_t>(in.month);
    d.daysInMonth = before[m] - before[m - 1];
    if (in.day < 1 || in.day > d.daysInMonth) return std::nullopt;
    d.dayOfYear = in.day + before[m - 1];
    // The division counts the leap days of earlier years. For 1 March 1904 it is 0 and dayOfYear
    // is 61, giving day number 1156.
    d.dayNumber = 365 * in.year + (in.year - kFirstCalendarYear) / 4 + d.dayOfYear - kDayNumberOffset;
  }
  fillWeek(d);
  return d;
}

void CALEND(CalendarDate& date) {
  if (auto out = calend(date)) {
    date = *out;
    return;
  }
  // The message text is fixed; its å is the byte 0x86 of the listing's code
  // page. Then an empty record and the input as it stood.
  fortio::RecordWriter values;
  for (int v : {date.mode, date.dayNumber, date.dayOfYear, date.weekday, date.year, date.month, date.day})
    values.i(v, 10);
  stop(" **** Otill\x86"
       "tet argument till CALEND\n\n" +
       values.records().front());
}

CalendarDate dateOfDayNumber(int dayNumber) {
  CalendarDate d;
  d.mode = 1;
  d.dayNumber = dayNumber;
  CALEND(d);
  return d;
}

int dayNumberOf(int year, int month, int day) {
  CalendarDate d;
  d.mode = 2;
  d.year = year;
  d.month = month;
  d.day = day;
  CALEND(d);
  return d.dayNumber;
}

// ------------------------------------------------------------ periods

DayIntervalTable::DayIntervalTable(int rows, int columns)
    : rows_(rows < 0 ? 0 : rows),
      columns_(columns < 0 ? 0 : columns),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)) {}

DayInterval& DayIntervalTable::at(int row, int column) {
  return const_cast<DayInterval&>(static_cast<const DayIntervalTable&>(*this).at(row, column));
}

const DayInterval& DayIntervalTable::at(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_)
    throw std::out_of_range("day interval table: entry (" + std::to_string(row) + ", " + std::to_string(column) +
                            ") outside " + std::to_string(rows_) + " x " + std::to_string(columns_));
  return cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column - 1)];
}

DayIntervalTable period_months(const DaysPerMonthTable& daysPerMonth, PeriodRecord& period, int subIntervals) {
  if (subIntervals < 1)
    stop(" period_months: " + std::to_string(subIntervals) + " sub-intervals per month, must be at least 1");
  period.firstDayNumber = dayNumberOf(period.firstYear, period.firstMonth, period.firstDay);
  period.lastDayNumber = dayNumberOf(period.lastYear, period.lastMonth, period.lastDay);

  // A period runs over at most one turn of the year and twelve calendar months.
  int months = period.lastMonth - period.firstMonth + 1;
  // November to February gives 2 - 11 + 1 = -8, and adding 12 makes it 4 months.
  if (period.lastMonth < period.firstMonth) months += 12;

  DayIntervalTable table(months, subIntervals);
  for (int i = 1; i <= months; ++i) {
    int month = period.firstMonth + i - 1;
    int year = period.firstYear;
    if (month > 12) {
      month -= 12;
      year = period.lastYear;
    }
    const auto& row = daysPerMonth[static_cast<std::size_t>(month - 1)];
    const int days = (month == 2 && year % 4 == 0) ? row[1] : row[0];
    const int part = days / subIntervals;
    for (int c = 1; c <= subIntervals; ++c) {
      const int first = part * (c - 1) + 1;
      // The last part takes the remainder: 31 days in 4 parts give 1-7, 8-14, 15-21 and 22-31.
      // With more parts than days, part is 0 and the first interval ends on day 0, which CALEND
      // rejects.
      const int last = c < subIntervals ? first + part - 1 : days;
      table.at(i, c) = {dayNumberOf(year, month, first), dayNumberOf(year, month, last)};
    }
  }
  return table;
}

// month is the table row, counted from the period's first month, not the calendar month. A
// position outside the table sets status to 1 and returns false, so false alone does not mean that
// the interval misses the period.
bool period_overlaps(const DayIntervalTable& table, const PeriodRecord& period, int month, int subInterval,
                     int& status) {
  if (month < 1 || month > table.rows() || subInterval < 1 || subInterval > table.columns()) {
    status = 1;
    return false;
  }
  status = 0;
  const DayInterval& iv = table.at(month, subInterval);
  return iv.first <= period.lastDayNumber && iv.last >= period.firstDayNumber;
}

int table_day_of_year(const DayIntervalTable& table, int row, int column) {
  const int n = table.at(row, column).first;
  const CalendarDate d = dateOfDayNumber(n);
  return n - dayNumberOf(d.year, 1, 1) + 1;
}

bool day_in_period(const PeriodRecord& period, int dayNumber) {
  return dayNumber >= period.firstDayNumber && dayNumber <= period.lastDayNumber;
}

// Returns the first match in row order, or the default-constructed hit when there is none. The
// table covers whole months, so a day before the period's start can still match.
PeriodIntervalHit find_period_interval(int dayNumber, const DayIntervalTable& table) {
  PeriodIntervalHit hit;
  for (int r = 1; r <= table.rows(); ++r) {
    for (int c = 1; c <= table.columns(); ++c) {
      const DayInterval& iv = table.at(r, c);
      if (dayNumber >= iv.first && dayNumber <= iv.last) {
        const CalendarDate d = dateOfDayNumber(dayNumber);
        hit.month = d.month;
        hit.day = d.day;
        hit.row = r;
        hit.column = c;
        hit.status = 0;
        return hit;
      }
    }
  }
  return hit;
}

}  // namespace enginelib
