// The hourly room heat balance: coefficients, air-node factors, source
// terms and the order of one time step.
#include "vak/vak.h"

#include "enginelib/checked_int.h"
#include "enginelib/float_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vak {

using enginelib::EngineRun;

namespace {

// h = a dT + b on the first interval whose upper bound dT does not exceed.
float tableValue(float dT, bool horizontal) {
  // Slope and intercept of each interval, aH and bH for a horizontal surface, aV and bV for a
  // vertical one.
  struct Row {
    float upTo, aH, bH, aV, bV;
  };
  // The bounds must rise from row to row, since the first match wins. Any dT of zero or below
  // falls in the first row and gives the constant 0.58. Neighbouring lines meet at their shared
  // bound (horizontal at 2: 0.62 * 2 + 1.55 = 2.79 and 0.282 * 2 + 2.226 = 2.79), so a coefficient
  // changed alone would put a jump into the film coefficient.
  static constexpr Row rows[] = {
      {0.0f, 0.0f, 0.58f, 0.0f, 0.58f},
      {0.5f, 2.56f, 0.58f, 2.1f, 0.58f},
      {2.0f, 0.62f, 1.55f, 0.513f, 1.374f},
      {7.0f, 0.282f, 2.226f, 0.24f, 1.92f},
  };
  for (const Row& r : rows)
    if (dT <= r.upTo) return horizontal ? r.aH * dT + r.bH : r.aV * dT + r.bV;
  // Above 7 K a last line without an upper bound takes over: dT = 10 gives about 4.51 horizontal
  // and 3.87 vertical.
  return horizontal ? 0.104348f * dT + 3.46957f : 0.0913f * dT + 2.961f;
}

// The two sides of a wall look in opposite directions, so the odd-numbered side takes the wall's
// tilt cosine as stored and the even-numbered side takes it negated.
float sideTiltCos(const Model& m, int s) {
  const float c = wall(m, wall_of(s)).tiltCos;
  return (s % 2 == 1) ? c : -c;
}

}  // namespace

// Blends a horizontal and a vertical value by tilt. The horizontal part depends on the sign of dT,
// turned round for a negative c, so one heat-flow direction gets the rising curve and the other
// the constant 0.58. The vertical part uses the size of dT alone. Within 0.01 of level or upright
// just one part counts.
float interior_film_coefficient(float dT, float c) {
  const float ac = std::fabs(c);
  float hh = 0.0f, hv = 0.0f;
  if (ac > 0.01f) hh = tableValue(c < 0.0f ? -dT : dT, true);
  if (ac < 0.99f) hv = tableValue(std::fabs(dT), false);
  if (ac >= 0.99f) return hh;
  if (ac <= 0.01f) return hv;
  // The weight is the tilt angle as a share of 90 degrees. With c = 0.5 the angle is 30 degrees
  // and w = 1/3, so dT = 1 gives 2.17 / 3 + 1.887 * 2 / 3, about 1.98.
  const float w = 2.0f * std::asin(ac) / kPi;
  return w * hh + (1.0f - w) * hv;
}

