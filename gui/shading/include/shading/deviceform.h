// The shading-device form engine ShadingDeviceForm, shared by every device
// form (one device kind in one position of the working case's window).
//
// A device form is this class plus one table (DeviceFormTable: identity,
// texts, boxes, menu entry, elements) and what it truly does differently
// (its opening's read-back, Apply, Remove, its checks as CheckTables).
// The engine holds:
//
//   opening steps   rollback copy of the group library (CorvaneGrp.Lib ->
//                   CorvaneGrpC.Lib), the active-system panel, the supplier
//                   and type lists, the element table reloaded, captions;
//   state lines     GetWSSTATE / SaveWSSTATE: the window line and the three
//                   device positions of WSState.dat as LayerRecords, every
//                   line of kinds 3..100 kept as it stands (kind 54 also
//                   gives VentilatedGap); lines of other kinds are dropped;
//   panel           ShowActiveSystem: window, ventilated window and the
//                   device of each position with its product name;
//   product types   the supplier list Companies with its label Companylabel,
//                   shown on every form (the design hid it on most forms,
//                   where the opening's first entry, the user's own library,
//                   then left no supplier's product to pick); supplier
//                   choice, type choice and activation, new type
//                   (only in the user's own library) and delete type (not a
//                   delivered type, not one a saved case uses); types are
//                   written to the supplier library only by Apply and Remove;
//   checks          RunCheck: phases of rows, every failing row adds one
//                   line (CR-ended) to one warning box, the focus goes to
//                   the control of the first failure's code;
//   Apply, Remove   one pipeline for every form (applyDevice,
//                   removeDevice): every check first (the form's own, a
//                   reference element missing, the position still holding
//                   another kind's device, no state file), then the form's
//                   elements written through the element table's boxes and
//                   the element table confirmed, and only then the form's
//                   own writes, the type list, the menu marks, the state
//                   file and Corvane.LIB; a refusal writes nothing;
//   Cancel          puts the rollback copy back and unloads.
//
// What the form object keeps between openings (the old module-level
// variables) lives in a DeviceFormState that the concrete form keeps for
// the program run; an opening refills only what it sets itself, so
// FormChanged, once set, stays set for every later opening.
//
// The engine's work on the case (state lines, the element table, the
// type list's reading and saving, the rollback copy, Apply and Remove)
// needs no controls: it is DeviceCase, which the form is, and which a
// caller can build on a form's table and kept state to do that form's
// work without loading it (the PV awning of a fetched model).
//
// The element table is the element form's editor on the case
// (SurfaceInput::Editor, through Shade::DeviceElements), read when the form
// opens: the form selects, adds and removes elements, types into their
// boxes and confirms as the element form does, and the element form's
// messages are shown as they come; the element form itself is not loaded.
// Elements are found by their whole name, so "XIAwnup" never finds
// "XIAwnupV". Everything works on a hidden form: code loads the form, sets
// boxes and calls the handlers; message boxes go through the dialog seam.
#pragma once

#include "foundation/shadetypes.h"
#include "foundation/wsstate.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QResizeEvent;
class QWidget;

namespace Shade {
class DeviceElements;
}

// One device position as the form holds it: the device line's fields plus
// what the panel shows.
struct LayerRecord : WSState::DeviceRecord {
  std::string Name;   // product name, set by the panel
  int SlatWidth = 0;  // slat width of a between-pane venetian blind, set by the panel
};

// The form object's variables, kept from one opening to the next.
struct DeviceFormState {
  Shade::ShadeTypeList ShadeTypes;     // products of the form's kind and position
  Shade::ShadeTypeList AllShadeTypes;  // all products of a panel device's supplier
  int ActiveWindowId = 0;
  int ActiveWindowPanes = 0;
  std::string ActiveWindowName;
  int ActiveWindowGap = 0;
  std::array<LayerRecord, 4> Layers{};  // positions 1..3; element 0 unused
  std::vector<std::string> KeptLines;   // state-file lines not owned, in file order
  int VentilatedGap = 0;
  std::array<QString, 10> FunctionNames;  // device function name by kind 1..9
  double X0 = 0, Y0 = 0, Z0 = 0;          // facade reference values, mm
  double W = 0;                           // opening width, mm (Apply)
  std::array<float, 3> TypeOptics{};      // transmittance, absorptance, emittance
  bool FormChanged = false;

