// luxmap without a display: the layout of the diagram windows, daylight.inp,
// the case reader's notes, the illuminance calculation with its sun
// patches, the scale, the headings, the drawing and the lux table.
#include "luxmap/case_data.h"
#include "luxmap/diagram.h"
#include "luxmap/lux_calc.h"
#include "luxmap/state.h"
#include "maps/view_factor.h"

#include "box_case.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>

namespace {

namespace fs = std::filesystem;
using boxcase::Surface;

// ---- Layout ---------------------------------------------------------------------------

TEST(DiagramLayout, TheRoomsOfTheExamples) {
  // The expected numbers hang together and must be changed as a set: the window height is 16
  // pixels for each text row, and the frame lines map_left and map_right enclose the map, so
  // map_right is map_left + map_width + 1 (75 + 553 + 1 = 629). The same holds for map_top,
  // map_height and map_bottom (80 + 368 + 1 = 449).
  struct Case {
    double x, y;
    double ppm;
    int map_width, map_height, text_rows, window_height, legend_rows, margin_columns, map_left, map_right, map_top,
        map_bottom;
  };
  // Map sizes are cut down to whole pixels, not rounded: 4 m at 553 / 6 pixels per metre is 368.67
  // and gives 368, and 3 m at 55.3 is 165.9 and gives 165. The 4 m square room has a lower scale
  // because its height is the limit there.
  const Case cases[] = {
      {6.0, 4.0, 553.0 / 6.0, 553, 368, 30, 480, 12, 1, 75, 629, 80, 449},
      {4.0, 4.0, 96.25, 385, 385, 31, 496, 12, 11, 159, 545, 80, 466},
      {10.0, 3.0, 55.3, 553, 165, 19, 304, 6, 1, 75, 629, 86, 252},
  };
  for (const Case& c : cases) {
    // The longer side of the room lies across the window. The comparison is strict, so the square
    // room counts as not rotated.
    const bool rotated = c.x > c.y;
    const lux::DiagramLayout m = lux::compute_diagram_layout(c.x, c.y, rotated);
    SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
    EXPECT_NEAR(m.pixels_per_metre, c.ppm, 1e-9);
    EXPECT_EQ(m.map_width, c.map_width);
    EXPECT_EQ(m.map_height, c.map_height);
    EXPECT_EQ(m.text_rows, c.text_rows);
    EXPECT_EQ(m.window_width, 640);
    EXPECT_EQ(m.window_height, c.window_height);
    EXPECT_EQ(m.legend_rows, c.legend_rows);
    EXPECT_EQ(m.left_margin_columns, c.margin_columns);
    EXPECT_EQ(m.map_left, c.map_left);
    EXPECT_EQ(m.map_right, c.map_right);
    EXPECT_EQ(m.map_top, c.map_top);
    EXPECT_EQ(m.map_bottom, c.map_bottom);
    // The room's x axis runs across the map in the rotated layout and along its height otherwise,
    // so x_pixels follows the orientation and not the screen direction.
    EXPECT_EQ(m.x_pixels, rotated ? m.map_width : m.map_height);
  }
  // A room 10 m by 0.3 m is too narrow: its map is 16 pixels high.
  EXPECT_EQ(lux::compute_diagram_layout(10.0, 0.3, true).map_height, 16);
  lux::DiagramLayout m = lux::compute_diagram_layout(6.0, 4.0, true);
  // finish_layout turns the window's size into its highest pixel index, 640 to 639 and 480 to 479.
  // Images for a finished layout therefore need window_width + 1 by window_height + 1 pixels, as
  // in the drawing tests below.
  lux::finish_layout(m);
  EXPECT_EQ(m.window_width, 639);
  EXPECT_EQ(m.window_height, 479);
  EXPECT_DOUBLE_EQ(m.metres_per_pixel, 6.0 / 553.0);
}

TEST(LuxGrid, PointsEveryStepAndTheLastPartialCell) {
  lux::DiagramLayout m = lux::compute_diagram_layout(6.0, 4.0, true);  // 553 x 368
  lux::LuxGrid g;
  ASSERT_TRUE(lux::allocate_lux_grid(g, 10, m));
  // Points stand at pixels 1, 11, ... 551 and one more at the last pixel, 553: 561 / 10 + 1 = 57
  // columns. The last cell is then 551 % 10 + 1 = 2 pixels wide. Down the map the regular points
  // end at 361, the last is at 368, and the last cell is 7 high.
  EXPECT_EQ(g.columns, (10 + 553 - 2) / 10 + 1);
  EXPECT_EQ(g.rows, (10 + 368 - 2) / 10 + 1);
  EXPECT_EQ(g.last_column_width, (553 - 2) % 10 + 1);
  EXPECT_EQ(g.last_row_height, (368 - 2) % 10 + 1);
  // Each point holds six values, one for each direction a surface can face.
  EXPECT_EQ(g.values.size(), static_cast<std::size_t>(g.columns * g.rows * 6));
  ASSERT_TRUE(lux::allocate_lux_grid(g, 1, m));
  EXPECT_EQ(g.columns, 553);
  // A step of zero would divide by zero in the point count. It is refused, and the values of the
  // earlier allocation are dropped so that no stale grid is left behind.
  EXPECT_FALSE(lux::allocate_lux_grid(g, 0, m));
  EXPECT_TRUE(g.values.empty());
}

// ---- daylight.inp ------------------------------------------------------------------------

std::int32_t valueAt(const std::string& bytes, std::size_t offset) {
  // Reads four bytes with the lowest first, whatever the byte order of the machine. The sum is
  // unsigned, so shifting into the top bit is well defined, and the cast to unsigned char keeps a
  // byte above 127 from spreading its sign over the higher bytes.
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

// The record is 60 values of four bytes, so value n of the file stands at byte 4 * (n - 1). The
// test gives fields at both ends of the arrays distinct values so that a shifted or swapped field
// shows up.
TEST(DaylightInp, TheRecordHoldsTwoHundredFortyBytesInItsOrder) {
  lux::DaylightParameters p;
  p.side = 2;
  p.draw_grid = -1;
  p.own_colors[0] = {1, 2, 3};
  p.own_colors[9] = {7, 8, 9};
  p.own_color_level = 4;
  p.own_grays[9] = 250;
  p.own_gray_level = 6;
  p.efficacy_diffuse_cloudy = 99;
  const std::string record = lux::encode_parameters(p);
  ASSERT_EQ(record.size(), 240u);
  EXPECT_EQ(valueAt(record, 0), 2);
  EXPECT_EQ(valueAt(record, 8), 9);
  EXPECT_EQ(valueAt(record, 24), -1);
  EXPECT_EQ(valueAt(record, 32), 100);
  EXPECT_EQ(valueAt(record, 52), 10);
  EXPECT_EQ(valueAt(record, 56), 1);
  EXPECT_EQ(valueAt(record, 64), 3);
  // The own colours start at byte 56 with three values for each level, so level 10 begins at 56 +
  // 9 * 12 = 164. The grays start at 180 with one value for each level, which puts level 10 at 180
  // + 9 * 4 = 216.
  EXPECT_EQ(valueAt(record, 164), 7);
  EXPECT_EQ(valueAt(record, 172), 9);
  EXPECT_EQ(valueAt(record, 176), 4);
  EXPECT_EQ(valueAt(record, 180), 75);
  EXPECT_EQ(valueAt(record, 216), 250);
  EXPECT_EQ(valueAt(record, 220), 6);
  EXPECT_EQ(valueAt(record, 224), 200);
  EXPECT_EQ(valueAt(record, 228), 103);
  EXPECT_EQ(valueAt(record, 232), 146);
  EXPECT_EQ(valueAt(record, 236), 99);
  // The file frames the record with its length before and after.
  const std::string file = lux::parameter_file_bytes(p);
  ASSERT_EQ(file.size(), 248u);
  // Four bytes of length, 240 of record and four of length again make 248. The closing length
  // therefore starts at byte 244, and parameter_record has to strip both before decoding.
  EXPECT_EQ(valueAt(file, 0), 240);
  EXPECT_EQ(valueAt(file, 244), 240);
  EXPECT_EQ(file.substr(4, 240), record);
  lux::DaylightParameters back;
  ASSERT_TRUE(lux::decode_parameters(lux::parameter_record(file), back));
  EXPECT_EQ(lux::encode_parameters(back), record);
}

// Keeps the three results of one read together: the values, the ranges they were fitted to and the
// report of what happened. The values start from the defaults, which is what a field keeps when
// the file gives nothing for it.
struct ReadCase {
  lux::DaylightParameters p;
  lux::ParameterRanges ranges;
  lux::ParameterRead read;
};

// Each read uses the same 6 m by 4 m layout, so the upper limit of the step is the same in the
// tests that call this, while the room height and the number of days vary. The page size for the
// days changes from 1 to 10 at 31 days, the same limit the case reader uses.
ReadCase readBack(const fs::path& file, double roomHeight, int days) {
  ReadCase r;
  const lux::DiagramLayout m = lux::compute_diagram_layout(6.0, 4.0, true);  // map height 368
  r.read = lux::read_daylight_parameters(file, r.p, r.ranges, roomHeight, days, days < 31 ? 1 : 10, m);
  return r;
}

TEST(DaylightInp, ReadBackIntoTheRangesOfTheRoom) {
  testenv::TempDir dir;
  const fs::path file = dir / "daylight.inp";
  // Missing: created empty, the defaults with the room's step and level.
  ReadCase fresh = readBack(file, 2.7, 365);
  EXPECT_FALSE(fresh.read.existed);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 0u);
  // The highest level is one decimetre below the ceiling: 2.7 m gives 27 - 1 = 26, and the 0.8 m
  // room further down gives 8 - 1 = 7.
  EXPECT_EQ(fresh.ranges.level.maximum, 26);
  EXPECT_EQ(fresh.p.level_dm, 8);
  // A tenth of the map height in whole pixels, 368 / 10 = 36. The file itself may hold up to 38,
  // which is why a stored step can still lie beyond the room's range.
  EXPECT_EQ(fresh.ranges.step.maximum, 36);
  EXPECT_EQ(fresh.p.step_pixels, 27);
  EXPECT_EQ(fresh.ranges.step.page, 1);
  EXPECT_EQ(fresh.ranges.level.page, 5);
  EXPECT_EQ(fresh.p.side, 3);
  EXPECT_EQ(fresh.p.hour_of_day, 9);

  // The day and the step beyond this room's come back inside its range; the
  // level never survives; every other value is taken as written.
  lux::DaylightParameters out;
  out.side = 6;
  out.hour_of_day = 24;
  out.day_index = 200;
  out.level_dm = 20;
  out.step_pixels = 38;
  out.grid_distance_dm = 50;
  out.tvis_tsol_ratio = 500;
  out.own_minimum = 200999;
  out.own_first_step = 20999;
  out.own_step_factor = 80;
  out.clear_sky_level = 400;
  ASSERT_TRUE(lux::write_daylight_parameters(file, out));
  // A lower room with fewer days than the values were written for. Day 200 becomes 31 and step 38
  // becomes 36; the level comes back as 7 and not as the 20 in the file.
  ReadCase back = readBack(file, 0.8, 31);
  ASSERT_TRUE(back.read.complete);
  EXPECT_TRUE(back.read.problems.empty());
  EXPECT_EQ(back.p.side, 6);
  EXPECT_EQ(back.p.hour_of_day, 24);
  EXPECT_EQ(back.p.day_index, 31);
  EXPECT_EQ(back.ranges.level.maximum, 7);
  EXPECT_EQ(back.p.level_dm, 7);
  EXPECT_EQ(back.p.step_pixels, 36);
  EXPECT_EQ(back.p.grid_distance_dm, 50);
  EXPECT_EQ(back.p.tvis_tsol_ratio, 500);
  EXPECT_EQ(back.p.own_minimum, 200999);
  EXPECT_EQ(back.p.own_first_step, 20999);
  EXPECT_EQ(back.p.own_step_factor, 80);
  EXPECT_EQ(back.p.clear_sky_level, 400);
  EXPECT_EQ(back.ranges.day.page, 10);

  // A short record: what it holds is read, the rest keeps its value, nothing is clamped.
  out.side = 5;
  out.day_index = 200;
  out.hour_of_day = 1;
  // Four bytes of leading length and three values of four bytes, so the file ends after side,
  // day_index and hour_of_day. Both the remaining values and the closing length are absent.
  std::string shortFile = lux::parameter_file_bytes(out).substr(0, 4 + 12);
  testenv::writeRaw(file, shortFile);
  ReadCase partial = readBack(file, 2.7, 365);
  EXPECT_FALSE(partial.read.complete);
  // A record that ends early is reported by complete alone. The problems list is for values
  // outside their range, so a caller has to look at both.
  EXPECT_TRUE(partial.read.problems.empty());
  EXPECT_EQ(partial.p.side, 5);
  EXPECT_EQ(partial.p.day_index, 200);
  EXPECT_EQ(partial.p.hour_of_day, 1);
  EXPECT_EQ(partial.p.step_pixels, 27) << "the default step";
  EXPECT_EQ(partial.p.level_dm, 8);
}

// Values the dialogs never set are refused, each named with the file, its
// place in the record and the range, and then no value of the file is taken.
TEST(DaylightInp, ValuesOutsideTheirRangeAreListedAndNoneIsTaken) {
  testenv::TempDir dir;
  const fs::path file = dir / "daylight.inp";
  // The member pointer lets one loop damage a different field each time while the others stay at
  // their defaults. That is why exactly one problem is expected for each case.
  struct Case {
    std::int32_t lux::DaylightParameters::*field;
    std::int32_t value;
    const char* problem;
  };
  using P = lux::DaylightParameters;
  // These limits are those of the file and do not depend on the room: day_index may go up to 366
  // and step_pixels up to 38 even where the room allows less. Such values are accepted and fitted
  // to the room later, whereas the ones listed here reject the whole record.
  const Case cases[] = {
      {&P::side, 0, "value 1 (side) 0 is outside 1 to 6"},
      {&P::side, 7, "value 1 (side) 7 is outside 1 to 6"},
      {&P::day_index, 367, "value 2 (day_index) 367 is outside 1 to 366"},
      {&P::hour_of_day, 25, "value 3 (hour_of_day) 25 is outside 1 to 24"},
      {&P::step_pixels, 39, "value 4 (step_pixels) 39 is outside 1 to 38"},
      {&P::step_pixels, std::numeric_limits<std::int32_t>::min(),
       "value 4 (step_pixels) -2147483648 is outside 1 to 38"},
      {&P::draw_grid, 2, "value 7 (draw_grid) 2 is outside -1 to 1"},
      {&P::grid_distance_dm, 0, "value 8 (grid_distance_dm) 0 is outside 1 to 50"},
      {&P::tvis_tsol_ratio, 501, "value 9 (tvis_tsol_ratio) 501 is outside 5 to 500"},
      {&P::color_scale, 5, "value 10 (color_scale) 5 is outside 1 to 4"},
      {&P::value_scale, -1, "value 11 (value_scale) -1 is outside 1 to 3"},
      {&P::own_minimum, 201000, "value 12 (own_minimum) 201000 is outside 0 to 200999"},
      {&P::own_first_step, -1, "value 13 (own_first_step) -1 is outside 0 to 20999"},
      {&P::own_step_factor, 9, "value 14 (own_step_factor) 9 is outside 10 to 80"},
      {&P::own_color_level, 11, "value 45 (own_color_level) 11 is outside 1 to 10"},
      {&P::own_gray_level, 0, "value 56 (own_gray_level) 0 is outside 1 to 10"},
      {&P::clear_sky_level, 401, "value 57 (clear_sky_level) 401 is outside 0 to 400"},
      {&P::efficacy_direct, 2143289344, "value 58 (efficacy_direct) 2143289344 is outside 0 to 200"},  // a NaN's bits
      {&P::efficacy_diffuse_cloudy, -1, "value 60 (efficacy_diffuse_cloudy) -1 is outside 0 to 200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    lux::DaylightParameters out;
    out.*c.field = c.value;
    ASSERT_TRUE(lux::write_daylight_parameters(file, out));
    ReadCase back = readBack(file, 2.7, 365);
    EXPECT_FALSE(back.read.complete);
    ASSERT_EQ(back.read.problems.size(), 1u);
    // The whole text is compared, so the wording, the value's one-based place in the record and
    // the printed range are all fixed by this test.
    EXPECT_EQ(back.read.problems[0], file.string() + ", record 1, " + c.problem);
    EXPECT_NE(back.p.*c.field, c.value) << "not taken";
  }
  // An own colour and an own gray beyond 255, both listed.
  lux::DaylightParameters out;
  // Blue of level 10 is value 15 + 9 * 3 + 2 = 44, counting from the first own colour at value 15.
  // The first gray is value 46, after own_color_level at 45. The problems come in the order of the
  // record.
  out.own_colors[9][2] = 256;
  out.own_grays[0] = -1;
  ASSERT_TRUE(lux::write_daylight_parameters(file, out));
  ReadCase back = readBack(file, 2.7, 365);
  ASSERT_EQ(back.read.problems.size(), 2u);
  EXPECT_NE(back.read.problems[0].find("value 44 (own_colors level 10 blue) 256 is outside 0 to 255"),
            std::string::npos);
  EXPECT_NE(back.read.problems[1].find("value 46 (own_grays level 1) -1 is outside 0 to 255"), std::string::npos);
}

TEST(DiagramSlots, EqualDiagramsAsTheParameterDialogComparesThem) {
  lux::DaylightParameters p;
  const auto colours = *lux::scale_colours(p);
  lux::DiagramSlot slot;
  // A slot that has not been recorded equals no diagram, not even one with the default parameters.
  EXPECT_FALSE(lux::slot_equals(slot, p, colours));
  lux::record_slot(slot, p, colours);
  EXPECT_TRUE(lux::slot_equals(slot, p, colours));
  lux::DaylightParameters q = p;
  q.grid_distance_dm = 20;  // grid lines off: the distance does not count
  EXPECT_TRUE(lux::slot_equals(slot, q, colours));
  // With the grid lines on, both the switch and the distance differ from the recorded diagram.
  q.draw_grid = -1;
  EXPECT_FALSE(lux::slot_equals(slot, q, colours));
  q = p;
  q.color_scale = 3;  // an own colour scale equal to the default one
  // The colours that result are compared and not the number of the colour scale, so two different
  // settings that draw the same picture count as equal.
  EXPECT_TRUE(lux::slot_equals(slot, q, *lux::scale_colours(q)));
  q.own_minimum = 500;  // own scale values count only for an own scale
  EXPECT_TRUE(lux::slot_equals(slot, q, colours));
  q.side = 1;
  EXPECT_FALSE(lux::slot_equals(slot, q, colours));
  q = p;
  q.draw_contours = 1;  // any value with its lowest bit set is true
  EXPECT_FALSE(lux::slot_equals(slot, q, colours));
  EXPECT_EQ(lux::pack_gray(255), 0xFFFFFFu);
  EXPECT_EQ((*lux::scale_colours(q))[0], lux::pack_rgb(0, 0, 127));
  // A scale number outside the known ones yields no colours, so the result has to be tested before
  // it is dereferenced. The other calls here use valid numbers and skip that test.
  q.color_scale = 7;
  EXPECT_FALSE(lux::scale_colours(q));
}

// ---- Case data ------------------------------------------------------------------------------

struct ReadResult {
  lux::DaylightCase c;
  lux::CaseNotes notes;
};

// Reads the room first and the hours second. The second file is left alone when the first one
// failed or gave no days, because the dates are read for the day count found in the first. The
// tests write Comfort.GGG while this asks for comfort.ggg, so the file has to be found regardless
// of case.
void readCase(const fs::path& folder, ReadResult& r) {
  lux::read_daylight_case(folder / "comfort.ggg", folder, r.c, r.notes);
  if (r.notes.fatal.empty() && r.c.room.day_count > 0) lux::read_daylight_dates(folder / "comfort.ddd", r.c, r.notes);
}

// One hour in which each surface sends out the same radiation and the air is at 21 degrees. The
// direct radiation and the sun's direction keep the record's defaults; a test that wants a beam
// sets them afterwards. The number of surfaces must match the room that the hour is used with.
comfort::ComfortHourRecord hourOf(int surfaces, int month, int day, int hour, double radiation) {
  comfort::ComfortHourRecord r;
  r.month = static_cast<std::int16_t>(month);
  r.day_of_month = static_cast<std::int16_t>(day);
  r.hour_of_day = static_cast<std::int16_t>(hour);
  r.air_temperature = 21;
  r.surfaces.assign(static_cast<std::size_t>(surfaces), comfort::SurfaceHour{radiation, 21.0, 0.0});
  return r;
}

TEST(DaylightCase, TitleOrientationLabelsAndOpenings) {
  testenv::TempDir dir;
  auto surfaces = boxcase::roomWithWindow();
  // Days from 5 January on; the last is 31 December.
  const int days = 2;
  std::string ggg = boxcase::ggg_text(surfaces, days, 0.0, "");
  testenv::writeRaw(dir / "Comfort.GGG", ggg);
  testenv::writeRaw(dir / "Comfort.DDD", boxcase::ddd_bytes(days, [&](int d, int h) {
                      return d == 1 ? hourOf(7, 1, 5, h, 0) : hourOf(7, 12, 31, h, 0);
                    }));
  ReadResult r;
  readCase(dir.path(), r);
  EXPECT_EQ(r.notes.fatal, "");
  EXPECT_TRUE(r.notes.notes.empty());
  EXPECT_EQ(r.c.room.case_title, dir.path().string()) << "a blank title gives the case folder";
  EXPECT_TRUE(r.c.room.map_rotated);
  // For each side, numbered from 1, the entry names the title to show in this orientation. Side 4
  // takes entry 1, which is the left side in the rotated layout.
  EXPECT_EQ(r.c.side_title_index, (std::array<int, 6>{2, 3, 6, 1, 4, 5}));
  EXPECT_EQ(lux::side_title(r.c, 4), "Illuminance at Left Side");
  // Labels are padded with blanks to eight characters, so a comparison has to include the blanks.
  EXPECT_EQ(r.c.day_labels, (std::vector<std::string>{"Jan 5   ", "Dec 31  "}));
  EXPECT_EQ(r.c.day_page, 1);
  // The parent is the wall's number counted from 1, while the list is indexed from 0: the window
  // at index 1 belongs to the wall at index 0. A parent of 0 means that the surface lies in no
  // wall.
  EXPECT_EQ(r.c.room.surfaces[1].parent, 1) << "the window in the ten-corner wall";
  EXPECT_EQ(r.c.room.surfaces[1].facing, 1);
  EXPECT_DOUBLE_EQ(r.c.room.room_height, 2.7);
}

// Goes through the limits of the case reader one at a time, rewriting the same file. Notes leave a
// case that can still be inspected, while fatal is set for a file that cannot be opened or parsed.
TEST(DaylightCase, NotesAreCollectedAndOnlyAMissingFileEndsAtOnce) {
  testenv::TempDir dir;
  auto write = [&](const std::vector<Surface>& s, int days) {
    testenv::writeRaw(dir / "Comfort.GGG", boxcase::ggg_text(s, days));
  };
  // Each call starts with an empty result, so notes from an earlier version of the file cannot
  // leak into the next check.
  auto notesOf = [&]() {
    ReadResult r;
    lux::read_daylight_case(dir / "comfort.ggg", dir.path(), r.c, r.notes);
    return r;
  };
  {
    ReadResult r;
    lux::read_daylight_case(dir / "comfort.ggg", dir.path(), r.c, r.notes);
    EXPECT_EQ(r.notes.fatal.rfind("Can't open ", 0), 0u);
  }
  auto box = boxcase::box({0, 0, 0}, {5, 3.6, 2.7});
  write(box, 30);
  EXPECT_EQ(notesOf().c.day_page, 1);
  write(box, 31);
  EXPECT_EQ(notesOf().c.day_page, 10);
  // More days than a leap year holds are cut to 366 and reported, and reading goes on with the
  // reduced count.
  write(box, 400);
  ReadResult many = notesOf();
  EXPECT_EQ(many.c.day_page, 10);
  EXPECT_EQ(many.c.room.day_count, 366);
  EXPECT_EQ(many.notes.notes, std::vector<std::string>{" More than 366 days not allowed"});

  // 37 surfaces is one too many. The list of 36 below must pass without a note, so the two checks
  // pin the limit from both sides.
  std::vector<Surface> tooMany(37, box[0]);
  write(tooMany, 1);
  EXPECT_EQ(notesOf().notes.notes, std::vector<std::string>{"Too many surfaces, sdim must be increased"});
  std::vector<Surface> enough = box;
  while (enough.size() < 36) enough.push_back(boxcase::rectangle(0, 5, {0, 0}, {1, 1}));
  write(enough, 1);
  EXPECT_TRUE(notesOf().notes.notes.empty());

  // A window of six corners followed by a surface; a line (flat on two axes).
  auto odd = box;
  odd[0] = boxcase::rectangle(0, 5, {0, 0}, {3.6, 2.7}, 6, 0, 6);
  odd.insert(odd.begin() + 1, boxcase::rectangle(0, 5, {1, 1}, {2, 2}, 6, 0));
  // All four corners share x = 0 and y = 0, so the shape has no area and no single axis it is flat
  // on. Its direction cannot be determined.
  Surface line;
  line.corners = {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}};
  odd.push_back(line);
  write(odd, 1);
  ReadResult r = notesOf();
  EXPECT_EQ(r.notes.notes,
            (std::vector<std::string>{"Window around a hole is illegal", "Surface direction problem"}));
  // The refused window is not attached to a wall; its parent stays 0.
  EXPECT_EQ(r.c.room.surfaces[1].parent, 0);

  // A surface of more corners than the buffer holds is refused with a note.
  auto wide = box;
  wide[0] = boxcase::rectangle(0, 5, {0, 0}, {3.6, 2.7}, 1, 1, 11);
  write(wide, 1);
  const ReadResult refused = notesOf();
  // This must be an ASSERT, since the next line reads the first note and an empty list would be
  // read out of bounds.
  ASSERT_EQ(refused.notes.notes.size(), 1u);
  EXPECT_EQ(refused.notes.notes[0].rfind("Too many corners in surface 1", 0), 0u);

  // Text where a number belongs stops the program, naming file and line.
  testenv::writeRaw(dir / "Comfort.GGG", "Title\r\n 1 0.0 x\r\n");
  const ReadResult broken = notesOf();
  EXPECT_NE(broken.notes.fatal.find("Error reading"), std::string::npos);
  EXPECT_NE(broken.notes.fatal.find("record 2"), std::string::npos) << broken.notes.fatal;
}

// ---- Calculation --------------------------------------------------------------------------

// Closed-form view factors from a small plane element (the catalogue's
// cases): to a rectangle parallel to it at distance c with one corner on
// the element's normal and sides a and b, and to a rectangle perpendicular
// to its plane at distance b, of length l from the normal's foot along the
// planes' line of intersection and height h above the element's plane.
// Both are odd in the signed side along the plane, so a rectangle anywhere
// is a sum of four corner rectangles.
constexpr double kPi = 3.141592653589793;
// The value for one quadrant. With a and b both growing without limit it tends to 1/4, so four
// quadrants together give the full view factor of 1. The distance c must be greater than zero.
double parallelCorner(double a, double b, double c) {
  const double A = a / c, B = b / c, ra = std::sqrt(1 + A * A), rb = std::sqrt(1 + B * B);
  return (A / ra * std::atan(B / ra) + B / rb * std::atan(A / rb)) / (2 * kPi);
}
// Adds and subtracts the corner rectangles that reach to each of the four corners. Because the
// corner value changes sign with a and with b, this also works when the element's normal passes
// through the rectangle: for -1 to 1 on both axes the four terms add up to four times the corner
// value at (1, 1).
double parallelRectangle(double u1, double u2, double v1, double v2, double c) {
  return parallelCorner(u2, v2, c) - parallelCorner(u1, v2, c) - parallelCorner(u2, v1, c) +
         parallelCorner(u1, v1, c);
}
// The height enters only as its square, so a negative h would count like a positive one. Callers
// must cut off what lies below the element's plane themselves and pass 0 as the lower height. At h
// = 0 the two terms cancel and the result is 0. The distance b must be greater than zero.
double perpendicularCorner(double b, double l, double h) {
  const double r = std::sqrt(b * b + h * h);
  return (std::atan(l / b) - b / r * std::atan(l / r)) / (2 * kPi);
}
double perpendicularRectangle(double b, double l1, double l2, double h1, double h2) {
  return perpendicularCorner(b, l2, h2) - perpendicularCorner(b, l1, h2) - perpendicularCorner(b, l2, h1) +
         perpendicularCorner(b, l1, h1);
}

// A case in memory: the room and layout made as the start-up makes them.
struct Room {
  lux::DaylightCase c;
  lux::DiagramLayout layout;
  lux::LuxCalculation calc;
  lux::DaylightParameters p;
};

// Writes the case to disk and reads it back, so the room under test has gone through the real
// reader. No hours or dates are read: day labels stay unset, and a test that prints or draws a
// date must supply them.
void makeRoom(Room& r, const std::vector<Surface>& surfaces, const fs::path& folder, int days = 1) {
  testenv::writeRaw(folder / "Comfort.GGG", boxcase::ggg_text(surfaces, days));
  lux::CaseNotes notes;
  lux::read_daylight_case(folder / "Comfort.GGG", folder, r.c, notes);
  // A failed ASSERT leaves only this helper and not the calling test, which then goes on with a
  // half-filled room. Later failures in the same test may just follow from this one.
  ASSERT_EQ(notes.fatal, "");
  ASSERT_TRUE(notes.notes.empty());
  r.layout = lux::compute_diagram_layout(r.c.room.room_length, r.c.room.room_width, r.c.room.map_rotated);
  lux::finish_layout(r.layout);
}

// The order counts: the grid is allocated for the step and the finished layout, then filled from
// the hour, and the lighting factors come last because they depend on the hour's direct radiation.
// The grid holds radiation; the factors turn it into lux when a pixel is read, so they can be set
// again without a new calculation.
void calculate(Room& r, const comfort::ComfortHourRecord& hour, int step) {
  r.p.step_pixels = step;
  ASSERT_TRUE(lux::allocate_lux_grid(r.calc.grid, step, r.layout));
  r.calc.hour = hour;
  lux::calculate_lux_grid(r.calc, r.c.room, r.p, r.layout);
  lux::set_factors(r.calc, r.p);
}

// In a closed room the view factors add up to 1, so with equal radiation from each surface a point
// receives exactly that radiation wherever it is and whichever way it faces. This checks the sum
// of the view factors without needing their single values.
TEST(LuxCalculation, AClosedBoxOfUniformRadiationIsLitEvenlyFromEverySide) {
  testenv::TempDir dir;
  Room r;
  makeRoom(r, boxcase::box({0, 0, 0}, {5, 3.6, 2.7}), dir.path());
  r.p.tvis_tsol_ratio = 80;
  calculate(r, hourOf(6, 6, 21, 12, 10.0), 20);
  // Cloudy (no beam): E = tvis x K_diff x R everywhere, for every direction.
  const double expected = 0.8 * 121 * 10.0;
  for (int side = 1; side <= 6; ++side)
    for (int c : {1, 100, r.layout.map_width})
      for (int row : {1, 77, r.layout.map_height})
        EXPECT_NEAR(lux::pixel_illuminance(r.calc, r.layout, side, c, row), expected, 1e-6)
            << side << " " << c << " " << row;
  // The maxima are kept as radiation, before the factors. That gives 10 here, while
  // diagram_maximum returns 0.8 * 121 * 10 = 968 lux.
  for (double m : r.calc.diffuse_maximum) EXPECT_NEAR(m, 10.0, 1e-9);
  for (double m : r.calc.direct_maximum) EXPECT_EQ(m, 0.0);
  EXPECT_TRUE(r.calc.patches.empty());
  EXPECT_NEAR(lux::diagram_maximum(r.calc, 3), expected, 1e-6);
}

TEST(LuxCalculation, SunPatchOfAWindowAtTheRoomsMaximumX) {
  testenv::TempDir dir;
  Room r;
  makeRoom(r, boxcase::roomWithWindow(), dir.path());  // window at x = 6, y 1..3, z 1..2.2
  comfort::ComfortHourRecord hour = hourOf(7, 6, 21, 12, 0.0);
  hour.direct_radiation = 500;
  // The direction towards the sun as a unit vector. For each metre of height the beam moves 0.6 /
  // 0.8 = 0.75 m along x, and nothing along y.
  hour.sun_direction = {0.6, 0.0, 0.8};
  hour.surfaces[1].direct_transmittance = 0.7;
  r.p.level_dm = 5;  // below the sill
  calculate(r, hour, 30);
  ASSERT_EQ(r.calc.patches.size(), 1u);
  const lux::DaylightSunPatch& patch = r.calc.patches[0];
  const double mpp = r.layout.metres_per_pixel;
  // Heights of the window's edges above the plane at 0.5 m: 0.5 m and 1.7 m. The patch therefore
  // reaches from x = 6 - 0.375 = 5.625 to x = 6 - 1.275 = 4.725, with y unchanged from 1 to 3.
  const double sill = 1.0 - 0.5, head = 2.2 - 0.5;
  const std::array<double, 4> x{6 - 0.75 * sill, 6 - 0.75 * sill, 6 - 0.75 * head, 6 - 0.75 * head};
  const std::array<double, 4> y{1, 3, 3, 1};
  for (std::size_t k = 0; k < 4; ++k) {
    // Corners are rounded to whole pixels, so they may be off by up to half a pixel. The small
    // addition allows for rounding in the arithmetic at exactly one half.
    EXPECT_NEAR(patch.quad.x[k], x[k], mpp / 2 + 1e-12) << k;
    EXPECT_NEAR(patch.quad.y[k], y[k], mpp / 2 + 1e-12) << k;
    EXPECT_DOUBLE_EQ(std::round(patch.quad.x[k] / mpp) * mpp, patch.quad.x[k]) << "snapped to pixels";
  }
  // The beam behind the glass is 350. A surface facing +x gets 0.6 of it, 210, and one facing up
  // gets 0.8, 280. Directions turned away from the sun get exactly zero and not a negative amount.
  const double e = 500 * 0.7;
  EXPECT_NEAR(patch.direct[0], 0.6 * e, 1e-9);
  EXPECT_NEAR(patch.direct[2], 0.8 * e, 1e-9);
  EXPECT_EQ(patch.direct[3], 0.0);
  EXPECT_EQ(patch.direct[5], 0.0);
  EXPECT_NEAR(r.calc.direct_maximum[2], 0.8 * e, 1e-9);
  // Inside the patch the beam adds its term; a point on its edge gets none.
  const int gx = static_cast<int>(5.2 / mpp), gy = static_cast<int>(2.0 / mpp);
  EXPECT_NEAR(lux::sun_patch_direct(r.calc, r.layout, 3, gx, gy), 0.8 * e, 1e-9);
  EXPECT_EQ(lux::sun_patch_direct(r.calc, r.layout, 3, static_cast<int>(std::lround(patch.quad.x[0] / mpp)), gy), 0.0);
  // This point has the same y as the one inside the patch but x = 2 m, well short of the patch's
  // near edge at 4.725 m.
  EXPECT_EQ(lux::sun_patch_direct(r.calc, r.layout, 3, static_cast<int>(2.0 / mpp), gy), 0.0);
  // A clear sky (beam at the clear-sky level or above) uses the clear-sky efficacy.
  EXPECT_EQ(r.calc.k_diffuse, 146);
  // Changing the level and calling set_factors is enough to switch between the two efficacies; the
  // grid and the patches stay as they are.
  r.p.clear_sky_level = 500;
  lux::set_factors(r.calc, r.p);
  EXPECT_EQ(r.calc.k_diffuse, 146) << "equal to the level counts as clear";
  r.p.clear_sky_level = 501;
  lux::set_factors(r.calc, r.p);
  EXPECT_EQ(r.calc.k_diffuse, 121);

  // The plane above the window's head, or the sun behind the wall: no patch.
  r.p.level_dm = 23;
  calculate(r, hour, 30);
  EXPECT_TRUE(r.calc.patches.empty());
  r.p.level_dm = 5;
  // With a negative x the sun stands on the other side of the room, so no beam can enter through a
  // window at x = 6.
  hour.sun_direction = {-0.6, 0.0, 0.8};
  calculate(r, hour, 30);
  EXPECT_TRUE(r.calc.patches.empty());
  hour.sun_direction = {0.6, 0.0, 0.8};
  // A beam of zero must leave no patch even though the geometry would give one. The maxima must
  // also be cleared and not carry over from the first calculation.
  hour.direct_radiation = 0;
  calculate(r, hour, 30);
  EXPECT_TRUE(r.calc.patches.empty());
  for (double m : r.calc.direct_maximum) EXPECT_EQ(m, 0.0);
}

TEST(LuxCalculation, AWindowsShareIsTakenOutOfItsWallAndTheRecalculationRule) {
  testenv::TempDir dir;
  Room r;
  makeRoom(r, boxcase::roomWithWindow(), dir.path());
  // Only the window sends light: facing +x, a point sees it through the wall's hole.
  comfort::ComfortHourRecord hour = hourOf(7, 6, 21, 12, 0.0);
  hour.surfaces[1].surface_radiation = 100;
  r.p.level_dm = 15;
  calculate(r, hour, 1);
  EXPECT_TRUE(r.p.step_pixels == 1);
  const lux::LuxGrid& g = r.calc.grid;
  // Grid indices start at 1 and column g.columns is the point next to the wall at x = 6.
  EXPECT_GT(g.at(g.columns, g.rows / 2, 1), g.at(1, g.rows / 2, 1)) << "near the window more light";
  EXPECT_GT(g.at(1, g.rows / 2, 1), 0.0);
  EXPECT_EQ(g.at(1, 1, 4), 0.0) << "facing away from the window";
  // Step 1: every map pixel reads its own grid value.
  EXPECT_DOUBLE_EQ(lux::pixel_illuminance(r.calc, r.layout, 1, 10, r.layout.map_height - 20 + 1),
                   r.calc.tvis_factor * r.calc.k_diffuse * g.at(10, 20, 1));
  // Against the closed-form view factors, at points of rows that helper
  // threads and the calling thread calculate: facing +x the window is a
  // rectangle parallel to the element, facing up one perpendicular to it
  // (only its part above the plane at 1.5 m counts).
  const double mpp = r.layout.metres_per_pixel;
  for (const std::array<int, 2> ij : {std::array<int, 2>{10, 20}, {g.columns, g.rows}, {300, 1}}) {
    // Point i lies at i pixels from the origin, except that the last one is held one pixel inside
    // the wall. At 553 pixels it would lie on the wall itself, where the distance 6 - x is zero
    // and the closed forms break down.
    const double x = ij[0] < g.columns ? ij[0] * mpp : 6.0 - mpp;
    const double y = ij[1] < g.rows ? ij[1] * mpp : 4.0 - mpp;
    // The window is given relative to the point: y from 1 - y to 3 - y, and z from -0.5 to 0.7
    // because the plane is at 1.5 m. The factor 100 is the window's radiation, as the other
    // surfaces send none.
    EXPECT_NEAR(g.at(ij[0], ij[1], 1), 100 * parallelRectangle(1 - y, 3 - y, 1 - 1.5, 2.2 - 1.5, 6 - x), 1e-10)
        << ij[0] << " " << ij[1];
    EXPECT_NEAR(g.at(ij[0], ij[1], 3), 100 * perpendicularRectangle(6 - x, 1 - y, 3 - y, 0.0, 2.2 - 1.5), 1e-10)
        << ij[0] << " " << ij[1];
  }
  // The wall around the window keeps its whole view factor less the window's.
  std::vector<double> f(7);
  maps::surface_view_factors({5.9, 2.0, 1.5}, 1, r.c.room.surfaces, f);
  const double window = parallelRectangle(-1, 1, -0.5, 0.7, 0.1);
  // The point is 0.1 m in front of the middle of the wall. The whole wall spans 4 m by 2.7 m, seen
  // from there as -2 to 2 and -1.5 to 1.2; the window's part must be subtracted once, or its area
  // would be counted for both surfaces.
  EXPECT_NEAR(f[1], window, 1e-12);
  EXPECT_NEAR(f[0], parallelRectangle(-2, 2, -1.5, 1.2, 0.1) - window, 1e-12);
  // The same level, step, day and hour need no new calculation; another side does not count.
  EXPECT_FALSE(lux::needs_calculation(r.calc, r.p));
  // One calculation fills the grid for all six sides and the efficacies are applied afterwards, so
  // neither change makes the stored values stale. The hour does, because it brings other
  // radiation.
  r.p.side = 5;
  r.p.efficacy_direct = 50;
  EXPECT_FALSE(lux::needs_calculation(r.calc, r.p));
  r.p.hour_of_day = 13;
  EXPECT_TRUE(lux::needs_calculation(r.calc, r.p));
}

// The grid is filled by hand with values that rise evenly along each axis, so linear interpolation
// must give exact results and any mix-up of rows and columns shows as thousands against tens.
TEST(LuxCalculation, InterpolationBetweenThePoints) {
  testenv::TempDir dir;
  Room r;
  makeRoom(r, boxcase::box({0, 0, 0}, {6, 4, 2.7}), dir.path());
  r.p.step_pixels = 10;
  ASSERT_TRUE(lux::allocate_lux_grid(r.calc.grid, 10, r.layout));
  lux::LuxGrid& g = r.calc.grid;
  for (int j = 1; j <= g.rows; ++j)
    for (int i = 1; i <= g.columns; ++i) g.at(i, j, 3) = 10.0 * i + 1000.0 * j;
  // With both factors at 1 the illuminance read for a pixel is the grid value itself.
  r.calc.tvis_factor = 1;
  r.calc.k_diffuse = 1;
  // Map rows count down from the top while grid rows count up from the room's origin. Map row H is
  // therefore grid pixel 1, and H - 5 is grid pixel 6, half way between rows 1 and 2.
  const int H = r.layout.map_height;
  // Grid pixel gx 1 is point 1, gx 11 point 2, gx 6 half way.
  EXPECT_DOUBLE_EQ(lux::pixel_illuminance(r.calc, r.layout, 3, 1, H), 10 + 1000);
  EXPECT_DOUBLE_EQ(lux::pixel_illuminance(r.calc, r.layout, 3, 11, H), 20 + 1000);
  EXPECT_DOUBLE_EQ(lux::pixel_illuminance(r.calc, r.layout, 3, 6, H - 5), 15 + 1500);
  // The last point of an axis stands at its last pixel.
  EXPECT_DOUBLE_EQ(lux::pixel_illuminance(r.calc, r.layout, 3, r.layout.x_pixels, H), 10.0 * g.columns + 1000);
}

// ---- Scale ------------------------------------------------------------------------------------

TEST(LevelValues, TheDefaultAndOwnScales) {
  lux::DaylightParameters p;
  struct Case {
    int scale;
    double emax;
    lux::LevelValues levels;
  };
  // The even scale rounds tenths of the maximum: 1234 gives 123.4, 246.8, 370.2 and so on, hence
  // 123, 247, 370. The doubling scale starts at the maximum divided by 1023, the sum of ten
  // doubling steps from 1 to 512, so 10230 starts at 10. The last entry is open at the top and
  // holds kTopLevel.
  const lux::LevelValues lin{123, 247, 370, 494, 617, 740, 864, 987, 1111, lux::kTopLevel};
  const lux::LevelValues nonlin{10, 20, 40, 80, 160, 320, 640, 1280, 2560, lux::kTopLevel};
  // The small maxima show the lower bound of one lux. 5 / 10 and 100 / 1023 would both start below
  // 1, so the first step becomes 1 and the scale runs past the maximum.
  const Case cases[] = {
      {1, 1234, lin},
      {2, 10230, nonlin},
      {1, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, lux::kTopLevel}},
      {2, 100, {1, 2, 4, 8, 16, 32, 64, 128, 256, lux::kTopLevel}},
  };
  for (const Case& c : cases) {
    p.value_scale = c.scale;
    EXPECT_EQ(lux::level_values(p, c.emax), c.levels) << c.scale << " " << c.emax;
  }
  // The own scale ignores the maximum, which is passed as 0. The factor is in tenths, so 20
  // doubles each step: 100, then + 100, + 200, + 400 gives 100, 200, 400, 800.
  p.value_scale = 3;
  p.own_minimum = 100;
  p.own_first_step = 100;
  p.own_step_factor = 20;
  EXPECT_EQ(lux::level_values(p, 0), (lux::LevelValues{100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, lux::kTopLevel}));
  // With a factor of 8 the ninth level would be about 4.8e10. It has to be limited before it is
  // turned into an integer.
  p.own_minimum = 200000;
  p.own_first_step = 20000;
  p.own_step_factor = 80;
  EXPECT_EQ(lux::level_values(p, 0)[8], lux::kTopLevel) << "beyond the 32-bit range: the top";
  EXPECT_EQ(lux::band_of(122.9, lin), 1);
  EXPECT_EQ(lux::band_of(123, lin), 2) << "a value equal to a level belongs to the band above";
  EXPECT_EQ(lux::band_of(1111, lin), 10);
  EXPECT_EQ(lux::band_of(1e12, lin), 10);
}

