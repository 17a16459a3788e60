/*
 * Places, reads back and removes a tilted fixed screen, stored as XFixve, with an optional front
 * strip XVFixve and an optional solar cell share. Form_Load resets the solar option, loads the
 * captions and lists, and lets readBack turn the stored geometry into box values. For Apply,
 * applySteps passes on the input check, then placeBlind, which writes the elements and computes
 * the solar area, then a step that publishes that area. The tilt box counts degrees from the
 * vertical while the element stores 90 minus that, so placing and reading back must stay exact
 * inverses.
 */
#include "shading/fixblind.h"
#include "foundation/units.h"

#include "foundation/elementfile.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/shadedefs.h"
#include "platform/vbnum.h"
#include "shading/devicesurfaces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <cmath>
#include <memory>

using namespace ShadeUnits;

namespace {

constexpr double kPi = 3.14159265358979;

// Separate from the state of any other form, since it is local to this file. It lasts between
// openings until ForgetKeptState overwrites it in place.
DeviceFormState& keptState() {
  static DeviceFormState state;
  return state;
}

}  // namespace

// The element names here are the ones placeBlind writes and removeSteps takes away; the kind 4 and
// position 1 are used again in Form_Load.
const DeviceFormTable& Fixblind::FormTable() {
  static const DeviceFormTable table = [] {
    DeviceFormTable t;
    t.formName = "Fixblind";
    t.buttonNames = kSlatBlindButtonNames;
    t.kind = 4;
    t.position = 1;
    t.captionText = 28;
    t.formHelpTopic = 12134;
    t.productHelpTopic = 12005;
    t.missingLibraryFixedText = "Fil saknas : Corvane.lib";
    t.fabricClasses = DeviceFormTable::FabricClasses::Never;
    t.colourList = true;
    t.fabricCheckTitle = 28;
    t.menuEntry = "mnuOverhang";
    t.elements = {"XFixve", "XVFixve"};
    t.picture = "Fixblind.png";
    t.deleteRemovesGroupType = true;
    return t;
  }();
  return table;
}

void Fixblind::ForgetKeptState() { keptState() = DeviceFormState{}; }

