// The shared library of the map programs: view factors to rectangles, the
// sun-patch point test, the bitmap codec and the room read from Comfort.GGG.
#include "maps/bmp.h"
#include "maps/canvas.h"
#include "maps/room.h"
#include "maps/save_folder.h"
#include "maps/sun_patch.h"
#include "maps/view_factor.h"

#include "box_case.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace fs = std::filesystem;
using maps::Vec3;

// Projects the rectangle lo to hi with normal n into the frame of a sensor at p looking along
// direction d, then takes the view factor there. In these tests direction 1 looks along +x and 3
// looks up. No opening is subtracted here, so the result is the factor of the bare rectangle.
double factor(const Vec3& p, int d, const Vec3& lo, const Vec3& hi, const Vec3& n) {
  return maps::view_factor_to_rectangle(maps::project_surface(p, maps::direction_frame(d), lo, hi, n));
}

// For the parallel unit square the corner formula gives (1/π)·(1/√2)·atan(1/√2) = 0.138532. For
// the upright one it gives (1/2π)·(π/4 − (1/√2)·atan(1/√2)) = 0.055734. The tolerance 5e-7 is half
// a unit of the sixth decimal, the last one written down.
TEST(ViewFactor, TextbookValuesForAUnitSquareAndAUnitRectangle) {
  // A sensor facing up at the corner under a unit square 1 m above it.
  EXPECT_NEAR(factor({0, 0, 0}, 3, {0, 0, 1}, {1, 1, 1}, {0, 0, 1}), 0.138532, 5e-7);
  // The same sensor and a unit rectangle standing on its plane 1 m away,
  // corner to corner (perpendicular to the sensor plane).
  EXPECT_NEAR(factor({0, 0, 0}, 3, {1, 0, 0}, {1, 1, 1}, {1, 0, 0}), 0.055734, 5e-7);
  // The same rectangle seen from the sensor's frame with the rectangle on v.
  EXPECT_NEAR(factor({0, 0, 0}, 3, {0, 1, 0}, {1, 1, 1}, {0, 1, 0}), 0.055734, 5e-7);
}

// Normals point out of the room, so a surface seen from inside has its normal pointing away from
// the sensor. The zeros are compared exactly: a rejected rectangle must not leave a small
// remainder in the sums.
TEST(ViewFactor, RectanglesBehindInOrFacingAwayFromTheSensorPlaneCountNothing) {
  // Wholly behind (wb < 0), lying in the plane itself (wb = 0), and a
  // parallel rectangle whose normal points towards the sensor.
  EXPECT_EQ(factor({0, 0, 1}, 3, {0, 0, 0}, {1, 1, 0}, {0, 0, -1}), 0.0);
  // The normal points the way the sensor looks, as a ceiling's would, so it is the zero distance
  // alone that must give nothing here.
  EXPECT_EQ(factor({0, 0, 0}, 3, {0, 0, 0}, {1, 1, 0}, {0, 0, 1}), 0.0);
  // This is the square of the 0.138532 case with its normal turned round, so the facing alone
  // takes it from that value to 0.
  EXPECT_EQ(factor({0, 0, 0}, 3, {0, 0, 1}, {1, 1, 1}, {0, 0, -1}), 0.0);
  // A rectangle crossing the sensor plane keeps only its part in front.
  EXPECT_NEAR(factor({0, 0, 0}, 3, {1, 0, -1}, {1, 1, 1}, {1, 0, 0}), 0.055734, 5e-7);
}

