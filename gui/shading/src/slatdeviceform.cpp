/*
 * Adds slat width and slat distance to a device form and moves values between the boxes, the list
 * of shade types and the element data. buildSlatForm must come first, since it creates the boxes
 * and binds the names box_a, box_b and box_c that the other methods use. An edit of the angle box
 * goes straight into the selected type in the shared state. Input checks are built as tables of
 * rows, each with a failure test, a message and a number that the focus list maps to a widget.
 */
#include "shading/slatdeviceform.h"
#include "foundation/units.h"

#include "foundation/elementfile.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "platform/vbnum.h"
#include "shading/devicesurfaces.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace ShadeUnits;

namespace {

QLineEdit* slatBox(QWidget* parent, const char* name) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setEnabled(false);
  b->setMaximumWidth(60);
  return b;
}

}  // namespace

void SlatDeviceForm::buildSlatForm(const std::vector<const char*>& boxNames, QWidget* ownArea) {
  auto* slats = new QWidget(this);
  auto* grid = new QGridLayout(slats);
  grid->setContentsMargins(0, 0, 0, 0);
  eboxWidth = slatBox(slats, "eboxWidth");
  eboxDist = slatBox(slats, "eboxDist");
  LabelWidth = new QLabel(QStringLiteral("Lamellbredd"), slats);
  LabelWidth->setObjectName(QStringLiteral("Label1_4"));
  LabelDist = new QLabel(QStringLiteral("Lamellavstånd"), slats);
  LabelDist->setObjectName(QStringLiteral("Label1_1"));
  grid->addWidget(LabelWidth, 0, 0);
  grid->addWidget(eboxWidth, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("mm"), slats), 0, 2);
  grid->addWidget(LabelDist, 1, 0);
  grid->addWidget(eboxDist, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("mm"), slats), 1, 2);

  auto* own = new QWidget(this);
  auto* column = new QVBoxLayout(own);
  column->setContentsMargins(0, 0, 0, 0);
  if (ownArea) column->addWidget(ownArea);
  column->addWidget(slats);
  // The template is built before box, eboxTrans and letterLabel are touched below. box.at throws
  // std::out_of_range when there are fewer than three boxes.
  buildTemplate(boxNames, own);
  box_a = box.at(0);
  box_b = box.at(1);
  box_c = box.at(2);
  // The slat angle may be negative.
  box_c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,3}")), box_c));
  // textChanged also fires when code sets a new text, so showTypeValues reaches the stored type
  // through this connection, just as typing does.
  connect(box_c, &QLineEdit::textChanged, this, [this] { box_c_Change(); });
  // No transmittance: the slat is opaque.
  eboxTrans->hide();
  letterLabel[4]->hide();
  if (auto* unit = findChild<QLabel*>(QStringLiteral("eboxTrans_unit"))) unit->hide();
  // The template's product boxes take whole percent with a sign or the
  // separator; the checks judge what was typed.
  for (QLineEdit* b : {eboxAbs, eboxEmitt, eboxWidth, eboxDist})
    b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.,]{0,6}")), b));
}

void SlatDeviceForm::setSlatCaptions() {
  Label4->setText(T(kAbsorptanceText));
  Label5->setText(T(52));
  LabelWidth->setText(T(166));
  LabelDist->setText(T(167));
  cmbType->setToolTip(T(304));
  box_a->setToolTip(T(301));
  box_b->setToolTip(T(302));
  box_c->setToolTip(T(303));
}

QString SlatDeviceForm::Centimetres(double millimetres) {
  // Rounds to whole millimetres before converting, so the result has at most one decimal: 124.6 mm
  // becomes 125 mm and shows as 12.5 cm.
  return LocalNumber(mmToCm(vb::Round(millimetres)));
}

// Optics slots 7 and 2 and Geometry slots 1 and 2 must match those that fillNewType writes. The
// angle comes last and depends on the use. Where it is set with a new text, box_c_Change runs and
// stores the displayed angle, converted or not, in the type selected in cmbType.
void SlatDeviceForm::showTypeValues(const Shade::ShadeType& type, TypeValues use) {
  eboxEmitt->setText(LocalNumber(type.Optics[7]));
  eboxAbs->setText(LocalNumber(type.Optics[2]));
  eboxWidth->setText(LocalNumber(type.Geometry[1]));
  eboxDist->setText(LocalNumber(type.Geometry[2]));
  switch (use) {
    case TypeValues::Opening:
      box_c->setText(LocalNumber(type.Geometry[0]));
      break;
    case TypeValues::Supplier:
      box_c->setText(LocalNumber(supplierAngle(type.Geometry[0])));
      break;
    case TypeValues::Deletion:
      box_c->setText(LocalNumber(deletionAngle(type.Geometry[0])));
      break;
    case TypeValues::Choice:
      // The box keeps its angle and gives it to the chosen type.
      box_c_Change();
      break;
  }
}

