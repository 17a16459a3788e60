// The small input files of a case: SITE.INP, GENPARS.INP, FORCEVEN.INP,
// ADVCONN.INP, FLUIDS.INP, OUTPUT.INP and MISCHED.INP, read and written to
// the byte.
#include "foundation/casefiles.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace TORVE1;

// Looks for the words as a substring in the whole problem list, so it stays true when other
// problems are present too. Tests that need exactly one problem also assert the size of the list.
bool mentions(const FileReadResult& r, const std::string& words) {
  for (const auto& p : r.problems)
    if (p.find(words) != std::string::npos) return true;
  return false;
}

class CaseFilesTest : public ::testing::Test {
 protected:
  // GenParsFormBoxes is a global hook that outlives the fixture. Left set, its box texts would
  // replace the built-in defaults that other GENPARS tests expect.
  void TearDown() override { GenParsFormBoxes = nullptr; }

  // GoogleTest builds a new fixture object for each test, so a file written by one test is not
  // found by the next.
  testenv::TempDir dir;
  std::filesystem::path file(const std::string& name) const { return dir / name; }
};

// SITE.INP -----------------------------------------------------------------

TEST_F(CaseFilesTest, SiteWritesFourteenTrimmedCrLfLinesAndReadsThemBack) {
  SiteLines lines;
  // The spaces around the fourth value are deliberate: the expected bytes hold a bare 0, which
  // proves that the writer trims.
  const char* values[] = {"59.35", "17.95", "15", " 0 ", "/home/u/Corvane/Climate/Sto.CLI", "2023", "1", "1",
                          "2023", "12", "31", "0", "1", "20"};
  // SiteLines is indexed by file line, from 1, while the array of values starts at 0. Hence n - 1,
  // and lines[5] is the fifth line of the file.
  for (int n = 1; n <= kSiteLines; ++n) lines[n] = values[n - 1];
  std::string error;
  ASSERT_TRUE(WriteSiteInp(lines, dir.path(), &error)) << error;
  EXPECT_EQ(testenv::readRaw(file("SITE.INP")),
            "59.35\r\n17.95\r\n15\r\n0\r\n/home/u/Corvane/Climate/Sto.CLI\r\n2023\r\n1\r\n1\r\n"
            "2023\r\n12\r\n31\r\n0\r\n1\r\n20\r\n");

  SiteLines back;
  const auto r = ReadSiteInp(back, dir.path());
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(back[4], "0");
  EXPECT_EQ(back[5], "/home/u/Corvane/Climate/Sto.CLI");
  EXPECT_EQ(back[14], "20");
}

TEST_F(CaseFilesTest, SiteMissingOrShortFileLeavesTheOtherLinesAndNamesTheLine) {
  SiteLines lines;
  // A marker in all the slots shows afterwards which ones the reader left alone.
  lines.fill("kept");
  auto r = ReadSiteInp(lines, dir.path());
  EXPECT_FALSE(r.found);
  // A missing file is no problem in itself: found turns false, but ok() stays true, so callers
  // have to look at both.
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(lines[1], "kept");

  // A hand-shortened file in LF lines under a lower-case name.
  const std::string shortFile = "10\n20\n  30  \n";
  testenv::writeRaw(file("site.inp"), shortFile);
  // The reader finds the file under its lower-case name, and the problem below quotes that
  // spelling, not SITE.INP.
  r = ReadSiteInp(lines, dir.path());
  EXPECT_TRUE(r.found);
  EXPECT_EQ(lines[3], "30");
  EXPECT_EQ(lines[4], "kept");
  EXPECT_EQ(lines[14], "kept");
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("site.inp line 4"), std::string::npos) << r.problems[0];
  // Reading must not tidy the file: its LF ends and the spaces around 30 are still there.
  EXPECT_EQ(testenv::readRaw(file("site.inp")), shortFile);
}

