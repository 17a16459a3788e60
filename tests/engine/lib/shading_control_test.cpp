// Smart-window switching, hourly shading control, blind slat control and
// the window's boundary terms.
#include "enginelib/shading_control.h"

#include "enginelib/run.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace enginelib;
namespace fs = std::filesystem;

// Three surfaces: a wall (type 1), a window (type 2) and a second window
// (type 6); the windows' outer sides are 3 and 5. Hour 12 has sun.
SurfaceSideData roomSides(float window1Factor, float window2Factor) {
  SurfaceSideData s;
  s.side_count = 6;
  s.surface_type = {1, 2, 6};
  s.solar_factor.assign(6, {});
  s.solar_factor[0][11] = 0.9f;  // the wall gets more sun than either window
  s.solar_factor[2][11] = window1Factor;
  s.solar_factor[4][11] = window2Factor;
  return s;
}

HourlyClimateValues climate(float directNormalBtu, float indoorF, float outdoorF) {
  HourlyClimateValues c;
  c.direct_normal_btu = directNormalBtu;
  c.indoor_temperature_f = indoorF;
  c.outdoor_temperature_f.fill(outdoorF);
  return c;
}

WindowRegistry switchableRegistry(bool switchable) {
  WindowRegistry r;
  r.smart_switched = switchable ? 0 : -1;
  return r;
}

TEST(SmartWindow, SwitchByThreshold) {
  // Threshold 250.7 acts as 250 W/m2 = 250 / 3.15469 BTU/(h ft2) on the side.
  const float atLimit = 250.0f / 3.15469f;
  struct Case {
    float threshold;
    float directNormal;
    bool switched;
  };
  const Case cases[] = {
      {250.7f, atLimit, false},                               // exactly at the limit: not above it
      {250.7f, std::nextafter(atLimit, 1000.0f), true},       // any more switches
      {250.7f, 0.0f, false},
      {-2.0f, 0.0f, true},                                    // always switched, also at night
      {-1.0f, 500.0f, false},                                 // switching off
      {-1.5f, 500.0f, false},                                 // truncated to -1
      {0.0f, 0.0f, false},
      {0.4f, 0.001f, true},                                   // threshold 0: any sun switches
  };
  const auto registry = switchableRegistry(true);
  const auto sides = roomSides(1.0f, 0.0f);  // only the first window is sunlit
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    const auto result = smart_window_switch(registry, c.threshold, sides, climate(c.directNormal, 70, 50), 12);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.switched) << c.directNormal;
  }
  // The wall's sun does not count.
  EXPECT_FALSE(*smart_window_switch(registry, 250.0f, roomSides(0.0f, 0.0f), climate(1000, 70, 50), 12));
  // No switchable window: no answer, the caller keeps its state.
  EXPECT_FALSE(smart_window_switch(switchableRegistry(false), -2.0f, sides, climate(0, 70, 50), 12).has_value());
  EXPECT_FALSE(smart_window_active(switchableRegistry(false)));
  EXPECT_TRUE(smart_window_active(switchableRegistry(true)));
}

TEST(SmartWindow, ThresholdFile) {
  testenv::TempDir tmp;
  const fs::path caseFolder = tmp.path() / "proj" / "base1";
  fs::create_directories(caseFolder);
  EngineRun run("Vak", {"/opt/VEDORA/vak", caseFolder.string() + "/"});
  EXPECT_FLOAT_EQ(read_smart_wstate(run), -1.0f);
  EXPECT_TRUE(testenv::namesIn(caseFolder).empty());  // reading made no file
  testenv::writeRaw(caseFolder / "SmartWStateT.dat", " 150 \r\n");  // as the front end writes it
  EXPECT_FLOAT_EQ(read_smart_wstate(run), 150.0f);
  testenv::writeRaw(tmp.path() / "other.dat", "-2 \r\n");
  EXPECT_FLOAT_EQ(read_smart_threshold_file(run, tmp.path() / "other.dat"), -2.0f);
  EXPECT_FLOAT_EQ(read_smart_threshold_file(run, tmp.path() / "none.dat"), -1.0f);
  EXPECT_FALSE(run.units.isConnected(11));

  // The run keeps the threshold with its window model: -1 (never switch)
  // until the engine stores what it read.
  WindowRegistry registry = switchableRegistry(true);
  EXPECT_FLOAT_EQ(smart_threshold_value(registry), -1.0f);
  registry.smart_threshold = read_smart_wstate(run);
  EXPECT_FLOAT_EQ(smart_threshold_value(registry), 150.0f);
}

