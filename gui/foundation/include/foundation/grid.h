// Grid and list helpers of the editors: single-cell access that leaves the
// user's current cell alone, row insertion and selection, sorting the rows
// of an in-memory text table, and finding a list entry by name.
//
// Busy mark: while a cell helper moves the current cell to reach another
// cell, the grid's Tag holds "*"; a RowColChange handler that does nothing
// while Tag is "*" does not take these moves for the user's. Afterwards the
// grid's Tag, current cell and selection are as before.
//
// Rows and columns outside the grid are ignored: reading gives an empty
// text, writing does nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

class FlexGrid;
class QComboBox;
class QListWidget;

namespace TORVE1 {

// The cell's text with its first "," (only the first) turned into ".".
QString GetGridCell(FlexGrid& grid, int row, int col);
// Writes the text in the local separator: every "." becomes "," when
// DecimalFlag is 1, otherwise every "," becomes ".".
void SetGridCellLocal(FlexGrid& grid, int row, int col, const QString& text);
// Writes the text unchanged.
void SetGridCellText(FlexGrid& grid, int row, int col, const QString& text);

// Inserts a row at `row` (the rows from there move down one) and fills it
// from the TAB-separated fields of the text; the moved cells and the new
// ones are written with SetGridCellLocal.
void InsertGridRow(FlexGrid& grid, const QString& text, int row);

// Scrolls so that the row shows among `visibleRows` rows, makes (row, col)
// current and selects from it to the last column.
void SelectGridRow(FlexGrid& grid, int row, int col, int visibleRows);
// Scrolls to the top, makes (row, col) current and selects the row from the
// first non-fixed column to the last.
void SelectGridCells(FlexGrid& grid, int row, int col, int visibleRows);

// A two-dimensional table of texts with arbitrary index bounds (inclusive).
class TextTable {
 public:
  TextTable(int firstRow, int lastRow, int firstCol, int lastCol);
  int firstRow() const { return firstRow_; }
  int lastRow() const { return lastRow_; }
  int firstCol() const { return firstCol_; }
  int lastCol() const { return lastCol_; }
  // Throws std::out_of_range outside the bounds.
  std::string& at(int row, int col);
  const std::string& at(int row, int col) const;

 private:
  std::size_t offset(int row, int col) const;
  int firstRow_, lastRow_, firstCol_, lastCol_;
  std::vector<std::string> cells_;
};

// Sorts rows first..last ascending by the text in column `key` (compared by
// character codes, case-sensitive: "10" before "9"); only the columns
// firstCol..lastCol of each row move. Rows with equal keys may change order.
void SortRows(TextTable& table, int first, int last, int key, int firstCol, int lastCol);
// One partition step of SortRows with row `first` as pivot; returns the row
// where the pivot ends.
int PartitionRows(TextTable& table, int first, int last, int key, int firstCol, int lastCol);

}  // namespace TORVE1

namespace Shade {

// The index of the first entry that contains the text, trimmed of blanks,
// anywhere (exact case); -1 when none does. An empty text finds the first
// non-empty entry. A name also finds an earlier entry that merely contains
// it ("base1" finds "base12 - test").
int FindListIndex(const QListWidget& list, const QString& text);
int FindListIndex(const QComboBox& list, const QString& text);
int FindListIndex(const QStringList& list, const QString& text);
int FindListIndex(const std::vector<std::string>& list, std::string_view text);

}  // namespace Shade
