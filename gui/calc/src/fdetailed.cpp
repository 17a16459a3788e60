/*
 * Builds the window of the detailed calculation, fills it from the case and the last run, checks
 * the inputs and prepares the result area. The constructor creates and names the widgets;
 * Form_Load then writes captions and values in steps, where a later step may overwrite an earlier
 * one. Many captions are found by object name, so those names are part of how the class works.
 * Guards in ShadeDefs keep programmed changes apart from the user's. One remembered window size is
 * shared with other forms and has to be taken again after they have been open.
 */
#include "calc/fdetailed.h"
#include "fdetailed_helpers.h"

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
using namespace DetailedForm;

// The left edge of the results (the summary boxes and the result tabs), in
// twips; the inputs' two groups lie to its left.
constexpr int kResultsX = 6780;

// ---- The form -----------------------------------------------------------------

F_Detailed::F_Detailed() {
  setObjectName(QStringLiteral("F_Detailed"));
  setWindowTitle(QStringLiteral("Detaljerad beräkning"));
  // With CustomizeWindowHint only the hints listed here apply, so the title bar gets no close
  // button. The form is left through bOK_Click, which reject() also calls.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QFont formFont = font();
  formFont.setPointSizeF(8);
  setFont(formFont);
  // The name is more than a label for debugging: setResultCaptions and Caption find the widget by
  // it. A renamed label raises no error there; it just keeps its old text or yields an empty
  // string.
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
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in an input box
    // would then press one of them.
    member->setAutoDefault(false);
  };

  // ---- The design data: site, orientation, ground reflectance, window ----
  label(this, QStringLiteral("Label1(15)"), 120, 120, 1500);
  label(this, QStringLiteral("Label1(3)"), 120, 450, 1500);
  label(this, QStringLiteral("Label3"), 120, 780, 1500, 450)->setWordWrap(true);
  // The index is both the place in Text1 and part of the object name. The three calls below fill
  // 3, 1 and 0, so the numbering does not follow the order on the form: site, orientation, window.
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
  // Lies exactly on top of TShading(4). loadControlPanel hides that heading and shows this one
  // when the glass is switchable, so the two must not be visible together.
  SmartT = label(this, QStringLiteral("SmartT"), 120, 1770, 3000, 255);
  SmartT->setFont(bold);
  SmartT->setVisible(false);
  for (std::size_t k = 0; k < ToutShd.size(); ++k) {
    const int top = 2040 + 330 * static_cast<int>(k);
    // The heading names position and kind ("Exterior venetian blind").
    ToutShd[k] = label(this, QStringLiteral("ToutShd(%1)").arg(k), 120, top, 2520);
    // The first row, at 2040 twips, holds box 4 and the next, at 2370, holds box 2. showDevices
    // relies on the same pairing when it writes a heading and its text.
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
  // Each group: caption, box, unit; the night group to the right, far
  // enough for the supply-air choice ("inställd temperatur") to show whole.
  constexpr int kGroupX[2] = {120, 3420};
  // Rows start at 3480 and are 300 apart, so row 9 would begin at 6180. The recovery line then
  // stands at 6240 and the hours at 6600, where the guide button ends at 6945, just above the
  // calculation group at 6960. One more row would run into that group.
  constexpr int kCaptionW = 1200, kBoxW = 840, kUnitW = 660, kRow0 = 3480, kStep = 300;
  auto rowTop = [](int row) { return kRow0 + row * kStep; };
  auto heading = [&](int group, const char* name, int row) {
    auto* l = label(this, QString::fromLatin1(name), kGroupX[group], rowTop(row), kCaptionW + kBoxW + kUnitW, 255);
    l->setFont(bold);
    return l;
  };
  // Creates caption, box and unit in one go. The unit label is named after its box with "Unit"
  // added, and WithUnit builds the same name to find it, so both places must keep to that rule.
  auto inputRow = [&](int group, int row, const char* caption, QLineEdit*& box, const char* name, const char* unit) {
    const int x = kGroupX[group];
    label(this, QString::fromLatin1(caption), x + 120, rowTop(row), kCaptionW - 120);
    lineBox(this, box, name, x + kCaptionW, rowTop(row), kBoxW, false);
    label(this, QString::fromLatin1(name) + QStringLiteral("Unit"), x + kCaptionW + kBoxW + 45, rowTop(row),
          kUnitW - 45)
        ->setText(QString::fromUtf8(unit));
  };
  for (const char* name : {"Heading_D", "Heading_N_H"}) {
    // The ninth character tells the groups apart: 'D' in "Heading_D" goes to the left column, 'N'
    // in "Heading_N_H" to the right.
    QLabel* h = heading(name[8] == 'D' ? 0 : 1, name, 0);
    h->setAlignment(Qt::AlignCenter);
    // Replaces the bold font that heading() has just set, since this line of dashes would become
    // wider in bold.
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
    // The list is 840 + 660 + 570 = 2070 twips wide. In the left group it ends at 120 + 1200 +
    // 2070 = 3390, just short of the right group at 3420, so it cannot grow without moving that
    // group.
    const int x = kGroupX[group];
    label(this, QString::fromLatin1(captionName), x + 120, rowTop(6), kCaptionW - 120);
    // Wider than box and unit, so that the longer choice is not cut off.
    combo = placeTwips(new QComboBox(this), x + kCaptionW, rowTop(6) - 15, kBoxW + kUnitW + 570, 300);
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
  // Its caption ("Värmeåtervinning") is longer than the others: its box
  // stands further right.
  constexpr int kRecoveryCaptionW = 1560;
  label(this, QStringLiteral("Label1(5)"), 120, lower, kRecoveryCaptionW - 60);
  lineBox(this, mbVVX, "mbVVX", kGroupX[0] + kRecoveryCaptionW, lower, kBoxW, false);
  label(this, QStringLiteral("mbVVXUnit"), kGroupX[0] + kRecoveryCaptionW + kBoxW + 45, lower, kUnitW - 45)
      ->setText(QStringLiteral("%"));
  label(this, QStringLiteral("InfiltrationCaption"), kGroupX[1] + 120, lower, kCaptionW - 120)
      ->setText(QStringLiteral("Infiltration"));
  Label17 = label(this, QStringLiteral("Label17"), kGroupX[1] + kCaptionW, lower, kBoxW + kUnitW);

  // The daytime hours, each stepped by its up-down control.
  const int hours = lower + 360;
  label(this, QStringLiteral("TDayHours"), 120, hours, kCaptionW);
  // The hours are plain labels, so they cannot be typed; they change through the up-down controls
  // or through SetDayHour. That is why no character check is needed for them.
  auto hour = [&](QLabel*& member, const char* name, int left, const char* text) {
    member = label(this, QString::fromLatin1(name), left, hours, 360);
    member->setText(QString::fromLatin1(text));
    member->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    member->setFrameShape(QFrame::Panel);
    member->setFrameShadow(QFrame::Sunken);
  };
  // The control is tied to its label when it is created, so hour() has to run first for the same
  // member. The range 0 to 23 limits stepping; that the end does not come before the start is kept
  // by the two Change handlers.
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
  // Connected only once both labels exist, because either handler reads the start as well as the
  // end.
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
  // These two share the area of the calculation group, which they would cover on screen. Form_Load
  // hides them once more.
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
    // A pointer to the member pointer, because the boxes do not exist yet when the table is made.
    // lineBox fills the member through it inside the loop.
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
    // Left column: label from 6780, 2700 wide, box from 9540 to 10800. Right column: starts at
    // 11040, with a wider label because its captions carry an added phrase, and its boxes end at
    // 16080.
    const int left = p.column == 0 ? kResultsX : kResultsX + 4260, top = 120 + 360 * p.row, labelWidth = p.column == 0 ? 2700 : 3720;
    SummaryLabels[k] = label(this, QString::fromLatin1(p.labelName), left, top, labelWidth);
    lineBox(this, *p.box, p.boxName, left + labelWidth + 60, top, 1260, true);
    (*p.box)->setAlignment(Qt::AlignRight);
    (*p.box)->setEnabled(false);
    setBackground(*p.box, kRestoredBox);
  }

  // Has to come before the connections: the option buttons, the check boxes and chartTempHisto are
  // created in there, and connect needs existing objects.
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
  // Hands these labels to Controls, which works with them from outside this class. The destructor
  // takes the entry back, so that no pointers to deleted labels remain.
  Controls::DetailedForm = {TYesNo, TColon, VWaTT, TVwatt, Cntrltext, SchdName, SchdName2};
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(FormulärHjälp, &QPushButton::clicked, this, [this] { FormulärHjälp_Click(); });
  // Unlike clicked, currentIndexChanged is raised by changes from code as well. Form_Load uses
  // that deliberately, together with ComfortSelectionGuard.
  connect(Comfort, &QComboBox::currentIndexChanged, this, [this] { Comfort_Click(); });
  connect(DataSummary, &QPushButton::clicked, this, [this] { DataSummary_Click(); });
  setLockedCombo(cmbTempDay);
  setLockedCombo(cmbTempNight);
  // clicked answers to the user and not to setChecked, so code can set the state of these buttons
  // without running the handlers.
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
  // The width leaves 120 twips to the right of the tabs, which end at 6780 + 11580 = 18360; the
  // height leaves the same below them, 9480 against 1980 + 7380.
  resize(twipsToPixels(kResultsX + 11700), twipsToPixels(9480));
}

