// The registered window: registration, added layers and the hourly switches.
#include "enginelib/window_registry.h"

#include "enginelib/checked_int.h"
#include "enginelib/run.h"
#include "enginelib/window_optics.h"
#include "window_model_shared.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace enginelib {

namespace {

// Goes by the type number stored on the registered window, so that field must be filled before a
// function below asks for the panes.
const WindowType& type_of(const GlazingTables& tables, const RegisteredWindow& window) {
  return tables.window_types.at(static_cast<std::size_t>(window.window_type));
}

const GlassType& glass_of(const GlazingTables& tables, int glass) {
  return tables.glass.at(static_cast<std::size_t>(glass));
}

// Long-wave emittance of the outward face of pane l: its front, or its back
// when the pane is turned round.
float pane_front_emittance(const GlazingTables& tables, const WindowType& type, int l) {
  const GlassType& g = glass_of(tables, type.layer_glass[l]);
  return type.layer_turned[l] != 0 ? g.emissivity_back : g.emissivity_front;
}

// Long-wave emittance of the room-side face of pane l.
float pane_back_emittance(const GlazingTables& tables, const WindowType& type, int l) {
  const GlassType& g = glass_of(tables, type.layer_glass[l]);
  return type.layer_turned[l] != 0 ? g.emissivity_front : g.emissivity_back;
}

// The range check must come first, because the pane check uses the number as an index. At least
// one pane is required since later steps read the first layer without asking whether it exists.
void check_window_type(const GlazingTables& tables, int window_type) {
  if (window_type < 1 || window_type > tables.window_type_count) {
    stop(" Window type " + std::to_string(window_type) + " is not in the window library (types 1 to " +
         std::to_string(tables.window_type_count) + ")");
  }
  if (tables.window_types.at(static_cast<std::size_t>(window_type)).layer_count < 1) {
    stop(" Window type " + std::to_string(window_type) + " has no panes, it needs at least one");
  }
}

// Positions count from outdoors: 1 lies in front of pane 1, c between panes c - 1 and c, and n + 1
// on the room side of the last pane. Double glazing thus takes 1, 2 or 3, and 4 stops. Values
// below 1 pass, since callers treat them as "no device" and return before coming here.
void check_device_position(const RegisteredWindow& window, int n, int position) {
  if (position > n + 1) {
    stop(" Window " + std::to_string(window.window_id) + ": device position " + std::to_string(position) +
         " for a window of " + std::to_string(n) + " panes, must be 1 to " + std::to_string(n + 1));
  }
}

// The highest slot a rearrangement writes must be one of the six.
void check_slot(const RegisteredWindow& window, int slot) {
  if (slot > kLayerSlots) {
    stop(" Window " + std::to_string(window.window_id) + ": its layers need " + std::to_string(slot) +
         " layer slots, there are " + std::to_string(kLayerSlots));
  }
}

}  // namespace

// Setting the count to 0 is enough to forget the windows: window_index looks no further than
// window_count, so values left in the entries are not found.
void clear_window_registry(WindowRegistry& registry) {
  registry.window_count = 0;
  registry.extra_layers_on = 0;
}

// Turns a window id into the entry number, counted from 1. An unknown id ends in stop(), so
// callers use the result without testing it.
int window_index(const WindowRegistry& registry, int window_id) {
  for (int j = 1; j <= registry.window_count; ++j) {
    if (registry.window(j).window_id == window_id) return j;
  }
  stop(" Window " + std::to_string(window_id) + " is not registered");
}

// The first pane from outdoors with code 0 or a magnitude above 3 decides the result. Magnitude 4
// gives configuration 2, the others give 3, together with that pane's number. Codes 2, 5, 3 return
// {3, 2}. If no pane qualifies the result is {1, n + 1}, a layer number just past the last pane.
WindowConfiguration window_configuration(const GlazingTables& tables, int window_type) {
  const WindowType& type = tables.window_types.at(static_cast<std::size_t>(window_type));
  const int n = type.layer_count;
  for (int l = 1; l <= n; ++l) {
    const int code = glass_of(tables, type.layer_glass[l]).glass_code;
    if (code == 0 || std::abs(code) > 3) {
      return {std::abs(code) == 4 ? 2 : 3, l};
    }
  }
  return {1, n + 1};
}

