// The curtain schedule of the current case, MISCHED.INP: the form MISched.
//
// Each month has a curtain mode ("0" drawn at night, "1" by day, "2" in the
// hours its 24 flags mark). The form edits the twelve months in memory; OK
// writes MISCHED.INP (12 lines "<m>\t<mode>\t<24 flags>") and marks VUNA and
// VAK of the case to run again, also without a change; Cancel asks to save
// once anything changed. All texts are the form's own fixed English texts.
//
// Driven by code:
//   MISched& f = MISched::Load();          // reads TORVE1::CasePath/MISCHED.INP
//   f.MonthList->setCurrentRow(5);         // June
//   f.Option3D1[2]->setChecked(true);      // hourly mode
//   f.Check3D1[7]->setChecked(true);       // hour 8 on
//   f.Command1_Click();                    // write, mark, unload
//
// A copy target that is not "0" but rounds to 0 ("00", "0.4") copies to
// every other month, as 0 does: the prompt offers 0 for all.
#pragma once

#include "foundation/casefiles.h"
#include "foundation/loadedform.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class MISched final : public LoadedForm<MISched> {
 public:
  QListWidget* MonthList = nullptr;  // "1".."12"
  QGroupBox* Frame3D1 = nullptr;     // "Schedule type"
  std::array<QRadioButton*, 3> Option3D1{};
  QLabel* Label1 = nullptr;          // "Hourly schedule (X = Curtain on)"
  std::array<QCheckBox*, 24> Check3D1{};  // box i is hour i + 1
  QPushButton* Command3D4 = nullptr;  // Clear
  QPushButton* Command3D5 = nullptr;  // Fill
  QPushButton* Command3D3 = nullptr;  // Copy month
  QPushButton* Command1 = nullptr;    // OK
  QPushButton* Command2 = nullptr;    // Cancel
  QPushButton* Command3 = nullptr;    // Help, disabled

  void Form_Load();
  // Shows the selected month (also run by every change of the selection).
  void MonthList_Click();
  void Option3D1_Click(int index);
  void Check3D1_Click(int index);
  void Command3D4_Click();  // Clear
  void Command3D5_Click();  // Fill
  void Command3D3_Click();  // Copy month
  void Command1_Click();    // OK
  void Command2_Click();    // Cancel
  void reject() override;

  // Writes MISCHED.INP and marks VUNA and VAK; false (message shown) when
  // the file cannot be written.
  bool MISchedToFile();

  // The month shown (1..12).
  int CurrentMonth() const;

  TORVE1::CurtainSchedule Schedule{};
  bool Changed = false;

 private:
  friend class LoadedForm<MISched>;
  MISched();
  bool showing_ = false;
};
