// Optics of panes and of whole windows by angle of incidence.
//
// A pane is a thick absorbing slab in air (slab_fresnel); a window is a
// stack of layers combined by the adding method (layer_stack_optics), beams
// and diffuse radiation kept apart, each polarisation on its own.
// window_angle_optics turns a window type of the library, optionally with
// the additional layer or the device layer of the registered window, into
// the optics tables of one slot of GlazingTables::optics: transmittance,
// reflectance and per-layer absorptance from both sides by band and cos
// index, and their hemispherical (diffuse) values.
//
// Every impossible input (a grazing beam given to the slab, a layer that
// would be divided by zero, a glass the library does not hold) stops the
// run with a worded message (enginelib::stop, which throws EngineStop).
#pragma once

#include "enginelib/glazing_tables.h"

#include <array>
#include <functional>
#include <span>
#include <string>

namespace enginelib {

struct EngineRun;

// --- Slab model ------------------------------------------------------------

// Transmittance, reflectance and absorptance of a slab per polarisation:
// [kPolarisationS], [kPolarisationP].
struct SlabOptics {
  std::array<float, 2> t{};
  std::array<float, 2> r{};
  std::array<float, 2> a{};
};

// A thick absorbing slab in air with incoherent multiple reflections
// (Fresnel interfaces, Beer-Lambert internal transmittance along the
// refracted path). cosIncidence must lie in (0, 1] and the refractive index
// be at least 1: at grazing incidence the slab is not defined (a clear slab
// would give 0/0), and callers store 0 there instead.
SlabOptics slab_fresnel(float thicknessM, float refractiveIndex, float extinctionPerM, float cosIncidence);

// --- Table helpers ---------------------------------------------------------

// Linear interpolation in a table of n+1 equally spaced values over
// x in [0, 1]; x <= 0 gives entry 0, x >= 1 entry n. Needs n >= 1.
float table_interp(std::span<const float> table, int n, float x);

// Hemispherical value of a table of n+1 values over the incidence angle
// 0..90 degrees: 0.5 (pi/n) sum_{i=1}^{n-1} v_i sin(i pi/n), the trapezoid
// rule for the integral of v(theta) sin(2 theta) over 0..90 degrees. A table
// of ones gives 0.99746 with n = 18, not 1. Needs n >= 1.
float hemispherical_integral(std::span<const float> table, int n);

// --- Adding method ---------------------------------------------------------

// The five direct values (DirectValue: Td, Ts, Rd, Rs, Ad) of a beam
// arriving on one side.
using DirectSideValues = std::array<float, kDirectValues>;

// Direct layer record at one incidence: [side kFront/kBack][polarisation].
struct DirectLayerRecord {
  std::array<std::array<DirectSideValues, 2>, 2> values{};
};

// Diffuse layer record: [DiffuseValue] front T, R, A, back T, R, A.
using DiffuseLayerRecord = std::array<float, kDiffuseValues>;

// What a stack passes and returns for a beam arriving on one side: the
// part that stays a beam and the part scattered into diffuse radiation.
struct StackSideOptics {
  float t_direct = 0.0f;
  float t_scattered = 0.0f;
  float r_direct = 0.0f;
  float r_scattered = 0.0f;
};

struct StackOptics {
  std::array<StackSideOptics, 2> side{};  // [kFront/kBack]: incidence side
  // Fraction absorbed in each layer, [position 1..6][incidence side].
  std::array<std::array<float, 2>, kMaxLayerPositions + 1> absorbed{};
};

// Combines layers 1..layerCount (layer 1 outermost; records at index 0 of
// the spans) by the adding method, each polarisation weighted one half.
// layerCount 0 is an empty stack: everything passes as a beam. Layers that
// reflect everything between them stop the run; the message names the
// layer by `layerName` (layer 1..layerCount) when one is given ("window
// type 15 (...), pane 1, glass ... (its file)"), else as "Layer stack:
// layer k".
using StackLayerName = std::function<std::string(int layer)>;
StackOptics layer_stack_optics(int layerCount, std::span<const DiffuseLayerRecord> diffuse,
                               std::span<const DirectLayerRecord> direct, const StackLayerName& layerName = {});

// --- Window optics by angle ------------------------------------------------

// Tabulated device layer: per table index 0..18 the front Td, Ts, Rd, Rs,
// Ad, then the same for the back.
inline constexpr int kDeviceBlockValues = 10;
using DeviceBlock = std::array<std::array<float, kDeviceBlockValues>, kTablePoints>;

// The layers a registered window adds to its window type. The additional
// layer takes precedence: with extra_layer_side 1 it is position 1, with 2
// position L+1; otherwise the device layer sits at device_position (1..L+1),
// the panes from there on moving one position inward.
struct WindowLayerAdditions {
  int extra_layer_side = 0;  // 1 outer side, 2 inner side, 0 none
  float extra_layer_t = 0.0f;   // solar transmittance, both sides
  float extra_layer_af = 0.0f;  // solar absorptance of the front
  float extra_layer_ab = 0.0f;  // solar absorptance of the back
  int device_position = 0;      // 1 outside pane 1 .. L+1 inside pane L; 0 none
  // Diffuse solar values in the order front T, R, A, back T, R, A.
  std::array<float, kDiffuseValues> device_solar{};
  DeviceBlock device_block{};
};

// Fills optics slot targetSlot (0..41) of `tables` from window type
// sourceType (1..window_type_count) and, when `additions` is given, the
// registered window's added layer, for every band and cos index. A plain
// library type computed into its own slot also keeps its layer records in
// tables.layer_records[sourceType]. Windows with more than one band get the
// solar-weighted values in band 1 (the solar spectrum read afresh).
void window_angle_optics(EngineRun& run, GlazingTables& tables, const WindowLayerAdditions* additions,
                         int sourceType, int targetSlot);
// The two steps of window_angle_optics. The first fills the slot band by
// band from the tables alone (nothing else is written, so the slots of
// different types can be filled at the same time) and gives the band
// count; the second reads the solar spectrum and weights band 1.
int window_band_optics(GlazingTables& tables, const WindowLayerAdditions* additions, int sourceType, int targetSlot);
void window_solar_weighting(EngineRun& run, GlazingTables& tables, int targetSlot, int bandCount);

// The optics slot and layer records of library type `type` when the library
// reader left them deferred (tables.optics_deferred): computed now, with
// the values window_angle_optics gave them while the library was read.
// Called before the slot or the records of a type are read, and, for every
// type, before a type's panes or a glass change. Nothing for a type that is
// not deferred. Safe to call from several threads.
void complete_window_type_optics(const GlazingTables& tables, int type);
void complete_all_window_type_optics(const GlazingTables& tables);

}  // namespace enginelib
