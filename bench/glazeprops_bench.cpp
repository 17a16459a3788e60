// One call of the window-properties library: a window type alone (mode 0;
// type 1 is the project's double clear glazing, type 2 a single pane) and
// the working case's window with a venetian blind between its panes (mode
// 1): the bench's own blind in a coupled window, and the delivered
// between-pane blind (Brisvik 3006, its record as the delivered supplier
// library holds it) in the coupled low-e window. The data folder is a copy of the installed project shade with a window
// library of its window types (spectral glasses included) and the default
// DLLInput.dat. The files do not change between the calls, so each call uses
// what the first one read (the library keeps it while no file changed);
// BM_DoubleClearReadingEveryFile reads them at every call, as a call after a
// change of every file does.
#include "glazeprops/glazeprops.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The installed project's glasses and window types as Wndw.Lib gives them
// (the angle-table and switchable glasses left out).
const char* const kLibrary =
    "10 ! Number of glass types\r\n"
    "float_4 0.837 0.837 3\r\n 0.84 0.08 0.08\r\n"
    "float_6 0.837 0.837 3\r\n 0.81 0.07 0.07\r\n"
    "lowe_4 0.837 0.037 3\r\n 0.60 0.26 0.32\r\n"
    "lowe_hard_4 0.837 0.15 3\r\n 0.70 0.17 0.18\r\n"
    "solarctrl_6 0.837 0.025 3\r\n 0.38 0.34 0.49\r\n"
    "float_6_fresnel 0.837 0.837 2\r\n 6 1.52 21.5\r\n"
    "clear_4_sd 0.837 0.837 4\r\n"
    "clear_6_sd 0.837 0.837 4\r\n"
    "lowe_4_sd 0.837 0.037 4\r\n"
    "solarctrl_6_sd 0.837 0.025 4\r\n"
    "4 ! Number of gas types  k   dk   u   du   r   dr   p   dp\r\n"
    "air 0.024069 7.76e-5 1.7217e-5 4.94e-8 1.2909 -0.0044035 0.71958 -2.308e-4\r\n"
    "argon 0.016349 5.149e-5 2.1e-5 6.451e-8 1.7801 -0.0060722 0.67037 -4.8777e-5\r\n"
    "krypton 0.0086635 2.826e-5 2.3456e-5 7.777e-8 3.7341 -0.012738 0.6717 3.3785e-5\r\n"
    "xenon 0.0051602 1.723e-5 2.132e-5 7.414e-8 5.8506 -0.019958 0.65424 8.4784e-5\r\n"
    "17 ! Number of window types\r\n"
    "double_clear 2 float_4 0 12 air float_4 0\r\n"
    "single_clear_4 1 float_4 0\r\n"
    "single_clear_6 1 float_6 0\r\n"
    "double_lowe 2 lowe_4 0 16 argon float_4 0\r\n"
    "double_solar 2 solarctrl_6 0 16 argon float_4 0\r\n"
    "double_hardlowe 2 float_4 0 15 air lowe_hard_4 1\r\n"
    "triple_clear 3 float_4 0 12 air float_4 0 12 air float_4 0\r\n"
    "triple_lowe 3 lowe_4 0 16 argon float_4 0 16 argon lowe_4 1\r\n"
    "triple_kr 3 lowe_4 0 12 krypton float_4 0 12 krypton lowe_4 1\r\n"
    "triple_xe 3 lowe_4 0 8 xenon float_4 0 8 xenon lowe_4 1\r\n"
    "double_fresnel 2 float_6_fresnel 0 12 air float_6_fresnel 0\r\n"
    "coupled 2 float_4 0 30 air float_4 0\r\n"
    "coupled_lowe 3 float_4 0 30 air float_4 0 12 argon lowe_4 1\r\n"
    "sd_clear 2 clear_4_sd 0 12 air clear_4_sd 0\r\n"
    "sd_lowe 2 lowe_4_sd 0 16 argon clear_4_sd 0\r\n"
    "sd_solar 2 solarctrl_6_sd 0 16 argon clear_4_sd 0\r\n"
    "sd_triple 3 lowe_4_sd 0 16 argon clear_4_sd 0 16 argon lowe_4_sd 1\r\n";

