/*
 * Handles the shutter, device kind 7 at position 1, which is described by a device line and not by
 * an element of its own. The line holds either an air gap, thickness, conductivity and vent
 * opening typed by the user, or a single layer worked out from the product's thermal resistance;
 * the Vaigval tick decides which. That tick also decides which boxes show and which check runs
 * before Apply. Applied gap values are kept as defaults for the next opening, and a shutter clears
 * the devices at positions 2 and 3.
 */
#include "shading/shutter.h"

#include "foundation/helpers.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "foundation/shadedefs.h"
#include "foundation/units.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Shared by every Shutter object and kept after the form closes; the base gets it by reference.
DeviceFormState& keptState() {
  static DeviceFormState state;
  return state;
}

void paintRed(QWidget* widget) {
  // Changes a copy of the palette and sets it back, since a widget's own palette cannot be edited
  // in place. Just the text role changes.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
  widget->setPalette(palette);
}

}  // namespace

const DeviceFormTable& Shutter::FormTable() {
  static const DeviceFormTable table = [] {
    DeviceFormTable t;
    t.formName = "Shutter";
    t.buttonNames = kFabricButtonNames;
    t.kind = 7;
    t.position = 1;
    t.captionText = 511;
    t.formHelpTopic = 12179;
    t.productHelpTopic = 12178;
    t.missingLibraryText = 534;
    t.missingLibraryTitle = 536;
    t.fabricClasses = DeviceFormTable::FabricClasses::Never;
    t.colourList = true;
    t.fabricCheckTitle = 511;
    t.menuEntry = "mnuextShutter";
    // No elements: the lists in applySteps and removeSteps are empty for the same reason.
    t.elements = {};
    t.picture = "Shutter.png";
    t.replacesOtherPositions = true;
    t.removeFollowsListedType = true;
    return t;
  }();
  return table;
}

// The state object stays in place and gets fresh contents, so references to it remain valid.
void Shutter::ForgetKeptState() { keptState() = DeviceFormState{}; }

