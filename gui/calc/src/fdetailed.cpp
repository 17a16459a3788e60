#include "calc/fdetailed.h"

#include "calc/calcrun.h"
#include "calc/designsummary.h"
#include "calc/tarlo_corvane.h"
#include "climate/controls.h"
#include "climate/site.h"
#include "climate/smartcontrol.h"
#include "climate/solarcontrol.h"
#include "foundation/casekey.h"
#include "calc/savedetailed.h"
#include "chart/chartcontrol.h"
#include "foundation/casestore.h"
#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/formprint.h"
#include "foundation/formwidgets.h"
#include "foundation/shadedefs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/updown.h"
#include "model/surface.h"
#include "model/windtypes.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/calcsupport.h"
#include "run/genpars.h"
#include "run/hvaccal.h"
#include "run/runprogress.h"
#include "run/runstatus.h"
#include "run/thermload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fs = std::filesystem;
using FormWidgets::placeTwips;

namespace {

using Shade::TextColumns;

QString text(int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); }
std::string ansi(const QLineEdit* box) { return box->text().toStdString(); }
bool empty(const QLineEdit* box) { return box->text().trimmed().isEmpty(); }
// The leading number of a text with a point as separator (a comma ends it).
double plainNumber(const QString& value) {
  return TORVE1::SafeVal(TORVE1::Trim(value.toStdString())).value_or(0.0);
}
double typedNumber(const QLineEdit* box) { return Shade::ParseDecimal(ansi(box)); }
// The calendar's ranges of the set points and internal loads the run writes
// into it (supply temperatures are written as both set points).
constexpr double kMaxSupplyC = EngineInput::kHvacValueLimits[2].high;
constexpr double kMaxRoomLoadW = EngineInput::kHvacValueLimits[5].high;

// A number in the user's separator, general form.
QString localNumber(double value) {
  return QString::fromStdString(vb::NumberText(value, TORVE1::SystemDecimalSeparator()));
}

using FormPrint::kPaperBox;
using FormPrint::kRestoredBox;
using FormPrint::kScreenBox;
void setBackground(QWidget* box, const QColor& colour) { FormPrint::SetBoxBackground(*box, colour); }

// A value through a format pattern in the system's number format; trailing
// blanks of the pattern kept.
QString formatted(double value, const char* pattern) {
  return QString::fromStdString(vb::Format(value, pattern, TORVE1::SystemDecimalSeparator()));
}

}  // namespace

// ---- The form -----------------------------------------------------------------

