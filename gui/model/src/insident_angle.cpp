// The boundary-condition dialog Insident_angle.
#include "model/insident_angle.h"

#include "foundation/dialogs.h"
#include "foundation/dllinput.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <cmath>

using namespace FormWidgets;

namespace {

// A bound as the messages show it: a blank in front when not negative.
QString bound(int value) { return value < 0 ? QString::number(value) : QStringLiteral(" ") + QString::number(value); }

// Save_Click uses this both for checking and for the values it stores, so the two passes work on
// the same trimmed text.
std::string boxText(const QLineEdit& box) { return TORVE1::Trim(platform::toCp1252(box.text())); }

// The stored value rounded down, as whole-number boxes show it; a value of
// the file beyond the whole numbers (or no number) is shown as it stands,
// never converted.
QString wholeText(float value) {
  // Rounding is downward, not toward zero: 20.9 becomes 20 and -0.5 becomes -1.
  const double down = std::floor(static_cast<double>(value));
  // The condition is written as a negation because comparisons with NaN are false, which sends NaN
  // into this branch too. The limit of 9.0e18 lies just below the largest long long, about
  // 9.22e18, so the cast further down stays within range.
  if (!(down > -9.0e18 && down < 9.0e18)) return QString::number(value);
  return QString::number(static_cast<long long>(down));
}

}  // namespace