// A sensor inside a closed box sees nothing but its sides, so the factors must add up to 1. A gap,
// an overlap or a wrongly signed side shows up as a different sum, without needing a known value
// for each point.
TEST(ViewFactor, TheSixSidesOfABoxSumToOneFromAnyInteriorPointInEveryDirection) {
  // Just the number of sides is used from this box; the surfaces are built by hand below with the
  // same 6 by 4 by 2.7 m extents.
  const auto sides = boxcase::box({0, 0, 0}, {6, 4, 2.7});
  std::vector<maps::RoomSurface> room;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    maps::RoomSurface s;
    s.min = {0, 0, 0};
    s.max = {6, 4, 2.7};
    // Sides 0 to 2 lie at the maximum of x, y and z, and sides 3 to 5 at the minimum. Side 4, for
    // example, has axis 1, so it becomes the wall at y = 0 with normal -y.
    const int axis = static_cast<int>(i % 3);
    const double at = i < 3 ? s.max[static_cast<std::size_t>(axis)] : 0.0;
    // Giving min and max the same coordinate on this axis flattens the whole box into one side of
    // it.
    s.min[static_cast<std::size_t>(axis)] = s.max[static_cast<std::size_t>(axis)] = at;
    s.normal[static_cast<std::size_t>(axis)] = i < 3 ? 1.0 : -1.0;
    room.push_back(s);
  }
  // Besides the middle of the room, the points include some close to walls, floor and ceiling,
  // such as 9 mm from two walls, where one side fills nearly half the view and rounding matters
  // most.
  const std::vector<Vec3> points{{3, 2, 1.35}, {0.009, 0.009, 1.0}, {5.99, 0.5, 0.1}, {1.2, 3.7, 2.6},
                                 {0.3, 2.0, 0.01}, {5.5, 3.95, 1.7}};
  // One slot per surface, reused for all points and directions, so each call must overwrite the
  // old factors; adding to them would push the sum past 1.
  std::vector<double> f(6);
  for (const Vec3& p : points)
    for (int d = 1; d <= 6; ++d) {
      maps::surface_view_factors(p, d, room, f);
      double sum = 0;
      for (double v : f) {
        // Checked one by one, because a negative factor could be hidden in the sum by another that
        // is too large.
        EXPECT_GE(v, 0.0);
        sum += v;
      }
      EXPECT_NEAR(sum, 1.0, 1e-9) << "point " << p[0] << " " << p[1] << " " << p[2] << " direction " << d;
    }
}

TEST(ViewFactor, AnOpeningIsTakenOutOfItsWallNeverBelowZero) {
  maps::RoomSurface wall, window;
  wall.min = {6, 0, 0};
  wall.max = {6, 4, 2.7};
  wall.normal = {1, 0, 0};
  window = wall;
  window.min = {6, 1, 1};
  window.max = {6, 3, 2};
  // The parent is the number of the wall in the list counted from 1, so 1 means two[0]; 0 stands
  // for no parent.
  window.parent = 1;
  std::vector<maps::RoomSurface> two{wall, window};
  std::vector<double> f(2);
  maps::surface_view_factors({5, 2, 1.5}, 1, two, f);
  // The wall without its opening, computed apart from the list, is what the reduced wall and the
  // window must add up to again.
  const double whole = factor({5, 2, 1.5}, 1, wall.min, wall.max, wall.normal);
  EXPECT_GT(f[1], 0.0);
  EXPECT_NEAR(f[0] + f[1], whole, 1e-12);
  // A "window" larger than its wall leaves the wall at 0.
  two[1].min = {6, -1, -1};
  // The window now measures 6 by 5 m against a wall of 4 by 2.7 m, so its factor exceeds the
  // wall's and the plain difference would be negative.
  two[1].max = {6, 5, 4};
  maps::surface_view_factors({5, 2, 1.5}, 1, two, f);
  EXPECT_EQ(f[0], 0.0);
}