F_Detailed::F_Detailed() {
  setObjectName(QStringLiteral("F_Detailed"));
  setWindowTitle(QStringLiteral("Detaljerad beräkning"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QFont formFont = font();
  formFont.setPointSizeF(8);
  setFont(formFont);
  auto label = [](QWidget* parent, const QString& name, int left, int top, int width, int height = 285) {
    auto* l = placeTwips(new QLabel(parent), left, top, width, height);
    l->setObjectName(name);
    return l;
  };
  auto lineBox = [](QWidget* parent, QLineEdit*& member, const char* name, int left, int top, int width,
                    bool readOnly) {
    member = placeTwips(new QLineEdit(parent), left, top, width, 285);
    member->setObjectName(QString::fromLatin1(name));
    member->setReadOnly(readOnly);
    return member;
  };
  auto button = [](QWidget* parent, QPushButton*& member, const char* name, const QString& caption, int left, int top,
                   int width) {
    member = placeTwips(new QPushButton(caption, parent), left, top, width, 375);
    member->setObjectName(QString::fromLatin1(name));
    member->setAutoDefault(false);
  };

  // ---- The design data: site, orientation, ground reflectance, window ----
  label(this, QStringLiteral("Label1(15)"), 120, 120, 1500);
  label(this, QStringLiteral("Label1(3)"), 120, 450, 1500);
  label(this, QStringLiteral("Label3"), 120, 780, 1500, 450)->setWordWrap(true);
  auto caseBox = [this](int index, int top, int width, int height, bool scroll) {
    auto* box = placeTwips(FormPrint::CaseTextBox(this, QStringLiteral("Text1(%1)").arg(index), scroll), 1680, top,
                           width, height);
    box->setEnabled(false);
    Text1[static_cast<std::size_t>(index)] = box;
  };
  caseBox(3, 120, 4440, 285, false);
  caseBox(1, 450, 1200, 285, false);
  caseBox(0, 780, 4440, 900, true);
  label(this, QStringLiteral("Db_l_1"), 3000, 450, 1900)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lineBox(this, Db_d_1, "Db_d_1", 4980, 450, 600, true);
  Db_d_1->setAlignment(Qt::AlignRight);
  Db_d_1->setEnabled(false);
  setBackground(Db_d_1, kRestoredBox);
  label(this, QStringLiteral("Db_d_1Unit"), 5625, 450, 450)->setText(QStringLiteral("%"));

  // ---- The device of each position; with a switchable glass its heading ----
  TShading4 = label(this, QStringLiteral("TShading(4)"), 120, 1770, 3000, 255);
  QFont bold = TShading4->font();
  bold.setBold(true);
  TShading4->setFont(bold);
  SmartT = label(this, QStringLiteral("SmartT"), 120, 1770, 3000, 255);
  SmartT->setFont(bold);
  SmartT->setVisible(false);
  for (std::size_t k = 0; k < ToutShd.size(); ++k) {
    const int top = 2040 + 330 * static_cast<int>(k);
    // The heading names position and kind ("Exterior venetian blind").
    ToutShd[k] = label(this, QStringLiteral("ToutShd(%1)").arg(k), 120, top, 2520);
    const std::size_t box = k == 0 ? 4 : 2;
    OutShd[box] = placeTwips(FormPrint::CaseTextBox(this, QStringLiteral("OutShd(%1)").arg(box), false), 2640, top,
                             3480, 285);
    OutShd[box]->setEnabled(false);
  }

  // ---- The control of the device: threshold row and active schedule row ----
  button(this, Control, "Control", QStringLiteral("Reglering"), 120, 2730, 1500);
  TYesNo = label(this, QStringLiteral("TYesNo"), 1740, 2760, 540);
  TColon = label(this, QStringLiteral("TColon"), 2280, 2760, 120);
  TColon->setText(QStringLiteral(":"));
  VWaTT = label(this, QStringLiteral("VWaTT"), 2460, 2760, 600);
  VWaTT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  TVwatt = label(this, QStringLiteral("TVwatt"), 3120, 2760, 600);
  TVwatt->setText(QStringLiteral("kLux"));
  button(this, Reglering, "Reglering", QStringLiteral("Reglering"), 4200, 2730, 1920);
  Cntrltext = label(this, QStringLiteral("Cntrltext"), 120, 3120, 1560);
  Cntrltext->setText(QStringLiteral("Schedule"));
  // Wide enough for "Active control schedule"; the schedule's name after it.
  SchdName = label(this, QStringLiteral("SchdName"), 120, 3120, 2100);
  SchdName->setText(QStringLiteral(" "));
  SchdName2 = label(this, QStringLiteral("SchdName2"), 2280, 3120, 3840);
  SchdName2->setText(QStringLiteral(" "));

  // ---- The inputs: a daytime group and a night-and-weekend group ----
  // Each group: caption, box, unit; the night group to the right.
  constexpr int kGroupX[2] = {120, 3180};
  constexpr int kCaptionW = 1200, kBoxW = 840, kUnitW = 660, kRow0 = 3480, kStep = 300;
  auto rowTop = [](int row) { return kRow0 + row * kStep; };
  auto heading = [&](int group, const char* name, int row) {
    auto* l = label(this, QString::fromLatin1(name), kGroupX[group], rowTop(row), kCaptionW + kBoxW + kUnitW, 255);
    l->setFont(bold);
    return l;
  };
  auto inputRow = [&](int group, int row, const char* caption, QLineEdit*& box, const char* name, const char* unit) {
    const int x = kGroupX[group];
    label(this, QString::fromLatin1(caption), x + 120, rowTop(row), kCaptionW - 120);
    lineBox(this, box, name, x + kCaptionW, rowTop(row), kBoxW, false);
    label(this, QString::fromLatin1(name) + QStringLiteral("Unit"), x + kCaptionW + kBoxW + 45, rowTop(row),
          kUnitW - 45)
        ->setText(QString::fromUtf8(unit));
  };
  for (const char* name : {"Heading_D", "Heading_N_H"}) {
    QLabel* h = heading(name[8] == 'D' ? 0 : 1, name, 0);
    h->setAlignment(Qt::AlignCenter);
    h->setFont(font());
  }
  heading(0, "Label1(13)", 1);
  heading(1, "Label18", 1);
  inputRow(0, 2, "Label1(14)", mbCoolTemp, "mbCoolTemp", "°C");
  inputRow(1, 2, "Label15", mbCoolTempH_N, "mbCoolTempH_N", "°C");
  inputRow(0, 3, "Label4", mbHeatTemp, "mbHeatTemp", "°C");
  inputRow(1, 3, "Label16", mbHeatTempH_N, "mbHeatTempH_N", "°C");
  inputRow(0, 4, "Label1(2)", mbInLoad, "mbInLoad", "W/m2");
  inputRow(1, 4, "IntLH", mbInLoadN, "mbInLoadN", "W/m2");
  heading(0, "TFVFT(0)", 5);
  heading(1, "TFVFT(1)", 5);
  auto supplyRows = [&](int group, const char* captionName, QComboBox*& combo, const char* comboName,
                        QLineEdit*& temperature, const char* temperatureName) {
    const int x = kGroupX[group];
    label(this, QString::fromLatin1(captionName), x + 120, rowTop(6), kCaptionW - 120);
    // Wider than box and unit, so that the longer choice is not cut off.
    combo = placeTwips(new QComboBox(this), x + kCaptionW, rowTop(6) - 15, kBoxW + kUnitW + 330, 300);
    combo->setObjectName(QString::fromLatin1(comboName));
    lineBox(this, temperature, temperatureName, x + kCaptionW, rowTop(7), kBoxW, false);
    label(this, QString::fromLatin1(temperatureName) + QStringLiteral("Unit"), x + kCaptionW + kBoxW + 45, rowTop(7),
          kUnitW - 45)
        ->setText(QStringLiteral("°C"));
  };
  supplyRows(0, "TFVT(12)", cmbTempDay, "cmbTempDay", FVT1, "FVT1");
  supplyRows(1, "TFVT(0)", cmbTempNight, "cmbTempNight", FVT2, "FVT2");
  inputRow(0, 8, "TFVF(0)", mbVent, "mbVent", "l/s");
  inputRow(1, 8, "TFVF(1)", mbInfiltration, "mbInfiltration", "l/s");

  // Heat recovery, the fixed infiltration, the internal-load guide.
  const int lower = rowTop(9) + 60;
  label(this, QStringLiteral("Label1(5)"), 120, lower, kCaptionW);
  lineBox(this, mbVVX, "mbVVX", kGroupX[0] + kCaptionW, lower, kBoxW, false);
  label(this, QStringLiteral("mbVVXUnit"), kGroupX[0] + kCaptionW + kBoxW + 45, lower, kUnitW - 45)
      ->setText(QStringLiteral("%"));
  label(this, QStringLiteral("InfiltrationCaption"), kGroupX[1] + 120, lower, kCaptionW - 120)
      ->setText(QStringLiteral("Infiltration"));
  Label17 = label(this, QStringLiteral("Label17"), kGroupX[1] + kCaptionW, lower, kBoxW + kUnitW);

  // The daytime hours, each stepped by its up-down control.
  const int hours = lower + 360;
  label(this, QStringLiteral("TDayHours"), 120, hours, kCaptionW);
  auto hour = [&](QLabel*& member, const char* name, int left, const char* text) {
    member = label(this, QString::fromLatin1(name), left, hours, 360);
    member->setText(QString::fromLatin1(text));
    member->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    member->setFrameShape(QFrame::Panel);
    member->setFrameShadow(QFrame::Sunken);
  };
  auto upDown = [&](UpDown*& member, QLabel* buddy, const char* name, int left) {
    member = placeTwips(new UpDown(this, *buddy), left, hours - 15, 240, 315);
    member->setObjectName(QString::fromLatin1(name));
    member->Min = 0;
    member->Max = 23;
    member->Increment = 1;
  };
  hour(mbDayTimeSt, "mbDayTimeSt", kGroupX[0] + kCaptionW, "8");
  upDown(UpDown1, mbDayTimeSt, "UpDown1", kGroupX[0] + kCaptionW + 375);
  label(this, QStringLiteral("TDayHoursDash"), kGroupX[0] + kCaptionW + 660, hours, 180)
      ->setAlignment(Qt::AlignCenter);
  findChild<QLabel*>(QStringLiteral("TDayHoursDash"))->setText(QStringLiteral("-"));
  hour(mbDayTimeSl, "mbDayTimeSl", kGroupX[0] + kCaptionW + 855, "17");
  upDown(UpDown2, mbDayTimeSl, "UpDown2", kGroupX[0] + kCaptionW + 1230);
  UpDown1->changed = [this] { mbDayTimeSt_Change(); };
  UpDown2->changed = [this] { mbDayTimeSl_Change(); };
  button(this, cbInternalLoad, "cbInternalLoad", QStringLiteral("Guide"), kGroupX[1] + kCaptionW, hours - 30,
         kBoxW + kUnitW);

  // ---- The calculation group; on paper the heading and the print time ----
  Frame2 = placeTwips(new QGroupBox(this), 120, 6960, 6000, 1080);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  button(Frame2, bDetailed, "bDetailed", QStringLiteral("&Beräkna"), 240, 180, 2055);
  QFont calculateFont = bDetailed->font();
  calculateFont.setPointSizeF(9.75);
  bDetailed->setFont(calculateFont);
  button(Frame2, bCancel, "bCancel", QStringLiteral("&Avbryt"), 2460, 180, 1500);
  ProgressBar1 = placeTwips(new QProgressBar(Frame2), 240, 690, 5520, 255);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, kProgressMaximum);
  ProgressBar1->setTextVisible(false);
  Corvanedok = label(this, QStringLiteral("Corvanedok"), 120, 7020, 6000, 495);
  Corvanedok->setAlignment(Qt::AlignCenter);
  QFont headingFont = Corvanedok->font();
  headingFont.setPointSizeF(18);
  headingFont.setBold(true);
  Corvanedok->setFont(headingFont);
  Label2 = label(this, QStringLiteral("Label2"), 120, 7560, 6000, 285);
  Label2->setAlignment(Qt::AlignCenter);
  for (QLabel* l : {Corvanedok, Label2}) l->setVisible(false);

  // ---- The buttons ----
  button(this, bPrint, "bPrint", QStringLiteral("Skriv ut"), 120, 8160, 1425);
  button(this, bSave, "bSave", QStringLiteral("S&para"), 1620, 8160, 1425);
  button(this, DataSummary, "DataSummary", QStringLiteral("Report"), 3120, 8160, 1425);
  button(this, bOK, "bOK", QStringLiteral("&OK"), 4620, 8160, 1500);
  button(this, cbTest, "cbTest", QStringLiteral("Beräkna"), 4620, 9000, 1500);
  button(this, Command1, "Command1", QStringLiteral("Ordlista"), 120, 9000, 1425);
  button(this, FormulärHjälp, "FormulärHjälp", QStringLiteral("&Hjälp"), 1620, 9000, 1425);
  LabComfort = label(this, QStringLiteral("LabComfort"), 120, 8580, 1200, 300);
  Comfort = placeTwips(new QComboBox(this), 1380, 8580, 3000, 300);
  Comfort->setObjectName(QStringLiteral("Comfort"));

  // ---- The summary boxes: with the device left, without it right ----
  struct SummaryPlace {
    QLineEdit** box;
    const char* boxName;
    const char* labelName;
    int column, row;
  };
  // In the order of SummaryBoxes().
  const SummaryPlace places[10] = {
      {&tbCool, "tbCool", "Label1(7)", 0, 0},          {&tbHeat, "tbHeat", "Label1(8)", 0, 1},
      {&tbMaxCool, "tbMaxCool", "Label1(9)", 0, 2},    {&tbMaxHeat, "tbMaxHeat", "Label1(10)", 0, 3},
      {&tbCoolDiff, "tbCoolDiff", "Label1(19)", 0, 4}, {&tbCoolNoShade, "tbCoolNoShade", "Label1(17)", 1, 0},
      {&tbHeatNoShade, "tbHeatNoShade", "Label1(16)", 1, 1}, {&tbMaxNoCool, "tbMaxNoCool", "Label5", 1, 2},
      {&tbMaxNoHeat, "tbMaxNoHeat", "Label6", 1, 3},   {&tbHeatDiff, "tbHeatDiff", "Label1(18)", 1, 4}};
  for (std::size_t k = 0; k < std::size(places); ++k) {
    const SummaryPlace& p = places[k];
    const int left = p.column == 0 ? 6300 : 10560, top = 120 + 360 * p.row, labelWidth = p.column == 0 ? 2700 : 3720;
    SummaryLabels[k] = label(this, QString::fromLatin1(p.labelName), left, top, labelWidth);
    lineBox(this, *p.box, p.boxName, left + labelWidth + 60, top, 1260, true);
    (*p.box)->setAlignment(Qt::AlignRight);
    (*p.box)->setEnabled(false);
    setBackground(*p.box, kRestoredBox);
  }

  buildResultTabs();

  connect(bDetailed, &QPushButton::clicked, this, [this] { bDetailed_Click(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
  connect(bOK, &QPushButton::clicked, this, [this] { bOK_Click(); });
  connect(bPrint, &QPushButton::clicked, this, [this] { bPrint_Click(); });
  connect(bSave, &QPushButton::clicked, this, [this] { bSave_Click(); });
  connect(cbInternalLoad, &QPushButton::clicked, this, [this] { cbInternalLoad_Click(); });
  connect(cbTest, &QPushButton::clicked, this, [this] { cbTest_Click(); });
  connect(Control, &QPushButton::clicked, this, [this] { Control_Click(); });
  connect(Reglering, &QPushButton::clicked, this, [this] { Reglering_Click(); });
  Controls::DetailedForm = {TYesNo, TColon, VWaTT, TVwatt, Cntrltext, SchdName, SchdName2};
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(FormulärHjälp, &QPushButton::clicked, this, [this] { FormulärHjälp_Click(); });
  connect(Comfort, &QComboBox::currentIndexChanged, this, [this] { Comfort_Click(); });
  connect(DataSummary, &QPushButton::clicked, this, [this] { DataSummary_Click(); });
  setLockedCombo(cmbTempDay);
  setLockedCombo(cmbTempNight);
  connect(CheckPOwer, &QRadioButton::clicked, this, [this] { CheckPower_Click(); });
  connect(CheckOut, &QRadioButton::clicked, this, [this] { CheckOut_Click(); });
  connect(CheckSolar, &QRadioButton::clicked, this, [this] { CheckSolar_Click(); });
  for (int k = 0; k < 2; ++k) {
    const auto i = static_cast<std::size_t>(k);
    connect(chkHeatwithShade[i], &QCheckBox::clicked, this, [this] { chkHeatwithShade_Click(); });
    connect(chkHeatnoShade[i], &QCheckBox::clicked, this, [this] { chkHeatnoShade_Click(); });
    connect(chkCoolWithShade[i], &QCheckBox::clicked, this, [this] { chkCoolWithShade_Click(); });
    connect(chkCoolnoShade[i], &QCheckBox::clicked, this, [this] { chkCoolnoShade_Click(); });
  }
  chartTempHisto->SetDoubleClickHandler([this] { AskTempHistoRange(); });
  Shade::RegisterProgressBar(2, ProgressBar1);
  resize(twipsToPixels(18000), twipsToPixels(9480));
}

// The eight result tabs: 0 temperature, 1 solar, 2 daily energy, 3 power
// duration, 4 operative temperature, 5 design days, 6 inlet air, 7 PV.
void F_Detailed::buildResultTabs() {
  SSTab2 = placeTwips(new QTabWidget(this), 6300, 1980, 11580, 7380);
  SSTab2->setObjectName(QStringLiteral("SSTab2"));
  // All eight tabs in one row without scroll buttons.
  SSTab2->setStyleSheet(QStringLiteral(
      "QTabBar::tab { padding: 3px 6px; margin-right: 1px; border: 1px solid #a0a0a0; border-bottom: none;"
      " background: #e4e4e4; } QTabBar::tab:selected { background: #ffffff; }"));
  std::array<QWidget*, kTabCount> pages{};
  for (std::size_t tab = 0; tab < pages.size(); ++tab) {
    pages[tab] = new QWidget;
    SSTab2->addTab(pages[tab], QString::number(tab));
  }
  auto chart = [](QWidget* page, const char* name, int left, int top, int width, int height) {
    auto* c = placeTwips(new Charts::ChartControl(page), left, top, width, height);
    c->setObjectName(QString::fromLatin1(name));
    return c;
  };
  auto label = [](QWidget* page, const char* name, int left, int top, int width, int height = 285) {
    auto* l = placeTwips(new QLabel(page), left, top, width, height);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto valueBox = [](QWidget* page, const char* name, int left, int top) {
    auto* b = placeTwips(new QLineEdit(page), left, top, 1560, 285);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
    return b;
  };
  constexpr int kWidth = 11400, kHeight = 6120;
  chartTempHisto = chart(pages[0], "chartTempHisto", 60, 60, kWidth, kHeight);
  chartSunIn = chart(pages[1], "chartSunIn", 60, 60, kWidth, kHeight);
  chartEnergy = chart(pages[2], "chartEnergy", 60, 60, kWidth, kHeight - 420);
  chartEnergyHisto = chart(pages[3], "chartEnergyHisto", 60, 60, kWidth, kHeight - 420);
  ChartOpTempHisto = chart(pages[4], "ChartOpTempHisto", 60, 60, kWidth, kHeight);
  for (int k = 0; k < 2; ++k) {
    QWidget* page = pages[k == 0 ? 2 : 3];
    auto box = [&](std::array<QCheckBox*, 2>& member, const char* name, int left, bool ticked) {
      auto* b = placeTwips(new QCheckBox(page), left, kHeight - 300, 2760, 285);
      b->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(k));
      b->setChecked(ticked);
      member[static_cast<std::size_t>(k)] = b;
    };
    box(chkHeatwithShade, "chkHeatwithShade", 60, true);
    box(chkHeatnoShade, "chkHeatnoShade", 2880, false);
    box(chkCoolWithShade, "chkCoolWithShade", 5700, true);
    box(chkCoolnoShade, "chkCoolnoShade", 8520, false);
  }

  // Design days: three charts in one place, one shown at a time.
  QWidget* days = pages[5];
  ChartDEFPower = chart(days, "ChartDEFPower", 60, 60, kWidth, kHeight - 720);
  ChartDEFUTemp = chart(days, "ChartDEFUTemp", 60, 60, kWidth, kHeight - 720);
  ChartDEFSolar = chart(days, "ChartDEFSolar", 60, 60, kWidth, kHeight - 720);
  const int optionTop = kHeight - 600;
  // Each caption ends before the next option button.
  auto option = [&](QRadioButton*& member, const char* name, QLabel*& caption, const char* captionName, int left,
                    int captionWidth) {
    member = placeTwips(new QRadioButton(days), left, optionTop, 255, 285);
    member->setObjectName(QString::fromLatin1(name));
    caption = label(days, captionName, left + 270, optionTop, captionWidth);
  };
  option(CheckPOwer, "CheckPOwer", TCheckPower, "TCheckPower", 60, 1500 - 60 - 270);
  option(CheckOut, "CheckOut", TCheckout, "TCheckout", 1500, 2400);
  option(CheckSolar, "CheckSolar", TCheckSolar, "TCheckSolar", 4320, 2400);
  TDay1 = label(days, "TDay1", 7320, optionTop - 60, 2280);
  Day1 = label(days, "Day1", 9660, optionTop - 60, 1500);
  TDay2 = label(days, "TDay2", 7320, optionTop + 240, 2280);
  DAy2 = label(days, "DAy2", 9660, optionTop + 240, 1500);

  // Inlet air: pre-heating and pre-cooling.
  QWidget* air = pages[6];
  Label11 = label(air, "Label11", 60, 60, kWidth);
  QFont bold = Label11->font();
  bold.setBold(true);
  Label11->setFont(bold);
  Label7 = label(air, "Label7", 60, 360, kWidth, 480);
  Label7->setWordWrap(true);
  Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label9 = label(air, "Label9", 60, 900, 1740);
  EFV = valueBox(air, "EFV", 1860, 900);
  Label10 = label(air, "Label10", 4320, 900, 1740);
  EFK = valueBox(air, "EFK", 6120, 900);
  PreHeatChart = chart(air, "PreHeatChart", 60, 1320, kWidth, kHeight - 1260);

  // PV output.
  QWidget* pv = pages[7];
  PVTitle = label(pv, "PVTitle", 60, 60, kWidth);
  PVTitle->setFont(bold);
  PV1T = label(pv, "PV1T", 60, 420, 2340);
  PV1V = valueBox(pv, "PV1V", 2460, 420);
  PVareaT = label(pv, "PVareaT", 4800, 420, 2340);
  PVareaV = valueBox(pv, "PVareaV", 7200, 420);
  PVspT = label(pv, "PVspT", 60, 780, 2340);
  PVSPV = valueBox(pv, "PVSPV", 2460, 780);
  PVMvgT = label(pv, "PVMvgT", 4800, 780, 2340);
  PVMvgV = valueBox(pv, "PVMvgV", 7200, 780);
  PVchart = chart(pv, "PVchart", 60, 1200, kWidth, kHeight - 1140);
  PVControls = {PVTitle, PVareaT, PV1T, PVspT, PVMvgT, PVareaV, PV1V, PVSPV, PVMvgV, PVchart};

  ResultCharts = {ChartDEFPower, ChartDEFUTemp, ChartDEFSolar, chartEnergy,
                  chartSunIn,    chartEnergyHisto, chartTempHisto, ChartOpTempHisto};
  for (Charts::ChartControl* c : ResultCharts) c->setVisible(false);
  PreHeatChart->setVisible(false);
}

std::array<QLineEdit*, 10> F_Detailed::SummaryBoxes() const {
  return {tbCool, tbHeat, tbMaxCool, tbMaxHeat, tbCoolDiff, tbCoolNoShade, tbHeatNoShade, tbMaxNoCool, tbMaxNoHeat,
          tbHeatDiff};
}

// The captions of the inputs, the summary and the result tabs.
void F_Detailed::setResultCaptions() {
  const bool swedish = TORVE1::LanguageIndex == 1;
  const QString with = text(SwitchableGlass() ? 447 : 212);
  const QString without = text(SwitchableGlass() ? 446 : 208);
  auto set = [this](const char* name, const QString& caption) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(caption);
  };
  set("Label1(15)", text(117));
  set("Label1(3)", text(174));
  set("Label3", text(175));
  set("Db_l_1", text(421));
  set("TShading(4)", text(176));
  setDaytimeHeading();
  set("Heading_N_H", QString(26, QLatin1Char('-')) + text(541).trimmed() + QString(26, QLatin1Char('-')));
  set("Label1(13)", text(353));
  set("Label18", text(353));
  set("Label1(14)", text(311).left(4));
  set("Label15", text(311).left(4));
  set("Label4", text(310).left(4));
  set("Label16", text(310).left(4));
  set("Label1(2)", text(201));
  set("IntLH", text(201));
  set("Label1(5)", text(205));
  set("TDayHours", text(540).trimmed() + QStringLiteral(" (h)"));
  // The supply-air captions cut from text 341 (see the language table's notes).
  const QString words = text(341);
  const QString inlet = swedish ? TextColumns(words, 1, 8) : TextColumns(words, 1, 10);
  set("TFVFT(0)", inlet + (swedish ? TextColumns(words, 9, 14) : TextColumns(words, 12, 18)).toLower());
  set("TFVFT(1)", inlet + (swedish ? TextColumns(words, 16, 19) : TextColumns(words, 20, 24)).toLower() +
                      QLatin1Char('/') + (swedish ? TextColumns(words, 21, 24) : TextColumns(words, 26, 32)).toLower());
  set("TFVF(0)", swedish ? TextColumns(words, 26, 30) : TextColumns(words, 34, 37));
  set("TFVF(1)", swedish ? TextColumns(words, 26, 30) : TextColumns(words, 34, 37));
  set("TFVT(0)", text(270));
  set("TFVT(12)", text(270));

  // Tool tips.
  mbDayTimeSt->setToolTip(text(463));
  mbDayTimeSl->setToolTip(text(464));
  UpDown1->setToolTip(text(463));
  UpDown2->setToolTip(text(464));
  for (QComboBox* combo : {cmbTempDay, cmbTempNight}) combo->setToolTip(text(348));
  for (QLineEdit* box : {FVT1, FVT2}) box->setToolTip(text(349));
  Comfort->setToolTip(text(391));
  mbCoolTemp->setToolTip(text(316));
  mbHeatTemp->setToolTip(text(317));
  mbInLoad->setToolTip(text(318));
  mbVent->setToolTip(text(319));
  mbInfiltration->setToolTip(text(320));
  mbVVX->setToolTip(text(321));

  // The ten summary boxes, in the order of SummaryBoxes(): cooling and
  // heating demand, maximum cooling and heating power, the difference.
  const QString blank = QStringLiteral(" ");
  const QString captions[10] = {text(207), text(211), text(206), text(210), text(209),
                                text(207) + blank + without, text(211) + blank + without,
                                text(206) + blank + without, text(210) + blank + without,
                                text(213)};
  for (std::size_t k = 0; k < SummaryLabels.size(); ++k) SummaryLabels[k]->setText(captions[k]);

  // Tabs.
  for (int tab = 0; tab < 4; ++tab) SSTab2->setTabText(tab, text(214 + tab));
  SSTab2->setTabText(4, QStringLiteral("Op. ") + text(214).toLower());
  SSTab2->setTabText(5, text(363));
  QString inletWord = text(313).section(QLatin1Char(' '), 0, 0);
  if (TORVE1::LanguageIndex == 2) inletWord += QStringLiteral(" air");
  SSTab2->setTabText(6, text(344) + QStringLiteral("  ") + inletWord.toLower());
  SSTab2->setTabText(7, text(482));
  const QString days = text(363);
  const QString dayHead = swedish ? days.left(8) : days.left(3) + QStringLiteral(". ") + TextColumns(days, 8, 10);
  TDay1->setText(dayHead + QLatin1Char('-') + text(229).toLower());
  TDay2->setText(dayHead + QLatin1Char('-') + text(230).toLower());
  TCheckPower->setText(text(342));
  TCheckSolar->setText(text(215));
  TCheckout->setText(text(276));
  for (std::size_t k = 0; k < 2; ++k) {
    chkHeatwithShade[k]->setText(text(229) + QLatin1Char(' ') + with);
    chkHeatnoShade[k]->setText(text(229) + QLatin1Char(' ') + without);
    chkCoolWithShade[k]->setText(text(230) + QLatin1Char(' ') + with);
    chkCoolnoShade[k]->setText(text(230) + QLatin1Char(' ') + without);
  }
}

// Steps 15 and 16: the site and the orientation of the facade as the
// simple-mode site form shows them, the ground reflectance of the general
// parameters.
void F_Detailed::showCaseBoxes() {
  const CalcRun::SiteSummary summary = CalcRun::CaseSiteSummary();
  Text1[3]->setPlainText(summary.site);
  Text1[1]->setPlainText(summary.orientation);
  const bool loaded = GenPars::IsLoaded();
  Db_d_1->setText(GenPars::Load().Reflect->text());
  if (!loaded) GenPars::Unload();
}

F_Detailed::~F_Detailed() {
  if (Controls::DetailedForm.VWaTT == VWaTT) Controls::DetailedForm = {};
}

QString F_Detailed::Caption(const QString& labelName) const {
  const QLabel* l = findChild<QLabel*>(labelName);
  return l ? l->text() : QString();
}

QString F_Detailed::WithUnit(const QLineEdit* box) const {
  if (!box) return {};
  const QString unit = Caption(box->objectName() + QStringLiteral("Unit"));
  // An empty box (no set point) stays empty.
  return unit.isEmpty() || box->text().trimmed().isEmpty() ? box->text() : box->text() + QLatin1Char(' ') + unit;
}

void F_Detailed::Form_Load() {
  // 1-3.
  TORVE1::CalculationMode = 2;
  Shade::ApplySurfaceParameters(TORVE1::CalculationMode);
  ProgressBar1->setRange(0, kProgressMaximum);
  ProgressBar1->setValue(0);
  bCancel->setEnabled(false);
  bDetailed->setEnabled(true);
  bDetailed->setVisible(true);
  Comfort->setEnabled(false);
  // The window construction shown in step 21, read first: it tells whether
  // the window has a switchable glass, which the captions and the control
  // panel below depend on.
  QString window = platform::fromCp1252(Shade::WindowTypeDescription());
  window.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

  // 4, 5: what the last run kept, else the defaults. An empty night set
  // point stays empty (no heating or cooling at night).
  mbInLoadN->setText(ShadeDefs::LastInLoadNight.empty() ? QStringLiteral("0")
                                                        : QString::fromStdString(ShadeDefs::LastInLoadNight));
  auto nightText = [](const std::optional<int>& value) {
    return value ? QString::number(*value) : QString();
  };
  if (!ShadeDefs::LastCoolDay.empty()) {
    mbCoolTemp->setText(QString::fromStdString(ShadeDefs::LastCoolDay));
    mbHeatTemp->setText(QString::fromStdString(ShadeDefs::LastHeatDay));
    mbCoolTempH_N->setText(nightText(ShadeDefs::LastCoolNight));
    mbHeatTempH_N->setText(nightText(ShadeDefs::LastHeatNight));
    SetDayHour(mbDayTimeSt, QString::fromStdString(ShadeDefs::LastDayStart));
    SetDayHour(mbDayTimeSl, QString::fromStdString(ShadeDefs::LastDayEnd));
  } else {
    mbCoolTemp->setText(QStringLiteral("25"));
    mbHeatTemp->setText(QStringLiteral("20"));
    mbCoolTempH_N->setText(QStringLiteral("25"));
    mbHeatTempH_N->setText(QStringLiteral("20"));
    SetDayHour(mbDayTimeSt, QStringLiteral("8"));
    SetDayHour(mbDayTimeSl, QStringLiteral("17"));
  }

  // 6: the first captions; the comfort choice set to its line of dashes,
  // whose Click does nothing.
  Dialogs::SetTitle(*this, text(31));
  Control->setText(text(337));
  Reglering->setText(text(337));
  LabComfort->setText(text(390));
  Comfort->blockSignals(true);
  Comfort->clear();
  Comfort->addItems({QString(36, QLatin1Char('-')), text(389), text(388)});
  Comfort->setCurrentIndex(-1);
  Comfort->blockSignals(false);
  ShadeDefs::ComfortSelectionGuard = true;
  Comfort->setCurrentIndex(0);

  // 7, 8: the window heading names a ventilated window; the rest of the
  // captions.
  setResultCaptions();
  DesignSummary::FindInWSSTATE();
  if (ShadeDefs::VentilatedFacade > 0)
    if (auto* windowCaption = findChild<QLabel*>(QStringLiteral("Label3"))) windowCaption->setText(text(455));
  bDetailed->setText(text(178));
  FormulärHjälp->setText(text(13));
  bCancel->setText(text(42));
  bPrint->setText(text(419));
  DataSummary->setText(text(420));
  bSave->setText(text(44));
  bOK->setText(text(246));
  cbInternalLoad->setText(text(202));
  Command1->setText(text(247));
  Mod_SStab(7, 0);
  SSTab2->setCurrentIndex(0);
  SSTab2->setEnabled(false);

  // 9.
  Label2->setVisible(false);
  Corvanedok->setVisible(false);
  for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(false);

  // 10: the internal-load guide, loaded and confirmed at once.
  DetaildIntLoad::Load().cbOk_Click();

  // 11.
  loadControlPanel();

  // 12: the supply-air choices.
  const QString outdoor = text(276).left(TORVE1::LanguageIndex == 1 ? 3 : 7).toLower();
  for (QComboBox* combo : {cmbTempDay, cmbTempNight}) {
    combo->blockSignals(true);
    combo->clear();
    combo->addItems({outdoor, text(344).toLower()});
    combo->setCurrentIndex(-1);
    combo->blockSignals(false);
  }

  // 13: the case's set-point and ventilation line. A set point stored as
  // none shows an empty box.
  GetFVSTATE();
  const auto& v = State.FVState;
  auto setPoint = [](float value) { return value <= kNoSetPoint ? QString() : localNumber(value); };
  if (State.FVFound) {
    mbVent->setText(localNumber(v[1]));
    mbInfiltration->setText(localNumber(v[2]));
    cmbTempDay->setCurrentIndex(v[3] >= 0 ? 1 : 0);
    if (v[3] >= 0) FVT1->setText(localNumber(v[3]));
    cmbTempNight->setCurrentIndex(v[4] >= 0 ? 1 : 0);
    if (v[4] >= 0) FVT2->setText(localNumber(v[4]));
    mbVVX->setText(localNumber(v[5] < 0 ? 50 : v[5]));
    mbInLoad->setText(localNumber(v[6] < 0 ? 45 : v[6]));
    mbInLoadN->setText(localNumber(v[11] < 0 ? 45 : v[11]));
    mbCoolTemp->setText(setPoint(v[7]));
    mbHeatTemp->setText(setPoint(v[8]));
    mbCoolTempH_N->setText(setPoint(v[12]));
    mbHeatTempH_N->setText(setPoint(v[13]));
  } else {
    FVT1->setText(QStringLiteral("17"));
    FVT2->setText(QStringLiteral("17"));
    cmbTempDay->setCurrentIndex(1);
    cmbTempNight->setCurrentIndex(1);
    mbVVX->setText(QStringLiteral("50"));
  }
  FVT1->setVisible(cmbTempDay->currentIndex() >= 1);
  FVT2->setVisible(cmbTempNight->currentIndex() >= 1);

  // 14-21.
  cbTest->setVisible(false);
  bDetailed->setVisible(true);
  showDesignData();
  Text1[0]->setPlainText(window);

  // 22, 23: the last step, since the forms loaded above keep their own size
  // in the same shared pair.
  Label17->setText(QStringLiteral("0.1 ") + text(659));
  Shade::RememberFormSize(*this);
}

// Steps 15 to 20.
void F_Detailed::showDesignData() {
  // 15, 16.
  showCaseBoxes();
  // 17: an awning with PV modules opens the PV tab.
  GetWSSTATE();
  const WSState::DeviceRecord& exterior = State.WSLayer[1];
  ShadeDefs::PVAwning = exterior.productId > 0 && exterior.kind == 6 ? 1 : 0;
  SSTab2->setTabVisible(7, ShadeDefs::PVAwning == 1);
  if (ShadeDefs::PVAwning == 1) {
    SSTab2->setCurrentIndex(7);
    SSTab2->setTabText(7, text(482));
  }
  // 18-20.
  State.SetShadingKindNames();
  showDevices();
}

// Steps 19 and 20: each position's device; a product its library lacks has
// no name but keeps its suffix.
void F_Detailed::showDevices() {
  const std::array<QString, 2> empty = CalcState::EmptySlotHeadings();
  ToutShd[0]->setText(empty[0]);
  ToutShd[1]->setText(empty[1]);
  ToutShd[0]->setToolTip(QString());
  ToutShd[1]->setToolTip(QString());
  OutShd[4]->clear();
  OutShd[2]->clear();
  for (int position = 1; position <= 3; ++position) {
    const WSState::DeviceRecord& device = State.WSLayer[static_cast<std::size_t>(position)];
    if (device.productId <= 0) continue;
    const CalcState::CaseDevice shown = CalcState::DescribeCaseDevice(position, device, State.ShadingKindNames);
    QLabel* heading = ToutShd[position == 1 ? 0 : 1];
    heading->setText(shown.heading);
    heading->setToolTip(shown.tip);
    OutShd[position == 1 ? 4 : 2]->setPlainText(shown.text);
  }
}

void F_Detailed::resizeEvent(QResizeEvent* event) {
  LoadedForm<F_Detailed>::resizeEvent(event);
  if (Shade::KeptFormHeight > 0) Shade::RestoreFormSize(*this);
}

void F_Detailed::Mod_SStab(int tab, int flag) {
  if (tab != 7) return;
  for (QWidget* w : PVControls) w->setVisible(flag > 0);
}

void F_Detailed::HideResults() {
  SSTab2->setCurrentIndex(0);
  chartTempHisto->setVisible(false);
  for (QLineEdit* b : {tbMaxCool, tbMaxNoCool, tbMaxNoHeat, tbCool, tbCoolNoShade, tbCoolDiff, tbMaxHeat, tbHeat,
                       tbHeatNoShade, tbHeatDiff})
    b->clear();
}

void F_Detailed::IncreaseProgress() {
  QCoreApplication::processEvents();
  const int next = ProgressBar1->value() + 1;
  if (next < ProgressBar1->maximum() + 1) ProgressBar1->setValue(next);
}

bool F_Detailed::IsFormNumber(const QString& value) {
  const QChar separator = TORVE1::DecimalFlag == 1 ? QLatin1Char(',') : QLatin1Char('.');
  return ValueOk(value) && value.count(separator) <= 1 && value.size() > value.count(separator);
}

bool F_Detailed::IsWholeSetPoint(const QString& value) {
  const QString t = value.trimmed();
  if (t.isEmpty() || t.size() > 2) return false;
  for (const QChar c : t)
    if (!(c.isDigit() && c.unicode() < 128)) return false;
  return true;
}

bool F_Detailed::ValueOk(const QString& value) {
  const QChar separator = TORVE1::DecimalFlag == 1 ? QLatin1Char(',') : QLatin1Char('.');
  if (value.size() == 1 && (value[0] == separator || value[0] == QLatin1Char('-') || value[0] == QLatin1Char('+')))
    return false;
  for (const QChar c : value)
    if (!(c.isDigit() && c.unicode() < 128) && c != separator) return false;
  return true;
}

// ---- Input checks ---------------------------------------------------------------

QString F_Detailed::InputProblems(QLineEdit** lastFailed, std::vector<QLineEdit*>* failed) const {
  QString message;
  QLineEdit* last = nullptr;
  auto fail = [&](QLineEdit* box, const QString& line) {
    message += line + QLatin1Char('\r');
    last = box;
    if (failed) failed->push_back(box);
  };
  const bool swedish = TORVE1::LanguageIndex == 1;
  const QString words = text(341);
  auto supplyLine = [&](int messageNumber, bool flow) {
    const QString t = text(messageNumber);
    const int head = swedish ? 8 : 10;
    QString piece = flow ? words.mid(swedish ? 25 : 33, swedish ? 6 : 5)
                         : words.mid(swedish ? 31 : 38, swedish ? 11 : 12) + QLatin1Char(' ');
    return t.left(head) + piece.toLower() + t.mid(head);
  };
  const QString setPointLine = text(311) + QStringLiteral(" < ") + text(310);
  // A range as the lines show it: " (low - high unit)".
  auto range = [](double low, double high, const char* unit) {
    const char separator = TORVE1::DecimalFlag == 1 ? ',' : '.';
    return QStringLiteral(" (%1 - %2 %3)")
        .arg(QString::fromStdString(vb::NumberText(low, separator)),
             QString::fromStdString(vb::NumberText(high, separator)), QString::fromUtf8(unit));
  };

  // 1, 2: each set point empty or a whole number that fits its two digits
  // (digits only, so the calendar line holds it as typed), then heating
  // not above cooling.
  auto setPoints = [&](QLineEdit* heat, QLineEdit* cool, const char* period) {
    auto fits = [&](QLineEdit* box, int name) {
      if (empty(box) || IsWholeSetPoint(box->text())) return true;
      fail(box, text(name) + QStringLiteral(", ") + QString::fromLatin1(period) +
                    QStringLiteral(": empty or a whole number") + range(0, kMaxSetPointC, "\u00B0C"));
      return false;
    };
    const bool heatOk = fits(heat, 310), coolOk = fits(cool, 311);
    if (heatOk && coolOk && !empty(heat) && !empty(cool) && typedNumber(heat) > typedNumber(cool))
      fail(cool, setPointLine);
  };
  setPoints(mbHeatTemp, mbCoolTemp, "day time");
  setPoints(mbHeatTempH_N, mbCoolTempH_N, "night and weekend");
  // 3, 4: internal loads; the load of the floor must fit the calendar's
  // internal-load field.
  const double area = static_cast<double>(Shade::FloorArea);
  const double loadHigh = area > 0 ? std::min(kMaxInLoad, std::floor(kMaxRoomLoadW * 100 / area) / 100) : kMaxInLoad;
  for (QLineEdit* load : {mbInLoad, mbInLoadN})
    if (load->text().isEmpty() || !IsFormNumber(load->text()) || typedNumber(load) > loadHigh)
      fail(load, text(312) + range(0, loadHigh, "W/m2"));
  // 5, 6: flows.
  auto bad = [](QLineEdit* box, double high) {
    return !IsFormNumber(box->text()) || typedNumber(box) < 0 || typedNumber(box) > high || box->text().isEmpty();
  };
  if (bad(mbVent, kMaxFlow)) fail(mbVent, supplyLine(313, true) + range(0, kMaxFlow, "l/s"));
  if (bad(mbInfiltration, kMaxFlow)) fail(mbInfiltration, supplyLine(314, true) + range(0, kMaxFlow, "l/s"));
  // 7: heat recovery.
  if (bad(mbVVX, kMaxRecovery)) fail(mbVVX, text(315) + range(0, kMaxRecovery, "%"));
  // 8, 9: given supply temperatures, set points of the calendar's supply-air volume.
  if (cmbTempDay->currentIndex() == 1 && bad(FVT1, kMaxSupplyC))
    fail(FVT1, supplyLine(313, false) + range(0, kMaxSupplyC, "\u00B0C"));
  if (cmbTempNight->currentIndex() == 1 && bad(FVT2, kMaxSupplyC))
    fail(FVT2, supplyLine(314, false) + range(0, kMaxSupplyC, "\u00B0C"));

  if (lastFailed) *lastFailed = last;
  return message;
}

CalcRun::DetailedHvacValues F_Detailed::HvacValues() const {
  CalcRun::DetailedHvacValues hvac;
  hvac.heatDay = TORVE1::Trim(ansi(mbHeatTemp));
  hvac.coolDay = TORVE1::Trim(ansi(mbCoolTemp));
  hvac.heatNight = TORVE1::Trim(ansi(mbHeatTempH_N));
  hvac.coolNight = TORVE1::Trim(ansi(mbCoolTempH_N));
  hvac.loadDay = Shade::FormatDecimal(static_cast<double>(Shade::FloorArea) * typedNumber(mbInLoad), "0.00", ".");
  hvac.loadNight = Shade::FormatDecimal(static_cast<double>(Shade::FloorArea) * typedNumber(mbInLoadN), "0.00", ".");
  // The calendar file holds numbers with a point whatever the user's separator.
  hvac.supplyDay = cmbTempDay->currentIndex() >= 1 ? Shade::ToPointDecimal(TORVE1::Trim(ansi(FVT1))) : std::string();
  hvac.supplyNight =
      cmbTempNight->currentIndex() >= 1 ? Shade::ToPointDecimal(TORVE1::Trim(ansi(FVT2))) : std::string();
  hvac.dayStart = static_cast<int>(plainNumber(mbDayTimeSt->text()));
  hvac.dayEnd = static_cast<int>(plainNumber(mbDayTimeSl->text()));
  return hvac;
}

bool F_Detailed::CheckInput() {
  QLineEdit* last = nullptr;
  std::vector<QLineEdit*> failed;
  const QString message = InputProblems(&last, &failed);
  if (message.isEmpty()) return true;
  for (QLineEdit* box : failed) box->selectAll();
  Dialogs::MsgBox(message, Dialogs::vbOKOnly + Dialogs::vbExclamation, text(111));
  if (last) last->setFocus();
  return false;
}

// ---- The run ----------------------------------------------------------------------

void F_Detailed::fillVentilationRecord() {
  auto& v = State.FVState;
  // An empty set point (no heating or cooling) is kept as kNoSetPoint, so
  // that the next opening shows it empty rather than as 0 degrees.
  auto setPoint = [](const QLineEdit* box) {
    return empty(box) ? kNoSetPoint : static_cast<float>(typedNumber(box));
  };
  v[1] = static_cast<float>(typedNumber(mbVent));
  v[2] = static_cast<float>(typedNumber(mbInfiltration));
  v[3] = cmbTempDay->currentIndex() != 0 ? static_cast<float>(typedNumber(FVT1)) : -1.0f;
  v[4] = cmbTempNight->currentIndex() != 0 ? static_cast<float>(typedNumber(FVT2)) : -1.0f;
  v[5] = static_cast<float>(typedNumber(mbVVX));
  v[6] = static_cast<float>(typedNumber(mbInLoad));
  v[7] = setPoint(mbCoolTemp);
  v[8] = setPoint(mbHeatTemp);
  v[9] = static_cast<float>(Shade::ParseDecimal(mbDayTimeSt->text().toStdString()));
  v[10] = static_cast<float>(Shade::ParseDecimal(mbDayTimeSl->text().toStdString()));
  v[11] = static_cast<float>(typedNumber(mbInLoadN));
  v[12] = setPoint(mbCoolTempH_N);
  v[13] = setPoint(mbHeatTempH_N);
}

bool F_Detailed::makeRunCases(std::string& problem) {
  auto missing = [&problem](const char* name) {
    problem = std::string("The run case ") + name + " is not listed in " + TORVE1::CasesLibPath() + ".";
    return false;
  };
  // 18, 19: TNoSun.
  if (!CalcRun::CopyRunCase("temporar", "TNoSun", &problem)) return false;
  if (!CalcRun::OpenRunCase("tnosun")) return missing("tnosun");
  Shade::SetRunOutputOptions();
  CalcRun::SetSiteNoSun();
  // 20-24: TNoShade without devices and control lines.
  if (!CalcRun::CopyRunCase("temporar", "TNoShade", &problem)) return false;
  if (!CalcRun::OpenRunCase("tnoshade")) return missing("tnoshade");
  Shade::WriteSmartWStateT(300);
  Shade::SetRunOutputOptions();
  CalcRun::RemoveShadingElements();
  for (std::size_t layer = 1; layer <= 3; ++layer) State.WSLayer[layer].productId = 0;
  State.WriteWSSTATE();
  GetSCSTATE();
  State.SCState[1].State = -1;
  State.SCState[2].State = -1;
  State.WriteSCSTATE();
  // 25: tnothing.
  if (!CalcRun::CopyRunCase("tnoshade", "tnothing", &problem)) return false;
  Shade::SetRunOutputOptions();
  CalcRun::SetSiteNoSun();
  return true;
}

bool F_Detailed::readResults(double airChangeVolume, double readerVolume, bool plainFlows, std::string* problem) {
  auto flow = [plainFlows](const QLineEdit* box) { return plainFlows ? plainNumber(box->text()) : typedNumber(box); };
  Shade::EnergyBalanceInput input;
  input.projectPath = TORVE1::ProjectPath;
  input.casePath = TORVE1::CasePath;
  if (airChangeVolume > 0) {
    input.dayAirChanges = 3.6 * flow(mbVent) / airChangeVolume;
    input.nightAirChanges = 3.6 * flow(mbInfiltration) / airChangeVolume;
  }
  input.efficiency = plainNumber(mbVVX->text()) / 100.0;
  input.volume = readerVolume;
  input.dayStart = static_cast<int>(plainNumber(mbDayTimeSt->text()));
  input.dayEnd = static_cast<int>(plainNumber(mbDayTimeSl->text()));
  period_ = Shade::PeriodValues{};
  return Shade::ReadEnergyBalanceResults(input, DailyResults, HourlyResults, period_, ShadeDefs::EnergyResults,
                                         problem);
}

void F_Detailed::editionDaylight() {
  if (!TORVE1::IsEditionMode()) return;
  const fs::path library = TORVE1::LibraryPath;
  if (TORVE1::FileExists(library / "Brivo_In.dat") && TORVE1::FileExists(library / "Brivo.exe") && DaylightLaunch)
    DaylightLaunch();
}

void F_Detailed::reportRunProblem(const std::string& problem) {
  lastRunProblem_ = problem;
  CalcRun::ReportNoResults(QStringLiteral("The energy calculation has no new results:"), problem, text(31));
}

void F_Detailed::bDetailed_Click() {
  if (running_) return;
  running_ = true;
  lastRunCompleted_ = false;
  lastRunProblem_.clear();
  const bool edition = TORVE1::IsEditionMode();
  const fs::path library = TORVE1::LibraryPath;
  if (edition) {
    // Copies from an earlier run must never pass for this run's results.
    for (const char* name : {"Vol_load_Shade.txt", "Vol_load_NoShade.txt"})
      if (const auto old = platform::resolve(library / name)) {
        std::error_code ignored;
        fs::remove(*old, ignored);
      }
  }

  // 1-5.
  Shade::DeleteRunCases();
  HideResults();
  bCancel->setEnabled(true);
  for (QPushButton* b : {bDetailed, bPrint, DataSummary, bSave, bOK}) b->setEnabled(false);
  Comfort->blockSignals(true);
  Comfort->setCurrentIndex(0);
  Comfort->blockSignals(false);
  Comfort->setEnabled(false);
  SSTab2->setEnabled(false);
  for (Charts::ChartControl* chart : ResultCharts) chart->SetTakesMouseInput(false);
  const bool heatDay = !empty(mbHeatTemp), heatNight = !empty(mbHeatTempH_N);
  const bool coolDay = !empty(mbCoolTemp), coolNight = !empty(mbCoolTempH_N);
  SSTab2->setTabVisible(5, heatDay || heatNight || coolDay || coolNight);
  if (heatDay && heatNight && !coolDay && !coolNight)
    ShadeDefs::DesignDayMode = 1;
  else if (coolDay && coolNight && !heatDay && !heatNight)
    ShadeDefs::DesignDayMode = 2;
  else
    ShadeDefs::DesignDayMode = 3;
  for (QLabel* l : {TDay1, Day1}) l->setVisible(ShadeDefs::DesignDayMode != 2);
  for (QLabel* l : {TDay2, DAy2}) l->setVisible(ShadeDefs::DesignDayMode != 1);
  TORVE1::CalculationMode = 2;

  // 6.
  if (!CheckInput()) {
    bOK->setEnabled(true);
    bDetailed->setEnabled(true);
    lastRunProblem_ = "the input checks failed";
    editionDaylight();
    running_ = false;
    return;
  }

  // 7-13. The room volume is read with either decimal separator (a comma
  // must not cut it to its whole part).
  ShadeDefs::LastInLoadNight = ansi(mbInLoadN);
  ShadeDefs::LastCoolDay = ansi(mbCoolTemp);
  ShadeDefs::LastHeatDay = ansi(mbHeatTemp);
  auto nightValue = [](const QLineEdit* box) -> std::optional<int> {
    if (empty(box)) return std::nullopt;
    return static_cast<int>(vb::CInt(std::clamp(typedNumber(box), -32768.0, 32767.0)));
  };
  ShadeDefs::LastCoolNight = nightValue(mbCoolTempH_N);
  ShadeDefs::LastHeatNight = nightValue(mbHeatTempH_N);
  ShadeDefs::LastDayStart = mbDayTimeSt->text().toStdString();
  ShadeDefs::LastDayEnd = mbDayTimeSl->text().toStdString();
  const double volume = Shade::ParseDecimal(Shade::ReadCaseParameter("Volume", "1"));
  GetFVSTATE();
  fillVentilationRecord();
  State.WriteFVSTATE();
  CalcRun::SetForcedFlows({{2, "-20"}, {1, "-20"}, {3, "20"}});
  TORVE1::AbortRequested = false;
  setCursor(Qt::WaitCursor);
  ProgressBar1->setValue(0);
  if (edition) {
    CalcRun::StartEditionProgress(ProgressBar1->maximum());
    Comfort->setVisible(false);
    LabComfort->setVisible(false);
  }

  // 14-17.
  const CalcRun::DetailedHvacValues hvac = HvacValues();
  CalcRun::RewriteHvacCal([&hvac](const std::vector<std::string>& lines) {
    return CalcRun::DetailedHvacLines(lines, hvac);
  });
  CalcRun::CopyBaseThermalInp();
  GetWSSTATE();
  Shade::SetRunOutputOptions();
  Shade::WriteSmartWStateT(Shade::SmartLevel);

  // 18-25: the run cases; without them the engines do not run.
  std::string problem;
  const bool prepared = makeRunCases(problem);
  if (!prepared) {
    lastRunProblem_ = problem;
    CalcRun::Report(QString::fromStdString(problem) + QStringLiteral("\r\rThe calculation was not run."),
                    Dialogs::kProgramTitle);
  }

  // 26, 27.
  if (prepared) {
    ThermLoad& calculation = ThermLoad::Load();
    calculation.SetReportsChainProblems(false);  // told with the run's outcome below
    CalcRun::MarkRunRows(calculation, {"temporar", "tnoshade"});
    calculation.Command1_Click();
    ThermLoad::Unload();
  }

  // A case whose engines did not all end properly, or that left no result
  // files, gives no new results.
  std::string resultsProblem = prepared && !TORVE1::AbortRequested
                                   ? CalcRun::RunResultsProblem({"temporar", "tnoshade"}, {"Vol_load.txt", "Surf_tmp.txt"})
                                   : std::string();
  bool read = false;
  if (prepared && !TORVE1::AbortRequested && resultsProblem.empty()) {
    // 29-31.
    read = readResults(volume, volume, false, &resultsProblem);
    if (!read && resultsProblem.empty()) resultsProblem = "the results could not be read";
  }

  if (!read) {
    // 28, and a run without new results.
    if (!resultsProblem.empty()) reportRunProblem(resultsProblem);
    CalcRun::OpenRunCase("temporar");
    Site::Unload();
    Surface::Unload();
    for (QPushButton* b : {bPrint, DataSummary, bSave, bCancel}) b->setEnabled(false);
    bDetailed->setEnabled(true);
    ProgressBar1->setValue(0);
    bOK->setEnabled(true);
    Shade::DeleteRunCases();
    unsetCursor();
    if (edition && !TORVE1::AbortRequested) TARLO_Corvane::Unload();
    if (TORVE1::AbortRequested && lastRunProblem_.empty()) lastRunProblem_ = "the calculation was aborted";
  } else {
    // 32.
    if (!resultsProblem.empty()) {
      // Results that end early: shown, with what they lack.
      lastRunProblem_ = resultsProblem;
      CalcRun::Report(QStringLiteral("The energy results are incomplete:\r") + QString::fromStdString(resultsProblem),
                      text(31));
    }
    IncreaseProgress();
    ShowResults(period_);
    CheckPower_Click();
    Day1->setText(QString::fromStdString(ShadeDefs::EnergyResults.DesignDayDates[0]));
    DAy2->setText(QString::fromStdString(ShadeDefs::EnergyResults.DesignDayDates[1]));
    CheckPOwer->setChecked(true);
    IncreaseProgress();
    // 33-35.
    CalcRun::EndRun(*this, edition);
    for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(true);
    bCancel->setEnabled(false);
    bDetailed->setEnabled(true);
    bOK->setEnabled(true);
    Comfort->setEnabled(true);
    SSTab2->setEnabled(true);
    bool copied = true;
    if (edition) {
      const fs::path project = TORVE1::ProjectPath;
      TORVE1::StoreResult copy;
      TORVE1::CopyFileReplacing(project / "Temporar" / "Vol_load.txt", library / "Vol_load_Shade.txt", copy);
      TORVE1::CopyFileReplacing(project / "TNoShade" / "Vol_load.txt", library / "Vol_load_NoShade.txt", copy);
      if (!copy.ok()) {
        std::fprintf(stderr, "corvane: %s\n", copy.message().c_str());
        lastRunProblem_ = copy.message();
        copied = false;
      }
      TARLO_Corvane::Unload();
    }
    Shade::DeleteRunCases();
    lastRunCompleted_ = copied;
  }
  // 36.
  editionDaylight();
  running_ = false;
}

void F_Detailed::Comfort_Click() {
  if (ShadeDefs::ComfortSelectionGuard) {
    ShadeDefs::ComfortSelectionGuard = false;
  } else {
    const int choice = Comfort->currentIndex();
    if (choice == 1 && ThermalComfortLaunch) ThermalComfortLaunch();
    if (choice == 2 && DaylightLaunch) DaylightLaunch();
  }
  // Back to the line of dashes; the Click this raises finds entry 0.
  Comfort->setCurrentIndex(0);
}

// ---- Setting events ------------------------------------------------------------------

namespace {

// Runs a handler whenever a control takes the focus.
class FocusHandler final : public QObject {
 public:
  FocusHandler(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) handler_();
    return false;
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

void F_Detailed::setLockedCombo(QComboBox* combo) {
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  const bool day = combo == cmbTempDay;
  auto* focus = new FocusHandler(combo, [this, day] { day ? cmbTempDay_GotFocus() : cmbTempNight_GotFocus(); });
  combo->installEventFilter(focus);
  combo->lineEdit()->installEventFilter(focus);
  auto click = [this, day] { day ? cmbTempDay_Click() : cmbTempNight_Click(); };
  connect(combo, &QComboBox::activated, this, click);
  connect(combo, &QComboBox::currentIndexChanged, this, click);
  // The chosen entry is shown from its start in the narrow box.
  connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { combo->lineEdit()->setCursorPosition(0); });
  connect(combo->lineEdit(), &QLineEdit::textEdited, this,
          [this, day] { day ? cmbTempDay_Change() : cmbTempNight_Change(); });
}

void F_Detailed::supplyClick(QComboBox* combo, QLineEdit* temperature) {
  if (combo->currentIndex() > 0) {
    temperature->setVisible(true);
    if (temperature->text().isEmpty()) temperature->setText(QStringLiteral("17"));
  } else if (combo->currentIndex() == 0) {
    temperature->setVisible(false);
  }
  ShadeDefs::ComboTextGuard = combo->currentText();
}

void F_Detailed::supplyChange(QComboBox* combo) {
  if (combo->currentText() != ShadeDefs::ComboTextGuard) combo->setEditText(ShadeDefs::ComboTextGuard);
}

void F_Detailed::cmbTempDay_GotFocus() { ShadeDefs::ComboTextGuard = cmbTempDay->currentText(); }
void F_Detailed::cmbTempNight_GotFocus() { ShadeDefs::ComboTextGuard = cmbTempNight->currentText(); }
void F_Detailed::cmbTempDay_Click() { supplyClick(cmbTempDay, FVT1); }
void F_Detailed::cmbTempNight_Click() { supplyClick(cmbTempNight, FVT2); }
void F_Detailed::cmbTempDay_Change() { supplyChange(cmbTempDay); }
void F_Detailed::cmbTempNight_Change() { supplyChange(cmbTempNight); }

void F_Detailed::SetDayHour(QLabel* label, const QString& hour) {
  label->setText(hour);
  if (label == mbDayTimeSt) mbDayTimeSt_Change();
  if (label == mbDayTimeSl) mbDayTimeSl_Change();
}

void F_Detailed::mbDayTimeSl_Change() {
  auto hour = [](const QLabel* l) { return Shade::ParseDecimal(l->text().toStdString()); };
  if (hour(mbDayTimeSl) < hour(mbDayTimeSt)) mbDayTimeSl->setText(mbDayTimeSt->text());
  setDaytimeHeading();
}

void F_Detailed::mbDayTimeSt_Change() {
  auto hour = [](const QLabel* l) { return Shade::ParseDecimal(l->text().toStdString()); };
  if (mbDayTimeSl->text().isEmpty() || hour(mbDayTimeSl) < hour(mbDayTimeSt)) mbDayTimeSl->setText(mbDayTimeSt->text());
  setDaytimeHeading();
}

// The daytime heading names the hours the calculation takes as daytime
// (the room's schedule follows them as the supply air does).
void F_Detailed::setDaytimeHeading() {
  auto* heading = findChild<QLabel*>(QStringLiteral("Heading_D"));
  if (!heading) return;
  heading->setText(QString(28, QLatin1Char('-')) + text(540).trimmed() + QStringLiteral(" (") +
                   mbDayTimeSt->text().trimmed() + QLatin1Char('-') + mbDayTimeSl->text().trimmed() +
                   QLatin1Char(')') + QString(26, QLatin1Char('-')));
}

void F_Detailed::DataSummary_Click() {
  DesignSummary::Open(2, 8);
  // The forms the summary read keep their own size in the shared pair.
  Shade::RememberFormSize(*this);
}

void F_Detailed::Command1_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999);
}

void F_Detailed::FormulärHjälp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12161);
}

