// The illuminance of a daylight diagram: for one hour of the case, the
// short-wave radiation that reaches a small flat element on a horizontal
// plane of the room, at every point of a regular grid over its plan and for
// six facing directions. Diffuse light is the view-factor-weighted sum of
// what every surface sends into the room; direct sun enters through sun
// patches, the windows projected along the rays onto the plane. Lux are
// the radiation times the window's visible-to-solar ratio and a luminous
// efficacy.
#pragma once

#include "comfort/comfort_file.h"
#include "luxmap/state.h"
#include "maps/room.h"
#include "maps/sun_patch.h"

#include <array>
#include <functional>
#include <vector>

namespace lux {

struct DaylightSunPatch {
  maps::PlanQuad quad;                  // metres, room axes, counter-clockwise, snapped to map pixels
  std::array<double, kDirections> direct{};  // W/m2 on an element facing each direction
};

// Names of the directions in the lux table.
extern const std::array<const char*, kDirections> kDirectionNames;

// Everything the last calculation left, kept from one diagram to the next.
struct LuxCalculation {
  LuxGrid grid;
  int allocated_step = -1;  // the step the grid was calculated with (-1 none, 0 a failed layout)
  int computed_level_dm = -1, computed_day_index = -1, computed_hour_of_day = -1;
  std::array<double, kDirections> diffuse_maximum{};
  std::array<double, kDirections> direct_maximum{};
  std::vector<DaylightSunPatch> patches;
  comfort::ComfortHourRecord hour;  // the hour record read last
  // The factors of the diagram being built.
  double tvis_factor = 1, k_direct = 0, k_diffuse = 0;
};

// True unless the grid already holds this level, step, day and hour.
bool needs_calculation(const LuxCalculation& calc, const DaylightParameters& p);

// The patches of the hour's sun through the outdoor windows (fills
// `patches` and `direct_maximum`).
void find_window_sun_patches(LuxCalculation& calc, const maps::RoomModel& room, int levelDm,
                             const DiagramLayout& layout);

// Called as the calculation goes: the progress so far, 0..1.
using Progress = std::function<void(double fraction)>;

// Fills the grid (laid out for its step already), the maxima and the sun
// patches for calc.hour, and records level, day and hour as computed.
void calculate_lux_grid(LuxCalculation& calc, const maps::RoomModel& room, const DaylightParameters& p,
                        const DiagramLayout& layout, const Progress& progress = {});

// The factors of a diagram: tvis, and the efficacies (the clear-sky one
// when the hour's direct radiation is at least the clear-sky level).
void set_factors(LuxCalculation& calc, const DaylightParameters& p);
bool clear_sky(const LuxCalculation& calc, const DaylightParameters& p);

// The direct term for `side` of the first patch containing grid pixel (gx, gy).
double sun_patch_direct(const LuxCalculation& calc, const DiagramLayout& layout, int side, int gx, int gy);

// Illuminance (lux) at map pixel column c (1..map_width), row r (1..map_height).
double pixel_illuminance(const LuxCalculation& calc, const DiagramLayout& layout, int side, int c, int r);

// ---- Scale ---------------------------------------------------------------------------

using LevelValues = std::array<std::int32_t, kLevels>;
inline constexpr std::int32_t kTopLevel = 2147483647;

// The largest illuminance of the diagram before interpolation.
double diagram_maximum(const LuxCalculation& calc, int side);
// The nine level values of the scale (entry 10 is kTopLevel).
LevelValues level_values(const DaylightParameters& p, double emax);
// Band 1..10 of an illuminance.
int band_of(double e, const LevelValues& levels);

}  // namespace lux
