// The comfort base file's sections and the comfort geometry builder, on a
// hand-made set of engine files for a comfort volume.
#include "enginelib/comfort_base.h"
#include "enginelib/fortio.h"
#include "enginelib/runservices.h"
#include "enginelib/work_crew.h"

#include "kmfrtbas_case.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using enginelib::EngineRun;
using testenv::readRaw;
using testenv::writeRaw;
namespace fs = std::filesystem;

// The builder gets all three units in one call, so they must differ. They are expected to be free
// again when it returns.
constexpr int kBaseUnit = 21;
constexpr int kSurfUnit = 22;
constexpr int kGggUnit = 23;

using kmfrtbascase::CaseFiles;
using kmfrtbascase::dat4;
using kmfrtbascase::fmt;
using kmfrtbascase::SideDef;

// Gives a test its own case folder and an engine run whose second argument is that folder. A test
// writes the inputs with writeCase, may damage one with replaceIn, and then calls build.
class ComfortBaseTest : public ::testing::Test {
 protected:
  // The initializers depend on the order of the members: caseFolder is built from tmp, and run
  // from caseFolder. The folder itself is created in the body, before a test writes to it.
  ComfortBaseTest() : caseFolder(tmp.path() / "PROJECT" / "shade" / "base1"), run("Comfort", {"/opt/comfort", caseFolder.string() + "/"}) {
    fs::create_directories(caseFolder);
  }

  // Rewrites all four inputs, so a loop can call it to undo the damage of the previous case. The
  // position of the 1 in comfortFlags picks the comfort volume: 010000000 is volume 2, and all
  // zeros choose none. An existing Comfort.GGG is left alone.
  void writeCase(const CaseFiles& files, const std::string& comfortFlags = "100000000") {
    writeRaw(caseFolder / "DAT4.DAT", dat4(comfortFlags));
    writeRaw(caseFolder / "DAT1.DAT", "Comfort test room\r\n  1  2\r\n");
    writeRaw(caseFolder / "Kmfrtbas.DAT", files.kmfrtbas());
    writeRaw(caseFolder / "Surf_Tmp.TXT", files.surfTmp());
  }
  // Whatever status comes back, the three units must be closed again. When the builder throws,
  // these checks are not reached and the exception goes on to the test.
  int build(std::string* problem = nullptr) {
    const int status = enginelib::build_comfort_ggg(run, kBaseUnit, kSurfUnit, kGggUnit, problem);
    EXPECT_FALSE(run.units.isConnected(kBaseUnit));
    EXPECT_FALSE(run.units.isConnected(kSurfUnit));
    EXPECT_FALSE(run.units.isConnected(kGggUnit));
    return status;
  }
  std::vector<std::string> ggg() { return platform::splitLines(readRaw(caseFolder / "Comfort.GGG")); }
  // Changes the first occurrence only, so from must be long enough to single out the record meant.
  // The assertion leaves this helper, not the calling test, when the text is not found.
  void replaceIn(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = readRaw(caseFolder / name);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    writeRaw(caseFolder / name, text);
  }
  // Returns the text of the expected EngineStop. A fortio::Error is not caught here and fails the
  // test, which keeps stops and input errors apart.
  std::string stopMessage(const std::function<void()>& action) {
    try {
      action();
    } catch (const enginelib::EngineStop& s) {
      return s.message();
    }
    ADD_FAILURE() << "no stop";
    return {};
  }

  // The order matters: caseFolder and run are initialized from the members above them, and tmp is
  // destroyed last.
  testenv::TempDir tmp;
  fs::path caseFolder;
  EngineRun run;
};

// ------------------------------------------------------------ markers

