// The solar-control threshold form and the smart-window control form, on
// hidden instances as the detailed-calculation form drives them, with the
// built language table.
#include "layout_check.h"
#include "climate/smartcontrol.h"
#include "climate/solarcontrol.h"

#include "controls_fixture.h"
#include "foundation/controlfiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using controltest::ControlsTest;
using testenv::readRaw;
using testenv::writeRaw;

// Control lines whose leading number is not 20, with deliberately uneven blanks. The first and
// last end in a blank, which makes it visible whether a save left the file alone or wrote it
// again.
const std::vector<std::string> kOthers = {"1, 3 , 2 ", "3, 250 ,1,1.3", "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 "};
// The same lines after a save: the blanks at the end are gone, those between the fields stay. A
// test that expects no write compares with kOthers instead, so even a rewrite with equal values
// would fail it.
const std::vector<std::string> kOthersKept = {"1, 3 , 2", "3, 250 ,1,1.3", "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0"};

// The first list is taken by value, so the rest can be appended to it without changing the
// caller's lists.
std::vector<std::string> linesWith(std::vector<std::string> first, const std::vector<std::string>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

class SolarControlTest : public ControlsTest {
 protected:
  // The forms go before the base fixture is torn down. Deletions queued with deleteLater wait for
  // an event loop, and none runs between tests, so they are carried out here. SmartLevel is shared
  // static state and would otherwise leak into the next test.
  void TearDown() override {
    SolarControl::Unload();
    SmartControl::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Shade::SmartLevel = -1;
    ControlsTest::TearDown();
  }
  // Qt emits activated for a user's choice but not for setCurrentIndex, so the click handler is
  // called by hand. Item 0 is option 1 and item 1 is option 2.
  static void choose(SolarControl& form, int item) {
    form.CmbType->setCurrentIndex(item);
    form.CmbType_Click();
  }
  // Types a text into a widget as key presses.
  static void type(QWidget& widget, const QString& keys) {
    for (QChar c : keys) {
      // The key code is 0 and the character travels in the event's text. sendEvent delivers at
      // once, so the result can be checked right after the call.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(&widget, &press);
    }
  }
};

TEST_F(SolarControlTest, WithoutAControlLineOkWritesOptionOneFirst) {
  writeState(kOthers);
  SolarControl& form = SolarControl::Load();
  EXPECT_EQ(form.CmbType->currentIndex(), 0);
  // isHidden tells whether a widget was hidden explicitly. isVisible would be of no use here,
  // because it is false for every child of a form that has not been shown.
  EXPECT_TRUE(form.SolarInsolation->isHidden());
  EXPECT_TRUE(form.SolarInWm2->isHidden());
  EXPECT_TRUE(form.TSolarInsolation->isHidden());
  form.bOk_Click();
  EXPECT_FALSE(SolarControl::IsLoaded());
  EXPECT_EQ(state(), linesWith({"20, 1 , 0 , 0 "}, kOthersKept));
  EXPECT_EQ(labels.TYesNo->text(), "No");
  // One visible label is enough to make the expression true, so this demands that all three are
  // out of sight.
  EXPECT_FALSE(shown(labels.TColon) || shown(labels.VWaTT) || shown(labels.TVwatt));
}

// While a control schedule is active the line stays the schedule's: option 1
// takes the threshold away, option 2 adds it, and the schedule keeps control.
TEST_F(SolarControlTest, WithAnActiveScheduleTheLineStaysTheSchedulesWithTheChosenThreshold) {
  writeRaw(controlFile(), "START SCHEDULE,Default\r\n");
  // The fields after 20 are the mode, a state and the threshold in W/m2. Mode 2 opens as item 1 of
  // the list, and 300 is 30 kLux.
  writeState(linesWith({"20, 2 , 1 , 300 "}, kOthers));
  SolarControl& form = SolarControl::Load();
  ASSERT_EQ(form.CmbType->currentIndex(), 1);
  choose(form, 0);
  form.bOk_Click();
  // Without the schedule, option 1 is written as "20, 1 , 0 , 0 ". Here mode 2 and state 1 stay
  // and the last field alone goes from 300 to 0.
  EXPECT_EQ(state(), linesWith({"20, 2 , 1 , 0 "}, kOthersKept)) << "not a fixed setting that ends the schedule's control";
  EXPECT_EQ(labels.TYesNo->text(), "No");
  // The second form starts from the line the first one wrote, with threshold 0. The 30 kLux typed
  // here become 300 in the file.
  SolarControl& again = SolarControl::Load();
  choose(again, 1);
  again.SolarInsolation->setText(QStringLiteral("30"));
  again.bOk_Click();
  EXPECT_EQ(state(), linesWith({"20, 2 , 1 , 300 "}, kOthersKept));
  EXPECT_EQ(labels.VWaTT->text(), "30");
}

TEST_F(SolarControlTest, StoredThresholdOpensInKiloluxAndIsWrittenBackUnchanged) {
  writeState(linesWith({"20, 2 , 1 , 800 "}, kOthers));
  SolarControl& form = SolarControl::Load();
  EXPECT_EQ(form.CmbType->currentIndex(), 1);
  EXPECT_FALSE(form.SolarInsolation->isHidden());
  // The file holds ten times the kilolux value: 800 is divided by 10 for this box, while the box
  // beside it shows the 800 itself.
  EXPECT_EQ(form.SolarInsolation->text(), "80");
  EXPECT_EQ(form.SolarInWm2->text(), "800");
  // Records is indexed by mode number and holds the threshold in kilolux, not in the unit of the
  // file. 80 has an exact float value, so a plain comparison is enough.
  EXPECT_EQ(form.Records[2].threshold, 80.0f);
  form.bOk_Click();
  EXPECT_EQ(state(), linesWith({"20, 2 , 1 , 800 "}, kOthersKept));
  EXPECT_EQ(labels.TYesNo->text(), "Yes");
  EXPECT_TRUE(shown(labels.TColon) && shown(labels.VWaTT) && shown(labels.TVwatt));
  EXPECT_EQ(labels.VWaTT->text(), "80");
  EXPECT_EQ(labels.TVwatt->text(), "kLux");
}

TEST_F(SolarControlTest, ThresholdCheckAcceptsUpTo150Kilolux) {
  writeState(kOthers);
  SolarControl& form = SolarControl::Load();
  choose(form, 1);
  EXPECT_EQ(form.SolarInsolation->text(), "15") << "option 2 starts from 15 kLux";
  EXPECT_EQ(form.SolarInWm2->text(), "150");

  // Setting the text from code updates the W/m2 box too, even for a value that OK will refuse: 151
  // gives 1510.
  form.SolarInsolation->setText(QStringLiteral("151"));
  EXPECT_EQ(form.SolarInWm2->text(), "1510");
  // The answer has to be queued before the click, because the message is met and answered inside
  // bOk_Click. The limit, 150, is appended to the text of the language table.
  script().answerMessage(Dialogs::vbOK, text(438) + QStringLiteral("  150"));
  form.bOk_Click();
  EXPECT_EQ(script().shown().back().title, text(111));
  EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);
  EXPECT_TRUE(SolarControl::IsLoaded());
  EXPECT_EQ(state(), kOthers) << "nothing written";

  // An empty box gets a different message from a value that is too high, and the form again stays
  // open. The prompt ends in a carriage return after the table's text.
  form.SolarInsolation->setText(QString());
  script().answerMessage(Dialogs::vbOK, text(437));
  form.bOk_Click();
  EXPECT_EQ(script().shown().back().prompt, text(437) + QLatin1Char('\r'));
  EXPECT_TRUE(SolarControl::IsLoaded());

  // The limit itself is accepted: 150 is written as 1500, and the new control line goes in front
  // of the others.
  form.SolarInsolation->setText(QStringLiteral("150"));
  form.bOk_Click();
  EXPECT_FALSE(SolarControl::IsLoaded());
  EXPECT_EQ(state(), linesWith({"20, 2 , 1 , 1500 "}, kOthersKept));
  EXPECT_EQ(labels.VWaTT->text(), "150");
}

