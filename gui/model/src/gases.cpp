// The gas library form Gases and its one-gas dialog Addgas.
#include "model/gases.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/glazinglibs.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace FormWidgets;

namespace {


QString trimBlanks(const QString& s) { return TORVE1::TrimBlanks(s); }

// Replaces each comma whatever the user's separator is. Names pass through it as well, so that a
// name read from the grid can be compared in the form StoreGrid gives it.
QString toPoint(const QString& s) { return QString(s).replace(QLatin1Char(','), QLatin1Char('.')); }
QString toLocal(const QString& s) { return platform::fromCp1252(Shade::ToLocalDecimal(platform::toCp1252(s))); }

constexpr int kGasColumnWidths[9] = {1150, 1440, 1100, 1400, 1100, 1400, 1100, 1400, 1100};
// Units of the columns, under their headings (the Prandtl number has none).
constexpr const char* kGasColumnUnits[9] = {"",          "W/(m·K)",   "W/(m·K²)", "kg/(m·s)", "kg/(m·s·K)",
                                            "kg/m³",     "kg/(m³·K)", "",         "1/K"};

}  // namespace

// Returns a description of the first forbidden character, worded to follow "must not contain", or
// an empty string for a usable name. "Ar/Kr" gives the slash in quotes. Both Addgas and AddGaGl
// check with it, so a change affects the two dialogs alike.
QString GasNameProblem(const QString& name) {
  const bool swedish = TORVE1::LanguageIndex == 1;
  for (const QChar c : name) {
    if (c == QLatin1Char(' ')) return swedish ? QStringLiteral("blanksteg") : QStringLiteral("a blank");
    if (c == QLatin1Char('\t')) return swedish ? QStringLiteral("tabbtecken") : QStringLiteral("a TAB");
    if (c == QLatin1Char('!') || c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('/'))
      return QStringLiteral("\"%1\"").arg(c);
  }
  return {};
}

// ---- Gases -------------------------------------------------------------------

