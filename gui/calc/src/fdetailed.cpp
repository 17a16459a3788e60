#include "calc/fdetailed.h"

#include "calc/calcrun.h"
#include "calc/tarlo_corvane.h"
#include "climate/controls.h"
#include "climate/site.h"
#include "climate/smartcontrol.h"
#include "climate/solarcontrol.h"
#include "foundation/casekey.h"
#include "foundation/casestore.h"
#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "model/surface.h"
#include "model/windtypes.h"
#include "platform/vbnum.h"
#include "run/calcsupport.h"
#include "run/runprogress.h"
#include "run/runstatus.h"
#include "run/thermload.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace fs = std::filesystem;

namespace {

QString text(int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); }
std::string ansi(const QLineEdit* box) { return box->text().toStdString(); }
bool empty(const QLineEdit* box) { return box->text().trimmed().isEmpty(); }
// The leading number of a text with a point as separator (a comma ends it).
double plainNumber(const QString& value) {
  return TORVE1::SafeVal(TORVE1::Trim(value.toStdString())).value_or(0.0);
}
double typedNumber(const QLineEdit* box) { return Shade::ParseDecimal(ansi(box)); }
// A number in the user's separator, general form.
QString localNumber(double value) {
  return QString::fromStdString(vb::NumberText(value, TORVE1::SystemDecimalSeparator()));
}

constexpr const char* kChartNames[F_Detailed::kTabCount] = {
    "ChartDEFPower", "ChartDEFUTemp", "ChartDEFSolar", "chartEnergy",
    "chartSunIn",    "chartEnergyHisto", "chartTempHisto", "ChartOpTempHisto"};

}  // namespace

// ---- The form -----------------------------------------------------------------