Fixblind::Fixblind() : LoadedForm(FormTable(), keptState()) {
  auto* own = new QWidget(this);
  auto* grid = new QGridLayout(own);
  grid->setContentsMargins(0, 0, 0, 0);
  Chkkappa = new QCheckBox(own);
  Chkkappa->setObjectName(QStringLiteral("Chkkappa"));
  Kappa = new QLabel(QStringLiteral("Frontlist"), own);
  Kappa->setObjectName(QStringLiteral("Kappa"));
  // The clicked signal comes from the user alone, so the setChecked in readBack does not mark the
  // form as changed.
  connect(Chkkappa, &QCheckBox::clicked, this, [this] { State().FormChanged = true; });
  PVVal = new QCheckBox(own);
  PVVal->setObjectName(QStringLiteral("PVVal"));
  PVvalT = new QLabel(QStringLiteral("Solceller"), own);
  PVvalT->setObjectName(QStringLiteral("PVvalT"));
  // Unlike clicked, toggled also fires when code changes the tick, so the frame and the caption
  // follow in both cases.
  connect(PVVal, &QCheckBox::toggled, this, [this] { PVVal_Click(); });
  PVRam = new QGroupBox(QStringLiteral("Solcellseffekt"), own);
  PVRam->setObjectName(QStringLiteral("PVRam"));
  auto* pv = new QGridLayout(PVRam);
  auto pvRow = [this, pv](int row, const char* labelName, QLabel*& label, const char* boxName, QLineEdit*& edit,
                          const char* unit) {
    label = new QLabel(PVRam);
    label->setObjectName(QString::fromLatin1(labelName));
    edit = new QLineEdit(PVRam);
    edit->setObjectName(QString::fromLatin1(boxName));
    edit->setMaximumWidth(60);
    pv->addWidget(label, row, 0);
    pv->addWidget(edit, row, 1);
    pv->addWidget(new QLabel(QString::fromLatin1(unit), PVRam), row, 2);
  };
  pvRow(0, "PveT", PveT, "Pve", Pve, "-");
  pvRow(1, "PvxT", PvxT, "Pvx", Pvx, "-");
  pvRow(2, "PVShareT", PVShareT, "PVShare", PVShare, "%");
  grid->addWidget(Chkkappa, 0, 0, Qt::AlignRight);
  grid->addWidget(Kappa, 0, 1);
  grid->addWidget(PVVal, 1, 0, Qt::AlignRight);
  grid->addWidget(PVvalT, 1, 1);
  grid->addWidget(PVRam, 2, 0, 1, 2);
  ULCorner = new QLabel(this);
  ULCorner->setObjectName(QStringLiteral("ULCorner"));
  ULCorner->hide();

  buildSlatForm({"box_a", "box_b", "box_c", "box_d", "box_e"}, own);
  box_d = box.at(3);
  box_e = box.at(4);
  // The drawing's letters: box_c is the angle d, box_d the length c.
  letterLabel[2]->setText(QStringLiteral("d"));
  letterLabel[5]->setText(QStringLiteral("c"));
  UnitLabel(1)->setText(QStringLiteral("cm"));
  UnitLabel(2)->setText(QString::fromUtf8("°"));
  UnitLabel(3)->setText(QStringLiteral("cm"));
  UnitLabel(4)->setText(QString::fromUtf8("°"));
  // Up to six digits, points or commas. The slat angle box_c is left out because it may be
  // negative. The pattern still lets "1.2.3" through, so the checks at Apply remain necessary.
  for (QLineEdit* b : {box_a, box_b, box_d, box_e})
    b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,6}")), b));
  // The initial slat angle, which a chosen type takes over.
  box_c->setText(QStringLiteral("0"));
  setWindowTitle(QStringLiteral("Fast skärm"));
}

// ---- Opening -------------------------------------------------------------------------

void Fixblind::Form_Load() {
  openingPrepare();
  ULCorner->hide();
  ShowActiveSystem(4, 1, *this);
  SetSvEnText();
  // The form without the PV frame; its size is kept from here.
  {
    // With the signal blocked, the explicit PVVal_Click below runs exactly once, whether or not
    // the box was ticked before. Relying on toggled alone would skip the layout work when the box
    // was already clear.
    const QSignalBlocker quiet(PVVal);
    PVVal->setChecked(false);
  }
  PVVal_Click();
  setTemplateCaptions(false);
  setSlatCaptions();
  box_d->setToolTip(T(305));
  box_e->setToolTip(T(480));
  Chkkappa->setToolTip(T(307));
  Kappa->setText(T(170));
  PVvalT->setText(T(481));
  PVRam->setTitle(T(482));
  PveT->setText(T(483) + QStringLiteral(" ") + QString::fromUtf8("25 °C"));
  PvxT->setText(T(484));
  PVShareT->setText(T(495));
  Pve->setToolTip(T(486) + QStringLiteral(" 100.0"));
  Pvx->setToolTip(T(486) + QStringLiteral(" 1.0"));
  PVShare->setToolTip(T(486) + QStringLiteral(" 100"));
  takeGroupRollback();
  LoadTypeList();
  reloadElements();
  takeFacadeReferences();
  readBack();
  Shade::RememberFormSize(*this);
}

