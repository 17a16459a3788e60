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
// The engines and Comfort tell why they stopped on their screen (standard
// error, see enginelib/run.h) or, an engine, only in its listing
// "<Program>.lis" in the case folder, as the last records it wrote. Their
// runs keep the screen (keepScreen), an engine's run also notes whether it
// wrote its listing, and StopReason gives the program's own words, or what
// is known when it gave none. Every place that runs an engine or Comfort
// reports a failed run through StopReason.
//
// The engine launchers pass the current case folder followed by "/" as the
// only argument; the folder is given in the spelling found on disk, so an
// engine can open its files directly.
#pragma once

#include "platform/launcher.h"

#include <filesystem>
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
  std::string program;            // argv[0]
  platform::LaunchResult launch;  // started or not, exit status or signal
  bool refused = false;           // not started: another child runs, or no case is open
  std::string message;            // English (UTF-8); "" when ok()
  // An engine's listing in the case folder, and whether this run wrote it
  // (it was made, replaced or changed while the engine ran).
  std::filesystem::path listing;
  bool listingWritten = false;

  // Started and ended with status 0.
  bool ok() const { return !refused && launch.succeeded(); }
};

// Starts argv[0] (a full path, or a name found through PATH) with the
// arguments argv[1..] and returns when it has ended. showState is a hint
// (see above). With keepScreen the program's standard error is kept in the
// result (launch.errorOutput) instead of reaching the front end's; only for
// programs that start no others (the engines, Comfort). `environment` holds
// entries "NAME=value" the program gets besides the front end's own.
RunResult RunAndWait(const std::vector<std::string>& argv, int showState, bool keepScreen = false,
                     const std::vector<std::string>& environment = {});

// Why a run did not end properly, in UTF-8 lines joined with CR LF; "" when
// it did. A program that stopped with a message gives its first lines as
// it wrote them (blank lines left out, at most kStopReasonLines, "..." when
// it wrote more); an engine that stopped with nothing on its screen gives
// the last block of records (up to a blank one) of the listing it wrote in
// this run, which is where its own stop messages stand; one ended by a
// signal gets a sentence naming the signal after its screen's lines (its
// listing is not read: it ends wherever the engine was); one that gave no
// reason a sentence with its exit status or signal saying so; one not
// started (or refused) the launcher's message.
inline constexpr int kStopReasonLines = 8;
std::string StopReason(const RunResult& result);

// True while a child started by RunAndWait runs.
bool IsChildRunning();

// The argument vector of an engine for the current case:
// {EnginePath + "/" + program, <CasePath as found on disk> + "/"}.
std::vector<std::string> EngineCommand(const char* program);
// The listing an engine writes in a case folder spelled as on disk (as
// EngineCommand gives it): the program name with a capital first letter and
// ".lis" ("vasp": "Vasp.lis"), in the spelling found on disk when it exists.
std::filesystem::path EngineListing(const std::filesystem::path& caseFolder, const char* program);

// RunAndWait(EngineCommand(...), kShowMinimizedNoActivate, keepScreen) for each engine;
// EnginePath and CasePath are read at the moment of the call. Refused (no
// engine started) when no case is open (CasePath empty).
RunResult RunVasp();
RunResult RunVez();
RunResult RunVito();
RunResult RunVorn();
RunResult RunVuna();
RunResult RunVak();

}  // namespace TORVE1
