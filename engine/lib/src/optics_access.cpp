// The window's solar and diffuse optics for the hour, read from the optics
// tables of the configuration in force.
#include "enginelib/optics_access.h"

#include "enginelib/checked_int.h"
#include "enginelib/run.h"
#include "enginelib/window_optics.h"

#include <cmath>
#include <string>

namespace enginelib {

namespace {

// Looks up how much sun a window transmits, reflects and absorbs in each layer, by interpolating
// in precomputed tables. Most entry points take their layer structure and table slot from
// configuration(), so transmittance and absorption come from the same layers; window_type_optics()
// goes straight to a library entry instead. Direct sun on a window with a venetian blind is read
// by altitude and azimuth, other direct sun by the cosine of incidence alone. The absorbed results
// go into the registry's layer_absorbed, where the direct functions overwrite and the diffuse ones
// add, so the direct call has to come first in each hour.
constexpr float kHalfPi = 1.57079633f;
constexpr float kSteps = static_cast<float>(kTableSteps);

// Odd sides count as outdoor. Comparing with != 0 instead of == 1 also covers negative odd
// numbers, since -3 % 2 is -1 in C++.
bool outdoor_side(int side) { return side % 2 != 0; }

// The window's layer structure for the hour.
struct Configuration {
  int index = 0;       // registry index (also the blind-table slot)
  int slot = 0;        // optics slot read
  int pane_count = 0;  // panes of the window type
  int positions = 0;   // layer positions in use
  bool device_in = false;
  bool extra_in = false;
  bool venetian = false;
};

// Every table read for a registered window starts here. With smartCounts false the switched state
// is ignored, which is the one thing the early variants change in this function.
Configuration configuration(const GlazingTables& tables, const WindowRegistry& registry, int window_id,
                            bool smartCounts) {
  Configuration c;
  c.index = window_index(registry, window_id);
  const RegisteredWindow& w = registry.window(c.index);
  // Both limits are tested before window_type is used as an index: the fixed array size and the
  // number of types loaded.
  if (w.window_type < 1 || w.window_type > kMaxWindowTypes || w.window_type > tables.window_type_count) {
    stop(" Window optics: window " + std::to_string(window_id) + " has window type " +
         std::to_string(w.window_type) + ", which is not in the library");
  }
  c.pane_count = tables.window_types[static_cast<std::size_t>(w.window_type)].layer_count;
  c.device_in = registry.device_layers_on != 0 && w.device_position >= 1;
  c.extra_in = registry.extra_layers_on != 0 && w.extra_layer_side >= 1;
  // An added layer takes precedence over the switched state, because such a window has a slot of
  // its own. For example, the window at index 2 with a device in reads slot 42, whatever its
  // smart_state; without added layers and unswitched, a window of type 3 reads slot 3.
  if (c.device_in || c.extra_in) c.slot = 40 + c.index;
  else if (smartCounts && w.smart_state == 2) c.slot = kCombinedSlot;
  else c.slot = w.window_type;
  // A device and an extra layer together still add only one position: two panes with either or
  // both give 3.
  c.positions = c.pane_count + (c.device_in || c.extra_in ? 1 : 0);
  // Only device_kind 1 that is actually in this hour uses the blind tables; other devices are read
  // from the slot by cosine.
  c.venetian = c.device_in && w.device_kind == 1;
  return c;
}

// The sign of the cosine is dropped, so sun from behind reads the same angle as sun from the
// front. Callers must therefore pick the front or back table themselves.
float cos_value(const BandTable& table, float cosIncidence) {
  return table_interp(table[1], kTableSteps, std::fabs(cosIncidence));
}

// Steps of the blind tables at the sun's direction: altitude A from the cos
// of the altitude e, azimuth Z from cos(incidence) = cos(altitude) cos(azimuth).
// A sun below the window's normal plane reads the rows below the table's
// horizon (negative A) rather than the mirrored rows above it.
struct BlindSteps {
  float a = 0.0f;
  float z = 0.0f;
};
// Keeps a step within the table. An acos of a negative cosine gives more than 90 degrees and would
// otherwise index past the last row.
float clamp_step(float s, float low) { return s < low ? low : (s > kSteps ? kSteps : s); }
BlindSteps blind_steps(float cosIncidence, float cosAltitude, bool below) {
  const float e = std::fmin(1.0f, std::fmax(-1.0f, cosAltitude));
  BlindSteps s;
  // The angle is scaled so that 90 degrees equals kTableSteps. A cosAltitude of 0.5 is 60 degrees,
  // giving a step of two thirds of kTableSteps, negated when the sun is below.
  const float a = clamp_step(kSteps * std::acos(e) / kHalfPi, 0.0f);
  s.a = below ? -a : a;
  // At an altitude of 90 degrees every azimuth is the same direction.
  if (e > 0.0f) {
    // Dividing out the altitude leaves the cosine of the azimuth: 0.25 / 0.5 = 0.5, or 60 degrees.
    // Rounding can push the ratio slightly above 1, where acos would return NaN, hence the limit.
    const float ratio = std::fmin(1.0f, std::fabs(cosIncidence) / e);
    s.z = clamp_step(kSteps * std::acos(ratio) / kHalfPi, 0.0f);
  }
  return s;
}

// Linear in each direction, no cross term; a step that falls on the last
// row or column reads no neighbour beyond it.
float blind_value(const AltAzTable& table, BlindSteps s) {
  // The altitude step can be negative, so it is rounded down, not toward zero. Step -2.3 gives a0
  // = -3 and fa = 0.7, which interpolates from row -3 up to row -2; rounding toward zero would
  // give a negative fa and lose the interpolation.
  const int a0 = to_int_floor(s.a, "the altitude step of a blind table");
  const int z0 = to_int(s.z, "the azimuth step of a blind table");
  const float fa = s.a - static_cast<float>(a0);
  const float fz = s.z - static_cast<float>(z0);
  // Altitude steps run from -kTableSteps to kTableSteps, so the offset places the horizon in row
  // kTableSteps and the lowest step in row 0.
  const auto row = static_cast<std::size_t>(a0 + kTableSteps);
  const auto col = static_cast<std::size_t>(z0);
  const float v = table[row][col];
  float value = v;
  // At the last column fz is 0, so the test also keeps col + 1 inside the table.
  if (fz > 0.0f) value += fz * (table[row][col + 1] - v);
  if (fa > 0.0f && a0 < kTableSteps) value += fa * (table[row + 1][col] - v);
  return value;
}

const BlindWindowTables& blind_tables(const GlazingTables& tables, int index) {
  return tables.blind[static_cast<std::size_t>(index)];
}

// The face is chosen by the side number the caller passes, not by the sign of cosIncidence as
// direct_absorbed() does.
BeamOptics direct_optics(const GlazingTables& tables, const WindowRegistry& registry, int window_id, int side,
                         float cosIncidence, float cosAltitude, bool smartCounts, bool below) {
  const Configuration c = configuration(tables, registry, window_id, smartCounts);
  BeamOptics out;
  const bool front = outdoor_side(side);
  if (c.venetian) {
    // Blind tables are indexed by the window's registry index, while the cosine tables below are
    // indexed by c.slot; the two are not interchangeable.
    const BlindWindowTables& b = blind_tables(tables, c.index);
    const BlindSteps s = blind_steps(cosIncidence, cosAltitude, below);
    out.t = blind_value(front ? b.blind_win_t_front[1] : b.blind_win_t_back[1], s);
    out.r = blind_value(front ? b.blind_win_r_front[1] : b.blind_win_r_back[1], s);
    return out;
  }
  const WindowOptics& o = tables.optics[static_cast<std::size_t>(c.slot)];
  out.t = cos_value(front ? o.win_t_front : o.win_t_back, cosIncidence);
  out.r = cos_value(front ? o.win_r_front : o.win_r_back, cosIncidence);
  return out;
}

// Sets the absorbed heat of each layer position in use to fraction times irradiance, replacing
// what was there. Positions beyond c.positions are left as they were. A non-null hourValues
// matters only in the venetian branch.
void direct_absorbed(const GlazingTables& tables, WindowRegistry& registry, int window_id, float cosIncidence,
                     float cosAltitude, float irradiance, const float* hourValues, bool smartCounts, bool below) {
  const Configuration c = configuration(tables, registry, window_id, smartCounts);
  RegisteredWindow& w = registry.window(c.index);
  if (irradiance <= 0.0f) {
    // Without sun the layers are still cleared. Returning early without this would leave the
    // previous hour's heat for diffuse_absorbed() to add to.
    for (int k = 1; k <= c.positions; ++k) w.layer_absorbed[static_cast<std::size_t>(k)] = 0.0f;
    return;
  }
  const bool front = cosIncidence >= 0.0f;  // the sun in front of the window
  if (c.venetian) {
    const BlindWindowTables& b = blind_tables(tables, c.index);
    const BlindSteps s = blind_steps(cosIncidence, cosAltitude, below);
    for (int k = 1; k <= c.positions; ++k) {
      const auto ki = static_cast<std::size_t>(k);
      float fraction = blind_value(front ? b.blind_win_abs_front[ki][1] : b.blind_win_abs_back[ki][1], s);
      // A positive hour value replaces the table's fraction, while zero or less keeps it. The hour
      // values count from 0 and the layers from 1, hence k - 1. With 500 of irradiance, a table
      // fraction of 0.12 gives 60, and an hour value of 0.2 gives 100 instead.
      if (hourValues != nullptr && hourValues[k - 1] > 0.0f) fraction = hourValues[k - 1];
      w.layer_absorbed[ki] = fraction * irradiance;
    }
    return;
  }
  const WindowOptics& o = tables.optics[static_cast<std::size_t>(c.slot)];
  for (int k = 1; k <= c.positions; ++k) {
    const auto ki = static_cast<std::size_t>(k);
    w.layer_absorbed[ki] = cos_value(front ? o.win_abs_front[ki] : o.win_abs_back[ki], cosIncidence) * irradiance;
  }
}

// Adds the diffuse share to what direct_absorbed() stored. Calling it twice in one hour counts the
// diffuse heat twice, and calling it before the direct function loses it.
void diffuse_absorbed(const GlazingTables& tables, WindowRegistry& registry, int window_id, float outdoorDiffuse,
                      float roomDiffuse, const float* hourValues, bool smartCounts) {
  const Configuration c = configuration(tables, registry, window_id, smartCounts);
  RegisteredWindow& w = registry.window(c.index);
  // Diffuse light has no sun direction, so even a window with a venetian blind reads its slot's
  // optics here and not the blind tables.
  const WindowOptics& o = tables.optics[static_cast<std::size_t>(c.slot)];
  for (int k = 1; k <= c.positions; ++k) {
    const auto ki = static_cast<std::size_t>(k);
    float front = o.win_ad_front[ki][1];
    float back = o.win_ad_back[ki][1];
    // The front value alone decides for both faces: once it is positive, the back value is taken
    // from the second half of the array too, even if it is zero.
    if (hourValues != nullptr && hourValues[k - 1] > 0.0f) {
      front = hourValues[k - 1];
      back = hourValues[kLayerSlots + k - 1];
    }
    // For example, front 0.1 with 200 outdoors and back 0.05 with 40 from the room adds 20 + 2 =
    // 22.
    w.layer_absorbed[ki] += front * outdoorDiffuse + back * roomDiffuse;
  }
}

// The glass a pane shows: a switchable pane in its switched state shows the
// switched-state entry that the library holds right after it.
const GlassType& pane_glass(const GlazingTables& tables, int glassIndex, int smartState, bool shiftAllowed) {
  if (glassIndex < 0 || glassIndex > kMaxGlassTypes) {
    stop(" Window optics: glass number " + std::to_string(glassIndex) + " is outside the library's table");
  }
  const GlassType& glass = tables.glass[static_cast<std::size_t>(glassIndex)];
  // All three conditions are needed to move to the next entry; the sign of glass_code does not
  // matter. With the shift allowed and smartState 2, glass 7 with code -5 yields entry 8.
  if (!shiftAllowed || smartState != 2 || std::abs(glass.glass_code) != 5) return glass;
  // The array may be larger than the loaded library, so the next entry is checked against
  // glass_count, not against the array size.
  if (glassIndex + 1 > tables.glass_count) {
    stop(" Window optics: switchable glass " + glass.glass_name + " has no switched-state entry after it");
  }
  return tables.glass[static_cast<std::size_t>(glassIndex + 1)];
}

// Emittance of the outer face of pane `pane` (its front, or its back when turned) or of its inner face.
float pane_emittance(const GlazingTables& tables, int windowType, int pane, bool outerFace, int smartState,
                     bool shiftAllowed) {
  const WindowType& type = tables.window_types[static_cast<std::size_t>(windowType)];
  // Callers pass layer_count as the number of the innermost pane. With no panes that would be pane
  // 0, which is not a pane, so the run stops first.
  if (type.layer_count < 1) {
    stop(" Window optics: " + std::string("window type ") + std::to_string(windowType) + " (" + type.type_name +
         ") has no panes");
  }
  const GlassType& glass =
      pane_glass(tables, type.layer_glass[static_cast<std::size_t>(pane)], smartState, shiftAllowed);
  const bool turned = type.layer_turned[static_cast<std::size_t>(pane)] >= 1;
  // Turning a pane swaps its faces, so the front value applies when exactly one of the two flags
  // is set: the outer face of an unturned pane, or the inner face of a turned one.
  return outerFace != turned ? glass.emissivity_front : glass.emissivity_back;
}

// Takes transmittance and reflectances from the slot, then finds the emittance of each outermost
// surface separately, since an added layer may cover the glass there. It reads the registry's
// neighbour_exchange and extra layer emittances without computing them, so they must already be
// set.
DiffuseOptics diffuse_optics(const GlazingTables& tables, const WindowRegistry& registry, int window_id,
                             bool smartCounts) {
  const Configuration c = configuration(tables, registry, window_id, smartCounts);
  const RegisteredWindow& w = registry.window(c.index);
  const WindowOptics& o = tables.optics[static_cast<std::size_t>(c.slot)];
  DiffuseOptics out;
  out.td = o.win_td_front[1];
  out.rd_front = o.win_rd_front[1];
  out.rd_back = o.win_rd_back[1];
  const int smart = smartCounts ? w.smart_state : 0;
  const int n = c.pane_count;
  // A device at position 1 lies outside the first pane and is preferred over an extra layer on the
  // same side. A device between panes matches neither this test nor the one for the inner side, so
  // the glass itself then decides.
  if (registry.device_layers_on != 0 && w.device_position == 1) {
    out.emit_out = w.neighbour_exchange[kExchangeOuterDevice] + w.neighbour_exchange[kExchangeOuterInner];
  } else if (registry.extra_layers_on != 0 && w.extra_layer_side == 1) {
    out.emit_out = w.extra_layer_emit_out;
  } else {
    out.emit_out = pane_emittance(tables, w.window_type, 1, true, smart, true);
  }
  // Position n + 1 is the one inside the innermost pane: 3 for a window of two panes.
  if (registry.device_layers_on != 0 && w.device_position == n + 1) {
    out.emit_in = w.neighbour_exchange[kExchangeDeviceInner] + w.neighbour_exchange[kExchangeOuterInner];
  } else if (registry.extra_layers_on != 0 && w.extra_layer_side == 2) {
    out.emit_in = w.extra_layer_emit_in;
  } else {
    // The innermost pane may use its switched-state entry only when it is also the first pane. In
    // a window of several panes, pane 1 alone switches for emittance.
    out.emit_in = pane_emittance(tables, w.window_type, n, false, smart, n == 1);
  }
  return out;
}

std::size_t grid_index(int row, int col, int columns) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(col);
}

// Checked before the interpolation, whose span accesses have no bounds check of their own. n is
// tested first because a negative n would turn into a huge size in the cast. A grid of n = 10
// steps has 11 columns, so 21 rows need 231 values.
void require_grid(std::span<const float> table, int n, std::size_t rows, const char* routine) {
  if (n < 1) stop(std::string(" ") + routine + ": " + std::to_string(n) + " steps, must be at least 1");
  const std::size_t need = rows * (static_cast<std::size_t>(n) + 1);
  if (table.size() < need) {
    stop(std::string(" ") + routine + ": table of " + std::to_string(table.size()) + " values, needs " +
         std::to_string(need));
  }
}

}  // namespace

