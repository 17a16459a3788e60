// Window-property parameter file: the default, UgT-values and minimal files,
// the key reader and the parameter forms' rewrite.
#include "foundation/dllinput.h"

#include "foundation/settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testenv::readRaw;
using testenv::writeRaw;

// Ends every line with CR LF, the last one included, so that the result can be compared with a
// whole file byte for byte.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// The default file, written out independently of the program's table.
const std::vector<std::string> kDefaultComments = {
    "# Altitude of the sun - Parameter number 1 default value is 0",
    "# Direct Solar irradiation - Parameter number 2 default value is 500",
    "# Outdoortemperature - Parameter number 3 default value is 0",
    "# Indoortemperature - Parameter number 4 default value is 20",
    "# Outdoor conv. coeff. - Parameter number 5 default value is 20",
    "# Indoor conv. coeff. - Parameter number 6 default value is 3.6",
    "# Outdoortemperature - Parameter number 23 default value is 30",
    "# Indoortemperature - Parameter number 24 default value is 25",
    "# Outdoor conv. coeff. - Parameter number 25 default value is 8",
    "# Indoor conv. coeff. - Parameter number 26 default value is 2.5",
    "# Gap convection correlation - Parameter number 101 default value is 0",
    "# Refl. inside surfaces walls - Parameter number 201 default value is 30",
    "# Emitt. inside surfaces walls - Parameter number 202 default value is 87",
    "# Refl. inside surfaces frames - Parameter number 203 default value is 30",
    "# Emitt. inside surfaces frames - Parameter number 204 default value is 87",
    "# Refl. inside surfaces frames - Parameter number 205 default value is 30",
    "# Emitt. inside surfaces frames - Parameter number 206 default value is 87",
    "# Refl. inside surfaces frames - Parameter number 207 default value is 30",
    "# Emitt. inside surfaces frames - Parameter number 208 default value is 87",
    "# Refl. inside surfaces frames - Parameter number 209 default value is 30",
    "# Emitt. inside surfaces frames - Parameter number 210 default value is 87",
    "# Refl. inside surfaces frames - Parameter number 211 default value is 30",
    "# Emitt. inside surfaces frames - Parameter number 212 default value is 87",
    "# Refl. inside surfaces frames - Parameter number 213 default value is 30",
    "# Emitt. inside surfaces frames - Parameter number 214 default value is 87",
};
// Same order as kDefaultComments, so one index means the same key in both lists. The first 11
// entries are keys 1 to 6, 23 to 26 and 101; the other 14 are 201 to 214. Tests below cut the list
// at 11, so a key added or moved here shifts their expectations.
const std::vector<std::string> kDefaultParameters = {
    "1, 0",    "2, 500",  "3, 0",    "4, 20",   "5, 20",   "6, 3.6",  "23, 30",  "24, 25",  "25, 8",
    "26, 2.5", "101, 0",  "201, 30", "202, 87", "203, 30", "204, 87", "205, 30", "206, 87", "207, 30",
    "208, 87", "209, 30", "210, 87", "211, 30", "212, 87", "213, 30", "214, 87",
};

// One "#" line, 25 comments and 25 parameter lines give the 51 lines of the file.
std::vector<std::string> DefaultLines() {
  std::vector<std::string> lines{"#"};
  lines.insert(lines.end(), kDefaultComments.begin(), kDefaultComments.end());
  lines.insert(lines.end(), kDefaultParameters.begin(), kDefaultParameters.end());
  return lines;
}

// Points the global project and case paths at a temporary folder for each test and puts the old
// values back afterwards, so that no test leaves its paths to the next. The case folder base1 lies
// inside the project folder.
class DllInputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    savedProject_ = TORVE1::ProjectPath;
    savedCase_ = TORVE1::CasePath;
    // The folder has to exist before a rewrite can place the case's copy of the file in it.
    std::filesystem::create_directory(dir_ / "base1");
    TORVE1::ProjectPath = dir_.path().string();
    TORVE1::CasePath = (dir_ / "base1").string();
  }
  void TearDown() override {
    TORVE1::ProjectPath = savedProject_;
    TORVE1::CasePath = savedCase_;
  }
  std::filesystem::path file() const { return dir_ / "DLLInput.dat"; }

  testenv::TempDir dir_;

 private:
  std::string savedProject_;
  std::string savedCase_;
};

