// VORN on the delivered base case Base1: the wall types of DAT2.DAT and the
// walls of VASP's 3.DAT to 8.DAT, one run per iteration. VORN's work does not
// depend on the simulation period, so the case's full year costs the same.
#include "engine_case.h"
#include "enginelib/run.h"
#include "vasp/vasp.h"
#include "vorn/vorn.h"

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

void BM_VornBaseCase(benchmark::State& state) {
  char tmpl[] = "/tmp/corvane-vorn-bench-XXXXXX";
  if (!::mkdtemp(tmpl)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::filesystem::path root(tmpl);
  const auto prepared = enginecase::PrepareDeliveredCase(root);
  writeStatus(prepared.folder);
  if (!prepared.ok() || runIn("Vasp", prepared.folder, vasp::run_vasp) != 0) {
    state.SkipWithError("the base case could not be prepared");
  } else {
    for (auto _ : state) {
      writeStatus(prepared.folder);
      if (runIn("Vorn", prepared.folder, vorn::vorn_body) != 0) {
        state.SkipWithError("VORN stopped");
        break;
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_VornBaseCase)->Unit(benchmark::kMillisecond);

}  // namespace
