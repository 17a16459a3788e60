// Placing windows over or beside their opener and inside the screen's
// available area (the offscreen platform's screen).
#include "platform/windowplace.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(FitInside, MovesARectangleIntoTheAreaWithoutResizingIt) {
  const QRect available(0, 30, 800, 570);  // a panel of 30 pixels at the top
  struct Case {
    const char* what;
    QRect frame;
    QRect expected;
  };
  const Case cases[] = {
      {"inside already", {100, 100, 200, 100}, {100, 100, 200, 100}},
      {"under the top panel", {10, 0, 200, 100}, {10, 30, 200, 100}},
      {"past the left edge", {-50, 100, 200, 100}, {0, 100, 200, 100}},
      {"past the right edge", {700, 100, 200, 100}, {600, 100, 200, 100}},
      {"past the bottom", {100, 550, 200, 100}, {100, 500, 200, 100}},
      {"exactly filling it", {0, 30, 800, 570}, {0, 30, 800, 570}},
      // Too large: the top left corner (the title bar) stays in the area.
      {"taller than the area", {100, 200, 200, 700}, {100, 30, 200, 700}},
      {"wider than the area", {300, 100, 900, 100}, {0, 100, 900, 100}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::fitInside(c.frame, available), c.expected) << c.what;
  EXPECT_EQ(platform::fitInside(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10)) << "no area, no move";
}

class WindowPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    opener.resize(300, 200);
    opener.move(250, 150);
    opener.show();
    window.resize(200, 100);
  }
  QWidget opener;
  QWidget window;
};

// The window is not shown yet: its frame will be as large as the opener's.
TEST_F(WindowPlace, OverTheOpenerIsCentredOnItAndStaysOnTheScreen) {
  platform::placeOver(window, opener);
  EXPECT_EQ(platform::expectedFrame(window, &opener).center(), opener.frameGeometry().center());

  // An opener at the screen's bottom right corner: the window is moved in.
  opener.move(area().right() - 100, area().bottom() - 50);
  platform::placeOver(window, opener);
  EXPECT_TRUE(area().contains(platform::expectedFrame(window, &opener))) << window.pos().x() << "," << window.pos().y();
  EXPECT_TRUE(platform::expectedFrame(window, &opener).intersects(opener.frameGeometry()));
}

TEST_F(WindowPlace, BesideTheOpenerOnTheRightElseTheLeftElseOverIt) {
  const auto frame = [this] { return platform::expectedFrame(window, &opener); };
  opener.move(100, 100);
  platform::placeBeside(window, opener);
  EXPECT_EQ(frame().left(), opener.frameGeometry().right() + 1);
  EXPECT_EQ(frame().top(), opener.frameGeometry().top());

  opener.move(area().right() - opener.frameGeometry().width() + 1, 100);
  platform::placeBeside(window, opener);
  EXPECT_EQ(frame().right(), opener.frameGeometry().left() - 1);

  // No room on either side: over it, and on the screen.
  window.resize(area().width() - 20, 100);
  platform::placeBeside(window, opener);
  EXPECT_TRUE(area().contains(frame()));
  EXPECT_TRUE(frame().intersects(opener.frameGeometry()));
}

TEST_F(WindowPlace, KeepOnScreenMovesOnlyWhatReachesPastTheEdge) {
  window.move(40, 50);
  platform::keepOnScreen(window);
  EXPECT_EQ(window.pos(), QPoint(40, 50));
  window.move(area().right() - 10, area().bottom() - 10);
  platform::keepOnScreen(window);
  EXPECT_TRUE(area().contains(window.frameGeometry()));
}

}  // namespace
