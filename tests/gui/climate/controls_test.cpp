// The control switch, the active control file with its backup, the library
// load and write with their messages, and the schedule folders with the
// folder dialog and the library window.
#include "layout_check.h"
#include "climate/controls.h"
#include "climate/schedulelib.h"

#include "controls_fixture.h"
#include "platform/registry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using controltest::ControlsTest;
using testenv::readLines;
using testenv::readRaw;
using testenv::writeRaw;

// The sample mixes what a rewrite of the control line must handle: two kind-20 lines in different
// places, a line starting with 0, one starting with 101, uneven blanks and trailing spaces. Kind 2
// stands last on purpose, so a writer that sorted the lines by number would be noticed.
const std::vector<std::string> kState = {
    "1, 1 , 2 ",           "20, 1 , 0 , 0 ", "3, 250 ,1,1.3", "20, 3 , 1 , 0 ", "0, stray",
    "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 ", "101, beyond", "2, 1 , 1 , 2007 , 0 ,-1 , 1 ,.15,.004,0,0,0,0,0",
};
// What every writer of the control line keeps of kState, trimmed, in order.
const std::vector<std::string> kKept = {
    "1, 1 , 2", "3, 250 ,1,1.3", "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0",
    "2, 1 , 1 , 2007 , 0 ,-1 , 1 ,.15,.004,0,0,0,0,0"};

// The control line keeps its trailing blank while the lines from kKept are trimmed, because that
// is how the writer leaves the file. The control line is always expected on top, wherever the
// kind-20 lines stood before: in kState they are the second and fourth lines.
std::vector<std::string> withFirst(const std::string& first) {
  std::vector<std::string> lines = {first};
  lines.insert(lines.end(), kKept.begin(), kKept.end());
  return lines;
}

// Adds to the base fixture a loaded default library, a case file holding kState and an editor view
// wired to local widgets and callbacks. No schedule file is active at the start, so the first
// click on the switch turns the control on.
class SwitchTest : public ControlsTest {
 protected:
  // The library file has to be in place before ReadLibrary. The base SetUp has cleared
  // CurrentSchedule and CurrentSet and put EditState at -1, so a test that wants the shown set
  // stored must set all three itself.
  void SetUp() override {
    ControlsTest::SetUp();
    installDefaultLibrary();
    bool ok = false;
    Controls::ReadLibrary(ok);
    ASSERT_TRUE(ok);
    writeState(kState);
    view.selectedSchedule = "Office";
    view.activeLabel = &active;
    view.switchButton = &button;
    // Records each mode before answering, so a test can see the order of the checks and also that
    // a check ran although an earlier one refused.
    view.checkSchedule = [this](int mode) {
      checks.push_back(mode);
      return refuse != mode;
    };
    view.shownSet = [] {
      // The editor shows the set Summer with a changed first function.
      Controls::ShownSet shown;
      shown.monthly = {"04-09"};
      // Once stored, this value comes out in the files as the line "1,100,,,,,,,,", which the
      // tests search for as proof that the shown set was taken over.
      shown.g[1][2][1] = "100";
      shown.g[1][11][1] = "X";
      return shown;
    };
    // Hidden explicitly, so that a visible label later can only come from the switch.
    active.setVisible(false);
  }

  Controls::EditorView view;
  QLabel active;
  QPushButton button;
  std::vector<int> checks;
  // The modes asked for in these tests are 1 and 3, so the initial 0 matches neither and every
  // check passes.
  int refuse = 0;  // the mode whose check refuses
};

// Clicks the same handler twice. The first click finds no control file and turns the control on,
// the second finds it on and takes everything back: the file, the case line, the active label and
// the schedule labels of the detailed form.
TEST_F(SwitchTest, OnWritesTheScheduleAndTheCaseLineOffRemovesBoth) {
  // With 0 here, and the schedule and set named below, the switch stores the shown set in the
  // model before writing. At -1 it would write the set as the library holds it.
  Controls::EditState = 0;
  Controls::CurrentSchedule = "Office";
  Controls::CurrentSet = "Summer";
  Controls::ControlOnOff_Click(view);

  EXPECT_EQ(checks, (std::vector<int>{3, 1}));
  const auto control = readLines(controlFile());
  ASSERT_FALSE(control.empty());
  EXPECT_EQ(control[0], "START DAYNIGHT,Default");
  EXPECT_EQ(std::count(control.begin(), control.end(), "START SCHEDULE,Office"), 1);
  EXPECT_NE(std::find(control.begin(), control.end(), "1,100,,,,,,,,"), control.end())
      << "the shown set is stored before the file is written";
  // Both kind-20 lines of kState, the fixed setting and the mode 3 line, are replaced by one
  // schedule line. Its last field is 0 because neither of them carried a threshold.
  EXPECT_EQ(state(), withFirst("20, 2 , 1 , 0 "));
  EXPECT_TRUE(shown(&active));
  EXPECT_EQ(active.text(), "Active schedule: Office");
  EXPECT_TRUE(active.font().bold());
  EXPECT_EQ(button.text(), "Control Off");
  EXPECT_FALSE(shown(labels.Cntrltext));
  EXPECT_EQ(labels.Cntrltext->text(), "Schedule:");
  EXPECT_TRUE(shown(labels.SchdName) && shown(labels.SchdName2));
  EXPECT_EQ(labels.TYesNo->text(), "No") << "a schedule without a threshold";
  EXPECT_FALSE(shown(labels.TColon) || shown(labels.VWaTT) || shown(labels.TVwatt));
  EXPECT_EQ(labels.SchdName->text(), "Active control schedule");
  EXPECT_EQ(labels.SchdName2->text(), "Office");
  EXPECT_EQ(labels.SchdName2->palette().color(QPalette::WindowText), QColor(250, 0, 0));

  checks.clear();
  Controls::ControlOnOff_Click(view);
  // Turning off goes through the same two checks, in the same order, as turning on.
  EXPECT_EQ(checks, (std::vector<int>{3, 1}));
  EXPECT_FALSE(fs::exists(controlFile()));
  EXPECT_EQ(state(), kKept) << "no control line at all";
  EXPECT_FALSE(shown(&active));
  EXPECT_EQ(button.text(), "Control On");
  EXPECT_FALSE(shown(labels.SchdName) || shown(labels.SchdName2) || shown(labels.TColon));
}

