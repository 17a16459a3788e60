/*
 * Writes small climate files and main inputs to a temporary folder, runs the climate routines on
 * them, and checks the returned status or record, the text in the listing and the errors thrown. A
 * ClimateRun carries the state a case shares: the folder, the engine run and its open units. A
 * case first puts a file on a unit, then seeks or opens, then reads an hour to see where the file
 * stands, and reads the listing last, because that closes it. Seek and open failures are expected
 * as a status with or without listing text, while a bad hourly record is expected as a
 * fortio::Error.
 */
#include "enginelib/climate.h"

#include "enginelib/fortio.h"
#include "enginelib/run.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace enginelib;

// Must differ from the listing and main input units, which can be open in the same run.
constexpr int kClimateUnit = 31;

// A climate fixture: a header of comment lines in both cases, then `days`
// days of January 1995 with 24 records each. The direct normal irradiance
// is day * 100 + hour W/m2, so a record tells where it stands.
std::string climateFile(int days, const std::string& lineEnd = "\r\n") {
  std::string text = "C Climate data  Latitude: 59.35 Longitude: -18.07 Time meridian: -15" + lineEnd +
                     "c 1:st day: 1995.1.1 last day: 1995.1." + std::to_string(days) + lineEnd +
                     "C  year mo dy hr   temp   rh   diff   dir  sky" + lineEnd;
  for (int d = 1; d <= days; ++d) {
    for (int h = 1; h <= 24; ++h) {
      // Day and hour are padded to two columns, and tests search for this exact text to damage a
      // record. Day 2, hour 1 gets the irradiance 201.5.
      text += "1995  1 " + std::string(d < 10 ? " " : "") + std::to_string(d) + " " + (h < 10 ? " " : "") +
              std::to_string(h) + "   -3.0   80.0   12.5  " + std::to_string(d * 100 + h) + ".5   -3.0" + lineEnd;
    }
  }
  return text;
}

// An engine run in a temporary folder with its listing open.
struct ClimateRun {
  // Declared before run, so it is destroyed after it: the run and its units are gone before the
  // folder goes.
  testenv::TempDir dir;
  EngineRun run{"Vak", {"vak"}};

  // The listing is open before a test calls the engine, so that reports have a unit to go to and a
  // silent call leaves an empty file.
  ClimateRun() { run.units.open(kListingUnit, dir / "Vak.lis", fortio::Status::Replace); }
  std::string listing() {
    // Closing the unit first puts the written text on disk. Call this after the last step that may
    // write to the listing.
    run.units.close(kListingUnit);
    return testenv::readRaw(dir / "Vak.lis");
  }
  // The text is written raw so that its line ends reach the reader unchanged. The file is opened
  // at its first line, ready for a seek or a read.
  void openClimate(const std::string& text) {
    testenv::writeRaw(dir / "Stockholm.CLI", text);
    run.units.open(kClimateUnit, dir / "Stockholm.CLI", fortio::Status::Old);
  }
  void mainInput(const std::string& text) {
    testenv::writeRaw(dir / "DAT4.DAT", text);
    run.units.open(kMainInputUnit, dir / "DAT4.DAT", fortio::Status::Old);
  }
};

