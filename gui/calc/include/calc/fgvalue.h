// The g-value form F_Gvalue of the simple mode: the monthly g- and
// T-values of the window, the shading device and both together for the
// working case, found by running the engine chain on temporar and four run
// cases made from it, shown in two charts, printed and exported.
//
// Opening (Form_Load): the embrasure model from the case's embrasure file
// (1 the new model, anything else or no file the old one, written back);
// CalculationMode 1; the outer wall set to U 0.150 with light constructions
// and the window frame to U 2.15 (both kept first, see below); captions and
// button states; the case summary: site and orientation of the facade, the
// window build-up, the ground reflectance and the shading device of each
// position from the case's state records and supplier libraries.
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
//      (niche 1 cm, front absorptance 0 on the reveals and the frame pieces)
//   23-24  ThermLoad: the rows of exactly these five cases get Include,
//      VASP, VEZ, VITO and VORN; Run
//   25  after an abort: temporar opened again, the bar at 0, no results read
//   26  otherwise: ShadeDefs::MonthlyGTResults read from the five cases'
//      Vol_load.txt, shown in both charts; in the edition batch mode
//      "Finished" (for 3 s when the progress window is shown) and
//      <LibraryPath>/Monthly_gT.txt written
//   27  the run cases deleted again, and temporar's control and set-point
//      lines put back as the user left them (the five cases ran without)
// The run's own steps show no message; the dialogs it drives report
// through theirs. Abort (during a progress step) sets TORVE1::AbortRequested,
// which the calculation form tests before each engine.
//
// Where the run cannot give new results it says so and shows none: an HVAC
// calendar that cannot be read or rewritten, a Base1/Thermal.Inp that cannot
// be copied (both named in the message) or a run case that could not be
// made stops the run before the engines (CalcRun::RunEngines); a run case
// whose engines did not all end properly, or whose Vol_load.txt is missing
// after the run, is named with the engine, and then nothing is read: the
// charts stay hidden, Print and Save stay disabled and the table keeps the
// previous run's values (they are never shown as this run's). In the
// edition batch mode the reason goes to standard error instead of a box, no
// Monthly_gT.txt is left (an old one is removed at the start) and the
// program ends with a non-zero status (LastRunCompleted() is false).
//
// Results (ShowResults): each chart is an XY chart of n rows (n the last
// month of the table) and three series, month against value: window with
// shading (blue, dashed, width 40), shading device (red, solid, 30), window
// alone (yellow, solid, 30); Y fixed 0 to 100 % in 10 divisions, X fixed 1
// to 12 in 11 divisions whatever n is; legend at the top, centred, 8 point.
//
// Print (bPrint_Click) dresses the form for paper (the site, orientation
// and window boxes lightened and enabled; the device boxes stay as they
// are), the calculation group and the buttons of the run hidden, a
// heading "Corvane " and the date and time shown), lets the user choose a
// printer through the dialog seam (a PDF file is always offered), prints
// the form's image and restores the form; Cancel prints nothing; a failure
// shows language text 355 titled 354.
//
// Save (bSave_Click) shows the export dialog SaveSimple; WriteToFile writes
// the series ticked there.
//
// While the form is open the outer wall and the frame are held at the
// values above. Every way the form closes (OK, Esc and the close box, an
// unload by other code, the end of the edition batch mode) puts back
// exactly what the opening changed (calc/roommodelbackup.h): the wall
// library byte for byte and the element attributes and window-size line it
// changed. (Typing the old U-values into the two forms again would refit
// the insulation and round the layers, so it is not done.)
//
// Report (DataSummary_Click) opens the design summary (calc/designsummary.h)
// with the two charts as the diagrams it can print; it is enabled with Print
// and Save.
#pragma once

#include "calc/casestate.h"
#include "calc/roommodelbackup.h"
#include "foundation/loadedform.h"
#include "run/calcresults.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace Charts {
class ChartControl;
}

namespace ShadeDefs {
// The monthly results of the last completed g-value run: index 0 unused,
// then months 1.. (empty before the first run). Outlives the form.
inline std::vector<Shade::MonthlyGT> MonthlyGTResults;
}  // namespace ShadeDefs

class F_Gvalue final : public LoadedForm<F_Gvalue> {
 public:
  static constexpr int kProgressMaximum = 62;
  static constexpr const char* kMonthlyFileName = "Monthly_gT.txt";
  // The run cases as the calculation form lists them, in marking order.
  static constexpr std::array<const char*, 5> kRunCaseNames = {"temporar", "tnoshade", "tnosun", "tnothing",
                                                               "sunon"};

  // ---- Controls (design names) ------------------------------------------------
  QGroupBox* Frame1 = nullptr;             // case summary
  std::array<QLabel*, 4> Label1{};         // [3] site heading
  std::array<QPlainTextEdit*, 4> Text1{};  // [3] site, [0] window build-up
  QLabel* Label5 = nullptr;                // orientation heading
  QLineEdit* Text2 = nullptr;              // orientation of the facade, "°"
  QLabel* Label3 = nullptr;                // window heading
  QLabel* Eb_l_1 = nullptr;                // ground reflectance heading
  QLineEdit* Eb_d_1 = nullptr;             // ground reflectance, % (shown only)
  QLabel* THShading = nullptr;             // shading heading
  std::array<QLabel*, 5> ToutShd{};        // [4] exterior, [0] between panes / interior
  std::array<QPlainTextEdit*, 5> OutShd{};  // [4] exterior device, [1] between-pane or interior device
  QGroupBox* Frame2 = nullptr;             // calculation group
  QPushButton* cbCalculate = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Corvanedok = nullptr;  // heading of the printed page
  QLabel* Label4 = nullptr;      // heading of the time stamp
  QLabel* Label2 = nullptr;      // date and time of printing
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
  Charts::ChartControl* Chart_Gvalue = nullptr;
  Charts::ChartControl* Chart_Tvalue = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* Abort = nullptr;

