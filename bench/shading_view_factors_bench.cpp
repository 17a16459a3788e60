// View factors of the shading module on the installed base case: its window
// with frame and reveal, and an exterior awning added in front of it the way
// the front end records one (an "X" element in SURFACE.INP, the device in
// WSState.dat, its product line in the project's Corvane.LIB). DAT1.DAT and
// Wndw.Lib are written by the front end's own writers.
#include "enginelib/blind_optics.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "enginelib/shading_geometry.h"
#include "enginelib/window_library.h"
#include "enginelib/window_state.h"
#include "engine_case.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace enginelib;
namespace fs = std::filesystem;

struct BaseCase {
  fs::path root;
  fs::path folder;
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();
  BlindLayerTables blinds;
  WindowStateBlock state;
  std::unique_ptr<EngineRun> run;

  BaseCase() {
    char tmpl[] = "/tmp/corvane-shading-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    root = tmpl;
    enginecase::PreparedCase prepared = enginecase::PrepareDeliveredCase(root);
    folder = prepared.folder;
    const auto problems = enginecase::AddExteriorAwning(prepared);
    if (!problems.empty()) throw std::runtime_error("engine input: " + problems.front());
    run = std::make_unique<EngineRun>("Vak", std::vector<std::string>{"vak", folder.string()});
    corvane_check(*run, folder.string());
    state = read_wsstate(*run);
    read_window_library(*run, *tables, 20, (prepared.project / "Wndw.Lib").string());
  }
  ~BaseCase() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void BM_BaseCaseViewFactors(benchmark::State& st) {
  BaseCase c;
  ShadingGeometry g;
  const ShadingInputs in{&c.state, c.tables.get(), &c.blinds};
  for (auto _ : st) {
    // Sampled every time: the project keeps no sampled values.
    st.PauseTiming();
    fs::remove_all(view_factor_store_folder(c.folder.string()));
    st.ResumeTiming();
    shading_geometry(*c.run, g, in, 6, c.folder.string());
    benchmark::DoNotOptimize(g.pairs.data());
  }
  int sampled = 0;
  for (int k = 1; k <= g.side_count; ++k) sampled += g.sides[static_cast<std::size_t>(k)].obstructed ? 1 : 0;
  st.counters["sides"] = g.side_count;
  st.counters["sampled_sides"] = sampled;
  st.counters["pairs"] = static_cast<double>(g.pairs.size());
}
BENCHMARK(BM_BaseCaseViewFactors)->Unit(benchmark::kMillisecond);

// The same with the sampled values the project keeps from the run before.
void BM_BaseCaseViewFactorsFromStore(benchmark::State& st) {
  BaseCase c;
  ShadingGeometry g;
  const ShadingInputs in{&c.state, c.tables.get(), &c.blinds};
  shading_geometry(*c.run, g, in, 6, c.folder.string());
  for (auto _ : st) {
    shading_geometry(*c.run, g, in, 6, c.folder.string());
    benchmark::DoNotOptimize(g.pairs.data());
  }
}
BENCHMARK(BM_BaseCaseViewFactorsFromStore)->Unit(benchmark::kMillisecond);

// One hour of the exchange on the same case (after the view factors).
void BM_BaseCaseHourlyExchange(benchmark::State& st) {
  BaseCase c;
  ShadingGeometry g;
  const ShadingInputs in{&c.state, c.tables.get(), &c.blinds};
  shading_geometry(*c.run, g, in, 6, c.folder.string());
  std::vector<float> sunlit(static_cast<std::size_t>(g.side_count), 3.0f);
  ShadingSolarInputs solar;
  solar.sunlit_area_ft2 = sunlit;
  solar.sky_diffuse = 40;
  solar.direct_normal = 200;
  solar.sin_altitude = 0.6f;
  solar.ground_reflectance = 0.2f;
  ShadingLongwaveInputs lw;
  lw.sunlit_area_ft2 = sunlit;
  lw.direct_normal = 200;
  lw.outdoor_temperature_f = 60;
  lw.sky_longwave = 100;
  lw.ground_longwave = 130;
  for (auto _ : st) {
    shading_solar_balance(g, 12, solar);
    shading_lw_exchange(*c.run, g, 12, lw);
    benchmark::DoNotOptimize(g.sides.data());
  }
}
BENCHMARK(BM_BaseCaseHourlyExchange)->Unit(benchmark::kMicrosecond);

}  // namespace