Shutter::Shutter() : LoadedForm(FormTable(), keptState()) {
  // The gap boxes, the resistance row and the property frame are gathered on one widget, which
  // buildTemplate then receives as the form's own part.
  auto* own = new QWidget(this);
  auto* column = new QVBoxLayout(own);
  column->setContentsMargins(0, 0, 0, 0);
  auto* gap = new QGridLayout;
  auto label = [own](const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromUtf8(caption), own);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto edit = [this, own](const char* name, const char* pattern) {
    auto* e = new QLineEdit(own);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(70);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), e));
    // Fires for text set by code as well as for typing, which is why LoadShutterGap blocks the
    // signals while it fills the boxes.
    connect(e, &QLineEdit::textChanged, this, [this] { State().FormChanged = true; });
    return e;
  };
  Vaigval = new QCheckBox(QString::fromUtf8("Beräkna värmemotstånd"), own);
  Vaigval->setObjectName(QStringLiteral("Vaigval"));
  Vaigval->setLayoutDirection(Qt::RightToLeft);
  connect(Vaigval, &QCheckBox::toggled, this, [this] { Vaigval_Click(); });
  TGapNumber = label("TGapNumber", "a");
  Wag = edit("Wag", "[0-9]{0,3}");
  LabelB = label("Label1", "b");
  Mwd = edit("Mwd", "[0-9]{0,3}");
  Tmcnd = label("Tmcnd", "Värmeledningsförmåga");
  Mcd = edit("Mcd", ".{0,5}");
  LabelGap = label("Label2", "Ventilerad spalt");
  TVaigW = label("TVaigW", "Ventilationsöppning");
  VaigW = edit("VaigW", "[0-9]{0,3}");
  int r = 0;
  // Rows 0 to 2 get a label, a box and a unit. The unit labels are collected in gapUnits_ because
  // ShowShutterGap has to hide them together with their boxes.
  for (auto [l, e, unit] : {std::tuple{TGapNumber, Wag, "mm"}, std::tuple{LabelB, Mwd, "mm"},
                            std::tuple{Tmcnd, Mcd, "W/mK"}}) {
    gap->addWidget(l, r, 0);
    gap->addWidget(e, r, 1);
    gapUnits_.push_back(new QLabel(QString::fromLatin1(unit), own));
    gap->addWidget(gapUnits_.back(), r, 2);
    ++r;
  }
  // The heading takes row 3 across all three columns, and the vent opening follows in row 4.
  gap->addWidget(LabelGap, r++, 0, 1, 3);
  gap->addWidget(TVaigW, r, 0);
  gap->addWidget(VaigW, r, 1);
  gapUnits_.push_back(new QLabel(QStringLiteral("mm"), own));
  gap->addWidget(gapUnits_.back(), r, 2);
  column->addWidget(Vaigval);
  column->addLayout(gap);
  auto* resistance = new QHBoxLayout;
  TResist = label("TResist", "Värmemotstånd");
  Vresist = new QLineEdit(own);
  Vresist->setObjectName(QStringLiteral("Vresist"));
  Vresist->setMaximumWidth(70);
  // Not for typing in this state: showTypeValues fills it from the chosen product.
  Vresist->setEnabled(false);
  resistance->addWidget(TResist);
  resistance->addWidget(Vresist);
  // A thermal resistance: square metres and kelvins per watt.
  auto* resistUnit = new QLabel(QStringLiteral("m2,K/W"), own);
  resistUnit->setObjectName(QStringLiteral("TResistUnit"));
  resistance->addWidget(resistUnit);
  resistance->addStretch();
  column->addLayout(resistance);
  Frame2 = new QGroupBox(QStringLiteral("Aktivt system - egenskaper"), own);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* properties = new QHBoxLayout(Frame2);
  TUValue = new QLabel(QStringLiteral("U-värde"), Frame2);
  TUValue->setObjectName(QStringLiteral("TUValue"));
  TGValue = new QLabel(QString::fromUtf8("g-värde"), Frame2);
  TGValue->setObjectName(QStringLiteral("TGValue"));
  TTSol = new QLabel(QStringLiteral("Tsol"), Frame2);
  TTSol->setObjectName(QStringLiteral("TTSol"));
  for (QLabel* l : {TUValue, TGValue, TTSol}) properties->addWidget(l);
  column->addWidget(Frame2);

  buildTemplate({}, own);
  // These three are further pointers to the template's boxes. The template's absorptance box
  // serves as the reflectance here, and eboxemitt differs from eboxEmitt by its case alone.
  eboxTRans = eboxTrans;
  eboxTRans->setObjectName(QStringLiteral("eboxTRans"));
  eboxRef = eboxAbs;
  eboxRef->setObjectName(QStringLiteral("eboxRef"));
  eboxemitt = eboxEmitt;
  eboxemitt->setObjectName(QStringLiteral("eboxemitt"));
  // The pattern limits the characters and the length, not the shape, so something like "1,2,3" can
  // be typed. The format rows have to judge it.
  for (QLineEdit* b : {eboxTRans, eboxRef, eboxemitt})
    b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.,]{0,6}")), b));
  letterLabel[4]->setObjectName(QStringLiteral("TeboxTrans"));
  Label4->setObjectName(QStringLiteral("Teboxref"));
  Label5->setObjectName(QStringLiteral("TeboxEmitt"));
  Label2->setObjectName(QStringLiteral("TFabric"));
  chkNisch->hide();
  setWindowTitle(QStringLiteral("Lucka"));
}

// ---- Opening -------------------------------------------------------------------------

void Shutter::Form_Load() {
  Shade::RememberFormSize(*this);
  openingPrepare();
  ShowActiveSystem(7, 1, *this);
  SetSvEnText();
  Frame2->setTitle(T(326) + QStringLiteral(" ") + T(2).toLower() + QStringLiteral(" - ") + T(55).toLower());
  TUValue->setText(T(123));
  TGValue->setText(T(179));
  TTSol->setText(QStringLiteral("T") + T(227).toLower().left(3));
  SetShutterTexts();
  // The signal comes just when the tick changes, so the handler is also called directly to show
  // the boxes in either case. LoadShutterGap then sets the tick that belongs to the stored device.
  Vaigval->setChecked(true);
  Vaigval_Click();
  LoadShutterGap();
  setApplyCaptions(QStringLiteral("S") + T(34).mid(1).toLower());
  Dialogs::SetTitle(*this, T(511));
  productButton->setText(T(154));
  newTypeButton->setText(T(158));
  newTypeButton->setToolTip(T(410));
  deleteTypeButton->setText(T(159));
  deleteTypeButton->setToolTip(T(413));
  Frame2->setToolTip(T(357));
  // The list type is spelled out because the pointers have different classes and no common type
  // could be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{Frame2, TASWID, TASMSSKID, TASINVID}) paintRed(w);
  takeGroupRollback();
  LoadTypeList();
  selectLayerType();
  // Searches the type list, so it has to follow LoadTypeList. Delete is offered when the product
  // stored for position 1 is found there.
  cbDelete->setEnabled(Shade::FindShadeType(State().layer(1).productId, State().ShadeTypes) > 0);
  Shade::RememberFormSize(*this);
}

