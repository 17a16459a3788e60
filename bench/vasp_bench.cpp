// VASP on the delivered base case: one whole run per iteration (run status,
// input, checks, 1.DAT to 4.DAT, listing and comfort section).
#include "engine_case.h"
#include "enginelib/run.h"
#include "vasp/vasp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

void startRecord(const fs::path& folder) {
  std::ofstream(folder / "ECM.Dat", std::ios::binary | std::ios::trunc) << " 0      Start\r\n";
}

void BM_VaspBaseCase(benchmark::State& state) {
  const auto& c = baseCase();
  for (auto _ : state) {
    startRecord(c.folder);
    enginelib::EngineRun run("Vasp", {"vasp", c.folder.string()});
    const int status = enginelib::runEngine(run, vasp::run_vasp);
    if (status != 0) {
      state.SkipWithError("VASP did not end normally on the base case");
      break;
    }
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(BM_VaspBaseCase)->Unit(benchmark::kMillisecond);

}  // namespace
