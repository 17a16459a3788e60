// The node solver: repeated passes over the network until the temperatures
// of the step settle, with extrapolation of slowly converging nodes.
#include "vak/vak.h"

#include "enginelib/float_lanes.h"
#include "enginelib/window_heat_balance.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vak {

using enginelib::EngineRun;

namespace {

// The step that does not settle is one of the day whose climate records
// were read last.
[[noreturn]] void iterationLimit(const EngineRun& run, int limit, int passes) {
  fortio::ListWriter line;
  line << "*ERROR( RCSOLN ) : Max iterations exceeded " << limit << passes;
  std::string day;
  if (run.units.isConnected(kClimateUnit)) {
    const long last = run.units.recordNumber(kClimateUnit);
    day = "\n The step of the day read from " + run.units.fileOf(kClimateUnit).string() + ", lines " +
          std::to_string(std::max(1L, last - kHours + 1)) + "-" + std::to_string(last) + " did not settle";
  }
  enginelib::stop(line.record() + day + "\n" + "                   Program AK will stop ");
}

}  // namespace

int iterate_nodes(EngineRun& run, const SolverControl& control, int n, std::vector<float>& T, std::vector<float>& P1,
                  std::vector<float>& P2, std::vector<float>& R, std::vector<float>& R0,
                  const std::function<void()>& pass, const std::function<void()>& between) {
  for (int i = 1; i <= n; ++i) R[static_cast<std::size_t>(i)] = 100.0f;
  int passes = 0;
  for (;;) {
    // A step that never settles and never shows enough stable ratios for
    // an extrapolation is bounded too, with the same message.
    if (passes >= control.passLimit) iterationLimit(run, control.passLimit, passes);
    ++passes;
    pass();
    if (between) between();

    int stable = 0;
    float ratioSum = 0.0f;
    bool notConverged = false;
    // The nodes' ratios are independent of each other: four nodes at a
    // time, the sum of the stable ratios still in node order.
    const auto node = [&](std::size_t k) {
      if (std::fabs(T[k] - P1[k]) > control.temperatureTolerance) notConverged = true;
      R0[k] = R[k];
      const float d = P1[k] - P2[k];
      R[k] = std::fabs(d) > 1.0e-6f ? (T[k] - P1[k]) / d : 0.0f;
      if (R[k] >= 0.01f && std::fabs(R0[k] - R[k]) <= control.ratioTolerance) {
        ++stable;
        ratioSum += R[k];
      }
      P2[k] = P1[k];
      P1[k] = T[k];
    };
    const enginelib::FloatLanes tolerance = enginelib::lanes_of(control.temperatureTolerance);
    const enginelib::FloatLanes ratioTolerance = enginelib::lanes_of(control.ratioTolerance);
    enginelib::LaneMask moved = {0, 0, 0, 0};
    int i = 1;
    for (; i + enginelib::kLaneCount - 1 <= n; i += enginelib::kLaneCount) {
      const auto k = static_cast<std::size_t>(i);
      const enginelib::FloatLanes t = enginelib::load_lanes(&T[k]), p1 = enginelib::load_lanes(&P1[k]);
      const enginelib::FloatLanes p2 = enginelib::load_lanes(&P2[k]), r0 = enginelib::load_lanes(&R[k]);
      const enginelib::FloatLanes step = t - p1;
      moved |= enginelib::abs_lanes(step) > tolerance;
      const enginelib::FloatLanes d = p1 - p2;
      const enginelib::FloatLanes r =
          enginelib::select_lanes(enginelib::abs_lanes(d) > 1.0e-6f, step / d, enginelib::lanes_of(0.0f));
      const enginelib::LaneMask steady = (r >= 0.01f) & (enginelib::abs_lanes(r0 - r) <= ratioTolerance);
      if (enginelib::any_lane(steady)) {
        for (int l = 0; l < enginelib::kLaneCount; ++l) {
          if (steady[l] == 0) continue;
          ++stable;
          ratioSum += r[l];
        }
      }
      enginelib::store_lanes(&R0[k], r0);
      enginelib::store_lanes(&R[k], r);
      enginelib::store_lanes(&P2[k], p1);
      enginelib::store_lanes(&P1[k], t);
    }
    if (enginelib::any_lane(moved)) notConverged = true;
    for (; i <= n; ++i) node(static_cast<std::size_t>(i));
    if (!notConverged) return passes;
    if (stable < 10) continue;

    if (passes > control.extrapolationLimit) iterationLimit(run, control.extrapolationLimit, passes);
    const float mean = ratioSum / static_cast<float>(stable);
    bool again = false;
    for (int i = 1; i <= n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const float r = control.mode >= 3 ? R[k] : mean;
      if (r == 1.0f) continue;
      const float x = (P1[k] - r * P2[k]) / (1.0f - r);
      if (std::fabs(x - P1[k]) > control.temperatureTolerance && control.mode >= 3) again = true;
      T[k] = x;
      P1[k] = x;
      P2[k] = x;
    }
    if (!again) return passes;
  }
}

