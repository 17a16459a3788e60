/*
 * Places, reads back and removes one slatted blind, stored as the element XFacve, on top of the
 * steps that LoadedForm runs. The constructor builds the widgets and Form_Load fills them, with
 * readBack working out the box values from the stored element. For Apply, applySteps hands over a
 * check, a placement and a final write of the slat control; removeSteps names what Remove takes
 * away again. Measurements are millimetres in the state, centimetres in the boxes and metres in
 * the element.
 */
#include "shading/facadeblind.h"
#include "foundation/units.h"

#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "shading/devicesurfaces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ShadeUnits;

namespace {

// One state shared by every instance of this form, so it outlives a closed form. The constructor
// hands out a reference to it, which is why ForgetKeptState assigns a fresh value in place.
DeviceFormState& keptState() {
  static DeviceFormState state;
  return state;
}

}  // namespace

// Built once, on the first call. The kind 3 and position 1 are repeated in Form_Load's
// ShowActiveSystem call, and the element name in readBack, placeBlind and removeSteps, so these
// must change together.
const DeviceFormTable& Facadeblind::FormTable() {
  static const DeviceFormTable table = [] {
    DeviceFormTable t;
    t.formName = "Facadeblind";
    t.buttonNames = kSlatBlindButtonNames;
    t.kind = 3;
    t.position = 1;
    t.captionText = 27;
    t.formHelpTopic = 12133;
    t.productHelpTopic = 12004;
    t.missingLibraryText = 533;
    t.missingLibraryTitle = 536;
    t.fabricClasses = DeviceFormTable::FabricClasses::Never;
    t.colourList = true;
    t.fabricCheckTitle = 27;
    t.menuEntry = "mnuFacadeVenetBlind";
    t.elements = {"XFacve"};
    t.picture = "Facadeblind.png";
    return t;
  }();
  return table;
}

void Facadeblind::ForgetKeptState() { keptState() = DeviceFormState{}; }

