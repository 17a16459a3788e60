// The detailed-calculation form F_Detailed: heating and cooling energy and
// power of the room over the simulation period, with the shading device
// (the working case temporar) and without it (the run case TNoShade), by
// hourly simulation with the whole engine chain.
//
// Opening (Form_Load): the comfort choice set to its first item without a
// launch (ShadeDefs::ComfortSelectionGuard); the design panel filled from the
// case (site, orientation, window types, ground reflectance, the shading
// devices in their positions and the ventilated-window flags read afresh);
// the internal-load guide loaded hidden for the floor area; the control panel
// of the case's device (a switchable glazing shows its own control, a case
// without a device hides it); the set-point and supply combos; the kind-21
// line put back into the boxes (values -999 stay empty boxes); the PV tab
// opened for an awning with PV modules. The hours boxes step with their
// up-down buttons; the daytime heading and the room's day schedule follow the
// hours typed.
//
// Report (DataSummary_Click, enabled once results are shown) opens the design
// summary DesignSummary with the detailed calculation's diagrams.
//
// bDetailed_Click is the whole run, also called by the edition batch
// start-up with " 2" on its command line:
//   1-5    delete the run cases; buttons for a running calculation; tab 5
//          hidden when all four set points are empty; the design-day mode
//   6      the input checks (CheckInput): every broken rule gives one line
//          of one warning box; after a refusal nothing is written
//   7-17   the kept inputs; the room volume of CorvaneCase.dat; the
//          set-point and ventilation line (kind 21, 13 values); forced flows
//          of 20 l/s through the supply-air volume; schedule 2 of
//          HVAC_CAL.inp written from the boxes; Base1/Thermal.Inp copied in;
//          run output options; the switchable-glazing level
//   18-25  TNoSun (no sun), TNoShade (no device surfaces or lines, no control
//          lines, level 300), tnothing from TNoShade (no sun)
//   26-27  ThermLoad runs the rows whose case text holds "temporar" or
//          "tnoshade" (VASP to VORN marked; VUNA and VAK as THERMAL.INP says)
//   28     after an abort: temporar again, the bar at 0, no results read
//   29-35  the results of both cases read with the heat-recovery correction
//          into HourlyResults, DailyResults, the period values and
//          ShadeDefs::EnergyResults; temporar opened again; in the edition
//          batch mode "Finished" (3 s when shown) and the two Vol_load.txt copied to
//          <LibraryPath>/Vol_load_Shade.txt and Vol_load_NoShade.txt
//   36     in the edition batch mode, when <LibraryPath> holds both
//          Brivo_In.dat and Brivo.exe: the daylight launch (DaylightLaunch)
//
// While the form is loaded TORVE1::CalculationMode is 2; while its run goes
// on TORVE1::RunningCalculationKind is 2, so the progress steps move
// ProgressBar1 (0 to 26) then and only then.
//
// Boxes hold the values without their units (the unit stands beside the
// box).
//
// Where the run cannot give new results it says so and shows none: an HVAC
// calendar that cannot be read or rewritten or a Base1/Thermal.Inp that
// cannot be copied (both named in the message; nothing is run, see
// CalcRun::RunEngines), a run case that could not be made, a case whose
// engines did not all end properly (named with the engine) or whose
// Vol_load.txt or Surf_tmp.txt is missing after the run. The result boxes and charts then stay empty and
// hidden, Print and Save stay disabled, and the result arrays keep the last
// good run's values without showing them. In the edition batch mode the
// reason goes to standard error, no Vol_load copies are made (old ones are
// removed at the start) and LastRunCompleted() is false, which ends the
// program with a non-zero status.
//
// Results (ShowResults, after every completed run and every reload):
//   1  the ten summary boxes ("0 W", "0 kWh"; differences with minus without)
//   3  the pre-heating tab: Label11, Label7 (the inlet-air description cut
//      from language text 341), Label9, Label10, EFV, EFK and the monthly
//      bar chart PreHeatChart (pre-heating and pre-cooling, kWh)
//   4  the PV tab, only with an awning with PV modules: output, module area,
//      specific output and mean efficiency, and PVchart by month. The module
//      area is ShadeDefs::PVData[0] when the PV form set it this session,
//      else the area of the case's PV elements "XPVup" and "XPVdown"; with
//      no area or no solar energy on the modules the two quotients show "-".
//   5  the design-day charts ChartDEFPower, ChartDEFUTemp, ChartDEFSolar:
//      hours 1-24 of the heating day (red, solid, 30; text 229) and/or the
//      cooling day (blue, dashed, 40; text 230) by ShadeDefs::DesignDayMode
//   6  the daily charts chartEnergy and chartSunIn (one row a day) and the
//      duration curves chartEnergyHisto, chartTempHisto, ChartOpTempHisto
//      (largest value first; X fixed 0 to 8800 in 8 divisions)
// Charts are "disabled" in the old control's sense: they take no mouse
// input (their look does not change). A run takes it from all eight result
// charts at its start; a completed run gives it back to chartTempHisto only.
//
// Chart interaction: CheckPOwer, CheckOut, CheckSolar show one design-day
// chart each; the check boxes chk...(0) and (1) show and hide the curves of
// chartEnergy and chartEnergyHisto; a double click on chartTempHisto, while
// it takes mouse input (it is hidden until the first results and takes it
// after every completed run), asks for the range of its hour axis
// (AskTempHistoRange).
//
// Print (bPrint_Click) dresses the form for paper (the case boxes and the
// ten result boxes lightened and enabled, the calculation group and the
// buttons hidden or disabled, the heading "Corvane " and the print time
// shown), lets the user choose a printer through the dialog seam (a PDF
// file is always offered), prints the form's image and undresses it; a
// failure shows language text 355 titled 354.
//
// Save (bSave_Click) shows the hourly-export dialog SaveDetailed;
// WriteToFile writes the ticked series, one line per hour, atomically.
#pragma once