// The eight result tabs: 0 temperature, 1 solar, 2 daily energy, 3 power
// duration, 4 operative temperature, 5 design days, 6 inlet air, 7 PV.
void F_Detailed::buildResultTabs() {
  SSTab2 = placeTwips(new QTabWidget(this), kResultsX, 1980, 11580, 7380);
  SSTab2->setObjectName(QStringLiteral("SSTab2"));
  // All eight tabs in one row without scroll buttons.
  SSTab2->setStyleSheet(QStringLiteral(
      "QTabBar::tab { padding: 3px 6px; margin-right: 1px; border: 1px solid #a0a0a0; border-bottom: none;"
      " background: #e4e4e4; } QTabBar::tab:selected { background: #ffffff; }"));
  std::array<QWidget*, kTabCount> pages{};
  // The pages get their numbers as provisional titles; setResultCaptions later gives all eight
  // their text. Other code addresses the tabs by these positions, so a new page belongs at the
  // end.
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
  // Pages with a row of check boxes or option buttons shorten their charts to make room. On tabs 2
  // and 3 the chart ends at 60 + 5700 = 5760 and the check boxes begin at 5820.
  constexpr int kWidth = 11400, kHeight = 6120;
  chartTempHisto = chart(pages[0], "chartTempHisto", 60, 60, kWidth, kHeight);
  chartSunIn = chart(pages[1], "chartSunIn", 60, 60, kWidth, kHeight);
  chartEnergy = chart(pages[2], "chartEnergy", 60, 60, kWidth, kHeight - 420);
  chartEnergyHisto = chart(pages[3], "chartEnergyHisto", 60, 60, kWidth, kHeight - 420);
  ChartOpTempHisto = chart(pages[4], "ChartOpTempHisto", 60, 60, kWidth, kHeight);
  for (int k = 0; k < 2; ++k) {
    // Index 0 of the check-box arrays belongs to the daily energy tab and index 1 to the power
    // duration tab. The same handler serves both indices.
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
  // All three are children of the same page, which makes Qt treat them as one exclusive group
  // without a QButtonGroup. The first caption ends at 60 + 270 + 1170 = 1500, exactly where the
  // second button begins; a wider one would cover it.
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
  // Collected so that Mod_SStab can show or hide the whole PV page at once. A widget added to the
  // page must be entered here too, or it stays visible without a result.
  PVControls = {PVTitle, PVareaT, PV1T, PVspT, PVMvgT, PVareaV, PV1V, PVSPV, PVMvgV, PVchart};

  ResultCharts = {ChartDEFPower, ChartDEFUTemp, ChartDEFSolar, chartEnergy,
                  chartSunIn,    chartEnergyHisto, chartTempHisto, ChartOpTempHisto};
  // A chart starts hidden, so that no empty axes show before there is data. PreHeatChart is not in
  // ResultCharts and therefore needs its own line.
  for (Charts::ChartControl* c : ResultCharts) c->setVisible(false);
  PreHeatChart->setVisible(false);
}

// The first five boxes are the column with the device, the last five the column without it. The
// places table in the constructor and the captions in setResultCaptions use the same order, so a
// change must be made in all three or the figures get wrong labels.
std::array<QLineEdit*, 10> F_Detailed::SummaryBoxes() const {
  return {tbCool, tbHeat, tbMaxCool, tbMaxHeat, tbCoolDiff, tbCoolNoShade, tbHeatNoShade, tbMaxNoCool, tbMaxNoHeat,
          tbHeatDiff};
}

// The captions of the inputs, the summary and the result tabs.
void F_Detailed::setResultCaptions() {
  const bool swedish = TORVE1::LanguageIndex == 1;
  // With a switchable glass there is no shading device to name, so the comparison gets its own
  // pair of texts. The choice depends on the window data that Form_Load reads beforehand.
  const QString with = Shade::LookupText(SwitchableGlass() ? 447 : 212);
  const QString without = Shade::LookupText(SwitchableGlass() ? 446 : 208);
  // A name that is not found is passed over in silence. This keeps the routine simple, but a
  // misspelt name shows itself only as a label without text.
  auto set = [this](const char* name, const QString& caption) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(caption);
  };
  set("Label1(15)", Shade::LookupText(117));
  set("Label1(3)", Shade::LookupText(174));
  set("Label3", Shade::LookupText(175));
  set("Db_l_1", Shade::LookupText(421));
  set("TShading(4)", Shade::LookupText(176));
  setDaytimeHeading();
  set("Heading_N_H", QString(26, QLatin1Char('-')) + Shade::LookupText(541).trimmed() + QString(26, QLatin1Char('-')));
  set("Label1(13)", Shade::LookupText(353));
  set("Label18", Shade::LookupText(353));
  set("Label1(14)", Shade::LookupText(311).left(4));
  set("Label15", Shade::LookupText(311).left(4));
  set("Label4", Shade::LookupText(310).left(4));
  set("Label16", Shade::LookupText(310).left(4));
  set("Label1(2)", Shade::LookupText(201));
  set("IntLH", Shade::LookupText(201));
  set("Label1(5)", Shade::LookupText(205));
  set("TDayHours", Shade::LookupText(540).trimmed() + QStringLiteral(" (h)"));
  // The supply-air captions cut from text 341 (see the language table's notes).
  const QString words = Shade::LookupText(341);
  // The captions are pieces of one text, cut at fixed columns that differ between Swedish and the
  // other languages. A change to text 341 must keep these columns, and InputProblems cuts the same
  // text for its messages.
  const QString inlet = swedish ? TextColumns(words, 1, 8) : TextColumns(words, 1, 10);
  set("TFVFT(0)", inlet + (swedish ? TextColumns(words, 9, 14) : TextColumns(words, 12, 18)).toLower());
  set("TFVFT(1)", inlet + (swedish ? TextColumns(words, 16, 19) : TextColumns(words, 20, 24)).toLower() +
                      QLatin1Char('/') + (swedish ? TextColumns(words, 21, 24) : TextColumns(words, 26, 32)).toLower());
  set("TFVF(0)", swedish ? TextColumns(words, 26, 30) : TextColumns(words, 34, 37));
  set("TFVF(1)", swedish ? TextColumns(words, 26, 30) : TextColumns(words, 34, 37));
  set("TFVT(0)", Shade::LookupText(270));
  set("TFVT(12)", Shade::LookupText(270));

  // Tool tips.
  mbDayTimeSt->setToolTip(Shade::LookupText(463));
  mbDayTimeSl->setToolTip(Shade::LookupText(464));
  UpDown1->setToolTip(Shade::LookupText(463));
  UpDown2->setToolTip(Shade::LookupText(464));
  for (QComboBox* combo : {cmbTempDay, cmbTempNight}) combo->setToolTip(Shade::LookupText(348));
  for (QLineEdit* box : {FVT1, FVT2}) box->setToolTip(Shade::LookupText(349));
  Comfort->setToolTip(Shade::LookupText(391));
  mbCoolTemp->setToolTip(Shade::LookupText(316));
  mbHeatTemp->setToolTip(Shade::LookupText(317));
  mbInLoad->setToolTip(Shade::LookupText(318));
  mbVent->setToolTip(Shade::LookupText(319));
  mbInfiltration->setToolTip(Shade::LookupText(320));
  mbVVX->setToolTip(Shade::LookupText(321));

  // The ten summary boxes, in the order of SummaryBoxes(): cooling and
  // heating demand, maximum cooling and heating power, the difference.
  const QString blank = QStringLiteral(" ");
  // Index 4 and index 9 hold the two differences, which have texts of their own. In the right
  // column the other four repeat the left column's text with the "without" phrase added.
  const QString captions[10] = {Shade::LookupText(207), Shade::LookupText(211), Shade::LookupText(206), Shade::LookupText(210), Shade::LookupText(209),
                                Shade::LookupText(207) + blank + without, Shade::LookupText(211) + blank + without,
                                Shade::LookupText(206) + blank + without, Shade::LookupText(210) + blank + without,
                                Shade::LookupText(213)};
  for (std::size_t k = 0; k < SummaryLabels.size(); ++k) SummaryLabels[k]->setText(captions[k]);

  // Tabs.
  for (int tab = 0; tab < 4; ++tab) SSTab2->setTabText(tab, Shade::LookupText(214 + tab));
  SSTab2->setTabText(4, QStringLiteral("Op. ") + Shade::LookupText(214).toLower());
  SSTab2->setTabText(5, Shade::LookupText(363));
  QString inletWord = Shade::LookupText(313).section(QLatin1Char(' '), 0, 0);
  if (TORVE1::LanguageIndex == 2) inletWord += QStringLiteral(" air");
  SSTab2->setTabText(6, Shade::LookupText(344) + QStringLiteral("  ") + inletWord.toLower());
  SSTab2->setTabText(7, Shade::LookupText(482));
  const QString days = Shade::LookupText(363);
  // Cut by position as well: Swedish takes the first eight characters, the other languages three
  // characters, a point and columns 8 to 10. A reworded text 363 would give broken headings here.
  const QString dayHead = swedish ? days.left(8) : days.left(3) + QStringLiteral(". ") + TextColumns(days, 8, 10);
  TDay1->setText(dayHead + QLatin1Char('-') + Shade::LookupText(229).toLower());
  TDay2->setText(dayHead + QLatin1Char('-') + Shade::LookupText(230).toLower());
  TCheckPower->setText(Shade::LookupText(342));
  TCheckSolar->setText(Shade::LookupText(215));
  TCheckout->setText(Shade::LookupText(276));
  for (std::size_t k = 0; k < 2; ++k) {
    chkHeatwithShade[k]->setText(Shade::LookupText(229) + QLatin1Char(' ') + with);
    chkHeatnoShade[k]->setText(Shade::LookupText(229) + QLatin1Char(' ') + without);
    chkCoolWithShade[k]->setText(Shade::LookupText(230) + QLatin1Char(' ') + with);
    chkCoolnoShade[k]->setText(Shade::LookupText(230) + QLatin1Char(' ') + without);
  }
}

