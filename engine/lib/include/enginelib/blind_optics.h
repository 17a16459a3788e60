// Optics of a venetian blind as one layer of a window.
//
// venetian_blind_optics turns the slat geometry and the optical values of
// the two slat faces into the blind's layer optics: for beam radiation five
// values per side and profile angle, for diffuse solar and for long-wave
// radiation the transmittance, reflectance and absorptance from each side.
// The diffuse values come from the fate matrix of one gap (slat_radiosity.h);
// a beam is traced through the canonical gap as a tree of packets: the part
// that passes untouched, the first landing on a slat, and the directly
// transmitted and specularly reflected parts that travel on from gap to gap,
// each landing's diffuse part handed to the fate matrix.
//
// Sides: side 1 enters through the opening at the slats' first edges, side 2
// through the opening at their last edges. The front face of the slats is
// the face that radiation from side 1 meets first when slat angle plus
// profile angle is not negative. Slat angle 0 puts the chords perpendicular
// to the pane (open), 90 degrees closes the blind.
//
// Results are kept per window slot: slot 0 serves callers that compute a
// blind without a registered window, slot 1 the registered window's blind.
// A call for slot 0 also keeps its input records in the slot-0 records.
//
// Impossible input (a slot other than 0 or 1, a slat width or spacing not
// above 0) stops the run with a worded message (enginelib::stop). Optical
// values are not checked: the five beam values of every entry sum to 1
// whatever they are, the absorbed value taking what the others leave.
#pragma once

#include "enginelib/glazing_tables.h"
#include "enginelib/slat_radiosity.h"

#include <array>

namespace enginelib {

// The geometry record: slat angle in degrees, chord width and spacing in mm,
// crown (height of the arc above the chord, sign = side of the bulge, 0 flat;
// in the unit of width and spacing).
enum BlindGeometryField { kSlatAngleDeg = 0, kSlatWidthMm = 1, kSlatSpacingMm = 2, kSlatCrown = 3 };
using BlindGeometry = std::array<float, 4>;

// The short-wave values of a slat face, in this order; the front face is
// values 0..4 of SlatValues, the back face values 5..9 (kSlatBackFace + field).
enum SlatFaceField {
  kSlatDirectT = 0,     // regular (direct) transmittance
  kSlatDiffuseT = 1,    // diffuse transmittance
  kSlatSpecularR = 2,   // specular reflectance
  kSlatDiffuseR = 3,    // diffuse reflectance
  kSlatAbsorptance = 4,
  kSlatFaceFields = 5
};
inline constexpr int kSlatBackFace = kSlatFaceFields;
using SlatValues = std::array<float, 10>;

// Long-wave values of a slat face: transmittance, reflectance, absorptance;
// front face 0..2, back face 3..5. The absorptances are not read.
enum SlatLongwaveField { kSlatLongwaveT = 0, kSlatLongwaveR = 1, kSlatLongwaveA = 2 };
using SlatLongwave = std::array<float, 6>;

// Beam values of one side and profile step.
enum BlindBeamValue {
  kBeamDirect = 0,     // leaves through the far opening in the incident direction
  kBeamScattered = 1,  // all else that leaves through the far opening
  kBeamUnused = 2,     // always 0
  kBeamReflected = 3,  // leaves back through the entry opening
  kBeamAbsorbed = 4,   // absorbed in the slats, plus the unresolved rest
  kBeamValues = 5
};
using BlindBeamValues = std::array<float, kBeamValues>;

inline constexpr int kBlindSide1 = 0;
inline constexpr int kBlindSide2 = 1;
inline constexpr int kBlindProfileSteps = 18;  // profile step -18..18 (5 degrees each), stored at step + 18
inline constexpr int kBlindProfilePoints = 2 * kBlindProfileSteps + 1;

// The layer optics of one slot.
struct BlindLayerOptics {
  // [side][profile step + 18][BlindBeamValue]; steps -18 and 18 are never
  // written and stay 0.
  std::array<std::array<BlindBeamValues, kBlindProfilePoints>, 2> blind_beam_table{};
  // Solar diffuse: side 1 T, R, A, then side 2 T, R, A (DiffuseValue order).
  std::array<float, kDiffuseValues> blind_diffuse{};
  // Long-wave, the same layout.
  std::array<float, kDiffuseValues> blind_longwave{};

  const BlindBeamValues& beam(int side, int profileStep) const {
    return blind_beam_table[static_cast<std::size_t>(side)][static_cast<std::size_t>(profileStep + kBlindProfileSteps)];
  }
};

// The blind layer tables of an engine run.
struct BlindLayerTables {
  std::array<BlindLayerOptics, kBlindSlots> slots{};  // [slot 0..1]
  // The input records of the last call for slot 0.
  BlindGeometry blind_geometry{};
  SlatValues slat_values{};
  SlatLongwave slat_longwave{};
};

// Fills the layer optics of `slot` (and, for slot 0, the slot-0 records).
void venetian_blind_optics(BlindLayerTables& tables, int slot, const BlindGeometry& geometry,
                           const SlatValues& slat_values, const SlatLongwave& slat_longwave);

// The five beam values of one side (kBlindSide1, kBlindSide2) at the profile
// angle profileRad, given the blind's short-wave fate matrix (slat_optics
// with n = kMaxSlatSegments, rho = specular + diffuse reflectance and tau =
// direct + diffuse transmittance of the front and the back face).
BlindBeamValues blind_beam_values(const GapMatrix& fate, const BlindGeometry& geometry, const SlatValues& slat_values,
                                  int side, float profileRad);

}  // namespace enginelib
