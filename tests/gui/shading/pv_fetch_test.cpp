// Fetching a saved model rebuilds its PV awning as the form's opening and
// Apply do; the procedure that does it without the form against the form
// itself loaded hidden with its Apply pressed.
#include "pv_fixture.h"
#include "project_tree.h"

#include "foundation/mainmenus.h"
#include "platform/textfile.h"
#include "window/models.h"

#include <functional>

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;

namespace {

class PvFetchTest : public PvAwningTest {
 protected:
  // Saves the working case as the model `name` (its folder and case-list line).
  void saveModel(const std::string& name) {
    const fs::path model = project() / name;
    fs::copy(caseDir(), model, fs::copy_options::recursive);
    appendLine(project() / "CASES.LIB", name + " - " + name);
  }
  void fetch(const std::string& name) {
    script().onModal(QStringLiteral("CopyCase2"), [name](QDialog& dialog) {
      auto& fetch = static_cast<CopyCase2&>(dialog);
      const auto found = fetch.CaseList->findItems(QString::fromStdString(name), Qt::MatchStartsWith);
      ASSERT_EQ(found.size(), 1);
      fetch.CaseList->setCurrentItem(found.front());
      fetch.Command1_Click();
    });
    StartForm::Instance().M_HamtaSystemFile_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Edits one attribute of a model's element file.
  static void editModelElement(const fs::path& model, const std::string& element, int k, const std::string& value) {
    TORVE1::ElementTable table;
    int count = 0;
    TORVE1::ReadSurfaceInp(table, count, model);
    bool found = false;
    for (int i = 1; i <= count; ++i) {
      if (table.names[static_cast<std::size_t>(i)] != element) continue;
      table.attributes[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = value;
      found = true;
    }
    ASSERT_TRUE(found) << element;
    ASSERT_TRUE(TORVE1::WriteSurfaceInp(table, model));
  }
};

TEST_F(PvFetchTest, ModelWithPvAwningIsBuiltAgain) {
  useExampleReveals();
  applyExample();
  saveModel("pvroom");
  const fs::path model = project() / "pvroom";
  // The model's files as an older program may have left them: a damaged
  // plate, the state line in another layout with its own PV data, and an
  // active library without the product.
  editModelElement(model, "XPVup", MainEmmFront, "50");
  editModelElement(model, "XPVdown", CornerX, "9");
  ASSERT_TRUE(platform::writeFileAtomic(
      model / "WSState.dat",
      platform::joinLinesCrlf({"1,1,2", "2,6,1,2007,0,-1,1,0.125,0.0005,0,0,0,0,0", "3, 250 ,1,1"})));
  testenv::writeRaw(project() / "Corvane.LIB", "");
  // The working case meanwhile without any device.
  Surface& s = Surface::Load();
  ASSERT_TRUE(s.RemoveShade("XPVup"));
  ASSERT_TRUE(s.RemoveShade("XPVdown"));
  ASSERT_TRUE(s.Command1_Click());
  MainMenus::SetChecked("mnuextPV", false);
  ShadeDefs::PVData = {0, 0};

  fetch("pvroom");

  EXPECT_FALSE(Awning_PV::IsLoaded()) << "the action unloads the form";
  const Stored e = stored();
  EXPECT_EQ(e.occurrences("XPVup"), 1);
  EXPECT_EQ(e.occurrences("XPVdown"), 1);
  // Geometry read back from the model and written again; the optics come
  // from the product (emittance 88, not the damaged 50).
  EXPECT_NEAR(e.value("XPVup", CornerX), 0.7, 1e-9);
  EXPECT_NEAR(e.value("XPVup", CornerZ), 1.48397459621556, 1e-9);
  EXPECT_NEAR(e.value("XPVup", ZenithAngle), 60, 1e-9);
  EXPECT_NEAR(e.value("XPVup", MainEmmFront), 88, 1e-9);
  EXPECT_NEAR(e.value("XPVdown", CornerX), 0.2, 1e-9) << "the panel stands in the plane of the lower reveal again";
  EXPECT_NEAR(e.value("XPVdown", DimB), 0.5, 1e-9);
  EXPECT_NEAR(ShadeDefs::PVData[0], 2.1, 1e-12);
  // The device line with the model's PV data (the main window's device
  // check rewrites the file after the form, so the values are compared).
  const WSState::Contents state = WSState::Read(caseDir(), WSState::KindSet{1, 2});
  EXPECT_EQ(state.windowType, 1);
  const WSState::DeviceRecord& pv = state.device(1);
  EXPECT_EQ(pv.kind, 6);
  EXPECT_EQ(pv.productId, 2007);
  EXPECT_EQ(pv.pvFlag, 1);
  EXPECT_FLOAT_EQ(pv.pvEfficiency, 0.125f);
  EXPECT_FLOAT_EQ(pv.pvTempDependence, 0.0005f);
  // The project's shading library holds the product again.
  int productLines = 0;
  for (const auto& line : lines(project() / "Corvane.LIB")) {
    Shade::ShadeType type;
    productLines += Shade::ParseShadeType(line, type) && type.Id == 2007;
  }
  EXPECT_EQ(productLines, 1);
  EXPECT_TRUE(MainMenus::Checked("mnuextPV").value_or(false));
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib"));
}

TEST_F(PvFetchTest, ModelWithoutPvAwningDoesNotRunTheForm) {
  // A model with a stray panel element but no plate.
  setElement("XPVdown", {{4, "9"}});
  saveModel("plain");
  ShadeDefs::PVData = {-1, -1};
  fetch("plain");
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib")) << "the form was never opened";
  EXPECT_EQ(ShadeDefs::PVData[1], -1);
  const Stored e = stored();
  EXPECT_NEAR(e.value("XPVdown", CornerX), 9, 1e-12);
  EXPECT_EQ(e.find("XPVup"), 0);
  EXPECT_FALSE(MainMenus::Checked("mnuextPV").value_or(false));
}

using devicetests::kMenuEntries;
using devicetests::restoreTree;
using devicetests::Tree;
using devicetests::treeFiles;

// What the form keeps for its next opening and the settings its opening
// leaves, in a form that compares.
struct Kept {
  bool formChanged = false;
  std::vector<std::string> layers;
  std::vector<int> types;
  std::vector<std::string> keptLines;
  std::vector<QString> functionNames;
  std::vector<double> numbers;
  std::string activeWindow;
  std::string library;
  int productCount = 0;
  int newTypeMode = 0;
  QString guard, classSuffix;
  std::string classFile;
  bool operator==(const Kept&) const = default;
};
Kept kept() {
  const DeviceFormState& st = Awning_PV::KeptState();
  Kept k;
  k.formChanged = st.FormChanged;
  for (int p = 1; p <= 3; ++p) {
    const LayerRecord& r = st.layer(p);
    k.layers.push_back(std::to_string(r.productId) + "," + std::to_string(r.kind) + "," + std::to_string(r.position) +
                       "," + std::to_string(r.pvFlag) + "," + std::to_string(r.pvEfficiency) + "," +
                       std::to_string(r.pvTempDependence) + "," + r.Name + "," + std::to_string(r.SlatWidth));
  }
  for (const Shade::ShadeType& type : st.ShadeTypes) k.types.push_back(type.Id);
  k.keptLines = st.KeptLines;
  k.functionNames.assign(st.FunctionNames.begin(), st.FunctionNames.end());
  k.numbers = {st.X0, st.Y0, st.Z0, st.W, st.TypeOptics[0], st.TypeOptics[1], st.TypeOptics[2],
               static_cast<double>(st.AllShadeTypes.size()), static_cast<double>(st.VentilatedGap)};
  k.activeWindow = std::to_string(st.ActiveWindowId) + "," + std::to_string(st.ActiveWindowPanes) + "," +
                   st.ActiveWindowName + "," + std::to_string(st.ActiveWindowGap);
  k.library = Shade::CurrentLibrary;
  k.productCount = Shade::CurrentProductCount;
  k.newTypeMode = ShadeDefs::NewTypeMode;
  k.guard = ShadeDefs::ComboTextGuard;
  k.classSuffix = ShadeDefs::FabricClassSuffix;
  k.classFile = ShadeDefs::FabricClassFile;
  return k;
}

class PvRebuildTest : public PvFetchTest {
 protected:
  // SURFACE.INP's first element with `value` for `attribute`.
  void spoilFirstElement(int attribute, const char* value) {
    const fs::path file = caseDir() / "SURFACE.INP";
    std::vector<std::string> lines = platform::splitLines(testenv::readRaw(file));
    lines.at(static_cast<std::size_t>(attribute)) = std::string("\t") + value;
    testenv::writeRaw(file, platform::joinLinesCrlf(lines));
  }
  // Edits one attribute of an element of the working case's file.
  void editElement(const std::string& element, int k, const std::string& value) {
    editModelElement(caseDir(), element, k, value);
  }

  // What one rebuild left: every file of the project, the menu marks, the
  // PV data, the messages shown, what the form keeps, and what its next
  // opening shows in its boxes.
  struct Result {
    bool applied = false;
    Tree files;
    std::vector<bool> marks;
    std::array<double, 2> pvData{};
    std::vector<std::pair<QString, QString>> messages;
    Kept kept;
    PvAwning::Values reopened;
    bool reopenedChanged = false;
  };
  Result runOnce(const std::function<bool()>& rebuild, int boxes, int reopenBoxes) {
    for (int k = 0; k < boxes; ++k) script().answerMessage(Dialogs::vbOK);
    const std::size_t from = script().shown().size();
    Result r;
    r.applied = rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    r.files = treeFiles(project());
    for (const char* entry : kMenuEntries) r.marks.push_back(MainMenus::Checked(entry).value_or(false));
    r.pvData = {ShadeDefs::PVData[0], ShadeDefs::PVData[1]};
    for (std::size_t k = from; k < script().shown().size(); ++k)
      r.messages.emplace_back(script().shown()[k].title, script().shown()[k].prompt);
    r.kept = kept();
    // The next opening.
    for (int k = 0; k < reopenBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    Awning_PV& form = Awning_PV::Load();
    r.reopened = form.BoxValues();
    r.reopenedChanged = form.State().FormChanged;
    form.bCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return r;
  }
};

TEST_F(PvRebuildTest, TheProcedureDoesWhatTheHiddenFormsOpeningAndApplyDid) {
  struct Row {
    const char* what;
    std::function<void()> prepare;  // the working case as a fetch leaves it before the rebuild
    int boxes;                      // message boxes shown
    bool applied;
    int reopenBoxes = 0;  // message boxes the next opening shows
  };
  const Row rows[] = {
      {"a PV awning on the model's room, as an older program left it",
       [&] {
         editElement("XPVup", MainEmmFront, "50");
         editElement("XPVdown", CornerX, "9");
         writeState({"1,1,2", "2,6,1,2007,0,-1,1,0.125,0.0005,0,0,0,0,0", "3, 250 ,1,1"});
         testenv::writeRaw(project() / "Corvane.LIB", "");
       },
       0, true},
      {"a PV awning on a changed room, its line without PV data",
       [&] {
         setElement("Revup", {{CornerX, "0.25"}, {CornerY, "1.2"}, {CornerZ, "2.35"}});
         setElement("Revdown", {{CornerX, "0.25"}, {CornerZ, "0.9"}, {DimA, "1.1"}});
         writeState({"1,1,2", "2,6,1,2007,0,-1,0,0,0,0,0,0,0,0"});
       },
       0, true},
      {"a PV awning without its extra panel, its plate damaged",
       [&] {
         Surface& s = Surface::Load();
         ASSERT_TRUE(s.RemoveShade("XPVdown"));
         ASSERT_TRUE(s.Command1_Click());
         Surface::Unload();
         editElement("XPVup", MainAbsFront, "3");
       },
       0, true},
      // The height read back in millimetres shows as "4.8" cm, which the
      // check of whole centimetres refuses.
      {"a plate tilted by a fraction of a degree", [&] { editElement("XPVup", ZenithAngle, "45.6"); }, 1, false},
      {"a PV type the library lacks",
       [&] { writeState({"1,1,2", "2,6,1,2099,0,-1,1,0.15,0.004,0,0,0,0,0"}); }, 1, false},
      // The case's supplier is no longer offered: the first supplier's
      // library, which holds no PV type.
      {"the supplier library missing",
       [&] {
         for (const auto& entry : fs::directory_iterator(project()))
           if (entry.path().filename().string().find("Varnolt") != std::string::npos) fs::remove(entry.path());
       },
       1, false},
      // The user's library is offered first and is gone too: the opening
      // tells so, then the check refuses.
      {"no supplier library at all",
       [&] {
         for (const auto& entry : fs::directory_iterator(project())) {
           const std::string name = entry.path().filename().string();
           if (name.find("Varnolt") != std::string::npos || name.find("!My_sunshades") != std::string::npos)
             fs::remove(entry.path());
         }
       },
       2, false, 1},
      // The element file's problem as it is read, then the refusal.
      {"a refused element", [&] { spoilFirstElement(CornerX, "5000"); }, 2, false, 1},
      {"a case without the PV awning, its PV line kept",
       [&] {
         Surface& s = Surface::Load();
         ASSERT_TRUE(s.RemoveShade("XPVup"));
         ASSERT_TRUE(s.RemoveShade("XPVdown"));
         ASSERT_TRUE(s.Command1_Click());
         Surface::Unload();
       },
       1, false},
      {"a case without any exterior device",
       [&] {
         Surface& s = Surface::Load();
         ASSERT_TRUE(s.RemoveShade("XPVup"));
         ASSERT_TRUE(s.RemoveShade("XPVdown"));
         ASSERT_TRUE(s.Command1_Click());
         Surface::Unload();
         writeState({"1,1,2"});
       },
       0, false},
  };
  useExampleReveals();
  applyExample();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const Tree applied = treeFiles(project());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    restoreTree(project(), applied);
    row.prepare();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const Tree before = treeFiles(project());
    Awning_PV::ForgetKeptState();
    const Kept keptBefore = kept();
    // As the fetch's menu step leaves the marks.
    auto start = [&] {
      restoreTree(project(), before);
      Awning_PV::ForgetKeptState();
      for (const char* entry : kMenuEntries) MainMenus::SetChecked(entry, false);
      MainMenus::SetChecked("mnuextPV", true);
      ShadeDefs::PVData = {-1, -1};
      Shade::CurrentLibrary = keptBefore.library;
      Shade::CurrentProductCount = keptBefore.productCount;
      ShadeDefs::NewTypeMode = 1;
      ShadeDefs::ComboTextGuard = QStringLiteral("guard");
      ShadeDefs::FabricClassSuffix = QStringLiteral("suffix");
      ShadeDefs::FabricClassFile = "class file";
    };

    start();
    const Result onTheForm = runOnce(
        [] {
          Awning_PV::Load();
          if (Awning_PV* form = Awning_PV::Loaded()) form->bOk_Click();
          Awning_PV::Unload();
          return false;
        },
        row.boxes, row.reopenBoxes);
    std::string shown;
    for (const auto& [title, text] : onTheForm.messages)
      shown += "[" + title.toStdString() + "] " + text.toStdString() + "\n";
    ASSERT_EQ(onTheForm.messages.size(), static_cast<std::size_t>(row.boxes)) << shown;

    start();
    const Result procedure = runOnce([] { return PvAwning::RebuildOnCase(); }, row.boxes, row.reopenBoxes);
    EXPECT_FALSE(Awning_PV::IsLoaded());
    EXPECT_EQ(procedure.applied, row.applied);
    EXPECT_EQ(procedure.messages, onTheForm.messages) << shown;
    EXPECT_EQ(procedure.marks, onTheForm.marks);
    EXPECT_EQ(procedure.pvData, onTheForm.pvData);
    for (const auto& [name, bytes] : onTheForm.files) {
      const auto it = procedure.files.find(name);
      EXPECT_TRUE(it != procedure.files.end() && it->second == bytes) << name;
    }
    EXPECT_EQ(procedure.files.size(), onTheForm.files.size());
    EXPECT_TRUE(procedure.kept == onTheForm.kept) << "what the form keeps and the settings its opening leaves";
    EXPECT_TRUE(procedure.reopened == onTheForm.reopened) << "what the next opening shows";
    EXPECT_EQ(procedure.reopenedChanged, onTheForm.reopenedChanged);
    if (row.applied) {
      EXPECT_TRUE(onTheForm.files != before) << "the row rebuilds the device";
    }
  }
}

}  // namespace
