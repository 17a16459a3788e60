// The climate file (*.CLI) as the engines read it.
//
// The file starts with comment lines (first character "C" or "c"), then
// holds 24 hourly records per day in time order without gaps, beginning at
// hour 1 of its first day. Each record is free-format: year, month, day,
// hour, then five values (outdoor air temperature in degC, an unused value,
// diffuse horizontal and direct normal irradiance in W/m2, and the sky
// temperature in degC). Values are handed out as stored once they are
// within their ranges (below); conversions are the caller's.
#pragma once

#include "enginelib/run.h"

#include <string_view>

namespace enginelib {

inline constexpr int kMainInputUnit = 5;

// Reads the climate file name as one whole line of the main input (unit 5),
// trimmed, and opens that file for reading on `climateUnit`. Returns 0, or
// 1 after writing the open-error block to the listing when the file cannot
// be opened (it is never created). End of the main input is an input error.
int open_climate_file(EngineRun& run, int climateUnit);

// The open-error block for `fileName`, written unless the code is 2 or 3.
void report_climate_open_error(EngineRun& run, std::string_view fileName, int code);

// Positions the open climate file so that the next read returns hour 1 of
// the date. Returns 0, or 1 when the date lies before the file's first
// record or beyond its last day, or a record cannot be read (a malformed
// record is also named in the listing, with its file and line).
int seek_climate_date(EngineRun& run, int climateUnit, int year, int month, int day);

// One hourly record as stored in the file.
struct ClimateHour {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  float outdoorTempC = 0.0f;        // value 1
  float value2 = 0.0f;              // read and not used
  float diffuseHorizontalWm2 = 0.0f;  // value 3
  float directNormalWm2 = 0.0f;     // value 4
  float skyTempC = 0.0f;            // value 5
};

// What an hourly record may hold: the hour of the day, a relative humidity
// in percent, and temperatures and irradiances that the earth's climate
// gives. Air: the lowest and highest air temperatures measured at the
// ground (-89 and +57 degC). Sky: no warmer than the warmest air, no colder
// than the clearest sky above the coldest air (an emissivity of 0.6 makes
// -112 degC of -90). Irradiances: not negative, at most the sun's beam above
// the atmosphere when the earth is nearest to it (1361 W/m2 x 1.034).
inline constexpr int kFirstClimateHour = 1;
inline constexpr int kLastClimateHour = 24;
inline constexpr double kLowestAirTempC = -90.0;
inline constexpr double kHighestAirTempC = 60.0;
inline constexpr double kLowestSkyTempC = -120.0;
inline constexpr double kHighestSkyTempC = 60.0;
inline constexpr double kHighestHumidityPercent = 100.0;
inline constexpr double kHighestIrradianceWm2 = 1410.0;

// Reads the next record of the climate unit. A record that holds fewer
// than nine values, a value that is not a number or one outside the ranges
// above throws fortio::Error (BadValue) naming the file, the line, the value
// and its range; the end of the file throws fortio::Error (EndOfFile).
ClimateHour read_climate_hour(EngineRun& run, int climateUnit);

}  // namespace enginelib