  LayerRecord& layer(int position) { return Layers.at(static_cast<std::size_t>(position)); }
  const LayerRecord& layer(int position) const { return Layers.at(static_cast<std::size_t>(position)); }
};

// Object names of the four product-area buttons, as each form's design
// names them: the template and the awnings, the two slat blinds, and the
// screen, shutter and fabric family (which number their buttons from the
// delete-type button on).
struct ProductButtonNames {
  const char* newType;
  const char* deleteType;
  const char* productInfo;
  const char* glossary;
};
inline constexpr ProductButtonNames kTemplateButtonNames{"cbNy", "cbTabort", "Command1", "Command2"};
inline constexpr ProductButtonNames kSlatBlindButtonNames{"CbNy", "cbTabort", "Command1", "Command2"};
inline constexpr ProductButtonNames kFabricButtonNames{"CbNy", "Command1", "Command2", "Command3"};

// Identity and fixed texts of one device form.
// The product's slot 3 is the absorptance of every exterior device but the
// shutter (whose slot 3 is its reflectance): the label of its box and the
// check lines that name that box.
inline constexpr int kAbsorptanceText = 157;

struct DeviceFormTable {
  const char* formName = "";
  int kind = 0;
  int position = 1;
  int captionText = 0;          // the form's caption and its device name
  int formHelpTopic = 0;        // FormulärHjälp
  int productHelpTopic = 12003; // product-information button
  ProductButtonNames buttonNames = kTemplateButtonNames;
  int missingLibraryText = 532; // information box when the supplier library is missing
  int missingLibraryTitle = 536;
  // A fixed text shown instead (OK only, no icon, the program's title).
  const char* missingLibraryFixedText = nullptr;
  // The hidden colour list Cmbcolour gets its three shades when the
  // supplier library is found (nothing reads it).
  bool colourList = false;
  int fabricCheckTitle = 0;     // title of the new-type check's message
  const char* menuEntry = "";   // its entry of the main window's device menu
  std::vector<const char*> elements;  // its building elements
  const char* picture = "";     // its picture in the installation's pictures/ folder
  // When the type choice offers the fabric-classes button: never (the
  // button stays hidden), for a product whose name holds a class word
  // (language texts 375..379) and whose class list exists, or whenever the
  // class list named by the product's first word exists.
  enum class FabricClasses { Never, ClassWordAndList, ListOnly };
  FabricClasses fabricClasses = FabricClasses::ClassWordAndList;
  // Deleting one of the form's types also removes its block from the
  // group library (CorvaneGrp.Lib; Cancel puts the library back).
  bool deleteRemovesGroupType = false;
  // Choosing a type empties the panel's between-pane and interior rows
  // (the device replaces those positions).
  bool replacesOtherPositions = false;
  // A supplier choice enables Remove exactly when the case's type is in
  // that supplier's list.
  bool removeFollowsListedType = false;
};

// Where a product's values are put into the form's boxes: the opening
// choosing the case's type, a supplier choice, a type choice, and the
// record left last after a deletion.
enum class TypeValues { Opening, Supplier, Choice, Deletion };

