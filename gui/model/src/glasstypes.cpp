/*
 * Runs the modal dialog in which the glass library is browsed and edited. Form_Load reads the
 * library into the shared table GlassTable and makes backups, FillGlassList lists the glasses,
 * ShowGlass copies the row of CurrentGlass into the controls, and layOut shows the controls its
 * data type needs. On the way back, CheckGlassInput must accept the boxes and Menu_Save must copy
 * them into the row before CurrentGlass moves. Edits stay in memory until Command3_Click writes
 * the library, while deleting a glass of type 4 or 5 changes files at once. Command8_Click
 * therefore puts the backups back.
 */
#include "model/glasstypes.h"

#include "model/addangle.h"

#include "foundation/formwidgets.h"
#include "foundation/casestore.h"
#include "foundation/controlfiles.h"
#include "foundation/dialoglists.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/inputbox.h"
#include "foundation/language.h"
#include "foundation/numberlimits.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Data rows of the angle grid, below the header row, so valid rows run from 1 to 11. The same
// number bounds the slots read from and written to the table and the limit on AngleRowCount.
constexpr int kAngleGridRows = 11;
constexpr const char* kSmartStatesFile = "SmartWState.dat";

// The decimal mark accepted in the boxes: a comma when DecimalFlag is 1, otherwise a point. It
// serves the checks on typed text; conversion goes through shown and stored.
QString separator() { return TORVE1::DecimalFlag == 1 ? QStringLiteral(",") : QStringLiteral("."); }

// Table text to screen text. The table keeps numbers with a decimal point in code page 1252, so
// anything put into a box must pass through here to get the local mark.
QString shown(const std::string& stored) { return platform::fromCp1252(Shade::ToLocalDecimal(stored)); }

// The way back from shown: trims, encodes and restores the decimal point. Menu_Save uses it for
// each field it writes, so the table holds the same form whatever mark the user types.
std::string stored(const QString& typed) { return Shade::ToPointDecimal(platform::toCp1252(typed.trimmed())); }

double value(const QLineEdit& box) { return Shade::ParseDecimal(platform::toCp1252(box.text().trimmed())); }

// Integer part (rounded down) of the number a text starts with; 0 for a
// text without one and for a number beyond the whole-number range.
int integerPart(std::string_view field) {
  const auto v = TORVE1::SafeVal(TORVE1::Trim(field));
  // Both limits are strict so that the floor fits an int: 2147483647.9 gives 2147483647. Rounding
  // is downward, not toward zero, so -0.5 gives -1. A NaN fails the comparisons and gives 0.
  return v && *v > -2147483648.0 && *v < 2147483648.0 ? static_cast<int>(std::floor(*v)) : 0;
}


fs::path projectFolder() { return fs::path(TORVE1::ProjectPath); }

// The glass's spectral file; nothing for a name that would leave SpectralData.
std::optional<fs::path> spectralFile(const std::string& name) {
  if (!TORVE1::IsPlainFileName(name)) return std::nullopt;
  // A glass named ABC has its data in SpectralData/ABC_4.dat under the project folder.
  return projectFolder() / "SpectralData" / (name + "_4.dat");
}

}  // namespace

