// The forced-ventilation form ForceVent and its file FORCEVEN.INP.
#include "run/forcevent.h"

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

constexpr int kColumnWidthTwips = 1000;
constexpr int kGridMarginPixels = 24;
constexpr double kFlowUnitsPerLitre = 1e6;  // balance sums in millionths of l/s

QString ansi(std::string_view text) { return platform::fromCp1252(text); }

// A net flow as the message shows it: "30", "-12.5", "0.25".
std::string netText(double litres) {
  std::string text = vb::NumberText(litres);
  if (text.rfind(".", 0) == 0) text.insert(0, "0");
  else if (text.rfind("-.", 0) == 0) text.insert(1, "0");
  return text;
}

}  // namespace

ForceVent::ForceVent() {
  setUpFrame(*this, "ForceVent", QStringLiteral("Forced Ventilation"));
  Grid1 = new FlexGrid(this);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  stackControls(*this, {Grid1}, Command1, Command2, Command3);

  Grid1->installEventFilter(this);
  connect(Grid1, &FlexGrid::RowColChange, this, [this] {
    if (Grid1->Tag() != QStringLiteral("*")) replaceNext_ = true;
  });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void ForceVent::Form_Load() {
  std::vector<TORVE1::VolumePair> elementVolumes;
  CaseFileMessages::ReportReadProblems(TORVE1::ReadSurfaceVolumes(elementVolumes, TORVE1::CasePath));
  volumes_ = TORVE1::ListVolumes(elementVolumes);

  Grid1->setCols(ColumnCount);
  Grid1->setFixedRows(1);
  Grid1->setFixedCols(1);
  Grid1->setRows(1);
  Grid1->setTextMatrix(0, PairColumn, QStringLiteral("Volumes"));
  Grid1->setTextMatrix(0, FlowColumn, QStringLiteral("Flow (l/s)"));
  for (int c = 0; c < ColumnCount; ++c) Grid1->setColWidth(c, kColumnWidthTwips);
  // Both columns and the grid's frame and scroll bar.
  Grid1->setFixedWidth(twipsToPixels(ColumnCount * kColumnWidthTwips) + kGridMarginPixels);

  if (volumes_.empty()) {
    noVolumes_ = true;
    CaseFileMessages::ShowWarning(QStringLiteral("There are less than two volumes"));
    return;
  }

  const std::vector<std::string> pairs = TORVE1::BuildVolumePairs(volumes_, true);
  CaseFileMessages::ReportReadProblems(TORVE1::ReadForceVenInp(rows_, pairs, TORVE1::CasePath));
  for (const auto& row : rows_) Grid1->AddItem(ansi(row.from + " -> " + row.to + "\t" + row.flow));
  for (int r = Grid1->FixedRows(); r < Grid1->Rows(); ++r) {
    if (QTableWidgetItem* item = Grid1->item(r, PairColumn)) item->setTextAlignment(Qt::AlignCenter);
    if (QTableWidgetItem* item = Grid1->item(r, FlowColumn)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (Grid1->Rows() > Grid1->FixedRows()) {
    Grid1->setRow(Grid1->FixedRows());
    Grid1->setCol(FlowColumn);
  }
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

bool ForceVent::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid1 && event->type() == QEvent::KeyPress) return Grid1_KeyDown(*static_cast<QKeyEvent*>(event));
  return LoadedForm<ForceVent>::eventFilter(watched, event);
}

bool ForceVent::Grid1_KeyDown(const QKeyEvent& key) {
  const GridKeys::Outcome outcome = GridKeys::Apply(*Grid1, key, replaceNext_, true);
  if (outcome.changed) changed_ = true;
  return outcome.consumed;
}

std::string ForceVent::FlowText(int row) {
  return TORVE1::Trim(platform::toCp1252(TORVE1::GetGridCell(*Grid1, row, FlowColumn)));
}

bool ForceVent::ValidateGrid() {
  // Every row is checked, also the single row of a one-volume case (a text
  // that is no number would otherwise be stored).
  for (int r = Grid1->FixedRows(); r < Grid1->Rows(); ++r) {
    if (TORVE1::LimitedNumber(FlowText(r), TORVE1::CaseLimits::Flow)) continue;
    CaseFileMessages::ShowWarning(
        CaseFileMessages::RangeLine("Litres/second must be a value (", TORVE1::CaseLimits::Flow));
    Grid1->setRow(r);
    Grid1->setCol(FlowColumn);
    Grid1->setFocus();
    return false;
  }
  return true;
}

std::vector<double> ForceVent::NetFlows() {
  // Exact sums of whole millionths of l/s: neither a rounding of each row
  // nor the drift of binary fractions can make balanced flows look
  // unbalanced, and 36 rows of 1500 l/s cannot overflow.
  std::vector<long long> net(volumes_.size(), 0);
  const int dataRows = Grid1->Rows() - Grid1->FixedRows();
  for (int i = 0; i < dataRows && i < static_cast<int>(rows_.size()); ++i) {
    const double litres = TORVE1::SafeVal(FlowText(Grid1->FixedRows() + i)).value_or(0);
    const long long units = std::llround(litres * kFlowUnitsPerLitre);
    for (std::size_t v = 0; v < volumes_.size(); ++v) {
      if (rows_[static_cast<std::size_t>(i)].from == volumes_[v]) net[v] += units;
      if (rows_[static_cast<std::size_t>(i)].to == volumes_[v]) net[v] -= units;
    }
  }
  std::vector<double> litres;
  for (const long long units : net) litres.push_back(static_cast<double>(units) / kFlowUnitsPerLitre);
  return litres;
}

bool ForceVent::CheckBalance() {
  const std::vector<double> net = NetFlows();
  QString text;
  for (std::size_t v = 0; v < net.size(); ++v)
    if (net[v] != 0)
      text += QStringLiteral("Volume ") + ansi(volumes_[v]) + QStringLiteral(": ") +
              QString::fromStdString(netText(net[v])) + QStringLiteral("\r");
  if (text.isEmpty()) return true;
  Dialogs::MsgBox(text, Dialogs::vbOKOnly + Dialogs::vbExclamation, QStringLiteral("NO BALANCE"));
  if (Grid1->Rows() > Grid1->FixedRows()) Grid1->setRow(Grid1->FixedRows());
  return false;
}

bool ForceVent::WriteForceVenInp() {
  std::vector<TORVE1::ForceVenRow> rows = rows_;
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].flow = FlowText(Grid1->FixedRows() + static_cast<int>(i));
  std::string error;
  if (!TORVE1::WriteForceVenInp(rows, TORVE1::CasePath, &error)) {
    CaseFileMessages::ReportWriteFailure(error);
    return false;
  }
  CaseFileMessages::MarkThermalLoadEngine();
  return true;
}

void ForceVent::Command1_Click() {
  if (noVolumes_) {
    // Nothing to store: an old file stays as it is.
    Unload();
    return;
  }
  if (!ValidateGrid()) {
    replaceNext_ = true;
    return;
  }
  if (CheckBalance() && WriteForceVenInp()) Unload();
}

void ForceVent::Command2_Click() {
  TORVE1::CancelAskingToSave(changed_, QStringLiteral("FORCED VENTILATION"),
                             [this] { Command1_Click(); },
                             [] { Unload(); });
}
