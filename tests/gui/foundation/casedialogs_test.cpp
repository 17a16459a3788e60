// The case dialogs: the code paths of start-up and the calculations (hidden
// forms) and what the user does through them (scripted modal shows).
#include "foundation/casedialogs.h"

#include "foundation/casestore.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testenv::namesIn;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

using Names = std::vector<std::string>;

class CaseDialogsTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    // Home folder and registry file point into the temporary folder, so the settings of whoever
    // runs the tests are neither read nor changed.
    env.set("HOME", dir.path().string()).set("CORVANE_REGISTRY", (dir / "registry.ini").string());
    // The program folder is global state, kept here so that TearDown can put it back for the tests
    // that follow.
    previousProgramFolder = Shade::ProgramFolder();
    // The English column of the built language table.
    Shade::SetProgramFolder(CORVANE_BINARY_DIR);
    TORVE1::LanguageIndex = 2;
    ASSERT_TRUE(Shade::LoadLanguageFile(2)) << Shade::LastLanguageError();

    // The project's paths are globals too. They have to be set before the first call of project(),
    // which reads ProjectPath each time.
    TORVE1::LocalPath = (dir / "PROJECT").string();
    TORVE1::ProjectName = "shade";
    TORVE1::ProjectPath = TORVE1::LocalPath + "/shade";
    fs::create_directories(project());
    writeRaw(project() / "Walls.Lib", "project walls\r\n");
    writeRaw(project() / "DLLInput.dat", "project dll input\r\n");
    // base12 comes first so that a lookup by containment would take it.
    writeRaw(project() / "CASES.LIB",
             "base12 - Other base\r\nbase1 - Base case\r\ntemporar - \r\nmodel1 - First model\r\n");
    // Some folders are spelled with a capital although CASES.LIB lists the names in small letters.
    // The tests thereby cover the search for a folder whose spelling differs from the list.
    caseFolder("Base12", {"SITE.INP"});
    caseFolder("Base1", {"SITE.INP", "SURFACE.INP", "THERMAL.INP", "Vol_load.txt", "VAK.LIS"});
    caseFolder("Temporar", {"SITE.INP", "Extra.dat", "Comfort.GGG"});
    caseFolder("model1", {"SITE.INP", "Old.dat"});
    // These two replace the text caseFolder wrote, so that a copied SITE.INP shows by its content
    // which of the two similar names it came from.
    writeRaw(project() / "Base1" / "SITE.INP", "base1 site\r\n");
    writeRaw(project() / "Base12" / "SITE.INP", "base12 site\r\n");
    TORVE1::CaseName = "temporar";
    TORVE1::CaseHeadline = "";
    TORVE1::CasePath = TORVE1::ProjectPath + "/temporar";
    // The menu states outlive a test, so they start afresh here. A test can then tell an entry
    // that was switched from one that was not touched.
    MainMenus::Reset();
  }
  void TearDown() override {
    NewCase::Unload();
    OpenCase::Unload();
    CopyCase::Unload();
    DelCase::Unload();
    RenCase::Unload();
    Shade::SetProgramFolder(previousProgramFolder);
    ScriptedDialogTest::TearDown();
  }

  fs::path project() const { return fs::path(TORVE1::ProjectPath); }
  // The content of a file names the folder and the file it was made for, such as "Temporar
  // SITE.INP". After a copy this tells whose file it is.
  void caseFolder(const std::string& name, const Names& files) {
    fs::create_directories(project() / name);
    for (const auto& f : files) writeRaw(project() / name / f, name + " " + f + "\r\n");
  }
  std::string casesLib() const { return readRaw(project() / "CASES.LIB"); }
  // An entry whose state was not set counts as off here. A test that must tell "not set" from
  // "off" asks MainMenus::Enabled itself.
  bool menu(const char* entry) { return MainMenus::Enabled(entry).value_or(false); }
  static QString text(int n) { return TORVE1::GetText(2, n); }

  testenv::TempDir dir;
  testenv::EnvGuard env;
  fs::path previousProgramFolder;
};

// ---- Code paths --------------------------------------------------------------

TEST_F(CaseDialogsTest, StartUpCopiesTheBaseCaseOntoTheWorkingCase) {
  const std::string before = casesLib();
  // The action runs without a dialog: the form loads hidden, does its work and unloads, and the
  // outcome comes back as the result.
  const auto result = CopyCase::SaveCase("base1", "Temporar");
  EXPECT_TRUE(result.ok()) << result.message();
  EXPECT_FALSE(CopyCase::IsLoaded());
  EXPECT_TRUE(script().shown().empty());

  // The copy came from base1, not from base12 which merely contains the name.
  EXPECT_EQ(readRaw(project() / "Temporar" / "SITE.INP"), "base1 site\r\n");
  // Files only the target had stay; result files go; the project's libraries come along.
  EXPECT_EQ(namesIn(project() / "Temporar"),
            (Names{"DLLInput.dat", "Extra.dat", "SITE.INP", "SURFACE.INP", "THERMAL.INP", "Walls.Lib"}));
  EXPECT_EQ(readRaw(project() / "Temporar" / "Walls.Lib"), "project walls\r\n");
  EXPECT_EQ(readRaw(project() / "Temporar" / "DLLInput.dat"), "project dll input\r\n");
  // The source keeps its results; the existing target keeps its line.
  EXPECT_TRUE(fs::exists(project() / "Base1" / "Vol_load.txt"));
  // The target is listed already, so the list stays byte for byte the same and the current case
  // does not change.
  EXPECT_EQ(casesLib(), before);
  EXPECT_EQ(TORVE1::CaseName, "temporar");
}

