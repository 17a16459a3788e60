// Saving, fetching and backing up models on an installed tree.
#include "window/models.h"
#include "device_lines.h"

#include "window/startform.h"
#include "window/startup.h"

#include "climate/site.h"
#include "foundation/casedialogs.h"
#include "foundation/casestore.h"
#include "foundation/helpers.h"
#include "foundation/mainmenus.h"
#include "foundation/wsstate.h"
#include "model/surface.h"
#include "platform/paths.h"
#include "run/thermload.h"
#include "startup_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <tuple>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class ModelsTest : public InstalledTreeTest {
 protected:
  void SetUp() override {
    InstalledTreeTest::SetUp();
    form_ = &StartForm::Load();
    ASSERT_EQ(Startup::LastStartUpProblem(), "");
    work_ = *platform::resolve(TORVE1::CasePath);
  }
  // Saves the working case under `name` through the shown copy-case dialog.
  void saveAs(const QString& name) {
    script().onModal(QStringLiteral("CopyCase"), [name](QDialog& dialog) {
      auto& copy = static_cast<CopyCase&>(dialog);
      copy.CaseName->setText(name);
      copy.Command1_Click();
    });
    form_->M_SparaSystemFile_Click();
  }
  // Fetches the first model; `message`, when given, is a word of the one box
  // the fetch shows.
  void fetchFirst(bool click, const QString& message = {}) {
    script().onModal(QStringLiteral("CopyCase2"), [click](QDialog& dialog) {
      auto& fetch = static_cast<CopyCase2&>(dialog);
      if (click) fetch.CaseList_Click();
      fetch.Command1_Click();
    });
    if (!message.isEmpty()) script().answerMessage(Dialogs::vbOK, message);
    form_->M_HamtaSystemFile_Click();
  }
  StartForm* form_ = nullptr;
  fs::path work_;
};

