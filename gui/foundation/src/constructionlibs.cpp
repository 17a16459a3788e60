// Readers and writers of WALLS.LIB, OPAQUE.LIB, MOVEINS.LIB, GLASS.LIB and
// WINDS.LIB.
#include "foundation/constructionlibs.h"

#include "casefile_lines.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "walltype_lines.h"

#include <algorithm>

namespace TORVE1 {

namespace {

using filelines::atLine;


constexpr std::string_view kTab = "\t";

// Callers compare this with the number of fields minus one: a complete row of five fields holds
// four TABs. A short row is only reported, and what it holds is still stored.
std::size_t countTabs(std::string_view line) {
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
}

// Rows of a file read by line position (OPAQUE.LIB, GLASS.LIB): fields
// 1..fixedFields are the texts before the first TABs, the last field the rest.
template <std::size_t N>
void readPositionalRow(const std::string& line, std::array<std::string, N>& row) {
  // For a row of five fields this is 4: row[0] to row[3] get fields 1 to 4, and row[4] gets
  // everything after the fourth TAB, further TABs included.
  constexpr int fixedFields = static_cast<int>(N) - 1;
  for (int k = 1; k <= fixedFields; ++k) row[k - 1] = TORVE1::Trim(FieldN(line, kTab, k));
  row[N - 1] = TORVE1::Trim(AfterFieldN(line, kTab, fixedFields));
}

}  // namespace

// Reads two kinds of line: one that starts with a TAB is a layer, any other opens a type.
// `current` links a layer to the type line above it. The table is not cleared here, so a type the
// file does not name keeps what the caller passed in; highest is reset before the load and stays 0
// when no file is read.
FileReadResult ReadWallsLib(WallsTable& table, int& highest, const std::filesystem::path& folder) {
  FileReadResult result;
  highest = 0;
  const auto file = filelines::load(folder, "WALLS.LIB", result);
  if (!file) return result;

  int current = 0;            // the type whose layers follow; 0 none
  bool skippingType = false;  // the type line above was not stored
  // Types count from 1, so the array has one slot more than there are types and slot 0 stays
  // unused.
  std::array<bool, kMaxWallTypes + 1> seen{};
  for (std::size_t i = 0; i < file->lines.size(); ++i) {
    const std::string& line = file->lines[i];
    const std::size_t lineNo = i + 1;
    if (line.empty()) {
      result.problems.push_back(atLine(file->file, lineNo, "empty line ignored"));
      continue;
    }
    if (line.front() != '\t') {
      const std::string numberText = TORVE1::Trim(LeftOf(line, kTab));
      const auto n = filelines::roundedValue(numberText);
      if (!n || *n < 1 || *n > kMaxWallTypes) {
        result.problems.push_back(atLine(
            file->file, lineNo,
            "type number \"" + numberText + "\" outside 1 to 25; the type and its layers are not read"));
        // With no current type the layer lines below are dropped, and skippingType keeps them
        // silent because the message above already covers them. Otherwise they would be added to
        // the type before the refused one.
        current = 0;
        skippingType = true;
        continue;
      }
      // A repeated number replaces the earlier type: the name is overwritten and the layer count
      // starts again at 0. Old layer texts past the new count stay in the table, so layers must be
      // read by count.
      if (seen[*n])
        result.problems.push_back(atLine(file->file, lineNo,
                                         "type " + std::to_string(*n) + " appears again; this one is kept"));
      seen[*n] = true;
      highest = std::max(highest, *n);
      table.names[*n] = TORVE1::Trim(RightOf(line, kTab));
      table.layerCounts[*n] = 0;
      current = *n;
      skippingType = false;
      continue;
    }
    if (current == 0) {
      if (!skippingType)
        result.problems.push_back(atLine(file->file, lineNo, "layer line before any type line ignored"));
      continue;
    }
    // The test comes before the increment below, so k stays within 1 to kMaxWallLayers. Each
    // surplus layer is reported and the layers already stored remain.
    if (table.layerCounts[current] >= kMaxWallLayers) {
      result.problems.push_back(atLine(file->file, lineNo,
                                       "type " + std::to_string(current) + " has more than 20 layers; layer ignored"));
      continue;
    }
    // The increment comes first, so the first layer goes to index 1 and the count is also the
    // index of the last layer.
    const int k = ++table.layerCounts[current];
    // Drops the leading TAB that marks a layer line. "\t12\t200" leaves "12\t200", which splits
    // into material "12" and thickness "200". Unlike the type name, the two texts are stored
    // untrimmed.
    const std::string rest = RightOf(line, kTab);
    if (rest.find('\t') == std::string::npos)
      result.problems.push_back(atLine(file->file, lineNo, "layer line without a TAB between material and thickness"));
    table.layers[current][k].material = LeftOf(rest, kTab);
    table.layers[current][k].thickness = RightOf(rest, kTab);
    // The layer's numbers as DAT2.DAT carries them to the wall engine.
    static constexpr FieldLimits::NumberField kMaterial{1, "material", FieldLimits::kMaterialNumber, true};
    static constexpr FieldLimits::NumberField kThickness{2, "thickness (mm)", FieldLimits::kLayerThicknessMm, false};
    // The check only reports: a layer with an unsuitable number stays in the table as read, and
    // both fields are tested so that one line can give two messages.
    for (const auto& [text, field] : {std::pair{table.layers[current][k].material, kMaterial},
                                      std::pair{table.layers[current][k].thickness, kThickness}}) {
      const std::string problem = FieldLimits::FieldProblem(text, field);
      if (!problem.empty()) result.problems.push_back(atLine(file->file, lineNo, problem));
    }
  }
  return result;
}

namespace walllines {

// Appends one type with its layers to lines. A type without a name is left out together with its
// layers, and that counts as success. On false, problem says why, and lines may already hold part
// of the type, so the caller must not write them.
bool appendType(const WallsTable& table, int n, std::vector<std::string>& lines, std::string& problem) {
  if (TORVE1::Trim(table.names[n]).empty()) return true;
  // The name may hold a TAB, since the reader takes everything after the first TAB as the name. A
  // line break would start a new line and is refused; layer fields below may hold neither.
  if (!filelines::fieldFits(table.names[n], true)) {
    problem = "the name of type " + std::to_string(n) + " holds a line break";
    return false;
  }
  lines.push_back(std::to_string(n) + "\t" + table.names[n]);
  // Keeps the loop inside the layer array even when the count in the table is negative or too
  // large.
  const int count = std::clamp(table.layerCounts[n], 0, kMaxWallLayers);
  for (int k = 1; k <= count; ++k) {
    const WallLayer& layer = table.layers[n][k];
    // A layer without a material is dropped and the ones after it move up: with layers 1 and 3
    // filled and 2 empty, the file holds two layer lines, which are read back as layers 1 and 2.
    if (layer.material.empty()) continue;
    if (!filelines::fieldFits(layer.material, false) || !filelines::fieldFits(layer.thickness, false)) {
      problem = "layer " + std::to_string(k) + " of type " + std::to_string(n) + " holds a TAB or a line break";
      return false;
    }
    lines.push_back("\t" + layer.material + "\t" + layer.thickness);
  }
  return true;
}

}  // namespace walllines

// Collects the lines of all types before anything is written, so one refused type stops the write
// as a whole.
bool WriteWallsLib(const WallsTable& table, const std::filesystem::path& folder, std::string* error) {
  const std::filesystem::path target = folder / "WALLS.LIB";
  std::vector<std::string> lines;
  std::string problem;
  for (int n = 1; n <= kMaxWallTypes; ++n)
    if (!walllines::appendType(table, n, lines, problem)) return filelines::refuse(error, target, problem);
  return filelines::writeLines(target, lines, error);
}

// Stores each material at its line position, not at the number in its first field. An empty line
// is therefore not skipped: it takes up a row, and the materials after it keep their positions.
// OpaqueCount is shared state and is set to 0 before the load, so it does not keep an old count
// when there is no file.
FileReadResult ReadOpaqueLib(OpaqueTable& table, const std::filesystem::path& folder) {
  FileReadResult result;
  OpaqueCount = 0;
  const auto file = filelines::load(folder, "OPAQUE.LIB", result);
  if (!file) return result;
  for (std::size_t i = 0; i < file->lines.size(); ++i) {
    const std::string& line = file->lines[i];
    // Tested at the start of a line, so a file with exactly the allowed number of materials gives
    // no message; the first line beyond it ends the reading.
    if (OpaqueCount >= kMaxOpaqueMaterials) {
      result.problems.push_back(atLine(file->file, i + 1, "more than 99 materials; the rest is not read"));
      break;
    }
    if (countTabs(line) < 4)
      result.problems.push_back(atLine(file->file, i + 1, "fewer than the five fields of a material"));
    // The increment must come first, because the next statement fills the row through the new
    // count. As a reference, row then shows the filled fields to the checks below.
    const OpaqueRow& row = table[++OpaqueCount];
    readPositionalRow(line, table[OpaqueCount]);
    // The numbers DAT2.DAT copies as text to the wall engine, which needs
    // each property above 0.
    namespace L = FieldLimits;
    // The index is the zero-based place in the row. Field 1 is missing because it is not checked
    // as a number.
    static constexpr L::NumberField kNumbers[] = {{0, "material number", L::kMaterialNumber, true},
                                          {2, "conductivity", L::kConductivity, false},
                                          {3, "specific heat", L::kSpecificHeat, false},
                                          {4, "density", L::kDensity, false}};
    for (const L::NumberField& n : kNumbers) {
      const std::string problem = L::FieldProblem(row[static_cast<std::size_t>(n.index)], n);
      if (!problem.empty()) result.problems.push_back(atLine(file->file, i + 1, problem));
    }
  }
  return result;
}

namespace {

// Joins each row into one line and writes the file only after every field has passed. The position
// in rows becomes the line position, by which the readers number their entries.
template <std::size_t N>
bool writeRows(const std::filesystem::path& target, const std::vector<std::array<std::string, N>>& rows,
               std::size_t maxRows, std::string* error) {
  // Too many rows are refused rather than cut off, since the readers stop at the same limits and
  // would not see the rest.
  if (rows.size() > maxRows)
    return filelines::refuse(error, target, "more than " + std::to_string(maxRows) + " entries");
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (std::size_t k = 0; k < N; ++k) {
      if (!filelines::fieldFits(rows[r][k], false))
        return filelines::refuse(error, target,
                                 "field " + std::to_string(k + 1) + " of entry " + std::to_string(r + 1) +
                                     " holds a TAB or a line break");
      // A separator goes before every field but the first, so N fields give N - 1 TABs, the number
      // the readers expect.
      if (k > 0) line += '\t';
      line += TORVE1::Trim(rows[r][k]);
    }
    lines.push_back(std::move(line));
  }
  return filelines::writeLines(target, lines, error);
}

}  // namespace

