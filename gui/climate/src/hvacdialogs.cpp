/*
 * Runs the small entry dialogs of the HVAC editor: hourly periods, daily periods, new and copied
 * schedule names, and the internal-loads file. Each dialog hands its outcome to the loaded HVAC
 * form, which may be absent, so the pointer is tested before use. The hourly dialog writes
 * straight into the form's grid and the file dialog into its ILDName box; the others leave texts
 * in the Transf_Var fields and "Ok" or "Cancel" in an Action field of their own. The hourly, daily
 * and name checks gather their failures into one message, and the dialog stays open until they
 * pass.
 */
#include "climate/hvacdialogs.h"

#include "climate/hvac.h"
#include "foundation/dialoglists.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/vbnum.h"
#include "run/hvaccal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <system_error>

namespace fs = std::filesystem;
using FormWidgets::placeTwips;

namespace {

const QString kCheckHourly = QStringLiteral("Hourly operating periods - check");
const QString kCheckDaily = QStringLiteral("Daily operating periods - check");

QString trimmed(const QLineEdit* box) { return TORVE1::TrimBlanks(box->text()); }

// The number of a trimmed box text, read with a point (0 for none).
double number(const QLineEdit* box) {
  // Text that yields no number becomes 0, the same as an empty box, so a caller that must tell
  // them apart also has to test the text itself, as Value_SpaceOk and allDigits do.
  const auto v = TORVE1::SafeVal(platform::toCp1252(trimmed(box)));
  return v ? *v : 0.0;
}

// Makes a box at a position given in twips. A maxLength of 0 means no practical limit and becomes
// 32767, the default of QLineEdit.
QLineEdit* box(QDialog& form, const char* name, int left, int top, int width, int maxLength) {
  auto* b = placeTwips(FormWidgets::makeBox(form, name, maxLength > 0 ? maxLength : 32767), left, top, width, 285);
  FormWidgets::selectTextOnFocus(*b);
  return b;
}

QLabel* caption(QDialog& form, const QString& text, int left, int top, int width) {
  return placeTwips(new QLabel(text, &form), left, top, width, 255);
}

// The failing checks of a dialog, collected as its message and shown once.
class Complaints {
 public:
  // Each failing box gets its text selected, but only the first one is remembered for the focus.
  // The box may be null for a line that belongs to no box.
  void add(QLineEdit* box, const QString& line) {
    message_ += line + QStringLiteral("\r");
    if (box) box->selectAll();
    if (!focus_) focus_ = box;
  }
  // Lets a check skip later tests whose limits make sense only when the earlier ones passed.
  bool any() const { return !message_.isEmpty(); }
  // Shows the message with the warning icon; false when there was one.
  bool report(const QString& title) {
    // An empty message means that nothing failed, so the result can be returned directly as the
    // verdict of CheckInput.
    if (message_.isEmpty()) return true;
    Dialogs::MsgBox(message_, Dialogs::vbExclamation, title);
    if (focus_) focus_->setFocus();
    return false;
  }

