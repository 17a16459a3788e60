// The further routines of the window model: plain registration and the
// switchable-glass helpers, the early gap conductance, the heat balance with
// a given room coupling, the reader's helpers, and recomputed optics that
// keep nothing of an earlier configuration.
#include "enginelib/fortio.h"
#include "enginelib/gas_gap.h"
#include "enginelib/run.h"
#include "enginelib/band_data.h"
#include "enginelib/window_heat_balance.h"
#include "enginelib/window_library.h"
#include "enginelib/window_optics.h"
#include "enginelib/window_registry.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace enginelib {
namespace {

constexpr float kVertical = 3.14159f / 2.0f;
constexpr int kId = 7;

std::string stop_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const EngineStop& e) {
    return e.message();
  }
  return "(no stop)";
}

::testing::AssertionResult contains(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" does not contain \"" << part << "\"";
}

// Glass 1 uncoated (emittance 0.837, EN 673), glass 2 a switchable glass in
// its normal state and glass 3 its switched state; gas 1 air with the EN 673
// properties as value at 0 C and change per degree.
struct Library {
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();
  WindowRegistry registry;

  Library() {
    GlazingTables& t = *tables;
    t.glass_count = 3;
    const char* names[] = {"clear", "smart", "smart"};
    const int codes[] = {3, 5, 5};
    for (int g = 1; g <= 3; ++g) {
      t.glass[g].glass_name = names[g - 1];
      t.glass[g].glass_code = codes[g - 1];
      t.glass[g].emissivity_front = t.glass[g].emissivity_back = 0.837f;
    }
    t.gas_count = 1;
    GasType& air = t.gas[1];
    air.gas_name = "air";
    air.k = 0.02416f, air.dk = 8.0e-5f, air.u = 1.711e-5f, air.du = 5.0e-8f;
    air.r = 1.277f, air.dr = -0.0045f, air.p = 0.7139f, air.dp = -0.00027f;
  }
  int add_type(const std::vector<int>& glasses, float gapM = 0.012f) {
    const int number = ++tables->window_type_count;
    WindowType& type = tables->window_types[static_cast<std::size_t>(number)];
    type.layer_count = static_cast<int>(glasses.size());
    for (int l = 1; l <= type.layer_count; ++l) type.layer_glass[l] = glasses[static_cast<std::size_t>(l - 1)];
    for (int l = 1; l < type.layer_count; ++l) {
      type.gap_width[l] = gapM;
      type.gap_gas[l] = 1;
      type.gap_radiation[l + 1] = 5.67e-8f / (2.0f / 0.837f - 1.0f);
    }
    return number;
  }
  RegisteredWindow& window() { return registry.window(1); }
  void set_slots_f(const std::vector<float>& fahrenheit) {
    for (std::size_t i = 0; i < fahrenheit.size(); ++i) window().layer_temperature[i + 1] = fahrenheit[i];
  }
  // A tabulated device at `position`, in place for the hour.
  void device_at(int position, std::array<float, 3> exchange = {0.6f, 0.5f, 0.1f}) {
    window().device_position = position;
    window().device_kind = 2;
    window().device_gap = 30;
    window().neighbour_exchange = exchange;
    registry.device_layers_on = 1;
  }
};

// ---------------------------------------------------------------- registration

