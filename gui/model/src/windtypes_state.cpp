// The window-type form: the case's WSState.dat (window, devices, control
// and ventilated-window lines), the trial property calculation and the
// ventilated-window controls.
#include "model/windtypes.h"

#include "foundation/dialogs.h"
#include "foundation/glazeprops_loader.h"
#include "foundation/glazinglibs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "platform/cp1252_qt.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace fs = std::filesystem;

namespace {

// Widgets hold QString while the state file, number helpers and error texts use CP1252 bytes, so
// text crosses between the two through this pair.
QString fromAnsi(std::string_view s) { return platform::fromCp1252(s); }
std::string toAnsi(const QString& s) { return platform::toCp1252(s); }

fs::path caseFolder() { return fs::path(TORVE1::CasePath); }

// The kinds the window-type form writes itself.
const WSState::KindSet& ownedKinds() {
  // The same set goes to WSState::Read and WSState::Write. If the two calls used different sets,
  // they would disagree about which lines belong to this form.
  static const WSState::KindSet kinds{1, 2, 54};
  return kinds;
}

void warn(const QString& message) {
  Dialogs::MsgBox(message, Dialogs::vbOKOnly + Dialogs::vbExclamation, Dialogs::kProgramTitle);
}

// A number as the user sees it: the general form with the user's separator.
QString localNumber(float value) {
  return QString::fromStdString(Shade::ToLocalDecimal(Shade::FormatDecimal(value, "", ".")));
}
QString localNumber(double value) {
  return QString::fromStdString(Shade::ToLocalDecimal(Shade::FormatDecimal(value, "", ".")));
}

// What a box holds. A refused text may stay in its box while other options
// start a calculation, so a text beyond the number range reads as the
// nearest bound of the state file's 16-bit fields instead of stopping.
int boxInteger(const QLineEdit* box) {
  // Text that gives no number counts as 0. Clamping comes before the conversion, so a typed 40000
  // arrives at CInt as 32767.
  const double v = Shade::ParseDecimalChecked(toAnsi(box->text().trimmed())).value_or(0.0);
  return vb::CInt(std::clamp(v, -32768.0, 32767.0));
}
float boxReal(const QLineEdit* box) {
  // The bound lies just inside the float range, so narrowing the double cannot overflow to
  // infinity.
  const double v = Shade::ParseDecimalChecked(toAnsi(box->text().trimmed())).value_or(0.0);
  return static_cast<float>(std::clamp(v, -3.0e38, 3.0e38));
}

}  // namespace

// ---- WSState.dat -------------------------------------------------------------------

void Wind_Types::GetWSSTATE() {
  // The shared ventilated-window record is replaced when the file supplied one. Otherwise
  // Shade::VentilatedWindow keeps what it held before this call.
  State = WSState::Read(caseFolder(), ownedKinds());
  if (State.ventilatedWindow) Shade::VentilatedWindow = *State.ventilatedWindow;
}

// Copies the shared ventilated-window record into State before writing, so changes to
// Shade::VentilatedWindow reach the file through this call. A false result means the user has
// already been warned, so callers need no message of their own.
bool Wind_Types::WriteWSState() {
  const fs::path file = WSState::FilePath(caseFolder());
  if (!TORVE1::FileExists(file)) return true;  // nothing to write to
  State.hasWindowLine = true;
  State.ventilatedWindow = Shade::VentilatedWindow;
  std::string error;
  if (WSState::Write(caseFolder(), State, ownedKinds(), &error) != 0) {
    warn(Shade::LookupText(561, "The window state of the case could not be written:") + QLatin1Char('\r') + fromAnsi(error));
    return false;
  }
  return true;
}

void Wind_Types::GetSCSTATE() {
  // Starts from the defaults that also stand when the file is missing: mode 1 in force (state 0)
  // and mode 2 out of force. State -1 means that WriteControlState writes no line for that mode.
  ControlKept.clear();
  Control[0] = {0, 0};
  Control[1] = {-1, 0};
  const auto file = platform::readTextLines(WSState::FilePath(caseFolder()));
  if (!file.present) return;
  for (const std::string& raw : file.lines) {
    const std::string line = TORVE1::Trim(raw);
    const int kind = WSState::KindOf(line);
    // A kind 20 line carries the mode in field 2 and the value after field 3, so "20,2,1,150" puts
    // mode 2 in force with 150 and takes mode 1 out. The state in field 3 is not read; it follows
    // from the mode.
    if (kind == 20) {
      const int mode = Shade::WholeValue(TORVE1::Trim(TORVE1::FieldN(line, ",", 2))).value_or(0);
      if (mode == 1) {
        Control[0].state = 0;
      } else if (mode == 2) {
        Control[1].state = 1;
        Control[1].value =
            static_cast<float>(TORVE1::SafeVal(TORVE1::Trim(TORVE1::AfterFieldN(line, ",", 3))).value_or(0.0));
        Control[0].state = -1;
      }
    } else if (kind >= 1 && kind <= 100) {
      // Lines of other kinds are kept as trimmed text, for WriteControlState to hand back beside
      // its own. That is why GetSCSTATE has to run before WriteControlState: the kept lines come
      // from the last read.
      ControlKept.push_back(line);
    }
  }
}

