// The hourly decisions around the window: is the switchable (smart) glazing
// switched, is the shading device in use, at what angle does a controlled
// venetian blind stand, and the window's boundary terms for its heat
// balance.
//
// The thermal-load engine owns the data these routines read (its surface
// sides, hourly climate values and node network); they are passed in as the
// plain structs below and only read. Irradiances inside the engine are
// BTU/(h ft2), temperatures degrees F; the control schedule works in W/m2
// and degrees C.
//
// Surfaces have two sides: sides 2k-1 (outer) and 2k belong to surface k.
// Window surfaces are those of type code 2, 3, 4 or 6.
#pragma once

#include "enginelib/constants.h"

#include "enginelib/control_schedule.h"
#include "enginelib/hvac.h"
#include "enginelib/window_registry.h"
#include "enginelib/window_state.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace enginelib {

struct EngineRun;

// The control quotient when there is no sun: a value that is not given.
inline constexpr float kQuotientNoSun = static_cast<float>(kControlNotGiven);
// Smart thresholds with a meaning of their own.
inline constexpr float kSmartNeverSwitch = -1.0f;
inline constexpr float kSmartAlwaysSwitch = -2.0f;

// The control inputs' conversion: (T - 32) x 0.5555556, 5/9 in single
// precision (the window model divides by 1.8, which may differ in the last
// bit).
float fahrenheit_to_celsius_control(float temperatureF);

// The engine's surface sides: the type code of each surface and, per side
// and hour, the solar factor that times the hour's direct normal
// irradiance gives the direct irradiance on the side.
struct SurfaceSideData {
  int side_count = 0;
  std::vector<int> surface_type;                                // [surface - 1]
  std::vector<std::array<float, kHoursPerDay>> solar_factor;   // [side - 1][hour - 1]

  bool is_window(int surface) const;  // type code 2, 3, 4 or 6
  float factor(int side, int hour) const;
};

struct HourlyClimateValues {
  float direct_normal_btu = 0.0f;  // the hour's direct normal irradiance, BTU/(h ft2)
  std::array<float, kHoursPerDay> outdoor_temperature_f{};  // [hour - 1]
  float indoor_temperature_f = 0.0f;
};

// The engine's node network as the window routines read it.
struct NodeCoupling {
  float conductance = 0.0f;          // to the neighbour
  float neighbour_temperature_f = 0.0f;
};
struct RoomNode {
  float temperature_f = 0.0f;
  std::vector<NodeCoupling> couplings;
  std::vector<float> interreflection;  // diffuse inter-reflection terms of the node
};
struct NetworkSurface {
  std::array<int, 2> node{};               // room node on side 1 and side 2, 1-based; 0 the outdoors
  std::array<float, 2> coefficient{};      // side coefficients
  std::array<int, 2> coupling_position{};  // this surface's place (1-based) in each node's coupling list
  float sky_factor = 0.0f;                 // long-wave sky factor
  float temperature_f = 0.0f;              // the hourly temperature table at the surface's entry
  float side2_value = 0.0f;                // passed through to the heat balance
  float solar_table_factor = 0.0f;         // the surface's factor of the solar tables
  std::array<float, 2> shaded_fraction{};  // per side
};
struct NodeNetwork {
  std::vector<RoomNode> nodes;           // [node - 1]
  std::vector<NetworkSurface> surfaces;  // [surface - 1]
  int longwave_sky_option = 0;           // 1: no sky term
};

// ------------------------------------------------------------ smart windows

// The switching threshold of SmartWStateT.dat in the work folder: -1 when
// the file is missing (never switch), -2 always switch, otherwise W/m2.
float read_smart_wstate(EngineRun& run);
// The same for a given file.
float read_smart_threshold_file(EngineRun& run, const std::filesystem::path& file);

// A switchable window is registered.
bool smart_window_active(const WindowRegistry& registry);

// The switching threshold the run keeps with its switchable window (the
// engine stores what read_smart_wstate gave); -1 until then.
float smart_threshold_value(const WindowRegistry& registry);

// The threshold as the switch uses it: the integer part of `threshold`.
// -1: not switched; -2: switched; otherwise switched when an outer side of a
// window surface receives more than threshold / 3.15469 BTU/(h ft2) direct
// irradiance in hour 1..24. Nothing when no switchable window is registered.
std::optional<bool> smart_window_switch(const WindowRegistry& registry, float threshold,
                                        const SurfaceSideData& sides, const HourlyClimateValues& climate, int hour);

// ---------------------------------------------------------- shading control

