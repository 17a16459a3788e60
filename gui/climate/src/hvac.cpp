/*
 * Edits the HVAC schedules of a case in a calendar read from HVAC_Cal.Inp, one position at a time:
 * a schedule, a slot and a volume. The grid holds the hourly periods of the current position, and
 * choosing another in a combo box stores the grid, updates the Cur_ fields and shows the new
 * periods. Code that changes a box sets Combo_ListIndex_Check to 0 so that the box's handler does
 * nothing. The dialogs for adding and copying report through the Action_ and Transf_ variables. OK
 * writes the calendar to the file.
 */
#include "climate/hvac.h"

#include "climate/hvacdialogs.h"
#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace fs = std::filesystem;
using FormWidgets::placeTwips;

namespace {

const QString kTitle = QStringLiteral("HVAC - Schedules");

QLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height) {
  QLabel* l = placeTwips(FormWidgets::makeLabel(*parent, name, caption), left, top, width, height);
  FormWidgets::fitCaption(l);
  // The design's labels are transparent and write from their top; a label
  // taller than its text would lie over the box below it, so it keeps only
  // the height its text needs.
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (const int needed = l->sizeHint().height(); needed < l->height()) l->resize(l->width(), needed);
  return l;
}

QComboBox* combo(QWidget* parent, const char* name, int left, int top, int width) {
  auto* c = placeTwips(new QComboBox(parent), left, top, width, 315);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

QString text(const std::string& cp1252) { return platform::fromCp1252(cp1252); }

}  // namespace

HVAC::HVAC() {
  FormWidgets::setUpFrame(*this, "HVAC", QStringLiteral("HVAC"));
  QFont formFont = font();
  formFont.setPointSizeF(8);
  setFont(formFont);
  auto button = [this](const char* name, const QString& caption, int left, int top, int width, int height) {
    return placeTwips(FormWidgets::makeButton(*this, name, caption), left, top, width, height);
  };
  Calender = label(this, "Calender", QStringLiteral("Schedules"), 240, 240, 2415, 255);
  Combo1 = combo(this, "Combo1", 240, 480, 3255);
  SAcmb = button("SAcmb", QStringLiteral("&Add"), 240, 840, 615, 255);
  SDcmb = button("SDcmb", QStringLiteral("D&elete"), 960, 840, 615, 255);
  Sccmb = button("Sccmb", QStringLiteral("&Copy"), 1680, 840, 615, 255);
  HVlab1 = label(this, "HVlab1", QStringLiteral("Volume"), 480, 1440, 615, 255);
  Combo3 = combo(this, "Combo3", 480, 1680, 1335);
  TypeofSched = label(this, "TypeofSched", QStringLiteral("Type of operating periods "), 480, 2160, 2055, 255);
  Combo4 = combo(this, "Combo4", 480, 2400, 2055);
  // Week and Combo5 share their place with Daily and Combo2 below; setTypeVisibility shows one
  // pair and hides the other.
  Week = label(this, "Week", QStringLiteral("Weekend/Weekday"), 2640, 2160, 1695, 255);
  Combo5 = combo(this, "Combo5", 2640, 2400, 1695);
  Daily = label(this, "Daily", QStringLiteral("Daily operating periods"), 2640, 2160, 1695, 375);
  Combo2 = combo(this, "Combo2", 2640, 2400, 1695);
  DAcmb = button("DAcmb", QStringLiteral("&Add"), 2640, 2760, 615, 255);
  DDcmb = button("DDcmb", QStringLiteral("De&lete"), 3360, 2760, 615, 255);
  SHlab1 = label(this, "SHlab1", QStringLiteral("Hourly operating periods"), 480, 3240, 2175, 255);
  HVACGRID1 = placeTwips(new FlexGrid(this), 480, 3480, 7455, 1575);
  HVACGRID1->setObjectName(QStringLiteral("HVACGRID1"));
  // Cells are not edited in place: periods are entered through the HVAC_Grid1_Input dialog.
  HVACGRID1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  HVACGRID1->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
  HVACGRID1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  HVACGRID1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Shcmb1 = button("Shcmb1", QStringLiteral("&Add"), 480, 5040, 615, 255);
  SHcmb2 = button("SHcmb2", QStringLiteral("Dele&te"), 1200, 5040, 615, 255);
  SHcmb3 = button("SHcmb3", QStringLiteral("Ed&it"), 1920, 5040, 615, 255);
  IDLcheck = placeTwips(new QCheckBox(this), 2880, 5040, 135, 255);
  IDLcheck->setObjectName(QStringLiteral("IDLcheck"));
  IDLcheck->setToolTip(
      QStringLiteral("If checked, internal loads will be read from a file, else the calender will be used "));
  IDLChecktext = label(this, "IDLChecktext", QStringLiteral("Internal loads from : "), 3120, 5040, 1455, 255);
  ILDName = placeTwips(FormWidgets::makeBox(*this, "ILDName", 32767), 4680, 5040, 3255, 285);
  Scmd1 = button("Scmd1", QStringLiteral("&Ok"), 240, 5400, 735, 375);
  Scmd2 = button("Scmd2", QStringLiteral("&Cancel"), 1080, 5400, 735, 375);
  setFixedSize(twipsToPixels(8415), twipsToPixels(5880));
  // A fixed dialog with its close box (which discards, as Cancel answered
  // Yes), without minimise or maximise buttons.
  setWindowFlag(Qt::WindowCloseButtonHint, true);

  // Filled before the signals are connected, because the first item added to an empty box selects
  // itself and would run a handler before the calendar exists. The order matters: the row of
  // Combo4 is the period type, 0 for weekend/weekday and 1 for daily, and the row of Combo5 plus 1
  // is Cur_DayType.
  Combo4->addItems({QStringLiteral("Weekend/Weekday"), QStringLiteral("Daily ")});
  Combo5->addItems({QStringLiteral("Weekend"), QStringLiteral("Weekday")});

  // These signals fire for changes made by code as well as by the user, hence the
  // Combo_ListIndex_Check guard.
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
  connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { Combo2_Click(); });
  connect(Combo3, &QComboBox::currentIndexChanged, this, [this] { Combo3_Click(); });
  connect(Combo4, &QComboBox::currentIndexChanged, this, [this] { Combo4_Click(); });
  connect(Combo5, &QComboBox::currentIndexChanged, this, [this] { Combo5_Click(); });
  connect(SAcmb, &QPushButton::clicked, this, [this] { SAcmb_Click(); });
  connect(SDcmb, &QPushButton::clicked, this, [this] { SDcmb_Click(); });
  connect(Sccmb, &QPushButton::clicked, this, [this] { Sccmb_Click(); });
  connect(DAcmb, &QPushButton::clicked, this, [this] { DAcmb_Click(); });
  connect(DDcmb, &QPushButton::clicked, this, [this] { DDcmb_Click(); });
  connect(Shcmb1, &QPushButton::clicked, this, [this] { Shcmb1_Click(); });
  connect(SHcmb2, &QPushButton::clicked, this, [this] { SHcmb2_Click(); });
  connect(SHcmb3, &QPushButton::clicked, this, [this] { SHcmb3_Click(); });
  connect(HVACGRID1, &QTableWidget::cellClicked, this, [this](int row, int) { HVACGRID1_Click(row); });
  // Also fires when LoadCalendar sets the box, which ILDCheckSet lets the handler ignore.
  connect(IDLcheck, &QCheckBox::toggled, this, [this] { IDLcheck_Click(); });
  connect(Scmd1, &QPushButton::clicked, this, [this] { Scmd1_Click(); });
  connect(Scmd2, &QPushButton::clicked, this, [this] { Scmd2_Click(); });
}

