#include "enginelib/optics_access.h"
#include "enginelib/window_library.h"
#include "vak/vak.h"
#include "vak_fixture.h"

#include <gtest/gtest.h>

namespace {

// One room with a window (wall 1, type 1 of the delivered library: sides 1
// outdoors, 2 in the room), a floor (wall 2: sides 3 ground, 4 room) and a
// wall (wall 3: sides 5 outdoors, 6 room).
struct WindowRoom {
  WindowRoom() {
    auto prepared = enginecase::PrepareDeliveredCase(root.path());
    enginelib::read_window_library(run, *m.tables, m.registry, 30, (prepared.project / "Wndw.Lib").string());
    enginelib::register_window(m.registry, *m.tables, 1, 1, 4.0f, 3.0f, 1.5708f);
    m.windowWall = 1;
    m.nv = 1;
    m.nf = 2;
    m.volumes.resize(2);
    vak::volume(m, 1).sides = {2, 4, 6};
    m.nw = 3;
    m.ns = 6;
    m.walls.resize(4);
    m.sides.resize(7);
    const int kinds[4] = {0, 6, 5, 5};
    const float areas[4] = {0, 12.0f, 100.0f, 80.0f};
    const std::array<float, 3> normals[4] = {{}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    for (int w = 1; w <= 3; ++w) {
      vak::wall(m, w).kind = kinds[w];
      vak::wall(m, w).area = areas[w];
      vak::wall(m, w).normal = normals[w];
    }
    const int vols[7] = {0, 0, 1, -1, 1, 0, 1};
    for (int s = 1; s <= 6; ++s) vak::side(m, s).volume = vols[s];
    m.day = enginelib::InsolationDayGroup::zeros(6, 6);
    for (auto& t : m.insolation) t.assign(6, enginelib::HourValues{});
    // Hour 12: the sun up, in front of the window.
    m.day.sunUp[11] = 0.6f;
    m.day.sun[11] = {0.8f, 0.0f, 0.6f};
    const float cosines[7] = {0, 0.8f, -0.8f, -0.6f, 0.6f, 0.0f, 0.2f};
    for (int s = 1; s <= 6; ++s) m.day.keptCosine[static_cast<std::size_t>(s - 1)][11] = cosines[s];
  }
  float& insolated(int set, int s) { return m.insolation[set][static_cast<std::size_t>(s - 1)][11]; }
  float windowTransmits() {
    return enginelib::window_direct_optics(*m.tables, m.registry, 1, 1, 0.8f, 0.6f).t * insolated(0, 1);
  }

  testenv::TempDir root;
  enginelib::EngineRun run{"Vak", {"vak"}};
  vak::Model m;
};

TEST(BeamDistribution, SunPatchesAreScaledToWhatTheWindowTransmits) {
  WindowRoom x;
  x.insolated(0, 1) = 10.0f;
  x.insolated(0, 4) = 2.0f;
  x.insolated(0, 6) = 1.0f;
  const float through = x.windowTransmits();
  ASSERT_GT(through, 0.5f);
  vak::beam_distribution(x.m, 0);
  EXPECT_NEAR(x.insolated(0, 4), through * 2.0f / 3.0f, 1e-5);
  EXPECT_NEAR(x.insolated(0, 6), through * 1.0f / 3.0f, 1e-5);
  EXPECT_FLOAT_EQ(x.insolated(0, 1), 10.0f);  // the outdoor side keeps its value
}

TEST(BeamDistribution, WithoutAPatchTheSunIsSharedByProjectedArea) {
  WindowRoom x;
  x.insolated(0, 1) = 10.0f;
  const float through = x.windowTransmits();
  vak::beam_distribution(x.m, 0);
  // Sides 4 (floor, cos 0.6) and 6 (cos 0.2) face the sun; side 2 does not.
  const float total = 100.0f * 0.6f + 80.0f * 0.2f;
  EXPECT_NEAR(x.insolated(0, 4), 100.0f * 0.6f / total * through, 1e-4);
  EXPECT_NEAR(x.insolated(0, 6), 80.0f * 0.2f / total * through, 1e-4);
  EXPECT_EQ(x.insolated(0, 2), 0.0f);
}

TEST(BeamDistribution, NoSunUpNoTransmittedBeam) {
  WindowRoom x;
  x.insolated(1, 1) = 10.0f;
  x.insolated(1, 4) = 2.0f;
  x.m.day.sunUp[11] = 0.0f;
  vak::beam_distribution(x.m, 1);
  EXPECT_EQ(x.insolated(1, 4), 0.0f);
}

TEST(WindowBlock, RoomLightOnAWindowBetweenVolumesPassesToTheNeighbour) {
  WindowRoom x;
  // The window's outer side faces a second volume.
  x.m.nv = 2;
  x.m.volumes.resize(3);
  vak::volume(x.m, 2).sides = {1};
  vak::side(x.m, 1).volume = 2;
  vak::side(x.m, 1).position = 1;
  auto& v = vak::volume(x.m, 1);
  for (int k = 1; k <= 3; ++k) vak::side(x.m, v.sides[k - 1]).position = k;
  v.visible.assign(6, 0.0f);
  v.visible[enginelib::exchange_pair_index(3, 1, 2)] = 5.0f;  // window side 2 sees the floor
  vak::volume(x.m, 2).visible.assign(1, 0.0f);
  vak::side(x.m, 4).leavingSW = 30.0f;
  vak::side(x.m, 2).td = 0.6f;
  vak::window_block(x.m);
  EXPECT_NEAR(vak::side(x.m, 1).leavingSW, 0.6f * 5.0f * 30.0f / 12.0f, 1e-4);
}

TEST(WindowConfiguration, AnExteriorDeviceMovesAVentilatedGapTwoSlots) {
  WindowRoom x;
  auto& reg = x.m.registry;
  reg.settings.vent_gap_setting = 1;  // the gap after pane 1
  enginelib::register_window(reg, *x.m.tables, 1, 1, 4.0f, 3.0f, 1.5708f);
  enginelib::DeviceBlock block{};
  std::array<float, 6> solar{0.1f, 0.4f, 0.5f, 0.1f, 0.4f, 0.5f}, longwave{0.0f, 0.1f, 0.9f, 0.0f, 0.1f, 0.9f};
  enginelib::add_device_layer(x.run, reg, *x.m.tables, 1, 1, 20.0f, 0, block, solar, longwave);
  x.m.registry.settings.exterior_device_resistance = 0.1f;
  x.m.deviceCount = 1;
  const int gap = reg.vent_gap_position;
  ASSERT_GE(gap, 1);
  vak::configure_windows(x.m, true, false);
  EXPECT_EQ(reg.vent_gap_position_now, gap + 2);  // behind the device's two faces
  // A device that stays in place from one hour to the next is not shifted again.
  const auto slots = reg.window(1).layer_temperature;
  vak::configure_windows(x.m, true, false);
  EXPECT_EQ(reg.window(1).layer_temperature, slots);
  EXPECT_EQ(reg.vent_gap_position_now, gap + 2);
  vak::configure_windows(x.m, false, false);
  EXPECT_EQ(reg.vent_gap_position_now, gap);
}

}  // namespace
