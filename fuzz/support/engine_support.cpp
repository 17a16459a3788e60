#include "engine_support.h"

#include "enginelib/fortio.h"

namespace fuzz {

std::unique_ptr<enginelib::EngineRun> engineRun(const std::string& name, const fs::path& workFolder) {
  std::string folder = workFolder.string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  auto run = std::make_unique<enginelib::EngineRun>(name, std::vector<std::string>{"/opt/VEDORA/" + name, folder});
  run->localClock = [] {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 1;
    return t;
  };
  return run;
}

void runBody(enginelib::EngineRun& run, const std::function<void(enginelib::EngineRun&)>& body) {
  try {
    body(run);
  } catch (const enginelib::EngineStop&) {
  } catch (const fortio::Error&) {
  }
  try {
    run.units.closeAll();
  } catch (const fortio::Error&) {
  }
}

}  // namespace fuzz
