// Colours, the dialog placement rule and swatches.
#include "pmvmap/app/program.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pmvapp {

QColor to_qcolor(pmv::Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

pmv::Colour from_qcolor(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

void place_dialog(QWidget& dialog, Program& program, bool store) {
  auto& rect = program.settings.dialog_rect;
  if (rect[0] > 0) {
    dialog.move(rect[0], rect[1]);
    return;
  }
  // Centred on the parent, kept on the screen; the place is stored so the
  // next dialog opens there.
  const QRect own = dialog.frameGeometry();
  const int w = own.width(), h = own.height();
  const QWidget* parent = dialog.parentWidget();
  const QRect p = parent ? parent->frameGeometry() : QRect(0, 0, program.screen_width, program.screen_height);
  int x = (p.left() + p.left() + p.width() - w) / 2;
  int y = (p.top() + p.top() + p.height() - h) / 2;
  x = std::min(std::max(x, 0), std::max(program.screen_width - w, 0));
  y = std::min(std::max(y, 0), std::max(program.screen_height - h, 0));
  dialog.move(x, y);
  if (store) rect = {x, y, x + w, y + h};
}

void store_dialog_rect(const QWidget& dialog, Program& program) {
  const QRect r = dialog.frameGeometry();
  program.settings.dialog_rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void paint_swatch(QWidget& swatch, pmv::Colour colour) {
  swatch.setAutoFillBackground(true);
  QPalette palette = swatch.palette();
  palette.setColor(QPalette::Window, to_qcolor(colour));
  swatch.setPalette(palette);
  swatch.update();
}

}  // namespace pmvapp
