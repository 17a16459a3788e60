// DAT4.DAT, the thermal-load engine's control file.
#include "run/dat4.h"

#include "foundation/casefiles.h"
#include "foundation/elementfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace A = TORVE1::SurfaceAttr;
using EngineInput::CaseTables;
using testenv::readRaw;

// Two volumes, the general parameters' defaults, no output, flows 1 -> 2 of
// 10 l/s and from outdoors into volume 1 of 25 l/s (the rows the reader
// makes for two volumes).
CaseTables twoVolumes() {
  CaseTables t;
  t.headline = "Office A";
  t.volumes = {"1", "2"};
  t.site[5] = "Stockholm.CLI";
  // Values 12 to 14 follow the volume count on the first line of DAT4.DAT, giving "2 0 0 -1000".
  t.site[12] = "0";
  t.site[13] = "0";
  t.site[14] = "-1000";
  t.genPars = {"", "Y", "20", "1.87", "15.0", "-1", "20", "Y"};
  t.outputHeader = {"", "0", "0", "0"};
  // Each row is source, target and flow, with "0" for outdoors. The order matters to tests that
  // change a row by its position or drop the last one.
  t.forcedVentilation = {{"1", "2", "10"}, {"0", "1", "25"}, {"0", "2", "0"}};
  return t;
}

// The element count is raised before the attributes are stored, so elements are numbered from 1 in
// the order they are added.
void addElement(CaseTables& t, std::initializer_list<std::pair<int, std::string>> attrs) {
  ++t.elementCount;
  for (const auto& [attr, text] : attrs)
    t.elements.attributes[static_cast<std::size_t>(t.elementCount)][static_cast<std::size_t>(attr)] = text;
}