int register_window_entry(WindowRegistry& registry, const GlazingTables& tables, int window_id, int window_type,
                          float height_ft, float width_ft, float tilt_rad) {
  check_window_type(tables, window_type);
  complete_window_type_optics(tables, window_type);
  int j = 0;
  // An id that is already present keeps its entry, so registering it again overwrites that window
  // and works even when the registry is full.
  for (int i = 1; i <= registry.window_count; ++i) {
    if (registry.window(i).window_id == window_id) j = i;
  }
  if (j == 0) {
    if (registry.window_count >= kMaxRegisteredWindows) {
      stop(" Window " + std::to_string(window_id) + " cannot be registered: there is room for one window and window " +
           std::to_string(registry.window(1).window_id) + " is registered");
    }
    // Entries count from 1, so the count after the increment is also the number of the new entry.
    j = ++registry.window_count;
  }
  RegisteredWindow& w = registry.window(j);
  w.window_type = window_type;
  w.window_id = window_id;
  w.window_height = height_ft;
  w.window_width = width_ft;
  // Zero means "none" for both side and position. Registering a window again therefore drops its
  // added layer and its device, and they have to be set anew afterwards.
  w.extra_layer_side = 0;
  w.device_position = 0;
  w.device_kind = 0;
  w.window_tilt = tilt_rad;

  // Start temperatures evenly spread between 32 and 68 F.
  const int n = type_of(tables, w).layer_count;
  // Clears the slots beyond the panes too, so an entry reused for a type with fewer panes keeps no
  // old temperatures there.
  w.layer_temperature.fill(0.0f);
  for (int m = 1; m <= n; ++m) {
    // Dividing by n + 1 leaves the end temperatures to the surroundings: two panes start at 32 +
    // 36/3 = 44 and 32 + 72/3 = 56 F.
    w.layer_temperature[m] = 32.0f + static_cast<float>(m) * 36.0f / static_cast<float>(n + 1);
  }
  return j;
}

int register_window(WindowRegistry& registry, const GlazingTables& tables, int window_id, int window_type,
                    float height_ft, float width_ft, float tilt_rad) {
  const int j = register_window_entry(registry, tables, window_id, window_type, height_ft, width_ft, tilt_rad);
  RegisteredWindow& w = registry.window(j);
  // Configuration 3 also comes from a pane with code 0, so this test is wider than that of
  // switchable_layer, which accepts magnitude 5 alone.
  if (window_configuration(tables, window_type).configuration == 3) {
    w.smart_state = 1;
    registry.smart_switched = 0;
  } else {
    w.smart_state = 0;
    // The value -1 keeps smart_state equal to smart_switched + 1, the relation set_smart_state
    // relies on: -1 with 0 here, 0 with 1 in the branch above.
    registry.smart_switched = -1;
  }

  const int n = type_of(tables, w).layer_count;
  const int setting = registry.settings.vent_gap_setting;
  if (setting == 0) {
    registry.vent_gap_position = -1;
    registry.vent_gap_position_now = -1;
  } else {
    // A gap after pane n would have no pane behind it. Double glazing accepts 1 and -1, a single
    // pane accepts -1 alone.
    if (setting < -1 || setting >= n) {
      stop(" Window " + std::to_string(window_id) + ": ventilated gap after pane " + std::to_string(setting) +
           ", the window type has " + std::to_string(n) + " panes (the gap must lie after pane 1 to " +
           std::to_string(n - 1) + ", or be -1 behind an exterior device)");
    }
    registry.vent_gap_position = setting;
    registry.vent_gap_position_now = setting;
    if (setting > 0) {
      // The slot after the panes starts at the mean of the two panes around the gap. Double
      // glazing at 44 and 56 F with setting 1 gets 50 F in slot 3. The range check above
      // guarantees that pane setting + 1 exists.
      check_slot(w, n + 1);
      w.layer_temperature[n + 1] = (w.layer_temperature[setting] + w.layer_temperature[setting + 1]) / 2.0f;
    }
  }
  w.vent_openings_set = false;
  return j;
}

