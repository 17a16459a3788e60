// The schedule editor Schedules_Control: opening, selection of schedules and
// sets, the function grids, the structure operations and the switch, OK
// and Cancel.
#include "climate/schedulescontrol.h"

#include "climate/daynight.h"
#include "climate/schedulelib.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

using FormWidgets::placeTwips;

namespace {

std::string trimmedText(const QComboBox& list) { return TORVE1::Trim(platform::toCp1252(list.currentText())); }

const QColor kHeadingGrey(245, 245, 245);
const QColor kCornerGrey(220, 220, 220);
const QColor kMarkRow(250, 180, 180);
const QColor kNumberRow(180, 180, 250);
const QColor kMark(250, 140, 140);

// Geometry in twips.
int leftOf(const QWidget* w) { return pixelsToTwips(w->x()); }
int topOf(const QWidget* w) { return pixelsToTwips(w->y()); }
int widthOf(const QWidget* w) { return pixelsToTwips(w->width()); }
int heightOf(const QWidget* w) { return pixelsToTwips(w->height()); }
// Targets are doubles because the layout code works with factors such as 1.1 and with half
// columns; they are rounded to whole twips and then turned into pixels. The getters above read the
// real pixel position back, so each move builds on where the neighbour really stands.
void moveTwips(QWidget* w, double left, double top) {
  w->move(twipsToPixels(static_cast<int>(std::lround(left))), twipsToPixels(static_cast<int>(std::lround(top))));
}

// ---- Lists: code changes raise Click only where the old lists did -------------

// Inserts the item in alphabetical order, letter case ignored (the sorted
// lists of the editor); raises no event.
int addSorted(QComboBox& list, const QString& item) {
  // QComboBox raises currentIndexChanged for changes made by code too, for instance when a row
  // goes in above the current one. The blocker keeps the click handlers from running in the middle
  // of a change.
  const QSignalBlocker quiet(list);
  int row = 0;
  while (row < list.count()) {
    const QString other = list.itemText(row);
    const int c = QString::compare(other, item, Qt::CaseInsensitive);
    // Names that differ in letter case alone are ordered by their exact characters: "abc" goes
    // after "ABC".
    if (c > 0 || (c == 0 && other > item)) break;
    ++row;
  }
  list.insertItem(row, item);
  // Qt selects the first item put into an empty list. Taking that back lets a later selectEntry
  // with row 0 count as a change and raise the click.
  if (list.count() == 1) list.setCurrentIndex(-1);
  return row;
}

void clearList(QComboBox& list) {
  const QSignalBlocker quiet(list);
  list.clear();
}

// Removes an item; nothing is selected afterwards; raises no event.
void removeQuietly(QComboBox& list, int row) {
  const QSignalBlocker quiet(list);
  list.removeItem(row);
  // After a removal Qt may select a neighbour. With -1 the callers' selectEntry with row 0 is a
  // real change, so the click handler loads the next entry.
  list.setCurrentIndex(-1);
}

// The first entry whose trimmed text equals the trimmed name; -1 when none.
int findEntry(const QComboBox& list, const std::string& name) {
  const std::string wanted = TORVE1::Trim(name);
  for (int i = 0; i < list.count(); ++i)
    if (TORVE1::Trim(platform::toCp1252(list.itemText(i))) == wanted) return i;
  return -1;
}

// Selects an entry; a change raises the list's Click.
void selectEntry(QComboBox& list, int row) { list.setCurrentIndex(row); }

// ---- Grid cells -------------------------------------------------------------------

QTableWidgetItem* cell(FlexGrid& grid, int row, int col) {
  // A cell without an item cannot take a font or a colour, so an empty text is written first to
  // create one.
  if (!grid.item(row, col)) grid.setTextMatrix(row, col, QString());
  return grid.item(row, col);
}

void setBold(FlexGrid& grid, int row, int col, bool bold) {
  QTableWidgetItem* c = cell(grid, row, col);
  // Starts from the grid's own font, which carries the small size set in the constructor; a
  // default font would lose it.
  QFont font = grid.font();
  font.setBold(bold);
  c->setFont(font);
}

void setBack(FlexGrid& grid, int row, int col, const QColor& colour) { cell(grid, row, col)->setBackground(colour); }

// The "X" is the state itself, while the bold face and the colour are for the eye: GridDblClick
// looks for the letter, and CheckGrids takes a non-blank mark cell as included.
void showMark(FlexGrid& grid, int row, int col, bool included) {
  grid.setTextMatrix(row, col, included ? QStringLiteral("X") : QString());
  setBold(grid, row, col, included);
  cell(grid, row, col)->setForeground(kMark);
}

// Tells the grids apart by the row count that setupGridCells gives them, 13 or 12, so the answer
// holds only after that setup.
bool isSecondGrid(const FlexGrid& grid) { return grid.Rows() == 13; }

// The grid's current cell may be typed into.
bool editableCell(const FlexGrid& grid) { return grid.Row() >= 2 && grid.Row() <= 11 && grid.Col() >= 1; }

// EditState is -1 while the grids belong to no set, as after Add_S_Click. Typing is then refused
// until SetOfMonthly_Click or Add_Set_Click makes it 0.
bool editorShowsASet() {
  return !TORVE1::Trim(Controls::CurrentSchedule).empty() && !TORVE1::Trim(Controls::CurrentSet).empty() &&
         Controls::EditState >= 0;
}

// The key codes of the old grid for Qt's keys; 0 for the others.
int keyCode(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

// Backspace and space are matched by key, the rest by the text Qt gives, so the keyboard layout
// does not matter. Anything but a single printable ASCII character gives 0, and then no key-press
// handler is called.
int charCode(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Backspace) return 8;
  if (key.key() == Qt::Key_Space) return 32;
  const QString t = key.text();
  return t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() < 127 ? t.at(0).unicode() : 0;
}

// One keystroke raises the key-down and then the key-press handler. The
// switch-off rule runs for the first of them only: when the switch's checks
// refuse, their messages are shown once, and a switch that worked is not
// asked again for the same key.
struct Keystroke {
  bool active = false;       // the handlers of one keystroke are running
  bool switchAsked = false;  // the switch-off rule has run for it
};
Keystroke keystroke;

class OneKeystroke {
 public:
  // Lives on the stack of the event filter, so the flags are cleared on leaving it and the next
  // key asks again.
  OneKeystroke() { keystroke = {true, false}; }
  ~OneKeystroke() { keystroke = {}; }
  OneKeystroke(const OneKeystroke&) = delete;
  OneKeystroke& operator=(const OneKeystroke&) = delete;
};

void switchOffBeforeKeyEdit() {
  // Outside a grid keystroke active is false and the rule runs at each call.
  if (keystroke.active) {
    if (keystroke.switchAsked) return;
    keystroke.switchAsked = true;
  }
  Controls::SwitchOffBeforeEdit();
}

// The grid is the parent as well as the target: the filter is destroyed with it, so the grid_
// reference does not outlive the grid.
class GridKeys final : public QObject {
 public:
  GridKeys(FlexGrid& grid, void (*keyDown)(FlexGrid&, int), void (*keyPress)(FlexGrid&, int))
      : QObject(&grid), grid_(grid), keyDown_(keyDown), keyPress_(keyPress) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &grid_ || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const int code = keyCode(key);
    const OneKeystroke one;
    // Key-down runs first, so a Delete or an arrow has taken effect before the character is looked
    // at. It is called for code 0 as well, which still runs the switch-off rule.
    keyDown_(grid_, code);
    if (const int ch = charCode(key)) keyPress_(grid_, ch);
    // Arrow keys and Tab go on to the table, which moves the current cell. Other key presses stop
    // here; Home, End and the page keys have been carried out by GridKeyDown already.
    return !((code >= 37 && code <= 40) || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab);
  }

