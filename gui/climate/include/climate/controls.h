// The module Controls of the front end: the control-schedule library
// loaded and written with its messages, the active control file
// Control.dat and the control switch, the control line of the case's
// WSState.dat, the display of the active schedule on the
// detailed-calculation form and the two schedule folders. The model and
// the file layouts are in climate/controlschedule.h.
//
// Folders (Part of the settings, TORVE1): the library TotControl.dat lies
// in TORVE1::SchedulesAll; Control.dat is written, backed up (Control.datB)
// and deleted in TORVE1::SchedulesSelected, which also holds the default
// library DTotControl.dat. The display of the active schedule and the edit
// handlers of the schedule editor look for Control.dat in
// TORVE1::LibraryPath, as the engines look in the ZIZOZAR folder beside
// the projects; confirming the system settings makes these folders one.
//
// How the schedule editor (Schedules_Control) uses this module:
//   opening    ReadLibrary; BackupControlFile gives the active schedule's
//              name for S_Active (ShowActiveLabel); SetControlOnOffCaption
//   storing    StoreCurrent with the shown set (ShownSet) whenever the
//              shown set is left or saved
//   switch     ControlOnOff_Click with an EditorView of the editor; also
//              first of every structural edit while
//              ControlFileExists(TORVE1::LibraryPath)
//   OK         EditorOk (check, drop the backup, store, write the library),
//              then the editor closes itself and ScheduleLib
//   Cancel     EditorCancel (Control.dat back as it was at the opening)
//
// Every failure to read or write a file is told in a message box naming
// the file; the file is then left as it was.
#pragma once

#include "climate/controlschedule.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QAbstractButton;
class QLabel;

