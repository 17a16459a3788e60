// The project dialogs, driven hidden by code and through a scripted modal
// show as the user meets them.
#include "foundation/projectdialogs.h"

#include "foundation/casestore.h"
#include "foundation/settings.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// Every dialog test runs on a fresh folder tree under dir, with the process-wide TORVE1 paths
// pointed into it. Load, ShowDialog and OpenByName work on that tree, and the tests then compare
// the TORVE1 fields, the menu state and the raw bytes of the list files.
class ProjectDialogsTest : public ScriptedDialogTest {
 protected:
  // The order matters: LibraryPath, EnginePath and LocalPath are built from SystemPath, and
  // library() and local() read them back, so the folders can be made only after the assignments.
  // The VEDORA folder is not made, so Corvane starts with just PROJECT and ZIZOZAR in it.
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    env.set("HOME", dir.path().string()).set("CORVANE_REGISTRY", (dir / "registry.ini").string());
    TORVE1::SystemPath = (dir / "Corvane").string();
    TORVE1::LibraryPath = TORVE1::SystemPath + "/ZIZOZAR";
    TORVE1::EnginePath = TORVE1::SystemPath + "/VEDORA";
    TORVE1::LocalPath = TORVE1::SystemPath + "/PROJECT";
    fs::create_directories(library());
    fs::create_directories(local());
    TORVE1::ProjectName.clear();
    TORVE1::ProjectPath.clear();
    // The three case fields start with marker values rather than empty ones, so that a test can
    // tell a field the dialog cleared from one it never touched.
    TORVE1::CaseName = "old";
    TORVE1::CaseHeadline = "old headline";
    TORVE1::CasePath = "/somewhere/old";
    MainMenus::Reset();
  }
  // A loaded form stays loaded until it is unloaded, and some tests end with one still open (the
  // double-click delete does). All five are unloaded here so that the next test's Load does not
  // meet an old form with an old list.
  void TearDown() override {
    NewProject::Unload();
    OpenProject::Unload();
    CopyProject::Unload();
    DelProject::Unload();
    RenProject::Unload();
    ScriptedDialogTest::TearDown();
  }

  fs::path local() const { return fs::path(TORVE1::LocalPath); }
  fs::path library() const { return fs::path(TORVE1::LibraryPath); }

  // PROJECTS.LIB and one folder per project; `withCases` get a CASES.LIB.
  void projects(const std::vector<std::string>& names, const std::vector<std::string>& withCases = {}) {
    // The order of names is the order of lines in the file and so of rows in the dialogs:
    // projects({"shade", "alpha"}) puts alpha on row 1. Name and folder are the same text here;
    // only the rename test makes the two fields differ.
    std::string lib;
    for (const auto& n : names) {
      lib += n + "\t" + n + "\r\n";
      fs::create_directories(local() / n);
    }
    writeRaw(local() / "PROJECTS.LIB", lib);
    // A name in withCases has to be in names as well, because only the loop above makes the
    // project folders.
    for (const auto& n : withCases) writeRaw(local() / n / "CASES.LIB", "base1 - Base\r\n");
  }

  // An entry for which MainMenus gives no value reads as disabled, so a false result does not tell
  // a switched-off entry from an unknown one.
  bool menu(const char* entry) { return MainMenus::Enabled(entry).value_or(false); }

  // Members are destroyed in reverse order, so env goes first, while the folder its values point
  // into still has its owner.
  testenv::TempDir dir;
  testenv::EnvGuard env;
};

// ---- OpenProject -----------------------------------------------------------

