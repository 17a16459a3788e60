// Blind_Control.dat, SmartWState.dat and SmartWStateT.dat: the record
// operations, the threshold line and the switchable-glass records.
#include "foundation/controlfiles.h"
#include "foundation/glazinglibs.h"
#include "foundation/settings.h"
#include "test_env.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// The functions under test take no folder but find their files through the global paths, so the
// fixture points these at a project folder with one case folder inside it. SmartWState.dat is put
// in the project folder, the other two files in the case folder.
class ControlFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedProject = TORVE1::ProjectPath;
    savedCase = TORVE1::CasePath;
    std::filesystem::create_directories(dir / "shade" / "base1");
    TORVE1::ProjectPath = (dir / "shade").string();
    TORVE1::CasePath = (dir / "shade" / "base1").string();
    // -1 stands for no switching level; resetting it keeps one test's level out of the next.
    Shade::SmartLevel = -1;
  }
  // GoogleTest also runs this after a failed ASSERT, which only leaves the test body, so the
  // global paths are restored in either case.
  void TearDown() override {
    TORVE1::ProjectPath = savedProject;
    TORVE1::CasePath = savedCase;
    Shade::SmartLevel = -1;
  }

  std::filesystem::path caseFile(const char* name) const { return dir / "shade" / "base1" / name; }
  std::filesystem::path projectFile(const char* name) const { return dir / "shade" / name; }

  static Shade::BlindControl record(const char* position, const char* offset = "", const char* largest = "",
                                    const char* smallest = "") {
    // The fields are in the order of a line in Blind_Control.dat: position, the second field,
    // offset, largest and smallest angle. The second field is "3" throughout these tests.
    return {position, "3", offset, largest, smallest};
  }

  testenv::TempDir dir;
  std::string savedProject, savedCase;
};

TEST_F(ControlFilesTest, ThresholdLineIsTheLevelTimesTenInPrintForm) {
  struct Row {
    int level;
    const char* line;
  };
  // Levels from 0 up are multiplied by ten and get a leading blank in the place of the sign: 15
  // gives " 150 ". Negative levels are written unchanged, so -1 stays "-1 " and does not become
  // -10.
  for (const Row& row : {Row{15, " 150 \r\n"}, Row{-1, "-1 \r\n"}, Row{300, " 3000 \r\n"}, Row{-2, "-2 \r\n"},
                         Row{0, " 0 \r\n"}}) {
    ASSERT_TRUE(Shade::WriteSmartWStateT(row.level));
    EXPECT_EQ(testenv::readRaw(caseFile("SmartWStateT.dat")), row.line) << "level " << row.level;
  }
}

TEST_F(ControlFilesTest, ThresholdReplacesAnExistingFileOfAnotherSpelling) {
  testenv::writeRaw(caseFile("SMARTWSTATET.DAT"), " 70 \r\n");
  ASSERT_TRUE(Shade::WriteSmartWStateT(15));
  EXPECT_EQ(testenv::readRaw(caseFile("SMARTWSTATET.DAT")), " 150 \r\n");
  // An empty name makes caseFile give the case folder itself. The list shows that no second file
  // appeared beside the old spelling.
  EXPECT_EQ(testenv::namesIn(caseFile("")), std::vector<std::string>{"SMARTWSTATET.DAT"});
}

TEST_F(ControlFilesTest, ReadFindsTheBlindOfItsPositionOrGivesDefaults) {
  bool found = true;
  auto missing = record("3");
  // A missing file is no failure: the call returns true, and only found tells that the angles are
  // defaults.
  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlRead, missing, found));
  EXPECT_FALSE(found);
  EXPECT_EQ(missing.offsetAngle, "0");
  EXPECT_EQ(missing.largestAngle, "90");
  EXPECT_EQ(missing.smallestAngle, "-90");

  testenv::writeRaw(caseFile("Blind_Control.dat"), "3,3,10,80,-80\r\n");
  auto interior = record("3");
  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlRead, interior, found));
  EXPECT_TRUE(found);
  EXPECT_EQ(interior.offsetAngle, "10");
  EXPECT_EQ(interior.largestAngle, "80");
  EXPECT_EQ(interior.smallestAngle, "-80");

  // Another position: not found, and the angles read "0" (not the defaults).
  auto between = record("2", "7", "7", "7");
  // The sevens passed in must be overwritten, so a caller never sees stale angles. The "0" values
  // apply when the file exists without this position; the defaults 0, 90 and -90 apply when there
  // is no file.
  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlRead, between, found));
  EXPECT_FALSE(found);
  EXPECT_EQ(between.offsetAngle, "0");
  EXPECT_EQ(between.largestAngle, "0");
  EXPECT_EQ(between.smallestAngle, "0");
  EXPECT_EQ(testenv::readRaw(caseFile("Blind_Control.dat")), "3,3,10,80,-80\r\n");
}