Facadeblind::Facadeblind() : LoadedForm(FormTable(), keptState()) {
  Frame2 = new QGroupBox(QStringLiteral("Automatisk lamellvinkelstyrning"), this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* grid = new QGridLayout(Frame2);
  buildSlatControl(Frame2,
                   {QStringLiteral("på"), QStringLiteral("av"), QString::fromUtf8("Förskjutningsvinkel"),
                    QString::fromUtf8("Största lamellvinkel"), QString::fromUtf8("Minsta lamellvinkel")},
                   60);
  // These widgets exist only after buildSlatControl has run, so the grid is filled after that
  // call.
  grid->addWidget(Option1[0], 0, 0);
  grid->addWidget(Option1[1], 0, 1);
  grid->addWidget(T_SOA, 1, 0);
  grid->addWidget(SOA, 1, 1);
  grid->addWidget(T_MSA, 2, 0);
  grid->addWidget(MSA, 2, 1);
  grid->addWidget(T_MISA, 3, 0);
  grid->addWidget(MISA, 3, 1);

  buildSlatForm({"box_a", "box_b", "box_c"}, Frame2);
  // The distances between frame and slat are never shown (Apply sets 0);
  // the slat angle carries the drawing's letter a.
  for (std::size_t i : {0u, 1u}) {
    box[i]->hide();
    letterLabel[i]->hide();
    UnitLabel(i)->hide();
  }
  letterLabel[2]->setText(QStringLiteral("a"));
  // The initial slat angle, which a chosen type takes over.
  box_c->setText(QStringLiteral("45"));
  UnitLabel(2)->setText(QString::fromUtf8("°"));
  chkNisch->hide();
  setWindowTitle(QStringLiteral("Fasadpersienn"));
}

// ---- Opening -------------------------------------------------------------------------

void Facadeblind::Form_Load() {
  Shade::RememberFormSize(*this);
  openingPrepare();
  ShowActiveSystem(3, 1, *this);
  SetSvEnText();
  setTemplateCaptions(false);
  setSlatCaptions();
  takeGroupRollback();
  LoadTypeList();
  reloadElements();
  // readBack measures against State().Z0 and looks up the element list, so the references and the
  // elements are taken first.
  takeFacadeReferences();
  readBack();
  readSlatControl(1);
  setSlatControlCaptions(Frame2);
  Shade::RememberFormSize(*this);
}

void Facadeblind::readBack() {
  const int blind = elementNumber("XFacve");
  cbDelete->setEnabled(blind != 0);
  if (blind == 0) return;
  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  // The blind's top edge relative to Z0, the reverse of placeBlind. With the corner at 0.85 m, a
  // height of 1.25 m and Z0 at 2100 mm, the top is at 2100 mm and the box gets 0.
  box_b->setText(Centimetres(mToMm(s.AttributeValue(blind, CornerZ) + s.AttributeValue(blind, DimB)) -
                             State().Z0));
  readElementOptics(blind);
  selectLayerType();
}


// ---- Checks ------------------------------------------------------------------------------

bool Facadeblind::ValueOk(const QString& text) const { return NumberCharsOk(text, false, true, true); }

// Rows carry a message and a number that tells which box is meant. Rows 1 and 3 both say "a",
// because the visible slat angle box_c bears that letter while box_a is hidden.
bool Facadeblind::CheckApplyInput() {
  auto ok = [this](const QString& text) { return ValueOk(text); };
  const auto a = NumberIn(box_a), b = NumberIn(box_b), c = NumberIn(box_c), offset = NumberIn(SOA);
  const QString sp = QStringLiteral(" ");
  const QLineEdit* soa = SOA;
  auto on = [this] { return SlatControlOn(); };
  const auto soaLine = Line({T(618), sp, T(628), QStringLiteral(" ("), QStringLiteral("-90"), QStringLiteral(","),
                             QStringLiteral("90"), QStringLiteral(")")});
  CheckTable table;
  table.title = T(111);
  CheckPhase format;
  format.runsAlways = true;
  format.rows = {
      {FormatFails(box_a, ok), Line({T(108), QStringLiteral(" a "), T(161)}), 1},
      {FormatFails(box_b, ok), Line({T(108), QStringLiteral(" b "), T(161)}), 2},
      {FormatFails(box_c, ok), Line({T(108), QStringLiteral(" a "), T(161)}), 3},
      {[on, soa] {
         // The offset counts only while the slat control is on; an empty box then fails here,
         // before its range is considered.
         const std::string text = platform::toCp1252(soa->text().trimmed());
         return on() && (text.empty() || !Shade::CheckNumberText(text, -1, 1));
       },
       soaLine, 101},
  };
  for (CheckRow& row : productFormatRows()) format.rows.push_back(std::move(row));
  CheckPhase ranges;
  // Both angle limits are inclusive: -90 and 90 pass, 91 fails.
  ranges.rows = {
      {[on, offset] { return on() && (offset() < -90 || offset() > 90); }, soaLine, 101},
      {[a] { return a() < 0; }, Line({T(108), QStringLiteral(" a >= 0")}), 1},
      {[b] { return b() < 0; }, Line({T(108), QStringLiteral(" b >= 0")}), 2},
      {[c] { return c() < -90 || c() > 90; }, Line({T(56), QStringLiteral(" >= -90 - <= 90")}), 3},
  };
  for (CheckRow& row : productRangeRows()) ranges.rows.push_back(std::move(row));
  table.phases = {format, ranges};
  table.focus = productFocus();
  return RunCheck(table);
}

// ---- Apply and Remove ----------------------------------------------------------------------

ShadingDeviceForm::ApplySteps Facadeblind::applySteps() {
  // The hidden distances are zeroed before the check, so leftovers from readBack can neither fail
  // a row nor shift the blind in placeBlind.
  auto check = [this] {
    box_a->setText(QStringLiteral("0"));
    box_b->setText(QStringLiteral("0"));
    return CheckApplyInput();
  };
  // The named elements include those placeBlind measures from: Revdown for the width, Window and
  // WFdown for the lower edge.
  return {check, {"OWleft", "Revleft", "Revdown", "Window", "WFdown"}, [this] { return placeBlind(); },
          // On, the blind is the case's one controlled venetian blind.
          [this] { writeSlatControl(1, {2, 3}, {}); }};
}

bool Facadeblind::placeBlind() {
  DeviceFormState& st = State();
  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  const double a = cmToMmByTen(valOf(box_a));
  const double b = cmToMmByTen(valOf(box_b));
  st.W = mToMm(s.AttributeValue(elementNumber("Revdown"), DimA));
  const double wz = mToMm(s.AttributeValue(elementNumber("Window"), CornerZ));
  const double fb = mToMm(s.AttributeValue(elementNumber("WFdown"), DimB));
  // The blind hangs from b above Z0 down to the lower edge of the window frame, wz - fb. With b =
  // 0, Z0 = 2100, wz = 900 and fb = 50, the corner lies at 850 mm and the height is 1250 mm, so
  // the top is at 2100 mm. The 90 degrees make it vertical.
  const ElementPlace place{mmToM(2.0 * a + st.W), mmToM(b + st.Z0 - wz + fb), mmToM(st.X0),
                           mmToM(st.Y0 - a), mmToM(wz - fb), 90.0};
  return placeElement("XFacve", place, slatOptics());
}

ShadingDeviceForm::RemoveSteps Facadeblind::removeSteps() { return {{"XFacve"}, [this] { removeSlatControl(1); }}; }
