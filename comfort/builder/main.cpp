// comfort: builds the comfort files of the case folder on its command line.
#include "comfort/comfort.h"

#include "enginelib/run.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  enginelib::EngineRun run("Comfort", std::vector<std::string>(argv, argv + argc));
  return enginelib::runEngine(run, comfort::comfort_body);
}
