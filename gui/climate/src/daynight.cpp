// The day and night tables: the form DayTuimeNightTime and the name dialog
// DT_Schedule_Add.
#include "climate/daynight.h"

#include "climate/controlschedule.h"
#include "climate/schedulescontrol.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using FormWidgets::placeTwips;

namespace {


// Marks the cells that keys cannot change: both heading rows and the month column.
const QColor kGrey(245, 245, 245);
const QColor kSpacer(220, 220, 250);
// Two heading rows and twelve months, so month m stands in row m + 1: month 1 in row 2, month 12
// in row 13. The columns are the month, day start and end, a spacer, and night start and end.
constexpr int kRows = 14;
constexpr int kCols = 6;

// Keys work only on the day start and end of the twelve months. The night columns 4 and 5 are left
// out because ShowDayNightTable derives them from the day hours.
bool inHourCells(const FlexGrid& grid) {
  return (grid.Col() == 1 || grid.Col() == 2) && grid.Row() >= 2 && grid.Row() <= 13;
}

// The message arrives as finished text, while the title is a text number looked up in the current
// language.
void warn(const QString& message, int title) { Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(title)); }

// Counts the slots with a name that is not blank. The whole range must be scanned, because
// DELETE_DN_Click empties a slot in place and may leave a gap between named ones.
int namedTables() {
  int n = 0;
  for (int k = 1; k <= Controls::kMaxDayNightTables; ++k)
    if (!TORVE1::Trim(Controls::Library.table(k).name).empty()) ++n;
  return n;
}

}  // namespace

namespace Controls {

// Types digits into the current hour cell. A nonzero KeyFlag makes the next digit replace the
// text, after which digits are appended: with the flag set on a cell holding "8", the keys 1 and 7
// give "1" and then "17". Nothing limits the number here; Ok_Click checks the range.
void DayNightKeyPress(FlexGrid& grid, int ch) {
  if (!inHourCells(grid)) return;
  if (ch >= '0' && ch <= '9') {
    if (KeyFlag != 0) grid.setText(QString());
    grid.setText(grid.Text() + QChar(ch));
    KeyFlag = 0;
  } else if (ch == 32) {
    grid.setText(QString());
    KeyFlag = 0;
  } else if (ch == 8) {
    // Drops the last character and leaves KeyFlag as it was, so a digit after it still replaces
    // the rest if the flag was set.
    const QString t = grid.Text();
    if (!t.isEmpty()) grid.setText(t.left(t.size() - 1));
  }
}

// Handles the keys that produce no character, again only while the current cell is an hour cell.
void DayNightKeyDown(FlexGrid& grid, int code) {
  if (!inHourCells(grid)) return;
  switch (code) {
    case 33: grid.setRow(1); break;
    case 34: grid.setRow(grid.Rows() - 1); break;
    case 35: grid.setCol(grid.Cols() - 1); break;
    case 36: grid.setCol(0); break;
    case 37:
    // Only arms KeyFlag, so that the first digit typed in the cell reached replaces its old hour
    // instead of being added to it.
    case 39: KeyFlag = -1; break;
    case 46: grid.setText(QString()); break;
    default: break;
  }
}

}  // namespace Controls

// ---- DayTuimeNightTime -----------------------------------------------------------

