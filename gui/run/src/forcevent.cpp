// The forced-ventilation form ForceVent and its file FORCEVEN.INP.
#include "run/forcevent.h"
#include "run/forcedflows.h"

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
#include "platform/vbnum.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace FormWidgets;

namespace {

// Sets each column's width and, times ColumnCount, the grid's, so the two stay consistent.
constexpr int kColumnWidthTwips = 1000;
constexpr int kGridMarginPixels = 24;

QString ansi(std::string_view text) { return platform::fromCp1252(text); }

}  // namespace

// Creates the controls and connections; the grid's columns, headers and rows come in Form_Load.
ForceVent::ForceVent() {
  setUpFrame(*this, "ForceVent", QStringLiteral("Forced Ventilation"));
  Grid1 = new FlexGrid(this);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  // Flows are typed through eventFilter and Grid1_KeyDown, not in the grid's own cell editor.
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  stackControls(*this, {Grid1}, Command1, Command2, Command3);

  Grid1->installEventFilter(this);
  // A cell move sets replaceNext_ for the next key, unless the grid's Tag is "*".
  connect(Grid1, &FlexGrid::RowColChange, this, [this] {
    if (Grid1->Tag() != QStringLiteral("*")) replaceNext_ = true;
  });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

// Takes the case's table from ForcedFlows::Read and keeps its volumes and rows, which the balance
// check and the saving need again. The grid gets its columns and headers before the messages are
// shown, so it is set up in a case without volumes as well.
void ForceVent::Form_Load() {
  ForcedFlows::Table table = ForcedFlows::Read(TORVE1::CasePath);
  volumes_ = std::move(table.volumes);
  rows_ = std::move(table.rows);

  Grid1->setCols(ColumnCount);
  Grid1->setFixedRows(1);
  Grid1->setFixedCols(1);
  Grid1->setRows(1);
  Grid1->setTextMatrix(0, PairColumn, QStringLiteral("Volumes"));
  Grid1->setTextMatrix(0, FlowColumn, QStringLiteral("Flow (l/s)"));
  for (int c = 0; c < ColumnCount; ++c) Grid1->setColWidth(c, kColumnWidthTwips);
  // Both columns and the grid's frame and scroll bar.
  Grid1->setFixedWidth(twipsToPixels(ColumnCount * kColumnWidthTwips) + kGridMarginPixels);

  // The messages come before the test for volumes, since the one that explains the missing volumes
  // is among them.
  for (const ForcedFlows::Message& message : table.messages)
    Dialogs::MsgBox(message.text, Dialogs::vbOKOnly + Dialogs::vbExclamation, message.title);
  if (table.noVolumes) {
    // Lets showEvent close the form and keeps OK from writing.
    noVolumes_ = true;
    return;
  }

  // Adds the rows in the order of rows_, for example "1 -> 2", a TAB and "30". NetFlows and
  // WriteForceVenInp match grid rows to rows_ by position, so this order must be kept.
  for (const auto& row : rows_) Grid1->AddItem(ansi(row.from + " -> " + row.to + "\t" + row.flow));
  for (int r = Grid1->FixedRows(); r < Grid1->Rows(); ++r) {
    if (QTableWidgetItem* item = Grid1->item(r, PairColumn)) item->setTextAlignment(Qt::AlignCenter);
    if (QTableWidgetItem* item = Grid1->item(r, FlowColumn)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Puts the cursor on the first flow, if there is one; the header row cannot serve as a starting
  // cell.
  if (Grid1->Rows() > Grid1->FixedRows()) {
    Grid1->setRow(Grid1->FixedRows());
    Grid1->setCol(FlowColumn);
  }
  // Reset after the filling and the cell moves, so that Cancel sees an untouched form as
  // unchanged.
  changed_ = false;
  replaceNext_ = true;
}

void ForceVent::showEvent(QShowEvent* event) {
  LoadedForm<ForceVent>::showEvent(event);
  TORVE1::PlaceForm(*this);
  // A case without volumes has nothing to edit: the form closes once it is
  // up (not within the show, which would leave a modal loop running).
  if (noVolumes_) QTimer::singleShot(0, this, [] { Unload(); });
}

// A consumed key does not reach the grid; the rest goes to the base class.
bool ForceVent::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid1 && event->type() == QEvent::KeyPress) return Grid1_KeyDown(*static_cast<QKeyEvent*>(event));
  return LoadedForm<ForceVent>::eventFilter(watched, event);
}

bool ForceVent::Grid1_KeyDown(const QKeyEvent& key) {
  const GridKeys::Outcome outcome = GridKeys::Apply(*Grid1, key, replaceNext_, true);
  // Raised but not cleared here, so a later key without effect does not lose an earlier change.
  if (outcome.changed) changed_ = true;
  return outcome.consumed;
}

// The range check, the balance and the saving all read a flow through this function, so they work
// on the same trimmed text.
std::string ForceVent::FlowText(int row) {
  return TORVE1::Trim(platform::toCp1252(TORVE1::GetGridCell(*Grid1, row, FlowColumn)));
}

// Stops at the first flow out of range and makes its cell the current one. A grid without data
// rows passes.
bool ForceVent::ValidateGrid() {
  // Every row is checked, also the single row of a one-volume case (a text
  // that is no number would otherwise be stored).
  for (int r = Grid1->FixedRows(); r < Grid1->Rows(); ++r) {
    if (ForcedFlows::FlowPasses(FlowText(r))) continue;
    CaseFileMessages::ShowWarning(ForcedFlows::FlowMessage());
    Grid1->setRow(r);
    Grid1->setCol(FlowColumn);
    Grid1->setFocus();
    return false;
  }
  return true;
}

// Passes the flows in grid order, which is the order of rows_, so entry i of the list belongs to
// pair i.
std::vector<double> ForceVent::NetFlows() {
  std::vector<std::string> flows;
  for (int r = Grid1->FixedRows(); r < Grid1->Rows(); ++r) flows.push_back(FlowText(r));
  return ForcedFlows::NetFlows(volumes_, rows_, flows);
}

// Needs a grid that has passed ValidateGrid: NetFlows counts an unreadable flow as 0, and the
// message would then show wrong sums.
bool ForceVent::CheckBalance() {
  const QString text = ForcedFlows::BalanceMessage(volumes_, NetFlows());
  if (text.isEmpty()) return true;
  Dialogs::MsgBox(text, Dialogs::vbOKOnly + Dialogs::vbExclamation, QString::fromLatin1(ForcedFlows::kBalanceTitle));
  // No single row is to blame for an imbalance, so the cursor returns to the first one; the column
  // stays.
  if (Grid1->Rows() > Grid1->FixedRows()) Grid1->setRow(Grid1->FixedRows());
  return false;
}

// Takes the volume pairs from rows_ and only the flows from the grid. The engine is marked after
// the file is stored, so a failed write marks nothing.
bool ForceVent::WriteForceVenInp() {
  std::vector<TORVE1::ForceVenRow> rows = rows_;
  // The header shifts the index: with one fixed row, entry 0 is grid row 1.
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].flow = FlowText(Grid1->FixedRows() + static_cast<int>(i));
  std::string error;
  if (!TORVE1::WriteForceVenInp(rows, TORVE1::CasePath, &error)) {
    CaseFileMessages::ReportWriteFailure(error);
    return false;
  }
  CaseFileMessages::MarkThermalLoadEngine();
  return true;
}

// Unloads the form when there is nothing to edit or when checks and writing have succeeded. After
// a failure it stays open with the typed flows.
void ForceVent::Command1_Click() {
  if (noVolumes_) {
    // Nothing to store: an old file stays as it is.
    Unload();
    return;
  }
  if (!ValidateGrid()) {
    // Raised by hand because the failing cell may already be current, in which case there is no
    // move to raise it.
    replaceNext_ = true;
    return;
  }
  // The order matters: an unbalanced grid ends the expression before the file is touched.
  if (CheckBalance() && WriteForceVenInp()) Unload();
}

void ForceVent::Command2_Click() {
  // Yes goes through Command1_Click, so the range and balance checks apply there too and may keep
  // the form open.
  TORVE1::CancelAskingToSave(changed_, QStringLiteral("FORCED VENTILATION"),
                             [this] { Command1_Click(); },
                             [] { Unload(); });
}