  void Form_Load();

  // ---- Public procedures ----------------------------------------------------
  void HideResults();
  // Lets pending events run, then moves ProgressBar1 one step unless that
  // would pass its maximum.
  void IncreaseProgress();
  void cbCalculate_Click();
  // Fills and shows both charts from the table; changes no button. An empty
  // table gives charts with their scales and legend and no points.
  void ShowResults(const std::vector<Shade::MonthlyGT>& months);

  // Kind 1/2, 20 and 21 records of the current case (calc/casestate.h).
  CalcState::CaseStateRecords State{CalcState::CaseStateRecords::Form::GValue};
  void GetFVSTATE() { State.GetFVSTATE(); }
  void GetSCSTATE() { State.GetSCSTATE(); }
  void GetWSSTATE() { State.GetWSSTATE(); }

  // Writes the series ticked in the loaded export dialog (none when it is
  // not loaded) for the results table to the file, replacing it; see
  // MonthlyExportText. Written whole or not at all: false, with the reason
  // in *error, when the file cannot be written (an existing file is then
  // left as it was).
  bool WriteToFile(const QString& fileName, std::string* error = nullptr);

  // ---- Events ---------------------------------------------------------------
  void Abort_Click();
  // Deletes the run cases, unloads the calculation and element forms and
  // this form (which puts the room model back).
  void bOK_Click();
  void Option1_Click();
  void Option2_Click();
  void Check1_Click();
  void Command1_Click();  // glossary, help topic 11999
  void FormulärHjälp_Click();  // help topic 12160
  void bPrint_Click();
  void bSave_Click();  // the export dialog SaveSimple, modally
  // The design summary with the two monthly charts as its diagrams, modally.
  void DataSummary_Click();
  void Test_Click();   // the results read again and shown
  // Esc and the close box: as OK, and nothing while a run is going on.
  void reject() override;

  // Unloads the form; before it goes, the room model is put back as it was
  // when the form opened (hides LoadedForm::Unload, so every caller of
  // F_Gvalue::Unload restores).
  static void Unload();

  // True while the old embrasure model is chosen.
  bool OldModel() const;
  // True when the first glass of the window type is switchable (data type 5).
  bool SwitchableGlass() const;

  // The outer-wall and frame forms as they were when this form opened: the
  // text of the outer-wall U box and its nine options in the order
  // rbLight[0], rbmean[3], rbHeavy[0], rbLight[1], rbLight[3], rbHeavy[1],
  // rbLight[4], rbLight[2], rbHeavy[2]; the frame's U box.
  QString SavedUValue;
  std::array<bool, 9> SavedConstruction{};
  QString SavedFrameUValue;

  // ---- Texts of the results -----------------------------------------------------
  // The text of Monthly_gT.txt for a results table: per month i one line of
  // " i", then GWindowMean, GShadeMean, GSystemMean, TWindowMean,
  // TShadeMean, TSystemMean formatted "000.0" with a point, TAB-separated,
  // CR LF ended; empty for an empty table.
  static std::string MonthlyGTFileText(const std::vector<Shade::MonthlyGT>& months);

  // The ten series of the export, in the order of the file's columns.
  struct ExportSeries {
    int tick;           // index of the SaveSimple box
    int title;          // language text of the column title
    int oldModelTitle;  // ... when the old embrasure model is chosen
    bool shown;         // the box is offered (the dimensioning ones are not)
    double Shade::MonthlyGT::*field;
  };
  static const std::array<ExportSeries, 10>& ExportColumns();
  // The export file's text (Windows-1252): text 198, then for each ticked
  // series TAB, its title and " (%)"; then per month m of the table m
  // ("0") and for each ticked series TAB and the value ("000.0" in the
  // user's number format). CR LF after every line, no TAB at a line's end.
  static std::string MonthlyExportText(const std::vector<Shade::MonthlyGT>& months,
                                       const std::array<bool, 10>& ticked, bool oldModel);

  // Whether the last cbCalculate_Click ran to its end with new results, and
  // if not, why (empty after an abort).
  bool LastRunCompleted() const { return lastRunCompleted_; }
  const std::string& LastRunProblem() const { return lastRunProblem_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LoadedForm<F_Gvalue>;
  F_Gvalue();
  void buildCaseSummary();
  void showSiteAndOrientation();
  void showGroundReflectance();
  void showDevices();
  void fixRoomModel();
  void writeMonthlyFile();
  // Steps 16 to 22; false, with *problem, when a run case cannot be made.
  bool makeRunCases(std::string& problem);
  // Why the five cases' results of this run cannot be read: the cases whose
  // engines did not all end properly, with the engine, and the cases whose
  // Vol_load.txt is missing. Empty when they can.
  void reportRunProblem(const std::string& problem);
  // The Print, Save and Report buttons.
  void enableResultButtons(bool enabled);
  // Print steps 1-3 and 6.
  void dressForPaper();
  void restoreFromPaper();
  void restoreRoomModel();
  void fillChart(Charts::ChartControl& chart, const std::vector<Shade::MonthlyGT>& months, bool gValues);

  bool running_ = false;
  bool lastRunCompleted_ = false;
  std::string lastRunProblem_;
  CalcState::RoomModelBackup roomModel_;
};
