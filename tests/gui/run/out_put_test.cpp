// The output-choice form: its volume rows, what it enables, OUTPUT.INP and
// the one-comfort-volume rule.
#include "run/out_put.h"

#include "caseform_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using testenv::writeRaw;

class OutPutTest : public CaseFormTest {
 protected:
  void SetUp() override {
    CaseFormTest::SetUp();
    writeElements({{"1", "2"}, {"1", "0"}, {"2", "0"}});
  }
  void TearDown() override {
    Out_put::Unload();
    CaseFormTest::TearDown();
  }
  // The seven ticks of a volume in file order.
  static std::vector<bool> ticks(Out_put& form, int volume) {
    const std::size_t i = static_cast<std::size_t>(volume - 1);
    return {form.Check3D2[i]->isChecked(), form.Check3D3[i]->isChecked(), form.Check3D4[i]->isChecked(),
            form.Check3D5[i]->isChecked(), form.Check3D6[i]->isChecked(), form.Check3D7[i]->isChecked(),
            form.Check3D1[i]->isChecked()};
  }
};

TEST_F(OutPutTest, WithoutFileEverythingIsClearAndTheFileTicksAreDisabled) {
  Out_put& form = Out_put::Load();
  ASSERT_EQ(form.VolumeCount(), 2);
  EXPECT_EQ(form.Check3D1[1]->text(), "2");
  EXPECT_EQ(form.VolumeLabel[1]->text(), "2");
  EXPECT_EQ(form.Check3D4[1]->objectName(), "Check3D4(2)");
  EXPECT_EQ(ticks(form, 1), std::vector<bool>(7, false));
  EXPECT_EQ(form.ChosenOutputType(), Out_put::MonthlySummary);
  EXPECT_FALSE(form.Check3D8->isEnabled());
  EXPECT_FALSE(form.Check3D9->isEnabled());
  EXPECT_FALSE(form.VolLoadFrame->isEnabled());
  EXPECT_FALSE(form.ComfortFrame->isEnabled());
  EXPECT_FALSE(form.Check3D2[0]->isEnabled());
  EXPECT_FALSE(form.Changed());
  EXPECT_FALSE(form.Command3->isEnabled());

  form.Command1_Click();
  EXPECT_FALSE(Out_put::IsLoaded());
  EXPECT_EQ(read("OUTPUT.INP"),
            "0\r\n 0 \r\n 0 \r\n1\t0\t0\t0\t0\t0\t0\t0\t\r\n2\t0\t0\t0\t0\t0\t0\t0\t\r\n");
  EXPECT_EQ(read("THERMAL.INP"), "-----X\r\n");
}

TEST_F(OutPutTest, HourlyEachDayEnablesTheFrameOfEachSetTick) {
  Out_put& form = Out_put::Load();
  form.Option3D1[Out_put::HourlyEachDay]->setChecked(true);
  EXPECT_TRUE(form.Check3D8->isEnabled());
  EXPECT_TRUE(form.Check3D9->isEnabled());
  EXPECT_FALSE(form.VolLoadFrame->isEnabled());
  form.Check3D8->setChecked(true);
  EXPECT_TRUE(form.VolLoadFrame->isEnabled());
  EXPECT_TRUE(form.Check3D7[1]->isEnabled());
  EXPECT_FALSE(form.ComfortFrame->isEnabled());
  form.Check3D9->setChecked(true);
  EXPECT_TRUE(form.Check3D1[0]->isEnabled());

  // Another type disables them all but keeps the ticks, which are written.
  form.Option3D1[Out_put::MonthlySummary]->setChecked(true);
  EXPECT_FALSE(form.Check3D8->isEnabled());
  EXPECT_FALSE(form.VolLoadFrame->isEnabled());
  EXPECT_FALSE(form.ComfortFrame->isEnabled());
  EXPECT_TRUE(form.Check3D8->isChecked());
  form.Command1_Click();
  EXPECT_EQ(read("OUTPUT.INP").substr(0, 13), "0\r\n-1 \r\n-1 \r\n");
}

TEST_F(OutPutTest, StoredChoicesAreShownAndWrittenBackByteForByte) {
  const std::string stored =
      "2\r\n-1 \r\n 0 \r\n1\t-1\t-1\t-1\t0\t0\t-1\t-1\t\r\n2\t-1\t0\t-1\t0\t0\t0\t0\t\r\n";
  writeRaw(caseFile("OUTPUT.INP"), stored);
  Out_put& form = Out_put::Load();
  EXPECT_EQ(form.ChosenOutputType(), Out_put::HourlyEachDay);
  EXPECT_TRUE(form.Check3D8->isChecked());
  EXPECT_FALSE(form.Check3D9->isChecked());
  EXPECT_EQ(ticks(form, 1), (std::vector<bool>{true, true, true, false, false, true, true}));
  EXPECT_EQ(ticks(form, 2), (std::vector<bool>{true, false, true, false, false, false, false}));
  EXPECT_TRUE(form.VolLoadFrame->isEnabled());
  EXPECT_FALSE(form.ComfortFrame->isEnabled());
  EXPECT_FALSE(form.Changed());
  EXPECT_EQ(read("THERMAL.INP"), "------\r\n");  // loading a comfort tick marks nothing

  form.Command1_Click();
  EXPECT_EQ(read("OUTPUT.INP"), stored);
}

