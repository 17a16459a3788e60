// The state of one engine run and how an engine stops.
//
// Each engine makes one EngineRun in main and passes it explicitly; it holds
// the unit table, the program's name and arguments, and the flags that the
// run services set. A stop is thrown as EngineStop and caught by runEngine,
// which writes the message to the listing (unit 6) and the screen, closes
// the listing, lets every other unit go without writing it (each output
// file keeps the previous run's content: a stopped run commits only its
// listing and ECM.Dat) and returns a non-zero status;
// a stop before the engine opened its listing writes its message to a new
// listing file (listingName in the work folder), so the listing of a
// stopped run never is the previous run's;
// ECM.Dat keeps code -1 and the engine's name, since only a normal end
// rewrites it. The messages of runEngine: the stop's own message; " Input
// error: " and the reader's text for a fortio::Error of reading (it names the
// file and record), " Output error: " for one of writing, " Internal error: "
// for any other exception.
//
// The screen is the engine's text window: standard error, and the file
// Screen.lis in the work folder.
//
// A run on a folder the environment names as one whose files die with the
// calculation (platform::kUnsyncedFolderVariable, set by the front end for
// its run cases) writes its files there whole but unsynced.
#pragma once

#include "enginelib/fortio.h"

#include <any>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace enginelib {

class WorkCrew;

inline constexpr int kListingUnit = 6;

struct EngineRun {
  EngineRun(std::string programName, std::vector<std::string> arguments);

  std::string programName;             // "Vasp", "Vez", "Vito", "Vorn", "Vuna", "Vak"
  std::vector<std::string> arguments;  // argv, argument 0 the program's own path
  // The listing file in the work folder: the program name and ".lis"
  // ("Vasp.lis"); empty for a program that keeps no listing.
  std::string listingName;
  fortio::Units units;

  // Set by corvane_check from DAT1.DAT.
  bool product_mode = false;
  float outer_layer_absorptance = 0.0f;
  float outer_layer_emittance = 0.9f;
  // Set by read_wsstate: the shading library it looked for when the case
  // records a device and that library is missing; empty otherwise. The
  // engines read the window state before corvane_check tells whether the
  // run is a product run, so corvane_check stops a product run on it.
  std::string missing_shading_library;
  // Set by read_wsstate likewise: the shading library and the recorded
  // devices whose products it lacks ("<library> has no product 2001
  // (position 1)"); empty when every device's product was found or there is
  // no library.
  std::string missing_shading_products;

  // The local clock of the banner's Date and Time lines; tests set a fixed one.
  std::function<std::tm()> localClock;

  // Input files that a run consults again and again (Blind_Control.dat, for
  // every glazed wall in every sunlit hour) are looked up and read once per
  // run: keyed by the path asked for, each entry holds what its reader made
  // of the file, or that there is none. Only for files no engine writes.
  // It stays small, and what may go in is only this: the records a reader
  // made of one small input file (a control table of some hundred lines;
  // not a climate year or a set of view factors, which the run reads
  // through readers of their own), held by value; its type is private to
  // that one reader, which alone puts it in and takes it out (any_cast to
  // that type), so no two readers share a key. Nothing that holds an open
  // file, points into other state of the run, or is a result the run
  // writes. An entry lives as long as the run.
  std::map<std::string, std::any, std::less<>> readOnce;

  // Helper threads that the run's parallel steps (the window library's
  // optics, the comfort geometry's hour lines) share instead of starting
  // their own for each step; none in a program's run. A caller that runs
  // one step again and again (a fuzz target) keeps one crew for them all.
  WorkCrew* crew = nullptr;

  // One record to the listing (unit 6); to the screen when no listing is open.
  void listing(std::string_view record);
  // One line to the screen: standard error and Screen.lis in the work folder.
  void screen(std::string_view line);
};

// A stop: the message (may be empty for stops that carry only a number) and
// the exit status (the stop code, or 1).
class EngineStop : public std::exception {
 public:
  EngineStop(std::string message, int status = 1) : message_(std::move(message)), status_(status ? status : 1) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }
  int status() const { return status_; }

 private:
  std::string message_;
  int status_;
};

// Stops the run: the message goes to the listing and the screen.
[[noreturn]] void stop(std::string message, int status = 1);

// Runs an engine's body; an EngineStop or an input error (fortio::Error,
// reported with its file and record) ends it as described above. Returns
// the process exit status: 0 after a normal end.
int runEngine(EngineRun& run, const std::function<void(EngineRun&)>& body);

}  // namespace enginelib
