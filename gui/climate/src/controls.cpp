// The module Controls: library load and write, the active control file and
// the control switch, the case's control line, the schedule folders.
#include "climate/controls.h"

#include "climate/schedulescontrol.h"
#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/wsstate.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace Controls {

namespace {


void warn(const QString& message, const QString& title = Dialogs::kProgramTitle) {
  Dialogs::MsgBox(message, Dialogs::vbExclamation, title);
}

// Removes a file when it exists; a failure is told. True when the file is
// gone.
bool removeFile(const fs::path& file) {
  const auto found = platform::resolve(file);
  if (!found) return true;
  std::error_code error;
  fs::remove(*found, error);
  if (!error) return true;
  warn(QStringLiteral("The file could not be deleted:\r") + QString::fromStdString(found->string() + ": " + error.message()));
  return false;
}

// Copies a file whole over another; a failure is told.
bool copyFile(const fs::path& source, const fs::path& target) {
  TORVE1::StoreResult result;
  result.add(TORVE1::CopyFileReplacing(source, target));
  if (result.ok()) return true;
  warn(QStringLiteral("The file could not be copied:\r") + QString::fromStdString(result.message()));
  return false;
}

// The labels come from DetailedForm as pointers that may be null, so callers need no test of their
// own.
void setShown(QLabel* label, bool visible) {
  if (label) label->setVisible(visible);
}

}  // namespace

// Looks up the schedule and set by name and stores the shown values in the library in memory; no
// file is written. The current indexes are changed even when the lookup fails, and the set index
// is then 0 if the schedule was not found.
void StoreCurrent(const ShownSet& shown, std::string_view scheduleName, std::string_view setName, bool& ok) {
  // A schedule or set without a name is not stored (it would take a slot
  // of no name).
  if (TORVE1::Trim(scheduleName).empty() || TORVE1::Trim(setName).empty()) {
    ok = false;
    return;
  }
  bool found = false;
  CurrentScheduleIndex = ScheduleIndex(scheduleName, found);
  // SetIndex overwrites found, so the one test below covers both a missing schedule and a missing
  // set.
  CurrentSetIndex = found ? SetIndex(CurrentScheduleIndex, setName, found) : 0;
  if (!found) {
    ok = false;
    return;
  }
  StoreSet(Library, shown, CurrentScheduleIndex, CurrentSetIndex, ok);
}

// ---- The library --------------------------------------------------------------

fs::path LibraryFile() { return platform::resolveForWrite(fs::path(TORVE1::Trim(TORVE1::SchedulesAll)) / kLibraryFileName); }

// ProvideLibrary must run first, because it fills in empty folder settings and may put the default
// library in place of a missing one. Afterwards ok is true when the file was found and has lines,
// even if parts of it were left out.
void ReadLibrary(bool& ok) {
  ProvideLibrary();
  const fs::path file = LibraryFile();
  const LibraryRead read = ReadLibraryFile(Library, file);
  ok = read.fileFound && read.hasLines;
  if (!ok) {
    QString message = Shade::LookupText(598) + QLatin1Char('\r') + QString::fromStdString(file.string());
    std::error_code exists;
    // The read error is added only when the file is there but could not be read; for a missing
    // file the text and path say enough.
    if (!read.fileFound && fs::exists(file, exists)) message += QLatin1Char('\r') + QString::fromStdString(read.error);
    warn(message, Shade::LookupText(576));
    return;
  }
  if (!read.problems.empty()) {
    // The model keeps what could be read; the file itself is rewritten only
    // by the editor's OK.
    constexpr std::size_t kShown = 20;
    QString message = QStringLiteral(
        "Parts of the library could not be read and are left out of the schedules; the file stays as it is until "
        "the editor is confirmed with OK:");
    for (std::size_t k = 0; k < read.problems.size() && k < kShown; ++k)
      message += QLatin1Char('\r') + platform::fromCp1252(read.problems[k]);
    // With 25 problems the message lists 20 and ends with "... and 5 more", which keeps the box to
    // a readable height.
    if (read.problems.size() > kShown)
      message += QStringLiteral("\r... and %1 more").arg(read.problems.size() - kShown);
    warn(message, Shade::LookupText(576));
  }
}

