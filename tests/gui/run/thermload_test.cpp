// The calculation form: its grid, and the engine chain of Run driven
// against stand-in engines (standin_engine.cpp) that keep the ECM.Dat
// protocol through the engine library and log every start.
#include "run/thermload.h"
#include "recording_seam.h"

#include "foundation/flexgrid.h"
#include "foundation/settings.h"
#include "platform/textfile.h"
#include "run/runprogress.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

// The six program names in chain order, matching the grid's engine columns from VaspColumn to
// VakColumn and the six characters of a THERMAL.INP line. SetUp links each of them into the engine
// folder, and the run tests expect the log to list them in this order.
constexpr const char* kEngines[] = {"vasp", "vez", "vito", "vorn", "vuna", "vak"};

// One wall element between volume 1 and outdoors, with its construction.
std::string surfaceInp(const std::string& cornerX = "0") {
  const std::vector<std::string> attributes = {"0", "90", "0", cornerX, "0", "0", "1", "0", "3", "2.7", "0", "0",
                                               "0", "0", "1", "70", "70", "90", "90", "",  "",  "",  "",  "",
                                               "",  "",  "",  ""};
  std::string text = "Wall\r\n";
  for (const auto& a : attributes) text += "\t" + a + "\r\n";
  return text;
}

class ThermLoadTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    env.set("HOME", tmp.path().string()).set("CORVANE_REGISTRY", (tmp / "registry.ini").string());
    // Must happen before the assignments below. TearDown restores these by index, so the order
    // here and the indices there have to change together.
    saved = {TORVE1::LocalPath, TORVE1::ProjectPath, TORVE1::EnginePath, TORVE1::CaseName, TORVE1::CaseHeadline,
             TORVE1::CasePath, TORVE1::ProjectName};
    TORVE1::LocalPath = (tmp / "PROJECT").string();
    TORVE1::ProjectName = "shade";
    TORVE1::ProjectPath = TORVE1::LocalPath + "/shade";
    TORVE1::EnginePath = (tmp / "VEDORA").string();
    TORVE1::CaseName = "temporar";
    // Temporar is the current case, yet its folder is not created here; a test that needs it calls
    // addCase("Temporar", ...), which lists it in lower case but keeps this spelling on disk.
    TORVE1::CaseHeadline = "working case";
    TORVE1::CasePath = TORVE1::ProjectPath + "/Temporar";
    TORVE1::AbortRequested = false;
    TORVE1::CalculationMode = 0;
    TORVE1::RunningCalculationKind = 0;
    fs::create_directories(TORVE1::ProjectPath);
    fs::create_directories(TORVE1::EnginePath);
    // Both libraries hold one record numbered 1. They belong to every project these tests run;
    // ChainRunTest::freshProject writes the same two again after it has emptied the folder.
    writeRaw(project() / "WALLS.LIB", "1\tConcrete wall\r\n\t1\t150\r\n");
    writeRaw(project() / "OPAQUE.LIB", "1\tConcrete\t1.7\t0.25\t2300\r\n");
    for (const char* engine : kEngines) installEngine(engine);
  }
  void TearDown() override {
    // A test that stops early may leave its form loaded. Unload only schedules the deletion, and
    // no event loop is running here to carry it out, so the posted deletions are sent by hand.
    // This comes before the globals are restored, so the form is gone while they still describe
    // the test's own project.
    ThermLoad::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TORVE1::LocalPath = saved[0];
    TORVE1::ProjectPath = saved[1];
    TORVE1::EnginePath = saved[2];
    TORVE1::CaseName = saved[3];
    TORVE1::CaseHeadline = saved[4];
    TORVE1::CasePath = saved[5];
    TORVE1::ProjectName = saved[6];
    TORVE1::AbortRequested = false;
    TORVE1::CalculationMode = 0;
    TORVE1::RunningCalculationKind = 0;
    ScriptedDialogTest::TearDown();
  }

  fs::path project() const { return TORVE1::ProjectPath; }
  fs::path caseDir(const std::string& name) const { return project() / name; }

  void installEngine(const char* engine) {
    fs::create_symlink(fs::path(CORVANE_STANDIN_ENGINES) / engine, fs::path(TORVE1::EnginePath) / engine);
  }
  void removeEngine(const char* engine) { fs::remove(fs::path(TORVE1::EnginePath) / engine); }

  // A case listed in CASES.LIB, with its folder, THERMAL.INP (none when
  // empty) and a one-wall SURFACE.INP (none without volumes).
  void addCase(const std::string& folder, const std::string& headline, const std::string& thermal = "XXXXXX",
               bool withVolumes = true) {
    // Appending keeps the cases in the order of the calls, and that order becomes the grid's row
    // order, starting at row 1. The first call finds no CASES.LIB, so it relies on readRaw giving
    // an empty string for a file that does not exist.
    std::string cases = readRaw(project() / "CASES.LIB");
    // The list holds the name in lower case while the folder keeps the spelling given: "Zeta" is
    // listed as "zeta - ..." but lives in Zeta. The code under test has to find the folder on disk
    // from the listed name.
    cases += TORVE1::LowerName(folder) + " - " + headline + "\r\n";
    writeRaw(project() / "CASES.LIB", cases);
    fs::create_directories(caseDir(folder));
    if (!thermal.empty()) writeRaw(caseDir(folder) / "THERMAL.INP", thermal + "\r\n");
    if (withVolumes) writeRaw(caseDir(folder) / "SURFACE.INP", surfaceInp());
  }
  // What one stand-in engine does in a case.
  void behave(const std::string& folder, const std::string& engine, const std::string& behaviour) {
    // Adds a line such as "vasp stop" to what is already there, so several engines of one case can
    // be given different behaviours. An engine without a line runs to its normal end.
    std::string cfg = readRaw(caseDir(folder) / "StandIn.cfg");
    writeRaw(caseDir(folder) / "StandIn.cfg", cfg + engine + " " + behaviour + "\n");
  }
  // The engines started in a case, in order.
  std::vector<std::string> started(const std::string& folder) const {
    // Each log line is the program name followed by the folder it was given. The loop keeps the
    // first word and drops the rest. A case in which nothing was started has no log, which gives
    // an empty list.
    std::istringstream log(readRaw(caseDir(folder) / "StandIn.log"));
    std::vector<std::string> programs;
    std::string program, rest;
    while (log >> program && std::getline(log, rest)) programs.push_back(program);
    return programs;
  }
  std::string thermal(const std::string& folder) const { return readRaw(caseDir(folder) / "THERMAL.INP"); }

  // Loads the form hidden; the pointer shows the cells after Run, which
  // unloads the form (it is deleted only when events are next processed).
  QPointer<ThermLoad> load() { return QPointer<ThermLoad>(&ThermLoad::Load()); }
  // Relies on the engine columns being adjacent, from VaspColumn up to and including VakColumn, so
  // the result has six texts in the order of kEngines.
  std::vector<std::string> engineCells(ThermLoad& form, int row) const {
    std::vector<std::string> cells;
    for (int c = ThermLoad::VaspColumn; c <= ThermLoad::VakColumn; ++c) cells.push_back(form.Cell(row, c));
    return cells;
  }
  // The first message shown, for a failure report.
  std::string firstMessage() {
    // Gives an empty string when no box was shown, since front() on an empty list is undefined.
    return script().shown().empty() ? std::string() : script().shown().front().prompt.toStdString();
  }

  testenv::TempDir tmp;
  testenv::EnvGuard env;
  // In the order LocalPath, ProjectPath, EnginePath, CaseName, CaseHeadline, CasePath,
  // ProjectName.
  std::array<std::string, 7> saved;
};

// The style expected of the run's warning boxes: one OK button with the exclamation icon.
constexpr int kWarning = Dialogs::vbOKOnly + Dialogs::vbExclamation;

// ---- Loading and the grid ---------------------------------------------------