TEST_F(ModelsTest, SaveThenFetchRebuildsTheWorkingCase) {
  testenv::writeRaw(work_ / "Vol_load.txt", "results");
  testenv::writeRaw(fs::path(TORVE1::SchedulesSelected) / "Control.dat", "control of the model");
  saveAs(QStringLiteral("office"));

  const fs::path model = project() / "office";
  EXPECT_EQ(testenv::readRaw(model / "SURFACE.INP"), testenv::readRaw(work_ / "SURFACE.INP"));
  EXPECT_EQ(testenv::readRaw(model / "Control.dat"), "control of the model");
  EXPECT_TRUE(fs::exists(model / "Walls.Lib"));
  EXPECT_TRUE(fs::exists(model / "DLLInput.dat"));
  EXPECT_FALSE(fs::exists(model / "Vol_load.txt")) << "no result files in a model";
  EXPECT_FALSE(fs::exists(model / "SolarShadingIndex.dat")) << "no device, no snapshot";
  EXPECT_EQ(TORVE1::CaseName, "temporar") << "the working case is open again";

  // Saving again over the same model keeps one list line and the model's own files.
  testenv::writeRaw(model / "notes.dat", "only the model has it");
  saveAs(QStringLiteral("office"));
  int officeLines = 0;
  for (const auto& line : lines(project() / "CASES.LIB")) officeLines += line.rfind("office", 0) == 0;
  EXPECT_EQ(officeLines, 1);
  EXPECT_TRUE(fs::exists(model / "notes.dat"));

  // Change the working case and the project, then fetch the model back.
  testenv::writeRaw(work_ / "SURFACE.INP", "edited");
  testenv::writeRaw(work_ / "scratch.dat", "x");
  testenv::writeRaw(work_ / ".hidden", "a hidden file of the old working case");
  const std::string modelWalls = testenv::readRaw(model / "Walls.Lib") + "99\tModel wall\r\n\t1\t100\r\n";
  testenv::writeRaw(model / "Walls.Lib", modelWalls);
  fs::remove(fs::path(TORVE1::SchedulesSelected) / "Control.dat");
  fetchFirst(true);

  const fs::path fetched = *platform::resolve(TORVE1::CasePath);
  EXPECT_EQ(fetched.filename(), "Temporar");
  EXPECT_EQ(testenv::readRaw(fetched / "SURFACE.INP"), testenv::readRaw(model / "SURFACE.INP"));
  EXPECT_FALSE(fs::exists(fetched / "scratch.dat")) << "the working case is made afresh";
  EXPECT_FALSE(fs::exists(fetched / "Control.dat")) << "the model's control file became the active one";
  EXPECT_EQ(testenv::readRaw(fs::path(TORVE1::SchedulesSelected) / "Control.dat"), "control of the model");
  EXPECT_EQ(testenv::readRaw(project() / "Walls.Lib"), modelWalls);
  EXPECT_EQ(TORVE1::CaseHeadline, "office");
  EXPECT_TRUE(ContainsLine(lines(project() / "CASES.LIB"), "temporar - office"));
  // The old working case is gone whole, its hidden file too: nothing is left
  // beside the cases.
  for (const auto& e : fs::directory_iterator(project()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "left over: " << e.path();
}

TEST_F(ModelsTest, TheModelFormsAreUnloadedOnTheirOwnAndBeforeAFetch) {
  // Loaded or not, each ends unloaded; the forms that were not loaded stay so.
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded ? "loaded" : "not loaded");
    if (loaded) {
      Surface::Load();
      ThermLoad::Load();
      Site::Load();
    }
    Shade::UnloadModelForms();
    EXPECT_FALSE(Surface::IsLoaded());
    EXPECT_FALSE(ThermLoad::IsLoaded());
    EXPECT_FALSE(Site::IsLoaded());
  }
  // Fetching a model begins with it: the dialog finds none of them loaded.
  Surface::Load();
  ThermLoad::Load();
  Site::Load();
  bool unloadedFirst = false;
  script().onModal(QStringLiteral("CopyCase2"), [&unloadedFirst](QDialog& dialog) {
    unloadedFirst = !Surface::IsLoaded() && !ThermLoad::IsLoaded() && !Site::IsLoaded();
    static_cast<CopyCase2&>(dialog).Command2_Click();
  });
  form_->M_HamtaSystemFile_Click();
  EXPECT_TRUE(unloadedFirst);
}

TEST_F(ModelsTest, FetchWithoutModelsKeepsTheWorkingCase) {
  script().onModal(QStringLiteral("CopyCase2"), [](QDialog& dialog) {
    auto& fetch = static_cast<CopyCase2&>(dialog);
    EXPECT_EQ(fetch.CaseList->count(), 0);
    EXPECT_FALSE(fetch.Command1->isEnabled());
    fetch.Command2_Click();
  });
  form_->M_HamtaSystemFile_Click();
  EXPECT_TRUE(fs::exists(work_ / "SURFACE.INP"));
  EXPECT_EQ(TORVE1::CaseName, "temporar");
}

TEST_F(ModelsTest, FetchedStateFileSetsTheDeviceMarks) {
  // A model with a shutter outside, a screen between the panes and a loose
  // film inside, all products of the installed supplier libraries.
  saveAs(QStringLiteral("devices"));
  const fs::path model = project() / "devices";
  ASSERT_TRUE(platform::writeFileAtomic(
      model / "WSState.dat", platform::joinLinesCrlf({"1, 1 , 2 ", testenv::deviceLine(6001, 7, 1), testenv::deviceLine(4001, 5, 2),
                                                      testenv::deviceLine(5002, 7, 3), "3, 250 ,1,1"})));
  MainMenus::SetChecked({"mnuAwning", "mnuInScreen"}, true);
  fetchFirst(false);

  EXPECT_EQ(MainMenus::Checked("mnuextShutter"), std::optional<bool>(true));
  EXPECT_EQ(MainMenus::Checked("mnuAwning"), std::optional<bool>(false));
  EXPECT_EQ(MainMenus::Checked("mnuBeScreen"), std::optional<bool>(true));
  EXPECT_EQ(MainMenus::Checked("mnuInUnattached"), std::optional<bool>(true));
  EXPECT_EQ(MainMenus::Checked("mnuInScreen"), std::optional<bool>(false));
  EXPECT_EQ(MainMenus::Enabled("ShadeBetween"), std::optional<bool>(true));
  EXPECT_EQ(TORVE1::CaseHeadline, "") << "the preselected model was fetched without a click";
}

