// The exterior shutter, form Shutter: device kind 7 in position 1
// (exterior), a shading-device form (deviceform.h) without elements of the
// room model. The engines take the shutter from its product and its state
// line alone:
//   "2, 7 , 1 , <id> ,0,-1,0,0,0,<gap>,<thickness>,<conductivity>,<flag>,<vent>"
// Field 13 (flag, the tick of Vaigval) 1: the shutter's resistance is
// worked out from its thickness Mwd (mm) and conductivity Mcd (W/mK), with
// an air gap Wag (mm) to the window ventilated through openings VaigW (mm)
// wide. 0: the product's own resistance R (Vresist, m2K/W) enters as a 1 mm
// gap of conductivity 1 and thickness (R - 0.033) x 1000, rounded to whole
// millimetres (the readers take the field whole), without ventilation. The
// engines' rule: resistance field 11 / (1000 x field 12) m2K/W.
//
// A product record: Optics(1) the transmittance, (3) the reflectance, (5)
// the absorptance, (8) the emittance, Geometry(1) R.
//
// Applying the shutter takes out every other device of the window: the
// devices between the panes and inside (their menu marks too) and the
// elements of an exterior device applied before.
#pragma once

#include "foundation/loadedform.h"
#include "shading/deviceform.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class Shutter final : public LoadedForm<Shutter, ShadingDeviceForm> {
 public:
  static const DeviceFormTable& FormTable();
  static void ForgetKeptState();

  // The template's fabric boxes under the shutter's names.
  QLineEdit* eboxTRans = nullptr;
  QLineEdit* eboxRef = nullptr;
  QLineEdit* eboxemitt = nullptr;
  QLineEdit* Vresist = nullptr;  // R of the chosen product, m2K/W
  QLabel* TResist = nullptr;
  // Air gap.
  QCheckBox* Vaigval = nullptr;
  QLineEdit* Wag = nullptr;    // a: gap width, mm
  QLineEdit* Mwd = nullptr;    // b: thickness, mm
  QLineEdit* Mcd = nullptr;    // conductivity, W/mK
  QLineEdit* VaigW = nullptr;  // width of the ventilation openings, mm
  QLabel* TGapNumber = nullptr;
  QLabel* LabelB = nullptr;    // Label1, "b"
  QLabel* Tmcnd = nullptr;
  QLabel* LabelGap = nullptr;  // Label2, heading of VaigW
  QLabel* TVaigW = nullptr;
  // Properties of the active system.
  QGroupBox* Frame2 = nullptr;
  QLabel* TUValue = nullptr;
  QLabel* TGValue = nullptr;
  QLabel* TTSol = nullptr;

  void Form_Load();
  void Vaigval_Click();

  // Digits and the decimal separator, not empty, not the separator alone.
  bool ValueOk(const QString& text) const override;
  // Digits only; the empty text passes.
  bool ValueOkInteger(const QString& text) const;
  // Ticked: the air-gap boxes and the product's values; not ticked: the
  // product's resistance (CheckProductResistance).
  bool CheckApplyInput();
  bool CheckProductResistance();
  bool CheckFabric() override;
  // Fields 10, 11, 12 and 14 (items 1..4) of the line while Vaigval is not
  // ticked; empty for another item.
  QString ShutterStateValue(int item) const;

 protected:
  void unloadForm() override { Unload(); }
  ApplySteps applySteps() override;
  RemoveSteps removeSteps() override;
  void reject() override { bCancel_Click(); }
  std::string ownDeviceLine(const LayerRecord& record) const override;
  void showTypeValues(const Shade::ShadeType& type, TypeValues use) override;
  std::vector<QLineEdit*> typeEntryBoxes() const override;
  void fillNewType(Shade::ShadeType& type) const override;

 private:
  friend class LoadedForm<Shutter, ShadingDeviceForm>;
  Shutter();
  void SetShutterTexts();
  void LoadShutterGap();
  // The air-gap controls and their unit labels shown or hidden together.
  void ShowShutterGap(bool visible);
  std::vector<CheckRow> productRows(const QString& transmittanceRange) const;

  std::vector<QLabel*> gapUnits_;  // the unit labels beside the air-gap boxes
};
