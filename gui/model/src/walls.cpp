// The wall-construction library form Walls.
#include "model/walls.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/fieldlimits.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/inputbox.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "model/libraryuse.h"
#include "model/numberedlibrary.h"
#include "model/opaquemtrl.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace FormWidgets;

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

// The list is placed at top 120 in Command3D2_Click, so it ends at 120 + 1980 = 2100 twips, just
// above the layer buttons at 2160.
constexpr int kMaterialListHeight = 1980;  // twips
// Library tables hold CP1252 bytes and the widgets hold QString; text crosses between them through
// this pair, so the table keeps the file's encoding.
QString local(const std::string& text) { return platform::fromCp1252(text); }
std::string bytes(const QString& text) { return platform::toCp1252(text); }

// A material list entry: the five fields cut or padded to their columns.
QString materialEntry(const TORVE1::OpaqueRow& row) {
  // Trimming first means that blanks already in the field do not use up its column width.
  auto pad = [](const std::string& field, int width, const char* justification) {
    return TORVE1::PadField(TORVE1::Trim(field), width, justification);
  };
  // The bars are more than decoration: MtrlList_Click splits the entry at them to get the five
  // fields back, so their number and the field order must stay in step with it.
  return local(pad(row[0], 2, "H") + "|" + pad(row[1], 21, "V") + "|" + pad(row[2], 8, "H") + "|" +
               pad(row[3], 6, "H") + "|" + pad(row[4], 8, "H") + "|");
}

}  // namespace

// Builds and connects the widgets but reads no data; Form_Load fills them. Positions are in twips
// and are converted by placeTwips and twipsToPixels.
Walls::Walls() {
  setUpFrame(*this, "Walls", utf8(kCaption));
  setFixedSize(twipsToPixels(8910), twipsToPixels(5130));

  Label1 = makeLabel(*this, "Label1", utf8("Befintliga väggar / golv / tak walls / floors / roofs"));
  placeTwips(*Label1, 60, 120, 5000, 240);
  WallList = makeList(*this, "WallList", true);
  WallList->setMinimumWidth(0);
  placeTwips(*WallList, 60, 360, 3735, 1620);
  Command3D1 = makeButton(*this, "Command3D1", utf8("&Lägg till"));
  Command3D4 = makeButton(*this, "Command3D4", QStringLiteral("&Ta bort"));
  Command3D6 = makeButton(*this, "Command3D6", QStringLiteral("&Kopiera"));
  Command3D7 = makeButton(*this, "Command3D7", QStringLiteral("&Byt namn"));
  placeTwips(*Command3D1, 3960, 360, 975, 255);
  placeTwips(*Command3D4, 3960, 720, 975, 255);
  placeTwips(*Command3D6, 3960, 1080, 975, 255);
  placeTwips(*Command3D7, 3960, 1440, 975, 255);
  Label2 = makeLabel(*this, "Label2", utf8("Skikt väggar / golv / tak"));
  placeTwips(*Label2, 60, 2220, 3000, 240);
  Command3D2 = makeButton(*this, "Command3D2", utf8("L&ägg till"));
  Command3D3 = makeButton(*this, "Command3D3", QStringLiteral("&Skjut in"));
  Command3D5 = makeButton(*this, "Command3D5", QStringLiteral("T&a bort"));
  Command3D9 = makeButton(*this, "Command3D9", QStringLiteral("&Editera"));
  placeTwips(*Command3D2, 4440, 2160, 975, 255);
  placeTwips(*Command3D3, 5520, 2160, 855, 255);
  placeTwips(*Command3D5, 6480, 2160, 855, 255);
  placeTwips(*Command3D9, 7440, 2160, 855, 255);
  WallLayerList = new FlexGrid(this);
  WallLayerList->setObjectName(QStringLiteral("WallLayerList"));
  WallLayerList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  placeTwips(*WallLayerList, 0, 2520, 8535, 2535);
  MtrlList = makeList(*this, "MtrlList");
  MtrlList->setMinimumWidth(0);
  // The entries are padded with blanks to line up in columns, which works only in a fixed-pitch
  // font.
  QFont courier = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  courier.setPointSizeF(9.75);
  MtrlList->setFont(courier);
  MtrlList->hide();
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Avbryt"));
  placeTwips(*Command1, 7200, 240, 1095, 255);
  placeTwips(*Command2, 7200, 600, 1095, 255);

  // Clearing the list can report row -1, and the form's own list changes run under formSelecting_;
  // neither may start WallList_Click, which could show a message and move the selection back.
  connect(WallList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && !formSelecting_) WallList_Click();
  });
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  connect(Command3D4, &QPushButton::clicked, this, [this] { Command3D4_Click(); });
  connect(Command3D6, &QPushButton::clicked, this, [this] { Command3D6_Click(); });
  connect(Command3D7, &QPushButton::clicked, this, [this] { Command3D7_Click(); });
  connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
  connect(Command3D3, &QPushButton::clicked, this, [this] { Command3D3_Click(); });
  connect(Command3D5, &QPushButton::clicked, this, [this] { Command3D5_Click(); });
  connect(Command3D9, &QPushButton::clicked, this, [this] { Command3D9_Click(); });
  // A click is used instead of a row change so that the same material can be chosen twice in a
  // row, for two layers of it. The item is made current first because MtrlList_Click reads
  // currentItem.
  connect(MtrlList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    MtrlList->setCurrentItem(item);
    MtrlList_Click();
  });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(WallLayerList, &QTableWidget::cellClicked, this, [this](int, int) { SelectLayerRow(); });
}

