// Reading a full window library: 80 glass entries, 10 gases and 40 window
// types of one to five panes, with the optics of every window type by angle.
// The library is written the way the front end writes it; half of the
// glasses carry spectral data of 130 bands, so most window types are
// computed band by band and solar-weighted.
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/window_library.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace enginelib;

constexpr int kLibraryUnit = 11;
constexpr int kBands = 130;

std::string fixed(double value, int width, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  return text;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

double wavelengthNm(int band) { return 300.0 + 2200.0 * (band - 1) / (kBands - 1); }

// A project folder holding Wndw.Lib and its SpectralData folder, removed at exit.
class LibraryFolder {
 public:
  explicit LibraryFolder(bool spectral) {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / "SpectralData");
    writeSolarSpectrum();
    writeLibrary(spectral);
  }
  ~LibraryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string libraryPath() const { return (folder_ / "Wndw.Lib").string(); }

 private:
  // A 5800 K black body as the solar spectrum (only ratios matter).
  void writeSolarSpectrum() {
    std::string text;
    for (int b = 1; b <= kBands; ++b) {
      const double lambdaM = wavelengthNm(b) * 1e-9;
      const double planck = 1.0 / (std::pow(lambdaM, 5) * (std::exp(1.4388e-2 / (lambdaM * 5800.0)) - 1.0));
      text += fixed(wavelengthNm(b), 8, 1) + " " + fixed(planck * 1e-30, 12, 6) + "\r\n";
    }
    writeFile(folder_ / "SpectralData" / "SunSpectra.dat", text);
  }

  void writeSpectralGlass(const std::string& name, int coated, double level) {
    std::string text = "Spectral data\r\n\r\nmaker\r\nproduct\r\n4 mm\r\n\r\n";
    text += std::to_string(coated) + " " + fixed(level, 6, 3) + " " + fixed(0.08 + 0.2 * coated, 6, 3) + " " +
            fixed(0.08 + 0.25 * coated, 6, 3) + "\r\n wavelength T Rf Rb\r\n";
    for (int b = 1; b <= kBands; ++b) {
      const double x = (wavelengthNm(b) - 300.0) / 2200.0;
      const double t = level * (coated ? std::exp(-3.0 * x) : 1.0 - 0.3 * x);
      text += fixed(wavelengthNm(b), 8, 1) + " " + fixed(t, 7, 4) + " " + fixed(0.08 + 0.3 * coated * x, 7, 4) + " " +
              fixed(0.08 + 0.35 * coated * x, 7, 4) + "\r\n";
    }
    writeFile(folder_ / "SpectralData" / (name + "_4.dat"), text);
  }

  void writeLibrary(bool spectral) {
    std::string glasses;
    std::vector<std::string> plainNames, spectralNames;
    for (int g = 1; g <= 80; ++g) {
      const std::string name = "Glass" + std::to_string(g);
      const double level = 0.5 + 0.4 * ((g * 37) % 100) / 100.0;
      const int kind = spectral ? g % 4 : g % 2;  // 0 solar values, 1 slab, 2 and 3 spectral
      const bool coated = g % 3 == 0;
      const double emissivityBack = coated ? 0.04 : 0.84;
      glasses += name + fixed(0.84, 6, 2) + fixed(emissivityBack, 6, 2) + " ";
      if (kind == 0) {
        glasses += "3\r\n " + fixed(level, 6, 2) + fixed(coated ? 0.25 : 0.08, 6, 2) + fixed(coated ? 0.3 : 0.08, 6, 2) +
                   "\r\n \r\n";
        plainNames.push_back(name);
      } else if (kind == 1) {
        glasses += "2\r\n " + fixed(4.0 + g % 3 * 2.0, 7, 2) + fixed(1.52, 8, 2) + fixed(10.0 + g % 5 * 10.0, 8, 2) +
                   "\r\n \r\n";
        plainNames.push_back(name);
      } else {
        glasses += "4\r\n";
        writeSpectralGlass(name, coated ? 1 : 0, level);
        spectralNames.push_back(name);
      }
    }
    const std::vector<std::string> gasNames = {"air", "argon", "krypton", "xenon", "sf6",
                                               "mix1", "mix2", "mix3", "mix4", "mix5"};
    std::string gases;
    for (std::size_t i = 0; i < gasNames.size(); ++i) {
      gases += gasNames[i] + " 0.0241 7.6e-5 1.71e-5 5e-8 1.29 -0.0046 " + std::to_string(1.0 + 0.1 * i) + " 0\r\n";
    }
    std::string types;
    for (int t = 1; t <= 40; ++t) {
      const int panes = 1 + (t - 1) % 5;
      // Windows with a spectral pane use only spectral panes, so they share one band grid.
      const bool banded = spectral && t % 2 == 0;
      const auto& names = banded ? spectralNames : plainNames;
      types += " \r\nType" + std::to_string(t) + " " + std::to_string(panes) + "\r\n";
      for (int h = 1; h <= panes; ++h) {
        if (h > 1) types += " " + std::to_string(8 + 2 * h) + " " + gasNames[(t + h) % gasNames.size()] + "\r\n";
        types += " " + names[(t * 7 + h) % names.size()] + " " + (h == 1 && t % 3 == 0 ? "1" : "0") + "\r\n";
      }
    }
    const std::string text = "80 ! Number of glass types\r\n \r\n" + glasses +
                             "10 ! Number of gas types  k   dk   u   du   r   dr   p   dp\r\n \r\n" + gases +
                             " \r\n40 ! Number of window types\r\n" + types + " \r\n";
    writeFile(folder_ / "Wndw.Lib", text);
  }

  std::filesystem::path folder_;
};

void readLibrary(benchmark::State& state, bool spectral) {
  const LibraryFolder folder(spectral);
  const std::string path = folder.libraryPath();
  EngineRun run("Vak", {"vak"});
  auto tables = make_glazing_tables();
  for (auto _ : state) {
    read_window_library(run, *tables, kLibraryUnit, path);
    benchmark::DoNotOptimize(tables->optics[40].win_td_front[1]);
  }
  state.counters["window_types"] = tables->window_type_count;
}

// Half the window types with 130-band spectral panes.
void BM_ReadFullWindowLibrarySpectral(benchmark::State& state) { readLibrary(state, true); }
// The same library with solar-value and slab glasses only (one band).
void BM_ReadFullWindowLibraryOneBand(benchmark::State& state) { readLibrary(state, false); }

BENCHMARK(BM_ReadFullWindowLibrarySpectral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFullWindowLibraryOneBand)->Unit(benchmark::kMillisecond);

}  // namespace
