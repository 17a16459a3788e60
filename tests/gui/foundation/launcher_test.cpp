// The front end's launcher: results returned to the caller, the front end
// kept alive but deaf while a child runs, one child at a time, and the
// engine command lines.
#include "foundation/launcher.h"
#include "foundation/settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(RunAndWait, ReturnsFailuresToTheCaller) {
  struct Row {
    std::vector<std::string> argv;
    bool ok;
    const char* messageHas;
  };
  const Row rows[] = {
      {{"/bin/true"}, true, ""},
      {{"/bin/false"}, false, "/bin/false ended with exit status 1"},
      {{"/no/such/engine", "/tmp/case/"}, false, "/no/such/engine could not be started: No such file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.argv.front());
    const auto r = TORVE1::RunAndWait(row.argv, TORVE1::kShowMinimizedNoActivate);
    EXPECT_EQ(r.ok(), row.ok);
    EXPECT_FALSE(r.refused);
    if (row.ok)
      EXPECT_EQ(r.message, "");
    else
      EXPECT_NE(r.message.find(row.messageHas), std::string::npos) << r.message;
    EXPECT_FALSE(TORVE1::IsChildRunning());
  }
}

// While the child runs: timers fire (the front end repaints), the window is
// disabled, typed keys are dropped even in a window made during the run,
// and a second start is refused. Afterwards everything is as before.
TEST(RunAndWait, FrontEndStaysAliveButTakesNoInputWhileTheChildRuns) {
  testenv::TempDir dir;
  const fs::path flag = dir / "timer-ran";
  QWidget mainWindow;
  auto* button = new QPushButton("Run", &mainWindow);
  mainWindow.show();
  QWidget alreadyDisabled;
  alreadyDisabled.setEnabled(false);
  alreadyDisabled.show();

  bool timerFired = false, enabledDuring = true, runningDuring = false;
  QString typedDuring = "not checked";
  TORVE1::RunResult second;
  QTimer::singleShot(50, [&] {
    timerFired = true;
    enabledDuring = mainWindow.isEnabled();
    runningDuring = TORVE1::IsChildRunning();
    second = TORVE1::RunAndWait({"/bin/true"}, TORVE1::kShowNormal);

    QLineEdit box;
    box.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&box, &press);
    typedDuring = box.text();
    testenv::writeRaw(flag, "");  // lets the child end
  });

  // The child ends once the timer has run (or after 10 s, failing the test).
  const auto r = TORVE1::RunAndWait(
      {"/bin/sh", "-c", "i=0; while [ ! -e \"$0\" ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done", flag.string()},
      TORVE1::kShowMinimizedNoActivate);
  EXPECT_TRUE(r.ok()) << r.message;
  EXPECT_TRUE(timerFired);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(runningDuring);
  EXPECT_TRUE(second.refused);
  EXPECT_FALSE(second.ok());
  EXPECT_FALSE(second.launch.started);
  EXPECT_NE(second.message.find("another program"), std::string::npos) << second.message;
  EXPECT_EQ(typedDuring, "");

  EXPECT_TRUE(mainWindow.isEnabled());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_FALSE(alreadyDisabled.isEnabled());  // was disabled before: stays so
  EXPECT_FALSE(TORVE1::IsChildRunning());

  // Input works again once the child has ended.
  QLineEdit box;
  box.show();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(&box, &press);
  EXPECT_EQ(box.text(), "a");
}

class EngineLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedEngine = TORVE1::EnginePath;
    savedCase = TORVE1::CasePath;
    fs::create_directories(dir / "VEDORA");
    TORVE1::EnginePath = (dir / "VEDORA").string();
  }
  void TearDown() override {
    TORVE1::EnginePath = savedEngine;
    TORVE1::CasePath = savedCase;
  }
  // An engine that writes its arguments, one a line, to <name>.args beside it.
  void makeEngine(const std::string& name, int exitStatus = 0) {
    const fs::path p = dir / "VEDORA" / name;
    testenv::writeRaw(p, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\nexit " + std::to_string(exitStatus) + "\n");
    ::chmod(p.c_str(), 0755);
  }
  testenv::TempDir dir;
  std::string savedEngine, savedCase;
};

// Each launcher starts its own engine with the case folder as one argument
// ending in "/": blanks (two in a row, too) survive, and the folder is given
// in the spelling found on disk.
TEST_F(EngineLaunchTest, EachEngineGetsTheCaseFolderWhole) {
  const fs::path onDisk = dir / "PROJECT" / "My  Project" / "Case One";
  fs::create_directories(onDisk);
  TORVE1::CasePath = (dir / "PROJECT" / "my  project" / "case one").string();

  const struct {
    TORVE1::RunResult (*run)();
    const char* program;
  } engines[] = {{TORVE1::RunVasp, "vasp"}, {TORVE1::RunVez, "vez"},   {TORVE1::RunVito, "vito"},
                 {TORVE1::RunVorn, "vorn"}, {TORVE1::RunVuna, "vuna"}, {TORVE1::RunVak, "vak"}};
  for (const auto& e : engines) {
    SCOPED_TRACE(e.program);
    makeEngine(e.program);
    const auto r = e.run();
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(testenv::readRaw(dir / "VEDORA" / (std::string(e.program) + ".args")), onDisk.string() + "/\n");
  }
}

