// The illuminance grid, the sun patches and the scale levels.
#include "luxmap/lux_calc.h"

#include "maps/view_factor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>

namespace lux {

const std::array<const char*, kDirections> kDirectionNames{"Pos. x-direction", "Pos. y-direction",
                                                           "Pos. z-direction", "Neg. x-direction",
                                                           "Neg. y-direction", "Neg. z-direction"};

// Compares p with the values calculate_lux_grid records once it has finished. The side, the
// efficacies and the scale are not compared, because the grid holds raw sums for every direction
// and those settings act later, in pixel_illuminance and level_values.
bool needs_calculation(const LuxCalculation& c, const DaylightParameters& p) {
  return !(p.level_dm == c.computed_level_dm && p.step_pixels == c.allocated_step &&
           p.day_index == c.computed_day_index && p.hour_of_day == c.computed_hour_of_day);
}

// Casts the outline of each sunlit window along the sun's direction onto the horizontal plane
// levelDm tenths of a metre up, and keeps the quads that touch the plan.
void find_window_sun_patches(LuxCalculation& calc, const maps::RoomModel& room, int levelDm,
                             const DiagramLayout& m) {
  calc.patches.clear();
  calc.direct_maximum.fill(0.0);
  const auto& sun = calc.hour.sun_direction;
  const double idir = calc.hour.direct_radiation;
  // The reset above comes first, so that at night or without direct radiation nothing of an
  // earlier hour remains.
  if (sun[2] <= 0 || idir <= 0) return;
  const maps::Vec3 s = maps::sun_in_room_axes({sun[0], sun[1], sun[2]}, room.building_rotation);
  const double z0 = levelDm / 10.0;
  for (std::size_t k = 0; k < room.surfaces.size(); ++k) {
    const maps::RoomSurface& w = room.surfaces[k];
    if (w.adjacent_volume != 0 || w.kind != maps::kWindowKind) continue;
    const double c = w.normal[0] * s[0] + w.normal[1] * s[1] + w.normal[2] * s[2];
    const double ht = w.max[2] - z0;
    // c > 0 means the sun stands on the side the normal points to, ht > 0 that the window reaches
    // above the plane. Written negated, the test also skips NaN.
    if (!(c > 0 && ht > 0)) continue;
    // Only glass above the plane can light it: for a window from 0.5 m to 2.0 m and a plane at 0.8
    // m, hb is 0 and ht 1.2.
    const double hb = std::max(w.min[2] - z0, 0.0);
    maps::PlanQuad q;
    const auto& lo = w.min;
    const auto& hi = w.max;
    // Corners 0 and 1 belong to the lower edge, 2 and 3 to the upper one. For walls corner 3
    // stands above 0 and 2 above 1, which keeps the outline from crossing itself; facing 3 uses
    // the four plan corners.
    if (w.facing == 1 || w.facing == 2) {
      q.x = {hi[0], lo[0], lo[0], hi[0]};
      q.y = {lo[1], hi[1], hi[1], lo[1]};
    } else if (w.facing == 3) {
      q.x = {lo[0], hi[0], hi[0], lo[0]};
      q.y = {lo[1], lo[1], hi[1], hi[1]};
    } else {
      q.x = {lo[0], hi[0], hi[0], lo[0]};
      q.y = {hi[1], lo[1], lo[1], hi[1]};
    }
    for (std::size_t n = 0; n < 4; ++n) {
      const double h = n < 2 ? hb : ht;
      // A corner at height h lands h * s[0] / s[2] away from the sun: s = (0.6, 0, 0.8) and h =
      // 1.2 shift x by -0.9 m.
      q.x[n] = maps::snap_to_pixel(q.x[n] - h * s[0] / s[2], m.pixels_per_metre, m.metres_per_pixel);
      q.y[n] = maps::snap_to_pixel(q.y[n] - h * s[1] / s[2], m.pixels_per_metre, m.metres_per_pixel);
    }
    if (!maps::overlaps_plan(q, room.room_length, room.room_width)) continue;
    DaylightSunPatch patch;
    patch.quad = q;
    // hour.surfaces is matched to room.surfaces by index; a window without an entry counts as
    // letting nothing through.
    const double tau = k < calc.hour.surfaces.size() ? calc.hour.surfaces[k].direct_transmittance : 0.0;
    const double e = idir * tau;
    for (int d = 1; d <= kDirections; ++d) {
      const maps::Vec3& n = maps::direction_frame(d).w;
      const double cd = s[0] * n[0] + s[1] * n[1] + s[2] * n[2];
      const double term = cd > 0 ? cd * e : 0.0;
      patch.direct[static_cast<std::size_t>(d - 1)] = term;
      // The largest term, not the sum: sun_patch_direct takes one patch per point, so overlapping
      // patches do not add up.
      auto& mx = calc.direct_maximum[static_cast<std::size_t>(d - 1)];
      mx = std::max(mx, term);
    }
    calc.patches.push_back(patch);
  }
}

namespace {

// One row j of the grid, all points and directions; the row's largest value per direction.
std::array<double, kDirections> calculateRow(LuxGrid& g, int j, const maps::RoomModel& room,
                                             const std::vector<double>& radiation, double z0,
                                             const DiagramLayout& m) {
  std::array<double, kDirections> maximum;
  maximum.fill(std::numeric_limits<double>::lowest());
  const std::size_t n = room.surfaces.size();
  std::vector<double> factors(n, 0.0);
  const double X = room.room_length, Y = room.room_width;
  // With step 10 the rows lie at pixels 1, 11, 21 and so on, but the last is pinned one pixel
  // inside the far wall. Its distance to the row before can therefore be shorter than a step,
  // which axisCell allows for.
  const double y = j < g.rows ? ((j - 1) * g.step + 1) * m.metres_per_pixel : Y - m.metres_per_pixel;
  for (int i = 1; i <= g.columns; ++i) {
    const double x = i < g.columns ? ((i - 1) * g.step + 1) * m.metres_per_pixel : X - m.metres_per_pixel;
    for (int d = 1; d <= kDirections; ++d) {
      maps::surface_view_factors({x, y, z0}, d, room.surfaces, factors);
      double sum = 0.0;
      for (std::size_t s = 0; s < n; ++s) sum += factors[s] * radiation[s];
      g.at(i, j, d) = sum;
      auto& mx = maximum[static_cast<std::size_t>(d - 1)];
      mx = std::max(mx, sum);
    }
  }
  return maximum;
}

}  // namespace

// Fills the patches, the grid and both sets of maxima for the hour in calc.hour. The grid must
// already be allocated with p.step_pixels: the points are spaced by g.step, while the step
// recorded at the end comes from p.
void calculate_lux_grid(LuxCalculation& calc, const maps::RoomModel& room, const DaylightParameters& p,
                        const DiagramLayout& m, const Progress& progress) {
  LuxGrid& g = calc.grid;
  find_window_sun_patches(calc, room, p.level_dm, m);
  const double z0 = p.level_dm / 10.0;
  calc.diffuse_maximum.fill(std::numeric_limits<double>::lowest());
  std::vector<double> radiation(room.surfaces.size(), 0.0);
  for (std::size_t s = 0; s < radiation.size() && s < calc.hour.surfaces.size(); ++s)
    radiation[s] = calc.hour.surfaces[s].surface_radiation;
  // Rows are independent: with a large grid, helper threads take every
  // T-th row from the second on, the calling thread the first of each T
  // and the progress (rows done so far). Every value is the same sum in the
  // same order as on one thread.
  const long points = static_cast<long>(g.columns) * g.rows;
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
  // thread. A grid of 200 by 100 points is the first size to use helpers.
  const int T = points < 20000 ? 1 : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  // One slot per row: each thread writes only the slots and grid rows of its own sequence, so no
  // lock is needed.
  std::vector<std::array<double, kDirections>> rowMaxima(static_cast<std::size_t>(std::max(g.rows, 0)));
  std::atomic<int> rowsDone{0};
  auto rows = [&](int first) {
    for (int j = first; j <= g.rows; j += T) {
      rowMaxima[static_cast<std::size_t>(j - 1)] = calculateRow(g, j, room, radiation, z0, m);
      ++rowsDone;
    }
  };
  std::vector<std::thread> helpers;
  std::vector<int> leftOver;  // first rows of the helpers that could not be started
  for (int k = 2; k <= T; ++k) {
    // A thread that cannot be started costs only speed; its sequence is kept for the calling
    // thread.
    try {
      helpers.emplace_back(rows, k);
    } catch (const std::system_error&) {
      leftOver.push_back(k);
    }
  }
  for (int j = 1; j <= g.rows; j += T) {
    rowMaxima[static_cast<std::size_t>(j - 1)] = calculateRow(g, j, room, radiation, z0, m);
    ++rowsDone;
    // Only the calling thread reports, so the callback need not be thread-safe. The count includes
    // the helpers' rows.
    if (progress) progress(static_cast<double>(rowsDone.load()) / g.rows);
  }
  for (int k : leftOver) rows(k);
  // After the joins every row is complete and visible here, so the maxima can be merged.
  for (auto& h : helpers) h.join();
  if (progress) progress(1.0);
  for (const auto& row : rowMaxima)
    for (std::size_t d = 0; d < row.size(); ++d) calc.diffuse_maximum[d] = std::max(calc.diffuse_maximum[d], row[d]);
  // Recorded last, so that needs_calculation sees the new values only once grid and maxima are
  // finished.
  calc.computed_hour_of_day = p.hour_of_day;
  calc.computed_day_index = p.day_index;
  calc.allocated_step = p.step_pixels;
  calc.computed_level_dm = p.level_dm;
}

bool clear_sky(const LuxCalculation& calc, const DaylightParameters& p) {
  return calc.hour.direct_radiation >= p.clear_sky_level;
}

// Must run again when the hour or the parameters change, since pixel_illuminance and
// diagram_maximum read the stored factors. The ratio is in percent: 150 gives 1.5.
void set_factors(LuxCalculation& calc, const DaylightParameters& p) {
  calc.tvis_factor = p.tvis_tsol_ratio / 100.0;
  calc.k_diffuse = clear_sky(calc, p) ? p.efficacy_diffuse_clear : p.efficacy_diffuse_cloudy;
  calc.k_direct = p.efficacy_direct;
}

double sun_patch_direct(const LuxCalculation& calc, const DiagramLayout& m, int side, int gx, int gy) {
  const double x = m.metres_per_pixel * gx, y = m.metres_per_pixel * gy;
  for (const DaylightSunPatch& patch : calc.patches)
    if (maps::patch_contains(patch.quad, x, y)) return patch.direct[static_cast<std::size_t>(side - 1)];
  return 0.0;
}

namespace {

// Grid index pair and weight along one axis for grid pixel g.
struct AxisCell {
  int i0, i1;
  double t;
};

AxisCell axisCell(int g, int step, int pixels, int last, int points) {
  // With step 10, 95 pixels and last 4 there are 11 points. Pixel 15 lies between points 2 (pixel
  // 11) and 3 (pixel 21) with t = 0.4; pixel 93 lies in the short last cell, between points 10 and
  // 11, with t = 0.5.
  if (g < pixels - last) {
    const int i0 = (step + g - 1) / step;
    return {i0, i0 + 1, static_cast<double>(g - (i0 - 1) * step - 1) / step};
  }
  if (g < pixels) return {points - 1, points, static_cast<double>(g + last - pixels) / last};
  return {points, points, 0.0};
}

}  // namespace

double pixel_illuminance(const LuxCalculation& calc, const DiagramLayout& m, int side, int c, int r) {
  const LuxGrid& g = calc.grid;
  // Turns a map position into pixels along the room's x and y. On a rotated map y grows upwards,
  // so row 1 becomes gy = map_height.
  const int gx = m.map_rotated ? c : r;
  const int gy = m.map_rotated ? m.map_height - r + 1 : c;
  double v;
  if (g.step <= 1) {
    v = g.at(std::clamp(gx, 1, g.columns), std::clamp(gy, 1, g.rows), side);
  } else {
    const AxisCell a = axisCell(gx, g.step, m.x_pixels, g.last_column_width, g.columns);
    const AxisCell b = axisCell(gy, g.step, m.y_pixels, g.last_row_height, g.rows);
    const int i0 = std::clamp(a.i0, 1, g.columns), i1 = std::clamp(a.i1, 1, g.columns);
    const int j0 = std::clamp(b.i0, 1, g.rows), j1 = std::clamp(b.i1, 1, g.rows);
    const double t = a.t, u = b.t;
    v = g.at(i0, j0, side) * (1 - t) * (1 - u) + g.at(i0, j1, side) * (1 - t) * u + g.at(i1, j0, side) * t * (1 - u) +
        g.at(i1, j1, side) * t * u;
  }
  double e = calc.tvis_factor * calc.k_diffuse * v;
  // The direct part is looked up per pixel, not interpolated, which keeps the patch edges sharp.
  if (!calc.patches.empty()) e += calc.tvis_factor * calc.k_direct * sun_patch_direct(calc, m, side, gx, gy);
  return e;
}

// ---- Scale ---------------------------------------------------------------------------------

double diagram_maximum(const LuxCalculation& calc, int side) {
  const auto d = static_cast<std::size_t>(side - 1);
  // The two maxima may belong to different points, so the result can lie above every pixel's
  // value.
  return calc.tvis_factor * (calc.k_direct * calc.direct_maximum[d] + calc.k_diffuse * calc.diffuse_maximum[d]);
}

LevelValues level_values(const DaylightParameters& p, double emax) {
  double first, increment, factor;
  // Scale 1 has equal steps: emax 5000 gives 500, 1000, up to 4500. Scale 2 doubles: emax 5115
  // gives 5, 10, 20, up to 1280. The own scale has its factor in tenths: minimum 100, first step
  // 100 and factor 15 give 100, 200, 350, 575. The floor of 1 keeps the levels rising in a dark
  // room.
  if (p.value_scale == 1) {
    first = std::max(emax / 10.0, 1.0);
    increment = first;
    factor = 1;
  } else if (p.value_scale == 2) {
    first = std::max(emax / 1023.0, 1.0);
    increment = first;
    factor = 2;
  } else {
    increment = std::max(p.own_first_step, 1);
    first = std::max(p.own_minimum, 1);
    factor = p.own_step_factor / 10.0;
  }
  LevelValues v{};
  double a = first, i = increment;
  for (std::size_t k = 0; k < 9; ++k) {
    // Values beyond the 32-bit range (extreme own scales) stay at its top.
    const double r = std::round(a);
    v[k] = r >= static_cast<double>(kTopLevel) ? kTopLevel : static_cast<std::int32_t>(r);
    a += i;
    i *= factor;
  }
  v[9] = kTopLevel;
  return v;
}

int band_of(double e, const LevelValues& levels) {
  // A value equal to a level belongs to the band above it: with a first level of 500, 499 is band
  // 1 and 500 band 2.
  for (int b = 1; b <= 9; ++b)
    if (e < levels[static_cast<std::size_t>(b - 1)]) return b;
  return 10;
}

}  // namespace lux