void Fixblind::readBack() {
  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  // Set ahead of the early return, so the tick also follows the stored strip when there is no
  // screen.
  Chkkappa->setChecked(elementNumber("XVFixve") != 0);
  const int screen = elementNumber("XFixve");
  cbDelete->setEnabled(screen != 0);
  if (screen == 0) return;
  // The plain number text without its leading blank, which the form's own
  // check of box_e would refuse at the next Apply.
  box_e->setText(QString::fromStdString(vb::Str(90.0 - s.AttributeValue(screen, ZenithAngle))).trimmed());
  box_d->setText(LocalNumber(mmToCm(mToMm(s.AttributeValue(screen, DimB)))));
  // The length and tilt boxes must be filled first, since the height is worked out from them. A
  // lower corner at 1600 mm, a length of 100 cm and a tilt of 60 degrees put the upper edge at
  // 1600 + 1000 * 0.5 = 2100 mm; with Z0 at 2000 mm, box_b becomes 10 cm.
  const double d = valOf(box_d);
  const double e = valOf(box_e);
  box_b->setText(Centimetres(mToMm(s.AttributeValue(screen, CornerZ)) + cmToMmByTen(d) * std::cos(e * kPi / 180.0) -
                             State().Z0));
  readElementOptics(screen);
  selectLayerType();
}

// ---- PV option ------------------------------------------------------------------------

void Fixblind::PVVal_Click() {
  const bool ticked = PVVal->isChecked();
  // The form takes the height of the new layout and keeps it.
  Shade::KeptFormHeight = 0;
  Shade::KeptFormWidth = 0;
  PVRam->setVisible(ticked);
  // Showing or hiding the frame would otherwise reach the layout only later through the event
  // loop, and adjustSize would still use the old size.
  if (layout()) {
    layout()->invalidate();
    layout()->activate();
  }
  adjustSize();
  Shade::RememberFormSize(*this);
  namePvOption(ticked);
}

// Swaps the part of the caption from "with" or "med" onwards for the option's words, or cuts it
// off when unticked. In "Fast skärm med tyg" the "med" is at index 11, so p is 12 and left(11)
// keeps "Fast skärm " with its blank. When both words occur, the later one decides. Without
// either, ticking trims trailing blanks and appends the words.
void Fixblind::namePvOption(bool ticked) {
  const QString caption = TASUSSK->text();
  const qsizetype with = caption.indexOf(QStringLiteral("with"));
  const qsizetype med = caption.indexOf(QStringLiteral("med"));
  const qsizetype p = std::max(with, med) + 1;  // from 1; 0 when neither
  const QString words = T(485);
  if (ticked) {
    QString head = p == 0 ? caption : caption.left(p - 1);
    if (p == 0)
      while (head.endsWith(QLatin1Char(' '))) head.chop(1);
    TASUSSK->setText(head + QStringLiteral(" ") + words);
  } else if (p >= 1) {
    TASUSSK->setText(caption.left(p - 1));
  } else if (!words.isEmpty() && caption.endsWith(QStringLiteral(" ") + words)) {
    // Unticking takes away what ticking added, also when the option's words
    // hold neither "with" nor "med".
    TASUSSK->setText(caption.left(caption.size() - words.size() - 1));
  }
}

// ---- Checks ------------------------------------------------------------------------------

bool Fixblind::ValueOk(const QString& text) const { return NumberCharsOk(text, true, false, false); }
// Differs from ValueOk in the second flag only; it serves the slat angle, the one box here whose
// range goes below zero.
bool Fixblind::ValueOkNEG(const QString& text) const { return NumberCharsOk(text, true, true, false); }
bool Fixblind::ValueOkInteger(const QString& text) const { return NumberCharsOk(text, false, false, true); }