// ------------------------------------------------------------ wall pass

namespace {

// Calls f(h, T) for each other side of s's volume that is not in an
// opening, in the order of the volume's surface list: the radiation
// conductance of the pair and that side's newest temperature.
template <class F>
[[gnu::always_inline]] inline void for_each_radiant_term(const Model& m, const Volume& v, int s, const Side& sd, F&& f) {
  if (v.radiant.size() == v.sides.size() && sd.position >= 1 && sd.position <= static_cast<int>(v.sides.size())) {
    for (const Volume::RadiantTerm& t : v.radiant[static_cast<std::size_t>(sd.position - 1)]) f(v.hr[t.pair], m.T[t.node]);
    return;
  }
  const int n = static_cast<int>(v.sides.size());
  for (int j = 1; j <= n; ++j) {
    const int other = v.sides[static_cast<std::size_t>(j - 1)];
    if (other == s || wall(m, wall_of(other)).kind == kKindOpening) continue;
    f(v.hrAt(sd.position, j), m.T[static_cast<std::size_t>(side(m, other).node)]);
  }
}

// The part of internal nodes 1..mu's R_i that comes from the previous step,
// into out[1..mu]: sum_j AIB(i,j) T_j + AIB0(i,1) S1 + AIB0(i,2) S2, added
// in that order.
void wallHistories(const Model& m, int w, const enginelib::WallTypeNetwork& t, float* out) {
  const Wall& wl = wall(m, w);
  const int n = wl.mu;
  const float* prev = m.TPrev.data() + wl.firstNode;  // node j at prev[j]
  const float s1p = m.TPrev[static_cast<std::size_t>(side(m, 2 * w - 1).node)];
  const float s2p = m.TPrev[static_cast<std::size_t>(side(m, 2 * w).node)];
  for (int i = 1; i <= n; ++i) {
    const float* row = t.aib.data() + static_cast<std::size_t>((i - 1) * t.mu);  // AIB(i, j) at row[j - 1]
    float sum = 0.0f;
    for (int j = 1; j <= n; ++j) sum += row[j - 1] * prev[j];
    out[i] = sum + t.AIB0(i, 1) * s1p + t.AIB0(i, 2) * s2p;
  }
}

// The system of a massive wall's two surface nodes from its sides' K: for
// one node its divisor (in a11), else the 2 x 2 matrix and determinant.
Model::WallSolve wallSolveOf(const Model& m, int w, const enginelib::WallTypeNetwork& t) {
  const Wall& wl = wall(m, w);
  const int n = wl.mu;
  const float k1 = side(m, 2 * w - 1).K, k2 = side(m, 2 * w).K;
  Model::WallSolve s;
  if (n == 1) {
    s.a11 = 1.0f - t.AIBN(1, 1) * k1 - t.AIBN(1, 2) * k2;
    return s;
  }
  s.a11 = 1.0f - t.AIBN(1, 1) * k1;
  s.a12 = -t.AIBN(1, 2) * k2;
  s.a21 = -t.AIBN(n, 1) * k1;
  s.a22 = 1.0f - t.AIBN(n, 2) * k2;
  s.det = s.a11 * s.a22 - s.a12 * s.a21;
  return s;
}

// wallSolveOf of every massive wall into m.wallSolve.
void wallSolves(Model& m) {
  m.wallSolve.resize(static_cast<std::size_t>(m.nw + 1));
  for (int w = 1; w <= m.nw; ++w) {
    const Wall& wl = wall(m, w);
    if (wl.kind != kKindMassive || wl.mu <= 0) continue;
    m.wallSolve[static_cast<std::size_t>(w)] = wallSolveOf(m, w, m.wallTypes[static_cast<std::size_t>(wl.wallType - 1)]);
  }
}

// E of a surface node with the newest temperatures of its neighbours.
// Inlined into the wall pass, which calls it twice per wall and pass.
[[gnu::always_inline]] inline float surfaceE(const Model& m, int s) {
  const Side& sd = side(m, s);
  if (sd.G == 0.0f) return m.T[static_cast<std::size_t>(sd.node)];
  if (sd.volume > 0) {
    const Volume& v = volume(m, sd.volume);
    float sum = 0.0f;
    for_each_radiant_term(m, v, s, sd, [&](float h, float t) { sum += h * t; });
    return (sum + sd.hA * m.T[static_cast<std::size_t>(sd.volume)]) / sd.G + sd.source;
  }
  float e = sd.source;
  if (sd.volume == 0 && m.settings.skyFlag == 0) {
    const float t = m.P1[static_cast<std::size_t>(sd.node)] + kRankineOffset;
    e -= kStefanBoltzmannBtu * wall(m, wall_of(s)).area * sd.air * t * t * t * t / sd.G;
  }
  return e;
}

// The boundary terms of a window side facing a volume: radiant conductance
// and weighted temperature of the room's other surfaces, convective
// conductance and air temperature.
struct RoomSide {
  float radiant = 0.0f, radiantSum = 0.0f, convective = 0.0f, air = 0.0f;
};

RoomSide roomSide(const Model& m, int s) {
  RoomSide r;
  const Side& sd = side(m, s);
  if (sd.volume <= 0) return r;
  const Volume& v = volume(m, sd.volume);
  for_each_radiant_term(m, v, s, sd, [&](float h, float t) {
    r.radiant += h;
    r.radiantSum += h * t;
  });
  r.convective = sd.hA;
  r.air = m.T[static_cast<std::size_t>(sd.volume)];
  return r;
}

// Where the values of a window's heat balance come from: its type in the
// window library, and the hour's record of the climate file.
std::string windowSources(const EngineRun& run, const Model& m, int w) {
  std::string text = "\n The window's values come from";
  int j = 0;
  for (int k = 1; k <= m.registry.window_count && j == 0; ++k)
    if (m.registry.window(k).window_id == w) j = k;
  if (j >= 1 && m.tables) {
    const int type = m.registry.window(j).window_type;
    text += " window type " + std::to_string(type);
    if (type >= 1 && type <= m.tables->window_type_count)
      text += " (" + m.tables->window_types[static_cast<std::size_t>(type)].type_name + ")";
    text += " of " + m.tables->library_path;
  }
  if (run.units.isConnected(kClimateUnit)) {
    const long last = run.units.recordNumber(kClimateUnit);
    text += std::string(j >= 1 ? " and" : "") + " hour " + std::to_string(m.hour) + " of the day read from " +
            run.units.fileOf(kClimateUnit).string() + ", line " + std::to_string(std::max(1L, last - kHours + m.hour));
  }
  return text;
}

void windowPass(const EngineRun& run, Model& m, int w) {
  Wall& wl = wall(m, w);
  const int s1 = 2 * w - 1, s2 = 2 * w;
  const Side& a = side(m, s1);
  const Side& b = side(m, s2);
  enginelib::WindowBoundary bd;
  const float to = m.T[static_cast<std::size_t>(m.nodeCount + 1)];
  bd.outdoor_air_temperature = to;
  if (a.volume == 0) {
    bd.outer_conductance = a.hA;
    bd.outer_source = a.hA * to;
    if (m.settings.skyFlag == 0) {
      const float t = m.T[static_cast<std::size_t>(a.node)] + kRankineOffset;  // as the module's incident
      bd.outer_source -= kStefanBoltzmannBtu * wl.area * a.emissivity * t * t * t * t;
    }
  } else if (a.volume > 0) {
    const RoomSide r = roomSide(m, s1);
    bd.outer_conductance = r.radiant + r.convective;
    bd.outer_source = r.radiantSum + r.convective * r.air;
  } else {
    bd.outer_conductance = a.hA;
    bd.outer_source = a.hA * m.T[static_cast<std::size_t>(m.nodeCount + 2)];
  }
  if (b.volume > 0) {
    const RoomSide r = roomSide(m, s2);
    bd.room_radiant_conductance = r.radiant;
    bd.room_radiant_temperature = r.radiant > 0.0f ? r.radiantSum / r.radiant : r.air;
    bd.room_convective_conductance = r.convective;
    bd.room_air_temperature = r.air;
  } else {
    const float t = b.volume == 0 ? to : m.T[static_cast<std::size_t>(m.nodeCount + 2)];
    bd.room_radiant_conductance = 0.0f;
    bd.room_radiant_temperature = t;
    bd.room_convective_conductance = b.hA;
    bd.room_air_temperature = t;
  }
  enginelib::WindowSurfaceTemperatures result;
  try {
    result = enginelib::window_heat_balance(m.registry, *m.tables, w, bd);
  } catch (const enginelib::EngineStop& s) {
    // The balance stops on the values it was given: the stop names the
    // files they were read from.
    enginelib::stop(s.message() + windowSources(run, m, w), s.status());
  }
  m.T[static_cast<std::size_t>(a.node)] = result.outer_surface;
  m.T[static_cast<std::size_t>(b.node)] = result.inner_surface;
}

}  // namespace