void Shutter::SetShutterTexts() {
  // The tooltip joins pieces of text 347 cut at fixed positions, the first one 12 or 15 characters
  // long depending on the language. A new wording of that text needs new positions.
  const int cut = TORVE1::LanguageIndex == 1 ? 12 : 15;
  const QString t347 = T(347);
  Tmcnd->setText(T(508));
  TVaigW->setText(T(507));
  Label2->setText(T(539));
  letterLabel[4]->setText(T(77));
  Label4->setText(T(78));
  // The emittance of the shutter's surfaces, not the front emittance of a
  // glass (the first word of that text is "Front" in English).
  Label5->setText(T(52));
  Wag->setToolTip(T(510));
  Mwd->setToolTip(T(509));
  VaigW->setToolTip(T(512));
  TResist->setText(T(611));
  LabelGap->setText(T(459));
  Vaigval->setText(T(610) + QStringLiteral(" ") + T(611).toLower());
  Vaigval->setToolTip(T(612));
  cmbType->setToolTip(T(513) + QStringLiteral("; ") + t347.left(cut) + T(514).toLower() + QStringLiteral(" ") +
                      t347.mid(19));
  FormulärHjälp->setText(T(13));
  glossaryButton->setText(T(247));
  bCancel->setText(T(42));
}

// ---- Air gap -----------------------------------------------------------------------------

void Shutter::Vaigval_Click() { ShowShutterGap(Vaigval->isChecked()); }

void Shutter::ShowShutterGap(bool visible) {
  // Changes visibility and nothing else: hidden boxes keep their text, and ticking again brings
  // the same values back.
  for (QWidget* w : std::initializer_list<QWidget*>{TGapNumber, Wag, LabelB, Mwd, Tmcnd, Mcd, LabelGap, TVaigW, VaigW})
    w->setVisible(visible);
  for (QLabel* unit : gapUnits_) unit->setVisible(visible);
}

void Shutter::LoadShutterGap() {
  // Filling the boxes is no change of the device.
  const QSignalBlocker a(Wag), b(Mwd), c(Mcd), d(VaigW);
  const LayerRecord& e = State().layer(1);
  // Stored gap values are used when the layer holds a shutter whose flag is 1. Otherwise the boxes
  // get the defaults, which are the values last applied in this run if there are any.
  const bool calculated = e.productId > 0 && e.kind == 7 && e.shutterVentilated == 1;
  if (calculated) {
    Wag->setText(QString::number(e.shutterAirGap));
    Mwd->setText(QString::number(e.shutterThickness));
    Mcd->setText(LocalNumber(e.shutterConductivity));
    VaigW->setText(QString::number(e.shutterVentGap));
  } else {
    Wag->setText(QString::number(ShadeDefs::ShutterGapDefault));
    Mwd->setText(QString::number(ShadeDefs::ShutterThicknessDefault));
    // The default conductivity is kept as text, so it is parsed and then written in the local
    // number form.
    Mcd->setText(LocalNumber(Shade::ParseDecimal(ShadeDefs::ShutterConductivityDefault)));
    VaigW->setText(QString::number(ShadeDefs::ShutterVentWidthDefault));
  }
  const bool ticked = e.productId > 0 && e.kind == 7 && e.shutterVentilated != 0;
  Vaigval->setChecked(ticked);
}

