// Gap conductances of the registered window: closed-cavity convection,
// long-wave radiation between the faces and the airflow of a ventilated gap.
#include "enginelib/gas_gap.h"

#include "enginelib/blind_optics.h"
#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "enginelib/longwave.h"
#include "enginelib/run.h"
#include "window_model_shared.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace enginelib {

namespace {

constexpr float kPi = 3.14159f;  // the window model's value, also for degree conversions
constexpr float kCelsiusToKelvin = 273.15f;
// The join angle in cavity_nusselt, about 1.0472 rad: the tilted-cavity correlation is shifted so
// that it meets the 60-degree value exactly here.
constexpr float kSixtyDegreesRad = 60.0f * kPi / 180.0f;
constexpr float kRayleighConductionLimit = 100.0f;  // below it the layer only conducts (Nu = 1)
constexpr float kAirflowTolerance = 0.2f;           // K between two passes of the ventilated gap
// Both the inlet and the outlet must reach this size. If either stays below it, vent_gap_airflow
// uses kClosedLossFactor.
constexpr float kClosedOpening = 0.001f;            // m; a smaller opening closes the gap
// Large enough to bring the stack flow almost to rest without a separate branch, while divisions
// by it stay finite. With air 10 K warmer than the inlet, h = 2 m and 293 K, the velocity is below
// 1e-6 m/s.
constexpr float kClosedLossFactor = 2.0e12f;
// With still air at the temperature of the faces face_film gives 0. This floor keeps the sum of
// the coefficients, a divisor in vent_gap_airflow, above zero.
constexpr float kMinFilm = 0.001f;                  // W/(m2 K), least face coefficient of a ventilated gap

// A length for a message, in millimetres.
std::string mm_text(float metres) { return decimal_text(metres * 1000.0f, 1); }

// Natural-convection face coefficient of a ventilated gap, W/(m2 K).
float face_film(float faceC, float airC, float velocity) {
  return 2.0f * std::pow(std::fabs(faceC - airC), 0.3f) + 4.0f * velocity;
}

}  // namespace

float fahrenheit_to_celsius(float tF) { return (tF - 32.0f) / 1.8f; }
float celsius_to_fahrenheit(float tC) { return tC * 1.8f + 32.0f; }
float fahrenheit_to_kelvin(float tF) { return (tF - 32.0f) / 1.8f + kCelsiusToKelvin; }
// Turns a coefficient per unit area into the coupling of the whole window. gap_conductance_with
// multiplies each coupling it stores by this factor.
float window_conductance_factor(float height_ft, float width_ft) { return kWm2KToBtu * height_ft * width_ft; }

// Each property is a straight line in degrees Celsius, with its value at 0 C as the intercept. The
// line is not clamped and can fall to zero or below, so gas_layer_state and vent_gap_airflow check
// the result before they divide by it.
GasProperties gas_properties(const GasType& gas, float tC) {
  return {gas.k + gas.dk * tC, gas.u + gas.du * tC, gas.r + gas.dr * tC, gas.p + gas.dp * tC};
}

// ISO 15099 eq. 42, with x = Ra cos(tilt) and phi = tilt.
float nusselt_tilted(float rayleigh, float tiltRad) {
  const float x = rayleigh * std::cos(tiltRad);
  // Written as a negated comparison so that NaN stops here too. The cosine is negative beyond 90
  // degrees, and x is a divisor below.
  if (!(x > 0.0f)) {
    stop(" Gap convection: the tilted-cavity correlation needs a tilt below 90 degrees and a Rayleigh number above 0");
  }
  // For tilts of 0 to 90 degrees the sine's argument runs from 0 to 162 degrees, so the sine is
  // not negative and the fractional power is defined.
  const float s = std::pow(std::sin(1.8f * tiltRad), 1.6f);
  // Below x = 1708 the first maximum is 0 and removes the unclamped factor beside it; the last
  // term starts only above 5830. A level cavity at x = 10000 gives 1 + 1.44 * 0.829 + 0.197, about
  // 2.39, and x = 1000 gives 1.
  return 1.0f + 1.44f * std::max(0.0f, 1.0f - 1708.0f / x) * (1.0f - 1708.0f * s / x) +
         std::max(0.0f, std::cbrt(x / 5830.0f) - 1.0f);
}

