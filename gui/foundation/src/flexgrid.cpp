/*
 * Gives a table widget fixed rows and columns, a current cell, a selection spanned by two corners
 * and a settable top row. The row_, col_, selFrom, Sel and topRow_ members are the record of that
 * state: showCurrentAndSelection and applyTopRow push it to Qt, while takeFromView and the scroll
 * bar handler bring the user's moves back. syncing_ is set during pushes so that the signals they
 * raise are not read back as user moves. headerView_ repeats the fixed rows on the same model, so
 * column widths, fixed row heights and spans have to be passed on to it.
 */
#include "foundation/flexgrid.h"

#include "foundation/twips.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(2, 2, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

  // The fixed rows are drawn by a second view over the top of the viewport,
  // on the same model, which never scrolls vertically; the rows scrolled
  // under it are the ones above TopRow. It takes no input: fixed cells are
  // not enabled, so clicks and keys never make them current.
  headerView_ = new QTableView(this);
  // The model has to come first: a view accepts only a selection model that works on its own
  // model. Sharing it keeps one current cell and one selection for both views.
  headerView_->setModel(model());
  headerView_->setSelectionModel(selectionModel());
  headerView_->horizontalHeader()->hide();
  headerView_->verticalHeader()->hide();
  headerView_->setFocusPolicy(Qt::NoFocus);
  headerView_->setFrameShape(QFrame::NoFrame);
  headerView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  headerView_->setAutoScroll(false);
  headerView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  headerView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  headerView_->setEnabled(false);
  viewport()->stackUnder(headerView_);

  connect(horizontalScrollBar(), &QScrollBar::valueChanged, headerView_->horizontalScrollBar(), &QScrollBar::setValue);
  // Undoes any vertical scroll of the header view. The inner setValue raises this signal again
  // with 0, which ends there.
  connect(headerView_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (value != 0) headerView_->verticalScrollBar()->setValue(0);
  });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int col, int, int size) { headerView_->setColumnWidth(col, size); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
    if (row < fixedRows_) {
      headerView_->setRowHeight(row, size);
      placeHeaderView();
    }
  });
  // Scrolling is per row, so the bar's value counts the rows scrolled away. With 1 fixed row and a
  // value of 4, row 4 lies under the header view and row 5 is the top row.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!syncing_ && isVisible()) topRow_ = value + fixedRows_;
  });
  // Qt reports the current cell and the selection by separate signals; each rereads both, so the
  // last to arrive leaves the record complete.
  connect(this, &QTableWidget::currentCellChanged, this, [this] {
    if (!syncing_) takeFromView();
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!syncing_) takeFromView();
  });

  refreshCells();
  showCurrentAndSelection();
}

void FlexGrid::setRows(int rows) {
  rows = std::max(rows, 0);
  const int oldRow = row_;
  {
    // Qt may pick another current cell when rows vanish; the guard keeps that choice out of the
    // record, which is clamped below instead.
    QScopedValueRollback<bool> guard(syncing_, true);
    setRowCount(rows);
    refreshCells();
  }
  // With row_ at 4, going from 5 rows to 3 puts it at 2. At zero rows it stays 0, which is no
  // valid row, and the selection is cleared.
  if (row_ >= rows) row_ = std::max(rows - 1, 0);
  rowSel_ = std::min(rowSel_, std::max(rows - 1, 0));
  selFromRow_ = std::min(selFromRow_, std::max(rows - 1, 0));
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires, when there are no rows beyond the fixed ones.
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rows - 1));
  showCurrentAndSelection();
  if (row_ != oldRow) emit RowColChange();
}

void FlexGrid::setCols(int cols) {
  cols = std::max(cols, 0);
  const int oldCol = col_;
  {
    QScopedValueRollback<bool> guard(syncing_, true);
    setColumnCount(cols);
    refreshCells();
  }
  if (col_ >= cols) col_ = std::max(cols - 1, 0);
  colSel_ = std::min(colSel_, std::max(cols - 1, 0));
  selFromCol_ = std::min(selFromCol_, std::max(cols - 1, 0));
  showCurrentAndSelection();
  if (col_ != oldCol) emit RowColChange();
}

void FlexGrid::setFixedRows(int rows) {
  fixedRows_ = std::max(rows, 0);
  refreshCells();
  topRow_ = std::max(topRow_, fixedRows_);
  applyTopRow();
}