// Supplies the gap fields of the device line when the tick is off. Items 1 to 4 are gap,
// thickness, conductivity and vent opening; any other number gives an empty text.
QString Shutter::ShutterStateValue(int item) const {
  switch (item) {
    case 1:
      return QStringLiteral("1");
    case 2:
      // Whole millimetres: the engines read the field as a whole number.
      return LocalNumber(vb::Round(ShadeUnits::mToMm(decimalOf(Vresist) - 0.033)));
    case 3:
      return QStringLiteral("1");
    case 4:
      return QStringLiteral("0");
    default:
      return QString();
  }
}

std::string Shutter::ownDeviceLine(const LayerRecord& record) const {
  // Turns the local text of a box into the number form of the file. The values are joined by
  // commas, so a decimal comma must not reach the line.
  auto field = [](const QString& text) { return FileNumber(Shade::ParseDecimal(platform::toCp1252(text))); };
  const bool ticked = Vaigval->isChecked();
  const std::string tick = ticked ? "1" : "0";
  // Both branches give five fields in the same order: gap, thickness, conductivity, tick, vent
  // opening. Unticked with R = 0.1 the values are 1, 67, 1, 0 and 0.
  const std::string values =
      ticked ? field(Wag->text()) + "," + field(Mwd->text()) + "," + field(Mcd->text()) + "," + tick + "," +
                   field(VaigW->text())
             : field(ShutterStateValue(1)) + "," + field(ShutterStateValue(2)) + "," + field(ShutterStateValue(3)) +
                   "," + tick + "," + field(ShutterStateValue(4));
  // Nine fields stand before the five gap values, 14 in all. The fields are known by their place,
  // so none may be left out.
  return "2," + vb::PrintForm(record.kind) + "," + vb::PrintForm(record.position) + "," +
         vb::PrintForm(record.productId) + ",0,-1,0,0,0," + values;
}

// ---- Product types -------------------------------------------------------------------------

void Shutter::showTypeValues(const Shade::ShadeType& type, TypeValues use) {
  // Reads the slots that fillNewType writes; the resistance is in Geometry 0, where a screen keeps
  // its openness.
  eboxTRans->setText(LocalNumber(type.Optics[0]));
  eboxRef->setText(LocalNumber(type.Optics[2]));
  // Rounded at opening alone; otherwise the stored emittance is shown unchanged.
  eboxemitt->setText(use == TypeValues::Opening ? LocalNumber(vb::Round(type.Optics[7])) : LocalNumber(type.Optics[7]));
  Vresist->setText(LocalNumber(type.Geometry[0]));
}

std::vector<QLineEdit*> Shutter::typeEntryBoxes() const { return {eboxemitt, eboxRef, eboxTRans, Vresist}; }

void Shutter::fillNewType(Shade::ShadeType& type) const {
  auto whole = [](const QLineEdit* b) { return static_cast<float>(vb::Round(valOf(b))); };
  type.Model = 2;
  type.Aux = 2;
  type.ValueCount = 20;
  // The resistance keeps its decimals. Rounded like the percentages, 0.15 would become 0.
  type.Geometry = {static_cast<float>(decimalOf(Vresist)), 0.0f, 0.0f, 0.0f};
  type.Optics = {};
  type.Optics[0] = whole(eboxTRans);
  type.Optics[2] = whole(eboxRef);
  // The rest of 100 after transmittance and reflectance: 10 and 60 leave 30. It has no box of its
  // own, so it must be worked out again whenever one of the two changes.
  type.Optics[4] = 100.0f - whole(eboxTRans) - whole(eboxRef);
  type.Optics[7] = whole(eboxemitt);
}

// ---- Checks ------------------------------------------------------------------------------

bool Shutter::ValueOk(const QString& text) const { return NumberCharsOk(text, true, false, false); }
bool Shutter::ValueOkInteger(const QString& text) const { return NumberCharsOk(text, false, false, true); }

