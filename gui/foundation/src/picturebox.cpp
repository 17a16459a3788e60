/*
 * Gives a widget a persistent drawing surface: callers draw into an off-screen image, and
 * paintEvent copies it to the screen. The image follows the widget's size and keeps its content,
 * while a separate scale in pixels, twips or user units describes the widget's area without
 * altering the image.
 */
#include "foundation/picturebox.h"

#include "foundation/twips.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  // Qt then skips erasing the background, so paintEvent must cover every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  picture_ = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
  picture_.fill(backColor_);
}

float PictureBox::unitsPerPixel(int mode) { return mode == Pixels ? 1.0F : static_cast<float>(kTwipsPerPixel); }

void PictureBox::setScaleMode(int mode) {
  if (mode == User) {
    // Read before the mode changes, because the getters return the old user values once scaleMode_
    // is User. A 200-pixel-wide box in Pixels mode thus keeps width 200 as its user scale, even
    // after a resize.
    const float left = ScaleLeft(), top = ScaleTop(), width = ScaleWidth(), height = ScaleHeight();
    userLeft_ = left;
    userTop_ = top;
    userWidth_ = width;
    userHeight_ = height;
    scaleMode_ = User;
    return;
  }
  scaleMode_ = mode == Pixels ? Pixels : Twips;
}

float PictureBox::ScaleLeft() const { return scaleMode_ == User ? userLeft_ : 0.0F; }
float PictureBox::ScaleTop() const { return scaleMode_ == User ? userTop_ : 0.0F; }
float PictureBox::ScaleWidth() const {
  return scaleMode_ == User ? userWidth_ : static_cast<float>(width()) * unitsPerPixel(scaleMode_);
}
float PictureBox::ScaleHeight() const {
  return scaleMode_ == User ? userHeight_ : static_cast<float>(height()) * unitsPerPixel(scaleMode_);
}

void PictureBox::setScaleLeft(float left) {
  // Switching first freezes the other three values at their current scale; only this one then
  // changes.
  setScaleMode(User);
  userLeft_ = left;
}
void PictureBox::setScaleTop(float top) {
  setScaleMode(User);
  userTop_ = top;
}
void PictureBox::setScaleWidth(float width) {
  setScaleMode(User);
  userWidth_ = width;
}
void PictureBox::setScaleHeight(float height) {
  setScaleMode(User);
  userHeight_ = height;
}

void PictureBox::Scale(float x1, float y1, float x2, float y2) {
  scaleMode_ = User;
  userLeft_ = x1;
  userTop_ = y1;
  // May be negative: Scale(0, 10, 5, 0) gives height -10, an axis that runs upwards.
  userWidth_ = x2 - x1;
  userHeight_ = y2 - y1;
}

void PictureBox::setBackColor(const QColor& colour) {
  // Clearing also discards whatever was drawn.
  backColor_ = colour;
  Cls();
}

QPen PictureBox::FillPen() const { return QPen(foreColor_, 1); }

QBrush PictureBox::FillBrush() const { return fillStyle_ == Solid ? QBrush(fillColor_) : QBrush(Qt::NoBrush); }

QImage& PictureBox::Picture() {
  // Fitted first, so the caller draws on an image of the current size. No repaint is requested
  // here.
  fitPicture();
  return picture_;
}

void PictureBox::Cls() {
  fitPicture();
  picture_.fill(backColor_);
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), backColor_);
  painter.drawImage(0, 0, picture_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitPicture();
}

void PictureBox::fitPicture() {
  // A widget without area keeps its old picture instead of losing it to an empty image. Shrinking
  // crops the picture for good; growing fills the new part with the back colour.
  if (picture_.size() == size() || width() <= 0 || height() <= 0) return;
  QImage grown(size(), QImage::Format_ARGB32_Premultiplied);
  grown.fill(backColor_);
  QPainter painter(&grown);
  painter.drawImage(0, 0, picture_);
  painter.end();
  picture_ = grown;
}
