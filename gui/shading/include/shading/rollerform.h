// The roller-blind and loose-film device forms: the fabric design
// (fabricform.h) reduced, behind four dialogs:
//
//   IBlind       roller blind between the panes   kind 6, position 2
//   IFilmUnatt   loose film between the panes     kind 7, position 2
//   INBlind      interior roller blind            kind 6, position 3
//   INFilmUnatt  interior loose film              kind 7, position 3
//
// Reduced: no parameters button, no ventilated gap; the between-pane forms
// have the gap number Gapnumber, the interior forms nothing in its place.
// The supplier list, the sixteen-box optical grid, the properties frame with
// the trial U, g and T, new and deleted types, Apply and Remove are the
// fabric forms'.
//
// The supplier the opening chooses in the list (every supplier with products
// of the form's kind and position, and the user's own "!My_sunshades"): the
// case's, when the case's device in the form's position is of the form's
// kind and its supplier is listed (so the form opens on the case's type);
// else the supplier of the library another form selected last, when it is
// listed; else the first entry, the user's own library. A new type is always
// the user's own: its id is the own supplier's number x 1000 + the first
// free type number of that library, and it is stored only there; pressing
// the new-type button in another supplier's library first writes what was
// removed from that list and then turns the form to the own library, so the
// new-type and delete-type buttons stay enabled whatever supplier is chosen.
// A supplier's delivered types are not deleted.
//
// Other sound behaviour where the design had faults (see also fabricform.h):
//   - the device line has the fourteen fields of the state file; the
//     interior line "2, 6 , 3 , 1003 ,0,-1,0,0,0,0,0,0,0,0";
//   - Apply rebuilds Corvane.LIB, and the trial calculation builds it for
//     the trial and puts it back, so the window-properties library and the
//     engines see the product;
//   - the panel names a roller blind and a loose film between the panes or
//     inside by the forms' own captions (texts 334 and 335), not by the
//     exterior devices of the same kinds (photovoltaic awning, shutter);
//   - an interior form starts every opening from a fresh state, so Apply
//     without a choice writes nothing;
//   - no scratch file is written on a drive root.
#pragma once

#include "foundation/loadedform.h"
#include "shading/fabricform.h"

class QComboBox;

// Identity of one roller-blind or film form.
struct RollerFormTable {
  FabricFormTable fabric;
  bool newTypeTip = false;  // CbNy has the tool tip text 410
};

class RollerDeviceForm : public FabricDeviceForm {
 public:
  const RollerFormTable& Roller() const { return roller_; }

  // ---- Controls under this design's names ---------------------------------
  QLineEdit* Gapnumber = nullptr;  // between the panes: the fabric forms' GapNumber
  QLabel* TSortu = nullptr;        // IBlind's name of the U unit label (the others': TSort)
  QLabel* GValue = nullptr;        // inside: the g and T value labels (between: gvalue, Tsun)
  QLabel* TSun = nullptr;

  // ---- Public operations ----------------------------------------------------
  void Form_Load();
  void SetSvEnText();
  QString FormTitle() const override;

 protected:
  RollerDeviceForm(const RollerFormTable& table, DeviceFormState& state);

  std::string ownDeviceLine(const LayerRecord& record) const override;
  void fillSupplierList(int& index) override;
  void supplierChosen(int index) override;
  QString functionName(int kind, int position) const override;
  void newTypeStarting() override;

 private:
  // The entry of the supplier list that holds supplier `supplier`; -1 when
  // it is not listed.
  int supplierEntry(int supplier) const;

  const RollerFormTable& roller_;
  std::string libraryBeforeOpening_;
};

// The four forms: the design with their table.
#define CORVANE_ROLLER_FORM(Name) CORVANE_FABRIC_FAMILY_FORM(Name, RollerDeviceForm, RollerFormTable)

CORVANE_ROLLER_FORM(IBlind)
CORVANE_ROLLER_FORM(IFilmUnatt)
CORVANE_ROLLER_FORM(INBlind)
CORVANE_ROLLER_FORM(INFilmUnatt)

#undef CORVANE_ROLLER_FORM
