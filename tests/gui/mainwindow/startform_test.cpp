// The main window: menu tree, panel state, device menus, the state records
// and the device check.
#include "shown_boxes.h"
#include "window/startform.h"

#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/loadedform.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "foundation/wsstate.h"
#include "model/surface.h"

#include "platform/textfile.h"

#include "scripted_fixture.h"
#include "test_env.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A form standing in for one the main window opens; counts its load steps.
template <int N>
class FakeForm final : public LoadedForm<FakeForm<N>> {
 public:
  // Counts loads rather than constructions or shows. The tests read the counter to tell whether a
  // click started the form again or reused a loaded one.
  void Form_Load() { ++loads; }
  // One counter exists for each value of N and lives as long as the process, so a test that checks
  // it must set it to 0 first.
  inline static int loads = 0;

 private:
  // The constructor is private, so the base template needs friendship to create the single
  // instance.
  friend class LoadedForm<FakeForm<N>>;
  // The object name is what script().onModal() waits for: FakeForm<1> answers to "Fake1", whatever
  // name it was registered under.
  FakeForm() { this->setObjectName(QStringLiteral("Fake%1").arg(N)); }
};

// A file that can't be read gives an empty list, the same as an empty file. Where the difference
// matters, the tests ask fs::exists instead.
std::vector<std::string> linesOf(const fs::path& file) {
  auto bytes = platform::readFile(file);
  return bytes ? platform::splitLines(*bytes) : std::vector<std::string>{};
}

// Returns void because ASSERT_TRUE needs it. A failed write ends this helper and marks the test
// failed, but the calling test goes on.
void writeLines(const fs::path& file, const std::vector<std::string>& lines) {
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(platform::writeFileAtomic(file, platform::joinLinesCrlf(lines)));
}

// Gives each test its own project folder with the case folder inside it, and points the program's
// global paths there. The tests exchange data with the main window through files in these folders
// and through MainMenus.
class StartFormTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    env_.set("HOME", dir_.path().string()).set("CORVANE_REGISTRY", (dir_ / "registry.ini").string());
    // MainMenus holds its values even while no main window exists, so what an earlier test left
    // would otherwise show up in the next window built.
    MainMenus::Reset();
    project_ = dir_ / "PROJECT" / "shade";
    case_ = project_ / "Temporar";
    fs::create_directories(case_);
    TORVE1::ProjectPath = project_.string() + "/";
    TORVE1::CasePath = case_.string() + "/";
    TORVE1::LibraryPath = (dir_ / "ZIZOZAR").string() + "/";
    fs::create_directories(dir_ / "ZIZOZAR");
    // A global that a test below changes, put back to its default values here.
    Shade::VentilatedWindow = {};
  }
  void TearDown() override {
    // The window follows MainMenus while it lives, so it is unloaded before the menu state is
    // reset. The next Instance() call then builds a new window.
    StartForm::Unload();
    MainMenus::Reset();
    ScriptedDialogTest::TearDown();
  }

  testenv::TempDir dir_;
  testenv::EnvGuard env_;
  fs::path project_;
  fs::path case_;
};

