// The editor grid, the grid helpers with their busy mark, row sorting and
// list lookup.
#include "foundation/grid.h"

#include "foundation/flexgrid.h"
#include "foundation/settings.h"
#include "foundation/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// A grid of Rows 5 (header row 0) and Cols 3 (header column 0), each cell
// holding "r<row>c<col>", and a RowColChange handler that, like the editors'
// handlers, acts only when the busy mark is not set.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // DecimalFlag is global state that the grid helpers read, and some tests below set it to 1.
    // Keeping the old value here lets TearDown put it back, so no test depends on which one ran
    // before it.
    savedFlag_ = TORVE1::DecimalFlag;
    TORVE1::DecimalFlag = 2;
    grid.setRows(5);
    grid.setCols(3);
    for (int r = 0; r < grid.Rows(); ++r)
      for (int c = 0; c < grid.Cols(); ++c) grid.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    // The current cell is moved away from (1, 1), where a new grid starts. A helper that reset the
    // position instead of restoring it would therefore fail expectUndisturbed.
    grid.setRow(2);
    grid.setCol(1);
    grid.setTag(QStringLiteral("editor"));
    // Connected last, so the row and column moves made above are not counted and both counters
    // start each test at 0. The Tag is read at the moment of the signal, so "*" has to be set
    // before a helper moves the cell.
    QObject::connect(&grid, &FlexGrid::RowColChange, [this] {
      if (grid.Tag() == QLatin1String("*")) ++busyMoves;
      else ++userMoves;
    });
  }
  void TearDown() override { TORVE1::DecimalFlag = savedFlag_; }

  // The current cell, Tag and selection are as SetUp left them, and the
  // handler has not acted.
  void expectUndisturbed() {
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.ColSel(), 1);
    EXPECT_EQ(grid.Tag(), "editor");
    EXPECT_EQ(userMoves, 0);
  }

  // The result has one entry for each column, so comparing it with a list of three texts checks
  // empty cells as well as filled ones.
  std::vector<QString> rowTexts(int row) {
    std::vector<QString> out;
    for (int c = 0; c < grid.Cols(); ++c) out.push_back(grid.TextMatrix(row, c));
    return out;
  }

  FlexGrid grid;
  int userMoves = 0;
  int busyMoves = 0;

 private:
  int savedFlag_ = 0;
};

TEST(FlexGrid, StartsLikeTheOldGrid) {
  FlexGrid grid;
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.Cols(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.TopRow(), 1);
}

TEST_F(GridTest, FixedCellsAreGreyAndNotEditable) {
  for (int r = 0; r < grid.Rows(); ++r) {
    for (int c = 0; c < grid.Cols(); ++c) {
      // Row 0 and column 0 together form the fixed area, so the corner cell is fixed too. Flags
      // and background must both agree with this one condition.
      const bool fixed = r == 0 || c == 0;
      const Qt::ItemFlags flags = grid.item(r, c)->flags();
      EXPECT_EQ(flags.testFlag(Qt::ItemIsEditable), !fixed) << r << "," << c;
      EXPECT_EQ(flags.testFlag(Qt::ItemIsEnabled), !fixed) << r << "," << c;
      EXPECT_EQ(grid.item(r, c)->background().color() == grid.palette().button().color(), fixed);
    }
  }
  // Rows added later and a changed header area follow the same rule.
  grid.setRows(6);
  EXPECT_FALSE(grid.item(5, 0)->flags().testFlag(Qt::ItemIsEditable));
  EXPECT_TRUE(grid.item(5, 1)->flags().testFlag(Qt::ItemIsEditable));
  // Column 0 becomes an ordinary column. The flags of cells that already exist have to be worked
  // out again, not just those of cells created afterwards.
  grid.setFixedCols(0);
  EXPECT_TRUE(grid.item(5, 0)->flags().testFlag(Qt::ItemIsEditable));
}

TEST_F(GridTest, SettingTheCurrentCellSignalsOnlyRealChangesAndCollapsesTheSelection) {
  // The current cell (2, 1) stays as the anchor, and these two calls stretch the selection to (4,
  // 2) without moving it.
  grid.setRowSel(4);
  grid.setColSel(2);
  grid.setRow(2);  // same row: no change signalled, selection collapses
  EXPECT_EQ(userMoves, 0);
  EXPECT_EQ(grid.RowSel(), 2);
  EXPECT_EQ(grid.ColSel(), 1);
  // Row and column are set separately, so each call is a change of its own and the handler runs
  // twice.
  grid.setRow(3);
  grid.setCol(2);
  EXPECT_EQ(userMoves, 2);
  EXPECT_EQ(grid.Text(), "r3c2");
  grid.setText(QStringLiteral("new"));
  EXPECT_EQ(grid.TextMatrix(3, 2), "new");
  // Outside the grid: ignored.
  grid.setRow(9);
  grid.setCol(-1);
  // A position outside the grid is dropped and not clamped: row 9 leaves row 3 current instead of
  // moving to the last row, 4.
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.TextMatrix(9, 0), "");
  EXPECT_EQ(userMoves, 2);
}

