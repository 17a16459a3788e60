// Layout, grid, parameters and daylight.inp.
#include "luxmap/state.h"

#include "platform/textfile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <new>
#include <system_error>

namespace lux {

namespace fs = std::filesystem;

// ---- Layout ---------------------------------------------------------------------------------

DiagramLayout compute_diagram_layout(double xExtent, double yExtent, bool rotated) {
  DiagramLayout m;
  m.map_rotated = rotated;
  const double L = rotated ? xExtent : yExtent;
  const double S = rotated ? yExtent : xExtent;
  m.map_width = (m.text_columns - 11) * m.char_width;
  m.map_height = (m.text_rows - 6) * m.char_height;
  m.pixels_per_metre = std::min((m.map_width + 1) / L, (m.map_height + 1) / S);
  m.map_width = static_cast<int>(m.pixels_per_metre * L);
  m.map_height = static_cast<int>(m.pixels_per_metre * S);
  m.x_pixels = rotated ? m.map_width : m.map_height;
  m.y_pixels = rotated ? m.map_height : m.map_width;
  m.window_width = m.char_width * m.text_columns;
  const int margin = (m.window_width - m.map_width - 8 * m.char_width) / 2;
  m.left_margin_columns = margin / m.char_width > 0 ? margin / m.char_width : 1;
  m.map_left = 8 * m.char_width + margin;
  m.map_right = m.map_width + m.map_left + 1;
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

void finish_layout(DiagramLayout& m) {
  m.window_width -= 1;
  m.window_height -= 1;
  m.metres_per_pixel = 1.0 / m.pixels_per_metre;
}

// ---- Grid ------------------------------------------------------------------------------------

int grid_points(int step, int pixels) {
  if (step <= 0) return 0;
  return std::max((step + pixels - 2) / step + 1, 0);
}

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
  grid.step = step;
  grid.columns = columns;
  grid.rows = rows;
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
  v = std::min(v, hi);
  v = std::max(v, lo);
}

}  // namespace

std::string encode_parameters(const DaylightParameters& params) {
  DaylightParameters p = params;
  std::string out;
  out.reserve(kParameterBytes);
  for (const std::int32_t* v : fields(p)) {
    const auto u = static_cast<std::uint32_t>(*v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  }
  return out;
}

bool decode_parameters(std::string_view bytes, DaylightParameters& p) {
  const auto f = fields(p);
  for (std::size_t k = 0; k < f.size(); ++k) {
    if (bytes.size() < 4 * (k + 1)) return false;
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[4 * k + static_cast<std::size_t>(i)]);
    *f[k] = static_cast<std::int32_t>(u);
  }
  return true;
}

ParameterRead read_daylight_parameters(const fs::path& file, DaylightParameters& p, ParameterRanges& ranges,
                                       double roomHeight, int dayCount, int dayPage, const DiagramLayout& layout) {
  ranges.level.maximum = std::max(static_cast<int>(10.0 * roomHeight) - 1, ranges.level.minimum);
  ranges.step.maximum = std::max((layout.map_height + 1) / 10, ranges.step.minimum);
  ranges.day.maximum = std::max(dayCount, 1);
  ranges.day.page = dayPage;
  p.step_pixels = std::max(3 * ranges.step.maximum / 4, 1);

  ParameterRead r;
  std::error_code ec;
  r.existed = fs::exists(file, ec);
  if (!r.existed) {
    std::ofstream created(file, std::ios::binary);
    if (!created) r.problem = "Can't open " + file.string();
  } else {
    std::string error;
    const auto bytes = platform::readFile(file, &error);
    if (!bytes) {
      r.problem = "Can't open " + file.string();
    } else if (decode_parameters(parameter_record(*bytes), p)) {
      r.complete = true;
      clampTo(p.side, 1, 6);
      clampTo(p.hour_of_day, 1, 24);
      clampTo(p.day_index, 1, ranges.day.maximum);
      clampTo(p.grid_distance_dm, 1, 50);
      clampTo(p.step_pixels, 1, ranges.step.maximum);
      clampTo(p.tvis_tsol_ratio, 5, 500);
      clampTo(p.own_minimum, 0, 200000);
      clampTo(p.own_first_step, 0, 20000);
      clampTo(p.own_step_factor, 10, 80);
    }
  }
  ranges.step.page = std::max(std::min(1, ranges.step.maximum - 1), 1);
  ranges.level.page = std::max(std::min(5, ranges.level.maximum - 1), 1);
  p.level_dm = std::min(8, ranges.level.maximum);
  return r;
}

namespace {

void putLength(std::string& out, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

std::uint32_t getLength(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

std::string parameter_file_bytes(const DaylightParameters& p) {
  std::string out;
  putLength(out, kParameterBytes);
  out += encode_parameters(p);
  putLength(out, kParameterBytes);
  return out;
}

std::string_view parameter_record(std::string_view file) {
  if (file.size() < 4) return {};
  const std::uint32_t n = getLength(file, 0);
  const std::string_view rest = file.substr(4);
  if (n > rest.size()) return rest;  // the record breaks off: what is there
  if (rest.size() < static_cast<std::size_t>(n) + 4 || getLength(rest, n) != n) return rest.substr(0, n);
  return rest.substr(0, n);
}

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

bool slot_equals(const DiagramSlot& s, const DaylightParameters& p, const std::array<Colour, kLevels>& colours) {
  if (!s.in_use) return false;
  if (s.level_dm != p.level_dm || s.step_pixels != p.step_pixels || s.day_index != p.day_index ||
      s.hour_of_day != p.hour_of_day || s.side != p.side || s.clear_sky_level != p.clear_sky_level ||
      s.efficacy_direct != p.efficacy_direct || s.efficacy_diffuse_clear != p.efficacy_diffuse_clear ||
      s.efficacy_diffuse_cloudy != p.efficacy_diffuse_cloudy || s.tvis_tsol_ratio != p.tvis_tsol_ratio)
    return false;
  if (is_true(p.draw_grid) && s.grid_distance_dm != p.grid_distance_dm) return false;
  if (is_true(s.draw_grid) != is_true(p.draw_grid) || is_true(s.draw_contours) != is_true(p.draw_contours))
    return false;
  if (s.value_scale != p.value_scale) return false;
  if (p.value_scale == 3 && (s.own_minimum != p.own_minimum || s.own_first_step != p.own_first_step ||
                             s.own_step_factor != p.own_step_factor))
    return false;
  return s.colors == colours;
}

}  // namespace lux
