/*
 * Lets the user calculate monthly g and T values, in percent, for the window with shading, the
 * shading device and the window alone. Opening sets the outer wall and the frame to fixed values
 * and fills in a summary of the case; Unload puts both back, so the form has to be closed through
 * it. cbCalculate_Click prepares the working case, has four further run cases made from it, runs
 * the engines and reads the outcome into ShadeDefs::MonthlyGTResults. The charts and both text
 * outputs work from that one list. The flag running_ keeps a second calculation, or a closing
 * through reject, out of a run in progress.
 */
#include "calc/fgvalue.h"

#include "calc/designsummary.h"

#include "calc/calcrun.h"
#include "calc/outwallinput.h"
#include "calc/savesimple.h"
#include "calc/tarlo_corvane.h"
#include "chart/chartcontrol.h"
#include "climate/shadesite.h"
#include "climate/site.h"
#include "foundation/casekey.h"
#include "foundation/casestore.h"
#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/formprint.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "foundation/wsstate.h"
#include "model/surface.h"
#include "model/windtypes.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/calcsupport.h"
#include "run/genpars.h"
#include "run/runprogress.h"
#include "run/runstatus.h"
#include "run/thermload.h"
#include "shading/frame.h"
#include "shading/frameinput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;
using FormWidgets::placeTwips;

namespace {

// The first character upper-cased, the rest as it stands.
QString firstUpper(QString caption) {
  // The test is needed because an empty string has no character 0 to index.
  if (!caption.isEmpty()) caption[0] = caption[0].toUpper();
  return caption;
}

// The reveals and frame pieces whose front absorptance sunon sets to 0.
constexpr const char* kSunonSurfaces[] = {"Revup", "Revdown", "Revleft", "Revright",
                                          "WFdown", "WFup", "WFleft", "WFright"};

using FormPrint::kPaperBox;
using FormPrint::kRestoredBox;
using FormPrint::kScreenBox;
void setBackground(QWidget* box, const QColor& colour) { FormPrint::SetBoxBackground(*box, colour); }

QPlainTextEdit* textBox(QWidget* parent, const QString& name, bool scrollBar) {
  return FormPrint::CaseTextBox(parent, name, scrollBar);
}

QLabel* label(QWidget* parent, const QString& name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  return l;
}

// Builds the object name of a control in an array, so Label1 with index 3 becomes "Label1(3)".
QString indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

// A line of the multi-line text of the old boxes (CR LF) for a Qt box.
QString boxText(const std::string& cp1252) {
  // The text is converted before the line ends are replaced, as the replacement works on the
  // QString. A lone LF passes through unchanged.
  QString t = platform::fromCp1252(cp1252);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

// The working case's control lines (kind 20) and its set-point and
// ventilation line (kind 21) as the user set them on the energy-balance
// form. The run takes them out of the case, so that every run case is
// computed without control, and puts them back when it ends.
class UserStateLines {
 public:
  // The lines are read once, here, so the object has to be built before the run writes to the
  // case. They are stored trimmed and in the order of the file.
  explicit UserStateLines(fs::path caseFolder) : folder_(std::move(caseFolder)) {
    for (const std::string& raw : platform::readTextLines(WSState::FilePath(folder_)).lines) {
      const std::string line = TORVE1::Trim(raw);
      if (owned(WSState::KindOf(line))) lines_.push_back(line);
    }
  }
  // Puts the lines back in place of the case's control and set-point lines;
  // false (and *error) when the file could not be written.
  bool restore(std::string* error) const {
    if (lines_.empty()) return true;  // the run left the case as the user had it
    const platform::TextLines file = platform::readTextLines(WSState::FilePath(folder_));
    // A case file that is no longer there counts as success: there is nothing to put lines back
    // into, and no new file is made.
    if (!file.present) return true;
    std::vector<std::string> others;
    // Gathers what the file holds now apart from kinds 20 and 21 and blank lines. The kind 20 and
    // 21 lines in the file at this point are the run's own; if they were kept, they would stand
    // beside the user's.
    for (const std::string& raw : file.lines) {
      const std::string line = TORVE1::Trim(raw);
      if (!line.empty() && !owned(WSState::KindOf(line))) others.push_back(line);
    }
    return WSState::WriteLines(folder_, lines_, others, error) == 0;
  }

 private:
  // Used both for choosing what to save and for choosing what to drop in restore. The two have to
  // agree, or a kind could be dropped without having been saved.
  static bool owned(int kind) { return kind == 20 || kind == 21; }
  // A copy of the path given at the start, so restore writes to the same folder even if
  // TORVE1::CasePath names a run case in the meantime.
  fs::path folder_;
  std::vector<std::string> lines_;
};


}  // namespace

// ---- Construction ---------------------------------------------------------------

F_Gvalue::F_Gvalue() {
  setObjectName(QStringLiteral("F_Gvalue"));
  setWindowTitle(QStringLiteral("Enkel beräkning"));
  // With CustomizeWindowHint only the hints listed apply, so the window gets a title bar without a
  // close button. The ways out are OK and the dialog's own reject, which Esc triggers.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QFont formFont = font();
  formFont.setPointSizeF(8);
  setFont(formFont);
  // Makes a button and stores it in the member passed in. Auto-default is switched off because
  // Enter in a dialog would otherwise press such a button, for example starting a calculation.
  auto button = [this](QPushButton*& member, QWidget* parent, const char* name, const QString& caption) {
    member = new QPushButton(caption, parent);
    member->setObjectName(QString::fromUtf8(name));
    member->setAutoDefault(false);
  };

  // The case summary.
  Frame1 = placeTwips(new QGroupBox(this), 120, 120, 3972, 4215);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Label1[3] = placeTwips(label(Frame1, indexed("Label1", 3)), 120, 240, 1650, 288);
  Text1[3] = placeTwips(textBox(Frame1, indexed("Text1", 3), false), 1800, 240, 1935, 288);
  Text1[3]->setEnabled(false);
  Text1[3]->setToolTip(QStringLiteral("Uppgift om vald plats"));
  Label5 = placeTwips(label(Frame1, QStringLiteral("Label5")), 120, 600, 1650, 285);
  Text2 = placeTwips(new QLineEdit(Frame1), 1800, 600, 1935, 285);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setReadOnly(true);
  Text2->setEnabled(false);
  Text2->setToolTip(QStringLiteral("Uppgift om byggnadens orientering"));
  setBackground(Text2, kScreenBox);
  Label3 = placeTwips(label(Frame1, QStringLiteral("Label3")), 120, 960, 1650, 285);
  Label3->setWordWrap(true);
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Replaces the placement three lines up: the wrapped caption needs the height of the text box
  // beside it, 855 instead of 285.
  placeTwips(Label3, 120, 960, 1650, 855);
  Text1[0] = placeTwips(textBox(Frame1, indexed("Text1", 0), true), 1800, 960, 1935, 855);
  Text1[0]->setToolTip(QStringLiteral("Uppgifter om vald fönstertyp"));
  Eb_l_1 = placeTwips(label(Frame1, QStringLiteral("Eb_l_1")), 120, 1920, 2940, 255);
  Eb_d_1 = placeTwips(new QLineEdit(Frame1), 3120, 1920, 615, 255);
  Eb_d_1->setObjectName(QStringLiteral("Eb_d_1"));
  Eb_d_1->setReadOnly(true);
  Eb_d_1->setAlignment(Qt::AlignRight);
  THShading = placeTwips(label(Frame1, QStringLiteral("THShading")), 120, 2400, 3615, 240);
  QFont bold = THShading->font();
  bold.setBold(true);
  THShading->setFont(bold);
  // Headings and boxes do not share all their indices: ToutShd[4] belongs to OutShd[4], but
  // ToutShd[0] belongs to OutShd[1]. showDevices relies on the same pairing.
  ToutShd[4] = placeTwips(label(Frame1, indexed("ToutShd", 4)), 240, 2640, 3495, 240);
  OutShd[4] = placeTwips(textBox(Frame1, indexed("OutShd", 4), false), 240, 2880, 3495, 285);
  ToutShd[0] = placeTwips(label(Frame1, indexed("ToutShd", 0)), 240, 3360, 3495, 240);
  OutShd[1] = placeTwips(textBox(Frame1, indexed("OutShd", 1), false), 240, 3600, 3495, 285);
  for (int k : {4, 1}) {
    OutShd[static_cast<std::size_t>(k)]->setEnabled(false);
    OutShd[static_cast<std::size_t>(k)]->setToolTip(QStringLiteral("Uppgift om vald soksyddstyp"));
  }

  // The calculation group, and in its place on paper the heading and stamp.
  Frame2 = placeTwips(new QGroupBox(this), 120, 4440, 3972, 1200);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  button(cbCalculate, Frame2, "cbCalculate", QStringLiteral("&Beräkna"));
  placeTwips(cbCalculate, 960, 360, 2055, 375);
  QFont calculateFont = cbCalculate->font();
  calculateFont.setPointSizeF(9.75);
  cbCalculate->setFont(calculateFont);
  ProgressBar1 = placeTwips(new QProgressBar(Frame2), 160, 840, 3615, 255);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, kProgressMaximum);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  // Corvanedok, Label4 and Label2 lie in the area of Frame2 but are children of the form. As
  // children of Frame2 they would disappear with it when dressForPaper hides the group to make
  // room for them.
  Corvanedok = placeTwips(label(this, QStringLiteral("Corvanedok")), 1080, 4560, 2055, 495);
  Corvanedok->setAlignment(Qt::AlignCenter);
  QFont heading = Corvanedok->font();
  heading.setPointSizeF(18);
  heading.setBold(true);
  Corvanedok->setFont(heading);
  Label4 = placeTwips(label(this, QStringLiteral("Label4")), 360, 5040, 2055, 255);
  QFont stampHeading = Label4->font();
  stampHeading.setPointSizeF(8.25);
  stampHeading.setBold(true);
  Label4->setFont(stampHeading);
  Label2 = placeTwips(label(this, QStringLiteral("Label2")), 360, 5280, 2415, 255);
  for (QLabel* l : {Corvanedok, Label4, Label2}) l->setVisible(false);