// Builds the widgets as children of the dialog, so Qt deletes them with it. Positions are in twips
// and go through placeTwips. Most captions stay empty here, since applyTexts and layOut fill them
// when the form is loaded.
Glass_types::Glass_types() {
  setObjectName(QStringLiteral("Glass_types"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(twipsToPixels(8910), twipsToPixels(4215));

  auto label = [this](QLabel*& member, const char* name, int left, int top, int width) {
    member = new QLabel(this);
    member->setObjectName(QString::fromLatin1(name));
    FormWidgets::placeTwips(member, left, top, width, 255);
  };
  auto box = [this](QLineEdit*& member, const char* name, int left, int top) {
    member = new QLineEdit(this);
    member->setObjectName(QString::fromLatin1(name));
    FormWidgets::placeTwips(member, left, top, 900, 285);
    FormWidgets::selectTextOnFocus(*member);
  };
  auto button = [this](QPushButton*& member, const QString& name, int left, int top, int width) {
    member = new QPushButton(this);
    member->setObjectName(name);
    // In a dialog Qt makes push buttons auto-default, and Enter in a text box would then click one
    // of them.
    member->setAutoDefault(false);
    FormWidgets::placeTwips(member, left, top, width, 375);
  };

  // Left half: the glass list and the glass and help buttons.
  label(Label1, "Label1", 120, 60, 4200);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  FormWidgets::placeTwips(List1, 120, 330, 4200, 2760);
  button(Command1, QStringLiteral("Command1"), 120, 3195, 1335);
  button(Command2, QStringLiteral("Command2"), 1575, 3195, 1335);
  button(FormularHjalp, QStringLiteral("Formul\u00e4rHj\u00e4lp"), 120, 3690, 1335);
  button(Command10, QStringLiteral("Command10"), 1575, 3690, 1335);
  button(Command9, QStringLiteral("Command9"), 3030, 3690, 1290);
  Command9->setVisible(false);
  Command9->setEnabled(false);

  // Right half: data type and kind label, emissivities, properties or grid.
  label(Label14, "Label14", 4560, 60, 1500);
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  // Disabling an item below only stops the user from picking it. setCurrentText still selects it,
  // which is how ShowGlass can display the types that cannot be chosen by hand.
  for (const char* item : {"1", "2", "3", "4", "5"}) Combo1->addItem(QString::fromLatin1(item));
  // The box shows every data type, but a person can choose only the
  // fixed-value glass 3 (when the library is empty).
  if (auto* items = qobject_cast<QStandardItemModel*>(Combo1->model()))
    for (int row = 0; row < items->rowCount(); ++row)
      if (items->item(row)->text() != QStringLiteral("3")) items->item(row)->setEnabled(false);
  FormWidgets::placeTwips(Combo1, 4560, 330, 900, 315);
  label(SpcBel, "SpcBel", 5580, 360, 3210);
  label(Label2, "Label2", 4560, 720, 1500);
  label(Label3, "Label3", 4560, 1020, 1000);
  box(Text1, "Text1", 5580, 990);
  label(Label6, "Label6", 6540, 1020, 300);
  label(Label4, "Label4", 6900, 1020, 720);  // ends where Text2 begins
  box(Text2, "Text2", 7620, 990);
  // Narrower than the 900 twips given by box: 7620 + 840 ends at 8460, which leaves a gap before
  // Label7 at 8520, where the full width would touch it.
  Text2->resize(twipsToPixels(840), Text2->height());
  label(Label7, "Label7", 8520, 1020, 300);
  label(Label15, "Label15", 4560, 1380, 4200);
  label(Label8, "Label8", 4560, 1740, 2520);
  box(Text3, "Text3", 7140, 1710);
  label(Label11, "Label11", 8100, 1740, 600);
  label(Label9, "Label9", 4560, 2100, 2520);
  box(Text4, "Text4", 7140, 2070);
  label(Label13, "Label13", 8100, 2100, 600);
  label(Label10, "Label10", 4560, 2460, 2520);
  box(Text5, "Text5", 7140, 2430);
  label(Label12, "Label12", 8100, 2460, 600);
  for (QLabel* unit : {Label6, Label7}) unit->setText(QStringLiteral("%"));

  // The caption and the grid cover the same area as the property boxes above. layOut shows one
  // group and hides the other, so they must not be made visible together.
  label(Label5, "Label5", 4560, 1620, 4200);
  Grid1 = new FlexGrid(this);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  FormWidgets::placeTwips(Grid1, 4560, 1890, 4230, 1200);
  Grid1->setCols(GridCols);
  Grid1->setRows(kGridRows);
  Grid1->setFixedRows(1);
  Grid1->setFixedCols(1);
  const int widths[GridCols] = {900, 1000, 900, 900};
  for (int c = 0; c < GridCols; ++c) Grid1->setColWidth(c, widths[c]);

  button(Command4, QStringLiteral("Command4"), 4560, 3195, 960);
  button(Command5, QStringLiteral("Command5"), 5580, 3195, 960);
  button(Command6, QStringLiteral("Command6"), 6600, 3195, 960);
  button(Command7, QStringLiteral("Command7"), 7620, 3195, 960);
  button(Command3, QStringLiteral("Command3"), 6600, 3690, 1020);
  button(Command8, QStringLiteral("Command8"), 7740, 3690, 1020);

  // This signal also fires when code moves the current row, not just on a click. That is why the
  // methods that fill the list or select a row block its signals first.
  connect(List1, &QListWidget::currentRowChanged, this, [this](int) { List1_Click(); });
  // activated reports a choice by the user and not a setCurrentText, so ShowGlass can set the type
  // without starting another layout.
  connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
  connect(Grid1, &QTableWidget::cellClicked, this, [this](int, int) { Grid1_Click(); });
  // textEdited, unlike textChanged, is silent on setText. Loading a glass therefore does not run
  // the two handlers, and ShowGlass sets the kind label itself once both boxes are filled.
  connect(Text4, &QLineEdit::textEdited, this, [this](const QString&) { Text4_Change(); });
  connect(Text5, &QLineEdit::textEdited, this, [this](const QString&) { Text5_Change(); });
  const std::pair<QPushButton*, void (Glass_types::*)()> clicks[] = {
      {Command1, &Glass_types::Command1_Click},   {Command2, &Glass_types::Command2_Click},
      {Command3, &Glass_types::Command3_Click},   {Command4, &Glass_types::Command4_Click},
      {Command5, &Glass_types::Command5_Click},   {Command6, &Glass_types::Command6_Click},
      {Command7, &Glass_types::Command7_Click},   {Command8, &Glass_types::Command8_Click},
      {Command10, &Glass_types::Command10_Click}, {FormularHjalp, &Glass_types::FormularHjalp_Click}};
  // The init-capture copies the member pointer into the lambda. The array is local to the
  // constructor, so a reference to its element would dangle by the time a button is clicked.
  for (const auto& [b, click] : clicks) connect(b, &QPushButton::clicked, this, [this, click = click] { (this->*click)(); });
}

// Must run before the first layOut, which builds the captions of Label9 and Label10 from the texts
// of Label3 and Label4.
void Glass_types::applyTexts() {
  Dialogs::SetTitle(*this, Shade::LookupText(11));
  Label1->setText(Shade::LookupText(49));
  Label14->setText(Shade::LookupText(50));
  Label2->setText(Shade::LookupText(52));
  Label3->setText(Shade::LookupText(53));
  Label4->setText(Shade::LookupText(54));
  Label5->setText(Shade::LookupText(55));
  Command1->setText(Shade::LookupText(60));
  Command2->setText(Shade::LookupText(48));
  Command4->setText(Shade::LookupText(60));
  Command5->setText(Shade::LookupText(61));
  Command6->setText(Shade::LookupText(48));
  Command7->setText(Shade::LookupText(62));
  Command3->setText(Shade::LookupText(246));
  Command8->setText(Shade::LookupText(42));
  Command10->setText(Shade::LookupText(247));
  FormularHjalp->setText(Shade::LookupText(13));
}

// Prepares a fresh session. The backups are taken before the user can delete anything, and the
// texts are set before FillGlassList starts the first layout.
void Glass_types::Form_Load() {
  using namespace TORVE2;
  GlassTable.clear();
  GlassCount = 0;

  // The working copy of the spectral files, restored by Cancel.
  const fs::path project = projectFolder();
  if (const auto spectral = platform::resolve(project / "SpectralData")) {
    std::error_code error;
    if (fs::is_directory(*spectral, error))
      TORVE1::CopyFolder(spectral->string(), platform::resolveForWrite(project / "CSpectralData").string());
  }
  // Deleting a switchable glass removes its SmartWState.dat entry at once;
  // Cancel puts this copy back.
  smartStatesAtLoad_.reset();
  smartStatesChanged_ = false;
  // Without such a file the optional stays empty, and restoreSmartStates then has nothing to write
  // back.
  if (const auto smart = platform::resolve(project / kSmartStatesFile)) smartStatesAtLoad_ = platform::readFile(*smart);

  AngleRowCount = 0;
  KindFlag = 0;
  applyTexts();
  for (int c = 0; c < GridCols; ++c) TORVE1::SetGridCellLocal(*Grid1, 0, c, Shade::LookupText(56 + c));

  CurrentGlass = 0;
  // The result is kept in loadResult_ and not examined here; the list is filled with whatever
  // GlassCount says afterwards.
  loadResult_ = ReadGlassTypes();
  FillGlassList();
}

// Selects a row without running List1_Click, which would otherwise validate the boxes and save
// them into the table while the caller is still changing the current glass.
void Glass_types::selectRowQuietly(int row) {
  const QSignalBlocker block(List1);
  List1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// Rebuilds the list from the table and shows the first glass. List rows count from 0 and table
// rows from 1, so list row 0 is glass 1. It does not save the boxes first, which Command2_Click
// needs, since they still hold the deleted glass.
void Glass_types::FillGlassList() {
  using namespace TORVE2;
  {
    const QSignalBlocker block(List1);
    List1->clear();
  }
  // With no glass there is no row to load, so only the layout of type 3 is set up. CurrentGlass 0
  // makes Menu_Save return without writing.
  if (GlassCount <= 0) {
    CurrentGlass = 0;
    Combo1->setCurrentText(QStringLiteral("3"));
    Combo1->setEnabled(true);
    ShowGlass(3, ShowMode::LayoutOnly);
    return;
  }
  {
    const QSignalBlocker block(List1);
    for (int row = 1; row <= GlassCount; ++row) List1->addItem(platform::fromCp1252(GlassTable.at(row, 1)));
  }
  selectRowQuietly(0);
  CurrentGlass = 1;
  const int t = integerPart(GlassTable.at(1, 4));
  // layOut, called through ShowGlass below, shows the label again for type 3, so of the types it
  // knows this hides the label for 1 and 2.
  if (t < 4) {
    SpcBel->setVisible(false);
  }
  ShowGlass(t, ShowMode::Loading);
}

// Brings the controls to an empty type 3 state so that nothing of the glass shown before remains.
// It hides Text5 and Label10 and leaves the final visibility to the layOut that follows in both
// callers.
void Glass_types::ClearGlassControls() {
  for (QLineEdit* b : {Text1, Text2, Text3, Text4, Text5}) {
    b->clear();
    // A glass of data type 4 or 5 shown before leaves its boxes locked.
    b->setReadOnly(false);
  }
  for (int r = 1; r <= kAngleGridRows; ++r)
    for (int c = 0; c < GridCols; ++c) Grid1->setTextMatrix(r, c, QString());
  Combo1->setCurrentText(QStringLiteral("3"));
  Grid1->setVisible(false);
  Label8->setVisible(true);
  Label9->setVisible(true);
  Label10->setVisible(false);
  Text5->setVisible(false);
  for (QLineEdit* b : {Text1, Text2, Text3, Text4}) {
    b->setVisible(true);
    b->setEnabled(true);
  }
  Text5->setEnabled(true);
  // ShowGlass reads the count from the table again after this call. A newly added glass keeps 0.
  AngleRowCount = 0;
}

// In Loading mode it overwrites the boxes with the table row of CurrentGlass, so unsaved edits
// must have gone through Menu_Save before. LayoutOnly leaves the values alone and just rearranges
// the controls.
void Glass_types::ShowGlass(int t, ShowMode mode) {
  using namespace TORVE2;
  if (mode == ShowMode::Loading && CurrentGlass >= 1 && CurrentGlass <= GlassCount) {
    const int g = CurrentGlass;
    ClearGlassControls();
    Text1->setText(shown(GlassTable.at(g, 2)));
    Text2->setText(shown(GlassTable.at(g, 3)));
    // The data type as stored: a text the list lacks (a file edited by hand)
    // is shown and stored back unchanged rather than turned into another type.
    const QString storedType = platform::fromCp1252(TORVE1::Trim(GlassTable.at(g, 4)));
    // setCurrentText on a list that lacks the text would leave the old selection, so the text is
    // added first.
    if (Combo1->findText(storedType) < 0) Combo1->addItem(storedType);
    Combo1->setCurrentText(storedType);
    Combo1->setEnabled(false);
    Text3->setText(shown(GlassTable.at(g, 5)));
    Text4->setText(shown(GlassTable.at(g, 6)));
    Text5->setText(shown(GlassTable.at(g, 7)));
    for (int r = 1; r <= kAngleGridRows; ++r)
      for (int block = 1; block <= 3; ++block)
        TORVE1::SetGridCellLocal(*Grid1, r, block, platform::fromCp1252(GlassTable.at(g, GlassSlotField(block, r))));
    // Field 8 comes from the library and is forced into the grid's range: "14" becomes 11, "-2"
    // becomes 0, and a text without a number gives 0.
    AngleRowCount = std::clamp(integerPart(GlassTable.at(g, 8)), 0, kAngleGridRows);
    // The table stores three columns per angle row and not the angle itself, so the angle column
    // is filled in from the row count.
    FillAngleColumn(*Grid1, AngleRowCount);

    const std::string name = TORVE1::Trim(GlassTable.at(g, 1));
    if (t == 3) {
      // Reads Text4 and Text5, so it has to come after both have been set above.
      setKindLabelByReflectances();
    } else if (t == 4) {
      // Any value other than 0 selects text 428. A file that is missing or too short counts as 0
      // and gives text 429.
      KindFlag = ReadSpectralHeader(name).value_or(0);
      SpcBel->setText(Shade::LookupText(KindFlag != 0 ? 428 : 429) + QStringLiteral(", ") + Shade::LookupText(427));
    } else if (t == 5) {
      KindFlag = ReadSmartGlassKind(name, kSmartStatesFile).value_or(0);
      SpcBel->setText(Shade::LookupText(KindFlag == 1 ? 428 : 429) + QStringLiteral(", ") + Shade::LookupText(430));
    }
  }
  layOut(t);
}

// Shows, hides and captions the controls for one data type, without touching the values in the
// boxes. A type outside 1 to 5 leaves the layout as it was. Type 1 uses the grid and its four
// buttons; the others use Text3 to Text5.
void Glass_types::layOut(int t) {
  if (t < 1 || t > 5) return;
  const bool angles = t == 1;
  Label5->setVisible(angles);
  Grid1->setVisible(angles);
  for (QPushButton* b : {Command4, Command5, Command6, Command7}) {
    b->setVisible(angles);
    b->setEnabled(angles);
  }
  for (QLabel* caption : {Label8, Label9, Label10}) caption->setVisible(!angles);
  for (QLineEdit* b : {Text3, Text4, Text5}) {
    b->setVisible(!angles);
    b->setEnabled(!angles);
    // Types 4 and 5 display their values but do not let them be typed over.
    b->setReadOnly(t >= 4);
  }
  if (angles) {
    Label15->setText(Shade::LookupText(51));
    for (int c = 0; c < GridCols; ++c) TORVE1::SetGridCellLocal(*Grid1, 0, c, Shade::LookupText(56 + c));
    return;
  }
  if (t == 2) {
    Label15->setText(QStringLiteral("Fresnel ") + Shade::LookupText(248));
    Label8->setText(Shade::LookupText(74) + QStringLiteral(":"));
    Label9->setText(Shade::LookupText(75) + QStringLiteral("index:"));
    Label10->setText(Shade::LookupText(76) + QStringLiteral(":"));
    Label11->setText(QStringLiteral("mm"));
    Label11->setVisible(true);
    Label13->setVisible(false);
    Label12->setText(QStringLiteral("1/m"));
    Label12->setVisible(true);
    return;
  }
  Label15->setText(Shade::LookupText(249));
  Label8->setText(Shade::LookupText(250) + QStringLiteral(":"));
  // The side names come from the captions of the emissivity boxes, so the wording stays the same
  // in both places.
  Label9->setText(Shade::LookupText(251) + QStringLiteral("-") + Label3->text());
  Label10->setText(Shade::LookupText(251) + QStringLiteral("-") + Label4->text());
  for (QLabel* unit : {Label11, Label13, Label12}) {
    unit->setText(QStringLiteral("%"));
    unit->setVisible(true);
  }
  // Types 1 and 2 have returned before this point. For them the unlocking done in
  // ClearGlassControls is what counts.
  Text1->setReadOnly(t >= 4);
  Text2->setReadOnly(t >= 4);
  SpcBel->setVisible(true);
}

// Picks the kind text from the two reflectances: 11 and 8 give text 428, while 10 and 8 give 429,
// because the limit of 10 itself is not above it.
void Glass_types::setKindLabelByReflectances() {
  SpcBel->setText(Shade::LookupText(value(*Text4) > 10 || value(*Text5) > 10 ? 428 : 429));
}

void Glass_types::Text4_Change() {
  if (shownDataType() == 3) setKindLabelByReflectances();
}

void Glass_types::Text5_Change() {
  if (shownDataType() == 3) SpcBel->setText(Shade::LookupText(Text4->text() == Text5->text() ? 429 : 428));
}

// Reads the text and not the index, since ShowGlass may have added an item that is none of 1 to 5.
// With 0, layOut returns at once and CheckGlassInput tests just the emissivities.
int Glass_types::shownDataType() const {
  // A stored data type that is no number (kept as the file has it) is none.
  return TORVE1::ValInt(platform::toCp1252(Combo1->currentText().trimmed())).value_or(0);
}

// Tests characters, not the form of the number, so callers add a range or limit test. The exponent
// letter must be a capital: 1E3 passes and 1e3 does not. With a comma as separator, 0.5 is refused
// for its point.
bool Glass_types::ValueOkGlass(const QString& text) {
  const QString sep = separator();
  if (text.isEmpty()) return false;
  if (text.size() == 1 && (text == sep || text == QStringLiteral("-") || text == QStringLiteral("+"))) return false;
  for (const QChar c : text) {
    const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == sep.at(0) || c == QLatin1Char('-') ||
                    c == QLatin1Char('+') || c == QLatin1Char('E');
    if (!ok) return false;
  }
  return true;
}

// The gate before the shown glass may be left or saved. It gathers the failures into one message
// instead of stopping at the first, and returns false after showing it. It changes no table data;
// Menu_Save does that once this has returned true.
bool Glass_types::CheckGlassInput() {
  // Without a selected glass there is nothing to check, so adding and saving still work with an
  // empty library.
  if (DialogLists::FirstSelectedRow(*List1) < 0) return true;
  QString message;
  QWidget* focus = nullptr;
  // Each call overwrites the focus target, so the last failure that names one decides where the
  // cursor goes. A null target leaves an earlier choice in place.
  auto fail = [&](const QString& line, QLineEdit* box, QWidget* target) {
    message += line + QStringLiteral("\r");
    if (box) box->selectAll();
    if (target) focus = target;
  };
  // Builds a text such as " ... (0 - 100)". The callers chop the closing bracket to add the note
  // on decimals and then close it again.
  auto range = [](int first, const char* open, int low, int high) {
    return QStringLiteral(" ") + Shade::LookupText(first) + QString::fromLatin1(open) + QString::number(low) +
           QStringLiteral(" - ") + QString::number(high) + QStringLiteral(")");
  };
  auto outside = [](const QLineEdit& box, double low, double high) {
    const QString t = box.text().trimmed();
    const double v = value(box);
    return !ValueOkGlass(t) || v < low || v > high;
  };

  // A box within the limit of its field in Wndw.Lib.
  const auto fits = [](const QLineEdit& box, const TORVE1::NumberLimit& limit) {
    // The limit check gets its number with a decimal point, so 83,7 is passed on as 83.7. The
    // character test below still uses the text as typed.
    std::string typed = platform::toCp1252(box.text().trimmed());
    std::replace(typed.begin(), typed.end(), ',', '.');
    return ValueOkGlass(box.text().trimmed()) && TORVE1::LimitedNumber(typed, limit).has_value();
  };
  // The emissivities as Wndw.Lib holds them: a tenth of a per cent (an empty
  // box stands for 0, as before).
  const auto emissivityFits = [&fits](const QLineEdit& box, const TORVE1::NumberLimit& limit) {
    return box.text().trimmed().isEmpty() || fits(box, limit);
  };
  const QString oneDecimal = QStringLiteral(", at most 1 decimal");
  namespace E = TORVE2::EmissivityLimits;
  // Two separate tests: the percentage range, and what the library field can hold. The lower ends
  // differ, as the range lets 0 pass for Text1 but asks for at least 1 in Text2.
  if (outside(*Text1, 0, 100) || !emissivityFits(*Text1, E::Front))
    fail(Shade::LookupText(70) + range(69, " (", 0, 100).chopped(1) + oneDecimal + QStringLiteral(")"), Text1, Text1);
  if (outside(*Text2, 1, 100) || !emissivityFits(*Text2, E::Back))
    fail(Shade::LookupText(71) + range(69, "  (", 1, 100).chopped(1) + oneDecimal + QStringLiteral(")"), Text2, Text2);

  const int t = shownDataType();
  if (t == 1) {
    if (AngleRowCount < 2) {
      fail(Shade::LookupText(72), nullptr, Combo1);
    } else {
      // Reads from the last filled row of the grid, which the next test treats as the closing
      // angle.
      auto cell = [this](int c) {
        return Shade::ParseDecimal(platform::toCp1252(Grid1->TextMatrix(AngleRowCount, c).trimmed()));
      };
      // At the last angle nothing may pass through and the two reflectances must add up to at
      // least 200: 0, 100, 100 is accepted and 0, 100, 99 is refused. No box belongs to this
      // failure, so the focus stays.
      if (!(cell(TransmittanceCol) == 0 && cell(FrontReflectanceCol) + cell(BackReflectanceCol) >= 200))
        fail(Shade::LookupText(73) + QStringLiteral(" (transm =0, refl.f. =100, refl.b. = 100) "), nullptr, nullptr);
    }
  } else if (t == 2) {
    // The limits of the values' fields in Wndw.Lib (TORVE2::SlabLimits).
    namespace L = TORVE2::SlabLimits;
    const auto limitText = [](const TORVE1::NumberLimit& limit) {
      return QStringLiteral(" (") + QString::fromStdString(TORVE1::LimitText(limit)) + QStringLiteral(")");
    };
    if (!fits(*Text3, L::Thickness)) fail(Shade::LookupText(74) + QStringLiteral(" ") + Shade::LookupText(69) + limitText(L::Thickness), Text3, Text3);
    const QString over1 = QStringLiteral(" > 1");
    // A number beyond the double range is no index either.
    const auto aboveOne = [&](const QLineEdit& box, const TORVE1::NumberLimit& limit) {
      const double v = value(box);
      return fits(box, limit) && v > 1 && std::isfinite(v);
    };
    if (!aboveOne(*Text4, L::RefractiveIndex))
      fail(Shade::LookupText(75) + QStringLiteral("index ") + Shade::LookupText(69) + over1 + limitText(L::RefractiveIndex), Text4, Text4);
    if (!aboveOne(*Text5, L::Extinction))
      fail(Shade::LookupText(76) + QStringLiteral(" ") + Shade::LookupText(69) + over1 + limitText(L::Extinction), Text5, Text5);
  } else if (t == 3) {
    const QString percent = QStringLiteral(" ") + Shade::LookupText(372) + QStringLiteral(" (> 0 - < 100)");
    // A typed separator is refused even before a zero, so 45 passes and 45,0 does not where the
    // comma is the separator. Both ends are open: 0 and 100 fail.
    auto wholePercent = [](const QLineEdit& box) {
      const QString t = box.text().trimmed();
      const double v = value(box);
      return ValueOkGlass(t) && !t.contains(separator()) && v > 0 && v < 100;
    };
    // A value beyond the double range ("1E400", where reading it once ended
    // the program) has its own line; a sum with it says nothing more, so
    // each refused box gives one line.
    auto sumOk = [](const QLineEdit& a, const QLineEdit& b) {
      if (!std::isfinite(value(a)) || !std::isfinite(value(b))) return true;
      // Each reflectance is added to Text3 on its own, never both together. With 60 in Text3, a 39
      // passes and a 40 fails, because the sum must stay below 100.
      const double sum = value(a) + value(b);
      return sum > 0 && sum < 100;
    };
    if (!wholePercent(*Text3)) fail(Shade::LookupText(77) + percent, Text3, Text3);
    if (!wholePercent(*Text4)) fail(Shade::LookupText(TORVE1::kReflectanceText) + percent, Text4, Text4);
    if (!sumOk(*Text3, *Text4)) fail(Shade::LookupText(79) + percent, Text4, Text4);
    if (!wholePercent(*Text5)) fail(Shade::LookupText(TORVE1::kReflectanceText) + percent, Text5, Text5);
    if (!sumOk(*Text3, *Text5)) fail(Shade::LookupText(79) + percent, Text5, Text5);
  }

  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(80));
  // Set after the message box has closed, as the modal box takes the focus while it is open.
  if (focus) focus->setFocus();
  return false;
}

// Copies the controls into the table row of CurrentGlass, in memory only. It does not validate, so
// its callers run CheckGlassInput first, and it must run before CurrentGlass changes or the values
// land in another glass's row.
void Glass_types::Menu_Save() {
  using namespace TORVE2;
  if (CurrentGlass <= 0 || CurrentGlass > GlassCount) return;
  const int g = CurrentGlass;
  GlassTable.at(g, 2) = stored(Text1->text());
  GlassTable.at(g, 3) = stored(Text2->text());
  GlassTable.at(g, 4) = stored(Combo1->currentText());
  GlassTable.at(g, 5) = stored(Text3->text());
  GlassTable.at(g, 6) = stored(Text4->text());
  GlassTable.at(g, 7) = stored(Text5->text());
  for (int r = 1; r <= kAngleGridRows; ++r)
    for (int block = 1; block <= 3; ++block) GlassTable.at(g, GlassSlotField(block, r)) = stored(Grid1->TextMatrix(r, block));
  // The angle count has a meaning for type 1 alone. For other types the stored field is left as it
  // is, and GlassToFile sets it to 0 for type 3.
  if (Combo1->currentText().trimmed() == QStringLiteral("1")) GlassTable.at(g, 8) = std::to_string(AngleRowCount);
}

// Moves from one glass to another: check, save the old row, then load the new one. A refused check
// puts the selection back on the old glass, so the list and the boxes agree.
void Glass_types::List1_Click() {
  const int row = DialogLists::FirstSelectedRow(*List1);
  if (row < 0 || row >= TORVE2::GlassCount) return;
  // Reloading the glass already shown would replace unsaved edits with the old table values.
  if (row + 1 == CurrentGlass) return;
  if (!CheckGlassInput()) {
    // The glass shown stays.
    selectRowQuietly(CurrentGlass - 1);
    return;
  }
  Menu_Save();
  CurrentGlass = row + 1;
  ShowGlass(integerPart(TORVE2::GlassTable.at(CurrentGlass, 4)), ShowMode::Loading);
}

// Changes the layout only, so what has been typed survives a change of type.
void Glass_types::Combo1_Click() { ShowGlass(shownDataType(), ShowMode::LayoutOnly); }

// Also refuses an empty name. A tab has to be kept out because it separates fields, as in the file
// ReadSmartGlassKind splits.
bool Glass_types::GlassNameOk(const std::string& name) {
  return !name.empty() && name.find_first_of("!'\"\t") == std::string::npos;
}

// Adds a glass at the end of the table. Everything that can refuse it comes before GlassCount
// grows, so a cancelled, invalid or duplicate name leaves no half-made row behind.
void Glass_types::Command1_Click() {
  using namespace TORVE2;
  if (!CheckGlassInput()) return;
  // The smart glass types share the limit with the glasses in this table, so both counts are added
  // before the comparison.
  if (GlassCount + Shade::CountSmartGlassTypes() >= kMaxGlassTypes) {
    Dialogs::MsgBox(Shade::LookupText(68) + QStringLiteral(" = ") + QString::number(kMaxGlassTypes), Dialogs::vbOKOnly);
    return;
  }
  // Stores the glass shown now, since the boxes are about to be reused. Its edits stay in the
  // table even if no name is given.
  Menu_Save();
  const QString answer =
      TORVE1::ShowInputBox(Shade::LookupText(64), QString(), Shade::LookupText(63) + QStringLiteral(" 3"), TORVE2::kGlassNameLength, false, 0.0f,
                           0.0f, false);
  QString typed = answer;
  while (typed.startsWith(QLatin1Char(' '))) typed.remove(0, 1);
  while (typed.endsWith(QLatin1Char(' '))) typed.chop(1);
  // Done after the outer spaces are removed, so " Low E " becomes "Low_E" without underscores at
  // its ends.
  typed.replace(QLatin1Char(' '), QLatin1Char('_'));
  if (typed.isEmpty()) return;
  // A character that the code page cannot hold is turned into \x01, which the next test finds and
  // refuses, instead of silently storing a different name.
  const std::string name = platform::toCp1252(typed, '\x01');
  if (!GlassNameOk(name) || name.find('\x01') != std::string::npos) {
    Dialogs::MsgBox(Shade::FixedText("Glasnamnet \"%1\" kan inte användas: ett namn får inte innehålla ! ' \" eller "
                              "tabulatortecken, och bara tecken som biblioteksfilerna kan lagra.",
                              "The glass name \"%1\" cannot be used: a name may not hold ! ' \" or a TAB, and only "
                              "characters the library files can hold.")
                        .arg(typed),
                    Dialogs::vbExclamation, Shade::LookupText(11));
    return;
  }
  // Window types find a glass by its name, and the engines without regard
  // to case: a second glass of the same name would never be used, and edits
  // to it would have no effect.
  for (int g = 1; g <= GlassCount; ++g) {
    if (TORVE1::UpperAscii(TORVE1::Trim(GlassTable.at(g, 1))) != TORVE1::UpperAscii(name)) continue;
    Dialogs::MsgBox(Shade::FixedText("Det finns redan ett glas med namnet \"%1\". Välj ett annat namn.",
                              "There is already a glass named \"%1\". Choose another name.")
                        .arg(typed),
                    Dialogs::vbExclamation, Shade::LookupText(11));
    return;
  }

  {
    // Blocked because the table row does not exist yet, and the current glass must not change
    // before it does.
    const QSignalBlocker block(List1);
    List1->addItem(typed);
  }
  GlassCount += 1;
  CurrentGlass = GlassCount;
  for (int f = 1; f <= kGlassFields; ++f) GlassTable.at(CurrentGlass, f).clear();
  GlassTable.at(CurrentGlass, 1) = name;
  ClearGlassControls();
  // The starting emissivities go through shown, so they appear as 83,7 where the comma is the
  // decimal mark and pass the character check.
  Text1->setText(shown("83.7"));
  Text2->setText(shown("83.7"));
  Combo1->setEnabled(false);
  // The table row holds nothing but the name until Menu_Save runs. The layout call that follows
  // must therefore not use Loading mode, which would overwrite the starting values with empty
  // fields.
  selectRowQuietly(CurrentGlass - 1);
  // The new glass is a fixed-value glass still without its optical values.
  ShowGlass(3, ShowMode::LayoutOnly);
  for (QWidget* w : std::initializer_list<QWidget*>{Text4, Text5, Label9, Label10}) w->setVisible(true);
  SpcBel->setText(Shade::LookupText(429));
}

// Deletes the selected glass unless DeleteOKGlass refuses. Its file data goes first and its table
// row last, so when the file step fails the glass stays in the list.
void Glass_types::Command2_Click() {
  const int selected = DialogLists::FirstSelectedRow(*List1);
  if (selected < 0) return;
  const std::string name = TORVE1::Trim(platform::toCp1252(List1->item(selected)->text()));
  if (!DeleteOKGlass(name, 1)) {
    Dialogs::MsgBox(Shade::LookupText(81), Dialogs::vbExclamation, Shade::LookupText(82));
    return;
  }
  const QString dataType = Combo1->currentText().trimmed();
  const fs::path project = projectFolder();
  const auto spectral = spectralFile(name);
  if (dataType == QStringLiteral("4") && spectral && TORVE1::FileExists(*spectral)) {
    std::error_code error;
    const fs::path file = *platform::resolve(*spectral);
    // remove returns false without an error when there was nothing to delete, so both results are
    // tested. In either case the deletion stops here.
    if (!fs::remove(file, error) || error) {
      Dialogs::MsgBox(Shade::FixedText("Spektralfilen kunde inte tas bort: ", "The spectral file could not be deleted: ") +
                          QString::fromStdString(file.string() + " (" + error.message() + ")"),
                      Dialogs::vbExclamation, Shade::LookupText(82));
      return;
    }
    Dialogs::MsgBox(Shade::LookupText(431) + QStringLiteral(" : ") + platform::fromCp1252(name) + QStringLiteral("_4.dat"),
                    Dialogs::vbInformation, Shade::LookupText(82));
  } else if (dataType == QStringLiteral("5") && TORVE1::FileExists(project / kSmartStatesFile)) {
    std::string error;
    if (!Shade::RemoveSmartGlassEntry(name, kSmartStatesFile, &error)) {
      Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation, Shade::LookupText(82));
      return;
    }
    // Tells restoreSmartStates that Cancel has something to undo. The spectral files need no such
    // mark, because Command8_Click copies the whole folder back.
    smartStatesChanged_ = true;
    Dialogs::MsgBox(Shade::LookupText(432) + QStringLiteral(" : ") + platform::fromCp1252(name), Dialogs::vbInformation, Shade::LookupText(82));
  }
  CurrentGlass = selected + 1;
  RemoveCurrentGlass();
  FillGlassList();
}

// Closes the gap by moving the later rows down by one, in rising order so that no row is
// overwritten before it is copied. With 5 glasses and glass 3 removed, row 4 goes to 3 and 5 to 4,
// row 5 is emptied and the count becomes 4.
void Glass_types::RemoveCurrentGlass() {
  using namespace TORVE2;
  if (CurrentGlass < 1 || CurrentGlass > GlassCount) return;
  GlassTable.at(CurrentGlass, 1) = " ";
  for (int row = CurrentGlass; row < GlassCount; ++row)
    for (int f = 1; f <= kGlassFields; ++f) GlassTable.at(row, f) = GlassTable.at(row + 1, f);
  // The row left free holds nothing, so a glass added next starts empty.
  for (int f = 1; f <= kGlassFields; ++f) GlassTable.at(GlassCount, f).clear();
  GlassCount -= 1;
}

// Saves and closes. If the library cannot be written the dialog stays open and the backups remain,
// so the user can try again or cancel.
void Glass_types::Command3_Click() {
  if (!CheckGlassInput()) return;
  Menu_Save();
  const TORVE2::LibraryResult written = GlassToFile();
  if (!written.ok) {
    Dialogs::MsgBox(QString::fromStdString(written.describe()), Dialogs::vbExclamation, Shade::LookupText(11));
    return;
  }
  // Comes after the library has been written. A failure here is reported but does not stop the
  // dialog from closing.
  const TORVE1::StoreResult marked = TORVE1::MarkModulesToRun("ALL", true, true, true, true, true, true);
  if (!marked.ok()) Dialogs::MsgBox(QString::fromStdString(marked.message()), Dialogs::vbExclamation, Shade::LookupText(11));
  // Dropping the backup makes the deletions of spectral files final, so it must not happen before
  // the write has succeeded.
  if (const auto copy = platform::resolve(projectFolder() / "CSpectralData"))
    TORVE1::DeleteFolder(copy->string());
  Unload();
}

// Writes back the content read in Form_Load. It does nothing if no entry was removed or the file
// was not there at load. The flag is cleared only when the write succeeds.
void Glass_types::restoreSmartStates() {
  if (!smartStatesChanged_ || !smartStatesAtLoad_) return;
  const fs::path target = platform::resolveForWrite(projectFolder() / kSmartStatesFile);
  std::string error;
  if (platform::writeFileAtomic(target, *smartStatesAtLoad_, &error))
    smartStatesChanged_ = false;
  else
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation, Shade::LookupText(11));
}

