// The solar questions of the room balances, answered for the registered
// window in its configuration of the hour.
//
// The engines never read the optics tables directly. These accessors read
// the solar value (band 1) of the optics slot in force:
// - slot 41 when the device layers are on and the window has a device
//   position of 1 or more, or when the additional layers are on and the
//   window has an additional layer; otherwise slot 41 when the window is in
//   its switched smart state; otherwise the window's own type;
// - a side number is the caller's surface side: odd the outdoor side (front
//   tables), even the room side (back tables);
// - a cos table is read at |cos(incidence)| by linear interpolation
//   (0 grazing, 1 normal incidence);
// - a venetian-blind window (device layers on, device kind 1) reads its beam
//   values from the blind tables of its registry slot at altitude step
//   A = 18 acos(e)/90 deg and azimuth step Z = 18 acos(|c|/e)/90 deg, e the
//   cos of the sun's altitude relative to the window, c the cos of
//   incidence, both steps limited to 0..18.
//
// The absorbed heat goes to layer_absorbed of the registered window, one
// value per layer position (1..n, or 1..n+1 with a device or additional
// layer in place): the direct accessor replaces it, the diffuse accessor
// and add_outer_pane_gain add to it.
#pragma once

#include "enginelib/glazing_tables.h"
#include "enginelib/window_registry.h"

#include <array>
#include <span>
#include <string_view>

namespace enginelib {

struct EngineRun;

struct BeamOptics {
  float t = 0.0f;  // beam transmittance (direct and scattered)
  float r = 0.0f;  // reflectance
};

struct BlindBeamOptics {
  float t = 0.0f;
  float r = 0.0f;
  std::array<float, kMaxLayerPositions + 1> absorbed{};  // [position 1..6]
};

struct DiffuseOptics {
  float td = 0.0f;        // diffuse transmittance from the front
  float rd_front = 0.0f;  // diffuse reflectance from the front
  float rd_back = 0.0f;   // diffuse reflectance from the back
  float emit_out = 0.0f;  // long-wave emittance of the outer face
  float emit_in = 0.0f;   // long-wave emittance of the inner face
};

// Diffuse values of the sky-side (upper) and ground-side (lower) part of the
// hemisphere; a window without a venetian blind gives its plain values twice.
struct SplitDiffuseOptics {
  float td_upper = 0.0f, rd_front_upper = 0.0f, rd_back_upper = 0.0f;
  float td_lower = 0.0f, rd_front_lower = 0.0f, rd_back_lower = 0.0f;
};

// Beam transmittance and reflectance of the window from `side`. For a
// venetian-blind window, a sun below the window's normal plane (its altitude
// relative to the window negative: `sun_below_normal_plane`) reads the rows
// of the blind tables below their horizon, not the mirrored rows above it.
BeamOptics window_direct_optics(const GlazingTables& tables, const WindowRegistry& registry, int window_id,
                                int side, float cos_incidence, float cos_altitude,
                                bool sun_below_normal_plane = false);

// The same for a venetian-blind window, read from its blind tables whatever
// the hour's switches, with the absorbed fraction of each layer position
// 1..n+1 (the other entries 0). Stops when the window has no venetian-blind
// layer.
BlindBeamOptics blind_window_direct(const GlazingTables& tables, const WindowRegistry& registry, int window_id,
                                    int side, float cos_incidence, float cos_altitude,
                                    bool sun_below_normal_plane = false);

// layer_absorbed of each position = absorbed fraction x irradiance (W or
// BTU/h, as the caller's irradiance); a sun behind the window
// (cos_incidence < 0) reads the back tables. An irradiance of 0 or less
// clears the positions in use.
void window_direct_absorbed(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                            float cos_incidence, float cos_altitude, float irradiance,
                            bool sun_below_normal_plane = false);

// As window_direct_absorbed; for a venetian-blind window a positive hour
// value of a position (hour_values[0] is position 1) replaces the table's
// fraction.
void window_direct_absorbed_hourly(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                                   float cos_incidence, float cos_altitude, float irradiance,
                                   std::span<const float, kLayerSlots> hour_values,
                                   bool sun_below_normal_plane = false);

// Adds the diffuse absorbed heat: per position the front diffuse absorptance
// x outdoor_diffuse + the back diffuse absorptance x room_diffuse.
void window_diffuse_absorbed(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                             float outdoor_diffuse, float room_diffuse);

// As window_diffuse_absorbed; where the hour's front value of a position
// (hour_values[0..5]) is positive, it and the hour's back value
// (hour_values[6..11]) replace the two table values.
void window_diffuse_absorbed_hourly(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                                    float outdoor_diffuse, float room_diffuse,
                                    std::span<const float, 2 * kLayerSlots> hour_values);

// Diffuse transmittance and reflectances and the emittances of the two
// faces: a device layer in place at the face gives its exchange factors
// (outer: factor 1 + factor 3, inner: factor 2 + factor 3), an additional
// layer its own emittance, otherwise the outer pane's outward face and the
// inner pane's room-side face (exchanged for a turned pane). In the switched
// smart state a switchable pane shows the glass of its switched state: the
// outer pane always, the inner face only of a single pane.
DiffuseOptics window_diffuse_optics(const GlazingTables& tables, const WindowRegistry& registry, int window_id);

// Split diffuse values; the switched smart state reads the window's own type.
SplitDiffuseOptics window_split_diffuse_optics(const GlazingTables& tables, const WindowRegistry& registry,
                                               int window_id);

// The diffuse values of library window type 1..40, without registration.
DiffuseOptics window_type_optics(const GlazingTables& tables, int window_type);

// Interpolation in a table of rows -n..n (y from -1 to 1) and columns 0..n
// (x from 0 to 1), stored row by row from row -n: (2n+1) x (n+1) values.
// Linear in each direction, no cross term; x and y are limited to their
// ranges. Needs n >= 1.
float table_interp2(std::span<const float> table, int n, float x, float y);

// The same in an (n+1) x (n+1) table, both coordinates limited to 0..1.
float table_interp01(std::span<const float> table, int n, float x, float y);

// Variants that ignore the switched smart state (the window's own type is
// read in place of slot 41 when only the smart state would choose it).
DiffuseOptics window_diffuse_optics_early(const GlazingTables& tables, const WindowRegistry& registry,
                                          int window_id);
BeamOptics window_direct_optics_early(const GlazingTables& tables, const WindowRegistry& registry, int window_id,
                                      int side, float cos_incidence, float cos_altitude);
void window_direct_absorbed_early(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                                  float cos_incidence, float cos_altitude, float irradiance);
void window_diffuse_absorbed_early(const GlazingTables& tables, WindowRegistry& registry, int window_id,
                                   float outdoor_diffuse, float room_diffuse);

// Writes the text, trimmed, as one record to `unit` and stops the run with it.
[[noreturn]] void stop_with_message(EngineRun& run, int unit, std::string_view text);

}  // namespace enginelib
