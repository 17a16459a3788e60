/*
 * Builds the text of Wndw.Lib from the global glass, gas and window-type tables and writes it to
 * the project folder. CreateWndw_Lib clears and reloads the tables, then hands over to
 * WriteWindowLibrary, which has WindowLibraryLines format the three sections in order. Errors
 * gather in a WriteResult instead of stopping the build at the first one: an entry in problems
 * keeps the file from being written, while warnings travel along with a successful write. The
 * tables are shared global state, so WriteWindowLibrary and WindowLibraryLines need them loaded
 * beforehand.
 */
#include "run/wndwlib.h"

#include "inputwriter.h"

#include "foundation/dialogs.h"
#include "foundation/glazinglibs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/runstatus.h"

#include <array>
#include <charconv>
#include <cmath>

namespace EngineInput {

namespace fs = std::filesystem;
using TORVE2::GasTable;
using TORVE2::GlassTable;
using TORVE2::WindowTypeTable;

namespace {

constexpr int kMessageNoPanes = 322;
constexpr int kTitleNoPanes = 323;

// The value of a field the library checks have passed (a plain number
// within its range), or of one whose range the caller checks itself.
double value(std::string_view text) { return TORVE1::SafeVal(TORVE1::TrimView(text)).value_or(0); }

// The bounds keep the conversion inside the range of int; a value outside them, like a text that
// is no number, gives 0.
int nearest(std::string_view text) {
  const double v = value(text);
  return v > -1e9 && v < 1e9 ? vb::CInt(v) : 0;
}

// Gives a path for problem texts only. A file that cannot be resolved is still named, by its plain
// path in the project folder.
std::string libraryFile(const fs::path& projectFolder, const char* name) {
  return platform::resolve(projectFolder / name).value_or(projectFolder / name).string();
}

// Returns at least one field: an empty line gives one empty field, and a trailing tab adds an
// empty last one.
std::vector<std::string> splitTabs(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// A gas value or a gap width as the engines read it: they take a number's
// first 16 characters, so a longer text (leading zeros, many digits) is
// written as the shortest text of its single-precision value.
std::string engineNumberText(std::string_view stored) {
  // The shortest form of a float has at most 9 significant digits and so stays within 16
  // characters. For example, "0.02410000000000000" has 19 characters and becomes "0.0241", while
  // "0.0241" passes through as it stands.
  constexpr std::size_t kEngineNumberLength = 16;
  const std::string text = TORVE1::Trim(stored);
  if (text.size() <= kEngineNumberLength) return text;
  std::array<char, 32> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<float>(value(text))).ptr;
  return std::string(buffer.data(), end);
}

// The engines split the library into blank-separated words.
bool isOneWord(std::string_view name) { return !name.empty() && name.find(' ') == std::string_view::npos; }

// Collects the output lines and ties each message to a place in the output. It holds references
// only, so the lines, the result and the path must outlive it.
struct LineList {
  std::vector<std::string>& lines;
  WriteResult& result;
  const fs::path& file;

