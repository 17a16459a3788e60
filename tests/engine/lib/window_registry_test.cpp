// The registered window: registration, configurations, added layers with
// their combined optics, and the hourly rearrangement of the layer slots.
#include "enginelib/window_registry.h"

#include "enginelib/run.h"
#include "enginelib/window_optics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace enginelib {
namespace {

// Tilt from the horizontal in radians, so a quarter turn stands for an upright window.
constexpr float kVertical = 3.14159f / 2.0f;

// A neutral glass: the same transmittance and absorptance at every angle
// (0 at grazing incidence), reflectance 1 - t - a.
void neutral_glass(GlassType& g, const char* name, int code, float t, float a, float e) {
  // Only band 1 is filled, because the band index starts at 1 and band_count is 1. Both faces get
  // the same values, so the glass behaves alike whichever way round it is mounted.
  g.glass_name = name;
  g.glass_code = code;
  g.band_count = 1;
  g.emissivity_front = g.emissivity_back = e;
  g.normal_t[1] = t;
  g.normal_rf[1] = g.normal_rb[1] = 1.0f - t - a;
  g.diffuse_t[1] = t;
  g.diffuse_af[1] = g.diffuse_ab[1] = a;
  for (int i = 0; i <= kTableSteps; ++i) {
    // The pane_t, pane_af and *_pol tables run over the cosine of the incidence angle, so index 0
    // is grazing incidence and kTableSteps is normal incidence.
    const float tv = i == 0 ? 0.0f : t, av = i == 0 ? 0.0f : a;
    // The *_ang tables run over the angle itself, in the opposite direction, so here the zero
    // belongs at the last index. Mixing up the two directions would make the glass opaque at
    // normal incidence.
    const float tang = i == kTableSteps ? 0.0f : t, aang = i == kTableSteps ? 0.0f : a;
    g.pane_t[1][i] = tv, g.pane_af[1][i] = g.pane_ab[1][i] = av;
    for (int p = 0; p < 2; ++p) {
      g.pane_t_pol[p][1][i] = tv, g.pane_af_pol[p][1][i] = g.pane_ab_pol[p][1][i] = av;
      g.pane_t_ang[p][1][i] = tang, g.pane_af_ang[p][1][i] = g.pane_ab_ang[p][1][i] = aang;
    }
  }
}

// A small glazing library with an empty registry and a run, built afresh for each case so that no
// registration or table change carries over. Tests first call add_type, then register the returned
// type under an id. The id 12 used throughout is not the entry number: the entry is 1, which is
// what window() reads.
struct Library {
  std::unique_ptr<GlazingTables> tables = std::make_unique<GlazingTables>();
  WindowRegistry registry;
  EngineRun run{"Vak", {"vak"}};