TEST(ShadingControl, ControlInputs) {
  // The last window surface in side order gives the irradiance.
  const auto sides = roomSides(0.8f, 0.5f);
  const ControlInputs in = control_inputs_hour(sides, climate(100.0f, 77.0f, 32.0f), 12);
  EXPECT_FLOAT_EQ(in.irradianceWm2, 3.15469f * 100.0f * 0.5f);
  EXPECT_FLOAT_EQ(in.indoorC, 25.0f);
  EXPECT_FLOAT_EQ(in.outdoorC, 0.0f);
  EXPECT_FLOAT_EQ(in.quotient, 25.0f / (3.15469f * 50.0f));
  EXPECT_FLOAT_EQ(in.hour, 12.0f);
  // No sun: the quotient is the not-given value.
  EXPECT_FLOAT_EQ(control_inputs_hour(sides, climate(0.0f, 77.0f, 32.0f), 12).quotient, 1.0e7f);
  EXPECT_FLOAT_EQ(control_inputs_hour(sides, climate(100.0f, 77.0f, 32.0f), 3).quotient, 1.0e7f);
}

WindowStateBlock stateWith(int mode, std::vector<int> positions) {
  WindowStateBlock s;
  s.shading_control_mode = mode;
  for (int p : positions) {
    s.device_present[p] = 1;
    s.last_device_position = p;
  }
  return s;
}

TEST(ShadingControl, HourlyDecisions) {
  struct Case {
    const char* what;
    int mode;
    std::vector<int> positions;
    bool strategy;
    bool on;
    bool deviceOff;
  };
  const Case cases[] = {
      {"mode 1, no device", 1, {}, true, false, false},
      {"mode 1, interior device", 1, {3}, false, true, false},
      {"mode 2, exterior awning, schedule yes", 2, {1}, true, true, false},
      {"mode 2, exterior awning, schedule no: retracted", 2, {1}, false, false, true},
      {"mode 2, exterior and interior, schedule no", 2, {1, 3}, false, false, true},
      {"mode 2, between panes, schedule no", 2, {2}, false, false, false},
      {"mode 2, interior, schedule yes", 2, {3}, true, true, false},
      {"mode 2, no device", 2, {}, false, true, false},
      {"mode 4", 4, {1}, false, true, false},
  };
  const auto sides = roomSides(0.8f, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int calls = 0;
    ControlInputs seen;
    const ShadingStrategy strategy = [&](const ControlInputs& in) {
      ++calls;
      seen = in;
      return c.strategy;
    };
    const auto d = shading_control_hour(stateWith(c.mode, c.positions), sides, climate(0.0f, 68, 50), 12, strategy);
    EXPECT_EQ(d.mode, c.mode);
    EXPECT_EQ(d.shading_on, c.on);
    EXPECT_EQ(d.device_off, c.deviceOff);
    EXPECT_EQ(calls, c.mode == 2 ? 1 : 0);
    if (c.mode == 2) {
      EXPECT_FLOAT_EQ(seen.quotient, 1.0e7f);  // an hour without sun
      EXPECT_FLOAT_EQ(seen.hour, 12.0f);
    }
  }
  // Without surface sides the start values stay, even in mode 1 without a device.
  const auto d = shading_control_hour(stateWith(1, {}), SurfaceSideData{}, climate(0, 68, 50), 12, {});
  EXPECT_TRUE(d.shading_on);
  EXPECT_FALSE(d.device_off);
}

TEST(ShadingControl, ControlModeWithNeitherScheduleNorThresholdStops) {
  for (float threshold : {0.0f, -50.0f}) {
    WindowStateBlock s = stateWith(2, {1});
    s.control_values[kControlThresholdWm2] = threshold;
    try {
      shading_control_hour(s, roomSides(1, 1), climate(0, 68, 50), 12, {});
      FAIL() << "no stop with threshold " << threshold;
    } catch (const EngineStop& e) {
      EXPECT_EQ(e.message(), " Shading control (mode 2) with neither a control schedule nor a solar threshold");
    }
  }
}