// ISO 15099 eqs. 43-45, 60-degree cavity.
float nusselt_60(float aspectRatio, float rayleigh) {
  // g is close to 0.5 well below a Rayleigh number of 3160 and falls quickly above it: at 31600 it
  // is about 0.004. Above roughly 234000 the inner power passes the float range and becomes
  // infinity, which makes g 0, the limit the formula tends to.
  const float g = 0.5f / std::pow(1.0f + std::pow(rayleigh / 3160.0f, 20.6f), 0.1f);
  const float nu1 = std::pow(1.0f + std::pow(0.0936f * std::pow(rayleigh, 0.314f) / (1.0f + g), 7.0f), 1.0f / 7.0f);
  const float nu2 = (0.104f + 0.175f / aspectRatio) * std::pow(rayleigh, 0.283f);
  return std::max(nu1, nu2);
}

// ISO 15099 eqs. 46-48, vertical cavity.
float nusselt_90(float aspectRatio, float rayleigh) {
  const float nu1 = 0.0605f * std::cbrt(rayleigh);
  const float nu2 = std::cbrt(
      1.0f + std::pow(0.104f * std::pow(rayleigh, 0.293f) / (1.0f + std::pow(6310.0f / rayleigh, 1.36f)), 3.0f));
  // The aspect ratio enters only through this third estimate, so a tall narrow cavity lowers it
  // and leaves the other two in charge.
  const float nu3 = 0.242f * std::pow(rayleigh / aspectRatio, 0.272f);
  return std::max({nu1, nu2, nu3});
}

// thetaDeg only chooses the correlation, while tiltRad goes into the formulas. Both must describe
// the same angle, already turned round when the outer face is the warmer one.
float cavity_nusselt(float rayleigh, int thetaDeg, float tiltRad, float aspectRatio) {
  if (rayleigh < kRayleighConductionLimit) return 1.0f;
  if (thetaDeg < 60) {
    // Joined to the 60-degree value at 60 degrees.
    return nusselt_tilted(rayleigh, tiltRad) - nusselt_tilted(rayleigh, kSixtyDegreesRad) +
           nusselt_60(aspectRatio, rayleigh);
  }
  if (thetaDeg == 60) return nusselt_60(aspectRatio, rayleigh);
  // Linear between the two correlations: at 75 degrees the weight is 15/30, halfway from the
  // 60-degree value to the vertical one.
  if (thetaDeg < 90) {
    const float nu60 = nusselt_60(aspectRatio, rayleigh);
    const float nu90 = nusselt_90(aspectRatio, rayleigh);
    return nu60 + static_cast<float>(thetaDeg - 60) * (nu90 - nu60) / 30.0f;
  }
  // Past the vertical the sine falls from 1 towards 0 at 180 degrees, so the result fades from the
  // vertical value to 1, pure conduction.
  if (thetaDeg == 90) return nusselt_90(aspectRatio, rayleigh);
  // Heated from above beyond the vertical, ISO 15099 eq. 49.
  return 1.0f + (nusselt_90(aspectRatio, rayleigh) - 1.0f) * std::sin(tiltRad);
}

GasLayerState gas_layer_state(const GasLayer& layer) {
  const float widthM = layer.widthM;
  if (!(widthM > 0.0f)) stop(" Gas gap: width " + mm_text(widthM) + " mm, must be above 0");
  if (!(layer.heightFt > 0.0f)) {
    stop(" Window height " + decimal_text(layer.heightFt, 2) + " ft: the gap correlations need a height above 0");
  }
  GasLayerState state;
  const float tm = (layer.outerC + layer.innerC) / 2.0f;
  const GasProperties gp = gas_properties(layer.gas, tm);
  // Viscosity is a divisor, so it must be above 0. A density of 0 is accepted: it makes the
  // Rayleigh number 0, and the layer then only conducts.
  if (!(gp.viscosity > 0.0f) || !(gp.conductivity > 0.0f) || gp.density < 0.0f || gp.prandtl < 0.0f) {
    stop(" Gas '" + layer.gas.gas_name + "' at " + decimal_text(tm, 1) +
         " C: conductivity and viscosity must be above 0, density and Prandtl number not below 0");
  }
  const float rhoOverMu = gp.density / gp.viscosity;
  state.meanC = tm;
  state.properties = gp;
  // The absolute difference drops the direction of the heat flow, which gap_convection accounts
  // for through the tilt. Equal face temperatures give 0. The mean temperature must be in kelvin
  // here, since its inverse stands for the expansion coefficient of an ideal gas.
  state.rayleigh = gp.prandtl * kGravity * rhoOverMu * rhoOverMu * widthM * widthM * widthM *
                   std::fabs(layer.outerC - layer.innerC) / (tm + kCelsiusToKelvin);
  state.aspectRatio = kFeetToMetres * layer.heightFt / widthM;
  return state;
}