TEST_F(GridTest, TheUsersMovesReachRowColAndTheSignal) {
  // Row and column change in one step here, so one signal is expected, where setRow followed by
  // setCol would give two.
  grid.setCurrentCell(4, 2);  // what a click on the cell does
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(userMoves, 1);
}

TEST_F(GridTest, TheSelectionIsShownInTheView) {
  grid.setRowSel(4);
  grid.setColSel(2);
  QModelIndexList selected = grid.selectionModel()->selectedIndexes();
  // The selection model promises no order for its indexes. Sorting puts them by row and then
  // column, so front and back are the two corners. Rows 2 to 4 by columns 1 to 2 make the 6 cells.
  std::sort(selected.begin(), selected.end());
  ASSERT_EQ(selected.size(), 6);
  EXPECT_EQ(selected.front(), grid.model()->index(2, 1));
  EXPECT_EQ(selected.back(), grid.model()->index(4, 2));
  EXPECT_EQ(grid.currentIndex(), grid.model()->index(2, 1));
}

TEST_F(GridTest, AddItemFillsTabSeparatedFieldsFromColumnZero) {
  grid.AddItem(QStringLiteral("5\tfive\t5.5"));
  EXPECT_EQ(grid.Rows(), 6);
  EXPECT_EQ(rowTexts(5), (std::vector<QString>{"5", "five", "5.5"}));
  // With a row number the new row goes in before that row and the old row 1 becomes row 2. The
  // empty second field still takes its column, and the fourth field has no column and is dropped.
  grid.AddItem(QStringLiteral("first\t\tx\textra"), 1);
  EXPECT_EQ(rowTexts(1), (std::vector<QString>{"first", "", "x"}));
  EXPECT_EQ(rowTexts(2), (std::vector<QString>{"r1c0", "r1c1", "r1c2"}));
}

TEST_F(GridTest, ColumnWidthsAreInTwips) {
  grid.setColWidth(1, 1500);
  // One pixel is 15 twips, so 1500 twips are 100 pixels. A width that is a multiple of 15 comes
  // back unchanged.
  EXPECT_EQ(grid.columnWidth(1), 100);
  EXPECT_EQ(grid.ColWidth(1), 1500);
}

TEST_F(GridTest, CellAccessConvertsSeparatorsUnderTheBusyMark) {
  grid.setTextMatrix(1, 1, QStringLiteral("1,5"));
  grid.setTextMatrix(1, 2, QStringLiteral("1,2,3"));
  EXPECT_EQ(TORVE1::GetGridCell(grid, 1, 1), "1.5");
  EXPECT_EQ(TORVE1::GetGridCell(grid, 1, 2), "1.2,3");  // only the first comma
  EXPECT_EQ(TORVE1::GetGridCell(grid, 0, 2), "r0c2");   // header cells too
  expectUndisturbed();

  // Flag 1 shows a comma and flag 2 a point. Writing converts every separator, so "1.2.3" becomes
  // "1,2,3", whereas GetGridCell above changes just the first comma.
  struct Case { int flag; const char* written; const char* shown; } cases[] = {
      {1, "1.5", "1,5"}, {2, "1.5", "1.5"}, {2, "1,5", "1.5"}, {1, "1,5", "1,5"}, {1, "1.2.3", "1,2,3"},
  };
  for (const auto& c : cases) {
    TORVE1::DecimalFlag = c.flag;
    TORVE1::SetGridCellLocal(grid, 4, 2, QString::fromLatin1(c.written));
    EXPECT_EQ(grid.TextMatrix(4, 2), c.shown) << c.flag << " " << c.written;
  }
  // SetGridCellText stores the text as given. The comma stays although DecimalFlag is still 1 from
  // the last case and the text also holds a point.
  TORVE1::SetGridCellText(grid, 3, 1, QStringLiteral("X,1.5"));
  EXPECT_EQ(grid.TextMatrix(3, 1), "X,1.5");
  expectUndisturbed();
  // Without this check, userMoves staying 0 could simply mean that nothing moved. A positive count
  // shows that the helper does move the current cell, and that the mark is what keeps the handler
  // quiet.
  EXPECT_GT(busyMoves, 0);  // the moves happened, under the mark
}

