// VAK on the delivered base case Base1: a full simulated year (2021) after
// the pre-processors, one run per iteration. The first benchmark runs the
// engine's body in this process; the second starts the built program and
// reports its peak memory (maximum resident set size of the child).
#include "engine_chain.h"
#include "enginelib/run.h"
#include "vak/vak.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

// The base case with the pre-processors' files, and the two files VAK
// changes as they stood before it ran.
struct Prepared {
  Prepared() {
    if (!chain.ok) return;
    comfortBase = slurp(folder / "Kmfrtbas.DAT");
    ok = true;
  }
  void reset() const {
    put(folder / "ECM.Dat", " 0       Vuna\r\n");
    put(folder / "Kmfrtbas.DAT", comfortBase);
  }
  enginecase::PreparedChain chain{"vak-bench",
                                  {{"Vasp", vasp::run_vasp},
                                   {"Vez", vez::run_vez},
                                   {"Vito", vito::run_vito},
                                   {"Vorn", vorn::vorn_body},
                                   {"Vuna", vuna::run_vuna}}};
  const fs::path& folder = chain.folder;
  std::string comfortBase;
  bool ok = false;
};

void BM_VakBaseCaseYear(benchmark::State& state) {
  Prepared p;
  if (!p.ok) {
    state.SkipWithError("the base case could not be prepared");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
    if (enginecase::RunEngineIn("Vak", p.folder, vak::vak_body) != 0) {
      state.SkipWithError("VAK stopped");
      break;
    }
  }
}
BENCHMARK(BM_VakBaseCaseYear)->Unit(benchmark::kMillisecond);

void BM_VakProgramBaseCaseYear(benchmark::State& state) {
  Prepared p;
  const std::string program = std::string(CORVANE_BINARY_DIR) + "/engine/heat/vak";
  if (!p.ok || !fs::exists(program)) {
    state.SkipWithError("the base case or the vak program is missing");
    return;
  }
  long peakKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
    const std::string folder = p.folder.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start vak");
      break;
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("vak stopped");
      break;
    }
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_VakProgramBaseCaseYear)->Unit(benchmark::kMillisecond);

}  // namespace