  // Library entries count from 1. Entries 2 and 3 share the name and code 5 and must stay
  // adjacent, because the switched state of a switchable glass is found in the entry after it.
  // Entry 5 neither passes nor reflects anything (1 - 0 - 1 = 0) and has emittance 1, which makes
  // its exchange factors easy to work out by hand.
  Library() {
    GlazingTables& t = *tables;
    t.glass_count = 5;
    neutral_glass(t.glass[1], "clear", 3, 0.8f, 0.1f, 0.84f);
    neutral_glass(t.glass[2], "smart", 5, 0.8f, 0.1f, 0.84f);     // switchable, normal state
    neutral_glass(t.glass[3], "smart", 5, 0.4f, 0.5f, 0.30f);     // its switched state
    neutral_glass(t.glass[4], "spectral", 4, 0.7f, 0.2f, 0.84f);
    neutral_glass(t.glass[5], "black", 3, 0.0f, 1.0f, 1.0f);
    t.gas_count = 1;
    t.gas[1].gas_name = "air";
  }
  // Appends a window type and returns its number, counted from 1. The glass numbers are stored
  // unchecked, so a test can pass 0 for a glass that is not in the library.
  int add_type(const std::vector<int>& glasses) {
    const int number = ++tables->window_type_count;
    WindowType& type = tables->window_types[static_cast<std::size_t>(number)];
    type.layer_count = static_cast<int>(glasses.size());
    for (int l = 1; l <= type.layer_count; ++l) type.layer_glass[l] = glasses[static_cast<std::size_t>(l - 1)];
    // Gap l lies between panes l and l + 1, so n panes have n - 1 gaps and a single pane has none.
    // Each is 12 mm of gas 1.
    for (int l = 1; l < type.layer_count; ++l) type.gap_width[l] = 0.012f, type.gap_gas[l] = 1;
    return number;
  }
  RegisteredWindow& window() { return registry.window(1); }
  // Copies the first count layer temperatures starting at slot 1; index 0 of the array is not a
  // layer. Being a copy, the result does not follow later shifts.
  std::vector<float> slots(int count) {
    return std::vector<float>(window().layer_temperature.begin() + 1, window().layer_temperature.begin() + 1 + count);
  }
  // The window tables run over the cosine like pane_t, so the last index is normal incidence.
  float normal_t_front(int slot) { return tables->optics[static_cast<std::size_t>(slot)].win_t_front[1][kTableSteps]; }
};

// Runs f and returns the text of the EngineStop it throws. Without a stop the fixed text comes
// back, so a comparison fails with a readable value. Other exceptions pass through and fail the
// test.
std::string stop_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const EngineStop& e) {
    return e.message();
  }
  return "(no stop)";
}

// With n panes, pane l starts at 32 + 36 l / (n + 1) degrees F. Two panes give 32 + 12 = 44 and 32
// + 24 = 56; three panes go up in steps of 9 from 41.
TEST(RegisterWindow, StartTemperaturesSpreadBetween32And68F) {
  struct Row {
    std::vector<int> glasses;
    std::vector<float> expected;
  };
  const Row rows[] = {{{1}, {50.0f}}, {{1, 1}, {44.0f, 56.0f}}, {{1, 1, 1}, {41.0f, 50.0f, 59.0f}}};
  for (const Row& r : rows) {
    Library lib;
    const int type = lib.add_type(r.glasses);
    EXPECT_EQ(register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical), 1);
    const std::vector<float> got = lib.slots(static_cast<int>(r.expected.size()));
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], r.expected[i]) << r.glasses.size();
  }
}

TEST(RegisterWindow, ConfigurationAndSmartStateFollowTheFirstSpecialPane) {
  struct Row {
    std::vector<int> glasses;
    // The position is that of the pane which decides the configuration, or one past the last pane
    // when none does, hence 3 for two clear panes. smartSwitched is -1 unless the configuration is
    // 3; then it starts at 0, the normal state.
    int configuration, position, smartState, smartSwitched;
  };
  const Row rows[] = {
      {{1, 1}, 1, 3, 0, -1},
      {{2, 1}, 3, 1, 1, 0},   // switchable first pane
      {{1, 4, 2}, 2, 2, 0, -1},  // the spectral pane decides before the switchable one
      {{1, 0}, 3, 2, 1, 0},   // a glass not found in the library
  };
  for (const Row& r : rows) {
    Library lib;
    const int type = lib.add_type(r.glasses);
    // The configuration depends on the library type alone, so it can be asked for before any
    // window is registered.
    const WindowConfiguration c = window_configuration(*lib.tables, type);
    EXPECT_EQ(c.configuration, r.configuration);
    EXPECT_EQ(c.decisive_position, r.position);
    register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
    // No device has been added, so the state reported for the window is its plain configuration.
    EXPECT_EQ(window_device_state(lib.registry, *lib.tables, 12), r.configuration);
    EXPECT_EQ(lib.window().smart_state, r.smartState);
    EXPECT_EQ(lib.registry.smart_switched, r.smartSwitched);
  }
}

