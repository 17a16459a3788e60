/*
 * Places a solar-cell plate, XPVup, and an optional extra panel, XPVdown, at the window, and reads
 * them back into texts. The work is done by the functions of PvAwning, which take texts and not
 * widgets, so the form and the formless RebuildOnCase share the same checks, placement and state
 * line. Texts go through GeometryChecks to placePanels and DeviceLine; ReadBackGeometry is the way
 * back. Both users work on one kept state and on ShadeDefs::PVData, where entry 1 is the panel
 * height in centimetres and entry 0 the PV area in square metres.
 */
#include "shading/awning_pv.h"
#include "foundation/units.h"

#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/fieldlimits.h"
#include "foundation/glazinglibs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "foundation/shadedefs.h"
#include "foundation/shadelibrary.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"
#include "shading/devicesurfaces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>
#include <memory>

using namespace ShadeUnits;

namespace {

constexpr double kPi = 3.14159265358979;
// The label of eboxabs, the product's slot 3: the absorptance of the
// plate's back side (the module's side facing the window).
constexpr int kBackAbsorptanceText = 496;

// A single state serves the form and PvCase alike. ForgetKeptState overwrites its contents, so
// references to it stay valid.
DeviceFormState& keptState() {
  static DeviceFormState state;
  return state;
}

std::string toAnsi(const QString& text) { return platform::toCp1252(text); }

// A box's text as the form reads it: trimmed Windows-1252 bytes, its value
// read with Val (point decimals, 0 when none) or with either separator.
std::string boxText(const QString& text) { return TORVE1::Trim(toAnsi(text)); }
// Used for the geometry and optics texts, in which GeometryChecks admits digits only. Efficiency
// and coefficient may have decimals with either separator and are therefore read with decimalOf.
double valOf(const QString& text) { return TORVE1::SafeVal(boxText(text)).value_or(0.0); }
double decimalOf(const QString& text) { return Shade::ParseDecimal(boxText(text)); }
QString localNumber(double value) { return ShadingDeviceForm::LocalNumber(value); }
// The separate float form matters for values such as those of fractionToPercent: widened to
// double, 0.1f would be 0.10000000149 and bring digits the float never held.
QString localNumber(float value) { return ShadingDeviceForm::LocalNumber(value); }
std::string fileNumber(double value) { return ShadingDeviceForm::FileNumber(value); }
QString T(int n) { return DeviceCase::T(n); }

// Round to a whole number, halves to even.
double roundWhole(double value) { return vb::Round(value); }

// The efficiency and temperature coefficient of the state line: the plain
// number form with the zero before the point (0.125, not .125).
std::string fractionField(std::string number) {
  if (number.starts_with('.')) return "0" + number;
  // substr(1) drops the sign and keeps the point, so "-.5" becomes "-0" followed by ".5".
  if (number.starts_with("-.")) return "-0" + number.substr(1);
  return number;
}

}  // namespace


const DeviceFormTable& Awning_PV::FormTable() {
  // Filled once, at the first call, and used by the form and by PvCase. Form_Load repeats kind 6
  // and position 1 as arguments, and the read-back functions look at layer 1, so these values have
  // to change together.
  static const DeviceFormTable table = [] {
    DeviceFormTable t;
    t.formName = "Awning_PV";
    t.kind = 6;
    t.position = 1;
    t.captionText = 481;
    t.formHelpTopic = 12177;
    t.productHelpTopic = 12176;
    t.missingLibraryText = 535;
    t.missingLibraryTitle = 536;
    t.fabricCheckTitle = 481;
    t.menuEntry = "mnuextPV";
    t.elements = {"XPVup", "XPVdown"};
    t.picture = "Awning_PV.png";
    return t;
  }();
  return table;
}

void Awning_PV::ForgetKeptState() { keptState() = DeviceFormState{}; }

// Gives PvCase the state the form works on, so a rebuild without the form sees and changes the
// same layers, types and reference values.
DeviceFormState& Awning_PV::KeptState() { return keptState(); }

// A snapshot of the raw texts, neither trimmed nor parsed. Later typing does not reach it, which
// lets one Apply work from one set of values.
PvAwning::Values Awning_PV::BoxValues() const {
  PvAwning::Values v;
  v.a = box_a->text();
  v.b = box_b->text();
  v.c = box_c->text();
  v.d = box_d->text();
  v.e = box_e->text();
  v.transmittance = eboxTrans->text();
  v.absorptance = eboxabs->text();
  v.emittance = eboxemitt->text();
  v.efficiency = PVMEV->text();
  v.coefficient = PVTDV->text();
  v.type = cmbType->currentText();
  return v;
}

