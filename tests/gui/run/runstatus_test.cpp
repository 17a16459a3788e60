// ECM.Dat between the calculation form and the engines: the front end's
// start record and check, and the whole exchange with the engines' side.
#include "run/thermload.h"

#include "enginelib/runservices.h"
#include "foundation/settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

class RunStatusTest : public ::testing::Test {
 protected:
  RunStatusTest() : savedCasePath(TORVE1::CasePath), caseFolder(tmp.path() / "PROJECT" / "shade" / "base1") {
    fs::create_directories(caseFolder);
    TORVE1::CasePath = caseFolder.string();
  }
  ~RunStatusTest() override { TORVE1::CasePath = savedCasePath; }

  // One engine as the front end starts it: program path, then the case
  // folder with a trailing "/". `fails` makes it stop on an error after its
  // start. Returns its exit status.
  int runEngine(const std::string& name, bool fails = false) {
    std::string program = name;
    for (char& c : program) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    enginelib::EngineRun run(name, {"/opt/Corvane/VEDORA/" + program, TORVE1::CasePath + "/"});
    return enginelib::runEngine(run, [fails](enginelib::EngineRun& r) {
      if (!enginelib::startEngine(r)) enginelib::stop("", enginelib::kNotRunStatus);
      if (fails) enginelib::stop(" Error: input check failed");
      enginelib::finishEngine(r);
    });
  }
  std::string record() const { return readRaw(caseFolder / "ECM.Dat"); }

  testenv::TempDir tmp;
  std::string savedCasePath;
  fs::path caseFolder;
};

TEST_F(RunStatusTest, StartRecordReplacesTheFileUnderItsOwnSpelling) {
  ASSERT_TRUE(ThermLoad::WriteRunStart());
  EXPECT_EQ(record(), " 0 Start     \r\n");

  fs::rename(caseFolder / "ECM.Dat", caseFolder / "ecm.DAT");
  writeRaw(caseFolder / "ecm.DAT", "-1        Vak\r\n");
  ASSERT_TRUE(ThermLoad::WriteRunStart());
  EXPECT_EQ(readRaw(caseFolder / "ecm.DAT"), " 0 Start     \r\n");
  EXPECT_EQ(testenv::namesIn(caseFolder), std::vector<std::string>{"ecm.DAT"});
}

TEST_F(RunStatusTest, StartRecordFailsWhenTheCaseFolderIsMissing) {
  TORVE1::CasePath = (tmp.path() / "no such case").string();
  std::string error;
  EXPECT_FALSE(ThermLoad::WriteRunStart(&error));
  EXPECT_NE(error.find("ECM.Dat"), std::string::npos) << error;
}

TEST_F(RunStatusTest, CheckReadsBothAlignments) {
  struct Case {
    std::optional<std::string> content;  // nothing: no file
    bool ok;
    std::string name;
  };
  const std::vector<Case> cases = {
      {" 0 Start     \r\n", true, "Start     "},
      {"-1       Vasp\r\n", false, "Vasp"},
      {" 0        Vak\r\n", true, "Vak"},
      {" 0       Vuna\n", true, "Vuna"},
      {"0 Vez\r\nnot read\r\n", true, "Vez"},
      {"+0\tVito\r\n", true, "Vito"},
      {"-1\r\n", false, ""},
      {"xx Vorn\r\n", false, "Vorn"},    // no number is not code 0
      {"99999 Vorn\r\n", false, "Vorn"},  // beyond the 16-bit range
      {"", false, "??"},
      {std::nullopt, false, "??"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.value_or("(missing)"));
    fs::remove(caseFolder / "ECM.Dat");
    if (c.content) writeRaw(caseFolder / "ECM.Dat", *c.content);
    std::string name = "unchanged";
    EXPECT_EQ(ThermLoad::RunStatusOk(name), c.ok);
    EXPECT_EQ(name, c.name);
  }
}

TEST_F(RunStatusTest, EngineStopEndsTheChainAndNamesTheEngine) {
  ASSERT_TRUE(ThermLoad::WriteRunStart());
  std::string name;
  ASSERT_TRUE(ThermLoad::RunStatusOk(name));

  EXPECT_NE(runEngine("Vasp", /*fails=*/true), 0);
  EXPECT_EQ(record(), "-1       Vasp\r\n");
  EXPECT_FALSE(ThermLoad::RunStatusOk(name));
  EXPECT_EQ(name, "Vasp");

  // Started anyway, the next engine does nothing and takes over the record.
  EXPECT_NE(runEngine("Vez"), 0);
  EXPECT_EQ(record(), "-1        Vez\r\n");
}

TEST_F(RunStatusTest, FullChainOfSixEngines) {
  ASSERT_TRUE(ThermLoad::WriteRunStart());
  for (const char* engine : {"Vasp", "Vez", "Vito", "Vorn", "Vuna", "Vak"}) {
    SCOPED_TRACE(engine);
    std::string name;
    ASSERT_TRUE(ThermLoad::RunStatusOk(name));
    ASSERT_EQ(runEngine(engine), 0);
    EXPECT_TRUE(ThermLoad::RunStatusOk(name));
    EXPECT_EQ(name, engine);
    if (std::string(engine) == "Vasp") {
      EXPECT_EQ(record(), " 0       Vasp\r\n");
    }
  }
  EXPECT_EQ(record(), " 0        Vak\r\n");

  // The file deleted between two engines: the check fails with "??".
  fs::remove(caseFolder / "ECM.Dat");
  std::string name;
  EXPECT_FALSE(ThermLoad::RunStatusOk(name));
  EXPECT_EQ(name, "??");
  // An engine started now makes the file, does nothing, and the check still fails.
  EXPECT_NE(runEngine("Vasp"), 0);
  EXPECT_FALSE(ThermLoad::RunStatusOk(name));
  EXPECT_EQ(name, "Vasp");
}

}  // namespace
