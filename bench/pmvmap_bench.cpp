// One comfort map of the delivered base case, as pmvmap makes it after New
// Diagram: the engine chain and Comfort run once on Base1 for its year, then
// each iteration reads the hour (15 July, 14:00), calculates the grid with
// the sun patches, and draws the page and stores it as a bitmap. The grid
// and the drawing are reported as counters ("grid_ms", "draw_ms"), for the
// default calculation step (as the case clamps it) and for finer steps.
#include "pmvmap/case_data.h"
#include "pmvmap/comfort_calc.h"
#include "pmvmap/layout.h"
#include "pmvmap/map_drawing.h"

#include "comfort_base_case.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

namespace fs = std::filesystem;

// Map font of 10 points on a 96 dpi screen: 8 pixels wide, 16 high.
constexpr int kCharWidth = 8, kLineHeight = 16;

void BM_PmvmapBaseCaseMap(benchmark::State& state) {
  benchcase::BaseCase& base = benchcase::comfortBaseCase("pmvmap-bench");
  if (!base.ok) {
    state.SkipWithError("the base case could not be run through the chain");
    return;
  }
  pmv::ComfortCase c;
  const auto read = pmv::read_comfort_case(base.chain->folder, c);
  if (!read.ok()) {
    state.SkipWithError(read.message.c_str());
    return;
  }
  const pmv::MapLayout layout =
      pmv::compute_map_layout(kCharWidth, kLineHeight, c.room.room_length, c.room.room_width, c.room.map_rotated);
  pmv::DiagramParameters p;
  p.diagram_kind = 8;
  p.hour = 14;
  const auto& labels = c.day_labels;
  p.day = static_cast<int>(std::find(labels.begin(), labels.end(), "July 15 ") - labels.begin()) + 1;
  const auto ranges = pmv::diagram_ranges(c, layout);
  pmv::clamp_case_parameters(p, ranges);
  if (state.range(0) > 0) p.calculation_step = static_cast<int>(state.range(0));
  const fs::path file = base.chain->root / "map.bmp";
  pmv::BlockTextPainter text(kCharWidth, kLineHeight);
  double gridSeconds = 0, drawSeconds = 0;
  int points = 0;
  std::size_t patches = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto hour = pmv::read_comfort_hour(c, p);
    pmv::ComfortGrid grid = pmv::layout_grid(p.calculation_step, layout);
    std::vector<pmv::SunPatch> sun;
    const auto summary = pmv::calculate_comfort_grid(grid, sun, c.room, *hour, p, layout);
    const auto t1 = std::chrono::steady_clock::now();
    pmv::MapInputs in;
    in.c = &c;
    in.layout = &layout;
    in.p = &p;
    in.palette = pmv::kDefaultColorScale;
    in.levels = summary.automatic;
    in.hour = &*hour;
    in.grid = &grid;
    in.patches = &sun;
    if (!pmv::write_map_bitmap(file, in, text)) {
      state.SkipWithError("the bitmap could not be written");
      return;
    }
    const auto t2 = std::chrono::steady_clock::now();
    gridSeconds += std::chrono::duration<double>(t1 - t0).count();
    drawSeconds += std::chrono::duration<double>(t2 - t1).count();
    points = (grid.columns + 1) * (grid.rows + 1);
    patches = sun.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["grid_ms"] = 1000.0 * gridSeconds / n;
  state.counters["draw_ms"] = 1000.0 * drawSeconds / n;
  state.counters["step_px"] = p.calculation_step;
  state.counters["points"] = points;
  state.counters["sun_patches"] = static_cast<double>(patches);
  state.counters["plan_px"] = static_cast<double>(layout.PW) * layout.PH;
}
// 0: the default step as the case clamps it; then finer grids.
BENCHMARK(BM_PmvmapBaseCaseMap)->Arg(0)->Arg(20)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