TEST_F(SolarControlTest, LinesOfOtherKindsAndModesAreDropped) {
  // Four lines disappear: the ones starting with 0 and 150, the one without a comma, and the
  // control line with mode 3. Since that was the sole line starting with 20, the form falls back
  // to option 1 and writes its line first.
  writeState({"0, none", "1, 3 , 2 ", "20, 3 , 1 , 0 ", "150, beyond", "3, 250 ,1,1.3", "no comma"});
  SolarControl& form = SolarControl::Load();
  form.bOk_Click();
  EXPECT_EQ(state(), (std::vector<std::string>{"20, 1 , 0 , 0 ", "1, 3 , 2", "3, 250 ,1,1.3"}));
}

TEST_F(SolarControlTest, ChoosingAnOptionLeavesOnlyItsLine) {
  writeState(linesWith({"20, 2 , 1 , 400 "}, kOthers));
  SolarControl& form = SolarControl::Load();
  choose(form, 0);
  EXPECT_TRUE(form.SolarInsolation->isHidden());
  // A state of -1 marks a mode that has no line. Choosing option 1 sets it for mode 2, so the save
  // leaves out the stored line with 400.
  EXPECT_EQ(form.Records[2].state, -1.0f);
  form.bOk_Click();
  EXPECT_EQ(state(), linesWith({"20, 1 , 0 , 0 "}, kOthersKept));

  // Choosing option 2 again starts from 15 kLux, whatever was stored.
  writeState(linesWith({"20, 2 , 1 , 400 "}, kOthers));
  SolarControl& again = SolarControl::Load();
  // Going to option 1 discards the stored 400, so the return to option 2 finds no threshold to
  // restore. The default of 15 kLux is then saved as 150.
  choose(again, 0);
  choose(again, 1);
  EXPECT_EQ(again.SolarInsolation->text(), "15");
  again.bOk_Click();
  EXPECT_EQ(state(), linesWith({"20, 2 , 1 , 150 "}, kOthersKept));
}

