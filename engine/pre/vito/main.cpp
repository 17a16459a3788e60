// VITO: the illumination tensors of the case's volumes.
#include "enginelib/run.h"
#include "vito/vito.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  enginelib::EngineRun run(std::string(vito::kProgramName), std::vector<std::string>(argv, argv + argc));
  return enginelib::runEngine(run, vito::run_vito);
}
