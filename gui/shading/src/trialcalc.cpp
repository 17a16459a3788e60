/*
 * Computes window properties for a trial state of the case and then puts the case's files back.
 * Run writes the window library, backs up the state file and the project's shading library, lets
 * the caller write the trial state, rebuilds the library and asks GlazeProps for the values. From
 * the moment both backups exist, a Restorer object undoes the changes on every return path.
 * Problems are collected as text in the outcome, and Show puts the three values in labels or
 * clears them.
 */
#include "shading/trialcalc.h"

#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/shadelibrary.h"
#include "foundation/shadetypes.h"
#include "foundation/wsstate.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/runstatus.h"
#include "run/wndwlib.h"

#include <QLabel>
#include <QString>

#include <optional>
#include <system_error>

namespace Shade {

namespace {

namespace fs = std::filesystem;

// Puts the case's state file and the project's shading library back when it
// goes out of scope, whatever way the trial leaves.
class Restorer {
 public:
  // The problem list is held by reference and written to in the destructor, so it must outlive
  // this object.
  Restorer(fs::path caseFolder, fs::path library, fs::path libraryBackup, bool libraryExisted, bool keepBackup,
           std::vector<std::string>& problems)
      : caseFolder_(std::move(caseFolder)),
        library_(std::move(library)),
        libraryBackup_(std::move(libraryBackup)),
        libraryExisted_(libraryExisted),
        keepBackup_(keepBackup),
        problems_(problems) {}
  Restorer(const Restorer&) = delete;
  Restorer& operator=(const Restorer&) = delete;
  ~Restorer() {
    std::string error;
    // The two files are restored independently: a failure with the state file is noted and the
    // library is still handled.
    if (!WSState::RestoreBackup(caseFolder_, &error))
      problems_.push_back("WSState.dat was not put back from BWSSTATE.DAT: " + error);
    if (libraryExisted_) {
      if (!platform::copyFileAtomic(libraryBackup_, library_, &error)) {
        problems_.push_back("Corvane.LIB was not put back from BCorvane.lib: " + error);
      } else if (!keepBackup_) {
        // The backup is deleted only after a successful copy back. If that copy fails, the backup
        // stays as the remaining source of the project's library.
        std::error_code ec;
        fs::remove(libraryBackup_, ec);
        if (ec) problems_.push_back(libraryBackup_.string() + ": not removed: " + ec.message());
      }
    } else if (const auto rebuilt = platform::resolve(library_)) {
      // The project had no library before the trial, so the rebuilt one is deleted rather than
      // replaced. The path is resolved again because there was no file to find when the trial
      // began.
      std::error_code ec;
      fs::remove(*rebuilt, ec);
      if (ec) problems_.push_back(rebuilt->string() + ": the trial's copy was not removed: " + ec.message());
    }
  }