TEST_F(ThermLoadTest, LoadListsTheCasesInFileOrderWithTheirMarks) {
  addCase("Zeta", "last, but listed first", "X-X--X");
  addCase("alpha", "no marks", "------");
  addCase("beta", "without THERMAL.INP", "");
  auto form = load();

  ASSERT_EQ(form->ThermGrid->Rows(), 4);
  EXPECT_EQ(form->ThermGrid->TextMatrix(1, 0), QStringLiteral("zeta - last, but listed first"));
  EXPECT_EQ(form->ThermGrid->TextMatrix(2, 0), QStringLiteral("alpha - no marks"));
  EXPECT_EQ(form->ThermGrid->TextMatrix(3, 0), QStringLiteral("beta - without THERMAL.INP"));
  EXPECT_EQ(engineCells(*form, 1), (std::vector<std::string>{"X", "", "X", "", "", "X"}));
  EXPECT_EQ(engineCells(*form, 2), std::vector<std::string>(6, ""));
  EXPECT_EQ(engineCells(*form, 3), std::vector<std::string>(6, ""));
  EXPECT_EQ(form->Cell(1, ThermLoad::IncludeColumn), "");
  EXPECT_EQ(form->ThermGrid->TextMatrix(0, ThermLoad::IncludeColumn), QStringLiteral("Include case"));
  EXPECT_EQ(form->ThermGrid->TextMatrix(0, ThermLoad::VakColumn), QStringLiteral("AK"));
  EXPECT_EQ(form->Label1->text(), QStringLiteral("Existing cases ( ") + QString::fromStdString(TORVE1::LocalPath) + " )");
  // Command3 is disabled once the form has loaded, whatever cases it lists.
  EXPECT_FALSE(form->Command3->isEnabled());
  // The lookup ignores case and returns a grid row, so a hit is at least 1 because row 0 is the
  // heading. A miss gives -1.
  EXPECT_EQ(form->FindCaseRow("ZETA"), 1);
  EXPECT_EQ(form->FindCaseRow("alph"), -1);  // whole names only
}

