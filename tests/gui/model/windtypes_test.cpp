// The window-type and glass-type procedures that start-up and the
// system-data dialog call on hidden forms.
#include "model/glasstypes.h"
#include "model/windtypes.h"

#include "foundation/glazinglibs.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QListWidget>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// One glass of Glasstp.INP: header fields 1 to 8, three empty angle blocks.
std::string glass(const std::string& name, int dataType, const std::string& field8) {
  // Each angle block is a single line of 12 empty tab-ended fields, so one glass takes four lines
  // of the file: the header and three blocks.
  const std::string empty = std::string(12, '\t') + "\r\n";
  // Counted from 1 with the name first, the data type is field 4 and the last argument lands in
  // field 8, the one the spectral setting changes.
  return name + "\t83.7\t83.7\t" + std::to_string(dataType) + "\t84\t8\t8\t" + field8 + "\t\r\n" + empty + empty + empty;
}

// One line of Wndtp.LIB: number, name, pane count, panes and gaps, 21 values.
std::string windowType(int number, const std::string& name, int panes, const std::string& glass1,
                       const std::string& glass2 = {}) {
  std::string line = std::to_string(number) + "\t" + name + "\t" + std::to_string(panes) + "\t" + glass1 + "\tNo\t";
  // The counter runs one behind the values written. A single pane has 5 tab-ended values at this
  // point and the loop from 4 to 20 adds 16, which gives 21. A second pane brings the line to 9
  // values with the counter at 8, and 12 more give 21 again.
  int fields = 4;
  if (panes > 1) {
    line += "12\tAir\t" + glass2 + "\tNo\t";
    fields = 8;
  }
  for (; fields < 20; ++fields) line += "\t";
  return line + "\r\n";
}

class WindTypesTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    TORVE1::ProjectPath = dir.path().string();
    // Data type 3 is a fixed-value glass, 4 a spectral one and 5 a switchable one. The 7 of
    // Float_4 and the 2 of the first Twin differ from what the spectral setting leaves there, so a
    // field that was not rewritten shows up in the comparison.
    writeRaw(dir / "Glasstp.INP", glass("Float_4", 3, "7") + glass("Spectral_6", 4, "0") + glass("Smart_8", 5, "0") +
                                      glass("Twin", 4, "2") + glass("Twin", 3, "0"));
    writeRaw(dir / "Wndtp.LIB", windowType(1, "Double", 2, "Float_4", "Float_4") + windowType(2, "Single", 1, "Float_4") +
                                    windowType(3, "Smart", 2, "Smart_8", "Float_4") +
                                    windowType(4, "SmartSingle", 1, " Smart_8 ") + windowType(5, "Spec", 2, "Spectral_6", "Float_4") +
                                    windowType(6, "Twins", 2, "Twin", "Float_4"));
    MainMenus::Reset();
    Wind_Types::SwitchableFlag = 0;
    Wind_Types::SwitchableGlassName.clear();
  }
  void TearDown() override {
    // This also runs after tests that loaded no form or have already unloaded it, so Unload has to
    // accept a call with nothing loaded.
    Glass_types::Unload();
    MainMenus::Reset();
    ScriptedDialogTest::TearDown();
  }
  testenv::TempDir dir;
};