// A model "devices" with a shutter outside (product 6001 of the supplier
// library Shades_Ostmark_Luckor.Lib) and a screen between the panes (4001).
void writeDeviceModel(const fs::path& model) {
  ASSERT_TRUE(platform::writeFileAtomic(
      model / "WSState.dat",
      platform::joinLinesCrlf({"1, 1 , 2 ", testenv::deviceLine(6001, 7, 1), testenv::deviceLine(4001, 5, 2), "3, 250 ,1,1"})));
}

// Lines whose product id no whole number of the id range can hold: each
// must be passed over, never end the fetch or the save.
const char* const kDamagedIdLines[] = {
    "7 , 1, 9223372036854775808, 2,2,'Huge',20,0.15,0,0,0,0,0,40,0,60,0,15,85,0,0,40,0,60,0,15,85",
    "7 , 1, 1E400, 2,2,'Beyond',20,0.15,0,0,0,0,0,40,0,60,0,15,85,0,0,40,0,60,0,15,85",
    "7 , 1, 2147483648, 2,2,'Wide',20,0.15,0,0,0,0,0,40,0,60,0,15,85,0,0,40,0,60,0,15,85",
    "7 , 1, NaN, 2,2,'Nan',20,0.15,0,0,0,0,0,40,0,60,0,15,85,0,0,40,0,60,0,15,85"};

TEST_F(ModelsTest, LibraryLinesWithDamagedIdsArePassedOverByTheFetch) {
  saveAs(QStringLiteral("devices"));
  writeDeviceModel(project() / "devices");
  // The damaged lines come before the products the fetch looks for.
  const fs::path library = project() / "Shades_Ostmark_Luckor.Lib";
  std::vector<std::string> damaged(std::begin(kDamagedIdLines), std::end(kDamagedIdLines));
  for (const auto& line : lines(library)) damaged.push_back(line);
  ASSERT_TRUE(platform::writeFileAtomic(library, platform::joinLinesCrlf(damaged)));
  fetchFirst(false);
  // Both products are still there: no device was removed, no box shown.
  EXPECT_EQ(MainMenus::Checked("mnuextShutter"), std::optional<bool>(true));
  EXPECT_EQ(MainMenus::Checked("mnuBeScreen"), std::optional<bool>(true));
  const auto state = lines(*platform::resolve(TORVE1::CasePath) / "WSState.dat");
  EXPECT_EQ(std::count_if(state.begin(), state.end(), [](const std::string& l) { return l.rfind("2,", 0) == 0; }), 2);
}

TEST_F(ModelsTest, ADeviceWhoseProductLineIsDamagedIsRemovedNamingTheLibrary) {
  saveAs(QStringLiteral("devices"));
  writeDeviceModel(project() / "devices");
  const fs::path library = project() / "Shades_Ostmark_Luckor.Lib";
  auto kept = lines(library);
  for (auto& line : kept)
    if (line.find("6001") != std::string::npos) line.replace(line.find("6001"), 4, "6001x");
  ASSERT_TRUE(platform::writeFileAtomic(library, platform::joinLinesCrlf(kept)));
  fetchFirst(false, QStringLiteral("Shades_Ostmark_Luckor.Lib"));
  EXPECT_EQ(MainMenus::Checked("mnuextShutter"), std::optional<bool>(false));
  EXPECT_EQ(MainMenus::Checked("mnuBeScreen"), std::optional<bool>(true)) << "the screen's product is intact";
}

