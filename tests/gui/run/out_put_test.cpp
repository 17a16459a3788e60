// The output-choice form: its volume rows, what it enables, OUTPUT.INP and
// the one-comfort-volume rule.
#include "run/out_put.h"
#include "run/outputchoices.h"

#include "caseform_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

using testenv::writeRaw;

// Drives the output-choice form through its controls and compares the files it leaves with exact
// bytes. SetUp gives the case two volumes, and the tests then load the form, set ticks and call
// the OK or Cancel handler. OK writes OUTPUT.INP and marks THERMAL.INP unless a rule refuses. A
// message box needs its answer queued through script() before the call that raises it. The last
// test runs the same cases through the form and through OutputChoices::SetRunOptions and requires
// the same files and messages from both.
class OutPutTest : public CaseFormTest {
 protected:
  void SetUp() override {
    CaseFormTest::SetUp();
    // The pairs name volumes 1 and 2, and "0" does not count as a volume, so VolumeCount() is 2
    // and the check box vectors have indices 0 and 1.
    writeElements({{"1", "2"}, {"1", "0"}, {"2", "0"}});
  }
  void TearDown() override {
    // The form is reached through static functions and so outlives a test that stops early. It
    // goes before the base fixture is torn down; after a test that closed it, this call finds
    // nothing loaded.
    Out_put::Unload();
    CaseFormTest::TearDown();
  }
  // The seven ticks of a volume in file order.
  static std::vector<bool> ticks(Out_put& form, int volume) {
    // Volumes count from 1 and the vectors from 0, so volume 2 is index 1. There is no range
    // check.
    const std::size_t i = static_cast<std::size_t>(volume - 1);
    // Check3D1, the comfort tick, stands last because it is the seventh column of a volume's line,
    // after Check3D2 to Check3D7.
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
  // The object name counts from 1 while the vector counts from 0: index 1 is "Check3D4(2)".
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

  // OK writes the file although Changed() is false. The first line is the output type, the next
  // two are Check3D8 and Check3D9, and then comes one line per volume, with a tab after its last
  // column.
  form.Command1_Click();
  EXPECT_FALSE(Out_put::IsLoaded());
  EXPECT_EQ(read("OUTPUT.INP"),
            "0\r\n 0 \r\n 0 \r\n1\t0\t0\t0\t0\t0\t0\t0\t\r\n2\t0\t0\t0\t0\t0\t0\t0\t\r\n");
  // Writing the choices marks just the last of the six places. A comfort tick on a shown form
  // marks all six.
  EXPECT_EQ(read("THERMAL.INP"), "-----X\r\n");
}

TEST_F(OutPutTest, HourlyEachDayEnablesTheFrameOfEachSetTick) {
  Out_put& form = Out_put::Load();
  form.Option3D1[Out_put::HourlyEachDay]->setChecked(true);
  EXPECT_TRUE(form.Check3D8->isEnabled());
  EXPECT_TRUE(form.Check3D9->isEnabled());
  // A frame needs both the hourly type and its own tick, so the type alone leaves it disabled.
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
  // The 13 characters are the type line (3) and the two tick lines (5 each, with CR LF). Both
  // ticks are still -1 although their boxes are disabled.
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
  // Volume 1 has a comfort tick in the file, but the frame follows Check3D9, which is stored as 0.
  EXPECT_FALSE(form.ComfortFrame->isEnabled());
  EXPECT_FALSE(form.Changed());
  EXPECT_EQ(read("THERMAL.INP"), "------\r\n");  // loading a comfort tick marks nothing

  form.Command1_Click();
  EXPECT_EQ(read("OUTPUT.INP"), stored);
}

TEST_F(OutPutTest, TicksAreTheAbsoluteValuesAndLinesOfOtherVolumesAreIgnored) {
  // A line belongs to the volume named in its first column, not to its position. The first tick
  // line names volume 7, which the case lacks, so volume 1 stays clear.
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
  // Cancel asks its question only when something has changed, so this must hold before the answers
  // below are queued.
  ASSERT_TRUE(form.Changed());
  // The answers are queued in the order the boxes appear: first the save question, then the
  // refusal that its Yes runs into.
  script().answerMessage(Dialogs::vbYes, "OUTPUT\r\rDo you want to save changes ?");
  script().answerMessage(Dialogs::vbOK, "Only one volume can be chosen");
  form.Command2_Click();
  EXPECT_TRUE(Out_put::IsLoaded());
  EXPECT_FALSE(exists("OUTPUT.INP"));

  // Volume 2 is now the one comfort volume, so the same Yes saves and closes. Its line holds the
  // ticks set in three places above: Check3D2, Check3D4 and Check3D1.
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

  // Showing the form ends the loading state, and from here a click on a comfort box reaches
  // THERMAL.INP.
  form.show();
  EXPECT_FALSE(form.Loading());
  // Clearing a tick marks the engines just as setting one does. The marks are written by the click
  // itself, without waiting for OK, and Changed() stays false.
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
  // The comfort tick was set while the form was hidden, so it marked nothing; the single mark
  // comes from OK.
  EXPECT_EQ(read("THERMAL.INP"), "-----X\r\n");
}

TEST_F(OutPutTest, ACaseWithoutVolumesClosesWhenShown) {
  std::filesystem::remove(caseFile("SURFACE.INP"));
  script().answerMessage(Dialogs::vbOK, "There are no volumes");
  Out_put& form = Out_put::Load();
  EXPECT_EQ(form.VolumeCount(), 0);
  form.show();
  // The form closes through the event loop after show() has returned, so pending events must run
  // before the check. The reference is not to be used after this.
  QCoreApplication::processEvents();
  EXPECT_FALSE(Out_put::IsLoaded());
  EXPECT_FALSE(exists("OUTPUT.INP"));
}

}  // namespace

