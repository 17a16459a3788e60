// A case whose window state records a shading device needs the project's
// shading library Corvane.LIB, which holds the device's optics. Without it,
// or when it lacks the device's product, every engine program, run as the
// front end runs it on the delivered case with an exterior awning, stops: a
// non-zero status, ECM.Dat at -1 with its name, the message with the path in
// its listing and on the screen, and no other file of the case or project
// changed (no result is made from a device without optics).
#include "enginelib/run.h"
#include "field_substitution.h"
#include "platform/launcher.h"
#include "test_env.h"
#include "whole_chain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using chaintest::Program;

class ShadingLibrary : public chaintest::WholeChain {
 protected:
  // A copy of the chain's case with the awning added and its engine input
  // written again.
  static std::unique_ptr<Copy> awningCase() {
    auto c = copyCase();
    enginecase::PreparedCase prepared;
    prepared.project = c->project;
    prepared.folder = c->folder;
    const auto problems = enginecase::AddExteriorAwning(prepared);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return c;
  }

  static platform::LaunchResult run(const Copy& c, const Program& p) {
    enginecase::WriteStartStatus(c.folder);
    return platform::runAndWait({(fs::path(CORVANE_BINARY_DIR) / p.path).string(), c.folder.string()});
  }
};

TEST_F(ShadingLibrary, EveryEngineStopsOnADeviceWithoutItsOptics) {
  ASSERT_TRUE(chainOk_);
  // The library removed, or kept with every line but the awning's product.
  for (const Program& p : {chaintest::kVasp, chaintest::kVez, chaintest::kVito, chaintest::kVorn, chaintest::kVuna,
                           chaintest::kVak}) {
    for (const bool removeLibrary : {true, false}) {
      SCOPED_TRACE(std::string(p.path) + (removeLibrary ? ": no library" : ": no product"));
      const auto c = awningCase();
      const fs::path lib = c->project / "Corvane.LIB";
      ASSERT_TRUE(fs::exists(lib));
      if (removeLibrary) {
        fs::remove(lib);
      } else {
        std::string kept, line;
        std::istringstream in(testenv::readRaw(lib));
        while (std::getline(in, line))
          if (line.find(", 2004,") == std::string::npos) kept += line + "\n";
        ASSERT_NE(kept.size(), testenv::readRaw(lib).size());
        testenv::writeRaw(lib, kept);
      }
      testenv::writeRaw(c->folder / p.listing, "THE LISTING OF AN EARLIER RUN\r\n");
      fs::remove(c->folder / "Screen.lis");
      const auto caseBefore = chaintest::Snapshot(c->folder);
      const auto projectBefore = chaintest::Snapshot(c->project);

      const auto r = run(*c, p);
      ASSERT_TRUE(r.started && r.exited) << r.describe(p.path);
      EXPECT_NE(r.exitStatus, 0);
      const std::string path = (c->project / "Corvane.Lib").string();
      const std::string message = removeLibrary ? "Can't find corvane.lib: " + path
                                                : "The shading library " + path + " has no product 2004 (position 1)";
      const std::string listing = testenv::readRaw(c->folder / p.listing);
      EXPECT_NE(listing.find(message), std::string::npos) << listing;
      EXPECT_EQ(listing.find("EARLIER RUN"), std::string::npos);
      EXPECT_NE(testenv::readRaw(c->folder / "Screen.lis").find(message), std::string::npos);
      EXPECT_EQ(testenv::readRaw(c->folder / "ECM.Dat"),
                "-1 " + std::string(10 - std::strlen(p.name), ' ') + p.name + "\r\n");

      const std::set<std::string> mayChange = {"ECM.Dat", "Screen.lis", p.listing};
      const auto caseAfter = chaintest::Snapshot(c->folder);
      for (const auto& [name, bytes] : caseBefore) {
        if (mayChange.count(name)) continue;
        const auto after = caseAfter.find(name);
        EXPECT_TRUE(after != caseAfter.end() && after->second == bytes) << name << " was changed";
      }
      for (const auto& [name, bytes] : caseAfter)
        EXPECT_TRUE(caseBefore.count(name) || mayChange.count(name)) << name << " was made";
      EXPECT_EQ(chaintest::Snapshot(c->project), projectBefore) << "a project file was changed";
    }
  }
}

// The same case with its library runs: the stop is the library's.
TEST_F(ShadingLibrary, WithTheLibraryTheAwningCaseRuns) {
  ASSERT_TRUE(chainOk_);
  const auto c = awningCase();
  const auto r = run(*c, chaintest::kVasp);
  ASSERT_TRUE(r.started && r.exited) << r.describe("vasp");
  EXPECT_EQ(r.exitStatus, 0) << testenv::readRaw(c->folder / "Vasp.lis");
  EXPECT_EQ(testenv::readRaw(c->folder / "ECM.Dat"), " 0       Vasp\r\n");
}

}  // namespace
