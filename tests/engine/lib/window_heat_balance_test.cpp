// The window heat balance: single and double glazing, devices outside and
// inside the panes, a ventilated gap, and the inputs it refuses.
#include "enginelib/window_heat_balance.h"

#include "enginelib/gas_gap.h"
#include "enginelib/run.h"
#include "enginelib/window_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace enginelib {
namespace {

constexpr float kVertical = 3.14159f / 2.0f;

// Glass 1 uncoated (0.837 both faces); gas 1 air (EN 673 properties);
// type 1 single, type 2 double 4-12-4, type 3 double with a 50 mm gap.
struct Library {
  std::unique_ptr<GlazingTables> tables = std::make_unique<GlazingTables>();
  WindowRegistry registry;

  Library() {
    GlazingTables& t = *tables;
    t.glass_count = 1;
    t.glass[1].glass_name = "clear";
    t.glass[1].emissivity_front = t.glass[1].emissivity_back = 0.837f;
    t.glass[1].glass_code = 3;
    t.gas_count = 1;
    GasType& air = t.gas[1];
    air.gas_name = "air";
    air.k = 0.02416f, air.dk = 8.0e-5f, air.u = 1.711e-5f, air.du = 5.0e-8f;
    air.r = 1.277f, air.dr = -0.0045f, air.p = 0.7139f, air.dp = -0.00027f;
    add_type(1, 0.0f);
    add_type(2, 0.012f);
    add_type(2, 0.050f);
  }
  void add_type(int panes, float gapM) {
    WindowType& type = tables->window_types[static_cast<std::size_t>(++tables->window_type_count)];
    type.layer_count = panes;
    for (int l = 1; l <= panes; ++l) type.layer_glass[l] = 1;
    for (int l = 1; l < panes; ++l) {
      type.gap_width[l] = gapM;
      type.gap_gas[l] = 1;
      type.gap_radiation[l + 1] = 5.67e-8f / (2.0f / 0.837f - 1.0f);
    }
  }
  RegisteredWindow& window() { return registry.window(1); }
  int n() { return tables->window_types[static_cast<std::size_t>(window().window_type)].layer_count; }
  void register_type(int type) { register_window(registry, *tables, 7, type, 4.0f, 3.0f, kVertical); }
  WindowSurfaceTemperatures solve(const WindowBoundary& b, int calls = 1) {
    WindowSurfaceTemperatures out;
    for (int i = 0; i < calls; ++i) out = window_heat_balance(registry, *tables, 7, b);
    return out;
  }
};

// Outdoors at 14 F through a conductance of 6 BTU/(h F), a room at 68 F.
WindowBoundary winter() {
  WindowBoundary b;
  b.outer_conductance = 6.0f;
  b.outer_source = 6.0f * 14.0f;
  b.room_radiant_conductance = 3.0f;
  b.room_radiant_temperature = 68.0f;
  b.room_convective_conductance = 2.0f;
  b.room_air_temperature = 68.0f;
  b.outdoor_air_temperature = 14.0f;
  return b;
}

float mean_room(const WindowBoundary& b) {
  const float s = b.room_radiant_conductance, p = b.room_convective_conductance;
  return (s * b.room_radiant_temperature + p * b.room_air_temperature) / (s + p);
}

std::string stop_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const EngineStop& e) {
    return e.message();
  }
  return "(no stop)";
}

TEST(WindowHeatBalance, SinglePaneReachesItsFilmBalance) {
  Library lib;
  lib.register_type(1);
  lib.window().layer_absorbed[1] = 50.0f;
  const WindowBoundary b = winter();
  // Repeated calls carry the linearisation forward, as the room simulation does.
  const WindowSurfaceTemperatures out = lib.solve(b, 30);
  const float t = lib.window().layer_temperature[1];
  EXPECT_FLOAT_EQ(out.outer_surface, t);

  // The pane's own balance, solved independently by bisection: outdoors +
  // absorbed = long-wave (emittance 0.837) and natural-convection film to the room.
  const double area = 0.1761095 * 4.0 * 3.0;
  auto residual = [&](double tf) {
    const double ti = (tf - 32.0) / 1.8 + 273.15, tr = (68.0 - 32.0) / 1.8 + 273.15;
    const double hr = 0.837 * 5.67e-8 * (tr * tr + ti * ti) * (tr + ti);
    const double hc = 2.0 * std::pow(std::fabs(ti - tr), 0.3);
    return 6.0 * (14.0 - tf) + 50.0 - area * (hr + hc) * (tf - 68.0);
  };
  double lo = 0.0, hi = 68.0;
  for (int i = 0; i < 60; ++i) ((residual((lo + hi) / 2) > 0) ? lo : hi) = (lo + hi) / 2;
  EXPECT_NEAR(t, lo, 0.01);

  // Flows into the pane from the room network and from outdoors.
  EXPECT_NEAR(lib.window().outer_layer_flux, 5.0f * mean_room(b) - 5.0f * t, 1e-3f);
  EXPECT_NEAR(lib.window().inner_layer_flux, b.outer_source - b.outer_conductance * t, 1e-3f);
  // What reaches the room is what the pane gains from outdoors and absorbs.
  EXPECT_NEAR(5.0f * (out.inner_surface - mean_room(b)), lib.window().inner_layer_flux + 50.0f, 0.01f);
}

