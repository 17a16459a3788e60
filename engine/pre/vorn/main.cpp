// VORN: conduction networks of the wall types, from DAT2.DAT and 3.DAT to 8.DAT.
#include "enginelib/run.h"
#include "vorn/vorn.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  enginelib::EngineRun run(std::string(vorn::kProgramName), std::vector<std::string>(argv, argv + argc));
  return enginelib::runEngine(run, vorn::vorn_body);
}