// Refuses mode 3 in the first round and mode 1 in the second. The recorded list is {3, 1} both
// times, so a refusal of mode 3 must not cut the second check short. The button text stays empty
// because the fixture never gives it one.
TEST_F(SwitchTest, RefusedChecksChangeNothing) {
  for (int mode : {3, 1}) {
    checks.clear();
    refuse = mode;
    Controls::ControlOnOff_Click(view);
    EXPECT_EQ(checks, (std::vector<int>{3, 1})) << "both checks run";
    EXPECT_FALSE(fs::exists(controlFile()));
    // Compared with kState and not kKept: the case file is not even rewritten, or its lines would
    // have come back trimmed.
    EXPECT_EQ(state(), kState);
    EXPECT_EQ(button.text(), "");
  }
}

TEST_F(SwitchTest, WithoutASelectedScheduleFolderTheSwitchDoesNothing) {
  // A folder of blanks only counts as no folder. ToggleControl is called directly, so the result
  // does not depend on the schedule checks.
  TORVE1::SchedulesSelected = "  ";
  Controls::ToggleControl(view);
  EXPECT_FALSE(fs::exists(controlFile()));
  EXPECT_FALSE(shown(&active));
}

// Runs through the pairs of BackupControlFile at the opening and EditorCancel at the end: off at
// the opening, a case with a threshold, on at the opening, and no switch in between. The backup
// has to be taken before the first switch, since Cancel returns to the state found then.
TEST_F(SwitchTest, CancelPutsTheControlFileBackAsItWasAtTheOpening) {
  // Off at the opening: switched on, then Cancel: the file is gone again,
  // and the case's control line with it (a control by a schedule that is
  // gone would stop the thermal-load engine).
  EXPECT_FALSE(Controls::BackupControlFile());
  EXPECT_FALSE(fs::exists(library / "Control.datB"));
  Controls::ControlOnOff_Click(view);
  ASSERT_TRUE(fs::exists(controlFile()));
  ASSERT_EQ(state(), withFirst("20, 2 , 1 , 0 "));
  Controls::EditorCancel();
  EXPECT_FALSE(fs::exists(controlFile()));
  EXPECT_EQ(state(), kKept);
  EXPECT_FALSE(shown(labels.SchdName2));

  // A threshold of the case stays through the switch and the Cancel.
  writeState(withFirst("20, 2 , 1 , 300 "));
  Controls::ControlOnOff_Click(view);
  Controls::EditorCancel();
  EXPECT_EQ(state(), withFirst("20, 2 , 1 , 300 "));
  // The case line holds 300 and the label shows a tenth of it, 30 kLux.
  EXPECT_EQ(labels.VWaTT->text(), "30");
  writeState(kState);

  // On at the opening (an older file of the schedule "Old"): switched off,
  // then Cancel: the old file is back, byte for byte, and the copy is gone.
  const std::string old = "START DAYNIGHT,Default\r\nstart schedule,Other\r\nSTART SCHEDULE, Old \r\n";
  writeRaw(controlFile(), old);
  EXPECT_EQ(Controls::BackupControlFile(), "Old") << "the last schedule line names it";
  EXPECT_EQ(readRaw(library / "Control.datB"), old);
  Controls::ControlOnOff_Click(view);
  EXPECT_FALSE(fs::exists(controlFile()));
  EXPECT_EQ(state(), kKept);
  Controls::EditorCancel();
  EXPECT_EQ(readRaw(controlFile()), old);
  EXPECT_FALSE(fs::exists(library / "Control.datB"));
  // The line is built anew when the file comes back: the switch had removed it from the case, and
  // without a threshold its last field is 0.
  EXPECT_EQ(state(), withFirst("20, 2 , 1 , 0 ")) << "the schedule controls the case again";
  EXPECT_TRUE(shown(labels.SchdName2));

  // Cancel without a switch leaves the case's file alone.
  writeState(kState);
  EXPECT_EQ(Controls::BackupControlFile(), "Old");
  Controls::EditorCancel();
  // Untrimmed lines and both old kind-20 lines are still there, so Cancel writes the case file
  // only when a switch has changed something.
  EXPECT_EQ(state(), kState);

  // A file without a schedule line is "Unknown".
  writeRaw(controlFile(), "START CRITERIA\r\n");
  EXPECT_EQ(Controls::BackupControlFile(), "Unknown");
}

