// VASP: checks the case geometry and writes the geometry files 1.DAT to 4.DAT.
#include "vasp/vasp.h"

#include "enginelib/run.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  enginelib::EngineRun run("Vasp", std::vector<std::string>(argv, argv + argc));
  return enginelib::runEngine(run, vasp::run_vasp);
}
