// The HVAC day schedule.
//
// The HVAC section of the thermal-load engine's main input holds one
// calendar: per volume an operating type (0 weekend/weekday, 1 daily
// periods by date), periods of the year and, per period, hourly intervals
// with infiltration, heating and cooling power limits and set points and
// internal loads. hvac_day_schedule reads that section once into an
// HvacSchedule owned by the caller and then, per simulated day, fills the
// schedule's hourly table; print_hvac_calendar writes a volume's calendar
// into the listing.
#pragma once

#include "enginelib/run.h"

#include <array>
#include <string>

namespace enginelib {

inline constexpr int kHvacMaxVolumes = 9;
inline constexpr int kHvacMaxPeriods = 5;    // per volume
inline constexpr int kHvacMaxIntervals = 5;  // per period
inline constexpr int kHoursPerDay = 24;
inline constexpr int kHvacNameLength = 40;

// The six values of an interval or an hour, in the order of the input.
struct HvacValues {
  float infiltrationAch = 0.0f;
  float maxHeatingW = 0.0f;
  float heatingSetpointC = 0.0f;
  float maxCoolingW = 0.0f;
  float coolingSetpointC = 0.0f;
  float internalLoadsW = 0.0f;
};

struct HvacInterval {
  int firstHour = 0;  // 1..24, bounds included
  int lastHour = 0;
  HvacValues values;
};

struct HvacPeriod {
  int firstDay = 0;
  int firstMonth = 0;
  int lastDay = 0;
  int lastMonth = 0;
  int intervalCount = 0;
  std::array<HvacInterval, kHvacMaxIntervals> intervals{};
};

struct HvacVolumeCalendar {
  int operatingType = 0;  // 0 weekend/weekday, 1 daily periods by date
  // Written into every hour that no interval covers.
  float defaultMaxHeatingW = 0.0f;
  float defaultMaxCoolingW = 0.0f;
  int periodCount = 0;
  std::array<HvacPeriod, kHvacMaxPeriods> periods{};
};

// Set points of the hours that no interval covers: no heating and no
// cooling at any temperature.
inline constexpr float kNoHeatingSetpointC = -1.0e10f;
inline constexpr float kNoCoolingSetpointC = 1.0e10f;

struct HvacSchedule {
  // The calendar, filled by the read mode.
  std::string calendarName;  // at most 40 characters
  std::array<HvacVolumeCalendar, kHvacMaxVolumes> volumes{};

  // The day, filled by the day mode: [volume - 1][hour - 1].
  std::string currentCalendarName;
  std::array<std::array<HvacValues, kHoursPerDay>, kHvacMaxVolumes> hours{};

  HvacVolumeCalendar& volume(int v) { return volumes.at(static_cast<std::size_t>(v - 1)); }
  const HvacVolumeCalendar& volume(int v) const { return volumes.at(static_cast<std::size_t>(v - 1)); }
  HvacValues& hour(int v, int h) {
    return hours.at(static_cast<std::size_t>(v - 1)).at(static_cast<std::size_t>(h - 1));
  }
  const HvacValues& hour(int v, int h) const {
    return hours.at(static_cast<std::size_t>(v - 1)).at(static_cast<std::size_t>(h - 1));
  }
};

struct SimDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// mode > 0 (read mode): reads the calendar of `volumeCount` volumes
// free-format from `inputUnit`, one statement per line. A calendar that
// does not fit the tables (more than 5 periods per volume or 5 intervals per
// period, hours outside 1..24, a period date that is no day of the year)
// stops the run after listing every such problem. A bad value in a volume's
// lines returns 1; a missing name or a bad period count is an input error.
// mode <= 0 (day mode): fills the hourly table for the day
// `reference + dayOffset - 1` and sets dayOfYear to its day of the year.
// Returns 0, or 1 when volumeCount is not within 1..9 (then nothing is read
// or filled) or a read fails.
int hvac_day_schedule(EngineRun& run, HvacSchedule& schedule, int volumeCount, int inputUnit,
                      const SimDate& reference, int dayOffset, int& dayOfYear, int mode);

// The day intervals of a daily period of `volume` seen from the reference
// date: one, or two when the reference date lies inside the period. Each
// interval lies in one year (the reference year, or the next one for the
// part that comes round again after the turn of the year) and is given as
// days of that year, bounds included.
struct SeasonInterval {
  int year = 0;
  int firstDay = 0;  // days of the year
  int lastDay = 0;
};
struct SeasonIntervals {
  int count = 0;
  std::array<SeasonInterval, 2> intervals{};
};
SeasonIntervals season_intervals(const HvacSchedule& schedule, int period, int volume, const SimDate& reference);

// flag 1 or 2: the calendar report of volume v (2: the internal loads come
// from the internal-loads file); the report's lines go to `unit`, its
// column headers and interval rows to the listing. flag < 1: the check
// listing of the hourly table on `unit`, with day1 and day2 shown.
void print_hvac_calendar(EngineRun& run, const HvacSchedule& schedule, int volumeCount, int volume, int unit,
                         const SimDate& reference, int day1, int day2, int flag);

// An empty line and the node-count line.
void print_node_count(EngineRun& run, int nodeCount, int maxNodeCount, int unit);

}  // namespace enginelib
