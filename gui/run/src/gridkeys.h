// Private: typing numbers into the cells of a FlexGrid, as the forced-
// ventilation and advection grids take them.
//
//   digit 0-9 (main or keypad)   appended to the cell text; changed
//   minus (main or keypad)       "-" appended, where negatives are allowed
//   point, comma, keypad decimal "." appended
//   Backspace                    last character removed; changed
//   Delete                       cell text cleared; changed
//   Escape, Left, Right          the next character replaces the text
//   Page Up / Page Down          first / last row
//   End / Home                   column 0 / last column
// An appended character first clears the text when the replace flag is
// set, and clears the flag. Only cells outside the fixed rows and columns
// are typed into; a grid without rows takes no key.
#pragma once

#include <Qt>

class FlexGrid;
class QKeyEvent;

namespace GridKeys {

struct Outcome {
  bool consumed = false;  // the grid must not act on the key itself
  bool changed = false;   // the cell text changed
};

Outcome Apply(FlexGrid& grid, const QKeyEvent& key, bool& replaceNext, bool minusAllowed);

}  // namespace GridKeys
