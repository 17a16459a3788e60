// The shading control on the detailed-calculation form: its load sets the
// case's control line from the active control file and the case's devices,
// and its Control button opens the threshold form of the case's glass.
#include "form_exemptions.h"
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

// Each test writes a state file, and where needed a control file, before F_Detailed::Load reads
// them, then compares the form's labels with the control lines left on disk. Lines of kind 20 are
// the control lines, and their last field is ten times the figure the form shows. The forms and
// the Shade values are static, so a test that reopens the form must unload it first, and the
// teardown puts the shared values back.
class DetailedControl : public CalculationRun {
 protected:
  // The dialogs go first and the base teardown last. Shade's values are static and would otherwise
  // carry a glass or level into the next test.
  void TearDown() override {
    SolarControl::Unload();
    SmartControl::Unload();
    Shade::FirstGlassDataType.clear();
    Shade::SmartLevel = -1;
    CalculationRun::TearDown();
  }
  fs::path state() const { return project() / "Temporar" / "WSState.dat"; }
  // The case's state: its window line, a control line (a stored threshold
  // unless told otherwise; none when empty) and the given device lines.
  void writeState(const std::vector<std::string>& devices, const std::string& control = "20, 2 , 1 , 800 ") {
    std::vector<std::string> l = {"1, 1 , 2 ", "3, 250 ,1,1.3"};
    // An empty control string leaves the line out altogether, which is a different case from a
    // stored fixed setting.
    if (!control.empty()) l.push_back(control);
    l.insert(l.end(), devices.begin(), devices.end());
    writeRaw(state(), platform::joinLinesCrlf(l));
  }
  // Keeps file order and returns an empty list when no line is of kind 20, so comparing the whole
  // list also catches a duplicate or leftover control line.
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

// With a device that can be controlled, a stored threshold is kept whether or not a schedule is
// active. Any other setting becomes "20, 2 , 1 , 0 " under an active schedule and is dropped
// without one. With no device, or with a PV awning, the line goes even if it held a threshold.
TEST_F(DetailedControl, LoadSetsTheControlLineFromTheActiveScheduleAndTheDevices) {
  struct Row {
    const char* what;
    std::vector<std::string> devices;
    std::string stored;  // the case's control line before the opening
    bool controlFile;
    std::vector<std::string> lines;
    bool controlShown;
  };
  const std::string awning = "2, 2 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0";
  const std::string pvAwning = "2, 6 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0";
  const std::string interior = "2, 3 , 3 , 7 , 0 , 0 , 0 ,0,0,0,0,0,0,0";
  const std::string threshold = "20, 2 , 1 , 800 ";
  const Row rows[] = {
      {"exterior awning, threshold, schedule active", {awning}, threshold, true, {threshold}, true},
      {"exterior awning, threshold, no schedule", {awning}, threshold, false, {threshold}, true},
      {"exterior awning, no line, schedule active", {awning}, "", true, {"20, 2 , 1 , 0 "}, true},
      {"exterior awning, fixed setting, schedule active", {awning}, "20, 1 , 0 , 0 ", true, {"20, 2 , 1 , 0 "}, true},
      {"exterior awning, fixed setting, no schedule", {awning}, "20, 1 , 0 , 0 ", false, {}, true},
      {"exterior awning, schedule line, schedule gone", {awning}, "20, 2 , 1 , 0 ", false, {}, true},
      {"interior blind only, threshold, schedule active", {interior}, threshold, true, {threshold}, true},
      {"no device", {}, threshold, true, {}, false},
      {"awning with PV modules", {pvAwning}, threshold, true, {}, false},
  };
  StartForm::Load();
  for (const Row& row : rows) {
    writeState(row.devices, row.stored);
    // The rows share one system folder, so the file of the row before must go. Removing a file
    // that does not exist is no error, which covers the first row.
    fs::remove(system() / "ZIZOZAR" / "Control.dat");
    if (row.controlFile) writeControlFile("Office");
    F_Detailed& form = F_Detailed::Load();
    EXPECT_EQ(controlLines(), row.lines) << row.what;
    if (row.controlShown) {
      // The threshold labels show what the case now holds.
      const bool withThreshold = row.lines == std::vector<std::string>{threshold};
      // One text holds both words: characters 0 to 2 are the answer with a threshold, 4 to 6 the
      // one without, and character 3 is skipped.
      const QString yesNo = TORVE1::GetText(TORVE1::LanguageIndex, 338);
      EXPECT_EQ(form.TYesNo->text(), withThreshold ? yesNo.left(3) : yesNo.mid(4, 3)) << row.what;
      EXPECT_EQ(!form.VWaTT->isHidden(), withThreshold) << row.what;
      EXPECT_EQ(!form.TColon->isHidden(), withThreshold) << row.what;
      EXPECT_EQ(!form.TVwatt->isHidden(), withThreshold) << row.what;
      if (withThreshold) {
        EXPECT_EQ(form.VWaTT->text(), QStringLiteral("80")) << row.what;
      }
    }
    EXPECT_EQ(!form.Control->isHidden(), row.controlShown) << row.what;
    EXPECT_EQ(form.Control->isEnabled(), row.controlShown) << row.what;
    // One-sided on purpose: Reglering must not be enabled when Control is hidden, but either state
    // passes when Control is shown.
    EXPECT_FALSE(form.Reglering->isEnabled() && !row.controlShown) << row.what;
    // A control file alone is not enough: the rows without a device and with PV modules have one,
    // yet show no schedule name.
    const bool scheduleShown = row.controlFile && row.controlShown;
    EXPECT_EQ(!form.SchdName2->isHidden(), scheduleShown) << row.what;
    if (scheduleShown) {
      EXPECT_EQ(form.SchdName2->text(), QStringLiteral("Office")) << row.what;
      EXPECT_EQ(form.SchdName->text(), TORVE1::GetText(TORVE1::LanguageIndex, 615)) << row.what;
    }
    EXPECT_TRUE(form.Cntrltext->isHidden()) << row.what;
    EXPECT_EQ(form.Control->text(), TORVE1::GetText(TORVE1::LanguageIndex, 337));
    // Every state of the control panel shows its captions whole.
    form.show();
    QCoreApplication::processEvents();
    // The loop variable is a reference, so comparing addresses picks out the first row and the
    // picture is saved once.
    if (&row == &rows[0]) {
      EXPECT_TRUE(form.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "detailed_control_schedule.png").string())));
    }
    corvane::test::ExpectSoundLayout(form, row.what, corvane::test::DetailedFormExemptions());
    F_Detailed::Unload();
    // Qt holds deferred deletions until an event loop takes them, so they are delivered here,
    // before the next row loads its form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(DetailedControl, ControlOpensTheSolarControlFormWhoseThresholdSurvivesTheNextOpening) {
  StartForm::Load();
  writeState({"2, 2 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0"}, "");
  const QString yesNo = TORVE1::GetText(TORVE1::LanguageIndex, 338);
  F_Detailed* form = &F_Detailed::Load();
  ASSERT_TRUE(controlLines().empty());
  EXPECT_EQ(form->TYesNo->text(), yesNo.mid(4, 3));
  // Call this before Control_Click, since the answer must be waiting when the dialog opens. The
  // handler runs after choose has returned, so it copies its arguments; a null kilolux leaves the
  // threshold box alone.
  auto choose = [this](int item, const char* kilolux) {
    script().onModal(QStringLiteral("SolarControl"), [item, kilolux](QDialog& dialog) {
      auto& solar = static_cast<SolarControl&>(dialog);
      solar.CmbType->setCurrentIndex(item);
      solar.CmbType_Click();
      if (kilolux) solar.SolarInsolation->setText(QString::fromLatin1(kilolux));
      solar.bOk_Click();
    });
  };
  // Unloading ends the old form's use, so the shared pointer is set anew; expectThreshold captures
  // it by reference and therefore reads the current form.
  auto reopen = [&form] {
    F_Detailed::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = &F_Detailed::Load();
  };
  auto expectThreshold = [&](const char* when) {
    EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 2 , 1 , 800 "}) << when;
    EXPECT_EQ(form->TYesNo->text(), yesNo.left(3)) << when;
    EXPECT_EQ(form->VWaTT->text(), QStringLiteral("80")) << when;
    EXPECT_FALSE(form->TColon->isHidden() || form->VWaTT->isHidden() || form->TVwatt->isHidden()) << when;
  };

  choose(1, "80");
  form->Control_Click();
  // Shows that the dialog really opened; without this, a button that did nothing would leave the
  // scripted answer unused.
  EXPECT_TRUE(script().allAnswered());
  EXPECT_FALSE(SolarControl::IsLoaded());
  expectThreshold("after OK");
  reopen();
  expectThreshold("at the next opening, no schedule active");

  // No threshold: the fixed setting, dropped by the next opening.
  choose(0, nullptr);
  form->Control_Click();
  EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 1 , 0 , 0 "});
  EXPECT_EQ(form->TYesNo->text(), yesNo.mid(4, 3));
  EXPECT_TRUE(form->VWaTT->isHidden());
  reopen();
  EXPECT_TRUE(controlLines().empty());
}

