// The schedule library folders: the folder dialog SchedulesFiles, with
// which the user moves the control-schedule library TotControl.dat to
// another folder (settings value Schedules_All), and the library window
// ScheduleLib (menus Path > Library, Library, Help), which makes the two
// schedule folders usable when it loads (Controls::InitLibraryFolders).
// The schedule editor's folder button opens SchedulesFiles as well.
#pragma once

#include "foundation/loadedform.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

class SchedulesFiles final : public LoadedForm<SchedulesFiles> {
 public:
  QLabel* Label2 = nullptr;       // "Select a path for the library of schedules"
  QComboBox* Drive1 = nullptr;    // hidden: folders have no drives here
  QPushButton* Dir1 = nullptr;    // chooses the folder
  QLabel* Label1 = nullptr;       // the chosen folder
  QPushButton* Ok = nullptr;
  QPushButton* CAncel = nullptr;
  QPushButton* Command1 = nullptr;  // help

  void Form_Load();
  // The folder chooser; the chosen folder is shown in Label1.
  void Dir1_Click();
  // No folder chosen: language text 591 under title 581, the dialog stays.
  // Otherwise the folder becomes TORVE1::SchedulesAll and the settings
  // value Schedules_All, TORVE1::SchedulesSelected is read back from the
  // settings (empty when missing), the default library is copied into the
  // new folder when it holds no library, and the dialog closes. The model
  // is not reloaded.
  void Ok_Click();
  void CAncel_Click();
  // Help topic 12180.
  void Command1_Click();

 private:
  friend class LoadedForm<SchedulesFiles>;
  SchedulesFiles();
};

class ScheduleLib final : public LoadedForm<ScheduleLib> {
 public:
  QMenuBar* MenuBar = nullptr;
  QMenu* ControlFile = nullptr;        // "Path"
  QAction* ControlLibrary = nullptr;   // "Library" under "Path"
  QAction* Library = nullptr;          // "Library": the schedule editor
  QAction* Help = nullptr;
  QLabel* Label1 = nullptr;            // "Management"
  QLabel* Label3 = nullptr;            // "of"
  QLabel* Label2 = nullptr;            // "Schedules and control of sunshades"
  QPushButton* Command2 = nullptr;     // OK

  // The captions, then Controls::InitLibraryFolders.
  void Form_Load();
  void ControlLibrary_Click();
  // The schedule editor (Controls::OpenScheduleEditor).
  void Library_Click();
  void Help_Click();
  // Closes the window; the schedule editor's OK calls it too.
  void Command2_Click();

 private:
  friend class LoadedForm<ScheduleLib>;
  ScheduleLib();
};