// An absent CASES.LIB is no error: the grid has its heading row only. Run still writes Wndw.Lib,
// which belongs to the project and not to a case, then unloads the form without showing a message.
TEST_F(ThermLoadTest, WithoutCasesLibTheGridHasNoCaseRowsAndRunOnlyWritesTheLibrary) {
  auto form = load();
  EXPECT_EQ(form->ThermGrid->Rows(), 1);
  form->Command1_Click();
  EXPECT_TRUE(fs::exists(project() / "Wndw.Lib"));
  EXPECT_FALSE(ThermLoad::IsLoaded());
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(ThermLoadTest, GridClicksToggleMarksAndKeepPrepareAndIncludeApart) {
  addCase("base1", "base", "------");
  auto form = load();
  // Imitates a real click: the current cell is set first, then MouseDown receives the button, then
  // Click acts. Click has no button argument, so the order of the last two matters; without
  // MouseDown the right click tried below could not be told from a left one.
  auto click = [&](int col, Qt::MouseButton button = Qt::LeftButton) {
    form->ThermGrid->setRow(1);
    form->ThermGrid->setCol(col);
    form->ThermGrid_MouseDown(button);
    form->ThermGrid_Click();
  };
  auto cell = [&](int col) { return form->Cell(1, col); };

  click(ThermLoad::VezColumn);
  EXPECT_EQ(cell(ThermLoad::VezColumn), "X");
  click(ThermLoad::VezColumn, Qt::RightButton);
  EXPECT_EQ(cell(ThermLoad::VezColumn), "X");  // right clicks are ignored
  click(ThermLoad::VezColumn);
  EXPECT_EQ(cell(ThermLoad::VezColumn), "");

  // Prepare and Include exclude each other but both may be empty. The steps go Prepare on, Include
  // on (Prepare goes off), Prepare on (Include goes off), and Prepare off by a second click.
  click(ThermLoad::PrepareColumn);
  EXPECT_EQ(cell(ThermLoad::PrepareColumn), "X");
  click(ThermLoad::IncludeColumn);  // marking one clears the other
  EXPECT_EQ(cell(ThermLoad::IncludeColumn), "X");
  EXPECT_EQ(cell(ThermLoad::PrepareColumn), "");
  click(ThermLoad::PrepareColumn);
  EXPECT_EQ(cell(ThermLoad::PrepareColumn), "X");
  EXPECT_EQ(cell(ThermLoad::IncludeColumn), "");
  click(ThermLoad::PrepareColumn);
  EXPECT_EQ(cell(ThermLoad::PrepareColumn), "");

  // SetCell writes the text as given and does not apply the click rule, and neither does Fill.
  // That is how the row ends up with both Prepare and Include marked after Command4, a state that
  // clicking cannot reach.
  form->SetCell(1, ThermLoad::PrepareColumn, "X");
  form->Command4->click();  // Fill: Include and engines, not Prepare
  EXPECT_EQ(engineCells(*form, 1), std::vector<std::string>(6, "X"));
  EXPECT_EQ(cell(ThermLoad::IncludeColumn), "X");
  EXPECT_EQ(cell(ThermLoad::PrepareColumn), "X");
  form->Command5->click();  // Clear
  EXPECT_EQ(engineCells(*form, 1), std::vector<std::string>(6, ""));
  EXPECT_EQ(cell(ThermLoad::IncludeColumn), "");
  EXPECT_EQ(cell(ThermLoad::PrepareColumn), "X");

  // The clicks, Fill and Clear changed only the grid. THERMAL.INP still has the text addCase
  // wrote, and Wndw.Lib, which even an empty Run writes, is not there.
  form->Command2->click();  // Cancel writes nothing
  EXPECT_FALSE(ThermLoad::IsLoaded());
  EXPECT_EQ(thermal("base1"), "------\r\n");
  EXPECT_FALSE(fs::exists(project() / "Wndw.Lib"));
}

// ---- Run ----------------------------------------------------------------------

TEST_F(ThermLoadTest, FullRunWritesTheInputRunsEveryEngineInOrderAndMarksThemDone) {
  addCase("Temporar", "working case");
  addCase("tnosun", "no sun");
  addCase("other", "not included", "XXXXXX");
  auto form = load();
  for (int row : {1, 2}) {
    form->SetCell(row, ThermLoad::IncludeColumn, "X");
  }
  // The run makes each of its cases current in turn. Making the case that is left out current
  // beforehand means the check at the end can pass only if the run puts the old name and path
  // back.
  TORVE1::CaseName = "other";
  TORVE1::CaseHeadline = "not included";
  TORVE1::CasePath = caseDir("other").string();

  form->Command1_Click();

  EXPECT_TRUE(script().shown().empty()) << firstMessage();
  EXPECT_TRUE(fs::exists(project() / "Wndw.Lib"));
  for (const char* name : {"Temporar", "tnosun"}) {
    SCOPED_TRACE(name);
    for (const char* file : {"DAT1.DAT", "DAT2.DAT", "DAT3.DAT", "DAT4.DAT"}) EXPECT_TRUE(fs::exists(caseDir(name) / file)) << file;
    EXPECT_EQ(started(name), (std::vector<std::string>{"vasp", "vez", "vito", "vorn", "vuna", "vak"}));
    // Each engine leaves its own status in this file, so after a complete chain it holds that of
    // the last one: code 0 and the name Vak.
    EXPECT_EQ(readRaw(caseDir(name) / "ECM.Dat"), " 0        Vak\r\n");
    // Every engine that ended normally had its "X" turned into "-", so a second run would have
    // nothing left to do for this case.
    EXPECT_EQ(thermal(name), "------\r\n");
  }
  // Each engine got the case folder in its spelling on disk, ending with "/".
  EXPECT_NE(readRaw(caseDir("Temporar") / "StandIn.log").find("vasp " + caseDir("Temporar").string() + "/\n"),
            std::string::npos);
  EXPECT_EQ(thermal("other"), "XXXXXX\r\n");
  EXPECT_FALSE(fs::exists(caseDir("other") / "DAT1.DAT"));
  // The form counts as unloaded but the object still exists, because its deletion waits for the
  // next event processing. Only therefore can its cells still be read; processing deferred
  // deletions before this point would clear the pointer.
  ASSERT_TRUE(form);
  EXPECT_EQ(engineCells(*form, 1), std::vector<std::string>(6, "> <"));
  EXPECT_FALSE(ThermLoad::IsLoaded());
  // The case current before the run is current again.
  EXPECT_EQ(TORVE1::CaseName, "other");
  EXPECT_EQ(TORVE1::CasePath, caseDir("other").string());
  // Completed cases are reported under their listed, lower-case names, in the order they ran, and
  // not by folder spelling.
  EXPECT_EQ(ChainRun::LastOutcome().completedCases, (std::vector<std::string>{"temporar", "tnosun"}));
  EXPECT_FALSE(ChainRun::LastOutcome().aborted);
}

TEST_F(ThermLoadTest, EngineStoppingOnAnErrorEndsItsCaseButNotTheRun) {
  addCase("first", "fails", "XX---X");
  addCase("second", "runs", "X-----");
  behave("first", "vasp", "stop");
  auto form = load();
  // Fill also sets Include on both rows. The cells cleared next bring the marks back to those of
  // the THERMAL.INP files: VASP, VEZ and VAK for the first case, VASP alone for the second.
  form->Command4_Click();  // Fill marks every engine of both rows
  form->SetCell(1, ThermLoad::VitoColumn, "");
  form->SetCell(1, ThermLoad::VornColumn, "");
  form->SetCell(1, ThermLoad::VunaColumn, "");
  for (int c = ThermLoad::VezColumn; c <= ThermLoad::VakColumn; ++c) form->SetCell(2, c, "");
  // The answer has to be queued before Run because the box is modal and is answered from inside
  // the run. The second argument is text the prompt must contain.
  script().answerMessage(Dialogs::vbOK, "Module : Vasp");

  form->Command1_Click();

  // One box: the module that stopped, the engine's own words and the
  // modules that were not run.
  const auto& shown = script().shown();
  ASSERT_EQ(shown.size(), 1u);
  // The text has three parts: the module that broke the chain, its reason, and one line for each
  // marked engine behind it. VITO, VORN and VUNA were not marked, so they are not named as left
  // out.
  EXPECT_EQ(shown[0].prompt, QStringLiteral("Some problem has occurred in Module : Vasp\r\n"
                                            " Error: the stand-in was told to stop\r\n"
                                            " Module Vez will not be run !\r\n"
                                            " Module Vak will not be run !"));
  EXPECT_EQ(shown[0].title, QStringLiteral("Problems"));
  EXPECT_EQ(shown[0].style, kWarning);
  ASSERT_TRUE(form);
  // ">!<" marks the engine that broke the chain and "!!" a marked engine that was then not run.
  // Cells without a mark stay empty.
  EXPECT_EQ(engineCells(*form, 1), (std::vector<std::string>{">!<", "!!", "", "", "", "!!"}));
  EXPECT_EQ(started("first"), std::vector<std::string>{"vasp"});
  // The failing engine's own status, a negative code with its name, is left in place as the record
  // of where the chain broke.
  EXPECT_EQ(readRaw(caseDir("first") / "ECM.Dat"), "-1       Vasp\r\n");
  // The failed engine is not marked done: the next run starts it again.
  EXPECT_EQ(thermal("first"), "XX---X\r\n");
  // The next case starts with a fresh start record.
  EXPECT_EQ(started("second"), std::vector<std::string>{"vasp"});
  EXPECT_EQ(thermal("second"), "------\r\n");
  const auto& outcome = ChainRun::LastOutcome();
  // The outcome carries the same facts as the box in structured form, so a caller can report them
  // without taking the prompt apart.
  EXPECT_EQ(outcome.failedCases, std::vector<std::string>{"first"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_EQ(outcome.failures[0].brokenBy, "Vasp");
  EXPECT_EQ(outcome.failures[0].reason, " Error: the stand-in was told to stop");
  EXPECT_EQ(outcome.failures[0].notRun, (std::vector<std::string>{"Vez", "Vak"}));
}

// However the engine ended, its case gets one box naming the module, why it
// ended (its own words, or what is known when it gave none) and the module
// not run.
TEST_F(ThermLoadTest, EngineThatDidNotEndProperlyIsReportedOnceWithItsReason) {
  struct Case {
    const char* behaviour;  // of VASP; "missing": no program
    const char* reason;     // the reason's lines, as shown
  };
  // The expected reasons quote the full program path, which depends on the temporary folder, so
  // they are built at run time. The table below keeps only pointers into these strings, so they
  // must outlive it and stay unchanged.
  const std::string vasp = TORVE1::EnginePath + "/vasp";
  const std::string missingReason = "The program " + vasp + " could not be started: No such file or directory.";
  const std::string badExitReason = "The program " + vasp + " ended with exit status 3 without giving a reason.";
  const std::string signalReason = "The program " + vasp + " was ended by signal 9 (Killed) before it gave a reason.";
  const std::string silentReason = "The program " + vasp + " ended with exit status 1 without giving a reason.";
  // The first four reasons come from how the process started or ended, "listing" from the lines
  // the engine wrote to its listing, and the last two from ECM.Dat, where a process that ended
  // without complaint still has to have recorded its normal end.
  const Case cases[] = {
      {"missing", missingReason.c_str()},
      {"badexit", badExitReason.c_str()},
      {"signal", signalReason.c_str()},
      {"silent", silentReason.c_str()},
      {"listing", "  ABORT  PLANE   1 HAS SHAPE CODE   0\r\n  CODES 1 TO 9 ARE ALLOWED"},
      {"noprotocol", "It ended without recording its normal end in ECM.Dat (found \"0 Start\")."},
      {"vanish", "It ended without recording its normal end in ECM.Dat (found no ECM.Dat)."},
  };
  // Every round adds a case to the same project, so the list grows and the cases that failed
  // earlier remain in it with their marks. This is why the round finds its row by name and
  // includes that row alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    const std::string name = std::string("c") + c.behaviour;
    addCase(name, "one engine fails", "XX----");
    // A missing program concerns the whole engine folder and not one case, so the link is removed
    // for this round only and put back at its end; the later rounds need VASP again.
    if (std::string(c.behaviour) == "missing") removeEngine("vasp");
    else behave(name, "vasp", c.behaviour);
    // A listing of an earlier run that this run does not write is never
    // taken for its reason.
    if (std::string(c.behaviour) != "listing") writeRaw(caseDir(name) / "Vasp.lis", "  ABORT  OF AN EARLIER RUN\r\n");
    auto form = load();
    const int row = form->FindCaseRow(name);
    ASSERT_GT(row, 0);
    // Clears Include on all the other rows. One more included case would break too and put its own
    // text into the single box, so the exact comparison below would fail.
    for (int r = 1; r < form->ThermGrid->Rows(); ++r) form->SetCell(r, ThermLoad::IncludeColumn, r == row ? "X" : "");
    script().answerMessage(Dialogs::vbOK, "Some problem has occurred in Module : Vasp");
    // The list of shown boxes grows over the whole test, so the new box is found by its position:
    // exactly one more than before, at index before.
    const std::size_t before = script().shown().size();

    form->Command1_Click();

    ASSERT_EQ(script().shown().size(), before + 1);
    EXPECT_EQ(script().shown()[before].prompt.toStdString(), std::string("Some problem has occurred in Module : Vasp\r\n") +
                                                                 c.reason + "\r\n Module Vez will not be run !");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Cell(row, ThermLoad::VaspColumn), ">!<");
    EXPECT_EQ(form->Cell(row, ThermLoad::VezColumn), "!!");
    EXPECT_EQ(thermal(name), "XX----\r\n");
    // VEZ never ran on input that VASP did not produce.
    const auto programs = started(name);
    // Checks the absence of VEZ rather than a fixed list, because VASP itself is in the log in
    // most rounds but cannot be there when its program is missing.
    EXPECT_EQ(std::count(programs.begin(), programs.end(), "vez"), 0);
    // Deletes this round's form before the next round loads a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (std::string(c.behaviour) == "missing") installEngine("vasp");
  }
}

// Several broken chains in one run: still one box; a problem that several
// cases share is told once with their names, another after it.
TEST_F(ThermLoadTest, ChainsBrokenInSeveralCasesAreToldInOneBox) {
  addCase("one", "stops", "XX----");
  addCase("two", "stops alike", "XX----");
  addCase("three", "stops elsewhere", "X----X");
  behave("one", "vasp", "stop");
  behave("two", "vasp", "stop");
  behave("three", "vasp", "silent");
  auto form = load();
  for (int row : {1, 2, 3}) form->SetCell(row, ThermLoad::IncludeColumn, "X");
  script().answerMessage(Dialogs::vbOK, "Cases one, two:");

  form->Command1_Click();

  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().shown()[0].prompt.toStdString(),
            "Cases one, two:\r\n"
            "Some problem has occurred in Module : Vasp\r\n"
            " Error: the stand-in was told to stop\r\n"
            " Module Vez will not be run !\r\n"
            "\r\n"
            "Case three:\r\n"
            "Some problem has occurred in Module : Vasp\r\n"
            "The program " + TORVE1::EnginePath + "/vasp ended with exit status 1 without giving a reason.\r\n"
            " Module Vak will not be run !");
  // The grouping affects only the text of the box; the outcome lists each failed case separately,
  // in run order.
  EXPECT_EQ(ChainRun::LastOutcome().failedCases, (std::vector<std::string>{"one", "two", "three"}));
}

