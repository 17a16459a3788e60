// The schedule editor Schedules_Control: opening, switching schedules and
// sets with their checks, the function grids' keys and marks, the checks'
// reports, the structure operations with the name dialog, the monthly
// intervals, OK, Cancel and the switch, and a picture of the editor.
#include "layout_check.h"
#include "climate/daynight.h"
#include "climate/schedulelib.h"
#include "climate/schedulescontrol.h"

#include "controls_fixture.h"
#include "foundation/flexgrid.h"
#include "foundation/language.h"
#include "platform/helpviewer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using controltest::ControlsTest;
using testenv::readLines;
using testenv::writeRaw;

// A set of a library written by the tests: its intervals and, for day type 1,
// the G values of function 1 (value 1 the mark, value 2 the G>Gset level).
struct SetSpec {
  std::string name;
  std::vector<std::string> intervals;
  // Being the last member with a default, the level can be left out of a braces list: {"GroupA",
  // {"01-12"}} gets 200, while {"Summer", {"04-09"}, "150"} sets its own.
  std::string level = "200";
};

class EditorTest : public ControlsTest {
 protected:
  void TearDown() override {
    // The forms are reached through static Load and Unload functions, so one left open by a failed
    // test would still be loaded in the next. The dialogs go first, then the editor, and the
    // library window last.
    for (auto unload : {&Cntrl_Schedule_Add::Unload, &HVAC_Monthly_Add::Unload, &ListOfMonthly::Unload,
                        &DT_Schedule_Add::Unload, &DayTuimeNightTime::Unload, &Schedules_Control::Unload,
                        &SchedulesFiles::Unload, &ScheduleLib::Unload})
      unload();
    // Qt handles deferred deletions in its event loop, which these tests do not run for long.
    // Sending the events here destroys the forms before the base class tears down what they were
    // using.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ControlsTest::TearDown();
  }

  // Writes TotControl.dat holding the schedules, in slot order.
  void writeLibrary(const std::vector<std::pair<std::string, std::vector<SetSpec>>>& schedules) {
    Controls::ScheduleLibrary lib;
    Controls::ResetLibrary(lib, true);
    int s = 0;
    for (const auto& [name, sets] : schedules) {
      // Slots count from 1, so the counter is raised before use. The order of the argument
      // therefore fixes the slot numbers that tests check later, while the lists in the editor are
      // alphabetical.
      Controls::Schedule& schedule = lib.schedule(++s);
      schedule.name = name;
      int k = 0;
      for (const SetSpec& spec : sets) {
        Controls::ScheduleSet& set = schedule.set(++k);
        set.name = spec.name;
        set.intervalCount = static_cast<int>(spec.intervals.size());
        for (std::size_t i = 0; i < spec.intervals.size(); ++i) set.intervals[i + 1] = spec.intervals[i];
        // Both day types are filled because the editor's check refuses a set in which either
        // function grid is empty. Tests that switch schedules without a message depend on this.
        for (int d = 1; d <= 2; ++d) {
          // The stored array is indexed by function, then value, which is the reverse of the
          // grid's row and column. The mark is value 1 here but is shown as an X in row 11, while
          // value 2 appears in row 2.
          set.dayTypes[d].g[1][1] = "1";
          set.dayTypes[d].g[1][2] = spec.level;
        }
      }
    }
    writeRaw(library / "TotControl.dat", platform::joinLinesCrlf(Controls::LibraryFileLines(lib, "01-01-2026 00:00:00")));
  }

  static QStringList items(const QComboBox& list) {
    QStringList all;
    for (int i = 0; i < list.count(); ++i) all << list.itemText(i);
    return all;
  }

  // Types the characters into the cell (row, col) of the grid.
  static void type(FlexGrid& grid, int row, int col, const std::string& keys) {
    // The keys go straight to the editor's key function, without Qt key events, and act on the
    // current cell, so row and column must be set first. An empty string only selects the cell.
    // The cast keeps characters above 127 from becoming negative.
    grid.setRow(row);
    grid.setCol(col);
    for (char ch : keys) Controls::GridKeyPress(grid, static_cast<unsigned char>(ch));
  }

  // The name dialog's next showing answers with the name.
  void answerName(const QString& name) {
    // The answer is queued and runs when the dialog opens, so this must be called before the click
    // that opens it. The name is captured by value because the function has returned by then.
    script().onModal(QStringLiteral("Cntrl_Schedule_Add"), [name](QDialog& d) {
      auto& dialog = static_cast<Cntrl_Schedule_Add&>(d);
      dialog.Text1->setText(name);
      dialog.HSAO_Click();
    });
  }

  Controls::ShownSchedule validShown() {
    Controls::ShownSchedule s{"Default", "GroupA", "01-12", {}};
    // This is the least that passes mode 1: an interval and one value in each function grid. Here
    // the indices are day type, row, column, so g[1][2][1] is the G>Gset cell of function 1 by
    // day. Tests start from this and spoil one thing at a time.
    s.shown.monthly = {"01-12"};
    s.shown.g[1][2][1] = "200";
    s.shown.g[2][2][1] = "200";
    return s;
  }
};

// ---- Opening and selection -------------------------------------------------------

TEST_F(EditorTest, OpeningShowsTheAlphabeticallyFirstScheduleAndItsFirstSet) {
  // Office is written to slot 1 and Default to slot 2, so the expected lists show that the order
  // comes from the names and not from the slots.
  writeLibrary({{"Office", {{"Winter", {"01-03", "10-12"}}, {"Summer", {"04-09"}, "150"}}},
                {"Default", {{"GroupA", {"01-12"}}}}});
  Schedules_Control& e = Schedules_Control::Load();
  EXPECT_EQ(items(*e.Schedules), QStringList({"Default", "Office"}));
  EXPECT_EQ(e.Schedules->currentText(), "Default");
  EXPECT_EQ(items(*e.SetOfMonthly), QStringList({"GroupA"}));
  EXPECT_EQ(e.MI->text(), "01-12");
  EXPECT_EQ(e.G[0]->TextMatrix(2, 1), "200");
  EXPECT_EQ(e.G[0]->TextMatrix(11, 1), "X");
  EXPECT_TRUE(e.G[0]->item(11, 1)->font().bold());
  EXPECT_EQ(Controls::EditState, 0);
  EXPECT_EQ(Controls::CurrentSet, "GroupA");
  EXPECT_EQ(e.windowTitle(), text(580) + " " + QString::fromStdString(library.string()));
  EXPECT_EQ(e.ControlOnOff->text(), text(550));
  EXPECT_TRUE(e.S_Active->isHidden());
  EXPECT_EQ(e.Label2->text(), text(545));
  EXPECT_TRUE(e.Copy_Set->isHidden());

  // Another schedule: its first set (alphabetically) with its own values.
  e.Schedules->setCurrentIndex(1);
  EXPECT_TRUE(script().shown().empty()) << "the shown schedule passes its check";
  EXPECT_EQ(items(*e.SetOfMonthly), QStringList({"Summer", "Winter"}));
  EXPECT_EQ(e.MI->text(), "04-09");
  EXPECT_EQ(e.G[0]->TextMatrix(2, 1), "150");
  e.SetOfMonthly->setCurrentIndex(1);
  EXPECT_EQ(e.MI->text(), "01-03, 10-12");
  EXPECT_EQ(e.G[0]->TextMatrix(2, 1), "200");
}

