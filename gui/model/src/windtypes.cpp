// The window-type form: the library file, the type list, the layer grid, the
// type and layer operations, Save, Cancel and Apply.
#include "model/windtypes.h"

#include "foundation/casestore.h"
#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/glazinglibs.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/inputbox.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "model/addgagl.h"
#include "model/gases.h"
#include "model/glasstypes.h"
#include "model/surface.h"
#include "model/surfaceinput.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <string>

namespace fs = std::filesystem;
using TORVE2::WindowTypeTable;

namespace {

QString fromAnsi(std::string_view s) { return platform::fromCp1252(s); }
std::string toAnsi(const QString& s) { return platform::toCp1252(s); }

// The whole part of a stored number; 0 for a text beyond the number range.
int wholeValue(const std::string& s) {
  // The bounds are tested before the cast because converting a double outside the int range is
  // undefined in C++. Text that does not parse gives an empty optional and so 0 as well; "2.9"
  // gives 2.
  const auto v = Shade::ParseDecimalChecked(TORVE1::Trim(s));
  return v && *v > -2147483648.0 && *v < 2147483648.0 ? static_cast<int>(*v) : 0;
}

void warn(const QString& message, const QString& title) {
  Dialogs::MsgBox(message, Dialogs::vbOKOnly + Dialogs::vbExclamation, title);
}

// The glass of that name in the loaded glass table: its data type, or 0.
int glassDataType(const std::string& name) {
  // The count is capped so that the loop stays within kMaxGlassTypes rows. Field 1 holds the name
  // and field 4 the data type; the match is exact, so callers trim the name first, and with
  // duplicate names the first row decides.
  const int count = TORVE2::GlassCount > TORVE2::kMaxGlassTypes ? TORVE2::kMaxGlassTypes : TORVE2::GlassCount;
  for (int row = 1; row <= count; ++row)
    if (TORVE2::GlassTable.at(row, 1) == name) return wholeValue(TORVE2::GlassTable.at(row, 4));
  return 0;
}
// Needed beside glassDataType because a 0 from there can mean either an unreadable type or a glass
// that is not in the table.
bool glassKnown(const std::string& name) {
  const int count = TORVE2::GlassCount > TORVE2::kMaxGlassTypes ? TORVE2::kMaxGlassTypes : TORVE2::GlassCount;
  for (int row = 1; row <= count; ++row)
    if (TORVE2::GlassTable.at(row, 1) == name) return true;
  return false;
}

QString cell(const FlexGrid& grid, int row, int col) { return grid.TextMatrix(row, col); }
std::string cellTrimmed(const FlexGrid& grid, int row, int col) { return TORVE1::Trim(toAnsi(grid.TextMatrix(row, col))); }

}  // namespace

// ---- Start-up procedures ---------------------------------------------------------

void Wind_Types::SetSpectraType4(int /*index*/) {
  using namespace TORVE2;
  const int count = GlassCount > kMaxGlassTypes ? kMaxGlassTypes : GlassCount;
  for (int row = 1; row <= count; ++row)
    if (TORVE1::SafeVal(GlassTable.at(row, 4)) == 4.0) GlassTable.at(row, 8) = std::to_string(SpectralDataChoice);
}

// Both libraries are read again here, so changes to the window table must be saved before the
// call, as Command10_Click does. The flag and name are reset first, so that every early return
// leaves the window as not switchable.
void Wind_Types::SetSmartCalculation(int windowType) {
  using namespace TORVE2;
  SwitchableFlag = 0;
  SwitchableGlassName.clear();
  ReadGlassTypes();
  ReadWindowTypes();

  MainMenus::SetChecked({"BeVenetianBlind", "mnuInVenetBlind", "mnuBeScreen", "mnuInScreen", "mnuIPlisseGardin",
                         "mnuInPlisseGardin"},
                        false);
  MainMenus::SetEnabled({"ShadeExterior", "ShadeBetween", "ShadeInside"}, true);
  // The menus are already back in their default state here, so a number outside the table still
  // leaves the three shade positions enabled.
  if (windowType < 1 || windowType > kMaxWindowTypes) return;
  // A window with one pane has no gap for a shade to hang in. Field 2 is the pane count, compared
  // as text.
  if (TORVE1::Trim(WindowTypeTable.at(windowType, 2)) == "1") MainMenus::SetEnabled("ShadeBetween", false);

  const std::string firstGlass = TORVE1::Trim(WindowTypeTable.at(windowType, 3));
  const int count = GlassCount > kMaxGlassTypes ? kMaxGlassTypes : GlassCount;
  for (int row = 1; row <= count; ++row) {
    // Only the first pane's glass is looked at (field 3), and data type 5 makes the window
    // switchable. All three shade positions are then disabled, which overrides the enabling above.
    if (GlassTable.at(row, 1) != firstGlass || TORVE1::SafeVal(GlassTable.at(row, 4)) != 5.0) continue;
    SwitchableFlag = 3;
    SwitchableGlassName = GlassTable.at(row, 1);
    MainMenus::SetEnabled({"ShadeExterior", "ShadeBetween", "ShadeInside"}, false);
    break;
  }
}

