// Start-up on an installed tree, the first-installation marker, the command
// line, the climate choice, the exit and the comfort launches.
#include "layout_check.h"
#include "window/startup.h"

#include "window/startform.h"

#include "calc/geometry.h"
#include "climate/site.h"
#include "foundation/casedialogs.h"
#include "foundation/casestore.h"
#include "foundation/dllinput.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/loadedform.h"
#include "foundation/mainmenus.h"
#include "foundation/projectdialogs.h"
#include "foundation/settings.h"
#include "foundation/wsstate.h"
#include "model/surface.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "setup/sysinit.h"
#include "shading/frame.h"
#include "startup_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPixmap>

#include <chrono>
#include <stdexcept>
#include <cstdio>

namespace fs = std::filesystem;

namespace {

// The rows are applied one after another to the same globals, so each also proves that the state
// of the row before is reset: row 3 must bring the kind back from 2 to 1 and the progress flag
// back to false.
TEST(StartupCommandLine, StateAndRegistryNames) {
  struct Row {
    const char* line;
    bool edition;
    int kind;
    bool progress;
    const char* settingsApp;
  };
  const Row rows[] = {
      {"", false, 1, false, "Corvane-NVX"},
      {"TARLO-CORVANE 2 PROGRESS", true, 2, true, "Corvane"},
      {"x TARLO-CORVANE", true, 1, false, "Corvane"},
      {"tarlo-corvane", false, 1, false, "Corvane-NVX"},  // the word is case-sensitive
      {"model 2", false, 2, false, "Corvane-NVX"},
      {"progress", false, 1, false, "Corvane-NVX"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    Startup::ApplyCommandLine(Startup::ParseCommandLine(row.line));
    EXPECT_EQ(TORVE1::IsEditionMode(), row.edition);
    EXPECT_EQ(TORVE1::CalculationKind, row.kind);
    EXPECT_EQ(TORVE1::ShowProgress, row.progress);
    EXPECT_EQ(TORVE1::SettingsApp, row.settingsApp);
  }
  // The position is counted from 1 and kept as text: in "x TARLO-CORVANE" the word starts at the
  // third character.
  EXPECT_EQ(Startup::ParseCommandLine("x TARLO-CORVANE").editionPosition, "3");
  // Puts the globals back to what an empty command line gives, for the tests that run later in the
  // same process.
  Startup::ApplyCommandLine(Startup::ParseCommandLine(""));
}

// The second argument of NyInstall is the mode: 0 reads the number on line one, 1 rewrites the
// marker, and another value such as 2 does neither and returns 0.
TEST(StartupMarker, ReadsLineOneAndWritesZero) {
  testenv::TempDir dir;
  const fs::path marker = dir / "NYINSTALLATION.dat";
  // Blanks and leading zeros are accepted, and "1.4" counts as 1. "0.5" gives 0, which fits
  // cutting off as well as rounding to even. A blank first line gives 0 even if a 1 follows on
  // line two, and text or a number as large as 99999 gives 0 without an error.
  const std::pair<const char*, int> rows[] = {{"1\r\n", 1},   {"01\r\n", 1}, {"1.4", 1},        {" 1 \n2\n", 1},
                                              {"0\r\n", 0},   {"2\r\n", 2},  {"0.5\r\n", 0},    {"\r\n1\r\n", 0},
                                              {"", 0},        {"abc", 0},    {"99999\r\n", 0}};
  for (const auto& [content, value] : rows) {
    SCOPED_TRACE(content);
    testenv::writeRaw(marker, content);
    EXPECT_EQ(Startup::NyInstall(marker, 0), value);
    EXPECT_EQ(Startup::NyInstall(marker, 2), 0);
    EXPECT_EQ(testenv::readRaw(marker), content) << "reading and other modes leave the file alone";
  }
  // A missing marker reads as 0, which means no first installation is pending, and reading must
  // not create the file.
  fs::remove(marker);
  EXPECT_EQ(Startup::NyInstall(marker, 0), 0);
  EXPECT_FALSE(fs::exists(marker));
  // Mode 1 replaces the whole file, so the second line is gone afterwards as well.
  testenv::writeRaw(marker, "1\r\nmore\r\n");
  EXPECT_EQ(Startup::NyInstall(marker, 1), 0);
  EXPECT_EQ(testenv::readRaw(marker), "0\r\n");
}

TEST(StartupClimate, StockholmWinsElseTheFirstFile) {
  struct Row {
    std::vector<const char*> files;
    const char* expected;  // name chosen; "" none
  };
  // In row one the Stockholm file wins although Kiruna sorts before it, and capitals do not
  // matter. In row three Stockholm.cli comes before stockholm2.CLI with or without regard to case,
  // since "S" sorts below "s" and "." below "2". A file that is no .cli file is not chosen.
  const Row rows[] = {{{"Kiruna.cli", "STOCKHOLM.CLI"}, "STOCKHOLM.CLI"},
                      {{"Kiruna.cli"}, "Kiruna.cli"},
                      {{"Abisko.cli", "Kiruna.cli", "stockholm2.CLI", "Stockholm.cli"}, "Stockholm.cli"},  // name order
                      {{"notes.txt"}, ""}};
  for (const Row& row : rows) {
    testenv::TempDir dir;
    fs::create_directories(dir / "CLIMATE");
    for (const char* file : row.files) testenv::writeRaw(dir / "CLIMATE" / file, "x");
    std::string folder;
    // YYY stands for the system folder and ZZZ for the climate file's name. The two blanks after
    // the folder must be trimmed, or the expected "/CLIMATE/" would not follow it directly.
    const std::string text = Startup::ResolveClimateText("YYY/CLIMATE/ZZZ", dir.path().string() + "  ", &folder);
    EXPECT_EQ(folder, dir.path().string() + "/CLIMATE/");
    // Without a usable file the text is empty, though the folder has still been reported.
    EXPECT_EQ(text, *row.expected ? folder + row.expected : std::string());
  }
}

// A temporary or user folder can hold the placeholders' letters; only the
// site's text is filled, never the folder put into it.
TEST(StartupClimate, TheSystemFolderIsNotFilledAgain) {
  testenv::TempDir dir;
  // The folder's name holds both placeholders. Filling YYY first and then searching the whole
  // result for ZZZ would change the folder itself and give a path that does not exist.
  const fs::path system = dir / "aZZZbYYY";
  fs::create_directories(system / "CLIMATE");
  testenv::writeRaw(system / "CLIMATE" / "Stockholm.cli", "x");
  std::string folder;
  const std::string text = Startup::ResolveClimateText("YYY/CLIMATE/ZZZ", system.string(), &folder);
  EXPECT_EQ(folder, system.string() + "/CLIMATE/");
  EXPECT_EQ(text, system.string() + "/CLIMATE/Stockholm.cli");
  // Each placeholder is filled with its own letters, so the text must come back unchanged; a
  // filler that searched again from the start would find the same letters without end. The closing
  // ZZ is too short to be a placeholder.
  EXPECT_EQ(Shade::FillClimateText("ZZZ-YYY-ZZ", "YYY", std::string("ZZZ")), "ZZZ-YYY-ZZ");
  // Without a file name as third argument just YYY is filled, and ZZZ stays for a later step.
  EXPECT_EQ(Shade::FillClimateText("YYY/ZZZ", "/s"), "/s/ZZZ");
}

// A site file of the old platform separates with backslashes: start-up
// settles it as the system-data dialog does, into a path with "/" only.
TEST(StartupClimate, BackslashesOfAnOldSiteFileBecomeSlashes) {
  testenv::TempDir dir;
  fs::create_directories(dir / "CLIMATE");
  testenv::writeRaw(dir / "CLIMATE" / "Stockholm.cli", "x");
  const std::string expected = dir.path().string() + "/CLIMATE/Stockholm.cli";
  // Separators that are all backslashes, mixed, and all slashes must end in one and the same path.
  for (const char* text : {"YYY\\CLIMATE\\ZZZ", "YYY/CLIMATE\\ZZZ", "YYY/CLIMATE/ZZZ"}) {
    SCOPED_TRACE(text);
    std::string folder;
    EXPECT_EQ(Startup::ResolveClimateText(text, dir.path().string(), &folder), expected);
    EXPECT_EQ(folder, dir.path().string() + "/CLIMATE/");
    // Start-up and the dialog settle the text through different functions, so both are held to the
    // same expected path. If they differed, the climate file would depend on which of them ran
    // last.
    const Shade::ClimateChoice choice = Shade::ChooseClimatePath(text, dir.path().string());
    EXPECT_EQ(choice.climate, expected) << "the system-data dialog's choice";
  }
}

// ---- On an installed tree ------------------------------------------------------

TEST_F(InstalledTreeTest, FirstStartOnAFreshTree) {
  // The time covers loading, showing and the first round of events, so work put off until the
  // window appears is counted too. A steady clock is used because setting the system time does not
  // move it.
  const auto started = std::chrono::steady_clock::now();
  StartForm& form = StartForm::Load();
  form.show();
  QCoreApplication::processEvents();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("start-up to the visible main window: %.3f s\n", seconds);
  EXPECT_LT(seconds, 2.0);
  // Start-up reports a refusal through this text and not through an exception, so an empty text is
  // the proof that it went through.
  EXPECT_EQ(Startup::LastStartUpProblem(), "");
  // The main window is neither maximised nor sized by its border.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.size(), form.minimumSize());
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

  // The first-installation set-up ran once and is marked done.
  EXPECT_EQ(testenv::readRaw(system_ / "NYINSTALLATION.dat"), "0\r\n");
  // freshTree deleted the settings file, so what is found here was written by this start.
  const std::string registry = testenv::readRaw(dir_ / "registry.ini");
  EXPECT_NE(registry.find("[Corvane-NVX/Project-NVX]"), std::string::npos);
  EXPECT_NE(registry.find("SystemPath=" + system_.string()), std::string::npos);
  EXPECT_EQ(TORVE1::LanguageIndex, 2);

  // The working case: base1's files, its state reset, the climate resolved.
  EXPECT_EQ(TORVE1::CaseName, "temporar");
  // The case is named "temporar" but its folder is spelled "Temporar". CasePath is therefore
  // compared through resolve, which gives the path as it stands on the disk.
  const fs::path work = project() / "Temporar";
  EXPECT_EQ(platform::resolve(TORVE1::CasePath), work);
  // Compared byte for byte, so a changed line end or a rewritten number would show as well.
  for (const char* file : {"SURFACE.INP", "GENPARS.INP", "OUTPUT.INP", "MISCHED.INP", "BaseWalls.Lib"})
    EXPECT_EQ(testenv::readRaw(work / file), testenv::readRaw(project() / "Base1" / file)) << file;
  EXPECT_EQ(lines(work / "WSState.dat"),
            (std::vector<std::string>{"1, 1 , 2 ", "3, 250 ,1,1", "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 "}));
  const auto site = lines(work / "SITE.INP");
  // Must stop the test here, since the lines below index the vector directly up to element 4.
  ASSERT_GE(site.size(), 5u);
  // The fifth line of SITE.INP is the climate text. In the delivered case it holds placeholders,
  // and start-up has to leave a full path in the working case.
  EXPECT_EQ(site[4], (system_ / "Climate" / "Stockholm.cli").string());
  EXPECT_EQ(site[0], "59.35");
  EXPECT_EQ(testenv::readRaw(project() / "DLLInput.dat"), DllInput::DefaultFileText());
  EXPECT_EQ(testenv::readRaw(work / "DLLInput.dat"), DllInput::DefaultFileText());
  // The project's own wall library is made from the base case's copy; the exit entry later
  // restores it from the same file.
  EXPECT_EQ(testenv::readRaw(project() / "Walls.Lib"), testenv::readRaw(project() / "Base1" / "BaseWalls.Lib"));
  EXPECT_EQ(lines(work / "ShadingEmbrasure"), std::vector<std::string>{" 2 "});
  EXPECT_FLOAT_EQ(Shade::VentilatedWindow.facadeHeight, 1.3f);
  EXPECT_EQ(MainMenus::Enabled("M_SparaSystemFile"), std::optional<bool>(true));
  EXPECT_EQ(MainMenus::Enabled("M_HelpInfo"), std::optional<bool>(true));
  // The forms that start-up uses on the way must not stay loaded, apart from the element form.
  EXPECT_FALSE(Frame::IsLoaded());
  EXPECT_FALSE(Geometry::IsLoaded());
  EXPECT_TRUE(Surface::IsLoaded()) << "the element form stays loaded, hidden";

  // A picture of the main window for a person to look at.
  const QString picture = QStringLiteral(CORVANE_BINARY_DIR "/startform-offscreen.png");
  EXPECT_TRUE(form.grab().save(picture));
  corvane::test::ExpectSoundLayout(form, picture.toStdString());

  // A second start does not repeat the set-up.
  EXPECT_FALSE(Startup::CheckNewInstallation());

  // Closing through the title bar removes the working case and the run cases only.
  fs::create_directories(project() / "tnosun");
  // A case consists of a folder and a line in CASES.LIB. Both cases here have the two parts and
  // differ in their names, so it is the name that decides which one is removed.
  appendLine(project() / "CASES.LIB", "tnosun - run");
  fs::create_directories(project() / "mymodel");
  appendLine(project() / "CASES.LIB", "mymodel - kept");
  // This file and the changed Walls.Lib are what the exit entry would tidy away. They are laid out
  // to show that closing the window leaves them alone.
  testenv::writeRaw(system_ / "ZIZOZAR" / "Control.dat", "x");
  testenv::writeRaw(project() / "Walls.Lib", "changed");
  form.close();
  EXPECT_TRUE(Startup::ProgramEnded);
  EXPECT_FALSE(fs::exists(work));
  EXPECT_FALSE(fs::exists(project() / "tnosun"));
  EXPECT_TRUE(fs::exists(project() / "mymodel"));
  // The lines of the working case and the run case are gone, while the remaining lines keep their
  // text and order.
  EXPECT_EQ(lines(project() / "CASES.LIB"), (std::vector<std::string>{"base1 - Basfall: kontorsrum", "mymodel - kept"}));
  EXPECT_EQ(testenv::readRaw(project() / "Walls.Lib"), "changed") << "the title bar's close does not tidy";
  EXPECT_TRUE(fs::exists(system_ / "ZIZOZAR" / "Control.dat"));
}

// The menu's exit does more than the title bar's close: it first copies the base walls back over
// Walls.Lib and deletes the selected schedules' Control.dat, then ends the program and removes the
// working case.
TEST_F(InstalledTreeTest, ExitEntryTidiesThenEnds) {
  StartForm& form = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  testenv::writeRaw(project() / "Walls.Lib", "changed");
  // SchedulesSelected is read after Load, because freshTree does not set it and start-up has to
  // fill it for this tree.
  testenv::writeRaw(fs::path(TORVE1::SchedulesSelected) / "Control.dat", "x");
  form.M_CloseTorve_Click();
  EXPECT_TRUE(Startup::ProgramEnded);
  EXPECT_EQ(testenv::readRaw(project() / "Walls.Lib"), testenv::readRaw(project() / "Base1" / "BaseWalls.Lib"));
  EXPECT_FALSE(fs::exists(fs::path(TORVE1::SchedulesSelected) / "Control.dat"));
  EXPECT_FALSE(fs::exists(project() / "Temporar"));
}

TEST_F(InstalledTreeTest, ExitWithoutBaseCopyStillEnds) {
  StartForm& form = StartForm::Load();
  // Removed after the start, since start-up itself needs this file and would refuse the tree
  // without it.
  fs::remove(project() / "Base1" / "BaseWalls.Lib");
  testenv::writeRaw(fs::path(TORVE1::SchedulesSelected) / "Control.dat", "x");
  form.M_CloseTorve_Click();
  EXPECT_TRUE(Startup::ProgramEnded);
  // Control.dat is still there, so the tidying stopped at the walls and did not reach this step.
  // Ending the program and removing the working case must not depend on the tidying.
  EXPECT_TRUE(fs::exists(fs::path(TORVE1::SchedulesSelected) / "Control.dat"));
  EXPECT_FALSE(fs::exists(project() / "Temporar"));
}

TEST_F(InstalledTreeTest, CommandLineSkipsTheFirstInstallation) {
  // Must be set before Load, which reads it. freshTree empties it again for the next test.
  Startup::ProgramCommandLine = "model 2";
  StartForm::Load();
  // The marker still holds 1: the installation was passed over, not done, so a later start without
  // a command line would still run it.
  EXPECT_EQ(testenv::readRaw(system_ / "NYINSTALLATION.dat"), "1\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "registry.ini"));
  EXPECT_EQ(TORVE1::CalculationKind, 2);
  // The default system folder under HOME is the installed tree.
  EXPECT_EQ(Startup::LastStartUpProblem(), "");
  EXPECT_EQ(TORVE1::CaseName, "temporar");
}

TEST_F(InstalledTreeTest, LeftoverWorkingCaseKeepsOnlyItsOwnFiles) {
  const fs::path work = project() / "Temporar";
  fs::create_directories(work);
  // Folder and list line together look like a working case left by a program that never closed.
  appendLine(project() / "CASES.LIB", "temporar - old");
  // Three fates are tested on four files: an unknown file is kept, the two result files are
  // deleted, and the edited input file is replaced by the base case's copy.
  testenv::writeRaw(work / "mine.dat", "mine");
  testenv::writeRaw(work / "Vol_load.txt", "old results");
  testenv::writeRaw(work / "Comfort.GGG", "old results");
  testenv::writeRaw(work / "SURFACE.INP", "edited");
  StartForm::Load();
  EXPECT_EQ(Startup::LastStartUpProblem(), "");
  EXPECT_EQ(testenv::readRaw(work / "mine.dat"), "mine");
  EXPECT_FALSE(fs::exists(work / "Vol_load.txt"));
  EXPECT_FALSE(fs::exists(work / "Comfort.GGG"));
  EXPECT_EQ(testenv::readRaw(work / "SURFACE.INP"), testenv::readRaw(project() / "Base1" / "SURFACE.INP"));
  int temporarLines = 0;
  // The test for position 0 accepts a line that begins with the name, and each match adds 1 to the
  // count.
  for (const auto& line : lines(project() / "CASES.LIB")) temporarLines += line.rfind("temporar", 0) == 0;
  // Two lines would mean that start-up listed the case again beside the old entry, and none that
  // it lost it.
  EXPECT_EQ(temporarLines, 1);
}

TEST_F(InstalledTreeTest, MissingPiecesAreNamed) {
  // The words serve twice: they must occur in the message box and in the problem text that
  // start-up keeps.
  struct Row {
    const char* name;
    std::function<void(InstalledTreeTest&)> breakTree;
    const char* words;
  };
  // The functions get the fixture as a reference to the base class, and C++ does not let the
  // test's derived class reach protected members that way. They therefore use its public system(),
  // project() and dropBaseCase().
  const Row rows[] = {
      {"no project", [](InstalledTreeTest& t) { testenv::writeRaw(t.system() / "PROJECT" / "PROJECTS.LIB", "myshade\tshade\r\n"); },
       "is not listed"},
      {"no base walls", [](InstalledTreeTest& t) { fs::remove(t.project() / "Base1" / "BaseWalls.Lib"); }, "BaseWalls.Lib"},
      {"no base case", [](InstalledTreeTest& t) { t.dropBaseCase(); }, "base1"},
      {"no climate file", [](InstalledTreeTest& t) { fs::remove_all(t.system() / "Climate"); }, "No climate file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row needs a whole tree, or the damage of the row before would be reported in place of
    // its own.
    freshTree();
    // With the marker at 0 the first installation does not run, so there is a single message,
    // start-up's own. With the marker at 1 the system-data dialog would refuse the tree as well.
    testenv::writeRaw(system_ / "NYINSTALLATION.dat", "0\r\n");  // settings: the defaults under HOME
    row.breakTree(*this);
    // Queued before Load, because the message box opens while Load is still running.
    script().answerMessage(Dialogs::vbOK, QString::fromUtf8(row.words));
    StartForm::Load();
    EXPECT_NE(Startup::LastStartUpProblem().find(row.words), std::string::npos) << Startup::LastStartUpProblem();
    EXPECT_EQ(MainMenus::Enabled("M_SparaSystemFile"), std::optional<bool>(false));
    EXPECT_FALSE(OpenProject::IsLoaded());
    if (std::string(row.name) == "no climate file") {
      // The working case had already been copied when the climate search failed, so its site file
      // exists. at(4) throws if the file is too short, where plain indexing would read past the
      // end.
      EXPECT_EQ(lines(project() / "Temporar" / "SITE.INP").at(4), "YYY/Climate/ZZZ") << "placeholders stay";
    }
    unloadAll();
  }
}

// The first glass of the project's glass library with a number beyond the
// double range in its data-type field or in field 8: the start-up, the
// system-data OK and the first installation all go through. The data type
// is refused at once, with the file and the line (field 8 of a glass of data
// type 3 is not used).
TEST_F(InstalledTreeTest, AGlassNumberBeyondTheDoubleRangeEndsNoStep) {
  for (const int field : {4, 8}) {
    SCOPED_TRACE("field " + std::to_string(field));
    freshTree();
    // Changes one field of the first header line and joins the line again with tabs. Fields are
    // counted from 1, so field 4 is element 3.
    auto glass = lines(project() / "Glasstp.INP");
    auto fields = TORVE1::SplitFields(glass.at(0), '\t');
    // The largest double is about 1.8E308, so 1E400 is well formed but cannot be held.
    fields.at(static_cast<std::size_t>(field - 1)) = "1E400";
    std::string header;
    for (std::size_t i = 0; i < fields.size(); ++i) header += (i ? "\t" : "") + fields[i];
    glass.at(0) = header;
    ASSERT_TRUE(platform::writeFileAtomic(project() / "Glasstp.INP", platform::joinLinesCrlf(glass)));

    // The first start runs the first installation (the system-data OK) and
    // then the start-up.
    if (field == 4)
      script().answerMessage(Dialogs::vbOK, QString::fromStdString((project() / "Glasstp.INP").string() +
                                                                   " line 1: glass 1 (Float_4), field 4, the data "
                                                                   "type \"1E400\" is not a whole number from 1 to 5"));
    // A conversion such as std::stod throws on a value out of range. Without a trap that exception
    // would leave Load.
    ASSERT_NO_THROW(StartForm::Load());
    // For field 8 no answer was queued. For field 4 the one queued message must have been shown.
    EXPECT_TRUE(script().allAnswered());
    EXPECT_EQ(Startup::LastStartUpProblem(), "");
    EXPECT_EQ(testenv::readRaw(system_ / "NYINSTALLATION.dat"), "0\r\n");
    EXPECT_EQ(TORVE1::CaseName, "temporar");
    // A data type that is no number is kept as it stands; field 8 of a glass
    // of data type 3 is written as 0.
    EXPECT_EQ(testenv::readRaw(project() / "Glasstp.INP").find("1E400") != std::string::npos, field == 4);

    // The system-data OK of a person.
    SysInit::Form& dialog = SysInit::Form::Load();
    // Runs the OK a second time on the file as the start left it, so with field 4 the bad data
    // type is met again, and no further answer has been queued for it.
    ASSERT_NO_THROW(dialog.Command1_Click());
    EXPECT_FALSE(SysInit::Form::IsLoaded()) << "the OK went through";
    unloadAll();
  }
}

// Whatever a step throws is trapped by the step: the first installation
// (through the system-data OK) and the start-up each show one message that
// names the step and the file, the marker stays pending and the main window
// is left usable.
TEST_F(InstalledTreeTest, WhatAStepThrowsIsNamedByItsTrap) {
  // The callback is a global, so the old one is kept and put back after Load; later tests would
  // otherwise run into the exception too.
  const auto kept = TORVE1::SetAccuracyBoxText;
  TORVE1::SetAccuracyBoxText = [](const std::string&) { throw std::runtime_error("the settings broke"); };
  const std::string registry = (dir_ / "registry.ini").string();
  // The same exception is met twice in one Load, first inside the dialog's OK and then in
  // start-up's settings step. The answers are queued in that order, and both texts name the
  // settings file.
  script().answerMessage(Dialogs::vbOK, QString::fromStdString("The system data's OK stopped: " + registry +
                                                               ": the settings broke"));
  script().answerMessage(Dialogs::vbOK, QString::fromStdString("The start-up, the settings stopped: " + registry +
                                                               ": the settings broke"));
  ASSERT_NO_THROW(StartForm::Load());
  TORVE1::SetAccuracyBoxText = kept;
  EXPECT_EQ(Startup::LastStartUpProblem(),
            "The start-up, the settings stopped: " + registry + ": the settings broke");
  // The marker is set to 0 after a set-up that succeeded, so a failed one leaves it as delivered.
  EXPECT_EQ(testenv::readRaw(system_ / "NYINSTALLATION.dat"), "1\r\n") << "the next start tries again";
  EXPECT_EQ(MainMenus::Enabled("M_SparaSystemFile"), std::optional<bool>(false));
  // IsLoaded is asked first because Loaded() must not be used without a form. The dialog may stay
  // loaded as long as it is hidden.
  EXPECT_FALSE(SysInit::Form::IsLoaded() && SysInit::Form::Loaded()->isVisible());
}

// The marker is at 1 here, unlike in the test of the missing pieces, so the same missing base case
// is refused twice, by the installation and by start-up, and two answers are needed.
TEST_F(InstalledTreeTest, RefusedFirstInstallationStaysPending) {
  dropBaseCase();
  script().answerMessage(Dialogs::vbOK, QStringLiteral("base1"));  // the system-data dialog's own message
  script().answerMessage(Dialogs::vbOK, QStringLiteral("base1"));  // start-up's
  StartForm::Load();
  EXPECT_EQ(testenv::readRaw(system_ / "NYINSTALLATION.dat"), "1\r\n") << "the next start tries the set-up again";
}

// ---- Comfort and daylight ---------------------------------------------------------

TEST_F(InstalledTreeTest, ComfortLaunches) {
  StartForm& form = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  const fs::path work = project() / "Temporar";
  const fs::path comfortFolder = system_ / "COMFORT";
  const fs::path log = dir_ / "launch.log";
  // Puts a small shell script in the place of a real program. It adds its name and arguments to
  // the log, then runs the body, so the log shows which programs ran, in which order and with
  // what. Earlier scripts of the same name are overwritten.
  auto program = [&](const char* name, const std::string& body) {
    const fs::path file = comfortFolder / name;
    testenv::writeRaw(file, "#!/bin/sh\necho \"" + std::string(name) + " $*\" >> '" + log.string() + "'\n" + body);
    // The file must be executable, or starting it would fail as if the program were broken.
    fs::permissions(file, fs::perms::owner_all);
  };
  // The first line of OUTPUT.INP decides whether Comfort may run: "0" and "1" are refused, and "2"
  // stands for hourly values each day.
  auto outputType = [&](const char* type) {
    auto out = lines(work / "OUTPUT.INP");
    out.at(0) = type;
    ASSERT_TRUE(platform::writeFileAtomic(work / "OUTPUT.INP", platform::joinLinesCrlf(out)));
  };
  // No log file means that no program was started, so it reads as an empty string.
  auto launched = [&] { return fs::exists(log) ? testenv::readRaw(log) : std::string(); };

  // Without hourly values each day nothing runs.
  program("comfort", "touch \"$1Comfort.GGG\"\n");
  program("pmvmap", "");
  program("luxmap", "");
  for (const char* type : {"0", "1"}) {
    outputType(type);
    script().answerMessage(Dialogs::vbOK, QStringLiteral("No Comfort calculations has been done"));
    form.M_ThermalComfort_Click();
    EXPECT_EQ(launched(), "");
  }

  // Hourly each day: Comfort on the case folder, then the map window.
  outputType("2");
  form.M_ThermalComfort_Click();
  // Each program gets the folder in its own form: comfort with a closing slash, so that a file
  // name can be put straight after it, pmvmap with the file's name without its ending, and luxmap
  // (below) without the slash.
  EXPECT_EQ(launched(), "comfort " + work.string() + "/\npmvmap " + work.string() + "/Comfort\n");
  // The scripts append to the log, so it is removed before the next launch is checked.
  fs::remove(log);
  form.M_Daylight_Click();
  EXPECT_EQ(launched(), "comfort " + work.string() + "/\nluxmap " + work.string() + "\n");

  // Comfort leaves no comfort file: the message, no map.
  fs::remove(log);
  // A file from the earlier run must not pass for the result of this one, in which comfort writes
  // nothing.
  fs::remove(work / "Comfort.GGG");
  program("comfort", "");
  script().answerMessage(Dialogs::vbOK, QStringLiteral("No Comfort calculations"));
  form.M_ThermalComfort_Click();
  EXPECT_EQ(launched(), "comfort " + work.string() + "/\n");

  // Comfort stopping on an error: the one message holds its own reason.
  program("comfort", "echo ' Error: the hour file ends early' >&2; exit 1\n");
  // Taken before the launch, so that the count afterwards proves a single new box and not one for
  // each failure.
  std::size_t before = script().shown().size();
  script().answerMessage(Dialogs::vbOK, QStringLiteral("No Comfort calculations"));
  form.M_ThermalComfort_Click();
  ASSERT_EQ(script().shown().size(), before + 1);
  // What the program wrote to its error output follows the fixed sentence after a CRLF, with its
  // leading blank kept.
  EXPECT_EQ(script().shown().back().prompt,
            QStringLiteral("No Comfort calculations has been done\r\n Error: the hour file ends early"));
  EXPECT_EQ(script().shown().back().title, QStringLiteral("Comfort"));

  // A missing program is told, never skipped silently, in the same message.
  fs::remove(comfortFolder / "comfort");
  // The daylight entry is used this time, so the missing program is shown to be reported from
  // there as well.
  before = script().shown().size();
  script().answerMessage(Dialogs::vbOK, QStringLiteral("No Comfort calculations"));
  form.M_Daylight_Click();
  ASSERT_EQ(script().shown().size(), before + 1);
  EXPECT_EQ(script().shown().back().prompt.toStdString(), "No Comfort calculations has been done\r\nThe program " +
                                                              (comfortFolder / "comfort").string() +
                                                              " could not be started: No such file or directory.");
}

}  // namespace
