// Smart-window switching, hourly shading control, blind slat control and
// the window's boundary terms.
#include "enginelib/shading_control.h"

#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "platform/paths.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace enginelib {
namespace {

namespace fs = std::filesystem;

// 5/9 as a single-precision literal, the way the temperatures are converted.
constexpr float kFiveNinths = 0.5555556f;

// Window surfaces in side order; the outer side of surface k is 2k-1.
template <typename F>
void for_each_window_outer_side(const SurfaceSideData& sides, F&& f) {
  // Integer division pairs the sides, so 7 sides give 3 surfaces and an unpaired last side is
  // never visited. The callback returns true to go on and false to end the walk early.
  const int surfaces = sides.side_count / 2;
  for (int k = 1; k <= surfaces; ++k) {
    if (sides.is_window(k) && !f(2 * k - 1)) return;
  }
}

// Slot 1 of device_present marks an exterior device, slots 2 and 3 an inner one. Slot 0 is not
// consulted by either test.
bool exterior_device(const WindowStateBlock& s) { return s.device_present[1] != 0; }
bool inner_device(const WindowStateBlock& s) { return s.device_present[2] != 0 || s.device_present[3] != 0; }

// Mode 1: in use whenever a device is recorded.
ShadingDecision mode_one(const WindowStateBlock& s) {
  ShadingDecision d;
  d.mode = s.shading_control_mode;
  d.shading_on = s.last_device_position != 0;
  return d;
}

// Mode 2 after the schedule or threshold said `use`.
void apply_mode_two(const WindowStateBlock& s, bool use, ShadingDecision& d) {
  // The exterior device is tested first and wins when both kinds are recorded. Not in use, it
  // counts as off (device_off true), while an inner device keeps device_off false whatever `use`
  // says. With neither, `d` stays as the caller built it.
  if (exterior_device(s)) {
    d.shading_on = use;
    d.device_off = !use;
  } else if (inner_device(s)) {
    d.shading_on = use;
    d.device_off = false;
  }
}

// The threshold test: whether the hour's direct irradiance on the outer side
// of the last window surface in side order passes the second control value
// (W/m2, compared as value / 3.15469 in BTU/(h ft2)): above it, or with
// `atThresholdToo` at it as well. Nothing without a window surface.
std::optional<bool> passes_threshold(const WindowStateBlock& s, const SurfaceSideData& sides,
                                     const HourlyClimateValues& climate, int hour, bool atThresholdToo) {
  // The threshold is converted rather than the irradiance, since the climate values are in BTU/(h
  // ft2): 200 W/m2 becomes about 63.4.
  const float threshold = s.control_values[kControlThresholdWm2] / kBtuPerHourFt2ToWm2;
  // Stays empty until a window surface is visited, which lets callers tell "no window" from "below
  // the threshold".
  std::optional<bool> passes;
  for_each_window_outer_side(sides, [&](int side) {
    const float irradiance = sides.factor(side, hour) * climate.direct_normal_btu;
    // Each window surface overwrites the result of the one before, and returning true keeps the
    // walk going to the last. Because the comparison is negated, a NaN on either side counts as
    // passing.
    passes = !(atThresholdToo ? threshold > irradiance : threshold >= irradiance);
    return true;
  });
  return passes;
}

// `strict` is handed on as `atThresholdToo`: true lets an irradiance exactly at the threshold
// pass, false demands more than the threshold.
ShadingDecision threshold_switch(const WindowStateBlock& s, const SurfaceSideData& sides,
                                 const HourlyClimateValues& climate, int hour, bool strict) {
  if (s.shading_control_mode == 1) {
    // Without sides, mode 1 reports the shading as on and does not look at last_device_position.
    if (sides.side_count <= 0) return ShadingDecision{s.shading_control_mode, true, false};
    return mode_one(s);
  }
  ShadingDecision d;
  d.mode = s.shading_control_mode;
  if (s.shading_control_mode != 2) return d;
  // With no window surface there is no answer, and the decision keeps its initial state apart from
  // the mode. shading_control_hour differs here: it takes the same case as a no.
  if (const auto passes = passes_threshold(s, sides, climate, hour, strict)) apply_mode_two(s, *passes, d);
  return d;
}

}  // namespace