// Checks the names before touching the file and gathers the refused ones into one message, so the
// user can correct them together. A single refused name stops the whole write, and ok turns true
// only after the file has been written.
void WriteLibrary(bool& ok) {
  ok = false;
  const fs::path file = LibraryFile();
  QString refused;
  for (int s = 1; s <= kMaxSchedules; ++s) {
    const Schedule& schedule = Library.schedule(s);
    // A schedule without a name or without a named set is passed over, so a bad name in it does
    // not block the write.
    if (TORVE1::Trim(schedule.name).empty() || NamedSetCount(schedule) == 0) continue;
    if (const std::string why = NameProblem(schedule.name); !why.empty())
      refused += QStringLiteral("\rschedule \"%1\": %2").arg(platform::fromCp1252(schedule.name), platform::fromCp1252(why));
    for (int t = 1; t <= kMaxSets; ++t) {
      const std::string& name = schedule.set(t).name;
      if (TORVE1::Trim(name).empty()) continue;
      if (const std::string why = NameProblem(name); !why.empty())
        refused += QStringLiteral("\rset \"%1\" of \"%2\": %3").arg(platform::fromCp1252(name), platform::fromCp1252(schedule.name), platform::fromCp1252(why));
    }
  }
  for (int k = 2; k <= kMaxDayNightTables; ++k) {
    const std::string& name = Library.table(k).name;
    if (TORVE1::Trim(name).empty()) continue;
    if (const std::string why = NameProblem(name, true); !why.empty())
      refused += QStringLiteral("\rday and night table \"%1\": %2").arg(platform::fromCp1252(name), platform::fromCp1252(why));
  }
  if (!refused.isEmpty()) {
    warn(QStringLiteral("The library was not written, because these names would not read back from it:") + refused +
             QLatin1Char('\r') + QString::fromStdString(file.string()),
         Shade::LookupText(576));
    return;
  }
  std::string error;
  if (!platform::writeFileAtomic(file, platform::joinLinesCrlf(LibraryFileLines(Library, CreatedNow())), &error)) {
    warn(QStringLiteral("The library of control schedules could not be written:\r") + QString::fromStdString(error), Shade::LookupText(576));
    return;
  }
  ok = true;
}

// ---- The active control file --------------------------------------------------

fs::path ControlFilePath(const std::string& folder) {
  return platform::resolveForWrite(fs::path(TORVE1::Trim(folder)) / kControlFileName);
}

bool ControlFileExists(const std::string& folder) {
  // An empty folder must be ruled out first: the path would otherwise be the bare file name,
  // looked up in the current directory.
  return !TORVE1::Trim(folder).empty() && TORVE1::FileExists(ControlFilePath(folder));
}

// Writes the control file for one schedule into the selected folder, which is what switches the
// control on. The schedule must be in the library, compared trimmed and without regard to case,
// and the library must pass ControlFileProblems; a refusal is told and leaves ok false.
void WriteControlFile(std::string_view scheduleName, bool& ok) {
  ok = false;
  const std::string wanted = platform::foldCase(TORVE1::Trim(scheduleName));
  bool known = false;
  for (int s = 1; s <= kMaxSchedules; ++s) {
    const std::string name = TORVE1::Trim(Library.schedule(s).name);
    if (!name.empty() && platform::foldCase(name) == wanted) known = true;
  }
  if (!known) {
    warn(QStringLiteral("The schedule \"%1\" is not in the library; no control file is written.")
             .arg(platform::fromCp1252(TORVE1::Trim(scheduleName))));
    return;
  }
  // The check covers the library as a whole, so a problem elsewhere in it can also stop the file
  // for this schedule.
  if (const std::vector<std::string> problems = ControlFileProblems(Library); !problems.empty()) {
    QString message = Shade::LookupText(616);
    for (const std::string& p : problems) message += QLatin1Char('\r') + platform::fromCp1252(p);
    warn(message + QStringLiteral("\rNo control file is written."), Shade::LookupText(586));
    return;
  }
  const fs::path file = ControlFilePath(TORVE1::SchedulesSelected);
  std::string error;
  if (!platform::writeFileAtomic(file, platform::joinLinesCrlf(ControlFileLines(Library, scheduleName)), &error)) {
    warn(QStringLiteral("The active control file could not be written:\r") + QString::fromStdString(error));
    return;
  }
  ok = true;
}

ActiveSchedule FindActiveSchedule() {
  ActiveSchedule active;
  const platform::TextLines file = platform::readTextLines(ControlFilePath(TORVE1::LibraryPath));
  if (!file.present) return active;
  // The file's presence alone makes the schedule active; if no name can be read from it, the name
  // stays empty.
  active.shown = true;
  active.name = ControlFileScheduleName(file.lines, false).value_or(std::string());
  return active;
}