  // Model options and the small buttons.
  Option2 = placeTwips(new QRadioButton(QStringLiteral("Gamla modellen"), this), 120, 5640, 3975, 315);
  Option2->setObjectName(QStringLiteral("Option2"));
  Option1 = placeTwips(new QRadioButton(QStringLiteral("Nya modell"), this), 120, 6000, 3975, 315);
  Option1->setObjectName(QStringLiteral("Option1"));
  Check1 = placeTwips(new QCheckBox(this), 2400, 6000, 1695, 315);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check1->setVisible(false);
  button(FormulärHjälp, this, "FormulärHjälp", QStringLiteral("&Hjälp"));
  button(bSave, this, "bSave", QStringLiteral("&Spara"));
  button(bPrint, this, "bPrint", QStringLiteral("Skriv ut"));
  button(Command1, this, "Command1", QStringLiteral("Ordlista"));
  button(DataSummary, this, "DataSummary", QStringLiteral("Report"));
  button(Test, this, "Test", QStringLiteral("Test"));
  placeTwips(FormulärHjälp, 120, 6480, 900, 330);
  placeTwips(bSave, 1080, 6480, 900, 330);
  placeTwips(bPrint, 2040, 6480, 2055, 330);
  placeTwips(Command1, 120, 6840, 1860, 330);
  placeTwips(DataSummary, 2040, 6840, 2055, 330);
  placeTwips(Test, 1080, 6840, 900, 330);
  Test->setVisible(false);

