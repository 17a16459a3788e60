// The gas library of a project, Gastp.INP: the form Gases (all gases in a
// grid, add, insert, delete, edit; OK writes the file) and its one-gas
// dialog Addgas.
//
// A gas is nine texts (TORVE2::GasTable fields 1..9): name, conductivity
// W/(m·K), dC/dT, viscosity kg/(m·s), dV/dT, density kg/m³, dD/dT, Prandtl
// number, dP/dT. The grid's headings carry these units; the dialog's unit
// labels read as the form always had them ("W/m,K", "Kg/m,s", "Kg/m3"). The table and the file hold decimal points; the grid and
// the dialog show the separator of TORVE1::DecimalFlag. At most 10 gases.
//
// While Gases is open its grid is the working copy: add, insert, delete and
// edit change the grid and GasRows() only; OK stores the grid into the gas
// table, rewrites Gastp.INP (through a temporary file) and marks every
// engine of every case of the project to run again. Cancel writes nothing.
//
// Driven by code as well as by the user:
//   Gases& g = Gases::Load();        // grid holds the project's gases
//   g.Grid1->setRow(2);
//   g.Command5_Click();              // edit row 2: opens Addgas modally
//   g.Command1_Click();              // OK: store, write, mark, unload
// Gases::ShowDialog() is the main window's and the window-type form's way
// to show it.
//
// Gas names. The name goes, as a free-format token, into the engines' window
// library and into Wndtp.LIB; a name with a blank, TAB, "!", "'", '"' or "/"
// would split or end that token, so Addgas refuses such a name with a
// message naming the character. A "," typed in a name becomes "." (the grid
// shows names with the user's separator, the file holds a point). A gas that a window type uses cannot be deleted, and
// it cannot be renamed either (the window types would keep the old name):
// an edit that changes the name of a used gas is refused with a message.
#pragma once

#include "foundation/loadedform.h"

#include <QString>

#include <array>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class Gases final : public LoadedForm<Gases> {
 public:
  enum Column { Name, Conductivity, ConductivitySlope, Viscosity, ViscositySlope, Density, DensitySlope,
                Prandtl, PrandtlSlope, ColumnCount };

  FlexGrid* Grid1 = nullptr;         // 9 columns, header row 0, gas rows 1..10
  QPushButton* Command4 = nullptr;   // add a gas after the last one
  QPushButton* Command7 = nullptr;   // insert a gas before the current row
  QPushButton* Command6 = nullptr;   // delete the gas of the current row
  QPushButton* Command5 = nullptr;   // edit the gas of the current row
  QPushButton* Formulärhjälp = nullptr;  // help topic 12122
  QPushButton* Command8 = nullptr;   // glossary, help topic 11999
  QPushButton* Command1 = nullptr;   // OK
  QPushButton* Command2 = nullptr;   // Cancel
  QLabel* Label1 = nullptr;          // title above the grid

  static constexpr int kHelpTopic = 12122;
  static constexpr int kGlossaryTopic = 11999;

  // Empties the gas table, sets captions and the grid, loads Gastp.INP and
  // shows it (ShowGases).
  void Form_Load();

  void Command4_Click();  // add
  void Command7_Click();  // insert
  void Command6_Click();  // delete
  void Command5_Click();  // edit
  void Formulärhjälp_Click();
  void Command8_Click();
  // OK: StoreGrid, WriteGastpInp, mark the engines, unload. When the file
  // cannot be written a message names it and the form stays open.
  void Command1_Click();
  void Command2_Click();  // Cancel

  // Gas table rows 1..GasCount into the grid, through Shade::ToLocalDecimal.
  void ShowGases();
  // Grid rows 1..GasRows() into the gas table (Shade::ToPointDecimal); sets
  // TORVE2::GasCount.
  void StoreGrid();
  // Gas table to <ProjectPath>/Gastp.INP; false (and the reason in *error)
  // when the file cannot be written.
  bool WriteGastpInp(QString* error = nullptr);

  // Gases in the grid (the working copy's count).
  int GasRows() const { return gasRows_; }
  // The grid row (1..GasRows()) of the gas of this name, as the file holds
  // it (with a point), other than `exceptRow`; 0 when there is none.
  int FindGas(const QString& name, int exceptRow = 0) const;

  // Called by Addgas's OK after its check: writes the nine texts (trimmed)
  // into the grid for the operation it was opened for.
  enum class Operation { None, Add, Insert, Edit };
  void WriteDialogRow(Operation operation, int editRow, const std::array<QString, 9>& values);

 private:
  friend class LoadedForm<Gases>;
  Gases();
  void writeRow(int row, const std::array<QString, 9>& values);
  std::array<QString, 9> rowTexts(int row) const;
  void clearRow(int row);
  // The dialog for an add or an insert: caption, empty boxes, shown modally.
  void openDialog(Operation operation, int captionText);
  int gasRows_ = 0;
};

class Addgas final : public LoadedForm<Addgas> {
 public:
  QLineEdit* namegas = nullptr;  // at most 10 characters
  QLineEdit* k = nullptr;        // conductivity
  QLineEdit* dk = nullptr;
  QLineEdit* u = nullptr;        // viscosity
  QLineEdit* du = nullptr;
  QLineEdit* r = nullptr;        // density
  QLineEdit* dr = nullptr;
  QLineEdit* p = nullptr;        // Prandtl number
  QLineEdit* dp = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Command2 = nullptr;  // Cancel

  // Set by Gases before the dialog is shown: what OK does, and for an edit
  // the grid row and the name the gas had when the dialog opened.
  Gases::Operation Mode = Gases::Operation::None;
  int EditRow = 0;
  QString OriginalName;

  void Form_Load();

  // OK: CheckInput, then the grid row is written (Gases::WriteDialogRow)
  // and the dialog unloads; on a failed check it stays open.
  void OK_Click();
  void Command2_Click();  // Cancel: unloads, writes nothing

  // One message for every failing box (title language text 102, focus on
  // the last failing box); true when all pass. Values must be numbers in the
  // separator of TORVE1::DecimalFlag (TORVE2::CheckNumberSyntax).
  // Beyond the described checks, two keep the library sound: a name that
  // another gas of the grid has ("There is already a gas named Argon"; in
  // edit mode the edited row does not count), and a conductivity,
  // viscosity, density or Prandtl number that is not above 0 ("C must be a
  // number (> 0)": the box's label, language texts 161 and 127), which
  // would otherwise fail only later, in the window-property calculation.
  bool CheckInput();

  // The nine boxes in field order.
  std::array<QLineEdit*, 9> Boxes() const { return {namegas, k, dk, u, du, r, dr, p, dp}; }
  void ClearBoxes();

 private:
  friend class LoadedForm<Addgas>;
  Addgas();
};

// Why a gas name cannot be used in the token-based library files: empty when
// it can, otherwise a text naming the character ("a blank", "a TAB", or the
// character in quotes: "\"!\"", "\"/\"", ...).
QString GasNameProblem(const QString& name);
