// A stand-in for the six engines, built only for the calculation tests.
//
// Built once per engine name; it keeps the run-status protocol of ECM.Dat
// through the engine library and appends "<program> <case folder>" to
// StandIn.log in the project folder (the parent of the case folder), so a
// test sees every engine started in every case, in order. Played as "vak"
// it copies the project folder's StandIn_<case>_Vol_load.txt and
// StandIn_<case>_Surf_tmp.txt, when they exist, into the case folder as
// Vol_load.txt and Surf_tmp.txt (<case> is the case folder's name in lower
// case), as the thermal-load engine writes its results there, and appends
// "<case>" to StandIn_Control.log in the project folder when the case's
// WSState.dat holds a control line (kind 20), so a test sees which cases ran
// under control. A line
// "<program> stop" in the project folder's StandIn_<case>.cfg makes that
// engine stop on an error in that case (ECM.Dat -1 and its name, exit 1).
#include "enginelib/runservices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  const std::string program = fs::path(args.front()).filename().string();
  std::string engineName = program;
  if (!engineName.empty()) engineName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(engineName[0])));

  enginelib::EngineRun run(engineName, args);
  const fs::path folder = fs::path(enginelib::work_folder(run)).parent_path();
  const fs::path project = folder.parent_path();
  std::string caseName = folder.filename().string();
  std::transform(caseName.begin(), caseName.end(), caseName.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  {
    std::ofstream log(project / "StandIn.log", std::ios::app | std::ios::binary);
    log << program << ' ' << caseName << '\n';
  }
  bool stops = false;
  {
    std::ifstream cfg(project / ("StandIn_" + caseName + ".cfg"));
    std::string name, what;
    while (cfg >> name >> what) stops = stops || (name == program && what == "stop");
  }
  return enginelib::runEngine(run, [&](enginelib::EngineRun& r) {
    if (!enginelib::startEngine(r)) enginelib::stop("", enginelib::kNotRunStatus);
    if (stops) enginelib::stop(" Error: the stand-in was told to stop");
    if (program == "vak") {
      for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name != "wsstate.dat") continue;
        std::ifstream state(entry.path());
        std::string line;
        bool control = false;
        while (std::getline(state, line)) {
          const std::size_t start = line.find_first_not_of(' ');
          const std::size_t comma = line.find(',');
          if (start == std::string::npos || comma == std::string::npos) continue;
          std::string kind = line.substr(start, comma - start);
          kind.erase(kind.find_last_not_of(' ') + 1);
          control = control || kind == "20";
        }
        if (control) std::ofstream(project / "StandIn_Control.log", std::ios::app | std::ios::binary) << caseName << '\n';
      }
      for (const char* file : {"Vol_load.txt", "Surf_tmp.txt"}) {
        const fs::path source = project / ("StandIn_" + caseName + "_" + file);
        std::error_code ignored;
        if (fs::exists(source)) fs::copy_file(source, folder / file, fs::copy_options::overwrite_existing, ignored);
      }
    }
    enginelib::finishEngine(r);
  });
}