TEST_F(CaseDialogsTest, ACaseCopyNeverCarriesTemporaryFiles) {
  // Both names are those of half-finished writes: a leading dot, the real file name and a suffix
  // of six characters. They must not arrive in the new case as if they were its data.
  writeRaw(project() / "Base1" / ".SURFACE.INP.tmp-a1B2c3", "half written");
  writeRaw(project() / "Base1" / ".SITE.INP.copy-a1B2c3", "half copied");
  ASSERT_TRUE(CopyCase::SaveCase("base1", "TNoSun").ok());
  EXPECT_EQ(namesIn(project() / "TNoSun"),
            (Names{"DLLInput.dat", "SITE.INP", "SURFACE.INP", "THERMAL.INP", "Walls.Lib"}));
}

// Hidden files are no part of a case: the source's stay behind, the
// target's stay in the saved case, and no staging folder is left beside it.
TEST_F(CaseDialogsTest, HiddenFilesStayWhereTheyAre) {
  writeRaw(project() / "Base1" / ".directory", "the source's");
  writeRaw(project() / "Temporar" / ".directory", "the target's");
  ASSERT_TRUE(CopyCase::SaveCase("base1", "Temporar").ok());
  EXPECT_EQ(readRaw(project() / "Temporar" / ".directory"), "the target's");
  EXPECT_TRUE(fs::exists(project() / "Temporar" / "SITE.INP"));
  // A save builds the case in a folder named with a dot, the case name and ".tmp-" beside the real
  // one. None may remain after a successful save.
  for (const auto& entry : fs::directory_iterator(project()))
    EXPECT_EQ(entry.path().filename().string().find(".Temporar.tmp-"), std::string::npos) << entry.path();
  ASSERT_TRUE(CopyCase::SaveCase("base1", "TNoSun").ok());
  EXPECT_FALSE(fs::exists(project() / "TNoSun" / ".directory"));
}

