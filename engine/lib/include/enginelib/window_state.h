// The window-and-shading state of a case as the engines read it.
//
// Every engine reads, once at start, the case's state file WSState.Dat (work
// folder) and the project's shading library Corvane.Lib (the folder above)
// into one WindowStateBlock that the run owns and passes on: the shading
// device at each position (1 exterior, 2 between the panes, 3 interior) with
// its product data, the PV, shutter, ventilation and shading-control
// settings, and the optical data of the between-pane or interior device
// prepared as a layer of the window model.
//
// WSState.Dat: one record per line, free format (commas or blanks), field 1
// the record kind:
//   1  window type, layer count
//   2  device: kind, position, product id, gap, [field 6, PV 7-9, shutter 10-14]
//   20 shading control: mode (1 device always in use, 2 control schedule), two values
//   21 forced ventilation: 13 reals
//   53 two gap values
//   54 ventilated window: 12 values
// Other kinds are skipped. A record shorter than its kind needs is read on
// into the next line, as the free-format read does.
//
// Corvane.Lib: one product per line: kind, position, id, model (1 slatted,
// 2 flat layer), a fifth value, the 23-character name (quoted), a count n and
// n values (slatted: 4 geometry values then 16 optical percentages; flat: the
// 16 percentages).
//
// Positions are indexed 1..3 (index 0 unused). Percentages are stored as
// read; the derived layer data are fractions.
#pragma once

#include "enginelib/window_optics.h"
#include "enginelib/window_registry.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace enginelib {

struct EngineRun;

inline constexpr int kDevicePositions = 3;
inline constexpr int kDeviceGeometryValues = 4;
inline constexpr int kDeviceOpticsValues = 16;
// The most values a product line of the shading library may carry.
inline constexpr int kMaxProductValues = kDeviceGeometryValues + kDeviceOpticsValues;
inline constexpr int kVentilationValues = 12;
inline constexpr int kForcedVentilationValues = 13;
inline constexpr int kProductNameLength = 23;

// The places of kind 20's two values in control_values (fields 3 and 4).
enum ControlValue : std::size_t {
  kControlState,         // field 3: the control's state as the front end wrote it
  kControlThresholdWm2,  // field 4: the threshold of the threshold-switch variants, W/m2
};

// The places of kind 21's values in forced_ventilation_values (fields 2 to
// 14). Day hours are the hours of Monday to Friday after the start hour up
// to the end hour; the rest are night hours.
enum ForcedVentilationValue : std::size_t {
  kForcedDayFlowLs,            // field 2: supply air by day, l/s
  kForcedNightFlowLs,          // field 3: supply air by night and at weekends, l/s
  kForcedDaySupplyC,           // field 4: supply-air temperature by day, degC; -1 none fixed
  kForcedNightSupplyC,         // field 5: supply-air temperature by night, degC; -1 none fixed
  kForcedHeatRecoveryPercent,  // field 6: heat-recovery efficiency, percent
  kForcedDayLoadWm2,           // field 7: internal load by day, W per m2 of floor
  kForcedDayCoolingC,          // field 8: cooling set point by day, degC
  kForcedDayHeatingC,          // field 9: heating set point by day, degC
  kForcedDayStartHour,         // field 10: the hour after which day hours begin
  kForcedDayEndHour,           // field 11: the last day hour
  kForcedNightLoadWm2,         // field 12: internal load by night, W per m2 of floor
  kForcedNightCoolingC,        // field 13: cooling set point by night, degC
  kForcedNightHeatingC,        // field 14: heating set point by night, degC
};
static_assert(kForcedNightHeatingC + 1 == kForcedVentilationValues);