TEST_F(EditorTest, AnActiveControlFileIsShownAndBackedUp) {
  installDefaultLibrary();
  // The control file names the schedule in use on its START SCHEDULE line. Its presence on opening
  // makes the button offer the other action, text 551 in place of 550, and shows the label with
  // the active name.
  writeRaw(controlFile(), "START DAYNIGHT,Default\r\nSTART SCHEDULE,Office\r\n");
  Schedules_Control& e = Schedules_Control::Load();
  EXPECT_FALSE(e.S_Active->isHidden());
  EXPECT_EQ(e.S_Active->text(), text(579) + " Office");
  EXPECT_EQ(e.ControlOnOff->text(), text(551));
  EXPECT_TRUE(fs::exists(library / "Control.datB"));
}

TEST_F(EditorTest, FailedCheckSelectsThePreviousScheduleAgain) {
  // MyOffice comes first and contains Office: the entry found again is the
  // whole name.
  writeLibrary({{"MyOffice", {{"All", {"01-12"}}}}, {"Office", {{"All", {"01-12"}}}}});
  Schedules_Control& e = Schedules_Control::Load();
  e.Schedules->setCurrentIndex(1);
  ASSERT_EQ(Controls::CurrentSchedule, "Office");
  // Clearing empties the shown grids but not the stored set. The next switch therefore fails with
  // text 573, while slot 2 of the library still holds its 200.
  e.Clear_Click();
  // The answer has to be queued before the index changes, because the message box opens inside the
  // handler of that change.
  script().answerMessage(Dialogs::vbOK, text(573));
  e.Schedules->setCurrentIndex(0);
  EXPECT_TRUE(script().allAnswered());
  EXPECT_EQ(e.Schedules->currentText(), "Office");
  EXPECT_EQ(Controls::CurrentSchedule, "Office");
  EXPECT_EQ(script().shown().back().title, text(544));
  EXPECT_TRUE(script().shown().back().prompt.startsWith(text(569) + "\rSchedule \"Office\", set \"All\"\r"));
  EXPECT_EQ(Controls::Library.schedule(2).set(1).dayTypes[1].g[1][2], "200") << "nothing stored";

  // Sets are guarded the same way, and the next switch checks again.
  writeLibrary({{"Year", {{"A", {"01-06"}}, {"B", {"07-12"}}}}});
  // The editor keeps the library it read when it was loaded, so it is unloaded and loaded again to
  // pick up the file just written.
  Schedules_Control::Unload();
  Schedules_Control& f = Schedules_Control::Load();
  f.Clear_Click();
  script().answerMessage(Dialogs::vbOK, text(573));
  f.SetOfMonthly->setCurrentIndex(1);
  EXPECT_EQ(f.SetOfMonthly->currentText(), "A");
  EXPECT_EQ(Controls::SetsClickMode, 1);
  script().answerMessage(Dialogs::vbOK, text(573));
  f.SetOfMonthly->setCurrentIndex(1);
  EXPECT_EQ(f.SetOfMonthly->currentText(), "A");
}

TEST_F(EditorTest, SwitchingStoresTheSetLeftAndShowsTheModelsValues) {
  writeLibrary({{"Year", {{"A", {"01-06"}}, {"B", {"07-12"}}}}});
  Schedules_Control& e = Schedules_Control::Load();
  // The cell in row 3, column 2 is stored as g[2][3]: function 2, value 3. Typing changes the grid
  // only, and the value reaches the library when the set is left.
  type(*e.G[0], 3, 2, "55");
  e.SetOfMonthly->setCurrentIndex(1);
  EXPECT_EQ(e.G[0]->TextMatrix(3, 2), "");
  EXPECT_EQ(Controls::Library.schedule(1).set(1).dayTypes[1].g[2][3], "55");
  e.SetOfMonthly->setCurrentIndex(0);
  EXPECT_EQ(e.G[0]->TextMatrix(3, 2), "55");
}

// ---- Grids ----------------------------------------------------------------------------

TEST_F(EditorTest, TypedCellsAndTheirStoredForm) {
  installDefaultLibrary();
  Schedules_Control& e = Schedules_Control::Load();
  FlexGrid& g = *e.G[0];
  // Row 10 takes hours and accepts a "-" between numbers. The cell keeps the text as typed, and
  // the two-digit form "08-17" appears only in the stored values checked at the end.
  type(g, 10, 3, "8-17");
  EXPECT_EQ(g.TextMatrix(10, 3), "8-17");
  // After Right the first digit replaces the text; after Up it is appended.
  type(g, 4, 3, "20");
  // The numbers are key codes: 39 is Right, 38 Up, 33 Page Up and 46 Delete. In GridKeyPress, 8 is
  // Backspace.
  Controls::GridKeyDown(g, 39);
  Controls::GridKeyPress(g, '5');
  EXPECT_EQ(g.TextMatrix(4, 3), "5");
  type(g, 5, 3, "20");
  Controls::GridKeyDown(g, 38);
  Controls::GridKeyPress(g, '5');
  EXPECT_EQ(g.TextMatrix(5, 3), "205");
  type(g, 6, 3, "120");
  Controls::GridKeyPress(g, 8);
  EXPECT_EQ(g.TextMatrix(6, 3), "12");
  type(g, 7, 3, "");
  // Backspace in an empty cell does nothing, and a letter is ignored, so the cell stays empty
  // after both.
  Controls::GridKeyPress(g, 8);
  Controls::GridKeyPress(g, 'a');
  EXPECT_EQ(g.TextMatrix(7, 3), "");
  // Rows 0 and 1 and column 0 take no key; Page Up leads there.
  type(g, 1, 3, "9");
  type(g, 4, 0, "9");
  EXPECT_EQ(g.TextMatrix(1, 3), " 3");
  EXPECT_EQ(g.TextMatrix(4, 0), "Ti>Tset");
  g.setRow(4);
  g.setCol(3);
  Controls::GridKeyDown(g, 33);
  EXPECT_EQ(g.Row(), 1);
  // G1: no "-" in the number row; a blank there empties the mark below.
  FlexGrid& g1 = *e.G1[0];
  type(g1, 11, 2, "3-");
  EXPECT_EQ(g1.TextMatrix(11, 2), "3");
  // A mark is only accepted for a column with a value and a number. The 3 typed above and this 1
  // are what let the double click set the X that the blank then clears.
  type(g1, 2, 2, "1");
  g1.setRow(12);
  Controls::GridDblClick(1, g1);
  EXPECT_EQ(g1.TextMatrix(12, 2), "X");
  type(g1, 11, 2, " ");
  EXPECT_EQ(g1.TextMatrix(11, 2), "");
  EXPECT_EQ(g1.TextMatrix(12, 2), "");
  type(g1, 12, 2, "4");
  EXPECT_EQ(g1.TextMatrix(12, 2), "") << "the mark row of G1 takes no key";

  script().answerMessage(Dialogs::vbOK, text(575));
  // The text is put in directly and then set back to the 205 typed before, so that OK below meets
  // only valid cells.
  e.G[0]->setTextMatrix(5, 3, "5-");
  EXPECT_FALSE(e.CheckSchedule(1));
  e.G[0]->setTextMatrix(5, 3, "205");
  e.Ok_Click();
  EXPECT_FALSE(Schedules_Control::IsLoaded());
  const Controls::DayTypeValues& stored = Controls::Library.schedule(1).set(1).dayTypes[1];
  // OK stores column 3 as function 3. The hours are padded to two digits, and cells that were
  // edited hold their last text: "5" replaced the 20, and 120 lost its final digit.
  EXPECT_EQ(stored.g[3][10], "08-17");
  EXPECT_EQ(stored.g[3][4], "5");
  EXPECT_EQ(stored.g[3][6], "12");
  const auto lines = readLines(library / "TotControl.dat");
  // The line lists values 1 to 10 of function 3. The mark and values 2 and 3 are empty, values 4
  // to 6 are 5, 205 and 12, three empty ones follow, and the hours close the line.
  EXPECT_NE(std::find(lines.begin(), lines.end(), ",,,5,205,12,,,,08-17"), lines.end());
}