// Cancels the session. The backup folder is copied back before it is deleted. Table edits need no
// undoing, as they were never written and the next Form_Load clears the table and reads the
// library again.
void Glass_types::Command8_Click() {
  const fs::path project = projectFolder();
  if (const auto copy = platform::resolve(project / "CSpectralData")) {
    std::error_code error;
    if (fs::is_directory(*copy, error)) {
      TORVE1::CopyFolder(copy->string(), platform::resolveForWrite(project / "SpectralData").string());
      TORVE1::DeleteFolder(copy->string());
    }
  }
  restoreSmartStates();
  Unload();
}

void Glass_types::Command10_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999);
}

void Glass_types::FormularHjalp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12121);
}

// Returns the number that starts the seventh line of the glass's spectral file and also leaves it
// in KindFlag. A missing file or one with too few lines gives no value and does not touch KindFlag
// here.
std::optional<int> Glass_types::ReadSpectralHeader(const std::string& name) {
  const auto spectral = spectralFile(name);
  const auto file = spectral ? platform::resolve(*spectral) : std::nullopt;
  if (!file || !TORVE1::FileExists(*file)) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  std::string line;
  for (int k = 1; k <= 7; ++k) {
    if (in.eof()) return std::nullopt;
    line = TORVE1::ReadLineTrim(in);
  }
  // If the line has no blank, find gives npos and substr takes the whole line. A seventh line of
  // "1 x" gives 1.
  const std::size_t blank = line.find(' ');
  KindFlag = integerPart(line.substr(0, blank));
  return KindFlag;
}