TEST_F(ControlFilesTest, ReadMatchesByValueAndTheLastLineWins) {
  // LF line ends; " 3.0 " has the value 3; the last field runs to the end.
  testenv::writeRaw(caseFile("blind_control.DAT"), "3,3,1,2,3\n 3.0 ,3,10,80,-80,x\n1,3,5,5,5\n");
  bool found = false;
  auto interior = record("3");
  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlRead, interior, found));
  EXPECT_TRUE(found);
  EXPECT_EQ(interior.offsetAngle, "10");
  EXPECT_EQ(interior.largestAngle, "80");
  // The fifth field is not split at further commas, so the surplus "x" stays in the returned text
  // while the number before it is accepted.
  EXPECT_EQ(interior.smallestAngle, "-80,x");
}

TEST_F(ControlFilesTest, ReplaceAppendsAfterTheOtherLinesAndDeleteRemovesOnlyItsOwn) {
  const auto file = caseFile("Blind_Control.dat");
  testenv::writeRaw(file, "3,3,10,80,-80\r\n");
  bool found = false;

  auto other = record("2");
  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlDelete, other, found));
  // After a delete, found is true even though no line had position 2, so it can't be used to tell
  // whether something was removed.
  EXPECT_TRUE(found);
  EXPECT_EQ(testenv::readRaw(file), "3,3,10,80,-80\r\n");

  auto between = record("2", "5", "70", "-70");
  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlReplace, between, found));
  EXPECT_EQ(testenv::readRaw(file), "3,3,10,80,-80\r\n2,3,5,70,-70\r\n");

  // Replacing the interior line moves it to the end with its new angles.
  auto interior = record("3", "0", "60", "-60");
  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlReplace, interior, found));
  EXPECT_EQ(testenv::readRaw(file), "2,3,5,70,-70\r\n3,3,0,60,-60\r\n");

  // Only the position selects the line to delete. Removing the last one leaves an empty file in
  // place.
  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlDelete, between, found));
  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlDelete, interior, found));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(testenv::readRaw(file), "");
  EXPECT_EQ(testenv::namesIn(caseFile("")), std::vector<std::string>{"Blind_Control.dat"});
}

TEST_F(ControlFilesTest, ReplaceCreatesTheFileAndDeleteLeavesAMissingFileMissing) {
  const auto file = caseFile("Blind_Control.dat");
  bool found = false;
  auto facade = record("1", "0", "90", "-90");
  // Deleting from a missing file succeeds and must not create it.
  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlDelete, facade, found));
  EXPECT_TRUE(found);
  EXPECT_FALSE(std::filesystem::exists(file));

  ASSERT_TRUE(Shade::BlindControlRecord(Shade::BlindControlReplace, facade, found));
  EXPECT_EQ(testenv::readRaw(file), "1,3,0,90,-90\r\n");

  std::string error;
  // An operation code that is not supported fails with the file named in the error, and leaves the
  // content alone.
  EXPECT_FALSE(Shade::BlindControlRecord(7, facade, found, &error));
  EXPECT_NE(error.find("Blind_Control.dat"), std::string::npos);
  EXPECT_EQ(testenv::readRaw(file), "1,3,0,90,-90\r\n");
}

TEST_F(ControlFilesTest, ReplaceReportsAMissingCaseFolder) {
  // Replace creates a missing file, but it fails when the case folder itself does not exist.
  TORVE1::CasePath = (dir / "shade" / "nocase").string();
  bool found = false;
  auto facade = record("1", "0", "90", "-90");
  std::string error;
  EXPECT_FALSE(Shade::BlindControlRecord(Shade::BlindControlReplace, facade, found, &error));
  EXPECT_NE(error.find("Blind_Control.dat"), std::string::npos) << error;
}

// Five-line records: name, a passed-through line, 2, two states.
std::string smartRecord(const std::string& name, const std::string& threshold) {
  return name + "\r\nsome data\r\n2\r\n" + threshold + "\t0.3\t0.2\t0.1\r\n3000\t0.6\t0.5\t0.4\r\n";
}