void F_Detailed::bCancel_Click() {
  TORVE1::AbortRequested = true;
  unsetCursor();
}

void F_Detailed::bOK_Click() {
  Shade::DeleteRunCases();
  ThermLoad::Unload();
  Surface::Unload();
  for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(false);
  hide();
  Unload();
}

void F_Detailed::cbInternalLoad_Click() {
  DetaildIntLoad::ShowDialog();
  Shade::RememberFormSize(*this);
}

bool F_Detailed::SwitchableGlass() { return Shade::FirstGlassSwitchable(); }

void F_Detailed::loadControlPanel() {
  if (SwitchableGlass()) {
    SmartT->setText(text(445));
    SmartT->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{TShading4, OutShd[4], ToutShd[0], ToutShd[1], OutShd[2], TYesNo,
                                                      TColon, Reglering, SchdName, SchdName2, Cntrltext})
      w->setVisible(false);
    Reglering->setEnabled(false);
    Control->setEnabled(true);
    Control->setVisible(true);
    VWaTT->setVisible(true);
    TVwatt->setVisible(true);
    VWaTT->setText(QString::number(Shade::SmartLevel));
    return;
  }
  GetWSSTATE();
  const auto& layers = State.WSLayer;
  const bool noDevice = layers[1].productId <= 0 && layers[2].productId <= 0 && layers[3].productId <= 0;
  const bool fixedExterior = layers[1].productId > 0 && (layers[1].kind == 4 || layers[1].kind == 6);
  if (!noDevice && !fixedExterior) {
    // A device that can be controlled: the control line as the schedule
    // switch sets it (the case's threshold kept), and the labels from it.
    Controls::FollowActiveSchedule();
    GetSCSTATE();  // the form's control record as written
    return;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{TYesNo, TColon, Control, Cntrltext, VWaTT, TVwatt, SchdName,
                                                    SchdName2})
    w->setVisible(false);
  Control->setEnabled(false);
  Reglering->setEnabled(false);
  GetSCSTATE();
  State.SCState[1].State = -1;
  State.SCState[2].State = -1;
  State.WriteSCSTATE();
}

