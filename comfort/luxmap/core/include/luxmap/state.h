// luxmap's shared records: the pixel layout of the diagram windows, the
// parameters of the next diagram with their ranges and defaults, the record
// of each open diagram, the illuminance grid, and the parameter file
// daylight.inp of the case folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lux {

using Colour = std::uint32_t;  // red + 256 * green + 65536 * blue

inline constexpr int kMaxDiagrams = 9;
inline constexpr int kLevels = 10;
inline constexpr int kDirections = 6;

// ---- Layout -------------------------------------------------------------------------

// Pixels of a diagram window's drawing area, x to the right, y down.
struct DiagramLayout {
  int char_width = 8;
  int char_height = 16;
  int text_columns = 80;
  int text_rows = 30;
  int map_width = 0, map_height = 0;  // across and down the window
  int x_pixels = 0, y_pixels = 0;     // along the room's x and y axes
  double pixels_per_metre = 0;
  double metres_per_pixel = 0;
  int window_width = 0;   // the largest x once start-up has ended
  int window_height = 0;  // the largest y once start-up has ended
  int left_margin_columns = 0;
  int map_left = 0, map_right = 0, map_top = 0, map_bottom = 0;
  int legend_rows = 0;
  bool map_rotated = false;  // the room's x axis runs across the window
};

// The layout of a room of extents `xExtent` by `yExtent` metres, the
// window sizes as counts (before the start-up's final minus 1);
// `rotated` when the x extent is the longer one. Extents must be above 0.
DiagramLayout compute_diagram_layout(double xExtent, double yExtent, bool rotated);
// The start-up's last step: the window sizes become the largest coordinates
// and metres_per_pixel is set.
void finish_layout(DiagramLayout& layout);

// ---- The illuminance grid -------------------------------------------------------------

// One value per calculation point and facing direction.
struct LuxGrid {
  int step = 0;
  int columns = 0, rows = 0;                   // points along the room's x and y axes
  int last_column_width = 0, last_row_height = 0;  // pixels of the last, partial cell
  std::vector<double> values;                  // columns x rows x 6
  double& at(int i, int j, int d) {             // i, j, d from 1
    return values[index(i, j, d)];
  }
  double at(int i, int j, int d) const { return values[index(i, j, d)]; }
  std::size_t index(int i, int j, int d) const {
    return ((static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(i - 1)) *
            kDirections) +
           static_cast<std::size_t>(d - 1);
  }
};

// Points of a grid of `step` pixels over `pixels` map pixels (a count below 1 counts as 0).
int grid_points(int step, int pixels);
// Lays the grid out for `step` on the layout's plan; false (the grid left
// empty) when its memory cannot be had or the step is not positive.
bool allocate_lux_grid(LuxGrid& grid, int step, const DiagramLayout& layout);

// ---- Parameters -------------------------------------------------------------------------

struct ScrollRange {
  int minimum = 0, maximum = 0, page = 1;
};

struct DaylightParameters {
  std::int32_t side = 3;  // 1 +x, 2 +y, 3 up, 4 -x, 5 -y, 6 down
  std::int32_t day_index = 1;
  std::int32_t hour_of_day = 9;
  std::int32_t step_pixels = 1;
  std::int32_t level_dm = 8;
  std::int32_t draw_contours = 0;  // logical: -1 true, 0 false, lowest bit counts
  std::int32_t draw_grid = 0;
  std::int32_t grid_distance_dm = 10;
  std::int32_t tvis_tsol_ratio = 100;
  std::int32_t color_scale = 1;  // 1 default colour, 2 default gray, 3 own colour, 4 own gray
  std::int32_t value_scale = 1;  // 1 default linear, 2 default non-linear, 3 own
  std::int32_t own_minimum = 100;
  std::int32_t own_first_step = 100;
  std::int32_t own_step_factor = 10;
  std::array<std::array<std::int32_t, 3>, kLevels> own_colors{};
  std::int32_t own_color_level = 1;
  std::array<std::int32_t, kLevels> own_grays{};
  std::int32_t own_gray_level = 1;
  std::int32_t clear_sky_level = 200;
  std::int32_t efficacy_direct = 103;
  std::int32_t efficacy_diffuse_clear = 146;
  std::int32_t efficacy_diffuse_cloudy = 121;

  DaylightParameters();
};

constexpr bool is_true(std::int32_t logical) { return (logical & 1) != 0; }
constexpr std::int32_t logical(bool b) { return b ? -1 : 0; }

