/*
 * Lets the user choose or define a screen fabric, device kind 5 at position 1, and place it in the
 * element file as "XScree". The shared form base supplies the template, the type list and the
 * Apply and Remove sequences; this class supplies the table, the value boxes, the checks and the
 * steps. The type values pass between the boxes and a ShadeType through showTypeValues and
 * fillNewType, which must agree on the slots. The form's state lives outside the form object and
 * so survives its closing.
 */
#include "shading/screen.h"

#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/vbnum.h"
#include "shading/devicesurfaces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// One state shared by every Screen object, created on first use. It is handed to the base by
// reference, so it must not be tied to the life of a form.
DeviceFormState& keptState() {
  static DeviceFormState state;
  return state;
}

}  // namespace

// Built once on the first call and then constant. The kind and position here must agree with the
// ones Form_Load passes to ShowActiveSystem, and the element name with the ones used by
// placeScreen and removeSteps.
const DeviceFormTable& Screen::FormTable() {
  static const DeviceFormTable table = [] {
    DeviceFormTable t;
    t.formName = "Screen";
    t.buttonNames = kFabricButtonNames;
    t.kind = 5;
    t.position = 1;
    t.captionText = 29;
    t.formHelpTopic = 12135;
    t.productHelpTopic = 12006;
    t.missingLibraryText = 532;
    t.missingLibraryTitle = 536;
    t.fabricClasses = DeviceFormTable::FabricClasses::ListOnly;
    t.colourList = true;
    t.fabricCheckTitle = 29;
    t.menuEntry = "mnuExtScreen";
    t.elements = {"XScree"};
    t.picture = "Screen.png";
    return t;
  }();
  return table;
}

// Assigns a fresh value instead of replacing the object, so references to the state stay valid.
void Screen::ForgetKeptState() { keptState() = DeviceFormState{}; }

Screen::Screen() : LoadedForm(FormTable(), keptState()) {
  // The openness row is built on its own widget first, because buildTemplate takes that widget as
  // an argument.
  auto* own = new QWidget(this);
  auto* grid = new QGridLayout(own);
  grid->setContentsMargins(0, 0, 0, 0);
  eboxTdir = new QLineEdit(own);
  eboxTdir->setObjectName(QStringLiteral("eboxTdir"));
  eboxTdir->setEnabled(false);
  eboxTdir->setMaximumWidth(50);
  LabelTdir = new QLabel(QStringLiteral("Öppenhet"), own);
  LabelTdir->setObjectName(QStringLiteral("Label5"));
  grid->addWidget(LabelTdir, 0, 0);
  grid->addWidget(eboxTdir, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("%"), own), 0, 2);
  buildTemplate({}, own);
  // A second pointer to the template's transmittance box, not a new box. From here on the box is
  // found by the object name eboxTDif.
  eboxTDif = eboxTrans;
  eboxTDif->setObjectName(QStringLiteral("eboxTDif"));
  // Up to three digits can be typed, so 101 to 999 still get through and are left to the range
  // rows.
  for (QLineEdit* b : {eboxTDif, eboxTdir, eboxAbs, eboxEmitt})
    b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), b));
  chkNisch->hide();
  setWindowTitle(QStringLiteral("Screen"));
}

// ---- Opening -------------------------------------------------------------------------

void Screen::Form_Load() {
  Shade::RememberFormSize(*this);
  openingPrepare();
  ShowActiveSystem(5, 1, *this);
  SetSvEnText();
  setTemplateCaptions(false);
  // Text 332 is cut by position: characters 6 to 11 start this label and the first 5 start the
  // openness label. A new wording of that text must keep these positions in every language.
  letterLabel[4]->setText(T(332).mid(5, 6) + T(77).toLower());
  LabelTdir->setText(T(332).left(5) + T(77).toLower());
  Label4->setText(T(kAbsorptanceText));
  Label5->setText(T(52));
  cmbType->setToolTip(T(297));
  takeGroupRollback();
  LoadTypeList();
  reloadElements();
  // Element number 0 means that the file holds no screen. Then no type is preselected and there is
  // nothing to delete.
  const bool present = elementNumber("XScree") != 0;
  if (present) selectLayerType();
  cbDelete->setEnabled(present);
  Shade::RememberFormSize(*this);
}

void Screen::showTypeValues(const Shade::ShadeType& type, TypeValues use) {
  // The slots mirror fillNewType: Optics 0, 2 and 7 and Geometry 0. A change of slot has to be
  // made in both.
  eboxTDif->setText(LocalNumber(type.Optics[0]));
  eboxTdir->setText(LocalNumber(type.Geometry[0]));
  eboxAbs->setText(LocalNumber(type.Optics[2]));
  // The emittance is rounded just when the form opens; any other use shows the stored number as it
  // is.
  eboxEmitt->setText(use == TypeValues::Opening ? LocalNumber(vb::Round(type.Optics[7])) : LocalNumber(type.Optics[7]));
}

std::vector<QLineEdit*> Screen::typeEntryBoxes() const { return {eboxEmitt, eboxAbs, eboxTDif, eboxTdir}; }

void Screen::fillNewType(Shade::ShadeType& type) const {
  // Stored values are whole percentages, so the boxes are rounded before they reach the type.
  auto whole = [](const QLineEdit* b) { return static_cast<float>(vb::Round(valOf(b))); };
  type.Model = 2;
  type.Aux = 0;
  type.ValueCount = 20;
  type.Geometry = {whole(eboxTdir), 0.0f, 0.0f, 0.0f};
  // Clears the slots that have no box on this form, so that nothing from an earlier use of the
  // record remains.
  type.Optics = {};
  type.Optics[0] = whole(eboxTDif);
  type.Optics[2] = whole(eboxAbs);
  type.Optics[7] = whole(eboxEmitt);
}

