// The output-choice form Out_put and its file OUTPUT.INP.
#include "run/out_put.h"
#include "run/outputchoices.h"

#include "casefilemessages.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace FormWidgets;

namespace {

// At 96 dpi a pixel is 15 twips, so the pitch comes to 17 pixels.
constexpr int kRowPitchTwips = 255;
constexpr std::array<const char*, 6> kQuantityTitles = {"Temp.",   "Heating", "Cooling",
                                                        "Sol. out", "Sol. in", "Sol. abs."};

// A tick of the file: the absolute value of its number, any non-zero value
// ticked.
QCheckBox* makeTick(QWidget& parent, const QString& name, const QString& caption = {}) {
  auto* tick = new QCheckBox(caption, &parent);
  tick->setObjectName(name);
  return tick;
}

// Builds an object name with its index in brackets: "Check3D2" and 3 give "Check3D2(3)".
QString indexed(const char* name, int volume) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(volume); }

}  // namespace

// Builds only the part that does not depend on the case. The ticks for each volume need the volume
// list, so Form_Load adds them to the two frames left empty here.
Out_put::Out_put() {
  setUpFrame(*this, "Out_put", QStringLiteral("Output choice"));
  OutputFrame = new QGroupBox(QStringLiteral("Output type"), this);
  OutputFrame->setObjectName(QStringLiteral("OutputFrame"));
  static constexpr std::array<const char*, 3> captions = {"Monthly summary", "Hourly values one day/month",
                                                          "Hourly values each day"};
  auto* typeLayout = new QVBoxLayout(OutputFrame);
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(QString::fromLatin1(captions[static_cast<std::size_t>(i)]), OutputFrame);
    option->setObjectName(indexed("Option3D1", i));
    typeLayout->addWidget(option);
    // The array index is the output type itself: ChosenOutputType() returns it and LoadChoice()
    // uses it to pick the button. The order of the captions must therefore match that of the type
    // constants.
    Option3D1[static_cast<std::size_t>(i)] = option;
  }
  // Checked before the signals are connected further down, so this default does not run
  // Option3D1_Click().
  Option3D1[MonthlySummary]->setChecked(true);

  Check3D8 = makeTick(*this, QStringLiteral("Check3D8"), QStringLiteral("Write calculated data to file Vol_load"));
  Check3D9 = makeTick(*this, QStringLiteral("Check3D9"), QStringLiteral("Write calculated data to file Surf_tmp"));
  Check3D9->setToolTip(QStringLiteral("Check for comfort calculations"));
  VolLoadFrame = new QGroupBox(QStringLiteral("Vol_load"), this);
  VolLoadFrame->setObjectName(QStringLiteral("VolLoadFrame"));
  ComfortFrame = new QGroupBox(QStringLiteral("Comfort"), this);
  ComfortFrame->setObjectName(QStringLiteral("ComfortFrame"));
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command1->setDefault(true);

  auto* frames = new QHBoxLayout;
  frames->addWidget(VolLoadFrame);
  frames->addWidget(ComfortFrame);
  auto* layout = new QVBoxLayout;
  layout->addWidget(OutputFrame);
  layout->addWidget(Check3D8);
  layout->addWidget(Check3D9);
  layout->addLayout(frames);
  layout->addLayout(buttonRow(Command1, Command2, Command3));
  finishLayout(*this, layout);

  for (int i = 0; i < 3; ++i)
    connect(Option3D1[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      // Choosing another option makes two buttons emit toggled, the one going off and the one
      // coming on; only the latter is acted on.
      if (on) Option3D1_Click(i);
    });
  connect(Check3D8, &QCheckBox::toggled, this, [this] { Check3D8_Click(); });
  connect(Check3D9, &QCheckBox::toggled, this, [this] { Check3D9_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

// The order is a contract: position k here is tick k of a volume in OutputChoice and column k of
// kQuantityTitles. Choice() repeats the same order in its own const list, so a change must be made
// in both places.
std::array<std::vector<QCheckBox*>*, 6> Out_put::quantityTicks() {
  return {&Check3D2, &Check3D3, &Check3D4, &Check3D5, &Check3D6, &Check3D7};
}

// Reads the stored choice, shows its messages, builds a row for each volume and only then sets the
// ticks. LoadChoice() needs the tick vectors to be filled already.
void Out_put::Form_Load() {
  const OutputChoices::Loaded loaded = OutputChoices::Read(TORVE1::CasePath);
  const std::vector<std::string>& volumes = loaded.volumes;
  Command3->setEnabled(false);
  for (const Shade::FormMessage& message : loaded.messages)
    Dialogs::MsgBox(message.text, Dialogs::vbOKOnly + Dialogs::vbExclamation, message.title);
  if (loaded.noVolumes) {
    // Only noted here, before any row is built; showEvent() closes the form later.
    noVolumes_ = true;
    return;
  }

  // One row per volume, kRowPitchTwips apart, under the column titles.
  auto* volGrid = new QGridLayout(VolLoadFrame);
  auto* comfortGrid = new QGridLayout(ComfortFrame);
  volGrid->setVerticalSpacing(0);
  comfortGrid->setVerticalSpacing(0);
  // Column 0 holds the volume names, so quantity k goes to column k + 1.
  for (std::size_t k = 0; k < kQuantityTitles.size(); ++k)
    volGrid->addWidget(new QLabel(QString::fromLatin1(kQuantityTitles[k]), VolLoadFrame), 0,
                       static_cast<int>(k) + 1);
  comfortGrid->addWidget(new QLabel(QStringLiteral("Volume"), ComfortFrame), 0, 0);
  const auto ticks = quantityTicks();
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const int volume = static_cast<int>(i) + 1;
    // Row 0 holds the titles, so volume 1 stands in row 1 although its index in the vectors is 0.
    const int row = volume;
    auto* label = new QLabel(QString::fromStdString(volumes[i]), VolLoadFrame);
    label->setObjectName(indexed("Label", volume));
    VolumeLabel.push_back(label);
    volGrid->addWidget(label, row, 0);
    static constexpr std::array<const char*, 6> names = {"Check3D2", "Check3D3", "Check3D4",
                                                         "Check3D5", "Check3D6", "Check3D7"};
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      QCheckBox* tick = makeTick(*VolLoadFrame, indexed(names[k], volume));
      // Each of the tick vectors gets one entry for each volume, so index i means the same volume
      // in all of them. LoadChoice() and Choice() index them side by side and rely on this.
      ticks[k]->push_back(tick);
      volGrid->addWidget(tick, row, static_cast<int>(k) + 1, Qt::AlignCenter);
      connect(tick, &QCheckBox::toggled, this, [this] { Quantity_Click(); });
    }
    QCheckBox* comfort = makeTick(*ComfortFrame, indexed("Check3D1", volume), QString::fromStdString(volumes[i]));
    Check3D1.push_back(comfort);
    comfortGrid->addWidget(comfort, row, 0);
    connect(comfort, &QCheckBox::toggled, this, [this] { Check3D1_Click(); });
    volGrid->setRowMinimumHeight(row, twipsToPixels(kRowPitchTwips));
    comfortGrid->setRowMinimumHeight(row, twipsToPixels(kRowPitchTwips));
  }
  // Tab order: the ticks column by column, the comfort ticks, OK, Cancel.
  QWidget* previous = nullptr;
  // setTabOrder links two neighbours at a time, so the first widget is only remembered.
  const auto chain = [&](QWidget* next) {
    if (previous) setTabOrder(previous, next);
    previous = next;
  };
  for (const auto* column : ticks)
    for (QCheckBox* tick : *column) chain(tick);
  for (QCheckBox* tick : Check3D1) chain(tick);
  chain(Command1);
  chain(Command2);

  LoadChoice(loaded.choice);
  // Called explicitly because Qt emits toggled only on a real change: a stored choice equal to the
  // initial state would run none of the click handlers that refresh the frames.
  ApplyEnabled();
  // Must come after LoadChoice(), whose setChecked() calls run the click handlers and set the
  // flag. Cleared any earlier, it would make an untouched form look edited.
  changed_ = false;
}

