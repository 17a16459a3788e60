// The opaque-material library form OpaqueMtrl and its dialog AddOpaque.
#include "model/opaquemtrl.h"

#include "foundation/constructionlibs.h"
#include "foundation/dialogs.h"
#include "foundation/fieldlimits.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/walllibrary.h"
#include "model/numberedlibrary.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace FormWidgets;

namespace {

QString trimmed(const QLineEdit* box) { return TORVE1::TrimBlanks(box->text()); }
QString utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// ---- OpaqueMtrl ----------------------------------------------------------------

OpaqueMtrl::OpaqueMtrl() {
  setUpFrame(*this, "OpaqueMtrl", QStringLiteral("Opaka Material"));
  OpaqueList = new FlexGrid(this);
  OpaqueList->setObjectName(QStringLiteral("OpaqueList"));
  OpaqueList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  OpaqueList->setFixedSize(twipsToPixels(9000), twipsToPixels(4200));
  Command3D1 = makeButton(*this, "Command3D1", utf8("&Lägg till"));
  Command3D4 = makeButton(*this, "Command3D4", QStringLiteral("&Editera"));
  Command3D2 = makeButton(*this, "Command3D2", QStringLiteral("&Ta bort"));
  Command3D2->setEnabled(false);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Avbryt"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command3->setVisible(false);
  auto* layout = new QGridLayout;
  // The list spans rows 0 to 5 beside five buttons in rows 0 to 4; row 5 takes the spare height,
  // which keeps the buttons together at the top.
  layout->addWidget(OpaqueList, 0, 0, 6, 1);
  int row = 0;
  for (QPushButton* b : {Command1, Command2, Command3D1, Command3D4, Command3D2}) layout->addWidget(b, row++, 1);
  layout->setRowStretch(5, 1);
  finishLayout(*this, layout);
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  connect(Command3D4, &QPushButton::clicked, this, [this] { Command3D4_Click(); });
  connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(OpaqueList, &FlexGrid::RowColChange, this, [this] { OpaqueList_RowColChange(); });
  connect(OpaqueList, &QTableWidget::cellClicked, this, [this](int, int) { SelectRow(); });
}

void OpaqueMtrl::Form_Load() {
  FlexGrid& grid = *OpaqueList;
  grid.setCols(ColumnCount);
  // The headings and one blank row: the state that EntryRows reads as an empty library and that
  // Fill expects to start from.
  grid.setRows(2);
  grid.setFixedRows(1);
  grid.setFixedCols(0);
  const int widths[ColumnCount] = {550, 3000, 1700, 1850, 1550};
  for (int c = 0; c < ColumnCount; ++c) grid.setColWidth(c, widths[c]);

  MaterialCount = 0;
  BuiltInCount = 0;
  TORVE1::OpaqueTable table;  // empty strings; braces here crash clang 14 under the sanitizers
  const TORVE1::FileReadResult read = TORVE1::ReadOpaqueLib(table, TORVE1::ProjectPath);
  NumberedLibrary::ShowReadProblems(read, QStringLiteral("Opaka Material"));
  std::vector<QStringList> rows;
  for (int i = 1; i <= TORVE1::OpaqueCount; ++i) {
    QStringList fields;
    for (const std::string& field : table[static_cast<std::size_t>(i)]) fields << platform::fromCp1252(field);
    rows.push_back(fields);
    // An empty or non-numeric number reads as 0 and counts as built in.
    // A number beyond the double range counts as no number.
    if (TORVE1::SafeVal(fields.value(0).toStdString()).value_or(0.0) <= kLastBuiltIn) ++BuiltInCount;
  }
  MaterialCount = static_cast<int>(rows.size());
  // The entries now stand from row 1 in file order. BuiltInCount is used from here on as a row
  // limit, rows 1 to BuiltInCount being the built-in ones, so the built-in numbers must come first
  // in the list.
  NumberedLibrary::Fill(grid, rows);
  // The headers, also for a missing file, so the empty list reads as one.
  const QString headings[ColumnCount] = {QStringLiteral("Typ"), QStringLiteral("Namn"),
                                         QStringLiteral("Kondukt. (W/m,K)"), utf8("Sp.Värme (Wh/kg,K)"),
                                         QStringLiteral("Densitet (kg/m3)")};
  for (int c = 0; c < ColumnCount; ++c) TORVE1::SetGridCellLocal(grid, 0, c, headings[c]);
  // Measures the headings, so it follows their filling. It may widen the grid, and adjustSize then
  // fits the form around it.
  NumberedLibrary::FitHeadings(grid);
  adjustSize();
  grid.setRow(1);
  SelectRow();
  Command3D1->setEnabled(MaterialCount != BuiltInCount + 52);
  // Called directly, so that the Edit and Delete buttons match row 1 whether or not setRow
  // reported a change.
  OpaqueList_RowColChange();
  Changed = false;
  Command3->setEnabled(false);
}

// Marks the whole row, whichever cell was clicked, and moves the current cell to the first column.
void OpaqueMtrl::SelectRow() {
  FlexGrid& grid = *OpaqueList;
  grid.setCol(0);
  grid.selectRange(grid.Row(), 0, grid.Row(), ColumnCount - 1);
}

// Allows editing and deleting only below the built-in rows. The entry count is tested as well
// because an empty library has BuiltInCount 0 and its blank row 1 would otherwise pass as a user
// material. A Tag of "*" on the grid switches this handler off.
void OpaqueMtrl::OpaqueList_RowColChange() {
  if (OpaqueList->Tag() == QLatin1String("*")) return;
  const bool user = OpaqueList->Row() > BuiltInCount && NumberedLibrary::EntryRows(*OpaqueList) > 0;
  Command3D2->setEnabled(user);
  Command3D4->setEnabled(user);
}

// Selects the row whose number equals the form's Tag property. A blank tag or an unknown number
// leaves the selection alone; if a number occurs twice, the later row ends up selected.
void OpaqueMtrl::ShowTaggedMaterial() {
  const QString tag = TORVE1::TrimBlanks(property("Tag").toString());
  if (tag.isEmpty()) return;
  FlexGrid& grid = *OpaqueList;
  for (int r = 1; r <= NumberedLibrary::EntryRows(grid); ++r)
    if (grid.TextMatrix(r, Number) == tag) TORVE1::SelectGridRow(grid, r, 0, 15);
}

void OpaqueMtrl::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowTaggedMaterial();
}

