// One g-value calculation in the edition batch mode from the program's start
// to its exit, as a script runs it: the build installed into a temporary
// system folder (`cmake --install`), then per iteration the installed
// `corvane TARLO-CORVANE` without a display on the delivered base case (start-up,
// the five cases through all six engines for the year, Monthly_gT.txt, the
// exit). The second benchmark applies the edition files of the README's
// example first (another window type and a window awning).
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The installed tree in a temporary home, made once.
struct InstalledTree {
  fs::path root, home, system;
  bool ok = false;
  InstalledTree() {
    std::string folder = (fs::temp_directory_path() / "corvane-edition-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return;
    root = folder;
    home = root / "home";
    system = home / "Corvane";
    fs::create_directories(home);
    const std::string command = std::string("\"") + CORVANE_CMAKE_COMMAND + "\" --install \"" + CORVANE_BINARY_DIR +
                                "\" --prefix \"" + system.string() + "\" > \"" + (root / "install.log").string() +
                                "\" 2>&1";
    ok = std::system(command.c_str()) == 0 && fs::exists(system / "corvane");
  }
  ~InstalledTree() {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }
  // The program's exit status, -1 when it did not exit.
  int runBatch() const {
    const std::string command = "cd \"" + root.string() + "\" && HOME=\"" + home.string() + "\" CORVANE_REGISTRY=\"" +
                                (root / "registry.ini").string() + "\" QT_QPA_PLATFORM=offscreen \"" +
                                (system / "corvane").string() + "\" TARLO-CORVANE > /dev/null 2> \"" +
                                (root / "stderr.txt").string() + "\"";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  void write(const char* name, const std::vector<std::string>& lines) const {
    std::ofstream out(system / "ZIZOZAR" / name, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }
};

InstalledTree& tree() {
  static InstalledTree installed;
  return installed;
}

void runBatches(benchmark::State& state) {
  const InstalledTree& t = tree();
  if (!t.ok) {
    state.SkipWithError("the build could not be installed");
    return;
  }
  const fs::path result = t.system / "ZIZOZAR" / "Monthly_gT.txt";
  for (auto _ : state) {
    if (t.runBatch() != 0 || !fs::exists(result)) {
      state.SkipWithError("the batch run did not end with its results (see stderr.txt)");
      return;
    }
  }
}

void BM_EditionGValueBaseCase(benchmark::State& state) {
  const InstalledTree& t = tree();
  if (t.ok) {
    fs::remove(t.system / "ZIZOZAR" / "TARLO-Corvane_forms_controls.dat");
    fs::remove(t.system / "ZIZOZAR" / "TARLO-Corvane_Changes_forms_controls.dat");
  }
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

}  // namespace