float fahrenheit_to_celsius_control(float temperatureF) { return (temperatureF - 32.0f) * kFiveNinths; }

bool SurfaceSideData::is_window(int surface) const {
  // Surfaces count from 1. A number outside the type table is simply not a window, so
  // for_each_window_outer_side passes over surfaces that have no type code.
  if (surface < 1 || surface > static_cast<int>(surface_type.size())) return false;
  const int code = surface_type[static_cast<std::size_t>(surface - 1)];
  return code == 2 || code == 3 || code == 4 || code == 6;
}

float SurfaceSideData::factor(int side, int hour) const {
  // Side and hour both count from 1, and the lookup below subtracts 1 from each: side 3 at hour 1
  // reads solar_factor[2][0]. The check comes first because the index operators do no checking of
  // their own.
  if (side < 1 || side > static_cast<int>(solar_factor.size()) || hour < 1 || hour > kHoursPerDay) {
    stop(" Solar factor of side " + std::to_string(side) + " at hour " + std::to_string(hour) +
         " asked for; the table has " + std::to_string(solar_factor.size()) + " sides and hours 1 to 24");
  }
  return solar_factor[static_cast<std::size_t>(side - 1)][static_cast<std::size_t>(hour - 1)];
}

// ------------------------------------------------------------ smart windows

float read_smart_threshold_file(EngineRun& run, const fs::path& file) {
  float threshold = kSmartNeverSwitch;
  // An absent file is no error: the window then keeps the threshold that means it never switches.
  if (!platform::resolve(file)) return threshold;
  int unit = 0;
  if (!free_unit(run, unit)) stop(" No free file unit (11-99) to read " + file.string());
  run.units.open(unit, file, fortio::Status::Old);
  try {
    run.units.list(unit) >> threshold;
    // Used as a whole number every hour: refused here, where its line is known.
    to_int(threshold, line_of(run.units, unit) + ": switching threshold");
  } catch (...) {
    // The unit is released on the error path too, whether the read or the whole-number check
    // failed. Otherwise it would stay connected after the exception has left this function.
    run.units.close(unit);
    throw;
  }
  run.units.close(unit);
  return threshold;
}

float read_smart_wstate(EngineRun& run) {
  return read_smart_threshold_file(run, case_file_path(run, "SmartWStateT.dat", 1));
}

// Any negative smart_switched means there is no smart window; 0 already counts as active.
bool smart_window_active(const WindowRegistry& registry) { return registry.smart_switched >= 0; }

float smart_threshold_value(const WindowRegistry& registry) { return registry.smart_threshold; }

std::optional<bool> smart_window_switch(const WindowRegistry& registry, float threshold,
                                        const SurfaceSideData& sides, const HourlyClimateValues& climate, int hour) {
  // Empty means no smart window is in play, which is not the same as false, an active window that
  // stays unswitched this hour.
  if (!smart_window_active(registry)) return std::nullopt;
  const int a = to_int(threshold, "the switching threshold of SmartWStateT.dat");  // truncated: 250.7 acts as 250 W/m2
  // The two special values must be recognised before the number is treated as W/m2. They are
  // compared after truncation, so a fraction in the file does not hide them.
  if (a == static_cast<int>(kSmartNeverSwitch)) return false;
  if (a == static_cast<int>(kSmartAlwaysSwitch)) return true;
  const float limit = static_cast<float>(a) / kBtuPerHourFt2ToWm2;
  bool switched = false;
  for_each_window_outer_side(sides, [&](int side) {
    const float irradiance = sides.factor(side, hour) * climate.direct_normal_btu;
    // One window surface above the limit is enough, and the walk ends there, unlike
    // passes_threshold, where the last surface decides. Irradiance equal to the limit does not
    // switch; 250 W/m2 gives a limit of about 79.25 BTU/(h ft2).
    if (limit < irradiance) switched = true;
    return !switched;
  });
  return switched;
}

