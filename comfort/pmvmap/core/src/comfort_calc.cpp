// Operative temperature, PMV and PPD over the plane of a comfort map.
#include "pmvmap/comfort_calc.h"

#include "maps/view_factor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pmv {

namespace {

// Computes the comfort indexes at the points of a grid over the room. prepare_hour turns an hour's
// record into radiant terms in K^4, which view factors weight into six directional sums and their
// mean. The mean gives the clothing temperature and convection coefficient, and from these follow
// the operative temperatures, PMV and PPD. The grid must be sized by layout_grid before
// calculate_comfort_grid fills it. Direct sun is kept apart in patches and does not enter the grid
// values; index_from_terms repeats the same chain for a single point from given terms.
constexpr double kKelvin = 273.15;
constexpr double kIsoKelvin = 273.0;  // ISO 7730 takes absolute temperatures as deg C + 273

double fourth(double x) {
  const double x2 = x * x;
  return x2 * x2;
}

}  // namespace

// The occupant's absorptivity and emissivity are folded into the terms here, so the hour must be
// prepared again when either of them changes.
HourData prepare_hour(const comfort::ComfortHourRecord& record, const maps::RoomModel& room,
                      const DiagramParameters& p) {
  HourData h;
  h.ta = record.air_temperature;
  h.sun = record.sun_direction;
  // Turns radiation in W/m2 into an equivalent K^4 term. Both properties are percentages, so their
  // factors of 100 cancel.
  const double hh = static_cast<double>(p.absorptivity) / (static_cast<double>(p.emissivity) * kStefanBoltzmann);
  const std::size_t n = room.surfaces.size();
  h.radiant_term.resize(n);
  h.transmittance.resize(n);
  // Stops at the shorter of the two lists; surfaces without a record keep the zeros from resize
  // and add nothing.
  for (std::size_t k = 0; k < n && k < record.surfaces.size(); ++k) {
    const comfort::SurfaceHour& s = record.surfaces[k];
    // The divisor is above 0 for a room accepted by read_comfort_case.
    h.radiant_term[k] = fourth(s.surface_temperature + kKelvin) + hh * s.surface_radiation / room.surfaces[k].emissivity;
    h.transmittance[k] = s.direct_transmittance;
  }
  h.Eb = hh * record.direct_radiation;
  return h;
}

std::optional<HourData> read_comfort_hour(ComfortCase& c, const DiagramParameters& p, std::string* error) {
  const auto record = c.hours.read(comfort::comfort_record_number(p.day, p.hour), error);
  if (!record) return std::nullopt;
  return prepare_hour(*record, c.room, p);
}

ClothingResult clothing_temperature(double tr, double ta, const DiagramParameters& p) {
  ClothingResult r;
  // From tenths of a clo to m2K/W: 10 gives 0.155, and the area factor below becomes 1.05 + 0.645
  // x 0.155 = 1.15.
  const double icl = p.clothing * 0.0155;
  // Below 0.0775 m2K/W the first form; 0.5 clo itself (5 x 0.0155, which
  // is 0.0775 in double precision too) takes the second.
  r.fcl = icl < 0.0775 ? 1.0 + 1.29 * icl : 1.05 + 0.645 * icl;
  const double v = p.air_velocity / 10.0;
  const double hcf = 12.1 * std::sqrt(v);
  const double taa = ta + kIsoKelvin, tra = tr + kIsoKelvin;
  // One tenth of a met is 5.815 W/m2, so a rate of 10 gives 58.15.
  const double m = p.metabolic_rate * 5.815, w = p.work_rate * 5.815;
  // The mean skin temperature in absolute form: 35.7 deg C plus 273, less 0.028 K for each W/m2 of
  // net heat production.
  const double p5 = 308.7 - 0.028 * (m - w);
  const double tcla = taa + (35.5 - ta) / (3.5 * (6.45 * icl + 0.1));
  const double tra4 = fourth(tra);
  double xn = tcla, xf = tcla;
  for (int pass = 0; pass < kClothingPasses; ++pass) {
    // Averaging the last two estimates damps the iteration. Both begin at tcla, so the first pass
    // starts exactly there.
    xf = (xf + xn) / 2.0;
    const double hcn = 2.38 * std::pow(std::fabs(xf - taa), 0.25);
    // The larger of natural and forced convection counts. Natural convection depends on the
    // estimate, so this is decided anew in each pass.
    r.hc = std::max(hcn, hcf);
    // Solves the clothing's heat balance for its temperature, with the convection coefficient and
    // the radiated term held at the estimate xf.
    xn = (p5 + icl * r.fcl * (r.hc * taa + 3.96e-8 * (tra4 - fourth(xf)))) / (1.0 + icl * r.fcl * r.hc);
    if (std::fabs(xn - xf) <= 0.005) {
      r.converged = true;
      break;
    }
  }
  // Stays absolute, as deg C + 273: pmv_index compares it with temperatures built on the same
  // offset, so 273.15 must not be mixed in.
  r.tcl = xn;
  return r;
}