TEST_F(ProjectDialogsTest, OpenByNameTakesTheWholeNameNotAnEntryThatContainsIt) {
  projects({"shadeold", "shade", "other"}, {"shade"});
  ASSERT_TRUE(OpenProject::OpenByName("shade"));
  EXPECT_FALSE(OpenProject::IsLoaded());
  EXPECT_EQ(TORVE1::ProjectName, "shade");
  EXPECT_EQ(TORVE1::ProjectPath, TORVE1::LocalPath + "/shade");
  EXPECT_EQ(TORVE1::CaseName, "");
  EXPECT_EQ(TORVE1::CaseHeadline, "");
  EXPECT_EQ(TORVE1::CasePath, "");
  // M_OpenCase and M_RenameCase are on only because shade was given a CASES.LIB; the others come
  // on with any opened project.
  for (const char* on : {"M_Case", "M_Library", "M_ThermalLoads", "M_Result", "M_OpenCase", "M_RenameCase"})
    EXPECT_TRUE(menu(on)) << on;
  for (const char* off : {"M_Comfort", "M_MOdel", "M_Output"}) EXPECT_FALSE(menu(off)) << off;

  // A project without CASES.LIB leaves the case entries disabled.
  ASSERT_TRUE(OpenProject::OpenByName("OTHER"));
  // The typed "OTHER" is matched without regard to letter case, and the spelling in the list is
  // what ends up in ProjectName.
  EXPECT_EQ(TORVE1::ProjectName, "other");
  EXPECT_FALSE(menu("M_OpenCase"));
  EXPECT_FALSE(menu("M_CopyCase"));

  // "shad" begins two listed names but equals neither. The failed call must leave the project
  // opened before it in place.
  EXPECT_FALSE(OpenProject::OpenByName("shad"));
  EXPECT_FALSE(OpenProject::IsLoaded());
  EXPECT_EQ(TORVE1::ProjectName, "other");
}

// Opening a project (as start-up opens the base project) takes up what
// a save killed part-way left: a whole case the list lacks is listed, so
// the case entries come on; a staging folder and a temporary file from
// before the program started go.
TEST_F(ProjectDialogsTest, OpeningAProjectListsTheCasesItLacksAndRemovesLeftovers) {
  projects({"shade"});
  const fs::path project = local() / "shade";
  fs::create_directories(project / "Copy1");
  writeRaw(project / "Copy1" / "THERMAL.INP", "XXXXXX\r\n");
  fs::create_directories(project / ".Copy2.tmp-a1B2c3");
  writeRaw(project / ".Copy2.tmp-a1B2c3" / "THERMAL.INP", "XXXXXX\r\n");
  writeRaw(project / "Copy1" / ".DAT1.DAT.tmp-b1B2c3", "half");
  // What the test has just written is younger than the running program and would not count as left
  // over. One hour back puts it before the start.
  const auto beforeTheStart = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // The times are set last because writing a file into a folder renews the folder's own time; set
  // any earlier, the staging folder would look new again.
  fs::last_write_time(project / ".Copy2.tmp-a1B2c3", beforeTheStart);
  fs::last_write_time(project / "Copy1" / ".DAT1.DAT.tmp-b1B2c3", beforeTheStart);

  ASSERT_TRUE(OpenProject::OpenByName("shade"));
  // The clean-up and the new list line come about without any message to the user.
  EXPECT_TRUE(script().shown().empty());
  // The line gets the name in lower case and an empty headline after the " - ", while the folder
  // on disk keeps its spelling Copy1.
  EXPECT_EQ(readRaw(project / "CASES.LIB"), "copy1 - \r\n");
  EXPECT_TRUE(menu("M_OpenCase"));
  EXPECT_EQ(testenv::namesIn(project), (std::vector<std::string>{"CASES.LIB", "Copy1"}));
  EXPECT_EQ(testenv::namesIn(project / "Copy1"), (std::vector<std::string>{"THERMAL.INP"}));
}

TEST_F(ProjectDialogsTest, OpenListsProjectsAndStaysOpenWithoutASelection) {
  projects({"shade", "alpha"});
  auto& form = OpenProject::Load();
  ASSERT_EQ(form.ProjectList->count(), 2);
  EXPECT_EQ(form.ProjectList->item(1)->text(), "alpha - alpha");
  EXPECT_EQ(form.Label1->text(), "Existing projects ( " + QString::fromStdString(TORVE1::LocalPath).toLower() + " )");
  EXPECT_FALSE(form.Command3->isEnabled());
  // Loading selects row 0 by itself, which is why the selection has to be cleared before the case
  // without one can be tried.
  EXPECT_EQ(DialogLists::FirstSelectedRow(*form.ProjectList), 0);

  form.ProjectList->clearSelection();
  form.Command1_Click();
  EXPECT_TRUE(OpenProject::IsLoaded());
  EXPECT_EQ(TORVE1::ProjectName, "");
  // The marker value is still there: a click without a selection changes neither the project nor
  // the case.
  EXPECT_EQ(TORVE1::CaseName, "old");

  // The way the old callers selected a row still works: the selected row opens.
  form.ProjectList->item(1)->setSelected(true);
  form.Command1_Click();
  EXPECT_FALSE(OpenProject::IsLoaded());
  EXPECT_EQ(TORVE1::ProjectName, "alpha");
}