TEST(RegisterWindowPlain, SizeTiltAndStartTemperaturesOnly) {
  Library lib;
  const int smartDouble = lib.add_type({2, 1});  // a switchable pane: configuration 3
  lib.registry.settings.vent_gap_setting = 1;    // a ventilated gap after pane 1

  EXPECT_EQ(register_window_plain(lib.registry, *lib.tables, kId, smartDouble, 4.0f, 3.0f, kVertical), 2);
  RegisteredWindow& w = lib.window();
  EXPECT_EQ(lib.registry.window_count, 1);
  EXPECT_EQ(w.window_type, smartDouble);
  EXPECT_FLOAT_EQ(w.window_height, 4.0f);
  EXPECT_FLOAT_EQ(w.window_width, 3.0f);
  EXPECT_FLOAT_EQ(w.window_tilt, kVertical);
  // 32 + m x 36 / (n + 1): 44 and 56 F for a double glazing.
  EXPECT_FLOAT_EQ(w.layer_temperature[1], 44.0f);
  EXPECT_FLOAT_EQ(w.layer_temperature[2], 56.0f);
  // Neither the smart state nor the ventilated gap is set up.
  EXPECT_EQ(w.smart_state, 0);
  EXPECT_EQ(lib.registry.smart_switched, -1);
  EXPECT_EQ(lib.registry.vent_gap_position, -1);
  EXPECT_FLOAT_EQ(w.layer_temperature[3], 0.0f);

  // register_window on the same entry does both.
  register_window(lib.registry, *lib.tables, kId, smartDouble, 4.0f, 3.0f, kVertical);
  EXPECT_EQ(w.smart_state, 1);
  EXPECT_EQ(lib.registry.vent_gap_position, 1);
  EXPECT_FLOAT_EQ(w.layer_temperature[3], 50.0f);

  // Registering again keeps one entry and clears the added layers.
  w.device_position = 2;
  w.device_kind = 2;
  w.extra_layer_side = 1;
  EXPECT_EQ(register_window_plain(lib.registry, *lib.tables, kId, smartDouble, 4.0f, 3.0f, kVertical), 2);
  EXPECT_EQ(lib.registry.window_count, 1);
  EXPECT_EQ(w.device_position, 0);
  EXPECT_EQ(w.device_kind, 0);
  EXPECT_EQ(w.extra_layer_side, 0);

  EXPECT_EQ(stop_message([&] { register_window_plain(lib.registry, *lib.tables, kId, 9, 4.0f, 3.0f, kVertical); }),
            " Window type 9 is not in the window library (types 1 to 1)");
  EXPECT_TRUE(contains(stop_message([&] { register_window_plain(lib.registry, *lib.tables, 8, 1, 4.0f, 3.0f, kVertical); }), "there is room for one window"));
}

TEST(SwitchableGlass, FoundAndSwitchedThroughTheLayer) {
  Library lib;
  const int plain = lib.add_type({1, 1});
  const int smart = lib.add_type({1, 2});
  EXPECT_EQ(switchable_layer(*lib.tables, plain), 0);
  EXPECT_EQ(switchable_layer(*lib.tables, smart), 2);

  register_window(lib.registry, *lib.tables, kId, smart, 4.0f, 3.0f, kVertical);
  EXPECT_EQ(switchable_glass_of(lib.registry, *lib.tables, 1), 2);
  WindowType& type = lib.tables->window_types[static_cast<std::size_t>(smart)];

  set_switchable_glass(lib.registry, *lib.tables, 1, 2, 2);
  EXPECT_EQ(type.layer_glass[2], 3);  // the switched-state entry after the switchable glass
  EXPECT_EQ(lib.window().smart_state, 2);
  EXPECT_EQ(lib.registry.smart_switched, 1);
  // The switched layer still holds a switchable glass, so it is still found.
  EXPECT_EQ(switchable_glass_of(lib.registry, *lib.tables, 1), 3);

  set_switchable_glass(lib.registry, *lib.tables, 1, 1, 2);
  EXPECT_EQ(type.layer_glass[2], 2);
  EXPECT_EQ(lib.window().smart_state, 1);
  EXPECT_EQ(lib.registry.smart_switched, 0);

  struct Case {
    int state, base;
    const char* message;
  };
  const Case cases[] = {
      {3, 2, " Window 7: smart state 3, must be 1 (normal) or 2 (switched)"},
      {0, 2, " Window 7: smart state 0, must be 1 (normal) or 2 (switched)"},
      {1, 1, " Window 7: glass 1 for smart state 1 is not a switchable glass of the window library"},
      {2, 3, " Window 7: glass 4 for smart state 2 is not a switchable glass of the window library"},
      {1, 0, " Window 7: glass 0 for smart state 1 is not a switchable glass of the window library"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stop_message([&] { set_switchable_glass(lib.registry, *lib.tables, 1, c.state, c.base); }), c.message)
        << c.state << " " << c.base;
  }
  EXPECT_EQ(type.layer_glass[2], 2);  // refused calls change nothing

  EXPECT_TRUE(contains(stop_message([&] { switchable_glass_of(lib.registry, *lib.tables, 2); }), "window index 2, 1 window(s) registered"));
  register_window(lib.registry, *lib.tables, kId, plain, 4.0f, 3.0f, kVertical);
  EXPECT_EQ(switchable_glass_of(lib.registry, *lib.tables, 1), 0);
  EXPECT_EQ(stop_message([&] { set_switchable_glass(lib.registry, *lib.tables, 1, 2, 2); }),
            " Window 7: window type 1 has no switchable pane to switch");
}