// Sets shown from the control file even when the detailed form has no labels set, so callers can
// use it just to learn whether a schedule is active.
void ShowActiveSchedule(bool& shown) {
  const ActiveSchedule active = FindActiveSchedule();
  shown = active.shown;
  const DetailedLabels& l = DetailedForm;
  setShown(l.Cntrltext, false);
  if (!shown) {
    setShown(l.SchdName, false);
    setShown(l.SchdName2, false);
    return;
  }
  if (l.Cntrltext) l.Cntrltext->setText(QStringLiteral("Schedule:"));
  setShown(l.SchdName, true);
  setShown(l.SchdName2, true);
  if (l.SchdName) l.SchdName->setText(Shade::LookupText(615));
  if (l.SchdName2) {
    // QWidget hands out its palette read-only, so a copy is changed and set back; WindowText is
    // the colour a QLabel draws its text in.
    QPalette palette = l.SchdName2->palette();
    palette.setColor(QPalette::WindowText, QColor(250, 0, 0));
    l.SchdName2->setPalette(palette);
    l.SchdName2->setText(platform::fromCp1252(active.name));
  }
}

QString KiloluxText(float wattsPerM2) {
  // 150 W/m2 shows as 15. The clamp keeps an absurd stored value within the range of an int before
  // the conversion.
  return QString::number(vb::CInt(std::clamp(static_cast<double>(wattsPerM2) / 10.0, -1e6, 1e6)));
}

// Reads the threshold afresh from the case's state file, so that file must be written before this
// is called. A threshold of 0 or below counts as no control and hides the value, its colon and its
// unit.
void ShowThresholdControl() {
  const float threshold = WSState::SolarThreshold(WSState::ReadControlState(TORVE1::CasePath));
  const bool on = threshold > 0;
  const DetailedLabels& l = DetailedForm;
  // Text 338 holds "yes" in columns 1-3 and "no" in columns 5-7.
  const QString yesNo = Shade::LookupText(338);
  if (l.TYesNo) l.TYesNo->setText(on ? Shade::TextColumns(yesNo, 1, 3) : Shade::TextColumns(yesNo, 5, 7));
  for (QLabel* label : {l.TColon, l.VWaTT, l.TVwatt}) setShown(label, on);
  if (!on) return;
  if (l.VWaTT) l.VWaTT->setText(KiloluxText(threshold));
  if (l.TVwatt) l.TVwatt->setText(QStringLiteral("kLux"));
}

// The caption depends on whether the control file exists at this moment, so it has to be set again
// after the file is written or removed.
QString ControlOnOffCaption() { return Shade::LookupText(ControlFileExists(TORVE1::SchedulesSelected) ? 551 : 550); }

void SetControlOnOffCaption(QAbstractButton& button) { button.setText(ControlOnOffCaption()); }

void ShowActiveLabel(QLabel& label, std::string_view scheduleName) {
  QFont font = label.font();
  font.setBold(true);
  label.setFont(font);
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, QColor(250, 0, 0));
  label.setPalette(palette);
  label.setText(Shade::LookupText(579) + QLatin1Char(' ') + platform::fromCp1252(TORVE1::Trim(scheduleName)));
  label.setVisible(true);
}

// Returns 0 after writing and -1 otherwise. A case without a control state is left alone silently,
// while a failed write is told.
int WriteCaseControlLine(bool scheduleActive) {
  WSState::ControlState state = WSState::ReadControlState(TORVE1::CasePath);
  if (!state.found) return -1;
  // The threshold must be taken before the records are changed below, since it is read from this
  // same state.
  const float threshold = WSState::SolarThreshold(state);
  state.records[1].state = -1;
  // State -1 turns a record off. An active schedule needs record 2 even with threshold 0; without
  // a schedule, a threshold of 150 keeps its record, while a threshold of 0 leaves both records
  // off.
  state.records[2] = scheduleActive || threshold > 0 ? WSState::ControlRecord{1, threshold} : WSState::ControlRecord{-1, 0};
  std::string error;
  if (WSState::WriteControlState(TORVE1::CasePath, state, &error) != 0) {
    warn(QStringLiteral("The control line of the case could not be written:\r") + QString::fromStdString(error));
    return -1;
  }
  return 0;
}

