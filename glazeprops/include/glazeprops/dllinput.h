// The boundary conditions of the window-properties calculation: the keyed
// parameter file DLLInput.dat of the data folder, as the library reads it.
//
// Comment line: a line whose first 80 characters hold "#" anywhere.
// Data line: an integer key and a real value separated by a comma, blanks,
// or a comma with blanks around it (blanks before the key allowed); what
// follows the value is ignored, and a comma always ends a number ("6,3,6"
// is key 6 with the value 3). The first data line of a key counts. A line
// that does not read as a key and a number is passed over; the lines after
// it are still read.
//
// The front end writes the file (foundation/dllinput.h); the library only
// reads it: once, and again when it changed (glazeprops.h), and looks each
// key it needs up from the first line. A key the calculation reads that no
// data line gives fails the call (missing_dllinput_keys): it would read as
// 0.
#pragma once

#include "enginelib/fortio.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace glazeprops {

inline constexpr const char* kDllInputName = "DLLInput.dat";
inline constexpr std::size_t kCommentColumns = 80;

// The keys the calculation reads.
enum DllInputKey {
  kSunAltitude = 1,             // degrees, g case
  kDirectIrradiance = 2,        // W/m2, g case
  kOutdoorTemperatureU = 3,     // deg C, U case
  kIndoorTemperatureU = 4,      // deg C, U case
  kOutdoorCoefficientU = 5,     // W/(m2 K), U case
  kIndoorCoefficientU = 6,      // W/(m2 K), U case
  kOutdoorTemperatureG = 23,    // deg C, g case
  kIndoorTemperatureG = 24,     // deg C, g case
  kOutdoorCoefficientG = 25,    // W/(m2 K), g case
  kIndoorCoefficientG = 26,     // W/(m2 K), g case
  kGapCorrelation = 101,        // choice of the vertical-gap correlation
};

// The lowest unit 11..99 not connected in `units`; nothing when all are.
std::optional<int> find_free_unit(const fortio::Units& units);

// One data line read as key and value; nothing for a comment line or a line
// that does not read as a key and a number.
struct DataLine {
  int key = 0;
  float value = 0.0f;
};
std::optional<DataLine> parse_dllinput_line(const std::string& line);

// The value of the first data line with `key` in folder/DLLInput.dat, 0
// when no line has it. The file is opened on a free unit of `units`,
// scanned from its first line and closed again. A file that is missing or
// cannot be opened, or no free unit, is a fortio::Error (Kind::Open) naming
// the file.
float read_dllinput(fortio::Units& units, const std::filesystem::path& folder, int key);

// The same in two steps, for several keys from one reading: the lines of
// the file as data lines in file order (nothing for a comment line or a
// line passed over), with the errors above; then the value of the first
// data line with `key`, 0 when none has it.
using DllInputLines = std::vector<std::optional<DataLine>>;
DllInputLines read_dllinput_lines(fortio::Units& units, const std::filesystem::path& folder);
float dllinput_value(const DllInputLines& lines, int key);

// One reading of the file for both: its lines as read_dllinput_lines gives
// them, and the lines passed over although they are neither comments nor
// blank (a key that is no whole number, such as "2e31", a value that is no
// number), each as "DLLInput.dat line N: ...; the line is passed over", for
// the log. A line that reads as a key and a number before a "#" ("5,20 #
// outdoor film") is a comment like any line holding "#"; it is noted as
// passed over too, and kept in `noted` by its key. When the file is missing
// or no unit is free, no lines and no notes, and `unreadable` holds the
// error read_dllinput_lines throws, for the caller to throw where it needs
// the values; an error of the open itself is thrown at once.
struct NotedLine {
  int line = 0;  // from 1
  DataLine data;
  std::string text;
};
struct DllInputFile {
  std::filesystem::path file;  // the file read (or looked for)
  DllInputLines lines;
  std::vector<std::string> notes;
  std::vector<NotedLine> noted;
  std::optional<fortio::Error> unreadable;
};
DllInputFile read_dllinput_file(fortio::Units& units, const std::filesystem::path& folder);

// What a key the calculation reads is, for messages ("the U case's outdoor
// film coefficient"); the key alone for any other.
std::string dllinput_key_name(int key);

// The keys the calculation reads, in the order it looks them up.
inline constexpr int kCalculationKeys[] = {kGapCorrelation,      kSunAltitude,         kDirectIrradiance,
                                           kOutdoorCoefficientG, kIndoorCoefficientG,  kOutdoorTemperatureG,
                                           kIndoorTemperatureG,  kOutdoorCoefficientU, kIndoorCoefficientU,
                                           kOutdoorTemperatureU, kIndoorTemperatureU};

// A key of `keys` that no data line gives would be read as 0, another value
// than the file meant: nothing when every key has its line, else what is
// wrong, naming the file and each such key, and the line when the key
// stands only before a note.
std::optional<std::string> missing_dllinput_keys(const DllInputFile& file, std::span<const int> keys);

}  // namespace glazeprops
