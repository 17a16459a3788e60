// The four fabric device forms on a started front end over a fresh installed
// tree, with the built window-properties library in the system folder, and
// helpers to shape the case's window state and drive a form.
#pragma once

#include "pv_fixture.h"

#include "foundation/mainmenus.h"
#include "shading/fabricform.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

class FabricFormTest : public PvAwningTest {
 protected:
  void SetUp() override {
    PvAwningTest::SetUp();
    std::filesystem::create_symlink(std::filesystem::path(CORVANE_BINARY_DIR) / "glazeprops" / "libglazeprops.so",
                                    system() / "libglazeprops.so");
    forget();
  }
  void TearDown() override {
    IScreen::Unload();
    IPLISSE::Unload();
    INScreen::Unload();
    INPlisse::Unload();
    forget();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PvAwningTest::TearDown();
  }
  static void forget() {
    IScreen::ForgetKeptState();
    IPLISSE::ForgetKeptState();
    INScreen::ForgetKeptState();
    INPlisse::ForgetKeptState();
  }

  // Products of the delivered library of Kelmora Textil.
  static constexpr int kBetweenScreen = 4001;
  static constexpr int kBetweenPleat = 4002;
  static constexpr int kInteriorScreen = 4004;
  static constexpr int kInteriorPleat = 4006;

  // The case's window: the delivered type with the given panes (1: type 2,
  // 2: type 1, 3: type 7) followed by the other lines, and the base case's
  // window size (which the window-properties library needs) after the
  // window line when they have none.
  void useWindow(int panes, const std::vector<std::string>& others = {}) {
    const int type = panes == 1 ? 2 : panes == 3 ? 7 : 1;
    std::vector<std::string> content = {"1, " + std::to_string(type) + " , " + std::to_string(panes) + " "};
    content.insert(content.end(), others.begin(), others.end());
    bool sized = false;
    for (const auto& line : others) sized = sized || line.rfind("3,", 0) == 0;
    if (!sized) content.insert(content.begin() + 1, "3, 250 ,1,1.3");
    writeState(content);
  }

  // Applies and lets the unloaded form go.
  template <class Form>
  static void apply(Form& form) {
    form.bOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::string stateBytes() const { return testenv::readRaw(caseDir() / "WSState.dat"); }
  std::vector<std::string> libraryLines() const { return lines(project() / "Corvane.LIB"); }
};