DayTuimeNightTime::DayTuimeNightTime() {
  FormWidgets::setUpFrame(*this, "DayTuimeNightTime", QStringLiteral("Day time and Night time"));
  // The buttons are created at 0, 0 with just a size; setupDayNightGrid places them once the row
  // height of the grid is known.
  auto button = [this](const char* name, const QString& caption, int width = 1000) {
    return placeTwips(FormWidgets::makeButton(*this, name, caption), 0, 0, width, 375);
  };
  Label2 = placeTwips(FormWidgets::makeLabel(*this, "Label2", QStringLiteral("Name of table")), 240, 120, 2415, 255);
  DNCombo = placeTwips(new QComboBox(this), 240, 375, 2415, 315);
  DNCombo->setObjectName(QStringLiteral("DNCombo"));
  DNName = placeTwips(FormWidgets::makeLabel(*this, "DNName", QStringLiteral("Activated")), 2775, 405, 1800, 255);
  QFont bold = DNName->font();
  bold.setBold(true);
  DNName->setFont(bold);
  QPalette red = DNName->palette();
  red.setColor(QPalette::WindowText, QColor(250, 0, 0));
  DNName->setPalette(red);
  ADD_DN = button("ADD_DN", QStringLiteral("Add"));
  DELETE_DN = button("DELETE_DN", QStringLiteral("Delete"));
  Label1 = placeTwips(FormWidgets::makeLabel(*this, "Label1", QStringLiteral("Hourly interval for Day time and Night time ")),
                      240, 1260, 4750, 255);
  DT = new FlexGrid(this);
  DT->setObjectName(QStringLiteral("DT"));
  // The grid's own cell editor stays off, so text changes only through the key handlers forwarded
  // below and through code.
  DT->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // No scroll bars are needed because setupDayNightGrid makes the grid taller than its 14 rows.
  DT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DT->setSelectionMode(QAbstractItemView::SingleSelection);
  DT->setTextElideMode(Qt::ElideNone);
  DT->horizontalHeader()->setMinimumSectionSize(1);  // the spacer column is 50 twips
  QFont gridFont = DT->font();
  gridFont.setPointSizeF(8);
  DT->setFont(gridFont);
  DT->verticalHeader()->setDefaultSectionSize(DT->fontMetrics().height() + 6);
  Controls::ForwardGridKeys(*DT, &Controls::DayNightKeyDown, &Controls::DayNightKeyPress);
  Clear = button("Clear", QStringLiteral("Clear"));
  Activate = button("Activate", QStringLiteral("Activate"), 1400);
  Activate->setToolTip(QStringLiteral("Markera/Avmarkera tabellen "));
  Ok = button("Ok", QStringLiteral("OK"), 800);
  Cancel = button("Cancel", QStringLiteral("Cancel"), 1000);
  Help = button("Help", QStringLiteral("Help"), 800);
  // A hidden label used as a mailbox: DT_Schedule_Add writes "Ok*" and the new name into it, and
  // ADD_DN_Click reads the name back.
  DT_NameOfTable = FormWidgets::makeLabel(*this, "DT_NameOfTable", QString());
  DT_NameOfTable->setVisible(false);

  // This signal also fires when code changes the selection, which is why the methods below block
  // it wherever DNCombo_Click must not run.
  connect(DNCombo, &QComboBox::currentIndexChanged, this, [this] { DNCombo_Click(); });
  connect(ADD_DN, &QPushButton::clicked, this, [this] { ADD_DN_Click(); });
  connect(DELETE_DN, &QPushButton::clicked, this, [this] { DELETE_DN_Click(); });
  connect(Clear, &QPushButton::clicked, this, [this] { Clear_Click(); });
  connect(Activate, &QPushButton::clicked, this, [this] { Activate_Click(); });
  connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { CAncel_Click(); });
  connect(Help, &QPushButton::clicked, this, [this] { Help_Click(); });
}

// The grid comes first, since its set-up also sizes and places the buttons; the captions set
// afterwards do not move them.
void DayTuimeNightTime::Form_Load() {
  setupDayNightGrid();
  Label2->setText(Shade::LookupText(590));
  Dialogs::SetTitle(*this, Shade::LookupText(586));
  Label1->setText(Shade::LookupText(585));
  ADD_DN->setText(Shade::LookupText(60));
  DELETE_DN->setText(Shade::LookupText(48));
  Cancel->setText(Shade::LookupText(42));
  Clear->setText(Shade::LookupText(543));
  Help->setText(Shade::LookupText(13));
}