// Reads what is stored on the window, so callers store the new layer first and call this
// afterwards. Both kinds go in together: adding an extra layer to a window that has a device
// passes on the device as well.
WindowLayerAdditions layer_additions(const RegisteredWindow& window) {
  WindowLayerAdditions a;
  a.extra_layer_side = window.extra_layer_side;
  a.extra_layer_t = window.extra_layer_t;
  a.extra_layer_af = window.extra_layer_af;
  a.extra_layer_ab = window.extra_layer_ab;
  a.device_position = window.device_position;
  a.device_solar = window.device_solar;
  a.device_block = window.device_block;
  return a;
}

void add_device_layer(EngineRun& run, WindowRegistry& registry, GlazingTables& tables, int window_id, int position,
                      float gap_mm, int spare, const DeviceBlock& block, const std::array<float, 6>& solar,
                      const std::array<float, 6>& longwave) {
  const int j = window_index(registry, window_id);
  RegisteredWindow& w = registry.window(j);
  // Stored before the early return, so a position below 1 takes the device out of use;
  // device_layer_position and shift_window_layers then find no device to place.
  w.device_position = position;
  if (position < 1) return;
  check_device_position(w, type_of(tables, w).layer_count, position);
  w.device_gap = to_int(gap_mm, "the gap of the device layer (mm)");  // truncation toward zero
  // The kind tells device_layer_position which long-wave values to read: 1 takes blind_longwave,
  // anything else takes device_longwave.
  w.device_kind = 2;
  w.device_spare = spare;
  w.device_block = block;
  w.device_solar = solar;
  w.device_longwave = longwave;
  // Called for the exchange factors it stores on the window; the returned position is not needed.
  // It reads position, kind and long-wave values from the window, so these must be stored before.
  device_layer_position(registry, tables, j);
  const WindowLayerAdditions additions = layer_additions(w);
  window_angle_optics(run, tables, &additions, w.window_type, j + 40);
}

void add_venetian_layer(EngineRun&, WindowRegistry& registry, GlazingTables& tables, int window_id, int position,
                        const std::array<float, 4>& geometry, const std::array<float, 10>& slat_values,
                        const std::array<float, 6>& slat_longwave, const VenetianBlindModel& blind) {
  const int j = window_index(registry, window_id);
  RegisteredWindow& w = registry.window(j);
  w.blind_geometry = geometry;
  w.slat_values = slat_values;
  w.slat_longwave = slat_longwave;
  w.device_position = position;
  w.device_kind = 1;
  if (position < 1) return;
  check_device_position(w, type_of(tables, w).layer_count, position);
  // Both functions are optional for the caller but are needed together here, so they are tested
  // before either one runs.
  if (!blind.layer_optics || !blind.window_optics) {
    stop(" Window " + std::to_string(window_id) +
         ": a venetian-blind layer needs the blind optics model, which this program does not provide");
  }
  // The blind model has to run before the exchange factors are worked out: device_layer_position
  // reads blind_longwave for kind 1, and this function does not fill that field itself.
  blind.layer_optics(w, j);
  device_layer_position(registry, tables, j);
  blind.window_optics(w, j, j + 40);
}