// Works in three stages: radiation conductances hr of each volume's side pairs from the current
// temperatures, then each side's own conduction and convection, then G and K once the radiation is
// added. It reads m.insulationState, so curtain_of_hour has to come first in a step, and its hA
// and G are inputs to volume_coefficients and source_terms.
void step_coefficients(Model& m) {
  using enginelib::FloatLanes;
  using enginelib::kLaneCount;
  using enginelib::lanes_of;
  // Radiation conductances of every pair of the volumes' sides.
  // Each side's absolute temperature and whether it is in an opening, found
  // once per volume rather than once per pair.
  std::vector<float>& absolute = m.stepAbsolute;
  // Both vectors are scratch space kept in the model and resized for each volume; their contents
  // mean nothing after the loop.
  std::vector<char>& opening = m.stepOpening;
  for (int v = 1; v <= m.nv; ++v) {
    Volume& vol = volume(m, v);
    const int n = static_cast<int>(vol.sides.size());
    absolute.resize(static_cast<std::size_t>(n));
    opening.resize(static_cast<std::size_t>(n));
    bool anyOpening = false;
    for (int j = 1; j <= n; ++j) {
      const int sj = vol.sides[static_cast<std::size_t>(j - 1)];
      const bool open = wall(m, wall_of(sj)).kind == kKindOpening;
      anyOpening = anyOpening || open;
      opening[static_cast<std::size_t>(j - 1)] = open ? 1 : 0;
      absolute[static_cast<std::size_t>(j - 1)] = m.T[static_cast<std::size_t>(side(m, sj).node)] + kRankineOffset;
    }
    // Pairs are filled just for k >= j, while the sums further down read a side's whole row. The
    // pair lookup must therefore lead (j, k) and (k, j) to the same hr entry.
    for (int j = 1; j <= n; ++j) {
      const bool openJ = opening[static_cast<std::size_t>(j - 1)] != 0;
      const float tj = absolute[static_cast<std::size_t>(j - 1)];
      const std::uint16_t* row = vol.pairRow(j);
      int k = j;
      // Four pairs (j, k..k+3) at a time where the lookup is built.
      if (row) {
        const FloatLanes tjLanes = lanes_of(tj), tj2 = lanes_of(tj * tj);
        // A block is taken only when four pairs remain. With n = 10 and j = 4 the lanes cover k =
        // 4 to 7, and 8, 9 and 10 are left to the single loop below.
        for (; k + kLaneCount - 1 <= n; k += kLaneCount) {
          const std::uint16_t* at = row + (k - 1);
          const FloatLanes tk = enginelib::load_lanes(&absolute[static_cast<std::size_t>(k - 1)]);
          const FloatLanes lw = {vol.longwave[at[0]], vol.longwave[at[1]], vol.longwave[at[2]], vol.longwave[at[3]]};
          // The product (tj + tk)(tj² + tk²) is the fourth-power difference divided by tj - tk.
          // Written this way it needs no division and holds for equal temperatures as well.
          const FloatLanes h = lw * (tjLanes + tk) * (tj2 + tk * tk);
          if (!anyOpening) {
            for (int l = 0; l < kLaneCount; ++l) vol.hr[at[l]] = h[l];
            continue;
          }
          for (int l = 0; l < kLaneCount; ++l)
            vol.hr[at[l]] = openJ || opening[static_cast<std::size_t>(k - 1 + l)] != 0 ? 0.0f : h[l];
        }
      }
      // Takes the pairs left over from the lanes, or the whole row when the volume has no lookup
      // row. The formula must match the lane version, or results would depend on a side's place in
      // the list.
      for (; k <= n; ++k) {
        const std::size_t pair = row ? row[k - 1] : vol.pairAt(j, k);
        float& h = vol.hr[pair];
        if (openJ || opening[static_cast<std::size_t>(k - 1)] != 0) {
          h = 0.0f;
          continue;
        }
        const float tk = absolute[static_cast<std::size_t>(k - 1)];
        h = vol.longwave[pair] * (tj + tk) * (tj * tj + tk * tk);
      }
    }
  }
  // Convection and total conductances: first each side's own part, then
  // the radiation conductances of the sides facing a volume added to it.
  std::vector<float>& own = m.stepConductance;
  // Index 0 stays unused because sides count from 1. Screens and openings keep 0 here.
  own.assign(static_cast<std::size_t>(m.ns + 1), 0.0f);
  for (int s = 1; s <= m.ns; ++s) {
    Side& sd = side(m, s);
    const Wall& w = wall(m, wall_of(s));
    if (w.kind == kKindScreen || w.kind == kKindOpening) {
      sd.hA = sd.G = sd.K = 0.0f;
      continue;
    }
    const float area = w.area;
    // The side's volume number selects its surroundings: negative means the ground, 0 the outdoor
    // air, and a positive number is both the volume and the index of its air node in T.
    if (sd.volume < 0) {
      sd.hA = area * kFilmToImperial / m.settings.groundResistance;
    } else if (sd.volume == 0) {
      sd.hA = area * kFilmToImperial * m.settings.exteriorFilm;
    } else {
      float h = m.settings.interiorFilm;
      // A negative interior film setting asks for the coefficient to be computed from the present
      // side-to-air difference, converted from F to K by 5/9. Zero or a positive setting is used
      // as a fixed value.
      if (h < 0.0f) {
        const float dT = (m.T[static_cast<std::size_t>(sd.node)] - m.T[static_cast<std::size_t>(sd.volume)]) * 5.0f / 9.0f;
        h = interior_film_coefficient(dT, sideTiltCos(m, s));
      }
      sd.hA = area * kFilmToImperial * h;
    }
    const float cond = w.conductance[static_cast<std::size_t>(m.insulationState)][static_cast<std::size_t>((s + 1) % 2)];
    own[static_cast<std::size_t>(s)] = cond;
    const float g = cond + sd.hA;
    sd.G = g;
    // Sides facing a volume still lack their radiation part, so their K has to wait for finish.
    // For ground and outdoor sides G is already complete.
    if (sd.volume > 0) continue;
    sd.K = g > 0.0f ? cond / g : 0.0f;
  }
  auto sums = [&](int s, int v) {
    const Side& sd = side(m, s);
    const int kind = wall(m, wall_of(s)).kind;
    return sd.volume == v && kind != kKindScreen && kind != kKindOpening;
  };
  // K is the share of the side's total conductance that goes through the wall. Conduction comes
  // from own because sd.G has by now been widened by convection and radiation. A zero total gives
  // K = 0 instead of a division by zero.
  auto finish = [&](Side& sd, int s, float g) {
    const float cond = own[static_cast<std::size_t>(s)];
    sd.G = g;
    sd.K = g > 0.0f ? cond / g : 0.0f;
  };
  for (int v = 1; v <= m.nv; ++v) {
    const Volume& vol = volume(m, v);
    const int n = static_cast<int>(vol.sides.size());
    int s = 1;
    while (s <= m.ns) {
      std::array<int, kLaneCount> lane{};
      int used = 0;
      // Collects up to four qualifying sides of this volume and leaves s behind the last one
      // looked at, so the next round goes on from there. An empty collection means the sides are
      // used up.
      for (; s <= m.ns && used < kLaneCount; ++s)
        if (sums(s, v)) lane[static_cast<std::size_t>(used++)] = s;
      if (used == 0) break;
      if (vol.pairRow(1) == nullptr) {
        for (int l = 0; l < used; ++l) {
          const int sl = lane[static_cast<std::size_t>(l)];
          Side& sd = side(m, sl);
          float g = sd.G;
          for (int j = 1; j <= n; ++j)
            if (vol.sides[static_cast<std::size_t>(j - 1)] != sl) g += vol.hr[vol.pairAt(sd.position, j)];
          finish(sd, sl, g);
        }
        continue;
      }
      // Four sides' sums side by side, each over the volume's sides in order.
      std::array<const std::uint16_t*, kLaneCount> rows{};
      std::array<int, kLaneCount> who{};
      FloatLanes g = lanes_of(0.0f);
      // With fewer than four sides left, the spare lanes repeat the first side to keep their reads
      // valid. Their who is -1, and their sums are dropped because the final loop stops at used.
      for (int l = 0; l < kLaneCount; ++l) {
        const int sl = lane[static_cast<std::size_t>(l < used ? l : 0)];
        rows[static_cast<std::size_t>(l)] = vol.pairRow(side(m, sl).position);
        who[static_cast<std::size_t>(l)] = l < used ? sl : -1;
        g[l] = side(m, sl).G;
      }
      for (int j = 1; j <= n; ++j) {
        const auto k = static_cast<std::size_t>(j - 1);
        const int other = vol.sides[k];
        const FloatLanes h = {vol.hr[rows[0][k]], vol.hr[rows[1][k]], vol.hr[rows[2][k]], vol.hr[rows[3][k]]};
        const enginelib::LaneMask self = {who[0] == other ? -1 : 0, who[1] == other ? -1 : 0, who[2] == other ? -1 : 0,
                                          who[3] == other ? -1 : 0};
        // A side does not radiate to itself: where the mask is set the lane keeps its old sum, and
        // elsewhere the pair's conductance is added.
        g = enginelib::select_lanes(self, g, g + h);
      }
      for (int l = 0; l < used; ++l) {
        const int sl = lane[static_cast<std::size_t>(l)];
        finish(side(m, sl), sl, g[l]);
      }
    }
  }
}