// Builds the grid, fills it from the library and then lays out the buttons around it. Measures are
// kept in twips and converted to pixels when a widget is placed.
void DayTuimeNightTime::setupDayNightGrid() {
  FlexGrid& g = *DT;
  g.setRows(kRows);
  g.setCols(kCols);
  g.setFixedRows(0);
  g.setFixedCols(0);
  const int widths[kCols] = {700, 1000, 1000, 50, 1000, 1000};
  // Sums to 4750 twips, the width also given to Label1 above the grid.
  int width = 0;
  for (int c = 0; c < kCols; ++c) {
    g.setColWidth(c, widths[c]);
    width += widths[c];
  }
  const QString heading[2][kCols] = {
      {Shade::LookupText(198), Shade::LookupText(587), Shade::LookupText(587), QString(), Shade::LookupText(588), Shade::LookupText(588)},
      {QString(), QStringLiteral("start"), Shade::LookupText(589), QString(), QStringLiteral("start"), Shade::LookupText(589)}};
  QFont bold = g.font();
  bold.setBold(true);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      if (r < 2) g.setTextMatrix(r, c, heading[r][c]);
      else if (c == 0) g.setTextMatrix(r, c, QString::number(r - 1));
      // Used without a test for null, so the grid must hold an item in every cell by now,
      // including the hour cells that have had no text set yet.
      QTableWidgetItem* item = g.item(r, c);
      item->setTextAlignment(Qt::AlignCenter);
      if (r < 2) item->setFont(bold);
      if (r < 2 || c == 0) item->setBackground(kGrey);
      // Comes after the grey so that the spacer colour wins in the two heading rows of column 3.
      if (c == 3) item->setBackground(kSpacer);
    }
  }
  // The day and the night heading each over their two columns.
  g.MergeCells(0, 1, 1, 2);
  g.MergeCells(0, 4, 1, 2);
  const int cellHeight = pixelsToTwips(g.rowHeight(0));
  placeTwips(&g, 240, 1515, width + 60, 15 * cellHeight);
  // Activate wide enough for both of its captions.
  int activateWidth = Activate->width();
  // Measures both captions because the button switches between them while the form is open; the 16
  // pixels leave room for the button's edges.
  for (int caption : {583, 584}) activateWidth = std::max(activateWidth, Activate->fontMetrics().horizontalAdvance(Shade::LookupText(caption)) + 16);
  Activate->resize(activateWidth, Activate->height());
  // Needs the rows and columns set above, as it writes the hours of a table into the cells.
  fillDayNightForm();

  // Buttons around the grid.
  const int left = 240;
  const int gridRight = left + width + 60;
  auto place = [](QPushButton* b, double l, double t) {
    b->move(twipsToPixels(static_cast<int>(std::lround(l))), twipsToPixels(static_cast<int>(std::lround(t))));
  };
  const int buttonHeight = pixelsToTwips(Clear->height());
  // The grid ends 15 cell heights below 1515 and this lies 15.4 below it. With a cell height of
  // 255 the grid ends at 5340 and the Clear button starts at 5442.
  const double clearTop = 1515 + 14 * cellHeight + 1.4 * cellHeight;
  place(Clear, left, clearTop);
  place(ADD_DN, left, 375 + 1.2 * pixelsToTwips(DNCombo->height()));
  // Reads back the position of ADD_DN, so that button must be placed first.
  place(DELETE_DN, left + pixelsToTwips(ADD_DN->width()) + 50, pixelsToTwips(ADD_DN->y()));
  const double line = clearTop + 2 * buttonHeight;
  // The right-hand buttons are placed from right to left, each from the position of the one
  // before: Cancel, Ok, Activate. Changing the order would use positions not yet set.
  place(Cancel, gridRight - pixelsToTwips(Cancel->width()), line);
  place(Ok, pixelsToTwips(Cancel->x()) - 50 - pixelsToTwips(Ok->width()), line);
  place(Activate, pixelsToTwips(Ok->x()) - 50 - pixelsToTwips(Activate->width()), line);
  place(Help, left, line);
  setFixedSize(twipsToPixels(gridRight + 240), twipsToPixels(static_cast<int>(line + 3 * buttonHeight)));
}

