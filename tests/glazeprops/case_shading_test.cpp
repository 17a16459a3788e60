// The working case's window and shading device as the library reads them.
#include "glazeprops/case_shading.h"

#include "glazeprops/data_folder.h"
#include "glazeprops_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace glazeprops {
namespace {

using glazetest::TestProject;

CaseShadingState read(const std::vector<std::string>& state, const std::vector<std::string>& library = {}) {
  CaseShadingState s;
  reset_case_shading(s);
  read_state_records(state, "WSState.Dat", s);
  read_shading_products(library, "Corvane.lib", s);
  derive_calculation_device(s);
  return s;
}

// A product line: kind, position, id, model, fifth, name, count, values.
std::string product(int kind, int position, int id, int model, const std::vector<float>& values) {
  std::string line = std::to_string(kind) + " , " + std::to_string(position) + " , " + std::to_string(id) + " , " +
                     std::to_string(model) + " , 2 ,'Product " + std::to_string(id) + "', " +
                     std::to_string(values.size());
  for (float v : values) line += " , " + std::to_string(v);
  return line;
}

std::vector<float> counting(int n, float from = 1.0f) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(from + static_cast<float>(i));
  return v;
}

// A pane count or gap number as large as a whole number can be gives a
// device layer that no window type has (the call then names the count or
// the gap), not one past the range of whole numbers.
TEST(CaseShading, TheLargestPaneCountOrGapNumberGivesNoLayerPastTheRange) {
  const std::string largest = std::to_string(std::numeric_limits<int>::max());
  const CaseShadingState between = read({"1, 1, 2", "2, 5, 2, 7, " + largest}, {product(5, 2, 7, 2, counting(16))});
  EXPECT_EQ(between.device_position, 2);
  EXPECT_EQ(between.device_layer, std::numeric_limits<int>::max());
  const CaseShadingState room = read({"1, 1, " + largest, "2, 5, 3, 7, 0"}, {product(5, 3, 7, 2, counting(16))});
  EXPECT_EQ(room.device_position, 3);
  EXPECT_EQ(room.device_layer, std::numeric_limits<int>::max());
}

