/*
 * Edits the building elements of a case: a list picks the current element, and boxes and combos
 * show its attributes from table_, which is read in Form_Load and written in saveAndUnload. Edits
 * reach the table through DoSurfaceInput and storeAttribute. While showing_ is set, storing is off
 * and filling the controls does not count as a change. Choosing a construction, window, shape or
 * volume decides which sections are open, as an element is either opaque or transparent, and so is
 * its hole. CheckElement must pass before the user can move to another element or save.
 */
#include "model/surface.h"
#include "model/surfaceinput.h"

#include "foundation/formwidgets.h"
#include "foundation/casestore.h"
#include "foundation/dialoglists.h"
#include "foundation/dialogs.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPalette>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

using TORVE1::Trim;
namespace Attr = TORVE1::SurfaceAttr;

const QString kMessageTitle = QString::fromLatin1(SurfaceInput::kMessageTitle);
constexpr const char* kFrameOpaqueMain = "Main wall ( if opaque )";

QString fromAnsi(std::string_view text) { return platform::fromCp1252(text); }
std::string toAnsi(const QString& text) { return platform::toCp1252(text); }

// Places a control at its design place (twips), relative to its parent.

QLabel* label(QWidget* parent, const char* name, const char* caption, int left, int top, int width = 1300,
              int height = 255) {
  auto* l = new QLabel(QString::fromUtf8(caption), parent);
  l->setObjectName(QString::fromLatin1(name));
  FormWidgets::placeTwips(l, left, top, width, height);
  FormWidgets::fitCaption(l);
  return l;
}

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width = 615, int height = 285) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(QString::fromLatin1(name));
  return FormWidgets::placeTwips(b, left, top, width, height);
}

QComboBox* combo(QWidget* parent, const char* name, int left, int top, int width, int height = 315) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  return FormWidgets::placeTwips(c, left, top, width, height);
}

// A combo of library entries, whose list drops down as wide as they are.
QComboBox* libraryCombo(QWidget* parent, const char* name, int left, int top, int width, int height = 315) {
  auto* c = new FormWidgets::WideListComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  return FormWidgets::placeTwips(c, left, top, width, height);
}

QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                 int height) {
  auto* f = new QGroupBox(QString::fromUtf8(caption), parent);
  f->setObjectName(QString::fromLatin1(name));
  return FormWidgets::placeTwips(f, left, top, width, height);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                    int height = 375) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  // Qt otherwise makes a focused push button the dialog's default one; this keeps Command1, which
  // is set as default explicitly, in that role.
  b->setAutoDefault(false);
  return FormWidgets::placeTwips(b, left, top, width, height);
}

// Sets a combo's row without running its handler.
void setRowQuietly(QComboBox* c, int row) {
  // The former state is put back, not simply false, so a call made while signals are already
  // blocked does not unblock them.
  const bool was = c->blockSignals(true);
  c->setCurrentIndex(row);
  c->blockSignals(was);
}

// Returned by reference when an element or attribute number is out of range, so it has to outlive
// the calls.
const std::string kEmpty;

}  // namespace

// ---- Construction -------------------------------------------------------------

// The window-type and curtain boxes show a library entry's number and name
// whole ("8  | Triple_lowe_4-16-4-16-4_argon"): they, their frames and the
// form are this many twips wider than the old form's.
constexpr int kWideLists = 1800;

