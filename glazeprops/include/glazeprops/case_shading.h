// What the window-properties library knows of the working case: its window
// and the one shading device the calculation takes into account.
//
// read_case_shading reads, at the start of a call of the export (unless
// the files are unchanged since the last reading, glazeprops.h), the
// case's WSState.Dat (data folder + "temporar/WSState.Dat") and the
// project's shading library Corvane.lib (data folder), both found whatever
// the letter case of their names. Values are separated by commas or blanks;
// values beyond those a record kind needs are ignored.
//
// WSState.Dat, one record per line, first value the kind:
//   1  kind, window type, pane count
//   2  kind, device kind, position (1 exterior, 2 between the panes, 3 room
//      side), product id, gap number
//   3  kind, a first value, window size A and b (metres)
//   20 kind, control mode; with mode 1 or 2 also two control values
//   21 kind, eleven values of the shading-control table
//   53 kind, ventilated-gap flag, ventilated-gap width (mm)
//   54 kind, the twelve values of a ventilated window
// Corvane.lib, one product per line: kind, position, product id, optical
// model (1 venetian blind, 2 tabulated optics), a fifth whole number, the
// name (quoted, kept to 23 characters), the count c of the values that
// follow, the values (percent).
//
// The state lives from call to call. Fields marked "kept" hold what the
// last call read until a record of their kind sets them again; the others
// are reset at every call. A line that does not read as its kind needs is
// passed over and noted in `notes` with its file and line, except the
// window-size and ventilated-window records, whose values are kept from
// call to call: they are refused (`problems`) when they do not read, and the
// ventilated window also when it holds a value out of its range.
#pragma once

#include "enginelib/window_optics.h"
#include "enginelib/window_registry.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace glazeprops {

inline constexpr int kPositions = 3;
inline constexpr int kProductNameLength = 23;
inline constexpr int kSlatValues = 4;
inline constexpr int kOpticalValues = 16;
inline constexpr int kMaxProductValues = kSlatValues + kOpticalValues;

// The places of the window-size record's values (kind 3) in window_size.
enum WindowSizeValue : std::size_t {
  kWindowSizeFirst,   // a first value, not used by the calculation
  kWindowWidthM,      // A, the window's width, m
  kWindowHeightM,     // b, the window's height, m
  kWindowSizeValues
};

// The optical values of a product (percent), in this order for the front
// face and then the back face: specular transmittance, diffuse
// transmittance, specular reflectance, diffuse reflectance, absorptance,
// long-wave transmittance, long-wave reflectance, a third long-wave value.
using OpticalValues = std::array<float, kOpticalValues>;

struct DevicePosition {
  // From WSState.Dat kind 2.
  int present = 0;
  int device_kind = 0;
  int product_id = 0;
  int gap_number = 0;
  // From the product's line in Corvane.lib.
  bool product_found = false;
  int optical_model = 0;
  int fifth_value = 0;
  std::string name = std::string(kProductNameLength, ' ');
  std::array<float, kSlatValues> slat_values{};
  OpticalValues optical_values{};
};

struct CaseShadingState {
  // Reset at every call.
  int window_type = 0;
  int control_mode = 1;
  std::array<int, 2> control_values{};
  std::array<float, 11> shading_control{};
  int shading_control_flag = 0;
  int vent_gap_flag = 0;
  float vent_gap_width_mm = 12.0f;
  std::array<DevicePosition, kPositions + 1> positions{};  // [1..3]
  int last_position = 0;
  int device_model = 0;  // P of the calculation: 1 venetian blind, 2 tabulated device, 0 none
  int device_layer = 0;  // L: gap number + 1 between the panes, pane count + 1 on the room side
  int device_position = 0;  // the position 2 or 3 whose device P and L are of; 0 none

  // Kept.
  int pane_count = 0;
  std::array<float, kWindowSizeValues> window_size{};  // placed as WindowSizeValue
  // The ventilated window (kind 54), in record order; the first value is
  // the ventilated-cavity value of the calculation.
  enginelib::WindowStateSettings cavity{};
  std::array<float, 4> blind_geometry{};
  std::array<float, 10> slat_optics{};
  std::array<float, 6> further_blind_values{};
  enginelib::DeviceBlock device_optics{};
  std::array<float, 12> device_values{};
  int key_digit = 0;

  // Of the last read.
  std::filesystem::path state_file;    // the path looked for (or found)
  std::filesystem::path library_file;
  bool state_file_found = false;
  bool library_found = false;
  std::vector<std::string> notes;      // lines passed over
  // Records refused, with their file and line: a window-size (kind 3) or
  // ventilated-window record (kind 54) that does not read, a ventilated
  // window with a value outside the range the engines accept
  // (enginelib::ventilation_value_problem). A call fails on them.
  std::vector<std::string> problems;
};

// Stores the key digit in the state.
void select_product_key(CaseShadingState& state, int keyDigit);

// Resets and fills the state from the two files of the data folder (which
// ends with '/'). Missing files leave the reset and kept values.
void read_case_shading(const std::filesystem::path& dataFolder, CaseShadingState& state);

// The steps of read_case_shading on text already read, for each file: the
// records of WSState.Dat; the products of Corvane.lib for the positions
// read; the device of the calculation from the positions.
void reset_case_shading(CaseShadingState& state);
void read_state_records(const std::vector<std::string>& lines, const std::string& fileName, CaseShadingState& state);
void read_shading_products(const std::vector<std::string>& lines, const std::string& fileName,
                           CaseShadingState& state);
void derive_calculation_device(CaseShadingState& state);

}  // namespace glazeprops
