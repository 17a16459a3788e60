// The case store on a folder tree in a temporary folder: the list files byte
// for byte, the current-project globals, the folder trees, the re-run status,
// and the refusals that keep names inside their folders.
#include "foundation/casestore.h"
#include "foundation/settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QListWidget>

#include <chrono>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

class CaseStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {TORVE1::SystemPath, TORVE1::LocalPath,    TORVE1::ProjectName, TORVE1::ProjectPath,
             TORVE1::CaseName,   TORVE1::CaseHeadline, TORVE1::CasePath};
    system = dir / "Corvane";
    local = system / "PROJECT";
    fs::create_directories(local);
    TORVE1::SystemPath = system.string();
    TORVE1::LocalPath = local.string();
    TORVE1::ProjectName.clear();
    TORVE1::ProjectPath.clear();
    TORVE1::CaseName.clear();
    TORVE1::CaseHeadline.clear();
    TORVE1::CasePath.clear();
  }
  void TearDown() override {
    TORVE1::SystemPath = saved[0];
    TORVE1::LocalPath = saved[1];
    TORVE1::ProjectName = saved[2];
    TORVE1::ProjectPath = saved[3];
    TORVE1::CaseName = saved[4];
    TORVE1::CaseHeadline = saved[5];
    TORVE1::CasePath = saved[6];
  }
  // A current project "shade" in the folder "Shade" holding the given CASES.LIB.
  fs::path openProject(std::optional<std::string> casesLib = std::nullopt) {
    const fs::path p = local / "Shade";
    fs::create_directories(p);
    if (casesLib) writeRaw(p / "CASES.LIB", *casesLib);
    TORVE1::ProjectName = "shade";
    TORVE1::ProjectPath = p.string();
    return p;
  }

  testenv::TempDir dir;
  fs::path system, local;
  std::vector<std::string> saved;
};

// ---- Projects ---------------------------------------------------------------

TEST_F(CaseStoreTest, CreateProjectListsItAndMakesItCurrent) {
  writeRaw(local / "PROJECTS.LIB", "old\told");  // last line without its line end
  TORVE1::CaseName = "base1";
  TORVE1::CaseHeadline = "kept";
  TORVE1::CasePath = "/kept/path";

  const auto r = TORVE1::CreateProject("Kontor", (local / "Kontor").string() + "/");
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(readRaw(local / "PROJECTS.LIB"), "old\told\r\nkontor\tkontor\r\n");
  EXPECT_TRUE(fs::is_directory(local / "Kontor"));
  EXPECT_EQ(TORVE1::ProjectName, "kontor");
  EXPECT_EQ(TORVE1::ProjectPath, (local / "Kontor").string());  // no final "/", case kept
  EXPECT_EQ(TORVE1::CaseName, "");
  EXPECT_EQ(TORVE1::CaseHeadline, "kept");
  EXPECT_EQ(TORVE1::CasePath, "/kept/path");

  // An existing folder is used; missing levels are made.
  EXPECT_TRUE(TORVE1::CreateProject("Kontor", (local / "Kontor").string()).ok());
  EXPECT_TRUE(TORVE1::CreateProject("deep", (local / "a" / "b" / "deep").string()).ok());
  EXPECT_TRUE(fs::is_directory(local / "a" / "b" / "deep"));
  EXPECT_EQ(readRaw(local / "PROJECTS.LIB"), "old\told\r\nkontor\tkontor\r\nkontor\tkontor\r\ndeep\tdeep\r\n");
  EXPECT_EQ(testenv::namesIn(local), (std::vector<std::string>{"Kontor", "PROJECTS.LIB", "a"}));
}

TEST_F(CaseStoreTest, ProjectsLibIsReadWhateverItsSpellingAndLineEnds) {
  writeRaw(local / "projects.lib", "  shade\tshade\nkontor\tkontor  \n\nbroken\n");
  const auto list = TORVE1::ReadProjectsLib();
  EXPECT_TRUE(list.present);
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(TORVE1::ProjectEntryText(list.entries[0]), "shade - shade");
  EXPECT_EQ(TORVE1::ProjectEntryText(list.entries[1]), "kontor - kontor");
  EXPECT_EQ(list.entries[2].name, "broken");
  ASSERT_EQ(list.problems.size(), 1u);
  EXPECT_NE(list.problems[0].find("line 4"), std::string::npos) << list.problems[0];

  EXPECT_TRUE(TORVE1::ProjectListed("SHADE"));
  EXPECT_TRUE(TORVE1::ProjectListed("other", "Kontor"));
  EXPECT_FALSE(TORVE1::ProjectListed("other", ""));

  // A rewrite goes to the file found, not to a twin.
  EXPECT_TRUE(TORVE1::CreateProject("ny", (local / "ny").string()).ok());
  EXPECT_EQ(testenv::namesIn(local), (std::vector<std::string>{"ny", "projects.lib"}));
}

TEST_F(CaseStoreTest, DeleteProjectRemovesTreeAndExactLine) {
  fs::create_directories(local / "kontor" / "base1");
  writeRaw(local / "kontor" / "base1" / "THERMAL.INP", "XXXXXX\r\n");
  writeRaw(local / "PROJECTS.LIB", "shade\tshade\r\nkontor\tkontor\r\nKontor\tkontor\r\n");

  const auto r = TORVE1::DeleteProject("kontor", (local / "kontor").string());
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_FALSE(fs::exists(local / "kontor"));
  // The comparison is exact: a line spelled in capitals stays.
  EXPECT_EQ(readRaw(local / "PROJECTS.LIB"), "shade\tshade\r\nKontor\tkontor\r\n");
}

TEST_F(CaseStoreTest, DeleteProjectRefusesFoldersThatAreNotProjectFolders) {
  const fs::path outside = dir / "elsewhere";
  fs::create_directories(outside);
  writeRaw(outside / "keep.txt", "x");
  writeRaw(local / "PROJECTS.LIB", "shade\tshade\r\n");
  fs::create_directories(local / "shade");
  const std::string rows[] = {
      "", local.string(), local.string() + "/", system.string(), (local / "shade" / ".." ).string(),
      (local / "..").string(), "/", outside.string(), (system / "ZIZOZAR").string(),
      (dir / "corvane" / "project").string()};  // the local folder spelled in another case
  for (const auto& folder : rows) {
    SCOPED_TRACE(folder);
    const auto r = TORVE1::DeleteProject("shade", folder);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(fs::exists(local / "shade"));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_EQ(readRaw(local / "PROJECTS.LIB"), "shade\tshade\r\n");
  }
}