Gases::Gases() {
  setUpFrame(*this, "Gases", QString());
  setFixedSize(twipsToPixels(8040), twipsToPixels(4980));

  Grid1 = new FlexGrid(this);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  // Cells cannot be typed into, so new values come in through Addgas and have passed its
  // CheckInput.
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FormWidgets::placeTwips(*Grid1, 240, 360, 7695, 2895);

  Command4 = makeButton(*this, "Command4", QString());
  Command7 = makeButton(*this, "Command7", QString());
  Command6 = makeButton(*this, "Command6", QString());
  Command5 = makeButton(*this, "Command5", QString());
  Formulärhjälp = makeButton(*this, "Formulärhjälp", QString());
  Command8 = makeButton(*this, "Command8", QString());
  Command1 = makeButton(*this, "Command1", QString());
  Command2 = makeButton(*this, "Command2", QString());
  Label1 = makeLabel(*this, "Label1", QString());
  FormWidgets::placeTwips(*Command4, 240, 3360, 855, 255);
  FormWidgets::placeTwips(*Command7, 1200, 3360, 855, 255);
  FormWidgets::placeTwips(*Command6, 2160, 3360, 795, 255);
  FormWidgets::placeTwips(*Command5, 3120, 3360, 735, 255);
  FormWidgets::placeTwips(*Formulärhjälp, 240, 4080, 1095, 255);
  FormWidgets::placeTwips(*Command8, 240, 4440, 1095, 255);
  FormWidgets::placeTwips(*Command1, 6120, 4320, 855, 375);
  FormWidgets::placeTwips(*Command2, 7080, 4320, 855, 375);
  FormWidgets::placeTwips(*Label1, 240, 120, 855, 195);

  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(Formulärhjälp, &QPushButton::clicked, this, [this] { Formulärhjälp_Click(); });
  connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Gases::Form_Load() {
  // The shared table is emptied before the library is read, so that no gas of an earlier load is
  // left in it.
  TORVE2::GasTable.clear();
  TORVE2::GasCount = 0;

  Dialogs::SetTitle(*this, Shade::LookupText(12));
  Label1->setText(Shade::LookupText(12));
  // The title over the grid is not cut: at least its designed width.
  Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());
  Command4->setText(Shade::LookupText(60));
  Command7->setText(Shade::LookupText(61));
  Command6->setText(Shade::LookupText(48));
  Command5->setText(Shade::LookupText(62));
  Formulärhjälp->setText(Shade::LookupText(13));
  Command8->setText(Shade::LookupText(247));
  Command1->setText(Shade::LookupText(246));
  Command2->setText(Shade::LookupText(42));

  Grid1->setCols(ColumnCount);
  // One heading row and a row for every gas the library may hold. The grid therefore has its full
  // size from the start, and gasRows_ alone tells how many rows are in use.
  Grid1->setRows(TORVE2::kMaxGases + 1);
  Grid1->setFixedRows(1);
  Grid1->setFixedCols(0);
  const QString headings[ColumnCount] = {Shade::LookupText(93), Shade::LookupText(94), QStringLiteral("dC/dT"), Shade::LookupText(95), QStringLiteral("dV/dT"),
                                         Shade::LookupText(96), QStringLiteral("dD/dT"), Shade::LookupText(97), QStringLiteral("dP/dT")};
  for (int c = 0; c < ColumnCount; ++c) {
    Grid1->setColWidth(c, kGasColumnWidths[c]);
    const QString unit = QString::fromUtf8(kGasColumnUnits[c]);
    Grid1->setTextMatrix(0, c, unit.isEmpty() ? headings[c] : headings[c] + QLatin1Char('\n') + unit);
  }
  // The heading row holds the quantity and, below it, its unit.
  Grid1->setRowHeight(0, 2 * Grid1->fontMetrics().height() + 6);
  // Editing, deleting and inserting act on the current row, so the first gas is the target until
  // the user picks another.
  Grid1->setRow(1);
  Grid1->setCol(0);

  // Problems are reported but do not stop the loading: whatever ended up in the table is shown.
  const TORVE2::LibraryResult loaded = TORVE2::ReadGasTypes();
  if (!loaded.problems.empty())
    Dialogs::MsgBox(QString::fromStdString(loaded.describe()), Dialogs::vbExclamation, Shade::LookupText(12));
  ShowGases();
}

void Gases::ShowGases() {
  // The clamp keeps the loop inside the rows Form_Load created. From here until StoreGrid,
  // gasRows_ and the grid hold the working copy, and changes there leave TORVE2::GasTable as it
  // was.
  gasRows_ = std::clamp(TORVE2::GasCount, 0, TORVE2::kMaxGases);
  for (int row = 1; row <= gasRows_; ++row)
    for (int c = 0; c < ColumnCount; ++c)
      TORVE1::SetGridCellText(*Grid1, row, c,
                              platform::fromCp1252(Shade::ToLocalDecimal(TORVE2::GasTable.at(row, c + 1))));
}

// The reverse of ShowGases: grid column c goes to table column c + 1, with decimal points.
// Clearing first matters after a deletion, since the rows beyond gasRows_ are not written and
// would keep old gases.
void Gases::StoreGrid() {
  TORVE2::GasTable.clear();
  for (int row = 1; row <= gasRows_; ++row)
    for (int c = 0; c < ColumnCount; ++c)
      TORVE2::GasTable.at(row, c + 1) = Shade::ToPointDecimal(platform::toCp1252(Grid1->TextMatrix(row, c)));
  TORVE2::GasCount = gasRows_;
}

// Writes what TORVE2::GasTable holds, not the grid, so StoreGrid has to run first. The error text
// is set only on failure, and error may be null.
bool Gases::WriteGastpInp(QString* error) {
  const TORVE2::LibraryResult written = TORVE2::WriteGasTypes();
  if (!written.ok && error) *error = QString::fromStdString(written.describe());
  return written.ok;
}

std::array<QString, 9> Gases::rowTexts(int row) const {
  std::array<QString, 9> texts;
  for (int c = 0; c < ColumnCount; ++c) texts[static_cast<std::size_t>(c)] = Grid1->TextMatrix(row, c);
  return texts;
}

