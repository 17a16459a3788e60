/*
 * Collects the products a case uses into the project's active library, edits the group library
 * with a rollback copy beside it, and shows a product's fabric classes in a grid.
 * RebuildCorvaneLib looks up libraries in SupplierLibraries, so the supplier tables have to be
 * filled before it runs. The rollback copy has to be taken before RemoveGroupType rewrites the
 * group library, or restoring it cannot bring the removed block back. For fabric classes, a
 * product name gives a file, ReadFabricClasses turns the file into placed cells, and
 * ShowFabricClasses puts them under two heading rows.
 */
#include "foundation/shadelibrary.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QBrush>
#include <QDialog>
#include <QLabel>
#include <QTableWidgetItem>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr int kFabricColumns = 10;
constexpr int kFabricColumnTwips = 1300;
// Rows 0 and 1 hold the headings, so class texts start at row 2.
constexpr int kFirstFabricDataRow = 2;


// Text without a usable number counts as 0, so a line without a kind never passes a test for 2.
double valueOr0(std::string_view text) { return TORVE1::SafeVal(text).value_or(0.0); }





fs::path projectFile(std::string_view name) { return Shade::ProjectFilePath(name); }


// Adds 32 to A-Z and to the accented capitals 0xC0 to 0xDE; 0xD7 is the multiplication sign and
// has no lower case. The length stays the same, so a position found in the result also holds in
// the original text.
std::string lowerCp1252(std::string s) {
  for (auto& ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) ch = static_cast<char>(c + 32);
  }
  return s;
}

// A source that does not exist counts as success and leaves the target as it is. The source is
// read in full before the target is written, so a failed read changes nothing.
bool copyFile(const fs::path& from, const fs::path& to, std::string* error) {
  const auto found = platform::resolve(from);
  if (!found) return true;
  const auto content = platform::readFile(*found, error);
  if (!content) return false;
  return platform::writeFileAtomic(to, *content, error);
}

}  // namespace

