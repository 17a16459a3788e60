// Layout, grid, parameters and daylight.inp.
#include "luxmap/state.h"

#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <new>
#include <system_error>

namespace lux {

namespace fs = std::filesystem;

// ---- Layout ---------------------------------------------------------------------------------

DiagramLayout compute_diagram_layout(double xExtent, double yExtent, bool rotated) {
  DiagramLayout m;
  m.map_rotated = rotated;
  // L is the extent drawn across the map and S the one drawn down it. Both must be positive, as
  // the scale below divides by them.
  const double L = rotated ? xExtent : yExtent;
  const double S = rotated ? yExtent : xExtent;
  m.map_width = (m.text_columns - 11) * m.char_width;
  m.map_height = (m.text_rows - 6) * m.char_height;
  // The smaller scale lets both extents fit, and the map then shrinks to the room's proportions.
  // With 599 by 399 pixels available and a room of 10 by 5 m, the scales are 60 and 80; 60 wins
  // and the map becomes 600 by 300.
  m.pixels_per_metre = std::min((m.map_width + 1) / L, (m.map_height + 1) / S);
  m.map_width = static_cast<int>(m.pixels_per_metre * L);
  m.map_height = static_cast<int>(m.pixels_per_metre * S);
  // Pixel counts along the room's own axes, whichever way the map is turned. The grid is sized
  // from these, and pixel_illuminance swaps its coordinates in the same way.
  m.x_pixels = rotated ? m.map_width : m.map_height;
  m.y_pixels = rotated ? m.map_height : m.map_width;
  m.window_width = m.char_width * m.text_columns;
  // Half of the width left over beside the map and the eight character columns to its left.
  const int margin = (m.window_width - m.map_width - 8 * m.char_width) / 2;
  m.left_margin_columns = margin / m.char_width > 0 ? margin / m.char_width : 1;
  m.map_left = 8 * m.char_width + margin;
  m.map_right = m.map_width + m.map_left + 1;
  // A high map sets the number of text rows: 400 pixels with characters 16 high give 448 / 16 + 4
  // = 32 rows and 13 legend rows. A low map gets a fixed window of 19 rows and is centred on the
  // middle of the eleventh.
  if (m.map_height > 13 * m.char_height) {
    m.text_rows = (3 * m.char_height + m.map_height) / m.char_height + 4;
    m.legend_rows = m.text_rows / 2 - 3;
    m.map_top = 5 * m.char_height;
  } else {
    m.map_top = 10 * m.char_height + (m.char_height - m.map_height + 1) / 2;
    m.text_rows = 19;
    m.legend_rows = 6;
  }
  m.map_bottom = m.map_height + m.map_top + 1;
  m.window_height = m.char_height * m.text_rows;
  return m;
}

// Call exactly once after compute_diagram_layout, as every further call would take another pixel
// off the window. metres_per_pixel is set here, and the patch and grid calculations in
// lux_calc.cpp depend on it.
void finish_layout(DiagramLayout& m) {
  m.window_width -= 1;
  m.window_height -= 1;
  m.metres_per_pixel = 1.0 / m.pixels_per_metre;
}

// ---- Grid ------------------------------------------------------------------------------------

int grid_points(int step, int pixels) {
  if (step <= 0) return 0;
  // The distance from pixel 1 to the last pixel in steps, rounded up, plus one for the starting
  // point: 95 pixels at step 10 give 103 / 10 + 1 = 11. At step 1 there is one point per pixel,
  // which pixel_illuminance relies on when it skips interpolation.
  return std::max((step + pixels - 2) / step + 1, 0);
}

// Returns false and leaves an empty grid when the step is not positive or the memory cannot be
// had. The old values are dropped before the new ones are requested.
bool allocate_lux_grid(LuxGrid& grid, int step, const DiagramLayout& m) {
  grid = LuxGrid{};
  if (step <= 0) return false;
  const int columns = grid_points(step, m.x_pixels), rows = grid_points(step, m.y_pixels);
  try {
    grid.values.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * kDirections, 0.0);
  } catch (const std::bad_alloc&) {
    grid = LuxGrid{};
    return false;
  } catch (const std::length_error&) {
    grid = LuxGrid{};
    return false;
  }
  // The sizes are set only after the storage exists, so a failed allocation never leaves counts
  // without values.
  grid.step = step;
  grid.columns = columns;
  grid.rows = rows;
  // Pixels between the last two points, from 1 to step: 95 pixels at step 10 give 93 % 10 + 1 = 4,
  // and 91 pixels give a full 10. axisCell divides by this for the last cell.
  grid.last_column_width = (m.x_pixels - 2) % step + 1;
  grid.last_row_height = (m.y_pixels - 2) % step + 1;
  return true;
}

