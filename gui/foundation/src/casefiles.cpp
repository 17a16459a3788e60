// Readers and writers of SITE.INP, GENPARS.INP, FORCEVEN.INP, ADVCONN.INP,
// FLUIDS.INP, OUTPUT.INP and MISCHED.INP.
#include "foundation/casefiles.h"

#include "casefile_lines.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "foundation/numberlimits.h"

#include <platform/vbnum.h>

#include <algorithm>
#include <optional>

namespace TORVE1 {

namespace {

using filelines::atLine;


constexpr std::string_view kTab = "\t";

// Counting stops at the separators: two TABs mean three fields, so the readers of three-field
// lines test for fewer than 2 before they pick fields. Loading trims blanks only, so a TAB at
// either end of a line still counts.
std::size_t countTabs(std::string_view line) {
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
}

// Reads a file of a fixed number of lines into lines[1..count]; returns how
// many it set. Reports a shorter file and non-empty lines beyond the count.
template <std::size_t N>
int readFixedLines(const filelines::Loaded& file, std::array<std::string, N>& lines, FileReadResult& result) {
  // Element 0 of the array is never used, which keeps indexes equal to line numbers; an array of 8
  // therefore stands for a file of 7 lines.
  constexpr int count = static_cast<int>(N) - 1;
  const int available = static_cast<int>(std::min<std::size_t>(file.lines.size(), count));
  // Elements past the end of a short file are left untouched, so they keep whatever the caller put
  // there.
  for (int n = 1; n <= available; ++n) lines[n] = file.lines[n - 1];
  if (available < count)
    result.problems.push_back(atLine(file.file, available + 1,
                                     "the file ends after " + std::to_string(available) + " of its " +
                                         std::to_string(count) + " lines"));
  // Empty lines at the end are accepted. The first non-empty extra line is reported and ends the
  // loop, so a long tail gives one problem, not one per line.
  for (std::size_t i = count; i < file.lines.size(); ++i) {
    if (file.lines[i].empty()) continue;
    result.problems.push_back(atLine(file.file, i + 1, "more than " + std::to_string(count) + " lines; the rest is not read"));
    break;
  }
  // Callers need this number to tell lines that came from the file from elements that still hold
  // older values.
  return available;
}

// Writes lines[1..N-1], each trimmed.
template <std::size_t N>
bool writeFixedLines(const std::filesystem::path& target, const std::array<std::string, N>& lines,
                     std::string* error) {
  // Lines are collected first and written in one go, so a refusal halfway leaves the existing file
  // as it was.
  std::vector<std::string> out;
  for (std::size_t n = 1; n < N; ++n) {
    // A TAB is allowed here because the whole line is one value and nothing splits it into fields.
    if (!filelines::fieldFits(lines[n], true))
      return filelines::refuse(error, target, "line " + std::to_string(n) + " holds a line break");
    out.push_back(TORVE1::Trim(lines[n]));
  }
  return filelines::writeLines(target, out, error);
}

// Writes one line per row, the fields trimmed and joined by TABs.
bool writeTabRows(const std::filesystem::path& target, const std::vector<std::vector<const std::string*>>& rows,
                  std::string* error) {
  // The rows hold pointers to strings the caller owns. They must not be null and must stay valid
  // until this function returns.
  std::vector<std::string> out;
  out.reserve(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      // The check runs on the untrimmed field. A TAB inside it would move every later field of the
      // row one place on when the file is read back.
      if (!filelines::fieldFits(*rows[r][k], false))
        return filelines::refuse(error, target,
                                 "field " + std::to_string(k + 1) + " of row " + std::to_string(r + 1) +
                                     " holds a TAB or a line break");
      // The TAB goes before each field except the first, so a row does not end with a separator.
      if (k > 0) line += '\t';
      line += TORVE1::Trim(*rows[r][k]);
    }
    out.push_back(std::move(line));
  }
  return filelines::writeLines(target, out, error);
}

// Checks one number of a case file against its limit: the trimmed text when
// it passes, otherwise the problem "<file> line n: ..." and `fallback`.
std::string checkedNumber(const std::string& text, const NumberLimit& limit, std::string_view what,
                          const filelines::Loaded& file, std::size_t line, FileReadResult& result,
                          std::string fallback) {
  // LimitedField fills this text when it refuses the value. A value that passes is returned as it
  // was typed, apart from trimming, and is not reformatted.
  std::string problem;
  if (LimitedField(text, limit, what, problem)) return TORVE1::Trim(text);
  result.problems.push_back(atLine(file.file, line, problem));
  return fallback;
}

GenParsLines genParsWithoutFile() {
  const GenParsBoxTexts boxes = GenParsFormBoxes ? GenParsFormBoxes() : GenParsBoxTexts{};
  return {"", "Y", boxes.reflect, boxes.rSoil, boxes.exter, boxes.inter, boxes.loops, "Y"};
}

}  // namespace

