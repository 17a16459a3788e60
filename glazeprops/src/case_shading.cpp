// The working case's window and shading device, from WSState.Dat and Corvane.lib.
#include "glazeprops/case_shading.h"

#include "enginelib/fortio.h"
#include "enginelib/window_state.h"
#include "glazeprops/data_folder.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>

namespace glazeprops {

namespace {

constexpr float kPercent = 100.0f;

// One line read value by value as a free-format record; a value that is
// missing or of the wrong kind makes the whole line unreadable.
class LineValues {
 public:
  explicit LineValues(const std::string& line) : reader_(line) {}
  int whole() {
    const auto v = reader_.optInt();
    if (!v) throw fortio::Error(fortio::Error::Kind::BadValue, "a value is missing");
    return *v;
  }
  float real() {
    const auto v = reader_.optReal();
    if (!v) throw fortio::Error(fortio::Error::Kind::BadValue, "a value is missing");
    return *v;
  }
  std::string text() {
    const auto v = reader_.optText();
    if (!v) throw fortio::Error(fortio::Error::Kind::BadValue, "a value is missing");
    return *v;
  }

 private:
  fortio::ListReader reader_;
};

// A record whose values the calculation would use although they are out of
// their range: the call fails on it rather than pass it over.
struct RefusedRecord {
  std::string what;
};

// The window size and the ventilated window are kept from call to call, so
// a record of theirs passed over would leave the last case's in place.
constexpr int kWindowSizeKind = 3;
constexpr int kVentilatedWindowKind = 54;

bool blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

void note(CaseShadingState& state, const std::string& fileName, std::size_t lineIndex, const std::string& what) {
  state.notes.push_back(fileName + " line " + std::to_string(lineIndex + 1) + ": " + what +
                        "; the line is passed over");
}

// The first value of a line as a whole number (the record kind).
std::optional<int> kind_of(const std::string& line) {
  try {
    LineValues v(line);
    return v.whole();
  } catch (const fortio::Error&) {
    return std::nullopt;
  }
}

void read_state_record(const std::string& line, int kind, CaseShadingState& s) {
  LineValues v(line);
  v.whole();  // the kind
  switch (kind) {
    case 1: {
      const int type = v.whole();
      const int panes = v.whole();
      s.window_type = type;
      s.pane_count = panes;
      break;
    }
    case 2: {
      const int deviceKind = v.whole();
      const int p = v.whole();
      const int id = v.whole();
      const int gap = v.whole();
      if (p < 1 || p > kPositions) {
        throw fortio::Error(fortio::Error::Kind::BadValue,
                            "device position " + std::to_string(p) + ", must be 1, 2 or 3");
      }
      DevicePosition& d = s.positions[static_cast<std::size_t>(p)];
      d.present = 1;
      d.device_kind = deviceKind;
      d.product_id = id;
      d.gap_number = gap;
      s.last_position = p;
      break;
    }
    case 3: {
      std::array<float, kWindowSizeValues> size{};
      for (float& x : size) x = v.real();
      s.window_size = size;
      break;
    }
    case 20: {
      const int mode = v.whole();
      if (mode != 1 && mode != 2) break;  // any other mode: the line is skipped
      const int first = v.whole();
      const int second = v.whole();
      s.control_mode = mode;
      s.control_values = {first, second};
      break;
    }
    case 21: {
      std::array<float, 11> table{};
      for (float& x : table) x = v.real();
      s.shading_control = table;
      s.shading_control_flag = 1;
      break;
    }
    case 53: {
      const int flag = v.whole();
      const float width = v.real();
      s.vent_gap_flag = flag;
      s.vent_gap_width_mm = width;
      break;
    }
    case 54: {
      enginelib::WindowStateSettings c;
      c.vent_gap_setting = v.whole();
      c.vent_on = v.whole();
      c.vent_inlet_opening = v.real();
      c.vent_outlet_opening = v.real();
      c.vent_loss_coefficient = v.real();
      c.vent_room_value = v.whole();
      c.vent_threshold_c = v.real();
      c.vent_flow_mode = v.whole();
      c.vent_flow_rate_ls = v.real();
      c.vent_use_given_height = v.whole();
      c.vent_given_height_m = v.real();
      c.vent_reference_height = v.whole();
      // In record order, as the engines check them.
      const auto f = [](int whole) { return static_cast<float>(whole); };
      const std::array<float, enginelib::kVentilationValues> values{
          f(c.vent_gap_setting),  f(c.vent_on),          c.vent_inlet_opening,
          c.vent_outlet_opening,  c.vent_loss_coefficient, f(c.vent_room_value),
          c.vent_threshold_c,     f(c.vent_flow_mode),   c.vent_flow_rate_ls,
          f(c.vent_use_given_height), c.vent_given_height_m, f(c.vent_reference_height)};
      if (const auto problem = enginelib::ventilation_value_problem(values)) throw RefusedRecord{*problem};
      if (c.vent_on == 0) c.vent_gap_setting = 0;  // not in use: no ventilated cavity
      s.cavity = c;
      break;
    }
    default:
      break;  // other kinds are not read
  }
}

// The values a product line gives a device position, by the line's kind.
void store_product_values(DevicePosition& d, int p, int kind, const std::array<float, kMaxProductValues>& values,
                          int count) {
  const auto in = [](int k, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
  };
  if (kind == 3) {  // venetian blind: four slat values, then the sixteen optical values
    std::copy_n(values.begin(), kSlatValues, d.slat_values.begin());
    std::copy_n(values.begin() + kSlatValues, kOpticalValues, d.optical_values.begin());
  } else if (p == 2 && in(kind, {5, 6, 7, 9})) {
    std::copy_n(values.begin(), kOpticalValues, d.optical_values.begin());
  } else if ((p == 2 && kind == 8) || (p == 3 && in(kind, {5, 6, 7, 8, 9}))) {
    d.optical_values = {};
    std::copy_n(values.begin(), std::min(count, kOpticalValues), d.optical_values.begin());
  }
}

}  // namespace

void select_product_key(CaseShadingState& state, int keyDigit) { state.key_digit = keyDigit; }

void reset_case_shading(CaseShadingState& s) {
  s.window_type = 0;
  s.control_mode = 1;
  s.control_values = {};
  s.shading_control[0] = 0.0f;
  s.shading_control[1] = 0.0f;
  s.shading_control_flag = 0;
  s.vent_gap_flag = 0;
  s.vent_gap_width_mm = 12.0f;
  for (auto& d : s.positions) d = DevicePosition{};
  s.last_position = 0;
  s.device_model = 0;
  s.device_layer = 0;
  s.device_position = 0;
  s.state_file_found = false;
  s.library_found = false;
  s.notes.clear();
  s.problems.clear();
}

void read_state_records(const std::vector<std::string>& lines, const std::string& fileName, CaseShadingState& s) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (blank(line)) continue;
    const auto kind = kind_of(line);
    if (!kind) {
      note(s, fileName, i, "no record kind");
      continue;
    }
    const std::string at = fileName + " line " + std::to_string(i + 1) + ": ";
    try {
      read_state_record(line, *kind, s);
    } catch (const RefusedRecord& r) {
      s.problems.push_back(at + "ventilated window (kind 54): " + r.what);
    } catch (const fortio::Error& e) {
      if (*kind == kWindowSizeKind || *kind == kVentilatedWindowKind) {
        const char* record = *kind == kWindowSizeKind ? "window-size" : "ventilated-window";
        s.problems.push_back(at + "the " + record + " record (kind " + std::to_string(*kind) + ") does not read (" +
                             e.what() + ")");
      } else {
        note(s, fileName, i, "a record of kind " + std::to_string(*kind) + " that does not read (" + e.what() + ")");
      }
    }
  }
}

