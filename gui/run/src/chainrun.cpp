// The engine chain of a calculation run.
#include "run/chainrun.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "run/dat1.h"
#include "run/dat2.h"
#include "run/dat3.h"
#include "run/dat4.h"
#include "run/runprogress.h"
#include "run/runstatus.h"
#include "run/wndwlib.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace ChainRun {

namespace {

constexpr const char* kCaseSeparator = " - ";
constexpr int kWarningStyle = Dialogs::vbOKOnly + Dialogs::vbExclamation;

QString ansi(std::string_view text) { return platform::fromCp1252(text); }
QString utf8(const std::string& text) { return QString::fromStdString(text); }

// Lines joined with CR LF, the line break of the old message boxes.
QString joinLines(const std::vector<std::string>& lines) {
  QString text;
  for (const auto& line : lines) {
    if (!text.isEmpty()) text += QStringLiteral("\r\n");
    text += utf8(line);
  }
  return text;
}

Outcome lastOutcome;
bool running = false;

// One run: the cases, what the observer is told and what the run gathers.
class ChainRunner {
 public:
  ChainRunner(const std::vector<Case>& cases, Observer& observer, bool reportsChainProblems)
      : cases_(cases), observer_(observer), reportsChainProblems_(reportsChainProblems), done_(cases.size()) {}

  Result run();

 private:
  void warn(const QString& text) { observer_.message(text, kWarningStyle, QString::fromLatin1(kCaseTitle)); }
  void setCell(std::size_t index, std::size_t engine, const char* text) {
    done_[index][engine] = std::string_view(text) == kDone;
    observer_.engineCell(index, engine, text);
  }
  // Reads the case tables and writes DAT1.DAT to DAT4.DAT of the current
  // case. False, after a message, when a file could not be written.
  bool prepareCase();
  // Runs the marked engines of the current case, case `index`. False when
  // the run is aborted.
  bool runCaseEngines(std::size_t index, bool& chainBroken);
  // Why an engine that has returned did not end properly; "" when it did.
  static std::string engineEndProblem(const Engine& engine, const TORVE1::RunResult& result);
  // "-" into THERMAL.INP for every engine that ended properly.
  void markModulesDone();
  // The one box of the run's broken chains, unless the caller tells them.
  void showChainProblems();
  // Shows the notes gathered during the run, once, at its end.
  void showRunNotes();
  Result finish();

