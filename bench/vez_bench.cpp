// VASP and VEZ on the delivered base case (Base1): DAT1.DAT to 1.DAT to
// 5.DAT, one chain run per iteration; VEZ alone; and the raw factors of the
// room, the integration itself.
#include "engine_chain.h"
#include "enginelib/geometry_files.h"
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "vasp/vasp.h"
#include "vez/vez.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using enginecase::RunEngineIn;
using enginecase::WriteStartStatus;

// The base case in a scratch folder removed at the end, with VASP run once.
struct PreparedCase : enginecase::PreparedChain {
  PreparedCase() : PreparedChain("vez-bench", {{"Vasp", vasp::run_vasp}}) {}
};

void BM_VaspVezBaseCase(benchmark::State& state) {
  PreparedCase c;
  if (!c.ok) {
    state.SkipWithError("the base case could not be prepared");
    return;
  }
  for (auto _ : state) {
    WriteStartStatus(c.folder);
    if (RunEngineIn("Vasp", c.folder, vasp::run_vasp) != 0 || RunEngineIn("Vez", c.folder, vez::run_vez) != 0) {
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
    WriteStartStatus(c.folder);
    if (RunEngineIn("Vez", c.folder, vez::run_vez) != 0) {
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
  const auto building = vez::surfin(vez::surface_inputs(geometry));
  for (auto _ : state) benchmark::DoNotOptimize(vez::geomfac(building, 1));
}
BENCHMARK(BM_VezRoomFactors)->Unit(benchmark::kMillisecond);

}  // namespace
