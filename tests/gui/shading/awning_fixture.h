// The window awning and Italian awning forms on a started front end over a
// fresh installed tree: the facade of the worked examples, a fabric of the
// examples' optics in the user's own library, and helpers to drive a form.
#pragma once

#include "pv_fixture.h"

#include "foundation/mainmenus.h"
#include "shading/awning.h"
#include "shading/iawning.h"

#include <QLabel>
#include <QPushButton>

#include <vector>

class AwningFormTest : public PvAwningTest {
 protected:
  void SetUp() override {
    PvAwningTest::SetUp();
    Iawning::ForgetKeptState();
    Awning::ForgetKeptState();
  }
  void TearDown() override {
    Iawning::Unload();
    Awning::Unload();
    Iawning::ForgetKeptState();
    Awning::ForgetKeptState();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PvAwningTest::TearDown();
  }

  // "OWleft" X 0, A 1.0, Z 0.8, b 1.5 and "Revleft" A 0.15 (X0 150, Y0 1000,
  // Z0 2300 mm); "Revdown" is 1.2 m wide in the base case (W 1200).
  void useExampleFacade() {
    setElement("OWleft", {{4, "0"}, {9, "1.0"}, {6, "0.8"}, {10, "1.5"}});
    setElement("Revleft", {{9, "0.15"}});
  }

  // Fabrics of the examples in the user's own library: transmittance 12,
  // absorptance 30, emittance 85, as an Italian awning (1004) and as a
  // window awning (1005).
  static constexpr int kItalianFabric = 1004;
  static constexpr int kWindowFabric = 1005;
  void addExampleFabrics() {
    const auto library = project() / "Shades_!My_sunshades.Lib";
    const std::string optics = " 16 , 12 , 0 , 30 , 0 , 58 , 0 , 15 , 85 , 12 , 0 , 30 , 0 , 58 , 0 , 15 , 85 ";
    appendLine(library, " 2 , 1 , 1004 , 2 , 2 ,'My Italian awning'," + optics);
    appendLine(library, " 1 , 1 , 1005 , 2 , 2 ,'My window awning'," + optics);
  }

  // Sets the geometry boxes in order (a, b, ...).
  template <class Form>
  static void setBoxes(Form& form, std::initializer_list<const char*> values) {
    std::size_t i = 0;
    for (const char* v : values) form.box.at(i++)->setText(QString::fromLatin1(v));
  }
  template <class Form>
  static std::vector<QString> boxTexts(Form& form) {
    std::vector<QString> texts;
    for (QLineEdit* b : form.box) texts.push_back(b->text());
    return texts;
  }
  template <class Form>
  static void apply(Form& form) {
    form.bOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The worked example of the Italian awning: a 40, b 120, c 10, d 5, e 20, f 30.
  void applyItalianExample() {
    Iawning& form = Iawning::Load();
    choose(form, "!My_sunshades", kItalianFabric);
    setBoxes(form, {"40", "120", "10", "5", "20", "30"});
    apply(form);
    ASSERT_FALSE(Iawning::IsLoaded());
  }
  // The worked example of the window awning: R 50, angle 90, c 10, d 5, e 20.
  void applyWindowExample() {
    Awning& form = Awning::Load();
    choose(form, "!My_sunshades", kWindowFabric);
    setBoxes(form, {"50", "90", "10", "5", "20"});
    apply(form);
    ASSERT_FALSE(Awning::IsLoaded());
  }

  // The device lines of the state file for the exterior position.
  int exteriorLines() const {
    int n = 0;
    for (const auto& line : stateLines()) {
      const auto fields = TORVE1::SplitFields(line, ',');
      n += TORVE1::SafeVal(TORVE1::FieldAt(fields, 0)) == 2.0 && TORVE1::SafeVal(TORVE1::FieldAt(fields, 2)) == 1.0;
    }
    return n;
  }

  // The files an Apply or Remove may write, to see that a refusal wrote none.
  struct Files {
    std::string surface, state, library, group;
    bool rollback = false;
    bool operator==(const Files&) const = default;
  };
  // Prints which of the files differ when a test compares two snapshots.
  friend void PrintTo(const Files& f, std::ostream* os) {
    *os << "{surface " << f.surface.size() << " bytes, state \"" << f.state << "\", own library "
        << f.library.size() << " bytes, group " << f.group.size() << " bytes, rollback copy "
        << (f.rollback ? "present" : "absent") << "}";
  }
  // After a refused Apply: every file as before the form opened, and the
  // rollback copy the opening took still there for a Cancel.
  void expectUnchangedSinceOpening(Files before) {
    Files after = files();
    EXPECT_TRUE(after.rollback) << "the rollback copy stays for a Cancel";
    before.rollback = after.rollback;
    EXPECT_EQ(after, before);
  }
  Files files() {
    return {testenv::readRaw(caseDir() / "SURFACE.INP"), testenv::readRaw(caseDir() / "WSState.dat"),
            testenv::readRaw(project() / "Shades_!My_sunshades.Lib"), testenv::readRaw(project() / "CorvaneGrp.Lib"),
            std::filesystem::exists(project() / "CorvaneGrpC.Lib")};
  }
};
