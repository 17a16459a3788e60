// The system-data dialog: its folder checks, its load step and the whole
// confirmation on a small installed tree.
#include "setup/sysinit.h"

#include "climate/moveclimaticfiles.h"
#include "climate/site.h"
#include "foundation/casedialogs.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/projectdialogs.h"
#include "foundation/settings.h"
#include "foundation/wsstate.h"
#include "model/windtypes.h"
#include "platform/registry.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// The fifth line is the climate file's path with two marks still to be filled in, and the six
// lines after it are the first and last day. Latitude 59.3 and longitude 18.0 differ from the
// 59.35 and 18.07 of the Stockholm header, so a test can tell which source a written site came
// from.
const char* kSiteWithPlaceholders =
    "59.3\r\n18.0\r\n15\r\n0\r\nYYY/Climate/ZZZ\r\n2001\r\n1\r\n1\r\n2001\r\n12\r\n31\r\n0\r\n0\r\n-1000\r\n";

// The two climate files differ in latitude alone, 67.85 against 59.35, so the latitude in a site
// file tells which one was read.
std::string climateHeader(const std::string& latitude) {
  return "Station: test\r\nLatitude: " + latitude + " N\r\nLongitude: 18.07 E\r\nTime meridian: 15\r\n"
         "1:st day: 2001.01.01\r\nLast day: 2001.12.31\r\n 1 1 1 -3.2 80\r\n";
}

class SysInitTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    previousFolder = fs::current_path();
    // From here on the registry is a file in the temporary folder, so settings saved by the dialog
    // stay out of the user's own and a test starts with none stored.
    env.set("HOME", dir.path().string()).set("CORVANE_REGISTRY", (dir / "registry.ini").string());
    previousProgramFolder = Shade::ProgramFolder();
    Shade::SetProgramFolder(CORVANE_BINARY_DIR);
    ASSERT_TRUE(Shade::LoadLanguageFile(2)) << Shade::LastLanguageError();
    QLocale::setDefault(QLocale::c());
    TORVE1::ChooseSettingsKeys("");
    buildTree("Corvane");
  }

  // The installed tree below dir/<root> and the globals start-up leaves.
  void buildTree(const std::string& root) {
    // One test calls this again with another root, so the menus and globals are reset here and not
    // in SetUp; otherwise a case would start with the project and paths left by the one before.
    MainMenus::Reset();
    system = (dir / root).string();
    for (const char* folder : {"ZIZOZAR", "VEDORA", "Climate", "PROJECT/shade/Base1"})
      fs::create_directories(fs::path(system) / folder);
    writeRaw(sys("Climate/Kiruna.CLI"), climateHeader("67.85"));
    writeRaw(sys("Climate/Stockholm.CLI"), climateHeader("59.35"));
    // This file stays when tests remove the two .CLI files, and the outcome must still be "No
    // climate file": being in the folder is not enough.
    writeRaw(sys("Climate/readme.txt"), "not a climate file\r\n");
    writeRaw(sys("PROJECT/PROJECTS.LIB"), "shade\tshade\r\n");
    writeRaw(sys("PROJECT/shade/CASES.LIB"), "base1 - Base case\r\n");
    writeRaw(sys("PROJECT/shade/Walls.Lib"), "walls\r\n");
    // Window type 1 with a fixed-value glass; nothing switchable.
    writeRaw(sys("PROJECT/shade/Glasstp.INP"),
             "Float_4\t83.7\t83.7\t3\t84\t8\t8\t0\t\r\n" + std::string(12, '\t') + "\r\n" + std::string(12, '\t') +
                 "\r\n" + std::string(12, '\t') + "\r\n");
    writeRaw(sys("PROJECT/shade/Wndtp.LIB"), "1\tDouble\t2\tFloat_4\tNo\t12\tAir\tFloat_4\tNo\t" +
                                                 std::string(12, '\t') + "\r\n");
    writeRaw(sys("PROJECT/shade/Base1/SITE.INP"), kSiteWithPlaceholders);
    writeRaw(sys("PROJECT/shade/Base1/THERMAL.INP"), "------\r\n");
    // The confirmation has to replace these four records by three lines of its own. The contents
    // differ, for example 120 here against 250 there, so a mere copy would be noticed.
    writeRaw(sys("PROJECT/shade/Base1/WSState.dat"),
             "1, 2 , 3 \r\n2, 5 , 2 , 2001 , 1 ,-1 , 0 ,0,0,0,0,0,0,0\r\n3, 120 ,1,1\r\n20, 2 , 1 , 300 \r\n");
    writeRaw(sys("PROJECT/shade/Base1/Vol_load.txt"), "results\r\n");

    TORVE1::SystemPath = system;
    TORVE1::LibraryPath = system + "/ZIZOZAR";
    TORVE1::LocalPath = system + "/PROJECT";
    TORVE1::LanguageIndex = 2;
    TORVE1::DecimalFlag = 2;
    TORVE1::AccuracyLevel = "2";
    TORVE1::ProjectName.clear();
    TORVE1::ProjectPath.clear();
    TORVE1::CaseName.clear();
    TORVE1::CasePath.clear();
    Shade::VentilatedWindow = {};
    SysInit::StartUpHook = {};
  }

  void TearDown() override {
    // The forms go first, while the tree they were loaded from still exists. The current folder is
    // moved back before dir is destroyed, because the dialog makes a folder inside it current.
    unloadForms();
    Shade::SetProgramFolder(previousProgramFolder);
    fs::current_path(previousFolder);
    ScriptedDialogTest::TearDown();
  }

  void unloadForms() {
    SysInit::Form::Unload();
    Site::Unload();
    MoveClimaticFiles::Unload();
    OpenProject::Unload();
    OpenCase::Unload();
    CopyCase::Unload();
    // Hooks set by the tests capture local variables by reference, so one left in place would
    // refer to variables that are gone.
    SysInit::StartUpHook = {};
    MainMenus::Reset();
  }

  fs::path sys(const std::string& rel) const { return fs::path(system) / rel; }
  std::string setting(const char* key) const {
    return platform::GetSetting(TORVE1::SettingsApp, TORVE1::SettingsSection, key, "<none>");
  }
  std::string schedule(const char* key) const {
    return platform::GetSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, key, "<none>");
  }
  static std::vector<std::string> lines(const fs::path& file) {
    std::vector<std::string> result;
    const std::string text = readRaw(file);
    for (std::size_t at = 0; at < text.size();) {
      const auto end = text.find("\r\n", at);
      // For a last line without CRLF, end is npos; end - at is then larger than what is left, and
      // substr takes the rest. The break has to come before at = end + 2, which would wrap round
      // to 1 and run through the text again.
      result.push_back(text.substr(at, end - at));
      if (end == std::string::npos) break;
      at = end + 2;
    }
    return result;
  }
  // The dialog loaded with the given folders (as the folder choosers leave them).
  SysInit::Form& dialogWith(const std::string& systemFolder, const std::string& localFolder, int languageRow = 1) {
    // A dialog that is already loaded, even hidden, is used as it stands and keeps what its
    // accuracy box holds. languageRow counts from 0: row 1 is stored as language 2, and -1 selects
    // none.
    SysInit::Form& form = SysInit::Form::Load();
    form.SysPath->setText(QString::fromStdString(systemFolder));
    form.LocalPath->setText(QString::fromStdString(localFolder));
    form.Lan_Comb->setCurrentIndex(languageRow);
    return form;
  }

  testenv::TempDir dir;
  testenv::EnvGuard env;
  std::string system;
  fs::path previousFolder;
  fs::path previousProgramFolder;
};

// ---- Folder checks ------------------------------------------------------------