void FlexGrid::setFixedCols(int cols) {
  fixedCols_ = std::max(cols, 0);
  refreshCells();
}

// Collapses the selection to the current cell even when the row is unchanged, so setRowSel and
// setColSel must come after setRow and setCol. The signal goes out last, when record and view
// already agree.
void FlexGrid::setRow(int row) {
  if (!validRow(row)) return;
  const bool changed = row != row_;
  row_ = row;
  selFromRow_ = rowSel_ = row_;
  selFromCol_ = colSel_ = col_;
  showCurrentAndSelection();
  if (changed) emit RowColChange();
}

void FlexGrid::setCol(int col) {
  if (!validCol(col)) return;
  const bool changed = col != col_;
  col_ = col;
  selFromRow_ = rowSel_ = row_;
  selFromCol_ = colSel_ = col_;
  showCurrentAndSelection();
  if (changed) emit RowColChange();
}

QString FlexGrid::TextMatrix(int row, int col) const {
  if (!validRow(row) || !validCol(col)) return {};
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
  if (!validRow(row) || !validCol(col)) return;
  QTableWidgetItem* cell = item(row, col);
  if (!cell) {
    cell = new QTableWidgetItem;
    styleCell(*cell, isFixed(row, col));
    setItem(row, col, cell);
  }
  cell->setText(text);
}

void FlexGrid::setTopRow(int row) {
  topRow_ = std::clamp(row, fixedRows_, std::max(fixedRows_, rowCount() - 1));
  applyTopRow();
}

// Moves only the far corner of the selection; the current cell stays and RowColChange is not
// raised.
void FlexGrid::setRowSel(int row) {
  if (!validRow(row)) return;
  rowSel_ = row;
  showCurrentAndSelection();
}

void FlexGrid::setColSel(int col) {
  if (!validCol(col)) return;
  colSel_ = col;
  showCurrentAndSelection();
}

// One invalid corner rejects the whole call. The current cell is left where it is, even outside
// the new range.
void FlexGrid::selectRange(int row1, int col1, int row2, int col2) {
  if (!validRow(row1) || !validRow(row2) || !validCol(col1) || !validCol(col2)) return;
  selFromRow_ = row1;
  selFromCol_ = col1;
  rowSel_ = row2;
  colSel_ = col2;
  showCurrentAndSelection();
}

void FlexGrid::AddItem(const QString& text, std::optional<int> index) {
  const int row = std::clamp(index.value_or(rowCount()), 0, rowCount());
  {
    QScopedValueRollback<bool> guard(syncing_, true);
    insertRow(row);
    // An insertion among the fixed rows pushes one of them down into the ordinary rows, so the
    // styles of all rows have to be set again.
    if (row < fixedRows_) refreshCells();
    else refreshRow(row);
  }
  const QStringList fields = text.split(QLatin1Char('\t'));
  // Fields beyond the last column are dropped.
  for (int c = 0; c < fields.size() && c < columnCount(); ++c) setTextMatrix(row, c, fields[c]);
  // Qt moves its current index down along with a shifted row; this puts it back on the recorded
  // row number.
  showCurrentAndSelection();
}

// Texts move up one row and the last row is dropped, so heights, spans and fixed styling stay with
// their row numbers. Removing row 2 of 5 copies 3 to 2 and 4 to 3, then leaves 4 rows.
void FlexGrid::RemoveItem(int row) {
  if (!validRow(row)) return;
  for (int r = row; r + 1 < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) setTextMatrix(r, c, TextMatrix(r + 1, c));
  setRows(rowCount() - 1);
}

int FlexGrid::ColWidth(int col) const { return pixelsToTwips(columnWidth(col)); }

void FlexGrid::setColWidth(int col, int twips) { setColumnWidth(col, twipsToPixels(twips)); }

