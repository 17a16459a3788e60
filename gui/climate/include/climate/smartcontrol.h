// The smart-window control form SmartControl: the solar irradiance above
// which the switchable glazing of the working case switches during the
// energy calculation. The level is typed in kilolux (MB1); MB2 shows it in
// W/m2 (kilolux times 10). OK puts the level into Shade::SmartLevel and the
// case's SmartWStateT.dat (the level times 10, which the thermal-load engine
// reads as its threshold in W/m2) and shows it on the detailed-calculation
// form (Controls::DetailedForm.VWaTT). The detailed-calculation form's
// Control button opens it when the case's window holds a switchable glass.
#pragma once

#include "foundation/loadedform.h"

class QLabel;
class QLineEdit;
class QPushButton;

class SmartControl final : public LoadedForm<SmartControl> {
 public:
  QLabel* Label1 = nullptr;
  QLineEdit* MB1 = nullptr;      // kilolux, up to four digits
  QLabel* MB1Unit = nullptr;     // "kLux"
  QLineEdit* MB2 = nullptr;      // grey, kilolux x 10
  QLabel* MB2Unit = nullptr;     // "W/m2"
  QPushButton* Command2 = nullptr;  // OK
  QPushButton* Command1 = nullptr;  // Cancel

  // Captions; MB1 shows Shade::SmartLevel and MB2 the level times 10. A
  // negative level (the glass has no switching state) leaves both empty, so
  // OK asks for a level.
  void Form_Load();
  // Change of MB1: when it is not empty, MB2 shows its number times 10.
  void MB1_Change();
  // OK: the check (language texts 437 and 438 under title 111, focus back to
  // MB1); then SmartWStateT.dat written, Shade::SmartLevel set, VWaTT set,
  // and the form closes. A file that cannot be written is told and the form
  // stays open with the level unchanged.
  void Command2_Click();
  // Cancel: closes without writing.
  void Command1_Click();

 private:
  friend class LoadedForm<SmartControl>;
  SmartControl();
};