// Sets the rock-bed fan flows first, then gives each volume its total conductance D and the
// factors a and b of its time response. The order matters, since D includes the fan flows. The
// rock-bed part in turn reads a, b and D as the previous call left them.
void volume_coefficients(Model& m) {
  const int nf = m.nf;
  // Rock-bed fans: the flow between each rock volume and the other volumes
  // follows their heating and cooling needs.
  if (m.rockVolumes > 0) {
    for (int r = 1; r <= m.nv; ++r) {
      if (volume(m, r).fluid != kRocks) continue;
      const float tr = m.T[static_cast<std::size_t>(r)];
      for (int u = 1; u <= m.nv; ++u) {
        if (u == r) continue;
        Volume& vu = volume(m, u);
        // Setpoints beyond 1000 in both directions mean that the volume has neither heating nor
        // cooling control. Its flow then stays as fanFlows set it.
        if (!(vu.heatingSetpoint >= -1000.0f || vu.coolingSetpoint <= 1000.0f)) continue;
        const float tu = m.T[static_cast<std::size_t>(u)];
        // The heating need, once found, holds for the rest of the step, so
        // the fan keeps its target while the passes cool the rock bed.
        bool& heatNeed = m.rockHeatNeed[static_cast<std::size_t>(r)][static_cast<std::size_t>(u)];
        // The rock bed must be more than 1 F above the heating setpoint before a need is
        // registered. The cooling need is not held but found anew on each call, and it goes first
        // when both apply.
        if (tr > vu.heatingSetpoint + 1.0f && tu < vu.heatingSetpoint) heatNeed = true;
        const bool coolNeed = tu > vu.coolingSetpoint && tu > tr;
        // The fan between u and r, in whichever direction the matrix holds it.
        const float capacity = std::max(m.fanMatrix[static_cast<std::size_t>(u)][static_cast<std::size_t>(r)],
                                        m.fanMatrix[static_cast<std::size_t>(r)][static_cast<std::size_t>(u)]);
        float flow = 0.0f;
        if (capacity < 0.001f || vu.fluid != kAir) {
          flow = capacity;
        } else {
          std::optional<float> target;
          if (coolNeed) target = vu.coolingSetpoint;
          else if (heatNeed) target = vu.heatingSetpoint;
          if (target) {
            // tr * a + b is the temperature the volume would reach if driven at the rock-bed
            // temperature. With target 68, tu = 66, D = 100 and a reachable 88, the needed
            // conductance is 2 * 100 / 20 = 10, then limited to between zero and the fan's
            // capacity. A denominator near zero would blow this up, so full capacity is used
            // there.
            const float den = (tr * vu.a + vu.b) - *target;
            if (std::fabs(den) < 0.001f) {
              flow = capacity;
            } else {
              const float g = std::clamp((*target - tu) * vu.D / den, 0.0f, kAirCapacity * capacity);
              flow = g / kAirCapacity;
            }
          }
        }
        m.fanFlow[static_cast<std::size_t>(u)][static_cast<std::size_t>(r)] = flow;
      }
      // Column nf of the fan matrix stands for outdoor air, so the rock volume draws none from
      // outdoors through the fans.
      m.fanFlow[static_cast<std::size_t>(r)][static_cast<std::size_t>(nf)] = 0.0f;
    }
  }

  for (int v = 1; v <= m.nv; ++v) {
    Volume& vol = volume(m, v);
    // A water-filled volume exchanges no air: it has no conductance to the
    // outdoors and none to other volumes, only its surfaces (and furniture).
    const bool water = vol.fluid == kWater;
    vol.outdoorConductance =
        water ? 0.0f
              : kAirCapacity *
                    (vol.infiltrationFlow + m.fanFlow[static_cast<std::size_t>(v)][static_cast<std::size_t>(nf)]);
    float d = vol.outdoorConductance;
    const float tv = m.T[static_cast<std::size_t>(v)] + kRankineOffset;
    for (int u = 1; u <= m.nv; ++u) {
      if (water) break;
      if (u == v || volume(m, u).fluid == kWater) continue;
      float buoyancy = 0.0f;
      if (m.airExchange) {
        // The exchange coefficient is stored once per pair, hence the smaller number goes first in
        // the index.
        const int i = std::min(u, v), j = std::max(u, v);
        const auto pair = static_cast<std::size_t>(space_pair_index(nf, i, j));
        const float k = m.exchangeCoefficient[pair];
        if (k != 0.0f) {
          const float tu = m.T[static_cast<std::size_t>(u)] + kRankineOffset;
          buoyancy = k * std::sqrt(std::fabs(tu - tv) / (tu + tv));
          if (m.connected[pair] <= 0.99f) {
            const float dz = vol.centre[2] - volume(m, u).centre[2];
            const float dt = tv - tu;
            // For pairs not marked as fully connected, air exchanges by buoyancy only if the
            // colder volume lies above the warmer one. Warm air above cold is stable, and equal
            // heights or temperatures give no flow either.
            if (!((dz > 0.0f && dt < 0.0f) || (dz < 0.0f && dt > 0.0f))) buoyancy = 0.0f;
          }
        }
      }
      // fanFlow[v][u] is the air that v receives from u, while adv is indexed the other way,
      // source first. Buoyancy acts alike in both directions, but the fan part may differ.
      const float a = buoyancy + kAirCapacity * m.fanFlow[static_cast<std::size_t>(v)][static_cast<std::size_t>(u)];
      m.adv[static_cast<std::size_t>(u)][static_cast<std::size_t>(v)] = a;
      d += a;
    }
    for (int s : vol.sides)
      if (wall(m, wall_of(s)).kind != kKindOpening) d += side(m, s).hA;
    if (vol.hasFurniture && vol.furnitureVolume > 0.0f) d += vol.furnitureCoefficient;
    vol.D = d;

    const float c = (vol.fluid == kRocks ? kRockCapacity : water ? kWaterCapacity : kAirCapacity) * vol.volume;
    // x is the step length measured in the volume's time constants. A volume without heat capacity
    // gets a huge x, which makes it follow its source at once.
    const float x = c > 0.0f ? d * m.timeStep / c : 1.0e30f;
    float e;
    // The bounds keep the exponential within the range of a float.
    if (-x < -88.7228f) e = 0.0f;
    else if (-x > 88.7228f) e = 3.4e38f;
    else e = std::exp(-x);
    // Weights for a source that runs linearly from SPrev to its new value over the step. The
    // weights e, f and a add up to 1, so a steady state is preserved: x = 1 gives about 0.368,
    // 0.264 and 0.368. With x = 0 the volume keeps TPrev.
    const float f = x > 0.0f ? (1.0f - e) / x - e : 0.0f;
    vol.a = (1.0f - e) - f;
    vol.b = vol.TPrev * e + vol.SPrev * f;
  }
}