// Steps 15 and 16: the site and the orientation of the facade as the
// simple-mode site form shows them, the ground reflectance of the general
// parameters.
void F_Detailed::showCaseBoxes() {
  const CalcRun::SiteSummary summary = CalcRun::CaseSiteSummary();
  Text1[3]->setPlainText(summary.site);
  Text1[1]->setPlainText(summary.orientation);
  // Noted before Load, which loads the form if needed. Unloading is then right only when this call
  // brought it in; a form that was already open would otherwise disappear under its user.
  const bool loaded = GenPars::IsLoaded();
  Db_d_1->setText(GenPars::Load().Reflect->text());
  if (!loaded) GenPars::Unload();
}

F_Detailed::~F_Detailed() {
  // The entry is cleared only if it still holds this form's labels. If another instance has
  // registered since, its labels must stay.
  if (Controls::DetailedForm.VWaTT == VWaTT) Controls::DetailedForm = {};
}

QString F_Detailed::Caption(const QString& labelName) const {
  const QLabel* l = findChild<QLabel*>(labelName);
  return l ? l->text() : QString();
}

QString F_Detailed::WithUnit(const QLineEdit* box) const {
  if (!box) return {};
  // For mbVent this looks up "mbVentUnit" and turns "27" into "27 l/s". A box without a unit label
  // gives back its text alone.
  const QString unit = Caption(box->objectName() + QStringLiteral("Unit"));
  // An empty box (no set point) stays empty.
  return unit.isEmpty() || box->text().trimmed().isEmpty() ? box->text() : box->text() + QLatin1Char(' ') + unit;
}

