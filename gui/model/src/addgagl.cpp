// The window-layer dialog AddGaGl of the window-type form.
#include "model/addgagl.h"

#include "model/gases.h"
#include "model/windtypes.h"

#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/glazinglibs.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/numberlimits.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

using namespace FormWidgets;

namespace {



QString trimBlanks(const QString& s) { return TORVE1::TrimBlanks(s); }

// The lines of a project file, each trimmed of blanks; empty when missing.
std::vector<std::string> projectFileLines(const char* fileName) {
  // A file that cannot be read gives the same empty list as a missing one. With no gases listed,
  // libraryGas finds no match and CheckInput refuses the gap.
  const std::filesystem::path file = std::filesystem::path(TORVE1::ProjectPath) / fileName;
  if (!TORVE1::FileExists(file)) return {};
  const auto found = platform::resolve(file);
  const auto bytes = platform::readFile(found ? *found : file);
  if (!bytes) return {};
  std::vector<std::string> lines = platform::splitLines(*bytes);
  for (auto& line : lines) line = TORVE1::Trim(line);
  return lines;
}

constexpr int kSmartGlass = 5;
// Limits of the gap width in mm. The message in CheckInput spells them out as texts of its own, so
// a change here needs one there too.
constexpr double kMinGapMm = 0.1;
constexpr double kMaxGapMm = 1000;

}  // namespace

AddGaGl::AddGaGl() {
  setUpFrame(*this, "AddGaGl", QString());
  setFixedSize(twipsToPixels(4800), twipsToPixels(2700));

  Label1 = makeLabel(*this, "Label1", QString());
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(false);
  Label2 = makeLabel(*this, "Label2", QString());
  Combo2 = new QComboBox(this);
  Combo2->setObjectName(QStringLiteral("Combo2"));
  Combo2->setEditable(true);
  // With another policy, Enter would add the typed text to the list. libraryGas takes the list to
  // be the gas library, so a name from outside it would then pass the check.
  Combo2->setInsertPolicy(QComboBox::NoInsert);
  Label3 = makeLabel(*this, "Label3", QString());
  Text1 = makeBox(*this, "Text1", 32767);
  Check1 = new QCheckBox(this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Label5 = makeLabel(*this, "Label5", QString());
  Command1 = makeButton(*this, "Command1", QString());
  Command2 = makeButton(*this, "Command2", QString());
  Command1->setDefault(true);

  FormWidgets::placeTwips(*Label1, 120, 150, 1400, 255);
  FormWidgets::placeTwips(*Combo1, 1560, 120, 3000, 315);
  FormWidgets::placeTwips(*Label2, 120, 570, 1400, 255);
  FormWidgets::placeTwips(*Combo2, 1560, 540, 3000, 315);
  FormWidgets::placeTwips(*Label3, 120, 990, 1400, 255);
  FormWidgets::placeTwips(*Text1, 1560, 960, 1200, 285);
  FormWidgets::placeTwips(*Check1, 1560, 1380, 255, 255);
  FormWidgets::placeTwips(*Label5, 1860, 1380, 2700, 255);
  FormWidgets::placeTwips(*Command1, 1560, 2040, 1095, 375);
  FormWidgets::placeTwips(*Command2, 2760, 2040, 1095, 375);

  connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void AddGaGl::Form_Load() {
  if (!PendingCaption.isEmpty()) {
    Dialogs::SetTitle(*this, PendingCaption);
    PendingCaption.clear();
  }
  Label2->setText(Shade::LookupText(148));
  Label3->setText(Shade::LookupText(133) + QStringLiteral("(mm)"));
  Label1->setText(Shade::LookupText(132));
  Label5->setText(Shade::LookupText(150));
  Command1->setText(Shade::LookupText(246));
  Command2->setText(Shade::LookupText(42));
  FillLists();
}

// The title is more than display: mode() reads it back to decide whether OK adds, inserts or
// edits.
void AddGaGl::SetModeCaption(const QString& caption) { Dialogs::SetTitle(*this, caption); }

// CheckInput goes by Wind_Types::LayerPositionCode, not by whether these fields are enabled, so
// the caller has to keep the two in step.
void AddGaGl::SetGapEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{Combo2, Text1, Label2, Label3}) w->setEnabled(enabled);
}