TEST(ShadingControl, ScheduleAndSolarThresholdMustBothSayYes) {
  // The threshold (second control value, W/m2) against the direct
  // irradiance on the outer side of window 2 (factor 1), which decides.
  const float thresholdWm2 = 315.469f;
  const float limit = thresholdWm2 / 3.15469f;
  enum Schedule { None, Yes, No };
  struct Case {
    const char* what;
    Schedule schedule;
    float threshold;   // 0: none
    float aboveLimit;  // direct normal irradiance - limit
    bool use;
  };
  const Case cases[] = {
      {"threshold alone, sun above it", None, thresholdWm2, 0.5f, true},
      {"threshold alone, sun at it", None, thresholdWm2, 0.0f, false},
      {"threshold alone, sun below it", None, thresholdWm2, -1.0f, false},
      {"schedule yes, no threshold", Yes, 0.0f, -1.0f, true},
      {"schedule no, no threshold", No, 0.0f, 0.5f, false},
      {"schedule yes, sun above the threshold", Yes, thresholdWm2, 0.5f, true},
      {"schedule yes, sun below the threshold", Yes, thresholdWm2, -1.0f, false},
      {"schedule no, sun above the threshold", No, thresholdWm2, 0.5f, false},
      {"schedule no, sun below the threshold", No, thresholdWm2, -1.0f, false},
  };
  const auto sides = roomSides(0.0f, 1.0f);
  for (const Case& c : cases) {
    for (const std::vector<int>& positions : {std::vector<int>{1}, std::vector<int>{3}}) {
      const bool exterior = positions[0] == 1;
      SCOPED_TRACE(std::string(c.what) + (exterior ? ", exterior awning" : ", interior blind"));
      WindowStateBlock s = stateWith(2, positions);
      s.control_values[kControlThresholdWm2] = c.threshold;
      int calls = 0;
      const ShadingStrategy strategy = [&](const ControlInputs&) {
        ++calls;
        return c.schedule == Yes;
      };
      const auto hour = climate(limit + c.aboveLimit, 68, 50);
      const auto d = shading_control_hour(s, sides, hour, 12, c.schedule == None ? ShadingStrategy() : strategy);
      EXPECT_EQ(d.mode, 2);
      EXPECT_EQ(d.shading_on, c.use);
      EXPECT_EQ(d.device_off, exterior && !c.use) << "a retracted exterior device, an inner one switched off";
      EXPECT_EQ(calls, c.schedule == None ? 0 : 1) << "the schedule is asked every hour it is there";
      if (c.schedule == None) {
        // The threshold alone decides as the threshold switch does.
        const auto t = shading_threshold_switch(s, sides, hour, 12);
        EXPECT_EQ(t.shading_on, d.shading_on);
        EXPECT_EQ(t.device_off, d.device_off);
      }
    }
  }
  // A threshold with no window surface to compare: the device is not used.
  WindowStateBlock s = stateWith(2, {1});
  s.control_values[kControlThresholdWm2] = thresholdWm2;
  SurfaceSideData wallOnly = roomSides(0.0f, 1.0f);
  wallOnly.surface_type = {1, 1, 1};
  EXPECT_FALSE(shading_control_hour(s, wallOnly, climate(limit + 10, 68, 50), 12, {}).shading_on);
  EXPECT_TRUE(has_solar_threshold(s));
  s.shading_control_mode = 1;
  EXPECT_FALSE(has_solar_threshold(s)) << "a fixed setting has no threshold";
}

TEST(ShadingControl, ThresholdSwitches) {
  // The second control value in W/m2 against the direct irradiance (BTU/(h
  // ft2)) on the outer side of window 2 (factor 1), which decides.
  const float thresholdWm2 = 315.469f;
  const float limit = thresholdWm2 / 3.15469f;
  struct Case {
    std::vector<int> positions;
    float aboveLimit;        // direct normal irradiance - limit
    bool on, deviceOff;      // shading_threshold_switch
    bool onB, deviceOffB;    // the strict variant
  };
  const Case cases[] = {
      {{1}, 0.0f, false, true, true, false},  // at the threshold: off, the strict one stays on
      {{1}, 0.5f, true, false, true, false},
      {{1}, -1.0f, false, true, false, true},
      {{3}, 0.0f, false, false, true, false},
      {{3}, -1.0f, false, false, false, false},
      {{}, -1.0f, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aboveLimit);
    WindowStateBlock s = stateWith(2, c.positions);
    s.control_values[kControlThresholdWm2] = thresholdWm2;
    const auto sides = roomSides(0.0f, 1.0f);
    const auto hour = climate(limit + c.aboveLimit, 68, 50);
    const auto a = shading_threshold_switch(s, sides, hour, 12);
    const auto b = shading_threshold_switch_b(s, sides, hour, 12);
    EXPECT_EQ(a.shading_on, c.on);
    EXPECT_EQ(a.device_off, c.deviceOff);
    EXPECT_EQ(b.shading_on, c.onB);
    EXPECT_EQ(b.device_off, c.deviceOffB);
  }
  // Mode 1 as the hourly control.
  EXPECT_FALSE(shading_threshold_switch(stateWith(1, {}), roomSides(1, 1), climate(0, 68, 50), 12).shading_on);
  EXPECT_TRUE(shading_threshold_switch_b(stateWith(1, {2}), roomSides(1, 1), climate(0, 68, 50), 12).shading_on);
}