bool WriteOpaqueLib(const std::vector<OpaqueRow>& rows, const std::filesystem::path& folder,
                    std::string* error) {
  return writeRows(folder / "OPAQUE.LIB", rows, kMaxOpaqueMaterials, error);
}

// Splits the leading number from the three values that make up a row. The line "7\tA\tB\tC" as
// first line gives table row 1 with A, B and C, and "7" as the first element of numbers. The table
// counts from 1 and numbers from 0, so row r belongs to element r - 1. numbers may be null.
FileReadResult ReadMoveInsLib(MoveInsTable& table, const std::filesystem::path& folder,
                              std::vector<std::string>* numbers) {
  FileReadResult result;
  MoveInsCount = 0;
  if (numbers) numbers->clear();
  const auto file = filelines::load(folder, "MOVEINS.LIB", result);
  if (!file) return result;
  for (std::size_t i = 0; i < file->lines.size(); ++i) {
    if (MoveInsCount >= kMaxMoveInsTypes) {
      result.problems.push_back(atLine(file->file, i + 1, "more than 76 curtain types; the rest is not read"));
      break;
    }
    if (countTabs(file->lines[i]) < 3)
      result.problems.push_back(atLine(file->file, i + 1, "fewer than the four fields of a curtain type"));
    // The row is the curtain's line position; the number is only shown.
    if (numbers) numbers->push_back(TORVE1::Trim(FieldN(file->lines[i], kTab, 1)));
    // With the number cut off, field 1 of values is field 2 of the line. The last field below
    // again takes all that remains.
    const std::string values = RightOf(file->lines[i], kTab);
    MoveInsRow& row = table[++MoveInsCount];
    row[0] = TORVE1::Trim(FieldN(values, kTab, 1));
    row[1] = TORVE1::Trim(FieldN(values, kTab, 2));
    row[2] = TORVE1::Trim(AfterFieldN(values, kTab, 2));
  }
  return result;
}