TEST(KmfrtbasMarker, FirstTenColumnsOnly) {
  struct Case {
    std::string line;
    std::string_view marker;
    bool matches;
  };
  // The comparison covers ten columns, with a short line counting as filled with blanks. C***VEZ-S
  // has nine characters, so column 10 must be blank, while C***VUNA-E fills all ten and the 123
  // after it is ignored. Letter case counts.
  const std::vector<Case> cases = {
      {"C***VEZ-S", enginelib::kmfrtbas::kVezStart, true},
      {"C***VEZ-S ", enginelib::kmfrtbas::kVezStart, true},
      {"C***VEZ-S and more text", enginelib::kmfrtbas::kVezStart, true},   // column 10 blank, 11 on ignored
      {"C***VEZ-SX", enginelib::kmfrtbas::kVezStart, false},               // column 10 must be blank
      {" C***VEZ-S", enginelib::kmfrtbas::kVezStart, false},               // starts in column 2
      {"C***VUNA-E123", enginelib::kmfrtbas::kVunaEnd, true},
      {"C***VUNA-", enginelib::kmfrtbas::kVunaEnd, false},
      {"c***vuna-e", enginelib::kmfrtbas::kVunaEnd, false},
      {"", enginelib::kmfrtbas::kVak2Start, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(enginelib::kmfrtbas_marker_matches(c.line, c.marker), c.matches);
  }
}

TEST_F(ComfortBaseTest, SeekThenWriteReplacesWhatFollowed) {
  // The file has another spelling than the tests use elsewhere, and its first line is a marker
  // shifted by one column, which the seek must pass over.
  writeRaw(caseFolder / "KMFRTBAS.dat",
           " C***VEZ-E decoy\r\nC***VASP-S\r\n    1\r\nC***VASP-E\r\nC***VEZ-S\r\n    1\r\nC***VEZ-E  old\r\n"
           "C***VUNA-S\r\n old insolation\r\nC***VUNA-E\r\n");
  enginelib::seek_kmfrtbas_section(run, kBaseUnit, enginelib::kmfrtbas::kVezEnd, 0);
  // Writing starts right after the marker line, and the first record written ends the file there,
  // as in a sequential Fortran file. The old insolation section must therefore be gone.
  run.units.writeRecord(kBaseUnit, "C***VUNA-S");
  run.units.writeRecord(kBaseUnit, "    1");
  run.units.close(kBaseUnit);
  // Written to the spelling found, ending after the last record written.
  EXPECT_EQ(testenv::namesIn(caseFolder), std::vector<std::string>{"KMFRTBAS.dat"});
  // The marker line keeps its trailing text, and no rest of the old section follows the new
  // records.
  EXPECT_EQ(readRaw(caseFolder / "KMFRTBAS.dat"),
            " C***VEZ-E decoy\r\nC***VASP-S\r\n    1\r\nC***VASP-E\r\nC***VEZ-S\r\n    1\r\nC***VEZ-E  old\r\n"
            "C***VUNA-S\r\n    1\r\n");

  // Skipping lines after the marker.
  enginelib::seek_kmfrtbas_section(run, kBaseUnit, enginelib::kmfrtbas::kVaspStart, 1);
  // Skipping one line after the start marker passes the count, so the end marker is the next
  // record.
  EXPECT_EQ(run.units.readRecord(kBaseUnit), "C***VASP-E");
  run.units.close(kBaseUnit);
}

TEST_F(ComfortBaseTest, SeekErrorsCreateNothing) {
  EXPECT_THROW(enginelib::seek_kmfrtbas_section(run, kBaseUnit, enginelib::kmfrtbas::kVaspEnd, 0), fortio::Error);
  run.units.close(kBaseUnit);
  // A seek in a missing file must fail without creating it, or later steps would find an empty
  // base file.
  EXPECT_FALSE(fs::exists(caseFolder / "Kmfrtbas.DAT"));

  writeRaw(caseFolder / "Kmfrtbas.DAT", "C***VASP-S\r\n    1\r\n");
  try {
    enginelib::seek_kmfrtbas_section(run, kBaseUnit, enginelib::kmfrtbas::kVezStart, 0);
    ADD_FAILURE() << "no error";
  } catch (const fortio::Error& e) {
    EXPECT_NE(std::string(e.what()).find("no section marker C***VEZ-S"), std::string::npos) << e.what();
  }
  // The marker is found, but one line follows it and two are to be skipped, so the seek runs off
  // the end of the file.
  EXPECT_THROW(enginelib::seek_kmfrtbas_section(run, kBaseUnit, enginelib::kmfrtbas::kVaspStart, 2), fortio::Error);
  run.units.close(kBaseUnit);
  // Failed seeks write nothing, so the file must be unchanged to the byte.
  EXPECT_EQ(readRaw(caseFolder / "Kmfrtbas.DAT"), "C***VASP-S\r\n    1\r\n");
}

// ------------------------------------------------------------ the builder

TEST_F(ComfortBaseTest, BuildsTheComfortGeometry) {
  const CaseFiles files;
  writeCase(files);
  ASSERT_EQ(build(), enginelib::kComfortGggWritten);
  const auto lines = ggg();
  // Title and counts take one line each. The first side takes three, its own and two for four
  // corners at three per line; the second side takes two. One line gives the number of days, and
  // 27 days of 24 hours follow: 656 lines in all.
  ASSERT_EQ(lines.size(), 1u + 1u + 3u + 2u + 1u + 27u * 24u);

  // Title, counts, sides with their corners (values as written by hand).
  EXPECT_EQ(lines[0], "Comfort test room" + std::string(63, ' '));
  EXPECT_EQ(lines[1], "         1     15.00         2");
  EXPECT_EQ(lines[2], "         0         2      0.10      0.90         4");
  // Three corners of nine numbers fill a line, so the fourth corner goes on the next one.
  EXPECT_EQ(lines[3], "   0.00   0.00   0.00   0.00   3.00   0.00   4.00   3.00   0.00");
  EXPECT_EQ(lines[4], "   4.00   0.00   0.00");
  EXPECT_EQ(lines[5], "         2         1      0.20      0.80         3");
  EXPECT_EQ(lines[6], "   0.00   0.00   2.70   4.00   0.00   2.70   4.00   3.00   2.70");
  EXPECT_EQ(lines[7], " 27");

  // 8 April, hour 12 (day 25 of the period): April's second block (4).
  EXPECT_EQ(lines[8 + 24 * 24 + 11],
            "  4  8 12    24.620   120.000  0.120 -0.500  0.400"
            "    25.120    20.120  4.120"
            "    20.120    21.120 14.120");
  // 15 March, hour 1: night, no side records in the block, so 0.
  EXPECT_EQ(lines[8],
            "  3 15  1    22.110    10.000  0.010 -0.500  0.100"
            "     1.010    20.010  0.000"
            "    -3.990    21.010  0.000");

  // Every hour line has 50 + 27 ns characters, the date of its day, and the
  // sun of the quarter-month block that holds the day.
  for (int d = 0; d < 27; ++d) {
    // The period runs from 15 March to 10 April. Its first 17 days are in March, so d = 16 is 31
    // March and d = 17 is 1 April.
    const int month = d < 17 ? 3 : 4;
    const int day = d < 17 ? 15 + d : d - 16;
    // The block follows from the day of the month: 22 to 31 March give 2, 1 to 7 April give 3, and
    // 8 to 10 April give 4. The value 1 for 8 to 14 March is not reached, since the period starts
    // on the 15th.
    const int block = day <= 7 ? 3 : day <= 14 ? (month == 3 ? 1 : 4) : day <= 21 ? 1 : 2;
    for (int h = 1; h <= 24; ++h) {
      const std::string& line = lines[8 + static_cast<std::size_t>(d * 24 + h - 1)];
      SCOPED_TRACE(line);
      // 50 characters for the hour and 27 for each of the two sides: 50 + 54 = 104.
      ASSERT_EQ(line.size(), 104u);
      EXPECT_EQ(line.substr(0, 9), fmt("%3.0f", month) + fmt("%3.0f", day) + fmt("%3.0f", h));
      // The last seven of the 50 leading characters hold a tenth of the block number, so block 4
      // reads 0.400.
      EXPECT_EQ(line.substr(43, 7), fmt("%7.3f", 0.1 * block));
    }
  }
}

TEST_F(ComfortBaseTest, HourLineLengthGrowsWithTheSides) {
  CaseFiles files;
  files.sides.clear();
  // Six sides of three corners, which is one corner line per side.
  for (int k = 1; k <= 6; ++k) files.sides.push_back({2 * k - 1, k, 1, 0, 0.9f, 0.1f, {0, 0, 0, 1, 0, 0, 1, 1, 0}});
  writeCase(files);
  ASSERT_EQ(build(), enginelib::kComfortGggWritten);
  const auto lines = ggg();
  // Title and counts, then two lines for each of the six sides, put the number of days at index 2
  // + 12 = 14.
  EXPECT_EQ(lines[2 + 6 * 2], " 27");
  // 50 + 27 * 6 = 212 characters.
  EXPECT_EQ(lines.back().size(), 212u);
}

TEST_F(ComfortBaseTest, NoComfortVolumeDeletesAnOldGeometry) {
  const CaseFiles files;
  // With no volume flagged there is nothing to build, and an old geometry would no longer belong
  // to the case. It is stored under a lower-case name to show that the deletion finds another
  // spelling.
  writeCase(files, "000000000");
  writeRaw(caseFolder / "comfort.ggg", "old\r\n");
  std::string problem;
  EXPECT_EQ(build(&problem), enginelib::kComfortGggNothingToDo);
  EXPECT_FALSE(fs::exists(caseFolder / "comfort.ggg"));
  EXPECT_FALSE(fs::exists(caseFolder / "Comfort.GGG"));
  EXPECT_EQ(problem, " No comfort volume is chosen in DAT4.DAT");
}

TEST_F(ComfortBaseTest, MissingInputsWriteNothing) {
  for (const char* missing : {"Surf_Tmp.TXT", "Kmfrtbas.DAT"}) {
    SCOPED_TRACE(missing);
    // Written anew in each pass, which brings back the file the previous pass removed.
    writeCase(CaseFiles{});
    fs::remove(caseFolder / missing);
    std::string problem;
    EXPECT_EQ(build(&problem), enginelib::kComfortGggNothingToDo);
    EXPECT_NE(problem.find(std::string(missing) + " does not exist"), std::string::npos) << problem;
    EXPECT_FALSE(fs::exists(caseFolder / "Comfort.GGG"));
    // Looking for an input must not create it.
    EXPECT_FALSE(fs::exists(caseFolder / missing));
  }
}

// A mismatch leaves the comfort geometry of the last good run as it was.
TEST_F(ComfortBaseTest, MismatchesKeepTheOldGeometry) {
  struct Case {
    const char* file;
    std::string from;
    std::string to;
    int status;
    const char* problem;
  };
  // An edit changes one number in one record, so a case leads to one status and one message. The
  // sequence number or hour in a record is what the builder compares with the one it expects.
  const std::vector<Case> cases = {
      {"Kmfrtbas.DAT", "C***VAK1-S\r\n    1\r\n 1 ", "C***VAK1-S\r\n    1\r\n 3 ", enginelib::kComfortGggVak1LineNumber,
       "VAK1 line number 3, expected 1"},
      {"Kmfrtbas.DAT", "    2    4    2   12.00", "    7    4    2   12.00", enginelib::kComfortGggVezLineNumber,
       "geometric-factor line number 7, expected 2"},
      {"Kmfrtbas.DAT", " 24  1   240.000", " 23  1   240.000", enginelib::kComfortGggVak2Hour,
       "VAK2 record of hour 23, expected hour 24"},
      {"Surf_Tmp.TXT", " 3 1 1 20.03", " 4 1 1 20.03", enginelib::kComfortGggSurfTmpHour,
       "temperatures of hour 4, expected hour 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    writeCase(CaseFiles{});
    // Stands for the result of an earlier run. It must survive byte for byte, so nothing may be
    // written over it before the inputs are found to agree.
    writeRaw(caseFolder / "Comfort.GGG", "last good run\r\n");
    replaceIn(c.file, c.from, c.to);
    std::string problem;
    EXPECT_EQ(build(&problem), c.status);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(readRaw(caseFolder / "Comfort.GGG"), "last good run\r\n");
  }
}

// The two parts, the first run once and its base copied for every later
// run (as the fuzz target of Surf_Tmp.TXT does), on a run whose parallel
// steps share a crew without helpers: the same status, problem, comfort
// geometry and hours as the whole builder, for a good Surf_Tmp.TXT and
// damaged ones.
TEST_F(ComfortBaseTest, TheTwoPartsOnACopiedBaseBuildWhatTheWholeBuilds) {
  writeCase(CaseFiles{});
  enginelib::ComfortGggBase prepared;
  {
    // A run of its own in a block of its own: just the prepared base outlives it, so the later
    // builds cannot lean on the units or state of this run.
    EngineRun first("Comfort", run.arguments);
    ASSERT_EQ(enginelib::read_comfort_ggg_base(first, kBaseUnit, kSurfUnit, kGggUnit, nullptr, prepared),
              enginelib::kComfortGggWritten);
    first.units.discardAll();
  }
  // Kept undamaged, because the loop restores it before applying the next change.
  const std::string goodSurf = readRaw(caseFolder / "Surf_Tmp.TXT");
  struct Case {
    const char* what;
    std::string from, to;
  };
  // The good file comes first. The others give a wrong hour, a value out of range, a word instead
  // of a number, and volume 1 renamed to 3, so that the comfort volume is missing from the list.
  const std::vector<Case> cases = {
      {"good", "", ""},
      {"another hour", " 3 1 1 20.03", " 4 1 1 20.03"},
      {"a temperature beyond the range", " 3 1 1 20.03", " 3 1 1 2000.03"},
      {"not a number", " 3 1 1 20.03", " 3 1 1 x0.03"},
      {"the comfort volume not selected", " 2 2\r\n 1 ", " 2 2\r\n 3 "},
  };
  // Declared outside the loop because the runs hold a pointer to it and must not outlive it.
  enginelib::WorkCrew alone(1);
  enginelib::ComfortGggBase base;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeRaw(caseFolder / "Surf_Tmp.TXT", goodSurf);
    if (!c.from.empty()) replaceIn("Surf_Tmp.TXT", c.from, c.to);
    // Runs one builder on a new EngineRun and gathers everything it leaves behind in a tuple, so
    // the two ways are compared in one step. After an exception status stays -1 and stopped holds
    // the message, which makes a stop part of the comparison.
    const auto outcome = [&](const std::function<int(EngineRun&, std::string*, enginelib::ComfortGggHours*)>& build) {
      // Without this the second builder could seem to have written the geometry that the first one
      // left.
      fs::remove(caseFolder / "Comfort.GGG");
      EngineRun r("Comfort", run.arguments);
      std::string problem, stopped;
      enginelib::ComfortGggHours hours;
      int status = -1;
      try {
        status = build(r, &problem, &hours);
      } catch (const enginelib::EngineStop& e) {
        stopped = e.message();
      } catch (const fortio::Error& e) {
        stopped = e.what();
      }
      // Lets go of units that an exception may have left connected before the result is read from
      // disk.
      r.units.discardAll();
      const std::string ggg = fs::exists(caseFolder / "Comfort.GGG") ? readRaw(caseFolder / "Comfort.GGG") : "none";
      return std::tuple{status, problem, stopped, ggg, hours.lineCount, hours.times, hours.values};
    };
    const auto whole = outcome([&](EngineRun& r, std::string* problem, enginelib::ComfortGggHours* hours) {
      return enginelib::build_comfort_ggg(r, kBaseUnit, kSurfUnit, kGggUnit, problem, hours);
    });
    const auto parts = outcome([&](EngineRun& r, std::string* problem, enginelib::ComfortGggHours* hours) {
      // A fresh copy for each case, so that changes made to base while finishing do not reach the
      // next one.
      base = prepared;
      r.crew = &alone;
      // The finishing part expects the surface temperatures on their unit. The reading part ran on
      // another run, so the file is opened here.
      r.units.open(kSurfUnit, enginelib::work_file_path(r, enginelib::kSurfaceTemperatureFileName), fortio::Status::Old);
      return enginelib::finish_comfort_ggg(r, base, kBaseUnit, kSurfUnit, kGggUnit, problem, hours);
    });
    EXPECT_EQ(parts, whole);
    const bool written = std::get<0>(whole) == enginelib::kComfortGggWritten;
    // Equal tuples would also result if both ways failed alike. This ties success to the undamaged
    // file.
    EXPECT_EQ(written, c.from.empty()) << std::get<1>(whole) << std::get<2>(whole);
  }
}

// With wrong records in both files, the one of the earlier hour line is
// reported (the VAK2 record when both are of the same line), also when
// they lie in different stretches of the period.
TEST_F(ComfortBaseTest, TheEarliestOfTwoMismatchesIsReported) {
  // The VAK2 record and the comfort volume's temperatures of hour 5 of a day
  // of the period, given hour 6.
  auto vak2At = [](const std::string& day) { return std::pair{"  5  1    50.000  2  " + day, "  6  1    50.000  2  " + day}; };
  // The hour and the values before the line break repeat from day to day, so the number after it
  // has to single out the day. It is 22.05 plus a tenth of the day: 23.250 is day 12 and 24.050 is
  // day 20.
  auto surfAt = [](const std::string& node) {
    return std::pair{" 5 1 1 20.05 21.05 30.0\r\n " + node, " 6 1 1 20.05 21.05 30.0\r\n " + node};
  };
  struct Case {
    std::pair<std::string, std::string> vak2, surf;
    int status;
    const char* problem;
  };
  const char* vak2Problem = "VAK2 record of hour 6, expected hour 5";
  const char* surfProblem = "temperatures of hour 6, expected hour 5";
  // The day is read from the VAK2 text directly, 12.050 being day 12, hour 5. In the first case
  // the temperatures fail on day 12 and VAK2 on day 20, so the temperatures are reported; the
  // second case turns this round.
  const std::vector<Case> cases = {
      {vak2At("20.050"), surfAt("23.250"), enginelib::kComfortGggSurfTmpHour, surfProblem},  // days 20 and 12
      {vak2At("12.050"), surfAt("24.050"), enginelib::kComfortGggVak2Hour, vak2Problem},
      {vak2At("20.050"), surfAt("24.050"), enginelib::kComfortGggVak2Hour, vak2Problem},     // both on day 20
      {vak2At("20.050"), surfAt("22.350"), enginelib::kComfortGggSurfTmpHour, surfProblem},  // day 3
      {vak2At(" 2.050"), surfAt("24.050"), enginelib::kComfortGggVak2Hour, vak2Problem},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vak2.first + " / " + c.surf.first);
    writeCase(CaseFiles{});
    writeRaw(caseFolder / "Comfort.GGG", "last good run\r\n");
    replaceIn("Kmfrtbas.DAT", c.vak2.first, c.vak2.second);
    replaceIn("Surf_Tmp.TXT", c.surf.first, c.surf.second);
    std::string problem;
    EXPECT_EQ(build(&problem), c.status);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(readRaw(caseFolder / "Comfort.GGG"), "last good run\r\n");
  }
}