TEST_F(EditorTest, KeysDoNothingWhileNoSetIsShown) {
  // A schedule without sets, as a library written by hand may hold.
  writeLibrary({{"Year", {{"A", {"01-12"}}}}});
  // The schedule is added after the complete file with a set count of 0. "Empty" sorts before
  // "Year", so the editor opens on it.
  writeRaw(library / "TotControl.dat",
           testenv::readRaw(library / "TotControl.dat") + "START SCHEDULE,Empty\r\n 0\r\nEND SCHEDULE,Empty\r\n");
  Schedules_Control& e = Schedules_Control::Load();
  ASSERT_EQ(e.Schedules->currentText(), "Empty");
  EXPECT_EQ(e.SetOfMonthly->count(), 0);
  EXPECT_EQ(e.MI->text(), "");
  type(*e.G[0], 3, 2, "5");
  EXPECT_EQ(e.G[0]->TextMatrix(3, 2), "");
  // Leaving it is refused by the check, which asks for a set.
  script().answerMessage(Dialogs::vbOK, text(545) + " " + text(556));
  e.Schedules->setCurrentIndex(1);
  EXPECT_EQ(e.Schedules->currentText(), "Empty");
}

TEST_F(EditorTest, DoubleClickIncludesOnlyAFunctionWithValues) {
  installDefaultLibrary();
  Schedules_Control& e = Schedules_Control::Load();
  FlexGrid& g = *e.G[0];
  g.setRow(11);
  g.setCol(4);
  // The first argument tells which kind of grid is meant: 0 for G, with its mark in row 11, and 1
  // for G1, with its mark in row 12.
  Controls::GridDblClick(0, g);
  EXPECT_EQ(g.TextMatrix(11, 4), "") << "no value in the column";
  g.setTextMatrix(6, 4, "18");
  g.setRow(6);
  Controls::GridDblClick(0, g);
  EXPECT_EQ(g.TextMatrix(6, 4), "18") << "outside the mark row nothing changes";
  g.setRow(11);
  Controls::GridDblClick(0, g);
  EXPECT_EQ(g.TextMatrix(11, 4), "X");
  EXPECT_TRUE(g.item(11, 4)->font().bold());
  EXPECT_EQ(g.item(11, 4)->foreground().color(), QColor(250, 140, 140));
  // A second double click takes the mark off again, and the bold font goes with it.
  Controls::GridDblClick(0, g);
  EXPECT_EQ(g.TextMatrix(11, 4), "");
  EXPECT_FALSE(g.item(11, 4)->font().bold());
  // G1 needs its number.
  FlexGrid& g1 = *e.G1[1];
  g1.setTextMatrix(3, 1, "10");
  g1.setRow(12);
  g1.setCol(1);
  // Column 1 has the value 10 but no number in row 11 yet, so the click is refused. With the
  // number 2 entered, the same click sets the mark.
  Controls::GridDblClick(1, g1);
  EXPECT_EQ(g1.TextMatrix(12, 1), "");
  g1.setTextMatrix(11, 1, "2");
  Controls::GridDblClick(1, g1);
  EXPECT_EQ(g1.TextMatrix(12, 1), "X");
  // Delete in the number row empties the mark as well.
  g1.setRow(11);
  Controls::GridKeyDown(g1, 46);
  EXPECT_EQ(g1.TextMatrix(11, 1), "");
  EXPECT_EQ(g1.TextMatrix(12, 1), "");
  EXPECT_EQ(g1.Row(), 11);
}

// ---- Checks ---------------------------------------------------------------------------

TEST_F(EditorTest, ValueKinds) {
  // A threshold is a whole number with at most one "-", in front of it. The first entry is spelled
  // std::pair so that the compiler can work out the type of the list from it.
  for (auto [value, threshold] : {std::pair{"-5", true}, {"120", true}, {"5-", false}, {"--5", false}, {"1-2", false}})
    EXPECT_EQ(Controls::IsThresholdValue(value), threshold) << value;
  // This test looks only at order: "8-17-20" passes here, as the hours rise. The report applies a
  // stricter rule and refuses "3-5-20" and hours above 24, so this function alone does not decide
  // whether a cell is valid.
  for (auto [value, ascending] : {std::pair{"8-17", true}, {"08-08", true}, {"8-17-20", true}, {" 8-17 ", true},
                                  {"17-8", false}, {"-8", false}, {"8-", false}, {"8", false}})
    EXPECT_EQ(Controls::IsAscendingRange(value), ascending) << value;
  // An empty number is accepted because a column need not be used. Otherwise the value must be 1
  // to 10, and leading zeros do not matter, so "007" counts as 7.
  for (auto [value, number] : {std::pair{"", true}, {"1", true}, {"10", true}, {"007", true}, {"0", false},
                               {"00", false}, {"11", false}, {"3-", false}})
    EXPECT_EQ(Controls::IsG1Number(value), number) << value;
}

