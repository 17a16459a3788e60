// The detailed calculation's run: the inputs into the working case, the run
// cases, the engines and the reading of both cases' results.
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
#include "foundation/formprint.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "foundation/updown.h"
#include "model/surface.h"
#include "model/windtypes.h"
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
using namespace DetailedForm;

// ---- The run ----------------------------------------------------------------------

CalcRun::DetailedHvacValues F_Detailed::HvacValues() const {
  // Gathers the form's values for the calendar lines that the run writes. An empty set point box
  // stays an empty text, which keeps it apart from 0 degrees.
  CalcRun::DetailedHvacValues hvac;
  hvac.heatDay = TORVE1::Trim(ansi(mbHeatTemp));
  hvac.coolDay = TORVE1::Trim(ansi(mbCoolTemp));
  hvac.heatNight = TORVE1::Trim(ansi(mbHeatTempH_N));
  hvac.coolNight = TORVE1::Trim(ansi(mbCoolTempH_N));
  // The boxes hold the load per floor area and the calendar gets the load of the whole room: 25 of
  // floor area times 4 is written as 100.00, with a point whatever the system's separator.
  hvac.loadDay = Shade::FormatDecimal(static_cast<double>(Shade::FloorArea) * typedNumber(mbInLoad), "0.00", ".");
  hvac.loadNight = Shade::FormatDecimal(static_cast<double>(Shade::FloorArea) * typedNumber(mbInLoadN), "0.00", ".");
  // The calendar file holds numbers with a point whatever the user's separator.
  hvac.supplyDay = cmbTempDay->currentIndex() >= 1 ? Shade::ToPointDecimal(TORVE1::Trim(ansi(FVT1))) : std::string();
  // The text stays empty when no supply temperature is chosen in the list, even if the box still
  // holds a number.
  hvac.supplyNight =
      cmbTempNight->currentIndex() >= 1 ? Shade::ToPointDecimal(TORVE1::Trim(ansi(FVT2))) : std::string();
  // The hour is cut, not rounded, and a comma ends the number: both 8.5 and 8,5 give 8.
  hvac.dayStart = static_cast<int>(plainNumber(mbDayTimeSt->text()));
  hvac.dayEnd = static_cast<int>(plainNumber(mbDayTimeSl->text()));
  return hvac;
}