// Lines 1..n of a CR LF text.
std::vector<std::string> linesOf(const std::string& text) {
  // Text after the last CR LF is dropped, while an empty line is kept as an empty string.
  // "a\r\n\r\nb" gives "a" and "", so a missing final line end shows up as a missing line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Every test has its own directory. Unless a test puts a calendar file there, the HVAC section
// comes from the default calendar. The file is read anew on each call, so a second write is seen.
class Dat4Test : public ::testing::Test {
 protected:
  testenv::TempDir tmp;
  std::string written() { return readRaw(tmp.path() / "DAT4.DAT"); }
  std::vector<std::string> writtenLines() { return linesOf(written()); }
};

TEST_F(Dat4Test, WholeFileWithTheDefaultCalendar) {
  const auto r = EngineInput::WriteDat4(twoVolumes(), tmp.path());
  ASSERT_TRUE(r.ok) << r.describe();
  // Six lines for each volume: the operating line, the number of periods, then two half-years
  // written as day and month, 1 January to 30 June and 1 July to 31 December, each with 0
  // intervals.
  const std::string volumeHvac = " 0\t1E+20\t1E+20\r\n 2\r\n1\t1\t30\t6\r\n 0\r\n1\t7\t31\t12\r\n 0\r\n";
  // The ventilation block gives each volume two fixed lines, then its flows to later volumes with
  // the sign turned, then the flow from outdoors. Volume 1 thus has -10.00 and 25.00, while volume
  // 2 has no later volume and one line less.
  EXPECT_EQ(written(),
            "2 0 0 -1000\r\nStockholm.CLI\r\nOffice A\r\n0\r\n       20.\r\n        0.\r\n"
            "1.87 15.0 -1 .2\r\n      0      0\r\n000000000\r\n"
            " 0\t\r\n\r\nDefault_Schedule-1 \r\n" +
                volumeHvac + volumeHvac +
                "     -1.00\r\n      0.00\r\n    -10.00\r\n     25.00\r\n"  // volume 1
                "     -1.00\r\n      0.00\r\n      0.00\r\n");               // volume 2
}

// An empty exterior value gets a default that depends on the sky flag: 11.0 with "Y" and 15.0 with
// "N". An empty interior value becomes -1 in both cases. The flag itself is written as 0 for "Y"
// and 1 for "N".
TEST_F(Dat4Test, GeneralParameterLines) {
  struct Row {
    std::string sky, exterior, interior;
    std::string line4, line7;
  };
  const Row rows[] = {
      {"Y", "", "", "0", "1.87 11.0 -1 .2"},
      {"N", "", "", "1", "1.87 15.0 -1 .2"},
      {"N", "8.5", "3.2", "1", "1.87 8.5 3.2 .2"},
  };
  for (const Row& row : rows) {
    CaseTables t = twoVolumes();
    t.genPars[1] = row.sky;
    t.genPars[4] = row.exterior;
    t.genPars[5] = row.interior;
    ASSERT_TRUE(EngineInput::WriteDat4(t, tmp.path()).ok);
    const auto lines = writtenLines();
    EXPECT_EQ(lines[3], row.line4);
    EXPECT_EQ(lines[6], row.line7);
  }
}

// The output list needs type 2 and the volume-load flag "-1" together; either one alone leaves the
// two zeros. The surface-temperature flag acts apart from them and sets the second of the nine
// digits.
TEST_F(Dat4Test, OutputAndComfortLines) {
  struct Row {
    std::string type, volLoad, surfTmp;
    std::vector<std::string> lines;  // from line 8 on, up to the HVAC section
  };
  const Row rows[] = {
      {"1", "-1", "0", {"      0      0", "000000000"}},
      {"2", "0", "0", {"      0      0", "000000000"}},
      {"2", "-1", "0", {"     1    -2", "12", "0", "000000000"}},
      {"0", "0", "-1", {"      0      0", "010000000"}},
  };
  for (const Row& row : rows) {
    CaseTables t = twoVolumes();
    t.outputHeader = {"", row.type, row.volLoad, row.surfTmp};
    // The same ticks are set for every row, so the differences between the rows come from the
    // header flags alone. "-1" marks a tick that is set.
    t.outputTicks[1][TORVE1::TickTemperature] = "-1";
    t.outputTicks[1][TORVE1::TickHeating] = "-1";
    t.outputTicks[1][TORVE1::TickComfort] = "0";
    t.outputTicks[2][TORVE1::TickComfort] = "-1";
    ASSERT_TRUE(EngineInput::WriteDat4(t, tmp.path()).ok);
    const auto lines = writtenLines();
    // Output starts at index 7 and varies in length: two lines normally, four in the third row.
    // The slice takes as many lines as the row expects.
    const std::vector<std::string> got(lines.begin() + 7, lines.begin() + 7 + static_cast<long>(row.lines.size()));
    EXPECT_EQ(got, row.lines) << row.type << " " << row.volLoad << " " << row.surfTmp;
    // Finding the HVAC section right behind the slice proves that no extra output line was
    // written. It starts at index 9 for two lines and at index 11 for four.
    EXPECT_EQ(lines[7 + row.lines.size()], " 0\t");
  }
}

// The section is built straight from the structure, without a file. Spaces around the loads file
// name are trimmed, and dates given as day/month are split into separate fields.
TEST_F(Dat4Test, ActiveCalendarFromTheFileAndDefaultsOfEmptyValues) {
  EngineInput::HvacCalendars h;
  h.internalLoadsFlag = 1;
  h.internalLoadsFile = " Loads.txt ";
  // Calendars are chosen by a 1-based number but stored from 0, so calendar 3 is calendars[2].
  h.activeCalendar = 3;
  h.calendars[2].name = "Offices";
  // Every volume gets the same period, yet the call below asks for one volume, so the period
  // appears once.
  for (auto& volume : h.calendars[2].volumes) {
    volume.operatingType = 1;
    EngineInput::HvacPeriod p{"1/4", "30/9", {}};
    p.intervals.push_back({"8", "17", {"", "", "", "", "", ""}});
    p.intervals.push_back({"17", "18", {"0.5", "800", "21", "900", "25", "150"}});
    volume.periods = {p};
  }
  const auto lines = EngineInput::HvacSectionLines(h, 1);
  // Six empty values in the first interval become 0, 1E+20, -1E+20, 1E+20, 1E+20 and 0. The second
  // interval passes its values through unchanged.
  EXPECT_EQ(lines, (std::vector<std::string>{" 1\t", "Loads.txt", "Offices", " 1\t1E+20\t1E+20", " 1", "1\t4\t30\t9", " 2",
                                             "8\t17\t0\t1E+20\t-1E+20\t1E+20\t1E+20\t0",
                                             "17\t18\t0.5\t800\t21\t900\t25\t150"}));
}

TEST_F(Dat4Test, RefusesACalendarFileItCouldNotReadWhole) {
  testenv::writeRaw(tmp.path() / "HVAC_Cal.Inp", " 0\t\r\n\t\r\n 1\t 1\t 1\r\nCal\r\n 0\t1E+20\t1E+20\r\n");
  testenv::writeRaw(tmp.path() / "DAT4.DAT", "old\r\n");
  const auto r = EngineInput::WriteDat4(twoVolumes(), tmp.path());
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("HVAC_Cal.Inp line 6: the file ends"), std::string::npos) << r.problems[0];
  EXPECT_EQ(written(), "old\r\n");
}

