// A system folder for the control-schedule tests: ZIZOZAR as the library,
// selected-schedule and master-library folder, a working case with a
// WSState.dat, the built language table, a settings file of its own, and
// stand-ins for the labels of the detailed-calculation form.
#pragma once

#include "climate/controls.h"

#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/textfile.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QLabel>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace controltest {

namespace fs = std::filesystem;

inline const fs::path kDeliveredDefaultLibrary =
    fs::path(CORVANE_DELIVERED_DIR) / "ZIZOZAR" / "DTotControl.dat";

class ControlsTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    env_.set("CORVANE_REGISTRY", (dir / "registry.ini").string());
    saved_ = {TORVE1::LibraryPath, TORVE1::SchedulesAll, TORVE1::SchedulesSelected, TORVE1::CasePath};
    savedLanguage_ = TORVE1::LanguageIndex;
    TORVE1::ChooseSettingsKeys("");
    library = dir / "Corvane" / "ZIZOZAR";
    work = dir / "Corvane" / "PROJECT" / "shade" / "Temporar";
    fs::create_directories(library);
    fs::create_directories(work);
    TORVE1::LibraryPath = library.string();
    TORVE1::SchedulesAll = library.string();
    TORVE1::SchedulesSelected = library.string();
    TORVE1::CasePath = work.string();
    setLanguage(2);
    Controls::ResetLibrary(Controls::Library, false);
    Controls::EditState = -1;
    Controls::SkipStore = 0;
    Controls::CurrentSchedule.clear();
    Controls::CurrentSet.clear();
    detailed_ = std::make_unique<QWidget>();
    for (QLabel** label : {&labels.TYesNo, &labels.TColon, &labels.VWaTT, &labels.TVwatt, &labels.Cntrltext,
                           &labels.SchdName, &labels.SchdName2}) {
      *label = new QLabel(QStringLiteral("-"), detailed_.get());
      (*label)->setVisible(true);
    }
    Controls::DetailedForm = labels;
  }
  void TearDown() override {
    Controls::DetailedForm = {};
    detailed_.reset();
    Controls::ShowScheduleEditor = nullptr;
    TORVE1::LibraryPath = saved_[0];
    TORVE1::SchedulesAll = saved_[1];
    TORVE1::SchedulesSelected = saved_[2];
    TORVE1::CasePath = saved_[3];
    TORVE1::LanguageIndex = savedLanguage_;
    Shade::SetProgramFolder({});
    ScriptedDialogTest::TearDown();
  }

  void setLanguage(int language) {
    Shade::SetProgramFolder(CORVANE_BINARY_DIR);  // the built Language.dat
    ASSERT_TRUE(Shade::LoadLanguageFile(language)) << Shade::LastLanguageError();
    TORVE1::LanguageIndex = language;
  }
  static QString text(int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); }

  void writeState(const std::vector<std::string>& lines) {
    testenv::writeRaw(work / "WSState.dat", platform::joinLinesCrlf(lines));
  }
  std::vector<std::string> state() const { return testenv::readLines(work / "WSState.dat"); }
  // The delivered default library as the library of the test.
  void installDefaultLibrary() { fs::copy_file(kDeliveredDefaultLibrary, library / "TotControl.dat"); }
  fs::path controlFile() const { return library / "Control.dat"; }
  // The visibility a label would have on a shown form.
  static bool shown(const QLabel* label) { return !label->isHidden(); }

  testenv::TempDir dir;
  testenv::EnvGuard env_;
  fs::path library, work;
  Controls::DetailedLabels labels;

 private:
  std::vector<std::string> saved_;
  int savedLanguage_ = 0;
  std::unique_ptr<QWidget> detailed_;
};

}  // namespace controltest