  // The charts.
  SSTab1 = placeTwips(new QTabWidget(this), 4320, 240, 5892, 5652);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  auto page = [this](Charts::ChartControl*& chart, const char* name) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(twipsToPixels(60), twipsToPixels(60), twipsToPixels(60), twipsToPixels(60));
    chart = new Charts::ChartControl(holder);
    chart->setObjectName(QString::fromLatin1(name));
    layout->addWidget(chart);
    SSTab1->addTab(holder, QString());
  };
  // The order of these two calls sets the tab numbers: the g chart becomes tab 0 and the T chart
  // tab 1. Form_Load sets the captions by number, and HideResults goes back to tab 0.
  page(Chart_Gvalue, "Chart_Gvalue");
  page(Chart_Tvalue, "Chart_Tvalue");

  button(bOK, this, "bOK", QStringLiteral("&OK"));
  button(Abort, this, "Abort", QStringLiteral("&Avbryt"));
  placeTwips(bOK, 8400, 6720, 900, 375);
  placeTwips(Abort, 9360, 6720, 900, 375);

  // The handlers hang on clicked, which the user's action emits but setChecked does not. Code that
  // sets an option itself has to call the handler as well, as Form_Load does.
  connect(cbCalculate, &QPushButton::clicked, this, [this] { cbCalculate_Click(); });
  connect(Abort, &QPushButton::clicked, this, [this] { Abort_Click(); });
  connect(bOK, &QPushButton::clicked, this, [this] { bOK_Click(); });
  connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(FormulärHjälp, &QPushButton::clicked, this, [this] { FormulärHjälp_Click(); });
  connect(bPrint, &QPushButton::clicked, this, [this] { bPrint_Click(); });
  connect(bSave, &QPushButton::clicked, this, [this] { bSave_Click(); });
  connect(DataSummary, &QPushButton::clicked, this, [this] { DataSummary_Click(); });
  connect(Test, &QPushButton::clicked, this, [this] { Test_Click(); });
  // The bar is registered under 1, the same number that cbCalculate_Click puts into
  // RunningCalculationKind for the length of a run.
  Shade::RegisterProgressBar(1, ProgressBar1);
  resize(twipsToPixels(10410), twipsToPixels(7290));
}

// ---- Opening ----------------------------------------------------------------------

void F_Gvalue::Form_Load() {
  // 1, 2: the embrasure model, written back through the option's click.
  double model = 0;
  Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureRead, 0, model);
  // A value other than 1, including the 0 that model starts with, selects Option2. Its handler
  // then writes 2, so after opening the file holds 1 or 2 to match the option shown.
  if (model == 1) {
    Option1->setChecked(true);
    Option1_Click();
  } else {
    Option2->setChecked(true);
    Option2_Click();
  }
  Option1->setText(firstUpper(Shade::LookupText(661)));
  Option2->setText(firstUpper(Shade::LookupText(660)));
  Option1->setToolTip(Shade::LookupText(663));
  Option2->setToolTip(Shade::LookupText(662));

  // 3.
  TORVE1::CalculationMode = 1;

  // 4, 5: the outer wall and the frame held at fixed values while the form
  // is open.
  fixRoomModel();

  // 6, 7: captions and states.
  Dialogs::SetTitle(*this, Shade::LookupText(30));
  Label1[3]->setText(Shade::LookupText(117));
  Label5->setText(Shade::LookupText(174));
  Label3->setText(Shade::LookupText(175));
  // Comes before the test of VentilatedFacade, whose caption 455 replaces the ordinary caption 175
  // set just above.
  DesignSummary::FindInWSSTATE();
  if (ShadeDefs::VentilatedFacade > 0) Label3->setText(Shade::LookupText(455));
  THShading->setText(Shade::LookupText(176));
  cbCalculate->setText(Shade::LookupText(178));
  FormulärHjälp->setText(Shade::LookupText(13));
  Abort->setText(Shade::LookupText(42));
  bPrint->setText(Shade::LookupText(419));
  DataSummary->setText(Shade::LookupText(420));
  bSave->setText(Shade::LookupText(44));
  bOK->setText(Shade::LookupText(246));
  Command1->setText(Shade::LookupText(247));
  SSTab1->setTabText(1, Shade::LookupText(180));
  SSTab1->setTabText(0, Shade::LookupText(179));
  SSTab1->setCurrentIndex(0);
  Label4->setText(Shade::LookupText(264));
  Eb_l_1->setText(Shade::LookupText(421));
  // The tabs stay disabled until cbCalculate_Click enables them, and the print, save and report
  // buttons until a run has delivered results.
  SSTab1->setEnabled(false);
  for (QLabel* l : {Label2, Label4, Corvanedok}) l->setVisible(false);
  enableResultButtons(false);
  Test->setVisible(false);
  cbCalculate->setEnabled(true);
  cbCalculate->setVisible(true);
  // Abort is enabled only while a calculation runs; both ways out of cbCalculate_Click disable it
  // again.
  Abort->setEnabled(false);
  Chart_Gvalue->setVisible(false);
  Chart_Tvalue->setVisible(false);

  // 8-14: the case summary.
  buildCaseSummary();

  // What the opening changed, the window-type form's reading included.
  roomModel_.NoteChanges();

  // 15.
  Shade::RememberFormSize(*this);
}

