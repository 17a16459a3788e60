// The window-property parameter file: its default contents, the reader the
// parameter forms use, and their rewrite.
#include "foundation/dllinput.h"

#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace DllInput {

namespace {


double SafeParse(std::string_view text) {
  try {
    return Shade::ParseDecimal(text);
  } catch (const std::exception&) {
    return 0;  // a number beyond the double range is no key and no value
  }
}

// Comment line of a parameter: its text followed by the default.
std::string CommentLine(const char* comment, double value) { return comment + vb::NumberText(value); }

const char* const kUgtIrradiation = "# DirectSolarIrradiation - Parameter number 2 default value is ";
const char* const kUgtGapConvection = "# GAp convection corelation - Parameter number 101 default value is ";

}  // namespace

const std::vector<Parameter>& Parameters() {
  static const std::vector<Parameter> table = {
      {1, "# Altitude of the sun - Parameter number 1 default value is ", 0, 0, 90, true},
      {2, "# Direct Solar irradiation - Parameter number 2 default value is ", 500, 1, 1000, true},
      {3, "# Outdoortemperature - Parameter number 3 default value is ", 0, -50, 50, true},
      {4, "# Indoortemperature - Parameter number 4 default value is ", 20, 0, 50, true},
      {5, "# Outdoor conv. coeff. - Parameter number 5 default value is ", 20, 1, 50, false},
      {6, "# Indoor conv. coeff. - Parameter number 6 default value is ", 3.6, 1, 10, false},
      {23, "# Outdoortemperature - Parameter number 23 default value is ", 30, -50, 50, true},
      {24, "# Indoortemperature - Parameter number 24 default value is ", 25, 0, 50, true},
      {25, "# Outdoor conv. coeff. - Parameter number 25 default value is ", 8, 1, 50, false},
      {26, "# Indoor conv. coeff. - Parameter number 26 default value is ", 2.5, 1, 10, false},
      // -1: no entry of the form's list chosen, the standard correlation.
      {101, "# Gap convection correlation - Parameter number 101 default value is ", 0, -1, 2, true},
      {201, "# Refl. inside surfaces walls - Parameter number 201 default value is ", 30, 0, 100, true},
      {202, "# Emitt. inside surfaces walls - Parameter number 202 default value is ", 87, 1, 100, true},
      {203, "# Refl. inside surfaces frames - Parameter number 203 default value is ", 30, 0, 100, true},
      {204, "# Emitt. inside surfaces frames - Parameter number 204 default value is ", 87, 1, 100, true},
      {205, "# Refl. inside surfaces frames - Parameter number 205 default value is ", 30, 0, 100, true},
      {206, "# Emitt. inside surfaces frames - Parameter number 206 default value is ", 87, 1, 100, true},
      {207, "# Refl. inside surfaces frames - Parameter number 207 default value is ", 30, 0, 100, true},
      {208, "# Emitt. inside surfaces frames - Parameter number 208 default value is ", 87, 1, 100, true},
      {209, "# Refl. inside surfaces frames - Parameter number 209 default value is ", 30, 0, 100, true},
      {210, "# Emitt. inside surfaces frames - Parameter number 210 default value is ", 87, 1, 100, true},
      {211, "# Refl. inside surfaces frames - Parameter number 211 default value is ", 30, 0, 100, true},
      {212, "# Emitt. inside surfaces frames - Parameter number 212 default value is ", 87, 1, 100, true},
      {213, "# Refl. inside surfaces frames - Parameter number 213 default value is ", 30, 0, 100, true},
      {214, "# Emitt. inside surfaces frames - Parameter number 214 default value is ", 87, 1, 100, true},
  };
  return table;
}

const Parameter* ParameterOf(int key) {
  for (const auto& p : Parameters())
    if (p.key == key) return &p;
  return nullptr;
}

