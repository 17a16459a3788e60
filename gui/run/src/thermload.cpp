// The calculation form ThermLoad.
#include "run/thermload.h"

#include "foundation/casestore.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

using namespace FormWidgets;

// Joins name and headline in column 0, which RowCaseName later splits again to get the name back.
constexpr const char* kCaseSeparator = " - ";
constexpr int kGridWidthTwips = 7500;

QString ansi(std::string_view text) { return platform::fromCp1252(text); }

// Records the button of every press on the grid, as the old MouseDown event
// did, before the click acts.
class GridPressWatcher : public QObject {
 public:
  // The form is the parent, so Qt deletes the watcher with it and form_ stays valid.
  explicit GridPressWatcher(ThermLoad& form) : QObject(&form), form_(form) {}
  // Passing the event on to the base class leaves it unconsumed, so the grid still gets its press
  // and the click follows.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress)
      form_.ThermGrid_MouseDown(static_cast<QMouseEvent*>(event)->button());
    return QObject::eventFilter(watched, event);
  }

 private:
  ThermLoad& form_;
};

}  // namespace

// ---- Form -------------------------------------------------------------------

ThermLoad::ThermLoad() {
  setUpFrame(*this, "ThermLoad", QStringLiteral("Calculation"));
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Existing cases"));
  Label2 = makeLabel(*this, "Label2", QStringLiteral("Modules"));
  ThermGrid = new FlexGrid(this);
  ThermGrid->setObjectName(QStringLiteral("ThermGrid"));
  ThermGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Run"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command4 = makeButton(*this, "Command4", QStringLiteral("Fill "));
  Command5 = makeButton(*this, "Command5", QStringLiteral("Clear "));
  Command1->setDefault(true);

  auto* labels = new QHBoxLayout;
  labels->addWidget(Label1);
  labels->addStretch();
  labels->addWidget(Label2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout;
  layout->addLayout(labels);
  layout->addWidget(ThermGrid);
  layout->addLayout(buttons);
  finishLayout(*this, layout);

  // The filter sits on the viewport because a Qt item view receives its mouse events there, not on
  // the view itself.
  ThermGrid->viewport()->installEventFilter(new GridPressWatcher(*this));
  connect(ThermGrid, &QTableWidget::cellClicked, this, [this] { ThermGrid_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

// Builds the grid in three steps: headers and widths, one row per case of the project with its
// stored marks, then removal of the placeholder row. Without a project path only the header row
// remains.
void ThermLoad::Form_Load() {
  // The grid: one fixed header row, the case column and eight centred mark
  // columns. The design row is dropped once the cases are in.
  ThermGrid->setCols(ColumnCount);
  ThermGrid->setFixedRows(1);
  ThermGrid->setFixedCols(1);
  ThermGrid->setRows(2);
  static constexpr std::array<const char*, ColumnCount> headers = {"Case", "Prepare", "Include case", "ASP", "EZ",
                                                                   "ITO",  "ORN",     "UNA",          "AK"};
  // The widths add up to 7361, a little less than kGridWidthTwips.
  static constexpr std::array<int, ColumnCount> widths = {3000, 1, 1300, 510, 510, 510, 510, 510, 510};
  for (int c = 0; c < ColumnCount; ++c) {
    ThermGrid->setColWidth(c, widths[c]);
    ThermGrid->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
  }
  // Hidden but still present, so the column numbers hold and Command1_Click can read it like the
  // others.
  ThermGrid->setColumnHidden(PrepareColumn, true);
  ThermGrid->setFixedWidth(twipsToPixels(kGridWidthTwips));

  // Taken before the cases are added: it is 2 here, so the removal below takes out row 1 alone and
  // the first case moves up from row 2 to row 1.
  const int designRows = ThermGrid->Rows();
  if (!TORVE1::ProjectPath.empty()) {
    const auto cases = TORVE1::ReadCasesLib(TORVE1::ProjectPath);
    for (const auto& entry : cases.entries) {
      ThermGrid->AddItem(ansi(entry.name + kCaseSeparator + entry.headline));
      // AddItem appends, so the case just added is in the last row.
      ReadCaseModuleMarks(ThermGrid->Rows() - 1, entry.name);
    }
  }
  // Remove the empty design row, so the cases occupy rows 1 to n.
  for (int r = designRows - 1; r >= ThermGrid->FixedRows(); --r) ThermGrid->removeRow(r);
  // A cell without an item has nothing to align and is passed over; SetCell centres it when it
  // gets a text.
  for (int r = 0; r < ThermGrid->Rows(); ++r)
    for (int c = PrepareColumn; c < ColumnCount; ++c)
      if (QTableWidgetItem* item = ThermGrid->item(r, c)) item->setTextAlignment(Qt::AlignCenter);

  TORVE1::PlaceForm(*this);
  // The local folder is shown as it is spelled: on this system its letter
  // case matters.
  Label1->setText(Label1->text() + QStringLiteral(" ( ") + QString::fromStdString(TORVE1::LocalPath) +
                  QStringLiteral(" )"));
  Command3->setEnabled(false);
}

// Module k of the stored status belongs to column VaspColumn + k, so both must keep the same
// order. Only an 'X' sets a mark; other characters leave the cell as it is.
void ThermLoad::ReadCaseModuleMarks(int row, const std::string& caseName) {
  const auto status = TORVE1::ReadRunStatus(ChainRun::CaseFolderOf(caseName));
  if (!status) return;  // a case without THERMAL.INP gets no marks
  // Bounded by the module count and by the length of the status, so a short status marks only the
  // modules it covers.
  for (int k = 0; k < TORVE1::kModuleCount && k < static_cast<int>(status->size()); ++k)
    if ((*status)[k] == 'X') SetCell(row, VaspColumn + k, kMarked);
}

// ---- Public procedures ----------------------------------------------------

EngineInput::SmartWindowStates ThermLoad::GetSmartWindowStates(std::string_view glassName) {
  return EngineInput::GetSmartWindowStates(glassName, TORVE1::ProjectPath);
}

// Works on the open case, while the glass states above and the library below belong to the whole
// project.
std::array<int, 3> ThermLoad::GetWSSTATE() { return EngineInput::ReadDeviceIds(TORVE1::CasePath); }

// Searches the tables that the last run left in tables_, so the answer depends on Command1_Click
// having filled them.
int ThermLoad::FindAllShadingType(int productId) const {
  return EngineInput::FindAllShadingType(productId, tables_.products);
}

EngineInput::WriteResult ThermLoad::CreateWndw_Lib() { return EngineInput::CreateWndw_Lib(TORVE1::ProjectPath); }

// ---- Grid -----------------------------------------------------------------

void ThermLoad::ThermGrid_MouseDown(Qt::MouseButton button) { lastButton_ = button; }

// Toggles the mark of the clicked cell. It relies on the press having been recorded in lastButton_
// beforehand, because cellClicked does not tell which button was used.
void ThermLoad::ThermGrid_Click() {
  if (lastButton_ == Qt::RightButton) return;
  const int row = ThermGrid->Row();
  const int col = ThermGrid->Col();
  // Clicks on the header row change nothing.
  if (row < ThermGrid->FixedRows() || row >= ThermGrid->Rows()) return;
  const bool marked = Cell(row, col) == kMarked;
  // Engine marks are independent of each other and of the two columns before them.
  if (col >= VaspColumn && col <= VakColumn) {
    SetCell(row, col, marked ? "" : kMarked);
  } else if (col == PrepareColumn || col == IncludeColumn) {
    SetCell(row, col, marked ? "" : kMarked);
    // Prepare and Include exclude each other: setting one clears the other. Taking a mark away
    // leaves both empty, so a case may have neither.
    if (!marked) SetCell(row, col == PrepareColumn ? IncludeColumn : PrepareColumn, "");
  }
}

void ThermLoad::Command2_Click() { Unload(); }

void ThermLoad::Command3_Click() {}

// Marks Include and the engine columns of every case; the hidden Prepare column is left alone, as
// it is in Command5_Click.
void ThermLoad::Command4_Click() {
  for (int r = ThermGrid->FixedRows(); r < ThermGrid->Rows(); ++r)
    for (int c = IncludeColumn; c <= VakColumn; ++c) SetCell(r, c, kMarked);
}

void ThermLoad::Command5_Click() {
  for (int r = ThermGrid->FixedRows(); r < ThermGrid->Rows(); ++r)
    for (int c = IncludeColumn; c <= VakColumn; ++c) SetCell(r, c, "");
}

// Compares trimmed names without regard to case and gives the first match, or -1 when there is
// none. Row 0 is the header, so it is never a result.
int ThermLoad::FindCaseRow(std::string_view caseName) const {
  const std::string wanted = TORVE1::Trim(caseName);
  for (int r = ThermGrid->FixedRows(); r < ThermGrid->Rows(); ++r)
    if (ChainRun::SameNameNoCase(RowCaseName(r), wanted)) return r;
  return -1;
}

// Trimmed, so a mark with blanks around it still equals kMarked.
std::string ThermLoad::Cell(int row, int col) const {
  return TORVE1::Trim(platform::toCp1252(ThermGrid->TextMatrix(row, col)));
}

void ThermLoad::SetCell(int row, int col, std::string_view text) {
  TORVE1::SetGridCellText(*ThermGrid, row, col, ansi(text));
  // The item is looked up after the text is set and may be null. The case column keeps its own
  // alignment.
  if (QTableWidgetItem* item = ThermGrid->item(row, col); item && col != CaseColumn)
    item->setTextAlignment(Qt::AlignCenter);
}

std::string ThermLoad::RowCaseName(int row) const {
  // Column 0 is read as it stands: GetGridCell would turn a comma of the
  // headline into a point.
  return ChainRun::CaseName(platform::toCp1252(ThermGrid->TextMatrix(row, CaseColumn)));
}

// ---- Run ------------------------------------------------------------------

namespace {

// Shows the run's engine cells on the grid and its boxes as they come.
class GridCells final : public ChainRun::Observer {
 public:
  explicit GridCells(ThermLoad& form) : form_(form) {}
  void engineCell(std::size_t caseIndex, std::size_t engine, const char* text) override {
    // Case 0 is the first row under the header. With one fixed row, case 2 and engine 3 land in
    // row 3, column VaspColumn + 3.
    form_.SetCell(form_.ThermGrid->FixedRows() + static_cast<int>(caseIndex),
                  ThermLoad::VaspColumn + static_cast<int>(engine), text);
  }

 private:
  ThermLoad& form_;
};

}  // namespace

// Turns the grid into a list of cases, runs them all and unloads the form. The call returns only
// when the run is over, and running_ stays set, since the form is not used for a second run.
void ThermLoad::Command1_Click() {
  // Events are handled during the run, so this command could be entered again before it has
  // finished.
  if (running_) return;
  running_ = true;
  // The folders written into are synced once each when the calculation
  // ends, after the form has gone.
  const platform::FolderSyncBatch folderSyncs;
  // Nothing on the form takes input until the run is over (progress steps
  // let events through); the form unloads itself at the end.
  for (QWidget* w : std::initializer_list<QWidget*>{ThermGrid, Command1, Command2, Command4, Command5})
    w->setEnabled(false);

  // Every row gets an entry, marked or not. GridCells depends on this, as it finds the row from
  // the position in the list.
  std::vector<ChainRun::Case> cases;
  for (int row = ThermGrid->FixedRows(); row < ThermGrid->Rows(); ++row) {
    ChainRun::Case& c = cases.emplace_back();
    c.entry = platform::toCp1252(ThermGrid->TextMatrix(row, CaseColumn));
    c.prepare = Cell(row, PrepareColumn) == kMarked;
    c.include = Cell(row, IncludeColumn) == kMarked;
    for (std::size_t k = 0; k < ChainRun::kEngineCount; ++k)
      c.engines[k] = Cell(row, VaspColumn + static_cast<int>(k)) == kMarked;
  }
  // Refers to this form and its grid, so Unload has to wait until Run has returned.
  GridCells cells(*this);
  tables_ = ChainRun::Run(cases, cells, reportsChainProblems_).tables;
  Unload();
}