void F_Gvalue::fixRoomModel() {
  const std::optional<fs::path> caseFolder = platform::resolve(TORVE1::CasePath);
  const std::optional<fs::path> projectFolder = platform::resolve(TORVE1::ProjectPath);
  roomModel_.Take(projectFolder.value_or(fs::path(TORVE1::ProjectPath)), caseFolder.value_or(fs::path(TORVE1::CasePath)));
  // Gives the text the input boxes expect, rounded and shown with three decimals: 2.15 becomes
  // 2.150, with the decimal separator that FormatDecimal supplies.
  const auto fixed = [](double value) {
    return QString::fromStdString(Shade::FormatDecimal(vb::Round(value, 3), "0.000", ""));
  };

  // 4: the outer wall at 0.150 with light constructions, as the outer-wall
  // form's Load and OK do (what the Load shows is kept first).
  {
    OutWallInput::Walls walls = OutWallInput::Read(OutWallInput::ElementsOfCurrentCase(OutWallInput::Show),
                                                   TORVE1::ProjectPath, OutWallInput::Show);
    SavedUValue = walls.uValue;
    SavedConstruction = OutWallInput::ButtonsOf(walls.choices);
    if (Surface::IsLoaded()) Surface::Unload();  // the case is written from the reading just made
    using OutWallInput::Weight;
    OutWallInput::Apply(walls, fixed(0.15), {Weight::Light, Weight::Light, Weight::Light}, TORVE1::CasePath,
                        TORVE1::ProjectPath, OutWallInput::Show);
  }
  // 5: the frame at 2.15, from the case's files.
  {
    // Frame and Surface are closed before the reading, so that the frame step starts from the
    // files, with the outer wall just written, and not from a copy held by an open form.
    Frame::Unload();
    if (Surface::IsLoaded()) Surface::Unload();
    const FrameInput::Loaded frame = FrameInput::FromCase(TORVE1::CasePath, TORVE1::ProjectPath);
    FrameInput::Boxes boxes = FrameInput::Shown(frame);
    SavedFrameUValue = boxes.u;
    // Only the u box is changed, after its old text has been kept in SavedFrameUValue. The other
    // boxes go back to Ok as they were shown.
    boxes.u = fixed(2.15);
    FrameInput::Ok(frame, boxes, TORVE1::CasePath, TORVE1::ProjectPath);
  }
  if (Surface::IsLoaded()) Surface::Unload();
}

// The order matters: GetWSSTATE fills State, SetShadingKindNames adds the names, and showDevices
// uses both. The switchable-glass step is last because it hides the headings and boxes that
// showDevices has just filled.
void F_Gvalue::buildCaseSummary() {
  showSiteAndOrientation();
  showGroundReflectance();
  // 10.
  GetWSSTATE();
  State.SetShadingKindNames();
  showDevices();
  // 13.
  Text1[0]->setPlainText(boxText(Shade::WindowTypeDescription()));
  // 14.
  if (SwitchableGlass()) {
    THShading->setText(Shade::LookupText(445));
    for (QWidget* w : std::initializer_list<QWidget*>{ToutShd[4], ToutShd[0], OutShd[4], OutShd[1]})
      w->setVisible(false);
  }
}

// 8: the site and the orientation of the facade with the window, as the
// simple-mode site form shows them (loaded afresh, hidden).
void F_Gvalue::showSiteAndOrientation() {
  const CalcRun::SiteSummary summary = CalcRun::CaseSiteSummary();
  Text1[3]->setPlainText(summary.site);
  Text2->setText(summary.orientation);
}

// 9.
void F_Gvalue::showGroundReflectance() {
  // Remembers whether the general parameters were already open. They are unloaded again only if
  // this method loaded them; otherwise a form in use elsewhere would be closed.
  const bool loaded = GenPars::IsLoaded();
  Eb_d_1->setText(GenPars::Load().Reflect->text());
  if (!loaded) GenPars::Unload();
}

// 11, 12: the headings of the positions and the device at each.
void F_Gvalue::showDevices() {
  // Both positions first get the headings for an empty slot and blank boxes. The loop then
  // overwrites those that hold a device, so nothing remains from an earlier display.
  const std::array<QString, 2> empty = CalcState::EmptySlotHeadings();
  ToutShd[4]->setText(empty[0]);
  ToutShd[0]->setText(empty[1]);
  OutShd[4]->clear();
  OutShd[1]->clear();

  for (int position = 1; position <= 3; ++position) {
    const WSState::DeviceRecord& device = State.WSLayer[static_cast<std::size_t>(position)];
    // A product id below 1 marks a position without a device. makeRunCases uses the same rule when
    // it writes 0 to clear the layers.
    if (device.productId < 1) continue;
    const CalcState::CaseDevice shown = CalcState::DescribeCaseDevice(position, device, State.ShadingKindNames);
    // Three positions share two places on the form: position 1 uses the upper pair, positions 2
    // and 3 the lower.
    QLabel* heading = position == 1 ? ToutShd[4] : ToutShd[0];
    QPlainTextEdit* box = position == 1 ? OutShd[4] : OutShd[1];
    heading->setText(shown.heading);
    heading->setToolTip(shown.tip);
    // A device that cannot be found is still shown by its number; product 42 would read "Unknown !
    // (42)".
    box->setPlainText(shown.found ? shown.text
                                  : QStringLiteral("Unknown ! (") + QString::number(device.productId) + QStringLiteral(")"));
  }
}

void F_Gvalue::resizeEvent(QResizeEvent* event) {
  LoadedForm<F_Gvalue>::resizeEvent(event);
  // The size is restored only once a height has been kept. Before that, for instance while the
  // form is being built, the base class handling is all that happens.
  if (Shade::KeptFormHeight > 0) Shade::RestoreFormSize(*this);
}

bool F_Gvalue::OldModel() const { return Option2->isChecked(); }

bool F_Gvalue::SwitchableGlass() const { return Shade::FirstGlassSwitchable(); }

void F_Gvalue::enableResultButtons(bool enabled) {
  bPrint->setEnabled(enabled);
  bSave->setEnabled(enabled);
  DataSummary->setEnabled(enabled);
}

// ---- Small handlers --------------------------------------------------------------

void F_Gvalue::HideResults() {
  // Chart_Tvalue is left as it is here; cbCalculate_Click hides that chart itself.
  SSTab1->setCurrentIndex(0);
  Chart_Gvalue->setVisible(false);
}

// Handles waiting events first, which is how a click on Abort gets through during a long
// calculation. The bar stops at its maximum: once value equals maximum, next is maximum + 1 and
// the test fails, so surplus steps do no harm.
void F_Gvalue::IncreaseProgress() {
  QCoreApplication::processEvents();
  const int next = ProgressBar1->value() + 1;
  if (next < ProgressBar1->maximum() + 1) ProgressBar1->setValue(next);
}

// Only raises the flag. The run is wound up in cbCalculate_Click, which looks at the flag when
// RunEngines returns and then resets the buttons and the case.
void F_Gvalue::Abort_Click() {
  TORVE1::AbortRequested = true;
  unsetCursor();
}