TEST_F(GridTest, CellAccessKeepsAWiderSelection) {
  grid.setRowSel(4);
  grid.setColSel(2);
  // Moving the current cell collapses the selection, so the helper has to put back RowSel and
  // ColSel as well as Row and Col. Cell (1, 1) lies outside the selected rows 2 to 4.
  TORVE1::SetGridCellText(grid, 1, 1, QStringLiteral("x"));
  EXPECT_EQ(grid.RowSel(), 4);
  EXPECT_EQ(grid.ColSel(), 2);
  EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 6);
}

TEST_F(GridTest, CellAccessOutsideTheGridDoesNothing) {
  EXPECT_EQ(TORVE1::GetGridCell(grid, 7, 1), "");
  TORVE1::SetGridCellText(grid, 1, 5, QStringLiteral("x"));
  // Text() reads the current cell, which must still hold its own text: a write aimed outside the
  // grid may not land there instead.
  EXPECT_EQ(grid.Text(), "r2c1");
  expectUndisturbed();
}

TEST_F(GridTest, InsertGridRowMovesTheRowsBelowDownAndFillsTheNewOne) {
  grid.setTextMatrix(3, 2, QStringLiteral("a,b"));
  // Fields are trimmed and "1,5" is stored as "1.5" because DecimalFlag is 2. The old rows 2 to 4
  // end up in rows 3 to 5, and their texts pass through the same conversion on the way.
  TORVE1::InsertGridRow(grid, QStringLiteral(" x \t1,5\t  y"), 2);
  ASSERT_EQ(grid.Rows(), 6);
  EXPECT_EQ(rowTexts(0), (std::vector<QString>{"r0c0", "r0c1", "r0c2"}));
  EXPECT_EQ(rowTexts(1), (std::vector<QString>{"r1c0", "r1c1", "r1c2"}));
  EXPECT_EQ(rowTexts(2), (std::vector<QString>{"x", "1.5", "y"}));
  EXPECT_EQ(rowTexts(3), (std::vector<QString>{"r2c0", "r2c1", "r2c2"}));
  EXPECT_EQ(rowTexts(4), (std::vector<QString>{"r3c0", "r3c1", "a.b"}));  // written with the point rule
  EXPECT_EQ(rowTexts(5), (std::vector<QString>{"r4c0", "r4c1", "r4c2"}));
  expectUndisturbed();
}

TEST_F(GridTest, InsertGridRowWritesTheLocalSeparatorAndEmptiesSkippedFields) {
  TORVE1::DecimalFlag = 1;
  TORVE1::InsertGridRow(grid, QStringLiteral("x\t\t2.5\textra field"), 1);
  EXPECT_EQ(rowTexts(1), (std::vector<QString>{"x", "", "2,5"}));  // field beyond the columns dropped
  EXPECT_EQ(rowTexts(2), (std::vector<QString>{"r1c0", "r1c1", "r1c2"}));
  EXPECT_EQ(grid.Rows(), 6);
  EXPECT_EQ(userMoves, 0);
}

TEST(SelectGridRow, ScrollsSoTheRowShows) {
  // The expected top row is the smaller of row and rows - visible, but at least 1. With 21 rows
  // and 11 visible the last page starts at 10, so row 15 gives 10 and row 5 gives 5. With 9 rows
  // the difference is negative and the top row is 1.
  struct Case { int rows, row, visible, topRow; } cases[] = {
      {21, 5, 11, 5},   {21, 15, 11, 10}, {21, 10, 11, 10}, {21, 11, 11, 10}, {21, 1, 11, 1},
      {9, 5, 11, 1},    {9, 8, 11, 1},    {11, 6, 11, 1},   {12, 6, 11, 1},
      {30, 19, 11, 19}, {30, 20, 11, 19},
  };
  for (const auto& c : cases) {
    FlexGrid grid;
    grid.setRows(c.rows);
    grid.setCols(4);
    TORVE1::SelectGridRow(grid, c.row, 2, c.visible);
    EXPECT_EQ(grid.TopRow(), c.topRow) << c.rows << " rows, row " << c.row;
    EXPECT_EQ(grid.Row(), c.row);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.RowSel(), c.row);
    // The selection runs from the given column to the last one, which is 3 in a grid of four
    // columns.
    EXPECT_EQ(grid.ColSel(), 3);
  }
}

