#include "enginelib/optics_access.h"

#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/window_registry.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace enginelib;

constexpr double kPiD = 3.14159265358979323846;
constexpr int kId = 7;  // the caller's window id

template <typename F>
void expectStop(F&& f, const std::string& part) {
  try {
    f();
    ADD_FAILURE() << "no stop, expected one mentioning \"" << part << "\"";
  } catch (const EngineStop& s) {
    EXPECT_NE(s.message().find(part), std::string::npos) << s.message();
  }
}

float cosDeg(double deg) { return static_cast<float>(std::cos(deg * kPiD / 180.0)); }

// Optics slots filled with values that tell the slot, the table and the
// index apart: a value v(slot, i) = base + i / 100 with a base per table and
// 10 per slot 41.
class OpticsAccessTest : public ::testing::Test {
 protected:
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();
  WindowRegistry registry;

  static constexpr int kType = 1;

  void SetUp() override {
    // Glass 1 clear; glass 2 low-e on its back; glass 3 switchable, glass 4
    // its switched-state entry (as the library holds them).
    addGlass(3, 0.84f, 0.83f);
    addGlass(3, 0.84f, 0.10f);
    addGlass(5, 0.80f, 0.81f);
    addGlass(5, 0.50f, 0.60f);
    addType({{1, 0}, {2, 0}});  // type 1: double glazing, low-e inside
    fillSlot(kType, 0.0f);
    fillSlot(kCombinedSlot, 10.0f);
    registerWindow(kType);
  }

  void addGlass(int code, float emitFront, float emitBack) {
    GlassType& g = tables->glass[static_cast<std::size_t>(++tables->glass_count)];
    g.glass_name = "glass" + std::to_string(tables->glass_count);
    g.glass_code = code;
    g.emissivity_front = emitFront;
    g.emissivity_back = emitBack;
    g.band_count = 1;
  }
  int addType(const std::vector<std::pair<int, int>>& panes) {
    const int t = ++tables->window_type_count;
    WindowType& type = tables->window_types[static_cast<std::size_t>(t)];
    type.type_name = "type" + std::to_string(t);
    type.layer_count = static_cast<int>(panes.size());
    for (std::size_t l = 0; l < panes.size(); ++l) {
      type.layer_glass[l + 1] = panes[l].first;
      type.layer_turned[l + 1] = panes[l].second;
    }
    return t;
  }
  void fillSlot(int s, float offset) {
    WindowOptics& o = tables->optics[static_cast<std::size_t>(s)];
    for (std::size_t i = 0; i <= 18; ++i) {
      const float x = static_cast<float>(i) / 100.0f;
      o.win_t_front[1][i] = offset + 0.1f + x;
      o.win_r_front[1][i] = offset + 0.2f + x;
      o.win_t_back[1][i] = offset + 0.3f + x;
      o.win_r_back[1][i] = offset + 0.4f + x;
      for (std::size_t k = 1; k <= 6; ++k) {
        o.win_abs_front[k][1][i] = offset + static_cast<float>(k) + x;
        o.win_abs_back[k][1][i] = offset + 0.5f + static_cast<float>(k) + x;
      }
      // Band 2 must never be read.
      o.win_t_front[2][i] = -100.0f;
    }
    o.win_td_front[1] = offset + 0.61f;
    o.win_rd_front[1] = offset + 0.12f;
    o.win_rd_back[1] = offset + 0.14f;
    for (std::size_t k = 1; k <= 6; ++k) {
      o.win_ad_front[k][1] = offset + 0.01f * static_cast<float>(k);
      o.win_ad_back[k][1] = offset + 0.001f * static_cast<float>(k);
    }
  }
  void registerWindow(int type) {
    registry.window_count = 1;
    RegisteredWindow& w = registry.window(1);
    w = RegisteredWindow{};
    w.window_id = kId;
    w.window_type = type;
    registry.device_layers_on = 0;
    registry.extra_layers_on = 0;
  }
  RegisteredWindow& window() { return registry.window(1); }
  // A venetian blind at `position`, switched on, with blind tables
  // v(A, Z) = base + A Z / 1000 at altitude steps A >= 0.
  void addBlind(int position) {
    window().device_position = position;
    window().device_kind = 1;
    registry.device_layers_on = 1;
    BlindWindowTables& b = tables->blind[1];
    for (int a = 0; a <= 18; ++a) {
      for (int z = 0; z <= 18; ++z) {
        const float v = static_cast<float>(a * z) / 1000.0f;
        const auto row = static_cast<std::size_t>(a + 18), col = static_cast<std::size_t>(z);
        b.blind_win_t_front[1][row][col] = 0.1f + v;
        b.blind_win_r_front[1][row][col] = 0.2f + v;
        b.blind_win_t_back[1][row][col] = 0.3f + v;
        b.blind_win_r_back[1][row][col] = 0.4f + v;
        for (std::size_t k = 1; k <= 6; ++k) {
          b.blind_win_abs_front[k][1][row][col] = static_cast<float>(k) + v;
          b.blind_win_abs_back[k][1][row][col] = 0.5f + static_cast<float>(k) + v;
        }
      }
    }
  }
};