// A save killed part-way leaves its staging folder beside the case; the next
// save of that case removes it, unless the case's folder is missing and the
// staging folder may hold its only copy.
TEST_F(CaseDialogsTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
  // This name has the full pattern with six characters after "tmp-", so the next save of Temporar
  // removes it. "notmine" has seven and stays, and the folder of Base1 belongs to another case.
  caseFolder(".Temporar.tmp-a1B2c3", {"SITE.INP"});
  caseFolder(".Temporar.tmp-notmine", {"SITE.INP"});
  caseFolder(".Base1.tmp-x9Y8z7", {"SITE.INP"});
  ASSERT_TRUE(CopyCase::SaveCase("base1", "Temporar").ok());
  EXPECT_FALSE(fs::exists(project() / ".Temporar.tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(project() / ".Temporar.tmp-notmine"));
  EXPECT_TRUE(fs::exists(project() / ".Base1.tmp-x9Y8z7")) << "only the saved case's leftovers go";

  // Listed but without its folder: the leftover may be the case itself.
  fs::remove_all(project() / "Temporar");
  caseFolder(".Temporar.tmp-d4E5f6", {"SITE.INP"});
  // The outcome of this save does not matter and is not checked. What counts is that the leftover
  // survives, since the case folder itself is gone.
  CopyCase::SaveCase("base1", "Temporar");
  EXPECT_TRUE(fs::exists(project() / ".Temporar.tmp-d4E5f6"));
}

TEST_F(CaseDialogsTest, CalculationsMakeTheRunCasesThroughTheSameAction) {
  // The first save makes tnosun the current case, yet the second still copies temporar: the source
  // is the name passed in, not the current case.
  for (const char* run : {"TNoSun", "TNoShade"}) {
    const auto result = CopyCase::SaveCase("temporar", run);
    EXPECT_TRUE(result.ok()) << result.message();
  }
  // New targets are appended to the list in small letters, while their folders keep the spelling
  // of the call, as in TNoShade.
  EXPECT_EQ(casesLib(),
            "base12 - Other base\r\nbase1 - Base case\r\ntemporar - \r\nmodel1 - First model\r\n"
            "tnosun -  \r\ntnoshade -  \r\n");
  EXPECT_EQ(namesIn(project() / "TNoShade"),
            (Names{"DLLInput.dat", "Extra.dat", "SITE.INP", "THERMAL.INP", "Walls.Lib"}));
  // A new target becomes the current case.
  EXPECT_EQ(TORVE1::CaseName, "tnoshade");
  EXPECT_EQ(TORVE1::CasePath, TORVE1::ProjectPath + "/TNoShade");
  EXPECT_TRUE(script().shown().empty());

  // A source that is not listed copies nothing and says so.
  const auto missing = CopyCase::SaveCase("temp", "sunon");
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(fs::exists(project() / "sunon"));
}

// The project's libraries replace the copies the source case holds, also
// where the source holds one under two spellings.
TEST_F(CaseDialogsTest, TheCopiedCaseHoldsTheProjectLibrariesInsteadOfTheSourcesOwn) {
  struct Case {
    const char* target;
    Names sourceLibraries;
  };
  // The second row has each library under two spellings, which are separate files where names are
  // case-sensitive. One copy under the project's spelling must be left in the target.
  const Case cases[] = {{"TNoSun", {"Walls.Lib", "DLLInput.dat"}},
                        {"TNoShade", {"Walls.Lib", "walls.lib", "DLLInput.dat", "dllinput.DAT"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    for (const std::string& name : c.sourceLibraries) writeRaw(project() / "Temporar" / name, "the case's own\r\n");
    const auto result = CopyCase::SaveCase("temporar", c.target);
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(namesIn(project() / c.target),
              (Names{"DLLInput.dat", "Extra.dat", "SITE.INP", "THERMAL.INP", "Walls.Lib"}));
    EXPECT_EQ(readRaw(project() / c.target / "Walls.Lib"), "project walls\r\n");
    EXPECT_EQ(readRaw(project() / c.target / "DLLInput.dat"), "project dll input\r\n");
    // The added libraries are taken out of the source again, so that the next row starts from the
    // same folder.
    for (const std::string& name : c.sourceLibraries) fs::remove(project() / "Temporar" / name);
  }
}

TEST_F(CaseDialogsTest, CopyReportsAMissingProjectLibrary) {
  fs::remove(project() / "DLLInput.dat");
  // One of the two project libraries is missing. The save carries on with the rest and then
  // reports failure, so a result that is not ok does not mean that nothing was copied.
  const auto result = CopyCase::SaveCase("base1", "Temporar");
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.message().find("DLLInput.dat"), std::string::npos) << result.message();
  // Everything else was done.
  EXPECT_EQ(readRaw(project() / "Temporar" / "Walls.Lib"), "project walls\r\n");
  EXPECT_EQ(readRaw(project() / "Temporar" / "SITE.INP"), "base1 site\r\n");
}

// A full disk in the middle of a save: the source holds a file that cannot
// be written under the limit, after others that can.
TEST_F(CaseDialogsTest, ASaveThatCannotBeWrittenWholeLeavesTheOldCaseAndTheListAsTheyWere) {
  // At 64 KB this file is four times the limit of 16 KB set below, while the other files of the
  // case fit easily.
  writeRaw(project() / "Base1" / "ZBig.dat", std::string(64 * 1024, 'x'));
  struct Target {
    const char* name;
    Names files;  // what the target holds before, empty for a new case
  };
  for (const Target& t : {Target{"model2", {}}, Target{"model1", {"Old.dat", "SITE.INP"}}}) {
    SCOPED_TRACE(t.name);
    // Set in each round, because the good save at the end of the first one creates model2 and
    // makes it current. The list and the folder names are read again for the same reason.
    TORVE1::CaseName = "temporar";
    const std::string listBefore = casesLib();
    const Names projectBefore = namesIn(project());
    TORVE1::StoreResult result;
    {
      // The limit ends with the block, so the checks and the repeated save run without it.
      testenv::FileSizeLimit fullDisk(16 * 1024);
      result = CopyCase::SaveCase("base1", t.name);
    }
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message().find("ZBig.dat"), std::string::npos) << result.message();
    EXPECT_EQ(casesLib(), listBefore);
    // The same names as before mean that a new case left no folder behind, and that the staging
    // folder was cleared away after the failure.
    EXPECT_EQ(namesIn(project()), projectBefore);  // no half case, no temporary folder
    if (!t.files.empty()) {
      EXPECT_EQ(namesIn(project() / t.name), t.files);
      EXPECT_EQ(readRaw(project() / t.name / "SITE.INP"), "model1 SITE.INP\r\n");
    }
    EXPECT_EQ(TORVE1::CaseName, "temporar");

    // With room on the disk the same save is made whole.
    ASSERT_TRUE(CopyCase::SaveCase("base1", t.name).ok());
    Names expected{"DLLInput.dat", "SITE.INP", "SURFACE.INP", "THERMAL.INP", "Walls.Lib", "ZBig.dat"};
    // An existing target keeps the files the source does not have. Old.dat goes in at index 1 to
    // keep the sorted order, between DLLInput.dat and SITE.INP.
    if (!t.files.empty()) expected.insert(expected.begin() + 1, "Old.dat");
    EXPECT_EQ(namesIn(project() / t.name), expected);
    EXPECT_EQ(readRaw(project() / t.name / "SITE.INP"), "base1 site\r\n");
    EXPECT_NE(casesLib().find(std::string(t.name) + " - "), std::string::npos);
  }
}

TEST_F(CaseDialogsTest, OpenByNameOpensTheWholeName) {
  // temporar2 comes first and begins with the wanted name, so a search by prefix would open the
  // wrong case.
  writeRaw(project() / "CASES.LIB", "temporar2 - Second\r\ntemporar - Working\r\n");
  TORVE1::CaseName.clear();
  ASSERT_TRUE(OpenCase::OpenByName("Temporar"));
  EXPECT_FALSE(OpenCase::IsLoaded());
  EXPECT_EQ(TORVE1::CaseName, "temporar");
  EXPECT_EQ(TORVE1::CaseHeadline, "Working");
  EXPECT_EQ(TORVE1::CasePath, TORVE1::ProjectPath + "/temporar");
  for (const char* on : {"M_CopyCase", "M_DeleteCase", "M_Library", "M_MOdel", "M_Output", "M_Comfort"})
    EXPECT_TRUE(menu(on)) << on;
  // Opening by name switches the entries above but leaves this one alone: it has no state at all,
  // which differs from being off.
  EXPECT_FALSE(MainMenus::Enabled("M_OpenCase").has_value());

  EXPECT_FALSE(OpenCase::OpenByName("temp"));
  EXPECT_FALSE(OpenCase::IsLoaded());
  EXPECT_EQ(TORVE1::CaseName, "temporar");
}

TEST_F(CaseDialogsTest, OpenWithoutASelectionStaysOpen) {
  auto& form = OpenCase::Load();
  ASSERT_EQ(form.CaseList->count(), 4);
  EXPECT_EQ(form.CaseList->item(2)->text(), "temporar - ");
  // OK acts on the selected row. With none selected it does nothing and keeps the form, so the
  // user can still choose.
  form.CaseList->clearSelection();
  form.Command1_Click();
  EXPECT_TRUE(OpenCase::IsLoaded());
  form.CaseList->item(3)->setSelected(true);
  form.Command1_Click();
  EXPECT_EQ(TORVE1::CaseName, "model1");
  EXPECT_EQ(TORVE1::CaseHeadline, "First model");
}

// ---- Names of CASES.LIB that would lead out of the project ----------------------

// CASES.LIB lines that lead into a folder beside the local folder: what the
// old code opened, copied from and wrote to.
class CaseListEscapeTest : public CaseDialogsTest {
 protected:
  void SetUp() override {
    CaseDialogsTest::SetUp();
    // The outside folder lies next to the local folder, two levels above the project. It holds
    // inputs and result files under the names a case uses, so an open, copy or cleanup that
    // reached it would leave traces.
    outside = dir / "outside";  // ProjectPath/../../outside
    fs::create_directories(outside);
    for (const char* f : {"THERMAL.INP", "SURFACE.INP", "Vol_load.TXT", "VAK.LIS"}) writeRaw(outside / f, "mine\r\n");
    // "evil" contains neither dots nor slashes, so the name alone looks like an ordinary case. It
    // has to be refused because its folder is a link that leads elsewhere.
    fs::create_directory_symlink(outside, project() / "evil");
    writeRaw(project() / "CASES.LIB", "base1 - Base case\r\ntemporar - \r\n../../outside - up\r\n" + outside.string() +
                                          " - absolute\r\n.. - parent\r\nbase1/sub - slash\r\nevil - link\r\n");
    before = casesLib();
  }
  // These checks run after every test of this fixture and before the base class cleans up. A test
  // added here must therefore leave both the outside files and CASES.LIB unchanged.
  void TearDown() override {
    EXPECT_EQ(namesIn(outside), (Names{"SURFACE.INP", "THERMAL.INP", "VAK.LIS", "Vol_load.TXT"}));
    for (const char* f : {"THERMAL.INP", "SURFACE.INP", "Vol_load.TXT", "VAK.LIS"})
      EXPECT_EQ(readRaw(outside / f), "mine\r\n") << f;
    EXPECT_EQ(casesLib(), before);
    CaseDialogsTest::TearDown();
  }
  Names refusedNames() const {
    // The absolute path is converted to small letters because that is how names from the list are
    // held and reported.
    return {"../../outside", TORVE1::LowerName(outside.string()), "..", "base1/sub", "evil"};
  }

  fs::path outside;
  std::string before;
};

TEST_F(CaseListEscapeTest, CodeThatAsksForSuchANameIsToldAndNothingIsOpenedOrCopied) {
  for (const auto& name : refusedNames()) {
    SCOPED_TRACE(name);
    // Opening tells the user with a message that names the list file, so an answer is queued for
    // each name. SaveCase below shows none and reports through its result.
    script().answerMessage(Dialogs::vbOK, QString::fromStdString(TORVE1::CasesLibPath()));
    EXPECT_FALSE(OpenCase::OpenByName(name));
    ASSERT_FALSE(script().shown().empty());
    EXPECT_TRUE(script().shown().back().prompt.contains(QString::fromStdString("\"" + name + "\"")))
        << script().shown().back().prompt.toStdString();
    EXPECT_EQ(TORVE1::CaseName, "temporar");
    EXPECT_EQ(TORVE1::CasePath, TORVE1::ProjectPath + "/temporar");

    const auto copied = CopyCase::SaveCase(name, "TNoSun");
    EXPECT_FALSE(copied.ok());
    // The text points to the list file and the line in it, so that the user can find and correct
    // the entry.
    EXPECT_NE(copied.message().find(TORVE1::CasesLibPath() + " line "), std::string::npos) << copied.message();
    EXPECT_FALSE(fs::exists(project() / "TNoSun"));
  }
  // What start-up and the calculations ask for still works.
  EXPECT_TRUE(CopyCase::SaveCase("base1", "Temporar").ok());
  EXPECT_TRUE(OpenCase::OpenByName("temporar"));
  EXPECT_EQ(TORVE1::CasePath, TORVE1::ProjectPath + "/temporar");
}

TEST_F(CaseListEscapeTest, ADialogShownToTheUserTellsWhichLinesItPassesOver) {
  // The script follows the order in which the user meets things: first the message about the
  // refused lines, then the dialog itself.
  script().answerMessage(Dialogs::vbOK, QString::fromStdString(TORVE1::CasesLibPath()));
  script().onModal("OpenCase", [](QDialog& d) {
    auto& form = static_cast<OpenCase&>(d);
    ASSERT_EQ(form.CaseList->count(), 2);
    EXPECT_EQ(form.CaseList->item(1)->text(), "temporar - ");
    form.CaseList->setCurrentRow(0);
    form.Command1_Click();
  });
  OpenCase::ShowDialog();
  // Two shows are recorded, the message and the dialog, so the front one is the message. One
  // message has to name all five lines.
  ASSERT_EQ(script().shown().size(), 2u);
  const QString told = script().shown().front().prompt;
  for (const auto& name : refusedNames())
    EXPECT_TRUE(told.contains(QString::fromStdString("\"" + name + "\""))) << told.toStdString();
  EXPECT_EQ(TORVE1::CaseName, "base1");

  // Saving the working case under the name of the link is refused too.
  script().answerMessage(Dialogs::vbOK, QString::fromStdString(TORVE1::CasesLibPath()));
  CopyCase::Load().SelectSource("temporar");
  script().onModal("CopyCase", [](QDialog& d) {
    auto& form = static_cast<CopyCase&>(d);
    EXPECT_EQ(form.SaveList->count(), 0);  // no model but the refused lines
    // Typed with a capital, although the link is spelled "evil": a different spelling must not get
    // past the refusal.
    form.CaseName->setText("Evil");
    form.Command1_Click();
  });
  script().answerMessage(Dialogs::vbOK, "outside");
  CopyCase::ShowDialog();
  EXPECT_FALSE(CopyCase::LastResult().ok());
  EXPECT_EQ(TORVE1::CaseName, "base1");
}

// ---- Save model (the copy dialog shown to the user) ----------------------------

// What the main window does: preselect the working case, empty the name,
// show. `expected`: words of the one message the user then meets, if any.
void showSaveModel(Dialogs::ScriptedDialogs& script, std::function<void(CopyCase&)> user,
                   std::optional<QString> expected = std::nullopt) {
  // The form is loaded and prepared first, and ShowDialog then shows that same instance.
  // SelectSource fails if the working case cannot be found. A failed ASSERT leaves this helper but
  // not the test that called it.
  auto& form = CopyCase::Load();
  ASSERT_TRUE(form.SelectSource("temporar"));
  form.CaseName->clear();
  // The user's actions are passed in and run while the dialog is up. The expected message comes up
  // during them, so it is queued after the dialog.
  script.onModal("CopyCase", [user](QDialog& d) { user(static_cast<CopyCase&>(d)); });
  if (expected) script.answerMessage(Dialogs::vbOK, *expected);
  CopyCase::ShowDialog();
}

TEST_F(CaseDialogsTest, SaveModelUnderANewName) {
  showSaveModel(script(), [](CopyCase& f) {
    EXPECT_EQ(f.windowTitle(), Dialogs::TitleOf(text(5)));
    EXPECT_EQ(f.Command1->text(), text(44));
    // The model list leaves out the working case and the base case, sorted.
    ASSERT_EQ(f.SaveList->count(), 2);
    EXPECT_EQ(f.SaveList->item(0)->text(), "base12 - Other base");
    EXPECT_EQ(f.SaveList->item(1)->text(), "model1 - First model");
    f.CaseName->setText("Model2");
    f.Command1_Click();
  });
  EXPECT_FALSE(CopyCase::IsLoaded());
  // Extra.dat shows that the source was the working case, since no other case has it. The result
  // file Comfort.GGG is left behind.
  EXPECT_EQ(namesIn(project() / "Model2"), (Names{"DLLInput.dat", "Extra.dat", "SITE.INP", "THERMAL.INP", "Walls.Lib"}));
  EXPECT_NE(casesLib().find("\r\nmodel2 - \r\n"), std::string::npos) << casesLib();
  EXPECT_EQ(TORVE1::CaseName, "model2");
}

TEST_F(CaseDialogsTest, SaveModelOverAnExistingModelKeepsItsHeadlineAndOtherFiles) {
  const std::string before = casesLib();
  showSaveModel(script(), [](CopyCase& f) {
    // The separator " -" ends the name within the row's text, so "model1" is compared as a whole
    // name. Selecting the row fills the name box, which is what the save uses.
    ASSERT_TRUE(DialogLists::SelectEntryByName(*f.SaveList, "model1", " -"));
    EXPECT_EQ(f.CaseName->text(), "model1");
    f.Command1_Click();
  });
  EXPECT_EQ(casesLib(), before);
  // The text is the one written for the working case, so its SITE.INP replaced the model's, while
  // Old.dat, which the source lacks, stays.
  EXPECT_EQ(readRaw(project() / "model1" / "SITE.INP"), "Temporar SITE.INP\r\n");
  EXPECT_EQ(namesIn(project() / "model1"),
            (Names{"DLLInput.dat", "Extra.dat", "Old.dat", "SITE.INP", "Walls.Lib"}));
  EXPECT_EQ(TORVE1::CaseName, "temporar");  // an existing target does not become current
}

TEST_F(CaseDialogsTest, SaveModelRefusals) {
  const std::string before = casesLib();
  const Names folders = namesIn(project());
  struct Row {
    const char* typed;
    QString expected;  // words the message contains
  };
  const Row rows[] = {
      {"", text(253)},
      {"a.b", text(252)},
      {"a b", text(252)},
      {"..", text(252)},
      {"a/b", "must not contain /"},
      {"a\\b", "must not contain /"},
      // The user cannot overwrite the working case, a run case or the base case.
      {"Temporar", "reserved"},
      {"tnosun", "reserved"},
      {"BASE1", "reserved"},
      {"sunon", "reserved"},
  };
  // Each row opens the dialog anew, types the name, meets one message and cancels. Nothing is
  // saved in between, so a single comparison at the end covers all rows.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    showSaveModel(
        script(),
        [&row](CopyCase& f) {
          f.CaseName->setText(row.typed);
          f.Command1_Click();
          // The dialog stays open on the refused name; the user then cancels.
          EXPECT_TRUE(CopyCase::IsLoaded());
          EXPECT_EQ(f.CaseName->text(), QString::fromLatin1(row.typed));
          EXPECT_EQ(f.focusWidget(), f.CaseName);
          // Without this the modal show would end with the refused form still loaded, and the next
          // row would find it filled in.
          f.Command2_Click();
        },
        row.expected);
    EXPECT_FALSE(CopyCase::IsLoaded());
    ASSERT_FALSE(script().shown().empty());
    EXPECT_EQ(script().shown().back().title, Dialogs::TitleOf(text(44)));
    EXPECT_FALSE(CopyCase::LastResult().ok());
  }
  EXPECT_EQ(casesLib(), before);
  EXPECT_EQ(namesIn(project()), folders);
  // A save onto this case would have removed the result file, so its presence shows that no save
  // took place.
  EXPECT_TRUE(fs::exists(project() / "Temporar" / "Comfort.GGG"));  // nothing copied over it either
}