// The places of kind 54's values in ventilation_values (fields 2 to 13).
enum VentilationValue : std::size_t {
  kVentGapSetting,          // field 2: the ventilated pane gap (whole; -1 the cavity behind a shutter)
  kVentSwitch,              // field 3: the ventilated window is in use (whole, 0 or 1)
  kVentUpperOpening,        // field 4: upper opening, cm (mm for the cavity behind a shutter)
  kVentLowerOpening,        // field 5: lower opening, as the upper
  kVentLossCoefficient,     // field 6: extra pressure-loss coefficient
  kVentRoomAirSwitch,       // field 7: room air from the cavity (whole, 0 or 1)
  kVentControlTempC,        // field 8: T-control temperature, degC
  kVentMechanicalSwitch,    // field 9: mechanical ventilation (whole, 0 or 1)
  kVentFlowRateLs,          // field 10: flow rate, l/s
  kVentFacadeHeightSwitch,  // field 11: the facade height is given (whole, 0 or 1)
  kVentFacadeHeightM,       // field 12: facade height, m
  kVentRoomLevel,           // field 13: room level (whole, 0 to 2)
};
static_assert(kVentRoomLevel + 1 == kVentilationValues);

// The places of a PV awning's values in pv_values: fields 7 to 9 of its
// device record, then the module values the reader sets.
enum PvValue : std::size_t {
  kPvMode,                    // field 7: 1 when modules are present
  kPvEfficiency,              // field 8: the modules' efficiency, fraction
  kPvTemperatureCoefficient,  // field 9: change of efficiency per degree
  kPvModuleReflectance,       // 0.1
  kPvModuleAbsorptance,       // 0.9
  kPvModuleEmissivity,        // 0.837; VAK also takes it as the modules' reference efficiency
  kPvValues
};

// The places of an exterior shutter's values in shutter_values (fields 10 to 14).
enum ShutterValue : std::size_t {
  kShutterGapMm,            // field 10: air gap between the shutter and the window, mm
  kShutterThicknessMm,      // field 11: layer thickness, mm
  kShutterConductivity,     // field 12: layer conductivity, W/(m K); 0 no resistance
  kShutterVentilatedFlag,   // field 13: 1 when the cavity behind the shutter is ventilated
  kShutterVentilatedGapMm,  // field 14: the ventilated cavity's openings, mm
  kShutterValues
};

// Optical value numbers of device_optics (1-based, percent).
enum DeviceOpticsValue {
  kFrontDirectT = 1, kFrontDiffuseT = 2, kFrontSpecularR = 3, kFrontDiffuseR = 4, kFrontA = 5,
  kFrontLongwaveT = 6, kFrontLongwaveR = 7, kFrontLongwaveA = 8,
  kBackDirectT = 9, kBackDiffuseT = 10, kBackSpecularR = 11, kBackDiffuseR = 12, kBackA = 13,
  kBackLongwaveT = 14, kBackLongwaveR = 15, kBackLongwaveA = 16,
};

template <typename T>
using PerPosition = std::array<T, kDevicePositions + 1>;  // [1..3]

struct WindowStateBlock {
  // Kind 20: 1 the device is in use whenever one is present, 2 the control
  // schedule decides hour by hour; any other mode is kept as read.
  int shading_control_mode = 1;
  // Kind 20 fields 3 and 4, placed as ControlValue.
  std::array<float, 2> control_values{};
  // Kind 53 fields 2 and 3.
  std::array<float, 2> gap_values{0.0f, 12.0f};
  // Kind 54 fields 2..13, placed as VentilationValue. The gap setting
  // becomes 0 when the switch is 0; after a shutter record the gap setting
  // and both openings describe the cavity behind the shutter.
  std::array<float, kVentilationValues> ventilation_values{};
  // Kind 21 fields 2..14, placed as ForcedVentilationValue.
  std::array<float, kForcedVentilationValues> forced_ventilation_values{};
  bool forced_ventilation_present = false;

  // Kind 1.
  int window_type = 0;
  int window_layer_count = 0;

  // Kind 2, per position. An exterior shutter (kind 7 at position 1) is
  // entered at position 2.
  PerPosition<int> device_present{};
  PerPosition<int> device_kind{};
  PerPosition<int> device_id{};
  PerPosition<int> device_gap{};
  int last_device_position = 0;  // position of the last kind-2 record
  PerPosition<int> fixed_slat_value{};  // field 6 of a fixed slat screen; -1 when empty
  PerPosition<std::array<float, kPvValues>> pv_values{};  // a PV awning's, placed as PvValue
  PerPosition<std::array<float, kShutterValues>> shutter_values{};  // an exterior shutter's, placed as ShutterValue
  bool shutter_read = false;
  float shutter_ratio = 0.0f;  // field 11 / (field 12 x 1000): m2K/W; 0 when field 12 is not above 0
  float shutter_value = 0.0f;  // field 10

