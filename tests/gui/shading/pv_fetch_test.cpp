// Fetching a saved model rebuilds its PV awning through the form's Apply.
#include "pv_fixture.h"

#include "foundation/mainmenus.h"
#include "window/models.h"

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

}  // namespace