TEST(RegisterWindow, SameIdRefreshesOneEntryAndASecondIdIsRefused) {
  Library lib;
  const int type = lib.add_type({1, 1});
  register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
  // These values differ from what registration leaves behind, so the checks below show that a
  // second registration resets them and does more than update the size.
  lib.window().device_position = 2;
  lib.window().device_kind = 2;
  lib.window().extra_layer_side = 2;
  lib.window().layer_temperature[1] = 10.0f;
  // The same id takes entry 1 again with the new size and tilt; the count stays at 1.
  EXPECT_EQ(register_window(lib.registry, *lib.tables, 12, type, 5.0f, 2.0f, 0.5f), 1);
  EXPECT_EQ(lib.registry.window_count, 1);
  EXPECT_EQ(lib.window().device_position, 0);
  EXPECT_EQ(lib.window().device_kind, 0);
  EXPECT_EQ(lib.window().extra_layer_side, 0);
  EXPECT_FLOAT_EQ(lib.window().layer_temperature[1], 44.0f);
  EXPECT_FLOAT_EQ(lib.window().window_height, 5.0f);

  EXPECT_EQ(stop_message([&] { register_window(lib.registry, *lib.tables, 13, type, 4.0f, 3.0f, kVertical); }),
            " Window 13 cannot be registered: there is room for one window and window 12 is registered");
  EXPECT_EQ(stop_message([&] { register_window(lib.registry, *lib.tables, 12, 9, 4.0f, 3.0f, kVertical); }),
            " Window type 9 is not in the window library (types 1 to 1)");
  // A double glazing has only the gap after pane 1, so a ventilated gap after pane 2 cannot exist.
  // The setting is checked during registration and must therefore be set before it.
  lib.registry.settings.vent_gap_setting = 2;
  EXPECT_NE(stop_message([&] { register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical); })
                .find("ventilated gap after pane 2"),
            std::string::npos);
  EXPECT_EQ(stop_message([&] { set_smart_state(lib.registry, 99, true); }), " Window 99 is not registered");
}

// Exchange factors against the grey-body formulas: two parallel plates
// exchange e1 e2 / (1 - r1 r2) = 1 / (1/e1 + 1/e2 - 1).
TEST(NeighbourExchange, FactorsOfLimitingLayers) {
  struct Row {
    const char* layer;
    // Transmittance, reflectance and emittance of the layer's outer face, then the same three for
    // its inner face; each triple sums to 1. e1 and e2 are the emittances of the pane faces on
    // either side, and the expected factors are outer to layer, layer to inner, and outer to
    // inner.
    std::array<float, 6> longwave;
    float e1, e2;
    std::array<float, 3> expected;
  };
  // About 0.284. A fully transparent layer takes no part in the exchange, so the two panes see
  // each other directly and the whole exchange falls to the third factor.
  const float plates = 1.0f / (1.0f / 0.84f + 1.0f / 0.3f - 1.0f);
  const Row rows[] = {
      {"black opaque between black panes", {0, 0, 1, 0, 0, 1}, 1.0f, 1.0f, {1.0f, 1.0f, 0.0f}},
      {"fully transparent", {1, 0, 0, 1, 0, 0}, 0.84f, 0.3f, {0.0f, 0.0f, plates}},
      {"grey opaque", {0, 0.7f, 0.3f, 0, 0.16f, 0.84f}, 0.84f, 0.84f,
       {1.0f / (1.0f / 0.84f + 1.0f / 0.3f - 1.0f), 1.0f / (2.0f / 0.84f - 1.0f), 0.0f}},
  };
  for (const Row& r : rows) {
    const std::array<float, kNeighbourExchanges> f = neighbour_exchange_factors(r.longwave, r.e1, r.e2);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(f[static_cast<std::size_t>(i)], r.expected[static_cast<std::size_t>(i)], 1e-5f) << r.layer << " factor " << i + 1;
  }
  // Both the outer pane (emittance 0) and the layer reflect everything, so 1 - r1 r2 = 1 - 1 is
  // zero and the formula has no value.
  EXPECT_NE(stop_message([] { neighbour_exchange_factors({0, 1, 0, 0, 1, 0}, 0.0f, 0.5f); }).find("undefined"),
            std::string::npos);
}

