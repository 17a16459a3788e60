// What the site form Site edits, as plain values: how its Load shows a
// case's SITE.INP, the checks of its OK and the 14 lines the OK writes. The
// form and the callers that only need its work (a calculation's no-sun
// case) share them; nothing here needs the form or a widget.
#pragma once

#include "foundation/casefiles.h"

#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A year of hourly records takes well under a megabyte; a climate file this
// much larger is refused before it is read.
inline constexpr std::uintmax_t kLargestClimateFile = std::uintmax_t{64} << 20;
// Why the climate file `file` is not read for its size (empty when its size
// is within kLargestClimateFile or cannot be told).
std::string ClimateFileSizeProblem(const std::filesystem::path& file);

namespace SiteInput {

// Title of the check's message box.
inline constexpr const char* kCheckTitle = "Site / Period / Climate - Check";

struct Values {
  // Latitude, Longitude, Timem, Rotation, Climate, FDYear, FDMonth, FDDay,
  // LDYear, LDMonth, LDDay: boxes[1..11] in Windows-1252, untrimmed.
  std::array<std::string, 12> boxes{};
  bool noSun = false;             // C_S
  bool fixedTemperature = false;  // C_T
  std::string temperature;        // T_T, degrees C
};
// The boxes of the climate file and the rotation in Values::boxes.
inline constexpr std::size_t kClimateBox = 5;
inline constexpr std::size_t kRotationBox = 4;

// The boxes as Load fills them from the lines SITE.INP holds: the ticks are
// on for a line of value 1, and the temperature is emptied while C_T is off.
Values FromFile(const TORVE1::SiteLines& lines);
// The boxes of a case without SITE.INP: all empty but Rotation "0", the
// temperature one blank.
Values WithoutFile();
// The 14 lines OK writes: every text trimmed, the ticks "1" or "0", an empty
// temperature "-1000".
TORVE1::SiteLines FileLines(const Values& values);

// One failing check of the OK: the line of SITE.INP its box fills (1 to 11,
// 14 for the temperature) and its message line as the form shows it.
struct Failure {
  int line;
  std::string message;
};
// Every check of the OK in the form's order (empty when all pass).
std::vector<Failure> Check(const Values& values);

// The message of the failures the way the OK shows it: their lines in
// order, then `asReadNote` when given.
std::string FailureMessage(const std::vector<Failure>& failures, const std::string& asReadNote = {});
// "(the values as SITE.INP holds them)" in the user's language.
std::string AsReadNote();

struct Outcome {
  bool written = false;
  std::string problem;      // why not: the check's message or the write error
  bool checkFailed = false;  // the problem is the check's message
};
// What Load shows of a case's SITE.INP, and why a no-sun (line 12) or
// fixed-temperature (line 13) switch as the file holds it is refused (the
// problem with "<file> line N: ", empty when the switch is 0 or 1).
struct CaseSite {
  Values values;
  std::string noSunProblem;
  std::string fixedTemperatureProblem;
  TORVE1::FileReadResult result;  // what could not be read of the file
};
CaseSite ReadCase(const std::filesystem::path& caseFolder);

// The message of every check of the OK on `values` after Load gave `read`
// (empty when all pass), and the failures of SiteInput::Check among them.
struct CheckResult {
  std::vector<Failure> failures;
  std::string message;
};
CheckResult CheckAgainst(const CaseSite& read, const Values& values);

// The OK on `values` after Load gave `read`: every check (a switch still
// refused as read fails), then SITE.INP of `caseFolder`; VUNA and VAK are
// marked to run again when `changed`. A check message ends with AsReadNote
// when every box it names still holds what the file gave.
Outcome Save(const std::filesystem::path& caseFolder, const CaseSite& read, const Values& values, bool changed);

// Title of the messages of a climate file's missing header entries.
inline constexpr const char* kHeaderTitle = "Latitude";

// The rest after `key` of the first line of the climate file `climate`
// (its box text, trimmed) holding it, any letter case, left-trimmed; read
// line by line up to that line (LF, CR LF or a lone CR). An empty optional
// when no line holds it; nothing when the file cannot be read or is larger
// than the largest climate file (`problem` then says so, else it is empty).
std::optional<std::optional<std::string>> ClimateEntry(const QString& climate, std::string_view key,
                                                       std::string& problem);
// The header entry as a latitude, longitude or time meridian box takes it:
// up to its first blank.
std::string HeaderNumber(const std::string& entry);
// A "year.month.day" entry as the three date boxes take it (a missing part
// empty).
std::array<std::string, 3> DateParts(const std::string& entry);

// The climate file's header into Latitude, Longitude, Timem and the six
// dates, as the form's SetClimdata (the three boxes) and SetDates fill them.
struct HeaderRead {
  bool read = false;              // false: the file could not be read, the boxes are partly filled
  std::string problem;            // why, when the file itself is refused
  std::vector<QString> warnings;  // each missing entry's message (title kHeaderTitle), in order
  bool changed = false;           // a box's text changed on the way (it counts as an edit)
};
HeaderRead FillFromClimateFile(const QString& climate, Values& values);

// The site form loaded on `caseFolder`, its climate box set to `climate`,
// filled from the file's header (SetClimdata for the three boxes, then
// SetDates) and, when given, Rotation set; then OK. Nothing is saved when
// the header cannot be read. `values` is what the boxes then hold.
struct ClimateOutcome {
  HeaderRead header;
  Outcome saved;
  Values values;
};
ClimateOutcome SetClimate(const std::filesystem::path& caseFolder, const QString& climate,
                          const std::optional<QString>& rotation = std::nullopt);

// Shows what the form would show of `outcome`: the missing entries'
// warnings, then a refused check or a failed write (title kCheckTitle).
void ShowMessages(const ClimateOutcome& outcome);
void ShowMessages(const Outcome& outcome);

// The no-sun case: SITE.INP of `caseFolder` as the site form's OK writes it
// after Load and a tick of C_S; VUNA and VAK of the case are marked to run
// again. Nothing is written when the checks fail (as the form's would) or
// the fixed-temperature switch of the file is neither 0 nor 1.
Outcome SetNoSun(const std::filesystem::path& caseFolder);

}  // namespace SiteInput
