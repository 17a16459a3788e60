// Wndw.Lib, the engines' window library written from the glazing tables.
#include "run/wndwlib.h"

#include "foundation/glazinglibs.h"
#include "run/runstatus.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testenv::readRaw;
using TORVE2::GasTable;
using TORVE2::GlassTable;
using TORVE2::WindowTypeTable;

// The tables and counts are globals that outlive a test. The counts must go back to 0 with the
// tables, because addGlass and addGas take their row from them.
void clearTables() {
  GlassTable.clear();
  GasTable.clear();
  WindowTypeTable.clear();
  TORVE2::GlassCount = 0;
  TORVE2::GasCount = 0;
}

// The count is raised first, so the first glass gets row 1. Table fields count from 1 and the list
// from 0: fields[4], the "83" of Float4, lands in field 5, the solar transmittance in percent.
void addGlass(const std::vector<std::string>& fields) {
  const int row = ++TORVE2::GlassCount;
  for (std::size_t k = 0; k < fields.size(); ++k) GlassTable.at(row, static_cast<int>(k) + 1) = fields[k];
}

void addGas(const std::vector<std::string>& fields) {
  const int row = ++TORVE2::GasCount;
  for (std::size_t k = 0; k < fields.size(); ++k) GasTable.at(row, static_cast<int>(k) + 1) = fields[k];
}

// The caller gives the row, so a test can leave a number unused. After the name and the number of
// panes come glass and turned mark of a pane, then gap width and gas before the next pane: for
// "Double" field 5 is the width 16.
void setWindowType(int number, const std::vector<std::string>& fields) {
  for (std::size_t k = 0; k < fields.size(); ++k) WindowTypeTable.at(number, static_cast<int>(k) + 1) = fields[k];
}

// One clear glass, argon and a double window whose outer pane is turned.
void smallLibrary() {
  addGlass({"Float4", "84", "84", "3", "83", "8", "8", "0"});
  addGas({"Argon", "0.0162", "5.0E-5", "2.1E-5", "6.0E-8", "1.78", "-0.006", "0.68", "0"});
  setWindowType(1, {"Double", "2", "Float4", "No", "16", "Argon", "Float4", "Yes"});
}

// Percentages become fractions: 84 gives 0.840 on the name line, and 83 gives 0.83 in a column of
// width 7 below it. The turned pane is marked 1, the other 0. Lines holding a single blank
// separate the blocks and count in the comparison.
constexpr const char* kSmallLibrary =
    "1 ! Number of glass types\r\n \r\n"
    "Float4 0.840 0.840 3\r\n   0.83  0.08  0.08\r\n \r\n"
    "1 ! Number of gas types  k   dk   u   du   r   dr   p   dp\r\n \r\n"
    "Argon 0.0162 5.0E-5 2.1E-5 6.0E-8 1.78 -0.006 0.68 0\r\n \r\n"
    "1 ! Number of window types\r\n \r\n"
    " Double 2\r\n Float4 0\r\n 16 Argon\r\n Float4 1\r\n \r\n";

class WindowLibraryTest : public ScriptedDialogTest {
 protected:
  // Members are initialised in this order, and project takes its value from tmp, so tmp has to
  // stay first.
  testenv::TempDir tmp;
  fs::path project = tmp.path();

  void SetUp() override {
    ScriptedDialogTest::SetUp();
    clearTables();
    TORVE1::AbortRequested = false;
  }
  void TearDown() override {
    clearTables();
    TORVE1::AbortRequested = false;
    ScriptedDialogTest::TearDown();
  }
  std::string written() { return readRaw(project / "Wndw.Lib"); }
  // Gives the library's lines for comparison as a list. The WriteResult is dropped here, so a test
  // that looks at warnings or problems calls WriteWindowLibrary instead.
  std::vector<std::string> lines() {
    EngineInput::WriteResult r;
    return EngineInput::WindowLibraryLines(project, r);
  }
};

TEST_F(WindowLibraryTest, SmallLibraryByteForByte) {
  smallLibrary();
  const auto r = EngineInput::WriteWindowLibrary(project);
  ASSERT_TRUE(r.ok) << r.describe();
  EXPECT_EQ(written(), kSmallLibrary);
  EXPECT_FALSE(TORVE1::AbortRequested);
}

