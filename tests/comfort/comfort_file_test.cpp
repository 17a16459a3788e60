// Comfort.DDD records, the net areas of the comfort surfaces and the
// conversion of a comfort file written by hand.
#include "comfort/comfort.h"
#include "comfort/comfort_file.h"

#include "enginelib/fortio.h"
#include "enginelib/run.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace comfort;

namespace {

// Copies the bytes out instead of casting the pointer, because offsets such as 6 are not aligned
// for a double. It does not check bounds, so the caller must first make sure that offset plus
// sizeof(T) lies within the string.
template <typename T>
T at(const std::string& bytes, std::size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof(T));
  return v;
}

// A record is 46 fixed bytes (three 16-bit integers and five doubles) plus three doubles per
// surface, so two surfaces give 46 + 2 * 24 = 94. Record numbers start at 1 and run through the
// hours of each day: day 2, hour 1 is (2 - 1) * 24 + 1 = 25.
TEST(ComfortRecord, LayoutOffsetsAndNumbering) {
  EXPECT_EQ(comfort_record_length(2), 94);
  EXPECT_EQ(comfort_record_length(0), 46);
  EXPECT_EQ(comfort_record_number(1, 1), 1);
  EXPECT_EQ(comfort_record_number(1, 24), 24);
  EXPECT_EQ(comfort_record_number(2, 1), 25);
  EXPECT_EQ(comfort_record_number(365, 24), 8760);

  ComfortHourRecord r;
  r.month = 7;
  r.day_of_month = 14;
  r.hour_of_day = 24;
  r.air_temperature = 23.5;
  r.direct_radiation = 612.25;
  r.sun_direction = {0.25, -0.5, 0.75};
  // Each surface holds radiation, temperature and direct transmittance, in that order. The values
  // differ from each other, so two swapped fields would show up below.
  r.surfaces = {{10.5, 21.0, 0.0}, {-3.0, 24.5, 0.625}};
  const std::string bytes = encode_comfort_record(r);
  // An ASSERT, not an EXPECT, since the reads below go up to byte 93 without a bounds check.
  ASSERT_EQ(bytes.size(), 94u);
  EXPECT_EQ(at<std::int16_t>(bytes, 0), 7);
  EXPECT_EQ(at<std::int16_t>(bytes, 2), 14);
  EXPECT_EQ(at<std::int16_t>(bytes, 4), 24);
  EXPECT_EQ(at<double>(bytes, 6), 23.5);  // unaligned: no padding after the integers
  EXPECT_EQ(at<double>(bytes, 14), 612.25);
  EXPECT_EQ(at<double>(bytes, 22), 0.25);
  EXPECT_EQ(at<double>(bytes, 30), -0.5);
  EXPECT_EQ(at<double>(bytes, 38), 0.75);
  EXPECT_EQ(at<double>(bytes, 46), 10.5);
  EXPECT_EQ(at<double>(bytes, 54), 21.0);
  EXPECT_EQ(at<double>(bytes, 62), 0.0);
  EXPECT_EQ(at<double>(bytes, 70), -3.0);
  EXPECT_EQ(at<double>(bytes, 78), 24.5);
  EXPECT_EQ(at<double>(bytes, 86), 0.625);

  const ComfortHourRecord back = decode_comfort_record(bytes, 2, "test record");
  EXPECT_EQ(back.hour_of_day, 24);
  EXPECT_EQ(back.sun_direction[1], -0.5);
  ASSERT_EQ(back.surfaces.size(), 2u);
  EXPECT_EQ(back.surfaces[1].direct_transmittance, 0.625);
  // One byte less than the length for two surfaces must be refused, not decoded with a damaged
  // last value.
  EXPECT_THROW(decode_comfort_record(bytes.substr(0, 93), 2, "test record"), fortio::Error);
}

