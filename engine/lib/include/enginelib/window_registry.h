// The registered window: the one window of the room as the engines hold it.
//
// A registered window ties the caller's window id (VAK's surface number of
// the window) to a window type of the library, keeps its size and tilt, and
// says which layers are added to the panes: a shading device outside, between
// or inside the panes (a tabulated device or a venetian blind), an additional
// layer on the outer or inner side (moveable insulation) and the switched
// state of a switchable pane. Its current configuration with an added layer
// or the switched pane lives in optics slot 41 of GlazingTables.
//
// The record also carries the per-layer tables of the heat balance: the heat
// absorbed in each layer slot and the slot temperatures, and the working
// values of the gap conductances and the ventilated gap.
//
// Units: the layer temperatures are degrees Fahrenheit, heat flows BTU/h for
// the whole window, conductances BTU/(h F), the window's height and width
// feet and its tilt radians from the horizontal, as in the room balance.
//
// Layer slots (six, outer first) of a window with n panes: the panes fill
// slots 1..n. A device at position k (1 < k <= n+1) takes slot k and moves
// the panes behind it inward; an exterior device (position 1) has two nodes,
// its outer face in slot 1 and its inner face in slot 2, the panes in
// 3..n+2. An additional layer takes slot 1 (outer side) or n+1 (inner side).
// A ventilated gap adds its air temperature as one more variable behind the
// layers; its start value is kept in slot n+1.
//
// The registry has room for exactly one window. An impossible input (a
// second window id, an unknown id or window type, a ventilated gap that is
// not a gap of the type, more slots than six) stops the run with a worded
// message (enginelib::stop).
#pragma once

#include "enginelib/glazing_tables.h"
#include "enginelib/window_optics.h"

#include <array>
#include <functional>
#include <span>

namespace enginelib {

struct EngineRun;

inline constexpr int kMaxRegisteredWindows = 1;
inline constexpr int kLayerSlots = 6;
inline constexpr int kGapSlots = kLayerSlots - 1;

// The places of RegisteredWindow::neighbour_exchange: the long-wave exchange
// factors of a device layer with the surfaces on either side of it.
enum NeighbourExchange : std::size_t {
  kExchangeOuterDevice,  // outer neighbour to the device
  kExchangeDeviceInner,  // device to inner neighbour
  kExchangeOuterInner,   // outer to inner neighbour through the device
  kNeighbourExchanges
};

// The places of RegisteredWindow::vent_coupling, BTU/(h F): the air of the
// ventilated gap coupled to the layers from the gap's first on, and to the
// air flowing in.
enum VentCoupling : std::size_t {
  kVentToFirstLayer,
  kVentToSecondLayer,
  kVentToThirdLayer,  // the pane behind a device in the gap; 0 without one
  kVentToInflow,
  kVentCouplings
};

// The values of the case's window-state input that the window model reads.
// The ventilated-window values are those of the window-state file's
// ventilation record, in its order (value numbers in the comments).
struct WindowStateSettings {
  // Value 1: 0 no ventilated gap, -1 the cavity behind an exterior device,
  // k > 0 the gap after pane k.
  int vent_gap_setting = 0;
  int vent_on = 0;                    // value 2
  float vent_inlet_opening = 0.0f;    // value 3: cm, or mm for the cavity behind an exterior device
  float vent_outlet_opening = 0.0f;   // value 4: as the inlet
  float vent_loss_coefficient = 0.0f; // value 5: additional pressure-loss coefficient
  int vent_room_value = 0;            // value 6: read by the room simulation only
  float vent_threshold_c = 0.0f;      // value 7: forced flow only while the inlet air is at most this
  int vent_flow_mode = 0;             // value 8: 1 forced flow
  float vent_flow_rate_ls = 0.0f;     // value 9: forced flow, l/s
  int vent_use_given_height = 0;      // value 10: 1 the gap height below is used
  float vent_given_height_m = 0.0f;   // value 11
  int vent_reference_height = 0;      // value 12: second solve at the upper (1) or lower (2) height
  // The gap between the inner pane and an interior device is open to the room.
  bool vent_to_room = false;
  // Thermal resistance of an exterior device between its outer and inner face, m2 K/W.
  float exterior_device_resistance = 0.0f;
};

struct RegisteredWindow {
  int window_id = 0;
  int window_type = 0;           // 1..40
  float window_height = 0.0f;    // ft; also the cavity height of the gap correlations
  float window_width = 0.0f;     // ft
  float window_tilt = 0.0f;      // radians from the horizontal

