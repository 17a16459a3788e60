// The window-type form Wind_Types: the project's window-type library
// Wndtp.LIB (glazing packages of one to five panes with gas gaps), the
// U-value, g-value and solar transmittance of the selected type, and the
// working case's ventilated-window (double facade) settings.
//
// The form is used by people (the main window shows it modally) and by code
// on a hidden instance:
//
//   auto& w = Wind_Types::Load();     // fills the list, shows the case's type
//   w.List1->setCurrentRow(2);        // selecting runs List1_Click
//   w.Grid1->TextMatrix(1, 1);        // the glass of pane 1
//   w.Command10_Click();              // Apply: the case's window becomes the type
//
// Every selection and every layer change stores the layer grid into the
// shared window-type table (foundation/glazinglibs.h), rewrites Wndtp.LIB
// (the number and fields 1..20, each followed by a TAB), marks all engine
// modules of every case, writes the engines' window library Wndw.Lib and
// asks glazeprops for the properties; around that call the case's
// WSState.dat is saved to BWSSTATE.DAT, overwritten with the trial state and
// always restored. Save, Cancel and Apply close the form.
//
// What the form needs of the layers above gui/model (the engine-library
// writer of gui/run, the frame form's box_h, the quick-room form's box_d)
// reaches it through the hooks below, which the main window installs.
//
// SetSpectraType4 and SetSmartCalculation work on the shared glazing tables
// and the main window's state (mainmenus.h); they need no loaded form.
//
// Departures from the old form, all towards keeping data sound:
// - a type name holding "!", a quote, a comma or a TAB is refused with a
//   message (Wndw.Lib is read token by token, where these end or split a
//   name); blanks become "_" as before;
// - gap widths typed with a decimal comma are stored with a point;
// - Save and Apply refuse a type whose pane names a glass, or whose gap names
//   a gas, that the libraries do not hold (the engines would stop on it);
// - a Wndtp.LIB or WSState.dat that cannot be written is reported, and the
//   state file is restored from BWSSTATE.DAT even when the property call
//   fails; glazeprops' reason for a failed call is shown, without the log's
//   line of the call's time (one box per failed call: opening the form
//   calculates once, with the controls as the opening leaves them, where
//   the selection and the two option clicks of the opening each asked);
// - the U-value, g-value and solar transmittance shown are always the shown
//   type's own: a type shown without a calculation, or one that cannot be
//   calculated, shows none rather than the last type's (CalculateProperties).
#pragma once

#include "foundation/loadedform.h"
#include "foundation/wsstate.h"

#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

class FlexGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

class Wind_Types final : public LoadedForm<Wind_Types> {
 public:
  // ---- Controls (design names) ---------------------------------------------
  QListWidget* List1 = nullptr;  // sorted "07| Triple_low_e" entries
  // The layer grid: 5 columns, header row 0, layer rows 1..9: pane k in row
  // 2k-1 (column 0 number, "k*" for a spectral glass; 1 glass; 4 "Yes"/"No"
  // reversed coating), gap k in row 2k (column 2 gas; 3 width mm).
  FlexGrid* Grid1 = nullptr;
  QLabel* DirFront = nullptr;  // outside, above the grid
  QLabel* DirBack = nullptr;   // inside, below the grid
  QLabel* Label1 = nullptr;    // over the list
  QLabel* Label2 = nullptr;    // over the grid
  QPushButton* Command1 = nullptr;   // add type
  QPushButton* Command2 = nullptr;   // remove type
  QPushButton* Command3 = nullptr;   // Save
  QPushButton* Command4 = nullptr;   // Cancel
  QPushButton* Command5 = nullptr;   // glossary
  QPushButton* Command6 = nullptr;   // add layer
  QPushButton* Command7 = nullptr;   // insert layer
  QPushButton* Command8 = nullptr;   // remove layer
  QPushButton* Command9 = nullptr;   // edit layer
  QPushButton* Command10 = nullptr;  // Apply
  QPushButton* Command11 = nullptr;  // glass library
  QPushButton* Command12 = nullptr;  // gas library
  QPushButton* FormularHjalp = nullptr;  // objectName "FormulärHjälp"; caption only
  QGroupBox* Frame2 = nullptr;           // the library buttons
  QGroupBox* Frame1 = nullptr;           // spectral-data choice
  std::array<QRadioButton*, 2> Option1{};
  QLabel* star = nullptr;         // "*" marker beside the grid
  QLabel* Explanation = nullptr;  // legend of the marker
  QGroupBox* FRameUGT = nullptr;  // the properties
  QLabel* FRameUGTCaption = nullptr;  // their heading, over two lines above the box
  QLabel* TUValue = nullptr;
  QLabel* TGValue = nullptr;
  QLabel* TTSol = nullptr;
  QLabel* UValue = nullptr;  // "###0.00"
  QLabel* GValue = nullptr;  // "###0.000"
  QLabel* Tsol = nullptr;    // "###0.000"