// Creates the widgets and connections. Captions that depend on the language, the stored values and
// the entries of the combo box come later from Form_Load.
Insident_angle::Insident_angle() {
  setUpFrame(*this, "Insident_angle", QString());

  // Takes the member pointer by reference and fills it. A null pattern means no validator, so what
  // is typed in such a box is judged only in Save_Click. The pattern with an optional minus also
  // lets a lone "-" stand while typing, which is likewise left to Save_Click.
  const auto box = [this](QLineEdit*& member, const char* name, int positions, const char* pattern) {
    member = makeBox(*this, name, positions);
    if (pattern)
      member->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), member));
    member->setFixedWidth(twipsToPixels(900));
  };
  box(SunHeight, "SunHeight", 2, "\\d*");
  box(W_DIrect_Solar_Irr, "W_DIrect_Solar_Irr", 4, nullptr);
  box(W_Outdoortemp, "W_Outdoortemp", 3, "-?\\d*");
  box(W_Indoortemp, "W_Indoortemp", 2, "\\d*");
  box(W_OutdoorconvCoeff, "W_OutdoorconvCoeff", 4, nullptr);
  box(W_IndoorconvCoeff, "W_IndoorconvCoeff", 4, nullptr);
  box(S_Outdoortemp, "S_Outdoortemp", 3, "-?\\d*");
  box(S_Indoortemp, "S_Indoortemp", 2, "\\d*");
  box(S_OutdoorconvCoeff, "S_OutdoorconvCoeff", 4, nullptr);
  box(S_IndoorconvCoeff, "S_IndoorconvCoeff", 4, nullptr);
  Comb_GapConvCorr = new QComboBox(this);
  Comb_GapConvCorr->setObjectName(QStringLiteral("Comb_GapConvCorr"));
  // Editable, so the box can stand empty when no entry is chosen. NoInsert keeps typed text from
  // becoming a new entry, which would upset the link between an entry's position and the index
  // stored under key 101.
  Comb_GapConvCorr->setEditable(true);
  Comb_GapConvCorr->setInsertPolicy(QComboBox::NoInsert);

  Sun_Height = makeLabel(*this, "Sun_Height", QString());
  Direct_Solar_Irr = makeLabel(*this, "Direct_Solar_Irr", QString());
  Outdoor_temp = makeLabel(*this, "Outdoor_temp", QString());
  Indoor_temp = makeLabel(*this, "Indoor_temp", QString());
  Outdoor_convcoeff = makeLabel(*this, "Outdoor_convcoeff", QString());
  Indoor_convcoeff = makeLabel(*this, "Indoor_convcoeff", QString());
  T_GapConvCorr = makeLabel(*this, "T_GapConvCorr", QString());
  Label1 = makeLabel(*this, "Label1", QStringLiteral("U"));
  Label2 = makeLabel(*this, "Label2", QStringLiteral("g/Tsol"));

  Command1 = makeButton(*this, "Command1", QStringLiteral("Default"));
  Command2 = makeButton(*this, "Command2", QString());
  Help = makeButton(*this, "Help", QString());
  Cancel = makeButton(*this, "Cancel", QString());
  Save = makeButton(*this, "Save", QString());

  // Rows: label, g/Tsol box, U box, unit.
  auto* grid = new QGridLayout;
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(Label1, 0, 2);
  int row = 1;
  // The second argument goes under the g/Tsol heading and the third under U. The S_ boxes
  // therefore stand on the left and the W_ boxes on the right, except W_DIrect_Solar_Irr, which is
  // passed as the g/Tsol box. A null box leaves its cell empty.
  const auto line = [&](QLabel* label, QLineEdit* gBox, QLineEdit* uBox, const char* unit) {
    grid->addWidget(label, row, 0);
    if (gBox) grid->addWidget(gBox, row, 1);
    if (uBox) grid->addWidget(uBox, row, 2);
    // The row counter advances only in this last call, so label, boxes and unit share one row. The
    // units contain characters outside ASCII and are therefore read as UTF-8. After six lines the
    // counter has gone from 1 to 7, the row of the combo box.
    grid->addWidget(new QLabel(QString::fromUtf8(unit), this), row++, 3);
  };
  line(Sun_Height, SunHeight, nullptr, "°");
  line(Direct_Solar_Irr, W_DIrect_Solar_Irr, nullptr, "W/m²");
  line(Outdoor_temp, S_Outdoortemp, W_Outdoortemp, "°C");
  line(Indoor_temp, S_Indoortemp, W_Indoortemp, "°C");
  line(Outdoor_convcoeff, S_OutdoorconvCoeff, W_OutdoorconvCoeff, "W/m²K");
  line(Indoor_convcoeff, S_IndoorconvCoeff, W_IndoorconvCoeff, "W/m²K");
  grid->addWidget(T_GapConvCorr, row, 0);
  grid->addWidget(Comb_GapConvCorr, row++, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Command1, Command2, Help, Cancel, Save}) buttons->addWidget(b);
  grid->addLayout(buttons, row, 0, 1, 4);
  finishLayout(*this, grid);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Help, &QPushButton::clicked, this, [this] { Help_Click(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
  connect(Save, &QPushButton::clicked, this, [this] { Save_Click(); });
}

// Fills captions, boxes and the combo box from the current language and the stored parameters. The
// keys used here have to match those in Save_Click, or a value would return in another box.
void Insident_angle::Form_Load() {
  Shade::RememberFormSize(*this);
  Dialogs::SetTitle(*this, Shade::LookupText(623) + QStringLiteral(" ") + Shade::LookupText(631).toLower());
  Sun_Height->setText(Shade::LookupText(625));
  Direct_Solar_Irr->setText(Shade::LookupText(635));
  Outdoor_temp->setText(Shade::LookupText(276));
  Indoor_temp->setText(Shade::LookupText(634));
  Outdoor_convcoeff->setText(Shade::LookupText(632));
  Indoor_convcoeff->setText(Shade::LookupText(633));
  T_GapConvCorr->setText(Shade::LookupText(637));
  Command2->setText(Shade::LookupText(247));
  Help->setText(Shade::LookupText(13));
  Cancel->setText(Shade::LookupText(42));
  Save->setText(Shade::LookupText(246));

  // Two ways of showing a value: whole numbers rounded down by wholeText, and coefficients with
  // their decimals through FormatDecimal.
  const auto whole = [](QLineEdit* box, int key) { box->setText(wholeText(Shade::ReadDllInputParameter(key))); };
  const auto decimal = [](QLineEdit* box, int key) {
    box->setText(platform::fromCp1252(Shade::FormatDecimal(Shade::ReadDllInputParameter(key), "", "")));
  };
  whole(W_DIrect_Solar_Irr, 2);
  whole(SunHeight, 1);
  // Temperatures and coefficients come in pairs whose keys lie 20 apart: W_Outdoortemp has key 3
  // and S_Outdoortemp key 23, and so on up to 6 and 26.
  whole(W_Outdoortemp, 3);
  whole(S_Outdoortemp, 23);
  whole(W_Indoortemp, 4);
  whole(S_Indoortemp, 24);
  decimal(W_OutdoorconvCoeff, 5);
  decimal(S_OutdoorconvCoeff, 25);
  decimal(W_IndoorconvCoeff, 6);
  decimal(S_IndoorconvCoeff, 26);

  // Emptied first, so that loading again does not list the three entries twice. Their order is the
  // meaning of the stored index: 0 is the first, 2 the last.
  Comb_GapConvCorr->clear();
  Comb_GapConvCorr->addItems({Shade::LookupText(638), Shade::LookupText(639), Shade::LookupText(640)});
  // A stored index that is no entry leaves no entry chosen.
  const double stored = std::floor(static_cast<double>(Shade::ReadDllInputParameter(101)));
  // The range is tested on the double before the cast. With three entries a stored 2.7 has become
  // 2 and selects the last one, while -1, 3 or NaN select none.
  const bool entry = stored >= 0.0 && stored < static_cast<double>(Comb_GapConvCorr->count());
  Comb_GapConvCorr->setCurrentIndex(entry ? static_cast<int>(stored) : -1);
  // The text has to be empty as well, because GapCorrelationIndex goes by the text and not by the
  // current index.
  if (Comb_GapConvCorr->currentIndex() < 0) Comb_GapConvCorr->setEditText(QString());
}

// Works from the text shown, so an entry's full text typed by hand counts as choosing it. Empty
// text or text that matches no entry gives -1, which Form_Load shows as no choice.
int Insident_angle::GapCorrelationIndex() const {
  const QString typed = Comb_GapConvCorr->currentText();
  if (typed.isEmpty()) return -1;
  return Comb_GapConvCorr->findText(typed, Qt::MatchExactly);
}

// Replaces the contents of the form only; Save_Click has to follow for the values to be stored.
// The fractions 3.6 and 2.5 go through the same formatter as in Form_Load, so they look like
// loaded values.
void Insident_angle::Command1_Click() {
  const auto local = [](double value) { return platform::fromCp1252(Shade::FormatDecimal(value, "", "")); };
  W_DIrect_Solar_Irr->setText(QStringLiteral("500"));
  SunHeight->setText(QStringLiteral("0"));
  W_Outdoortemp->setText(QStringLiteral("0"));
  W_Indoortemp->setText(QStringLiteral("20"));
  S_Outdoortemp->setText(QStringLiteral("30"));
  S_Indoortemp->setText(QStringLiteral("25"));
  W_OutdoorconvCoeff->setText(QStringLiteral("20"));
  W_IndoorconvCoeff->setText(local(3.6));
  S_OutdoorconvCoeff->setText(QStringLiteral("8"));
  S_IndoorconvCoeff->setText(local(2.5));
  Comb_GapConvCorr->setCurrentIndex(0);
}

void Insident_angle::Command2_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), kGlossaryTopic);
}

