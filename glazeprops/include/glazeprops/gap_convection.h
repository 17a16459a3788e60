// Convection across the gas gaps of the library's window.
//
// The library registers its one window as vertical, so every gap is a
// vertical cavity. The Nusselt number comes from one of three correlations,
// chosen by key 101 of DLLInput.dat (the value truncated toward zero):
// 1 correlation A, 2 correlation B, any other value the standard one.
// Below a Rayleigh number of 100 the gas only conducts (Nu = 1) whatever the
// choice. All arithmetic is single precision, temperatures in degrees C,
// lengths in metres, coefficients in W/(m2 K).
#pragma once

#include "enginelib/gas_gap.h"
#include "enginelib/glazing_tables.h"

namespace glazeprops {

enum class GapCorrelation { Standard = 0, A = 1, B = 2 };
GapCorrelation gap_correlation_of(int choice);

inline constexpr float kConductionRayleigh = 100.0f;  // below it Nu = 1

// The Nusselt number of a vertical cavity of aspect ratio (height / width)
// at the Rayleigh number; Nu = 1 below kConductionRayleigh.
float vertical_gap_nusselt(GapCorrelation correlation, float rayleigh, float aspectRatio);

// The convective coefficient h = Nu k / L of a vertical gas layer, gas
// properties at the mean of the two face temperatures. The layer is checked
// and its Rayleigh number taken as the engines' gap routine does
// (enginelib::gas_layer_state, which stops on a width or height that is not
// above 0 and on gas properties that give no Rayleigh number).
float gap_convection_gp(const enginelib::GasLayer& layer, GapCorrelation correlation);

// The same as the gap routine of the shared window model takes it.
enginelib::GapConvection gap_convection_hook(GapCorrelation correlation);

}  // namespace glazeprops