// Meant for values from the dialog, which are trimmed and written in the user's decimal form. Rows
// that merely move within the grid are copied with SetGridCellText instead, as they already have
// that form.
void Gases::writeRow(int row, const std::array<QString, 9>& values) {
  for (int c = 0; c < ColumnCount; ++c)
    TORVE1::SetGridCellLocal(*Grid1, row, c, trimBlanks(values[static_cast<std::size_t>(c)]));
}

// Returns the row of the gas, or 0 when there is none. The name must come in with points for
// commas, as the grid names are converted before the comparison. Rows start at 1, so an exceptRow
// of 0 leaves none out.
int Gases::FindGas(const QString& name, int exceptRow) const {
  // Names as the engines tell them apart: without regard to case.
  for (int row = 1; row <= gasRows_; ++row)
    if (row != exceptRow && toPoint(trimBlanks(Grid1->TextMatrix(row, Name))).compare(name, Qt::CaseInsensitive) == 0)
      return row;
  return 0;
}

void Gases::clearRow(int row) {
  for (int c = 0; c < ColumnCount; ++c) TORVE1::SetGridCellText(*Grid1, row, c, QString());
}

// Everything is set before ShowDialog, because Addgas reads Mode, EditRow and OriginalName when OK
// is pressed. Editing does not come through here, as it fills the boxes instead of clearing them.
void Gases::openDialog(Operation operation, int captionText) {
  Addgas& dialog = Addgas::Load();
  Dialogs::SetTitle(dialog, Shade::LookupText(captionText));
  dialog.ClearBoxes();
  dialog.Mode = operation;
  dialog.EditRow = 0;
  dialog.OriginalName.clear();
  Addgas::ShowDialog();
}

void Gases::Command4_Click() {
  // Checked before the dialog opens, so that the user does not fill in nine boxes in vain. The
  // number in the message is a text of its own and has to follow kMaxGases by hand.
  if (gasRows_ >= TORVE2::kMaxGases) {
    Dialogs::MsgBox(Shade::LookupText(98) + QStringLiteral(" = ") + QStringLiteral(" 10"), Dialogs::vbOKOnly);
    return;
  }
  openDialog(Operation::Add, 83);
}

void Gases::Command7_Click() {
  if (gasRows_ >= TORVE2::kMaxGases) {
    Dialogs::MsgBox(Shade::LookupText(98) + QStringLiteral(" = ") + QStringLiteral(" 10"), Dialogs::vbExclamation, Shade::LookupText(99));
    return;
  }
  openDialog(Operation::Insert, 90);
}

void Gases::Command5_Click() {
  const int row = Grid1->Row();
  // The heading and the unused rows below the last gas can be current too; on those the button
  // does nothing.
  if (row < 1 || row > gasRows_) return;
  Addgas& dialog = Addgas::Load();
  Dialogs::SetTitle(dialog, Shade::LookupText(92));
  dialog.Mode = Operation::Edit;
  dialog.EditRow = row;
  // Kept with points for commas, the same form OK_Click gives the new name, so that a difference
  // in separator alone does not count as renaming.
  dialog.OriginalName = toPoint(trimBlanks(Grid1->TextMatrix(row, Name)));
  const auto boxes = dialog.Boxes();
  boxes[0]->setText(Grid1->TextMatrix(row, Name));
  for (int c = 1; c < ColumnCount; ++c) boxes[static_cast<std::size_t>(c)]->setText(toLocal(Grid1->TextMatrix(row, c)));
  Addgas::ShowDialog();
}

