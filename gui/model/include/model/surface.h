// The building-element form Surface: the element table of the current case
// and the operations through which the rest of the front end changes the
// room model.
//
// The table (names and 28 attributes per element, numbered in
// foundation/elementfile.h's SurfaceAttr) lives in the loaded form. Loading
// the form reads the case's SURFACE.INP; OK (Command1_Click) checks the
// current element, writes SURFACE.INP, marks all six engine modules of the
// case to run again and unloads the form, which discards the table.
//
// Driven by code, the form stays hidden:
//
//   auto& s = Surface::Load();                 // reads TORVE1::CasePath/SURFACE.INP
//   if (!s.SelectElement("Fin1"))              // whole-name lookup
//     s.AddShade("Fin1");                      // new element, made current
//   s.Zenith->setText("90");
//   s.DoSurfaceInput(s.Zenith, 2);             // store the box as attribute 2
//   s.M_Wind->setCurrentIndex(1);              // combo choices store themselves
//   s.Command1_Click();                        // check, write, mark, unload
//
// Stores always go to the current element (the selected SurfList entry);
// while the form fills its own controls (the showing flag) nothing is
// stored. List entries read "<number padded to 3>| <name>"; entry row k is
// element k + 1.
//
// Departures from the old form, all in the direction of keeping data:
// - Elements are found by their whole name (FindElement, SelectElement,
//   RemoveShade): "Fin1" never finds "Fin10".
// - The table holds at most 100 elements: AddShade at 100 shows
//   "No more than 100 building elements can be held" and adds nothing.
// - AddShade and RemoveShade select an element through SurfList_Click, so
//   the current element is checked first. When the check refuses it,
//   nothing is added or removed (the check's message has been shown) and
//   they return false.
// - A library number that a combo does not list shows "Error in GetListIndex "
//   (title "FATAL ERROR") with the combo and value, leaves the combo without
//   a choice and keeps the attribute as it was; the program goes on.
// - SURFACE.INP that cannot be read whole is reported in one message box
//   (file and line of every problem) when the form loads; empty name lines
//   of the file are dropped at once (a write drops them anyway), so list
//   rows and elements always correspond.
// - A failed write of SURFACE.INP is reported; the form then stays loaded
//   and nothing is marked.
// - With the decimal-comma setting (TORVE1::DecimalFlag 1) a number typed
//   with a comma is stored with a point and the check judges it so; with
//   the point setting a comma stays a foreign character. Stored values are
//   shown as stored (with a point), since other forms read the boxes.
// - Names typed for Add, Insert, Copy and Rename are trimmed; a name of
//   blanks only, one holding a TAB, a line break or another control
//   character, or a character Windows-1252 lacks is refused with a message
//   naming the fault (SURFACE.INP holds one name per line, in that code).
// - Copy at 100 elements shows the limit message and copies nothing.
// - The volume combos are drop-down lists: a typed text could not reach the
//   volume code anyway.
//
// The shown dialog: the list buttons Add (Command3D1), Insert (Command3D4),
// Copy (Command3D3), Delete (Command3D2) and Rename (Command3D5) ask for a
// name through TORVE1::ShowInputBox (at most 10 characters) or, for Delete,
// for a confirmation; Cancel (Command2, also Esc) asks "Do you want to save
// changes ?" under "SURFACES" once anything has changed: Yes saves as OK
// does, No unloads without writing, Cancel keeps the form. The Help button
// stays invisible and disabled, as designed.
//
// All texts of the form are fixed; it takes none from the language table.
#pragma once

