// The building view: its variant of DAT1.DAT and the outside viewer (a
// stand-in program in the engine folder that logs its arguments).
#include "run/viewofbuild.h"

#include "caseform_fixture.h"

#include "run/dat1.h"

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

// An element block of SURFACE.INP: rectangle at the origin between the
// volumes, with the given attributes (number, value).
std::string element(const std::string& name, std::vector<std::pair<int, std::string>> attributes) {
  std::array<std::string, 29> a{};
  a[1] = "0";
  a[2] = "90";
  a[3] = "0";
  a[4] = a[5] = a[6] = "0";
  a[9] = "1";
  a[10] = "2";
  for (const auto& [n, value] : attributes) a[static_cast<std::size_t>(n)] = value;
  std::string text = name + "\r\n";
  for (int n = 1; n <= 28; ++n) text += "\t" + a[static_cast<std::size_t>(n)] + "\r\n";
  return text;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto end = text.find("\r\n", at);
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

class ViewOfBuildTest : public CaseFormTest {
 protected:
  void SetUp() override {
    CaseFormTest::SetUp();
    // A room with an exterior awning: a wall, and the awning's screen
    // element "XAwnup" (wall type 0: absorptance 30 %, transmittance 10 %).
    writeRaw(caseFile("SURFACE.INP"),
             element("Wall", {{7, "1"}, {8, "0"}, {15, "1"}, {16, "70"}, {17, "70"}, {18, "90"}, {19, "90"}}) +
                 element("XAwnup", {{7, "0"}, {8, "0"}, {15, "0"}, {16, "30"}, {17, "10"}}) +
                 element("Revup", {{7, "0"}, {8, "0"}, {15, "0"}, {16, "50"}, {17, "0"}}));
    writeRaw(caseFile("WSState.dat"), "1, 3 , 2\r\n2, 1 , 1 , 2005 ,0,-1,0,0,0,0,0,0,0,0\r\n");
    writeViewer("exit 0");
  }
  void TearDown() override {
    ViewOfBuild::Unload();
    CaseFormTest::TearDown();
  }
  void writeViewer(const std::string& ending) {
    const fs::path viewer = fs::path(TORVE1::EnginePath) / ViewOfBuild::kViewerProgram;
    writeRaw(viewer, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$HOME/viewer.log\"\n" + ending + "\n");
    ::chmod(viewer.c_str(), 0755);
  }
  std::string viewerLog() const { return readRaw(tmp / "viewer.log"); }
};

TEST_F(ViewOfBuildTest, WritesTheViewersGeometryFileAndWaitsForTheViewer) {
  ViewOfBuild& form = ViewOfBuild::Load();
  EXPECT_TRUE(form.ViewerStarted());
  EXPECT_TRUE(form.ViewerResult().ok());
  EXPECT_EQ(viewerLog(), TORVE1::CasePath + "/\n");

  const auto dat1 = lines(read("DAT1.DAT"));
  ASSERT_GE(dat1.size(), 6u);
  EXPECT_EQ(dat1[0], "working case");
  EXPECT_EQ(dat1[1], "   1.00   3.00");  // the two counts and nothing after them
  // Line B of each screen: six dimensions, then 0, the reference 0, the
  // absorptance and the transmittance.
  std::vector<std::string> screens;
  for (const auto& line : dat1)
    if (line.size() == 67 && line.substr(42, 10) == " 0.00 0.00") screens.push_back(line.substr(42));
  EXPECT_EQ(screens, (std::vector<std::string>{" 0.00 0.00 0.30 0.10 0.00", " 0.00 0.00 0.50 0.00 0.00"}));
}

TEST_F(ViewOfBuildTest, TheEnginesVariantKeepsTheProductPartAndTheDeviceReference) {
  // What the calculation form writes for the same case afterwards.
  ViewOfBuild& form = ViewOfBuild::Load();
  ASSERT_TRUE(EngineInput::WriteDat1(form.Tables(), TORVE1::CasePath).ok);
  const std::string text = read("DAT1.DAT");
  const auto dat1 = lines(text);
  EXPECT_EQ(dat1[1], "   1.00   3.00  19  90");  // product 2005 is in no library here
  EXPECT_NE(text.find(" 0.002005. 0.30 0.10 0.00"), std::string::npos);
  EXPECT_NE(text.find(" 0.00 0.00 0.50 0.00 0.00"), std::string::npos);
}

TEST_F(ViewOfBuildTest, AMissingOrFailingViewerIsReported) {
  fs::remove(fs::path(TORVE1::EnginePath) / ViewOfBuild::kViewerProgram);
  script().answerMessage(Dialogs::vbOK, "The building viewer did not show the building");
  ViewOfBuild& form = ViewOfBuild::Load();
  EXPECT_FALSE(form.ViewerResult().launch.started);
  EXPECT_EQ(lastBox().style, kWarningBox);
  EXPECT_TRUE(exists("DAT1.DAT"));
  ViewOfBuild::Unload();

  writeViewer("exit 2");
  script().answerMessage(Dialogs::vbOK, "exit status 2");
  ViewOfBuild::Load();
}

TEST_F(ViewOfBuildTest, InputThatWasNotAsExpectedIsToldAndTheBuildingStillShown) {
  writeRaw(caseFile("WSState.dat"), "1, 3 , 2\r\n2, 1 , 1 , 2005 , 0\r\n");
  script().answerMessage(Dialogs::vbOK, "WSState.dat line 2: record kind 2 has 5 fields, 14 expected");
  ViewOfBuild& form = ViewOfBuild::Load();
  EXPECT_EQ(lastBox().title, "View of building");
  EXPECT_TRUE(form.ViewerResult().ok());
}

TEST_F(ViewOfBuildTest, AGeometryFileThatCannotBeWrittenStartsNoViewer) {
  writeRaw(caseFile("DAT1.DAT"), "old\r\n");
  writeRaw(caseFile("SURFACE.INP"), element("Odd", {{1, "7"}, {7, "1"}, {8, "0"}, {15, "1"}}));
  script().answerMessage(Dialogs::vbOK, "The geometry file could not be written");
  ViewOfBuild& form = ViewOfBuild::Load();
  EXPECT_NE(lastBox().prompt.indexOf("shape code 8 is not 1 to 5"), -1) << lastBox().prompt.toStdString();
  EXPECT_FALSE(form.ViewerStarted());
  EXPECT_FALSE(fs::exists(tmp / "viewer.log"));
  EXPECT_EQ(read("DAT1.DAT"), "old\r\n");
}

}  // namespace
