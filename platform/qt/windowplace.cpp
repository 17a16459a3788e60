/*
 * Works out where a window's frame should go and moves the window there, without changing its
 * size. The three placing functions share one path: expectedFrame gives the outer rectangle,
 * fitInside pushes it into a screen's available area, and its top left corner goes to move(),
 * which counts the frame in for a window.
 */
#include "platform/windowplace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace platform {

QRect fitInside(const QRect& frame, const QRect& available) {
  // Without a screen availableArea gives a null rectangle, and the frame then stays where it is.
  if (!available.isValid()) return frame;
  QRect r = frame;
  // With an area of 0..99 across, a frame 120 wide at 0 moves to -20 here and back to 0 by the
  // left edge check.
  if (r.right() > available.right()) r.moveRight(available.right());
  if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
  // Last, so that a window larger than the area keeps its title bar in it.
  if (r.left() < available.left()) r.moveLeft(available.left());
  if (r.top() < available.top()) r.moveTop(available.top());
  return r;
}

QRect availableArea(const QWidget& window) {
  QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QRect expectedFrame(const QWidget& window, const QWidget* like) {
  const QRect frame = window.frameGeometry();
  // A window that was never shown knows no frame yet; take the one of a
  // window that has been.
  if (frame.size() != window.size() || !like) return frame;
  const QRect likeFrame = like->frameGeometry();
  const QRect likeInner = like->geometry();
  // A frame top at 10 with the inner top at 40 gives a top margin of 30.
  const QMargins margins(likeInner.left() - likeFrame.left(), likeInner.top() - likeFrame.top(),
                         likeFrame.right() - likeInner.right(), likeFrame.bottom() - likeInner.bottom());
  return QRect(window.pos(), window.size().grownBy(margins));
}

void keepOnScreen(QWidget& window, const QWidget* like) {
  if (!like) like = QApplication::activeWindow();
  // A window cannot lend itself a frame, so its own geometry is then used.
  const QRect frame = expectedFrame(window, like == &window ? nullptr : like);
  window.move(fitInside(frame, availableArea(window)).topLeft());
}

void placeOver(QWidget& window, const QWidget& opener) {
  QRect frame = expectedFrame(window, &opener);
  frame.moveCenter(opener.frameGeometry().center());
  window.move(fitInside(frame, availableArea(opener)).topLeft());
}

void placeBeside(QWidget& window, const QWidget& opener) {
  const QRect area = availableArea(opener);
  const QRect beside = opener.frameGeometry();
  QRect frame = expectedFrame(window, &opener);
  const auto fitsAcross = [&area](const QRect& r) { return r.left() >= area.left() && r.right() <= area.right(); };
  // right() is the last column inside the rectangle, so the + 1 puts the frames edge to edge
  // without overlap.
  frame.moveTopLeft(QPoint(beside.right() + 1, beside.top()));
  if (!fitsAcross(frame)) {
    frame.moveTopRight(QPoint(beside.left() - 1, beside.top()));
    if (!fitsAcross(frame)) frame.moveCenter(beside.center());
  }
  window.move(fitInside(frame, area).topLeft());
}

}  // namespace platform