TEST_F(EngineLaunchTest, MissingOrFailingEngineIsReported) {
  TORVE1::CasePath = (dir / "case").string();
  const auto missing = TORVE1::RunVasp();
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(missing.launch.started);
  EXPECT_NE(missing.message.find((dir / "VEDORA" / "vasp").string() + " could not be started"), std::string::npos)
      << missing.message;

  makeEngine("vak", 3);
  const auto failing = TORVE1::RunVak();
  EXPECT_FALSE(failing.ok());
  EXPECT_TRUE(failing.launch.started);
  EXPECT_NE(failing.message.find("vak ended with exit status 3"), std::string::npos) << failing.message;
  // The folder is passed as given when it does not exist.
  EXPECT_EQ(testenv::readRaw(dir / "VEDORA" / "vak.args"), (dir / "case").string() + "/\n");

  // Without a current case no engine starts (it would work in "/").
  TORVE1::CasePath.clear();
  fs::remove(dir / "VEDORA" / "vak.args");
  const auto noCase = TORVE1::RunVak();
  EXPECT_TRUE(noCase.refused);
  EXPECT_FALSE(noCase.launch.started);
  EXPECT_NE(noCase.message.find("no case is open"), std::string::npos) << noCase.message;
  EXPECT_FALSE(fs::exists(dir / "VEDORA" / "vak.args"));
}

// The reason of a failed run: the program's own first lines from its kept
// screen, or what is known when it gave none.
TEST(StopReason, GivesTheProgramsOwnWordsOrSaysThatItGaveNone) {
  struct Row {
    const char* label;
    std::string script;  // for /bin/sh -c; "" for a program that is not there
    bool keepScreen;
    std::string reason;  // "%" stands for the program's path
  };
  std::string nine;
  for (int k = 1; k <= 9; ++k) nine += "echo line" + std::to_string(k) + " >&2; ";
  const std::vector<Row> rows = {
      {"ended properly", "echo chatter >&2; exit 0", true, ""},
      {"its message", "printf '\\n Input error: DAT1.DAT record 2 field 1  \\n\\n   second line\\r\\n' >&2; exit 1", true,
       " Input error: DAT1.DAT record 2 field 1\r\n   second line"},
      {"Windows-1252 bytes", "printf ' Fel i r\\345data\\n' >&2; exit 1", true, " Fel i r\u00e5data"},
      {"many lines", nine + "exit 1", true,
       "line1\r\nline2\r\nline3\r\nline4\r\nline5\r\nline6\r\nline7\r\nline8\r\n..."},
      {"no reason", "exit 4", true, "The program % ended with exit status 4 without giving a reason."},
      {"screen not kept", "echo lost >&2; exit 4", false, "The program % ended with exit status 4 without giving a reason."},
      {"killed", "kill -KILL $$", true, "The program % was ended by signal 9 (Killed) before it gave a reason."},
      {"killed after a word", "echo ' last words' >&2; kill -KILL $$", true,
       " last words\r\nThe program % was then ended by signal 9 (Killed)."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const auto result = TORVE1::RunAndWait({"/bin/sh", "-c", row.script}, TORVE1::kShowMinimizedNoActivate, row.keepScreen);
    std::string expected = row.reason;
    if (const auto at = expected.find('%'); at != std::string::npos) expected.replace(at, 1, "/bin/sh");
    EXPECT_EQ(TORVE1::StopReason(result), expected);
  }
  const auto missing = TORVE1::RunAndWait({"/no/such/comfort"}, TORVE1::kShowMinimizedNoActivate, true);
  EXPECT_EQ(TORVE1::StopReason(missing), "The program /no/such/comfort could not be started: No such file or directory.");
}

// An engine that stops with nothing on its screen has written its reason
// into its listing: the last block of records of the listing this run
// wrote. A listing it did not write is never read.
TEST_F(EngineLaunchTest, EngineStopWithoutScreenTextGivesTheLastBlockOfItsNewListing) {
  const fs::path folder = dir / "case";
  fs::create_directories(folder);
  TORVE1::CasePath = folder.string();
  const fs::path vasp = dir / "VEDORA" / "vasp";
  auto engine = [&](const std::string& body) {
    testenv::writeRaw(vasp, "#!/bin/sh\n" + body + "\n");
    ::chmod(vasp.c_str(), 0755);
  };
  // The listing is written whole through a new file, as the engines do.
  engine("printf ' banner\\r\\n\\r\\n  ABORT  PLANE   1 HAS SHAPE CODE   0\\r\\n   CODES 1 TO 9\\r\\n\\r\\n' > \"$1/v.tmp\"; "
         "mv \"$1/v.tmp\" \"$1/VASP.LIS\"; exit 1");
  const auto stopped = TORVE1::RunVasp();
  EXPECT_EQ(stopped.listing, folder / "VASP.LIS");  // found whatever its case
  EXPECT_TRUE(stopped.listingWritten);
  EXPECT_EQ(TORVE1::StopReason(stopped), "  ABORT  PLANE   1 HAS SHAPE CODE   0\r\n   CODES 1 TO 9");

  // A later run that leaves the listing alone: the old text is not its reason.
  engine("exit 1");
  const auto silent = TORVE1::RunVasp();
  EXPECT_FALSE(silent.listingWritten);
  EXPECT_EQ(TORVE1::StopReason(silent), "The program " + vasp.string() + " ended with exit status 1 without giving a reason.");

  // What the engine wrote on its screen comes first.
  engine("printf 'x\\r\\n' > \"$1/VASP.LIS\"; echo ' Input error: DAT1.DAT record 2 field 1' >&2; exit 1");
  EXPECT_EQ(TORVE1::StopReason(TORVE1::RunVasp()), " Input error: DAT1.DAT record 2 field 1");

  // A killed engine's listing ends wherever it was: not a reason.
  engine("printf ' hour 12\\r\\n' > \"$1/VASP.LIS\"; kill -KILL $$");
  EXPECT_EQ(TORVE1::StopReason(TORVE1::RunVasp()),
            "The program " + vasp.string() + " was ended by signal 9 (Killed) before it gave a reason.");
}

}  // namespace