// ---- Opening ---------------------------------------------------------------------

void HVAC::Form_Load() {
  // Reads the volumes of the case before the calendar, since loading the calendar needs their
  // number. Without volumes the form only sets No_Volumes and leaves the closing to Form_Activate.
  No_Volumes = false;
  std::vector<TORVE1::VolumePair> pairs;
  TORVE1::ReadSurfaceVolumes(pairs);
  Volume_List = TORVE1::ListVolumes(pairs);
  Number_Case_Volumes = static_cast<int>(Volume_List.size());
  // Created before the test below, so the form has a calendar object even when there are no
  // volumes.
  calendar_ = std::make_unique<HvacCal::Calendar>();
  if (Number_Case_Volumes <= 0) {
    No_Volumes = true;
    Dialogs::MsgBox(QStringLiteral("There are no volumes "), Dialogs::vbOKOnly + Dialogs::vbExclamation, kTitle);
    return;
  }
  LoadCalendar();
  ShowCalendar();
}

// Closes a form that found no volumes, once it is on screen.
void HVAC::Form_Activate() {
  if (No_Volumes) Unload();
}

void HVAC::showEvent(QShowEvent* event) {
  LoadedForm<HVAC>::showEvent(event);
  // Once the modal show runs, so that the close ends it.
  QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void HVAC::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp();
    return;
  }
  LoadedForm<HVAC>::keyPressEvent(event);
}

void HVAC::ShowHelp() {
  modHTMLHelp::ShowHelpPage(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), QStringLiteral("HVAC"));
}

// ---- Calendar and grid -------------------------------------------------------------

void HVAC::ClearCalendar() { calendar_->Clear(Number_Case_Volumes); }

// Reads the calendar and the internal loads settings. Problems are shown in one message, and
// opening then goes on with what the calendar holds.
void HVAC::LoadCalendar() {
  ILDCheckSet = 1;
  HvacCal::FileHeader header;
  const TORVE1::FileReadResult read =
      calendar_->Load(fs::path(TORVE1::CasePath) / "HVAC_Cal.Inp", Number_Case_Volumes, header);
  if (read.found) {
    // While this is 0, IDLcheck_Click returns at once; otherwise ticking the box from the file
    // would open the file chooser, and clearing it would empty the name.
    ILDCheckSet = 0;
    IDLcheck->setChecked(header.internalLoadsFlag == 1);
    ILDCheckSet = 1;
    ILDName->setText(text(header.internalLoadsFile));
  }
  if (!read.problems.empty()) {
    QString message;
    for (const std::string& p : read.problems) message += text(p) + QStringLiteral("\r");
    Dialogs::MsgBox(message, Dialogs::vbExclamation, kTitle);
  }
}

