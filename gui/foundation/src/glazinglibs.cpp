// Loaders and writers of the glazing libraries and the shared glazing tables.
#include "foundation/glazinglibs.h"
#include "foundation/helpers.h"

#include "foundation/flexgrid.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace TORVE2 {

namespace {

constexpr const char* kGlassFile = "Glasstp.INP";
constexpr const char* kGasFile = "Gastp.INP";
// One file whatever the case: the loader has always opened "Wndtp.lib", the
// writer "Wndtp.LIB"; resolve() finds either spelling.
constexpr const char* kWindowTypeFileRead = "Wndtp.lib";
constexpr const char* kWindowTypeFileWrite = "Wndtp.LIB";


// The TAB-separated pieces of a line; the last piece is what follows the
// last TAB (empty when the line ends with a TAB).
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      pieces.push_back(line.substr(start));
      return pieces;
    }
    pieces.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// Field n (1-based) of a line whose every field is followed by a TAB: a last
// piece without a TAB behind it reads as empty, as the editors' files have
// always been read.
std::string TabEndedField(const std::vector<std::string_view>& pieces, int n) {
  if (n < 1 || static_cast<std::size_t>(n) >= pieces.size()) return {};
  return TORVE1::Trim(pieces[static_cast<std::size_t>(n - 1)]);
}

// The whole-number value of a text (value-of-text rule, rounded halves to
// even); nullopt when the value is beyond the 32-bit range.

bool OnlyBlankFrom(const std::vector<std::string>& lines, std::size_t from) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].find_first_not_of(" \t") != std::string::npos) return false;
  return true;
}

std::filesystem::path ProjectFolder() { return std::filesystem::path(TORVE1::ProjectPath); }

// The file's lines, or nothing when it is missing (result.found stays false).
std::optional<std::vector<std::string>> LoadLines(LibraryResult& result, const std::filesystem::path& wanted) {
  const auto found = platform::resolve(wanted);
  result.file = found ? *found : wanted;
  if (!found) return std::nullopt;
  std::string error;
  const auto bytes = platform::readFile(*found, &error);
  if (!bytes) {
    // Exists but cannot be read: the table stays empty, as for a missing file,
    // and the caller learns why.
    result.problems.push_back({0, error});
    return std::nullopt;
  }
  result.found = true;
  return platform::splitLines(*bytes);
}

LibraryResult Commit(const std::filesystem::path& wanted, const platform::AtomicTextWriter& writer) {
  LibraryResult result;
  result.file = platform::resolveForWrite(wanted);
  std::string error;
  if (!TORVE1::WriteFileUnlessSame(writer.target(), writer.content(), &error)) {
    result.ok = false;
    result.problems.push_back({0, error});
  }
  result.found = result.ok;
  return result;
}

}  // namespace

FieldTable::FieldTable(int rows, int fields)
    : rows_(rows), fields_(fields), cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(fields)) {}

std::string& FieldTable::at(int row, int field) {
  return const_cast<std::string&>(static_cast<const FieldTable&>(*this).at(row, field));
}

const std::string& FieldTable::at(int row, int field) const {
  if (row < 1 || row > rows_ || field < 1 || field > fields_)
    throw std::out_of_range("table cell (" + std::to_string(row) + ", " + std::to_string(field) + ") outside " +
                            std::to_string(rows_) + " x " + std::to_string(fields_));
  return cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(fields_) +
                static_cast<std::size_t>(field - 1)];
}

void FieldTable::clear() {
  for (auto& cell : cells_) cell.clear();
}

bool LibraryResult::refuses() const {
  return std::any_of(problems.begin(), problems.end(), [](const LibraryProblem& p) { return p.refused; });
}

std::vector<std::string> LibraryResult::refusals() const {
  std::vector<std::string> lines;
  for (const auto& p : problems)
    if (p.refused) lines.push_back(file.string() + " line " + std::to_string(p.line) + ": " + p.message);
  return lines;
}