// ---- Parameters -------------------------------------------------------------------------------

const std::array<std::array<std::int32_t, 3>, kLevels> kDefaultColors{{{0, 0, 127},
                                                                       {0, 0, 193},
                                                                       {0, 63, 255},
                                                                       {0, 127, 255},
                                                                       {193, 0, 255},
                                                                       {193, 0, 127},
                                                                       {255, 0, 0},
                                                                       {255, 127, 0},
                                                                       {255, 193, 0},
                                                                       {255, 255, 63}}};
const std::array<std::int32_t, kLevels> kDefaultGrays{75, 95, 115, 135, 155, 175, 195, 215, 235, 255};

DaylightParameters::DaylightParameters() : own_colors(kDefaultColors), own_grays(kDefaultGrays) {}

std::array<Colour, kLevels> packed_colours(const std::array<std::array<std::int32_t, 3>, kLevels>& rgb) {
  std::array<Colour, kLevels> out{};
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = pack_rgb(rgb[k][0], rgb[k][1], rgb[k][2]);
  return out;
}

std::array<Colour, kLevels> packed_grays(const std::array<std::int32_t, kLevels>& grays) {
  std::array<Colour, kLevels> out{};
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = pack_gray(grays[k]);
  return out;
}

// Scales 1 and 2 are the built-in colours and grays, 3 and 4 the user's own. Any other number
// gives no colours, which the caller has to handle.
std::optional<std::array<Colour, kLevels>> scale_colours(const DaylightParameters& p) {
  switch (p.color_scale) {
    case 1: return packed_colours(kDefaultColors);
    case 2: return packed_grays(kDefaultGrays);
    case 3: return packed_colours(p.own_colors);
    case 4: return packed_grays(p.own_grays);
    default: return std::nullopt;
  }
}

