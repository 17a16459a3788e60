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
// The form's work without the form (namespace PvAwning below): the box
// texts as a struct (Values), the opening's reading of the case into it
// (ReadOpening) and Apply on it (ApplyStepsFor, with the check and the state
// line of those texts); the form's Apply reads its boxes into Values and
// runs the same steps. The main window's fetch-model action rebuilds the
// PV awning of a fetched case with RebuildOnCase, which does what opening
// the form hidden and pressing its Apply did: an opening over a case with
// "XPVup" and a PV product fills the boxes back, which marks the form
// changed, so that Apply rebuilds the elements, the state line and
// Corvane.LIB from them (the cm and degree texts read back as the boxes
// show them).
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

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace PvAwning {

// The texts of the form's boxes, as its opening fills them and its Apply
// reads them (the user's decimal separator where the form shows one).
struct Values {
  QString a, b, c, d;  // box_a .. box_d: depth (cm), tilt (degrees), side and height (cm)
  QString e = QStringLiteral("0");  // box_e: height of the extra panel (cm)
  QString transmittance, absorptance, emittance;  // eboxTrans, eboxabs, eboxemitt (%)
  QString efficiency, coefficient;                // PVMEV (%), PVTDV (% per degree C)
  QString type;                                   // cmbType's text
  bool operator==(const Values&) const = default;
};

// The decimal test of the PV boxes: not empty, not a lone separator, "-" or
// "+", only digits and the separator of TORVE1::DecimalFlag.
bool ValueOk(const QString& text);
// The digit test of the geometry and optics boxes (empty passes).
bool ValueOkInteger(const QString& text);
// The checks of Apply on the texts; `focus` names the control of each
// focus code (none without a form). The table reads `values` when it runs.
CheckTable GeometryChecks(const Values& values, std::vector<std::pair<int, QWidget*>> focus);
// The state line of the PV device of `record` with the texts' PV data.
std::string DeviceLine(const LayerRecord& record, const Values& values);
// The text of the extra panel's height the form proposes (ShadeDefs::PVData[1]).
QString PanelHeightText();
// The PV data the opening shows for the exterior device: its line's (in
// percent) when the line holds PV data (`stored`), else 10 % and 0.04 % per
// degree C.
struct PvFields {
  QString efficiency, coefficient;
  bool stored = false;
};
PvFields PvFieldsOf(const LayerRecord& exterior);

// The geometry the opening reads back from "XPVup" and "XPVdown" against
// the reference values Y0, Z0 of the form state: the texts of box_a ..
// box_d (box_d from the tilt as box_b shows it) and of box_e when the
// extra panel is there. None without "XPVup" or a product in position 1.
struct ReadBack {
  QString a, b, c, d;
  std::optional<QString> panel;
};
std::optional<ReadBack> ReadBackGeometry(DeviceCase& work);

// The opening of the form without its controls, on the case's files and
// the form's kept state in `work`: the state file, the window type, the
// products' names, the PV data, the rollback copy of the group library,
// the supplier's type list (a missing library told as the form tells it),
// the element table and the read-back, with the form's global settings
// (new-type mode, fabric-class texts, type-list guard). The texts are
// those the form's boxes show after its opening; FormChanged is set as the
// boxes' changes set it.
Values ReadOpening(DeviceCase& work);

// Apply's steps on the texts: the check given, the plate and the extra
// panel placed against "Revup" and "Revdown", the PV area kept once
// applied. `values` must outlive the steps.
DeviceCase::ApplySteps ApplyStepsFor(DeviceCase& work, const Values& values, std::function<bool()> check);

// The PV awning of the current case built again as opening the form and
// pressing its Apply do, without the form: ReadOpening and Apply on the
// form's kept state. True when applied.
bool RebuildOnCase();

}  // namespace PvAwning

class Awning_PV final : public LoadedForm<Awning_PV, ShadingDeviceForm> {
 public:
  static const DeviceFormTable& FormTable();
  // Forgets what the form object kept from earlier openings (FormChanged,
  // the layer records, ...), as at the start of a program run.
  static void ForgetKeptState();
  // What the form object keeps from one opening to the next.
  static DeviceFormState& KeptState();
  // The texts of the form's boxes.
  PvAwning::Values BoxValues() const;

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
  RemoveSteps removeSteps() override;
  // Esc is Cancel: the group library is put back.
  void reject() override { bCancel_Click(); }
  std::string ownDeviceLine(const LayerRecord& record) const override;

 private:
  friend class LoadedForm<Awning_PV, ShadingDeviceForm>;
  Awning_PV();
  void SetPVFields();
  void readBack();
  // The texts Apply works on, read from the boxes when it starts.
  PvAwning::Values applied_;
  CheckTable fabricChecks();
  // The picture Image1: the plate and the extra panel with their letters.

};