namespace {

// The form driven as the calculations drove it for their run cases.
void runOptionsThroughTheForm() {
  Out_put& output = Out_put::Load();
  output.Option3D1[Out_put::HourlyEachDay]->setChecked(true);
  output.Check3D8->setChecked(true);
  auto tick = [](const std::vector<QCheckBox*>& boxes, std::size_t volume) {
    // The one-volume case has no index 1 and the case without volumes has no boxes, so a missing
    // box is passed over.
    if (volume < boxes.size() && boxes[volume]) boxes[volume]->setChecked(true);
  };
  tick(output.Check3D1, 0);
  for (const auto* boxes : {&output.Check3D2, &output.Check3D3, &output.Check3D4, &output.Check3D5,
                            &output.Check3D6, &output.Check3D7})
    tick(*boxes, 0);
  for (const auto* boxes : {&output.Check3D2, &output.Check3D3, &output.Check3D4}) tick(*boxes, 1);
  output.Command1_Click();
  // A refused OK leaves the form loaded, and the next row must start with a fresh one.
  Out_put::Unload();
}

// The run cases' output choices without the form: OUTPUT.INP, the engine
// marks and the messages are those of the form's Load, ticks and OK.
TEST_F(OutPutTest, TheRunOptionsWithoutTheFormWriteWhatTheFormsOkWrites) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  struct Row {
    const char* what;
    Pairs elements;
    std::optional<std::string> stored;  // OUTPUT.INP before
    bool written;
    // The number of boxes the form raises; that many OK answers are queued for it.
    int formBoxes;
  };
  const Pairs two = {{"1", "2"}, {"1", "0"}, {"2", "0"}};
  // The run options set type 2, Check3D8, seven ticks for volume 1 and the first three for volume
  // 2, on top of what is stored. A comfort tick stored for volume 2 therefore makes two with
  // volume 1's, and nothing is written.
  const Row rows[] = {
      {"two volumes, no file", two, std::nullopt, true, 0},
      {"one volume", {{"1", "0"}}, std::nullopt, true, 0},
      {"three volumes keep the third's ticks and the surface temperatures",
       {{"1", "2"}, {"2", "3"}, {"3", "0"}},
       "1\r\n0\r\n1\r\n1\t0\t0\t0\t0\t0\t0\t0\t\r\n2\t0\t0\t0\t1\t1\t1\t0\t\r\n3\t1\t0\t1\t0\t1\t0\t0\t\r\n", true, 0},
      {"an output type the reader refuses", two, "7\r\n1\r\n0\r\n", true, 1},
      {"a second comfort volume refused", two, "2\r\n1\r\n1\r\n1\t0\t0\t0\t0\t0\t0\t0\t\r\n2\t0\t0\t0\t0\t0\t0\t1\t\r\n",
       false, 1},
      {"a tick line cut short", two, "2\r\n1\r\n1\r\n1\tx\r\n", true, 0},
      {"no volumes", {{"0", "0"}}, "0\r\n", false, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Runs before both ways, so that they start from the same bytes; the form's run would
    // otherwise leave its OUTPUT.INP and its marks to the second one.
    const auto prepare = [&] {
      writeElements(row.elements);
      std::filesystem::remove(caseFile("OUTPUT.INP"));
      if (row.stored) writeRaw(caseFile("OUTPUT.INP"), *row.stored);
      writeRaw(caseFile("THERMAL.INP"), "------\r\n");
    };
    const auto output = [&]() -> std::optional<std::string> {
      if (!exists("OUTPUT.INP")) return std::nullopt;
      return read("OUTPUT.INP");
    };
    prepare();
    for (int k = 0; k < row.formBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    // The list of shown boxes keeps growing from row to row, so this row's boxes begin at the
    // present size.
    const std::size_t before = script().shown().size();
    runOptionsThroughTheForm();
    // No event loop runs here, so objects waiting in deleteLater() are deleted now instead of
    // during a later step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<Shade::FormMessage> formMessages;
    for (std::size_t k = before; k < script().shown().size(); ++k)
      formMessages.push_back({script().shown()[k].title, script().shown()[k].prompt});
    const auto formFile = output();
    const std::string formThermal = read("THERMAL.INP");

    prepare();
    const OutputChoices::Outcome outcome = OutputChoices::SetRunOptions(TORVE1::CasePath);
    EXPECT_EQ(outcome.written, row.written);
    EXPECT_EQ(output(), formFile);
    EXPECT_EQ(read("THERMAL.INP"), formThermal);
    // The marks change exactly when OUTPUT.INP is written; a refusal leaves both alone.
    EXPECT_EQ(formThermal != "------\r\n", row.written);
    ASSERT_EQ(outcome.messages.size(), formMessages.size());
    for (std::size_t k = 0; k < formMessages.size(); ++k) {
      EXPECT_EQ(outcome.messages[k].title, formMessages[k].title);
      EXPECT_EQ(outcome.messages[k].text, formMessages[k].text);
    }
  }
}

}  // namespace
