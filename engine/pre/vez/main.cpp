// VEZ: geometric factors of the volumes' surfaces (1.DAT -> 5.DAT).
#include "enginelib/run.h"
#include "vez/vez.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  enginelib::EngineRun run(std::string(vez::kProgramName), std::vector<std::string>(argv, argv + argc));
  return enginelib::runEngine(run, vez::run_vez);
}
