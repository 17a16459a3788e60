// The awning with PV modules, form Awning_PV: device kind 6 in position 1
// (exterior), a shading-device form (deviceform.h) with PV data.
//
// The device is a flat PV plate "XPVup" of depth a (box_a, cm) whose upper
// edge runs along the window at the X of the upper reveal "Revup", d
// (box_d) above it, tilted b degrees (box_b) away from the wall plane (0
// hangs down along the wall, 90 is horizontal) and c (box_c) wider than the
// opening on each side; optionally an extra vertical PV panel "XPVdown" of
// height e (box_e, shown while PVVal is ticked) in the plane of the lower
// reveal "Revdown" with its upper edge at that reveal's height.
//
// PV data: PVMEV module efficiency in percent and PVTDV its temperature
// coefficient in percent per degree C, typed with the user's decimal
// separator; stored as fractions in fields 8 and 9 of the form's state line
//   2, 6 , 1 , <id> ,0,-1,1,<efficiency/100>,<coefficient/100>,0,0,0,0,0
// (field 7, 1, marks a line with PV data). ShadeDefs::PVData holds the PV
// area written by Apply (element 0, m2) and the extra panel's height
// (element 1, cm; 50 at every opening).
//
// The main window's fetch-model action drives the form without the user:
//   Awning_PV::Load();              // the opening reads the case back
//   Awning_PV::Loaded()->bOk_Click();
//   Awning_PV::Unload();            // when Apply has not unloaded it
// An opening over a case with "XPVup" and a PV product fills the boxes back,
// which marks the form changed, so that Apply rebuilds the elements, the
// state line and Corvane.LIB from them.
//
// Sound behaviour where the old form relied on luck: Apply refuses with a
// message when the case has no "Revup" or "Revdown" (the opening then takes
// 0 for the reference values) or while the exterior position still holds
// another kind's device (no PV product chosen); an element the element
// form's check refuses stops Apply before anything is written; the menu
// marks change only when Apply succeeds; Remove saves the type list and
// drops the rollback copy as the other device forms do.
#pragma once

#include "foundation/loadedform.h"
#include "shading/deviceform.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class Awning_PV final : public LoadedForm<Awning_PV, ShadingDeviceForm> {
 public:
  static const DeviceFormTable& FormTable();
  // Forgets what the form object kept from earlier openings (FormChanged,
  // the layer records, ...), as at the start of a program run.
  static void ForgetKeptState();

  // Geometry boxes a..e (also box[0..4]); box_ex is hidden and never read.
  QLineEdit* box_a = nullptr;
  QLineEdit* box_b = nullptr;
  QLineEdit* box_c = nullptr;
  QLineEdit* box_d = nullptr;
  QLineEdit* box_e = nullptr;
  QLineEdit* box_ex = nullptr;
  QLabel* Label8 = nullptr;  // "cm" beside box_e

  // PV data.
  QLineEdit* PVMEV = nullptr;  // module efficiency, %
  QLabel* PVMET = nullptr;
  QLineEdit* PVTDV = nullptr;  // temperature coefficient, % per degree C
  QLabel* PVTDT = nullptr;
  QCheckBox* PVVal = nullptr;  // extra PV panel
  QLabel* PVValT = nullptr;
  QLabel* PVDIm2 = nullptr;    // label of box_e
  QLabel* PVMTT = nullptr;     // label of eboxTrans: module transmittance
  QLabel* PVMRBT = nullptr;    // label of eboxabs: back-side absorptance
  QLabel* PVEBT = nullptr;     // label of eboxemitt: back-side emittance
  // The template's fabric boxes eboxAbs and eboxEmitt under their PV names.
  QLineEdit* eboxabs = nullptr;
  QLineEdit* eboxemitt = nullptr;

  // The opening (see the top comment and the engine's steps).
  void Form_Load();

  // Apply: rebuilds "XPVup" (and "XPVdown"), the state line and the
  // project's shading library, removes the other exterior devices' elements,
  // confirms the element table and unloads. Unloads without writing when
  // the form has not been changed; stays loaded when the check refuses or
  // no product type is chosen.
  void bOk_Click() { bOK_Click(); }
  // Remove: "XPVdown" and "XPVup" go, the exterior line goes, mnuextPV is
  // unchecked, the element table is confirmed and the form unloads.
  // The extra panel switched: ticked shows box_e with its labels and the
  // height of ShadeDefs::PVData[1]; unticked hides them and sets box_e "0".
  void PVVal_Click();

  // The decimal test of this form: not empty, not a lone separator, "-" or
  // "+", only digits and the separator of TORVE1::DecimalFlag.
  bool ValueOk(const QString& text) const override;
  // The template's digit test (empty passes).
  bool ValueOkInteger(const QString& text) const;

  // The checks of Apply and of a new product type.
  bool CheckGeometry();
  bool CheckFabric() override;

 protected:
  void unloadForm() override { Unload(); }
  ApplySteps applySteps() override;
  // The PV elements; their area into pvArea. False when the element form refused.
  bool placePanels(double& pvArea);
  RemoveSteps removeSteps() override;
  // Esc is Cancel: the group library is put back.
  void reject() override { bCancel_Click(); }
  std::string ownDeviceLine(const LayerRecord& record) const override;

 private:
  friend class LoadedForm<Awning_PV, ShadingDeviceForm>;
  Awning_PV();
  void SetPVFields();
  void readBack();
  CheckTable geometryChecks();
  CheckTable fabricChecks();
  // The picture Image1: the plate and the extra panel with their letters.

};