// A table-driven input check.
struct CheckRow {
  std::function<bool()> fails;
  std::function<QString()> line;  // the message line, without its CR
  int code = 0;
  // Always: the row sets the focus code whatever it holds. A row with
  // skipWhenCode adds nothing when the focus code already equals it.
  bool alwaysSetsCode = false;
  int skipWhenCode = 0;
};
struct CheckPhase {
  bool runsAlways = false;  // otherwise only while no earlier row failed
  std::vector<CheckRow> rows;
};
struct CheckTable {
  QString title;
  std::vector<CheckPhase> phases;
  std::vector<std::pair<int, QWidget*>> focus;  // focus code -> control
};
// The outcome of the last check of a form.
struct CheckResult {
  bool ok = true;
  QString message;  // the lines shown, each ended by CR
  int focusCode = 0;
  QWidget* focus = nullptr;  // the control of the focus code (it takes the focus when shown and enabled)
};

// The case work of a device form, without its controls: the form's kept
// state, its element table on the case and the steps of its Apply and
// Remove (the state file, the elements, the type list, the rollback copy
// of the group library, the menu marks, Corvane.LIB). ShadingDeviceForm is
// a DeviceCase; a caller that needs a form's work without the form (the
// PV awning rebuilt on a fetched model) builds one on the form's table and
// kept state. Messages go through the dialog seam as the form shows them.
class DeviceCase {
 public:
  DeviceCase(const DeviceFormTable& table, DeviceFormState& state);
  virtual ~DeviceCase();
  DeviceCase(const DeviceCase&) = delete;
  DeviceCase& operator=(const DeviceCase&) = delete;

  const DeviceFormTable& Table() const { return table_; }
  DeviceFormState& State() { return state_; }
  const DeviceFormState& State() const { return state_; }

  // Language text n.
  static QString T(int n);

  // ---- State file -----------------------------------------------------------
  // Reads the case's state file into the form state: window line, the
  // device of each position (Id 0 where there is no line; the other members
  // of such a record stay), kept lines, VentilatedGap. Problems of the file
  // are reported once in a message box (file and line).
  void GetWSSTATE();
  // 0 written; -1 without a state file (nothing written). A failed write is
  // reported.
  int SaveWSSTATE();
  // The window type of the state file's window line from the window-type
  // table (panes, name, gap width).
  void GetActiveWindow();
  // The name of the product of position p (and the slat width of a
  // between-pane venetian blind) from its supplier's library, which becomes
  // the current library.
  void readLayerProduct(int p);
  // What the active-system panel shows, read: the state file, the window
  // type and the product of each position that holds one.
  void readActiveSystem();
  // The supplier of a supplier-list entry made the current library and the
  // form's products of its kind and position read from it; false when the
  // library is missing (the list is then empty).
  bool readTypeList(std::string_view supplierEntry);
  void SetFunctionNames();
  // The state-file kinds the form owns (read into the state, not carried);
  // readOwnRecords takes what GetWSSTATE does not (kinds beyond 1 and 2),
  // appendOwnLines writes them after the device lines.
  virtual WSState::KindSet ownedKinds() const { return WSState::KindSet{1, 2}; }
  virtual void readOwnRecords(const WSState::Contents&) {}
  virtual void appendOwnLines(std::vector<std::string>&) const {}
  // The line of a layer record of the form's own kind in its position.
  virtual std::string ownDeviceLine(const LayerRecord& record) const;

  // ---- The element table --------------------------------------------------------
  // The form's element table (read from the case's files when the form
  // holds none).
  Shade::DeviceElements& elements();
  // The element table read again from the case's files (a table the form
  // held is dropped).
  Shade::DeviceElements& reloadElements();
  // The element (1..) named exactly `name`; 0 when absent.
  int elementNumber(const char* name);
  // Makes the element current, adding it when missing; false (after the
  // element form's message) when the element shown before is refused.
  bool makeCurrent(const char* name);
  // Types the text into the box of attribute n of the current element and
  // stores it.
  void setAttribute(int n, const std::string& text);
  // Removes each named element that is present, in order.
  bool removeElements(const std::vector<const char*>& names);
  // Removes the elements of every other exterior device.
  bool removeOtherExteriorDevices();
  // The element table's OK (checked, SURFACE.INP written, the engines
  // marked), then the table is dropped. False when it refused or was not
  // written (the table is kept, this form open).
  bool confirmElements();
  // Drops what Apply has changed in the element table when it cannot go on.
  void abandonElements();