bool Wind_Types::WriteControlState() {
  if (!TORVE1::FileExists(WSState::FilePath(caseFolder()))) return true;
  std::vector<std::string> own;
  for (int mode = 1; mode <= 2; ++mode) {
    // Modes count from 1 and the array from 0, so mode 2 is Control[1].
    const ControlRecord& r = Control[static_cast<std::size_t>(mode - 1)];
    if (r.state > -1)
      own.push_back("20," + vb::PrintForm(static_cast<long long>(mode)) + "," + vb::PrintForm(r.state) + "," +
                    vb::PrintForm(r.value));
  }
  std::string error;
  if (WSState::WriteLines(caseFolder(), own, ControlKept, &error) != 0) {
    warn(Shade::LookupText(561, "The window state of the case could not be written:") + QLatin1Char('\r') + fromAnsi(error));
    return false;
  }
  return true;
}

void Wind_Types::applyPaneRules(int n) {
  // A number outside the table, or a type whose pane field is empty, not numeric or not positive,
  // leaves State and the menus untouched.
  if (n < 1 || n > TORVE2::kMaxWindowTypes) return;
  const int panes = TORVE1::ValInt(TORVE1::Trim(TORVE2::WindowTypeTable.at(n, 2))).value_or(0);
  if (panes <= 0) return;
  State.paneCount = panes;
  // The menu is first shut and its ticks removed, then opened again for more than one pane, since
  // a single pane has no gap to hold a shade. The product of device 2 is cleared in both cases, so
  // a choice made for the previous type is not carried over.
  MainMenus::SetEnabled("ShadeBetween", false);
  MainMenus::SetChecked({"BeVenetianBlind", "mnuBeScreen", "mnuBeBlind", "mnuBeUnattached", "mnuBeSolarFilmOnGlas"},
                        false);
  State.device(2).productId = 0;
  if (panes > 1) MainMenus::SetEnabled("ShadeBetween", true);
}

void Wind_Types::SetCaseWindowType(int n) {
  // The state is read afresh before the type is changed, so the write puts back the case's current
  // device and ventilation data and not an older copy in memory.
  GetWSSTATE();
  State.windowType = n;
  applyPaneRules(n);
  WriteWSState();
}

// ---- Trial property calculation -------------------------------------------------------

std::vector<std::string> Wind_Types::shownTypeKey() const {
  // The key is the type number followed by its table fields. Editing a field of the same type
  // therefore changes the key too, and values calculated before the edit no longer match. An empty
  // key means that no valid type is selected.
  const int n = selectedTypeNumber();
  if (n < 1 || n > TORVE2::kMaxWindowTypes) return {};
  std::vector<std::string> key{std::to_string(n)};
  for (int f = 1; f <= TORVE2::kWindowTypeFields; ++f) key.push_back(TORVE1::Trim(TORVE2::WindowTypeTable.at(n, f)));
  return key;
}

// Labels and key are emptied together, because a key left behind would vouch for values that are
// gone.
void Wind_Types::clearProperties() {
  UValue->clear();
  GValue->clear();
  Tsol->clear();
  propertiesKey_.clear();
}

void Wind_Types::keepPropertiesOfShownTypeOnly() {
  // The test for an empty key is needed on its own: with no type shown, both keys are empty and
  // would compare as equal, leaving old labels in place.
  if (propertiesKey_.empty() || propertiesKey_ != shownTypeKey()) clearProperties();
}

