// The front end's side of the run-status file ECM.Dat in the case folder.
//
// Before the first engine of a case the calculation form writes the start
// record " 0 Start     "; before each engine it checks the record: the
// engine chain of the case goes on only while the code is 0. Engines
// rewrite the record with their own name right-aligned ("-1      Vasp"), so
// a failed check names the engine that started last and did not finish.
#pragma once

#include <string>

namespace ThermLoad {

// Writes the start record into ECM.Dat of TORVE1::CasePath (replacing the
// file whole). False, with the reason in *error when given, when the file
// cannot be written.
bool WriteRunStart(std::string* error = nullptr);

// True when ECM.Dat of TORVE1::CasePath exists and its code is 0. `name`
// receives the text after the code with its leading blanks skipped (the
// bare engine name of an engine's record); "??" when the file is missing or
// empty. An unreadable code is not 0.
bool RunStatusOk(std::string& name);

}  // namespace ThermLoad