  // ---- Libraries and marks ----------------------------------------------------------
  // Copies CorvaneGrp.Lib to CorvaneGrpC.Lib when it exists.
  void takeGroupRollback();
  // Saves the type list into the current supplier library (reported on failure).
  void saveTypeList();
  void dropGroupRollback();
  // Rebuilds the project's Corvane.LIB; problems are reported.
  void rebuildShadingLibrary();
  // Clears the check marks of the exterior entries other than the form's.
  void clearOtherExteriorMarks();
  // The menu marks of an applied device: the form's entry on, the other
  // exterior entries off.
  virtual void setAppliedMarks();

  // ---- Apply and Remove ---------------------------------------------------------------
  // What the form's Apply does beyond the engine's steps.
  struct ApplySteps {
    // The form's checks; false refuses (they have shown their message).
    std::function<bool()> check;
    // The building elements the device is placed against.
    std::vector<const char*> references;
    // The form's elements written into the element table; false when its
    // check refused one (its changes are dropped).
    std::function<bool()> placeElements;
    // The form's own changes of state and files, run once every check has
    // passed and the element table is confirmed, before the type list and
    // the state file are written.
    std::function<void()> commit;
  };
  // What the form's Remove does beyond the engine's steps.
  struct RemoveSteps {
    std::vector<const char*> elementsInOrder;  // the form's elements, removed in this order
    std::function<void()> commit;              // the form's own files, once the device is out
  };
  // Apply: without a change the form unloads and nothing is written.
  // Otherwise every check runs first, and a refusal writes nothing and
  // leaves the form open: the form's checks, a product chosen (no
  // message), the position's device of the form's own kind, the reference
  // elements present, the case's state file present. Then the form's
  // elements are placed, the other exterior devices' elements go and the
  // element table is confirmed (a refusal of the element form drops its
  // changes, writes nothing and leaves the form open); only then the form's
  // commit, the type list, the menu marks, the rollback copy dropped, the
  // state file, Corvane.LIB, and the form unloads. True when applied.
  bool applyDevice(const ApplySteps& steps);
  // Remove: refused (nothing written) without the case's state file; the
  // elements removed in order and the element table confirmed (a refusal
  // writes nothing); then the type list, the rollback copy dropped, the
  // position's device cleared from the state file, the form's menu entry
  // unchecked, the form's commit, and the form unloads. True when removed.
  bool removeDevice(const RemoveSteps& steps);
  // True when the case has its state file; otherwise a message says the
  // device cannot be stored and nothing is written.
  bool stateFilePresent();
  // True when the case has every named element; otherwise a message names
  // the missing ones (the device is placed against them) and nothing is
  // written.
  bool referenceElementsPresent(const std::vector<const char*>& names);
  // True when the device of the form's position is of the form's own kind.
  // The layer keeps the state file's device until a product is chosen; Apply
  // over another kind's line would write this device's elements under that
  // device's state line, so a message asks for a product and Apply stops.
  bool ownDeviceChosen();
  // False for a form that places no building elements (the element table
  // is neither changed nor confirmed by its Apply and Remove).
  virtual bool placesElements() const { return true; }
  // The title of the engine's own messages of Apply and Remove.
  virtual QString messageTitle() const { return T(table_.captionText); }
  // The form unloads itself (LoadedForm::Unload); nothing without a form.
  virtual void unloadForm() {}
  // ownDeviceChosen has asked for a product (the form puts the focus on
  // its type list).
  virtual void productAsked() {}

 protected:
  const DeviceFormTable& table_;
  DeviceFormState& state_;

 private:
  std::unique_ptr<Shade::DeviceElements> elements_;
};

class ShadingDeviceForm : public QDialog, protected DeviceCase {
 public:
  using DeviceCase::State;
  using DeviceCase::Table;
  using DeviceCase::GetWSSTATE;