// Has to run before the step's first volume_coefficients call; otherwise a heating need found in
// an earlier hour would still steer the fans.
void begin_step(Model& m) {
  for (auto& row : m.rockHeatNeed) row.fill(false);
}

// Each source is already divided by G and so is a temperature contribution that fits K. The
// outdoor and ground parts are included because those temperatures are fixed during the step; for
// a side facing a volume only Q enters here. Sides with G = 0 are skipped to avoid dividing by
// zero.
void source_terms(Model& m) {
  const float to = m.T[static_cast<std::size_t>(m.nodeCount + 1)];
  const float tg = m.T[static_cast<std::size_t>(m.nodeCount + 2)];
  for (int s = 1; s <= m.ns; ++s) {
    Side& sd = side(m, s);
    const Wall& w = wall(m, wall_of(s));
    if (w.kind == kKindScreen || w.kind == kKindOpening || sd.G == 0.0f) {
      sd.source = 0.0f;
      continue;
    }
    if (sd.volume < 0) sd.source = tg * sd.hA / sd.G;
    else if (sd.volume == 0) sd.source = (sd.hA * to + sd.Q) / sd.G;
    else sd.source = sd.Q / sd.G;
  }
}

// Needs m.hour and m.sinAltitude of the current step. A single value of 0, for example, gives 0 by
// day and 1 after sunset, which switches the walls to their second insulation state. A list of
// values is read by hour and must reach up to it.
void curtain_of_hour(Model& m) {
  const auto& values = m.curtain.values;
  float c;
  if (values.size() == 1) {
    // The month's single value works by the sun: x while the sun is up,
    // 1 - x otherwise, and 0 for the value 2.
    const float x = values[0];
    if (std::fabs(2.0f - x) <= 1.0e-5f) c = 0.0f;
    else c = m.sinAltitude > 1.0e-5f ? x : 1.0f - x;
  } else {
    c = values[static_cast<std::size_t>(m.hour - 1)];
  }
  m.curtainFraction = c;
  m.insulationState = c > 0.9f ? 1 : 0;
}

