/*
 * Keeps a numbered library in a grid: row 0 holds the headings, column 0 the entry numbers, and
 * entries start at row 1. An empty library still has one blank row, so adding, removing and
 * reading count through EntryRows, not the raw row count. Fill loads the rows, FreeNumber and
 * InsertNumbered add entries in number order, RemoveEntry takes one out, and Entries hands back
 * the trimmed cells. The remaining functions lay out, check and report for the dialogs that edit
 * such libraries.
 */
#include "model/numberedlibrary.h"

#include "foundation/dialogs.h"
#include "foundation/filereadresult.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "platform/vbnum.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace NumberedLibrary {

namespace {

QString cell(FlexGrid& grid, int row, int col) { return TORVE1::TrimBlanks(TORVE1::GetGridCell(grid, row, col)); }

bool rowEmpty(FlexGrid& grid, int row) {
  for (int c = 0; c < grid.Cols(); ++c)
    if (!grid.TextMatrix(row, c).trimmed().isEmpty()) return false;
  return true;
}

}  // namespace

int EntryRows(FlexGrid& grid) {
  const int rows = grid.Rows() - 1;
  if (rows == 1 && rowEmpty(grid, 1)) return 0;
  return rows < 0 ? 0 : rows;
}

double NumberOf(FlexGrid& grid, int row) { return TORVE1::SafeVal(cell(grid, row, 0).toStdString()).value_or(0.0); }

// Row r is expected to hold the number r + offset, so the first row that does not marks a gap.
// With offset 0 and the numbers 1, 2, 4, row 3 holds 4 and 3 is returned. Without a gap the number
// after the last entry comes back.
int FreeNumber(FlexGrid& grid, int firstRow, int offset) {
  const int last = EntryRows(grid);
  int r = firstRow;
  for (; r <= last; ++r)
    if (cell(grid, r, 0) != QString::number(r + offset)) return r + offset;
  return std::max(r, last + 1) + offset;
}

// Walks up past the larger numbers: among 1, 2, 4 a new 3 gets row 3. A number equal to an
// existing one goes below it.
int InsertionRow(FlexGrid& grid, int n) {
  const int last = EntryRows(grid);
  if (last == 0 || n > NumberOf(grid, last)) return last + 1;
  int r = last;
  while (r >= 1 && NumberOf(grid, r) > n) --r;
  return r + 1;
}

int InsertNumbered(FlexGrid& grid, const QStringList& cells) {
  const bool wasEmpty = EntryRows(grid) == 0;
  const int n = TORVE1::ValInt(cells.value(0).toStdString()).value_or(0);
  int row = InsertionRow(grid, n);
  const int last = EntryRows(grid);
  if (wasEmpty) {
    // The empty row of an empty library takes the entry.
    for (int c = 0; c < grid.Cols(); ++c) TORVE1::SetGridCellText(grid, 1, c, cells.value(c));
    row = 1;
  } else if (row > last) {
    grid.AddItem(cells.join(QLatin1Char('\t')));
  } else {
    grid.setRows(grid.Rows() + 1);
    // Bottom up, so that each row is copied down before the row above overwrites it.
    for (int r = last; r >= row; --r)
      for (int c = 0; c < grid.Cols(); ++c) TORVE1::SetGridCellLocal(grid, r + 1, c, TORVE1::GetGridCell(grid, r, c));
    for (int c = 0; c < grid.Cols(); ++c) TORVE1::SetGridCellLocal(grid, row, c, cells.value(c));
  }
  TORVE1::SelectGridRow(grid, row, 0, 15);
  return row;
}

void RemoveEntry(FlexGrid& grid, int row) {
  const int last = EntryRows(grid);
  if (row < 1 || row > last) return;
  // The last entry is blanked and its row kept, which EntryRows then counts as no entry.
  if (last == 1) {
    for (int c = 0; c < grid.Cols(); ++c) TORVE1::SetGridCellText(grid, 1, c, QString());
  } else {
    grid.RemoveItem(row);
  }
  // After removing row 3 of 3 this selects row 2; in an emptied library it is row 1.
  const int now = std::max(1, std::min(row, EntryRows(grid)));
  TORVE1::SelectGridRow(grid, now, 0, 15);
}