Awning_PV::Awning_PV() : LoadedForm(FormTable(), keptState()) {
  // The PV fields are built first because buildTemplate takes their container as an argument.
  auto* own = new QWidget(this);
  auto* grid = new QGridLayout(own);
  grid->setContentsMargins(0, 0, 0, 0);
  auto label = [own](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, own);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto edit = [own](const char* name) {
    auto* e = new QLineEdit(own);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(80);
    return e;
  };
  PVMET = label("PVMET", QStringLiteral("Modulverkningsgrad"));
  PVMEV = edit("PVMEV");
  PVTDT = label("PVTDT", QStringLiteral("Temperaturkoefficient"));
  PVTDV = edit("PVTDV");
  PVVal = new QCheckBox(own);
  PVVal->setObjectName(QStringLiteral("PVVal"));
  PVValT = label("PVValT", QStringLiteral("Extra PV-panel"));
  PVDIm2 = label("PVDIm2", QString::fromUtf8("Höjd extra panel"));
  grid->addWidget(PVMET, 0, 0);
  grid->addWidget(PVMEV, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("%"), own), 0, 2);
  grid->addWidget(PVTDT, 1, 0);
  grid->addWidget(PVTDV, 1, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("%/°C"), own), 1, 2);
  grid->addWidget(PVVal, 2, 0, Qt::AlignRight);
  grid->addWidget(PVValT, 2, 1, 1, 2);
  // Qt emits clicked for the user's clicks but not for setChecked, so code that sets the tick
  // calls PVVal_Click itself, as SetPVFields and readBack do.
  connect(PVVal, &QCheckBox::clicked, this, [this] { PVVal_Click(); });

  buildTemplate({"box_a", "box_b", "box_c", "box_d", "box_e"}, own);
  box_a = box[0];
  box_b = box[1];
  box_c = box[2];
  box_d = box[3];
  box_e = box[4];
  {
    // The designer text of the panel height.
    const QSignalBlocker quiet(box_e);
    // Signals of box_e are blocked here, so the starting text is not taken for a change of the
    // geometry.
    box_e->setText(QStringLiteral("0"));
  }
  Label8 = UnitLabel(4);
  Label8->setObjectName(QStringLiteral("Label8"));
  // The panel height is labelled in the row of the hidden letter e.
  GeometryGrid()->addWidget(PVDIm2, 4, 0);
  box_ex = new QLineEdit(this);
  box_ex->setObjectName(QStringLiteral("box_ex"));
  box_ex->hide();

  // The fabric boxes and their labels under the PV names.
  eboxabs = eboxAbs;
  // An alias and not a second box: eboxabs and eboxAbs point to the same widget, whose object name
  // changes here. The same holds for the pairs below.
  eboxabs->setObjectName(QStringLiteral("eboxabs"));
  eboxemitt = eboxEmitt;
  eboxemitt->setObjectName(QStringLiteral("eboxemitt"));
  PVMTT = letterLabel[4];
  PVMTT->setObjectName(QStringLiteral("PVMTT"));
  PVMRBT = Label4;
  PVMRBT->setObjectName(QStringLiteral("PVMRBT"));
  PVEBT = Label5;
  PVEBT->setObjectName(QStringLiteral("PVEBT"));
  setWindowTitle(QStringLiteral("Solceller"));
}

// ---- Opening ---------------------------------------------------------------------------

void Awning_PV::Form_Load() {
  DeviceFormState& st = State();
  Shade::RememberFormSize(*this);
  // The letter of the panel height's row gives way to PVDIm2, which the constructor put there.
  letterLabel[3]->hide();
  box_ex->hide();
  openingPrepare();
  ShowActiveSystem(6, 1, *this);
  SetSvEnText();
  // The starting height of 50 cm has to be set before SetPVFields, which shows it through
  // PanelHeightText. It also replaces the height left by an earlier Apply; a panel found in the
  // case brings its own height in readBack.
  ShadeDefs::PVData[1] = 50;
  SetPVFields();

  setTemplateCaptions(false);
  PVMET->setText(T(483));
  PVTDT->setText(T(484));
  PVValT->setText(QStringLiteral("Extra ") + T(485));
  PVValT->setToolTip(T(505));
  PVDIm2->setText(T(489));
  PVMTT->setText(T(77));
  PVMRBT->setText(T(kBackAbsorptanceText));
  PVEBT->setText(T(497));
  setApplyCaptions(T(176));
  const int tips[] = {499, 500, 501, 502, 503};
  for (std::size_t i = 0; i < 5; ++i) box[i]->setToolTip(T(tips[i]));
  cmbType->setToolTip(T(504));

  takeGroupRollback();
  LoadTypeList();
  const Shade::DeviceElements& s = reloadElements();
  const int revup = elementNumber("Revup");
  using namespace TORVE1::SurfaceAttr;
  // The corner of the upper reveal, in millimetres, is the origin from which readBack measures c
  // and d, so both lines must come before it.
  st.Y0 = mToMm(s.AttributeValue(revup, CornerY));
  st.Z0 = mToMm(s.AttributeValue(revup, CornerZ));
  readBack();
  Shade::RememberFormSize(*this);
}