// Each library row gives the second value as a fraction, the third as it stands and the first as a
// fraction: 10, 70, 0.25 becomes ".7 0.25 .1 ". Two different types write 2 and a row for each
// curtain, equal types write 0 and a single row, and no curtain writes nothing.
TEST_F(Dat4Test, CurtainSection) {
  struct Row {
    std::string first, second;
    std::vector<std::string> tail;
  };
  const Row rows[] = {
      {"2", "3", {"        2.", ".7 0.25 .1 ", ".6 0.5 .15 "}},
      {"2", "2", {"        0.", ".7 0.25 .1 "}},
      {"", "", {}},
  };
  for (const Row& row : rows) {
    CaseTables t = twoVolumes();
    t.moveInsCount = 3;
    t.moveIns[1] = {"5", "80", "0.1"};
    t.moveIns[2] = {"10", "70", "0.25"};
    t.moveIns[3] = {"15", "60", "0.5"};
    addElement(t, {{A::MainWindowType, "1"}, {A::MainCurtainType, row.first}});
    // An element without a curtain stands between the other two and must add no row of its own.
    addElement(t, {{A::MainConstruction, "1"}});
    addElement(t, {{A::MainWindowType, "1"}, {A::MainCurtainType, row.second}});
    ASSERT_TRUE(EngineInput::WriteDat4(t, tmp.path()).ok);
    const auto lines = writtenLines();
    // 9 header lines, 15 of the default calendar for two volumes, 7 of ventilation.
    ASSERT_GE(lines.size(), 31u);
    // Ventilation ends at index 30, so the curtain section starts at 31. Without curtains the file
    // has exactly 31 lines and the slice is empty, as the last row expects.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 31, lines.end()), row.tail) << row.first << row.second;
  }
}

// The first element gives types 1 and 3, the second only its main type 1, since shape index 0
// makes its hole value count for nothing. That makes three rows in element order under a leading
// 2, which is therefore not a row count.
TEST_F(Dat4Test, HoleCurtainsCountOnlyForARectangleWithAHole) {
  CaseTables t = twoVolumes();
  t.moveInsCount = 3;
  // Type numbers are positions in the library, so type 3 is found in slot 3 although slot 2 is
  // left empty.
  t.moveIns[1] = {"5", "80", "0.1"};
  t.moveIns[3] = {"15", "60", "0.5"};
  addElement(t, {{A::ShapeIndex, "2"}, {A::MainCurtainType, "1"}, {A::HoleCurtainType, "3"}});
  addElement(t, {{A::ShapeIndex, "0"}, {A::MainCurtainType, "1"}, {A::HoleCurtainType, "3"}});
  ASSERT_TRUE(EngineInput::WriteDat4(t, tmp.path()).ok);
  const auto lines = writtenLines();
  const std::vector<std::string> tail(lines.end() - 4, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"        2.", ".8 0.1 .05 ", ".6 0.5 .15 ", ".8 0.1 .05 "}));
}