  // ---- Controls of the template (design names) ------------------------------
  std::vector<QLineEdit*> box;       // geometry boxes box_a, box_b, ... of the form
  // Letter labels a..f (0..5) and the label of eboxTrans (4); the object
  // names are the design's Label1_0 .. Label1_7.
  std::array<QLabel*, 8> letterLabel{};
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;          // label of eboxAbs
  QLabel* Label5 = nullptr;          // label of eboxEmitt
  QLineEdit* eboxTrans = nullptr;    // fabric values, whole percent
  QLineEdit* eboxAbs = nullptr;
  QLineEdit* eboxEmitt = nullptr;
  QCheckBox* chkNisch = nullptr;     // niche mounting
  QPushButton* bOK = nullptr;        // Apply
  QPushButton* bCancel = nullptr;
  QPushButton* cbDelete = nullptr;   // Remove
  QPushButton* FormulärHjälp = nullptr;
  QLabel* Image1 = nullptr;

  // Product area.
  QLabel* Companylabel = nullptr;    // label of the supplier list
  QComboBox* Companies = nullptr;    // supplier list
  QComboBox* cmbType = nullptr;      // type list, editable
  QComboBox* Cmbcolour = nullptr;    // hidden colour list (DeviceFormTable::colourList)
  // The four product-area buttons are named by their role here; their
  // object names are each form's design names (DeviceFormTable::buttonNames),
  // which differ between the form families.
  QPushButton* newTypeButton = nullptr;     // new type / store new type
  QPushButton* deleteTypeButton = nullptr;  // delete type
  QPushButton* FabricsClass = nullptr;
  QPushButton* productButton = nullptr;     // product information
  QPushButton* glossaryButton = nullptr;
  QGroupBox* Frame1 = nullptr;       // hidden activation frame
  QLabel* FIASID = nullptr;
  QLabel* FIASNAME = nullptr;
  QPushButton* FIASACTIVATE = nullptr;
  QPlainTextEdit* Text1 = nullptr;   // hidden information box of a new type

  // Active-system panel.
  QGroupBox* ActiveSystem = nullptr;
  QLabel* TASWindow = nullptr;
  QLabel* TASWNAme = nullptr;
  QLabel* TASWID = nullptr;
  QLabel* TASWNG = nullptr;
  QLabel* TASWSpalt = nullptr;
  QLabel* ASWNAME = nullptr;
  QLabel* ASWID = nullptr;
  QLabel* ASWNG = nullptr;
  QLabel* ASWSPALT = nullptr;
  QLabel* DF = nullptr;
  QLabel* TDFGAP = nullptr;
  QLabel* DFGap = nullptr;
  QLabel* TASUSSK = nullptr;
  QLabel* TASUSSKNAME = nullptr;
  QLabel* TASUSSKID = nullptr;
  QLabel* TASUSSKFUNKTION = nullptr;
  QLabel* ASUSSKNAME = nullptr;
  QLabel* ASUSSKID = nullptr;
  QLabel* ASUSSKFUNKTION = nullptr;
  QLabel* TASMSSK = nullptr;
  QLabel* TMSSKNAME = nullptr;
  QLabel* TASMSSKID = nullptr;
  QLabel* TASMSSKFunktion = nullptr;
  QLabel* TASMSSKWIDTH = nullptr;
  QLabel* ASMSSKNAme = nullptr;
  QLabel* ASMSSKID = nullptr;
  QLabel* ASMSSKFUNKTION = nullptr;
  QLabel* ASMSSKWidth = nullptr;
  QLabel* TASINVSSK = nullptr;
  QLabel* TASINVName = nullptr;
  QLabel* TASINVID = nullptr;
  QLabel* TASINVFUNKTION = nullptr;
  QLabel* ASINAMe = nullptr;
  QLabel* ASIID = nullptr;
  QLabel* ASIFUNKTION = nullptr;

