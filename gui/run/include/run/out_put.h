// The output-choice form Out_put: what the thermal-load engine writes for
// the case, kept in OUTPUT.INP (foundation/casefiles.h): the output type,
// whether the hourly volume results (Vol_load) and surface temperatures
// (Surf_tmp) are written, the six quantities of each volume in Vol_load, and
// the one volume whose comfort is calculated.
//
// One row per volume is made at load: a label with the volume number, the
// six quantity ticks Check3D2..Check3D7 (temperature, heating, cooling,
// solar radiation outside, inside, absorbed) and the comfort tick Check3D1.
// The vectors hold volume v at index v - 1; the objectNames carry the
// volume number ("Check3D4(2)").
//
// Driven by code as well as by the user:
//   Out_put& o = Out_put::Load();
//   o.Option3D1[2]->setChecked(true);    // hourly values each day
//   o.Check3D8->setChecked(true);
//   o.Check3D1[0]->setChecked(true);     // comfort of volume 1
//   o.Command1_Click();                  // writes OUTPUT.INP, unloads
// More than one comfort volume is refused with a message and nothing is
// written; the form then stays loaded (also on Cancel's Yes).
#pragma once

#include "foundation/casefiles.h"
#include "foundation/loadedform.h"

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class Out_put final : public LoadedForm<Out_put> {
 public:
  // Output types, the index of the chosen Option3D1.
  enum OutputType : int { MonthlySummary = 0, HourlyOneDayPerMonth = 1, HourlyEachDay = 2 };

  std::array<QRadioButton*, 3> Option3D1{};  // frame "Output type"
  QGroupBox* OutputFrame = nullptr;
  QCheckBox* Check3D8 = nullptr;  // "Write calculated data to file Vol_load"
  QCheckBox* Check3D9 = nullptr;  // "Write calculated data to file Surf_tmp"
  QGroupBox* VolLoadFrame = nullptr;  // "Vol_load": labels and quantity ticks
  QGroupBox* ComfortFrame = nullptr;  // "Comfort": the comfort ticks
  std::vector<QLabel*> VolumeLabel;   // [v - 1]: the volume number
  std::vector<QCheckBox*> Check3D2;   // temperature
  std::vector<QCheckBox*> Check3D3;   // heating
  std::vector<QCheckBox*> Check3D4;   // cooling
  std::vector<QCheckBox*> Check3D5;   // solar radiation outside
  std::vector<QCheckBox*> Check3D6;   // solar radiation inside
  std::vector<QCheckBox*> Check3D7;   // absorbed solar radiation
  std::vector<QCheckBox*> Check3D1;   // comfort, captioned with the volume number
  QPushButton* Command1 = nullptr;    // "&OK"
  QPushButton* Command2 = nullptr;    // "&Cancel"
  QPushButton* Command3 = nullptr;    // "&Help", disabled

  // Makes the volume rows of the current case and reads OUTPUT.INP. A case
  // without volumes shows "There are no volumes"; the form then closes as
  // soon as it is shown.
  void Form_Load();

  void Command1_Click();  // OK
  void Command2_Click();  // Cancel: asks to save when something changed
  // Esc and the title bar's close act as Cancel, so changes are not lost
  // without the question.
  void reject() override { Command2_Click(); }
  void Command3_Click() {}

  // The handlers of the ticks and options; a change made by code fires
  // them as one made by the user.
  void Option3D1_Click(int index);
  void Check3D8_Click();
  void Check3D9_Click();
  void Quantity_Click();  // any of Check3D2..Check3D7
  // Outside loading, marks all six engines of the case to run again (every
  // engine writes part of the comfort base file); not counted as a change.
  void Check3D1_Click();

  // Sets the options and ticks to a choice (OutputChoices::Read gives the
  // one OUTPUT.INP of the current case holds).
  void LoadChoice(const TORVE1::OutputChoice& choice);
  // Writes OUTPUT.INP and marks VAK. Refused, with the message "Only one
  // volume can be chosen for comfort calculations ", when more than one
  // comfort tick is set; false then, and when the file cannot be written.
  bool WriteOutputInp();

  // What the controls hold, as OUTPUT.INP stores it.
  TORVE1::OutputChoice Choice() const;
  int ChosenOutputType() const;

  bool Changed() const { return changed_; }
  bool Loading() const { return loading_; }
  int VolumeCount() const { return static_cast<int>(Check3D1.size()); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class LoadedForm<Out_put>;
  Out_put();
  // Enables the file ticks, frames and volume ticks for the chosen type.
  void ApplyEnabled();
  std::array<std::vector<QCheckBox*>*, 6> quantityTicks();

  bool noVolumes_ = false;
  bool changed_ = false;
  bool loading_ = true;
};