TEST_F(ModelsTest, TheSnapshotOfASavedModelPassesOverDamagedIds) {
  // The working case uses product 6001; the project library holds it among
  // lines whose ids no whole number holds.
  writeDeviceModel(work_);
  std::vector<std::string> library(std::begin(kDamagedIdLines), std::end(kDamagedIdLines));
  const std::string product = lines(project() / "Shades_Ostmark_Luckor.Lib").front();
  library.insert(library.begin() + 2, product);
  ASSERT_TRUE(platform::writeFileAtomic(project() / "Corvane.LIB", platform::joinLinesCrlf(library)));
  saveAs(QStringLiteral("snap"));
  EXPECT_EQ(lines(project() / "snap" / "SolarShadingIndex.dat"), std::vector<std::string>{product});
}

TEST_F(ModelsTest, AFetchThatCannotCopyEveryFileLeavesTheWorkingCaseAsItWas) {
  saveAs(QStringLiteral("broken"));
  const fs::path model = project() / "broken";
  const std::string modelWalls = testenv::readRaw(model / "Walls.Lib") + "99\tModel wall\r\n\t1\t100\r\n";
  testenv::writeRaw(model / "Walls.Lib", modelWalls);
  // A file of the model that cannot be read: a link to nothing.
  fs::create_symlink(dir_ / "gone.dat", model / "Gone.dat");
  testenv::writeRaw(work_ / "scratch.dat", "work in progress");
  // The files of the working case; the state file by its trimmed lines, as
  // the fetch's last step writes it again whether a model came or not.
  const auto files = [this] {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(work_)) {
      std::string bytes;
      if (e.path().filename() == "WSState.dat")
        for (const auto& line : lines(e.path())) bytes += TORVE1::Trim(line) + "\n";
      else
        bytes = testenv::readRaw(e.path());
      all[e.path().filename().string()] = bytes;
    }
    return all;
  };
  const auto before = files();
  const std::string casesBefore = testenv::readRaw(project() / "CASES.LIB");
  const std::string wallsBefore = testenv::readRaw(project() / "Walls.Lib");

  fetchFirst(true, QStringLiteral("Gone.dat"));

  EXPECT_TRUE(files() == before) << "the working case keeps every file it had";
  EXPECT_EQ(testenv::readRaw(project() / "CASES.LIB"), casesBefore);
  EXPECT_EQ(testenv::readRaw(project() / "Walls.Lib"), wallsBefore) << "the project's library is not the model's";
  EXPECT_EQ(TORVE1::CaseName, "temporar");
  for (const auto& e : fs::directory_iterator(project()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "left over: " << e.path();

  // With the file mended the same fetch goes through.
  fs::remove(model / "Gone.dat");
  fetchFirst(true);
  EXPECT_FALSE(fs::exists(work_ / "scratch.dat"));
  EXPECT_EQ(testenv::readRaw(project() / "Walls.Lib"), modelWalls);
  EXPECT_TRUE(ContainsLine(lines(project() / "CASES.LIB"), "temporar - broken"));
}

// The batch mode's fetch without the dialog fetches what loading the dialog
// and pressing its button fetches: the first model as the dialog sorts its
// list, the same files in the project and the working case, the same
// current case and the same messages.
TEST_F(ModelsTest, TheFirstModelFetchedWithoutTheDialogIsWhatItsButtonFetches) {
  saveAs(QStringLiteral("office"));
  testenv::writeRaw(project() / "office" / "which.dat", "office");
  const fs::path saved = dir_ / "saved";
  const auto copyTree = [](const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  };
  copyTree(project(), saved);
  const auto addModel = [this, &copyTree](const std::string& name) {
    copyTree(project() / "office", project() / name);
    testenv::writeRaw(project() / name / "which.dat", name);
    appendLine(project() / "CASES.LIB", name + " - " + name + " headline");
  };
  // Every file of the project by its bytes; a link by its target.
  const auto files = [this] {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(project())) {
      const std::string name = fs::relative(e.path(), project()).string();
      if (e.is_symlink())
        all[name] = "-> " + fs::read_symlink(e.path()).string();
      else if (e.is_regular_file())
        all[name] = testenv::readRaw(e.path());
    }
    return all;
  };
  struct Row {
    const char* what;
    std::function<void()> setUp;
    const char* fetched;  // the model the working case then holds; nullptr: none
    int messages;
  };
  const Row rows[] = {
      {"one model", [] {}, "office", 0},
      {"sorted, not in file order", [&] { addModel("zeta"), addModel("beta"), addModel("alpha"); }, "alpha", 0},
      {"the first cannot be copied whole",
       [&] {
         addModel("Alpha");
         fs::create_symlink(dir_ / "gone.dat", project() / "Alpha" / "Gone.dat");
       },
       nullptr, 1},
      {"no model", [this] { testenv::writeRaw(project() / "CASES.LIB", "temporar - working\r\nbase1 - base\r\n"); },
       nullptr, 0},
  };
  const std::string caseName = TORVE1::CaseName, headline = TORVE1::CaseHeadline, casePath = TORVE1::CasePath;
  const auto reopen = [&] {
    TORVE1::CaseName = caseName;
    TORVE1::CaseHeadline = headline;
    TORVE1::CasePath = casePath;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    copyTree(saved, project());
    row.setUp();
    const fs::path before = dir_ / "before";
    copyTree(project(), before);

    const auto run = [&](const std::function<void()>& fetch) {
      copyTree(before, project());
      reopen();
      for (int i = 0; i < row.messages; ++i) script().answerMessage(Dialogs::vbOK);
      const std::size_t shown = script().shown().size();
      fetch();
      std::vector<QString> prompts;
      for (std::size_t i = shown; i < script().shown().size(); ++i) prompts.push_back(script().shown()[i].prompt);
      return std::tuple(files(), prompts, TORVE1::CaseName, TORVE1::CaseHeadline, TORVE1::CasePath);
    };
    const auto byTheButton = run([] {
      CopyCase2& dialog = CopyCase2::Load();
      dialog.CaseName->setText(QString::fromLatin1(TORVE1::kWorkingCase));
      if (dialog.Command1->isEnabled()) dialog.Command1_Click();
      CopyCase2::Unload();
    });
    const auto withoutTheDialog = run([] { Models::ShowMessages(Models::FetchFirstModel(TORVE1::kWorkingCase)); });
    EXPECT_FALSE(CopyCase2::IsLoaded());
    EXPECT_TRUE(withoutTheDialog == byTheButton);
    EXPECT_EQ(std::get<1>(withoutTheDialog).size(), static_cast<std::size_t>(row.messages));
    const auto& fetched = std::get<0>(withoutTheDialog);
    const auto which = fetched.find("Temporar/which.dat");
    if (row.fetched) {
      ASSERT_NE(which, fetched.end());
      EXPECT_EQ(which->second, row.fetched);
      EXPECT_EQ(std::get<3>(withoutTheDialog), "") << "the preselected model gives no headline";
    } else {
      EXPECT_EQ(which, fetched.end());
      copyTree(before, project());
      EXPECT_TRUE(fetched == files()) << "nothing changed";
    }
  }

  // The fetch command in the batch mode shows no dialog.
  copyTree(saved, project());
  addModel("Beta");
  reopen();
  TORVE1::CommandLine = "TARLO-CORVANE";
  TORVE1::EditionPosition = "1";
  form_->M_HamtaSystemFile_Click();
  TORVE1::CommandLine.clear();
  TORVE1::EditionPosition = "0";
  EXPECT_EQ(testenv::readRaw(*platform::resolve(TORVE1::CasePath) / "which.dat"), "Beta");
}