void F_Gvalue::Option1_Click() {
  // ShadingEmbrasureFile takes a double by name for reading and writing alike. When writing, the
  // number to store is the second argument, and what this variable holds afterwards is not used.
  double unused = 0;
  Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureWrite, 1, unused);
}

void F_Gvalue::Option2_Click() {
  double unused = 0;
  Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureWrite, 2, unused);
}

void F_Gvalue::Check1_Click() {
  Check1->setText(Shade::LookupText(658));
  double unused = 0;
  // Goes to the same file as the two options. Form_Load reads a stored 0 as the choice of Option2,
  // since it tests for 1 alone.
  Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureWrite, Check1->isChecked() ? 1 : 0, unused);
}

void F_Gvalue::Command1_Click() { modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999); }

void F_Gvalue::FormulärHjälp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12160);
}

// Reads and shows results without running the engines, using the same input as the end of
// cbCalculate_Click. It replaces the contents of MonthlyGTResults but leaves the result buttons as
// they are.
void F_Gvalue::Test_Click() {
  setCursor(Qt::WaitCursor);
  Shade::SolarTransmissionInput input;
  input.projectPath = TORVE1::ProjectPath;
  input.newModel = Option1->isChecked();
  input.frameArea = Shade::FrameArea;
  input.glazingArea = Shade::GlazingArea;
  Shade::ReadSolarTransmissionResults(input, ShadeDefs::MonthlyGTResults);
  ShowResults(ShadeDefs::MonthlyGTResults);
  unsetCursor();
}

// ---- Closing ------------------------------------------------------------------------

void F_Gvalue::restoreRoomModel() {
  std::string problem;
  if (roomModel_.Restore(&problem)) return;
  const QString message = QStringLiteral("The outer wall and the window frame could not be put back as they were "
                                         "before the g-value form opened:\r") +
                          QString::fromStdString(problem);
  // In edition mode the message goes to stderr, because a message box would hold the program until
  // somebody closed it. In both cases the closing carries on.
  if (TORVE1::IsEditionMode())
    std::fprintf(stderr, "corvane: %s\n", message.toStdString().c_str());
  else
    Dialogs::MsgBox(message, Dialogs::vbExclamation);
}

// The restoring needs roomModel_, which belongs to the form, so it has to come before the base
// class unloads the form. Without a loaded form only the base class call is made.
void F_Gvalue::Unload() {
  if (F_Gvalue* form = Loaded()) {
    if (Surface::IsLoaded()) Surface::Unload();  // it would write its copy over the restored table
    form->restoreRoomModel();
  }
  LoadedForm<F_Gvalue>::Unload();
}

// Reached by Esc. During a run it is ignored, since bOK_Click would delete the run cases the
// engines are working on; otherwise it closes the form just as OK does.
void F_Gvalue::reject() {
  if (running_) return;
  bOK_Click();
}

// Deletes the run cases and closes the helper forms before Unload, which puts the wall and frame
// back. Unload stays last, so nothing here works on the form after it has been unloaded.
void F_Gvalue::bOK_Click() {
  Shade::DeleteRunCases();
  ThermLoad::Unload();
  Surface::Unload();
  enableResultButtons(false);
  hide();
  Unload();
}

// ---- Results ------------------------------------------------------------------------

void F_Gvalue::fillChart(Charts::ChartControl& chart, const std::vector<Shade::MonthlyGT>& months, bool gValues) {
  using Charts::AxisId;
  // The months start at index 1 and element 0 is not used, so a list of 13 elements gives 12 rows.
  // The empty list is treated separately, as size() - 1 on an unsigned 0 would wrap round.
  const int n = months.empty() ? 0 : static_cast<int>(months.size()) - 1;
  chart.setVisible(true);
  chart.SetChartType(Charts::ChartType::XY2D);
  chart.SetRowCount(n);
  // An XY chart takes a pair of columns for each series: 1, 3 and 5 hold the month number, 2, 4
  // and 6 the value. Row 7 thus starts with 7 in column 1 and the value for the window with
  // shading in column 2.
  chart.SetColumnCount(6);
  for (int m = 1; m <= n; ++m) {
    const Shade::MonthlyGT& r = months[static_cast<std::size_t>(m)];
    chart.SetData(m, 1, m);
    chart.SetData(m, 2, gValues ? r.GSystemMean : r.TSystemMean);
    chart.SetData(m, 3, m);
    chart.SetData(m, 4, gValues ? r.GShadeMean : r.TShadeMean);
    chart.SetData(m, 5, m);
    chart.SetData(m, 6, gValues ? r.GWindowMean : r.TWindowMean);
  }
  chart.legend().visible = true;

  // Window with shading, shading device, window alone.
  chart.SetPen(1, {QColor(0, 0, 255), Charts::PenStyle::Dash, 40});
  chart.SetPen(2, {QColor(255, 0, 0), Charts::PenStyle::Solid, 30});
  chart.SetPen(3, {QColor(255, 255, 0), Charts::PenStyle::Solid, 30});

  Charts::Axis& y = chart.axis(AxisId::Y);
  // Both axes are fixed, so the g and T charts have the same scale and stay comparable from run to
  // run. Ten divisions of 0 to 100 give steps of 10 percent.
  y.automatic = false;
  y.minimum = 0;
  y.maximum = 100;
  y.majorDivisions = 10;
  y.title = QStringLiteral("%");
  y.titleSize = 10;
  Charts::Axis& x = chart.axis(AxisId::X);
  x.automatic = false;
  x.minimum = 1;
  x.maximum = 12;
  // From month 1 to month 12 there are 11 steps, so 11 divisions put a mark on each month; 12
  // would place the marks between months.
  x.majorDivisions = 11;
  x.title = Shade::LookupText(198);
  x.titleSize = 10;

  Charts::Legend& legend = chart.legend();
  legend.location = Charts::LegendLocation::Top;
  legend.alignment = Charts::TextAlignment::Centre;
  legend.size = 8;

  // Labels: normal, old model, switchable glass.
  struct Labels {
    int withShading, device, window;
  };
  // Switchable glass is tested first and so overrides the model choice. The old model has its own
  // texts for the device and the window alone, but shares 187 and 190 for the window with shading.
  const Labels g = SwitchableGlass() ? Labels{441, 439, 440} : OldModel() ? Labels{187, 664, 665} : Labels{187, 185, 186};
  const Labels t = SwitchableGlass() ? Labels{444, 442, 443} : OldModel() ? Labels{190, 666, 667} : Labels{190, 188, 189};
  const Labels& l = gValues ? g : t;
  chart.SetSeriesLabel(1, Shade::LookupText(l.withShading));
  chart.SetSeriesLabel(2, Shade::LookupText(l.device));
  chart.SetSeriesLabel(3, Shade::LookupText(l.window));
  chart.Refresh();
}

