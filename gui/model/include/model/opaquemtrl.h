// The opaque-material library of a project, OPAQUE.LIB: the form OpaqueMtrl
// (caption "Opaka Material": the materials in a grid, Add, Edit, Delete; OK
// writes the file) and its one-material dialog AddOpaque. Fixed texts.
//
// A material is its number, name, conductivity W/(m K), specific heat
// Wh/(kg K) and density kg/m3. Materials numbered 47 or less are built in
// (shown, never edited or deleted); the user's own take 48 to 99, the lowest
// free number first, in number order. A material that a layer of WALLS.LIB
// names cannot be deleted; the message names the constructions that use it.
//
// The form's "Tag" property (set by the opener) names a material to make
// current and select whenever the form is shown or activated again.
#pragma once

#include "foundation/loadedform.h"

#include <QString>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class OpaqueMtrl final : public LoadedForm<OpaqueMtrl> {
 public:
  enum Column { Number, Name, Conductivity, SpecificHeat, Density, ColumnCount };

  FlexGrid* OpaqueList = nullptr;
  QPushButton* Command3D1 = nullptr;  // Add
  QPushButton* Command3D4 = nullptr;  // Edit
  QPushButton* Command3D2 = nullptr;  // Delete
  QPushButton* Command1 = nullptr;    // OK
  QPushButton* Command2 = nullptr;    // Cancel
  QPushButton* Command3 = nullptr;    // Help: hidden, disabled

  static constexpr int kLastBuiltIn = 47;

  void Form_Load();
  void Command3D1_Click();  // Add
  void Command3D4_Click();  // Edit
  void Command3D2_Click();  // Delete
  void Command1_Click();    // OK
  void Command2_Click();    // Cancel
  void reject() override;

  // Writes OPAQUE.LIB from the grid; false, with a message, when it cannot.
  bool OpaqueToFile();
  // True when no layer of the project's WALLS.LIB names the material number
  // (trimmed texts compared exactly) and the file read whole; otherwise
  // `users` lists the constructions ("2 Ytter mellan, 5 Insida mellan") and
  // `unread` the lines the reader passed over, one a line.
  bool DeleteOKMaterial(const QString& number, QString* users = nullptr, QString* unread = nullptr) const;
  void SelectRow();
  // Makes the row of the tagged material current and selected.
  void ShowTaggedMaterial();
  // Edit and Delete follow the current row: enabled for a user material.
  void OpaqueList_RowColChange();

  // Called by AddOpaque's OK.
  void AddMaterial(const QStringList& cells);
  void EditMaterial(const QStringList& values);

  int MaterialCount = 0;
  int BuiltInCount = 0;  // B
  bool Changed = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class LoadedForm<OpaqueMtrl>;
  OpaqueMtrl();
};

class AddOpaque final : public LoadedForm<AddOpaque> {
 public:
  QLabel* Label5 = nullptr;  // "Material nr: n"
  QLineEdit* Mtrl = nullptr;
  QLineEdit* Conduct = nullptr;
  QLineEdit* Heat = nullptr;
  QLineEdit* Density = nullptr;
  QPushButton* Command1 = nullptr;  // OK
  QPushButton* Command2 = nullptr;  // cancel
  QPushButton* Command3 = nullptr;  // Help, hidden

  static constexpr const char* kAddCaption = "Lägg till opakt material";
  static constexpr const char* kEditCaption = "Editera opakt material";

  void Form_Load() {}
  // One message (title "Meddelande opakt material") with a line per failing
  // box, focus on the first; true when all pass.
  bool ValueOkMaterial();
  void Command1_Click();
  void Command2_Click();

 private:
  friend class LoadedForm<AddOpaque>;
  AddOpaque();
};