 private:
  QString message_;
  QLineEdit* focus_ = nullptr;
};

// The caller's text ends with the opening bracket and this adds the rest: "Start must be a value
// (" with 1 and 24 gives "Start must be a value (1 - 24)".
QString rangeLine(const char* text, long low, long high) {
  return QString::fromLatin1(text) + QString::number(low) + QStringLiteral(" - ") + QString::number(high) +
         QStringLiteral(")");
}

// True for an empty text as well, so callers pair it with a range test: an empty hour, day or
// month reads as 0 and fails the lower limit of 1. Only ASCII digits pass, which rules out signs,
// points and inner blanks.
bool allDigits(const QString& text) {
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Null while no HVAC form is loaded.
HVAC* form() { return HVAC::Loaded(); }

}  // namespace

// ---- Hourly operating period ----------------------------------------------------

HVAC_Grid1_Input::HVAC_Grid1_Input() {
  FormWidgets::setUpFrame(*this, "HVAC_Grid1_Input", QStringLiteral("Hourly operating periods"));
  HourLabel = caption(*this, QStringLiteral("Hour:"), 120, 480, 1260);
  HourLabel->setToolTip(QStringLiteral("HVAC parameters are set for the  hourly time interval   (Start-1,End]"));
  caption(*this, QStringLiteral("Start"), 1500, 240, 540);
  caption(*this, QStringLiteral("End"), 2295, 240, 540);
  Text1 = box(*this, "Text1", 1500, 480, 540, 3);
  caption(*this, QStringLiteral("-"), 2055, 480, 225)->setAlignment(Qt::AlignCenter);
  Text2 = box(*this, "Text2", 2295, 480, 540, 3);
  Text1->setToolTip(QStringLiteral("HVAC parameters are set for the lower hourly time interval   (Start-1,Start]"));
  Text2->setToolTip(QStringLiteral("HVAC parameters are set for the  upper hourly time interval   (End-1,End]"));
  // Each row holds the address of a member pointer, so the loop below both creates the box and
  // stores it in the right member.
  struct Line {
    QLineEdit** box;
    const char* name;
    const char* label;
    const char* unit;
  };
  const Line lines[] = {{&Text3, "Text3", "Infiltration:", "(ach)"},  {&Text4, "Text4", "Mp-Heating:", "(W)"},
                        {&Text5, "Text5", "Heating:", "(\u00B0C)"},    {&Text6, "Text6", "Mp-Cooling:", "(W)"},
                        {&Text7, "Text7", "Cooling:", "(\u00B0C)"},    {&Text8, "Text8", "Internal Loads:", "(W)"}};
  // The six rows start at 960 twips and follow every 420, so the last begins at 3060 and ends at
  // 3345, above the buttons at 3600. A further row would need the buttons and the fixed height
  // moved down.
  int top = 960;
  for (const Line& l : lines) {
    caption(*this, QString::fromUtf8(l.label), 120, top, 1350);
    *l.box = box(*this, l.name, 1500, top, 960, 0);
    caption(*this, QString::fromUtf8(l.unit), 2520, top, 960);
    top += 420;
  }
  Command1 = placeTwips(FormWidgets::makeButton(*this, "Command1", QStringLiteral("Ok")), 240, 3600, 1215, 375);
  Command2 = placeTwips(FormWidgets::makeButton(*this, "Command2", QStringLiteral("Cancel")), 1680, 3600, 1215, 375);
  Command1->setDefault(true);
  setFixedSize(twipsToPixels(3585), twipsToPixels(4200));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

bool HVAC_Grid1_Input::Value_HourOk(const QString& text) { return allDigits(text); }

// Accepts an empty text or a plain decimal number with an optional leading sign: "-3", ".5" and
// "12.5" pass, while "1-2", "12,5" and "1e3" do not. The range is tested by CheckInput.
bool HVAC_Grid1_Input::Value_SpaceOk(const QString& text) {
  if (text.isEmpty()) return true;
  if (text == QLatin1String("-") || text == QLatin1String(".") || text == QLatin1String("+")) return false;
  int points = 0, pluses = 0, minuses = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('.')) {
      ++points;
    } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
      // A sign counts only as the first character, so "5-" and "--5" are refused here.
      if (i > 0) return false;
      ++(c == QLatin1Char('+') ? pluses : minuses);
    } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
      return false;
    }
  }
  // A sign or a point needs a digit beside it ("-." is no number).
  return points <= 1 && pluses <= 1 && minuses <= 1 && text.size() > points + pluses + minuses;
}

