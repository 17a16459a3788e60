// What the opaque-material and curtain library forms share: a grid with a
// header row and one row per numbered entry (the number in column 0), kept
// in ascending order of number, read from and written to a TAB-separated
// library file through the foundation's readers and writers.
//
// A fresh grid has its header and one empty row; the empty row goes as soon
// as an entry is read or added. Cells are read through TORVE1::GetGridCell
// (first comma to a point) and moved through TORVE1::SetGridCellLocal.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include <initializer_list>

class FlexGrid;
class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace TORVE1 {
struct FileReadResult;
}

namespace NumberedLibrary {

// The rows (1..) that hold an entry: every row but the header, unless the
// only row is the empty one of an empty library.
int EntryRows(FlexGrid& grid);

// The number of row r, read as a number (0 when empty).
double NumberOf(FlexGrid& grid, int row);

// The lowest free number from `firstRow` on: rows r = firstRow, firstRow + 1,
// ... are visited and the first whose column 0 (trimmed) is not the text of
// r + offset gives r + offset; past the last row, last + 1 + offset.
int FreeNumber(FlexGrid& grid, int firstRow, int offset);

// The row at which an entry of number n lands (the rows from there on move
// down one when it is not past the last row): one past the last row when n
// is greater than the last row's number, else the row below the last row
// whose number is n or less (row 1 when there is none).
int InsertionRow(FlexGrid& grid, int n);

// Puts the cells (number first) in at InsertionRow, moving the rows below
// down through GetGridCell/SetGridCellLocal, or appends them as typed past
// the last row. Removes the empty row of an empty library. Returns the row
// the entry holds, made current.
int InsertNumbered(FlexGrid& grid, const QStringList& cells);

// Removes the entry of a row; the only row is emptied instead. The current
// row stays, or becomes the last row.
void RemoveEntry(FlexGrid& grid, int row);

// The grid's entries as the file holds them, every cell through GetGridCell,
// trimmed.
std::vector<QStringList> Entries(FlexGrid& grid, int columns);

// Appends the library file's rows (each the fields of one line) and removes
// the fresh grid's empty row when any was appended.
void Fill(FlexGrid& grid, const std::vector<QStringList>& rows);

// A number box of the one-entry dialogs: trimmed, passes TORVE1::IsNumericText
// (a point only), and its value at single precision lies in [min, max], or
// (min, max] when `minExclusive`.
bool NumberInRange(const QLineEdit& box, float min, float max, bool minExclusive = false);

// The one-entry dialogs' layout: the heading label on top, then one row per
// box (its label text beside it; each box selects its text on focus), then
// the three buttons. Returns the layout, set on the form.
struct EntryBox {
  QLineEdit** box;
  const char* name;
  const char* label;  // UTF-8
  int maxLength;
};
QGridLayout* LayOutEntryDialog(QDialog& form, QLabel* heading, std::initializer_list<EntryBox> boxes,
                               QPushButton* ok, QPushButton* cancel, QPushButton* help);

// Collects the failures of a dialog's check: each failing box adds its line
// (ended by a carriage return) and has its text selected; Report shows them
// in one warning box and puts the focus on the first failing box.
class BoxCheck {
 public:
  void require(QLineEdit* box, bool ok, const QString& line);
  // True when nothing failed; otherwise shows the message under `title`.
  bool report(const QString& title);

 private:
  QString message_;
  QLineEdit* first_ = nullptr;
};

// Widens every column whose heading the system font would cut (the designed
// widths are kept where they suffice) and the grid to show all columns.
void FitHeadings(FlexGrid& grid);

// Shows the problems of a library read, one line each, in one warning box;
// nothing when there are none.
void ShowReadProblems(const TORVE1::FileReadResult& read, const QString& title);

}  // namespace NumberedLibrary