// Table is the working copy that the edits change. library_ is kept beside it for the materials,
// the gamma calculation and the list of lines lost in reading. Calling this again replaces unsaved
// edits in Table.
void Walls::readLibrary() {
  library_ = TORVE1::ReadWallLibrary(TORVE1::ProjectPath);
  Table = library_.walls;
  NumberedLibrary::ShowReadProblems(library_.wallsRead, utf8(kMessageTitle));
}

// The columns must exist before emptyGrid and the headings write to cells, and the library must be
// read before the lists are filled from it. Changed is cleared last among the loads, so filling
// the form does not count as an edit.
void Walls::Form_Load() {
  FlexGrid& grid = *WallLayerList;
  grid.setCols(ColumnCount);
  grid.setFixedRows(1);
  grid.setFixedCols(0);
  const int widths[ColumnCount] = {620, 1100, 600, 2950, 1000, 1000, 1000};
  const char* headings[ColumnCount] = {"Skikt", "Tjockl (mm)", "Typ", "Namn", "Kondukt.", "Sp.värme", "Densitet"};
  emptyGrid();
  for (int c = 0; c < ColumnCount; ++c) {
    grid.setColWidth(c, widths[c]);
    grid.setTextMatrix(0, c, utf8(headings[c]));
  }
  NumberedLibrary::FitHeadings(grid);
  // Fitting the headings may have widened the grid, so the form follows it but does not get
  // narrower. 375 twips is the margin of the original layout: 8910 for the form less 8535 for the
  // grid.
  setFixedWidth(std::max(width(), grid.geometry().right() + twipsToPixels(375)));
  readLibrary();
  FillTypeList();
  SelectLayerRow();
  FillMaterialList();
  Changed = false;
  // Sets the buttons for an empty library too; when there are types, selectByForm sets them again
  // for the first one.
  UpdateButtons(1);
  if (WallList->count() > 0) selectByForm(0);
}

// The type number leads the text because SelectedType reads it back from there. Type 3 with the
// name Vägg becomes "03| Vägg".
QString Walls::entryText(int type, const std::string& name) {
  return QString::fromStdString(Shade::FormatDecimal(type, "0#", "")) + QStringLiteral("| ") + local(name);
}

// Slots without a name are skipped, so a list row is not a type number: with slots 1 and 3 in use,
// row 1 shows type 3. Use SelectedType to get from a row to its type.
void Walls::FillTypeList() {
  WallList->clear();
  formSelecting_ = true;
  for (int type = 1; type <= TORVE1::kMaxWallTypes; ++type)
    if (!Table.names[static_cast<std::size_t>(type)].empty())
      WallList->addItem(entryText(type, Table.names[static_cast<std::size_t>(type)]));
  formSelecting_ = false;
}

// Materials are numbered from 1 and list rows from 0, so material i stands in row i - 1.
void Walls::FillMaterialList() {
  MtrlList->clear();
  for (int i = 1; i <= library_.materialCount; ++i)
    MtrlList->addItem(materialEntry(library_.materials[static_cast<std::size_t>(i)]));
}