TEST_F(CaseStoreTest, RenameProjectChangesOnlyTheListedName) {
  fs::create_directories(local / "kontor");
  writeRaw(local / "PROJECTS.LIB", "shade\tshade\r\nkontor\tkontor\r\n");
  EXPECT_TRUE(TORVE1::RenameProject("kontor", "Arbete").ok());
  EXPECT_EQ(readRaw(local / "PROJECTS.LIB"), "shade\tshade\r\narbete\tkontor\r\n");
  EXPECT_TRUE(fs::is_directory(local / "kontor"));

  fs::remove(local / "PROJECTS.LIB");
  EXPECT_TRUE(TORVE1::RenameProject("shade", "x").ok());
  EXPECT_FALSE(fs::exists(local / "PROJECTS.LIB"));
}

// ---- Cases --------------------------------------------------------------------

TEST_F(CaseStoreTest, CreateCaseListsItMakesFolderAndStatus) {
  const fs::path project = openProject();
  writeRaw(project / "x", "");  // the project folder exists with content
  const auto r = TORVE1::CreateCase("Base2", "");
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(readRaw(project / "CASES.LIB"), "base2 - \r\n");
  EXPECT_TRUE(fs::is_directory(project / "Base2"));
  EXPECT_EQ(readRaw(project / "Base2" / "THERMAL.INP"), "XXXXXX\r\n");
  EXPECT_EQ(TORVE1::CaseName, "base2");
  EXPECT_EQ(TORVE1::CaseHeadline, "");
  EXPECT_EQ(TORVE1::CasePath, (project / "Base2").string());

  // A listed name is appended again (the dialogs refuse duplicates); an
  // existing folder is used and its re-run status replaced under its spelling.
  writeRaw(project / "Base2" / "Thermal.Inp", "------\r\n");
  fs::remove(project / "Base2" / "THERMAL.INP");
  const std::string headline = "F\xF6rsta f\xF6rs\xF6k - med streck";  // Windows-1252
  EXPECT_TRUE(TORVE1::CreateCase("base2", headline).ok());
  EXPECT_EQ(readRaw(project / "CASES.LIB"), "base2 - \r\nbase2 - " + headline + "\r\n");
  EXPECT_EQ(testenv::namesIn(project / "Base2"), std::vector<std::string>{"Thermal.Inp"});
  EXPECT_EQ(readRaw(project / "Base2" / "Thermal.Inp"), "XXXXXX\r\n");

  // The reserved working case is made through the same call (start-up does).
  EXPECT_TRUE(TORVE1::CreateCase("Temporar", " ").ok());
  EXPECT_TRUE(fs::is_directory(project / "Temporar"));

  const auto list = TORVE1::ReadCasesLib();
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[1].name, "base2");
  EXPECT_EQ(list.entries[1].headline, headline);
  EXPECT_EQ(list.entries[2].name, "temporar");
  EXPECT_EQ(list.entries[2].headline, "");  // " - " + " " trims to "temporar -"
}

TEST_F(CaseStoreTest, CaseListReadsTrimmedLinesAndFillsListsWithoutClearing) {
  openProject("  base1 - Grundfall  \ntemporar -\n\nTNoSun - a - b\r\nbare\n");
  const auto list = TORVE1::ReadCasesLib();
  EXPECT_TRUE(list.present);
  ASSERT_EQ(list.problems.size(), 1u);
  EXPECT_NE(list.problems[0].find("line 5"), std::string::npos) << list.problems[0];

  const std::vector<std::string> expected = {"base1 - Grundfall", "temporar - ", "tnosun - a - b", "bare - "};
  EXPECT_EQ(TORVE1::CaseListEntries(), expected);

  QListWidget listBox;
  listBox.addItem("already there");
  TORVE1::FillCaseList(listBox);
  ASSERT_EQ(listBox.count(), 5);
  EXPECT_EQ(listBox.item(0)->text(), "already there");
  EXPECT_EQ(listBox.item(3)->text(), "tnosun - a - b");
  EXPECT_TRUE(listBox.selectedItems().isEmpty());
  QComboBox combo;
  TORVE1::FillCaseList(combo);
  EXPECT_EQ(combo.count(), 4);

  EXPECT_TRUE(TORVE1::CaseListed("TNOSUN"));
  EXPECT_FALSE(TORVE1::CaseListed("tnoshade"));

  // An empty CASES.LIB still counts as present; a missing one adds nothing.
  openProject("");
  EXPECT_TRUE(TORVE1::ReadCasesLib().present);
  fs::remove(local / "Shade" / "CASES.LIB");
  EXPECT_FALSE(TORVE1::ReadCasesLib().present);
  QListWidget empty;
  TORVE1::FillCaseList(empty);
  EXPECT_EQ(empty.count(), 0);
}

TEST_F(CaseStoreTest, DeleteCaseRemovesFolderAndLinesInAnyCase) {
  const fs::path project = openProject("base1 - a\r\nBASE2 - b\r\nbase2 - c\r\ntemporar - \r\n");
  fs::create_directories(project / "Base2" / "sub");
  writeRaw(project / "Base2" / "sub" / "f", "x");
  TORVE1::CaseName = "base2";
  TORVE1::CasePath = (project / "Base2").string();

  const auto r = TORVE1::DeleteCase("base2");
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_FALSE(fs::exists(project / "Base2"));
  // The lines that stay are written trimmed.
  EXPECT_EQ(readRaw(project / "CASES.LIB"), "base1 - a\r\ntemporar -\r\n");
  EXPECT_EQ(TORVE1::CaseName, "base2");  // the dialogs clear the globals
  EXPECT_EQ(TORVE1::CasePath, (project / "Base2").string());

  // A case without a folder still loses its line; without a list the folder still goes.
  EXPECT_TRUE(TORVE1::DeleteCase("temporar").ok());
  EXPECT_EQ(readRaw(project / "CASES.LIB"), "base1 - a\r\n");
  fs::remove(project / "CASES.LIB");
  fs::create_directories(project / "base1");
  EXPECT_TRUE(TORVE1::DeleteCase("base1").ok());
  EXPECT_FALSE(fs::exists(project / "base1"));
  EXPECT_FALSE(fs::exists(project / "CASES.LIB"));
}