void FlexGrid::MergeCells(int row, int col, int rowSpan, int colSpan) {
  if (!validRow(row) || !validCol(col)) return;
  setSpan(row, col, rowSpan, colSpan);
  headerView_->setSpan(row, col, rowSpan, colSpan);
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Moves made by code (the grid helpers' busy moves) do not scroll.
  if (syncing_) return;
  // Qt counts a row hidden behind the header view as visible and would leave it there, hence the
  // extra step after this call.
  QTableWidget::scrollTo(index, hint);
  // A row scrolled under the fixed rows is brought down below them.
  if (index.isValid() && index.row() >= fixedRows_ && index.row() < topRow_) setTopRow(index.row());
}

void FlexGrid::updateGeometries() {
  QTableWidget::updateGeometries();
  placeHeaderView();
  // Comes after the base class has worked out the scroll bar's range anew, since a top row set
  // earlier may have been cut to the old range.
  applyTopRow();
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  placeHeaderView();
}

void FlexGrid::refreshCells() {
  QScopedValueRollback<bool> guard(syncing_, true);
  for (int r = 0; r < rowCount(); ++r) refreshRow(r);
  for (int c = 0; c < columnCount(); ++c) headerView_->setColumnWidth(c, columnWidth(c));
  placeHeaderView();
}

void FlexGrid::refreshRow(int row) {
  for (int c = 0; c < columnCount(); ++c) {
    QTableWidgetItem* cell = item(row, c);
    if (!cell) {
      cell = new QTableWidgetItem;
      setItem(row, c, cell);
    }
    styleCell(*cell, isFixed(row, c));
  }
  if (headerView_ && row < fixedRows_) headerView_->setRowHeight(row, rowHeight(row));
}

// Cells without flags cannot be selected or edited. Empty variants remove the fixed colours, so a
// cell that stops being fixed takes the view's own colours again.
void FlexGrid::styleCell(QTableWidgetItem& cell, bool fixed) const {
  if (fixed) {
    cell.setFlags(Qt::NoItemFlags);
    cell.setBackground(palette().button());
    cell.setForeground(palette().buttonText());
  } else {
    cell.setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    cell.setData(Qt::BackgroundRole, QVariant());
    cell.setData(Qt::ForegroundRole, QVariant());
  }
}

void FlexGrid::showCurrentAndSelection() {
  QScopedValueRollback<bool> guard(syncing_, true);
  if (!validRow(row_) || !validCol(col_)) {
    selectionModel()->clear();
    return;
  }
  // NoUpdate moves the current cell without touching the selection, which is replaced as a whole
  // below. If a corner is invalid, the empty selection simply clears the old one.
  selectionModel()->setCurrentIndex(model()->index(row_, col_), QItemSelectionModel::NoUpdate);
  QItemSelection selection;
  if (validRow(selFromRow_) && validRow(rowSel_) && validCol(selFromCol_) && validCol(colSel_)) {
    // The far corner may lie above or left of the first, so the corners are sorted before the
    // range is built.
    selection.select(model()->index(std::min(selFromRow_, rowSel_), std::min(selFromCol_, colSel_)),
                     model()->index(std::max(selFromRow_, rowSel_), std::max(selFromCol_, colSel_)));
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void FlexGrid::takeFromView() {
  const QModelIndex current = currentIndex();
  // A fixed cell never becomes the recorded current cell; the previous record stands.
  if (!current.isValid() || isFixed(current.row(), current.column())) return;
  const bool changed = current.row() != row_ || current.column() != col_;
  row_ = current.row();
  col_ = current.column();
  selFromRow_ = rowSel_ = row_;
  selFromCol_ = colSel_ = col_;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    if (!range.contains(current)) continue;
    // The far corner is the side away from the current cell. For a range of rows 2 to 5, a current
    // row 2 gives rowSel_ 5, and a current row 5 gives 2.
    rowSel_ = range.top() == row_ ? range.bottom() : range.top();
    colSel_ = range.left() == col_ ? range.right() : range.left();
    break;
  }
  if (changed) emit RowColChange();
}

void FlexGrid::applyTopRow() {
  {
    QScopedValueRollback<bool> guard(syncing_, true);
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
  }
  // On screen the scroll range decides, as it did for the old grid; a hidden
  // grid keeps the row it was given until it is laid out.
  if (isVisible()) topRow_ = verticalScrollBar()->value() + fixedRows_;
}

void FlexGrid::placeHeaderView() {
  if (!headerView_) return;  // during construction
  const int rows = std::min(fixedRows_, rowCount());
  if (rows == 0) {
    headerView_->hide();
    return;
  }
  int height = 0;
  for (int r = 0; r < rows; ++r) height += rowHeight(r);
  // The headers are hidden, so the viewport starts right inside the frame; the header view covers
  // its full width and exactly the fixed rows' height.
  headerView_->setGeometry(frameWidth(), frameWidth(), viewport()->width(), height);
  headerView_->show();
}

#include "foundation/moc_flexgrid.cpp"