TEST(ListPosition, FirstPositionWithinTheCount) {
  const std::vector<int> values = {5, 7, 5, 9};
  struct Case {
    int count, value, position;
  };
  const Case cases[] = {
      {4, 5, 1},  // the first of two
      {4, 9, 4},  // the last position
      {3, 9, 0},  // beyond the count is not searched
      {4, 6, 0},  // absent
      {0, 5, 0},  // an empty list
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list_position(values, c.count, c.value), c.position) << c.count << " " << c.value;
  }
  EXPECT_EQ(stop_message([&] { list_position(values, 5, 5); }), " list_position: 5 values asked for in a list of 4");
  EXPECT_EQ(stop_message([&] { list_position(values, -1, 5); }),
            " list_position: -1 values asked for in a list of 4");
}

TEST(OuterPaneGain, TwinAddsLikeTheOriginal) {
  Library lib;
  register_window(lib.registry, *lib.tables, kId, lib.add_type({1, 1}), 4.0f, 3.0f, kVertical);
  lib.window().layer_absorbed = {0.0f, 10.0f, 20.0f};
  add_outer_pane_gain(lib.registry, kId, 2.5f);
  add_outer_pane_gain_twin(lib.registry, kId, 4.0f);
  EXPECT_FLOAT_EQ(lib.window().layer_absorbed[1], 16.5f);
  EXPECT_FLOAT_EQ(lib.window().layer_absorbed[2], 20.0f);
  EXPECT_EQ(stop_message([&] { add_outer_pane_gain_twin(lib.registry, 8, 1.0f); }), " Window 8 is not registered");
}

// ---------------------------------------------------------------- gap conductance

TEST(GapConductanceEarly, VentilatedGapIsTakenAsAClosedGap) {
  // The same double glazing with a 50 mm gap, ventilated and closed.
  Library vented, closed;
  vented.registry.settings.vent_gap_setting = 1;
  vented.registry.settings.vent_inlet_opening = 2.0f;
  vented.registry.settings.vent_outlet_opening = 2.0f;
  for (Library* lib : {&vented, &closed}) {
    register_window(lib->registry, *lib->tables, kId, lib->add_type({1, 1}, 0.05f), 4.0f, 3.0f, kVertical);
    lib->set_slots_f({41.0f, 68.0f});
    lib->window().vent_inlet_temperature = 32.0f;
    lib->window().vent_air_temperature = 50.0f;
  }
  gap_conductance(closed.registry, *closed.tables, 1, 1, 1);
  const float closedGap = closed.window().layer_coupling[1];
  ASSERT_GT(closedGap, 0.0f);

  gap_conductance_early(vented.registry, *vented.tables, 1, 1, 1);
  EXPECT_FLOAT_EQ(vented.window().layer_coupling[1], closedGap);
  EXPECT_EQ(vented.window().vent_coupling, (std::array<float, kVentCouplings>{}));  // no airflow computed

  // The full routine leaves the convection to the air node.
  gap_conductance(vented.registry, *vented.tables, 1, 1, 1);
  EXPECT_LT(vented.window().layer_coupling[1], closedGap);
  EXPECT_GT(vented.window().vent_coupling[kVentToInflow], 0.0f);
}

TEST(GapConductanceEarly, InteriorDeviceGapKeepsItsConvection) {
  // The gap between pane 2 and an interior device, open to the room or not.
  auto coupling = [](bool openToRoom, bool early) {
    Library lib;
    lib.registry.settings.vent_to_room = openToRoom;
    register_window(lib.registry, *lib.tables, kId, lib.add_type({1, 1}), 4.0f, 3.0f, kVertical);
    lib.device_at(3);
    lib.set_slots_f({41.0f, 59.0f, 64.4f});
    if (early)
      gap_conductance_early(lib.registry, *lib.tables, 2, 1, 2);
    else
      gap_conductance(lib.registry, *lib.tables, 2, 1, 2);
    return lib.window().layer_coupling[2];
  };
  const float closedToRoom = coupling(false, false);
  EXPECT_FLOAT_EQ(coupling(true, true), closedToRoom);
  EXPECT_FLOAT_EQ(coupling(false, true), closedToRoom);
  EXPECT_LT(coupling(true, false), closedToRoom);  // radiation only
}

// ---------------------------------------------------------------- heat balance