// ---- Texts ----------------------------------------------------------------------------------------

TEST(TextHelpers, AppendAfterTheLastNonBlankAndCentre) {
  // The number is the gap in blanks after the last non-blank character. An empty line counts from
  // its start, so a gap of 3 puts the text in the fourth column. The line keeps its length of 20
  // in all these calls.
  std::string line(20, ' ');
  lux::append_text(line, 3, "ab");
  EXPECT_EQ(line.substr(0, 5), "   ab");
  lux::append_integer(line, 0, -12);
  lux::append_real(line, 1, 0.456, 2);
  EXPECT_EQ(line, "   ab-12 0.46       ");
  lux::append_text(line, 5, "0123456789");
  EXPECT_EQ(line, "   ab-12 0.46     01") << "cut at the line's length";
  // A small negative value keeps its minus sign when it rounds to zero.
  EXPECT_EQ(lux::fixed_text(-0.04, 1), "-0.0");
  // Trailing blanks do not count towards the width of the text: three characters in ten columns
  // leave (10 - 3) / 2 = 3 blanks on the left.
  EXPECT_EQ(lux::centred_line("abc  ", 10), "   abc    ");
  // A number too wide for its field fills it with asterisks, so that a cut number cannot be
  // mistaken for a smaller one.
  EXPECT_EQ(lux::right_field("1000000", 6), "******");
  EXPECT_EQ(lux::right_field("123", 6), "   123");
}