// Fills the list with the named tables and shows the active one. The current name is cleared first
// and set last, because DNCombo_Click stores the grid under that name and the grid does not hold a
// table yet.
void DayTuimeNightTime::fillDayNightForm() {
  using namespace Controls;
  CurrentDayNightName.clear();
  {
    const QSignalBlocker quiet(DNCombo);
    DNCombo->clear();
    for (int k = 1; k <= kMaxDayNightTables; ++k)
      if (!TORVE1::Trim(Library.table(k).name).empty()) DNCombo->addItem(platform::fromCp1252(Library.table(k).name));
    DNCombo->setCurrentIndex(-1);
  }
  // Slot 1 is shown when no named table is active. If several are marked active the last one wins:
  // with 2 and 4 active, 4 is shown.
  int shown = 1;
  for (int k = 1; k <= kMaxDayNightTables; ++k)
    if (!TORVE1::Trim(Library.table(k).name).empty() && TORVE1::SafeVal(Library.table(k).active).value_or(0.0) > 0)
      shown = k;
  {
    const QSignalBlocker quiet(DNCombo);
    // Looked up by name, since the list skips unnamed slots and its rows need not match the slot
    // numbers.
    DNCombo->setCurrentIndex(DNCombo->findText(platform::fromCp1252(Library.table(shown).name)));
  }
  ShowDayNightTable(shown);
  CurrentDayNightName = Library.table(shown).name;
}

// The caption set here is also state: Activate_Click reads it to decide whether a click activates
// or deactivates.
void DayTuimeNightTime::showActivation(bool activated) {
  Activate->setText(Shade::LookupText(activated ? 584 : 583));
  DNName->setText(Shade::LookupText(582));
  DNName->setVisible(activated);
}

// Puts the hours of a slot into the grid; a slot out of range changes nothing. Blank hours appear
// as 8 and 17, and as StoreDayNightGrid reads the cells back, those defaults become real hours at
// the next store.
void DayTuimeNightTime::ShowDayNightTable(int slot) {
  if (slot < 1 || slot > Controls::kMaxDayNightTables) return;
  const Controls::DayNightTable& table = Controls::Library.table(slot);
  showActivation(TORVE1::SafeVal(table.active).value_or(0.0) != 0);
  for (int m = 1; m <= Controls::kMonths; ++m) {
    const auto& hours = table.hours[static_cast<std::size_t>(m)];
    const QString first = TORVE1::Trim(hours[1]).empty() ? QStringLiteral("8") : platform::fromCp1252(hours[1]);
    const QString last = TORVE1::Trim(hours[2]).empty() ? QStringLiteral("17") : platform::fromCp1252(hours[2]);
    DT->setTextMatrix(m + 1, 1, first);
    DT->setTextMatrix(m + 1, 2, last);
    // The night runs from the end of the day to its start: a day from 8 to 17 shows a night from
    // 17 to 8.
    DT->setTextMatrix(m + 1, 5, first);
    DT->setTextMatrix(m + 1, 4, last);
  }
}

// Copies the day columns into the library as typed, without checking them; Ok_Click does the
// checking before the form closes. The night columns are not stored.
void DayTuimeNightTime::StoreDayNightGrid(int slot) {
  if (slot < 1 || slot > Controls::kMaxDayNightTables) return;
  Controls::DayNightTable& table = Controls::Library.table(slot);
  for (int m = 1; m <= Controls::kMonths; ++m)
    for (int end = 1; end <= 2; ++end)
      table.hours[static_cast<std::size_t>(m)][static_cast<std::size_t>(end)] = platform::toCp1252(DT->TextMatrix(m + 1, end));
}

void DayTuimeNightTime::DNCombo_Click() {
  using namespace Controls;
  // An empty current name means the form is still being filled, and a negative index means no
  // table is chosen.
  if (CurrentDayNightName.empty() || DNCombo->currentIndex() < 0) return;
  bool found = false;
  // CurrentDayNightName still names the table being left, so its hours must be stored before the
  // name changes in the next line.
  if (!switchWithoutStore_) StoreDayNightGrid(DayNightIndex(Library, CurrentDayNightName, found));
  CurrentDayNightName = platform::toCp1252(DNCombo->currentText());
  ShowDayNightTable(DayNightIndex(Library, CurrentDayNightName, found));
}

