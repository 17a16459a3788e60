// The Comfort program: run on a case after the thermal-load engine, it has
// the comfort file Comfort.GGG built from the engines' comfort base file,
// Surf_Tmp.TXT and DAT4.DAT, then turns it into the direct-access file
// Comfort.DDD (comfort/comfort_file.h), one record per hourly line, each
// surface's radiation divided by its net area.
//
// When Comfort.GGG is not built (no comfort volume, input missing, input
// files that do not match) the run ends at once and Comfort.DDD stays as it
// was; input files that do not match end the program with a message naming
// the file and line and exit status 1. Otherwise Comfort.DDD is written whole: it holds exactly the records
// of this run. The pair is read as one, so it is replaced together
// (platform::replaceTogether): both files are written to their staged names
// and put in place only when both are complete; a run killed on the way
// leaves the old pair or the new one, and a replacement it left half done
// is completed by the next run or reader. An hourly line that cannot be read ends the conversion there;
// the records before it are kept. Comfort shows nothing else and leaves the
// run-status file ECM.Dat alone.
#pragma once

#include "enginelib/comfort_base.h"
#include "enginelib/run.h"

#include <string>

namespace comfort {

// The units of the run: the comfort base file (also DAT4.DAT and DAT1.DAT)
// and then Comfort.GGG read back; Surf_Tmp.TXT and then Comfort.DDD;
// Comfort.GGG while it is built.
inline constexpr int kBaseUnit = 1;
inline constexpr int kSecondUnit = 2;
inline constexpr int kGeometryUnit = 3;

// What the run did.
struct ComfortOutcome {
  int buildStatus = 0;  // build_comfort_ggg's status; 0 when Comfort.GGG was written
  std::string problem;  // build_comfort_ggg's message when it was not
  long records = 0;     // records written to Comfort.DDD
};

// Turns Comfort.GGG of the case folder into Comfort.DDD; the records written.
long convert_comfort_file(enginelib::EngineRun& run);
// The same for a Comfort.GGG that build_comfort_ggg has just written: the
// hour lines it kept are taken from `hours` (what the read of their text
// gives), the others are read from the file.
long convert_comfort_file(enginelib::EngineRun& run, const enginelib::ComfortGggHours* hours);
// The run on the case folder of the command line: build, then convert.
ComfortOutcome run_comfort(enginelib::EngineRun& run);
// As the program runs it (for runEngine).
void comfort_body(enginelib::EngineRun& run);

}  // namespace comfort