// The clothing result must come from clothing_temperature with the same tr, ta and p. The heat
// losses through skin, sweat, breathing, radiation and convection are taken from the net heat
// production, and the rest is scaled to a vote.
double pmv_index(const ClothingResult& c, double tr, double ta, const DiagramParameters& p) {
  const double m = p.metabolic_rate * 5.815, w = p.work_rate * 5.815;
  const double rh = p.relative_humidity;
  const double taa = ta + kIsoKelvin, tra = tr + kIsoKelvin;
  const double pa = rh * 10.0 * std::exp(16.6536 - 4030.183 / (ta + 235.0));
  const double mw = std::max(m - w, kMet);  // the net metabolic rate is never taken below 1 met
  const double hl1 = 0.00305 * (5733.0 - 6.99 * mw - pa);
  // The sweat term is zero at 1 met and cannot turn negative, because mw is held at kMet or above.
  const double hl2 = 0.42 * (mw - kMet);
  const double hl3 = 0.000017 * m * (5867.0 - pa);
  const double hl4 = 0.0014 * m * (34.0 - ta);
  const double hl5 = 3.96e-8 * c.fcl * (fourth(c.tcl) - fourth(tra));
  const double hl6 = c.fcl * c.hc * (c.tcl - taa);
  // The scale falls with activity: at 58.15 W/m2 it is about 0.065.
  const double ts = 0.303 * std::exp(-0.036 * m) + 0.028;
  return ts * (mw - hl1 - hl2 - hl3 - hl4 - hl5 - hl6);
}

// Only even powers enter, so warm and cold votes count alike. A vote of 0 gives 5 percent, +1 or
// -1 about 26.
double ppd_of(double pmv) {
  const double p2 = pmv * pmv;
  return 100.0 - 95.0 * std::exp(-0.03353 * p2 * p2 - 0.2179 * p2);
}

// Solves t^4 - X + k (t - Ta) = 0 by Newton's method, starting halfway between the radiant and the
// air temperature. X is a radiant term in K^4, and the result is in deg C.
OperativeResult operative_temperature(double hc, double ta, double X, int emissivityPercent) {
  OperativeResult r;
  const double Ta = ta + kKelvin;
  const double k = 100.0 * hc / (emissivityPercent * kStefanBoltzmann);
  double t = (std::pow(X, 0.25) + Ta) / 2.0;
  for (int pass = 0; pass < kOperativePasses; ++pass) {
    const double t3 = t * t * t;
    const double change = (t3 * t - X + k * (t - Ta)) / (4.0 * t3 + k);
    t -= change;
    if (std::fabs(change) <= 0.005) {
      r.converged = true;
      break;
    }
  }
  r.t = t - kKelvin;
  return r;
}

