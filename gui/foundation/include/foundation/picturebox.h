// PictureBox: the drawing box of the forms, a widget with its own coordinate
// system and a kept picture that drawing goes into.
//
// The box measures its drawing area in its scale mode: 1 twips (15 to a
// pixel, the default), 3 pixels, or 0 a user scale set with Scale() or by
// setting ScaleLeft/ScaleTop/ScaleWidth/ScaleHeight (a negative height lets
// the vertical axis point up). Setting mode 1 or 3 puts the origin at the
// top left corner again; a user scale, once left, is gone.
//
// Drawing goes into the box's picture (Picture()), a paint device the size
// of the drawing area, which the box shows and keeps across repaints; Cls()
// clears it to the back colour. Fill colour, fill style and fore colour are
// the settings a drawing routine applies (FillPen()/FillBrush()).
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class QBrush;
class QPen;

class PictureBox : public QWidget {
 public:
  enum ScaleModes { User = 0, Twips = 1, Pixels = 3 };
  enum FillStyles { Solid = 0, Transparent = 1 };

  explicit PictureBox(QWidget* parent = nullptr);

  int ScaleMode() const { return scaleMode_; }
  // 1 or 3 set that unit with the origin at the top left; 0 keeps the scale
  // in force as a user scale.
  void setScaleMode(int mode);
  float ScaleLeft() const;
  float ScaleTop() const;
  float ScaleWidth() const;
  float ScaleHeight() const;
  // Each of these makes the scale a user scale (mode 0).
  void setScaleLeft(float left);
  void setScaleTop(float top);
  void setScaleWidth(float width);
  void setScaleHeight(float height);
  // A user scale with (x1, y1) at the top left and (x2, y2) at the bottom
  // right corner of the drawing area.
  void Scale(float x1, float y1, float x2, float y2);

  QColor BackColor() const { return backColor_; }
  void setBackColor(const QColor& colour);
  QColor FillColor() const { return fillColor_; }
  void setFillColor(const QColor& colour) { fillColor_ = colour; }
  int FillStyle() const { return fillStyle_; }
  void setFillStyle(int style) { fillStyle_ = style; }
  QColor ForeColor() const { return foreColor_; }
  void setForeColor(const QColor& colour) { foreColor_ = colour; }
  // The pen and brush of the settings above.
  QPen FillPen() const;
  QBrush FillBrush() const;

  // Clears the picture to the back colour.
  void Cls();
  // The picture drawing goes into; call Refresh() after drawing so the box
  // shows it.
  QImage& Picture();
  void Refresh() { update(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Gives the picture the size of the drawing area (a hidden box gets its
  // resize event only when shown), keeping what is drawn.
  void fitPicture();
  // Pixels per unit of a unit mode (1 twips, 3 pixels).
  static float unitsPerPixel(int mode);

  int scaleMode_ = Twips;
  // The user scale (mode 0 only).
  float userLeft_ = 0, userTop_ = 0, userWidth_ = 0, userHeight_ = 0;
  QColor backColor_ = Qt::white;
  QColor fillColor_ = Qt::black;
  int fillStyle_ = Transparent;
  QColor foreColor_ = Qt::black;
  QImage picture_;
};
