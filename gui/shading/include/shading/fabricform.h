// The fabric device forms: one design, FabricDeviceForm, on the shading-device
// form engine (deviceform.h), behind four dialogs:
//
//   IScreen   screen between the panes        kind 5, position 2
//   IPLISSE   pleated curtain between panes   kind 8, position 2
//   INScreen  interior screen                 kind 5, position 3
//   INPlisse  interior pleated curtain        kind 8, position 3
//
// What the design adds to the engine:
//   optical-data grid   sixteen boxes, whole percent, in four rows (index 0
//                       short-wave front, 1 short-wave back, 2 long-wave
//                       front, 3 long-wave back); the short-wave rows have
//                       KVSTRFDT, KVSTRFRDFT, KVSTRFRSR, KVSTRFRDFR,
//                       KVSTRFRABS, the long-wave rows the first three
//                       (transmittance, reflectance, absorptance);
//   properties          U, g and T of the window with the chosen type, from
//                       the trial calculation (trialcalc.h) on every choice;
//   placement           between the panes the gap number (1 to panes - 1),
//                       inside the ventilated gap (ticked: ventilated) and
//                       its width 1..999, the state-file record kind 53;
//   Apply               the device into the case; the device at the other
//                       inner position and an exterior shutter go; the
//                       state file and Corvane.LIB rewritten, menu marks set;
//   Remove              the form's device out of the case.
//
// Control names follow the design. The engine's product-area buttons carry
// this design's object names (kFabricButtonNames): the new-type button is
// CbNy, the delete-type button Command1, the product-information button
// Command2 and the glossary button Command3.
//
// Sound behaviour where the design had faults:
//   - a between-pane form opens at the gap the case holds, and Apply stores
//     the gap shown (the design always showed and stored 1);
//   - no failed check changes a menu mark: the marks follow the case and
//     change only when Apply stores a device or Remove takes it out;
//   - a trial computes the window without the device at the other inner
//     position but does not drop that device from the form's state, so
//     Remove takes out only the form's own device;
//   - a trial puts back every file it touched on every way out, and removes
//     the Corvane.LIB it built when the project had none;
#pragma once

#include "foundation/loadedform.h"
#include "shading/deviceform.h"
#include "shading/trialcalc.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Identity of one fabric form.
struct FabricFormTable {
  DeviceFormTable device;
  bool interior = false;          // position 3; otherwise between the panes
  bool quotedNewEntry = false;    // a new type's entry "id| 'name'" (INScreen)
  int missingTypeText = 0;        // interior check's missing-type line; 0: "Ingen vävtyp angiven"
  // Inside: the ventilated gap behind the device (its box, its check and
  // the state-file record kind 53); false: the device has none.
  bool ventilatedGap = true;
  // Title of the new-type values check (a language text); 0: the form title.
  int typeCheckTitle = 0;
  // Apply drops an exterior shutter (and the panel's row of it blanks when a
  // type is chosen).
  bool excludesExteriorShutter = true;
  // In the edition batch mode a trial writes UgT.dat.
  bool trialWritesUgT = true;
};

// What every form of the fabric family fills in alike: a device of this kind
// at this position (2 between the panes, 3 inside), its caption also titling
// the fabric check, its menu entry, no fabric classes, and the fabric forms'
// help pages (a form with pages of its own sets them after).
FabricFormTable FabricFamilyTable(const char* name, int kind, int position, int captionText, const char* menu);

class FabricDeviceForm : public ShadingDeviceForm {
 public:
  const FabricFormTable& Fabric() const { return fabric_; }