// A case in memory for the headings and the table.
struct Drawn {
  // The inputs point into this same object, so it must stay where it is once makeDrawn has run. A
  // copy would still point at the original's case, layout and parameters.
  lux::DaylightCase c;
  lux::DiagramLayout layout;
  lux::LuxCalculation calc;
  lux::DaylightParameters p;
  lux::DiagramInputs in;
};

// Builds the case without any file. The colours are taken from the parameters at this moment, and
// the levels and the grid are left empty; a test that changes the colour scale or needs those has
// to fill them in itself.
void makeDrawn(Drawn& d, double x, double y) {
  d.c.room.case_title = "Office south   ";
  d.c.room.room_length = x;
  d.c.room.room_width = y;
  d.c.room.room_height = 2.7;
  d.c.room.map_rotated = x > y;
  d.c.side_title_index = d.c.room.map_rotated ? std::array<int, 6>{2, 3, 6, 1, 4, 5} : std::array<int, 6>{4, 2, 6, 3, 1, 5};
  d.c.day_labels = {"Jun 21  "};
  d.layout = lux::compute_diagram_layout(x, y, d.c.room.map_rotated);
  lux::finish_layout(d.layout);
  d.p.day_index = 1;
  d.p.hour_of_day = 12;
  d.in.c = &d.c;
  d.in.layout = &d.layout;
  d.in.p = &d.p;
  d.in.calc = &d.calc;
  d.in.colours = *lux::scale_colours(d.p);
}

