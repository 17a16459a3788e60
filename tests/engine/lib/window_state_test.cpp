// The window-and-shading state as the engines read it: WSState.Dat of the
// case and Corvane.Lib of the project, and the device layer derived from them.
#include "enginelib/window_state.h"

#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using enginelib::EngineRun;
using enginelib::WindowStateBlock;
namespace fs = std::filesystem;

// A case folder base1 in the project folder proj; files written with CR LF
// as the front end writes them.
class WindowStateTest : public ::testing::Test {
 protected:
  WindowStateTest()
      : project(tmp.path() / "PROJECT" / "proj"),
        caseFolder(project / "base1"),
        run("Vak", {"/opt/VEDORA/vak", caseFolder.string() + "/"}) {
    fs::create_directories(caseFolder);
  }

  static std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (auto l : lines) text.append(l).append("\r\n");
    return text;
  }
  void writeState(std::initializer_list<std::string_view> lines) {
    testenv::writeRaw(caseFolder / "WSState.dat", crlf(lines));
  }
  void writeLibrary(std::initializer_list<std::string_view> lines) {
    testenv::writeRaw(project / "Corvane.LIB", crlf(lines));
  }
  template <typename F>
  std::string stopMessage(F action) {
    try {
      action();
    } catch (const enginelib::EngineStop& s) {
      return s.message();
    }
    ADD_FAILURE() << "no stop";
    return {};
  }

  testenv::TempDir tmp;
  fs::path project;
  fs::path caseFolder;
  EngineRun run;
};

// Product lines as the front end writes them: 20 values for slatted
// products (4 geometry values, then 16 percentages), 16 for flat layers.
constexpr std::string_view kInteriorBlind =
    " 3 , 3 , 1012 , 1 , 0 ,'Interior blind', 20 , 45.0,25.0,21.0,0.0, 0 , 0 , 10 , 50 , 40 ,"
    " 0 , 10 , 90 , 0 , 0 , 20 , 60 , 20 , 0 , 15 , 85 ";
constexpr std::string_view kInteriorScreen =
    " 5 , 3 , 1013 , 2 , 0 ,'Interior screen', 16 , 8 , 4 , 1 , 50 , 37 , 0 , 12 , 88 ,"
    " 6 , 6 , 2 , 40 , 46 , 0 , 20 , 80 ";
constexpr std::string_view kBetweenScreen =
    " 5 , 2 , 1013 , 2 , 0 ,'Between screen', 16 , 1 , 2 , 3 , 4 , 90 , 0 , 5 , 95 ,"
    " 9 , 8 , 7 , 6 , 70 , 0 , 4 , 96 ";

TEST_F(WindowStateTest, MissingFilesKeepStartValuesAndCreateNothing) {
  const WindowStateBlock b = enginelib::read_wsstate(run);
  EXPECT_EQ(b.shading_control_mode, 1);
  EXPECT_FLOAT_EQ(b.gap_values[0], 0.0f);
  EXPECT_FLOAT_EQ(b.gap_values[1], 12.0f);
  EXPECT_EQ(b.last_device_position, 0);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(b.device_present[p], 0) << p;
    EXPECT_EQ(b.device_name[p], std::string(23, ' ')) << p;
  }
  EXPECT_FALSE(b.library_found);
  EXPECT_EQ(b.device_layer_model, 0);
  EXPECT_TRUE(testenv::namesIn(caseFolder).empty());
  EXPECT_TRUE(testenv::namesIn(project) == std::vector<std::string>{"base1"});
}