  const std::vector<Case>& cases_;
  Observer& observer_;
  const bool reportsChainProblems_;
  std::vector<std::array<bool, kEngineCount>> done_;  // the engines each case ran properly
  Outcome& outcome_ = lastOutcome;
  EngineInput::CaseTables tables_;
  std::vector<std::string> runNotes_;
  Result result_;
};

Result ChainRunner::run() {
  // Each file is synced as it is written; the folders written into are
  // synced once each when the calculation ends.
  const platform::FolderSyncBatch folderSyncs;
  outcome_ = {};
  runNotes_.clear();

  // The window library, once per run and before any case.
  const auto library = EngineInput::CreateWndw_Lib(TORVE1::ProjectPath);
  if (!library.ok) {
    // The engines would read an old library: the run stops before its
    // first engine, as for a window type without panes.
    warn(QStringLiteral("The window library could not be written:\r\n") + utf8(library.describe()));
    TORVE1::AbortRequested = true;
  } else {
    for (const auto& w : library.warnings) runNotes_.push_back(w);
  }

  const std::string savedName = TORVE1::CaseName;
  const std::string savedHeadline = TORVE1::CaseHeadline;
  const std::string savedPath = TORVE1::CasePath;

  for (std::size_t index = 0; index < cases_.size(); ++index) {
    const Case& c = cases_[index];
    if (!c.include && !c.prepare) continue;

    const std::string name = CaseName(c.entry);
    if (auto problem = TORVE1::NameEscapeProblem(name)) {
      warn(utf8(*problem));
      outcome_.failedCases.push_back(TORVE1::LowerName(name));
      continue;
    }
    TORVE1::CaseName = TORVE1::LowerName(name);
    TORVE1::CaseHeadline = TORVE1::Trim(TORVE1::RightOf(c.entry, kCaseSeparator));
    TORVE1::CasePath = CaseFolderOf(name);

    if (c.prepare) prepareCase();

    std::vector<TORVE1::VolumePair> pairs;
    TORVE1::ReadSurfaceVolumes(pairs, TORVE1::CasePath);
    if (TORVE1::ListVolumes(pairs).empty()) {
      warn(QStringLiteral("There are no volumes for case : ") + utf8(TORVE1::CasePath));
      continue;
    }
    if (!c.include) continue;

    bool inputOk = prepareCase();
    if (inputOk) {
      std::string error;
      if (!RunStatus::WriteRunStart(&error)) {
        warn(QStringLiteral("The run of case ") + ansi(TORVE1::CaseName) + QStringLiteral(" cannot start:\r\n") +
             utf8(error));
        inputOk = false;
      }
    }
    if (!inputOk) {
      // Stale input: none of the case's engines is started.
      for (std::size_t k = 0; k < kEngineCount; ++k)
        if (c.engines[k]) setCell(index, k, kNotRun);
      outcome_.failedCases.push_back(TORVE1::CaseName);
      outcome_.failures.push_back({TORVE1::CaseName, "input files", {}, {}});
      continue;
    }

    bool chainBroken = false;
    if (!runCaseEngines(index, chainBroken)) {
      // Abort: the run cases go, THERMAL.INP files stay as they were, the
      // current case stays the aborted one.
      outcome_.aborted = true;
      Shade::DeleteRunCases();
      return finish();
    }
    (chainBroken ? outcome_.failedCases : outcome_.completedCases).push_back(TORVE1::CaseName);
  }

  TORVE1::CaseName = savedName;
  TORVE1::CaseHeadline = savedHeadline;
  TORVE1::CasePath = savedPath;
  markModulesDone();
  return finish();
}

Result ChainRunner::finish() {
  showChainProblems();
  showRunNotes();
  result_.outcome = outcome_;
  result_.tables = std::move(tables_);
  return std::move(result_);
}

bool ChainRunner::runCaseEngines(std::size_t index, bool& chainBroken) {
  const Case& c = cases_[index];
  // Once the chain is broken, what broke it; every later marked engine is
  // added to it as not run.
  std::optional<std::size_t> failure;  // in outcome_.failures
  auto breakChain = [&](std::string brokenBy, std::string reason) {
    failure = outcome_.failures.size();
    outcome_.failures.push_back({TORVE1::CaseName, std::move(brokenBy), std::move(reason), {}});
    chainBroken = true;
  };
  for (std::size_t k = 0; k < kEngineCount; ++k) {
    const Engine& engine = kEngines[k];
    if (!c.engines[k]) continue;

    std::string recorded;
    if (!failure && !RunStatus::RunStatusOk(recorded)) {
      const std::string name = TORVE1::Trim(recorded);
      breakChain(name.empty() ? "ECM.Dat" : name, {});
    }
    if (failure) {
      outcome_.failures[*failure].notRun.push_back(engine.name);
      setCell(index, k, kNotRun);
      continue;
    }

    setCell(index, k, kRunning);
    Shade::StepProgress();
    if (TORVE1::AbortRequested) return false;
    const TORVE1::RunResult result = engine.run();
    Shade::StepProgress();

    const std::string problem = engineEndProblem(engine, result);
    if (problem.empty()) {
      setCell(index, k, kDone);
    } else {
      setCell(index, k, kFailed);
      breakChain(engine.name, problem);
    }
  }
  return true;
}

std::string ChainRunner::engineEndProblem(const Engine& engine, const TORVE1::RunResult& result) {
  if (!result.ok()) return TORVE1::StopReason(result);
  std::string recorded;
  const bool codeZero = RunStatus::RunStatusOk(recorded);
  if (codeZero && SameNameNoCase(TORVE1::Trim(recorded), engine.name)) return {};
  std::string found = "no ECM.Dat";
  const auto content = platform::readFile(std::filesystem::path(TORVE1::CasePath) / "ECM.Dat");
  if (content) {
    const auto lines = platform::splitLines(*content);
    found = "\"" + (lines.empty() ? std::string() : TORVE1::Trim(lines.front())) + "\"";
  }
  return std::string("It ended without recording its normal end in ECM.Dat (found ") + found + ").";
}

void ChainRunner::showChainProblems() {
  std::vector<std::string> cases;
  for (const auto& failure : outcome_.failures)
    if (!ChainProblem(failure).isEmpty() && std::find(cases.begin(), cases.end(), failure.caseName) == cases.end())
      cases.push_back(failure.caseName);
  if (cases.empty()) return;
  result_.chainProblems = ChainProblems(outcome_.failures, cases.size() > 1);
  if (!reportsChainProblems_) return;
  observer_.message(result_.chainProblems, kWarningStyle, QString::fromLatin1(kProblemsTitle));
}

bool ChainRunner::prepareCase() {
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
  warn(QStringLiteral("The engine input files of case ") + ansi(TORVE1::CaseName) +
       QStringLiteral(" could not be written; its engines are not run.\r\n") + joinLines(problems));
  return false;
}

void ChainRunner::markModulesDone() {
  std::vector<std::string> problems;
  // Each case's file on its own, the disk waited for once. A case listed
  // twice reads back what its first row wrote: the group is committed first.
  platform::AtomicFileGroup group;
  std::vector<std::string> grouped;  // the folders in the group, folded
  const auto commit = [&] {
    for (auto& failure : group.commit()) problems.push_back(std::move(failure.message));
    grouped.clear();
  };
  for (std::size_t index = 0; index < cases_.size(); ++index) {
    if (!cases_[index].include) continue;
    const auto& done = done_[index];
    if (std::none_of(done.begin(), done.end(), [](bool d) { return d; }))
      continue;  // nothing ran properly: the file stays as it is

    const std::string folder = CaseFolderOf(CaseName(cases_[index].entry));
    const std::string folded = platform::foldCase(folder);
    if (std::find(grouped.begin(), grouped.end(), folded) != grouped.end()) commit();
    grouped.push_back(folded);
    // A missing or short file: what is not known to have run must run.
    std::string status = TORVE1::ReadRunStatus(folder).value_or(TORVE1::kAllModulesMarked);
    if (status.size() < static_cast<std::size_t>(TORVE1::kModuleCount)) status.resize(TORVE1::kModuleCount, 'X');
    for (int k = 0; k < TORVE1::kModuleCount; ++k)
      if (done[k]) status[k] = '-';
    const auto result = TORVE1::WriteRunStatus(folder, status, &group);
    problems.insert(problems.end(), result.problems.begin(), result.problems.end());
  }
  commit();
  if (!problems.empty()) warn(QStringLiteral("The run status could not be recorded:\r\n") + joinLines(problems));
}

void ChainRunner::showRunNotes() {
  std::vector<std::string> distinct;
  for (const auto& note : runNotes_)
    if (std::find(distinct.begin(), distinct.end(), note) == distinct.end()) distinct.push_back(note);
  runNotes_.clear();
  result_.notes = distinct;
  if (distinct.empty()) return;
  observer_.message(QStringLiteral("The calculation went on, but some input was not as expected:\r\n") +
                        joinLines(distinct),
                    Dialogs::vbOKOnly + Dialogs::vbInformation, QString::fromLatin1(kCaseTitle));
}

}  // namespace