void F_Detailed::Form_Load() {
  // 1-3.
  TORVE1::CalculationMode = 2;
  // Takes the mode set just above, so the two lines must stay in this order; any surface form
  // opened later works with the parameters chosen here.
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
    // An absent night value becomes an empty box, which InputProblems accepts as "no set point".
    // Showing 0 instead would be a real set point of zero degrees.
    return value ? QString::number(*value) : QString();
  };
  // The cooling set point of the day serves as the sign that a run has left its inputs; the other
  // values are then taken along without a test of their own.
  if (!ShadeDefs::LastCoolDay.empty()) {
    mbCoolTemp->setText(QString::fromStdString(ShadeDefs::LastCoolDay));
    mbHeatTemp->setText(QString::fromStdString(ShadeDefs::LastHeatDay));
    mbCoolTempH_N->setText(nightText(ShadeDefs::LastCoolNight));
    mbHeatTempH_N->setText(nightText(ShadeDefs::LastHeatNight));
    // The start must be set before the end. With 8 and 17 on the form and 5 to 7 stored, setting
    // the end first would lift 7 to 8, since it may not precede the start, and it would stay 8
    // when the start became 5.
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
  Dialogs::SetTitle(*this, Shade::LookupText(31));
  Control->setText(Shade::LookupText(337));
  Reglering->setText(Shade::LookupText(337));
  LabComfort->setText(Shade::LookupText(390));
  // Clearing and filling the list changes its current index. Without the block, each of these
  // changes would run Comfort_Click and use up the guard too early.
  Comfort->blockSignals(true);
  Comfort->clear();
  Comfort->addItems({QString(36, QLatin1Char('-')), Shade::LookupText(389), Shade::LookupText(388)});
  // Filling the list has already selected entry 0. Going to -1 first makes the later step to 0 a
  // real change, whose signal clears ComfortSelectionGuard; without it the guard would stay set
  // and swallow the user's first choice.
  Comfort->setCurrentIndex(-1);
  Comfort->blockSignals(false);
  ShadeDefs::ComfortSelectionGuard = true;
  Comfort->setCurrentIndex(0);

  // 7, 8: the window heading names a ventilated window; the rest of the
  // captions.
  setResultCaptions();
  // Placed after setResultCaptions, because that writes text 175 into Label3. For a ventilated
  // window the line below replaces it with text 455; in the other order the general heading would
  // win.
  DesignSummary::FindInWSSTATE();
  if (ShadeDefs::VentilatedFacade > 0)
    if (auto* windowCaption = findChild<QLabel*>(QStringLiteral("Label3"))) windowCaption->setText(Shade::LookupText(455));
  bDetailed->setText(Shade::LookupText(178));
  FormulärHjälp->setText(Shade::LookupText(13));
  bCancel->setText(Shade::LookupText(42));
  bPrint->setText(Shade::LookupText(419));
  DataSummary->setText(Shade::LookupText(420));
  bSave->setText(Shade::LookupText(44));
  bOK->setText(Shade::LookupText(246));
  cbInternalLoad->setText(Shade::LookupText(202));
  Command1->setText(Shade::LookupText(247));
  Mod_SStab(7, 0);
  SSTab2->setCurrentIndex(0);
  SSTab2->setEnabled(false);

  // 9.
  Label2->setVisible(false);
  Corvanedok->setVisible(false);
  // Nothing has been calculated yet, so there is nothing to print, report or save.
  for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(false);

  // 10: the internal-load guide, loaded and confirmed at once.
  DetaildIntLoad::Load().cbOk_Click();

  // 11.
  loadControlPanel();

  // 12: the supply-air choices.
  const QString outdoor = Shade::LookupText(276).left(TORVE1::LanguageIndex == 1 ? 3 : 7).toLower();
  for (QComboBox* combo : {cmbTempDay, cmbTempNight}) {
    combo->blockSignals(true);
    combo->clear();
    combo->addItems({outdoor, Shade::LookupText(344).toLower()});
    // Leaves the list without a choice, so that the index set in step 13 counts as a change.
    // supplyClick then runs and brings the temperature box and the guarded text into line with it.
    combo->setCurrentIndex(-1);
    combo->blockSignals(false);
  }

  // 13: the case's set-point and ventilation line. A set point stored as
  // none shows an empty box.
  GetFVSTATE();
  const auto& v = State.FVState;
  auto setPoint = [](float value) { return value <= kNoSetPoint ? QString() : localNumber(value); };
  // This comes after the internal-load guide, so a stored line takes precedence over the load and
  // the flows set by the guide. Without a stored line those stay, and only supply air and heat
  // recovery get defaults.
  if (State.FVFound) {
    mbVent->setText(localNumber(v[1]));
    mbInfiltration->setText(localNumber(v[2]));
    // The sign carries the choice: zero or more is a given supply temperature, a negative value
    // means outdoor air. With 17 the list goes to entry 1 and the box shows 17; with -1 the list
    // goes to entry 0 and the box is hidden. The index is set first, since supplyClick fills an
    // empty box with 17, which the stored value then overwrites.
    cmbTempDay->setCurrentIndex(v[3] >= 0 ? 1 : 0);
    if (v[3] >= 0) FVT1->setText(localNumber(v[3]));
    cmbTempNight->setCurrentIndex(v[4] >= 0 ? 1 : 0);
    if (v[4] >= 0) FVT2->setText(localNumber(v[4]));
    // A negative value means nothing was stored, and 50 is shown. A stored 0 is kept, since a
    // plant without heat recovery is a valid input. The two internal loads below follow the same
    // rule with 45.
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
  Label17->setText(QStringLiteral("0.1 ") + Shade::LookupText(659));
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
  // Hiding the tab keeps its page and its index, so the code that addresses tab 7 goes on working
  // when there is no PV awning.
  SSTab2->setTabVisible(7, ShadeDefs::PVAwning == 1);
  if (ShadeDefs::PVAwning == 1) {
    // Overrides the first tab chosen in Form_Load, so this step has to stay after that one.
    SSTab2->setCurrentIndex(7);
    SSTab2->setTabText(7, Shade::LookupText(482));
  }
  // 18-20.
  State.SetShadingKindNames();
  showDevices();
}

// Steps 19 and 20: each position's device; a product its library lacks has
// no name but keeps its suffix.
void F_Detailed::showDevices() {
  // Both rows are reset to their empty headings first, because the loop skips positions without a
  // product. Otherwise a device that has been removed would remain on show.
  const std::array<QString, 2> empty = CalcState::EmptySlotHeadings();
  ToutShd[0]->setText(empty[0]);
  ToutShd[1]->setText(empty[1]);
  ToutShd[0]->setToolTip(QString());
  ToutShd[1]->setToolTip(QString());
  OutShd[4]->clear();
  OutShd[2]->clear();
  // Position 1 goes to the first row, while positions 2 and 3 share the second. If both of these
  // held a product, position 3 would be the one shown, as it is written last.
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

// Puts the window back to the remembered size. As the pair is shared, a form opened from here
// leaves its own size in it; the handlers that open the summary and the guide therefore call
// RememberFormSize afterwards.
void F_Detailed::resizeEvent(QResizeEvent* event) {
  LoadedForm<F_Detailed>::resizeEvent(event);
  if (Shade::KeptFormHeight > 0) Shade::RestoreFormSize(*this);
}

void F_Detailed::Mod_SStab(int tab, int flag) {
  // Only the PV page can be switched here; another tab number is ignored. A flag above zero shows
  // the controls, zero or less hides them.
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
  // Lets the window repaint and lets a click on the cancel button through while a calculation is
  // busy. It also means that other handlers can run in the middle of the work, which is why
  // reject() looks at running_.
  QCoreApplication::processEvents();
  const int next = ProgressBar1->value() + 1;
  // Same as next <= maximum: at the end of the bar further steps are dropped, so more calls than
  // planned do no harm.
  if (next < ProgressBar1->maximum() + 1) ProgressBar1->setValue(next);
}

// Two tests are needed. With a decimal comma "1,2,3" consists of permitted characters and passes
// ValueOk, but it is not one number, so IsLocalNumber has the final word.
bool F_Detailed::IsFormNumber(const QString& value) {
  // The form's characters only, and one number of them.
  return ValueOk(value) && TORVE1::IsLocalNumber(value.toStdString());
}

// Accepts "5" and "25" and refuses "-5", "20.5" and "100", so the range is 0 to 99 before other
// limits. An empty text is refused too; a caller that allows an empty set point must test for that
// first.
bool F_Detailed::IsWholeSetPoint(const QString& value) {
  const QString t = value.trimmed();
  if (t.isEmpty() || t.size() > 2) return false;
  // isDigit is also true for digits of other scripts. The limit of 128 leaves just 0 to 9.
  for (const QChar c : t)
    if (!(c.isDigit() && c.unicode() < 128)) return false;
  return true;
}

bool F_Detailed::ValueOk(const QString& value) {
  // Depends on the user's separator: with a comma "12,5" passes and "12.5" does not. A sign is in
  // no case let through, so negative input fails here, before its size is compared. An empty text
  // passes, and callers that need a value check for it themselves.
  const QChar separator = TORVE1::DecimalFlag == 1 ? QLatin1Char(',') : QLatin1Char('.');
  if (value.size() == 1 && (value[0] == separator || value[0] == QLatin1Char('-') || value[0] == QLatin1Char('+')))
    return false;
  for (const QChar c : value)
    if (!(c.isDigit() && c.unicode() < 128) && c != separator) return false;
  return true;
}

// ---- Input checks ---------------------------------------------------------------

QString F_Detailed::InputProblems(QLineEdit** lastFailed, std::vector<QLineEdit*>* failed) const {
  // Collects one line per failed check instead of stopping at the first, so the user can correct
  // everything in one go. An empty result means the inputs are accepted. Both output pointers are
  // optional, and the box list is appended to, not cleared.
  QString message;
  QLineEdit* last = nullptr;
  auto fail = [&](QLineEdit* box, const QString& line) {
    message += line + QLatin1Char('\r');
    last = box;
    if (failed) failed->push_back(box);
  };
  const bool swedish = TORVE1::LanguageIndex == 1;
  const QString words = Shade::LookupText(341);
  auto supplyLine = [&](int messageNumber, bool flow) {
    const QString t = Shade::LookupText(messageNumber);
    // The word cut from text 341 is inserted after the first 8 or 10 characters of the message.
    // That position is tied to the wording of texts 313 and 314 in each language.
    const int head = swedish ? 8 : 10;
    QString piece = flow ? words.mid(swedish ? 25 : 33, swedish ? 6 : 5)
                         : words.mid(swedish ? 31 : 38, swedish ? 11 : 12) + QLatin1Char(' ');
    return t.left(head) + piece.toLower() + t.mid(head);
  };
  const QString setPointLine = Shade::LookupText(311) + QStringLiteral(" < ") + Shade::LookupText(310);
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
      fail(box, Shade::LookupText(name) + QStringLiteral(", ") + QString::fromLatin1(period) +
                    QStringLiteral(": empty or a whole number") + range(0, kMaxSetPointC, "\u00B0C"));
      return false;
    };
    // Both results are stored before they are combined. Written as one && expression, a wrong
    // heating value would keep the cooling box from being checked and reported.
    const bool heatOk = fits(heat, 310), coolOk = fits(cool, 311);
    // Compared only when both are filled and valid. Equal values pass; heating 26 against cooling
    // 25 fails, and the cooling box is the one marked.
    if (heatOk && coolOk && !empty(heat) && !empty(cool) && typedNumber(heat) > typedNumber(cool))
      fail(cool, setPointLine);
  };
  setPoints(mbHeatTemp, mbCoolTemp, "day time");
  setPoints(mbHeatTempH_N, mbCoolTempH_N, "night and weekend");
  // 3, 4: internal loads; the load of the floor must fit the calendar's
  // internal-load field.
  const double area = static_cast<double>(Shade::FloorArea);
  // The limit per square metre follows from the highest load of the room, rounded down to two
  // decimals so that the shown limit itself still fits. If that load were 1000 W, 30 m2 would give
  // 33.33. Without a floor area just the general limit applies, and nothing is divided by zero.
  const double loadHigh = area > 0 ? std::min(kMaxInLoad, std::floor(kMaxRoomLoadW * 100 / area) / 100) : kMaxInLoad;
  for (QLineEdit* load : {mbInLoad, mbInLoadN})
    if (load->text().isEmpty() || !IsFormNumber(load->text()) || typedNumber(load) > loadHigh)
      fail(load, Shade::LookupText(312) + range(0, loadHigh, "W/m2"));
  // 5, 6: flows.
  auto bad = [](QLineEdit* box, double high) {
    // The format is tested first, and the || chain then stops, so typedNumber is not asked about
    // text that is no number. Both ends of the range are allowed.
    return !IsFormNumber(box->text()) || typedNumber(box) < 0 || typedNumber(box) > high || box->text().isEmpty();
  };
  if (bad(mbVent, kMaxFlow)) fail(mbVent, supplyLine(313, true) + range(0, kMaxFlow, "l/s"));
  if (bad(mbInfiltration, kMaxFlow)) fail(mbInfiltration, supplyLine(314, true) + range(0, kMaxFlow, "l/s"));
  // 7: heat recovery.
  if (bad(mbVVX, kMaxRecovery)) fail(mbVVX, Shade::LookupText(315) + range(0, kMaxRecovery, "%"));
  // 8, 9: given supply temperatures, set points of the calendar's supply-air volume.
  if (cmbTempDay->currentIndex() == 1 && bad(FVT1, kMaxSupplyC))
    fail(FVT1, supplyLine(313, false) + range(0, kMaxSupplyC, "\u00B0C"));
  // A supply temperature is checked only while entry 1 is chosen. With outdoor air its box is
  // hidden, and an old or empty text in it must not stop the calculation.
  if (cmbTempNight->currentIndex() == 1 && bad(FVT2, kMaxSupplyC))
    fail(FVT2, supplyLine(314, false) + range(0, kMaxSupplyC, "\u00B0C"));

  // Set to null when everything passed, so the caller need not initialise it but has to test it
  // before use.
  if (lastFailed) *lastFailed = last;
  return message;
}