// Builds every control at its fixed place, fills the volume combos and only then connects the
// handlers, so that this first filling runs none of them. The library combos and the shape list
// are filled later, in Form_Load.
Surface::Surface() {
  setObjectName(QStringLiteral("Surface"));
  setWindowTitle(QStringLiteral("Surface"));
  setModal(true);
  // A window of fixed size with a title bar but without the usual close button.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(twipsToPixels(9735 + kWideLists), twipsToPixels(5730));
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSizeF(8.25);
  setFont(bold);

  Label40 = label(this, "Label40", "Building elements", 120, 120, 1695);
  SurfList = FormWidgets::placeTwips(new QListWidget(this), 120, 360, 1755, 2010);
  SurfList->setObjectName(QStringLiteral("SurfList"));
  SurfList->setSelectionMode(QAbstractItemView::SingleSelection);
  Command3D1 = button(this, "Command3D1", "&Add", 120, 2880, 735);
  Command3D4 = button(this, "Command3D4", "&Insert", 960, 2880, 735);
  Command3D3 = button(this, "Command3D3", "Co&py", 480, 3360, 855);
  Command3D2 = button(this, "Command3D2", "&Delete", 480, 3840, 855);
  Command3D5 = button(this, "Command3D5", "&Rename", 480, 4320, 855);
  Command1 = button(this, "Command1", "&OK", 120, 4800, 735);
  Command1->setDefault(true);
  Command2 = button(this, "Command2", "&Cancel", 960, 4800, 735);
  Command3 = button(this, "Command3", "&Help", 600, 5280, 855);
  Command3->setVisible(false);
  Command3->setEnabled(false);

  Frame3D1 = frame(this, "Frame3D1", "", 1980, 120, 7575 + kWideLists, 2775);
  label(Frame3D1, "Label2", "Shape index:", 120, 480);
  Shape = combo(Frame3D1, "Shape", 1440, 480, 2175);
  label(Frame3D1, "Label3", "Zenith:", 120, 840);
  Zenith = box(Frame3D1, "Zenith", 1440, 840);
  label(Frame3D1, "Label5", "\xC2\xB0", 2100, 840, 200);
  label(Frame3D1, "Label4", "Azimuth:", 120, 1200);
  Azimuth = box(Frame3D1, "Azimuth", 1440, 1200);
  label(Frame3D1, "Label6", "\xC2\xB0", 2100, 1200, 200);
  label(Frame3D1, "Label39", "Lower left corner", 3840, 240, 1800);
  label(Frame3D1, "Label7", "x:", 3960, 480, 300);
  X = box(Frame3D1, "X", 4320, 480, 735);
  label(Frame3D1, "Label19", "m", 5100, 480, 300);
  label(Frame3D1, "Label8", "y:", 3960, 840, 300);
  Y = box(Frame3D1, "Y", 4320, 840, 735);
  label(Frame3D1, "Label20", "m", 5100, 840, 300);
  label(Frame3D1, "Label9", "z:", 3960, 1200, 300);
  Z = box(Frame3D1, "Z", 4320, 1200, 735);
  label(Frame3D1, "Label21", "m", 5100, 1200, 300);
  label(Frame3D1, "Label12", "Dimensions (m):", 360, 1800, 4935);
  const std::array<const char*, 6> dimNames = {"A", "B", "C", "D", "E", "F"};
  const std::array<const char*, 6> dimLabels = {"Label13", "Label14", "Label15", "Label16", "Label17", "Label18"};
  // Addresses of the members, so that the loop can both create the six boxes and labels and store
  // them in A to F and Label13 to Label18.
  std::array<QLineEdit**, 6> dimBoxes = {&A, &B, &C, &D, &E, &F};
  std::array<QLabel**, 6> dimLabelPtrs = {&Label13, &Label14, &Label15, &Label16, &Label17, &Label18};
  for (int i = 0; i < 6; ++i) {
    // Steps of 840 twips for boxes 735 wide leave a gap of 105; the sixth box starts at 360 + 840
    // * 5 = 4560.
    const int left = 360 + 840 * i;
    *dimLabelPtrs[i] = label(Frame3D1, dimLabels[i], dimNames[i], left, 2040, 735);
    (*dimLabelPtrs[i])->setAlignment(Qt::AlignHCenter);
    *dimBoxes[i] = box(Frame3D1, dimNames[i], left, 2280, 735);
  }
  label(Frame3D1, "Label10", "Front facing ", 5820, 240, 1275);
  label(Frame3D1, "Label41", "Volume :", 5820, 480, 1275);
  front = combo(Frame3D1, "front", 5820, 720, 1275);
  label(Frame3D1, "Label11", "Back facing", 5820, 1380, 1335);
  label(Frame3D1, "Label42", "Volume :", 5820, 1620, 1335);
  back = combo(Frame3D1, "back", 5820, 1860, 1335);
  Label43 = label(Frame3D1, "Label43", "", 7080, 120, 400, 195);
  Label44 = label(Frame3D1, "Label44", "", 7080, 300, 400, 195);

  MainWallFrame = frame(this, "MainWallFrame", kFrameOpaqueMain, 1980, 2880, 4215, 1335);
  Label1 = label(MainWallFrame, "Label1", "Construction type:", 120, 240, 1600);
  M_Wall = libraryCombo(MainWallFrame, "M_Wall", 1800, 240, 2175);
  Label22 = label(MainWallFrame, "Label22", "Absorptance front:", 120, 600, 1600);
  M_AbsF = box(MainWallFrame, "M_AbsF", 1800, 600);
  Label23 = label(MainWallFrame, "Label23", " %  back:", 2460, 600, 760);
  M_AbsB = box(MainWallFrame, "M_AbsB", 3240, 600);
  label(MainWallFrame, "Label25", "%", 3900, 600, 200);
  Label24 = label(MainWallFrame, "Label24", "Emittance  front:", 120, 960, 1600);
  M_EmmF = box(MainWallFrame, "M_EmmF", 1800, 960);
  Label26 = label(MainWallFrame, "Label26", " %  back:", 2460, 960, 760);
  M_EmmB = box(MainWallFrame, "M_EmmB", 3240, 960);
  label(MainWallFrame, "Label27", "%", 3900, 960, 200);

  MainWinFrame = frame(this, "MainWinFrame", "Main wall ( if transparent )", 6180, 2880, 3375 + kWideLists, 1335);
  Label35 = label(MainWinFrame, "Label35", "Window type:", 120, 240);
  M_Wind = libraryCombo(MainWinFrame, "M_Wind", 1440, 240, 1815 + kWideLists);
  Label36 = label(MainWinFrame, "Label36", "Curtain type:", 120, 600);
  M_MovIns = libraryCombo(MainWinFrame, "M_MovIns", 1440, 600, 1815 + kWideLists);

  HoleWallFrame = frame(this, "HoleWallFrame", "The hole ( if opaque )", 1980, 4200, 4215, 1335);
  Label34 = label(HoleWallFrame, "Label34", "Construction type:", 120, 240, 1600);
  H_Wall = libraryCombo(HoleWallFrame, "H_Wall", 1800, 240, 2175);
  Label33 = label(HoleWallFrame, "Label33", "Absorptance front:", 120, 600, 1600);
  H_AbsF = box(HoleWallFrame, "H_AbsF", 1800, 600);
  Label32 = label(HoleWallFrame, "Label32", " %  back:", 2460, 600, 760);
  H_AbsB = box(HoleWallFrame, "H_AbsB", 3240, 600);
  label(HoleWallFrame, "Label31", "%", 3900, 600, 200);
  Label30 = label(HoleWallFrame, "Label30", "Emittance  front:", 120, 960, 1600);
  H_EmmF = box(HoleWallFrame, "H_EmmF", 1800, 960);
  Label29 = label(HoleWallFrame, "Label29", " %  back:", 2460, 960, 760);
  H_EmmB = box(HoleWallFrame, "H_EmmB", 3240, 960);
  label(HoleWallFrame, "Label28", "%", 3900, 960, 200);

  HoleWinFrame = frame(this, "HoleWinFrame", "The hole ( if transparent )", 6180, 4200, 3375 + kWideLists, 1335);
  Label38 = label(HoleWinFrame, "Label38", "Window type:", 120, 240);
  H_Wind = libraryCombo(HoleWinFrame, "H_Wind", 1440, 240, 1815 + kWideLists);
  Label37 = label(HoleWinFrame, "Label37", "Curtain type:", 120, 600);
  H_MovIns = libraryCombo(HoleWinFrame, "H_MovIns", 1440, 600, 1815 + kWideLists);

  fillVolumeCombos();

  // Boxes: a change marks the table changed, Enter and focus loss store.
  const std::array<std::pair<QLineEdit*, int>, 19> boxes = {{
      {Zenith, 2},  {Azimuth, 3}, {X, 4},       {Y, 5},       {Z, 6},       {A, 9},       {B, 10},
      {C, 11},      {D, 12},      {E, 13},      {F, 14},      {M_AbsF, 16}, {M_AbsB, 17}, {M_EmmF, 18},
      {M_EmmB, 19}, {H_AbsF, 23}, {H_AbsB, 24}, {H_EmmF, 25}, {H_EmmB, 26},
  }};
  for (const auto& [b, n] : boxes) {
    // The attribute number travels with the box: eventFilter reads this property to know where the
    // text belongs, so one filter serves all 19 boxes.
    b->setProperty("attribute", n);
    b->installEventFilter(this);
    connect(b, &QLineEdit::textChanged, this, [this] {
      // Filling the boxes for display also sends textChanged, and showing_ keeps that from
      // counting as an edit. The text itself is stored later, on Enter or when the focus leaves.
      if (!showing_) changed_ = true;
    });
  }
  // These two carry no attribute number; eventFilter recognises them by pointer and calls their
  // LostFocus handlers.
  front->installEventFilter(this);
  back->installEventFilter(this);

  connect(SurfList, &QListWidget::itemSelectionChanged, this, [this] {
    // Skips the selection that SurfList_Click itself puts back after a refusal, and the moments
    // when nothing is selected.
    if (!revertingSelection_ && DialogLists::FirstSelectedRow(*SurfList) >= 0) SurfList_Click();
  });
  // currentIndexChanged comes for changes made by the program as well as by the user. The handlers
  // therefore test showing_, and code that must not run them uses setRowQuietly.
  connect(Shape, &QComboBox::currentIndexChanged, this, [this] { Shape_Click(); });
  connect(M_Wall, &QComboBox::currentIndexChanged, this, [this] { M_Wall_Click(); });
  connect(M_Wind, &QComboBox::currentIndexChanged, this, [this] { M_Wind_Click(); });
  connect(M_MovIns, &QComboBox::currentIndexChanged, this, [this] { M_MovIns_Click(); });
  connect(H_Wall, &QComboBox::currentIndexChanged, this, [this] { H_Wall_Click(); });
  connect(H_Wind, &QComboBox::currentIndexChanged, this, [this] { H_Wind_Click(); });
  connect(H_MovIns, &QComboBox::currentIndexChanged, this, [this] { H_MovIns_Click(); });
  connect(front, &QComboBox::currentIndexChanged, this, [this] { front_Click(); });
  connect(back, &QComboBox::currentIndexChanged, this, [this] { back_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  connect(Command3D4, &QPushButton::clicked, this, [this] { Command3D4_Click(); });
  connect(Command3D3, &QPushButton::clicked, this, [this] { Command3D3_Click(); });
  connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
  connect(Command3D5, &QPushButton::clicked, this, [this] { Command3D5_Click(); });

  applyDisabledColours();
}

// Disabled labels grey (128, 128, 128); the disabled combos of the property
// sections light grey (192, 192, 192), black again when enabled.
void Surface::applyDisabledColours() {
  // Set on the form, so that its child labels inherit the grey. The combos get their own palettes
  // below.
  QPalette formPalette = palette();
  formPalette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
  setPalette(formPalette);
  for (QComboBox* c : {M_Wall, M_Wind, M_MovIns, H_Wall, H_Wind, H_MovIns}) {
    QPalette p = c->palette();
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(192, 192, 192));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(192, 192, 192));
    p.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    c->setPalette(p);
  }
}