// Include without engine marks and Prepare with all engines marked both write the four DAT files
// and start nothing. They differ in ECM.Dat: Include writes the start record, Prepare leaves the
// file alone. The third row shows that Prepare also needs elements to work on.
TEST_F(ThermLoadTest, IncludedCaseWithoutMarkedEnginesGetsItsInputOnly) {
  addCase("base1", "input only", "------");
  addCase("prep", "prepare only", "XXXXXX");
  addCase("empty", "no elements", "XXXXXX", /*withVolumes=*/false);
  auto form = load();
  form->SetCell(1, ThermLoad::IncludeColumn, "X");
  form->SetCell(2, ThermLoad::PrepareColumn, "X");
  form->SetCell(3, ThermLoad::PrepareColumn, "X");
  script().answerMessage(Dialogs::vbOK, "There are no volumes for case : ");

  form->Command1_Click();

  ASSERT_EQ(script().shown().size(), 1u);
  // The prompt names the case by its full folder path, not by its name in the list.
  EXPECT_EQ(script().shown()[0].prompt,
            QStringLiteral("There are no volumes for case : ") + QString::fromStdString(caseDir("empty").string()));
  EXPECT_EQ(script().shown()[0].title, QStringLiteral("ThermLoad - Calculation"));
  EXPECT_EQ(script().shown()[0].style, kWarning);
  for (const char* name : {"base1", "prep"}) {
    SCOPED_TRACE(name);
    for (const char* file : {"DAT1.DAT", "DAT2.DAT", "DAT3.DAT", "DAT4.DAT"}) EXPECT_TRUE(fs::exists(caseDir(name) / file)) << file;
    EXPECT_TRUE(started(name).empty());
  }
  EXPECT_EQ(readRaw(caseDir("base1") / "ECM.Dat"), " 0 Start     \r\n");
  EXPECT_FALSE(fs::exists(caseDir("prep") / "ECM.Dat"));  // Prepare writes no start record
  EXPECT_EQ(thermal("base1"), "------\r\n");
  // Prepare does not count as running, so the marks stay as they were and the engines are still
  // due.
  EXPECT_EQ(thermal("prep"), "XXXXXX\r\n");
  EXPECT_EQ(thermal("empty"), "XXXXXX\r\n");
}

// The case without elements comes first, so the second one can run only if the first is passed
// over after its message instead of ending the run. Its marks stay, since none of its engines ran.
TEST_F(ThermLoadTest, IncludedCaseWithoutVolumesIsSkippedAndTheRunGoesOn) {
  addCase("empty", "no elements", "XXXXXX", /*withVolumes=*/false);
  addCase("full", "runs", "XXXXXX");
  auto form = load();
  form->Command4_Click();
  script().answerMessage(Dialogs::vbOK, "There are no volumes for case : ");

  form->Command1_Click();

  EXPECT_FALSE(fs::exists(caseDir("empty") / "DAT1.DAT"));
  EXPECT_TRUE(started("empty").empty());
  EXPECT_EQ(thermal("empty"), "XXXXXX\r\n");
  EXPECT_EQ(started("full").size(), 6u);
  EXPECT_EQ(thermal("full"), "------\r\n");
}

TEST_F(ThermLoadTest, InputThatDoesNotFitItsColumnsRunsNoEngineOfTheCase) {
  addCase("wide", "corner far away", "XXXXXX");
  addCase("fine", "runs", "XXXXXX");
  // The value needs 11 characters, eight digits, the point and two decimals, while the F10.2
  // column has 10. Writing it would mean cutting a digit or shifting the columns behind it, so the
  // input is refused instead.
  writeRaw(caseDir("wide") / "SURFACE.INP", surfaceInp("12345678.25"));  // F10.2 cannot hold it
  // Earlier input is put there on purpose: a refused case must keep it byte for byte, and yet no
  // engine may run on it, as it does not describe the present elements.
  writeRaw(caseDir("wide") / "DAT1.DAT", "old\r\n");
  auto form = load();
  form->Command4_Click();
  // The element file's reader names the value first, the writer then refuses.
  script().answerMessage(Dialogs::vbOK, "could not be written");
  script().answerMessage(Dialogs::vbOK, "X \"12345678.25\" is not a number from -99.99 to 999.99");

  form->Command1_Click();

  EXPECT_EQ(readRaw(caseDir("wide") / "DAT1.DAT"), "old\r\n");  // not cut, not replaced
  EXPECT_TRUE(started("wide").empty());
  ASSERT_TRUE(form);
  // All six cells read "!!" and none ">!<", because no engine was started that could have broken
  // the chain; the input was refused before VASP.
  EXPECT_EQ(engineCells(*form, 1), std::vector<std::string>(6, "!!"));
  EXPECT_EQ(thermal("wide"), "XXXXXX\r\n");
  EXPECT_EQ(started("fine").size(), 6u);
  EXPECT_EQ(ChainRun::LastOutcome().failedCases, std::vector<std::string>{"wide"});
}

TEST_F(ThermLoadTest, AnInputFileThatCannotBeWrittenRunsNoEngineOfItsCaseAndTheOthersAreStillWritten) {
  addCase("blocked", "DAT3 is a folder", "XXXXXX");
  addCase("fine", "runs", "XXXXXX");
  // A folder with the name of an input file makes writing that one file fail while the three
  // others can still be written.
  fs::create_directories(caseDir("blocked") / "DAT3.DAT");
  // The status of an earlier, complete run. It has to survive, since a new start record would say
  // that a chain had begun.
  writeRaw(caseDir("blocked") / "ECM.Dat", " 0        Vak\r\n");
  auto form = load();
  form->Command4_Click();
  script().answerMessage(Dialogs::vbOK, "DAT3.DAT");

  form->Command1_Click();

  EXPECT_NE(firstMessage().find("could not be written; its engines are not run"), std::string::npos) << firstMessage();
  for (const char* file : {"DAT1.DAT", "DAT2.DAT", "DAT4.DAT"})
    EXPECT_TRUE(fs::is_regular_file(caseDir("blocked") / file)) << file;
  EXPECT_TRUE(fs::is_directory(caseDir("blocked") / "DAT3.DAT"));
  // No start record: the old status stays, and no engine ran.
  EXPECT_EQ(readRaw(caseDir("blocked") / "ECM.Dat"), " 0        Vak\r\n");
  EXPECT_TRUE(started("blocked").empty());
  EXPECT_EQ(thermal("blocked"), "XXXXXX\r\n");
  EXPECT_EQ(started("fine").size(), 6u);
  EXPECT_EQ(thermal("fine"), "------\r\n");
  EXPECT_EQ(ChainRun::LastOutcome().failedCases, std::vector<std::string>{"blocked"});
  // Files are replaced through a temporary one beside the target. After the failed write of
  // DAT3.DAT no such temporary may remain in the case folder.
  for (const auto& file : fs::directory_iterator(caseDir("blocked")))
    EXPECT_FALSE(platform::isAtomicTemporary(file.path().filename().string())) << file.path();
}