std::array<float, kNeighbourExchanges> neighbour_exchange_factors(const std::array<float, 6>& longwave, float e1, float e2) {
  const float tau_f = longwave[0], rho_f = longwave[1], eps_f = longwave[2];
  const float tau_b = longwave[3], rho_b = longwave[4], eps_b = longwave[5];
  const float r1 = 1.0f - e1;
  const float r2 = 1.0f - e2;
  // Dividing by k1 or k2 sums the endless bounces between one face of the device and the surface
  // it looks at. The divisor reaches 0 when both reflect fully.
  const float k1 = 1.0f - rho_f * r1;
  const float k2 = 1.0f - rho_b * r2;
  // A perfect reflector facing a surface that emits nothing: no exchange is defined.
  if (k1 <= 0.0f || k2 <= 0.0f) {
    stop(" Device layer: long-wave exchange is undefined, a fully reflecting face of the device faces a surface of "
         "emittance 0");
  }
  // Adds the path through the device to the opposite surface and back. With transmittances and
  // reflectances of 0.2 and r1 = r2 = 0.5, k2 is 0.9 and d1 is 1 - 0.5 * (0.2 + 0.04 * 0.5 / 0.9)
  // = 0.889.
  const float d1 = 1.0f - r1 * (rho_f + tau_f * tau_b * r2 / k2);
  const float d2 = 1.0f - r2 * (rho_b + tau_f * tau_b * r1 / k1);
  // Can fail although k1 and k2 passed: with transmittances and reflectances of 0.5 and both
  // surfaces at emittance 0, k2 is 0.5 and d1 is 1 - (0.5 + 0.25 / 0.5) = 0.
  if (d1 <= 0.0f || d2 <= 0.0f) {
    stop(" Device layer: long-wave exchange is undefined, radiation is reflected between the device and a surface of "
         "emittance 0 without loss");
  }
  return {e1 * (eps_f + tau_b * eps_b * r2 / k2) / d1,  // outer neighbour to device
          e2 * (eps_b + tau_f * eps_f * r1 / k1) / d2,  // device to inner neighbour
          e1 * e2 * tau_f / (k1 * d2)};                 // outer to inner neighbour through the device
}

int device_layer_position(WindowRegistry& registry, const GlazingTables& tables, int index) {
  RegisteredWindow& w = registry.window(index);
  const WindowType& type = type_of(tables, w);
  const int n = type.layer_count;
  const int c = w.device_position;
  // Without a device the exchange factors on the window are left as they were.
  if (c < 1) return c;
  check_device_position(w, n, c);
  float e1 = 1.0f;  // the outdoor environment
  float e2 = 1.0f;  // the room
  // The neighbours are the room-side face of pane c - 1 and the outward face of pane c. Position 1
  // has no pane outside it and position n + 1 none inside it, so there the value 1 stays.
  if (c > 1) e1 = pane_back_emittance(tables, type, c - 1);
  if (c <= n) e2 = pane_front_emittance(tables, type, c);
  const std::array<float, 6>& lw = w.device_kind == 1 ? w.blind_longwave : w.device_longwave;
  w.neighbour_exchange = neighbour_exchange_factors(lw, e1, e2);
  return c;
}

void set_window_extra_layer(EngineRun& run, WindowRegistry& registry, GlazingTables& tables, int window_id, int side,
                            float conductance_per_area, float t, float af, float ab, float emit_out, float emit_in) {
  const int j = window_index(registry, window_id);
  RegisteredWindow& w = registry.window(j);
  // Side 0 or less switches the layer off and leaves its other values untouched.
  w.extra_layer_side = side;
  if (side < 1) return;
  if (side > 2) {
    stop(" Window " + std::to_string(window_id) + ": additional layer on side " + std::to_string(side) +
         ", must be 1 (outer side) or 2 (inner side)");
  }
  // The conductance is given per area and scaled here to the whole window, so the window must be
  // registered with its size first. A value of 2 on a window of 4 by 3 ft gives 24.
  w.extra_layer_ua = conductance_per_area * w.window_height * w.window_width;
  w.extra_layer_t = t;
  w.extra_layer_af = af;
  w.extra_layer_ab = ab;
  w.extra_layer_emit_out = emit_out;
  w.extra_layer_emit_in = emit_in;
  const WindowLayerAdditions additions = layer_additions(w);
  window_angle_optics(run, tables, &additions, w.window_type, j + 40);
}