BeamOptics window_direct_optics(const GlazingTables& tables, const WindowRegistry& registry, int window_id,
                                int side, float cos_incidence, float cos_altitude, bool sun_below_normal_plane) {
  return direct_optics(tables, registry, window_id, side, cos_incidence, cos_altitude, true, sun_below_normal_plane);
}

// Ignores the switched state and always treats the sun as not below the normal plane, so blind
// tables are read at non-negative altitude steps only.
BeamOptics window_direct_optics_early(const GlazingTables& tables, const WindowRegistry& registry, int window_id,
                                      int side, float cos_incidence, float cos_altitude) {
  return direct_optics(tables, registry, window_id, side, cos_incidence, cos_altitude, false, false);
}

// Reads the blind tables whether or not device layers are switched on for the hour. It needs only
// a device of kind 1 with a position, and stops the run otherwise.
BlindBeamOptics blind_window_direct(const GlazingTables& tables, const WindowRegistry& registry, int window_id,
                                    int side, float cos_incidence, float cos_altitude, bool sun_below_normal_plane) {
  const Configuration c = configuration(tables, registry, window_id, true);
  const RegisteredWindow& w = registry.window(c.index);
  if (w.device_kind != 1 || w.device_position < 1) {
    stop(" Window optics: window " + std::to_string(window_id) + " has no venetian-blind layer");
  }
  const BlindWindowTables& b = blind_tables(tables, c.index);
  const BlindSteps s = blind_steps(cos_incidence, cos_altitude, sun_below_normal_plane);
  const bool front = outdoor_side(side);
  BlindBeamOptics out;
  out.t = blind_value(front ? b.blind_win_t_front[1] : b.blind_win_t_back[1], s);
  out.r = blind_value(front ? b.blind_win_r_front[1] : b.blind_win_r_back[1], s);
  // Counts the panes plus the blind directly, because c.positions would leave the blind out while
  // device layers are off. The second limit keeps the index within the layer positions; entries
  // not reached keep their initial value.
  for (int k = 1; k <= c.pane_count + 1 && k <= kMaxLayerPositions; ++k) {
    const auto ki = static_cast<std::size_t>(k);
    out.absorbed[ki] = blind_value(front ? b.blind_win_abs_front[ki][1] : b.blind_win_abs_back[ki][1], s);
  }
  return out;
}