TEST(SeekClimateDate, PositionsAtHourOneOfTheDateOrFails) {
  struct Case {
    int year, month, day;
    int status;
    // Without meaning when status is 1, because no record is read then.
    int nextValue;  // day * 100 + hour of the record read next
  };
  // The fixture holds 3 days, 72 records. 4 January would start at record 73, so that seek ends
  // exactly at the end of the file, while 1 February runs far past it.
  const std::vector<Case> cases = {
      {1995, 1, 1, 0, 101},  {1995, 1, 2, 0, 201}, {1995, 1, 3, 0, 301},
      {1994, 12, 31, 1, 0},  // before the data
      {1995, 1, 4, 1, 0},    // the file ends just before it
      {1995, 2, 1, 1, 0},    // well beyond the end
  };
  // The two line ends give records of different byte length, and the position found must be right
  // for both.
  for (const std::string& lineEnd : {std::string("\r\n"), std::string("\n")}) {
    for (const Case& c : cases) {
      // A new run per case, since a seek moves the file and listing() closes the listing.
      ClimateRun r;
      r.openClimate(climateFile(3, lineEnd));
      EXPECT_EQ(seek_climate_date(r.run, kClimateUnit, c.year, c.month, c.day), c.status)
          << c.year << "-" << c.month << "-" << c.day;
      if (c.status == 0) {
        // Reading on shows where the seek stopped. For nextValue 201 the day is 201 / 100 = 2 and
        // the irradiance 201.5.
        const ClimateHour h = read_climate_hour(r.run, kClimateUnit);
        EXPECT_EQ(h.day, c.nextValue / 100);
        EXPECT_EQ(h.hour, 1);
        EXPECT_FLOAT_EQ(h.directNormalWm2, static_cast<float>(c.nextValue) + 0.5f);
      }
      EXPECT_EQ(r.listing(), "") << "a short or early file is the caller's to report";
    }
  }
}

TEST(SeekClimateDate, TheHourFieldIsNotUsed) {
  // The first record is taken as hour 1 of its day whatever its hour says.
  std::string text = climateFile(2);
  const std::string firstRecord = "1995  1  1  1";
  // The replacement has the same length and changes just the hour, from 1 to 7.
  text.replace(text.find(firstRecord), firstRecord.size(), "1995  1  1  7");
  ClimateRun r;
  r.openClimate(text);
  EXPECT_EQ(seek_climate_date(r.run, kClimateUnit, 1995, 1, 2), 0);
  // If the 7 were believed, day 2 would seem 18 records away instead of 24 and the read would give
  // hour 19 of day 1, 119.5.
  EXPECT_FLOAT_EQ(read_climate_hour(r.run, kClimateUnit).directNormalWm2, 201.5f);
}

TEST(SeekClimateDate, MalformedRecordsNameTheFileAndLine) {
  struct Case {
    std::string bad;   // replaces the record of day 1, hour `hour`
    int hour;
    int seekDay;
    std::string line;  // the line the listing names
  };
  // The first case damages the record that gives the file's start date. The second damages hour 5
  // of day 1, which a seek to day 2 has to pass over.
  const std::vector<Case> cases = {
      {"1995 Jan  1  1  101.5 80.0 12.5 301.0 -3.0", 1, 1, "line 4"},
      {"----", 5, 2, "line 8"},
  };
  for (const Case& c : cases) {
    std::string text = climateFile(2);
    const std::string hourText = (c.hour < 10 ? " " : "") + std::to_string(c.hour);
    // Must match climateFile to the character; otherwise find returns npos and replace throws
    // std::out_of_range.
    const std::string record = "1995  1  1 " + hourText + "   -3.0   80.0   12.5  " + std::to_string(100 + c.hour) +
                               ".5   -3.0";
    text.replace(text.find(record), record.size(), c.bad);
    ClimateRun r;
    r.openClimate(text);
    // The status is the same 1 as for a date that is not in the file, so the listing is what tells
    // the two apart.
    EXPECT_EQ(seek_climate_date(r.run, kClimateUnit, 1995, 1, c.seekDay), 1) << c.bad;
    const std::string listing = r.listing();
    EXPECT_NE(listing.find((r.dir / "Stockholm.CLI").string()), std::string::npos) << listing;
    EXPECT_NE(listing.find(c.line), std::string::npos) << listing;
  }
}