TEST(DeviceLayerPosition, UsesTheEmittancesOfTheFacesNextToTheDevice) {
  Library lib;
  const int type = lib.add_type({5, 5});  // black panes
  register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
  lib.window().device_position = 2;
  lib.window().device_kind = 2;
  lib.window().device_longwave = {0, 0, 1, 0, 0, 1};
  // The last argument is the entry number 1, not the id 12. The call returns the position and also
  // stores the three exchange factors in the window, which the next checks read.
  EXPECT_EQ(device_layer_position(lib.registry, *lib.tables, 1), 2);
  EXPECT_FLOAT_EQ(lib.window().neighbour_exchange[kExchangeOuterDevice], 1.0f);
  EXPECT_FLOAT_EQ(lib.window().neighbour_exchange[kExchangeDeviceInner], 1.0f);
  EXPECT_FLOAT_EQ(lib.window().neighbour_exchange[kExchangeOuterInner], 0.0f);
  // An interior device faces the room (emittance 1) on its inner side.
  lib.tables->glass[5].emissivity_back = 0.5f;
  // With two panes, position 3 is one past the last pane, which puts the device on the room side.
  lib.window().device_position = 3;
  // A transparent device leaves only the exchange between the inner pane's back face and the room:
  // 1 / (1/0.5 + 1/1 - 1) = 0.5.
  lib.window().device_longwave = {1, 0, 0, 1, 0, 0};
  device_layer_position(lib.registry, *lib.tables, 1);
  EXPECT_NEAR(lib.window().neighbour_exchange[kExchangeOuterInner], 0.5f, 1e-6f);
}

// The combined optics of the window with its added layer at normal
// incidence against the two-layer algebra of EN 410: T = T1 T2 / (1 - R1' R2).
TEST(AddedLayers, CombinedOpticsGoToSlot41) {
  // The clear glass has T1 = 0.8 and R1' = 1 - 0.8 - 0.1 = 0.1, the added layer T2 = 0.5 and R2 =
  // 0.3, which gives 0.4 / 0.97 = 0.412.
  const float expected = 0.8f * 0.5f / (1.0f - 0.1f * 0.3f);
  {
    Library lib;
    const int type = lib.add_type({1});
    register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
    DeviceBlock block{};
    for (auto& row : block) row = {0.5f, 0.0f, 0.3f, 0.0f, 0.2f, 0.5f, 0.0f, 0.3f, 0.0f, 0.2f};
    // Position 2 on a single pane is the room side. The block rows and the diffuse values describe
    // the same layer of 0.5 passed, 0.3 reflected and 0.2 absorbed, as the expected value assumes.
    // The gap of 25.9 checks that the stored whole number is cut off, not rounded.
    add_device_layer(lib.run, lib.registry, *lib.tables, 12, 2, 25.9f, 4, block, {0.5f, 0.3f, 0.2f, 0.5f, 0.3f, 0.2f},
                     {0.0f, 0.1f, 0.9f, 0.0f, 0.1f, 0.9f});
    EXPECT_EQ(lib.window().device_kind, 2);
    EXPECT_EQ(lib.window().device_gap, 25);
    EXPECT_EQ(lib.window().device_spare, 4);
    EXPECT_NEAR(lib.normal_t_front(kCombinedSlot), expected, 1e-5f);
    EXPECT_GT(lib.window().neighbour_exchange[kExchangeOuterDevice], 0.0f);
  }
  {
    Library lib;
    const int type = lib.add_type({1});
    register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
    // The two 0.2 values are absorptances, so the reflectance is 1 - 0.5 - 0.2 = 0.3 and this
    // layer must give the same combined transmittance as the device above.
    set_window_extra_layer(lib.run, lib.registry, *lib.tables, 12, 2, 0.5f, 0.5f, 0.2f, 0.2f, 0.87f, 0.87f);
    // The coefficient is stored multiplied by the window area: 0.5 * 12 = 6.
    EXPECT_FLOAT_EQ(lib.window().extra_layer_ua, 0.5f * 4.0f * 3.0f);
    EXPECT_NEAR(lib.normal_t_front(kCombinedSlot), expected, 1e-5f);
  }
  {
    // No layer below position or side 1: nothing is combined.
    Library lib;
    const int type = lib.add_type({1});
    register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
    add_device_layer(lib.run, lib.registry, *lib.tables, 12, 0, 25.0f, 0, DeviceBlock{}, {}, {});
    set_window_extra_layer(lib.run, lib.registry, *lib.tables, 12, 0, 0.5f, 0.5f, 0.2f, 0.2f, 0.87f, 0.87f);
    EXPECT_EQ(lib.window().device_kind, 0);
    // A combined window would give about 0.412 here. Zero shows that nothing was written to the
    // slot.
    EXPECT_FLOAT_EQ(lib.normal_t_front(kCombinedSlot), 0.0f);
  }
}