TEST_F(CaseStoreTest, RenameCaseRewritesLineFolderAndCurrentCase) {
  const fs::path project = openProject("base1 - Grund\r\nbase2 - Gammal\r\n");
  fs::create_directories(project / "Base2");
  TORVE1::CaseName = "base2";
  TORVE1::CaseHeadline = "Gammal";
  TORVE1::CasePath = (project / "Base2").string();

  auto r = TORVE1::RenameCase("base2", "Ny", "Gammal", "Ny rubrik", false);
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(readRaw(project / "CASES.LIB"), "base1 - Grund\r\nny - Ny rubrik\r\n");
  EXPECT_EQ(testenv::namesIn(project), (std::vector<std::string>{"CASES.LIB", "Ny"}));
  EXPECT_EQ(TORVE1::CaseName, "ny");
  EXPECT_EQ(TORVE1::CaseHeadline, "Ny rubrik");
  EXPECT_EQ(TORVE1::CasePath, (project / "Base2").string());  // the caller's to update

  // The line holds the name in lower case, so a second rename finds it; a
  // rename that changes only the letter case renames the folder as well.
  r = TORVE1::RenameCase("ny", "NY", "Ny rubrik", "Ny rubrik", false);
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(readRaw(project / "CASES.LIB"), "base1 - Grund\r\nny - Ny rubrik\r\n");
  EXPECT_EQ(testenv::namesIn(project), (std::vector<std::string>{"CASES.LIB", "NY"}));

  // Headline only: the folder keeps its name.
  r = TORVE1::RenameCase("ny", "ny", "Ny rubrik", "Tredje", true);
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(readRaw(project / "CASES.LIB"), "base1 - Grund\r\nny - Tredje\r\n");
  EXPECT_TRUE(fs::is_directory(project / "NY"));
}

TEST_F(CaseStoreTest, RenameCaseOntoAnotherFolderOrWithoutListChangesNothing) {
  const fs::path project = openProject("base1 - a\r\nbase2 - b\r\n");
  fs::create_directories(project / "base1");
  fs::create_directories(project / "Base2");
  writeRaw(project / "base1" / "THERMAL.INP", "------\r\n");
  TORVE1::CaseName = "base2";

  auto r = TORVE1::RenameCase("base2", "BASE1", "b", "c", false);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message().find("exists"), std::string::npos) << r.message();
  EXPECT_EQ(readRaw(project / "CASES.LIB"), "base1 - a\r\nbase2 - b\r\n");
  EXPECT_EQ(testenv::namesIn(project), (std::vector<std::string>{"Base2", "CASES.LIB", "base1"}));
  EXPECT_EQ(readRaw(project / "base1" / "THERMAL.INP"), "------\r\n");
  EXPECT_EQ(TORVE1::CaseName, "base2");

  fs::remove(project / "CASES.LIB");
  r = TORVE1::RenameCase("base2", "ny", "b", "c", false);
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_TRUE(fs::is_directory(project / "Base2"));
  EXPECT_FALSE(fs::exists(project / "ny"));
  EXPECT_FALSE(fs::exists(project / "CASES.LIB"));
}

// ---- Names --------------------------------------------------------------------

TEST(CaseStoreNames, ChecksOfNames) {
  const struct {
    const char* name;
    bool caseNameOk;    // the old test: no blank, no "."
    bool staysInside;   // NameEscapeProblem finds nothing
    bool reservedCase;
  } rows[] = {
      {"base2", true, true, false},       {"Temporar", true, true, true},   {"TEMPORAR", true, true, true},
      {" base1 ", false, true, true},     {"TNoSun", true, true, true},     {"tnoshade", true, true, true},
      {"tnothing", true, true, true},     {"SunOn", true, true, true},      {"temp", true, true, false},
      {"", true, false, false},           {".", false, false, false},       {"..", false, false, false},
      {"a.b", false, true, false},        {"a b", false, true, false},      {"a/b", true, false, false},
      {"..\\x", false, false, false},     {"a\tb", true, false, false},     {"a\r\nb", true, false, false},
      {"a -b", false, false, false},      {"a-b", true, true, false},       {"k:", true, true, false},
      {"\xE5r", true, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TORVE1::CheckCaseName(row.name), row.caseNameOk);
    EXPECT_EQ(!TORVE1::NameEscapeProblem(row.name).has_value(), row.staysInside);
    // A file name no list file holds may hold " -"; everything else alike.
    EXPECT_EQ(!TORVE1::FileNameProblem(row.name, std::string()).has_value(),
              row.staysInside || std::string(row.name) == "a -b");
    EXPECT_EQ(TORVE1::IsReservedCase(row.name), row.reservedCase);
  }
  EXPECT_EQ(*TORVE1::NameEscapeProblem(".."),
            "The name \"..\" cannot be used: \".\" and \"..\" are not names of a folder.");
  EXPECT_TRUE(TORVE1::IsReservedProject("Shade"));
  EXPECT_FALSE(TORVE1::IsReservedProject("shade2"));
  EXPECT_EQ(TORVE1::LowerName("AB\xC5\xC4\xD6\xD7\x8A"), "ab\xE5\xE4\xF6\xD7\x9A");
}

