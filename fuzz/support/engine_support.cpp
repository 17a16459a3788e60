#include "engine_support.h"

#include "enginelib/fortio.h"
#include "platform/paths.h"

#include <clocale>
#include <map>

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

void caseTargetSetUp() {
  std::setlocale(LC_NUMERIC, "C");
  quietStreams();
  caseCopy();
  // The reading passes make, rename and remove no file of the case (the
  // fuzzed file is rewritten in place), so its folders are listed once for
  // the whole process instead of at every open of every input. The inputs
  // run on this (the main) thread.
  static platform::ResolveScope lookups;
}

std::unique_ptr<enginelib::EngineRun> caseInput(const char* file, std::string_view bytes, const std::string& program,
                                                bool restore) {
  auto& tree = caseCopy();
  if (restore) tree.restore();
  static std::map<std::string, fs::path> paths;
  auto it = paths.find(file);
  if (it == paths.end()) it = paths.emplace(file, platform::resolveForWrite(tree.root / file)).first;
  writeFile(it->second, bytes);
  return engineRun(program, tree.folder);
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

void readPass(enginelib::EngineRun& run, const std::function<void(enginelib::EngineRun&)>& pass) {
  try {
    pass(run);
  } catch (const enginelib::EngineStop&) {
  } catch (const fortio::Error&) {
  }
  run.units.discardAll();
}

}  // namespace fuzz
