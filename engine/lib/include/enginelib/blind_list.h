// Letter-case conversion of texts, and a small stand-alone model of
// venetian blinds.
//
// The venetian-blind list holds up to 20 blinds, each described by its slat
// geometry and slat optics. The diffuse transmittance and reflectance come
// from a two-slat radiation exchange over one cell between two slats
// (crossed-string view factors); the beam values for a sun direction come
// from the shadow the upper slat casts on the lower one. The engines' window
// model has its own, fuller blind optics; this list is kept for the simple
// shading-direction routines.
#pragma once

#include "enginelib/run.h"

#include <array>
#include <string>
#include <string_view>

namespace enginelib {

// a..z to A..Z (upper_case) or A..Z to a..z (lower_case); every other byte,
// accented letters included, stays as it is.
std::string upper_case(std::string_view text);
std::string lower_case(std::string_view text);

inline constexpr int kMaxVenetianBlinds = 20;
inline constexpr int kVenetianNameLength = 32;

struct VenetianBlindEntry {
  std::string name;          // 32 characters, blank-padded
  float slatWidth = 0.0f;    // w, any length unit
  float slatDistance = 0.0f; // s, the same unit
  float slatAngleDeg = 0.0f;
  float slatReflectance = 0.0f;  // rho
  float slatEmissivity = 0.0f;
  // Derived values of the cell between two slats, in slat widths.
  float g = 0.0f;  // s / w
  float sinB = 0.0f;
  float cosB = 0.0f;
  float l1 = 0.0f;  // diagonals of the cell
  float l2 = 0.0f;
  float f1 = 0.0f;  // crossed-string exchange between the openings and the slats
  float f3 = 0.0f;
  float f0 = 0.0f;  // slat to slat
  float a = 0.0f;   // slat radiosity factors
  float b = 0.0f;
  float diffuseTransmittance = 0.0f;
  float diffuseReflectance = 0.0f;
};

// The list of one engine run (empty at start).
struct VenetianBlindList {
  int count = 0;
  std::array<VenetianBlindEntry, kMaxVenetianBlinds> entries{};  // [number - 1]
};

// The derived values of one blind; the geometry must be sound (see
// add_venetian_blind).
void derive_venetian_blind(VenetianBlindEntry& entry);

// Adds a blind and returns its number (1..20). A 21st blind stops the run
// with " Too many venetian blinds specified, max allowed: 20". A slat width
// or distance that is not above 0, or a slat geometry whose radiosity
// factors have no finite value, stops the run with a message naming the
// blind and the value.
int add_venetian_blind(VenetianBlindList& list, std::string_view name, float slatWidth, float slatDistance,
                       float slatAngleDeg, float slatReflectance, float slatEmissivity);

struct VenetianDiffuse {
  float transmittance = 0.0f;
  float reflectance = 0.0f;
  float absorptance = 0.0f;  // 1 - transmittance - reflectance
  float emissivity = 0.0f;   // the slats'
};

struct VenetianDirect {
  float beamBeam = 0.0f;     // beam passed between the slats unscattered
  float beamDiffuse = 0.0f;  // beam passed on as diffuse light
  float reflectance = 0.0f;
  float absorptance = 0.0f;
};

// Number 1..count, else std::out_of_range.
VenetianDiffuse venetian_diffuse(const VenetianBlindList& list, int number);

// The beam values for a sun direction: cn the cosine of the angle between
// the sun direction and the plate normal, cv the cosine to the plate's up
// axis. Sun in the plate's plane (|cn| <= 0.0001): 0, 0, 1, 0.
VenetianDirect venetian_direct(const VenetianBlindList& list, int number, float cn, float cv);
VenetianDirect venetian_direct(const VenetianBlindEntry& entry, float cn, float cv);

// Writes the blind's report (a heading and three value lines) to the unit.
void print_venetian_blind(EngineRun& run, const VenetianBlindList& list, int number, int unit);

}  // namespace enginelib