// A name that would leave its folder is refused by the store itself before
// anything changes: nothing outside the project folder, and nothing in it,
// is touched.
TEST_F(CaseStoreTest, NamesThatWouldLeaveTheirFolderAreRefused) {
  const fs::path project = openProject("base1 - a\r\n");
  fs::create_directories(project / "base1");
  writeRaw(local / "PROJECTS.LIB", "shade\tshade\r\n");
  writeRaw(local / "sentinel", "x");
  const auto snapshot = [&] {
    return testenv::namesIn(local) == std::vector<std::string>{"PROJECTS.LIB", "Shade", "sentinel"} &&
           testenv::namesIn(project) == std::vector<std::string>{"CASES.LIB", "base1"} &&
           readRaw(project / "CASES.LIB") == "base1 - a\r\n" && readRaw(local / "PROJECTS.LIB") == "shade\tshade\r\n";
  };
  const struct {
    const char* label;
    std::function<TORVE1::StoreResult()> op;
  } rows[] = {
      {"delete ..", [] { return TORVE1::DeleteCase(".."); }},
      {"delete empty", [] { return TORVE1::DeleteCase(""); }},
      {"delete ../sentinel", [] { return TORVE1::DeleteCase("../sentinel"); }},
      {"delete .", [] { return TORVE1::DeleteCase("."); }},
      {"create ..", [] { return TORVE1::CreateCase("..", ""); }},
      {"create a/b", [] { return TORVE1::CreateCase("a/b", ""); }},
      {"create line break in headline", [] { return TORVE1::CreateCase("ok", "a\r\nfake - line"); }},
      {"rename to ..", [] { return TORVE1::RenameCase("base1", "..", "a", "a", false); }},
      {"rename to ../x", [] { return TORVE1::RenameCase("base1", "../x", "a", "a", false); }},
      {"rename from ..", [] { return TORVE1::RenameCase("..", "x", "a", "a", false); }},
      {"rename with separator", [] { return TORVE1::RenameCase("base1", "a - b", "a", "a", true); }},
      {"project a/b", [&] { return TORVE1::CreateProject("a/b", (local / "x").string()); }},
      {"project with TAB", [&] { return TORVE1::CreateProject("a\tb", (local / "x").string()); }},
      {"rename project with TAB", [] { return TORVE1::RenameProject("shade", "a\tb"); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const auto r = row.op();
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.message().empty());
    EXPECT_TRUE(snapshot());
  }

  // Without a current project no case operation touches the disk.
  TORVE1::ProjectPath.clear();
  EXPECT_FALSE(TORVE1::DeleteCase("sentinel").ok());
  EXPECT_FALSE(TORVE1::CreateCase("x", "").ok());
  EXPECT_TRUE(snapshot());
}

// ---- Names read from the list files ------------------------------------------

// A folder outside the local folder, with what a case or project folder holds,
// and CASES.LIB / PROJECTS.LIB lines that lead into it in every way a list
// file can: "..", an absolute path, a "/" in the name, a link.
class ListFileEscapeTest : public CaseStoreTest {
 protected:
  void SetUp() override {
    CaseStoreTest::SetUp();
    outside = system / "outside";  // local/Shade/../../outside and local/../outside
    fs::create_directories(outside);
    writeRaw(outside / "THERMAL.INP", "------\r\n");
    writeRaw(outside / "Vol_load.TXT", "not a result of this project\r\n");
    project = openProject();
    fs::create_directories(project / "base1" / "sub");
    writeRaw(project / "base1" / "THERMAL.INP", "------\r\n");
    fs::create_directory_symlink(outside, project / "evil");
    fs::create_directory_symlink(project / "base1", project / "inner");  // a link that stays inside
    fs::create_directory_symlink(outside, local / "linked");
    writeRaw(project / "CASES.LIB", "base1 - Base\r\n../../outside - up\r\n" + outside.string() +
                                        " - absolute\r\n.. - parent\r\nbase1/sub - slash\r\nevil - a link out\r\n"
                                        "inner - a link inside\r\n");
    writeRaw(local / "PROJECTS.LIB", "shade\tshade\r\nup\t../outside\r\nabs\t" + outside.string() +
                                         "\r\ndot\t..\r\nslash\tshade/base1\r\nevil\tlinked\r\na - b\tab\r\n");
  }
  std::vector<std::string> outsideNames() const { return testenv::namesIn(outside); }

  fs::path outside, project;
};

TEST_F(ListFileEscapeTest, ListFilesReportAndPassOverNamesThatLeadOutOfTheirFolder) {
  const auto cases = TORVE1::ReadCasesLib();
  std::vector<std::string> listed;
  for (const auto& e : cases.entries) listed.push_back(e.name);
  EXPECT_EQ(listed, (std::vector<std::string>{"base1", "inner"}));
  const std::vector<std::pair<int, std::string>> refusedCases = {
      {2, "../../outside"}, {3, TORVE1::LowerName(outside.string())}, {4, ".."}, {5, "base1/sub"}, {6, "evil"}};
  ASSERT_EQ(cases.refused.size(), refusedCases.size());
  for (std::size_t i = 0; i < refusedCases.size(); ++i) {
    const auto& r = cases.refused[i];
    SCOPED_TRACE(r.message);
    EXPECT_EQ(r.line, refusedCases[i].first);
    EXPECT_EQ(r.name, refusedCases[i].second);
    EXPECT_EQ(r.message.rfind(TORVE1::CasesLibPath() + " line " + std::to_string(r.line) + ": ", 0), 0u);
    EXPECT_NE(r.message.find("\"" + r.name + "\""), std::string::npos);
  }
  EXPECT_NE(cases.refused[4].message.find(outside.string()), std::string::npos);  // where the link leads
  EXPECT_TRUE(cases.problems.empty());
  EXPECT_EQ(TORVE1::CaseListEntries(), (std::vector<std::string>{"base1 - Base", "inner - a link inside"}));
  EXPECT_FALSE(TORVE1::CaseListed("evil"));

  const auto projects = TORVE1::ReadProjectsLib();
  ASSERT_EQ(projects.entries.size(), 1u);
  EXPECT_EQ(projects.entries[0].name, "shade");
  std::vector<std::string> refusedProjects;
  for (const auto& r : projects.refused) {
    refusedProjects.push_back(r.name);
    EXPECT_EQ(r.message.rfind(TORVE1::ProjectsLibPath() + " line " + std::to_string(r.line) + ": ", 0), 0u)
        << r.message;
  }
  EXPECT_EQ(refusedProjects, (std::vector<std::string>{"up", "abs", "dot", "slash", "evil", "a - b"}));
  EXPECT_NE(projects.refused[0].message.find("\"../outside\""), std::string::npos) << projects.refused[0].message;

  // A case folder that is a link out is not made either.
  EXPECT_FALSE(TORVE1::CreateCase("Evil", "").ok());
  EXPECT_EQ(readRaw(project / "CASES.LIB").find("\r\nevil - \r\n"), std::string::npos);
  EXPECT_EQ(outsideNames(), (std::vector<std::string>{"THERMAL.INP", "Vol_load.TXT"}));
}

TEST_F(ListFileEscapeTest, MarkAllPassesOverAndReportsThem) {
  const auto r = TORVE1::MarkModulesToRun(TORVE1::kAllCases, true, true, true, true, true, true);
  EXPECT_FALSE(r.ok());
  for (const char* name : {"../../outside", "evil", "base1/sub"})
    EXPECT_NE(r.message().find(std::string("\"") + name + "\""), std::string::npos) << r.message();
  EXPECT_EQ(readRaw(project / "base1" / "THERMAL.INP"), "XXXXXX\r\n");  // through "base1" and "inner"
  EXPECT_EQ(readRaw(outside / "THERMAL.INP"), "------\r\n");
  EXPECT_FALSE(fs::exists(project / "base1" / "sub" / "THERMAL.INP"));
  EXPECT_EQ(outsideNames(), (std::vector<std::string>{"THERMAL.INP", "Vol_load.TXT"}));
}

// ---- Re-run status --------------------------------------------------------------

TEST_F(CaseStoreTest, MarkCaseModulesPutsXAtTheFlaggedPositions) {
  const fs::path project = openProject();
  const fs::path c = project / "case";
  fs::create_directories(c);
  const struct {
    std::optional<std::string> before;  // nothing: no THERMAL.INP
    std::array<bool, 6> flags;
    const char* after;
  } rows[] = {
      {"------\r\n", {true, false, false, false, false, true}, "X----X\r\n"},
      {"------\n", {false, false, false, false, true, true}, "----XX\r\n"},
      {"X-X-X-\r\n", {false, false, false, false, false, false}, "X-X-X-\r\n"},
      // Each position is its engine's: a leading blank is an engine not
      // marked, and what stands beyond the sixth character belongs to none.
      {"  -?-?-?  \r\nrest\r\n", {false, true, false, false, false, false}, " X-?-?\r\n"},
      {"XX\r\n", {false, false, false, false, false, true}, "XX---X\r\n"},
      {"", {true, false, false, false, false, false}, "X-----\r\n"},
      {std::nullopt, {false, false, false, true, false, false}, "---X--\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.after);
    fs::remove(c / "THERMAL.INP");
    if (row.before) writeRaw(c / "THERMAL.INP", *row.before);
    struct stat was {};
    ::stat((c / "THERMAL.INP").c_str(), &was);
    const auto& f = row.flags;
    const auto r = TORVE1::MarkCaseModules(c.string(), f[0], f[1], f[2], f[3], f[4], f[5]);
    EXPECT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(readRaw(c / "THERMAL.INP"), row.after);
    // A file that already says it is not written again (no rewrite, no sync).
    struct stat now {};
    ::stat((c / "THERMAL.INP").c_str(), &now);
    EXPECT_EQ(now.st_ino == was.st_ino, row.before == std::optional<std::string>(row.after));
    EXPECT_EQ(TORVE1::ReadRunStatus(c.string()), std::string(row.after).substr(0, 6));
  }

  // A missing case folder is reported and not made.
  const auto missing = TORVE1::MarkCaseModules((project / "gone").string(), true, true, true, true, true, true);
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(fs::exists(project / "gone"));
  TORVE1::StoreResult read;
  EXPECT_FALSE(TORVE1::ReadRunStatus((project / "gone").string(), &read));
  EXPECT_NE(read.message().find("THERMAL.INP"), std::string::npos) << read.message();
}

TEST_F(CaseStoreTest, MarkModulesToRunAllMarksEveryListedCase) {
  const fs::path project = openProject("base1 - a\r\ntemporar - \r\n");
  fs::create_directories(project / "base1");
  fs::create_directories(project / "Temporar");
  writeRaw(project / "base1" / "THERMAL.INP", "------\r\n");
  writeRaw(project / "Temporar" / "Thermal.Inp", "-----X\r\n");

  const auto r = TORVE1::MarkModulesToRun(TORVE1::kAllCases, true, true, false, false, false, false);
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(readRaw(project / "base1" / "THERMAL.INP"), "XX----\r\n");
  EXPECT_EQ(readRaw(project / "Temporar" / "Thermal.Inp"), "XX---X\r\n");
  EXPECT_EQ(testenv::namesIn(project / "Temporar"), std::vector<std::string>{"Thermal.Inp"});

  // One case folder by path.
  EXPECT_TRUE(TORVE1::MarkModulesToRun((project / "base1").string(), false, false, false, false, false, true).ok());
  EXPECT_EQ(readRaw(project / "base1" / "THERMAL.INP"), "XX---X\r\n");

  // "ALL" without CASES.LIB changes nothing.
  fs::remove(project / "CASES.LIB");
  EXPECT_TRUE(TORVE1::MarkModulesToRun("ALL", true, true, true, true, true, true).ok());
  EXPECT_EQ(readRaw(project / "base1" / "THERMAL.INP"), "XX---X\r\n");
}

// ---- Folder trees ---------------------------------------------------------------

TEST_F(CaseStoreTest, CopyFolderMergesIntoTargetWithoutTwins) {
  const fs::path project = openProject();
  const fs::path src = project / "base1", dst = project / "Temporar";
  fs::create_directories(src / "Sub" / "deeper");
  writeRaw(src / "THERMAL.INP", "XXXXXX\r\n");
  writeRaw(src / "SURFACE.INP", "surface");
  writeRaw(src / "Sub" / "deeper" / "f.dat", "deep");
  fs::create_directories(dst / "sub");
  writeRaw(dst / "thermal.inp", "------\r\n");
  writeRaw(dst / "only-target.dat", "stays");
  // A stale temporary file of a file the copy writes goes with the write;
  // one of another file stays.
  for (const char* left : {".surface.inp.tmp-Old123", ".other.dat.tmp-Old456"}) {
    writeRaw(dst / left, "half");
    fs::last_write_time(dst / left, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }

  // The target typed in capitals is the existing folder.
  const auto r = TORVE1::CopyFolder(src.string(), (project / "TEMPORAR").string());
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(testenv::namesIn(project), (std::vector<std::string>{"Temporar", "base1"}));
  EXPECT_EQ(testenv::namesIn(dst), (std::vector<std::string>{".other.dat.tmp-Old456", "SURFACE.INP", "only-target.dat",
                                                             "sub", "thermal.inp"}));
  EXPECT_EQ(readRaw(dst / "thermal.inp"), "XXXXXX\r\n");
  EXPECT_EQ(readRaw(dst / "only-target.dat"), "stays");
  EXPECT_EQ(readRaw(dst / "sub" / "deeper" / "f.dat"), "deep");
  EXPECT_EQ(readRaw(src / "SURFACE.INP"), "surface");  // the source is left as it was

  // A new target is made.
  EXPECT_TRUE(TORVE1::CopyFolder(src.string(), (project / "tnosun").string()).ok());
  EXPECT_EQ(readRaw(project / "tnosun" / "Sub" / "deeper" / "f.dat"), "deep");
}

TEST_F(CaseStoreTest, CopyTreeLeavesOutFilesReplacedLaterUnlessTheyHaveATwin) {
  const fs::path project = openProject();
  const fs::path src = project / "base1";
  fs::create_directories(src);
  writeRaw(src / "Walls.Lib", "walls");
  writeRaw(src / "SURFACE.INP", "surface");

  const fs::path plain = project / "plain";
  EXPECT_TRUE(DIRCtrlSubs::CopyTree(src.string(), plain.string(), nullptr, {plain / "Walls.Lib"}));
  EXPECT_EQ(testenv::namesIn(plain), (std::vector<std::string>{"SURFACE.INP"}));

  // With a twin spelling beside it both are copied, one after the other in
  // name order, the second into the name the first made.
  writeRaw(src / "WALLS.LIB", "twin");
  const fs::path twins = project / "twins";
  EXPECT_TRUE(DIRCtrlSubs::CopyTree(src.string(), twins.string(), nullptr, {twins / "Walls.Lib"}));
  EXPECT_EQ(testenv::namesIn(twins), (std::vector<std::string>{"SURFACE.INP", "WALLS.LIB"}));
  EXPECT_EQ(readRaw(twins / "WALLS.LIB"), "walls");
}

TEST_F(CaseStoreTest, CopyFolderPassesOverWhatKilledWritersLeft) {
  const fs::path project = openProject();
  const fs::path src = project / "base1";
  fs::create_directories(src / "Sub");
  writeRaw(src / "SURFACE.INP", "surface");
  const std::vector<std::string> left = {".SURFACE.INP.tmp-a1B2c3", ".THERMAL.INP.tmp-Zz9Yy8", ".WALLS.LIB.copy-q1W2e3"};
  for (const auto& name : left) writeRaw(src / name, "half");
  writeRaw(src / "Sub" / ".f.dat.tmp-abcdef", "half");
  // Hidden files and folders are no part of a case either.
  writeRaw(src / ".keep", "an ordinary hidden file");
  fs::create_directories(src / ".cache");
  writeRaw(src / ".cache" / "thumbs", "a hidden folder");
  writeRaw(src / "Sub" / ".directory", "a file manager's note");

  const auto r = TORVE1::CopyFolder(src.string(), (project / "Temporar").string());
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(testenv::namesIn(project / "Temporar"), (std::vector<std::string>{"SURFACE.INP", "Sub"}));
  EXPECT_TRUE(testenv::namesIn(project / "Temporar" / "Sub").empty());
  EXPECT_EQ(testenv::namesIn(src).size(), 7u);  // the source keeps them: they are not the copy's to remove
}

TEST_F(CaseStoreTest, CopyFolderRefusesWhatCannotBeCopiedSafely) {
  const fs::path project = openProject();
  const fs::path src = project / "base1";
  fs::create_directories(src);
  writeRaw(src / "a.dat", "a");

  // Missing source: the target is untouched (and not made).
  auto r = TORVE1::CopyFolder((project / "missing").string(), (project / "t").string());
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(fs::exists(project / "t"));

  // Onto itself: nothing to do, nothing lost.
  r = TORVE1::CopyFolder(src.string(), (project / "BASE1").string());
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(readRaw(src / "a.dat"), "a");
  EXPECT_EQ(testenv::namesIn(src), std::vector<std::string>{"a.dat"});

  // Into its own sub-folder: refused before anything is made.
  r = TORVE1::CopyFolder(src.string(), (src / "copy").string());
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(fs::exists(src / "copy"));

  // A link to a folder is not followed; the rest is copied.
  fs::create_directories(dir / "outside");
  writeRaw(dir / "outside" / "big", "x");
  fs::create_directory_symlink(dir / "outside", src / "link");
  r = TORVE1::CopyFolder(src.string(), (project / "t").string());
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message().find("link"), std::string::npos) << r.message();
  EXPECT_EQ(testenv::namesIn(project / "t"), std::vector<std::string>{"a.dat"});
}

TEST_F(CaseStoreTest, DeleteFolderRemovesTreeButNeverFollowsLinks) {
  const fs::path project = openProject();
  const fs::path c = project / "tnothing";
  fs::create_directories(c / "a" / "b");
  writeRaw(c / "a" / "b" / "f", "x");
  writeRaw(c / ".SURFACE.INP.tmp-a1B2c3", "what a killed writer left");
  fs::create_directories(dir / "outside");
  writeRaw(dir / "outside" / "keep", "x");
  fs::create_directory_symlink(dir / "outside", c / "link");

  auto r = TORVE1::DeleteFolder((project / "TNOTHING").string());
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_FALSE(fs::exists(c));
  EXPECT_EQ(readRaw(dir / "outside" / "keep"), "x");

  EXPECT_TRUE(TORVE1::DeleteFolder(c.string()).ok());  // already gone
  EXPECT_FALSE(DIRCtrlSubs::DeleteTree(c.string()));   // the old done flag: nothing deleted

  for (const std::string& refused : {std::string(), std::string("/"), local.string(), system.string()}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(TORVE1::DeleteFolder(refused).ok());
    EXPECT_TRUE(fs::is_directory(project));
  }
}

// A hidden file or folder is not deleted: it keeps its folder and the
// folders above it, the rest goes, and that is no problem to report.
TEST_F(CaseStoreTest, DeleteFolderLeavesHiddenEntriesWithTheirFolders) {
  const fs::path project = openProject();
  const fs::path c = project / "tnoshade";
  for (const char* folder : {"Plots/Old", ".config", "Other"}) fs::create_directories(c / folder);
  writeRaw(c / "Vol_load.txt", "x");
  writeRaw(c / "Plots" / "map.bmp", "x");
  writeRaw(c / "Plots" / "Old" / ".hidden", "kept");
  writeRaw(c / ".config" / "settings", "kept");
  writeRaw(c / "Other" / "f", "x");

  const auto r = TORVE1::DeleteFolder(c.string());
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(testenv::namesIn(c), (std::vector<std::string>{".config", "Plots"}));
  EXPECT_EQ(testenv::namesIn(c / "Plots"), std::vector<std::string>{"Old"});
  EXPECT_EQ(readRaw(c / "Plots" / "Old" / ".hidden"), "kept");
  EXPECT_EQ(readRaw(c / ".config" / "settings"), "kept");
  EXPECT_FALSE(DIRCtrlSubs::DeleteTree(c.string())) << "the old done flag: the folder stays";
}

TEST_F(CaseStoreTest, DeleteResultFilesRemovesOnlyTheFiveKinds) {
  const fs::path c = openProject() / "sunon";
  fs::create_directories(c / "x.TXT");  // a folder, not a result file
  for (const char* name : {"Vol_load.txt", "Surf_tmp.TXT", "VAK.LIS", "Comfort.DDD", "comfort.ggg", "a.PPP",
                           "THERMAL.INP", "DAT1.DAT", "keep.txt.bak"})
    writeRaw(c / name, "x");
  const auto r = TORVE1::DeleteResultFiles(c.string());
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(testenv::namesIn(c), (std::vector<std::string>{"DAT1.DAT", "THERMAL.INP", "keep.txt.bak", "x.TXT"}));
  EXPECT_TRUE(TORVE1::DeleteResultFiles(c.string()).ok());  // nothing left to match
}

// ---- Saves killed part-way, and the opening of a project ------------------------

// A project "shade" with its base case listed and the working case to save,
// and the project's two libraries that a saved case gets.
class KilledSaveTest : public CaseStoreTest {
 protected:
  void SetUp() override {
    CaseStoreTest::SetUp();
    makeProject("Shade");
  }
  // The project in the folder `folder` of the local folder, made current.
  void makeProject(const std::string& folder) {
    project = local / folder;
    fs::create_directories(project);
    writeRaw(project / "CASES.LIB", "base1 - Base case\r\ntemporar - \r\n");
    for (const char* name : {"Base1", "Temporar"}) {
      fs::create_directories(project / name);
      writeRaw(project / name / "THERMAL.INP", "XXXXXX\r\n");
      writeRaw(project / name / "SURFACE.INP", std::string(name) + " surface\r\n");
    }
    writeRaw(project / "Walls.Lib", "walls\r\n");
    writeRaw(project / "DLLInput.dat", "dll input\r\n");
    TORVE1::ProjectName = TORVE1::LowerName(folder);
    TORVE1::ProjectPath = project.string();
  }
  void TearDown() override {
    TORVE1::SaveMomentHook = nullptr;
    CaseStoreTest::TearDown();
  }

  // Saves the working case as `target` in a child process that is killed
  // (SIGKILL, nothing of the save runs on) at `moment`.
  void saveKilledAt(const char* target, TORVE1::SaveMoment moment) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TORVE1::SaveMomentHook = [moment](TORVE1::SaveMoment now) {
        if (now == moment) ::raise(SIGKILL);
      };
      TORVE1::SaveCaseFolder("temporar", target, "Saved model");
      ::_exit(3);  // the moment never came
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed: " << status;
  }

  std::vector<std::string> stagingFolders() const {
    std::vector<std::string> found;
    for (const auto& name : testenv::namesIn(project))
      if (name.front() == '.' && name.find(".tmp-") != std::string::npos) found.push_back(name);
    return found;
  }

  fs::path project;
};

timespec timeNow() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

// A save killed at each of its moments leaves nothing the program loses
// track of once the project is opened again: a case in place is listed,
// a staging folder goes, and a replaced case's list is as it was.
TEST_F(KilledSaveTest, OpeningTheProjectAfterAKilledSaveListsWhatIsWholeAndRemovesTheRest) {
  using TORVE1::SaveMoment;
  struct Row {
    const char* what;
    const char* target;
    SaveMoment moment;
    bool stagingLeft;          // the kill leaves a staging folder beside the case
    const char* listAfter;     // CASES.LIB once the project is opened again
    const char* surfaceAfter;  // the target's SURFACE.INP then ("" when it has no folder)
  } rows[] = {
      {"a new model, in place but not listed", "Copy1", SaveMoment::InPlace, false,
       "base1 - Base case\r\ntemporar - \r\ncopy1 - \r\n", "Temporar surface\r\n"},
      {"a new model, built but not in place", "Copy1", SaveMoment::Built, true,
       "base1 - Base case\r\ntemporar - \r\n", ""},
      {"a listed case replaced", "Base1", SaveMoment::InPlace, true, "base1 - Base case\r\ntemporar - \r\n",
       "Temporar surface\r\n"},
      {"a listed case not yet replaced", "Base1", SaveMoment::Built, true, "base1 - Base case\r\ntemporar - \r\n",
       "Base1 surface\r\n"},
  };
  int number = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    makeProject("project" + std::to_string(++number));
    saveKilledAt(row.target, row.moment);
    EXPECT_EQ(stagingFolders().size(), row.stagingLeft ? 1u : 0u);

    const auto r = TORVE1::RecoverProject(timeNow());
    EXPECT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(readRaw(project / "CASES.LIB"), row.listAfter);
    EXPECT_EQ(stagingFolders(), std::vector<std::string>{});
    if (*row.surfaceAfter) {
      EXPECT_EQ(readRaw(project / row.target / "SURFACE.INP"), row.surfaceAfter);
      // A saved case is whole: it has the project's libraries too.
      EXPECT_EQ(fs::exists(project / row.target / "Walls.Lib"), row.moment == SaveMoment::InPlace);
    } else {
      EXPECT_FALSE(fs::exists(project / row.target));
    }
    // The list now names every case folder: a second opening changes nothing.
    const std::string list = readRaw(project / "CASES.LIB");
    TORVE1::RecoverProject(timeNow());
    EXPECT_EQ(readRaw(project / "CASES.LIB"), list);
  }
}