// The grid keeps one blank row under the headings when there are no layers. gridHasLayers_ tells
// that row from a real layer, so code that puts in or takes out rows must keep the flag right.
void Walls::emptyGrid() {
  FlexGrid& grid = *WallLayerList;
  grid.setRows(2);
  for (int c = 0; c < ColumnCount; ++c) TORVE1::SetGridCellText(grid, 1, c, QString());
  gridHasLayers_ = false;
}

// Row 0 holds the headings, so 4 grid rows mean 3 layers, while the 2 rows left by emptyGrid mean
// none.
int Walls::LayerRows() const { return gridHasLayers_ ? WallLayerList->Rows() - 1 : 0; }

// Rebuilds the grid from Table. The layers are added after the blank row, which is then removed:
// three layers first land in rows 2 to 4 and move up to 1 to 3, so that grid row k is layer k of
// the table.
void Walls::ShowLayers(int type) {
  FlexGrid& grid = *WallLayerList;
  emptyGrid();
  int shown = 0;
  const auto& layers = Table.layers[static_cast<std::size_t>(type)];
  for (int k = 1; k <= TORVE1::kMaxWallLayers; ++k) {
    const TORVE1::WallLayer& layer = layers[static_cast<std::size_t>(k)];
    // Layers lie without gaps from index 1, so the first one without a material ends the type.
    // StoreLayers and Command3D5_Click keep it so.
    if (layer.material.empty()) break;
    const std::string number = layer.material;
    QString rest;
    // A result of 0 means that the material is not in the library; real rows start at 1.
    if (const int found = library_.MaterialRowByText(TORVE1::Trim(number))) {
      const TORVE1::OpaqueRow& m = library_.materials[static_cast<std::size_t>(found)];
      // These four fields fill the last four columns; with number, thickness and material before
      // them the row has all seven.
      rest = local(m[1] + "\t" + m[2] + "\t" + m[3] + "\t" + m[4]);
    } else {
      // Named, not hidden: the layer stays in its place when others change.
      rest = utf8("Material ") + local(TORVE1::Trim(number)) + utf8(" saknas i OPAQUE.LIB");
    }
    ++shown;
    grid.AddItem(QString::number(shown) + QLatin1Char('\t') + local(layer.thickness) + QLatin1Char('\t') +
                 local(number) + QLatin1Char('\t') + rest);
  }
  if (shown == 0) {
    Command3D5->setEnabled(false);
  } else {
    grid.RemoveItem(1);
    gridHasLayers_ = true;
    Command3D5->setEnabled(true);
  }
}

// Works in two steps: the number of types in the library decides the buttons first, then the layer
// count of the given type and the current Mode overrule the two layer buttons. The second step
// must come last, since the first may have enabled both.
void Walls::UpdateButtons(int type) {
  const int c = CountTypes();
  if (c == 0) {
    for (QPushButton* b : {Command3D2, Command3D3, Command3D4, Command3D5, Command3D6, Command3D7}) b->setEnabled(false);
  } else if (c == TORVE1::kMaxWallTypes) {
    Command3D1->setEnabled(false);
    Command3D6->setEnabled(false);
  } else {
    for (QPushButton* b : {Command3D1, Command3D2, Command3D3, Command3D4, Command3D6, Command3D7}) b->setEnabled(true);
    Command3D5->setEnabled(LayerRows() > 0);
  }
  if (c != 0) {
    // The range test comes first, so a number outside the table is not used as an index.
    const bool room = type >= 1 && type <= TORVE1::kMaxWallTypes &&
                      Table.layerCounts[static_cast<std::size_t>(type)] < TORVE1::kMaxWallLayers;
    Command3D2->setEnabled(room && Mode == LayerMode::None);
    // During a layer mode this button is the way to cancel, so it stays enabled even when the type
    // has no room left.
    Command3D3->setEnabled(room || Mode != LayerMode::None);
  }
}

