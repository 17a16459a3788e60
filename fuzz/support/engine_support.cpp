#include "engine_support.h"

#include "enginelib/fortio.h"
#include "enginelib/runservices.h"
#include "enginelib/work_crew.h"
#include "platform/paths.h"

#include <clocale>
#include <map>
#include <string>
#include <tuple>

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

namespace {

// Every file of the case copy, read once; the units of each input's run
// read them from here (fortio::Units::hold), the fuzzed file as the input's
// bytes.
struct CaseFiles {
  std::map<fs::path, std::string> contents;
  fortio::HeldFiles held;
  CaseFiles() {
    for (const auto& e : fs::recursive_directory_iterator(caseCopy().root)) {
      if (!e.is_regular_file()) continue;
      const std::string& bytes = contents[e.path()] = readFile(e.path());
      held.add(e.path(), bytes);
    }
  }
};

CaseFiles& caseFiles() {
  static CaseFiles files;
  return files;
}

}  // namespace

void caseTargetSetUp() {
  std::setlocale(LC_NUMERIC, "C");
  quietStreams();
  caseCopy();
  // The reading passes make, rename and remove no file of the case, so its
  // folders are listed once for the whole process instead of at every open
  // of every input. The inputs run on this (the main) thread.
  static platform::ResolveScope lookups;
  caseFiles();
}

std::unique_ptr<enginelib::EngineRun> caseInput(const char* file, std::string_view bytes, const std::string& program,
                                                bool restore) {
  auto& tree = caseCopy();
  if (restore) tree.restore();
  static std::map<std::string, fs::path> paths;
  auto it = paths.find(file);
  if (it == paths.end()) it = paths.emplace(file, platform::resolveForWrite(tree.root / file)).first;
  CaseFiles& files = caseFiles();
  if (restore) {
    writeFile(it->second, bytes);
    files.held.add(it->second, files.contents[it->second] = std::string(bytes));
  } else {
    files.held.add(it->second, bytes);  // the input's bytes, alive while the input runs
  }
  auto run = engineRun(program, tree.folder);
  run->units.hold(files.held);
  // The input runs on this thread alone: the parallel steps (the window
  // library's optics, the comfort geometry's hour lines) share a crew
  // without helpers instead of starting and waking threads for each input.
  static enginelib::WorkCrew crew(1);
  run->crew = &crew;
  return run;
}

void applyCaseProductCheck(enginelib::EngineRun& run) {
  static const auto checked = [] {
    auto r = engineRun("Corvane", caseCopy().folder);
    enginelib::corvane_check(*r, enginelib::work_folder(*r));
    return std::make_tuple(r->product_mode, r->outer_layer_absorptance, r->outer_layer_emittance);
  }();
  std::tie(run.product_mode, run.outer_layer_absorptance, run.outer_layer_emittance) = checked;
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
