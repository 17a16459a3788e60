/*
 * Edits an awning built from up to three flat elements: a vertical part at the facade, a tilted
 * part below it and a valance hanging from the front edge. On opening, readBack turns the
 * elements' coordinates into the boxes a to f; placeAwning turns the boxes into coordinates again,
 * and the two have to stay each other's inverse. applySteps hands CheckGeometry and placeAwning to
 * the base form. Boxes are in centimetres, the arithmetic in millimetres and the elements in
 * metres.
 */
#include "shading/iawning.h"
#include "foundation/units.h"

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

// One record for the whole program, made at first use. Each form is constructed on it, so what one
// leaves there the next one finds.
DeviceFormState& keptState() {
  static DeviceFormState state;
  return state;
}

}  // namespace

const DeviceFormTable& Iawning::FormTable() {
  static const DeviceFormTable table = [] {
    DeviceFormTable t;
    t.formName = "Iawning";
    // Form_Load passes the same two numbers, 2 and 1, to ShowActiveSystem as literals.
    t.kind = 2;
    t.position = 1;
    t.captionText = 26;
    t.formHelpTopic = 12132;
    t.productHelpTopic = 12003;
    t.fabricCheckTitle = 26;
    t.menuEntry = "mnuItalianAwning";
    // readBack, placeAwning and removeSteps use these names as literals, so a renamed element has
    // to be changed there too.
    t.elements = {"XIAwnup", "XIAwnupV", "XIAwndown"};
    t.picture = "Iawning.png";
    return t;
  }();
  return table;
}

// Assigns into the existing record instead of replacing it, so a form that refers to it stays
// valid and sees the reset.
void Iawning::ForgetKeptState() { keptState() = DeviceFormState{}; }

Iawning::Iawning() : LoadedForm(FormTable(), keptState()) {
  // The order of the names fixes the index in box; the named pointers below and the tooltips in
  // Form_Load follow it.
  buildTemplate({"box_a", "box_b", "box_c", "box_d", "box_e", "box_f"}, nullptr);
  box_a = box[0];
  box_b = box[1];
  box_c = box[2];
  box_d = box[3];
  box_e = box[4];
  box_f = box[5];
  setWindowTitle(QStringLiteral("Markisolett"));
}

// ---- Opening ---------------------------------------------------------------------------

void Iawning::Form_Load() {
  Shade::RememberFormSize(*this);
  openingPrepare();
  ShowActiveSystem(2, 1, *this);
  SetSvEnText();
  setTemplateCaptions(true);
  const int tips[] = {298, 299, 294, 295, 296, 300};
  for (std::size_t i = 0; i < 6; ++i) box[i]->setToolTip(T(tips[i]));
  cmbType->setToolTip(T(297));
  takeGroupRollback();
  LoadTypeList();
  reloadElements();
  takeFacadeReferences();
  // Works on the loaded elements and measures from st.Y0 and st.Z0, so it comes after the steps
  // that load the elements and take the references.
  readBack();
  Shade::RememberFormSize(*this);
}

void Iawning::readBack() {
  DeviceFormState& st = State();
  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  // The vertical part decides whether there is an awning to show: without it the boxes are left
  // alone and there is nothing to delete.
  const int vertical = elementNumber("XIAwnupV");
  if (vertical == 0) {
    cbDelete->setEnabled(false);
    return;
  }
  const double verticalHeight = mToMm(s.AttributeValue(vertical, DimB));
  box_f->setText(LocalNumber(mmToCm(verticalHeight)));
  // The tilted part, or the vertical part when there is none (tilt 0).
  const int tilted = elementNumber("XIAwnup");
  const int read = tilted > 0 ? tilted : vertical;
  // placeAwning stores the tilt less 90, so a tilt of 120 is held as 30 and comes back as 120.
  const double tilt = tilted > 0 ? vb::Round(90.0 + s.AttributeValue(tilted, ZenithAngle)) : 0.0;
  if (tilted > 0) box_b->setText(LocalNumber(tilt));
  const double depth = mToMm(s.AttributeValue(read, DimB));
  const double drop = vb::Round(std::cos((180.0 - tilt) * kPi / 180.0) * depth);
  box_a->setText(LocalNumber(mmToCm(vb::Round(depth))));
  box_c->setText(LocalNumber(mmToCm(vb::Round(st.Y0 - mToMm(s.AttributeValue(read, CornerY))))));
  // Undoes the height of the tilted part's corner. With Z0 = 2000, drop 500, f = 300 and d = 200
  // the corner was put at 1400, and 1400 - 2000 + 500 + 300 gives 200 again, shown as 20 cm.
  box_d->setText(LocalNumber(
      mmToCm(vb::Round(mToMm(s.AttributeValue(read, CornerZ)) - st.Z0 + drop + verticalHeight))));
  if (const int valance = elementNumber("XIAwndown"))
    box_e->setText(LocalNumber(mmToCm(mToMm(s.AttributeValue(valance, DimB)))));
  selectLayerType();
  cbDelete->setEnabled(true);
}

// ---- Checks ------------------------------------------------------------------------------