// Judges the layers shown in the grid, not those of the row now marked in the list. Callers use it
// before leaving a type or saving; an empty library passes.
bool Walls::CheckHasLayer() {
  if (WallList->count() > 0 && LayerRows() == 0) {
    Dialogs::MsgBox(utf8("Byggdelstypen måste innehålla minst ett skikt"), Dialogs::vbExclamation, utf8(kMessageTitle));
    Command3D2->setFocus();
    return false;
  }
  return true;
}

// Gives the lowest unused number, so the number of a deleted type is used again, or 0 when the
// table is full. Types are not moved to close gaps, because building elements refer to them by
// number.
int Walls::FirstFreeSlot() const {
  for (int s = 1; s <= TORVE1::kMaxWallTypes; ++s)
    if (Table.names[static_cast<std::size_t>(s)].empty()) return s;
  return 0;
}

int Walls::CountTypes() const {
  int n = 0;
  for (int s = 1; s <= TORVE1::kMaxWallTypes; ++s) n += !Table.names[static_cast<std::size_t>(s)].empty();
  return n;
}

// Takes the number before the first "| ", so a name that itself contains bars does no harm.
// Returns 0 when nothing is selected, which callers must test before indexing the table.
int Walls::SelectedType() const {
  const QListWidgetItem* item = WallList->currentItem();
  if (!item) return 0;
  return static_cast<int>(vb::Val(bytes(item->text().section(QStringLiteral("| "), 0, 0))));
}

// Brings grid, title and buttons into line with the selected row and records it in lastRow_, the
// row WallList_Click goes back to when a change is refused.
void Walls::showSelected() {
  const int type = SelectedType();
  if (type < 1 || type > TORVE1::kMaxWallTypes) return;
  ShowLayers(type);
  Dialogs::SetTitle(*this, utf8(kCaption) + QStringLiteral(" (") + local(Table.names[static_cast<std::size_t>(type)]) +
                               QLatin1Char(')'));
  lastRow_ = WallList->currentRow();
  UpdateButtons(type);
}

// The signal is held back and showSelected called directly, so the layer check is passed over and
// the display is refreshed even if the row was current already.
void Walls::selectByForm(int row) {
  formSelecting_ = true;
  WallList->setCurrentRow(row);
  formSelecting_ = false;
  showSelected();
}

// The list has already moved to the new row, but the grid still shows the type being left, so the
// check applies to that one. If it has no layers, the selection returns to it.
void Walls::WallList_Click() {
  if (!CheckHasLayer()) {
    selectByForm(lastRow_);
    return;
  }
  showSelected();
}

// Held names are trimmed before the comparison, and upper and lower case count as different.
bool Walls::isDuplicate(const QString& name) const {
  for (int s = 1; s <= TORVE1::kMaxWallTypes; ++s) {
    const std::string& held = Table.names[static_cast<std::size_t>(s)];
    if (!held.empty() && local(TORVE1::Trim(held)) == name) return true;
  }
  return false;
}

// The new type starts with no layers, so CheckHasLayer holds the user on it until one is added.
void Walls::Command3D1_Click() {
  if (WallList->count() > 0 && !CheckHasLayer()) return;
  const QString answer = TORVE1::ShowInputBox(utf8("Namn byggdelstyp"), QString(), utf8("Lägg till byggdelstyp"), 16,
                                              false, 0, 0, false);
  if (answer.isEmpty()) return;
  // WALLS.LIB keeps no type without a name: a name of blanks only would be
  // dropped at OK with all the layers given to it.
  if (TORVE1::TrimBlanks(answer).isEmpty()) {
    Dialogs::MsgBox(Shade::LookupText(1152, "The name of a construction type cannot be blanks only"),
                    Dialogs::vbExclamation, utf8(kMessageTitle));
    return;
  }
  if (isDuplicate(answer)) {
    Dialogs::MsgBox(utf8("En byggdelstyp med samma namn finns tidigare"), Dialogs::vbExclamation, utf8(kMessageTitle));
    return;
  }
  const int s = FirstFreeSlot();
  if (s == 0) return;
  Table.names[static_cast<std::size_t>(s)] = bytes(answer);
  // The slot may have been used before, so count and layers are reset along with the name.
  Table.layerCounts[static_cast<std::size_t>(s)] = 0;
  for (auto& layer : Table.layers[static_cast<std::size_t>(s)]) layer = TORVE1::WallLayer{};
  formSelecting_ = true;
  WallList->addItem(entryText(s, Table.names[static_cast<std::size_t>(s)]));
  formSelecting_ = false;
  // The entry is found by its text, which is unique because it begins with the slot number. It
  // stands last in the list even when a low slot was free; the next FillTypeList puts it in number
  // order.
  selectByForm(WallList->row(WallList->findItems(entryText(s, Table.names[static_cast<std::size_t>(s)]),
                                                 Qt::MatchExactly).value(0)));
  UpdateButtons(s);
  Changed = true;
}

