// Saving, fetching and backing up models on an installed tree.
#include "window/models.h"

#include "window/startform.h"
#include "window/startup.h"

#include "climate/site.h"
#include "foundation/casedialogs.h"
#include "foundation/casestore.h"
#include "foundation/mainmenus.h"
#include "foundation/wsstate.h"
#include "model/surface.h"
#include "platform/paths.h"
#include "run/thermload.h"
#include "startup_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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
  void fetchFirst(bool click) {
    script().onModal(QStringLiteral("CopyCase2"), [click](QDialog& dialog) {
      auto& fetch = static_cast<CopyCase2&>(dialog);
      if (click) fetch.CaseList_Click();
      fetch.Command1_Click();
    });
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
  auto device = [](int id, int kind, int position) {
    WSState::DeviceRecord d;
    d.productId = id;
    d.kind = kind;
    d.position = position;
    d.field6 = -1;
    return WSState::CarriedDeviceLine(d);
  };
  ASSERT_TRUE(platform::writeFileAtomic(
      model / "WSState.dat", platform::joinLinesCrlf({"1, 1 , 2 ", device(6001, 7, 1), device(4001, 5, 2),
                                                      device(5002, 7, 3), "3, 250 ,1,1"})));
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