// Both rows share one folder and therefore one THERMAL.INP. The first row clears VASP to VITO
// there and the second VORN to VAK. If the second row wrote back the marks as they were when the
// form was loaded, the first three would return; the expected "------" rules that out.
TEST_F(ThermLoadTest, ACaseListedTwiceKeepsTheEnginesEachRowRan) {
  addCase("twice", "first row", "XXXXXX");
  std::string cases = readRaw(project() / "CASES.LIB");
  writeRaw(project() / "CASES.LIB", cases + "twice - second row\r\n");
  auto form = load();
  for (int row : {1, 2}) form->SetCell(row, ThermLoad::IncludeColumn, "X");
  // For the first three columns the cell of row 2 is emptied, for the last three that of row 1,
  // which splits the six engines between the rows without overlap.
  for (int c = ThermLoad::VaspColumn; c <= ThermLoad::VakColumn; ++c)
    form->SetCell(c < ThermLoad::VornColumn ? 2 : 1, c, "");  // row 1 runs VASP-VITO, row 2 VORN-VAK

  form->Command1_Click();

  EXPECT_TRUE(script().shown().empty()) << firstMessage();
  EXPECT_EQ(started("twice"), (std::vector<std::string>{"vasp", "vez", "vito", "vorn", "vuna", "vak"}));
  EXPECT_EQ(thermal("twice"), "------\r\n");
}

// With no THERMAL.INP the form shows no marks, so the caller sets them. When the file is then
// created, the two engines that ran get "-" and the other four get "X", although their cells were
// empty.
TEST_F(ThermLoadTest, DrivingFormMarksACaseWithoutThermalInp) {
  addCase("nothermal", "no THERMAL.INP yet", "");
  auto form = load();
  const int row = form->FindCaseRow("NoThermal");
  ASSERT_EQ(row, 1);
  form->SetCell(row, ThermLoad::IncludeColumn, "X");
  form->SetCell(row, ThermLoad::VaspColumn, "X");
  form->SetCell(row, ThermLoad::VezColumn, "X");

  form->Command1_Click();

  EXPECT_EQ(started("nothermal"), (std::vector<std::string>{"vasp", "vez"}));
  // What is not known to have run stays marked to run.
  EXPECT_EQ(thermal("nothermal"), "--XXXX\r\n");
}

// The working case and the run cases are all included, and the abort comes after the first engine
// of the first case. The run cases are then removed, both their folders and their lines in
// CASES.LIB, while the working case stays with its marks untouched.
TEST_F(ThermLoadTest, AbortDuringTheFirstCaseChangesNoRunStatusAndDeletesTheRunCases) {
  addCase("Temporar", "working case", "XXXXXX");
  for (const char* run : Shade::kRunCases) addCase(run, "run case", "XXXXXX");
  auto form = load();
  form->Command4_Click();

  // The calculation's progress bar; the user presses Abort while VASP runs,
  // which the step after VASP lets through.
  QProgressBar bar;
  bar.setRange(0, 100);
  bar.setValue(0);
  // The bar is registered under 1 and moves only while RunningCalculationKind is 1, which is set
  // below before Run. It is a local of the test, and its registration is dropped when it is
  // destroyed.
  Shade::RegisterProgressBar(1, &bar);
  QObject::connect(&bar, &QProgressBar::valueChanged, [](int value) {
    // The request is queued and not set in the slot, so it takes effect only when events are next
    // processed, as a real button press would.
    if (value == 2) QMetaObject::invokeMethod(qApp, [] { TORVE1::AbortRequested = true; }, Qt::QueuedConnection);
  });
  TORVE1::RunningCalculationKind = 1;

  form->Command1_Click();

  EXPECT_TRUE(ChainRun::LastOutcome().aborted);
  EXPECT_FALSE(ThermLoad::IsLoaded());
  EXPECT_EQ(started("Temporar"), std::vector<std::string>{"vasp"});
  // VASP did end normally, but an aborted run does not store that: all six marks remain and the
  // next run starts the chain from VASP.
  EXPECT_EQ(thermal("Temporar"), "XXXXXX\r\n");
  ASSERT_TRUE(form);
  // VASP is shown as done. VEZ already has the ">" of an engine about to start, but the log shows
  // that it did not; the abort was noticed between the two. The remaining cells keep their marks.
  EXPECT_EQ(engineCells(*form, 1), (std::vector<std::string>{"> <", ">", "X", "X", "X", "X"}));
  for (const char* run : Shade::kRunCases) EXPECT_FALSE(fs::exists(caseDir(run))) << run;
  EXPECT_EQ(readRaw(project() / "CASES.LIB"), "temporar - working case\r\n");
  // The current case stays the aborted one.
  EXPECT_EQ(TORVE1::CaseName, "temporar");
  EXPECT_EQ(bar.value(), 3);
  EXPECT_TRUE(script().shown().empty());
}

// The progress steps process events, so a second press can arrive inside the first run. If it were
// accepted, the chain would be started again and the log would hold more than the six programs.
TEST_F(ThermLoadTest, RunPressedAgainDuringARunDoesNothing) {
  addCase("base1", "base", "XXXXXX");
  auto form = load();
  form->Command4_Click();
  TORVE1::RunningCalculationKind = 1;
  QProgressBar bar;
  Shade::RegisterProgressBar(1, &bar);
  // Queued now, it runs in the first progress step, in the middle of Run.
  QMetaObject::invokeMethod(
      qApp, [] { if (ThermLoad* f = ThermLoad::Loaded()) f->Command1_Click(); }, Qt::QueuedConnection);

  form->Command1_Click();

  EXPECT_EQ(started("base1"), (std::vector<std::string>{"vasp", "vez", "vito", "vorn", "vuna", "vak"}));
  EXPECT_EQ(thermal("base1"), "------\r\n");
}

TEST_F(ThermLoadTest, WindowTypeWithoutPanesStopsTheRunBeforeItsFirstEngine) {
  addCase("base1", "base", "XXXXXX");
  // A single window type whose last field, the pane count, is 0.
  writeRaw(project() / "Wndtp.LIB", "1\tEmpty\t0\r\n");
  auto form = load();
  form->Command4_Click();
  script()
      .answerMessage(Dialogs::vbOK)  // the window-library writer's message
      .answerMessage(Dialogs::vbOK, "pane count");  // and, at the end, the loader's report

  form->Command1_Click();

  // The problem is raised through the same flag as the user's Abort, so the outcome reads as
  // aborted. Wndw.Lib is written nevertheless, and the flag is still set after the run.
  EXPECT_TRUE(TORVE1::AbortRequested);
  EXPECT_TRUE(ChainRun::LastOutcome().aborted);
  EXPECT_TRUE(fs::exists(project() / "Wndw.Lib"));
  EXPECT_TRUE(started("base1").empty());
  EXPECT_EQ(thermal("base1"), "XXXXXX\r\n");
}