// ---- Library file ------------------------------------------------------------------

bool Wind_Types::SaveWindowTypes() {
  const TORVE2::LibraryResult written = TORVE2::WriteWindowTypes(TORVE1::ProjectPath);
  if (!written.ok) {
    warn(Shade::LookupText(559, "The window types could not be saved:") + QLatin1Char('\r') + fromAnsi(written.describe()),
         Shade::LookupText(323));
    return false;
  }
  // Reached only after a successful write. Cases refer to types by number in this shared library,
  // so the results of all cases may be out of date.
  TORVE1::MarkModulesToRun(TORVE1::kAllCases, true, true, true, true, true, true);
  return true;
}

int Wind_Types::FirstFreeTypeNumber() {
  // The lowest unnamed row is taken, so the number of a removed type is used again. 0 means that
  // the table is full; Command1_Click tests the list's length first, and the list has one entry
  // for each named row.
  for (int n = 1; n <= TORVE2::kMaxWindowTypes; ++n)
    if (TORVE1::Trim(WindowTypeTable.at(n, 1)).empty()) return n;
  return 0;
}

// Searches the surface file of each case for the type number, since removing a type that a case
// still points to would leave that case with an empty row, or later with another type that took
// over the number.
bool Wind_Types::WindowTypeUnused(int n) {
  const fs::path project(TORVE1::ProjectPath);
  const auto cases = platform::readTextLines(project / "CASES.LIB");
  if (!cases.present) return true;
  for (const std::string& caseLine : cases.lines) {
    const std::string name = TORVE1::Trim(TORVE1::LeftOf(caseLine, " -"));
    // The name becomes part of a path below, so one that FolderNameProblem objects to is passed
    // over.
    if (name.empty() || TORVE1::FolderNameProblem(name, TORVE1::ProjectPath)) continue;
    const auto surface = platform::readTextLines(project / name / "SURFACE.INP");
    if (!surface.present) continue;
    const auto& lines = surface.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Blank lines and lines that begin with a TAB cannot be an element's name, so the scan moves
      // on until it meets a name line.
      if (lines[i].empty() || lines[i][0] == '\t') continue;
      // An element's name line; attribute k is on the k-th line after it.
      for (std::size_t attr : {std::size_t{20}, std::size_t{27}}) {
        if (i + attr >= lines.size()) continue;
        const std::string& value = lines[i + attr];
        const auto tab = value.find('\t');
        if (tab == std::string::npos) continue;
        // The number stands after the first TAB. Text that does not parse gives an empty optional,
        // which never equals n, and since the comparison is numeric, "03" matches type 3.
        if (Shade::ParseDecimalChecked(TORVE1::Trim(value.substr(tab + 1))) == std::optional<double>(n)) return false;
      }
      // Together with the loop's own step this moves 29 lines on, the name line and 28 attribute
      // lines: an element named on index 0 is followed by one on index 29.
      i += 28;  // past the element's attribute lines
    }
  }
  return true;
}

// An empty result has two meanings: for blank input the problem text is left untouched, for a
// forbidden character it is filled. The caller must therefore pass in an empty string to tell the
// two apart. "Low e" becomes "Low_e", and "A" becomes "A_Window".
std::string Wind_Types::TypeNameFromInput(const std::string& typed, std::string* problem) {
  std::string name = TORVE1::Trim(typed);
  for (char& c : name)
    if (c == ' ') c = '_';
  if (name.empty()) return {};
  for (char c : name) {
    if (c == '!' || c == '\'' || c == '"' || c == '\t' || c == ',') {
      if (problem)
        *problem = "A window-type name cannot hold the character " + std::string(c == '\t' ? "TAB" : std::string(1, c)) +
                   " (names are read word by word in the window library, where ! starts a comment and quotes, "
                   "commas and TABs end or split a name): " + name;
      return {};
    }
  }
  if (name.size() == 1) name += "_Window";
  return name;
}

