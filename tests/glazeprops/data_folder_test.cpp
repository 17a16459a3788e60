// The code argument, the settings key and the data folder.
#include "glazeprops/data_folder.h"

#include "glazeprops_fixture.h"

#include <gtest/gtest.h>

namespace glazeprops {
namespace {

using glazetest::TestProject;
namespace fs = std::filesystem;

TEST(CallCode, UnitAndKeyDigit) {
  struct Row {
    int code, unit, digit;
  };
  // The expected values are those of whole-number division by ten, which truncates towards zero
  // and gives the remainder the sign of the code: 110 gives 11 and 0, -21 gives -2 and -1.
  const Row rows[] = {{21, 2, 1}, {12, 1, 2}, {1, 0, 1}, {7, 0, 7}, {110, 11, 0}, {-21, -2, -1}};
  for (const Row& r : rows) {
    const CallCode c = split_code(r.code);
    EXPECT_EQ(c.unit, r.unit) << r.code;
    EXPECT_EQ(c.key_digit, r.digit) << r.code;
  }
}

TEST(DataFolder, TheKeyDigitChoosesTheSettingsKey) {
  TestProject d;  // LocalPath of the key with the edition suffix
  // The fixture has already stored a path under the key with the suffix; this stores a different
  // one under the plain key, so the folder found shows which key was read.
  d.setLocalPath("Corvane", "Project", (d.tmp / "Other" / "PROJECT").string());
  EXPECT_EQ(product_key(1).app, "Corvane-NVX");
  EXPECT_EQ(product_key(1).section, "Project-NVX");
  // The empty last part gives the path a closing separator; paths are compared part by part, so a
  // folder without it would not be equal.
  EXPECT_EQ(find_data_folder(1).folder, d.localPath() / "shade" / "");
  // Of the digits tried, 1 alone takes the suffix; 0, 2, 9 and -1, the digit of a negative code
  // such as -21, use the plain key.
  for (int digit : {0, 2, 9, -1}) {
    EXPECT_EQ(product_key(digit).app, "Corvane") << digit;
    EXPECT_EQ(product_key(digit).section, "Project") << digit;
    EXPECT_EQ(find_data_folder(digit).folder, d.tmp / "Other" / "PROJECT" / "shade" / "") << digit;
  }
}

TEST(DataFolder, CutAfterTheFirstProjectFolder) {
  struct Row {
    const char* localPath;
    std::optional<fs::path> folder;
  };
  // The folder name has to match as a whole, so PROJECTS is refused.
  const Row rows[] = {
      {"/home/u/Corvane/PROJECT", fs::path("/home/u/Corvane/PROJECT/shade/")},
      {"/home/u/Corvane/PROJECT/", fs::path("/home/u/Corvane/PROJECT/shade/")},
      {"/home/u/corvane/Project/extra", fs::path("/home/u/corvane/Project/shade/")},  // as typed, any case
      {"/data/PROJECT/old/PROJECT", fs::path("/data/PROJECT/shade/")},             // the first one
      {"/home/u/Corvane", std::nullopt},
      {"/home/u/PROJECTS", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(data_folder_of(r.localPath), r.folder) << r.localPath;
}

TEST(DataFolder, ProblemsNameTheSettingsKey) {
  TestProject d;
  const auto missing = find_data_folder(2);  // nothing stored under "Corvane"/"Project"
  EXPECT_FALSE(missing.folder);
  EXPECT_NE(missing.problem.find("LocalPath is not set in the settings key Corvane/Project"), std::string::npos)
      << missing.problem;
  // Digit 1 now finds a path, so the search gets past the first problem and fails on the missing
  // folder instead.
  d.setLocalPath("Corvane-NVX", "Project-NVX", "/home/u/Corvane");
  const auto noProject = find_data_folder(1);
  EXPECT_FALSE(noProject.folder);
  EXPECT_NE(noProject.problem.find("\"/home/u/Corvane\""), std::string::npos) << noProject.problem;
  EXPECT_NE(noProject.problem.find("has no folder PROJECT"), std::string::npos) << noProject.problem;
}

TEST(DataFolder, TheValuesReadFromTheKey) {
  TestProject d;
  EXPECT_EQ(read_local_path(KeyValue::LocalPath, 1), d.localPath().string());
  EXPECT_EQ(read_local_path(KeyValue::SystemPath, 1), std::nullopt);
  d.setLocalPath("Corvane-NVX", "Project-NVX", "/x/PROJECT  ");
  EXPECT_EQ(read_local_path(KeyValue::LocalPath, 1), "/x/PROJECT");  // without trailing blanks
}

}  // namespace
}  // namespace glazeprops