TEST_F(EditorTest, ReportsOfTheChecks) {
  installDefaultLibrary();
  bool ok = false;
  // The installed library has to be in the model before the report runs, since the coverage part
  // below takes the other set of Office from it.
  Controls::ReadLibrary(ok);
  const QString cr = QStringLiteral("\r");
  const QString wd = text(547), we = text(548);
  // Every wrong cell is named with what the engines read in its place.
  const QString tr = QStringLiteral(" (a whole number from -9999999 to 9999999)");
  const QString ir = QStringLiteral(" (two hours from 0 to 24 joined by \"-\", the first not after the last, such as 08-17)");

  Controls::ShownSchedule s = validShown();
  // The report is a plain string, and an empty one means that the check passed. The mode chooses
  // what is looked at: 1 includes the set name, 2 leaves it out and 3 is used for the coverage of
  // the months.
  EXPECT_EQ(Controls::ScheduleReport(s, 1), "");

  // No set named and no interval: two lines.
  s.set = "";
  s.mi = "";
  EXPECT_EQ(Controls::ScheduleReport(s, 1), text(545) + " " + text(556) + cr + text(546) + " " + text(556) + cr);
  EXPECT_EQ(Controls::ScheduleReport(s, 2), text(546) + " " + text(556) + cr) << "mode 2 needs no set name";

  // Both function grids empty: 573 alone, the rest is not looked at.
  s = validShown();
  s.shown.g[1][2][1] = s.shown.g[2][2][1] = "";
  s.shown.g1[1][12][1] = "X";
  EXPECT_EQ(Controls::ScheduleReport(s, 1), text(573) + cr);

  // A wrong threshold in G(0), G(1) empty: 575 naming the cell, an empty line, 574.
  s = validShown();
  // Row 3 is the G<Gset value and column 2 is function 2, which is how the message names the cell.
  s.shown.g[1][3][2] = "5-";
  s.shown.g[2][2][1] = "";
  EXPECT_EQ(Controls::ScheduleReport(s, 1), text(575) + cr + "  " + wd + ", function 2, G<Gset: 5-" + tr + cr + cr + text(574) + cr);

  // What the engines would stop on or read otherwise: a lone "-", a number
  // beyond their set values, hours that do not fit their columns.
  for (auto [row, value] : {std::pair{3, "-"}, {3, "10000000"}, {10, "100-200"}, {10, "3-5-20"}, {10, "20-25"}}) {
    s = validShown();
    s.shown.g[2][row][4] = value;
    EXPECT_EQ(Controls::ScheduleReport(s, 1), text(575) + cr + "  " + we + ", function 4, " +
                                                  (row == 3 ? QStringLiteral("G<Gset") : text(565)) + ": " + value +
                                                  (row == 3 ? tr : ir) + cr + cr)
        << value;
  }

  // Wrong values in both grids: 575 once, every cell named under it.
  s = validShown();
  s.shown.g[1][10][1] = "17-8";
  s.shown.g[2][4][3] = "1-2";
  EXPECT_EQ(Controls::ScheduleReport(s, 1), text(575) + cr + "  " + wd + ", function 1, " + text(565) + ": 17-8" + ir + cr +
                                                "  " + we + ", function 3, Ti>Tset: 1-2" + tr + cr + cr);

  // Second grids.
  s = validShown();
  s.shown.g1[2][12][4] = "X";
  EXPECT_EQ(Controls::ScheduleReport(s, 1), text(614) + cr + "  " + we + ", column 4: included without a number" + cr);
  // The three steps follow one column: a mark without a number, then with a number but without
  // values, and then accepted once column 1 holds a value. A value further left is enough for
  // column 4.
  s.shown.g1[2][11][4] = "3";
  EXPECT_EQ(Controls::ScheduleReport(s, 1), text(614) + cr + "  " + we + ", column 4: included without values" + cr);
  s.shown.g1[2][2][1] = "10";
  EXPECT_EQ(Controls::ScheduleReport(s, 1), "") << "a value in a column to its left counts";
  // The limits are tried on both sides: 0 and 11 are refused and 10 passes. No mark is set, so the
  // number is checked even for a column that is not included.
  for (auto [number, fails] : {std::pair{"0", true}, {"11", true}, {"10", false}}) {
    s = validShown();
    s.shown.g1[1][11][5] = number;
    EXPECT_EQ(Controls::ScheduleReport(s, 1),
              fails ? text(570) + cr + "  " + wd + ", column 5, " + text(568) + ": " + number + cr : QString())
        << number;
  }
  s = validShown();
  s.shown.g1[1][10][1] = "17-8";
  s.shown.g1[2][10][2] = "9-3";
  EXPECT_EQ(Controls::ScheduleReport(s, 1), text(572) + cr + "  " + wd + ", column 1, " + text(567) + ": 17-8" + ir + cr +
                                                "  " + we + ", column 2, " + text(567) + ": 9-3" + ir + cr);
  s = validShown();
  s.shown.g1[1][2][1] = "-";
  s.shown.g1[1][10][1] = "";
  EXPECT_EQ(Controls::ScheduleReport(s, 1), text(613) + cr + "  " + wd + ", column 1, G>Gset: -" + tr + cr);
  s = validShown();
  s.shown.g1[1][11][1] = "5.5";  // read from a library, not typed
  EXPECT_EQ(Controls::ScheduleReport(s, 1), text(570) + cr + "  " + wd + ", column 1, " + text(568) + ": 5.5" + cr);

  // Month coverage counts the shown set from the editor, the others from
  // the model.
  s = validShown();
  s.schedule = "Office";
  s.set = "Summer";
  // Stored Winter covers 1 to 3 and 10 to 12, so a shown Summer of 04-09 completes the year. Cut
  // to 04-06, it leaves 7, 8 and 9 open, although the stored Summer would have covered them.
  s.shown.monthly = {"04-09"};
  EXPECT_EQ(Controls::ScheduleReport(s, 3), "");
  s.shown.monthly = {"04-06"};
  EXPECT_EQ(Controls::ScheduleReport(s, 3), text(594) + "\r 7, 8, 9");
  s.set = "Winter";
  // Winter as shown covers 1 to 6 and stored Summer 4 to 9. That makes twelve counted months, but
  // 4 to 6 are counted twice and 10 to 12 not at all, so a sum would not find it.
  s.shown.monthly = {"01-06"};
  EXPECT_EQ(Controls::ScheduleReport(s, 3), text(594) + "\r 10, 11, 12\rCovered more than once: 4, 5, 6")
      << "twelve counts with a gap and an overlap do not pass";
  s.shown.monthly = {"01-05", "10-12"};
  EXPECT_EQ(Controls::ScheduleReport(s, 3), text(594) + "\r\rCovered more than once: 4, 5");
  // A schedule that is not in the model has no other sets to count, so the months 7 to 12 are all
  // reported as open.
  s.schedule = "New";
  s.set = "A";
  s.shown.monthly = {"01-06"};
  EXPECT_EQ(Controls::ScheduleReport(s, 3), text(594) + "\r 7, 8, 9, 10, 11, 12");
}