// Runs all tests even after one has failed, so the user sees every problem at once. The order of
// the tests decides which box gets the focus.
bool HVAC_Grid1_Input::CheckInput() {
  Complaints c;
  const QString start = trimmed(Text1), end = trimmed(Text2);
  const double s = number(Text1), e = number(Text2);
  const bool startOk = Value_HourOk(start) && s >= 1 && s <= 24;
  if (!startOk) c.add(Text1, rangeLine("Start must be a value (", 1, 24));
  HVAC* hvac = form();
  // Only a period being added is compared with the hours in use. The range conditions let the loop
  // run only over real hours, and a reversed period is left to its own message further down.
  if (hvac && hvac->P_HVAC_01 == QLatin1String("ADD") && !start.isEmpty() && !end.isEmpty() && s >= 1 && s <= 24 &&
      e >= 1 && e <= 24 && s <= e) {
    // For 8 to 10 this looks at hours 8, 9 and 10. It stops at the first hour in use, so the
    // overlap is reported once however many hours collide.
    for (int h = vb::CInt(s); h <= vb::CInt(e); ++h)
      if (h >= 1 && h <= 24 && HvacShared::Hour_Used[static_cast<std::size_t>(h)] > 0) {
        c.add(Text1, QStringLiteral("Hourly intervals are overlapping "));
        break;
      }
  }
  if (!(Value_HourOk(end) && e >= 1 && e <= 24)) c.add(Text2, rangeLine("End must be a value (", 1, 24));
  // An empty End reads as 0, so with a Start of 8 this line is reported together with the range
  // message for End.
  if (e < s) c.add(Text2, QStringLiteral("Start must be <= End "));
  // The ranges every reader of the calendar holds to.
  struct Range {
    QLineEdit* box;
    const char* text;
  };
  // The order must match EngineInput::kHvacValueLimits, because the loop takes the limit with the
  // same index k. The message texts hold no numbers of their own.
  const Range ranges[] = {{Text3, "Infiltration must be empty or a value ("},
                          {Text4, "Power Heating must be empty or a value ("},
                          {Text5, "Heating must be empty or a value ("},
                          {Text6, "Power Cooling must be empty or a value ("},
                          {Text7, "Cooling must be empty or a value ("},
                          {Text8, "Internal Loads must be empty or a value ("}};
  for (std::size_t k = 0; k < std::size(ranges); ++k) {
    const Range& r = ranges[k];
    const auto& limit = EngineInput::kHvacValueLimits[k];
    const double v = number(r.box);
    // The limits are cut to whole numbers for the message only; the comparison uses them
    // unrounded.
    const auto low = static_cast<long>(limit.low), high = static_cast<long>(limit.high);
    // An empty box passes the text test and then counts as 0 in the range test.
    if (!(Value_SpaceOk(trimmed(r.box)) && v >= limit.low && v <= limit.high)) c.add(r.box, rangeLine(r.text, low, high));
  }
  return c.report(kCheckHourly);
}

// Writes the checked period into the grid row that MouseRow_Pointer names. A failed check returns
// early and leaves both dialog and grid as they are.
void HVAC_Grid1_Input::Command1_Click() {
  if (!CheckInput()) return;
  QString start = trimmed(Text1), end = trimmed(Text2);
  // One-digit hours get a leading zero so that all periods have the same width: 8 and 17 become
  // "08-17".
  if (start.size() == 1) start.prepend(QLatin1Char('0'));
  if (end.size() == 1) end.prepend(QLatin1Char('0'));
  HVAC* hvac = form();
  // Only rows 1 to 5 are written. Column 0 takes the period, columns 1 to 6 the values.
  if (hvac && hvac->MouseRow_Pointer >= 1 && hvac->MouseRow_Pointer <= 5) {
    const int row = hvac->MouseRow_Pointer;
    hvac->HVACGRID1->setTextMatrix(row, 0, start + QStringLiteral("-") + end);
    QLineEdit* values[] = {Text3, Text4, Text5, Text6, Text7, Text8};
    // The texts go in as typed, so an empty box stays an empty cell and does not turn into 0. The
    // order of the array is the order of the grid columns.
    for (int k = 0; k < 6; ++k) hvac->HVACGRID1->setTextMatrix(row, k + 1, trimmed(values[k]));
  }
  Unload();
  // Sorting comes last because it needs the new row already in the grid.
  if (hvac) hvac->SortAfterPeriodWritten();
}

void HVAC_Grid1_Input::Command2_Click() { Unload(); }

// ---- Seasonal daily period ---------------------------------------------------------

HVAC_Daily_Add::HVAC_Daily_Add() {
  FormWidgets::setUpFrame(*this, "HVAC_Daily_Add", QStringLiteral("Daily operating periods"));
  caption(*this, QStringLiteral("Day"), 960, 240, 495);
  caption(*this, QStringLiteral("Month"), 1680, 240, 615);
  caption(*this, QStringLiteral("Start:"), 240, 480, 700);
  Text1 = box(*this, "Text1", 960, 480, 495, 2);
  caption(*this, QStringLiteral("/"), 1455, 480, 225)->setAlignment(Qt::AlignCenter);
  Text2 = box(*this, "Text2", 1680, 480, 495, 2);
  caption(*this, QStringLiteral("End:"), 240, 900, 700);
  Text3 = box(*this, "Text3", 960, 900, 495, 2);
  caption(*this, QStringLiteral("/"), 1455, 900, 225)->setAlignment(Qt::AlignCenter);
  Text4 = box(*this, "Text4", 1680, 900, 495, 2);
  Dop_cmnd1 = placeTwips(FormWidgets::makeButton(*this, "Dop_cmnd1", QStringLiteral("Ok")), 240, 1440, 975, 375);
  Dop_cmnd2 = placeTwips(FormWidgets::makeButton(*this, "Dop_cmnd2", QStringLiteral("Cancel")), 1320, 1440, 975, 375);
  Dop_cmnd1->setDefault(true);
  setFixedSize(twipsToPixels(2640), twipsToPixels(2040));
  connect(Dop_cmnd1, &QPushButton::clicked, this, [this] { Dop_cmnd1_Click(); });
  connect(Dop_cmnd2, &QPushButton::clicked, this, [this] { Dop_cmnd2_Click(); });
}

