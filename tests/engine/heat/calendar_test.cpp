/*
 * Runs the box case over chosen days and checks which days are simulated, which are written, and
 * what stops a run. Most tests fill a BoxOptions, build a BoxCase from it, call run() and then
 * compare the exit status, Vak.lis and the rows of Vol_load.txt. Input files that a test plants,
 * spoils or removes in the case folder must be handled after the BoxCase is built and before
 * run(). One climate test skips the full run and calls the day reader directly on an opened unit.
 */
#include "enginelib/calendar.h"
#include "enginelib/climate.h"
#include "enginelib/runservices.h"
#include "vak_fixture.h"

#include <gtest/gtest.h>

namespace {

using vaktest::BoxCase;
using vaktest::BoxOptions;

// Takes field 4 of each row after the ten head lines. A row with too few fields throws through
// at() instead of giving a wrong number, and a file of ten lines or fewer gives an empty vector,
// so callers check the size before indexing.
std::vector<double> heatingByHour(const BoxCase& c) {
  std::vector<double> out;
  const auto lines = c.lines("Vol_load.txt");
  for (std::size_t i = 10; i < lines.size(); ++i) {
    out.push_back(std::stod(testenv::tabFields(lines[i]).at(4)));
  }
  return out;
}

std::string climateFile() { return (enginecase::ClimateFolder() / "Stockholm.cli").string(); }

// A copy of the climate file without the records of the given day of
// January (and, with dropRest, without everything after it).
std::string climateWithout(const std::filesystem::path& dir, int januaryDay, bool dropRest = false) {
  const auto in = vaktest::readLines(climateFile());
  std::vector<std::string> out;
  for (const auto& l : in) {
    int y, mo, d;
    // Lines that do not begin with three whole numbers are kept, and the && keeps mo and d from
    // being read before sscanf has set them. With januaryDay 3 and dropRest, January 4 goes
    // because 4 > 3 and February 1 because mo > 1; without dropRest only January 3 goes.
    if (std::sscanf(l.c_str(), "%d %d %d", &y, &mo, &d) == 3 &&
        ((mo == 1 && d == januaryDay) || (dropRest && (mo > 1 || d > januaryDay))))
      continue;
    out.push_back(l);
  }
  const auto path = dir / "gap.cli";
  // The copy lives in the caller's temporary folder, so that folder has to outlive the run that
  // reads it.
  testenv::writeRaw(path, vaktest::crlf(out));
  return path.string();
}

// The rows of Vol_load.txt after its head, without the running hour number.
std::vector<std::string> rowsWithoutHour(const BoxCase& c) {
  std::vector<std::string> out;
  const auto lines = c.lines("Vol_load.txt");
  // The substring starts at the first TAB, so rows of different runs compare equal whatever their
  // hour number. A row without a TAB makes substr throw.
  for (std::size_t i = 10; i < lines.size(); ++i) out.push_back(lines[i].substr(lines[i].find('\t')));
  return out;
}

// A room of water without heating, cooling slowly towards the fixed 0 C
// outdoors; every day is the same (fixed outdoor temperature, no sun), so
// the first day repeated n times is the n-th day of a run without warm-up.
TEST(CalendarLoop, WarmUpRepeatsTheFirstDayButWritesItOnce) {
  auto run = [](int warmup, int days) {
    BoxOptions o;
    o.fluid = 2;
    o.heating = false;
    o.lastDay = days;
    o.warmup = warmup;
    auto box = std::make_unique<BoxCase>(o);
    // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void and
    // this lambda returns the box.
    EXPECT_EQ(box->run(), 0) << "warm-up " << warmup << "\n" << box->file("Vak.lis");
    return box;
  };
  const auto threeDays = run(1, 3);
  const auto rows = rowsWithoutHour(*threeDays);
  ASSERT_EQ(rows.size(), 72u);
  // Compares the last hours of days 1 and 3. If they were equal, the comparison below could not
  // tell which day had been reached.
  ASSERT_NE(rows[23], rows[71]) << "the room cools from day to day";
  for (int warmup : {3, 1, 0}) {
    SCOPED_TRACE("warm-up " + std::to_string(warmup));
    const auto box = run(warmup, 1);
    const auto got = rowsWithoutHour(*box);
    ASSERT_EQ(got.size(), 24u) << "the first day is written once";
    // A warm-up count of 0 still simulates the first day once.
    const std::size_t day = static_cast<std::size_t>(std::max(warmup, 1)) - 1;
    // Warm-up 3 gives day 2, so the rows written are compared with rows 48 to 71 of the reference;
    // warm-ups 1 and 0 both give day 0 and rows 0 to 23.
    for (std::size_t h = 0; h < 24; ++h) EXPECT_EQ(got[h], rows[day * 24 + h]) << "hour " << h + 1;
    EXPECT_EQ(heatingByHour(*box), std::vector<double>(24, 0.0));
  }
}

TEST(CalendarLoop, APeriodStartingLateInAMonthSimulatesOnlyItsDays) {
  BoxOptions o;
  o.firstDay = 20;
  o.lastDay = 23;  // quarter 15-21 from the 20th, then 22-23
  BoxCase box(o);
  ASSERT_EQ(box.run(), 0) << box.file("Vak.lis");
  // Both end days count: 20, 21, 22 and 23 make 96 rows. Simulating the whole quarter from the
  // 15th would give more.
  EXPECT_EQ(heatingByHour(box).size(), 4u * 24u);
  EXPECT_NE(box.file("Vak.lis").find("     Period of simulation : 2021-01-20 To 2021-01-23"), std::string::npos);
}

TEST(ClimateDay, ConversionsAndTheFixedOutdoorTemperature) {
  testenv::TempDir dir;
  enginelib::EngineRun run("Vak", {"vak"});
  vak::Model m;
  run.units.open(vak::kClimateUnit, climateFile(), fortio::Status::Old);
  // The reader takes records from the unit's current position, so the file must stand at the start
  // date before the first read.
  ASSERT_EQ(enginelib::seek_climate_date(run, vak::kClimateUnit, 2021, 6, 21), 0);
  m.startDate = {2021, 6, 21};
  m.dayOffset = 1;
  vak::read_climate_day(run, m);
  float maxDirect = 0.0f;
  for (const auto& r : m.climate.record) {
    EXPECT_EQ(r[vak::kClimateHumidity], 0.0f);
    EXPECT_EQ(r[vak::kClimateUnused3], 0.0f);
    EXPECT_EQ(r[vak::kClimateUnused6], 0.0f);
    // The day's largest value is kept because the night hours have no direct sun to test.
    maxDirect = std::max(maxDirect, r[vak::kClimateDirectNormal]);
  }
  EXPECT_GT(maxDirect, 0.0f);  // midsummer has sun

  // Fixed outdoor temperature 20 C and no sun: 68 F everywhere, no irradiance.
  m.settings.fixedOutdoor = 1;
  m.settings.fixedOutdoorC = 20.0f;
  m.settings.noSun = 1;
  // The second read goes on where the first left the file, so the offset moves on by one day with
  // it.
  m.dayOffset = 2;
  vak::read_climate_day(run, m);
  for (const auto& r : m.climate.record) {
    EXPECT_FLOAT_EQ(r[vak::kClimateOutdoorF], 68.0f);
    EXPECT_FLOAT_EQ(r[vak::kClimateSkyF], 68.0f);
    EXPECT_EQ(r[vak::kClimateDiffuseHorizontal], 0.0f);
    EXPECT_EQ(r[vak::kClimateDirectNormal], 0.0f);
  }
  EXPECT_FLOAT_EQ(m.climate.meanOutdoor, 68.0f);
}

TEST(ClimateDay, ADayMissingFromTheClimateFileStopsTheRun) {
  testenv::TempDir dir;
  BoxOptions o;
  o.lastDay = 3;
  o.climateFile = climateWithout(dir.path(), 2);
  BoxCase box(o);
  EXPECT_NE(box.run(), 0);
  const std::string lis = box.file("Vak.lis");
  EXPECT_NE(lis.find(" Error : climate data out of sequence in "), std::string::npos) << lis;
  EXPECT_NE(lis.find(" the record is dated 2021- 1- 3 hour 1, expected 2021- 1- 2 hour 1"), std::string::npos) << lis;
  // A failed run leaves -1 and its own name here, the mark that makes a following run stop at
  // once.
  EXPECT_EQ(box.lines("ECM.Dat"), std::vector<std::string>{"-1        Vak"});
}

TEST(ClimateDay, APeriodBeyondTheClimateDataStops) {
  testenv::TempDir dir;
  BoxOptions o;
  o.lastDay = 3;
  o.climateFile = climateWithout(dir.path(), 3, true);  // January 3 onwards missing
  BoxCase box(o);
  // Planted before the run, so that a loads file left alone can be told from one rewritten with
  // the two finished days.
  const std::string earlier = "an earlier run's loads\r\n";
  testenv::writeRaw(box.folder / "Vol_load.txt", earlier);
  EXPECT_NE(box.run(), 0);
  const std::string lis = box.file("Vak.lis");
  EXPECT_NE(lis.find(" Error : The last day of the period of simulation \r\n"
                     " extends beyond the last day in the climate data file !\r\n " +
                     o.climateFile + " ends after line 65, before 2021-1-3 hour 1\r\n"
                     " The program will STOP !"),
            std::string::npos)
      << lis;
  // The two days simulated before the stop do not reach the results: the
  // loads file keeps the earlier run's.
  EXPECT_EQ(box.file("Vol_load.txt"), earlier);
}

// ------------------------------------------------------------ internal loads

std::string block(const std::vector<std::pair<float, std::vector<float>>>& volumes) {
  std::string s;
  for (const auto& [flag, values] : volumes) {
    s += fortio::formatF(flag, 0, 1) + "\r\n";
    // Eight values go on a line, so 24 fill three and end with a line break. Another count not
    // divisible by 8 would leave the line open and the next block's flag would join it.
    for (std::size_t i = 0; i < values.size(); ++i) s += fortio::formatF(values[i], 0, 1) + (i % 8 == 7 ? "\r\n" : " ");
  }
  return s;
}

TEST(InternalLoads, OneBlockPerDayInDayOrder) {
  BoxOptions o;
  o.lastDay = 2;
  o.internalLoadsFlag = 1;
  o.internalLoadsFile = "loads.ILD";
  BoxCase box(o);
  // Day 1: 200 W every hour (written over three lines); day 2: none.
  testenv::writeRaw(box.folder / "loads.ILD",
                    block({{1.0f, std::vector<float>(24, 200.0f)}}) + block({{0.5f, {}}}));
  ASSERT_EQ(box.run(), 0) << box.file("Vak.lis");
  const auto h = heatingByHour(box);
  ASSERT_EQ(h.size(), 48u);
  // The last hour of each day is compared: 200 W of internal load lowers the heating from 570 to
  // about 370 W, and the return to 570 on day 2 shows that the first block is not reused.
  EXPECT_NEAR(h[23], 570.0 - 200.0, 5.0);
  EXPECT_NEAR(h[47], 570.0, 5.0);
  EXPECT_NE(box.file("Vak.lis").find("      Internal loads read from file : loads.ILD"), std::string::npos);
}

TEST(InternalLoads, AFileEndingBeforeThePeriodStops) {
  BoxOptions o;
  o.lastDay = 2;
  o.internalLoadsFlag = 1;
  o.internalLoadsFile = "loads.ILD";
  BoxCase box(o);
  // One block for a period of two days, so the second day finds nothing to read.
  testenv::writeRaw(box.folder / "loads.ILD", block({{1.0f, std::vector<float>(24, 200.0f)}}));
  EXPECT_NE(box.run(), 0);
  EXPECT_NE(box.file("Vak.lis").find(" + Error file 98 :\r\n   Internal heatloads out of sequence !"), std::string::npos);
}

TEST(InternalLoads, AMissingFileIsNamedAndNotCreated) {
  BoxOptions o;
  o.lastDay = 1;
  o.internalLoadsFlag = 1;
  o.internalLoadsFile = "../elsewhere.ILD";
  BoxCase box(o);
  EXPECT_NE(box.run(), 0);
  EXPECT_NE(box.file("Vak.lis").find("   Internal heatloads file not found : "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(box.project / "elsewhere.ILD"));
}

TEST(Frame, APreviousFailureStopsAtOnce) {
  BoxCase box;
  // The mark of an earlier failure by another program. The run replaces it with its own name and
  // creates neither listing nor loads file.
  testenv::writeRaw(box.folder / "ECM.Dat", "-1       Vorn\r\n");
  EXPECT_EQ(box.run(), enginelib::kNotRunStatus);
  EXPECT_EQ(box.lines("ECM.Dat"), std::vector<std::string>{"-1        Vak"});
  EXPECT_FALSE(std::filesystem::exists(box.folder / "Vak.lis"));
  EXPECT_FALSE(std::filesystem::exists(box.folder / "Vol_load.txt"));
}

TEST(Frame, AMissingIntermediateFileIsNamed) {
  BoxCase box;
  std::filesystem::remove(box.folder / "9.DAT");
  EXPECT_NE(box.run(), 0);
  // This message is looked for in Screen.lis, whereas the failures during a run above are looked
  // for in Vak.lis.
  EXPECT_NE(testenv::readRaw(box.folder / "Screen.lis").find("9.DAT is missing"), std::string::npos);
}

}  // namespace