int Wind_Types::EntryNumber(const QString& entry) {
  // The entry "08| Name" gives 8; the part before the separator is the row in the window table,
  // not the position in the list.
  return static_cast<int>(vb::Val(TORVE1::Trim(TORVE1::LeftOf(toAnsi(entry), "| "))));
}
QString Wind_Types::EntryName(const QString& entry) { return fromAnsi(TORVE1::RightOf(toAnsi(entry), "| ")); }

int Wind_Types::selectedTypeNumber() const {
  const auto* item = List1->currentItem();
  // Types are numbered from 1, so 0 can stand for no selection.
  return item ? EntryNumber(item->text()) : 0;
}

// ---- List and grid -------------------------------------------------------------------

void Wind_Types::setTitleFor(int textNumber) {
  const auto* item = List1->currentItem();
  setWindowTitle(Dialogs::TitleOf(Shade::LookupText(textNumber)) + QStringLiteral(" (") + (item ? item->text() : QString()) + QLatin1Char(')'));
}

void Wind_Types::fillTypeList() {
  // While this is set the list's row signal is ignored, and showWindowType only displays the type,
  // without saving or calculating.
  filling_ = true;
  List1->clear();
  for (int n = 1; n <= TORVE2::kMaxWindowTypes; ++n) {
    const std::string& name = WindowTypeTable.at(n, 1);
    if (TORVE1::Trim(name).empty()) continue;
    // The number is padded to two digits because the list sorts its entries as text: "03" comes
    // before "12", whereas "3" would come after it.
    List1->addItem(QString::fromStdString(vb::Format(n, "0#")) + QStringLiteral("| ") + fromAnsi(name));
  }
  List1->setCurrentRow(-1);
  // Until a type is shown no grid belongs to any entry: storing the empty
  // grid into entry 0 would wipe that type's panes.
  remembered_ = -1;
  if (List1->count() > 0) {
    GetWSSTATE();
    for (int i = 0; i < List1->count(); ++i) {
      if (EntryNumber(List1->item(i)->text()) != State.windowType || State.windowType == 0) continue;
      List1->setCurrentRow(i);
      // Called directly, since the row signal does nothing during filling. remembered_ is set only
      // afterwards, when the grid really holds this type's panes.
      showWindowType();
      remembered_ = i;
      break;
    }
  }
  filling_ = false;
}

void Wind_Types::clearLayerGrid() {
  // Row 0 holds the headings and is left alone.
  for (int r = 1; r <= 9; ++r)
    for (int c = 0; c <= 4; ++c) Grid1->setTextMatrix(r, c, QString());
  PaneCount = 0;
}

void Wind_Types::setLegendCaption() {
  Explanation->setText(Shade::LookupText(431).left(TORVE1::LanguageIndex == 1 ? 13 : 14));
}

// Pane k stands on grid row 2k-1 and the gap behind it on row 2k. In the table pane k has fields
// 4k-1 and 4k, and its gap has 4k+1 and 4k+2. Pane 2 is thus fields 7 and 8 on row 3, and gap 1 is
// fields 5 and 6 on row 2. A type outside the table leaves an empty grid with PaneCount 0.
void Wind_Types::fillLayerGrid(int type) {
  clearLayerGrid();
  if (type < 1 || type > TORVE2::kMaxWindowTypes) return;
  int panes = wholeValue(WindowTypeTable.at(type, 2));
  if (panes > TORVE2::kMaxPanes) panes = TORVE2::kMaxPanes;
  if (panes < 0) panes = 0;
  PaneCount = panes;
  // Star and legend start hidden and come back as soon as one pane has a glass of data type 4.
  star->hide();
  Explanation->hide();
  setLegendCaption();
  for (int k = 1; k <= panes; ++k) {
    const std::string glass = TORVE1::Trim(WindowTypeTable.at(type, 4 * k - 1));
    Grid1->setTextMatrix(2 * k - 1, 0, QString::number(k));
    Grid1->setTextMatrix(2 * k - 1, 1, fromAnsi(glass));
    Grid1->setTextMatrix(2 * k - 1, 4, fromAnsi(TORVE1::Trim(WindowTypeTable.at(type, 4 * k))));
    if (glassDataType(glass) == 4) {
      Grid1->setTextMatrix(2 * k - 1, 0, QString::number(k) + QLatin1Char('*'));
      star->show();
      Explanation->show();
    }
    // The last pane has no gap behind it, so n panes fill 2n-1 rows.
    if (k < panes) {
      TORVE1::SetGridCellLocal(*Grid1, 2 * k, 3, fromAnsi(WindowTypeTable.at(type, 4 * k + 1)));
      Grid1->setTextMatrix(2 * k, 2, fromAnsi(WindowTypeTable.at(type, 4 * k + 2)));
    }
  }
  Command8->setEnabled(PaneCount > 0);
}

