// Shared steps of the window model that a routine and its variants call
// with their one difference as a parameter. Private to the engine library.
#pragma once

#include "enginelib/gas_gap.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/window_heat_balance.h"
#include "enginelib/window_registry.h"

#include <functional>
#include <span>
#include <string>

namespace enginelib {

// A number with `decimals` decimals for a message, with its leading zero
// ("0.250", "-0.5").
std::string decimal_text(float value, int decimals);

struct EngineRun;

// --- gap conductance -------------------------------------------------------

// What gap_conductance takes into account beyond the closed gap.
struct GapModel {
  bool ventilated_gap = true;  // the ventilated gap's air node carries its convection
  bool vent_to_room = true;    // a gap open to the room leaves its convection to the room side
  // The closed gaps' convection; nullptr: gap_convection.
  const GapConvection* convection = nullptr;
};
void gap_conductance_with(WindowRegistry& registry, const GlazingTables& tables, int k, int index, int s,
                          const GapModel& model);

// --- heat balance ----------------------------------------------------------

// The room side of the balance: film coefficients from the room's radiant
// and air temperatures (room_films), or one given conductance and source.
struct BalanceRoomSide {
  bool room_films = true;
  // Films: conductances (BTU/(h F)) and temperatures (F) of the room network.
  float radiant_conductance = 0.0f, radiant_temperature = 0.0f;
  float convective_conductance = 0.0f, air_temperature = 0.0f;
  // Given: BTU/(h F) and BTU/h.
  float conductance = 0.0f, source = 0.0f;
};
struct BalanceModel {
  BalanceRoomSide room;
  // An exterior device is two nodes (outer and inner face, coupled by its
  // thermal resistance) or one layer.
  bool exterior_device_two_nodes = true;
};
WindowSurfaceTemperatures window_heat_balance_with(WindowRegistry& registry, const GlazingTables& tables,
                                                   int window_id, float outer_conductance, float outer_source,
                                                   float outdoor_air_temperature, const BalanceModel& model);

// --- registration ----------------------------------------------------------

// Finds or appends the entry of window_id and stores its type, size and
// tilt, clears the added layers and spreads the start temperatures of its
// panes evenly between 32 and 68 F. Returns the index.
int register_window_entry(WindowRegistry& registry, const GlazingTables& tables, int window_id, int window_type,
                          float height_ft, float width_ft, float tilt_rad);

// --- glass data ------------------------------------------------------------

// Reads the spectral file of glass g as the library reader does for the
// data-type code `code` (4 and 0 the bands, -4 the solar line only) into the
// glass's coating class, band count and normal (and solar) values.
void read_glass_spectral_data(EngineRun& run, GlazingTables& tables, int g, int code);

// Zeroes the normal, diffuse and pane tables of a glass.
void clear_glass_optics(GlassType& glass);

// --- optics tables ----------------------------------------------------------

// Zeroes bands first..last of every table of an optics slot.
void clear_optics_bands(WindowOptics& optics, int first, int last);
// Zeroes what `written` covers of a type's layer records, except positions
// 1..keepPositions at bands 1..keepBands (which the caller rewrites whole).
void clear_layer_records(TypeLayerRecords& records, const GlazingTables::WrittenExtent& written, int keepBands,
                         int keepPositions);

// --- optics of the types a caller does not ask for ----------------------------

// Whether every layer record window_angle_optics makes of the glass (its
// diffuse values and its tables at the bands the window optics read), the
// same transmittance t on both sides, has t >= 0, absorptances a >= 0,
// reflectances r = 1 - t - a >= -0.5 with t <= 1 - |r| for a negative r
// (the slab shape can give an absorbing glass an absorptance above 1 - t
// at oblique incidence), t <= 1, and, unless it passes nothing the layer
// stack divides by (t at most 1e-9, as at grazing incidence), r <= 0.99.
// The layer stack cannot stop on a window of such layers. The reflectance
// R of the stack behind a layer changes to R' = r_s + t^2 R / (1 - r_o R);
// by these bounds R stays within -1 and 1 (up to a few roundings), so the
// divisor 1 - r_o R of a layer it divides by is at least 0.0099 for
// r_o >= 0 and at least 0.5 for r_o < 0.
bool glass_records_bounded(const GlassType& glass);

// Stops as window_angle_optics(run, tables, nullptr, type, type) would,
// without computing the optics when the computation cannot stop otherwise:
// the checks of the type and its panes' glasses; then, when a pane's glass
// is not bounded (boundedGlass[glass] false or missing), the optics
// computed after all, so that the layer stack stops or not as it does
// there; then, for a window of several bands, the solar spectrum read for
// its band count (kept when already read for as many bands) and its weight
// checked, as the weighting needs them.
void check_window_angle_optics(EngineRun& run, GlazingTables& tables, int type, std::span<const bool> boundedGlass);
// The same, with the spectrum read afresh for a window of several bands as
// the weighting does, so that the tables' spectrum ends as after
// window_angle_optics; the optics themselves, when they did not have to be
// computed, are left for complete_window_type_optics (the type marked
// deferred, the spectrum kept in tables.deferred_spectrum).
void defer_window_angle_optics(EngineRun& run, GlazingTables& tables, int type, std::span<const bool> boundedGlass);

}  // namespace enginelib