float gap_convection(const GasLayer& layer, float tiltRad) {
  const GasLayerState state = gas_layer_state(layer);
  // The tilt in whole degrees, halves away from zero; a warmer outer face
  // turns the cavity round (heated from above).
  int theta = to_int_rounded(tiltRad * 180.0f / kPi, "the window tilt in degrees");
  if (theta < 0 || theta > 180) {
    stop(" Window tilt " + std::to_string(theta) + " degrees from the horizontal, must be 0 to 180");
  }
  // The unrounded angle is kept for the formulas, and only the choice of correlation uses whole
  // degrees. The two must be mirrored together: 30 degrees with a warmer outer face becomes 150
  // and takes the branch beyond the vertical, while 90 stays 90.
  float tilt = tiltRad;
  if (layer.outerC > layer.innerC) {
    theta = 180 - theta;
    tilt = kPi - tilt;
  }
  return cavity_nusselt(state.rayleigh, theta, tilt, state.aspectRatio) * state.properties.conductivity /
         layer.widthM;
}

// Repeats one cycle: from an assumed mean air temperature come the velocity, the face coefficients
// and a new mean, until two means differ by no more than kAirflowTolerance. If the passes run out,
// the values of the last pass are returned without converged being set, so the caller must test
// that flag.
VentGapFlow vent_gap_airflow(const VentGapInput& in, const GasType& air) {
  const float w = in.widthM;
  const float h = in.heightM;
  if (!(w > 0.0f)) stop(" Ventilated gap: width " + mm_text(w) + " mm, must be above 0");
  if (!(h > 0.0f)) stop(" Ventilated gap: height " + decimal_text(h, 3) + " m, must be above 0");
  if (in.forcedFlow && !(in.windowWidthM > 0.0f)) {
    stop(" Ventilated gap: forced flow needs a window width above 0");
  }
  // Distance from the bottom and from the top at which airLowC and airHighC are taken: a quarter
  // of the height but at most 1 m. A height of 2 m gives 0.5 m, and 6 m gives 1 m.
  const float y = std::min(1.0f, 0.25f * h);
  const float tIn = in.inletC;
  float tg = in.startAirC;
  // Taken once from the starting air temperature and held for all passes; the driving difference
  // tg - tIn does follow each pass.
  const float tMeanK = (tIn + tg) / 2.0f + kCelsiusToKelvin;

  VentGapFlow out;
  // Pressure loss of inlet, gap and outlet.
  if (in.inletOpeningM >= kClosedOpening && in.outletOpeningM >= kClosedOpening) {
    // With an opening as wide as the gap this is 1/0.6 - 1 = 0.667. Two such openings and a loss
    // coefficient of 0 give a factor of 0.444 + 1 + 0.444 = 1.89.
    const float a = w / (0.6f * in.inletOpeningM) - 1.0f;
    const float b = w / (0.6f * in.outletOpeningM) - 1.0f;
    out.lossFactor = a * a + (in.lossCoefficient + 1.0f) + b * b;
  } else {
    out.lossFactor = kClosedLossFactor;
  }
  const float z = out.lossFactor;

  for (int pass = 1; pass <= in.passLimit; ++pass) {
    const GasProperties gp = gas_properties(air, tg);
    if (!(gp.viscosity > 0.0f) || !(gp.density > 0.0f) || !(gp.conductivity > 0.0f)) {
      stop(" Ventilated gap: air at " + decimal_text(tg, 1) +
           " C has no positive viscosity, density and conductivity");
    }
    float v = 0.0f;
    if (in.forcedFlow) {
      // Litres per second over the cross-section: 10 l/s through 0.05 m by 1.2 m is 10 / 60, about
      // 0.17 m/s.
      v = in.flowRateLs / (1000.0f * w * in.windowWidthM);
    } else {
      // Stack effect against the friction of the gap and the losses z.
      float a = 12.0f * h * gp.viscosity / (gp.density * w * w * z);
      if (in.hasDevice) a *= 8.0f;
      // The positive root of v * v + 2 * a * v = B, where B is the driving term, so B = 0 gives v
      // = 0 and a larger a gives a slower flow. The absolute value yields a speed whether the air
      // is warmer or colder than the inlet.
      v = std::sqrt(std::fabs(tg - tIn) * 19.64f * h / (z * tMeanK) + a * a) - a;
    }
    const float g1 = std::max(kMinFilm, face_film(in.face1C, tg, v));
    const float g2 = std::max(kMinFilm, face_film(in.faceBackC, tg, v));
    // A device meets the air with both its faces, hence the factor 2. Without one g3 is 0 and the
    // device temperature has no weight in tEq.
    const float g3 = in.hasDevice ? 2.0f * std::max(kMinFilm, face_film(in.deviceC, tg, v)) : 0.0f;
    // Specific heat from the definition of the Prandtl number, Pr = viscosity * cp / conductivity.
    const float cp = gp.prandtl * gp.conductivity / gp.viscosity;
    const float c = gp.density * cp * w * v;
    const float sum = g1 + g2 + g3;
    // The temperature the air would reach in an endlessly high gap, the mean of the surfaces
    // weighted by their coefficients. With g1 = 2 at 20 C, g2 = 4 at 26 C and no device it is 144
    // / 6 = 24 C.
    const float tEq = (g1 * in.face1C + g2 * in.faceBackC + g3 * (in.hasDevice ? in.deviceC : 0.0f)) / sum;
    const float h0 = c / sum;  // m: the height over which the air approaches tEq
    auto airAt = [&](float height) {
      // Still air has h0 = 0 and is at tEq at every height; the test also avoids dividing by zero.
      return h0 > 0.0f ? tEq - (tEq - tIn) * std::exp(-height / h0) : tEq;
    };
    const float tTop = airAt(h);
    // The exponential profile averaged over the height. With an inlet at 10 C, tEq = 20 C and h0 =
    // h, the air leaves at 16.32 C and the mean is 13.68 C.
    const float tNew = tEq - (h0 / h) * (tTop - tIn);

    // (t(H) - t_in) / (t_g' - t_in) = f / (1 - f/x) with x = H/H0 and
    // f = 1 - exp(-x): it does not depend on how far the faces heat the air,
    // so it stays defined when the air leaves at the inlet temperature.
    float ratio = 1.0f;
    if (h0 > 0.0f) {
      const float x = h / h0;
      // For small x, f / x is close to 1 and the subtraction below would lose the significant
      // digits, so the series is used instead. The ratio tends to 2 there, since the mean then
      // lies halfway between inlet and outlet.
      if (x < 0.01f) {
        ratio = (1.0f - x * (0.5f - x / 6.0f)) / (0.5f - x * (1.0f / 6.0f - x / 24.0f));
      } else {
        const float f = -std::expm1(-x);
        ratio = f / (1.0f - f / x);
      }
    }

    out.velocity = v;
    out.g1 = g1;
    out.g2 = g2;
    out.g3 = g3;
    out.heatCapacityFlow = c;
    out.airAtTopC = tTop;
    out.airLowC = airAt(y);
    out.airHighC = airAt(h - y);
    out.meanAirC = tNew;
    // Multiplied by the mean air temperature minus the inlet temperature, this gives the heat the
    // flow carries off per square metre of window. It is 0 for still air because c is 0.
    out.inflowConductance = c * ratio / h;
    out.passes = pass;
    if (std::fabs(tNew - tg) <= kAirflowTolerance) {
      out.converged = true;
      return out;
    }
    tg = tNew;
  }
  return out;
}

