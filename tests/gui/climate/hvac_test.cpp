// The HVAC form and its dialogs on a hidden instance: opening on the case's
// volumes and calendar, moving between positions, schedules, seasonal and
// hourly periods, the internal-loads file, OK and Cancel.
#include "layout_check.h"
#include "climate_fixture.h"

#include "foundation/flexgrid.h"
#include "foundation/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace fs = std::filesystem;

namespace {

// The tests copy this calendar into their case and work on the copy. It holds two schedules, of
// which the first is active.
const fs::path kBaseCalendar = fs::path(CORVANE_DELIVERED_DIR) / "PROJECT/shade/Base1/HVAC_Cal.Inp";

QStringList items(const QComboBox& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.itemText(i);
  return out;
}

// Handlers are called directly, and each helper queues the script of a modal dialog before it
// presses the button that opens it. A reference from open() ends with the form: once OK, Cancel or
// the close box has unloaded it, it must not be used again.
class HvacTest : public ClimateFormTest {
 protected:
  void SetUp() override {
    ClimateFormTest::SetUp();
    // Values above zero count as volumes, while 0 and -1 do not, so this case has volumes 1 and 2.
    writeElements({{"1", "0"}, {"1", "2"}});
  }
  HVAC& open() { return HVAC::Load(); }
  // The grid's column 0 for rows 1..5.
  QStringList hours(const HVAC& h) const {
    // Column 0 shows a period as start and end padded to two digits: 8 and 17 become "08-17". The
    // sort puts free rows first, so with a single period it is found in last().
    QStringList out;
    for (int r = 1; r <= 5; ++r) out << h.HVACGRID1->TextMatrix(r, 0);
    return out;
  }
  // Adds an hourly period through the dialog, answered with these boxes.
  void addPeriod(HVAC& h, const QStringList& boxes, bool accepted = true) {
    // Boxes not given are emptied, so {"1", "8"} sets the hours and clears the other six. The
    // third box ends up in grid column 1 and the eighth in column 6.
    script().onModal(QStringLiteral("HVAC_Grid1_Input"), [boxes, accepted, this](QDialog& d) {
      auto& in = static_cast<HVAC_Grid1_Input&>(d);
      QLineEdit* all[] = {in.Text1, in.Text2, in.Text3, in.Text4, in.Text5, in.Text6, in.Text7, in.Text8};
      for (int i = 0; i < 8; ++i) all[i]->setText(i < boxes.size() ? boxes[i] : QString());
      // The answer has to be queued before the click that raises the message. A refused dialog
      // stays open, so Command2 must then close it or the modal call would not return.
      if (!accepted) script().answerMessage(Dialogs::vbOK);
      in.Command1_Click();
      if (!accepted) in.Command2_Click();
    });
    h.Shcmb1_Click();
  }
  void addSchedule(HVAC& h, const QString& name) {
    // The name is copied into the lambda. The dialog's own check still applies, so a name with a
    // blank inside would be refused and needs a script of its own.
    script().onModal(QStringLiteral("HVAC_Schedule_Add"), [name](QDialog& d) {
      auto& f = static_cast<HVAC_Schedule_Add&>(d);
      f.Text1->setText(name);
      f.HSAO_Click();
    });
    h.SAcmb_Click();
  }
  void addDaily(HVAC& h, const QString& d1, const QString& m1, const QString& d2, const QString& m2) {
    // The order is start day, start month, end day, end month, so 1, 2, 30, 4 is listed as
    // "1/2-30/4".
    script().onModal(QStringLiteral("HVAC_Daily_Add"), [=](QDialog& d) {
      auto& f = static_cast<HVAC_Daily_Add&>(d);
      f.Text1->setText(d1);
      f.Text2->setText(m1);
      f.Text3->setText(d2);
      f.Text4->setText(m2);
      f.Dop_cmnd1_Click();
    });
    h.DAcmb_Click();
  }
};

TEST_F(HvacTest, WithoutACalendarOkWritesAWholeEmptyOneAndMarksOnlyVak) {
  testenv::writeRaw(caseFile("THERMAL.INP"), "XX----\r\n");
  HVAC& h = open();
  EXPECT_EQ(h.windowTitle(), "HVAC - Schedules");
  EXPECT_EQ(h.Combo1->count(), 0);
  EXPECT_EQ(items(*h.Combo3), QStringList({"Volume: 1", "Volume: 2"}));
  EXPECT_EQ(h.Combo3->currentIndex(), 0);
  EXPECT_EQ(h.Combo4->currentText(), "Weekend/Weekday");
  EXPECT_EQ(h.Combo5->currentText(), "Weekend");
  EXPECT_FALSE(h.Combo5->isHidden());
  EXPECT_TRUE(h.Combo2->isHidden());
  EXPECT_EQ(h.HVACGRID1->TextMatrix(0, 1), "Infiltration.(ach)");
  EXPECT_EQ(h.HVACGRID1->TextMatrix(0, 3), "Heating(°C)");
  // Delete and copy do nothing without a schedule.
  h.SDcmb_Click();
  h.Sccmb_Click();
  h.Scmd1_Click();
  EXPECT_FALSE(HVAC::IsLoaded());
  // The third line begins with the number of schedules and the active one, both 0 here. The name
  // of the internal-loads file belongs on the second line and is empty.
  std::string expected = "0\t\r\n\t\r\n 0\t 0\t 2\r\n";
  // All four schedules with eight volumes each are written, though none was defined and the case
  // has two volumes. A volume without hourly periods takes 6 lines, so a schedule takes 1 + 8 * 6
  // = 49 lines and the file 3 + 4 * 49 = 199.
  for (int s = 1; s <= 4; ++s) {
    expected += "Default_schedule-" + std::to_string(s) + "\r\n";
    for (int v = 1; v <= 8; ++v) expected += " 0\t1E+20\t1E+20\r\n2\r\n1/1\t30/6\r\n 0 \r\n1/7\t31/12\r\n 0 \r\n";
  }
  EXPECT_EQ(read("HVAC_Cal.Inp"), expected);
  // OK sets only the sixth mark and leaves the two X at the front as they were.
  EXPECT_EQ(read("THERMAL.INP"), "XX---X\r\n");
}

TEST_F(HvacTest, TheVolumesOfTheCaseRunToTheHighestOneUsed) {
  // No element uses volume 2, yet it is listed: the list runs from 1 to the highest number found,
  // here 3.
  writeElements({{"1", "-1"}, {"3", "0"}});
  HVAC& h = open();
  EXPECT_EQ(items(*h.Combo3), QStringList({"Volume: 1", "Volume: 2", "Volume: 3"}));
}

TEST_F(HvacTest, ACaseWithoutVolumesIsRefusedAndTheFormClosesItself) {
  writeElements({{"-1", "0"}, {"0", "-1"}});
  // This text is no calendar at all, so finding it unchanged at the end shows that the refused
  // form wrote nothing.
  testenv::writeRaw(caseFile("HVAC_Cal.Inp"), "kept");
  script().answerMessage(Dialogs::vbOK, QStringLiteral("There are no volumes "));
  HVAC& h = open();
  EXPECT_EQ(lastBox().title, "HVAC - Schedules");
  EXPECT_EQ(lastBox().style, Dialogs::vbExclamation);
  // Loading only sets this flag and still returns a form; the first Form_Activate sees it and
  // unloads the form.
  EXPECT_TRUE(h.No_Volumes);
  h.Form_Activate();
  EXPECT_FALSE(HVAC::IsLoaded());
  EXPECT_EQ(read("HVAC_Cal.Inp"), "kept");
}

TEST_F(HvacTest, TheDeliveredCalendarOpensOnItsActiveScheduleAndComesBackUnchanged) {
  // The bytes are copied raw because the test ends with a byte-for-byte comparison, in which a
  // changed line end or character code would show.
  testenv::writeRaw(caseFile("HVAC_Cal.Inp"), testenv::readRaw(kBaseCalendar));
  HVAC& h = open();
  EXPECT_EQ(items(*h.Combo1), QStringList({"Helkonditionerat rum 21 °C", "Variabel drift, kontor"}));
  EXPECT_EQ(h.Combo1->currentIndex(), 0);
  EXPECT_EQ(h.Combo3->currentText(), "Volume: 2");  // the last volume
  // The trailing blank belongs to the list entry.
  EXPECT_EQ(h.Combo4->currentText(), "Daily ");
  EXPECT_EQ(items(*h.Combo2), QStringList({"1/1-31/12"}));
  EXPECT_FALSE(h.Combo2->isHidden());
  // Week and Daily share one place on the form, so the type of the volume decides which of them is
  // shown.
  EXPECT_TRUE(h.Week->isHidden());
  EXPECT_EQ(hours(h), QStringList({"", "", "", "", "01-24"}));
  EXPECT_EQ(h.HVACGRID1->TextMatrix(5, 5), "21");

  // Schedule 2: volume 1, weekend/weekday, its weekend hours.
  h.Combo1->setCurrentIndex(1);
  EXPECT_EQ(h.Calendar().Active_Schedule, 2);
  EXPECT_EQ(h.Combo3->currentText(), "Volume: 1");
  EXPECT_EQ(h.Combo4->currentText(), "Weekend/Weekday");
  EXPECT_EQ(h.Combo5->currentText(), "Weekend");
  EXPECT_EQ(hours(h), QStringList({"", "", "", "", "01-24"}));
  // Index 1 stands for the weekdays, which have three periods of their own beside the single one
  // of the weekend.
  h.Combo5->setCurrentIndex(1);
  EXPECT_EQ(hours(h), QStringList({"", "", "01-08", "09-17", "18-24"}));
  EXPECT_EQ(h.HVACGRID1->TextMatrix(4, 6), "281.25");
  // Back to schedule 1 and OK: the active schedule is the one shown.
  h.Combo1->setCurrentIndex(0);
  h.Scmd1_Click();
  EXPECT_EQ(read("HVAC_Cal.Inp"), testenv::readRaw(kBaseCalendar));
}

TEST_F(HvacTest, GridEditsSurviveMovingAwayAndBackAndTheTypeEntersAtTheNextStore) {
  HVAC& h = open();
  addSchedule(h, QStringLiteral("Office"));
  EXPECT_EQ(items(*h.Combo1), QStringList({"Office"}));
  EXPECT_EQ(h.Cur_Schedule, 1);
  EXPECT_EQ(h.Combo3->currentText(), "Volume: 2");
  // Hours 8 to 17 with 0.5 for infiltration, 21 for heating and 300 in the last box, which is read
  // back below from grid column 6.
  addPeriod(h, {"8", "17", "0.5", "", "21", "", "25", "300"});
  EXPECT_EQ(hours(h), QStringList({"", "", "", "", "08-17"}));
  // Leaving volume 2 stores its grid before the empty one of volume 1 is shown; without that store
  // the period would be gone on the way back.
  h.Combo3->setCurrentIndex(0);
  EXPECT_EQ(hours(h), QStringList({"", "", "", "", ""}));
  h.Combo3->setCurrentIndex(1);
  EXPECT_EQ(hours(h).last(), "08-17");
  EXPECT_EQ(h.HVACGRID1->TextMatrix(5, 6), "300");

  // Daily type: an empty list; a period is added and shown with an empty grid.
  h.Combo4->setCurrentIndex(1);
  EXPECT_FALSE(h.Combo2->isHidden());
  EXPECT_EQ(h.Combo2->count(), 0);
  EXPECT_EQ(hours(h), QStringList({"", "", "", "", ""}));
  h.DDcmb_Click();  // nothing to delete
  addDaily(h, "01", "01", "30", "6");
  // The dates stay as typed, "01/01" with its zeros and "6" without.
  EXPECT_EQ(items(*h.Combo2), QStringList({"01/01-30/6"}));
  addPeriod(h, {"1", "24", "1"});
  h.Scmd1_Click();
  const std::vector<std::string> lines = testenv::readLines(caseFile("HVAC_Cal.Inp"));
  EXPECT_EQ(lines[2], " 1\t 1\t 2");
  EXPECT_EQ(lines[3], "Office");
  EXPECT_EQ(lines[10], " 1\t1E+20\t1E+20");  // volume 2 daily: its weekend hours are not written
  // From here on come the number of daily periods, the dates of the first, the number of its
  // hourly periods, and the period itself. Its start was typed as "1" and is written as "01", and
  // the boxes left empty become empty fields between tabs.
  EXPECT_EQ(lines[11], " 1");
  EXPECT_EQ(lines[12], "01/01\t30/6");
  EXPECT_EQ(lines[13], " 1 ");
  EXPECT_EQ(lines[14], "01\t24\t1\t\t\t\t\t");
}

TEST_F(HvacTest, SchedulesAreLimitedToFourAndCopiesHoldTheGridNotYetStored) {
  HVAC& h = open();
  addSchedule(h, QStringLiteral("A"));
  // The period is only in the grid when Copy is pressed. Copy has to store the grid before it
  // duplicates the schedule, or the count read below for schedule 2 would be 0.
  addPeriod(h, {"1", "8", "0.1"});
  // Copy: the source name offered, the target typed.
  script().onModal(QStringLiteral("HVAC_Schedule_Copy"), [](QDialog& d) {
    auto& f = static_cast<HVAC_Schedule_Copy&>(d);
    EXPECT_EQ(f.Text1->text(), "A");
    EXPECT_EQ(f.Text2->text(), " ");
    f.Text2->setText("B");
    f.Ok_Click();
  });
  h.Sccmb_Click();
  EXPECT_EQ(items(*h.Combo1), QStringList({"A", "B"}));
  EXPECT_EQ(h.Cur_Schedule, 2);
  EXPECT_EQ(hours(h).last(), "01-08");
  // The last argument is the schedule: 2 is the copy and 1, used further down, the source.
  EXPECT_EQ(h.Calendar().HourlyCount(6, 2, 2), 1);
  // Editing the copy leaves the source alone.
  h.HVACGRID1_Click(5);
  h.SHcmb2_Click();
  // Changing the schedule stores the emptied grid into the copy. The source must still have its
  // one period, so the two share no data.
  h.Combo1->setCurrentIndex(0);
  EXPECT_EQ(h.Calendar().HourlyCount(6, 2, 2), 0);
  EXPECT_EQ(h.Calendar().HourlyCount(6, 2, 1), 1);

  addSchedule(h, QStringLiteral("C"));
  addSchedule(h, QStringLiteral("D"));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Max number of schedules reached "));
  h.SAcmb_Click();
  EXPECT_EQ(lastBox().title, "HVAC - Schedules");
  // A copy needs a free place as much as a new schedule does, and no dialog is scripted here
  // because neither button gets that far.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Max number of schedules reached "));
  h.Sccmb_Click();
  EXPECT_EQ(h.Combo1->count(), 4);

  // Deleting schedule 2 of 4 moves the later ones down; the last one is shown.
  h.Combo1->setCurrentIndex(1);
  h.SDcmb_Click();
  EXPECT_EQ(items(*h.Combo1), QStringList({"A", "C", "D"}));
  EXPECT_EQ(h.Cur_Schedule, 3);
  EXPECT_EQ(h.Calendar().Active_Schedule, 3);
  // The place freed at the end gets a single blank as its name, not an empty string.
  EXPECT_EQ(h.Calendar().ScheduleName(4), " ");
  EXPECT_EQ(h.Combo3->currentText(), "Volume: 1");
  // Three more deletions empty the list, and both numbers fall back to 0, which stands for no
  // schedule.
  for (int i = 0; i < 3; ++i) h.SDcmb_Click();
  EXPECT_EQ(h.Combo1->count(), 0);
  EXPECT_EQ(h.Cur_Schedule, 0);
  EXPECT_EQ(h.Calendar().Active_Schedule, 0);
}

TEST_F(HvacTest, ScheduleNamesAreChecked) {
  HVAC& h = open();
  script().onModal(QStringLiteral("HVAC_Schedule_Add"), [this](QDialog& d) {
    auto& f = static_cast<HVAC_Schedule_Add&>(d);
    // Only typed names are held to this rule: the schedules of the delivered calendar have blanks
    // in their names and load without complaint.
    f.Text1->setText("My schedule");
    script().answerMessage(Dialogs::vbOK);
    f.HSAO_Click();
    EXPECT_EQ(lastBox().prompt, "There should be no space in the name \r");
    EXPECT_EQ(lastBox().title, "Schedule name - check");
    f.Text1->setText("   ");
    script().answerMessage(Dialogs::vbOK);
    f.HSAO_Click();
    EXPECT_EQ(lastBox().prompt, "You must give a name for the schedule \r");
    EXPECT_TRUE(HVAC_Schedule_Add::IsLoaded());
    // Blanks around the name are cut off before the test, so only one inside it is refused.
    f.Text1->setText("  Night  ");
    f.HSAO_Click();
  });
  h.SAcmb_Click();
  EXPECT_EQ(items(*h.Combo1), QStringList({"Night"}));
  // A dialog closed by its frame adds nothing, also after an earlier Ok.
  script().onModal(QStringLiteral("HVAC_Schedule_Add"), [](QDialog& d) { d.reject(); });
  h.SAcmb_Click();
  EXPECT_EQ(h.Combo1->count(), 1);
  // The copy dialog accepts an empty target but no blank inside one.
  script().onModal(QStringLiteral("HVAC_Schedule_Copy"), [this](QDialog& d) {
    auto& f = static_cast<HVAC_Schedule_Copy&>(d);
    f.Text2->setText("a b");
    script().answerMessage(Dialogs::vbOK, QStringLiteral("The Target name should not have any spaces in it "));
    f.Ok_Click();
    EXPECT_EQ(lastBox().title, "HVAC - Schedules - Copy");
    f.Text2->setText("");
    f.Ok_Click();
  });
  h.Sccmb_Click();
  EXPECT_EQ(h.Combo1->count(), 2);
}

TEST_F(HvacTest, HourlyPeriodsMayNotShareAnHourAndAreCheckedBoxByBox) {
  HVAC& h = open();
  addSchedule(h, QStringLiteral("S"));
  addPeriod(h, {"1", "8"});
  EXPECT_EQ(hours(h).last(), "01-08");
  EXPECT_EQ(h.MouseRow_Pointer, 5);  // follows the period through the sort

  struct Row {
    QStringList boxes;
    QString message;  // empty: accepted
  };
  // Both ends of a period count, so 8-17 clashes with the stored 1-8 over hour 8. 25 to 5 breaks
  // two rules and gets both lines, each ended by a carriage return. The values need a decimal
  // point, so "2,5" is refused, and so is a lone sign or point. -100000 lies one below the lowest
  // internal load.
  const Row rows[] = {
      {{"8", "17"}, "Hourly intervals are overlapping \r"},
      {{"0", "5"}, "Start must be a value (1 - 24)\r"},
      {{"25", "5"}, "Start must be a value (1 - 24)\rStart must be <= End \r"},
      {{"", "5"}, "Start must be a value (1 - 24)\r"},
      {{"10", "9"}, "Start must be <= End \r"},
      {{"10", "12", "2,5"}, "Infiltration must be empty or a value (0 - 50000)\r"},
      {{"10", "12", "50001"}, "Infiltration must be empty or a value (0 - 50000)\r"},
      {{"10", "12", "", "", "5-"}, "Heating must be empty or a value (-100 - 100)\r"},
      {{"10", "12", "", "", "+-5"}, "Heating must be empty or a value (-100 - 100)\r"},
      {{"10", "12", "", "", "+"}, "Heating must be empty or a value (-100 - 100)\r"},
      {{"10", "12", "", "", "-."}, "Heating must be empty or a value (-100 - 100)\r"},
      {{"10", "12", "+."}, "Infiltration must be empty or a value (0 - 50000)\r"},
      {{"10", "12", "", "1000001", "", "-1", "", "-100000"},
       "Power Heating must be empty or a value (0 - 1000000)\rPower Cooling must be empty or a value (0 - "
       "1000000)\rInternal Loads must be empty or a value (-99999 - 999999)\r"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.boxes.join(QLatin1Char(' ')).toStdString());
    // One answer is queued for each row, so the faults of all boxes have to come in a single
    // message.
    addPeriod(h, row.boxes, false);
    EXPECT_EQ(lastBox().prompt, row.message);
    EXPECT_EQ(lastBox().title, "Hourly operating periods - check");
  }
  EXPECT_EQ(hours(h), QStringList({"", "", "", "", "01-08"}));

  // 9-17 is accepted because it starts in the hour after 1-8 ends. The values go into the grid as
  // typed, so ".5" gets no leading zero.
  addPeriod(h, {"9", "17", ".5", "", "-5", "", "25", "300"});
  EXPECT_EQ(hours(h), QStringList({"", "", "", "01-08", "09-17"}));
  EXPECT_EQ(h.HVACGRID1->TextMatrix(5, 1), ".5");
  EXPECT_EQ(h.HVACGRID1->TextMatrix(5, 2), "");
  addPeriod(h, {"024", "24"});  // a three-digit hour reads as 24 and is kept as typed
  // The rows are sorted as text: "024-24" and "09-17" both begin with 0, and 2 comes before 9, so
  // hour 24 stands above hour 9.
  EXPECT_EQ(hours(h), QStringList({"", "", "01-08", "024-24", "09-17"}));
}

TEST_F(HvacTest, EditNeedsNoOverlapTestAndDeleteLeavesAFreeRowFirst) {
  HVAC& h = open();
  addSchedule(h, QStringLiteral("S"));
  addPeriod(h, {"1", "8"});
  addPeriod(h, {"9", "17"});
  h.HVACGRID1_Click(4);  // 01-08
  // The dialog serves both adding and editing, and P_HVAC_01 tells it which. For an edit it opens
  // with the hours of the marked row.
  script().onModal(QStringLiteral("HVAC_Grid1_Input"), [&h](QDialog& d) {
    auto& in = static_cast<HVAC_Grid1_Input&>(d);
    EXPECT_EQ(h.P_HVAC_01, "EDIT");
    EXPECT_EQ(in.Text1->text(), "01");
    EXPECT_EQ(in.Text2->text(), "08");
    in.Text2->setText("12");  // covers hours of 09-17
    in.Command1_Click();
  });
  h.SHcmb3_Click();
  // 1-12 and 9-17 share the hours 9 to 12 and are accepted all the same; the same hours would be
  // refused for a new period.
  EXPECT_EQ(hours(h), QStringList({"", "", "", "01-12", "09-17"}));
  h.HVACGRID1_Click(5);
  h.SHcmb2_Click();
  // The deleted row keeps a blank instead of an empty string. In the text sort a blank comes after
  // empty strings and before digits, which puts it in row 4 and moves 01-12 down to row 5.
  EXPECT_EQ(hours(h), QStringList({"", "", "", " ", "01-12"}));
  h.SHcmb2_Click();  // the pointer was cleared with the period
  EXPECT_EQ(hours(h).last(), "01-12");
  // Five periods: Add refuses and opens no dialog.
  for (const auto& [a, b] : {std::pair{"13", "14"}, {"15", "16"}, {"17", "18"}, {"19", "20"}}) addPeriod(h, {a, b});
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Max number of hourly operating periods reached "));
  h.Shcmb1_Click();
  EXPECT_EQ(lastBox().title, "HVAC - Schedules");
}

TEST_F(HvacTest, SeasonalPeriodsAreCheckedLimitedToFiveAndRemoved) {
  HVAC& h = open();
  addSchedule(h, QStringLiteral("S"));
  h.Combo4->setCurrentIndex(1);
  addDaily(h, "1", "1", "31", "1");
  ASSERT_EQ(h.Combo2->count(), 1);

  struct Row {
    QStringList boxes;  // d1 m1 d2 m2
    QString message;
  };
  // February takes days up to 29 and April up to 30. With month 13 only the months are named, not
  // the days. The days are compared with each other only within one month: 31/1 to 30/6 passes
  // that test and fails for the shared 31 January.
  const Row rows[] = {
      {{"31", "1", "30", "6"}, "Daily intervals are overlapping\r"},  // 31 January is shared
      {{"1", "10", "31", "3"}, "Start/Month > End/Month\r"},           // across the year end
      {{"30", "2", "1", "3"}, "Start/Day must be a value (1 - 29)\r"},
      {{"30", "4", "31", "4"}, "End/Day must be a value (1 - 30)\r"},
      {{"1", "13", "5", "13"}, "Start/Month must be a value (1 - 12)\rEnd/Month must be a value (1 - 12)\r"},
      {{"-1", "5", "2", "5"}, "Start/Day must be a value (1 - 31)\r"},
      {{"20", "5", "10", "5"}, "Start/Day > End/Day\r"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.boxes.join(QLatin1Char('/')).toStdString());
    // The row may be captured by reference because the dialog opens and closes inside DAcmb_Click,
    // within the same round of the loop.
    script().onModal(QStringLiteral("HVAC_Daily_Add"), [&row, this](QDialog& d) {
      auto& f = static_cast<HVAC_Daily_Add&>(d);
      QLineEdit* boxes[] = {f.Text1, f.Text2, f.Text3, f.Text4};
      for (int i = 0; i < 4; ++i) boxes[i]->setText(row.boxes[i]);
      script().answerMessage(Dialogs::vbOK);
      f.Dop_cmnd1_Click();
      EXPECT_EQ(lastBox().prompt, row.message);
      EXPECT_EQ(lastBox().title, "Daily operating periods - check");
      // The refused dialog is still open and has to be left by its cancel button.
      f.Dop_cmnd2_Click();
    });
    h.DAcmb_Click();
  }
  EXPECT_EQ(h.Combo2->count(), 1);
  // A period may begin on the day after another ends. The five periods follow each other without a
  // gap and cover the whole year.
  addDaily(h, "1", "2", "30", "4");  // the day after the listed period
  addDaily(h, "1", "5", "31", "7");
  addDaily(h, "1", "8", "31", "8");
  addDaily(h, "1", "9", "31", "12");
  EXPECT_EQ(items(*h.Combo2), QStringList({"1/1-31/1", "1/2-30/4", "1/5-31/7", "1/8-31/8", "1/9-31/12"}));
  // The limit is tested before the dialog opens, so only the message is scripted.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Max number of daily operating periods reached "));
  h.DAcmb_Click();

  // Each period gets an hourly period of its own, then period 2 of 5 goes.
  for (int p = 0; p < 5; ++p) {
    h.Combo2->setCurrentIndex(p);
    // Period 1 gets hour 1, period 2 hour 2 and so on, so the hour in the grid tells which
    // period's data is shown.
    addPeriod(h, {QString::number(p + 1), QString::number(p + 1)});
  }
  h.Combo2->setCurrentIndex(1);
  // The later periods move up together with their hourly data: after period 2 is gone, list row 1
  // must show 03-03, the hour given to period 3.
  h.DDcmb_Click();
  EXPECT_EQ(items(*h.Combo2), QStringList({"1/1-31/1", "1/5-31/7", "1/8-31/8", "1/9-31/12"}));
  // Periods count from 1 while list rows count from 0, so this is the first row.
  EXPECT_EQ(h.Cur_Daily_Period, 1);
  EXPECT_EQ(hours(h).last(), "01-01");
  h.Combo2->setCurrentIndex(1);
  EXPECT_EQ(hours(h).last(), "03-03");
}

TEST_F(HvacTest, TheInternalLoadsFileIsChosenAndChecked) {
  // The two extensions differ in case, and the chooser must list both files.
  testenv::writeRaw(caseFile("office.ILD"), "x");
  testenv::writeRaw(caseFile("other.ild"), "x");
  HVAC& h = open();
  script().onModal(QStringLiteral("ChooseF_ILD"), [](QDialog& d) {
    auto& f = static_cast<ChooseF_ILD&>(d);
    ASSERT_EQ(f.File1->count(), 2);
    f.File1->setCurrentRow(0);
    f.File1_Click();
    f.IFOK_Click();
  });
  // Ticking the box opens the chooser at once, inside this call, so its script has to be queued
  // first.
  h.IDLcheck->setChecked(true);
  const QString chosen = QString::fromStdString((fs::path(TORVE1::CasePath) / "office.ILD").string());
  EXPECT_EQ(h.ILDName->text(), chosen);
  EXPECT_TRUE(h.CheckILD());
  // The chooser offers other.ild as well, and OK takes it.
  script().onModal(QStringLiteral("ChooseF_ILD"), [](QDialog& d) {
    auto& f = static_cast<ChooseF_ILD&>(d);
    // The row is made current without File1_Click this time, and OK has to take it all the same.
    f.File1->setCurrentRow(1);
    f.IFOK_Click();
  });
  // Setting a ticked box to ticked emits no signal, so it is unticked first to make the chooser
  // open again.
  h.IDLcheck->setChecked(false);
  h.IDLcheck->setChecked(true);
  EXPECT_EQ(h.ILDName->text(), QString::fromStdString((fs::path(TORVE1::CasePath) / "other.ild").string()));
  EXPECT_TRUE(h.CheckILD());
  h.ILDName->setText(QString::fromStdString((fs::path(TORVE1::CasePath) / "other.txt").string()));
  script().answerMessage(Dialogs::vbOK);
  EXPECT_FALSE(h.CheckILD());
  EXPECT_EQ(lastBox().prompt, "No ILD type file given !\r");
  EXPECT_EQ(lastBox().title, "HVAC chcek");
  // A name of blanks counts as none and therefore fails both tests, the one for a name and the one
  // for the extension.
  h.ILDName->setText("  ");
  script().answerMessage(Dialogs::vbOK);
  // OK runs the same check before it writes, and a failed check keeps the form open.
  h.Scmd1_Click();
  EXPECT_EQ(lastBox().prompt, "No ILD file given !\rNo ILD type file given !\r");
  EXPECT_TRUE(HVAC::IsLoaded());
  // Unticked, the name is emptied and not examined.
  h.IDLcheck->setChecked(false);
  EXPECT_EQ(h.ILDName->text(), "");
  h.ILDName->setText("  anything ");
  EXPECT_TRUE(h.CheckILD());
  // Cancel in the chooser unticks the box and empties the name.
  script().onModal(QStringLiteral("ChooseF_ILD"), [](QDialog& d) {
    auto& f = static_cast<ChooseF_ILD&>(d);
    f.File1->setCurrentRow(1);
    // The row has been picked before the cancel, so the choice already made has to be dropped as
    // well.
    f.File1_Click();
    f.IFCA_Click();
  });
  h.IDLcheck->setChecked(true);
  EXPECT_FALSE(h.IDLcheck->isChecked());
  EXPECT_EQ(h.ILDName->text(), "");
  h.ILDName->setText(" kept name ");
  h.Scmd1_Click();
  // The name is stored even with the box unticked: its outer blanks are cut off and it goes on the
  // second line of the file.
  EXPECT_EQ(testenv::readLines(caseFile("HVAC_Cal.Inp")).at(1), "kept name\t");
}

TEST_F(HvacTest, CancelAsksAndAShortCalendarIsNamedWithItsLine) {
  HVAC& h = open();
  addSchedule(h, QStringLiteral("S"));
  // No is also the default button, so the form and its schedule must outlast this first question.
  script().answerMessage(Dialogs::vbNo, QStringLiteral("Do you want to cancel ?"));
  h.Scmd2_Click();
  EXPECT_EQ(lastBox().title, "HVAC - Cancel");
  EXPECT_EQ(lastBox().style, Dialogs::vbYesNo + Dialogs::vbQuestion + Dialogs::vbDefaultButton2);
  EXPECT_TRUE(HVAC::IsLoaded());
  EXPECT_EQ(h.Combo1->count(), 1);
  script().answerMessage(Dialogs::vbYes, QStringLiteral("Do you want to cancel ?"));
  h.Scmd2_Click();
  EXPECT_FALSE(HVAC::IsLoaded());
  // Cancelling writes no calendar and sets no mark in THERMAL.INP.
  EXPECT_FALSE(exists("HVAC_Cal.Inp"));
  EXPECT_EQ(read("THERMAL.INP"), "------\r\n");

  const std::string base = testenv::readRaw(kBaseCalendar);
  const std::string cut = base.substr(0, base.find("Variabel"));
  testenv::writeRaw(caseFile("HVAC_Cal.Inp"), cut);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("line 51: the file ends where the name of schedule 2"));
  HVAC& again = open();
  EXPECT_NE(lastBox().prompt.indexOf(QString::fromStdString(caseFile("HVAC_Cal.Inp").string())), -1);
  // What was read before the end stays usable. The third line still announces two schedules, so
  // the second is listed with a blank for its name.
  EXPECT_EQ(items(*again.Combo1), QStringList({"Helkonditionerat rum 21 °C", " "}));
  EXPECT_EQ(read("HVAC_Cal.Inp"), cut);
}