// Takes the header from the widgets and the rest from the calendar. On failure it shows the error
// and returns false, so that Scmd1_Click keeps the form open with the edits.
bool HVAC::WriteCalendar() {
  HvacCal::FileHeader header;
  header.internalLoadsFlag = IDLcheck->isChecked() ? 1 : 0;
  header.internalLoadsFile = platform::toCp1252(TORVE1::TrimBlanks(ILDName->text()));
  std::string error;
  if (calendar_->Write(fs::path(TORVE1::CasePath) / "HVAC_Cal.Inp", header, &error)) return true;
  Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation, kTitle);
  return false;
}

// Copies the whole grid, heading row 0 included, as code page 1252 text, the form the calendar
// functions work on. SetGridRows is the way back.
HvacCal::GridRows HVAC::GridRows() const {
  HvacCal::GridRows rows;
  for (int r = 0; r < HvacCal::kGridRows; ++r)
    for (int c = 0; c < HvacCal::kGridColumns; ++c)
      rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = platform::toCp1252(HVACGRID1->TextMatrix(r, c));
  return rows;
}

void HVAC::SetGridRows(const HvacCal::GridRows& rows) {
  for (int r = 0; r < HvacCal::kGridRows; ++r)
    for (int c = 0; c < HvacCal::kGridColumns; ++c)
      HVACGRID1->setTextMatrix(r, c, text(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
}

// Passes the period type along with the cells, so it must run while Cur_Period_Type still belongs
// to the position being stored.
void HVAC::StoreGridPeriods(const HvacCal::Position& at) {
  calendar_->StoreGridPeriods(at, GridRows(), Cur_Period_Type);
}

// Clearing first also drops the clicked row, which would otherwise point at a period of the
// position shown before.
void HVAC::ShowGridPeriods(const HvacCal::Position& at) {
  ClearGrid();
  SetGridRows(calendar_->ShowGridPeriods(at));
}

void HVAC::RemoveDailyPeriod(const HvacCal::Position& at) { calendar_->RemoveDailyPeriod(at); }

void HVAC::RemoveSchedule(const HvacCal::Position& at) { calendar_->RemoveSchedule(at.schedule); }

void HVAC::ClearGrid() {
  // The empty grid brings its heading row with it; ShowCalendar measures those headings right
  // after clearing.
  SetGridRows(HvacCal::EmptyGrid());
  // A row clicked in the grid of another position is no target here.
  MouseRow_Pointer = 0;
}

// Sorts a copy of the rows, writes it back and moves the cell cursor to the first period row.
// MouseRow_Pointer is left alone, so a caller that still needs the clicked row must follow it, as
// SortAfterPeriodWritten does.
void HVAC::ResetGridSelection() {
  HvacCal::GridRows rows = GridRows();
  HvacCal::SortGrid(rows);
  SetGridRows(rows);
  HVACGRID1->setCol(0);
  HVACGRID1->setColSel(0);
  HVACGRID1->setRow(1);
  HVACGRID1->setRowSel(1);
}

// Sorts the grid and keeps MouseRow_Pointer on the same period. The row is found again by
// comparing all its cells with a copy taken before the sort: if the period in row 3 moves up to
// row 1, the pointer becomes 1. Of several identical rows the first is taken, which holds the same
// values.
void HVAC::SortAfterPeriodWritten() {
  const HvacCal::GridRows before = GridRows();
  const int row = MouseRow_Pointer;
  ResetGridSelection();
  if (row < 1 || row >= HvacCal::kGridRows) return;
  const HvacCal::GridRows after = GridRows();
  for (int r = 1; r < HvacCal::kGridRows; ++r)
    if (after[static_cast<std::size_t>(r)] == before[static_cast<std::size_t>(row)]) {
      MouseRow_Pointer = r;
      return;
    }
}

// Hands the daily periods in the list, as "start-end" texts, to HvacShared; DAcmb_Click calls it
// before it opens HVAC_Daily_Add.
void HVAC::BuildDailyRanges() {
  std::vector<std::string> items;
  for (int i = 0; i < Combo2->count(); ++i) items.push_back(platform::toCp1252(Combo2->itemText(i)));
  HvacShared::Daily_Ranges = HvacCal::BuildDailyRanges(items);
}

// Works out the used hours from the grid as it stands, so it must be called again after the
// periods change.
void HVAC::Freq_Hours() { HvacShared::Hour_Used = HvacCal::FreqHours(GridRows()); }

int HVAC::ListHasItems(const QComboBox& list) { return list.count() > 0 ? 1 : 0; }

// ---- Showing the calendar -------------------------------------------------------

void HVAC::selectSilently(QComboBox* list, int index) {
  // The flag ends at 1 whatever it was before. A caller that has set it to 0 for a longer stretch
  // must set it again after this call.
  Combo_ListIndex_Check = 0;
  list->setCurrentIndex(index);
  Combo_ListIndex_Check = 1;
}

// Exactly one of the two pairs is visible, as they lie on top of each other.
void HVAC::setTypeVisibility(bool daily) {
  for (QWidget* w : std::initializer_list<QWidget*>{Daily, Combo2, DAcmb, DDcmb}) w->setVisible(daily);
  for (QWidget* w : std::initializer_list<QWidget*>{Week, Combo5}) w->setVisible(!daily);
}

void HVAC::fillVolumes() {
  Combo_ListIndex_Check = 0;
  Combo3->clear();
  for (int i = 1; i <= static_cast<int>(calendar_->Number_Volumes); ++i)
    Combo3->addItem(QStringLiteral("Volume: ") + QString::number(i));
  // Adding to an empty box selects its first item, so the selection is taken back and the caller
  // chooses the volume.
  Combo3->setCurrentIndex(-1);
  Combo_ListIndex_Check = 1;
}

// Lists the daily periods of the current schedule and volume, so both fields must be set first.
// Row p - 1 holds period p, and nothing is selected at the end.
void HVAC::fillDailyPeriods() {
  Combo_ListIndex_Check = 0;
  Combo2->clear();
  // The count is kept as a number in the calendar array; the clamp keeps the loop within the
  // periods the calendar can hold.
  const int n = std::clamp(static_cast<int>(calendar_->VolumePeriods(1, Cur_Volume, Cur_Schedule)), 0,
                           HvacCal::kSeasonalPeriods);
  for (int p = 1; p <= n; ++p)
    Combo2->addItem(text(calendar_->DailyDate(1, p, Cur_Volume, Cur_Schedule)) + QStringLiteral("-") +
                    text(calendar_->DailyDate(2, p, Cur_Volume, Cur_Schedule)));
  Combo2->setCurrentIndex(-1);
  Combo_ListIndex_Check = 1;
}

// Sets up the grid and the boxes for a calendar just loaded. With schedules present it opens on
// the active schedule and the last volume; without them it opens on volume 1 with weekend/weekday
// periods.
void HVAC::ShowCalendar() {
  Combo_ListIndex_Check = 1;
  Dialogs::SetTitle(*this, kTitle);
  HVACGRID1->setCols(HvacCal::kGridColumns);
  HVACGRID1->setRows(HvacCal::kGridRows);
  HVACGRID1->setFixedRows(1);
  HVACGRID1->setFixedCols(1);
  // Together 7320 twips, which fits the grid's width of 7455 without a scroll bar.
  const int widths[] = {600, 1170, 1200, 950, 1200, 900, 1300};
  for (int c = 0; c < HvacCal::kGridColumns; ++c) HVACGRID1->setColWidth(c, widths[c]);
  ClearGrid();
  // The headings in one font, small enough for each to stand in one line
  // within its column, the cell's margins aside.
  QFont headingFont = HVACGRID1->font();
  for (int c = 0; c < HvacCal::kGridColumns; ++c) {
    const QFont fits =
        FormWidgets::fittingFont(HVACGRID1->font(), HVACGRID1->TextMatrix(0, c), HVACGRID1->columnWidth(c) - 8, 6);
    if (fits.pointSizeF() < headingFont.pointSizeF()) headingFont = fits;
  }
  for (int c = 0; c < HvacCal::kGridColumns; ++c)
    if (QTableWidgetItem* heading = HVACGRID1->item(0, c)) heading->setFont(headingFont);
  Combo_ListIndex_Check = 0;
  Combo1->clear();
  Combo2->clear();
  Combo3->clear();
  Combo_ListIndex_Check = 1;

  HvacCal::Calendar& cal = *calendar_;
  if (cal.Number_Schedules <= 0) {
    // Schedule 0 stands for none, with list index -1 to match. The volume and type are still set,
    // so that the boxes show a definite choice.
    Cur_Schedule = 0;
    Active_ListIndex_Combo1 = -1;
    Cur_Daily_Index = -1;
    Cur_Daily_Period = 0;
    fillVolumes();
    selectSilently(Combo3, 0);
    Cur_Volume = 1;
    Cur_Volume_Index = 0;
    selectSilently(Combo4, 0);
    selectSilently(Combo5, 0);
    Cur_DayType = 1;
    Cur_DayType_Index = 0;
    Cur_Period_Type = 0;
    Cur_Type_Index = 0;
    setTypeVisibility(false);
  } else {
    Combo_ListIndex_Check = 0;
    for (int s = 1; s <= static_cast<int>(cal.Number_Schedules); ++s) Combo1->addItem(text(cal.ScheduleName(s)));
    Combo1->setCurrentIndex(-1);
    Combo_ListIndex_Check = 1;
    // An active number outside the list selects no schedule instead of a wrong row. A valid number
    // s stands in row s - 1.
    if (cal.Active_Schedule >= 1 && cal.Active_Schedule <= static_cast<int>(cal.Number_Schedules)) {
      Cur_Schedule = cal.Active_Schedule;
      Active_ListIndex_Combo1 = cal.Active_Schedule - 1;
      selectSilently(Combo1, Active_ListIndex_Combo1);
    } else {
      Cur_Schedule = 0;
      Active_ListIndex_Combo1 = -1;
    }
    fillVolumes();
    const int t = showLastVolumeAndItsType();
    selectSilently(Combo5, 0);
    Cur_DayType = 1;
    Cur_DayType_Index = 0;
    setTypeVisibility(t == 1);
    fillDailyPeriods();
    const int n = Combo2->count();
    // Opens on the last daily period: three periods give index 2 and period 3, and none gives
    // index -1 and period 0.
    Cur_Daily_Index = n - 1;
    Cur_Daily_Period = n;
    selectSilently(Combo2, Cur_Daily_Index);
    // A daily volume without periods has no slot to read, so the grid stays empty. For the other
    // type the weekend slot is shown, in step with the first row of Combo5.
    if ((t == 1 && n > 0) || t == 0)
      SetGridRows(cal.ShowGridPeriods({Cur_Schedule, t == 1 ? n : HvacCal::kWeekendSlot, Cur_Volume}));
  }
  ResetGridSelection();
}

// ---- Moving between positions ------------------------------------------------------

void HVAC::storeShown() {
  // Builds the position from the Cur_ fields, so it must run before any of them changes; otherwise
  // the grid would be stored under the new position.
  Active_Position = {Cur_Schedule, SlotShown(), Cur_Volume};
  StoreGridPeriods(Active_Position);
}

// Brings the boxes in line with Cur_Period_Type and selects the first period or the weekend.
// Returns false for the daily type without periods, after clearing the grid, so that callers do
// not show a slot that does not exist.
bool HVAC::displayType() {
  const int t = Cur_Period_Type;
  selectSilently(Combo4, t);
  Cur_Type_Index = t;
  if (t == 1) {
    setTypeVisibility(true);
    const int n = static_cast<int>(calendar_->VolumePeriods(1, Cur_Volume, Cur_Schedule));
    if (n <= 0) {
      Combo_ListIndex_Check = 0;
      Combo2->clear();
      Combo_ListIndex_Check = 1;
      ClearGrid();
      return false;
    }
    // The list must be filled for the new volume or schedule before its first row can be selected.
    fillDailyPeriods();
    selectSilently(Combo2, 0);
    Cur_Daily_Index = 0;
    Cur_Daily_Period = 1;
  } else {
    setTypeVisibility(false);
    selectSilently(Combo5, 0);
    Cur_DayType_Index = 0;
    Cur_DayType = 1;
  }
  return true;
}

// The common path for a choice in a combo box: store the grid at the old position, let the choose
// function update the Cur_ fields from the row number, then show the new position. Pass showType
// as true when the choice can change the period type or the list of periods, so that displayType
// rebuilds those boxes first.
template <class Choice>
void HVAC::moveTo(QComboBox* list, Choice choose, bool showType) {
  // Leaves out changes made by code, and an empty selection, for which there is no position to go
  // to.
  if (Combo_ListIndex_Check != 1 || list->count() == 0 || list->currentIndex() < 0) return;
  storeShown();
  choose(list->currentIndex());
  if (showType && !displayType()) return;
  // Worked out again because choose and displayType have changed the fields it is made of.
  Active_Position = {Cur_Schedule, SlotShown(), Cur_Volume};
  ShowGridPeriods(Active_Position);
  ResetGridSelection();
  Combo_ListIndex_Check = 1;
}

// Choosing a schedule also makes it the calendar's active one and goes back to volume 1.
void HVAC::Combo1_Click() {
  moveTo(Combo1, [this](int index) {
    Active_ListIndex_Combo1 = index;
    Cur_Schedule = calendar_->Active_Schedule = index + 1;
    selectSilently(Combo3, 0);
    Cur_Volume = 1;
    Cur_Volume_Index = 0;
    // Entry 2 of VolumePeriods is the period type of a volume: 0 is weekend/weekday, and other
    // values count as daily.
    Cur_Period_Type = calendar_->VolumePeriods(2, 1, Cur_Schedule) == 0 ? 0 : 1;
  }, true);
}

void HVAC::Combo3_Click() {
  // Keeps the type chosen for the volume being left. It has to come before moveTo, which sets
  // Cur_Volume to the new volume.
  if (Combo_ListIndex_Check == 1 && Combo3->count() > 0)
    calendar_->VolumePeriods(2, Cur_Volume, Cur_Schedule) = Cur_Period_Type;
  moveTo(Combo3, [this](int index) {
    Cur_Volume = index + 1;
    Cur_Volume_Index = index;
    Cur_Period_Type = calendar_->VolumePeriods(2, Cur_Volume, Cur_Schedule) == 0 ? 0 : 1;
  }, true);
}

void HVAC::Combo4_Click() {
  // The row is the type itself. The grid has been stored under the old type by the time this
  // function runs.
  moveTo(Combo4, [this](int index) { Cur_Type_Index = Cur_Period_Type = index; }, true);
}

void HVAC::Combo2_Click() {
  // Only the slot changes, so the boxes stay as they are and showType is false. Row 0 is daily
  // period 1.
  moveTo(Combo2, [this](int index) {
    Cur_Daily_Index = index;
    Cur_Daily_Period = index + 1;
  }, false);
}

void HVAC::Combo5_Click() {
  moveTo(Combo5, [this](int index) {
    Cur_DayType_Index = index;
    Cur_DayType = index + 1;
  }, false);
}

// ---- Schedules ---------------------------------------------------------------------

int HVAC::showLastVolumeAndItsType() {
  // Selects the last volume without running Combo3_Click and returns its period type, 0 or 1.
  // Cur_Schedule must be set before the call, because the type is read for that schedule.
  HvacCal::Calendar& cal = *calendar_;
  Cur_Volume = static_cast<int>(cal.Number_Volumes);
  Cur_Volume_Index = Cur_Volume - 1;
  selectSilently(Combo3, Cur_Volume_Index);
  const int t = cal.VolumePeriods(2, Cur_Volume, Cur_Schedule) == 0 ? 0 : 1;
  Cur_Period_Type = Cur_Type_Index = t;
  selectSilently(Combo4, t);
  return t;
}

bool HVAC::roomForASchedule() {
  if (Combo1->count() < HvacCal::kSchedules) return true;
  Dialogs::MsgBox(QStringLiteral("Max number of schedules reached "), Dialogs::vbOKOnly + Dialogs::vbExclamation,
                  kTitle);
  return false;
}

// Adds the name as the last row and selects it silently, so that Combo1_Click does not move the
// form while the caller is still setting up the schedule.
void HVAC::appendSchedule(const QString& name) {
  Combo_ListIndex_Check = 0;
  Combo1->addItem(name);
  Combo_ListIndex_Check = 1;
  Active_ListIndex_Combo1 = Combo1->count() - 1;
  selectSilently(Combo1, Active_ListIndex_Combo1);
}

void HVAC::SAcmb_Click() {
  if (Combo_ListIndex_Check != 1) return;
  if (!roomForASchedule()) return;
  // Stored before the dialog opens, while the Cur_ fields still name the schedule on show.
  storeShown();
  // Set beforehand, so that a dialog closed without an answer counts as cancelled.
  Action_HVAC_Schedule_Add = QStringLiteral("Cancel");
  HVAC_Schedule_Add::ShowDialog();
  if (Action_HVAC_Schedule_Add != QLatin1String("Ok")) return;
  const QString name = TORVE1::TrimBlanks(Transf_Var1);
  HvacCal::Calendar& cal = *calendar_;
  appendSchedule(name);
  // List rows start at 0 and schedules at 1: a third schedule has row 2 and number 3. Row and
  // number must stay in step, as the other handlers convert between them.
  Cur_Schedule = cal.Active_Schedule = Active_ListIndex_Combo1 + 1;
  cal.Number_Schedules += 1;
  cal.ScheduleName(static_cast<int>(cal.Number_Schedules)) = platform::toCp1252(name);
  const int t = showLastVolumeAndItsType();
  setTypeVisibility(t == 1);
  if (t == 0) {
    selectSilently(Combo5, 0);
    Cur_DayType_Index = 0;
    Cur_DayType = 1;
  } else {
    Combo_ListIndex_Check = 0;
    Combo2->clear();
    Combo_ListIndex_Check = 1;
    Cur_Daily_Index = 0;
    Cur_Daily_Period = 1;
  }
  // Empties the grid for the new schedule; the periods seen until now were stored before the
  // dialog opened.
  ClearGrid();
}

void HVAC::Sccmb_Click() {
  if (Combo_ListIndex_Check != 1 || Combo1->count() < 1) return;
  if (!roomForASchedule()) return;
  // Needed for the copy too: edits still in the grid reach the calendar here and so become part of
  // what is copied.
  storeShown();
  Action_HVAC_Schedule_Copy = QStringLiteral("Cancel");
  HVAC_Schedule_Copy::ShowDialog();
  if (Action_HVAC_Schedule_Copy != QLatin1String("Ok")) return;
  HvacCal::Calendar& cal = *calendar_;
  // Kept before Cur_Schedule moves to the copy at the end.
  const int source = Cur_Schedule;
  const int n = static_cast<int>(cal.Number_Schedules) + 1;
  cal.Number_Schedules = n;
  const QString name = TORVE1::TrimBlanks(Transf_Var1);
  cal.ScheduleName(n) = platform::toCp1252(name);
  cal.CopySchedule(source, n);
  appendSchedule(name);
  // The grid needs no refresh, since volume and slot stay the same and the copy was taken from the
  // periods on show.
  Cur_Schedule = cal.Active_Schedule = n;
}

// Removes the chosen schedule, then shows volume 1 of the last one left. The grid is not stored
// first, because its periods belong to the schedule being removed.
void HVAC::SDcmb_Click() {
  if (Combo_ListIndex_Check != 1 || Combo1->count() == 0 || Active_ListIndex_Combo1 < 0) return;
  HvacCal::Calendar& cal = *calendar_;
  Active_Position.schedule = Cur_Schedule;
  RemoveSchedule(Active_Position);
  Combo_ListIndex_Check = 0;
  Combo1->removeItem(Active_ListIndex_Combo1);
  Combo_ListIndex_Check = 1;
  // Read after the removal: with three schedules left it selects row 2, schedule 3; with none left
  // it gives -1, and the schedule becomes 0.
  Active_ListIndex_Combo1 = static_cast<int>(cal.Number_Schedules) - 1;
  selectSilently(Combo1, Active_ListIndex_Combo1);
  Cur_Schedule = cal.Active_Schedule = Active_ListIndex_Combo1 + 1;
  selectSilently(Combo3, 0);
  Cur_Volume = 1;
  Cur_Volume_Index = 0;
  Cur_Period_Type = Cur_Type_Index = cal.VolumePeriods(2, 1, Cur_Schedule) == 0 ? 0 : 1;
  if (!displayType()) return;
  Active_Position = {Cur_Schedule, SlotShown(), Cur_Volume};
  ShowGridPeriods(Active_Position);
  ResetGridSelection();
}

// ---- Seasonal daily periods -----------------------------------------------------------

void HVAC::DAcmb_Click() {
  // Adds a daily period at the end of the list and of the calendar. The grid is stored before the
  // dialog, so the periods of the old slot are kept.
  if (Combo1->count() == 0 || Combo_ListIndex_Check != 1) return;
  if (Combo2->count() >= HvacCal::kSeasonalPeriods) {
    Dialogs::MsgBox(QStringLiteral("Max number of daily operating periods reached "),
                    Dialogs::vbOKOnly + Dialogs::vbExclamation, kTitle);
    return;
  }
  BuildDailyRanges();
  Active_Position = {Cur_Schedule, Cur_Daily_Period, Cur_Volume};
  StoreGridPeriods(Active_Position);
  Action_HVAC_Daily_Add = QStringLiteral("Cancel");
  HVAC_Daily_Add::ShowDialog();
  if (Action_HVAC_Daily_Add != QLatin1String("Ok")) return;
  const QString start = TORVE1::TrimBlanks(Transf_Var1);
  const QString end = TORVE1::TrimBlanks(Transf_Var2);
  Combo_ListIndex_Check = 0;
  Combo2->addItem(start + QStringLiteral("-") + end);
  Combo_ListIndex_Check = 1;
  Cur_Daily_Index = Combo2->count() - 1;
  Cur_Daily_Period = Cur_Daily_Index + 1;
  selectSilently(Combo2, Cur_Daily_Index);
  HvacCal::Calendar& cal = *calendar_;
  // A reference into the calendar, so adding 1 raises the stored count. The new dates then go to
  // that number: with two periods before, to period 3.
  double& n = cal.VolumePeriods(1, Cur_Volume, Cur_Schedule);
  n += 1;
  cal.DailyDate(1, static_cast<int>(n), Cur_Volume, Cur_Schedule) = platform::toCp1252(start);
  cal.DailyDate(2, static_cast<int>(n), Cur_Volume, Cur_Schedule) = platform::toCp1252(end);
  ClearGrid();
}

// Removes the shown period from both the calendar and the list, then goes to the first one left.
// The grid is not stored, as its hours go with the period.
void HVAC::DDcmb_Click() {
  if (Combo1->count() == 0 || Combo_ListIndex_Check != 1 || Combo2->count() == 0) return;
  Active_Position = {Cur_Schedule, Cur_Daily_Period, Cur_Volume};
  RemoveDailyPeriod(Active_Position);
  Combo_ListIndex_Check = 0;
  // Row and period number name the same entry, the row being one less; the list and the calendar
  // would no longer match if one of the two were stale.
  Combo2->removeItem(Cur_Daily_Index);
  Combo_ListIndex_Check = 1;
  if (Combo2->count() == 0) {
    Cur_Daily_Index = -1;
    Cur_Daily_Period = 0;
    ClearGrid();
    return;
  }
  selectSilently(Combo2, 0);
  Cur_Daily_Index = 0;
  Cur_Daily_Period = 1;
  // Schedule and volume are unchanged, so only the slot needs setting.
  Active_Position.slot = 1;
  ShowGridPeriods(Active_Position);
  ResetGridSelection();
}

// ---- Hourly operating periods ------------------------------------------------------

void HVAC::Shcmb1_Click() {
  // An hourly period needs a slot to belong to. Combo5 has its two fixed rows, so the test below
  // matters for the daily type, where Combo2 may be empty.
  QComboBox* periods = Cur_Period_Type == 1 ? Combo2 : Combo5;
  if (Combo1->count() < 1 || ListHasItems(*periods) != 1) return;
  Freq_Hours();
  MouseRow_Pointer = 0;
  const HvacCal::GridRows rows = GridRows();
  // Starts at 1 to pass over the headings. The first free row becomes the target, and a full grid
  // leads to the message at the end.
  for (int r = 1; r < HvacCal::kGridRows; ++r) {
    if (HvacCal::RowInUse(rows, r)) continue;
    MouseRow_Pointer = r;
    // Loaded before it is shown, so that the boxes can be filled first.
    HVAC_Grid1_Input& dialog = HVAC_Grid1_Input::Load();
    for (QLineEdit* box : {dialog.Text1, dialog.Text2, dialog.Text3, dialog.Text4, dialog.Text5, dialog.Text6,
                           dialog.Text7, dialog.Text8})
      box->setText(QStringLiteral(" "));
    P_HVAC_01 = QStringLiteral("ADD");
    HVAC_Grid1_Input::ShowDialog();
    return;
  }
  Dialogs::MsgBox(QStringLiteral("Max number of hourly operating periods reached "),
                  Dialogs::vbOKOnly + Dialogs::vbExclamation, kTitle);
}

// Blanks the clicked row and sorts the grid again. The calendar takes over the change at the next
// store of the grid.
void HVAC::SHcmb2_Click() {
  if (MouseRow_Pointer < 1 || MouseRow_Pointer >= HvacCal::kGridRows) return;
  for (int c = 0; c < HvacCal::kGridColumns; ++c) HVACGRID1->setTextMatrix(MouseRow_Pointer, c, QStringLiteral(" "));
  ResetGridSelection();
  MouseRow_Pointer = 0;  // the period is gone
}

// Opens the same dialog as adding, with the values of the clicked row filled in. Without a clicked
// period it does nothing.
void HVAC::SHcmb3_Click() {
  QComboBox* periods = Cur_Period_Type == 1 ? Combo2 : Combo5;
  if (MouseRow_Pointer < 1 || MouseRow_Pointer >= HvacCal::kGridRows || ListHasItems(*periods) != 1) return;
  HVAC_Grid1_Input& dialog = HVAC_Grid1_Input::Load();
  // Column 0 holds both hours in one text: "8-17" is split into "8" and "17".
  const std::string hours = platform::toCp1252(HVACGRID1->TextMatrix(MouseRow_Pointer, 0));
  dialog.Text1->setText(text(TORVE1::LeftOf(hours, "-")));
  dialog.Text2->setText(text(TORVE1::RightOf(hours, "-")));
  QLineEdit* values[] = {dialog.Text3, dialog.Text4, dialog.Text5, dialog.Text6, dialog.Text7, dialog.Text8};
  // Columns 1 to 6 go to Text3 to Text8 in order, the first two boxes being taken by the hours.
  for (int k = 0; k < 6; ++k) values[k]->setText(HVACGRID1->TextMatrix(MouseRow_Pointer, k + 1));
  P_HVAC_01 = QStringLiteral("EDIT");
  HVAC_Grid1_Input::ShowDialog();
}

// Remembers the row for editing and deleting. The heading row gives 0, which both of them treat as
// no period.
void HVAC::HVACGRID1_Click(int row) { MouseRow_Pointer = row; }

// ---- Internal loads, OK and Cancel ---------------------------------------------------

void HVAC::IDLcheck_Click() {
  // Acts only on a change by the user, not on the one LoadCalendar makes. Ticking the box then
  // opens the file chooser, and unticking it empties the name.
  if (ILDCheckSet != 1) return;
  if (IDLcheck->isChecked())
    ChooseF_ILD::ShowDialog();
  else
    ILDName->clear();
}

// Checks the file name only when internal loads come from a file. An empty name fails both tests,
// so both sentences appear in one message.
bool HVAC::CheckILD() {
  if (!IDLcheck->isChecked()) return true;
  const QString name = TORVE1::TrimBlanks(ILDName->text());
  QString message;
  if (name.isEmpty()) message += QStringLiteral("No ILD file given !\r");
  // The chooser lists "*.ILD" in any letter case, and the engine finds the
  // file whatever the case of its name: ".ild" is an ILD file too.
  if (!name.contains(QLatin1String(".ILD"), Qt::CaseInsensitive))
    message += QStringLiteral("No ILD type file given !\r");
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbOKOnly + Dialogs::vbExclamation, QStringLiteral("HVAC chcek"));
  ILDName->setFocus();
  return false;
}

// Checks, stores the grid, writes the file and closes, in that order. The grid must be stored
// before writing, or the last edits would be missing from the file, and a failed check or write
// leaves the form open.
void HVAC::Scmd1_Click() {
  if (!CheckILD()) return;
  Active_Position = {Cur_Schedule, SlotShown(), Cur_Volume};
  StoreGridPeriods(Active_Position);
  if (!WriteCalendar()) return;
  Unload();
  // Reached only after the file was written, so a failed save marks no modules.
  TORVE1::MarkModulesToRun(TORVE1::CasePath, false, false, false, false, false, true);
}

// No is the default button, so a stray Enter does not throw the edits away. Closing writes nothing
// to the file, and the next opening starts with a new calendar.
void HVAC::Scmd2_Click() {
  const int answer = Dialogs::MsgBox(QStringLiteral("Do you want to cancel ?"),
                                     Dialogs::vbYesNo + Dialogs::vbQuestion + Dialogs::vbDefaultButton2,
                                     QStringLiteral("HVAC - Cancel"));
  if (answer == Dialogs::vbYes) Unload();
}