bool F_Detailed::CheckInput() {
  QLineEdit* last = nullptr;
  std::vector<QLineEdit*> failed;
  const QString message = InputProblems(&last, &failed);
  if (message.isEmpty()) return true;
  // All failed boxes are selected before the message appears, so they stand out while it is read.
  // The focus can go to one box only and is given to the last that failed.
  for (QLineEdit* box : failed) box->selectAll();
  Dialogs::MsgBox(message, Dialogs::vbOKOnly + Dialogs::vbExclamation, Shade::LookupText(111));
  if (last) last->setFocus();
  return false;
}

// The list works as a menu. Choosing entry 1 or 2 starts the tool and then returns the list to its
// dashes, so the same entry can be chosen again. The inner signal finds index 0, starts nothing
// and ends there, as a further step to 0 is no change.
void F_Detailed::Comfort_Click() {
  if (ShadeDefs::ComfortSelectionGuard) {
    ShadeDefs::ComfortSelectionGuard = false;
  } else {
    const int choice = Comfort->currentIndex();
    // The launchers are set from outside this class and may be empty; calling an empty one would
    // fail, so each is tested first.
    if (choice == 1 && ThermalComfortLaunch) ThermalComfortLaunch();
    if (choice == 2 && DaylightLaunch) DaylightLaunch();
  }
  // Back to the line of dashes; the Click this raises finds entry 0.
  Comfort->setCurrentIndex(0);
}