TEST(SelectGridRow, OnScreenTheRowBelowTheHeaderIsTopRow) {
  FlexGrid grid;
  grid.setRows(21);
  grid.setCols(3);
  for (int c = 0; c < 3; ++c) grid.setColWidth(c, 900);
  for (int r = 0; r < grid.Rows(); ++r) grid.setTextMatrix(r, 0, QString::number(r));
  const int h = grid.rowHeight(0);
  // Three columns of 900 twips take 180 of the 300 pixels, so no horizontal scroll bar is needed
  // that would take height from the rows.
  grid.resize(300, 12 * h + 2 * grid.frameWidth());  // the header and 11 data rows fit
  grid.show();
  QApplication::processEvents();

  TORVE1::SelectGridRow(grid, 15, 1, 11);
  QApplication::processEvents();
  EXPECT_EQ(grid.TopRow(), 10);
  // The height of the window is twelve strips of h pixels. The middle of the second strip must
  // show row 10 and the middle of the last strip row 20, the last row of the grid.
  EXPECT_EQ(grid.rowAt(h + h / 2), 10);  // just below the header
  EXPECT_EQ(grid.rowAt(11 * h + h / 2), 20);

  grid.setTopRow(15);  // past the last page: the grid cannot scroll so far
  EXPECT_EQ(grid.TopRow(), 10);
  TORVE1::SelectGridRow(grid, 5, 1, 11);
  EXPECT_EQ(grid.TopRow(), 5);
  EXPECT_EQ(grid.rowAt(h + h / 2), 5);
}

TEST(SelectGridCells, ScrollsToTheTopAndSelectsTheRowsDataCells) {
  FlexGrid grid;
  grid.setRows(30);
  grid.setCols(5);
  // Scrolled down first, so that a top row of 1 afterwards can come only from the helper.
  grid.setTopRow(20);
  TORVE1::SelectGridCells(grid, 25, 3, 10);
  EXPECT_EQ(grid.TopRow(), 1);
  EXPECT_EQ(grid.Row(), 25);
  EXPECT_EQ(grid.Col(), 3);
  QModelIndexList selected = grid.selectionModel()->selectedIndexes();
  std::sort(selected.begin(), selected.end());
  // The four cells are columns 1 to 4, without the header column. The current column is 3, so here
  // the current cell lies inside the selected range and not at its start.
  ASSERT_EQ(selected.size(), 4);
  EXPECT_EQ(selected.front(), grid.model()->index(25, 1));
  EXPECT_EQ(selected.back(), grid.model()->index(25, 4));
}

// A table with rows -1..n-2 and columns 3..5: the key in column 4, a payload
// in column 5 that moves with it, and column 3 outside the sorted range.
TORVE1::TextTable makeTable(const std::vector<std::string>& keys) {
  TORVE1::TextTable table(-1, static_cast<int>(keys.size()) - 2, 3, 5);
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    // Numbered by row and not by key, so a row swap that touched column 3 would show up at once.
    table.at(i - 1, 3) = "fixed" + std::to_string(i);
    table.at(i - 1, 4) = keys[i];
    table.at(i - 1, 5) = "payload-" + keys[i];
  }
  return table;
}

TEST(SortRows, SortsByCharacterCodes) {
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{"b", "a", "c", "a"}, {"a", "a", "b", "c"}},
      {{"10", "9", "100"}, {"10", "100", "9"}},
      {{"a", "B", "A", "b"}, {"A", "B", "a", "b"}},  // case-sensitive
      {{"\x80", "\xFF", "z"}, {"z", "\xFF", "\x80"}},  // by the characters' codes, not the bytes
      {{"e", "d", "c", "b", "a"}, {"a", "b", "c", "d", "e"}},
      {{"a", "b", "c"}, {"a", "b", "c"}},
      {{"same", "same", "same"}, {"same", "same", "same"}},
      {{"only"}, {"only"}},
  };
  // Texts are compared character by character, so "100" comes before "9". The expected order "z",
  // "\xFF", "\x80" differs from signed byte order, where "\x80" comes first, and from unsigned
  // byte order, where "\x80" precedes "\xFF".
  for (const auto& [keys, sorted] : cases) {
    TORVE1::TextTable table = makeTable(keys);
    const int last = static_cast<int>(keys.size()) - 2;
    TORVE1::SortRows(table, -1, last, 4, 4, 5);
    for (int r = -1; r <= last; ++r) {
      EXPECT_EQ(table.at(r, 4), sorted[r + 1]) << "row " << r;
      EXPECT_EQ(table.at(r, 5), "payload-" + sorted[r + 1]);
      EXPECT_EQ(table.at(r, 3), "fixed" + std::to_string(r + 1));  // outside the column range
    }
  }
}