// Stores a control's value on Enter and on loss of focus. The value is in the table before the
// event goes on to the base class, so whatever Enter or the focus change sets off next finds it
// there.
bool Surface::eventFilter(QObject* watched, QEvent* event) {
  // A box that takes the focus has its whole text selected (after the mouse
  // press that gave the focus has placed the cursor).
  if (event->type() == QEvent::FocusIn) {
    if (auto* b = qobject_cast<QLineEdit*>(watched))
      QMetaObject::invokeMethod(b, &QLineEdit::selectAll, Qt::QueuedConnection);
  }
  const bool enter = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
  const bool leaving = event->type() == QEvent::FocusOut;
  if (enter || leaving) {
    if (watched == front) {
      front_LostFocus();
    } else if (watched == back) {
      back_LostFocus();
    } else if (auto* b = qobject_cast<QLineEdit*>(watched)) {
      const int n = b->property("attribute").toInt();
      // A line edit without the property yields 0 and is left alone.
      if (n > 0) DoSurfaceInput(b, n);
    }
  }
  return LoadedForm<Surface>::eventFilter(watched, event);
}

// ---- Loading ------------------------------------------------------------------

void Surface::Form_Load() {
  table_ = TORVE1::ElementTable{};
  count_ = 0;
  current_ = 0;
  // From here until the end of loading, selecting the first element and filling the controls
  // neither stores anything nor runs CheckElement.
  showing_ = true;
  TORVE1::PlaceForm(*this);

  // The table as SurfaceInput reads it; the section rules below store what
  // they give element 1.
  SurfaceInput::Elements read = SurfaceInput::Read(TORVE1::CasePath);
  table_ = std::move(*read.table);
  count_ = read.count;
  loadProblems_ = std::move(read.problems);

  // With no elements the shape list stays empty; AddShade fills it when the first element arrives.
  if (count_ > 0) fillShapeList();
  fillLibraryCombos();
  // Selecting row 0 runs SurfList_Click, which sets current_ to 1 and shows that element, so the
  // rules below have an element to work on.
  rebuildList(0);

  if (count_ > 0) {
    // At the limit neither adding nor inserting can succeed, so both buttons go off.
    if (count_ >= TORVE1::kMaxElements) {
      Command3D1->setEnabled(false);
      Command3D4->setEnabled(false);
    }
    enableGeometry(true);
    // The sections' rules run with storing allowed, so the values of the
    // sections they disable reach element 1.
    showing_ = false;
    applyMainRule(0);
    applyHoleRule(0);
    showing_ = true;
  } else {
    emptyTableView();
  }
  // Needed after the rules above: they ran with showing_ off, and each box text they reset marked
  // the table as changed.
  changed_ = false;
  ShowShapeDimensions();
  showing_ = false;
  // These two labels are never seen. They hold the volume codes of the front and back side, which
  // the volume combos write and which are stored in the table from there.
  Label43->setVisible(false);
  Label44->setVisible(false);
  Command3->setEnabled(false);

  // Reported last, when the form is already filled and consistent behind the message.
  if (!loadProblems_.empty())
    Dialogs::MsgBox(SurfaceInput::ReadProblemMessage(loadProblems_), Dialogs::vbExclamation, kMessageTitle);
}

void Surface::fillShapeList() {
  // Called again each time the first element is added; a filled list is left as it is, with its
  // selection.
  if (Shape->count() > 0) return;
  const bool was = Shape->blockSignals(true);
  Shape->addItems({QStringLiteral("1 Rectangle"), QStringLiteral("2 Triangle"),
                   QStringLiteral("3 (Rect with a hole)"), QStringLiteral("4 4-sided polyg."),
                   QStringLiteral("5 5-sided polyg.")});
  // No shape is chosen yet. Qt selects the first item added to an empty combo by itself, so this
  // has to be undone.
  Shape->setCurrentIndex(-1);
  Shape->blockSignals(was);
}

void Surface::fillVolumeCombos() {
  // The row order is tied to the codes in the table. In front, rows 1, 2 and 3 are Ground, Outdoor
  // and Volume 1 with the codes -1, 0 and 1, so the code is row - 2. In back there is no Ground
  // row and the code is row - 1. Changing the entries means changing front_Click, back_Click and
  // showCurrentElement too.
  fillingVolumes_ = true;
  front->clear();
  back->clear();
  front->addItems({QString(), QStringLiteral("Ground"), QStringLiteral("Outdoor")});
  back->addItems({QString(), QStringLiteral("Outdoor")});
  for (int v = 1; v <= TORVE1::kMaxVolumes; ++v) {
    front->addItem(QStringLiteral("Volume %1").arg(v));
    back->addItem(QStringLiteral("Volume %1").arg(v));
  }
  front->setCurrentIndex(0);
  back->setCurrentIndex(0);
  fillingVolumes_ = false;
}

