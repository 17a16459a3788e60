/*
 * Edits one switching level in kilolux, with its W/m2 equivalent shown beside it. The constructor
 * builds and wires the widgets, and Form_Load then fills the captions and the stored level, so the
 * text change it causes also fills the second box. OK checks the text, writes the level out, and
 * only after that updates Shade::SmartLevel and the label on the detailed form. Cancel unloads
 * without writing.
 */
#include "climate/smartcontrol.h"

#include "climate/controls.h"
#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "thresholdboxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {

// The text before the first blank, the whole text when it has none.
QString firstWord(const QString& s) {
  const int blank = s.indexOf(QLatin1Char(' '));
  return blank < 0 ? s : s.left(blank);
}

}  // namespace

SmartControl::SmartControl() {
  setUpFrame(*this, "SmartControl", QStringLiteral("Smart window control"));
  Label1 = makeLabel(*this, "Label1", QString());
  MB1 = ThresholdBoxes::makeKiloluxBox(*this, "MB1");
  MB1Unit = makeLabel(*this, "MB1Unit", QStringLiteral("kLux"));
  MB2 = ThresholdBoxes::makeWattBox(*this, "MB2");
  MB2Unit = makeLabel(*this, "MB2Unit", QStringLiteral("W/m2"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("OK"));
  Command1 = makeButton(*this, "Command1", QStringLiteral("Cancel"));

  auto* boxes = new QHBoxLayout;
  boxes->addLayout(ThresholdBoxes::withUnit(MB1, MB1Unit));
  boxes->addSpacing(16);
  boxes->addLayout(ThresholdBoxes::withUnit(MB2, MB2Unit));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command2);
  buttons->addWidget(Command1);
  auto* layout = new QVBoxLayout;
  layout->addWidget(Label1);
  layout->addLayout(boxes);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  finishLayout(*this, layout);

  connect(MB1, &QLineEdit::textChanged, this, [this] { MB1_Change(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void SmartControl::Form_Load() {
  Dialogs::SetTitle(*this, firstWord(Shade::LookupText(352)) + QLatin1Char(' ') + Shade::LookupText(430).toLower() + QLatin1Char(' ') +
                               Shade::LookupText(33).toLower());
  Label1->setText(Shade::LookupText(436));
  Command2->setText(Shade::LookupText(246));
  Command1->setText(Shade::LookupText(42));
  // A negative level leaves both boxes empty, and OK refuses an empty box. A level of 0 is shown
  // as "0".
  if (Shade::SmartLevel >= 0) MB1->setText(QString::number(Shade::SmartLevel));
}

void SmartControl::MB1_Change() {
  // Typing 12 shows 120. An emptied box leaves the last W/m2 text standing, because WattText would
  // turn empty text into "0".
  if (!MB1->text().isEmpty()) MB2->setText(ThresholdBoxes::WattText(MB1->text()));
}

void SmartControl::Command2_Click() {
  // With no lowest value passed, 0 is accepted, so 0 to 150 gets through.
  const QString message = ThresholdBoxes::Problems(MB1->text());
  if (!message.isEmpty()) {
    Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(111));
    MB1->setFocus();
    return;
  }
  const int level = MB1->text().toInt();
  std::string error;
  // The write comes before the shared level changes: when it fails, SmartLevel keeps its old value
  // and the form stays open with the typed text.
  if (!Shade::WriteSmartWStateT(level, &error)) {
    Dialogs::MsgBox(QStringLiteral("The switching level could not be written:\r") + QString::fromStdString(error),
                    Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  Shade::SmartLevel = level;
  if (QLabel* shown = Controls::DetailedForm.VWaTT) shown->setText(MB1->text());
  Unload();
}

void SmartControl::Command1_Click() { Unload(); }