// Writes the grid into the type on list row remembered_, not into the selected one: when a
// selection change is handled, the list already points to the new type while the grid still shows
// the old one. remembered_ must therefore follow each change in the list's order.
void Wind_Types::storeLayerGrid() {
  if (remembered_ < 0 || remembered_ >= List1->count()) return;
  const QString entry = List1->item(remembered_)->text();
  const int n = EntryNumber(entry);
  if (n < 1 || n > TORVE2::kMaxWindowTypes) return;
  WindowTypeTable.at(n, 1) = toAnsi(EntryName(entry));
  // Fields of panes beyond this count keep their former contents; the count in field 2 tells
  // fillLayerGrid where to stop.
  const int panes = PaneCount > TORVE2::kMaxPanes ? TORVE2::kMaxPanes : PaneCount;
  for (int k = 1; k <= panes; ++k) {
    WindowTypeTable.at(n, 4 * k - 1) = cellTrimmed(*Grid1, 2 * k - 1, 1);
    WindowTypeTable.at(n, 4 * k) = cellTrimmed(*Grid1, 2 * k - 1, 4);
    if (k < panes) {
      // The grid shows the user's separator; the library holds a point.
      WindowTypeTable.at(n, 4 * k + 1) = Shade::ToPointDecimal(cellTrimmed(*Grid1, 2 * k, 3));
      WindowTypeTable.at(n, 4 * k + 2) = cellTrimmed(*Grid1, 2 * k, 2);
    }
  }
  WindowTypeTable.at(n, 2) = std::to_string(PaneCount);
}

// Works from the panes stored in the table, whereas markSpectralPanes works from those in the
// grid. One pane with a glass of data type 4 is enough to show the choice.
void Wind_Types::showSpectralOption(int type) {
  TORVE2::GlassTable.clear();
  TORVE2::ReadGlassTypes();
  Frame1->hide();
  if (type < 1 || type > TORVE2::kMaxWindowTypes) return;
  int panes = wholeValue(WindowTypeTable.at(type, 2));
  if (panes > TORVE2::kMaxPanes) panes = TORVE2::kMaxPanes;
  for (int k = 1; k <= panes; ++k)
    if (glassDataType(TORVE1::Trim(WindowTypeTable.at(type, 4 * k - 1))) == 4) Frame1->show();
}

// Mode 1 only adds marks, which is enough after adding or inserting a pane. Mode 0 also takes
// marks away and is needed after a change or removal, when the last glass of data type 4 may have
// gone.
void Wind_Types::markSpectralPanes(int mode) {
  TORVE2::GlassTable.clear();
  TORVE2::ReadGlassTypes();
  if (mode == 0) {
    Frame1->hide();
    star->hide();
    Explanation->hide();
    setLegendCaption();
  }
  for (int k = 1; k <= PaneCount && k <= TORVE2::kMaxPanes; ++k) {
    const std::string glass = cellTrimmed(*Grid1, 2 * k - 1, 1);
    if (glassDataType(glass) == 4) {
      Grid1->setTextMatrix(2 * k - 1, 0, QString::number(k) + QLatin1Char('*'));
      Frame1->show();
      star->show();
      Explanation->show();
    } else if (glassKnown(glass) && mode == 0) {
      // A glass that is missing from the table keeps its present label, because its data type
      // cannot be told.
      Grid1->setTextMatrix(2 * k - 1, 0, QString::number(k));
    }
  }
}

void Wind_Types::List1_Click() {
  // The guard holds another value than 6 while the ventilation fields are filled and the type is
  // shown; this handler, afterLayerChange and Form_Load all end by setting 6.
  if (RecalculationGuard == 6) RecalculationGuard = 2;
  setupVentFrame();
  loadVentSettings();
  showWindowType();
  RecalculationGuard = 6;
}

