// The calculation form ThermLoad ("Calculation"): the cases of the current
// project in a grid, one row per case and one mark column per engine, and
// the engine chain that its Run drives.
//
// Run writes the project's window library Wndw.Lib once, then for every row
// whose "Include case" cell is marked makes that case current, writes its
// engine input files DAT1.DAT to DAT4.DAT and the start record of ECM.Dat,
// and starts the marked engines in the order VASP, VEZ, VITO, VORN, VUNA,
// VAK through the launcher. Before each engine it checks ECM.Dat; after
// each it checks that the engine ended with status 0 and left code 0 with
// its own name there. A case whose chain broke runs none of its later
// engines. Each broken chain is told once, at the end of the run, in one
// box for the whole run: the module that stopped, its own reason (what the
// engine wrote when it stopped, TORVE1::StopReason) and the modules not run:
//
//   Some problem has occurred in Module : Vasp
//     ABORT  PLANE   1 (   1.00   ) HAS SHAPE CODE   0, CODES 1 TO 9 ARE ALLOWED
//    Module Vez will not be run !
//    Module Vak will not be run !
//
// (with the case names before each problem when the run broke more than
// one chain). A caller that reports the outcome itself leaves this box out
// (SetReportsChainProblems; ChainRun::Run's reportsChainProblems) and uses
// ChainRun::ChainProblems.
//
// At a normal end each case's THERMAL.INP gets "-" at the position of
// every engine that ended properly; an engine that failed, was not started
// or was stopped by an abort keeps its mark, so the next run starts it
// again. An abort (TORVE1::AbortRequested, tested before each engine) ends
// the run at once: the run cases are deleted and no THERMAL.INP changes.
// Run always ends by unloading the form.
//
// Run itself is ChainRun::Run (run/chainrun.h), given the rows of the grid;
// the form shows its cells and boxes. The g-value and detailed calculations
// run the same chain on their run cases without the form.
//
// Engine cells: "X" marked, "" not marked, ">" about to start or running,
// "> <" started and ended properly, ">!<" started and failed (it could not
// be started, ended with a failure status, or did not record its normal end
// in ECM.Dat), "!!" not started because the case's chain had broken.
#pragma once

#include "foundation/loadedform.h"
#include "run/chainrun.h"
#include "run/inputfiles.h"
#include "run/runstatus.h"
#include "run/wndwlib.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

class FlexGrid;
class QLabel;
class QPushButton;

class ThermLoad final : public LoadedForm<ThermLoad> {
 public:
  // Columns of ThermGrid.
  enum Column : int {
    CaseColumn = 0,   // "name - headline", the name in lower case
    PrepareColumn,    // "X": write the engine input files only (not visible)
    IncludeColumn,    // "X": run the case
    VaspColumn,       // engine columns 3..8 in run order
    VezColumn,
    VitoColumn,
    VornColumn,
    VunaColumn,
    VakColumn,
    ColumnCount
  };

  // A marked cell; the cells of a run are ChainRun's (kRunning, kDone,
  // kFailed, kNotRun).
  static constexpr const char* kMarked = "X";

  FlexGrid* ThermGrid = nullptr;
  QLabel* Label1 = nullptr;       // "Existing cases ( <local folder> )"
  QLabel* Label2 = nullptr;       // "Modules"
  QPushButton* Command1 = nullptr;  // "&Run" (default button)
  QPushButton* Command2 = nullptr;  // "&Cancel"
  QPushButton* Command3 = nullptr;  // "&Help" (disabled)
  QPushButton* Command4 = nullptr;  // "Fill "
  QPushButton* Command5 = nullptr;  // "Clear "

  // Fills the grid from CASES.LIB of the current project (one row per
  // case, in file order) with each case's marks from its THERMAL.INP.
  void Form_Load();

  // ---- Public procedures ----------------------------------------------------

  // The two states of a switchable glass in SmartWState.dat of the project
  // (the window-library writer reads them the same way).
  static EngineInput::SmartWindowStates GetSmartWindowStates(std::string_view glassName);
  // The product ids of the current case's shading devices (WSState.dat),
  // positions 1 to 3; 0 for none.
  static std::array<int, 3> GetWSSTATE();
  // 1-based index of the product record with the id among the product
  // records read for the case last prepared by Run; 0 when there is none.
  int FindAllShadingType(int productId) const;
  // Run (ChainRun::Run on the rows of the grid, its engine cells set as the
  // run goes). While it runs, the form's buttons and grid take no input; a
  // second Run started meanwhile (from a progress step's events) does
  // nothing.
  void Command1_Click();
  // Reloads the glass, gas and window-type tables and writes Wndw.Lib into
  // the project folder. Shows nothing but the writer's own message for a
  // window type without panes (which also sets TORVE1::AbortRequested); the
  // result says whether the file was written. Needs no loaded form.
  static EngineInput::WriteResult CreateWndw_Lib();

  // ---- Grid -----------------------------------------------------------------

  // The button of the last press on the grid; a click made with the right
  // button is ignored.
  void ThermGrid_MouseDown(Qt::MouseButton button);
  // Acts on the grid's current cell: an engine cell toggles between "X" and
  // empty; marking "Prepare" clears "Include case" of the row and the other
  // way round; a marked one is cleared.
  void ThermGrid_Click();
  void Command2_Click();  // Cancel: unloads, nothing written
  void Command3_Click();  // Help: does nothing
  void Command4_Click();  // Fill: columns 2..8 of every row become "X"
  void Command5_Click();  // Clear: columns 2..8 of every row become empty

  // The row of the case with exactly this name (letter case ignored), -1
  // when it is not listed. The name is the text before " - " of column 0.
  int FindCaseRow(std::string_view caseName) const;
  // False: the run shows no box for broken chains; the caller tells them
  // (ChainRun::ChainProblems of ChainRun::LastOutcome().failures). True after loading.
  void SetReportsChainProblems(bool reports) { reportsChainProblems_ = reports; }
  // Cell text of the grid (Windows-1252), and setting it, for the forms that
  // drive a run.
  std::string Cell(int row, int col) const;
  void SetCell(int row, int col, std::string_view text);

  // ---- Run status (ECM.Dat of the current case, run/runstatus.h) -------------

  static bool WriteRunStart(std::string* error = nullptr) { return RunStatus::WriteRunStart(error); }
  static bool RunStatusOk(std::string& name) { return RunStatus::RunStatusOk(name); }

  // The outcome of the last Run, kept after the form has unloaded itself:
  // ChainRun::LastOutcome().

 private:
  friend class LoadedForm<ThermLoad>;
  ThermLoad();

  // Fills the engine cells of a row from THERMAL.INP of the case.
  void ReadCaseModuleMarks(int row, const std::string& caseName);

  // The case name of a row: column 0 before " - ", trimmed.
  std::string RowCaseName(int row) const;

  Qt::MouseButton lastButton_ = Qt::LeftButton;
  bool running_ = false;
  bool reportsChainProblems_ = true;
  EngineInput::CaseTables tables_;
};
