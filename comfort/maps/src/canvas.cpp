// The drawing layer of the map programs' diagrams.
#include "maps/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace maps {

// Counts the bytes that are not of the form 10xxxxxx, the continuation bytes of UTF-8, so the two
// bytes C3 A9 count as one character. The text is not checked for validity.
int utf8_characters(std::string_view utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

int BlockTextPainter::width(std::string_view utf8) const { return utf8_characters(utf8) * cw_; }

void BlockTextPainter::draw(RgbImage& page, int x, int y, std::string_view utf8) {
  int cell = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // A continuation byte neither paints nor advances the cell, which keeps the drawn extent equal
    // to what width() returns.
    if ((c & 0xC0) == 0x80) continue;
    const int left = x + cell * cw_;
    for (int yy = y; yy < y + lh_; ++yy)
      for (int xx = left; xx < left + cw_; ++xx) {
        // A non-blank character is a block inset by one pixel; the rest of the cell is the paper.
        const bool inked = c != ' ' && xx > left && xx < left + cw_ - 1 && yy > y + 1 && yy < y + lh_ - 2;
        page.set_pixel(xx, yy, inked ? ink() : paper());
      }
    ++cell;
  }
}

// The edges are inclusive. The origin keeps the unclamped corner while the clip edges are held to
// the image: with l = -5, view column 5 lands on image column 0 and columns 0 to 4 are dropped by
// put().
void Canvas::set_view(int l, int t, int r, int b) {
  ox_ = l;
  oy_ = t;
  cl_ = std::max(l, 0);
  ct_ = std::max(t, 0);
  cr_ = std::min(r, image_.width - 1);
  cb_ = std::min(b, image_.height - 1);
}

void Canvas::reset_view() { set_view(0, 0, image_.width - 1, image_.height - 1); }

void Canvas::put(int x, int y, std::uint32_t colour) {
  if (x < cl_ || x > cr_ || y < ct_ || y > cb_) return;
  image_.set_pixel(x, y, colour);
}

void Canvas::pixel(int x, int y, std::uint32_t colour) { put(x + ox_, y + oy_, colour); }

// Reads are limited by the image, not by the view's clip edges, so a pixel outside the view can
// still be read. Outside the image the answer is white.
std::uint32_t Canvas::pixel_at(int x, int y) const {
  x += ox_;
  y += oy_;
  return image_.contains(x, y) ? image_.pixel(x, y) : 0xFFFFFF;
}

// The right and bottom edges are exclusive and the pen grows inwards. With l = 2, r = 6 and a pen
// of 1, columns 2 and 5 are pen and columns 3 and 4 are fill; without a fill the inside stays
// untouched.
void Canvas::rectangle(int l, int t, int r, int b, std::uint32_t pen, int penWidth,
                       std::optional<std::uint32_t> fill) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) {
      const bool edge = x < l + penWidth || x >= r - penWidth || y < t + penWidth || y >= b - penWidth;
      if (edge && penWidth > 0)
        pixel(x, y, pen);
      else if (fill)
        pixel(x, y, *fill);
    }
}

// Both corners are inclusive here, hence the + 1. The swap must come first so that the larger edge
// is the one extended: l = 5, r = 2 becomes 2 to 6 and paints columns 2 to 5.
void Canvas::fill_box(int l, int t, int r, int b, std::uint32_t colour) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  rectangle(l, t, r + 1, b + 1, colour, 0, colour);
}

// Takes inclusive corners like fill_box(), so both put their outer pixels in the same places.
void Canvas::frame_box(int l, int t, int r, int b, std::uint32_t colour) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  rectangle(l, t, r + 1, b + 1, colour, 1, std::nullopt);
}