TEST_F(CaseDialogsTest, CancelSavesNothing) {
  const std::string before = casesLib();
  showSaveModel(script(), [](CopyCase& f) {
    f.CaseName->setText("model3");
    f.Command2_Click();
  });
  EXPECT_EQ(casesLib(), before);
  EXPECT_FALSE(fs::exists(project() / "model3"));
}

// ---- NewCase -------------------------------------------------------------------

TEST_F(CaseDialogsTest, NewCaseRefusalsKeepTheDialogOpen) {
  const std::string before = casesLib();
  const Names folders = namesIn(project());
  struct Row {
    const char* typed;
    QString expected;
  };
  const QString tooLong = "Case name must be <= 8 characters long with no spacec in the name !";
  const Row rows[] = {
      {"", "Casename must be set"},
      {"a.b", tooLong},
      {"..", tooLong},
      {"a b", tooLong},
      {"a:b", tooLong},
      {"a\\b", tooLong},
      {"a/b", {}},
      {"MODEL1", "A case with the same name already exists"},
      {"tnothing", "reserved"},
  };
  // One form serves all rows, because a refusal must leave it open and ready for the next name.
  auto& form = NewCase::Load();
  EXPECT_EQ(form.CaseList->count(), 4);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    const QString expected =
        row.expected.isEmpty() ? QString::fromStdString(TORVE1::NameEscapeProblem(row.typed).value()) : row.expected;
    script().answerMessage(Dialogs::vbOK, expected);
    form.CaseName->setText(row.typed);
    form.Command1_Click();
    ASSERT_TRUE(NewCase::IsLoaded());
    ASSERT_FALSE(script().shown().empty());
    EXPECT_EQ(script().shown().back().title, "MESSAGE");
  }
  EXPECT_EQ(casesLib(), before);
  EXPECT_EQ(namesIn(project()), folders);
}

