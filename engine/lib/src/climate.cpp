#include "enginelib/climate.h"

#include "enginelib/calendar.h"
#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "platform/cp1252.h"
#include "platform/trim.h"

#include <array>
#include <string>
#include <vector>

namespace enginelib {
namespace {

using fortio::Error;

std::string padded(std::string_view s, std::size_t width) {
  std::string out(s);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// "climate file <path>, line <n>" for messages.
std::string where(EngineRun& run, int unit) {
  return "climate file " + run.units.fileOf(unit).string() + ", line " + std::to_string(run.units.recordNumber(unit));
}

// Values of a free-format record: separated by blanks, commas and TABs.
std::vector<std::string_view> recordValues(std::string_view record) {
  std::vector<std::string_view> values;
  std::size_t i = 0;
  const auto isSeparator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
  while (i < record.size()) {
    while (i < record.size() && isSeparator(record[i])) ++i;
    const std::size_t start = i;
    while (i < record.size() && !isSeparator(record[i])) ++i;
    if (i > start) values.push_back(record.substr(start, i - start));
  }
  return values;
}

bool isCommentRecord(std::string_view record) {
  if (record.substr(0, 3) == "\xEF\xBB\xBF") record.remove_prefix(3);  // UTF-8 byte order mark
  return !record.empty() && (record.front() == 'C' || record.front() == 'c');
}

}  // namespace

void report_climate_open_error(EngineRun& run, std::string_view fileName, int code) {
  if (code == 2 || code == 3) return;
  run.listing("");
  run.listing(" " + fortio::formatA("** Error : Can't open file for climate data", 47));
  // The name is written whole, however long; the field is 60 wide.
  run.listing(" " + std::string("           Filename : ") + padded(fileName, 60));
  run.listing(" " + std::string("           Program will stop"));
}

int open_climate_file(EngineRun& run, int climateUnit) {
  const std::optional<std::string> record = run.units.readRecord(kMainInputUnit);
  if (!record)
    throw Error(Error::Kind::EndOfFile, "main input " + run.units.fileOf(kMainInputUnit).string() +
                                            ": end of file where the climate file name should stand (after line " +
                                            std::to_string(run.units.recordNumber(kMainInputUnit)) + ")");
  const std::string name = platform::trim(*record, platform::kBlanksTabs);
  if (!name.empty()) {
    // The name comes as Windows-1252 bytes; file names on disk are UTF-8.
    const std::string onDisk = platform::isValidUtf8(name) ? name : platform::cp1252ToUtf8(name);
    try {
      run.units.open(climateUnit, onDisk, fortio::Status::Old);
      return 0;
    } catch (const Error&) {
      // reported below
    }
  }
  report_climate_open_error(run, name, 0);
  return 1;
}

int seek_climate_date(EngineRun& run, int climateUnit, int year, int month, int day) {
  fortio::Units& units = run.units;

  // Skip the header's comment lines.
  for (;;) {
    const std::optional<std::string> record = units.readRecord(climateUnit);
    if (!record) return 1;
    if (!isCommentRecord(*record)) break;
  }
  units.backspace(climateUnit);

  // Date of the first record; its hour field is not used: the first record
  // is hour 1 of its day.
  CalendarDate first;
  try {
    fortio::ListReader in(units, climateUnit);
    first.year = in.readInt();
    first.month = in.readInt();
    first.day = in.readInt();
    (void)in.readInt();
    in.end();
  } catch (const Error& e) {
    if (e.kind() != Error::Kind::EndOfFile)
      run.listing(" Cannot read the date of the first record of the " + where(run, climateUnit) + ": " + e.what());
    return 1;
  }
  first.mode = 2;
  const std::optional<CalendarDate> firstDate = calend(first);
  if (!firstDate) {
    run.listing(" The first record of the " + where(run, climateUnit) + " has the date " + std::to_string(first.year) +
                "-" + std::to_string(first.month) + "-" + std::to_string(first.day) +
                ", which is not a day of 1901-2099");
    return 1;
  }
  const int d1 = firstDate->dayNumber;
  const int d2 = dayNumberOf(year, month, day);

  if (d1 > d2) return 1;  // the date lies before the file's data
  if (d1 == d2) {
    units.backspace(climateUnit);
    return 0;
  }

  // Every day has 24 records; the first one of day d1 has been read.
  const long skip = static_cast<long>(d2 - d1) * 24 - 1;
  for (long i = 0; i < skip; ++i) {
    try {
      fortio::ListReader in(units, climateUnit);
      (void)in.readReal();
      in.end();
    } catch (const Error& e) {
      if (e.kind() != Error::Kind::EndOfFile)
        run.listing(" Cannot read the " + where(run, climateUnit) + ": " + e.what());
      return 1;
    }
  }
  // The date must have data: a file that ends just before it is too short.
  if (!units.readRecord(climateUnit)) return 1;
  units.backspace(climateUnit);
  return 0;
}

ClimateHour read_climate_hour(EngineRun& run, int climateUnit) {
  const std::optional<std::string> record = run.units.readRecord(climateUnit);
  if (!record)
    throw Error(Error::Kind::EndOfFile, "climate file " + run.units.fileOf(climateUnit).string() +
                                            ": end of file after line " +
                                            std::to_string(run.units.recordNumber(climateUnit)));
  const std::vector<std::string_view> values = recordValues(*record);
  if (values.size() < 9)
    throw Error(Error::Kind::BadValue, where(run, climateUnit) + ": " + std::to_string(values.size()) +
                                           " values, an hourly record holds 9 (year, month, day, hour and five values)");

  ClimateHour h;
  std::array<int*, 4> ints = {&h.year, &h.month, &h.day, &h.hour};
  std::array<float*, 5> reals = {&h.outdoorTempC, &h.value2, &h.diffuseHorizontalWm2, &h.directNormalWm2,
                                 &h.skyTempC};
  std::size_t i = 0;
  try {
    for (; i < ints.size(); ++i) {
      fortio::FieldReader field(values[i]);
      *ints[i] = field.readInt(static_cast<int>(values[i].size()));
    }
    for (; i < ints.size() + reals.size(); ++i) {
      fortio::FieldReader field(values[i]);
      *reals[i - ints.size()] = field.readReal(static_cast<int>(values[i].size()), 0);
    }
  } catch (const Error& e) {
    throw Error(Error::Kind::BadValue, where(run, climateUnit) + ": value " + std::to_string(i + 1) + " \"" +
                                           std::string(values[i]) + "\" is not a number (" + e.what() + ")");
  }
  // Each value within what a climate gives; the humidity is not used by the
  // engines, but a value out of its range marks a damaged record too.
  const std::string at = where(run, climateUnit) + ": ";
  in_range(h.hour, kFirstClimateHour, kLastClimateHour, at + "hour (value 4)");
  real_in_range(h.outdoorTempC, kLowestAirTempC, kHighestAirTempC, at + "outdoor air temperature (value 5, degC)");
  real_in_range(h.value2, 0.0, kHighestHumidityPercent, at + "relative humidity (value 6, %)");
  real_in_range(h.diffuseHorizontalWm2, 0.0, kHighestIrradianceWm2, at + "diffuse horizontal irradiance (value 7, W/m2)");
  real_in_range(h.directNormalWm2, 0.0, kHighestIrradianceWm2, at + "direct normal irradiance (value 8, W/m2)");
  real_in_range(h.skyTempC, kLowestSkyTempC, kHighestSkyTempC, at + "sky temperature (value 9, degC)");
  return h;
}

}  // namespace enginelib