TEST_F(HvacTest, AnActiveScheduleOutsideZeroToFourIsNamedAndTheFileWaitsForOk) {
  const std::string base = testenv::readRaw(kBaseCalendar);
  // One value above the range, one below it, a fraction and a text that is no number at all.
  for (const char* active : {"7", "-1", "2.5", "x"}) {
    SCOPED_TRACE(active);
    std::string file = base;
    file.replace(file.find(" 2\t 1\t 2"), 7, std::string(" 2\t") + active + "\t 2");
    testenv::writeRaw(caseFile("HVAC_Cal.Inp"), file);
    script().answerMessage(Dialogs::vbOK, QStringLiteral("line 3: the active schedule"));
    HVAC& h = open();
    EXPECT_NE(lastBox().prompt.indexOf(QStringLiteral("line 3: the active schedule \"%1\" is not a whole number from 0 to 4")
                                           .arg(QString::fromLatin1(active))),
              -1)
        << lastBox().prompt.toStdString();
    EXPECT_EQ(h.Active_ListIndex_Combo1, -1);  // no schedule shown
    EXPECT_EQ(read("HVAC_Cal.Inp"), file);     // reading changes nothing
    script().answerMessage(Dialogs::vbYes, QStringLiteral("Do you want to cancel ?"));
    // Cancelling closes the form, so the next round loads it anew and reads the next file.
    h.Scmd2_Click();
    EXPECT_EQ(read("HVAC_Cal.Inp"), file);
  }
  // Confirmed by OK, the calendar is written with no active schedule.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("line 3: the active schedule"));
  HVAC& h = open();
  h.Scmd1_Click();
  EXPECT_EQ(testenv::readLines(caseFile("HVAC_Cal.Inp"))[2], " 2\t 0\t 2");
}

