#pragma once

#include "foundation/loadedform.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class UpDown;

// The internal-load guide DetaildIntLoad: the room's internal load in W/m2
// of floor from the number of people and computers, the lighting and an
// extra load; its loading keeps the floor area in Shade::FloorArea and the
// room volume under "Volume" in CorvaneCase.dat, and its OK hands the sum
// and the ventilation and infiltration proposals to F_Detailed.
class DetaildIntLoad final : public LoadedForm<DetaildIntLoad> {
 public:
  static constexpr double kPersonWatts = 90;
  static constexpr double kComputerWatts = 90;

  QLineEdit* tbPeople = nullptr;
  UpDown* UpDownPeople = nullptr;        // 0..100, step 1
  QLineEdit* tbComputers = nullptr;
  UpDown* UpDownComputers = nullptr;     // 0..100, step 1
  QComboBox* cbxLighting = nullptr;      // 0 standard office 10 W/m2, 1 energy-efficient 5 W/m2
  QLineEdit* mebExtraWattpm2 = nullptr;  // W/m2 as typed (four characters; stored with " W/m2")
  QLineEdit* mebPeopleWattpm2 = nullptr;
  QLineEdit* mebComputerWattpm2 = nullptr;
  QLineEdit* mebLightingWattpm2 = nullptr;
  QLineEdit* mebSumWattpm2 = nullptr;
  QPushButton* cbOK = nullptr;
  QPushButton* cbCancel = nullptr;

  void Form_Load();
  void UpdateLoads();
  void SetVentilationFlows();
  void cbOk_Click();
  void cbCancel_Click();

  double FloorAreaM2() const { return floorArea_; }
  double VolumeM3() const { return volume_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LoadedForm<DetaildIntLoad>;
  DetaildIntLoad();
  double floorArea_ = 0;
  double volume_ = 0;
  bool loading_ = false;
  bool loaded_ = false;
};

namespace Shade {
// The floor area of the room in m2, single precision, set when the
// internal-load guide loads.
inline float FloorArea = 0;
}  // namespace Shade