// Both charts are filled from the same list, and the flag chooses between the G and T fields.
void F_Gvalue::ShowResults(const std::vector<Shade::MonthlyGT>& months) {
  fillChart(*Chart_Gvalue, months, true);
  fillChart(*Chart_Tvalue, months, false);
}

// ---- Printing -----------------------------------------------------------------------

void F_Gvalue::dressForPaper() {
  // The boxes are enabled for the print because Qt draws the text of disabled widgets greyed.
  // restoreFromPaper disables them again.
  for (QWidget* box : std::initializer_list<QWidget*>{Text1[3], Text2, Text1[0]}) {
    setBackground(box, kPaperBox);
    box->setEnabled(true);
  }
  // Hiding the calculation group uncovers the area where the heading and the date stamp are shown
  // further down.
  Frame2->setVisible(false);
  for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(false);
  Abort->setVisible(false);
  bOK->setVisible(false);
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  Label2->setText(locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" / ") +
                  locale.toString(now.time(), QLocale::ShortFormat));
  Corvanedok->setText(QStringLiteral("Corvane "));
  for (QLabel* l : {Label4, Label2, Corvanedok}) l->setVisible(true);
}

void F_Gvalue::restoreFromPaper() {
  Frame2->setVisible(true);
  // Enabling the three buttons without a test is right here: printing starts from bPrint, which is
  // enabled only when results are present.
  enableResultButtons(true);
  Abort->setVisible(true);
  bOK->setVisible(true);
  for (QLabel* l : {Label4, Label2, Corvanedok}) l->setVisible(false);
  for (QWidget* box : std::initializer_list<QWidget*>{Text1[3], Text2, Text1[0]}) {
    setBackground(box, kRestoredBox);
    box->setEnabled(false);
  }
}

// dressForPaper and restoreFromPaper are a pair: a widget changed in the first needs its
// counterpart in the second, or the form stays in its paper state. The function passed to
// PrintResultForm redraws both charts.
void F_Gvalue::bPrint_Click() {
  dressForPaper();
  FormPrint::PrintResultForm(*this, [this] {
    Chart_Gvalue->Refresh();
    Chart_Tvalue->Refresh();
  });
  restoreFromPaper();
}

// ---- Export -------------------------------------------------------------------------

void F_Gvalue::bSave_Click() { SaveSimple::ShowDialog(); }

const std::array<F_Gvalue::ExportSeries, 10>& F_Gvalue::ExportColumns() {
  using M = Shade::MonthlyGT;
  // The order of the rows is the order of the columns in the exported file, while the first number
  // is the index into the array of ticks. The two differ: the third column, GWindowMean, answers
  // to tick 8. The next two numbers are the titles for the new and the old model, which differ
  // only in the device and window means.
  static const std::array<ExportSeries, 10> columns = {{{0, 185, 664, true, &M::GShadeMean},
                                                        {1, 191, 191, false, &M::GShadeDim},
                                                        {8, 186, 665, true, &M::GWindowMean},
                                                        {2, 187, 187, true, &M::GSystemMean},
                                                        {3, 192, 192, false, &M::GSystemDim},
                                                        {4, 188, 666, true, &M::TShadeMean},
                                                        {5, 193, 193, false, &M::TShadeDim},
                                                        {9, 189, 667, true, &M::TWindowMean},
                                                        {6, 190, 190, true, &M::TSystemMean},
                                                        {7, 194, 194, false, &M::TSystemDim}}};
  return columns;
}

void F_Gvalue::DataSummary_Click() {
  DesignSummary::Open(1, 2);
  // The forms the summary read keep their own size in the shared pair.
  Shade::RememberFormSize(*this);
}

// Builds a header and one line for each month, separated by tabs. Both loops go through
// ExportColumns with the same ticks, which keeps titles and values in line. With only tick 8 set,
// a line holds the month number and GWindowMean.
std::string F_Gvalue::MonthlyExportText(const std::vector<Shade::MonthlyGT>& months,
                                        const std::array<bool, 10>& ticked, bool oldModel) {
  std::vector<std::string> lines;
  std::string header = platform::toCp1252(Shade::LookupText(198));
  for (const ExportSeries& s : ExportColumns())
    if (ticked[static_cast<std::size_t>(s.tick)])
      header += "\t" + platform::toCp1252(Shade::LookupText(oldModel ? s.oldModelTitle : s.title)) + " (%)";
  lines.push_back(header);
  // Starts at 1 because element 0 is not a month; a list that is empty or has only that element
  // gives just the header.
  for (std::size_t m = 1; m < months.size(); ++m) {
    std::string line = vb::Format(static_cast<double>(m), "0", '.');
    for (const ExportSeries& s : ExportColumns())
      if (ticked[static_cast<std::size_t>(s.tick)]) line += "\t" + Shade::FormatDecimal(months[m].*s.field, "000.0", "");
    lines.push_back(line);
  }
  return platform::joinLinesCrlf(lines);
}

bool F_Gvalue::WriteToFile(const QString& fileName, std::string* error) {
  // If the save dialog is not loaded, all ticks stay false and the file gets the month column
  // alone.
  std::array<bool, 10> ticked{};
  if (SaveSimple* dialog = SaveSimple::Loaded()) ticked = dialog->Ticked();
  const fs::path file = fileName.toStdString();
  return platform::writeFileAtomic(platform::resolveForWrite(file),
                                   MonthlyExportText(ShadeDefs::MonthlyGTResults, ticked, OldModel()), error);
}