void read_shading_products(const std::vector<std::string>& lines, const std::string& fileName,
                           CaseShadingState& s) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (blank(line)) continue;
    int kind = 0, id = 0, model = 0, fifth = 0, count = 0;
    std::string name;
    std::array<float, kMaxProductValues> values{};
    try {
      LineValues v(line);
      kind = v.whole();
      v.whole();  // the product's own position; the device's position decides
      id = v.whole();
      model = v.whole();
      fifth = v.whole();
      name = v.text();
      count = v.whole();
      if (count < 0) {
        throw fortio::Error(fortio::Error::Kind::BadValue, "a count of " + std::to_string(count) + " values");
      }
      for (int k = 0; k < std::min(count, kMaxProductValues); ++k) values[static_cast<std::size_t>(k)] = v.real();
    } catch (const fortio::Error& e) {
      note(s, fileName, i, std::string("a product line that does not read (") + e.what() + ")");
      continue;
    }
    name.resize(kProductNameLength, ' ');
    for (int p = 1; p <= kPositions; ++p) {
      DevicePosition& d = s.positions[static_cast<std::size_t>(p)];
      if (d.present == 0 || d.product_id != id) continue;
      d.product_found = true;
      d.optical_model = model;
      d.fifth_value = fifth;
      d.name = name;
      if (p >= 2) store_product_values(d, p, kind, values, count);  // an exterior device is not used
    }
  }
}

