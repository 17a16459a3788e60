// The main window's entries of the case-parameter forms, the result-file
// viewer and the building view: enabled because their forms exist, and
// each opens its form.
#include "window/startform.h"

#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "run/genpars.h"
#include "run/out_put.h"
#include "run/results.h"
#include "run/viewofbuild.h"

#include "scripted_fixture.h"
#include "test_env.h"

#include <QAction>
#include <QLineEdit>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class RunFormsMenuTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    env_.set("HOME", dir_.path().string()).set("CORVANE_REGISTRY", (dir_ / "registry.ini").string());
    MainMenus::Reset();
    saved_ = {TORVE1::ProjectPath, TORVE1::CasePath, TORVE1::CaseName, TORVE1::EnginePath};
    TORVE1::ProjectPath = (dir_ / "PROJECT" / "shade").string();
    TORVE1::CasePath = TORVE1::ProjectPath + "/Temporar";
    TORVE1::CaseName = "temporar";
    TORVE1::EnginePath = (dir_ / "VEDORA").string();
    fs::create_directories(TORVE1::CasePath);
    testenv::writeRaw(fs::path(TORVE1::CasePath) / "THERMAL.INP", "------\r\n");
  }
  void TearDown() override {
    StartForm::Unload();
    MainMenus::Reset();
    TORVE1::ProjectPath = saved_[0];
    TORVE1::CasePath = saved_[1];
    TORVE1::CaseName = saved_[2];
    TORVE1::EnginePath = saved_[3];
    ScriptedDialogTest::TearDown();
  }

  testenv::TempDir dir_;
  testenv::EnvGuard env_;
  std::vector<std::string> saved_;
};

TEST_F(RunFormsMenuTest, TheEntriesAreEnabledAndOpenTheirForms) {
  StartForm& f = StartForm::Instance();
  for (const char* member : {"M_GeneralParameters", "M_FluidAdvConn", "M_ForcedVent", "M_Output", "M_Textfiles",
                             "M_ViewOfBuilding"}) {
    // Registered: the entry follows the case state rather than staying off
    // (an invisible entry, as the output entry is, is never enabled).
    EXPECT_TRUE(f.IsAvailable(member)) << member;
    MainMenus::SetEnabled(member, true);
    QAction* action = f.Action(member);
    EXPECT_TRUE(action->isEnabled() || !action->isVisible()) << member;
  }

  bool shown = false;
  script().onModal("GenPars", [&](QDialog& form) {
    shown = true;
    auto& genPars = static_cast<GenPars&>(form);
    genPars.Loops->setText("5");
    genPars.Command1_Click();
  });
  f.M_GeneralParameters->trigger();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(GenPars::IsLoaded());
  EXPECT_EQ(testenv::readRaw(fs::path(TORVE1::CasePath) / "GENPARS.INP"),
            "Y\r\n20\r\n1.87\r\n15.0\r\n-1\r\n5\r\nY\r\n");

  // Closed by the person: unloaded afterwards, nothing written.
  script().answerMessage(Dialogs::vbOK, "There are no volumes");
  script().onModal("Out_put", [](QDialog&) {});
  f.M_Output_Click();
  EXPECT_FALSE(Out_put::IsLoaded());
  EXPECT_FALSE(fs::exists(fs::path(TORVE1::CasePath) / "OUTPUT.INP"));

  script().onModal("Results", [](QDialog& form) { static_cast<Results&>(form).Command1_Click(); });
  f.M_Textfiles_Click();
  EXPECT_FALSE(Results::IsLoaded());
}

TEST_F(RunFormsMenuTest, TheBuildingViewRunsTheViewerFromItsLoadStep) {
  StartForm& f = StartForm::Instance();
  // No viewer in the engine folder: told, and the form is gone afterwards.
  script().answerMessage(Dialogs::vbOK, "The building viewer did not show the building");
  f.M_ViewOfBuilding_Click();
  EXPECT_FALSE(ViewOfBuild::IsLoaded());
  EXPECT_TRUE(fs::exists(fs::path(TORVE1::CasePath) / "DAT1.DAT"));
}

}  // namespace