// ---- Names of PROJECTS.LIB and CASES.LIB that would lead out ---------------

// A folder beside the local folder that list lines lead into: field 2 of
// PROJECTS.LIB holds a folder name inside the local folder, so "..", an
// absolute path, a "/" and a link out are all refused.
class ProjectListEscapeTest : public ProjectDialogsTest {
 protected:
  void SetUp() override {
    ProjectDialogsTest::SetUp();
    outside = fs::path(TORVE1::SystemPath) / "outside";  // LocalPath/../outside
    fs::create_directories(outside / "base1");
    writeRaw(outside / "CASES.LIB", "base1 - theirs\r\n");
    // Vol_load.TXT bears the name of a result file that copying a project drops (Vol_load.txt in
    // the copy test), so a clean-up that strayed in here would remove it and TearDown would
    // notice.
    writeRaw(outside / "Vol_load.TXT", "mine\r\n");
    // The name "linked" has no dots or slashes and lies inside the local folder; only following
    // the link shows that it leads out.
    fs::create_directory_symlink(outside, local() / "linked");
    fs::create_directories(local() / "shade");
  }
  // These checks run after every test of this class, whatever it tried, and before the base
  // TearDown: the outside folder must have the same entries and the same contents as SetUp gave
  // it.
  void TearDown() override {
    EXPECT_EQ(testenv::namesIn(outside), (std::vector<std::string>{"CASES.LIB", "Vol_load.TXT", "base1"}));
    EXPECT_EQ(readRaw(outside / "CASES.LIB"), "base1 - theirs\r\n");
    EXPECT_EQ(readRaw(outside / "Vol_load.TXT"), "mine\r\n");
    EXPECT_TRUE(testenv::namesIn(outside / "base1").empty());
    ProjectDialogsTest::TearDown();
  }
  fs::path outside;
};

TEST_F(ProjectListEscapeTest, OpenByNameRefusesAFolderThatLeadsOutOfTheLocalFolder) {
  // "shade/base1" would stay inside the local folder, yet it is refused like the rest, because the
  // field may hold one folder name and not a path.
  for (const std::string& folder : {std::string("../outside"), outside.string(), std::string(".."),
                                   std::string("shade/base1"), std::string("linked")}) {
    SCOPED_TRACE(folder);
    writeRaw(local() / "PROJECTS.LIB", "other\tother\r\nshade\t" + folder + "\r\n");
    script().answerMessage(Dialogs::vbOK, QString::fromStdString(TORVE1::ProjectsLibPath() + " line 2: "));
    EXPECT_FALSE(OpenProject::OpenByName("shade"));
    EXPECT_FALSE(OpenProject::IsLoaded());
    EXPECT_EQ(TORVE1::ProjectName, "");
    EXPECT_EQ(TORVE1::ProjectPath, "");
    EXPECT_EQ(TORVE1::CasePath, "/somewhere/old");
  }
  // The user meets the same lines as a message before the list.
  script().answerMessage(Dialogs::vbOK, "\"linked\"");
  script().onModal("OpenProject", [](QDialog& d) {
    auto& form = static_cast<OpenProject&>(d);
    ASSERT_EQ(form.ProjectList->count(), 1);
    EXPECT_EQ(form.ProjectList->item(0)->text(), "other - other");
    form.Command2_Click();
  });
  OpenProject::ShowDialog();
}

