// Drawing a comfort map page: four centred header lines, a legend of ten
// level boxes with the north arrow below it, and the plan of the room with
// every pixel in the colour of its level, optional contour pixels and a
// dotted metric grid, and marks for the windows. The page is drawn into an
// image in memory with the primitives of the old drawing interface (right
// and bottom edges of rectangles and end points of lines exclusive), and
// stored as a 24-bit bitmap.
#pragma once

#include "maps/bmp.h"
#include "maps/canvas.h"
#include "pmvmap/case_data.h"
#include "pmvmap/comfort_calc.h"
#include "pmvmap/layout.h"
#include "pmvmap/settings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pmv {

// The drawing layer both map programs share.
using maps::BlockTextPainter;
using maps::Canvas;
using maps::TextPainter;

// Everything one map is drawn from.
struct MapInputs {
  const ComfortCase* c = nullptr;
  const MapLayout* layout = nullptr;
  const DiagramParameters* p = nullptr;
  std::array<Colour, 10> palette{};  // level 1 (cold) .. 10 (hot)
  ScaleLevels levels;                // the scale of this map (own or automatic)
  const HourData* hour = nullptr;
  const ComfortGrid* grid = nullptr;
  const std::vector<SunPatch>* patches = nullptr;
};

// The index group of a diagram kind: the operative temperatures (kinds 1..7), PMV (8), PPD (9).
constexpr IndexGroup kind_group(int kind) { return kind == 8 ? kPmvGroup : kind == 9 ? kPpdGroup : kOperativeGroup; }

// The level (1..10) of a value on a scale of minimum M and step S in
// hundredths: level 1 holds every value <= M, level L (2..9)
// M + (L - 2) S < n <= M + (L - 1) S, level 10 above M + 8 S; the value is
// first rounded to hundredths, halves away from zero. An infinite value is
// level 10 or 1, NaN level 1.
int level_of(double value, int minimum, int step);

// The value of the map's index at plan pixel (p, q) (p along the room's x
// axis, q along y): the grid interpolated, recomputed with the sun's terms
// inside a sun patch.
double comfort_value_at(const MapInputs& in, int p, int q);

// The header lines of the page.
std::array<std::string, 4> header_lines(const MapInputs& in);

// Draws the whole page, W x H, into the canvas.
void draw_comfort_map(const MapInputs& in, Canvas& canvas);
void draw_north_arrow(const MapInputs& in, Canvas& canvas);

// The page drawn into a new image of the layout's size.
maps::RgbImage render_comfort_map(const MapInputs& in, TextPainter& text);

// The colour scale a choice (1..4) stands for: the default colour scale,
// the default gray scale, the own colour scale, the own gray scale (any
// other choice: the default colour scale).
std::array<Colour, 10> level_palette(const ComfortSettings& s);

// The page stored as the map's bitmap file (whole or not at all). False,
// with the reason naming the file in *error, when it cannot be written.
bool write_map_bitmap(const std::filesystem::path& file, const MapInputs& in, TextPainter& text,
                      std::string* error = nullptr);

}  // namespace pmv
