// The HVAC form HVAC ("HVAC - Schedules"): the editor of the case's HVAC
// calendar HVAC_Cal.Inp (climate/hvaccalendar.h), with its dialogs for an
// hourly period, a seasonal daily period, a schedule name, a schedule copy
// and the internal-loads file (climate/hvacdialogs.h).
//
// The form shows one position at a time: a schedule (Combo1, the case's
// active schedule), a volume (Combo3), the type of operating periods
// (Combo4: weekend/weekday or daily) and a slot (Combo5 weekend or weekday,
// or Combo2 a seasonal daily period), whose hourly periods stand in the grid
// HVACGRID1. The grid is the working copy of that position: it enters the
// calendar when the form moves to another position, before a schedule or a
// seasonal period is added, and at OK. OK checks the internal-loads file,
// writes HVAC_Cal.Inp and marks only the thermal-load engine VAK of the case
// to run again; Cancel asks "Do you want to cancel ?" and writes nothing;
// the window's close box discards without asking.
//
// Driven by code as well as by the user:
//   HVAC& h = HVAC::Load();      // reads SURFACE.INP's volumes and the calendar
//   h.Combo3->setCurrentIndex(1);  // a list set by code runs its Click
//   h.Scmd1_Click();             // OK
// A case whose elements use no volume gets "There are no volumes " at load;
// the form then closes itself when it is activated (Form_Activate). A
// calendar file that ends early or breaks the tables is named with its line
// in a message at load; what was read before that line is shown, and only
// an OK writes the file again.
//
// Combos take no typing (they are drop-down lists).
#pragma once

#include "climate/hvaccalendar.h"
#include "foundation/loadedform.h"

#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The tables the form builds for its dialogs' checks, kept beyond the form.
namespace HvacShared {
// 1 for each hour 1..24 covered by a period listed in the grid (Freq_Hours).
inline std::array<int, 25> Hour_Used{};
// Start (k = 1) and end (k = 2) of each listed seasonal period as
// month x 100 + day (BuildDailyRanges).
inline HvacCal::DailyRangeTable Daily_Ranges{};
}  // namespace HvacShared

class HVAC final : public LoadedForm<HVAC> {
 public:
  QLabel* Calender = nullptr;
  QComboBox* Combo1 = nullptr;  // schedules
  QPushButton* SAcmb = nullptr;
  QPushButton* SDcmb = nullptr;
  QPushButton* Sccmb = nullptr;
  QLabel* HVlab1 = nullptr;
  QComboBox* Combo3 = nullptr;  // volumes
  QLabel* TypeofSched = nullptr;
  QComboBox* Combo4 = nullptr;  // type of operating periods
  QLabel* Week = nullptr;
  QComboBox* Combo5 = nullptr;  // weekend or weekday
  QLabel* Daily = nullptr;
  QComboBox* Combo2 = nullptr;  // seasonal daily periods
  QPushButton* DAcmb = nullptr;
  QPushButton* DDcmb = nullptr;
  QLabel* SHlab1 = nullptr;
  FlexGrid* HVACGRID1 = nullptr;
  QPushButton* Shcmb1 = nullptr;  // hourly Add
  QPushButton* SHcmb2 = nullptr;  // hourly Delete
  QPushButton* SHcmb3 = nullptr;  // hourly Edit
  QCheckBox* IDLcheck = nullptr;
  QLabel* IDLChecktext = nullptr;
  QLineEdit* ILDName = nullptr;
  QPushButton* Scmd1 = nullptr;  // OK
  QPushButton* Scmd2 = nullptr;  // Cancel

  // Public variables the dialogs read and set.
  int Combo_ListIndex_Check = 1;
  QString Transf_Var1;
  QString Transf_Var2;
  QString Action_HVAC_Schedule_Add;
  QString Action_HVAC_Schedule_Copy;
  QString Action_HVAC_Daily_Add;
  int MouseRow_Pointer = 0;
  int ILDCheckSet = 1;
  QString P_HVAC_01;

