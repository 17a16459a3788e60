/*
 * Collects corner points given in a picture box's own units and paints them as one filled polygon.
 * Device must succeed first, because it fixes the origin and scale that Point uses. Draw then
 * paints the points and empties the list, keeping the box for the next polygon. Each of the three
 * returns false and leaves a reason in lastError_ on failure.
 */
#include "shading/polygon.h"

#include "foundation/picturebox.h"

#include <QPainter>
#include <QPoint>
#include <QPolygon>

#include <cmath>
#include <limits>

// Element 0 is a filler that Draw skips, so a size of 1 means no points.
Polygon::Polygon() : vertices_(1) {}

bool Polygon::Device(PictureBox& box) {
  const int mode = box.ScaleMode();
  const float left = box.ScaleLeft();
  const float top = box.ScaleTop();
  const float right = box.ScaleWidth() + left;
  const float bottom = box.ScaleHeight() + top;
  if (right - left == 0.0F || bottom - top == 0.0F) {
    lastError_ = "the drawing box has no width or no height in its own units";
    return false;
  }
  box.setScaleMode(PictureBox::Pixels);
  const float pixelWidth = box.ScaleWidth();
  const float pixelHeight = box.ScaleHeight();
  // Switching to pixels discards a user scale: put it back exactly.
  if (mode != PictureBox::User)
    box.setScaleMode(mode);
  else
    box.Scale(left, top, right, bottom);
  // The box is held by address and must outlive the drawing. Its scale is a snapshot, so a later
  // change of scale or size needs a new Device call.
  deviceBox_ = &box;
  originLeft_ = left;
  originTop_ = top;
  // A box 200 units wide and 400 pixels wide gives 2 pixels per unit; x = 10.25 from origin 0
  // becomes 20.5 and rounds to 20.
  pixelsPerUnitX_ = pixelWidth / (right - left);
  pixelsPerUnitY_ = pixelHeight / (bottom - top);
  lastError_.clear();
  return true;
}

bool Polygon::toPixel(float value, float origin, float perUnit, std::int32_t& pixel) {
  const float scaled = (value - origin) * perUnit;
  const float rounded = std::nearbyint(scaled);  // halves to even
  // As a float the largest int32 becomes 2147483648, hence >= at the upper end; converting a value
  // outside the range would be undefined.
  if (!std::isfinite(rounded) || rounded < static_cast<float>(std::numeric_limits<std::int32_t>::min()) ||
      rounded >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
    return false;
  pixel = static_cast<std::int32_t>(rounded);
  return true;
}

bool Polygon::Point(float x, float y) {
  if (!deviceBox_) {
    lastError_ = "no drawing box has been set";
    return false;
  }
  PixelPoint p;
  if (!toPixel(x, originLeft_, pixelsPerUnitX_, p.x) || !toPixel(y, originTop_, pixelsPerUnitY_, p.y)) {
    lastError_ = "a vertex lies beyond the pixel range of the drawing box";
    return false;
  }
  vertices_.push_back(p);
  return true;
}

bool Polygon::Draw() {
  if (!deviceBox_ || vertices_.size() < 2) {
    lastError_ = "no vertex has been added since the last drawing";
    return false;
  }
  QPolygon outline;
  for (std::size_t i = 1; i < vertices_.size(); ++i) outline << QPoint(vertices_[i].x, vertices_[i].y);
  {
    // The inner block ends the painter before Refresh shows the picture.
    QPainter painter(&deviceBox_->Picture());
    painter.setPen(deviceBox_->FillPen());
    painter.setBrush(deviceBox_->FillBrush());
    painter.drawPolygon(outline);
  }
  deviceBox_->Refresh();
  vertices_.assign(1, PixelPoint{});
  lastError_.clear();
  return true;
}