TEST(SeekClimateDate, FirstDateOutsideTheCalendarIsReportedNotStopped) {
  std::string text = climateFile(1);
  const std::string first = "1995  1  1  1";
  text.replace(text.find(first), first.size(), "1995 13  1  1");
  ClimateRun r;
  r.openClimate(text);
  // A bad date in the file gives a status, whereas a bad date asked for by the caller stops the
  // run, as the next test shows.
  EXPECT_EQ(seek_climate_date(r.run, kClimateUnit, 1995, 1, 1), 1);
  const std::string listing = r.listing();
  EXPECT_NE(listing.find("Stockholm.CLI, line 4"), std::string::npos) << listing;
}

TEST(SeekClimateDate, ARequestedDateOutsideTheCalendarStops) {
  ClimateRun r;
  r.openClimate(climateFile(1));
  // The date asked for is 30 February, while the file is sound. runEngine turns the stop into a
  // nonzero status, so nothing is thrown into the test.
  const int status = runEngine(r.run, [](EngineRun& run) { (void)seek_climate_date(run, kClimateUnit, 1995, 2, 30); });
  EXPECT_NE(status, 0);
  // rfind with position 0 can match at the start alone, so the message must be the first thing in
  // the listing.
  EXPECT_EQ(testenv::readRaw(r.dir / "Vak.lis").rfind(" **** Otill\x86tet argument till CALEND", 0), 0u);
}

TEST(OpenClimateFile, OpensTheNamedFileForReading) {
  ClimateRun r;
  testenv::writeRaw(r.dir / "Stockholm.CLI", climateFile(1));
  // Blanks and a tab surround the name and must not become part of it. The second line is there to
  // show how far the main input was read.
  r.mainInput("  " + (r.dir / "Stockholm.CLI").string() + "  \t\r\nnext line\r\n");
  EXPECT_EQ(open_climate_file(r.run, kClimateUnit), 0);
  // Fatal on failure, because the seek and the read below need the unit connected.
  ASSERT_TRUE(r.run.units.isConnected(kClimateUnit));
  EXPECT_EQ(seek_climate_date(r.run, kClimateUnit, 1995, 1, 1), 0);
  EXPECT_EQ(read_climate_hour(r.run, kClimateUnit).hour, 1);
  EXPECT_EQ(r.run.units.readRecord(kMainInputUnit), "next line") << "exactly one line of the main input is read";
  EXPECT_EQ(r.listing(), "");
}

TEST(OpenClimateFile, AWindowsNameFindsItsFileOnDisk) {
  // The main input holds Windows-1252 bytes; the name on disk is UTF-8.
  ClimateRun r;
  testenv::writeRaw(r.dir / "G\xC3\xB6teborg.CLI", climateFile(1));
  // The same letter is the single byte F6 here and the two bytes C3 B6 on disk, so the name has to
  // be converted before the file can be found.
  r.mainInput((r.dir / "G\xF6teborg.CLI").string() + "\r\n");
  EXPECT_EQ(open_climate_file(r.run, kClimateUnit), 0);
  EXPECT_TRUE(r.run.units.isConnected(kClimateUnit));
}