TEST_F(StartFormTest, MenuBarShowsOnlyTheDesignedMenus) {
  StartForm& f = StartForm::Instance();
  std::vector<QString> shown;
  // The actions come in menu bar order, so the comparison below fixes the order of the visible
  // menus as well as their names.
  for (QAction* a : f.menuBar()->actions())
    if (a->isVisible()) shown.push_back(a->objectName());
  EXPECT_EQ(shown, (std::vector<QString>{"M_File", "M_Tools", "M_Help", "H_File"}));

  for (const char* hidden : {"M_Private", "Backup", "M_Project", "M_Case", "M_Library", "M_MOdel", "M_Output",
                             "M_ThermalLoads", "M_Result", "M_Tips", "M_Finans", "M_Leverant", "M_Kontaktpersoner",
                             "M_Support", "M_Window_types", "M_RenameProject", "mnuArmAwning", "mnuextBlind",
                             "mnuBeBlind", "mnuBeUnattached", "mnuInBlind", "mnuInUnattached",
                             "mnuBeSolarFilmOnGlas", "mnuInSolarfilOnGlas"})
    EXPECT_FALSE(f.Action(hidden)->isVisible()) << hidden;
  for (const char* visible : {"M_System", "M_EditSystemFile", "M_Modell", "M_SparaSystemFile", "M_ClimF",
                              "M_DownLoadClimatic", "M_MoveClimaticF", "M_DownLoad", "M_CloseTorve",
                              "M_BoundaryC", "m_UgTvalues", "M_E_simulation", "M_HelpInfo", "mnuAwning",
                              "mnuextPV", "BeVenetianBlind", "mnuInScreen"})
    EXPECT_TRUE(f.Action(visible)->isVisible()) << visible;

  // The device pop-up menus are not in the menu bar.
  for (QMenu* popup : {f.mnuShadeExt, f.mnuShadeBetween, f.mnuShadeInside})
    EXPECT_FALSE(f.menuBar()->actions().contains(popup->menuAction()));
  // The parent shows which pop-up menu an entry was created in, since these menus can't be reached
  // through the menu bar.
  EXPECT_EQ(f.mnuAwning->parent(), f.mnuShadeExt);
  EXPECT_EQ(f.mnuInUnattached->parent(), f.mnuShadeInside);
  // Members of a control array carry their index in the object name, and that index must match the
  // position in the array.
  EXPECT_EQ(f.findChild<QPushButton*>("gvalue(10)"), f.gvalue[10]);
}

// Values set before the window exists must be taken over when it is built, and values set
// afterwards must reach it at once.
TEST_F(StartFormTest, FollowsMainMenusBeforeAndAfterItIsBuilt) {
  // Set while no main window existed.
  MainMenus::SetChecked("mnuInScreen", true);
  MainMenus::SetText("M_File", QStringLiteral("File"));
  MainMenus::SetEnabled("M_Help", false);
  // The window is built here, after the three calls above, so the next three checks see only
  // stored values.
  StartForm& f = StartForm::Instance();
  EXPECT_TRUE(f.mnuInScreen->isChecked());
  EXPECT_EQ(f.M_File->title(), QStringLiteral("File"));
  EXPECT_FALSE(f.M_Help->menuAction()->isEnabled());

  // Later changes.
  MainMenus::SetChecked({"mnuInScreen"}, false);
  MainMenus::SetChecked("mnuAwning", true);
  // The names also reach widgets outside the menus. An array member is written with its index in
  // brackets, so "Frame1(2)" is Frame1[2].
  MainMenus::SetText("Frame1(2)", QStringLiteral("ENERGY"));
  MainMenus::SetToolTip("bGeometry", QStringLiteral("Room geometry"));
  // M_Help was disabled before the window was built, so this shows that a stored value can be
  // reversed later.
  MainMenus::SetEnabled({"M_Help", "ShadeBetween"}, true);
  MainMenus::SetEnabled("ShadeInside", false);
  MainMenus::SetCaption(QStringLiteral("TORVE-NVX (shade - temporar)"));
  MainMenus::SetVisible("Label2", true);
  EXPECT_FALSE(f.mnuInScreen->isChecked());
  EXPECT_TRUE(f.mnuAwning->isChecked());
  EXPECT_EQ(f.Frame1[2]->title(), QStringLiteral("ENERGY"));
  EXPECT_EQ(f.bGeometry->toolTip(), QStringLiteral("Room geometry"));
  EXPECT_TRUE(f.M_Help->menuAction()->isEnabled());
  EXPECT_TRUE(f.ShadeBetween->isEnabled());
  EXPECT_FALSE(f.ShadeInside->isEnabled());
  EXPECT_EQ(f.windowTitle(), QStringLiteral("TORVE-NVX (shade - temporar)"));
  // isHidden() tells whether the label itself was hidden. isVisible() would also depend on the
  // window being on screen.
  EXPECT_FALSE(f.Label2->isHidden());
}