namespace {

std::string rowLabel(const char* kind, int row, std::string_view name) {
  return std::string(kind) + " " + std::to_string(row) + " (" + TORVE1::Trim(name) + ")";
}

// The value of a field that must hold a number of `limit`'s range (a whole
// one when `whole`); otherwise nothing, and the problem is added.
// A single-precision value as the engines would print it: the shortest
// decimal that reads back as the same float.
std::string shortestFloatText(float v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

std::optional<double> checkedNumber(std::vector<RowProblem>& problems, int lineOffset, std::string_view text,
                                    const TORVE1::NumberLimit& limit, const std::string& what, bool whole = false) {
  std::string problem;
  const auto value = TORVE1::FieldNumber(text, limit.low, limit.high, what, problem, whole);
  if (!value) problems.push_back({lineOffset, problem});
  return value;
}

}  // namespace

std::vector<RowProblem> GlassValueProblems(int row) {
  std::vector<RowProblem> problems;
  const std::string label = rowLabel("glass", row, GlassTable.at(row, 1));
  auto header = [&](int field, const char* name, const TORVE1::NumberLimit& limit, bool whole = false) {
    return checkedNumber(problems, 0, GlassTable.at(row, field), limit,
                         label + ", field " + std::to_string(field) + ", " + name, whole);
  };
  header(2, "the front emissivity (%)", EmissivityLimits::Front);
  header(3, "the back emissivity (%)", EmissivityLimits::Back);
  const auto dataType = header(4, "the data type", {1, 5}, true);
  if (!dataType) return problems;
  switch (static_cast<int>(*dataType)) {
    case 1: {
      const auto angles = header(8, "the number of angles", {kMinAngles, kMaxAngles}, true);
      if (!angles) break;
      static constexpr const char* kBlocks[] = {"the transmittance (%)", "the front reflectance (%)",
                                                "the back reflectance (%)"};
      for (int block = 1; block <= 3; ++block)
        for (int k = 1; k <= static_cast<int>(*angles); ++k)
          checkedNumber(problems, block, GlassTable.at(row, GlassSlotField(block, k)), GlassPercent,
                        label + ", angle block " + std::to_string(block) + " field " + std::to_string(k) + ", " +
                            kBlocks[block - 1] + " at angle row " + std::to_string(k));
      break;
    }
    case 2:
      header(5, "the thickness (mm)", SlabLimits::Thickness);
      header(6, "the refractive index", SlabLimits::RefractiveIndex);
      header(7, "the extinction coefficient (1/m)", SlabLimits::Extinction);
      break;
    case 3:
      header(5, "the solar transmittance (%)", GlassPercent);
      header(6, "the front solar reflectance (%)", GlassPercent);
      header(7, "the back solar reflectance (%)", GlassPercent);
      break;
    case 4:
      header(8, "the spectral-data setting", SpectralSetting, true);
      break;
    default:  // 5: the states of SmartWState.dat
      break;
  }
  return problems;
}

std::vector<RowProblem> GasValueProblems(int row) {
  std::vector<RowProblem> problems;
  const std::string name = TORVE1::Trim(GasTable.at(row, 1));
  const std::string label = rowLabel("gas", row, name);
  // The engines split Wndw.Lib into blank-separated words.
  if (name.empty() || name.find(' ') != std::string::npos) {
    problems.push_back({0, label + ", field 1, the name \"" + name + "\", must be one word, not empty"});
    if (name.empty()) return problems;
  }
  struct GasField {
    int field;
    const char* name;
    bool property;  // above 0; else a change per degree of either sign
  };
  static constexpr GasField kFields[] = {
      {2, "the conductivity k (W/m,K)", true}, {3, "its change per degree dC/dT", false},
      {4, "the viscosity u (Kg/m,s)", true},   {5, "its change per degree dV/dT", false},
      {6, "the density r (Kg/m3)", true},      {7, "its change per degree dD/dT", false},
      {8, "the Prandtl number p", true},       {9, "its change per degree dP/dT", false}};
  std::optional<double> values[std::size(kFields)];
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    const GasField& f = kFields[i];
    const std::string what = label + ", field " + std::to_string(f.field) + ", " + f.name;
    const std::string& text = GasTable.at(row, f.field);
    if (!f.property) {
      values[i] = checkedNumber(problems, 0, text, {-kGasCoefficientLimit, kGasCoefficientLimit}, what);
      continue;
    }
    // The engines read a single-precision number: it must stay above 0 there.
    std::string unused;
    values[i] = TORVE1::FieldNumber(text, 0, kGasCoefficientLimit, what, unused);
    if (!values[i] || !(static_cast<float>(*values[i]) > 0.0f)) {
      values[i].reset();
      problems.push_back({0, what + " \"" + TORVE1::Trim(text) + "\" is not a number above 0 and at most " +
                                 TORVE1::RangeNumberText(kGasCoefficientLimit)});
    }
  }
  // The engines form each property as value + change * t (single precision)
  // and refuse a gas whose property is not above 0 anywhere from the coldest
  // sky to a pane in full sun: check the same here, so the user meets it
  // naming Gastp.INP rather than the generated Wndw.Lib.
  static constexpr float kGapTemperaturesC[] = {-120.0f, 150.0f};
  for (std::size_t i = 0; i + 1 < std::size(kFields); i += 2) {
    if (!values[i] || !values[i + 1]) continue;
    for (const float t : kGapTemperaturesC) {
      const float property = static_cast<float>(*values[i]) + static_cast<float>(*values[i + 1]) * t;
      if (property > 0.0f) continue;
      problems.push_back({0, label + ", fields " + std::to_string(kFields[i].field) + " and " +
                                 std::to_string(kFields[i + 1].field) + ", " + kFields[i].name +
                                 " with its change per degree is " + shortestFloatText(property) + " at " +
                                 shortestFloatText(t) + " C; it must be above 0 from -120 to 150 C"});
      break;
    }
  }
  return problems;
}