void Out_put::showEvent(QShowEvent* event) {
  LoadedForm<Out_put>::showEvent(event);
  TORVE1::PlaceForm(*this);
  // From here on toggles are taken as the user's, so Option3D1_Click() sets changed_ and
  // Check3D1_Click() marks the engines.
  loading_ = false;
  // The zero timer waits until control is back in the event loop, so the form is not unloaded in
  // the middle of its own show event.
  if (noVolumes_) QTimer::singleShot(0, this, [] { Unload(); });
}

// Expects outputType to be a valid index of Option3D1, as it is not checked here.
void Out_put::LoadChoice(const TORVE1::OutputChoice& choice) {
  Option3D1[static_cast<std::size_t>(choice.outputType)]->setChecked(true);
  Check3D8->setChecked(choice.hourlyVolumeResults);
  Check3D9->setChecked(choice.hourlySurfaceTemperatures);
  const auto quantities = quantityTicks();
  // Stops at the shorter of the two lists, so surplus volumes in the choice are ignored and rows
  // without a stored entry keep their state.
  for (std::size_t i = 0; i < choice.volumes.size() && i < Check3D1.size(); ++i) {
    for (std::size_t k = 0; k < quantities.size(); ++k) (*quantities[k])[i]->setChecked(choice.volumes[i][k]);
    // TickComfort counts from 1 and the array from 0.
    Check3D1[i]->setChecked(choice.volumes[i][TORVE1::TickComfort - 1]);
  }
}