// The strategy's inputs of an hour (ControlInputs of the control
// schedule): irradiance on the window (W/m2), indoor and outdoor
// temperature (degrees C), (indoor - outdoor) / irradiance or 1.0E7 without
// sun, and the hour. The irradiance is taken on the outer side of the last
// window surface in side order (0 when there is none).
ControlInputs control_inputs_hour(const SurfaceSideData& sides, const HourlyClimateValues& climate, int hour);

// The control schedule's answer for the hour: true switches the device on.
// The engine binds its schedule and the month and weekday of the hour:
//   [&](const ControlInputs& in) { return control_strategy(schedule, month, weekday, hour, in); }
using ShadingStrategy = std::function<bool(const ControlInputs&)>;

struct ShadingDecision {
  int mode = 1;              // shading_control_mode of the window-state block
  bool shading_on = true;
  bool device_off = false;   // the exterior device is retracted: the shading-off view factors apply
};

// Whether the window-state block controls the device by a solar threshold:
// mode 2 with a second control value (W/m2) above 0.
bool has_solar_threshold(const WindowStateBlock& state);

// Mode 1: shading on whenever a device is recorded, off without one. Mode 2:
// the device is controlled by the strategy (the control schedule), by the
// solar threshold (has_solar_threshold: the direct irradiance on the
// outer side of the last window surface must be above the threshold, as in
// shading_threshold_switch), or by both, when it is in use only in the hours
// both say yes. With an exterior device a "no" retracts it (shading off and
// device_off), with only a device at position 2 or 3 a "no" switches the
// shading off. No device in mode 2, any other mode, or no surface sides:
// shading on, not retracted. Mode 2 with neither a strategy nor a threshold
// stops the run.
ShadingDecision shading_control_hour(const WindowStateBlock& state, const SurfaceSideData& sides,
                                     const HourlyClimateValues& climate, int hour, const ShadingStrategy& strategy);

// Threshold decisions: in mode 2 the second control value (W/m2) / 3.15469
// is compared with the direct irradiance on each window's outer side (the
// last window surface decides): a threshold at or above the irradiance
// (strictly above for _b) is a "no" as in shading_control_hour. Mode 1 as
// there.
ShadingDecision shading_threshold_switch(const WindowStateBlock& state, const SurfaceSideData& sides,
                                         const HourlyClimateValues& climate, int hour);
ShadingDecision shading_threshold_switch_b(const WindowStateBlock& state, const SurfaceSideData& sides,
                                           const HourlyClimateValues& climate, int hour);

// ------------------------------------------------------------ blind control

// Blind_Control.dat in the work folder: records of window id, an ignored
// value, slat-angle offset, upper and lower limit (degrees). For the first
// record of `window_id` the slat angle becomes 90 + offset - profile angle,
// limited to the lower and upper limit, and true is returned; without the
// file or a matching record the angle is unchanged and false returned.
// The file is looked up and read once per run (EngineRun::readOnce); a
// record that cannot be read is reported, naming file and record, by every
// lookup that does not find its window before it.
bool read_blind_control(EngineRun& run, int window_id, float profile_angle_deg, float& slat_angle_deg);

// ------------------------------------------------------ window heat balance

struct WindowBoundaryTerms {
  float side1_coupling = 0.0f;
  float side1_source = 0.0f;
  float side2_coupling = 0.0f;          // the side-2 node's other couplings
  float side2_mean_temperature_f = 0.0f;
  float side2_value = 0.0f;             // the network's per-surface value, passed through
  float side2_node_temperature_f = 0.0f;
  float outdoor_temperature_f = 0.0f;
};

// The couplings of room node `node` except the one at `own_position`
// (1-based; 0 keeps all): their sum and their sum weighted by the
// neighbours' temperatures.
struct NodeSums {
  float conductance = 0.0f;
  float weighted_temperature = 0.0f;
};
NodeSums node_other_couplings(const NodeNetwork& network, int node, int own_position);

// The source term of a window side facing outdoors: coefficient x outdoor
// air temperature, less the sky loss unless the sky option is 1.
float outdoor_side_source(const NodeNetwork& network, const NetworkSurface& surface, float outdoor_temperature_f,
                          float outer_emittance);

// The boundary terms of window surface s (1-based). A side facing a room
// node couples through its coefficient and the node's other couplings; a
// side facing outdoors through its coefficient to the outdoor air, less
// (unless the sky option is 1) the sky loss sky_factor x outer_emittance x
// 1.714E-9 x (T + 460)^4 at the surface's temperature T. A side-2 node
// without other couplings (or the outdoors) gives its own temperature as
// the mean. outer_emittance: the window's outer face (window_diffuse_optics).
WindowBoundaryTerms window_boundary_terms(const NodeNetwork& network, int surface, float outdoor_temperature_f,
                                          float outer_emittance);

}  // namespace enginelib