std::string LibraryResult::describe() const {
  std::string text;
  const std::string name = file.filename().string();
  for (const auto& p : problems) {
    if (!text.empty()) text += '\n';
    text += p.line > 0 ? name + " line " + std::to_string(p.line) + ": " + p.message : p.message;
  }
  return text;
}

LibraryResult ReadGlassTypes() { return ReadGlassTypes(ProjectFolder()); }

LibraryResult ReadGlassTypes(const std::filesystem::path& projectFolder) {
  LibraryResult result;
  GlassTable.clear();
  GlassCount = 0;
  const auto lines = LoadLines(result, projectFolder / kGlassFile);
  if (!lines) return result;

  std::size_t next = 0;
  while (next < lines->size()) {
    if (GlassCount == kMaxGlassTypes && !OnlyBlankFrom(*lines, next)) {
      result.problems.push_back({static_cast<int>(next + 1),
                                 "more than " + std::to_string(kMaxGlassTypes) +
                                     " glass types; the rest of the file is not read"});
      break;
    }
    if (GlassCount == kMaxGlassTypes) break;
    const int headerLine = static_cast<int>(next + 1);
    const int row = GlassCount + 1;
    const auto header = SplitTabs((*lines)[next++]);
    // Field 1 is the part before the first TAB: a line without one has no name.
    for (int field = 1; field <= 8; ++field) GlassTable.at(row, field) = TabEndedField(header, field);
    const bool named = !GlassTable.at(row, 1).empty();

    for (int block = 1; block <= 3; ++block) {
      if (next >= lines->size()) {
        if (named)
          result.problems.push_back({headerLine, "the file ends inside the record of glass \"" +
                                                     GlassTable.at(row, 1) + "\" (angle block " +
                                                     std::to_string(block) + " missing)"});
        break;
      }
      const auto values = SplitTabs((*lines)[next++]);
      for (int slot = 1; slot <= kAngleSlots; ++slot)
        GlassTable.at(row, GlassSlotField(block, slot)) = TabEndedField(values, slot);
    }
    if (named) {
      GlassCount = row;
      for (const RowProblem& p : GlassValueProblems(row))
        result.problems.push_back({headerLine + p.lineOffset, p.message, true});
    } else {
      // Dropped: the next glass overwrites this row.
      for (int field = 1; field <= kGlassFields; ++field) GlassTable.at(row, field).clear();
    }
  }
  return result;
}