void derive_calculation_device(CaseShadingState& s) {
  s.device_model = 0;
  s.device_layer = 0;
  s.device_position = 0;
  for (int p = 2; p <= 3; ++p) {  // position 3 last: its device stands when both hold one
    const DevicePosition& d = s.positions[static_cast<std::size_t>(p)];
    if (d.product_id <= 0) continue;
    s.device_model = d.optical_model;
    // The layer after the panes or after the gap's pane. A pane count or gap
    // number at the top of the whole numbers keeps its value: the call refuses
    // a layer the window type has not, naming the count or gap as read.
    const auto next = [](int v) { return v == std::numeric_limits<int>::max() ? v : v + 1; };
    s.device_layer = p == 3 ? next(s.pane_count) : next(d.gap_number);
    s.device_position = p;
    const auto o = [&](int k) { return d.optical_values[static_cast<std::size_t>(k - 1)] / kPercent; };
    const auto sum = [&](int a, int b) {
      return (d.optical_values[static_cast<std::size_t>(a - 1)] + d.optical_values[static_cast<std::size_t>(b - 1)]) /
             kPercent;
    };
    if (s.device_model == 1) {
      s.blind_geometry = d.slat_values;
      s.slat_optics = {o(1), o(2), o(3), o(4), o(5), o(9), o(10), o(11), o(12), o(13)};
      s.further_blind_values = {o(6), o(7), o(8), o(14), o(15), o(16)};
    } else if (s.device_model == 2) {
      const std::array<float, enginelib::kDeviceBlockValues> row{o(1), o(2), o(3),  o(4),  o(5),
                                                                 o(9), o(10), o(11), o(12), o(13)};
      for (auto& r : s.device_optics) r = row;
      s.device_values = {sum(1, 2), sum(3, 4), o(5), sum(9, 10), sum(11, 12), o(13),
                         o(6),      o(7),      o(8), o(14),      o(15),       o(16)};
    }
  }
}

void read_case_shading(const std::filesystem::path& dataFolder, CaseShadingState& s) {
  reset_case_shading(s);

  s.state_file = dataFolder / kCaseFolderName / kStateFileName;
  if (const auto found = platform::resolve(s.state_file)) {
    const platform::TextLines text = platform::readTextLines(*found);
    s.state_file = text.path;
    if (text.present) {
      s.state_file_found = true;
      read_state_records(text.lines, s.state_file.string(), s);
    } else {
      s.notes.push_back(text.error);
    }
  }

  s.library_file = dataFolder / kShadingLibraryName;
  if (const auto found = platform::resolve(s.library_file)) {
    const platform::TextLines text = platform::readTextLines(*found);
    s.library_file = text.path;
    if (text.present) {
      s.library_found = true;
      read_shading_products(text.lines, s.library_file.string(), s);
    } else {
      s.notes.push_back(text.error);
    }
  }

  derive_calculation_device(s);
}

}  // namespace glazeprops