// Copies layers and layer count together, so the new type is complete at once and passes
// CheckHasLayer. Material numbers are copied as they stand. A blank name ends the action without a
// message, unlike in Command3D1_Click.
void Walls::Command3D6_Click() {
  if (WallList->count() > 0 && !CheckHasLayer()) return;
  const int from = SelectedType();
  if (from == 0) return;
  const QString answer = TORVE1::ShowInputBox(utf8("Namn ny byggdelstyp"), QString(), utf8("Kopiera byggdelstyp"), 16,
                                              false, 0, 0, false);
  if (TORVE1::TrimBlanks(answer).isEmpty()) return;
  if (isDuplicate(answer)) {
    Dialogs::MsgBox(utf8("En byggdelstyp med samma namn finns tidigare"), Dialogs::vbExclamation, utf8(kMessageTitle));
    return;
  }
  const int s = FirstFreeSlot();
  if (s == 0) return;
  Table.names[static_cast<std::size_t>(s)] = bytes(answer);
  Table.layers[static_cast<std::size_t>(s)] = Table.layers[static_cast<std::size_t>(from)];
  Table.layerCounts[static_cast<std::size_t>(s)] = Table.layerCounts[static_cast<std::size_t>(from)];
  const QString entry = entryText(s, Table.names[static_cast<std::size_t>(s)]);
  formSelecting_ = true;
  WallList->addItem(entry);
  formSelecting_ = false;
  Changed = true;
  UpdateButtons(s);
  selectByForm(WallList->row(WallList->findItems(entry, Qt::MatchExactly).value(0)));
}

// Changes the name but keeps the number, so elements that refer to the type still do. The list
// entry is rewritten in place and keeps its row.
void Walls::Command3D7_Click() {
  const int type = SelectedType();
  if (type == 0) return;
  const QString answer =
      TORVE1::ShowInputBox(utf8("Nytt namn"), local(Table.names[static_cast<std::size_t>(type)]),
                           utf8("Byt namn på väggar / golv / tak"), 16, false, 0, 0, false);
  if (TORVE1::TrimBlanks(answer).isEmpty()) return;
  if (isDuplicate(answer)) {
    Dialogs::MsgBox(utf8("En byggdelstyp med samma namn finns tidigare"), Dialogs::vbExclamation,
                    utf8("Meddelande vägar / golv / tak"));
    return;
  }
  Table.names[static_cast<std::size_t>(type)] = bytes(answer);
  WallList->currentItem()->setText(entryText(type, Table.names[static_cast<std::size_t>(type)]));
  Dialogs::SetTitle(*this, utf8(kCaption) + QStringLiteral(" (") + answer + QLatin1Char(')'));
  Changed = true;
}

// Elements can refer to a type as main construction or as the construction of a hole, and both are
// searched. When cases is given it receives the description of the uses found, for the message to
// the user.
bool Walls::IsTypeUnreferenced(int type, QString* cases) const {
  const auto found = Library::ElementsUsing(
      TORVE1::ProjectPath, {TORVE1::SurfaceAttr::MainConstruction, TORVE1::SurfaceAttr::HoleConstruction},
      [type](int value) { return value == type; });
  if (cases) *cases = Library::DescribeUses(found);
  return found.free();
}