void sky_emissions(Model& m) {
  const auto& rec = m.climate.record[static_cast<std::size_t>(m.hour - 1)];
  const float to = rec[kClimateOutdoorF];
  if (m.settings.skyFlag == 1) {
    // The clear-sky emissivity rises with the square root of e, a moisture measure from humidity
    // and air temperature. A humidity value of 50 at 68 F gives e of about 10.6 and an emissivity
    // of about 0.70.
    const float e = 0.0225f * rec[kClimateHumidity] * std::exp(0.033f * to);
    const float eps = 0.44f + 0.08f * std::sqrt(e);
    const float t = to + kRankineOffset;
    m.skyEmission = eps * kStefanBoltzmannBtu * t * t * t * t;
  } else {
    const float t = rec[kClimateSkyF] + kRankineOffset;
    m.skyEmission = kStefanBoltzmannBtu * t * t * t * t;
  }
  // The surroundings (the ground) as a black body at the outdoor air
  // temperature: the shading module weights this emission with the ground's
  // emissivity 1 - c (c = 0.1, its long-wave reflectance) itself, and its
  // plate-temperature term takes it as the black-body emission of a plate at
  // the air temperature. Weighting it here as well would count the ground's
  // emissivity twice and leave a closed isothermal box out of equilibrium.
  const float t = to + kRankineOffset;
  m.surroundingsEmission = kStefanBoltzmannBtu * t * t * t * t;
}

