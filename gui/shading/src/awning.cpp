/*
 * Converts between the box values of a fabric awning and the elements XAwnup and XAwndown that the
 * case stores. On opening, readBack turns the stored elements into box texts; on Apply,
 * CheckGeometry tests the boxes and placeAwning computes the elements, so readBack and placeAwning
 * must stay inverses of each other. The boxes hold centimetres and degrees, the reckoning is in
 * millimetres and the elements hold metres.
 */
#include "shading/awning.h"
#include "foundation/units.h"

#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/vbnum.h"
#include "shading/devicesurfaces.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace ShadeUnits;

namespace {

constexpr double kPi = 3.14159265358979;
double radians(double degrees) { return degrees * kPi / 180.0; }

// One state for the whole program run, created at the first call. The form is built on this
// object, so ForgetKeptState assigns an empty state into it and does not replace it.
DeviceFormState& keptState() {
  static DeviceFormState state;
  return state;
}

}  // namespace

const DeviceFormTable& Awning::FormTable() {
  // The lambda runs once, at the first call. Kind 1 and position 1 recur as arguments in
  // Form_Load, and readBack reads layer 1, so a change here has to be made there too.
  static const DeviceFormTable table = [] {
    DeviceFormTable t;
    t.formName = "Awning";
    t.kind = 1;
    t.position = 1;
    t.captionText = 25;
    t.formHelpTopic = 12130;
    t.productHelpTopic = 12001;
    t.fabricCheckTitle = 25;
    t.menuEntry = "mnuAwning";
    t.elements = {"XAwnup", "XAwndown"};
    t.picture = "Awning.png";
    return t;
  }();
  return table;
}

void Awning::ForgetKeptState() { keptState() = DeviceFormState{}; }

// With half = 90 - angle / 2 the quotient equals 2 * radius * sin(angle / 2): radius 1000 gives
// 1414.2 at 90 degrees and 1732.1 at 120. At 180 degrees half is 0 and so is the divisor, hence
// the upper limit on b in CheckGeometry.
double Awning::Chord(double radius, double angle) {
  const double half = (180.0 - angle) / 2.0;
  return std::sin(radians(angle)) / std::sin(radians(half)) * radius;
}

Awning::Awning() : LoadedForm(FormTable(), keptState()) {
  buildTemplate({"box_a", "box_b", "box_c", "box_d", "box_e"}, nullptr);
  box_a = box[0];
  box_b = box[1];
  box_c = box[2];
  box_d = box[3];
  box_e = box[4];
  // This form's labels of the absorptance and emittance boxes.
  Label4->setObjectName(QStringLiteral("Label3"));
  // From here on the object name "Label4" belongs to the member Label5, and the member Label4 is
  // named "Label3".
  Label5->setObjectName(QStringLiteral("Label4"));
  Label4->setText(QStringLiteral("Absorptans"));
  Label5->setText(QStringLiteral("Emissivitet"));
  setWindowTitle(QString::fromUtf8("Fönstermarkis"));
}

// ---- Opening ---------------------------------------------------------------------------

void Awning::Form_Load() {
  Shade::RememberFormSize(*this);
  openingPrepare();
  ShowActiveSystem(1, 1, *this);
  SetSvEnText();
  // The template's captions: the form text 25, the absorptance label,
  // the emittance label 52.
  setTemplateCaptions(true);
  const int tips[] = {292, 293, 294, 295, 296};
  for (std::size_t i = 0; i < 5; ++i) box[i]->setToolTip(T(tips[i]));
  cmbType->setToolTip(T(297));
  takeGroupRollback();
  LoadTypeList();
  reloadElements();
  takeFacadeReferences();
  // Needs the state's Y0 and Z0 and the element table, and selects the case's type in the list, so
  // it follows the loading steps.
  readBack();
  Shade::RememberFormSize(*this);
}

void Awning::readBack() {
  DeviceFormState& st = State();
  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  const int fabric = elementNumber("XAwnup");
  if (fabric == 0 || st.layer(1).productId <= 0) {
    cbDelete->setEnabled(false);
    return;
  }
  // placeAwning stores half the angle as the zenith angle: a stored 45 shows as 90.
  const double angle = vb::Round(2.0 * s.AttributeValue(fabric, ZenithAngle));
  box_b->setText(LocalNumber(angle));
  const double half = (180.0 - angle) / 2.0;
  const double chord = mToMm(s.AttributeValue(fabric, DimB));
  const double drop = vb::Round(std::cos(radians(half)) * chord);
  // sin(half) * chord is the reach R * sin(angle), so dividing by sin(angle) leaves R. A chord of
  // 1414.2 at 90 degrees has the reach 1000, and box a shows 100.
  const double radius = vb::Round(std::sin(radians(half)) * chord / std::sin(radians(decimalOf(box_b))));
  box_a->setText(LocalNumber(mmToCm(radius)));
  box_c->setText(LocalNumber(mmToCm(vb::Round(st.Y0 - mToMm(s.AttributeValue(fabric, CornerY))))));
  // The corner was stored at d + Z0 - drop, so the drop is added back to find d.
  box_d->setText(LocalNumber(mmToCm(vb::Round(mToMm(s.AttributeValue(fabric, CornerZ)) - st.Z0 + drop))));
  if (const int valance = elementNumber("XAwndown"))
    box_e->setText(LocalNumber(mmToCm(mToMm(s.AttributeValue(valance, DimB)))));
  selectLayerType();
  cbDelete->setEnabled(true);
}

