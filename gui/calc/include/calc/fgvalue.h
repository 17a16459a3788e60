// The g-value form F_Gvalue of the simple mode: the monthly g- and
// T-values of the window, the shading device and both together for the
// working case, found by running the engine chain on temporar and four run
// cases made from it.
//
// cbCalculate_Click is the whole run, also called by the edition batch
// start-up:
//   1  delete the run cases tnosun, tnoshade, tnothing, sunon
//   2-9  buttons for a running calculation; window areas and surface
//      parameters of the solar-transmission mode; temporar loses its control
//      (kind 20) and set-point (kind 21) lines; forced flows of rows 2, 1, 3
//      set to 0; progress bars at 0 (the edition progress window gets this
//      bar's maximum + 2); the abort flag cleared
//   10-15  HVAC_CAL.inp line 3 "2 1 1"; front absorptance 0 on the outer
//      walls (old model: also frame and reveals); Base1/Thermal.Inp copied
//      in; run output options; switchable glazing always switched (-2)
//   16-22  TNoSun (no sun, -2), TNoShade (device elements and device lines
//      removed, -1), tnothing from TNoShade (no sun, -1), sunon from TNoShade
//      (front absorptance 0 on the reveals and the frame pieces)
//   23-24  ThermLoad: every row whose case text holds one of the five names
//      gets Include, VASP, VEZ, VITO and VORN; Run
//   25  after an abort: temporar opened again, the bar at 0, no results read
//   26  otherwise: ShadeDefs::MonthlyGTResults read from the five cases'
//      Vol_load.txt; in the edition batch mode "Finished" for 3 s and
//      <LibraryPath>/Monthly_gT.txt written
//   27  the run cases deleted again
// The run shows no message of its own; the dialogs it drives report
// through theirs and the run goes on. Abort (during a progress step) sets
// TORVE1::AbortRequested, which the calculation form tests before each engine.
//
// While the form is loaded TORVE1::CalculationMode is 1, so the progress
// steps move ProgressBar1 (0 to 62: two steps for each engine of the five
// cases, and two after the run).
//
// What this form does not hold yet: the case summary boxes, the charts
// (Chart_Gvalue and Chart_Tvalue are placeholders that the run only hides
// and disables), printing, the design summary and the export. After a
// completed run the monthly values are in ShadeDefs::MonthlyGTResults.
#pragma once

#include "calc/casestate.h"
#include "foundation/loadedform.h"
#include "run/calcresults.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace ShadeDefs {
// The monthly results of the last completed g-value run: index 0 unused,
// then months 1.. (empty before the first run). Outlives the form.
inline std::vector<Shade::MonthlyGT> MonthlyGTResults;
}  // namespace ShadeDefs

class F_Gvalue final : public LoadedForm<F_Gvalue> {
 public:
  static constexpr int kProgressMaximum = 62;
  static constexpr const char* kMonthlyFileName = "Monthly_gT.txt";

  QGroupBox* Frame2 = nullptr;  // calculation group
  QPushButton* cbCalculate = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QRadioButton* Option1 = nullptr;  // "Nya modell"
  QRadioButton* Option2 = nullptr;  // "Gamla modellen"
  QCheckBox* Check1 = nullptr;      // hidden
  QPushButton* Test = nullptr;      // hidden
  QPushButton* Command1 = nullptr;  // glossary
  QPushButton* FormulärHjälp = nullptr;
  QPushButton* bSave = nullptr;
  QPushButton* bPrint = nullptr;
  QPushButton* DataSummary = nullptr;
  QTabWidget* SSTab1 = nullptr;
  QWidget* Chart_Gvalue = nullptr;
  QWidget* Chart_Tvalue = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* Abort = nullptr;

  // Opening: the model option from the embrasure file (1 the new model,
  // anything else or no file the old one, written back), CalculationMode 1,
  // captions, button states, the case's window and device records.
  void Form_Load();

  // ---- Public procedures ----------------------------------------------------
  void HideResults();
  // Lets pending events run, then moves ProgressBar1 one step unless that
  // would pass its maximum.
  void IncreaseProgress();
  void cbCalculate_Click();

  // Kind 1/2, 20 and 21 records of the current case (calc/casestate.h).
  CalcState::CaseStateRecords State{CalcState::CaseStateRecords::Form::GValue};
  void GetFVSTATE() { State.GetFVSTATE(); }
  void GetSCSTATE() { State.GetSCSTATE(); }
  void GetWSSTATE() { State.GetWSSTATE(); }

  // ---- Events ---------------------------------------------------------------
  void Abort_Click();
  // Deletes the run cases, unloads the calculation and element forms and
  // this form.
  void bOK_Click();
  void Option1_Click();
  void Option2_Click();
  void Check1_Click();
  void Command1_Click();  // glossary, help topic 11999
  void FormulärHjälp_Click();  // help topic 12160

  // True while the old embrasure model is chosen.
  bool OldModel() const;

  // The outer-wall form as it was when this form opened (Form_Load sets it
  // to 0.150 and light constructions; OK puts these back): the text of its
  // U box and its nine options in the order rbLight[0], rbmean[3],
  // rbHeavy[0], rbLight[1], rbLight[3], rbHeavy[1], rbLight[4], rbLight[2],
  // rbHeavy[2].
  QString SavedUValue;
  std::array<bool, 9> SavedConstruction{};

  // The text of Monthly_gT.txt for a results table: per month i one line of
  // " i", then GWindowMean, GShadeMean, GSystemMean, TWindowMean,
  // TShadeMean, TSystemMean formatted "000.0" with a point, TAB-separated,
  // CR LF ended; empty for an empty table.
  static std::string MonthlyGTFileText(const std::vector<Shade::MonthlyGT>& months);

  // Whether the last cbCalculate_Click ran to its end without an abort.
  bool LastRunCompleted() const { return lastRunCompleted_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LoadedForm<F_Gvalue>;
  F_Gvalue();
  void writeMonthlyFile();
  // Steps 16 to 22; false, with *problem, when a run case cannot be made.
  bool makeRunCases(std::string& problem);
  bool running_ = false;
  bool lastRunCompleted_ = false;
};