TEST_F(DllInputFile, DefaultFileIsTheFiftyOneLinesAndReadsItsDefaults) {
  // Content from before the call shows that the default writer replaces an existing file, unlike
  // the other two writers tested below.
  writeRaw(file(), "old content\r\n");
  ASSERT_TRUE(Shade::WriteDefaultDllInput());
  EXPECT_EQ(readRaw(file()), Crlf(DefaultLines()));
  for (std::size_t i = 0; i < DefaultLines().size(); ++i)
    EXPECT_LE(DefaultLines()[i].size(), DllInput::kMaxLineLength) << i;

  struct Case {
    // Keys 150 and 0 have no line in the file and read as 0, which the lookup does not tell apart
    // from key 1, whose line does say 0.
    int key;
    float value;
  } cases[] = {{1, 0}, {2, 500}, {6, 3.6f}, {26, 2.5f}, {101, 0}, {150, 0}, {201, 30}, {214, 87}, {0, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(c.key), c.value) << c.key;

  const auto contents = DllInput::Read(dir_.path());
  EXPECT_TRUE(contents.problems.empty()) << contents.describe();
  EXPECT_EQ(contents.values.size(), 25u);
}

TEST_F(DllInputFile, WithoutAFileEveryKeyIsZeroAndTheUgtToolWritesItsFile) {
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(2), 0);
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(6), 0);
  EXPECT_FALSE(DllInput::Read(dir_.path()).found);
  // Looking up keys and reading the whole file must not create one: the folder still holds nothing
  // but base1.
  EXPECT_EQ(testenv::namesIn(dir_.path()), std::vector<std::string>{"base1"});

  ASSERT_TRUE(Shade::WriteUgtDllInput());
  std::vector<std::string> expected{"#"};
  // The first 11 comments and parameters with the leading "#" make 23 lines; the inside-surface
  // keys from 201 on are left out.
  for (std::size_t i = 0; i < 11; ++i) expected.push_back(kDefaultComments[i]);
  // Two comments are worded differently in this file. The leading "#" shifts the indexes by one,
  // so expected[2] is the comment of key 2 and expected[11] that of key 101. The odd spelling is
  // part of the bytes compared.
  expected[2] = "# DirectSolarIrradiation - Parameter number 2 default value is 500";
  expected[11] = "# GAp convection corelation - Parameter number 101 default value is 0";
  for (std::size_t i = 0; i < 11; ++i) expected.push_back(kDefaultParameters[i]);
  ASSERT_EQ(expected.size(), 23u);
  EXPECT_EQ(readRaw(file()), Crlf(expected));

  // With a file present the tool changes nothing.
  writeRaw(file(), "#\r\n6, 4\r\n");
  // Both writers report success when a file is already there, so true does not mean that something
  // was written.
  ASSERT_TRUE(Shade::WriteUgtDllInput());
  ASSERT_TRUE(Shade::WriteMinimalDllInput());
  EXPECT_EQ(readRaw(file()), "#\r\n6, 4\r\n");
}

TEST_F(DllInputFile, MinimalFileGivesZeroForEveryKey) {
  ASSERT_TRUE(Shade::WriteMinimalDllInput());
  EXPECT_EQ(readRaw(file()), "#\r\n# Altitude of the sun - Parameter number 1 default value is 0\r\n1,0\r\n");
  // Key 2 gives 0 here and not 500: the lookup knows only what the file says and does not fall
  // back on the documented defaults.
  for (int key : {1, 2, 6, 101, 214}) EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(key), 0) << key;
}

TEST_F(DllInputFile, KeyLookupTakesTheFirstLineAndReadsDecimalCommas) {
  // The key ends at the first comma, so "6,3,6" is key 6 with 3,6, read as 3.6. Blanks around key
  // and value do not matter, and "1e1" is 10. The comma in the comment line does not make it a
  // parameter line.
  writeRaw(file(), "# a comment, with a comma\n6,3,6\n 2 , 450 \n6, 9\n2,-3.5\n25,1e1\n");
  struct Case {
    int key;
    float value;
  } cases[] = {{6, 3.6f}, {2, 450}, {25, 10}, {3, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(c.key), c.value) << c.key;

  // The whole-file reader says what the lookup passes over.
  const auto contents = DllInput::Read(dir_.path());
  ASSERT_EQ(contents.problems.size(), 2u) << contents.describe();
  EXPECT_EQ(contents.problems[0].line, 4);
  EXPECT_EQ(contents.describe(),
            "DLLInput.dat line 4: key 6 given again; the first line counts\n"
            "DLLInput.dat line 5: key 2 given again; the first line counts");
  EXPECT_DOUBLE_EQ(*contents.value(6), 3.6);
}

// A note after a value makes the line a comment, as the window-property
// calculation reads it: after the parameter forms' rewrite, which keeps the
// noted line and adds the key's own line, the form shows the value the
// calculation uses.
TEST_F(DllInputFile, ANotedLineIsACommentAsTheCalculationReadsIt) {
  writeRaw(file(), "#\r\n5,20 # outdoor film\r\n6, 3.6\r\n");
  // The noted line is the only one for key 5, so the lookup finds no value and gives 0, not 20.
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(5), 0);
  // The plain line of key 6 lies in the range 1 to 200 and is dropped, then the lines for 5 and 6
  // are added at the end. A comment belongs to no range and keeps its place.
  ASSERT_TRUE(Shade::RewriteDllInput(1, 200, {{5, 25}, {6, 7.7}}));
  EXPECT_EQ(readRaw(file()), "#\r\n5,20 # outdoor film\r\n5, 25\r\n6, 7.7\r\n");
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(5), 25);
  EXPECT_DOUBLE_EQ(DllInput::Read(dir_.path()).value(5).value_or(-1), 25);
}