TEST_F(Dat4Test, RefusesWhatTheEngineWouldMisread) {
  struct Row {
    std::function<void(CaseTables&)> change;
    std::string fault;
  };
  const Row rows[] = {
      {[](CaseTables& t) { addElement(t, {{A::MainWindowType, "1"}, {A::MainCurtainType, "4"}}); },
       "curtain type 4 is not in the moveable-insulation library"},
      {[](CaseTables& t) { t.forcedVentilation.pop_back(); },
       "forced ventilation of volume 2: the table needs one flow to each later volume"},
      {[](CaseTables& t) { t.forcedVentilation[0].flow = "123456789012"; }, "forced ventilation 1 -> 2: -123456789012 does not fit F10.2"},
      {[](CaseTables& t) { t.genPars[6] = "1e12"; }, "loops of the first day: \"1e12\" does not fit F10.0"},
  };
  for (const Row& row : rows) {
    CaseTables t = twoVolumes();
    row.change(t);
    testenv::writeRaw(tmp.path() / "DAT4.DAT", "old\r\n");
    const auto r = EngineInput::WriteDat4(t, tmp.path());
    EXPECT_FALSE(r.ok) << row.fault;
    ASSERT_EQ(r.problems.size(), 1u) << r.describe();
    EXPECT_NE(r.problems[0].find(row.fault), std::string::npos) << r.problems[0];
    EXPECT_EQ(written(), "old\r\n");
  }
}

// The run options of SITE.INP went over cut to seven characters and
// unchecked; now what VAK would misread or refuse keeps DAT4.DAT unwritten,
// told with SITE.INP's line.
TEST_F(Dat4Test, RefusesRunOptionsOfSiteInpThatVakWouldNotTake) {
  // The run options come from the tables, not from this text. The file is there for its name,
  // which the expected messages carry in this spelling.
  testenv::writeRaw(tmp.path() / "Site.inp", "as read\r\n");
  testenv::writeRaw(tmp.path() / "DAT4.DAT", "old\r\n");
  CaseTables t = twoVolumes();
  // Nine characters exceed the seven allowed, and the length is checked even while option 13 is
  // "0".
  t.site[14] = "-12345678";
  auto r = EngineInput::WriteDat4(t, tmp.path());
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.problems.size(), 1u) << r.describe();
  EXPECT_EQ(r.problems[0], (tmp.path() / "Site.inp").string() +
                               " line 14: fixed outdoor temperature \"-12345678\" is longer than the 7 characters "
                               "DAT4.DAT holds");
  // With option 13 at "1" the value must also lie between -70 and 70. The same -1000 is accepted
  // while the option is "0", as in the other tests.
  t.site[13] = "1";
  t.site[14] = "-1000";
  r = EngineInput::WriteDat4(t, tmp.path());
  ASSERT_EQ(r.problems.size(), 1u) << r.describe();
  EXPECT_NE(r.problems[0].find("Site.inp line 14: fixed outdoor temperature \"-1000\" is not a number from -70 to 70"),
            std::string::npos)
      << r.problems[0];
  EXPECT_EQ(written(), "old\r\n");

  // The lower limit itself is allowed, and the file is now replaced.
  t.site[14] = "-70";
  ASSERT_TRUE(EngineInput::WriteDat4(t, tmp.path()).ok);
  EXPECT_EQ(writtenLines().at(0), "2 0 1 -70");
}

// A case with only its element file: every other file missing gives the
// readers' defaults, GENPARS.INP's "Y" included.
TEST_F(Dat4Test, FromACaseWithoutParameterFiles) {
  const fs::path casePath = tmp.path() / "base1";
  fs::create_directories(casePath);
  TORVE1::ElementTable elements;
  elements.names[1] = "Wall";
  // Volume 0 on the back side does not count as a volume, so the case has one.
  elements.attributes[1][A::FrontVolume] = "1";
  elements.attributes[1][A::BackVolume] = "0";
  ASSERT_TRUE(TORVE1::WriteSurfaceInp(elements, casePath));
  const CaseTables t = EngineInput::ReadCaseTables(casePath, tmp.path(), "Office A");
  ASSERT_EQ(t.volumeCount(), 1);
  const auto r = EngineInput::WriteDat4(t, casePath);
  ASSERT_TRUE(r.ok) << r.describe();
  const auto lines = linesOf(readRaw(casePath / "DAT4.DAT"));
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[3], "0");
  EXPECT_EQ(lines[4], "       20.");
  EXPECT_EQ(lines[6], "1.87 15.0 -1 .2");
  // A single volume has no later volume to exchange air with, so ventilation is just the two fixed
  // lines and the flow from outdoors. No curtain section follows.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"     -1.00", "      0.00", "      0.00"}));
}

}  // namespace