TEST_F(CaseDialogsTest, NewCaseCreatesAndOpensTheCase) {
  auto& form = NewCase::Load();
  form.CaseName->setText("Winter");
  form.Headline->setText("Cold days");
  form.Command1_Click();
  EXPECT_FALSE(NewCase::IsLoaded());
  EXPECT_NE(casesLib().find("\r\nwinter - Cold days\r\n"), std::string::npos);
  // A new case starts with this mark in THERMAL.INP. The headline test further down sees the same
  // mark put over another one.
  EXPECT_EQ(readRaw(project() / "Winter" / "THERMAL.INP"), "XXXXXX\r\n");
  EXPECT_EQ(TORVE1::CaseName, "winter");
  // The path keeps the typed spelling of the folder, while the case name and the line in the list
  // are in small letters.
  EXPECT_EQ(TORVE1::CasePath, TORVE1::ProjectPath + "/Winter");
  EXPECT_EQ(MainMenus::Caption(), "TORVE-NVX (shade - winter)");
  for (const char* on : {"M_OpenCase", "M_RenameCase", "M_MOdel", "M_Comfort"}) EXPECT_TRUE(menu(on)) << on;
}

// ---- DelCase -------------------------------------------------------------------

TEST_F(CaseDialogsTest, DeleteModelAsksWithLanguageTextsAndDeletes) {
  script().onModal("DelCase", [](QDialog& d) {
    auto& f = static_cast<DelCase&>(d);
    EXPECT_EQ(f.windowTitle(), text(46));
    // The working case and the base case are not offered, so two of the four listed cases remain.
    ASSERT_EQ(f.CaseList->count(), 2);  // base12 and model1
    ASSERT_TRUE(DialogLists::SelectEntryByName(*f.CaseList, "model1", " -"));
    f.Command1_Click();
  });
  script().answerMessage(Dialogs::vbYes, text(255));
  DelCase::ShowDialog();
  EXPECT_FALSE(DelCase::IsLoaded());
  ASSERT_EQ(script().shown().size(), 2u);
  // Shows are recorded in order: index 0 is the dialog and index 1 the question asked from inside
  // it.
  const auto& question = script().shown()[1];
  EXPECT_EQ(question.prompt, text(255) + "\rmodel1 ?");
  EXPECT_EQ(question.title, Dialogs::TitleOf(text(7)));
  EXPECT_EQ(question.style, Dialogs::vbExclamation + Dialogs::vbYesNo);
  EXPECT_FALSE(fs::exists(project() / "model1"));
  // The store writes the lines it keeps trimmed.
  EXPECT_EQ(casesLib(), "base12 - Other base\r\nbase1 - Base case\r\ntemporar -\r\n");
  EXPECT_EQ(TORVE1::CaseName, "temporar");
}