TEST_F(ModelsTest, WhatTheSaveOrTheFetchThrowsIsNamedByItsTrap) {
  script().onModal(QStringLiteral("CopyCase"), [](QDialog&) { throw std::runtime_error("the copy broke"); });
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Saving a model stopped: the copy broke"));
  ASSERT_NO_THROW(form_->M_SparaSystemFile_Click());
  script().onModal(QStringLiteral("CopyCase2"), [](QDialog&) { throw std::runtime_error("the fetch broke"); });
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Fetching a model stopped: the fetch broke"));
  ASSERT_NO_THROW(form_->M_HamtaSystemFile_Click());
  EXPECT_TRUE(fs::exists(work_ / "SURFACE.INP"));
}

// ---- Backup ------------------------------------------------------------------------

TEST_F(ModelsTest, BackupRoundTrip) {
  const fs::path backup = Models::BackupFolder();
  EXPECT_EQ(backup, dir_ / "home" / "Backup_Corvane_Models");

  // Only base1 and temporar: nothing to back up, nothing to restore.
  script().answerMessage(Dialogs::vbOK, TORVE1::GetText(2, 402));
  form_->Skapa_Click();
  EXPECT_FALSE(fs::exists(backup));
  script().answerMessage(Dialogs::vbOK, TORVE1::GetText(2, 404));
  form_->Hämta_Click();

  // Two models, one with a "-" in its name and one with a sub-folder.
  saveAs(QStringLiteral("alpha"));
  fs::create_directories(project() / "alpha" / "sub");
  testenv::writeRaw(project() / "alpha" / "sub" / "deep.dat", "x");
  saveAs(QStringLiteral("be-ta"));
  fs::create_directories(project() / "be");
  testenv::writeRaw(project() / "be" / "short.dat", "from the folder of the shorter name");
  script().answerMessage(Dialogs::vbOK, TORVE1::GetText(2, 401));
  form_->Skapa_Click();
  EXPECT_EQ(script().shown().back().style, Dialogs::vbOKOnly + Dialogs::vbInformation);
  EXPECT_EQ(testenv::readRaw(backup / "Cases.Lib"), testenv::readRaw(project() / "CASES.LIB"));
  EXPECT_EQ(testenv::readRaw(backup / "alpha" / "SURFACE.INP"), testenv::readRaw(project() / "alpha" / "SURFACE.INP"));
  EXPECT_FALSE(fs::exists(backup / "alpha" / "sub")) << "only the model folder's own files";
  EXPECT_TRUE(fs::exists(backup / "be" / "short.dat"));
  EXPECT_FALSE(fs::exists(backup / "be-ta"));

  // A project with models of its own does not take the backup.
  script().answerMessage(Dialogs::vbOK, TORVE1::GetText(2, 405));
  form_->Hämta_Click();

  // Without the models it does, and the backup is emptied.
  for (const char* name : {"alpha", "be-ta", "be"}) TORVE1::DeleteCase(name);
  fs::remove_all(project() / "be");
  script().answerMessage(Dialogs::vbOK, TORVE1::GetText(2, 403));
  form_->Hämta_Click();
  EXPECT_EQ(script().shown().back().style, Dialogs::vbOKOnly + Dialogs::vbInformation);
  EXPECT_TRUE(fs::exists(project() / "alpha" / "SURFACE.INP"));
  EXPECT_FALSE(fs::exists(project() / "alpha" / "sub"));
  EXPECT_TRUE(ContainsLine(lines(project() / "CASES.LIB"), "alpha - "));
  EXPECT_FALSE(fs::exists(backup / "Cases.Lib"));
  EXPECT_FALSE(fs::exists(backup / "alpha"));
  EXPECT_TRUE(fs::exists(backup)) << "the backup folder itself stays";
}

TEST(ModelLines, NamesBeforeTheFirstDash) {
  const std::pair<const char*, const char*> rows[] = {
      {"office - Room", "office"}, {"be-ta - x", "be"}, {"BASE1 - x", "BASE1"}, {"plain", "plain"}};
  for (const auto& [line, name] : rows) EXPECT_EQ(Models::ModelNameOfLine(line), name) << line;
  EXPECT_FALSE(Models::IsModelLine("Base1 - Basfall"));
  EXPECT_FALSE(Models::IsModelLine(" temporar - "));
  EXPECT_FALSE(Models::IsModelLine(""));
  EXPECT_TRUE(Models::IsModelLine("temporar2 - x"));
}

}  // namespace
