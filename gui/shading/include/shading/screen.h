// The exterior fabric screen, form Screen: device kind 5 in position 1
// (exterior), a shading-device form (deviceform.h) without geometry boxes.
//
// The screen covers the window opening: one vertical element "XScree" as
// wide as the lower reveal "Revdown", as high as the left reveal "Revleft",
// with its corner at the lower reveal's corner. Its optics come from the
// fabric: transmittance eboxTDif (attribute 17), front absorptance the
// fabric's absorptance eboxAbs (what the open share eboxTdir and the fabric
// neither let through nor absorb is reflected), the emittance eboxEmitt on
// both sides, all whole percent. A product record:
// Optics(1) the transmittance, Optics(3) the absorptance, Optics(8) the
// emittance, Geometry(1) the open share. The state line is
// "2, 5 , 1 , <id> ,0,-1,0,0,0,0,0,0,0,0".
#pragma once

#include "foundation/loadedform.h"
#include "shading/deviceform.h"

class QLabel;
class QLineEdit;

class Screen final : public LoadedForm<Screen, ShadingDeviceForm> {
 public:
  static const DeviceFormTable& FormTable();
  static void ForgetKeptState();

  QLineEdit* eboxTDif = nullptr;  // transmittance (the template's eboxTrans)
  QLineEdit* eboxTdir = nullptr;  // open share of the fabric
  QLabel* LabelTdir = nullptr;    // Label5

  void Form_Load();

  // Digits only; the empty text passes.
  bool ValueOk(const QString& text) const override;
  bool CheckApplyInput();
  bool CheckFabric() override;

 protected:
  void unloadForm() override { Unload(); }
  ApplySteps applySteps() override;
  bool placeScreen();  // false when the element form refused
  RemoveSteps removeSteps() override;
  void reject() override { bCancel_Click(); }
  void showTypeValues(const Shade::ShadeType& type, TypeValues use) override;
  std::vector<QLineEdit*> typeEntryBoxes() const override;
  void fillNewType(Shade::ShadeType& type) const override;

 private:
  friend class LoadedForm<Screen, ShadingDeviceForm>;
  Screen();
  // The four fabric rows of both checks, format and range.
  std::vector<CheckRow> fabricFormatRows() const;
  std::vector<CheckRow> fabricRangeRows(bool applyWording) const;
};