  // Device layer.
  int device_position = 0;  // 1 outside pane 1, k between pane k-1 and k, n+1 inside pane n; 0 none
  int device_kind = 0;      // 0 none, 1 venetian blind, 2 tabulated device
  int device_gap = 0;       // mm, air gap between the device and the pane next to it
  int device_spare = 0;     // stored, read by nothing
  DeviceBlock device_block{};
  std::array<float, 6> device_solar{};     // diffuse solar: front T, R, A, back T, R, A
  std::array<float, 6> device_longwave{};  // long-wave: front T, R, emittance, back T, R, emittance
  std::array<float, 4> blind_geometry{};   // slat angle (deg), slat width (mm), slat spacing (mm), crown
  std::array<float, 10> slat_values{};
  std::array<float, 6> slat_longwave{};
  std::array<float, 6> blind_longwave{};   // the blind layer's long-wave T, R, emittance, side 1 then side 2
  // Long-wave exchange factors, placed as NeighbourExchange.
  std::array<float, kNeighbourExchanges> neighbour_exchange{};

  // Additional layer.
  int extra_layer_side = 0;        // 1 outer side, 2 inner side, 0 none
  float extra_layer_ua = 0.0f;     // BTU/(h F), between the layer and its pane
  float extra_layer_t = 0.0f, extra_layer_af = 0.0f, extra_layer_ab = 0.0f;
  float extra_layer_emit_out = 0.0f, extra_layer_emit_in = 0.0f;

  int smart_state = 0;  // 0 no switchable pane, 1 normal state, 2 switched state

  // Per layer slot 1..6 (index 0 unused).
  std::array<float, kLayerSlots + 1> layer_absorbed{};     // BTU/h
  std::array<float, kLayerSlots + 1> layer_temperature{};  // F
  float outer_layer_flux = 0.0f;  // BTU/h, left by the last heat balance
  float inner_layer_flux = 0.0f;

  // Working values of the heat balance and the gaps.
  std::array<float, kGapSlots + 1> layer_coupling{};  // [slot 1..5] BTU/(h F) between slot k and k+1
  float device_bypass = 0.0f;                  // BTU/(h F) between the panes around a device between panes
  std::array<float, kVentCouplings> vent_coupling{};  // placed as VentCoupling
  float vent_inlet_temperature = 0.0f;         // F
  float vent_air_temperature = 0.0f;           // F, mean air of the ventilated gap
  float vent_air_velocity = 0.0f;              // m/s
  float vent_outlet_temperature = 0.0f;        // F, air at the top of the gap
  float vent_air_low = 0.0f, vent_air_high = 0.0f;  // F, air at height Y and H - Y
  // Openings of the ventilated gap in m, limited to the gap width once used.
  float vent_inlet_opening_m = 0.0f, vent_outlet_opening_m = 0.0f;
  bool vent_openings_set = false;
};

// The window registry of one engine run.
struct WindowRegistry {
  int window_count = 0;
  std::array<RegisteredWindow, kMaxRegisteredWindows + 1> windows{};  // [1]

  int device_layers_on = 0;       // the device layers are in place for the hour
  int extra_layers_on = 0;        // the additional layers are in place
  int smart_switched = -1;        // -1 no switchable window, 0 normal, 1 switched
  float smart_threshold = -1.0f;  // of SmartWStateT.dat (read_smart_wstate); -1 never switch
  int vent_gap_position = -1;     // slot after which the ventilated gap lies; -1 none
  int vent_gap_position_now = -1; // the same in the current layer structure

  WindowStateSettings settings;   // from the window-state input; set before registering
  int airflow_pass_limit = 100;   // passes of the ventilated-gap airflow loop