bool HVAC_Daily_Add::Value_DayOk(const QString& text) { return allDigits(text); }

// Checks a period of days within one year against the listed periods and the calendar. The order
// matters: the month is tested before its day, because the day's upper limit depends on the month.
bool HVAC_Daily_Add::CheckInput() {
  // Index 0 holds 0 for a month that is out of range. February has 29 days, since the dialog knows
  // no year.
  static constexpr int kDays[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const auto daysOf = [](double month) {
    const int m = month >= 1 && month <= 12 ? vb::CInt(month) : 0;
    return kDays[m];
  };
  Complaints c;
  const double d1 = number(Text1), m1 = number(Text2), d2 = number(Text3), m2 = number(Text4);
  // Day and month become one number that sorts by date: 15/3 gives 315 and 2/4 gives 402. The
  // bounds in Daily_Ranges are compared on the same scale.
  const double s = d1 + 100 * m1, e = d2 + 100 * m2;
  if (HVAC* hvac = form()) {
    // At most five listed periods are compared. They are counted from 1, unlike the combo box
    // rows.
    const int listed = std::min(hvac->Combo2->count(), 5);
    for (int i = 1; i <= listed; ++i) {
      const auto& r = HvacShared::Daily_Ranges;
      // Two periods are apart only when one ends before the other starts. Both ends are included,
      // so a period starting on the day another ends counts as overlapping.
      if (!(e < r[1][static_cast<std::size_t>(i)] || s > r[2][static_cast<std::size_t>(i)])) {
        c.add(Text1, QStringLiteral("Daily intervals are overlapping"));
        break;
      }
    }
  }
  if (!(Value_DayOk(trimmed(Text2)) && m1 >= 1 && m1 <= 12)) c.add(Text2, QStringLiteral("Start/Month must be a value (1 - 12)"));
  // Tested only while nothing has failed so far, so that the limit shown in the message comes from
  // a valid month.
  if (!c.any() && !(Value_DayOk(trimmed(Text1)) && d1 >= 1 && d1 <= daysOf(m1)))
    c.add(Text1, QStringLiteral("Start/Day must be a value (1 - %1)").arg(daysOf(m1)));
  if (!(Value_DayOk(trimmed(Text4)) && m2 >= 1 && m2 <= 12)) c.add(Text4, QStringLiteral("End/Month must be a value (1 - 12)"));
  if (!c.any() && !(Value_DayOk(trimmed(Text3)) && d2 >= 1 && d2 <= daysOf(m2)))
    c.add(Text3, QStringLiteral("End/Day must be a value (1 - %1)").arg(daysOf(m2)));
  // A period cannot run over the turn of the year: 1/10 to 31/3 fails because 10 > 3, and has to
  // be entered as two periods.
  if (m1 > m2) c.add(Text2, QStringLiteral("Start/Month > End/Month"));
  if (m1 == m2 && d1 > d2) c.add(Text1, QStringLiteral("Start/Day > End/Day"));
  return c.report(kCheckDaily);
}

void HVAC_Daily_Add::Dop_cmnd1_Click() {
  if (!CheckInput()) return;
  HVAC* hvac = form();
  if (hvac) {
    // Start and end are passed on as day/month, exactly as typed apart from outer blanks, for
    // example "15/3".
    hvac->Transf_Var1 = trimmed(Text1) + QStringLiteral("/") + trimmed(Text2);
    hvac->Transf_Var2 = trimmed(Text3) + QStringLiteral("/") + trimmed(Text4);
  }
  Unload();
  // Set last, so that both dates are already in place when the action reads "Ok".
  if (hvac) hvac->Action_HVAC_Daily_Add = QStringLiteral("Ok");
}

void HVAC_Daily_Add::Dop_cmnd2_Click() {
  if (HVAC* hvac = form()) hvac->Action_HVAC_Daily_Add = QStringLiteral("Cancel");
  Unload();
}

// ---- Schedule name ----------------------------------------------------------------

HVAC_Schedule_Add::HVAC_Schedule_Add() {
  FormWidgets::setUpFrame(*this, "HVAC_Schedule_Add", QStringLiteral("HVAC_Schedule_Add"));
  caption(*this, QStringLiteral("Name of schedule"), 240, 240, 3255);
  Text1 = box(*this, "Text1", 240, 480, 3255, 40);
  HSAO = placeTwips(FormWidgets::makeButton(*this, "HSAO", QStringLiteral("Ok")), 240, 960, 975, 375);
  HSAC = placeTwips(FormWidgets::makeButton(*this, "HSAC", QStringLiteral("Cancel")), 1320, 960, 975, 375);
  HSAO->setDefault(true);
  setFixedSize(twipsToPixels(3735), twipsToPixels(1560));
  connect(HSAO, &QPushButton::clicked, this, [this] { HSAO_Click(); });
  connect(HSAC, &QPushButton::clicked, this, [this] { HSAC_Click(); });
}

// Outer blanks are dropped before the tests, so only a blank inside the name is refused, and a
// name of blanks alone counts as missing.
bool HVAC_Schedule_Add::CheckInput() {
  Complaints c;
  const QString name = trimmed(Text1);
  if (name.isEmpty()) c.add(Text1, QStringLiteral("You must give a name for the schedule "));
  if (name.contains(QLatin1Char(' '))) c.add(Text1, QStringLiteral("There should be no space in the name "));
  return c.report(QStringLiteral("Schedule name - check"));
}

void HVAC_Schedule_Add::HSAO_Click() {
  if (!CheckInput()) return;
  HVAC* hvac = form();
  // The name is read from the box before Unload, and the action is set after it, as in the daily
  // dialog.
  if (hvac) hvac->Transf_Var1 = trimmed(Text1);
  Unload();
  if (hvac) hvac->Action_HVAC_Schedule_Add = QStringLiteral("Ok");
}

void HVAC_Schedule_Add::HSAC_Click() {
  if (HVAC* hvac = form()) hvac->Action_HVAC_Schedule_Add = QStringLiteral("Cancel");
  Unload();
}

// ---- Schedule copy ------------------------------------------------------------------

HVAC_Schedule_Copy::HVAC_Schedule_Copy() {
  FormWidgets::setUpFrame(*this, "HVAC_Schedule_Copy", QStringLiteral("HVAC_Schedule_Copy"));
  caption(*this, QStringLiteral("Source"), 240, 240, 3255);
  Text1 = box(*this, "Text1", 240, 480, 3255, 40);
  Text1->setReadOnly(true);
  caption(*this, QStringLiteral("Target"), 240, 900, 3255);
  Text2 = box(*this, "Text2", 240, 1140, 3255, 40);
  Ok = placeTwips(FormWidgets::makeButton(*this, "Ok", QStringLiteral("&Ok")), 240, 1620, 975, 375);
  Cancel = placeTwips(FormWidgets::makeButton(*this, "Cancel", QStringLiteral("Cancel")), 1320, 1620, 975, 375);
  Ok->setDefault(true);
  setFixedSize(twipsToPixels(3735), twipsToPixels(2220));
  connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { CAncel_Click(); });
}