 private:
  FlexGrid& grid_;
  void (*keyDown_)(FlexGrid&, int);
  void (*keyPress_)(FlexGrid&, int);
};

}  // namespace

// ---- The module's grid handlers ------------------------------------------------------

namespace Controls {

void ForwardGridKeys(FlexGrid& grid, void (*keyDown)(FlexGrid&, int), void (*keyPress)(FlexGrid&, int)) {
  grid.installEventFilter(new GridKeys(grid, keyDown, keyPress));
}

// Uses the switch with the same view as the button on the form, so the switch's own checks and
// messages apply. Without a control file there is nothing to switch off, and without a loaded
// editor there is no view to pass.
void SwitchOffBeforeEdit() {
  if (!ControlFileExists(TORVE1::LibraryPath)) return;
  if (Schedules_Control* editor = Schedules_Control::Loaded()) Controls::ControlOnOff_Click(editor->View());
}

void GridKeyDown(FlexGrid& grid, int code) {
  if (!editorShowsASet()) return;
  switchOffBeforeKeyEdit();
  if (!editableCell(grid)) return;
  switch (code) {
    case 33: grid.setRow(1); break;
    case 34: grid.setRow(grid.Rows() - 1); break;
    case 35: grid.setCol(grid.Cols() - 1); break;
    case 36: grid.setCol(0); break;
    case 37:
    // Left and Right set the flag before the table moves on, so the first digit typed in the next
    // cell replaces its text instead of being added to it.
    case 39: KeyFlag = -1; break;
    case 46:
      grid.setText(QString());
      // Row 11 of a second grid holds the column's number. A column without one may not be
      // included, as CheckGrids would refuse it, so the mark in row 12 goes too.
      if (isSecondGrid(grid) && grid.Row() == 11) showMark(grid, 12, grid.Col(), false);
      break;
    default: break;
  }
}

void GridKeyPress(FlexGrid& grid, int ch) {
  if (!editorShowsASet()) return;
  switchOffBeforeKeyEdit();
  if (!editableCell(grid)) return;
  // The number row takes digits alone; the other cells take a minus as well, for negative
  // thresholds and for intervals such as 08-17.
  const bool numberRow = isSecondGrid(grid) && grid.Row() == 11;
  if (ch == 32) {
    grid.setText(QString());
    if (numberRow) showMark(grid, 12, grid.Col(), false);
    KeyFlag = 0;
  } else if ((ch >= '0' && ch <= '9') || (ch == '-' && !numberRow)) {
    // Example: the cell holds 25 and was reached with Right, so KeyFlag is -1. Typing 3 empties
    // the cell and gives "3"; the flag is now 0, and typing 0 gives "30".
    if (KeyFlag != 0) grid.setText(QString());
    grid.setText(grid.Text() + QChar(ch));
    KeyFlag = 0;
  } else if (ch == 8) {
    const QString t = grid.Text();
    if (!t.isEmpty()) grid.setText(t.left(t.size() - 1));
  }
}

// Toggles the mark of a column. Taking a mark away needs nothing; setting one needs at least one
// value in rows 2 to 10 and, in a second grid, a number in row 11. The switch-off rule comes
// first, even when the double-click is not on the mark row.
void GridDblClick(int secondGrid, FlexGrid& grid) {
  SwitchOffBeforeEdit();
  const int markRow = secondGrid ? 12 : 11;
  const int col = grid.Col();
  const bool numbered = !secondGrid || !TORVE1::TrimBlanks(grid.TextMatrix(11, col)).isEmpty();
  int count = 0;
  for (int r = 2; r <= 10; ++r)
    if (!TORVE1::TrimBlanks(grid.TextMatrix(r, col)).isEmpty()) ++count;
  if (grid.Row() != markRow || col < 1) return;
  if (grid.Text().contains(QLatin1Char('X'))) {
    showMark(grid, markRow, col, false);
  } else if (count >= 1 && numbered) {
    showMark(grid, markRow, col, true);
  }
}

}  // namespace Controls

// ---- The form ----------------------------------------------------------------------