void Wind_Types::CalculateProperties() {
  // While the form is opening, the request is just noted in calculationAsked_ and nothing is
  // written or calculated.
  if (opening_) {
    calculationAsked_ = true;
    return;
  }
  // Until this call gives the shown type's values, the labels may show no
  // other type's.
  keepPropertiesOfShownTypeOnly();
  if (selectedTypeNumber() <= 0) return;  // no type shown, nothing to ask for
  WindowLibraryOutcome library;
  // The library writer is a callback that may be unset. That case is reported through the same
  // path as a failed write.
  if (WriteWindowLibrary) {
    library = WriteWindowLibrary();
  } else {
    library.written = false;
    library.problem = "no writer of the window library is installed";
  }
  // A type without panes blocks closing and ends the call with no message from here. The block is
  // lifted further down, once a later call has written the library.
  if (library.panelessType) {
    cannotClose_ = true;
    return;
  }
  if (!library.written) {
    warn(Shade::LookupText(562, "The window library Wndw.Lib could not be written:") + QLatin1Char('\r') +
         fromAnsi(library.problem));
    return;
  }
  cannotClose_ = false;
  // This must come before WriteWSState, which takes the ventilated-window data from the shared
  // record and not from the boxes. With false, an empty box counts as 0 and gets no default.
  storeVentSettings(false);

  const fs::path folder = caseFolder();
  // Without a state file there is nothing to back up or restore. WriteWSState then reports success
  // without writing, and the calculation still goes ahead.
  const bool haveState = TORVE1::FileExists(WSState::FilePath(folder));
  std::string error;
  if (haveState && !WSState::Backup(folder, &error)) {
    // Without a copy the trial state would replace the case's own for good.
    warn(Shade::LookupText(563, "The window state of the case could not be saved before the calculation:") +
         QLatin1Char('\r') + fromAnsi(error));
    return;
  }
  const bool trialWritten = WriteWSState();
  if (trialWritten && !TORVE1::IsEditionMode()) {
    const GlazeProps::Properties p = GlazeProps::GetWindowProperties(1, selectedTypeNumber(), 0);
    if (p.ok) {
      const char separator = TORVE1::DecimalFlag == 1 ? ',' : '.';
      UValue->setText(QString::fromStdString(vb::Format(p.u, "###0.00", separator)));
      GValue->setText(QString::fromStdString(vb::Format(p.g, "###0.000", separator)));
      Tsol->setText(QString::fromStdString(vb::Format(p.t, "###0.000", separator)));
      // The key is set after the three labels are filled, so it vouches for values that are really
      // on show.
      propertiesKey_ = shownTypeKey();
    } else {
      clearProperties();
      warn(Shade::LookupText(564, "The window properties could not be calculated:") + QLatin1Char('\r') +
           fromAnsi(p.reason));
    }
  }
  // No return stands between the backup and this point, so the file is put back after a failed
  // trial write or calculation as well. State and the shared record in memory keep the trial
  // values.
  if (haveState && !WSState::RestoreBackup(folder, &error))
    warn(Shade::LookupText(566, "The window state of the case could not be restored from BWSSTATE.DAT:") +
         QLatin1Char('\r') + fromAnsi(error));
}

// ---- Ventilated window -----------------------------------------------------------------

double Wind_Types::GlazedHeight() const {
  // The frame is taken off twice, at top and bottom: a 150 cm window with a 5 cm frame gives 140
  // cm, or 1.4 m. A source that is not installed counts as 0.
  const double windowCm = WindowHeightText ? Shade::ParseDecimal(toAnsi(WindowHeightText())) : 0.0;
  const double frameCm = FrameWidthText ? Shade::ParseDecimal(toAnsi(FrameWidthText())) : 0.0;
  return ShadeUnits::cmToM(windowCm - 2.0 * frameCm);
}

void Wind_Types::setupVentFrame() {
  {
    // Narrowing the range can clamp the value and emit a change, so signals are blocked to keep a
    // mere set-up from starting a calculation. Three panes give gaps 1 and 2; 0 stands for no gap
    // chosen. With signals blocked, enableGapInputs has to be called by hand afterwards.
    const bool was = check1->blockSignals(true);
    check1->setRange(0, PaneCount > 1 ? PaneCount - 1 : 0);
    check1->blockSignals(was);
  }
  enableGapInputs();
  if (PaneCount == 1) {
    Check2->setEnabled(false);
    Check2->setChecked(false);
    Frame3->hide();
  } else {
    Check2->setEnabled(true);
    Check2->setChecked(Shade::VentilatedWindow.on == 1);
    Frame3->setVisible(Check2->isChecked());
  }
  Check2->setText(Shade::LookupText(455));
  Frame3->setTitle(Shade::LookupText(455));
  Label7->setText(Shade::LookupText(133));
  Label10->setText(Shade::LookupText(456));
  Label11->setText(Shade::LookupText(457));
  Label12->setText(Shade::LookupText(458));
}