void Walls::Command3D4_Click() {
  const int type = SelectedType();
  if (type == 0) return;
  QString cases;
  if (!IsTypeUnreferenced(type, &cases)) {
    Dialogs::MsgBox(utf8("Denna byggdelstyp refereras från en befintlig byggdel\rFall: ") + cases,
                    Dialogs::vbExclamation, utf8(kMessageTitle));
    return;
  }
  // Str puts a blank before a positive number, as in Visual Basic, so the text needs none of its
  // own.
  const int answer = Dialogs::MsgBox(utf8("Vill du ta bort byggdelstyp") + QString::fromStdString(vb::Str(type)) +
                                         QLatin1Char('?'),
                                     Dialogs::vbExclamation + Dialogs::vbYesNo, QStringLiteral("DELETE WALL"));
  if (answer != Dialogs::vbYes) return;
  // The slot is emptied where it stands; moving the others down would change the numbers that
  // elements refer to.
  Table.names[static_cast<std::size_t>(type)].clear();
  for (auto& layer : Table.layers[static_cast<std::size_t>(type)]) layer = TORVE1::WallLayer{};
  Table.layerCounts[static_cast<std::size_t>(type)] = 0;
  // With no type left there is no row for selectByForm to show, so the grid and lastRow_ are reset
  // here.
  if (WallList->count() == 1) {
    formSelecting_ = true;
    WallList->clear();
    formSelecting_ = false;
    emptyGrid();
    lastRow_ = -1;
  } else {
    // Taking out the current item moves the selection, which would otherwise run WallList_Click
    // while the grid still shows the deleted type.
    formSelecting_ = true;
    delete WallList->takeItem(WallList->currentRow());
    formSelecting_ = false;
  }
  UpdateButtons(type);
  if (WallList->count() > 0) selectByForm(0);
  Changed = true;
}

// Opens the material list and leaves the form in a mode that lasts until endMode. OK and cancel
// are hidden meanwhile, and Command3D3 takes over as the button that ends the mode.
void Walls::Command3D2_Click() {
  Mode = LayerMode::Add;
  // Over the upper part of the form, ending above the layer buttons so that
  // "&Avbryt" stays in view.
  placeTwips(*MtrlList, 120, 120, 8415, kMaterialListHeight);
  MtrlList->show();
  MtrlList->raise();
  Command3D2->setEnabled(false);
  Command3D5->setEnabled(false);
  Command3D9->setEnabled(false);
  Command1->hide();
  Command2->hide();
  Command3D3->setText(QStringLiteral("&Avbryt"));
  Command3D3->setEnabled(true);
}

// Undoes what Command3D2_Click set up. It enables both ways of adding without looking at the layer
// count, so a caller whose type is full must disable them afterwards.
void Walls::endMode() {
  Mode = LayerMode::None;
  MtrlList->hide();
  Command3D2->setEnabled(true);
  Command3D3->setText(QStringLiteral("&Skjut in"));
  Command3D5->setEnabled(LayerRows() > 0);
  Command3D9->setEnabled(true);
  Command1->show();
  Command2->show();
}

void Walls::Command3D3_Click() {
  if (Mode != LayerMode::None) {
    endMode();
    return;
  }
  // Shares the set-up with adding. Mode is set afterwards because Command3D2_Click sets it to Add.
  Command3D2_Click();
  Mode = LayerMode::Insert;
}

// Adds one layer from the clicked material and the thickness asked for. The mode stays on
// afterwards, so several layers can be added one after another, until the user cancels or the type
// is full. An empty thickness answer adds nothing.
void Walls::MtrlList_Click() {
  if (Mode == LayerMode::None) return;
  const int type = SelectedType();
  QListWidgetItem* item = MtrlList->currentItem();
  if (type == 0 || !item) return;
  const QString thickness = TORVE1::ShowInputBox(QStringLiteral("Type thickness (mm)"), QString(),
                                                 QStringLiteral("ADD WALL-LAYER"), 5, true,
                                                 TORVE1::FieldLimits::kLayerThicknessMm.low,
                                                 TORVE1::FieldLimits::kLayerThicknessMm.high, false);
  if (thickness.isEmpty()) return;
  // The bar at the end of an entry gives a sixth, empty part, which the loop below drops.
  QStringList fields = item->text().split(QLatin1Char('|'));
  while (fields.size() > 5) fields.removeLast();
  for (QString& field : fields) field = TORVE1::TrimBlanks(field);
  // The first column is left empty for StoreLayers to number. Thickness 100 and the entry
  // 12|Betong|1.7|880|2300| give the cells: empty, 100, 12, Betong, 1.7, 880, 2300.
  const QString row = QString() + QLatin1Char('\t') + TORVE1::TrimBlanks(thickness) + QLatin1Char('\t') +
                      fields.join(QLatin1Char('\t'));
  FlexGrid& grid = *WallLayerList;
  // With no layers there is nothing to insert before, so Insert works as Add. The blank row is
  // removed after the new one is in, and LayerRows must be read before gridHasLayers_ changes.
  if (Mode == LayerMode::Add || LayerRows() == 0) {
    const bool blank = LayerRows() == 0;
    grid.AddItem(row);
    if (blank) grid.RemoveItem(1);
  } else {
    // Row 0 is the headings, so the position is held to 1 or more.
    TORVE1::InsertGridRow(grid, row, std::max(1, grid.Row()));
  }
  gridHasLayers_ = true;
  ++Table.layerCounts[static_cast<std::size_t>(type)];
  if (Table.layerCounts[static_cast<std::size_t>(type)] >= TORVE1::kMaxWallLayers) {
    // endMode enables the buttons, so it has to come before the two lines that disable them for a
    // full type.
    endMode();
    Command3D2->setEnabled(false);
    Command3D3->setEnabled(false);
  }
  StoreLayers();
  Changed = true;
}