// With print option 0 or 1 in DAT4.DAT the thermal engine writes only the
// head of Surf_Tmp.TXT: the builder says what it needs and which option of
// DAT4.DAT gives it, and the comfort geometry of the last good run stays.
TEST_F(ComfortBaseTest, SurfaceTemperaturesWithoutHoursNameThePrintOption) {
  writeCase(CaseFiles{});
  const std::string surf = readRaw(caseFolder / "Surf_Tmp.TXT");
  std::size_t headEnd = 0;
  for (int line = 0; line < 22 + 3; ++line) headEnd = surf.find("\r\n", headEnd) + 2;  // two volumes selected
  writeRaw(caseFolder / "Surf_Tmp.TXT", surf.substr(0, headEnd));
  writeRaw(caseFolder / "Comfort.GGG", "last good run\r\n");
  const std::string message = stopMessage([&] { build(); });
  // Compared in full, since the message has to tell the user which file ended where and which
  // setting of which file to change.
  EXPECT_EQ(message, " build_comfort_ggg: " + (caseFolder / "Surf_Tmp.TXT").string() +
                         ", line 25: the file ends after its head, with no hourly surface temperatures. Comfort "
                         "needs those of the comfort volume; VAK writes them when the print option of " +
                         (caseFolder / "DAT4.DAT").string() + " (its line 6) is 2, hourly values each day");
  EXPECT_EQ(readRaw(caseFolder / "Comfort.GGG"), "last good run\r\n");
}

