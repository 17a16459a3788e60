// The curtain (moveable insulation) library of a project, MOVEINS.LIB: the
// form MoveIns (caption "Curtains": the types in a grid, Add, Change,
// Delete; OK writes the file) and its one-type dialog AddMoveIns. Fixed
// English texts.
//
// A type is its number, solar transmittance %, absorptance % and R-value
// m2,K/W. Elements name a curtain by the position of its line in the file
// (attributes 21 and 28), so the form never moves a line that an element of
// any case of the project names: deleting a type is refused when an element
// names its line or any line after it, and adding a type into a gap of the
// numbering is refused when an element names a line from the insertion on;
// either message names the cases and their elements. OK with no type left
// deletes MOVEINS.LIB.
//
// Driven by code:
//   MoveIns& m = MoveIns::Load();
//   m.MoveInsList->setRow(2);
//   m.Command3D2_Click();   // delete row 2 (no question)
//   m.Command1_Click();     // write, unload
#pragma once

#include "foundation/loadedform.h"

#include <QString>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class MoveIns final : public LoadedForm<MoveIns> {
 public:
  enum Column { Number, Transmittance, Absorptance, RValue, ColumnCount };

  FlexGrid* MoveInsList = nullptr;
  QPushButton* Command3D1 = nullptr;  // Add
  QPushButton* Command3D4 = nullptr;  // Change
  QPushButton* Command3D2 = nullptr;  // Delete
  QPushButton* Command1 = nullptr;    // OK
  QPushButton* Command2 = nullptr;    // Cancel
  QPushButton* Command3 = nullptr;    // Help, disabled

  static constexpr const char* kCaption = "Curtains";

  void Form_Load();
  void Command3D1_Click();  // Add
  void Command3D4_Click();  // Change
  void Command3D2_Click();  // Delete
  void Command1_Click();    // OK
  void Command2_Click();    // Cancel
  void reject() override;

  // Writes MOVEINS.LIB from the grid (deletes it with no type); false, with
  // a message, when it cannot.
  bool MoveInsToFile();
  // True when no element of any case names the line `position` or a later one.
  bool PositionsFree(int position, QString* cases = nullptr) const;
  void SelectFirstRow();

  // Called by AddMoveIns's OK: the new type (add) or the current row's new
  // values (change); false when the add would move a line in use (message
  // shown).
  bool AddType(const QString& number, const QString& transmittance, const QString& absorptance, const QString& r);
  void ChangeType(const QString& transmittance, const QString& absorptance, const QString& r);

  int TypeCount = 0;
  bool Changed = false;

 private:
  friend class LoadedForm<MoveIns>;
  MoveIns();
  void openDialog(bool add);
};

class AddMoveIns final : public LoadedForm<AddMoveIns> {
 public:
  QLabel* Label4 = nullptr;  // "MI-type: n" (add) / "MI-no: n" (change)
  QLineEdit* Solar = nullptr;
  QLineEdit* Absorp = nullptr;
  QLineEdit* RValue = nullptr;
  QPushButton* Command1 = nullptr;  // OK
  QPushButton* Command2 = nullptr;  // Cancel
  QPushButton* Command3 = nullptr;  // Help, without action

  static constexpr const char* kAddCaption = "Add Moveable Insulation";
  static constexpr const char* kChangeCaption = "Change Moveable Insulation";

  void Form_Load() {}
  // The check: one message (title "MESSAGE") with a line per failing box,
  // focus on the first; true when all pass.
  bool ValueOkMoveIns();
  void Command1_Click();
  void Command2_Click();

 private:
  friend class LoadedForm<AddMoveIns>;
  AddMoveIns();
};