// Lines 12 to 14 go to VAK in seven characters each: the two switches 0 or
// 1, the temperature -70 to 70, or -1000 while the fixed temperature is off.
TEST_F(CaseFilesTest, SiteRunOptionsAreCheckedWithTheirLineAndField) {
  struct Row {
    const char *noSun, *fixed, *temperature;
    int line;             // 0: no problem
    const char* problem;  // words of the problem on that line
  };
  // Switches and temperatures are judged as numbers, so 1.0 and 1e1 pass. Length counts
  // separately: 12.3456789 lies within -70 to 70 but has ten characters and is refused. The value
  // -1000 passes with the switch at 0 and fails with it at 1. Where the switch itself is wrong, as
  // with yes, the -1000 beside it brings no second problem.
  const Row rows[] = {
      {"0", "0", "-1000", 0, ""},
      {"1", "1", "-70", 0, ""},
      {"1.0", "0", "70", 0, ""},
      {"0", "1", "1e1", 0, ""},
      {"0", "0", "-12345678", 14, "fixed outdoor temperature \"-12345678\" is longer than the 7 characters DAT4.DAT holds"},
      {"0", "1", "12.3456789", 14, "is longer than the 7 characters"},
      {"2", "0", "-1000", 12, "no-sun switch \"2\" is not 0 or 1"},
      {"0", "-1", "-1000", 13, "fixed outdoor temperature switch \"-1\" is not 0 or 1"},
      {"0", "yes", "-1000", 13, "switch \"yes\" is not 0 or 1"},
      {"0", "1", "-1000", 14, "\"-1000\" is not a number from -70 to 70 (the fixed outdoor temperature is on)"},
      {"0", "1", "70.5", 14, "\"70.5\" is not a number from -70 to 70"},
      {"0", "0", "500", 14, "\"500\" is not a number from -70 to 70, nor -1000 for none"},
      {"0", "0", "NaN", 14, "\"NaN\" is not a number"},
      {"0", "0", "", 14, "\"\" is not a number"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.noSun) + " " + row.fixed + " " + row.temperature);
    testenv::writeRaw(file("SITE.INP"), std::string("59.35\r\n17.95\r\n15\r\n0\r\nSto.CLI\r\n2023\r\n1\r\n1\r\n"
                                                     "2023\r\n12\r\n31\r\n") +
                                             row.noSun + "\r\n" + row.fixed + "\r\n" + row.temperature + "\r\n");
    SiteLines lines;
    const auto r = ReadSiteInp(lines, dir.path());
    // A refused temperature still reaches the caller unchanged. This differs from the number
    // fields tested at the end, which fall back to a default.
    EXPECT_EQ(lines[14], row.temperature) << "read as it stands";
    if (row.line == 0) {
      EXPECT_TRUE(r.ok()) << r.problems.front();
      continue;
    }
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("SITE.INP line " + std::to_string(row.line) + ": "), std::string::npos)
        << r.problems[0];
    EXPECT_NE(r.problems[0].find(row.problem), std::string::npos) << r.problems[0];
  }
}

