// pmvmap's case as it reads it at start-up (pmv::read_comfort_case: the room
// of Comfort.GGG with pmvmap's checks, the day labels of Comfort.DDD) and,
// when the case is taken, the map after it: the page layout, the ranges of
// the diagram parameters the room gives and the parameters brought into
// them, the hour read, the comfort grid with its sun patches and the page
// drawn. The first byte chooses the diagram kind (1..9) and whether contours
// and grids are shown; the rest is Comfort.GGG, a line "#--", then
// Comfort.DDD.
//
// Documented failure: none escapes; a case that is refused gives its
// message, a missing hour no map.
#include "fuzz_support.h"
#include "pmvmap/case_data.h"
#include "pmvmap/comfort_calc.h"
#include "pmvmap/layout.h"
#include "pmvmap/map_drawing.h"

FUZZ_QUIET_TARGET()

namespace {

// A small map font keeps the page (84 x at most 84 plan pixels) quick to draw.
constexpr int kCharWidth = 1, kLineHeight = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto folder = [] {
    const auto f = fuzz::scratch() / "pmvmap";
    fuzz::fs::create_directories(f);
    return f;
  }();
  const auto in = fuzz::takePrefix(fuzz::bytes(data, size));
  const auto parts = fuzz::splitParts(in.rest, 2);
  fuzz::writeFile(folder / "Comfort.GGG", parts[0]);
  fuzz::writeFile(folder / "Comfort.DDD", parts[1]);

  pmv::ComfortCase c;
  if (!pmv::read_comfort_case(folder, c).ok()) return 0;
  const maps::RoomModel& room = c.room;
  const pmv::MapLayout layout =
      pmv::compute_map_layout(kCharWidth, kLineHeight, room.room_length, room.room_width, room.map_rotated);
  pmv::DiagramParameters p;
  p.diagram_kind = 1 + in.parameter % 9;
  p.show_contour_lines = (in.parameter & 0x10) != 0;
  p.show_grids = (in.parameter & 0x20) != 0;
  pmv::clamp_case_parameters(p, pmv::diagram_ranges(c, layout));
  const auto hour = pmv::read_comfort_hour(c, p);
  if (!hour) return 0;
  pmv::ComfortGrid grid = pmv::layout_grid(p.calculation_step, layout);
  std::vector<pmv::SunPatch> patches;
  const pmv::GridSummary summary = pmv::calculate_comfort_grid(grid, patches, room, *hour, p, layout);

  pmv::MapInputs map;
  map.c = &c;
  map.layout = &layout;
  map.p = &p;
  map.palette = pmv::kDefaultColorScale;
  map.levels = summary.automatic;
  map.hour = &*hour;
  map.grid = &grid;
  map.patches = &patches;
  pmv::BlockTextPainter text(kCharWidth, kLineHeight);
  pmv::render_comfort_map(map, text);
  return 0;
}