// Another front end on the same project may be saving while this one
// opens it: its staging folder stays as long as that save lives.
TEST_F(KilledSaveTest, AStagingFolderOfASaveThatStillRunsIsKept) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TORVE1::SaveMomentHook = [&](TORVE1::SaveMoment now) {
      if (now != TORVE1::SaveMoment::Built) return;
      (void)!::write(ready[1], "b", 1);
      ::pause();  // a save that takes its time
    };
    TORVE1::SaveCaseFolder("temporar", "Copy2", "");
    ::_exit(3);
  }
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  const auto staged = stagingFolders();
  ASSERT_EQ(staged.size(), 1u);
  fs::last_write_time(project / staged.front(), fs::file_time_type::clock::now() - std::chrono::hours(1));

  TORVE1::RemoveLeftovers(timeNow());
  EXPECT_EQ(stagingFolders(), staged);

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  TORVE1::RemoveLeftovers(timeNow());
  EXPECT_EQ(stagingFolders(), std::vector<std::string>{});
}

// What a folder must be to be listed when the list lacks it.
TEST_F(KilledSaveTest, OnlyWholeCaseFoldersThatTheListLacksAreListed) {
  fs::remove(project / "CASES.LIB");
  writeRaw(project / "cases.lib", "BASE1 - Base case\r\n");  // another spelling, the name in capitals
  const auto caseFolder = [&](const fs::path& folder, bool status) {
    fs::create_directories(project / folder);
    writeRaw(project / folder / "SITE.INP", "site\r\n");
    if (status) writeRaw(project / folder / "thermal.inp", "------\r\n");
  };
  caseFolder("Zeta", true);
  caseFolder("Alpha", true);
  caseFolder("alpha", true);          // the same name in another spelling: one line
  caseFolder("Half", false);          // no re-run status: no whole case
  caseFolder(".Beta.tmp-a1B2c3", true);  // a staging folder
  caseFolder(".hidden", true);
  caseFolder("a -b", true);           // the list's separator in its name
  fs::create_directory_symlink(project / "Zeta", project / "Link");
  writeRaw(project / "plain.dat", "a file\r\n");

  const auto r = TORVE1::ListUnlistedCases();
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(readRaw(project / "cases.lib"), "BASE1 - Base case\r\nalpha - \r\ntemporar - \r\nzeta - \r\n");
  EXPECT_FALSE(fs::exists(project / "CASES.LIB")) << "the list is written under its spelling on disk";
  // Read back, the new lines are cases with an empty headline.
  const auto list = TORVE1::ReadCasesLib();
  ASSERT_EQ(list.entries.size(), 4u);
  EXPECT_EQ(list.entries[1].name, "alpha");
  EXPECT_EQ(list.entries[1].headline, "");

  // Without a list, one is made.
  fs::remove(project / "cases.lib");
  EXPECT_TRUE(TORVE1::ListUnlistedCases().ok());
  EXPECT_EQ(readRaw(project / "CASES.LIB"), "alpha - \r\nbase1 - \r\ntemporar - \r\nzeta - \r\n");
}