// Searches the file record by record. As read here, a record is a name line, one further line, a
// count line, and then that many data lines. The name must match exactly, including case, once
// both sides are trimmed.
std::optional<int> Glass_types::ReadSmartGlassKind(const std::string& name, const std::string& fileName) {
  if (!TORVE1::IsPlainFileName(fileName)) return std::nullopt;
  const auto file = platform::resolve(projectFolder() / fileName);
  if (!file || !TORVE1::FileExists(*file)) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  const std::string wanted = TORVE1::Trim(name);
  while (!in.eof()) {
    if (TORVE1::ReadLineTrim(in) == wanted) {
      // Skips the second line and the count, so the next line read is the first data line of the
      // record.
      TORVE1::ReadLineTrim(in);
      TORVE1::ReadLineTrim(in);
      if (in.eof()) return std::nullopt;
      const std::vector<std::string> fields = TORVE1::SplitFields(TORVE1::ReadLineTrim(in), '\t');
      // The kind is 1 when either field is above 10 after rounding down, so 10.9 counts as 10 and
      // gives 0, while 11 gives 1.
      KindFlag = integerPart(TORVE1::FieldAt(fields, 2)) > 10 || integerPart(TORVE1::FieldAt(fields, 3)) > 10 ? 1 : 0;
      return KindFlag;
    }
    if (in.eof()) break;
    TORVE1::ReadLineTrim(in);
    if (in.eof()) break;
    // An unreadable count is taken as 0, and the next line is then read as a name.
    const double count = TORVE1::SafeVal(TORVE1::ReadLineTrim(in)).value_or(0.0);
    // The end-of-file test ends the loop even when the count is larger than the lines that are
    // left.
    for (int k = 0; k < count && !in.eof(); ++k) TORVE1::ReadLineTrim(in);
  }
  return std::nullopt;
}

