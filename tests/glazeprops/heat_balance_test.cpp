// One pass of the library's window heat balance.
#include "glazeprops/heat_balance.h"

#include "enginelib/gas_gap.h"
#include "enginelib/run.h"
#include "enginelib/window_library.h"
#include "glazeprops/gap_convection.h"
#include "glazeprops_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace glazeprops {
namespace {

using namespace enginelib;

constexpr float kTilt = 1.5707964f;
constexpr double kSigma = 5.67e-8;

double kelvin(double f) { return (f - 32.0) / 1.8 + 273.15; }

// The fixture's window library read into the shared model, window 1 of
// 4 ft x 3 ft registered as a type of the library.
struct Rig {
  glazetest::TestProject project;
  EngineRun run{"glazeprops", {}};
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();
  WindowRegistry registry;
  GapConvection convection = gap_convection_hook(GapCorrelation::Standard);

  Rig() {
    project.writeLibrary();
    read_window_library(run, *tables, 11, (project.shade() / "Wndw.Lib").string());
  }
  RegisteredWindow& window() { return registry.window(1); }
  void register_type(int type, int ventSetting = 0) {
    registry.settings = WindowStateSettings{};
    registry.settings.vent_gap_setting = ventSetting;
    registry.settings.vent_on = ventSetting != 0 ? 1 : 0;
    registry.settings.vent_inlet_opening = 5.0f;
    registry.settings.vent_outlet_opening = 5.0f;
    register_window(registry, *tables, 1, type, 4.0f, 3.0f, kTilt);
  }
  BalanceResult pass(const BalanceConditions& bc, int ventGapFlag = 0) {
    BalanceCase c;
    c.convection = &convection;
    c.vent_gap_flag = ventGapFlag;
    return window_heat_balance_gp(registry, *tables, 1, bc, c);
  }
  float area() const { return 0.1761095f * 4.0f * 3.0f; }
};

BalanceConditions conditions(float to, float ti) {
  BalanceConditions bc;
  bc.outer_conductance = 20.0f;
  bc.outer_source = 20.0f * to;
  bc.room_radiation = 9.0f;
  bc.radiant_temperature = ti;
  bc.room_convection = 6.0f;
  bc.air_temperature = ti;
  bc.outdoor_temperature = to;
  return bc;
}

TEST(HeatBalancePass, SinglePaneIsOneEquation) {
  Rig r;
  r.register_type(1);
  r.window().layer_absorbed[1] = 150.0f;
  const float entry = r.window().layer_temperature[1];
  const BalanceConditions bc = conditions(32.0f, 68.0f);
  const BalanceResult out = r.pass(bc);

  // T1 = (S1 + So + Sm) / (hout + Hm), the room side taken at the entry temperature.
  const double hr = 0.837 * kSigma * (std::pow(kelvin(68.0), 2) + std::pow(kelvin(entry), 2)) *
                    (kelvin(68.0) + kelvin(entry));
  const double hm = hr * r.area() + 6.0;
  const double sm = 6.0 * 68.0 + hr * r.area() * 68.0;
  const double t1 = (150.0 + 20.0 * 32.0 + sm) / (20.0 + hm);
  EXPECT_NEAR(out.outer_temperature, t1, 1e-3);
  EXPECT_NEAR(r.window().layer_temperature[1], t1, 1e-3);
  // Teq - Troom is the heat the pane gives the room over Hs.
  EXPECT_NEAR(out.equivalent_temperature, 68.0 + (hm * t1 - sm) / 15.0, 1e-3);
}

TEST(HeatBalancePass, DoubleGlazingPassesTheSameHeatThroughEveryLink) {
  Rig r;
  r.register_type(2);
  const BalanceConditions bc = conditions(32.0f, 68.0f);
  BalanceResult out;
  for (int i = 0; i < 30; ++i) out = r.pass(bc);  // settled: entry and solution agree
  const auto& t = r.window().layer_temperature;
  // Outward heat flows: from the room into the window, across the gap, out of the outer pane.
  const double room = (68.0 - out.equivalent_temperature) * 15.0;
  const double gap = r.window().layer_coupling[1] * (t[2] - t[1]);
  const double outdoor = 20.0 * (t[1] - 32.0);
  EXPECT_GT(room, 0.0);
  EXPECT_NEAR(gap, room, 1e-3 * room);
  EXPECT_NEAR(outdoor, room, 1e-3 * room);
  EXPECT_GT(t[1], 32.0f);
  EXPECT_LT(t[2], 68.0f);
  EXPECT_GT(t[2], t[1]);
}

TEST(HeatBalancePass, DeviceBetweenThePanesSplitsTheGapAndCouplesThePanes) {
  Rig r;
  r.register_type(2);
  DeviceBlock block{};
  for (auto& row : block) row = {0.2f, 0.1f, 0.3f, 0.1f, 0.3f, 0.2f, 0.1f, 0.3f, 0.1f, 0.3f};
  add_device_layer(r.run, r.registry, *r.tables, 1, 2, 12.0f, 0, block, {0.3f, 0.4f, 0.3f, 0.3f, 0.4f, 0.3f},
                   {0.1f, 0.1f, 0.8f, 0.1f, 0.1f, 0.8f});
  shift_window_layers(r.registry, *r.tables, true);
  r.window().layer_absorbed = {0.0f, 30.0f, 200.0f, 20.0f, 0.0f, 0.0f, 0.0f};
  const BalanceConditions bc = conditions(86.0f, 77.0f);
  const BalanceResult out = r.pass(bc);
  const auto& w = r.window();
  const auto& t = w.layer_temperature;
  // Three layers: both halves of gap 1 are links, and the direct link joins panes 1 and 3.
  EXPECT_GT(w.layer_coupling[1], 0.0f);
  EXPECT_GT(w.layer_coupling[2], 0.0f);
  EXPECT_GT(w.device_bypass, 0.0f);
  const double row1 = 20.0 * t[1] + w.layer_coupling[1] * (t[1] - t[2]) + w.device_bypass * (t[1] - t[3]);
  EXPECT_NEAR(row1, 20.0 * 86.0 + 30.0, 1e-3 * row1);
  const double row2 = w.layer_coupling[1] * (t[2] - t[1]) + w.layer_coupling[2] * (t[2] - t[3]);
  EXPECT_NEAR(row2, 200.0, 1e-2);
  EXPECT_NEAR(out.outer_temperature, t[1], 1e-4);
  EXPECT_GT(t[2], t[1]);  // the device absorbs most and is the warmest layer
  EXPECT_GT(t[2], t[3]);
}

TEST(HeatBalancePass, RoomSideDeviceMeetsTheRoomAirOnlyWithTheGapFlag) {
  Rig r;
  DeviceBlock block{};
  for (auto& row : block) row = {0.2f, 0.1f, 0.3f, 0.1f, 0.3f, 0.2f, 0.1f, 0.3f, 0.1f, 0.3f};
  const BalanceConditions bc = conditions(86.0f, 77.0f);
  std::array<float, 2> pane{}, device{};
  for (int flag = 0; flag <= 1; ++flag) {
    r.register_type(2);
    add_device_layer(r.run, r.registry, *r.tables, 1, 3, 12.0f, 0, block, {0.3f, 0.4f, 0.3f, 0.3f, 0.4f, 0.3f},
                     {0.1f, 0.1f, 0.8f, 0.1f, 0.1f, 0.8f});
    shift_window_layers(r.registry, *r.tables, true);
    r.window().layer_absorbed = {0.0f, 30.0f, 40.0f, 250.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 30; ++i) r.pass(bc, flag);
    pane[static_cast<std::size_t>(flag)] = r.window().layer_temperature[2];
    device[static_cast<std::size_t>(flag)] = r.window().layer_temperature[3];
  }
  // With the flag the last pane and the device also give heat to the warm
  // room air by convection, so both end cooler.
  EXPECT_LT(pane[1], pane[0] - 0.1f);
  EXPECT_LT(device[1], device[0] - 0.1f);
}

TEST(HeatBalancePass, VentilatedCavityAndAFacadeOfAnotherHeight) {
  Rig r;
  const BalanceConditions bc = conditions(86.0f, 77.0f);
  struct Row {
    int given_height, reference;
    bool second_solve;
  };
  const Row rows[] = {{0, 1, false}, {1, 0, false}, {1, 1, true}, {1, 2, true}};
  for (const Row& row : rows) {
    r.register_type(2, 1);  // a ventilated cavity in gap 1, fan-driven: the air warms along the facade
    r.registry.settings.vent_flow_mode = 1;
    r.registry.settings.vent_threshold_c = 40.0f;
    r.registry.settings.vent_flow_rate_ls = 20.0f;
    r.registry.settings.vent_use_given_height = row.given_height;
    r.registry.settings.vent_given_height_m = 6.0f;
    r.registry.settings.vent_reference_height = row.reference;
    r.window().vent_air_temperature = 80.0f;
    r.window().layer_absorbed = {0.0f, 100.0f, 40.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    BalanceResult out;
    for (int i = 0; i < 20; ++i) out = r.pass(bc);
    const auto& w = r.window();
    // The cavity air is the third unknown and the cavity air of the last pass.
    EXPECT_FLOAT_EQ(w.layer_temperature[3], w.vent_air_temperature);
    EXPECT_GT(w.vent_coupling[kVentToInflow], 0.0f);
    if (row.second_solve) {
      EXPECT_GT(std::fabs(out.outer_temperature - w.layer_temperature[1]), 1e-3f) << row.reference;
    } else {
      EXPECT_FLOAT_EQ(out.outer_temperature, w.layer_temperature[1]) << row.given_height << row.reference;
    }
  }
}

TEST(HeatBalancePass, ImpossibleSystemsStopWithAReason) {
  Rig r;
  // Nothing couples the pane: no outdoor side, no room film, emissivity 0.
  r.register_type(3);
  BalanceConditions bc = conditions(32.0f, 68.0f);
  bc.outer_conductance = 0.0f;
  bc.outer_source = 0.0f;
  bc.room_convection = 0.0f;
  try {
    r.pass(bc);
    FAIL() << "a singular system was solved";
  } catch (const EngineStop& e) {
    EXPECT_NE(e.message().find("pivot near zero"), std::string::npos) << e.message();
  }
  // hri + hci = 0.
  bc = conditions(32.0f, 68.0f);
  bc.room_radiation = bc.room_convection = 0.0f;
  EXPECT_THROW(r.pass(bc), EngineStop);
  // Five panes and a ventilated cavity fit; with a room-side device they are seven.
  r.register_type(7, 2);
  EXPECT_NO_THROW(r.pass(conditions(32.0f, 68.0f)));
  DeviceBlock block{};
  add_device_layer(r.run, r.registry, *r.tables, 1, 6, 12.0f, 0, block, {}, {0.1f, 0.1f, 0.8f, 0.1f, 0.1f, 0.8f});
  r.registry.device_layers_on = 1;
  try {
    r.pass(conditions(32.0f, 68.0f));
    FAIL() << "seven unknowns were solved";
  } catch (const EngineStop& e) {
    EXPECT_NE(e.message().find("make 7 layers, at most 6 fit"), std::string::npos) << e.message();
  }
}

}  // namespace
}  // namespace glazeprops