// Fills the PV boxes from layer 1 of the state. The tick set here is provisional: stored PV data
// do not tell whether there is an extra panel, so readBack clears the tick again when the case has
// a plate but no XPVdown.
void Awning_PV::SetPVFields() {
  const LayerRecord& exterior = State().layer(1);
  const PvAwning::PvFields fields = PvAwning::PvFieldsOf(exterior);
  PVMEV->setText(fields.efficiency);
  PVTDV->setText(fields.coefficient);
  if (fields.stored) {
    box_e->setText(PvAwning::PanelHeightText());
    if (!PVVal->isChecked()) {
      PVVal->setChecked(true);
      PVVal_Click();
    }
  } else {
    box_e->setText(QStringLiteral("0"));
    PVVal_Click();
  }
}

// Shows the placed device and allows its removal. Without a plate or a product the boxes keep the
// texts they have and the Delete button is disabled.
void Awning_PV::readBack() {
  const std::optional<PvAwning::ReadBack> back = PvAwning::ReadBackGeometry(*this);
  if (!back) {
    cbDelete->setEnabled(false);
    return;
  }
  box_b->setText(back->b);
  box_a->setText(back->a);
  box_c->setText(back->c);
  box_d->setText(back->d);
  if (back->panel) {
    box_e->setText(*back->panel);
  } else {
    // The zero text, the cleared tick and the click handler go together: the handler hides the
    // height box, and the 0 makes placePanels leave the panel out.
    box_e->setText(QStringLiteral("0"));
    PVVal->setChecked(false);
    PVVal_Click();
  }
  selectLayerType();
  cbDelete->setEnabled(true);
}

void Awning_PV::PVVal_Click() {
  const bool on = PVVal->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{PVDIm2, Label8, box_e}) w->setVisible(on);
  // Ticking brings back the height held in PVData and not a height typed before: with 50 stored,
  // 70 typed, then unticked and ticked again, the box shows 50.
  box_e->setText(on ? PvAwning::PanelHeightText() : QStringLiteral("0"));
}

// ---- State line -------------------------------------------------------------------------

std::string Awning_PV::ownDeviceLine(const LayerRecord& record) const {
  // PvCase overrides the same function with its own texts, so both ways write the line through
  // DeviceLine.
  return PvAwning::DeviceLine(record, BoxValues());
}

// ---- Checks ------------------------------------------------------------------------------

bool Awning_PV::ValueOk(const QString& text) const { return PvAwning::ValueOk(text); }

bool Awning_PV::ValueOkInteger(const QString& text) const { return PvAwning::ValueOkInteger(text); }

// The checks of the product values alone. Unlike GeometryChecks they accept decimals, read the
// boxes at the time a row is tested, and also require a type name and a text in Text1.
CheckTable Awning_PV::fabricChecks() {
  auto line = [](std::initializer_list<QString> pieces) {
    // The pieces are copied into a vector because the array behind an initializer_list ends with
    // the full expression, while the returned function is called later.
    return [pieces = std::vector<QString>(pieces)] {
      QString text;
      for (const QString& p : pieces) text += p;
      return text;
    };
  };
  auto syntax = [this](const QLineEdit* b) {
    return [this, b] { return b->text().trimmed().isEmpty() || !ValueOk(b->text().trimmed()); };
  };
  auto val = [](const QLineEdit* b) { return valOf(b); };
  CheckTable table;
  table.title = T(481);
  CheckPhase syntaxPhase;
  syntaxPhase.runsAlways = true;
  syntaxPhase.rows = {
      {syntax(eboxTrans), line({T(77), QStringLiteral(" "), T(161)}), 6},
      {syntax(eboxabs), line({T(kBackAbsorptanceText), QStringLiteral(" "), T(161)}), 7},
      {syntax(eboxemitt), line({T(52), QStringLiteral(" "), T(161)}), 8},
  };
  CheckPhase rangePhase;
  rangePhase.runsAlways = true;
  rangePhase.rows = {
      {[=, this] { return val(eboxTrans) < 0 || val(eboxTrans) > 100; }, line({T(77), QStringLiteral("  >= 0 - <= 100")}), 14},
      {[=, this] { return val(eboxabs) < 0 || val(eboxabs) > 100; }, line({T(kBackAbsorptanceText), QStringLiteral("  >= 0 - <= 100")}), 15},
      {[=, this] { return val(eboxemitt) < 1 || val(eboxemitt) > 100; }, line({T(52), QStringLiteral(" >= 1 - <= 100")}), 16},
      {[=, this] {
         // Each share may be within its own range while the sum is not: 60 and 50 pass singly and
         // fail here with 110.
         const double sum = val(eboxTrans) + val(eboxabs);
         return sum < 0 || sum > 100;
       },
       line({T(77), QStringLiteral("+"), T(kBackAbsorptanceText), QStringLiteral(" >= 0 - <= 100")}), 17},
      {[this] { return cmbType->currentText().isEmpty(); }, line({T(100)}), 18},
      {[this] { return Text1->toPlainText().isEmpty(); }, line({T(163)}), 19},
  };
  table.phases = {syntaxPhase, rangePhase};
  // Pairs a row's number with the box that gets the focus. Row 19 has no entry.
  table.focus = {{6, eboxTrans}, {14, eboxTrans}, {17, eboxTrans}, {7, eboxabs}, {15, eboxabs},
                 {8, eboxemitt}, {16, eboxemitt}, {18, cmbType}};
  return table;
}