// Transmittance, reflectance and emittance, format then range, and their
// sum; codes 6, 7, 8 the boxes (the sum counts as the transmittance).
std::vector<CheckRow> Shutter::productRows(const QString& transmittanceRange) const {
  // CheckApplyInput and CheckFabric share these rows. The parameter changes just the wording of
  // the transmittance line, not its limits.
  auto ok = [this](const QString& text) { return ValueOk(text); };
  const auto t = NumberIn(eboxTRans), r = NumberIn(eboxRef), e = NumberIn(eboxemitt);
  const QString sp = QStringLiteral(" ");
  return {
      {FormatFails(eboxTRans, ok), Line({T(77), sp, T(161)}), 6},
      {FormatFails(eboxRef, ok), Line({T(78), sp, T(161)}), 7},
      {FormatFails(eboxemitt, ok), Line({T(52), sp, T(161)}), 8},
      {[t] { return t() < 0 || t() > 100; }, Line({T(77), transmittanceRange}), 6},
      {[r] { return r() < 0 || r() > 100; }, Line({T(78), QStringLiteral("  >= 0 - <= 100")}), 7},
      {[e] { return e() < 1 || e() > 100; }, Line({T(52), QStringLiteral(" >= 1 - <= 100")}), 8},
      {[t, r] { return t() + r() < 0 || t() + r() > 100; },
       Line({T(77), QStringLiteral("+"), T(78), QStringLiteral(" >= 0 - <= 100")}), 6},
  };
}

bool Shutter::CheckApplyInput() {
  // With the tick off the gap boxes are hidden and stay out of the device line, so the product's
  // resistance is tested instead.
  if (!Vaigval->isChecked()) return CheckProductResistance();
  auto integer = [this](const QString& text) { return ValueOkInteger(text); };
  auto ok = [this](const QString& text) { return ValueOk(text); };
  const QComboBox* types = cmbType;
  const QLineEdit *wag = Wag, *mwd = Mwd, *mcd = Mcd, *vent = VaigW;
  // The boxes hold up to three digits ("999 mm"); code may set more.
  auto wholeMm = [](const QLineEdit* b) {
    // An empty box passes this test, so it is not reported as being out of range. 0 and 1000 fail,
    // 1 and 999 pass.
    return [b] { return !b->text().trimmed().isEmpty() && (valOf(b) <= 0 || valOf(b) > 999); };
  };
  const QString sp = QStringLiteral(" ");
  const QString mmRange = QStringLiteral(" > 0 - <= 999");
  CheckTable table;
  table.title = T(111);
  CheckPhase all;
  all.runsAlways = true;
  // The gap and the thickness must be above 0, while the vent opening may be 0. The opening may
  // equal the gap but not exceed it: 30 mm against a gap of 25 mm fails, with code 24 for the
  // opening's box.
  all.rows = {
      {[types] { return types->currentText().trimmed().isEmpty(); }, Line({T(164)}), 28},
      {FormatFails(Wag, integer), Line({T(510), sp, T(515)}), 21},
      {wholeMm(wag), Line({T(510), sp, T(161), mmRange}), 21},
      {FormatFails(Mwd, integer), Line({T(509), sp, T(515)}), 22},
      {wholeMm(mwd), Line({T(509), sp, T(161), mmRange}), 22},
      {FormatFails(Mcd, ok), Line({T(508), sp, T(515)}), 23},
      // One number within its range: "1.2.3" would be written as 1.2.
      {[mcd] {
         const double v = decimalOf(mcd);
         return !mcd->text().trimmed().isEmpty() && (!IsOneNumber(mcd->text()) || v <= 0 || v >= 100);
       },
       Line({T(508), sp, T(161), QStringLiteral(" > 0 - < 100")}), 23},
      {[this, vent] { return !ValueOkInteger(vent->text()); }, Line({T(507), sp, T(515)}), 24},
      {[vent] { return valOf(vent) < 0 || valOf(vent) > 999; }, Line({T(507), sp, T(161), QStringLiteral(" >= 0 - <= 999")}),
       24},
      {[vent, wag] { return valOf(vent) > valOf(wag); }, Line({T(510), sp, T(516), sp, T(507)}), 24},
  };
  // The product boxes move no focus here.
  for (CheckRow& row : productRows(QStringLiteral(" >= 0 - <= 100"))) {
    row.code = 100;
    all.rows.push_back(std::move(row));
  }
  table.phases = {all};
  // Links each code to the box that gets the focus. The product rows were given code 100 above,
  // which has no entry here.
  table.focus = {{28, cmbType}, {21, Wag}, {22, Mwd}, {23, Mcd}, {24, VaigW}};
  return RunCheck(table);
}

