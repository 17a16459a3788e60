// The solar-control threshold form SolarControl: how the shading device of
// the working case is controlled in the energy calculation, either with no
// insolation threshold (option 1, control mode 1) or switched on when the
// solar irradiance exceeds a threshold typed in kilolux (option 2, mode 2;
// the W/m2 box beside it shows kilolux times 10). The choice is kept as the
// kind-20 lines of the case's WSState.dat:
//   option 1: "20, 1 , 0 , 0 "      option 2 at 15 kLux: "20, 2 , 1 , 150 "
// every line of kinds 1..19 and 21..100 following in its order, and echoed
// on the detailed-calculation form (Controls::ShowThresholdControl). The form is
// opened by the detailed-calculation form's Control button when the case's
// window has no switchable glass (otherwise SmartControl opens).
//
// Records 1 and 2 stand for the two options: a state above -1 writes its
// line (state 0 for record 1, 1 for record 2); the threshold is in kilolux
// while the form is open (as read, record 2 holds the stored W/m2 value
// until the opening shows it in the box).
#pragma once

#include "foundation/loadedform.h"

#include <array>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class SolarControl final : public LoadedForm<SolarControl> {
 public:
  struct Record {
    float state = -1;
    float threshold = 0;
  };

  QLabel* Talternative = nullptr;
  QComboBox* CmbType = nullptr;        // item 0: option 1, item 1: option 2
  QLabel* TSolarInsolation = nullptr;
  QLineEdit* SolarInsolation = nullptr;  // kilolux, up to four digits
  QLabel* SolarInsolationUnit = nullptr;  // "kLux"
  QLineEdit* SolarInWm2 = nullptr;       // grey, kilolux x 10
  QLabel* SolarInWm2Unit = nullptr;      // "W/m2"
  QPushButton* bOk = nullptr;
  QPushButton* bCancel = nullptr;

  // Records 1 and 2 ([0] unused) and the kept lines of the other kinds.
  std::array<Record, 3> Records{};
  std::vector<std::string> KeptLines;

  // Captions, the list, GetSCSTATE, then the stored choice selected (a
  // stored threshold shown in kilolux, rounded to a whole number when it is
  // no multiple of 10).
  void Form_Load();

  // True when the text is not empty and every character is a digit 0..9.
  static bool ValueOk(const QString& text);
  // Reads the records and the kept lines from the case's WSState.dat
  // (record 1 state 0 and record 2 state -1 without a control line).
  void GetSCSTATE();

  // The user's choice in the list (not run while the form loads): option 1
  // hides the threshold boxes, option 2 shows them with 15 kilolux.
  void CmbType_Click();
  // Change of the kilolux box: the chosen record's threshold and the W/m2
  // box follow it.
  void SolarInsolation_Change();
  // The check, then WSState.dat rewritten and the detailed-calculation
  // form's labels set; the form closes. While a control schedule is active
  // (Control.dat), the line becomes the schedule's mode-2 line with the
  // chosen threshold (Controls::WriteCaseControlLine), so that option 1 does
  // not switch the schedule's control off. A refused check, or a state file
  // that cannot be written (told in a message), keeps the form open.
  void bOk_Click();
  void bCancel_Click();

 private:
  friend class LoadedForm<SolarControl>;
  SolarControl();
  // Returns -1 when the file is missing (nothing written), 0 after writing;
  // *error when the write failed.
  int WriteSCSTATE(std::string* error);
  bool CheckInput();
  void showThreshold(bool visible);
  bool option2() const;
};
