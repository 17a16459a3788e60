// The curtain library form MoveIns and its dialog AddMoveIns.
#include "model/moveins.h"

#include "foundation/constructionlibs.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "model/libraryuse.h"
#include "model/numberedlibrary.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {

QString trimmed(const QLineEdit* box) { return TORVE1::TrimBlanks(box->text()); }

}  // namespace

// ---- MoveIns -----------------------------------------------------------------

MoveIns::MoveIns() {
  setUpFrame(*this, "MoveIns", QString::fromLatin1(kCaption));
  MoveInsList = new FlexGrid(this);
  MoveInsList->setObjectName(QStringLiteral("MoveInsList"));
  // Cells cannot be edited in place. Values change only through AddMoveIns, whose checks would
  // otherwise be bypassed.
  MoveInsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MoveInsList->setFixedSize(twipsToPixels(6900), twipsToPixels(3600));
  Command3D1 = makeButton(*this, "Command3D1", QStringLiteral("&Add"));
  Command3D4 = makeButton(*this, "Command3D4", QStringLiteral("Cha&nge"));
  Command3D2 = makeButton(*this, "Command3D2", QStringLiteral("&Delete"));
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  auto* layout = new QGridLayout;
  layout->addWidget(MoveInsList, 0, 0, 7, 1);
  int row = 0;
  for (QPushButton* b : {Command1, Command2, Command3D1, Command3D4, Command3D2, Command3}) layout->addWidget(b, row++, 1);
  // The six buttons fill rows 0 to 5; the stretch in row 6 takes up the spare height and keeps
  // them together at the top.
  layout->setRowStretch(6, 1);
  finishLayout(*this, layout);
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  connect(Command3D4, &QPushButton::clicked, this, [this] { Command3D4_Click(); });
  connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  // A click selects the whole row.
  connect(MoveInsList, &QTableWidget::cellClicked, this, [this](int r, int) {
    // Row 0 holds the headings and is left out.
    if (r >= 1) TORVE1::SelectGridRow(*MoveInsList, r, 0, 15);
  });
}

// Reads the library into the grid and sets the buttons by the number of entries. From then on the
// grid holds the data being edited, and MoveInsToFile writes it back from there.
void MoveIns::Form_Load() {
  FlexGrid& grid = *MoveInsList;
  grid.setCols(ColumnCount);
  grid.setRows(2);
  grid.setFixedRows(1);
  grid.setFixedCols(0);
  const int widths[ColumnCount] = {600, 2000, 2000, 2000};
  for (int c = 0; c < ColumnCount; ++c) grid.setColWidth(c, widths[c]);

  TypeCount = 0;
  TORVE1::MoveInsTable table;  // empty strings; braces here crash clang 14 under the sanitizers
  std::vector<std::string> numbers;
  const TORVE1::FileReadResult read = TORVE1::ReadMoveInsLib(table, TORVE1::ProjectPath, &numbers);
  NumberedLibrary::ShowReadProblems(read, QString::fromLatin1(kCaption));
  std::vector<QStringList> rows;
  for (int i = 1; i <= TORVE1::MoveInsCount; ++i) {
    const auto& row = table[static_cast<std::size_t>(i)];
    // The table counts from 1 but the list of numbers from 0, so entry 1 takes its number from
    // numbers[0].
    rows.push_back({platform::fromCp1252(numbers[static_cast<std::size_t>(i - 1)]), platform::fromCp1252(row[0]),
                    platform::fromCp1252(row[1]), platform::fromCp1252(row[2])});
  }
  // AddType and Command3D2_Click keep this count in step with the rows of the grid, and the state
  // of the buttons depends on it.
  TypeCount = static_cast<int>(rows.size());
  NumberedLibrary::Fill(grid, rows);
  Command3D1->setEnabled(TypeCount < TORVE1::kMaxMoveInsTypes);
  Command3D2->setEnabled(TypeCount > 0);
  Command3D4->setEnabled(TypeCount > 0);
  const QString headings[ColumnCount] = {QStringLiteral("Type"), QStringLiteral("Solar rad. transm. (%)"),
                                         QStringLiteral("Properties absorp. (%)"), QStringLiteral("R-value (m2,K/W)")};
  for (int c = 0; c < ColumnCount; ++c) TORVE1::SetGridCellLocal(grid, 0, c, headings[c]);
  // Comes after the heading texts are set, since it works on them, and before adjustSize, so that
  // the form takes its size from the finished grid.
  NumberedLibrary::FitHeadings(grid);
  adjustSize();
  SelectFirstRow();
  Changed = false;
  Command3->setEnabled(false);
}

// Row 1 is selected even when the library has no entry. That is why Change and Delete compare with
// EntryRows before they act on a row.
void MoveIns::SelectFirstRow() {
  MoveInsList->setRow(1);
  MoveInsList->setCol(0);
  TORVE1::SelectGridRow(*MoveInsList, 1, 0, 15);
}

