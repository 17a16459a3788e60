// A freshly installed system folder in a temporary home, as `cmake --install`
// lays it out: the delivered tree (PROJECT, ZIZOZAR, the first-run marker 1), the
// built language table and climate files, the help pages, the forms'
// pictures, and the empty engine and comfort folders. HOME and the settings
// file point into the temporary folder.
#pragma once

#include "window/startform.h"
#include "window/startup.h"

#include "calc/geometry.h"
#include "climate/site.h"
#include "foundation/casedialogs.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/projectdialogs.h"
#include "foundation/settings.h"
#include "model/glasstypes.h"
#include "model/surface.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "setup/sysinit.h"
#include "shading/frame.h"

#include "scripted_fixture.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QEvent>

#include <filesystem>
#include <string>
#include <vector>

// Compares whole lines exactly: "base1 - x" is not found by asking for "base1", and an empty list
// gives false.
inline bool ContainsLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

// Each test starts from its own tree: SetUp points the environment at the temporary folder and
// calls freshTree, which a test may call again to undo damage it has done. The start-up under test
// keeps its state in static forms and globals, so unloadAll and the resets in freshTree matter as
// much as the files do.
class InstalledTreeTest : public ScriptedDialogTest {
 public:
  const std::filesystem::path& system() const { return system_; }
  std::filesystem::path project() const { return system_ / "PROJECT" / "shade"; }

  // A file that cannot be read gives an empty list and no failure of its own; callers notice it
  // when they compare the lines or index them with at().
  static std::vector<std::string> lines(const std::filesystem::path& file) {
    auto bytes = platform::readFile(file);
    return bytes ? platform::splitLines(*bytes) : std::vector<std::string>{};
  }
  // Rewrites the whole file with CRLF line ends. The ASSERT inside leaves just this helper, so
  // after a failed write the test is marked failed but runs on.
  static void appendLine(const std::filesystem::path& file, const std::string& line) {
    auto all = lines(file);
    all.push_back(line);
    ASSERT_TRUE(platform::writeFileAtomic(file, platform::joinLinesCrlf(all)));
  }
  // The base case gone from the project's list, and its folder no whole
  // case that the project's opening would list again.
  void dropBaseCase() {
    testenv::writeRaw(project() / "CASES.LIB", "other - x\r\n");
    if (const auto status = platform::resolve(project() / "Base1" / "THERMAL.INP"))
      std::filesystem::remove(*status);
  }

 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    // Taken before any start-up runs, so that TearDown can put back the folder the test program
    // was in.
    cwd_ = std::filesystem::current_path();
    env_.set("HOME", (dir_ / "home").string()).set("CORVANE_REGISTRY", (dir_ / "registry.ini").string());
    freshTree();
  }
  void TearDown() override {
    // The forms go first, while their files still exist. The working folder is set back before
    // dir_ is destroyed, which happens after TearDown, so the process is not left standing in a
    // deleted folder.
    unloadAll();
    Shade::SetProgramFolder({});
    std::filesystem::current_path(cwd_);
    ScriptedDialogTest::TearDown();
  }

  // Installs the tree afresh and forgets every state of an earlier start.
  void freshTree() {
    namespace fs = std::filesystem;
    // The forms of an earlier start must be gone before the tree under them is deleted.
    unloadAll();
    // Neither removal minds a missing target, so the first call from SetUp works the same as a
    // later one.
    fs::remove_all(dir_ / "home");
    fs::remove(dir_ / "registry.ini");
    system_ = dir_ / "home" / "Corvane";
    fs::create_directories(system_);
    const fs::path install = fs::path(CORVANE_DELIVERED_DIR);
    fs::copy(install, system_, fs::copy_options::recursive);
    fs::copy_file(fs::path(CORVANE_BINARY_DIR) / "Language.dat", system_ / "Language.dat");
    fs::create_directories(system_ / "Climate");
    for (const auto& file : fs::directory_iterator(fs::path(CORVANE_BINARY_DIR) / "Climate"))
      fs::copy_file(file.path(), system_ / "Climate" / file.path().filename());
    for (const char* help : {"help", "help_english"})
      fs::copy(fs::path(CORVANE_SOURCE_DIR) / "data" / help, system_ / help, fs::copy_options::recursive);
    fs::create_directories(system_ / "pictures");
    for (const auto& file : fs::directory_iterator(fs::path(CORVANE_SOURCE_DIR) / "data" / "pictures"))
      if (file.path().extension() == ".png") fs::copy_file(file.path(), system_ / "pictures" / file.path().filename());
    fs::create_directories(system_ / "VEDORA");
    fs::create_directories(system_ / "COMFORT");
    Shade::SetProgramFolder(system_);
    // These strings are globals that outlive a start. Left filled, they would let a later start
    // find its project or case through the paths of the one before.
    for (std::string* global : {&TORVE1::SystemPath, &TORVE1::LibraryPath, &TORVE1::EnginePath, &TORVE1::ComfortPath,
                                &TORVE1::LocalPath, &TORVE1::ProjectName, &TORVE1::ProjectPath, &TORVE1::CaseName,
                                &TORVE1::CaseHeadline, &TORVE1::CasePath})
      global->clear();
    Startup::ProgramCommandLine.clear();
    Startup::ProgramEnded = false;
    Startup::ProgramExitStatus = 0;
    MainMenus::Reset();
  }

  void unloadAll() {
    StartForm::Unload();
    StartForm::UnloadHook = nullptr;
    StartForm::ResizeHook = nullptr;
    SysInit::StartUpHook = nullptr;
    SysInit::Form::Unload();
    OpenProject::Unload();
    OpenCase::Unload();
    CopyCase::Unload();
    Site::Unload();
    Surface::Unload();
    Frame::Unload();
    Geometry::Unload();
    Geometry::TypedRoomWidth = 0;
    Glass_types::Unload();
    // Carries out deletions put off with deleteLater. No event loop runs between two starts, so
    // widgets waiting for deletion would otherwise still exist beside the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainMenus::Reset();
  }

  // Declared before env_, so it is destroyed after it: the folder still exists when the guard for
  // HOME and the settings path ends.
  testenv::TempDir dir_;
  testenv::EnvGuard env_;
  std::filesystem::path system_;
  std::filesystem::path cwd_;
};
