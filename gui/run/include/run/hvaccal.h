// The HVAC calendar file HVAC_Cal.Inp of a case, as the calculation form
// reads it to write the HVAC section of DAT4.DAT.
//
// Layout (CR LF lines, TAB-separated fields; numbers may carry blanks):
//   1  internal-loads flag, TAB   (1: hourly loads from the file of line 2)
//   2  internal-loads file name, TAB
//   3  number of calendars, TAB, active calendar, TAB, number of volumes
//   four calendar blocks: the name line, then eight volume blocks:
//      operating type (first field; 0 weekend/weekday, 1 daily periods)
//      period count M (at most 7), then per period:
//         start date TAB end date ("1/7", "31/12")
//         interval count K (at most 5), then K lines of eight fields:
//         start hour, end hour, infiltration, max heating power, heating set
//         point, max cooling power, cooling set point, internal loads
//         (a field may be empty).
// A case without the file gets the default calendar: calendar 1
// "Default_Schedule-1 " with, for each volume of the case, the
// weekend/weekday type and two periods without intervals (no heating, no
// cooling, no infiltration, no internal loads).
//
// The reader never changes the file. A file cut short, a count that is not
// a whole number in range (more than 7 periods, 5 intervals) is reported in
// `problems` with the line; reading stops there and the tables hold what was
// read before it. A volume with 6 or 7 periods fits the tables but not a
// run (kHvacRunPeriods): it is reported with its line and the limit, and
// reading goes on. A field that is no number in its range (the flag 0 or 1,
// the calendar count and the active calendar 0 to 4, an operating type that
// is no whole number, a date that is no day of the year, an hour outside
// 1-24, a value outside the range of the HVAC form's hourly dialog) is
// reported with its line as well; reading goes on.
#pragma once

#include "foundation/settings.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace EngineInput {

inline constexpr int kHvacCalendars = 4;
inline constexpr int kHvacVolumes = 8;
inline constexpr int kHvacPeriods = 7;
// The periods a volume may hold for a run: the HVAC editor and the thermal
// engine hold 5; a calendar with more is refused here, not by the engine.
inline constexpr int kHvacRunPeriods = 5;
inline constexpr int kHvacIntervals = 5;

// The six values of an interval line: the name used in messages and the
// range the HVAC form's hourly dialog accepts, which every reader of the
// calendar holds to as well. An empty value is allowed (not given).
struct HvacValueLimit {
  const char* what;
  double low;
  double high;
};
inline constexpr std::array<HvacValueLimit, 6> kHvacValueLimits = {{{"infiltration", 0, 50000},
                                                                     {"maximum heating power", 0, 1000000},
                                                                     {"heating set point", -100, 100},
                                                                     {"maximum cooling power", 0, 1000000},
                                                                     {"cooling set point", -100, 100},
                                                                     {"internal loads", -99999, 999999}}};

// The checks of single fields of the calendar file, shared by its readers:
// "" when the field is fine, else what is wrong with it, quoting the text.
// An hour: a whole number from 1 to 24.
std::string HvacHourProblem(std::string_view text, std::string_view what);
// Value k (1..6) of an interval line: empty, or a number within its range.
std::string HvacValueProblem(int k, std::string_view text);
// A date "day/month" of some year (29/2 allowed).
std::string HvacDateProblem(std::string_view date, std::string_view what);
// An operating type: a whole number (0 weekend/weekday, any other daily).
std::string HvacTypeProblem(std::string_view text, std::string_view what);

// One daily interval; values as stored (an empty text: not given).
struct HvacInterval {
  std::string startHour;
  std::string endHour;
  // infiltration (1/h), max heating power (W), heating set point (C),
  // max cooling power (W), cooling set point (C), internal loads (W)
  std::array<std::string, 6> values;
};

struct HvacPeriod {
  std::string startDate;  // "day/month"
  std::string endDate;
  std::vector<HvacInterval> intervals;  // at most 5
};

struct HvacVolume {
  double operatingType = 0;  // 0 weekend/weekday, 1 daily periods
  std::vector<HvacPeriod> periods;  // at most 7
};

struct HvacCalendar {
  std::string name;
  std::array<HvacVolume, kHvacVolumes> volumes;  // volumes[v - 1]
};

struct HvacCalendars {
  int internalLoadsFlag = 0;
  std::string internalLoadsFile;
  double calendarCount = 0;  // as read; not used further
  int activeCalendar = 0;    // 1..4; below 1 means calendar 1
  std::array<HvacCalendar, kHvacCalendars> calendars;  // calendars[c - 1]

  std::filesystem::path file;  // the file read, or the one looked for
  bool found = false;          // false: the default calendar
  std::vector<std::string> problems;  // "HVAC_Cal.Inp line n: ..."

  // The calendar DAT4.DAT carries: the active one, calendar 1 when the
  // active number is below 1. Throws std::out_of_range above 4.
  const HvacCalendar& active() const;
};

// The default calendar for `volumeCount` volumes (1..8).
HvacCalendars DefaultHvacCalendar(int volumeCount);

// Reads <caseFolder>/HVAC_Cal.Inp (any letter case), or gives the default
// calendar for volumes 1..volumeCount when there is no such file.
HvacCalendars ReadHvacCalendar(int volumeCount, const std::filesystem::path& caseFolder = TORVE1::CasePath);

}  // namespace EngineInput