namespace {

// Brings the hour's calendar values into the solver's units: air changes times volume become a
// volume flow per hour, Celsius setpoints become Fahrenheit and watts become BTU/h.
// volume_coefficients relies on the flow and the setpoints.
void hvacOfHour(Model& m) {
  for (int v = 1; v <= m.nv; ++v) {
    Volume& vol = volume(m, v);
    const auto& h = m.hvac.hour(v, m.hour);
    vol.infiltrationFlow = h.infiltrationAch * vol.volume;
    vol.heatingSetpoint = h.heatingSetpointC * 1.8f + 32.0f;
    vol.coolingSetpoint = h.coolingSetpointC * 1.8f + 32.0f;
    vol.maxHeating = h.maxHeatingW * kWToBtuh;
    vol.maxCooling = h.maxCoolingW * kWToBtuh;
    vol.internalLoad = m.internalLoads[static_cast<std::size_t>(v)][static_cast<std::size_t>(m.hour - 1)];
  }
}

// The forced-ventilation flow of the hour on every active fan path.
void fanFlows(Model& m) {
  // Stays zero without forced ventilation, which also clears the flows left from the hour before.
  float flowLs = 0.0f;
  const auto& ws = m.windowState;
  if (ws.forced_ventilation_present) {
    const auto& f = ws.forced_ventilation_values;
    using enum enginelib::ForcedVentilationValue;
    const float start = f[kForcedDayStartHour], end = f[kForcedDayEndHour];
    // The start hour is excluded and the end hour included: with 8 and 18, hours 9 to 18 count as
    // day. Weekdays above 5 use the night flow throughout.
    const bool day = m.weekday <= 5 && static_cast<float>(m.hour) > start && static_cast<float>(m.hour) <= end;
    flowLs = day ? f[kForcedDayFlowLs] : f[kForcedNightFlowLs];
  }
  // Litres per second become cubic feet per hour, so 100 cfm is carried as 6000. Each path with a
  // positive matrix entry gets this same flow; the size of the entry plays no part here.
  const float flow = flowLs / kLitresPerCfm * 60.0f;
  for (int i = 1; i <= m.nf; ++i)
    for (int j = 1; j <= m.nf; ++j)
      m.fanFlow[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
          m.fanMatrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] > 0.0f ? flow : 0.0f;
}

// Supply air is outdoor air unless the ventilated window feeds the room and it is no warmer
// outside than the threshold. The window count is tested before window 1 is read.
void supplyOfHour(Model& m) {
  const float to = m.T[static_cast<std::size_t>(m.nodeCount + 1)];
  m.supplyTemperature = to;
  const auto& st = m.registry.settings;
  if (st.vent_on != 0 && st.vent_room_value != 0 && m.registry.window_count >= 1 &&
      to <= to_fahrenheit(st.vent_threshold_c))
    m.supplyTemperature = m.registry.window(1).vent_outlet_temperature;
}

// TPrev and SPrev feed the factor b of the next step, so this must follow rcsoln. P1 and P2
// restart from the solved temperatures, and the loop runs to nodeCount + 2 to take in the outdoor
// and ground nodes.
void endOfStep(Model& m) {
  for (int i = 0; i <= m.nodeCount + 2; ++i) {
    const auto k = static_cast<std::size_t>(i);
    m.TPrev[k] = m.T[k];
    m.P1[k] = m.T[k];
    m.P2[k] = m.T[k];
  }
  for (int v = 1; v <= m.nv; ++v) {
    Volume& vol = volume(m, v);
    vol.TPrev = m.T[static_cast<std::size_t>(v)];
    vol.SPrev = vol.S;
    vol.heatingPrev = vol.heating;
    vol.coolingPrev = vol.cooling;
    vol.furnitureTPrev = vol.furnitureT;
  }
}

void gatherTemperatures(Model& m) {
  for (int v = 1; v <= m.nv; ++v) {
    const float c = to_celsius(m.T[static_cast<std::size_t>(v)]);
    for (VolumeStats* s : {&m.monthStats[static_cast<std::size_t>(v)], &m.runStats[static_cast<std::size_t>(v)]}) {
      s->temperatureSum += c;
      ++s->hours;
      s->temperatureMin = std::min(s->temperatureMin, c);
      s->temperatureMax = std::max(s->temperatureMax, c);
    }
  }
}

}  // namespace