void F_Detailed::Control_Click() {
  auto show = [](auto& form) {
    TORVE1::PlaceFormAt(form, 30, 30);
    Dialogs::ShowModal(form);
  };
  if (SwitchableGlass()) {
    show(SmartControl::Load());
    SmartControl::Unload();
  } else {
    show(SolarControl::Load());
    SolarControl::Unload();
  }
}

void F_Detailed::Reglering_Click() { Controls::OpenScheduleEditor(); }

void F_Detailed::cbTest_Click() {
  const double volume = Shade::ParseDecimal(Shade::ReadCaseParameter("Volume", "1"));
  readResults(volume, volume, true);
  IncreaseProgress();
  ShowResults(period_);
  IncreaseProgress();
  unsetCursor();
  CalcRun::OpenRunCase("temporar");
}

void F_Detailed::reject() {
  if (running_) return;
  bOK_Click();
}


// ---- Results ------------------------------------------------------------------------

double F_Detailed::PVModuleArea() {
  if (ShadeDefs::PVData[0] > 0) return ShadeDefs::PVData[0];
  // Not set by the PV form in this session: the case's PV surfaces.
  auto table = std::make_unique<TORVE1::ElementTable>();
  int count = 0;
  TORVE1::ReadSurfaceInp(*table, count, TORVE1::CasePath);
  double area = 0;
  for (int i = 1; i <= count && i <= TORVE1::kMaxElements; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::string name = TORVE1::Trim(table->names[k]);
    if (name != "XPVup" && name != "XPVdown") continue;
    const auto& a = table->attributes[k];
    area += Shade::ParseDecimal(a[TORVE1::SurfaceAttr::DimA]) * Shade::ParseDecimal(a[TORVE1::SurfaceAttr::DimB]);
  }
  return area;
}