// Takes one of four paths. While filling, it only displays; while adding, it stores the old grid
// first; while removing, it saves without storing the grid; otherwise it stores, saves and
// calculates. Only the last path starts a calculation.
void Wind_Types::showWindowType() {
  const int selected = List1->currentRow();
  if (selected < 0) return;
  const int type = selectedTypeNumber();
  // Shown without a calculation, a type shows no properties but its own.
  if (filling_) {
    fillLayerGrid(type);
    setTitleFor(128);
    setupVentFrame();
    keepPropertiesOfShownTypeOnly();
    return;
  }
  if (adding_) {
    // The list is sorted, so a new entry at or above the remembered row pushes that type one row
    // down. With types 01 and 03 listed and 03 remembered on row 1, a new 02 takes row 1, and
    // remembered_ must become 2 or the grid would be stored into 02.
    if (remembered_ >= selected) ++remembered_;
    storeLayerGrid();
    remembered_ = selected;
    fillLayerGrid(type);
    setTitleFor(177);
    setupVentFrame();
    keepPropertiesOfShownTypeOnly();
    return;
  }
  if (removing_) {
    // The grid still shows the deleted type here, while remembered_ already points to the first
    // entry. Calling storeLayerGrid now would overwrite that entry with the deleted panes, so the
    // grid is refilled instead.
    if (remembered_ == -1) return;
    fillLayerGrid(type);
    setTitleFor(177);
    showSpectralOption(type);
    setupVentFrame();
    SaveWindowTypes();
    keepPropertiesOfShownTypeOnly();
    return;
  }
  // The old type must be stored before remembered_ moves on, or its panes would land in the newly
  // selected type. After a layer change both are the same type, and the edited grid passes through
  // the table and back.
  storeLayerGrid();
  clearLayerGrid();
  remembered_ = selected;
  fillLayerGrid(type);
  setTitleFor(177);
  setupVentFrame();
  showSpectralOption(type);
  // Storing the freshly filled grid puts its trimmed texts and point decimals into the table
  // before the file is written.
  storeLayerGrid();
  if (!SaveWindowTypes()) return;
  CalculateProperties();
}

// ---- Types ---------------------------------------------------------------------------

void Wind_Types::Command1_Click() {
  if (List1->count() >= TORVE2::kMaxWindowTypes) {
    warn(Shade::LookupText(142) + QStringLiteral(" = 40"), Shade::LookupText(141));
    return;
  }
  adding_ = true;
  // A name that cannot be used is refused in the box, which stays open on it.
  const QString typed = TORVE1::ShowCheckedInputBox(
      Shade::LookupText(139), QString(), Shade::LookupText(138), 30, [](const QString& text) {
        // An empty return accepts the text. If the name is empty but no problem was reported, the
        // input was blank, and the user is asked for a name.
        std::string problem;
        if (!TypeNameFromInput(toAnsi(text), &problem).empty()) return QString();
        return problem.empty() ? Shade::LookupText(253, "Enter a name!") : fromAnsi(problem);
      });
  const std::string name = TypeNameFromInput(toAnsi(typed), nullptr);
  if (name.empty()) {  // cancelled
    adding_ = false;
    return;
  }
  // Names are compared after conversion, so "Low e" clashes with an existing "Low_e". They must be
  // unique because ApplyWindowType and WindowTypeDescription look a type up by name.
  for (int i = 0; i < List1->count(); ++i) {
    if (toAnsi(EntryName(List1->item(i)->text())) == name) {
      warn(Shade::LookupText(140), Shade::LookupText(141));
      adding_ = false;
      return;
    }
  }
  const int n = FirstFreeTypeNumber();
  WindowTypeTable.at(n, 1) = name;
  const QString entry = QString::fromStdString(vb::Format(n, "0#")) + QStringLiteral("| ") + fromAnsi(name);
  {
    // Blocked here and below so that neither the insertion nor the row change runs List1_Click
    // through the signal; it is called once, when table and list agree.
    const bool was = List1->blockSignals(true);
    List1->addItem(entry);
    List1->blockSignals(was);
  }
  // Sorting decides where the entry lands, so its row is found by number.
  for (int i = 0; i < List1->count(); ++i) {
    if (EntryNumber(List1->item(i)->text()) != n) continue;
    const bool was = List1->blockSignals(true);
    List1->setCurrentRow(i);
    List1->blockSignals(was);
    List1_Click();
    break;
  }
  adding_ = false;
}