void hour_balance(EngineRun& run, Model& m, int steps, int repetition, int repetitions) {
  for (int step = 1; step <= steps; ++step) {
    // A 25-step day starts with hour 24 as a lead-in and then runs through hours 1 to 24; a
    // 24-step day uses the step number itself.
    m.hour = steps == 25 ? (step == 1 ? 24 : step - 1) : step;
    ++m.stepCounter;
    begin_step(m);

    // Climate of the hour.
    const int record =
        enginelib::to_int(static_cast<float>(m.hour) * m.timeStep + 1.0e-5f, "the climate record of the hour");
    const auto& rec = m.climate.record[static_cast<std::size_t>(std::clamp(record, 1, kHours) - 1)];
    m.T[static_cast<std::size_t>(m.nodeCount + 1)] = rec[kClimateOutdoorF];
    // The ground node is held at the climate's mean outdoor temperature.
    m.T[static_cast<std::size_t>(m.nodeCount + 2)] = m.climate.meanOutdoor;
    m.sinAltitude = m.day.sun[static_cast<std::size_t>(m.hour - 1)][2];
    m.directNormal = rec[kClimateDirectNormal];
    m.diffuseKept = rec[kClimateDiffuseHorizontal];
    // The test also guards the division, since the sine is zero or negative when the sun is down.
    if (m.sinAltitude > 0.0f) {
      m.diffuseKept = rec[kClimateDiffuseHorizontal] / m.sinAltitude;
      m.directNormal = std::min(rec[kClimateDirectNormal], m.climate.directLimit);
    }

    hvacOfHour(m);
    sky_emissions(m);
    curtain_of_hour(m);
    fanFlows(m);
    supplyOfHour(m);

    // Sun, windows and the radiation inside the volumes.
    const bool gather = m.stepCounter > 1 && (repetitions <= 1 || repetition == repetitions);
    surface_solar(run, m);
    window_block(m);
    inside_radiation(run, m, gather);

    // Solver settings of the step.
    const bool listingDue = m.detailedPrint && gather;
    m.settings.temperatureTolerance = listingDue ? 0.01f : 0.25f;
    m.settings.ratioTolerance = 1.0e-5f;
    // The run's first three steps keep the solver mode they find; from the fourth on the scheme
    // decides. Scheme 2 changes to mode 3 for a step that will be listed, and schemes not named
    // here leave the mode alone.
    if (m.stepCounter > 3) {
      switch (m.settings.solverScheme) {
        case 4: m.settings.solverMode = 4; break;
        case 3: m.settings.solverMode = 2; break;
        case 2: m.settings.solverMode = listingDue ? 3 : 2; break;
        default: break;
      }
    }
    // The order is fixed: volume_coefficients adds up the hA values found here, and source_terms
    // divides by G.
    step_coefficients(m);
    volume_coefficients(m);
    source_terms(m);
    // The first step of the run has no predecessor, so its history is set equal to the starting
    // state.
    if (m.stepCounter == 1) {
      for (int i = 0; i <= m.nodeCount + 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m.P1[k] = m.P2[k] = m.TPrev[k] = m.T[k];
      }
      for (int v = 1; v <= m.nv; ++v) {
        Volume& vol = volume(m, v);
        vol.TPrev = m.T[static_cast<std::size_t>(v)];
        vol.SPrev = vol.S;
        vol.furnitureTPrev = vol.furnitureT;
      }
    }
    rcsoln(run, m, repetition, repetitions);

    // The solved state of every step, the first included (it is the
    // starting state of the run), becomes the previous step's.
    endOfStep(m);

    // gather is false on the run's first step and, when a day is repeated, on all but the last
    // repetition. The lead-in step and the settling repetitions thus stay out of the statistics
    // and the printed results.
    if (gather) {
      gatherTemperatures(m);
      if (listingDue) {
        surface_balance_terms(m);
        print_energy_balance(run, m);
      } else if (m.settings.printOption == 2) {
        // Written only when no detailed listing is due, so an hour yields either the listing or a
        // row.
        result_writer(run, m, kHourRow);
      }
    }
  }
}

}  // namespace vak