TEST_F(CaseFilesTest, WritersReplaceTheExistingSpellingAndRefuseLineBreaks) {
  // The mixed-case name matters on file systems that tell case apart: a writer that simply created
  // SITE.INP would leave two files side by side.
  testenv::writeRaw(file("Site.Inp"), "old\r\n");
  SiteLines lines;
  // A line break inside a value would push the later values down a line, and the file is read by
  // line position. The writer therefore refuses it and names the line.
  lines[5] = "a\r\nb";
  std::string error;
  EXPECT_FALSE(WriteSiteInp(lines, dir.path(), &error));
  EXPECT_NE(error.find("line 5"), std::string::npos) << error;
  // The refusal has to come before the old file is touched, so its content survives a failed
  // write.
  EXPECT_EQ(testenv::readRaw(file("Site.Inp")), "old\r\n");

  lines[5] = "c";
  ASSERT_TRUE(WriteSiteInp(lines, dir.path(), &error)) << error;
  EXPECT_EQ(testenv::namesIn(dir.path()), std::vector<std::string>{"Site.Inp"});
  EXPECT_EQ(testenv::readRaw(file("Site.Inp")), "\r\n\r\n\r\n\r\nc\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// GENPARS.INP --------------------------------------------------------------

TEST_F(CaseFilesTest, GenParsWithoutFileGivesTheFormDefaults) {
  GenParsLines lines;
  const auto r = ReadGenParsInp(lines, dir.path());
  EXPECT_FALSE(r.found);
  // Slot 0 is unused and stays empty; slots 1 to 7 match the seven lines of the file.
  const GenParsLines expected{"", "Y", "20", "1.87", "15.0", "-1", "20", "Y"};
  EXPECT_EQ(lines, expected);
}

TEST_F(CaseFilesTest, GenParsWithoutFileTakesTheLoadedFormsBoxes) {
  GenParsFormBoxes = [] { return GenParsBoxTexts{"35", "2", "11.0", "3.5", "4"}; };
  GenParsLines lines;
  ReadGenParsInp(lines, dir.path());
  const GenParsLines expected{"", "Y", "35", "2", "11.0", "3.5", "4", "Y"};
  EXPECT_EQ(lines, expected);
}

TEST_F(CaseFilesTest, GenParsReadsTheFileAndFillsAShortOneFromTheDefaults) {
  GenParsLines lines;
  lines[1] = "Y";
  lines[2] = "0";
  lines[3] = "0.5";
  lines[4] = "25";
  lines[5] = "8";
  lines[6] = "3";
  lines[7] = "N";
  ASSERT_TRUE(WriteGenParsInp(lines, dir.path()));
  EXPECT_EQ(testenv::readRaw(file("GENPARS.INP")), "Y\r\n0\r\n0.5\r\n25\r\n8\r\n3\r\nN\r\n");
  GenParsLines back;
  EXPECT_TRUE(ReadGenParsInp(back, dir.path()).ok());
  EXPECT_EQ(back, lines);

  testenv::writeRaw(file("GENPARS.INP"), "N\r\n50\r\n");
  const auto r = ReadGenParsInp(back, dir.path());
  const GenParsLines expected{"", "N", "50", "1.87", "15.0", "-1", "20", "Y"};
  EXPECT_EQ(back, expected);
  EXPECT_TRUE(mentions(r, "GENPARS.INP line 3")) << r.problems.at(0);
}

// FORCEVEN.INP -------------------------------------------------------------

TEST_F(CaseFilesTest, ForceVenRowsFollowThePairListAndTakeFlowsFromTheFile) {
  const auto pairs = BuildVolumePairs({"1", "2"}, true);  // 1 -> 2, 0 -> 1, 0 -> 2
  // A flow for 0 -> 1, one for a volume that no longer exists, and one line
  // with the pair reversed (a different pair).
  testenv::writeRaw(file("FORCEVEN.INP"), "0\t1\t12.5\r\n0\t3\t7\r\n2\t1\t4\r\n");
  std::vector<ForceVenRow> rows;
  // The pair list decides which rows exist and in what order; the file only supplies flows. The
  // lines for 0 to 3 and 2 to 1 match no pair and are dropped without a problem.
  const auto r = ReadForceVenInp(rows, pairs, dir.path());
  EXPECT_TRUE(r.ok());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].from, "1");
  EXPECT_EQ(rows[0].to, "2");
  // The flow 4 belongs to 2 -> 1. Direction counts, so 1 -> 2 gets the default 0.
  EXPECT_EQ(rows[0].flow, "0");
  EXPECT_EQ(rows[1].from, "0");
  EXPECT_EQ(rows[1].flow, "12.5");
  EXPECT_EQ(rows[2].flow, "0");

  // Pairs naming ground are left out.
  ReadForceVenInp(rows, {"-1 -> 1", "1 -> 2"}, dir.path());
  // The vector held three rows from the first read, so a count of one also shows that the reader
  // replaces its content instead of appending.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].from, "1");

  // The writer trims the volume names, and a negative flow is kept with its sign.
  ASSERT_TRUE(WriteForceVenInp({{"1", "2", "0"}, {" 0", "1 ", "-3.5"}}, dir.path()));
  EXPECT_EQ(testenv::readRaw(file("FORCEVEN.INP")), "1\t2\t0\r\n0\t1\t-3.5\r\n");
}

