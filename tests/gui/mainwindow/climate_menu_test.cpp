// The main window's site button and HVAC schedule entry: enabled because
// their forms exist, and each opens its form on the working case.
#include "window/startform.h"

#include "climate/hvac.h"
#include "climate/shadesite.h"
#include "climate/site.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"

#include "scripted_fixture.h"
#include "test_env.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The fixture builds a small working case in a temporary directory and points the TORVE1 paths at
// it. Each test scripts the modal form it expects, triggers the control of the start form, and
// reads back the file that the form wrote.
class ClimateMenuTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    env_.set("HOME", dir_.path().string()).set("CORVANE_REGISTRY", (dir_ / "registry.ini").string());
    MainMenus::Reset();
    // TearDown restores these by index, so the order here must stay project path, case path, case
    // name.
    saved_ = {TORVE1::ProjectPath, TORVE1::CasePath, TORVE1::CaseName};
    TORVE1::ProjectPath = (dir_ / "PROJECT" / "shade").string();
    TORVE1::CasePath = TORVE1::ProjectPath + "/Temporar";
    TORVE1::CaseName = "temporar";
    fs::create_directories(TORVE1::CasePath);
    write("THERMAL.INP", "------\r\n");
    const fs::path climate = dir_ / "Climate" / "Lund.cli";
    fs::create_directories(climate.parent_path());
    testenv::writeRaw(climate, "C Latitude: 55.7\r\nC Longitude: 13.2\r\nC Time meridian: 15\r\n"
                               "C 1:st day: 2021.01.01\r\nC last day: 2021.12.31\r\n");
    // The climate file's stem, Lund, is what the site form's list shows, and the fourth line, 0,
    // is the one the site test turns into 90.
    write("SITE.INP", "55.7\r\n13.2\r\n15\r\n0\r\n" + climate.string() +
                          "\r\n2021\r\n1\r\n1\r\n2021\r\n12\r\n31\r\n0\r\n0\r\n-1000\r\n");
    std::string surface = "Wall\r\n";
    for (int a = 1; a <= 28; ++a) surface += "\t" + std::string(a == 7 ? "1" : a == 8 ? "0" : "0") + "\r\n";
    write("SURFACE.INP", surface);
  }
  void TearDown() override {
    // The form goes first, while the paths still point at the test's case.
    StartForm::Unload();
    MainMenus::Reset();
    TORVE1::ProjectPath = saved_[0];
    TORVE1::CasePath = saved_[1];
    TORVE1::CaseName = saved_[2];
    ScriptedDialogTest::TearDown();
  }
  // The path comes from CasePath at the time of the call, so SetUp assigns CasePath before its
  // first write.
  void write(const char* name, const std::string& text) { testenv::writeRaw(fs::path(TORVE1::CasePath) / name, text); }
  std::string read(const char* name) { return testenv::readRaw(fs::path(TORVE1::CasePath) / name); }

  testenv::TempDir dir_;
  testenv::EnvGuard env_;
  std::vector<std::string> saved_;
};

TEST_F(ClimateMenuTest, TheSiteButtonOpensTheSimpleModeSiteForm) {
  StartForm& f = StartForm::Instance();
  EXPECT_TRUE(f.IsAvailable("bSite"));
  EXPECT_EQ(StartForm::FormOfMember("bSite"), "ShadeSite");
  bool shown = false;
  // The script is set before the click, because the click returns only after the modal form has
  // closed.
  script().onModal("ShadeSite", [&](QDialog& form) {
    shown = true;
    auto& site = static_cast<ShadeSite&>(form);
    EXPECT_EQ(site.cbSite->currentText(), "Lund");
    site.scrAngle->setValue(90);
    site.bOK_Click();
  });
  // click() does nothing on a disabled button.
  f.bSite->setEnabled(true);
  f.bSite->click();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(ShadeSite::IsLoaded());
  EXPECT_FALSE(Site::IsLoaded());
  EXPECT_EQ(testenv::splitLines(read("SITE.INP")).at(3), "90");
}

TEST_F(ClimateMenuTest, TheScheduleEntryOpensTheHvacForm) {
  StartForm& f = StartForm::Instance();
  EXPECT_TRUE(f.IsAvailable("M_Schedule"));
  script().onModal("HVAC", [](QDialog& form) { static_cast<HVAC&>(form).Scmd1_Click(); });
  f.M_Schedule->trigger();
  EXPECT_FALSE(HVAC::IsLoaded());
  // Index 2 is the third line of the file, written from the form's values as loaded.
  EXPECT_EQ(testenv::splitLines(read("HVAC_Cal.Inp")).at(2), " 0\t 0\t 1");
  // SetUp wrote six dashes; the sixth has become X.
  EXPECT_EQ(read("THERMAL.INP"), "-----X\r\n");
}

}  // namespace