void Wind_Types::Command2_Click() {
  removing_ = true;
  cannotClose_ = false;
  const int selected = List1->currentRow();
  // The first entry is treated like no selection, so it cannot be removed here.
  if (selected <= 0) {
    removing_ = false;
    return;
  }
  const int n = selectedTypeNumber();
  if (!WindowTypeUnused(n)) {
    warn(Shade::LookupText(145), Shade::LookupText(146));
    removing_ = false;
    return;
  }
  const int answer = Dialogs::MsgBox(Shade::LookupText(143) + QLatin1Char(' ') + QString::number(n) + QLatin1Char('?'),
                                     Dialogs::vbYesNo + Dialogs::vbQuestion, Shade::LookupText(144));
  if (answer == Dialogs::vbYes) {
    // Clearing the name frees the number for FirstFreeTypeNumber. The file itself is written by
    // the removing branch of showWindowType.
    for (int f = 1; f <= TORVE2::kWindowTypeFields; ++f) WindowTypeTable.at(n, f).clear();
    const bool was = List1->blockSignals(true);
    // takeItem hands the item over to the caller, who must delete it. The signal is blocked
    // because taking the current item moves the selection.
    delete List1->takeItem(selected);
    List1->blockSignals(was);
    if (List1->count() == 0) {
      remembered_ = -1;
      clearLayerGrid();
      clearProperties();
    } else {
      remembered_ = 0;
      List1->blockSignals(true);
      List1->setCurrentRow(0);
      List1->blockSignals(was);
      List1_Click();
    }
  }
  removing_ = false;
}

// ---- Layers --------------------------------------------------------------------------

void Wind_Types::openLayerDialog(int captionText, bool gapEnabled) {
  AddGaGl& d = AddGaGl::Load();
  d.SetModeCaption(Shade::LookupText(captionText));
  d.SetGapEnabled(gapEnabled);
  TORVE1::PlaceForm(d);
  if (captionText == 153) {
    const int row = Grid1->Row();
    const QString glass = cell(*Grid1, row, 1).trimmed();
    for (int i = 0; i < d.Combo1->count(); ++i)
      if (d.Combo1->itemText(i) == glass) d.Combo1->setCurrentIndex(i);
    d.Check1->setChecked(cell(*Grid1, row, 4).trimmed() == QLatin1String("Yes"));
    if (row > 1) {
      d.Combo2->setEditText(cell(*Grid1, row - 1, 2));
      d.Text1->setText(cell(*Grid1, row - 1, 3));
    }
  }
  AddGaGl::ShowDialog();
}

void Wind_Types::afterLayerChange() {
  RecalculationGuard = 3;
  setupVentFrame();
  // A layer change can shift or remove gaps, so a gap number chosen earlier may no longer mean the
  // same gap.
  Shade::VentilatedWindow.gapNumber = 0;
  loadVentSettings();
  showWindowType();
  RecalculationGuard = 6;
}

void Wind_Types::Command6_Click() {
  if (PaneCount > 4) {
    warn(Shade::LookupText(151) + QStringLiteral(" = 5"), Shade::LookupText(87));
  } else {
    // The hundreds tell the operation and the rest the grid row. With two panes this is 105,
    // adding on row 5, the next free pane row; Command7_Click uses 200 and Command9_Click 300 plus
    // the selected row.
    LayerPositionCode = 101 + 2 * PaneCount;
    openLayerDialog(147, PaneCount > 0);
    markSpectralPanes(1);
  }
  afterLayerChange();
}

void Wind_Types::Command7_Click() {
  if (PaneCount > 4) {
    // Column 0 is filled on pane rows only, so a selected gap row or an empty row opens no dialog.
    warn(Shade::LookupText(151) + QStringLiteral(" = 5"), Shade::LookupText(91));
  } else if (PaneCount > 0 && !cell(*Grid1, Grid1->Row(), 0).isEmpty()) {
    LayerPositionCode = 200 + Grid1->Row();
    openLayerDialog(152, true);
    markSpectralPanes(1);
  }
  afterLayerChange();
}

