/*
 * Adds slat geometry and automatic slat control to the fabric device form, for two blinds at
 * positions 2 and 3 that differ through betweenPanes(). Choosing a type or editing a slat box
 * checks the boxes and, if they pass, runs a trial calculation with the box values laid over a
 * copy of the chosen type. Apply runs nearly the same checks and then writes those values into the
 * case's own type. Two skip flags keep text set by code from being taken for a user's edit.
 */
#include "shading/venetianform.h"

#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/shadedefs.h"
#include "foundation/shadetypes.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <cmath>

namespace {

using platform::fromCp1252;
using platform::toCp1252;
using Shade::TextColumns;

// A box holds a whole number: not empty when trimmed, and only digits and
// minus signs as typed.
bool wholeIn(const VenetianDeviceForm& form, const QLineEdit* box) {
  // Trimming serves the empty test only. "-5" passes, while "5 " fails on its space even though
  // the box lets a space be typed.
  return !box->text().trimmed().isEmpty() && form.ValueOk(box->text());
}

QLabel* named(QLabel* label, const char* name) {
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

// The pattern only limits what can be typed; text such as "-" still gets through, so the checks
// before a trial or Apply remain necessary. The validator belongs to the box and is deleted with
// it. A box made read-only starts grey and disabled, and newTypeBoxes opens it while a new type is
// entered.
QLineEdit* slatBox(QWidget* parent, const char* name, const QString& pattern, bool readOnly) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), b));
  b->setMaximumWidth(52);
  if (readOnly) {
    b->setEnabled(false);
    QPalette palette = b->palette();
    palette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    b->setPalette(palette);
  }
  return b;
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------