TEST_F(CaseFilesTest, ForceVenReportsALineWithoutItsFields) {
  // The second line has spaces where tabs belong. Tabs separate the fields, so it is reported,
  // while the good line before it is still used.
  testenv::writeRaw(file("FORCEVEN.INP"), "0\t1\t5\r\n0 1 6\r\n");
  std::vector<ForceVenRow> rows;
  const auto r = ReadForceVenInp(rows, {"0 -> 1"}, dir.path());
  EXPECT_EQ(rows.at(0).flow, "5");
  EXPECT_TRUE(mentions(r, "FORCEVEN.INP line 2"));
}

// ADVCONN.INP --------------------------------------------------------------

TEST_F(CaseFilesTest, AdvConnGivesOneRowPerInnerPairAndReadsDistanceAndArea) {
  // Six elements give two rows: 2,1 and 1,2 are the same pair, the ones naming 0 or -1 are left
  // out, and 3,2 is put in ascending order as 2 - 3. That order matters because the label is what
  // file lines are matched by.
  const std::vector<VolumePair> elements{{"2", "1"}, {"1", "2"}, {"0", "1"}, {"-1", "2"}, {"3", "2"}, {"1", "0"}};
  testenv::writeRaw(file("ADVCONN.INP"), "2 - 3\t4.5\t 1.2 \r\n1 - 4\t9\t9\r\n");
  std::vector<AdvConnRow> rows;
  const auto r = ReadAdvConnInp(rows, elements, dir.path());
  // The line for 1 - 4 matches no row and is ignored quietly, so a file left from a larger case
  // still reads without problems.
  EXPECT_TRUE(r.ok());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, "1 - 2");
  EXPECT_EQ(rows[0].distance, "0");
  EXPECT_EQ(rows[0].area, "0");
  EXPECT_EQ(rows[1].label, "2 - 3");
  EXPECT_EQ(rows[1].distance, "4.5");
  EXPECT_EQ(rows[1].area, "1.2");

  ASSERT_TRUE(WriteAdvConnInp(rows, dir.path()));
  EXPECT_EQ(testenv::readRaw(file("ADVCONN.INP")), "1 - 2\t0\t0\r\n2 - 3\t4.5\t1.2\r\n");
}

// FLUIDS.INP ---------------------------------------------------------------

TEST_F(CaseFilesTest, FluidsDefaultToAirAndTakeTheVolumesTheFileNames) {
  testenv::writeRaw(file("FLUIDS.INP"), "2\t2\r\n5\t3\r\n9\t2\r\n");
  std::vector<FluidRow> rows;
  // The count of 3 fixes the rows, numbered 1 to 3. The file changes the fluid of volume 2, and
  // the others keep code 1.
  const auto r = ReadFluidsInp(rows, 3, dir.path());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].volume, "1");
  EXPECT_EQ(rows[0].fluid, "1");
  EXPECT_EQ(rows[1].volume, "2");
  EXPECT_EQ(rows[1].fluid, "2");
  EXPECT_EQ(rows[2].fluid, "1");
  // Volume 5 is no longer in the case: dropped quietly. Volume 9 cannot exist.
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_TRUE(mentions(r, "FLUIDS.INP line 3"));

  ASSERT_TRUE(WriteFluidsInp(rows, dir.path()));
  // Rows with the default fluid are written as well, so the file ends up with one line per row.
  EXPECT_EQ(testenv::readRaw(file("FLUIDS.INP")), "1\t1\r\n2\t2\r\n3\t1\r\n");
}

// OUTPUT.INP ---------------------------------------------------------------

TEST_F(CaseFilesTest, OutputWritesSignedFlagsAndTickLinesEndingInTab) {
  OutputChoice choice;
  choice.outputType = 2;
  choice.hourlyVolumeResults = true;
  // These flags count volumes and ticks from 0, while the tables read back count both from 1:
  // volumes[0][TickComfort - 1] is ticks[1][TickComfort].
  choice.volumes = {{true, true, true, true, true, true, true}, {true, true, true, false, false, false, false}};
  std::string error;
  ASSERT_TRUE(WriteOutputInp(choice, dir.path(), &error)) << error;
  // The two header flags are padded, with a space before 0 and one after both values. The ticks
  // have no padding, but a tab follows each of them, the last included.
  EXPECT_EQ(testenv::readRaw(file("OUTPUT.INP")),
            "2\r\n-1 \r\n 0 \r\n"
            "1\t-1\t-1\t-1\t-1\t-1\t-1\t-1\t\r\n"
            "2\t-1\t-1\t-1\t0\t0\t0\t0\t\r\n");

  OutputHeader header;
  OutputTicks ticks;
  const auto r = ReadOutputInp(header, ticks, dir.path());
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(header[1], "2");
  // The padding is trimmed on reading, so the flag compares equal to a plain -1.
  EXPECT_EQ(header[2], "-1");
  EXPECT_EQ(header[3], "0");
  EXPECT_EQ(ticks[1][TickComfort], "-1");
  EXPECT_EQ(ticks[2][TickCooling], "-1");
  EXPECT_EQ(ticks[2][TickSolarOutside], "0");
}

