// The shading control on the detailed-calculation form: its load sets the
// case's control line from the active control file and the case's devices,
// and its Control button opens the threshold form of the case's glass.
#include "calcrun_fixture.h"

#include "climate/controls.h"
#include "climate/smartcontrol.h"
#include "climate/solarcontrol.h"
#include "foundation/controlfiles.h"
#include "model/windtypes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using calcrun::CalculationRun;
using testenv::writeRaw;

class DetailedControl : public CalculationRun {
 protected:
  void TearDown() override {
    SolarControl::Unload();
    SmartControl::Unload();
    Shade::FirstGlassDataType.clear();
    Shade::SmartLevel = -1;
    CalculationRun::TearDown();
  }
  fs::path state() const { return project() / "Temporar" / "WSState.dat"; }
  // The case's state: its window line, the given device lines and a stored
  // threshold line.
  void writeState(const std::vector<std::string>& devices) {
    std::vector<std::string> l = {"1, 1 , 2 ", "3, 250 ,1,1.3", "20, 2 , 1 , 800 "};
    l.insert(l.end(), devices.begin(), devices.end());
    writeRaw(state(), platform::joinLinesCrlf(l));
  }
  std::vector<std::string> controlLines() {
    std::vector<std::string> out;
    for (const std::string& l : workFile("WSState.dat"))
      if (WSState::KindOf(l) == 20) out.push_back(l);
    return out;
  }
  void writeControlFile(const std::string& schedule) {
    writeRaw(system() / "ZIZOZAR" / "Control.dat",
             "START CRITERIA\r\nEND CRITERIA\r\nSTART SCHEDULE," + schedule + "\r\n 0\r\nEND SCHEDULE," + schedule + "\r\n");
  }
};

TEST_F(DetailedControl, LoadSetsTheControlLineFromTheActiveScheduleAndTheDevices) {
  struct Row {
    const char* what;
    std::vector<std::string> devices;
    bool controlFile;
    std::vector<std::string> lines;
    bool controlShown;
  };
  const std::string awning = "2, 2 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0";
  const std::string pvAwning = "2, 6 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0";
  const std::string interior = "2, 3 , 3 , 7 , 0 , 0 , 0 ,0,0,0,0,0,0,0";
  const Row rows[] = {
      {"exterior awning, schedule active", {awning}, true, {"20, 2 , 1 , 0 "}, true},
      {"interior blind only, schedule active", {interior}, true, {"20, 2 , 1 , 0 "}, true},
      {"exterior awning, no schedule", {awning}, false, {}, true},
      {"no device", {}, true, {}, false},
      {"awning with PV modules", {pvAwning}, true, {}, false},
  };
  StartForm::Load();
  for (const Row& row : rows) {
    writeState(row.devices);
    fs::remove(system() / "ZIZOZAR" / "Control.dat");
    if (row.controlFile) writeControlFile("Office");
    F_Detailed& form = F_Detailed::Load();
    EXPECT_EQ(controlLines(), row.lines) << row.what;
    EXPECT_EQ(!form.Control->isHidden(), row.controlShown) << row.what;
    EXPECT_EQ(form.Control->isEnabled(), row.controlShown) << row.what;
    EXPECT_FALSE(form.Reglering->isEnabled() && !row.controlShown) << row.what;
    const bool scheduleShown = row.controlFile && row.controlShown;
    EXPECT_EQ(!form.SchdName2->isHidden(), scheduleShown) << row.what;
    if (scheduleShown) {
      EXPECT_EQ(form.SchdName2->text(), QStringLiteral("Office")) << row.what;
      EXPECT_EQ(form.SchdName->text(), TORVE1::GetText(TORVE1::LanguageIndex, 615)) << row.what;
    }
    EXPECT_TRUE(form.Cntrltext->isHidden()) << row.what;
    EXPECT_EQ(form.Control->text(), TORVE1::GetText(TORVE1::LanguageIndex, 337));
    F_Detailed::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(DetailedControl, ControlOpensTheSolarControlFormWhoseOkEchoesOnTheForm) {
  StartForm::Load();
  writeState({"2, 2 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0"});
  F_Detailed& form = F_Detailed::Load();
  ASSERT_TRUE(controlLines().empty()) << "no schedule: the load removed the stored threshold";
  script().onModal(QStringLiteral("SolarControl"), [](QDialog& dialog) {
    auto& solar = static_cast<SolarControl&>(dialog);
    solar.CmbType->setCurrentIndex(1);
    solar.CmbType_Click();
    solar.SolarInsolation->setText(QStringLiteral("80"));
    solar.bOk_Click();
  });
  form.Control_Click();
  EXPECT_TRUE(script().allAnswered());
  EXPECT_FALSE(SolarControl::IsLoaded());
  EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 2 , 1 , 800 "});
  EXPECT_EQ(form.TYesNo->text(), TORVE1::GetText(TORVE1::LanguageIndex, 338).left(3));
  EXPECT_EQ(form.VWaTT->text(), QStringLiteral("80"));
  EXPECT_FALSE(form.VWaTT->isHidden());
  EXPECT_FALSE(form.TVwatt->isHidden());
}

TEST_F(DetailedControl, ControlOpensTheSmartControlFormForASwitchableGlass) {
  StartForm::Load();
  useSwitchableWindow();
  writeState({});
  Shade::SmartLevel = 30;
  F_Detailed& form = F_Detailed::Load();
  // The window-type description behind the case box rewrites the state
  // lines of a switchable glass; the control record keeps its values.
  const std::vector<std::string> lines = controlLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(TORVE1::Trim(lines[0]), "20, 2 , 1 , 800") << "the control line is not touched";
  EXPECT_EQ(form.VWaTT->text(), QStringLiteral("30"));
  EXPECT_FALSE(form.Control->isHidden());
  EXPECT_TRUE(form.Reglering->isHidden());
  script().onModal(QStringLiteral("SmartControl"), [](QDialog& dialog) {
    auto& smart = static_cast<SmartControl&>(dialog);
    EXPECT_EQ(smart.MB1->text(), QStringLiteral("30"));
    smart.MB1->setText(QStringLiteral("120"));
    smart.Command2_Click();
  });
  form.Control_Click();
  EXPECT_TRUE(script().allAnswered());
  EXPECT_FALSE(SmartControl::IsLoaded());
  EXPECT_EQ(Shade::SmartLevel, 120);
  EXPECT_EQ(form.VWaTT->text(), QStringLiteral("120"));
  EXPECT_EQ(workFile("SmartWStateT.dat"), std::vector<std::string>{" 1200 "});
}

TEST_F(DetailedControl, RegleringOpensTheScheduleEditor) {
  StartForm::Load();
  writeState({"2, 2 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0"});
  F_Detailed& form = F_Detailed::Load();
  int shown = 0;
  Controls::ShowScheduleEditor = [&] { ++shown; };
  form.Reglering->click();
  Controls::ShowScheduleEditor = nullptr;
  EXPECT_EQ(shown, 1);
}

}  // namespace