// Without rows the file is deleted instead of being written empty, and a file that does not exist
// counts as done.
bool WriteMoveInsLib(const std::vector<MoveInsLine>& rows, const std::filesystem::path& folder,
                     std::string* error) {
  const std::filesystem::path target = folder / "MOVEINS.LIB";
  if (!rows.empty()) return writeRows(target, rows, kMaxMoveInsTypes, error);
  const auto existing = platform::resolve(target);
  if (!existing) return true;
  std::error_code ec;
  // remove also returns false when there was nothing to delete; only a set error code means
  // failure.
  if (!std::filesystem::remove(*existing, ec) && ec) {
    if (error) *error = existing->string() + ": cannot be deleted (" + ec.message() + ")";
    return false;
  }
  return true;
}

// Numbers the entries by line position like OPAQUE.LIB, with an empty line taking up a row, but
// does not check the fields as numbers.
FileReadResult ReadGlassLib(GlassLibTable& table, const std::filesystem::path& folder) {
  FileReadResult result;
  GlassLibCount = 0;
  const auto file = filelines::load(folder, "GLASS.LIB", result);
  if (!file) return result;
  for (std::size_t i = 0; i < file->lines.size(); ++i) {
    if (GlassLibCount >= kMaxGlassLibEntries) {
      result.problems.push_back(atLine(file->file, i + 1, "more than 99 entries; the rest is not read"));
      break;
    }
    if (countTabs(file->lines[i]) < 3)
      result.problems.push_back(atLine(file->file, i + 1, "fewer than four fields"));
    readPositionalRow(file->lines[i], table[++GlassLibCount]);
  }
  return result;
}

