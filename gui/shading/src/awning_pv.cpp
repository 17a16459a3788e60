#include "shading/awning_pv.h"
#include "foundation/units.h"

#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "foundation/shadedefs.h"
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

DeviceFormState& keptState() {
  static DeviceFormState state;
  return state;
}

std::string toAnsi(const QString& text) { return platform::toCp1252(text); }

// Round to a whole number, halves to even.
double roundWhole(double value) { return vb::Round(value); }

// The efficiency and temperature coefficient of the state line: the plain
// number form with the zero before the point (0.125, not .125).
std::string fractionField(std::string number) {
  if (number.starts_with('.')) return "0" + number;
  if (number.starts_with("-.")) return "-0" + number.substr(1);
  return number;
}

}  // namespace


const DeviceFormTable& Awning_PV::FormTable() {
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

Awning_PV::Awning_PV() : LoadedForm(FormTable(), keptState()) {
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
  letterLabel[3]->hide();
  box_ex->hide();
  openingPrepare();
  ShowActiveSystem(6, 1, *this);
  SetSvEnText();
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
  st.Y0 = mToMm(s.AttributeValue(revup, CornerY));
  st.Z0 = mToMm(s.AttributeValue(revup, CornerZ));
  readBack();
  Shade::RememberFormSize(*this);
}

void Awning_PV::SetPVFields() {
  const LayerRecord& exterior = State().layer(1);
  if (exterior.pvFlag == 1) {
    PVMEV->setText(LocalNumber(fractionToPercent(exterior.pvEfficiency)));
    PVTDV->setText(LocalNumber(fractionToPercent(exterior.pvTempDependence)));
    box_e->setText(LocalNumber(Shade::ParseDecimal(FileNumber(ShadeDefs::PVData[1]))));
    if (!PVVal->isChecked()) {
      PVVal->setChecked(true);
      PVVal_Click();
    }
  } else {
    PVMEV->setText(LocalNumber(Shade::ParseDecimal("10.0")));
    PVTDV->setText(LocalNumber(Shade::ParseDecimal("0.04")));
    box_e->setText(QStringLiteral("0"));
    PVVal_Click();
  }
}

void Awning_PV::readBack() {
  DeviceFormState& st = State();
  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  const int up = elementNumber("XPVup");
  if (up == 0 || st.layer(1).productId <= 0) {
    cbDelete->setEnabled(false);
    return;
  }
  const double bUp = s.AttributeValue(up, DimB);
  const double tilt = roundWhole(90.0 - s.AttributeValue(up, ZenithAngle));
  box_b->setText(LocalNumber(tilt));
  box_a->setText(LocalNumber(mmToCm(roundWhole(mToMm(bUp)))));
  box_c->setText(LocalNumber(mmToCm(roundWhole(st.Y0 - mToMm(s.AttributeValue(up, CornerY))))));
  const double shownTilt = valOf(box_b);
  box_d->setText(LocalNumber(
      mmToCm(roundWhole(mToMm(s.AttributeValue(up, CornerZ)) + mToMm(bUp) * std::cos(shownTilt * kPi / 180.0) - st.Z0))));
  const int down = elementNumber("XPVdown");
  if (down > 0) {
    box_e->setText(LocalNumber(mmToCm(mToMm(s.AttributeValue(down, DimB)))));
  } else {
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
  box_e->setText(on ? LocalNumber(Shade::ParseDecimal(FileNumber(ShadeDefs::PVData[1]))) : QStringLiteral("0"));
}

// ---- State line -------------------------------------------------------------------------

std::string Awning_PV::ownDeviceLine(const LayerRecord& record) const {
  return "2," + vb::PrintForm(record.kind) + "," + vb::PrintForm(record.position) + "," +
         vb::PrintForm(record.productId) + ",0,-1,1," + fractionField(FileNumber(percentToFraction(decimalOf(PVMEV)))) + "," +
         fractionField(FileNumber(percentToFraction(decimalOf(PVTDV)))) + ",0,0,0,0,0";
}

// ---- Checks ------------------------------------------------------------------------------

bool Awning_PV::ValueOk(const QString& text) const { return NumberCharsOk(text, true, false, false); }

bool Awning_PV::ValueOkInteger(const QString& text) const { return Shade::IsDigitsText(toAnsi(text)); }

CheckTable Awning_PV::geometryChecks() {
  auto trimmed = [](const QLineEdit* b) { return b->text().trimmed(); };
  // Empty, or not all digits.
  auto syntax = [this, trimmed](const QLineEdit* b) {
    return [this, trimmed, b] { return trimmed(b).isEmpty() || !ValueOkInteger(trimmed(b)); };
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
  auto pvSyntax = [this, trimmed](const QLineEdit* b) {
    // One number: "1.2.3" passes the character test but would be written as 1.2.
    return [this, trimmed, b] { return trimmed(b).isEmpty() || !ValueOk(trimmed(b)) || !IsOneNumber(trimmed(b)); };
  };
  auto pvRange = [](const QLineEdit* b, double high) {
    return [b, high] {
      const double v = decimalOf(b);
      return v < 0 || v > high;
    };
  };
  auto val = [](const QLineEdit* b) { return valOf(b); };

  CheckTable table;
  table.title = T(111);
  CheckPhase syntaxPhase;
  syntaxPhase.runsAlways = true;
  syntaxPhase.rows = {
      {syntax(box_a), line({T(108), QStringLiteral(" a "), T(161), T(127)}), 1},
      {syntax(box_b), line({T(108), QStringLiteral(" b "), QStringLiteral(" >= 0 ; <= 90")}), 2},
      {syntax(box_c), line({T(108), QStringLiteral(" c "), T(161)}), 3},
      {syntax(box_d), line({T(108), QStringLiteral(" d "), T(161)}), 4},
      {[this, trimmed] { return !ValueOkInteger(trimmed(box_e)); }, line({T(503)}), 5},
      {[this] { return cmbType->currentText().trimmed().isEmpty(); }, line({T(164)}), 28},
      {syntax(eboxTrans), line({T(77), QStringLiteral(" "), T(161)}), 6},
      {syntax(eboxabs), line({T(kBackAbsorptanceText), QStringLiteral(" "), T(161)}), 7},
      {syntax(eboxemitt), line({T(52), QStringLiteral(" "), T(161)}), 8},
      {pvSyntax(PVMEV), line({efficiencyLine}), 18, true},
      {pvRange(PVMEV, 100.0), line({efficiencyLine}), 18, false, 18},
      {pvSyntax(PVTDV), line({coefficientLine}), 19, true},
      {pvRange(PVTDV, 1.0), line({coefficientLine}), 19, false, 19},
  };
  // The lengths stay within what VAK's shadow polygons hold (FieldLimits).
  const int most = TORVE1::FieldLimits::kDeviceLengthMaxCm;
  const QString atMost = QString::number(most);
  CheckPhase rangePhase;
  rangePhase.rows = {
      {[=, this] { return val(box_a) <= 0; }, line({T(108), QStringLiteral(" a "), T(127)}), 9},
      {[=, this] { return val(box_a) > most; }, line({T(108), QStringLiteral(" a <= "), atMost}), 9},
      {[=, this] { return val(box_b) < 0 || val(box_b) > 90; }, line({T(108), QStringLiteral(" b "), QStringLiteral(" >= 0 ; <= 90")}), 10},
      {[=, this] { return val(box_c) < 0; }, line({T(108), QStringLiteral(" c >= 0 ")}), 11},
      {[=, this] { return val(box_c) > most; }, line({T(108), QStringLiteral(" c <= "), atMost}), 11},
      {[=, this] { return val(box_d) < 0; }, line({T(108), QStringLiteral(" d >= 0 ")}), 12},
      {[=, this] { return val(box_d) > most; }, line({T(108), QStringLiteral(" d <= "), atMost}), 12},
      {[=, this] { return val(box_e) < 0; }, line({T(503)}), 13},
      {[=, this] { return val(box_e) > most; }, line({T(108), QStringLiteral(" e <= "), atMost}), 13},
      {[=, this] { return val(eboxTrans) < 0 || val(eboxTrans) > 100; }, line({T(77), QStringLiteral(" >= 0 - <= 100")}), 14},
      {[=, this] { return val(eboxabs) < 0 || val(eboxabs) > 100; }, line({T(kBackAbsorptanceText), QStringLiteral("  >= 0 - <= 100")}), 15},
      {[=, this] { return val(eboxemitt) < 1 || val(eboxemitt) > 100; }, line({T(52), QStringLiteral(" >= 1 - <= 100")}), 16},
      {[=, this] {
         const double sum = val(eboxTrans) + val(eboxabs);
         return sum < 0 || sum > 100;
       },
       line({T(77), QStringLiteral("+"), T(kBackAbsorptanceText), QStringLiteral(" >= 0 - <= 100")}), 17},
  };
  // Efficiency plus module transmittance: what the plate lets through and
  // turns into power together cannot pass 90 %.
  CheckPhase sumPhase;
  sumPhase.rows = {
      {[=, this] { return decimalOf(PVMEV) + val(eboxTrans) > 90; },
       line({T(483), QStringLiteral("+"), T(77), QStringLiteral(" >= 0 - <= 90")}), 18},
  };
  table.phases = {syntaxPhase, rangePhase, sumPhase};
  table.focus = {{1, box_a},     {9, box_a},     {2, box_b},    {10, box_b},    {3, box_c},     {11, box_c},
                 {4, box_d},     {12, box_d},    {5, box_e},    {13, box_e},    {6, eboxTrans}, {14, eboxTrans},
                 {17, eboxTrans}, {7, eboxabs},  {15, eboxabs}, {8, eboxemitt}, {16, eboxemitt}, {18, PVMEV},
                 {19, PVTDV},    {28, cmbType}};
  return table;
}

CheckTable Awning_PV::fabricChecks() {
  auto line = [](std::initializer_list<QString> pieces) {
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
         const double sum = val(eboxTrans) + val(eboxabs);
         return sum < 0 || sum > 100;
       },
       line({T(77), QStringLiteral("+"), T(kBackAbsorptanceText), QStringLiteral(" >= 0 - <= 100")}), 17},
      {[this] { return cmbType->currentText().isEmpty(); }, line({T(100)}), 18},
      {[this] { return Text1->toPlainText().isEmpty(); }, line({T(163)}), 19},
  };
  table.phases = {syntaxPhase, rangePhase};
  table.focus = {{6, eboxTrans}, {14, eboxTrans}, {17, eboxTrans}, {7, eboxabs}, {15, eboxabs},
                 {8, eboxemitt}, {16, eboxemitt}, {18, cmbType}};
  return table;
}

bool Awning_PV::CheckGeometry() { return RunCheck(geometryChecks()); }

bool Awning_PV::CheckFabric() { return RunCheck(fabricChecks()); }

// ---- Apply and Remove ----------------------------------------------------------------------

ShadingDeviceForm::ApplySteps Awning_PV::applySteps() {
  ShadeDefs::PVData[1] = decimalOf(box_e);
  // The PV area of the elements as written, kept once the device is applied.
  auto area = std::make_shared<double>(0.0);
  return {[this] { return CheckGeometry(); }, {"Revup", "Revdown"}, [this, area] { return placePanels(*area); },
          [area] { ShadeDefs::PVData[0] = *area; }};
}

bool Awning_PV::placePanels(double& pvArea) {
  DeviceFormState& st = State();

  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  const int revup = elementNumber("Revup");
  const int revdown = elementNumber("Revdown");

  // The boxes in millimetres and degrees.
  const double a = cmToMmByTen(valOf(box_a));
  const double c = cmToMmByTen(valOf(box_c));
  const double d = cmToMmByTen(valOf(box_d));
  const double e = cmToMmByTen(valOf(box_e));
  const double b = valOf(box_b);
  const double sine = a * std::sin(b * kPi / 180.0);
  const double cosine = a * std::cos(b * kPi / 180.0);
  const double xr = mToMm(s.AttributeValue(revup, CornerX));
  const double yr = mToMm(s.AttributeValue(revup, CornerY));
  const double zr = mToMm(s.AttributeValue(revup, CornerZ));
  const double xd = mToMm(s.AttributeValue(revdown, CornerX));
  const double zd = mToMm(s.AttributeValue(revdown, CornerZ));
  st.W = mToMm(s.AttributeValue(revdown, DimA));

  const std::string transmittance = Shade::ToPointDecimal(boxText(eboxTrans));
  const std::string frontAbsorptance = FileNumber(decimalOf(eboxabs));
  const std::string emittance = Shade::ToPointDecimal(boxText(eboxemitt));
  const double width = mmToM(2.0 * c) + mmToM(st.W);

  // The PV plate: its corner is the left end of the outer edge; it rises
  // from there to its upper edge at the wall. The PV area is that of the
  // sides as typed.
  if (!makeCurrent("XPVup")) return false;
  const std::string widthText = FileNumber(width);
  const std::string lengthText = FileNumber(mmToM(a));
  setAttribute(DimA, widthText);
  setAttribute(DimB, lengthText);
  pvArea = Shade::ParseDecimal(widthText) * Shade::ParseDecimal(lengthText);
  setAttribute(CornerX, FileNumber(mmToM(xr + sine)));
  setAttribute(CornerY, FileNumber(mmToM(yr) - mmToM(c)));
  setAttribute(CornerZ, FileNumber(mmToM(d + zr - cosine)));
  setAttribute(ZenithAngle, FileNumber(90.0 - b));
  setAttribute(MainAbsBack, transmittance);
  setAttribute(MainAbsFront, frontAbsorptance);
  setAttribute(MainEmmFront, emittance);
  setAttribute(MainEmmBack, emittance);

  // The extra panel, standing in the plane of the lower reveal.
  if (elementNumber("XPVdown") > 0 && e < 1 && !removeElements({"XPVdown"})) return false;
  if (e >= 1) {
    if (!makeCurrent("XPVdown")) return false;
    const std::string heightText = FileNumber(mmToM(e));
    setAttribute(DimA, widthText);
    setAttribute(DimB, heightText);
    pvArea = Shade::ParseDecimal(widthText) * Shade::ParseDecimal(heightText) + pvArea;
    setAttribute(CornerX, FileNumber(mmToM(xd)));
    setAttribute(CornerY, FileNumber(mmToM(st.Y0 - c)));
    setAttribute(CornerZ, FileNumber(mmToM(zd - e)));
    setAttribute(ZenithAngle, FileNumber(90.0));
    setAttribute(MainAbsBack, FileNumber(decimalOf(eboxTrans)));
    setAttribute(MainAbsFront, frontAbsorptance);
    setAttribute(MainEmmFront, emittance);
    setAttribute(MainEmmBack, emittance);
  }
  return true;
}

ShadingDeviceForm::RemoveSteps Awning_PV::removeSteps() { return {{"XPVdown", "XPVup"}, {}}; }
