// Gap heat transfer: the cavity correlations, the closed gaps of glazings
// under EN 673 conditions, device gaps and the ventilated-gap airflow.
#include "enginelib/gas_gap.h"

#include "enginelib/run.h"
#include "enginelib/window_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace enginelib {
namespace {

constexpr float kPi = 3.14159f;
float deg(float d) { return d * kPi / 180.0f; }

// Gas properties of EN 673 Table 1 (air and argon at 0 and 10 C), as
// value at 0 C and change per degree; the Prandtl number mu c / lambda.
GasType en673_air() {
  GasType g;
  g.gas_name = "air";
  g.k = 0.02416f, g.dk = 8.0e-5f;
  g.u = 1.711e-5f, g.du = 5.0e-8f;
  g.r = 1.277f, g.dr = -0.0045f;
  g.p = 0.7139f, g.dp = -0.00027f;
  return g;
}
GasType en673_argon() {
  GasType g;
  g.gas_name = "argon";
  g.k = 0.01634f, g.dk = 5.0e-5f;
  g.u = 2.101e-5f, g.du = 6.3e-8f;
  g.r = 1.762f, g.dr = -0.0063f;
  g.p = 0.6673f, g.dp = -0.00004f;
  return g;
}

struct Pane {
  int glass = 1;
  int turned = 0;
};
struct Gap {
  float widthM = 0.012f;
  int gas = 1;
};

// A small library: glass 1 uncoated, glass 2 a low-e glass coated on its
// front; gas 1 air, gas 2 argon. Window types are added per test.
struct Library {
  std::unique_ptr<GlazingTables> tables = std::make_unique<GlazingTables>();
  WindowRegistry registry;

  Library() {
    GlazingTables& t = *tables;
    t.glass_count = 2;
    t.glass[1].glass_name = "clear";
    t.glass[1].emissivity_front = t.glass[1].emissivity_back = 0.837f;  // EN 673: uncoated soda-lime glass
    t.glass[1].glass_code = 3;
    t.glass[2].glass_name = "lowe";
    t.glass[2].emissivity_front = 0.059f;  // EN 673 corrected emissivity of a normal emissivity 0.05
    t.glass[2].emissivity_back = 0.837f;
    t.glass[2].glass_code = 3;
    t.gas_count = 2;
    t.gas[1] = en673_air();
    t.gas[2] = en673_argon();
  }

  float emittance(const WindowType& type, int l, bool back) const {
    const GlassType& g = tables->glass[static_cast<std::size_t>(type.layer_glass[l])];
    return (back != (type.layer_turned[l] != 0)) ? g.emissivity_back : g.emissivity_front;
  }

  // The gap radiation coefficients as the library reader derives them.
  int add_type(const std::vector<Pane>& panes, const std::vector<Gap>& gaps) {
    GlazingTables& t = *tables;
    const int number = ++t.window_type_count;
    WindowType& type = t.window_types[static_cast<std::size_t>(number)];
    type.type_name = "type" + std::to_string(number);
    type.layer_count = static_cast<int>(panes.size());
    for (int l = 1; l <= type.layer_count; ++l) {
      type.layer_glass[l] = panes[static_cast<std::size_t>(l - 1)].glass;
      type.layer_turned[l] = panes[static_cast<std::size_t>(l - 1)].turned;
    }
    for (int l = 1; l < type.layer_count; ++l) {
      type.gap_width[l] = gaps[static_cast<std::size_t>(l - 1)].widthM;
      type.gap_gas[l] = gaps[static_cast<std::size_t>(l - 1)].gas;
      const float e1 = emittance(type, l, true);
      const float e2 = emittance(type, l + 1, false);
      type.gap_radiation[l + 1] = 5.67e-8f / (1.0f / e1 + 1.0f / e2 - 1.0f);
    }
    return number;
  }

  RegisteredWindow& window() { return registry.window(1); }
  float area() { return window_conductance_factor(window().window_height, window().window_width); }
  void set_slots_c(const std::vector<float>& celsius) {
    for (std::size_t i = 0; i < celsius.size(); ++i) window().layer_temperature[i + 1] = celsius_to_fahrenheit(celsius[i]);
  }
};

// A window 1 m high and 1 ft wide, vertical.
constexpr float kOneMetreFt = 1.0f / 0.3048f;

std::string stop_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const EngineStop& e) {
    return e.message();
  }
  return "(no stop)";
}