bool Awning_PV::CheckGeometry() {
  // The table refers to the fields of this object, so it has to live until RunCheck has returned.
  const PvAwning::Values values = BoxValues();
  return RunCheck(PvAwning::GeometryChecks(
      values, {{1, box_a},     {9, box_a},      {2, box_b},     {10, box_b},    {3, box_c},      {11, box_c},
               {4, box_d},     {12, box_d},     {5, box_e},     {13, box_e},    {6, eboxTrans},  {14, eboxTrans},
               {17, eboxTrans}, {7, eboxabs},   {15, eboxabs},  {8, eboxemitt}, {16, eboxemitt}, {18, PVMEV},
               {19, PVTDV},    {28, cmbType}}));
}

bool Awning_PV::CheckFabric() { return RunCheck(fabricChecks()); }

// ---- Apply and Remove ----------------------------------------------------------------------

ShadingDeviceForm::ApplySteps Awning_PV::applySteps() {
  // Kept in a member because the returned steps hold a reference to it and run after this function
  // has ended; a local copy would be gone by then. The check reads the boxes anew through
  // CheckGeometry.
  applied_ = BoxValues();
  return PvAwning::ApplyStepsFor(*this, applied_, [this] { return CheckGeometry(); });
}

ShadingDeviceForm::RemoveSteps Awning_PV::removeSteps() { return {{"XPVdown", "XPVup"}, {}}; }

// ---- The form's work on its texts ------------------------------------------------------------