extern const std::array<std::array<std::int32_t, 3>, kLevels> kDefaultColors;
extern const std::array<std::int32_t, kLevels> kDefaultGrays;
constexpr Colour pack_rgb(int r, int g, int b) {
  return static_cast<Colour>(r) + 256u * static_cast<Colour>(g) + 65536u * static_cast<Colour>(b);
}
constexpr Colour pack_gray(int g) { return static_cast<Colour>(g) * 65793u; }
// The ten colours of a colour-scale choice (1..4); nothing for another value.
std::optional<std::array<Colour, kLevels>> scale_colours(const DaylightParameters& p);
std::array<Colour, kLevels> packed_colours(const std::array<std::array<std::int32_t, 3>, kLevels>& rgb);
std::array<Colour, kLevels> packed_grays(const std::array<std::int32_t, kLevels>& grays);

// The scroll-bar ranges that depend on the room and the layout.
struct ParameterRanges {
  ScrollRange day{1, 1, 1};
  ScrollRange hour{1, 24, 1};
  ScrollRange step{1, 1, 1};
  ScrollRange level{1, 1, 1};
  ScrollRange grid_distance{1, 50, 5};
  ScrollRange tvis_tsol{5, 500, 50};
  ScrollRange clear_sky{0, 400, 20};
  ScrollRange efficacy{0, 200, 10};
};

// ---- daylight.inp ------------------------------------------------------------------------

inline constexpr std::string_view kParameterFileName = "daylight.inp";
inline constexpr std::size_t kParameterBytes = 240;
inline constexpr std::size_t kParameterValues = kParameterBytes / 4;
// The own scale's largest values, as its dialog sets them (thousands and units).
inline constexpr std::int32_t kMaxOwnMinimum = 200999;
inline constexpr std::int32_t kMaxOwnFirstStep = 20999;

// The 240 data bytes of the record, little-endian 32-bit values in file order.
std::string encode_parameters(const DaylightParameters& p);
// Reads the values of `bytes` in file order into `p`; the values a short
// record does not hold keep theirs. True when all 60 values were there.
bool decode_parameters(std::string_view bytes, DaylightParameters& p);

// The file: one unformatted sequential record, framed as every such record
// of the system is (its byte length as a 4-byte little-endian integer
// before and after the 240 data bytes).
std::string parameter_file_bytes(const DaylightParameters& p);
// The data bytes of the file's record, as far as the file holds them.
std::string_view parameter_record(std::string_view file);

// Each of the first `valueCount` values of `p` (in file order) that lies
// outside what the parameter dialogs set, as "<file>, record 1, value N
// (field) V is outside LOW to HIGH".
std::vector<std::string> parameter_problems(const DaylightParameters& p, std::size_t valueCount,
                                            const std::string& file);

struct ParameterRead {
  bool existed = false;
  bool complete = false;  // the whole record was read and taken
  std::string problem;    // what went wrong reading or creating the file
  std::vector<std::string> problems;  // values out of range; then none of the record is taken
};
// The start-up's reading: the room-dependent ranges and the default step
// are set first, the file is read (created empty when missing), the values
// read are checked (any out of range: listed in `problems`, and the
// parameters keep what they had), a complete record's day and step are
// brought into the room's range, the page steps are set, and the level
// starts at min(8, its maximum) whatever the file held.
ParameterRead read_daylight_parameters(const std::filesystem::path& file, DaylightParameters& p,
                                       ParameterRanges& ranges, double roomHeight, int dayCount, int dayPage,
                                       const DiagramLayout& layout);
// Writes the record whole, or not at all; false with the reason.
bool write_daylight_parameters(const std::filesystem::path& file, const DaylightParameters& p,
                               std::string* error = nullptr);

// ---- Open diagrams ---------------------------------------------------------------------

struct DiagramSlot {
  bool in_use = false;
  int side = -1, day_index = -1, hour_of_day = -1, step_pixels = -1, level_dm = -1;
  int clear_sky_level = -1, efficacy_direct = -1, efficacy_diffuse_clear = -1, efficacy_diffuse_cloudy = -1;
  int tvis_tsol_ratio = -1;
  int draw_grid = -1, grid_distance_dm = -1, draw_contours = -1;
  int value_scale = -1, own_minimum = -1, own_first_step = -1, own_step_factor = -1;
  std::array<Colour, kLevels> colors{Colour(-1), Colour(-1), Colour(-1), Colour(-1), Colour(-1),
                                     Colour(-1), Colour(-1), Colour(-1), Colour(-1), Colour(-1)};
};

// The slot's copy of what a diagram was built with.
void record_slot(DiagramSlot& slot, const DaylightParameters& p, const std::array<Colour, kLevels>& colours);
// Whether an open diagram was drawn with exactly these parameters.
bool slot_equals(const DiagramSlot& slot, const DaylightParameters& p, const std::array<Colour, kLevels>& colours);

}  // namespace lux