#include "calc/calcrun.h"
#include "calc/casestate.h"
#include "calc/detaildintload.h"
#include "foundation/loadedform.h"
#include "run/calcresults.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class UpDown;

namespace Charts {
class ChartControl;
}

namespace ShadeDefs {
// Set by the opening so that the Click its own setting of the comfort
// choice raises does nothing (cleared by that Click).
inline bool ComfortSelectionGuard = false;
// Inputs kept by the last run that passed the checks; the form's loading
// puts them back.
inline std::string LastInLoadNight;
inline std::string LastCoolDay;
inline std::string LastHeatDay;
inline std::optional<int> LastCoolNight;  // empty box: none
inline std::optional<int> LastHeatNight;
inline std::string LastDayStart;
inline std::string LastDayEnd;
// 1 heating only, 2 cooling only, 3 otherwise (the design-day charts).
inline int DesignDayMode = 3;
// 1 when the case has an awning with PV modules (the PV tab is shown).
inline int PVAwning = 0;
// Pre-heating, PV and design-day results of the last read.
inline Shade::EnergyProgramResults EnergyResults;
}  // namespace ShadeDefs

class F_Detailed final : public LoadedForm<F_Detailed> {
 public:
  static constexpr int kProgressMaximum = 26;
  static constexpr int kTabCount = 8;
  // An empty set-point box in the case's kind-21 line (values 7, 8, 12, 13):
  // no heating or cooling in that period.
  static constexpr float kNoSetPoint = -999;