// Marks a whole grid row, from the angle to the last column. The header row 0 and rows outside the
// grid are ignored.
void Glass_types::MarkAngleRow(int row) {
  if (row < 1 || row >= Grid1->Rows()) return;
  Grid1->setRow(row);
  Grid1->setCol(AngleCol);
  Grid1->setRowSel(row);
  Grid1->setColSel(BackReflectanceCol);
}

void Glass_types::Grid1_Click() { MarkAngleRow(Grid1->Row()); }

// Opens the row dialog for adding, inserting or editing and waits until it closes. Edit starts
// with the values of the selected row, the other modes with empty boxes. Nothing is written to the
// grid in this method itself.
void Glass_types::openAngleDialog(int captionText, int mode) {
  AddAngle& dialog = AddAngle::Load();
  dialog.Mode = static_cast<AddAngle::RowMode>(mode);
  Dialogs::SetTitle(dialog, Shade::LookupText(captionText));
  if (dialog.Mode == AddAngle::RowMode::Edit) {
    const int r = Grid1->Row();
    dialog.transm->setText(Grid1->TextMatrix(r, TransmittanceCol));
    dialog.Absf->setText(Grid1->TextMatrix(r, FrontReflectanceCol));
    dialog.Absb->setText(Grid1->TextMatrix(r, BackReflectanceCol));
  } else {
    for (QLineEdit* b : {dialog.transm, dialog.Absf, dialog.Absb}) b->clear();
  }
  TORVE1::PlaceForm(dialog);
  Dialogs::ShowModal(dialog);
  // The dialog may already have been unloaded while it was shown. Comparing the address does not
  // touch the object, so it is unloaded here only if it is still the loaded one.
  if (AddAngle::Loaded() == &dialog) AddAngle::Unload();
}