TEST_F(ControlFilesTest, SwitchingLevelIsTheThresholdDividedByTenRoundedToEven) {
  // Halves go to the even neighbour: 155 / 10 = 15.5 gives 16, but 145 / 10 = 14.5 gives 14, where
  // rounding up would give 15. Glass C has two records and the later one counts, so 70 gives 7.
  testenv::writeRaw(projectFile("SmartWState.dat"), smartRecord("EC glass A", "155") +
                                                        smartRecord("  EC glass B ", " 145 ") +
                                                        smartRecord("EC glass C", "40") +
                                                        smartRecord("EC glass C", "70"));
  struct Row {
    const char* glass;
    int level;
  };
  for (const Row& row : {Row{"EC glass A", 16}, Row{"EC glass B  ", 14}, Row{"EC glass C", 7}, Row{"Float", -1}}) {
    // A value no row expects, so that even the -1 for the unknown glass must be set by the call.
    // An unknown glass still returns true, since the file was read.
    Shade::SmartLevel = 99;
    EXPECT_TRUE(Shade::LoadSmartWindowState(row.glass));
    EXPECT_EQ(Shade::SmartLevel, row.level) << row.glass;
  }
}

TEST_F(ControlFilesTest, SwitchingLevelOfAMissingFileOrCutRecord) {
  Shade::SmartLevel = 12;
  // Without the file the call returns false and also clears the old level 12.
  EXPECT_FALSE(Shade::LoadSmartWindowState("EC glass A"));
  EXPECT_EQ(Shade::SmartLevel, -1);

  const std::string content = smartRecord("EC glass A", "300") + "EC glass B\r\nx\r\n2\r\n";
  testenv::writeRaw(projectFile("SmartWState.dat"), content);
  std::vector<std::string> problems;
  EXPECT_TRUE(Shade::LoadSmartWindowState("EC glass B", &problems));
  EXPECT_EQ(Shade::SmartLevel, -1);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("SmartWState.dat line 6"), std::string::npos) << problems[0];
  EXPECT_EQ(testenv::readRaw(projectFile("SmartWState.dat")), content);

  // The cut record at the end does not spoil the one before it: 300 / 10 = 30.
  EXPECT_TRUE(Shade::LoadSmartWindowState("EC glass A"));
  EXPECT_EQ(Shade::SmartLevel, 30);
}

TEST_F(ControlFilesTest, ThresholdsAndAnglesTheEnginesWouldNotReadAreNamed) {
  // Besides text that is no number, the list holds values just past the limits: -1 is below 0, and
  // 327680 is ten above 327670.
  for (const char* threshold : {"NaN", "Inf", "1e308", "-1", "327680", "-", "12x"}) {
    testenv::writeRaw(projectFile("SmartWState.dat"), smartRecord("EC", "300") + smartRecord("EC", threshold));
    std::vector<std::string> problems;
    Shade::SmartLevel = 99;
    EXPECT_TRUE(Shade::LoadSmartWindowState("EC", &problems));
    // A later record normally wins, but one with a refused threshold is passed over, so the level
    // stays 300 / 10 = 30.
    EXPECT_EQ(Shade::SmartLevel, 30) << threshold << ": the earlier record stands";
    ASSERT_EQ(problems.size(), 1u) << threshold;
    EXPECT_NE(problems[0].find("SmartWState.dat line 9: the switching threshold \"" + std::string(threshold) +
                               "\" is not a number from 0 to 327670"),
              std::string::npos)
        << problems[0];
  }
  struct Row {
    const char* line;
    const char* offset;
    const char* largest;
    const char* smallest;
    const char* problem;
  };
  // Each refused angle falls back to its own default, 0, 90 or -90, while the others keep their
  // values from the file. In the third row the number is judged without the ",x" behind it, so the
  // message quotes just "-91".
  for (const Row& row : {Row{"3,3,NaN,80,-80", "0", "80", "-80", "line 2: the offset angle \"NaN\" is not a number from -90 to 90"},
                         Row{"3,3,10,1e308,-80", "10", "90", "-80", "the largest slat angle \"1e308\""},
                         Row{"3,3,10,80,-91,x", "10", "80", "-90", "the smallest slat angle \"-91\""},
                         Row{"3,3,10,80,Inf", "10", "80", "-90", "the smallest slat angle \"Inf\""}}) {
    testenv::writeRaw(caseFile("Blind_Control.dat"), std::string("1,3,0,0,0\r\n") + row.line + "\r\n");
    bool found = false;
    auto interior = record("3");
    std::string error;
    // The call returns false although the line was found and the record filled. A caller has to
    // look at found and the angles as well as the result.
    EXPECT_FALSE(Shade::BlindControlRecord(Shade::BlindControlRead, interior, found, &error)) << row.line;
    EXPECT_TRUE(found);
    EXPECT_NE(error.find("Blind_Control.dat line 2: "), std::string::npos) << error;
    EXPECT_NE(error.find(row.problem), std::string::npos) << error;
    EXPECT_EQ(interior.offsetAngle, row.offset);
    EXPECT_EQ(interior.largestAngle, row.largest);
    EXPECT_EQ(interior.smallestAngle, row.smallest);
  }
}

