// A started front end on a fresh installed tree (the working case made from
// base1) with the PV awning form at hand: helpers to reshape the facade,
// drive the form and read the case's files back.
#pragma once

#include "../mainwindow/startup_fixture.h"

#include "foundation/elementfile.h"
#include "foundation/shadedefs.h"
#include "language_table.h"
#include "platform/paths.h"
#include "shading/awning_pv.h"
#include "shading/veltranefabrics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <cstdint>
#include <map>
#include <optional>

class PvAwningTest : public InstalledTreeTest {
 protected:
  void SetUp() override {
    InstalledTreeTest::SetUp();
    StartForm::Load();
    ASSERT_EQ(Startup::LastStartUpProblem(), "");
    Awning_PV::ForgetKeptState();
    ShadeDefs::PVData = {0, 0};
  }
  void TearDown() override {
    Awning_PV::Unload();
    Veltranefabrics::Unload();
    Awning_PV::ForgetKeptState();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InstalledTreeTest::TearDown();
  }

  std::filesystem::path caseDir() const { return *platform::resolve(TORVE1::CasePath); }

  // Replaces the language table by one holding only these texts (both
  // language columns), so messages can be compared word for word.
  void useTexts(const std::map<int, std::string>& texts) {
    testenv::writeRaw(system() / "Language.dat", testenv::LanguageTableBytes(texts));
    ASSERT_TRUE(Shade::LoadLanguageFile(TORVE1::LanguageIndex));
  }

  // Sets attributes of an element of the working case (added when missing)
  // through the element form, and confirms it.
  void setElement(const char* name, const std::map<int, std::string>& attributes) {
    Surface& s = Surface::Load();
    if (!s.SelectElement(name)) {
      ASSERT_TRUE(s.AddShade(name));
      store(s, 9, "1");
      store(s, 10, "1");
    }
    for (const auto& [k, value] : attributes) store(s, k, value);
    ASSERT_TRUE(s.Command1_Click());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void store(Surface& s, int k, const std::string& value) {
    QLineEdit* box = nullptr;
    switch (k) {
      case 2: box = s.Zenith; break;
      case 4: box = s.X; break;
      case 5: box = s.Y; break;
      case 6: box = s.Z; break;
      case 9: box = s.A; break;
      case 10: box = s.B; break;
      case 16: box = s.M_AbsF; break;
      case 17: box = s.M_AbsB; break;
      case 18: box = s.M_EmmF; break;
      case 19: box = s.M_EmmB; break;
      default: FAIL() << "no box for attribute " << k;
    }
    box->setText(QString::fromStdString(value));
    s.DoSurfaceInput(box, k);
  }

  // The reveals of the worked example: "Revup" X 0.2, Y 1.0, Z 2.3 and
  // "Revdown" X 0.2, Z 0.8, A 1.2 (reference values 200, 1000, 2300 mm).
  void useExampleReveals() {
    setElement("Revup", {{4, "0.2"}, {5, "1.0"}, {6, "2.3"}});
    setElement("Revdown", {{4, "0.2"}, {6, "0.8"}, {9, "1.2"}});
  }

  // The element table as stored in the case's SURFACE.INP.
  struct Stored {
    TORVE1::ElementTable table;
    int count = 0;
    int find(const std::string& name) const {
      for (int i = 1; i <= count; ++i)
        if (table.names[static_cast<std::size_t>(i)] == name) return i;
      return 0;
    }
    int occurrences(const std::string& name) const {
      int n = 0;
      for (int i = 1; i <= count; ++i) n += table.names[static_cast<std::size_t>(i)] == name;
      return n;
    }
    double value(const std::string& name, int k) const {
      const int i = find(name);
      return i ? Shade::ParseDecimal(table.attributes[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]) : -1e9;
    }
    const std::string& text(const std::string& name, int k) const {
      return table.attributes[static_cast<std::size_t>(find(name))][static_cast<std::size_t>(k)];
    }
  };
  Stored stored() const {
    Stored s;
    TORVE1::ReadSurfaceInp(s.table, s.count, caseDir());
    return s;
  }

  std::vector<std::string> stateLines() const { return lines(caseDir() / "WSState.dat"); }
  void writeState(const std::vector<std::string>& content) {
    ASSERT_TRUE(platform::writeFileAtomic(caseDir() / "WSState.dat", platform::joinLinesCrlf(content)));
  }

  static Awning_PV& open() {
    Awning_PV& form = Awning_PV::Load();
    return form;
  }
  // Chooses the supplier entry containing `supplier` and the type with `id`
  // in a device form.
  template <class Form>
  static void choose(Form& form, const char* supplier, int id) {
    const int entry = form.Companies->findText(QString::fromLatin1(supplier), Qt::MatchContains);
    ASSERT_GE(entry, 0) << supplier;
    form.Companies->setCurrentIndex(entry);
    form.Companies_Click();
    const int type = form.cmbType->findText(QString::number(id), Qt::MatchStartsWith);
    ASSERT_GE(type, 0) << id;
    form.cmbType->setCurrentIndex(type);
    form.cmbType_Click();
  }
  static void setBoxes(Awning_PV& form, const char* a, const char* b, const char* c, const char* d) {
    form.box_a->setText(QString::fromLatin1(a));
    form.box_b->setText(QString::fromLatin1(b));
    form.box_c->setText(QString::fromLatin1(c));
    form.box_d->setText(QString::fromLatin1(d));
  }
  // Switches the extra panel as a click does; a height replaces the one proposed.
  static void setPanel(Awning_PV& form, bool on, const char* height = nullptr) {
    form.PVVal->setChecked(on);
    form.PVVal_Click();
    if (on && height) form.box_e->setText(QString::fromLatin1(height));
  }
  // Applies and lets the unloaded form go.
  static void apply(Awning_PV& form) {
    form.bOk_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The worked example: depth 100, tilt 30, side 10, height 5, panel 50,
  // the PV product 2007 of Varnolt Solskydd.
  void applyExample() {
    Awning_PV& form = open();
    choose(form, "Varnolt", 2007);
    setBoxes(form, "100", "30", "10", "5");
    setPanel(form, true, "50");
    apply(form);
    ASSERT_FALSE(Awning_PV::IsLoaded());
  }
};
