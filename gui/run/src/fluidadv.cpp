// The fluids and advection form FluidAdv and its files FLUIDS.INP and
// ADVCONN.INP.
#include "run/fluidadv.h"

#include "casefilemessages.h"
#include "gridkeys.h"

#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

using namespace FormWidgets;

namespace {

// WriteFluidAdvFiles finds the chosen fluid by comparing cells with this text, so loading,
// clicking and saving share the one constant.
constexpr const char* kMark = "X";
constexpr int kGridMarginPixels = 24;  // frame and scroll bar

QString ansi(std::string_view text) { return platform::fromCp1252(text); }

// The fields joined by TABs, as a grid row is added.
std::string tabbed(std::initializer_list<std::string> fields) {
  std::string row;
  bool first = true;
  for (const std::string& field : fields) {
    // A flag decides on the TAB, not whether row is still empty, so an empty first field keeps its
    // column. Volume "3" with fluid code "2" gives "3\t\tX\t".
    if (!first) row += '\t';
    row += field;
    first = false;
  }
  return row;
}

// Leaves the grid with its header row alone; Form_Load appends the data rows. The header count
// sets the number of columns, and widthsTwips must hold as many entries because its index runs on
// without a check.
void setUpGrid(FlexGrid& grid, const char* name, std::initializer_list<const char*> headers,
               std::initializer_list<int> widthsTwips) {
  grid.setObjectName(QString::fromLatin1(name));
  // The grid's own cell editor stays off: distances and areas are typed through the form's event
  // filter, and fluids are chosen by a click.
  grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid.setCols(static_cast<int>(headers.size()));
  grid.setFixedRows(1);
  grid.setFixedCols(1);
  grid.setRows(1);
  int c = 0;
  for (const char* header : headers) grid.setTextMatrix(0, c++, QString::fromLatin1(header));
  c = 0;
  int total = 0;
  for (const int width : widthsTwips) {
    grid.setColWidth(c++, width);
    total += width;
  }
  // The widths are summed in twips and converted once, 3400 for FluidList and 3500 for
  // AdvConnList, before the margin is added in pixels.
  grid.setFixedWidth(twipsToPixels(total) + kGridMarginPixels);
}

// Works on cells that exist already, so it has to run after the rows are added. A cell without an
// item gives a null pointer and is skipped.
void alignRows(FlexGrid& grid) {
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c)
      if (QTableWidgetItem* item = grid.item(r, c)) item->setTextAlignment(Qt::AlignCenter);
}

// ValidateGrids and WriteFluidAdvFiles both read cells through this function, so the text that was
// checked is the text that is stored.
std::string cellText(FlexGrid& grid, int row, int col) {
  return TORVE1::Trim(platform::toCp1252(TORVE1::GetGridCell(grid, row, col)));
}

}  // namespace

