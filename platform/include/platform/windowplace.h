// Placing top-level windows on the screen: over or beside the window that
// opened them, and always wholly inside the screen's available area (the
// part that panels and docks leave free), so that no title bar ends up out
// of reach.
#pragma once

#include <QRect>

class QWidget;

namespace platform {

// The rectangle moved, not resized, so that it lies inside `available`. When
// it is wider or taller than the area its left or top edge is put on the
// area's, so the title bar stays in reach.
QRect fitInside(const QRect& frame, const QRect& available);

// The available area of the screen a window is on (or will be shown on),
// the primary screen's when it has none.
QRect availableArea(const QWidget& window);

// The rectangle a window's frame takes or will take once shown at its
// present position: its frame geometry once shown; before, its geometry
// grown by the frame margins of `like` (a shown window of the same kind)
// when given.
QRect expectedFrame(const QWidget& window, const QWidget* like = nullptr);

// Moves a window so that its frame lies inside the available area of its
// screen; a window never shown is taken with the frame margins of `like`,
// by default the active window.
void keepOnScreen(QWidget& window, const QWidget* like = nullptr);

// Centres a window over the window `opener`, inside the available area of
// the opener's screen.
void placeOver(QWidget& window, const QWidget& opener);

// Puts a window beside `opener`, level with its top: on its right when the
// available area has room there, else on its left, else over it; always
// inside the available area of the opener's screen.
void placeBeside(QWidget& window, const QWidget& opener);

}  // namespace platform