F_Detailed::F_Detailed() {
  setObjectName(QStringLiteral("F_Detailed"));
  setWindowTitle(QStringLiteral("Detaljerad beräkning"));
  auto* layout = new QGridLayout(this);
  int row = 0;
  auto box = [&](QLineEdit*& member, const char* name, const char* unit) {
    member = new QLineEdit(this);
    member->setObjectName(QString::fromLatin1(name));
    layout->addWidget(new QLabel(QString::fromLatin1(name), this), row, 0);
    layout->addWidget(member, row, 1);
    layout->addWidget(new QLabel(QString::fromUtf8(unit), this), row, 2);
    ++row;
  };
  box(mbHeatTemp, "mbHeatTemp", "°C");
  box(mbCoolTemp, "mbCoolTemp", "°C");
  box(mbHeatTempH_N, "mbHeatTempH_N", "°C");
  box(mbCoolTempH_N, "mbCoolTempH_N", "°C");
  box(mbInLoad, "mbInLoad", "W/m2");
  box(mbInLoadN, "mbInLoadN", "W/m2");
  box(mbVent, "mbVent", "l/s");
  box(mbInfiltration, "mbInfiltration", "l/s");
  box(mbVVX, "mbVVX", "%");
  cmbTempDay = new QComboBox(this);
  cmbTempDay->setObjectName(QStringLiteral("cmbTempDay"));
  cmbTempNight = new QComboBox(this);
  cmbTempNight->setObjectName(QStringLiteral("cmbTempNight"));
  layout->addWidget(cmbTempDay, row++, 1);
  box(FVT1, "FVT1", "°C");
  layout->addWidget(cmbTempNight, row++, 1);
  box(FVT2, "FVT2", "°C");
  mbDayTimeSt = new QLabel(QStringLiteral("8"), this);
  mbDayTimeSt->setObjectName(QStringLiteral("mbDayTimeSt"));
  mbDayTimeSl = new QLabel(QStringLiteral("17"), this);
  mbDayTimeSl->setObjectName(QStringLiteral("mbDayTimeSl"));
  layout->addWidget(mbDayTimeSt, row, 1);
  layout->addWidget(mbDayTimeSl, row++, 2);

  auto button = [this](QPushButton*& member, const char* name, const QString& caption) {
    member = new QPushButton(caption, this);
    member->setObjectName(QString::fromLatin1(name));
  };
  button(cbInternalLoad, "cbInternalLoad", QStringLiteral("Guide"));
  button(bDetailed, "bDetailed", QStringLiteral("&Beräkna"));
  button(bCancel, "bCancel", QStringLiteral("&Avbryt"));
  button(bOK, "bOK", QStringLiteral("&OK"));
  button(bPrint, "bPrint", QStringLiteral("Skriv ut"));
  button(DataSummary, "DataSummary", QStringLiteral("Report"));
  button(bSave, "bSave", QStringLiteral("S&para"));
  button(cbTest, "cbTest", QStringLiteral("Beräkna"));
  button(Control, "Control", QStringLiteral("Reglering"));
  button(Reglering, "Reglering", QStringLiteral("Reglering"));
  auto label = [this](QLabel*& member, const char* name, const QString& caption) {
    member = new QLabel(caption, this);
    member->setObjectName(QString::fromLatin1(name));
  };
  label(TYesNo, "TYesNo", QString());
  label(TColon, "TColon", QStringLiteral(":"));
  label(VWaTT, "VWaTT", QString());
  label(TVwatt, "TVwatt", QStringLiteral("kLux"));
  label(Cntrltext, "Cntrltext", QStringLiteral("Schedule"));
  label(SchdName, "SchdName", QStringLiteral(" "));
  label(SchdName2, "SchdName2", QStringLiteral(" "));
  auto* control = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{Control, TYesNo, TColon, VWaTT, TVwatt, Reglering, Cntrltext,
                                                    SchdName, SchdName2})
    control->addWidget(w);
  control->addStretch();
  layout->addLayout(control, row++, 0, 1, 3);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cbInternalLoad, bDetailed, bCancel, bOK, bPrint, DataSummary, bSave, cbTest})
    buttons->addWidget(b);
  layout->addLayout(buttons, row++, 0, 1, 3);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, kProgressMaximum);
  layout->addWidget(ProgressBar1, row++, 0, 1, 3);
  LabComfort = new QLabel(this);
  LabComfort->setObjectName(QStringLiteral("LabComfort"));
  Comfort = new QComboBox(this);
  Comfort->setObjectName(QStringLiteral("Comfort"));
  layout->addWidget(LabComfort, row, 0);
  layout->addWidget(Comfort, row++, 1, 1, 2);

  SSTab2 = new QTabWidget(this);
  SSTab2->setObjectName(QStringLiteral("SSTab2"));
  auto line = [this](QLineEdit*& member, const char* name, QVBoxLayout* page) {
    member = new QLineEdit;
    member->setObjectName(QString::fromLatin1(name));
    member->setReadOnly(true);
    page->addWidget(member);
  };
  for (int tab = 0; tab < kTabCount; ++tab) {
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    Charts[static_cast<std::size_t>(tab)] = new QWidget(page);
    Charts[static_cast<std::size_t>(tab)]->setObjectName(QString::fromLatin1(kChartNames[tab]));
    pageLayout->addWidget(Charts[static_cast<std::size_t>(tab)]);
    if (tab == 0) {
      line(tbMaxCool, "tbMaxCool", pageLayout);
      line(tbMaxNoCool, "tbMaxNoCool", pageLayout);
      line(tbMaxNoHeat, "tbMaxNoHeat", pageLayout);
      line(tbCool, "tbCool", pageLayout);
      line(tbCoolNoShade, "tbCoolNoShade", pageLayout);
      line(tbCoolDiff, "tbCoolDiff", pageLayout);
      line(tbMaxHeat, "tbMaxHeat", pageLayout);
      line(tbHeat, "tbHeat", pageLayout);
      line(tbHeatNoShade, "tbHeatNoShade", pageLayout);
      line(tbHeatDiff, "tbHeatDiff", pageLayout);
    }
    if (tab == 1) {
      TDay1 = new QLabel(page);
      TDay1->setObjectName(QStringLiteral("TDay1"));
      Day1 = new QLabel(page);
      Day1->setObjectName(QStringLiteral("Day1"));
      TDay2 = new QLabel(page);
      TDay2->setObjectName(QStringLiteral("TDay2"));
      DAy2 = new QLabel(page);
      DAy2->setObjectName(QStringLiteral("DAy2"));
      CheckPOwer = new QRadioButton(page);
      CheckPOwer->setObjectName(QStringLiteral("CheckPOwer"));
      for (QWidget* w : std::initializer_list<QWidget*>{TDay1, Day1, TDay2, DAy2, CheckPOwer}) pageLayout->addWidget(w);
    }
    if (tab == 7) {
      for (const char* name : {"PVTitle", "PVareaT", "PV1T", "PVspT", "PVMvgT"}) {
        auto* label = new QLabel(page);
        label->setObjectName(QString::fromLatin1(name));
        PVControls.push_back(label);
      }
      for (const char* name : {"PVareaV", "PV1V", "PVSPV", "PVMvgV"}) {
        auto* value = new QLineEdit(page);
        value->setObjectName(QString::fromLatin1(name));
        PVControls.push_back(value);
      }
      PVControls.push_back(Charts[7]);
      for (QWidget* w : PVControls) pageLayout->addWidget(w);
    }
    SSTab2->addTab(page, QString::number(tab));
  }
  chartTempHisto = Charts[6];
  layout->addWidget(SSTab2, 0, 3, row, 1);

  connect(bDetailed, &QPushButton::clicked, this, [this] { bDetailed_Click(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
  connect(bOK, &QPushButton::clicked, this, [this] { bOK_Click(); });
  connect(cbInternalLoad, &QPushButton::clicked, this, [this] { cbInternalLoad_Click(); });
  connect(cbTest, &QPushButton::clicked, this, [this] { cbTest_Click(); });
  connect(Control, &QPushButton::clicked, this, [this] { Control_Click(); });
  connect(Reglering, &QPushButton::clicked, this, [this] { Reglering_Click(); });
  Controls::DetailedForm = {TYesNo, TColon, VWaTT, TVwatt, Cntrltext, SchdName, SchdName2};
  connect(Comfort, &QComboBox::activated, this, [this] { Comfort_Click(); });
  connect(cmbTempDay, &QComboBox::currentIndexChanged, this,
          [this](int index) { FVT1->setVisible(index >= 1); });
  connect(cmbTempNight, &QComboBox::currentIndexChanged, this,
          [this](int index) { FVT2->setVisible(index >= 1); });
  Shade::RegisterProgressBar(2, ProgressBar1);
}

F_Detailed::~F_Detailed() {
  if (Controls::DetailedForm.VWaTT == VWaTT) Controls::DetailedForm = {};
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

  // 4, 5: what the last run kept, else the defaults.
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
    mbDayTimeSt->setText(QString::fromStdString(ShadeDefs::LastDayStart));
    mbDayTimeSl->setText(QString::fromStdString(ShadeDefs::LastDayEnd));
  } else {
    mbCoolTemp->setText(QStringLiteral("25"));
    mbHeatTemp->setText(QStringLiteral("20"));
    mbCoolTempH_N->setText(QStringLiteral("25"));
    mbHeatTempH_N->setText(QStringLiteral("20"));
    mbDayTimeSt->setText(QStringLiteral("8"));
    mbDayTimeSl->setText(QStringLiteral("17"));
  }

  // Captions.
  Dialogs::SetTitle(*this, text(31));
  bDetailed->setText(text(178));
  bCancel->setText(text(42));
  bOK->setText(text(246));
  bPrint->setText(text(419));
  DataSummary->setText(text(420));
  bSave->setText(text(44));
  Comfort->blockSignals(true);
  Comfort->clear();
  Comfort->addItems({QString(36, QLatin1Char('-')), text(389), text(388)});
  Comfort->setCurrentIndex(0);
  Comfort->blockSignals(false);
  Mod_SStab(7, 0);
  SSTab2->setCurrentIndex(0);
  SSTab2->setEnabled(false);
  for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(false);

  // 10: the internal-load guide, loaded and confirmed at once.
  DetaildIntLoad::Load().cbOk_Click();

  // 11.
  Control->setText(text(337));
  Reglering->setText(text(337));
  loadControlPanel();

  // 12: the supply-air choices.
  const QString outdoor = text(276).left(TORVE1::LanguageIndex == 1 ? 3 : 7).toLower();
  for (QComboBox* combo : {cmbTempDay, cmbTempNight}) {
    combo->clear();
    combo->addItems({outdoor, text(344).toLower()});
  }

  // 13: the case's set-point and ventilation line.
  GetFVSTATE();
  const auto& v = State.FVState;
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
    mbCoolTemp->setText(localNumber(v[7]));
    mbHeatTemp->setText(localNumber(v[8]));
    mbCoolTempH_N->setText(localNumber(v[12]));
    mbHeatTempH_N->setText(localNumber(v[13]));
  } else {
    FVT1->setText(QStringLiteral("17"));
    FVT2->setText(QStringLiteral("17"));
    cmbTempDay->setCurrentIndex(1);
    cmbTempNight->setCurrentIndex(1);
    mbVVX->setText(QStringLiteral("50"));
  }
  FVT1->setVisible(cmbTempDay->currentIndex() >= 1);
  FVT2->setVisible(cmbTempNight->currentIndex() >= 1);

  // 14, 17.
  cbTest->setVisible(false);
  GetWSSTATE();
  const WSState::DeviceRecord& exterior = State.WSLayer[1];
  ShadeDefs::PVAwning = exterior.productId > 0 && exterior.kind == 6 ? 1 : 0;
  SSTab2->setTabVisible(7, ShadeDefs::PVAwning == 1);
  if (ShadeDefs::PVAwning == 1) SSTab2->setCurrentIndex(7);

  Shade::RememberFormSize(*this);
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

  // 1, 2: heating above cooling.
  auto setPoints = [&](QLineEdit* heat, QLineEdit* cool) {
    if (!empty(heat) && !empty(cool) && typedNumber(heat) > typedNumber(cool)) fail(cool, setPointLine);
  };
  setPoints(mbHeatTemp, mbCoolTemp);
  setPoints(mbHeatTempH_N, mbCoolTempH_N);
  // 3, 4: internal loads.
  for (QLineEdit* load : {mbInLoad, mbInLoadN})
    if (load->text().isEmpty() || !ValueOk(load->text())) fail(load, text(312));
  // 5, 6: flows.
  auto flowBad = [](QLineEdit* box) {
    return !ValueOk(box->text()) || typedNumber(box) < 0 || box->text().isEmpty();
  };
  if (flowBad(mbVent)) fail(mbVent, supplyLine(313, true));
  if (flowBad(mbInfiltration)) fail(mbInfiltration, supplyLine(314, true));
  // 7: heat recovery.
  if (mbVVX->text().isEmpty() || !ValueOk(mbVVX->text())) fail(mbVVX, text(315));
  // 8, 9: given supply temperatures.
  if (cmbTempDay->currentIndex() == 1 && flowBad(FVT1)) fail(FVT1, supplyLine(313, false));
  if (cmbTempNight->currentIndex() == 1 && flowBad(FVT2)) fail(FVT2, supplyLine(314, false));

  if (lastFailed) *lastFailed = last;
  return message;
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
  v[1] = static_cast<float>(typedNumber(mbVent));
  v[2] = static_cast<float>(typedNumber(mbInfiltration));
  v[3] = cmbTempDay->currentIndex() != 0 ? static_cast<float>(typedNumber(FVT1)) : -1.0f;
  v[4] = cmbTempNight->currentIndex() != 0 ? static_cast<float>(typedNumber(FVT2)) : -1.0f;
  v[5] = static_cast<float>(typedNumber(mbVVX));
  v[6] = static_cast<float>(typedNumber(mbInLoad));
  v[7] = static_cast<float>(typedNumber(mbCoolTemp));
  v[8] = static_cast<float>(typedNumber(mbHeatTemp));
  v[9] = static_cast<float>(Shade::ParseDecimal(mbDayTimeSt->text().toStdString()));
  v[10] = static_cast<float>(Shade::ParseDecimal(mbDayTimeSl->text().toStdString()));
  v[11] = static_cast<float>(typedNumber(mbInLoadN));
  v[12] = static_cast<float>(typedNumber(mbCoolTempH_N));
  v[13] = static_cast<float>(typedNumber(mbHeatTempH_N));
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

void F_Detailed::readResults(double airChangeVolume, double readerVolume, bool plainFlows) {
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
  Shade::ReadEnergyBalanceResults(input, DailyResults, HourlyResults, period_, ShadeDefs::EnergyResults);
}

void F_Detailed::editionDaylight() {
  if (!TORVE1::IsEditionMode()) return;
  const fs::path library = TORVE1::LibraryPath;
  if (TORVE1::FileExists(library / "Brivo_In.dat") && TORVE1::FileExists(library / "Brivo.exe") && DaylightLaunch)
    DaylightLaunch();
}

void F_Detailed::bDetailed_Click() {
  if (running_) return;
  running_ = true;
  lastRunCompleted_ = false;
  const bool edition = TORVE1::IsEditionMode();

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
  for (QWidget* chart : Charts) chart->setEnabled(false);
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
    editionDaylight();
    running_ = false;
    return;
  }

  // 7-13.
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
  const QString volumeText = QString::fromStdString(Shade::ReadCaseParameter("Volume", "1"));
  const double airChangeVolume = plainNumber(volumeText);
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
  const double readerVolume = Shade::ParseDecimal(volumeText.toStdString());

  // 14-17.
  CalcRun::DetailedHvacValues hvac;
  hvac.heatDay = TORVE1::Trim(ansi(mbHeatTemp));
  hvac.coolDay = TORVE1::Trim(ansi(mbCoolTemp));
  hvac.heatNight = TORVE1::Trim(ansi(mbHeatTempH_N));
  hvac.coolNight = TORVE1::Trim(ansi(mbCoolTempH_N));
  hvac.loadDay = Shade::FormatDecimal(static_cast<double>(Shade::FloorArea) * typedNumber(mbInLoad), "0.00", ".");
  hvac.loadNight = Shade::FormatDecimal(static_cast<double>(Shade::FloorArea) * typedNumber(mbInLoadN), "0.00", ".");
  hvac.supplyDay = cmbTempDay->currentIndex() >= 1 ? TORVE1::Trim(ansi(FVT1)) : std::string();
  hvac.supplyNight = cmbTempNight->currentIndex() >= 1 ? TORVE1::Trim(ansi(FVT2)) : std::string();
  hvac.dayStart = static_cast<int>(plainNumber(mbDayTimeSt->text()));
  hvac.dayEnd = static_cast<int>(plainNumber(mbDayTimeSl->text()));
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
  if (!prepared)
    Dialogs::MsgBox(QString::fromStdString(problem) + QStringLiteral("\r\rThe calculation was not run."),
                    Dialogs::vbExclamation, Dialogs::kProgramTitle);

  // 26, 27.
  if (prepared) {
    ThermLoad& calculation = ThermLoad::Load();
    CalcRun::MarkRunRows(calculation, {"temporar", "tnoshade"});
    calculation.Command1_Click();
    ThermLoad::Unload();
  }

  if (!prepared || TORVE1::AbortRequested) {
    // 28.
    CalcRun::OpenRunCase("temporar");
    Surface::Unload();
    for (QPushButton* b : {bPrint, DataSummary, bSave, bCancel}) b->setEnabled(false);
    bDetailed->setEnabled(true);
    ProgressBar1->setValue(0);
    bOK->setEnabled(true);
    Shade::DeleteRunCases();
    unsetCursor();
  } else {
    // 29-32.
    readResults(airChangeVolume, readerVolume, false);
    IncreaseProgress();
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
    if (edition) {
      const fs::path project = TORVE1::ProjectPath, library = TORVE1::LibraryPath;
      TORVE1::StoreResult copied;
      TORVE1::CopyFileReplacing(project / "Temporar" / "Vol_load.txt", library / "Vol_load_Shade.txt", copied);
      TORVE1::CopyFileReplacing(project / "TNoShade" / "Vol_load.txt", library / "Vol_load_NoShade.txt", copied);
      if (!copied.ok()) std::fprintf(stderr, "corvane: %s\n", copied.message().c_str());
      TARLO_Corvane::Unload();
    }
    Shade::DeleteRunCases();
    lastRunCompleted_ = true;
  }
  // 36.
  editionDaylight();
  running_ = false;
}

