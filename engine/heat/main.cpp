// vak: the thermal-load simulation engine, started with the case folder.
#include "vak/vak.h"

#include "enginelib/run.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  enginelib::EngineRun run("Vak", std::vector<std::string>(argv, argv + argc));
  return enginelib::runEngine(run, vak::vak_body);
}