// Asks for a name through DT_Schedule_Add and selects it in the list. The library is not written
// here; DNCombo_Click, set off by the selection, takes over from there.
void DayTuimeNightTime::ADD_DN_Click() {
  if (namedTables() >= Controls::kMaxDayNightTables) {
    warn(QStringLiteral("The schedules hold %1 day and night tables, as many as they can; delete one before adding "
                        "another.")
             .arg(Controls::kMaxDayNightTables),
         576);
    return;
  }
  // Cleared first, so that an answer left from an earlier dialog cannot pass for an OK.
  Controls::DialogResult.clear();
  DT_Schedule_Add::ShowDialog();
  if (TORVE1::UpperAscii(Controls::DialogResult) != "OK") return;
  const QString caption = DT_NameOfTable->text();
  // Takes what follows the first star: "Ok*Summer" gives "Summer". Without a star the index is -1
  // and the whole text is used.
  const QString name = TORVE1::TrimBlanks(caption.mid(caption.indexOf(QLatin1Char('*')) + 1));
  // A name the list holds already (any letter case) selects that table.
  int row = DNCombo->findText(name, Qt::MatchFixedString);
  if (row < 0) {
    const QSignalBlocker quiet(DNCombo);
    DNCombo->addItem(name);
    row = DNCombo->count() - 1;
  }
  // Runs DNCombo_Click when the row differs from the current one, which stores the table being
  // left and shows the chosen one.
  DNCombo->setCurrentIndex(row);
}

// Empties the slot of the chosen table and takes its name off the list. The default table is
// refused.
void DayTuimeNightTime::DELETE_DN_Click() {
  using namespace Controls;
  if (DNCombo->count() == 0 || DNCombo->currentIndex() < 0) {
    warn(Shade::LookupText(1103), 576);
    return;
  }
  if (IsDefaultTableName(platform::toCp1252(DNCombo->currentText()))) {
    warn(Shade::LookupText(1102), 576);
    return;
  }
  bool found = false;
  const int slot = DayNightIndex(Library, platform::toCp1252(DNCombo->currentText()), found);
  // The other tables keep their slots. The active mark goes too, so deleting the active table
  // leaves it to the user to activate another.
  if (slot > 0) Library.table(slot) = DayNightTable{"", "0", {}};
  {
    const QSignalBlocker quiet(DNCombo);
    DNCombo->removeItem(DNCombo->currentIndex());
    // With no row selected, choosing row 0 below is a real change and sets off DNCombo_Click.
    DNCombo->setCurrentIndex(-1);
  }
  if (DNCombo->count() > 0) {
    // The current name is still that of the deleted table, and storing the grid under it would
    // write hours for a table that is gone.
    switchWithoutStore_ = true;
    DNCombo->setCurrentIndex(0);
    switchWithoutStore_ = false;
  }
}

// Blanks the cells only. OK then refuses the table until hours are typed, while switching to
// another table stores the blanks, which show as 8 and 17 on return.
void DayTuimeNightTime::Clear_Click() {
  if (Controls::IsDefaultTableName(platform::toCp1252(DNCombo->currentText()))) {
    warn(Shade::LookupText(595), 576);
    return;
  }
  for (int r = 2; r <= 13; ++r)
    for (int c = 1; c <= 5; ++c) DT->setTextMatrix(r, c, QString());
}

void DayTuimeNightTime::Activate_Click() {
  using namespace Controls;
  const QString caption = Activate->text().toUpper();
  // The caption tells which way to switch, so every translation of text 584 must contain UN or AV
  // in some letter case, and none of text 583 may.
  if (caption.contains(QStringLiteral("UN")) || caption.contains(QStringLiteral("AV"))) {
    for (int k = 1; k <= kMaxDayNightTables; ++k) Library.table(k).active = "0";
    showActivation(false);
    return;
  }
  if (IsDefaultTableName(CurrentDayNightName)) {
    warn(Shade::LookupText(596) + QLatin1Char('\r') + Shade::LookupText(597), 576);
    return;
  }
  // All marks are cleared before one is set, which keeps at most one table active.
  for (int k = 1; k <= kMaxDayNightTables; ++k) Library.table(k).active = "0";
  bool found = false;
  const int slot = DayNightIndex(Library, CurrentDayNightName, found);
  if (slot > 0) Library.table(slot).active = "1";
  showActivation(true);
}