VenetianDeviceForm::VenetianDeviceForm(const VenetianFormTable& table, DeviceFormState& state)
    : FabricDeviceForm(table.fabric, state) {
  const bool between = betweenPanes();
  // The activation frame and the parameters button have no role; the
  // picture of the section is shown.
  useOneLibraryDesign();
  // This is the base form's label under a second name, not a new widget, so text set through
  // either pointer shows in the same place.
  TLAmelltyp = TFabric;
  TLAmelltyp->setObjectName(QStringLiteral("TLAmelltyp"));
  TLAmelltyp->setText(QStringLiteral("Lamelltyp"));
  if (between) {
    TSortu = TSort;
    TSortu->setObjectName(QStringLiteral("TSortu"));
  } else {
    TSort->setText(QStringLiteral("W/m2,K "));
  }

  // The slat boxes above the optical grid.
  QWidget* area = Frame2->parentWidget();
  // The slat area shares its parent with Frame2, which lets it be inserted into that parent's
  // layout further down.
  auto* slats = new QWidget(area);
  slats->setObjectName(QStringLiteral("SlatArea"));
  auto* grid = new QGridLayout(slats);
  grid->setContentsMargins(0, 0, 0, 0);
  // Counts the rows as they are added, so the rows that only a between-pane blind has push the
  // others down. The final value is also the height of the slat control frame: 6 rows between
  // panes, 4 otherwise.
  int row = 0;
  if (between) {
    Gapnumber = GapNumber;
    Gapnumber->setObjectName(QStringLiteral("Gapnumber"));
    TGapNumber->setText(QStringLiteral("Spaltnummer"));
    // The base form has already placed these two widgets. They are taken out of that layout first,
    // because a widget should be managed by one layout at a time.
    if (QLayout* placement = FormWidgets::boxLayoutHolding(area->layout(), GapNumber)) {
      placement->removeWidget(TGapNumber);
      placement->removeWidget(GapNumber);
    }
    grid->addWidget(TGapNumber, row, 0);
    grid->addWidget(Gapnumber, row, 1);
    ++row;
  }
  TLAmellvinkel = named(new QLabel(QStringLiteral("Lamellvinkel"), slats), "TLAmellvinkel");
  LAmellaangle = slatBox(slats, "LAmellaangle", QStringLiteral("[-0-9 ]{0,4}"), false);
  grid->addWidget(TLAmellvinkel, row, 0);
  grid->addWidget(LAmellaangle, row, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("°"), slats), row, 2);
  ++row;
  Label1 = named(new QLabel(QString::fromUtf8("Krökningshöjd"), slats), "Label1");
  // Between the panes the bend box takes digits and spaces only. The other form accepts any five
  // characters, so a decimal separator can be typed there and the format check has to judge the
  // text.
  LAmbend = slatBox(slats, "LAmbend", between ? QStringLiteral("[0-9 ]{0,4}") : QStringLiteral(".{0,5}"), false);
  grid->addWidget(Label1, row, 0);
  grid->addWidget(LAmbend, row, 1);
  grid->addWidget(new QLabel(QStringLiteral("mm"), slats), row, 2);
  ++row;
  TLAmellbredd = named(new QLabel(QStringLiteral("Lamellbredd"), slats), "TLAmellbredd");
  // Width and spacing belong to the type, not to the case, so they are read-only except while a
  // new type is entered. Two characters limit them to 99.
  LAmellbredd = slatBox(slats, "LAmellbredd", QStringLiteral("[0-9 ]{0,2}"), true);
  TLamellbreddsort = named(new QLabel(QStringLiteral("mm"), slats), "TLamellbreddsort");
  grid->addWidget(TLAmellbredd, row, 0);
  grid->addWidget(LAmellbredd, row, 1);
  grid->addWidget(TLamellbreddsort, row, 2);
  ++row;
  TLAmellavstånd = named(new QLabel(QString::fromUtf8("Lamellavstånd"), slats), "TLAmellavstånd");
  LAmellavstånd = slatBox(slats, "LAmellavstånd", QStringLiteral("[0-9 ]{0,2}"), true);
  TLAmellavståndSort = named(new QLabel(QStringLiteral("mm"), slats), "TLAmellavståndSort");
  grid->addWidget(TLAmellavstånd, row, 0);
  grid->addWidget(LAmellavstånd, row, 1);
  grid->addWidget(TLAmellavståndSort, row, 2);
  ++row;
  if (between) {
    // The red warning about a gap too narrow for the slats. CompareGapToWidth sets its text and
    // decides whether it shows.
    GapLamell = named(new QLabel(QString::fromUtf8("Spaltbredd för smal "), slats), "GapLamell");
    QPalette palette = GapLamell->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    GapLamell->setPalette(palette);
    grid->addWidget(GapLamell, row, 0, 1, 4);
    GapLamell->hide();
    ++row;
  }
  // The empty fourth column takes up spare width, which keeps the slat boxes together and the
  // control frame at the right.
  grid->setColumnStretch(3, 1);

  // The automatic slat-angle control.
  Frame3 = new QGroupBox(between ? QStringLiteral("Automatic conrtrol of lamella angle")
                                 : QStringLiteral("Automatic control of lamellas"),
                         slats);
  Frame3->setObjectName(QStringLiteral("Frame3"));
  auto* control = new QGridLayout(Frame3);
  // Creates the radio buttons, labels and boxes that the lines below place, so it has to run
  // before them.
  buildSlatControl(Frame3,
                   {QStringLiteral("On"), QStringLiteral("Off"),
                    between ? QStringLiteral("Offset angle") : QStringLiteral("Off-set angle"),
                    between ? QStringLiteral("Label1") : QStringLiteral("Label2"),
                    between ? QStringLiteral("Min slat") : QStringLiteral("Label1")},
                   52);
  control->addWidget(Option1[0], 0, 0);
  control->addWidget(Option1[1], 1, 0);
  control->addWidget(T_SOA, 0, 1);
  control->addWidget(SOA, 0, 2);
  control->addWidget(T_MSA, 1, 1);
  control->addWidget(MSA, 1, 2);
  control->addWidget(T_MISA, 2, 1);
  control->addWidget(MISA, 2, 2);
  grid->addWidget(Frame3, 0, 4, row, 1, Qt::AlignTop);

  // Index 0 puts the slat area ahead of everything already in the column.
  if (auto* column = qobject_cast<QBoxLayout*>(area->layout())) column->insertWidget(0, slats);

  // The panel's gap row of a between-pane blind, never shown.
  if (between) {
    // If the panel has no grid layout, the two labels are still created but not placed. They must
    // exist in either case, because activating and SetSvEnText use them without a test.
    auto* panel = qobject_cast<QGridLayout*>(ActiveSystem->layout());
    TASMSSKGapnr = named(new QLabel(QStringLiteral(" Spaltnummer"), ActiveSystem), "TASMSSKGapnr");
    ASMSSKGapnr = named(new QLabel(ActiveSystem), "ASMSSKGapnr");
    ASMSSKGapnr->setEnabled(false);
    if (panel) {
      const int r = panel->rowCount();
      panel->addWidget(TASMSSKGapnr, r, 0);
      panel->addWidget(ASMSSKGapnr, r, 1);
    }
    TASMSSKGapnr->hide();
    ASMSSKGapnr->hide();
  }

  // No text is set in the boxes before this point, so construction triggers no handler.
  connect(LAmellaangle, &QLineEdit::textChanged, this, [this] { LAmellaangle_Change(); });
  connect(LAmbend, &QLineEdit::textChanged, this, [this] { LAmbend_Change(); });

  // Tab order: the slat boxes, the type list and its buttons, the grid row
  // by row, the slat control, the closing buttons, the help buttons.
  std::vector<QWidget*> order;
  // Only the between-pane form has a gap box to put first.
  if (Gapnumber) order.push_back(Gapnumber);
  order.insert(order.end(), {LAmellaangle, LAmbend, cmbType, newTypeButton, deleteTypeButton, LAmellbredd, LAmellavstånd});
  for (int i = 0; i < 4; ++i) {
    order.insert(order.end(), {KVSTRFDT[i], KVSTRFRDFT[i], KVSTRFRSR[i]});
    // The first two rows of the optical grid have five boxes, the last two only three.
    if (i < 2) order.insert(order.end(), {KVSTRFRDFR[i], KVSTRFRABS[i]});
  }
  order.insert(order.end(), {Option1[0], Option1[1], SOA, bOK, cbDelete, bCancel, FormulärHjälp, glossaryButton, productButton});
  // Qt links tab stops in pairs, so each widget is tied to the one before it and the loop starts
  // at the second.
  for (std::size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

// ---- Opening -----------------------------------------------------------------------------

void VenetianDeviceForm::Form_Load() {
  const int own = Table().position;
  Label1->setText(T(621));
  // The case's slat control of this position; without one the control is off.
  readSlatControl(own);
  setSlatControlCaptions(Frame3);
  if (GapLamell) GapLamell->hide();
  // Both boxes start at 0 before the base form opens. A case that already has a type then
  // overwrites them through showTypeValues, and one without a type keeps the zeros.
  setSlatBoxes(QStringLiteral("0"), QStringLiteral("0"));

  FabricDeviceForm::Form_Load();
  // Ends the state that openingListsTypes sets, so later type choices count as the user's.
  SelectingCaseType = false;
  SetSvEnText();
  cmbType->setToolTip(T(304) + QStringLiteral("; ") + T(347));
  LAmellaangle->setToolTip(T(303));
  Shade::RememberFormSize(*this);
}

void VenetianDeviceForm::openingListsTypes() {
  // The gap the opening shows is the one the case's blind hangs in.
  if (betweenPanes()) {
    const QString text = Gapnumber->text();
    // The number in the gap box is turned into the width of that gap, which CompareGapToWidth and
    // CheckOpticalData later compare with the slat width.
    ASWSPALT->setText(QString::number(GapWidth(WholeOf(valOfText(text)))));
    // While this is set, activating keeps the gap number shown in the panel instead of clearing
    // it.
    SelectingCaseType = true;
  }
}

void VenetianDeviceForm::SetSvEnText() {
  FabricDeviceForm::SetSvEnText();
  const bool swedish = TORVE1::LanguageIndex == 1;
  const QString t165 = T(165), t329 = T(329);
  // The caption is cut by column from one translated text and joined to another. Changing the
  // wording or length of text 165 or 166 therefore changes captions and messages here, also in
  // angleName, gapWidthName and CompareGapToWidth.
  TLAmellvinkel->setText(swedish ? TextColumns(t165, 1, 6) + t329.toLower()
                                 : t329 + QStringLiteral(" ") + TextColumns(t165, 6, 12));
  TLAmellbredd->setText(T(166) + QStringLiteral(" (b)"));
  TLAmellavstånd->setText(T(167) + QStringLiteral(" (d)"));
  TLAmelltyp->setText(T(539));
  if (betweenPanes()) {
    TASMSSKWIDTH->setText(T(166));
    TASMSSKGapnr->hide();
    ASMSSKGapnr->hide();
    // Between the panes the panel shows the width of the chosen gap.
    const bool gaps = Shade::ParseDecimal(toCp1252(ASWNG->text())) > 1;
    // The gap width is shown from two panes upwards, since a single pane has no gap.
    TASWSpalt->setVisible(gaps);
    ASWSPALT->setVisible(gaps);
  }
  Dialogs::SetTitle(*this, FormTitle());
}

QString VenetianDeviceForm::FormTitle() const { return T(27); }

// ---- State file ------------------------------------------------------------------------------

WSState::KindSet VenetianDeviceForm::ownedKinds() const {
  // Inside, the gap line behind the blind is the form's own (written anew).
  return betweenPanes() ? WSState::KindSet{1, 2} : WSState::KindSet{1, 2, 53};
}

void VenetianDeviceForm::appendOwnLines(std::vector<std::string>& lines) const {
  // Only the inside blind writes a gap line, and only while layer 3 holds a product. After a
  // removal the product id is not positive, so no line is added.
  if (betweenPanes() || State().layer(3).productId <= 0) return;
  WSState::InteriorGap gap;
  gap.closedFlag = 1;
  gap.width = vb::Str(Shade::ParseDecimal("12"));
  lines.push_back(WSState::InteriorGapLine(gap));
}

// ---- Type values -----------------------------------------------------------------------------

void VenetianDeviceForm::showTypeValues(const Shade::ShadeType& type, TypeValues use) {
  // Width and spacing follow the type both on opening and on a new choice. Angle and bend are
  // filled on opening only, so values the user has typed survive a change of type. Seven
  // significant digits suit a float: a stored 0.1 shows as 0.1 and not with the stray digits of
  // its double form.
  FabricDeviceForm::showTypeValues(type, use);
  if (use == TypeValues::Opening || use == TypeValues::Choice) {
    // Geometry holds the angle at index 0, the width at 1, the spacing at 2 and the bend at 3.
    // ChosenTypeAsStored and fillNewType rely on the same order.
    LAmellbredd->setText(LocalNumber(type.Geometry[1]));
    LAmellavstånd->setText(LocalNumber(type.Geometry[2]));
  }
  // The case's own slat setting, before its type is chosen.
  if (use == TypeValues::Opening)
    setSlatBoxes(QString::number(static_cast<double>(type.Geometry[0]), 'g', 7),
                 QString::number(static_cast<double>(type.Geometry[3]), 'g', 7));
}

void VenetianDeviceForm::setSlatBoxes(const QString& angle, const QString& bend) {
  // Qt sends textChanged only when the text really changes. Raising the flag for an equal text,
  // say 0 over 0, would leave it set and the user's next edit would be ignored.
  if (LAmellaangle->text() != angle) {
    SkipSlatAngleEvent = true;
    LAmellaangle->setText(angle);
  }
  if (LAmbend->text() != bend) {
    SkipSlatBendEvent = true;
    LAmbend->setText(bend);
  }
}

// Returns a copy of the chosen type with the angle and bend of the boxes, and leaves the case's
// list alone. The trial uses the copy as it is; beforeApplyWrites is what stores it. The result is
// empty when the position has no known product.
std::optional<Shade::ShadeType> VenetianDeviceForm::ChosenTypeAsStored() const {
  const int k = Shade::FindShadeType(State().layer(Table().position).productId, State().ShadeTypes);
  if (k <= 0) return std::nullopt;
  // FindShadeType counts from 1 and gives 0 or less when nothing is found, so a result of 1 means
  // element 0.
  Shade::ShadeType type = State().ShadeTypes[static_cast<std::size_t>(k - 1)];
  type.Geometry[0] = static_cast<float>(valOfText(LAmellaangle->text()));
  type.Geometry[3] = static_cast<float>(Shade::ParseDecimal(toCp1252(LAmbend->text())));
  return type;
}

void VenetianDeviceForm::betweenPaneDeviceShown(const LayerRecord& record) {
  // The gap number of a between-pane venetian blind, in the panel's hidden row.
  if (ASMSSKGapnr && record.kind == 3) ASMSSKGapnr->setText(QString::number(record.gapNumber));
}

void VenetianDeviceForm::activating() {
  FabricDeviceForm::activating();
  if (!betweenPanes()) return;
  // The panel repeats the slat width of the chosen type. Its gap number is kept only during
  // opening, because a blind the user has just chosen is not yet hung in a gap.
  ASMSSKWidth->setText(LAmellbredd->text());
  if (!SelectingCaseType) ASMSSKGapnr->clear();
}

// ---- Trial property calculation ----------------------------------------------------------------

void VenetianDeviceForm::clearResults() {
  for (QLabel* l : {UValue, gvalue, Tsun}) l->clear();
}

void VenetianDeviceForm::afterTypeChosen() {
  // Without a product at this position there is nothing to check or compute.
  if (State().layer(Table().position).productId < 1) return;
  // The slat boxes as Apply would take them; nothing is computed for
  // values it would refuse.
  const bool slatsOk = CheckSlatData();
  // The trial variant only asks for a width of at least 1. Whether the slats fit the gap is left
  // to CompareGapToWidth below, which answers with the red label.
  const bool opticsOk = CheckOpticalData(true);
  if (!slatsOk || !opticsOk) {
    clearResults();
    return;
  }
  // No clearing is needed on this exit, since CompareGapToWidth has already emptied the results
  // when it returns false.
  if (betweenPanes() && !CompareGapToWidth()) return;
  Shade::TrialCalculator::Options options;
  // The case's own type keeps its old angle and bend until Apply, so the trial gets the box values
  // through this replacement product.
  if (const auto stored = ChosenTypeAsStored()) options.products.push_back(*stored);
  options.keepLibraryBackup = false;
  runTrial(options);
}

bool VenetianDeviceForm::CompareGapToWidth() {
  const QString t327 = T(327), t166 = T(166);
  if (TORVE1::LanguageIndex == 1)
    GapLamell->setText(TextColumns(t327, 1, 5) + TextColumns(t166, 7, 7).toLower() +
                       TextColumns(t166, 8, 11).trimmed() + QString::fromUtf8(" för smal"));
  else
    GapLamell->setText(TextColumns(t166, 1, 5) + QStringLiteral(" of ") + TextColumns(t327, 1, 1).toLower() +
                       TextColumns(t327, 2, 3).toLower().trimmed() + QStringLiteral(" too narrow"));
  // Assumes the worst first: the warning is shown and the old results are cleared, and only a
  // width that fits hides the warning again.
  GapLamell->show();
  clearResults();
  const double w = valOfText(LAmellbredd->text());
  const double g = valOfText(ASWSPALT->text());
  // Equal values fit: slats of 25 pass in a gap of 25 and fail in one of 24. An empty width box is
  // refused separately, because read as zero it would fit any gap.
  if (w <= g && !LAmellbredd->text().isEmpty()) {
    GapLamell->hide();
    return true;
  }
  return false;
}

// ---- Slat boxes and control ----------------------------------------------------------------------

void VenetianDeviceForm::slatBoxChanged(bool& setByCode) {
  // The flag covers exactly one change: it is lowered here, so the next edit by the user goes
  // through.
  if (setByCode) {
    setByCode = false;
    return;
  }
  State().FormChanged = true;
  // An edited angle or bend is handled as if the type had been chosen again, which brings new
  // values. With no type selected, the edit only marks the form as changed.
  if (cmbType->currentIndex() >= 0) cmbType_Click();
}

// Each box has its own flag, since setSlatBoxes may change one of them and leave the other.
void VenetianDeviceForm::LAmellaangle_Change() { slatBoxChanged(SkipSlatAngleEvent); }

void VenetianDeviceForm::LAmbend_Change() { slatBoxChanged(SkipSlatBendEvent); }

// ---- Apply and Remove -----------------------------------------------------------------------------

bool VenetianDeviceForm::applyAccepted() {
  // Both checks run, each with its own message.
  const bool slatsOk = CheckSlatData();
  // With false, the check compares the slat width with the gap itself, as no CompareGapToWidth
  // call follows on Apply.
  const bool opticsOk = CheckOpticalData(false);
  return slatsOk && opticsOk;
}

void VenetianDeviceForm::beforeApplyWrites() {
  // On, this blind is the case's one controlled venetian blind; off, the
  // other inner position's control goes too.
  writeSlatControl(Table().position, {otherPosition(), 1}, {otherPosition()});
  // The slat angle and bend of the boxes are stored in the chosen type.
  const auto stored = ChosenTypeAsStored();
  // The index is looked up again because ChosenTypeAsStored returns a copy and not its place in
  // the list.
  const int k = Shade::FindShadeType(State().layer(Table().position).productId, State().ShadeTypes);
  if (stored && k > 0) State().ShadeTypes[static_cast<std::size_t>(k - 1)] = *stored;
}

void VenetianDeviceForm::afterRemove() { removeSlatControl(Table().position); }

// ---- New types ---------------------------------------------------------------------------------

void VenetianDeviceForm::newTypeBoxes(bool entering) {
  FabricDeviceForm::newTypeBoxes(entering);
  for (QLineEdit* b : {LAmellbredd, LAmellavstånd}) {
    // Zero passes the whole-number check but not the minimum of 1, so the user has to enter real
    // values before the type is accepted.
    if (entering) b->setText(QStringLiteral("0"));
    QPalette palette = b->palette();
    // The light colour replaces the grey from slatBox and stays after entry ends; from then on
    // only the enabled state tells whether the box can be edited.
    palette.setColor(QPalette::Base, QColor(250, 250, 250));
    b->setPalette(palette);
    b->setEnabled(entering);
  }
}

void VenetianDeviceForm::fillNewType(Shade::ShadeType& type) const {
  // The base form fills the record first, and the venetian values below then replace what it set.
  FabricDeviceForm::fillNewType(type);
  type.Model = 1;
  type.Aux = 0;
  type.ValueCount = 20;
  // Angle and bend start at zero in a new type, because they are settings of the case and reach
  // the record through beforeApplyWrites.
  type.Geometry = {0.0f, static_cast<float>(WholeOf(valOfText(LAmellbredd->text()))),
                   static_cast<float>(WholeOf(valOfText(LAmellavstånd->text()))), 0.0f};
}

// ---- Checks --------------------------------------------------------------------------------------

bool VenetianDeviceForm::ValueOk(const QString& text) const {
  // Only the characters are judged, not their order: an empty text, "-" and "1-2" all pass.
  // Callers that need a value must test for empty text themselves, as wholeIn does.
  for (const QChar c : text)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))) return false;
  return true;
}

