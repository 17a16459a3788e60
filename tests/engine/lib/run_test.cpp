// The engine run wrapper: how stops, input errors and normal ends leave the
// listing, the screen file, the units and ECM.Dat.
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using enginelib::EngineRun;
using testenv::readRaw;

class EngineRunTest : public ::testing::Test {
 protected:
  EngineRunTest() : caseFolder(tmp.path() / "case"), run("Vasp", {"/opt/VEDORA/vasp", caseFolder.string() + "/"}) {
    std::filesystem::create_directory(caseFolder);
  }

  void openListing() { run.units.open(enginelib::kListingUnit, caseFolder / "Vasp.lis", fortio::Status::Replace); }
  std::vector<std::string> lines(const std::string& name) const {
    return platform::splitLines(readRaw(caseFolder / name));
  }

  testenv::TempDir tmp;
  std::filesystem::path caseFolder;
  EngineRun run;
};

TEST_F(EngineRunTest, NormalEndReturnsZeroAndWritesOutOpenUnits) {
  openListing();
  const int status = enginelib::runEngine(run, [](EngineRun& r) { r.listing(" done"); });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(run.units.isConnected(enginelib::kListingUnit));
  EXPECT_EQ(readRaw(caseFolder / "Vasp.lis"), " done\r\n");
  EXPECT_FALSE(std::filesystem::exists(caseFolder / "Screen.lis"));
}

