#include "climate/siteinput.h"

#include "foundation/casestore.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/vbnum.h"

#include <cmath>

namespace SiteInput {

namespace fs = std::filesystem;
namespace Limits = TORVE1::FieldLimits;

namespace {

// Lines of SITE.INP whose boxes the checks name.
enum Line { Latitude = 1, Longitude, Timem, Rotation, Climate, FDYear, FDMonth, FDDay, LDYear, LDMonth, LDDay };
constexpr int kTemperatureLine = 14;

std::string rangeLine(const char* text, Limits::Range r) {
  return std::string(text) + vb::Str(r.low) + " - " + vb::Str(r.high) + ")\r";
}

}  // namespace

Values FromFile(const TORVE1::SiteLines& lines) {
  Values v;
  for (int n = Latitude; n <= LDDay; ++n) v.boxes[static_cast<std::size_t>(n)] = lines[static_cast<std::size_t>(n)];
  v.noSun = TORVE1::SafeVal(lines[12]) == 1.0;
  v.fixedTemperature = TORVE1::SafeVal(lines[13]) == 1.0;
  if (v.fixedTemperature) v.temperature = lines[14];
  return v;
}

Values WithoutFile() {
  Values v;
  v.boxes[Rotation] = "0";
  v.temperature = " ";
  return v;
}

TORVE1::SiteLines FileLines(const Values& v) {
  TORVE1::SiteLines lines{};
  for (int n = Latitude; n <= LDDay; ++n)
    lines[static_cast<std::size_t>(n)] = TORVE1::Trim(v.boxes[static_cast<std::size_t>(n)]);
  lines[12] = v.noSun ? "1" : "0";
  lines[13] = v.fixedTemperature ? "1" : "0";
  lines[14] = TORVE1::Trim(v.temperature);
  if (lines[14].empty()) lines[14] = "-1000";
  return lines;
}

std::vector<Failure> Check(const Values& v) {
  std::vector<Failure> failures;
  const auto trimmed = [&](int line) { return TORVE1::Trim(v.boxes[static_cast<std::size_t>(line)]); };
  // Single-precision range test of a number typed with a point.
  // Plain decimals only, as the readers of SITE.INP take them; a date is a
  // whole number.
  const auto inRange = [&](int line, Limits::Range r, bool whole) {
    const std::string text = trimmed(line);
    if (!TORVE1::IsPlainNumber(text)) return false;
    const auto read = TORVE1::SafeVal(text);  // nothing beyond the double range
    if (!read) return false;
    const float value = static_cast<float>(*read);
    if (whole && value != std::trunc(value)) return false;
    return value >= static_cast<float>(r.low) && value <= static_cast<float>(r.high);
  };
  const auto checkRange = [&](int line, const char* text, Limits::Range r, bool whole = false) {
    const bool ok = inRange(line, r, whole);
    if (!ok) failures.push_back({line, rangeLine(text, r)});
    return ok;
  };

  checkRange(Latitude, "Latitude must be a value (", Limits::kLatitude);
  checkRange(Rotation, "Rotation must be a value (", Limits::kRotation);
  bool datesOk = checkRange(FDYear, "Year must be a value (", Limits::kYear, true);
  datesOk = checkRange(FDMonth, "Month must be a value (", Limits::kMonth, true) && datesOk;
  datesOk = checkRange(FDDay, "Day must be a value (", Limits::kDay, true) && datesOk;
  datesOk = checkRange(LDYear, "Year must be a value (", Limits::kYear, true) && datesOk;
  datesOk = checkRange(LDMonth, "Month must be a value (", Limits::kMonth, true) && datesOk;
  datesOk = checkRange(LDDay, "Day must be a value (", Limits::kDay, true) && datesOk;

  const auto number = [&](int line) { return TORVE1::SafeVal(trimmed(line)).value_or(0.0); };
  const double first = (number(FDYear) * 100 + number(FDMonth)) * 100 + number(FDDay);
  const double last = (number(LDYear) * 100 + number(LDMonth)) * 100 + std::nearbyint(number(LDDay));
  if (first > last) {
    failures.push_back({FDYear, "Last date must be greater than First date\r"});
  } else if (datesOk) {
    // The insolation engine runs at most twelve months: the last date in the
    // first year, or in the next year in a month before the first month.
    const auto whole = [&](int line) { return TORVE1::WholeOrZero(trimmed(line)); };
    if (!Limits::PeriodAccepted(whole(FDYear), whole(FDMonth), whole(FDDay), whole(LDYear), whole(LDMonth),
                                whole(LDDay)))
      failures.push_back({LDYear, "The period must be at most twelve months: the last date in the first year, "
                                  "or in the next year in a month before the first month\r"});
  }

  // The path is tested for existence only: its length is not limited. It is
  // trimmed of every kind of blank, as the box's text is.
  const std::string climatePath = platform::fromCp1252(v.boxes[Climate]).trimmed().toStdString();
  if (climatePath.empty() || !TORVE1::FileExists(climatePath))
    failures.push_back({Climate, "File does not exist, or length > 60 characters long, or have spaces in it\r"});

  const std::string temperature = TORVE1::Trim(v.temperature);
  if (!temperature.empty()) {
    const auto value = TORVE1::SafeVal(temperature);
    if (!TORVE1::IsPlainNumber(temperature) || !value || *value < Limits::kOutdoorTemperature.low ||
        *value > Limits::kOutdoorTemperature.high)
      failures.push_back({kTemperatureLine, rangeLine("Temperatur must be a value (", Limits::kOutdoorTemperature)});
  }
  if (v.fixedTemperature && temperature.empty()) failures.push_back({kTemperatureLine, "No outdoor temparture set !"});
  // DAT4.DAT carries the temperature in TORVE1::kSiteOptionChars characters.
  if (temperature.size() > TORVE1::kSiteOptionChars)
    failures.push_back({kTemperatureLine, platform::toCp1252(Shade::LookupText(780, "The temperature must have at most %1 characters")
                                                                 .arg(static_cast<qulonglong>(TORVE1::kSiteOptionChars))) +
                                              "\r"});

  checkRange(Longitude, "Longitude must be a value (", Limits::kLongitude);
  checkRange(Timem, "Time meridian must be a value (", Limits::kTimeMeridian);
  return failures;
}

std::string FailureMessage(const std::vector<Failure>& failures, const std::string& asReadNote) {
  std::string message;
  for (const Failure& f : failures) message += f.message;
  return message + asReadNote;
}

std::string AsReadNote() {
  return platform::toCp1252(Shade::LookupText(1175, "(the values as SITE.INP holds them)"));
}

Outcome SetNoSun(const fs::path& caseFolder) {
  Outcome outcome;
  Values values = WithoutFile();
  std::string switchProblem;
  if (TORVE1::FileExists(caseFolder / "SITE.INP")) {
    TORVE1::SiteLines lines{};
    TORVE1::ReadSiteInp(lines, caseFolder);
    values = FromFile(lines);
    const std::string file = platform::resolve(caseFolder / "SITE.INP").value_or(caseFolder / "SITE.INP").string();
    for (const auto& problem : TORVE1::SiteOptionProblems(lines))
      if (problem.line == 13) switchProblem = problem.at(file) + "\r";
  }
  values.noSun = true;

  // Every value but the tick is the file's.
  const std::vector<Failure> failures = Check(values);
  if (!failures.empty() || !switchProblem.empty()) {
    outcome.checkFailed = true;
    outcome.problem = FailureMessage(failures) + switchProblem + (failures.empty() ? std::string() : AsReadNote());
    return outcome;
  }
  if (!TORVE1::WriteSiteInp(FileLines(values), caseFolder, &outcome.problem)) return outcome;
  TORVE1::MarkModulesToRun(caseFolder.string(), false, false, false, false, true, true);
  outcome.written = true;
  return outcome;
}

}  // namespace SiteInput
