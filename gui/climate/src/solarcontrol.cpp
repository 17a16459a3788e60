/*
 * Lets the user choose one of two solar controls, the second of which has a threshold in kilolux.
 * Records[1] and Records[2] stand for the two list entries, and a state of -1 marks one that is
 * not in force. Form_Load reads them from the case's state file, and the widget handlers then
 * change them at once, so they are a working copy that Cancel drops. OK checks the threshold,
 * writes the records back together with the kept lines, brings the rest of the program up to date
 * and unloads.
 */
#include "climate/solarcontrol.h"

#include "climate/controls.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/wsstate.h"
#include "thresholdboxes.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {

bool swedish() { return TORVE1::LanguageIndex == 1; }

// The list takes no typing: printable keys are swallowed, so only the arrow
// keys and the mouse change the choice.
class NoTyping final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    // Enter, Tab and the space bar carry text that trims to nothing, so they still reach the list,
    // as do keys without text such as the arrows.
    return !static_cast<QKeyEvent*>(event)->text().trimmed().isEmpty();
  }
};

// A hidden widget normally gives up its place in the layout. Keeping its size stops the rows below
// from moving when showThreshold hides or shows the threshold widgets.
void retainSpace(QWidget* w) {
  QSizePolicy policy = w->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  w->setSizePolicy(policy);
}

}  // namespace

SolarControl::SolarControl() {
  setUpFrame(*this, "SolarControl", QStringLiteral("Solar control"));
  Talternative = makeLabel(*this, "Talternative", QString());
  CmbType = new QComboBox(this);
  CmbType->setObjectName(QStringLiteral("CmbType"));
  // The filter is a child of the list, which therefore deletes it.
  CmbType->installEventFilter(new NoTyping(CmbType));
  TSolarInsolation = makeLabel(*this, "TSolarInsolation", QString());
  SolarInsolation = ThresholdBoxes::makeKiloluxBox(*this, "SolarInsolation");
  SolarInsolationUnit = makeLabel(*this, "SolarInsolationUnit", QStringLiteral("kLux"));
  SolarInWm2 = ThresholdBoxes::makeWattBox(*this, "SolarInWm2");
  SolarInWm2Unit = makeLabel(*this, "SolarInWm2Unit", QStringLiteral("W/m2"));
  bOk = makeButton(*this, "bOk", QStringLiteral("OK"));
  bCancel = makeButton(*this, "bCancel", QStringLiteral("Cancel"));
  for (QWidget* w : std::initializer_list<QWidget*>{TSolarInsolation, SolarInsolation, SolarInsolationUnit, SolarInWm2,
                                                    SolarInWm2Unit})
    retainSpace(w);

  auto* boxes = new QHBoxLayout;
  boxes->addLayout(ThresholdBoxes::withUnit(SolarInsolation, SolarInsolationUnit));
  boxes->addSpacing(16);
  boxes->addLayout(ThresholdBoxes::withUnit(SolarInWm2, SolarInWm2Unit));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bOk);
  buttons->addWidget(bCancel);
  auto* layout = new QVBoxLayout;
  layout->addWidget(Talternative);
  layout->addWidget(CmbType);
  layout->addSpacing(8);
  layout->addWidget(TSolarInsolation);
  layout->addLayout(boxes);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  finishLayout(*this, layout);

  // The activated signal comes only from a choice by the user. The setCurrentIndex calls in
  // Form_Load do not raise it, so the records just read are not replaced by the defaults in
  // CmbType_Click.
  connect(CmbType, QOverload<int>::of(&QComboBox::activated), this, [this] { CmbType_Click(); });
  connect(SolarInsolation, &QLineEdit::textChanged, this, [this] { SolarInsolation_Change(); });
  connect(bOk, &QPushButton::clicked, this, [this] { bOk_Click(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
}

void SolarControl::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(337) + QLatin1Char(' ') + Shade::LookupText(176).toLower());
  // In Swedish the first six characters of text 337 and the lower-cased text 339 are joined into
  // one word; otherwise a blank stands between the two full texts.
  Talternative->setText(swedish() ? Shade::LookupText(337).left(6) + Shade::LookupText(339).toLower()
                                  : Shade::LookupText(337) + QLatin1Char(' ') + Shade::LookupText(339).toLower());
  CmbType->addItem(Shade::LookupText(261).left(swedish() ? 5 : 2) + QLatin1Char(' ') + Shade::LookupText(337).toLower());
  CmbType->addItem(Shade::LookupText(215) + (swedish() ? QStringLiteral(" mot ") : QStringLiteral(" on ")) + Shade::LookupText(33).toLower());
  TSolarInsolation->setText(Shade::LookupText(340));
  bOk->setText(Shade::LookupText(246));
  bCancel->setText(Shade::LookupText(42));

  // The records must be read before the tests below, which pick the list entry from their states.
  GetSCSTATE();
  showThreshold(false);
  if (Records[1].state > -1) {
    CmbType->setCurrentIndex(0);
    showThreshold(false);
  }
  if (Records[2].state > -1) {
    // The entry is selected before the box is filled, because SolarInsolation_Change stores the
    // number in the record of the current entry. This record is tested last, so it decides what is
    // shown if both states are set.
    CmbType->setCurrentIndex(1);
    showThreshold(true);
    // The box holds whole kilolux: a stored value that is no multiple of 10
    // is shown rounded, and that is what OK writes.
    SolarInsolation->setText(Controls::KiloluxText(Records[2].threshold));
  }
}

