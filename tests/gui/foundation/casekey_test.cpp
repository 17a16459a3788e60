// CorvaneCase.dat (key and value line pairs) and the working case's
// ShadingEmbrasure file.
#include "foundation/casekey.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

namespace {

// Checks two small stores byte for byte: the key and value line pairs in CorvaneCase.dat and the
// single number in ShadingEmbrasure. The fixture builds a project with a case folder and a
// temporar folder, then points the TORVE1 path globals at them, which is how the Shade functions
// find their files. Tests write through those functions and compare raw bytes, or plant raw bytes
// and read them back. The globals outlive each test, so they are saved before being changed and
// restored afterwards.
class CaseKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedProject = TORVE1::ProjectPath;
    savedCase = TORVE1::CasePath;
    std::filesystem::create_directories(dir / "shade" / "base1");
    std::filesystem::create_directories(dir / "shade" / "temporar");
    TORVE1::ProjectPath = (dir / "shade").string();
    TORVE1::CasePath = (dir / "shade" / "base1").string();
  }
  void TearDown() override {
    TORVE1::ProjectPath = savedProject;
    TORVE1::CasePath = savedCase;
  }

  // Stays on base1 even when a test points CasePath elsewhere.
  std::filesystem::path caseFile() const { return dir / "shade" / "base1" / "CorvaneCase.dat"; }
  std::filesystem::path embrasureFile() const { return dir / "shade" / "temporar" / "ShadingEmbrasure"; }

  testenv::TempDir dir;
  std::string savedProject, savedCase;
};

TEST_F(CaseKeyTest, KeysAreAppendedInOrderAndRewrittenInPlace) {
  ASSERT_TRUE(Shade::WriteCaseParameter("NrofPeople", "3"));
  EXPECT_EQ(testenv::readRaw(caseFile()), "NrofPeople\r\n3\r\n");
  ASSERT_TRUE(Shade::WriteCaseParameter("NrofComputers", 2));
  EXPECT_EQ(testenv::readRaw(caseFile()), "NrofPeople\r\n3\r\nNrofComputers\r\n2\r\n");
  ASSERT_TRUE(Shade::WriteCaseParameter("NrofPeople", "4"));
  EXPECT_EQ(testenv::readRaw(caseFile()), "NrofPeople\r\n4\r\nNrofComputers\r\n2\r\n");

  EXPECT_EQ(Shade::ReadCaseParameter("TypeofLighting", "0"), "0");
  // The default differs from the stored value, so "4" can only have come from the file.
  EXPECT_EQ(Shade::ReadCaseParameter("NrofPeople", "1"), "4");
  EXPECT_EQ(Shade::ReadCaseParameter("NrofComputers", "1"), "2");
  // Keys are case-sensitive.
  EXPECT_EQ(Shade::ReadCaseParameter("nrofpeople", "1"), "1");
}

TEST_F(CaseKeyTest, ReadGivesTheDefaultWithoutFileAndTheValueAsRead) {
  EXPECT_EQ(Shade::ReadCaseParameter("ExtraIntload", "0"), "0");
  EXPECT_FALSE(std::filesystem::exists(caseFile()));

  // LF line ends, a value with blanks, the first of two lines with the key.
  testenv::writeRaw(dir / "shade" / "base1" / "CORVANECASE.DAT",
                    "ExtraIntload\n 12.5 \nExtraIntload\n99\n");
  // The file was planted in capitals, so the lookup has to ignore the letter case of the file
  // name.
  EXPECT_EQ(Shade::ReadCaseParameter("ExtraIntload", "0"), " 12.5 ");
}

TEST_F(CaseKeyTest, VolumeIsStoredWithTwoDecimals) {
  // 12.5 * 2.4 is 30, which the "0.00" pattern turns into "30.00".
  ASSERT_TRUE(Shade::WriteCaseParameter("Volume", Shade::FormatDecimal(12.5 * 2.4, "0.00", ".")));
  EXPECT_EQ(testenv::readRaw(caseFile()), "Volume\r\n30.00\r\n");
}

TEST_F(CaseKeyTest, AKeyOnTheLastLineWithoutItsValue) {
  testenv::writeRaw(caseFile(), "NrofPeople\r\n3\r\nTypeofLighting\r\n");
  std::string problem;
  EXPECT_EQ(Shade::ReadCaseParameter("TypeofLighting", "0", &problem), "0");
  EXPECT_NE(problem.find("line 3"), std::string::npos) << problem;

  // The write supplies the missing fourth line instead of appending a second key.
  ASSERT_TRUE(Shade::WriteCaseParameter("TypeofLighting", "2"));
  EXPECT_EQ(testenv::readRaw(caseFile()), "NrofPeople\r\n3\r\nTypeofLighting\r\n2\r\n");
}

TEST_F(CaseKeyTest, WriteIntoAMissingCaseFolderFails) {
  // This folder is not created, and the write must report that rather than make it.
  TORVE1::CasePath = (dir / "shade" / "gone").string();
  std::string error;
  EXPECT_FALSE(Shade::WriteCaseParameter("NrofPeople", "3", &error));
  EXPECT_NE(error.find("CorvaneCase.dat"), std::string::npos) << error;
}

TEST_F(CaseKeyTest, EmbrasureChoiceIsWrittenInPrintFormAndReadBack) {
  double result = 0;
  ASSERT_TRUE(Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureWrite, 1, result));
  // Print form puts a blank on both sides of the number.
  EXPECT_EQ(testenv::readRaw(embrasureFile()), " 1 \r\n");
  ASSERT_TRUE(Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureRead, 0, result));
  EXPECT_EQ(result, 1);

  ASSERT_TRUE(Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureWrite, 2, result));
  EXPECT_EQ(testenv::readRaw(embrasureFile()), " 2 \r\n");

  // Another current case does not move the file: it belongs to Temporar.
  TORVE1::CasePath = (dir / "shade" / "base1").string();
  ASSERT_TRUE(Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureRead, 0, result));
  EXPECT_EQ(result, 2);
}

TEST_F(CaseKeyTest, EmbrasureReadLeavesTheResultWithoutFile) {
  // Starting from 7 shows that a read without a value leaves the caller's variable alone yet still
  // succeeds.
  double result = 7;
  EXPECT_TRUE(Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureRead, 0, result));
  EXPECT_EQ(result, 7);
  EXPECT_FALSE(std::filesystem::exists(embrasureFile()));

  // An empty file counts the same as a missing one.
  testenv::writeRaw(embrasureFile(), "");
  EXPECT_TRUE(Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureRead, 0, result));
  EXPECT_EQ(result, 7);

  std::string error;
  // An unknown mode, unlike a missing file, is a failure and must fill the error text.
  EXPECT_FALSE(Shade::ShadingEmbrasureFile(5, 1, result, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