TEST_F(CaseFilesTest, OutputLineWithoutItsLastTabLosesTheComfortTick) {
  // Volume 1 has all seven ticks, but no tab follows the last one. A tick counts once its tab is
  // found, so the final -1 reads as empty text.
  testenv::writeRaw(file("OUTPUT.INP"), "0\r\n 0 \r\n 0 \r\n1\t-1\t0\t0\t0\t0\t0\t-1\r\n12\t-1\r\n");
  OutputHeader header;
  OutputTicks ticks;
  const auto r = ReadOutputInp(header, ticks, dir.path());
  EXPECT_EQ(ticks[1][TickTemperature], "-1");
  EXPECT_EQ(ticks[1][TickComfort], "");
  EXPECT_TRUE(mentions(r, "OUTPUT.INP line 5"));
}

TEST_F(CaseFilesTest, OutputWithoutFileKeepsTheCallersTables) {
  // Preset values show that a missing file changes nothing here. GENPARS.INP and MISCHED.INP
  // behave differently: without a file, their readers put defaults in the caller's table.
  OutputHeader header{"", "1", "-1", "0"};
  OutputTicks ticks;
  ticks[1][TickHeating] = "-1";
  const auto r = ReadOutputInp(header, ticks, dir.path());
  EXPECT_FALSE(r.found);
  EXPECT_EQ(header[1], "1");
  EXPECT_EQ(ticks[1][TickHeating], "-1");
}

TEST_F(CaseFilesTest, OutputWriterRefusesTwoComfortVolumesAndKeepsTheFile) {
  testenv::writeRaw(file("OUTPUT.INP"), "1\r\n");
  OutputChoice choice;
  choice.volumes.resize(2);
  choice.volumes[0][TickComfort - 1] = true;
  choice.volumes[1][TickComfort - 1] = true;
  std::string error;
  EXPECT_FALSE(WriteOutputInp(choice, dir.path(), &error));
  EXPECT_NE(error.find("comfort"), std::string::npos);
  // Clearing the second comfort tick removes the first reason for refusal, so the next failure can
  // come only from output type 3, which is above the highest type, 2.
  choice.volumes[1][TickComfort - 1] = false;
  choice.outputType = 3;
  EXPECT_FALSE(WriteOutputInp(choice, dir.path(), &error));
  // Both refused writes must leave the earlier content as it was.
  EXPECT_EQ(testenv::readRaw(file("OUTPUT.INP")), "1\r\n");
}

// MISCHED.INP --------------------------------------------------------------

TEST_F(CaseFilesTest, MischedWithoutFileIsNightCurtainsAllYear) {
  CurtainSchedule months;
  // A value set beforehand shows that a missing file resets the schedule instead of keeping the
  // caller's months.
  months[4].type = "2";
  ReadMischedInp(months, dir.path());
  for (int m = 1; m <= kScheduleMonths; ++m) {
    EXPECT_EQ(months[m].type, "0") << m;
    EXPECT_EQ(months[m].flags, std::string(24, '0')) << m;
  }
}