// ---- Setting events ------------------------------------------------------------------

void F_Detailed::setLockedCombo(QComboBox* combo) {
  // Editable so that there is a line edit to watch: the handlers below need lineEdit(), which is
  // null for an ordinary list. Typing is then undone by the Change handler, which leaves choosing
  // an entry as the only way to alter the text.
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  const bool day = combo == cmbTempDay;
  auto* focus = new FocusHandler(combo, [this, day] { day ? cmbTempDay_GotFocus() : cmbTempNight_GotFocus(); });
  combo->installEventFilter(focus);
  combo->lineEdit()->installEventFilter(focus);
  auto click = [this, day] { day ? cmbTempDay_Click() : cmbTempNight_Click(); };
  // activated also comes when the user picks the entry that is already current, and
  // currentIndexChanged also comes for changes from code. A user's change thus runs the handler
  // twice, which the handler must tolerate; it sets the same state both times.
  connect(combo, &QComboBox::activated, this, click);
  connect(combo, &QComboBox::currentIndexChanged, this, click);
  // The chosen entry is shown from its start in the narrow box.
  connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { combo->lineEdit()->setCursorPosition(0); });
  connect(combo->lineEdit(), &QLineEdit::textEdited, this,
          [this, day] { day ? cmbTempDay_Change() : cmbTempNight_Change(); });
}