TEST_F(ThermLoadTest, CaseNameLeavingTheProjectIsRefused) {
  // The project is PROJECT/shade, so this name leads to PROJECT/outside. That folder is created
  // with a valid SURFACE.INP, so if the name were accepted, input and a log would appear there and
  // the checks at the end would fail.
  writeRaw(project() / "CASES.LIB", "../outside - escapes\r\n");
  fs::create_directories(tmp / "PROJECT" / "outside");
  writeRaw(tmp / "PROJECT" / "outside" / "SURFACE.INP", surfaceInp());
  auto form = load();
  // The case list passes over the line (the case store refuses it), so the
  // grid has no row for it and no run can reach it.
  ASSERT_EQ(form->ThermGrid->Rows(), 1);
  form->Command4_Click();

  form->Command1_Click();

  EXPECT_FALSE(fs::exists(tmp / "PROJECT" / "outside" / "DAT1.DAT"));
  EXPECT_FALSE(fs::exists(tmp / "PROJECT" / "outside" / "StandIn.log"));
}

// ---- Progress steps -----------------------------------------------------------

TEST(StepProgress, MovesTheBarsOfTheRunningCalculationUpToTheirMaximum) {
  QProgressBar gValue, detailed, progressForm;
  for (QProgressBar* bar : {&gValue, &detailed, &progressForm}) {
    bar->setRange(0, 2);
    bar->setValue(0);
  }
  Shade::RegisterProgressBar(1, &gValue);
  Shade::RegisterProgressBar(2, &detailed);
  Shade::RegisterProgressBar(0, &progressForm);
  {
    QProgressBar gone;
    // Takes the place of gValue under 1 only if a kind holds a single bar. The checks below need
    // gValue to move still, so several bars can share a kind, and the destroyed one must drop out
    // without being touched again.
    Shade::RegisterProgressBar(1, &gone);  // destroyed: forgotten
  }
  const int savedMode = TORVE1::CalculationMode, savedKind = TORVE1::RunningCalculationKind;

  // No calculation running: nothing moves, whichever calculation form is loaded.
  TORVE1::RunningCalculationKind = 0;
  // CalculationMode tells which form is loaded and has no say in which bar moves. The loop leaves
  // it at 2, and still the bar registered under 1 is the one that moves once the running kind is
  // 1.
  for (int loaded : {0, 1, 2}) {
    TORVE1::CalculationMode = loaded;
    Shade::StepProgress();
  }
  EXPECT_EQ(gValue.value(), 0);
  EXPECT_EQ(detailed.value(), 0);
  EXPECT_EQ(progressForm.value(), 0);

  TORVE1::RunningCalculationKind = 1;
  // Three steps on a range of 0 to 2: the values go 1, 2 and then stay at 2.
  for (int i = 0; i < 3; ++i) Shade::StepProgress();
  EXPECT_EQ(gValue.value(), 2);  // stops at its maximum
  EXPECT_EQ(detailed.value(), 0);
  EXPECT_EQ(progressForm.value(), 2);

  TORVE1::RunningCalculationKind = 2;
  Shade::StepProgress();
  // The general bar reached its maximum before, so only the bar of kind 2 can show this step.
  EXPECT_EQ(detailed.value(), 1);
  TORVE1::CalculationMode = savedMode;
  TORVE1::RunningCalculationKind = savedKind;
}

}  // namespace

// ---- The run without the form ---------------------------------------------------

class ChainRunTest;

namespace chainrun {

using Box = testenv::RecordedBox;
using testenv::RecordingSeam;

// A cell of an engine column as it changed: case (grid row - 1), engine, text.
using CellChange = std::tuple<int, int, std::string>;

// Everything a run left.
struct Record {
  // Keyed by path relative to the project and holding the raw bytes, so comparing two maps finds a
  // missing file, an extra file and a changed one alike.
  std::map<std::string, std::string> files;  // every file of the project, by relative path
  std::vector<CellChange> changes;            // the engine cells, as they changed
  std::vector<std::vector<std::string>> cells;  // each case's engine cells at the end
  std::vector<Box> boxes;
  ChainRun::Outcome outcome;
  std::string caseName, casePath;  // current afterwards
  bool abortRequested = false;
};

// The marks of one case: "I" include, "P" prepare, "" neither; engines
// 'X' marked, '-' not, '.' as its THERMAL.INP marks it.
struct Marks {
  const char* name;
  const char* row;
  const char* engines;
};

// One scenario: project builds the files, marks chooses what to run, and expect checks that the
// scenario did what it is meant to. Without that last check, two runs that both did nothing would
// count as equal.
struct RunCase {
  const char* what;
  std::function<void(ChainRunTest&)> project;
  std::vector<Marks> marks;
  // What shows that the run did what the case is there for.
  std::function<void(const Record&)> expect;
  // When false, the run shows no box for broken chains and leaves it to the caller to tell them
  // from the outcome.
  bool reportsChainProblems = true;
  bool abortAfterFirstEngine = false;
};

}  // namespace chainrun

// The helpers are protected in the base fixture. They are made public here because the scenarios'
// functions reach them through a ChainRunTest reference, which protected access does not allow.
class ChainRunTest : public ThermLoadTest {
 public:
  using ThermLoadTest::addCase;
  using ThermLoadTest::behave;
  using ThermLoadTest::caseDir;
  using ThermLoadTest::project;

 protected:
  // The project as the fixture's setup leaves it, then the case's own.
  void freshProject(const chainrun::RunCase& c) {
    // Everything goes, including StandIn.log, StandIn.cfg and the marks changed by the previous
    // run. Both runs must start from equal files, or the second would find engines already marked
    // as done.
    fs::remove_all(project());
    fs::create_directories(project());
    writeRaw(project() / "WALLS.LIB", "1\tConcrete wall\r\n\t1\t150\r\n");
    writeRaw(project() / "OPAQUE.LIB", "1\tConcrete\t1.7\t0.25\t2300\r\n");
    c.project(*this);
    // A current case outside the marked ones, so a run that does not restore it shows in caseName
    // and casePath. Most scenarios never create its folder; it only has to be the value that comes
    // back.
    TORVE1::CaseName = "other";
    TORVE1::CaseHeadline = "current before the run";
    TORVE1::CasePath = caseDir("other").string();
    TORVE1::AbortRequested = false;
    // Makes the bar that record registers under 1 move, which the abort scenario depends on.
    TORVE1::RunningCalculationKind = 1;
  }

  // Runs `run` on a fresh copy of the case's project, recording what it
  // shows and leaves; `cells` gives the engine cells at the end.
  chainrun::Record record(const chainrun::RunCase& c, const std::function<void(chainrun::Record&)>& run) {
    freshProject(c);
    chainrun::Record out;
    // The calculation's progress bar; with an abort the user presses Abort
    // while the first engine runs, which the step after it lets through.
    QProgressBar bar;
    // Wide enough that no scenario reaches the end. A bar at its maximum no longer changes its
    // value and would send no further signals.
    bar.setRange(0, 1000);
    bar.setValue(0);
    Shade::RegisterProgressBar(1, &bar);
    if (c.abortAfterFirstEngine)
      QObject::connect(&bar, &QProgressBar::valueChanged, [](int value) {
        if (value == 2) QMetaObject::invokeMethod(qApp, [] { TORVE1::AbortRequested = true; }, Qt::QueuedConnection);
      });
    // The recording seam takes the place of the scripted dialogs and writes into out.boxes, so it
    // must be removed again before out goes away. An ASSERT failing inside run leaves only that
    // function, so the previous dialogs are still put back.
    auto previous = Dialogs::install(std::make_unique<chainrun::RecordingSeam>(out.boxes));
    run(out);
    Dialogs::install(std::move(previous));
    // A form used by the run is deleted here, before the files are read and before the next run
    // loads another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& entry : fs::recursive_directory_iterator(project()))
      if (entry.is_regular_file()) out.files[fs::relative(entry.path(), project()).string()] = readRaw(entry.path());
    out.caseName = TORVE1::CaseName;
    out.casePath = TORVE1::CasePath;
    out.abortRequested = TORVE1::AbortRequested;
    return out;
  }

