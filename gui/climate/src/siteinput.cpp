/*
 * Reads, checks and writes the site values of a case without needing the form, and picks header
 * entries out of climate data files. ReadCase turns SITE.INP into a CaseSite, CheckAgainst judges
 * new values beside it, and Save writes them only when that yields no message. SetClimate and
 * SetNoSun are whole edits built on this read, change and save path. Values are indexed by
 * SITE.INP line number throughout, and their texts are cp1252 bytes.
 */
#include "climate/siteinput.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/trim.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

// An empty result means no complaint, and that includes a size that cannot be read; the caller has
// to detect that case itself. A file of exactly the limit is accepted.
std::string ClimateFileSizeProblem(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error || size <= kLargestClimateFile) return {};
  return file.string() + " holds " + std::to_string(size) +
         " bytes, far more than a year of hourly records (a climate file holds at most " +
         std::to_string(kLargestClimateFile) + " bytes)";
}

namespace SiteInput {

namespace Limits = TORVE1::FieldLimits;

namespace {

// Lines of SITE.INP whose boxes the checks name.
enum Line { Latitude = 1, Longitude, Timem, Rotation, Climate, FDYear, FDMonth, FDDay, LDYear, LDMonth, LDDay };
constexpr int kTemperatureLine = 14;

std::string rangeLine(const char* text, Limits::Range r) {
  // The carriage return ends the sentence, so that several refusals joined into one message stay
  // on separate lines.
  return std::string(text) + vb::Str(r.low) + " - " + vb::Str(r.high) + ")\r";
}

// Changes only A to Z, byte for byte, so the length stays the same and a position found in the
// lowered text also fits the original line.
std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The rest of the line after the key (any letter case), left-trimmed;
// nothing when the line does not hold the key.
std::optional<std::string> lineEntry(const std::string& line, std::string_view key) {
  const auto pos = lowerAscii(line).find(key);
  if (pos == std::string::npos) return std::nullopt;
  return std::string(platform::trimLeftView(std::string_view(line).substr(pos + key.size()), platform::kBlanks));
}

std::string siteFile(const fs::path& caseFolder) {
  return platform::resolve(caseFolder / "SITE.INP").value_or(caseFolder / "SITE.INP").string();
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

// The temperature of one blank is trimmed to nothing by Check and FileLines, so it counts as not
// set.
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

// Collects every refusal instead of stopping at the first. The order of the tests matters: it is
// the order of the sentences in the message, and the form puts the focus on the first failure.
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
    // Value and limits are both rounded to float, so a number at the limit compares equal to it.
    // With an upper limit of 90, 90.000001 also rounds to 90 and is accepted.
    const float value = static_cast<float>(*read);
    // A whole number may carry a fraction of zero: 6.0 passes this test and 6.5 does not.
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
  // checkRange stands before && on purpose: the other way round, one bad date part would skip the
  // checks of the parts after it.
  datesOk = checkRange(FDMonth, "Month must be a value (", Limits::kMonth, true) && datesOk;
  datesOk = checkRange(FDDay, "Day must be a value (", Limits::kDay, true) && datesOk;
  datesOk = checkRange(LDYear, "Year must be a value (", Limits::kYear, true) && datesOk;
  datesOk = checkRange(LDMonth, "Month must be a value (", Limits::kMonth, true) && datesOk;
  datesOk = checkRange(LDDay, "Day must be a value (", Limits::kDay, true) && datesOk;

  const auto number = [&](int line) { return TORVE1::SafeVal(trimmed(line)).value_or(0.0); };
  // Packs a date into one number that sorts by time: 2023, 6, 15 becomes (2023 * 100 + 6) * 100 +
  // 15 = 20230615. A part without a usable value counts as 0. Equal first and last dates pass.
  const double first = (number(FDYear) * 100 + number(FDMonth)) * 100 + number(FDDay);
  const double last = (number(LDYear) * 100 + number(LDMonth)) * 100 + std::nearbyint(number(LDDay));
  if (first > last) {
    // The period test below runs only when all six parts are in range and in order, so a single
    // bad date part does not add a second complaint about the length.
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
  // A blank temperature is allowed here and refused below only when the fixed temperature is on.
  // The order inside the condition matters: !value is tested before *value is used.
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

// Without a SITE.INP the defaults of WithoutFile come back with an untouched result. Switch
// problems are looked up only when the read reports the file as found, and they name the file so
// that the user can locate the line.
CaseSite ReadCase(const fs::path& caseFolder) {
  CaseSite site;
  site.values = WithoutFile();
  if (!TORVE1::FileExists(caseFolder / "SITE.INP")) return site;
  TORVE1::SiteLines lines{};
  site.result = TORVE1::ReadSiteInp(lines, caseFolder);
  site.values = FromFile(lines);
  if (!site.result.found) return site;
  const std::string file = siteFile(caseFolder);
  for (const auto& problem : TORVE1::SiteOptionProblems(lines)) {
    if (problem.line == 12) site.noSunProblem = problem.at(file);
    if (problem.line == 13) site.fixedTemperatureProblem = problem.at(file);
  }
  return site;
}

// Callers must test message, not failures: a bad switch alone fills the message and leaves the
// list empty. The switch problems come from the file read, so they persist until the caller clears
// them in read.
CheckResult CheckAgainst(const CaseSite& read, const Values& values) {
  CheckResult result;
  result.failures = Check(values);
  bool asRead = true;  // every refused text is still the one SITE.INP gave
  for (const Failure& failure : result.failures) {
    const auto line = static_cast<std::size_t>(failure.line);
    // Texts are compared exactly, untrimmed. The closing note is added only if every refused text
    // is unchanged since reading; one refused text that was edited suppresses it for the whole
    // message.
    const bool same = failure.line == kTemperatureLine ? values.temperature == read.values.temperature
                                                       : values.boxes.at(line) == read.values.boxes.at(line);
    if (!same) asRead = false;
  }
  result.message = FailureMessage(result.failures);
  for (const std::string* problem : {&read.noSunProblem, &read.fixedTemperatureProblem})
    if (!problem->empty()) result.message += *problem + "\r";
  if (!result.failures.empty() && asRead) result.message += AsReadNote();
  return result;
}

// Nothing is written while a check fails. checkFailed tells the two kinds of problem apart, and
// ShowMessages needs it to pick the encoding. written is set last, after the file is stored and
// any modules are marked.
Outcome Save(const fs::path& caseFolder, const CaseSite& read, const Values& values, bool changed) {
  Outcome outcome;
  if (std::string message = CheckAgainst(read, values).message; !message.empty()) {
    outcome.checkFailed = true;
    outcome.problem = std::move(message);
    return outcome;
  }
  if (!TORVE1::WriteSiteInp(FileLines(values), caseFolder, &outcome.problem)) return outcome;
  if (changed) TORVE1::MarkModulesToRun(caseFolder.string(), false, false, false, false, true, true);
  outcome.written = true;
  return outcome;
}

// The outer optional is empty when the file cannot be read, the inner one when no line holds the
// key. problem is filled only for a file that is too large; other read failures leave it empty.
std::optional<std::optional<std::string>> ClimateEntry(const QString& climate, std::string_view key,
                                                       std::string& problem) {
  problem.clear();
  const QString path = climate.trimmed();
  if (path.isEmpty()) return std::nullopt;
  const auto found = platform::resolve(path.toStdString());
  if (!found) return std::nullopt;
  std::error_code error;
  if (fs::file_size(*found, error) == static_cast<std::uintmax_t>(-1) || error) return std::nullopt;
  // The size is tested before reading because a file with lone CR line ends has no LF to stop
  // getline and would be loaded as one piece.
  if (problem = ClimateFileSizeProblem(*found); !problem.empty()) return std::nullopt;
  std::ifstream in(*found, std::ios::binary);
  if (!in) return std::nullopt;
  // Line by line up to the first line holding the key; line ends are LF,
  // CR LF or a lone CR (an empty line holds no key).
  std::string piece;
  while (std::getline(in, piece)) {
    // Splits the piece at each CR. For "abc\r", left over from a CR LF end, the first pass gives
    // "abc" and the second an empty line at from = 4, which is a valid start for substr; then from
    // = 5 ends the loop.
    for (std::size_t from = 0; from <= piece.size();) {
      const std::size_t cr = std::min(piece.find('\r', from), piece.size());
      const std::string line = TORVE1::Trim(std::string_view(piece).substr(from, cr - from));
      if (auto rest = lineEntry(line, key)) return rest;
      from = cr + 1;
    }
  }
  // The loop also ends on a read error, and that must not be taken for a missing key.
  if (in.bad()) return std::nullopt;
  // The outer optional is filled and the inner one empty: read to the end, key not found.
  // Returning nullopt would report an unreadable file instead.
  return std::optional<std::string>();
}

// Takes the text up to the first space, so "59.3 N" gives "59.3". Without a space find returns
// npos and the whole entry is kept.
std::string HeaderNumber(const std::string& entry) { return entry.substr(0, entry.find(' ')); }

// "2023.1.5" gives "2023", "1" and "5"; parts that are absent stay empty, so "2023.1" has no day.
// Text after a third dot is dropped. The parts are neither trimmed nor checked here.
std::array<std::string, 3> DateParts(const std::string& entry) {
  std::array<std::string, 3> parts{};
  const auto dot1 = entry.find('.');
  parts[0] = entry.substr(0, dot1);
  if (dot1 == std::string::npos) return parts;
  const auto dot2 = entry.find('.', dot1 + 1);
  parts[1] = entry.substr(dot1 + 1, dot2 == std::string::npos ? std::string::npos : dot2 - dot1 - 1);
  if (dot2 == std::string::npos) return parts;
  const auto dot3 = entry.find('.', dot2 + 1);
  parts[2] = entry.substr(dot2 + 1, dot3 == std::string::npos ? std::string::npos : dot3 - dot2 - 1);
  return parts;
}

// Stops at the first unreadable result with read still false, and by then values may be partly
// emptied, so the caller must not save them. A key that is not found only adds a warning and
// leaves its boxes empty. changed errs on the side of true: refilling a box with the same text
// counts too.
HeaderRead FillFromClimateFile(const QString& climate, Values& values) {
  HeaderRead header;
  // A box emptied or filled changes when it held or now holds a text.
  const auto numberBox = [&](int line, std::string_view key, const char* missing) {
    std::string& box = values.boxes[static_cast<std::size_t>(line)];
    header.changed = header.changed || !box.empty();
    box.clear();
    const auto entry = ClimateEntry(climate, key, header.problem);
    if (!entry) return false;
    if (*entry) {
      box = HeaderNumber(**entry);
      header.changed = header.changed || !box.empty();
    } else {
      header.warnings.push_back(QString::fromLatin1(missing) + climate);
    }
    return true;
  };
  const auto dateBoxes = [&](std::string_view key, int yearLine, const char* missing) {
    const auto entry = ClimateEntry(climate, key, header.problem);
    if (!entry) return false;
    if (!*entry) {
      header.warnings.push_back(QString::fromLatin1(missing) + climate);
      return true;
    }
    const auto parts = DateParts(**entry);
    for (std::size_t n = 0; n < parts.size(); ++n) {
      values.boxes[static_cast<std::size_t>(yearLine) + n] = parts[n];
      header.changed = header.changed || !parts[n].empty();
    }
    return true;
  };
  if (!numberBox(Latitude, "latitude:", " No entry for the latitude was found in the climate data file ") ||
      !numberBox(Longitude, "longitude:", " No entry for the longitude was found in the climate data file ") ||
      !numberBox(Timem, "time meridian:", " No entry for the time meridian was found in the climate data file "))
    return header;
  // All six date boxes are emptied before either date is read, so a missing entry cannot leave a
  // date of the previous climate file.
  for (int line = FDYear; line <= LDDay; ++line) {
    std::string& box = values.boxes[static_cast<std::size_t>(line)];
    header.changed = header.changed || !box.empty();
    box.clear();
  }
  header.read = dateBoxes("1:st day:", FDYear, " No entry for the Start date was found in the climate data file ") &&
                dateBoxes("last day:", LDYear, " No entry for the End date was found in the climate data file ");
  return header;
}

// read stays as the file gave it, because Save compares the new values with it and takes the
// switch problems from it. If the header cannot be read, the function returns before saving and
// SITE.INP is left untouched. An absent rotation keeps the one already stored.
ClimateOutcome SetClimate(const fs::path& caseFolder, const QString& climate, const std::optional<QString>& rotation) {
  ClimateOutcome outcome;
  const CaseSite read = ReadCase(caseFolder);
  outcome.values = read.values;
  bool changed = platform::fromCp1252(outcome.values.boxes[Climate]) != climate;
  outcome.values.boxes[Climate] = platform::toCp1252(climate);
  outcome.header = FillFromClimateFile(climate, outcome.values);
  if (!outcome.header.read) return outcome;
  changed = changed || outcome.header.changed;
  if (rotation) {
    changed = changed || platform::fromCp1252(outcome.values.boxes[Rotation]) != *rotation;
    outcome.values.boxes[Rotation] = platform::toCp1252(*rotation);
  }
  outcome.saved = Save(caseFolder, read, outcome.values, changed);
  return outcome;
}

// A refusal from the checks is cp1252 text, while a write error is decoded as UTF-8; mixing them
// up would garble characters outside ASCII.
void ShowMessages(const Outcome& outcome) {
  if (outcome.written || outcome.problem.empty()) return;
  Dialogs::MsgBox(outcome.checkFailed ? platform::fromCp1252(outcome.problem) : QString::fromStdString(outcome.problem),
                  Dialogs::vbExclamation, QString::fromLatin1(kCheckTitle));
}

void ShowMessages(const ClimateOutcome& outcome) {
  for (const QString& warning : outcome.header.warnings)
    Dialogs::MsgBox(warning, Dialogs::vbExclamation, QString::fromLatin1(kHeaderTitle));
  // With an unread header no save was attempted, so there is no outcome to show.
  if (outcome.header.read) ShowMessages(outcome.saved);
}

// Passes changed as true even if the switch was already on, so a successful save always marks the
// modules. The other values are still checked, and a bad one among them prevents the write.
Outcome SetNoSun(const fs::path& caseFolder) {
  CaseSite read = ReadCase(caseFolder);
  Values values = read.values;
  values.noSun = true;
  // The tick is clicked: the file's no-sun switch no longer counts.
  read.noSunProblem.clear();
  return Save(caseFolder, read, values, true);
}

}  // namespace SiteInput
