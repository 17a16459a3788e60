// The front end's loader of the window-properties library, on the built
// libglazeprops.so and a copy of the installed project shade: its window
// library and parameter file written by the front end's own writers, and
// the working case Temporar copied from base1 as start-up does.
#include "foundation/glazeprops_loader.h"

#include "foundation/dllinput.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "run/wndwlib.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace fs = std::filesystem;
using testenv::EnvGuard;
using testenv::TempDir;

const fs::path kBuiltLibraryFolder = fs::path(CORVANE_BINARY_DIR) / "glazeprops";

class GlazePropsLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.set("CORVANE_REGISTRY", (tmp_ / "registry.ini").string());
    const fs::path local = tmp_ / "Corvane" / "PROJECT";
    fs::create_directories(local);
    fs::copy(fs::path(CORVANE_DELIVERED_DIR) / "PROJECT" / "shade", local / "shade",
             fs::copy_options::recursive);
    shade_ = local / "shade";
    const auto base = platform::resolve(shade_ / "base1");
    ASSERT_TRUE(base);
    fs::copy(*base, shade_ / "Temporar", fs::copy_options::recursive);
    ASSERT_TRUE(platform::SaveSetting("Corvane-NVX", "Project-NVX", "LocalPath", local.string()));

    savedProject_ = TORVE1::ProjectPath;
    TORVE1::ProjectPath = shade_.string();
    std::string error;
    ASSERT_TRUE(Shade::WriteDefaultDllInput(&error)) << error;
    const auto written = EngineInput::CreateWndw_Lib(shade_);
    ASSERT_TRUE(written.ok) << (written.problems.empty() ? std::string() : written.problems.front());
  }
  void TearDown() override { TORVE1::ProjectPath = savedProject_; }

  TempDir tmp_;
  EnvGuard env_;
  fs::path shade_;
  std::string savedProject_;
};

TEST_F(GlazePropsLoaderTest, ValuesForTheInstalledProject) {
  GlazeProps::Loader loader(kBuiltLibraryFolder);
  ASSERT_TRUE(fs::exists(loader.File())) << loader.File();
  EXPECT_FALSE(loader.Loaded());

  // Unit 11 for the window library, key digit 1; window type 1 of the
  // project: double glazing 4-12-4 of clear 84/8/8 glass with air.
  const GlazeProps::Properties p = loader.Call(111, 1, 0);
  ASSERT_TRUE(p.ok) << p.reason;
  EXPECT_TRUE(loader.Loaded());
  EXPECT_NEAR(p.t, 0.84 * 0.84 / (1.0 - 0.08 * 0.08), 1e-4);
  EXPECT_GT(p.g, p.t);
  EXPECT_LT(p.g, 0.84f);
  EXPECT_NEAR(p.u, 2.86, 0.15);  // EN 673 for 4-12-4 air

  // The single pane of the project, then the low-E argon double glazing.
  const GlazeProps::Properties single = loader.Call(111, 2, 0);
  ASSERT_TRUE(single.ok) << single.reason;
  EXPECT_NEAR(single.t, 0.84, 1e-4);
  EXPECT_GT(single.u, p.u);
  const GlazeProps::Properties lowE = loader.Call(111, 4, 0);
  ASSERT_TRUE(lowE.ok) << lowE.reason;
  EXPECT_LT(lowE.u, 1.6f);
}

TEST_F(GlazePropsLoaderTest, TheLibrarysReasonReachesTheCaller) {
  GlazeProps::Loader loader(kBuiltLibraryFolder);
  const GlazeProps::Properties p = loader.Call(111, 39, 0);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.u, -1.0f);
  EXPECT_EQ(p.reason.rfind("Window type 39 is not in the window library", 0), 0u) << p.reason;
  // The reason alone: the log's line of the call's time and arguments and
  // its heading stay in the log.
  for (const char* logOnly : {"GETWINDOWPROPERTIES", "No values", "-1"})
    EXPECT_EQ(p.reason.find(logOnly), std::string::npos) << logOnly << " in\n" << p.reason;
  const std::string log = testenv::readRaw(shade_ / "glazeprops.log");
  EXPECT_NE(log.find("GETWINDOWPROPERTIES code 111, window type 39"), std::string::npos) << log;

  // The key without the edition suffix holds no LocalPath.
  const GlazeProps::Properties other = loader.Call(110, 1, 0);
  EXPECT_FALSE(other.ok);
  EXPECT_NE(other.reason.find("LocalPath is not set"), std::string::npos) << other.reason;

  // The library stays loaded and answers again.
  const GlazeProps::Properties again = loader.Call(111, 1, 0);
  EXPECT_TRUE(again.ok) << again.reason;

  // Numbers the export cannot take are refused before the call.
  const GlazeProps::Properties wide = loader.Call(111, 40000, 0);
  EXPECT_FALSE(wide.ok);
  EXPECT_NE(wide.reason.find("16-bit"), std::string::npos) << wide.reason;
}

TEST_F(GlazePropsLoaderTest, AMissingLibraryIsReported) {
  GlazeProps::Loader loader(tmp_ / "nowhere");
  const GlazeProps::Properties p = loader.Call(111, 1, 0);
  EXPECT_FALSE(p.ok);
  EXPECT_FALSE(loader.Loaded());
  EXPECT_NE(p.reason.find((tmp_ / "nowhere" / "libglazeprops.so").string()), std::string::npos) << p.reason;
  EXPECT_NE(p.reason.find("could not be loaded"), std::string::npos) << p.reason;
}

TEST_F(GlazePropsLoaderTest, TheProgramsLibraryComesFromTheSystemFolder) {
  const std::string savedSystem = TORVE1::SystemPath;
  TORVE1::SystemPath = (tmp_ / "system").string();
  EXPECT_EQ(GlazeProps::LibraryFolder(), tmp_ / "system");
  TORVE1::SystemPath = savedSystem;
  const auto data = GlazeProps::LibraryDataFolder(1);
  EXPECT_EQ(data.folder, shade_);
  EXPECT_TRUE(data.problem.empty());
}

}  // namespace
