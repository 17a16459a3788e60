// Polygon: draws one filled polygon at a time into a picture box, with the
// vertices given in the box's own units (whatever its scale).
//
//   Polygon house;
//   house.Device(box);          // measures the box's scale once
//   house.Point(x, y);          // converted to pixels as it is added
//   ...
//   house.Draw();               // filled with the box's fill colour and
//                               // style, outlined with its fore colour;
//                               // the vertex list is emptied
//
// Pixel coordinates are rounded to the nearest integer, halves to the even
// one (2.5 -> 2, 3.5 -> 4). The scale is the one measured by the last
// Device: a later change of the box's scale is not seen until Device is set
// again (vertices added before keep their pixels).
//
// Limits: Device needs a box whose width and height in its units are not 0,
// a vertex must land within the 32-bit range, and Draw needs a vertex added
// since the last Draw. A breach returns false, with the reason in
// LastError(), and changes and draws nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PictureBox;

class Polygon {
 public:
  // One vertex in pixels of the box's drawing area.
  struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PixelPoint&) const = default;
  };

  Polygon();

  bool Device(PictureBox& box);
  bool Point(float x, float y);
  bool Draw();

  // Slot 0 is never used: the vertices added since the last Draw occupy
  // slots 1 to n, so the list's size is n + 1.
  const std::vector<PixelPoint>& Vertices() const { return vertices_; }
  float OriginLeft() const { return originLeft_; }
  float OriginTop() const { return originTop_; }
  float PixelsPerUnitX() const { return pixelsPerUnitX_; }
  float PixelsPerUnitY() const { return pixelsPerUnitY_; }
  const std::string& LastError() const { return lastError_; }

 private:
  // The pixel of a coordinate; false when it is beyond the 32-bit range.
  static bool toPixel(float value, float origin, float perUnit, std::int32_t& pixel);

  PictureBox* deviceBox_ = nullptr;
  float originLeft_ = 0;
  float originTop_ = 0;
  float pixelsPerUnitX_ = 0;
  float pixelsPerUnitY_ = 0;
  std::vector<PixelPoint> vertices_;
  std::string lastError_;
};