TEST_F(SysInitTest, MissingFoldersAreReportedAndNothingIsSaved) {
  struct Case {
    const char* removed;
    const char* message;
  };
  for (const Case& c : {Case{"ZIZOZAR", "Program path does not exist"}, Case{"VEDORA", "Thermal path does not exist"}}) {
    SCOPED_TRACE(c.removed);
    fs::rename(sys(c.removed), sys(std::string(c.removed) + ".away"));
    script().answerMessage(Dialogs::vbOK, QString::fromLatin1(c.message));
    SysInit::Form& form = dialogWith(system, system + "/PROJECT");
    form.Command1_Click();
    ASSERT_FALSE(script().shown().empty());
    const auto& box = script().shown().back();
    EXPECT_EQ(box.prompt, QString::fromLatin1(c.message));
    EXPECT_EQ(box.title, "MESSAGE");
    EXPECT_EQ(box.style, Dialogs::vbExclamation);
    EXPECT_TRUE(SysInit::Form::IsLoaded());
    EXPECT_EQ(setting("SystemPath"), "<none>");
    // Put back so that one folder is missing at a time; otherwise the second pass would still stop
    // at ZIZOZAR with the first message.
    fs::rename(sys(std::string(c.removed) + ".away"), sys(c.removed));
  }
}

TEST_F(SysInitTest, MissingProjectsFolderIsMadeOnlyWhenTheUserAgrees) {
  const std::string wanted = (dir / "data" / "deeper" / "PROJECT").string();
  script().answerMessage(Dialogs::vbNo, "do you want to create");
  SysInit::Form& form = dialogWith(system, wanted);
  EXPECT_FALSE(form.ValidateFolders());
  EXPECT_EQ(script().shown().back().prompt,
            QString::fromStdString("Data path does not exist, do you want to create the new data path   " + wanted +
                                   " ?"));
  EXPECT_EQ(script().shown().back().title, "Message");
  EXPECT_EQ(script().shown().back().style, Dialogs::vbYesNo);
  EXPECT_FALSE(fs::exists(dir / "data"));

  // Yes makes every missing level; the engine folder is then not checked.
  fs::remove_all(sys("VEDORA"));
  script().answerMessage(Dialogs::vbYes, "do you want to create");
  EXPECT_TRUE(form.ValidateFolders());
  EXPECT_TRUE(fs::is_directory(wanted));
  // A successful check does more than answer true: it sets LocalPath and makes the folder current
  // for the whole process. It is therefore no mere query, and a second call with other folders can
  // change both.
  EXPECT_EQ(TORVE1::LocalPath, wanted);
  EXPECT_EQ(fs::current_path(), fs::path(wanted));
  // No PROJECTS.LIB there: the project menus are disabled.
  EXPECT_EQ(MainMenus::Enabled("M_OpenProject"), false);
}

TEST_F(SysInitTest, CancelUnloadsWithoutSaving) {
  SysInit::Form& form = dialogWith(system, system + "/PROJECT");
  form.Command2_Click();
  EXPECT_FALSE(SysInit::Form::IsLoaded());
  EXPECT_EQ(setting("SystemPath"), "<none>");
}

// ---- Load step -------------------------------------------------------------------

TEST_F(SysInitTest, LoadStepShowsTheSettings) {
  // Both values differ from the 2 that buildTree sets, so the label and the row must follow the
  // globals: flag 1 shows a comma, and language 1 is row 0.
  TORVE1::DecimalFlag = 1;
  TORVE1::LanguageIndex = 1;
  SysInit::Form& form = SysInit::Form::Load();
  EXPECT_EQ(form.SysPath->text().toStdString(), system);
  EXPECT_EQ(form.LocalPath->text().toStdString(), system + "/PROJECT");
  EXPECT_EQ(form.Label2->text(), TORVE1::GetText(2, 235) + " (,)");
  EXPECT_EQ(form.Lan_Comb->currentIndex(), 0);
  EXPECT_EQ(form.Lan_Comb->count(), 2);
  EXPECT_EQ(form.Combo1->count(), 2);
  EXPECT_FALSE(form.Combo1->isEnabled());
  SysInit::Form::Unload();

  // These lie just outside the two languages: 3 would be row 2, which a list of two rows does not
  // have, so nothing is selected.
  for (int language : {0, 3}) {
    TORVE1::LanguageIndex = language;
    EXPECT_EQ(SysInit::Form::Load().Lan_Comb->currentIndex(), -1) << language;
    SysInit::Form::Unload();
  }
}