// ---------------------------------------------------------------- correlations

// Reference Nusselt numbers: ISO 15099 eqs. 42-49 evaluated independently in
// double precision. Rows sit at the branch limits (Ra 100, 60 and 90 degrees).
TEST(CavityNusselt, CorrelationsAtAndBetweenTheirBranches) {
  struct Row {
    float rayleigh;
    int thetaDeg;
    float aspect;
    float expected;
  };
  const Row rows[] = {
      {99.9f, 90, 40.0f, 1.0f},        // below Ra 100 only conduction
      {99.9f, 10, 40.0f, 1.0f},
      {100.0f, 90, 40.0f, 1.0000000f},
      {1.0e4f, 90, 40.0f, 1.3034330f},
      {5.0e4f, 90, 40.0f, 2.3960295f},
      {1.0e5f, 90, 20.0f, 3.0023758f},
      {1.0e4f, 60, 40.0f, 1.6204994f},
      {5.0e3f, 60, 40.0f, 1.2070844f},
      {1.0e4f, 75, 40.0f, 1.4619662f},  // halfway between the 60 and 90 degree values
      {1.0e4f, 0, 40.0f, 2.3623780f},   // horizontal, heated from below
      {2.0e4f, 30, 40.0f, 2.5180756f},
      {3.0e3f, 45, 100.0f, 1.0821843f},
      {1.0e4f, 150, 40.0f, 1.1517171f},  // heated from above: 1 + (Nu90 - 1) sin 150
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(cavity_nusselt(r.rayleigh, r.thetaDeg, deg(static_cast<float>(r.thetaDeg)), r.aspect), r.expected,
                2e-5f * r.expected)
        << "Ra " << r.rayleigh << " theta " << r.thetaDeg;
  }
}

TEST(CavityNusselt, NoStepAtTheBranchLimits) {
  for (float ra : {2.0e3f, 1.0e4f, 5.0e4f}) {
    for (int limit : {60, 90}) {
      const float below = cavity_nusselt(ra, limit - 1, deg(static_cast<float>(limit - 1)), 40.0f);
      const float at = cavity_nusselt(ra, limit, deg(static_cast<float>(limit)), 40.0f);
      const float above = cavity_nusselt(ra, limit + 1, deg(static_cast<float>(limit + 1)), 40.0f);
      EXPECT_GT(at, 1.0f);
      EXPECT_NEAR(below, at, 0.05f * at) << "Ra " << ra << " at " << limit;
      EXPECT_NEAR(above, at, 0.05f * at) << "Ra " << ra << " at " << limit;
    }
  }
}

// A closed layer of the test windows, 4 ft high.
GasLayer layer(float outerC, float innerC, float widthM, const GasType& gas) {
  return {.outerC = outerC, .innerC = innerC, .widthM = widthM, .heightFt = 4.0f, .gas = gas};
}

// Reference coefficients: the same correlations with the EN 673 air
// properties, computed independently in double precision.
TEST(GapConvection, CoefficientsOfClosedAirLayers) {
  const GasType air = en673_air();
  // Ra 26 of a 6 mm layer at 1 K: conduction only, h = k(tm) / width.
  EXPECT_NEAR(gap_convection(layer(10.5f, 9.5f, 0.006f, air), deg(90.0f)), (0.02416f + 8.0e-5f * 10.0f) / 0.006f,
              1e-4f);
  // A vertical window convects the same whichever face is warmer (180 - 90 = 90).
  EXPECT_NEAR(gap_convection(layer(17.5f, 2.5f, 0.016f, air), deg(90.0f)), 1.8397687f, 1e-4f);
  EXPECT_NEAR(gap_convection(layer(2.5f, 17.5f, 0.016f, air), deg(90.0f)), 1.8397687f, 1e-4f);
  // Tilted 30 degrees: a colder outer face drives convection (theta 30), a
  // warmer one turns the cavity round (theta 150, heated from above).
  EXPECT_NEAR(gap_convection(layer(5.0f, 20.0f, 0.016f, air), deg(30.0f)), 2.8950682f, 2e-4f);
  EXPECT_NEAR(gap_convection(layer(20.0f, 5.0f, 0.016f, air), deg(30.0f)), 1.7005435f, 2e-4f);
}