void OpaqueMtrl::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Back on top after a window that covered it: the tagged row again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ShowTaggedMaterial();
}

void OpaqueMtrl::Command3D1_Click() {
  FlexGrid& grid = *OpaqueList;
  // The offset makes the first row after the built-in ones expect the number kLastBuiltIn + 1: row
  // BuiltInCount + 1 plus kLastBuiltIn - BuiltInCount. Gaps left by deleted materials are
  // therefore filled before the list grows at its end.
  const int n = NumberedLibrary::FreeNumber(grid, BuiltInCount + 1, kLastBuiltIn - BuiltInCount);
  if (n >= 100) {
    Dialogs::MsgBox(utf8("Maximalt antal opaka material överskidet"), Dialogs::vbExclamation, QStringLiteral("Message"));
    Command3D1->setEnabled(false);
    return;
  }
  AddOpaque& dialog = AddOpaque::Load();
  // The caption is more than a title: AddOpaque::Command1_Click compares it with kAddCaption and
  // kEditCaption to decide between adding and editing.
  Dialogs::SetTitle(dialog, utf8(AddOpaque::kAddCaption));
  for (QLineEdit* box : {dialog.Mtrl, dialog.Conduct, dialog.Heat, dialog.Density}) box->clear();
  // The label carries the number to the dialog, which cuts it out again after the prefix, so this
  // text and the parsing there must change together.
  dialog.Label5->setText(QStringLiteral("Material nr: %1").arg(n));
  AddOpaque::ShowDialog();
  grid.setFocus();
}

void OpaqueMtrl::Command3D4_Click() {
  FlexGrid& grid = *OpaqueList;
  const int row = grid.Row();
  // Built-in rows and the blank row of an empty library are not opened for editing.
  if (row <= BuiltInCount || row > NumberedLibrary::EntryRows(grid)) return;
  AddOpaque& dialog = AddOpaque::Load();
  Dialogs::SetTitle(dialog, utf8(AddOpaque::kEditCaption));
  const std::array<QLineEdit*, 4> boxes = {dialog.Mtrl, dialog.Conduct, dialog.Heat, dialog.Density};
  // Column c belongs to box c - 1, since the number in column 0 has no box and is shown in Label5
  // only.
  for (int c = Name; c <= Density; ++c)
    boxes[static_cast<std::size_t>(c - 1)]->setText(TORVE1::TrimBlanks(TORVE1::GetGridCell(grid, row, c)));
  dialog.Label5->setText(QStringLiteral("Material nr: ") + TORVE1::TrimBlanks(grid.TextMatrix(row, Number)));
  AddOpaque::ShowDialog();
  grid.setFocus();
}

// Expects the number first, then name, conductivity, heat and density. InsertNumbered places the
// row by its number and selects it, and the button update after it works on that new row.
void OpaqueMtrl::AddMaterial(const QStringList& cells) {
  NumberedLibrary::InsertNumbered(*OpaqueList, cells);
  ++MaterialCount;
  if (MaterialCount >= TORVE1::kMaxOpaqueMaterials) Command3D1->setEnabled(false);
  OpaqueList_RowColChange();
  Changed = true;
}

