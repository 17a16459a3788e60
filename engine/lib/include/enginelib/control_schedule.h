// The shading control schedule of the thermal-load engine.
//
// The front end's schedule editor writes the active schedule to Control.dat
// in the master-library folder ZIZOZAR (the folder beside PROJECT, found
// from the work folder). read_control loads it once per run; every hour
// control_strategy tells from the month, the weekday, the hour and five
// measured values whether the shading device is to be down.
//
// Control.dat, as read here (CR LF or LF lines; the END lines are not read):
//   START DAYNIGHT,<name>         only the first such block is used
//   <activation>                  skipped
//   12 lines "a,b"                January..December: hours a+1..b are day
//   ...
//   START CRITERIA
//   <n> and n criterion names     skipped
//   <m> and m pairs "c, k"        criterion c (1 G, 2 Ti, 3 To, 4 Q, 5 hour),
//                                 comparison k (1 above, 0 below, 2 within
//                                 an hour interval)
//   START SCHEDULE,<name>
//   <s>                           number of function sets, 1..12
//   per set: name; " m,aa-bb,..." (the months of the set); then for day type
//   1 (weekday by day) and 2 (weekend or night): 10 function lines of 10
//   fields and 5 combination lines of 11 fields. Fields 1..9 are whole
//   numbers or empty (not given); field 10 is an hour interval "hh-hh"
//   (columns 1-2 and 4-5, hours 0 to 24, the first not after the last; after
//   them only a further "-..." that is not read); field 11 of a combination
//   line is its limit.
#pragma once

#include "enginelib/run.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace enginelib {

// A stored value that was not given (an empty field).
inline constexpr std::int32_t kControlNotGiven = 10000000;

inline constexpr int kControlMonths = 12;
inline constexpr int kControlHours = 24;
inline constexpr int kControlMaxPairs = 12;
inline constexpr int kControlMaxSets = 12;
inline constexpr int kControlDayTypes = 2;
inline constexpr int kControlFunctionRows = 10;
inline constexpr int kControlCombinationRows = 5;
inline constexpr int kControlConditions = 9;
inline constexpr int kControlInputs = 5;

// Which input value a condition column compares (1..5) and how (1 above,
// 0 below, 2 hour within an interval; any other code never holds).
struct ConditionPair {
  int criterion = 0;
  int comparison = -1;
};

struct ControlFunctionRow {
  std::int32_t inclusion = kControlNotGiven;
  std::array<std::int32_t, kControlConditions> conditions{};  // condition 9: first hour*100 + last hour
};

struct ControlCombinationRow {
  std::int32_t inclusion = kControlNotGiven;
  std::array<std::int32_t, kControlConditions> conditions{};
  std::int32_t limit = kControlNotGiven;
};

struct ControlDayRows {
  std::array<ControlFunctionRow, kControlFunctionRows> functions{};
  std::array<ControlCombinationRow, kControlCombinationRows> combinations{};
};

// Details of the last control_strategy call.
struct ControlEvaluation {
  int set = 0;      // the month's function set, 0 when none
  int dayType = 0;  // 1 weekday by day, 2 weekend or night
  std::array<bool, kControlFunctionRows> functionFlags{};
  std::array<bool, kControlCombinationRows> combinationFlags{};
  bool lastCombinationFlag = false;
};

// The control data of one engine run, kept from read_control to the end.
struct ControlSchedule {
  // dayNight[month-1][hour-1]: 1 for a day hour.
  std::array<std::array<std::int8_t, kControlHours>, kControlMonths> dayNight{};
  int pairCount = 0;
  std::array<ConditionPair, kControlMaxPairs> pairs{};
  std::array<int, kControlMonths> monthSet{};  // 0: no set covers the month
  int setCount = 0;
  // sets[set-1][dayType-1]
  std::array<std::array<ControlDayRows, kControlDayTypes>, kControlMaxSets> sets{};
  ControlEvaluation last;
};

// The five input values of the strategy, in criterion order.
struct ControlInputs {
  float irradianceWm2 = 0.0f;  // 1 G: irradiance on the window
  float indoorC = 0.0f;        // 2 Ti
  float outdoorC = 0.0f;       // 3 To
  float quotient = 0.0f;       // 4 Q (kControlNotGiven when not defined)
  float hour = 0.0f;           // 5 the hour of the day, 1..24
  float value(int criterion) const;  // 1..5; 0 for any other number
};

// Control.dat in the ZIZOZAR folder that stands beside the first path
// component named PROJECT (in any letter case) of the work folder;
// nothing when the work folder has no such component.
std::optional<std::filesystem::path> control_file_path(const EngineRun& run);

// Reads Control.dat into `schedule`. False, and `schedule` untouched, when
// the file does not exist (or the work folder has no PROJECT component);
// true after a complete read. A missing section, a short file, a field that
// is not a whole number, an hour interval that does not fit its columns or
// holds hours outside 0 to 24 (or the first after the last), or
// counts beyond the tables' capacity (more than 12 sets or pairs, fewer than
// nine pairs, months or hours out of range) end the run with a message
// naming the file and line.
bool read_control(EngineRun& run, ControlSchedule& schedule);

// Whether the schedule puts the device down in that hour (month 1..12,
// weekday 1..7 with 6 and 7 the weekend, hour 1..24). A month that no set
// covers gives false. Keeps the details in schedule.last. A month, weekday
// or hour outside its range throws std::invalid_argument.
bool control_strategy(ControlSchedule& schedule, int month, int weekday, int hour, const ControlInputs& inputs);

// The flag of one row for the set and day type of the last control_strategy
// call: mode 1 function row 1..10, mode 2 combination row 1..5 (false for a
// row out of range or when that call found no set); any other mode gives
// the kept flag of the last combination row.
bool control_row_flag(const ControlSchedule& schedule, int mode, int row, const ControlInputs& inputs);

// Whether one condition with set value x holds for input value v under a
// comparison code (1 v > x; 0 v < x; 2 h1 < v <= h2 with h1 = x / 100 and
// h2 = x - 100*h1; any other code never).
bool condition_holds(int comparison, std::int32_t setValue, float value);

// BTU/(h ft2) to W/m2.
inline constexpr float kBtuPerHourFt2ToWm2 = 3.15469f;
float btu_per_hour_ft2_to_wm2(float irradianceBtu);

// The inputs for an hour from the engine's values: the direct irradiances on
// the windows (BTU/(h ft2)), summed and converted to W/m2; indoor and
// outdoor temperature in degrees F converted to degrees C
// (fahrenheit_to_celsius); the quotient
// irradiance / (indoor - outdoor), kControlNotGiven when the two are equal;
// and the hour.
ControlInputs strategy_inputs(int hour, std::span<const float> windowDirectBtu, float indoorF, float outdoorF);

}  // namespace enginelib