// Accepts digits and the current decimal separator. With DecimalFlag 1, "1,5" passes and "1.5"
// does not; a sign is refused wherever it stands.
bool VenetianDeviceForm::ValueRealOk(const QString& text) {
  const QChar separator = TORVE1::DecimalFlag == 1 ? QLatin1Char(',') : QLatin1Char('.');
  // A lone separator has to be caught here, because the loop below would let it pass.
  if (text.isEmpty() || text == QString(separator) || text == QStringLiteral("-") || text == QStringLiteral("+"))
    return false;
  for (const QChar c : text)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == separator)) return false;
  return true;
}

// Digits pass, and so does the one extra character if it is given. A blank extra adds nothing, and
// an empty text passes.
bool VenetianDeviceForm::ValueOk9(const QString& text, const QString& extra) {
  const bool withExtra = !extra.trimmed().isEmpty();
  for (const QChar c : text) {
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digit && !(withExtra && QString(c) == extra)) return false;
  }
  return true;
}

// Names the slat angle in error messages. Outside Swedish the word order differs from the caption
// in SetSvEnText, and the first letter is raised because the name opens the message.
QString VenetianDeviceForm::angleName() const {
  const QString t165 = T(165), t329 = T(329);
  if (TORVE1::LanguageIndex == 1) return TextColumns(t165, 1, 6) + t329.toLower();
  return TextColumns(t165, 9, 9).toUpper() + TextColumns(t165, 10, 12) + QStringLiteral(" ") + t329.toLower();
}