LibraryResult ReadGasTypes() { return ReadGasTypes(ProjectFolder()); }

LibraryResult ReadGasTypes(const std::filesystem::path& projectFolder) {
  LibraryResult result;
  GasTable.clear();
  GasCount = 0;
  const auto lines = LoadLines(result, projectFolder / kGasFile);
  if (!lines) return result;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    if (GasCount == kMaxGases) {
      if (OnlyBlankFrom(*lines, i)) break;
      result.problems.push_back({static_cast<int>(i + 1), "more than " + std::to_string(kMaxGases) +
                                                              " gases; the rest of the file is not read"});
      break;
    }
    const int row = ++GasCount;
    const auto pieces = SplitTabs((*lines)[i]);
    for (int field = 1; field <= 9; ++field) GasTable.at(row, field) = TabEndedField(pieces, field);
    for (const RowProblem& p : GasValueProblems(row))
      result.problems.push_back({static_cast<int>(i + 1), p.message, true});
  }
  return result;
}

LibraryResult ReadWindowTypes() { return ReadWindowTypes(ProjectFolder()); }

LibraryResult ReadWindowTypes(const std::filesystem::path& projectFolder) {
  LibraryResult result;
  WindowTypeTable.clear();
  const auto lines = LoadLines(result, projectFolder / kWindowTypeFileRead);
  if (!lines) return result;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const int lineNo = static_cast<int>(i + 1);
    const std::string& line = (*lines)[i];
    if (TORVE1::Trim(line).empty()) continue;
    const auto pieces = SplitTabs(line);
    const auto number = pieces.size() > 1 ? Shade::WholeValue(TORVE1::Trim(pieces[0])) : std::optional<int>(0);
    if (!number || *number < 1 || *number > kMaxWindowTypes) {
      result.problems.push_back({lineNo, "window-type number \"" + TORVE1::Trim(pieces.size() > 1 ? pieces[0] : "") +
                                             "\" is not 1 to " + std::to_string(kMaxWindowTypes) +
                                             "; the line is not read"});
      continue;
    }
    // Piece k (0-based) after the number is field k.
    auto piece = [&](int field) {
      return static_cast<std::size_t>(field) < pieces.size() ? TORVE1::Trim(pieces[static_cast<std::size_t>(field)])
                                                             : std::string();
    };
    const int n = *number;
    WindowTypeTable.at(n, 1) = piece(1);
    WindowTypeTable.at(n, 2) = piece(2);
    int panes = Shade::WholeValue(WindowTypeTable.at(n, 2)).value_or(0);
    int gaps = panes;  // the gaps are 1 to panes - 1
    const std::string label = rowLabel("window type", n, WindowTypeTable.at(n, 1));
    std::string problem;
    if (!TORVE1::FieldNumber(WindowTypeTable.at(n, 2), 1, kMaxPanes, label + ", field 2, the number of panes",
                             problem, true)) {
      // A type without panes is written to Wndw.Lib as it is and stops the
      // run there (the writer says so); any other count cannot be written.
      const bool none = TORVE1::DigitsValue(WindowTypeTable.at(n, 2)) == 0;
      result.problems.push_back({lineNo,
                                 none ? "window type " + std::to_string(n) + " has pane count \"" +
                                            WindowTypeTable.at(n, 2) + "\", not 1 to " + std::to_string(kMaxPanes)
                                      : problem,
                                 !none});
      panes = panes < 1 ? 0 : std::min(panes, kMaxPanes);
      if (!none) gaps = 0;  // which gaps there are is not known
    }
    for (int field = 3; field <= 4 * panes; ++field) WindowTypeTable.at(n, field) = piece(field);
    for (int gap = 1; gap < gaps; ++gap)
      if (!TORVE1::FieldNumber(WindowTypeTable.at(n, 4 * gap + 1), GapWidthMm.low, GapWidthMm.high,
                               label + ", field " + std::to_string(4 * gap + 1) + ", the width of gap " +
                                   std::to_string(gap) + " (mm)",
                               problem))
        result.problems.push_back({lineNo, problem, true});
  }
  return result;
}

