// Heat transfer across the gaps of the registered window.
//
// Each gap between two layer slots gets one conductance for the heat
// balance: convection of the gas across the gap plus long-wave radiation
// between its two faces. gap_convection gives the convective coefficient of
// a closed gas layer from its Rayleigh number by the tilt-dependent Nusselt
// correlations of ISO 15099; gap_conductance turns it, with the radiation,
// into the conductance of a slot of the whole window, for the gaps of the
// window type, the half-gaps on either side of a device between panes and
// the gap between a device and the pane next to it. A ventilated gap is
// handled by an airflow model (vent_gap_airflow) that couples the layers to
// the air node of the balance.
//
// Film and gap coefficients are computed in SI units (W/(m2 K), degrees C
// and kelvin, metres); the conductance of the whole window is the
// coefficient times kWm2KToBtu times the window area in square feet.
//
// An impossible input (a gap of width 0, a gas that is not in the library,
// a window of height 0, gas properties that are not positive) and an airflow
// that does not settle within its pass limit stop the run with a worded
// message (enginelib::stop).
#pragma once

#include "enginelib/glazing_tables.h"
#include "enginelib/constants.h"
#include "enginelib/window_registry.h"

#include <functional>

namespace enginelib {

inline constexpr float kWm2KToBtu = 0.1761095f;      // W/(m2 K) to BTU/(h ft2 F)
inline constexpr float kFeetToMetres = 0.3048f;
inline constexpr float kGravity = 9.80665f;          // m/s2

// One named conversion each.
float fahrenheit_to_celsius(float tF);
float celsius_to_fahrenheit(float tC);
float fahrenheit_to_kelvin(float tF);
// W/(m2 K) over the window's area to BTU/(h F) of the whole window.
float window_conductance_factor(float height_ft, float width_ft);

// Gas properties at t (degrees C), each linear in t: value + change x t.
struct GasProperties {
  float conductivity = 0.0f;  // W/(m K)
  float viscosity = 0.0f;     // kg/(m s)
  float density = 0.0f;       // kg/m3
  float prandtl = 0.0f;
};
GasProperties gas_properties(const GasType& gas, float tC);

// Nusselt numbers of a closed cavity, ISO 15099 section 5.3.3.
// NuH(Ra cos tilt, tilt): the cavity tilted 0..60 degrees, eq. 42.
float nusselt_tilted(float rayleigh, float tiltRad);
// 60 degrees, eqs. 43-45.
float nusselt_60(float aspectRatio, float rayleigh);
// Vertical cavity, eqs. 46-48.
float nusselt_90(float aspectRatio, float rayleigh);
// The correlation of a cavity at theta (whole degrees, the heated face
// taken into account) and tilt (radians, matching theta).
float cavity_nusselt(float rayleigh, int thetaDeg, float tiltRad, float aspectRatio);

// A closed gas layer, the input of every gap correlation. Its fields are
// named where it is made (GasLayer{.outerC = .., .innerC = .., .widthM = ..,
// .heightFt = .., .gas = ..}), so two of its numbers cannot change places
// unseen.
struct GasLayer {
  float outerC = 0.0f;    // the face nearer the outdoor side, degrees C
  float innerC = 0.0f;    // the face nearer the room, degrees C
  float widthM = 0.0f;
  float heightFt = 0.0f;  // the cavity's height: the window's
  const GasType& gas;
};

// What the correlations take of a gas layer.
struct GasLayerState {
  float meanC = 0.0f;           // the mean of the two faces
  GasProperties properties;     // of the gas at meanC
  float rayleigh = 0.0f;        // Pr g (rho / mu)^2 L^3 |t1 - t2| / T, at meanC
  float aspectRatio = 0.0f;     // height over width, both in metres
};

// The checked layer: a width or height that is not above 0, and gas
// properties at the mean temperature that give no Rayleigh number
// (conductivity or viscosity not above 0, density or Prandtl number below
// 0), stop the run with a worded message naming the value.
GasLayerState gas_layer_state(const GasLayer& layer);

// Convective coefficient (W/(m2 K)) of a closed gas layer in a window tilted
// tiltRad from the horizontal (ISO 15099, the correlations above).
float gap_convection(const GasLayer& layer, float tiltRad);

// The airflow of a ventilated gap, SI units throughout.
struct VentGapInput {
  float face1C = 0.0f;       // the layer in front of the gap
  float faceBackC = 0.0f;    // the layer behind the gap (the far pane with a device)
  float deviceC = 0.0f;      // the device in the gap, when hasDevice
  bool hasDevice = false;
  float widthM = 0.0f;       // the whole gap
  float heightM = 0.0f;      // H
  float windowWidthM = 0.0f;
  float inletC = 0.0f;       // air entering the gap
  float startAirC = 0.0f;    // mean air temperature the loop starts from
  float inletOpeningM = 0.0f;
  float outletOpeningM = 0.0f;
  float lossCoefficient = 0.0f;
  bool forcedFlow = false;   // forced flow applies (mode 1 and the inlet air at most the threshold)
  float flowRateLs = 0.0f;
  int passLimit = 100;
};

struct VentGapFlow {
  float velocity = 0.0f;          // m/s
  float lossFactor = 0.0f;        // z
  float g1 = 0.0f, g2 = 0.0f, g3 = 0.0f;  // W/(m2 K): face 1, back face, device (both faces)
  float heatCapacityFlow = 0.0f;  // C = rho cp w V, W/(m K)
  float airAtTopC = 0.0f;         // t(H)
  float airLowC = 0.0f;           // t(Y)
  float airHighC = 0.0f;          // t(H - Y)
  float meanAirC = 0.0f;          // the last mean t_g'
  // Conductance per area (W/(m2 K)) of the inflowing air: C (t(H) - t_in) /
  // ((t_g' - t_in) H), taken in its closed form so that it stays defined
  // when the air leaves at the inlet temperature.
  float inflowConductance = 0.0f;
  int passes = 0;
  bool converged = false;
};

// Iterates the gap's mean air temperature until two passes differ by at
// most 0.2 K, or passLimit passes (converged false).
VentGapFlow vent_gap_airflow(const VentGapInput& input, const GasType& air);

// Computes the conductance of gap k (0: exterior device to pane 1; n: pane
// n to an interior device; 1..n-1 the gaps of the type) of the registered
// window `index` into layer_coupling of slot s, the slot in front of the
// gap; also device_bypass and, for the ventilated gap, vent_coupling and the
// air temperatures of the gap.
void gap_conductance(WindowRegistry& registry, const GlazingTables& tables, int k, int index, int s);

// The convective coefficient (W/(m2 K)) of a closed gas layer of the
// registered window (its height the window's): the correlation of a variant
// of the gap routine.
using GapConvection = std::function<float(const GasLayer& layer)>;

// gap_conductance with `convection` in place of gap_convection wherever a
// closed gap's convection is taken (the gaps beside a blind and the gap
// around it included).
void gap_conductance(WindowRegistry& registry, const GlazingTables& tables, int k, int index, int s,
                     const GapConvection& convection);

// gap_conductance without the ventilated gap and without the gap open to the
// room: every gap, the ventilated one included, is a closed gas layer with
// its own convection.
void gap_conductance_early(WindowRegistry& registry, const GlazingTables& tables, int k, int index, int s);

}  // namespace enginelib