std::optional<double> CheckedValue(const Parameter& parameter, std::string_view valueText, std::string& problem) {
  std::string text = TORVE1::Trim(valueText);
  // The number is the first word: what follows it ("9 # a note") is not read.
  text = text.substr(0, text.find_first_of(" \t"));
  // The front end has always read a decimal comma as a point ("6,3,6").
  if (const std::size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  // Whole numbers are the forms' rule; a stored fraction is taken as the
  // calculation takes it (the whole degrees of the sun's altitude).
  return TORVE1::FieldNumber(text, parameter.low, parameter.high, "the value of key " + std::to_string(parameter.key),
                             problem);
}

double LineKey(std::string_view line) {
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return 0;
  return SafeParse(TORVE1::Trim(line.substr(0, comma)));
}

std::optional<double> Contents::value(int key) const {
  for (const auto& [k, v] : values)
    if (k == key) return v;
  return std::nullopt;
}

std::string Contents::describe() const {
  std::string text;
  const std::string name = file.filename().string();
  for (const auto& p : problems) {
    if (!text.empty()) text += '\n';
    text += p.line > 0 ? name + " line " + std::to_string(p.line) + ": " + p.message : p.message;
  }
  return text;
}

Contents Read(const std::filesystem::path& folder) {
  Contents c;
  c.file = platform::resolveForWrite(folder / kFileName);
  if (!TORVE1::FileExists(c.file)) return c;
  std::string error;
  const auto bytes = platform::readFile(c.file, &error);
  if (!bytes) {
    c.problems.push_back({0, error});
    return c;
  }
  c.found = true;
  const auto lines = platform::splitLines(*bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineNo = static_cast<int>(i + 1);
    const std::string line = TORVE1::Trim(lines[i]);
    if (line.size() > kMaxLineLength)
      c.problems.push_back({lineNo, "longer than " + std::to_string(kMaxLineLength) +
                                        " characters; the window-property calculation reads only the first " +
                                        std::to_string(kMaxLineLength)});
    if (line.find('#') != std::string::npos || line.empty()) continue;
    const double key = LineKey(line);
    // A key is a whole number of the int range; "2e31" and "1.5" are none
    // (and are never converted).
    const bool wholeKey = key >= std::numeric_limits<int>::min() && key <= std::numeric_limits<int>::max() &&
                          key == std::trunc(key);
    if (line.find(',') == std::string::npos || !wholeKey || key == 0) {
      c.problems.push_back({lineNo, "\"" + line + "\" is neither a comment nor a \"key, value\" line"});
      continue;
    }
    const int k = static_cast<int>(key);
    if (c.value(k)) {
      c.problems.push_back({lineNo, "key " + std::to_string(k) + " given again; the first line counts"});
      continue;
    }
    const std::string valueText = TORVE1::RightOf(line, ",");
    double value = SafeParse(valueText);
    if (const Parameter* p = ParameterOf(k)) {
      std::string problem;
      const auto checked = CheckedValue(*p, valueText, problem);
      if (!checked) c.problems.push_back({lineNo, problem + "; the default " + vb::NumberText(p->defaultValue) + " is used"});
      value = checked.value_or(p->defaultValue);
    }
    c.values.emplace_back(k, value);
  }
  return c;
}

std::string ParameterLine(int key, double value) { return std::to_string(key) + "," + vb::Str(value); }

std::string DefaultFileText() {
  std::vector<std::string> lines{"#"};
  for (const auto& p : Parameters()) lines.push_back(CommentLine(p.comment, p.defaultValue));
  for (const auto& p : Parameters()) lines.push_back(ParameterLine(p.key, p.defaultValue));
  return platform::joinLinesCrlf(lines);
}

std::string UgtFileText() {
  std::vector<std::string> lines{"#"};
  std::vector<const Parameter*> keys;
  for (const auto& p : Parameters())
    if (p.key <= 101) keys.push_back(&p);
  for (const Parameter* p : keys) {
    const char* comment = p->key == 2 ? kUgtIrradiation : p->key == 101 ? kUgtGapConvection : p->comment;
    lines.push_back(CommentLine(comment, p->defaultValue));
  }
  for (const Parameter* p : keys) lines.push_back(ParameterLine(p->key, p->defaultValue));
  return platform::joinLinesCrlf(lines);
}

std::string MinimalFileText() {
  return platform::joinLinesCrlf({"#", CommentLine(Parameters().front().comment, 0), "1,0"});
}

}  // namespace DllInput

namespace Shade {

namespace {

std::filesystem::path ProjectFile() {
  return platform::resolveForWrite(std::filesystem::path(TORVE1::ProjectPath) / DllInput::kFileName);
}

bool WriteWhenMissing(const std::string& text, std::string* error) {
  const auto file = ProjectFile();
  if (TORVE1::FileExists(file)) return true;
  return TORVE1::WriteFileUnlessSame(file, text, error);
}

}  // namespace

bool WriteDefaultDllInput(std::string* error) {
  return TORVE1::WriteFileUnlessSame(ProjectFile(), DllInput::DefaultFileText(), error);
}

float ReadDllInputParameter(int key) {
  const auto file = ProjectFile();
  if (!TORVE1::FileExists(file)) return 0;
  const auto bytes = platform::readFile(file);
  if (!bytes) return 0;
  // A line holding "#" is a comment, a noted parameter line ("5,20 # film")
  // among them, as the window-property calculation and the parameter forms'
  // rewrite take it: the forms keep such a line and add the key's own line
  // after it, and the value shown must be the one calculated with.
  for (const auto& raw : platform::splitLines(*bytes)) {
    const std::string line = TORVE1::Trim(raw);
    if (line.find('#') != std::string::npos || DllInput::LineKey(line) != key) continue;
    const std::string valueText = TORVE1::RightOf(line, ",");
    // A value the forms would not accept gives the key's default (the
    // forms tell which line is wrong through DllInput::Read).
    if (const DllInput::Parameter* p = DllInput::ParameterOf(key)) {
      std::string problem;
      return static_cast<float>(DllInput::CheckedValue(*p, valueText, problem).value_or(p->defaultValue));
    }
    return static_cast<float>(DllInput::SafeParse(valueText));
  }
  return 0;
}

bool WriteUgtDllInput(std::string* error) { return WriteWhenMissing(DllInput::UgtFileText(), error); }

bool WriteMinimalDllInput(std::string* error) { return WriteWhenMissing(DllInput::MinimalFileText(), error); }

bool RewriteDllInput(int firstOwnKey, int lastOwnKey, const std::vector<std::pair<int, double>>& values,
                     std::string* error) {
  const auto file = ProjectFile();
  std::vector<std::string> lines;
  if (TORVE1::FileExists(file)) {
    const auto bytes = platform::readFile(file, error);
    if (!bytes) return false;  // keep a file that cannot be read rather than lose its lines
    for (const auto& raw : platform::splitLines(*bytes)) {
      const std::string line = TORVE1::Trim(raw);
      const double key = DllInput::LineKey(line);
      if (line.find('#') != std::string::npos || key < firstOwnKey || key > lastOwnKey) lines.push_back(line);
    }
  }
  for (const auto& [key, value] : values) lines.push_back(DllInput::ParameterLine(key, value));
  const std::string text = platform::joinLinesCrlf(lines);
  if (!platform::writeFileAtomic(file, text, error)) return false;
  if (TORVE1::CasePath.empty()) return true;
  return platform::writeFileAtomic(
      platform::resolveForWrite(std::filesystem::path(TORVE1::CasePath) / DllInput::kFileName), text, error);
}

}  // namespace Shade