TEST_F(SolarControlTest, ModeTwoBeforeModeOneKeepsBothLines) {
  // The two control lines stand in reverse order with another line between them. The form opens on
  // mode 2, and the save gathers both in front, mode 1 before mode 2, without dropping either.
  writeState({"20, 2 , 1 , 300 ", "1, 3 , 2 ", "20, 1 , 0 , 0 "});
  SolarControl& form = SolarControl::Load();
  EXPECT_EQ(form.CmbType->currentIndex(), 1);
  EXPECT_EQ(form.SolarInsolation->text(), "30");
  form.bOk_Click();
  EXPECT_EQ(state(), (std::vector<std::string>{"20, 1 , 0 , 0 ", "20, 2 , 1 , 300 ", "1, 3 , 2"}));
}

TEST_F(SolarControlTest, ThresholdThatIsNoMultipleOfTenIsShownRounded) {
  writeState({"20, 2 , 1 , 805 "});
  SolarControl& form = SolarControl::Load();
  EXPECT_EQ(form.SolarInsolation->text(), "80");  // 80.5, halves to even
  EXPECT_EQ(form.SolarInWm2->text(), "800");
  // OK writes what the boxes show, so 805 becomes 800 although the user changed nothing.
  form.bOk_Click();
  EXPECT_EQ(state(), (std::vector<std::string>{"20, 2 , 1 , 800 "}));
}

TEST_F(SolarControlTest, WithoutStateFileNothingIsWrittenAndTheLabelsShowNoThreshold) {
  // No state file was written for this test, so the form opens with its defaults. The choice of
  // option 2 would show 15 kLux if the labels were filled from the form instead of from the case.
  SolarControl& form = SolarControl::Load();
  EXPECT_EQ(form.CmbType->currentIndex(), 0);
  choose(form, 1);
  form.bOk_Click();
  EXPECT_FALSE(SolarControl::IsLoaded());
  EXPECT_FALSE(fs::exists(work / "WSState.dat"));
  // The labels show what the case holds: no threshold.
  EXPECT_EQ(labels.TYesNo->text(), "No");
  EXPECT_FALSE(shown(labels.TColon) || shown(labels.VWaTT) || shown(labels.TVwatt));
}

TEST_F(SolarControlTest, CancelWritesNothingAndTheListTakesNoTyping) {
  writeState(kOthers);
  SolarControl& form = SolarControl::Load();
  const QString before = form.CmbType->currentText();
  // A plain QComboBox jumps to the item whose text starts with the typed letters. "Solar" begins
  // the English caption of option 2, so an unchanged text shows that the keys are ignored.
  type(*form.CmbType, QStringLiteral("Solar xyz"));
  EXPECT_EQ(form.CmbType->currentText(), before);
  EXPECT_FALSE(form.CmbType->isEditable());
  type(*form.SolarInsolation, QStringLiteral("1a2.-3"));
  form.bCancel_Click();
  EXPECT_FALSE(SolarControl::IsLoaded());
  EXPECT_EQ(state(), kOthers);
}