std::vector<SunPatch> build_sun_patches(const maps::RoomModel& room, const HourData& hour, int levelCm,
                                        const MapLayout& layout) {
  std::vector<SunPatch> patches;
  // The offsets below divide by the sun's upward component, so a sun not above the horizon is left
  // out first.
  if (hour.sun[2] <= 0.0 || hour.Eb <= 0.0) return patches;
  const maps::Vec3 s = maps::sun_in_room_axes(hour.sun, room.building_rotation);
  const double z0 = levelCm / 100.0;
  for (std::size_t k = 0; k < room.surfaces.size(); ++k) {
    const maps::RoomSurface& w = room.surfaces[k];
    if (w.adjacent_volume != 0 || w.kind != maps::kWindowKind) continue;
    const double cosine = w.normal[0] * s[0] + w.normal[1] * s[1] + w.normal[2] * s[2];
    const double hb = w.min[2] - z0;
    // The sun must shine onto the side the normal points to, and the whole window must lie above
    // the plane; one that the plane cuts gives no patch.
    if (!(cosine > 0.0) || !(hb > 0.0)) continue;
    const double ht = std::max(w.max[2] - z0, 0.0);
    const maps::Vec3& lo = w.min;
    const maps::Vec3& hi = w.max;
    std::array<double, 4> x{}, y{};
    // The corners go round the window, two at the top and two at the bottom. Facings above 3 run
    // the other way round from those below 3; facing 3 takes the four corners of a horizontal
    // rectangle.
    if (w.facing < 3) {
      x = {lo[0], hi[0], hi[0], lo[0]};
      y = {hi[1], lo[1], lo[1], hi[1]};
    } else if (w.facing == 3) {
      x = {hi[0], lo[0], lo[0], hi[0]};
      y = {hi[1], hi[1], lo[1], lo[1]};
    } else {
      x = {hi[0], lo[0], lo[0], hi[0]};
      y = {lo[1], hi[1], hi[1], lo[1]};
    }
    SunPatch patch;
    for (std::size_t c = 0; c < 4; ++c) {
      const double h = c < 2 ? ht : hb;  // corners 1 and 2 from the top edge, 3 and 4 from the bottom
      // Moves the corner along the sun's ray down to the plane. With h = 2 m and s = (0.6, 0,
      // 0.8), x shifts by -1.5 m.
      patch.quad.x[c] = maps::snap_to_pixel(x[c] - h * s[0] / s[2], layout.ppm, layout.mpp);
      patch.quad.y[c] = maps::snap_to_pixel(y[c] - h * s[1] / s[2], layout.ppm, layout.mpp);
    }
    if (!maps::overlaps_plan(patch.quad, room.room_length, room.room_width)) continue;
    double sum = 0.0;
    for (int d = 1; d <= maps::kDirectionCount; ++d) {
      const maps::Vec3& e = maps::direction_frame(d).w;
      const double c = s[0] * e[0] + s[1] * e[1] + s[2] * e[2];
      // Eb already carries the occupant's properties, so this term is in K^4 like the radiant
      // terms; a direction facing away from the sun gets zero.
      const double t = c > 0.0 ? c * hour.transmittance[k] * hour.Eb : 0.0;
      patch.t[static_cast<std::size_t>(d - 1)] = t;
      sum += t;
    }
    patch.t_mean = sum / 6.0;
    patches.push_back(patch);
  }
  return patches;
}

// The first patch holding the point wins, so overlapping patches do not add up. Kinds outside 1 to
// 6 get the mean term.
PatchHit find_sun_patch(const std::vector<SunPatch>& patches, double X, double Y, int kind) {
  for (const SunPatch& patch : patches) {
    if (!maps::patch_contains(patch.quad, X, Y)) continue;
    PatchHit hit;
    hit.found = true;
    hit.t7 = patch.t_mean;
    hit.tkind = kind >= 1 && kind <= 6 ? patch.t[static_cast<std::size_t>(kind - 1)] : patch.t_mean;
    return hit;
  }
  return {};
}

ComfortGrid layout_grid(int step, const MapLayout& layout) {
  ComfortGrid g;
  g.step = std::max(step, 1);
  // Rounds (pixels - 1) / step up: 840 pixels at step 100 give 938 / 100 = 9 columns, hence ten
  // points across.
  g.columns = (g.step + layout.x_pixels() - 2) / g.step;
  g.rows = (g.step + layout.y_pixels() - 2) / g.step;
  g.points.assign(static_cast<std::size_t>(g.columns + 1) * static_cast<std::size_t>(g.rows + 1), GridPoint{});
  return g;
}