TEST_F(EditorTest, TheSwitchChecksCoverageThenTheSchedule) {
  writeLibrary({{"Year", {{"A", {"01-06"}}}}});
  Schedules_Control& e = Schedules_Control::Load();
  e.Clear_Click();
  // Both checks report before the switch gives up, and the queue fixes the order: the open months
  // first, then the empty grids. Set A covers only half the year, and clearing adds the second
  // failure.
  script().answerMessage(Dialogs::vbOK, text(594) + "\r 7, 8, 9, 10, 11, 12");
  script().answerMessage(Dialogs::vbOK, text(573));
  e.ControlOnOff->click();
  EXPECT_TRUE(script().allAnswered());
  EXPECT_FALSE(fs::exists(controlFile()));
  EXPECT_EQ(e.ControlOnOff->text(), text(550));
}

// ---- Structure operations ----------------------------------------------------------

TEST_F(EditorTest, AddingSchedulesAndSetsWithTheNameDialog) {
  writeLibrary({{"MyOffice", {{"All", {"01-12"}}}}});
  Schedules_Control& e = Schedules_Control::Load();
  // A name in use, in any letter case, is refused for a schedule and a set.
  answerName("myoffice");
  script().answerMessage(Dialogs::vbOK, text(603));
  e.Add_S_Click();
  EXPECT_EQ(e.Schedules->count(), 1);
  answerName("all");
  script().answerMessage(Dialogs::vbOK, QStringLiteral("The schedule \"MyOffice\" holds a set named \"all\" already"));
  e.Add_Set_Click();
  EXPECT_EQ(e.SetOfMonthly->count(), 1);

  // Refused names keep the dialog open with its text selected.
  script().onModal(QStringLiteral("Cntrl_Schedule_Add"), [this](QDialog& d) {
    auto& dialog = static_cast<Cntrl_Schedule_Add&>(d);
    EXPECT_EQ(dialog.windowTitle(), text(544));
    EXPECT_EQ(dialog.Cntrl_Sc_Delete->text(), text(606));
    dialog.Text1->setText("   ");
    dialog.HSAO_Click();
    EXPECT_EQ(script().shown().back().prompt, text(100) + "\r");
    // A blank inside the name is refused with text 607, while the blanks around " Office " further
    // down are dropped and the name is accepted.
    dialog.Text1->setText("My Office");
    dialog.HSAO_Click();
    EXPECT_EQ(script().shown().back().prompt, text(607) + "\r");
    EXPECT_EQ(script().shown().back().title, text(111));
    EXPECT_TRUE(Cntrl_Schedule_Add::IsLoaded());
    EXPECT_EQ(dialog.Text1->selectedText(), "My Office");
    dialog.Text1->setText(" Office ");
    dialog.HSAO_Click();
  });
  // These answers belong to the two refusals inside the callback above. That callback runs only
  // when Add_S_Click opens the dialog, so queuing them here is early enough.
  script().answerMessage(Dialogs::vbOK, text(100));
  script().answerMessage(Dialogs::vbOK, text(607));
  e.Add_S_Click();
  EXPECT_EQ(items(*e.Schedules), QStringList({"MyOffice", "Office"}));
  EXPECT_EQ(e.Schedules->currentText(), "Office");
  EXPECT_EQ(Controls::CurrentSchedule, "Office");
  // The state is -1 while the new schedule has no set to edit, and it returns to 0 once the set
  // "Year" has been added.
  EXPECT_EQ(Controls::EditState, -1);
  EXPECT_EQ(e.SetOfMonthly->count(), 0);
  EXPECT_EQ(e.G[0]->TextMatrix(2, 1), "");

  // Cancel adds no set; a named set is shown empty and can be filled.
  script().onModal(QStringLiteral("Cntrl_Schedule_Add"),
                   [](QDialog& d) { static_cast<Cntrl_Schedule_Add&>(d).HSAC_Click(); });
  e.Add_Set_Click();
  EXPECT_EQ(e.SetOfMonthly->count(), 0);
  answerName("Year");
  e.Add_Set_Click();
  EXPECT_EQ(items(*e.SetOfMonthly), QStringList({"Year"}));
  EXPECT_EQ(Controls::CurrentSet, "Year");
  EXPECT_EQ(Controls::EditState, 0);
  script().onModal(QStringLiteral("HVAC_Monthly_Add"), [](QDialog& d) {
    auto& add = static_cast<HVAC_Monthly_Add&>(d);
    // Only the end month is moved. The start stays at 1, which gives the interval 01-12 for the
    // whole year.
    add.VScroll2->setValue(12);
    add.Command1_Click();
    add.Ok_Click();
  });
  e.Add_M_Click();
  EXPECT_EQ(e.MI->text(), "01-12");
  type(*e.G[0], 2, 1, "300");
  // Both day types need a value. With only the first grid filled, the check would refuse OK and
  // the editor would stay open.
  type(*e.G[1], 2, 1, "300");
  e.Ok_Click();
  ASSERT_FALSE(Schedules_Control::IsLoaded());
  const auto lines = readLines(library / "TotControl.dat");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "START SCHEDULE,Office"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), " 1,01-12"), lines.end());
}

TEST_F(EditorTest, LimitsOfSchedulesSetsAndIntervals) {
  std::vector<std::pair<std::string, std::vector<SetSpec>>> many;
  std::vector<SetSpec> twelve;
  // Each set takes one month, S01 with 01-01 up to S12 with 12-12, so twelve sets fill the
  // schedule without overlapping.
  for (int m = 1; m <= 12; ++m) {
    const std::string mm = (m < 10 ? "0" : "") + std::to_string(m);
    twelve.push_back({"S" + mm, {mm + "-" + mm}});
  }
  // The name "A" sorts before every "B" name, so the schedule with twelve sets is the one shown on
  // opening and is the one Add_Set_Click acts on.
  many.push_back({"A", twelve});
  for (int s = 2; s <= 20; ++s) many.push_back({"B" + std::to_string(s), {{"All", {"01-12"}}}});
  writeLibrary(many);
  Schedules_Control& e = Schedules_Control::Load();
  ASSERT_EQ(e.Schedules->count(), 20);
  // Adding and copying share the limit of 20 and its message. No answer for the name dialog is
  // queued, as the limit is reported without asking for a name.
  for (auto click : {&Schedules_Control::Add_S_Click, &Schedules_Control::Copy_S_Click}) {
    script().answerMessage(Dialogs::vbOK, text(601));
    (e.*click)();
    EXPECT_EQ(script().shown().back().prompt, text(601) + " 20");
    EXPECT_EQ(script().shown().back().title, text(111));
  }
  script().answerMessage(Dialogs::vbOK, text(602));
  e.Add_Set_Click();
  EXPECT_EQ(script().shown().back().prompt, text(602) + " 12");
  EXPECT_EQ(e.Schedules->count(), 20);
  EXPECT_EQ(e.SetOfMonthly->count(), 12);
}

