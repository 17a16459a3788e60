// The fixed slat screen, form Fixblind: device kind 4 in position 1
// (exterior), a slat-device form (slatdeviceform.h) with a front strip and
// a photovoltaic option.
//
// The screen hangs from a horizontal edge at the facade (X0) whose height N
// is b (box_b, cm) above the top of the opening (Z0) and reaches u (box_d)
// out and down at the angle e (box_e, degrees from the vertical, rounded to
// a whole degree ê: 0 hangs straight down, 90 horizontal); it is a (box_a)
// wider than the opening (W, A of "Revdown") on each side. With θ = 90 - ê,
// in metres (a' = 10a mm and so on):
//   "XFixve"   A = (2a' + W) / 1000, B = u' / 1000,
//              X = (u' cos θ + X0) / 1000, Y = (Y0 - a') / 1000,
//              Z = (N - u' sin θ) / 1000, zenith 90 - ê
//   "XVFixve"  the front strip (Chkkappa ticked): vertical, as high as the
//              slat width w of the chosen type, hanging from height N at u'
//              in front of the facade: A as above, B = w / 1000,
//              X = (u' + X0) / 1000, Z = (N - w) / 1000, zenith 90
// The drawing names box_d c and the slat angle box_c d. Apply also sets the
// PV area (ShadeDefs::PVData[0]) to A x B x PVShare / 100, the PV option
// ticked or not. The state line is "2, 4 , 1 , <id> ,0,ê,0,0,0,0,0,0,0,0".
//
// The PV option PVVal shows the frame PVRam (efficiency Pve, its temperature
// dependence Pvx, covering share PVShare), which Apply checks while it is
// ticked; the form grows by the frame and keeps that size, and the panel's
// exterior heading names the option (language text 485).
#pragma once

#include "foundation/loadedform.h"
#include "shading/slatdeviceform.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class Fixblind final : public LoadedForm<Fixblind, SlatDeviceForm> {
 public:
  static const DeviceFormTable& FormTable();
  static void ForgetKeptState();

  QLineEdit* box_d = nullptr;  // length c of the drawing, cm
  QLineEdit* box_e = nullptr;  // angle e, degrees
  QCheckBox* Chkkappa = nullptr;  // front strip
  QLabel* Kappa = nullptr;
  QLabel* ULCorner = nullptr;
  // PV option.
  QCheckBox* PVVal = nullptr;
  QLabel* PVvalT = nullptr;
  QGroupBox* PVRam = nullptr;
  QLineEdit* Pve = nullptr;
  QLineEdit* Pvx = nullptr;
  QLineEdit* PVShare = nullptr;
  QLabel* PveT = nullptr;
  QLabel* PvxT = nullptr;
  QLabel* PVShareT = nullptr;

  void Form_Load();
  void PVVal_Click();

  // Digits and the decimal separator, not empty, not the separator alone.
  bool ValueOk(const QString& text) const override;
  // The same with "-".
  bool ValueOkNEG(const QString& text) const;
  // Digits only; the empty text passes.
  bool ValueOkInteger(const QString& text) const;
  bool CheckApplyInput();

 protected:
  void unloadForm() override { Unload(); }
  ApplySteps applySteps() override;
  // The blind's elements; the PV area into pvArea. False when the element form refused.
  bool placeBlind(double& pvArea);
  RemoveSteps removeSteps() override;
  void reject() override { bCancel_Click(); }
  std::string ownDeviceLine(const LayerRecord& record) const override;
  double supplierAngle(double stored) const override { return stored > 90 ? stored - 180.0 : stored; }
  double deletionAngle(double stored) const override { return stored; }
  QString reflectanceRange() const override { return QStringLiteral("  >= 0 - <= 100"); }

 private:
  friend class LoadedForm<Fixblind, SlatDeviceForm>;
  Fixblind();
  void readBack();
  // The exterior heading of the panel with or without the PV words.
  void namePvOption(bool ticked);
  // ê: the angle e rounded to whole degrees.
  double wholeAngle() const;
};