void AddGaGl::FillLists() {
  Combo1->clear();
  Combo2->clear();
  glassTypes_.clear();
  // Four lines per glass; the first holds the name and, in field 4, the
  // data type.
  const auto glassLines = projectFileLines("Glasstp.INP");
  for (std::size_t i = 0; i < glassLines.size(); i += 4) {
    const std::string& line = glassLines[i];
    const QString name = platform::fromCp1252(TORVE1::Trim(TORVE1::LeftOf(line, "\t")));
    Combo1->addItem(name);
    // A missing or unreadable type becomes 0, which differs from kSmartGlass, so such a glass
    // counts as an ordinary one.
    const int dataType = TORVE1::ValInt(TORVE1::Trim(TORVE1::FieldN(line, "\t", 4))).value_or(0);
    glassTypes_.emplace_back(name, dataType);
  }
  for (const auto& line : projectFileLines("Gastp.INP"))
    Combo2->addItem(platform::fromCp1252(TORVE1::Trim(TORVE1::LeftOf(line, "\t"))));
  // Qt selects the first item added to an empty combo box. Going back to -1 makes the user choose,
  // and CheckInput reports a glass left blank.
  Combo1->setCurrentIndex(-1);
  Combo2->setCurrentIndex(-1);
  Combo2->setEditText(QString());
  // Unticking a ticked box would otherwise run Check1_Click, which clears and hides Label5 just
  // after Form_Load has set its text.
  const QSignalBlocker quiet(Check1);
  Check1->setChecked(false);
}

void AddGaGl::Check1_Click() {
  if (Check1->isChecked()) {
    Label5->setText(QStringLiteral("(Reversed coating) "));
    Label5->setVisible(true);
  } else {
    Label5->clear();
    Label5->setVisible(false);
  }
}

// Names must match exactly, case included. The first of two equal names wins, and an unknown or
// empty grid cell normally ends at 0, an ordinary glass.
int AddGaGl::glassDataType(const QString& name) const {
  for (const auto& [glass, dataType] : glassTypes_)
    if (glass == name) return dataType;
  return 0;
}

int AddGaGl::libraryGas(const QString& name) const {
  const std::string key = TORVE2::LibraryNameKey(platform::toCp1252(name), TORVE2::kGlassNameLength);
  for (int i = 0; i < Combo2->count(); ++i)
    if (TORVE2::LibraryNameKey(platform::toCp1252(Combo2->itemText(i)), TORVE2::kGasNameLength) == key) return i;
  return -1;
}

// The mode is not stored but read from the window title, compared with the three captions as
// Dialogs::TitleOf renders them. Any other title gives Mode::None, with which Command1_Click
// closes the dialog without writing.
AddGaGl::Mode AddGaGl::mode() const {
  const QString title = windowTitle();
  if (title.isEmpty()) return Mode::None;
  if (title == Dialogs::TitleOf(Shade::LookupText(147))) return Mode::Add;
  if (title == Dialogs::TitleOf(Shade::LookupText(152))) return Mode::Insert;
  if (title == Dialogs::TitleOf(Shade::LookupText(153))) return Mode::Edit;
  return Mode::None;
}

