// The curtain-schedule form MISched.
#include "model/misched.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/inputbox.h"
#include "foundation/settings.h"
#include "model/numberedlibrary.h"
#include "platform/vbnum.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

using namespace FormWidgets;

namespace {

// Sets the colour in all three groups, because the hour boxes are disabled for two of the schedule
// types and would otherwise be drawn in the colour of the Disabled group.
void setForeground(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::WindowText, colour);
  widget.setPalette(palette);
}

}  // namespace

// The month list is still empty here, so CurrentMonth gives 0 and the handlers would return
// without touching Schedule. Form_Load fills the list and starts the display.
MISched::MISched() {
  setUpFrame(*this, "MISched", QStringLiteral("Curtain Schedule"));
  auto* layout = new QGridLayout;

  auto* monthLabel = makeLabel(*this, "Label2", QStringLiteral("Month"));
  MonthList = makeList(*this, "MonthList");
  MonthList->setMinimumWidth(0);
  MonthList->setFixedWidth(60);
  layout->addWidget(monthLabel, 0, 0);
  layout->addWidget(MonthList, 1, 0, 2, 1);

  Frame3D1 = new QGroupBox(QStringLiteral("Schedule type"), this);
  Frame3D1->setObjectName(QStringLiteral("Frame3D1"));
  auto* frame = new QVBoxLayout(Frame3D1);
  const char* captions[3] = {"Active night time (when sun is down)", "Active day time (when sun is up)",
                             "According to schedule below:"};
  auto* group = new QButtonGroup(this);
  for (int k = 0; k < 3; ++k) {
    Option3D1[static_cast<std::size_t>(k)] = new QRadioButton(QString::fromLatin1(captions[k]), Frame3D1);
    Option3D1[static_cast<std::size_t>(k)]->setObjectName(QStringLiteral("Option3D1(%1)").arg(k));
    group->addButton(Option3D1[static_cast<std::size_t>(k)], k);
    frame->addWidget(Option3D1[static_cast<std::size_t>(k)]);
    // The signal toggled is used, not clicked, so that setChecked in MonthList_Click also runs the
    // handler. It fires for the button going off as well, hence the test of on.
    connect(Option3D1[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, k](bool on) {
      if (on) Option3D1_Click(k);
    });
  }
  Label1 = makeLabel(*Frame3D1, "Label1", QStringLiteral("Hourly schedule (X = Curtain on)"));
  frame->addWidget(Label1);
  auto* hours = new QGridLayout;
  for (int i = 0; i < 24; ++i) {
    // Captions run from 1 to 24 but indices from 0 to 23: the box marked 1 is flag 0.
    auto* box = new QCheckBox(QString::number(i + 1), Frame3D1);
    box->setObjectName(QStringLiteral("Check3D1(%1)").arg(i));
    box->setEnabled(false);
    Check3D1[static_cast<std::size_t>(i)] = box;
    hours->addWidget(box, i % 4, i / 4);  // six columns of four hours
    // Changes made by code arrive here too, and Clear and Fill rely on that to reach the table.
    connect(box, &QCheckBox::toggled, this, [this, i] { Check3D1_Click(i); });
  }
  frame->addLayout(hours);
  Command3D4 = makeButton(*this, "Command3D4", QStringLiteral("C&lear"));
  Command3D5 = makeButton(*this, "Command3D5", QStringLiteral("&Fill"));
  auto* fill = new QHBoxLayout;
  fill->addWidget(Command3D4);
  fill->addWidget(Command3D5);
  fill->addStretch();
  frame->addLayout(fill);
  layout->addWidget(Frame3D1, 0, 1, 3, 1);

  Command3D3 = makeButton(*this, "Command3D3", QStringLiteral("Copy &month"));
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {Command1, Command2, Command3D3, Command3}) buttons->addWidget(b);
  buttons->addStretch();
  layout->addLayout(buttons, 0, 2, 3, 1);
  finishLayout(*this, layout);

  // A row of -1 means that no month is current, so there is nothing to show.
  connect(MonthList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) MonthList_Click();
  });
  connect(Command3D4, &QPushButton::clicked, this, [this] { Command3D4_Click(); });
  connect(Command3D5, &QPushButton::clicked, this, [this] { Command3D5_Click(); });
  connect(Command3D3, &QPushButton::clicked, this, [this] { Command3D3_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// The order matters: the controls are greyed first, then selecting month 1 runs the handlers,
// which may enable them again for an hourly schedule. Greying afterwards would undo that.
void MISched::Form_Load() {
  Schedule = TORVE1::CurtainSchedule{};
  const TORVE1::FileReadResult read = TORVE1::ReadMischedInp(Schedule, TORVE1::CasePath);
  NumberedLibrary::ShowReadProblems(read, QStringLiteral("Curtain Schedule"));
  // The hour boxes start greyed, as designed.
  for (QCheckBox* box : Check3D1) setForeground(*box, QColor(192, 192, 192));
  setForeground(*Label1, QColor(128, 128, 128));
  Command3D4->setEnabled(false);
  Command3D5->setEnabled(false);
  for (int m = 1; m <= TORVE1::kScheduleMonths; ++m) MonthList->addItem(QString::number(m));
  // Triggers MonthList_Click through the row signal and so brings the first month onto the form.
  MonthList->setCurrentRow(0);
  // Has to come after the selection, whose handlers set the flag although the user has changed
  // nothing.
  Changed = false;
  Command3->setEnabled(false);
}

// Rows count from 0 and months from 1, so 0 means that no row is selected.
int MISched::CurrentMonth() const { return MonthList->currentRow() + 1; }

void MISched::MonthList_Click() {
  const int m = CurrentMonth();
  if (m < 1 || m > TORVE1::kScheduleMonths) return;
  // A copy, not a reference, because the handlers started below write to this same month while its
  // values are still being read.
  const TORVE1::MonthCurtain month = Schedule[static_cast<std::size_t>(m)];
  // Each control whose value changes runs its handler, which stores the
  // value the table already holds and sets the changed flag.
  if (month.type == "0" || month.type == "1" || month.type == "2")
    Option3D1[static_cast<std::size_t>(month.type[0] - '0')]->setChecked(true);
  // Flags missing at the end count as off: "101" ticks the boxes 1 and 3 and clears all the
  // others.
  for (int i = 0; i < 24; ++i)
    Check3D1[static_cast<std::size_t>(i)]->setChecked(static_cast<std::size_t>(i) < month.flags.size() &&
                                                      month.flags[static_cast<std::size_t>(i)] == '1');
}

// Stores the button's index as the month's type and opens the hour controls for type 2 only. The
// flags are left alone, so the hours are still there when the user goes back to type 2.
void MISched::Option3D1_Click(int index) {
  const int m = CurrentMonth();
  if (m < 1 || m > TORVE1::kScheduleMonths) return;
  Schedule[static_cast<std::size_t>(m)].type = std::to_string(index);
  const bool hourly = index == 2;
  for (QCheckBox* box : Check3D1) {
    box->setEnabled(hourly);
    setForeground(*box, hourly ? QColor(0, 0, 0) : QColor(192, 192, 192));
  }
  Command3D4->setEnabled(hourly);
  Command3D5->setEnabled(hourly);
  setForeground(*Label1, hourly ? QColor(0, 0, 0) : QColor(128, 128, 128));
  Changed = true;
}

void MISched::Check3D1_Click(int index) {
  const int m = CurrentMonth();
  if (m < 1 || m > TORVE1::kScheduleMonths || index < 0 || index >= 24) return;
  std::string& flags = Schedule[static_cast<std::size_t>(m)].flags;
  // Pads a short string with zeros before writing by position: with "1" and box index 4 switched
  // on, the result starts with "10001" and ends in zeros.
  if (flags.size() < 24) flags.resize(24, '0');
  flags[static_cast<std::size_t>(index)] = Check3D1[static_cast<std::size_t>(index)]->isChecked() ? '1' : '0';
  Changed = true;
}

// Only boxes that really change send a signal, and Check3D1_Click then stores each of them in the
// current month.
void MISched::Command3D4_Click() {
  for (QCheckBox* box : Check3D1) box->setChecked(false);
}

void MISched::Command3D5_Click() {
  for (QCheckBox* box : Check3D1) box->setChecked(true);
}

// Copies the type and flags of the selected month to one month or, for 0, to all the others. The
// selected month keeps its values, so the controls need no refresh.
void MISched::Command3D3_Click() {
  const QString answer = TORVE1::TrimBlanks(TORVE1::ShowInputBox(QStringLiteral("Target month (0=all)"), QString(),
                                                                 QStringLiteral("COPY MONTH"), 2, true, 0, 12, false));
  if (answer.isEmpty()) return;
  const int m = CurrentMonth();
  int target = 0;
  try {
    // The conversion can throw on a number it cannot hold; such an answer is treated like a
    // cancelled one.
    target = vb::CInt(vb::Val(answer.toStdString()));
  } catch (const std::exception&) {
    return;
  }
  if (target < 0 || target > TORVE1::kScheduleMonths) return;
  const TORVE1::MonthCurtain source = Schedule[static_cast<std::size_t>(m)];
  if (target == 0) {
    // With month 3 selected, an answer of 0 overwrites 1, 2 and 4 to 12.
    for (int month = 1; month <= TORVE1::kScheduleMonths; ++month)
      if (month != m) Schedule[static_cast<std::size_t>(month)] = source;
  } else {
    Schedule[static_cast<std::size_t>(target)] = source;
  }
  Changed = true;
}

// Returns false only when the schedule could not be written, which keeps the form open. If marking
// the modules fails, a message appears but the result is still true, since the schedule is already
// on file.
bool MISched::MISchedToFile() {
  std::string error;
  if (!TORVE1::WriteMischedInp(Schedule, TORVE1::CasePath, &error)) {
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation, QStringLiteral("Curtain Schedule"));
    return false;
  }
  const TORVE1::StoreResult marked = TORVE1::MarkModulesToRun(TORVE1::CasePath, false, false, false, false, true, true);
  if (!marked.ok())
    Dialogs::MsgBox(QString::fromStdString(marked.message()), Dialogs::vbExclamation, QStringLiteral("Curtain Schedule"));
  return true;
}

void MISched::Command1_Click() {
  if (MISchedToFile()) Unload();
}

void MISched::Command2_Click() {
  // Hands over the changed flag with two actions: saving through Command1_Click, which closes only
  // after a successful write, and closing without saving.
  TORVE1::CancelAskingToSave(
      Changed, QStringLiteral("MI SCHEDULE"), [this] { Command1_Click(); }, [] { Unload(); });
}

// Qt calls this for Escape, so leaving by the keyboard takes the same path as the Cancel button.
void MISched::reject() { Command2_Click(); }
