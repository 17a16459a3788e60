// The schedule editor Schedules_Control: the user picks a control schedule
// (Schedules), one of its sets of monthly intervals (SetOfMonthly), sees the
// set's monthly intervals (MI) and edits, for each of the two day types, the
// function grids G and G1 that tell the engines when to draw the shading or
// switch the smart glazing. It works on the model of climate/controlschedule.h,
// loaded from TotControl.dat at the opening; OK writes it back, Cancel
// leaves the library unwritten and puts Control.dat back as it was at the
// opening (climate/controls.h, Controls::EditorOk and EditorCancel).
//
// Its dialogs: Cntrl_Schedule_Add (the name of a new schedule, set or
// copy), HVAC_Monthly_Add (adds monthly intervals without covering a month
// twice in a schedule), ListOfMonthly (deletes one interval); the day and
// night tables are climate/daynight.h.
//
// Driven by code as by the user: a list index set by code runs the list's
// Click, as a person's choice does; the click modes below tell the nested
// events of the editor's own selections from the user's.
//
//   Schedules_Control& e = Schedules_Control::Load();   // reads the library
//   e.Schedules->setCurrentIndex(1);                     // checks, stores, shows
//   e.Ok_Click();                                        // checks, writes, closes
#pragma once

#include "climate/controls.h"
#include "foundation/loadedform.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>

class FlexGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace Controls {

// ---- Editor state beside CurrentSchedule, CurrentSet, EditState, SkipStore ---

// Guards of the selection events of Schedules and SetOfMonthly: 0 the next
// event is ignored (and the mode becomes 1), 1 the check runs before the
// switch (mode 1 for a schedule, 2 for a set), 2 no check.
inline int SchedulesClickMode = 0;
inline int SetsClickMode = 0;
// -1 after Left or Right in a grid: the next digit or "-" replaces the cell.
inline int KeyFlag = 0;
// What Cntrl_Schedule_Add asks for: 1 a new schedule, 2 a new set, 3 a copy.
inline int NameDialogMode = 0;
// The name dialogs' answer: "OK" (Cntrl_Schedule_Add) or "Ok" (DT_Schedule_Add)
// for a name accepted during that showing, empty otherwise.
inline std::string DialogResult;

// ---- The checks -------------------------------------------------------------

// The value kinds of the cells (IsThresholdValue, HourInterval, IsG1Number)
// are in climate/controlschedule.h, shared with the library reader.
// An interval cell (trimmed): a "-" neither first nor last, and the number
// after the first "-" not smaller than the one before it (Val).
bool IsAscendingRange(std::string_view text);

// What the checks read of the editor.
struct ShownSchedule {
  std::string schedule;  // the entry selected in Schedules
  std::string set;       // the text of SetOfMonthly
  std::string mi;        // the text of MI
  ShownSet shown;        // Monthly and the four grids
};

// The month-coverage report of the shown schedule: language text 594, a
// carriage return and the uncovered months (" 7, 8, 9"), then, when a month
// is covered more than once, a line naming those months; empty when every
// month is covered exactly once. The schedule's slot (ScheduleIndex, which
// gives a new name a slot) becomes CurrentScheduleIndex.
QString CheckMonthCoverage(const ShownSchedule& editor);
// Appends the grid problems to the report, one line each ended by a carriage
// return; every wrong cell is named below its message (day type, function or
// column, row label and the text).
void CheckGrids(const ShownSchedule& editor, QString& report);
// The whole report of a check mode (1 before leaving a schedule, OK and the
// switch; 2 before leaving a set; 3 month coverage): empty when it passes.
QString ScheduleReport(const ShownSchedule& editor, int mode);

// ---- The grids --------------------------------------------------------------

// The row labels of G (10) and G1 (11), as the grids show them.
QStringList ConditionLabels(bool secondGrid);
// Keys of the schedule grids (key codes of the old grid: 33 Page Up, 34 Page
// Down, 35 End, 36 Home, 37/39 Left/Right, 46 Delete; characters 8, 32,
// 45 and the digits). They act on rows 2..11, columns 1.. while a schedule
// and a set are shown and EditState is 0 or above; the control is switched
// off first when Control.dat exists in TORVE1::LibraryPath; for a key that
// reaches both handlers through ForwardGridKeys, once.
void GridKeyDown(FlexGrid& grid, int keyCode);
void GridKeyPress(FlexGrid& grid, int charCode);
// Toggles the inclusion mark of the current column (mark row 11 of G, 12 of
// G1): included only when rows 2..10 hold a value and, in G1, row 11 a
// number.
void GridDblClick(int secondGrid, FlexGrid& grid);

// Switches the control off through the editor's switch when Control.dat
// exists in TORVE1::LibraryPath (the rule of every edit).
void SwitchOffBeforeEdit();

// Gives the grid's key presses to the handlers, as the old grid's KeyDown
// (key code) and KeyPress (character code) events; the grid itself moves
// its current cell with the arrow keys and Tab and takes no other key.
void ForwardGridKeys(FlexGrid& grid, void (*keyDown)(FlexGrid&, int), void (*keyPress)(FlexGrid&, int));

}  // namespace Controls

