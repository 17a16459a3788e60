/*
 * Reads a calendar of infiltration, heating, cooling and internal loads per volume, turns it into
 * hourly values for one day, and prints either form. hvac_day_schedule drives the first two steps:
 * a positive mode fills the HvacSchedule from the input unit, any other mode computes a day's
 * hours from it, so the reading call has to come first. For daily operating periods the day step
 * asks season_intervals where a period falls relative to the reference date. print_hvac_calendar
 * then writes the stored calendar of one volume or the hours last computed. The caller's
 * HvacSchedule carries the state between these calls.
 */
#include "enginelib/hvac.h"

#include "enginelib/calendar.h"
#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "platform/trim.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace enginelib {
namespace {

using fortio::Error;
using fortio::formatF;
using fortio::formatI;

// "<file>, line N" of the record last read on `unit` (`back` records before it).
std::string lineOf(const fortio::Units& units, int unit, long back = 0) {
  // The offset is added, so a caller passes -1 to name the record before the last one read.
  return units.fileOf(unit).string() + ", line " + std::to_string(units.recordNumber(unit) + back);
}

// The limits of the HVAC form's hourly operating periods; an empty field is
// written as the unlimited power 1E+20 and the set points -1E+20 (no
// heating) and 1E+20 (no cooling). A heating set point at or below -1E+10
// and a cooling set point at or above 1E+10 switch the system off, as the
// set points of the hours no interval covers do.
constexpr float kUnlimitedPowerW = 1.0e20f;
constexpr float kMaxInfiltrationAch = 50000.0f;
constexpr float kSetpointLimitC = 100.0f;
constexpr float kMinInternalLoadsW = -99999.0f;
constexpr float kMaxInternalLoadsW = 999999.0f;

// Both bounds are inclusive. A NaN fails both comparisons and is therefore reported like a value
// out of range. Problems are appended rather than thrown, so reading goes on and the user sees
// them together.
void checkRange(std::vector<std::string>& problems, const std::string& what, float value, float low, float high) {
  if (value >= low && value <= high) return;
  problems.push_back(what + " " + shortest_text(value) + " is outside " + shortest_text(low) + " to " +
                     shortest_text(high));
}

// A maximum power from 0 up to the unlimited 1E+20.
void checkPower(std::vector<std::string>& problems, const std::string& what, float value) {
  checkRange(problems, what, value, 0.0f, kUnlimitedPowerW);
}

void checkIntervalValues(std::vector<std::string>& problems, const std::string& at, const HvacValues& v) {
  checkRange(problems, at + ": infiltration", v.infiltrationAch, 0.0f, kMaxInfiltrationAch);
  checkPower(problems, at + ": maximum heating power", v.maxHeatingW);
  // A set point that switches heating off skips the range check, which it would otherwise fail.
  // The negated comparison matters: a NaN is not <= anything, so it still reaches checkRange and
  // is reported. The cooling test below works the same way with the sign reversed.
  if (!(v.heatingSetpointC <= kNoHeatingSetpointC))
    checkRange(problems, at + ": heating set point", v.heatingSetpointC, -kSetpointLimitC, kSetpointLimitC);
  checkPower(problems, at + ": maximum cooling power", v.maxCoolingW);
  if (!(v.coolingSetpointC >= kNoCoolingSetpointC))
    checkRange(problems, at + ": cooling set point", v.coolingSetpointC, -kSetpointLimitC, kSetpointLimitC);
  checkRange(problems, at + ": internal loads", v.internalLoadsW, kMinInternalLoadsW, kMaxInternalLoadsW);
}

bool isDateOfSomeYear(int day, int month) {
  // The month is tested first, so daysInMonth is asked only about months 1 to 12. With a leap year
  // 29/2 passes here; seasonDayOfYear later maps it to 28/2 in common years.
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(1904, month);  // 1904: a leap year
}

// ------------------------------------------------------------ read mode

// Reads the calendar of volumes 1..n. Returns 1 on a bad value in a
// volume's lines; a missing name or a bad period count throws.
int readCalendar(EngineRun& run, HvacSchedule& s, int n, int unit) {
  fortio::Units& units = run.units;

  // The name is the whole line: a free-format read would keep only its first
  // word, and an empty name line would swallow the next line.
  const std::optional<std::string> nameRecord = units.readRecord(unit);
  if (!nameRecord)
    throw Error(Error::Kind::EndOfFile, "HVAC calendar in " + units.fileOf(unit).string() +
                                            ": end of file where the calendar name should stand (after line " +
                                            std::to_string(units.recordNumber(unit)) + ")");
  // Trimming comes before cutting, so leading blanks do not use up the limited name length.
  s.calendarName = platform::trim(*nameRecord, platform::kBlanksTabs).substr(0, kHvacNameLength);

  // Values outside the limits are collected here while reading continues. An unreadable value or a
  // negative count ends the reading at once instead, because the position of the following lines
  // is then unknown.
  std::vector<std::string> problems;  // limits of the tables, reported together
  for (int v = 1; v <= n; ++v) {
    HvacVolumeCalendar& vol = s.volume(v);
    const std::string volumeText = "HVAC calendar, volume " + std::to_string(v);
    try {
      fortio::ListReader in(units, unit);
      vol.operatingType = in.readInt();
      vol.defaultMaxHeatingW = in.readReal();
      vol.defaultMaxCoolingW = in.readReal();
    } catch (const Error&) {
      // This return leaves the schedule partly filled: the name and the volumes already read have
      // been stored, so the caller must not use it after a 1.
      return 1;
    }
    {
      const std::string at = lineOf(units, unit) + ": " + volumeText;
      if (vol.operatingType != 0 && vol.operatingType != 1)
        problems.push_back(at + ": operating type " + std::to_string(vol.operatingType) + ", must be 0 or 1");
      checkPower(problems, at + ": default maximum heating power", vol.defaultMaxHeatingW);
      checkPower(problems, at + ": default maximum cooling power", vol.defaultMaxCoolingW);
    }
    int periods = 0;
    {
      // This read stands outside a try block, so an Error from it goes up to the caller, whereas
      // the reads around it turn theirs into the return value 1.
      fortio::ListReader in(units, unit);
      periods = in.readInt();
    }
    // A negative count leaves the lines after it unreadable.
    if (periods < 0)
      throw Error(Error::Kind::BadValue, lineOf(units, unit) + ": " + volumeText + ": " + std::to_string(periods) +
                                             " operating periods, must be 0 to " + std::to_string(kHvacMaxPeriods));
    // Too many periods is only noted. The surplus ones are still read below, which keeps the input
    // in step with the next volume and lets their own problems be reported too.
    if (periods > kHvacMaxPeriods)
      problems.push_back(lineOf(units, unit) + ": " + volumeText + ": " + std::to_string(periods) +
                         " operating periods, at most " + std::to_string(kHvacMaxPeriods) + " fit");
    // The stored count is capped at the table size because the day and print functions index
    // vol.periods with it.
    vol.periodCount = std::min(periods, kHvacMaxPeriods);

    // The loop runs to the count given in the input, not to the capped periodCount, so that the
    // lines of surplus periods are consumed.
    for (int p = 1; p <= periods; ++p) {
      HvacPeriod scratch;
      // The reference makes the reads below write straight into the schedule. A period beyond the
      // table goes to scratch, which is dropped at the end of the pass.
      HvacPeriod& period = p <= kHvacMaxPeriods ? vol.periods[static_cast<std::size_t>(p - 1)] : scratch;
      const std::string periodText = volumeText + ", period " + std::to_string(p);
      int intervals = 0;
      try {
        {
          fortio::ListReader in(units, unit);
          period.firstDay = in.readInt();
          period.firstMonth = in.readInt();
          period.lastDay = in.readInt();
          period.lastMonth = in.readInt();
        }
        fortio::ListReader in(units, unit);
        intervals = in.readInt();
      } catch (const Error&) {
        return 1;
      }
      const std::string dateAt = lineOf(units, unit, -1) + ": " + periodText;
      if (!isDateOfSomeYear(period.firstDay, period.firstMonth))
        problems.push_back(dateAt + ": first date " + std::to_string(period.firstDay) + "/" +
                           std::to_string(period.firstMonth) + " is no day of the year");
      if (!isDateOfSomeYear(period.lastDay, period.lastMonth))
        problems.push_back(dateAt + ": last date " + std::to_string(period.lastDay) + "/" +
                           std::to_string(period.lastMonth) + " is no day of the year");
      if (intervals < 0)
        throw Error(Error::Kind::BadValue, lineOf(units, unit) + ": " + periodText + ": " + std::to_string(intervals) +
                                               " hourly intervals, must be 0 to " + std::to_string(kHvacMaxIntervals));
      if (intervals > kHvacMaxIntervals)
        problems.push_back(lineOf(units, unit) + ": " + periodText + ": " + std::to_string(intervals) +
                           " hourly intervals, at most " + std::to_string(kHvacMaxIntervals) + " fit");
      // Capped for the same reason as periodCount, while the loop below still reads the full
      // number of intervals.
      period.intervalCount = std::min(intervals, kHvacMaxIntervals);

      for (int q = 1; q <= intervals; ++q) {
        HvacInterval iv;
        try {
          fortio::ListReader in(units, unit);
          iv.firstHour = in.readInt();
          iv.lastHour = in.readInt();
          iv.values.infiltrationAch = in.readReal();
          iv.values.maxHeatingW = in.readReal();
          iv.values.heatingSetpointC = in.readReal();
          iv.values.maxCoolingW = in.readReal();
          iv.values.coolingSetpointC = in.readReal();
          iv.values.internalLoadsW = in.readReal();
        } catch (const Error&) {
          return 1;
        }
        const std::string at = lineOf(units, unit) + ": " + periodText + ", interval " + std::to_string(q);
        // One message per interval is enough, hence the break after the first bad hour. The order
        // of the two hours is not tested here; applyPeriod gives an interval with lastHour below
        // firstHour no hours.
        for (int hour : {iv.firstHour, iv.lastHour}) {
          if (hour < 1 || hour > kHoursPerDay) {
            problems.push_back(at + ": hour " + std::to_string(hour) + ", hours must lie within 1-24");
            break;
          }
        }
        checkIntervalValues(problems, at, iv.values);
        // An interval beyond the table has been read and checked like the others but is not
        // stored.
        if (q <= kHvacMaxIntervals) period.intervals[static_cast<std::size_t>(q - 1)] = iv;
      }
    }
  }

  // Reached only when every line could be read. The message lists each problem on its own line, in
  // input order, and closes with the limits that apply.
  if (!problems.empty()) {
    std::string message;
    for (const std::string& problem : problems) message += " " + problem + "\n";
    message += " The HVAC calendar \"" + s.calendarName + "\" cannot be used: the engine's tables hold at most " +
               std::to_string(kHvacMaxPeriods) + " periods per volume and " + std::to_string(kHvacMaxIntervals) +
               " intervals per period, hours 1-24, and every value must lie in its range";
    stop(message);
  }
  return 0;
}

// ------------------------------------------------------------- day mode

// Day of the year of day/month in `year`; 29 February counts as 28 February
// in a year that has none.
int seasonDayOfYear(int year, int month, int day) {
  // For example, a period ending 29/2 ends on day 59 in a common year and on day 60 in a leap
  // year.
  if (month == 2 && day == 29 && !isLeapYear(year)) day = 28;
  return dayOfYear(year, month, day);
}

// Overwrites the hours of volume v that the period's intervals cover and leaves the others as they
// are, so fillDay has to set its idle values first. Where intervals overlap the later one wins:
// after 1-12 and 10-14, hours 10 to 12 hold the values of the second. Hours must lie within 1-24,
// which readCalendar checks.
void applyPeriod(HvacSchedule& s, int v, const HvacPeriod& period) {
  const int count = std::min(period.intervalCount, kHvacMaxIntervals);
  for (int q = 1; q <= count; ++q) {
    const HvacInterval& iv = period.intervals[static_cast<std::size_t>(q - 1)];
    // An interval does not wrap past midnight: 22 to 6 sets no hour. Night operation takes two
    // intervals, 1 to 6 and 22 to 24.
    if (iv.lastHour < iv.firstHour) continue;
    for (int h = iv.firstHour; h <= iv.lastHour; ++h) s.hour(v, h) = iv.values;
  }
}

void fillDay(HvacSchedule& s, int n, const SimDate& reference, int dayOffset, int& dayOfYearOut) {
  // dayOffset counts from 1, so 1 is the reference date itself. From 30 December, an offset of 3
  // gives 1 January of the next year, and dayOfYearOut becomes 1.
  const int dayNumber = dayNumberOf(reference.year, reference.month, reference.day) + dayOffset - 1;
  const CalendarDate today = dateOfDayNumber(dayNumber);
  dayOfYearOut = today.dayOfYear;

  for (int v = 1; v <= n; ++v) {
    const HvacVolumeCalendar& vol = s.volume(v);
    // The idle values apply to hours no interval covers: no infiltration or internal loads, both
    // set points switched off, and the volume's default maximum powers. All hours are reset to
    // them on each call, so nothing of the previously computed day remains.
    HvacValues idle;
    idle.infiltrationAch = 0.0f;
    idle.maxHeatingW = vol.defaultMaxHeatingW;
    idle.heatingSetpointC = kNoHeatingSetpointC;
    idle.maxCoolingW = vol.defaultMaxCoolingW;
    idle.coolingSetpointC = kNoCoolingSetpointC;
    idle.internalLoadsW = 0.0f;
    for (int h = 1; h <= kHoursPerDay; ++h) s.hour(v, h) = idle;
    // The check listing prints this copy of the name, so it shows the calendar the hours were
    // computed from.
    s.currentCalendarName = s.calendarName;

    const int periods = std::min(vol.periodCount, kHvacMaxPeriods);
    if (vol.operatingType == 1) {
      // Periods are tried in table order and the first that holds the day is applied, so where
      // periods overlap the lower number takes precedence. If none holds it, the idle values stay.
      for (int p = 1; p <= periods; ++p) {
        // A period holds the day when one of its intervals does in the day's
        // own year: an interval of the next year is the period's next
        // occurrence, not today.
        const SeasonIntervals season = season_intervals(s, p, v, reference);
        bool holds = false;
        for (int i = 0; i < season.count; ++i) {
          const SeasonInterval& iv = season.intervals[static_cast<std::size_t>(i)];
          if (iv.year == today.year && today.dayOfYear >= iv.firstDay && today.dayOfYear <= iv.lastDay) holds = true;
        }
        if (holds) {
          applyPeriod(s, v, vol.periods[static_cast<std::size_t>(p - 1)]);
          break;
        }
      }
    } else {
      // Weekend/weekday: period 1 on Saturdays and Sundays, period 2 on the other days.
      const int p = today.weekday > 5 ? 1 : 2;
      // A volume with fewer than two periods keeps the idle values on weekdays, and one without
      // periods keeps them on weekends as well.
      if (p <= periods) applyPeriod(s, v, vol.periods[static_cast<std::size_t>(p - 1)]);
    }
  }
}

// --------------------------------------------------------------- report

void writeLine(EngineRun& run, int unit, std::string_view record) {
  // The listing unit goes through run.listing; other units are written as records through
  // run.units.
  if (unit == kListingUnit) run.listing(record);
  else run.units.writeRecord(unit, record);
}

// Iw.2 for w = 2: two digits with a leading zero.
std::string twoDigits(int v) {
  if (v < 0 || v > 99) return "**";
  return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

constexpr float kUnlimited = 1.0e20f;  // powers at or above: not limited
// The literal is split because a hex escape takes in all hex digits that follow: written together,
// the C would become part of the escape.
const std::string kSetpointUnit = "(\xDD" "C)";  // the degree mark of the listing's code page

// Both forms are nine characters wide, a blank and eight more, so the columns after them stay
// aligned.
std::string powerField(float w) { return w >= kUnlimited ? " Infinity" : " " + formatF(w, 8, 1); }

void writeIntervals(EngineRun& run, const HvacPeriod& period, bool loadsFromFile) {
  const int count = std::min(period.intervalCount, kHvacMaxIntervals);
  // A period without intervals gets no table heading either.
  if (count < 1) return;
  run.listing("        Hours Infiltration Maxpower Heating Maxpower Cooling Internal_Loads ");
  run.listing(std::string(21, ' ') + "(ach)" + "  Heating" + std::string(4, ' ') + kSetpointUnit + " " + " Cooling" +
              std::string(4, ' ') + kSetpointUnit + std::string(12, ' ') + "(W)");
  run.listing(std::string(32, ' ') + "(W)" + std::string(14, ' ') + "(W)");
  for (int q = 1; q <= count; ++q) {
    const HvacInterval& iv = period.intervals[static_cast<std::size_t>(q - 1)];
    const HvacValues& x = iv.values;
    std::string row = std::string(8, ' ') + formatI(iv.firstHour, 2) + "-" + formatI(iv.lastHour, 2);
    row += " " + formatF(x.infiltrationAch, 12, 3);
    row += powerField(x.maxHeatingW);
    // The dashes fill seven characters, the width of the number they replace, so a switched-off
    // set point does not shift the columns to its right.
    row += x.heatingSetpointC <= kNoHeatingSetpointC ? std::string(" ") + "   --  "
                                                     : " " + formatF(x.heatingSetpointC, 7, 1);
    row += powerField(x.maxCoolingW);
    row += (x.coolingSetpointC >= kNoCoolingSetpointC ? std::string(" ") + "   --  "
                                                      : " " + formatF(x.coolingSetpointC, 7, 1)) +
           " ";
    // With loadsFromFile the word File replaces the calendar's own figure. This is the last
    // column, so its different width moves nothing else.
    row += loadsFromFile ? std::string(6, ' ') + "File" : " " + formatF(x.internalLoadsW, 13, 1) + " ";
    run.listing(row);
  }
}

// Prints the hourly values stored in the schedule, not the periods they came from, so a day has to
// be computed with hvac_day_schedule first. The reference date, day1 and day2 appear in the
// heading only and do not select what is printed.
void writeCheckListing(EngineRun& run, const HvacSchedule& s, int volumeCount, int unit, const SimDate& reference,
                       int day1, int day2) {
  writeLine(run, unit, " ===> Check : Tidtabell f\xF6r HVAC f\xF6r aktuellt dygn");
  writeLine(run, unit, " " + std::string(49, '='));
  writeLine(run, unit, "");
  writeLine(run, unit,
            std::string(3, ' ') + " Sim.per.:" + formatI(reference.year, 6) + formatI(reference.month, 6) +
                formatI(reference.day, 6) + "(day#1:" + formatI(day1, 4) + ")" + "(day#2:" + formatI(day2, 4) + ")");
  writeLine(run, unit, " Calender name : ");
  writeLine(run, unit, " " + fortio::formatA(s.currentCalendarName, kHvacNameLength));
  // A volume count outside the tables is clamped instead of rejected: a negative one prints just
  // the heading, a too large one stops at the last volume.
  const int n = std::clamp(volumeCount, 0, kHvacMaxVolumes);
  for (int v = 1; v <= n; ++v) {
    for (int h = 1; h <= kHoursPerDay; ++h) {
      const HvacValues& x = s.hour(v, h);
      fortio::ListWriter w;
      w << "Vol:" << v << " Hour:" << h << x.infiltrationAch << x.maxHeatingW << x.heatingSetpointC << x.maxCoolingW
        << x.coolingSetpointC << x.internalLoadsW;
      writeLine(run, unit, w.record());
    }
  }
}

}  // namespace

int hvac_day_schedule(EngineRun& run, HvacSchedule& schedule, int volumeCount, int inputUnit,
                      const SimDate& reference, int dayOffset, int& dayOfYear, int mode) {
  // Tested before anything is read or changed, since both modes index the volumes of the schedule
  // up to this count.
  if (volumeCount < 1 || volumeCount > kHvacMaxVolumes) return 1;
  // Reading leaves dayOfYear untouched and ignores reference and dayOffset; computing a day does
  // not use inputUnit.
  if (mode > 0) return readCalendar(run, schedule, volumeCount, inputUnit);
  fillDay(schedule, volumeCount, reference, dayOffset, dayOfYear);
  return 0;
}

// Places a period in the reference year, the next year or both, as days of the year. Take a
// reference date of 15 October. February to April is over, so it falls in the next year; November
// to December is still ahead and falls in this year. September to December is under way and is
// split in common years into days 244 to 287 of the next year and 288 to 365 of this one.
SeasonIntervals season_intervals(const HvacSchedule& schedule, int period, int volume, const SimDate& reference) {
  // Periods count from 1. The at call throws std::out_of_range for a number outside the table,
  // including 0, which wraps to a huge index.
  const HvacPeriod& p = schedule.volume(volume).periods.at(static_cast<std::size_t>(period - 1));
  // Month times 100 plus day puts dates in calendar order without a year: 15 October becomes 1015,
  // which is above 1 September, 901.
  const int r = reference.month * 100 + reference.day;
  const int s = p.firstMonth * 100 + p.firstDay;
  const int e = p.lastMonth * 100 + p.lastDay;
  const int thisYear = reference.year;
  const int nextYear = reference.year + 1;

  const auto interval = [](int year, int firstMonth, int firstDay, int lastMonth, int lastDay) {
    return SeasonInterval{year, seasonDayOfYear(year, firstMonth, firstDay), seasonDayOfYear(year, lastMonth, lastDay)};
  };
  SeasonIntervals out;
  if (e < r) {
    // The period lies after the turn of the year.
    out.count = 1;
    out.intervals[0] = interval(nextYear, p.firstMonth, p.firstDay, p.lastMonth, p.lastDay);
  } else if (s >= r) {
    // A period starting on the reference date itself belongs here, so the split below always has
    // at least one day before that date.
    out.count = 1;
    out.intervals[0] = interval(thisYear, p.firstMonth, p.firstDay, p.lastMonth, p.lastDay);
  } else {
    // The reference date lies inside the period: its part before the
    // reference date comes round again in the next year.
    int beforeMonth = reference.month;
    int beforeDay = reference.day - 1;
    // On the first of a month the day before is the last of the previous month. Its length is
    // taken from the next year, where this part lies: for 1 March that is 28 or 29 February.
    if (beforeDay < 1) {
      beforeMonth = reference.month > 1 ? reference.month - 1 : 12;
      beforeDay = daysInMonth(nextYear, beforeMonth);
    }
    out.count = 2;
    out.intervals[0] = interval(nextYear, p.firstMonth, p.firstDay, beforeMonth, beforeDay);
    out.intervals[1] = interval(thisYear, reference.month, reference.day, p.lastMonth, p.lastDay);
  }
  return out;
}

// A flag below 1 prints the computed hours of volumes 1 to volumeCount and ignores volume. Any
// other flag prints the stored calendar of the single volume and ignores volumeCount, reference,
// day1 and day2. A flag of 2 also shows the internal loads of daily periods as coming from a file.
void print_hvac_calendar(EngineRun& run, const HvacSchedule& schedule, int volumeCount, int volume, int unit,
                         const SimDate& reference, int day1, int day2, int flag) {
  if (flag < 1) {
    writeCheckListing(run, schedule, volumeCount, unit, reference, day1, day2);
    return;
  }
  const HvacVolumeCalendar& vol = schedule.volume(volume);
  const bool daily = vol.operatingType == 1;
  writeLine(run, unit, "");
  writeLine(run, unit, "      HVAC calender used : " + fortio::formatA(schedule.calendarName, kHvacNameLength));
  writeLine(run, unit, std::string("       type of calender : ") + (daily ? "Daily operating periods" : "Weekend / Weekday"));

  if (daily) {
    writeLine(run, unit, "       number of daily operating periods is :" + formatI(vol.periodCount, 2));
    const int periods = std::min(vol.periodCount, kHvacMaxPeriods);
    for (int p = 1; p <= periods; ++p) {
      const HvacPeriod& period = vol.periods[static_cast<std::size_t>(p - 1)];
      writeLine(run, unit,
                "       period" + formatI(p, 2) + " is day " + twoDigits(period.firstDay) + "/" +
                    twoDigits(period.firstMonth) + "-" + twoDigits(period.lastDay) + "/" + twoDigits(period.lastMonth) +
                    " and has" + formatI(period.intervalCount, 2) + " hourly operating period(s)");
      writeIntervals(run, period, flag == 2);
    }
    return;
  }
  // Stands in for a weekend or weekday period the calendar does not have, so both headings are
  // printed regardless.
  const HvacPeriod none;
  for (int p = 1; p <= 2; ++p) {
    const HvacPeriod& period = p <= vol.periodCount ? vol.periods[static_cast<std::size_t>(p - 1)] : none;
    writeLine(run, unit, std::string("       ") + (p == 1 ? "Weekend" : "Weekday") + " has" +
                             formatI(period.intervalCount, 2) + " hourly operating period(s)");
    // The loads are printed as figures here whatever the flag, unlike in the daily branch.
    writeIntervals(run, period, false);
  }
}

void print_node_count(EngineRun& run, int nodeCount, int maxNodeCount, int unit) {
  writeLine(run, unit, "");
  // The maximum is only printed beside the count; the two are not compared here.
  writeLine(run, unit,
            "  " + std::string("   Total number of nodes= ") + formatI(nodeCount, 5) + ", Maximum number of nodes= " +
                formatI(maxNodeCount, 5));
}

}  // namespace enginelib