TEST(WindowHeatBalance, DoubleGlazingInEquilibriumStaysAtItsTemperature) {
  Library lib;
  lib.register_type(2);  // starts at 44 and 56 F
  WindowBoundary b = winter();
  b.outer_source = b.outer_conductance * 50.0f;
  b.room_radiant_temperature = b.room_air_temperature = 50.0f;
  const WindowSurfaceTemperatures out = lib.solve(b);
  EXPECT_NEAR(lib.window().layer_temperature[1], 50.0f, 1e-4f);
  EXPECT_NEAR(lib.window().layer_temperature[2], 50.0f, 1e-4f);
  EXPECT_NEAR(out.outer_surface, 50.0f, 1e-4f);
  EXPECT_NEAR(out.inner_surface, 50.0f, 1e-4f);
}

TEST(WindowHeatBalance, DoubleGlazingPassesOneHeatFlow) {
  Library lib;
  lib.register_type(2);
  const WindowBoundary b = winter();
  const WindowSurfaceTemperatures out = lib.solve(b, 20);
  const RegisteredWindow& w = lib.window();
  EXPECT_LT(w.layer_temperature[1], w.layer_temperature[2]);
  // Outdoors -> pane 1 -> gap -> pane 2 -> room, nothing absorbed.
  EXPECT_NEAR(b.outer_source - b.outer_conductance * w.layer_temperature[1], -w.outer_layer_flux, 1e-3f);
  // Each flux flows into its layer: the same heat flow, seen from both panes.
  EXPECT_NEAR(w.outer_layer_flux, -w.inner_layer_flux, 1e-3f);
  EXPECT_NEAR(5.0f * (out.inner_surface - mean_room(b)), w.inner_layer_flux, 0.01f);
}

TEST(WindowHeatBalance, ExteriorDeviceAddsTwoNodesAndItsInnerFaceAbsorbsNothing) {
  Library lib;
  lib.registry.settings.exterior_device_resistance = 0.1f;
  lib.register_type(2);
  RegisteredWindow& w = lib.window();
  w.device_position = 1;
  w.device_kind = 2;
  w.device_gap = 50;
  w.device_longwave = {0.0f, 0.1f, 0.9f, 0.0f, 0.1f, 0.9f};
  device_layer_position(lib.registry, *lib.tables, 1);
  shift_window_layers(lib.registry, *lib.tables, true);
  w.layer_absorbed[1] = 100.0f;  // the device
  w.layer_absorbed[2] = 10.0f;   // pane 1
  w.layer_absorbed[3] = 5.0f;    // pane 2
  const WindowBoundary b = winter();
  const WindowSurfaceTemperatures out = lib.solve(b, 10);
  const auto& t = w.layer_temperature;
  const auto& h = w.layer_coupling;
  EXPECT_NEAR(h[1], 0.1761095f * 12.0f / 0.1f, 1e-3f);
  // Each node's balance with the couplings the solve used.
  EXPECT_NEAR(b.outer_source - b.outer_conductance * t[1] + 100.0f, h[1] * (t[1] - t[2]), 1e-2f);
  EXPECT_NEAR(h[1] * (t[1] - t[2]), h[2] * (t[2] - t[3]), 1e-2f);              // inner face: nothing absorbed
  EXPECT_NEAR(h[2] * (t[2] - t[3]) + 10.0f, h[3] * (t[3] - t[4]), 1e-2f);      // pane 1
  EXPECT_NEAR(h[3] * (t[3] - t[4]) + 5.0f, 5.0f * (out.inner_surface - mean_room(b)), 0.02f);  // pane 2 to room

  lib.registry.settings.exterior_device_resistance = 0.0f;
  EXPECT_EQ(stop_message([&] { lib.solve(b); }),
            " Window 7 heat balance: the exterior device has a thermal resistance of 0.000 m2K/W, it must be above 0");
}

// With the gap to an interior device closed to the room, the inner pane
// exchanges heat with the room only by radiation through the device: with
// an opaque device, not at all.
TEST(WindowHeatBalance, InteriorDeviceClosedToTheRoomCutsThePaneOffTheRoomAir) {
  for (bool open : {false, true}) {
    Library lib;
    lib.registry.settings.vent_to_room = open;
    lib.register_type(2);
    RegisteredWindow& w = lib.window();
    w.device_position = 3;
    w.device_kind = 2;
    w.device_gap = 30;
    w.device_longwave = {0.0f, 0.2f, 0.8f, 0.0f, 0.2f, 0.8f};
    device_layer_position(lib.registry, *lib.tables, 1);
    EXPECT_FLOAT_EQ(w.neighbour_exchange[kExchangeOuterInner], 0.0f);
    shift_window_layers(lib.registry, *lib.tables, true);
    w.layer_absorbed[3] = 40.0f;  // the device
    lib.solve(winter(), 10);
    const auto& t = w.layer_temperature;
    const auto& h = w.layer_coupling;
    const float paneResidual = h[1] * (t[1] - t[2]) - h[2] * (t[2] - t[3]);
    if (open) {
      EXPECT_LT(paneResidual, -0.5f) << "the open gap lets the room air warm the pane";
    } else {
      EXPECT_NEAR(paneResidual, 0.0f, 1e-2f);
    }
  }
}

