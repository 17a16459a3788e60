// VASP and VEZ on the delivered base case (Base1): DAT1.DAT to 1.DAT to
// 5.DAT, one chain run per iteration; VEZ alone; and the raw factors of the
// room, the integration itself.
#include "engine_case.h"
#include "enginelib/geometry_files.h"
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "vasp/vasp.h"
#include "vez/vez.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void writeStatus(const std::filesystem::path& folder) {
  std::ofstream(folder / "ECM.Dat", std::ios::binary | std::ios::trunc) << " 0 Start     \r\n";
}

int runIn(const std::string& name, const std::filesystem::path& folder, void (*body)(enginelib::EngineRun&)) {
  enginelib::EngineRun run(name, {"/opt/VEDORA/" + name, folder.string()});
  return enginelib::runEngine(run, body);
}

// The base case in a scratch folder removed at the end, with VASP run once.
struct PreparedCase {
  std::filesystem::path root;
  std::filesystem::path folder;
  bool ok = false;
  PreparedCase() {
    char tmpl[] = "/tmp/corvane-vez-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) return;
    root = tmpl;
    const auto prepared = enginecase::PrepareDeliveredCase(root);
    folder = prepared.folder;
    writeStatus(folder);
    ok = prepared.ok() && runIn("Vasp", folder, vasp::run_vasp) == 0;
  }
  ~PreparedCase() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

void BM_VaspVezBaseCase(benchmark::State& state) {
  PreparedCase c;
  if (!c.ok) {
    state.SkipWithError("the base case could not be prepared");
    return;
  }
  for (auto _ : state) {
    writeStatus(c.folder);
    if (runIn("Vasp", c.folder, vasp::run_vasp) != 0 || runIn("Vez", c.folder, vez::run_vez) != 0) {
      state.SkipWithError("VASP or VEZ stopped");
      return;
    }
  }
}
BENCHMARK(BM_VaspVezBaseCase)->Unit(benchmark::kMillisecond);

void BM_VezBaseCase(benchmark::State& state) {
  PreparedCase c;
  if (!c.ok) {
    state.SkipWithError("the base case could not be prepared");
    return;
  }
  for (auto _ : state) {
    writeStatus(c.folder);
    if (runIn("Vez", c.folder, vez::run_vez) != 0) {
      state.SkipWithError("VEZ stopped");
      return;
    }
  }
}
BENCHMARK(BM_VezBaseCase)->Unit(benchmark::kMillisecond);

void BM_VezRoomFactors(benchmark::State& state) {
  PreparedCase c;
  if (!c.ok) {
    state.SkipWithError("the base case could not be prepared");
    return;
  }
  enginelib::EngineRun run("Vez", {"/opt/VEDORA/vez", c.folder.string()});
  const auto geometry = enginelib::load_geometry_file(run, 1);
  const auto building = vez::build_surfaces(vez::surface_inputs(geometry));
  for (auto _ : state) benchmark::DoNotOptimize(vez::raw_factors(building, 1));
}
BENCHMARK(BM_VezRoomFactors)->Unit(benchmark::kMillisecond);

}  // namespace