void Gases::Command6_Click() {
  const int row = Grid1->Row();
  if (row < 1 || row > gasRows_) return;
  // The grid shows the name in the user's separator; the window types hold
  // it as the file does.
  const std::string name = platform::toCp1252(toPoint(trimBlanks(Grid1->TextMatrix(row, Name))));
  // The shared pane count is put back after the search through the window types, so the check
  // leaves it unchanged for other code.
  const int keptPaneCount = TORVE2::PaneCount;
  const bool unused = TORVE2::LayerNameUnused(name, 2);
  TORVE2::PaneCount = keptPaneCount;
  if (!unused) {
    Dialogs::MsgBox(Shade::LookupText(103), Dialogs::vbExclamation, Shade::LookupText(104));
    return;
  }
  // Each later gas moves up one row. With four gases and row 2 deleted, row 3 goes to 2 and row 4
  // to 3; then row 4 is cleared and the count becomes 3. For the last gas the loop does not run.
  for (int r = row; r < gasRows_; ++r) {
    const auto below = rowTexts(r + 1);
    for (int c = 0; c < ColumnCount; ++c) TORVE1::SetGridCellText(*Grid1, r, c, below[static_cast<std::size_t>(c)]);
  }
  clearRow(gasRows_);
  --gasRows_;
}

// Called by Addgas once its input has passed. It changes just the grid and gasRows_; the library
// file is written when Command1 is pressed. The limit is tested again here because a row beyond it
// would lie outside the grid.
void Gases::WriteDialogRow(Operation operation, int editRow, const std::array<QString, 9>& values) {
  switch (operation) {
    case Operation::Add:
      if (gasRows_ >= TORVE2::kMaxGases) return;
      writeRow(++gasRows_, values);
      break;
    case Operation::Insert: {
      if (gasRows_ >= TORVE2::kMaxGases) return;
      const int row = Grid1->Row();
      if (row >= 1 && row <= gasRows_) {
        // Goes from the bottom up, so that each row is copied before it is overwritten. With three
        // gases and row 2 current, row 3 goes to 4 and row 2 to 3, and the new gas takes row 2.
        for (int r = gasRows_; r >= row; --r) {
          const auto moved = rowTexts(r);
          for (int c = 0; c < ColumnCount; ++c)
            TORVE1::SetGridCellText(*Grid1, r + 1, c, moved[static_cast<std::size_t>(c)]);
        }
        ++gasRows_;
        writeRow(row, values);
      } else {
        // With the current row on the heading or below the last gas there is nothing to insert
        // before, so the gas goes at the end and no empty row arises between gases.
        writeRow(++gasRows_, values);
      }
      break;
    }
    case Operation::Edit:
      if (editRow >= 1 && editRow <= gasRows_) writeRow(editRow, values);
      break;
    case Operation::None:
      break;
  }
}

void Gases::Formulärhjälp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), kHelpTopic);
}

void Gases::Command8_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), kGlossaryTopic);
}

void Gases::Command1_Click() {
  StoreGrid();
  QString error;
  // After a failed save the form stays open with the grid as it is, so the user's changes are not
  // lost and OK can be tried again.
  if (!WriteGastpInp(&error)) {
    Dialogs::MsgBox(Shade::FixedText("Gasbiblioteket kunde inte sparas:\r", "The gas library could not be saved:\r") + error,
                    Dialogs::vbExclamation, Shade::LookupText(12));
    return;
  }
  // Runs only after the library has been saved. If the marking fails, this is reported but the
  // form still closes, since the gases themselves are already stored.
  const TORVE1::StoreResult marked = TORVE1::MarkModulesToRun("ALL", true, true, true, true, true, true);
  if (!marked.ok()) Dialogs::MsgBox(QString::fromStdString(marked.message()), Dialogs::vbExclamation, Shade::LookupText(12));
  Unload();
}

// Changes made in the grid go away with the form. The shared table has not received them either,
// unless an OK whose save failed came before.
void Gases::Command2_Click() { Unload(); }

// ---- Addgas ------------------------------------------------------------------

namespace {

// Selects a box's text up to its trimmed length when it gets the focus.
class SelectOnFocus final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The selection waits for the next turn of the event loop, because the line edit's own
    // handling of the focus or the mouse click would otherwise replace it. With the box as
    // context, the call is dropped if the box is destroyed first.
    if (event->type() == QEvent::FocusIn)
      if (auto* box = qobject_cast<QLineEdit*>(watched))
        QTimer::singleShot(0, box, [box] { box->setSelection(0, static_cast<int>(trimBlanks(box->text()).size())); });
    // Lets the event go on to the box; returning true would swallow it.
    return false;
  }
};

}  // namespace