// SITE.INP ----------------------------------------------------------------

FileReadResult ReadSiteInp(SiteLines& lines, const std::filesystem::path& caseFolder) {
  // Without a file the caller's lines stay unchanged. A value that fails a check below is reported
  // but kept in the lines; no fallback replaces it.
  FileReadResult result;
  const auto file = filelines::load(caseFolder, "SITE.INP", result);
  if (!file) return result;
  const int read = readFixedLines(*file, lines, result);
  // The numbers the site form writes and DAT3.DAT carries to the engines;
  // the climate file (line 5) is not judged here.
  namespace L = FieldLimits;
  static constexpr L::NumberField kNumbers[] = {
      {1, "latitude", L::kLatitude, false},        {2, "longitude", L::kLongitude, false},
      {3, "time meridian", L::kTimeMeridian, false}, {4, "rotation", L::kRotation, false},
      {6, "first year", L::kYear, true},           {7, "first month", L::kMonth, true},
      {8, "first day", L::kDay, true},             {9, "last year", L::kYear, true},
      {10, "last month", L::kMonth, true},         {11, "last day", L::kDay, true},
  };
  for (const L::NumberField& n : kNumbers) {
    // The short file has already been reported once; judging these elements would blame the file
    // for values it does not hold.
    if (n.index > read) continue;
    const std::string problem = L::FieldProblem(lines[n.index], n);
    if (!problem.empty()) result.problems.push_back(atLine(file->file, static_cast<std::size_t>(n.index), problem));
  }
  // This check sees the whole array and cannot know how much was read, so problems on lines past
  // the end of the file are dropped here.
  for (const SiteLineProblem& p : SiteOptionProblems(lines))
    if (p.line <= read) result.problems.push_back(p.at(file->file));
  return result;
}

// Adds the file name only when asked, so the option checks can also run on lines that have not
// come from a file.
std::string SiteLineProblem::at(const std::string& file) const {
  return atLine(file, static_cast<std::size_t>(line), message);
}

std::vector<SiteLineProblem> SiteOptionProblems(const SiteLines& lines) {
  std::vector<SiteLineProblem> problems;
  const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  // A text VAK would get cut to its first characters.
  const auto fits = [&](int line, const char* what) {
    // Trimming comes before the length test, so blanks around the text do not count towards the
    // limit.
    const std::string text = Trim(lines[static_cast<std::size_t>(line)]);
    if (text.size() <= kSiteOptionChars) return true;
    problems.push_back({line, std::string(what) + " " + quoted(text) + " is longer than the " +
                                  std::to_string(kSiteOptionChars) + " characters DAT4.DAT holds"});
    return false;
  };
  // A switch is a whole number 0 or 1 ("1.0" reads as 1).
  const auto switchValue = [&](int line, const char* what) -> std::optional<bool> {
    // The length problem is already recorded. An empty result means the switch could not be read,
    // which is different from a switch that is off.
    if (!fits(line, what)) return std::nullopt;
    const std::string text = Trim(lines[static_cast<std::size_t>(line)]);
    // Text must pass as a plain number before its value is taken. "1.0" then gives true, while "2"
    // reaches the problem below.
    const auto value = IsPlainNumber(text) ? SafeVal(text) : std::nullopt;
    if (value && (*value == 0 || *value == 1)) return *value == 1;
    problems.push_back({line, std::string(what) + " " + quoted(text) + " is not 0 or 1"});
    return std::nullopt;
  };
  // The result is not needed; the call is made for the problem it may record.
  switchValue(12, "no-sun switch");
  const std::optional<bool> fixed = switchValue(13, "fixed outdoor temperature switch");
  if (fits(14, "fixed outdoor temperature")) {
    const std::string text = Trim(lines[14]);
    const FieldLimits::Range range = FieldLimits::kOutdoorTemperature;
    std::string problem;
    // A failed range test leaves its wording in `problem`, which both branches below extend.
    const bool inRange = FieldNumber(text, range.low, range.high, "fixed outdoor temperature", problem).has_value();
    // The value that stands for no temperature is recognised by number, not by spelling.
    const bool none = IsPlainNumber(text) && SafeVal(text) == kNoOutdoorTemperature;
    // With the switch on, the temperature must lie in the range and the value for none is not
    // enough. With the switch off, or unreadable and so taken as off, that value is accepted as
    // well.
    if (fixed.value_or(false) && !inRange)
      problems.push_back({14, problem + " (the fixed outdoor temperature is on)"});
    else if (!inRange && !none)
      problems.push_back({14, problem + ", nor " + RangeNumberText(kNoOutdoorTemperature) + " for none"});
  }
  return problems;
}

