// The detailed-calculation form F_Detailed: heating and cooling energy and
// power of the room over the simulation period, with the shading device
// (the working case temporar) and without it (the run case TNoShade), by
// hourly simulation with the whole engine chain.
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
//          batch mode "Finished" for 3 s and the two Vol_load.txt copied to
//          <LibraryPath>/Vol_load_Shade.txt and Vol_load_NoShade.txt
//   36     in the edition batch mode, when <LibraryPath> holds both
//          Brivo_In.dat and Brivo.exe: the daylight launch (DaylightLaunch)
// The run shows no message of its own besides the input checks' box.
//
// While the form is loaded TORVE1::CalculationMode is 2, so the progress
// steps move ProgressBar1 (0 to 26).
//
// Boxes hold the values without their units (the unit stands beside the
// box). What this form does not hold yet: the result tabs' charts and
// summary display, printing, the design summary and the hourly export;
// after a completed run the results are in HourlyResults, DailyResults,
// LastPeriod() and ShadeDefs::EnergyResults.
#pragma once

#include "calc/casestate.h"
#include "foundation/loadedform.h"
#include "run/calcresults.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace ShadeDefs {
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
  QPushButton* cbInternalLoad = nullptr;  // "Guide"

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
  QProgressBar* ProgressBar1 = nullptr;
  QComboBox* Comfort = nullptr;        // comfort or daylight launch
  QLabel* LabComfort = nullptr;
  QTabWidget* SSTab2 = nullptr;        // the result tabs 0..7
  std::array<QWidget*, 8> Charts{};    // ChartDEFPower ... ChartOpTempHisto, named so
  QWidget* chartTempHisto = nullptr;   // = Charts[6]
  QLabel* TDay1 = nullptr;
  QLabel* Day1 = nullptr;
  QLabel* TDay2 = nullptr;
  QLabel* DAy2 = nullptr;
  QRadioButton* CheckPOwer = nullptr;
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
  void IncreaseProgress();
  void bDetailed_Click();
  // Entry 1 starts the thermal-comfort launch, entry 2 the daylight launch;
  // the choice then goes back to entry 0.
  void Comfort_Click();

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

  // Whether the last bDetailed_Click passed the checks and ran to its end
  // without an abort.
  bool LastRunCompleted() const { return lastRunCompleted_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LoadedForm<F_Detailed>;
  F_Detailed();
  ~F_Detailed() override;
  // Load step 11: the control panel for the case's glass and devices, and
  // the case's control line from the active control file.
  void loadControlPanel();

  // Steps 18 to 25; false, with *problem, when a run case cannot be made.
  bool makeRunCases(std::string& problem);
  // Step 9: the 13 values of the kind-21 line from the boxes.
  void fillVentilationRecord();
  // Steps 29 to 31 (and the reload): reads both cases' results.
  void readResults(double airChangeVolume, double readerVolume, bool plainFlows);
  void editionDaylight();

  Shade::PeriodValues period_;
  bool running_ = false;
  bool lastRunCompleted_ = false;
};

// The internal-load guide DetaildIntLoad: the room's internal load in W/m2
// of floor from the number of people and computers, the lighting and an
// extra load; its loading keeps the floor area in Shade::FloorArea and the
// room volume under "Volume" in CorvaneCase.dat, and its OK hands the sum
// and the ventilation and infiltration proposals to F_Detailed.
class DetaildIntLoad final : public LoadedForm<DetaildIntLoad> {
 public:
  static constexpr double kPersonWatts = 90;
  static constexpr double kComputerWatts = 90;

  QLineEdit* tbPeople = nullptr;
  QLineEdit* tbComputers = nullptr;
  QComboBox* cbxLighting = nullptr;      // 0 standard office 10 W/m2, 1 energy-efficient 5 W/m2
  QLineEdit* mebExtraWattpm2 = nullptr;  // W/m2 as typed
  QLineEdit* mebPeopleWattpm2 = nullptr;
  QLineEdit* mebComputerWattpm2 = nullptr;
  QLineEdit* mebLightingWattpm2 = nullptr;
  QLineEdit* mebSumWattpm2 = nullptr;
  QPushButton* cbOK = nullptr;
  QPushButton* cbCancel = nullptr;

  void Form_Load();
  void UpdateLoads();
  void SetVentilationFlows();
  void cbOk_Click();
  void cbCancel_Click();

  double FloorAreaM2() const { return floorArea_; }
  double VolumeM3() const { return volume_; }

 private:
  friend class LoadedForm<DetaildIntLoad>;
  DetaildIntLoad();
  double floorArea_ = 0;
  double volume_ = 0;
  bool loading_ = false;
};

namespace Shade {
// The floor area of the room in m2, single precision, set when the
// internal-load guide loads.
inline float FloorArea = 0;
}  // namespace Shade