TEST_F(ProjectListEscapeTest, CopyProjectNeverCleansOutsideTheCopy) {
  projects({"shade", "alpha"});
  // The second case name leads to the outside folder from the copy just as from the source:
  // PROJECT/beta/../../outside is Corvane/outside. Cleaning result files by the list alone would
  // therefore reach it.
  writeRaw(local() / "alpha" / "CASES.LIB", "c1 - One\r\n../../outside - up\r\n");
  fs::create_directories(local() / "alpha" / "c1");
  writeRaw(local() / "alpha" / "c1" / "VAK.LIS", "result\r\n");
  writeRaw(local() / "alpha" / "c1" / "DAT1.DAT", "input\r\n");

  auto& form = CopyProject::Load();
  ASSERT_TRUE(DialogLists::SelectEntryByName(*form.ProjectList, "alpha", " - "));
  // The target is typed after the row is selected, since selecting a row empties this box.
  form.ProjectName->setText("beta");
  // The copy's list line is reported, naming the list file and the name.
  script().answerMessage(Dialogs::vbOK, QString::fromStdString(TORVE1::LocalPath + "/beta/CASES.LIB line 2: "));
  form.Command1_Click();
  ASSERT_FALSE(script().shown().empty());
  EXPECT_TRUE(script().shown().back().prompt.contains("\"../../outside\"")) << script().shown().back().prompt.toStdString();
  EXPECT_EQ(TORVE1::ProjectPath, TORVE1::LocalPath + "/beta");
  EXPECT_EQ(testenv::namesIn(local() / "beta" / "c1"), std::vector<std::string>{"DAT1.DAT"});
  EXPECT_EQ(readRaw(local() / "beta" / "CASES.LIB"), "c1 - One\r\n../../outside - up\r\n");

  // A typed target whose folder is a link out is refused before anything is made.
  const std::string before = readRaw(local() / "PROJECTS.LIB");
  script().answerMessage(Dialogs::vbOK, "outside");
  auto& again = CopyProject::Load();
  ASSERT_TRUE(DialogLists::SelectEntryByName(*again.ProjectList, "alpha", " - "));
  // "Linked" differs from the link only in its capital letter and must still be recognised as the
  // same folder. The list was read after beta was added, so the comparison covers this second copy
  // alone.
  again.ProjectName->setText("Linked");
  again.Command1_Click();
  EXPECT_EQ(readRaw(local() / "PROJECTS.LIB"), before);
  EXPECT_EQ(TORVE1::ProjectPath, TORVE1::LocalPath + "/beta");
}

// ---- NewProject ------------------------------------------------------------

TEST_F(ProjectDialogsTest, NewProjectRefusesBadNamesAndChangesNothing) {
  projects({"shade"});
  const std::string before = readRaw(local() / "PROJECTS.LIB");
  struct Row {
    const char* typed;
    QString expected;  // empty: the store's message for an unsafe name
  };
  // Three spaces get past the check for an empty name and are refused for the path instead.
  // "SHADE" shows that names are compared without regard to letter case.
  const Row rows[] = {
      {"", "Name and path must be set"},
      {"   ", "Projectpath can not be the same as System-, Local- or Thermal-path"},
      {"a b", "Name must be <=  8 characters long and no spaces in the name !"},
      {"SHADE", "A project with the same name or path already exists"},
      {"..", {}},
      {".", {}},
      {"a/b", {}},
      {"x\\y", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    // For a row without a text the wanted message comes from the store, asked about the same typed
    // name. If the store found nothing wrong with that name, value() would throw and the row would
    // fail.
    const QString expected =
        row.expected.isEmpty() ? QString::fromStdString(TORVE1::NameEscapeProblem(row.typed).value()) : row.expected;
    script().answerMessage(Dialogs::vbOK, expected);
    auto& form = NewProject::Load();
    form.ProjectName->setText(row.typed);
    form.Command1_Click();
    // A refusal closes the form too, so each row loads a new one.
    EXPECT_FALSE(NewProject::IsLoaded());
    ASSERT_FALSE(script().shown().empty());
    EXPECT_EQ(script().shown().back().prompt, expected);
    EXPECT_EQ(script().shown().back().title, "MESSAGE");
    EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);
  }
  EXPECT_EQ(readRaw(local() / "PROJECTS.LIB"), before);
  EXPECT_EQ(testenv::namesIn(local()), (std::vector<std::string>{"PROJECTS.LIB", "shade"}));
  // The folder above is listed as well, because a name like ".." would leave its traces there and
  // not in the local folder.
  EXPECT_EQ(testenv::namesIn(dir / "Corvane"), (std::vector<std::string>{"PROJECT", "ZIZOZAR"}));
  EXPECT_EQ(TORVE1::ProjectName, "");
}