// Refuses only line breaks. The number and option checks are not repeated here, so a caller that
// wants them must run them first.
bool WriteSiteInp(const SiteLines& lines, const std::filesystem::path& caseFolder, std::string* error) {
  return writeFixedLines(caseFolder / "SITE.INP", lines, error);
}

// GENPARS.INP -------------------------------------------------------------

FileReadResult ReadGenParsInp(GenParsLines& lines, const std::filesystem::path& caseFolder) {
  FileReadResult result;
  const auto file = filelines::load(caseFolder, "GENPARS.INP", result);
  // A missing file counts as zero lines read, so the step below fills every line and the caller
  // still gets a complete set.
  const int read = file ? readFixedLines(*file, lines, result) : 0;
  if (read < kGenParsLines) {
    const GenParsLines defaults = genParsWithoutFile();
    for (int n = read + 1; n <= kGenParsLines; ++n) lines[n] = defaults[n];
  }
  // Lines 2 to 6 go to the engine as numbers; an empty line leaves the
  // form's value, "-1" on line 5 stands for a calculated coefficient.
  struct Number {
    int line;
    const NumberLimit& limit;
    const char* what;
  };
  static const Number numbers[] = {{2, CaseLimits::Reflectivity, "ground reflectivity"},
                                   {3, CaseLimits::SoilResistance, "soil resistance"},
                                   {4, CaseLimits::FilmCoefficient, "exterior film coefficient"},
                                   {5, CaseLimits::FilmCoefficient, "interior film coefficient"},
                                   {6, CaseLimits::Loops, "loops of the first day"}};
  // Fetched at the first value that needs checking and then reused, so this loop asks the form for
  // its texts at most once.
  GenParsLines defaults{};
  bool haveDefaults = false;
  for (const Number& n : numbers) {
    // Lines filled from the defaults did not come from the file, so they are not judged or
    // reported against it.
    if (!file || n.line > read) continue;
    std::string& text = lines[static_cast<std::size_t>(n.line)];
    const std::string t = TORVE1::Trim(text);
    if (t.empty() || (n.line == 5 && t == "-1")) continue;
    if (!haveDefaults) defaults = genParsWithoutFile(), haveDefaults = true;
    text = checkedNumber(text, n.limit, n.what, *file, static_cast<std::size_t>(n.line), result,
                         defaults[static_cast<std::size_t>(n.line)]);
  }
  return result;
}

bool WriteGenParsInp(const GenParsLines& lines, const std::filesystem::path& caseFolder, std::string* error) {
  return writeFixedLines(caseFolder / "GENPARS.INP", lines, error);
}

// FORCEVEN.INP ------------------------------------------------------------

