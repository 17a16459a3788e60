/*
 * Reads, writes, inserts and highlights cells of a FlexGrid, sorts rows of an in-memory text table
 * by one key column, and looks up list entries by part of their text. The cell reads and writes
 * share one path: an index check, then a short move of the grid's current cell that is undone
 * afterwards. InsertGridRow is built on those same calls, so the texts it moves are trimmed and
 * their decimal separators rewritten. For sorting, SortRows repeatedly calls PartitionRows, and
 * both reach the cells through TextTable's checked access.
 */
#include "foundation/grid.h"
#include "foundation/helpers.h"

#include "foundation/flexgrid.h"
#include "foundation/settings.h"
#include "platform/cp1252.h"

#include <QComboBox>
#include <QListWidget>

#include <stdexcept>
#include <utility>

namespace {

QString trimBlanks(const QString& s) { return TORVE1::TrimBlanks(s); }
std::string_view trimBlanks(std::string_view s) { return TORVE1::TrimView(s); }


bool validCell(const FlexGrid& grid, int row, int col) {
  return row >= 0 && row < grid.Rows() && col >= 0 && col < grid.Cols();
}

// Runs `access` with (row, col) as the grid's current cell, under the busy
// mark, and puts Tag, current cell and selection back afterwards.
template <typename Access>
void atCell(FlexGrid& grid, int row, int col, Access access) {
  const QString tag = grid.Tag();
  grid.setTag(QStringLiteral("*"));
  const int keptRow = grid.Row();
  const int keptCol = grid.Col();
  const int keptRowSel = grid.RowSel();
  const int keptColSel = grid.ColSel();
  grid.setRow(row);
  grid.setCol(col);
  access();
  grid.setRow(keptRow);
  grid.setCol(keptCol);
  grid.setRowSel(keptRowSel);
  grid.setColSel(keptColSel);
  grid.setTag(tag);
}

}  // namespace