int Out_put::ChosenOutputType() const {
  for (int i = 0; i < 3; ++i)
    if (Option3D1[static_cast<std::size_t>(i)]->isChecked()) return i;
  // Used when no button is checked, so the result is always a valid index.
  return MonthlySummary;
}

// Derives the enabled state from the current ticks alone, so it may be called at any time and as
// often as needed. Ticks are disabled but not cleared, so going back to hourly values each day
// brings the earlier selection back.
void Out_put::ApplyEnabled() {
  const bool hourly = ChosenOutputType() == HourlyEachDay;
  Check3D8->setEnabled(hourly);
  Check3D9->setEnabled(hourly);
  // Each frame needs both the hourly type and its own tick. Disabling a group box also disables
  // the boxes inside it.
  VolLoadFrame->setEnabled(hourly && Check3D8->isChecked());
  ComfortFrame->setEnabled(hourly && Check3D9->isChecked());
}

void Out_put::Option3D1_Click(int) {
  ApplyEnabled();
  // Selecting the stored type while loading is not an edit by the user.
  if (!loading_) changed_ = true;
}

void Out_put::Check3D8_Click() {
  ApplyEnabled();
  // Set even during loading; Form_Load() clears it again afterwards.
  changed_ = true;
}

void Out_put::Check3D9_Click() {
  ApplyEnabled();
  changed_ = true;
}

void Out_put::Quantity_Click() { changed_ = true; }

void Out_put::Check3D1_Click() {
  // Without this test, filling in the stored ticks would already mark the engines to run again.
  if (loading_) return;
  // Acts on the case at the moment of the toggle, not when OK writes the file. A failure is shown
  // as a warning and the tick stays as the user set it.
  const TORVE1::StoreResult marked = TORVE1::MarkCaseModules(TORVE1::CasePath, true, true, true, true, true, true);
  if (!marked.ok())
    CaseFileMessages::ShowWarning(QStringLiteral("The engines could not be marked to run again:\r") +
                                  QString::fromStdString(marked.message()));
}

// The counterpart of LoadChoice(): collects the whole form into one value. Ticks in a disabled
// frame are included with their state, since isChecked() does not depend on being enabled.
TORVE1::OutputChoice Out_put::Choice() const {
  TORVE1::OutputChoice choice;
  choice.outputType = ChosenOutputType();
  choice.hourlyVolumeResults = Check3D8->isChecked();
  choice.hourlySurfaceTemperatures = Check3D9->isChecked();
  const std::array<const std::vector<QCheckBox*>*, 6> quantities = {&Check3D2, &Check3D3, &Check3D4,
                                                                    &Check3D5, &Check3D6, &Check3D7};
  for (std::size_t i = 0; i < Check3D1.size(); ++i) {
    // Starts with all ticks false, so a position not assigned below is never left undefined.
    std::array<bool, TORVE1::kOutputTicks> ticks{};
    for (std::size_t k = 0; k < quantities.size(); ++k) ticks[k] = (*quantities[k])[i]->isChecked();
    ticks[TORVE1::TickComfort - 1] = Check3D1[i]->isChecked();
    choice.volumes.push_back(ticks);
  }
  return choice;
}

// Messages are shown whatever the outcome, so the returned flag, not their presence, tells whether
// the file was written.
bool Out_put::WriteOutputInp() {
  const OutputChoices::Outcome outcome = OutputChoices::Write(Choice(), TORVE1::CasePath);
  for (const Shade::FormMessage& message : outcome.messages)
    Dialogs::MsgBox(message.text, Dialogs::vbOKOnly + Dialogs::vbExclamation, message.title);
  return outcome.written;
}

void Out_put::Command1_Click() {
  // Without volumes there is nothing to save, so OK just closes the form, which covers a click
  // that comes before the timer of showEvent().
  if (noVolumes_) {
    Unload();
    return;
  }
  // A failed write leaves the form open with its ticks intact.
  if (WriteOutputInp()) Unload();
}

void Out_put::Command2_Click() {
  // Yes saves what was chosen; a refused choice keeps the form open so the
  // user can put it right instead of losing it.
  TORVE1::CancelAskingToSave(changed_, QStringLiteral("OUTPUT"),
                             [this] { Command1_Click(); },
                             [] { Unload(); });
}
