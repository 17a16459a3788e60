// One g-value calculation in the edition batch mode from the program's start
// to its exit, as a script runs it: the build installed into a temporary
// system folder (`cmake --install`), then per iteration the installed
// `corvane TARLO-CORVANE` without a display on the delivered base case (start-up,
// the five cases through all six engines for the year, Monthly_gT.txt, the
// exit). The awning benchmarks apply the edition files of the README's
// example first (another window type and a window awning); the detailed ones
// run the detailed energy calculation instead.
//
// Each is measured as a first calculation of its room (the view factors the
// project keeps from earlier calculations removed before each iteration, so
// every geometry is sampled) and as a repeated one (after one calculation
// of the same room that is not timed).
#include "installed_tree.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

InstalledTree& tree() {
  static InstalledTree installed("corvane-edition-bench");
  return installed;
}

enum class Calculation { First, Repeated };

void runBatches(benchmark::State& state, Calculation kind, const char* more = "",
                const char* resultName = "Monthly_gT.txt") {
  const InstalledTree& t = tree();
  if (!t.ok) {
    state.SkipWithError("the build could not be installed");
    return;
  }
  const fs::path result = t.system / "ZIZOZAR" / resultName;
  const fs::path kept = t.system / "PROJECT" / "shade" / ".viewfactors";
  const auto batch = [&] {
    if (t.runBatch(more) == 0 && fs::exists(result)) return true;
    state.SkipWithError("the batch run did not end with its results (see stderr.txt)");
    return false;
  };
  if (kind == Calculation::Repeated && !batch()) return;
  for (auto _ : state) {
    if (kind == Calculation::First) {
      state.PauseTiming();
      fs::remove_all(kept);
      state.ResumeTiming();
    }
    if (!batch()) return;
  }
}

// The delivered base case as it is: no edition files.
void removeEditionFiles() {
  const InstalledTree& t = tree();
  if (!t.ok) return;
  fs::remove(t.system / "ZIZOZAR" / "TARLO-Corvane_forms_controls.dat");
  fs::remove(t.system / "ZIZOZAR" / "TARLO-Corvane_Changes_forms_controls.dat");
}

void applyAwningExample() {
  const InstalledTree& t = tree();
  if (!t.ok) return;
  t.write("TARLO-Corvane_forms_controls.dat",
          {"window,wind_types,type,list1,lc,,command10", "awning,awning,supplier,companies,lc,,bok",
           "awning,awning,product,cmbtype,lc,,bok", "awning,awning,depth,box_a,d,,bok",
           "awning,awning,angle,box_b,d,,bok", "awning,awning,side,box_c,d,,bok",
           "awning,awning,above,box_d,d,,bok", "awning,awning,front,box_e,d,,bok"});
  t.write("TARLO-Corvane_Changes_forms_controls.dat",
          {"window,type,Double_solar_6-16-4_argon", "awning,supplier,Varnolt", "awning,product,2001",
           "awning,depth,50", "awning,angle,70", "awning,side,10", "awning,above,5", "awning,front,20"});
}

void BM_EditionGValueBaseCaseFirst(benchmark::State& state) {
  removeEditionFiles();
  runBatches(state, Calculation::First);
}
void BM_EditionGValueBaseCaseRepeated(benchmark::State& state) {
  removeEditionFiles();
  runBatches(state, Calculation::Repeated);
}
void BM_EditionGValueWindowAndAwningFirst(benchmark::State& state) {
  applyAwningExample();
  runBatches(state, Calculation::First);
}
void BM_EditionGValueWindowAndAwningRepeated(benchmark::State& state) {
  applyAwningExample();
  runBatches(state, Calculation::Repeated);
}
void BM_EditionDetailedBaseCaseFirst(benchmark::State& state) {
  removeEditionFiles();
  runBatches(state, Calculation::First, " 2", "Vol_load_Shade.txt");
}
void BM_EditionDetailedBaseCaseRepeated(benchmark::State& state) {
  removeEditionFiles();
  runBatches(state, Calculation::Repeated, " 2", "Vol_load_Shade.txt");
}
BENCHMARK(BM_EditionGValueBaseCaseFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EditionGValueBaseCaseRepeated)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EditionGValueWindowAndAwningFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EditionGValueWindowAndAwningRepeated)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EditionDetailedBaseCaseFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EditionDetailedBaseCaseRepeated)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