TEST_F(EditorTest, CopiesAndDeletions) {
  writeLibrary({{"Default", {{"GroupA", {"01-12"}}}},
                {"Office", {{"Summer", {"04-09"}, "150"}, {"Winter", {"01-03", "10-12"}}}},
                {"Third", {{"All", {"01-12"}}}}});
  Schedules_Control& e = Schedules_Control::Load();
  e.Schedules->setCurrentIndex(1);
  ASSERT_EQ(Controls::CurrentSchedule, "Office");
  // A copy onto a name in other letter case is refused.
  answerName("office");
  script().answerMessage(Dialogs::vbOK, text(603));
  e.Copy_S_Click();
  EXPECT_EQ(script().shown().back().title, "Copy schedules");
  answerName("Office2");
  e.Copy_S_Click();
  EXPECT_EQ(e.Schedules->currentText(), "Office2");
  EXPECT_EQ(items(*e.SetOfMonthly), QStringList({"Summer", "Winter"}));
  EXPECT_EQ(e.G[0]->TextMatrix(2, 1), "150");
  EXPECT_EQ(Controls::Library.scheduleCount, 4);
  const int copy = Controls::FindSchedule(Controls::Library, "Office2");
  EXPECT_EQ(copy, 4);
  // The copy holds its own sets with every interval, here the second interval of Winter, and it
  // takes the first free slot, 4.
  EXPECT_EQ(Controls::Library.schedule(copy).set(2).intervals[2], "10-12");

  // Default and its GroupA stay.
  e.Schedules->setCurrentIndex(0);
  // Text 604 refuses to delete the schedule Default, and text 605 does the same for its set
  // GroupA. The count of 4 afterwards shows that neither click removed a schedule.
  script().answerMessage(Dialogs::vbOK, text(604));
  e.Delete_S_Click();
  EXPECT_EQ(script().shown().back().title, text(544));
  script().answerMessage(Dialogs::vbOK, text(605));
  e.Delete_Set_Click();
  EXPECT_EQ(script().shown().back().title, "Check");
  EXPECT_EQ(e.Schedules->count(), 4);

  // Deleting Office frees slot 2, which the next new schedule takes.
  e.Schedules->setCurrentIndex(1);
  ASSERT_EQ(e.Schedules->currentText(), "Office");
  e.Delete_S_Click();
  EXPECT_EQ(items(*e.Schedules), QStringList({"Default", "Office2", "Third"}));
  EXPECT_EQ(e.Schedules->currentText(), "Default");
  EXPECT_EQ(Controls::Library.schedule(2).name, "");
  EXPECT_FALSE(Controls::ScheduleExists(Controls::Library, "Office")) << "not given a slot again";
  answerName("Fourth");
  e.Add_S_Click();
  answerName("All");
  e.Add_Set_Click();
  // The new schedule gets an interval and values in both grids because leaving it for Default runs
  // the check, which would otherwise keep it selected.
  script().onModal(QStringLiteral("HVAC_Monthly_Add"), [](QDialog& d) {
    auto& add = static_cast<HVAC_Monthly_Add&>(d);
    add.VScroll2->setValue(12);
    add.Command1_Click();
  });
  e.Add_M_Click();
  type(*e.G[0], 2, 1, "1");
  type(*e.G[1], 2, 1, "1");
  e.Schedules->setCurrentIndex(0);
  EXPECT_EQ(Controls::FindSchedule(Controls::Library, "Fourth"), 2);

  // A set of another schedule than Default may be deleted.
  e.Schedules->setCurrentIndex(2);
  ASSERT_EQ(e.Schedules->currentText(), "Office2");
  e.Delete_Set_Click();
  EXPECT_EQ(items(*e.SetOfMonthly), QStringList({"Winter"}));
  EXPECT_EQ(e.MI->text(), "01-03, 10-12");
  // Deleting Summer leaves its slot blank and does not move Winter into it. Code that walks the
  // sets must expect gaps.
  EXPECT_EQ(Controls::Library.schedule(copy).set(1).name, "");
}

// ---- Monthly intervals ---------------------------------------------------------------

TEST_F(EditorTest, MonthlyIntervalsDoNotOverlapWithinTheSchedule) {
  writeLibrary({{"Year", {{"A", {"01-05"}}, {"B", {"07-12"}}}}});
  Schedules_Control& e = Schedules_Control::Load();
  e.SetOfMonthly->setCurrentIndex(1);
  ASSERT_EQ(e.MI->text(), "07-12");
  script().onModal(QStringLiteral("HVAC_Monthly_Add"), [&](QDialog& d) {
    auto& add = static_cast<HVAC_Monthly_Add&>(d);
    EXPECT_EQ(add.windowTitle(), text(546));
    EXPECT_EQ(add.MonthStart->text(), " 1");
    // The bars keep the start at or before the end.
    add.VScroll2->setValue(5);
    add.VScroll1->setValue(9);
    EXPECT_EQ(add.VScroll1->value(), 5);
    EXPECT_EQ(add.MonthStart->text(), " 5");
    add.VScroll2->setValue(3);
    EXPECT_EQ(add.VScroll2->value(), 5);
    // The interval 04-06 meets months 4 and 5 of set A, so it is refused although A is not the set
    // shown. Month 6 is free, and the message names only the two that clash.
    add.VScroll1->setValue(4);
    add.VScroll2->setValue(6);
    add.Command1_Click();
    EXPECT_EQ(script().shown().back().prompt, text(609) + " 4, 5,");
    EXPECT_EQ(script().shown().back().title, text(546));
    EXPECT_EQ(add.MonthStart->text(), "04");
    // The end is set before the start throughout, since the start cannot be moved past the end.
    // The new 06-06 is placed before 07-12, so the list stays in month order.
    add.VScroll2->setValue(6);
    add.VScroll1->setValue(6);
    add.Command1_Click();
    EXPECT_EQ(e.MI->text(), "06-06, 07-12");
    // Typed months outside the year are refused, naming the box.
    add.MonthEnd->setText("13");
    add.Command1_Click();
    EXPECT_EQ(script().shown().back().prompt, "The end month \"13\" must be 1 to 12\r");
    // The lines come from the language table, in the language in use.
    const int language = TORVE1::LanguageIndex;
    // The index and the loaded table must change together, and both are put back below. Otherwise
    // the later texts would be compared in the wrong language.
    TORVE1::LanguageIndex = 1;
    ASSERT_TRUE(Shade::LoadLanguageFile(1));
    // The end box still holds 13, so both boxes are wrong now and the message has one line for
    // each, the start first.
    add.MonthStart->setText("14");
    add.Command1_Click();
    EXPECT_EQ(script().shown().back().prompt,
              QString::fromUtf8("Startmånaden \"14\" ska vara 1 till 12\rSlutmånaden \"13\" ska vara 1 till 12\r"));
    TORVE1::LanguageIndex = language;
    ASSERT_TRUE(Shade::LoadLanguageFile(language));
    add.Ok_Click();
  });
  // The three answers are used in the order of the refusals inside the callback: the overlap, then
  // the English line, then the Swedish ones.
  script().answerMessage(Dialogs::vbOK, text(609));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("The end month"));
  script().answerMessage(Dialogs::vbOK, QString::fromUtf8("Startmånaden"));
  e.Add_M_Click();
  EXPECT_TRUE(script().allAnswered());

  // Deleting the second entry; then 07-12 no longer blocks its months.
  script().onModal(QStringLiteral("ListOfMonthly"), [](QDialog& d) {
    auto& list = static_cast<ListOfMonthly&>(d);
    ASSERT_EQ(list.List1->count(), 2);
    // Row 1 is the second entry, 07-12, as rows count from 0. Once it is deleted, the same
    // interval can be added again without meeting itself.
    list.List1->setCurrentRow(1);
    list.Delete_Click();
  });
  e.Delete_M_Click();
  EXPECT_EQ(e.MI->text(), "06-06");
  script().onModal(QStringLiteral("HVAC_Monthly_Add"), [](QDialog& d) {
    auto& add = static_cast<HVAC_Monthly_Add&>(d);
    add.VScroll2->setValue(12);
    add.VScroll1->setValue(7);
    add.Command1_Click();
  });
  e.Add_M_Click();
  EXPECT_EQ(e.MI->text(), "06-06, 07-12");
}