bool Fixblind::CheckApplyInput() {
  auto ok = [this](const QString& text) { return ValueOk(text); };
  auto neg = [this](const QString& text) { return ValueOkNEG(text); };
  const auto a = NumberIn(box_a), b = NumberIn(box_b), c = NumberIn(box_c), d = NumberIn(box_d),
             e = NumberIn(box_e);
  const QString sp = QStringLiteral(" ");
  const QString dLine = QStringLiteral(" d, >= -90 - <= 90");
  // The window model takes a screen tilted less than 87.5 degrees (FieldLimits).
  constexpr int steepest = TORVE1::FieldLimits::kFixedScreenTiltMaxDeg;
  const QString eLine = QStringLiteral(" e, >= 0 - <= ") + QString::number(steepest);
  // The lengths stay within what VAK's shadow polygons hold.
  constexpr int most = TORVE1::FieldLimits::kDeviceLengthMaxCm;
  const QString atMost = QString::number(most);
  CheckTable table;
  table.title = T(111);
  CheckPhase format;
  format.runsAlways = true;
  format.rows = {
      {FormatFails(box_a, ok), Line({T(108), QStringLiteral(" a "), T(161)}), 1},
      {FormatFails(box_b, ok), Line({T(108), QStringLiteral(" b "), T(161)}), 2},
      {FormatFails(box_c, neg), Line({T(56), dLine}), 3},
      {FormatFails(box_d, ok), Line({T(108), QStringLiteral(" c "), T(161)}), 4},
      {FormatFails(box_e, ok), Line({T(56), eLine}), 5},
  };
  for (CheckRow& row : productFormatRows()) format.rows.push_back(std::move(row));
  // The PV values, only while the option is ticked; the bounds are the
  // texts of the lines read as numbers.
  const QCheckBox* pv = PVVal;
  // Builds a test that passes at once while the option is unticked, so hidden boxes cannot block
  // Apply. Ticked, it fails on wrong characters, an empty box, more than one number, or a value
  // outside 0 to the bound, both ends included. For Pvx with bound "1.0", 1.0 passes and 1.2
  // fails. The tick is read when the test runs, not when it is built.
  auto pvFails = [pv](const QLineEdit* box, std::function<bool(const QString&)> test, const char* bound) {
    const double high = Shade::ParseDecimal(bound);
    return [pv, box, test = std::move(test), high] {
      if (!pv->isChecked()) return false;
      const double v = decimalOf(box);
      return !test(box->text()) || box->text().trimmed().isEmpty() || !IsOneNumber(box->text()) || v < 0 || v > high;
    };
  };
  auto integer = [this](const QString& text) { return ValueOkInteger(text); };
  format.rows.push_back({pvFails(Pve, ok, "100.0"), Line({T(487), sp, QStringLiteral("100.0")}), 11});
  format.rows.push_back({pvFails(Pvx, ok, "1.0"), Line({T(488), sp, QStringLiteral("1.0")}), 12});
  format.rows.push_back({pvFails(PVShare, integer, "100"), Line({T(489), sp, QStringLiteral("100")}), 13});
  CheckPhase ranges;
  // The limits themselves are accepted. The length of the screen has a lower limit of 1 cm, so 0.5
  // fails, while the distances a and b may be 0.
  ranges.rows = {
      {[a] { return a() < 0; }, Line({T(108), QStringLiteral(" a >= 0")}), 1},
      {[a] { return a() > most; }, Line({T(108), QStringLiteral(" a <= "), atMost}), 1},
      {[b] { return b() < 0; }, Line({T(108), QStringLiteral(" b >= 0")}), 2},
      {[b] { return b() > most; }, Line({T(108), QStringLiteral(" b <= "), atMost}), 2},
      {[d] { return d() < 1; }, Line({T(108), QStringLiteral(" c >= 1  ")}), 4},
      {[d] { return d() > most; }, Line({T(108), QStringLiteral(" c <= "), atMost}), 4},
      {[c] { return c() < -90 || c() > 90; }, Line({T(56), dLine}), 3},
      // One number: "1.2.3" passes the character test but would be written as 1.
      // The angle applied is the whole one (Fixblind::wholeAngle).
      {[e, this] { return e() < 0 || vb::Round(e()) > steepest || !IsOneNumber(box_e->text()); },
       Line({T(56), eLine}), 5},
  };
  for (CheckRow& row : productRangeRows()) ranges.rows.push_back(std::move(row));
  table.phases = {format, ranges};
  table.focus = productFocus();
  // Adds this form's own boxes under the numbers its rows carry; a new row with a new number needs
  // an entry here as well.
  table.focus.insert(table.focus.end(), {{4, box_d}, {5, box_e}, {11, Pve}, {12, Pvx}, {13, PVShare}});
  return RunCheck(table);
}

// ---- Apply and Remove ----------------------------------------------------------------------