bool Iawning::CheckGeometry() {
  // These are functions that the rows call, so the boxes are read when a row is tested and not
  // here.
  const auto a = NumberIn(box_a), b = NumberIn(box_b), c = NumberIn(box_c), d = NumberIn(box_d),
             e = NumberIn(box_e), f = NumberIn(box_f);
  CheckTable table;
  table.title = T(111);
  CheckPhase syntax;
  syntax.runsAlways = true;
  syntax.rows = TemplateSyntaxRows();
  // The lengths stay within what VAK's shadow polygons hold (FieldLimits).
  constexpr int most = TORVE1::FieldLimits::kDeviceLengthMaxCm;
  const QString atMost = QString::number(most);
  CheckPhase ranges;
  // A tilt strictly between 0 and 180 keeps its sine above 0, so the front edge comes out in front
  // of the facade. For e, 0 means no valance, which is why only values between 0 and 1 are refused
  // at the low end.
  ranges.rows = {
      {[a] { return a() < 1; }, Line({T(108), QStringLiteral(" a >= 1 ")}), 9},
      {[a] { return a() > most; }, Line({T(108), QStringLiteral(" a <= "), atMost}), 9},
      {[b] { return b() <= 0 || b() >= 180; }, Line({T(56), QStringLiteral(" > 0 - < 180")}), 10},
      {[c] { return c() < 0; }, Line({T(108), QStringLiteral(" c >= 0 ")}), 11},
      {[c] { return c() > most; }, Line({T(108), QStringLiteral(" c <= "), atMost}), 11},
      {[d] { return d() < 0; }, Line({T(108), QStringLiteral(" d >= 0")}), 12},
      {[d] { return d() > most; }, Line({T(108), QStringLiteral(" d <= "), atMost}), 12},
      {[e] { return e() > 0 && e() < 1; }, Line({T(108), QStringLiteral(" e = 0, >= 1 ")}), 13},
      {[e] { return e() > most; }, Line({T(108), QStringLiteral(" e <= "), atMost}), 13},
      {[f] { return f() < 1; }, Line({T(108), QStringLiteral(" f >= 1 ")}), 26},
      {[f] { return f() > most; }, Line({T(108), QStringLiteral(" f <= "), atMost}), 26},
  };
  // The sum line names the fabric box's quantity second, as the fabric
  // check does.
  for (CheckRow& row : FabricRangeRows(QStringLiteral(" >= 0 - <= 100"), QStringLiteral(" >= 0 - <= 100"), kAbsorptanceText))
    ranges.rows.push_back(std::move(row));
  table.phases = {syntax, ranges};
  table.focus = TemplateFocus();
  return RunCheck(table);
}

bool Iawning::CheckFabric() { return RunCheck(TemplateFabricChecks(false, QStringLiteral(" >= 0 - <= 100"))); }

// ---- Apply and Remove ----------------------------------------------------------------------

ShadingDeviceForm::ApplySteps Iawning::applySteps() {
  // Revdown is among the elements named here; placeAwning takes the opening's width from it.
  return {[this] { return CheckGeometry(); }, {"OWleft", "Revleft", "Revdown"}, [this] { return placeAwning(); }, {}};
}

bool Iawning::placeAwning() {
  DeviceFormState& st = State();

  // The boxes in millimetres and degrees.
  const double a = cmToMm(valOf(box_a));
  const double tilt = valOf(box_b);
  const double c = cmToMm(valOf(box_c));
  const double d = cmToMm(valOf(box_d));
  const double e = cmToMm(valOf(box_e));
  const double f = cmToMm(valOf(box_f));
  // The angle is counted from straight down. A tilt of 120 gives 60 degrees, so a = 1000 mm
  // reaches 866 out and 500 down. At 90 the cloth is level, and below 90 down turns negative and
  // the front edge rises.
  const double t = (180.0 - tilt) * kPi / 180.0;
  const double out = std::sin(t) * a;   // front edge in front of the facade
  const double down = std::cos(t) * a;  // front edge below the vertical part
  using namespace TORVE1::SurfaceAttr;
  st.W = mToMm(elements().AttributeValue(elementNumber("Revdown"), DimA));
  // The awning reaches c past the opening on both sides: W = 1200 and c = 200 make 1.6 m, starting
  // c before Y0.
  const double width = mmToM(2.0 * c) + mmToM(st.W);
  const double y = mmToM(st.Y0 - c);
  const ElementOptics optics = fabricOptics();

  // The vertical part's lower edge lies at Z0 + d - f, and the tilted part's corner lies down
  // below that and out in front, so the two meet along that edge. The first element that cannot be
  // placed ends the work.
  if (!placeElement("XIAwnup", {width, mmToM(a), mmToM(out + st.X0), y, mmToM(st.Z0 - down - f + d), tilt - 90.0},
                    optics) ||
      !placeElement("XIAwnupV", {width, mmToM(f), mmToM(st.X0), y, mmToM(st.Z0 - f + d), 90.0}, optics))
    return false;
  // The valance hangs from the front edge; none for e = 0.
  if (e < 1 && elementNumber("XIAwndown") > 0 && !removeElements({"XIAwndown"})) return false;
  // e is in millimetres here, and CheckGeometry lets through only 0 or at least 10, so the 1
  // merely tells none from some. Without a valance the answer is true and nothing more is placed.
  return e <= 1 || placeElement("XIAwndown",
                                {width, mmToM(e), mmToM(out + st.X0), y, mmToM(st.Z0 - down + d - f), -90.0},
                                optics);
}

ShadingDeviceForm::RemoveSteps Iawning::removeSteps() { return {{"XIAwndown", "XIAwnup", "XIAwnupV"}, {}}; }