namespace {

// Bresenham's steps from (x0, y0) towards (x1, y1); `visit` gets each point
// and its number, the end point included when `withEnd`.
template <typename F>
void walkLine(int x0, int y0, int x1, int y1, bool withEnd, F visit) {
  // dy is kept negative so that one error term serves both axes. From (0, 0) to (3, 1) err starts
  // at 2 and the visits are (0, 0), (1, 0), (2, 1), then (3, 1) if the end is wanted.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int n = 0;
  while (x0 != x1 || y0 != y1) {
    visit(x0, y0, n++);
    // Both tests use the error from before either step, so a single pass can move diagonally.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  if (withEnd) visit(x1, y1, n);
}

}  // namespace

// The end point is left out, so a line of zero length draws nothing. Dotted lines keep the
// even-numbered points, the start among them.
void Canvas::line(int x0, int y0, int x1, int y1, std::uint32_t colour, bool dotted) {
  walkLine(x0, y0, x1, y1, false, [&](int x, int y, int n) {
    if (!dotted || n % 2 == 0) pixel(x, y, colour);
  });
}

void Canvas::draw_line(int x0, int y0, int x1, int y1, std::uint32_t colour) {
  const std::uint16_t pattern = pattern_;
  walkLine(x0, y0, x1, y1, true, [&](int x, int y, int n) {
    // The pattern is read from its highest bit and repeats every 16 points: 0xF0F0 gives four
    // points on, four off. The end point is included, and points on a 0 bit keep what is beneath
    // them.
    if (pattern & (0x8000u >> (n % 16))) pixel(x, y, colour);
  });
}

void Canvas::flood_fill(int x, int y, std::uint32_t colour, std::uint32_t border) {
  x += ox_;
  y += oy_;
  auto inside = [&](int px, int py) { return px >= cl_ && px <= cr_ && py >= ct_ && py <= cb_; };
  // This return also covers an empty clip area, whose width or height could otherwise make a wrong
  // size for the table below.
  if (!inside(x, y) || image_.pixel(x, y) == border) return;
  // Span filling up to the border colour only: pixels already in the fill
  // colour are filled through like any other, each pixel visited once.
  const int w = cr_ - cl_ + 1;
  std::vector<bool> done(static_cast<std::size_t>(w) * static_cast<std::size_t>(cb_ - ct_ + 1), false);
  auto seen = [&](int px, int py) {
    return done[static_cast<std::size_t>(py - ct_) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px - cl_)];
  };
  // inside() has to be tested first, since seen() and the pixel read both index with the position.
  auto open = [&](int px, int py) { return inside(px, py) && !seen(px, py) && image_.pixel(px, py) != border; };
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    // A span filled since this seed was pushed may already have covered it.
    if (!open(px, py)) continue;
    int l = px, r = px;
    while (open(l - 1, py)) --l;
    while (open(r + 1, py)) ++r;
    for (int i = l; i <= r; ++i) {
      image_.set_pixel(i, py, colour);
      // The mark, not the colour, is what stops a filled pixel from being opened again.
      done[static_cast<std::size_t>(py - ct_) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i - cl_)] = true;
    }
    for (int ny : {py - 1, py + 1}) {
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        const bool o = open(i, ny);
        // One seed per run is enough because the span is widened when popped: open columns 3, 4, 5
        // and 8 push only 3 and 8.
        if (o && !inRun) stack.emplace_back(i, ny);
        inRun = o;
      }
    }
  }
}

void Canvas::text(int x, int y, Align align, std::string_view utf8) {
  const int w = text_.width(utf8);
  // The halving is in whole pixels: a width of 25 centred on x = 100 starts at 88. The painter
  // then gets image coordinates and no clip edges.
  const int left = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
  text_.draw(image_, left + ox_, y + oy_, utf8);
}

// Rows and columns count from 1, so row 2, column 3 starts at x = 2 * cell_w_, y = cell_h_.
void Canvas::cell_text(int row, int column, std::string_view utf8) {
  text((column - 1) * cell_w_, (row - 1) * cell_h_, Align::Left, utf8);
}

}  // namespace maps
