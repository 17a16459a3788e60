// The calculation form ThermLoad and the engine chain of its Run.
#include "run/thermload.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "run/dat1.h"
#include "run/dat2.h"
#include "run/dat3.h"
#include "run/dat4.h"
#include "run/runprogress.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

using namespace FormWidgets;

constexpr const char* kCaseSeparator = " - ";
constexpr int kGridWidthTwips = 7500;
constexpr int kWarningStyle = Dialogs::vbOKOnly + Dialogs::vbExclamation;

QString ansi(std::string_view text) { return platform::fromCp1252(text); }
QString utf8(const std::string& text) { return QString::fromStdString(text); }

bool sameNameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Lines joined with CR LF, the line break of the old message boxes.
QString joinLines(const std::vector<std::string>& lines) {
  QString text;
  for (const auto& line : lines) {
    if (!text.isEmpty()) text += QStringLiteral("\r\n");
    text += utf8(line);
  }
  return text;
}

// Records the button of every press on the grid, as the old MouseDown event
// did, before the click acts.
class GridPressWatcher : public QObject {
 public:
  explicit GridPressWatcher(ThermLoad& form) : QObject(&form), form_(form) {}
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

  ThermGrid->viewport()->installEventFilter(new GridPressWatcher(*this));
  connect(ThermGrid, &QTableWidget::cellClicked, this, [this] { ThermGrid_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

void ThermLoad::Form_Load() {
  // The grid: one fixed header row, the case column and eight centred mark
  // columns. The design row is dropped once the cases are in.
  ThermGrid->setCols(ColumnCount);
  ThermGrid->setFixedRows(1);
  ThermGrid->setFixedCols(1);
  ThermGrid->setRows(2);
  static constexpr std::array<const char*, ColumnCount> headers = {"Case", "Prepare", "Include case", "ASP", "EZ",
                                                                   "ITO",  "ORN",     "UNA",          "AK"};
  static constexpr std::array<int, ColumnCount> widths = {3000, 1, 1300, 510, 510, 510, 510, 510, 510};
  for (int c = 0; c < ColumnCount; ++c) {
    ThermGrid->setColWidth(c, widths[c]);
    ThermGrid->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
  }
  ThermGrid->setColumnHidden(PrepareColumn, true);
  ThermGrid->setFixedWidth(twipsToPixels(kGridWidthTwips));

  const int designRows = ThermGrid->Rows();
  if (!TORVE1::ProjectPath.empty()) {
    const auto cases = TORVE1::ReadCasesLib(TORVE1::ProjectPath);
    for (const auto& entry : cases.entries) {
      ThermGrid->AddItem(ansi(entry.name + kCaseSeparator + entry.headline));
      ReadCaseModuleMarks(ThermGrid->Rows() - 1, entry.name);
    }
  }
  // Remove the empty design row, so the cases occupy rows 1 to n.
  for (int r = designRows - 1; r >= ThermGrid->FixedRows(); --r) ThermGrid->removeRow(r);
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

void ThermLoad::ReadCaseModuleMarks(int row, const std::string& caseName) {
  const auto status = TORVE1::ReadRunStatus(CaseFolderOf(caseName));
  if (!status) return;  // a case without THERMAL.INP gets no marks
  for (int k = 0; k < TORVE1::kModuleCount && k < static_cast<int>(status->size()); ++k)
    if ((*status)[k] == 'X') SetCell(row, VaspColumn + k, kMarked);
}

// ---- Public procedures ----------------------------------------------------

EngineInput::SmartWindowStates ThermLoad::GetSmartWindowStates(std::string_view glassName) {
  return EngineInput::GetSmartWindowStates(glassName, TORVE1::ProjectPath);
}

std::array<int, 3> ThermLoad::GetWSSTATE() { return EngineInput::ReadDeviceIds(TORVE1::CasePath); }

int ThermLoad::FindAllShadingType(int productId) const {
  return EngineInput::FindAllShadingType(productId, tables_.products);
}

EngineInput::WriteResult ThermLoad::CreateWndw_Lib() { return EngineInput::CreateWndw_Lib(TORVE1::ProjectPath); }

// ---- Grid -----------------------------------------------------------------

void ThermLoad::ThermGrid_MouseDown(Qt::MouseButton button) { lastButton_ = button; }

void ThermLoad::ThermGrid_Click() {
  if (lastButton_ == Qt::RightButton) return;
  const int row = ThermGrid->Row();
  const int col = ThermGrid->Col();
  if (row < ThermGrid->FixedRows() || row >= ThermGrid->Rows()) return;
  const bool marked = Cell(row, col) == kMarked;
  if (col >= VaspColumn && col <= VakColumn) {
    SetCell(row, col, marked ? "" : kMarked);
  } else if (col == PrepareColumn || col == IncludeColumn) {
    SetCell(row, col, marked ? "" : kMarked);
    if (!marked) SetCell(row, col == PrepareColumn ? IncludeColumn : PrepareColumn, "");
  }
}

void ThermLoad::Command2_Click() { Unload(); }

void ThermLoad::Command3_Click() {}

void ThermLoad::Command4_Click() {
  for (int r = ThermGrid->FixedRows(); r < ThermGrid->Rows(); ++r)
    for (int c = IncludeColumn; c <= VakColumn; ++c) SetCell(r, c, kMarked);
}

void ThermLoad::Command5_Click() {
  for (int r = ThermGrid->FixedRows(); r < ThermGrid->Rows(); ++r)
    for (int c = IncludeColumn; c <= VakColumn; ++c) SetCell(r, c, "");
}

int ThermLoad::FindCaseRow(std::string_view caseName) const {
  const std::string wanted = TORVE1::Trim(caseName);
  for (int r = ThermGrid->FixedRows(); r < ThermGrid->Rows(); ++r)
    if (sameNameNoCase(RowCaseName(r), wanted)) return r;
  return -1;
}

std::string ThermLoad::Cell(int row, int col) const {
  return TORVE1::Trim(platform::toCp1252(ThermGrid->TextMatrix(row, col)));
}

void ThermLoad::SetCell(int row, int col, std::string_view text) {
  TORVE1::SetGridCellText(*ThermGrid, row, col, ansi(text));
  if (QTableWidgetItem* item = ThermGrid->item(row, col); item && col != CaseColumn)
    item->setTextAlignment(Qt::AlignCenter);
}

std::string ThermLoad::RowCaseName(int row) const {
  // Column 0 is read as it stands: GetGridCell would turn a comma of the
  // headline into a point.
  const std::string entry = platform::toCp1252(ThermGrid->TextMatrix(row, CaseColumn));
  const auto cut = entry.find(kCaseSeparator);
  return TORVE1::Trim(cut == std::string::npos ? entry : entry.substr(0, cut));
}

std::string ThermLoad::CaseFolderOf(const std::string& caseName) {
  const std::string folder = TORVE1::CaseFolder(caseName);
  if (auto found = platform::resolve(folder)) return found->string();
  return folder;
}

// ---- Run ------------------------------------------------------------------

void ThermLoad::Command1_Click() {
  if (running_) return;
  running_ = true;
  // Each file is synced as it is written; the folders written into are
  // synced once each when the calculation ends.
  const platform::FolderSyncBatch folderSyncs;
  // Nothing on the form takes input until the run is over (progress steps
  // let events through); the form unloads itself at the end.
  for (QWidget* w : std::initializer_list<QWidget*>{ThermGrid, Command1, Command2, Command4, Command5})
    w->setEnabled(false);

  lastOutcome_ = {};
  runNotes_.clear();

  // The window library, once per run and before any case.
  const auto library = CreateWndw_Lib();
  if (!library.ok) {
    // The engines would read an old library: the run stops before its
    // first engine, as for a window type without panes.
    Dialogs::MsgBox(QStringLiteral("The window library could not be written:\r\n") + utf8(library.describe()),
                    kWarningStyle, QString::fromLatin1(kCaseTitle));
    TORVE1::AbortRequested = true;
  } else {
    for (const auto& w : library.warnings) runNotes_.push_back(w);
  }

  const std::string savedName = TORVE1::CaseName;
  const std::string savedHeadline = TORVE1::CaseHeadline;
  const std::string savedPath = TORVE1::CasePath;

  for (int row = ThermGrid->FixedRows(); row < ThermGrid->Rows(); ++row) {
    const bool include = Cell(row, IncludeColumn) == kMarked;
    const bool prepare = Cell(row, PrepareColumn) == kMarked;
    if (!include && !prepare) continue;

    const std::string name = RowCaseName(row);
    if (auto problem = TORVE1::NameEscapeProblem(name)) {
      Dialogs::MsgBox(utf8(*problem), kWarningStyle, QString::fromLatin1(kCaseTitle));
      lastOutcome_.failedCases.push_back(TORVE1::LowerName(name));
      continue;
    }
    const std::string entry = platform::toCp1252(ThermGrid->TextMatrix(row, CaseColumn));
    TORVE1::CaseName = TORVE1::LowerName(name);
    TORVE1::CaseHeadline = TORVE1::Trim(TORVE1::RightOf(entry, kCaseSeparator));
    TORVE1::CasePath = CaseFolderOf(name);

    if (prepare) PrepareCase();

    std::vector<TORVE1::VolumePair> pairs;
    TORVE1::ReadSurfaceVolumes(pairs, TORVE1::CasePath);
    if (TORVE1::ListVolumes(pairs).empty()) {
      Dialogs::MsgBox(QStringLiteral("There are no volumes for case : ") + utf8(TORVE1::CasePath), kWarningStyle,
                      QString::fromLatin1(kCaseTitle));
      continue;
    }
    if (!include) continue;

    bool inputOk = PrepareCase();
    if (inputOk) {
      std::string error;
      if (!WriteRunStart(&error)) {
        Dialogs::MsgBox(QStringLiteral("The run of case ") + ansi(TORVE1::CaseName) +
                            QStringLiteral(" cannot start:\r\n") + utf8(error),
                        kWarningStyle, QString::fromLatin1(kCaseTitle));
        inputOk = false;
      }
    }
    if (!inputOk) {
      // Stale input: none of the case's engines is started.
      for (int c = VaspColumn; c <= VakColumn; ++c)
        if (Cell(row, c) == kMarked) SetCell(row, c, kNotRun);
      lastOutcome_.failedCases.push_back(TORVE1::CaseName);
      lastOutcome_.failures.push_back({TORVE1::CaseName, "input files", {}, {}});
      continue;
    }

    bool chainBroken = false;
    if (!RunCaseEngines(row, chainBroken)) {
      // Abort: the run cases go, THERMAL.INP files stay as they were, the
      // current case stays the aborted one.
      lastOutcome_.aborted = true;
      Shade::DeleteRunCases();
      ShowChainProblems();
      ShowRunNotes();
      Unload();
      return;
    }
    (chainBroken ? lastOutcome_.failedCases : lastOutcome_.completedCases).push_back(TORVE1::CaseName);
  }

  TORVE1::CaseName = savedName;
  TORVE1::CaseHeadline = savedHeadline;
  TORVE1::CasePath = savedPath;
  MarkModulesDone();
  ShowChainProblems();
  ShowRunNotes();
  Unload();
}

bool ThermLoad::RunCaseEngines(int row, bool& chainBroken) {
  // Once the chain is broken, what broke it; every later marked engine is
  // added to it as not run.
  std::optional<std::size_t> failure;  // in lastOutcome_.failures
  auto breakChain = [&](std::string brokenBy, std::string reason) {
    failure = lastOutcome_.failures.size();
    lastOutcome_.failures.push_back({TORVE1::CaseName, std::move(brokenBy), std::move(reason), {}});
    chainBroken = true;
  };
  for (std::size_t k = 0; k < kChainEngines.size(); ++k) {
    const ChainEngine& engine = kChainEngines[k];
    const int col = VaspColumn + static_cast<int>(k);
    if (Cell(row, col) != kMarked) continue;

    std::string recorded;
    if (!failure && !RunStatusOk(recorded)) {
      const std::string name = TORVE1::Trim(recorded);
      breakChain(name.empty() ? "ECM.Dat" : name, {});
    }
    if (failure) {
      lastOutcome_.failures[*failure].notRun.push_back(engine.name);
      SetCell(row, col, kNotRun);
      continue;
    }

    SetCell(row, col, kRunning);
    Shade::StepProgress();
    if (TORVE1::AbortRequested) return false;
    const TORVE1::RunResult result = engine.run();
    Shade::StepProgress();

    const std::string problem = EngineEndProblem(engine, result);
    if (problem.empty()) {
      SetCell(row, col, kDone);
    } else {
      SetCell(row, col, kFailed);
      breakChain(engine.name, problem);
    }
  }
  return true;
}

std::string ThermLoad::EngineEndProblem(const ChainEngine& engine, const TORVE1::RunResult& result) {
  if (!result.ok()) return TORVE1::StopReason(result);
  std::string recorded;
  const bool codeZero = RunStatusOk(recorded);
  if (codeZero && sameNameNoCase(TORVE1::Trim(recorded), engine.name)) return {};
  std::string found = "no ECM.Dat";
  const auto content = platform::readFile(std::filesystem::path(TORVE1::CasePath) / "ECM.Dat");
  if (content) {
    const auto lines = platform::splitLines(*content);
    found = "\"" + (lines.empty() ? std::string() : TORVE1::Trim(lines.front())) + "\"";
  }
  return std::string("It ended without recording its normal end in ECM.Dat (found ") + found + ").";
}

QString ThermLoad::ChainProblem(const RunOutcome::Failure& failure) {
  if (failure.brokenBy == "input files") return {};
  QString text = QStringLiteral("Some problem has occurred in Module : ") + ansi(failure.brokenBy);
  if (!failure.reason.empty()) text += QStringLiteral("\r\n") + utf8(failure.reason);
  for (const auto& engine : failure.notRun)
    text += QStringLiteral("\r\n Module ") + utf8(engine) + QStringLiteral(" will not be run !");
  return text;
}

QString ThermLoad::ChainProblems(const std::vector<RunOutcome::Failure>& failures, bool withCases) {
  // Distinct problems in the order met, with the cases of each.
  std::vector<std::pair<QString, std::vector<std::string>>> problems;
  for (const auto& failure : failures) {
    const QString problem = ChainProblem(failure);
    if (problem.isEmpty()) continue;
    auto same = std::find_if(problems.begin(), problems.end(), [&](const auto& p) { return p.first == problem; });
    if (same == problems.end()) problems.push_back({problem, {failure.caseName}});
    else same->second.push_back(failure.caseName);
  }
  QString text;
  for (const auto& [problem, cases] : problems) {
    if (!text.isEmpty()) text += QStringLiteral("\r\n\r\n");
    if (withCases) {
      text += cases.size() == 1 ? QStringLiteral("Case ") : QStringLiteral("Cases ");
      for (std::size_t k = 0; k < cases.size(); ++k) text += (k ? QStringLiteral(", ") : QString()) + ansi(cases[k]);
      text += QStringLiteral(":\r\n");
    }
    text += problem;
  }
  return text;
}

void ThermLoad::ShowChainProblems() const {
  if (!reportsChainProblems_) return;
  std::vector<std::string> cases;
  for (const auto& failure : lastOutcome_.failures)
    if (!ChainProblem(failure).isEmpty() && std::find(cases.begin(), cases.end(), failure.caseName) == cases.end())
      cases.push_back(failure.caseName);
  if (cases.empty()) return;
  Dialogs::MsgBox(ChainProblems(lastOutcome_.failures, cases.size() > 1), kWarningStyle,
                  QString::fromLatin1(kProblemsTitle));
}

bool ThermLoad::PrepareCase() {
  tables_ = EngineInput::ReadCaseTables(TORVE1::CasePath, TORVE1::ProjectPath, TORVE1::CaseHeadline);
  for (const auto& p : tables_.problems) runNotes_.push_back(p);

  std::vector<std::string> problems;
  // Nothing reads the four files until the engines run: they are written as
  // one group, each whole and synced before it is put in place, and each
  // still written or not on its own.
  platform::AtomicFileGroup group;
  const std::array<EngineInput::WriteResult, 4> written = {
      EngineInput::WriteDat1(tables_, TORVE1::CasePath, EngineInput::Dat1Variant::Engines, &group),
      EngineInput::WriteDat2(tables_, TORVE1::CasePath, &group),
      EngineInput::WriteDat3(tables_, TORVE1::CasePath, &group),
      EngineInput::WriteDat4(tables_, TORVE1::CasePath, &group)};
  for (const auto& w : written) {
    problems.insert(problems.end(), w.problems.begin(), w.problems.end());
    runNotes_.insert(runNotes_.end(), w.warnings.begin(), w.warnings.end());
  }
  for (auto& failure : group.commit()) problems.push_back(std::move(failure.message));
  if (problems.empty()) return true;
  // A read problem that keeps the files from being written is told here,
  // not again among the run's notes.
  std::erase_if(runNotes_, [&](const std::string& note) {
    return std::find(problems.begin(), problems.end(), note) != problems.end();
  });
  Dialogs::MsgBox(QStringLiteral("The engine input files of case ") + ansi(TORVE1::CaseName) +
                      QStringLiteral(" could not be written; its engines are not run.\r\n") + joinLines(problems),
                  kWarningStyle, QString::fromLatin1(kCaseTitle));
  return false;
}

void ThermLoad::MarkModulesDone() {
  std::vector<std::string> problems;
  // Each case's file on its own, the disk waited for once. A case listed
  // twice reads back what its first row wrote: the group is committed first.
  platform::AtomicFileGroup group;
  std::vector<std::string> grouped;  // the folders in the group, folded
  const auto commit = [&] {
    for (auto& failure : group.commit()) problems.push_back(std::move(failure.message));
    grouped.clear();
  };
  for (int row = ThermGrid->FixedRows(); row < ThermGrid->Rows(); ++row) {
    if (Cell(row, IncludeColumn) != kMarked) continue;
    bool anyDone = false;
    for (int c = VaspColumn; c <= VakColumn; ++c) anyDone = anyDone || Cell(row, c) == kDone;
    if (!anyDone) continue;  // nothing ran properly: the file stays as it is

    const std::string folder = CaseFolderOf(RowCaseName(row));
    const std::string folded = platform::foldCase(folder);
    if (std::find(grouped.begin(), grouped.end(), folded) != grouped.end()) commit();
    grouped.push_back(folded);
    // A missing or short file: what is not known to have run must run.
    std::string status = TORVE1::ReadRunStatus(folder).value_or(TORVE1::kAllModulesMarked);
    if (status.size() < static_cast<std::size_t>(TORVE1::kModuleCount)) status.resize(TORVE1::kModuleCount, 'X');
    for (int k = 0; k < TORVE1::kModuleCount; ++k)
      if (Cell(row, VaspColumn + k) == kDone) status[k] = '-';
    const auto result = TORVE1::WriteRunStatus(folder, status, &group);
    problems.insert(problems.end(), result.problems.begin(), result.problems.end());
  }
  commit();
  if (!problems.empty())
    Dialogs::MsgBox(QStringLiteral("The run status could not be recorded:\r\n") + joinLines(problems),
                    kWarningStyle, QString::fromLatin1(kCaseTitle));
}

void ThermLoad::ShowRunNotes() {
  std::vector<std::string> distinct;
  for (const auto& note : runNotes_)
    if (std::find(distinct.begin(), distinct.end(), note) == distinct.end()) distinct.push_back(note);
  runNotes_.clear();
  if (distinct.empty()) return;
  Dialogs::MsgBox(QStringLiteral("The calculation went on, but some input was not as expected:\r\n") +
                      joinLines(distinct),
                  Dialogs::vbOKOnly + Dialogs::vbInformation, QString::fromLatin1(kCaseTitle));
}
