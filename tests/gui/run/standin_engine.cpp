// A stand-in for the six engines, built only for the calculation-form tests.
//
// Built once per engine name (vasp, vez, vito, vorn, vuna, vak); the name it
// was started under decides which engine it plays ("vasp" plays "Vasp"). It
// keeps the run-status protocol of ECM.Dat through the engine library, as a
// real engine does, and appends "<program> <argument>" to StandIn.log in the
// work folder, so a test sees which engines ran, in which order, on which
// folder.
//
// What it does is read from StandIn.cfg in the work folder, lines of
// "<program> <behaviour>" (a missing file or program: ok):
//   ok          start, do nothing, end normally (ECM.Dat: 0 and its name)
//   stop        start, then stop on an error (ECM.Dat: -1 and its name, exit 1)
//   badexit     end normally in ECM.Dat but exit with status 3
//   noprotocol  leave ECM.Dat alone and exit 0 (an engine that ignores the protocol)
//   signal      start, then die by SIGKILL (ECM.Dat: -1 and its name)
//   vanish      end normally, then delete ECM.Dat
//   listing     start, write a few records and then the stop message (two
//               records after a blank one) to its listing <Name>.lis, stop
//               with no message of its own (as the engines' checks do)
//   silent      start, then stop with no message anywhere (exit 1)
#include "enginelib/run.h"
#include "enginelib/runservices.h"

#include <csignal>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string behaviourOf(const std::string& folder, const std::string& program) {
  std::ifstream cfg(folder + "StandIn.cfg");
  std::string line;
  std::string behaviour = "ok";
  while (std::getline(cfg, line)) {
    std::istringstream words(line);
    std::string name, what;
    if (words >> name >> what && name == program) behaviour = what;
  }
  return behaviour;
}

void log(const std::string& folder, const std::string& program, const std::vector<std::string>& args) {
  std::ofstream out(folder + "StandIn.log", std::ios::app | std::ios::binary);
  out << program;
  for (std::size_t i = 1; i < args.size(); ++i) out << ' ' << args[i];
  out << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  const std::string program = std::filesystem::path(args.front()).filename().string();
  std::string engineName = program;
  if (!engineName.empty()) engineName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(engineName[0])));

  enginelib::EngineRun run(engineName, args);
  const std::string folder = enginelib::work_folder(run);
  const std::string behaviour = behaviourOf(folder, program);
  log(folder, program, args);

  if (behaviour == "noprotocol") return 0;
  const int status = enginelib::runEngine(run, [&](enginelib::EngineRun& r) {
    if (!enginelib::startEngine(r)) enginelib::stop("", enginelib::kNotRunStatus);
    if (behaviour == "stop") enginelib::stop(" Error: the stand-in was told to stop");
    if (behaviour == "signal") std::raise(SIGKILL);
    if (behaviour == "listing") {
      r.units.open(enginelib::kListingUnit, enginelib::work_file_path(r, r.listingName), fortio::Status::Replace);
      for (const char* record : {" the stand-in's listing", "", "  ABORT  PLANE   1 HAS SHAPE CODE   0",
                                 "  CODES 1 TO 9 ARE ALLOWED", ""})
        r.units.writeRecord(enginelib::kListingUnit, record);
      enginelib::stop("");
    }
    if (behaviour == "silent") enginelib::stop("");
    enginelib::finishEngine(r);
  });
  if (status == 0 && behaviour == "badexit") return 3;
  if (status == 0 && behaviour == "vanish") std::filesystem::remove(folder + "ECM.Dat");
  return status;
}