TEST_F(WindowLibraryTest, ReloadsTheTablesFromTheProjectLibraries) {
  smallLibrary();
  ASSERT_TRUE(TORVE2::WriteGlassTypes(project).ok);
  ASSERT_TRUE(TORVE2::WriteGasTypes(project).ok);
  ASSERT_TRUE(TORVE2::WriteWindowTypes(project).ok);
  // The tables are on disk now and are replaced by a stale glass in memory, so the expected text
  // can come out only if CreateWndw_Lib reads the project's files again.
  clearTables();
  addGlass({"Stale", "1", "1", "3"});  // what a form had loaded before
  const auto r = EngineInput::CreateWndw_Lib(project);
  ASSERT_TRUE(r.ok) << r.describe();
  EXPECT_EQ(written(), kSmallLibrary);
}

TEST_F(WindowLibraryTest, GlassEntriesOfEachDataType) {
  std::vector<std::string> angles = {"Angles", "90", "90", "1", "", "", "", "7"};
  // The list is widened first because operator[] does not grow it. GlassSlotField numbers fields
  // from 1, hence the - 1 below. The slots hold 89 to 83, 1 to 7 and 12.5, written as 0.890 to
  // 0.830, 0.010 to 0.070 and 0.125.
  angles.resize(53);
  for (int k = 1; k <= 7; ++k) {
    angles[static_cast<std::size_t>(TORVE2::GlassSlotField(1, k) - 1)] = std::to_string(90 - k);
    angles[static_cast<std::size_t>(TORVE2::GlassSlotField(2, k) - 1)] = std::to_string(k);
    angles[static_cast<std::size_t>(TORVE2::GlassSlotField(3, k) - 1)] = "12.5";
  }
  addGlass(angles);
  // Values of data type 2 are written unscaled with two decimals, so 1.526 becomes 1.53. For data
  // type 4 field 8 picks the sign, 0 giving -4 and 1 giving 4, and no value line follows.
  addGlass({"Slab", "84", "84", "2", "4", "1.526", "12.5"});
  addGlass({"SolarOnly", "84", "4", "4", "", "", "", "0"});
  addGlass({"Spectral", "84", "4", "4", "", "", "", "1"});
  const auto got = lines();
  const std::vector<std::string> expected = {
      "4 ! Number of glass types", " ",
      "Angles 0.900 0.900 1", " 7",
      " 0.890 0.880 0.870 0.860 0.850 0.840 0.830",
      " 0.010 0.020 0.030 0.040 0.050 0.060 0.070",
      " 0.125 0.125 0.125 0.125 0.125 0.125 0.125", " ",
      "Slab 0.840 0.840 2", "    4.00    1.53   12.50", " ",
      "SolarOnly 0.840 0.040 -4",
      "Spectral 0.840 0.040 4",
      "0 ! Number of gas types  k   dk   u   du   r   dr   p   dp", " ", " ",
      "0 ! Number of window types", " "};
  EXPECT_EQ(got, expected);
}

TEST_F(WindowLibraryTest, SwitchableGlassIsWrittenOncePerState) {
  addGlass({"Float4", "84", "84", "3", "83", "8", "8"});
  addGlass({"Smart", "84", "10", "5"});
  // A record is a name, two lines that do not matter here and two state lines. The name matches
  // without its outer blanks, and the file is found although its name is in lower case. State 1
  // comes out as 0.60, 0.10 and 0.12, and the two states raise the glass count to 3 for two table
  // rows.
  testenv::writeRaw(project / "smartwstate.dat",
                    "Smart\r\nx\r\nx\r\n1\t50\t1\t1\r\n2\t5\t5\t5\r\n"
                    "Other\r\nx\r\nx\r\n1\t99\t99\t99\r\n2\t99\t99\t99\r\n"
                    " Smart \r\nx\r\nx\r\n1\t60\t10\t12\r\n2\t20\t30\t40\r\n");  // the later record counts
  const auto got = lines();
  const std::vector<std::string> head(got.begin(), got.begin() + 11);
  EXPECT_EQ(head, (std::vector<std::string>{"3 ! Number of glass types", " ", "Float4 0.840 0.840 3", "   0.83  0.08  0.08",
                                            " ", "Smart 0.840 0.100 5", "   0.60  0.10  0.12", " ",
                                            "Smart 0.840 0.100 5", "   0.20  0.30  0.40", " "}));
}