bool SolarControl::ValueOk(const QString& text) { return ThresholdBoxes::DigitsOnly(text); }

// Takes over the two states, and a threshold for the second control only. That threshold arrives
// in W/m2 as stored; when Form_Load puts its kilolux text into the box, the change handler
// replaces it with the kilolux number.
void SolarControl::GetSCSTATE() {
  const WSState::ControlState state = WSState::ReadControlState(TORVE1::CasePath);
  Records[1] = {state.records[1].state, 0};
  Records[2] = {state.records[2].state, state.records[2].state > -1 ? state.records[2].value : 0};
  // Held unchanged until WriteSCSTATE hands it back, so that saving does not drop what the reader
  // kept.
  KeptLines = state.kept;
}

// Returns 0 on success; bOk_Click treats any other result as a failure and shows the error text.
int SolarControl::WriteSCSTATE(std::string* error) {
  WSState::ControlState state;
  // A threshold taken from the box is in kilolux, so 20 is written as 200.
  for (std::size_t m = 1; m <= 2; ++m) state.records[m] = {Records[m].state, Records[m].threshold * 10};
  state.kept = KeptLines;
  return WSState::WriteControlState(TORVE1::CasePath, state, error);
}

bool SolarControl::option2() const { return CmbType->currentIndex() == 1; }

void SolarControl::showThreshold(bool visible) {
  for (QWidget* w : std::initializer_list<QWidget*>{TSolarInsolation, SolarInsolation, SolarInsolationUnit, SolarInWm2,
                                                    SolarInWm2Unit})
    w->setVisible(visible);
}

void SolarControl::CmbType_Click() {
  const int chosen = CmbType->currentIndex() + 1;
  if (chosen == 1) {
    Records[1] = {0, 0};
    showThreshold(false);
  } else if (chosen == 2) {
    Records[2] = {1, 150};
    SolarInsolation->setText(QStringLiteral("15"));
    SolarInWm2->setText(QStringLiteral("150"));
    showThreshold(true);
  }
  // The entry not chosen is marked with -1, which leaves one control in force after a choice.
  for (int m = 1; m <= 2; ++m)
    if (m != chosen) Records[static_cast<std::size_t>(m)].state = -1;
}

// Runs on each text change, whether typed or set by code. Text that is empty or not all digits
// leaves the record's threshold as it was, and CheckInput later stops OK on such text when the
// second control is chosen.
void SolarControl::SolarInsolation_Change() {
  const QString number = SolarInsolation->text();
  const int chosen = CmbType->currentIndex() + 1;
  if (ValueOk(number) && (chosen == 1 || chosen == 2))
    Records[static_cast<std::size_t>(chosen)].threshold = static_cast<float>(number.toInt());
  if (!number.isEmpty()) SolarInWm2->setText(ThresholdBoxes::WattText(number));
}

// Only the second control is checked, and it needs 1 to 150 kilolux. The first has no threshold,
// so leftover text in the hidden box cannot block OK.
bool SolarControl::CheckInput() {
  const QString message =
      option2() ? ThresholdBoxes::Problems(SolarInsolation->text(), ThresholdBoxes::kLeastSolarControlKilolux)
                : QString();
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(111));
  SolarInsolation->setFocus();
  return false;
}

void SolarControl::bOk_Click() {
  if (!CheckInput()) return;
  // Without a state file nothing is written and nothing is told.
  std::string error;
  if (TORVE1::FileExists(WSState::FilePath(TORVE1::CasePath)) && WriteSCSTATE(&error) != 0) {
    Dialogs::MsgBox(QStringLiteral("The control of the case could not be written:\r") + QString::fromStdString(error),
                    Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  // Also reached when there is no state file, so the schedule line and the threshold display are
  // brought up to date in that case too.
  if (Controls::FindActiveSchedule().shown) Controls::WriteCaseControlLine(true);
  Controls::ShowThresholdControl();
  Unload();
}

void SolarControl::bCancel_Click() { Unload(); }
