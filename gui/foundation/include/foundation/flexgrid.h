// FlexGrid: the editor grid of the forms, a table of text cells with fixed
// header rows and columns, a current cell and a rectangular selection.
//
// Every row and column, the fixed ones included, is an ordinary cell with an
// index from 0 (Qt's own headers are hidden); fixed cells are grey and not
// editable, and the fixed rows stay at the top while the others scroll.
// Properties keep the old grid's names and meaning:
//   Rows/Cols        counts of rows and columns
//   FixedRows/Cols   header rows and columns
//   Row/Col          the current cell; setting either moves it (and collapses
//                    the selection onto it)
//   Text             text of the current cell; TextMatrix(r, c) of any cell
//   TopRow           first non-fixed row shown below the fixed rows
//   RowSel/ColSel    far corner of the selection; the other corner is the
//                    current cell
//   Tag              free text; the grid helpers keep "*" in it while they
//                    move the current cell themselves (busy mark)
// RowColChange() is emitted whenever the current cell changes, by code or by
// the user. Rows and columns outside the grid are ignored by the setters.
#pragma once

#include <QString>
#include <QTableWidget>

#include <optional>

class QTableView;

class FlexGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit FlexGrid(QWidget* parent = nullptr);

  int Rows() const { return rowCount(); }
  void setRows(int rows);
  int Cols() const { return columnCount(); }
  void setCols(int cols);
  int FixedRows() const { return fixedRows_; }
  void setFixedRows(int rows);
  int FixedCols() const { return fixedCols_; }
  void setFixedCols(int cols);

  int Row() const { return row_; }
  void setRow(int row);
  int Col() const { return col_; }
  void setCol(int col);

  QString Text() const { return TextMatrix(row_, col_); }
  void setText(const QString& text) { setTextMatrix(row_, col_, text); }
  // Empty for a cell outside the grid.
  QString TextMatrix(int row, int col) const;
  void setTextMatrix(int row, int col, const QString& text);

  int TopRow() const { return topRow_; }
  void setTopRow(int row);

  int RowSel() const { return rowSel_; }
  void setRowSel(int row);
  int ColSel() const { return colSel_; }
  void setColSel(int col);
  // Selects the rectangle between two corners without moving the current
  // cell; RowSel/ColSel become the second corner.
  void selectRange(int row1, int col1, int row2, int col2);

  QString Tag() const { return tag_; }
  void setTag(const QString& tag) { tag_ = tag; }

  // Inserts a row at `index` (appends without one) and fills it from the
  // TAB-separated fields of `item`, starting at column 0.
  void AddItem(const QString& item, std::optional<int> index = std::nullopt);
  // Removes a row: the rows below move up one; the current row stays where
  // it was, or on the new last row.
  void RemoveItem(int row);

  // Column widths in twips.
  int ColWidth(int col) const;

  // Shows a cell over `colSpan` columns and `rowSpan` rows (a heading over
  // the columns it heads); the cells it covers are not shown.
  void MergeCells(int row, int col, int rowSpan, int colSpan);
  void setColWidth(int col, int twips);

 signals:
  void RowColChange();

 protected:
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void updateGeometries() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
  bool validRow(int row) const { return row >= 0 && row < rowCount(); }
  bool validCol(int col) const { return col >= 0 && col < columnCount(); }
  // Creates missing cells and gives every cell the look of its area.
  void refreshCells();
  void refreshRow(int row);
  void styleCell(QTableWidgetItem& item, bool fixed) const;
  // Shows row_/col_ and the selection rectangle in the Qt view.
  void showCurrentAndSelection();
  // Takes the current cell and selection from the Qt view after a user action.
  void takeFromView();
  void applyTopRow();
  void placeHeaderView();

  int fixedRows_ = 1;
  int fixedCols_ = 1;
  int row_ = 1;
  int col_ = 1;
  int rowSel_ = 1;
  int colSel_ = 1;
  int selFromRow_ = 1;  // first corner of the selection (normally the current cell)
  int selFromCol_ = 1;
  int topRow_ = 1;
  QString tag_;
  bool syncing_ = false;         // the view is being updated from the members
  QTableView* headerView_ = nullptr;  // the fixed rows, kept at the top
};