#include "foundation/elementfile.h"
#include "foundation/loadedform.h"
#include "model/surfaceinput.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class Surface final : public LoadedForm<Surface> {
 public:
  // ---- Controls (design names) -------------------------------------------
  QLabel* Label40 = nullptr;
  QListWidget* SurfList = nullptr;      // one entry per named element
  QPushButton* Command3D1 = nullptr;    // "&Add"
  QPushButton* Command3D4 = nullptr;    // "&Insert"
  QPushButton* Command3D3 = nullptr;    // "Co&py"
  QPushButton* Command3D2 = nullptr;    // "&Delete"
  QPushButton* Command3D5 = nullptr;    // "&Rename"
  QPushButton* Command1 = nullptr;      // "&OK"
  QPushButton* Command2 = nullptr;      // "&Cancel"
  QPushButton* Command3 = nullptr;      // "&Help", invisible and disabled

  QGroupBox* Frame3D1 = nullptr;        // geometry; enabled while an element is current
  QComboBox* Shape = nullptr;           // attribute 1, positions 0..4
  QLineEdit* Zenith = nullptr;          // 2
  QLineEdit* Azimuth = nullptr;         // 3
  QLineEdit* X = nullptr;               // 4
  QLineEdit* Y = nullptr;               // 5
  QLineEdit* Z = nullptr;               // 6
  QLineEdit* A = nullptr;               // 9..14
  QLineEdit* B = nullptr;
  QLineEdit* C = nullptr;
  QLineEdit* D = nullptr;
  QLineEdit* E = nullptr;
  QLineEdit* F = nullptr;
  QLabel* Label13 = nullptr;            // "A".."F" above the dimension boxes
  QLabel* Label14 = nullptr;
  QLabel* Label15 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label17 = nullptr;
  QLabel* Label18 = nullptr;
  QComboBox* front = nullptr;           // "", "Ground", "Outdoor", "Volume 1".."Volume 8"
  QComboBox* back = nullptr;            // "", "Outdoor", "Volume 1".."Volume 8"
  QLabel* Label43 = nullptr;            // front volume code (attribute 7), hidden
  QLabel* Label44 = nullptr;            // back volume code (attribute 8), hidden

  QGroupBox* MainWallFrame = nullptr;   // opaque main section
  QLabel* Label1 = nullptr;
  QComboBox* M_Wall = nullptr;          // "", "0  | Shading screen", WALLS.LIB types (15)
  QLabel* Label22 = nullptr;            // "Absorptance front:" / "Absorptance:"
  QLineEdit* M_AbsF = nullptr;          // 16
  QLabel* Label23 = nullptr;            // " %  back:" / " % Trans:"
  QLineEdit* M_AbsB = nullptr;          // 17
  QLabel* Label24 = nullptr;
  QLineEdit* M_EmmF = nullptr;          // 18
  QLabel* Label26 = nullptr;
  QLineEdit* M_EmmB = nullptr;          // 19
  QGroupBox* MainWinFrame = nullptr;    // transparent main section
  QLabel* Label35 = nullptr;
  QComboBox* M_Wind = nullptr;          // "", Wndtp.LIB types (20)
  QLabel* Label36 = nullptr;
  QComboBox* M_MovIns = nullptr;        // "", MOVEINS.LIB lines (21)

  QGroupBox* HoleWallFrame = nullptr;   // opaque hole section (shape 2 only)
  QLabel* Label34 = nullptr;
  QComboBox* H_Wall = nullptr;          // "", WALLS.LIB types (22)
  QLabel* Label33 = nullptr;
  QLineEdit* H_AbsF = nullptr;          // 23
  QLabel* Label32 = nullptr;
  QLineEdit* H_AbsB = nullptr;          // 24
  QLabel* Label30 = nullptr;
  QLineEdit* H_EmmF = nullptr;          // 25
  QLabel* Label29 = nullptr;
  QLineEdit* H_EmmB = nullptr;          // 26
  QGroupBox* HoleWinFrame = nullptr;    // transparent hole section (shape 2 only)
  QLabel* Label38 = nullptr;
  QComboBox* H_Wind = nullptr;          // "", Wndtp.LIB types (27)
  QLabel* Label37 = nullptr;
  QComboBox* H_MovIns = nullptr;        // "", MOVEINS.LIB lines (28)

  // ---- Loading -------------------------------------------------------------
  // Reads SURFACE.INP of TORVE1::CasePath and the project's WALLS.LIB,
  // WNDTP.LIB and MOVEINS.LIB (TORVE1::ProjectPath), shows element 1.
  void Form_Load();

  // ---- Operations other forms call ---------------------------------------
  // Removes the element named `name` (whole name, trimmed). False, and
  // nothing removed, when no element bears it or when the check of the
  // current element refuses the selection. Afterwards element 1 is current
  // (or the table is empty).
  bool RemoveShade(const QString& name);
  // Appends an element named `name` (trimmed), made current: shape 0 at the
  // origin, both sides outdoor, the shading screen with 70/20/87/87. Tests
  // neither the name nor duplicates (callers first look the name up). False,
  // and nothing added, at 100 elements or when the check of the current
  // element refuses the selection.
  bool AddShade(const QString& name);
  // OK: checks the current element; when it passes writes SURFACE.INP, marks
  // all six modules of the case to run again and unloads the form (the
  // instance is deleted later; do not use it afterwards). True when written.
  bool Command1_Click();
  // Stores attribute |n| (1..28) of the current element; nothing while the
  // showing flag is set. n = 1, 15, 20, 21, 22, 27, 28 take the form's own
  // combos (`control` unused); 20 and 27 also empty the curtain. Any other n
  // takes the trimmed text of `control`: a QLineEdit's text, or a QLabel's
  // caption (volume codes: n = -7 with Label43, n = -8 with Label44).
  void DoSurfaceInput(QWidget* control, int n);
  // Enter (13) stores the box: M_AbsB 17, M_AbsF 16, M_EmmB 19, M_EmmF 18.
  void M_AbsB_KeyPress(int keyAscii);
  void M_AbsF_KeyPress(int keyAscii);
  void M_EmmB_KeyPress(int keyAscii);
  void M_EmmF_KeyPress(int keyAscii);
  // ---- The shown dialog's buttons ----------------------------------------
  // Add: checks the current element, asks a name, appends a reset element.
  void Command3D1_Click();
  // Insert: as Add, the new element takes the current element's place.
  void Command3D4_Click();
  // Copy: checks the current element, asks a name, appends a copy of it.
  void Command3D3_Click();
  // Delete: asks "Do you want to delete the surface <entry>  ?" and removes
  // the current element on Yes.
  void Command3D2_Click();
  // Rename: asks a new name for the current element.
  void Command3D5_Click();
  // Cancel: unloads; after a change first asks whether to save.
  void Command2_Click();
  // Esc and closing the window run Cancel.
  void reject() override;

  // Makes the selected SurfList entry the current element (also run by
  // every change of the selection). Unless the showing flag is set, the
  // current element is checked first; a refusal puts the selection back.
  void SurfList_Click();

  // The list row of the element named exactly `name` (trimmed), -1 if none.
  int FindElement(const QString& name) const;
  // Selects that element (running SurfList_Click); false when absent or
  // refused by the check.
  bool SelectElement(const QString& name);

  // ---- Checks ------------------------------------------------------------
  // Tests the controls as they stand. Every failure adds its line to one
  // message box (title "Surface form check"); while the form is shown the
  // first failing control gets the focus. True when everything passes.
  bool CheckElement();

  // ---- Combo and box handlers (also for code that sets a combo) ----------
  // Setting a combo's current index to another row runs its handler (the
  // old Click); setting the row it already has runs nothing, so call the
  // handler directly to repeat a choice.
  void Shape_Click();
  void M_Wall_Click();
  void M_Wind_Click();
  void M_MovIns_Click();
  void H_Wall_Click();
  void H_Wind_Click();
  void H_MovIns_Click();
  void front_Click();
  void back_Click();
  // Enter in the volume combos and their focus loss: store the volume code.
  void front_LostFocus();
  void back_LostFocus();
  // Enables A-F as shape needs them.
  void ShowShapeDimensions();
  // The row of the first entry whose number (text before " | ", trimmed)
  // equals the trimmed value. -1 after the "Error in GetListIndex " message.
  int GetListIndex(QComboBox& combo, const QString& value);

  // ---- Read access to the table -------------------------------------------
  int ElementCount() const { return count_; }
  int CurrentElement() const { return current_; }
  const std::string& ElementName(int element) const;
  // Attribute k (1..28) of element (1..100); empty outside.
  const std::string& Attribute(int element, int k) const;
  // The value of attribute k of an element (point decimals); 0 for element 0.
  double AttributeValue(int element, int k) const;
  // The element (1..) of the first list entry containing `name`, as the
  // quick-room and frame forms find their elements; 0 when none does.
  int ElementContaining(const char* name) const;
  const TORVE1::ElementTable& Table() const { return table_; }
  bool Changed() const { return changed_; }
  // Problems met reading SURFACE.INP when the form loaded.
  const std::vector<std::string>& LoadProblems() const { return loadProblems_; }

  // The fixed-text messages.
  static constexpr const char* kLimitMessage = "No more than 100 building elements can be held";
  static constexpr const char* kCheckTitle = SurfaceInput::kCheckTitle;
  static constexpr const char* kSameNameMessage = "A surface with the same name already exists";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class LoadedForm<Surface>;
  Surface();

  void fillLibraryCombos();
  void fillVolumeCombos();
  void fillShapeList();
  void rebuildList(int selectRow);
  void showCurrentElement();
  void emptyFields();
  void emptyTableView();
  // The section rules; `preferred` (an attribute number or 0) names the
  // choice just made, which wins when a window and a construction are both set.
  void applyMainRule(int preferred);
  void applyHoleRule(int preferred);
  void disableMainWall();
  void disableMainWin();
  void disableHoleWall();
  void disableHoleWin();
  void setSectionEnabled(QGroupBox* section, bool on);
  void resetBoxes(const std::array<QLineEdit*, 4>& boxes, int firstAttribute);
  void relabelAbsorptance();
  bool frontIsOutsideBoxes() const;
  void setFrontBoxesByVolume();
  void enableGeometry(bool on);
  void removeCurrent();
  // Removes the current element and shows element 1 (or the empty form).
  void removeCurrentAndShowFirst();
  void storeAttribute(int k, const std::string& value);
  // Check, write SURFACE.INP, mark the modules, unload: OK and Cancel's Yes.
  bool saveAndUnload();
  // Asks a new element name (prompt and title of the input box); the
  // trimmed name, or nothing when the answer is empty or refused (the
  // refusal has been shown).
  std::optional<std::string> askNewName(const char* prompt, const char* title);
  // Whether another element may be added; shows the limit message if not.
  bool roomForOneMore();
  // The list buttons' common ending: button states, list, changed flag.
  void afterGrowing(int selectRow);
  void applyDisabledColours();
  QString entryName(int row) const;
  static std::string comboNumber(const QComboBox& combo);

  TORVE1::ElementTable table_;
  int count_ = 0;
  int current_ = 0;  // 0 while no element is current
  bool changed_ = false;
  bool showing_ = false;
  bool fillingVolumes_ = false;
  bool revertingSelection_ = false;
  std::vector<std::string> loadProblems_;
};