// Each way a run can end early: the status returned and the message that
// reaches both the listing and the screen file.
TEST_F(EngineRunTest, EarlyEndsReportToListingAndScreen) {
  struct Case {
    const char* what;
    std::function<void(EngineRun&)> body;
    int status;
    std::vector<std::string> message;
  };
  const std::vector<Case> cases = {
      {"stop with code", [](EngineRun&) { enginelib::stop(" *ERROR( RCSOLN ) : Max iterations exceeded", 3); }, 3,
       {" *ERROR( RCSOLN ) : Max iterations exceeded"}},
      {"stop code 0 still fails", [](EngineRun&) { enginelib::stop(" stopped", 0); }, 1, {" stopped"}},
      {"several records", [](EngineRun&) { enginelib::stop("\n Error in x\n"); }, 1, {"", " Error in x", ""}},
      {"input error",
       [](EngineRun&) { throw fortio::Error(fortio::Error::Kind::BadValue, "DAT1.DAT, line 4: bad value \"x\""); },
       1,
       {" Input error: DAT1.DAT, line 4: bad value \"x\""}},
      {"output error", [](EngineRun&) { throw fortio::Error(fortio::Error::Kind::Write, "9.DAT: disk full"); }, 1,
       {" Output error: 9.DAT: disk full"}},
      {"other exception", [](EngineRun&) { throw std::out_of_range("surface 401"); }, 1,
       {" Internal error: surface 401"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(caseFolder / "Screen.lis");
    openListing();
    run.listing(" before");
    EXPECT_EQ(enginelib::runEngine(run, c.body), c.status);
    EXPECT_FALSE(run.units.isConnected(enginelib::kListingUnit));
    std::vector<std::string> listing = {" before"};
    listing.insert(listing.end(), c.message.begin(), c.message.end());
    EXPECT_EQ(lines("Vasp.lis"), listing);
    EXPECT_EQ(lines("Screen.lis"), c.message);
  }
}

TEST_F(EngineRunTest, StopWithoutMessageWritesNothing) {
  openListing();
  EXPECT_EQ(enginelib::runEngine(run, [](EngineRun&) { enginelib::stop("", 7); }), 7);
  EXPECT_EQ(readRaw(caseFolder / "Vasp.lis"), "");
  EXPECT_FALSE(std::filesystem::exists(caseFolder / "Screen.lis"));
}

// Before the engine opens its listing, its lines go to the screen; a stop
// then still replaces the previous run's listing with its message, so the
// listing of a stopped run is never an earlier run's.
TEST_F(EngineRunTest, AStopBeforeTheListingIsOpenReplacesTheEarlierListing) {
  testenv::writeRaw(caseFolder / "VASP.LIS", " THE LISTING OF AN EARLIER RUN\r\n");
  run.listing(" early");  // no unit 6 yet: the screen stands in
  EXPECT_EQ(enginelib::runEngine(run, [](EngineRun&) { enginelib::stop(" late\n second line"); }), 1);
  EXPECT_EQ(lines("Screen.lis"), (std::vector<std::string>{" early", " late", " second line"}));
  EXPECT_EQ(readRaw(caseFolder / "Screen.lis"), " early\r\n late\r\n second line\r\n");
  EXPECT_EQ(readRaw(caseFolder / "VASP.LIS"), " late\r\n second line\r\n");  // the name found, no twin
  EXPECT_EQ(testenv::namesIn(caseFolder), (std::vector<std::string>{"Screen.lis", "VASP.LIS"}));

  // An input error before the listing: the same.
  EngineRun second("Vasp", run.arguments);
  EXPECT_EQ(enginelib::runEngine(second, [](EngineRun&) {
              throw fortio::Error(fortio::Error::Kind::BadValue, "WSState.Dat line 2: bad value");
            }),
            1);
  EXPECT_EQ(readRaw(caseFolder / "VASP.LIS"), " Input error: WSState.Dat line 2: bad value\r\n");

  // A program that keeps no listing writes none.
  EngineRun comfort("Comfort", run.arguments);
  comfort.listingName.clear();
  EXPECT_EQ(enginelib::runEngine(comfort, [](EngineRun&) { enginelib::stop(" no comfort file"); }), 1);
  EXPECT_EQ(testenv::namesIn(caseFolder), (std::vector<std::string>{"Screen.lis", "VASP.LIS"}));
}

TEST(EngineRunScreen, NoScreenFileWithoutAnExistingWorkFolder) {
  testenv::TempDir tmp;
  EngineRun run("Vez", {"vez", (tmp.path() / "missing").string() + "/"});
  run.screen(" message");
  EXPECT_TRUE(testenv::namesIn(tmp.path()).empty());
}

TEST_F(EngineRunTest, ScreenAppendsToExistingFileWhateverItsCase) {
  testenv::writeRaw(caseFolder / "SCREEN.LIS", " old\r\n");
  run.screen(" new");
  EXPECT_EQ(readRaw(caseFolder / "SCREEN.LIS"), " old\r\n new\r\n");
  EXPECT_EQ(testenv::namesIn(caseFolder), std::vector<std::string>{"SCREEN.LIS"});
}

// An engine that stops after its start leaves its own name with code -1,
// which the front end reads as "this engine did not finish".
TEST_F(EngineRunTest, StopAfterStartLeavesRunningRecord) {
  testenv::writeRaw(caseFolder / "ECM.Dat", " 0 Start     \r\n");
  openListing();
  const int status = enginelib::runEngine(run, [](EngineRun& r) {
    ASSERT_TRUE(enginelib::startEngine(r));
    enginelib::stop(" Error: too many surfaces (401, at most 400)");
    enginelib::finishEngine(r);
  });
  EXPECT_NE(status, 0);
  EXPECT_EQ(readRaw(caseFolder / "ECM.Dat"), "-1       Vasp\r\n");
  EXPECT_EQ(lines("Vasp.lis"), std::vector<std::string>{" Error: too many surfaces (401, at most 400)"});
}

// The engine after one that stopped: it takes over the record and ends at
// once, with no work and no message.
TEST(EngineRunRefused, RefusedStartEndsWithoutWorkOrMessage) {
  testenv::TempDir tmp;
  testenv::writeRaw(tmp / "ECM.Dat", "-1       Vasp\r\n");
  EngineRun run("Vez", {"/opt/VEDORA/vez", tmp.path().string() + "/"});
  bool worked = false;
  const int status = enginelib::runEngine(run, [&](EngineRun& r) {
    if (!enginelib::startEngine(r)) enginelib::stop("", enginelib::kNotRunStatus);
    worked = true;
    enginelib::finishEngine(r);
  });
  EXPECT_EQ(status, enginelib::kNotRunStatus);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(worked);
  EXPECT_EQ(readRaw(tmp / "ECM.Dat"), "-1        Vez\r\n");
  EXPECT_EQ(testenv::namesIn(tmp.path()), std::vector<std::string>{"ECM.Dat"});
}

}  // namespace