TEST(AddedLayers, VenetianLayerNeedsTheBlindModel) {
  Library lib;
  const int type = lib.add_type({1, 1});
  register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
  // The last argument is a model without callbacks. Position 2 does ask for a layer, so the call
  // has to stop.
  EXPECT_EQ(stop_message([&] {
              add_venetian_layer(lib.run, lib.registry, *lib.tables, 12, 2, {45, 25, 20, 0}, {}, {}, {});
            }),
            " Window 12: a venetian-blind layer needs the blind optics model, which this program does not provide");

  // The blind's long-wave values decide the exchange factors, then the
  // window optics go to slot 41.
  int windowSlot = 0;
  VenetianBlindModel model;
  // The callback stands in for the blind calculation by writing a black, opaque layer into the
  // window. It must run before the exchange factors are worked out, since they are based on these
  // values.
  model.layer_optics = [](RegisteredWindow& w, int) { w.blind_longwave = {0, 0, 1, 0, 0, 1}; };
  // Only the target slot is recorded; windowSlot stays 0 if the callback is not called.
  model.window_optics = [&](const RegisteredWindow&, int, int target) { windowSlot = target; };
  // With black pane faces the factor to the black layer is exactly 1; the glass's own emittance of
  // 0.84 would give 0.84.
  lib.tables->glass[1].emissivity_front = lib.tables->glass[1].emissivity_back = 1.0f;
  add_venetian_layer(lib.run, lib.registry, *lib.tables, 12, 2, {45, 25, 20, 0}, {}, {}, model);
  EXPECT_EQ(lib.window().device_kind, 1);
  EXPECT_FLOAT_EQ(lib.window().blind_geometry[0], 45.0f);
  EXPECT_FLOAT_EQ(lib.window().neighbour_exchange[kExchangeOuterDevice], 1.0f);
  EXPECT_EQ(windowSlot, kCombinedSlot);
}

