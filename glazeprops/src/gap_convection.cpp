// Nusselt correlations of the vertical gas gaps.
#include "glazeprops/gap_convection.h"

#include "enginelib/run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace glazeprops {

using enginelib::GasType;

namespace {

constexpr float kCelsiusToKelvin = 273.15f;

// Correlation A: the vertical cavity of ISO 15099, its three Rayleigh ranges.
constexpr float kUpperRangeRayleigh = 5.0e4f;
constexpr float kLowerRangeRayleigh = 1.0e4f;

std::string number_text(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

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

float gap_rayleigh(float t1C, float t2C, float widthM, const GasType& gas) {
  const float tm = (t1C + t2C) * 0.5f;
  const enginelib::GasProperties p = enginelib::gas_properties(gas, tm);
  const float rhoOverMu = p.density / p.viscosity;
  return p.prandtl * enginelib::kGravity * rhoOverMu * rhoOverMu * widthM * widthM * widthM *
         std::fabs(t1C - t2C) / (tm + kCelsiusToKelvin);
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

float gap_convection_gp(float t1C, float t2C, float widthM, const GasType& gas, float heightFt,
                        GapCorrelation correlation) {
  if (!(widthM > 0.0f)) {
    enginelib::stop(" Gas gap: width " + number_text(widthM * 1000.0f) + " mm, must be above 0");
  }
  if (!(heightFt > 0.0f)) {
    enginelib::stop(" Gas gap: window height " + number_text(heightFt) + " ft, must be above 0");
  }
  const float tm = (t1C + t2C) * 0.5f;
  const enginelib::GasProperties p = enginelib::gas_properties(gas, tm);
  if (!(p.viscosity > 0.0f) || !(p.conductivity > 0.0f) || p.density < 0.0f || p.prandtl < 0.0f) {
    enginelib::stop(" Gas '" + gas.gas_name + "' at " + number_text(tm) +
                    " C: conductivity and viscosity must be above 0, density and Prandtl number not below 0");
  }
  const float rayleigh = gap_rayleigh(t1C, t2C, widthM, gas);
  const float aspectRatio = heightFt * enginelib::kFeetToMetres / widthM;
  return vertical_gap_nusselt(correlation, rayleigh, aspectRatio) * p.conductivity / widthM;
}

enginelib::GapConvection gap_convection_hook(GapCorrelation correlation) {
  return [correlation](float t1C, float widthM, float t2C, const GasType& gas,
                       const enginelib::RegisteredWindow& window) {
    return gap_convection_gp(t1C, t2C, widthM, gas, window.window_height, correlation);
  };
}

}  // namespace glazeprops