TEST_F(DetailedControl, ControlOpensTheSmartControlFormForASwitchableGlass) {
  StartForm::Load();
  useSwitchableWindow();
  writeState({});
  // Set before the load and different from the stored line on purpose: the label must show 30 from
  // here, not 80 from the line's 800.
  Shade::SmartLevel = 30;
  F_Detailed& form = F_Detailed::Load();
  // The window-type description behind the case box rewrites the state
  // lines of a switchable glass; the control record keeps its values.
  const std::vector<std::string> lines = controlLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(TORVE1::Trim(lines[0]), "20, 2 , 1 , 800") << "the control line is not touched";
  EXPECT_EQ(form.VWaTT->text(), QStringLiteral("30"));
  // Control is shown although the state has no device lines, unlike the row without devices above;
  // here the glass itself is what is controlled.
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
  // The level goes to the file times ten: 120 typed gives 1200.
  EXPECT_EQ(workFile("SmartWStateT.dat"), std::vector<std::string>{" 1200 "});
}

TEST_F(DetailedControl, RegleringOpensTheScheduleEditor) {
  StartForm::Load();
  writeState({"2, 2 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0"});
  F_Detailed& form = F_Detailed::Load();
  int shown = 0;
  // The counter stands in for the editor. Qt ignores click() on a disabled button, so a count of 1
  // also proves that Reglering was enabled.
  Controls::ShowScheduleEditor = [&] { ++shown; };
  form.Reglering->click();
  // The hook is static and its lambda refers to the local counter, so it must be cleared before
  // the test returns.
  Controls::ShowScheduleEditor = nullptr;
  EXPECT_EQ(shown, 1);
}

}  // namespace