TEST_F(SysInitTest, AccuracyBoxFollowsTheAccuracyLevel) {
  struct Case {
    const char* level;
    QString text;
  };
  const Case cases[] = {{"2", "2" + TORVE1::GetText(2, 245)},
                        {"4", "4-New coeff. each iteration"},
                        {"", ""},
                        {"3", ""}};
  for (const Case& c : cases) {
    TORVE1::AccuracyLevel = c.level;
    EXPECT_EQ(SysInit::Form::Load().Combo1->currentText(), c.text) << c.level;
    SysInit::Form::Unload();
  }

  // LoadSettings loads the dialog hidden and puts "2" into the box; the
  // load step ran first with the previous (empty) level.
  TORVE1::AccuracyLevel.clear();
  TORVE1::LoadSettings();
  ASSERT_TRUE(SysInit::Form::IsLoaded());
  EXPECT_EQ(SysInit::Form::Loaded()->Combo1->currentText(), "2");
  EXPECT_FALSE(SysInit::Form::Loaded()->isVisible());
  EXPECT_EQ(TORVE1::AccuracyLevel, "2");
}

// ---- The confirmation --------------------------------------------------------------

TEST_F(SysInitTest, ConfirmationRebuildsTheWorkingCase) {
  // The 2 and the 2.5 come back in the last line of the written WSState.dat. Had the gap been
  // cleared first, that line would not hold the 2, so the text proves the order of the two steps.
  Shade::VentilatedWindow.gapNumber = 2;
  Shade::VentilatedWindow.on = 1;
  Shade::VentilatedWindow.facadeHeight = 2.5f;
  MainMenus::SetChecked({"mnuAwning", "mnuInScreen", "mnuIPlisseGardin"}, true);
  std::vector<std::string> localAtStartUp;
  // A list and not a single text, so the comparison below also shows that the hook ran exactly
  // once.
  SysInit::StartUpHook = [&] { localAtStartUp.push_back(TORVE1::LocalPath); };
  TORVE1::AccuracyLevel.clear();
  TORVE1::LoadSettings();  // what start-up leaves: the dialog loaded, hidden, box "2"
  TORVE1::SystemPath = system;
  TORVE1::LocalPath = system + "/PROJECT";

  SysInit::Form& form = dialogWith(system, system + "/PROJECT");
  form.Command1_Click();

  // Registry.
  EXPECT_EQ(setting("Version"), "6.7");
  EXPECT_EQ(setting("SystemPath"), system);
  EXPECT_EQ(setting("LocalPath"), system + "/PROJECT");
  // The short "2" is what LoadSettings put into the hidden dialog's box; a fresh load step would
  // have given the long text.
  EXPECT_EQ(setting("AccuracyLevelAK"), "2");
  EXPECT_EQ(setting("Language"), "2");
  EXPECT_EQ(setting("Regional"), "1");
  EXPECT_EQ(schedule("Schedules_All"), system + "/ZIZOZAR");
  EXPECT_EQ(schedule("Schedules_Selected"), system + "/ZIZOZAR");

  // Settings loaded again before the main window's start-up ran.
  EXPECT_EQ(localAtStartUp, std::vector<std::string>{system + "/PROJECT"});
  EXPECT_EQ(TORVE1::ApplicationHelpFile, system + "/ZIZOZAR/help/CORVANE.CMH");

  // Project shade and the working case made from base1 and opened.
  EXPECT_EQ(TORVE1::ProjectName, "shade");
  EXPECT_EQ(TORVE1::CaseName, "temporar");
  EXPECT_NE(readRaw(sys("PROJECT/shade/CASES.LIB")).find("temporar - "), std::string::npos);
  EXPECT_TRUE(fs::exists(sys("PROJECT/shade/DLLInput.dat")));
  const fs::path temporar = sys("PROJECT/shade/Temporar");
  // Walls.Lib lies in the project folder and not in Base1, so copying the base case alone would
  // not bring it here.
  EXPECT_TRUE(fs::exists(temporar / "Walls.Lib"));
  EXPECT_FALSE(fs::exists(temporar / "Vol_load.txt"));

  // Window state reset to three lines, written before the gap was cleared.
  EXPECT_EQ(readRaw(temporar / "WSState.dat"),
            "1, 2 , 3 \r\n3, 250 ,1,1\r\n54, 2 , 1 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,2.5, 0 \r\n");
  EXPECT_EQ(Shade::VentilatedWindow.gapNumber, 0);

  // Climate: Stockholm is chosen over the first file; the site comes from it.
  const auto site = lines(temporar / "SITE.INP");
  ASSERT_GE(site.size(), 14u);
  EXPECT_EQ(site[4], system + "/Climate/Stockholm.CLI");
  EXPECT_EQ(site[0], "59.35");
  EXPECT_EQ(site[1], "18.07");
  EXPECT_EQ(site[2], "15");
  // Entries 5 to 10, as the end of the range is excluded. Months and days have the two digits of
  // the climate header, 01, where the base case had 1.
  EXPECT_EQ(std::vector<std::string>(site.begin() + 5, site.begin() + 11),
            (std::vector<std::string>{"2001", "01", "01", "2001", "12", "31"}));
  // The base case must keep its placeholders, because the working case is made from it again on
  // the next confirmation.
  EXPECT_EQ(readRaw(sys("PROJECT/shade/Base1/SITE.INP")), kSiteWithPlaceholders);
  EXPECT_FALSE(Site::IsLoaded());

  // Main window state.
  for (const char* entry : {"M_Project", "M_OpenProject", "M_HelpInfo", "M_SparaSystemFile", "M_Help", "H_File",
                            "bGeometry", "bSite", "ShadeExterior", "ShadeBetween", "ShadeInside", "gvalue(10)",
                            "Detalied(9)"})
    EXPECT_EQ(MainMenus::Enabled(entry), true) << entry;
  for (const char* item : {"mnuAwning", "mnuInScreen", "mnuIPlisseGardin"})
    EXPECT_EQ(MainMenus::Checked(item), false) << item;
  EXPECT_EQ(MainMenus::Text("M_File"), TORVE1::GetText(2, 1));
  EXPECT_EQ(MainMenus::Visible("TBetaVersion"), false);
  ASSERT_TRUE(MoveClimaticFiles::IsLoaded());
  EXPECT_EQ(MoveClimaticFiles::Loaded()->windowTitle(), Dialogs::TitleOf(TORVE1::GetText(2, 468)));

  // The dialog is gone and the local folder is current.
  EXPECT_FALSE(SysInit::Form::IsLoaded());
  EXPECT_EQ(fs::current_path(), sys("PROJECT"));
  EXPECT_TRUE(script().shown().empty());

  // Loaded again, the accuracy box holds the long form, which the next
  // confirmation stores.
  dialogWith(system, system + "/PROJECT").Command1_Click();
  EXPECT_EQ(setting("AccuracyLevelAK"), "2" + TORVE1::GetText(2, 245).toStdString());
}