// Outdoors at 14 F through 6 BTU/(h F); the room at 68 F through 5 BTU/(h F).
WindowRoomCoupling winter_coupling() {
  WindowRoomCoupling c;
  c.outer_conductance = 6.0f;
  c.outer_source = 6.0f * 14.0f;
  c.room_conductance = 5.0f;
  c.room_source = 5.0f * 68.0f;
  c.outdoor_air_temperature = 14.0f;
  return c;
}

TEST(WindowHeatBalanceVariant, SinglePaneSolvesItsOneNodeBalance) {
  Library lib;
  register_window(lib.registry, *lib.tables, kId, lib.add_type({1}), 4.0f, 3.0f, kVertical);
  lib.window().layer_absorbed[1] = 50.0f;
  const WindowRoomCoupling c = winter_coupling();
  const WindowSurfaceTemperatures out = window_heat_balance_variant(lib.registry, *lib.tables, kId, c);
  // (outer source + absorbed + room source) / (outer + room conductance).
  const float t = (84.0f + 50.0f + 340.0f) / 11.0f;
  EXPECT_NEAR(lib.window().layer_temperature[1], t, 1e-4f);
  EXPECT_NEAR(out.outer_surface, t, 1e-4f);
  EXPECT_NEAR(out.inner_surface, t, 1e-4f);  // one room coupling: the pane itself
  EXPECT_NEAR(lib.window().outer_layer_flux, 340.0f - 5.0f * t, 1e-3f);
  EXPECT_NEAR(lib.window().inner_layer_flux, 84.0f - 6.0f * t, 1e-3f);
}

TEST(WindowHeatBalanceVariant, GivenTheFilmCouplingItSolvesAsTheFullBalance) {
  Library lib;
  register_window(lib.registry, *lib.tables, kId, lib.add_type({1, 1}), 4.0f, 3.0f, kVertical);
  lib.window().layer_absorbed = {0.0f, 30.0f, 10.0f};
  WindowBoundary b;
  b.outer_conductance = 6.0f;
  b.outer_source = 6.0f * 14.0f;
  b.room_radiant_conductance = 3.0f;
  b.room_radiant_temperature = 68.0f;
  b.room_convective_conductance = 2.0f;
  b.room_air_temperature = 68.0f;
  b.outdoor_air_temperature = 14.0f;
  for (int i = 0; i < 30; ++i) window_heat_balance(lib.registry, *lib.tables, kId, b);
  const auto start = lib.window().layer_temperature;

  // The film coupling of the room-side face at the linearisation point:
  // long-wave exchange of emittance 0.837 and natural convection 2 |dT|^0.3,
  // over the window's 12 ft2, the room at 68 F.
  const double ti = (start[2] - 32.0) / 1.8 + 273.15, tr = (68.0 - 32.0) / 1.8 + 273.15;
  const double hr = 0.837 * 5.67e-8 * (tr * tr + ti * ti) * (tr + ti);
  const double hc = 2.0 * std::pow(std::fabs(ti - tr), 0.3);
  const float h = static_cast<float>((hr + hc) * 0.1761095 * 12.0);

  window_heat_balance(lib.registry, *lib.tables, kId, b);
  const auto full = lib.window().layer_temperature;
  lib.window().layer_temperature = start;
  WindowRoomCoupling c = winter_coupling();
  c.room_conductance = h;
  c.room_source = h * 68.0f;
  const WindowSurfaceTemperatures out = window_heat_balance_variant(lib.registry, *lib.tables, kId, c);
  EXPECT_NEAR(lib.window().layer_temperature[1], full[1], 2e-3f);
  EXPECT_NEAR(lib.window().layer_temperature[2], full[2], 2e-3f);
  EXPECT_FLOAT_EQ(out.outer_surface, lib.window().layer_temperature[1]);
  EXPECT_FLOAT_EQ(out.inner_surface, lib.window().layer_temperature[2]);
}