namespace {

// v rounded (halves away from zero) to a whole number within the int range;
// `none` for NaN. A map of a damaged hour can hold infinite values.
int roundedWithin(double v, int none) {
  if (std::isnan(v)) return none;
  const double r = std::round(v);
  // Converting a double outside the int range is undefined, so the limits are returned before the
  // cast.
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

}  // namespace

// Places the limits so that the extremes fall in the end levels. From 20 to 24.5 the step is 50
// and the minimum 2000 + 25 = 2025, so level 10 begins above 24.25.
void automatic_levels(double m, double mx, int& minimum, int& step) {
  step = roundedWithin(100.0 * (mx - m) / 9.0, 1);
  // A map with equal values everywhere would give a step of 0.
  if (step < 1) step = 1;
  minimum = roundedWithin(100.0 * m + step / 2.0, 0);
}

double index_from_terms(int kind, double S, double directional, double ta, const DiagramParameters& p) {
  const double tr = std::pow(S, 0.25) - kKelvin;
  const ClothingResult c = clothing_temperature(tr, ta, p);
  // Convection comes from the mean term even for a single direction; only the radiant term passed
  // on differs.
  if (kind <= 7) return operative_temperature(c.hc, ta, kind <= 6 ? directional : S, p.emissivity).t;
  const double pmv = pmv_index(c, tr, ta, p);
  return kind == 8 ? pmv : ppd_of(pmv);
}

GridSummary calculate_comfort_grid(ComfortGrid& grid, std::vector<SunPatch>& patches, const maps::RoomModel& room,
                                   const HourData& hour, const DiagramParameters& p, const MapLayout& layout,
                                   const Progress& progress) {
  GridSummary sum;
  patches = build_sun_patches(room, hour, p.level, layout);
  // The least double is -max(); min() would be the smallest positive normal value.
  sum.value_minimum.fill(std::numeric_limits<double>::max());
  sum.value_maximum.fill(-std::numeric_limits<double>::max());
  const int px = layout.x_pixels(), py = layout.y_pixels();
  const double z0 = p.level / 100.0;
  const std::size_t n = room.surfaces.size();
  std::vector<double> factors(n);
  const int total = (grid.columns + 1) * (grid.rows + 1);
  for (int j = 0; j <= grid.rows; ++j) {
    for (int i = 0; i <= grid.columns; ++i) {
      // The last point is pulled back onto the plan: at step 100 on 840 pixels, point 8 is at
      // pixel 801 and point 9 at 839, not 901.
      const maps::Vec3 point{std::min(i * grid.step + 1, px - 1) * layout.mpp,
                             std::min(j * grid.step + 1, py - 1) * layout.mpp, z0};
      GridPoint& e = grid.at(i, j);
      double mean = 0.0;
      for (int d = 1; d <= maps::kDirectionCount; ++d) {
        maps::surface_view_factors(point, d, room.surfaces, factors);
        double sd = 0.0;
        for (std::size_t s = 0; s < n; ++s) sd += factors[s] * hour.radiant_term[s];
        e[radiant_term_element(d)] = sd;
        mean += sd;
      }
      const double S = mean / 6.0;
      e[kMeanRadiantTerm] = S;
      const double tr = std::pow(S, 0.25) - kKelvin;
      // An iteration that runs out of passes gives its last estimate.
      const ClothingResult c = clothing_temperature(tr, hour.ta, p);
      for (int d = 1; d <= maps::kDirectionCount; ++d)
        e[operative_element(d)] = operative_temperature(c.hc, hour.ta, e[radiant_term_element(d)], p.emissivity).t;
      e[kGlobalOperative] = operative_temperature(c.hc, hour.ta, S, p.emissivity).t;
      e[kPmv] = pmv_index(c, tr, hour.ta, p);
      e[kPpd] = ppd_of(e[kPmv]);
      for (std::size_t q = 0; q < kIndexGroupCount; ++q) {
        // The running value must stay the first argument: std::min and std::max then keep it when
        // the new value is NaN.
        sum.value_minimum[q] = std::min(sum.value_minimum[q], e[kGroupElements[q]]);
        sum.value_maximum[q] = std::max(sum.value_maximum[q], e[kGroupElements[q]]);
      }
    }
    // Reported once a row, so the last call has the count equal to the total.
    if (progress) progress((j + 1) * (grid.columns + 1), total);
  }
  for (std::size_t q = 0; q < kIndexGroupCount; ++q)
    automatic_levels(sum.value_minimum[q], sum.value_maximum[q], sum.automatic.minimum[q], sum.automatic.step[q]);
  return sum;
}

}  // namespace pmv