  // Selection state.
  int Cur_Schedule = 0;
  int Active_ListIndex_Combo1 = -1;
  int Cur_Volume = 1;
  int Cur_Volume_Index = 0;
  int Cur_Period_Type = 0;
  int Cur_Type_Index = 0;
  int Cur_Daily_Period = 0;
  int Cur_Daily_Index = -1;
  int Cur_DayType = 1;
  int Cur_DayType_Index = 0;
  HvacCal::Position Active_Position;
  bool No_Volumes = false;

  // The case's volumes.
  int Number_Case_Volumes = 0;
  std::vector<std::string> Volume_List;

  // Load: volumes, calendar, ShowCalendar (or the no-volume message).
  void Form_Load();
  // Closes the form when the load found no volume.
  void Form_Activate();

  // The calendar (valid while the form is loaded).
  HvacCal::Calendar& Calendar() { return *calendar_; }
  void ClearCalendar();
  void LoadCalendar();
  // False, after a message naming the file, when it cannot be written.
  bool WriteCalendar();
  void StoreGridPeriods(const HvacCal::Position& at);
  void ShowGridPeriods(const HvacCal::Position& at);
  void RemoveDailyPeriod(const HvacCal::Position& at);
  void RemoveSchedule(const HvacCal::Position& at);
  void ClearGrid();
  void ResetGridSelection();
  void BuildDailyRanges();
  void Freq_Hours();
  void ShowCalendar();
  // With IDLcheck ticked, the trimmed ILDName must be given and hold ".ILD"
  // in any letter case (as the chooser lists them); otherwise one message
  // ("HVAC chcek"), the focus on ILDName and false.
  bool CheckILD();
  // The grid's texts (Windows-1252) and back.
  HvacCal::GridRows GridRows() const;
  void SetGridRows(const HvacCal::GridRows& rows);

  // 1 when the list holds an item, else 0.
  static int ListHasItems(const QComboBox& list);

  // Event handlers.
  void Combo1_Click();
  void Combo2_Click();
  void Combo3_Click();
  void Combo4_Click();
  void Combo5_Click();
  void SAcmb_Click();
  void SDcmb_Click();
  void Sccmb_Click();
  void DAcmb_Click();
  void DDcmb_Click();
  void Shcmb1_Click();
  void SHcmb2_Click();
  void SHcmb3_Click();
  void HVACGRID1_Click(int row);
  void IDLcheck_Click();
  void Scmd1_Click();
  void Scmd2_Click();
  // After the hourly dialog's OK wrote row MouseRow_Pointer: the grid is
  // sorted and the pointer follows the period written.
  void SortAfterPeriodWritten();
  // F1: the help page of the HVAC schedules.
  void ShowHelp();

  // The slot the grid shows.
  int SlotShown() const { return Cur_Period_Type != 0 ? Cur_Daily_Period : Cur_DayType + 5; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class LoadedForm<HVAC>;
  HVAC();
  // Step 1 of every move: the grid into the calendar at the position shown.
  void storeShown();
  // The type display of the list handlers; false when a daily volume has no
  // seasonal period (the handler ends there with an empty grid).
  bool displayType();
  void setTypeVisibility(bool daily);
  void selectSilently(QComboBox* list, int index);
  // Selects silently the last volume and its type (0 weekend/weekday, 1
  // daily) in Combo3 and Combo4; returns the type.
  int showLastVolumeAndItsType();
  // False, after "Max number of schedules reached ", with four schedules.
  bool roomForASchedule();
  // Appends a schedule name to Combo1 and selects it silently.
  void appendSchedule(const QString& name);
  void fillVolumes();
  void fillDailyPeriods();
  // Runs a list handler's common steps around its own choice.
  template <class Choice>
  void moveTo(QComboBox* list, Choice choose, bool showType);

  std::unique_ptr<HvacCal::Calendar> calendar_;
};