// Writes the grid back to Table, renumbering the first column on the way; the grid is the source
// here. Slots past the last row are cleared, since ShowLayers reads until it meets an empty
// material, and the count is taken from the rows.
void Walls::StoreLayers() {
  const int type = SelectedType();
  if (type == 0) return;
  FlexGrid& grid = *WallLayerList;
  auto& layers = Table.layers[static_cast<std::size_t>(type)];
  const int rows = LayerRows();
  for (int d = 1; d <= rows; ++d) {
    TORVE1::SetGridCellText(grid, d, Layer, QString::number(d));
    layers[static_cast<std::size_t>(d)].material = bytes(TORVE1::TrimBlanks(TORVE1::GetGridCell(grid, d, Material)));
    layers[static_cast<std::size_t>(d)].thickness = bytes(TORVE1::TrimBlanks(TORVE1::GetGridCell(grid, d, Thickness)));
  }
  for (int d = rows + 1; d <= TORVE1::kMaxWallLayers; ++d) layers[static_cast<std::size_t>(d)] = TORVE1::WallLayer{};
  Table.layerCounts[static_cast<std::size_t>(type)] = rows;
}

// Stretches the selection over the whole row, as the layer buttons act on a row and not on a cell.
void Walls::SelectLayerRow() {
  FlexGrid& grid = *WallLayerList;
  grid.setCol(0);
  grid.selectRange(grid.Row(), 0, grid.Row(), ColumnCount - 1);
}

void Walls::Command3D5_Click() {
  const int type = SelectedType();
  const int rows = LayerRows();
  FlexGrid& grid = *WallLayerList;
  const int r = grid.Row();
  // The heading row and the blank row are not layers and are turned away here.
  if (type == 0 || rows == 0 || r < 1 || r > rows) return;
  auto& layers = Table.layers[static_cast<std::size_t>(type)];
  // Closes the gap: removing layer 2 of 4 moves 3 to 2 and 4 to 3, then slot 4 is cleared and the
  // count becomes 3.
  for (int k = r; k < rows; ++k) layers[static_cast<std::size_t>(k)] = layers[static_cast<std::size_t>(k + 1)];
  layers[static_cast<std::size_t>(rows)] = TORVE1::WallLayer{};
  Table.layerCounts[static_cast<std::size_t>(type)] = rows - 1;
  // The last layer is not removed as a row, because the grid keeps a blank one in its place.
  if (rows == 1) {
    emptyGrid();
    Command3D5->setEnabled(false);
  } else {
    grid.RemoveItem(r);
  }
  for (int d = 1; d <= LayerRows(); ++d) TORVE1::SetGridCellText(grid, d, Layer, QString::number(d));
  // A layer has gone, so the type has room for another whatever its count was before.
  Command3D2->setEnabled(true);
  Command3D3->setEnabled(true);
  SelectLayerRow();
  Changed = true;
}