namespace {

// The record's values in file order.
std::vector<std::int32_t*> fields(DaylightParameters& p) {
  // This order is the file format: encoding, decoding and fieldRules all follow it, so a value
  // added here needs its rule at the same place there. With ten levels there are 14 + 30 + 1 + 10
  // + 5 = 60 values. The pointers lead into p, which must outlive them.
  std::vector<std::int32_t*> f{&p.side,          &p.day_index,       &p.hour_of_day,    &p.step_pixels,
                               &p.level_dm,      &p.draw_contours,   &p.draw_grid,      &p.grid_distance_dm,
                               &p.tvis_tsol_ratio, &p.color_scale,   &p.value_scale,    &p.own_minimum,
                               &p.own_first_step, &p.own_step_factor};
  for (auto& c : p.own_colors)
    for (auto& v : c) f.push_back(&v);
  f.push_back(&p.own_color_level);
  for (auto& g : p.own_grays) f.push_back(&g);
  for (auto* v : {&p.own_gray_level, &p.clear_sky_level, &p.efficacy_direct, &p.efficacy_diffuse_clear,
                  &p.efficacy_diffuse_cloudy})
    f.push_back(v);
  return f;
}

void clampTo(std::int32_t& v, int lo, int hi) {
  // The lower bound is applied last and wins if the two ever cross.
  v = std::min(v, hi);
  v = std::max(v, lo);
}

// The range of each value of the record, in file order: what the parameter
// dialog and its scale dialogs can set. The day and the step depend on the
// room; here they have the widest range any room gives (a year of days, the
// step of the highest map), and are brought into the room's range after.
struct FieldRule {
  std::string name;
  std::int32_t low = 0, high = 0;
};

// compute_diagram_layout can make a map one pixel higher than the rows available, and
// read_daylight_parameters adds one more before dividing by 10; hence the + 2.
constexpr std::int32_t kMaxStepAnyRoom = ((DiagramLayout{}.text_rows - 6) * DiagramLayout{}.char_height + 2) / 10;

// Entry k is the rule for entry k of fields(), so both lists must keep the same order and length.
std::vector<FieldRule> fieldRules() {
  std::vector<FieldRule> r = {{"side", 1, 6},
                              {"day_index", 1, 366},
                              {"hour_of_day", 1, 24},
                              {"step_pixels", 1, kMaxStepAnyRoom},
                              // Reset at every start whatever the file holds.
                              {"level_dm", std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()},
                              {"draw_contours", -1, 1},
                              {"draw_grid", -1, 1},
                              {"grid_distance_dm", 1, 50},
                              {"tvis_tsol_ratio", 5, 500},
                              {"color_scale", 1, 4},
                              {"value_scale", 1, 3},
                              {"own_minimum", 0, kMaxOwnMinimum},
                              {"own_first_step", 0, kMaxOwnFirstStep},
                              {"own_step_factor", 10, 80}};
  for (int level = 1; level <= kLevels; ++level)
    for (const char* c : {"red", "green", "blue"})
      r.push_back({"own_colors level " + std::to_string(level) + " " + c, 0, 255});
  r.push_back({"own_color_level", 1, kLevels});
  for (int level = 1; level <= kLevels; ++level) r.push_back({"own_grays level " + std::to_string(level), 0, 255});
  r.push_back({"own_gray_level", 1, kLevels});
  r.push_back({"clear_sky_level", 0, 400});
  for (const char* e : {"efficacy_direct", "efficacy_diffuse_clear", "efficacy_diffuse_cloudy"}) r.push_back({e, 0, 200});
  return r;
}

// The values of `bytes` in file order into `p`; how many there were.
std::size_t decodeValues(std::string_view bytes, DaylightParameters& p) {
  const auto f = fields(p);
  std::size_t k = 0;
  // Stops at the first value without four whole bytes: 10 bytes give two values, and the remaining
  // fields keep what they held.
  for (; k < f.size() && bytes.size() >= 4 * (k + 1); ++k) {
    std::uint32_t u = 0;
    // The lowest byte comes first in the file, so the loop starts from the highest: 44, 1, 0, 0
    // becomes 300. The cast to unsigned char keeps bytes above 127 from spreading their sign.
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[4 * k + static_cast<std::size_t>(i)]);
    *f[k] = static_cast<std::int32_t>(u);
  }
  return k;
}

}  // namespace

std::vector<std::string> parameter_problems(const DaylightParameters& params, std::size_t valueCount,
                                            const std::string& file) {
  // A copy, because fields() hands out pointers that can be written through.
  DaylightParameters p = params;
  const auto f = fields(p);
  const auto rules = fieldRules();
  std::vector<std::string> problems;
  // Only values that were really read are judged; those beyond valueCount are still the caller's
  // own.
  for (std::size_t k = 0; k < std::min(valueCount, f.size()); ++k) {
    const FieldRule& rule = rules[k];
    // The exception is caught for each value, so that one call reports every value out of range
    // and not just the first.
    try {
      enginelib::in_range(*f[k], rule.low, rule.high,
                          file + ", record 1, value " + std::to_string(k + 1) + " (" + rule.name + ")");
    } catch (const fortio::Error& e) {
      problems.emplace_back(e.what());
    }
  }
  return problems;
}