std::string trimmedRow(const std::string& row) {
  const auto a = row.find_first_not_of(' '), b = row.find_last_not_of(' ');
  // A row of nothing but blanks has no first character to find, and taking a substring from there
  // would throw.
  return a == std::string::npos ? std::string() : row.substr(a, b - a + 1);
}

TEST(DiagramTexts, TheFourHeadingRows) {
  Drawn d;
  makeDrawn(d, 6.0, 4.0);
  d.p.side = 4;  // left in the rotated layout
  d.p.level_dm = 12;
  d.p.step_pixels = 4;
  d.p.draw_grid = -1;
  d.p.grid_distance_dm = 10;
  // The heading cuts the radiation to 523 and does not round it to 524. Since it is above the
  // default level of 200, the heading also speaks of a clear sky and gives 146 lm/W.
  d.calc.hour.direct_radiation = 523.9;
  // Replaces the value that finish_layout worked out, so that the step prints as a round 4 * 0.025
  // = 0.10 m.
  d.layout.metres_per_pixel = 0.025;
  lux::set_factors(d.calc, d.p);
  const auto rows = lux::heading_rows(d.in);
  for (const auto& r : rows) EXPECT_EQ(r.size(), 80u);
  EXPECT_EQ(trimmedRow(rows[0]), "Office south");
  EXPECT_EQ(trimmedRow(rows[1]), "Illuminance at Left Side, Jun 21 12:00,  Dir.rad. 523 W/m2");
  EXPECT_EQ(trimmedRow(rows[2]), "Clear Level: 200 W/m2, Used factors: 103 & 146 lm/W, Tv/Ts: 1.00");
  EXPECT_EQ(trimmedRow(rows[3]), "1.20 m above floor, Calc.steps 4 pixels(0.10 m), Grid width: 1.0 m");
  EXPECT_EQ(rows[0].find('O'), static_cast<std::size_t>((80 - 12) / 2));
  // One pixel uses the singular, and with the grid lines off the part about the grid width is
  // dropped.
  d.p.step_pixels = 1;
  d.p.draw_grid = 0;
  EXPECT_EQ(trimmedRow(lux::heading_rows(d.in)[3]), "1.20 m above floor, Calc.steps 1 pixel(0.03 m)");
}