void Surface::fillLibraryCombos() {
  const SurfaceInput::LibraryEntries entries = SurfaceInput::ReadLibraryEntries(TORVE1::ProjectPath);
  // Row 0 is a blank entry that stands for no choice. With withScreen the shading screen takes row
  // 1, and the code that asks whether M_Wall shows a screen tests for exactly that row.
  auto fill = [](QComboBox* c, const std::vector<std::string>& entries, bool withScreen) {
    const bool was = c->blockSignals(true);
    c->clear();
    c->addItem(QString());
    if (withScreen) c->addItem(fromAnsi(SurfaceInput::ScreenEntry()));
    for (const auto& e : entries) c->addItem(fromAnsi(e));
    c->setCurrentIndex(0);
    c->blockSignals(was);
  };
  fill(M_Wall, entries.walls, true);
  // The hole gets no screen entry, so row 1 here is an ordinary wall.
  fill(H_Wall, entries.walls, false);
  fill(M_Wind, entries.windows, false);
  fill(H_Wind, entries.windows, false);
  fill(M_MovIns, entries.curtains, false);
  fill(H_MovIns, entries.curtains, false);
}

// ---- The list -----------------------------------------------------------------

void Surface::rebuildList(int selectRow) {
  // Signals are blocked only for clearing and filling. The selection at the end is meant to send
  // its signal, as SurfList_Click then shows the element.
  const bool was = SurfList->blockSignals(true);
  SurfList->clear();
  for (int i = 1; i <= count_; ++i) {
    const std::string name = Trim(table_.names[i]);
    // Elsewhere list row r is taken as element r + 1, which holds as long as the named elements
    // follow each other without gaps.
    if (name.empty()) continue;
    SurfList->addItem(fromAnsi(TORVE1::PadField(std::to_string(i), 3, "V") + "| " + name));
  }
  SurfList->blockSignals(was);
  if (SurfList->count() == 0) return;
  // A row outside the list is moved to the nearest valid one: 5 becomes 2 in a list of three.
  if (selectRow < 0) selectRow = 0;
  if (selectRow >= SurfList->count()) selectRow = SurfList->count() - 1;
  SurfList->setCurrentRow(selectRow, QItemSelectionModel::ClearAndSelect);
}

// Takes the part of the list text after the bar, so "1  | North" gives "North". A row outside the
// list gives an empty name.
QString Surface::entryName(int row) const {
  if (row < 0 || row >= SurfList->count()) return {};
  return fromAnsi(Trim(TORVE1::RightOf(toAnsi(SurfList->item(row)->text()), "| ")));
}

// Returns the list row, not the element number, and -1 for a blank or unknown name. The name makes
// the round trip through the ANSI code page, so it is compared in the form the list names have. If
// a name occurs twice, the first row wins.
int Surface::FindElement(const QString& name) const {
  const QString wanted = fromAnsi(Trim(toAnsi(name)));
  if (wanted.isEmpty()) return -1;
  for (int row = 0; row < SurfList->count(); ++row)
    if (entryName(row) == wanted) return row;
  return -1;
}

// The selection change runs SurfList_Click, which may refuse to leave the current element. Whether
// the move took place can be seen only from current_, so that is what is returned.
bool Surface::SelectElement(const QString& name) {
  const int row = FindElement(name);
  if (row < 0) return false;
  if (DialogLists::FirstSelectedRow(*SurfList) == row && current_ == row + 1) return true;
  SurfList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  return current_ == row + 1;
}

void Surface::SurfList_Click() {
  const int row = DialogLists::FirstSelectedRow(*SurfList);
  if (row < 0) return;
  // While showing_ is set the program moves the selection itself, and the boxes are not checked.
  if (!showing_ && !CheckElement()) {
    // Refused: the selection goes back; the refused element stays current
    // with its texts as typed.
    if (current_ >= 1 && current_ <= SurfList->count()) {
      revertingSelection_ = true;
      SurfList->setCurrentRow(current_ - 1, QItemSelectionModel::ClearAndSelect);
      revertingSelection_ = false;
    }
    return;
  }
  // Showing an element rewrites nearly all controls, but it is no edit: both flags are put back
  // afterwards, so an earlier unsaved change stays marked.
  const bool wasChanged = changed_;
  const bool wasShowing = showing_;
  showing_ = true;
  // Set before showCurrentElement, which reads the attributes of current_.
  current_ = row + 1;
  showCurrentElement();
  setWindowTitle(QStringLiteral("Building element (") + entryName(row) + QStringLiteral(")"));
  changed_ = wasChanged;
  showing_ = wasShowing;
}