void smart_window_states(EngineRun& run, WindowRegistry& registry, GlazingTables& tables, int window_id) {
  complete_all_window_type_optics(tables);  // before a pane of a type changes
  const int j = window_index(registry, window_id);
  RegisteredWindow& w = registry.window(j);
  WindowType& type = tables.window_types.at(static_cast<std::size_t>(w.window_type));
  const int layer = switchable_layer(tables, w.window_type);
  const int g = layer > 0 ? type.layer_glass[layer] : 0;
  // The switched state is the library entry directly after the normal one, again with code 5 or
  // -5: glass 7 needs entry 8. Checked before the type is changed, so a stop here leaves the
  // tables as they were.
  if (layer > 0 && (g + 1 > tables.glass_count || std::abs(glass_of(tables, g + 1).glass_code) != 5)) {
    stop(" Switchable glass '" + glass_of(tables, g).glass_name +
         "' has no entry for its switched state after it in the window library");
  }

  w.smart_state = 2;
  registry.smart_switched = 1;
  // The type entry in the tables is shared, so other windows of this type would see the switched
  // glass too until it is put back.
  if (layer > 0) type.layer_glass[layer] = g + 1;
  // The layer gets its own glass back whatever the optics do.
  struct Restore {
    WindowType& type;
    int layer, glass;
    // Runs when the function ends, also when an exception leaves it. With layer 0 nothing was
    // exchanged and nothing is put back.
    ~Restore() {
      if (layer > 0) type.layer_glass[layer] = glass;
    }
  } restore{type, layer, g};
  // No added layers are passed, and the slot differs from the j + 40 used for windows with a
  // device or extra layer.
  window_angle_optics(run, tables, nullptr, w.window_type, kCombinedSlot);
  w.smart_state = 1;
  registry.smart_switched = 0;
}

// Gives the outermost pane with code 5 or -5, or 0 when the type has none, which
// smart_window_states takes as "leave the panes alone".
int switchable_layer(const GlazingTables& tables, int window_type) {
  const WindowType& type = tables.window_types.at(static_cast<std::size_t>(window_type));
  for (int l = 1; l <= type.layer_count; ++l) {
    if (std::abs(glass_of(tables, type.layer_glass[l]).glass_code) == 5) return l;
  }
  return 0;
}

void set_smart_state(WindowRegistry& registry, int window_id, bool switched) {
  RegisteredWindow& w = registry.window(window_index(registry, window_id));
  registry.smart_switched = switched ? 1 : 0;
  w.smart_state = registry.smart_switched + 1;
}

