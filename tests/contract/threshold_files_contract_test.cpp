// The two threshold files of the case: SmartWStateT.dat (the smart-window
// form and the detailed calculation's levels, read by the thermal-load
// engine's read_smart_threshold_file) and the kind-20 control line of
// WSState.dat (the solar-control form and the control switch's line, read by
// the engines' read_wsstate_file). What the forms accept is read back equal;
// what they refuse is refused with the range in the message and nothing is
// written.
#include "../gui/climate/controls_fixture.h"

#include "climate/smartcontrol.h"
#include "climate/solarcontrol.h"
#include "enginelib/run.h"
#include "enginelib/shading_control.h"
#include "enginelib/window_state.h"
#include "foundation/controlfiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using controltest::ControlsTest;

// Typed kilolux texts of the two forms and the W/m2 the engines read; nothing
// where the check refuses (text 437 or text 438 with the limit 150). The
// solar-control form also refuses a threshold of 0 (text 424 with the least,
// 1): the engines read 0 as no threshold, the smart window as switching in
// any sun.
struct Typed {
  const char* kilolux;
  std::optional<int> wattsPerM2;
  int message;
  bool belowSolarLeast = false;
};
const Typed kTyped[] = {{"0", 0, 0, true}, {"00", 0, 0, true}, {"1", 10, 0},      {"15", 150, 0},
                        {"150", 1500, 0},  {"0150", 1500, 0},  {"151", {}, 438},  {"9999", {}, 438},
                        {"", {}, 437},     {"-1", {}, 437},    {"1.5", {}, 437},  {" 5", {}, 437}};

class ThresholdContract : public ControlsTest {
 protected:
  void TearDown() override {
    SmartControl::Unload();
    SolarControl::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Shade::SmartLevel = -1;
    ControlsTest::TearDown();
  }
  enginelib::EngineRun engine() const { return enginelib::EngineRun("Vak", {"/opt/VEDORA/vak", work.string() + "/"}); }
  // The refusal of a typed text: the message and the range it names.
  void expectRefusal(const Typed& t, int message) {
    const QString prompt = script().shown().back().prompt;
    EXPECT_TRUE(prompt.startsWith(text(message))) << t.kilolux << ": " << prompt.toStdString();
    if (message == 438) {
      EXPECT_TRUE(prompt.endsWith(QStringLiteral("  150"))) << "the limit is named";
    }
    if (message == 424) {
      EXPECT_EQ(prompt, text(424) + QStringLiteral("  1\r")) << "the least is named";
    }
  }
};

TEST_F(ThresholdContract, SmartWindowLevelsAreReadBackByTheThermalLoadEngine) {
  const fs::path file = work / "SmartWStateT.dat";
  for (const Typed& t : kTyped) {
    fs::remove(file);
    SmartControl& form = SmartControl::Load();
    form.MB1->setText(QString::fromLatin1(t.kilolux));
    if (!t.wattsPerM2) script().answerMessage(Dialogs::vbOK, text(t.message));
    form.Command2_Click();
    if (!t.wattsPerM2) {
      expectRefusal(t, t.message);
      EXPECT_TRUE(SmartControl::IsLoaded());
      EXPECT_FALSE(fs::exists(file)) << t.kilolux << ": nothing written";
      SmartControl::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      continue;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto run = engine();
    EXPECT_EQ(enginelib::read_smart_threshold_file(run, file), static_cast<float>(*t.wattsPerM2)) << t.kilolux;
  }
  // The levels the calculations write without the form: never and always.
  for (int level : {-1, -2}) {
    ASSERT_TRUE(Shade::WriteSmartWStateT(level));
    auto run = engine();
    EXPECT_EQ(enginelib::read_smart_threshold_file(run, file), static_cast<float>(level));
  }
}

TEST_F(ThresholdContract, TheControlLineIsReadBackByTheEngines) {
  const std::vector<std::string> others = {"1, 3 , 2 ", "3, 250 ,1,1.3"};
  const auto engineBlock = [&] {
    auto run = engine();
    enginelib::WindowStateBlock block;
    enginelib::read_wsstate_file(run, work / "WSState.dat", block);
    return block;
  };
  // Option 2 of the solar-control form with each typed threshold.
  for (const Typed& t : kTyped) {
    writeState(others);
    SolarControl& form = SolarControl::Load();
    form.CmbType->setCurrentIndex(1);
    form.CmbType_Click();
    form.SolarInsolation->setText(QString::fromLatin1(t.kilolux));
    const bool refused = !t.wattsPerM2 || t.belowSolarLeast;
    const int message = t.belowSolarLeast ? 424 : t.message;
    if (refused) script().answerMessage(Dialogs::vbOK, text(message));
    form.bOk_Click();
    if (refused) {
      expectRefusal(t, message);
      EXPECT_EQ(state(), others) << t.kilolux << ": nothing written";
      SolarControl::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      continue;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto block = engineBlock();
    EXPECT_EQ(block.shading_control_mode, 2) << t.kilolux;
    EXPECT_EQ(block.control_values[enginelib::kControlState], 1.0f);
    EXPECT_EQ(block.control_values[enginelib::kControlThresholdWm2], static_cast<float>(*t.wattsPerM2)) << t.kilolux;
  }
  // Option 1: a fixed setting.
  writeState(others);
  SolarControl& fixed = SolarControl::Load();
  fixed.CmbType->setCurrentIndex(0);
  fixed.CmbType_Click();
  fixed.bOk_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto block = engineBlock();
  EXPECT_EQ(block.shading_control_mode, 1);
  EXPECT_EQ(block.control_values[enginelib::kControlThresholdWm2], 0.0f);

  // The control switch's line: the schedule on keeps the case's threshold,
  // off without a threshold leaves no control line.
  writeState({"20, 2 , 1 , 800 ", others[0], others[1]});
  ASSERT_EQ(Controls::WriteCaseControlLine(true), 0);
  block = engineBlock();
  EXPECT_EQ(block.shading_control_mode, 2);
  EXPECT_EQ(block.control_values[enginelib::kControlThresholdWm2], 800.0f);
  writeState(others);
  ASSERT_EQ(Controls::WriteCaseControlLine(true), 0);
  block = engineBlock();
  EXPECT_EQ(block.shading_control_mode, 2);
  EXPECT_EQ(block.control_values[enginelib::kControlState], 1.0f);
  EXPECT_EQ(block.control_values[enginelib::kControlThresholdWm2], 0.0f);
  ASSERT_EQ(Controls::WriteCaseControlLine(false), 0);
  EXPECT_EQ(engineBlock().shading_control_mode, enginelib::WindowStateBlock{}.shading_control_mode);
}

}  // namespace