// Writes a fixed layout without a header: month, then window, device and window with shading for
// g, and the same three for T. It depends on neither ticks nor language, and the decimal separator
// is a point. A GWindowMean of 7.3 in March makes the line begin with a blank, 3, a tab and 007.3.
std::string F_Gvalue::MonthlyGTFileText(const std::vector<Shade::MonthlyGT>& months) {
  std::vector<std::string> lines;
  auto field = [](double value) { return vb::Format(value, "000.0", '.'); };
  for (std::size_t i = 1; i < months.size(); ++i) {
    const Shade::MonthlyGT& m = months[i];
    lines.push_back(" " + std::to_string(i) + "\t" + field(m.GWindowMean) + "\t" + field(m.GShadeMean) + "\t" +
                    field(m.GSystemMean) + "\t" + field(m.TWindowMean) + "\t" + field(m.TShadeMean) + "\t" +
                    field(m.TSystemMean));
  }
  return platform::joinLinesCrlf(lines);
}

// A failure to write turns a completed run into a failed one, so the caller has to set
// lastRunCompleted_ before calling this; set afterwards, it would cover up the failure.
void F_Gvalue::writeMonthlyFile() {
  const fs::path file = fs::path(TORVE1::LibraryPath) / kMonthlyFileName;
  std::string error;
  if (!platform::writeFileAtomic(platform::resolveForWrite(file), MonthlyGTFileText(ShadeDefs::MonthlyGTResults),
                                 &error)) {
    std::fprintf(stderr, "corvane: %s\n", error.c_str());
    lastRunCompleted_ = false;
    lastRunProblem_ = error;
  }
}

// ---- The run ------------------------------------------------------------------------

bool F_Gvalue::makeRunCases(std::string& problem) {
  // Puts the text into problem and returns false, so that a step can report and leave makeRunCases
  // in a single statement.
  auto missing = [&problem](const char* name) {
    problem = std::string("The run case ") + name + " is not listed in " + TORVE1::CasesLibPath() + ".";
    return false;
  };
  // 16: TNoSun.
  if (!CalcRun::CopyRunCase("temporar", "TNoSun", &problem)) return false;
  Shade::WriteSmartWStateT(-2);
  if (!CalcRun::OpenRunCase("tnosun")) return missing("tnosun");
  Shade::SetRunOutputOptions();
  CalcRun::SetSiteNoSun();

  // 17-19: TNoShade, without the device surfaces and device lines.
  if (!CalcRun::CopyRunCase("temporar", "TNoShade", &problem)) return false;
  Shade::WriteSmartWStateT(-1);
  if (!CalcRun::OpenRunCase("tnoshade")) return missing("tnoshade");
  Shade::SetRunOutputOptions();
  CalcRun::RemoveShadingElements();
  // Id 0 marks a layer as empty, and WriteWSSTATE stores that in the case. This has to be finished
  // before the next steps, because tnothing and sunon are both copied from tnoshade and take over
  // its lack of devices.
  for (std::size_t layer = 1; layer <= 3; ++layer) State.WSLayer[layer].productId = 0;
  State.WriteWSSTATE();

  // 20: tnothing.
  if (!CalcRun::CopyRunCase("tnoshade", "tnothing", &problem)) return false;
  Shade::SetRunOutputOptions();
  CalcRun::SetSiteNoSun();
  Shade::WriteSmartWStateT(-1);

  // 21, 22: sunon, a niche 1 cm deep as the frame form's OK makes it, the reveals
  // and frame pieces absorbing nothing.
  if (!CalcRun::CopyRunCase("tnoshade", "sunon", &problem)) return false;
  if (!CalcRun::OpenRunCase("sunon")) return missing("sunon");
  // An open Frame could still hold the values of another case. After it is closed, FromCase reads
  // the frame of sunon, the case opened just above.
  Frame::Unload();
  if (Surface::IsLoaded()) Surface::Unload();  // sunon's own table is the start
  const FrameInput::Loaded frame = FrameInput::FromCase(TORVE1::CasePath, TORVE1::ProjectPath);
  FrameInput::Boxes boxes = FrameInput::Shown(frame);
  boxes.g = QStringLiteral("1");
  FrameInput::Ok(frame, boxes, TORVE1::CasePath, TORVE1::ProjectPath);
  // Done after FrameInput::Ok, which writes the reveals and frame pieces; in the opposite order
  // that writing could replace the zeros.
  Shade::SetFrontAbsorptance({std::begin(kSunonSurfaces), std::end(kSunonSurfaces)}, 0);
  return true;
}

// Keeps the problem in lastRunProblem_ as well as reporting it, so it can still be read after the
// message is gone.
void F_Gvalue::reportRunProblem(const std::string& problem) {
  lastRunProblem_ = problem;
  CalcRun::ReportNoResults(QStringLiteral("The g-value calculation has no new results:"), problem, Shade::LookupText(30));
}

