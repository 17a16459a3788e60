// The front end's side of the run-status file ECM.Dat in the case folder,
// and the run's shared abort flag and calculation mode.
//
// Before the first engine of a case the calculation form writes the start
// record " 0 Start     "; before each engine it checks the record: the
// engine chain of the case goes on only while the code is 0. Engines
// rewrite the record with their own name right-aligned ("-1      Vasp"), so
// a failed check names the engine that started last and did not finish.
#pragma once

#include <string>

namespace TORVE1 {

// Set when the running calculation is to stop: by the Abort button of the
// g-value calculation and the Cancel button of the detailed calculation
// (while a progress step lets events through), and by the window-library
// writer when a window type has no panes. The calculation form tests it
// before each engine; the calculations that drive a run clear it first.
inline bool AbortRequested = false;

// The calculation form that is loaded: 1 the g-value form, 2 the detailed
// energy-balance form (each sets it when it loads). Chooses the surface
// parameters of the room model and what the design summary shows; it says
// nothing about whether a calculation is running.
inline int CalculationMode = 0;

// The calculation that is running: 1 the g-value calculation, 2 the
// energy-balance calculation (set by their Calculate buttons for the run
// and put back to 0 when it ends), any other value none. Decides which
// progress bars a progress step advances, so a loaded form's bar moves only
// while its own calculation runs.
inline int RunningCalculationKind = 0;

}  // namespace TORVE1

// The calculation form (run/thermload.h) offers these as
// ThermLoad::WriteRunStart and ThermLoad::RunStatusOk.
namespace RunStatus {

// Writes the start record into ECM.Dat of TORVE1::CasePath (replacing the
// file whole). False, with the reason in *error when given, when the file
// cannot be written.
bool WriteRunStart(std::string* error = nullptr);

// True when ECM.Dat of TORVE1::CasePath exists and its code is 0. `name`
// receives the text after the code with its leading blanks skipped (the
// bare engine name of an engine's record); "??" when the file is missing or
// empty. An unreadable code is not 0.
bool RunStatusOk(std::string& name);

}  // namespace RunStatus
