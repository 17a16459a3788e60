// VUNA on the delivered base case (Base1) after VASP, VEZ and VITO: DAT3.DAT,
// 7.dat, the window library and the shading devices in, a whole year of
// representative days (48) out to 9.DAT, one run per iteration. The size of
// 9.DAT is reported as the counter "9.DAT bytes".
#include "engine_chain.h"
#include "enginelib/run.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vuna/vuna.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using enginecase::RunEngineIn;
using enginecase::WriteStartStatus;

// The base case with the engines before VUNA run on it, in a scratch folder
// removed at the end.
struct PreparedChain : enginecase::PreparedChain {
  PreparedChain()
      : enginecase::PreparedChain("vuna-bench",
                                  {{"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez}, {"Vito", vito::run_vito}}) {}
};

void BM_VunaBaseCaseYear(benchmark::State& state) {
  PreparedChain chain;
  if (!chain.ok) {
    state.SkipWithError("the base case could not be prepared");
    return;
  }
  for (auto _ : state) {
    WriteStartStatus(chain.folder);
    if (RunEngineIn("Vuna", chain.folder, vuna::run_vuna) != 0) {
      state.SkipWithError("VUNA did not end with code 0");
      return;
    }
  }
  std::error_code ec;
  state.counters["9.DAT bytes"] = static_cast<double>(std::filesystem::file_size(chain.folder / "9.DAT", ec));
}
BENCHMARK(BM_VunaBaseCaseYear)->Unit(benchmark::kMillisecond);

}  // namespace
