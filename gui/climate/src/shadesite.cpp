/*
 * Dialog for the case's climate site, its ground reflectance and the compass direction of the
 * window facade, with a small house plan turned to match. Site data are not held here: they are
 * read from and written to the Site form, which is loaded when needed, and saveSite stores that
 * form's values. Form_Load fills texts and lists, then calls LoadSiteData while Form_Loading is
 * set, so that selecting the current site does not count as a pick. A later pick in cbSite is
 * saved at once, together with the angle, while the reflectance waits for OK. The angle shown and
 * the stored rotation mirror each other: each is 180 minus the other.
 */
#include "climate/shadesite.h"

#include "climate/site.h"
#include "climate/siteinput.h"
#include "climate/statisticsclimate.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/picturebox.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/vbnum.h"
#include "run/genpars.h"
#include "run/genparsinput.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>

namespace fs = std::filesystem;
using FormWidgets::placeTwips;

namespace {

// The compass circle drawn over the house plan.
class CompassCircle final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    // The one-pixel pen is centred on the outline, so the half-pixel inset keeps the whole stroke
    // inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

// The pattern limits only the number of digits: with 3, both an empty box and 999 can be typed.
// The range is tested later by reflectanceProblem and angleProblem. The validator is a child of
// the box and is deleted with it.
QLineEdit* digitBox(QWidget* parent, const char* name, int digits) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setAlignment(Qt::AlignRight);
  box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,%1}$").arg(digits)), box));
  return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
  return FormWidgets::makeLabel(*parent, name, caption);
}

// The whole-degree angle within 0..360 of a facade direction.
int compassAngle(double angle) {
  // 180 corresponds to rotation 0, so an infinite or NaN rotation falls back to the unturned
  // house.
  if (!std::isfinite(angle)) return 180;
  double a = std::fmod(angle, 360.0);
  // std::fmod keeps the sign of its argument: -90 stays -90 there and becomes 270 here.
  if (a < 0) a += 360.0;
  // 0 and 360 face the same way but stand for rotations 180 and -180, so the shown end of the
  // scale is kept apart. 720 also gives 360, while 0 stays 0.
  if (angle > 0 && a == 0) a = 360.0;  // 360 stays 360
  return vb::CInt(a);
}

}  // namespace