void Wind_Types::Command8_Click() {
  const int row = Grid1->Row();
  if (PaneCount > 0 && !cell(*Grid1, row, 0).isEmpty()) {
    // Val stops at the star, so the label "2*" still gives pane 2.
    const int k = static_cast<int>(vb::Val(toAnsi(cell(*Grid1, row, 0))));
    const int count = PaneCount;
    auto set = [this](int r, int c, const QString& t) { Grid1->setTextMatrix(r, c, t); };
    for (int c : {0, 1, 4}) set(2 * k - 1, c, QString());
    // A pane behind another one takes the gap in front of it along. Removing pane 2 of 3 empties
    // rows 3 and 2, then moves row 5 to row 3 and row 4 to row 2, and last clears rows 5 and 4.
    if (k > 1)
      for (int c : {2, 3}) set(2 * k - 2, c, QString());
    for (int f = k + 1; f <= count; ++f) {
      set(2 * f - 3, 1, cell(*Grid1, 2 * f - 1, 1));
      set(2 * f - 3, 4, cell(*Grid1, 2 * f - 1, 4));
      set(2 * f - 3, 0, QString::number(f - 1));
      if (k > 1) {
        set(2 * f - 4, 2, cell(*Grid1, 2 * f - 2, 2));
        set(2 * f - 4, 3, cell(*Grid1, 2 * f - 2, 3));
      }
    }
    if (k < count) {
      for (int c : {0, 1, 4}) set(2 * count - 1, c, QString());
      for (int c : {2, 3}) set(2 * count - 2, c, QString());
    }
    PaneCount = count - 1;
    if (PaneCount == 0) Command8->setEnabled(false);
    // The shifted panes were given plain numbers above, so the stars have to be set again.
    markSpectralPanes(0);
  }
  afterLayerChange();
}

void Wind_Types::Command9_Click() {
  if (cell(*Grid1, Grid1->Row(), 0).isEmpty()) return;
  LayerPositionCode = 300 + Grid1->Row();
  openLayerDialog(153, Grid1->Row() != 1);
  markSpectralPanes(0);
}

// ---- Closing -------------------------------------------------------------------------

bool Wind_Types::shownTypeReadable() {
  // The check reads the table, so the grid has to be stored first. With no type shown there is
  // nothing to check, and closing is allowed.
  storeLayerGrid();
  if (remembered_ < 0 || remembered_ >= List1->count()) return true;
  const int n = EntryNumber(List1->item(remembered_)->text());
  if (n < 1 || n > TORVE2::kMaxWindowTypes) return true;
  // The libraries as they are now: a glass or gas may have been deleted since.
  TORVE2::ReadGlassTypes();
  TORVE2::ReadGasTypes();
  const std::string problem = TORVE2::WindowTypeProblem(n);
  if (problem.empty()) return true;
  warn(fromAnsi(problem), windowTitle());
  return false;
}

void Wind_Types::Command3_Click() {
  if (PaneCount == 0 || cannotClose_) {
    warn(Shade::LookupText(322), Shade::LookupText(323));
    return;
  }
  cannotClose_ = false;
  if (!shownTypeReadable()) return;
  if (!SaveWindowTypes()) return;
  Unload();
}

void Wind_Types::Command4_Click() {
  if (cannotClose_) {
    warn(Shade::LookupText(322), Shade::LookupText(323));
    return;
  }
  // Leaves without writing, but whatever showWindowType saved while types were selected stays in
  // the library.
  Unload();
}

void Wind_Types::Command10_Click() {
  if (PaneCount == 0) {
    warn(Shade::LookupText(322), Shade::LookupText(323));
    // With this set, Save and Cancel refuse too, until an Apply with panes, a press of the remove
    // button or a new load of the form clears it.
    cannotClose_ = true;
    return;
  }
  cannotClose_ = false;
  if (!shownTypeReadable()) return;
  if (!SaveWindowTypes()) return;
  if (!SurfaceInput::EditCurrentCase().Ok()) return;  // the element form's check or write has said why
  TORVE1::MarkModulesToRun(TORVE1::kAllCases, true, true, true, true, true, true);
  const int n = Shade::ApplyWindowType();
  // 0 means that the window element did not get the type; the form stays open and the case state
  // is left alone.
  if (n <= 0) return;

  SetCaseWindowType(n);
  // Sets SwitchableFlag and the glass name that the next line depends on.
  SetSmartCalculation(n);
  if (SwitchableFlag == 3) Shade::LoadSmartWindowState(SwitchableGlassName);
  // The state is read before it is changed and written back, here and for GetWSSTATE below. A
  // failed write keeps the form open.
  GetSCSTATE();
  Control[0].state = -1;
  Control[1].state = -1;
  if (!WriteControlState()) return;
  GetWSSTATE();
  State.device(2).productId = -1;
  State.device(3).productId = -1;
  VentilatedGapNumber = check1->value() > 0 ? check1->value() : 0;
  storeVentSettings(true);
  if (!WriteWSState()) return;
  Unload();
  Surface::Unload();
}

// ---- Library buttons and help ------------------------------------------------------------

void Wind_Types::Command11_Click() { Glass_types::ShowDialog(); }
void Wind_Types::Command12_Click() { Gases::ShowDialog(); }
void Wind_Types::Command5_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999);
}