TEST_F(CaseDialogsTest, DeleteModelRefusesTheProgramsOwnCases) {
  // A run case left behind by a calculation shows in the model list.
  writeRaw(project() / "CASES.LIB", "base1 - Base case\r\ntemporar - \r\ntnosun -  \r\n");
  // The folder exists and the case is listed and offered, so the refusal rests on its reserved
  // name and not on a failed search.
  caseFolder("TNoSun", {"SITE.INP"});
  script().onModal("DelCase", [](QDialog& d) {
    auto& f = static_cast<DelCase&>(d);
    ASSERT_EQ(f.CaseList->count(), 1);
    f.Command1_Click();
  });
  script().answerMessage(Dialogs::vbOK, "cannot be deleted");
  DelCase::ShowDialog();
  EXPECT_TRUE(fs::exists(project() / "TNoSun" / "SITE.INP"));
  EXPECT_NE(casesLib().find("tnosun"), std::string::npos);
}

TEST_F(CaseDialogsTest, DoubleClickDeleteStaysOpenAndTheLastModelDisablesTheCaseMenus) {
  writeRaw(project() / "CASES.LIB", "base1 - Base case\r\ntemporar - \r\nmodel1 - First model\r\n");
  TORVE1::CaseName = "model1";
  auto& form = DelCase::Load();
  ASSERT_EQ(form.CaseList->count(), 1);
  // The question differs when the case to be deleted is the current one. After a yes, a second
  // message gives the name of the deleted case.
  script()
      .answerMessage(Dialogs::vbYes, "Do you really want to delete the CURRENT case\rmodel1 ?")
      .answerMessage(Dialogs::vbOK, "model1");
  form.CaseList_DblClick();
  ASSERT_TRUE(DelCase::IsLoaded());
  ASSERT_EQ(script().shown().size(), 2u);
  EXPECT_EQ(script().shown()[1].prompt, "model1");
  // The double click empties the list but leaves the dialog open, so its button has to be switched
  // off: there is no row left to act on.
  EXPECT_EQ(form.CaseList->count(), 0);
  EXPECT_FALSE(form.Command1->isEnabled());
  EXPECT_FALSE(fs::exists(project() / "model1"));
  EXPECT_EQ(TORVE1::CaseName, "");
  for (const char* off : {"M_MOdel", "M_Output", "M_OpenCase", "M_CopyCase", "M_DeleteCase", "M_RenameCase"})
    EXPECT_FALSE(menu(off)) << off;
  // The working case and the base case remain.
  EXPECT_EQ(casesLib(), "base1 - Base case\r\ntemporar -\r\n");
}