LibraryResult WriteGlassTypes() { return WriteGlassTypes(ProjectFolder()); }

LibraryResult WriteGlassTypes(const std::filesystem::path& projectFolder) {
  const auto target = platform::resolveForWrite(projectFolder / kGlassFile);
  platform::AtomicTextWriter writer(target);
  const int count = GlassCount < 0 ? 0 : (GlassCount > kMaxGlassTypes ? kMaxGlassTypes : GlassCount);
  for (int row = 1; row <= count; ++row) {
    std::string header;
    const bool normalIncidence = TORVE1::SafeVal(GlassTable.at(row, 4)) == 3.0;
    for (int field = 1; field <= 8; ++field)
      header += (field == 8 && normalIncidence ? std::string("0") : GlassTable.at(row, field)) + '\t';
    writer.line(header);
    for (int block = 1; block <= 3; ++block) {
      std::string values;
      for (int slot = 1; slot <= kMaxAngles; ++slot) values += GlassTable.at(row, GlassSlotField(block, slot)) + '\t';
      values += GlassTable.at(row, GlassSlotField(block, kAngleSlots)) + '\t';
      writer.line(values);
    }
  }
  return Commit(target, writer);
}

LibraryResult WriteGasTypes() { return WriteGasTypes(ProjectFolder()); }

LibraryResult WriteGasTypes(const std::filesystem::path& projectFolder) {
  const auto target = platform::resolveForWrite(projectFolder / kGasFile);
  platform::AtomicTextWriter writer(target);
  const int count = GasCount < 0 ? 0 : (GasCount > kMaxGases ? kMaxGases : GasCount);
  for (int row = 1; row <= count; ++row) {
    std::string line;
    for (int field = 1; field <= 9; ++field) line += GasTable.at(row, field) + '\t';
    writer.line(line);
  }
  return Commit(target, writer);
}

LibraryResult WriteWindowTypes() { return WriteWindowTypes(ProjectFolder()); }

LibraryResult WriteWindowTypes(const std::filesystem::path& projectFolder) {
  const auto target = platform::resolveForWrite(projectFolder / kWindowTypeFileWrite);
  platform::AtomicTextWriter writer(target);
  for (int n = 1; n <= kMaxWindowTypes; ++n) {
    if (TORVE1::Trim(WindowTypeTable.at(n, 1)).empty()) continue;
    // The number and every field followed by a TAB, so a reader finds the
    // last pane's flag too.
    std::string line = std::to_string(n) + '\t';
    for (int field = 1; field <= kWindowTypeFields; ++field) line += WindowTypeTable.at(n, field) + '\t';
    writer.line(line);
  }
  return Commit(target, writer);
}

std::string LibraryNameKey(std::string_view name, int length) {
  std::string key(name.substr(0, static_cast<std::size_t>(std::max(length, 0))));
  for (char& ch : key) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 'A' && byte <= 'Z') ch = static_cast<char>(byte - 'A' + 'a');
    else if (byte == 0xC5 || byte == 0xC4 || byte == 0xD6) ch = static_cast<char>(byte + 0x20);  // Å Ä Ö
  }
  return key;
}