Schedules_Control::Schedules_Control() {
  FormWidgets::setUpFrame(*this, "Schedules_Control", QStringLiteral("Schedules"));
  auto button = [this](const char* name, const QString& caption, int left, int top, int width, int height = 315) {
    return placeTwips(FormWidgets::makeButton(*this, name, caption), left, top, width, height);
  };
  auto label = [this](const char* name, const QString& caption, int left, int top, int width, int height = 255) {
    return placeTwips(FormWidgets::makeLabel(*this, name, caption), left, top, width, height);
  };
  auto combo = [this](const char* name, int left, int top, int width) {
    auto* c = placeTwips(new QComboBox(this), left, top, width, 315);
    c->setObjectName(QString::fromLatin1(name));
    return c;
  };

  Command1 = button("Command1", QStringLiteral("!"), 60, 60, 375, 375);
  QFont bold = Command1->font();
  bold.setBold(true);
  Command1->setFont(bold);
  Frame1 = placeTwips(new QGroupBox(QStringLiteral("Day time and Night time"), this), 7700, 60, 2455, 855);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Command3 = placeTwips(new QPushButton(QStringLiteral("Set"), Frame1), 360, 360, 1735, 375);
  Command3->setObjectName(QStringLiteral("Command3"));
  Command3->setAutoDefault(false);
  // A zero position here or below is provisional: setupGridG1 and arrangeScheduleForm place these
  // widgets once the grids have their size.
  ControlOnOff = button("ControlOnOff", QStringLiteral("Control On"), 0, 0, 1500, 375);

  Label1 = label("Label1", QStringLiteral("Schedules"), 600, 120, 2415);
  Schedules = combo("Schedules", 600, 375, 2415);
  Add_S = button("Add_S", QStringLiteral("Add"), 3120, 375, 855);
  Copy_S = button("Copy_S", QStringLiteral("Copy"), 4035, 375, 855);
  Delete_S = button("Delete_S", QStringLiteral("Delete"), 4950, 375, 855);
  S_Active = label("S_Active", QString(), 600, 735, 4575);
  Label2 = label("Label2", QStringLiteral("Groups of monthly intervals"), 600, 1080, 2800);
  SetOfMonthly = combo("SetOfMonthly", 600, 1335, 2415);
  Add_Set = button("Add_Set", QStringLiteral("Add"), 600, 1710, 855);
  Delete_Set = button("Delete_Set", QStringLiteral("Delete"), 1515, 1710, 855);
  Copy_Set = button("Copy_Set", QStringLiteral("Copy"), 2430, 1710, 855);
  Copy_Set->setVisible(false);
  Label3 = label("Label3", QStringLiteral("Monthly intervals"), 3455, 1080, 3000);
  MI = placeTwips(FormWidgets::makeBox(*this, "MI", 32767), 3455, 1335, 3000, 315);
  MI->setReadOnly(true);
  // Monthly is the hidden store of the set's intervals, and MI at the same place is what the user
  // sees. WriteMonthlyToMI must therefore follow each change to the list.
  Monthly = combo("Monthly", 3455, 1335, 3000);
  Monthly->setVisible(false);
  Add_M = button("Add_M", QStringLiteral("Add"), 3455, 1710, 855);
  Delete_M = button("Delete_M", QStringLiteral("Delete"), 4395, 1710, 855);

  Heading_G0 = label("Heading_G0", QStringLiteral("Week Days and Day time"), 480, 0, 5975);
  Heading_G0->setToolTip(QStringLiteral("Day time : 08-17"));
  Heading_G1 = label("Heading_G1", QStringLiteral("Week Ends or Night time"), 480, 0, 5975);
  Heading_G1->setToolTip(QStringLiteral("Night time 17-08"));
  const char* gNames[] = {"G_0", "G_1"};
  const char* g1Names[] = {"G1_0", "G1_1"};
  for (int i = 0; i < 2; ++i) {
    for (auto [grids, names, second] : {std::tuple{&G, gNames, 0}, std::tuple{&G1, g1Names, 1}}) {
      auto* grid = new FlexGrid(this);
      grid->setObjectName(QString::fromLatin1(names[i]));
      QFont font = grid->font();
      // Small enough that an interval such as 08-17 fits a function column.
      font.setPointSizeF(7.5);
      grid->setFont(font);
      grid->setTextElideMode(Qt::ElideNone);
      grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
      // Qt's own cell editor is off, because GridKeyDown and GridKeyPress write the cell text
      // themselves and decide which cells may change.
      grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
      grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      grid->setSelectionMode(QAbstractItemView::SingleSelection);
      grid->setToolTip(QStringLiteral("Double-click the bottom row of a column to include or exclude its function"));
      Controls::ForwardGridKeys(*grid, &Controls::GridKeyDown, &Controls::GridKeyPress);
      const int column = second;  // a lambda cannot capture a structured binding under every compiler
      connect(grid, &QTableWidget::cellDoubleClicked, this,
              [grid, column] { Controls::GridDblClick(column, *grid); });
      (*grids)[static_cast<std::size_t>(i)] = grid;
    }
  }
  placeTwips(G[0], 480, 2640, 5975, 3000);

  Clear = button("Clear", QStringLiteral("Clear"), 480, 0, 900, 375);
  Help = button("Help", QStringLiteral("Help"), 480, 0, 900, 375);
  Ok = button("Ok", QStringLiteral("Ok"), 0, 0, 900, 375);
  Cancel = button("Cancel", QStringLiteral("Cancel"), 0, 0, 900, 375);
  ScheduleNAme = label("ScheduleNAme", QStringLiteral("Label4"), 0, 0, 100);
  ScheduleNAme->setVisible(false);

  // This signal fires for picks by the user and for changes by code alike. The click modes and the
  // quiet list helpers above exist to tell the two apart.
  connect(Schedules, &QComboBox::currentIndexChanged, this, [this] { Schedules_Click(); });
  connect(SetOfMonthly, &QComboBox::currentIndexChanged, this, [this] { SetOfMonthly_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(ControlOnOff, &QPushButton::clicked, this, [this] { ControlOnOff_Click(); });
  connect(Add_S, &QPushButton::clicked, this, [this] { Add_S_Click(); });
  connect(Copy_S, &QPushButton::clicked, this, [this] { Copy_S_Click(); });
  connect(Delete_S, &QPushButton::clicked, this, [this] { Delete_S_Click(); });
  connect(Add_Set, &QPushButton::clicked, this, [this] { Add_Set_Click(); });
  connect(Delete_Set, &QPushButton::clicked, this, [this] { Delete_Set_Click(); });
  connect(Add_M, &QPushButton::clicked, this, [this] { Add_M_Click(); });
  connect(Delete_M, &QPushButton::clicked, this, [this] { Delete_M_Click(); });
  connect(Clear, &QPushButton::clicked, this, [this] { Clear_Click(); });
  connect(Help, &QPushButton::clicked, this, [this] { Help_Click(); });
  connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { CAncel_Click(); });
}

void Schedules_Control::Form_Load() {
  using namespace Controls;
  Command1->setToolTip(Shade::LookupText(591));
  Frame1->setTitle(Shade::LookupText(576));
  Command3->setText(Shade::LookupText(549));
  Command3->setToolTip(Shade::LookupText(592));
  ControlOnOff->setToolTip(Shade::LookupText(593));
  Label1->setText(Shade::LookupText(544));
  Add_S->setText(Shade::LookupText(60));
  Copy_S->setText(Shade::LookupText(542));
  Delete_S->setText(Shade::LookupText(48));
  Label2->setText(Shade::LookupText(545));
  Add_Set->setText(Shade::LookupText(60));
  Delete_Set->setText(Shade::LookupText(48));
  Copy_Set->setText(Shade::LookupText(542));
  Label3->setText(Shade::LookupText(546));
  Add_M->setText(Shade::LookupText(60));
  Delete_M->setText(Shade::LookupText(48));
  Heading_G0->setText(Shade::LookupText(547));
  Heading_G1->setText(Shade::LookupText(548));
  Clear->setText(Shade::LookupText(543));
  Help->setText(Shade::LookupText(13));
  Cancel->setText(Shade::LookupText(42));
  // Mode 2 lets the first selection below pass without a check, as the grids hold no values yet.
  SchedulesClickMode = 2;

  // The active schedule, and the backup Cancel puts back.
  if (const std::optional<std::string> active = BackupControlFile()) {
    ShowActiveLabel(*S_Active, *active);
  } else {
    S_Active->setVisible(false);
  }
  SetControlOnOffCaption(*ControlOnOff);
  // The function grids come first, since each second grid is placed beside its function grid and
  // needs that grid's final width.
  setupGridG(*G[0]);
  setupGridG(*G[1]);
  setupGridG1(*G1[0], *G[0]);
  setupGridG1(*G1[1], *G[1]);
  SetControlOnOffCaption(*ControlOnOff);

  bool ok = false;
  ReadLibrary(ok);
  if (ok && Library.scheduleCount > 0) {
    for (int s = 1; s <= std::min(Library.scheduleCount, kMaxSchedules); ++s)
      if (!TORVE1::Trim(Library.schedule(s).name).empty()) addSorted(*Schedules, platform::fromCp1252(Library.schedule(s).name));
    // With -1 the click handlers raised below neither store the empty grids nor load a set; they
    // just settle the modes. The set list, the indices and the grids are therefore filled here
    // step by step.
    EditState = -1;
    CurrentSchedule = platform::toCp1252(Schedules->itemText(0));
    selectEntry(*Schedules, 0);
    clearList(*SetOfMonthly);
    bool found = false;
    CurrentScheduleIndex = ScheduleIndex(TORVE1::Trim(CurrentSchedule), found);
    const Schedule& schedule = Library.schedule(CurrentScheduleIndex);
    for (int k = 1; k <= kMaxSets; ++k)
      if (!TORVE1::Trim(schedule.set(k).name).empty()) addSorted(*SetOfMonthly, platform::fromCp1252(schedule.set(k).name));
    CurrentSetIndex = 0;
    if (SetOfMonthly->count() > 0) {
      CurrentSet = platform::toCp1252(SetOfMonthly->itemText(0));
      CurrentSetIndex = SetIndex(CurrentScheduleIndex, CurrentSet, found);
      SetsClickMode = 2;
      selectEntry(*SetOfMonthly, 0);
    }
    // Done directly, because the SetOfMonthly_Click raised above left the grids alone and just
    // moved EditState from -1 to 0. Without a set the index is 0 and both calls only clear the
    // display.
    fillMonthly(CurrentScheduleIndex, CurrentSetIndex);
    ShowSet(CurrentScheduleIndex, CurrentSetIndex);
  }
  // From now on a set picked by the user is opened only after the shown one has passed its check.
  SetsClickMode = 1;
  CurrentSet = platform::toCp1252(SetOfMonthly->currentText());
}

void Schedules_Control::setupGridCells(FlexGrid& grid, bool second) {
  const int columns = second ? Controls::kG1Columns : Controls::kFunctions;
  // Rows of both kinds: 0 the heading, 1 the column numbers, 2 to 9 the thresholds, 10 the
  // interval. A function grid ends with the mark in row 11; a second grid has the number in row 11
  // and the mark in row 12.
  grid.setRows(second ? 13 : 12);
  grid.setCols(columns + 1);
  // No row or column is fixed, so the headings are ordinary cells: the colours below set them
  // apart, and editableCell keeps typing out of them.
  grid.setFixedRows(0);
  grid.setFixedCols(0);
  const QStringList labels = Controls::ConditionLabels(second);
  grid.setTextMatrix(1, 0, Shade::LookupText(555));
  setBold(grid, 1, 0, true);
  for (int c = 1; c <= columns; ++c) {
    grid.setTextMatrix(1, c, QLatin1Char(' ') + QString::number(c));
    grid.setColWidth(c, 500);
  }
  grid.setTextMatrix(0, 1, Shade::LookupText(552));
  setBold(grid, 0, 1, true);
  grid.MergeCells(0, 1, 1, columns);
  grid.setColWidth(0, 900);
  for (int r = 2; r < grid.Rows(); ++r) grid.setTextMatrix(r, 0, labels[r - 2]);
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c)
      cell(grid, r, c)->setTextAlignment(c == 0 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
  for (int c = 1; c <= columns; ++c) {
    setBack(grid, 0, c, kHeadingGrey);
    setBack(grid, 1, c, kHeadingGrey);
  }
  for (int r = 0; r <= 10; ++r) setBack(grid, r, 0, kHeadingGrey);
  setBack(grid, 0, 0, kCornerGrey);
  grid.setTextMatrix(0, 0, QLatin1Char('*') + Shade::LookupText(second ? 554 : 553) + QLatin1Char('*'));
  setBack(grid, 11, 0, second ? kNumberRow : kMarkRow);
  if (second) setBack(grid, 12, 0, kMarkRow);
  grid.setRow(2);
  grid.setCol(1);
  // One row more than the grid has, and the columns with a little room.
  const double factor = second ? 1.02 : 1.015;
  const int cellHeight = pixelsToTwips(grid.rowHeight(0));
  // Example in twips: ten function columns give 900 + 1.015 * 500 * 10 = 5975, the width the
  // constructor gives G[0] and the headings. Five columns of a second grid give 900 + 1.02 * 500 *
  // 5 = 3450.
  grid.resize(twipsToPixels(900 + static_cast<int>(std::lround(factor * 500 * columns))) + 2,
              twipsToPixels((grid.Rows() + 1) * cellHeight));
}

void Schedules_Control::setupGridG(FlexGrid& grid) {
  setupGridCells(grid, false);
  // Wide enough for the function grid alone; setupGridG1 sets the width again with both grids side
  // by side.
  setFixedWidth(twipsToPixels(leftOf(&grid) + widthOf(&grid) + grid.ColWidth(1)));
}

void Schedules_Control::setupGridG1(FlexGrid& grid, FlexGrid& beside) {
  setupGridCells(grid, true);
  moveTwips(&grid, leftOf(&beside) + widthOf(&beside) + grid.ColWidth(1) / 2.0, topOf(&beside));
  setFixedWidth(twipsToPixels(leftOf(&beside) + widthOf(&beside) + widthOf(&grid) + 2 * grid.ColWidth(1)));
  // Runs in both calls of this method, but the layout is final after the second, when G1[1] has
  // its size: the buttons at the lower right are aligned to its edge.
  arrangeScheduleForm();
  moveTwips(Frame1, leftOf(&grid) + widthOf(&grid) - widthOf(Frame1), topOf(Frame1));
  // The month controls line up with the right edge of the function grid. MI goes first, because
  // Add_M and Label3 take over its left side and Delete_M follows Add_M.
  moveTwips(MI, leftOf(&beside) + widthOf(&beside) - widthOf(MI), topOf(MI));
  moveTwips(Add_M, leftOf(MI), topOf(Add_M));
  moveTwips(Label3, leftOf(MI), topOf(Label3));
  moveTwips(Delete_M, leftOf(Add_M) + 1.1 * widthOf(Add_M), topOf(Delete_M));
}

// Works from top to bottom, each position read from a widget placed before it, so the steps cannot
// be reordered freely: first function grid, second heading, second function grid, Clear, Ok, and
// then the bottom row from right to left.
void Schedules_Control::arrangeScheduleForm() {
  QFont bold = Heading_G0->font();
  bold.setBold(true);
  Heading_G0->setFont(bold);
  Heading_G1->setFont(bold);
  Dialogs::SetTitle(*this, Shade::LookupText(580) + QLatin1Char(' ') + QString::fromStdString(TORVE1::Trim(TORVE1::SchedulesAll)));
  FlexGrid* g0 = G[0];
  FlexGrid* g1 = G[1];
  moveTwips(g0, 480, 2640);
  moveTwips(Heading_G0, leftOf(Heading_G0), topOf(g0) - heightOf(Heading_G0));
  moveTwips(Heading_G1, leftOf(Heading_G1), topOf(g0) + heightOf(g0) + heightOf(Heading_G1));
  // The grid starts below its heading: the heading is not covered.
  moveTwips(g1, leftOf(g0), topOf(Heading_G1) + heightOf(Heading_G1));
  moveTwips(Clear, leftOf(Heading_G0), topOf(g1) + 1.05 * heightOf(g1));
  // Ok is moved twice. Its top is needed now, for the form height and for Cancel; its left side
  // can be set when Cancel has its place at the right edge.
  moveTwips(Ok, leftOf(Ok), topOf(Clear) + 1.1 * heightOf(Clear));
  const int formHeight = static_cast<int>(topOf(Ok) + 3 * heightOf(Ok));
  FlexGrid* right = G1[1];
  moveTwips(right, leftOf(g1) + widthOf(g1) + right->ColWidth(1) / 2.0, topOf(g1));
  moveTwips(Cancel, leftOf(right) + widthOf(right) - widthOf(Cancel), topOf(Ok));
  moveTwips(Ok, leftOf(Cancel) - 1.1 * widthOf(Ok), topOf(Ok));
  moveTwips(ControlOnOff, leftOf(Ok) - 1.1 * widthOf(ControlOnOff), topOf(Cancel));
  moveTwips(Help, leftOf(Heading_G0), topOf(Ok));
  QPalette palette = S_Active->palette();
  palette.setColor(QPalette::WindowText, QColor(250, 0, 0));
  S_Active->setPalette(palette);
  setFixedHeight(twipsToPixels(formHeight));
}

// ---- Selection --------------------------------------------------------------------

void Schedules_Control::Schedules_Click() {
  using namespace Controls;
  // SchedulesClickMode steers this handler: 1 checks the shown set before leaving it, 2 goes on
  // without a check, 0 ignores one call. SetsClickMode does the same for SetOfMonthly_Click.
  // EditState tells what to do with the grids: -1 leaves the library and the grids alone, 0 means
  // that a set is shown and a set change stores it, 1 means that the storing has been dealt with
  // on the schedule level.
  if (Schedules->currentIndex() < 0) return;
  // The set selected further down follows from the change of schedule and must not be checked
  // again.
  SetsClickMode = 2;
  if (SchedulesClickMode == 0) {
    SchedulesClickMode = 1;
    return;
  }
  if (SchedulesClickMode == 1 && !CheckSchedule(1)) {
    // Going back to the old entry raises this handler again. That inner call finds mode 0, sets it
    // to 1 and returns, so the old choice comes back without a second check.
    SchedulesClickMode = 0;
    selectEntry(*Schedules, findEntry(*Schedules, CurrentSchedule));
    SchedulesClickMode = 1;
    // The set list checks again at its next switch.
    SetsClickMode = 1;
    return;
  }
  if (EditState != -1) {
    // With 1, the SetOfMonthly_Click raised below loads the new set but does not store the grids
    // again. The store here uses CurrentSchedule and CurrentSet, which still name the entry being
    // left, so both must change after it.
    EditState = 1;
    if (SkipStore != 1) {
      bool stored = false;
      StoreCurrent(ShownSet(), CurrentSchedule, CurrentSet, stored);
    }
    // The set count of the schedule left follows its list; a deleted
    // schedule is not looked up (that would give its name a slot again).
    if (SetOfMonthly->count() > 0)
      if (const int left = FindSchedule(Library, CurrentSchedule); left > 0)
        Library.schedule(left).setCount = SetOfMonthly->count();
    // The count above is taken from this list, so it must be read before the list is cleared.
    clearList(*SetOfMonthly);
    bool found = false;
    const int slot = ScheduleIndex(trimmedText(*Schedules), found);
    CurrentSchedule = platform::toCp1252(Schedules->currentText());
    if (found) {
      const Schedule& schedule = Library.schedule(slot);
      for (int k = 1; k <= kMaxSets; ++k)
        if (!TORVE1::Trim(schedule.set(k).name).empty()) addSorted(*SetOfMonthly, platform::fromCp1252(schedule.set(k).name));
    }
    if (SetOfMonthly->count() > 0) {
      CurrentSet = platform::toCp1252(SetOfMonthly->itemText(0));
      // addSorted left nothing selected, so this is a change, and SetOfMonthly_Click fills the
      // months and the grids for the new schedule.
      selectEntry(*SetOfMonthly, 0);
    }
  }
  SchedulesClickMode = 1;
  SetsClickMode = 1;
  CurrentSet = platform::toCp1252(SetOfMonthly->currentText());
}

void Schedules_Control::SetOfMonthly_Click() {
  using namespace Controls;
  if (SetOfMonthly->currentIndex() < 0) return;
  if (SetsClickMode == 0) {
    SetsClickMode = 1;
    return;
  }
  if (SetsClickMode == 1 && !CheckSchedule(2)) {
    // The same way back as in Schedules_Click: the call raised by selectEntry meets mode 0 and
    // returns.
    SetsClickMode = 0;
    selectEntry(*SetOfMonthly, findEntry(*SetOfMonthly, CurrentSet));
    SetsClickMode = 1;
    return;
  }
  // Stores under the names that were current before the pick. In state 1 Schedules_Click has seen
  // to the storing already, and while SkipStore is 1 the current names belong to an entry just
  // deleted.
  if (EditState == 0 && SkipStore != 1) {
    bool stored = false;
    StoreCurrent(ShownSet(), CurrentSchedule, CurrentSet, stored);
  }
  if (EditState >= 0) {
    CurrentSet = platform::toCp1252(SetOfMonthly->currentText());
    bool found = false;
    CurrentScheduleIndex = ScheduleIndex(trimmedText(*Schedules), found);
    // A schedule that is not found gives set slot 0, for which fillMonthly and ShowSet only clear
    // the display.
    CurrentSetIndex = found ? SetIndex(CurrentScheduleIndex, trimmedText(*SetOfMonthly), found) : 0;
    fillMonthly(CurrentScheduleIndex, CurrentSetIndex);
    ShowSet(CurrentScheduleIndex, CurrentSetIndex);
  }
  EditState = 0;
  SetsClickMode = 1;
}

void Schedules_Control::fillMonthly(int scheduleSlot, int setSlot) {
  clearList(*Monthly);
  MI->clear();
  if (scheduleSlot >= 1 && scheduleSlot <= Controls::kMaxSchedules && setSlot >= 1 && setSlot <= Controls::kMaxSets) {
    const Controls::ScheduleSet& set = Controls::Library.schedule(scheduleSlot).set(setSlot);
    // The stored count is capped at kMaxIntervals, the limit that Add_M_Click keeps as well.
    for (int i = 1; i <= std::min(set.intervalCount, Controls::kMaxIntervals); ++i)
      addSorted(*Monthly, platform::fromCp1252(set.intervals[static_cast<std::size_t>(i)]));
  }
  if (Monthly->count() > 0) {
    const QSignalBlocker quiet(Monthly);
    Monthly->setCurrentIndex(0);
  }
  WriteMonthlyToMI();
}

void Schedules_Control::WriteMonthlyToMI() {
  QStringList items;
  for (int i = 0; i < Monthly->count(); ++i) items << Monthly->itemText(i);
  // An empty list gives an empty MI, and ScheduleReport then adds the message built from texts 546
  // and 556.
  MI->setText(items.join(QStringLiteral(", ")));
}

// Empties values, numbers and marks but leaves headings and labels; the library is not touched.
// The column limits 10 and 5 are written out here and must keep step with kFunctions and
// kG1Columns.
void Schedules_Control::Clear_Click() {
  for (FlexGrid* grid : G)
    for (int r = 2; r <= 11; ++r)
      for (int c = 1; c <= 10; ++c) grid->setTextMatrix(r, c, QString());
  for (FlexGrid* grid : G1)
    for (int r = 2; r <= 12; ++r)
      for (int c = 1; c <= 5; ++c) grid->setTextMatrix(r, c, QString());
}

void Schedules_Control::ShowSet(int s, int k) {
  using namespace Controls;
  Clear_Click();
  // Slots out of range, such as the 0 of a set not found, leave the grids cleared.
  if (s < 1 || s > kMaxSchedules || k < 1 || k > kMaxSets) return;
  const ScheduleSet& set = Library.schedule(s).set(k);
  for (int d = 1; d <= kDayTypes; ++d) {
    // The library is indexed by column and then row, the other way round from the grids. It keeps
    // the mark in place 1, whereas the grids show it in their last row. A non-blank mark of
    // whatever text is shown as "X".
    const DayTypeValues& values = set.dayTypes[static_cast<std::size_t>(d)];
    FlexGrid& g = *G[static_cast<std::size_t>(d - 1)];
    for (int f = 1; f <= kFunctions; ++f) {
      for (int r = 2; r <= 10; ++r) g.setTextMatrix(r, f, platform::fromCp1252(values.g[f][r]));
      if (!TORVE1::Trim(values.g[f][1]).empty()) showMark(g, 11, f, true);
    }
    FlexGrid& g1 = *G1[static_cast<std::size_t>(d - 1)];
    for (int c = 1; c <= kG1Columns; ++c) {
      for (int r = 2; r <= 11; ++r) g1.setTextMatrix(r, c, platform::fromCp1252(values.g1[c][r]));
      if (!TORVE1::Trim(values.g1[c][1]).empty()) showMark(g1, 12, c, true);
    }
  }
}

// Copies the grids cell by cell under the same row and column numbers, headings included, so the
// checks can index the copy like a grid. Day types count from 1, the grid arrays from 0, hence the
// d - 1.
Controls::ShownSet Schedules_Control::ShownSet() const {
  Controls::ShownSet shown;
  for (int i = 0; i < Monthly->count(); ++i) shown.monthly.push_back(platform::toCp1252(Monthly->itemText(i)));
  for (int d = 1; d <= Controls::kDayTypes; ++d) {
    FlexGrid& g = *G[static_cast<std::size_t>(d - 1)];
    for (int r = 0; r <= 11; ++r)
      for (int c = 0; c <= Controls::kFunctions; ++c) shown.g[d][r][c] = platform::toCp1252(g.TextMatrix(r, c));
    FlexGrid& g1 = *G1[static_cast<std::size_t>(d - 1)];
    for (int r = 0; r <= 12; ++r)
      for (int c = 0; c <= Controls::kG1Columns; ++c) shown.g1[d][r][c] = platform::toCp1252(g1.TextMatrix(r, c));
  }
  return shown;
}

Controls::ShownSchedule Schedules_Control::Shown() const {
  return {platform::toCp1252(Schedules->currentText()), platform::toCp1252(SetOfMonthly->currentText()), platform::toCp1252(MI->text()), ShownSet()};
}

// Returns true when the report is empty. Otherwise it shows the report and returns false, and the
// caller must stay on the current entry. Mode 1 is used before leaving a schedule, mode 2 before
// leaving a set.
bool Schedules_Control::CheckSchedule(int mode) {
  const Controls::ShownSchedule shown = Shown();
  const QString report = Controls::ScheduleReport(shown, mode);
  if (report.isEmpty()) return true;
  // The schedule and set the grids show (the lists may show the entry
  // being switched to already).
  const std::string schedule = TORVE1::Trim(Controls::CurrentSchedule);
  const std::string set = TORVE1::Trim(Controls::CurrentSet);
  const QString where = set.empty() ? QStringLiteral("Schedule \"%1\", no set").arg(platform::fromCp1252(schedule))
                                    : QStringLiteral("Schedule \"%1\", set \"%2\"").arg(platform::fromCp1252(schedule), platform::fromCp1252(set));
  Dialogs::MsgBox(Shade::LookupText(569) + QLatin1Char('\r') + where + QLatin1Char('\r') + report, Dialogs::vbExclamation,
                  Shade::LookupText(544));
  SetOfMonthly->setFocus();
  return false;
}

// The schedule name is taken now, but the cells are read when shownSet is called. Both functions
// hold this, so the view must not be used after the editor is gone.
Controls::EditorView Schedules_Control::View() {
  Controls::EditorView view;
  view.selectedSchedule = platform::toCp1252(Schedules->currentText());
  view.shownSet = [this] { return ShownSet(); };
  view.activeLabel = S_Active;
  view.switchButton = ControlOnOff;
  view.checkSchedule = [this](int mode) { return CheckSchedule(mode); };
  return view;
}

// ---- Switch, OK, Cancel and the other buttons ------------------------------------

void Schedules_Control::ControlOnOff_Click() { Controls::ControlOnOff_Click(View()); }

void Schedules_Control::Ok_Click() {
  // A false answer keeps the editor open.
  if (!Controls::EditorOk(View())) return;
  Unload();
  // The library window closes with the editor.
  if (ScheduleLib::IsLoaded()) ScheduleLib::Unload();
}

void Schedules_Control::CAncel_Click() {
  Controls::EditorCancel();
  // The detailed form's labels follow the control file put back.
  bool shown = false;
  Controls::ShowActiveSchedule(shown);
  Unload();
}

// QDialog calls reject for Escape and for the window's close button, so both take the same way
// back as Cancel.
void Schedules_Control::reject() { CAncel_Click(); }

void Schedules_Control::Command1_Click() {
  SchedulesFiles::ShowDialog();
  Ok_Click();
}

void Schedules_Control::Command3_Click() { DayTuimeNightTime::ShowDialog(); }

void Schedules_Control::Help_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12182);
}