  // ---- Inputs ---------------------------------------------------------------
  QLineEdit* mbHeatTemp = nullptr;     // degrees C, day time; empty: no heating
  QLineEdit* mbCoolTemp = nullptr;
  QLineEdit* mbHeatTempH_N = nullptr;  // nights and weekends
  QLineEdit* mbCoolTempH_N = nullptr;
  QLineEdit* mbInLoad = nullptr;       // W per m2 of floor, day time
  QLineEdit* mbInLoadN = nullptr;
  QLineEdit* mbVent = nullptr;         // supply air l/s, day time
  QLineEdit* mbInfiltration = nullptr; // nights and weekends
  QLineEdit* mbVVX = nullptr;          // heat recovery, %
  QComboBox* cmbTempDay = nullptr;     // 0 no given supply temperature, 1 FVT1
  QComboBox* cmbTempNight = nullptr;   // 0 none, 1 FVT2
  QLineEdit* FVT1 = nullptr;           // degrees C
  QLineEdit* FVT2 = nullptr;
  QLabel* mbDayTimeSt = nullptr;       // first and last hour of the working day
  QLabel* mbDayTimeSl = nullptr;
  UpDown* UpDown1 = nullptr;           // steps mbDayTimeSt, 0..23
  UpDown* UpDown2 = nullptr;           // steps mbDayTimeSl, 0..23
  QPushButton* cbInternalLoad = nullptr;  // "Guide"
  QLabel* Label17 = nullptr;           // the fixed infiltration, "0.1 " + text 659

  // ---- The design data: site, orientation, ground reflectance, window and
  // the device of each position ------------------------------------------------
  QLineEdit* Db_d_1 = nullptr;         // ground reflectance, %
  QLabel* TShading4 = nullptr;         // "TShading(4)": the heading of the devices
  // [0] the exterior position, [1] between the panes or inside (one slot:
  // an interior device takes the place of a between-pane one). Their tool
  // tips name the supplier of the device, " (name)".
  std::array<QLabel*, 2> ToutShd{};
  std::array<QPlainTextEdit*, 5> OutShd{};  // [4] exterior device, [2] between-pane or interior device
  QLabel* SmartT = nullptr;            // switchable glazing: the heading of the control

  // ---- Shading control ------------------------------------------------------
  // Control opens the threshold form of the case's window: SmartControl with
  // a switchable first glass, SolarControl otherwise; Reglering opens the
  // schedule editor. The labels show the threshold (TYesNo, TColon, VWaTT,
  // TVwatt) and the active schedule (Cntrltext, SchdName, SchdName2); while
  // the form is loaded Controls::DetailedForm points at them.
  QPushButton* Control = nullptr;
  QPushButton* Reglering = nullptr;
  QLabel* TYesNo = nullptr;
  QLabel* TColon = nullptr;
  QLabel* VWaTT = nullptr;
  QLabel* TVwatt = nullptr;   // "kLux"
  QLabel* Cntrltext = nullptr;
  QLabel* SchdName = nullptr;
  QLabel* SchdName2 = nullptr;