// Fills all controls from the table row of current_. Expects showing_ to be set; otherwise the
// section rules and combo handlers called on the way would store defaults over the element's
// values.
void Surface::showCurrentElement() {
  const auto& at = table_.attributes[current_];
  // The rules put default texts into the boxes of closed sections, so they come before the real
  // values are filled in.
  applyMainRule(0);
  applyHoleRule(0);
  emptyFields();
  // The default is only shown for an empty attribute; the table keeps the empty value.
  auto orDefault = [](const std::string& value, const char* fallback) {
    return fromAnsi(value.empty() ? std::string(fallback) : value);
  };
  const std::string shape = Trim(at[Attr::ShapeIndex]);
  // The table holds the combo row itself, counted from 0, so "2" is the entry "3 (Rect with a
  // hole)". Text that is not a number, or a row outside the list, shows no choice.
  const int shapeRow = TORVE1::IsNumericText(shape) ? TORVE1::ValInt(shape).value_or(-1) : -1;
  Shape->setCurrentIndex(shapeRow >= 0 && shapeRow < Shape->count() ? shapeRow : -1);
  Zenith->setText(orDefault(at[Attr::ZenithAngle], "0"));
  Azimuth->setText(orDefault(at[Attr::AzimuthAngle], "0"));
  X->setText(fromAnsi(at[Attr::CornerX]));
  Y->setText(fromAnsi(at[Attr::CornerY]));
  Z->setText(fromAnsi(at[Attr::CornerZ]));
  Label43->setText(fromAnsi(at[Attr::FrontVolume]));
  Label44->setText(fromAnsi(at[Attr::BackVolume]));
  const std::array<QLineEdit*, 6> dims = {A, B, C, D, E, F};
  for (int i = 0; i < 6; ++i) dims[i]->setText(fromAnsi(at[Attr::DimA + i]));
  // An empty attribute finds the blank entry in row 0. An unknown number brings a message from
  // GetListIndex and shows no choice.
  M_Wall->setCurrentIndex(GetListIndex(*M_Wall, fromAnsi(at[Attr::MainConstruction])));
  M_AbsF->setText(orDefault(at[Attr::MainAbsFront], "70"));
  // Depends on M_Wall having been set just above: for a screen, row 1, this box holds the
  // transmittance and defaults to 20.
  M_AbsB->setText(orDefault(at[Attr::MainAbsBack], M_Wall->currentIndex() == 1 ? "20" : "70"));
  M_EmmF->setText(orDefault(at[Attr::MainEmmFront], "90"));
  M_EmmB->setText(orDefault(at[Attr::MainEmmBack], "90"));
  M_Wind->setCurrentIndex(GetListIndex(*M_Wind, fromAnsi(at[Attr::MainWindowType])));
  M_MovIns->setCurrentIndex(GetListIndex(*M_MovIns, fromAnsi(at[Attr::MainCurtainType])));
  H_Wall->setCurrentIndex(GetListIndex(*H_Wall, fromAnsi(at[Attr::HoleConstruction])));
  H_AbsF->setText(orDefault(at[Attr::HoleAbsFront], "20"));
  H_AbsB->setText(orDefault(at[Attr::HoleAbsBack], "20"));
  H_EmmF->setText(orDefault(at[Attr::HoleEmmFront], "90"));
  H_EmmB->setText(orDefault(at[Attr::HoleEmmBack], "90"));
  H_Wind->setCurrentIndex(GetListIndex(*H_Wind, fromAnsi(at[Attr::HoleWindowType])));
  H_MovIns->setCurrentIndex(GetListIndex(*H_MovIns, fromAnsi(at[Attr::HoleCurtainType])));
  // Repeated here because the rules above ran while Label43 still held the front volume of the
  // element shown before.
  setFrontBoxesByVolume();
  // Turns a stored code back into a combo row, the reverse of front_Click and back_Click: front
  // code 3 gives row 5, "Volume 3", and -1 gives row 1, "Ground". Blank, unreadable or
  // out-of-range codes give the blank row 0. The sum is made in long long so that a huge code
  // cannot overflow.
  auto volumeRow = [](const std::string& code, int offset, int rows) {
    const std::string c = Trim(code);
    if (c.empty() || !TORVE1::IsNumericText(c)) return 0;
    const auto number = TORVE1::ValInt(c);
    if (!number) return 0;
    const long long row = static_cast<long long>(*number) + offset;
    return row >= 1 && row < rows ? static_cast<int>(row) : 0;
  };
  // Set without signals, as the labels already hold the codes.
  setRowQuietly(front, volumeRow(at[Attr::FrontVolume], 2, front->count()));
  setRowQuietly(back, volumeRow(at[Attr::BackVolume], 1, back->count()));
  ShowShapeDimensions();
}

// Puts neutral texts into the boxes without touching the table. With an empty list the shape
// choices are removed too, which is why AddShade calls fillShapeList for its first element.
void Surface::emptyFields() {
  if (SurfList->count() == 0) {
    const bool was = Shape->blockSignals(true);
    Shape->clear();
    Shape->blockSignals(was);
  }
  for (QLineEdit* b : {Zenith, Azimuth, A, B, C, D, E, F}) b->clear();
  Label43->clear();
  Label44->clear();
  for (QLineEdit* b : {X, Y, Z}) b->setText(QStringLiteral("0"));
  for (QLineEdit* b : {M_AbsF, M_AbsB, H_AbsF, H_AbsB}) b->setText(QStringLiteral("70"));
  for (QLineEdit* b : {M_EmmF, M_EmmB, H_EmmF, H_EmmB}) b->setText(QStringLiteral("87"));
}

// The state without elements: everything that needs a current element is closed, and Add is left
// as it is, being the way out of this state.
void Surface::emptyTableView() {
  const bool was = SurfList->blockSignals(true);
  SurfList->clear();
  SurfList->blockSignals(was);
  // Cleared before the sections are closed, because storeAttribute ignores calls without a current
  // element and the closing would otherwise store blanks.
  current_ = 0;
  emptyFields();
  setRowQuietly(front, 0);
  setRowQuietly(back, 0);
  enableGeometry(false);
  disableMainWall();
  disableMainWin();
  disableHoleWall();
  disableHoleWin();
  for (QPushButton* b : {Command3D2, Command3D3, Command3D4, Command3D5}) b->setEnabled(false);
  setWindowTitle(QStringLiteral("Surface"));
}

// Acts on the frame alone. Qt keeps a child that was disabled by itself disabled when the frame
// comes back, so the choice made by ShowShapeDimensions survives.
void Surface::enableGeometry(bool on) { Frame3D1->setEnabled(on); }

// ---- Section rules ------------------------------------------------------------

void Surface::setSectionEnabled(QGroupBox* section, bool on) {
  // Sets each child as well as the frame, which wipes out the state of single boxes. Callers that
  // want one box off in an open section must switch it off after this call.
  section->setEnabled(on);
  for (QWidget* w : section->findChildren<QWidget*>()) w->setEnabled(on);
}

// For a screen, row 1 of M_Wall, the two boxes mean absorptance and transmittance instead of front
// and back. The captions differ in length, so they are fitted again.
void Surface::relabelAbsorptance() {
  const bool screen = M_Wall->currentIndex() == 1;
  Label22->setText(screen ? QStringLiteral("Absorptance:") : QStringLiteral("Absorptance front:"));
  Label23->setText(screen ? QStringLiteral(" % Trans:") : QStringLiteral(" %  back:"));
  FormWidgets::fitCaption(Label22);
  FormWidgets::fitCaption(Label23);
}

// The boxes must come in the order absorptance front, back, emittance front, back, matching four
// consecutive attributes from firstAttribute on. The texts are always set, but the table follows
// only when storeAttribute accepts the value, so not during display.
void Surface::resetBoxes(const std::array<QLineEdit*, 4>& boxes, int firstAttribute) {
  const std::array<const char*, 4> values = {"70", "70", "87", "87"};
  for (int i = 0; i < 4; ++i) {
    boxes[i]->setText(QString::fromLatin1(values[i]));
    storeAttribute(firstAttribute + i, values[i]);
  }
}

// Closing a section also clears its choice in the table, so an element cannot keep both a wall and
// a window. The row is set quietly, because M_Wall_Click would otherwise apply the main rule again
// from within itself.
void Surface::disableMainWall() {
  setRowQuietly(M_Wall, 0);
  storeAttribute(Attr::MainConstruction, "");
  // Follows the change to row 0, since the captions depend on the row.
  relabelAbsorptance();
  resetBoxes({M_AbsF, M_AbsB, M_EmmF, M_EmmB}, Attr::MainAbsFront);
  setSectionEnabled(MainWallFrame, false);
}

// Clears window and curtain together, as a curtain has no meaning without its window.
void Surface::disableMainWin() {
  setRowQuietly(M_Wind, 0);
  setRowQuietly(M_MovIns, 0);
  storeAttribute(Attr::MainWindowType, "");
  storeAttribute(Attr::MainCurtainType, "");
  setSectionEnabled(MainWinFrame, false);
}

