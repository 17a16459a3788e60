// The map programs' drawing layer on Qt: text through QPainter in a font of
// the program's, and the images of the layer as Qt images for the windows.
#pragma once

#include "maps/bmp.h"
#include "maps/canvas.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QRect>

#include <string_view>

namespace maps {

// Text drawn by Qt in `font`, in the painter's colours. With `cellWidth`
// above 0 every character is drawn centred in its own cell of that width
// (a text grid); otherwise the text runs in the font's own advances.
class QtTextPainter final : public TextPainter {
 public:
  explicit QtTextPainter(const QFont& font, int cellWidth = 0, int cellHeight = 0)
      : font_(font), cellWidth_(cellWidth), cellHeight_(cellHeight) {}
  int width(std::string_view utf8) const override;
  void draw(RgbImage& page, int x, int y, std::string_view utf8) override;

 private:
  QFont font_;
  int cellWidth_, cellHeight_;
};

// A fixed-pitch font whose characters fit a text cell of `cellWidth` x `cellHeight` pixels.
QFont cell_font(int cellWidth, int cellHeight);

// A dialog's control by the number of its old template, kept as its objectName.
template <typename T>
T* control(QObject& dialog, int id) {
  return dialog.findChild<T*>(QString::number(id));
}

QImage to_qimage(const RgbImage& image);
// The old dialog templates' units (a quarter of the average character
// width across, an eighth of its height down) in pixels: `across` and
// `down` pixels per unit for the dialog font in use. The defaults fit the
// font both comfort programs draw their dialogs in, so that every caption
// of the templates shows whole.
QRect dialog_units(int x, int y, int w, int h, double across = 2.0, double down = 1.875);
RgbImage from_qimage(const QImage& image);

}  // namespace maps