// ---------------------------------------------------------- shading control

ControlInputs control_inputs_hour(const SurfaceSideData& sides, const HourlyClimateValues& climate, int hour) {
  if (hour < 1 || hour > kHoursPerDay) stop(" Control inputs asked for hour " + std::to_string(hour) + ", must be 1 to 24");
  // Ends up as the factor of the last window surface. Without one it stays 0, so the irradiance is
  // 0 and the quotient below takes its no-sun value.
  float factor = 0.0f;
  for_each_window_outer_side(sides, [&](int side) {
    factor = sides.factor(side, hour);
    return true;
  });
  ControlInputs in;
  in.irradianceWm2 = kBtuPerHourFt2ToWm2 * climate.direct_normal_btu * factor;
  in.indoorC = fahrenheit_to_celsius_control(climate.indoor_temperature_f);
  in.outdoorC = fahrenheit_to_celsius_control(climate.outdoor_temperature_f[static_cast<std::size_t>(hour - 1)]);
  // Indoor minus outdoor temperature per W/m2: 20 C inside, 5 C outside and 300 W/m2 give 0.05.
  // The test for positive irradiance keeps a dark hour from dividing by zero.
  in.quotient = in.irradianceWm2 > 0.0f ? (in.indoorC - in.outdoorC) / in.irradianceWm2 : kQuotientNoSun;
  in.hour = static_cast<float>(hour);
  return in;
}

// A second control value of 0 or less means that no solar threshold is set, and a schedule must
// then be given in mode 2.
bool has_solar_threshold(const WindowStateBlock& s) {
  return s.shading_control_mode == 2 && s.control_values[kControlThresholdWm2] > 0.0f;
}

ShadingDecision shading_control_hour(const WindowStateBlock& s, const SurfaceSideData& sides,
                                     const HourlyClimateValues& climate, int hour, const ShadingStrategy& strategy) {
  ShadingDecision d;
  d.mode = s.shading_control_mode;
  bool use = true;
  if (s.shading_control_mode == 2) {
    // The schedule and the solar threshold each may say no; with both the
    // device is in use only when both say yes.
    const bool byThreshold = has_solar_threshold(s);
    if (!strategy && !byThreshold)
      stop(" Shading control (mode 2) with neither a control schedule nor a solar threshold");
    // The schedule is asked first and every time in mode 2, even if the threshold then says no.
    // This also happens before the side count is looked at, so a mode 2 setup with neither control
    // stops even without sides.
    if (strategy) use = strategy(control_inputs_hour(sides, climate, hour));
    // No window surface counts as not passing, so an exterior device is then switched off. The
    // irradiance must be above the threshold; equal is not enough.
    if (byThreshold) use = passes_threshold(s, sides, climate, hour, false).value_or(false) && use;
  }
  if (sides.side_count <= 0) return d;
  if (s.shading_control_mode == 1) return mode_one(s);
  if (s.shading_control_mode == 2) apply_mode_two(s, use, d);
  return d;
}

// This form and the `_b` form differ only at equality: with irradiance exactly at the threshold
// this one says no and `_b` says yes.
ShadingDecision shading_threshold_switch(const WindowStateBlock& s, const SurfaceSideData& sides,
                                         const HourlyClimateValues& climate, int hour) {
  return threshold_switch(s, sides, climate, hour, false);
}

ShadingDecision shading_threshold_switch_b(const WindowStateBlock& s, const SurfaceSideData& sides,
                                           const HourlyClimateValues& climate, int hour) {
  return threshold_switch(s, sides, climate, hour, true);
}

// ------------------------------------------------------------ blind control