// An OK whose library write fails keeps the editor open; its Cancel then
// still brings back the control file of the opening, and with it the case's
// control line. Likewise when the copy of the opening could not be made.
TEST_F(SwitchTest, CancelAfterAFailedWriteStillRestoresTheOpening) {
  const std::string old = "START DAYNIGHT,Default\r\nSTART SCHEDULE,Old\r\n";
  for (const bool backupFails : {false, true}) {
    SCOPED_TRACE(backupFails ? "the copy of the opening failed" : "the library write failed");
    writeRaw(controlFile(), old);
    writeState(withFirst("20, 2 , 1 , 0 "));
    if (backupFails) {
      // The opening file has 44 bytes, so a limit of 8 makes the copy fail. The limit ends with
      // this block, which lets the switch below work on the disk as usual.
      testenv::FileSizeLimit fullDisk(8);
      script().answerMessage(Dialogs::vbOK, "could not be copied");
      // The name is still returned when the copy fails, because it is read from the control file
      // itself and not from the copy.
      EXPECT_EQ(Controls::BackupControlFile(), "Old");
      EXPECT_FALSE(fs::exists(library / "Control.datB"));
    } else {
      EXPECT_EQ(Controls::BackupControlFile(), "Old");
    }
    Controls::ControlOnOff_Click(view);  // off: the file and the case's line go
    ASSERT_FALSE(fs::exists(controlFile()));
    {
      testenv::FileSizeLimit fullDisk(8);
      script().answerMessage(Dialogs::vbOK, "could not be written");
      EXPECT_FALSE(Controls::EditorOk(view));
    }
    Controls::EditorCancel();
    // In the second round neither Control.dat nor Control.datB exists at this point, so the bytes
    // of the opening must have been kept outside those two files.
    EXPECT_EQ(readRaw(controlFile()), old);
    EXPECT_FALSE(fs::exists(library / "Control.datB"));
    EXPECT_EQ(state(), withFirst("20, 2 , 1 , 0 "));
  }
}

// Switches off and on before confirming, so the control file now belongs to "Office" and not to
// the "Default" of the opening. OK keeps that file, removes the copy and writes the library.
TEST_F(SwitchTest, OkKeepsTheSwitchDropsTheBackupAndWritesTheLibrary) {
  writeRaw(controlFile(), "START SCHEDULE,Default\r\n");
  ASSERT_TRUE(Controls::BackupControlFile());
  Controls::ControlOnOff_Click(view);  // off
  Controls::ControlOnOff_Click(view);  // on again, with the shown set stored? EditState is -1: not stored
  // From here on the shown set counts as edited, so EditorOk stores it under the schedule and set
  // named below before it writes the library.
  Controls::EditState = 1;
  Controls::CurrentSchedule = "Office";
  Controls::CurrentSet = "Summer";
  checks.clear();
  EXPECT_TRUE(Controls::EditorOk(view));
  // OK asks only for the check of mode 1, unlike the switch, which asks for 3 and then 1.
  EXPECT_EQ(checks, std::vector<int>{1});
  EXPECT_FALSE(fs::exists(library / "Control.datB"));
  EXPECT_TRUE(fs::exists(controlFile()));
  const auto lib = readLines(library / "TotControl.dat");
  EXPECT_NE(std::find(lib.begin(), lib.end(), "1,100,,,,,,,,"), lib.end()) << "the shown set reached the library";

  // A refused check: nothing happens.
  refuse = 1;
  // A copy put there by hand shows the order inside EditorOk: the check comes first, and a refusal
  // leaves the backup for a later Cancel.
  writeRaw(library / "Control.datB", "x");
  EXPECT_FALSE(Controls::EditorOk(view));
  EXPECT_TRUE(fs::exists(library / "Control.datB"));
}