// ---- Checks ------------------------------------------------------------------------------

bool Awning::CheckGeometry() {
  const auto a = NumberIn(box_a), b = NumberIn(box_b), c = NumberIn(box_c), d = NumberIn(box_d),
             e = NumberIn(box_e);
  CheckTable table;
  table.title = T(111);
  CheckPhase syntax;
  syntax.runsAlways = true;
  syntax.rows = TemplateSyntaxRows();
  // The lengths stay within what VAK's shadow polygons hold (FieldLimits).
  constexpr int most = TORVE1::FieldLimits::kDeviceLengthMaxCm;
  const QString atMost = QString::number(most);
  CheckPhase ranges;
  // A valance is either absent (0) or at least 1 cm high, so 0.5 is refused while 0 passes.
  ranges.rows = {
      {[a] { return a() <= 0; }, Line({T(108), QStringLiteral(" a "), T(127)}), 9},
      {[a] { return a() > most; }, Line({T(108), QStringLiteral(" a <= "), atMost}), 9},
      {[b] { return b() <= 0 || b() >= 180; }, Line({T(56), QStringLiteral(" > 0 - < 180")}), 10},
      {[c] { return c() < 0; }, Line({T(108), QStringLiteral(" c >= 0 ")}), 11},
      {[c] { return c() > most; }, Line({T(108), QStringLiteral(" c <= "), atMost}), 11},
      {[d] { return d() < 0; }, Line({T(108), QStringLiteral(" d >= 0 ")}), 12},
      {[d] { return d() > most; }, Line({T(108), QStringLiteral(" d <= "), atMost}), 12},
      {[e] { return e() > 0 && e() < 1; }, Line({T(108), QStringLiteral(" e = 0 , e >= 1")}), 13},
      {[e] { return e() > most; }, Line({T(108), QStringLiteral(" e <= "), atMost}), 13},
  };
  for (CheckRow& row : FabricRangeRows(QStringLiteral(" >= 0 - <= 100"), QStringLiteral("  >= 0 - <= 100"), kAbsorptanceText))
    ranges.rows.push_back(std::move(row));
  table.phases = {syntax, ranges};
  table.focus = TemplateFocus();
  return RunCheck(table);
}

bool Awning::CheckFabric() { return RunCheck(TemplateFabricChecks(true, QStringLiteral("  >= 0 - <= 100"))); }

// ---- Apply and Remove ----------------------------------------------------------------------

ShadingDeviceForm::ApplySteps Awning::applySteps() {
  // The last step stays empty, as this form has nothing to keep once the device is applied.
  return {[this] { return CheckGeometry(); }, {"OWleft", "Revleft", "Revdown"}, [this] { return placeAwning(); }, {}};
}

bool Awning::placeAwning() {
  DeviceFormState& st = State();

  // The boxes in millimetres and degrees.
  const double radius = cmToMm(valOf(box_a));
  const double angle = valOf(box_b);
  const double c = cmToMm(valOf(box_c));
  const double d = cmToMm(valOf(box_d));
  const double e = cmToMm(valOf(box_e));
  const double half = (180.0 - angle) / 2.0;
  const double chord = Chord(radius, angle);
  // The chord shrinks with both radius and angle: 10 mm at 1 degree gives only 0.17 mm, although
  // each value passes its own range.
  if (chord < kShortestChord) {
    // Refused before anything is written: the form stays open for a
    // larger radius or angle.
    Dialogs::MsgBox(T(25) + QStringLiteral(" :") + T(160), Dialogs::vbExclamation, T(111));
    if (box_a->isVisibleTo(this) && box_a->isEnabled()) box_a->setFocus();
    return false;
  }
  const double reach = std::sin(radians(half)) * chord;  // R sin phi
  const double drop = std::cos(radians(half)) * chord;   // R (1 - cos phi)
  using namespace TORVE1::SurfaceAttr;
  st.W = mToMm(elements().AttributeValue(elementNumber("Revdown"), DimA));
  // With radius 1000, angle 90, c 100, d 200 and W 1200 the fabric is 1.4 m wide and 1.4142 m
  // long, its corner lies at X0 + 1000, Y0 - 100 and Z0 + 200 - 1000, and its zenith angle is 45.
  const ElementPlace fabric{mmToM(2.0 * c) + mmToM(st.W), mmToM(chord), mmToM(reach + st.X0),
                            mmToM(st.Y0 - c), mmToM(d + (st.Z0 - drop)), angle / 2.0};
  const ElementOptics optics = fabricOptics();

  if (!placeElement("XAwnup", fabric, optics)) return false;
  // The valance hangs from the front edge; none for e = 0.
  if (e < 1 && elementNumber("XAwndown") > 0 && !removeElements({"XAwndown"})) return false;
  // Below 1 mm this is true without placing anything. Otherwise the valance takes over the
  // fabric's width, corner and optics, so the two stay joined.
  return e < 1 || placeElement("XAwndown", {fabric.a, mmToM(e), fabric.x, fabric.y, fabric.z, -90.0}, optics);
}

ShadingDeviceForm::RemoveSteps Awning::removeSteps() { return {{"XAwndown", "XAwnup"}, {}}; }
