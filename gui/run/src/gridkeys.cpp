// Typing numbers into grid cells.
#include "gridkeys.h"

#include "foundation/flexgrid.h"

#include <QKeyEvent>

namespace GridKeys {

namespace {

// Guards each text edit. A current cell in the fixed rows or columns, or past the last row or
// column, is left alone, and callers still report the key as consumed.
bool typable(const FlexGrid& grid) {
  return grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows() && grid.Col() >= grid.FixedCols() &&
         grid.Col() < grid.Cols();
}

Outcome append(FlexGrid& grid, QChar c, bool& replaceNext) {
  // Returning before the flag is touched keeps a pending replace waiting for a cell that can be
  // typed into.
  if (!typable(grid)) return {true, false};
  // With the flag set, typing 3 into a cell holding "12.5" gives "3"; the flag is then clear, so a
  // following 4 gives "34".
  QString text = replaceNext ? QString() : grid.Text();
  replaceNext = false;
  text += c;
  grid.setText(text);
  return {true, true};
}

}  // namespace

Outcome Apply(FlexGrid& grid, const QKeyEvent& event, bool& replaceNext, bool minusAllowed) {
  if (grid.Rows() <= grid.FixedRows()) return {true, false};
  const int key = event.key();
  // Qt numbers the digit keys consecutively, so the offset from Key_0 is the digit: Key_7 gives
  // '0' + 7, the character "7".
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return append(grid, QChar('0' + (key - Qt::Key_0)), replaceNext);
  switch (key) {
    case Qt::Key_Minus:
      if (!minusAllowed) return {true, false};
      return append(grid, QLatin1Char('-'), replaceNext);
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return append(grid, QLatin1Char('.'), replaceNext);
    case Qt::Key_Backspace: {
      if (!typable(grid)) return {true, false};
      QString text = grid.Text();
      if (text.isEmpty()) return {true, false};
      text.chop(1);
      grid.setText(text);
      return {true, true};
    }
    case Qt::Key_Delete:
      if (!typable(grid) || grid.Text().isEmpty()) return {true, false};
      grid.setText(QString());
      return {true, true};
    case Qt::Key_Escape:
      replaceNext = true;
      return {true, false};
    case Qt::Key_Left:
    case Qt::Key_Right:
      replaceNext = true;
      // Not consumed, so the grid still handles the arrow itself.
      return {false, false};  // the grid moves
    case Qt::Key_PageUp:
      grid.setRow(grid.FixedRows());
      return {true, false};
    case Qt::Key_PageDown:
      // The row check at the top guarantees a row beyond the fixed ones, so this is never a fixed
      // row.
      grid.setRow(grid.Rows() - 1);
      return {true, false};
    case Qt::Key_End:
      grid.setCol(0);
      return {true, false};
    case Qt::Key_Home:
      grid.setCol(grid.Cols() - 1);
      return {true, false};
    default:
      return {false, false};
  }
}

}  // namespace GridKeys