TEST_F(ProjectDialogsTest, NewProjectCreatesTheProjectWithItsTemplates) {
  projects({"shade"});
  writeRaw(library() / "gastp.inp", "gas\r\n");  // found whatever its letter case
  writeRaw(library() / "GLASSTP.INP", "glass\r\n");
  writeRaw(library() / "Wndtp.LIB", "windows\r\n");
  // OPAQUE.LIB is missing: the project is still made, and the user is told.
  script().answerMessage(Dialogs::vbOK, "OPAQUE.LIB");

  auto& form = NewProject::Load();
  EXPECT_EQ(form.ProjectList->count(), 1);
  form.ProjectName->setText("Office");
  form.Command1_Click();
  EXPECT_FALSE(NewProject::IsLoaded());

  // Both fields are written in lower case, while the folder and ProjectPath keep the typed
  // "Office". Where file names are case-sensitive, the listed folder name is thus found only by a
  // search that ignores case.
  EXPECT_EQ(readRaw(local() / "PROJECTS.LIB"), "shade\tshade\r\noffice\toffice\r\n");
  EXPECT_EQ(TORVE1::ProjectName, "office");
  EXPECT_EQ(TORVE1::ProjectPath, TORVE1::LocalPath + "/Office");
  // The template was "gastp.inp" in the library; the project gets it under the program's own
  // spelling.
  EXPECT_EQ(readRaw(local() / "Office" / "GASTP.INP"), "gas\r\n");
  EXPECT_EQ(readRaw(local() / "Office" / "GLASSTP.INP"), "glass\r\n");
  EXPECT_EQ(readRaw(local() / "Office" / "Wndtp.LIB"), "windows\r\n");
  EXPECT_EQ(TORVE1::CaseName, "");
  EXPECT_EQ(TORVE1::CaseHeadline, "");
  EXPECT_EQ(TORVE1::CasePath, "");
  EXPECT_EQ(MainMenus::Caption(), "TORVE-NVX (office)");
  for (const char* on : {"M_OpenProject", "M_DeleteProject", "M_Case", "M_Library", "M_ThermalLoads", "M_Result"})
    EXPECT_TRUE(menu(on)) << on;
  for (const char* off : {"M_OpenCase", "M_CopyCase", "M_Comfort", "M_MOdel", "M_Output"})
    EXPECT_FALSE(menu(off)) << off;
}

TEST_F(ProjectDialogsTest, MenuStateReachesABoundMainWindow) {
  projects({"shade"});
  std::vector<std::string> changed;
  QString caption;
  MainMenus::Bind([&](const std::string& entry, bool) { changed.push_back(entry); },
                  [&](const QString& c) { caption = c; });
  ASSERT_TRUE(OpenProject::OpenByName("shade"));
  // Other entries are reported as well, so the test looks for M_Case anywhere among them and does
  // not fix their order.
  EXPECT_NE(std::find(changed.begin(), changed.end(), "M_Case"), changed.end());
  script().answerMessage(Dialogs::vbOK);  // the four templates are missing
  auto& form = NewProject::Load();
  form.ProjectName->setText("p2");
  form.Command1_Click();
  EXPECT_EQ(caption, "TORVE-NVX (p2)");
  // The callbacks refer to changed and caption, which end with this test, so they are replaced
  // before anything else can switch a menu entry.
  MainMenus::Bind({}, {});
}

// ---- CopyProject -----------------------------------------------------------

