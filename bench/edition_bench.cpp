// One g-value calculation in the edition batch mode from the program's start
// to its exit, as a script runs it: the build installed into a temporary
// system folder (`cmake --install`), then per iteration the installed
// `corvane TARLO-CORVANE` without a display on the delivered base case (start-up,
// the five cases through all six engines for the year, Monthly_gT.txt, the
// exit). The second benchmark applies the edition files of the README's
// example first (another window type and a window awning).
#include "installed_tree.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

InstalledTree& tree() {
  static InstalledTree installed("corvane-edition-bench");
  return installed;
}

void runBatches(benchmark::State& state, const char* more = "", const char* resultName = "Monthly_gT.txt") {
  const InstalledTree& t = tree();
  if (!t.ok) {
    state.SkipWithError("the build could not be installed");
    return;
  }
  const fs::path result = t.system / "ZIZOZAR" / resultName;
  for (auto _ : state) {
    if (t.runBatch(more) != 0 || !fs::exists(result)) {
      state.SkipWithError("the batch run did not end with its results (see stderr.txt)");
      return;
    }
  }
}

// The delivered base case as it is: no edition files.
void removeEditionFiles() {
  const InstalledTree& t = tree();
  if (!t.ok) return;
  fs::remove(t.system / "ZIZOZAR" / "TARLO-Corvane_forms_controls.dat");
  fs::remove(t.system / "ZIZOZAR" / "TARLO-Corvane_Changes_forms_controls.dat");
}

void BM_EditionGValueBaseCase(benchmark::State& state) {
  removeEditionFiles();
  runBatches(state);
}
BENCHMARK(BM_EditionGValueBaseCase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_EditionGValueWindowAndAwning(benchmark::State& state) {
  const InstalledTree& t = tree();
  if (t.ok) {
    t.write("TARLO-Corvane_forms_controls.dat",
            {"window,wind_types,type,list1,lc,,command10", "awning,awning,supplier,companies,lc,,bok",
             "awning,awning,product,cmbtype,lc,,bok", "awning,awning,depth,box_a,d,,bok",
             "awning,awning,angle,box_b,d,,bok", "awning,awning,side,box_c,d,,bok",
             "awning,awning,above,box_d,d,,bok", "awning,awning,front,box_e,d,,bok"});
    t.write("TARLO-Corvane_Changes_forms_controls.dat",
            {"window,type,Double_solar_6-16-4_argon", "awning,supplier,Varnolt", "awning,product,2001",
             "awning,depth,50", "awning,angle,70", "awning,side,10", "awning,above,5", "awning,front,20"});
  }
  runBatches(state);
}
BENCHMARK(BM_EditionGValueWindowAndAwning)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_EditionDetailedBaseCase(benchmark::State& state) {
  removeEditionFiles();
  runBatches(state, " 2", "Vol_load_Shade.txt");
}
BENCHMARK(BM_EditionDetailedBaseCase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