void SlatDeviceForm::box_c_Change() {
  const QString text = box_c->text();
  const int selected = cmbType->currentIndex();
  // An empty box or a lone minus is a number still being typed and is not stored: entering -45
  // passes "-" without effect, then stores -4, then -45. The index test covers a combo box with no
  // selection (-1) and a list shorter than the combo box. The combo row is used as the index into
  // ShadeTypes, so both must keep the same order.
  if (text != QStringLiteral("-") && !text.isEmpty() && selected >= 0 &&
      selected < static_cast<int>(State().ShadeTypes.size()))
    State().ShadeTypes[static_cast<std::size_t>(selected)].Geometry[0] = static_cast<float>(valOf(box_c));
  // Set even when the text was not stored, so clearing the box counts as a change too.
  State().FormChanged = true;
}

std::vector<QLineEdit*> SlatDeviceForm::typeEntryBoxes() const { return {eboxEmitt, eboxAbs, eboxDist, eboxWidth}; }

void SlatDeviceForm::fillNewType(Shade::ShadeType& type) const {
  // New types hold whole numbers: 79.6 typed in a box is stored as 80.
  auto whole = [](const QLineEdit* b) { return static_cast<float>(vb::Round(valOf(b))); };
  type.Model = 1;
  type.Aux = 0;
  type.ValueCount = 20;
  type.Geometry = {whole(box_c), whole(eboxWidth), whole(eboxDist), 0.0f};
  // Clears all the optical values first, so that only the two slots assigned below can differ from
  // zero; moved below them, it would wipe them.
  type.Optics = {};
  type.Optics[2] = whole(eboxAbs);
  type.Optics[7] = whole(eboxEmitt);
}

// Builds the format and range phases and hands them to RunCheck. The row numbers must agree with
// productFocus, which lacks 19; that entry is added here for Text1.
bool SlatDeviceForm::CheckFabric() {
  auto ok = [this](const QString& text) { return ValueOk(text); };
  // These are callables, not values: each row reads its box when its test is run, and the range
  // rows hold copies of them.
  const auto abs = NumberIn(eboxAbs), emitt = NumberIn(eboxEmitt), width = NumberIn(eboxWidth),
             dist = NumberIn(eboxDist);
  const QComboBox* types = cmbType;
  const QPlainTextEdit* info = Text1;
  const QString sp = QStringLiteral(" ");
  CheckTable table;
  table.title = T(Table().captionText);
  CheckPhase format;
  format.runsAlways = true;
  format.rows = {
      {FormatFails(eboxAbs, ok), Line({T(kAbsorptanceText), sp, T(161)}), 7},
      {FormatFails(eboxEmitt, ok), Line({T(52), sp, T(161)}), 8},
      {FormatFails(eboxWidth, ok), Line({T(166), sp, T(161)}), 9},
      {FormatFails(eboxDist, ok), Line({T(167), sp, T(161)}), 10},
      {[types] { return types->currentText().isEmpty(); }, Line({T(100)}), 28},
      {[info] { return info->toPlainText().isEmpty(); }, Line({T(163)}), 19},
  };
  CheckPhase ranges;
  ranges.rows = {
      {[abs] { return abs() < 0 || abs() > 100; }, Line({T(kAbsorptanceText), reflectanceRange()}), 7},
      {[emitt] { return emitt() < 1 || emitt() > 100; }, Line({T(52), QStringLiteral(" >= 1 - <= 100")}), 8},
      {[width] { return width() <= 0; }, Line({T(166), QStringLiteral(" > 0 ")}), 9},
      {[dist] { return dist() <= 0; }, Line({T(167), QStringLiteral(" > 0 ")}), 10},
  };
  // The upper limits reuse numbers 9 and 10, so a box has one number whether its value is too
  // small or too large. The rows come from a temporary vector, so they can be moved out.
  for (CheckRow& row : slatSizeRows()) ranges.rows.push_back(std::move(row));
  table.phases = {format, ranges};
  table.focus = productFocus();
  table.focus.emplace_back(19, Text1);
  return RunCheck(table);
}