void window_direct_absorbed(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                            float cos_incidence, float cos_altitude, float irradiance, bool sun_below_normal_plane) {
  direct_absorbed(tables, registry, window_id, cos_incidence, cos_altitude, irradiance, nullptr, true,
                  sun_below_normal_plane);
}

void window_direct_absorbed_early(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                                  float cos_incidence, float cos_altitude, float irradiance) {
  direct_absorbed(tables, registry, window_id, cos_incidence, cos_altitude, irradiance, nullptr, false, false);
}

// Takes one value per layer slot, with the value for layer 1 at index 0.
void window_direct_absorbed_hourly(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                                   float cos_incidence, float cos_altitude, float irradiance,
                                   std::span<const float, kLayerSlots> hour_values, bool sun_below_normal_plane) {
  direct_absorbed(tables, registry, window_id, cos_incidence, cos_altitude, irradiance, hour_values.data(), true,
                  sun_below_normal_plane);
}

void window_diffuse_absorbed(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                             float outdoor_diffuse, float room_diffuse) {
  diffuse_absorbed(tables, registry, window_id, outdoor_diffuse, room_diffuse, nullptr, true);
}

void window_diffuse_absorbed_early(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                                   float outdoor_diffuse, float room_diffuse) {
  diffuse_absorbed(tables, registry, window_id, outdoor_diffuse, room_diffuse, nullptr, false);
}