// Tells whether no element refers to this line or a later one. For position 3, uses of 3 or 5
// stand in the way, while uses of 1 and 2 do not, because those lines keep their place. If cases
// is given, it receives the description whatever the result.
bool MoveIns::PositionsFree(int position, QString* cases) const {
  const auto found = Library::ElementsUsing(
      TORVE1::ProjectPath, {TORVE1::SurfaceAttr::MainCurtainType, TORVE1::SurfaceAttr::HoleCurtainType},
      [position](int value) { return value >= position; });
  if (cases) *cases = Library::DescribeUses(found);
  return found.free();
}

// Prepares the one dialog used for both adding and changing. The title does more than inform:
// AddMoveIns::Command1_Click compares it with the two captions to decide between AddType and
// ChangeType.
void MoveIns::openDialog(bool add) {
  AddMoveIns& dialog = AddMoveIns::Load();
  FlexGrid& grid = *MoveInsList;
  if (add) {
    Dialogs::SetTitle(dialog, QString::fromLatin1(AddMoveIns::kAddCaption));
    dialog.Solar->clear();
    dialog.Absorp->clear();
    dialog.RValue->clear();
    // The OK handler of the dialog reads the number back out of this label, so the prefix
    // "MI-type: " has to be the same in both places.
    dialog.Label4->setText(QStringLiteral("MI-type: %1").arg(NumberedLibrary::FreeNumber(grid, 1, 0)));
  } else {
    // ChangeType writes to the grid's current row, which has to remain the row loaded here until
    // the dialog is done.
    const int row = grid.Row();
    Dialogs::SetTitle(dialog, QString::fromLatin1(AddMoveIns::kChangeCaption));
    dialog.Solar->setText(TORVE1::TrimBlanks(TORVE1::GetGridCell(grid, row, Transmittance)));
    dialog.Absorp->setText(TORVE1::TrimBlanks(TORVE1::GetGridCell(grid, row, Absorptance)));
    dialog.RValue->setText(TORVE1::TrimBlanks(TORVE1::GetGridCell(grid, row, RValue)));
    dialog.Label4->setText(QStringLiteral("MI-no: ") + TORVE1::TrimBlanks(grid.TextMatrix(row, Number)));
  }
  AddMoveIns::ShowDialog();
  MoveInsList->setFocus();
}

void MoveIns::Command3D1_Click() { openDialog(true); }

void MoveIns::Command3D4_Click() {
  // An empty library still has a selected row, but no entry to change.
  if (NumberedLibrary::EntryRows(*MoveInsList) == 0) return;
  openDialog(false);
}

// Inserts an entry at the place given by its number. A false result means that nothing was
// changed, and the dialog then stays open.
bool MoveIns::AddType(const QString& number, const QString& transmittance, const QString& absorptance,
                      const QString& r) {
  FlexGrid& grid = *MoveInsList;
  // Text that is not a number counts as 0.
  const int n = TORVE1::ValInt(number.toStdString()).value_or(0);
  const int row = NumberedLibrary::InsertionRow(grid, n);
  // Lines from the insertion on move down one: elements naming them would
  // name another curtain.
  QString cases;
  if (row <= NumberedLibrary::EntryRows(grid) && !PositionsFree(row, &cases)) {
    Dialogs::MsgBox(QStringLiteral("The MI-type %1 would move the curtains from line %2 on, which surfaces use: ")
                            .arg(n)
                            .arg(row) +
                        cases,
                    Dialogs::vbExclamation);
    return false;
  }
  NumberedLibrary::InsertNumbered(grid, {number, transmittance, absorptance, r});
  ++TypeCount;
  Command3D2->setEnabled(true);
  Command3D4->setEnabled(true);
  // At the limit Add is switched off; deleting an entry switches it on again.
  if (TypeCount >= TORVE1::kMaxMoveInsTypes) Command3D1->setEnabled(false);
  Changed = true;
  return true;
}

// Overwrites the three values but neither the number nor the line. Elements that refer to the
// curtain still find it, so no search for uses is needed.
void MoveIns::ChangeType(const QString& transmittance, const QString& absorptance, const QString& r) {
  FlexGrid& grid = *MoveInsList;
  const int row = grid.Row();
  TORVE1::SetGridCellLocal(grid, row, Transmittance, transmittance);
  TORVE1::SetGridCellLocal(grid, row, Absorptance, absorptance);
  TORVE1::SetGridCellLocal(grid, row, RValue, r);
  Changed = true;
}

