// One daylight diagram of the delivered base case, as luxmap makes it after
// "Show": the engine chain and Comfort run once on Base1 for its year, then
// each iteration reads the hour (21 June, 12:00), lays the grid out and
// calculates the illuminance with the sun patches, and draws the diagram.
// The calculation and the drawing are reported as counters ("grid_ms",
// "draw_ms"), for the default step of the case and for finer steps.
#include "luxmap/case_data.h"
#include "luxmap/diagram.h"
#include "luxmap/lux_calc.h"
#include "luxmap/state.h"
#include "maps/canvas.h"

#include "comfort_base_case.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

namespace fs = std::filesystem;

void BM_LuxmapBaseCaseDiagram(benchmark::State& state) {
  benchcase::BaseCase& base = benchcase::comfortBaseCase("luxmap-bench");
  if (!base.ok) {
    state.SkipWithError("the base case could not be run through the chain");
    return;
  }
  lux::DaylightCase c;
  lux::CaseNotes notes;
  lux::read_daylight_case(base.chain->folder / "comfort.ggg", base.chain->folder, c, notes);
  if (notes.fatal.empty()) lux::read_daylight_dates(base.chain->folder / "comfort.ddd", c, notes);
  if (!notes.fatal.empty() || !notes.notes.empty()) {
    state.SkipWithError("the base case's comfort files do not read");
    return;
  }
  lux::DiagramLayout layout = lux::compute_diagram_layout(c.room.room_length, c.room.room_width, c.room.map_rotated);
  lux::DaylightParameters p;
  lux::ParameterRanges ranges;
  lux::read_daylight_parameters(base.chain->root / "daylight.inp", p, ranges, c.room.room_height, c.room.day_count,
                                c.day_page, layout);
  lux::finish_layout(layout);
  p.hour_of_day = 12;
  p.day_index = static_cast<int>(std::find(c.day_labels.begin(), c.day_labels.end(), "Jun 21  ") - c.day_labels.begin()) + 1;
  if (state.range(0) > 0) p.step_pixels = static_cast<int>(state.range(0));
  maps::RgbImage image(layout.window_width + 1, layout.window_height + 1);
  maps::BlockTextPainter text(layout.char_width, layout.char_height);
  maps::Canvas canvas(image, text);
  double gridSeconds = 0, drawSeconds = 0;
  int points = 0;
  std::size_t patches = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    lux::LuxCalculation calc;
    const auto hour = c.hours.read(comfort::comfort_record_number(p.day_index, p.hour_of_day));
    if (!hour || !lux::allocate_lux_grid(calc.grid, p.step_pixels, layout)) {
      state.SkipWithError("the hour or the grid is missing");
      return;
    }
    calc.hour = *hour;
    lux::calculate_lux_grid(calc, c.room, p, layout);
    const auto t1 = std::chrono::steady_clock::now();
    lux::set_factors(calc, p);
    lux::DiagramInputs in;
    in.c = &c;
    in.layout = &layout;
    in.p = &p;
    in.calc = &calc;
    in.colours = *lux::scale_colours(p);
    in.levels = lux::level_values(p, lux::diagram_maximum(calc, p.side));
    lux::draw_diagram(in, canvas);
    benchmark::DoNotOptimize(image.rgb.data());
    const auto t2 = std::chrono::steady_clock::now();
    gridSeconds += std::chrono::duration<double>(t1 - t0).count();
    drawSeconds += std::chrono::duration<double>(t2 - t1).count();
    points = calc.grid.columns * calc.grid.rows;
    patches = calc.patches.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["grid_ms"] = 1000.0 * gridSeconds / n;
  state.counters["draw_ms"] = 1000.0 * drawSeconds / n;
  state.counters["step_px"] = p.step_pixels;
  state.counters["points"] = points;
  state.counters["surfaces"] = static_cast<double>(c.room.surfaces.size());
  state.counters["sun_patches"] = static_cast<double>(patches);
  state.counters["map_px"] = static_cast<double>(layout.map_width) * layout.map_height;
}
// 0: the default step of the case; then finer grids down to every pixel.
BENCHMARK(BM_LuxmapBaseCaseDiagram)->Arg(0)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