  // ---- Run and results ------------------------------------------------------
  QPushButton* bDetailed = nullptr;    // "&Beräkna"
  QPushButton* bCancel = nullptr;      // "&Avbryt": abort
  QPushButton* bOK = nullptr;
  QPushButton* bPrint = nullptr;
  QPushButton* DataSummary = nullptr;
  QPushButton* bSave = nullptr;
  QPushButton* cbTest = nullptr;       // hidden: reads the last results again
  QPushButton* Command1 = nullptr;     // glossary, help topic 11999
  QPushButton* FormulärHjälp = nullptr;  // help topic 12161
  QProgressBar* ProgressBar1 = nullptr;
  QComboBox* Comfort = nullptr;        // comfort or daylight launch
  QLabel* LabComfort = nullptr;
  QTabWidget* SSTab2 = nullptr;        // the result tabs 0..7
  // The eight result charts, in the order the run disables them.
  Charts::ChartControl* ChartDEFPower = nullptr;     // tab 5, design days
  Charts::ChartControl* ChartDEFUTemp = nullptr;
  Charts::ChartControl* ChartDEFSolar = nullptr;
  Charts::ChartControl* chartEnergy = nullptr;       // tab 2, daily energy
  Charts::ChartControl* chartSunIn = nullptr;        // tab 1, daily solar
  Charts::ChartControl* chartEnergyHisto = nullptr;  // tab 3, power duration
  Charts::ChartControl* chartTempHisto = nullptr;    // tab 0, temperature duration
  Charts::ChartControl* ChartOpTempHisto = nullptr;  // tab 4, operative temperature duration
  std::array<Charts::ChartControl*, 8> ResultCharts{};
  Charts::ChartControl* PreHeatChart = nullptr;      // tab 6
  Charts::ChartControl* PVchart = nullptr;           // tab 7
  QLabel* TDay1 = nullptr;
  QLabel* Day1 = nullptr;
  QLabel* TDay2 = nullptr;
  QLabel* DAy2 = nullptr;
  QRadioButton* CheckPOwer = nullptr;
  QRadioButton* CheckOut = nullptr;
  QRadioButton* CheckSolar = nullptr;
  QLabel* TCheckPower = nullptr;
  QLabel* TCheckout = nullptr;
  QLabel* TCheckSolar = nullptr;
  // Element 0 for chartEnergy, 1 for chartEnergyHisto.
  std::array<QCheckBox*, 2> chkHeatwithShade{};
  std::array<QCheckBox*, 2> chkHeatnoShade{};
  std::array<QCheckBox*, 2> chkCoolWithShade{};
  std::array<QCheckBox*, 2> chkCoolnoShade{};
  // The pre-heating tab.
  QLabel* Label11 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
  QLineEdit* EFV = nullptr;
  QLineEdit* EFK = nullptr;
  // The PV tab.
  QLabel* PVTitle = nullptr;
  QLabel* PV1T = nullptr;
  QLabel* PVareaT = nullptr;
  QLabel* PVspT = nullptr;
  QLabel* PVMvgT = nullptr;
  QLineEdit* PV1V = nullptr;
  QLineEdit* PVareaV = nullptr;
  QLineEdit* PVSPV = nullptr;
  QLineEdit* PVMvgV = nullptr;
  // The case boxes (site, orientation, window build-up) and the print dress.
  std::array<QPlainTextEdit*, 4> Text1{};  // 0, 1 and 3 exist
  QGroupBox* Frame2 = nullptr;             // the calculate button and the progress bar
  QLabel* Label2 = nullptr;                // print time
  QLabel* Corvanedok = nullptr;            // "Corvane " on paper
  // The captions of the ten summary boxes, in the order of SummaryBoxes().
  std::array<QLabel*, 10> SummaryLabels{};
  // The ten summary boxes that HideResults empties.
  QLineEdit* tbMaxCool = nullptr;
  QLineEdit* tbMaxNoCool = nullptr;
  QLineEdit* tbMaxNoHeat = nullptr;
  QLineEdit* tbCool = nullptr;
  QLineEdit* tbCoolNoShade = nullptr;
  QLineEdit* tbCoolDiff = nullptr;
  QLineEdit* tbMaxHeat = nullptr;
  QLineEdit* tbHeat = nullptr;
  QLineEdit* tbHeatNoShade = nullptr;
  QLineEdit* tbHeatDiff = nullptr;
  // The PV block of tab 7.
  std::vector<QWidget*> PVControls;
  std::array<QLineEdit*, 10> SummaryBoxes() const;

  // Results of the last read (index 0 unused).
  std::vector<Shade::HourlyResult> HourlyResults;
  std::vector<Shade::DailyResult> DailyResults;
  const Shade::PeriodValues& LastPeriod() const { return period_; }

  // The outside launches the form starts: the daylight launch of the
  // edition batch mode and the comfort choice's two entries. The main
  // window installs them; unset, nothing is started.
  inline static std::function<void()> DaylightLaunch;
  inline static std::function<void()> ThermalComfortLaunch;

  void Form_Load();