double Fixblind::wholeAngle() const { return vb::Round(valOf(box_e)); }

// Writes the same rounded tilt that placeBlind gives the element, so the two agree: 60.4 in the
// box counts as 60 in both. The fields without a value for this device are filled with zeros.
std::string Fixblind::ownDeviceLine(const LayerRecord& record) const {
  return "2," + vb::PrintForm(record.kind) + "," + vb::PrintForm(record.position) + "," +
         vb::PrintForm(record.productId) + ",0," + FileNumber(wholeAngle()) + ",0,0,0,0,0,0,0,0";
}

ShadingDeviceForm::ApplySteps Fixblind::applySteps() {
  // The PV area of the elements as written, kept once the device is applied.
  auto area = std::make_shared<double>(0.0);
  // The area is shared through a pointer because the steps run after this function has returned,
  // when a reference to a local would dangle. placeBlind fills it and the last step copies it to
  // PVData, so the order matters.
  return {[this] { return CheckApplyInput(); }, {"OWleft", "Revleft", "Revdown"},
          [this, area] { return placeBlind(*area); }, [area] { ShadeDefs::PVData[0] = *area; }};
}

// Returns false as soon as an element cannot be placed or removed. If the screen itself fails,
// pvArea keeps its old value and the strip is left alone. The area uses the width and length as
// their file text reads, times the share: 2 m by 1 m at 50 percent gives 1 square metre.
bool Fixblind::placeBlind(double& pvArea) {
  DeviceFormState& st = State();
  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  const double a = cmToMmByTen(valOf(box_a));
  const double b = cmToMmByTen(valOf(box_b));
  const double u = cmToMmByTen(valOf(box_d));
  // The angle from the horizontal, in radians. A tilt of 60 gives 30 degrees, so a screen of 1000
  // mm reaches 866 mm out from X0 and its lower edge lies 500 mm below n. A tilt of 0 gives 90
  // degrees: the screen hangs straight down at X0.
  const double theta = (90.0 - wholeAngle()) * kPi / 180.0;
  st.W = mToMm(s.AttributeValue(elementNumber("Revdown"), DimA));
  // The height of the upper edge. Screen and strip are both measured down from it, and readBack
  // recovers b by subtracting Z0 again.
  const double n = b + st.Z0;
  const double width = mmToM(2.0 * a) + mmToM(st.W);
  const double y = mmToM(st.Y0 - a);
  const ElementOptics optics = slatOptics();
  if (!placeElement("XFixve",
                    {width, mmToM(u), mmToM(u * std::cos(theta) + st.X0), y, mmToM(n - u * std::sin(theta)),
                     90.0 - wholeAngle()},
                    optics))
    return false;
  // The PV area of the screen as written, whether or not the option is on.
  pvArea = percentToFraction(Shade::ParseDecimal(FileNumber(width)) * Shade::ParseDecimal(FileNumber(mmToM(u))) *
                             Shade::ParseDecimal(boxText(PVShare)));

  // The front strip, as high as the slat width of the chosen type.
  if (Chkkappa->isChecked()) {
    // The result counts from 1, hence the subtraction below; when no type is found, the strip gets
    // a height of 0.
    const int chosen = Shade::FindShadeType(st.layer(1).productId, st.ShadeTypes);
    const double w = chosen > 0 ? st.ShadeTypes[static_cast<std::size_t>(chosen - 1)].Geometry[1] : 0.0;
    return placeElement("XVFixve", {width, mmToM(w), mmToM(u + st.X0), y, mmToM(n - w), 90.0}, optics);
  }
  // Without the tick, a strip from an earlier Apply has to go. Having none counts as success, and
  // removeElements is then not called.
  return elementNumber("XVFixve") == 0 || removeElements({"XVFixve"});
}

// Both elements are named, so the strip does not stay behind without its screen. No further step
// follows, as this form writes no slat control.
ShadingDeviceForm::RemoveSteps Fixblind::removeSteps() { return {{"XFixve", "XVFixve"}, {}}; }