// ---- Cases ------------------------------------------------------------------

std::vector<Case> ReadCases() {
  std::vector<Case> cases;
  if (TORVE1::ProjectPath.empty()) return cases;
  for (const auto& entry : TORVE1::ReadCasesLib(TORVE1::ProjectPath).entries) {
    // The grid takes a line's tabs as cell breaks: the case column holds
    // the text up to the first, the next cells what follows.
    const std::string text = entry.name + kCaseSeparator + entry.headline;
    std::vector<std::string> cells;
    for (std::size_t from = 0;;) {
      const std::size_t tab = text.find('\t', from);
      cells.push_back(text.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    auto marked = [&](std::size_t cell) { return cell < cells.size() && TORVE1::Trim(cells[cell]) == "X"; };
    Case c;
    c.entry = cells.front();
    c.prepare = marked(1);
    c.include = marked(2);
    for (std::size_t k = 0; k < kEngineCount; ++k) c.engines[k] = marked(3 + k);
    // A case without THERMAL.INP gets no marks.
    if (const auto status = TORVE1::ReadRunStatus(CaseFolderOf(entry.name)))
      for (std::size_t k = 0; k < kEngineCount && k < status->size(); ++k)
        if ((*status)[k] == 'X') c.engines[k] = true;
    cases.push_back(std::move(c));
  }
  return cases;
}

std::string CaseName(std::string_view entry) {
  const auto cut = entry.find(kCaseSeparator);
  return TORVE1::Trim(cut == std::string_view::npos ? entry : entry.substr(0, cut));
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string CaseFolderOf(const std::string& caseName) {
  const std::string folder = TORVE1::CaseFolder(caseName);
  if (auto found = platform::resolve(folder)) return found->string();
  return folder;
}

int FindCase(const std::vector<Case>& cases, std::string_view caseName) {
  const std::string wanted = TORVE1::Trim(caseName);
  for (std::size_t k = 0; k < cases.size(); ++k)
    if (SameNameNoCase(CaseName(cases[k].entry), wanted)) return static_cast<int>(k);
  return -1;
}

// ---- Outcome ----------------------------------------------------------------

QString ChainProblem(const Outcome::Failure& failure) {
  if (failure.brokenBy == "input files") return {};
  QString text = QStringLiteral("Some problem has occurred in Module : ") + ansi(failure.brokenBy);
  if (!failure.reason.empty()) text += QStringLiteral("\r\n") + utf8(failure.reason);
  for (const auto& engine : failure.notRun)
    text += QStringLiteral("\r\n Module ") + utf8(engine) + QStringLiteral(" will not be run !");
  return text;
}

QString ChainProblems(const std::vector<Outcome::Failure>& failures, bool withCases) {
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

const Outcome& LastOutcome() { return lastOutcome; }

// ---- Run --------------------------------------------------------------------

void Observer::engineCell(std::size_t, std::size_t, const char*) {}

void Observer::message(const QString& text, int style, const QString& title) { Dialogs::MsgBox(text, style, title); }

Result Run(const std::vector<Case>& cases, Observer& observer, bool reportsChainProblems) {
  if (running) return {};
  running = true;
  struct Ended {
    ~Ended() { running = false; }
  } ended;
  return ChainRunner(cases, observer, reportsChainProblems).run();
}

}  // namespace ChainRun