// A coupled window (type 12) with the bench's own venetian blind in its
// 30 mm gap.
const char* const kOwnBlindState = "1, 12 , 2 \r\n3, 250 ,1,1.3\r\n2, 3 , 2 , 2001 , 1 \r\n";
const char* const kOwnBlind =
    " 3 , 2 , 2001 , 1 , 2 ,'Blind between', 20 , 45 , 25 , 21 , 1 , 0 , 0 , 10 , 60 , 30 , 0 , 10 , 90 ,"
    " 0 , 0 , 10 , 60 , 30 , 0 , 10 , 90 \r\n";
// The coupled low-e window (type 13) with the delivered blind 3006 in its
// first, 30 mm gap.
const char* const kDeliveredBlindState = "1, 13 , 2 \r\n3, 250 ,1.2,1.4\r\n2, 3 , 2 , 3006 , 1 \r\n";

// The record of product `id` in the delivered supplier library `file`.
std::string deliveredProduct(const char* file, int id) {
  std::ifstream in(fs::path(CORVANE_DELIVERED_DIR) / "PROJECT" / "shade" / file, std::ios::binary);
  const std::string wanted = ", " + std::to_string(id) + ",";
  for (std::string line; std::getline(in, line);)
    if (line.find(wanted) != std::string::npos && line.find(wanted) < 12) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line + "\r\n";
    }
  throw std::runtime_error(std::string("no product ") + std::to_string(id) + " in " + file);
}

class BenchFolder {
 public:
  BenchFolder(const std::string& state = kOwnBlindState, const std::string& products = kOwnBlind) {
    std::string pattern = (fs::temp_directory_path() / "corvane-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    const fs::path project = root_ / "Corvane" / "PROJECT";
    fs::create_directories(root_ / "Corvane");
    fs::copy(fs::path(CORVANE_DELIVERED_DIR) / "PROJECT", project, fs::copy_options::recursive);
    const fs::path shade = project / "shade";
    fs::create_directories(shade / "Temporar");
    writeFile(shade / "Wndw.Lib", kLibrary);
    std::string dll = "#\r\n";
    for (const char* line : {"1,0", "2,500", "3,0", "4,20", "5,20", "6,3.6", "23,30", "24,25", "25,8", "26,2.5",
                             "101,0"}) {
      dll += std::string(line) + "\r\n";
    }
    writeFile(shade / "DLLInput.dat", dll);
    writeFile(shade / "Temporar" / "WSState.dat", state);
    writeFile(shade / "Corvane.LIB", products);
    writeFile(root_ / "registry.ini", "[Corvane-NVX/Project-NVX]\nLocalPath=" + project.string() + "\n");
    ::setenv("CORVANE_REGISTRY", (root_ / "registry.ini").c_str(), 1);
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

 private:
  fs::path root_;
};

// The folder of the calls lives as long as the call of the benchmark.
void call(benchmark::State& state, int windowType, int mode, bool reuse = true, const BenchFolder& = BenchFolder()) {
  glazeprops::WindowPropertiesLibrary library;
  library.set_reuse_unchanged_files(reuse);
  for (auto _ : state) {
    const glazeprops::CallResult r = library.get_window_properties(21, static_cast<std::int16_t>(windowType), mode);
    if (!r.ok) {
      state.SkipWithError((r.problems.empty() ? std::string("failed") : r.problems.front()).c_str());
      break;
    }
    benchmark::DoNotOptimize(r.values);
  }
}

void BM_WindowTypeAlone(benchmark::State& state) { call(state, 4, 0); }
void BM_DoubleClearAlone(benchmark::State& state) { call(state, 1, 0); }
void BM_SinglePaneAlone(benchmark::State& state) { call(state, 2, 0); }
void BM_WindowWithVenetianBlind(benchmark::State& state) { call(state, 0, 1); }
void BM_DoubleClearReadingEveryFile(benchmark::State& state) { call(state, 1, 0, false); }
void BM_WindowWithDeliveredVenetianBlind(benchmark::State& state) {
  call(state, 0, 1, true, BenchFolder(kDeliveredBlindState, deliveredProduct("Shades_Brisvik_Persienner.Lib", 3006)));
}

BENCHMARK(BM_WindowTypeAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoubleClearAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SinglePaneAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowWithVenetianBlind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowWithDeliveredVenetianBlind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoubleClearReadingEveryFile)->Unit(benchmark::kMicrosecond);

}  // namespace