void Wind_Types::Option1_Click(int index) {
  Glass_types::Load();
  // The choice must be set before SetSpectraType4, which copies it into field 8 of each glass of
  // data type 4. The file is written before List1_Click, because that reads the glass table again.
  SpectralDataChoice = index;
  SetSpectraType4(1);
  const auto written = Glass_types::Loaded()->GlassToFile();
  Glass_types::Unload();
  if (!written.ok)
    warn(Shade::LookupText(560, "The glass types could not be saved:") + QLatin1Char('\r') + fromAnsi(written.describe()),
         Shade::LookupText(323));
  List1_Click();
}

// ---- The main window's helpers -------------------------------------------------------------

int Shade::ApplyWindowType() {
  Wind_Types* form = Wind_Types::Loaded();
  // Works on the form already open; without one, or without a selection, it gives 0, which its
  // caller takes as nothing applied.
  if (!form || !form->List1->currentItem()) return 0;
  const QString entry = form->List1->currentItem()->text();
  const int n = Wind_Types::EntryNumber(entry);
  const QString name = Wind_Types::EntryName(entry);
  SurfaceInput::Editor s = SurfaceInput::EditCurrentCase();
  // The entry of exactly this name: a containment test would take
  // "Double_low_e" for "Double".
  const auto& windows = s.Libraries().windows;
  int row = -1;
  // Row 0 stands for the empty choice, so windows[2] is row 3.
  for (int i = 0; i <= static_cast<int>(windows.size()); ++i)
    if (Wind_Types::EntryName(i == 0 ? QString() : platform::fromCp1252(windows[static_cast<std::size_t>(i - 1)])) == name) {
      row = i;
      break;
    }
  // Without the element "Window" (or when the check keeps the current
  // element) or the type in its list, no other element gets the type.
  if (row < 0 || !s.Select(s.ElementNamed("Window"))) return 0;
  s.ChooseMainWindow(row);
  if (!s.Ok()) return 0;
  return n;
}

std::string Shade::WindowTypeDescription() {
  Surface& s = Surface::Load();
  if (!s.SelectElement(QStringLiteral("Window"))) {
    Surface::Unload();
    return "Unknown !";
  }
  const QString name = Wind_Types::EntryName(s.M_Wind->currentText());
  // Remembered so that a window-type form the user already had open is not closed below; one
  // loaded only for this text is.
  const bool wasLoaded = Wind_Types::IsLoaded();
  Wind_Types& w = Wind_Types::Load();
  int found = -1;
  for (int i = 0; i < w.List1->count() && !name.isEmpty(); ++i)
    if (Wind_Types::EntryName(w.List1->item(i)->text()) == name) {
      found = i;
      break;
    }
  if (found < 0) {
    if (!wasLoaded) Wind_Types::Unload();
    Surface::Unload();
    return "Unknown !";
  }
  {
    // With the signal blocked, List1_Click runs exactly once below, also when the row was already
    // the current one and no signal would come.
    const bool was = w.List1->blockSignals(true);
    w.List1->setCurrentRow(found);
    w.List1->blockSignals(was);
  }
  w.List1_Click();
  std::string result = toAnsi(Shade::LookupText(177)) + " : \r\n " + toAnsi(name) + "\r\n" + toAnsi(Shade::LookupText(23)) + " : \r\n ";
  // Column 0, the pane number, is left out. Each of the nine rows ends its line, also when it is
  // empty.
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 4; ++c) {
      const std::string t = TORVE1::Trim(toAnsi(w.Grid1->TextMatrix(r, c)));
      if (!t.empty()) result += t + " ";
    }
    result += " \r\n ";
  }
  const std::string firstGlass = TORVE1::Trim(toAnsi(w.Grid1->TextMatrix(1, 1)));
  // Cleared first, so that a glass not found in the table does not leave the data type of an
  // earlier window behind.
  FirstGlassDataType.clear();
  const int count = TORVE2::GlassCount > TORVE2::kMaxGlassTypes ? TORVE2::kMaxGlassTypes : TORVE2::GlassCount;
  for (int row = 1; row <= count; ++row)
    if (TORVE2::GlassTable.at(row, 1) == firstGlass) {
      FirstGlassDataType = TORVE1::Trim(TORVE2::GlassTable.at(row, 4));
      break;
    }
  if (!wasLoaded) Wind_Types::Unload();
  Surface::Unload();
  return result;
}

// Answers for the window that WindowTypeDescription last described, since that is where the data
// type is set.
bool Shade::FirstGlassSwitchable() { return TORVE1::SafeVal(FirstGlassDataType) == 5.0; }