  // The old way: the form loaded hidden, its cells marked, its Run pressed.
  chainrun::Record throughTheForm(const chainrun::RunCase& c) {
    return record(c, [&](chainrun::Record& out) {
      QPointer<ThermLoad> form = load();
      for (const auto& m : c.marks) {
        const int row = form->FindCaseRow(m.name);
        // Row 0 is the heading, so a found case is greater than 0. ASSERT returns from the
        // enclosing function without a value, which is possible because this lambda returns void.
        ASSERT_GT(row, 0) << m.name;
        form->SetCell(row, ThermLoad::IncludeColumn, std::string(m.row) == "I" ? "X" : "");
        form->SetCell(row, ThermLoad::PrepareColumn, std::string(m.row) == "P" ? "X" : "");
        for (int k = 0; k < 6; ++k)
          if (m.engines[k] != '.') form->SetCell(row, ThermLoad::VaspColumn + k, m.engines[k] == 'X' ? "X" : "");
      }
      form->SetReportsChainProblems(c.reportsChainProblems);
      // Connected only after the marks are set, so the list holds what the run changed and not the
      // preparation. Row 1 of the grid becomes case 0, which is how the procedure's observer
      // counts.
      QObject::connect(form->ThermGrid, &QTableWidget::cellChanged, [&out, form](int row, int col) {
        if (col >= ThermLoad::VaspColumn)
          out.changes.emplace_back(row - 1, col - ThermLoad::VaspColumn, form->Cell(row, col));
      });
      form->Command1_Click();
      ASSERT_TRUE(form);
      // Run has unloaded the form by now, but the object lives until record sends the deferred
      // deletions, so the final cells can still be read.
      for (int row = 1; row < form->ThermGrid->Rows(); ++row) out.cells.push_back(engineCells(*form, row));
      out.outcome = ChainRun::LastOutcome();
    });
  }

  // The procedure: the project's cases, marked, run with an observer.
  chainrun::Record throughTheProcedure(const chainrun::RunCase& c) {
    return record(c, [&](chainrun::Record& out) {
      std::vector<ChainRun::Case> cases = ChainRun::ReadCases();
      for (const auto& m : c.marks) {
        // Cases count from 0 here, unlike the grid rows, so index 0 is a hit and the check is for
        // at least 0.
        const int index = ChainRun::FindCase(cases, m.name);
        ASSERT_GE(index, 0) << m.name;
        ChainRun::Case& marked = cases[static_cast<std::size_t>(index)];
        marked.include = std::string(m.row) == "I";
        marked.prepare = std::string(m.row) == "P";
        for (int k = 0; k < 6; ++k)
          if (m.engines[k] != '.') marked.engines[static_cast<std::size_t>(k)] = m.engines[k] == 'X';
      }
      // The observer is told of changes only. The cells therefore start from the marks, as the
      // grid shows them before a run, and those never touched keep that text.
      for (const auto& marked : cases) {
        std::vector<std::string> cells;
        for (bool engine : marked.engines) cells.push_back(engine ? "X" : "");
        out.cells.push_back(cells);
      }
      // Stands in for the grid: it logs each change for comparison with cellChanged and keeps the
      // latest text of each cell, which at the end equals what the form would show.
      struct Cells final : ChainRun::Observer {
        explicit Cells(chainrun::Record& r) : out(r) {}
        void engineCell(std::size_t caseIndex, std::size_t engine, const char* text) override {
          out.changes.emplace_back(static_cast<int>(caseIndex), static_cast<int>(engine), text);
          out.cells[caseIndex][engine] = text;
        }
        chainrun::Record& out;
      } cells(out);
      const ChainRun::Result result = ChainRun::Run(cases, cells, c.reportsChainProblems);
      out.outcome = result.outcome;
      // The returned outcome and the stored one must agree, since the form's way has only
      // LastOutcome to read.
      EXPECT_EQ(ChainRun::LastOutcome(), result.outcome);
      EXPECT_FALSE(ThermLoad::IsLoaded());
    });
  }
};