TEST_F(HvacTest, TheFormHasItsDesignedPlacesAndItsCloseBoxDiscards) {
  testenv::writeRaw(caseFile("HVAC_Cal.Inp"), testenv::readRaw(kBaseCalendar));
  HVAC& h = open();
  // The design measures are in twips and are converted with the same function the expectations
  // use, so rounding cannot make them differ.
  EXPECT_EQ(h.size(), QSize(twipsToPixels(8415), twipsToPixels(5880)));
  const int widths[] = {600, 1170, 1200, 950, 1200, 900, 1300};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(h.HVACGRID1->columnWidth(c), twipsToPixels(widths[c])) << "column " << c;
  // Left and top in twips of the controls that share or neighbour a place.
  const std::pair<QWidget*, QPoint> places[] = {
      {h.Week, {2640, 2160}},   {h.Combo5, {2640, 2400}},   {h.Daily, {2640, 2160}},    {h.Combo2, {2640, 2400}},
      {h.DAcmb, {2640, 2760}},  {h.DDcmb, {3360, 2760}},    {h.HVACGRID1, {480, 3480}}, {h.Shcmb1, {480, 5040}},
      {h.IDLcheck, {2880, 5040}}, {h.IDLChecktext, {3120, 5040}}, {h.ILDName, {4680, 5040}}, {h.Scmd1, {240, 5400}}};
  for (const auto& [control, twips] : places)
    EXPECT_EQ(control->pos(), QPoint(twipsToPixels(twips.x()), twipsToPixels(twips.y()))) << control->objectName().toStdString();
  EXPECT_EQ(h.HVACGRID1->height(), twipsToPixels(1575));
  EXPECT_TRUE(h.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(h.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  // The close box leaves without a question and without writing.
  addSchedule(h, QStringLiteral("Extra"));
  // The count of boxes shown so far is compared after closing; an equal number means that no
  // question was asked.
  const std::size_t boxes = script().shown().size();
  h.show();
  h.close();
  EXPECT_FALSE(HVAC::IsLoaded());
  EXPECT_EQ(script().shown().size(), boxes);
  EXPECT_EQ(read("HVAC_Cal.Inp"), testenv::readRaw(kBaseCalendar));
}

TEST_F(HvacTest, PicturesOfTheFormAndItsDialogs) {
  testenv::writeRaw(caseFile("HVAC_Cal.Inp"), testenv::readRaw(kBaseCalendar));
  HVAC& h = open();
  // The weekdays of schedule 2 have three hourly periods, so the picture shows a partly filled
  // grid.
  h.Combo1->setCurrentIndex(1);
  h.Combo5->setCurrentIndex(1);
  h.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(h.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/hvac_form.png")));
  corvane::test::ExpectSoundLayout(h, "hvac_form.png");
  // Volume 2 is switched to the daily type so that the handlers for the other set of controls run
  // as well.
  h.Combo3->setCurrentIndex(1);
  h.Combo4->setCurrentIndex(1);
  QCoreApplication::processEvents();
  h.hide();
  // The dialogs are shown without exec(), so the call returns at once and the events needed for
  // painting are processed by hand.
  const auto picture = [](QDialog& d, const char* file) {
    d.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.grab().save(QString::fromLatin1(CORVANE_BINARY_DIR "/") + QString::fromLatin1(file)));
    corvane::test::ExpectSoundLayout(d, file);
    d.hide();
  };
  // Loaded directly, the dialog has no marked period behind it, so some boxes are filled here for
  // the picture.
  HVAC_Grid1_Input& hourly = HVAC_Grid1_Input::Load();
  hourly.Text1->setText("09");
  hourly.Text2->setText("17");
  hourly.Text5->setText("21");
  picture(hourly, "hvac_hourly_dialog.png");
  HVAC_Daily_Add& daily = HVAC_Daily_Add::Load();
  daily.Text1->setText("1");
  daily.Text2->setText("5");
  picture(daily, "hvac_daily_dialog.png");
  picture(HVAC_Schedule_Add::Load(), "hvac_schedule_add_dialog.png");
  picture(HVAC_Schedule_Copy::Load(), "hvac_schedule_copy_dialog.png");
  // The files have to exist before the chooser is loaded, so that its list has something to show.
  testenv::writeRaw(caseFile("office.ILD"), "x");
  testenv::writeRaw(caseFile("weekend.ILD"), "x");
  picture(ChooseF_ILD::Load(), "hvac_ild_dialog.png");
  // The main form is opened and unloaded through functions passed in, while the dialogs below are
  // given only by their type.
  corvane::test::ExpectSoundLayoutInBothLanguages([&]() -> QWidget& { return open(); }, [] { HVAC::Unload(); }, "hvac_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<HVAC_Grid1_Input>("hvac_hourly_dialog.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<HVAC_Daily_Add>("hvac_daily_dialog.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<HVAC_Schedule_Add>("hvac_schedule_add_dialog.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<HVAC_Schedule_Copy>("hvac_schedule_copy_dialog.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<ChooseF_ILD>("hvac_ild_dialog.png");
}

}  // namespace