namespace {

// One line of the file holds, in order, the window id, an item that is skipped, the offset and the
// upper and lower limits of the slat angle in degrees.
struct BlindControlRecord {
  int id = 0;
  float offset = 0.0f;
  float upper = 0.0f;
  float lower = 0.0f;
};

// Blind_Control.dat as a run has read it: the records up to the end of the
// file, or up to the first that cannot be read (`complete` false then).
// No file: no records, complete.
struct BlindControlFile {
  std::vector<BlindControlRecord> records;
  bool complete = true;
};

// Reads the records of the file on a free unit: all of them, or, with a
// window id, up to the first of that window. The errors of the records are
// thrown, except the end of the file.
std::vector<BlindControlRecord> blind_control_records(EngineRun& run, const fs::path& file,
                                                      std::optional<int> stopAt, bool& complete) {
  std::vector<BlindControlRecord> records;
  const int unit = surf_free_unit(run);
  run.units.open(unit, file, fortio::Status::Unknown);
  complete = true;
  try {
    // Without a window id the condition never ends the loop; the end-of-file error thrown by a
    // read does.
    while (!stopAt || records.empty() || records.back().id != *stopAt) {
      auto r = run.units.list(unit);
      BlindControlRecord b;
      b.id = r.readInt(0);
      r.skip();
      b.offset = r.readReal(0.0f);
      b.upper = r.readReal(0.0f);
      b.lower = r.readReal(0.0f);
      // Stored only after all values are read, so a record that fails halfway leaves nothing
      // behind.
      records.push_back(b);
    }
  } catch (const fortio::Error& e) {
    if (e.kind() != fortio::Error::Kind::EndOfFile) {
      run.units.close(unit);
      // With a window id the error goes to the caller. Without one, the records read so far are
      // kept and the failure is only noted in `complete`, so windows listed earlier can still be
      // served.
      if (stopAt) throw;
      complete = false;
    }
  }
  run.units.close(unit);
  return records;
}

const BlindControlFile& blind_control_file(EngineRun& run, const std::string& file) {
  // The file is read once per run and path, and an absent file is remembered as well, so later
  // changes on disk go unseen by this lookup. The key must hold a BlindControlFile: any_cast
  // throws on another type.
  const auto kept = run.readOnce.find(file);
  if (kept != run.readOnce.end()) return std::any_cast<const BlindControlFile&>(kept->second);
  BlindControlFile read;
  if (platform::resolve(file)) read.records = blind_control_records(run, file, std::nullopt, read.complete);
  return std::any_cast<const BlindControlFile&>(run.readOnce.emplace(file, std::move(read)).first->second);
}

}  // namespace

bool read_blind_control(EngineRun& run, int window_id, float profile_angle_deg, float& slat_angle_deg) {
  const std::string file = work_file_path(run, "Blind_Control.dat");
  const BlindControlFile& control = blind_control_file(run, file);
  const BlindControlRecord* match = nullptr;
  for (const auto& record : control.records)
    if (record.id == window_id) {
      match = &record;
      // The first record of a window id wins; later duplicates are ignored.
      break;
    }
  // Declared outside the block below because `match` may point into it until the angle is
  // computed.
  std::vector<BlindControlRecord> reread;
  if (!match && !control.complete) {
    // Past the last readable record: read the file again up to the window's
    // record, so that the record that cannot be read is reported.
    bool complete = true;
    reread = blind_control_records(run, file, window_id, complete);
    if (!reread.empty() && reread.back().id == window_id) match = &reread.back();
  }
  // Without a record for the window, slat_angle_deg keeps the caller's value.
  if (!match) return false;
  // Offset 5 and profile angle 35 give 60 degrees; with an upper limit of 45 the result is 45. The
  // upper limit is applied last, so it wins if the limits cross.
  slat_angle_deg = std::min(std::max(90.0f + match->offset - profile_angle_deg, match->lower), match->upper);
  return true;
}

// ------------------------------------------------------ window heat balance

