// VUNA: the insolation of the case's sides.
#include "enginelib/run.h"
#include "vuna/vuna.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  enginelib::EngineRun run(std::string(vuna::kProgramName), std::vector<std::string>(argv, argv + argc));
  return enginelib::runEngine(run, vuna::run_vuna);
}