TEST(LuxTable, AFiveByThreePointSixMetreRoomLineByLine) {
  testenv::TempDir dir;
  Room r;
  makeRoom(r, boxcase::box({0, 0, 0}, {5, 3.6, 2.7}), dir.path());
  // makeRoom reads no dates, and the table's heading takes its date from the label at day_index,
  // which counts from 1.
  r.c.day_labels = {"Jun 21  "};
  r.p.day_index = 1;
  r.p.hour_of_day = 12;
  r.p.level_dm = 12;
  calculate(r, hourOf(6, 6, 21, 12, 10.0), 4);
  lux::DiagramInputs in;
  in.c = &r.c;
  in.layout = &r.layout;
  in.p = &r.p;
  in.calc = &r.calc;
  EXPECT_DOUBLE_EQ(lux::table_spacing(in), 0.4);
  const auto lines = testenv::splitLines(lux::lux_table_text(in));
  // Fifteen lines of heading come before one line for each x position from 0.4 to 4.8 m, which is
  // twelve. The columns run from 0.4 to 3.2 m; 3.6 m would be the wall itself and is left out.
  ASSERT_EQ(lines.size(), 15u + 12u);
  EXPECT_EQ(lines[0], "Test room");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Pos. z-direction, 1.20 m above floor, Jun 21, 12:00");
  EXPECT_EQ(lines[4], "Cloudy sky assumed");
  EXPECT_EQ(lines[5], "   121 lm/W used for diffuse radiation");
  EXPECT_EQ(lines[6], "   103 lm/W used for direct radiation");
  EXPECT_EQ(lines[8], "Tvis/Tsun set to 1.00");
  EXPECT_EQ(lines[10], "Calculations grids: 4 pixels (" + lux::fixed_text(4 * r.layout.metres_per_pixel, 2) + " m)");
  EXPECT_EQ(lines[12], "          y(m)");
  EXPECT_EQ(lines[13], "          0.4    0.8    1.2    1.6    2.0    2.4    2.8    3.2");
  EXPECT_EQ(lines[14], "  x(m)    lux ------" + std::string(42, '-'));
  EXPECT_EQ(lines[14].size(), lines[13].size());
  // The closed box gives 121 * 10 = 1210 lux at each point, so the numbers show the layout of the
  // columns without depending on the interpolation.
  EXPECT_EQ(lines[15], "   0.4" + std::string() + "   1210   1210   1210   1210   1210   1210   1210   1210");
  EXPECT_EQ(lines[26].substr(0, 6), "   4.8");
  // Six characters for the x position and seven for each of the eight columns, 62 in all. The two
  // heading lines above them have the same width.
  for (std::size_t k = 15; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), 6u + 7u * 8u);
  r.p.draw_grid = -1;
  r.p.grid_distance_dm = 15;
  // With the grid lines on, the table follows their distance, 15 dm, in place of the spacing it
  // picks by itself.
  EXPECT_DOUBLE_EQ(lux::table_spacing(in), 1.5);
  r.calc.hour.direct_radiation = 250;
  lux::set_factors(r.calc, r.p);
  EXPECT_EQ(testenv::splitLines(lux::lux_table_text(in))[4], "Cleary sky assumed");
}

