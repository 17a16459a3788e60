// Nusselt correlations of the vertical gas gaps.
#include "glazeprops/gap_convection.h"

#include <algorithm>
#include <cmath>

namespace glazeprops {

namespace {

// Correlation A: the vertical cavity of ISO 15099, its three Rayleigh ranges.
constexpr float kUpperRangeRayleigh = 5.0e4f;
constexpr float kLowerRangeRayleigh = 1.0e4f;

float nusselt_a(float rayleigh, float aspectRatio) {
  float nu1 = 0.0f;
  if (rayleigh > kUpperRangeRayleigh) {
    nu1 = 0.0673838f * std::cbrt(rayleigh);
  } else if (rayleigh > kLowerRangeRayleigh) {
    nu1 = 0.028154f * std::pow(rayleigh, 0.4134f);
  } else {
    nu1 = 1.0f + 1.7596678e-10f * std::pow(rayleigh, 2.2984755f);
  }
  const float nu2 = 0.242f * std::pow(rayleigh / aspectRatio, 0.272f);
  return std::max(nu1, nu2);
}

// Correlation B: the single power law of EN 673 for a vertical gap.
float nusselt_b(float rayleigh) { return std::max(1.0f, 0.035f * std::pow(rayleigh, 0.38f)); }

}  // namespace

GapCorrelation gap_correlation_of(int choice) {
  if (choice == 1) return GapCorrelation::A;
  if (choice == 2) return GapCorrelation::B;
  return GapCorrelation::Standard;
}

float vertical_gap_nusselt(GapCorrelation correlation, float rayleigh, float aspectRatio) {
  if (rayleigh < kConductionRayleigh) return 1.0f;
  switch (correlation) {
    case GapCorrelation::A:
      return nusselt_a(rayleigh, aspectRatio);
    case GapCorrelation::B:
      return nusselt_b(rayleigh);
    case GapCorrelation::Standard:
      break;
  }
  // ElSherbiny, Raithby and Hollands for vertical cavities.
  return enginelib::nusselt_90(aspectRatio, rayleigh);
}

float gap_convection_gp(const enginelib::GasLayer& layer, GapCorrelation correlation) {
  const enginelib::GasLayerState state = enginelib::gas_layer_state(layer);
  return vertical_gap_nusselt(correlation, state.rayleigh, state.aspectRatio) * state.properties.conductivity /
         layer.widthM;
}

enginelib::GapConvection gap_convection_hook(GapCorrelation correlation) {
  return [correlation](const enginelib::GasLayer& layer) { return gap_convection_gp(layer, correlation); };
}

}  // namespace glazeprops