void F_Detailed::ShowResults(const Shade::PeriodValues& p) {
  // 1: the summary boxes.
  tbMaxCool->setText(formatted(p.MaxCoolWithShade, "0 W"));
  tbMaxNoCool->setText(formatted(p.MaxCoolNoShade, "0 W"));
  tbMaxNoHeat->setText(formatted(p.MaxHeatNoShade, "0 W"));
  tbMaxHeat->setText(formatted(p.MaxHeatWithShade, "0 W"));
  tbHeat->setText(formatted(p.HeatEnergyWithShade / 1000, "0 kWh"));
  tbCool->setText(formatted(p.CoolEnergyWithShade / 1000, "0 kWh"));
  tbHeatNoShade->setText(formatted(p.HeatEnergyNoShade / 1000, "0 kWh"));
  tbCoolNoShade->setText(formatted(p.CoolEnergyNoShade / 1000, "0 kWh"));
  tbCoolDiff->setText(formatted((p.CoolEnergyWithShade - p.CoolEnergyNoShade) / 1000, "0 kWh"));
  tbHeatDiff->setText(formatted((p.HeatEnergyWithShade - p.HeatEnergyNoShade) / 1000, "0 kWh"));
  // 3, 4.
  showPreHeating();
  showPV();
  // 5: the design days.
  const Shade::EnergyProgramResults& r = ShadeDefs::EnergyResults;
  fillDesignDayChart(*ChartDEFPower, r.DesignDayPower, QStringLiteral("W"));
  fillDesignDayChart(*ChartDEFUTemp, r.DesignDayTemp, QString(QChar(0x00BA)) + QLatin1Char('C'));
  fillDesignDayChart(*ChartDEFSolar, r.DesignDaySolar, QStringLiteral("W"));
  // 6.
  fillDailyAndDurationCharts();
}