// Switches the control by removing the control file if it exists and writing it if not; the file
// itself is the on/off state. Without a selected folder nothing happens.
void ToggleControl(const EditorView& view) {
  if (TORVE1::Trim(TORVE1::SchedulesSelected).empty()) return;
  if (ControlFileExists(TORVE1::SchedulesSelected)) {
    // The label is hidden only once the file is really gone; after a failed removal the schedule
    // is still active.
    if (removeFile(ControlFilePath(TORVE1::SchedulesSelected)) && view.activeLabel) view.activeLabel->setVisible(false);
  } else {
    // The values on screen go into the library first, because the control file is built from the
    // library in memory and would otherwise lack the latest edits.
    if ((EditState == 0 || EditState == 1) && view.shownSet) {
      bool stored = false;
      StoreCurrent(view.shownSet(), CurrentSchedule, CurrentSet, stored);
    }
    bool written = false;
    WriteControlFile(view.selectedSchedule, written);
    if (written && view.activeLabel) ShowActiveLabel(*view.activeLabel, view.selectedSchedule);
  }
  bool shown = false;
  ShowActiveSchedule(shown);
}

// The order matters: the first call finds out whether a schedule is active, the second writes the
// case's control line from that, and the third reads that line back for the labels.
void FollowActiveSchedule() {
  bool shown = false;
  ShowActiveSchedule(shown);
  WriteCaseControlLine(shown);
  ShowThresholdControl();
}

// Handles the switch button: check, switch, then bring the case and the detailed form into line.
// An editor view without checkSchedule switches unchecked.
void ControlOnOff_Click(const EditorView& view) {
  // Both checks run and show their reports; either refusing stops the switch.
  if (view.checkSchedule) {
    const bool covered = view.checkSchedule(3);
    const bool valid = view.checkSchedule(1);
    if (!covered || !valid) return;
  }
  ToggleControl(view);
  FollowActiveSchedule();
  // Set last, as the caption is read from the presence of the file that ToggleControl has just
  // written or removed.
  if (view.switchButton) SetControlOnOffCaption(*view.switchButton);
}

namespace {

// The active control file as the editor found it at its opening: its folder
// and its bytes (nothing: there was none). Cancel puts it back from these
// even when Control.datB could not be written or is gone.
struct OpeningControl {
  // Kept so that Cancel does not put the bytes into another folder if the selected one has changed
  // since the opening.
  std::string folder;
  std::optional<std::string> bytes;
};
// Three cases: empty means nothing is remembered, a value without bytes means there was no control
// file at the opening, and a value with bytes holds its content.
std::optional<OpeningControl> openingControl;

}  // namespace

// Called at the editor's opening. Remembers the control file in memory, copies it beside itself
// with a "B" added to the name, and returns the name of its schedule, "Unknown" if none can be
// read, or nothing when there is no file.
std::optional<std::string> BackupControlFile() {
  // Starts out as "there was no file", which stands if the next line returns.
  openingControl = OpeningControl{TORVE1::Trim(TORVE1::SchedulesSelected), std::nullopt};
  if (!ControlFileExists(TORVE1::SchedulesSelected)) return std::nullopt;
  const fs::path file = ControlFilePath(TORVE1::SchedulesSelected);
  if (const auto bytes = platform::readFile(file)) openingControl->bytes = *bytes;
  else openingControl.reset();  // unreadable: Cancel relies on the copy alone
  const platform::TextLines lines = platform::readTextLines(file);
  const std::string name = ControlFileScheduleName(lines.lines, true).value_or("Unknown");
  copyFile(file, platform::resolveForWrite(file.parent_path() / (file.filename().string() + "B")));
  return name;
}

// Checks, stores the shown set and writes the library. The result tells the caller whether the
// editor may close: a refused check or a failed write returns false and keeps it open.
bool EditorOk(const EditorView& view) {
  if (view.checkSchedule && !view.checkSchedule(1)) return false;
  // Only edit states 0 and 1 store the shown set, and SkipStore at 1 suppresses it; the library is
  // written either way.
  if ((EditState == 0 || EditState == 1) && SkipStore != 1 && view.shownSet) {
    bool stored = false;
    StoreCurrent(view.shownSet(), CurrentSchedule, CurrentSet, stored);
  }
  bool written = false;
  WriteLibrary(written);
  // The copy of the opening goes only when the editor closes: after a
  // failed write the editor stays open, and its Cancel still needs it.
  if (written) {
    removeFile(fs::path(TORVE1::Trim(TORVE1::SchedulesSelected)) / kControlBackupName);
    openingControl.reset();
  }
  return written;
}

