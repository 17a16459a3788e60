// Text through Qt and image conversions for the map programs' drawing layer.
#include "maps/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace maps {

namespace {

// Text is painted into an off-screen Qt image the size of its box and then copied pixel by pixel
// onto the page, so the paper colour overwrites whatever lay beneath. Drawing takes its box width
// from the same measurement callers use for alignment, so the two agree. The image conversions
// copy whole rows between the tightly packed page buffer and Qt's padded scan lines.
QColor colourOf(std::uint32_t c) { return QColor(red_of(c), green_of(c), blue_of(c)); }

}  // namespace

int QtTextPainter::width(std::string_view utf8) const {
  const QString t = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
  if (cellWidth_ > 0) return static_cast<int>(t.size()) * cellWidth_;
  return QFontMetrics(font_).horizontalAdvance(t);
}

void QtTextPainter::draw(RgbImage& page, int x, int y, std::string_view utf8) {
  const QString t = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
  const QFontMetrics metrics(font_);
  const int w = width(utf8);
  const int h = cellHeight_ > 0 ? cellHeight_ : metrics.height() + metrics.leading();
  if (w <= 0 || h <= 0) return;
  QImage box(w, h, QImage::Format_RGB888);
  box.fill(colourOf(paper()));
  {
    // The inner scope ends the painter before the pixels of the box are read back.
    QPainter painter(&box);
    painter.setFont(font_);
    painter.setPen(colourOf(ink()));
    if (cellWidth_ > 0) {
      const int baseline = (h - metrics.height()) / 2 + metrics.ascent();
      for (int i = 0; i < t.size(); ++i) {
        const QString ch(t[i]);
        // With cells 8 wide and an advance of 6, character 2 starts at 2 * 8 + 1 = 17.
        const int left = i * cellWidth_ + (cellWidth_ - metrics.horizontalAdvance(ch)) / 2;
        painter.drawText(left, baseline, ch);
      }
    } else {
      painter.drawText(0, metrics.ascent(), t);
    }
  }
  for (int yy = 0; yy < h; ++yy) {
    const uchar* row = box.constScanLine(yy);
    for (int xx = 0; xx < w; ++xx) page.set_pixel(x + xx, y + yy, rgb_colour(row[3 * xx], row[3 * xx + 1], row[3 * xx + 2]));
  }
}

QFont cell_font(int cellWidth, int cellHeight) {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // The largest pixel size whose characters fit the cell.
  int size = std::max(cellHeight - 2, 4);
  // A cell height of 16 starts the search at 14. Size 4 is the floor and is taken untested when
  // nothing larger fits.
  for (; size > 4; --size) {
    font.setPixelSize(size);
    const QFontMetrics m(font);
    if (m.horizontalAdvance(QLatin1Char('M')) <= cellWidth && m.height() <= cellHeight) break;
  }
  font.setPixelSize(size);
  return font;
}

QRect dialog_units(int x, int y, int w, int h, double across, double down) {
  // Each value is cut to whole pixels separately: with the default factor, y = 10 gives 18.75 and
  // so 18.
  return QRect(static_cast<int>(x * across), static_cast<int>(y * down), static_cast<int>(w * across),
               static_cast<int>(h * down));
}

QImage to_qimage(const RgbImage& image) {
  QImage out(image.width, image.height, QImage::Format_RGB888);
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.rgb.data() + 3u * static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                3u * static_cast<std::size_t>(image.width), out.scanLine(y));
  return out;
}

RgbImage from_qimage(const QImage& image) {
  // Conversion first guarantees three bytes per pixel in red, green, blue order, whatever format
  // came in.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  RgbImage out(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y)
    std::copy_n(rgb.constScanLine(y), 3u * static_cast<std::size_t>(rgb.width()),
                out.rgb.data() + 3u * static_cast<std::size_t>(y) * static_cast<std::size_t>(rgb.width()));
  return out;
}

}  // namespace maps