namespace {

// The month names a monthly chart labels its rows with, by language.
QString monthName(int month) {
  static constexpr const char* kSwedish[] = {"Jan", "Feb", "Mar", "Apr", "Maj", "Juni",
                                             "Juli", "Aug", "Sep", "Okt", "Nov", "Dec"};
  static constexpr const char* kEnglish[] = {"Jan", "Feb", "Mar", "Apr", "May", "June",
                                             "July", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month < 1 || month > 12) return {};
  if (TORVE1::LanguageIndex == 1) return QString::fromLatin1(kSwedish[month - 1]);
  if (TORVE1::LanguageIndex == 2) return QString::fromLatin1(kEnglish[month - 1]);
  return {};
}

// A monthly bar chart: rows 1-12 labelled by month, kWh against the month.
void monthlyBars(Charts::ChartControl& chart, int columns) {
  chart.setVisible(true);
  chart.SetChartType(Charts::ChartType::Bar2D);
  chart.SetRowCount(12);
  chart.SetColumnCount(columns);
  for (int m = 1; m <= 12; ++m) chart.SetRowLabel(m, monthName(m));
  Charts::Axis& y = chart.axis(Charts::AxisId::Y);
  y.title = QStringLiteral("kWh");
  y.titleSize = 10;
  Charts::Axis& x = chart.axis(Charts::AxisId::X);
  x.title = text(198);
  x.titleSize = 10;
  Charts::Legend& legend = chart.legend();
  legend.size = 8;
  legend.location = Charts::LegendLocation::Right;
  legend.alignment = Charts::TextAlignment::Centre;
}

}  // namespace

void F_Detailed::showPreHeating() {
  const Shade::EnergyProgramResults& r = ShadeDefs::EnergyResults;
  PreHeatChart->SetTakesMouseInput(false);
  Label11->setText(text(384) + QLatin1Char(' ') + text(383).toLower() + QLatin1Char(':'));

  // Label7: the inlet air's temperature by day and by night and weekend.
  const bool swedish = TORVE1::LanguageIndex == 1;
  const QString words = text(341);
  const QString w1 = (swedish ? TextColumns(words, 1, 8) : TextColumns(words, 1, 10)).toLower();
  const QString w2 = (swedish ? TextColumns(words, 9, 14) : TextColumns(words, 12, 18)).toLower();
  const QString w3 = (swedish ? TextColumns(words, 16, 19) : TextColumns(words, 20, 24)).toLower();
  const QString w4 = (swedish ? TextColumns(words, 21, 24) : TextColumns(words, 26, 32)).toLower();
  const QString set = text(387);
  auto temperature = [](const QLineEdit* box) {
    return QString::fromStdString(vb::Str(Shade::ParseDecimal(box->text().toStdString())));
  };
  const QString dayPart = w1 + w2 + QLatin1Char(' ') + set + QLatin1Char(' ') + temperature(FVT1) +
                          QStringLiteral(" °C");
  const QString nightPart = w1 + w3 + QLatin1Char('/') + w4 + QLatin1Char(' ') + set + QLatin1Char(' ') +
                            temperature(FVT2) + QStringLiteral(" °C");
  const bool day = cmbTempDay->currentIndex() >= 1, night = cmbTempNight->currentIndex() >= 1;
  QString caption = text(386);
  if (!day && !night) caption += QLatin1Char(' ') + text(276).toLower();
  if (day && night) caption += QLatin1Char(' ') + dayPart + QStringLiteral("; ") + nightPart;
  if (day && !night) caption += QLatin1Char(' ') + dayPart;
  if (!day && night) caption += QLatin1Char(' ') + nightPart;
  Label7->setText(caption);

  Label9->setText(text(382));
  Label10->setText(text(385));
  EFV->setText(formatted(r.PreHeatEnergy / 1000, "0 kWh"));
  EFK->setText(formatted(std::fabs(r.PreCoolEnergy) / 1000, "0 kWh"));

  // Pre-heating in column 1, pre-cooling in column 3; column 2 stays empty.
  Charts::ChartControl& c = *PreHeatChart;
  monthlyBars(c, 3);
  for (int m = 1; m <= 12; ++m) {
    const auto& month = r.PreHeatMonthly[static_cast<std::size_t>(m)];
    c.SetData(m, 1, month[1]);
    c.SetData(m, 2, 0);
    c.SetData(m, 3, month[2]);
  }
  c.SetSeriesHidden(2, true);
  c.SetPen(1, {QColor(255, 0, 0)});
  c.SetPen(3, {QColor(0, 0, 255)});
  c.SetColumnLabel(1, text(382));
  c.SetColumnLabel(3, text(385));
  c.SetTitle(text(383), 10);
  c.legend().visible = true;
  c.Refresh();
}

void F_Detailed::showPV() {
  if (ShadeDefs::PVAwning != 1) return;
  const Shade::EnergyProgramResults& r = ShadeDefs::EnergyResults;
  Mod_SStab(7, 1);
  PVTitle->setText(text(482));
  PV1T->setText(text(493));
  PVareaT->setText(text(491));
  PVspT->setText(text(492));
  PVMvgT->setText(text(494));
  const double area = PVModuleArea();
  PV1V->setText(formatted(r.PVEnergy / 1000, "0 kWh"));
  PVareaV->setText(formatted(area, "#0.00  ") + QStringLiteral("m2"));
  // No module area or no sun on the modules: no quotient to show.
  PVSPV->setText(area > 0 ? formatted(r.PVEnergy / (area * 1000), "0 kWh/m2") : QStringLiteral("-"));
  PVMvgV->setText(r.PVSolarEnergy > 0 ? formatted(r.PVEnergy / r.PVSolarEnergy, "##0.0 %") : QStringLiteral("-"));

  Charts::ChartControl& c = *PVchart;
  monthlyBars(c, 1);
  for (int m = 1; m <= 12; ++m) c.SetData(m, 1, r.PVMonthly[static_cast<std::size_t>(m)]);
  c.SetPen(1, {QColor(0, 160, 0)});
  c.SetColumnLabel(1, QStringLiteral("PV output"));
  c.SetTitle(QString(), 10);
  c.legend().visible = false;
  c.Refresh();
}

void F_Detailed::fillDesignDayChart(Charts::ChartControl& c, const std::array<std::array<double, 3>, 25>& table,
                                    const QString& yTitle) {
  const int mode = ShadeDefs::DesignDayMode;
  const bool heating = mode == 1 || mode == 3, cooling = mode == 2 || mode == 3;
  c.setVisible(true);
  c.SetChartType(Charts::ChartType::XY2D);
  c.SetRowCount(24);
  c.SetColumnCount(mode == 3 ? 4 : 2);
  const int k = mode == 3 ? 3 : 1;
  for (int h = 1; h <= 24; ++h) {
    const auto& hour = table[static_cast<std::size_t>(h)];
    if (heating) {
      c.SetData(h, 1, h);
      c.SetData(h, 2, hour[1]);
    }
    if (cooling) {
      c.SetData(h, k, h);
      c.SetData(h, k + 1, hour[2]);
    }
  }
  if (heating) c.SetPen(1, {QColor(255, 0, 0), Charts::PenStyle::Solid, 30});
  if (cooling) c.SetPen((k + 1) / 2, {QColor(0, 0, 255), Charts::PenStyle::Dash, 40});
  for (int s = 1; s <= 2; ++s) c.SetSeriesHidden(s, false);
  Charts::Axis& y = c.axis(Charts::AxisId::Y);
  y.title = yTitle;
  y.titleSize = 12;
  y.automatic = true;
  Charts::Axis& x = c.axis(Charts::AxisId::X);
  x.title = text(226);
  x.titleSize = 12;
  x.automatic = false;
  x.minimum = 1;
  x.maximum = 24;
  x.majorDivisions = 23;
  if (&c == ChartDEFUTemp) {
    // The hour axis at the bottom also below 0 degrees.
    x.crossesAt = -999999;
    y.crossesAt = -999999;
  }
  Charts::Legend& legend = c.legend();
  legend.visible = true;
  legend.size = 10;
  legend.location = Charts::LegendLocation::Top;
  legend.alignment = Charts::TextAlignment::Centre;
  if (heating) c.SetSeriesLabel(1, text(229));
  if (cooling) c.SetSeriesLabel((k + 1) / 2, text(230));
  c.Refresh();
}

