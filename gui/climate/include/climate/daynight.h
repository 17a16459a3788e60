// The day and night tables of the control schedules: the form
// DayTuimeNightTime (opened by the schedule editor's Command3) lists the
// tables of the model (Controls::Library.dayNight), shows one in a 12-month
// grid (first and last hour of day time; night time is the rest), and lets
// the user edit its hours, add, delete and clear tables and activate one.
// The dialog DT_Schedule_Add takes the name of a new table. Both change the
// model only; the editor's OK writes the library.
//
// A table whose name contains "Default" in any letter case counts as the
// built-in table: it cannot be cleared, deleted or activated. The model has
// 20 table slots; a 21st table is refused with a message.
#pragma once

#include "climate/schedulescontrol.h"
#include "foundation/loadedform.h"

#include <string>

class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Controls {

// The name of the table shown; empty while the form is being filled.
inline std::string CurrentDayNightName;

// Typing into the day/night grid (columns 1 and 2 of rows 2..13): a digit
// (replacing the text after Left or Right), a blank empties the cell,
// backspace removes the last character; anything else is ignored.
void DayNightKeyPress(FlexGrid& grid, int charCode);
// Page Up/Down (33, 34) first/last row, End/Home (35, 36) last/first
// column, Left/Right (37, 39) replace-next, Delete (46) empties the cell.
void DayNightKeyDown(FlexGrid& grid, int keyCode);

}  // namespace Controls

class DayTuimeNightTime final : public LoadedForm<DayTuimeNightTime> {
 public:
  QLabel* Label2 = nullptr;
  QComboBox* DNCombo = nullptr;
  QLabel* DNName = nullptr;  // "Activated", shown for the activated table
  QPushButton* ADD_DN = nullptr;
  QPushButton* DELETE_DN = nullptr;
  QLabel* Label1 = nullptr;
  FlexGrid* DT = nullptr;
  QPushButton* Clear = nullptr;
  QPushButton* Activate = nullptr;
  QPushButton* Ok = nullptr;
  QPushButton* Cancel = nullptr;
  QPushButton* Help = nullptr;
  QLabel* DT_NameOfTable = nullptr;  // hidden: "Ok*<name>" from DT_Schedule_Add

  void Form_Load();
  // Stores the grid into the table left (not on the switch a delete makes)
  // and shows the chosen one.
  void DNCombo_Click();
  void ADD_DN_Click();
  void DELETE_DN_Click();
  void Clear_Click();
  void Activate_Click();
  // Every hour of the table shown a whole number 1 to 24 and the first not
  // after the last (text 616 otherwise, naming the month; the form stays),
  // stored into the table shown; then every other stored table checked the
  // same way (DayNightProblems: an empty hour is the 8 or 17 shown), text
  // 616 naming each table and month otherwise; then the form closes.
  void Ok_Click();
  void CAncel_Click();
  void Help_Click();

  // The slot's hours and activation in the grid and the Activate button.
  void ShowDayNightTable(int slot);
  // The grid's hours into the slot, unchecked.
  void StoreDayNightGrid(int slot);

 private:
  friend class LoadedForm<DayTuimeNightTime>;
  DayTuimeNightTime();
  void setupDayNightGrid();
  void fillDayNightForm();
  void showActivation(bool activated);
  bool switchWithoutStore_ = false;
};

class DT_Schedule_Add final : public LoadedForm<DT_Schedule_Add, NameDialog> {
 public:
  QLabel* DT_Sc_Delete = nullptr;

  void Form_Load();
  // The name check under the title text 558; a name holding "Default" is
  // refused too (the library keeps no such table).
  bool CheckInput();
  void HSAO_Click();
  void HSAC_Click();

 private:
  friend class LoadedForm<DT_Schedule_Add, NameDialog>;
  DT_Schedule_Add();
};