// ---- Drawing ---------------------------------------------------------------------------------------

TEST(DiagramDrawing, FrameLegendBackgroundAndContours) {
  testenv::TempDir dir;
  Room r;
  makeRoom(r, boxcase::box({0, 0, 0}, {6, 4, 2.7}), dir.path());
  r.c.day_labels = {"Jun 21  "};
  r.p.step_pixels = 1;
  ASSERT_TRUE(lux::allocate_lux_grid(r.calc.grid, 1, r.layout));
  lux::LuxGrid& g = r.calc.grid;
  // Band 5 left of grid pixel 100, band 4 from there on (levels 1..9 lux).
  for (int j = 1; j <= g.rows; ++j)
    for (int i = 1; i <= g.columns; ++i) g.at(i, j, 3) = i < 100 ? 4.5 : 3.5;
  // Factors of 1 make the grid values lux, and the own scale below has a minimum and steps of 1
  // with a factor of 1.0. The levels are then 1 to 9, so 4.5 falls in band 5 and 3.5 in band 4;
  // the colours are indexed from 0, one below the band's number.
  r.calc.tvis_factor = 1;
  r.calc.k_diffuse = 1;
  r.p.value_scale = 3;
  r.p.own_minimum = 1;
  r.p.own_first_step = 1;
  r.p.own_step_factor = 10;
  r.p.draw_contours = -1;
  lux::DiagramInputs in;
  in.c = &r.c;
  in.layout = &r.layout;
  in.p = &r.p;
  in.calc = &r.calc;
  in.colours = *lux::scale_colours(r.p);
  in.levels = lux::level_values(r.p, 0);
  const lux::DiagramLayout& m = r.layout;
  maps::RgbImage image(m.window_width + 1, m.window_height + 1);
  maps::BlockTextPainter text(8, 16);
  maps::Canvas canvas(image, text);
  lux::draw_diagram(in, canvas);
  // The frame lines lie just outside the map's pixels. Grid pixel i is therefore drawn at map_left
  // + i, which the checks on columns 99 and 100 rely on.
  EXPECT_EQ(image.pixel(m.map_left, m.map_top), 0u);
  EXPECT_EQ(image.pixel(m.map_right, m.map_bottom), 0u);
  EXPECT_EQ(image.pixel(m.map_left - 1, m.map_top), 0xFFFFFFu);
  // The background is band 4 (most points); the left part band 5.
  const int y = m.map_top + m.map_height / 2;
  EXPECT_EQ(image.pixel(m.map_left + 300, y), in.colours[3]);
  EXPECT_EQ(image.pixel(m.map_left + 50, y), in.colours[4]);
  // Band 5 on the left of the border: its last column is black, band 4's first is not.
  EXPECT_EQ(image.pixel(m.map_left + 99, y), 0u);
  EXPECT_EQ(image.pixel(m.map_left + 100, y), in.colours[3]);
  // Legend: band 10 on top beside row legend_rows; level values right-aligned in six columns.
  const int x1 = (m.left_margin_columns + 5) * 8 + 4;
  // Each legend box is one text row of 16 pixels high, so band 1 stands nine rows below band 10.
  EXPECT_EQ(image.pixel(x1 + 2, 16 * m.legend_rows - 8 + 4), in.colours[9]);
  EXPECT_EQ(image.pixel(x1 + 2, 16 * m.legend_rows - 8 + 9 * 16 + 4), in.colours[0]);
  EXPECT_EQ(image.pixel(x1 - 1, 16 * m.legend_rows), 0u);

  // The other way round: band 5 on the right blackens its own first column.
  for (int j = 1; j <= g.rows; ++j)
    for (int i = 1; i <= g.columns; ++i) g.at(i, j, 3) = i < 100 ? 3.5 : 4.5;
  // Draws over the earlier picture without clearing it, so the old contour at column 99 must be
  // painted over by the new diagram.
  lux::draw_diagram(in, canvas);
  EXPECT_EQ(image.pixel(m.map_left + 99, y), in.colours[3]);
  EXPECT_EQ(image.pixel(m.map_left + 100, y), 0u);
  // Grid lines: dotted, every metre from the origin corner.
  r.p.draw_contours = 0;
  r.p.draw_grid = -1;
  lux::draw_diagram(in, canvas);
  const int gx = m.map_left + static_cast<int>(std::lround(m.pixels_per_metre));
  int black = 0;
  // Counts the black pixels over 32 rows on the line one metre from the origin. Half of them must
  // be black, which proves a dotted line without fixing on which row the dots begin.
  for (int yy = m.map_top + 1; yy < m.map_top + 33; ++yy) black += image.pixel(gx, yy) == 0 ? 1 : 0;
  EXPECT_EQ(black, 16);
}