void F_Detailed::fillDailyAndDurationCharts() {
  using H = Shade::HourlyResult;
  using D = Shade::DailyResult;
  const QString with = text(SwitchableGlass() ? 447 : 212);
  const QString without = text(SwitchableGlass() ? 446 : 208);
  const int days = DailyResults.empty() ? 0 : static_cast<int>(DailyResults.size()) - 1;
  const int hours = HourlyResults.empty() ? 0 : static_cast<int>(HourlyResults.size()) - 1;

  struct Series {
    std::function<double(int)> y;  // row i -> value
    QString label;
    Charts::Pen pen;
  };
  auto daily = [this](int field) {
    return [this, field](int i) { return DailyResults[static_cast<std::size_t>(i)][field]; };
  };
  // Row i of a duration curve: the i-th largest value.
  auto duration = [this, hours](int field) {
    return [this, field, hours](int i) { return HourlyResults[static_cast<std::size_t>(hours - i + 1)][field]; };
  };
  const Charts::Pen redSolid{QColor(255, 0, 0), Charts::PenStyle::Solid, 30};
  const Charts::Pen blueSolid{QColor(0, 0, 255), Charts::PenStyle::Solid, 30};
  const Charts::Pen darkBlueDash{QColor(0, 60, 170), Charts::PenStyle::Dash, 40};
  const QString heat = text(229) + QLatin1Char(' '), cool = text(230) + QLatin1Char(' ');
  const QString temp = text(225) + QLatin1Char(' '), solar = text(227) + QLatin1Char(' ');
  const QString day = text(228), hourAxis = text(226);

  auto fill = [](Charts::ChartControl& c, int rows, const std::vector<Series>& series, const QString& yTitle,
                 const QString& xTitle, double titleSize, bool durationCurve, bool crossAtCorner) {
    c.setVisible(true);
    c.SetChartType(Charts::ChartType::XY2D);
    c.SetRowCount(rows);
    c.SetColumnCount(2 * static_cast<int>(series.size()));
    for (int i = 1; i <= rows; ++i)
      for (std::size_t s = 0; s < series.size(); ++s) {
        const int x = 2 * static_cast<int>(s) + 1;
        c.SetData(i, x, i);
        c.SetData(i, x + 1, series[s].y(i));
      }
    for (std::size_t s = 0; s < series.size(); ++s) {
      c.SetPen(static_cast<int>(s) + 1, series[s].pen);
      c.SetSeriesHidden(static_cast<int>(s) + 1, false);
      c.SetSeriesLabel(static_cast<int>(s) + 1, series[s].label);
    }
    Charts::Axis& y = c.axis(Charts::AxisId::Y);
    y.title = yTitle;
    y.titleSize = titleSize;
    y.automatic = true;
    Charts::Axis& x = c.axis(Charts::AxisId::X);
    x.title = xTitle;
    x.titleSize = titleSize;
    x.automatic = false;
    if (durationCurve) {
      x.minimum = 0;
      x.maximum = 8800;
      x.majorDivisions = static_cast<int>(vb::Round(x.maximum, 0)) / 1100;
    } else {
      x.minimum = 1;
      x.maximum = std::max(rows, 2);
      x.majorDivisions = std::clamp(rows - 1, 1, 12);
      x.labelDecimals = 0;  // day numbers
    }
    if (crossAtCorner) {
      x.crossesAt = -999999;
      y.crossesAt = -999999;
    }
    Charts::Legend& legend = c.legend();
    legend.visible = true;
    legend.location = Charts::LegendLocation::Top;
    legend.size = 10;
    legend.alignment = Charts::TextAlignment::Centre;
  };

  fill(*chartEnergy, days,
       {{daily(D::HeatWithShadeDay), heat + with, redSolid},
        {daily(D::HeatNoShadeDay), heat + without, {QColor(255, 0, 255), Charts::PenStyle::Dash, 40}},
        {daily(D::CoolWithShadeDay), cool + with, blueSolid},
        {daily(D::CoolNoShadeDay), cool + without, darkBlueDash}},
       QStringLiteral("Wh/") + day, day, 12, false, false);
  fill(*chartSunIn, days,
       {{daily(D::SolarInWithShadeDay), solar + with, redSolid}, {daily(D::SolarInNoShadeDay), solar + without, blueSolid}},
       text(227) + QStringLiteral(" Wh/") + day, day, 10, false, false);
  fill(*chartEnergyHisto, hours,
       {{duration(H::HeatWithShadeSorted), heat + with, redSolid},
        {duration(H::HeatNoShadeSorted), heat + without, {QColor(250, 0, 250), Charts::PenStyle::Dash, 40}},
        {duration(H::CoolWithShadeSorted), cool + with, blueSolid},
        {duration(H::CoolNoShadeSorted), cool + without, darkBlueDash}},
       QStringLiteral("Wh/h"), hourAxis, 12, true, false);
  fill(*chartTempHisto, hours,
       {{duration(H::TempWithShadeSorted), temp + with, redSolid}, {duration(H::TempNoShadeSorted), temp + without, blueSolid}},
       QStringLiteral("°C"), hourAxis, 12, true, true);
  const QString opWith = SwitchableGlass() ? QStringLiteral("Op. ") + text(225).toLower() + QLatin1Char(' ') + with
                                           : QStringLiteral("Op. ") + (temp + with).toLower();
  const QString opWithout = SwitchableGlass()
                                ? QStringLiteral("Op. ") + text(225).toLower() + QLatin1Char(' ') + without
                                : QStringLiteral("Op. ") + (temp + without).toLower();
  fill(*ChartOpTempHisto, hours,
       {{duration(H::OpTempWithShadeSorted), opWith, redSolid}, {duration(H::OpTempNoShadeSorted), opWithout, blueSolid}},
       QStringLiteral("°C"), hourAxis, 12, true, true);
  // The curves without the device start hidden.
  for (Charts::ChartControl* c : {chartEnergy, chartEnergyHisto}) {
    c->SetSeriesHidden(2, true);
    c->SetSeriesHidden(4, true);
  }
  for (Charts::ChartControl* c : {chartEnergy, chartSunIn, chartEnergyHisto, chartTempHisto, ChartOpTempHisto})
    c->Refresh();
}

// ---- Chart interaction ------------------------------------------------------------

void F_Detailed::CheckPower_Click() {
  ChartDEFPower->setVisible(true);
  ChartDEFUTemp->setVisible(false);
  ChartDEFSolar->setVisible(false);
}

void F_Detailed::CheckOut_Click() {
  ChartDEFPower->setVisible(false);
  ChartDEFUTemp->setVisible(true);
  ChartDEFSolar->setVisible(false);
}

void F_Detailed::CheckSolar_Click() {
  ChartDEFPower->setVisible(false);
  ChartDEFUTemp->setVisible(false);
  ChartDEFSolar->setVisible(true);
}

// Series `series` of chartEnergy follows box 0, of chartEnergyHisto box 1.
void F_Detailed::showCurves(int series, const std::array<QCheckBox*, 2>& boxes) {
  chartEnergy->SetSeriesHidden(series, !boxes[0]->isChecked());
  chartEnergyHisto->SetSeriesHidden(series, !boxes[1]->isChecked());
  chartEnergy->Refresh();
  chartEnergyHisto->Refresh();
}

void F_Detailed::chkHeatwithShade_Click() { showCurves(1, chkHeatwithShade); }
void F_Detailed::chkHeatnoShade_Click() { showCurves(2, chkHeatnoShade); }
void F_Detailed::chkCoolWithShade_Click() { showCurves(3, chkCoolWithShade); }
void F_Detailed::chkCoolnoShade_Click() { showCurves(4, chkCoolnoShade); }

void F_Detailed::AskTempHistoRange() {
  // An answer read with a point, rounded halves to even, within 16 bits.
  auto whole = [](const QString& answer) {
    const double value = TORVE1::SafeVal(answer.trimmed().toStdString()).value_or(0.0);
    return static_cast<int>(vb::CInt(std::clamp(value, -32768.0, 32767.0)));
  };
  const QString first = Dialogs::InputBox(QStringLiteral("Min värde"), QString(), QStringLiteral("0"));
  int minimum = first.isEmpty() ? -1 : whole(first);
  const QString second = Dialogs::InputBox(QStringLiteral("Max värde"), QString(), QStringLiteral("1000"));
  int maximum = 0;
  if (second.isEmpty())
    minimum = -1;
  else
    maximum = whole(second);
  if (minimum < 0) return;
  Charts::Axis& x = chartTempHisto->axis(Charts::AxisId::X);
  x.automatic = false;
  x.minimum = minimum;
  x.maximum = maximum;
  x.majorDivisions = 10;
  chartTempHisto->Refresh();
}

// ---- Printing -----------------------------------------------------------------------

void F_Detailed::dressForPaper() {
  for (QWidget* box : std::initializer_list<QWidget*>{Text1[3], Text1[1], Text1[0]}) {
    setBackground(box, kPaperBox);
    box->setEnabled(true);
  }
  for (QLineEdit* box : SummaryBoxes()) {
    setBackground(box, kPaperBox);
    box->setEnabled(true);
  }
  Frame2->setVisible(false);
  for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{bCancel, bOK, Comfort, LabComfort}) w->setVisible(false);
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  Label2->setText(text(264) + locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" / ") +
                  locale.toString(now.time(), QLocale::ShortFormat));
  Corvanedok->setText(QStringLiteral("Corvane "));
  Label2->setVisible(true);
  Corvanedok->setVisible(true);
}

void F_Detailed::undressFromPaper() {
  Frame2->setVisible(true);
  for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{bCancel, bOK, Comfort, LabComfort}) w->setVisible(true);
  Label2->setVisible(false);
  Corvanedok->setVisible(false);
  for (QWidget* box : std::initializer_list<QWidget*>{Text1[3], Text1[1], Text1[0]}) {
    setBackground(box, kRestoredBox);
    box->setEnabled(false);
  }
  for (QLineEdit* box : SummaryBoxes()) {
    setBackground(box, kRestoredBox);
    box->setEnabled(false);
  }
}

void F_Detailed::bPrint_Click() {
  dressForPaper();
  FormPrint::PrintResultForm(*this, [this] {
    for (Charts::ChartControl* c : ResultCharts) c->Refresh();
  });
  undressFromPaper();
}

// ---- Hourly export -------------------------------------------------------------------

void F_Detailed::bSave_Click() { SaveDetailed::ShowDialog(); }

std::string F_Detailed::HourlyExportText(const std::vector<Shade::HourlyResult>& hourly, const Ticks& ticked,
                                         bool switchableGlass) {
  using H = Shade::HourlyResult;
  const QString w = text(switchableGlass ? 447 : 212), n = text(switchableGlass ? 446 : 208);
  const QString t212 = text(212), t208 = text(208);
  struct Column {
    QString head;
    int field;
    const char* pattern;
  };
  const QString celsius = QStringLiteral(" (°C)"), watts = QStringLiteral(" (W)");
  auto heads = [&](const QString& x) {
    return std::vector<Column>{
        {text(268) + QLatin1Char(' ') + x + watts, 0, "0.0"},
        {text(269) + QLatin1Char(' ') + x + watts, 0, "0.0"},
        {text(270) + QLatin1Char(' ') + x + celsius, 0, "0.00"},
        {text(325) + QLatin1Char(' ') + (text(270) + QLatin1Char(' ') + x).toLower() + celsius, 0, "0.00"},
        {text(271) + QLatin1Char(' ') + text(227) + QLatin1Char(' ') + x + watts, 0, "0.0"}};
  };
  auto sortedHeads = [&](const QString& x) {
    return std::vector<Column>{
        {text(273) + QLatin1Char(' ') + x + watts, 0, "0.0"},
        {text(274) + QLatin1Char(' ') + x + watts, 0, "0.0"},
        {text(275) + QLatin1Char(' ') + x + celsius, 0, "0.0"},
        {text(433) + QLatin1Char(' ') + (text(270) + QLatin1Char(' ') + x).toLower() + celsius, 0, "0.00"}};
  };
  // By tick, in the order of the table.
  std::vector<std::vector<Column>> columns(TickCount);
  auto put = [&columns](int tick, Column c, int field) {
    c.field = field;
    columns[static_cast<std::size_t>(tick)].push_back(std::move(c));
  };
  const auto withHeads = heads(w), noHeads = heads(n), withSorted = sortedHeads(w), noSorted = sortedHeads(n);
  const int plain[5] = {H::HeatWithShade, H::CoolWithShade, H::TempWithShade, H::OpTempWithShade, H::SolarInWithShade};
  const int plainNo[5] = {H::HeatNoShade, H::CoolNoShade, H::TempNoShade, H::OpTempNoShade, H::SolarInNoShade};
  const int sorted[4] = {H::HeatWithShadeSorted, H::CoolWithShadeSorted, H::TempWithShadeSorted,
                         H::OpTempWithShadeSorted};
  const int sortedNo[4] = {H::HeatNoShadeSorted, H::CoolNoShadeSorted, H::TempNoShadeSorted, H::OpTempNoShadeSorted};
  for (int k = 0; k < 5; ++k) {
    put(TickHeatWith + k, withHeads[static_cast<std::size_t>(k)], plain[k]);
    put(TickHeatNo + k, noHeads[static_cast<std::size_t>(k)], plainNo[k]);
  }
  for (int k = 0; k < 4; ++k) {
    put(TickHeatWithSorted + k, withSorted[static_cast<std::size_t>(k)], sorted[k]);
    put(TickHeatNoSorted + k, noSorted[static_cast<std::size_t>(k)], sortedNo[k]);
  }
  put(TickOutdoor, {text(276) + celsius, 0, "0.0"}, H::OutdoorTemp);
  put(TickGlobal, {text(277) + QLatin1Char(' ') + text(227) + QStringLiteral("W/m2"), 0, "0.0"}, H::GlobalSolar);
  static constexpr const char* kSurfaces[10] = {"Floor", "Ceiling", "LeftW", "RightW", "OWdown",
                                                "OWup",  "OWleft",  "OWright", "Window", "Back"};
  for (int k = 1; k <= 10; ++k) {
    const QString name = QString::fromLatin1(kSurfaces[k - 1]) + QLatin1Char(' ');
    put(TickSurfWith, {name + t212 + celsius, 0, "0.0"}, 18 + 2 * k);
    put(TickSurfNo, {name + t208 + celsius, 0, "0.0"}, 19 + 2 * k);
  }
  put(TickAirSpeed, {text(461) + QLatin1Char(' ') + t212 + QStringLiteral(" (m/s)"), 0, "0.0"}, H::AirSpeedWithShade);
  put(TickAirSpeed, {text(461) + QLatin1Char(' ') + t208 + QStringLiteral(" (m/s)"), 0, "0.0"}, H::AirSpeedNoShade);
  put(TickPV, {text(482) + QLatin1Char(' ') + t212 + watts, 0, "0.0"}, H::PVPower);

  // The table's order of the tick boxes.
  static constexpr int kOrder[TickCount] = {
      TickHeatWith, TickCoolWith, TickTempWith, TickOpTempWith, TickSolarWith, TickHeatNo, TickCoolNo, TickTempNo,
      TickOpTempNo, TickSolarNo, TickHeatWithSorted, TickCoolWithSorted, TickTempWithSorted, TickOpTempWithSorted,
      TickHeatNoSorted, TickCoolNoSorted, TickTempNoSorted, TickOpTempNoSorted, TickOutdoor, TickGlobal,
      TickSurfWith, TickSurfNo, TickAirSpeed, TickPV};
  std::vector<const Column*> chosen;
  for (int tick : kOrder)
    if (ticked[static_cast<std::size_t>(tick)])
      for (const Column& c : columns[static_cast<std::size_t>(tick)]) chosen.push_back(&c);

  const char separator = TORVE1::SystemDecimalSeparator();
  std::string out = platform::toCp1252(text(272));
  for (const Column* c : chosen) out += "\t" + platform::toCp1252(c->head);
  out += "\r\n";
  for (std::size_t i = 1; i < hourly.size(); ++i) {
    out += vb::Format(static_cast<double>(i), "0", separator);
    for (const Column* c : chosen) out += "\t" + vb::Format(hourly[i][c->field], c->pattern, separator);
    out += "\r\n";
  }
  return out;
}