TEST_F(CaseDialogsTest, DeleteAnsweredNoDeletesNothing) {
  const std::string before = casesLib();
  // The answer is given without words, so the wording of the question is not tested here. A no
  // still closes the dialog when the button was used.
  script().answerMessage(Dialogs::vbNo);
  auto& form = DelCase::Load();
  form.Command1_Click();
  EXPECT_FALSE(DelCase::IsLoaded());
  EXPECT_EQ(casesLib(), before);
}

// ---- RenCase -------------------------------------------------------------------

TEST_F(CaseDialogsTest, RenameTheCurrentCaseMovesItsFolderAndPath) {
  TORVE1::CaseName = "model1";
  TORVE1::CaseHeadline = "First model";
  // Renaming the current case has to carry the name and the path along, or later work would go to
  // a folder that no longer exists.
  TORVE1::CasePath = TORVE1::ProjectPath + "/model1";
  auto& form = RenCase::Load();
  EXPECT_EQ(form.CaseName->text(), "base12");  // the first row fills the boxes
  // Selecting the row replaces the name and headline that the first row filled in. The headline is
  // left alone afterwards, so the new line keeps "First model".
  ASSERT_TRUE(DialogLists::SelectEntryByName(*form.CaseList, "model1", " -"));
  EXPECT_EQ(form.Headline->text(), "First model");
  form.CaseName->setText("Model9");
  form.Command1_Click();
  EXPECT_FALSE(RenCase::IsLoaded());
  EXPECT_EQ(casesLib(), "base12 - Other base\r\nbase1 - Base case\r\ntemporar -\r\nmodel9 - First model\r\n");
  EXPECT_FALSE(fs::exists(project() / "model1"));
  EXPECT_TRUE(fs::exists(project() / "Model9" / "Old.dat"));
  EXPECT_EQ(TORVE1::CaseName, "model9");
  EXPECT_EQ(TORVE1::CasePath, TORVE1::ProjectPath + "/Model9");
}

