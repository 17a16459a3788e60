// The system-data dialog SysInit: the program (system) folder, the projects
// (local) folder and the language.
//
// The dialog's procedures live in the namespace SysInit (SaveSettings in
// foundation/settings.h, GetWSSTATE and SaveWSSTATE in foundation/wsstate.h),
// so the form itself is the class SysInit::Form, objectName "SysInit", one
// loaded instance as every form: SysInit::Form::Load(), ::ShowDialog().
//
// Confirming it (Command1_Click, also pressed by code on the hidden dialog
// at the first installation) re-initialises the program in this order:
//   1 check the folders (ValidateFolders)          2 save the settings
//   3 relabel the main window and the climate-file mover
//   4 project menus                                5 TORVE1::LoadSettings
//   6 the main window's StartUp (StartUpHook)      7 the help file
//   8 open the project "shade"                     9 its default DLLInput.dat
//  10 copy its case base1 onto Temporar           11 open Temporar
//  12 enable M_HelpInfo, M_SparaSystemFile        13 reset Temporar's WSState.dat
//  14 untick the device menu items                15 climate file and site
//  16 enable the help menus and the room buttons  17 switchable glazing of window type 1
//  18 unload the dialog                           19 clear the ventilated gap
// The project and the cases are looked up by their whole names. When a step
// cannot go on (no project "shade", no case base1 or Temporar, no climate
// file, a file that cannot be written) a message names what is missing and
// the sequence stops there with the dialog left open; the settings are
// saved by then. Anything a step throws is trapped the same way: one
// message names the step and the file, and the dialog stays open.
//
// Folders. Paths use "/" and have no drives: the old drive lists Drive2 and
// Drive3 exist hidden, and the directory lists are the buttons Dir2 and Dir3,
// each opening a folder chooser whose choice goes into the read-only box
// SysPath or LocalPath. The drive steps of the folder checks fall away; a
// folder is "made current" as the process's current folder.
//
// The main window's captions, menu states and check marks go through
// MainMenus (foundation/mainmenus.h). TORVE1::LoadSettings sets the
// accuracy box through TORVE1::SetAccuracyBoxText, which this library
// installs when it is linked in.
#pragma once

#include "foundation/loadedform.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace SysInit {

// The main window's StartForm.StartUp, called in step 6 of the
// confirmation. The main window registers it; while it is unset the step is
// skipped.
inline std::function<void()> StartUpHook;

class Form final : public LoadedForm<Form> {
 public:
  QComboBox* Drive2 = nullptr;  // hidden: no drives
  QPushButton* Dir2 = nullptr;  // chooses the program folder
  QLineEdit* SysPath = nullptr;  // read-only; the program folder
  QComboBox* Drive3 = nullptr;  // hidden
  QPushButton* Dir3 = nullptr;  // chooses the projects folder
  QLineEdit* LocalPath = nullptr;  // read-only; the projects folder
  QGroupBox* Language = nullptr;
  QComboBox* Lan_Comb = nullptr;  // "Svenska" (language 1), "English" (language 2)
  QGroupBox* Frame1 = nullptr;    // decimal separator
  QLabel* Label2 = nullptr;       // the separator in use
  QComboBox* Combo1 = nullptr;    // accuracy level; invisible, disabled
  QLabel* label5 = nullptr;       // invisible
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QPushButton* Command1 = nullptr;  // OK, default
  QPushButton* Command2 = nullptr;  // Cancel
  QPushButton* Command3 = nullptr;  // Help

  // Load step: place the form, show the current folders, the decimal
  // separator, the accuracy box and the language, and the captions.
  void Form_Load();
  // Unload step: makes TORVE1::LocalPath the current folder (a failure is
  // ignored).
  void Form_Unload();
  // Runs the unload step, then unloads the form. Nothing when not loaded.
  static void Unload();

  // OK: the confirmation above.
  void Command1_Click();
  // Cancel: unloads; nothing is saved.
  void Command2_Click();
  // Help: help topic 12171.
  void Command3_Click();
  // The folder buttons: choose a folder and show it in the box.
  void Dir2_Change();
  void Dir3_Change();

  // Steps of the OK. ValidateFolders checks the library folder ZIZOZAR, the
  // projects folder and the engine folder VEDORA, in this order; a missing
  // projects folder is offered to be made (then VEDORA is not checked).
  bool ValidateFolders();
  // Makes every missing level of the folder, from the root down. False,
  // after a message naming the folder, when a level cannot be made.
  bool MakeFolderPath(const std::string& folder);
  // TORVE1::LocalPath = the projects box; makes it current and sets the
  // project menus by whether its PROJECTS.LIB exists. False when the folder
  // cannot be made current.
  bool UseLocalFolder();

  void reject() override { Command2_Click(); }

 private:
  friend class LoadedForm<Form>;
  Form();
  // Steps 1 to 19, the OK without its trap.
  void confirm();
  // Steps 8 to 19; false when a step could not go on.
  bool rebuildWorkingState();
  // Step 15 on the site form; false when it could not go on.
  bool chooseClimate();
};

}  // namespace SysInit

namespace Shade {
// The climate file start-up and the system-data dialog choose among the
// names of a climate folder, in listing order: the first name, unless a
// later name contains "stockholm" in any letter case (the first such one
// wins; the first name itself is not tested). Nothing for an empty list.
std::optional<std::string> ChooseClimateFile(const std::vector<std::string>& names);

// A site's climate text with its placeholders filled in one pass over the
// text as written: "YYY" by the system folder and, when a name is given,
// "ZZZ" by the climate file's name. What is put in is never searched again,
// so a folder whose name happens to hold "ZZZ" stays as it is.
std::string FillClimateText(const std::string& climateText, const std::string& systemFolder,
                            const std::optional<std::string>& fileName = std::nullopt);

// A site's climate text settled as start-up and the system-data dialog
// settle it: every "\" (a site file of the old platform separates with
// backslashes) becomes "/", "YYY" the trimmed system folder, the climate
// folder (up to the last "/") is listed for "*.CLI" in name order, and "ZZZ"
// becomes the name ChooseClimateFile picks. `climate` is empty when the
// folder holds no climate file; `folder` is the folder listed.
struct ClimateChoice {
  std::string climate;
  std::string folder;
};
ClimateChoice ChooseClimatePath(const std::string& climateText, const std::string& systemPath);
}  // namespace Shade