TEST(BlindControl, SlatAngleFromProfileAngle) {
  testenv::TempDir tmp;
  const fs::path caseFolder = tmp.path() / "base1";
  fs::create_directories(caseFolder);
  const std::vector<std::string> arguments = {"/opt/VEDORA/vuna", caseFolder.string() + "/"};
  {
    EngineRun run("Vuna", arguments);
    float angle = 12.5f;
    EXPECT_FALSE(read_blind_control(run, 3, 30.0f, angle));  // no file
    EXPECT_FLOAT_EQ(angle, 12.5f);
  }

  testenv::writeRaw(caseFolder / "BLIND_CONTROL.DAT", "5,3,10,80,-80\r\n3,3,0,90,-90\r\n");
  EngineRun run("Vuna", arguments);
  struct Case {
    int window;
    float profile;
    float angle;
  };
  const Case cases[] = {
      {3, 30.0f, 60.0f},    // 90 + 0 - 30
      {3, -10.0f, 90.0f},   // 100 clamped to the upper limit
      {3, 200.0f, -90.0f},  // clamped to the lower limit
      {5, 30.0f, 70.0f},    // 90 + 10 - 30
      {5, 0.0f, 80.0f},
  };
  for (const Case& c : cases) {
    float a = 0.0f;
    EXPECT_TRUE(read_blind_control(run, c.window, c.profile, a));
    EXPECT_FLOAT_EQ(a, c.angle) << c.window << " " << c.profile;
  }
  float angle = 12.5f;
  EXPECT_FALSE(read_blind_control(run, 4, 30.0f, angle));
  EXPECT_FLOAT_EQ(angle, 12.5f);
  EXPECT_FALSE(run.units.isConnected(11));
}

TEST(BlindControl, TheFileIsLookedUpAndReadOncePerRun) {
  testenv::TempDir tmp;
  const fs::path caseFolder = tmp.path() / "base1";
  fs::create_directories(caseFolder);
  const std::vector<std::string> arguments = {"/opt/VEDORA/vuna", caseFolder.string() + "/"};
  EngineRun missing("Vuna", arguments);
  EngineRun present("Vuna", arguments);
  testenv::writeRaw(caseFolder / "Blind_Control.dat", "2,3,0,90,-90\r\n");
  float angle = 0.0f;
  EXPECT_TRUE(read_blind_control(present, 2, 30.0f, angle));
  EXPECT_FLOAT_EQ(angle, 60.0f);
  // A run that found no file keeps to that; one that read it keeps what it
  // read, whatever happens to the file during the run.
  fs::remove(caseFolder / "Blind_Control.dat");
  angle = 0.0f;
  EXPECT_TRUE(read_blind_control(present, 2, 40.0f, angle));
  EXPECT_FLOAT_EQ(angle, 50.0f);
  EXPECT_FALSE(read_blind_control(missing, 2, 30.0f, angle));
  testenv::writeRaw(caseFolder / "Blind_Control.dat", "2,3,0,90,-90\r\n");
  EXPECT_FALSE(read_blind_control(missing, 2, 30.0f, angle));
  EngineRun next("Vuna", arguments);
  EXPECT_TRUE(read_blind_control(next, 2, 30.0f, angle));
}