TEST_F(CaseDialogsTest, NewHeadlineKeepsTheFolderAndMarksEveryEngine) {
  // Dashes stand in for a case whose marks are cleared. After the change of headline all six have
  // to be X, the same as in a new case.
  writeRaw(project() / "model1" / "THERMAL.INP", "------\r\n");
  TORVE1::CaseName = "model1";
  TORVE1::CasePath = TORVE1::ProjectPath + "/model1";
  auto& form = RenCase::Load();
  ASSERT_TRUE(DialogLists::SelectEntryByName(*form.CaseList, "model1", " -"));
  // The name box keeps the name filled in by the selection, so this is a rename to the same name:
  // the folder stays where it is and its files with it.
  form.Headline->setText("Renamed headline");
  form.Command1_Click();
  EXPECT_NE(casesLib().find("\r\nmodel1 - Renamed headline\r\n"), std::string::npos) << casesLib();
  EXPECT_TRUE(fs::exists(project() / "model1" / "Old.dat"));
  EXPECT_EQ(readRaw(project() / "model1" / "THERMAL.INP"), "XXXXXX\r\n");
  EXPECT_EQ(TORVE1::CaseHeadline, "Renamed headline");
}

TEST_F(CaseDialogsTest, RenameRefusals) {
  const std::string before = casesLib();
  const Names folders = namesIn(project());
  struct Row {
    const char* select;
    const char* typed;
    QString expected;
    bool staysOpen;
  };
  const Row rows[] = {
      {"model1", "  ", "Casename must be set", true},
      {"model1", "..", {}, true},
      {"model1", "../x", {}, true},
      {"model1", "a/b", {}, true},
      {"temporar", "mine", "cannot be renamed", true},
      {"base1", "mine", "cannot be renamed", true},
      {"model1", "sunon", "reserved", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    const QString expected = row.expected.isEmpty()
                                 ? QString::fromStdString(TORVE1::NameEscapeProblem(row.typed).value())
                                 : row.expected;
    script().answerMessage(Dialogs::vbOK, expected);
    auto& form = RenCase::Load();
    ASSERT_TRUE(DialogLists::SelectEntryByName(*form.CaseList, row.select, " -"));
    form.CaseName->setText(row.typed);
    form.Command1_Click();
    EXPECT_EQ(RenCase::IsLoaded(), row.staysOpen);
    // A refusal leaves the form open, so it is unloaded here and the next row starts with freshly
    // filled boxes.
    RenCase::Unload();
  }
  // Onto an existing case: nothing changes, no message.
  auto& form = RenCase::Load();
  // The typed "BASE12" matches the listed base12 despite the capitals. The form closes, unlike in
  // the rows above, but the list and the folders stay as they were.
  ASSERT_TRUE(DialogLists::SelectEntryByName(*form.CaseList, "model1", " -"));
  form.CaseName->setText("BASE12");
  form.Command1_Click();
  EXPECT_FALSE(RenCase::IsLoaded());
  EXPECT_EQ(casesLib(), before);
  EXPECT_EQ(namesIn(project()), folders);

  // Without a current case.
  TORVE1::CasePath.clear();
  // An empty case path is what counts as having no case open. The form then gives the message and
  // closes, although a row is selected.
  script().answerMessage(Dialogs::vbOK, "No Case has been opened");
  RenCase::Load().Command1_Click();
  EXPECT_FALSE(RenCase::IsLoaded());
}

}  // namespace
