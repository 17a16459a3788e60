// The whole engine chain on the delivered base case Base1 for its full year
// (2021), as the calculation form runs it, and then Comfort: VASP, VEZ,
// VITO, VORN, VUNA, VAK and Comfort one after another on the front end's
// input, every iteration from the same input files. Each engine's share is
// reported as a counter in milliseconds ("Vasp_ms", ...); "engines_ms" is
// the six engines together, the iteration time the whole chain with Comfort.
// The first benchmark runs the engines' bodies in this process, the second
// starts the built programs as the front end does.
#include "comfort/comfort.h"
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
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Stage {
  const char* name;     // as ECM.Dat spells it
  const char* program;  // the built program, from the build folder
  enginecase::EngineBody body;
};

const std::vector<Stage>& stages() {
  static const std::vector<Stage> all = {{"Vasp", "engine/pre/vasp/vasp", vasp::run_vasp},
                                         {"Vez", "engine/pre/vez/vez", vez::run_vez},
                                         {"Vito", "engine/pre/vito/vito", vito::run_vito},
                                         {"Vorn", "engine/pre/vorn/vorn", vorn::vorn_body},
                                         {"Vuna", "engine/pre/vuna/vuna", vuna::run_vuna},
                                         {"Vak", "engine/heat/vak", vak::vak_body},
                                         {"Comfort", "comfort/builder/comfort", comfort::comfort_body}};
  return all;
}

int spawnAndWait(const std::string& program, const std::string& folder) {
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs the chain once per iteration through `runStage`, timing each stage.
template <typename RunStage>
void runChain(benchmark::State& state, const char* tag, RunStage runStage) {
  enginecase::PreparedChain chain(tag, {});
  if (!chain.ok) {
    state.SkipWithError("the base case could not be prepared");
    return;
  }
  std::vector<double> seconds(stages().size(), 0.0);
  for (auto _ : state) {
    // The calculation form's start record; each engine passes code 0 on.
    enginecase::WriteStartStatus(chain.folder);
    for (std::size_t i = 0; i < stages().size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      if (runStage(stages()[i], chain.folder) != 0) {
        state.SkipWithError((std::string(stages()[i].name) + " did not end normally").c_str());
        return;
      }
      seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  double engines = 0.0;
  for (std::size_t i = 0; i < stages().size(); ++i) {
    const double ms = 1000.0 * seconds[i] / static_cast<double>(state.iterations());
    state.counters[std::string(stages()[i].name) + "_ms"] = ms;
    if (i + 1 < stages().size()) engines += ms;
  }
  state.counters["engines_ms"] = engines;
}

void BM_ChainBaseCaseYear(benchmark::State& state) {
  runChain(state, "chain-bench", [](const Stage& stage, const fs::path& folder) {
    return enginecase::RunEngineIn(stage.name, folder, stage.body);
  });
}
BENCHMARK(BM_ChainBaseCaseYear)->Unit(benchmark::kMillisecond);

void BM_ChainProgramsBaseCaseYear(benchmark::State& state) {
  for (const Stage& stage : stages())
    if (!fs::exists(fs::path(CORVANE_BINARY_DIR) / stage.program)) {
      state.SkipWithError("a program of the chain is not built");
      return;
    }
  runChain(state, "chain-programs-bench", [](const Stage& stage, const fs::path& folder) {
    return spawnAndWait((fs::path(CORVANE_BINARY_DIR) / stage.program).string(), folder.string());
  });
}
BENCHMARK(BM_ChainProgramsBaseCaseYear)->Unit(benchmark::kMillisecond);

}  // namespace
