// One pass of the steady heat balance of the library's registered window.
//
// The temperature-dependent couplings (the gaps through the shared gap
// routine, the room-side radiation of the innermost layer, the convection of
// a ventilated gap of a room-side device) are taken at the layer temperatures
// the window holds on entry; the linear system of the layers (panes, a device
// layer and the air of a ventilated cavity, at most six unknowns) is then
// solved once and its solution becomes the new layer temperatures. The
// export repeats the pass until the innermost layer settles.
//
// Units: degrees Fahrenheit for temperatures, BTU/(h F) for conductances of
// the whole window (W/(m2 K) x 0.1761095 x area in ft2), BTU/h for heat;
// kelvin wherever radiation or natural convection is evaluated.
#pragma once

#include "enginelib/gas_gap.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/window_registry.h"

namespace glazeprops {

struct BalanceConditions {
  float outer_conductance = 0.0f;  // hout: outdoor film plus outdoor radiation
  float outer_source = 0.0f;       // So = hout x outdoor temperature
  float room_radiation = 0.0f;     // hri: the caller's room-side radiation conductance
  float radiant_temperature = 0.0f;  // Trad
  float room_convection = 0.0f;    // hci: room-side film conductance
  float air_temperature = 0.0f;    // Tair
  float outdoor_temperature = 0.0f;  // To: the outdoor air entering a ventilated cavity
};

struct BalanceResult {
  float outer_temperature = 0.0f;       // T1, the outermost layer
  float equivalent_temperature = 0.0f;  // Teq: the room-side temperature at which the room, coupled by
                                        // hri + hci, would exchange the heat the window exchanges with it
};

// What the pass takes from the case beyond the window model.
struct BalanceCase {
  const enginelib::GapConvection* convection = nullptr;  // the gaps' convection (nullptr: the engines')
  int vent_gap_flag = 0;  // 1: the last pane and a room-side device also exchange heat with the room air
};

// One pass for the registered window `window_id`. The ventilated cavity's
// settings are those of registry.settings (the case's ventilated window).
// Stops (enginelib::stop) on an exterior device layer, on more than six
// unknowns, on Hs = hri + hci not above 0 and on a system whose pivot falls
// below 1e-8.
BalanceResult window_heat_balance_gp(enginelib::WindowRegistry& registry, const enginelib::GlazingTables& tables,
                                     int window_id, const BalanceConditions& conditions, const BalanceCase& caseData);

}  // namespace glazeprops
