// The build installed into a temporary system folder with `cmake --install`,
// HOME and the settings file pointing there, so the front end can be
// started on the tree a user gets and drive the installed programs.
#pragma once

#include "window/startform.h"
#include "window/startup.h"

#include "foundation/language.h"
#include "foundation/launcher.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "model/windtypes.h"
#include "platform/paths.h"
#include "pv_awning.h"
#include "run/thermload.h"
#include "scripted_fixture.h"
#include "shading/awning_pv.h"
#include "test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

namespace installtest {

namespace fs = std::filesystem;

// The lines of a file, its name matched without regard to case.
// The names of the elements of every exterior device.
inline const std::vector<std::string> kExteriorElements = {"XAwnup",  "XAwndown", "XAAwnup", "XAAwndown", "XIAwnup",
                                                           "XIAwnupV", "XIAwndown", "XFacve", "XFixve",   "XVFixve",
                                                           "XScree",  "XPVup",    "XPVdown"};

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
    Awning_PV::Unload();
    Wind_Types::Unload();
    ThermLoad::Unload();
    StartForm::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainMenus::Reset();
    Shade::SetProgramFolder({});
    fs::current_path(cwd_);
    ScriptedDialogTest::TearDown();
  }

  static void fillDeviceForm(ShadingDeviceForm& form, const char* supplier, int id,
                             const std::vector<const char*>& boxes) {
    installtest::fillDeviceForm(form, supplier, id, boxes);
  }
  void applyPvAwning() { ASSERT_TRUE(installtest::applyPvAwning()) << "the PV awning was not applied"; }

  // What a person does before a map program: the front end's start-up, the
  // six engines on the working case and the installed Comfort.
  void runChainAndComfort() {
    StartForm::Load();
    ASSERT_EQ(Startup::LastStartUpProblem(), "");
    runChainOnWorkingCase();
    ASSERT_TRUE(ChainRun::LastOutcome().failedCases.empty());
    const TORVE1::RunResult comfortRun = TORVE1::RunAndWait(Startup::ComfortCommand(), TORVE1::kShowMinimizedNoActivate);
    ASSERT_TRUE(comfortRun.ok()) << comfortRun.message;
  }
  // A map program's command as the front end gives it: the installed
  // program of the comfort folder and the case folder after it.
  void expectComfortProgram(const std::vector<std::string>& command, const char* program) {
    ASSERT_EQ(command.size(), 2u);
    EXPECT_EQ(fs::path(command[0]), system_ / "COMFORT" / program);
    EXPECT_TRUE(fs::exists(command[0]));
  }

  // Runs all six installed engines on the working case through the
  // calculation form, as the person would: every engine marked, Run pressed.
  void pressRunOnWorkingCase() {
    ThermLoad& calculation = ThermLoad::Load();
    calculation.Command5_Click();
    const int row = calculation.FindCaseRow("temporar");
    ASSERT_GE(row, 0);
    for (int col = ThermLoad::IncludeColumn; col <= ThermLoad::VakColumn; ++col)
      calculation.SetCell(row, col, ThermLoad::kMarked);
    calculation.Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The same, and the run must complete.
  void runChainOnWorkingCase() {
    pressRunOnWorkingCase();
    EXPECT_FALSE(ChainRun::LastOutcome().aborted);
    EXPECT_EQ(ChainRun::LastOutcome().completedCases, std::vector<std::string>{"temporar"});
  }

  // Puts a shell script in the place of an installed engine of VEDORA: the
  // engine moves to <name>.real beside it, which the script starts as
  // "$0.real" "$@"; the script gets the engine's arguments (the case folder,
  // ending with "/", is $1).
  void wrapEngine(const char* name, const std::string& script) {
    const fs::path engine = system_ / "VEDORA" / name;
    fs::rename(engine, fs::path(engine.string() + ".real"));
    testenv::writeRaw(engine, "#!/bin/sh\n" + script + "\n");
    fs::permissions(engine, fs::perms::owner_all);
  }
  // VASP's input damaged between the front end's writing and VASP's reading:
  // record 2 field 1 of DAT1.DAT (the count of volumes, "2.00") becomes
  // "-1", then the real VASP runs on it.
  void damageDat1BeforeVasp() {
    wrapEngine("vasp", "sed -i '2s/^ *2\\.00/     -1/' \"${1}DAT1.DAT\"\nexec \"$0.real\" \"$@\"");
  }

  static fs::path buildFile(const char* name) { return fs::path(CORVANE_BINARY_DIR) / name; }
  // Prints a form through `print` (its print command) to <stem>.pdf in the
  // build folder and turns the page into <stem>.png when pdftoppm exists.
  void printToPicture(const std::function<void()>& print, const std::string& stem) {
    const fs::path pdf = buildFile((stem + ".pdf").c_str());
    fs::remove(pdf);
    script().answerPrint(true, QString::fromStdString(pdf.string()));
    print();
    ASSERT_TRUE(fs::exists(pdf));
    const fs::path png = buildFile(stem.c_str());
    const std::string convert = "pdftoppm -png -r 100 -singlefile \"" + pdf.string() + "\" \"" + png.string() + "\"";
    if (std::system("command -v pdftoppm > /dev/null 2>&1") == 0)
      EXPECT_EQ(std::system(convert.c_str()), 0);
    else
      std::printf("pdftoppm is not installed: %s stays a PDF\n", pdf.string().c_str());
  }

  testenv::TempDir dir_;
  testenv::EnvGuard env_;
  fs::path home_, system_, cwd_;
};

}  // namespace installtest