// The limit leaves room for one more row: with 10 rows the dialog opens, with 11 the message
// appears.
void Glass_types::Command4_Click() {
  if (AngleRowCount <= kAngleGridRows - 1)
    openAngleDialog(83, static_cast<int>(AddAngle::RowMode::Add));
  else
    Dialogs::MsgBox(Shade::LookupText(86) + QStringLiteral(" = ") + QString::number(kAngleGridRows), Dialogs::vbExclamation, Shade::LookupText(87));
}

void Glass_types::Command5_Click() {
  if (AngleRowCount <= kAngleGridRows - 1)
    openAngleDialog(90, static_cast<int>(AddAngle::RowMode::Insert));
  else
    Dialogs::MsgBox(Shade::LookupText(86) + QStringLiteral(" = ") + QString::number(kAngleGridRows), Dialogs::vbExclamation, Shade::LookupText(91));
}

void Glass_types::Command7_Click() { openAngleDialog(92, static_cast<int>(AddAngle::RowMode::Edit)); }

// Removes the selected angle row by moving the later ones up. With 5 rows and row 3 selected, row
// 4 goes to 3 and 5 to 4, row 5 is emptied and the count becomes 4.
void Glass_types::Command6_Click() {
  if (AngleRowCount == 0) return;
  const int r = Grid1->Row();
  if (r < AngleRowCount) {
    for (int i = r + 1; i <= AngleRowCount; ++i)
      for (int c = 0; c < GridCols; ++c) Grid1->setTextMatrix(i - 1, c, Grid1->TextMatrix(i, c));
  }
  for (int c = 0; c < GridCols; ++c) Grid1->setTextMatrix(AngleRowCount, c, QString());
  AngleRowCount -= 1;
  // The angles moved along with their rows, so the column is filled again to match the new count.
  TORVE2::FillAngleColumn(*Grid1, AngleRowCount);
}

// Writes the table to the library and returns the outcome for the caller to report. First it sets
// the angle count of type 3 rows to 0, because Menu_Save does not fill that field for them and a
// new glass would have it empty.
TORVE2::LibraryResult Glass_types::GlassToFile() {
  using namespace TORVE2;
  const int count = GlassCount > kMaxGlassTypes ? kMaxGlassTypes : GlassCount;
  for (int row = 1; row <= count; ++row)
    if (TORVE1::SafeVal(GlassTable.at(row, 4)) == 3.0) GlassTable.at(row, 8).assign(1, '0');
  return WriteGlassTypes();
}

bool Glass_types::DeleteOKGlass(const std::string& name, int kind) { return TORVE2::LayerNameUnused(name, kind); }