TEST_F(StartFormTest, EveryEntryWithAFormFollowsMainMenus) {
  // Every device entry now has its form (the venetian blinds were the last
  // without one), so no entry is kept disabled for lack of a form.
  StartForm& f = StartForm::Instance();
  MainMenus::SetEnabled({"bGeometry", "BeVenetianBlind", "mnuInVenetBlind", "M_EditSystemFile"}, true);
  EXPECT_TRUE(f.bGeometry->isEnabled());
  EXPECT_TRUE(f.M_EditSystemFile->isEnabled());
  // M_Site is not among the names set above, so this checks the state it has after the reset.
  EXPECT_TRUE(f.M_Site->isEnabled());
  EXPECT_TRUE(f.BeVenetianBlind->isEnabled());
  EXPECT_TRUE(f.mnuInVenetBlind->isEnabled());
  // Disabling one of the two blinds must leave the other alone, since each entry follows its own
  // name.
  MainMenus::SetEnabled({"mnuInVenetBlind"}, false);
  EXPECT_FALSE(f.mnuInVenetBlind->isEnabled());
  EXPECT_TRUE(f.BeVenetianBlind->isEnabled());
}

TEST_F(StartFormTest, DeviceFormsOpenAtTenTenWithTheOwnerTheTableGives) {
  // The first name is the one the main window opens the form by. The fake behind it is recognised
  // in the script by its object name, "Fake1".
  StartForm::RegisterForm("Awning_PV", StartForm::FormEntry::Of<FakeForm<1>>());
  StartForm::RegisterForm("INScreen", StartForm::FormEntry::Of<FakeForm<2>>());
  StartForm& f = StartForm::Instance();
  // A plain widget placed by the same function gives the expected position, so the test doesn't
  // depend on how 10, 10 is turned into pixels.
  QWidget reference;
  TORVE1::PlaceFormAt(reference, 10, 10);
  bool sawPv = false, sawScreen = false;
  script().onModal("Fake1", [&](QDialog& d) {
    sawPv = true;
    // The two entries differ in their owner: the form behind mnuextPV belongs to the main window,
    // the one behind mnuInScreen has no parent.
    EXPECT_EQ(d.parentWidget(), &f);
    EXPECT_EQ(d.pos(), reference.pos());
  });
  script().onModal("Fake2", [&](QDialog& d) {
    sawScreen = true;
    EXPECT_EQ(d.parentWidget(), nullptr);
    EXPECT_EQ(d.pos(), reference.pos());
  });
  f.mnuextPV->trigger();
  f.mnuInScreen->trigger();
  // The flags prove that the handlers ran. Without them, a form that never opened would skip the
  // checks inside its handler unnoticed.
  EXPECT_TRUE(sawPv);
  EXPECT_TRUE(sawScreen);
  // The form is unloaded after it was shown, and a click leaves the mark alone.
  EXPECT_FALSE(FakeForm<1>::IsLoaded());
  EXPECT_FALSE(f.mnuextPV->isChecked());
}

TEST_F(StartFormTest, CalculationButtonStartsItsFormFreshEachTime) {
  StartForm::RegisterForm("F_Gvalue", StartForm::FormEntry::Of<FakeForm<3>>());
  StartForm& f = StartForm::Instance();
  FakeForm<3>::Load();  // left loaded by an earlier use
  // The load just above counted too, so the counter starts again from 0 and holds only what the
  // clicks cause.
  FakeForm<3>::loads = 0;
  QWidget reference;
  TORVE1::PlaceFormAt(reference, 10, 10);
  int shows = 0;
  auto check = [&](QDialog& d) {
    ++shows;
    EXPECT_EQ(d.pos(), reference.pos());
  };
  // One handler is queued for each of the two clicks.
  script().onModal("Fake3", check).onModal("Fake3", check);
  f.gvalue[10]->click();
  f.gvalue[10]->click();
  EXPECT_EQ(shows, 2);
  // Two clicks must give two loads. If the first click had reused the form left loaded, the count
  // would fall short of 2.
  EXPECT_EQ(FakeForm<3>::loads, 2);
}