TEST(SortRows, OnlyTheGivenRowsMove) {
  TORVE1::TextTable table = makeTable({"z", "c", "b", "a", "y"});
  // The arguments after the table are first row, last row, key column, first column and last
  // column. "z" and "y" lie just outside rows 0 to 2 and would change places if the range were one
  // row too wide at both ends.
  TORVE1::SortRows(table, 0, 2, 4, 3, 5);
  const char* expected[] = {"z", "a", "b", "c", "y"};
  for (int r = -1; r <= 3; ++r) EXPECT_EQ(table.at(r, 4), expected[r + 1]);
}

TEST(SortRows, PartitionPutsThePivotInItsFinalRow) {
  TORVE1::TextTable table = makeTable({"c", "e", "a", "d", "b"});
  // The key of the first row, "c", is the pivot. Two keys are smaller, so it belongs two rows
  // below row -1, in row 1. The rows on either side need not be sorted yet.
  const int p = TORVE1::PartitionRows(table, -1, 3, 4, 4, 5);
  EXPECT_EQ(p, 1);
  EXPECT_EQ(table.at(p, 4), "c");
  EXPECT_EQ(table.at(p, 5), "payload-c");
  for (int r = -1; r < p; ++r) EXPECT_LT(table.at(r, 4), "c");
  for (int r = p + 1; r <= 3; ++r) EXPECT_GT(table.at(r, 4), "c");
}

TEST(TextTable, RejectsCellsOutsideItsBounds) {
  // Both bounds belong to the table: rows 1 to 3 and columns 0 to 2. The refused cells lie one
  // step beyond the first row, the last row and the last column.
  TORVE1::TextTable table(1, 3, 0, 2);
  table.at(3, 2) = "corner";
  EXPECT_EQ(table.at(3, 2), "corner");
  EXPECT_THROW(table.at(0, 0), std::out_of_range);
  EXPECT_THROW(table.at(4, 0), std::out_of_range);
  EXPECT_THROW(table.at(1, 3), std::out_of_range);
}

TEST(FindListIndex, FindsTheFirstEntryContainingTheName) {
  const QStringList entries = {QStringLiteral("base12 - test"), QStringLiteral("base1 - start"),
                               QStringLiteral("Project x")};
  QListWidget list;
  list.addItems(entries);
  QComboBox combo;
  combo.addItems(entries);
  std::vector<std::string> texts;
  for (const auto& e : entries) texts.push_back(e.toStdString());

  const std::pair<const char*, int> cases[] = {
      {"base1", 0},  // the earlier entry for base12 contains it
      {"base1 - ", 1}, {"  base1 - st  ", 1}, {"z", -1}, {"BASE1", -1}, {"x", 2}, {"", 0}, {"   ", 0},
  };
  // The four overloads must give the same index for each text. Blanks around the text are ignored,
  // case counts, and a match anywhere in the entry is enough.
  for (const auto& [text, index] : cases) {
    EXPECT_EQ(Shade::FindListIndex(list, QString::fromLatin1(text)), index) << text;
    EXPECT_EQ(Shade::FindListIndex(combo, QString::fromLatin1(text)), index) << text;
    EXPECT_EQ(Shade::FindListIndex(entries, QString::fromLatin1(text)), index) << text;
    EXPECT_EQ(Shade::FindListIndex(texts, text), index) << text;
  }
}

TEST(FindListIndex, EmptyTextFindsTheFirstNonEmptyEntryAndEmptyListsNothing) {
  // An empty text is not found in an empty entry, unlike a plain std::string search, which would
  // report position 0. So index 1 is expected here and -1 for a list without entries.
  EXPECT_EQ(Shade::FindListIndex(QStringList{QString(), QStringLiteral("a")}, QString()), 1);
  EXPECT_EQ(Shade::FindListIndex(std::vector<std::string>{"", "a"}, ""), 1);
  EXPECT_EQ(Shade::FindListIndex(QListWidget(), QStringLiteral("a")), -1);
  EXPECT_EQ(Shade::FindListIndex(QComboBox(), QString()), -1);
  EXPECT_EQ(Shade::FindListIndex(std::vector<std::string>{}, "a"), -1);
}

}  // namespace