namespace TORVE1 {

// A cell outside the grid reads as empty text. Only the first comma becomes a point, in any text
// and not just in numbers: "1,5" gives "1.5" and "1,2,3" gives "1.2,3".
QString GetGridCell(FlexGrid& grid, int row, int col) {
  if (!validCell(grid, row, col)) return {};
  QString text;
  atCell(grid, row, col, [&] { text = grid.Text(); });
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  if (comma >= 0) text[comma] = QLatin1Char('.');
  return text;
}

// Unlike the read, this rewrites every separator in the text. With DecimalFlag at 1, "1.5" is
// stored as "1,5"; otherwise "1,5" is stored as "1.5".
void SetGridCellLocal(FlexGrid& grid, int row, int col, const QString& text) {
  QString local = text;
  if (DecimalFlag == 1) local.replace(QLatin1Char('.'), QLatin1Char(','));
  else local.replace(QLatin1Char(','), QLatin1Char('.'));
  SetGridCellText(grid, row, col, local);
}

// Writes the text as it stands; a cell outside the grid is silently ignored.
void SetGridCellText(FlexGrid& grid, int row, int col, const QString& text) {
  if (!validCell(grid, row, col)) return;
  atCell(grid, row, col, [&] { grid.setText(text); });
}

void InsertGridRow(FlexGrid& grid, const QString& text, int row) {
  grid.AddItem(QString());
  // Rows move down from the bottom up, so each is read before it is overwritten. With 5 rows after
  // the add and row 2, row 4 takes row 3 and then row 3 takes row 2.
  for (int r = grid.Rows() - 1; r >= row + 1; --r)
    for (int c = 0; c < grid.Cols(); ++c) SetGridCellLocal(grid, r, c, trimBlanks(GetGridCell(grid, r - 1, c)));

  const QChar tab = QLatin1Char('\t');
  // The added tab ends the last field like the others. "a", tab, tab, "b" fills three cells, the
  // middle one empty, because a rest made of tabs does not count as blank.
  QString rest = text + tab;
  // Fields beyond the last column are dropped.
  for (int c = 0; !trimBlanks(rest).isEmpty() && c < grid.Cols(); ++c) {
    const qsizetype at = rest.indexOf(tab);
    SetGridCellLocal(grid, row, c, trimBlanks(at < 0 ? QString() : rest.left(at)));
    rest = at < 0 ? QString() : rest.mid(at + 1);
  }
}

// Scrolls so that the page stays full where it can, then highlights from col to the last column.
// With 21 rows and 10 visible, row 5 becomes the top row, while row 15 would run past row 20, so
// the top becomes 11.
void SelectGridRow(FlexGrid& grid, int row, int col, int visibleRows) {
  const int lastRow = grid.Rows() - 1;
  if (lastRow < visibleRows) grid.setTopRow(1);
  else if (row + visibleRows - 1 > lastRow) grid.setTopRow(grid.Rows() - visibleRows);
  else grid.setTopRow(row);
  grid.setRow(row);
  grid.setCol(col);
  grid.setRowSel(grid.Row());
  grid.setColSel(grid.Cols() - 1);
}

void SelectGridCells(FlexGrid& grid, int row, int col, int /*visibleRows*/) {
  grid.setTopRow(1);
  grid.setRow(row);
  grid.setCol(col);
  // The highlight runs from the first column that is not fixed to the last one, whatever col is.
  grid.selectRange(row, grid.FixedCols(), row, grid.Cols() - 1);
}

TextTable::TextTable(int firstRow, int lastRow, int firstCol, int lastCol)
    : firstRow_(firstRow), lastRow_(lastRow), firstCol_(firstCol), lastCol_(lastCol) {
  // Bounds are inclusive, and a last bound one below the first is allowed and gives an empty
  // table. Anything lower must be refused before the resize, where a negative count would turn
  // into a huge size.
  if (lastRow < firstRow - 1 || lastCol < firstCol - 1) throw std::invalid_argument("TextTable: bounds out of order");
  cells_.resize(static_cast<std::size_t>(lastRow - firstRow + 1) * static_cast<std::size_t>(lastCol - firstCol + 1));
}

// Cells lie row by row. With rows 1 to 3 and columns 0 to 4, cell (2, 3) is at 1 * 5 + 3 = 8.
std::size_t TextTable::offset(int row, int col) const {
  if (row < firstRow_ || row > lastRow_ || col < firstCol_ || col > lastCol_)
    throw std::out_of_range("TextTable: cell (" + std::to_string(row) + ", " + std::to_string(col) +
                            ") outside the table");
  return static_cast<std::size_t>(row - firstRow_) * static_cast<std::size_t>(lastCol_ - firstCol_ + 1) +
         static_cast<std::size_t>(col - firstCol_);
}

std::string& TextTable::at(int row, int col) { return cells_[offset(row, col)]; }
const std::string& TextTable::at(int row, int col) const { return cells_[offset(row, col)]; }

namespace {

// Texts compare by the character codes the Windows-1252 bytes stand for.
int compareTexts(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Byte order would differ here: the euro sign is byte 0x80 but code U+20AC, so it sorts after
    // every Latin-1 letter. The cast keeps bytes above 127 from turning negative.
    const char32_t ca = platform::cp1252ToCodePoint(static_cast<unsigned char>(a[i]));
    const char32_t cb = platform::cp1252ToCodePoint(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void copyRow(TextTable& table, int from, int to, int firstCol, int lastCol) {
  for (int c = firstCol; c <= lastCol; ++c) table.at(to, c) = table.at(from, c);
}

}  // namespace

// One quicksort step around the key of row first, returning the row where that pivot ends up. Keys
// C, A, D, B become B, A, C, D with result 2: B fills the hole at 0, D moves to 3, and C lands in
// the hole left at 2.
int PartitionRows(TextTable& table, int first, int last, int key, int firstCol, int lastCol) {
  std::vector<std::string> pivot;
  for (int c = firstCol; c <= lastCol; ++c) pivot.push_back(table.at(first, c));
  const std::string pivotKey = table.at(first, key);
  int i = first;  // the hole
  int j = last;
  while (i != j) {
    while (i < j && compareTexts(table.at(j, key), pivotKey) >= 0) --j;
    // The copied row becomes the new hole, so no row is lost: its text now stands at i, and the
    // next copy overwrites j.
    if (i != j) copyRow(table, j, i, firstCol, lastCol);
    while (i < j && compareTexts(table.at(i, key), pivotKey) <= 0) ++i;
    if (i != j) copyRow(table, i, j, firstCol, lastCol);
  }
  for (int c = firstCol; c <= lastCol; ++c) table.at(i, c) = std::move(pivot[static_cast<std::size_t>(c - firstCol)]);
  return i;
}

// Sorts rows first to last, both included, in ascending key order; a range of one row or none is
// left alone. Rows with equal keys may change their order.
void SortRows(TextTable& table, int first, int last, int key, int firstCol, int lastCol) {
  // The smaller side is sorted by recursion and the larger one in this loop,
  // so already sorted input cannot exhaust the stack; the order of the two
  // disjoint sorts does not change the result.
  while (first < last) {
    // Row p is now in its final place, so both remaining ranges leave it out.
    const int p = PartitionRows(table, first, last, key, firstCol, lastCol);
    if (p - first < last - p) {
      SortRows(table, first, p - 1, key, firstCol, lastCol);
      first = p + 1;
    } else {
      SortRows(table, p + 1, last, key, firstCol, lastCol);
      last = p - 1;
    }
  }
}

}  // namespace TORVE1

namespace Shade {
namespace {

// An empty entry never matches. A blank search text, once trimmed, matches the first entry that is
// not empty.
bool containsText(const QString& entry, const QString& text) { return !entry.isEmpty() && entry.contains(text); }
bool containsText(const std::string& entry, std::string_view text) {
  return !entry.empty() && entry.find(text) != std::string::npos;
}

// Gives the first entry that contains the text anywhere, case included, or -1. Searching for "12"
// therefore also stops at "112". Only the search text is trimmed, not the entries.
template <typename Text, typename Entry>
int findIndex(int count, Entry entry, const Text& text) {
  const auto wanted = trimBlanks(text);
  for (int i = 0; i < count; ++i)
    if (containsText(entry(i), wanted)) return i;
  return -1;
}

}  // namespace

int FindListIndex(const QListWidget& list, const QString& text) {
  return findIndex(list.count(), [&](int i) { return list.item(i)->text(); }, text);
}

int FindListIndex(const QComboBox& list, const QString& text) {
  return findIndex(list.count(), [&](int i) { return list.itemText(i); }, text);
}

int FindListIndex(const QStringList& list, const QString& text) {
  return findIndex(static_cast<int>(list.size()), [&](int i) { return list[i]; }, text);
}

// The lambda names its reference return type, since it would otherwise copy each string it looks
// at.
int FindListIndex(const std::vector<std::string>& list, std::string_view text) {
  return findIndex(static_cast<int>(list.size()), [&](int i) -> const std::string& { return list[i]; }, text);
}

}  // namespace Shade
