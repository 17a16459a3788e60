// VUNA on the delivered base case (Base1) after VASP, VEZ and VITO: DAT3.DAT,
// 7.dat, the window library and the shading devices in, a whole year of
// representative days (48) out to 9.DAT, one run per iteration. The size of
// 9.DAT is reported as the counter "9.DAT bytes".
#include "engine_case.h"
#include "enginelib/run.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vuna/vuna.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void writeStatus(const std::filesystem::path& folder) {
  std::ofstream(folder / "ECM.Dat", std::ios::binary | std::ios::trunc) << " 0      Start\r\n";
}

int runIn(const std::string& name, const std::filesystem::path& folder, void (*body)(enginelib::EngineRun&)) {
  enginelib::EngineRun run(name, {"/opt/VEDORA/" + name, folder.string()});
  return enginelib::runEngine(run, body);
}

// The base case with the engines before VUNA run on it, in a scratch folder
// removed at the end.
struct PreparedChain {
  std::filesystem::path root;
  std::filesystem::path folder;
  bool ok = false;
  PreparedChain() {
    char tmpl[] = "/tmp/corvane-vuna-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) return;
    root = tmpl;
    const auto prepared = enginecase::PrepareDeliveredCase(root);
    folder = prepared.folder;
    ok = prepared.ok();
    using Body = void (*)(enginelib::EngineRun&);
    const std::pair<const char*, Body> before[] = {{"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez},
                                                   {"Vito", vito::run_vito}};
    for (const auto& [name, body] : before) {
      writeStatus(folder);
      ok = ok && runIn(name, folder, body) == 0;
    }
  }
  ~PreparedChain() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

void BM_VunaBaseCaseYear(benchmark::State& state) {
  PreparedChain chain;
  if (!chain.ok) {
    state.SkipWithError("the base case could not be prepared");
    return;
  }
  for (auto _ : state) {
    writeStatus(chain.folder);
    if (runIn("Vuna", chain.folder, vuna::run_vuna) != 0) {
      state.SkipWithError("VUNA did not end with code 0");
      return;
    }
  }
  std::error_code ec;
  state.counters["9.DAT bytes"] = static_cast<double>(std::filesystem::file_size(chain.folder / "9.DAT", ec));
}
BENCHMARK(BM_VunaBaseCaseYear)->Unit(benchmark::kMillisecond);

}  // namespace