void F_Detailed::Comfort_Click() {
  const int choice = Comfort->currentIndex();
  if (choice == 1 && ThermalComfortLaunch) ThermalComfortLaunch();
  if (choice == 2 && DaylightLaunch) DaylightLaunch();
  if (choice == 1 || choice == 2) {
    Comfort->blockSignals(true);
    Comfort->setCurrentIndex(0);
    Comfort->blockSignals(false);
  }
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
    for (QWidget* w : std::initializer_list<QWidget*>{TYesNo, TColon, Reglering, SchdName, SchdName2, Cntrltext})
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
  bool schedule = false;
  if (noDevice || fixedExterior) {
    for (QWidget* w : std::initializer_list<QWidget*>{TYesNo, TColon, Control, Cntrltext, VWaTT, TVwatt, SchdName,
                                                      SchdName2})
      w->setVisible(false);
    Control->setEnabled(false);
    Reglering->setEnabled(false);
  } else {
    Controls::ShowActiveSchedule(schedule);
  }
  GetSCSTATE();
  State.SCState[1].State = -1;
  State.SCState[2] = schedule ? CalcState::ControlEntry{1, 0} : CalcState::ControlEntry{-1, 0};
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
  const double volume = plainNumber(QString::fromStdString(Shade::ReadCaseParameter("Volume", "1")));
  readResults(volume, volume, true);
  IncreaseProgress();
  IncreaseProgress();
  unsetCursor();
  CalcRun::OpenRunCase("temporar");
}