TEST(SmartWindow, SwitchedStateOpticsAndTheStateSwitch) {
  Library lib;
  const int type = lib.add_type({2});
  register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
  // The switched state's optics are worked out by putting glass 3 into the pane for the
  // calculation. The library type is changed only for that time, and the window's state stays
  // normal.
  smart_window_states(lib.run, lib.registry, *lib.tables, 12);
  EXPECT_NEAR(lib.normal_t_front(kCombinedSlot), 0.4f, 1e-6f);  // the switched-state glass
  EXPECT_EQ(lib.tables->window_types[1].layer_glass[1], 2);     // the pane has its own glass back
  EXPECT_EQ(lib.window().smart_state, 1);
  EXPECT_EQ(lib.registry.smart_switched, 0);

  // The window's smart_state (1 normal, 2 switched) and the registry's smart_switched (0 or 1)
  // hold the same state and have to change together.
  set_smart_state(lib.registry, 12, true);
  EXPECT_EQ(lib.window().smart_state, 2);
  EXPECT_EQ(lib.registry.smart_switched, 1);
  set_smart_state(lib.registry, 12, false);
  EXPECT_EQ(lib.window().smart_state, 1);
  EXPECT_EQ(lib.registry.smart_switched, 0);

  // A switchable glass that is last in the library has no switched state.
  Library last;
  // Entry 3 is still filled in, but the lowered count puts it outside the library, so the search
  // for the switched state must go by glass_count.
  last.tables->glass_count = 2;
  const int t2 = last.add_type({2});
  register_window(last.registry, *last.tables, 12, t2, 4.0f, 3.0f, kVertical);
  EXPECT_NE(stop_message([&] { smart_window_states(last.run, last.registry, *last.tables, 12); })
                .find("no entry for its switched state"),
            std::string::npos);
}

// Switching a device on inserts its slots among the pane temperatures. Between two panes it starts
// at their mean, (40 + 60) / 2 = 50; on the room side it copies the last pane. An exterior device
// takes two slots at the outer pane's temperature and moves the panes to slots 3 and up. The air
// of a ventilated gap keeps the slot after the last layer.
TEST(ShiftWindowLayers, DeviceSlotsAndTheVentilatedGap) {
  struct Row {
    const char* name;
    // ventSetting is 0 for no ventilated gap, a pane number for the gap after that pane, and -1
    // for the cavity behind an exterior device.
    int panes, device, ventSetting;
    std::vector<float> start, expected;
    // The layer after which the ventilated gap lies while the device is on. A device at 2 pushes
    // pane 2 to slot 3, so the gap after it moves from 2 to 3; a device at 3 leaves it at 2.
    int ventNowOn;
  };
  const Row rows[] = {
      {"device between the panes of a double glazing", 2, 2, 0, {40, 60}, {40, 50, 60}, -1},
      {"exterior device", 2, 1, 0, {40, 60}, {40, 40, 40, 60}, -1},
      {"interior device", 2, 3, 0, {40, 60}, {40, 60, 60}, -1},
      {"triple, ventilated after pane 2, device at 2", 3, 2, 2, {30, 40, 50, 45}, {30, 35, 40, 50, 45}, 3},
      {"triple, ventilated after pane 2, device at 3", 3, 3, 2, {30, 40, 50, 45}, {30, 40, 45, 50, 45}, 2},
      {"cavity behind an exterior device", 2, 1, -1, {40, 60}, {40, 40, 40, 60, 40}, 2},
  };
  for (const Row& r : rows) {
    Library lib;
    lib.registry.settings.vent_gap_setting = r.ventSetting;
    const int type = lib.add_type(std::vector<int>(static_cast<std::size_t>(r.panes), 1));
    register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
    // Must follow the registration, which sets its own start temperatures. A fourth value in a
    // triple glazing is the ventilated air.
    for (std::size_t i = 0; i < r.start.size(); ++i) lib.window().layer_temperature[i + 1] = r.start[i];
    lib.window().device_position = r.device;
    lib.window().device_kind = 2;
    shift_window_layers(lib.registry, *lib.tables, true);
    EXPECT_EQ(lib.registry.device_layers_on, 1) << r.name;
    const std::vector<float> got = lib.slots(static_cast<int>(r.expected.size()));
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], r.expected[i]) << r.name << " slot " << i + 1;
    EXPECT_EQ(lib.registry.vent_gap_position_now, r.ventNowOn) << r.name;

    shift_window_layers(lib.registry, *lib.tables, false);
    EXPECT_EQ(lib.registry.device_layers_on, 0) << r.name;
    // With the device off the gap goes back to its position among the bare panes, or to -1 when
    // nothing is ventilated.
    EXPECT_EQ(lib.registry.vent_gap_position_now, r.ventSetting == 0 ? -1 : lib.registry.vent_gap_position) << r.name;
    // This cavity exists only while the exterior device is on, so it has no position among the
    // bare panes.
    if (r.ventSetting == -1) {
      EXPECT_EQ(lib.registry.vent_gap_position, -1) << r.name;
    }
    // Switching off leaves the slots as they stand.
    EXPECT_FLOAT_EQ(lib.window().layer_temperature[2], r.expected[1]) << r.name;
  }
}