// Tables the rule of WriteCaseControlLine. A mode 2 line with a threshold above 0 survives whether
// or not a schedule is active. Otherwise one line with 0 is written for an active schedule and
// none without one. Other modes and surplus kind-20 lines are dropped.
TEST_F(SwitchTest, TheCaseLineKeepsItsThresholdAndDropsAFixedSettingOrAnotherMode) {
  struct Row {
    std::vector<std::string> control;  // the case's kind-20 lines
    bool scheduleActive;
    std::vector<std::string> written;
  };
  // Two rows worth tracing: "20, 2 , 1 , 300 " followed by a fixed setting keeps only the
  // threshold line even with the schedule off, while "20, 2 , 1 , -20 " is dropped, since a
  // negative value is no threshold.
  const Row rows[] = {
      {{}, true, {"20, 2 , 1 , 0 "}},
      {{}, false, {}},
      {{"20, 1 , 0 , 0 "}, true, {"20, 2 , 1 , 0 "}},
      {{"20, 1 , 0 , 0 "}, false, {}},
      {{"20, 3 , 1 , 0 ", "20, 1 , 0 , 0 "}, true, {"20, 2 , 1 , 0 "}},
      {{"20, 2 , 1 , 0 "}, false, {}},
      {{"20, 2 , 1 , 300 "}, true, {"20, 2 , 1 , 300 "}},
      {{"20, 2 , 1 , 300 "}, false, {"20, 2 , 1 , 300 "}},
      {{"20, 2 , 1 , 300 ", "20, 1 , 0 , 0 "}, false, {"20, 2 , 1 , 300 "}},
      {{"20, 2 , 1 , -20 "}, false, {}},
  };
  for (const Row& row : rows) {
    std::vector<std::string> lines = row.control;
    // An ordinary line after the control lines shows that the rest of the case survives. It comes
    // back without its trailing blank, hence the different text expected below.
    lines.push_back("1, 1 , 2 ");
    writeState(lines);
    EXPECT_EQ(Controls::WriteCaseControlLine(row.scheduleActive), 0);
    std::vector<std::string> expected = row.written;
    expected.push_back("1, 1 , 2");
    EXPECT_EQ(state(), expected) << (row.control.empty() ? "no line" : row.control[0]) << ", schedule "
                                 << (row.scheduleActive ? "on" : "off");
  }
  fs::remove(work / "WSState.dat");
  // A missing case file gives -1, whereas 0 is returned even when no control line is needed.
  EXPECT_EQ(Controls::WriteCaseControlLine(true), -1);
  EXPECT_FALSE(fs::exists(work / "WSState.dat")) << "never created";
}

// Threshold and schedule are independent on the form: turning the schedule off hides its two name
// labels but leaves the threshold labels and the case line as they were.
TEST_F(SwitchTest, TheSwitchKeepsTheThresholdAndTheLabelsShowIt) {
  writeState({"20, 2 , 1 , 300 ", "1, 1 , 2 "});
  Controls::ControlOnOff_Click(view);
  ASSERT_TRUE(fs::exists(controlFile()));
  EXPECT_EQ(state(), (std::vector<std::string>{"20, 2 , 1 , 300 ", "1, 1 , 2"}));
  auto expectThreshold = [this](const char* when) {
    EXPECT_EQ(labels.TYesNo->text(), "Yes") << when;
    EXPECT_TRUE(shown(labels.TColon) && shown(labels.VWaTT) && shown(labels.TVwatt)) << when;
    EXPECT_EQ(labels.VWaTT->text(), "30") << when;
    EXPECT_EQ(labels.TVwatt->text(), "kLux") << when;
  };
  expectThreshold("on");
  Controls::ControlOnOff_Click(view);
  EXPECT_FALSE(fs::exists(controlFile()));
  EXPECT_EQ(state(), (std::vector<std::string>{"20, 2 , 1 , 300 ", "1, 1 , 2"})) << "off keeps the threshold";
  expectThreshold("off");
  EXPECT_FALSE(shown(labels.SchdName) || shown(labels.SchdName2));

  // The labels follow the file, whatever they showed before: a threshold
  // that rounds to whole kilolux, and a case without one.
  labels.TYesNo->setText("Yes");
  writeState({"20, 2 , 1 , 805 "});
  Controls::ShowThresholdControl();
  // 805 is 80.5 kLux and is shown as 80, where rounding halves up would give 81.
  EXPECT_EQ(labels.VWaTT->text(), "80");
  // Three ways to have no threshold: a line of another mode, a mode 2 line with 0, and a case file
  // without any line. Each must also hide labels left visible by the case before it.
  for (const std::vector<std::string>& noThreshold :
       {std::vector<std::string>{"20, 1 , 0 , 0 "}, std::vector<std::string>{"20, 2 , 1 , 0 "}, std::vector<std::string>{}}) {
    writeState(noThreshold);
    Controls::ShowThresholdControl();
    EXPECT_EQ(labels.TYesNo->text(), "No");
    EXPECT_FALSE(shown(labels.TColon) || shown(labels.VWaTT) || shown(labels.TVwatt));
  }
  setLanguage(1);
  writeState({"20, 2 , 1 , 150 "});
  Controls::ShowThresholdControl();
  // The trailing blank belongs to the expected text of language 1 and is compared as it stands.
  EXPECT_EQ(labels.TYesNo->text(), "Ja ");
  fs::remove(work / "WSState.dat");
  Controls::ShowThresholdControl();
  // A case without a WSState.dat is shown like one without a threshold, and no message is
  // expected.
  EXPECT_EQ(labels.TYesNo->text(), "Nej");
}