TEST_F(WindTypesTest, SmartCalculationSetsTheShadingButtonsAndTheSwitchableGlass) {
  struct Case {
    int type;
    int flag;
    const char* glassName;
    bool exterior, between, inside;
  };
  const Case cases[] = {
      {1, 0, "", true, true, true},         // two panes of a fixed-value glass
      {2, 0, "", true, false, true},        // one pane: no between-pane device
      {3, 3, "Smart_8", false, false, false},
      {4, 3, "Smart_8", false, false, false},  // the pane's name is trimmed
      {5, 0, "", true, true, true},         // spectral, not switchable
      {7, 0, "", true, true, true},         // an empty row
      {41, 0, "", true, true, true},        // outside the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each case starts from the state a switchable glass leaves behind, so the rows expecting 0
    // and an empty name prove that the call clears old values rather than just leaving them alone.
    Wind_Types::SwitchableFlag = 3;
    Wind_Types::SwitchableGlassName = "left over";
    MainMenus::SetChecked({"BeVenetianBlind", "mnuInPlisseGardin", "mnuAwning"}, true);
    Wind_Types::SetSmartCalculation(c.type);
    EXPECT_EQ(Wind_Types::SwitchableFlag, c.flag);
    EXPECT_EQ(Wind_Types::SwitchableGlassName, c.glassName);
    EXPECT_EQ(MainMenus::Enabled("ShadeExterior"), c.exterior);
    EXPECT_EQ(MainMenus::Enabled("ShadeBetween"), c.between);
    EXPECT_EQ(MainMenus::Enabled("ShadeInside"), c.inside);
    // The between-pane and inside items lose their check mark for each type in the table, even
    // where their buttons stay enabled.
    EXPECT_EQ(MainMenus::Checked("BeVenetianBlind"), false);
    EXPECT_EQ(MainMenus::Checked("mnuInPlisseGardin"), false);
    EXPECT_EQ(MainMenus::Checked("mnuAwning"), true);  // exterior items are not touched
  }
  EXPECT_EQ(TORVE2::GlassCount, 5);  // the tables were reloaded from the files
}

TEST_F(WindTypesTest, TwoGlassesOfOneNameFindTheSwitchableOneOnly) {
  // Window type 6 names its first pane Twin. The fixed-value glass of that name comes first in the
  // file, so a search that stopped at the first match would miss the switchable one.
  writeRaw(dir / "Glasstp.INP", glass("Twin", 3, "0") + glass("Twin", 5, "0"));
  Wind_Types::SetSmartCalculation(6);
  EXPECT_EQ(Wind_Types::SwitchableFlag, 3);
  EXPECT_EQ(Wind_Types::SwitchableGlassName, "Twin");
}

TEST_F(WindTypesTest, SpectralSettingIsWrittenIntoSpectralGlassesOnly) {
  fs::create_directories(dir / "SpectralData");
  writeRaw(dir / "SpectralData/Spectral_6_4.dat", "spectral\r\n");

  Glass_types& form = Glass_types::Load();
  ASSERT_EQ(form.List1->count(), 5);
  EXPECT_EQ(form.List1->item(1)->text(), "Spectral_6");
  EXPECT_EQ(form.CurrentGlass, 1);
  // The test wrote this file to SpectralData only, so finding it in CSpectralData shows that
  // loading the form makes the copy.
  EXPECT_EQ(readRaw(dir / "CSpectralData/Spectral_6_4.dat"), "spectral\r\n");

  Wind_Types::SpectralDataChoice = 1;
  Wind_Types::SetSpectraType4(1);
  const auto written = form.GlassToFile();
  EXPECT_TRUE(written.ok) << written.describe();
  Glass_types::Unload();

  // Field 8: spectral glasses get the setting, fixed-value glasses "0",
  // the switchable glass keeps its value.
  EXPECT_EQ(readRaw(dir / "Glasstp.INP"), glass("Float_4", 3, "0") + glass("Spectral_6", 4, "1") +
                                              glass("Smart_8", 5, "0") + glass("Twin", 4, "1") + glass("Twin", 3, "0"));
  // The table in memory must agree with the file, and it is still readable after the form is
  // unloaded.
  EXPECT_EQ(TORVE2::GlassTable.at(1, 8), "0");
}

// Without a glass file the form still loads, with no entry and no current glass, and it creates no
// spectral folder. TearDown unloads it.
TEST_F(WindTypesTest, GlassDialogOnAnEmptyLibraryWritesAnEmptyFile) {
  fs::remove(dir / "Glasstp.INP");
  Glass_types& form = Glass_types::Load();
  EXPECT_EQ(form.List1->count(), 0);
  EXPECT_EQ(form.CurrentGlass, 0);
  EXPECT_FALSE(fs::exists(dir / "CSpectralData"));
  EXPECT_TRUE(form.GlassToFile().ok);
  EXPECT_EQ(readRaw(dir / "Glasstp.INP"), "");
}

}  // namespace