// The counterpart of disableMainWall for the hole; there are no captions to change, as the hole
// cannot be a screen.
void Surface::disableHoleWall() {
  setRowQuietly(H_Wall, 0);
  storeAttribute(Attr::HoleConstruction, "");
  resetBoxes({H_AbsF, H_AbsB, H_EmmF, H_EmmB}, Attr::HoleAbsFront);
  setSectionEnabled(HoleWallFrame, false);
}

void Surface::disableHoleWin() {
  setRowQuietly(H_Wind, 0);
  setRowQuietly(H_MovIns, 0);
  storeAttribute(Attr::HoleWindowType, "");
  storeAttribute(Attr::HoleCurtainType, "");
  setSectionEnabled(HoleWinFrame, false);
}

// True for Ground, code -1, and for no choice. Outdoor has the code 0 and gives false. Reads the
// hidden label, so it sees a new choice before it is stored.
bool Surface::frontIsOutsideBoxes() const {
  const std::string code = Trim(toAnsi(Label43->text()));
  return code == "-1" || code.empty();
}

// Opens the main wall or the main window section by what the table holds and clears the other.
// With neither chosen both are open for a choice. The preferred attribute matters only when both
// are set: the wall wins unless the window type was the latest choice. It reads the table, so the
// choice must be stored first.
void Surface::applyMainRule(int preferred) {
  if (current_ < 1) return;
  const bool wall = !Trim(table_.attributes[current_][Attr::MainConstruction]).empty();
  const bool window = !Trim(table_.attributes[current_][Attr::MainWindowType]).empty();
  // Both set can only come from a file or a caller; the latest choice wins.
  const bool opaque = wall && !(window && preferred == Attr::MainWindowType);
  if (opaque) {
    setSectionEnabled(MainWallFrame, true);
    // The front surface values do not apply when the front side is ground or not chosen; the back
    // ones stay open.
    if (frontIsOutsideBoxes()) {
      M_AbsF->setEnabled(false);
      M_EmmF->setEnabled(false);
    }
    disableMainWin();
  } else if (window) {
    setSectionEnabled(MainWinFrame, true);
    disableMainWall();
  } else {
    setSectionEnabled(MainWallFrame, true);
    setSectionEnabled(MainWinFrame, true);
    // Without a window there can be no curtain, and without a wall no surface values, so these
    // wait for the first choice although both sections are open.
    setRowQuietly(M_MovIns, 0);
    storeAttribute(Attr::MainCurtainType, "");
    M_MovIns->setEnabled(false);
    Label36->setEnabled(false);
    resetBoxes({M_AbsF, M_AbsB, M_EmmF, M_EmmB}, Attr::MainAbsFront);
    for (QWidget* w : std::initializer_list<QWidget*>{M_AbsF, M_AbsB, M_EmmF, M_EmmB, Label22, Label23, Label24,
                                                       Label26})
      w->setEnabled(false);
  }
}

void Surface::applyHoleRule(int preferred) {
  if (current_ < 1) return;
  const auto& at = table_.attributes[current_];
  // The stored shape is the combo row, so "2" is the rectangle with a hole. For any other shape
  // both hole sections are cleared and closed.
  if (Trim(at[Attr::ShapeIndex]) != "2") {
    disableHoleWall();
    disableHoleWin();
    return;
  }
  setSectionEnabled(HoleWallFrame, true);
  setSectionEnabled(HoleWinFrame, true);
  const bool wall = !Trim(at[Attr::HoleConstruction]).empty();
  const bool window = !Trim(at[Attr::HoleWindowType]).empty();
  // The same choice as in applyMainRule: a wall wins over a window unless the window type was
  // picked last.
  const bool opaque = wall && !(window && preferred == Attr::HoleWindowType);
  if (opaque) {
    if (frontIsOutsideBoxes()) {
      H_AbsF->setEnabled(false);
      H_EmmF->setEnabled(false);
    }
    // Also clears a window left in the table when both were set.
    disableHoleWin();
  } else if (window) {
    disableHoleWall();
  } else {
    setRowQuietly(H_MovIns, 0);
    storeAttribute(Attr::HoleCurtainType, "");
    H_MovIns->setEnabled(false);
    Label37->setEnabled(false);
    resetBoxes({H_AbsF, H_AbsB, H_EmmF, H_EmmB}, Attr::HoleAbsFront);
    for (QWidget* w : std::initializer_list<QWidget*>{H_AbsF, H_AbsB, H_EmmF, H_EmmB, Label33, Label32, Label30,
                                                       Label29})
      w->setEnabled(false);
  }
}

// Switches the front boxes of the main wall and the hole alike, as both face the same volume. A
// box in a closed frame stays closed.
void Surface::setFrontBoxesByVolume() {
  const bool on = !frontIsOutsideBoxes();
  for (QLineEdit* b : {M_AbsF, M_EmmF, H_AbsF, H_EmmF}) b->setEnabled(on);
}

void Surface::ShowShapeDimensions() {
  const std::array<QLineEdit*, 6> boxes = {A, B, C, D, E, F};
  const std::array<QLabel*, 6> labels = {Label13, Label14, Label15, Label16, Label17, Label18};
  int used = 0;
  // The cases are combo rows, one less than the number in the entry: row 3 is "4 4-sided polyg."
  // and opens five boxes, A to E. Rows 2 and 4 use all six, and no choice opens none.
  switch (Shape->currentIndex()) {
    case 0: used = 2; break;
    case 1: used = 3; break;
    case 3: used = 5; break;
    case 2:
    case 4: used = 6; break;
    default: used = 0; break;
  }
  for (int i = 0; i < 6; ++i) {
    boxes[i]->setEnabled(i < used);
    labels[i]->setEnabled(i < used);
  }
}

// ---- Stores -------------------------------------------------------------------

void Surface::storeAttribute(int k, const std::string& value) {
  // The single gate for edits from the controls: nothing is stored during display, without a
  // current element or for a number outside the table. Such calls are dropped silently, which the
  // section rules rely on when they run for display.
  if (showing_ || current_ < 1 || current_ > TORVE1::kMaxElements || k < 1 || k > TORVE1::kElementAttributes) return;
  table_.attributes[current_][k] = Trim(value);
}

// Gives the library number in front of the bar, so "8  | Triple_lowe_4-16-4-16-4_argon" becomes
// "8". The blank entry gives an empty string, which in the table means no choice, and so does a
// combo without a selection.
std::string Surface::comboNumber(const QComboBox& c) {
  if (c.currentIndex() < 0) return {};
  const std::string entry = toAnsi(c.currentText());
  const std::size_t bar = entry.find('|');
  return Trim(bar == std::string::npos ? entry : entry.substr(0, bar));
}

