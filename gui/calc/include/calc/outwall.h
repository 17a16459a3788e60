// The outer-wall form OutWall of the quick room: the U-value of the outer
// wall and a light, medium or heavy construction for three groups of the
// room's template elements.
//
//   group              light           medium          heavy          elements
//   outer wall         "Ytter lett"    "Ytter mellan"  "Ytter tung"   OWleft OWright OWdown OWup
//   inner walls        "Insida lett"   "Insida mellan" "Insida tung"  LeftW RightW Back
//   floor and ceiling  "Golv lett"     "Golv mellan"   "Golv tung"    Floor Ceiling
//
// A construction type is the first WALLS.LIB type whose name contains the
// word (exact case); an element the first element-list entry containing its
// name. Option buttons are control arrays whose indexes other forms use:
//   outer wall  rbLight[0]  rbmean[3]  rbHeavy[0]
//   inner walls rbLight[1]  rbLight[3] rbHeavy[1]
//   floor/ceil. rbLight[4]  rbLight[2] rbHeavy[2]
// (rbmean has only index 3; rbmean[0..2] are null.)
//
// Loading (also hidden) reads the case's elements as the element form does
// (an editor of them the form keeps, "Floor" current), sets the options
// from the constructions of "OWleft", "LeftW" and "Floor" ("lett" light,
// "mellan" medium, anything else heavy), reads the project's OPAQUE.LIB and
// WALLS.LIB and shows the U value of the chosen outer type, 1 / (0.17 + sum
// thickness / (k x 1000)), with three decimals. The work of the Load and
// the OK are OutWallInput's, which the g-value form uses without this form.
//
// OK (bOk_Click): checks the U box (0 < U <= 1.5); fits the insulating layer
// (the last layer with k <= 0.048 W/mK) of each of the three outer types to
// the U value (whole millimetres, halves to even; grown while the type's U
// would exceed 1.5); rewrites the project's WALLS.LIB with every type
// (thicknesses as whole millimetres); gives the ten elements their group's
// type through SetWall; confirms the element form (SURFACE.INP written, the
// engines marked); copies WALLS.LIB into the case folder; unloads the form.
// A failed check shows one warning (title language text 111) and leaves the
// form loaded with nothing written.
//
// Where the library cannot carry the fitting, the form says so instead of
// writing a wrong wall: a layer whose material OPAQUE.LIB lacks makes its
// type's U value unknown (the U box stays empty for it) and keeps such an
// outer type unfitted; a WALLS.LIB that could not be read whole (types or
// layers the reader had to drop) is reported when the form loads and is not
// rewritten by OK, so nothing it held is lost; a missing type or element is
// named in one message and left as it was.
#pragma once

#include "calc/outwallinput.h"
#include "foundation/loadedform.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QResizeEvent;

class OutWall final : public LoadedForm<OutWall> {
 public:
  // ---- Tables (rebuilt by every load; OutWallInput::Walls) -----------------
  // WALLS.LIB in type-number order, OPAQUE.LIB in file order, and the index
  // (1..layerCount) of the insulating layer of the type fitted last (0 when
  // it had none).
  const std::vector<OutWallInput::WallType>& Types() const { return walls_.types; }
  const std::vector<OutWallInput::OpaqueMaterial>& Materials() const { return walls_.materials; }
  int InsulatingLayer() const { return walls_.insulatingLayer; }

  // ---- Controls (design names) --------------------------------------------
  QGroupBox* Frame1 = nullptr;  // outer wall
  QGroupBox* Frame2 = nullptr;  // inner walls
  QGroupBox* Frame3 = nullptr;  // floor and ceiling
  QLineEdit* mebUval = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  std::array<QRadioButton*, 5> rbLight{};
  std::array<QRadioButton*, 4> rbmean{};  // only [3]
  std::array<QRadioButton*, 3> rbHeavy{};
  QPushButton* bOK = nullptr;
  QPushButton* bCancel = nullptr;
  QPushButton* Command1 = nullptr;       // glossary, help topic 11999
  QPushButton* FormulärHjälp = nullptr;  // help topic 12113

  void Form_Load();

  // ---- Public procedures -----------------------------------------------------
  // A plain unsigned decimal number in the separator of TORVE1::DecimalFlag
  // ("," for 1, "." otherwise): not empty, not the separator alone, only
  // digits and separators (several separators pass).
  bool ValueOk(const QString& text) const;
  // Makes the first element whose list entry contains `element` current in
  // the element form's work and selects in its construction list the first
  // entry containing `typeName`. False, with nothing chosen, when either is
  // not found or the element form refuses the selection.
  bool SetWall(const QString& element, const QString& typeName);
  // The element form's work as the form holds it (OutWallInput::Walls);
  // none after its OK ran.
  const SurfaceInput::Editor* Elements() const { return walls_.elements.get(); }
  // OK, as described above.
  void bOk_Click();

  // ---- Events ----------------------------------------------------------------
  // Unloads the form; nothing is written.
  void bCancel_Click();
  void Command1_Click();
  void FormulärHjälp_Click();


 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LoadedForm<OutWall>;
  OutWall();
  // The groups' choices as the buttons show them.
  OutWallInput::Choices choices() const;

  OutWallInput::Walls walls_;  // what the Load read: libraries, the element form's work
};