// ---- The internal-load guide ----------------------------------------------------

DetaildIntLoad::DetaildIntLoad() {
  setObjectName(QStringLiteral("DetaildIntLoad"));
  setWindowTitle(QStringLiteral("Guide för internlast"));
  auto* layout = new QGridLayout(this);
  int row = 0;
  auto box = [&](QLineEdit*& member, const char* name, bool display) {
    member = new QLineEdit(this);
    member->setObjectName(QString::fromLatin1(name));
    member->setReadOnly(display);
    layout->addWidget(new QLabel(QString::fromLatin1(name), this), row, 0);
    layout->addWidget(member, row++, 1);
  };
  box(tbPeople, "tbPeople", false);
  box(tbComputers, "tbComputers", false);
  cbxLighting = new QComboBox(this);
  cbxLighting->setObjectName(QStringLiteral("cbxLighting"));
  cbxLighting->addItems({QStringLiteral("Standard kontor"), QStringLiteral("Energisnålt kontor")});
  layout->addWidget(cbxLighting, row++, 1);
  box(mebExtraWattpm2, "mebExtraWattpm2", false);
  box(mebPeopleWattpm2, "mebPeopleWattpm2", true);
  box(mebComputerWattpm2, "mebComputerWattpm2", true);
  box(mebLightingWattpm2, "mebLightingWattpm2", true);
  box(mebSumWattpm2, "mebSumWattpm2", true);
  cbOK = new QPushButton(QStringLiteral("OK"), this);
  cbOK->setObjectName(QStringLiteral("cbOK"));
  cbOK->setDefault(true);
  cbCancel = new QPushButton(QStringLiteral("Avbryt"), this);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));
  layout->addWidget(cbOK, row, 0);
  layout->addWidget(cbCancel, row, 1);
  tbPeople->setText(QStringLiteral("1"));
  tbComputers->setText(QStringLiteral("1"));
  connect(cbOK, &QPushButton::clicked, this, [this] { cbOk_Click(); });
  connect(cbCancel, &QPushButton::clicked, this, [this] { cbCancel_Click(); });
  for (QLineEdit* input : {tbPeople, tbComputers, mebExtraWattpm2})
    connect(input, &QLineEdit::textEdited, this, [this] { UpdateLoads(); });
  connect(cbxLighting, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) UpdateLoads();
  });
}