namespace {

const NetworkSurface& network_surface(const NodeNetwork& network, int surface) {
  if (surface < 1 || surface > static_cast<int>(network.surfaces.size())) {
    stop(" Window surface " + std::to_string(surface) + " is not in the node network (" +
         std::to_string(network.surfaces.size()) + " surfaces)");
  }
  return network.surfaces[static_cast<std::size_t>(surface - 1)];
}

// Nodes count from 1. window_boundary_terms uses numbers of 0 or less for the outdoors and must
// not pass them here, where they stop the run.
const RoomNode& network_node(const NodeNetwork& network, int node) {
  if (node < 1 || node > static_cast<int>(network.nodes.size())) {
    stop(" Room node " + std::to_string(node) + " is not in the node network (" +
         std::to_string(network.nodes.size()) + " nodes)");
  }
  return network.nodes[static_cast<std::size_t>(node - 1)];
}

}  // namespace

NodeSums node_other_couplings(const NodeNetwork& network, int node, int own_position) {
  NodeSums sums;
  const RoomNode& n = network_node(network, node);
  for (std::size_t i = 0; i < n.couplings.size(); ++i) {
    // own_position counts from 1 and leaves out the window's own coupling. With couplings (2, 70
    // F), (3, 60 F), (4, 50 F) and position 2, the sums are 6 and 340.
    if (static_cast<int>(i) + 1 == own_position) continue;
    sums.conductance += n.couplings[i].conductance;
    sums.weighted_temperature += n.couplings[i].conductance * n.couplings[i].neighbour_temperature_f;
  }
  return sums;
}

float outdoor_side_source(const NodeNetwork& network, const NetworkSurface& s, float outdoor_temperature_f,
                          float outer_emittance) {
  float source = s.coefficient[0] * outdoor_temperature_f;
  if (network.longwave_sky_option != 1) {
    // The fourth-power law needs an absolute temperature, hence the shift from Fahrenheit to
    // Rankine. The surface's stored temperature is used, so it must be up to date before this
    // call.
    const float t = s.temperature_f + kRankineOffset;
    source -= s.sky_factor * outer_emittance * kStefanBoltzmannBtu * t * t * t * t;
  }
  return source;
}

WindowBoundaryTerms window_boundary_terms(const NodeNetwork& network, int surface, float outdoor_temperature_f,
                                          float outer_emittance) {
  const NetworkSurface& s = network_surface(network, surface);
  WindowBoundaryTerms b;
  if (s.node[0] > 0) {
    // Side 1 facing a room combines the film to its node with the node's other couplings. Facing
    // outdoors it has the film alone, and the source may carry the sky loss.
    const NodeSums other = node_other_couplings(network, s.node[0], s.coupling_position[0]);
    b.side1_coupling = s.coefficient[0] + other.conductance;
    b.side1_source = s.coefficient[0] * network_node(network, s.node[0]).temperature_f + other.weighted_temperature;
  } else {
    b.side1_coupling = s.coefficient[0];
    b.side1_source = outdoor_side_source(network, s, outdoor_temperature_f, outer_emittance);
  }
  if (s.node[1] > 0) {
    const NodeSums other = node_other_couplings(network, s.node[1], s.coupling_position[1]);
    const float nodeT = network_node(network, s.node[1]).temperature_f;
    b.side2_coupling = other.conductance;
    // The conductance-weighted mean of the neighbours: sums of 6 and 340 give about 56.7 F. A node
    // with no other conductance uses its own temperature, which avoids dividing by zero.
    b.side2_mean_temperature_f = other.conductance != 0.0f ? other.weighted_temperature / other.conductance : nodeT;
    b.side2_node_temperature_f = nodeT;
  } else {
    // Outdoors both temperatures are the outdoor one, and side2_coupling is left at its initial
    // value.
    b.side2_mean_temperature_f = outdoor_temperature_f;
    b.side2_node_temperature_f = outdoor_temperature_f;
  }
  b.side2_value = s.side2_value;
  b.outdoor_temperature_f = outdoor_temperature_f;
  return b;
}

}  // namespace enginelib
