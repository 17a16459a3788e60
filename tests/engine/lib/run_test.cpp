// The engine run wrapper: how stops, input errors and normal ends leave the
// listing, the screen file, the units and ECM.Dat.
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

#include <climits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

// The files and folders this test binary syncs, recorded while a test asks
// for it (by the name each has when it is synced); every sync still reaches
// the disk.
namespace {
std::vector<std::string>* syncedPaths = nullptr;
}  // namespace
extern "C" int fsync(int fd) {
  if (syncedPaths) {
    char path[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    syncedPaths->emplace_back(path, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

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

// The normal end writes the units still open first and the record of it
// last: when one of them cannot be written, the record keeps code -1, the
// run fails with the file named in the listing, and the files after it keep
// what they held.
TEST_F(EngineRunTest, TheNormalEndIsRecordedOnlyOnceEveryOpenFileIsWritten) {
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "6.dat cannot be written" : "all written");
    testenv::writeRaw(caseFolder / "ECM.Dat", " 0       Vito\r\n");
    testenv::writeRaw(caseFolder / "7.dat", "previous");
    if (failing) std::filesystem::create_directories(caseFolder / "6.dat");
    openListing();
    const int status = enginelib::runEngine(run, [](EngineRun& r) {
      ASSERT_TRUE(enginelib::startEngine(r));
      r.listing(" done");
      r.units.open(21, r.arguments[1] + "6.dat", fortio::Status::Unknown);
      r.units.writeRecord(21, "six");
      r.units.open(22, r.arguments[1] + "7.dat", fortio::Status::Replace);
      r.units.writeRecord(22, "seven");
      enginelib::finishEngine(r);
    });
    EXPECT_FALSE(run.units.isConnected(21));
    if (!failing) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(readRaw(caseFolder / "ECM.Dat"), " 0       Vasp\r\n");
      EXPECT_EQ(readRaw(caseFolder / "6.dat"), "six\r\n");
      EXPECT_EQ(readRaw(caseFolder / "7.dat"), "seven\r\n");
      EXPECT_EQ(lines("Vasp.lis"), std::vector<std::string>{" done"});
      std::filesystem::remove(caseFolder / "6.dat");
      continue;
    }
    EXPECT_NE(status, 0);
    EXPECT_EQ(readRaw(caseFolder / "ECM.Dat"), "-1       Vasp\r\n");
    EXPECT_EQ(readRaw(caseFolder / "7.dat"), "previous");
    const auto listing = lines("Vasp.lis");
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(listing[0], " done");
    EXPECT_NE(listing[1].find("6.dat"), std::string::npos) << listing[1];
    for (const auto& name : testenv::namesIn(caseFolder))
      EXPECT_FALSE(platform::isAtomicTemporary(name)) << name << " was left";
  }
}

// A run on the folder the front end names in the environment (a run case
// of a calculation) writes its files whole but syncs neither them nor the
// folder; a run on any other folder syncs both.
TEST_F(EngineRunTest, ARunOnARunCaseWritesItsFilesUnsynced) {
  const auto body = [](EngineRun& r) {
    ASSERT_TRUE(enginelib::startEngine(r));
    r.listing(" done");
    r.units.open(21, r.arguments[1] + "6.dat", fortio::Status::Unknown);
    r.units.writeRecord(21, "six");
    enginelib::finishEngine(r);
  };
  const std::string folder = std::filesystem::canonical(caseFolder).string();
  const auto under = [&](const std::vector<std::string>& paths) {
    return std::count_if(paths.begin(), paths.end(), [&](const std::string& p) { return p.rfind(folder, 0) == 0; });
  };
  for (const char* named : {"/elsewhere/tnosun/", ""}) {
    const bool runCase = *named == '\0';
    SCOPED_TRACE(runCase ? "the run's folder named" : "another folder named");
    testenv::EnvGuard env;
    env.set(platform::kUnsyncedFolderVariable, runCase ? folder + "/" : std::string(named));
    testenv::writeRaw(caseFolder / "ECM.Dat", " 0       Vito\r\n");
    openListing();
    std::vector<std::string> synced;
    syncedPaths = &synced;
    const int status = enginelib::runEngine(run, body);
    syncedPaths = nullptr;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readRaw(caseFolder / "6.dat"), "six\r\n");
    EXPECT_EQ(readRaw(caseFolder / "ECM.Dat"), " 0       Vasp\r\n");
    EXPECT_EQ(lines("Vasp.lis"), std::vector<std::string>{" done"});
    for (const auto& name : testenv::namesIn(caseFolder))
      EXPECT_FALSE(platform::isAtomicTemporary(name)) << name << " was left";
    if (runCase)
      EXPECT_EQ(under(synced), 0);
    else
      EXPECT_GE(under(synced), 4);  // 6.dat, the listing, ECM.Dat and the folder
    EXPECT_FALSE(platform::isUnsyncedFolder(caseFolder)) << "only while the run lasts";
  }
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

// A run that ends early commits its listing (and ECM.Dat) only: every other
// file it had open for writing keeps what it held, whatever the kind of
// unit, however much was written to it (a long file has gone to its
// temporary file in pieces) and however the run ends; no file is made and
// no temporary file is left.
TEST_F(EngineRunTest, AnEarlyEndKeepsEveryOtherOutputAsItWas) {
  const std::vector<std::pair<const char*, std::function<void()>>> ends = {
      {"stop", [] { enginelib::stop(" Error in DAT1.DAT record 2: -1 volumes"); }},
      {"input error", [] { throw fortio::Error(fortio::Error::Kind::BadValue, "DAT1.DAT, line 2: bad value"); }},
      {"output error", [] { throw fortio::Error(fortio::Error::Kind::Write, "9.DAT: disk full"); }},
      {"other exception", [] { throw std::out_of_range("surface 401"); }},
  };
  const std::map<std::string, std::string> before = {
      {"1.DAT", "previous title\r\nprevious results\r\n"}, {"Kmfrtbas.DAT", "C***VASP-S\r\nprevious\r\n"},
      {"8.DAT", std::string("\4\0\0\0abcd\4\0\0\0", 12)}, {"6.dat", std::string(64, 'r')},
      {"9.DAT", "previous long file\r\n"}};
  for (const auto& [label, end] : ends) {
    SCOPED_TRACE(label);
    for (const auto& [name, bytes] : before) testenv::writeRaw(caseFolder / name, bytes);
    std::filesystem::remove(caseFolder / "New.dat");
    openListing();
    const int status = enginelib::runEngine(run, [&](EngineRun& r) {
      r.listing(" banner");
      r.units.open(21, caseFolder / "1.DAT", fortio::Status::Replace);
      r.units.writeRecord(21, "title only");
      r.units.open(22, caseFolder / "Kmfrtbas.DAT", fortio::Status::Unknown);
      r.units.toEnd(22);
      r.units.writeRecord(22, "C***VUNA-S");
      r.units.open(23, caseFolder / "8.DAT", fortio::Status::Replace, fortio::Access::Sequential,
                   fortio::Form::Unformatted);
      r.units.writeBinary(23, "title");
      r.units.open(24, caseFolder / "6.dat", fortio::Status::Old, fortio::Access::Direct, fortio::Form::Unformatted, 16);
      r.units.writeDirect(24, 2, "changed record");
      r.units.open(25, caseFolder / "9.DAT", fortio::Status::Replace);
      for (int i = 0; i < 20000; ++i) r.units.writeRecord(25, "a record of the long file, hour " + std::to_string(i));
      r.units.open(26, caseFolder / "New.dat", fortio::Status::New);
      r.units.writeRecord(26, "new");
      end();
    });
    EXPECT_NE(status, 0);
    for (const auto& [name, bytes] : before) EXPECT_EQ(readRaw(caseFolder / name), bytes) << name;
    EXPECT_FALSE(std::filesystem::exists(caseFolder / "New.dat"));
    const auto listing = lines("Vasp.lis");
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(listing[0], " banner");
    for (const auto& name : testenv::namesIn(caseFolder))
      EXPECT_FALSE(platform::isAtomicTemporary(name)) << name << " was left";
  }
}

// A run removes at its start the temporary files that a killed earlier run
// left in its work folder, at once, not only once they are a minute old;
// one that a live writer holds (locked) and the files of the case stay.
TEST_F(EngineRunTest, ARunRemovesTheTemporaryFilesAKilledRunLeft) {
  const std::vector<std::string> left = {".9.DAT.tmp-a1B2c3", ".Kmfrtbas.DAT.tmp-x9y8z7", ".Vol_load.txt.tmp-Q1w2E3"};
  for (const auto& name : left) testenv::writeRaw(caseFolder / name, "half a file");
  const std::string held = ".Surf_tmp.TXT.tmp-h0ld3r";
  testenv::writeRaw(caseFolder / held, "being written");
  const int holder = ::open((caseFolder / held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  testenv::writeRaw(caseFolder / "9.DAT", "results");
  testenv::writeRaw(caseFolder / ".hidden.dat", "not a temporary file");

  EXPECT_EQ(enginelib::runEngine(run, [](EngineRun&) {}), 0);
  for (const auto& name : left) EXPECT_FALSE(std::filesystem::exists(caseFolder / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(caseFolder / held));
  EXPECT_EQ(readRaw(caseFolder / "9.DAT"), "results");
  EXPECT_EQ(readRaw(caseFolder / ".hidden.dat"), "not a temporary file");
  ::close(holder);
}

}  // namespace