Addgas::Addgas() {
  setUpFrame(*this, "Addgas", QString());
  setFixedSize(twipsToPixels(5370), twipsToPixels(3960));

  // One line of the dialog. The field box points to the member pointer itself, so the loop below
  // both creates the line edit and stores it in the class.
  struct Row {
    QLineEdit** box;
    const char* name;
    int top;
    int width;
    int maxLength;
    int labelText;  // 0: fixed label
    const char* fixedLabel;
    const char* unit;
  };
  // The name comes first, then each quantity followed by its temperature derivative, in the same
  // order as the grid columns. Gases fills the boxes and takes their values by position, so the
  // orders have to stay alike.
  const Row rows[] = {
      {&namegas, "namegas", 120, 1275, 10, 43, "", ""},    {&k, "k", 480, 1875, 11, 94, "", "W/m,K"},
      {&dk, "dk", 840, 1875, 11, 0, "dC/dT:", ""},         {&u, "u", 1200, 1875, 11, 95, "", "Kg/m,s"},
      {&du, "du", 1560, 1875, 11, 0, "dV/dT:", ""},        {&r, "r", 1920, 1875, 11, 96, "", "Kg/m3"},
      {&dr, "dr", 2280, 1875, 11, 0, "dD/dT:", ""},        {&p, "p", 2640, 1875, 11, 97, "", "Pr"},
      {&dp, "dp", 3000, 1875, 11, 0, "dP/dT:", ""},
  };
  // One filter serves all nine boxes and is deleted with the dialog, its parent.
  auto* filter = new SelectOnFocus(this);
  int labelIndex = 1;
  for (const Row& row : rows) {
    *row.box = makeBox(*this, row.name, row.maxLength);
    FormWidgets::placeTwips(**row.box, 1680, row.top, row.width, 285);
    (*row.box)->installEventFilter(filter);
    const QByteArray labelName = "Label" + QByteArray::number(labelIndex++);
    QLabel* label = makeLabel(*this, labelName.constData(),
                              row.labelText ? Shade::LookupText(row.labelText) : QString::fromLatin1(row.fixedLabel));
    FormWidgets::placeTwips(*label, 120, row.top + 30, 1500, 255);
    if (*row.unit) {
      QLabel* unit = makeLabel(*this, ("Unit" + QByteArray(row.name)).constData(), QString::fromLatin1(row.unit));
      FormWidgets::placeTwips(*unit, 1680 + row.width + 60, row.top + 30, 1000, 255);
    }
  }
  OK = makeButton(*this, "OK", QString());
  Command2 = makeButton(*this, "Command2", QString());
  FormWidgets::placeTwips(*OK, 120, 3600, 915, 255);
  FormWidgets::placeTwips(*Command2, 1080, 3600, 855, 255);
  connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Addgas::Form_Load() {
  OK->setText(Shade::LookupText(246));
  Command2->setText(Shade::LookupText(42));
}

void Addgas::ClearBoxes() {
  for (QLineEdit* box : Boxes()) box->clear();
}

// Collects the faults of all boxes into one message, one line each, and sets the focus on the last
// one that failed. The search for a gas of the same name is made only when the name itself is
// usable.
bool Addgas::CheckInput() {
  QString message;
  QLineEdit* lastFailed = nullptr;
  const QString name = trimBlanks(namegas->text());
  if (name.isEmpty()) {
    message += Shade::LookupText(100) + QLatin1Char('\r');
    namegas->selectAll();
    lastFailed = namegas;
  } else if (const QString problem = GasNameProblem(name); !problem.isEmpty()) {
    message += Shade::FixedText("Gasens namn får inte innehålla ", "The gas name must not contain ") + problem +
               QLatin1Char('\r');
    namegas->selectAll();
    lastFailed = namegas;
  }
  if (lastFailed == nullptr) {
    // Window types find a gas by its name: a second gas of the same name
    // would never be used, and edits to it would have no effect.
    const int twin = Gases::Loaded() ? Gases::Loaded()->FindGas(toPoint(name), Mode == Gases::Operation::Edit ? EditRow : 0) : 0;
    // When editing, the gas's own row is left out of the search, or it would be found as its own
    // double. Without a loaded Gases form there is nothing to compare with, and the test is passed
    // over.
    if (twin > 0) {
      message += Shade::FixedText("Det finns redan en gas med namnet ", "There is already a gas named ") + name +
                 QLatin1Char('\r');
      namegas->selectAll();
      lastFailed = namegas;
    }
  }
  static const char* const labels[8] = {"C ", "dC/dT ", "V ", "dV/dT ", "D ", "dD/dT ", "P ", "dP/dT "};
  // Conductivity, viscosity, density and Prandtl number of a real gas are
  // above 0; their temperature derivatives may have either sign.
  static constexpr bool positive[8] = {true, false, true, false, true, false, true, false};
  const auto boxes = Boxes();
  // Box 0 is the name, so the numbers start at 1 and use entry i - 1 of labels and positive.
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    const std::string value = platform::toCp1252(trimBlanks(boxes[i]->text()));
    QString line;
    if (value.empty() || !TORVE2::CheckNumberSyntax(value)) {
      line = Shade::LookupText(101);
    } else {
      // The engines hold the coefficients in single precision: a value
      // beyond its range, or a positive one that would read as 0, is refused.
      const double v = Shade::ParseDecimal(value);
      // 1e-50 is above 0 as a double but becomes 0 here, so it is refused for a density yet
      // accepted for a derivative. 1e39 exceeds the single range, becomes infinite and is refused
      // for both.
      const float single = static_cast<float>(v);
      if (positive[i - 1] && !(v > 0 && std::isfinite(v) && single > 0)) line = Shade::LookupText(161) + QLatin1Char(' ') + Shade::LookupText(127);
      else if (!std::isfinite(single)) line = Shade::LookupText(101);
    }
    if (line.isEmpty()) continue;
    message += QString::fromLatin1(labels[i - 1]) + line + QLatin1Char('\r');
    boxes[i]->selectAll();
    lastFailed = boxes[i];
  }
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(102));
  if (lastFailed) lastFailed->setFocus();
  return false;
}