// What the two name dialogs (Cntrl_Schedule_Add, DT_Schedule_Add) share: a
// label, the box Text1 (at most 40 characters) and the buttons HSAO (Ok) and
// HSAC (Cancel).
class NameDialog : public QDialog {
 public:
  QLineEdit* Text1 = nullptr;
  QPushButton* HSAO = nullptr;
  QPushButton* HSAC = nullptr;

 protected:
  NameDialog(const char* formName, const char* labelName, const QString& caption, const QString& labelText);
  // The trimmed name of Text1: empty (text 100), with a blank (text 607) or
  // one the library file would not read back (its reason) is refused in one
  // box with the title text, Text1 selected and focused; false then.
  bool checkName(bool dayNightTable, int titleText);
  QLabel* label_ = nullptr;
};

class Schedules_Control final : public LoadedForm<Schedules_Control> {
 public:
  QPushButton* Command1 = nullptr;  // "!": the library folder
  QGroupBox* Frame1 = nullptr;      // "Day time and Night time"
  QPushButton* Command3 = nullptr;  // "Set": the day and night tables
  QPushButton* ControlOnOff = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* Schedules = nullptr;  // sorted
  QPushButton* Add_S = nullptr;
  QPushButton* Copy_S = nullptr;
  QPushButton* Delete_S = nullptr;
  QLabel* S_Active = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* SetOfMonthly = nullptr;  // sorted
  QPushButton* Add_Set = nullptr;
  QPushButton* Delete_Set = nullptr;
  QPushButton* Copy_Set = nullptr;  // hidden, no action
  QLabel* Label3 = nullptr;
  QLineEdit* MI = nullptr;         // the intervals joined, read-only
  QComboBox* Monthly = nullptr;    // hidden, sorted: one interval an item
  QPushButton* Add_M = nullptr;
  QPushButton* Delete_M = nullptr;
  QLabel* Heading_G0 = nullptr;
  QLabel* Heading_G1 = nullptr;
  std::array<FlexGrid*, 2> G{};   // day types 1 and 2
  std::array<FlexGrid*, 2> G1{};
  QPushButton* Clear = nullptr;
  QPushButton* Help = nullptr;
  QPushButton* Ok = nullptr;
  QPushButton* Cancel = nullptr;
  QLabel* ScheduleNAme = nullptr;  // hidden: "Ok*<name>" from the name dialog