void Wind_Types::enableGapInputs() {
  // Gap 0 shows dashes and locks the ventilation inputs. The gap control itself is not in the
  // list, so the user can still choose a gap.
  const int gap = check1->value();
  const bool on = gap > 0;
  Label8->setText(on ? QString::number(gap) : QStringLiteral("-- "));
  for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Text3, V_Tcontrol, V_Flow, V_Height, Option5[0],
                                                    Option5[1], Option5[2]})
    w->setEnabled(on);
}

void Wind_Types::loadVentSettings() {
  const auto& v = Shade::VentilatedWindow;
  Text1->setText(QString::number(v.upperOpening));
  Text2->setText(QString::number(v.lowerOpening));
  Text3->setText(QString::number(v.pressureLoss));
  V_Tcontrol->setText(QString::number(v.tControl));
  V_Flow->setText(localNumber(v.flowRate));
  V_Height->setText(localNumber(v.facadeHeight));
  Check2->setChecked(v.on == 1);
  C_TControl->setChecked(v.airFromTop == 1);
  C_Flow->setChecked(v.mechanical == 1);
  C_Height->setChecked(v.heightDiffers == 1);
  // A level outside 0 to 2 leaves the buttons as they are instead of indexing past the array.
  if (v.roomLevel >= 0 && v.roomLevel <= 2) Option5[static_cast<std::size_t>(v.roomLevel)]->setChecked(true);
  check1->setValue(v.gapNumber);  // the guard keeps this from recalculating
  // Needed even after setValue, which emits nothing when the gap number is unchanged. The gap is
  // also clamped to the current range, so setupVentFrame should have set that range first.
  enableGapInputs();
}

void Wind_Types::storeVentSettings(bool atApply) {
  auto& v = Shade::VentilatedWindow;
  v.gapNumber = check1->value();
  v.on = Check2->isChecked() ? 1 : 0;
  v.airFromTop = C_TControl->isChecked() ? 1 : 0;
  v.mechanical = C_Flow->isChecked() ? 1 : 0;
  v.heightDiffers = C_Height->isChecked() ? 1 : 0;
  // An empty box gets its default just at apply: 50 for both openings, 0 for the pressure loss and
  // 10 for V_Tcontrol. In a trial calculation the same empty box reads as 0.
  auto whole = [atApply](const QLineEdit* box, int empty) {
    return atApply && box->text().trimmed().isEmpty() ? empty : boxInteger(box);
  };
  v.upperOpening = whole(Text1, 50);
  v.lowerOpening = whole(Text2, 50);
  v.pressureLoss = whole(Text3, 0);
  v.tControl = whole(V_Tcontrol, 10);
  v.flowRate = atApply && V_Flow->text().trimmed().isEmpty() ? 0.0f : boxReal(V_Flow);
  // The default height is put into the box first and then read back from it, so the user sees the
  // value that is stored.
  if (atApply && V_Height->text().trimmed().isEmpty()) V_Height->setText(localNumber(GlazedHeight()));
  v.facadeHeight = boxReal(V_Height);
  v.roomLevel = Option5[0]->isChecked() ? 0 : Option5[1]->isChecked() ? 1 : 2;
}

void Wind_Types::check1_Change() {
  enableGapInputs();
  // Guard value 6 lets a gap change start a calculation; with another value the change just
  // updates the inputs.
  if (RecalculationGuard == 6) CalculateProperties();
}

void Wind_Types::Check2_Click() {
  // The ventilated window is refused while state record 2 is active: a new tick is taken back and
  // explained, and removing a tick does nothing here.
  if (!Shade::IsWSStateRecordActive(2)) {
    Shade::VentilatedWindow.on = Check2->isChecked() ? 1 : 0;
    Frame3->setVisible(Check2->isChecked());
    {
      const bool was = check1->blockSignals(true);
      // The gap goes back to 0 with signals blocked, so the switch leads to the one direct
      // calculation below and not to a second one through check1_Change.
      check1->setValue(0);
      check1->blockSignals(was);
    }
    enableGapInputs();
    CalculateProperties();
  } else if (Check2->isChecked()) {
    Check2->setChecked(false);
    Dialogs::MsgBox(Shade::LookupText(518), Dialogs::vbOKOnly + Dialogs::vbInformation, Shade::LookupText(455));
  }
}