// Builds the widgets at fixed twip positions with Swedish captions. Form_Load later replaces most
// of these with texts of the chosen language, and fills the lists.
ShadeSite::ShadeSite() {
  FormWidgets::setUpFrame(*this, "ShadeSite", QStringLiteral("Plats och Orientering"));
  QFont formFont = font();
  formFont.setPointSizeF(8);
  setFont(formFont);

  Label3 = placeTwips(label(this, "Label3", QStringLiteral("Plats")), 240, 180, 3000, 255);
  cbSite = placeTwips(new QComboBox(this), 240, 420, 3000, 315);
  cbSite->setObjectName(QStringLiteral("cbSite"));
  cbSite->setToolTip(QStringLiteral("Välj plats från listan"));
  cbSite->installEventFilter(this);
  Label2[0] = placeTwips(label(this, "Label2(0)", QStringLiteral("Latitud")), 240, 900, 1400, 285);
  mbLatitud = placeTwips(new QLineEdit(this), 1680, 900, 1000, 285);
  mbLatitud->setObjectName(QStringLiteral("mbLatitud"));
  mbLatitud->setToolTip(QStringLiteral("Platsens latitud"));
  Label2[1] = placeTwips(label(this, "Label2(1)", QStringLiteral("Longitud")), 240, 1260, 1400, 285);
  mbLongitud = placeTwips(new QLineEdit(this), 1680, 1260, 1000, 285);
  mbLongitud->setObjectName(QStringLiteral("mbLongitud"));
  mbLongitud->setToolTip(QStringLiteral("Platsens longitud"));
  for (QLineEdit* box : {mbLatitud, mbLongitud}) {
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    FormWidgets::setBoxBackground(*box, QColor(224, 224, 224));
  }
  Satistics = placeTwips(FormWidgets::makeButton(*this, "Satistics", QStringLiteral("Satistics")), 240, 1740, 2440,
                         375);

  Po_l_1 = placeTwips(label(this, "Po_l_1", QStringLiteral("Markreflexion")), 240, 2460, 3000, 255);
  Po_c_1 = placeTwips(new QComboBox(this), 240, 2700, 2280, 315);
  Po_c_1->setObjectName(QStringLiteral("Po_c_1"));
  Po_m_1 = placeTwips(digitBox(this, "Po_m_1", 3), 2580, 2700, 480, 315);
  ReflectanceUnit = placeTwips(label(this, "ReflectanceUnit", QStringLiteral("%")), 3090, 2730, 200, 255);

  Label1 = placeTwips(label(this, "Label1",
                            QStringLiteral("Orientering för fasaden med fönster (0°-360°)")),
                      3600, 180, 3000, 435);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Angle = placeTwips(digitBox(this, "Angle", 3), 3600, 660, 540, 315);
  Angle->setToolTip(QStringLiteral("Byggnadens orientering; Söder = 180°"));
  Angle->installEventFilter(this);
  AngleUnit = placeTwips(label(this, "AngleUnit", QStringLiteral("°")), 4170, 690, 150, 255);
  scrAngle = placeTwips(new QScrollBar(Qt::Horizontal, this), 4380, 690, 2220, 255);
  scrAngle->setObjectName(QStringLiteral("scrAngle"));
  scrAngle->setRange(0, 360);
  scrAngle->setPageStep(15);
  scrAngle->setSingleStep(1);

  pboxHouse = placeTwips(new PictureBox(this), 3600, 1080, 2900, 2900);
  pboxHouse->setObjectName(QStringLiteral("pboxHouse"));
  pboxHouse->setBackColor(palette().color(QPalette::Window));
  // With twips as scale, DrawHouse works in the same unit as the placements here: the circle below
  // has a radius of 1150 twips around 1450, 1450.
  pboxHouse->setScaleMode(PictureBox::Twips);
  Shape1 = placeTwips(new CompassCircle(pboxHouse), 300, 300, 2300, 2300);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  // Without this the circle, lying on top, would take the mouse events meant for the picture box.
  Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The index is the position in Label4, which Form_Load uses to translate 3 (west) and 2 (east).
  // Index 1 gets no label here.
  const auto letter = [this](int index, const QString& caption, int left, int top) {
    const std::string name = "Label4(" + std::to_string(index) + ")";
    QLabel* l = placeTwips(label(pboxHouse, name.c_str(), caption), left, top, 300, 255);
    l->setAlignment(Qt::AlignCenter);
    Label4[static_cast<std::size_t>(index)] = l;
  };
  letter(0, QStringLiteral("N"), 1300, 30);
  letter(4, QStringLiteral("S"), 1300, 2615);
  letter(3, QStringLiteral("V"), 0, 1322);
  letter(2, QStringLiteral("Ö"), 2600, 1322);

  Command1 = placeTwips(FormWidgets::makeButton(*this, "Command1", QStringLiteral("Ordlista")), 240, 4200, 1335, 375);
  FormulärHjälp = placeTwips(FormWidgets::makeButton(*this, "FormulärHjälp", QStringLiteral("&Hjälp")), 1680, 4200,
                              1335, 375);
  bOK = placeTwips(FormWidgets::makeButton(*this, "bOK", QStringLiteral("&OK")), 3840, 4200, 1335, 375);
  bCancel = placeTwips(FormWidgets::makeButton(*this, "bCancel", QStringLiteral("&Avbryt")), 5280, 4200, 1335, 375);
  bOK->setDefault(true);
  setFixedSize(twipsToPixels(6840), twipsToPixels(4800));

  // Connected last, so that setting up the widgets above runs none of the handlers. DrawHouse in
  // particular needs the polygon device that Form_Load sets.
  connect(scrAngle, &QScrollBar::valueChanged, this, [this] { scrAngle_Change(); });
  connect(cbSite, &QComboBox::currentIndexChanged, this, [this] { cbSite_Click(); });
  connect(Po_c_1, &QComboBox::currentIndexChanged, this, [this] { Po_c_1_Click(); });
  connect(bOK, &QPushButton::clicked, this, [this] { bOK_Click(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
  connect(Satistics, &QPushButton::clicked, this, [this] { Satistics_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(FormulärHjälp, &QPushButton::clicked, this, [this] { FormulärHjälp_Click(); });
  // However the form ends, the site form it keeps loaded goes with it.
  connect(this, &QDialog::finished, this, [this] { releaseSiteForm(); });
}

void ShadeSite::Form_Load() {
  Form_Loading = true;
  Shade::RememberFormSize(*this);

  Dialogs::SetTitle(*this, Shade::LookupText(21));
  Label1->setText(Shade::LookupText(114));
  Label4[3]->setText(Shade::LookupText(115));
  Label4[2]->setText(Shade::LookupText(116));
  Label3->setText(Shade::LookupText(117));
  cbSite->setToolTip(Shade::LookupText(290));
  Label2[0]->setText(Shade::LookupText(118));
  Label2[1]->setText(Shade::LookupText(119));
  Satistics->setText(Shade::LookupText(398));
  Po_l_1->setText(Shade::LookupText(421));
  Po_m_1->setToolTip(Shade::LookupText(421) + QStringLiteral("; 0 - 100"));
  Command1->setText(Shade::LookupText(247));
  FormulärHjälp->setText(Shade::LookupText(13));
  bOK->setText(Shade::LookupText(246));
  bCancel->setText(Shade::LookupText(42));

  // Ground kinds from the program texts 1100 (their number) and 1101 on.
  Ground_Types.clear();
  {
    const QSignalBlocker quiet(Po_c_1);
    Po_c_1->clear();
    // The appended comma gives LeftOf something to stop at when the text holds only the number. An
    // unreadable count becomes 0 and leaves the list empty; a count above 1000 is cut to 1000.
    const int n = vb::CInt(
        std::clamp(TORVE1::SafeVal(TORVE1::LeftOf(Shade::ProgramText(1100) + ",", ",")).value_or(0.0), 0.0, 1000.0));
    for (int i = 1; i <= n; ++i) {
      const std::vector<std::string> fields = TORVE1::SplitFields(Shade::ProgramText(1100 + i), ',');
      // Field 0 holds the name for language 1 and field 1 the name for the others; field 2 is the
      // reflectance in either case.
      const std::string name = TORVE1::Trim(TORVE1::FieldAt(fields, TORVE1::LanguageIndex == 1 ? 0 : 1));
      std::string reflectance = TORVE1::Trim(TORVE1::FieldAt(fields, 2));
      // Blanks are not digits, so ValueOk rejects them and OK asks for a number until the user has
      // typed one.
      if (reflectance == "-") reflectance = "  ";
      Ground_Types.push_back({platform::fromCp1252(name), platform::fromCp1252(reflectance)});
      Po_c_1->addItem(platform::fromCp1252(name));
    }
    // Qt selects the first entry by itself when an empty combo box is filled. Going back to -1
    // makes the selection of 0 below a real change, which sends the signal.
    Po_c_1->setCurrentIndex(-1);
  }
  // Po_c_1_Click puts the first kind's reflectance into Po_m_1. This must come before the case's
  // own value is set, or it would overwrite it.
  if (Po_c_1->count() > 0) Po_c_1->setCurrentIndex(0);  // its Click runs

  // The case's ground reflectance: what the general-parameter form shows,
  // its box when it is loaded, else what its Load would put there.
  if (const GenPars* open = GenPars::Loaded()) {
    Po_m_1->setText(open->Reflect->text());
  } else {
    const GenParsInput::CaseParameters read = GenParsInput::ReadCase(TORVE1::CasePath);
    GenParsInput::ShowReadProblems(read.result);
    Po_m_1->setText(platform::fromCp1252(read.values.reflect));
  }
  Po_m_1->setEnabled(true);

  // Corners of the plan in units of 300 twips, centred on 0, 0, with y pointing down. The notch
  // between x -1 and 1 on the y = 2 side marks the facade whose direction is set.
  House_Corners = {{-2, -2}, {2, -2}, {2, 2}, {1, 2}, {1, 1.5}, {-1, 1.5}, {-1, 2}, {-2, 2}};
  // Needed before LoadSiteData, whose scrAngle->setValue can lead to DrawHouse.
  polygon_.Device(*pboxHouse);

  LoadSiteData();
  // Cleared only after LoadSiteData, which fills cbSite only while the flag is set.
  Form_Loading = false;
}

// True for one or more digits 0 to 9; an empty text, a sign, a blank or a decimal point fails. The
// validators do not make this needless, because they restrict typing but not setText.
bool ShadeSite::ValueOk(const QString& value) {
  if (value.isEmpty()) return false;
  for (const QChar c : value)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Drawing and saving read the text box, so a typed angle counts without passing through scrAngle.
double ShadeSite::angleValue() const { return vb::Val(platform::toCp1252(Angle->text())); }

// The rotation as the site form stores it: south, 180, gives 0, 90 gives 90 and 270 gives -90.
QString ShadeSite::rotationText() const { return QString::fromStdString(vb::NumberText(180.0 - angleValue())); }

// siteForm_ is set only when this call did the loading. A site form that was already open is
// therefore not closed by releaseSiteForm.
Site& ShadeSite::siteFormLoaded() {
  const bool wasLoaded = Site::IsLoaded();
  Site& site = Site::Load();
  if (!wasLoaded) siteForm_ = &site;
  return site;
}

// Shows what the site form holds. It runs at load and again after each save, when the form may
// have been unloaded and is fetched anew.
void ShadeSite::LoadSiteData() {
  Site& site = siteFormLoaded();

  const std::string climate = platform::toCp1252(site.Climate->text());
  const std::size_t slash = climate.find_last_of("/\\");
  // The last slash of either kind is kept, since file names are appended directly: "a/b/X.cli"
  // gives "a/b/".
  Climate_Folder = slash == std::string::npos ? std::string() : climate.substr(0, slash + 1);
  // A climate path without a folder names no file that can be read: the
  // sites are then those of the system's climate folder, and a site picked
  // is named with that folder.
  if (Climate_Folder.empty() && !TORVE1::SystemPath.empty())
    Climate_Folder = platform::toCp1252(QString::fromStdString((fs::path(TORVE1::SystemPath) / "Climate").string())) + "/";

  const auto formatted = [](const QLineEdit* box) {
    return QString::fromStdString(
        Shade::FormatDecimal(Shade::ParseDecimal(platform::toCp1252(box->text())), "####0.00", ""));
  };
  mbLatitud->setText(formatted(site.Latitude));
  mbLongitud->setText(formatted(site.Longitude));

  const double angle = 180.0 - Shade::ParseDecimal(TORVE1::Trim(platform::toCp1252(site.Rotation->text())));
  const int shown = compassAngle(angle);
  // Set directly because setValue sends no signal when the bar already stands at that value, for
  // example at 0.
  Angle->setText(QString::number(shown));
  scrAngle->setValue(shown);

  // After a pick only the values above are refreshed; the list stays as it was filled at load.
  if (!Form_Loading) return;
  // The climate sites: the files "*.CLI" of the folder, by the name before
  // the first ".".
  QStringList names;
  for (const fs::path& file : platform::listFolder(Climate_Folder, "*.CLI", platform::EntryKind::Files)) {
    const std::string name = file.filename().string();
    names << platform::fromCp1252(name.substr(0, name.find('.')));
  }
  names.sort(Qt::CaseInsensitive);
  {
    const QSignalBlocker quiet(cbSite);
    cbSite->clear();
    cbSite->addItems(names);
    // Leaves nothing selected when no entry matches the climate path. The selections below do run
    // cbSite_Click, which returns at once while Form_Loading is set.
    cbSite->setCurrentIndex(-1);
  }
  // Every entry whose name and ".cli" stand in the climate path (letter
  // case counting) is selected in turn; the last one stays.
  for (int i = 0; i < cbSite->count(); ++i)
    if (site.Climate->text().contains(cbSite->itemText(i) + QStringLiteral(".cli"))) cbSite->setCurrentIndex(i);
}

void ShadeSite::cbSite_Click() {
  if (Form_Loading || cbSite->currentIndex() < 0) return;
  // The choice writes the angle shown along with the site.
  if (!CheckAngle()) return;
  Site& site = siteFormLoaded();
  site.Climate->setText(platform::fromCp1252(Climate_Folder) + cbSite->currentText() + QStringLiteral(".cli"));
  // The first step that fails ends the chain, and the return below then skips the save.
  if (!site.SetClimdata(*site.Latitude) || !site.SetClimdata(*site.Longitude) || !site.SetClimdata(*site.Timem) ||
      !site.SetDates()) {
    const QString why = QString::fromStdString(site.ClimateProblem());
    Dialogs::MsgBox(QStringLiteral("The climate file %1 cannot be read.").arg(site.Climate->text()) +
                        (why.isEmpty() ? QString() : QStringLiteral(" ") + why + QStringLiteral(".")),
                    Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  site.Rotation->setText(rotationText());
  // A successful save unloads the site form, so site must not be used after this line.
  // LoadSiteData fetches the form again.
  saveSite(site);
  LoadSiteData();
}

// Stores the climate path of the selected entry again. The angle needs no check here, since the
// rotation is not written.
void ShadeSite::cbSite_DblClick() {
  if (cbSite->currentIndex() < 0) return;
  Site& site = siteFormLoaded();
  site.Climate->setText(platform::fromCp1252(Climate_Folder) + cbSite->currentText() + QStringLiteral(".cli"));
  saveSite(site);
  LoadSiteData();
}

// Only the first ground kind leaves the percentage open for typing; the others fix it to their
// listed value and grey the box. Ground_Types is filled in step with the list, so both share one
// index.
void ShadeSite::Po_c_1_Click() {
  const int i = Po_c_1->currentIndex();
  if (i < 0) return;
  const bool first = i == 0;
  Po_m_1->setEnabled(first);
  const int grey = first ? kEnabledGrey : kDisabledGrey;
  FormWidgets::setBoxBackground(*Po_m_1, QColor(grey, grey, grey));
  if (static_cast<std::size_t>(i) < Ground_Types.size()) Po_m_1->setText(Ground_Types[static_cast<std::size_t>(i)].reflectance);
}

void ShadeSite::scrAngle_Change() {
  Angle->setText(QString::fromStdString(vb::Format(static_cast<double>(scrAngle->value()), "##0", '.')));
  // Setting the text does not raise the focus event that redraws after typing, so the plan is
  // redrawn here.
  DrawHouse();
}

void ShadeSite::Angle_LostFocus() { DrawHouse(); }

// Returns the message, or an empty text when the value is good, and shows nothing itself. That
// lets OK join it with angleProblem in one box; the closing "\r" separates the two.
QString ShadeSite::reflectanceProblem() const {
  if (!ValueOk(Po_m_1->text()))
    return Shade::LookupText(421) + QStringLiteral(" ") + Shade::LookupText(161) + QStringLiteral("\r");
  // A number that cannot be read becomes HUGE_VAL and so fails the upper limit: 100 passes, 101
  // does not.
  const double value = TORVE1::SafeVal(platform::toCp1252(Po_m_1->text())).value_or(HUGE_VAL);
  if (value < 0 || value > 100) return Shade::LookupText(421) + QStringLiteral(" 0 - 100\r");
  return {};
}

QString ShadeSite::angleProblem() const {
  // Whole degrees as the label says: 400 would turn the facade to 40.
  const QString typed = Angle->text().trimmed();
  // 0 and 360 both pass and 361 fails, as does an empty box. Blanks around the number are
  // tolerated.
  if (ValueOk(typed) && TORVE1::SafeVal(platform::toCp1252(typed)).value_or(HUGE_VAL) <= 360) return {};
  return Shade::LookupText(112, "The orientation must be a whole number of degrees from 0 to 360") +
         QStringLiteral("\r");
}

bool ShadeSite::CheckReflectance() {
  const QString message = reflectanceProblem();
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(111));
  Po_m_1->setFocus();
  return false;
}

// Stops a site pick before the site form is touched, since the pick also writes the rotation. On
// failure the user is sent back to the angle box.
bool ShadeSite::CheckAngle() {
  const QString message = angleProblem();
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(111));
  Angle->setFocus();
  return false;
}

void ShadeSite::bOK_Click() {
  {
    // Both values are checked before anything is written, so a bad angle cannot leave just the
    // reflectance saved. If both are wrong, one box shows both messages and the reflectance gets
    // the focus.
    const QString reflectance = reflectanceProblem();
    const QString angle = angleProblem();
    if (!reflectance.isEmpty() || !angle.isEmpty()) {
      Dialogs::MsgBox(reflectance + angle, Dialogs::vbExclamation, Shade::LookupText(111));
      (reflectance.isEmpty() ? Angle : Po_m_1)->setFocus();
      return;
    }
  }
  // The ground reflectance into GENPARS.INP as the general-parameter form's
  // OK writes it; a failed check of its other boxes shows its message, and
  // the rest of OK still runs.
  const std::string reflectance = platform::toCp1252(Po_m_1->text());
  if (GenPars* open = GenPars::Loaded()) {
    // A loaded form's boxes are what its OK would save.
    open->Reflect->setText(Po_m_1->text());
    const GenParsInput::Outcome outcome = GenParsInput::Save(TORVE1::CasePath, open->CurrentValues());
    GenParsInput::ShowMessages(outcome);
    // The form is unloaded only once its values are on file; after a refused save it stays loaded
    // with its entries.
    if (outcome.written) GenPars::Unload();
  } else {
    GenParsInput::ShowMessages(GenParsInput::SetReflectance(TORVE1::CasePath, reflectance));
  }
  Site& site = siteFormLoaded();
  site.Rotation->setText(rotationText());
  saveSite(site);
  Unload();
}

// Drops the reflectance and any angle not yet saved. A site picked earlier was stored at that
// moment and stays.
void ShadeSite::bCancel_Click() { Unload(); }

void ShadeSite::Satistics_Click() { StatisticsClimate::ShowDialog(); }

void ShadeSite::Command1_Click() { modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999); }

void ShadeSite::FormulärHjälp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12112);
}

void ShadeSite::DrawHouse() {
  pboxHouse->Cls();
  // The turn in radians, 0 when the facade faces south.
  const float a = static_cast<float>(180.0 - angleValue()) * 3.14159265358979F / 180.0F;
  const float s = std::sin(a);
  const float c = std::cos(a);
  houseOutline_.clear();
  for (const QPointF& corner : House_Corners) {
    const float x = static_cast<float>(corner.x());
    const float y = static_cast<float>(corner.y());
    // With y pointing down this turns the plan anticlockwise. For angle 90, s is 1 and c is 0, so
    // corner (2, 2) lands at +600, -600 and (-2, 2) at +600, +600 from the centre: the notched
    // side now faces east. Corners stay within about 849 twips of the centre at every angle.
    const float px = kHouseCentreX + 300.0F * (x * c + y * s);
    const float py = kHouseCentreY + 300.0F * (y * c - x * s);
    houseOutline_.emplace_back(px, py);
    polygon_.Point(px, py);
  }
  pboxHouse->setFillColor(QColor(235, 220, 185));
  pboxHouse->setFillStyle(PictureBox::Solid);
  polygon_.Draw();
}

// Callers must treat their Site reference as gone afterwards, because a written save unloads the
// form.
void ShadeSite::saveSite(const Site& site) {
  const SiteInput::Outcome outcome =
      SiteInput::Save(TORVE1::CasePath, site.AsRead(), site.Values(), site.DataChanged());
  SiteInput::ShowMessages(outcome);
  // As after the site form's OK: written, it is unloaded; refused, it keeps
  // what it holds.
  if (outcome.written) Site::Unload();
}

void ShadeSite::releaseSiteForm() {
  // saveSite may already have unloaded the form, so the remembered pointer can be out of date. It
  // is only compared with the form now loaded, not followed.
  if (siteForm_ && Site::Loaded() == siteForm_) Site::Unload();
  siteForm_ = nullptr;
}

void ShadeSite::showEvent(QShowEvent* event) {
  LoadedForm<ShadeSite>::showEvent(event);
  // The first drawing cannot be left to scrAngle, which sends no signal if the loaded angle equals
  // its starting value.
  DrawHouse();
}

// Turns two events into handler calls: leaving the angle box and a double click on cbSite. The
// event is then passed on to the base class, so the handlers add to the normal treatment and do
// not replace it.
bool ShadeSite::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Angle && event->type() == QEvent::FocusOut) Angle_LostFocus();
  if (watched == cbSite && event->type() == QEvent::MouseButtonDblClick) cbSite_DblClick();
  return LoadedForm<ShadeSite>::eventFilter(watched, event);
}