bool F_Detailed::WriteToFile(const QString& fileName, std::string* error) {
  Ticks ticked{};
  if (SaveDetailed* dialog = SaveDetailed::Loaded()) ticked = dialog->Ticked();
  const fs::path file = fileName.toStdString();
  return platform::writeFileAtomic(platform::resolveForWrite(file),
                                   HourlyExportText(HourlyResults, ticked, SwitchableGlass()), error);
}

// ---- The internal-load guide ----------------------------------------------------

DetaildIntLoad::DetaildIntLoad() {
  FormWidgets::setUpFrame(*this, "DetaildIntLoad", QStringLiteral("Guide för internlast"));
  auto* layout = new QGridLayout;
  int row = 0;
  auto caption = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto box = [this](QLineEdit*& member, const char* name, bool display) {
    member = new QLineEdit(this);
    member->setObjectName(QString::fromLatin1(name));
    member->setReadOnly(display);
    member->setAlignment(Qt::AlignRight);
    member->setFixedWidth(twipsToPixels(1440));
    if (display) {
      member->setFocusPolicy(Qt::NoFocus);
      FormPrint::SetBoxBackground(*member, kRestoredBox);
    }
    return member;
  };
  auto count = [&](QLineEdit*& member, const char* name, UpDown*& upDown, const char* upDownName, QLineEdit* display,
                   const char* captionName, const QString& captionText) {
    layout->addWidget(caption(captionName, captionText), row, 0);
    auto* input = new QHBoxLayout;
    input->setSpacing(0);
    input->addWidget(box(member, name, false));
    member->setFixedWidth(twipsToPixels(900));
    upDown = new UpDown(this, *member);
    upDown->setObjectName(QString::fromLatin1(upDownName));
    upDown->setFixedSize(twipsToPixels(240), twipsToPixels(300));
    upDown->Min = 0;
    upDown->Max = 100;
    upDown->Increment = 1;
    input->addWidget(upDown);
    input->addStretch();
    layout->addLayout(input, row, 1);
    layout->addWidget(display, row++, 2);
  };
  box(mebPeopleWattpm2, "mebPeopleWattpm2", true);
  box(mebComputerWattpm2, "mebComputerWattpm2", true);
  box(mebLightingWattpm2, "mebLightingWattpm2", true);
  box(mebSumWattpm2, "mebSumWattpm2", true);
  count(tbPeople, "tbPeople", UpDownPeople, "UpDownPeople", mebPeopleWattpm2, "Label1",
        QStringLiteral("Antal personer i rummet"));
  count(tbComputers, "tbComputers", UpDownComputers, "UpDownComputers", mebComputerWattpm2, "Label2",
        QStringLiteral("Antal datorer i rummet"));
  layout->addWidget(caption("Label3", QStringLiteral("Belysning")), row, 0);
  cbxLighting = new QComboBox(this);
  cbxLighting->setObjectName(QStringLiteral("cbxLighting"));
  cbxLighting->setEditable(true);
  cbxLighting->setInsertPolicy(QComboBox::NoInsert);
  cbxLighting->setCompleter(nullptr);
  cbxLighting->addItems({QStringLiteral("Standard kontor"), QStringLiteral("Energisnålt kontor")});
  layout->addWidget(cbxLighting, row, 1);
  layout->addWidget(mebLightingWattpm2, row++, 2);
  layout->addWidget(caption("Label4", QStringLiteral("Extra")), row, 0);
  {
    auto* extra = new QHBoxLayout;
    extra->setSpacing(4);
    extra->addWidget(box(mebExtraWattpm2, "mebExtraWattpm2", false));
    mebExtraWattpm2->setFixedWidth(twipsToPixels(900));
    mebExtraWattpm2->setMaxLength(4);
    extra->addWidget(caption("mebExtraWattpm2Unit", QStringLiteral("W/m2")));
    extra->addStretch();
    layout->addLayout(extra, row++, 1);
  }
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line, row++, 0, 1, 3);
  layout->addWidget(caption("Label5", QStringLiteral("Summa")), row, 0);
  layout->addWidget(mebSumWattpm2, row++, 2);
  cbOK = FormWidgets::makeButton(*this, "cbOK", QStringLiteral("OK"));
  cbOK->setDefault(true);
  cbCancel = FormWidgets::makeButton(*this, "cbCancel", QStringLiteral("Avbryt"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cbOK);
  buttons->addWidget(cbCancel);
  auto* outer = new QVBoxLayout;
  outer->addLayout(layout);
  outer->addSpacing(6);
  outer->addLayout(buttons);
  FormWidgets::finishLayout(*this, outer);
  tbPeople->setText(QStringLiteral("1"));
  tbComputers->setText(QStringLiteral("1"));
  connect(cbOK, &QPushButton::clicked, this, [this] { cbOk_Click(); });
  connect(cbCancel, &QPushButton::clicked, this, [this] { cbCancel_Click(); });
  // Any change of the counts (typing, the up-down controls, the loading)
  // and of the extra load recomputes the loads.
  for (QLineEdit* input : {tbPeople, tbComputers, mebExtraWattpm2})
    connect(input, &QLineEdit::textChanged, this, [this] {
      if (!loading_) UpdateLoads();
    });
  connect(mebExtraWattpm2, &QLineEdit::editingFinished, this, [this] { UpdateLoads(); });
  // The lighting list is locked: only its entries can be chosen.
  connect(cbxLighting, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) UpdateLoads();
    ShadeDefs::ComboTextGuard = cbxLighting->currentText();
  });
  auto* focus = new FocusHandler(cbxLighting, [this] { ShadeDefs::ComboTextGuard = cbxLighting->currentText(); });
  cbxLighting->installEventFilter(focus);
  cbxLighting->lineEdit()->installEventFilter(focus);
  connect(cbxLighting->lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (cbxLighting->currentText() != ShadeDefs::ComboTextGuard) cbxLighting->setEditText(ShadeDefs::ComboTextGuard);
  });
}

void DetaildIntLoad::resizeEvent(QResizeEvent* event) {
  LoadedForm<DetaildIntLoad>::resizeEvent(event);
  if (Shade::KeptFormHeight > 0 && loaded_) Shade::RestoreFormSize(*this);
}

void DetaildIntLoad::Form_Load() {
  loading_ = true;
  // 1, 2.
  Shade::RememberFormSize(*this);
  loaded_ = true;
  Dialogs::SetTitle(*this, text(201));
  auto caption = [this](const char* name, const QString& value) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(value);
  };
  caption("Label1", text(218));
  caption("Label2", text(219));
  caption("Label3", text(220));
  caption("Label4", text(221));
  caption("Label5", text(222));
  cbCancel->setText(text(42));
  cbOK->setText(text(246));
  cbxLighting->setItemText(0, text(266));
  cbxLighting->setItemText(1, text(267));

  // 3: the floor area and the volume from the element form, which stays loaded.
  Surface& surface = Surface::Load();
  Shade::SelectElementContaining(surface, "Floor");
  const double a = plainNumber(surface.A->text()), b = plainNumber(surface.B->text());
  Shade::SelectElementContaining(surface, "Ceiling");
  const double z = plainNumber(surface.Z->text());
  const float floor = static_cast<float>(a * b);
  Shade::FloorArea = floor;
  floorArea_ = floor;
  volume_ = static_cast<double>(floor) * z;
  // 4: with a point whatever the user's separator, so that every reader gets
  // the whole number.
  Shade::WriteCaseParameter("Volume", Shade::FormatDecimal(volume_, "0.00", "."));

  // 5: the stored inputs; the extra load is stored with its unit.
  tbComputers->setText(QString::fromStdString(Shade::ReadCaseParameter("NrofComputers", "1")));
  tbPeople->setText(QString::fromStdString(Shade::ReadCaseParameter("NrofPeople", "1")));
  const double lighting = plainNumber(QString::fromStdString(Shade::ReadCaseParameter("TypeofLighting", "0")));
  cbxLighting->setCurrentIndex(lighting == 1 ? 1 : 0);
  QString extra = QString::fromStdString(Shade::ReadCaseParameter("ExtraIntload", "0")).trimmed();
  if (extra.endsWith(QStringLiteral("W/m2"))) extra.chop(4);
  mebExtraWattpm2->setText(extra.trimmed());
  ShadeDefs::ComboTextGuard = cbxLighting->currentText();
  loading_ = false;
  // 6, 7.
  UpdateLoads();
  SetVentilationFlows();
}

void DetaildIntLoad::UpdateLoads() {
  auto perSquareMetre = [](double value) {
    return QString::fromStdString(Shade::FormatDecimal(value, "0.00", "")) + QStringLiteral(" W/m2");
  };
  // A room without a floor has no load per square metre (nothing is divided
  // by zero).
  auto perFloor = [this](double watts) { return floorArea_ > 0 ? watts / floorArea_ : 0.0; };
  mebComputerWattpm2->setText(perSquareMetre(perFloor(plainNumber(tbComputers->text()) * kComputerWatts)));
  mebPeopleWattpm2->setText(perSquareMetre(perFloor(plainNumber(tbPeople->text()) * kPersonWatts)));
  if (cbxLighting->currentIndex() == 0) mebLightingWattpm2->setText(perSquareMetre(10));
  if (cbxLighting->currentIndex() == 1) mebLightingWattpm2->setText(perSquareMetre(5));
  double sum = 0;
  for (const QLineEdit* item : {mebPeopleWattpm2, mebComputerWattpm2, mebLightingWattpm2, mebExtraWattpm2})
    sum += Shade::ParseDecimal(item->text().toStdString());
  mebSumWattpm2->setText(QString::fromStdString(Shade::FormatDecimal(sum, "0.00", "")) + QStringLiteral("  W/m2"));
}

void DetaildIntLoad::SetVentilationFlows() {
  F_Detailed* form = F_Detailed::Loaded();
  if (!form) return;
  const double people = Shade::ParseDecimal(tbPeople->text().toStdString());
  form->mbVent->setText(localNumber(people * 10 + 0.35 * floorArea_));
  form->mbInfiltration->setText(localNumber(0.35 * floorArea_));
}

void DetaildIntLoad::cbOk_Click() {
  Shade::WriteCaseParameter("NrofComputers", tbComputers->text().toStdString());
  Shade::WriteCaseParameter("NrofPeople", tbPeople->text().toStdString());
  Shade::WriteCaseParameter("TypeofLighting", cbxLighting->currentIndex());
  Shade::WriteCaseParameter("ExtraIntload", (mebExtraWattpm2->text() + QStringLiteral(" W/m2")).toStdString());
  // The detailed form's box holds the number; its unit stands beside it.
  if (F_Detailed* form = F_Detailed::Loaded())
    form->mbInLoad->setText(mebSumWattpm2->text().section(QLatin1Char(' '), 0, 0));
  SetVentilationFlows();
  Unload();
}

void DetaildIntLoad::cbCancel_Click() { Unload(); }