TEST(OpenClimateFile, MissingFileWritesTheErrorBlockAndCreatesNothing) {
  // The two names test both sides of the 60-column filename field: this one has 75 characters.
  const std::string longName = "/no/such/folder/with/a/rather/long/name/beyond/sixty/characters/Climate.CLI";
  for (const std::string& name : {std::string("Missing.CLI"), longName}) {
    ClimateRun r;
    const std::string path = name.front() == '/' ? name : (r.dir / name).string();
    r.mainInput(path + "\r\n");
    EXPECT_EQ(open_climate_file(r.run, kClimateUnit), 1);
    EXPECT_FALSE(r.run.units.isConnected(kClimateUnit));
    // A shorter path is filled with blanks to 60 columns; a longer one is written in full, not
    // cut.
    const std::string field = path.size() < 60 ? path + std::string(60 - path.size(), ' ') : path;
    EXPECT_EQ(r.listing(), "\r\n"
                           " ** Error : Can't open file for climate data    \r\n"
                           "            Filename : " +
                               field +
                               "\r\n"
                               "            Program will stop\r\n");
    // A failed open must not leave an empty file behind, which a later run would take for climate
    // data.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST(OpenClimateFile, EndOfTheMainInputIsAnInputError) {
  ClimateRun r;
  // An empty main input has no line to hold the name, so the read meets the end of the file at
  // once.
  r.mainInput("");
  try {
    (void)open_climate_file(r.run, kClimateUnit);
    FAIL() << "no error";
  } catch (const fortio::Error& e) {
    EXPECT_EQ(e.kind(), fortio::Error::Kind::EndOfFile);
    EXPECT_NE(std::string(e.what()).find("DAT4.DAT"), std::string::npos) << e.what();
  }
}

TEST(ReportClimateOpenError, SilentForCodesTwoAndThree) {
  for (int code : {0, 1, 2, 3, 4}) {
    ClimateRun r;
    report_climate_open_error(r.run, "x.cli", code);
    const std::string listing = r.listing();
    // Code 0 writes the block too; the silence belongs to 2 and 3 alone. The name x.cli has 5
    // characters, hence 55 blanks to fill the field of 60.
    if (code == 2 || code == 3) EXPECT_EQ(listing, "") << code;
    else EXPECT_NE(listing.find("            Filename : x.cli" + std::string(55, ' ') + "\r\n"), std::string::npos) << code;
  }
}

TEST(ReadClimateHour, ReadsTheNineValuesOfARecord) {
  ClimateRun r;
  // Blanks, a comma and a tab all separate values, 612 without a decimal point is read as a real,
  // and what follows the ninth value is ignored.
  r.openClimate("1995 7 14 13 22.4,55\t130.5 612 9.25 extra\r\n");
  const ClimateHour h = read_climate_hour(r.run, kClimateUnit);
  EXPECT_EQ(h.year, 1995);
  EXPECT_EQ(h.month, 7);
  EXPECT_EQ(h.day, 14);
  EXPECT_EQ(h.hour, 13);
  EXPECT_FLOAT_EQ(h.outdoorTempC, 22.4f);
  EXPECT_FLOAT_EQ(h.value2, 55.0f);
  EXPECT_FLOAT_EQ(h.diffuseHorizontalWm2, 130.5f);
  EXPECT_FLOAT_EQ(h.directNormalWm2, 612.0f);
  EXPECT_FLOAT_EQ(h.skyTempC, 9.25f);
}

TEST(ReadClimateHour, BadRecordsNameTheFileAndLine) {
  struct Case {
    std::string text;
    fortio::Error::Kind kind;
    std::string mention;
  };
  const std::vector<Case> cases = {
      {"1995 1 1 1 1.0 2.0 3.0 4.0 5.0\r\n1995 1 1 2 1.0 2.0 3.0\r\n1995 1 1 3 1 2 3 4 5\r\n",
       fortio::Error::Kind::BadValue, "line 2"},
      {"1995 1 1 1 1.0 2.0 3.0 4.0 5.0\r\n1995 1 1 2 1.0 2.0 x 4.0 5.0\r\n", fortio::Error::Kind::BadValue,
       "line 2"},
      {"1995 1 1 1 1.0 2.0 3.0 4.0 5.0\r\n1995 1 1 2.5 1.0 2.0 3.0 4.0 5.0\r\n", fortio::Error::Kind::BadValue,
       "line 2"},
      {"1995 1 1 1 1.0 2.0 3.0 4.0 5.0\r\n", fortio::Error::Kind::EndOfFile, "Stockholm.CLI"},
  };
  for (const Case& c : cases) {
    ClimateRun r;
    r.openClimate(c.text);
    (void)read_climate_hour(r.run, kClimateUnit);
    // The first record was read outside the try, so an error there fails the test instead of
    // passing for the expected one.
    try {
      (void)read_climate_hour(r.run, kClimateUnit);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const fortio::Error& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
      EXPECT_NE(std::string(e.what()).find("Stockholm.CLI"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
    }
  }
}

}  // namespace

namespace {

// Each value of an hourly record within what a climate gives: a value at
// the edge of its range is read, one beyond it (or one no climate gives) is
// refused with the file, the line, what the value is and its range.
TEST(ReadClimateHour, ValuesOutsideTheirRangesAreRefused) {
  struct Case {
    // Position in the record counted from 1, hence the - 1 when the list of values is indexed.
    int value;          // 4 hour, 5 air, 6 humidity, 7 diffuse, 8 direct, 9 sky
    const char* text;
    const char* range;  // empty: read
  };
  const char* const air = "outdoor air temperature (value 5, degC)";
  // Both edges of a range are read, and the refused values include some just past them, such as
  // 1411 after 1410. 2147483648 is beyond int as well and must still be refused by its range, with
  // the value shown unchanged.
  const Case cases[] = {
      {4, "1", ""},           {4, "24", ""},           {4, "0", "hour (value 4) 0 is outside 1 to 24"},
      {4, "-1", "hour (value 4) -1 is outside 1 to 24"},  {4, "77", "hour (value 4) 77 is outside 1 to 24"},
      {5, "-90", ""},         {5, "60", ""},           {5, "99", "99 is outside -90 to 60"},
      {5, "-90.5", "-90.5 is outside -90 to 60"},      {5, "2147483648", "2147483648 is outside -90 to 60"},
      {6, "0", ""},           {6, "100", ""},          {6, "-5", "relative humidity (value 6, %) -5 is outside 0 to 100"},
      {6, "100.1", "100.1 is outside 0 to 100"},
      {7, "0", ""},           {7, "1410", ""},         {7, "-1", "diffuse horizontal irradiance (value 7, W/m2) -1 is outside 0 to 1410"},
      {7, "1411", "1411 is outside 0 to 1410"},
      {8, "1410", ""},        {8, "2147483648", "direct normal irradiance (value 8, W/m2) 2147483648 is outside 0 to 1410"},
      {8, "1e10", "1e+10 is outside 0 to 1410"},
      {9, "-120", ""},        {9, "60", ""},           {9, "-121", "sky temperature (value 9, degC) -121 is outside -120 to 60"},
      {9, "61", "61 is outside -120 to 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value ") + std::to_string(c.value) + " := " + c.text);
    // The starting values are all acceptable, so a refusal can come from the replaced one alone.
    // For value 5 it is 22.4 that gives way to the text of the case.
    std::vector<std::string> values = {"1995", "7", "14", "13", "22.4", "55", "130.5", "612", "9.25"};
    values[static_cast<std::size_t>(c.value - 1)] = c.text;
    std::string record;
    for (const std::string& v : values) record += v + " ";
    ClimateRun r;
    r.openClimate("1995 7 14 12 21.0 50 120 600 9.0\r\n" + record + "\r\n");
    (void)read_climate_hour(r.run, kClimateUnit);
    try {
      (void)read_climate_hour(r.run, kClimateUnit);
      // Reached when the record was read, which is right for an empty range alone. The catch below
      // checks the opposite.
      EXPECT_STREQ(c.range, "") << "read";
    } catch (const fortio::Error& e) {
      const std::string what = e.what();
      ASSERT_STRNE(c.range, "") << what;
      EXPECT_EQ(e.kind(), fortio::Error::Kind::BadValue);
      EXPECT_NE(what.find("climate file " + (r.dir / "Stockholm.CLI").string() + ", line 2: "), std::string::npos) << what;
      EXPECT_NE(what.find(c.range), std::string::npos) << what;
      // The rows for value 5 list just the range part of the message, so the name of the value is
      // checked here.
      if (c.value == 5) {
        EXPECT_NE(what.find(air), std::string::npos) << what;
      }
    }
  }
}

}  // namespace