// Writes to the grid's current row, the one Command3D4_Click filled the dialog from, so the
// selection must not move in between. The values come without the number: values[0] goes to the
// Name column. As the number stays the same, the row keeps its place.
void OpaqueMtrl::EditMaterial(const QStringList& values) {
  FlexGrid& grid = *OpaqueList;
  const int row = grid.Row();
  for (int c = Name; c <= Density; ++c) TORVE1::SetGridCellLocal(grid, row, c, values.value(c - 1));
  Changed = true;
}

// Reads the wall library anew on each call and compares material numbers as trimmed text. True
// means that no wall type uses the material and that the reader lost no lines. Either output
// pointer may be null; users gets the wall types found, unread the lines passed over.
bool OpaqueMtrl::DeleteOKMaterial(const QString& number, QString* users, QString* unread) const {
  TORVE1::WallLibrary library;
  library.wallsRead = TORVE1::ReadWallsLib(library.walls, library.highestType, TORVE1::ProjectPath);
  const TORVE1::WallsTable& walls = library.walls;
  // Lines the reader passed over may name the material: no proof of no use.
  QStringList losses;
  for (const std::string& p : library.WallsLosses()) losses << platform::fromCp1252(p);
  if (unread) *unread = losses.join(QLatin1Char('\r'));
  const std::string wanted = TORVE1::Trim(platform::toCp1252(number));
  QStringList found;
  for (int type = 1; type <= TORVE1::kMaxWallTypes; ++type)
    for (int k = 1; k <= walls.layerCounts[static_cast<std::size_t>(type)]; ++k)
      if (TORVE1::Trim(walls.layers[static_cast<std::size_t>(type)][static_cast<std::size_t>(k)].material) == wanted) {
        // One hit is enough to name the wall type, so a type that uses the material in several
        // layers is listed once.
        found << QString::number(type) + QLatin1Char(' ') + platform::fromCp1252(walls.names[static_cast<std::size_t>(type)]);
        break;
      }
  if (users) *users = found.join(QStringLiteral(", "));
  return found.isEmpty() && losses.isEmpty();
}

void OpaqueMtrl::Command3D2_Click() {
  FlexGrid& grid = *OpaqueList;
  const int row = grid.Row();
  // Guards against a row without an entry. Built-in rows are held off by the button state that
  // OpaqueList_RowColChange sets.
  if (row < 1 || row > NumberedLibrary::EntryRows(grid)) return;
  const QString number = TORVE1::TrimBlanks(grid.TextMatrix(row, Number));
  QString users, unread;
  // A refusal without users can only come from unread lines, so that message is shown here. When
  // users were found, they are reported below, even if lines were lost as well.
  if (!DeleteOKMaterial(number, &users, &unread) && users.isEmpty()) {
    Dialogs::MsgBox(Shade::LookupText(1163, "The material cannot be deleted: WALLS.LIB could not be read whole, so a use of it cannot be ruled out. Mend these lines first:") + QLatin1Char('\r') + unread,
                    Dialogs::vbExclamation, QStringLiteral("Meddelande opaka material"));
    return;
  }
  if (!users.isEmpty()) {
    Dialogs::MsgBox(utf8("Materialet refereras i ett byggelement och kan inte tas bort \rByggdelstyper: ") + users,
                    Dialogs::vbExclamation, QStringLiteral("Meddelande opaka material"));
    return;
  }
  const int answer = Dialogs::MsgBox(QStringLiteral("Vill du ta bort materialtyp ") + number + QStringLiteral("  ?"),
                                     Dialogs::vbYesNo + Dialogs::vbQuestion);
  if (answer == Dialogs::vbYes) {
    NumberedLibrary::RemoveEntry(grid, row);
    --MaterialCount;
    OpaqueList_RowColChange();
    if (MaterialCount == 0) {
      Command3D2->setEnabled(false);
      Command3D4->setEnabled(false);
    }
    // A number has become free, so adding is possible again even if the limit had switched the
    // button off.
    Command3D1->setEnabled(true);
    Changed = true;
  }
  grid.setFocus();
}

// Converts the trimmed grid rows to the code page of the file and writes them to the project path.
// On failure the error is shown and false is returned, which keeps the form open with its rows.
bool OpaqueMtrl::OpaqueToFile() {
  std::vector<TORVE1::OpaqueRow> rows;
  for (const QStringList& fields : NumberedLibrary::Entries(*OpaqueList, ColumnCount)) {
    TORVE1::OpaqueRow row;
    for (int c = 0; c < ColumnCount; ++c) row[static_cast<std::size_t>(c)] = platform::toCp1252(fields[c]);
    rows.push_back(row);
  }
  std::string error;
  if (!TORVE1::WriteOpaqueLib(rows, TORVE1::ProjectPath, &error)) {
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation, QStringLiteral("Opaka Material"));
    return false;
  }
  return true;
}

