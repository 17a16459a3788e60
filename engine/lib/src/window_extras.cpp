// Further routines of the window model: variants of the registration, the
// gap conductance and the heat balance, small helpers of the registered
// window and of the library reader.
#include "enginelib/gas_gap.h"
#include "enginelib/run.h"
#include "enginelib/band_data.h"
#include "enginelib/window_heat_balance.h"
#include "enginelib/window_library.h"
#include "enginelib/window_optics.h"
#include "enginelib/window_registry.h"
#include "window_model_shared.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace enginelib {

namespace {

// Puts back the zero before the point where the formatted text has none: ".500" becomes "0.500"
// and "-.250" becomes "-0.250".
std::string fraction_text(float value) {
  std::string text = fortio::formatF(value, 0, 3);
  if (text.starts_with('.')) text.insert(0, "0");
  if (text.starts_with("-.")) text.insert(1, "0");
  return text;
}

// Window indices count from 1, so with no window registered every index stops the run.
void check_window_index(const WindowRegistry& registry, int index, const char* routine) {
  if (index < 1 || index > registry.window_count) {
    stop(std::string(" ") + routine + ": window index " + std::to_string(index) + ", " +
         std::to_string(registry.window_count) + " window(s) registered");
  }
}

}  // namespace

// --- registered window -------------------------------------------------------

int switchable_glass_of(const WindowRegistry& registry, const GlazingTables& tables, int index) {
  // Returns the glass number now in the switchable pane, or 0 when the window's type has no such
  // pane. The number is read from the window type, so windows of one type give the same answer.
  check_window_index(registry, index, "switchable_glass_of");
  const RegisteredWindow& w = registry.window(index);
  const int layer = switchable_layer(tables, w.window_type);
  if (layer == 0) return 0;
  return tables.window_types.at(static_cast<std::size_t>(w.window_type)).layer_glass[static_cast<std::size_t>(layer)];
}

// The pane belongs to the window type, so the new glass reaches every window of that type, while
// smart_state is set for this window alone. The window, the switch flag and the pane are written
// only after all the checks have passed.
void set_switchable_glass(WindowRegistry& registry, GlazingTables& tables, int index, int state, int base_glass) {
  complete_all_window_type_optics(tables);  // before a pane of a type changes
  check_window_index(registry, index, "set_switchable_glass");
  RegisteredWindow& w = registry.window(index);
  const std::string who = " Window " + std::to_string(w.window_id) + ": ";
  if (state != 1 && state != 2) {
    stop(who + "smart state " + std::to_string(state) + ", must be 1 (normal) or 2 (switched)");
  }
  const int layer = switchable_layer(tables, w.window_type);
  if (layer == 0) {
    stop(who + "window type " + std::to_string(w.window_type) + " has no switchable pane to switch");
  }
  // The two states are neighbours in the glass table: with base_glass 12, state 1 takes glass 12
  // and state 2 takes glass 13.
  const int glass = base_glass + state - 1;
  // The bounds come first because the last test reads the table at this number. The sign of
  // glass_code does not matter: 5 and -5 both pass.
  if (base_glass < 1 || glass > tables.glass_count ||
      std::abs(tables.glass.at(static_cast<std::size_t>(glass)).glass_code) != 5) {
    stop(who + "glass " + std::to_string(glass) + " for smart state " + std::to_string(state) +
         " is not a switchable glass of the window library");
  }
  w.smart_state = state;
  // Holds 0 for normal and 1 for switched, one value for the whole registry that the latest call
  // overwrites.
  registry.smart_switched = state - 1;
  tables.window_types.at(static_cast<std::size_t>(w.window_type)).layer_glass[static_cast<std::size_t>(layer)] = glass;
}

// Differs from register_window_entry in handing back the layer count of the window's type. Sizes
// are in feet and the tilt in radians, passed on unchanged.
int register_window_plain(WindowRegistry& registry, const GlazingTables& tables, int window_id, int window_type,
                          float height_ft, float width_ft, float tilt_rad) {
  register_window_entry(registry, tables, window_id, window_type, height_ft, width_ft, tilt_rad);
  return tables.window_types.at(static_cast<std::size_t>(window_type)).layer_count;
}

