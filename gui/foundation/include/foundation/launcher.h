// The front end's program launcher: starts one program (an engine, Comfort,
// a viewer) and waits for it to end.
//
// While the child runs the front end keeps repainting and its timers run,
// but it takes no input: every visible top-level window is disabled and
// user input (mouse, keys, wheel, touch, window close) is dropped until the
// child has ended. The wait runs on a worker thread while a local event
// loop spins on the GUI thread. There is never more than one child: a call
// made while another child runs (from a timer, say) is refused.
//
// The show state of the old system (7 minimised without activation, 5 shown
// normally) is kept in the interface but is a hint only on this platform:
// the child decides about its own windows, and the engines and Comfort have
// none.
//
// Failures are returned, never shown: a program that cannot be started, one
// that exits with a non-zero status and one ended by a signal give a result
// whose message names the program and the reason. The caller decides
// whether to show it.
//
// The engine launchers pass the current case folder followed by "/" as the
// only argument; the folder is given in the spelling found on disk, so an
// engine can open its files directly.
#pragma once

#include "platform/launcher.h"

#include <string>
#include <vector>

namespace TORVE1 {

// Show states of the old system, kept for the callers.
inline constexpr int kShowNormal = 5;               // shown and activated
inline constexpr int kShowMinimizedNoActivate = 7;  // minimised, not activated

// Engine program names in the engine folder.
inline constexpr const char* kVaspProgram = "vasp";
inline constexpr const char* kVezProgram = "vez";
inline constexpr const char* kVitoProgram = "vito";
inline constexpr const char* kVornProgram = "vorn";
inline constexpr const char* kVunaProgram = "vuna";
inline constexpr const char* kVakProgram = "vak";

struct RunResult {
  platform::LaunchResult launch;  // started or not, exit status or signal
  bool refused = false;           // not started: another child runs, or no case is open
  std::string message;            // English (UTF-8); "" when ok()

  // Started and ended with status 0.
  bool ok() const { return !refused && launch.succeeded(); }
};

// Starts argv[0] (a full path, or a name found through PATH) with the
// arguments argv[1..] and returns when it has ended. showState is a hint
// (see above).
RunResult RunAndWait(const std::vector<std::string>& argv, int showState);

// True while a child started by RunAndWait runs.
bool IsChildRunning();

// The argument vector of an engine for the current case:
// {EnginePath + "/" + program, <CasePath as found on disk> + "/"}.
std::vector<std::string> EngineCommand(const char* program);

// RunAndWait(EngineCommand(...), kShowMinimizedNoActivate) for each engine;
// EnginePath and CasePath are read at the moment of the call. Refused (no
// engine started) when no case is open (CasePath empty).
RunResult RunVasp();
RunResult RunVez();
RunResult RunVito();
RunResult RunVorn();
RunResult RunVuna();
RunResult RunVak();

}  // namespace TORVE1