// ---- Checks ------------------------------------------------------------------------------

bool Screen::ValueOk(const QString& text) const { return NumberCharsOk(text, false, false, true); }

// Focus code 100: a row that leaves the focus where it is.
std::vector<CheckRow> Screen::fabricFormatRows() const {
  auto ok = [this](const QString& text) { return ValueOk(text); };
  const QString sp = QStringLiteral(" ");
  return {
      {FormatFails(eboxAbs, ok), Line({T(kAbsorptanceText), sp, T(161)}), 100},
      {FormatFails(eboxEmitt, ok), Line({T(52), sp, T(161)}), 100},
      {FormatFails(eboxTDif, ok), Line({T(172), sp, T(161)}), 100},
      {FormatFails(eboxTdir, ok), Line({T(173), sp, T(161)}), 100},
  };
}

// The sum line names its three boxes by their labels: the fabric's
// absorptance and transmittance and the open share.
std::vector<CheckRow> Screen::fabricRangeRows(bool applyWording) const {
  // These are callables, not numbers. The rows call them when they are tested, so they see what
  // the boxes hold at that moment.
  const auto abs = NumberIn(eboxAbs), emitt = NumberIn(eboxEmitt), dif = NumberIn(eboxTDif), dir = NumberIn(eboxTdir);
  const QString range = QStringLiteral(" >= 0 - <= 100");
  const QString plus = QStringLiteral("+");
  auto sumLine = Line({T(kAbsorptanceText), plus, T(172), plus, T(173), range});
  return {
      {[abs] { return abs() < 0 || abs() > 100; }, Line({T(kAbsorptanceText), range}), 100},
      {[emitt] { return emitt() < 1 || emitt() > 100; }, Line({T(52), QStringLiteral(" >= 1 - <= 100")}), 100},
      {[dif] { return dif() < 0 || dif() > 100; }, Line({T(172), range}), 100},
      {[dir] { return dir() < 0 || dir() > 100; }, Line({T(173), range}), 100},
      {[abs, dif, dir, applyWording] {
         // Three values can each be in range and still fail together: 40 + 50 + 20 gives 110.
         const double sum = abs() + dif() + dir();
         return (applyWording && sum < 0) || sum > 100;
       },
       sumLine, 100},
  };
}

bool Screen::CheckApplyInput() {
  const QComboBox* types = cmbType;
  // Format rows come first, then ranges, and just the format phase is marked runsAlways.
  CheckTable table;
  table.title = T(111);
  CheckPhase format;
  format.runsAlways = true;
  // The line of a missing fabric is the program's own, in every language.
  format.rows = {{[types] { return types->currentText().trimmed().isEmpty(); },
                  Line({QString::fromUtf8("Ingen vävtyp angiven")}), 100}};
  for (CheckRow& row : fabricFormatRows()) format.rows.push_back(std::move(row));
  CheckPhase ranges;
  ranges.rows = fabricRangeRows(true);
  // The phases are copied into the table, so their rows must be complete before this line.
  table.phases = {format, ranges};
  return RunCheck(table);
}

bool Screen::CheckFabric() {
  const QComboBox* types = cmbType;
  const QPlainTextEdit* info = Text1;
  CheckTable table;
  table.title = T(29);
  CheckPhase format;
  format.runsAlways = true;
  format.rows = fabricFormatRows();
  // Saving a fabric also demands a name and an information text, besides the same number checks
  // that Apply makes.
  format.rows.push_back({[types] { return types->currentText().isEmpty(); }, Line({T(100)}), 28});
  format.rows.push_back({[info] { return info->toPlainText().isEmpty(); }, Line({T(163)}), 100});
  CheckPhase ranges;
  ranges.rows = fabricRangeRows(false);
  table.phases = {format, ranges};
  // Only a missing name moves the focus (to the type list).
  for (CheckPhase& phase : table.phases)
    for (CheckRow& row : phase.rows)
      if (row.code == 28) row.alwaysSetsCode = true;
  // Code 28 is the one with a focus target; 100 has no entry.
  table.focus = {{28, cmbType}};
  return RunCheck(table);
}

// ---- Apply and Remove ----------------------------------------------------------------------

ShadingDeviceForm::ApplySteps Screen::applySteps() {
  // The two names are the elements whose attributes placeScreen reads, Revdown and Revleft.
  return {[this] { return CheckApplyInput(); }, {"Revdown", "Revleft"}, [this] { return placeScreen(); }, {}};
}

bool Screen::placeScreen() {
  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  const int revdown = elementNumber("Revdown");
  const int revleft = elementNumber("Revleft");
  ElementOptics optics;
  optics.backAbsorptance = Shade::ToPointDecimal(boxText(eboxTDif));
  optics.frontAbsorptance = FileNumber(decimalOf(eboxAbs));
  optics.emittance = Shade::ToPointDecimal(boxText(eboxEmitt));
  // Size and corner come from the window recess, not from the form: the first dimension and the
  // corner from Revdown, the second dimension from Revleft.
  const ElementPlace place{s.AttributeValue(revdown, DimA), s.AttributeValue(revleft, DimB),
                           s.AttributeValue(revdown, CornerX), s.AttributeValue(revdown, CornerY),
                           s.AttributeValue(revdown, CornerZ), 90.0};
  return placeElement("XScree", place, optics);
}

// Removes the element that placeScreen writes, so the name must stay the same in both.
ShadingDeviceForm::RemoveSteps Screen::removeSteps() { return {{"XScree"}, {}}; }