TEST_F(CaseFilesTest, MischedFillsMonthsByNonEmptyLineOrder) {
  const std::string hourly = "000000011111111110000000";
  // The month numbers in the first column are out of order on purpose, with blank lines between.
  // The position among non-empty lines decides: the line starting with 3 fills month 1, the one
  // with 1 fills month 2 and the one with 2 fills month 3.
  testenv::writeRaw(file("MISCHED.INP"), "\r\n3\t1\t" + std::string(24, '0') + "\r\n1\t2\t" + hourly +
                                             "\r\n\r\n2\t1\t" + std::string(24, '1') + "\r\n");
  CurtainSchedule months;
  const auto r = ReadMischedInp(months, dir.path());
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(months[1].type, "1");
  EXPECT_EQ(months[2].type, "2");
  EXPECT_EQ(months[2].flags, hourly);
  EXPECT_EQ(months[3].flags, std::string(24, '1'));
  // Three lines leave months 4 to 12 without data. Month 4 has the default type, and the short
  // file is not reported.
  EXPECT_EQ(months[4].type, "0");
}

TEST_F(CaseFilesTest, MischedWritesTwelveLinesAndReportsAThirteenth) {
  CurtainSchedule months;
  // Only month 6 is set, so the other eleven expected lines also check the defaults of a new
  // CurtainSchedule.
  months[6] = {"2", "000000011111111110000000"};
  ASSERT_TRUE(WriteMischedInp(months, dir.path()));
  std::string expected;
  for (int m = 1; m <= 12; ++m)
    expected += std::to_string(m) + "\t" + (m == 6 ? "2\t000000011111111110000000" : "0\t" + std::string(24, '0')) + "\r\n";
  EXPECT_EQ(testenv::readRaw(file("MISCHED.INP")), expected);

  // The extra line carries type 1. Month 12 still reading as 0 shows that the line is reported and
  // not written over the last month.
  testenv::writeRaw(file("MISCHED.INP"), expected + "13\t1\t" + std::string(24, '1') + "\r\n");
  CurtainSchedule back;
  const auto r = ReadMischedInp(back, dir.path());
  EXPECT_EQ(back[6].flags, "000000011111111110000000");
  EXPECT_EQ(back[12].type, "0");
  EXPECT_TRUE(mentions(r, "MISCHED.INP line 13"));
}

}  // namespace