// Each case once through the form's Run and once through the procedure on
// the same project: the same files to the byte (input files, results,
// ECM.Dat, THERMAL.INP marks, the engines' log), the same cells, boxes and
// outcome.
TEST_F(ChainRunTest, TheRunWithoutTheFormDoesWhatTheFormsRunDoes) {
  using chainrun::RunCase;
  // tnosun has no mark for VEZ, so the chain must pass over an engine in its middle and go on with
  // VITO.
  auto full = [](ChainRunTest& t) {
    t.addCase("other", "current before the run", "XXXXXX");
    t.addCase("Temporar", "working case");
    t.addCase("tnosun", "no sun", "X-XXXX");
  };
  const RunCase cases[] = {
      {"a normal chain", full, {{"temporar", "I", "......"}, {"tnosun", "I", "......"}},
       [](const chainrun::Record& r) {
         EXPECT_EQ(r.outcome.completedCases, (std::vector<std::string>{"temporar", "tnosun"}));
         // Six engines run for temporar and five for tnosun, with two cell changes each: 22 in
         // all. An unmarked engine causes no change.
         EXPECT_EQ(r.changes.size(), 2u * (6 + 5));  // ">" and "> <" for each engine run
         EXPECT_EQ(r.files.at("tnosun/THERMAL.INP"), "------\r\n");
         EXPECT_EQ(r.files.at("tnosun/ECM.Dat"), " 0        Vak\r\n");
         EXPECT_EQ(r.caseName, "other");
       }},
      {"a chain broken in one engine",
       [](ChainRunTest& t) {
         t.addCase("first", "fails", "XX---X");
         t.addCase("second", "runs", "X-----");
         t.behave("first", "vasp", "stop");
       },
       {{"first", "I", "......"}, {"second", "I", "......"}},
       [](const chainrun::Record& r) {
         ASSERT_EQ(r.boxes.size(), 1u);
         EXPECT_EQ(r.boxes[0].title, QStringLiteral("Problems"));
         EXPECT_EQ(r.cells[0], (std::vector<std::string>{">!<", "!!", "", "", "", "!!"}));
         EXPECT_EQ(r.files.at("first/THERMAL.INP"), "XX---X\r\n");
         EXPECT_EQ(r.files.at("second/THERMAL.INP"), "------\r\n");
       }},
      {"chains broken in several cases, told by the caller",
       [](ChainRunTest& t) {
         t.addCase("one", "stops", "XX----");
         t.addCase("two", "stops alike", "XX----");
         t.addCase("three", "ends without its record", "X-X--X");
         t.behave("one", "vasp", "stop");
         t.behave("two", "vasp", "stop");
         t.behave("three", "vito", "noprotocol");
       },
       {{"one", "I", "......"}, {"two", "I", "......"}, {"three", "I", "......"}},
       [](const chainrun::Record& r) {
         EXPECT_TRUE(r.boxes.empty());
         EXPECT_EQ(r.outcome.failedCases, (std::vector<std::string>{"one", "two", "three"}));
         // VASP ended normally, so its mark is gone. VITO broke the chain and keeps its mark, as
         // does VAK behind it: "X-X--X" becomes "--X--X".
         EXPECT_EQ(r.files.at("three/THERMAL.INP"), "--X--X\r\n");
       },
       /*reportsChainProblems=*/false},
      {"an abort",
       [](ChainRunTest& t) {
         t.addCase("Temporar", "working case", "XXXXXX");
         for (const char* run : Shade::kRunCases) t.addCase(run, "run case", "XXXXXX");
       },
       {{"temporar", "I", "XXXXXX"}, {"tnosun", "I", "XXXX--"}},
       [](const chainrun::Record& r) {
         EXPECT_TRUE(r.outcome.aborted);
         EXPECT_EQ(r.cells[0], (std::vector<std::string>{"> <", ">", "X", "X", "X", "X"}));
         EXPECT_EQ(r.files.at("CASES.LIB"), "temporar - working case\r\n");
         EXPECT_EQ(r.files.at("Temporar/THERMAL.INP"), "XXXXXX\r\n");
         EXPECT_EQ(r.caseName, "temporar");
       },
       true,
       /*abortAfterFirstEngine=*/true},
      {"a window type without panes",
       [](ChainRunTest& t) {
         t.addCase("base1", "base", "XXXXXX");
         writeRaw(t.project() / "Wndtp.LIB", "1\tEmpty\t0\r\n");
       },
       {{"base1", "I", "......"}},
       [](const chainrun::Record& r) {
         EXPECT_TRUE(r.abortRequested);
         ASSERT_EQ(r.boxes.size(), 2u);  // the library writer's, and the notes at the end
         EXPECT_NE(r.boxes[1].text.indexOf(QStringLiteral("pane count")), -1);
         // No log at all means that no engine was started for the case.
         EXPECT_EQ(r.files.count("base1/StandIn.log"), 0u);
       }},
      {"a case with stale input",
       [](ChainRunTest& t) {
         t.addCase("wide", "corner far away", "XXXXXX");
         t.addCase("fine", "runs", "XX-XXX");
         writeRaw(t.caseDir("wide") / "SURFACE.INP", surfaceInp("12345678.25"));
         writeRaw(t.caseDir("wide") / "DAT1.DAT", "old\r\n");
         writeRaw(t.caseDir("wide") / "ECM.Dat", " 0        Vak\r\n");
       },
       {{"wide", "I", "......"}, {"fine", "I", "......"}},
       [](const chainrun::Record& r) {
         EXPECT_EQ(r.cells[0], std::vector<std::string>(6, "!!"));
         EXPECT_EQ(r.files.at("wide/DAT1.DAT"), "old\r\n");
         EXPECT_EQ(r.files.at("wide/ECM.Dat"), " 0        Vak\r\n");
         EXPECT_EQ(r.files.at("fine/THERMAL.INP"), "------\r\n");
         EXPECT_GE(r.boxes.size(), 1u);
       }},
      {"a prepare-only row, a case without volumes and one without engines",
       [](ChainRunTest& t) {
         t.addCase("base1", "input only", "------");
         t.addCase("prep", "prepare only", "XXXXXX");
         t.addCase("empty", "no elements", "XXXXXX", /*withVolumes=*/false);
       },
       {{"base1", "I", "......"}, {"prep", "P", "......"}, {"empty", "P", "......"}},
       [](const chainrun::Record& r) {
         EXPECT_EQ(r.files.count("prep/DAT4.DAT"), 1u);
         EXPECT_EQ(r.files.count("prep/ECM.Dat"), 0u);
         EXPECT_EQ(r.files.at("base1/ECM.Dat"), " 0 Start     \r\n");
         ASSERT_EQ(r.boxes.size(), 1u);
         // The first 32 characters are the fixed words with the space at their end; the folder
         // path that follows is left out of the comparison.
         EXPECT_EQ(r.boxes[0].text.left(32), QStringLiteral("There are no volumes for case : "));
       }},
      {"a case listed twice, marked by name as the calculations mark it, and a headline with a tab",
       [](ChainRunTest& t) {
         // The mark names the case as "TWICE ", so the lookup has to ignore both letter case and
         // the trailing space, and it takes the first of the two rows. With "XXXX.." the first
         // four engines are marked and the last two stay as read, "X" and "-", so five engines run
         // and the sixth cell is empty.
         t.addCase("twice", "first row", "XXXXX-");
         std::string cases = readRaw(t.project() / "CASES.LIB");
         // The grid takes the tab as a cell break: "X" lands in Prepare.
         writeRaw(t.project() / "CASES.LIB", cases + "twice - second row\r\nsunon2 - tab\tX\r\n");
         fs::create_directories(t.caseDir("sunon2"));
         writeRaw(t.caseDir("sunon2") / "SURFACE.INP", surfaceInp());
       },
       {{"TWICE ", "I", "XXXX.."}},
       [](const chainrun::Record& r) {
         ASSERT_EQ(r.cells.size(), 3u);
         EXPECT_EQ(r.cells[0], (std::vector<std::string>{"> <", "> <", "> <", "> <", "> <", ""}));
         EXPECT_EQ(r.files.at("twice/THERMAL.INP"), "------\r\n");
         EXPECT_EQ(r.files.count("sunon2/DAT1.DAT"), 1u);
         // The tab has made this a Prepare row without any mark from the test: its input is
         // written, but no start record.
         EXPECT_EQ(r.files.count("sunon2/ECM.Dat"), 0u);
       }},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both ways run in the same project folder, one after the other, and not in two copies. The
    // engines log the absolute case folder, and messages quote it, so different folders would make
    // the records differ.
    const chainrun::Record form = throughTheForm(c);
    const chainrun::Record procedure = throughTheProcedure(c);

    EXPECT_EQ(procedure.files, form.files);
    EXPECT_EQ(procedure.changes, form.changes);
    EXPECT_EQ(procedure.cells, form.cells);
    // Has to stop the test when the counts differ, as the loop below reads both lists with one
    // index.
    ASSERT_EQ(procedure.boxes.size(), form.boxes.size());
    for (std::size_t k = 0; k < form.boxes.size(); ++k) {
      EXPECT_EQ(procedure.boxes[k].title.toStdString(), form.boxes[k].title.toStdString()) << k;
      EXPECT_EQ(procedure.boxes[k].text.toStdString(), form.boxes[k].text.toStdString()) << k;
      EXPECT_EQ(procedure.boxes[k].style, form.boxes[k].style) << k;
    }
    EXPECT_EQ(procedure.outcome, form.outcome);
    EXPECT_EQ(procedure.caseName, form.caseName);
    EXPECT_EQ(procedure.casePath, form.casePath);
    EXPECT_EQ(procedure.abortRequested, form.abortRequested);
    // Checking the form's record is enough; the comparisons above have already tied the
    // procedure's to it.
    c.expect(form);
  }
}

// The same rule as for a second press of Run, but on the procedure itself: the guard must hold
// without a form, and the refused call must not disturb the result of the one in progress.
TEST_F(ChainRunTest, ARunStartedDuringARunDoesNothing) {
  addCase("base1", "base", "XXXXXX");
  std::vector<ChainRun::Case> cases = ChainRun::ReadCases();
  ASSERT_EQ(cases.size(), 1u);
  cases[0].include = true;
  TORVE1::RunningCalculationKind = 1;
  QProgressBar bar;
  Shade::RegisterProgressBar(1, &bar);
  // Queued now, it runs in the first progress step, in the middle of the run.
  std::optional<ChainRun::Result> inner;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        // A plain Observer will do, as the cell reports do not matter here.
        ChainRun::Observer quiet;
        inner = ChainRun::Run(cases, quiet, true);
      },
      Qt::QueuedConnection);
  ChainRun::Observer boxes;

  const ChainRun::Result outer = ChainRun::Run(cases, boxes, true);

  ASSERT_TRUE(inner);
  // A refused run returns an outcome with nothing in it, neither completed, failed nor aborted.
  EXPECT_EQ(inner->outcome, ChainRun::Outcome{});
  EXPECT_EQ(outer.outcome.completedCases, std::vector<std::string>{"base1"});
  // The refused call must not store its empty outcome over that of the run it interrupted.
  EXPECT_EQ(ChainRun::LastOutcome(), outer.outcome);
  EXPECT_EQ(started("base1"), (std::vector<std::string>{"vasp", "vez", "vito", "vorn", "vuna", "vak"}));
  EXPECT_EQ(thermal("base1"), "------\r\n");
}