// Positions count from 1 and 0 means not found. Only the first count entries are searched and the
// first match wins: in 4, 7, 7 the value 7 gives 2 with count 3, but 0 with count 1.
int list_position(std::span<const int> values, int count, int value) {
  // The negative test must come first, since a negative count converted to size_t would become
  // very large.
  if (count < 0 || static_cast<std::size_t>(count) > values.size()) {
    stop(" list_position: " + std::to_string(count) + " values asked for in a list of " +
         std::to_string(values.size()));
  }
  const auto end = values.begin() + count;
  const auto found = std::find(values.begin(), end, value);
  return found == end ? 0 : static_cast<int>(found - values.begin()) + 1;
}

void add_outer_pane_gain_twin(WindowRegistry& registry, int window_id, float gain) {
  add_outer_pane_gain(registry, window_id, gain);
}

void empty_window_routine() {}

// --- gaps and heat balance ---------------------------------------------------

void gap_conductance_early(WindowRegistry& registry, const GlazingTables& tables, int k, int index, int s) {
  // Uses the shared gap routine with both ventilation switches off; the other settings of GapModel
  // keep their defaults, so a changed default takes effect here too.
  GapModel model;
  model.ventilated_gap = false;
  model.vent_to_room = false;
  gap_conductance_with(registry, tables, k, index, s, model);
}

WindowSurfaceTemperatures window_heat_balance_variant(WindowRegistry& registry, const GlazingTables& tables,
                                                      int window_id, const WindowRoomCoupling& coupling) {
  BalanceModel model;
  // The room side is described by the caller's conductance and source in place of the room films,
  // so both have to be set along with this switch.
  model.room.room_films = false;
  model.room.conductance = coupling.room_conductance;
  model.room.source = coupling.room_source;
  model.exterior_device_two_nodes = false;
  return window_heat_balance_with(registry, tables, window_id, coupling.outer_conductance, coupling.outer_source,
                                  coupling.outdoor_air_temperature, model);
}

// --- library reader ----------------------------------------------------------

std::string LibraryTokenizer::next_line_word(int length, const ItemName& what) {
  const std::string_view token = nextToken(what);
  // The cut is made on a token already taken: length 4 turns "SPECTRAL" into "SPEC". The lower
  // limit of 0 makes a negative length give an empty word; converted directly, it would become
  // huge and return the whole token.
  return std::string(token.substr(0, static_cast<std::size_t>(std::max(length, 0))));
}

SlabModel glass_index_from_tr(float thicknessM, float t, float r) {
  // The conditions here and below are negated comparisons, so a NaN is refused like a value out of
  // range.
  if (!(thicknessM > 0.0f)) {
    stop(" glass_index_from_tr: pane thickness " + fraction_text(thicknessM) + " m, must be above 0");
  }
  if (!(t >= 0.0f && t <= 1.0f) || !(r >= 0.0f && r <= 1.0f)) {
    stop(" glass_index_from_tr: normal transmittance " + fraction_text(t) + " and reflectance " + fraction_text(r) +
         " must be fractions 0 to 1");
  }
  // The thickness goes last here but comes first in this function's own parameters; all three are
  // floats, so a mix-up would compile.
  return uncoated_slab(t, r, thicknessM);
}

void reread_spectral_file(EngineRun& run, GlazingTables& tables, int glass, int code) {
  complete_all_window_type_optics(tables);  // before a glass changes
  if (glass < 1 || glass > tables.glass_count) {
    stop(" reread_spectral_file: glass " + std::to_string(glass) + " is not in the window library (glasses 1 to " +
         std::to_string(tables.glass_count) + ")");
  }
  GlassType& g = tables.glass[static_cast<std::size_t>(glass)];
  // Tests the code passed in, not the one stored with the glass, and does so before anything is
  // cleared, so a refused code leaves the glass's optics as they were.
  if (code != 4 && code != -4 && code != 0) {
    stop(" reread_spectral_file: glass " + g.glass_name + " with data-type code " + std::to_string(code) +
         " has no spectral file (codes 4, -4 and 0 have one)");
  }
  // What the file gives replaces the glass's optics whole, so that no band of
  // an earlier reading stays behind.
  clear_glass_optics(g);
  g.solar_t = g.solar_rf = g.solar_rb = 0.0f;
  read_glass_spectral_data(run, tables, glass, code);
  // Has to follow the reading, as the slab is derived from the glass's new values. The index and
  // extinction are stored before the tables are filled, because fill_slab_pane_tables is given
  // nothing but the glass.
  const SlabModel slab = glass_slab_model(g);
  g.refractive_index = slab.refractive_index;
  g.extinction_coefficient = slab.extinction_coefficient;
  fill_slab_pane_tables(g);
}

}  // namespace enginelib