// Fills the read-only source with the schedule selected in the form's Combo1 and clears the target
// to one blank, which Ok_Click trims away.
void HVAC_Schedule_Copy::Form_Load() {
  if (HVAC* hvac = form()) Text1->setText(hvac->Combo1->currentText());
  Text2->setText(QStringLiteral(" "));
}

void HVAC_Schedule_Copy::Ok_Click() {
  const QString target = trimmed(Text2);
  // The text is already trimmed here, so only blanks inside the target name lead to the message.
  // The dialog then stays open for a correction.
  if (target.contains(QLatin1Char(' '))) {
    Dialogs::MsgBox(QStringLiteral("The Target name should not have any spaces in it "), Dialogs::vbExclamation,
                    QStringLiteral("HVAC - Schedules - Copy"));
    return;
  }
  HVAC* hvac = form();
  if (hvac) {
    hvac->Action_HVAC_Schedule_Copy = QStringLiteral("Ok");
    hvac->Transf_Var1 = target;
  }
  Unload();
}

void HVAC_Schedule_Copy::CAncel_Click() {
  if (HVAC* hvac = form()) hvac->Action_HVAC_Schedule_Copy = QStringLiteral("Cancel");
  Unload();
}

// ---- Internal-loads file --------------------------------------------------------------

ChooseF_ILD::ChooseF_ILD() {
  FormWidgets::setUpFrame(*this, "ChooseF_ILD", QStringLiteral("Files with internal loads"));
  Label1 = caption(*this, QStringLiteral("Select an ILD file with internal loads :"), 240, 240, 4800);
  Label1->setObjectName(QStringLiteral("Label1"));
  Drive1 = new QComboBox(this);
  Drive1->setObjectName(QStringLiteral("Drive1"));
  // Drive1 stays hidden; the folder is chosen through the Dir1 button.
  Drive1->setVisible(false);
  Dir1 = placeTwips(FormWidgets::makeButton(*this, "Dir1", QStringLiteral("Folder...")), 240, 600, 1215, 315);
  Folder = placeTwips(new QLineEdit(this), 1560, 600, 3480, 315);
  Folder->setObjectName(QStringLiteral("Folder"));
  Folder->setReadOnly(true);
  File1 = placeTwips(FormWidgets::makeList(*this, "File1"), 240, 1020, 4800, 2400);
  IFOK = placeTwips(FormWidgets::makeButton(*this, "IFOK", QStringLiteral("Ok")), 240, 3540, 975, 375);
  IFCA = placeTwips(FormWidgets::makeButton(*this, "IFCA", QStringLiteral("Cancel")), 1320, 3540, 975, 375);
  setFixedSize(twipsToPixels(5280), twipsToPixels(4140));
  connect(Dir1, &QPushButton::clicked, this, [this] { Dir1_Click(); });
  connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
  connect(IFOK, &QPushButton::clicked, this, [this] { IFOK_Click(); });
  connect(IFCA, &QPushButton::clicked, this, [this] { IFCA_Click(); });
}