void DayTuimeNightTime::Ok_Click() {
  using namespace Controls;
  bool found = false;
  const int slot = DayNightIndex(Library, CurrentDayNightName, found);
  // The table shown: every cell an hour from 1 to 24 (an empty cell is
  // refused), the first not after the last; the months before a refused
  // one are stored.
  for (int m = 1; m <= kMonths; ++m) {
    // Element 0 is unused, so that 1 and 2 match the grid columns.
    std::array<int, 3> hour{};
    for (int end = 1; end <= 2; ++end) {
      const QString cellText = DT->TextMatrix(m + 1, end);
      const auto value = TORVE1::Trim(platform::toCp1252(cellText)).empty() ? std::nullopt : DayNightHour(platform::toCp1252(cellText), end);
      if (!value) {
        warn(Shade::LookupText(616) + QStringLiteral("\r%1 %2, %3: \"%4\"")
                             .arg(Shade::LookupText(198))
                             .arg(m)
                             .arg(end == 1 ? QStringLiteral("start") : Shade::LookupText(589), cellText),
             586);
        return;
      }
      hour[static_cast<std::size_t>(end)] = *value;
    }
    // Equal hours pass: 8 to 8 is accepted, 17 to 8 is refused.
    if (hour[1] > hour[2]) {
      warn(Shade::LookupText(616) + QStringLiteral("\r%1 %2: day time from %3 to %4 ends before it starts")
                           .arg(Shade::LookupText(198))
                           .arg(m)
                           .arg(hour[1])
                           .arg(hour[2]),
           586);
      return;
    }
    if (slot > 0)
      for (int end = 1; end <= 2; ++end)
        Library.table(slot).hours[static_cast<std::size_t>(m)][static_cast<std::size_t>(end)] =
            TORVE1::Trim(platform::toCp1252(DT->TextMatrix(m + 1, end)));
  }
  // Every other table as stored at the switches (an empty hour stands for
  // the 8 or 17 shown), so that no stored table reaches the control file
  // with hours the engines cannot read or a day that ends before it starts.
  QString others;
  // The problems of all the other named tables are gathered into one message; the shown table is
  // skipped because the loop above has checked it.
  for (int k = 1; k <= kMaxDayNightTables; ++k) {
    const DayNightTable& table = Library.table(k);
    if (k == slot || TORVE1::Trim(table.name).empty()) continue;
    for (const std::string& problem : DayNightProblems(table))
      others += QStringLiteral("\rtable \"%1\", %2").arg(platform::fromCp1252(table.name), platform::fromCp1252(problem));
  }
  if (!others.isEmpty()) {
    warn(Shade::LookupText(616) + others, 586);
    return;
  }
  Unload();
}

void DayTuimeNightTime::CAncel_Click() { Unload(); }

void DayTuimeNightTime::Help_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12181);
}

// ---- DT_Schedule_Add ------------------------------------------------------------

DT_Schedule_Add::DT_Schedule_Add()
    : LoadedForm("DT_Schedule_Add", "DT_Sc_Delete", QStringLiteral("Day time and Night time"),
                 QStringLiteral("Name of table")) {
  // Another name for the label that the base form created, not a second widget.
  DT_Sc_Delete = label_;
  connect(HSAO, &QPushButton::clicked, this, [this] { HSAO_Click(); });
  connect(HSAC, &QPushButton::clicked, this, [this] { HSAC_Click(); });
}

void DT_Schedule_Add::Form_Load() {
  // Closing the dialog without OK leaves this empty, which ADD_DN_Click takes as a cancel.
  Controls::DialogResult.clear();
  Dialogs::SetTitle(*this, Shade::LookupText(576));
  DT_Sc_Delete->setText(Shade::LookupText(590));
  HSAC->setText(Shade::LookupText(42));
}

bool DT_Schedule_Add::CheckInput() { return checkName(true, 558); }

// The name and the result must both be set before Unload, as ADD_DN_Click reads them once the
// dialog has returned. A refused name keeps the dialog open.
void DT_Schedule_Add::HSAO_Click() {
  if (!CheckInput()) return;
  if (DayTuimeNightTime* form = DayTuimeNightTime::Loaded())
    form->DT_NameOfTable->setText(QStringLiteral("Ok*") + TORVE1::TrimBlanks(Text1->text()));
  Controls::DialogResult = "Ok";
  Unload();
}

void DT_Schedule_Add::HSAC_Click() {
  Controls::DialogResult.clear();
  Unload();
}