// The first kLayerSlots values are for the front face, the next kLayerSlots for the back, in the
// same layer order.
void window_diffuse_absorbed_hourly(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                                    float outdoor_diffuse, float room_diffuse,
                                    std::span<const float, 2 * kLayerSlots> hour_values) {
  diffuse_absorbed(tables, registry, window_id, outdoor_diffuse, room_diffuse, hour_values.data(), true);
}

DiffuseOptics window_diffuse_optics(const GlazingTables& tables, const WindowRegistry& registry, int window_id) {
  return diffuse_optics(tables, registry, window_id, true);
}

DiffuseOptics window_diffuse_optics_early(const GlazingTables& tables, const WindowRegistry& registry,
                                          int window_id) {
  return diffuse_optics(tables, registry, window_id, false);
}

// Gives separate optics for the upper and lower part, ignoring the switched state. Each part falls
// back on the undivided values independently of the other.
SplitDiffuseOptics window_split_diffuse_optics(const GlazingTables& tables, const WindowRegistry& registry,
                                               int window_id) {
  const Configuration c = configuration(tables, registry, window_id, false);
  const WindowOptics& o = tables.optics[static_cast<std::size_t>(c.slot)];
  SplitDiffuseOptics out;
  // A positive transmittance is the sign that this part has its own values. If it is 0, the
  // reflectances are replaced along with it, so the three never mix the two sources.
  const bool upper = o.win_td_front_upper[1] > 0.0f;
  out.td_upper = upper ? o.win_td_front_upper[1] : o.win_td_front[1];
  out.rd_front_upper = upper ? o.win_rd_front_upper[1] : o.win_rd_front[1];
  out.rd_back_upper = upper ? o.win_rd_back_upper[1] : o.win_rd_back[1];
  const bool lower = o.win_td_front_lower[1] > 0.0f;
  out.td_lower = lower ? o.win_td_front_lower[1] : o.win_td_front[1];
  out.rd_front_lower = lower ? o.win_rd_front_lower[1] : o.win_rd_front[1];
  out.rd_back_lower = lower ? o.win_rd_back_lower[1] : o.win_rd_back[1];
  return out;
}

