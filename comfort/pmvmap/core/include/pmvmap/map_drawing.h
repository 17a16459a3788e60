// Drawing a comfort map page: four centred header lines, a legend of ten
// level boxes with the north arrow below it, and the plan of the room with
// every pixel in the colour of its level, optional contour pixels and a
// dotted metric grid, and marks for the windows. The page is drawn into an
// image in memory with the primitives of the old drawing interface (right
// and bottom edges of rectangles and end points of lines exclusive), and
// stored as a 24-bit bitmap.
#pragma once

#include "maps/bmp.h"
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

// Text drawing is left to the program's font machinery: the map needs
// only the width of a line and its drawing, black on an opaque white box
// of the line height, at a top-left point.
class TextPainter {
 public:
  virtual ~TextPainter() = default;
  virtual int width(std::string_view utf8) const = 0;
  virtual void draw(maps::RgbImage& page, int x, int y, std::string_view utf8) = 0;
};

// A text painter for tests and benchmarks: every character a cell of the
// character width and line height, a non-blank one with a filled block.
class BlockTextPainter final : public TextPainter {
 public:
  BlockTextPainter(int cw, int lh) : cw_(cw), lh_(lh) {}
  int width(std::string_view utf8) const override;
  void draw(maps::RgbImage& page, int x, int y, std::string_view utf8) override;

 private:
  int cw_, lh_;
};

// The drawing primitives on an image.
class Canvas {
 public:
  Canvas(maps::RgbImage& image, TextPainter& text) : image_(image), text_(text) {}
  maps::RgbImage& image() { return image_; }

  void pixel(int x, int y, std::uint32_t colour) { image_.set_pixel(x, y, colour); }
  // A rectangle from (l, t) to (r, b), right and bottom exclusive: its
  // outline in the pen colour `penWidth` pixels wide (0 no outline), the
  // inside filled unless `fill` is empty.
  void rectangle(int l, int t, int r, int b, std::uint32_t pen, int penWidth, std::optional<std::uint32_t> fill);
  // A line from (x0, y0) to (x1, y1), the end point not drawn; dotted
  // lines set every other pixel.
  void line(int x0, int y0, int x1, int y1, std::uint32_t colour, bool dotted = false);
  enum class Align { Left, Centre, Right };
  // Text with its top edge at y, aligned on x.
  void text(int x, int y, Align align, std::string_view utf8);

 private:
  maps::RgbImage& image_;
  TextPainter& text_;
};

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

// The group of a diagram kind: 1 operative temperatures, 2 PMV, 3 PPD.
constexpr int kind_group(int kind) { return kind > 6 ? kind - 6 : 1; }

// The level (1..10) of a value on a scale of minimum M and step S in
// hundredths: level 1 holds every value <= M, level L (2..9)
// M + (L - 2) S < n <= M + (L - 1) S, level 10 above M + 8 S; the value is
// first rounded to hundredths, halves away from zero.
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