namespace {
// The first row 1..count whose name, kept to `ownLength`, is the engines'
// reading of `name` (kept to the 30 characters of a pane's or gap's name).
int findRow(const FieldTable& table, int count, std::string_view name, int ownLength) {
  const std::string wanted = LibraryNameKey(TORVE1::TrimView(name), kGlassNameLength);
  for (int row = 1; row <= count; ++row)
    if (LibraryNameKey(TORVE1::TrimView(table.at(row, 1)), ownLength) == wanted) return row;
  return 0;
}
}  // namespace

int FindGlassRow(std::string_view name) {
  return findRow(GlassTable, std::clamp(GlassCount, 0, kMaxGlassTypes), name, kGlassNameLength);
}

int FindGasRow(std::string_view name) {
  return findRow(GasTable, std::clamp(GasCount, 0, kMaxGases), name, kGasNameLength);
}

std::string WindowTypeProblem(int type) {
  if (type < 1 || type > kMaxWindowTypes) return {};
  const std::string name = TORVE1::Trim(WindowTypeTable.at(type, 1));
  if (name.empty()) return {};
  const std::string what = std::string(kWindowTypeFileWrite) + " window type " + std::to_string(type) + " (" + name + "): ";
  std::string problem;
  const auto panes = TORVE1::FieldNumber(WindowTypeTable.at(type, 2), 0, kMaxPanes, "the number of panes", problem, true);
  if (!panes) return what + problem;
  const int count = static_cast<int>(*panes);
  for (int k = 1; k <= count; ++k) {
    const std::string glass = TORVE1::Trim(WindowTypeTable.at(type, 4 * k - 1));
    if (FindGlassRow(glass) == 0)
      return what + "the glass \"" + glass + "\" of pane " + std::to_string(k) + " is not in the glass library " + std::string(kGlassFile);
    if (k == count) break;
    const std::string gap = "the width of gap " + std::to_string(k) + " (mm)";
    const auto width = TORVE1::FieldNumber(WindowTypeTable.at(type, 4 * k + 1), GapWidthMm.low, GapWidthMm.high, gap,
                                           problem);
    if (!width) return what + problem;
    const std::string gas = TORVE1::Trim(WindowTypeTable.at(type, 4 * k + 2));
    if (FindGasRow(gas) == 0)
      return what + "the gas \"" + gas + "\" of gap " + std::to_string(k) + " is not in the gas library " + std::string(kGasFile);
  }
  return {};
}

bool LayerNameUnused(std::string_view name, int kind) {
  ReadWindowTypes();
  const std::string key = LibraryNameKey(TORVE1::TrimView(name), kGlassNameLength);
  const auto same = [&key](const std::string& used) {
    return LibraryNameKey(TORVE1::TrimView(used), kGlassNameLength) == key;
  };
  for (int n = 1; n <= kMaxWindowTypes; ++n) {
    if (WindowTypeTable.at(n, 1).empty()) continue;
    PaneCount = Shade::WholeValue(TORVE1::Trim(WindowTypeTable.at(n, 2))).value_or(0);
    // The table holds at most five panes; a larger count cannot reach further.
    const int panes = PaneCount > kMaxPanes ? kMaxPanes : PaneCount;
    if (kind == 1) {
      for (int i = 1; i <= panes; ++i)
        if (same(WindowTypeTable.at(n, 4 * i - 1))) return false;
    } else {
      for (int i = 1; i <= panes - 1; ++i)
        if (same(WindowTypeTable.at(n, 4 * i + 2))) return false;
    }
  }
  return true;
}

std::string AngleText(int k, int count) {
  if (count == 1) return "??";
  if (count < 1) return {};
  const float angle = static_cast<float>((k - 1) * (90.0 / (count - 1)));
  return vb::Str(angle);
}

void FillAngleColumn(FlexGrid& grid, int count) {
  grid.setCol(0);
  // A row the grid lacks is skipped: moving there fails and the text would
  // land in the current cell instead.
  for (int k = 1; k <= count && k < grid.Rows(); ++k) {
    grid.setRow(k);
    grid.setText(QString::fromLatin1(AngleText(k, count)));
  }
}

}  // namespace TORVE2