// The size of n is the attribute number, its sign tells where a plain value comes from: positive
// for a box, negative for a label. Shape, construction, window and curtain types are read from
// their combos whatever control is passed, so their handlers pass nullptr.
void Surface::DoSurfaceInput(QWidget* control, int n) {
  if (showing_ || current_ < 1) return;
  const int k = std::abs(n);
  if (k < 1 || k > TORVE1::kElementAttributes) return;
  switch (k) {
    case Attr::ShapeIndex:
      // No choice is stored as "-1", which showCurrentElement turns back into no choice.
      storeAttribute(k, std::to_string(Shape->currentIndex()));
      return;
    case Attr::MainConstruction: storeAttribute(k, comboNumber(*M_Wall)); return;
    case Attr::MainCurtainType: storeAttribute(k, comboNumber(*M_MovIns)); return;
    case Attr::HoleConstruction: storeAttribute(k, comboNumber(*H_Wall)); return;
    case Attr::HoleCurtainType: storeAttribute(k, comboNumber(*H_MovIns)); return;
    case Attr::MainWindowType:
    case Attr::HoleWindowType: {
      // Both window types follow the same steps; this flag picks the combo, the curtain and the
      // attributes of the main wall or of the hole.
      const bool main = k == Attr::MainWindowType;
      storeAttribute(k, comboNumber(main ? *M_Wind : *H_Wind));
      // A change of window type always removes the curtain.
      setRowQuietly(main ? M_MovIns : H_MovIns, 0);
      storeAttribute(main ? Attr::MainCurtainType : Attr::HoleCurtainType, "");
      return;
    }
    default: break;
  }
  if (n > 0) {
    // Every box holds a number; with the comma setting a typed comma is
    // stored as the point the files hold.
    if (auto* b = qobject_cast<QLineEdit*>(control))
      storeAttribute(k, TORVE1::DecimalFlag == 1 ? Shade::ToPointDecimal(toAnsi(b->text())) : toAnsi(b->text()));
  } else if (auto* l = qobject_cast<QLabel*>(control)) {
    // The volume codes come this way, from the hidden labels Label43 and Label44.
    storeAttribute(k, toAnsi(l->text()));
  }
}

// Key code 13 is Enter; other keys leave the attribute as it was. The same holds for the three
// handlers after it.
void Surface::M_AbsB_KeyPress(int keyAscii) {
  if (keyAscii == 13) DoSurfaceInput(M_AbsB, Attr::MainAbsBack);
}
void Surface::M_AbsF_KeyPress(int keyAscii) {
  if (keyAscii == 13) DoSurfaceInput(M_AbsF, Attr::MainAbsFront);
}
void Surface::M_EmmB_KeyPress(int keyAscii) {
  if (keyAscii == 13) DoSurfaceInput(M_EmmB, Attr::MainEmmBack);
}
void Surface::M_EmmF_KeyPress(int keyAscii) {
  if (keyAscii == 13) DoSurfaceInput(M_EmmF, Attr::MainEmmFront);
}

// ---- Combo handlers -------------------------------------------------------------

void Surface::Shape_Click() {
  // The shape is stored first, because applyHoleRule decides by the value in the table.
  if (!showing_ && current_ >= 1) {
    DoSurfaceInput(nullptr, Attr::ShapeIndex);
    changed_ = true;
  }
  if (!showing_) applyHoleRule(0);
  // Runs during display as well, so the dimension boxes always fit the shape shown.
  ShowShapeDimensions();
}

// A new main construction starts with fresh surface values: 70, 70, 87, 87, or 70, 20, 87, 87 for
// a screen. Values typed for the former construction are overwritten.
void Surface::M_Wall_Click() {
  if (!showing_ && current_ >= 1) {
    DoSurfaceInput(nullptr, Attr::MainConstruction);
    const bool screen = M_Wall->currentIndex() == 1;
    M_AbsF->setText(QStringLiteral("70"));
    M_AbsB->setText(screen ? QStringLiteral("20") : QStringLiteral("70"));
    M_EmmF->setText(QStringLiteral("87"));
    M_EmmB->setText(QStringLiteral("87"));
    // Setting the texts does not store them, so each box is stored by hand here.
    DoSurfaceInput(M_AbsF, Attr::MainAbsFront);
    DoSurfaceInput(M_AbsB, Attr::MainAbsBack);
    DoSurfaceInput(M_EmmF, Attr::MainEmmFront);
    DoSurfaceInput(M_EmmB, Attr::MainEmmBack);
    // Comes last, as it reads the stored construction. Choosing the blank entry leaves none, and
    // the rule then opens both main sections again.
    applyMainRule(Attr::MainConstruction);
    changed_ = true;
  }
  // Also runs during display, where the captions have to follow the construction shown.
  relabelAbsorptance();
}

void Surface::M_Wind_Click() {
  if (showing_ || current_ < 1) return;
  DoSurfaceInput(nullptr, Attr::MainWindowType);
  // Naming the window type as the latest choice makes it win if the table also holds a
  // construction.
  applyMainRule(Attr::MainWindowType);
  changed_ = true;
}

// Needs no section rule, because a curtain does not decide between wall and window.
void Surface::M_MovIns_Click() {
  if (showing_ || current_ < 1) return;
  DoSurfaceInput(nullptr, Attr::MainCurtainType);
  changed_ = true;
}

// Stores the choice and lets the rule close the window part of the hole. Unlike M_Wall_Click it
// does not set the surface values itself.
void Surface::H_Wall_Click() {
  if (showing_ || current_ < 1) return;
  DoSurfaceInput(nullptr, Attr::HoleConstruction);
  applyHoleRule(Attr::HoleConstruction);
  changed_ = true;
}

void Surface::H_Wind_Click() {
  if (showing_ || current_ < 1) return;
  DoSurfaceInput(nullptr, Attr::HoleWindowType);
  applyHoleRule(Attr::HoleWindowType);
  changed_ = true;
}

void Surface::H_MovIns_Click() {
  if (showing_ || current_ < 1) return;
  DoSurfaceInput(nullptr, Attr::HoleCurtainType);
  changed_ = true;
}

void Surface::front_Click() {
  if (fillingVolumes_ || showing_) return;
  const int row = front->currentIndex();
  // Rows 1, 2 and 3, Ground, Outdoor and Volume 1, give -1, 0 and 1; the blank row gives an empty
  // code. Only the label changes here, and front_LostFocus stores it.
  Label43->setText(row <= 0 ? QString() : QString::number(row - 2));
  // With the focus on the combo, leaving it later sends the FocusOut by which eventFilter stores
  // the code.
  if (isVisible()) front->setFocus();
  changed_ = true;
}