// Returns 0 when the choice is allowed, 1 when the window would get a second switchable glass, and
// 2 when one would end up behind pane 1. CheckInput turns 1 and 2 into texts 434 and 435.
int AddGaGl::CheckSmartGlass() {
  const int panes = Wind_Types::PaneCount;
  if (panes == 0) return 0;
  Wind_Types* editor = Wind_Types::Loaded();
  FlexGrid* grid = editor ? editor->Grid1 : nullptr;
  const Mode m = mode();
  const int currentRow = grid ? grid->Row() : 0;

  const bool chosenSmart = glassDataType(trimBlanks(Combo1->currentText())) == kSmartGlass;
  int smartPanes = 0;
  // Pane k stands in grid row 2k - 1 and the gap after it in row 2k, so three panes fill rows 1, 3
  // and 5 with gaps in 2 and 4.
  for (int k = 1; k <= panes && grid; ++k) {
    // An edited pane is replaced, so its present glass does not count.
    if (m == Mode::Edit && 2 * k - 1 == currentRow) continue;
    if (glassDataType(trimBlanks(grid->TextMatrix(2 * k - 1, 1))) == kSmartGlass) ++smartPanes;
  }
  if (chosenSmart && smartPanes > 0) return 1;
  switch (m) {
    case Mode::Insert:
      if (currentRow != 1 && smartPanes == 0 && chosenSmart) return 2;
      // An ordinary glass inserted at row 1 would push the switchable pane there down to row 3,
      // where it may not be.
      if (currentRow == 1 && smartPanes == 1 && !chosenSmart) return 2;
      break;
    case Mode::Add:
      // With at least one pane present, an added pane goes last and so can never be pane 1.
      if (smartPanes == 0 && chosenSmart) return 2;
      break;
    case Mode::Edit:
      // A switchable glass may only be pane 1, as adding and inserting
      // require; the edit rule alone would let one in as a later pane.
      if (chosenSmart && currentRow != 1) return 2;
      break;
    case Mode::None:
      break;
  }
  return 0;
}

// Gathers every fault into one message instead of stopping at the first, and puts the focus on the
// field that failed last. The gap fields are skipped for position codes 101 and 301; the glass is
// checked for every code.
bool AddGaGl::CheckInput() {
  QString message;
  QWidget* lastFailed = nullptr;
  const int code = Wind_Types::LayerPositionCode;
  if (code != 101 && code != 301) {
    // The width may be typed with a point or, in a comma locale, with the
    // comma the grid shows it with.
    std::string width = platform::toCp1252(trimBlanks(Text1->text()));
    if (TORVE1::DecimalFlag == 1) width = Shade::ToPointDecimal(width);
    // One plain number: the window library holds the text as typed, and the
    // engines read it as one number ("12-3" or "1.2.3" they cannot).
    if (!TORVE1::LimitedNumber(width, {kMinGapMm, kMaxGapMm})) {
      const QString lower = TORVE1::DecimalFlag == 1 ? QStringLiteral("0,1") : QStringLiteral("0.1");
      message += Shade::LookupText(133) + QStringLiteral(" ") + Shade::LookupText(161) + QStringLiteral(" (") + lower + QStringLiteral(" - ") +
                 QStringLiteral("1000") + QStringLiteral(")") + QLatin1Char('\r');
      Text1->selectAll();
      lastFailed = Text1;
    }
    const QString gas = trimBlanks(Combo2->currentText());
    if (gas.isEmpty()) {
      message += Shade::LookupText(261) + QLatin1Char('\r');
      if (Combo2->lineEdit()) Combo2->lineEdit()->selectAll();
      lastFailed = Combo2;
    } else if (const QString problem = GasNameProblem(gas); !problem.isEmpty()) {
      // A typed name goes into Wndtp.LIB and the engines' window library as one word.
      message += (TORVE1::LanguageIndex == 1 ? QStringLiteral("Gasens namn får inte innehålla ")
                                             : QStringLiteral("The gas name must not contain ")) +
                 problem + QLatin1Char('\r');
      if (Combo2->lineEdit()) Combo2->lineEdit()->selectAll();
      lastFailed = Combo2;
    } else if (libraryGas(gas) < 0) {
      // The engines stop on a gap whose gas the gas library does not hold.
      message += (TORVE1::LanguageIndex == 1 ? QStringLiteral("Gasen \"%1\" finns inte i gasbiblioteket (Gastp.INP)")
                                             : QStringLiteral("The gas \"%1\" is not in the gas library (Gastp.INP)"))
                     .arg(gas) +
                 QLatin1Char('\r');
      if (Combo2->lineEdit()) Combo2->lineEdit()->selectAll();
      lastFailed = Combo2;
    }
  }
  if (trimBlanks(Combo1->currentText()).isEmpty()) {
    message += Shade::LookupText(262) + QLatin1Char('\r');
    lastFailed = Combo1;
  }
  const int smart = CheckSmartGlass();
  if (smart == 1 || smart == 2) {
    message += Shade::LookupText(smart == 1 ? 434 : 435) + QLatin1Char('\r');
    lastFailed = Combo1;
  }
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(147));
  if (lastFailed) lastFailed->setFocus();
  return false;
}