namespace Shade {

// A bad state line or a missing supplier library is noted and passed over; false means that the
// result could not be written. The caller may pass null for problems.
bool RebuildCorvaneLib(std::vector<std::string>* problems) {
  const auto note = [problems](std::string text) {
    if (problems) problems->push_back(std::move(text));
  };
  std::string content;
  const platform::TextLines state = platform::readTextLines(fs::path(TORVE1::CasePath) / "WSState.dat");
  if (!state.error.empty()) note(state.error);
  for (std::size_t i = 0; i < state.lines.size(); ++i) {
    const auto fields = TORVE1::SplitFields(TORVE1::Trim(state.lines[i]), ',');
    // State lines starting with 2 name a product: its id is in field 3.
    if (valueOr0(TORVE1::FieldAt(fields, 0)) != 2) continue;
    const auto id = TORVE1::SafeVal(TORVE1::FieldAt(fields, 3));
    // The limit keeps the supplier number, at most 1,000,000 in size, within an int for the cast
    // below.
    if (!id || std::fabs(*id) > 1e9) {
      note(state.path.string() + ": line " + std::to_string(i + 1) + ": product id out of range");
      continue;
    }
    // Id 12034 gives supplier 12. Supplier 0, negative ones and those past the table get an empty
    // library name and are reported.
    const int supplier = static_cast<int>(std::floor(*id / 1000.0));
    const std::string library =
        supplier >= 1 && supplier < static_cast<int>(SupplierLibraries.size()) ? SupplierLibraries[supplier] : "";
    if (library.empty()) {
      note(state.path.string() + ": line " + std::to_string(i + 1) + ": product " + vb::NumberText(*id) +
           " has no supplier library");
      continue;
    }
    const platform::TextLines products = platform::readTextLines(projectFile(library));
    if (!products.present) {
      note(products.error.empty() ? products.path.string() + ": missing" : products.error);
      continue;
    }
    for (const auto& raw : products.lines) {
      const std::string line = TORVE1::Trim(raw);
      // Ids are compared as numbers, so blanks around them do not matter. The search does not stop
      // at the first hit: each line with this id is copied.
      const auto lineId = TORVE1::SafeVal(TORVE1::Trim(TORVE1::FieldAt(TORVE1::SplitFields(line, ','), 2)));
      if (lineId && *lineId == *id) content += line + "\r\n";
    }
  }
  std::string error;
  // Written once, after all state lines are done, so the previous library stays in place while the
  // new one is collected.
  if (!platform::writeFileAtomic(projectFile(kActiveLibraryName), content, &error)) {
    note(error);
    return false;
  }
  return true;
}

// Returns the case names, each followed by a carriage return; empty text means no case uses the
// product. A case is named once per matching state line, so a name can repeat.
std::string CasesUsingShadeType(int id) {
  std::string text;
  // ReadCasesLib passes over a line whose name would lead out of the project.
  for (const auto& entry : TORVE1::ReadCasesLib().entries) {
    const std::string& name = entry.name;
    // The base case counts: every new working case is copied from it.
    if (name.empty() || name == "temporar") continue;
    const platform::TextLines state = platform::readTextLines(fs::path(TORVE1::CaseFolder(name)) / "Wsstate.dat");
    for (const auto& stateLine : state.lines) {
      const auto fields = TORVE1::SplitFields(TORVE1::Trim(stateLine), ',');
      if (valueOr0(TORVE1::FieldAt(fields, 0)) == 2 && valueOr0(TORVE1::FieldAt(fields, 3)) == id) text += name + "\r";
    }
  }
  return text;
}

// Drops the block that starts at the line "#id" and ends before the next line holding a '#'. With
// id 5, the lines #5, a, b, #7, c become #7, c. A missing group library is a success, since there
// is nothing to remove; one that cannot be read is a failure.
bool RemoveGroupType(int id, std::string* error) {
  const platform::TextLines group = platform::readTextLines(projectFile(kGroupLibraryName));
  if (!group.present) {
    if (!group.error.empty()) {
      if (error) *error = group.error;
      return false;
    }
    return true;
  }
  const std::string marker = "#" + std::to_string(id);
  std::string content;
  // The stage never goes back to Before, so a second block with the same marker is kept.
  enum { Before, InBlock, After } stage = Before;
  for (const auto& raw : group.lines) {
    const std::string line = TORVE1::Trim(raw);
    if (stage == Before && line == marker) {
      stage = InBlock;
      continue;
    }
    if (stage == InBlock) {
      if (line.find('#') == std::string::npos) continue;
      // This line opens the next block, so it falls through and is kept.
      stage = After;
    }
    content += line + "\r\n";
  }
  return platform::writeFileAtomic(group.path, content, error);
}

bool SaveGroupRollback(std::string* error) {
  return copyFile(projectFile(kGroupLibraryName), projectFile(kGroupRollbackName), error);
}

bool RestoreGroupRollback(std::string* error) {
  return copyFile(projectFile(kGroupRollbackName), projectFile(kGroupLibraryName), error);
}

bool DropGroupRollback(std::string* error) {
  const auto found = platform::resolve(projectFile(kGroupRollbackName));
  if (!found) return true;
  std::error_code ec;
  // remove also returns false, without an error code, when the file is already gone; that counts
  // as dropped.
  if (!fs::remove(*found, ec) && ec) {
    if (error) *error = found->string() + ": cannot delete: " + ec.message();
    return false;
  }
  return true;
}

// The first word of the product name chooses the file: "Alpha 5 white" gives "Alpha" plus the
// suffix. Nothing is returned for a blank name or a word that is not a plain file name.
std::optional<fs::path> FabricClassFile(std::string_view productName) {
  const std::string name = TORVE1::Trim(productName);
  const std::string word = name.substr(0, name.find(' '));
  if (word.empty() || !TORVE1::IsPlainFileName(word)) return std::nullopt;
  return projectFile(word + std::string(kFabricClassSuffix));
}

bool HasFabricClassWord(const QString& text) {
  const QString lower = text.toLower();
  for (int n = 375; n <= 379; ++n) {
    const QString word = LookupText(n).toLower();
    // An empty word is skipped because contains() finds it in any text, which would make the
    // answer true for everything.
    if (!word.isEmpty() && lower.contains(word)) return true;
  }
  return false;
}

// A line is a column number, a comma and a text. Cells go down one row per accepted line, whatever
// their column, until a negative column sends the next one back to the top. The lines "0,A",
// "0,B", "-1", "5,C" put A at row 2, B at row 3 and C at row 2 of column 5, which needs 4 rows.
FabricClasses ReadFabricClasses(const fs::path& file) {
  FabricClasses out;
  const platform::TextLines list = platform::readTextLines(file);
  if (!list.error.empty()) out.problems.push_back(list.error);
  int counter = kFirstFabricDataRow;
  for (std::size_t i = 0; i < list.lines.size(); ++i) {
    const std::string& line = list.lines[i];
    if (TORVE1::Trim(line).empty()) continue;
    const auto comma = line.find(',');
    const auto column = TORVE1::SafeVal(comma == std::string::npos ? line : line.substr(0, comma));
    if (column && *column < 0) {
      counter = kFirstFabricDataRow;
      continue;
    }
    // Negative numbers were handled above, so this leaves whole columns 0 to 9. A refused line
    // does not use up a row.
    if (!column || *column != std::floor(*column) || *column >= kFabricColumns) {
      out.problems.push_back(list.path.string() + ": line " + std::to_string(i + 1) + ": column \"" +
                             TORVE1::Trim(comma == std::string::npos ? line : line.substr(0, comma)) +
                             "\" is not 0 to 9");
      continue;
    }
    ++counter;
    out.rows = std::max(out.rows, counter);
    // The counter is a row count, one more than the index of the row just filled.
    out.cells.push_back({counter - 1, static_cast<int>(*column),
                         comma == std::string::npos ? std::string() : line.substr(comma + 1)});
  }
  return out;
}

void ShowFabricClasses(QDialog& form, FlexGrid& grid, QLabel& label1, const fs::path& file) {
  const int language = TORVE1::LanguageIndex;
  grid.setCols(kFabricColumns);
  grid.setRows(2);
  for (int c = 0; c < kFabricColumns; ++c) grid.setColWidth(c, kFabricColumnTwips);
  grid.setTextMatrix(0, 0, TORVE1::GetText(language, 373));
  grid.setTextMatrix(0, 5, TORVE1::GetText(language, 374));
  for (int c = 0; c < 5; ++c) {
    // The same five class names head both halves: text 376 goes to columns 1 and 6.
    grid.setTextMatrix(1, c, TORVE1::GetText(language, 375 + c));
    grid.setTextMatrix(1, c + 5, TORVE1::GetText(language, 375 + c));
  }

  const FabricClasses classes = ReadFabricClasses(file);
  // The rows have to exist before the cells are filled in.
  grid.setRows(classes.rows);
  for (const auto& cell : classes.cells) grid.setTextMatrix(cell.row, cell.column, platform::fromCp1252(cell.text));
  // Fixed cells show black text.
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c)
      if (r < grid.FixedRows() || c < grid.FixedCols())
        if (QTableWidgetItem* item = grid.item(r, c)) item->setForeground(QBrush(Qt::black));

  std::string word = file.filename().string();
  const std::string lowerWord = lowerCp1252(word);
  // The suffix is looked for in lower case, so the label loses it however the file name is
  // written.
  const auto suffix = lowerWord.rfind(lowerCp1252(std::string(kFabricClassSuffix)));
  if (suffix != std::string::npos) word.resize(suffix);
  label1.setText(platform::fromCp1252(word));
  Dialogs::SetTitle(form, TORVE1::GetText(language, 380));
  TORVE1::PlaceForm(form);
  Dialogs::ShowModal(form);
}

}  // namespace Shade
