// VASP on the delivered base case: one whole run per iteration (run status,
// input, checks, 1.DAT to 4.DAT, listing and comfort section).
#include "engine_chain.h"
#include "enginelib/run.h"
#include "vasp/vasp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The prepared case, made once and removed at exit.
struct BaseCase {
  fs::path root;
  fs::path folder;
  BaseCase() {
    std::string tmpl = (fs::temp_directory_path() / "corvane-vasp-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    root = tmpl;
    const auto prepared = enginecase::PrepareDeliveredCase(root);
    if (!prepared.ok()) throw std::runtime_error("base case not prepared: " + prepared.problems.front());
    folder = prepared.folder;
  }
  ~BaseCase() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const BaseCase& baseCase() {
  static const BaseCase c;
  return c;
}

void BM_VaspBaseCase(benchmark::State& state) {
  const auto& c = baseCase();
  for (auto _ : state) {
    enginecase::WriteStartStatus(c.folder);
    const int status = enginecase::RunEngineIn("Vasp", c.folder, vasp::run_vasp);
    if (status != 0) {
      state.SkipWithError("VASP did not end normally on the base case");
      break;
    }
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(BM_VaspBaseCase)->Unit(benchmark::kMillisecond);

}  // namespace