// Numbers of the case files that the engines read: a hand-edited or damaged
// file's non-finite or out-of-range number is refused with file, line and
// value, and the field keeps its default.
namespace {

using FieldRead = std::pair<std::string, FileReadResult>;  // the field as read, and the problems

FieldRead genParsLine(const std::filesystem::path& folder, int n) {
  GenParsLines lines{};
  FileReadResult r = ReadGenParsInp(lines, folder);
  return {lines[static_cast<std::size_t>(n)], r};
}

// One pair is asked for, so the flow under test is in row 0. If the reader gave no row, at() would
// throw and fail the test instead of reading past the end.
FieldRead forceVenFlow(const std::filesystem::path& folder) {
  std::vector<ForceVenRow> rows;
  FileReadResult r = ReadForceVenInp(rows, {"1 -> 2"}, folder);
  return {rows.at(0).flow, r};
}

FieldRead advConn(const std::filesystem::path& folder, bool area) {
  std::vector<AdvConnRow> rows;
  FileReadResult r = ReadAdvConnInp(rows, {{"1", "2"}}, folder);
  return {area ? rows.at(0).area : rows.at(0).distance, r};
}

FieldRead fluid(const std::filesystem::path& folder) {
  std::vector<FluidRow> rows;
  FileReadResult r = ReadFluidsInp(rows, 1, folder);
  return {rows.at(0).fluid, r};
}

// A headerLine of 0 selects a tick of volume 1 instead of a header line. This works because header
// lines count from 1, so 0 is free to mean none.
FieldRead outputField(const std::filesystem::path& folder, int headerLine, int tick) {
  OutputHeader header{};
  OutputTicks ticks{};
  FileReadResult r = ReadOutputInp(header, ticks, folder);
  return {headerLine ? header[static_cast<std::size_t>(headerLine)] : ticks[1][static_cast<std::size_t>(tick)], r};
}

// Builds a full seven-line file from values the reader accepts and replaces line n, counted from
// 1. With the other six lines valid, a problem can come only from the replaced text.
std::string genParsWith(int n, const std::string& text) {
  std::vector<std::string> lines = {"Y", "20", "1.87", "15.0", "-1", "20", "Y"};
  lines[static_cast<std::size_t>(n - 1)] = text;
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace

TEST_F(CaseFilesTest, NumbersTheEnginesReadAreRefusedWithFileLineAndValue) {
  struct Case {
    const char* fileName;
    std::string content;
    const char* problem;  // after "<file> "
    std::function<FieldRead(const std::filesystem::path&)> read;
    const char* kept;
  };
  // The refusals differ in kind: NaN and inf are not finite, 1e400 overflows a double, 1600 is
  // beyond 1500, 20.5 is not whole, and 12.345 is in range but has three decimals. The last text
  // of each case is the default the field must hold afterwards.
  const Case cases[] = {
      {"GENPARS.INP", genParsWith(2, "NaN"), "line 2: ground reflectivity \"NaN\" is not a number from 0 to 100",
       [](const auto& f) { return genParsLine(f, 2); }, "20"},
      {"GENPARS.INP", genParsWith(3, "1e400"), "line 3: soil resistance \"1e400\" is not a number from 0.01 to 999",
       [](const auto& f) { return genParsLine(f, 3); }, "1.87"},
      {"GENPARS.INP", genParsWith(4, "inf"),
       "line 4: exterior film coefficient \"inf\" is not a number from 0.01 to 999",
       [](const auto& f) { return genParsLine(f, 4); }, "15.0"},
      {"GENPARS.INP", genParsWith(5, "-2"), "line 5: interior film coefficient \"-2\" is not a number from 0.01 to 999",
       [](const auto& f) { return genParsLine(f, 5); }, "-1"},
      {"GENPARS.INP", genParsWith(6, "20.5"),
       "line 6: loops of the first day \"20.5\" is not a whole number from 1 to 99",
       [](const auto& f) { return genParsLine(f, 6); }, "20"},
      {"FORCEVEN.INP", "1\t2\t1600\r\n", "line 1: flow 1 -> 2 (l/s) \"1600\" is not a number from -1500 to 1500",
       forceVenFlow, "0"},
      {"FORCEVEN.INP", "1\t2\t12.345\r\n", "line 1: flow 1 -> 2 (l/s) \"12.345\" has more than 2 decimals",
       forceVenFlow, "0"},
      {"ADVCONN.INP", "1 - 2\tnan\t1\r\n", "line 1: distance (m) \"nan\" is not a number from 0 to 9999.99",
       [](const auto& f) { return advConn(f, false); }, "0"},
      {"ADVCONN.INP", "1 - 2\t1\t1000000\r\n", "line 1: area (m2) \"1000000\" is not a number from 0 to 9999.99",
       [](const auto& f) { return advConn(f, true); }, "0"},
      {"FLUIDS.INP", "1\t3.5\r\n", "line 1: fluid code \"3.5\" is not a whole number from 1 to 3", fluid, "1"},
      {"OUTPUT.INP", "7\r\n0\r\n0\r\n", "line 1: output type \"7\" is not a whole number from 0 to 2",
       [](const auto& f) { return outputField(f, 1, 0); }, "0"},
      {"OUTPUT.INP", "2\r\n-1\r\n0\r\n1\t-1\tNaN\t0\t0\t0\t0\t0\t\r\n",
       "line 4: tick \"NaN\" is not a whole number from -1 to 1", [](const auto& f) { return outputField(f, 0, 2); },
       "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fileName) + ": " + c.problem);
    // A new folder for each case: several cases use the same file name, and none may see the file
    // of another.
    testenv::TempDir folder;
    testenv::writeRaw(folder / c.fileName, c.content);
    const auto [field, result] = c.read(folder.path());
    EXPECT_EQ(field, c.kept);
    ASSERT_EQ(result.problems.size(), 1u);
    // Compares the whole message, path included, so a change of wording in the readers has to be
    // made here as well.
    EXPECT_EQ(result.problems[0], (folder / c.fileName).string() + " " + c.problem);
  }
  // Values within the limits read as they stand, "-1" the calculated
  // interior coefficient among them.
  testenv::writeRaw(file("GENPARS.INP"), genParsWith(6, "99"));
  const auto [loops, result] = genParsLine(dir.path(), 6);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(loops, "99");
  EXPECT_EQ(genParsLine(dir.path(), 5).first, "-1");
}
