// The steady heat balance of the registered window's layers.
//
// For one step of the room simulation, window_heat_balance solves the
// temperatures of the panes, of a device layer, of an additional layer and
// of the air of a ventilated gap from the heat absorbed in each layer, the
// gap conductances (gas_gap.h) and the boundary terms of the outdoor and the
// room side. The system is linear: the radiation and convection
// coefficients are evaluated at the layer temperatures of the previous call,
// and the room simulation's repeated calls carry them forward.
//
// Units: BTU/h and degrees Fahrenheit; film coefficients are computed in
// W/(m2 K) with temperatures in kelvin and turned into conductances of the
// whole window. Results are left in the registered window too:
// layer_temperature, outer_layer_flux, inner_layer_flux, vent_air_temperature.
//
// Impossible inputs (an exterior device without thermal resistance, a
// room-side coupling of 0, more than six unknowns, a singular system) stop
// the run with a worded message (enginelib::stop).
#pragma once

#include "enginelib/glazing_tables.h"
#include "enginelib/window_registry.h"

namespace enginelib {

// Boundary terms of the window, all from the room simulation's network.
struct WindowBoundary {
  float outer_conductance = 0.0f;           // BTU/(h F): outer surface to its outdoor surroundings
  float outer_source = 0.0f;                // BTU/h: the matching sum of conductance x temperature
  float room_radiant_conductance = 0.0f;    // BTU/(h F): inner surface to the room surfaces
  float room_radiant_temperature = 0.0f;    // F: their coupling-weighted mean temperature
  float room_convective_conductance = 0.0f; // BTU/(h F): inner surface to the room air
  float room_air_temperature = 0.0f;        // F
  float outdoor_air_temperature = 0.0f;     // F: air entering a ventilated gap
};

struct WindowSurfaceTemperatures {
  float outer_surface = 0.0f;  // F: the outer layer
  float inner_surface = 0.0f;  // F: effective inner surface seen by the room network
};

// Solves the balance of the window with this id and returns its outer and
// effective inner surface temperatures.
WindowSurfaceTemperatures window_heat_balance(WindowRegistry& registry, const GlazingTables& tables, int window_id,
                                              const WindowBoundary& boundary);

// The room side of the window as one coupling: a conductance to the room
// and the matching sum of conductance x temperature.
struct WindowRoomCoupling {
  float outer_conductance = 0.0f;        // BTU/(h F)
  float outer_source = 0.0f;             // BTU/h
  float room_conductance = 0.0f;         // BTU/(h F): inner surface to the room, films included
  float room_source = 0.0f;              // BTU/h: the matching sum of conductance x temperature
  float outdoor_air_temperature = 0.0f;  // F: air entering a ventilated gap
};

// A variant of window_heat_balance: the room side enters as the given
// coupling (no film coefficients are evaluated), an exterior device is one
// layer (slot 1, the panes in 2..n+1; no thermal resistance between faces),
// and an interior device shares the room coupling with the pane behind it,
// in the proportion f3 : f2 of their long-wave exchange factors with the
// room (an opaque device takes all of it). The effective inner surface
// temperature is room_source / room_conductance plus the heat the window
// gives the room over room_conductance.
// Writes the same tables as window_heat_balance. Stops on the impossible
// inputs of window_heat_balance, on a room conductance that is not above 0,
// and for a ventilated cavity behind an exterior device (which needs the
// device's two faces).
WindowSurfaceTemperatures window_heat_balance_variant(WindowRegistry& registry, const GlazingTables& tables,
                                                      int window_id, const WindowRoomCoupling& coupling);

}  // namespace enginelib