TEST_F(SolarControlTest, StateFileThatCannotBeWrittenIsToldAndTheFormStays) {
  writeState(kOthers);
  SolarControl& form = SolarControl::Load();
  choose(form, 1);
  {
    // Sixteen bytes are fewer than the state file needs, so the write fails part-way and the old
    // content has to survive it. The block ends the limit before the file is read back.
    testenv::FileSizeLimit limit(16);
    script().answerMessage(Dialogs::vbOK, QStringLiteral("could not be written"));
    form.bOk_Click();
  }
  EXPECT_TRUE(SolarControl::IsLoaded());
  EXPECT_EQ(state(), kOthers);
  // The label still reads "-", neither Yes nor No, so the labels are updated after a successful
  // write and not before it.
  EXPECT_EQ(labels.TYesNo->text(), "-") << "the detailed form is not told of a choice that was not kept";
}

TEST_F(SolarControlTest, CaptionsInBothLanguages) {
  const struct {
    int language;
    const char* title;
    const char* alternative;
    const char* none;
    const char* threshold;
    const char* yes;
    const char* no;
  } rows[] = {
      {1, "Reglering solskydd", "Reglersätt", "Ingen reglering", "Solinstrålning mot fönster", "Ja", "Nej"},
      {2, "Control shading", "Control method", "No control", "Solar radiation on window", "Yes", "No"},
  };
  for (const auto& r : rows) {
    setLanguage(r.language);
    // The file is written afresh for each language, because the previous round ended by turning
    // the threshold off. With 100 stored, the first OK gives the word for yes, and the second
    // form, set to option 1, gives the word for no.
    writeState({"20, 2 , 1 , 100 "});
    SolarControl& form = SolarControl::Load();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(r.title));
    EXPECT_EQ(form.Talternative->text(), QString::fromUtf8(r.alternative));
    EXPECT_EQ(form.CmbType->itemText(0), QString::fromUtf8(r.none));
    EXPECT_EQ(form.CmbType->itemText(1), QString::fromUtf8(r.threshold));
    EXPECT_EQ(form.TSolarInsolation->text(), text(340));
    EXPECT_EQ(form.bOk->text(), text(246));
    EXPECT_EQ(form.bCancel->text(), text(42));
    form.bOk_Click();
    EXPECT_EQ(labels.TYesNo->text().trimmed(), QString::fromUtf8(r.yes));
    SolarControl& off = SolarControl::Load();
    choose(off, 0);
    off.bOk_Click();
    EXPECT_EQ(labels.TYesNo->text().trimmed(), QString::fromUtf8(r.no));
  }
}

TEST_F(SolarControlTest, PictureOfTheShownForm) {
  writeState({"20, 2 , 1 , 250 "});
  SolarControl& form = SolarControl::Load();
  form.show();
  // The events of the show have to be handled before the grab, or the picture could be taken
  // before the layout has settled.
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/solarcontrol_form.png")));
  corvane::test::ExpectSoundLayout(form, "solarcontrol_form.png");
  form.hide();
  corvane::test::ExpectSoundLayoutInBothLanguages<SolarControl>("solarcontrol_form.png");
}

// ---- The smart-window control form ---------------------------------------------

TEST_F(SolarControlTest, SmartControlShowsTheLevelAndItsWatts) {
  // The level is set before Load, because the form fills its boxes from it while loading. 15 kLux
  // gives 150 in the second box.
  Shade::SmartLevel = 15;
  SmartControl& form = SmartControl::Load();
  EXPECT_EQ(form.MB1->text(), "15");
  EXPECT_EQ(form.MB2->text(), "150");
  form.MB1->setText(QString());
  // Typed as keys to show that the second box follows without the focus leaving the first. The box
  // is emptied beforehand so that the digits do not join the 15.
  type(*form.MB1, QStringLiteral("80"));
  EXPECT_EQ(form.MB1->text(), "80");
  EXPECT_EQ(form.MB2->text(), "800") << "at once";
  EXPECT_TRUE(form.MB2->isReadOnly());
}