void wall_pass(EngineRun& run, Model& m) {
  for (int w = 1; w <= m.nw; ++w) {
    Wall& wl = wall(m, w);
    if (wl.kind == kKindScreen || wl.kind == kKindOpening) continue;
    const int s1 = 2 * w - 1, s2 = 2 * w;
    Side& a = side(m, s1);
    Side& b = side(m, s2);
    if (is_transparent(wl.kind)) {
      windowPass(run, m, w);
      continue;
    }
    const float e1 = surfaceE(m, s1);
    const float e2 = surfaceE(m, s2);
    if (wl.kind == kKindMassive && wl.mu > 0) {
      const auto& t = m.wallTypes[static_cast<std::size_t>(wl.wallType - 1)];
      const int n = wl.mu;
      // R_i from the previous step's node temperatures and the surfaces' E;
      // the part from the previous step is the same in every pass of it.
      std::array<float, enginelib::kMaxWallTypeNodes + 1> r{};
      if (!m.wallHistoryReady) wallHistories(m, w, t, r.data());
      const float* history = m.wallHistoryReady ? &m.wallHistory[static_cast<std::size_t>(wl.firstNode)] : r.data();
      for (int i = 1; i <= n; ++i) r[static_cast<std::size_t>(i)] = history[i] + t.AIBN(i, 1) * e1 + t.AIBN(i, 2) * e2;
      const float k1 = a.K, k2 = b.K;
      // The system is the step's while rcsoln keeps it, else made here.
      const Model::WallSolve q = m.wallHistoryReady ? m.wallSolve[static_cast<std::size_t>(w)] : wallSolveOf(m, w, t);
      float t1, tn;
      if (n == 1) {
        // One node: T1 (1 - AIBN11 K1 - AIBN12 K2) = R1.
        t1 = tn = r[1] / q.a11;
      } else {
        t1 = (r[1] * q.a22 - q.a12 * r[static_cast<std::size_t>(n)]) / q.det;
        tn = (q.a11 * r[static_cast<std::size_t>(n)] - q.a21 * r[1]) / q.det;
      }
      m.T[static_cast<std::size_t>(wl.firstNode + 1)] = t1;
      m.T[static_cast<std::size_t>(wl.firstNode + n)] = tn;
      for (int i = 2; i < n; ++i)
        m.T[static_cast<std::size_t>(wl.firstNode + i)] =
            r[static_cast<std::size_t>(i)] + t.AIBN(i, 1) * k1 * t1 + t.AIBN(i, 2) * k2 * tn;
      m.T[static_cast<std::size_t>(a.node)] = e1 + k1 * t1;
      m.T[static_cast<std::size_t>(b.node)] = e2 + k2 * tn;
    } else {
      const float k1 = a.K, k2 = b.K;
      const float den = 1.0f - k1 * k2;
      m.T[static_cast<std::size_t>(a.node)] = (e1 + k1 * e2) / den;
      m.T[static_cast<std::size_t>(b.node)] = (e2 + k2 * e1) / den;
    }
  }
  // Furniture after the walls.
  for (int v = 1; v <= m.nv; ++v) {
    Volume& vol = volume(m, v);
    if (!vol.hasFurniture || vol.furnitureVolume <= 0.0f) continue;
    const float e = std::exp(-vol.furnitureCapacityFactor * m.timeStep * vol.furnitureCoefficient);
    const float air = m.T[static_cast<std::size_t>(v)];
    vol.furnitureT = vol.furnitureTPrev * e + ((air + vol.TPrev) / 2.0f) * (1.0f - e);
  }
}