// The form closes only after a successful write; otherwise the entries would be lost with it.
void OpaqueMtrl::Command1_Click() {
  if (OpaqueToFile()) Unload();
}

// Hands over the Changed flag with two ways out: saving through Command1_Click, which may fail and
// leave the form open, or unloading without writing.
void OpaqueMtrl::Command2_Click() {
  TORVE1::CancelAskingToSave(
      Changed, QStringLiteral("OPAQUE MATERIALS"), [this] { Command1_Click(); }, [] { Unload(); });
}

// Qt calls reject for Escape and for closing the dialog window, so both take the same path as the
// Cancel button.
void OpaqueMtrl::reject() { Command2_Click(); }

// ---- AddOpaque -------------------------------------------------------------------

AddOpaque::AddOpaque() {
  setUpFrame(*this, "AddOpaque", QString());
  Label5 = makeLabel(*this, "Label5", QString());
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Avgryt"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  // Creates Mtrl, Conduct, Heat and Density; the width set on Mtrl below depends on this having
  // run.
  NumberedLibrary::LayOutEntryDialog(*this, Label5,
                                     {{&Mtrl, "Mtrl", "Namn:", 25},
                                      {&Conduct, "Conduct", "Kondukt. (W/m,K):", 32767},
                                      {&Heat, "Heat", "Sp.värme (Wh/kg,K):", 32767},
                                      {&Density, "Density", "Densitet (kg/m3):", 32767}},
                                     Command1, Command2, Command3);
  Command3->setVisible(false);
  // Half the width of 25 capital Ms, as 25 is the length limit of the name and M is a wide letter.
  Mtrl->setMinimumWidth(Mtrl->fontMetrics().horizontalAdvance(QString(25, QLatin1Char('M'))) / 2);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Checks all four boxes before reporting, so one message lists every mistake. Returns true only
// when none failed.
bool AddOpaque::ValueOkMaterial() {
  namespace L = TORVE1::FieldLimits;
  NumberedLibrary::BoxCheck check;
  // The bounds as the system writes them, in the user's separator.
  const auto range = [](const char* head, L::Range r) {
    // The head ends with an opening bracket, which the last character added here closes.
    return utf8(head) + QString::fromStdString(Shade::ToLocalDecimal(TORVE1::RangeNumberText(r.low))) + QStringLiteral(" - ") +
           QString::fromStdString(Shade::ToLocalDecimal(TORVE1::RangeNumberText(r.high))) + QLatin1Char(')');
  };
  // Plain decimals only, as the reader of OPAQUE.LIB takes them.
  const auto inRange = [](QLineEdit* box, L::Range r) {
    // Both tests are needed: the first restricts how the number is written, the second its value.
    return TORVE1::IsPlainNumber(TORVE1::Trim(box->text().toStdString())) &&
           NumberedLibrary::NumberInRange(*box, static_cast<float>(r.low), static_cast<float>(r.high));
  };
  check.require(Mtrl, !trimmed(Mtrl).isEmpty(), utf8("Namn måste anges"));
  check.require(Conduct, inRange(Conduct, L::kConductivity), range("Kondukt. måste vara ett värde (", L::kConductivity));
  check.require(Heat, inRange(Heat, L::kSpecificHeat), range("Sp värme måste vara ett värde (", L::kSpecificHeat));
  check.require(Density, inRange(Density, L::kDensity), range("Densitet måste vara ett värde (", L::kDensity));
  return check.report(QStringLiteral("Meddelande opakt material"));
}

void AddOpaque::Command1_Click() {
  const QString caption = windowTitle();
  const bool add = caption == utf8(kAddCaption);
  // With any other caption the mode is unknown, so nothing is stored and the dialog stays open.
  if (!add && caption != utf8(kEditCaption)) return;
  if (!ValueOkMaterial()) return;
  OpaqueMtrl* form = OpaqueMtrl::Loaded();
  if (!form) return;
  const QStringList values = {trimmed(Mtrl), trimmed(Conduct), trimmed(Heat), trimmed(Density)};
  if (add) {
    const QString text = Label5->text();
    // 13 is the length of the prefix "Material nr: ", so "Material nr: 61" gives "61".
    const QString number = TORVE1::TrimBlanks(text.mid(text.indexOf(QLatin1String("Material nr: ")) + 13));
    // The number is put in front for AddMaterial, which fills whole rows; EditMaterial takes the
    // four values alone.
    form->AddMaterial(QStringList{number} + values);
  } else {
    form->EditMaterial(values);
  }
  Unload();
}

void AddOpaque::Command2_Click() { Unload(); }