// The checked layer: its Rayleigh number against one worked out in double
// precision, and the message of each impossible input.
TEST(GasLayerState, RayleighNumberAndTheRefusals) {
  const GasType air = en673_air();
  const GasLayerState s = gas_layer_state(layer(2.5f, 17.5f, 0.016f, air));
  const double tm = 10.0, rho = 1.277 - 0.0045 * tm, mu = 1.711e-5 + 5.0e-8 * tm, pr = 0.7139 - 0.00027 * tm;
  const double ra = pr * 9.80665 * (rho / mu) * (rho / mu) * std::pow(0.016, 3) * 15.0 / (tm + 273.15);
  EXPECT_FLOAT_EQ(s.meanC, 10.0f);
  EXPECT_NEAR(s.rayleigh, ra, 1e-4 * ra);
  EXPECT_NEAR(s.aspectRatio, 4.0 * 0.3048 / 0.016, 1e-4);
  EXPECT_NEAR(s.properties.conductivity, 0.02416 + 8.0e-5 * tm, 1e-7);

  GasType none;
  none.gas_name = "nothing";
  const struct {
    GasLayer layer;
    const char* message;
  } rows[] = {
      {layer(10.0f, 5.0f, 0.0f, air), " Gas gap: width 0.0 mm, must be above 0"},
      {layer(10.0f, 5.0f, -0.0004f, air), " Gas gap: width -0.4 mm, must be above 0"},
      {{.outerC = 10.0f, .innerC = 5.0f, .widthM = 0.012f, .heightFt = 0.0f, .gas = air},
       " Window height 0.00 ft: the gap correlations need a height above 0"},
      {layer(10.0f, 5.0f, 0.012f, none),
       " Gas 'nothing' at 7.5 C: conductivity and viscosity must be above 0, density and Prandtl number not below 0"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(stop_message([&] { gas_layer_state(r.layer); }), r.message);
    EXPECT_EQ(stop_message([&] { gap_convection(r.layer, deg(90.0f)); }), r.message);
  }
}

// ---------------------------------------------------------------- closed gaps

// The radiative part of a gap against EN 673 eq. 4: hr = 4 sigma Tm^3 /
// (1/e1 + 1/e2 - 1). With both faces at 10 C the layer only conducts
// (Ra 0, Nu 1), so the conductance is A (k/width + hr).
TEST(GapConductance, RadiationMatchesEn673) {
  struct Row {
    Pane outer, inner;
    float e1, e2;
  };
  const Row rows[] = {
      {{1, 0}, {1, 0}, 0.837f, 0.837f},
      {{1, 0}, {2, 0}, 0.837f, 0.059f},  // coating on face 3
      {{2, 1}, {2, 0}, 0.059f, 0.059f},  // pane 1 turned: its coating on face 2
  };
  Library lib;
  for (const Row& r : rows) {
    const int type = lib.add_type({r.outer, r.inner}, {{0.012f, 1}});
    register_window(lib.registry, *lib.tables, 7, type, kOneMetreFt, 1.0f, deg(90.0f));
    lib.set_slots_c({10.0f, 10.0f});
    gap_conductance(lib.registry, *lib.tables, 1, 1, 1);
    const float tm = 283.15f;
    const float hr = 4.0f * 5.67e-8f * tm * tm * tm / (1.0f / r.e1 + 1.0f / r.e2 - 1.0f);
    const float hc = (0.02416f + 8.0e-5f * 10.0f) / 0.012f;
    EXPECT_NEAR(lib.window().layer_coupling[1] / lib.area(), hr + hc, 1e-3f * (hr + hc)) << r.e1 << " " << r.e2;
  }
}

// Centre-of-glass U-values under EN 673 conditions (he 25, hi 7.7 W/m2K,
// 15 K across the glazing at a mean of 10 C, 4 mm panes of 1 W/mK) against
// ISO 10077-1:2006 Table C.2, which tabulates EN 673 results to 0.1 W/m2K.
TEST(GapConductance, CentreOfGlassUValuesOfStandardGlazings) {
  struct Row {
    const char* glazing;
    std::vector<Pane> panes;
    std::vector<Gap> gaps;
    float published;
  };
  const Row rows[] = {
      {"4 single", {{1, 0}}, {}, 5.8f},
      {"4-12-4 air", {{1, 0}, {1, 0}}, {{0.012f, 1}}, 2.8f},
      {"4-12-4 argon", {{1, 0}, {1, 0}}, {{0.012f, 2}}, 2.7f},
      {"4-16-4 air", {{1, 0}, {1, 0}}, {{0.016f, 1}}, 2.7f},
      {"4-16-4 argon", {{1, 0}, {1, 0}}, {{0.016f, 2}}, 2.6f},
      {"4-12-4 air, low-e 0.05", {{1, 0}, {2, 0}}, {{0.012f, 1}}, 1.7f},
      {"4-12-4 argon, low-e 0.05", {{1, 0}, {2, 0}}, {{0.012f, 2}}, 1.3f},
      {"4-16-4 argon, low-e 0.05", {{1, 0}, {2, 0}}, {{0.016f, 2}}, 1.2f},
      {"4-12-4-12-4 air", {{1, 0}, {1, 0}, {1, 0}}, {{0.012f, 1}, {0.012f, 1}}, 1.9f},
      {"4-12-4-12-4 argon", {{1, 0}, {1, 0}, {1, 0}}, {{0.012f, 2}, {0.012f, 2}}, 1.8f},
      {"4-12-4-12-4 argon, two low-e 0.05", {{2, 1}, {1, 0}, {2, 0}}, {{0.012f, 2}, {0.012f, 2}}, 0.8f},
  };
  Library lib;
  for (const Row& r : rows) {
    const int type = lib.add_type(r.panes, r.gaps);
    register_window(lib.registry, *lib.tables, 7, type, kOneMetreFt, 1.0f, deg(90.0f));
    const int gaps = static_cast<int>(r.gaps.size());
    std::vector<float> dT(static_cast<std::size_t>(gaps), gaps > 0 ? 15.0f / static_cast<float>(gaps) : 0.0f);
    std::vector<float> resistance(static_cast<std::size_t>(gaps), 0.0f);
    for (int pass = 0; pass < 20; ++pass) {
      std::vector<float> slots{10.0f - 7.5f};
      for (float d : dT) slots.push_back(slots.back() + d);
      lib.set_slots_c(slots);
      float sum = 0.0f;
      for (int k = 1; k <= gaps; ++k) {
        gap_conductance(lib.registry, *lib.tables, k, 1, k);
        resistance[static_cast<std::size_t>(k - 1)] = lib.area() / lib.window().layer_coupling[k];
        sum += resistance[static_cast<std::size_t>(k - 1)];
      }
      for (int k = 0; k < gaps; ++k) dT[static_cast<std::size_t>(k)] = 15.0f * resistance[static_cast<std::size_t>(k)] / sum;
    }
    float total = 1.0f / 25.0f + 1.0f / 7.7f + 0.004f * static_cast<float>(r.panes.size());
    for (float rg : resistance) total += rg;
    EXPECT_NEAR(1.0f / total, r.published, 0.15f) << r.glazing;
  }
}

TEST(GapConductance, ImpossibleGapsStopWithAMessage) {
  Library lib;
  const int type = lib.add_type({{1, 0}, {1, 0}}, {{0.0f, 1}});
  register_window(lib.registry, *lib.tables, 7, type, 4.0f, 3.0f, deg(90.0f));
  EXPECT_EQ(stop_message([&] { gap_conductance(lib.registry, *lib.tables, 1, 1, 1); }),
            " Window 7, window type 1, gap 1: width 0.0 mm, must be above 0");
  lib.tables->window_types[1].gap_width[1] = 0.012f;
  lib.tables->window_types[1].gap_gas[1] = 0;  // the gas name was not found
  EXPECT_EQ(stop_message([&] { gap_conductance(lib.registry, *lib.tables, 1, 1, 1); }),
            " Window 7, window type 1, gap 1: its gas is not in the window library");
  // A device gap of 0 mm.
  lib.tables->window_types[1].gap_gas[1] = 1;
  lib.window().device_position = 3;
  lib.window().device_kind = 2;
  lib.registry.device_layers_on = 1;
  EXPECT_EQ(stop_message([&] { gap_conductance(lib.registry, *lib.tables, 2, 1, 2); }),
            " Window 7, the gap between pane 2 and the interior device: width 0.0 mm, must be above 0");
}

// ---------------------------------------------------------------- device gaps

// A venetian blind between two panes: the pane-to-blind convection goes
// with 1 - cos(slat angle) and the convection around the blind, pane to
// pane across the whole gap, with cos(slat angle).
TEST(GapConductance, VenetianBlindBetweenPanesSplitsConvection) {
  for (float slatDeg : {0.0f, 90.0f}) {
    Library lib;
    const int type = lib.add_type({{1, 0}, {1, 0}}, {{0.040f, 1}});
    register_window(lib.registry, *lib.tables, 7, type, 4.0f, 3.0f, deg(90.0f));
    RegisteredWindow& w = lib.window();
    w.device_position = 2;
    w.device_kind = 1;
    w.blind_geometry = {slatDeg, 25.0f, 20.0f, 0.0f};
    w.neighbour_exchange = {0.5f, 0.4f, 0.2f};
    lib.registry.device_layers_on = 1;
    lib.set_slots_c({0.0f, 8.0f, 16.0f});  // pane, blind, pane
    gap_conductance(lib.registry, *lib.tables, 1, 1, 1);
    gap_conductance(lib.registry, *lib.tables, 1, 1, 2);

    const float a = lib.area();
    auto cube = [](float c1, float c2) {
      const float k1 = c1 + 273.15f, k2 = c2 + 273.15f;
      return (k1 * k1 + k2 * k2) * (k1 + k2);
    };
    const GasType air = en673_air();
    const float halfGap = gap_convection(layer(0.0f, 8.0f, 0.020f, air), deg(90.0f));
    const float wholeGap = gap_convection(layer(0.0f, 16.0f, 0.040f, air), deg(90.0f));
    const float paneToBlind = slatDeg == 0.0f ? 0.0f : halfGap;
    const float around = slatDeg == 0.0f ? wholeGap : 0.0f;
    EXPECT_NEAR(w.layer_coupling[1], a * (5.67e-8f * 0.5f * cube(0.0f, 8.0f) + paneToBlind), 1e-3f * w.layer_coupling[1])
        << slatDeg;
    EXPECT_NEAR(w.device_bypass, a * (5.67e-8f * 0.2f * cube(0.0f, 16.0f) + around), 1e-3f * w.device_bypass + 1e-5f)
        << slatDeg;
    const float blindToPane = slatDeg == 0.0f ? 0.0f : gap_convection(layer(8.0f, 16.0f, 0.020f, air), deg(90.0f));
    EXPECT_NEAR(w.layer_coupling[2], a * (5.67e-8f * 0.4f * cube(8.0f, 16.0f) + blindToPane),
                1e-3f * w.layer_coupling[2])
        << slatDeg;
  }
}

TEST(GapConductance, InteriorDeviceGapOpenToTheRoomLeavesConvectionToTheRoomSide) {
  for (bool open : {false, true}) {
    Library lib;
    lib.registry.settings.vent_to_room = open;
    const int type = lib.add_type({{1, 0}, {1, 0}}, {{0.012f, 1}});
    register_window(lib.registry, *lib.tables, 7, type, 4.0f, 3.0f, deg(90.0f));
    RegisteredWindow& w = lib.window();
    w.device_position = 3;
    w.device_kind = 2;
    w.device_gap = 30;
    w.neighbour_exchange = {0.6f, 0.5f, 0.1f};
    lib.registry.device_layers_on = 1;
    lib.set_slots_c({5.0f, 15.0f, 18.0f});
    gap_conductance(lib.registry, *lib.tables, 2, 1, 2);
    const float k2 = 15.0f + 273.15f, k3 = 18.0f + 273.15f;
    const float radiation = lib.area() * 5.67e-8f * 0.6f * (k2 * k2 + k3 * k3) * (k2 + k3);
    const float convection = lib.area() * gap_convection(layer(15.0f, 18.0f, 0.030f, en673_air()), deg(90.0f));
    EXPECT_NEAR(w.layer_coupling[2], radiation + (open ? 0.0f : convection), 1e-3f * w.layer_coupling[2]) << open;
  }
}

// ---------------------------------------------------------------- ventilated gaps

VentGapInput natural_gap() {
  VentGapInput in;
  in.face1C = 5.0f;
  in.faceBackC = 25.0f;
  in.widthM = 0.05f;
  in.heightM = 1.5f;
  in.windowWidthM = 1.0f;
  in.inletC = 0.0f;
  in.startAirC = 10.0f;
  in.inletOpeningM = 0.02f;
  in.outletOpeningM = 0.02f;
  in.lossCoefficient = 1.0f;
  return in;
}

TEST(VentGapAirflow, SettlesAndConservesEnergy) {
  for (bool device : {false, true}) {
    VentGapInput in = natural_gap();
    in.hasDevice = device;
    in.deviceC = 30.0f;
    const VentGapFlow f = vent_gap_airflow(in, en673_air());
    ASSERT_TRUE(f.converged) << device;
    EXPECT_GT(f.velocity, 0.0f);
    // The air warms on its way up, toward the faces' weighted mean.
    EXPECT_GT(f.airLowC, in.inletC);
    EXPECT_GT(f.airHighC, f.airLowC);
    EXPECT_GT(f.airAtTopC, f.airHighC);
    // What the faces give to the air over the height is what the air carries
    // away: sum g_i (t_i - t_mean) = C (t(H) - t_in) / H.
    const float given = f.g1 * (in.face1C - f.meanAirC) + f.g2 * (in.faceBackC - f.meanAirC) +
                        f.g3 * ((device ? in.deviceC : 0.0f) - f.meanAirC);
    const float carried = f.heatCapacityFlow * (f.airAtTopC - in.inletC) / in.heightM;
    EXPECT_NEAR(given, carried, 0.02f * std::fabs(carried)) << device;
    // The inflow conductance equals the quotient C (t(H) - t_in) / ((t_g' - t_in) H).
    EXPECT_NEAR(f.inflowConductance,
                f.heatCapacityFlow * (f.airAtTopC - in.inletC) / ((f.meanAirC - in.inletC) * in.heightM),
                1e-3f * f.inflowConductance);
  }
}

TEST(VentGapAirflow, AirThatNothingHeatsKeepsAFiniteInflowConductance) {
  VentGapInput in = natural_gap();
  in.face1C = in.faceBackC = in.inletC = in.startAirC = 12.0f;
  in.forcedFlow = true;
  in.flowRateLs = 10.0f;
  const VentGapFlow f = vent_gap_airflow(in, en673_air());
  ASSERT_TRUE(f.converged);
  EXPECT_FLOAT_EQ(f.airAtTopC, 12.0f);
  EXPECT_TRUE(std::isfinite(f.inflowConductance));
  // Its limit: C/H times f / (1 - f/x), x = H/H0, f = 1 - exp(-x).
  const float x = in.heightM * (f.g1 + f.g2) / f.heatCapacityFlow;
  const float e = 1.0f - std::exp(-x);
  EXPECT_NEAR(f.inflowConductance, f.heatCapacityFlow / in.heightM * e / (1.0f - e / x), 1e-3f * f.inflowConductance);
}

TEST(VentGapAirflow, ClosedOpeningsAndForcedFlow) {
  // An opening below 1 mm closes the gap: z = 2e12, practically no natural flow.
  VentGapInput closed = natural_gap();
  closed.inletOpeningM = 0.0009f;
  const VentGapFlow c = vent_gap_airflow(closed, en673_air());
  EXPECT_FLOAT_EQ(c.lossFactor, 2.0e12f);
  EXPECT_LT(c.velocity, 1e-5f);

  // Forced flow: V = flow / (gap width x window width).
  VentGapInput forced = natural_gap();
  forced.forcedFlow = true;
  forced.flowRateLs = 20.0f;
  EXPECT_NEAR(vent_gap_airflow(forced, en673_air()).velocity, 0.020f / (0.05f * 1.0f), 1e-6f);
}

TEST(VentGapAirflow, PassLimitIsReportedThroughTheGap) {
  VentGapInput in = natural_gap();
  in.startAirC = -20.0f;
  in.passLimit = 1;
  EXPECT_FALSE(vent_gap_airflow(in, en673_air()).converged);

  // The same through a double glazing ventilated after pane 1.
  Library lib;
  lib.registry.settings.vent_gap_setting = 1;
  lib.registry.settings.vent_inlet_opening = 2.0f;  // cm
  lib.registry.settings.vent_outlet_opening = 2.0f;
  lib.registry.airflow_pass_limit = 1;
  const int type = lib.add_type({{1, 0}, {1, 0}}, {{0.05f, 1}});
  register_window(lib.registry, *lib.tables, 7, type, 4.0f, 3.0f, deg(90.0f));
  lib.window().vent_inlet_temperature = 32.0f;
  lib.window().vent_air_temperature = -4.0f;
  EXPECT_EQ(stop_message([&] { gap_conductance(lib.registry, *lib.tables, 1, 1, 1); }),
            " Window 7, ventilated gap: the air temperature did not settle within 1 passes");
}

TEST(GapConductance, VentilatedGapCouplesTheFacesToTheAirNode) {
  for (int thresholdC : {-5, 5}) {
    Library lib;
    WindowStateSettings& set = lib.registry.settings;
    set.vent_gap_setting = 1;
    set.vent_inlet_opening = 300.0f;  // cm, limited to the gap width
    set.vent_outlet_opening = 300.0f;
    set.vent_flow_mode = 1;
    set.vent_threshold_c = static_cast<float>(thresholdC);
    set.vent_flow_rate_ls = 5.0f;
    const int type = lib.add_type({{1, 0}, {1, 0}}, {{0.05f, 1}});
    register_window(lib.registry, *lib.tables, 7, type, 4.0f, 3.0f, deg(90.0f));
    RegisteredWindow& w = lib.window();
    w.vent_inlet_temperature = 32.0f;  // 0 C
    w.vent_air_temperature = 50.0f;
    lib.set_slots_c({5.0f, 20.0f});
    gap_conductance(lib.registry, *lib.tables, 1, 1, 1);
    EXPECT_FLOAT_EQ(w.vent_inlet_opening_m, 0.05f);
    // Only radiation crosses the gap directly.
    const float k1 = 278.15f, k2 = 293.15f;
    EXPECT_NEAR(w.layer_coupling[1], lib.area() * lib.tables->window_types[1].gap_radiation[2] *
                                          (k1 * k1 + k2 * k2) * (k1 + k2),
                1e-3f * w.layer_coupling[1]);
    EXPECT_GT(w.vent_coupling[kVentToFirstLayer], 0.0f);
    EXPECT_GT(w.vent_coupling[kVentToSecondLayer], 0.0f);
    EXPECT_EQ(w.vent_coupling[kVentToThirdLayer], 0.0f);
    EXPECT_GT(w.vent_coupling[kVentToInflow], 0.0f);
    // Forced flow only while the inlet air (0 C) is at most the threshold.
    const float forcedVelocity = 0.005f / (0.05f * 0.3048f * 3.0f);
    if (thresholdC >= 0) {
      EXPECT_NEAR(w.vent_air_velocity, forcedVelocity, 1e-5f);
    } else {
      EXPECT_GT(std::fabs(w.vent_air_velocity - forcedVelocity), 0.1f * forcedVelocity);
    }
    EXPECT_GT(w.vent_outlet_temperature, 32.0f);
    EXPECT_GT(w.vent_air_high, w.vent_air_low);
  }
}

}  // namespace
}  // namespace enginelib