TEST_F(SysInitTest, AnotherProjectsFolderIsStoredButShadeOpensFromTheProgramFolder) {
  const std::string other = (dir / "elsewhere").string();
  fs::create_directories(other);
  TORVE1::LanguageIndex = 0;  // no language selected: the stored one stays
  // The stored 1 differs from the 2 that SetUp leaves, so LanguageIndex ending as 1 shows that it
  // was read back from the registry.
  platform::SaveSetting(TORVE1::SettingsApp, TORVE1::SettingsSection, "Language", "1");
  std::string localAtStartUp;
  SysInit::StartUpHook = [&] { localAtStartUp = TORVE1::LocalPath; };
  SysInit::Form& form = dialogWith(system, other, -1);
  form.Command1_Click();
  EXPECT_EQ(setting("LocalPath"), other);
  EXPECT_EQ(setting("Language"), "1");
  EXPECT_EQ(TORVE1::LanguageIndex, 1);
  // The registry keeps the chosen folder, while the global is turned back to the one below the
  // system folder. This has already happened when the hook runs, as the next check shows.
  EXPECT_EQ(TORVE1::LocalPath, system + "/PROJECT");
  EXPECT_EQ(localAtStartUp, system + "/PROJECT");
  EXPECT_EQ(TORVE1::ProjectPath, system + "/PROJECT/shade");
  EXPECT_EQ(TORVE1::CaseName, "temporar");
}