TEST(DiagramDrawing, ProgressBarAndWindowMarks) {
  testenv::TempDir dir;
  Room r;
  makeRoom(r, boxcase::roomWithWindow(), dir.path());
  r.c.day_labels = {"Jun 21  "};
  const lux::DiagramLayout& m = r.layout;
  maps::RgbImage image(m.window_width + 1, m.window_height + 1);
  maps::BlockTextPainter text(8, 16);
  maps::Canvas canvas(image, text);
  lux::draw_progress_frame(m, canvas);
  const int mid = m.text_rows / 2;
  EXPECT_EQ(image.pixel(1, (mid + 1) * 16), 0x0000FFu);
  EXPECT_EQ(image.pixel(m.window_width, (mid + 2) * 16), 0x0000FFu);
  lux::draw_progress(m, canvas, 1, 100);
  // After step 1 of 100 the bar already covers x = 50, although a hundredth of the width is only
  // about 6 pixels. It does not yet reach 150.
  EXPECT_EQ(image.pixel(50, (mid + 1) * 16 + 5), 0x0000FFu);
  EXPECT_EQ(image.pixel(150, (mid + 1) * 16 + 5), 0xFFFFFFu);

  // The window in the x = 6 wall: rotated layout, the wall is the right frame line.
  canvas.fill_box(0, 0, m.window_width, m.window_height, 0xFFFFFF);
  lux::DiagramInputs in;
  // Only the case and the layout are set, so drawing the window marks must not touch the
  // parameters, the calculation or the colours.
  in.c = &r.c;
  in.layout = &r.layout;
  lux::draw_window_marks(in, canvas);
  // The window begins at y = 1 m, and y runs upwards from the bottom frame line. Going 20 pixels
  // further up stays inside its 2 m width.
  const int y1 = m.map_bottom - static_cast<int>(std::lround(m.pixels_per_metre * 1.0));
  EXPECT_EQ(image.pixel(m.map_right + 2, y1), 0u);
  EXPECT_EQ(image.pixel(m.map_right + 4, y1 - 20), 0u);
  EXPECT_EQ(image.pixel(m.map_left - 4, y1 - 20), 0xFFFFFFu);
}

TEST(DiagramDrawing, NorthArrowPointsToTheRoomsMinusXWithoutRotation) {
  Drawn d;
  makeDrawn(d, 4.0, 6.0);  // unrotated: x runs down the window
  maps::RgbImage image(d.layout.window_width + 1, d.layout.window_height + 1);
  maps::BlockTextPainter text(8, 16);
  maps::Canvas canvas(image, text);
  lux::draw_daylight_north_arrow(d.in, canvas);
  // The arrow is placed in text cells of 8 by 16 pixels counted from the legend. Without rotation
  // x runs down the window, so an arrow towards minus x points up, with the N on top and the shaft
  // below.
  const int c0 = d.layout.left_margin_columns, r0 = d.layout.legend_rows;
  const int cx = (c0 + 3) * 8 + 4, cy = (r0 + 11) * 16 + 4 - 8;  // dy >= 0 moves the head up by a character width
  EXPECT_EQ(image.pixel(cx, cy), 0u);
  EXPECT_EQ(image.pixel(cx, cy + 24), 0u) << "the shaft runs down from the head";
  EXPECT_EQ(image.pixel(cx - 4, cy - 8), 0u) << "the N above the head";
}

}  // namespace