TEST_F(WindowLibraryTest, SwitchableGlassWithoutStatesIsWarned) {
  addGlass({"Smart", "84", "10", "5"});
  // With state 2 missing, even the complete state 1 is not used: zeros are written instead of
  // 0.60, 0.10 and 0.12. The library is still written, with a warning and not a problem.
  testenv::writeRaw(project / "SmartWState.dat", "Smart\r\nx\r\nx\r\n1\t60\t10\t12\r\n");  // record cut short
  const auto r = EngineInput::WriteWindowLibrary(project);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("glass 1 (Smart)"), std::string::npos) << r.warnings[0];
  EXPECT_NE(written().find("Smart 0.840 0.100 5\r\n   0.00  0.00  0.00\r\n \r\nSmart"), std::string::npos);
}

TEST_F(WindowLibraryTest, WindowTypeNumbersKeepTheirPlaces) {
  addGlass({"Float4", "84", "84", "3", "83", "8", "8"});
  setWindowType(1, {"Single", "1", "Float4", "yes"});  // only "Yes" turns a pane
  setWindowType(3, {"Turned", "1", "Float4", "Yes"});
  const auto got = lines();
  // Type 2 was not set, so a one-pane Dummy fills its place; without it Turned would move up to
  // number 2. The tail is two heading lines and three lines for each of the three types.
  const std::vector<std::string> tail(got.end() - 11, got.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"3 ! Number of window types", " ", " Single 1", " Float4 0", " ", " Dummy 1",
                                            "  Float4 0", " ", " Turned 1", " Float4 1", " "}));
}

TEST_F(WindowLibraryTest, TypeWithoutPanesStopsTheRunButTheFileIsWritten) {
  smallLibrary();
  setWindowType(2, {"Empty", "0"});
  script().answerMessage(Dialogs::vbOK, "Empty");
  const auto r = EngineInput::WriteWindowLibrary(project);
  ASSERT_TRUE(r.ok) << r.describe();
  // The result is ok because the file was written; the stop is signalled through AbortRequested,
  // so a caller has to look at both.
  EXPECT_TRUE(TORVE1::AbortRequested);
  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_TRUE(script().shown()[0].prompt.contains(QStringLiteral("2 Empty")));
  EXPECT_NE(written().find("2 ! Number of window types\r\n \r\n Double 2\r\n"), std::string::npos);
  EXPECT_NE(written().find(" Float4 1\r\n \r\n Empty 0\r\n \r\n"), std::string::npos);
}

// Written for a calculation from the libraries on disk: a value the
// engines cannot take is refused with the library's path, line and field.
TEST_F(WindowLibraryTest, ALibraryValueTheEnginesCannotTakeIsRefusedWithItsFileAndLine) {
  struct Row {
    const char* file;
    std::string from, to;
    std::string refusal;
  };
  // The tabs in the searched text tie the change to one field, such as the gap width 16. The value
  // 1e308 is a finite number, so it is the upper limit of 1000 that refuses it.
  const Row rows[] = {
      {"Glasstp.INP", "Float4\t84\t84\t3\t83\t", "Float4\t84\t84\t3\tNaN\t",
       "Glasstp.INP line 1: glass 1 (Float4), field 5, the solar transmittance (%) \"NaN\" is not a number from 0 to 100"},
      {"Gastp.INP", "Argon\t0.0162\t", "Argon\t-\t",
       "Gastp.INP line 1: gas 1 (Argon), field 2, the conductivity k (W/m,K) \"-\" is not a number above 0 and at "
       "most 1000000"},
      {"Wndtp.LIB", "\t16\t", "\t1e308\t",
       "Wndtp.LIB line 1: window type 1 (Double), field 5, the width of gap 1 (mm) \"1e308\" is not a number from 0.1 to 1000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    // addGlass and addGas append, so without this the second pass would write Float4 and Argon to
    // disk twice.
    clearTables();
    smallLibrary();
    ASSERT_TRUE(TORVE2::WriteGlassTypes(project).ok);
    ASSERT_TRUE(TORVE2::WriteGasTypes(project).ok);
    ASSERT_TRUE(TORVE2::WriteWindowTypes(project).ok);
    std::string text = readRaw(project / row.file);
    const std::size_t at = text.find(row.from);
    ASSERT_NE(at, std::string::npos) << text;
    // The fault is put into the file and not the table, because CreateWndw_Lib reads the files;
    // the message can therefore name a line.
    testenv::writeRaw(project / row.file, text.replace(at, row.from.size(), row.to));
    testenv::writeRaw(project / "Wndw.Lib", "old\r\n");
    const auto r = EngineInput::CreateWndw_Lib(project);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.problems.size(), 1u) << r.describe();
    EXPECT_EQ(r.problems[0], project.string() + "/" + row.refusal);
    EXPECT_EQ(written(), "old\r\n") << "the engines' old library stays as it was";
  }
}

