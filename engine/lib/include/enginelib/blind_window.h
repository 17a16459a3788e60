// Optics of a window with a venetian-blind layer.
//
// A blind's transmittance depends on the profile angle of the beam, not only
// on its incidence, so a window with a blind gets two-dimensional tables over
// the beam's altitude and azimuth relative to the window (BlindWindowTables
// of GlazingTables, slot = the blind's registered-window slot): the panes'
// stored layer records (window type computed by window_angle_optics) and the
// blind layer's beam and diffuse values (blind_optics.h) are combined by the
// adding method at every direction. The window's diffuse values follow from
// those tables by weighting with the projected solid angle, separately over
// the part of the hemisphere above and below the horizon as the tilted
// window sees it.
//
// Directions relative to the window: altitude a (about the window's
// horizontal axis, -90..90 degrees, positive upward), azimuth z (about its
// vertical axis, 0..90 degrees); cos(incidence) = cos a cos z and the
// blind's profile angle is atan(tan a / cos z). Table steps are 5 degrees:
// altitude step A = -18..18 (stored at A + 18), azimuth step Z = 0..18.
// Only A = -17..17 and Z = 0..17 are computed; the rest stays 0.
//
// Impossible input (a slot, window type, device position or target slot
// out of range, a window type whose layer records were never computed, a
// tilt of 87.5 degrees or more either way, where one part of the hemisphere
// has no weight left) stops the run with a worded message (enginelib::stop).
#pragma once

#include "enginelib/blind_optics.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/window_registry.h"

#include <span>

namespace enginelib {

struct EngineRun;

// The largest tilt (degrees from vertical, either way) whose hemisphere
// still has weight above and below the split: 87.5 degrees already rounds
// the split to the pole.
inline constexpr float kMaxBlindWindowTiltDeg = 87.5f;

// The layers of the window: the blind alone (window_index 0), or the panes of
// window_type with the blind at device_position (1 outside pane 1 .. L+1
// inside pane L; the panes from there on move one position inward).
struct BlindWindowLayers {
  int window_index = 0;     // blind slot 0..1, also the slot of the blind window tables
  int window_type = 0;      // library type 1..40; not read for window_index 0
  int device_position = 0;  // 1..L+1; not read for window_index 0
};

// Fills the blind window tables of layers.window_index from the blind layer
// optics of the same slot and the diffuse values of optics slot targetSlot
// (upper and lower parts, and their combination for every band, weighting
// the lower part by the window's view of the ground g = (1 - sin tilt) / 2).
// tiltDeg: the window's tilt from vertical, positive when it faces upward.
// With more than one band, band 1 holds the solar-weighted values.
void blind_window_optics(EngineRun& run, GlazingTables& tables, const BlindLayerTables& blinds,
                         const BlindWindowLayers& layers, int targetSlot, float tiltDeg);

// Projected-solid-angle averages of a table over altitude rows -n..n and
// azimuth columns 0..n ((2n+1) x (n+1) values, row by row from row -n, steps
// of 90/n degrees) over the part of the hemisphere above the split altitude
// (upper) and below it (lower). The split is rounded to whole steps (halves
// away from zero). Stops when a part has no weight (|split| rounds to 90
// degrees) or the table is too short.
struct HemisphereAverages {
  float upper = 0.0f;
  float lower = 0.0f;
};
HemisphereAverages blind_hemispherical(std::span<const float> table, int n, float splitDeg);
HemisphereAverages blind_hemispherical(const AltAzTable& table, float splitDeg);

// The value of a blind window table at a direction given by its signed
// altitude and its azimuth relative to the window (radians), linear between
// the steps in each direction; the altitude keeps its sign, so a sun below a
// tilted window's normal plane reads the rows below the horizon of the table.
// The azimuth is taken by its magnitude (the tables are symmetric in it).
float blind_table_value(const AltAzTable& table, float altitudeRad, float azimuthRad);

// The venetian-blind model of the window registry: layer_optics computes the
// blind layer of the window's slot (venetian_blind_optics) and copies its
// long-wave values into the window; window_optics computes the window with
// the blind (blind_window_optics, tilt 0). The hooks keep references to the
// three tables, which must outlive the model.
VenetianBlindModel venetian_blind_model(EngineRun& run, GlazingTables& tables, BlindLayerTables& blinds);

}  // namespace enginelib