namespace PvAwning {

bool ValueOk(const QString& text) { return ShadingDeviceForm::NumberCharsOk(text, true, false, false); }

bool ValueOkInteger(const QString& text) { return Shade::IsDigitsText(toAnsi(text)); }

// Turns the stored fractions into the per cent of the boxes, 0.125 into 12.5. A layer without PV
// data gets the starting values 10 and 0.04, and stored is false so that callers can tell the two
// cases apart.
PvFields PvFieldsOf(const LayerRecord& exterior) {
  if (exterior.pvFlag == 1)
    return {localNumber(fractionToPercent(exterior.pvEfficiency)),
            localNumber(fractionToPercent(exterior.pvTempDependence)), true};
  return {localNumber(Shade::ParseDecimal("10.0")), localNumber(Shade::ParseDecimal("0.04")), false};
}

// The height passes through the file's number form before it is written with the user's separator,
// so the text shows no more digits than a file number has.
QString PanelHeightText() { return localNumber(Shade::ParseDecimal(fileNumber(ShadeDefs::PVData[1]))); }

// The per cent texts become fractions here, "12.5" being written as 0.125; PvFieldsOf multiplies
// by 100 on the way back. Kind, position and product come from the record, so they must be set in
// the layer before the line is made.
std::string DeviceLine(const LayerRecord& record, const Values& values) {
  return "2," + vb::PrintForm(record.kind) + "," + vb::PrintForm(record.position) + "," +
         vb::PrintForm(record.productId) + ",0,-1,1," +
         fractionField(fileNumber(percentToFraction(decimalOf(values.efficiency)))) + "," +
         fractionField(fileNumber(percentToFraction(decimalOf(values.coefficient)))) + ",0,0,0,0,0";
}

// Builds the checks for the form and for the rebuild without it. The rows keep references to v and
// not copies, so the caller must keep v alive and unchanged until the check has run. An empty
// focus list is allowed: RebuildOnCase has no boxes to point to.
CheckTable GeometryChecks(const Values& v, std::vector<std::pair<int, QWidget*>> focus) {
  // Empty, or not all digits.
  auto syntax = [](const QString& text) {
    // The parameter is itself a reference, so the returned function reaches the field of v that
    // was passed in; a temporary text must not be passed here.
    return [&text] { return text.trimmed().isEmpty() || !ValueOkInteger(text.trimmed()); };
  };
  auto line = [](std::initializer_list<QString> pieces) {
    return [pieces = std::vector<QString>(pieces)] {
      QString text;
      for (const QString& p : pieces) text += p;
      return text;
    };
  };
  // The limits of the PV lines, written as signed numbers (" 100", " 1").
  const QString efficiencyLine = T(487) + QStringLiteral(" ") + QString::fromStdString(vb::Str(Shade::ParseDecimal("100.0")));
  const QString coefficientLine = T(488) + QStringLiteral(" ") + QString::fromStdString(vb::Str(Shade::ParseDecimal("1.0")));
  auto pvSyntax = [](const QString& text) {
    // One number: "1.2.3" passes the character test but would be written as 1.2.
    return [&text] {
      const QString t = text.trimmed();
      return t.isEmpty() || !ValueOk(t) || !ShadingDeviceForm::IsOneNumber(t);
    };
  };
  auto pvRange = [](const QString& text, double high) {
    return [&text, high] {
      // Both limits are allowed: an efficiency of 100 and a coefficient of 1 pass, and so does 0.
      const double value = decimalOf(text);
      return value < 0 || value > high;
    };
  };
  // The rows capture this pointer by value. Capturing v by value would copy the whole set of texts
  // into each row.
  const Values* values = &v;

  CheckTable table;
  table.title = T(111);
  CheckPhase syntaxPhase;
  syntaxPhase.runsAlways = true;
  // The number in each row is the key into focus. Efficiency uses 18 for its syntax, its range and
  // the sum with the transmittance, so all three lead to the same box.
  syntaxPhase.rows = {
      {syntax(v.a), line({T(108), QStringLiteral(" a "), T(161), T(127)}), 1},
      {syntax(v.b), line({T(108), QStringLiteral(" b "), QStringLiteral(" >= 0 ; <= 90")}), 2},
      {syntax(v.c), line({T(108), QStringLiteral(" c "), T(161)}), 3},
      {syntax(v.d), line({T(108), QStringLiteral(" d "), T(161)}), 4},
      {[values] { return !ValueOkInteger(values->e.trimmed()); }, line({T(503)}), 5},
      {[values] { return values->type.trimmed().isEmpty(); }, line({T(164)}), 28},
      {syntax(v.transmittance), line({T(77), QStringLiteral(" "), T(161)}), 6},
      {syntax(v.absorptance), line({T(kBackAbsorptanceText), QStringLiteral(" "), T(161)}), 7},
      {syntax(v.emittance), line({T(52), QStringLiteral(" "), T(161)}), 8},
      {pvSyntax(v.efficiency), line({efficiencyLine}), 18, true},
      {pvRange(v.efficiency, 100.0), line({efficiencyLine}), 18, false, 18},
      {pvSyntax(v.coefficient), line({coefficientLine}), 19, true},
      {pvRange(v.coefficient, 1.0), line({coefficientLine}), 19, false, 19},
  };
  // The lengths stay within what VAK's shadow polygons hold (FieldLimits).
  constexpr int most = TORVE1::FieldLimits::kDeviceLengthMaxCm;
  const QString atMost = QString::number(most);
  CheckPhase rangePhase;
  // For the plate b may be 0 or 90, unlike the fabric awning's angle: the placement only
  // multiplies by sine and cosine and never divides. At 0 the plate hangs flat along the wall, at
  // 90 it stands straight out.
  rangePhase.rows = {
      {[values] { return valOf(values->a) <= 0; }, line({T(108), QStringLiteral(" a "), T(127)}), 9},
      {[values] { return valOf(values->a) > most; }, line({T(108), QStringLiteral(" a <= "), atMost}), 9},
      {[values] { return valOf(values->b) < 0 || valOf(values->b) > 90; },
       line({T(108), QStringLiteral(" b "), QStringLiteral(" >= 0 ; <= 90")}), 10},
      {[values] { return valOf(values->c) < 0; }, line({T(108), QStringLiteral(" c >= 0 ")}), 11},
      {[values] { return valOf(values->c) > most; }, line({T(108), QStringLiteral(" c <= "), atMost}), 11},
      {[values] { return valOf(values->d) < 0; }, line({T(108), QStringLiteral(" d >= 0 ")}), 12},
      {[values] { return valOf(values->d) > most; }, line({T(108), QStringLiteral(" d <= "), atMost}), 12},
      {[values] { return valOf(values->e) < 0; }, line({T(503)}), 13},
      {[values] { return valOf(values->e) > most; }, line({T(108), QStringLiteral(" e <= "), atMost}), 13},
      {[values] { return valOf(values->transmittance) < 0 || valOf(values->transmittance) > 100; },
       line({T(77), QStringLiteral(" >= 0 - <= 100")}), 14},
      {[values] { return valOf(values->absorptance) < 0 || valOf(values->absorptance) > 100; },
       line({T(kBackAbsorptanceText), QStringLiteral("  >= 0 - <= 100")}), 15},
      {[values] { return valOf(values->emittance) < 1 || valOf(values->emittance) > 100; },
       line({T(52), QStringLiteral(" >= 1 - <= 100")}), 16},
      {[values] {
         const double sum = valOf(values->transmittance) + valOf(values->absorptance);
         return sum < 0 || sum > 100;
       },
       line({T(77), QStringLiteral("+"), T(kBackAbsorptanceText), QStringLiteral(" >= 0 - <= 100")}), 17},
  };
  // Efficiency plus module transmittance: what the plate lets through and
  // turns into power together cannot pass 90 %.
  CheckPhase sumPhase;
  // The limit itself passes: 15 and 75 give 90 and are accepted, 15 and 76 are refused.
  sumPhase.rows = {
      {[values] { return decimalOf(values->efficiency) + valOf(values->transmittance) > 90; },
       line({T(483), QStringLiteral("+"), T(77), QStringLiteral(" >= 0 - <= 90")}), 18},
  };
  table.phases = {syntaxPhase, rangePhase, sumPhase};
  table.focus = std::move(focus);
  return table;
}

// Undoes placePanels and gives box texts; it writes nothing to the case. The result is empty
// unless the case has both the plate element and a product in layer 1. The state's Y0 and Z0 must
// hold the corner of the upper reveal before the call.
std::optional<ReadBack> ReadBackGeometry(DeviceCase& work) {
  const DeviceFormState& st = work.State();
  const Shade::DeviceElements& s = work.elements();
  using namespace TORVE1::SurfaceAttr;
  const int up = work.elementNumber("XPVup");
  if (up == 0 || st.layer(1).productId <= 0) return std::nullopt;
  ReadBack back;
  const double bUp = s.AttributeValue(up, DimB);
  // The plate is stored with the zenith angle 90 - b, so a stored 60 shows as a tilt of 30.
  const double tilt = roundWhole(90.0 - s.AttributeValue(up, ZenithAngle));
  back.b = localNumber(tilt);
  back.a = localNumber(mmToCm(roundWhole(mToMm(bUp))));
  back.c = localNumber(mmToCm(roundWhole(st.Y0 - mToMm(s.AttributeValue(up, CornerY)))));
  // The tilt as its box shows it.
  const double shownTilt = valOf(back.b);
  // The corner lies a * cos(b) below the upper edge, so this length is added back. A plate of 1000
  // mm at 60 degrees with its corner at 2200 and Z0 at 2500 gives 2200 + 500 - 2500 = 200, shown
  // as 20. Using the rounded tilt keeps d in step with the angle the next Apply will read.
  back.d = localNumber(mmToCm(
      roundWhole(mToMm(s.AttributeValue(up, CornerZ)) + mToMm(bUp) * std::cos(shownTilt * kPi / 180.0) - st.Z0)));
  const int down = work.elementNumber("XPVdown");
  // The panel height is not rounded to whole millimetres as the other lengths are. Without an
  // XPVdown the member stays empty, which tells the callers to clear the tick.
  if (down > 0) back.panel = localNumber(mmToCm(mToMm(s.AttributeValue(down, DimB))));
  return back;
}

namespace {

// The PV elements placed from the texts; their area into pvArea. False
// when the element form refused.
bool placePanels(DeviceCase& work, const Values& v, double& pvArea) {
  DeviceFormState& st = work.State();
  const Shade::DeviceElements& s = work.elements();
  using namespace TORVE1::SurfaceAttr;
  const int revup = work.elementNumber("Revup");
  const int revdown = work.elementNumber("Revdown");

  // The boxes in millimetres and degrees.
  const double a = cmToMmByTen(valOf(v.a));
  const double c = cmToMmByTen(valOf(v.c));
  const double d = cmToMmByTen(valOf(v.d));
  const double e = cmToMmByTen(valOf(v.e));
  const double b = valOf(v.b);
  // How far the outer edge stands from the wall, and below it how far that edge lies under the
  // upper one: 1000 mm at 30 degrees gives 500 and 866.
  const double sine = a * std::sin(b * kPi / 180.0);
  const double cosine = a * std::cos(b * kPi / 180.0);
  const double xr = mToMm(s.AttributeValue(revup, CornerX));
  const double yr = mToMm(s.AttributeValue(revup, CornerY));
  const double zr = mToMm(s.AttributeValue(revup, CornerZ));
  const double xd = mToMm(s.AttributeValue(revdown, CornerX));
  const double zd = mToMm(s.AttributeValue(revdown, CornerZ));
  st.W = mToMm(s.AttributeValue(revdown, DimA));

  const std::string transmittance = Shade::ToPointDecimal(boxText(v.transmittance));
  const std::string frontAbsorptance = fileNumber(decimalOf(v.absorptance));
  const std::string emittance = Shade::ToPointDecimal(boxText(v.emittance));
  // The plate reaches c beyond the opening on both sides: c 100 and W 1200 give 1.4 m.
  const double width = mmToM(2.0 * c) + mmToM(st.W);

  // The PV plate: its corner is the left end of the outer edge; it rises
  // from there to its upper edge at the wall. The PV area is that of the
  // sides as typed.
  if (!work.makeCurrent("XPVup")) return false;
  const std::string widthText = fileNumber(width);
  const std::string lengthText = fileNumber(mmToM(a));
  // setAttribute works on the element that makeCurrent chose last, so the plate's attributes must
  // all be set before XPVdown is made current.
  work.setAttribute(DimA, widthText);
  work.setAttribute(DimB, lengthText);
  // Assigned and not added, so a repeated placement starts anew. The texts are parsed back to make
  // the area agree with the digits written to the element: 1.4 by 1 gives 1.4.
  pvArea = Shade::ParseDecimal(widthText) * Shade::ParseDecimal(lengthText);
  work.setAttribute(CornerX, fileNumber(mmToM(xr + sine)));
  work.setAttribute(CornerY, fileNumber(mmToM(yr) - mmToM(c)));
  work.setAttribute(CornerZ, fileNumber(mmToM(d + zr - cosine)));
  work.setAttribute(ZenithAngle, fileNumber(90.0 - b));
  // MainAbsBack receives the transmittance and MainAbsFront the absorptance from the box. The
  // extra panel below is filled in the same pattern, so the two blocks have to change together.
  work.setAttribute(MainAbsBack, transmittance);
  work.setAttribute(MainAbsFront, frontAbsorptance);
  work.setAttribute(MainEmmFront, emittance);
  work.setAttribute(MainEmmBack, emittance);

  // The extra panel, standing in the plane of the lower reveal.
  if (work.elementNumber("XPVdown") > 0 && e < 1 && !work.removeElements({"XPVdown"})) return false;
  // The height is in millimetres here, so a typed 1 cm arrives as 10 and gives a panel, while 0
  // gives none. A panel from an earlier Apply has already been removed in that case.
  if (e >= 1) {
    if (!work.makeCurrent("XPVdown")) return false;
    const std::string heightText = fileNumber(mmToM(e));
    work.setAttribute(DimA, widthText);
    work.setAttribute(DimB, heightText);
    // Adds the panel to the plate's area: with 1.4 from the plate and a panel of 1.4 by 0.5 the
    // sum is 2.1.
    pvArea = Shade::ParseDecimal(widthText) * Shade::ParseDecimal(heightText) + pvArea;
    work.setAttribute(CornerX, fileNumber(mmToM(xd)));
    work.setAttribute(CornerY, fileNumber(mmToM(st.Y0 - c)));
    // The corner is at the lower edge, so the panel's upper edge meets the corner height of
    // Revdown: a height of 500 with zd at 800 puts the corner at 300.
    work.setAttribute(CornerZ, fileNumber(mmToM(zd - e)));
    work.setAttribute(ZenithAngle, fileNumber(90.0));
    work.setAttribute(MainAbsBack, fileNumber(decimalOf(v.transmittance)));
    work.setAttribute(MainAbsFront, frontAbsorptance);
    work.setAttribute(MainEmmFront, emittance);
    work.setAttribute(MainEmmBack, emittance);
  }
  return true;
}

// The form's case work without the form: the state line from the texts.
class PvCase final : public DeviceCase {
 public:
  // Takes the form's table and kept state, so it needs no window. The texts in values must be
  // filled before applyDevice runs, as the state line is made from them.
  PvCase() : DeviceCase(Awning_PV::FormTable(), Awning_PV::KeptState()) {}
  Values values;
  std::string ownDeviceLine(const LayerRecord& record) const override { return DeviceLine(record, values); }
};

}  // namespace

// Puts together the steps for DeviceCase::applyDevice. The steps refer to work and values, so both
// must outlive them. The area is shared by two separate functions, the placement that computes it
// and the last step that stores it, and therefore lives in a shared_ptr.
DeviceCase::ApplySteps ApplyStepsFor(DeviceCase& work, const Values& values, std::function<bool()> check) {
  // Stored as the steps are built. PanelHeightText then returns this height until Form_Load or
  // ReadOpening sets 50 again.
  ShadeDefs::PVData[1] = decimalOf(values.e);
  // The PV area of the elements as written, kept once the device is applied.
  auto area = std::make_shared<double>(0.0);
  return {std::move(check), {"Revup", "Revdown"},
          [&work, &values, area] { return placePanels(work, values, *area); },
          [area] { ShadeDefs::PVData[0] = *area; }};
}

// Does without a window what Form_Load does with one, in the same order, and returns the texts the
// boxes would hold. Where no plate, product or library is found it returns early with fields left
// empty; the syntax rows and the type row of GeometryChecks refuse such empty texts, so nothing is
// placed from them.
Values ReadOpening(DeviceCase& work) {
  DeviceFormState& st = work.State();
  const DeviceFormTable& table = work.Table();
  Values v;
  bool panel = false;  // PVVal
  // A geometry box whose text changes marks the form changed.
  auto setBox = [&st](QString& box, const QString& text) {
    // An unchanged text counts as no change, just as a QLineEdit emits no textChanged when it is
    // given the text it already has.
    if (box == text) return;
    box = text;
    st.FormChanged = true;
  };
  // The counterpart of PVVal_Click without the hiding and showing of widgets; the local panel
  // stands for the tick.
  auto panelClick = [&] { setBox(v.e, panel ? PanelHeightText() : QStringLiteral("0")); };

  // The opening's preparation and the active system's reading.
  ShadeDefs::NewTypeMode = 0;
  ShadeDefs::FabricClassSuffix = QStringLiteral(" - ") + T(380);
  work.SetFunctionNames();
  work.readActiveSystem();

  // The PV data of the state line.
  ShadeDefs::PVData[1] = 50;
  const PvFields fields = PvFieldsOf(st.layer(1));
  v.efficiency = fields.efficiency;
  v.coefficient = fields.coefficient;
  if (fields.stored) {
    setBox(v.e, PanelHeightText());
    if (!panel) {
      panel = true;
      panelClick();
    }
  } else {
    setBox(v.e, QStringLiteral("0"));
    panelClick();
  }

  // The rollback copy, the supplier of the case's device and its type list.
  work.takeGroupRollback();
  std::vector<std::string> suppliers;
  int supplier = 0;
  if (Shade::SupplierCount != 0) {
    suppliers = Shade::SupplierEntries(table.kind, table.position);
    // Gives the index of the case's supplier. The index is tested against the list before use
    // below, so a supplier that is not listed leads to an empty entry and not to a read outside
    // the vector.
    Shade::CaseSupplierEntry(suppliers, supplier, table.kind, table.position);
  }
  const std::string supplierEntry =
      supplier >= 0 && supplier < static_cast<int>(suppliers.size()) ? suppliers[static_cast<std::size_t>(supplier)]
                                                                    : std::string();
  const bool libraryFound = work.readTypeList(toAnsi(platform::fromCp1252(supplierEntry)));
  // The message does not end the reading: the geometry is still read back, but no type is chosen
  // further down.
  if (!libraryFound) Dialogs::MsgBox(T(table.missingLibraryText), Dialogs::vbInformation, T(table.missingLibraryTitle));

  // The element table and the reference values of the upper reveal.
  const Shade::DeviceElements& s = work.reloadElements();
  const int revup = work.elementNumber("Revup");
  using namespace TORVE1::SurfaceAttr;
  // ReadBackGeometry subtracts from these two, so they are set before it is called.
  st.Y0 = mToMm(s.AttributeValue(revup, CornerY));
  st.Z0 = mToMm(s.AttributeValue(revup, CornerZ));

  // The read-back of the plate and the panel, and the case's product.
  const std::optional<ReadBack> back = ReadBackGeometry(work);
  if (!back) return v;
  setBox(v.b, back->b);
  setBox(v.a, back->a);
  setBox(v.c, back->c);
  setBox(v.d, back->d);
  if (back->panel) {
    setBox(v.e, *back->panel);
  } else {
    setBox(v.e, QStringLiteral("0"));
    panel = false;
    panelClick();
  }
  // The index counts from 1, and 0 or less means that the product is not listed; hence the - 1
  // when the vector is read.
  const int index = Shade::FindShadeType(st.layer(table.position).productId, st.ShadeTypes);
  if (index <= 0 || !libraryFound) return v;
  const Shade::ShadeType& type = st.ShadeTypes[static_cast<std::size_t>(index - 1)];
  // Positions 0, 2 and 7 of the optics are the transmittance, the back absorptance and the
  // emittance, in the order of the three texts set below.
  st.TypeOptics = {type.Optics[0], type.Optics[2], type.Optics[7]};
  v.transmittance = localNumber(type.Optics[0]);
  v.absorptance = localNumber(type.Optics[2]);
  v.emittance = localNumber(type.Optics[7]);
  // The type chosen as the list's entry: the guard text, the fabric-class
  // file of a name with a class word, the layer's product.
  const std::string entry = Shade::FormatDecimal(type.Id, "0#", ".") + "| " + type.Name;
  v.type = platform::fromCp1252(entry);
  ShadeDefs::ComboTextGuard = v.type;
  std::string namePart = entry.substr(entry.find('|') + 1);
  // The blank after the bar has to go first, since the test below looks for a blank inside the
  // name and would otherwise find this one each time. A name of blanks only becomes empty.
  namePart.erase(0, namePart.find_first_not_of(' ') == std::string::npos ? namePart.size()
                                                                           : namePart.find_first_not_of(' '));
  if (table.fabricClasses != DeviceFormTable::FabricClasses::Never && namePart.find(' ') != std::string::npos) {
    const auto file = Shade::FabricClassFile(namePart);
    // Without a class file the text is emptied, so that a file found for an earlier type does not
    // remain.
    ShadeDefs::FabricClassFile = file ? file->string() : std::string();
  }
  st.FormChanged = true;
  // The entry's id is the product's, which is the layer's (above 0).
  LayerRecord& record = st.layer(table.position);
  // DeviceLine prints these three fields, so they are brought up to date before the device is
  // applied.
  record.kind = table.kind;
  record.position = table.position;
  record.productId = type.Id;
  return v;
}

bool RebuildOnCase() {
  PvCase work;
  // The texts are stored in work because they are used twice: the steps refer to them and
  // ownDeviceLine prints from them.
  work.values = ReadOpening(work);
  const Values& values = work.values;
  // Runs the form's own checks and placement, with no boxes to focus and no parent window for the
  // message. The result is that of applyDevice.
  return work.applyDevice(ApplyStepsFor(work, values, [&values] {
    return ShadingDeviceForm::ShowCheck(GeometryChecks(values, {}), nullptr).ok;
  }));
}

}  // namespace PvAwning
