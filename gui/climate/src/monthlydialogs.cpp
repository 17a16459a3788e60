// The monthly-interval dialogs of the schedule editor: HVAC_Monthly_Add adds
// intervals without covering a month twice in the schedule, ListOfMonthly
// deletes one.
#include "climate/schedulescontrol.h"

#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// Both bars are created before the constructor connects their signals, so setting the first value
// runs no handler.
QScrollBar* monthBar(QDialog& form, const char* name) {
  auto* bar = new QScrollBar(Qt::Vertical, &form);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(1, 12);
  bar->setValue(1);
  bar->setPageStep(1);
  bar->setFixedHeight(40);
  return bar;
}

// The month a box holds: its digits read as a whole number when it is one
// from 1 to 12; nothing otherwise.
std::optional<int> monthOf(const QLineEdit& box) {
  const std::optional<int> value = TORVE1::DigitsValue(TORVE1::Trim(box.text().toStdString()));
  if (!value || *value < 1 || *value > 12) return std::nullopt;
  return value;
}

}  // namespace

// ---- HVAC_Monthly_Add ------------------------------------------------------------

HVAC_Monthly_Add::HVAC_Monthly_Add() {
  FormWidgets::setUpFrame(*this, "HVAC_Monthly_Add", QStringLiteral("Monthly operationg periods"));
  Label1 = FormWidgets::makeLabel(*this, "Label1", QStringLiteral("Monthly interval"));
  Label2 = FormWidgets::makeLabel(*this, "Label2", QStringLiteral("Start"));
  Label3 = FormWidgets::makeLabel(*this, "Label3", QStringLiteral("End"));
  // A month with its leading blank (" 12").
  MonthStart = FormWidgets::makeBox(*this, "MonthStart", 3);
  MonthEnd = FormWidgets::makeBox(*this, "MonthEnd", 3);
  for (QLineEdit* box : {MonthStart, MonthEnd}) {
    box->setText(QStringLiteral(" "));
    box->setFixedWidth(48);
  }
  VScroll1 = monthBar(*this, "VScroll1");
  VScroll2 = monthBar(*this, "VScroll2");
  Command1 = FormWidgets::makeButton(*this, "Command1", QStringLiteral("Add"));
  Ok = FormWidgets::makeButton(*this, "Ok", QStringLiteral("Ok"));

  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0, 1, 4);
  grid->addWidget(Label2, 1, 0, 1, 2);
  grid->addWidget(Label3, 1, 2, 1, 2);
  grid->addWidget(MonthStart, 2, 0);
  grid->addWidget(VScroll1, 2, 1);
  grid->addWidget(MonthEnd, 2, 2);
  grid->addWidget(VScroll2, 2, 3);
  auto* row = new QHBoxLayout;
  row->addWidget(Command1);
  row->addWidget(Ok);
  auto* layout = new QVBoxLayout;
  layout->addLayout(grid);
  layout->addLayout(row);
  FormWidgets::finishLayout(*this, layout);

  // Connected last, when both bars and both boxes exist, because each handler reads both bars and
  // writes a box.
  connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
  connect(VScroll2, &QScrollBar::valueChanged, this, [this] { VScroll2_Change(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
}

void HVAC_Monthly_Add::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(546));
  Label1->setText(Shade::LookupText(546));
  Label3->setText(Shade::LookupText(589));
  // The boxes show the months at which the bars start. They are set directly because a bar that
  // has not moved sends no signal.
  MonthStart->setText(QStringLiteral(" 1"));
  MonthEnd->setText(QStringLiteral(" 1"));
  Command1->setText(Shade::LookupText(60));
}

// Keeps the start bar from passing the end bar: with the end at 3, moving the start to 5 sets it
// back to 3. As both begin at 1, the end has to be raised first. Only the bars are compared; a
// month typed into a box does not move its bar.
void HVAC_Monthly_Add::VScroll1_Change() {
  if (VScroll1->value() > VScroll2->value()) {
    // Without the blocker, setting the value here would call this same handler again.
    const QSignalBlocker quiet(VScroll1);
    VScroll1->setValue(VScroll2->value());
  }
  MonthStart->setText(QLatin1Char(' ') + QString::number(VScroll1->value()));
}

// The counterpart of VScroll1_Change: an end moved below the start is set back to the start.
void HVAC_Monthly_Add::VScroll2_Change() {
  if (VScroll2->value() < VScroll1->value()) {
    const QSignalBlocker quiet(VScroll2);
    VScroll2->setValue(VScroll1->value());
  }
  MonthEnd->setText(QLatin1Char(' ') + QString::number(VScroll2->value()));
}