FileReadResult ReadForceVenInp(std::vector<ForceVenRow>& rows, const std::vector<std::string>& pairList,
                               const std::filesystem::path& caseFolder) {
  // The pair list decides which rows exist and in what order, each starting with flow "0". The
  // file only overlays flows and never adds a row, so a missing file still gives a usable table.
  FileReadResult result;
  rows.clear();
  for (const std::string& pair : pairList) {
    std::string from = TORVE1::Trim(LeftOf(pair, " -> "));
    std::string to = TORVE1::Trim(RightOf(pair, " -> "));
    // Pairs with "-1" at either end get no row. Ends of "0" are kept here, although ReadAdvConnInp
    // drops them.
    if (from == "-1" || to == "-1") continue;
    rows.push_back({std::move(from), std::move(to), "0"});
  }
  const auto file = filelines::load(caseFolder, "FORCEVEN.INP", result);
  if (!file) return result;
  for (std::size_t i = 0; i < file->lines.size(); ++i) {
    const std::string& line = file->lines[i];
    if (line.empty()) continue;
    if (countTabs(line) < 2) {
      result.problems.push_back(atLine(file->file, i + 1, "not from-volume, TAB, to-volume, TAB, flow"));
      continue;
    }
    // Volumes are compared as trimmed text, not as numbers, so "01" does not match "1".
    const std::string from = TORVE1::Trim(FieldN(line, kTab, 1));
    const std::string to = TORVE1::Trim(FieldN(line, kTab, 2));
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const ForceVenRow& r) { return r.from == from && r.to == to; });
    // A line whose pair is not in the list is passed over without a problem. When a pair occurs
    // twice in the file, the later line decides.
    if (row != rows.end())
      row->flow = checkedNumber(AfterFieldN(line, kTab, 2), CaseLimits::Flow,
                                "flow " + from + " -> " + to + " (l/s)", *file, i + 1, result, "0");
  }
  return result;
}

bool WriteForceVenInp(const std::vector<ForceVenRow>& rows, const std::filesystem::path& caseFolder,
                      std::string* error) {
  // Holds pointers into `rows`, which stays unchanged until the write is done.
  std::vector<std::vector<const std::string*>> fields;
  for (const auto& row : rows) fields.push_back({&row.from, &row.to, &row.flow});
  return writeTabRows(caseFolder / "FORCEVEN.INP", fields, error);
}

// ADVCONN.INP -------------------------------------------------------------

FileReadResult ReadAdvConnInp(std::vector<AdvConnRow>& rows, const std::vector<VolumePair>& elementPairs,
                              const std::filesystem::path& caseFolder) {
  // As with forced ventilation, the rows come from the current elements and the file only fills in
  // their numbers.
  FileReadResult result;
  rows.clear();
  for (const VolumePair& pair : elementPairs) {
    std::string a = TORVE1::Trim(pair.front);
    std::string b = TORVE1::Trim(pair.back);
    // Outdoor and ground have no advection.
    if (a == "0" || a == "-1" || b == "0" || b == "-1") continue;
    // Putting the smaller text first gives both directions one label: the pairs 1, 3 and 3, 1 both
    // become "1 - 3".
    if (b < a) a.swap(b);
    std::string label = a + " - " + b;
    // Several elements may join the same two volumes, yet the pair must have a single row.
    if (std::none_of(rows.begin(), rows.end(), [&](const AdvConnRow& r) { return r.label == label; }))
      rows.push_back({std::move(label), "0", "0"});
  }
  const auto file = filelines::load(caseFolder, "ADVCONN.INP", result);
  if (!file) return result;
  for (std::size_t i = 0; i < file->lines.size(); ++i) {
    const std::string& line = file->lines[i];
    if (line.empty()) continue;
    if (line.find('-') == std::string::npos || countTabs(line) < 2) {
      result.problems.push_back(atLine(file->file, i + 1, "not \"a - b\", TAB, distance, TAB, area"));
      continue;
    }
    // Both ends are cut at the dash and trimmed, as the row labels are below, so "1-3" in the file
    // matches the label "1 - 3". The ends are not swapped here and must stand in the label's
    // order.
    const std::string a = TORVE1::Trim(LeftOf(line, "-"));
    const std::string b = TORVE1::Trim(TextBetween(line, "-", kTab));
    for (AdvConnRow& row : rows) {
      if (TORVE1::Trim(LeftOf(row.label, "-")) != a || TORVE1::Trim(RightOf(row.label, "-")) != b) continue;
      // Distance and area are checked separately, so a refused distance becomes "0" while a good
      // area on the same line is kept.
      row.distance = checkedNumber(FieldN(line, kTab, 2), CaseLimits::AdvectionDistance, "distance (m)", *file,
                                   i + 1, result, "0");
      row.area = checkedNumber(AfterFieldN(line, kTab, 2), CaseLimits::AdvectionArea, "area (m2)", *file, i + 1,
                               result, "0");
    }
  }
  return result;
}