void air_node_pass(Model& m) {
  for (int v = 1; v <= m.nv; ++v) {
    Volume& vol = volume(m, v);
    if (vol.fluid == kWater) {
      // A water-filled volume keeps its temperature when there are others.
      if (m.nv > 1) continue;
    }
    if (vol.D <= 0.0f) continue;
    float s = (m.supplyTemperature * vol.outdoorConductance + vol.internalLoad) / vol.D;
    for (int sd : vol.sides) {
      const Side& x = side(m, sd);
      if (wall(m, wall_of(sd)).kind == kKindOpening) continue;
      s += x.hA * m.T[static_cast<std::size_t>(x.node)] / vol.D;
    }
    if (vol.hasFurniture && vol.furnitureVolume > 0.0f) s += vol.furnitureCoefficient * vol.furnitureT / vol.D;
    if (m.nv > 1)
      for (int u = 1; u <= m.nv; ++u) {
        if (u == v || volume(m, u).fluid == kWater) continue;
        s += m.adv[static_cast<std::size_t>(u)][static_cast<std::size_t>(v)] * m.T[static_cast<std::size_t>(u)] /
             vol.D;
      }
    const float tf = s * vol.a + vol.b;
    const float p = vol.D / vol.a;
    const float ph = std::min(std::max((vol.heatingSetpoint - tf) * p, 0.0f), vol.maxHeating);
    const float pc = std::max(std::min((vol.coolingSetpoint - tf) * p, 0.0f), -vol.maxCooling);
    vol.heating = ph;
    vol.cooling = pc;
    m.T[static_cast<std::size_t>(v)] = tf + (ph + pc) / p;
    vol.S = s + (ph + pc) / vol.D;
  }
}