DiffuseOptics window_type_optics(const GlazingTables& tables, int window_type) {
  if (window_type < 1 || window_type > kMaxWindowTypes || window_type > tables.window_type_count) {
    stop(" Window optics: window type " + std::to_string(window_type) + " is not in the library (1 to " +
         std::to_string(tables.window_type_count) + ")");
  }
  // Called before the optics are read below, and only after the range check, as the type number is
  // used as an index.
  complete_window_type_optics(tables, window_type);
  const WindowOptics& o = tables.optics[static_cast<std::size_t>(window_type)];
  const int n = tables.window_types[static_cast<std::size_t>(window_type)].layer_count;
  DiffuseOptics out;
  out.td = o.win_td_front[1];
  out.rd_front = o.win_rd_front[1];
  out.rd_back = o.win_rd_back[1];
  // A library type has no hour and no switched state, so each pane's own glass entry is used, and
  // no added layer can cover the faces.
  out.emit_out = pane_emittance(tables, window_type, 1, true, 0, false);
  out.emit_in = pane_emittance(tables, window_type, n, false, 0, false);
  return out;
}

// Interpolates in a table whose columns cover x from 0 to 1 and whose rows cover y from -1 to 1,
// with y = 0 in row n. Arguments outside are moved to the nearest edge. As in blind_value(), the
// two directions are added without a cross term.
float table_interp2(std::span<const float> table, int n, float x, float y) {
  require_grid(table, n, 2 * static_cast<std::size_t>(n) + 1, "table_interp2");
  const int columns = n + 1;
  const float xs = std::fmin(1.0f, std::fmax(0.0f, x)) * static_cast<float>(n);
  const float ys = std::fmin(1.0f, std::fmax(-1.0f, y)) * static_cast<float>(n);
  const int i = to_int(xs, "the column of a two-way table");
  const int k = to_int(ys, "the row of a two-way table");  // toward zero
  auto v = [&](int row, int col) { return table[grid_index(row + n, col, columns)]; };
  const float base = v(k, i);
  float value = base;
  const float fx = xs - static_cast<float>(i);
  if (fx > 0.0f) value += fx * (v(k, i + 1) - base);
  // Since k is cut toward zero, a negative y has its neighbour one row lower. With n = 10 and y =
  // -0.33, ys is -3.3, k is -3 and fy is 0.3, so the value moves 0.3 of the way from stored row 7
  // to row 6. At y = -1 fy is 0 and no row before the first is read.
  if (ys >= 0.0f) {
    const float fy = ys - static_cast<float>(k);
    if (fy > 0.0f) value += fy * (v(k + 1, i) - base);
  } else {
    const float fy = static_cast<float>(k) - ys;
    if (fy > 0.0f) value += fy * (v(k - 1, i) - base);
  }
  return value;
}

