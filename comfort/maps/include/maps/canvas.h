// The drawing layer both map programs draw their diagrams with: an image in
// memory, the primitives of the old graphics windows (pixels, rectangles,
// lines with a 16-bit line pattern, flood fill up to a border colour), a
// drawing area with its own origin that clips everything, and text, either
// at a pixel position or in a grid of fixed text cells (8 x 16 in the
// daylight diagrams). The text itself is drawn by a TextPainter, so the
// layer needs no display: the programs hand it one over the platform's
// font machinery, tests a block painter.
#pragma once

#include "maps/bmp.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace maps {

// Text drawing is left to the program's font machinery: a diagram needs
// only the width of a line and its drawing, in the text colour on an
// opaque box of the line height in the background colour, at a top-left point.
class TextPainter {
 public:
  virtual ~TextPainter() = default;
  virtual int width(std::string_view utf8) const = 0;
  virtual void draw(RgbImage& page, int x, int y, std::string_view utf8) = 0;
  // Colours of the text and of its box (black on white unless set).
  void set_colours(std::uint32_t ink, std::uint32_t paper) {
    ink_ = ink;
    paper_ = paper;
  }
  std::uint32_t ink() const { return ink_; }
  std::uint32_t paper() const { return paper_; }

 private:
  std::uint32_t ink_ = 0x000000;
  std::uint32_t paper_ = 0xFFFFFF;
};

// A text painter for tests and benchmarks: every character a cell of the
// character width and line height, a non-blank one with a filled block.
class BlockTextPainter final : public TextPainter {
 public:
  BlockTextPainter(int cw, int lh) : cw_(cw), lh_(lh) {}
  int width(std::string_view utf8) const override;
  void draw(RgbImage& page, int x, int y, std::string_view utf8) override;

 private:
  int cw_, lh_;
};

// Number of characters of a UTF-8 text.
int utf8_characters(std::string_view utf8);

// Line patterns: bit 15 is the first pixel of a line, a set bit is drawn.
inline constexpr std::uint16_t kSolidLine = 0xFFFF;
inline constexpr std::uint16_t kDottedLine = 0xAAAA;

class Canvas {
 public:
  Canvas(RgbImage& image, TextPainter& text) : image_(image), text_(text) { reset_view(); }
  RgbImage& image() { return image_; }
  TextPainter& text_painter() { return text_; }

  // ---- Drawing area -----------------------------------------------------------
  // Drawing is restricted to the image rectangle (l, t)-(r, b), both corners
  // included, and every coordinate given afterwards counts from (l, t).
  void set_view(int l, int t, int r, int b);
  // The whole image, origin at its top-left corner.
  void reset_view();
  int origin_x() const { return ox_; }
  int origin_y() const { return oy_; }

  // ---- Primitives (coordinates in the drawing area) ---------------------------
  void pixel(int x, int y, std::uint32_t colour);
  std::uint32_t pixel_at(int x, int y) const;  // white outside the image
  // A rectangle from (l, t) to (r, b), right and bottom exclusive: its
  // outline in the pen colour `penWidth` pixels wide (0 no outline), the
  // inside filled unless `fill` is empty.
  void rectangle(int l, int t, int r, int b, std::uint32_t pen, int penWidth, std::optional<std::uint32_t> fill);
  // The same with both corners included, as the graphics windows draw them.
  void fill_box(int l, int t, int r, int b, std::uint32_t colour);
  void frame_box(int l, int t, int r, int b, std::uint32_t colour);
  // A line from (x0, y0) to (x1, y1), the end point not drawn; dotted
  // lines set every other pixel.
  void line(int x0, int y0, int x1, int y1, std::uint32_t colour, bool dotted = false);
  // A line of the graphics windows: both end points drawn, pixels taken
  // from the current line pattern, which starts again with every line.
  void draw_line(int x0, int y0, int x1, int y1, std::uint32_t colour);
  void set_line_pattern(std::uint16_t pattern) { pattern_ = pattern; }
  std::uint16_t line_pattern() const { return pattern_; }
  // Fills, from the seed, every pixel connected to it (four neighbours) up
  // to pixels of the border colour or the edge of the drawing area, pixels
  // already in the fill colour included. A seed on the border colour fills
  // nothing.
  void flood_fill(int x, int y, std::uint32_t colour, std::uint32_t border);

  // ---- Text ---------------------------------------------------------------------
  enum class Align { Left, Centre, Right };
  // Text with its top edge at y, aligned on x.
  void text(int x, int y, Align align, std::string_view utf8);
  // Text cells: text row r and column c (from 1) start at pixel
  // ((c - 1) * cell width, (r - 1) * cell height).
  void set_text_cell(int width, int height) {
    cell_w_ = width;
    cell_h_ = height;
  }
  int cell_width() const { return cell_w_; }
  int cell_height() const { return cell_h_; }
  void cell_text(int row, int column, std::string_view utf8);

 private:
  void put(int x, int y, std::uint32_t colour);  // image coordinates, clipped

  RgbImage& image_;
  TextPainter& text_;
  int ox_ = 0, oy_ = 0;                      // origin of the drawing area in the image
  int cl_ = 0, ct_ = 0, cr_ = -1, cb_ = -1;  // its clip rectangle, corners included
  std::uint16_t pattern_ = kSolidLine;
  int cell_w_ = 8, cell_h_ = 16;
};

}  // namespace maps
