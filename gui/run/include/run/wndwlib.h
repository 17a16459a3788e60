// The project's window library Wndw.Lib, as the engines and the
// window-properties library read it.
//
// Written from the shared glazing tables (foundation/glazinglibs.h) and, for
// switchable glasses, from the two states of SmartWState.dat; rewritten
// whole before every run and every trial window-property calculation.
//
// Layout (CR LF lines; F w.d a number with d decimals right-aligned in w):
//   G " ! Number of glass types"   (glasses, a switchable one counted twice)
//   " "
//   per glass: name, emissivity front/back /100 F6.2 each, a blank, the data
//   type code (-4 for a spectral glass that uses only the solar values);
//      code 1: " n", three lines of n values /100 F6.3 (transmittance,
//              front, back reflectance), " "
//      code 2: " " thickness F7.2, refractive index F8.2, extinction F8.2; " "
//      code 3: " " transmittance, front, back reflectance /100 F6.2; " "
//      code 4: nothing more
//      code 5: two entries (state 1, state 2), each as code 3 with the
//              state's values
//   N " ! Number of gas types  k   dk   u   du   r   dr   p   dp"
//   " ", one line per gas (its nine fields joined by blanks), " "
//   W " ! Number of window types"   (the highest number with a name)
//   " ", then per number 1..W: " ", name, " ", panes; per pane (after a gap
//   line " width gas" from the second on) " glass flag" (1 turned); " ".
//   An unnamed number below W is the dummy " Dummy 1", "  <glass 1> 0", " ".
//
// Every value of the tables is checked first (TORVE2::GlassValueProblems,
// GasValueProblems, WindowTypeProblem, the states of a switchable glass
// found in SmartWState.dat): one that is no number of its range is a
// problem naming its library, never written as 0.
//
// A named window type without panes sets TORVE1::AbortRequested and shows
// language texts 322 (message) and 323 (title); the file is still written,
// with the type's header line alone. A number too wide for its columns is
// refused and nothing is written; the old file stays.
#pragma once

#include "run/inputfiles.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace EngineInput {

// The two states of a switchable glass: state[0] state 1, state[1] state 2;
// each holds TAB fields 1 (level), 2 (transmittance %), 3 (front
// reflectance %) and the rest after the third TAB (back reflectance %),
// trimmed.
struct SmartWindowStates {
  bool found = false;  // a record of the glass was found
  // Every text starts empty (no "{}": clang 14 fails on a nested array of
  // strings with a default member initializer).
  std::array<std::array<std::string, 4>, 2> state;
};

// Reads <projectFolder>/SmartWState.dat in records of five lines (line 1
// the glass name, lines 4 and 5 the states); a later record of the same
// glass counts. A record cut short gives no states.
SmartWindowStates GetSmartWindowStates(std::string_view glassName,
                                       const std::filesystem::path& projectFolder = TORVE1::ProjectPath);

// The lines of Wndw.Lib from the loaded tables (TORVE2::GlassTable,
// GasTable, WindowTypeTable, GlassCount, GasCount). Problems and warnings
// go to `result`; `panelessTypes` receives the numbers of the named window
// types without panes.
std::vector<std::string> WindowLibraryLines(const std::filesystem::path& projectFolder, WriteResult& result,
                                            std::vector<int>* panelessTypes = nullptr);

// Writes <projectFolder>/Wndw.Lib from the loaded tables; the message and
// the abort flag for window types without panes as above.
WriteResult WriteWindowLibrary(const std::filesystem::path& projectFolder = TORVE1::ProjectPath);

// Reloads the glass, gas and window-type tables from the project's
// libraries (in this order), then WriteWindowLibrary. A value the loaders
// refuse (TORVE2::LibraryProblem::refused) is a problem named with the
// library's path and line, and nothing is written; the loaders' other
// problems are added to the result's warnings.
WriteResult CreateWndw_Lib(const std::filesystem::path& projectFolder = TORVE1::ProjectPath);

}  // namespace EngineInput