// Stores entries under the number in their first field, not by line position. Lines that start
// with a TAB continue the entry above. Nothing is cleared at the start, so entries the file does
// not name keep their rows and continuation counts.
FileReadResult ReadWindsLib(WindsTable& table, const std::filesystem::path& folder) {
  FileReadResult result;
  const auto file = filelines::load(folder, "WINDS.LIB", result);
  if (!file) return result;
  int current = 0;
  bool skippingEntry = false;
  for (std::size_t i = 0; i < file->lines.size(); ++i) {
    const std::string& line = file->lines[i];
    const std::size_t lineNo = i + 1;
    if (line.empty()) {
      result.problems.push_back(atLine(file->file, lineNo, "empty line ignored"));
      continue;
    }
    if (line.front() == '\t') {
      if (current == 0) {
        if (!skippingEntry)
          result.problems.push_back(atLine(file->file, lineNo, "continuation line before any entry ignored"));
        continue;
      }
      if (table.continuationCounts[current] >= kMaxWindsContinuations) {
        result.problems.push_back(atLine(
            file->file, lineNo,
            "entry " + std::to_string(current) + " has more than 10 continuation lines; line ignored"));
        continue;
      }
      // Continuations count from 1 and are kept as text without their leading TAB, neither split
      // nor trimmed.
      table.continuations[current][++table.continuationCounts[current]] = RightOf(line, kTab);
      continue;
    }
    const std::string numberText = TORVE1::Trim(FieldN(line, kTab, 1));
    const auto n = filelines::roundedValue(numberText);
    if (!n || *n < 1 || *n > kMaxWindsLibEntries) {
      result.problems.push_back(atLine(
          file->file, lineNo,
          "entry number \"" + numberText + "\" outside 1 to 76; the entry and its continuations are not read"));
      current = 0;
      skippingEntry = true;
      continue;
    }
    if (countTabs(line) < 4)
      result.problems.push_back(atLine(file->file, lineNo, "fewer than the five fields of an entry"));
    // The number is the index and is not stored in the row, which holds fields 2 to 4 and then the
    // rest of the line. A number that appears again overwrites the earlier row without a message.
    auto& row = table.rows[*n];
    row[0] = TORVE1::Trim(FieldN(line, kTab, 2));
    row[1] = TORVE1::Trim(FieldN(line, kTab, 3));
    row[2] = TORVE1::Trim(FieldN(line, kTab, 4));
    row[3] = TORVE1::Trim(AfterFieldN(line, kTab, 4));
    // Without this reset, a repeated entry would add its continuations to those of the earlier
    // one.
    table.continuationCounts[*n] = 0;
    current = *n;
    skippingEntry = false;
  }
  return result;
}

}  // namespace TORVE1