void Surface::back_Click() {
  if (fillingVolumes_ || showing_) return;
  const int row = back->currentIndex();
  // One less than the row, as this list has no Ground entry: row 1 is Outdoor, code 0.
  Label44->setText(row <= 0 ? QString() : QString::number(row - 1));
  if (isVisible()) back->setFocus();
  changed_ = true;
}

void Surface::front_LostFocus() {
  // The minus sign makes DoSurfaceInput read the label instead of a box.
  DoSurfaceInput(Label43, -Attr::FrontVolume);
  const bool ground = Trim(toAnsi(Label43->text())) == "-1";
  for (QLineEdit* b : {M_AbsF, M_EmmF, H_AbsF, H_EmmF}) b->setEnabled(!ground);
}

void Surface::back_LostFocus() { DoSurfaceInput(Label44, -Attr::BackVolume); }

// Finds the row whose text before the bar equals the number, as comboNumber would give it. An
// empty value matches the blank entry in row 0. A miss shows a message box, so this is more than a
// plain search.
int Surface::GetListIndex(QComboBox& c, const QString& value) {
  const std::string wanted = Trim(toAnsi(value));
  for (int row = 0; row < c.count(); ++row) {
    const std::string entry = toAnsi(c.itemText(row));
    const std::size_t bar = entry.find('|');
    if (Trim(bar == std::string::npos ? entry : entry.substr(0, bar)) == wanted) return row;
  }
  // A number the project's library no longer lists: say so, naming the
  // element file and the library, and show no choice; the stored attribute
  // is kept.
  const QString element = current_ >= 1 && current_ <= SurfList->count() ? entryName(current_ - 1) : QString();
  Dialogs::MsgBox(SurfaceInput::LookupMessage(c.objectName(), wanted, element), Dialogs::vbExclamation,
                  QString::fromLatin1(SurfaceInput::kLookupTitle));
  return -1;
}

// ---- Adding and removing ----------------------------------------------------------

void Surface::removeCurrent() {
  // Closes the gap by moving the later elements down one place, names and attributes together.
  // With four elements and current_ 2, element 3 moves to 2 and 4 to 3, place 4 is cleared and
  // count_ becomes 3. current_ must be a valid element, and the caller has to rebuild the list
  // afterwards.
  for (int i = current_; i < count_; ++i) {
    table_.names[i] = table_.names[i + 1];
    table_.attributes[i] = table_.attributes[i + 1];
  }
  table_.names[count_].clear();
  TORVE1::ResetSurfaceRecord(table_, count_);
  --count_;
}

bool Surface::RemoveShade(const QString& name) {
  const int row = FindElement(name);
  if (row < 0) return false;
  // Selecting makes the named element current, which removeCurrent works on.
  if (!SelectElement(name)) return false;  // the check refused leaving the current element
  removeCurrentAndShowFirst();
  return true;
}

void Surface::removeCurrentAndShowFirst() {
  removeCurrent();
  if (count_ == 0) {
    emptyTableView();
  } else {
    const bool was = showing_;
    // The boxes still show the removed element, so the selection made by rebuildList must not run
    // CheckElement on them.
    showing_ = true;
    rebuildList(0);
    showing_ = was;
  }
  // Set at the end, since SurfList_Click restores the flag it found.
  changed_ = true;
}

// Appends an element and gives it a first set of values through the same handlers the user's
// choices run. Returns false, with the table unchanged in size, for a blank name, a full table or
// a current element that fails its check.
bool Surface::AddShade(const QString& name) {
  const std::string trimmed = Trim(toAnsi(name));
  if (trimmed.empty()) return false;
  if (count_ >= TORVE1::kMaxElements) {
    Dialogs::MsgBox(QString::fromLatin1(kLimitMessage), Dialogs::vbExclamation, kMessageTitle);
    return false;
  }
  // Leaving the current element must pass its check; refuse before adding.
  if (current_ >= 1 && !CheckElement()) return false;
  if (count_ == 0) fillShapeList();
  ++count_;
  table_.names[count_] = trimmed;
  TORVE1::ResetSurfaceRecord(table_, count_);
  afterGrowing(count_ - 1);
  changed_ = true;
  enableGeometry(true);
  ShowShapeDimensions();

  // Both sides outdoor, the shading screen with its default values.
  setRowQuietly(front, 2);
  // Qt sends no signal when a combo's row stays the same, so the row is set quietly and the
  // handlers are called by hand, once in either case. The click handler fills the label with code
  // 0, and the focus handler stores it.
  front_Click();
  front_LostFocus();
  setRowQuietly(back, 1);
  back_Click();
  back_LostFocus();
  setRowQuietly(M_Wall, 1);
  // Row 1 is the screen, so this stores its number and the values 70, 20, 87 and 87, and closes
  // the window section.
  M_Wall_Click();
  return true;
}

// ---- OK -------------------------------------------------------------------------

bool Surface::Command1_Click() {
  // Takes the focus from the box being edited, whose FocusOut then stores its text before the
  // check and the save read the table.
  if (isVisible()) Command1->setFocus();
  return saveAndUnload();
}

// Returns false and leaves the form open when the current element fails its check or the table
// cannot be written. A problem reported through markProblem is only shown; the save counts as done
// and the form closes.
bool Surface::saveAndUnload() {
  if (!CheckElement()) return false;
  QString problem, markProblem;
  if (!SurfaceInput::Save(table_, TORVE1::CasePath, &problem, &markProblem)) {
    Dialogs::MsgBox(problem, Dialogs::vbExclamation, kMessageTitle);
    return false;
  }
  if (!markProblem.isEmpty()) Dialogs::MsgBox(markProblem, Dialogs::vbExclamation, kMessageTitle);
  Unload();
  return true;
}

// ---- Read access ------------------------------------------------------------------

const std::string& Surface::ElementName(int element) const {
  // Elements count from 1. Numbers up to kMaxElements are accepted, also beyond count_. The
  // reference points into the table, so it follows later changes to that element.
  if (element < 1 || element > TORVE1::kMaxElements) return kEmpty;
  return table_.names[element];
}

// Gives the stored text, which may lag behind a box whose edit has not been stored yet.
const std::string& Surface::Attribute(int element, int k) const {
  if (element < 1 || element > TORVE1::kMaxElements || k < 1 || k > TORVE1::kElementAttributes) return kEmpty;
  return table_.attributes[element][k];
}

// Element 0, the answer of ElementContaining when nothing is found, gives 0.0, so the two calls
// can be chained without a test.
double Surface::AttributeValue(int element, int k) const {
  return element > 0 ? Shade::ParseDecimal(Attribute(element, k)) : 0.0;
}

// Turns the list row into an element number, row 0 being element 1, and returns 0 when no entry
// matches.
int Surface::ElementContaining(const char* name) const {
  const int row = Shade::FindListIndex(*SurfList, QString::fromLatin1(name));
  return row < 0 ? 0 : row + 1;
}