// The same method for y from 0 to 1, so rows start at 0 without an offset. With n = 4, x = 0.3 and
// y = 0.9 the steps are 1.2 and 3.6: the base is row 3, column 1, plus 0.2 of the difference to
// column 2 and 0.6 of that to row 4.
float table_interp01(std::span<const float> table, int n, float x, float y) {
  require_grid(table, n, static_cast<std::size_t>(n) + 1, "table_interp01");
  const int columns = n + 1;
  const float xs = std::fmin(1.0f, std::fmax(0.0f, x)) * static_cast<float>(n);
  const float ys = std::fmin(1.0f, std::fmax(0.0f, y)) * static_cast<float>(n);
  const int i = to_int(xs, "the column of a two-way table");
  const int k = to_int(ys, "the row of a two-way table");
  auto v = [&](int row, int col) { return table[grid_index(row, col, columns)]; };
  const float base = v(k, i);
  float value = base;
  const float fx = xs - static_cast<float>(i);
  if (fx > 0.0f) value += fx * (v(k, i + 1) - base);
  const float fy = ys - static_cast<float>(k);
  if (fy > 0.0f) value += fy * (v(k + 1, i) - base);
  return value;
}

void stop_with_message(EngineRun& run, int unit, std::string_view text) {
  // Only spaces are trimmed. A text that is empty or all spaces has no first character, and substr
  // would throw on npos, so it becomes an empty message instead.
  const auto first = text.find_first_not_of(' ');
  const std::string trimmed =
      first == std::string_view::npos ? std::string() : std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
  // The stop itself writes its message to the listing; another unit gets the line here.
  if (unit != kListingUnit) run.units.writeRecord(unit, trimmed);
  stop(trimmed);
}

}  // namespace enginelib