// Unticked, the device line holds the product's R as a layer of
// (R - 0.033) x 1000 mm at conductivity 1: the engines need that layer at
// least 1 mm thick (a resistance above 0).
bool Shutter::CheckProductResistance() {
  // Without a type Apply's product test speaks.
  if (cmbType->currentText().trimmed().isEmpty()) return true;
  // The row reads the box through this pointer when RunCheck tests it.
  const QLineEdit* r = Vresist;
  CheckTable table;
  table.title = T(111);
  CheckPhase all;
  all.runsAlways = true;
  // 0.034 - 0.033 may come out a hair under 0.001 in binary, so the limit of 1 mm is eased by 1e-6
  // to let 0.034 pass. 0.033 gives 0 mm and fails.
  all.rows = {
      {[r] { return !IsOneNumber(r->text()) || ShadeUnits::mToMm(decimalOf(r) - 0.033) < 1.0 - 1e-6; },
       Line({T(611), QStringLiteral(" "), T(161), QStringLiteral(" >= 0.034 (m2K/W)")}), 100},
  };
  table.phases = {all};
  return RunCheck(table);
}

bool Shutter::CheckFabric() {
  const QComboBox* types = cmbType;
  const QPlainTextEdit* info = Text1;
  CheckTable table;
  table.title = T(511);
  CheckPhase all;
  all.runsAlways = true;
  // Here the rows keep their codes 6, 7 and 8, so a wrong product value takes the focus to its
  // box. Saving a product also needs a name and an information text.
  all.rows = productRows(QStringLiteral("  >= 0 - <= 100"));
  all.rows.push_back({[types] { return types->currentText().isEmpty(); }, Line({T(100)}), 28});
  all.rows.push_back({[info] { return info->toPlainText().isEmpty(); }, Line({T(163)}), 19});
  table.phases = {all};
  table.focus = {{6, eboxTRans}, {7, eboxRef}, {8, eboxemitt}, {28, cmbType}, {19, Text1}};
  return RunCheck(table);
}

// ---- Apply and Remove ----------------------------------------------------------------------

ShadingDeviceForm::ApplySteps Shutter::applySteps() {
  // The check, then the air-gap values kept for the next opening, then the
  // product test.
  auto check = [this] {
    // A failed check returns before the defaults are touched, so rejected values do not appear at
    // the next opening.
    if (!CheckApplyInput()) return false;
    ShadeDefs::ShutterGapDefault = static_cast<int>(vb::Round(valOf(Wag)));
    ShadeDefs::ShutterThicknessDefault = static_cast<int>(vb::Round(valOf(Mwd)));
    ShadeDefs::ShutterVentWidthDefault = static_cast<int>(vb::Round(valOf(VaigW)));
    // Kept as the text typed, in code page 1252; LoadShutterGap parses it when it fills the box
    // again.
    ShadeDefs::ShutterConductivityDefault = platform::toCp1252(Mcd->text());
    return true;
  };
  auto replaceInnerDevices = [this] {
    // The shutter replaces the devices between the panes and inside.
    State().layer(2).productId = 0;
    // Product number 0 marks a position without a device; LoadShutterGap likewise counts a layer
    // as filled when its number is above 0.
    State().layer(3).productId = 0;
    // Takes the ticks off the menu entries of the devices between the panes and inside, so the
    // menus agree with the layers just emptied. A new device for those positions needs its entry
    // in this list too.
    MainMenus::SetChecked({"BeVenetianBlind", "mnuBeScreen", "mnuBeBlind", "mnuBeUnattached", "mnuBeSolarFilmOnGlas",
                           "mnuIPlisseGardin", "mnuInVenetBlind", "mnuInScreen", "mnuInBlind", "mnuInUnattached",
                           "mnuInPlisseGardin", "mnuInSolarfilOnGlas"},
                          false);
  };
  // The element names and the placing step are empty because the shutter has no element. Screen
  // fills those two and leaves the last one empty.
  return {check, {}, {}, replaceInnerDevices};
}

// Nothing to take out of the element file, as applySteps puts nothing in.
ShadingDeviceForm::RemoveSteps Shutter::removeSteps() { return {{}, {}}; }