void F_Gvalue::cbCalculate_Click() {
  // IncreaseProgress handles events in the middle of a run, so a second call could arrive before
  // the first has finished. It is turned away here.
  if (running_) return;
  running_ = true;
  // Each file is synced as it is written; the folders written into are
  // synced once each when the calculation ends.
  const platform::FolderSyncBatch folderSyncs;
  // Both are reset at the start, so a run that stops early leaves lastRunCompleted_ false and no
  // problem text from the run before.
  lastRunCompleted_ = false;
  lastRunProblem_.clear();
  const bool edition = TORVE1::IsEditionMode();
  if (edition) {
    // A file from an earlier run must never pass for this run's results.
    if (const auto old = platform::resolve(fs::path(TORVE1::LibraryPath) / kMonthlyFileName)) {
      std::error_code ignored;
      fs::remove(*old, ignored);
    }
  }

  // 1, 2.
  Shade::DeleteRunCases();
  HideResults();
  Chart_Tvalue->setVisible(false);  // no chart shows values of an earlier run during this one
  Abort->setEnabled(true);
  // bOK is disabled too, as its handler deletes the run cases. Abort is the one button of this row
  // left for the user during the run.
  for (QPushButton* b : {bPrint, DataSummary, bSave, cbCalculate, bOK}) b->setEnabled(false);
  SSTab1->setEnabled(true);
  Chart_Tvalue->SetTakesMouseInput(false);
  Chart_Gvalue->SetTakesMouseInput(false);

  // 3-6: the working case's room model, control and set-point lines, flows.
  const UserStateLines userLines(TORVE1::CasePath);
  Shade::ComputeWindowAreas();
  Shade::ApplySurfaceParameters(TORVE1::CalculationMode);
  // The table is read before it is changed, so that WriteSCSTATE puts back the other entries as
  // the case has them. Overwriting the states is possible because userLines has already saved the
  // user's lines; the same goes for the FVState step below.
  GetSCSTATE();
  State.SCState[1].State = -1;
  State.SCState[2].State = -1;
  State.WriteSCSTATE();
  GetFVSTATE();
  State.FVState[1] = -1;
  State.WriteFVSTATE();
  CalcRun::SetForcedFlows({{2, "0"}, {1, "0"}, {3, "0"}});

  // 7-9: progress; the progress steps move this form's bar until the run ends.
  TORVE1::RunningCalculationKind = 1;
  setCursor(Qt::WaitCursor);
  ProgressBar1->setValue(0);
  if (edition) CalcRun::StartEditionProgress(ProgressBar1->maximum() + 2);
  // Cleared just before the start, so that an Abort from an earlier run does not stop this one.
  TORVE1::AbortRequested = false;

  // 10-24: the calendar, facade, re-run status, devices, outputs, the four
  // run cases and the engines on exactly the five run cases (a case of the
  // user whose name or headline merely holds one of the names is left alone).
  CalcRun::RunSteps steps;
  // The steps are only put together here; RunEngines carries them out. Two of them reach the form
  // through this, and makeRunCases passes its problem text back through the reference.
  steps.calendar = CalcRun::GValueHvacLines;
  steps.afterCalendar = [this] { Shade::SetFacadeAbsorptance(0, OldModel()); };
  steps.workingCase = [this] {
    // Read afresh from the case, because makeRunCases in an earlier run left the product ids in
    // State at 0.
    GetWSSTATE();
    Shade::SetRunOutputOptions();
    Shade::WriteSmartWStateT(-2);
  };
  steps.runCases = [this](std::string& problem) { return makeRunCases(problem); };
  steps.caseNames = {kRunCaseNames.begin(), kRunCaseNames.end()};
  steps.resultFiles = {"Vol_load.txt"};
  const CalcRun::RunResult run = CalcRun::RunEngines(steps);
  const bool prepared = run.prepared;
  if (!prepared) lastRunProblem_ = run.problem;
  // run.problem can mean two things. With prepared false it tells why the engines could not be
  // started, and is only stored in lastRunProblem_; with prepared true it concerns the results and
  // is passed to reportRunProblem. Keeping resultsProblem empty in the first case separates the
  // two.
  const std::string resultsProblem = prepared ? run.problem : std::string();
  if (!prepared || TORVE1::AbortRequested || !resultsProblem.empty()) {
    // 25, and a run without new results.
    if (!resultsProblem.empty()) reportRunProblem(resultsProblem);
    // makeRunCases opens its run cases one after another, so the working case has to be made the
    // current one again.
    CalcRun::OpenRunCase("temporar");
    Site::Unload();
    Surface::Unload();
    // Bars the way to print and export, as this run has no results to offer. lastRunCompleted_ is
    // still false from the start.
    for (QPushButton* b : {bPrint, DataSummary, bSave, Abort}) b->setEnabled(false);
    cbCalculate->setEnabled(true);
    bOK->setEnabled(true);
    ProgressBar1->setValue(0);
    unsetCursor();
    if (edition) TARLO_Corvane::Unload();
  } else {
    // 26.
    Shade::SolarTransmissionInput input;
    input.projectPath = TORVE1::ProjectPath;
    input.newModel = Option1->isChecked();
    input.frameArea = Shade::FrameArea;
    input.glazingArea = Shade::GlazingArea;
    std::string readProblem;
    // There are three outcomes: read false means no usable results, read true with a text means
    // incomplete results, and read true without a text means a full set. Incomplete results are
    // still shown, exported and counted as completed, with the text kept in lastRunProblem_.
    const bool read = Shade::ReadSolarTransmissionResults(input, ShadeDefs::MonthlyGTResults, &readProblem);
    IncreaseProgress();
    if (read) ShowResults(ShadeDefs::MonthlyGTResults);
    IncreaseProgress();
    CalcRun::EndRun(*this, edition);
    if (!read) {
      reportRunProblem(readProblem);
    } else if (!readProblem.empty()) {
      // Results that end early: shown, with what they lack.
      lastRunProblem_ = readProblem;
      CalcRun::Report(QStringLiteral("The g-value results are incomplete:\r") + QString::fromStdString(readProblem),
                      Shade::LookupText(30));
    }
    enableResultButtons(read);
    Abort->setEnabled(false);
    cbCalculate->setEnabled(true);
    bOK->setEnabled(true);
    // Set before writeMonthlyFile, which takes it back to false if the file cannot be written.
    lastRunCompleted_ = read;
    if (edition) {
      if (read) writeMonthlyFile();
      TARLO_Corvane::Unload();
    }
  }
  // 27.
  Shade::DeleteRunCases();
  // Reached from both branches, so the user's lines come back after an abort or a failure too. A
  // failure here is reported but does not change lastRunCompleted_.
  std::string restoreError;
  if (!userLines.restore(&restoreError))
    CalcRun::Report(Shade::LookupText(1151, "The control and set-point lines of the working case could not be put back:") +
                        QLatin1Char('\r') + QString::fromStdString(restoreError),
                    Shade::LookupText(30));
  TORVE1::RunningCalculationKind = 0;
  // Released last, so that a click handled during the clearing up cannot start a new run on a case
  // that is only half restored.
  running_ = false;
}