// ---- Structure operations -----------------------------------------------------------

QString Schedules_Control::dialogName() const {
  // The hidden label ScheduleNAme carries the name out of the dialog: "Ok*Office" gives "Office".
  // The cut is at the first star, so a star inside the name stays. Without a star the name is
  // empty.
  const QString caption = ScheduleNAme->text();
  const int star = caption.indexOf(QLatin1Char('*'));
  return star < 0 ? QString() : TORVE1::TrimBlanks(caption.mid(star + 1));
}

bool Schedules_Control::nameDialog(int mode) {
  // The mode must be set before the dialog loads, as its Form_Load reads it: 1 for a new schedule,
  // 2 for a new set, 3 for a copied schedule. The cleared result makes a way out other than Ok
  // count as Cancel.
  Controls::NameDialogMode = mode;
  Controls::DialogResult.clear();
  Cntrl_Schedule_Add::ShowDialog();
  return TORVE1::UpperAscii(Controls::DialogResult) == "OK";
}

// The lists are cleared without events, so nothing is stored or loaded on the way, and the library
// keeps its data.
void Schedules_Control::emptyEditor() {
  clearList(*SetOfMonthly);
  clearList(*Monthly);
  MI->clear();
  Clear_Click();
}

void Schedules_Control::Add_S_Click() {
  using namespace Controls;
  SwitchOffBeforeEdit();
  if (Schedules->count() >= kMaxSchedules) {
    Dialogs::MsgBox(Shade::LookupText(601) + QStringLiteral(" 20"), Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  SchedulesClickMode = 2;
  if (Schedules->count() > 0) {
    // The shown schedule must pass before a new name is asked for, because selecting the new entry
    // leaves it.
    const bool passed = CheckSchedule(1);
    SchedulesClickMode = 1;
    if (!passed) return;
  }
  if (!nameDialog(1)) {
    SchedulesClickMode = 1;
    return;
  }
  const QString name = dialogName();
  // A name in use (any letter case) would list one schedule twice.
  if (Schedules->findText(name, Qt::MatchFixedString) >= 0 || ScheduleExists(Library, platform::toCp1252(name))) {
    Dialogs::MsgBox(Shade::LookupText(603), Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  const int row = addSorted(*Schedules, name);
  // At -1 the click handler leaves the library and the grids alone, so CurrentSchedule is set here
  // and the editor is emptied by a call of its own. The state stays -1, which blocks typing until
  // Add_Set_Click gives the schedule its first set.
  EditState = -1;
  selectEntry(*Schedules, row);
  CurrentSchedule = platform::toCp1252(Schedules->currentText());
  emptyEditor();
}

void Schedules_Control::Copy_S_Click() {
  using namespace Controls;
  SwitchOffBeforeEdit();
  if (Schedules->count() >= kMaxSchedules) {
    Dialogs::MsgBox(Shade::LookupText(601) + QStringLiteral(" 20"), Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  if (!CheckSchedule(1)) return;
  EditState = 1;
  const std::string source = trimmedText(*Schedules);
  if (!ScheduleExists(Library, source)) return;
  if (!nameDialog(3)) return;
  const QString name = dialogName();
  if (ScheduleExists(Library, platform::toCp1252(name))) {
    Dialogs::MsgBox(Shade::LookupText(603), Dialogs::vbExclamation, QStringLiteral("Copy schedules"));
    return;
  }
  // 0 means that no copy was made; the user gets the same message as at the limit above.
  if (CopySchedule(Library, source, platform::toCp1252(name)) == 0) {
    Dialogs::MsgBox(Shade::LookupText(601) + QStringLiteral(" 20"), Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  // The count is kept here and in Delete_S_Click, next to the calls that change the library.
  ++Library.scheduleCount;
  // Selecting the copy raises Schedules_Click, which stores the shown set under the old name and
  // then loads the copy.
  selectEntry(*Schedules, addSorted(*Schedules, name));
}

void Schedules_Control::Delete_S_Click() {
  using namespace Controls;
  SwitchOffBeforeEdit();
  const std::string selected = trimmedText(*Schedules);
  // The default schedule cannot be deleted, whatever the letter case of its name.
  if (TORVE1::UpperAscii(selected) == "DEFAULT") {
    Dialogs::MsgBox(Shade::LookupText(604), Dialogs::vbExclamation, Shade::LookupText(544));
    return;
  }
  if (Schedules->count() < 2) {
    clearList(*Schedules);
    emptyEditor();
    return;
  }
  // An entry about to be removed needs no check. EditState 1 makes the click handler load the next
  // schedule even when the state was -1 before.
  SchedulesClickMode = 2;
  EditState = 1;
  const int row = Schedules->currentIndex();
  if (ScheduleExists(Library, selected)) {
    if (DeleteSchedule(Library, selected)) --Library.scheduleCount;
  }
  removeQuietly(*Schedules, row);
  // CurrentSchedule still names the deleted schedule. Without the flag Schedules_Click would store
  // the grids under that name.
  SkipStore = 1;
  selectEntry(*Schedules, 0);
  SkipStore = 0;
}

void Schedules_Control::Add_Set_Click() {
  using namespace Controls;
  SwitchOffBeforeEdit();
  if (SetOfMonthly->count() >= kMaxSets) {
    Dialogs::MsgBox(Shade::LookupText(602) + QStringLiteral(" 12"), Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  if (Schedules->count() == 0) return;
  SetsClickMode = 2;
  if (SetOfMonthly->count() > 0) {
    const bool passed = CheckSchedule(2);
    SetsClickMode = 1;
    if (!passed) return;
  }
  if (!nameDialog(2)) {
    SetsClickMode = 1;
    return;
  }
  const QString name = dialogName();
  // MatchFixedString ignores letter case, so "groupa" is refused beside "GroupA".
  if (SetOfMonthly->findText(name, Qt::MatchFixedString) >= 0) {
    Dialogs::MsgBox(QStringLiteral("The schedule \"%1\" holds a set named \"%2\" already")
                        .arg(platform::fromCp1252(TORVE1::Trim(CurrentSchedule)), name),
                    Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  // Raises SetOfMonthly_Click. In state 0 it stores the old set and moves on to the new one. In
  // state -1, for the first set of a new schedule, it leaves CurrentSet as it was, so the next
  // line sets it.
  selectEntry(*SetOfMonthly, addSorted(*SetOfMonthly, name));
  CurrentSet = platform::toCp1252(SetOfMonthly->currentText());
  EditState = 0;
}

void Schedules_Control::Delete_Set_Click() {
  using namespace Controls;
  SwitchOffBeforeEdit();
  const std::string schedule = trimmedText(*Schedules);
  const std::string set = trimmedText(*SetOfMonthly);
  if (TORVE1::UpperAscii(schedule) == "DEFAULT" && TORVE1::UpperAscii(set) == "GROUPA") {
    Dialogs::MsgBox(Shade::LookupText(605), Dialogs::vbExclamation, QStringLiteral("Check"));
    return;
  }
  if (SetOfMonthly->count() < 2) {
    emptyEditor();
    return;
  }
  // The set goes away, so it is not checked. removeQuietly then leaves nothing selected, which
  // makes the selection of the first entry a change that loads it.
  SetsClickMode = 2;
  int slot = 0;
  if (SetExists(Library, schedule, set, slot)) {
    CurrentScheduleIndex = slot;
    DeleteSet(Library, schedule, set);
  }
  removeQuietly(*SetOfMonthly, SetOfMonthly->currentIndex());
  // As in Delete_S_Click: CurrentSet still names the set just deleted, and the grids must not be
  // stored under it.
  SkipStore = 1;
  selectEntry(*SetOfMonthly, 0);
  SkipStore = 0;
}

void Schedules_Control::Add_M_Click() {
  using namespace Controls;
  SwitchOffBeforeEdit();
  if (Monthly->count() >= kMaxIntervals) {
    Dialogs::MsgBox(Shade::LookupText(600) + QStringLiteral(" 12"), Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  if (Schedules->currentIndex() < 0 || SetOfMonthly->currentIndex() < 0) return;
  HVAC_Monthly_Add::ShowDialog();
  if (Monthly->count() > 0) {
    const QSignalBlocker quiet(Monthly);
    Monthly->setCurrentIndex(0);
  }
  // MI is a joined copy of the list, so it is written anew after the dialog.
  WriteMonthlyToMI();
}

void Schedules_Control::Delete_M_Click() {
  Controls::SwitchOffBeforeEdit();
  ListOfMonthly::ShowDialog();
}

// ---- The name dialogs -----------------------------------------------------------------

NameDialog::NameDialog(const char* formName, const char* labelName, const QString& caption, const QString& labelText) {
  FormWidgets::setUpFrame(*this, formName, caption);
  label_ = FormWidgets::makeLabel(*this, labelName, labelText);
  Text1 = FormWidgets::makeBox(*this, "Text1", 40);
  Text1->setMinimumWidth(260);
  HSAO = FormWidgets::makeButton(*this, "HSAO", QStringLiteral("Ok"));
  HSAC = FormWidgets::makeButton(*this, "HSAC", QStringLiteral("Cancel"));
  auto* row = new QHBoxLayout;
  row->addWidget(HSAO);
  row->addWidget(HSAC);
  auto* layout = new QVBoxLayout;
  layout->addWidget(label_);
  layout->addWidget(Text1);
  layout->addLayout(row);
  FormWidgets::finishLayout(*this, layout);
}

// Collects all complaints before showing them. An empty name gets text 100 alone; "Office 2" gets
// text 607 for its inner blank, plus whatever NameProblem returns. Blanks at the ends are trimmed
// first and do not count.
bool NameDialog::checkName(bool dayNightTable, int titleText) {
  const std::string name = TORVE1::Trim(platform::toCp1252(Text1->text()));
  QString message;
  if (name.empty()) message += Shade::LookupText(100) + QLatin1Char('\r');
  if (name.find(' ') != std::string::npos) message += Shade::LookupText(607) + QLatin1Char('\r');
  if (!name.empty())
    if (const std::string why = Controls::NameProblem(name, dayNightTable); !why.empty())
      message += QStringLiteral("\"%1\": %2\r").arg(platform::fromCp1252(name), platform::fromCp1252(why));
  if (message.isEmpty()) return true;
  // With the whole text selected, typing replaces the refused name.
  Text1->selectAll();
  Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(titleText));
  Text1->setFocus();
  return false;
}

Cntrl_Schedule_Add::Cntrl_Schedule_Add()
    : LoadedForm("Cntrl_Schedule_Add", "Cntrl_Sc_Delete", QStringLiteral("Cntrl_Schedule_Add"),
                 QStringLiteral("Name of schedule")) {
  Cntrl_Sc_Delete = label_;
  connect(HSAO, &QPushButton::clicked, this, [this] { HSAO_Click(); });
  connect(HSAC, &QPushButton::clicked, this, [this] { HSAC_Click(); });
}

void Cntrl_Schedule_Add::Form_Load() {
  Controls::DialogResult.clear();
  HSAC->setText(Shade::LookupText(42));
  const int mode = Controls::NameDialogMode;
  // A new and a copied schedule ask the same question; mode 2 asks for the name of a set.
  if (mode == 1 || mode == 3) {
    Dialogs::SetTitle(*this, Shade::LookupText(544));
    Cntrl_Sc_Delete->setText(Shade::LookupText(606));
  } else if (mode == 2) {
    Dialogs::SetTitle(*this, Shade::LookupText(545));
    Cntrl_Sc_Delete->setText(Shade::LookupText(608));
  }
}

bool Cntrl_Schedule_Add::CheckInput() { return checkName(false, 111); }

void Cntrl_Schedule_Add::HSAO_Click() {
  // A refused name keeps the dialog open. Otherwise the name goes to the editor's label and the
  // result becomes "OK"; nameDialog then returns true and its caller reads the name with
  // dialogName.
  if (!CheckInput()) return;
  if (Schedules_Control* editor = Schedules_Control::Loaded())
    editor->ScheduleNAme->setText(QStringLiteral("Ok*") + TORVE1::TrimBlanks(Text1->text()));
  Controls::DialogResult = "OK";
  Unload();
}

void Cntrl_Schedule_Add::HSAC_Click() {
  // The editor's label may still hold an earlier name; it is not read, because nameDialog returns
  // false and its callers stop.
  Controls::DialogResult.clear();
  Unload();
}