  // ---- Controls --------------------------------------------------------------
  // Optical-data grid (index: row of the grid, see the top comment).
  std::array<QLineEdit*, 4> KVSTRFDT{};
  std::array<QLineEdit*, 4> KVSTRFRDFT{};
  std::array<QLineEdit*, 4> KVSTRFRSR{};
  std::array<QLineEdit*, 2> KVSTRFRDFR{};
  std::array<QLineEdit*, 2> KVSTRFRABS{};
  std::array<QLabel*, 4> TKVSTRFRDT{};
  std::array<QLabel*, 4> TKVSTRFRDFT{};
  std::array<QLabel*, 4> TKVSTRFRSR{};
  std::array<QLabel*, 2> TKVSTRFRDFR{};
  std::array<QLabel*, 2> TKVSTRFRABS{};
  std::array<QLabel*, 2> KVSTRFront{};
  std::array<QLabel*, 2> KVSTRBack{};
  QLabel* TKVSTR = nullptr;
  QLabel* TLVSTR = nullptr;
  QLabel* TFabric = nullptr;

  // Properties frame.
  QGroupBox* Frame2 = nullptr;
  QPushButton* Parametrar = nullptr;
  QLabel* UValue = nullptr;
  QLabel* gvalue = nullptr;
  QLabel* Tsun = nullptr;
  QLabel* TUValue = nullptr;
  QLabel* TGValue = nullptr;
  QLabel* TTSol = nullptr;
  QLabel* TSort = nullptr;

  // Activation frame headings.
  QLabel* TFIAS = nullptr;
  QLabel* TFIASID = nullptr;
  QLabel* TFIASNAME = nullptr;

  // Placement between the panes.
  QLineEdit* GapNumber = nullptr;
  QLabel* TGapNumber = nullptr;
  // Placement inside.
  QCheckBox* CheckVentSpalt = nullptr;
  QLabel* VentSpalt = nullptr;
  QLineEdit* V_WidthOfGap = nullptr;
  QLabel* T_WidthOfGap = nullptr;

  // ---- Form state beyond the engine's ---------------------------------------
  bool GapNumberSetByCode = false;
  bool GapWidthSetByCode = false;
  int VentGap = 0;          // 1 ventilated, 0 closed
  int GapClosedFlag = 0;    // field 2 of the kind-53 line
  int VentGapClickSeen = 0; // 0 until CheckVentSpalt_Click has run once

  // ---- Public operations -----------------------------------------------------
  void Form_Load();
  void SetSvEnText();
  void ClearInterInsideBoxes(FabricDeviceForm& form, int place);
  // The form's title: text 29 "/" 334 (screens) or text 336 with a cut of
  // text 333 (pleated curtains).
  virtual QString FormTitle() const;
  // The sixteen boxes in the order of the type's values 1..16.
  std::array<QLineEdit*, 16> ValueBoxes() const;

  // ---- Events ----------------------------------------------------------------
  void Parametrar_Click();
  void GapNumber_Change();
  void CheckVentSpalt_Click();
  void V_WidthOfGap_Change();

  // The checks; each shows its one message and sets the focus.
  bool CheckPlacementInput();
  bool CheckTypeValues();
  bool CheckFabric() override { return CheckTypeValues(); }

  // The last trial calculation.
  const Shade::TrialOutcome& LastTrial() const { return lastTrial_; }
  int TrialCount() const { return trialCount_; }

  // The width of gap g of the case's window (the window-type table), 0 when
  // the window has no such gap.
  int GapWidth(int gap) const;

 protected:
  FabricDeviceForm(const FabricFormTable& table, DeviceFormState& state);

  // The reduced design of the roller-blind and venetian-blind forms: the
  // parameters button and the activation frame hidden, the picture shown,
  // and the type list's caption above the list.
  void useOneLibraryDesign();