void MoveIns::Command3D2_Click() {
  FlexGrid& grid = *MoveInsList;
  const int row = grid.Row();
  // Rejects the heading row and the blank row of an empty library.
  if (row < 1 || row > NumberedLibrary::EntryRows(grid)) return;
  // Elements name a curtain by its line: the deleted line and every line
  // below it (which would move up) must be free.
  QString cases;
  if (!PositionsFree(row, &cases)) {
    const bool own = !Library::ElementsUsing(TORVE1::ProjectPath,
                                             {TORVE1::SurfaceAttr::MainCurtainType, TORVE1::SurfaceAttr::HoleCurtainType},
                                             [row](int value) { return value == row; })
                          .uses.empty();
    Dialogs::MsgBox((own ? QStringLiteral("The MI is referenced in a surface and can not be deleted ")
                         : QStringLiteral("The MI types below it are referenced by their line and would move; it can "
                                          "not be deleted ")) +
                        QStringLiteral("\rCases: ") + cases,
                    Dialogs::vbExclamation);
    return;
  }
  NumberedLibrary::RemoveEntry(grid, row);
  --TypeCount;
  if (TypeCount == 0) {
    Command3D2->setEnabled(false);
    Command3D4->setEnabled(false);
  }
  // One entry has just gone, so there is room for another.
  Command3D1->setEnabled(true);
  Changed = true;
  grid.setFocus();
}

// Writes the grid's entries in display order, which matters because elements refer to a curtain by
// its line. With no entries the list stays empty, and an empty library is written.
bool MoveIns::MoveInsToFile() {
  std::vector<TORVE1::MoveInsLine> lines;
  if (TypeCount > 0)
    for (const QStringList& row : NumberedLibrary::Entries(*MoveInsList, ColumnCount))
      lines.push_back({platform::toCp1252(row[0]), platform::toCp1252(row[1]), platform::toCp1252(row[2]),
                       platform::toCp1252(row[3])});
  std::string error;
  if (!TORVE1::WriteMoveInsLib(lines, TORVE1::ProjectPath, &error)) {
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation);
    return false;
  }
  return true;
}

void MoveIns::Command1_Click() {
  // A failed write keeps the form open, so the entries are not lost.
  if (MoveInsToFile()) Unload();
}

void MoveIns::Command2_Click() {
  // Saving goes through Command1_Click and closes only if the write succeeds; the other action
  // closes and drops the changes.
  TORVE1::CancelAskingToSave(
      Changed, QStringLiteral("MOVEABLE INSULATIONS"), [this] { Command1_Click(); }, [] { Unload(); });
}

// Escape ends up here and gets the same question as the Cancel button.
void MoveIns::reject() { Command2_Click(); }

// ---- AddMoveIns ----------------------------------------------------------------

AddMoveIns::AddMoveIns() {
  setUpFrame(*this, "AddMoveIns", QString());
  Label4 = makeLabel(*this, "Label4", QString());
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  // The addresses of the three members are passed so that the helper can create the boxes and set
  // the pointers; the constructor assigns them nowhere else.
  NumberedLibrary::LayOutEntryDialog(*this, Label4,
                                     {{&Solar, "Solar", "Solar radiation transmittance (%):", 4},
                                      {&Absorp, "Absorp", "Properties absorptions (%):", 4},
                                      {&RValue, "RValue", "R-value (m2,K/W):", 4}},
                                     Command1, Command2, Command3);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Runs all three range checks and lets the collected report decide the result. Transmittance and
// absorptance may be 0, whereas the R-value has the extra flag that goes with "> 0" in its
// message.
bool AddMoveIns::ValueOkMoveIns() {
  NumberedLibrary::BoxCheck check;
  check.require(Solar, NumberedLibrary::NumberInRange(*Solar, 0, 100), QStringLiteral("Transmittance must be a value (0 - 100)"));
  check.require(Absorp, NumberedLibrary::NumberInRange(*Absorp, 0, 100), QStringLiteral("Absorptions must be a value (0 - 100)"));
  check.require(RValue, NumberedLibrary::NumberInRange(*RValue, 0, 1000000, true),
                QStringLiteral("R-value must be a value (> 0 - 1000000)"));
  return check.report(QStringLiteral("MESSAGE"));
}

// Checks the boxes and passes the trimmed texts to the loaded MoveIns form. The title selects the
// action, and a title that matches neither caption ends the handler without any effect.
void AddMoveIns::Command1_Click() {
  const QString caption = windowTitle();
  const bool add = caption == QLatin1String(kAddCaption);
  if (!add && caption != QLatin1String(kChangeCaption)) return;
  if (!ValueOkMoveIns()) return;
  // The values have nowhere to go if the library form is not loaded.
  MoveIns* form = MoveIns::Loaded();
  if (!form) return;
  if (add) {
    // The prefix is nine characters long, so "MI-type: 7" yields "7".
    const QString number = TORVE1::TrimBlanks(Label4->text().mid(Label4->text().indexOf(QLatin1String("MI-type: ")) + 9));
    // A refused insertion leaves the dialog open with its values, after AddType has shown the
    // reason.
    if (!form->AddType(number, trimmed(Solar), trimmed(Absorp), trimmed(RValue))) return;
  } else {
    form->ChangeType(trimmed(Solar), trimmed(Absorp), trimmed(RValue));
  }
  Unload();
}

// The library form learns of new values only through the OK handler, so closing here leaves the
// grid and its changed flag untouched.
void AddMoveIns::Command2_Click() { Unload(); }