  RegisteredWindow& window(int index) { return windows.at(static_cast<std::size_t>(index)); }
  const RegisteredWindow& window(int index) const { return windows.at(static_cast<std::size_t>(index)); }
};

// Empties the registry (count 0, additional layers off); reading a new
// window library does this.
void clear_window_registry(WindowRegistry& registry);

// Index 1..window_count of the registered id; stops the run when the id is
// not registered.
int window_index(const WindowRegistry& registry, int window_id);

// The configuration of a window type: 1 plain panes, 2 a spectral pane
// decides, 3 a switchable pane (or a glass not in the library) decides; the
// decisive layer position, n+1 when no layer decides.
struct WindowConfiguration {
  int configuration = 1;
  int decisive_position = 0;
};
WindowConfiguration window_configuration(const GlazingTables& tables, int window_type);

// Registers the window or refreshes the entry with the same id: size, tilt,
// smart state, no added layers, start temperatures evenly spread between 32
// and 68 F, and the ventilated gap of registry.settings. Returns the index.
int register_window(WindowRegistry& registry, const GlazingTables& tables, int window_id, int window_type,
                     float height_ft, float width_ft, float tilt_rad);

// Gives the window a tabulated device layer at `position` (below 1: none)
// and computes the combined optics into slot 41.
void add_device_layer(EngineRun& run, WindowRegistry& registry, GlazingTables& tables, int window_id, int position,
                      float gap_mm, int spare, const DeviceBlock& block, const std::array<float, 6>& solar,
                      const std::array<float, 6>& longwave);

// The optics of a venetian blind as a layer and of a window with it; the
// blind model provides them.
struct VenetianBlindModel {
  // Fills window.blind_longwave (and the blind layer's own tables) from the
  // window's blind_geometry, slat_values and slat_longwave.
  std::function<void(RegisteredWindow& window, int windowIndex)> layer_optics;
  // The window type with the blind layer: blind tables of the window index
  // and the diffuse values of targetSlot.
  std::function<void(const RegisteredWindow& window, int windowIndex, int targetSlot)> window_optics;
};

// Gives the window a venetian-blind layer at `position`.
void add_venetian_layer(EngineRun& run, WindowRegistry& registry, GlazingTables& tables, int window_id, int position,
                        const std::array<float, 4>& geometry, const std::array<float, 10>& slat_values,
                        const std::array<float, 6>& slat_longwave, const VenetianBlindModel& blind);

// The device position of window `index`; computes its neighbour_exchange
// from the device's long-wave values and the emittances next to it.
int device_layer_position(WindowRegistry& registry, const GlazingTables& tables, int index);

// The long-wave exchange factors of a layer L = (tau_f, rho_f, eps_f, tau_b,
// rho_b, eps_b) between a surface of emittance e1 on its outer side and one
// of emittance e2 on its inner side (grey, diffuse, multiple reflections).
std::array<float, kNeighbourExchanges> neighbour_exchange_factors(const std::array<float, 6>& longwave, float e1, float e2);

// Gives the window an additional layer on `side` (below 1: none) and
// computes the combined optics into slot 41.
void set_window_extra_layer(EngineRun& run, WindowRegistry& registry, GlazingTables& tables, int window_id, int side,
                            float conductance_per_area, float t, float af, float ab, float emit_out, float emit_in);

// Computes the switched configuration of a window with a switchable pane
// into slot 41 and leaves the window in its normal state.
void smart_window_states(EngineRun& run, WindowRegistry& registry, GlazingTables& tables, int window_id);

// Puts the window into the switched or the normal state.
void set_smart_state(WindowRegistry& registry, int window_id, bool switched);

// Puts the device layers in place (rearranging the slot temperatures) or
// takes them out for the hour.
void shift_window_layers(WindowRegistry& registry, const GlazingTables& tables, bool on);

// Puts the additional layers in place or takes them out.
void switch_extra_layers(WindowRegistry& registry, const GlazingTables& tables, bool on);

// 1, 2 or 3, as window_configuration of the window's type.
int window_device_state(const WindowRegistry& registry, const GlazingTables& tables, int window_id);

// Odd side: the outer layer's flux and absorbed heat; even side: the inner layer's.
struct WindowSideState {
  float flux = 0.0f;      // BTU/h
  float absorbed = 0.0f;  // BTU/h
};
WindowSideState window_side_state(const WindowRegistry& registry, const GlazingTables& tables, int window_id,
                                  int side);

// Adds a gain (BTU/h) to the absorbed heat of the outer slot.
void add_outer_pane_gain(WindowRegistry& registry, int window_id, float gain);

// The combined layers of the registered window as the optics take them.
WindowLayerAdditions layer_additions(const RegisteredWindow& window);

// --- Helpers around the registered window ----------------------------------

// Layer 1..n of window type 1..40 whose glass is switchable (absolute
// data-type code 5), the first such; 0 when none is.
int switchable_layer(const GlazingTables& tables, int window_type);

// Glass number of the switchable layer of window `index`'s type; 0 when the
// type has no switchable pane.
int switchable_glass_of(const WindowRegistry& registry, const GlazingTables& tables, int index);

// Puts window `index` into smart state `state` (1 normal, 2 switched) by
// giving its switchable layer the glass base_glass + state - 1 (the library
// holds a switchable glass's switched state right after it): the layer
// itself then carries the state. The optical accessors add the smart state
// to the pane's glass number themselves and so expect set_smart_state; after
// this routine they would read one glass too far.
// Stops when the state is not 1 or 2, the type has no switchable pane, or
// the glass is not a switchable glass of the library.
void set_switchable_glass(WindowRegistry& registry, GlazingTables& tables, int index, int state, int base_glass);

// register_window without the configuration, the smart state and the
// ventilated gap: size, tilt, no added layers, start temperatures evenly
// spread between 32 and 68 F. Returns the pane count of the type.
int register_window_plain(WindowRegistry& registry, const GlazingTables& tables, int window_id, int window_type,
                          float height_ft, float width_ft, float tilt_rad);

// First position 1..count of `value` among values[0..count-1]; 0 when it is
// absent. Stops when count is negative or more than the values given.
int list_position(std::span<const int> values, int count, int value);

// The same as add_outer_pane_gain.
void add_outer_pane_gain_twin(WindowRegistry& registry, int window_id, float gain);

// Does nothing; kept with the window routines.
void empty_window_routine();

}  // namespace enginelib