TEST_F(ProjectDialogsTest, CopyProjectCopiesCasesWithoutTheirResultFiles) {
  projects({"shade", "alpha"});
  writeRaw(local() / "alpha" / "CASES.LIB", "c1 - One\r\nc2 - \r\n");
  writeRaw(local() / "alpha" / "Walls.Lib", "walls\r\n");
  fs::create_directories(local() / "alpha" / "C1");  // folder spelled otherwise than listed
  fs::create_directories(local() / "alpha" / "c2");
  // Of these seven files only DAT1.DAT and THERMAL.INP are input that the copy keeps; the other
  // five are results.
  for (const char* f : {"DAT1.DAT", "THERMAL.INP", "Vol_load.txt", "VAK.LIS", "Comfort.DDD", "Comfort.GGG", "x.PPP"})
    writeRaw(local() / "alpha" / "C1" / f, "data\r\n");
  writeRaw(local() / "alpha" / "c2" / "Surf_tmp.TXT", "data\r\n");

  auto& form = CopyProject::Load();
  ASSERT_TRUE(DialogLists::SelectEntryByName(*form.ProjectList, "alpha", " - "));
  EXPECT_EQ(form.ProjectName->text(), "");  // a click empties the target box
  form.ProjectName->setText("beta");
  form.Command1_Click();
  EXPECT_FALSE(CopyProject::IsLoaded());

  EXPECT_EQ(readRaw(local() / "PROJECTS.LIB"), "shade\tshade\r\nalpha\talpha\r\nbeta\tbeta\r\n");
  EXPECT_EQ(TORVE1::ProjectName, "beta");
  EXPECT_EQ(TORVE1::ProjectPath, TORVE1::LocalPath + "/beta");
  EXPECT_EQ(readRaw(local() / "beta" / "CASES.LIB"), "c1 - One\r\nc2 - \r\n");
  EXPECT_EQ(readRaw(local() / "beta" / "Walls.Lib"), "walls\r\n");
  // The list says c1 and the folder is C1. Had the clean-up looked for the listed spelling only,
  // the five result files would still be here.
  EXPECT_EQ(testenv::namesIn(local() / "beta" / "C1"), (std::vector<std::string>{"DAT1.DAT", "THERMAL.INP"}));
  EXPECT_TRUE(testenv::namesIn(local() / "beta" / "c2").empty());
  // The source keeps everything.
  EXPECT_EQ(testenv::namesIn(local() / "alpha" / "C1").size(), 7u);
  EXPECT_EQ(TORVE1::CaseName, "");
  // Unlike opening or creating a project, copying one clears CaseName but leaves CasePath as it
  // was.
  EXPECT_EQ(TORVE1::CasePath, "/somewhere/old");
  EXPECT_TRUE(menu("M_Case"));
  EXPECT_FALSE(menu("M_MOdel"));
}