TEST(SunPatch, PointsOnTheBoxEdgeAreOutsideAndOnASlantedEdgeInside) {
  // A parallelogram, counter-clockwise: (0,0) (2,0) (3,1) (1,1).
  maps::PlanQuad q;
  // The corners go round in order, and the patch's box is x 0 to 3, y 0 to 1. The slanted left
  // edge is the line x = y, so at y = 0.5 the patch begins at x = 0.5: 0.2 is inside the box but
  // outside the patch.
  q.x = {0, 2, 3, 1};
  q.y = {0, 0, 1, 1};
  EXPECT_TRUE(maps::patch_contains(q, 1.5, 0.5));
  EXPECT_FALSE(maps::patch_contains(q, 1.5, 0.0)) << "on the box's bottom edge";
  EXPECT_FALSE(maps::patch_contains(q, 0.2, 0.5)) << "left of the slanted edge";
  EXPECT_TRUE(maps::patch_contains(q, 0.5, 0.5)) << "on the slanted edge";
  // x = 3.0 lies on the box's right edge, and at y = 0.9 the slanted right edge is already at x =
  // 2.9.
  EXPECT_FALSE(maps::patch_contains(q, 3.0, 0.9));
  EXPECT_TRUE(maps::overlaps_plan(q, 3, 1));
  EXPECT_FALSE(maps::overlaps_plan(q, -0.5, 1));
  // A quarter turn takes +x to -y, which fixes the sense of the rotation. The x component is
  // compared with a tolerance because the cosine of a rounded π/2 is about 6e-17, not 0.
  const Vec3 s = maps::sun_in_room_axes({1, 0, 0}, 3.141592653589793 / 2);
  EXPECT_NEAR(s[0], 0.0, 1e-15);
  EXPECT_NEAR(s[1], -1.0, 1e-15);
  EXPECT_DOUBLE_EQ(maps::snap_to_pixel(0.0149, 100, 0.01), 0.01);
}

TEST(Bitmap, HeadersAreExactAndTheWidthIsWidenedToAMultipleOfFour) {
  // Five pixels are widened to eight, so a row takes 8 × 3 = 24 bytes, which is a multiple of four
  // and needs no padding bytes. The file is 54 + 3 × 24 = 126 bytes long.
  maps::RgbImage image(5, 3, 0xFFFFFF);
  image.set_pixel(0, 0, maps::rgb_colour(10, 20, 30));  // top-left
  image.set_pixel(4, 2, maps::rgb_colour(200, 100, 50));  // bottom-right
  const std::string b = maps::encode_bmp24(image);
  // Reads a little-endian 32-bit value. The cast to unsigned char comes first because a plain char
  // may be signed, and a byte above 0x7F would then spread ones over the higher bits.
  auto u32 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(b[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<unsigned>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<unsigned>(static_cast<unsigned char>(b[at + 3])) << 24;
  };
  ASSERT_EQ(b.size(), 54u + 3u * 8u * 3u);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), b.size());
  EXPECT_EQ(u32(6), 0u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 8u);
  EXPECT_EQ(u32(22), 3u);
  // Two 16-bit fields read at once: the plane count 1 in the low half and 24 bits per pixel in the
  // high half.
  EXPECT_EQ(u32(26), 1u | 24u << 16);
  for (std::size_t at = 30; at < 54; at += 4) EXPECT_EQ(u32(at), 0u) << at;
  // Bottom row first, blue green red.
  EXPECT_EQ(b.substr(54 + 3 * 4, 3), std::string("\x32\x64\xC8"));
  // The top row is stored last, after two rows of 24 bytes, and its first pixel (10, 20, 30)
  // appears as 30, 20, 10.
  EXPECT_EQ(b.substr(54 + 2 * 24, 3), std::string("\x1E\x14\x0A"));
  const auto back = maps::decode_bmp24(b);
  ASSERT_TRUE(back);
  // The original width of 5 is not kept in the file, so decoding gives the widened image.
  EXPECT_EQ(back->width, 8);
  EXPECT_EQ(back->pixel(0, 0), maps::rgb_colour(10, 20, 30));
  EXPECT_EQ(back->pixel(4, 2), maps::rgb_colour(200, 100, 50));
  EXPECT_EQ(back->pixel(7, 1), 0xFFFFFFu);
}

TEST(Bitmap, DamagedFilesAreRefusedWithTheReason) {
  std::string error;
  EXPECT_FALSE(maps::decode_bmp24("BM", &error));
  EXPECT_NE(error.find("no BM header"), std::string::npos);
  std::string b = maps::encode_bmp24(maps::RgbImage(4, 4));
  EXPECT_FALSE(maps::decode_bmp24(std::string_view(b).substr(0, b.size() - 1), &error));
  EXPECT_NE(error.find("too short"), std::string::npos);
  // Byte 28 is the low byte of the bits per pixel. The data has its full length again here, so it
  // is the colour depth that must cause the refusal.
  b[28] = 8;
  EXPECT_FALSE(maps::decode_bmp24(b, &error));
  EXPECT_NE(error.find("24-bit"), std::string::npos);
  EXPECT_FALSE(maps::read_bmp_size("XX"));
}