QString VenetianDeviceForm::gapWidthName() const {
  const QString t327 = T(327), t166 = T(166);
  if (TORVE1::LanguageIndex == 1)
    return TextColumns(t327, 1, 5) + TextColumns(t166, 7, 7).toLower() + TextColumns(t166, 8, 11).trimmed();
  return TextColumns(t166, 1, 5) + QStringLiteral(" of ") + TextColumns(t327, 1, 3).toLower();
}

// Builds a table of rows and lets RunCheck judge them. In each row the function returns true when
// the value is wrong, followed by the message and a code that the focus list turns into the box to
// go to.
bool VenetianDeviceForm::CheckSlatData() {
  const bool between = betweenPanes();
  // The widgets are copied to local pointers so that the row functions can capture just those they
  // read.
  const QComboBox* types = cmbType;
  const QLineEdit* gap = Gapnumber;
  const QLineEdit* angle = LAmellaangle;
  const QLineEdit* bend = LAmbend;
  const QLineEdit* width = LAmellbredd;
  const QLineEdit* offset = SOA;
  const QRadioButton* on = Option1[0];
  const QLabel* panes = ASWNG;
  const QString offsetLine = T(618) + QStringLiteral(" ") + T(628) + QStringLiteral(" (-90,90)");

  CheckTable table;
  table.title = T(111);
  CheckPhase format;
  // Format rows are marked to run always. The range phase is left unmarked, since a range means
  // little for text that is not a number.
  format.runsAlways = true;
  format.rows.push_back({[types] { return types->currentText().trimmed().isEmpty(); }, Line({T(169)}), 20});
  if (between)
    format.rows.push_back(
        {[this, gap] { return !wholeIn(*this, gap); }, Line({T(327), QStringLiteral(" "), T(161)}), 1});
  format.rows.push_back(
      {[this, angle] { return !wholeIn(*this, angle); }, Line({angleName(), QStringLiteral(" "), T(161).toLower()}), 2});
  // The offset angle counts only while the control is switched on, so a blank or odd value is
  // accepted when it is off.
  format.rows.push_back({[on, offset] {
                           const std::string text = TORVE1::Trim(toCp1252(offset->text()));
                           return on->isChecked() && (text.empty() || !Shade::CheckNumberText(text, 0, 1));
                         },
                         Line({offsetLine}), 4});
  format.rows.push_back({[bend] {
                           const std::string text = TORVE1::Trim(toCp1252(bend->text()));
                           return text.empty() || !Shade::CheckNumberText(text, 0, 0);
                         },
                         Line({T(621), QStringLiteral(" "), T(622)}), 5});
  CheckPhase ranges;
  if (between)
    ranges.rows.push_back({[gap, panes] {
                             // Three panes have two gaps, so 1 and 2 pass and 3 is refused.
                             const double g = valOfText(gap->text());
                             return g < 1 || valOfText(panes->text()) - 1 < g;
                           },
                           [panes] {
                             // The message is a function here because its limit depends on the
                             // pane count at the time of the check: three panes give 2.
                             return T(327) + QStringLiteral(" > ") + fromCp1252(vb::Str(valOfText(panes->text()) - 1));
                           },
                           10});
  // Both ends are allowed, so -90 and 90 pass.
  ranges.rows.push_back({[angle] {
                           const double a = valOfText(angle->text());
                           return a < -90 || a > 90;
                         },
                         Line({angleName(), QStringLiteral(" "), QStringLiteral(" >= -90 - <= 90")}), 11});
  ranges.rows.push_back({[on, offset] {
                           const double a = valOfText(offset->text());
                           return on->isChecked() && (a < -90 || a > 90);
                         },
                         Line({offsetLine}), 4});
  // An empty width means that no type has supplied its values. It shares code 20 with the missing
  // type, as the remedy is to pick one and the width box is normally disabled.
  ranges.rows.push_back({[width] { return width->text().isEmpty(); },
                         Line({T(166).trimmed(), QStringLiteral(" "), T(556).trimmed()}), 20});
  // The bend height is at most a fifth of the slat width, rounded half up.
  const auto bendLimit = [width] { return std::floor(valOfText(width->text()) * 0.2 + 0.5); };
  ranges.rows.push_back({[width, bend, bendLimit] {
                           // Without a width there is no limit to compare with, and the row above
                           // already reports it.
                           if (width->text().isEmpty()) return false;
                           const double p = Shade::ParseDecimal(toCp1252(bend->text()));
                           return p < 0 || p > bendLimit();
                         },
                         [bendLimit] {
                           return T(629).trimmed() + QStringLiteral(" (0 : ") +
                                  QString::number(static_cast<long long>(bendLimit())) + QStringLiteral(")");
                         },
                         5});
  // The phases are copied into the table, so rows added to format or ranges after this line would
  // be lost.
  table.phases = {format, ranges};
  // Code 4 serves both the format and the range of the offset angle, so either error leads to the
  // same box.
  table.focus = {{2, LAmellaangle}, {11, LAmellaangle}, {4, SOA}, {5, LAmbend}, {20, cmbType}};
  if (between) {
    table.focus.emplace_back(1, Gapnumber);
    table.focus.emplace_back(10, Gapnumber);
  }
  return RunCheck(table);
}