// Builds the controls and their connections but reads no case data; that is left to Form_Load.
FluidAdv::FluidAdv() {
  setUpFrame(*this, "FluidAdv", QStringLiteral("Fluids & Advection Connection"));
  FluidList = new FlexGrid(this);
  AdvConnList = new FlexGrid(this);
  setUpGrid(*FluidList, "FluidList", {"Volume", "Air", "(Water)", "(Rock)"}, {800, 850, 875, 875});
  setUpGrid(*AdvConnList, "AdvConnList", {"Volumes", "Distance (m)", "Area (m2)"}, {900, 1300, 1300});
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  stackControls(*this,
                {new QLabel(QStringLiteral("Fluids"), this), FluidList,
                 new QLabel(QStringLiteral("Advection connections"), this), AdvConnList},
                Command1, Command2, Command3);

  // Lets eventFilter see the key presses before the grid handles them.
  AdvConnList->installEventFilter(this);
  // A move to another cell sets replaceNext_, which goes to GridKeys::Apply with the next key.
  // While the grid's Tag is "*" a move leaves the flag alone.
  connect(AdvConnList, &FlexGrid::RowColChange, this, [this] {
    if (AdvConnList->Tag() != QStringLiteral("*")) replaceNext_ = true;
  });
  connect(FluidList, &QTableWidget::cellClicked, this, [this](int row, int col) {
    if (row >= FluidList->FixedRows() && col >= FluidList->FixedCols()) {
      // FluidList_Click takes its cell from the grid's current row and column, so both must be set
      // before it is called.
      FluidList->setRow(row);
      FluidList->setCol(col);
      FluidList_Click();
    } else {
      changed_ = true;
    }
  });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

// Reads the volumes first, because the readers of both other files need them: FLUIDS.INP takes
// their number and ADVCONN.INP the element volumes themselves. The grids are filled next, and the
// edit flags are set at the end.
void FluidAdv::Form_Load() {
  std::vector<TORVE1::VolumePair> elementVolumes;
  CaseFileMessages::ReportReadProblems(TORVE1::ReadSurfaceVolumes(elementVolumes, TORVE1::CasePath));
  const std::vector<std::string> volumes = TORVE1::ListVolumes(elementVolumes);
  if (volumes.empty()) {
    // Both grids keep just their headers in this case. The flag makes showEvent close the form and
    // makes OK unload it without writing.
    noVolumes_ = true;
    CaseFileMessages::ShowWarning(QStringLiteral("There are no volumes"));
    Command3->setEnabled(false);
    return;
  }

  std::vector<TORVE1::FluidRow> fluids;
  CaseFileMessages::ReportReadProblems(
      TORVE1::ReadFluidsInp(fluids, static_cast<int>(volumes.size()), TORVE1::CasePath));
  for (const auto& fluid : fluids) {
    const std::string code = TORVE1::Trim(fluid.fluid);
    // The row is skipped before both the grid and fluidVolumes_ are filled, which keeps the two in
    // step.
    if (code != "1" && code != "2" && code != "3") continue;  // no row for an unknown fluid
    // Gives the mark for the one column whose code matches: code "2" yields an empty text, "X" and
    // an empty text.
    const auto mark = [&](const char* column) { return std::string(code == column ? kMark : ""); };
    FluidList->AddItem(ansi(tabbed({fluid.volume, mark("1"), mark("2"), mark("3")})));
    // Entry i belongs to grid row FixedRows() + i. Saving relies on this, so the grid must not be
    // sorted or lose rows on its own.
    fluidVolumes_.push_back(fluid.volume);
  }

  std::vector<TORVE1::AdvConnRow> connections;
  CaseFileMessages::ReportReadProblems(TORVE1::ReadAdvConnInp(connections, elementVolumes, TORVE1::CasePath));
  if (!connections.empty()) {
    const int last = static_cast<int>(connections.size());
    // The table is addressed from 1 in rows and columns, the vector from 0, hence the r - 1 below.
    TORVE1::TextTable table(1, last, 1, AdvColumnCount);
    for (int r = 1; r <= last; ++r) {
      const auto& row = connections[static_cast<std::size_t>(r - 1)];
      table.at(r, 1) = row.label;
      table.at(r, 2) = row.distance;
      table.at(r, 3) = row.area;
    }
    // Sorting comes before advRows_ and the grid are filled, so both get the same order and can be
    // matched by index later.
    TORVE1::SortRows(table, 1, last, 1, 1, AdvColumnCount);
    for (int r = 1; r <= last; ++r) {
      // Keeps the label for saving. The distance and area stored here are replaced by the grid's
      // texts in WriteFluidAdvFiles.
      advRows_.push_back({table.at(r, 1), table.at(r, 2), table.at(r, 3)});
      AdvConnList->AddItem(ansi(tabbed({table.at(r, 1), table.at(r, 2), table.at(r, 3)})));
    }
  }

  alignRows(*FluidList);
  alignRows(*AdvConnList);
  // Selects the first fluid cell, but only if there is a data row; with the header alone, row
  // FixedRows() would not exist.
  if (FluidList->Rows() > FluidList->FixedRows()) {
    FluidList->setRow(FluidList->FixedRows());
    FluidList->setCol(AirColumn);
  }
  if (AdvConnList->Rows() > AdvConnList->FixedRows()) {
    AdvConnList->setRow(AdvConnList->FixedRows());
    AdvConnList->setCol(DistanceColumn);
  }
  Command3->setEnabled(false);
  // Both flags are set after the filling and the cell moves above, so a freshly loaded form counts
  // as unchanged and the first key meets a set replaceNext_.
  replaceNext_ = true;
  changed_ = false;
}

// Counts data rows without the header: four grid rows with one fixed row give 3.
int FluidAdv::FluidRowCount() const { return FluidList->Rows() - FluidList->FixedRows(); }

void FluidAdv::showEvent(QShowEvent* event) {
  LoadedForm<FluidAdv>::showEvent(event);
  // The zero timer runs Unload from the event loop, after this show event has returned, so the
  // form is not closed while it is still being shown.
  if (noVolumes_) QTimer::singleShot(0, this, [] { Unload(); });
}

// Returning true keeps a key from the grid. Keys that AdvConnList_KeyDown does not consume, and
// other events, take their normal way.
bool FluidAdv::eventFilter(QObject* watched, QEvent* event) {
  if (watched == AdvConnList && event->type() == QEvent::KeyPress)
    return AdvConnList_KeyDown(*static_cast<QKeyEvent*>(event));
  return LoadedForm<FluidAdv>::eventFilter(watched, event);
}

bool FluidAdv::AdvConnList_KeyDown(const QKeyEvent& key) {
  const GridKeys::Outcome outcome = GridKeys::Apply(*AdvConnList, key, replaceNext_, false);
  // The flag is only raised here: a key that changes nothing must not hide an earlier edit.
  if (outcome.changed) changed_ = true;
  return outcome.consumed;
}

// Makes the clicked fluid the only one marked in its row. A position outside the data rows or the
// three fluid columns leaves the marks as they are.
void FluidAdv::FluidList_Click() {
  changed_ = true;
  const int row = FluidList->Row();
  const int col = FluidList->Col();
  if (row < FluidList->FixedRows() || row >= FluidList->Rows()) return;
  if (col < AirColumn || col > RockColumn) return;
  // Rewriting all three cells clears the old mark without having to look for it. A click on
  // (Water) leaves an empty cell, "X" and an empty cell.
  for (int c = AirColumn; c <= RockColumn; ++c)
    TORVE1::SetGridCellText(*FluidList, row, c, c == col ? QString::fromLatin1(kMark) : QString());
}

// Checks the connections row by row, distance before area, and stops at the first text that gives
// no number within its limit. That cell becomes the current one, ready for correction. With no
// connections the result is true.
bool FluidAdv::ValidateGrids() {
  for (int r = AdvConnList->FixedRows(); r < AdvConnList->Rows(); ++r) {
    for (const int col : {DistanceColumn, AreaColumn}) {
      // The check and the warning use the same limit, so the range shown is the range applied.
      const TORVE1::NumberLimit& limit =
          col == DistanceColumn ? TORVE1::CaseLimits::AdvectionDistance : TORVE1::CaseLimits::AdvectionArea;
      if (TORVE1::LimitedNumber(cellText(*AdvConnList, r, col), limit)) continue;
      CaseFileMessages::ShowWarning(CaseFileMessages::RangeLine(
          col == DistanceColumn ? "Distance must be a value (" : "Area must be a value (", limit));
      AdvConnList->setRow(r);
      AdvConnList->setCol(col);
      AdvConnList->setFocus();
      return false;
    }
  }
  return true;
}

// Collects both grids before anything is written, then stores the connections and after them the
// fluids. If the connections cannot be written, FLUIDS.INP is not touched and no engine is marked.
bool FluidAdv::WriteFluidAdvFiles() {
  // Starts from the loaded rows because the labels are not read back from the grid.
  std::vector<TORVE1::AdvConnRow> connections = advRows_;
  for (std::size_t i = 0; i < connections.size(); ++i) {
    const int r = AdvConnList->FixedRows() + static_cast<int>(i);
    connections[i].distance = cellText(*AdvConnList, r, DistanceColumn);
    connections[i].area = cellText(*AdvConnList, r, AreaColumn);
  }
  std::vector<TORVE1::FluidRow> fluids;
  for (std::size_t i = 0; i < fluidVolumes_.size(); ++i) {
    const int r = FluidList->FixedRows() + static_cast<int>(i);
    std::string code;
    // The column number is itself the fluid code, so an X under (Water) is stored as "2". A row
    // without a mark gets an empty code.
    for (int c = AirColumn; c <= RockColumn; ++c)
      if (cellText(*FluidList, r, c) == kMark) code = std::to_string(c);
    fluids.push_back({fluidVolumes_[i], code});
  }

  std::string error;
  if (!TORVE1::WriteAdvConnInp(connections, TORVE1::CasePath, &error)) {
    CaseFileMessages::ReportWriteFailure(error);
    return false;
  }
  // The result is held until the engines are marked; false then keeps the form open, as
  // Command1_Click unloads only on success.
  const bool fluidsWritten = TORVE1::WriteFluidsInp(fluids, TORVE1::CasePath, &error);
  if (!fluidsWritten) CaseFileMessages::ReportWriteFailure(error);
  // The connections have changed either way.
  CaseFileMessages::MarkAllEngines();
  return fluidsWritten;
}

// Closes the form only once the checks have passed and both files are written; otherwise the
// user's entries stay on screen.
void FluidAdv::Command1_Click() {
  if (noVolumes_) {
    Unload();
    return;
  }
  if (!ValidateGrids()) {
    // Set here too, because the failing cell may already be the current one, and then no move
    // raises the flag.
    replaceNext_ = true;
    return;
  }
  if (WriteFluidAdvFiles()) Unload();
}

void FluidAdv::Command2_Click() {
  // Yes saves after the same checks as OK: a distance or area that is no
  // number would otherwise be stored.
  TORVE1::CancelAskingToSave(changed_, QStringLiteral("FLUID & ADVECTION CONNECTION"),
                             [this] { Command1_Click(); },
                             [] { Unload(); });
}
