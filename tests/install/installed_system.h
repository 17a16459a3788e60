// The build installed into a temporary system folder with `cmake --install`,
// HOME and the settings file pointing there, so the front end can be
// started on the tree a user gets and drive the installed programs.
#pragma once

#include "window/startform.h"

#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "model/windtypes.h"
#include "platform/paths.h"
#include "run/thermload.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace installtest {

namespace fs = std::filesystem;

// The lines of a file, its name matched without regard to case.
inline std::vector<std::string> lines(const fs::path& file) { return testenv::readLines(platform::resolve(file).value_or(file)); }

class InstalledSystem : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    cwd_ = fs::current_path();  // start-up works in the case folder
    home_ = dir_ / "home";
    system_ = home_ / "Corvane";
    fs::create_directories(home_);
    env_.set("HOME", home_.string()).set("CORVANE_REGISTRY", (dir_ / "registry.ini").string());
    const std::string command = std::string("\"") + CORVANE_CMAKE_COMMAND + "\" --install \"" + CORVANE_BINARY_DIR +
                                "\" --prefix \"" + system_.string() + "\" > \"" + (dir_ / "install.log").string() +
                                "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testenv::readRaw(dir_ / "install.log");
    Shade::SetProgramFolder(system_);
  }
  void TearDown() override {
    Wind_Types::Unload();
    ThermLoad::Unload();
    StartForm::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainMenus::Reset();
    Shade::SetProgramFolder({});
    fs::current_path(cwd_);
    ScriptedDialogTest::TearDown();
  }

  // Runs all six installed engines on the working case through the
  // calculation form, as the person would.
  void runChainOnWorkingCase() {
    ThermLoad& calculation = ThermLoad::Load();
    calculation.Command5_Click();
    const int row = calculation.FindCaseRow("temporar");
    ASSERT_GE(row, 0);
    for (int col = ThermLoad::IncludeColumn; col <= ThermLoad::VakColumn; ++col)
      calculation.SetCell(row, col, ThermLoad::kMarked);
    calculation.Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ThermLoad::LastRunOutcome().aborted);
    EXPECT_EQ(ThermLoad::LastRunOutcome().completedCases, std::vector<std::string>{"temporar"});
  }

  testenv::TempDir dir_;
  testenv::EnvGuard env_;
  fs::path home_, system_, cwd_;
};

}  // namespace installtest
