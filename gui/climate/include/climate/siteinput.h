// What the site form Site edits, as plain values: how its Load shows a
// case's SITE.INP, the checks of its OK and the 14 lines the OK writes. The
// form and the callers that only need its work (a calculation's no-sun
// case) share them; nothing here needs the form or a widget.
#pragma once

#include "foundation/casefiles.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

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
// The no-sun case: SITE.INP of `caseFolder` as the site form's OK writes it
// after Load and a tick of C_S; VUNA and VAK of the case are marked to run
// again. Nothing is written when the checks fail (as the form's would) or
// the fixed-temperature switch of the file is neither 0 nor 1.
Outcome SetNoSun(const std::filesystem::path& caseFolder);

}  // namespace SiteInput