TEST_F(DllInputFile, MalformedLinesAreReportedAndTheFileIsNotChanged) {
  const std::string original = "#\r\nnonsense\r\n2.5, 7\r\n" + std::string(81, 'x') + ",1\r\n4, 21\r\n";
  writeRaw(file(), original);
  const auto contents = DllInput::Read(dir_.path());
  std::vector<int> lines;
  for (const auto& p : contents.problems) lines.push_back(p.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 4})) << contents.describe();
  EXPECT_DOUBLE_EQ(contents.value(4).value_or(-1), 21);
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(4), 21);
  EXPECT_EQ(readRaw(file()), original);
}

TEST_F(DllInputFile, AKeyBeyondTheWholeNumbersIsReportedNotConverted) {
  // The fixture is copied into the temporary project, as the readers look for the file there under
  // its usual name.
  writeRaw(file(), readRaw(std::filesystem::path(CORVANE_FIXTURES) / "damaged" / "DLLInput.dat.key-beyond-int"));
  const auto contents = DllInput::Read(dir_.path());
  EXPECT_TRUE(contents.values.empty());
  EXPECT_EQ(contents.describe(), "DLLInput.dat line 1: \"2e31,\" is neither a comment nor a \"key, value\" line");
  // The 2 at the start of "2e31" must not be taken for key 2. The number is far beyond the range
  // of a 32-bit int, and converting such a value to int is undefined in C++.
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(2), 0);
}

TEST_F(DllInputFile, IncidenceAngleFormRewriteKeepsOthersAndCopiesToTheCase) {
  ASSERT_TRUE(Shade::WriteDefaultDllInput());
  // All eleven keys lie in the range 1 to 200 that the next call rewrites.
  const std::vector<std::pair<int, double>> own = {{1, 30}, {2, 800}, {3, -5}, {4, 20}, {5, 25}, {6, 7.7},
                                                   {23, 32}, {24, 26}, {25, 10}, {26, 3}, {101, 2}};
  ASSERT_TRUE(Shade::RewriteDllInput(1, 200, own));
  // All 25 comments stay, even those of rewritten keys. Next come the 14 untouched lines from 201
  // on, which start at index 11, and last the form's own lines in the order given.
  std::vector<std::string> expected{"#"};
  expected.insert(expected.end(), kDefaultComments.begin(), kDefaultComments.end());
  expected.insert(expected.end(), kDefaultParameters.begin() + 11, kDefaultParameters.end());
  // A negative value follows the comma directly, as in "3,-5", while others have a blank there.
  for (const char* line : {"1, 30", "2, 800", "3,-5", "4, 20", "5, 25", "6, 7.7", "23, 32", "24, 26", "25, 10",
                           "26, 3", "101, 2"})
    expected.push_back(line);
  EXPECT_EQ(readRaw(file()), Crlf(expected));
  EXPECT_EQ(readRaw(dir_ / "base1" / "DLLInput.dat"), Crlf(expected));
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(3), -5);
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(101), 2);
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(214), 87);

  // The inside-surfaces form owns 201..300: the angle lines stay, its own come last.
  ASSERT_TRUE(Shade::RewriteDllInput(201, 300, {{201, 40}, {202, 90}}));
  const auto after = DllInput::Read(dir_.path());
  EXPECT_TRUE(after.problems.empty()) << after.describe();
  // The 14 lines of 201 to 214 went and two came back: 11 + 2 = 13 values. They are held in file
  // order, so the last one is key 202.
  EXPECT_EQ(after.values.size(), 13u);
  EXPECT_EQ(after.values.back(), (std::pair<int, double>{202, 90}));
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(6), 7.7f);
  // Key 203 lay in the rewritten range but was not passed in, so its line is gone and it reads as
  // 0. A caller has to pass every key of its range that it wants to keep.
  EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(203), 0);
}

}  // namespace