// ---- Failures are told and leave the old files ---------------------------------

TEST_F(SwitchTest, ControlFileThatCannotBeWrittenIsToldAndTheControlStaysOff) {
  TORVE1::SchedulesSelected = (dir / "missing").string();
  // The message must name the full path of the file that failed. The folder is not created to make
  // the write succeed.
  script().answerMessage(Dialogs::vbOK, QString::fromStdString((dir / "missing" / "Control.dat").string()));
  Controls::ControlOnOff_Click(view);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_FALSE(shown(&active));
  // The displays look in the master-library folder: no file, no control line.
  EXPECT_EQ(state(), kKept);
}

// Both writers must leave the old file whole when the disk gives out. The old control file has 20
// bytes and fits the limit of 64, the new contents do not, so a writer that opened the target
// directly would leave it cut off.
TEST_F(SwitchTest, FailedWritesLeaveTheOldFiles) {
  const std::string oldControl = "START SCHEDULE,Old\r\n";
  writeRaw(controlFile(), oldControl);
  const std::string oldLibrary = readRaw(library / "TotControl.dat");
  bool ok = true;
  {
    // The limit covers only this block. The comparisons and the folder listing after it run
    // without it.
    testenv::FileSizeLimit limit(64);
    script().answerMessage(Dialogs::vbOK, QStringLiteral("The active control file could not be written"));
    Controls::WriteControlFile("Office", ok);
    EXPECT_FALSE(ok);
    script().answerMessage(Dialogs::vbOK, QStringLiteral("The library of control schedules could not be written"));
    Controls::WriteLibrary(ok);
    EXPECT_FALSE(ok);
  }
  EXPECT_EQ(readRaw(controlFile()), oldControl);
  EXPECT_EQ(readRaw(library / "TotControl.dat"), oldLibrary);
  // The exact list of names also shows that a failed write removes whatever it had begun beside
  // the target.
  EXPECT_EQ(testenv::namesIn(library), (std::vector<std::string>{"Control.dat", "TotControl.dat"})) << "no temporary file";
}

