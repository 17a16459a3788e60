// VORN on the delivered base case Base1: the wall types of DAT2.DAT and the
// walls of VASP's 3.DAT to 8.DAT, one run per iteration. VORN's work does not
// depend on the simulation period, so the case's full year costs the same.
#include "engine_chain.h"
#include "enginelib/run.h"
#include "vasp/vasp.h"
#include "vorn/vorn.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using enginecase::RunEngineIn;
using enginecase::WriteStartStatus;

// The base case with VASP run on it, in a scratch folder removed at the end.
void BM_VornBaseCase(benchmark::State& state) {
  const enginecase::PreparedChain prepared("vorn-bench", {{"Vasp", vasp::run_vasp}});
  if (!prepared.ok) {
    state.SkipWithError(prepared.root.empty() ? "no scratch folder" : "the base case could not be prepared");
    return;
  }
  for (auto _ : state) {
    WriteStartStatus(prepared.folder);
    if (RunEngineIn("Vorn", prepared.folder, vorn::vorn_body) != 0) {
      state.SkipWithError("VORN stopped");
      break;
    }
  }
}
BENCHMARK(BM_VornBaseCase)->Unit(benchmark::kMillisecond);

}  // namespace