// Adds the interval in the boxes to the editor's list after all tests have passed; a failing test
// shows its message and returns with the list unchanged. The dialog stays open afterwards, so
// several intervals can be added in a row.
void HVAC_Monthly_Add::Command1_Click() {
  using namespace Controls;
  Schedules_Control* editor = Schedules_Control::Loaded();
  if (!editor) return;
  for (QLineEdit* box : {MonthStart, MonthEnd}) {
    const QString t = TORVE1::TrimBlanks(box->text());
    // Months get two digits, so 3 becomes "03", and the padded text also appears in the box. An
    // empty box becomes "0", which monthOf refuses.
    if (t.size() < 2) box->setText(QLatin1Char('0') + t);
  }
  // Typed months: whole numbers 1..12, the start not after the end.
  const std::optional<int> start = monthOf(*MonthStart);
  const std::optional<int> end = monthOf(*MonthEnd);
  QString wrong;
  if (!start) wrong += Shade::LookupText(1117).arg(TORVE1::TrimBlanks(MonthStart->text())) + QLatin1Char('\r');
  if (!end) wrong += Shade::LookupText(1118).arg(TORVE1::TrimBlanks(MonthEnd->text())) + QLatin1Char('\r');
  // Compared only when both months are valid, so a wrong month is not reported a second time as a
  // wrong order.
  if (start && end && *start > *end) wrong += Shade::LookupText(1119) + QLatin1Char('\r');
  if (!wrong.isEmpty()) {
    Dialogs::MsgBox(wrong, Dialogs::vbExclamation, Shade::LookupText(546));
    return;
  }
  if (EditState == -1) {
    Dialogs::MsgBox(Shade::LookupText(609), Dialogs::vbExclamation, Shade::LookupText(546));
    return;
  }
  if (editor->Monthly->count() >= kMaxIntervals) {
    // The 12 is fixed text, so a change of kMaxIntervals does not reach this message.
    Dialogs::MsgBox(Shade::LookupText(600) + QStringLiteral(" 12"), Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  // Joined from the padded texts, for example "03-05". The outer blanks are trimmed because the
  // bars write a leading blank.
  const std::string interval =
      TORVE1::Trim(MonthStart->text().toStdString()) + "-" + TORVE1::Trim(MonthEnd->text().toStdString());
  bool found = false;
  CurrentScheduleIndex = ScheduleIndex(TORVE1::Trim(editor->Schedules->currentText().toStdString()), found);
  MonthCounts counts = ScheduleMonthCounts(Library, CurrentScheduleIndex,
                                           editor->SetOfMonthly->currentText().toStdString(), editor->ShownSet().monthly);
  // The new months are counted on top of those the schedule already covers, so a count above 1
  // marks an overlap. With 03-05 present, adding 05-07 brings month 5 to 2 and the message ends in
  // " 5,".
  CountMonths(counts, interval);
  QString overlap;
  for (int m = 1; m <= kMonths; ++m)
    if (counts[static_cast<std::size_t>(m)] > 1) overlap += QLatin1Char(' ') + QString::number(m) + QLatin1Char(',');
  if (!overlap.isEmpty()) {
    Dialogs::MsgBox(Shade::LookupText(609) + overlap, Dialogs::vbExclamation, Shade::LookupText(546));
    return;
  }
  // Into the editor's sorted list; the two-digit months sort by start.
  QComboBox& monthly = *editor->Monthly;
  const QString item = QString::fromStdString(interval);
  int row = 0;
  while (row < monthly.count() && monthly.itemText(row) < item) ++row;
  {
    // Inserting into an empty combo box makes the first item current and would signal the editor
    // in the middle of the change. The list is written explicitly afterwards instead.
    const QSignalBlocker quiet(monthly);
    monthly.insertItem(row, item);
  }
  editor->WriteMonthlyToMI();
}

// Only closes the dialog; each interval was already stored by Command1_Click.
void HVAC_Monthly_Add::Ok_Click() { Unload(); }

// ---- ListOfMonthly ----------------------------------------------------------------

ListOfMonthly::ListOfMonthly() {
  FormWidgets::setUpFrame(*this, "ListOfMonthly", QStringLiteral("ListOfMonthly"));
  List1 = FormWidgets::makeList(*this, "List1");
  List1->setMinimumWidth(160);
  Delete = FormWidgets::makeButton(*this, "Delete", QStringLiteral("Delete"));
  Cancel = FormWidgets::makeButton(*this, "Cancel", QStringLiteral("Cancel"));
  Ok = FormWidgets::makeButton(*this, "Ok", QStringLiteral("Ok"));
  FormWidgets::stackControls(*this, {List1}, Delete, Ok, Cancel);
  connect(Delete, &QPushButton::clicked, this, [this] { Delete_Click(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { CAncel_Click(); });
  connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
}

void ListOfMonthly::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(546));
  Delete->setText(Shade::LookupText(48));
  Cancel->setText(Shade::LookupText(42));
  // The items are copied in the editor's order, so a row in List1 is also the index in Monthly,
  // which Delete_Click relies on.
  if (Schedules_Control* editor = Schedules_Control::Loaded())
    for (int i = 0; i < editor->Monthly->count(); ++i) List1->addItem(editor->Monthly->itemText(i));
  FormWidgets::selectFirst(*List1);
}

// Deletes the selected interval and closes the dialog, even when there was nothing to delete. As
// it closes after one deletion, the copied rows cannot fall out of step with the editor's list.
void ListOfMonthly::Delete_Click() {
  Schedules_Control* editor = Schedules_Control::Loaded();
  const int row = List1->currentRow();
  if (editor && editor->Monthly->count() > 0 && row >= 0 && row < editor->Monthly->count()) {
    QComboBox& monthly = *editor->Monthly;
    // Removing an item and choosing a new one would each send a signal; the editor gets one write
    // below once both are done.
    const QSignalBlocker quiet(monthly);
    monthly.removeItem(row);
    // Selects the first remaining interval, or none when the list has become empty.
    monthly.setCurrentIndex(monthly.count() > 0 ? 0 : -1);
    editor->WriteMonthlyToMI();
  }
  Unload();
}

void ListOfMonthly::CAncel_Click() { Unload(); }

// Closes without deleting, just like the cancel button.
void ListOfMonthly::Ok_Click() { Unload(); }
