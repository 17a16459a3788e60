// VITO on the delivered base case (Base1) after VASP and VEZ: window library,
// 2.dat and 5.dat in, tensors, 6.dat and 7.dat out, one run per iteration;
// and the tensors of the case's volumes alone.
#include "engine_chain.h"
#include "enginelib/factor_file.h"
#include "enginelib/run.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/tensors.h"
#include "vito/vito.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using enginecase::RunEngineIn;
using enginecase::WriteStartStatus;

// The base case with VASP and VEZ run on it, in a scratch folder removed at
// the end.
struct PreparedChain : enginecase::PreparedChain {
  PreparedChain() : enginecase::PreparedChain("vito-bench", {{"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez}}) {}
};

void BM_VitoBaseCase(benchmark::State& state) {
  PreparedChain chain;
  if (!chain.ok) {
    state.SkipWithError("the base case could not be prepared");
    return;
  }
  for (auto _ : state) {
    WriteStartStatus(chain.folder);
    if (RunEngineIn("Vito", chain.folder, vito::run_vito) != 0) {
      state.SkipWithError("VITO stopped");
      break;
    }
  }
}
BENCHMARK(BM_VitoBaseCase)->Unit(benchmark::kMillisecond);

void BM_VitoBaseCaseTensors(benchmark::State& state) {
  PreparedChain chain;
  if (!chain.ok) {
    state.SkipWithError("the base case could not be prepared");
    return;
  }
  const auto factors = enginelib::read_factor_file(chain.folder / "5.dat");
  vito::VolumeSides sides;
  for (auto _ : state) {
    for (const auto& v : factors.volumes) {
      const int n = static_cast<int>(v.count());
      sides.area.assign(static_cast<std::size_t>(n), 1.0f);
      for (std::size_t j = 0; j < v.surfaces.size(); ++j)
        sides.area[j] = factors.surfaces[static_cast<std::size_t>(v.surfaces[j] - 1)].area;
      sides.av.assign(static_cast<std::size_t>(n), 0.6f);
      sides.tv.assign(static_cast<std::size_t>(n), 0.0f);
      sides.air.assign(static_cast<std::size_t>(n), 0.9f);
      sides.tir.assign(static_cast<std::size_t>(n), 0.0f);
      auto t = vito::volume_tensors(n, v.factors, sides);
      benchmark::DoNotOptimize(t);
    }
  }
}
BENCHMARK(BM_VitoBaseCaseTensors)->Unit(benchmark::kMicrosecond);

}  // namespace