  // ---- Public operations -----------------------------------------------------
  // Captions of the active-system panel in the current language; hides the
  // gap-width heading and value.
  void SetSvEnText();
  // Reads the state file and fills the panel of `form` (the form itself).
  void ShowActiveSystem(int kind, int position, ShadingDeviceForm& form);
  // Index (from 1) of the record's product in AllShadeTypes; 0 when none or
  // when the id is negative.
  int FindAllShadingType(const LayerRecord& record) const;
  // The form's typed-number test; the template's is the digit test (only
  // digits 0..9; the empty text passes).
  virtual bool ValueOk(const QString& text) const;
  // The character test of typed numbers: only digits, the decimal separator
  // of TORVE1::DecimalFlag (with `decimals`) and "-" (with `minus`), in any
  // number and order; `emptyOk` accepts the empty text. A lone separator is
  // refused. Nothing is trimmed.
  static bool NumberCharsOk(const QString& text, bool decimals, bool minus, bool emptyOk);
  // True when the trimmed text, the decimal separator of TORVE1::DecimalFlag
  // read as a point, is one plain number (digits with at most one separator
  // and a leading sign): what a state or element file gets back as typed.
  // "1.2.3" passes the character test but is no number.
  static bool IsOneNumber(const QString& text);

  // ---- Events ----------------------------------------------------------------
  // Apply and Remove of every device form: the form gives its steps
  // (applySteps, removeSteps), the engine runs them in one order (see
  // applyDevice and removeDevice).
  void bOK_Click();
  void cbDelete_Click();
  void bCancel_Click();
  void chkNisch_Click();
  void Companies_Click();
  void cmbType_Click();
  void cmbType_Change();
  void cmbType_GotFocus();
  void FIASACTIVATE_Click();
  void NewType_Click();
  void DeleteType_Click();
  void FabricsClass_Click();
  void ProductInfo_Click();
  void Glossary_Click();
  void ShowFormHelp();

  // The last run of a check (CheckGeometry, CheckFabric).
  const CheckResult& LastCheck() const { return lastCheck_; }
  // Runs the table's phases; when a row fails, its lines are shown in one
  // warning box and the control of the focus code takes the focus when it
  // is shown on `owner` and enabled (no control without an owner).
  static CheckResult ShowCheck(const CheckTable& table, const QWidget* owner);

  // The plain local text of a number (the user's decimal separator, a
  // leading zero before a fraction, 7 digits for a single, 15 for a double),
  // as the boxes show numbers.
  static QString LocalNumber(double value);
  static QString LocalNumber(float value);
  // The text of a number for the element and state files: general number
  // form with a decimal point.
  static std::string FileNumber(double value);

  // Where every device form takes its element table from: by default the
  // element form's editor on the current case (Shade::EditCurrentCaseElements);
  // an empty source restores it. A test gives another table to compare.
  using ElementSource = std::function<std::unique_ptr<Shade::DeviceElements>()>;
  static void SetElementSource(ElementSource source);

 protected:
  ShadingDeviceForm(const DeviceFormTable& table, DeviceFormState& state);
  ~ShadingDeviceForm() override;

  // Builds the template's controls, the given geometry boxes and the
  // layout; a concrete form adds its own controls to `ownArea` first (above
  // the product lists) or to `lowerArea` (below the product lists).
  void buildTemplate(const std::vector<const char*>& boxNames, QWidget* ownArea, QWidget* lowerArea = nullptr);
  // The grid of the geometry boxes: row i holds the letter label, box i and
  // its unit label.
  QGridLayout* GeometryGrid() const { return geometryGrid_; }
  // The unit label ("cm", "°") beside geometry box i.
  QLabel* UnitLabel(std::size_t i) const { return i < unitLabels_.size() ? unitLabels_[i] : nullptr; }
  // The element table's setAttribute beside the widget's.
  using QDialog::setAttribute;
  using DeviceCase::setAttribute;
  // The concrete form unloads itself (LoadedForm::Unload).
  void unloadForm() override = 0;
  // The type list takes the focus when it is shown and enabled.
  void productAsked() override;
  virtual ApplySteps applySteps() = 0;
  virtual RemoveSteps removeSteps() = 0;
  // The fabric check of a new type.
  virtual bool CheckFabric() = 0;
  // A product's values into the form's boxes; the template's shows the
  // fabric boxes (transmittance, absorptance, emittance) whatever the use.
  virtual void showTypeValues(const Shade::ShadeType& type, TypeValues use);
  // The boxes a new type is typed into (enabled, light and "0" while the
  // entry is open); the template's are the three fabric boxes.
  virtual std::vector<QLineEdit*> typeEntryBoxes() const;
  // A new type's record from the boxes, after the engine has set its kind,
  // position, id, name and the fabric codes; the template's takes the three
  // fabric boxes.
  virtual void fillNewType(Shade::ShadeType& type) const;