  std::string ownDeviceLine(const LayerRecord& record) const override;
  WSState::KindSet ownedKinds() const override;
  void readOwnRecords(const WSState::Contents& contents) override;
  void appendOwnLines(std::vector<std::string>& lines) const override;
  void showTypeValues(const Shade::ShadeType& type, TypeValues use) override;
  bool placementAccepted() override { return CheckPlacementInput(); }
  void afterTypeChosen() override;
  void supplierChosen(int index) override;
  void activating() override { ClearInterInsideBoxes(*this, Table().position); }
  void newTypeBoxes(bool entering) override;
  QString newTypeEntry(int id) const override;
  void fillNewType(Shade::ShadeType& type) const override;
  void newTypeStored() override { saveTypeList(); }
  void typeListEmptied() override;
  // Apply and Remove through the engine: no building elements; Apply
  // drops the device at the other inner position (and an exterior shutter).
  ApplySteps applySteps() override;
  RemoveSteps removeSteps() override { return {{}, [this] { afterRemove(); }}; }
  bool placesElements() const override { return false; }
  void setAppliedMarks() override;
  QString messageTitle() const override { return FormTitle(); }

  // The opening has filled the panel and the placement boxes and is about
  // to list the supplier's types (and choose the case's).
  virtual void openingListsTypes() {}
  // Apply: the checks before anything is written (false: the form stays
  // open, the checks have shown their messages), and the form's own writes
  // once every check has passed, before the type list is saved.
  virtual bool applyAccepted() { return CheckPlacementInput(); }
  virtual void beforeApplyWrites() {}
  // Remove: the form's own writes once the device is out of the case.
  virtual void afterRemove() {}
  // The trial property calculation of the chosen type with the state Apply
  // would write; the results shown, UgT.dat in the edition batch mode.
  void runTrial(const Shade::TrialCalculator::Options& options = {});
  // The rows of the type-values check on the sixteen boxes: each box a
  // whole number (ValueOk; codes 10 + row to 50 + row, every box tested),
  // and each face's values adding up to 100 (codes 60, 61, 72, 73); the
  // focus of those codes (a box of the array, the first box of the face).
  std::vector<CheckRow> OpticalFormatRows() const;
  std::vector<CheckRow> OpticalSumRows() const;
  std::vector<std::pair<int, QWidget*>> OpticalFocus() const;

 private:
  void setGapNumberByCode(const QString& text);
  bool ventilatedGap() const { return fabric_.interior && fabric_.ventilatedGap; }
  void setVentChecked(bool on);

  const FabricFormTable& fabric_;
  Shade::TrialOutcome lastTrial_;
  int trialCount_ = 0;
};

// A form of the fabric family: its design class with its table, and (in
// the source) its kept state, table and constructor; the table is built by
// the expression that follows the table's type.
#define CORVANE_FABRIC_FAMILY_FORM(Name, Design, Table)                    \
  class Name final : public LoadedForm<Name, Design> {                     \
   public:                                                                 \
    static const Table& FormTable();                                       \
    static void ForgetKeptState();                                         \
                                                                           \
   protected:                                                              \
    void unloadForm() override { Unload(); }                               \
    void reject() override { bCancel_Click(); }                            \
                                                                           \
   private:                                                                \
    friend class LoadedForm<Name, Design>;                                 \
    Name();                                                                \
  };
#define CORVANE_FABRIC_FAMILY_BODY(Name, Table, ...)                       \
  namespace {                                                              \
  DeviceFormState& keptState##Name() {                                     \
    static DeviceFormState state;                                          \
    return state;                                                          \
  }                                                                        \
  }                                                                        \
  const Table& Name::FormTable() {                                         \
    static const Table table = __VA_ARGS__;                                \
    return table;                                                          \
  }                                                                        \
  void Name::ForgetKeptState() { keptState##Name() = DeviceFormState{}; }  \
  Name::Name() : LoadedForm(FormTable(), keptState##Name()) {}

// The four forms: the design with their table.
#define CORVANE_FABRIC_FORM(Name) CORVANE_FABRIC_FAMILY_FORM(Name, FabricDeviceForm, FabricFormTable)

CORVANE_FABRIC_FORM(IScreen)
CORVANE_FABRIC_FORM(IPLISSE)
CORVANE_FABRIC_FORM(INScreen)
CORVANE_FABRIC_FORM(INPlisse)

#undef CORVANE_FABRIC_FORM