std::string encode_parameters(const DaylightParameters& params) {
  DaylightParameters p = params;
  std::string out;
  out.reserve(kParameterBytes);
  for (const std::int32_t* v : fields(p)) {
    // Shifting the unsigned form gives negative values their two's complement bytes: -1 is written
    // as four bytes of 255.
    const auto u = static_cast<std::uint32_t>(*v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  }
  return out;
}

// False means the bytes ended early, but the values before that point are already in p. Ranges are
// not checked here; parameter_problems does that.
bool decode_parameters(std::string_view bytes, DaylightParameters& p) {
  return decodeValues(bytes, p) == kParameterValues;
}

// Sets the ranges for this room first, then the default step, and only then reads the file, so
// that stored values replace the defaults. The level is set after the file and does not depend on
// it.
ParameterRead read_daylight_parameters(const fs::path& file, DaylightParameters& p, ParameterRanges& ranges,
                                       double roomHeight, int dayCount, int dayPage, const DiagramLayout& layout) {
  // A room without finite extents (no surfaces read) leaves the level at its lowest.
  const double tenths = std::isfinite(roomHeight) ? std::clamp(10.0 * roomHeight, -1.0, 1e9) : 0.0;
  // A room 2.5 m high gives 25 - 1 = 24 as the highest level. The clamp above keeps the conversion
  // to int within range for extreme heights.
  ranges.level.maximum = std::max(static_cast<int>(tenths) - 1, ranges.level.minimum);
  ranges.step.maximum = std::max((layout.map_height + 1) / 10, ranges.step.minimum);
  ranges.day.maximum = std::max(dayCount, 1);
  ranges.day.page = dayPage;
  // Three quarters of the largest step, used unless the file supplies one: a map 300 pixels high
  // allows 30 and starts with 22.
  p.step_pixels = std::max(3 * ranges.step.maximum / 4, 1);

  ParameterRead r;
  std::error_code ec;
  // With the error code a failing query does not throw; it counts as a file that is not there.
  r.existed = fs::exists(file, ec);
  if (!r.existed) {
    // Creates an empty file, which the next start reads as a record with no values. The parameters
    // stay as they are, and a place that cannot be written to is reported now.
    std::ofstream created(file, std::ios::binary);
    if (!created) r.problem = "Can't open " + file.string();
  } else {
    std::string error;
    const auto bytes = platform::readFile(file, &error);
    if (!bytes) {
      r.problem = "Can't open " + file.string();
    } else {
      // Values beyond their range are refused, and then none is taken; a
      // short record gives what it holds. The day and the step are brought
      // into the range of this room.
      DaylightParameters read = p;
      const std::size_t count = decodeValues(parameter_record(*bytes), read);
      r.problems = parameter_problems(read, count, file.string());
      if (r.problems.empty()) {
        p = read;
        r.complete = count == kParameterValues;
        if (r.complete) {
          clampTo(p.day_index, 1, ranges.day.maximum);
          clampTo(p.step_pixels, 1, ranges.step.maximum);
        }
      }
    }
  }
  ranges.step.page = std::max(std::min(1, ranges.step.maximum - 1), 1);
  // Five tenths at a time, less in a low room but at least one: a maximum of 24 gives 5, a maximum
  // of 4 gives 3.
  ranges.level.page = std::max(std::min(5, ranges.level.maximum - 1), 1);
  // Starts at 0.8 m, or at the highest level of a room too low for that, whatever the file held.
  p.level_dm = std::min(8, ranges.level.maximum);
  return r;
}

namespace {

void putLength(std::string& out, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

// The caller must make sure that four bytes exist from `at` on; nothing is checked here.
std::uint32_t getLength(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

// Frames the values with their byte count before and after, as Fortran does for unformatted
// sequential records. Sixty values make 240 bytes, and the file 248.
std::string parameter_file_bytes(const DaylightParameters& p) {
  std::string out;
  putLength(out, kParameterBytes);
  out += encode_parameters(p);
  putLength(out, kParameterBytes);
  return out;
}

// Returns a view into `file`, not a copy, so the bytes must stay alive while the record is used.
// Fewer than four bytes, as in a newly created file, give an empty record.
std::string_view parameter_record(std::string_view file) {
  if (file.size() < 4) return {};
  const std::uint32_t n = getLength(file, 0);
  const std::string_view rest = file.substr(4);
  if (n > rest.size()) return rest;  // the record breaks off: what is there
  // The size is tested first, so that the closing length is read only when all four of its bytes
  // are there.
  if (rest.size() < static_cast<std::size_t>(n) + 4 || getLength(rest, n) != n) return rest.substr(0, n);
  return rest.substr(0, n);
}

// Ranges are not checked on writing. One value outside its rule makes the next
// read_daylight_parameters refuse the whole record.
bool write_daylight_parameters(const fs::path& file, const DaylightParameters& p, std::string* error) {
  return platform::writeFileAtomic(file, parameter_file_bytes(p), error);
}

// ---- Slots ---------------------------------------------------------------------------------------

void record_slot(DiagramSlot& s, const DaylightParameters& p, const std::array<Colour, kLevels>& colours) {
  s.value_scale = p.value_scale;
  s.draw_contours = p.draw_contours;
  s.draw_grid = p.draw_grid;
  s.own_minimum = p.own_minimum;
  s.own_first_step = p.own_first_step;
  s.own_step_factor = p.own_step_factor;
  // The resolved colours are stored instead of the number of the colour scale, so two scales that
  // give the same colours count as the same diagram.
  s.colors = colours;
  s.side = p.side;
  s.day_index = p.day_index;
  s.hour_of_day = p.hour_of_day;
  s.clear_sky_level = p.clear_sky_level;
  s.efficacy_direct = p.efficacy_direct;
  s.efficacy_diffuse_clear = p.efficacy_diffuse_clear;
  s.efficacy_diffuse_cloudy = p.efficacy_diffuse_cloudy;
  s.tvis_tsol_ratio = p.tvis_tsol_ratio;
  s.grid_distance_dm = p.grid_distance_dm;
  s.step_pixels = p.step_pixels;
  s.level_dm = p.level_dm;
  s.in_use = true;
}

// True when the slot's diagram would look the same with p and these colours. Settings without
// influence on the picture are left out, so changing them does not make a slot differ. A field
// added here must also be stored by record_slot.
bool slot_equals(const DiagramSlot& s, const DaylightParameters& p, const std::array<Colour, kLevels>& colours) {
  if (!s.in_use) return false;
  if (s.level_dm != p.level_dm || s.step_pixels != p.step_pixels || s.day_index != p.day_index ||
      s.hour_of_day != p.hour_of_day || s.side != p.side || s.clear_sky_level != p.clear_sky_level ||
      s.efficacy_direct != p.efficacy_direct || s.efficacy_diffuse_clear != p.efficacy_diffuse_clear ||
      s.efficacy_diffuse_cloudy != p.efficacy_diffuse_cloudy || s.tvis_tsol_ratio != p.tvis_tsol_ratio)
    return false;
  // The grid distance matters only while the grid is drawn.
  if (is_true(p.draw_grid) && s.grid_distance_dm != p.grid_distance_dm) return false;
  // The switches are compared by meaning, not by number, since the file allows -1 as well as 0 and
  // 1.
  if (is_true(s.draw_grid) != is_true(p.draw_grid) || is_true(s.draw_contours) != is_true(p.draw_contours))
    return false;
  if (s.value_scale != p.value_scale) return false;
  // The own minimum, first step and factor shape the levels only in scale 3; level_values ignores
  // them otherwise.
  if (p.value_scale == 3 && (s.own_minimum != p.own_minimum || s.own_first_step != p.own_first_step ||
                             s.own_step_factor != p.own_step_factor))
    return false;
  return s.colors == colours;
}

}  // namespace lux