TEST(Bitmap, AFailedWriteLeavesNoFileAndNamesIt) {
  testenv::TempDir dir;
  std::string error;
  // The parent folder does not exist. The writer must report this and not create the folder, which
  // the last check confirms.
  EXPECT_FALSE(maps::write_bmp24_file(dir.path() / "missing" / "a.bmp", maps::RgbImage(4, 4), &error));
  EXPECT_NE(error.find("a.bmp"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST(RoomFile, ReadsABoxWithItsExtentsAndFacings) {
  testenv::TempDir dir;
  auto sides = boxcase::box({2, 1, 0}, {6, 4, 2.5});
  boxcase::write_case(dir.path(), sides, 1, boxcase::uniform(6, 20));
  // The last two arguments are the limits on surfaces and on corners per surface; the stops test
  // below goes one beyond each, with 37 and 11.
  const auto r = maps::read_room_file(dir.path() / "comfort.ggg", 36, 10);
  ASSERT_EQ(r.stop, maps::RoomFileRead::Stop::None) << r.detail;
  EXPECT_EQ(r.room.surfaces.size(), 6u);
  EXPECT_EQ(r.room.day_count, 1);
  EXPECT_DOUBLE_EQ(r.room.room_length, 4.0);
  EXPECT_DOUBLE_EQ(r.room.room_width, 3.0);
  EXPECT_TRUE(r.room.map_rotated);
  const int expected[6] = {1, 2, 3, 4, 5, 6};
  for (std::size_t i = 0; i < 6; ++i) {
    maps::RoomSurface s = r.room.surfaces[i];
    // The surfaces still have the file's coordinates, which is why room_min is passed along. The
    // facing is found first, and place_surface then uses its code to set the normal and move the
    // surface to the room's own corner.
    const auto f = maps::find_facing(s.min, s.max, r.room.room_min);
    // A side of the box has no extent along exactly one axis; codes 1 to 3 are the sides at the
    // maximum of x, y, z and 4 to 6 those at the minimum.
    EXPECT_EQ(f.flat_axes, 1);
    EXPECT_EQ(f.code, expected[i]);
    maps::place_surface(s, f.code, r.room.room_min);
    const std::size_t axis = i % 3;
    EXPECT_EQ(s.normal[axis], i < 3 ? 1.0 : -1.0);
    if (i == 3) {
      EXPECT_EQ(s.max[0], 0.0) << "the wall at x = 2 lies at x = 0 after the shift";
    }
    if (i == 0) {
      EXPECT_EQ(s.min[0], 4.0) << "the wall at x = 6 lies at x = 4";
    }
  }
}

TEST(RoomFile, StopsAreReportedWithFileAndLine) {
  testenv::TempDir dir;
  struct Case {
    const char* name;
    std::string text;
    maps::RoomFileRead::Stop stop;
    const char* detail;  // words of the detail
  };
  const std::string title(80, 'T');
  const std::vector<Case> cases{
      {"missing", "", maps::RoomFileRead::Stop::Open, "comfort.ggg"},
      {"empty", "\r\n", maps::RoomFileRead::Stop::Header, "after record 1"},
      {"too many surfaces", title + "\r\n 1 0.0 37\r\n", maps::RoomFileRead::Stop::TooManySurfaces, "line 2: 37 surfaces"},
      {"too many corners", title + "\r\n 1 0.0 1\r\n 1 1 0.5 0.9 11\r\n", maps::RoomFileRead::Stop::TooManyCorners,
       "line 3: surface 1 has 11 corners"},
      {"bad number", title + "\r\n 1 0.0 1\r\n 1 1 0.5 x9 4\r\n", maps::RoomFileRead::Stop::Surface, "record 3: 'x9' is not a number"},
      {"cut corners", title + "\r\n 1 0.0 1\r\n 1 1 0.5 0.9 4\r\n 0 0 0 1 0 0\r\n", maps::RoomFileRead::Stop::Surface, ""},
  };
  for (const Case& c : cases) {
    const fs::path folder = dir.path() / c.name;
    fs::create_directories(folder);
    // A case with empty text gets a folder but no file, which leads to the Open stop.
    if (!c.text.empty()) testenv::writeRaw(folder / "Comfort.GGG", c.text);
    // The file is written as Comfort.GGG and asked for as comfort.ggg, so the reader must find it
    // in another letter case. Once it is found, the detail gives the name as it is on disk, as the
    // last check requires.
    const auto r = maps::read_room_file(folder / "comfort.ggg", 36, 10);
    EXPECT_EQ(r.stop, c.stop) << c.name << ": " << r.detail;
    EXPECT_NE(r.detail.find(c.detail), std::string::npos) << c.name << ": " << r.detail;
    if (c.stop != maps::RoomFileRead::Stop::Open) {
      EXPECT_NE(r.detail.find("Comfort.GGG"), std::string::npos) << r.detail;
    }
  }
}

// The parent depends on the surface just before: enough corners make it the holder, unless it is a
// window itself. Surface 4 has the six corners but is a window, so surface 5 gets no parent and
// the window's number is returned instead.
TEST(RoomFile, OpeningsFollowASurfaceOfSixOrMoreCorners) {
  std::vector<maps::RoomSurface> s(5);
  s[0].corner_count = 10;  // a wall with a hole: the next surface is in it
  s[1].corner_count = 4;
  s[1].kind = 6;
  s[2].corner_count = 5;   // five corners hold no opening
  s[3].corner_count = 6;
  s[3].kind = 6;           // a window of six corners followed by a surface
  s[4].corner_count = 4;
  const auto around = maps::assign_openings(s);
  EXPECT_EQ(s[1].parent, 1);
  EXPECT_EQ(s[2].parent, 0);
  EXPECT_EQ(s[3].parent, 0);
  EXPECT_EQ(s[4].parent, 0);
  EXPECT_EQ(around, std::vector<int>{4}) << "the window, surface 4, has a surface after it";
}

TEST(HourFile, ReadsRecordsAndRefusesOnesBeyondTheEnd) {
  testenv::TempDir dir;
  boxcase::write_case(dir.path(), boxcase::box({0, 0, 0}, {1, 1, 1}), 2, boxcase::uniform(6, 21));
  maps::ComfortHourFile f;
  ASSERT_TRUE(f.open(dir.path() / "COMFORT.ddd", 6));
  // Records count hours through the days from 1: (2 - 1) × 24 + 6 = 30 is hour 6 of day 2. Two
  // days make 48 records, so 49 is the first one beyond the end.
  const auto r = f.read(30);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->day_of_month, 2);
  EXPECT_EQ(r->hour_of_day, 6);
  EXPECT_EQ((*f.day_date(2))[0], 6);
  std::string error;
  EXPECT_FALSE(f.read(49, &error));
  EXPECT_NE(error.find("record 49"), std::string::npos);
  EXPECT_FALSE(f.open(dir.path() / "none.ddd", 6, &error));
  EXPECT_NE(error.find("none.ddd"), std::string::npos);
}

// ---- The drawing layer -------------------------------------------------------------

// The image as rows of characters: '#' black, '.' white, 'o' any other colour.
std::vector<std::string> picture(const maps::RgbImage& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height; ++y) {
    std::string row;
    for (int x = 0; x < image.width; ++x) {
      const auto c = image.pixel(x, y);
      // All colours other than black and white look alike here, so a test that cares which one it
      // is must also ask for the pixel.
      row += c == 0 ? '#' : c == 0xFFFFFF ? '.' : 'o';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(Canvas, BoxesAndLinesOfTheGraphicsWindowsIncludeBothCorners) {
  maps::RgbImage image(8, 5);
  maps::BlockTextPainter text(8, 16);
  maps::Canvas canvas(image, text);
  canvas.frame_box(1, 1, 4, 3, 0);
  // Equal left and right columns still give a box one pixel wide, since both corners are included.
  canvas.fill_box(6, 0, 6, 4, 0x0000FF);
  canvas.draw_line(0, 4, 3, 4, 0);
  EXPECT_EQ(picture(image), (std::vector<std::string>{"......o.", ".####.o.", ".#..#.o.", ".####.o.", "####..o."}));
}

TEST(Canvas, TheLinePatternStartsAgainWithEveryLine) {
  maps::RgbImage image(18, 2);
  maps::BlockTextPainter text(8, 16);
  maps::Canvas canvas(image, text);
  canvas.set_line_pattern(maps::kDottedLine);
  canvas.draw_line(0, 0, 17, 0, 0);
  // The highest bit comes first and the pattern follows the drawing direction: from x = 17
  // leftwards, 17 to 14 are drawn, 13 to 2 are gaps, and after 16 pixels it repeats at 1 and 0.
  // Carried on from the 18 pixels of the line above, it would start with two pixels, not four.
  canvas.set_line_pattern(0xF000);  // four pixels, then twelve gaps
  canvas.draw_line(17, 1, 0, 1, 0);
  EXPECT_EQ(picture(image), (std::vector<std::string>{"#.#.#.#.#.#.#.#.#.", "##............####"}));
}

TEST(Canvas, TheDrawingAreaClipsAndMovesTheOrigin) {
  maps::RgbImage image(6, 4);
  maps::BlockTextPainter text(8, 16);
  maps::Canvas canvas(image, text);
  // The four numbers are two corners, both included: columns 2 to 4 and rows 1 to 2 of the image.
  // Taken as a width of 4, the area would also hold column 5.
  canvas.set_view(2, 1, 4, 2);
  canvas.pixel(0, 0, 0);                // image (2, 1)
  canvas.draw_line(-5, 1, 10, 1, 0);    // only x 2..4 of row 2
  canvas.pixel(3, 0, 0);                // image (5, 1): outside the area
  EXPECT_EQ(canvas.pixel_at(0, 0), 0u);
  canvas.reset_view();
  canvas.pixel(0, 3, 0);
  EXPECT_EQ(picture(image), (std::vector<std::string>{"......", "..#...", "..###.", "#....."}));
}

TEST(Canvas, FloodFillStopsAtTheBorderColourAndTheDrawingArea) {
  maps::RgbImage image(7, 5);
  maps::BlockTextPainter text(8, 16);
  maps::Canvas canvas(image, text);
  canvas.frame_box(0, 0, 4, 4, 0);
  canvas.pixel(2, 2, 0x00FF00);  // another colour inside is filled over
  canvas.flood_fill(1, 1, 0xFF0000, 0);
  EXPECT_EQ(picture(image), (std::vector<std::string>{"#####..", "#ooo#..", "#ooo#..", "#ooo#..", "#####.."}));
  // The picture shows 'o' for the green pixel as well, so this check is what proves it was filled
  // over.
  EXPECT_EQ(image.pixel(2, 2), 0xFF0000u);
  // A seed on the border fills nothing; outside the frame the fill stops at the area's edge.
  canvas.flood_fill(0, 0, 0xFF0000, 0);
  EXPECT_EQ(image.pixel(5, 0), 0xFFFFFFu);
  // The area is column 5 alone, so the seed (0, 2) is image pixel (5, 2). No border colour
  // separates it from column 6, which must stay white because of the area.
  canvas.set_view(5, 0, 5, 4);
  canvas.flood_fill(0, 2, 0x0000FF, 0);
  EXPECT_EQ(picture(image)[2], "#ooo#o.");
  EXPECT_EQ(image.pixel(6, 2), 0xFFFFFFu);

  // Pixels already in the fill colour stop nothing, also under the seed: a
  // line of it across the frame is filled through.
  for (const int seed : {1, 2}) {
    maps::RgbImage split(5, 5);
    maps::Canvas c(split, text);
    c.frame_box(0, 0, 4, 4, 0);
    c.draw_line(2, 1, 2, 3, 0xFF0000);
    c.flood_fill(seed, 2, 0xFF0000, 0);
    EXPECT_EQ(split.pixel(1, 2), 0xFF0000u) << seed;
    EXPECT_EQ(split.pixel(3, 1), 0xFF0000u) << seed;
    EXPECT_EQ(split.pixel(3, 3), 0xFF0000u) << seed;
  }
}

TEST(Canvas, TextCellsOfEightBySixteenPixels) {
  maps::RgbImage image(32, 32);
  maps::BlockTextPainter text(8, 16);
  maps::Canvas canvas(image, text);
  // Rows and columns of text count from 1: row 2 begins at (2 - 1) × 16 = 16 and column 3 at (3 -
  // 1) × 8 = 16.
  canvas.set_text_cell(8, 16);
  canvas.cell_text(2, 3, "x y");
  // Row 2 starts at y 16, column 3 at x 16; the blank's cell is paper.
  EXPECT_EQ(image.pixel(16 + 3, 16 + 5), 0u);
  EXPECT_EQ(image.pixel(24 + 3, 16 + 5), 0xFFFFFFu);
  EXPECT_EQ(image.pixel(3, 5), 0xFFFFFFu);
  // Three bytes but two characters, as C2 B0 encodes the degree sign. The literal is split because
  // C is also a hex digit and would otherwise be read as part of the escape.
  EXPECT_EQ(maps::utf8_characters("\xC2\xB0" "C"), 2);
}

// Where a saved diagram may go: never in the case folder or below it, in
// any letter case; a sibling whose name only starts like it is outside.
TEST(SaveFolder, TheCaseFolderAndItsSubFoldersAreTheCases) {
  testenv::TempDir dir;
  const fs::path work = dir / "PROJECT" / "shade" / "Temporar";
  fs::create_directories(work / "ComfortPlots");
  // Temporar2 begins with the case folder's name, so comparing the paths as plain text would
  // wrongly count it as inside.
  fs::create_directories(dir / "PROJECT" / "shade" / "Temporar2");
  struct Row {
    fs::path target;
    bool within;
  };
  // The targets need not exist, as "sub" shows. Steps up are resolved before comparing:
  // work/../map.bmp begins with the case folder's text, yet lies beside it.
  const Row rows[] = {{work / "map.bmp", true},
                      {work / "ComfortPlots" / "sub" / "map.bmp", true},
                      {dir / "PROJECT" / "shade" / "temporar" / "map.bmp", true},
                      {work / ".." / "Temporar" / "x" / "map.bmp", true},
                      {work, true},
                      {dir / "PROJECT" / "shade" / "Temporar2" / "map.bmp", false},
                      {dir / "PROJECT" / "shade" / "map.bmp", false},
                      {work / ".." / "map.bmp", false}};
  for (const Row& row : rows) {
    EXPECT_EQ(maps::is_within_folder(row.target, work), row.within) << row.target;
    // A trailing slash gives the path an empty last element, which must not change the answer.
    EXPECT_EQ(maps::is_within_folder(row.target, fs::path(work.string() + "/")), row.within) << row.target;
  }
  EXPECT_FALSE(maps::is_within_folder(work / "map.bmp", fs::path()));

  // The dialog's folder: the last one saved to when it exists outside the
  // case, else the home folder.
  testenv::EnvGuard env;
  fs::create_directories(dir / "home");
  // A home folder inside the temporary one keeps the expected results independent of the account
  // that runs the test.
  env.set("HOME", (dir / "home").string());
  fs::create_directories(dir / "kept");
  EXPECT_EQ(maps::save_dialog_start(dir / "kept" / "map.bmp", work), dir / "kept");
  // An existing folder is taken as it is, not replaced by its parent as the path of a file would
  // be.
  EXPECT_EQ(maps::save_dialog_start(dir / "kept", work), dir / "kept");
  EXPECT_EQ(maps::save_dialog_start(work / "map.bmp", work), dir / "home");
  EXPECT_EQ(maps::save_dialog_start(dir / "gone" / "map.bmp", work), dir / "home");
  EXPECT_EQ(maps::save_dialog_start({}, work), dir / "home");
}

}  // namespace