namespace Controls {

// ---- Editor state (the schedule editor keeps the rest of its own) -----------

inline std::string CurrentSchedule;  // name of the schedule shown
inline std::string CurrentSet;       // name of the set shown
inline int CurrentScheduleIndex = 0; // their model slots
inline int CurrentSetIndex = 0;
// -1 while the editor fills its lists (nothing is stored), 0 or 1 once a set
// is shown: the shown set is stored before a switch.
inline int EditState = -1;
// 1 while a deletion re-selects an entry: the set shown before is not stored.
inline int SkipStore = 0;

// CurrentScheduleIndex := ScheduleIndex(schedule name), CurrentSetIndex :=
// SetIndex(that slot, set name), then StoreSet of the shown set there. ok
// false when the model has no slot left for a new name, or a name is empty
// (nothing stored).
void StoreCurrent(const ShownSet& shown, std::string_view scheduleName, std::string_view setName, bool& ok);

// ---- The library ------------------------------------------------------------

// TORVE1::SchedulesAll + "/TotControl.dat" (as found on disk).
std::filesystem::path LibraryFile();

// Loads the library into Library (ReadLibraryFile), after ProvideLibrary,
// so that a fresh installation reads the default library. ok is true when the file
// existed and held at least one line that is not a comment. A missing,
// unreadable or comment-only file shows language text 598 with the file's
// path (and the reason it could not be read) under the title text 576; what
// the reader left out (ReadLibraryFile's problems: no room in the model, a
// block cut short, a value the engines would not read) is named in one
// warning, and ok stays true: the file is rewritten only by WriteLibrary.
void ReadLibrary(bool& ok);

// Writes Library to the library file (LibraryFileLines, dated now) through
// a temporary file. A name that would not read back (NameProblem) or a
// failed write is told, ok is false and the old file stays as it was.
void WriteLibrary(bool& ok);

// ---- The active control file ------------------------------------------------

// <folder>/Control.dat as found on disk, or the canonical spelling.
std::filesystem::path ControlFilePath(const std::string& folder);
bool ControlFileExists(const std::string& folder);

// Writes TORVE1::SchedulesSelected + "/Control.dat" for the schedule
// (ControlFileLines). ok is false, and no file touched, when the model holds
// no schedule of that name (trimmed, any letter case), or when a day and
// night table the file would carry has an hour the engines would not read
// as meant (ControlFileProblems, told with text 616 naming table and month);
// a failed write (the folder missing or not writable) is told and leaves the
// old file.
void WriteControlFile(std::string_view scheduleName, bool& ok);

// The labels of the detailed-calculation form that the control forms set.
// That form points them at its own labels while it is loaded; a null label
// is left alone.
struct DetailedLabels {
  QLabel* TYesNo = nullptr;     // yes or no of the shading control
  QLabel* TColon = nullptr;     // ":"
  QLabel* VWaTT = nullptr;      // threshold or level in kilolux
  QLabel* TVwatt = nullptr;     // "kLux"
  QLabel* Cntrltext = nullptr;  // "Schedule"
  QLabel* SchdName = nullptr;
  QLabel* SchdName2 = nullptr;  // the active schedule's name, in red
};
inline DetailedLabels DetailedForm;

// The active schedule as the displays see it: whether
// TORVE1::LibraryPath + "/Control.dat" exists, and the name after the first
// comma of its first line holding "START SCHEDULE" (any case).
struct ActiveSchedule {
  bool shown = false;
  std::string name;
};
ActiveSchedule FindActiveSchedule();

// Refreshes the detailed-calculation form's labels from FindActiveSchedule:
// with the file, Cntrltext hidden (caption "Schedule:"), SchdName (text
// 615) and SchdName2 (the name, red) shown; without it all three hidden.
// shown tells whether the file exists. TColon, on the threshold's row, is
// ShowThresholdControl's.
void ShowActiveSchedule(bool& shown);

// A threshold in W/m2 as whole kilolux (W/m2 / 10, halves to even), as the
// threshold boxes and labels show it.
QString KiloluxText(float wattsPerM2);

// Refreshes the detailed-calculation form's threshold labels from the case's
// control line (WSState::SolarThreshold of TORVE1::CasePath): with a
// threshold, TYesNo shows columns 1-3 of language text 338 ("Yes") and
// TColon, VWaTT (the threshold in kilolux) and TVwatt ("kLux") are shown;
// without one (no case file included), TYesNo shows columns 5-7 ("No") and
// the other three are hidden. Run after every change of the control line:
// the threshold form's OK, the control switch and the detailed form's load.
void ShowThresholdControl();

// Language text 551 when TORVE1::SchedulesSelected + "/Control.dat" exists,
// else text 550; SetControlOnOffCaption puts it on the switch button.
QString ControlOnOffCaption();
void SetControlOnOffCaption(QAbstractButton& button);

// The label S_Active of the editor for the active schedule: visible, bold,
// red, language text 579, a blank and the trimmed name.
void ShowActiveLabel(QLabel& label, std::string_view scheduleName);

// The case's control line (TORVE1::CasePath) with the control schedule
// active or not: every kind-20 line is replaced by one line of mode 2
// carrying the case's solar threshold (WSState::SolarThreshold) when the
// schedule is active or a threshold is set, "20, 2 , 1 , 300 " or
// "20, 2 , 1 , 0 " without a threshold, otherwise by none (a fixed setting,
// mode 1, is dropped); the lines of kinds 1..19 and 21..100 follow in
// their order. -1 when the case has no WSState.dat (nothing written) or the
// write failed (told in a message box); 0 after writing.
int WriteCaseControlLine(bool scheduleActive);

// The case made to follow the active control file: the schedule labels
// (ShowActiveSchedule), the case's control line from them
// (WriteCaseControlLine) and the threshold labels (ShowThresholdControl).
// Run after the switch, after a Cancel that undid one, and by the
// detailed-calculation form's opening for a device that can be controlled.
void FollowActiveSchedule();

// What the control switch needs of the schedule editor.
struct EditorView {
  std::string selectedSchedule;           // the entry selected in Schedules
  std::function<ShownSet()> shownSet;     // the shown set's list and grids
  QLabel* activeLabel = nullptr;          // S_Active
  QAbstractButton* switchButton = nullptr;  // ControlOnOff
  // Controls.CheckSchedule of the editor (modes 1, 2, 3): false after it has
  // shown its message. Unset, every check passes.
  std::function<bool(int mode)> checkSchedule;
};

// The body of the switch. Nothing when TORVE1::SchedulesSelected is empty.
// When Control.dat exists there it is deleted (off) and S_Active hidden;
// otherwise (on) the shown set is stored when EditState is 0 or 1, the
// selected schedule is written to Control.dat and shown in S_Active. Then
// ShowActiveSchedule.
void ToggleControl(const EditorView& view);

// The control switch (Schedules_Control.ControlOnOff_Click): the checks of
// modes 3 and 1, both run (either refusing stops it, nothing changes), ToggleControl,
// FollowActiveSchedule, the button's caption.
void ControlOnOff_Click(const EditorView& view);

// The editor's opening: when Control.dat exists in TORVE1::SchedulesSelected
// it is copied to Control.datB beside it and the name of its schedule is
// returned (the last line holding "Start schedule", any case; "Unknown"
// when none); nothing when there is no Control.dat. A copy that fails is
// told. The state found (the file's bytes, or none) is also remembered for
// EditorCancel.
std::optional<std::string> BackupControlFile();

// The editor's OK (Schedules_Control.Ok_Click without closing): the check of
// mode 1; the shown set stored when EditState is 0 or 1 and SkipStore is
// not 1; WriteLibrary; Control.datB deleted only when the library was
// written (else the editor stays open and Cancel still puts the file of the
// opening back). True when the editor may close:
// the caller closes it and then ScheduleLib::Command2_Click when that window
// is open.
bool EditorOk(const EditorView& view);

// The editor's Cancel (Schedules_Control.CAncel_Click without closing): with
// a non-empty TORVE1::SchedulesSelected, Control.dat is put back as
// BackupControlFile found it (its bytes, or no file) and Control.datB is
// deleted; without an opening remembered for that folder, Control.datB is
// copied over Control.dat and deleted, or, without a backup, Control.dat is
// deleted. The library is not written. When that turned the control on or off (a switch
// made in the editor is undone), the case's control line and the threshold
// labels follow the file again, as after the switch: a line of control by a
// schedule that no longer exists would stop the thermal-load engine.
void EditorCancel();

// ---- The schedule folders ---------------------------------------------------

// Makes the two folder globals and settings values usable and provides a
// library (Controls.InitLibraryFolders): a non-empty Schedules_All or
// Schedules_Selected in the settings sets its global; when either global is
// then empty both values and globals become TORVE1::LibraryPath; when the
// library folder holds no TotControl.dat and the selected folder holds
// DTotControl.dat, the default library is copied in. ok is always true; a
// setting or copy that fails is told.
void InitLibraryFolders(bool& ok);

// The part of InitLibraryFolders that needs no settings read: when either
// folder global is empty, both settings values and globals become
// TORVE1::LibraryPath; then CopyDefaultLibrary of the two folders. Run by
// InitLibraryFolders and by every library load.
void ProvideLibrary();

// Copies <selectedFolder>/DTotControl.dat to <libraryFolder>/TotControl.dat
// when the library folder holds no library and the default exists. True
// when it copied; a failed copy is told.
bool CopyDefaultLibrary(const std::string& libraryFolder, const std::string& selectedFolder);

// Stands in for the schedule editor when set (tests of the forms that open
// it).
inline std::function<void()> ShowScheduleEditor;
// Shows the schedule editor Schedules_Control modally (the Library menu of
// ScheduleLib, the button Reglering of the detailed-calculation form), or
// ShowScheduleEditor when that is set.
void OpenScheduleEditor();

}  // namespace Controls
