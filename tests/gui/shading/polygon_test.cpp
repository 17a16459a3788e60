// The polygon drawing class on a picture box in its own units.
#include "foundation/picturebox.h"
#include "shading/polygon.h"

#include <gtest/gtest.h>

#include <QColor>

namespace {

using P = Polygon::PixelPoint;

// A box of 200 x 100 pixels.
struct Box {
  Box() {
    box.resize(200, 100);
    box.setBackColor(Qt::white);
  }
  QColor at(int x, int y) { return box.Picture().pixelColor(x, y); }
  PictureBox box;
};

// The box is 200 pixels wide, so at 15 twips to the pixel its width reads 3000. The point is
// checked the same way: 1440 / 15 = 96 and 720 / 15 = 48.
TEST(Polygon, TwipsConvertAtFifteenPerPixelAndTheBoxKeepsItsScale) {
  Box b;
  b.box.setScaleMode(PictureBox::Twips);
  Polygon p;
  ASSERT_TRUE(p.Device(b.box));
  EXPECT_EQ(b.box.ScaleMode(), PictureBox::Twips);
  EXPECT_FLOAT_EQ(b.box.ScaleWidth(), 3000.0F);
  EXPECT_FLOAT_EQ(p.PixelsPerUnitX(), 1.0F / 15.0F);
  ASSERT_TRUE(p.Point(1440, 720));
  ASSERT_EQ(p.Vertices().size(), 2u);  // slot 0 unused
  EXPECT_EQ(p.Vertices()[1], (P{96, 48}));
}

// Across, 200 pixels over 20 units give 10 pixels per unit; down, 100 pixels over -10 units give
// -10. The origin therefore lands at (0 + 10) * 10 = 100 and (0 - 5) * -10 = 50, the middle of the
// box.
TEST(Polygon, AUserScaleWithTheAxisUpIsPutBackExactly) {
  Box b;
  b.box.Scale(-10, 5, 10, -5);  // 20 units wide, y up
  Polygon p;
  ASSERT_TRUE(p.Device(b.box));
  EXPECT_EQ(b.box.ScaleMode(), PictureBox::User);
  EXPECT_FLOAT_EQ(b.box.ScaleLeft(), -10);
  EXPECT_FLOAT_EQ(b.box.ScaleTop(), 5);
  EXPECT_FLOAT_EQ(b.box.ScaleWidth(), 20);
  EXPECT_FLOAT_EQ(b.box.ScaleHeight(), -10);
  EXPECT_LT(p.PixelsPerUnitY(), 0);
  ASSERT_TRUE(p.Point(-10, 5));  // the top left corner
  ASSERT_TRUE(p.Point(0, 0));
  EXPECT_EQ(p.Vertices()[1], (P{0, 0}));
  EXPECT_EQ(p.Vertices()[2], (P{100, 50}));
}

// Rounding halves away from zero would give 3 for 2.5 and -3 for -2.5; 3.5 gives 4 under both
// rules. The last two values show that anything but a half goes to the nearest pixel.
TEST(Polygon, HalvesRoundToTheEvenPixel) {
  Box b;
  b.box.setScaleMode(PictureBox::Pixels);
  Polygon p;
  ASSERT_TRUE(p.Device(b.box));
  for (const auto& [value, pixel] : {std::pair{2.5F, 2}, {3.5F, 4}, {-2.5F, -2}, {2.4F, 2}, {2.6F, 3}}) {
    ASSERT_TRUE(p.Point(value, value));
    // Nothing is drawn in this loop, so the vertices pile up and the newest one is the last.
    EXPECT_EQ(p.Vertices().back(), (P{pixel, pixel})) << value;
  }
}

TEST(Polygon, DrawFillsWithTheBoxSettingsAndEmptiesTheList) {
  Box b;
  b.box.setScaleMode(PictureBox::Pixels);
  b.box.setFillColor(QColor(235, 220, 185));
  b.box.setFillStyle(PictureBox::Solid);
  b.box.setForeColor(Qt::black);
  Polygon p;
  ASSERT_TRUE(p.Device(b.box));
  for (auto [x, y] : {std::pair{10, 10}, {50, 10}, {50, 50}, {10, 50}}) p.Point(x, y);
  ASSERT_TRUE(p.Draw());
  // One entry is left because slot 0 stays in the list after a drawing.
  EXPECT_EQ(p.Vertices().size(), 1u);
  EXPECT_EQ(b.at(30, 30), QColor(235, 220, 185));
  EXPECT_EQ(b.at(10, 30), QColor(Qt::black));  // the outline
  // A second polygon holds only its own vertices: the gap between stays.
  for (auto [x, y] : {std::pair{120, 10}, {160, 10}, {160, 50}, {120, 50}}) p.Point(x, y);
  ASSERT_TRUE(p.Draw());
  EXPECT_EQ(b.at(140, 30), QColor(235, 220, 185));
  // Had the first four vertices stayed, the edges joining the two squares would cross x = 85 at
  // about y = 23 and y = 37, and the fill between them would colour this pixel.
  EXPECT_EQ(b.at(85, 30), QColor(Qt::white));
  // Transparent fill draws the outline only.
  b.box.Cls();
  b.box.setFillStyle(PictureBox::Transparent);
  for (auto [x, y] : {std::pair{10, 10}, {50, 10}, {50, 50}, {10, 50}}) p.Point(x, y);
  ASSERT_TRUE(p.Draw());
  EXPECT_EQ(b.at(30, 30), QColor(Qt::white));
}

// One vertex, then two, enclose no area, yet Draw must succeed and empty the list as for a real
// polygon.
TEST(Polygon, DegenerateShapesAreDrawnAndTheListEmptied) {
  Box b;
  Polygon p;
  ASSERT_TRUE(p.Device(b.box));
  p.Point(150, 150);
  EXPECT_TRUE(p.Draw());
  p.Point(150, 150);
  p.Point(600, 600);
  EXPECT_TRUE(p.Draw());
  EXPECT_EQ(p.Vertices().size(), 1u);
}

TEST(Polygon, TheScaleMeasuredStaysUntilTheDeviceIsSetAgain) {
  Box b;
  b.box.setScaleMode(PictureBox::Twips);
  Polygon p;
  ASSERT_TRUE(p.Device(b.box));
  p.Point(150, 150);
  b.box.setScaleMode(PictureBox::Pixels);
  p.Point(150, 150);
  // Still 150 / 15 = 10 although the box now counts in pixels, because Point uses the factors
  // Device measured.
  EXPECT_EQ(p.Vertices()[2], (P{10, 10}));
  ASSERT_TRUE(p.Device(b.box));
  p.Point(150, 150);
  EXPECT_EQ(p.Vertices()[1], (P{10, 10}));  // kept from before
  EXPECT_EQ(p.Vertices()[3], (P{150, 150}));
}

TEST(Polygon, BreachesOfTheLimitsAreErrorsThatDrawNothing) {
  Box b;
  Polygon p;
  EXPECT_FALSE(p.Point(1, 1));
  EXPECT_FALSE(p.Draw());
  PictureBox flat;
  // With no width there is no usable ratio of pixels to units, so Device must refuse and leave an
  // error text.
  flat.resize(0, 50);
  EXPECT_FALSE(p.Device(flat));
  EXPECT_FALSE(p.LastError().empty());
  ASSERT_TRUE(p.Device(b.box));
  EXPECT_FALSE(p.Draw());  // no vertex since the last drawing
  // Even at 15 units to the pixel this is about 6.7e10, beyond a 32-bit coordinate. The refused
  // point must not be stored, so the list keeps its single slot.
  EXPECT_FALSE(p.Point(1e12F, 0));
  EXPECT_EQ(p.Vertices().size(), 1u);
}

}  // namespace