// Checks the type's width and spacing together with the base form's optical rows. The trial flag
// matters only between the panes, where it swaps the comparison with the gap for a simple minimum
// width.
bool VenetianDeviceForm::CheckOpticalData(bool trial) {
  const QComboBox* types = cmbType;
  const QLineEdit* width = LAmellbredd;
  const QLineEdit* spacing = LAmellavstånd;
  const QLabel* gapWidth = ASWSPALT;
  const auto noType = [types] { return types->currentText().trimmed().isEmpty(); };
  // Each call makes a row function for one box. The box pointer is captured by value, so it
  // remains valid after this helper has returned.
  const auto notWhole = [this](const QLineEdit* b) { return [this, b] { return !wholeIn(*this, b); }; };
  const auto below1 = [](const QLineEdit* b) { return [b] { return valOfText(b->text()) < 1; }; };

  CheckTable table;
  table.title = T(27);
  CheckPhase formats;
  formats.runsAlways = true;
  CheckPhase boxes;
  boxes.runsAlways = true;
  // The optical values are checked by the rows and focus codes of the base form; only the slat
  // rows are added here.
  boxes.rows = OpticalFormatRows();
  CheckPhase sums;
  sums.rows = OpticalSumRows();
  table.focus = OpticalFocus();
  if (betweenPanes()) {
    formats.rows.push_back({noType, Line({T(253)}), 5});
    formats.rows.push_back({notWhole(width), Line({T(166), QStringLiteral(" "), T(161)}), 1});
    // On Apply a gap equal to the slat width passes, the same limit as in CompareGapToWidth: a
    // width of 25 fails in a gap of 24 but not in one of 25.
    CheckPhase fits;
    if (trial)
      fits.rows.push_back({below1(width), Line({gapWidthName(), QStringLiteral(" >= "), T(166)}), 2});
    else
      fits.rows.push_back({[width, gapWidth] { return valOfText(gapWidth->text()) < valOfText(width->text()); },
                           Line({gapWidthName(), QStringLiteral(" < "), T(166)}), 6});
    // The spacing format has a phase of its own marked to run always, so it is judged even when
    // the width does not fit. The minimum follows separately.
    CheckPhase spacingFormat;
    spacingFormat.runsAlways = true;
    spacingFormat.rows.push_back({notWhole(spacing), Line({T(167), QStringLiteral(" "), T(161)}), 3});
    CheckPhase spacingMinimum;
    spacingMinimum.rows.push_back({below1(spacing), Line({T(167), QStringLiteral(" "), QStringLiteral(">= 1 ")}), 4});
    // The order here is the order of checking: the slat values come first, and the sums last, when
    // the single boxes have been judged.
    table.phases = {formats, fits, spacingFormat, spacingMinimum, boxes, sums};
    // The codes have other meanings than in the branch below: 1 leads to the type list here and to
    // the width box there. They join the base form's focus list, so a new code must not repeat one
    // of those.
    for (auto entry : std::initializer_list<std::pair<int, QWidget*>>{
             {1, cmbType}, {2, LAmellbredd}, {3, LAmellavstånd}, {4, LAmellavstånd}, {5, cmbType}, {6, cmbType}})
      table.focus.push_back(entry);
  } else {
    formats.rows.push_back({noType, Line({T(253)}), 3});
    formats.rows.push_back({notWhole(width), Line({T(166), QStringLiteral(" "), T(161)}), 1});
    formats.rows.push_back({notWhole(spacing), Line({T(167), QStringLiteral(" "), T(161)}), 2});
    CheckPhase spacingMinimum;
    spacingMinimum.rows.push_back({below1(spacing), Line({T(167), QStringLiteral(" < 1")}), 2});
    CheckPhase widthMinimum;
    widthMinimum.rows.push_back({below1(width), Line({T(166), QStringLiteral(" < 1")}), 1});
    // Both formats and the optical boxes come before the minimum values, so the numbers are
    // compared only after their text has been examined.
    table.phases = {formats, boxes, spacingMinimum, widthMinimum, sums};
    for (auto entry : std::initializer_list<std::pair<int, QWidget*>>{
             {1, LAmellbredd}, {2, LAmellavstånd}, {3, cmbType}})
      table.focus.push_back(entry);
  }
  return RunCheck(table);
}