TEST_F(EditorTest, TwelveIntervalsFillASet) {
  std::vector<std::string> months;
  for (int m = 1; m <= 12; ++m) months.push_back((m < 10 ? "0" : "") + std::to_string(m) + "-" + (m < 10 ? "0" : "") + std::to_string(m));
  writeLibrary({{"Year", {{"A", months}}}});
  Schedules_Control& e = Schedules_Control::Load();
  // Twelve one-month intervals fill the set, so a thirteenth is refused with the limit appended to
  // the text, and no interval dialog is scripted.
  script().answerMessage(Dialogs::vbOK, text(600));
  e.Add_M_Click();
  EXPECT_EQ(script().shown().back().prompt, text(600) + " 12");
}

// ---- The switch, OK, Cancel, the folder button ------------------------------------

TEST_F(EditorTest, EditsSwitchTheControlOffAndCancelPutsItBack) {
  installDefaultLibrary();
  writeState({"1, 1 , 2 "});
  Schedules_Control& e = Schedules_Control::Load();
  e.ControlOnOff_Click();
  ASSERT_TRUE(fs::exists(controlFile()));
  EXPECT_EQ(e.S_Active->text(), text(579) + " Default");
  EXPECT_EQ(e.ControlOnOff->text(), text(551));
  type(*e.G[0], 3, 1, "5");
  EXPECT_FALSE(fs::exists(controlFile())) << "a grid edit switches the control off";
  EXPECT_EQ(e.ControlOnOff->text(), text(550));
  // The control is switched on a second time so that Cancel has something to undo. Cancel returns
  // to the state at opening, which was off, and not to the state before the last click.
  e.ControlOnOff_Click();
  e.CAncel_Click();
  EXPECT_FALSE(Schedules_Control::IsLoaded());
  EXPECT_FALSE(fs::exists(controlFile())) << "off at the opening";
  EXPECT_EQ(state(), std::vector<std::string>{"1, 1 , 2"}) << "and the case's control line off again";
}

TEST_F(EditorTest, AKeyTypedWhileTheSwitchRefusesShowsItsCheckOnce) {
  installDefaultLibrary();
  Schedules_Control& e = Schedules_Control::Load();
  e.ControlOnOff_Click();
  ASSERT_TRUE(fs::exists(controlFile()));
  // With every function emptied the switch's check refuses: the control
  // stays on, and the key that asked says so once, not once per handler.
  e.Clear_Click();
  FlexGrid& g = *e.G[0];
  g.setRow(3);
  g.setCol(1);
  // Earlier steps may have shown messages, so the number is taken here and the test asks for
  // exactly one more.
  const std::size_t before = script().shown().size();
  script().answerMessage(Dialogs::vbOK, text(573));
  // A real key event is sent here, not the direct call that type() makes, so that every handler of
  // the grid takes part. The digit is still written although the control could not be switched
  // off.
  QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
  QCoreApplication::sendEvent(&g, &five);
  EXPECT_TRUE(script().allAnswered());
  EXPECT_EQ(script().shown().size(), before + 1);
  EXPECT_TRUE(fs::exists(controlFile()));
  EXPECT_EQ(g.TextMatrix(3, 1), "5");
}

TEST_F(EditorTest, FolderButtonEndsThroughOk) {
  installDefaultLibrary();
  ScheduleLib::Load();
  Schedules_Control& e = Schedules_Control::Load();
  script().onModal(QStringLiteral("SchedulesFiles"), [](QDialog& d) { static_cast<SchedulesFiles&>(d).CAncel_Click(); });
  e.Clear_Click();
  script().answerMessage(Dialogs::vbOK, text(573));
  e.Command1_Click();
  EXPECT_TRUE(Schedules_Control::IsLoaded()) << "the check refused OK";
  // Showing the stored set again brings back the values that Clear_Click removed from the grids,
  // so the check passes and the same button now closes the editor.
  e.ShowSet(1, 1);
  script().onModal(QStringLiteral("SchedulesFiles"), [](QDialog& d) { static_cast<SchedulesFiles&>(d).CAncel_Click(); });
  e.Command1_Click();
  EXPECT_FALSE(Schedules_Control::IsLoaded());
  EXPECT_FALSE(ScheduleLib::IsLoaded()) << "OK closes the library window";
}

TEST_F(EditorTest, LibraryWindowOpensTheEditor) {
  installDefaultLibrary();
  ScheduleLib& window = ScheduleLib::Load();
  bool shown = false;
  // The editor opens as a modal dialog, so trigger() returns only after the callback has closed
  // it. The flag carries the result out, and it stays false if the editor never opened.
  script().onModal(QStringLiteral("Schedules_Control"), [&](QDialog& d) {
    auto& editor = static_cast<Schedules_Control&>(d);
    shown = editor.Schedules->count() == 2;
    editor.CAncel_Click();
  });
  window.Library->trigger();
  EXPECT_TRUE(shown);
}