bool WriteAdvConnInp(const std::vector<AdvConnRow>& rows, const std::filesystem::path& caseFolder,
                     std::string* error) {
  std::vector<std::vector<const std::string*>> fields;
  for (const auto& row : rows) fields.push_back({&row.label, &row.distance, &row.area});
  return writeTabRows(caseFolder / "ADVCONN.INP", fields, error);
}

// FLUIDS.INP --------------------------------------------------------------

FileReadResult ReadFluidsInp(std::vector<FluidRow>& rows, int volumeCount, const std::filesystem::path& caseFolder) {
  FileReadResult result;
  rows.clear();
  // Volume v sits at index v - 1, and each volume starts with fluid "1" until a line of the file
  // says otherwise.
  for (int v = 1; v <= volumeCount; ++v) rows.push_back({std::to_string(v), "1"});
  const auto file = filelines::load(caseFolder, "FLUIDS.INP", result);
  if (!file) return result;
  for (std::size_t i = 0; i < file->lines.size(); ++i) {
    const std::string& line = file->lines[i];
    if (line.empty()) continue;
    const std::string volume = TORVE1::Trim(LeftOf(line, kTab));
    const auto v = filelines::roundedValue(volume);
    // The empty result must be tested first, before the value is used. Rounding comes earlier
    // still: "2.5" counts as volume 2 and passes.
    if (!v || *v < 1 || *v > kMaxVolumes) {
      result.problems.push_back(atLine(file->file, i + 1, "volume \"" + volume + "\" outside 1 to 8"));
      continue;
    }
    if (*v > volumeCount) continue;  // a volume the elements no longer name
    // The two tests above keep the index between 0 and volumeCount - 1. The volume text is stored
    // as the file spells it, and a later line for the same volume replaces an earlier one.
    rows[*v - 1] = {volume, checkedNumber(RightOf(line, kTab), CaseLimits::FluidCode, "fluid code", *file, i + 1,
                                          result, "1")};
  }
  return result;
}

bool WriteFluidsInp(const std::vector<FluidRow>& rows, const std::filesystem::path& caseFolder,
                    std::string* error) {
  std::vector<std::vector<const std::string*>> fields;
  for (const auto& row : rows) fields.push_back({&row.volume, &row.fluid});
  return writeTabRows(caseFolder / "FLUIDS.INP", fields, error);
}

// OUTPUT.INP --------------------------------------------------------------

FileReadResult ReadOutputInp(OutputHeader& header, OutputTicks& ticks, const std::filesystem::path& caseFolder) {
  // Header and ticks are not cleared here. Without a file, or for volumes the file does not name,
  // they keep what the caller put in, so the caller must set the starting values.
  FileReadResult result;
  const auto file = filelines::load(caseFolder, "OUTPUT.INP", result);
  if (!file) return result;
  const std::size_t headerLines = std::min<std::size_t>(file->lines.size(), kOutputHeaderLines);
  for (std::size_t n = 1; n <= headerLines; ++n)
    header[n] = checkedNumber(file->lines[n - 1], n == 1 ? CaseLimits::OutputType : CaseLimits::OutputTick,
                              n == 1 ? "output type" : "file tick", *file, n, result, "0");
  if (headerLines < kOutputHeaderLines)
    result.problems.push_back(atLine(file->file, headerLines + 1,
                                     "the file ends after " + std::to_string(headerLines) + " of its 3 header lines"));
  // Volume rows start after the header. When the header itself is short, this loop does not run.
  for (std::size_t i = kOutputHeaderLines; i < file->lines.size(); ++i) {
    const std::string& line = file->lines[i];
    if (line.empty()) continue;
    const std::string volume = TORVE1::Trim(FieldN(line, kTab, 1));
    const auto v = filelines::roundedValue(volume);
    if (!v || *v < 1 || *v > kMaxVolumes) {
      result.problems.push_back(atLine(file->file, i + 1, "volume \"" + volume + "\" outside 1 to 8"));
      continue;
    }
    // Field 1 is the volume number, so tick k stands in field k + 1.
    for (int k = 1; k <= kOutputTicks; ++k) {
      const std::string tick = TORVE1::Trim(FieldN(line, kTab, k + 1));
      // A missing tick is a clear one.
      ticks[*v][k] = tick.empty() ? tick : checkedNumber(tick, CaseLimits::OutputTick, "tick", *file, i + 1, result, "0");
    }
  }
  return result;
}