TEST(CaseShading, RecordsOfTheStateFile) {
  const CaseShadingState s = read({
      "1, 4 , 2 ",
      "3, 250 ,1,1.3",
      "20, 3 , 7 , 8 ",         // a mode other than 1 or 2: skipped
      "21, 1,2,3,4,5,6,7,8,9,10,11",
      "54, 2 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 1 ,1.3, 2 ",  // not in use: no cavity
      "99, 1, 2",               // an unknown kind is not read
      "",
  });
  EXPECT_EQ(s.window_type, 4);
  EXPECT_EQ(s.pane_count, 2);
  EXPECT_FLOAT_EQ(s.window_size[kWindowSizeFirst], 250.0f);
  EXPECT_FLOAT_EQ(s.window_size[kWindowWidthM], 1.0f);
  EXPECT_FLOAT_EQ(s.window_size[kWindowHeightM], 1.3f);
  EXPECT_EQ(s.control_mode, 1);
  EXPECT_EQ(s.control_values, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(s.shading_control_flag, 1);
  EXPECT_FLOAT_EQ(s.shading_control[10], 11.0f);
  EXPECT_EQ(s.cavity.vent_gap_setting, 0);  // the second value 0 clears the first
  EXPECT_EQ(s.cavity.vent_use_given_height, 1);
  EXPECT_EQ(s.cavity.vent_reference_height, 2);
  EXPECT_EQ(s.vent_gap_flag, 0);
  EXPECT_FLOAT_EQ(s.vent_gap_width_mm, 12.0f);  // no kind-53 line
  EXPECT_TRUE(s.notes.empty());

  const CaseShadingState c =
      read({"20, 1 , 7 , 8 ", "53, 1 , 20", "54, 1 , 1 , 50 , 40 , 0 , 0 , 10 , 0 ,0, 0 ,0, 0 "});
  EXPECT_EQ(c.control_mode, 1);
  EXPECT_EQ(c.control_values, (std::array<int, 2>{7, 8}));
  EXPECT_EQ(c.vent_gap_flag, 1);
  EXPECT_FLOAT_EQ(c.vent_gap_width_mm, 20.0f);
  EXPECT_EQ(c.cavity.vent_gap_setting, 1);
  EXPECT_FLOAT_EQ(c.cavity.vent_outlet_opening, 40.0f);
}

TEST(CaseShading, BadLinesArePassedOverAndNoted) {
  const CaseShadingState s = read({
      "1, 2",                    // too short for its kind
      "2, 5 , 4 , 1002 , 1 ",    // a position outside 1 to 3
      "x, 1, 2",
      "1, 3 , 2 ",               // later lines are still read
  });
  EXPECT_EQ(s.window_type, 3);
  EXPECT_EQ(s.pane_count, 2);
  ASSERT_EQ(s.notes.size(), 3u);
  EXPECT_EQ(s.notes[0].rfind("WSState.Dat line 1: ", 0), 0u) << s.notes[0];
  EXPECT_NE(s.notes[1].find("device position 4"), std::string::npos) << s.notes[1];
  EXPECT_EQ(s.notes[2].rfind("WSState.Dat line 3: ", 0), 0u) << s.notes[2];
  for (int p = 1; p <= kPositions; ++p) EXPECT_EQ(s.positions[static_cast<std::size_t>(p)].present, 0);
}

TEST(CaseShading, TheDeviceOfTheCalculation) {
  const std::string blind = product(3, 2, 2001, 1, counting(20));
  const std::string screen = product(6, 3, 1002, 2, counting(16, 10.0f));
  struct Row {
    std::vector<std::string> state;
    int model, layer, position;
  };
  const Row rows[] = {
      // Between the panes in gap 1: L = 2.
      {{"1, 1 , 2 ", "2, 3 , 2 , 2001 , 1 "}, 1, 2, 2},
      // Room side with two panes: L = 3.
      {{"1, 1 , 2 ", "2, 6 , 3 , 1002 , 0 "}, 2, 3, 3},
      // Both: the room-side device is taken.
      {{"1, 1 , 2 ", "2, 3 , 2 , 2001 , 1 ", "2, 6 , 3 , 1002 , 0 "}, 2, 3, 3},
      // An exterior device is not part of the window calculation.
      {{"1, 1 , 2 ", "2, 1 , 1 , 1002 , 0 "}, 0, 0, 0},
      // A product the library does not hold takes no part.
      {{"1, 1 , 2 ", "2, 6 , 3 , 7777 , 0 "}, 0, 3, 3},
  };
  for (const Row& r : rows) {
    const CaseShadingState s = read(r.state, {blind, screen});
    EXPECT_EQ(s.device_model, r.model) << r.state.back();
    EXPECT_EQ(s.device_layer, r.layer) << r.state.back();
    EXPECT_EQ(s.device_position, r.position) << r.state.back();
  }
}

TEST(CaseShading, ProductValuesByKindAndPosition) {
  // Room side, kind 6, 16 values: optical values 1 to 16.
  CaseShadingState s = read({"1, 1 , 2 ", "2, 6 , 3 , 1002 , 0 "}, {product(6, 3, 1002, 2, counting(16))});
  const DevicePosition& room = s.positions[3];
  EXPECT_TRUE(room.product_found);
  EXPECT_EQ(room.name, "Product 1002           ");  // 23 characters
  EXPECT_EQ(room.optical_values[0], 1.0f);
  EXPECT_EQ(room.optical_values[15], 16.0f);
  EXPECT_EQ(room.slat_values, (std::array<float, 4>{}));

  // Kind 3, 20 values: slat values 1 to 4, optical values 5 to 20.
  s = read({"1, 1 , 2 ", "2, 3 , 3 , 2001 , 0 "}, {product(3, 3, 2001, 1, counting(20))});
  EXPECT_EQ(s.positions[3].slat_values, (std::array<float, 4>{1.0f, 2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(s.positions[3].optical_values[0], 5.0f);
  EXPECT_EQ(s.positions[3].optical_values[15], 20.0f);
  EXPECT_EQ(s.blind_geometry, (std::array<float, 4>{1.0f, 2.0f, 3.0f, 4.0f}));
  // Slat values o1..o5, o9..o13 and further values o6, o7, o8, o14, o15, o16, each / 100.
  EXPECT_FLOAT_EQ(s.slat_optics[0], 0.05f);
  EXPECT_FLOAT_EQ(s.slat_optics[5], 0.13f);
  EXPECT_FLOAT_EQ(s.further_blind_values[0], 0.10f);
  EXPECT_FLOAT_EQ(s.further_blind_values[3], 0.18f);

  // Room side, kind 8 with only 10 values: the first 10, the rest 0.
  s = read({"1, 1 , 2 ", "2, 8 , 3 , 3003 , 0 "}, {product(8, 3, 3003, 2, counting(10))});
  EXPECT_EQ(s.positions[3].optical_values[9], 10.0f);
  EXPECT_EQ(s.positions[3].optical_values[10], 0.0f);

  // More values than the count announces: the rest of the line is ignored.
  s = read({"1, 1 , 2 ", "2, 6 , 3 , 1002 , 0 "}, {product(6, 3, 1002, 2, counting(16)) + " , 99 , 98"});
  EXPECT_EQ(s.positions[3].optical_values[15], 16.0f);
  EXPECT_TRUE(s.notes.empty());
}

TEST(CaseShading, TabulatedDeviceTables) {
  std::vector<float> v(16, 0.0f);
  v[0] = 40.0f, v[1] = 10.0f, v[2] = 20.0f, v[3] = 5.0f, v[4] = 25.0f;
  v[5] = 1.0f, v[6] = 2.0f, v[7] = 3.0f;
  const CaseShadingState s = read({"1, 1 , 2 ", "2, 6 , 3 , 1002 , 0 "}, {product(6, 3, 1002, 2, v)});
  ASSERT_EQ(s.device_model, 2);
  EXPECT_FLOAT_EQ(s.device_values[0], 0.5f);   // o1 + o2
  EXPECT_FLOAT_EQ(s.device_values[1], 0.25f);  // o3 + o4
  EXPECT_FLOAT_EQ(s.device_values[2], 0.25f);  // o5
  EXPECT_FLOAT_EQ(s.device_values[6], 0.01f);  // o6, the first long-wave value
  for (const auto& row : s.device_optics) {
    EXPECT_FLOAT_EQ(row[0], 0.4f);
    EXPECT_FLOAT_EQ(row[1], 0.1f);
  }
}

TEST(CaseShading, DataFolderFilesAndKeptFields) {
  TestProject d;
  const auto folder = data_folder_of(d.localPath().string());
  ASSERT_TRUE(folder);
  d.writeState({"1, 2 , 2 ", "3, 250 ,1.2,1.5", "54, 1 , 1 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,0, 0 "});
  d.writeShadingLibrary({product(6, 3, 1002, 2, counting(16))});

  CaseShadingState s;
  read_case_shading(*folder, s);
  EXPECT_TRUE(s.state_file_found);
  EXPECT_EQ(s.state_file, d.caseFolder() / "WSState.dat");  // found as spelled on disk
  EXPECT_TRUE(s.library_found);
  EXPECT_EQ(s.window_type, 2);
  EXPECT_FLOAT_EQ(s.window_size[kWindowHeightM], 1.5f);

  // Without the files: the reset values, and the kept ones of the last call.
  std::filesystem::remove(d.caseFolder() / "WSState.dat");
  std::filesystem::remove(d.shade() / "Corvane.LIB");
  read_case_shading(*folder, s);
  EXPECT_FALSE(s.state_file_found);
  EXPECT_FALSE(s.library_found);
  EXPECT_EQ(s.window_type, 0);
  EXPECT_EQ(s.device_model, 0);
  EXPECT_EQ(s.pane_count, 2);
  EXPECT_FLOAT_EQ(s.window_size[kWindowWidthM], 1.2f);
  EXPECT_FLOAT_EQ(s.window_size[kWindowHeightM], 1.5f);
  EXPECT_EQ(s.cavity.vent_gap_setting, 1);
}

}  // namespace
}  // namespace glazeprops