void Addgas::OK_Click() {
  if (!CheckInput()) return;
  // A gas that window types name keeps its name: they would keep the old one.
  const QString newName = toPoint(trimBlanks(namegas->text()));
  // This comparison heeds case, unlike FindGas, so turning "argon" into "Argon" counts as a new
  // name and is refused while a window type uses the gas.
  if (Mode == Gases::Operation::Edit && !OriginalName.isEmpty() && newName != OriginalName) {
    const int keptPaneCount = TORVE2::PaneCount;
    const bool unused = TORVE2::LayerNameUnused(platform::toCp1252(OriginalName), 2);
    TORVE2::PaneCount = keptPaneCount;
    if (!unused) {
      Dialogs::MsgBox(Shade::FixedText("Gasen används i en fönstertyp och kan inte byta namn. Behåll namnet ",
                                "The gas is used in a window type and cannot be renamed. Keep the name ") +
                          OriginalName + QLatin1Char('.'),
                      Dialogs::vbExclamation, Shade::LookupText(92));
      namegas->setFocus();
      return;
    }
  }
  std::array<QString, 9> values;
  const auto boxes = Boxes();
  for (std::size_t i = 0; i < boxes.size(); ++i) values[i] = trimBlanks(boxes[i]->text());
  // The values go to the grid through the Gases form, with the mode and row set when this dialog
  // was opened. If that form is no longer loaded, they are dropped and the dialog just closes.
  if (Gases* gases = Gases::Loaded()) gases->WriteDialogRow(Mode, EditRow, values);
  Unload();
}

void Addgas::Command2_Click() { Unload(); }