TEST_F(WindowLibraryTest, StatesOfASwitchableGlassThatAreNoPercentagesAreRefused) {
  addGlass({"Smart", "84", "10", "5"});
  // The bad values sit in different states and both are expected in the result: checking goes on
  // after the first fault.
  testenv::writeRaw(project / "SmartWState.dat", "Smart\r\nx\r\nx\r\n1\tNaN\t10\t12\r\n2\t20\t30\t-\r\n");
  testenv::writeRaw(project / "Wndw.Lib", "old\r\n");
  const auto r = EngineInput::WriteWindowLibrary(project);
  EXPECT_FALSE(r.ok);
  const std::string file = (project / "SmartWState.dat").string();
  EXPECT_EQ(r.problems, (std::vector<std::string>{
                            file + ": state 1 of the switchable glass Smart, the transmittance (%) \"NaN\" is not a "
                                   "number from 0 to 100",
                            file + ": state 2 of the switchable glass Smart, the back reflectance (%) \"-\" is not a "
                                   "number from 0 to 100"}));
  EXPECT_EQ(written(), "old\r\n");
}

// The engines read a number's first 16 characters: a longer gas value is
// written as the shortest text of its single-precision value.
TEST_F(WindowLibraryTest, LongGasNumbersAreWrittenAsTheEnginesReadThem) {
  smallLibrary();
  // Both texts are longer than 16 characters. The first 16 of the second one, 0.00002100000000,
  // still give 2.1e-05, while short entries such as 5.0E-5 keep their spelling from the table.
  GasTable.at(1, 2) = "0.01620000000000000000001";
  GasTable.at(1, 4) = "0.0000210000000000000000";
  const auto got = lines();
  EXPECT_NE(std::find(got.begin(), got.end(), "Argon 0.0162 5.0E-5 2.1e-05 6.0E-8 1.78 -0.006 0.68 0"), got.end());
}

TEST_F(WindowLibraryTest, RefusesWhatTheEnginesWouldMisreadAndKeepsTheOldFile) {
  struct Row {
    void (*change)();
    std::string fault;
  };
  // The new name goes into the glass row and both panes that use it, leaving the blank in it as
  // the single fault. The value 1e308 is finite but out of range, and 2147483648 is one more than
  // a signed 32-bit integer holds.
  const Row rows[] = {
      {[] { GlassTable.at(1, 1) = WindowTypeTable.at(1, 3) = WindowTypeTable.at(1, 7) = "Float 4"; },
       "glass 1 (Float 4): a glass name must be one word"},
      {[] { GlassTable.at(1, 2) = "123456"; }, "front emissivity (%) \"123456\" is not a number from 0 to 100"},
      // A value that is no number was written as 0.
      {[] { GlassTable.at(1, 5) = "NaN"; },
       "Glasstp.INP: glass 1 (Float4), field 5, the solar transmittance (%) \"NaN\" is not a number from 0 to 100"},
      {[] { GlassTable.at(1, 4) = "-"; }, "glass 1 (Float4), field 4, the data type \"-\""},
      {[] { GasTable.at(1, 4) = ""; }, "Gastp.INP: gas 1 (Argon), field 4, the viscosity u (Kg/m,s) \"\""},
      {[] { GasTable.at(1, 2) = "Inf"; }, "gas 1 (Argon), field 2, the conductivity k (W/m,K) \"Inf\""},
      {[] { GasTable.at(1, 3) = "1e308"; }, "gas 1 (Argon), field 3, its change per degree dC/dT \"1e308\""},
      {[] { WindowTypeTable.at(1, 2) = "6"; }, "window type 1 (Double): 6 panes, not 1 to 5"},
      {[] { WindowTypeTable.at(1, 5) = "2147483648"; }, "the width of gap 1 (mm) \"2147483648\""},
  };
  for (const Row& row : rows) {
    clearTables();
    smallLibrary();
    row.change();
    testenv::writeRaw(project / "Wndw.Lib", "old\r\n");
    const auto r = EngineInput::WriteWindowLibrary(project);
    EXPECT_FALSE(r.ok) << row.fault;
    ASSERT_EQ(r.problems.size(), 1u) << r.describe();
    EXPECT_NE(r.problems[0].find(row.fault), std::string::npos) << r.problems[0];
    EXPECT_EQ(written(), "old\r\n");
  }
}

}  // namespace