  // ---- Hooks of the shared handlers (the defaults are the exterior forms') --
  // The type choice: placementAccepted runs first (false stops the choice
  // after its own message); afterTypeChosen runs once a listed type has been
  // entered as the form's device (the trial property calculation).
  virtual bool placementAccepted() { return true; }
  virtual void afterTypeChosen() {}
  // The supplier choice has listed its types; `index` (from 1) is the case's
  // type among them, 0 when none. Not called while the opening fills the lists.
  virtual void supplierChosen(int /*index*/) {}
  // The panel has shown the case's device between the panes.
  virtual void betweenPaneDeviceShown(const LayerRecord&) {}
  // The activation of a type with an id above 0, before the panel row is set.
  virtual void activating() {}
  // New type: the boxes made editable and preset ("0") on entering, locked on
  // leaving (the template's are those of typeEntryBoxes); the list entry of
  // the new id; after the record is added (or no id was free).
  virtual void newTypeBoxes(bool entering);
  virtual QString newTypeEntry(int id) const;
  virtual void newTypeStored() {}
  // The type list became empty by a deletion.
  virtual void typeListEmptied();
  // The opening's supplier list: fills Companies and sets `index` to the
  // entry to select (the default lists the suppliers of the form's kind and
  // position and the case's supplier, Shade::FillSupplierList).
  virtual void fillSupplierList(int& index);
  // The opening found no current supplier library; the default is the
  // table's information box.
  virtual void reportMissingLibrary();
  // The function name the panel and the activation show for a device of a
  // kind in a position; the default is FunctionNames by kind alone.
  virtual QString functionName(int kind, int position) const;
  // A new type's entry is about to open (the first press of the new-type
  // button, before anything changes).
  virtual void newTypeStarting() {}
  // True while the opening fills the supplier list (Companies_Click stops
  // after reading the types).
  bool SupplierListLoading() const { return supplierListLoading_; }

  // ---- Opening steps (in the order an opening runs them) --------------------
  // Supplier label 531 and tooltip 537, NewTypeMode 0, the fabric-class button hidden
  // with its caption and suffix, the function names.
  void openingPrepare();
  // The template's captions and tooltips; `fabricLabels` false leaves
  // Label1(4), Label4 and Label5 to the form.
  void setTemplateCaptions(bool fabricLabels);
  // The apply and remove captions: `word` followed by " på"/" av" (Swedish)
  // or " on"/" off".
  void setApplyCaptions(const QString& word);
  // Fills the supplier and type lists for the form's kind and position and
  // selects the case's type; a missing library shows the table's box.
  void LoadTypeList();
  // X0, Y0, Z0 of the facade (mm): X0 = 1000 x (X of "OWleft" + A of
  // "Revleft"), Y0 = 1000 x A of "OWleft", Z0 = 1000 x (B + Z of "OWleft");
  // a missing element counts 0 (Apply refuses without them).
  void takeFacadeReferences();
  // The product of the exterior layer selected back (opening read-back).
  void selectLayerType();