// ---- State records ----------------------------------------------------------------

TEST_F(StartFormTest, StartUpResetKeepsOtherKindsAndWritesOneVentilatedLine) {
  // The first field is the kind of record. The six lines hold one record each of kinds 1, 2, 3,
  // 20, 54 and 77; the file name here is in capitals, while later tests write WSState.dat.
  writeLines(case_ / "WSSTATE.DAT", {"1, 3 , 2 ", "2, 1 , 1 , 2001 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "3, 180 ,1,1",
                                     "20,1, 0 , 200 ", "54,9,9,9,9,9,9,9,9,9,9,9,9", "77,kept"});
  StartForm& f = StartForm::Instance();
  f.GetWSSTATE();
  EXPECT_EQ(f.WindowType, 3);
  EXPECT_EQ(f.PaneCount, 2);
  // The product number is the fourth field of a kind 2 line: "2, 1 , 1 , 2001" gives 2001.
  EXPECT_EQ(f.Devices[0].productId, 2001);
  EXPECT_FLOAT_EQ(f.RoomWidth, 180);
  // A device with product number 0 gets no line when the state is saved, which is why six lines
  // become five.
  for (auto& d : f.Devices) d.productId = 0;
  f.RoomWidth = 250;
  // Differs from the old line of kind 54, so the saved line must come from this value and not from
  // the file.
  Shade::VentilatedWindow.facadeHeight = 3.5f;
  ASSERT_EQ(f.SaveWSSTATE(), 0);

  const auto lines = linesOf(case_ / "WSSTATE.DAT");
  // Has to stop the test on failure, because the lines are read by index below.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], WSState::WindowLine(3, 2));
  // The new width replaces 180, while the remaining fields of the line, "1,1", are kept.
  EXPECT_EQ(lines[1], "3, 250 ,1,1");
  EXPECT_EQ(lines[2], WSState::VentilatedWindowLine(Shade::VentilatedWindow));
  // rfind with position 0 is a test for a prefix: the line must be of kind 20, and the rest of it
  // is not compared.
  EXPECT_EQ(lines[3].rfind("20,", 0), 0u);
  EXPECT_EQ(lines[4], "77,kept");
  EXPECT_FALSE(fs::exists(case_ / "WSState.dat"));  // no twin file
}

// Reading without a state file leaves the window type 0 and carries no lines. Both writers then
// return -1 and must not create the file.
TEST_F(StartFormTest, WritersLeaveAMissingStateFileMissing) {
  StartForm& f = StartForm::Instance();
  f.GetWSSTATE();
  EXPECT_EQ(f.WindowType, 0);
  EXPECT_TRUE(f.CarriedLines.empty());
  EXPECT_EQ(f.SaveWSSTATE(), -1);
  EXPECT_EQ(f.SaveWSSTATE_ny(), -1);
  EXPECT_FALSE(fs::exists(WSState::FilePath(case_)));
}

// One state file and the snapshot it must lead to. `expected` is compared as whole library lines,
// and an empty list means that the old snapshot must be gone.
struct SnapshotCase {
  const char* name;
  std::vector<std::string> state;
  std::vector<std::string> expected;  // product ids of the snapshot lines; empty: no file
};