TEST(WindowHeatBalance, VentilatedGapAirNodeAndTheSecondSolve) {
  auto run = [](bool secondSolve, WindowSurfaceTemperatures& out) {
    auto lib = std::make_unique<Library>();
    WindowStateSettings& set = lib->registry.settings;
    set.vent_gap_setting = 1;
    set.vent_inlet_opening = 3.0f;  // cm
    set.vent_outlet_opening = 3.0f;
    set.vent_use_given_height = secondSolve ? 1 : 0;
    set.vent_given_height_m = 4.0f * 0.3048f;
    set.vent_reference_height = 1;
    lib->register_type(3);
    lib->window().vent_air_temperature = 40.0f;
    out = lib->solve(winter(), 5);
    return lib;
  };
  WindowSurfaceTemperatures plain, fixed;
  const auto a = run(false, plain);
  const auto b = run(true, fixed);
  const RegisteredWindow& w = a->window();
  const auto& t = w.layer_temperature;
  // The gap air: between the inlet air and the warmer pane, and in balance
  // between what the faces give and what the flow carries off.
  EXPECT_GT(w.vent_air_temperature, 14.0f);
  EXPECT_LT(w.vent_air_temperature, t[2]);
  EXPECT_FLOAT_EQ(t[3], w.vent_air_temperature);
  const float given = w.vent_coupling[kVentToFirstLayer] * (t[1] - t[3]) + w.vent_coupling[kVentToSecondLayer] * (t[2] - t[3]);
  EXPECT_NEAR(given, w.vent_coupling[kVentToInflow] * (t[3] - 14.0f), 1e-2f);
  // The second solve changes the results but not the layer temperatures.
  for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(b->window().layer_temperature[k], t[k]);
  EXPECT_FLOAT_EQ(plain.outer_surface, t[1]);
  EXPECT_NE(fixed.outer_surface, plain.outer_surface);
  EXPECT_NE(fixed.inner_surface, plain.inner_surface);
}

// A room whose network does not couple to the window's inner surface
// (s + p = 0): the room's mean temperature is its radiant temperature, the
// layers still balance with the room films, and the inner surface is the
// room-side layer's temperature, since no heat passes into the network.
TEST(WindowHeatBalance, ARoomWithoutCouplingsTakesTheRadiantTemperature) {
  Library lib;
  lib.register_type(1);
  WindowBoundary b = winter();
  const WindowSurfaceTemperatures coupled = lib.solve(b, 30);
  const float pane = lib.window().layer_temperature[1];
  b.room_radiant_conductance = b.room_convective_conductance = 0.0f;
  const WindowSurfaceTemperatures out = lib.solve(b, 30);
  ASSERT_TRUE(std::isfinite(out.inner_surface));
  // s and p enter only the mean temperature and the effective inner surface:
  // the pane balance is the same.
  EXPECT_NEAR(lib.window().layer_temperature[1], pane, 1e-4);
  EXPECT_NEAR(out.outer_surface, coupled.outer_surface, 1e-4);
  EXPECT_FLOAT_EQ(out.inner_surface, lib.window().layer_temperature[1]);
  // The flows of a single pane: nothing from the room's couplings, the
  // outdoor side as before.
  EXPECT_FLOAT_EQ(lib.window().outer_layer_flux, 0.0f);
  EXPECT_NEAR(lib.window().inner_layer_flux, b.outer_source - b.outer_conductance * pane, 1e-3);
}

TEST(WindowHeatBalance, ImpossibleInputsStopWithAMessage) {
  Library lib;
  lib.register_type(1);
  WindowBoundary b = winter();

  // A pane that nothing couples: no outdoor conductance, a glass that emits
  // nothing and room air at the pane's temperature.
  lib.tables->glass[1].emissivity_front = lib.tables->glass[1].emissivity_back = 0.0f;
  b = winter();
  b.outer_conductance = b.outer_source = 0.0f;
  b.room_air_temperature = lib.window().layer_temperature[1];
  EXPECT_EQ(stop_message([&] { lib.solve(b); }),
            " Window 7 heat balance: the layer system is singular (a layer without any coupling)");

  EXPECT_EQ(stop_message([&] { window_heat_balance(lib.registry, *lib.tables, 8, winter()); }),
            " Window 8 is not registered");
}

}  // namespace
}  // namespace enginelib