TEST(BlindControl, ARecordThatCannotBeReadStopsOnlyTheLookupsThatReachIt) {
  testenv::TempDir tmp;
  const fs::path caseFolder = tmp.path() / "base1";
  fs::create_directories(caseFolder);
  testenv::writeRaw(caseFolder / "Blind_Control.dat", "2,3,0,90,-90\r\nthree,3,0,90,-90\r\n5,3,10,80,-80\r\n");
  EngineRun run("Vuna", {"/opt/VEDORA/vuna", caseFolder.string() + "/"});
  float angle = 0.0f;
  EXPECT_TRUE(read_blind_control(run, 2, 30.0f, angle));  // before the bad record
  EXPECT_FLOAT_EQ(angle, 60.0f);
  for (int window : {5, 7}) {
    try {
      read_blind_control(run, window, 30.0f, angle);
      ADD_FAILURE() << "window " << window << ": no error";
    } catch (const fortio::Error& e) {
      EXPECT_EQ(e.kind(), fortio::Error::Kind::BadValue);
      const std::string message = e.what();
      EXPECT_NE(message.find("Blind_Control.dat), record 2"), std::string::npos) << message;
      EXPECT_NE(message.find("'three' is not an integer"), std::string::npos) << message;
    }
    EXPECT_FALSE(run.units.isConnected(11));
  }
  EXPECT_TRUE(read_blind_control(run, 2, 40.0f, angle));
  EXPECT_FLOAT_EQ(angle, 50.0f);
}

// Window surface 1: side 1 outdoors, side 2 in room node 1, which couples to
// the window (first in its list), a wall at 60 F and a floor at 80 F.
NodeNetwork oneRoom() {
  NodeNetwork n;
  RoomNode room;
  room.temperature_f = 70.0f;
  room.couplings = {{2.0f, 65.0f}, {3.0f, 60.0f}, {1.0f, 80.0f}};
  n.nodes = {room};
  NetworkSurface w;
  w.node = {0, 1};
  w.coefficient = {4.0f, 2.0f};
  w.coupling_position = {0, 1};
  w.sky_factor = 0.5f;
  w.temperature_f = 40.0f;  // 500 R
  w.side2_value = 7.5f;
  n.surfaces = {w};
  return n;
}

TEST(WindowBoundary, OutdoorAndRoomSides) {
  NodeNetwork n = oneRoom();
  const auto b = window_boundary_terms(n, 1, 30.0f, 0.84f);
  EXPECT_FLOAT_EQ(b.side1_coupling, 4.0f);
  // 4 x 30 - 0.5 x 0.84 x 1.714E-9 x 500^4: degrees F + 460 as in the
  // emissions the window's surroundings send it.
  EXPECT_NEAR(b.side1_source, 120.0 - 0.5 * 0.84 * 1.714e-9 * std::pow(500.0, 4), 1e-3);
  EXPECT_FLOAT_EQ(b.side2_coupling, 4.0f);                  // 3 + 1, the window's own left out
  EXPECT_FLOAT_EQ(b.side2_mean_temperature_f, 65.0f);       // (3 x 60 + 1 x 80) / 4
  EXPECT_FLOAT_EQ(b.side2_value, 7.5f);
  EXPECT_FLOAT_EQ(b.side2_node_temperature_f, 70.0f);
  EXPECT_FLOAT_EQ(b.outdoor_temperature_f, 30.0f);

  n.longwave_sky_option = 1;  // no sky term
  EXPECT_FLOAT_EQ(window_boundary_terms(n, 1, 30.0f, 0.84f).side1_source, 120.0f);

  // Side 1 in the room too (an inner window): coefficient plus the node's other couplings.
  n.surfaces[0].node = {1, 1};
  n.surfaces[0].coupling_position = {1, 1};
  const auto inner = window_boundary_terms(n, 1, 30.0f, 0.84f);
  EXPECT_FLOAT_EQ(inner.side1_coupling, 8.0f);
  EXPECT_FLOAT_EQ(inner.side1_source, 4.0f * 70.0f + 3.0f * 60.0f + 80.0f);

  // A side-2 node with no other coupling gives its own temperature as the mean.
  n.nodes[0].couplings = {{2.0f, 65.0f}};
  EXPECT_FLOAT_EQ(window_boundary_terms(n, 1, 30.0f, 0.84f).side2_mean_temperature_f, 70.0f);

  try {
    window_boundary_terms(n, 2, 30.0f, 0.84f);
    FAIL() << "no stop";
  } catch (const EngineStop& s) {
    EXPECT_EQ(s.message(), " Window surface 2 is not in the node network (1 surfaces)");
  }
}

}  // namespace