 private:
  fs::path caseFolder_, library_, libraryBackup_;
  bool libraryExisted_;
  bool keepBackup_;
  std::vector<std::string>& problems_;
};

// Replaces the lines of the records' ids in the rebuilt Corvane.LIB by the
// records' own lines.
bool replaceProducts(const fs::path& library, const std::vector<ShadeType>& products, std::string* error) {
  const platform::TextLines lines = platform::readTextLines(library);
  if (!lines.error.empty()) {
    if (error) *error = lines.error;
    return false;
  }
  std::string content;
  for (const std::string& line : lines.lines) {
    ShadeType parsed;
    // A line that does not parse, or whose id is not among the products, is copied unchanged. The
    // search does not stop at a match, so of two products with the same id the later one is used.
    const ShadeType* replacement = nullptr;
    if (ParseShadeType(line, parsed))
      for (const ShadeType& p : products)
        if (p.Id == parsed.Id) replacement = &p;
    if (replacement) {
      // The name is converted on a copy, which leaves the caller's product as it was.
      ShadeType stored = *replacement;
      MakeStoredName(stored.Name);
      content += ShadeTypeLine(stored) + "\r\n";
    } else {
      content += line + "\r\n";
    }
  }
  // The whole text is built before anything is written, so the file being read is not touched
  // until its last line has been handled.
  return platform::writeFileAtomic(lines.path, content, error);
}

}  // namespace

// The last digit tells the two modes apart: a unit of 7 would give 71 normally and 72 in edition
// mode.
int TrialCalculator::Code(bool editionMode) { return kWindowLibraryUnit * 10 + (editionMode ? 2 : 1); }

TrialOutcome TrialCalculator::Run(const StateWriter& writeTrialState) { return Run(writeTrialState, Options{}); }

TrialOutcome TrialCalculator::Run(const StateWriter& writeTrialState, const Options& options) {
  TrialOutcome outcome;
  const fs::path caseFolder = TORVE1::CasePath;
  if (!TORVE1::FileExists(WSState::FilePath(caseFolder))) {
    outcome.problems.push_back(WSState::FilePath(caseFolder).string() +
                               ": the case has no window state; nothing was computed");
    return outcome;
  }
  // A window type without panes raises the calculations' abort flag while
  // the library is written; a trial starts no calculation and leaves it.
  const bool abortBefore = TORVE1::AbortRequested;
  // This comes before the backups, so a failure here can return without restoring anything.
  const EngineInput::WriteResult windows = EngineInput::CreateWndw_Lib(TORVE1::ProjectPath);
  TORVE1::AbortRequested = abortBefore;
  if (!windows.ok) {
    for (const auto& p : windows.problems) outcome.problems.push_back(p);
    // A failure that brings no text of its own still gets one, so the caller has something to
    // show.
    if (windows.problems.empty()) outcome.problems.push_back("Wndw.Lib was not written");
    return outcome;
  }

  std::string error;
  if (!WSState::Backup(caseFolder, &error)) {
    outcome.problems.push_back("WSState.dat was not copied to BWSSTATE.DAT: " + error);
    return outcome;
  }
  const fs::path library = ProjectFilePath(kActiveLibraryName);
  const fs::path backup = ProjectFilePath(kTrialLibraryBackupName);
  // A backup left from an earlier trial is dropped first; otherwise it would remain beside a
  // project that has no library of its own to copy.
  if (const auto old = platform::resolve(backup)) {
    std::error_code ec;
    fs::remove(*old, ec);
  }
  const std::optional<fs::path> existing = platform::resolve(library);
  // A project without a library is no error: nothing is copied, the flag stays true, and the
  // Restorer later deletes what the trial built.
  bool libraryCopied = true;
  if (existing && !platform::copyFileAtomic(*existing, backup, &error)) {
    outcome.problems.push_back("Corvane.LIB was not copied to BCorvane.lib: " + error);
    libraryCopied = false;
  }
  if (!libraryCopied) {
    // Nothing but the state copy was made: drop it and leave.
    if (!WSState::RestoreBackup(caseFolder, &error))
      outcome.problems.push_back("BWSSTATE.DAT was not put back: " + error);
    return outcome;
  }

  // Must stand after both backups and before the first trial write. Built earlier, it could
  // restore from a backup that does not exist; built later, a failed write would leave the trial
  // state in the case.
  Restorer restore(caseFolder, existing.value_or(library), backup, existing.has_value(), options.keepLibraryBackup,
                   outcome.problems);
  if (!writeTrialState(&error)) {
    outcome.problems.push_back("The trial window state was not written: " + error);
    return outcome;
  }
  std::vector<std::string> libraryProblems;
  if (!RebuildCorvaneLib(&libraryProblems)) {
    for (auto& p : libraryProblems) outcome.problems.push_back(std::move(p));
    return outcome;
  }
  // A rebuild can succeed and still report problems, so they are passed on here as well as in the
  // failing branch.
  for (auto& p : libraryProblems) outcome.problems.push_back(std::move(p));
  // The products go in after the rebuild, which writes the library anew and would overwrite them.
  if (!options.products.empty() && !replaceProducts(ProjectFilePath(kActiveLibraryName), options.products, &error)) {
    outcome.problems.push_back("The trial's Corvane.LIB was not written: " + error);
    return outcome;
  }
  // The calculation runs while the trial files are still in place, since the Restorer acts only
  // when Run returns.
  outcome.properties = GlazeProps::GetWindowProperties(Code(TORVE1::IsEditionMode()), 0, 1);
  outcome.called = true;
  if (!outcome.properties.ok) outcome.problems.push_back(outcome.properties.reason);
  return outcome;
}

void TrialCalculator::Show(const TrialOutcome& outcome, QLabel* u, QLabel* g, QLabel* t) {
  if (!outcome.called || !outcome.properties.ok) {
    for (QLabel* label : {u, g, t}) label->clear();
    return;
  }
  // With DecimalFlag 1, a u of 1.234 is shown as 1,23; g and t get three decimals.
  const char separator = TORVE1::DecimalFlag == 1 ? ',' : '.';
  u->setText(QString::fromStdString(vb::Format(outcome.properties.u, "###0.00", separator)));
  g->setText(QString::fromStdString(vb::Format(outcome.properties.g, "###0.000", separator)));
  t->setText(QString::fromStdString(vb::Format(outcome.properties.t, "###0.000", separator)));
}

}  // namespace Shade
