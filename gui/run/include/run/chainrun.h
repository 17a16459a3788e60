// The engine chain of a calculation run as a plain procedure: what the
// calculation form ThermLoad's Run does with the cases marked on its grid,
// done for a list of cases with their marks. The form's Run gives it the
// rows of its grid and shows its cells through an observer; the g-value and
// detailed calculations (CalcRun::RunEngines) read the cases from the
// project and mark their run cases without loading the form.
//
// Run writes the project's window library Wndw.Lib once, then for every
// case marked "include" makes it current, writes its engine input files
// DAT1.DAT to DAT4.DAT and the start record of ECM.Dat, and starts its
// marked engines in chain order through the launcher, checking ECM.Dat
// before each and the engine's end after each; a case whose chain broke
// runs none of its later engines. A case marked "prepare" gets its input
// files only. At a normal end each included case's THERMAL.INP gets "-" for
// every engine that ended properly and the case current before the run is
// current again; an abort (TORVE1::AbortRequested, tested before each
// engine) ends the run at once, deletes the run cases and changes no
// THERMAL.INP. The boxes come at the moment the form shows them, through
// the observer: a case's refusals while it runs, then at the end the broken
// chains (ChainProblems, unless the caller tells them itself) and the notes
// gathered during the run (reader problems, writer warnings).
#pragma once

#include "foundation/launcher.h"
#include "run/inputfiles.h"

#include <QString>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ChainRun {

// The engines of the chain in run order.
struct Engine {
  const char* name;            // as ECM.Dat and the messages spell it: "Vasp"
  TORVE1::RunResult (*run)();  // its launcher
};
inline constexpr std::array<Engine, 6> kEngines = {{{"Vasp", &TORVE1::RunVasp},
                                                     {"Vez", &TORVE1::RunVez},
                                                     {"Vito", &TORVE1::RunVito},
                                                     {"Vorn", &TORVE1::RunVorn},
                                                     {"Vuna", &TORVE1::RunVuna},
                                                     {"Vak", &TORVE1::RunVak}}};
inline constexpr std::size_t kEngineCount = kEngines.size();

// What an engine's cell shows while and after the run.
inline constexpr const char* kRunning = ">";   // about to start or running
inline constexpr const char* kDone = "> <";    // started and ended properly
inline constexpr const char* kFailed = ">!<";  // started and failed
inline constexpr const char* kNotRun = "!!";   // not started: the case's chain had broken

// Message titles.
inline constexpr const char* kCaseTitle = "ThermLoad - Calculation";
inline constexpr const char* kProblemsTitle = "Problems";

// One case of a run: a row of the form's grid.
struct Case {
  std::string entry;  // "name - headline" (Windows-1252), as the grid's case column holds it
  bool prepare = false;  // write the engine input files only
  bool include = false;  // run the case
  std::array<bool, kEngineCount> engines{};  // the engines marked to run, in chain order
};
// The cases of the current project, as the form's Load fills its grid: one
// per line of CASES.LIB, in file order, with the engines THERMAL.INP marks.
std::vector<Case> ReadCases();
// The case name of an entry: the text before " - ", trimmed.
std::string CaseName(std::string_view entry);
// The case's folder in the current project (the spelling found on disk).
std::string CaseFolderOf(const std::string& caseName);
// Two names equal but for the case of their ASCII letters, as the run
// matches case and engine names.
bool SameNameNoCase(std::string_view a, std::string_view b);
// Index of the first case with exactly this name (letter case ignored), -1
// when none has it.
int FindCase(const std::vector<Case>& cases, std::string_view caseName);

// What a run ended with.
struct Outcome {
  bool aborted = false;  // the abort flag ended the run
  // Cases (lower case) whose chain broke or whose input could not be
  // written, in run order.
  std::vector<std::string> failedCases;
  // Cases whose marked engines all ended properly.
  std::vector<std::string> completedCases;
  // For each failed case, what broke its chain: the engine that failed
  // ("Vak"), the engine named in ECM.Dat before the first engine ran, or
  // "input files" when its engine input could not be written.
  struct Failure {
    std::string caseName;
    std::string brokenBy;
    // Why (UTF-8, lines joined with CR LF): the engine's own reason
    // (TORVE1::StopReason), or what ECM.Dat held after an engine that did
    // not record its normal end there; "" when ECM.Dat stopped the chain
    // before one of its engines ran, and for "input files".
    std::string reason;
    // The marked engines not run because of it, in run order ("Vez").
    std::vector<std::string> notRun;
    bool operator==(const Failure&) const = default;
  };
  std::vector<Failure> failures;
  bool operator==(const Outcome&) const = default;
};

// The message of one broken chain: "Some problem has occurred in Module : "
// and the module, the reason's lines, and " Module Vez will not be run !"
// for each engine not run; lines joined with CR LF. Empty for "input
// files" (that failure has its own message).
QString ChainProblem(const Outcome::Failure& failure);
// The broken chains of `failures`, each distinct problem once, in the
// order met, apart by an empty line; with `withCases` each is preceded by
// the cases it applies to ("Case tnoshade:", "Cases temporar, tnosun:").
QString ChainProblems(const std::vector<Outcome::Failure>& failures, bool withCases);

// What the run shows, as it happens.
class Observer {
 public:
  virtual ~Observer() = default;
  // The cell of engine `engine` (chain order) of case `caseIndex` now shows
  // `text` (kRunning, kDone, kFailed, kNotRun). Nothing by default.
  virtual void engineCell(std::size_t caseIndex, std::size_t engine, const char* text);
  // A message box: shown (Dialogs::MsgBox) by default.
  virtual void message(const QString& text, int style, const QString& title);
};

struct Result {
  Outcome outcome;
  QString chainProblems;  // the box of the broken chains ("" when none), shown or not
  std::vector<std::string> notes;  // the run's notes, each once, in the order met
  EngineInput::CaseTables tables;  // the tables read for the case last prepared
};
// Runs the cases. With `reportsChainProblems` false the broken chains get
// no box: the caller tells them (ChainProblems of the outcome's failures).
// A run started while one is going on (from a progress step's events) does
// nothing and gives an empty result.
Result Run(const std::vector<Case>& cases, Observer& observer, bool reportsChainProblems);
// The outcome of the last run, kept for whoever reports it.
const Outcome& LastOutcome();

}  // namespace ChainRun