TEST_F(OutPutTest, TicksAreTheAbsoluteValuesAndLinesOfOtherVolumesAreIgnored) {
  writeRaw(caseFile("OUTPUT.INP"), "1\r\n1\r\n-1\r\n7\t-1\t-1\t-1\t-1\t-1\t-1\t-1\t\r\n2\t1\t0\t1\t0\t0\t0\t1\t\r\n");
  Out_put& form = Out_put::Load();
  EXPECT_EQ(form.ChosenOutputType(), Out_put::HourlyOneDayPerMonth);
  EXPECT_TRUE(form.Check3D8->isChecked());
  EXPECT_TRUE(form.Check3D9->isChecked());
  EXPECT_EQ(ticks(form, 1), std::vector<bool>(7, false));
  EXPECT_EQ(ticks(form, 2), (std::vector<bool>{true, false, true, false, false, false, true}));
}

TEST_F(OutPutTest, TwoComfortVolumesAreRefusedOnOkAndOnCancelsYes) {
  Out_put& form = Out_put::Load();
  form.Option3D1[Out_put::HourlyEachDay]->setChecked(true);
  form.Check3D1[0]->setChecked(true);
  form.Check3D1[1]->setChecked(true);

  script().answerMessage(Dialogs::vbOK, "Only one volume can be chosen for comfort calculations ");
  form.Command1_Click();
  EXPECT_TRUE(Out_put::IsLoaded());
  EXPECT_EQ(lastBox().title, "Message");
  EXPECT_EQ(lastBox().style, kWarningBox);
  EXPECT_FALSE(exists("OUTPUT.INP"));

  // Yes keeps the form, so what was chosen is not lost.
  form.Check3D2[1]->setChecked(true);
  ASSERT_TRUE(form.Changed());
  script().answerMessage(Dialogs::vbYes, "OUTPUT\r\rDo you want to save changes ?");
  script().answerMessage(Dialogs::vbOK, "Only one volume can be chosen");
  form.Command2_Click();
  EXPECT_TRUE(Out_put::IsLoaded());
  EXPECT_FALSE(exists("OUTPUT.INP"));

  form.Check3D1[0]->setChecked(false);
  form.Check3D4[1]->setChecked(true);
  script().answerMessage(Dialogs::vbYes, "Do you want to save changes ?");
  form.Command2_Click();
  EXPECT_FALSE(Out_put::IsLoaded());
  EXPECT_EQ(read("OUTPUT.INP"),
            "2\r\n 0 \r\n 0 \r\n1\t0\t0\t0\t0\t0\t0\t0\t\r\n2\t-1\t0\t-1\t0\t0\t0\t-1\t\r\n");
}

TEST_F(OutPutTest, AComfortTickOnTheShownFormMarksEveryEngineAtOnce) {
  Out_put& form = Out_put::Load();
  form.Check3D1[0]->setChecked(true);  // hidden: still loading
  EXPECT_EQ(read("THERMAL.INP"), "------\r\n");

  form.show();
  EXPECT_FALSE(form.Loading());
  form.Check3D1[0]->setChecked(false);
  EXPECT_EQ(read("THERMAL.INP"), "XXXXXX\r\n");
  EXPECT_FALSE(form.Changed());

  // Cancel without other changes closes without a question.
  form.Command2_Click();
  EXPECT_FALSE(Out_put::IsLoaded());
}

TEST_F(OutPutTest, TheCalculationsPathWritesHourlyOutputForVolumeOne) {
  Out_put& form = Out_put::Load();
  form.Option3D1[Out_put::HourlyEachDay]->setChecked(true);
  form.Check3D8->setChecked(true);
  form.Check3D1[0]->setChecked(true);
  for (auto* column : {&form.Check3D2, &form.Check3D3, &form.Check3D4, &form.Check3D5, &form.Check3D6,
                       &form.Check3D7})
    (*column)[0]->setChecked(true);
  for (auto* column : {&form.Check3D2, &form.Check3D3, &form.Check3D4}) (*column)[1]->setChecked(true);
  form.Command1_Click();
  EXPECT_FALSE(Out_put::IsLoaded());
  EXPECT_EQ(read("OUTPUT.INP"),
            "2\r\n-1 \r\n 0 \r\n1\t-1\t-1\t-1\t-1\t-1\t-1\t-1\t\r\n2\t-1\t-1\t-1\t0\t0\t0\t0\t\r\n");
  EXPECT_EQ(read("THERMAL.INP"), "-----X\r\n");
}

TEST_F(OutPutTest, ACaseWithoutVolumesClosesWhenShown) {
  std::filesystem::remove(caseFile("SURFACE.INP"));
  script().answerMessage(Dialogs::vbOK, "There are no volumes");
  Out_put& form = Out_put::Load();
  EXPECT_EQ(form.VolumeCount(), 0);
  form.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Out_put::IsLoaded());
  EXPECT_FALSE(exists("OUTPUT.INP"));
}

}  // namespace