TEST(ShiftWindowLayers, NoDeviceAndTooManySlots) {
  Library lib;
  const int type = lib.add_type({1, 1});
  register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
  shift_window_layers(lib.registry, *lib.tables, true);  // no device: the slots stay
  EXPECT_FLOAT_EQ(lib.window().layer_temperature[1], 44.0f);
  EXPECT_FLOAT_EQ(lib.window().layer_temperature[2], 56.0f);

  Library big;
  const int five = big.add_type({1, 1, 1, 1, 1});
  register_window(big.registry, *big.tables, 12, five, 4.0f, 3.0f, kVertical);
  // Five panes and the two slots of an exterior device make 7. The position alone triggers the
  // shift here, as device_kind is still 0.
  big.window().device_position = 1;
  EXPECT_EQ(stop_message([&] { shift_window_layers(big.registry, *big.tables, true); }),
            " Window 12: its layers need 7 layer slots, there are 6");
}

TEST(ExtraLayers, SwitchingAndTheSideState) {
  for (int side : {1, 2}) {
    Library lib;
    const int type = lib.add_type({1, 1});
    register_window(lib.registry, *lib.tables, 12, type, 4.0f, 3.0f, kVertical);
    lib.window().extra_layer_side = side;
    switch_extra_layers(lib.registry, *lib.tables, true);
    EXPECT_EQ(lib.registry.extra_layers_on, 1);
    // An extra layer takes one slot and starts at the temperature of the pane it covers: 44 in
    // front on side 1, 56 behind on side 2.
    const std::vector<float> expected = side == 1 ? std::vector<float>{44, 44, 56} : std::vector<float>{44, 56, 56};
    EXPECT_EQ(lib.slots(3), expected) << side;

    RegisteredWindow& w = lib.window();
    w.outer_layer_flux = -3.0f;
    w.inner_layer_flux = 7.0f;
    // Index 0 is unused; slots 1 to 3 hold 1, 2 and 3, so each result below shows which slot was
    // read.
    w.layer_absorbed = {0.0f, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f};
    // The gain goes to slot 1 only: 1 + 0.5 = 1.5 there, while slot 2 still reads 2 at the end.
    add_outer_pane_gain(lib.registry, 12, 0.5f);
    EXPECT_FLOAT_EQ(window_side_state(lib.registry, *lib.tables, 12, 1).flux, -3.0f);
    EXPECT_FLOAT_EQ(window_side_state(lib.registry, *lib.tables, 12, 3).absorbed, 1.5f);
    EXPECT_FLOAT_EQ(window_side_state(lib.registry, *lib.tables, 12, 2).flux, 7.0f);
    EXPECT_FLOAT_EQ(window_side_state(lib.registry, *lib.tables, 12, 2).absorbed, 3.0f);  // slot n + 1
    // The absorbed values stay in place; only the slot counted as innermost changes, from 3 to 2.
    switch_extra_layers(lib.registry, *lib.tables, false);
    EXPECT_EQ(lib.registry.extra_layers_on, 0);
    EXPECT_FLOAT_EQ(window_side_state(lib.registry, *lib.tables, 12, 4).absorbed, 2.0f);  // slot n
    EXPECT_EQ(lib.slots(3), expected) << "switching off moves nothing back";
  }
}

}  // namespace
}  // namespace enginelib