TEST_F(SolarControlTest, SmartControlAcceptsUpTo150AndWritesTheThreshold) {
  Shade::SmartLevel = 20;
  SmartControl& form = SmartControl::Load();
  form.MB1->setText(QStringLiteral("151"));
  script().answerMessage(Dialogs::vbOK, text(438) + QStringLiteral("  150"));
  form.Command2_Click();
  EXPECT_TRUE(SmartControl::IsLoaded());
  EXPECT_FALSE(fs::exists(work / "SmartWStateT.dat"));
  // A refused value changes neither the file nor the shared level. Both are checked, because the
  // later part of the test shows that a successful OK sets both.
  EXPECT_EQ(Shade::SmartLevel, 20);

  form.MB1->setText(QString());
  script().answerMessage(Dialogs::vbOK, text(437));
  form.Command2_Click();
  EXPECT_EQ(script().shown().back().prompt, text(437) + QLatin1Char('\r'));
  EXPECT_EQ(script().shown().back().title, text(111));
  EXPECT_FALSE(fs::exists(work / "SmartWStateT.dat"));

  form.MB1->setText(QStringLiteral("150"));
  form.Command2_Click();
  EXPECT_FALSE(SmartControl::IsLoaded());
  // The file gets the threshold in W/m2 with a blank on either side, whereas SmartLevel and the
  // label keep the kilolux value of 150.
  EXPECT_EQ(readRaw(work / "SmartWStateT.dat"), " 1500 \r\n");
  EXPECT_EQ(Shade::SmartLevel, 150);
  EXPECT_EQ(labels.VWaTT->text(), "150");
}

TEST_F(SolarControlTest, SmartControlCancelAndNoLevel) {
  // The file would stand for 25 kLux, yet the boxes stay empty: the form goes by SmartLevel and
  // not by an earlier file. Cancel then leaves the file and the level as they were, despite the
  // typed 40.
  writeRaw(work / "SmartWStateT.dat", " 250 \r\n");
  Shade::SmartLevel = -1;  // the glass has no switching state
  SmartControl& form = SmartControl::Load();
  EXPECT_EQ(form.MB1->text(), "");
  EXPECT_EQ(form.MB2->text(), "");
  form.MB1->setText(QStringLiteral("40"));
  form.Command1_Click();
  EXPECT_FALSE(SmartControl::IsLoaded());
  EXPECT_EQ(Shade::SmartLevel, -1);
  EXPECT_EQ(readRaw(work / "SmartWStateT.dat"), " 250 \r\n");
  EXPECT_EQ(labels.VWaTT->text(), "-");
}

TEST_F(SolarControlTest, SmartControlFileThatCannotBeWrittenIsTold) {
  Shade::SmartLevel = 30;
  // The case folder does not exist, so the file cannot be created. The level of 30 is within the
  // limit, which leaves the write as the reason for the message.
  TORVE1::CasePath = (dir / "no-such-case").string();
  SmartControl& form = SmartControl::Load();
  script().answerMessage(Dialogs::vbOK, QStringLiteral("could not be written"));
  form.Command2_Click();
  EXPECT_TRUE(SmartControl::IsLoaded());
  // The form, the level and the label are as before the click, so the user can try again from the
  // same state.
  EXPECT_EQ(Shade::SmartLevel, 30);
  EXPECT_EQ(labels.VWaTT->text(), "-");
}

TEST_F(SolarControlTest, SmartControlCaptionsInBothLanguages) {
  setLanguage(1);
  SmartControl& sv = SmartControl::Load();
  EXPECT_EQ(sv.windowTitle(), QString::fromUtf8("Styrning switchbart glas fönster"));
  EXPECT_EQ(sv.Label1->text(), text(436));
  // The captions are set while loading, so the form is unloaded before the language changes and
  // the next Load builds it anew.
  SmartControl::Unload();
  setLanguage(2);
  SmartControl& en = SmartControl::Load();
  EXPECT_EQ(en.windowTitle(), "Control switchable glass window");
  EXPECT_EQ(en.Label1->text(), "Switching level of solar radiation");
  EXPECT_EQ(en.Command2->text(), text(246));
  EXPECT_EQ(en.Command1->text(), text(42));
}

TEST_F(SolarControlTest, PictureOfTheShownSmartControlForm) {
  Shade::SmartLevel = 25;
  SmartControl& form = SmartControl::Load();
  form.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/smartcontrol_form.png")));
  corvane::test::ExpectSoundLayout(form, "smartcontrol_form.png");
  form.hide();
  corvane::test::ExpectSoundLayoutInBothLanguages<SmartControl>("smartcontrol_form.png");
}

}  // namespace