TEST_F(StartFormTest, SnapshotHoldsTheLinesOfTheActiveDevices) {
  // The third field is the product number that a device line refers to. Both device lines name
  // 2001, so the second line here is picked and 1003 and 3002 must stay out.
  const std::vector<std::string> library = {"1,3,1003,'A',16", "1,1,2001,'B',16", "3,3,3002,'C',16"};
  const std::string ext = "2, 1 , 1 , 2001 , 0 ,-1 , 0 ,0,0,0,0,0,0,0";
  const std::string in = "2, 3 , 3 , 2001 , 0 ,-1 , 0 ,0,0,0,0,0,0,0";
  const std::vector<SnapshotCase> cases = {
      {"one exterior device", {"1, 1 , 2 ", ext}, {"1,1,2001,'B',16"}},
      {"same product twice", {"1, 1 , 2 ", ext, in}, {"1,1,2001,'B',16", "1,1,2001,'B',16"}},
      {"no device", {"1, 1 , 2 ", "3, 250 ,1,1"}, {}},
  };
  StartForm& f = StartForm::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written again for each case, because fetching the snapshot back replaces the project's
    // library.
    writeLines(project_ / "Corvane.LIB", library);
    writeLines(case_ / "WSState.dat", c.state);
    // An old snapshot is in place beforehand, so the writer has to replace it, or remove it when
    // there is no active device.
    writeLines(case_ / "SolarShadingIndex.dat", {"old"});
    f.WriteSolarShadingIndex();
    if (c.expected.empty()) {
      EXPECT_FALSE(fs::exists(case_ / "SolarShadingIndex.dat"));
    } else {
      // The library line appears once for each device, so two devices with the same product give
      // it twice.
      EXPECT_EQ(linesOf(case_ / "SolarShadingIndex.dat"), c.expected);
      // Fetching it back makes it the project's library.
      writeLines(project_ / "Corvane.LIB", {"changed"});
      f.HämtaSolarShadingLine();
      EXPECT_EQ(linesOf(project_ / "Corvane.LIB"), c.expected);
    }
  }
  // Without a snapshot the project's library stays as it is.
  fs::remove(case_ / "SolarShadingIndex.dat");
  writeLines(project_ / "Corvane.LIB", library);
  f.HämtaSolarShadingLine();
  EXPECT_EQ(linesOf(project_ / "Corvane.LIB"), library);
}

// ---- Device check -------------------------------------------------------------

class DeviceCheckTest : public StartFormTest {
 protected:
  // Adds a supplier list and two small libraries to the project. In the test data the thousands of
  // a product number give its supplier: 1001 belongs to supplier 1 and 3002 to supplier 3.
  void SetUp() override {
    // Must come first: it creates the folders and sets the library path that the supplier list is
    // read from.
    StartFormTest::SetUp();
    // Suppliers 1 and 3 with their libraries in the project.
    writeLines(dir_ / "ZIZOZAR" / "ProgramText.Dat",
               {"1001,1,Alpha,,,", "1003,1,Gamma,,,"});
    // The supplier data is global and outlives a test, so it is emptied before the list is read.
    Shade::SupplierCount = 0;
    Shade::SupplierLibraries.clear();
    ASSERT_TRUE(Shade::ReadSupplierList());
    // The list is indexed by supplier number, so index 3 needs at least four entries. A failure
    // here also keeps the test body from running.
    ASSERT_GE(Shade::SupplierLibraries.size(), 4u);
    ASSERT_FALSE(Shade::SupplierLibraries[3].empty());
    writeLines(project_ / Shade::SupplierLibraries[1], {"1,1,1001,'A',16"});
    writeLines(project_ / Shade::SupplierLibraries[3], {"3,3,3002,'C',16"});
  }
};