  // The number of the line that the next add() will append, counted from 1. A message about a line
  // must therefore be raised before that line is added.
  int current() const { return static_cast<int>(lines.size()) + 1; }
  void problem(const std::string& message) {
    result.problems.push_back(file.string() + " line " + std::to_string(current()) + ": " + message);
  }
  void warning(const std::string& message) {
    result.warnings.push_back(file.string() + " line " + std::to_string(current()) + ": " + message);
  }
  // A value that does not fit is recorded as a problem and replaced by blanks of the same width,
  // so the build goes on and later faults are found in the same run. The problem keeps this
  // placeholder from reaching the disk.
  std::string f(double v, int decimals, int width, const std::string& what) {
    if (auto text = CheckedField(v, decimals, width)) return *text;
    problem(what + ": " + vb::NumberText(v) + " does not fit F" + std::to_string(width) + "." + std::to_string(decimals));
    return std::string(static_cast<std::size_t>(width), ' ');
  }
  void add(std::string line) { lines.push_back(std::move(line)); }
};

// Falls back to the built-in English wording when the language table gives no text for the message
// or the title.
void noPanesMessage(int type, const std::string& name) {
  QString message = TORVE1::GetText(TORVE1::LanguageIndex, kMessageNoPanes);
  QString title = TORVE1::GetText(TORVE1::LanguageIndex, kTitleNoPanes);
  if (message.isEmpty()) message = QStringLiteral("A window type has no panes. The calculation is stopped.");
  if (title.isEmpty()) title = QStringLiteral("Window library");
  // The type is named with the library that holds it.
  message += QStringLiteral("\r\n") + QString::number(type) + QStringLiteral(" ") + platform::fromCp1252(name) +
             QStringLiteral(" (Wndtp.LIB)");
  Dialogs::MsgBox(message, Dialogs::vbOKOnly + Dialogs::vbExclamation, title);
}

}  // namespace

// The file is read as records of five lines: the glass name, two lines skipped here, then one
// tab-separated line for each state. With r = 0 the name is on line index 0 and the states on 3
// and 4. An incomplete record at the end is ignored, and if a name occurs twice the later record
// wins. A file that is missing or unreadable leaves found as it was set up, the same as an unknown
// glass.
SmartWindowStates GetSmartWindowStates(std::string_view glassName, const fs::path& projectFolder) {
  SmartWindowStates states;
  const auto found = platform::resolve(projectFolder / "SmartWState.dat");
  if (!found) return states;
  const auto bytes = platform::readFile(*found);
  if (!bytes) return states;
  const std::vector<std::string> lines = platform::splitLines(*bytes);
  const std::string wanted = TORVE1::Trim(glassName);
  for (std::size_t r = 0; r + 5 <= lines.size(); r += 5) {
    if (TORVE1::Trim(lines[r]) != wanted) continue;
    states.found = true;
    for (std::size_t s = 0; s < 2; ++s) {
      const std::string& line = lines[r + 3 + s];
      const std::vector<std::string> f = splitTabs(line);
      auto& out = states.state[s];
      // A short line yields empty texts for its absent fields. The library writer uses elements 1
      // to 3 only, not element 0.
      for (std::size_t k = 0; k < 3; ++k) out[k] = TORVE1::Trim(k < f.size() ? f[k] : "");
      out[3] = TORVE1::Trim(TORVE1::AfterFieldN(line, "\t", 3));
    }
  }
  return states;
}

// Builds the lines without writing them. Callers must look at result.problems before using them,
// since a refused glass or window type is left out or cut short while the section counts still
// include it. panelessTypes may be null; otherwise it receives the numbers of window types with 0
// panes.
std::vector<std::string> WindowLibraryLines(const fs::path& projectFolder, WriteResult& result,
                                            std::vector<int>* panelessTypes) {
  std::vector<std::string> lines;
  // The path serves the messages; WriteWindowLibrary sets it beforehand, and any other caller gets
  // the default name.
  const fs::path file = result.file.empty() ? projectFolder / "Wndw.Lib" : result.file;
  LineList out{lines, result, file};

  // Glass section.
  const std::string glassFile = libraryFile(projectFolder, "Glasstp.INP");
  const int glassCount = std::clamp(TORVE2::GlassCount, 0, TORVE2::kMaxGlassTypes);
  // A glass of code 5 is written as two entries, one per state, so each adds one to the count: 4
  // glasses with one of code 5 give 5.
  int smart = 0;
  for (int i = 1; i <= glassCount; ++i)
    if (value(GlassTable.at(i, 4)) == 5) ++smart;
  out.add(std::to_string(glassCount + smart) + " ! Number of glass types");
  out.add(" ");
  for (int i = 1; i <= glassCount; ++i) {
    const std::string name = TORVE1::Trim(GlassTable.at(i, 1));
    const std::string what = "Glasstp.INP glass " + std::to_string(i) + " (" + name + ")";
    if (!isOneWord(name)) out.problem(what + ": a glass name must be one word without blanks");
    // A value that is no number of its range is refused, never written as 0.
    const std::vector<TORVE2::RowProblem> refused = TORVE2::GlassValueProblems(i);
    for (const TORVE2::RowProblem& p : refused) result.problems.push_back(glassFile + ": " + p.message);
    if (!refused.empty()) continue;
    const double code = value(GlassTable.at(i, 4));
    // Code 4 is written as -4 when field 8 is 0; an empty field 8 reads as 0 and has the same
    // effect.
    const bool solarOnly = code == 4 && value(GlassTable.at(i, 8)) == 0;
    // The table holds percentages and the library fractions: 84 is written as 0.840. The line is
    // formatted before the code is examined because every kind of glass starts with it.
    const std::string nameLine = name + out.f(value(GlassTable.at(i, 2)) / 100, 3, 6, what + " front emissivity") +
                                 out.f(value(GlassTable.at(i, 3)) / 100, 3, 6, what + " back emissivity") + " " +
                                 (solarOnly ? std::string("-4") : vb::NumberText(code));
    if (code == 4) {
      out.add(nameLine);
    } else if (code == 5) {
      const SmartWindowStates states = GetSmartWindowStates(name, projectFolder);
      if (!states.found) out.warning(what + ": SmartWState.dat holds no states of this switchable glass; written as 0");
      // Skipped when no states were found, because that case is only a warning and the empty texts
      // then go out as 0.
      for (std::size_t s = 0; states.found && s < states.state.size(); ++s)
        for (std::size_t k = 1; k <= 3; ++k) {
          static constexpr const char* kValues[] = {"", "the transmittance (%)", "the front reflectance (%)",
                                                    "the back reflectance (%)"};
          std::string problem;
          if (!TORVE1::FieldNumber(states.state[s][k], TORVE2::GlassPercent.low, TORVE2::GlassPercent.high,
                                   "state " + std::to_string(s + 1) + " of the switchable glass " + name + ", " +
                                       kValues[k],
                                   problem))
            result.problems.push_back(libraryFile(projectFolder, "SmartWState.dat") + ": " + problem);
        }
      // Both states carry the same name line and follow each other directly, which matches the
      // extra entry counted above.
      for (const auto& state : states.state) {
        out.add(nameLine);
        const std::string of = "SmartWState.dat state of " + what;
        out.add(" " + out.f(value(state[1]) / 100, 2, 6, of + ": transmittance") +
                out.f(value(state[2]) / 100, 2, 6, of + ": front reflectance") +
                out.f(value(state[3]) / 100, 2, 6, of + ": back reflectance"));
        out.add(" ");
      }
    } else if (code == 2) {
      out.add(nameLine);
      out.add(" " + out.f(value(GlassTable.at(i, 5)), 2, 7, what + " thickness") +
              out.f(value(GlassTable.at(i, 6)), 2, 8, what + " refractive index") +
              out.f(value(GlassTable.at(i, 7)), 2, 8, what + " extinction coefficient"));
      out.add(" ");
    } else if (code == 3) {
      out.add(nameLine);
      out.add(" " + out.f(value(GlassTable.at(i, 5)) / 100, 2, 6, what + " transmittance") +
              out.f(value(GlassTable.at(i, 6)) / 100, 2, 6, what + " front reflectance") +
              out.f(value(GlassTable.at(i, 7)) / 100, 2, 6, what + " back reflectance"));
      out.add(" ");
    } else {
      // Angle tables (code 1; any other code is written the same way).
      out.add(nameLine);
      // Field 8 is the number of angles here, whereas for code 4 it chooses the sign. With 0
      // angles the three block lines are still written, empty.
      const int n = nearest(GlassTable.at(i, 8));
      if (n < 0 || n > TORVE2::kAngleSlots) {
        out.problem(what + ": " + std::to_string(n) + " angles, not 0 to " + std::to_string(TORVE2::kAngleSlots));
        continue;
      }
      out.add(" " + std::to_string(n));
      for (int block = 1; block <= 3; ++block) {
        std::string line;
        // The values of a block stand side by side without separators, 6 characters each, so 80
        // and 75 give " 0.800 0.750".
        for (int k = 1; k <= n; ++k)
          line += out.f(value(GlassTable.at(i, TORVE2::GlassSlotField(block, k))) / 100, 3, 6, what + " angle value");
        out.add(line);
      }
      out.add(" ");
    }
  }

  // Gas section.
  const int gasCount = std::clamp(TORVE2::GasCount, 0, TORVE2::kMaxGases);
  out.add(std::to_string(gasCount) + " ! Number of gas types  k   dk   u   du   r   dr   p   dp");
  out.add(" ");
  const std::string gasFile = libraryFile(projectFolder, "Gastp.INP");
  for (int g = 1; g <= gasCount; ++g) {
    const std::vector<TORVE2::RowProblem> refused = TORVE2::GasValueProblems(g);
    // Unlike a refused glass, a refused gas still gets its line; the recorded problem is what
    // prevents the write.
    for (const TORVE2::RowProblem& p : refused) result.problems.push_back(gasFile + ": " + p.message);
    std::string line = TORVE1::Trim(GasTable.at(g, 1));
    for (int k = 2; k <= 9; ++k) line += ' ' + engineNumberText(GasTable.at(g, k));
    out.add(line);
  }
  out.add(" ");

  // Window-type section: position is the window-type number.
  int highest = 0;
  for (int t = 1; t <= TORVE2::kMaxWindowTypes; ++t)
    if (!TORVE1::TrimView(WindowTypeTable.at(t, 1)).empty()) highest = t;
  out.add(std::to_string(highest) + " ! Number of window types");
  out.add(" ");
  const std::string firstGlass = glassCount >= 1 ? TORVE1::Trim(GlassTable.at(1, 1)) : std::string();
  for (int t = 1; t <= highest; ++t) {
    const std::string name = TORVE1::Trim(WindowTypeTable.at(t, 1));
    const std::string what = "Wndtp.LIB window type " + std::to_string(t) + " (" + name + ")";
    if (name.empty()) {
      if (firstGlass.empty())
        out.problem("Wndtp.LIB window type " + std::to_string(t) + ": no glass of Glasstp.INP for its stand-in entry");
      out.add(" Dummy 1");
      out.add("  " + firstGlass + " 0");
      out.add(" ");
      continue;
    }
    if (!isOneWord(name)) out.problem(what + ": a window-type name must be one word without blanks");
    const int panes = nearest(WindowTypeTable.at(t, 2));
    if (panes < 0 || panes > TORVE2::kMaxPanes) {
      out.problem(what + ": " + std::to_string(panes) + " panes, not 1 to " + std::to_string(TORVE2::kMaxPanes));
      continue;
    }
    // A pane's glass or a gap's gas the libraries do not hold, or a width
    // that is no number, would stop the engines reading the library.
    if (const std::string problem = TORVE2::WindowTypeProblem(t); !problem.empty()) {
      out.problem(problem);
      continue;
    }
    out.add(" " + name + " " + std::to_string(panes));
    // A type with 0 panes is no problem in the sense of the result: its header is kept and its
    // number passed to the caller, which decides what to do.
    if (panes == 0) {
      if (panelessTypes) panelessTypes->push_back(t);
    }
    for (int h = 1; h <= panes; ++h) {
      // Pane h has its glass in field 4h-1 and its flag in 4h; the gap before it has width and gas
      // in 4h-3 and 4h-2. Pane 2 thus uses 5 to 8. Pane 1 has no gap, as fields 1 and 2 hold the
      // type's name and pane count.
      if (h > 1)
        out.add(" " + engineNumberText(WindowTypeTable.at(t, 4 * h - 3)) + " " + TORVE1::Trim(WindowTypeTable.at(t, 4 * h - 2)));
      out.add(" " + TORVE1::Trim(WindowTypeTable.at(t, 4 * h - 1)) + " " +
              (TORVE1::Trim(WindowTypeTable.at(t, 4 * h)) == "Yes" ? "1" : "0"));
    }
    out.add(" ");
  }
  return lines;
}

// Needs the three tables loaded. The path is resolved first so that the messages name the file
// that will be written.
WriteResult WriteWindowLibrary(const fs::path& projectFolder) {
  WriteResult result;
  result.file = platform::resolveForWrite(projectFolder / "Wndw.Lib");
  std::vector<int> paneless;
  const std::vector<std::string> lines = WindowLibraryLines(projectFolder, result, &paneless);
  // Each type without panes raises the abort flag and shows its own message. This does not change
  // result.ok or stop the write, so a caller must check AbortRequested as well.
  for (int t : paneless) {
    TORVE1::AbortRequested = true;
    noPanesMessage(t, TORVE1::Trim(WindowTypeTable.at(t, 1)));
  }
  if (!result.problems.empty()) {
    result.ok = false;
    return result;
  }
  std::string error;
  if (!TORVE1::WriteFileUnlessSame(result.file, platform::joinLinesCrlf(lines), &error)) {
    result.ok = false;
    result.problems.push_back(error);
  }
  return result;
}

// Clears the tables first so that no rows of an earlier load remain if a library is missing or
// shorter.
WriteResult CreateWndw_Lib(const fs::path& projectFolder) {
  GlassTable.clear();
  GasTable.clear();
  WindowTypeTable.clear();
  std::vector<std::string> loadWarnings;
  std::vector<std::string> refusals;
  // The braces run the readers from left to right, glasses and gases before window types, and all
  // three run even when the first has refusals, so everything refused is reported together.
  for (const TORVE2::LibraryResult& r : {TORVE2::ReadGlassTypes(projectFolder), TORVE2::ReadGasTypes(projectFolder),
                                         TORVE2::ReadWindowTypes(projectFolder)}) {
    const std::vector<std::string> refused = r.refusals();
    refusals.insert(refusals.end(), refused.begin(), refused.end());
    // Works on a copy because r is const. Refused entries are removed from it so that they are not
    // reported a second time as warnings.
    TORVE2::LibraryResult rest = r;
    std::erase_if(rest.problems, [](const TORVE2::LibraryProblem& p) { return p.refused; });
    if (!rest.problems.empty()) loadWarnings.push_back(rest.describe());
  }
  if (!refusals.empty()) {
    // Named with the library's file and line; the engines keep the old
    // Wndw.Lib, which the caller must not run them on.
    WriteResult refused;
    refused.file = platform::resolveForWrite(projectFolder / "Wndw.Lib");
    refused.ok = false;
    refused.problems = std::move(refusals);
    refused.warnings = std::move(loadWarnings);
    return refused;
  }
  WriteResult result = WriteWindowLibrary(projectFolder);
  // Load warnings go ahead of those from writing, in the order in which the steps ran.
  result.warnings.insert(result.warnings.begin(), loadWarnings.begin(), loadWarnings.end());
  return result;
}

}  // namespace EngineInput