TEST(WindowHeatBalanceVariant, EveryLayerStructureConservesEnergy) {
  struct Case {
    const char* name;
    int panes;
    int device;  // device position, 0 none
    int layers;  // unknowns of the balance
  };
  const Case cases[] = {
      {"single pane", 1, 0, 1},
      {"double glazing", 2, 0, 2},
      {"exterior device as one layer", 2, 1, 3},
      {"device between the panes", 2, 2, 3},
      {"interior device", 2, 3, 3},
  };
  for (const Case& c : cases) {
    Library lib;
    register_window(lib.registry, *lib.tables, kId, lib.add_type(std::vector<int>(c.panes, 1)), 4.0f, 3.0f,
                    kVertical);
    if (c.device > 0) lib.device_at(c.device);
    lib.set_slots_f({20.0f, 40.0f, 60.0f});
    float absorbed = 0.0f;
    for (int k = 1; k <= c.layers; ++k) absorbed += lib.window().layer_absorbed[k] = 10.0f * k;
    const WindowRoomCoupling coupling = winter_coupling();
    const WindowSurfaceTemperatures out = window_heat_balance_variant(lib.registry, *lib.tables, kId, coupling);
    // What enters from outdoors and is absorbed leaves to the room:
    // room_conductance x inner surface - room_source.
    const float in = coupling.outer_source - coupling.outer_conductance * out.outer_surface + absorbed;
    const float toRoom = coupling.room_conductance * out.inner_surface - coupling.room_source;
    EXPECT_NEAR(in, toRoom, 1e-3f * std::fabs(in)) << c.name;
    EXPECT_FLOAT_EQ(out.outer_surface, lib.window().layer_temperature[1]) << c.name;
  }
}

TEST(WindowHeatBalanceVariant, ExteriorDeviceIsOneLayerWithoutResistance) {
  Library lib;
  register_window(lib.registry, *lib.tables, kId, lib.add_type({1, 1}), 4.0f, 3.0f, kVertical);
  lib.device_at(1);
  lib.set_slots_f({20.0f, 30.0f, 50.0f});
  const auto start = lib.window().layer_temperature;
  // The full balance needs the device's resistance between its two faces.
  EXPECT_TRUE(contains(stop_message([&] {
                window_heat_balance(lib.registry, *lib.tables, kId, WindowBoundary{6.0f, 84.0f, 3.0f, 68.0f, 2.0f,
                                                                                   68.0f, 14.0f});
              }), "the exterior device has a thermal resistance of"));
  // Slot 1 is the device, coupled to pane 1 in slot 2 by the device gap.
  lib.window().layer_temperature = start;
  gap_conductance(lib.registry, *lib.tables, 0, 1, 1);
  const float deviceToPane = lib.window().layer_coupling[1];
  lib.window().layer_temperature = start;
  window_heat_balance_variant(lib.registry, *lib.tables, kId, winter_coupling());
  EXPECT_FLOAT_EQ(lib.window().layer_coupling[1], deviceToPane);
  EXPECT_GT(lib.window().layer_coupling[2], 0.0f);  // the pane gap in slot 2
  EXPECT_FLOAT_EQ(lib.window().layer_coupling[3], 0.0f);
}

TEST(WindowHeatBalanceVariant, InteriorDeviceSharesTheRoomCouplingWithThePane) {
  struct Case {
    std::array<float, 3> exchange;
    float paneShare;  // f3 / (f2 + f3)
  };
  const Case cases[] = {{{0.6f, 0.6f, 0.2f}, 0.25f}, {{0.9f, 0.9f, 0.0f}, 0.0f}};
  for (const Case& c : cases) {
    Library lib;
    register_window(lib.registry, *lib.tables, kId, lib.add_type({1, 1}), 4.0f, 3.0f, kVertical);
    lib.device_at(3, c.exchange);
    lib.set_slots_f({20.0f, 40.0f, 60.0f});
    const WindowSurfaceTemperatures out = window_heat_balance_variant(lib.registry, *lib.tables, kId,
                                                                      winter_coupling());
    // The inner surface is the share-weighted mean of the two room-side layers.
    const auto& t = lib.window().layer_temperature;
    EXPECT_NEAR(out.inner_surface, c.paneShare * t[2] + (1.0f - c.paneShare) * t[3], 1e-3f) << c.paneShare;
  }
}