void F_Detailed::fillVentilationRecord() {
  // The elements are told apart by number alone, so this order must match whatever reads the
  // record. The caller fetches the record before and writes it afterwards.
  auto& v = State.FVState;
  // An empty set point (no heating or cooling) is kept as kNoSetPoint, so
  // that the next opening shows it empty rather than as 0 degrees.
  auto setPoint = [](const QLineEdit* box) {
    return empty(box) ? kNoSetPoint : static_cast<float>(typedNumber(box));
  };
  v[1] = static_cast<float>(typedNumber(mbVent));
  v[2] = static_cast<float>(typedNumber(mbInfiltration));
  // -1 marks that no supply temperature is chosen for the day; the next element does the same for
  // the night.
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

// Derives three variants of the working case: without sun, without shading, and without shading as
// the start of tnothing. The first step that fails ends the method with false and a text in
// problem.
bool F_Detailed::makeRunCases(std::string& problem) {
  auto missing = [&problem](const char* name) {
    problem = std::string("The run case ") + name + " is not listed in " + TORVE1::CasesLibPath() + ".";
    return false;
  };
  // 18, 19: TNoSun.
  if (!CalcRun::CopyRunCase("temporar", "TNoSun", &problem)) return false;
  // The calls that follow take no case name and work on the open case, so the new copy has to be
  // opened before them.
  if (!CalcRun::OpenRunCase("tnosun")) return missing("tnosun");
  Shade::SetRunOutputOptions();
  CalcRun::SetSiteNoSun();
  // 20-24: TNoShade without devices and control lines.
  if (!CalcRun::CopyRunCase("temporar", "TNoShade", &problem)) return false;
  if (!CalcRun::OpenRunCase("tnoshade")) return missing("tnoshade");
  // The working case gets Shade::SmartLevel in this place; the case without devices gets a fixed
  // value instead.
  Shade::WriteSmartWStateT(300);
  Shade::SetRunOutputOptions();
  CalcRun::RemoveShadingElements();
  // The product ids of all three layers are cleared in memory first, and the write after the loop
  // stores them together.
  for (std::size_t layer = 1; layer <= 3; ++layer) State.WSLayer[layer].productId = 0;
  State.WriteWSSTATE();
  // The record is fetched before two of its entries are changed, so that writing it back keeps the
  // others as fetched.
  GetSCSTATE();
  State.SCState[1].State = -1;
  State.SCState[2].State = -1;
  State.WriteSCSTATE();
  // 25: tnothing.
  if (!CalcRun::CopyRunCase("tnoshade", "tnothing", &problem)) return false;
  // tnothing is copied from tnoshade after the devices and controls are gone and so inherits that
  // state. This step must therefore stay last.
  Shade::SetRunOutputOptions();
  CalcRun::SetSiteNoSun();
  return true;
}

// airChangeVolume serves the air change rates alone, while readerVolume is passed on to the
// reader. The results go into the form's own lists, period_ and ShadeDefs::EnergyResults.
bool F_Detailed::readResults(double airChangeVolume, double readerVolume, bool plainFlows, std::string* problem) {
  // Chooses how the flow boxes are read: for 12,5 the plain way gives 12 and the other 12.5.
  auto flow = [plainFlows](const QLineEdit* box) { return plainFlows ? plainNumber(box->text()) : typedNumber(box); };
  Shade::EnergyBalanceInput input;
  input.projectPath = TORVE1::ProjectPath;
  input.casePath = TORVE1::CasePath;
  if (airChangeVolume > 0) {
    // 3.6 takes litres per second to cubic metres per hour, so a flow of 20 in a volume of 60
    // gives 1.2 air changes. The test above avoids dividing by zero.
    input.dayAirChanges = 3.6 * flow(mbVent) / airChangeVolume;
    input.nightAirChanges = 3.6 * flow(mbInfiltration) / airChangeVolume;
  }
  input.efficiency = ShadeUnits::percentToFraction(plainNumber(mbVVX->text()));
  input.volume = readerVolume;
  input.dayStart = static_cast<int>(plainNumber(mbDayTimeSt->text()));
  input.dayEnd = static_cast<int>(plainNumber(mbDayTimeSl->text()));
  // Emptied before reading, so that sums of an earlier run cannot remain among the new ones.
  period_ = Shade::PeriodValues{};
  return Shade::ReadEnergyBalanceResults(input, DailyResults, HourlyResults, period_, ShadeDefs::EnergyResults,
                                         problem);
}

void F_Detailed::editionDaylight() {
  // Does nothing unless edition mode is on, both files are in the library and a launch function is
  // set. bDetailed_Click calls it whether or not the run gave results.
  if (!TORVE1::IsEditionMode()) return;
  const fs::path library = TORVE1::LibraryPath;
  if (TORVE1::FileExists(library / "Brivo_In.dat") && TORVE1::FileExists(library / "Brivo.exe") && DaylightLaunch)
    DaylightLaunch();
}

void F_Detailed::reportRunProblem(const std::string& problem) {
  lastRunProblem_ = problem;
  CalcRun::ReportNoResults(QStringLiteral("The energy calculation has no new results:"), problem, Shade::LookupText(31));
}

void F_Detailed::bDetailed_Click() {
  // A second click during a run returns here. Each way out below must therefore clear running_, or
  // the button would stay dead.
  if (running_) return;
  running_ = true;
  // Each file is synced as it is written; the folders written into are
  // synced once each when the calculation ends.
  const platform::FolderSyncBatch folderSyncs;
  // Stays false until the very end, so a run that stops early is never taken as completed.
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
  // Signals are blocked so that setting the list back to its first entry does not start its
  // handler.
  Comfort->blockSignals(true);
  Comfort->setCurrentIndex(0);
  Comfort->blockSignals(false);
  Comfort->setEnabled(false);
  SSTab2->setEnabled(false);
  for (Charts::ChartControl* chart : ResultCharts) chart->SetTakesMouseInput(false);
  const bool heatDay = !empty(mbHeatTemp), heatNight = !empty(mbHeatTempH_N);
  const bool coolDay = !empty(mbCoolTemp), coolNight = !empty(mbCoolTempH_N);
  SSTab2->setTabVisible(5, heatDay || heatNight || coolDay || coolNight);
  // Modes 1 and 2 need both the day and the night set point of one kind and none of the other. Any
  // other mix is mode 3, for example a heating set point by day alone.
  if (heatDay && heatNight && !coolDay && !coolNight)
    ShadeDefs::DesignDayMode = 1;
  else if (coolDay && coolNight && !heatDay && !heatNight)
    ShadeDefs::DesignDayMode = 2;
  else
    ShadeDefs::DesignDayMode = 3;
  for (QLabel* l : {TDay1, Day1}) l->setVisible(ShadeDefs::DesignDayMode != 2);
  for (QLabel* l : {TDay2, DAy2}) l->setVisible(ShadeDefs::DesignDayMode != 1);
  // The progress steps move this form's bar until the run ends.
  TORVE1::RunningCalculationKind = 2;

  // 6.
  if (!CheckInput()) {
    // This exit comes before fillVentilationRecord, so refused inputs do not reach the stored
    // record. It has to reset the calculation kind and running_ itself.
    bOK->setEnabled(true);
    bDetailed->setEnabled(true);
    lastRunProblem_ = "the input checks failed";
    TORVE1::RunningCalculationKind = 0;
    editionDaylight();
    running_ = false;
    return;
  }

  // 7-13. The room volume is read with either decimal separator (a comma
  // must not cut it to its whole part).
  ShadeDefs::LastInLoadNight = ansi(mbInLoadN);
  ShadeDefs::LastCoolDay = ansi(mbCoolTemp);
  ShadeDefs::LastHeatDay = ansi(mbHeatTemp);
  // An empty box gives no value instead of 0, which would be a real set point. Others are limited
  // to 16 bits and rounded to whole degrees.
  auto nightValue = [](const QLineEdit* box) -> std::optional<int> {
    if (empty(box)) return std::nullopt;
    return static_cast<int>(vb::CInt(std::clamp(typedNumber(box), -32768.0, 32767.0)));
  };
  ShadeDefs::LastCoolNight = nightValue(mbCoolTempH_N);
  ShadeDefs::LastHeatNight = nightValue(mbHeatTempH_N);
  ShadeDefs::LastDayStart = mbDayTimeSt->text().toStdString();
  ShadeDefs::LastDayEnd = mbDayTimeSl->text().toStdString();
  const double volume = Shade::ParseDecimal(Shade::ReadCaseParameter("Volume", "1"));
  // Fetch, fill, write: the order matters, since fetching after the fill would lose the form's
  // values.
  GetFVSTATE();
  fillVentilationRecord();
  State.WriteFVSTATE();
  CalcRun::SetForcedFlows({{2, "-20"}, {1, "-20"}, {3, "20"}});
  // Cleared before the engines start, so that an abort of an earlier run does not end this one.
  TORVE1::AbortRequested = false;
  setCursor(Qt::WaitCursor);
  ProgressBar1->setValue(0);
  if (edition) {
    CalcRun::StartEditionProgress(ProgressBar1->maximum());
    Comfort->setVisible(false);
    LabComfort->setVisible(false);
  }

  // 14-27: the calendar, re-run status, devices, outputs, the run cases
  // and the engines.
  const CalcRun::DetailedHvacValues hvac = HvacValues();
  CalcRun::RunSteps steps;
  steps.calendar = [&hvac](const std::vector<std::string>& lines) { return CalcRun::DetailedHvacLines(lines, hvac); };
  steps.workingCase = [this] {
    GetWSSTATE();
    Shade::SetRunOutputOptions();
    Shade::WriteSmartWStateT(Shade::SmartLevel);
  };
  steps.runCases = [this](std::string& problem) { return makeRunCases(problem); };
  // Both the case with the device and the one without must leave these result files, as the reader
  // compares the two.
  steps.caseNames = {"temporar", "tnoshade"};
  steps.resultFiles = {"Vol_load.txt", "Surf_tmp.txt"};
  const CalcRun::RunResult run = CalcRun::RunEngines(steps);
  const bool prepared = run.prepared;
  // A failed preparation is kept here but not passed to reportRunProblem, because resultsProblem
  // stays empty in that case.
  if (!prepared) lastRunProblem_ = run.problem;

  // A case whose engines did not all end properly, or that left no result
  // files, gives no new results.
  std::string resultsProblem = prepared ? run.problem : std::string();
  bool read = false;
  // After an abort nothing is read, even if the engines reported no problem.
  if (prepared && !TORVE1::AbortRequested && resultsProblem.empty()) {
    // 29-31.
    read = readResults(volume, volume, false, &resultsProblem);
    // Makes sure that a failed read always has a text to report.
    if (!read && resultsProblem.empty()) resultsProblem = "the results could not be read";
  }

  if (!read) {
    // 28, and a run without new results.
    if (!resultsProblem.empty()) reportRunProblem(resultsProblem);
    // Goes back to the working case before the run cases are deleted, so that no deleted case
    // stays open.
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
    // An abort does not replace a problem that was already recorded.
    if (TORVE1::AbortRequested && lastRunProblem_.empty()) lastRunProblem_ = "the calculation was aborted";
  } else {
    // 32.
    if (!resultsProblem.empty()) {
      // Results that end early: shown, with what they lack.
      lastRunProblem_ = resultsProblem;
      CalcRun::Report(QStringLiteral("The energy results are incomplete:\r") + QString::fromStdString(resultsProblem),
                      Shade::LookupText(31));
    }
    IncreaseProgress();
    ShowResults(period_);
    // ShowResults makes all three design-day charts visible; this leaves the power chart alone, in
    // step with the button checked below.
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
    // The other charts stay without mouse input; the temperature duration
    // chart takes it again, so its hour range can be asked for (double
    // click) now that it shows a curve.
    chartTempHisto->SetTakesMouseInput(true);
    bool copied = true;
    if (edition) {
      const fs::path project = TORVE1::ProjectPath;
      TORVE1::StoreResult copy;
      // Both copies are tried and their outcomes gathered. If one fails, the results stay on the
      // form but the run does not count as completed.
      copy.add(TORVE1::CopyFileReplacing(project / "Temporar" / "Vol_load.txt", library / "Vol_load_Shade.txt"));
      copy.add(TORVE1::CopyFileReplacing(project / "TNoShade" / "Vol_load.txt", library / "Vol_load_NoShade.txt"));
      if (!copy.ok()) {
        std::fprintf(stderr, "corvane: %s\n", copy.message().c_str());
        lastRunProblem_ = copy.message();
        copied = false;
      }
      TARLO_Corvane::Unload();
    }
    // Deleted only now, because the copies above read from TNoShade.
    Shade::DeleteRunCases();
    lastRunCompleted_ = copied;
  }
  TORVE1::RunningCalculationKind = 0;
  // 36.
  editionDaylight();
  // Released last, so a click during the daylight launch cannot start another run.
  running_ = false;
}