std::vector<QStringList> Entries(FlexGrid& grid, int columns) {
  std::vector<QStringList> rows;
  const int last = EntryRows(grid);
  for (int r = 1; r <= last; ++r) {
    QStringList fields;
    for (int c = 0; c < columns; ++c) fields << cell(grid, r, c);
    rows.push_back(fields);
  }
  return rows;
}

void Fill(FlexGrid& grid, const std::vector<QStringList>& rows) {
  for (const QStringList& fields : rows) grid.AddItem(fields.join(QLatin1Char('\t')));
  // The blank row goes only once entries follow it, so a row stays below the headings even when
  // nothing was read.
  if (!rows.empty() && grid.Rows() > 1 && rowEmpty(grid, 1)) grid.RemoveItem(1);
}

bool NumberInRange(const QLineEdit& box, float min, float max, bool minExclusive) {
  const std::string text = TORVE1::Trim(box.text().toStdString());
  if (!TORVE1::IsNumericText(text)) return false;
  const auto read = TORVE1::SafeVal(text);
  if (!read) return false;
  // Narrowed to float to match the bounds: 0.1 as a double lies just below 0.1f and would fail a
  // minimum of 0.1f.
  const float value = static_cast<float>(*read);
  return (minExclusive ? value > min : value >= min) && value <= max;
}

// Creates the input boxes and writes each through its EntryBox pointer into the caller's member,
// so those members are usable only after this call.
QGridLayout* LayOutEntryDialog(QDialog& form, QLabel* heading, std::initializer_list<EntryBox> boxes,
                               QPushButton* ok, QPushButton* cancel, QPushButton* help) {
  auto* layout = new QGridLayout;
  layout->addWidget(heading, 0, 0, 1, 2);
  int r = 1;
  for (const EntryBox& entry : boxes) {
    *entry.box = FormWidgets::makeBox(form, entry.name, entry.maxLength);
    FormWidgets::selectTextOnFocus(**entry.box);
    layout->addWidget(FormWidgets::makeLabel(form, (QByteArray(entry.name) + "Label").constData(),
                                             QString::fromUtf8(entry.label)),
                      r, 0);
    layout->addWidget(*entry.box, r++, 1);
  }
  layout->addLayout(FormWidgets::buttonRow(ok, cancel, help), r, 0, 1, 2);
  FormWidgets::finishLayout(form, layout);
  return layout;
}

// Failed checks are collected, not shown at once; report then lists them together and puts the
// focus on the first box that failed.
void BoxCheck::require(QLineEdit* box, bool ok, const QString& line) {
  if (ok) return;
  message_ += line + QLatin1Char('\r');
  box->selectAll();
  if (!first_) first_ = box;
}

bool BoxCheck::report(const QString& title) {
  if (message_.isEmpty()) return true;
  Dialogs::MsgBox(message_, Dialogs::vbExclamation, title);
  if (first_) first_->setFocus();
  return false;
}

void FitHeadings(FlexGrid& grid) {
  int total = 0;
  for (int c = 0; c < grid.Cols(); ++c) {
    const int needed = grid.fontMetrics().horizontalAdvance(grid.TextMatrix(0, c)) + 14;
    if (grid.columnWidth(c) < needed) grid.setColumnWidth(c, needed);
    total += grid.columnWidth(c);
  }
  // Counts the scroll bar and both frame edges too, so the last column is not cut off.
  const int width = total + grid.verticalScrollBar()->sizeHint().width() + 2 * grid.frameWidth() + 2;
  if (grid.width() < width) grid.setFixedWidth(width);
}

void ShowReadProblems(const TORVE1::FileReadResult& read, const QString& title) {
  if (read.problems.empty()) return;
  QStringList lines;
  for (const std::string& problem : read.problems) lines << QString::fromStdString(problem);
  Dialogs::MsgBox(lines.join(QLatin1Char('\n')), Dialogs::vbExclamation, title);
}

}  // namespace NumberedLibrary