void gap_conductance(WindowRegistry& registry, const GlazingTables& tables, int k, int index, int s) {
  gap_conductance_with(registry, tables, k, index, s, GapModel{});
}

void gap_conductance(WindowRegistry& registry, const GlazingTables& tables, int k, int index, int s,
                     const GapConvection& convection) {
  GapModel model;
  // Only the address is kept, and model ends with this call. An empty convection falls back to
  // gap_convection.
  model.convection = &convection;
  gap_conductance_with(registry, tables, k, index, s, model);
}

// k numbers the gap from 0 (outside pane 1) to the pane count (inside the last pane), and s is the
// slot of the layer on its outer side, with s + 1 on the inner side. The two differ when a device
// occupies a slot further out. The result goes into layer_coupling[s]; a device between panes also
// sets device_bypass, and a ventilated gap sets the vent fields of the window.
void gap_conductance_with(WindowRegistry& registry, const GlazingTables& tables, int k, int index, int s,
                          const GapModel& model) {
  RegisteredWindow& w = registry.window(index);
  const WindowType& type = tables.window_types.at(static_cast<std::size_t>(w.window_type));
  const int n = type.layer_count;
  const int c = w.device_position;
  const bool devicesOn = registry.device_layers_on != 0;
  const bool venetian = w.device_kind == 1;
  if (k < 0 || k > n || s < 1 || s >= kLayerSlots) {
    stop(" Window " + std::to_string(w.window_id) + ": gap " + std::to_string(k) + " at layer slot " +
         std::to_string(s) + " is not a gap of its " + std::to_string(n) + " panes");
  }
  // The gap's name, made only for a stop.
  const auto gapName = [&]() -> std::string {
    return k == 0   ? "the gap between the exterior device and pane 1"
           : k == n ? "the gap between pane " + std::to_string(n) + " and the interior device"
                    : "window type " + std::to_string(w.window_type) + ", gap " + std::to_string(k);
  };

  const auto& t = w.layer_temperature;
  const float t1 = fahrenheit_to_celsius(t[s]);
  const float t2 = fahrenheit_to_celsius(t[s + 1]);

  // Width and gas.
  float width = 0.0f;
  // Gas 1 is air, and it is kept for the gaps between a device and the outermost or innermost
  // pane.
  int gas = 1;
  const bool deviceGap = k == 0 || k == n;
  if (deviceGap) {
    // Both sources are in millimetres. A blind stands half a slat width from the pane, so 25 mm
    // slats give 0.0125 m.
    width = (venetian ? 0.5f * w.blind_geometry[kSlatWidthMm] : static_cast<float>(w.device_gap)) / 1000.0f;
  } else {
    width = type.gap_width[k];
    gas = type.gap_gas[k];
  }
  if (!(width > 0.0f)) stop(" Window " + std::to_string(w.window_id) + ", " + gapName() + ": width " +
                            mm_text(width) + " mm, must be above 0");
  if (gas < 1 || gas > tables.gas_count) {
    stop(" Window " + std::to_string(w.window_id) + ", " + gapName() + ": its gas is not in the window library");
  }
  const bool deviceInThisGap = devicesOn && k == c - 1;
  const float fullWidth = width;
  // A device between panes splits the gap into two equal layers, 16 mm into 8 and 8. The
  // ventilated gap still needs the undivided width, so fullWidth is set first.
  if (deviceInThisGap && !deviceGap) width /= 2.0f;
  const GasType& gasType = tables.gas.at(static_cast<std::size_t>(gas));
  const float area = window_conductance_factor(w.window_height, w.window_width);
  const float slatAngle = w.blind_geometry[kSlatAngleDeg] * kPi / 180.0f;
  const auto convect = [&](float faceC, float gapWidthM, float otherC) {
    const GasLayer layer{.outerC = faceC, .innerC = otherC, .widthM = gapWidthM, .heightFt = w.window_height,
                         .gas = gasType};
    if (model.convection != nullptr && *model.convection) return (*model.convection)(layer);
    return gap_convection(layer, w.window_tilt);
  };

  float hc = 0.0f;
  const int vent = registry.vent_gap_position;
  // hc stays 0 on this path, so layer_coupling receives radiation only. Adding convection there as
  // well would count it twice, beside vent_coupling.
  if (model.ventilated_gap && vent >= 0 && k == vent) {
    // The air node of the ventilated gap carries the convection.
    if (s - k == registry.vent_gap_position_now - vent) {
      const WindowStateSettings& set = registry.settings;
      // Converted once per window, after which the stored metres are reused, including any cut to
      // the gap width below. A setting of 50 becomes 0.05 m when vent_gap_setting is -1 and 0.5 m
      // otherwise.
      if (!w.vent_openings_set) {
        const float toMetres = set.vent_gap_setting == -1 ? 1000.0f : 100.0f;
        w.vent_inlet_opening_m = set.vent_inlet_opening / toMetres;
        w.vent_outlet_opening_m = set.vent_outlet_opening / toMetres;
        w.vent_openings_set = true;
      }
      VentGapInput in;
      in.hasDevice = devicesOn && c == vent + 1 && vent >= 1;
      in.widthM = in.hasDevice ? fullWidth : width;
      if (w.vent_inlet_opening_m >= kClosedOpening && w.vent_outlet_opening_m >= kClosedOpening) {
        w.vent_inlet_opening_m = std::min(w.vent_inlet_opening_m, in.widthM);
        w.vent_outlet_opening_m = std::min(w.vent_outlet_opening_m, in.widthM);
      }
      in.face1C = t1;
      // With a device in the gap slot s + 1 is the device itself, so the pane behind it is at s +
      // 2.
      in.faceBackC = in.hasDevice ? fahrenheit_to_celsius(t[s + 2]) : t2;
      in.deviceC = in.hasDevice ? t2 : 0.0f;
      in.heightM = set.vent_use_given_height == 1 ? set.vent_given_height_m : kFeetToMetres * w.window_height;
      in.windowWidthM = kFeetToMetres * w.window_width;
      in.inletC = fahrenheit_to_celsius(w.vent_inlet_temperature);
      in.startAirC = fahrenheit_to_celsius(w.vent_air_temperature);
      in.inletOpeningM = w.vent_inlet_opening_m;
      in.outletOpeningM = w.vent_outlet_opening_m;
      in.lossCoefficient = set.vent_loss_coefficient;
      // Above the threshold temperature the fan setting is ignored and the stack effect sets the
      // velocity.
      in.forcedFlow = set.vent_flow_mode == 1 && in.inletC <= set.vent_threshold_c;
      in.flowRateLs = set.vent_flow_rate_ls;
      in.passLimit = registry.airflow_pass_limit;
      if (tables.gas_count < 1) stop(" Ventilated gap: the window library holds no gas, air must be gas 1");
      const VentGapFlow flow = vent_gap_airflow(in, tables.gas[1]);
      if (!flow.converged) {
        stop(" Window " + std::to_string(w.window_id) + ", ventilated gap: the air temperature did not settle within " +
             std::to_string(in.passLimit) + " passes");
      }
      w.vent_air_velocity = flow.velocity;
      // The second entry belongs to slot s + 1, which is the device if there is one and otherwise
      // the back pane. The third is the pane behind the device, or 0.
      w.vent_coupling = {flow.g1 * area, (in.hasDevice ? flow.g3 : flow.g2) * area,  // placed as VentCoupling
                         in.hasDevice ? flow.g2 * area : 0.0f, area * flow.inflowConductance};
      w.vent_outlet_temperature = celsius_to_fahrenheit(flow.airAtTopC);
      w.vent_air_low = celsius_to_fahrenheit(flow.airLowC);
      w.vent_air_high = celsius_to_fahrenheit(flow.airHighC);
    }
  } else {
    hc = convect(t1, width, t2);
    if (deviceInThisGap) {
      // The slat angle shares the convection between the slats and the path around them. At 60
      // degrees each gets half; at 0 the slats get none, and at 90 nearly all.
      if (venetian) hc *= 1.0f - std::cos(slatAngle);
      // Done only for the outer half of a gap between two panes, so the bypass is worked out once
      // per gap.
      if (s == k && k > 0 && k < n) {
        // Radiation through the device and convection around a blind, pane to pane.
        const float t3 = fahrenheit_to_celsius(t[s + 2]);
        // width was halved above, so doubling it restores the full distance between the panes.
        const float hb = venetian ? std::cos(slatAngle) * convect(t1, 2.0f * width, t3) : 0.0f;
        const float k1 = t1 + kCelsiusToKelvin;
        const float k3 = t3 + kCelsiusToKelvin;
        w.device_bypass = area * (kStefanBoltzmannSi * w.neighbour_exchange[kExchangeOuterInner] * cube_sum(k1, k3) + hb);
      }
      if (model.vent_to_room && k == n && registry.settings.vent_to_room) hc = 0.0f;  // the room side carries it
    }
  }

  // Long-wave radiation between the two faces.
  const float k1 = t1 + kCelsiusToKelvin;
  const float k2 = t2 + kCelsiusToKelvin;
  float hr = 0.0f;
  if (deviceGap || deviceInThisGap) {
    // The outer half pairs pane and device, the other half device and inner pane. In gap 0 the
    // device is the outer face and s is at least 1, so the second factor applies.
    hr = kStefanBoltzmannSi * (s == k ? w.neighbour_exchange[kExchangeOuterDevice] : w.neighbour_exchange[kExchangeDeviceInner]) *
         cube_sum(k1, k2);
  } else {
    hr = type.gap_radiation[k + 1] * cube_sum(k1, k2);
  }
  w.layer_coupling[s] = area * (hr + hc);
}

}  // namespace enginelib