// A case with an interior venetian blind under schedule control, with every
// record kind the engines read and one they skip.
TEST_F(WindowStateTest, FullCaseWithInteriorBlind) {
  writeState({"1, 3 , 2 ",
              "2, 3 , 3 , 1012 , 0 ,-1 , 0 ,0,0,0,0,0,0,0",
              "3, 250 ,1,1",
              "20, 2 , 1 , 300 ",
              "21,1.5,2,3,4,5,6,7,8,9,10,11,12,13",
              "53, 1 ,20",
              "54, 2 , 1 , 50 , 40 , 3 , 1 , 10 , 1 ,2.5, 1 ,3.2, 2 "});
  writeLibrary({std::string(kInteriorScreen), std::string(kInteriorBlind)});
  const WindowStateBlock b = enginelib::read_wsstate(run);

  EXPECT_EQ(b.window_type, 3);
  EXPECT_EQ(b.window_layer_count, 2);
  EXPECT_EQ(b.device_present[3], 1);
  EXPECT_EQ(b.device_kind[3], 3);
  EXPECT_EQ(b.device_id[3], 1012);
  EXPECT_EQ(b.last_device_position, 3);
  EXPECT_EQ(b.device_present[1] + b.device_present[2], 0);

  EXPECT_EQ(b.shading_control_mode, 2);
  EXPECT_FLOAT_EQ(b.control_values[enginelib::kControlState], 1.0f);
  EXPECT_FLOAT_EQ(b.control_values[enginelib::kControlThresholdWm2], 300.0f);
  EXPECT_TRUE(b.forced_ventilation_present);
  EXPECT_FLOAT_EQ(b.forced_ventilation_values[enginelib::kForcedDayFlowLs], 1.5f);
  EXPECT_FLOAT_EQ(b.forced_ventilation_values[enginelib::kForcedNightHeatingC], 13.0f);
  EXPECT_FLOAT_EQ(b.gap_values[0], 1.0f);
  EXPECT_FLOAT_EQ(b.gap_values[1], 20.0f);
  const std::array<float, 12> vent{2, 1, 50, 40, 3, 1, 10, 1, 2.5f, 1, 3.2f, 2};
  EXPECT_EQ(b.ventilation_values, vent);

  // The blind's product record (the screen with another id is ignored).
  EXPECT_TRUE(b.library_found);
  EXPECT_EQ(b.device_model[3], 1);
  EXPECT_EQ(b.device_name[3], "Interior blind         ");
  EXPECT_EQ(b.device_geometry[3], (std::array<float, 4>{45, 25, 21, 0}));
  EXPECT_FLOAT_EQ(b.device_optics[3][0], 0.0f);
  EXPECT_FLOAT_EQ(b.device_optics[3][2], 10.0f);
  EXPECT_FLOAT_EQ(b.device_optics[3][15], 85.0f);

  // The device as a slatted layer inside the two panes.
  EXPECT_EQ(b.device_layer_model, 1);
  EXPECT_EQ(b.device_layer_index, 3);
  EXPECT_EQ(b.slat_geometry_in, b.device_geometry[3]);
  const std::array<float, 10> slat{0.0f, 0.0f, 0.1f, 0.5f, 0.4f, 0.0f, 0.0f, 0.2f, 0.6f, 0.2f};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(b.slat_values_in[i], slat[i]) << i;
  const std::array<float, 6> lw{0.0f, 0.1f, 0.9f, 0.0f, 0.15f, 0.85f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(b.slat_longwave_in[i], lw[i]) << i;
  EXPECT_FLOAT_EQ(b.layer_angle_table[0][0], 0.0f);  // no flat-layer data for a blind

  const auto s = enginelib::window_state_settings(b);
  EXPECT_EQ(s.vent_gap_setting, 2);
  EXPECT_EQ(s.vent_on, 1);
  EXPECT_FLOAT_EQ(s.vent_inlet_opening, 50.0f);
  EXPECT_FLOAT_EQ(s.vent_flow_rate_ls, 2.5f);
  EXPECT_FLOAT_EQ(s.vent_given_height_m, 3.2f);
  EXPECT_EQ(s.vent_reference_height, 2);
  EXPECT_FLOAT_EQ(s.exterior_device_resistance, 0.0f);
}

// Device records by device code (kind + 10 x position), one file each.
TEST_F(WindowStateTest, DeviceRecordsByCode) {
  struct Case {
    const char* line;
    int position;  // where the device is entered
    int fixedSlat;
    std::array<float, 6> pv;
  };
  const Case cases[] = {
      {"2, 1 , 1 , 3001 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", 1, 0, {}},
      // Fixed slat screen outside: field 6; an empty field keeps -1.
      {"2, 4 , 1 , 3002 , 0 , 35 , 0 ,0,0,0,0,0,0,0", 1, 35, {}},
      {"2, 4 , 1 , 3002 , 0 ,, 0 ,0,0,0,0,0,0,0", 1, -1, {}},
      // Awning with PV modules: fields 7-9 then the three fixed values.
      {"2, 6 , 1 , 3003 , 0 ,-1 , 1 ,.15,.004,0,0,0,0,0", 1, 0, {1.0f, 0.15f, 0.004f, 0.1f, 0.9f, 0.837f}},
      {"2, 5 , 2 , 3004 , 1 ,-1 , 0 ,0,0,0,0,0,0,0", 2, 0, {}},
      // Exterior shutter: entered at position 2.
      {"2, 7 , 1 , 3005 , 0 ,-1 , 0 ,0,0,30,20,.04,1,15", 2, 0, {}},
  };
  for (const Case& c : cases) {
    writeState({c.line});
    const WindowStateBlock b = enginelib::read_wsstate(run);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(b.last_device_position, c.position);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(b.device_present[p], p == c.position ? 1 : 0) << p;
    EXPECT_EQ(b.fixed_slat_value[1], c.fixedSlat);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(b.pv_values[1][i], c.pv[i]) << i;
  }
}

TEST_F(WindowStateTest, ExteriorShutterGivesCavityAndResistance) {
  writeState({"54, 0 , 1 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,0, 0 ",
              "2, 7 , 1 , 3005 , 0 ,-1 , 0 ,0,0,30,20,.04,1,15"});
  const WindowStateBlock b = enginelib::read_wsstate(run);
  EXPECT_EQ(b.device_kind[2], 7);
  EXPECT_EQ(b.device_id[2], 3005);
  EXPECT_EQ(b.device_kind[1], 0);
  EXPECT_EQ(b.shutter_values[1], (std::array<float, 5>{30, 20, 0.04f, 1, 15}));
  EXPECT_FLOAT_EQ(b.shutter_value, 30.0f);
  // 20 mm / (0.04 W/mK x 1000) = 0.5 m2K/W.
  EXPECT_FLOAT_EQ(b.shutter_ratio, 0.5f);
  // Field 13 = 1: the cavity behind the shutter is ventilated, openings field 14.
  EXPECT_FLOAT_EQ(b.ventilation_values[enginelib::kVentGapSetting], -1.0f);
  EXPECT_FLOAT_EQ(b.ventilation_values[enginelib::kVentUpperOpening], 15.0f);
  EXPECT_FLOAT_EQ(b.ventilation_values[enginelib::kVentLowerOpening], 15.0f);
  EXPECT_EQ(enginelib::window_state_settings(b).vent_gap_setting, -1);
  EXPECT_FLOAT_EQ(enginelib::window_state_settings(b).exterior_device_resistance, 0.5f);

  // A conductivity of 0 gives no resistance rather than a division by zero.
  writeState({"2, 7 , 1 , 3005 , 0 ,-1 , 0 ,0,0,30,20,0,0,15"});
  const WindowStateBlock z = enginelib::read_wsstate(run);
  EXPECT_FLOAT_EQ(z.shutter_ratio, 0.0f);
  EXPECT_FLOAT_EQ(z.ventilation_values[enginelib::kVentGapSetting], 0.0f);
}

TEST_F(WindowStateTest, ControlAndVentilationSpecialCases) {
  // Mode 5: kept, its values not read, the next line still read.
  writeState({"20, 5 , 7 , 8 ", "1, 4 , 3 ", "54, 3 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,0, 0 "});
  const WindowStateBlock b = enginelib::read_wsstate(run);
  EXPECT_EQ(b.shading_control_mode, 5);
  EXPECT_FLOAT_EQ(b.control_values[enginelib::kControlState], 0.0f);
  EXPECT_FLOAT_EQ(b.control_values[enginelib::kControlThresholdWm2], 0.0f);
  EXPECT_EQ(b.window_type, 4);
  // Ventilation not in use (value 2 = 0): no ventilated gap.
  EXPECT_FLOAT_EQ(b.ventilation_values[enginelib::kVentGapSetting], 0.0f);
  EXPECT_FLOAT_EQ(b.ventilation_values[enginelib::kVentUpperOpening], 50.0f);

  // The front end writes one kind-20 line per mode; the last read counts.
  writeState({"20, 1 , 1 , 0 ", "20, 2 , 0 , 250 "});
  const WindowStateBlock c = enginelib::read_wsstate(run);
  EXPECT_EQ(c.shading_control_mode, 2);
  EXPECT_FLOAT_EQ(c.control_values[enginelib::kControlThresholdWm2], 250.0f);
}

// One product id at both the between-pane and the interior position: stored
// for both; position 3 gives the layer.
TEST_F(WindowStateTest, ProductForTwoPositionsAndFlatLayer) {
  writeState({"1, 2 , 3 ", "2, 5 , 2 , 1013 , 1 ,-1 , 0 ,0,0,0,0,0,0,0",
              "2, 5 , 3 , 1013 , 0 ,-1 , 0 ,0,0,0,0,0,0,0"});
  writeLibrary({std::string(kInteriorScreen)});
  WindowStateBlock b = enginelib::read_wsstate(run);
  EXPECT_EQ(b.device_optics[2], b.device_optics[3]);
  EXPECT_EQ(b.device_name[2], "Interior screen        ");
  EXPECT_EQ(b.device_layer_model, 2);
  EXPECT_EQ(b.device_layer_index, 4);  // layer count 3 + 1
  // Every angle step holds the front and back short-wave values.
  const std::array<float, 10> step{0.08f, 0.04f, 0.01f, 0.5f, 0.37f, 0.06f, 0.06f, 0.02f, 0.4f, 0.46f};
  for (int k : {0, 9, 18})
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(b.layer_angle_table[k][i], step[i]) << k << " " << i;
  const std::array<float, 6> lw{0.0f, 0.12f, 0.88f, 0.0f, 0.2f, 0.8f};
  const std::array<float, 6> diffuse{0.12f, 0.51f, 0.37f, 0.12f, 0.42f, 0.46f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(b.layer_longwave[i], lw[i]) << i;
    EXPECT_FLOAT_EQ(b.layer_diffuse[i], diffuse[i]) << i;
  }

  // Only between the panes: the layer follows the gap.
  writeState({"1, 2 , 3 ", "2, 5 , 2 , 1013 , 1 ,-1 , 0 ,0,0,0,0,0,0,0"});
  writeLibrary({std::string(kBetweenScreen)});
  b = enginelib::read_wsstate(run);
  EXPECT_EQ(b.device_layer_index, 2);
  EXPECT_FLOAT_EQ(b.layer_diffuse[0], 0.03f);
  EXPECT_FLOAT_EQ(b.layer_diffuse[4], 0.13f);
}

TEST_F(WindowStateTest, ShutterAsFlatLayer) {
  writeState({"2, 7 , 1 , 3005 , 0 ,-1 , 0 ,0,0,30,20,.04,0,0"});
  // A shutter product: 4 geometry values, then 16 percentages.
  writeLibrary({" 7 , 1 , 3005 , 2 , 0 ,'Shutter', 20 , 0,0,0,0, 2 , 0 , 30 , 0 , 68 , 0 , 10 , 90 ,"
                " 2 , 0 , 30 , 0 , 68 , 0 , 10 , 90 "});
  const WindowStateBlock b = enginelib::read_wsstate(run);
  EXPECT_EQ(b.device_model[2], 2);
  EXPECT_EQ(b.device_layer_index, 1);  // gap 0 + 1: in front of the panes
  // t = value 1, r = value 3, all diffuse; long-wave emittance value 8.
  const std::array<float, 10> step{0.0f, 0.02f, 0.0f, 0.3f, 0.68f, 0.0f, 0.02f, 0.0f, 0.3f, 0.68f};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(b.layer_angle_table[18][i], step[i]) << i;
  const std::array<float, 6> lw{0.0f, 0.1f, 0.9f, 0.0f, 0.1f, 0.9f};
  const std::array<float, 6> diffuse{0.02f, 0.3f, 0.68f, 0.02f, 0.3f, 0.68f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(b.layer_longwave[i], lw[i], 1e-6f) << i;
    EXPECT_NEAR(b.layer_diffuse[i], diffuse[i], 1e-6f) << i;
  }
}

TEST_F(WindowStateTest, ImpossibleRecordsStopWithTheirLine) {
  writeState({"1, 2 , 2 ", "2, 5 , 4 , 1013 , 0 ,-1 , 0 ,0,0,0,0,0,0,0"});
  EXPECT_EQ(stopMessage([&] { enginelib::read_wsstate(run); }),
            " " + (caseFolder / "WSState.dat").string() + " line 2: device position 4, must be 1, 2 or 3");

  // The device kind is checked before the device code is made from it (the
  // largest whole number had overflowed that sum).
  for (const char* kind : {"0", "10", "-1", "2147483647", "-2147483648"}) {
    writeState({"1, 2 , 2 ", std::string("2,") + kind + " 1"});
    EXPECT_EQ(stopMessage([&] { enginelib::read_wsstate(run); }),
              " " + (caseFolder / "WSState.dat").string() + " line 2: device kind " + kind + ", must be 1 to 9");
  }

  // The gap of a between-pane device gives its layer position (the largest
  // whole number had overflowed it).
  for (const char* gap : {"-1", "6", "2147483647"}) {
    writeState({"1, 2 , 2 ", std::string("2, 5 , 2 , 1013 , ") + gap});
    EXPECT_EQ(stopMessage([&] { enginelib::read_wsstate(run); }),
              " " + (caseFolder / "WSState.dat").string() + " line 2: gap number " + gap +
                  " of the between-pane device, must be 0 to 5");
  }

  writeState({"1, 2 , 2147483647 "});
  EXPECT_EQ(stopMessage([&] { enginelib::read_wsstate(run); }),
            " " + (caseFolder / "WSState.dat").string() + " line 1: window layer count 2147483647, must be 0 to 5");

  writeState({"2, 5 , 3 , 1013 , 0 ,-1 , 0 ,0,0,0,0,0,0,0"});
  writeLibrary({" 2147483647 , 3 , 1013 , 2 , 0 ,'Kind', 0"});
  EXPECT_EQ(stopMessage([&] { enginelib::read_wsstate(run); }),
            " " + (project / "Corvane.LIB").string() + " line 1: product 1013 has device kind 2147483647, must be 1 to 9");

  writeLibrary({" 5 , 3 , 1013 , 2 , 0 ,'Too long', 21 , 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21"});
  EXPECT_EQ(stopMessage([&] { enginelib::read_wsstate(run); }),
            " " + (project / "Corvane.LIB").string() + " line 1: product 1013 has 21 values, must be 0 to 20");
}

// The position is checked on the first read of a device record and used from
// the second, which starts on the record's line again: a record whose
// device kind and position continue on the next line is refused, so the
// next line's fields are never used as an unchecked position.
TEST_F(WindowStateTest, DeviceRecordSplitBeforeItsPositionIsRefused) {
  writeState({"1, 2 , 2 ", "2", "7 3 100000 8 2"});
  EXPECT_EQ(stopMessage([&] { enginelib::read_wsstate(run); }),
            " " + (caseFolder / "WSState.dat").string() +
                " line 2: a device record must hold its device kind and position on its line; they were read from line "
                "3 (device kind 7, position 3)");

  // The fields after the position may continue on the next line.
  writeState({"2, 5 , 3", " , 1013 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "1, 2 , 2 "});
  const WindowStateBlock b = enginelib::read_wsstate(run);
  EXPECT_EQ(b.device_id[3], 1013);
  EXPECT_EQ(b.device_kind[3], 5);
  EXPECT_EQ(b.window_type, 2);
}

// The engines read the window state first and learn from DAT1.DAT in
// corvane_check whether the run is a product run; a device without the
// shading library stops the product run there. With the library, without a
// device or outside a product run nothing stops.
TEST_F(WindowStateTest, ProductRunNeedsTheShadingLibrary) {
  const std::string device = "2, 5 , 3 , 1013 , 0 ,-1 , 0 ,0,0,0,0,0,0,0";
  const std::string library = (project / "Corvane.Lib").string();
  const std::string productDat1 = "Base case\r\n   1.00  13.00  19  90\r\n";
  struct Row {
    const char* what;
    bool device, library;
    std::string dat1;
    bool stops;
  };
  const Row rows[] = {
      {"a device without the library", true, false, productDat1, true},
      {"a device with the library", true, true, productDat1, false},
      {"no device, no library", false, false, productDat1, false},
      {"not a product run", true, false, "Base case\r\n   1.00  13.00\r\n", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    writeState({r.device ? std::string_view(device) : std::string_view("1, 2 , 2 ")});
    fs::remove(project / "Corvane.LIB");
    if (r.library) writeLibrary({kInteriorScreen});
    testenv::writeRaw(caseFolder / "DAT1.DAT", r.dat1);
    run.product_mode = false;
    const WindowStateBlock b = enginelib::read_wsstate(run);  // first, as every engine reads it
    EXPECT_EQ(run.missing_shading_library, r.device && !r.library ? library : std::string());
    if (r.stops) {
      EXPECT_EQ(stopMessage([&] { enginelib::corvane_check(run, caseFolder.string()); }),
                " Can't find corvane.lib: " + library);
    } else {
      EXPECT_NO_THROW(enginelib::corvane_check(run, caseFolder.string()));
    }
    EXPECT_EQ(b.device_layer_model, r.library ? 2 : 0);  // the screen, a flat layer
  }
  // A caller that knows the run is a product run is stopped by the reading itself.
  writeState({device});
  fs::remove(project / "Corvane.LIB");
  run.product_mode = true;
  EXPECT_EQ(stopMessage([&] { enginelib::read_wsstate(run); }), " Can't find corvane.lib: " + library);
}

}  // namespace