namespace {
// Enables again what VentBox_Change may have locked after a refused text, then sets the guard so
// that the direct call to check1_Change recalculates. A refused text can still be in its box at
// that moment, which is why the box readers clamp.
void afterOptionChange(Wind_Types& w) {
  w.check1->setEnabled(true);
  w.Check2->setEnabled(true);
  w.Command10->setEnabled(true);
  Wind_Types::RecalculationGuard = 6;
  w.check1_Change();
}
}  // namespace

void Wind_Types::C_Flow_Click() {
  const bool on = C_Flow->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{T_Flow, V_Flow, M_Flow, T_Tcontrol, V_Tcontrol, M_Tcontrol, C_TControl})
    w->setVisible(on);
  afterOptionChange(*this);
}

void Wind_Types::C_Height_Click() {
  const bool on = C_Height->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{T_Height, V_Height, M_Height, F_Room}) w->setVisible(on);
  afterOptionChange(*this);
}

void Wind_Types::Option5_Click(int index) {
  // Stored at once, because CalculateProperties can return before storeVentSettings reads the
  // buttons.
  Shade::VentilatedWindow.roomLevel = index;
  afterOptionChange(*this);
}

bool Wind_Types::CheckVentValue(QLineEdit* box) {
  const std::string t = toAnsi(box->text().trimmed());
  if (t.empty()) return false;
  // The text's form first: a number beyond the range is then refused too.
  const bool decimal = box == V_Flow || box == V_Height;
  if (!(decimal ? Shade::IsDecimalText(t) : Shade::IsDigitsText(t))) return false;
  const auto value = Shade::ParseDecimalChecked(t);
  if (!value) return false;
  if (box == Text1 || box == Text2 || box == V_Flow || box == V_Tcontrol) return *value <= 100;
  if (box == Text3) return *value <= 10;
  // V_Height has no upper limit here; its lower limit, the glazed height, is tested in
  // VentBox_Change. A box not named above is refused.
  return box == V_Height;
}

void Wind_Types::enableVentInputs(QLineEdit* refused) {
  // With a refused box, that box alone stays enabled among the ventilation boxes, so the user has
  // to correct it before going on. A null pointer lifts the lock.
  Command10->setEnabled(refused == nullptr);
  for (QLineEdit* b : ventBoxes()) b->setEnabled(refused == nullptr || b == refused);
}

void Wind_Types::VentBox_Change(QLineEdit* box) {
  // Both controls are locked before the check and stay locked on the two early returns, until a
  // later text passes or an option is changed.
  check1->setEnabled(false);
  Check2->setEnabled(false);
  if (!CheckVentValue(box)) {
    QString message;
    int title = 456;
    if (box == Text1) {
      message = Shade::LookupText(109) + QStringLiteral("  0 - 100");
    } else if (box == Text2) {
      message = Shade::LookupText(109) + QStringLiteral(" 0 - 100");
      title = 457;
    } else if (box == Text3) {
      message = Shade::LookupText(109) + QStringLiteral(" 0 - 10");
      title = 458;
    } else if (box == V_Flow || box == V_Tcontrol) {
      message = Shade::LookupText(529) + QStringLiteral(" 0 - 100");
    } else {
      message = Shade::LookupText(529);
    }
    Dialogs::MsgBox(message, Dialogs::vbOKOnly + Dialogs::vbExclamation, Shade::LookupText(title));
    enableVentInputs(box);
    return;
  }
  if (box == V_Height) {
    const double glazed = GlazedHeight();
    // A small tolerance: the typed text and the two boxes are decimal texts.
    if (Shade::ParseDecimal(toAnsi(box->text().trimmed())) < glazed - 1e-9) {
      // A height below the glazed height is shown as a lasting hint beside the inputs and not as a
      // dialog. Command10 is locked and nothing is recalculated, but the other boxes are not
      // locked by this step.
      W_Height->setText(Shade::LookupText(528) + QStringLiteral(" >= ") +
                        localNumber(glazed));
      W_Height->show();
      Command10->setEnabled(false);
      return;
    }
    W_Height->hide();
  }
  // This enables the boxes whatever the gap. The call to check1_Change must therefore come after
  // it, since enableGapInputs locks them again when the gap is 0.
  enableVentInputs(nullptr);
  check1->setEnabled(true);
  Check2->setEnabled(true);
  RecalculationGuard = 6;
  check1_Change();
}