  // ---- Active-system panel ---------------------------------------------------
  void ShowPanelRow(QLabel* windowHeading, QLabel* ventilated, QLabel* gapHeading, QLabel* gapValue, int gapWidth);

  // ---- Checks ---------------------------------------------------------------
  // Runs the check (ShowCheck with this form) and keeps its outcome (LastCheck).
  bool RunCheck(const CheckTable& table);
  // Row helpers: the texts joined into a message line; a box that is empty
  // (trimmed) or fails the digit test; a box that fails the digit test
  // (empty passes); the number a box holds (Val, 0 when empty).
  static std::function<QString()> Line(std::initializer_list<QString> pieces);
  static std::function<bool()> EmptyOrNotDigits(const QLineEdit* b);
  static std::function<bool()> NotDigits(const QLineEdit* b);
  static std::function<double()> NumberIn(const QLineEdit* b);
  // A box that is empty (trimmed) or whose untrimmed text `ok` refuses.
  static std::function<bool()> FormatFails(const QLineEdit* b, std::function<bool(const QString&)> ok);
  // The template's syntax rows of the geometry check, in order: the letter
  // boxes (e may be empty; f has code 25), the type list, the three fabric
  // boxes; and the focus of every code the template's checks use.
  std::vector<CheckRow> TemplateSyntaxRows() const;
  // The range rows of the fabric boxes (codes 14 to 17): transmittance,
  // absorptance, emittance and their sum, the range texts following texts
  // 77 and kAbsorptanceText, `sumText` naming the second quantity of the
  // sum line.
  std::vector<CheckRow> FabricRangeRows(const QString& transmittanceRange, const QString& absorptanceRange,
                                        int sumText) const;
  std::vector<std::pair<int, QWidget*>> TemplateFocus() const;
  // The template's fabric check of a new type (title: the table's
  // fabricCheckTitle). `rangesAlways`: the range rows run also after a
  // syntax failure; `transmittanceRange` follows text 77 in its range line.
  CheckTable TemplateFabricChecks(bool rangesAlways, const QString& transmittanceRange) const;

  // ---- Apply and Remove helpers ---------------------------------------------
  // The fabric boxes as element attributes: back absorptance the
  // transmittance (a shading screen's transmittance), front absorptance the
  // product's absorptance, emittance on both sides; all with a decimal point.
  struct ElementOptics {
    std::string backAbsorptance, frontAbsorptance, emittance;
  };
  ElementOptics fabricOptics() const;
  // One element made current (added when missing) and written in the order
  // A, b, X, Y, Z (metres), zenith (degrees), back absorptance, front
  // absorptance, front and back emittance. False when the element form
  // refused the element shown before (nothing written on this element).
  struct ElementPlace {
    double a = 0, b = 0, x = 0, y = 0, z = 0, zenith = 0;
  };
  bool placeElement(const char* name, const ElementPlace& place, const ElementOptics& optics);
  // Shows the table's picture in Image1 (nothing when the file is missing).
  void showPicture();

  // The whole number of a value, halves to even; 0 for a value beyond the
  // range of whole numbers.
  static int WholeOf(double value);
  // A box's text trimmed, as Windows-1252 bytes.
  static std::string boxText(const QLineEdit* b);
  // The value of a box read with Val (point decimals, 0 when none).
  static double valOf(const QLineEdit* b);
  // The same for a text.
  static double valOfText(const QString& text);
  // The value of a box read with either separator.
  static double decimalOf(const QLineEdit* b);
  // Sets a type-list text without running its change guard.
  void setTypeText(const QString& text);
  void selectTypeEntry(int index);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setFabricBoxesEditable(bool editable);
  void fillTypeEntries();
  void showLayerOptics(int index, TypeValues use);

  CheckResult lastCheck_;
  std::vector<QLabel*> unitLabels_;
  QGridLayout* geometryGrid_ = nullptr;
  bool settingTypeText_ = false;
  bool supplierListLoading_ = false;
  bool libraryFound_ = false;
  bool resizing_ = false;
};