TEST(WindowHeatBalanceVariant, ImpossibleInputsStopWithAMessage) {
  Library lib;
  register_window(lib.registry, *lib.tables, kId, lib.add_type({1, 1}), 4.0f, 3.0f, kVertical);
  WindowRoomCoupling c = winter_coupling();
  c.room_conductance = 0.0f;
  EXPECT_EQ(stop_message([&] { window_heat_balance_variant(lib.registry, *lib.tables, kId, c); }),
            " Window 7 heat balance: the room-side conductance is 0.000 BTU/(h F), it must be above 0");

  // A ventilated cavity behind an exterior device needs the device's two faces.
  Library cavity;
  cavity.registry.settings.vent_gap_setting = -1;
  register_window(cavity.registry, *cavity.tables, kId, cavity.add_type({1, 1}), 4.0f, 3.0f, kVertical);
  cavity.device_at(1);
  shift_window_layers(cavity.registry, *cavity.tables, true);
  EXPECT_TRUE(contains(stop_message([&] { window_heat_balance_variant(cavity.registry, *cavity.tables, kId, winter_coupling()); }), "an exterior device taken as one layer has no ventilated cavity behind it"));
}

// ---------------------------------------------------------------- reader helpers

TEST(GlassIndexFromTr, SlabReproducesTheNormalValues) {
  // The uncoated glass of the reader's description: T 0.80, R 0.08, 1 m:
  // interface reflectance 0.0470, refractive index 1.553, extinction 0.129 per m.
  const SlabModel slab = glass_index_from_tr(1.0f, 0.80f, 0.08f);
  EXPECT_NEAR(slab.refractive_index, 1.553f, 1e-3f);
  EXPECT_NEAR(slab.extinction_coefficient, 0.129f, 1e-3f);
  // The slab of those parameters gives back T and R at normal incidence.
  struct Case {
    float thicknessM, t, r;
  };
  for (const Case& c : {Case{1.0f, 0.80f, 0.08f}, Case{0.004f, 0.89f, 0.08f}, Case{0.006f, 0.45f, 0.06f}}) {
    const SlabModel s = glass_index_from_tr(c.thicknessM, c.t, c.r);
    const SlabOptics o = slab_fresnel(c.thicknessM, s.refractive_index, s.extinction_coefficient, 1.0f);
    EXPECT_NEAR(0.5f * (o.t[0] + o.t[1]), c.t, 1e-4f) << c.t;
    EXPECT_NEAR(0.5f * (o.r[0] + o.r[1]), c.r, 1e-4f) << c.t;
  }
  EXPECT_EQ(stop_message([] { glass_index_from_tr(0.0f, 0.8f, 0.08f); }),
            " glass_index_from_tr: pane thickness 0.000 m, must be above 0");
  EXPECT_EQ(stop_message([] { glass_index_from_tr(1.0f, 1.2f, 0.08f); }),
            " glass_index_from_tr: normal transmittance 1.200 and reflectance 0.080 must be fractions 0 to 1");
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string spectral_file(const std::string& solarLine, const std::vector<std::string>& bands) {
  std::vector<std::string> lines = {"maker", "product", "", "", "", "4 mm", solarLine, "wavelength T Rf Rb"};
  lines.insert(lines.end(), bands.begin(), bands.end());
  return crlf(lines);
}

TEST(RereadSpectralFile, ReplacesTheGlassDataWhole) {
  testenv::TempDir dir;
  std::filesystem::create_directories(dir / "SpectralData");
  const auto glassFile = dir / "SpectralData" / "spec_4.dat";
  testenv::writeRaw(glassFile, spectral_file("0 0.70 0.08 0.08", {"500 0.80 0.08 0.08", "600 0.70 0.08 0.08",
                                                                   "700 0.60 0.08 0.08"}));
  testenv::writeRaw(dir / "Wndw.Lib", crlf({"1 ! Number of glass types", " ", "Spec  0.84  0.84 4",
                                            "0 ! Number of gas types", " ", " ", "0 ! Number of window types", " "}));
  EngineRun run("Vak", {"vak"});
  auto tables = make_glazing_tables();
  read_window_library(run, *tables, 11, (dir / "Wndw.Lib").string());
  GlassType& g = tables->glass[1];
  ASSERT_EQ(g.band_count, 3);

  // The file now holds a coated glass of two bands.
  testenv::writeRaw(glassFile, spectral_file("1 0.50 0.20 0.25", {"500 0.0004 0.20 0.25", "600 0.50 0.20 0.25"}));
  reread_spectral_file(run, *tables, 1, 4);
  EXPECT_EQ(g.band_count, 2);
  EXPECT_EQ(g.coating_class, 2);  // coated with a solar transmittance of at most 0.65
  EXPECT_FLOAT_EQ(g.solar_t, 0.50f);
  EXPECT_FLOAT_EQ(g.normal_t[1], 0.001f);  // raised to the floor
  EXPECT_FLOAT_EQ(g.normal_t[2], 0.50f);
  EXPECT_FLOAT_EQ(g.normal_rb[2], 0.25f);
  EXPECT_FLOAT_EQ(g.refractive_index, 1.52f);
  EXPECT_FLOAT_EQ(g.extinction_coefficient, 0.36f);  // class 2 over the thickness 1
  EXPECT_FLOAT_EQ(g.pane_t[2][kTableSteps], 0.50f);  // normal incidence keeps the band value
  // Nothing of the third band of the earlier reading is left.
  EXPECT_FLOAT_EQ(g.normal_t[3], 0.0f);
  EXPECT_FLOAT_EQ(g.diffuse_t[3], 0.0f);
  EXPECT_FLOAT_EQ(g.pane_t[3][kTableSteps], 0.0f);
  EXPECT_FLOAT_EQ(g.pane_t_pol[0][3][9], 0.0f);

  // Code -4 reads the solar line only.
  reread_spectral_file(run, *tables, 1, -4);
  EXPECT_EQ(g.band_count, 1);
  EXPECT_FLOAT_EQ(g.normal_t[1], 0.50f);
  EXPECT_FLOAT_EQ(g.normal_rf[1], 0.20f);
  EXPECT_FLOAT_EQ(g.normal_t[2], 0.0f);
  EXPECT_FLOAT_EQ(g.pane_t[2][kTableSteps], 0.0f);
  EXPECT_FLOAT_EQ(g.pane_t[1][kTableSteps], 0.50f);
  EXPECT_FALSE(run.units.isConnected(11)) << "the glass file is closed again";

  EXPECT_EQ(stop_message([&] { reread_spectral_file(run, *tables, 2, 4); }),
            " reread_spectral_file: glass 2 is not in the window library (glasses 1 to 1)");
  EXPECT_EQ(stop_message([&] { reread_spectral_file(run, *tables, 1, 3); }),
            " reread_spectral_file: glass spec with data-type code 3 has no spectral file (codes 4, -4 and 0 have "
            "one)");
  std::filesystem::remove(glassFile);
  EXPECT_THROW(reread_spectral_file(run, *tables, 1, 4), fortio::Error);
}

TEST(NextLineWord, WordsKeepTheirLetters) {
  testenv::TempDir dir;
  testenv::writeRaw(dir / "words.txt", crlf({"MixedCase OTHER ! Comment WORD", "", "   LastWord"}));
  fortio::Units units;
  units.open(11, dir / "words.txt", fortio::Status::Old);
  LibraryTokenizer tokens(units, 11);
  EXPECT_EQ(tokens.next_line_word(30, "first"), "MixedCase");
  EXPECT_EQ(tokens.next_word(30, "second"), "other");  // the same buffer, lower-cased
  EXPECT_EQ(tokens.next_line_word(4, "third"), "Last");  // the comment and the empty line skipped
  EXPECT_EQ(tokens.line(), 3);
  // The whole token was consumed: the file has nothing more.
  EXPECT_THROW(tokens.next_line_word(30, "fourth"), fortio::Error);
}

// ---------------------------------------------------------------- recomputed optics

// A glass with the same transmittance t[b] and absorptance a at every angle
// of each band (0 at grazing incidence).
void banded_glass(GlassType& g, const char* name, int code, const std::vector<float>& t, float a) {
  g.glass_name = name;
  g.glass_code = code;
  g.band_count = static_cast<int>(t.size());
  g.emissivity_front = g.emissivity_back = 0.84f;
  for (int b = 1; b <= g.band_count; ++b) {
    const float tb = t[static_cast<std::size_t>(b - 1)];
    g.normal_t[b] = tb;
    g.normal_rf[b] = g.normal_rb[b] = 1.0f - tb - a;
    g.diffuse_t[b] = tb;
    g.diffuse_af[b] = g.diffuse_ab[b] = a;
    for (int i = 0; i <= kTableSteps; ++i) {
      const float tc = i == 0 ? 0.0f : tb, ac = i == 0 ? 0.0f : a;
      const float ta = i == kTableSteps ? 0.0f : tb, aa = i == kTableSteps ? 0.0f : a;
      g.pane_t[b][i] = tc, g.pane_af[b][i] = g.pane_ab[b][i] = ac;
      for (int p = 0; p < 2; ++p) {
        g.pane_t_pol[p][b][i] = tc, g.pane_af_pol[p][b][i] = g.pane_ab_pol[p][b][i] = ac;
        g.pane_t_ang[p][b][i] = ta, g.pane_af_ang[p][b][i] = g.pane_ab_ang[p][b][i] = aa;
      }
    }
  }
}

bool band_is_zero(const WindowOptics& o, int b) {
  const auto bi = static_cast<std::size_t>(b);
  auto zeroTable = [&](const BandTable& t) {
    for (float v : t[bi])
      if (v != 0.0f) return false;
    return true;
  };
  bool zero = zeroTable(o.win_t_front) && zeroTable(o.win_r_front) && zeroTable(o.win_t_back) &&
              zeroTable(o.win_r_back) && o.win_td_front[bi] == 0.0f && o.win_td_back[bi] == 0.0f &&
              o.win_rd_front[bi] == 0.0f && o.win_rd_back[bi] == 0.0f;
  for (int k = 1; k <= kMaxLayerPositions; ++k) {
    const auto ki = static_cast<std::size_t>(k);
    zero = zero && zeroTable(o.win_abs_front[ki]) && zeroTable(o.win_abs_back[ki]) && o.win_ad_front[ki][bi] == 0.0f &&
           o.win_ad_back[ki][bi] == 0.0f;
  }
  return zero;
}

bool record_is_zero(const LayerRecordsAtBand& record) {
  static const LayerRecordsAtBand empty{};
  return std::memcmp(&record, &empty, sizeof record) == 0;
}

TEST(RecomputedLibraryOptics, KeepNoBandOrLayerOfTheEarlierConfiguration) {
  testenv::TempDir dir;
  std::filesystem::create_directories(dir / "SpectralData");
  testenv::writeRaw(dir / "SpectralData" / "SunSpectra.dat", crlf({"500 1", "600 1", "700 1"}));
  EngineRun run("Vak", {"vak"});
  auto tables = make_glazing_tables();
  GlazingTables& t = *tables;
  t.library_path = (dir / "Wndw.Lib").string();
  t.glass_count = 2;
  banded_glass(t.glass[1], "spectral", 4, {0.8f, 0.7f, 0.6f}, 0.1f);
  banded_glass(t.glass[2], "clear", 3, {0.8f}, 0.1f);
  t.window_type_count = 1;
  WindowType& type = t.window_types[1];
  type.layer_count = 3;
  type.layer_glass = {0, 1, 1, 1};

  // A triple glazing of three bands in slot 1, with its layer records.
  window_angle_optics(run, t, nullptr, 1, 1);
  ASSERT_FALSE(band_is_zero(t.optics[1], 3));
  ASSERT_FALSE(record_is_zero(t.layer_records[1][3][3]));

  // The type becomes one pane of a one-band glass and is computed again.
  type.layer_count = 1;
  type.layer_glass = {0, 2};
  window_angle_optics(run, t, nullptr, 1, 1);
  const WindowOptics& o = t.optics[1];
  EXPECT_NEAR(o.win_t_front[1][kTableSteps], 0.8f, 1e-6f);
  EXPECT_NEAR(o.win_abs_front[1][1][kTableSteps], 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(o.win_abs_front[2][1][kTableSteps], 0.0f);
  EXPECT_FLOAT_EQ(o.win_ad_front[3][1], 0.0f);
  EXPECT_TRUE(band_is_zero(o, 2));
  EXPECT_TRUE(band_is_zero(o, 3));
  EXPECT_NEAR(t.layer_records[1][1][1].direct[kFront][0][kTd][kTableSteps], 0.8f, 1e-6f);
  for (int k = 1; k <= 3; ++k) {
    for (int b = 1; b <= 3; ++b) {
      if (k == 1 && b == 1) continue;
      EXPECT_TRUE(record_is_zero(t.layer_records[1][static_cast<std::size_t>(k)][static_cast<std::size_t>(b)]))
          << "position " << k << ", band " << b;
    }
  }

  // Reading another library into the same tables clears what was written.
  testenv::writeRaw(dir / "Wndw.Lib", crlf({"0 ! Number of glass types", "0 ! Number of gas types",
                                            "0 ! Number of window types"}));
  read_window_library(run, t, 11, (dir / "Wndw.Lib").string());
  EXPECT_TRUE(band_is_zero(t.optics[1], 1));
  EXPECT_TRUE(record_is_zero(t.layer_records[1][1][1]));
}

}  // namespace
}  // namespace enginelib
