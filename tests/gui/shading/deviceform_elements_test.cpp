// The device forms' Apply and Remove on the element form's editor: every
// exterior device kind applied, changed and removed, one device replacing
// another, a refused element and a device on a changed room, each run once
// on the element form itself (the reference) and once as the forms run now,
// comparing every file of the project, the menu marks, the PV area and
// every message shown (title and text, in order) byte for byte.
#include "exterior_fixture.h"
#include "project_tree.h"
#include "form_elements.h"

#include "platform/textfile.h"

#include <functional>
#include <map>

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;

namespace {

// The device forms' element table as it was: the element form unloaded and
// loaded again whenever a form takes a table (the forms reloaded it at their
// opening, and after a refusal the next Apply loaded it from the case).
std::unique_ptr<Shade::DeviceElements> formElements() {
  Surface::Unload();
  return std::make_unique<FormElements>();
}

using devicetests::kMenuEntries;
using devicetests::restoreTree;
using devicetests::Tree;
using devicetests::treeFiles;

class DeviceFormElements : public ExteriorFormTest {
 protected:
  void SetUp() override {
    ExteriorFormTest::SetUp();
    addExampleFabrics();
    useExampleFacade();
    useExampleReveals();
  }
  void TearDown() override {
    ShadingDeviceForm::SetElementSource({});
    Awning_PV::Unload();
    ExteriorFormTest::TearDown();
  }
  static void forgetAll() {
    forget();
    Awning::ForgetKeptState();
    Iawning::ForgetKeptState();
    Awning_PV::ForgetKeptState();
  }
  static void unloadAll() {
    Awning::Unload();
    Iawning::Unload();
    Awning_PV::Unload();
    Facadeblind::Unload();
    Fixblind::Unload();
    Screen::Unload();
    Shutter::Unload();
    Surface::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Each form opened, its product chosen and its boxes set, ready to apply.
  Awning& windowAwning(const char* valance) {
    Awning& f = Awning::Load();
    choose(f, "!My_sunshades", kWindowFabric);
    setBoxes(f, {"50", "90", "10", "5", valance});
    return f;
  }
  Iawning& italianAwning(const char* valance) {
    Iawning& f = Iawning::Load();
    choose(f, "!My_sunshades", kItalianFabric);
    setBoxes(f, {"40", "120", "10", "5", valance, "30"});
    return f;
  }
  Facadeblind& facadeBlind(bool control) {
    Facadeblind& f = Facadeblind::Load();
    choose(f, "!My_sunshades", kBlind);
    f.box_c->setText("45");
    f.Option1[control ? 0 : 1]->setChecked(true);
    f.SOA->setText("10");
    return f;
  }
  Fixblind& fixedScreen(const char* e, bool strip) {
    Fixblind& f = Fixblind::Load();
    choose(f, "!My_sunshades", kLouvre);
    setBoxes(f, {"5", "10", "0", "60", e});
    f.PVShare->setText("50");
    f.Chkkappa->setChecked(strip);
    return f;
  }
  Screen& screen() {
    Screen& f = Screen::Load();
    choose(f, "!My_sunshades", kFabric);
    return f;
  }
  Shutter& shutter() {
    Shutter& f = Shutter::Load();
    choose(f, "!My_sunshades", kShutter);
    return f;
  }
  Awning_PV& pvAwning(const char* panel) {
    Awning_PV& f = Awning_PV::Load();
    choose(f, "Varnolt", 2007);
    f.box_a->setText("100");
    f.box_b->setText("30");
    f.box_c->setText("10");
    f.box_d->setText("5");
    f.PVVal->setChecked(panel != nullptr);
    f.PVVal_Click();
    if (panel) f.box_e->setText(QString::fromLatin1(panel));
    return f;
  }
  // Apply and Remove that go through (the form unloads) or are refused (it
  // stays open); the project's files are recorded after each.
  template <class Form>
  void applied(Form& form, bool through = true) {
    const std::string name = form.objectName().toStdString();
    press(form);
    EXPECT_EQ(Form::IsLoaded(), !through) << name << " applied";
    steps_.push_back(treeFiles(project()));
  }
  template <class Form>
  void refused(Form& form) {
    applied(form, false);
  }
  template <class Form>
  void removed(Form& form, bool through = true) {
    const std::string name = form.objectName().toStdString();
    remove(form);
    EXPECT_EQ(Form::IsLoaded(), !through) << name << " removed";
    steps_.push_back(treeFiles(project()));
  }

  // SURFACE.INP's first element with `value` for `attribute`; gives the file
  // as it was.
  std::string spoilFirstElement(int attribute, const char* value) {
    const fs::path file = caseDir() / "SURFACE.INP";
    const std::string kept = testenv::readRaw(file);
    std::vector<std::string> lines = platform::splitLines(kept);
    lines.at(static_cast<std::size_t>(attribute)) = std::string("\t") + value;
    testenv::writeRaw(file, platform::joinLinesCrlf(lines));
    return kept;
  }
  void putBack(const std::string& surface) { testenv::writeRaw(caseDir() / "SURFACE.INP", surface); }

  // What one run left: every file of the project, the menu marks, the PV
  // area, and the messages shown.
  struct Result {
    std::vector<Tree> steps;  // after each Apply and Remove
    Tree files;
    std::vector<bool> marks;
    std::array<double, 2> pvData{};
    std::vector<std::pair<QString, QString>> messages;
  };
  std::vector<Tree> steps_;
  Result runOnce(const std::function<void()>& run, int boxes) {
    for (int k = 0; k < boxes; ++k) script().answerMessage(Dialogs::vbOK);
    const std::size_t from = script().shown().size();
    steps_.clear();
    run();
    unloadAll();
    Result r;
    r.steps = std::move(steps_);
    r.files = treeFiles(project());
    for (const char* entry : kMenuEntries) r.marks.push_back(MainMenus::Checked(entry).value_or(false));
    r.pvData = {ShadeDefs::PVData[0], ShadeDefs::PVData[1]};
    for (std::size_t k = from; k < script().shown().size(); ++k)
      r.messages.emplace_back(script().shown()[k].title, script().shown()[k].prompt);
    return r;
  }
};

TEST_F(DeviceFormElements, ApplyAndRemoveOnTheEditorWriteWhatTheyWroteOnTheElementForm) {
  struct Row {
    const char* what;
    std::function<void()> run;
    int boxes;  // message boxes shown
  };
  const Row rows[] = {
      {"window awning with valance, valance dropped, removed",
       [&] {
         applied(windowAwning("20"));
         applied(windowAwning("0"));
         removed(Awning::Load());
       },
       0},
      {"Italian awning with valance, removed",
       [&] {
         applied(italianAwning("20"));
         applied(italianAwning("0"));
         removed(Iawning::Load());
       },
       0},
      {"facade blind with and without slat control, removed",
       [&] {
         applied(facadeBlind(true));
         applied(facadeBlind(false));
         removed(Facadeblind::Load());
       },
       0},
      {"fixed screen with front strip, without, removed",
       [&] {
         applied(fixedScreen("30", true));
         applied(fixedScreen("45", false));
         removed(Fixblind::Load());
       },
       0},
      {"screen applied, removed",
       [&] {
         applied(screen());
         removed(Screen::Load());
       },
       0},
      {"shutter applied over an awning, removed",
       [&] {
         applied(windowAwning("20"));
         applied(shutter());
         removed(Shutter::Load());
       },
       0},
      {"PV awning with panel, without, removed",
       [&] {
         applied(pvAwning("50"));
         applied(pvAwning(nullptr));
         removed(Awning_PV::Load());
       },
       0},
      {"each device replacing the one before",
       [&] {
         applied(windowAwning("20"));
         applied(italianAwning("20"));
         applied(facadeBlind(false));
         applied(fixedScreen("30", true));
         applied(screen());
         applied(pvAwning("50"));
         applied(windowAwning("0"));
       },
       0},
      {"a device on a changed room, read back and applied again",
       [&] {
         applied(windowAwning("20"));
         setElement("OWleft", {{CornerX, "0"}, {DimA, "1.2"}, {DimB, "1.4"}, {CornerZ, "0.9"}});
         setElement("Revleft", {{DimA, "0.2"}});
         Awning& awning = Awning::Load();
         awning.box_c->setText("12");
         applied(awning);
         applied(pvAwning("50"));
         setElement("Revup", {{CornerX, "0.25"}, {CornerY, "1.2"}, {CornerZ, "2.3"}});
         setElement("Revdown", {{CornerX, "0.25"}, {CornerZ, "0.9"}, {DimA, "1.1"}});
         Awning_PV& pv = Awning_PV::Load();
         pv.box_c->setText("12");
         applied(pv);
         removed(Awning_PV::Load());
       },
       0},
      {"element 1 refused as read: every Apply refused",
       [&] {
         spoilFirstElement(CornerX, "5000");
         refused(windowAwning("20"));
         unloadAll();
         refused(italianAwning("20"));
         unloadAll();
         refused(facadeBlind(true));
         unloadAll();
         refused(fixedScreen("30", true));
         unloadAll();
         refused(screen());
         unloadAll();
         refused(shutter());
         unloadAll();
         refused(pvAwning("50"));
       },
       // The file's problem at each opening (the shutter's at its Apply),
       // then the refusal.
       14},
      {"element 1 refused as read: Remove refused",
       [&] {
         applied(windowAwning("20"));
         const std::string surface = spoilFirstElement(ZenithAngle, "200");
         removed(Awning::Load(), false);
         unloadAll();
         putBack(surface);
         applied(pvAwning("50"));
         spoilFirstElement(ZenithAngle, "200");
         removed(Awning_PV::Load(), false);
       },
       4},
      {"a second Apply after a refusal reads the case again",
       [&] {
         const std::string surface = spoilFirstElement(CornerX, "5000");
         Awning& f = windowAwning("20");
         refused(f);
         putBack(surface);
         applied(f);
       },
       2},
      {"a library number the element form does not list",
       [&] {
         spoilFirstElement(MainConstruction, "");
         spoilFirstElement(MainWindowType, "77");
         applied(windowAwning("20"));
         applied(pvAwning("50"));
         applied(shutter());
         removed(Shutter::Load());
       },
       // At each showing of the first element: the two openings, the
       // shutter's Apply reading the case, and after each of the four
       // removals of the device before.
       7},
  };
  const Tree delivered = treeFiles(project());
  std::vector<bool> deliveredMarks;
  for (const char* entry : kMenuEntries) deliveredMarks.push_back(MainMenus::Checked(entry).value_or(false));
  auto start = [&] {
    unloadAll();
    forgetAll();
    restoreTree(project(), delivered);
    for (std::size_t k = 0; k < std::size(kMenuEntries); ++k) MainMenus::SetChecked(kMenuEntries[k], deliveredMarks[k]);
    ShadeDefs::PVData = {0, 0};
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    start();
    ShadingDeviceForm::SetElementSource(formElements);
    const Result onTheForm = runOnce(row.run, row.boxes);
    ShadingDeviceForm::SetElementSource({});
    std::string shown;
    for (const auto& [title, text] : onTheForm.messages)
      shown += "[" + title.toStdString() + "] " + text.toStdString() + "\n";
    ASSERT_EQ(onTheForm.messages.size(), static_cast<std::size_t>(row.boxes)) << shown;
    EXPECT_NE(onTheForm.files, delivered) << "the row leaves the project changed";

    start();
    const Result onTheEditor = runOnce(row.run, row.boxes);
    EXPECT_FALSE(Surface::IsLoaded());
    EXPECT_EQ(onTheEditor.messages, onTheForm.messages) << shown;
    EXPECT_EQ(onTheEditor.marks, onTheForm.marks);
    EXPECT_EQ(onTheEditor.pvData, onTheForm.pvData);
    for (const auto& [name, bytes] : onTheForm.files) {
      const auto it = onTheEditor.files.find(name);
      EXPECT_TRUE(it != onTheEditor.files.end() && it->second == bytes) << name;
    }
    EXPECT_EQ(onTheEditor.files.size(), onTheForm.files.size());
    ASSERT_EQ(onTheEditor.steps.size(), onTheForm.steps.size());
    for (std::size_t k = 0; k < onTheForm.steps.size(); ++k)
      EXPECT_TRUE(onTheEditor.steps[k] == onTheForm.steps[k]) << "files after step " << k + 1;
  }
}

}  // namespace