TEST_F(SysInitTest, MissingInstallationDataStopsWithAMessage) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    const char* words;
  };
  // sys() is evaluated when breakIt runs and not when the list is built, so a change hits the tree
  // that buildTree has just made for that case.
  const Case cases[] = {
      {"no project shade", [&] { writeRaw(sys("PROJECT/PROJECTS.LIB"), "myshade\tmyshade\r\n"); },
       "shade is not listed"},
      // Not listed, and its folder no whole case that the opening would list again.
      {"no base case",
       [&] {
         // The name base12 begins with base1, so a search that compared just the beginning of the
         // line would take it for the base case.
         writeRaw(sys("PROJECT/shade/CASES.LIB"), "base12 - Other\r\n");
         fs::remove(sys("PROJECT/shade/Base1/THERMAL.INP"));
       },
       "base1"},
      {"no climate file",
       [&] {
         for (const char* f : {"Kiruna.CLI", "Stockholm.CLI"}) fs::remove(sys("Climate") / f);
       },
       "No climate file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name doubles as the root folder. The path in system therefore differs between
    // passes, and the stored SystemPath checked below cannot be one left by an earlier pass.
    buildTree(c.name);
    c.breakIt();
    script().answerMessage(Dialogs::vbOK, QString::fromLatin1(c.words));
    dialogWith(system, system + "/PROJECT").Command1_Click();
    EXPECT_TRUE(script().allAnswered());
    EXPECT_EQ(setting("SystemPath"), system);  // saved before the failure
    EXPECT_TRUE(SysInit::Form::IsLoaded());
    EXPECT_FALSE(Site::IsLoaded());
    unloadForms();
  }
}

TEST_F(SysInitTest, NoClimateFileLeavesThePlaceholders) {
  for (const char* f : {"Kiruna.CLI", "Stockholm.CLI"}) fs::remove(sys("Climate") / f);
  script().answerMessage(Dialogs::vbOK, "No climate file");
  dialogWith(system, system + "/PROJECT").Command1_Click();
  // The working case exists although no climate file was found, and its site file is an unchanged
  // copy: the case is copied before the climate file is chosen.
  EXPECT_EQ(readRaw(sys("PROJECT/shade/Temporar/SITE.INP")), kSiteWithPlaceholders);
}

// ---- The climate choice --------------------------------------------------------------

TEST(ClimateChoice, StockholmAfterTheFirstWins) {
  using Names = std::vector<std::string>;
  struct Case {
    Names names;
    std::optional<std::string> chosen;
  };
  // The first name is the fallback. From the second on, the first name containing "stockholm", in
  // upper or lower case and at any position, replaces it: in the sixth row nyStockholm.cli is
  // taken before Stockholm2.cli. In the fourth row Lund.CLI does not match, so the fallback stays.
  const Case cases[] = {
      {{}, std::nullopt},
      {{"Kiruna.cli"}, "Kiruna.cli"},
      {{"Kiruna.cli", "STOCKHOLM.CLI"}, "STOCKHOLM.CLI"},
      {{"Stockholm_A.CLI", "Lund.CLI"}, "Stockholm_A.CLI"},      // only the first matches
      {{"Stockholm_A.CLI", "Stockholm_B.CLI"}, "Stockholm_B.CLI"},  // the first is not tested
      {{"A.CLI", "Lund.CLI", "nyStockholm.cli", "Stockholm2.cli"}, "nyStockholm.cli"},
      {{"A.CLI", "Lund.CLI"}, "A.CLI"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shade::ChooseClimateFile(c.names), c.chosen);
}

}  // namespace