  // The caption of one of the form's labels by its design name
  // ("Label1(13)", "TFVFT(0)"); empty when the form has none of that name.
  QString Caption(const QString& labelName) const;
  // The text of an input box followed by the unit that stands beside it
  // ("25 °C", "45 W/m2"), as the design summary shows it; an empty box
  // gives an empty text.
  QString WithUnit(const QLineEdit* box) const;

  // ---- Public procedures ----------------------------------------------------
  void Mod_SStab(int tab, int flag);
  void HideResults();
  CalcState::CaseStateRecords State{CalcState::CaseStateRecords::Form::Detailed};
  void GetFVSTATE() { State.GetFVSTATE(); }
  void GetSCSTATE() { State.GetSCSTATE(); }
  void GetWSSTATE() { State.GetWSSTATE(); }
  // A plain non-negative decimal in the user's separator (TORVE1::DecimalFlag):
  // digits and separators only; "" passes; a lone separator, "-" or "+" fails.
  static bool ValueOk(const QString& text);
  // What the checks take as a number: ValueOk's characters with one
  // separator at most and at least one digit ("1,2,3" passes ValueOk only).
  static bool IsFormNumber(const QString& text);
  // A set point as its two-digit box holds it: one or two digits.
  static bool IsWholeSetPoint(const QString& text);
  // The limits of the checked boxes, what their widths hold; the supply
  // temperatures and the floor's internal load (W) are held to the HVAC
  // calendar's ranges as well (run/hvaccal.h).
  static constexpr int kMaxSetPointC = 99;
  static constexpr double kMaxInLoad = 999999;  // W/m2, six characters
  static constexpr double kMaxFlow = 99999;     // l/s, five characters
  static constexpr double kMaxRecovery = 99;    // %, two characters
  void IncreaseProgress();
  void bDetailed_Click();
  // Entry 1 starts the thermal-comfort launch, entry 2 the daylight launch;
  // the choice then goes back to entry 0. With ShadeDefs::
  // ComfortSelectionGuard set it only clears the flag and shows entry 0.
  void Comfort_Click();
  // The supply-air choices are locked combos: GotFocus and Click keep their
  // text in ShadeDefs::ComboTextGuard and Change puts it back, so typing
  // into one has no effect. Click on the set-temperature entry shows the
  // temperature box (17 when it is empty), on outdoor air hides it.
  void cmbTempDay_GotFocus();
  void cmbTempDay_Click();
  void cmbTempDay_Change();
  void cmbTempNight_GotFocus();
  void cmbTempNight_Click();
  void cmbTempNight_Change();
  // The stop hour never stays below the start hour; an empty stop hour
  // takes the start hour when the start hour changes. Both keep the
  // daytime heading in step with the hours.
  void mbDayTimeSt_Change();
  void mbDayTimeSl_Change();
  // Sets an hour label and runs its change event.
  void SetDayHour(QLabel* label, const QString& hour);
  // The design summary of the calculation, modally.
  void DataSummary_Click();
  // The display of a read's results (the eight period values in order).
  void ShowResults(const Shade::PeriodValues& period);
  void CheckPower_Click();
  void CheckOut_Click();
  void CheckSolar_Click();
  void chkHeatwithShade_Click();
  void chkHeatnoShade_Click();
  void chkCoolWithShade_Click();
  void chkCoolnoShade_Click();
  void AskTempHistoRange();
  void bPrint_Click();
  void bSave_Click();
  void Command1_Click();
  void FormulärHjälp_Click();