TEST_F(OpticsAccessTest, CosTablesAreReadAtTheAbsoluteCosine) {
  struct Row {
    int side;
    float cosIncidence;
    float t, r;
  };
  const Row rows[] = {
      {1, 0.0f, 0.10f, 0.20f},  {1, 1.0f, 0.28f, 0.38f},   {1, 0.5f, 0.19f, 0.29f},
      {1, 0.25f, 0.145f, 0.245f}, {1, -0.5f, 0.19f, 0.29f}, {2, 0.5f, 0.39f, 0.49f},
      {4, 1.0f, 0.48f, 0.58f},  {3, 1.7f, 0.28f, 0.38f},
  };
  for (const Row& row : rows) {
    const BeamOptics b = window_direct_optics(*tables, registry, kId, row.side, row.cosIncidence, 1.0f);
    EXPECT_NEAR(b.t, row.t, 1e-6) << "side " << row.side << " cos " << row.cosIncidence;
    EXPECT_NEAR(b.r, row.r, 1e-6) << "side " << row.side << " cos " << row.cosIncidence;
  }
  expectStop([&] { window_direct_optics(*tables, registry, 99, 1, 0.5f, 1.0f); }, "Window 99 is not registered");
}

TEST_F(OpticsAccessTest, ConfigurationOfTheHourChoosesTheSlot) {
  struct Row {
    const char* name;
    int deviceOn, devicePosition, extraOn, extraSide, smartState;
    bool combined;       // slot 41 by the normal accessors
    bool combinedEarly;  // slot 41 by the variants without the smart state
  };
  const Row rows[] = {
      {"plain", 0, 0, 0, 0, 0, false, false},
      {"device on at position 2", 1, 2, 0, 0, 0, true, true},
      {"device on without a device", 1, 0, 0, 0, 0, false, false},
      {"device off", 0, 2, 0, 0, 0, false, false},
      {"inner additional layer on", 0, 0, 1, 2, 0, true, true},
      {"additional layers on, none present", 0, 0, 1, 0, 0, false, false},
      {"additional layer off", 0, 0, 0, 1, 0, false, false},
      {"switched smart state", 0, 0, 0, 0, 2, true, false},
      {"normal smart state", 0, 0, 0, 0, 1, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    registry.device_layers_on = row.deviceOn;
    window().device_position = row.devicePosition;
    window().device_kind = row.devicePosition > 0 ? 2 : 0;
    registry.extra_layers_on = row.extraOn;
    window().extra_layer_side = row.extraSide;
    window().smart_state = row.smartState;
    const float want = row.combined ? 10.28f : 0.28f;
    const float wantEarly = row.combinedEarly ? 10.28f : 0.28f;
    EXPECT_NEAR(window_direct_optics(*tables, registry, kId, 1, 1.0f, 1.0f).t, want, 1e-5);
    EXPECT_NEAR(window_direct_optics_early(*tables, registry, kId, 1, 1.0f, 1.0f).t, wantEarly, 1e-5);
    EXPECT_NEAR(window_diffuse_optics(*tables, registry, kId).td, row.combined ? 10.61f : 0.61f, 1e-5);
    EXPECT_NEAR(window_diffuse_optics_early(*tables, registry, kId).td, row.combinedEarly ? 10.61f : 0.61f, 1e-5);
  }
}

TEST_F(OpticsAccessTest, DirectAbsorbedReplacesThePositionsInUse) {
  window().layer_absorbed = {0, 9, 9, 9, 9, 9, 9};
  // Sun in front at normal incidence: fraction k + 0.18 per position.
  window_direct_absorbed(*tables, registry, kId, 1.0f, 1.0f, 100.0f);
  EXPECT_NEAR(window().layer_absorbed[1], 118.0f, 1e-3);
  EXPECT_NEAR(window().layer_absorbed[2], 218.0f, 1e-3);
  EXPECT_FLOAT_EQ(window().layer_absorbed[3], 9.0f);  // not a position of a double glazing
  // Sun behind the window reads the back tables at |cos|.
  window_direct_absorbed(*tables, registry, kId, -0.5f, 1.0f, 10.0f);
  EXPECT_NEAR(window().layer_absorbed[1], 15.9f, 1e-4);
  EXPECT_NEAR(window().layer_absorbed[2], 25.9f, 1e-4);
  // No sun: the positions in use are cleared, nothing else.
  window_direct_absorbed(*tables, registry, kId, 0.7f, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(window().layer_absorbed[1], 0.0f);
  EXPECT_FLOAT_EQ(window().layer_absorbed[2], 0.0f);
  EXPECT_FLOAT_EQ(window().layer_absorbed[3], 9.0f);
  // A device in place adds a position.
  window().device_position = 3;
  window().device_kind = 2;
  registry.device_layers_on = 1;
  window_direct_absorbed(*tables, registry, kId, 1.0f, 1.0f, -5.0f);
  EXPECT_FLOAT_EQ(window().layer_absorbed[3], 0.0f);
  EXPECT_FLOAT_EQ(window().layer_absorbed[4], 9.0f);
  window_direct_absorbed(*tables, registry, kId, 1.0f, 1.0f, 1.0f);
  EXPECT_NEAR(window().layer_absorbed[3], 13.18f, 1e-4);  // slot 41: 10 + 3 + 0.18
  // The variant without the smart state behaves the same here.
  window_direct_absorbed_early(*tables, registry, kId, 1.0f, 1.0f, 2.0f);
  EXPECT_NEAR(window().layer_absorbed[3], 26.36f, 1e-3);
}

TEST_F(OpticsAccessTest, DiffuseAbsorbedAddsAndHourValuesReplaceTheTables) {
  window().layer_absorbed = {0, 1, 1, 1, 0, 0, 0};
  window_diffuse_absorbed(*tables, registry, kId, 100.0f, 1000.0f);
  EXPECT_NEAR(window().layer_absorbed[1], 1.0f + 0.01f * 100.0f + 0.001f * 1000.0f, 1e-5);
  EXPECT_NEAR(window().layer_absorbed[2], 1.0f + 0.02f * 100.0f + 0.002f * 1000.0f, 1e-5);
  EXPECT_FLOAT_EQ(window().layer_absorbed[3], 1.0f);

  window().layer_absorbed = {0, 0, 0, 0, 0, 0, 0};
  std::array<float, 12> hour{};
  hour[1] = 0.5f;   // position 2 front
  hour[7] = 0.25f;  // position 2 back
  hour[6] = 0.75f;  // position 1 back: ignored, its front value is not positive
  window_diffuse_absorbed_hourly(*tables, registry, kId, 100.0f, 1000.0f, hour);
  EXPECT_NEAR(window().layer_absorbed[1], 0.01f * 100.0f + 0.001f * 1000.0f, 1e-5);
  EXPECT_NEAR(window().layer_absorbed[2], 0.5f * 100.0f + 0.25f * 1000.0f, 1e-3);
  window_diffuse_absorbed_early(*tables, registry, kId, 100.0f, 0.0f);
  EXPECT_NEAR(window().layer_absorbed[1], 3.0f, 1e-5);
}

TEST_F(OpticsAccessTest, VenetianBlindReadsItsTablesAtAltitudeAndAzimuthSteps) {
  addBlind(3);
  struct Row {
    double altitudeDeg, azimuthDeg;
    float a, z;  // expected steps
  };
  const Row rows[] = {
      {0.0, 0.0, 0.0f, 0.0f},     // the sun straight ahead reads A = 0, Z = 0
      {30.0, 20.0, 6.0f, 4.0f},   // on the grid
      {0.0, 45.0, 0.0f, 9.0f},
      {60.0, 0.0, 12.0f, 0.0f},
      {32.5, 22.5, 6.5f, 4.5f},   // between grid points: linear in each direction
      {90.0, 0.0, 18.0f, 0.0f},   // the last row, nothing beyond it is read
      {-30.0, 20.0, 6.0f, 4.0f},  // below the window's horizontal plane: as above it
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("altitude " + std::to_string(row.altitudeDeg) + " azimuth " + std::to_string(row.azimuthDeg));
    const float e = cosDeg(row.altitudeDeg);
    const float c = e * cosDeg(row.azimuthDeg);
    // No cross term: v(a0, z0) + fz (v(a0, z0+1) - v(a0, z0)) + fa (v(a0+1, z0) - v(a0, z0)).
    const float a0 = std::floor(row.a), z0 = std::floor(row.z);
    const float v = (a0 * z0 + (row.z - z0) * a0 + (row.a - a0) * z0) / 1000.0f;
    const BeamOptics front = window_direct_optics(*tables, registry, kId, 1, c, e);
    EXPECT_NEAR(front.t, 0.1f + v, 2e-5);
    EXPECT_NEAR(front.r, 0.2f + v, 2e-5);
    EXPECT_NEAR(window_direct_optics(*tables, registry, kId, 2, c, e).t, 0.3f + v, 2e-5);
    const BlindBeamOptics blind = blind_window_direct(*tables, registry, kId, 2, c, e);
    EXPECT_NEAR(blind.r, 0.4f + v, 2e-5);
    EXPECT_NEAR(blind.absorbed[3], 3.5f + v, 2e-5);
    EXPECT_FLOAT_EQ(blind.absorbed[4], 0.0f);  // n + 1 = 3 positions
  }
}

TEST_F(OpticsAccessTest, ASunBelowTheNormalPlaneReadsTheRowsBelowTheHorizon) {
  addBlind(3);
  // Rows below the horizon: v(A, Z) = 0.05 - A Z / 1000 for A < 0, so a
  // mirrored read (of the rows above) gives another value.
  BlindWindowTables& b = tables->blind[1];
  for (int a = -18; a < 0; ++a)
    for (int z = 0; z <= 18; ++z) {
      const auto row = static_cast<std::size_t>(a + 18), col = static_cast<std::size_t>(z);
      b.blind_win_t_front[1][row][col] = 0.05f - static_cast<float>(a * z) / 1000.0f;
    }
  struct Row {
    double altitudeDeg, azimuthDeg;
    float expected;
  };
  const Row rows[] = {
      {-30.0, 20.0, 0.05f + 24.0f / 1000.0f},         // A = -6, Z = 4
      {-32.5, 20.0, 0.05f + (0.5f * 24.0f + 0.5f * 28.0f) / 1000.0f},  // between rows -7 and -6
      {-90.0, 0.0, 0.05f},                              // the lowest row
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("altitude " + std::to_string(row.altitudeDeg));
    const float e = cosDeg(row.altitudeDeg);
    const float c = e * cosDeg(row.azimuthDeg);
    EXPECT_NEAR(window_direct_optics(*tables, registry, kId, 1, c, e, true).t, row.expected, 2e-5);
    EXPECT_NEAR(blind_window_direct(*tables, registry, kId, 1, c, e, true).t, row.expected, 2e-5);
  }
  // Above the plane nothing changes: A = 6, Z = 4.
  const float e = cosDeg(30.0), c = e * cosDeg(20.0);
  EXPECT_NEAR(window_direct_optics(*tables, registry, kId, 1, c, e, false).t, 0.1f + 24.0f / 1000.0f, 2e-5);
}

TEST_F(OpticsAccessTest, VenetianBlindAbsorbedHeat) {
  addBlind(2);
  // Sun at altitude 30, azimuth 20 (A = 6, Z = 4): fraction k + 0.024.
  const float e = cosDeg(30.0), c = e * cosDeg(20.0);
  window_direct_absorbed(*tables, registry, kId, c, e, 10.0f);
  EXPECT_NEAR(window().layer_absorbed[1], 10.24f, 1e-3);
  EXPECT_NEAR(window().layer_absorbed[3], 30.24f, 1e-3);
  window_direct_absorbed(*tables, registry, kId, -c, e, 10.0f);
  EXPECT_NEAR(window().layer_absorbed[2], 25.24f, 1e-3);
  // Positive hour values take the place of the table.
  const std::array<float, 6> hour = {0.0f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f};
  window_direct_absorbed_hourly(*tables, registry, kId, c, e, 10.0f, hour);
  EXPECT_NEAR(window().layer_absorbed[1], 10.24f, 1e-3);
  EXPECT_NEAR(window().layer_absorbed[2], 3.0f, 1e-5);
  // Without the blind in place the hour values play no part.
  registry.device_layers_on = 0;
  window_direct_absorbed_hourly(*tables, registry, kId, 1.0f, 1.0f, 10.0f, hour);
  EXPECT_NEAR(window().layer_absorbed[2], 21.8f, 1e-4);
  // A window without a venetian blind has no blind beam values.
  window().device_kind = 2;
  expectStop([&] { blind_window_direct(*tables, registry, kId, 1, 1.0f, 1.0f); }, "has no venetian-blind layer");
}

TEST_F(OpticsAccessTest, EmittancesOfTheTwoFaces) {
  const int turned = addType({{2, 1}, {1, 1}});  // low-e pane turned outward
  fillSlot(turned, 0.0f);
  struct Row {
    const char* name;
    int type;
    int deviceOn, devicePosition, extraOn, extraSide;
    float emitOut, emitIn;
  };
  window().neighbour_exchange = {0.5f, 0.25f, 0.125f};
  window().extra_layer_emit_out = 0.91f;
  window().extra_layer_emit_in = 0.92f;
  const Row rows[] = {
      {"plain", kType, 0, 0, 0, 0, 0.84f, 0.10f},
      {"turned panes", turned, 0, 0, 0, 0, 0.10f, 0.84f},
      {"exterior device", kType, 1, 1, 0, 0, 0.625f, 0.10f},
      {"interior device", kType, 1, 3, 0, 0, 0.84f, 0.375f},
      {"device between the panes", kType, 1, 2, 0, 0, 0.84f, 0.10f},
      {"exterior device off", kType, 0, 1, 0, 0, 0.84f, 0.10f},
      {"outer additional layer", kType, 0, 0, 1, 1, 0.91f, 0.10f},
      {"inner additional layer", kType, 0, 0, 1, 2, 0.84f, 0.92f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    window().window_type = row.type;
    registry.device_layers_on = row.deviceOn;
    window().device_position = row.devicePosition;
    window().device_kind = row.devicePosition > 0 ? 2 : 0;
    registry.extra_layers_on = row.extraOn;
    window().extra_layer_side = row.extraSide;
    const DiffuseOptics d = window_diffuse_optics(*tables, registry, kId);
    EXPECT_NEAR(d.emit_out, row.emitOut, 1e-6);
    EXPECT_NEAR(d.emit_in, row.emitIn, 1e-6);
  }
}

TEST_F(OpticsAccessTest, SwitchableWindowReadsTheSwitchedState) {
  const int single = addType({{3, 0}});
  const int outer = addType({{3, 0}, {1, 0}});
  const int inner = addType({{1, 0}, {3, 0}});
  for (int t : {single, outer, inner}) fillSlot(t, 0.0f);
  struct Row {
    int type, smartState;
    float td, emitOut, emitIn;
  };
  const Row rows[] = {
      {single, 1, 0.61f, 0.80f, 0.81f},  {single, 2, 10.61f, 0.50f, 0.60f},
      {outer, 1, 0.61f, 0.80f, 0.83f},   {outer, 2, 10.61f, 0.50f, 0.83f},
      // Only a single pane takes the switched glass's inner emittance; a
      // clear outer pane keeps its own.
      {inner, 2, 10.61f, 0.84f, 0.81f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type) + " smart state " + std::to_string(row.smartState));
    window().window_type = row.type;
    window().smart_state = row.smartState;
    const DiffuseOptics d = window_diffuse_optics(*tables, registry, kId);
    EXPECT_NEAR(d.td, row.td, 1e-5);
    EXPECT_NEAR(d.emit_out, row.emitOut, 1e-6);
    EXPECT_NEAR(d.emit_in, row.emitIn, 1e-6);
    // The variant without the smart state reads the normal state.
    EXPECT_NEAR(window_diffuse_optics_early(*tables, registry, kId).emit_out, row.type == inner ? 0.84f : 0.80f,
                1e-6);
  }
  // A switchable glass without its switched-state entry after it.
  tables->glass_count = 3;
  window().window_type = single;
  window().smart_state = 2;
  expectStop([&] { window_diffuse_optics(*tables, registry, kId); }, "has no switched-state entry");
}

TEST_F(OpticsAccessTest, SplitDiffuseValues) {
  // Without a venetian blind: the plain values twice.
  SplitDiffuseOptics s = window_split_diffuse_optics(*tables, registry, kId);
  EXPECT_FLOAT_EQ(s.td_upper, 0.61f);
  EXPECT_FLOAT_EQ(s.td_lower, 0.61f);
  EXPECT_FLOAT_EQ(s.rd_front_upper, 0.12f);
  EXPECT_FLOAT_EQ(s.rd_back_lower, 0.14f);
  // With split values in the slot in force.
  WindowOptics& o = tables->optics[kCombinedSlot];
  o.win_td_front_upper[1] = 0.31f;
  o.win_rd_front_upper[1] = 0.32f;
  o.win_rd_back_upper[1] = 0.33f;
  o.win_td_front_lower[1] = 0.41f;
  o.win_rd_front_lower[1] = 0.42f;
  o.win_rd_back_lower[1] = 0.43f;
  addBlind(2);
  s = window_split_diffuse_optics(*tables, registry, kId);
  EXPECT_FLOAT_EQ(s.td_upper, 0.31f);
  EXPECT_FLOAT_EQ(s.rd_front_upper, 0.32f);
  EXPECT_FLOAT_EQ(s.rd_back_upper, 0.33f);
  EXPECT_FLOAT_EQ(s.td_lower, 0.41f);
  EXPECT_FLOAT_EQ(s.rd_front_lower, 0.42f);
  EXPECT_FLOAT_EQ(s.rd_back_lower, 0.43f);
  // The switched smart state alone does not choose slot 41 here.
  registry.device_layers_on = 0;
  window().smart_state = 2;
  s = window_split_diffuse_optics(*tables, registry, kId);
  EXPECT_FLOAT_EQ(s.td_upper, 0.61f);
}

TEST_F(OpticsAccessTest, LibraryTypeWithoutRegistration) {
  const int turned = addType({{2, 1}, {1, 0}, {2, 1}});
  fillSlot(turned, 20.0f);
  const DiffuseOptics d = window_type_optics(*tables, turned);
  EXPECT_FLOAT_EQ(d.td, 20.61f);
  EXPECT_FLOAT_EQ(d.rd_front, 20.12f);
  EXPECT_FLOAT_EQ(d.rd_back, 20.14f);
  EXPECT_FLOAT_EQ(d.emit_out, 0.10f);  // the low-e back faces outward
  EXPECT_FLOAT_EQ(d.emit_in, 0.84f);   // and the last pane's front faces the room
  const int empty = addType({});
  expectStop([&] { window_type_optics(*tables, empty); }, "has no panes");
  expectStop([&] { window_type_optics(*tables, 0); }, "window type 0 is not in the library");
}

TEST(TableInterp2, LinearInEachDirectionOverRowsMinusNToN) {
  // n = 2: rows -2..2, columns 0..2, v(k, i) = 10 k + i, stored from row -2.
  const int n = 2;
  std::vector<float> table;
  for (int k = -n; k <= n; ++k) {
    for (int i = 0; i <= n; ++i) table.push_back(static_cast<float>(10 * k + i));
  }
  struct Row {
    float x, y, want;
  };
  const Row rows[] = {
      {0.0f, 0.0f, 0.0f},    {0.25f, 0.5f, 10.5f},  {0.75f, -0.75f, -13.5f}, {1.0f, 1.0f, 22.0f},
      {1.0f, -1.0f, -18.0f}, {1.4f, 1.6f, 22.0f},   {-0.5f, -3.0f, -20.0f},  {0.5f, -0.25f, -4.0f},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(table_interp2(table, n, row.x, row.y), row.want, 1e-5) << "x " << row.x << " y " << row.y;
  }
  // No cross term: v = i k sampled at the middle of a cell.
  std::vector<float> cross;
  for (int k = -n; k <= n; ++k) {
    for (int i = 0; i <= n; ++i) cross.push_back(static_cast<float>(i * k));
  }
  EXPECT_NEAR(table_interp2(cross, n, 0.75f, 0.75f), 1.0f + 0.5f * 1.0f + 0.5f * 1.0f, 1e-6);
  EXPECT_NEAR(table_interp2(cross, n, 0.75f, -0.75f), -1.0f - 0.5f - 0.5f, 1e-6);
  expectStop([&] { table_interp2(std::vector<float>(14), 2, 0.5f, 0.5f); }, "needs 15");
}

TEST(TableInterp01, BothCoordinatesOverZeroToOne) {
  const int n = 2;
  std::vector<float> table;
  for (int k = 0; k <= n; ++k) {
    for (int i = 0; i <= n; ++i) table.push_back(static_cast<float>(10 * k + i));
  }
  EXPECT_NEAR(table_interp01(table, n, 0.25f, 0.75f), 15.5f, 1e-5);
  EXPECT_NEAR(table_interp01(table, n, 1.0f, 1.0f), 22.0f, 1e-5);
  EXPECT_NEAR(table_interp01(table, n, 2.0f, -1.0f), 2.0f, 1e-5);
  expectStop([&] { table_interp01(table, 0, 0.5f, 0.5f); }, "at least 1");
}

TEST(StopWithMessage, WritesTheTrimmedTextAndStops) {
  testenv::TempDir dir;
  EngineRun run{"Vak", {"vak"}};
  run.units.open(21, dir / "out.txt", fortio::Status::Replace);
  try {
    stop_with_message(run, 21, "   Window table full   ");
    ADD_FAILURE() << "no stop";
  } catch (const EngineStop& s) {
    EXPECT_EQ(s.message(), "Window table full");
  }
  run.units.close(21);
  const std::string text = testenv::readRaw(dir / "out.txt");
  EXPECT_EQ(text.substr(0, 17), "Window table full");
  EXPECT_EQ(text.find("Window table full", 1), std::string::npos);
}

}  // namespace