// Unlike CheckFabric, this trims the type name, so a name of blanks alone counts as empty, and it
// puts the type row first.
std::vector<CheckRow> SlatDeviceForm::productFormatRows() const {
  auto ok = [this](const QString& text) { return ValueOk(text); };
  const QComboBox* types = cmbType;
  const QString sp = QStringLiteral(" ");
  return {
      {[types] { return types->currentText().trimmed().isEmpty(); }, Line({T(169)}), 28},
      {FormatFails(eboxAbs, ok), Line({T(kAbsorptanceText), sp, T(161)}), 7},
      {FormatFails(eboxEmitt, ok), Line({T(52), sp, T(161)}), 8},
      {FormatFails(eboxWidth, ok), Line({T(166), sp, T(161)}), 9},
      {FormatFails(eboxDist, ok), Line({T(167), sp, T(161)}), 10},
  };
}

std::vector<CheckRow> SlatDeviceForm::productRangeRows() const {
  const auto abs = NumberIn(eboxAbs), emitt = NumberIn(eboxEmitt), width = NumberIn(eboxWidth),
             dist = NumberIn(eboxDist);
  // Together with the rows appended below, width and distance must lie above 0 and at or below the
  // slat maximum; 0 fails, the maximum itself passes.
  std::vector<CheckRow> rows = {
      {[abs] { return abs() < 0 || abs() > 100; }, Line({T(kAbsorptanceText), QStringLiteral(" >= 0 - <= 100")}), 7},
      {[emitt] { return emitt() < 1 || emitt() > 100; }, Line({T(52), QStringLiteral(" >= 1 - <= 100")}), 8},
      {[width] { return width() <= 0; }, Line({T(166), QStringLiteral(" > 0 ")}), 9},
      {[dist] { return dist() <= 0; }, Line({T(167), QStringLiteral(" > 0 ")}), 10},
  };
  for (CheckRow& row : slatSizeRows()) rows.push_back(std::move(row));
  return rows;
}

std::vector<CheckRow> SlatDeviceForm::slatSizeRows() const {
  // A slat beyond a metre is no product's: the fixed screen's front strip,
  // as high as a slat is wide, would leave the room's range (FieldLimits).
  constexpr int most = TORVE1::FieldLimits::kSlatMaxMm;
  const QString atMost = QStringLiteral(" <= ") + QString::number(most);
  const auto width = NumberIn(eboxWidth), dist = NumberIn(eboxDist);
  // Upper bounds only; the callers supply the tests against zero. most is a constant expression,
  // so the lambdas can read it without capturing it.
  return {
      {[width] { return width() > most; }, Line({T(166), atMost}), 9},
      {[dist] { return dist() > most; }, Line({T(167), atMost}), 10},
  };
}

std::vector<std::pair<int, QWidget*>> SlatDeviceForm::productFocus() const {
  return {{1, box_a}, {2, box_b}, {3, box_c}, {7, eboxAbs}, {8, eboxEmitt}, {9, eboxWidth}, {10, eboxDist},
          {28, cmbType}};
}

void SlatDeviceForm::readElementOptics(int element) {
  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  eboxAbs->setText(LocalNumber(vb::Round(s.AttributeValue(element, MainAbsFront))));
  eboxEmitt->setText(LocalNumber(vb::Round(s.AttributeValue(element, MainEmmFront))));
  // elementNumber gives 0 when there is no such element, and box_a then keeps its text. Otherwise
  // it gets half the difference of the two DimA values: 1.40 m and 1.20 m give (1400 - 1200) / 2 =
  // 100 mm, shown as 10 cm.
  if (const int revup = elementNumber("Revup"))
    box_a->setText(Centimetres((mToMm(s.AttributeValue(element, DimA)) - mToMm(s.AttributeValue(revup, DimA))) /
                               2.0));
}

ShadingDeviceForm::ElementOptics SlatDeviceForm::slatOptics() const {
  ElementOptics optics;
  // A string, not the literal: g++ 12 takes the literal's assignment for an
  // overlapping copy here (-Wrestrict).
  optics.backAbsorptance = std::string("0");
  // Only the front absorptance and the emittance come from the boxes; the back absorptance is zero
  // whatever they hold.
  optics.frontAbsorptance = FileNumber(decimalOf(eboxAbs));
  optics.emittance = Shade::ToPointDecimal(boxText(eboxEmitt));
  return optics;
}