// The area comes from the extents of the box around the corners, not from the outline. The wall in
// x = -4.5 has extents 0, 1.5 and 2, which gives 3. No corners at all must give 0, not the extent
// of an unfilled box.
TEST(ComfortSurfaces, AreaFromTheCornerBox) {
  struct Row {
    const char* what;
    std::vector<Corner> corners;
    float area;
  };
  const Row rows[] = {
      {"horizontal in z = 2", {{0, 0, 2}, {4, 0, 2}, {4, 3, 2}, {0, 3, 2}}, 12.0f},
      {"vertical in x = const", {{1, 0, 0}, {1, 2.5f, 0}, {1, 2.5f, 2}, {1, 0, 2}}, 5.0f},
      {"vertical in y = const", {{0, 3, 0}, {1.5f, 3, 0}, {1.5f, 3, 2}, {0, 3, 2}}, 3.0f},
      // The largest values start below every coordinate, so a surface on
      // the negative side of an axis keeps its true extent.
      {"all negative in x and y", {{-4, -3, 2}, {-1, -3, 2}, {-1, -1, 2}, {-4, -1, 2}}, 6.0f},
      {"negative wall in x = -4.5", {{-4.5f, -2, 0}, {-4.5f, -0.5f, 0}, {-4.5f, -0.5f, -2}, {-4.5f, -2, -2}}, 3.0f},
      {"no corners", {}, 0.0f},
      {"one point", {{1, 1, 1}}, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FLOAT_EQ(box_area(corner_box(row.corners)), row.area);
  }
}

// Builds only what apply_openings needs. The corner count is set apart from the box, so a row can
// vary it without listing corners. Parent and net area are left for apply_openings to fill in.
ComfortSurface surface(float kind, int corners, float area) {
  ComfortSurface s;
  s.surface_kind = kind;
  s.corner_count = corners;
  // A square of the area in the plane x = 0.
  const float side = std::sqrt(area);
  s.box.lo = {0, 0, 0};
  s.box.hi = {0, side, side};
  return s;
}

// Parents are surface numbers counted from 1, and 0 means none. An opening keeps its own area and
// takes it off its parent: in the last row the walls become 12 - 2 = 10 and 10 - 1 = 9, with
// parents 1 and 3.
TEST(ComfortSurfaces, AWindowAfterAWallOfFiveOrMoreCornersIsAnOpening) {
  struct Row {
    const char* what;
    std::vector<ComfortSurface> surfaces;
    std::vector<int> parents;
    std::vector<float> areas;
  };
  const Row rows[] = {
      {"9-corner wall, 4-corner window", {surface(1, 9, 12), surface(6, 4, 3)}, {0, 1}, {9, 3}},
      {"5-corner wall counts", {surface(1, 5, 12), surface(6, 4, 3)}, {0, 1}, {9, 3}},
      {"4-corner wall does not", {surface(1, 4, 12), surface(6, 4, 3)}, {0, 0}, {12, 3}},
      {"a window first is never an opening", {surface(6, 4, 3), surface(1, 9, 12)}, {0, 0}, {3, 12}},
      {"a window of 5 corners is not an opening", {surface(1, 9, 12), surface(6, 5, 3)}, {0, 0}, {12, 3}},
      {"only the preceding surface is a parent",
       {surface(1, 9, 12), surface(1, 4, 4), surface(6, 4, 3)},
       {0, 0, 0},
       {12, 4, 3}},
      {"two windows, each after its own wall",
       {surface(1, 6, 12), surface(6, 4, 2), surface(1, 8, 10), surface(6, 3, 1)},
       {0, 1, 0, 3},
       {10, 2, 9, 1}},
  };
  // Copied by value, because apply_openings changes the surfaces in place and the table is const.
  for (Row row : rows) {
    SCOPED_TRACE(row.what);
    apply_openings(row.surfaces);
    for (std::size_t i = 0; i < row.surfaces.size(); ++i) {
      EXPECT_EQ(row.surfaces[i].parent, row.parents[i]) << "surface " << i + 1;
      EXPECT_NEAR(row.surfaces[i].surface_area, row.areas[i], 1e-5f) << "surface " << i + 1;
    }
  }
  // The result is watts over net area, 90 / 9 = 10. An area of zero or below gives 0 rather than
  // an infinite or negative radiation.
  EXPECT_EQ(radiation_per_area(90.0, 9.0f), 10.0);
  EXPECT_EQ(radiation_per_area(90.0, 0.0f), 0.0) << "a surface without area";
  EXPECT_EQ(radiation_per_area(90.0, -1.0f), 0.0) << "openings larger than their wall";
}

// ---- Conversion of a comfort file ----------------------------------------------------

// A comfort file of two surfaces: a 9-corner wall of 4 m x 3 m in the plane
// x = 0 and a 2 m x 1.5 m window in it. Hour lines of `days` whole days and
// then `extraHours` more; the wall gets 90 W and the window 30 W every hour.
std::string comfortFile(int days, int extraHours, const std::string& tail = "") {
  std::string t = "Hand-made case\r\n         1      0.00         2\r\n";
  t += "         0         1      0.70      0.87         9\r\n";
  t += "   0.00   0.00   0.00   0.00   2.00   0.00   0.00   4.00   0.00\r\n";
  t += "   0.00   4.00   1.50   0.00   4.00   3.00   0.00   2.00   3.00\r\n";
  t += "   0.00   0.00   3.00   0.00   0.00   1.50   0.00   0.00   0.50\r\n";
  t += "         0         6      0.17      0.84         4\r\n";
  t += "   0.00   1.00   1.00   0.00   3.00   1.00   0.00   3.00   2.50\r\n";
  t += "   0.00   1.00   2.50\r\n";
  // A day that has only begun counts as a day, so 2 days and 12 extra hours declare 3.
  t += " " + std::to_string(days + (extraHours > 0 ? 1 : 0)) + "\r\n";
  for (int d = 1; d <= days + 1; ++d)
    for (int h = 1; h <= 24; ++h) {
      // Leaves only the hour loop. It acts on the last pass alone, which writes no line when
      // extraHours is 0.
      if (d > days && h > extraHours) break;
      char line[200];
      // The surface temperatures rise by one degree a day (wall 19 + d, window 15 + d) and the air
      // by 0.01 per hour, so a record taken from the wrong day or hour is noticed.
      std::snprintf(line, sizeof line, "%3d%3d%3d%10.3f%10.3f%7.3f%7.3f%7.3f%10.3f%10.3f%7.3f%10.3f%10.3f%7.3f\r\n", 1,
                    d, h, 20.0 + h / 100.0, 5.0 * h, 0.5, 0.25, 0.8, 90.0, 19.0 + d, 0.0, 30.0, 15.0 + d, 0.7);
      t += line;
    }
  // The tail follows the last good hour line, which lets a test place damage at a known record.
  return t + tail;
}

class ComfortConversion : public ::testing::Test {
 protected:
  // Runs the conversion inside runEngine, so a stop comes back as an exit status. The count stays
  // -1 if convert_comfort_file does not return.
  long convert(const std::string& ggg, int* status = nullptr) {
    testenv::writeRaw(dir_ / "Comfort.GGG", ggg);
    enginelib::EngineRun run("Comfort", {"comfort", dir_.path().string() + "/"});
    long records = -1;
    const int exit = enginelib::runEngine(run, [&](enginelib::EngineRun& r) { records = convert_comfort_file(r); });
    if (status) *status = exit;
    return records;
  }
  std::string ddd() const { return testenv::readRaw(dir_ / "Comfort.DDD"); }
  testenv::TempDir dir_;
};

TEST_F(ComfortConversion, RecordsPerHourWithRadiationPerNetArea) {
  // An older, longer file: its tail must not survive the shorter run.
  testenv::writeRaw(dir_ / "Comfort.DDD", std::string(94 * 100, '\x7f'));
  ASSERT_EQ(convert(comfortFile(2, 0)), 48);
  const std::string bytes = ddd();
  ASSERT_EQ(bytes.size(), 48u * 94u);

  // Record 25 begins after 24 records of 94 bytes and holds day 2, hour 1.
  const ComfortHourRecord r25 = decode_comfort_record(std::string_view(bytes).substr(24 * 94, 94), 2, "record 25");
  EXPECT_EQ(r25.month, 1);
  EXPECT_EQ(r25.day_of_month, 2);
  EXPECT_EQ(r25.hour_of_day, 1);
  EXPECT_DOUBLE_EQ(r25.air_temperature, 20.01);
  EXPECT_DOUBLE_EQ(r25.direct_radiation, 5.0);
  EXPECT_DOUBLE_EQ(r25.sun_direction[2], 0.8);
  ASSERT_EQ(r25.surfaces.size(), 2u);
  // The wall's 12 m2 less the window's 3 m2.
  EXPECT_DOUBLE_EQ(r25.surfaces[0].surface_radiation, 10.0);
  EXPECT_DOUBLE_EQ(r25.surfaces[0].surface_temperature, 21.0);
  // The window's 30 W fall on its own 3 m2.
  EXPECT_DOUBLE_EQ(r25.surfaces[1].surface_radiation, 10.0);
  EXPECT_DOUBLE_EQ(r25.surfaces[1].surface_temperature, 17.0);
  EXPECT_DOUBLE_EQ(r25.surfaces[1].direct_transmittance, 0.7);
}

// The expected counts are whole days times 24 plus the good extra hours: 48 + 12, 48 + 5 and 24 +
// 3. An early end is not an error, so the status is 0, and the output holds whole records only.
TEST_F(ComfortConversion, AShortOrDamagedHourlyPartGivesTheRecordsBeforeIt) {
  struct Row {
    const char* what;
    std::string file;
    long records;
  };
  const Row rows[] = {
      {"stops in the middle of day 3", comfortFile(2, 12), 60},
      {"a line cut in half", comfortFile(2, 5, "  1  3  6    20.060    30.000  0.500  0.250\r\n"), 53},
      // Reading stops at the damage; the whole line after it is not used.
      {"a value that is no number",
       comfortFile(1, 3,
                   "  1  2  4    20.040    abc\r\n"
                   "  1  2  5    20.050    25.000  0.500  0.250  0.800    90.000    21.000  0.000    30.000    17.000  "
                   "0.700\r\n"),
       27},
      {"no hourly lines", comfortFile(0, 0), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    int status = -1;
    EXPECT_EQ(convert(row.file, &status), row.records);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ddd().size(), static_cast<std::size_t>(row.records) * 94u);
  }
}

// Each count is one above its limit, 37 surfaces against 36 and 17 corners against 16. The old
// Comfort.DDD must survive, so the refusal has to come before that file is opened for writing.
TEST_F(ComfortConversion, AComfortFileBeyondTheTablesIsRefusedAndNothingWritten) {
  testenv::writeRaw(dir_ / "Comfort.DDD", "old");
  std::string many = comfortFile(1, 0);
  // The new text is as long as the old, which keeps the columns in place. The first match is the
  // surface count on the second line.
  many.replace(many.find("         2\r\n"), 12, "        37\r\n");
  std::string corners = comfortFile(1, 0);
  corners.replace(corners.find("0.87         9"), 14, "0.87        17");
  for (const std::string& file : {many, corners}) {
    // Starts at the success value, so the check below passes only if the run reports a failure.
    int status = 0;
    convert(file, &status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(ddd(), "old");
  }
  // Read once after both runs: the second run must leave the first one's message in place.
  const std::string screen = testenv::readRaw(dir_ / "Screen.lis");
  EXPECT_NE(screen.find("37 surfaces; the comfort tables hold 0 to 36"), std::string::npos) << screen;
  EXPECT_NE(screen.find("surface 1 has 17 corners; the corner buffer holds 0 to 16"), std::string::npos) << screen;
}

}  // namespace