// Starts in the case folder when CasePath is set and can be resolved, otherwise in the working
// directory. The error_code overload keeps a failing current_path from throwing; it then yields an
// empty path.
void ChooseF_ILD::Form_Load() {
  std::error_code error;
  const auto caseFolder = platform::resolve(TORVE1::CasePath);
  ShowFolder(caseFolder && !TORVE1::CasePath.empty() ? *caseFolder : fs::current_path(error));
}

// Keeps folder_, the folder box and the file list in step. pathOf joins folder_ with a name from
// the list, so neither may change alone.
void ChooseF_ILD::ShowFolder(const fs::path& folder) {
  folder_ = folder;
  Folder->setText(QString::fromStdString(folder.string()));
  Folder->setToolTip(Folder->text());
  File1->clear();
  for (const fs::path& file : platform::listFolder(folder, "*.ILD", platform::EntryKind::Files))
    File1->addItem(QString::fromStdString(file.filename().string()));
}

void ChooseF_ILD::Dir1_Click() {
  const QString chosen = Dialogs::seam().folderName(QStringLiteral("Files with internal loads"),
                                                    QString::fromStdString(folder_.string()));
  // An empty answer means that no folder was chosen, and the present list stays.
  if (!chosen.isEmpty()) ShowFolder(chosen.toStdString());
}

QString ChooseF_ILD::pathOf(const QString& name) const {
  std::string folder = folder_.string();
  // One trailing slash is removed before the join adds its own, so "/data/" and "/data" give the
  // same path and the root "/" gives "/name", not "//name".
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return QString::fromStdString(folder) + QStringLiteral("/") + name;
}

// A click puts the path into the form at once, before Ok is pressed.
void ChooseF_ILD::File1_Click() {
  const int row = DialogLists::FirstSelectedRow(*File1);
  if (row < 0) return;
  if (HVAC* hvac = form()) hvac->ILDName->setText(pathOf(File1->item(row)->text()));
}

void ChooseF_ILD::IFOK_Click() {
  const int row = DialogLists::FirstSelectedRow(*File1);
  if (HVAC* hvac = form()) hvac->ILDName->setText(pathOf(row < 0 ? QString() : File1->item(row)->text()));
  Unload();
}

// Since clicks have already written to the form, cancelling has to act on it too: it clears the
// name and unticks IDLcheck.
void ChooseF_ILD::IFCA_Click() {
  if (HVAC* hvac = form()) {
    hvac->IDLcheck->setChecked(false);
    hvac->ILDName->clear();
  }
  Unload();
}