// Puts the control file back as it was at the opening. The remembered bytes come first; the copy
// on disk is used only when nothing is remembered for this folder. If there was no file at the
// opening, one switched on since is removed, and a leftover copy is not restored.
void EditorCancel() {
  const std::string folder = TORVE1::Trim(TORVE1::SchedulesSelected);
  if (folder.empty()) return;
  // Taken before anything is put back, to tell at the end whether the control went on or off
  // through the cancel.
  const bool onBefore = ControlFileExists(folder);
  const fs::path backupPath = fs::path(folder) / kControlBackupName;
  const auto backup = platform::resolve(backupPath);
  const bool remembered = openingControl && openingControl->folder == folder;
  if (remembered && openingControl->bytes) {
    std::string error;
    const auto current = platform::readFile(ControlFilePath(folder));
    // An unchanged file is not rewritten. A file removed in the meantime reads as no value,
    // differs from the remembered bytes and so is written again. The copy goes only when the
    // control file is right.
    if (current == openingControl->bytes ||
        platform::writeFileAtomic(ControlFilePath(folder), *openingControl->bytes, &error))
      removeFile(backupPath);
    else
      warn(QStringLiteral("The file could not be put back:\r") + QString::fromStdString(error));
  } else if (backup && !remembered) {
    if (copyFile(*backup, ControlFilePath(folder))) removeFile(*backup);
  } else {
    removeFile(ControlFilePath(folder));
    removeFile(backupPath);
  }
  openingControl.reset();
  // If the control was switched off in the editor and its file is now back, the case's control
  // line and the labels still say off and must follow. With no change of on or off they already
  // agree.
  if (ControlFileExists(folder) != onBefore) FollowActiveSchedule();
}

void OpenScheduleEditor() {
  // A set ShowScheduleEditor takes the place of the dialog, so other code can supply its own way
  // of opening the editor.
  if (ShowScheduleEditor) {
    ShowScheduleEditor();
    return;
  }
  Schedules_Control::ShowDialog();
}

// ---- The schedule folders -----------------------------------------------------

bool CopyDefaultLibrary(const std::string& libraryFolder, const std::string& selectedFolder) {
  const fs::path library = fs::path(TORVE1::Trim(libraryFolder)) / kLibraryFileName;
  const fs::path standard = fs::path(TORVE1::Trim(selectedFolder)) / kDefaultLibraryFileName;
  // An existing library is never overwritten. False means that nothing was copied, be it because a
  // library is there, the default is missing or the copy failed.
  if (TORVE1::FileExists(library) || !TORVE1::FileExists(standard)) return false;
  return copyFile(*platform::resolve(standard), platform::resolveForWrite(library));
}

// Takes the two folders from the saved settings. An empty setting leaves the present value, and
// ProvideLibrary then fills in what is still empty.
void InitLibraryFolders(bool& ok) {
  ok = true;
  const std::string all = TORVE1::Trim(platform::GetSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_All"));
  if (!all.empty()) TORVE1::SchedulesAll = all;
  const std::string selected =
      TORVE1::Trim(platform::GetSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_Selected"));
  if (!selected.empty()) TORVE1::SchedulesSelected = selected;
  ProvideLibrary();
}

void ProvideLibrary() {
  // If either folder is empty, both are set to the library path, so one that was already set is
  // replaced too.
  if (TORVE1::Trim(TORVE1::SchedulesAll).empty() || TORVE1::Trim(TORVE1::SchedulesSelected).empty()) {
    const std::string folder = TORVE1::Trim(TORVE1::LibraryPath);
    std::string error;
    // The loop stops at the first failed save so that the user gets one message, not two. The
    // folders are still set below and hold for this session.
    for (const char* key : {"Schedules_All", "Schedules_Selected"})
      if (!platform::SaveSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, key, folder, &error)) {
        warn(QStringLiteral("The schedule folders could not be saved in the settings:\r") + QString::fromStdString(error));
        break;
      }
    TORVE1::SchedulesAll = folder;
    TORVE1::SchedulesSelected = folder;
  }
  // Runs on every call, not just when the folders were empty, so a library that has gone missing
  // is replaced by the default the next time it is read.
  CopyDefaultLibrary(TORVE1::SchedulesAll, TORVE1::SchedulesSelected);
}

}  // namespace Controls