  // The opening: captions, the active schedule and its backup, the grids,
  // the library with its alphabetically first schedule and that schedule's
  // first set.
  void Form_Load();
  void Schedules_Click();
  void SetOfMonthly_Click();
  // MI := the items of Monthly joined by ", ".
  void WriteMonthlyToMI();
  // Empties the value and mark rows of the four grids (not the model).
  void Clear_Click();
  // The grids show the set (model to grids).
  void ShowSet(int scheduleSlot, int setSlot);

  // Controls.CheckSchedule: the report of the mode in one warning box (text
  // 569, the schedule and set it concerns, the report; title text 544),
  // focus on SetOfMonthly, false; true when it passes.
  bool CheckSchedule(int mode);
  // What the editor shows, for the checks and the store.
  Controls::ShownSchedule Shown() const;
  Controls::ShownSet ShownSet() const;
  // The editor as the control switch and OK see it.
  Controls::EditorView View();

  void ControlOnOff_Click();
  void Ok_Click();
  void CAncel_Click();
  // The folder dialog, then OK whatever its outcome.
  void Command1_Click();
  void Command3_Click();
  void Help_Click();

  void Add_S_Click();
  void Copy_S_Click();
  void Delete_S_Click();
  void Add_Set_Click();
  void Delete_Set_Click();
  void Add_M_Click();
  void Delete_M_Click();

  // Esc runs Cancel: the control file goes back as it was.
  void reject() override;

 private:
  friend class LoadedForm<Schedules_Control>;
  Schedules_Control();
  // The cells, labels, colours and size of a grid G or (second) G1.
  void setupGridCells(FlexGrid& grid, bool second);
  void setupGridG(FlexGrid& grid);
  void setupGridG1(FlexGrid& grid, FlexGrid& beside);
  void arrangeScheduleForm();
  // The model's intervals of a set slot into Monthly (first selected) and MI.
  void fillMonthly(int scheduleSlot, int setSlot);
  // Empties SetOfMonthly, Monthly, MI and the grids.
  void emptyEditor();
  // The name the dialog handed over in ScheduleNAme (after the first "*").
  QString dialogName() const;
  bool nameDialog(int mode);
};

// The name of a new schedule (mode 1), set (2) or copy (3).
class Cntrl_Schedule_Add final : public LoadedForm<Cntrl_Schedule_Add, NameDialog> {
 public:
  QLabel* Cntrl_Sc_Delete = nullptr;

  void Form_Load();
  // The name check under the title text 111.
  bool CheckInput();
  void HSAO_Click();
  void HSAC_Click();

 private:
  friend class LoadedForm<Cntrl_Schedule_Add, NameDialog>;
  Cntrl_Schedule_Add();
};

// Adds monthly intervals to the editor's Monthly.
class HVAC_Monthly_Add final : public LoadedForm<HVAC_Monthly_Add> {
 public:
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* MonthStart = nullptr;
  QLineEdit* MonthEnd = nullptr;
  QScrollBar* VScroll1 = nullptr;  // start month, 1..12
  QScrollBar* VScroll2 = nullptr;  // end month, 1..12
  QPushButton* Command1 = nullptr;  // Add
  QPushButton* Ok = nullptr;

  void Form_Load();
  // The start never passes the end, nor the end the start.
  void VScroll1_Change();
  void VScroll2_Change();
  // Adds start-end to the editor's Monthly unless a month of it is covered
  // in the schedule already (text 609 and the months).
  void Command1_Click();
  void Ok_Click();

 private:
  friend class LoadedForm<HVAC_Monthly_Add>;
  HVAC_Monthly_Add();
};

// Deletes one interval of the editor's Monthly.
class ListOfMonthly final : public LoadedForm<ListOfMonthly> {
 public:
  QListWidget* List1 = nullptr;
  QPushButton* Delete = nullptr;
  QPushButton* Cancel = nullptr;
  QPushButton* Ok = nullptr;

  void Form_Load();
  void Delete_Click();
  void CAncel_Click();
  void Ok_Click();

 private:
  friend class LoadedForm<ListOfMonthly>;
  ListOfMonthly();
};
