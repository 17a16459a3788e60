// The venetian-blind device forms between the panes and inside: the fabric
// design (fabricform.h) with the slats, behind two dialogs:
//
//   IVblind   venetian blind between the panes   kind 3, position 2
//   INVBLIND  interior venetian blind            kind 3, position 3
//
// What the slats add to the fabric design:
//   slat boxes     the slat angle LAmellaangle (-90..90 degrees) and the bend
//                  height LAmbend (0 to a fifth of the slat width, rounded
//                  half up) that the user sets, the slat width LAmellbredd
//                  and spacing LAmellavstånd of the product; between the
//                  panes also the gap number Gapnumber and the warning
//                  GapLamell when the slat is wider than the chosen gap;
//   slat control   Frame3: the automatic slat-angle control on or off with
//                  its offset angle SOA (and the limits MSA, MISA kept as
//                  read); Apply writes or removes the case's line of
//                  Blind_Control.dat, so a case keeps at most one
//                  controlled venetian blind;
//   checks         CheckSlatData (type, gap, angle, offset, bend) and
//                  CheckOpticalData (slat width and spacing, the sixteen
//                  values, their face sums); Apply runs both;
//   Apply          the slat angle and bend of the boxes stored in the
//                  chosen type, which is saved with the type list; the
//                  interior form writes the gap line "53, 1 , 12" after the
//                  device line.
//
// Sound behaviour where the design had faults (see also fabricform.h):
//   - the trial calculation of a type choice does not run Apply: it checks
//     the slat boxes as Apply does and computes the window with the state
//     and the product Apply would store, leaving every file as it was
//     (BWSSTATE.DAT and BCorvane.lib removed again); so the supplier
//     library, Blind_Control.dat, the group library's rollback copy and the
//     menu marks change only on Apply, and Cancel still puts the group
//     library back;
//   - the opening shows the case's slat angle and bend before it chooses the
//     case's type, so one trial computes the window as the case holds it
//     (the design computed it first at angle 0 and then again); the boxes
//     show the angle without a leading blank, which the form's own
//     whole-number check would refuse;
//   - Apply without a chosen type writes nothing (no slat-control line, no
//     menu mark for a device the case does not have), and a failed check
//     changes no menu mark;
//   - every line of a check's message ends with its own line break.
#pragma once

#include "foundation/loadedform.h"
#include "shading/fabricform.h"
#include "shading/slatanglecontrol.h"

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// Identity of one venetian-blind form.
struct VenetianFormTable {
  FabricFormTable fabric;
};

class VenetianDeviceForm : public FabricDeviceForm, public SlatAngleControl {
 public:
  // ---- Controls under this design's names ---------------------------------
  QLabel* TLAmelltyp = nullptr;      // the type list's caption (the fabric design's TFabric)
  QLineEdit* Gapnumber = nullptr;    // between the panes: the fabric design's GapNumber
  QLabel* TSortu = nullptr;          // between the panes the U unit label's name (inside: TSort)
  QLabel* TLAmellvinkel = nullptr;
  QLineEdit* LAmellaangle = nullptr;  // slat angle, degrees
  QLabel* Label1 = nullptr;           // caption of LAmbend
  QLineEdit* LAmbend = nullptr;       // bend height of the slat, mm
  QLabel* TLAmellbredd = nullptr;
  QLineEdit* LAmellbredd = nullptr;   // slat width b, mm
  QLabel* TLamellbreddsort = nullptr;
  QLabel* TLAmellavstånd = nullptr;
  QLineEdit* LAmellavstånd = nullptr;  // slat spacing d, mm
  QLabel* TLAmellavståndSort = nullptr;
  QLabel* GapLamell = nullptr;         // between the panes: the slat does not fit the gap
  QLabel* TASMSSKGapnr = nullptr;      // between the panes: the panel's gap row, kept hidden
  QLabel* ASMSSKGapnr = nullptr;
  QGroupBox* Frame3 = nullptr;         // automatic slat-angle control (slatanglecontrol.h)

  // ---- Form state beyond the fabric design's ------------------------------
  bool SkipSlatAngleEvent = false;  // the next change of LAmellaangle is the code's
  bool SkipSlatBendEvent = false;   // the same for LAmbend
  bool SelectingCaseType = false;   // the opening chooses the case's type

  // ---- Public operations ----------------------------------------------------
  void Form_Load();
  void SetSvEnText();
  QString FormTitle() const override;
  // Between the panes: true when the slat width fits the gap shown in
  // ASWSPALT; otherwise GapLamell is shown and U, g and T are emptied.
  bool CompareGapToWidth();
  // The character tests of one text: digits and "-" (ValueOk); digits and
  // the user's decimal separator, not empty (ValueRealOk); digits and the
  // one extra character (ValueOk9).
  bool ValueOk(const QString& text) const override;
  static bool ValueRealOk(const QString& text);
  static bool ValueOk9(const QString& text, const QString& extra);

  // ---- Events ----------------------------------------------------------------
  void LAmellaangle_Change();
  void LAmbend_Change();

  // ---- Checks (each shows its one message and sets the focus) --------------
  bool CheckSlatData();
  // `trial`: run for a type choice's trial calculation, where a slat only
  // needs a width (the gap is tested by CompareGapToWidth).
  bool CheckOpticalData(bool trial = false);
  bool CheckFabric() override { return CheckOpticalData(); }

  // The chosen type as Apply stores it: its record with the slat angle and
  // bend of the boxes. Nullopt when the form's position holds no listed type.
  std::optional<Shade::ShadeType> ChosenTypeAsStored() const;

 protected:
  VenetianDeviceForm(const VenetianFormTable& table, DeviceFormState& state);

  WSState::KindSet ownedKinds() const override;
  void appendOwnLines(std::vector<std::string>& lines) const override;
  void showTypeValues(const Shade::ShadeType& type, TypeValues use) override;
  bool placementAccepted() override { return true; }
  void afterTypeChosen() override;
  void activating() override;
  void betweenPaneDeviceShown(const LayerRecord& record) override;
  void newTypeBoxes(bool entering) override;
  void fillNewType(Shade::ShadeType& type) const override;
  void openingListsTypes() override;
  bool applyAccepted() override;
  void beforeApplyWrites() override;
  void afterRemove() override;

 private:
  bool betweenPanes() const { return !Fabric().interior; }
  int otherPosition() const { return Table().position == 2 ? 3 : 2; }
  // The slat boxes set by code (no trial, no change noted).
  void setSlatBoxes(const QString& angle, const QString& bend);
  // A slat box changed: the code's own change is passed over, the user's
  // repeats the type choice with its trial.
  void slatBoxChanged(bool& setByCode);
  // The angle's name in the check lines and the gap width's name.
  QString angleName() const;
  QString gapWidthName() const;
  void clearResults();
};

// The two forms: the design with their table.
#define CORVANE_VENETIAN_FORM(Name) CORVANE_FABRIC_FAMILY_FORM(Name, VenetianDeviceForm, VenetianFormTable)

CORVANE_VENETIAN_FORM(IVblind)
CORVANE_VENETIAN_FORM(INVBLIND)

#undef CORVANE_VENETIAN_FORM