TEST_F(EditorTest, PictureOfTheEditorWithAScheduleLoaded) {
  installDefaultLibrary();
  Schedules_Control& e = Schedules_Control::Load();
  e.Schedules->setCurrentIndex(1);
  ASSERT_EQ(e.Schedules->currentText(), "Office");
  // The value and the number are entered before the double click because a mark is refused without
  // them. The picture then shows a G1 column in use.
  e.G1[0]->setTextMatrix(2, 1, "300");
  e.G1[0]->setTextMatrix(11, 1, "2");
  e.G1[0]->setRow(12);
  e.G1[0]->setCol(1);
  Controls::GridDblClick(1, *e.G1[0]);
  e.show();
  // Pending events are handled first so that the form is laid out and painted before it is
  // grabbed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(e.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/schedules_control_form.png")));
  corvane::test::ExpectSoundLayout(e, "schedules_control_form.png");
  e.hide();
  // The name dialog is loaded directly here and not through one of the editor's buttons, so its
  // mode is set by hand beforehand.
  Controls::NameDialogMode = 1;
  for (auto* form : std::initializer_list<QDialog*>{&Cntrl_Schedule_Add::Load(), &HVAC_Monthly_Add::Load(), &ListOfMonthly::Load()}) {
    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QStringLiteral(CORVANE_BINARY_DIR "/") + form->objectName().toLower() + ".png"));
    corvane::test::ExpectSoundLayout(*form, form->objectName().toLower().toStdString() + ".png");
    form->hide();
  }
  corvane::test::ExpectSoundLayoutInBothLanguages<Schedules_Control>("schedules_control_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<Cntrl_Schedule_Add>("cntrl_schedule_add.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<HVAC_Monthly_Add>("hvac_monthly_add.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<ListOfMonthly>("listofmonthly.png");
}

TEST_F(EditorTest, HelpOfTheEditorAndOfTheTables) {
  installDefaultLibrary();
  fs::create_directories(dir / "program");
  fs::copy(fs::path(CORVANE_SOURCE_DIR) / "data" / "help_english", dir / "program" / "help_english",
           fs::copy_options::recursive);
  Shade::SetProgramFolder(dir / "program");  // the language table stays loaded
  // The text is empty when no help window exists, so a missing window fails the comparison below
  // and does not end in a null pointer.
  auto shownPage = [] {
    const QTextBrowser* browser = platform::helpBrowser(QStringLiteral("msgWindow"));
    return browser ? browser->toPlainText() : QString();
  };
  Schedules_Control& e = Schedules_Control::Load();
  e.Help->click();
  EXPECT_TRUE(shownPage().startsWith("Control schedules")) << shownPage().left(60).toStdString();
  DayTuimeNightTime& f = DayTuimeNightTime::Load();
  f.Help->click();
  EXPECT_TRUE(shownPage().startsWith("Day time and night time")) << shownPage().left(60).toStdString();
  // The help window is not among the forms that TearDown unloads, so it is closed here.
  if (QWidget* window = platform::helpWindow(QStringLiteral("msgWindow"))) window->close();
}

// ---- Names in the library's own encoding ---------------------------------------------

// TotControl.dat is Windows-1252: a schedule, set and day and night table named
// with a letter outside ASCII is shown as that letter, and OK stores it back in
// its own slot, so the file is unchanged but for its date and holds each name once.
TEST_F(EditorTest, NamesWithNordicLettersAreShownAndStoredBackUnchanged) {
  const std::string name = "Kontor_\xE5";  // "Kontor_å" in Windows-1252
  const QString shownName = QStringLiteral("Kontor_\u00E5");
  Controls::ScheduleLibrary lib;
  Controls::ResetLibrary(lib, true);
  Controls::Schedule& schedule = lib.schedule(1);
  schedule.name = name;
  Controls::ScheduleSet& set = schedule.set(1);
  set.name = name;
  set.intervalCount = 1;
  set.intervals[1] = "01-12";
  for (int d = 1; d <= 2; ++d) {
    set.dayTypes[d].g[1][1] = "1";
    set.dayTypes[d].g[1][2] = "200";
  }
  // The table goes into slot 2 because the default table is expected beside it: the list below
  // must show "Default" first and then this name.
  Controls::DayNightTable& table = lib.table(2);
  table.name = name;
  for (int m = 1; m <= Controls::kMonths; ++m) {
    table.hours[static_cast<std::size_t>(m)][1] = "7";
    table.hours[static_cast<std::size_t>(m)][2] = "18";
  }
  // The lines are kept as well as written, since they are the reference for the comparison after
  // both forms have stored their data.
  const auto written = Controls::LibraryFileLines(lib, "01-01-2026 00:00:00");
  writeRaw(library / "TotControl.dat", platform::joinLinesCrlf(written));

  Schedules_Control& e = Schedules_Control::Load();
  EXPECT_EQ(items(*e.Schedules), QStringList({shownName}));
  EXPECT_EQ(items(*e.SetOfMonthly), QStringList({shownName}));
  // The model keeps the name as Windows-1252 bytes and only the lists show it as Unicode. A
  // comparison between the two needs the conversion, or the name would not be found and would be
  // taken for a new one.
  EXPECT_EQ(Controls::CurrentSchedule, name);
  EXPECT_EQ(Controls::CurrentSet, name);

  // The day and night form switched from the default table to this one.
  DayTuimeNightTime& f = DayTuimeNightTime::Load();
  ASSERT_EQ(items(*f.DNCombo), QStringList({"Default", shownName}));
  f.DNCombo->setCurrentIndex(1);
  EXPECT_EQ(f.DT->TextMatrix(2, 1), "7");
  // Both forms store into the same library file. The day and night form is closed first and the
  // editor second, so the final file must hold the results of both.
  f.Ok_Click();
  ASSERT_FALSE(DayTuimeNightTime::IsLoaded());
  e.Ok_Click();
  ASSERT_FALSE(Schedules_Control::IsLoaded());
  EXPECT_TRUE(script().shown().empty());

  const std::string bytes = testenv::readRaw(library / "TotControl.dat");
  // These three bytes are U+FFFD in UTF-8, which Qt puts in for bytes it cannot decode. They would
  // appear if the lone E5 byte had been read as UTF-8.
  EXPECT_EQ(bytes.find("\xEF\xBF\xBD"), std::string::npos) << "no replacement character is stored";
  std::vector<std::string> after = readLines(library / "TotControl.dat");
  ASSERT_EQ(after.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    // The line with the creation date is left out, as OK writes a new date. rfind with position 0
    // tests only the start of the line. The sizes were asserted equal before, so both lists can
    // share the index.
    if (written[i].rfind("# Schedules created ", 0) != 0) {
      EXPECT_EQ(after[i], written[i]) << "line " << i + 1;
    }
  }
  EXPECT_EQ(Controls::Library.schedule(2).name, "") << "no second slot is taken";
  EXPECT_EQ(Controls::Library.table(3).name, "");
}

}  // namespace