// ---- The two forms ----------------------------------------------------------------------------

namespace {

// Builds the fixed description of one form. Position 2 or 3 selects the help topics, while the
// library text and the title number are shared by both forms.
VenetianFormTable makeTable(const char* name, int position, const char* menu, const char* picture) {
  VenetianFormTable t;
  t.fabric = FabricFamilyTable(name, 3, position, 27, menu);
  // A reference into t, so the assignments below change the table that is returned. They come
  // after FabricFamilyTable, whose result would otherwise replace them.
  DeviceFormTable& d = t.fabric.device;
  d.formHelpTopic = position == 2 ? 12163 : 12165;
  d.productHelpTopic = position == 2 ? 12167 : 12169;
  d.missingLibraryText = 533;
  d.picture = picture;
  t.fabric.ventilatedGap = false;
  t.fabric.typeCheckTitle = 27;
  return t;
}

}  // namespace

// The two classes differ only in these arguments: name, position, menu entry and picture. The
// behaviour that depends on the position is chosen at run time in the shared form above.
CORVANE_FABRIC_FAMILY_BODY(IVblind, VenetianFormTable, makeTable("IVblind", 2, "BeVenetianBlind", "IVblind.png"))
CORVANE_FABRIC_FAMILY_BODY(INVBLIND, VenetianFormTable, makeTable("INVBLIND", 3, "mnuInVenetBlind", "INVBLIND.png"))