TEST_F(ControlFilesTest, RemovingAGlassKeepsTheOtherRecords) {
  const auto file = projectFile("SmartWState.dat");
  testenv::writeRaw(file, smartRecord("A", "100") + smartRecord("B", "200") + smartRecord("C", "300"));
  QComboBox list;
  // The blanks around " B " must not keep it from matching the record named "B".
  list.addItems({"A", " B ", "C"});
  // The record to remove is the one named by the current entry of the list, so the selection has
  // to be set before the call.
  list.setCurrentIndex(1);
  ASSERT_TRUE(Shade::RemoveSmartGlassEntry(list, "SmartWState.dat"));
  EXPECT_EQ(testenv::readRaw(file), smartRecord("A", "100") + smartRecord("C", "300"));
  EXPECT_EQ(testenv::namesIn(projectFile("")), (std::vector<std::string>{"SmartWState.dat", "base1"}));
}

TEST_F(ControlFilesTest, RemovingTheOnlyGlassDeletesTheFile) {
  testenv::writeRaw(projectFile("SMARTWSTATE.DAT"), smartRecord("A", "100"));
  QListWidget list;
  list.addItem("A");
  list.setCurrentRow(0);
  ASSERT_TRUE(Shade::RemoveSmartGlassEntry(list, "SmartWState.dat"));
  // When no record is left the file goes too, here under a different spelling from the one asked
  // for. Blind_Control.dat, in contrast, stays behind empty.
  EXPECT_EQ(testenv::namesIn(projectFile("")), std::vector<std::string>{"base1"});
}

TEST_F(ControlFilesTest, RemovingKeepsACutRecordAndRefusesPathsOutsideTheProject) {
  const auto file = projectFile("SmartWState.dat");
  testenv::writeRaw(file, smartRecord("A", "100") + "B\r\nx\r\n");
  // The remaining lines are too few for a full record, yet they are kept byte for byte, and so is
  // the file.
  ASSERT_TRUE(Shade::RemoveSmartGlassEntry("A", "SmartWState.dat"));
  EXPECT_EQ(testenv::readRaw(file), "B\r\nx\r\n");

  // This file lies one level above the project folder, where "../outside.dat" leads. It holds a
  // matching record, so its unchanged content shows that the path was refused and not that the
  // glass was missing.
  testenv::writeRaw(dir / "outside.dat", smartRecord("A", "100"));
  std::string error;
  EXPECT_FALSE(Shade::RemoveSmartGlassEntry("A", "../outside.dat", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(testenv::readRaw(dir / "outside.dat"), smartRecord("A", "100"));
}

TEST_F(ControlFilesTest, CountsGlassTypesOfDataTypeFive) {
  // The data type is compared by value, so "5", " 5 " and "5.0" count. "15" does not, and empty or
  // non-numeric text is passed over.
  EXPECT_EQ(Shade::CountSmartGlassTypes({"5", " 5 ", "1", "4", "5.0", "", "x", "15"}), 3);
  EXPECT_EQ(Shade::CountSmartGlassTypes({}), 0);

  // The loaded glass table: rows beyond the glass count do not count.
  const int savedCount = TORVE2::GlassCount;
  TORVE2::GlassTable.clear();
  TORVE2::GlassTable.at(1, 4) = "5";
  TORVE2::GlassTable.at(2, 4) = "1";
  TORVE2::GlassTable.at(3, 4) = " 5";
  TORVE2::GlassTable.at(4, 4) = "5";
  TORVE2::GlassCount = 3;
  // Rows 1 and 3 count. Row 4 also holds a 5 but lies beyond the glass count of 3.
  EXPECT_EQ(Shade::CountSmartGlassTypes(), 2);
  TORVE2::GlassCount = 0;
  EXPECT_EQ(Shade::CountSmartGlassTypes(), 0);
  // A negative count must act like an empty table.
  TORVE2::GlassCount = -1;
  EXPECT_EQ(Shade::CountSmartGlassTypes(), 0);
  // The glass table and its count are globals that the fixture does not restore. The checks above
  // are EXPECTs, which do not leave the test on failure, so this cleanup is still reached.
  TORVE2::GlassTable.clear();
  TORVE2::GlassCount = savedCount;
}

}  // namespace