void Insident_angle::Help_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), kHelpTopic);
}

void Insident_angle::Cancel_Click() { Unload(); }

// Works in two passes: every box is checked first, then all values are parsed again and handed
// over in one call. A failed check returns before anything is written.
void Insident_angle::Save_Click() {
  // Each box with its key; range and decimals are those of the key
  // (DllInput::Parameters), the texts the form's own.
  struct Check {
    QLineEdit* box;
    int key;
    int label, rangeText;
  };
  // The order here decides which of several bad boxes is reported first. A new box needs a row
  // here and an entry in the values below, since the two lists are separate.
  const Check checks[] = {
      {SunHeight, 1, 625, 628},           {W_DIrect_Solar_Irr, 2, 635, 628}, {W_Outdoortemp, 3, 276, 628},
      {W_Indoortemp, 4, 634, 628},        {S_Outdoortemp, 23, 276, 628},     {S_Indoortemp, 24, 634, 628},
      {W_OutdoorconvCoeff, 5, 632, 636},  {W_IndoorconvCoeff, 6, 633, 636},  {S_OutdoorconvCoeff, 25, 632, 636},
      {S_IndoorconvCoeff, 26, 633, 636},
  };
  for (const Check& c : checks) {
    const DllInput::Parameter& p = *DllInput::ParameterOf(c.key);
    const std::string typed = boxText(*c.box);
    const double value = Shade::ParseDecimal(typed);
    const bool ok = Shade::CheckNumberText(typed, p.whole ? 0 : 1, p.low < 0 ? 1 : 0) && value >= p.low &&
                    value <= p.high;
    if (ok) continue;
    // The sun height's message names its lower end 0 without the blank.
    const QString low = c.key == 1 ? QStringLiteral("0") : bound(static_cast<int>(p.low));
    // The message joins the label, the range text and the limits. Limits of -5 and 40, for
    // instance, would read "(-5, 40)", the blank coming from bound.
    Dialogs::MsgBox(Shade::LookupText(c.label) + QStringLiteral(" ") + Shade::LookupText(c.rangeText) + QStringLiteral("(") + low +
                        QStringLiteral(",") + bound(static_cast<int>(p.high)) + QStringLiteral(")"),
                    Dialogs::vbExclamation, Shade::LookupText(111));
    c.box->setFocus();
    return;
  }

  const auto value = [](const QLineEdit* box) { return Shade::ParseDecimal(boxText(*box)); };
  // Every box has passed its check by now. The combo box is not among the checks, so -1 for no
  // matching entry is passed on under key 101.
  const std::vector<std::pair<int, double>> values = {
      {1, value(SunHeight)},           {2, value(W_DIrect_Solar_Irr)}, {3, value(W_Outdoortemp)},
      {4, value(W_Indoortemp)},        {5, value(W_OutdoorconvCoeff)}, {6, value(W_IndoorconvCoeff)},
      {23, value(S_Outdoortemp)},      {24, value(S_Indoortemp)},      {25, value(S_OutdoorconvCoeff)},
      {26, value(S_IndoorconvCoeff)},  {101, GapCorrelationIndex()},
  };
  std::string error;
  // If the rewrite fails, the error is shown and the form stays open with its contents.
  if (!Shade::RewriteDllInput(1, 200, values, &error)) {
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  Unload();
}