// Writes the choice into the grid of the loaded Wind_Types form and updates its PaneCount. Without
// that form or a known mode nothing is written, yet the dialog still closes.
void AddGaGl::Command1_Click() {
  if (!CheckInput()) return;
  Wind_Types* editor = Wind_Types::Loaded();
  FlexGrid* grid = editor ? editor->Grid1 : nullptr;
  const Mode m = mode();
  if (grid && m != Mode::None) {
    const QString glass = trimBlanks(Combo1->currentText());
    // The gap names the gas as the gas library spells it, so that the
    // library sees it used.
    const int gasItem = libraryGas(trimBlanks(Combo2->currentText()));
    // The typed text remains only where CheckInput skipped the gap, since otherwise a gas outside
    // the library has already been refused.
    const QString gas = gasItem >= 0 ? Combo2->itemText(gasItem) : trimBlanks(Combo2->currentText());
    const QString width = trimBlanks(Text1->text());
    const QString flag = Check1->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No");
    // Names are written as they are; only the width follows the user's
    // decimal separator.
    const auto writePane = [&](int row, int number) {
      TORVE1::SetGridCellText(*grid, row, 0, QString::number(number));
      TORVE1::SetGridCellText(*grid, row, 1, glass);
      TORVE1::SetGridCellText(*grid, row, 4, flag);
    };
    const auto writeGap = [&](int row) {
      TORVE1::SetGridCellText(*grid, row, 2, gas);
      TORVE1::SetGridCellLocal(*grid, row, 3, width);
    };
    // Column 0 is left out because it holds the pane number, which belongs to the row and not to
    // the glass being moved.
    const auto moveCells = [&](int from, int to) {
      for (int c = 1; c <= 4; ++c) TORVE1::SetGridCellText(*grid, to, c, grid->TextMatrix(from, c));
    };
    const int n = Wind_Types::PaneCount;
    switch (m) {
      case Mode::Add:
        Wind_Types::PaneCount = n + 1;
        // With two panes the new one gets number 3 in row 5, and its gap goes into row 4 before
        // it. The very first pane goes into row 1 and has no gap.
        writePane(2 * n + 1, n + 1);
        if (n >= 1) {
          writeGap(2 * n);
          if (editor->Command8) editor->Command8->setEnabled(true);
        }
        break;
      case Mode::Edit: {
        const int row = grid->Row();
        TORVE1::SetGridCellText(*grid, row, 1, glass);
        TORVE1::SetGridCellText(*grid, row, 4, flag);
        // A pane is edited together with the gap before it, one row up. Row 1 has none, and row 0
        // must not be overwritten.
        if (row > 1) writeGap(row - 1);
        if (editor->Command8) editor->Command8->setEnabled(true);
        break;
      }
      case Mode::Insert: {
        // A row without a pane number reads as 0 and fails the range check below, so nothing is
        // inserted.
        const int c = static_cast<int>(vb::Val(platform::toCp1252(grid->TextMatrix(grid->Row(), 0))));
        if (c < 1 || c > n) break;
        // Runs from the last pane upwards so that no row is overwritten before it has been moved.
        // With n = 3 and c = 2, rows 5 and 4 go to 7 and 6, then 3 and 2 go to 5 and 4; the new
        // pane takes row 3 and its gap row 2.
        for (int d = n; d >= c; --d) {
          TORVE1::SetGridCellText(*grid, 2 * d + 1, 0, QString::number(d + 1));
          moveCells(2 * d - 1, 2 * d + 1);
          if (d > 1) moveCells(2 * d - 2, 2 * d);
        }
        writePane(2 * c - 1, c);
        // A new first pane has no gap before it, so its gap goes into row 2, between it and the
        // former first pane, now in row 3.
        writeGap(c == 1 ? 2 : 2 * c - 2);
        Wind_Types::PaneCount = n + 1;
        break;
      }
      case Mode::None:
        break;
    }
  }
  Unload();
}

void AddGaGl::Command2_Click() { Unload(); }