TEST_F(ProjectDialogsTest, CopyProjectRefusesBadTargets) {
  projects({"shade", "alpha"});
  const std::string before = readRaw(local() / "PROJECTS.LIB");
  struct Row {
    const char* typed;
    QString expected;
  };
  // "../../x" has seven characters and so passes the limit of eight; it has to be caught as a name
  // that leads out. Two spaces count as no name at all.
  const Row rows[] = {
      {"abcdefghij", "Target name must be <=  8 characters long"},
      {"  ", "Target name must be set"},
      {"Alpha", "A project with the same name or path already exists"},
      {"..", {}},
      {"../../x", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    const QString expected = row.expected.isEmpty()
                                 ? QString::fromStdString(TORVE1::NameEscapeProblem(row.typed).value())
                                 : row.expected;
    script().answerMessage(Dialogs::vbOK, expected);
    auto& form = CopyProject::Load();
    form.ProjectName->setText(row.typed);
    form.Command1_Click();
    EXPECT_FALSE(CopyProject::IsLoaded());
    ASSERT_FALSE(script().shown().empty());
    EXPECT_EQ(script().shown().back().prompt, expected);
  }
  EXPECT_EQ(readRaw(local() / "PROJECTS.LIB"), before);
  EXPECT_EQ(testenv::namesIn(local()), (std::vector<std::string>{"PROJECTS.LIB", "alpha", "shade"}));
  EXPECT_EQ(TORVE1::ProjectName, "");
}

// ---- DelProject ------------------------------------------------------------

TEST_F(ProjectDialogsTest, DeleteAsksAndDeletesTheChosenProject) {
  // "alphabet" starts with "alpha", so both the choice of the row and the removal of the list line
  // must go by the whole name.
  projects({"shade", "alpha", "alphabet"});
  writeRaw(local() / "alpha" / "file.txt", "x");

  // No: nothing goes.
  script().onModal("DelProject", [](QDialog& d) {
    auto& f = static_cast<DelProject&>(d);
    ASSERT_TRUE(DialogLists::SelectEntryByName(*f.ProjectList, "alpha", " - "));
    f.Command1_Click();
  });
  script().answerMessage(Dialogs::vbNo);
  DelProject::ShowDialog();
  EXPECT_TRUE(fs::exists(local() / "alpha" / "file.txt"));

  // Yes on the current project.
  TORVE1::ProjectName = "alpha";
  script().onModal("DelProject", [](QDialog& d) {
    auto& f = static_cast<DelProject&>(d);
    ASSERT_TRUE(DialogLists::SelectEntryByName(*f.ProjectList, "alpha", " - "));
    f.Command1_Click();
  });
  script().answerMessage(Dialogs::vbYes);
  DelProject::ShowDialog();
  EXPECT_FALSE(DelProject::IsLoaded());
  const auto& shown = script().shown();
  // Forms and messages are counted together, in the order shown: 0 is the form and 1 its question
  // answered No, 2 is the form again and 3 the question answered Yes. Only the second speaks of
  // the CURRENT project, because ProjectName was set to alpha in between.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1].prompt, "Do you want to delete the project\ralpha ?");
  EXPECT_EQ(shown[3].prompt, "Do you really want to delete the CURRENT project\ralpha ?");
  EXPECT_EQ(shown[3].style, Dialogs::vbYesNo);
  EXPECT_EQ(shown[3].title, Dialogs::kProgramTitle);
  EXPECT_FALSE(fs::exists(local() / "alpha"));
  EXPECT_TRUE(fs::exists(local() / "alphabet"));
  EXPECT_EQ(readRaw(local() / "PROJECTS.LIB"), "shade\tshade\r\nalphabet\talphabet\r\n");
  EXPECT_EQ(TORVE1::ProjectName, "");
  EXPECT_EQ(TORVE1::CaseName, "");
  EXPECT_EQ(MainMenus::Caption(), "TORVE-NVX");
  EXPECT_FALSE(menu("M_Case"));
}

TEST_F(ProjectDialogsTest, TheUserCannotDeleteTheBaseProject) {
  projects({"shade"});
  writeRaw(local() / "shade" / "CASES.LIB", "base1 - Base\r\n");
  // No row is selected by the script, as the only project is already selected when the form opens.
  script().onModal("DelProject", [](QDialog& d) { static_cast<DelProject&>(d).Command1_Click(); });
  script().answerMessage(Dialogs::vbOK, "base case");
  DelProject::ShowDialog();
  EXPECT_TRUE(fs::exists(local() / "shade" / "CASES.LIB"));
  EXPECT_EQ(readRaw(local() / "PROJECTS.LIB"), "shade\tshade\r\n");
}

TEST_F(ProjectDialogsTest, DoubleClickDeleteKeepsTheDialogAndTheLastDeleteRemovesTheList) {
  // shade is left out because the dialog refuses to delete it, and this test has to empty the
  // list.
  projects({"alpha", "beta"});
  auto& form = DelProject::Load();
  ASSERT_EQ(form.ProjectList->count(), 2);
  // One answer is queued for each of the two double clicks, in the order in which the projects go.
  script().answerMessage(Dialogs::vbYes, "alpha").answerMessage(Dialogs::vbYes, "beta");
  form.ProjectList_DblClick();
  // The form must still be loaded here, since the reference taken above is used again below.
  ASSERT_TRUE(DelProject::IsLoaded());
  EXPECT_EQ(form.ProjectList->count(), 1);
  EXPECT_TRUE(DialogLists::SelectEntryByName(*form.ProjectList, "beta", " - "));
  form.ProjectList_DblClick();
  EXPECT_TRUE(DelProject::IsLoaded());
  EXPECT_EQ(form.ProjectList->count(), 0);
  EXPECT_FALSE(form.Command1->isEnabled());
  // With the last project gone the list file is removed, not left empty, and the menu entries that
  // need a project to work on go off.
  EXPECT_FALSE(fs::exists(local() / "PROJECTS.LIB"));
  EXPECT_FALSE(fs::exists(local() / "beta"));
  for (const char* off : {"M_OpenProject", "M_CopyProject", "M_DeleteProject", "M_RenameProject", "M_Case"})
    EXPECT_FALSE(menu(off)) << off;
}

// ---- RenProject ------------------------------------------------------------

TEST_F(ProjectDialogsTest, RenameChangesOnlyTheListedName) {
  projects({"shade", "alpha"});
  TORVE1::ProjectName = "alpha";
  TORVE1::ProjectPath = TORVE1::LocalPath + "/alpha";
  auto& form = RenProject::Load();
  EXPECT_EQ(form.ProjectName->text(), "shade");  // the first entry fills the box
  ASSERT_TRUE(DialogLists::SelectEntryByName(*form.ProjectList, "alpha", " - "));
  EXPECT_EQ(form.ProjectName->text(), "alpha");
  form.ProjectName->setText("Gamma");
  form.Command1_Click();
  EXPECT_FALSE(RenProject::IsLoaded());
  // Only field 1 changes, and in lower case; field 2 still names the folder alpha. ProjectPath
  // therefore stays valid, while ProjectName follows because the renamed project is the current
  // one.
  EXPECT_EQ(readRaw(local() / "PROJECTS.LIB"), "shade\tshade\r\ngamma\talpha\r\n");
  EXPECT_EQ(TORVE1::ProjectName, "gamma");
  EXPECT_EQ(TORVE1::ProjectPath, TORVE1::LocalPath + "/alpha");
  EXPECT_TRUE(fs::exists(local() / "alpha"));
}

TEST_F(ProjectDialogsTest, RenameRefusals) {
  projects({"shade", "alpha"});
  const std::string before = readRaw(local() / "PROJECTS.LIB");
  struct Row {
    const char* select;
    const char* typed;
    const char* expected;
  };
  // Typing the project's present name counts as a duplicate, not as a rename without effect. In
  // the last row the new name is acceptable, so the refusal can come only from the chosen project.
  const Row rows[] = {
      {"alpha", "", "Projectname must be set"},
      {"alpha", "   ", "Projectname must be set"},
      {"alpha", "alpha", "A project with the same name already exist"},
      {"alpha", "SHADE", "A project with the same name already exist"},
      {"alpha", "a/b", nullptr},  // the store's message for an unsafe name
      {"shade", "newname", "base project"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    const QString expected = row.expected ? QString::fromUtf8(row.expected)
                                          : QString::fromStdString(TORVE1::NameEscapeProblem(row.typed).value());
    // Capturing row by reference is enough, because the script runs inside ShowDialog, within the
    // same turn of the loop.
    script().onModal("RenProject", [&row](QDialog& d) {
      auto& f = static_cast<RenProject&>(d);
      ASSERT_TRUE(DialogLists::SelectEntryByName(*f.ProjectList, row.select, " - "));
      f.ProjectName->setText(row.typed);
      f.Command1_Click();
    });
    script().answerMessage(Dialogs::vbOK, expected);
    RenProject::ShowDialog();
  }
  EXPECT_EQ(readRaw(local() / "PROJECTS.LIB"), before);

  fs::remove(local() / "PROJECTS.LIB");
  script().answerMessage(Dialogs::vbOK, "Projectfile does not exist");
  auto& form = RenProject::Load();
  EXPECT_EQ(form.ProjectList->count(), 0);
  // Without the file the form loads an empty list, so a row is put in by hand to give the click
  // something to rename. The rename must not create a new PROJECTS.LIB.
  form.ProjectList->addItem("alpha - alpha");
  form.ProjectList->setCurrentRow(0);
  form.ProjectName->setText("x");
  form.Command1_Click();
  EXPECT_FALSE(fs::exists(local() / "PROJECTS.LIB"));
}

}  // namespace