void rcsoln(EngineRun& run, Model& m, int repetition, int repetitions) {
  SolverControl control;
  control.mode = m.settings.solverMode;
  control.temperatureTolerance = m.settings.temperatureTolerance;
  control.ratioTolerance = m.settings.ratioTolerance;
  control.extrapolationLimit = m.settings.passLimit;

  std::function<void()> between;
  if (m.stepCounter > 1) {
    if (control.mode >= 3) {
      between = [&] {
        step_coefficients(m);
        wallSolves(m);
        volume_coefficients(m);
        source_terms(m);
      };
    } else if (m.rockVolumes > 0) {
      if (m.stepCounter <= 3) {
        between = [&] {
          step_coefficients(m);
          wallSolves(m);
          volume_coefficients(m);
          source_terms(m);
        };
      } else {
        between = [&] {
          volume_coefficients(m);
          source_terms(m);
        };
      }
    }
  }
  // The previous step's part of every massive wall's R_i, for all passes,
  // and the walls' surface-node systems while the conductances stay.
  m.wallHistory.resize(m.TPrev.size());
  for (int w = 1; w <= m.nw; ++w) {
    const Wall& wl = wall(m, w);
    if (wl.kind != kKindMassive || wl.mu <= 0) continue;
    wallHistories(m, w, m.wallTypes[static_cast<std::size_t>(wl.wallType - 1)],
                  &m.wallHistory[static_cast<std::size_t>(wl.firstNode)]);
  }
  wallSolves(m);
  m.wallHistoryReady = true;
  struct Forget {
    Model& m;
    ~Forget() { m.wallHistoryReady = false; }
  } forget{m};
  iterate_nodes(run, control, m.nodeCount, m.T, m.P1, m.P2, m.ratio, m.ratioPrev,
                [&] {
                  wall_pass(run, m);
                  air_node_pass(m);
                },
                between);

  // Statistics of the powers on the day's last repetition.
  if (repetition >= repetitions && m.stepCounter > 1) {
    for (int v = 1; v <= m.nv; ++v) {
      const Volume& vol = volume(m, v);
      for (VolumeStats* s : {&m.monthStats[static_cast<std::size_t>(v)], &m.runStats[static_cast<std::size_t>(v)]}) {
        const float h = vol.heating, c = vol.cooling < 0.0f ? -vol.cooling : 0.0f;
        s->heatingSum += h;
        s->coolingSum += c;
        s->heatingMin = std::min(s->heatingMin, h);
        s->heatingMax = std::max(s->heatingMax, h);
        s->coolingMin = std::min(s->coolingMin, c);
        s->coolingMax = std::max(s->coolingMax, c);
      }
    }
  }
}

}  // namespace vak