// Shows the temperature box for a given temperature and hides it for outdoor air. An empty box
// gets 17, while a value already there is kept, also across switching back and forth. With no
// choice (-1) the visibility stays as it is.
void F_Detailed::supplyClick(QComboBox* combo, QLineEdit* temperature) {
  if (combo->currentIndex() > 0) {
    temperature->setVisible(true);
    if (temperature->text().isEmpty()) temperature->setText(QStringLiteral("17"));
  } else if (combo->currentIndex() == 0) {
    temperature->setVisible(false);
  }
  // Taken on every call, so that supplyChange restores the entry just chosen and not the one
  // before it.
  ShadeDefs::ComboTextGuard = combo->currentText();
}

void F_Detailed::supplyChange(QComboBox* combo) {
  if (combo->currentText() != ShadeDefs::ComboTextGuard) combo->setEditText(ShadeDefs::ComboTextGuard);
}

// The guard is shared by both lists and the lighting list of the guide, so it is taken anew when
// the focus moves here.
void F_Detailed::cmbTempDay_GotFocus() { ShadeDefs::ComboTextGuard = cmbTempDay->currentText(); }
void F_Detailed::cmbTempNight_GotFocus() { ShadeDefs::ComboTextGuard = cmbTempNight->currentText(); }
void F_Detailed::cmbTempDay_Click() { supplyClick(cmbTempDay, FVT1); }
void F_Detailed::cmbTempNight_Click() { supplyClick(cmbTempNight, FVT2); }
void F_Detailed::cmbTempDay_Change() { supplyChange(cmbTempDay); }
void F_Detailed::cmbTempNight_Change() { supplyChange(cmbTempNight); }