TEST_F(ComfortBaseTest, TableLimitsStopWithAMessage) {
  struct Case {
    std::function<void(CaseFiles&)> change;
    const char* message;
  };
  // The cases go just over a limit: 28 sides where 27 fit, and 33 coordinates, which are 11
  // corners. 15 March 2001 to 10 March 2002 is less than a year but touches 13 calendar months.
  // The last period ends before it starts.
  const std::vector<Case> cases = {
      {[](CaseFiles& f) {
         f.sides.clear();
         for (int k = 1; k <= 28; ++k) f.sides.push_back({2 * k - 1, k, 1, 0, 0.9f, 0.1f, {0, 0, 0}});
       },
       "the comfort volume has 28 sides, at most 27 allowed"},
      {[](CaseFiles& f) { f.sides[1].xyz.resize(33, 1.0f); }, "side 4 has 11 corners, must have 1 to 10"},
      {[](CaseFiles& f) { f.period = " 2001 3 15 2002 3 10"; }, "span at most 12 calendar months"},
      {[](CaseFiles& f) { f.period = " 2001 4 10 2001 3 15"; }, "the period must end after it starts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    CaseFiles files;
    c.change(files);
    writeCase(files);
    const std::string message = stopMessage([&] { build(); });
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // The stop must open with the builder's name, so a message from elsewhere does not pass.
    EXPECT_EQ(message.rfind(" build_comfort_ggg: ", 0), 0u) << message;
    EXPECT_FALSE(fs::exists(caseFolder / "Comfort.GGG"));
  }
}

TEST_F(ComfortBaseTest, ComfortVolumeMissingFromSurfaceTemperatures) {
  writeCase(CaseFiles{}, "010000000");  // comfort volume 2 has two surfaces, but Kmfrtbas lists its two sides
  // Takes volume 2 out of the list and lowers the number of volumes from 2 to 1 to match, so the
  // head stays readable and the missing volume is what stops the run.
  replaceIn("Surf_Tmp.TXT", " 2\r\n 2 2\r\n 1 3\r\n", " 1\r\n 1 3\r\n");
  const std::string message = stopMessage([&] { build(); });
  EXPECT_NE(message.find("holds no temperatures of the comfort volume 2"), std::string::npos) << message;
}

}  // namespace

namespace {

// A volume's surface count in Surf_Tmp.TXT beyond what a volume holds is
// refused before anything is sized by it.
TEST_F(ComfortBaseTest, ASurfaceCountBeyondAVolumeIsRefused) {
  // One count below 0 and one just above the limit of 27. Used as a size, -2 would become an
  // enormous number.
  for (const char* count : {"-2", "28"}) {
    SCOPED_TRACE(count);
    writeCase(CaseFiles{});
    replaceIn("Surf_Tmp.TXT", " 2\r\n 2 2\r\n", std::string(" 2\r\n 2 ") + count + "\r\n");
    // A count out of range is an input error, a fortio::Error with file and line, and not an
    // EngineStop; stopMessage would not catch it.
    try {
      build();
      ADD_FAILURE() << "not refused";
    } catch (const fortio::Error& e) {
      EXPECT_NE(std::string(e.what()).find("Surf_Tmp.TXT, line 24: number of surfaces of volume 2 " +
                                           std::string(count) + " is outside 0 to 27"),
                std::string::npos)
          << e.what();
    }
    EXPECT_FALSE(fs::exists(caseFolder / "Comfort.GGG"));
  }
}

}  // namespace