  // ---- Hourly export ----------------------------------------------------------
  // The tick boxes of SaveDetailed, by the table order of the export.
  enum Tick : int {
    TickHeatWith, TickCoolWith, TickTempWith, TickOpTempWith, TickSolarWith,
    TickHeatNo, TickCoolNo, TickTempNo, TickOpTempNo, TickSolarNo,
    TickHeatWithSorted, TickCoolWithSorted, TickTempWithSorted, TickOpTempWithSorted,
    TickHeatNoSorted, TickCoolNoSorted, TickTempNoSorted, TickOpTempNoSorted,
    TickOutdoor, TickGlobal, TickSurfWith, TickSurfNo, TickAirSpeed, TickPV, TickCount
  };
  using Ticks = std::array<bool, TickCount>;
  // The export text (Windows-1252, CR LF): the head line and one line per
  // hour 1..n of `hourly` (index 0 unused; an empty array gives the head
  // line alone); numbers with the user's decimal separator.
  static std::string HourlyExportText(const std::vector<Shade::HourlyResult>& hourly, const Ticks& ticked,
                                      bool switchableGlass);
  // Writes the series ticked in SaveDetailed (none when it is not loaded)
  // to the file, atomically; false with *error when it cannot be written.
  bool WriteToFile(const QString& fileName, std::string* error = nullptr);
  // The PV module area shown (m2), see the head of this file.
  static double PVModuleArea();

  // ---- Events ---------------------------------------------------------------
  void bCancel_Click();
  void bOK_Click();
  void cbInternalLoad_Click();
  void cbTest_Click();
  void Control_Click();
  void Reglering_Click();
  // True when the first glass of the case's window type is switchable.
  static bool SwitchableGlass();

  // The input checks: one line per broken rule in one warning box (title
  // language text 111), each failed box's text selected, the last failed
  // box focused. True when every rule holds.
  bool CheckInput();
  // The message lines CheckInput would show ("" when every rule holds) and
  // the last failed box.
  QString InputProblems(QLineEdit** lastFailed = nullptr, std::vector<QLineEdit*>* failed = nullptr) const;
  // What the run writes into schedule 2 of the working case's calendar,
  // from the boxes (after the checks have passed).
  CalcRun::DetailedHvacValues HvacValues() const;

  // Whether the last bDetailed_Click passed the checks and ran to its end
  // without an abort, with new results; else what kept it from them.
  bool LastRunCompleted() const { return lastRunCompleted_; }
  const std::string& LastRunProblem() const { return lastRunProblem_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LoadedForm<F_Detailed>;
  F_Detailed();
  ~F_Detailed() override;
  // Load step 11: the control panel for the case's glass and devices, and
  // the case's control line: for a device that can be controlled, mode 2
  // while a schedule is active or a threshold is set (the threshold kept),
  // none otherwise (Controls::WriteCaseControlLine), with the threshold
  // labels from it; no line without such a device.
  void loadControlPanel();
  // Steps 15 to 21: the design data and the device of each position.
  void showDesignData();
  void showDevices();
  void setLockedCombo(QComboBox* combo);
  void supplyClick(QComboBox* combo, QLineEdit* temperature);
  void supplyChange(QComboBox* combo);
  void setDaytimeHeading();

  // Steps 18 to 25; false, with *problem, when a run case cannot be made.
  bool makeRunCases(std::string& problem);
  // Step 9: the 13 values of the kind-21 line from the boxes.
  void fillVentilationRecord();
  // Steps 29 to 31 (and the reload): reads both cases' results.
  bool readResults(double airChangeVolume, double readerVolume, bool plainFlows, std::string* problem = nullptr);
  void editionDaylight();

  void buildResultTabs();
  void setResultCaptions();
  void fillDesignDayChart(Charts::ChartControl& chart, const std::array<std::array<double, 3>, 25>& table,
                          const QString& yTitle);
  void fillDailyAndDurationCharts();
  void showPreHeating();
  void showPV();
  void showCurves(int first, const std::array<QCheckBox*, 2>& boxes);
  void dressForPaper();
  void undressFromPaper();
  void showCaseBoxes();
  void reportRunProblem(const std::string& problem);
  void reject() override;

  Shade::PeriodValues period_;
  bool running_ = false;
  bool lastRunCompleted_ = false;
  std::string lastRunProblem_;
};