  // Product data from the shading library, per position.
  PerPosition<int> device_model{};   // 1 slatted, 2 flat layer
  PerPosition<int> device_field5{};
  PerPosition<std::string> device_name{};  // 23 characters; blanks until a product is found
  PerPosition<std::array<float, kDeviceGeometryValues>> device_geometry{};  // slat angle, width, spacing, crown
  PerPosition<std::array<float, kDeviceOpticsValues>> device_optics{};      // [DeviceOpticsValue - 1], percent
  bool library_found = false;  // Corvane.Lib was read
  PerPosition<bool> product_found{};  // the device's product was found in it

  // The between-pane or interior device as a layer of the window model
  // (position 3 when both positions hold a device).
  int device_layer_model = 0;  // 1 slatted, 2 flat layer, 0 none
  int device_layer_index = 0;  // device_gap + 1 between the panes, layer count + 1 inside
  // The air gap (mm) between the device layer and the pane next to it: the
  // device's field 5, but for the exterior shutter its field 10 (the
  // shutter's field 5 is the gap number 0 that puts it before pane 1).
  float device_layer_gap_mm = 0.0f;
  std::array<float, kDeviceGeometryValues> slat_geometry_in{};
  std::array<float, 10> slat_values_in{};   // front short-wave 1-5, back 1-5, fractions
  std::array<float, 6> slat_longwave_in{};  // front T, R, A, back T, R, A
  DeviceBlock layer_angle_table{};          // 19 steps x (front 5, back 5)
  std::array<float, 6> layer_longwave{};    // front T, R, A, back T, R, A
  std::array<float, 6> layer_diffuse{};     // front T, R, A, back T, R, A

  // VAK's counters of the hours with the shading on and off.
  int shading_on_hours = 0;
  int shading_off_hours = 0;

  WindowStateBlock();  // device names start as blanks
};

// Reads WSState.Dat of the work folder and Corvane.Lib of the project folder
// and derives the device layer. A missing file leaves the start values. A
// device recorded without a shading library, or whose product the library
// lacks, would be simulated with no optics: read_wsstate notes the library in
// run.missing_shading_library (the products in run.missing_shading_products),
// and a product run stops on it ("Can't find corvane.lib" and the path, or
// the products and the library), here when the run is known to be one
// already, else in corvane_check, which every engine runs after the window
// state. Writes nothing.
WindowStateBlock read_wsstate(EngineRun& run);
// That stop: in a product run whose window state noted a missing shading
// library or products missing from it. Nothing otherwise.
void stop_without_shading_library(const EngineRun& run);

// The steps of read_wsstate, each on a given file (missing: nothing read).
// An impossible record (a device position outside 1..3, a product with a
// negative count or more than kMaxProductValues values) stops the run with
// the file, line and value.
void read_wsstate_file(EngineRun& run, const std::filesystem::path& file, WindowStateBlock& block);
void read_shading_library(EngineRun& run, const std::filesystem::path& file, WindowStateBlock& block);
// Clears and recomputes the derived layer data from the device data.
void derive_device_layer(WindowStateBlock& block);

// The first of the ventilated-window values (kind 54 fields 2 to 13, in
// record order, as read) outside the range the window-type form accepts,
// as "flow rate in l/s (field 10) 2000, must be 0 to 1500"; nothing when
// all lie within. The engines and the window-properties library refuse
// such a record alike.
std::optional<std::string> ventilation_value_problem(const std::array<float, kVentilationValues>& values);

// The ventilated-window settings of the window model from the block:
// ventilation values 1..12 and the shutter ratio as the exterior device's
// resistance. vent_to_room is left false; the caller sets it.
WindowStateSettings window_state_settings(const WindowStateBlock& block);

}  // namespace enginelib