  // Ventilated window.
  QCheckBox* Check2 = nullptr;  // ventilated window / double facade
  QGroupBox* Frame3 = nullptr;
  QScrollBar* check1 = nullptr;  // the cavity gap, 0..pane count - 1
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;  // the gap number, "-- " for none
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label12 = nullptr;
  QLineEdit* Text1 = nullptr;  // upper opening cm
  QLineEdit* Text2 = nullptr;  // lower opening cm
  QLineEdit* Text3 = nullptr;  // extra pressure-drop coefficient
  QCheckBox* C_TControl = nullptr;
  QCheckBox* C_Flow = nullptr;
  QLabel* T_Flow = nullptr;
  QLineEdit* V_Flow = nullptr;  // l/s
  QLabel* M_Flow = nullptr;
  QLabel* T_Tcontrol = nullptr;
  QLineEdit* V_Tcontrol = nullptr;  // degrees C
  QLabel* M_Tcontrol = nullptr;
  QCheckBox* C_Height = nullptr;
  QLabel* T_Height = nullptr;
  QLineEdit* V_Height = nullptr;  // m
  QLabel* M_Height = nullptr;
  QLabel* W_Height = nullptr;  // red notice: facade height below the glazed height
  QGroupBox* F_Room = nullptr;
  std::array<QRadioButton*, 3> Option5{};

  // ---- Shared values ---------------------------------------------------------
  // Panes shown in the grid; the layer dialog AddGaGl raises it.
  static inline int PaneCount = 0;
  // What the layer dialog does: 101 + 2 x panes add, 200 + row insert,
  // 300 + row edit.
  static inline int LayerPositionCode = 0;
  // 6 while the form waits for the user; 1 opening, 2 list selection, 3
  // layer change: change events of controls the form fills do not recalculate.
  static inline int RecalculationGuard = 6;
  // The cavity gap Apply stored (check1, 0 for none).
  static inline int VentilatedGapNumber = 0;
  // The spectral-data choice: the index of Option1, written into field 8 of
  // every spectral glass (data type 4). Start-up sets it to 1.
  inline static int SpectralDataChoice = 0;
  // The switchable-window flag: 3 when the first pane of the window type
  // last given to SetSmartCalculation is a switchable glass (data type 5),
  // else 0; and that glass's name (empty when the flag is 0).
  inline static int SwitchableFlag = 0;
  inline static std::string SwitchableGlassName;

  // ---- Hooks the main window installs --------------------------------------
  struct WindowLibraryOutcome {
    bool written = true;         // Wndw.Lib was written
    bool panelessType = false;   // a named type has no panes (the writer has warned)
    std::string problem;         // why it was not written
  };
  // Reloads the glazing tables and writes the project's Wndw.Lib.
  static inline std::function<WindowLibraryOutcome()> WriteWindowLibrary;
  // Text of the frame form's box_h (frame width cm) and of the quick-room
  // form's box_d (window height with frame cm); each loads and unloads its form.
  static inline std::function<QString()> FrameWidthText;
  static inline std::function<QString()> WindowHeightText;

  // ---- The case's window state (GetWSSTATE) ----------------------------------
  // Kinds 1 and 2 and the ventilated-window line (kind 54, also in
  // Shade::VentilatedWindow); every line of kinds 3..53 and 55..100 is kept.
  WSState::Contents State;
  // The control lines (GetSCSTATE): state -1 means no line.
  struct ControlRecord {
    float state = -1;
    float value = 0;
  };
  std::array<ControlRecord, 2> Control{};
  std::vector<std::string> ControlKept;  // lines of kinds 1..19 and 21..100

  // ---- Loading and the list --------------------------------------------------
  void Form_Load();
  // Shows the selected type (also the list's click).
  void List1_Click();

  // ---- Buttons ---------------------------------------------------------------
  void Command1_Click();   // add a type
  void Command2_Click();   // remove the selected type
  void Command3_Click();   // Save
  void Command4_Click();   // Cancel
  // Esc and the title bar's close act as Cancel, so they keep the form open
  // while it may not be closed either.
  void reject() override { Command4_Click(); }
  void Command5_Click();   // glossary (help topic 11999)
  void Command6_Click();   // add a layer
  void Command7_Click();   // insert a layer
  void Command8_Click();   // remove a layer
  void Command9_Click();   // edit a layer
  void Command10_Click();  // Apply
  void Command11_Click();  // glass library
  void Command12_Click();  // gas library
  void Option1_Click(int index);

  // ---- Ventilated-window controls --------------------------------------------
  void check1_Change();
  void Check2_Click();
  void C_Flow_Click();
  void C_Height_Click();
  void Option5_Click(int index);
  // A change of Text1, Text2, Text3, V_Flow, V_Tcontrol or V_Height: checks
  // the box (message and lock-out when refused), recalculates when accepted.
  void VentBox_Change(QLineEdit* box);
  // The check alone: true when the box's text is accepted.
  bool CheckVentValue(QLineEdit* box);
  // (box_d - 2 box_h) / 100, metres.
  double GlazedHeight() const;