// Pending edits must be dealt with before the material form opens, because readLibrary afterwards
// replaces Table. Answering no drops them; cancel or a failed write stays here with the edits
// kept.
void Walls::Command3D9_Click() {
  const int listRow = WallList->currentRow();
  const int gridRow = WallLayerList->Row();
  if (Changed) {
    QString leading = QStringLiteral("WALLS");
    const int answer = TORVE1::AskSaveChanges(leading);
    if (answer == Dialogs::vbCancel) return;
    if (answer == Dialogs::vbYes && !WriteWallsLib()) return;
  }
  Changed = false;
  OpaqueMtrl& materials = OpaqueMtrl::Load();
  // Hands over the material number of the marked layer through the Tag property, read before the
  // dialog is shown.
  materials.setProperty("Tag", TORVE1::TrimBlanks(TORVE1::GetGridCell(*WallLayerList, gridRow, Material)));
  OpaqueMtrl::ShowDialog();

  // What changed there (and what was not saved here) is read again.
  readLibrary();
  FillMaterialList();
  FillTypeList();
  // The lists may be shorter after the new reading, so the old rows are restored only if they
  // still exist.
  if (listRow >= 0 && listRow < WallList->count()) selectByForm(listRow);
  if (gridRow >= 1 && gridRow <= LayerRows()) WallLayerList->setRow(gridRow);
  SelectLayerRow();
}

// Returns false when the library was not written, after telling the user why; callers then keep
// the form open and the edits in Table.
bool Walls::WriteWallsLib() {
  // What the reader passed over would be lost by writing the table back.
  if (library_.WallsLostLines()) {
    QString lines;
    for (const std::string& p : library_.WallsLosses()) lines += local(p) + QLatin1Char('\r');
    Dialogs::MsgBox(Shade::LookupText(1162, "WALLS.LIB of the project could not be read whole; it is not rewritten, so that nothing of it is lost. Mend these lines first:") + QLatin1Char('\r') + lines,
                    Dialogs::vbExclamation, utf8(kMessageTitle));
    return false;
  }
  std::string error;
  if (!TORVE1::WriteWallsLib(Table, TORVE1::ProjectPath, &error)) {
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation, utf8(kMessageTitle));
    return false;
  }
  // Comes after the write has succeeded, so a failed save marks nothing. If the marking itself
  // fails, the user is told but the result is still true, because the library is already on disk.
  const TORVE1::StoreResult marked = TORVE1::MarkModulesToRun("ALL", true, true, true, true, true, true);
  if (!marked.ok()) Dialogs::MsgBox(QString::fromStdString(marked.message()), Dialogs::vbExclamation, utf8(kMessageTitle));
  return true;
}

// Goes through all named types, not just the selected one, and gathers the faults into one
// message. A gamma equal to the upper limit passes.
bool Walls::CheckThermalThickness() {
  namespace L = TORVE1::FieldLimits;
  QString message;
  for (int t = 1; t <= TORVE1::kMaxWallTypes; ++t) {
    const auto slot = static_cast<std::size_t>(t);
    if (TORVE1::Trim(Table.names[slot]).empty()) continue;
    // Calculated from Table, so unsaved edits are included, with the material data read into
    // library_.
    const double gamma = library_.Gamma(Table, t);
    if (gamma <= L::kWallGamma.high) continue;
    message += local(TORVE1::Trim(Table.names[slot])) + QStringLiteral(": the layers' thermal thickness (gamma) ") +
               local(Shade::ToLocalDecimal(vb::Format(gamma, "0.0"))) + QStringLiteral(" is not within ") +
               local(TORVE1::RangeNumberText(L::kWallGamma.low)) + QStringLiteral(" - ") + local(TORVE1::RangeNumberText(L::kWallGamma.high)) +
               QStringLiteral("; the wall engine cannot compute it. Thinner layers are needed.\r");
  }
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation, utf8(kMessageTitle));
  return false;
}

void Walls::Command1_Click() {
  // The layer check comes first and stops the rest, so the user gets one message at a time.
  if (!CheckHasLayer() || !CheckThermalThickness()) return;
  if (WriteWallsLib()) Unload();
}

// Saving from the question goes through Command1_Click, so the same checks apply as for OK and a
// failed one leaves the form open.
void Walls::Command2_Click() {
  TORVE1::CancelAskingToSave(Changed, QStringLiteral("WALLS"), [this] { Command1_Click(); }, [] { Unload(); });
}

// Qt calls this for Escape, which would otherwise close the dialog without asking about unsaved
// changes.
void Walls::reject() { Command2_Click(); }