TEST_F(DeviceCheckTest, AllProductsPresentChangesNothing) {
  const std::vector<std::string> state = {"1, 1 , 2 ", "2, 1 , 1 , 1001 , 0 ,-1 , 0 ,0,0,0,0,0,0,0",
                                          "2, 3 , 3 , 3002 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "3, 250 ,1,1"};
  writeLines(case_ / "WSState.dat", state);
  MainMenus::SetChecked({"mnuAwning", "mnuInVenetBlind"}, true);
  StartForm& f = StartForm::Instance();
  // The result is 1 when no device had to be removed and 0 when at least one was.
  EXPECT_EQ(f.CheckCorvaneLib(), 1);
  EXPECT_TRUE(script().shown().empty());
  EXPECT_TRUE(f.mnuAwning->isChecked());
  EXPECT_TRUE(f.mnuInVenetBlind->isChecked());
  // Same device lines, the others carried after them.
  const auto lines = linesOf(case_ / "WSState.dat");
  // The state file is rewritten even when nothing is removed: the device lines come first, and the
  // window line loses its trailing blank.
  EXPECT_EQ(lines, (std::vector<std::string>{state[1], state[2], "1, 1 , 2", state[3]}));
}

TEST_F(DeviceCheckTest, MissingProductOrLibraryRemovesTheDevice) {
  // Position 2: product gone from its library; position 3: supplier 2 has no library.
  writeLines(case_ / "WSState.dat", {"1, 1 , 3 ", "2, 5 , 2 , 3999 , 2 ,-1 , 0 ,0,0,0,0,0,0,0",
                                     "2, 3 , 3 , 2005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "3, 250 ,1,1"});
  MainMenus::SetChecked({"mnuBeScreen", "mnuInVenetBlind", "mnuAwning"}, true);
  StartForm& f = StartForm::Instance();
  // One message is expected for each of the two devices removed.
  script().answerMessage(Dialogs::vbOK).answerMessage(Dialogs::vbOK);
  EXPECT_EQ(f.CheckCorvaneLib(), 0);
  EXPECT_EQ(script().shown().size(), 2u);
  EXPECT_FALSE(f.mnuBeScreen->isChecked());
  EXPECT_FALSE(f.mnuInVenetBlind->isChecked());
  EXPECT_TRUE(f.mnuAwning->isChecked());  // another position
  // Both device lines are gone, and the other records keep their order.
  EXPECT_EQ(linesOf(case_ / "WSState.dat"), (std::vector<std::string>{"1, 1 , 3", "3, 250 ,1,1"}));
}

// A state file without device lines counts as a successful check: the result is 1 and no message
// appears.
TEST_F(DeviceCheckTest, CaseWithoutDevicesIsFine) {
  writeLines(case_ / "WSState.dat", {"1, 1 , 2 ", "3, 250 ,1,1"});
  EXPECT_EQ(StartForm::Instance().CheckCorvaneLib(), 1);
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(StartFormTest, EditionTextAndClimateAddress) {
  writeLines(dir_ / "ZIZOZAR" / "ProgramText.Dat", {"9,https://example.org/climate/"});
  const QString first = StartForm::ClimateDownloadAddress(2);
  EXPECT_TRUE(first.endsWith(QStringLiteral("Climates_EN.htm"))) << first.toStdString();
  // The order of these calls matters. Language 5 returns the address of the call before it, so it
  // gives the Swedish page only because language 1 was asked for last.
  EXPECT_TRUE(StartForm::ClimateDownloadAddress(1).endsWith(QStringLiteral("Climates_SV.htm")));
  // Any other language keeps the previous address.
  EXPECT_TRUE(StartForm::ClimateDownloadAddress(5).endsWith(QStringLiteral("Climates_SV.htm")));

  QString opened;
  // OpenUrl is a replaceable static function. It is put back right after the trigger, because the
  // replacement refers to the local `opened` and must not outlive this test.
  auto saved = StartForm::OpenUrl;
  StartForm::OpenUrl = [&](const QString& url) { opened = url; };
  TORVE1::LanguageIndex = 2;
  StartForm::Instance().M_DownLoadClimatic->trigger();
  StartForm::OpenUrl = saved;
  EXPECT_TRUE(opened.endsWith(QStringLiteral("Climates_EN.htm")));
}

}  // namespace

namespace {

// Runs the check on a delivered case, with two device elements added to its element file. Removing
// the exterior device must also take its elements out, while the interior device stays.
TEST_F(DeviceCheckTest, MissingExteriorProductRemovesItsElements) {
  // The base case's elements plus the two elements of an exterior awning.
  const fs::path base = fs::path(CORVANE_DELIVERED_DIR) / "PROJECT/shade/Base1";
  for (const auto& entry : fs::directory_iterator(base))
    fs::copy_file(entry.path(), case_ / entry.path().filename(), fs::copy_options::overwrite_existing);
  // Files starting with "Shades_" are left out so that the supplier libraries stay as SetUp wrote
  // them, without product 1005.
  for (const auto& entry : fs::directory_iterator(base.parent_path()))  // the project's libraries
    if (entry.is_regular_file() && entry.path().filename().string().rfind("Shades_", 0) != 0)
      fs::copy_file(entry.path(), project_ / entry.path().filename(), fs::copy_options::overwrite_existing);
  auto surface = linesOf(case_ / "SURFACE.INP");
  ASSERT_GE(surface.size(), 29u);
  // Attributes of the facade element above the window (element 22).
  const std::vector<std::string> facade(surface.begin() + 21 * 29 + 1, surface.begin() + 22 * 29);
  // Confirms that the slice above was taken from the intended element.
  ASSERT_EQ(surface[21 * 29], "Facup");
  for (const char* name : {"XAwnup", "XAwndown"}) {
    // The "X" in the name marks an element as belonging to a shading device. The removal finds it
    // by that letter.
    surface.push_back(name);
    surface.insert(surface.end(), facade.begin(), facade.end());
  }
  writeLines(case_ / "SURFACE.INP", surface);
  writeLines(case_ / "WSState.dat", {"1, 1 , 2 ", "2, 1 , 1 , 1005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0",
                                     "2, 3 , 3 , 3002 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "3, 250 ,1,1"});
  MainMenus::SetChecked({"mnuAwning", "mnuInVenetBlind"}, true);
  StartForm& f = StartForm::Instance();
  script().answerMessage(Dialogs::vbOK);
  EXPECT_EQ(f.CheckCorvaneLib(), 0);
  EXPECT_EQ(script().shown().size(), 1u);
  EXPECT_FALSE(f.mnuAwning->isChecked());
  EXPECT_TRUE(f.mnuInVenetBlind->isChecked());
  // No line at all may hold an "X", so this also relies on the delivered element file having none
  // of its own.
  for (const std::string& line : linesOf(case_ / "SURFACE.INP")) EXPECT_EQ(line.find('X'), std::string::npos) << line;
  // The check must not leave the element form loaded.
  EXPECT_FALSE(Surface::IsLoaded());
  EXPECT_EQ(linesOf(case_ / "WSState.dat"),
            (std::vector<std::string>{"2, 3 , 3 , 3002 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "1, 1 , 2", "3, 250 ,1,1"}));
}

// The removal as the device check did it through the element form: the
// first list entry holding an "X" removed by its name, again and again,
// then OK.
void removeThroughTheForm() {
  Surface& surface = Surface::Load();
  // The limit ends the loop even if a removal reports success but leaves its entry in the list.
  for (int guard = 0; guard < 1000; ++guard) {
    const int index = Shade::FindListIndex(*surface.SurfList, QStringLiteral("X"));
    if (index < 0) break;
    const QString entry = surface.SurfList->item(index)->text();
    // The name is the part after the bar. Without a bar, indexOf gives -1 and mid(0) takes the
    // whole text.
    const int bar = entry.indexOf(QLatin1Char('|'));
    // A refused removal would be refused again for the same entry, so the loop stops there and the
    // form goes on to OK.
    if (!surface.RemoveShade(entry.mid(bar + 1).trimmed())) break;
  }
  surface.Command1_Click();
  // OK may already have closed the form, so it is unloaded only if it is still there.
  if (Surface::IsLoaded()) Surface::Unload();
}

// Runs the removal twice from identical files, first through the element form and then through the
// device check, and expects the same files and the same messages. The form's result is the
// reference, so no expected file contents are written out here.
TEST_F(DeviceCheckTest, MissingExteriorProductRemovesItsElementsAsTheElementFormDid) {
  const fs::path base = fs::path(CORVANE_DELIVERED_DIR) / "PROJECT/shade/Base1";
  for (const char* name : {"Walls.Lib", "Wndtp.LIB", "MOVEINS.LIB"})
    fs::copy_file(base.parent_path() / name, project_ / name, fs::copy_options::overwrite_existing);
  const std::vector<std::string> room = linesOf(base / "SURFACE.INP");
  ASSERT_GE(room.size(), 22u * 29u);
  // Element `n` (1..) of the delivered room under another name, with
  // attribute lines replaced.
  const auto element = [&](int n, const std::string& name, std::vector<std::pair<int, std::string>> changes = {}) {
    std::vector<std::string> lines(room.begin() + (n - 1) * 29, room.begin() + n * 29);
    lines[0] = name;
    for (const auto& [attribute, text] : changes) lines[static_cast<std::size_t>(attribute)] = "\t" + text;
    return lines;
  };
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  const auto awning = join({element(22, "XAwnup"), element(22, "XAwndown")});
  struct Row {
    const char* what;
    std::optional<std::vector<std::string>> surface;  // nothing: no SURFACE.INP
    // Counts the boxes as the form shows them, repeats included, because each one needs an answer.
    int formBoxes;                                    // boxes the element form showed
  };
  const Row rows[] = {
      {"the room with an awning", join({room, awning}), 0},
      {"a device element first", join({element(22, "XAwnup"), room}), 0},
      {"the first element refused before the awning goes", join({element(1, room[0], {{2, "200"}}), awning}), 3},
      {"a construction the library lacks", join({element(1, room[0], {{15, "77"}}), awning}), 3},
      {"no element file", std::nullopt, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The first run changes the files, so both runs start by putting them back. SURFACE.INP is
    // deleted first so that the row without an element file really has none.
    const auto prepare = [&] {
      fs::remove(case_ / "SURFACE.INP");
      if (row.surface) writeLines(case_ / "SURFACE.INP", *row.surface);
      writeLines(case_ / "THERMAL.INP", {"------"});
      writeLines(case_ / "WSState.dat", {"1, 1 , 2 ", "2, 1 , 1 , 1005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "3, 250 ,1,1"});
    };
    prepare();
    for (int k = 0; k < row.formBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    // The script's record of shown boxes keeps growing over all rows, so the start of this run is
    // remembered.
    std::size_t from = script().shown().size();
    removeThroughTheForm();
    // The form shows a refusal again at OK; the check shows it once.
    const std::vector<Dialogs::ShownBox> formBoxes =
        testenv::withRepeatedRefusalsOnce(script().shown(), from, QString::fromLatin1(Surface::kCheckTitle));
    // The result is empty if the file is missing, so the comparison below also covers whether the
    // file exists.
    const auto formSurface = platform::readFile(case_ / "SURFACE.INP");
    const auto formThermal = platform::readFile(case_ / "THERMAL.INP");

    prepare();
    // The <= queues one answer more than the form's boxes, for the message of the device check
    // itself.
    for (std::size_t k = 0; k <= formBoxes.size(); ++k) script().answerMessage(Dialogs::vbOK);
    from = script().shown().size();
    EXPECT_EQ(StartForm::Instance().CheckCorvaneLib(), 0);
    EXPECT_FALSE(Surface::IsLoaded());
    EXPECT_EQ(platform::readFile(case_ / "SURFACE.INP"), formSurface);
    EXPECT_EQ(platform::readFile(case_ / "THERMAL.INP"), formThermal);
    // The element form's boxes, then the device check's own.
    ASSERT_EQ(script().shown().size() - from, formBoxes.size() + 1);
    for (std::size_t k = 0; k < formBoxes.size(); ++k) {
      const Dialogs::ShownBox& box = script().shown()[from + k];
      EXPECT_EQ(box.title, formBoxes[k].title);
      EXPECT_EQ(box.prompt, formBoxes[k].prompt);
      EXPECT_EQ(box.style, formBoxes[k].style);
    }
    // Rows with a refusal are left out, since their elements may remain. For them, agreeing with
    // the form's result is enough.
    if (row.formBoxes == 0 && row.surface) {
      // prepare() wrote exactly this text, so any other content shows that the removal changed
      // THERMAL.INP.
      EXPECT_NE(formThermal, std::optional<std::string>("------\r\n")) << "the engines are marked";
      for (const std::string& line : linesOf(case_ / "SURFACE.INP")) EXPECT_EQ(line.find('X'), std::string::npos);
    }
  }
}

}  // namespace