void DetaildIntLoad::Form_Load() {
  loading_ = true;
  Shade::RememberFormSize(*this);
  Dialogs::SetTitle(*this, text(201));
  cbCancel->setText(text(42));
  cbOK->setText(text(246));
  cbxLighting->setItemText(0, text(266));
  cbxLighting->setItemText(1, text(267));

  // The floor area and the volume from the element form, which stays loaded.
  Surface& surface = Surface::Load();
  Shade::SelectElementContaining(surface, "Floor");
  const double a = plainNumber(surface.A->text()), b = plainNumber(surface.B->text());
  Shade::SelectElementContaining(surface, "Ceiling");
  const double z = plainNumber(surface.Z->text());
  const float floor = static_cast<float>(a * b);
  Shade::FloorArea = floor;
  floorArea_ = floor;
  volume_ = static_cast<double>(floor) * z;
  Shade::WriteCaseParameter("Volume", Shade::FormatDecimal(volume_, "0.00", ""));

  tbComputers->setText(QString::fromStdString(Shade::ReadCaseParameter("NrofComputers", "1")));
  tbPeople->setText(QString::fromStdString(Shade::ReadCaseParameter("NrofPeople", "1")));
  const double lighting = plainNumber(QString::fromStdString(Shade::ReadCaseParameter("TypeofLighting", "0")));
  cbxLighting->setCurrentIndex(lighting == 1 ? 1 : 0);
  mebExtraWattpm2->setText(QString::fromStdString(Shade::ReadCaseParameter("ExtraIntload", "0")));
  loading_ = false;
  UpdateLoads();
  SetVentilationFlows();
}

void DetaildIntLoad::UpdateLoads() {
  auto perSquareMetre = [](double value) {
    return QString::fromStdString(Shade::FormatDecimal(value, "0.00", "")) + QStringLiteral(" W/m2");
  };
  mebComputerWattpm2->setText(perSquareMetre(plainNumber(tbComputers->text()) * kComputerWatts / floorArea_));
  mebPeopleWattpm2->setText(perSquareMetre(plainNumber(tbPeople->text()) * kPersonWatts / floorArea_));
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
  Shade::WriteCaseParameter("ExtraIntload", mebExtraWattpm2->text().toStdString());
  // The detailed form's box holds the number; its unit stands beside it.
  if (F_Detailed* form = F_Detailed::Loaded())
    form->mbInLoad->setText(mebSumWattpm2->text().section(QLatin1Char(' '), 0, 0));
  SetVentilationFlows();
  Unload();
}

void DetaildIntLoad::cbCancel_Click() { Unload(); }
