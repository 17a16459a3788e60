// The exterior facade venetian blind, form Facadeblind: device kind 3 in
// position 1 (exterior), a slat-device form (slatdeviceform.h).
//
// The blind is one vertical element "XFacve" in the facade plane (X0, the
// facade reference of the opening), as wide as the opening (W, A of
// "Revdown") plus a (box_a) on each side, from the bottom of the lower frame
// (WZ - FB: Z of "Window" less B of "WFdown") up to b (box_b) above the top
// of the opening (Z0). box_a and box_b are hidden and Apply sets both to 0:
//   "XFacve"  A = (2a + W) / 1000, B = (b + Z0 - WZ + FB) / 1000,
//             X = X0 / 1000, Y = (Y0 - a) / 1000, Z = (WZ - FB) / 1000,
//             zenith 90
// The state line is "2, 3 , 1 , <id> ,0,-1,0,0,0,0,0,0,0,0".
//
// Automatic slat control (slatanglecontrol.h; Option1(0) on, (1) off, the offset angle SOA; the
// largest and smallest slat angles MSA and MISA stay hidden): Apply with the
// control on writes the case's Blind_Control.dat line "1,3,SOA,MSA,MISA" and
// drops the lines of a venetian blind between the panes or inside (positions
// 2 and 3, kind 3); with it off, and on Remove, the line of position 1 goes.
#pragma once

#include "foundation/loadedform.h"
#include "shading/slatanglecontrol.h"
#include "shading/slatdeviceform.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class Facadeblind final : public LoadedForm<Facadeblind, SlatDeviceForm>, public SlatAngleControl {
 public:
  static const DeviceFormTable& FormTable();
  static void ForgetKeptState();

  QGroupBox* Frame2 = nullptr;  // automatic slat control (slatanglecontrol.h)

  void Form_Load();

  // Digits and "-"; the empty text passes.
  bool ValueOk(const QString& text) const override;
  bool CheckApplyInput();

 protected:
  void unloadForm() override { Unload(); }
  ApplySteps applySteps() override;
  bool placeBlind();  // false when the element form refused
  RemoveSteps removeSteps() override;
  void reject() override { bCancel_Click(); }
  // The box shows the stored slat angle as it is: every type choice stores
  // the box's angle back, so showing it 90 degrees less would turn the
  // saved angle of a type by 90 degrees at every supplier choice.
  double supplierAngle(double stored) const override { return stored; }
  double deletionAngle(double stored) const override { return stored; }
  QString reflectanceRange() const override { return QStringLiteral(" >= 0 - <= 100"); }

 private:
  friend class LoadedForm<Facadeblind, SlatDeviceForm>;
  Facadeblind();
  void readBack();
};