// The leftovers that the opening removes and what it keeps.
TEST_F(KilledSaveTest, OpeningRemovesOnlyLeftoversThatNoLiveWriterCanOwn) {
  writeRaw(project / "CASES.LIB", "base1 - Base case\r\ntemporar - \r\ngone - listed, no folder\r\n");
  const auto old = [](const fs::path& p) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  const auto young = [](const fs::path& p) {
    fs::last_write_time(p, fs::file_time_type::clock::now() + std::chrono::seconds(30));
  };
  struct Entry {
    fs::path path;
    bool folder;
    bool isOld;
    bool kept;
  } entries[] = {
      {".Copy1.tmp-a1B2c3", true, true, false},          // a killed save of a new model
      {".Base1.tmp-b1B2c3", true, true, false},          // of a case that is in place
      {".gone.tmp-c1B2c3", true, true, true},            // may hold the only copy of a listed case
      {".Copy4.tmp-d1B2c3", true, false, true},          // changed since the program started
      {".Walls.Lib.tmp-e1B2c3", false, true, false},     // a killed write of a project file
      {".CASES.LIB.tmp-f1B2c3", false, false, true},
      {"Temporar/.DAT1.DAT.tmp-g1B2c3", false, true, false},  // of a case file
      {"Base1/.SURFACE.INP.tmp-h1B2c3", false, true, false},
      {"Base1/.WSState.dat.tmp-i1B2c3", false, false, true},
      {"Base1/.Comfort.GGG.staged", false, true, true},   // not the front end's
      {"Base1/.Comfort.GGG.together", false, true, true},
      {".viewfactors", true, true, true},
      {".cache.tmp-x", true, true, true},
      {"Stray/.DAT1.DAT.tmp-j1B2c3", false, true, true},  // in a folder that is no listed case
  };
  for (const Entry& e : entries) {
    fs::create_directories(project / (e.folder ? e.path : e.path.parent_path()));
    if (e.folder)
      writeRaw(project / e.path / "SURFACE.INP", "staged\r\n");
    else
      writeRaw(project / e.path, "half");
    e.isOld ? old(project / e.path) : young(project / e.path);
  }
  // One held by a live save, old as it is.
  fs::create_directories(project / ".Copy5.tmp-k1B2c3");
  old(project / ".Copy5.tmp-k1B2c3");
  const int held = ::open((project / ".Copy5.tmp-k1B2c3").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

  TORVE1::RemoveLeftovers(timeNow());
  for (const Entry& e : entries) EXPECT_EQ(fs::exists(project / e.path), e.kept) << e.path;
  EXPECT_TRUE(fs::exists(project / ".Copy5.tmp-k1B2c3"));
  ::close(held);
  TORVE1::RemoveLeftovers(timeNow());
  EXPECT_FALSE(fs::exists(project / ".Copy5.tmp-k1B2c3"));
}

// A saved or fetched case folder has the mode any new folder gets under
// the umask; one that takes an existing case's place keeps that mode.
TEST_F(KilledSaveTest, ASavedCaseFolderHasTheModeTheUmaskGivesANewFolder) {
  const auto modeOf = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  };
  ::chmod((project / "Base1").c_str(), 0751);
  struct Row {
    mode_t umask;
    const char* target;
    mode_t mode;
  } rows[] = {{022, "Copy1", 0755}, {027, "Copy2", 0750}, {077, "Copy3", 0700}, {027, "Base1", 0751}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    const mode_t before = ::umask(row.umask);
    const auto r = TORVE1::SaveCaseFolder("temporar", row.target, "");
    ::umask(before);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(modeOf(project / row.target), row.mode);
  }
  const mode_t before = ::umask(022);
  const auto fetched = TORVE1::FetchCaseFolder("copy2", "Fetched", "");
  ::umask(before);
  ASSERT_TRUE(fetched.ok()) << fetched.message();
  EXPECT_EQ(modeOf(project / "Fetched"), 0755u);
}

}  // namespace