// The name is looked up in the model, not in the file, and an unknown one is told before anything
// is written.
TEST_F(SwitchTest, ScheduleMissingFromTheModelWritesNoControlFile) {
  bool ok = true;
  script().answerMessage(Dialogs::vbOK, QStringLiteral("The schedule \"Nowhere\" is not in the library"));
  Controls::WriteControlFile("Nowhere", ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(fs::exists(controlFile()));
  // A schedule added to the model (not counted by the load) can be written.
  Controls::Library.schedule(5).name = "Added";
  // Blanks around the name and its case are ignored in the lookup: " added " finds "Added", and
  // the file carries the spelling of the model.
  Controls::WriteControlFile(" added ", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(readLines(controlFile()).back(), "END SCHEDULE,Added");
}

TEST_F(SwitchTest, NamesThatWouldNotReadBackAreRefusedBeforeWriting) {
  const std::string old = readRaw(library / "TotControl.dat");
  // The library files use # for comments, so a name containing it would not come back the same.
  // The message names both the set and its schedule, and the old library must remain byte for
  // byte.
  Controls::Library.schedule(1).set(1).name = "Group#1";
  bool ok = true;
  script().answerMessage(Dialogs::vbOK, QStringLiteral("set \"Group#1\" of \"Default\""));
  Controls::WriteLibrary(ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(readRaw(library / "TotControl.dat"), old);
}

TEST_F(SwitchTest, ATableWithHoursTheEnginesWouldNotReadWritesNoControlFile) {
  // Left so by a table switch and a Cancel of the day and night form.
  Controls::DayNightTable& office = Controls::Library.table(2);
  // The empty braces leave the hours of every month blank. Only month 3 is then filled, and the
  // message is expected to name that month alone.
  office = {"Office", "1", {}};
  // The first hour is at index 1 and the last at index 2; index 0 stays empty. 78 is outside 1 to
  // 24, while 17 alone would be accepted.
  office.hours[3] = {"", "78", "17"};
  bool ok = true;
  script().answerMessage(Dialogs::vbOK, text(616) +
                                            QStringLiteral("\rday and night table \"Office\", month 3: the first hour "
                                                           "\"78\" is not a whole number from 1 to 24\rNo control file "
                                                           "is written."));
  Controls::WriteControlFile("Office", ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(script().shown().back().title, text(586));
  EXPECT_FALSE(fs::exists(controlFile()));
  // Empty hours stand for the 8 and 17 the form shows.
  office.hours[3] = {"", "", ""};
  Controls::WriteControlFile("Office", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(readLines(controlFile())[4], "8,17");
}

// Uses the plain fixture because SwitchTest has already put a TotControl.dat in the folder, and
// copy_file without an overwrite option fails on an existing target. Reading counts as successful
// despite the message, since the rest of the library is usable.
TEST_F(ControlsTest, WhatTheLibraryReaderLeftOutIsToldAndTheFileStaysUntilOk) {
  const fs::path file = library / "TotControl.dat";
  fs::copy_file(fs::path(CORVANE_FIXTURES) / "damaged" / "TotControl.dat.daynight-short", file);
  const std::string before = readRaw(file);
  bool ok = false;
  script().answerMessage(Dialogs::vbOK, QStringLiteral("the file stays as it is until the editor is confirmed with OK:\r") +
                                            QString::fromStdString(file.string()) +
                                            QStringLiteral(" line 21: day and night table \"Winter\" ends before the "
                                                           "hours of month 12"));
  Controls::ReadLibrary(ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(script().shown().back().title, text(576));
  EXPECT_EQ(readRaw(file), before) << "reading changes nothing";
  EXPECT_EQ(Controls::Library.scheduleCount, 2);
  // Confirmed, the library is written whole from what was kept.
  Controls::WriteLibrary(ok);
  EXPECT_TRUE(ok);
  // Read into a separate model, so the check depends on the written file and not on what
  // Controls::Library still holds. Month 12, which was cut off, comes back with empty hours, and
  // month 11 keeps its 7.
  Controls::ScheduleLibrary back;
  const auto read = Controls::ReadLibraryFile(back, file);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(back.table(2).hours[12][1], "");
  EXPECT_EQ(back.table(2).hours[11][1], "7");
}

// Three loads fail in turn: no file, a file of comments only, and a folder in its place. No
// DTotControl.dat is installed, so there is no default library to fall back on, and each failure
// gives exactly one message.
TEST_F(ControlsTest, MissingOrUnreadableLibraryIsNamed) {
  const fs::path file = library / "TotControl.dat";
  bool ok = true;
  script().answerMessage(Dialogs::vbOK, text(598) + QLatin1Char('\r') + QString::fromStdString(file.string()));
  Controls::ReadLibrary(ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(script().shown().back().title, text(576));
  // After a failed load the model is still usable, with the table "Default" in first place.
  EXPECT_EQ(Controls::Library.table(1).name, "Default");

  writeRaw(file, "# only\r\n#comments\r\n");
  script().answerMessage(Dialogs::vbOK, text(598));
  Controls::ReadLibrary(ok);
  EXPECT_FALSE(ok);

  // The comments-only file has to go first, because create_directories cannot make a folder where
  // a regular file stands.
  fs::remove(file);
  fs::create_directories(file);  // a folder where the file should be: it cannot be read
  script().answerMessage(Dialogs::vbOK, QString::fromStdString(file.string()));
  Controls::ReadLibrary(ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(script().shown().size(), 3u);
}

TEST_F(ControlsTest, LibraryBeyondTheModelIsReadAsFarAsItFitsAndTold) {
  std::string text;
  for (int s = 1; s <= 21; ++s) text += "START SCHEDULE,S" + std::to_string(s) + "\r\n 0\r\n";
  writeRaw(library / "TotControl.dat", text);
  bool ok = false;
  script().answerMessage(Dialogs::vbOK, QStringLiteral("line 41: more than 20 schedules; the schedule \"S21\" is left out"));
  Controls::ReadLibrary(ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Controls::Library.scheduleCount, 20);
}

TEST_F(ControlsTest, ReadAndWriteKeepTheDeliveredLibrary) {
  installDefaultLibrary();
  bool ok = false;
  Controls::ReadLibrary(ok);
  ASSERT_TRUE(ok);
  Controls::WriteLibrary(ok);
  ASSERT_TRUE(ok);
  auto written = readLines(library / "TotControl.dat");
  auto delivered = readLines(controltest::kDeliveredDefaultLibrary);
  ASSERT_EQ(written.size(), delivered.size());
  EXPECT_EQ(written[3].substr(0, 20), "# Schedules created ");
  EXPECT_EQ(written[3].size(), delivered[3].size());
  // The end of this comment line may differ from the delivered one but must have the same length.
  // It is copied over so that all the other lines can be compared exactly.
  written[3] = delivered[3];
  EXPECT_EQ(written, delivered);
}

// ---- The schedule folders ------------------------------------------------------

TEST_F(ControlsTest, EmptyFoldersFallBackToTheMasterLibraryFolderWithTheDefaultLibrary) {
  fs::copy_file(controltest::kDeliveredDefaultLibrary, library / "DTotControl.dat");
  TORVE1::SchedulesAll.clear();
  TORVE1::SchedulesSelected.clear();
  bool ok = false;
  Controls::InitLibraryFolders(ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TORVE1::SchedulesAll, library.string());
  EXPECT_EQ(TORVE1::SchedulesSelected, library.string());
  EXPECT_EQ(platform::GetSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_All"), library.string());
  EXPECT_EQ(platform::GetSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_Selected"), library.string());
  EXPECT_EQ(readRaw(library / "TotControl.dat"), readRaw(controltest::kDeliveredDefaultLibrary));

  // Only Schedules_All empty in the settings: both are reset, the other one
  // included; a library already there is not replaced.
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  ASSERT_TRUE(platform::SaveSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_All", ""));
  ASSERT_TRUE(platform::SaveSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_Selected", elsewhere.string()));
  TORVE1::SchedulesAll.clear();
  writeRaw(library / "TotControl.dat", "START SCHEDULE,Mine\r\n");
  // Schedules_Selected pointed to another folder in the settings, yet it is reset along with the
  // empty Schedules_All.
  Controls::InitLibraryFolders(ok);
  EXPECT_EQ(TORVE1::SchedulesAll, library.string());
  EXPECT_EQ(TORVE1::SchedulesSelected, library.string());
  EXPECT_EQ(platform::GetSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_Selected"), library.string());
  EXPECT_EQ(readRaw(library / "TotControl.dat"), "START SCHEDULE,Mine\r\n");

  // Both values set: the globals take them, and a library folder without a
  // library gets the default one of the selected folder.
  ASSERT_TRUE(platform::SaveSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_All", elsewhere.string()));
  // The globals still hold the master-library folder from the call before, so the changed
  // SchedulesAll shows that the settings win over them.
  Controls::InitLibraryFolders(ok);
  EXPECT_EQ(TORVE1::SchedulesAll, elsewhere.string());
  EXPECT_EQ(TORVE1::SchedulesSelected, library.string());
  EXPECT_EQ(readRaw(elsewhere / "TotControl.dat"), readRaw(controltest::kDeliveredDefaultLibrary));
}

// ReadLibrary sets up the folders and the default library by itself, so a first load needs no
// separate call of InitLibraryFolders and gives no message.
TEST_F(ControlsTest, ALoadWithoutALibraryReadsTheDefaultOneAtOnce) {
  // As on a fresh installation: both folders the master-library folder,
  // which holds only the delivered default library.
  fs::copy_file(controltest::kDeliveredDefaultLibrary, library / "DTotControl.dat");
  bool ok = false;
  Controls::ReadLibrary(ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(script().shown().empty());
  EXPECT_EQ(readRaw(library / "TotControl.dat"), readRaw(controltest::kDeliveredDefaultLibrary));
  EXPECT_GT(Controls::FindSchedule(Controls::Library, "Default"), 0);

  // Empty folder globals fall back to the master-library folder first.
  fs::remove(library / "TotControl.dat");
  TORVE1::SchedulesAll = " ";
  TORVE1::SchedulesSelected.clear();
  Controls::ReadLibrary(ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TORVE1::SchedulesAll, library.string());
  EXPECT_EQ(TORVE1::SchedulesSelected, library.string());
  EXPECT_EQ(platform::GetSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_All"), library.string());
  EXPECT_TRUE(fs::exists(library / "TotControl.dat"));
  EXPECT_TRUE(script().shown().empty());
}

class FolderDialogTest : public ControlsTest {
 protected:
  // The windows go before the base class takes the language table and the folders away, so no
  // loaded form outlives the state it was built on.
  void TearDown() override {
    SchedulesFiles::Unload();
    ScheduleLib::Unload();
    // Qt carries out a deleteLater only in an event loop or when asked for this event type by
    // name, so pending deletions are run here and do not slip into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ControlsTest::TearDown();
  }
};

TEST_F(FolderDialogTest, OkNeedsAFolderAndMovesTheLibraryThere) {
  fs::copy_file(controltest::kDeliveredDefaultLibrary, library / "DTotControl.dat");
  // The confirmed dialog takes the selected folder from the settings, not from the global. Without
  // this value SchedulesSelected would be empty after OK.
  ASSERT_TRUE(platform::SaveSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_Selected", library.string()));
  SchedulesFiles& form = SchedulesFiles::Load();
  EXPECT_EQ(form.windowTitle(), text(581));
  EXPECT_EQ(form.Label2->text(), text(578));
  EXPECT_EQ(form.CAncel->text(), text(42));
  EXPECT_TRUE(form.Drive1->isHidden());

  // No folder has been chosen yet, so OK only shows a message and the dialog stays loaded.
  script().answerMessage(Dialogs::vbOK, text(591));
  form.Ok_Click();
  EXPECT_TRUE(SchedulesFiles::IsLoaded());
  EXPECT_EQ(script().shown().back().title, text(581));

  const fs::path target = dir / "schedules";
  fs::create_directories(target);
  script().answerFolder(QString::fromStdString(target.string()));
  form.Dir1_Click();
  EXPECT_EQ(form.Label1->text().toStdString(), target.string());
  form.Ok_Click();
  EXPECT_FALSE(SchedulesFiles::IsLoaded());
  EXPECT_EQ(TORVE1::SchedulesAll, target.string());
  EXPECT_EQ(platform::GetSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_All"), target.string());
  EXPECT_EQ(TORVE1::SchedulesSelected, library.string());
  // The new folder held no library, so it received the default one.
  EXPECT_EQ(readRaw(target / "TotControl.dat"), readRaw(controltest::kDeliveredDefaultLibrary));

  // A folder that holds a library keeps it.
  writeRaw(target / "TotControl.dat", "START SCHEDULE,Mine\r\n");
  // The confirmed form has been unloaded, so this loads it again. Choosing the same folder a
  // second time must not overwrite the library now in it.
  SchedulesFiles& again = SchedulesFiles::Load();
  script().answerFolder(QString::fromStdString(target.string()));
  again.Dir1_Click();
  again.Ok_Click();
  EXPECT_EQ(readRaw(target / "TotControl.dat"), "START SCHEDULE,Mine\r\n");
}

TEST_F(FolderDialogTest, WithoutSelectedFolderInTheSettingsTheSwitchDoesNothingUntilTheNextLoad) {
  installDefaultLibrary();
  bool ok = false;
  Controls::ReadLibrary(ok);
  ASSERT_TRUE(ok);
  SchedulesFiles& form = SchedulesFiles::Load();
  script().answerFolder(QString::fromStdString(library.string()));
  form.Dir1_Click();
  form.Ok_Click();
  // The settings hold no Schedules_Selected in this test, and OK replaces the valid global with
  // that empty value. The switch then has no folder to write to.
  EXPECT_EQ(TORVE1::SchedulesSelected, "");
  // Only the schedule name is filled in. The switch returns before it needs the labels or the
  // check.
  Controls::EditorView view;
  view.selectedSchedule = "Default";
  Controls::ControlOnOff_Click(view);
  EXPECT_FALSE(fs::exists(controlFile()));
  // The next load of the library gives the empty folder the master-library
  // folder, as the library window's opening does.
  Controls::ReadLibrary(ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TORVE1::SchedulesSelected, library.string());
  EXPECT_EQ(platform::GetSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_Selected"), library.string());
}

TEST_F(FolderDialogTest, CancelChangesNothing) {
  SchedulesFiles& form = SchedulesFiles::Load();
  // The folder need not exist: it reaches the label of the dialog, but only OK would take it over.
  script().answerFolder(QString::fromStdString((dir / "x").string()));
  form.Dir1_Click();
  form.CAncel_Click();
  EXPECT_FALSE(SchedulesFiles::IsLoaded());
  EXPECT_EQ(TORVE1::SchedulesAll, library.string());
}

TEST_F(FolderDialogTest, LibraryWindowOpensTheFolderDialogAndTheEditor) {
  TORVE1::SchedulesAll.clear();
  ScheduleLib& window = ScheduleLib::Load();
  EXPECT_EQ(TORVE1::SchedulesAll, library.string()) << "its load makes the folders usable";
  EXPECT_EQ(window.windowTitle(), "Schedules and control");
  EXPECT_EQ(window.Label1->text(), "Management");
  EXPECT_EQ(window.Label3->text(), "of");
  EXPECT_EQ(window.Label2->text(), "Schedules and control of sunshades");
  EXPECT_EQ(window.ControlFile->title(), "Path");

  bool opened = false;
  // The handler must be registered before the trigger, since the dialog is modal and the trigger
  // returns only when it has been closed. Cancelling keeps the folders as they are.
  script().onModal(QStringLiteral("SchedulesFiles"), [&](QDialog& d) {
    opened = true;
    static_cast<SchedulesFiles&>(d).CAncel_Click();
  });
  window.ControlLibrary->trigger();
  EXPECT_TRUE(opened);

  int editorShown = 0;
  // Stands in for the real editor. It captures a local variable by reference, so it must not
  // outlive the test; the base TearDown resets the hook.
  Controls::ShowScheduleEditor = [&] { ++editorShown; };
  window.Library->trigger();
  EXPECT_EQ(editorShown, 1);

  script().answerMessage(Dialogs::vbOK, QStringLiteral("Hjälptext skall läggas in"));
  window.Help->trigger();
  EXPECT_EQ(script().shown().back().style, Dialogs::vbOKOnly);

  window.Command2_Click();
  EXPECT_FALSE(ScheduleLib::IsLoaded());
}

TEST_F(FolderDialogTest, PicturesOfTheFolderDialogAndTheLibraryWindow) {
  SchedulesFiles& form = SchedulesFiles::Load();
  // A real path gives the label a text of realistic length, so that the picture and the layout
  // check do not judge an empty label.
  form.Label1->setText(QString::fromStdString(library.string()));
  form.show();
  // Lets Qt handle the events of showing the form, layout included, before the picture is taken.
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/schedulesfiles_form.png")));
  corvane::test::ExpectSoundLayout(form, "schedulesfiles_form.png");
  form.hide();
  ScheduleLib& window = ScheduleLib::Load();
  window.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/schedulelib_form.png")));
  corvane::test::ExpectSoundLayout(window, "schedulelib_form.png");
  window.hide();
  corvane::test::ExpectSoundLayoutInBothLanguages<SchedulesFiles>("schedulesfiles_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<ScheduleLib>("schedulelib_form.png");
}

}  // namespace