bool WriteOutputInp(const OutputChoice& choice, const std::filesystem::path& caseFolder, std::string* error) {
  const std::filesystem::path target = caseFolder / "OUTPUT.INP";
  // All checks come before the first line is built, so a refused choice leaves an existing file
  // untouched.
  if (choice.outputType < 0 || choice.outputType > 2)
    return filelines::refuse(error, target, "output type " + std::to_string(choice.outputType) + " is not 0, 1 or 2");
  if (choice.volumes.size() > static_cast<std::size_t>(kMaxVolumes))
    return filelines::refuse(error, target, "more than 8 volumes");
  // TickComfort counts from 1 and the tick list from 0, hence the subtraction.
  const auto comfortVolumes = std::count_if(choice.volumes.begin(), choice.volumes.end(),
                                            [](const auto& t) { return t[TickComfort - 1]; });
  if (comfortVolumes > 1) return filelines::refuse(error, target, "more than one volume chosen for comfort");

  // A tick that is on is written as -1, the same value the volume rows below use.
  const auto tick = [](bool on) { return on ? -1 : 0; };
  std::vector<std::string> lines{std::to_string(choice.outputType), vb::PrintForm(tick(choice.hourlyVolumeResults)),
                                 vb::PrintForm(tick(choice.hourlySurfaceTemperatures))};
  for (std::size_t v = 0; v < choice.volumes.size(); ++v) {
    // A volume's number is its position in the list, starting at 1, so the order of choice.volumes
    // matters.
    std::string line = std::to_string(v + 1) + "\t";
    // Here the TAB follows each tick, so the line ends with one, unlike the rows of writeTabRows.
    // Ticks on and off for the first volume start the line as 1, TAB, -1, TAB, 0, TAB.
    for (const bool on : choice.volumes[v]) line += (on ? "-1\t" : "0\t");
    lines.push_back(std::move(line));
  }
  return filelines::writeLines(target, lines, error);
}

// MISCHED.INP -------------------------------------------------------------

FileReadResult ReadMischedInp(CurtainSchedule& months, const std::filesystem::path& caseFolder) {
  FileReadResult result;
  // Every month is reset first, so months absent from a missing or short file have default
  // contents, not those of an earlier case.
  for (int m = 1; m <= kScheduleMonths; ++m) months[m] = MonthCurtain{};
  const auto file = filelines::load(caseFolder, "MISCHED.INP", result);
  if (!file) return result;
  // Counts non-empty lines, and this count alone decides the month; the number in the first field
  // is not read. An empty line between two months therefore shifts nothing.
  int m = 0;
  for (std::size_t i = 0; i < file->lines.size(); ++i) {
    const std::string& line = file->lines[i];
    if (line.empty()) continue;
    // Tested before the count goes up, so a thirteenth month is reported without touching the
    // array beyond month 12.
    if (m == kScheduleMonths) {
      result.problems.push_back(atLine(file->file, i + 1, "more than 12 months; the rest is not read"));
      break;
    }
    ++m;
    // A malformed line is reported but still takes its month; skipping it would move all later
    // months one place forward.
    if (countTabs(line) < 2)
      result.problems.push_back(atLine(file->file, i + 1, "not month, TAB, type, TAB, hour flags"));
    months[m].type = TORVE1::Trim(FieldN(line, kTab, 2));
    months[m].flags = TORVE1::Trim(AfterFieldN(line, kTab, 2));
  }
  return result;
}

bool WriteMischedInp(const CurtainSchedule& months, const std::filesystem::path& caseFolder, std::string* error) {
  const std::filesystem::path target = caseFolder / "MISCHED.INP";
  std::vector<std::string> lines;
  for (int m = 1; m <= kScheduleMonths; ++m) {
    // The reader splits type and flags at TABs, so a TAB inside either would change where the
    // flags begin.
    if (!filelines::fieldFits(months[m].type, false) || !filelines::fieldFits(months[m].flags, false))
      return filelines::refuse(error, target, "month " + std::to_string(m) + " holds a TAB or a line break");
    // Each month gets a line even when type and flags are empty. Its number and TABs keep it from
    // being an empty line, which the reader would skip and so misplace the months after it.
    lines.push_back(std::to_string(m) + "\t" + months[m].type + "\t" + months[m].flags);
  }
  return filelines::writeLines(target, lines, error);
}

}  // namespace TORVE1