// A QLabel has no signal for a changed text, so the matching handler is called by hand. Setting
// the label directly would skip the check of the hours and leave the heading with the old ones.
void F_Detailed::SetDayHour(QLabel* label, const QString& hour) {
  label->setText(hour);
  if (label == mbDayTimeSt) mbDayTimeSt_Change();
  if (label == mbDayTimeSl) mbDayTimeSl_Change();
}

void F_Detailed::mbDayTimeSl_Change() {
  // Hours are compared as numbers; as text, "9" would come after "17". With a start of 8, an end
  // stepped down to 7 goes back to 8, so equal hours are the lower limit.
  auto hour = [](const QLabel* l) { return Shade::ParseDecimal(l->text().toStdString()); };
  if (hour(mbDayTimeSl) < hour(mbDayTimeSt)) mbDayTimeSl->setText(mbDayTimeSt->text());
  setDaytimeHeading();
}

void F_Detailed::mbDayTimeSt_Change() {
  auto hour = [](const QLabel* l) { return Shade::ParseDecimal(l->text().toStdString()); };
  // Moving the start beyond the end takes the end along: from 17-17, a start of 18 gives 18-18.
  // The test for an empty end covers the moment when only the start has been set.
  if (mbDayTimeSl->text().isEmpty() || hour(mbDayTimeSl) < hour(mbDayTimeSt)) mbDayTimeSl->setText(mbDayTimeSt->text());
  setDaytimeHeading();
}

// The daytime heading names the hours the calculation takes as daytime
// (the room's schedule follows them as the supply air does).
void F_Detailed::setDaytimeHeading() {
  // Called for the captions and after a change of either hour; with 8 and 17 the text contains
  // "(8-17)". The handlers correct the end before they call this, so the heading shows the hours
  // that apply.
  auto* heading = findChild<QLabel*>(QStringLiteral("Heading_D"));
  if (!heading) return;
  heading->setText(QString(28, QLatin1Char('-')) + Shade::LookupText(540).trimmed() + QStringLiteral(" (") +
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
  // This only raises a flag; the calculation has to look at it and stop by itself. The click
  // arrives during a run because IncreaseProgress processes events.
  TORVE1::AbortRequested = true;
  unsetCursor();
}

void F_Detailed::bOK_Click() {
  Shade::DeleteRunCases();
  ThermLoad::Unload();
  // The internal-load guide leaves the Surface form loaded after reading the floor and ceiling, so
  // it is released here, when the detailed form closes.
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

// Chooses one of three states: a switchable glass with its level, a device that can be controlled,
// or nothing to control. The glass is tested first and returns at once, so the device records are
// not consulted for it.
void F_Detailed::loadControlPanel() {
  if (SwitchableGlass()) {
    SmartT->setText(Shade::LookupText(445));
    SmartT->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{TShading4, OutShd[4], ToutShd[0], ToutShd[1], OutShd[2], TYesNo,
                                                      TColon, Reglering, SchdName, SchdName2, Cntrltext})
      w->setVisible(false);
    Reglering->setEnabled(false);
    Control->setEnabled(true);
    Control->setVisible(true);
    VWaTT->setVisible(true);
    TVwatt->setVisible(true);
    // The threshold label is used for two purposes: here it shows the level of the glass,
    // otherwise the threshold of the device's control.
    VWaTT->setText(QString::number(Shade::SmartLevel));
    return;
  }
  GetWSSTATE();
  const auto& layers = State.WSLayer;
  const bool noDevice = layers[1].productId <= 0 && layers[2].productId <= 0 && layers[3].productId <= 0;
  // Kinds 4 and 6 at the exterior position count as fixed, and 6 is the PV awning of
  // showDesignData. One of them rules out the control panel even if another position holds a
  // device.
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
  // The records are read before they are changed, because WriteSCSTATE writes them back: only
  // State becomes -1, and the other fields keep what the case holds.
  GetSCSTATE();
  State.SCState[1].State = -1;
  State.SCState[2].State = -1;
  State.WriteSCSTATE();
}

void F_Detailed::Control_Click() {
  // A generic lambda, since the two control forms are different classes without a common type
  // here. ShowModal returns when the form is closed, and only then may the caller unload it.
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
  // Uses the volume that the internal-load guide stored when it was loaded, or 1 if the case has
  // none. The results are read before ShowResults, which presents them for period_.
  const double volume = Shade::ParseDecimal(Shade::ReadCaseParameter("Volume", "1"));
  readResults(volume, volume, true);
  IncreaseProgress();
  ShowResults(period_);
  IncreaseProgress();
  unsetCursor();
  CalcRun::OpenRunCase("temporar");
}

void F_Detailed::reject() {
  // Escape in a dialog ends up here. During a run it is ignored, because bOK_Click would delete
  // the run cases and unload forms that the calculation is still using; afterwards it closes the
  // form in the same way as the OK button.
  if (running_) return;
  bOK_Click();
}