// Opens a slot for the device of window 1 by moving the temperatures from its position on one
// place inward. Switching off changes the flag and the gap position and leaves the temperatures
// where they are.
void shift_window_layers(WindowRegistry& registry, const GlazingTables& tables, bool on) {
  if (registry.window_count < 1) return;
  RegisteredWindow& w = registry.window(1);
  const int n = type_of(tables, w).layer_count;
  const int c = w.device_position;
  const int setting = registry.settings.vent_gap_setting;
  auto& t = w.layer_temperature;

  if (!on) {
    registry.device_layers_on = 0;
    // With setting -1 the ventilated gap exists by virtue of the device, so it goes when the
    // device goes. Other settings return to the gap position counted without the device.
    if (setting == -1) {
      registry.vent_gap_position = -1;
      registry.vent_gap_position_now = -1;
    } else {
      registry.vent_gap_position_now = registry.vent_gap_position;
    }
    return;
  }

  if (c < 1) {
    // No device layer to put in place: the slots stay as they are.
    registry.device_layers_on = 1;
    registry.vent_gap_position_now = registry.vent_gap_position;
    return;
  }

  // The gap behind the device starts at the temperature of pane 1. Position 0 must be set before
  // last is worked out, because it makes the gap slot n + 1 move along with the panes.
  if (setting == -1) {
    check_slot(w, n + 1);
    t[n + 1] = t[1];
    registry.vent_gap_position = 0;
  }
  const int last = registry.vent_gap_position >= 0 ? n + 1 : n;
  // Position 1 moves the slots twice and so writes one slot further. Four panes with a ventilated
  // gap give last = 5 and would need slot 7, which stops before a temperature is moved.
  check_slot(w, c == 1 ? last + 2 : last + 1);
  // Runs from the inner end outward so that a slot is copied before it is overwritten.
  for (int m = last; m >= c; --m) t[m + 1] = t[m];
  if (c == 1) {
    for (int m = last + 1; m >= 1; --m) t[m + 1] = t[m];
  } else if (c <= n) {
    // A device between panes starts midway between its neighbours: panes at 44 and 56 F with
    // position 2 become 44, 50, 56.
    t[c] = (t[c - 1] + t[c + 1]) / 2.0f;
  } else {
    t[c] = t[c - 1];
  }

  registry.device_layers_on = 1;
  // The gap number counts layers from outdoors, so it rises by one when the device lies outside
  // the gap. Gap 2 with a device at position 2 becomes 3; with the device at position 3 it stays
  // 2. The value -1 for "no gap" passes through unchanged.
  const int pos = registry.vent_gap_position;
  if (pos == 0) {
    registry.vent_gap_position_now = 2;
  } else if (pos >= c) {
    registry.vent_gap_position_now = pos + 1;
  } else {
    registry.vent_gap_position_now = pos;
  }
}

void switch_extra_layers(WindowRegistry& registry, const GlazingTables& tables, bool on) {
  if (!on) {
    registry.extra_layers_on = 0;
    return;
  }
  if (registry.window_count >= 1) {
    RegisteredWindow& w = registry.window(1);
    const int n = type_of(tables, w).layer_count;
    auto& t = w.layer_temperature;
    // The added layer starts at the temperature of the pane next to it. Panes at 44 and 56 F
    // become 44, 44, 56 with the layer outside and 44, 56, 56 with it inside.
    if (w.extra_layer_side == 1) {
      check_slot(w, n + 1);
      for (int m = n; m >= 1; --m) t[m + 1] = t[m];
    } else if (w.extra_layer_side == 2) {
      check_slot(w, n + 1);
      t[n + 1] = t[n];
    }
  }
  // Set even when no window is registered or the window has no extra layer; window_side_state
  // therefore tests the side as well as this flag.
  registry.extra_layers_on = 1;
}

int window_device_state(const WindowRegistry& registry, const GlazingTables& tables, int window_id) {
  const RegisteredWindow& w = registry.window(window_index(registry, window_id));
  return window_configuration(tables, w.window_type).configuration;
}

WindowSideState window_side_state(const WindowRegistry& registry, const GlazingTables& tables, int window_id,
                                  int side) {
  const RegisteredWindow& w = registry.window(window_index(registry, window_id));
  // Odd sides mean the outer face, even sides the inner one.
  if (side % 2 != 0) return {w.outer_layer_flux, w.layer_absorbed[1]};
  int last = type_of(tables, w).layer_count;
  // An extra layer on either side makes the innermost layer number one higher: outside it pushes
  // the panes inward, inside it comes after them.
  if (registry.extra_layers_on != 0 && w.extra_layer_side >= 1) ++last;
  return {w.inner_layer_flux, w.layer_absorbed[last]};
}

// Adds to what slot 1 already holds, so repeated calls accumulate.
void add_outer_pane_gain(WindowRegistry& registry, int window_id, float gain) {
  registry.window(window_index(registry, window_id)).layer_absorbed[1] += gain;
}

}  // namespace enginelib