  // ---- State file --------------------------------------------------------------
  void GetWSSTATE();
  // Rewrites the case's WSState.dat from State (kinds 1, 2, 54 first, then
  // the kept lines). False, after a message, when it could not be written;
  // true also when there is no file (nothing to write).
  bool WriteWSState();
  void GetSCSTATE();
  bool WriteControlState();
  // The case's window type becomes n, with the pane rules.
  void SetCaseWindowType(int n);

  // The trial property calculation of the shown type (the end of a normal
  // selection): Wndw.Lib, BWSSTATE.DAT, trial state, glazeprops, restore.
  // The U-value, g-value and solar transmittance labels only ever show the
  // shown type's own results: a calculation that cannot be made (a type of
  // the library without panes, a library or state file that cannot be
  // written) leaves them as they are only while they were calculated for
  // this very type and its layers, and empties them otherwise. So does
  // showing a type without calculating it (a new type, the first type after
  // a removal).
  void CalculateProperties();

  // ---- Library -----------------------------------------------------------------
  // Writes Wndtp.LIB from the window-type table and marks every engine of
  // every case. False, after a message naming the file, when it failed.
  static bool SaveWindowTypes();
  // The lowest number 1..40 without a type; 0 when all are used.
  static int FirstFreeTypeNumber();
  // True when no element of any case of the project (attributes 20 and 27 of
  // SURFACE.INP) uses window type n.
  static bool WindowTypeUnused(int n);
  // The name a typed name becomes (trimmed, blanks to "_", one character
  // + "_Window"), or empty with *problem set when it cannot be used.
  static std::string TypeNameFromInput(const std::string& typed, std::string* problem);
  // Type number and name of a list entry "07| name".
  static int EntryNumber(const QString& entry);
  static QString EntryName(const QString& entry);

  // Sets field 8 of every glass of data type 4 in the loaded glass table
  // (rows 1 to TORVE2::GlassCount) to SpectralDataChoice. The callers then
  // rewrite Glasstp.INP with Glass_types::GlassToFile, which replaces it whole.
  static void SetSpectraType4(int index);
  // Prepares the front end for window type n of the project: the glass and
  // window-type tables reloaded; the between-pane and interior blind,
  // screen and pleated-curtain items unticked; the three shading buttons
  // enabled, ShadeBetween disabled for a one-pane type; all three disabled
  // and SwitchableFlag 3 when pane 1 is a switchable glass. A type number
  // outside 1..40 does the first steps without the pane test.
  static void SetSmartCalculation(int windowType);

  // Form state, readable for the main window and tests.
  int RememberedEntry() const { return remembered_; }
  bool CannotClose() const { return cannotClose_; }

 private:
  friend class LoadedForm<Wind_Types>;
  Wind_Types();
  void setCaptions();
  void fillTypeList();
  void showWindowType();
  void storeLayerGrid();
  void fillLayerGrid(int type);
  void clearLayerGrid();
  void setLegendCaption();
  void showSpectralOption(int type);
  void markSpectralPanes(int mode);
  void afterLayerChange();
  void openLayerDialog(int captionText, bool gapEnabled);
  void setupVentFrame();
  void enableGapInputs();
  void enableVentInputs(QLineEdit* refused);
  void loadVentSettings();
  void storeVentSettings(bool atApply);
  void applyPaneRules(int n);
  // Stores the layer grid; false, after a message naming the layer, when the
  // engines could not read the shown type from Wndw.Lib (a glass or gas the
  // libraries do not hold, a gap width that is no number from 0.1 to 1000).
  bool shownTypeReadable();
  void setTitleFor(int textNumber);
  // The shown type's number and stored fields, what the property labels
  // were calculated for; empties the labels when they belong to another.
  std::vector<std::string> shownTypeKey() const;
  void keepPropertiesOfShownTypeOnly();
  void clearProperties();
  int selectedTypeNumber() const;
  std::vector<QLineEdit*> ventBoxes() const;

  int remembered_ = 0;
  std::vector<std::string> propertiesKey_;  // what UValue, GValue and Tsol show the results of
  bool filling_ = false;
  bool adding_ = false;
  bool removing_ = false;
  bool cannotClose_ = false;
  bool loading_ = false;
  // While the form opens, the calculations its steps ask for are made once,
  // at the end of the opening.
  bool opening_ = false;
  bool calculationAsked_ = false;
};

namespace Shade {

// Makes the type of the selected Wind_Types.List1 entry the window type of
// the working case's element "Window" (through the element form's OK) and
// returns its number; 0 when nothing is selected or the element form could
// not be written (it has said why).
int ApplyWindowType();

// Text describing the window type of the working case's element "Window":
// language text 177, " : ", the type's name and the grid rows 1..9 of a
// hidden window-type form showing it (the non-empty cells of columns 1..4,
// each followed by a blank), CR LF between the parts; "Unknown !" when the
// element or its type is missing. Sets FirstGlassDataType.
std::string WindowTypeDescription();

// Data type ("1".."5") of the first pane's glass of the type last described.
inline std::string FirstGlassDataType;
// True when that glass is switchable (data type 5).
bool FirstGlassSwitchable();

}  // namespace Shade
