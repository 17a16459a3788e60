// Colours, the dialog placement rule and swatches.
#include "pmvmap/app/program.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pmvapp {

// Red sits in the lowest byte, then green, then blue, so 0x0000FF is pure red; higher bits are
// ignored.
QColor to_qcolor(pmv::Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Inverse of to_qcolor for the three channels; alpha is dropped.
pmv::Colour from_qcolor(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

void place_dialog(QWidget& dialog, Program& program) {
  const auto& rect = program.settings.dialog_rect;
  const QRect own = dialog.frameGeometry();
  const int w = own.width(), h = own.height();
  int x = 0, y = 0;
  // Only a left edge above 0 counts as a stored position, and only the corner is restored, not the
  // size.
  if (rect[0] > 0) {
    x = rect[0];
    y = rect[1];
  } else {
    const QWidget* parent = dialog.parentWidget();
    const QRect p = parent ? parent->frameGeometry() : QRect(0, 0, program.screen_width, program.screen_height);
    // Centre on the parent, or on the screen without one: left 100, width 800 and w 300 give (200
    // + 800 - 300) / 2 = 350.
    x = (p.left() + p.left() + p.width() - w) / 2;
    y = (p.top() + p.top() + p.height() - h) / 2;
  }
  // The inner max keeps the upper limit at 0 for a dialog wider than the screen, so its left edge
  // stays visible.
  x = std::min(std::max(x, 0), std::max(program.screen_width - w, 0));
  y = std::min(std::max(y, 0), std::max(program.screen_height - h, 0));
  dialog.move(x, y);
}

void store_dialog_rect(const QWidget& dialog, Program& program) {
  const QRect r = dialog.frameGeometry();
  // Right and bottom are one past the last pixel, unlike QRect::right() and bottom().
  program.settings.dialog_rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QPixmap program_picture(int size) {
  // A plan of 4 x 4 cells whose level rises from the cold corner to the hot one.
  QPixmap picture(size, size);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  const int cells = 4, cell = size / cells, left = (size - cells * cell) / 2;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // i + j runs from 0 to 6, giving levels 0 to 9; a sum of 3 gives 27 / 6 = 4.
      const int level = (i + j) * 9 / (2 * (cells - 1));
      // Row 0 is drawn at the bottom, which puts the cold corner at the lower left.
      painter.fillRect(left + i * cell, left + (cells - 1 - j) * cell, cell, cell,
                       to_qcolor(pmv::kDefaultColorScale[static_cast<std::size_t>(level)]));
    }
  painter.setPen(Qt::black);
  // A one-pixel outline extends one past the given size, hence the - 1.
  painter.drawRect(left, left, cells * cell - 1, cells * cell - 1);
  return picture;
}

QIcon program_icon() {
  QIcon icon;
  for (int size : {16, 32, 48}) icon.addPixmap(program_picture(size));
  return icon;
}

void paint_swatch(QWidget& swatch, pmv::Colour colour) {
  // Without this, a plain widget would not paint its Window colour.
  swatch.setAutoFillBackground(true);
  QPalette palette = swatch.palette();
  palette.setColor(QPalette::Window, to_qcolor(colour));
  swatch.setPalette(palette);
  swatch.update();
}

}  // namespace pmvapp
