// The whole system as a user gets it: the build installed into a temporary
// system folder, the front end started there (offscreen), its start-up
// making the working case from base1, the calculation form running all six
// installed engines on it for a full year, and the installed Comfort
// program building the comfort files, started as the main window starts it.
#include "window/startform.h"
#include "window/startup.h"

#include "comfort/comfort_file.h"
#include "foundation/language.h"
#include "foundation/launcher.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "model/surface.h"
#include "model/windtypes.h"
#include "run/thermload.h"
#include "installed_system.h"
#include "shading/awning_pv.h"
#include "shading/frame.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using installtest::InstalledSystem;
using installtest::lines;
using testenv::tabFields;

// The sun transmitted into the room over the year (Wh, column 8 of the
// hourly rows of Vol_load.txt).
double transmittedSunWh(const fs::path& caseFolder) {
  const auto vol = lines(caseFolder / "Vol_load.txt");
  double sum = 0;
  for (std::size_t i = 10; i < vol.size(); ++i) sum += std::stod(tabFields(vol[i]).at(7));
  return sum;
}

// An element of the working case's SURFACE.INP by name: its attributes as
// numbers (0 for an empty text); nothing when the element is missing.
using Element = std::map<int, double>;
std::map<std::string, Element> elementsOf(const fs::path& caseFolder) {
  TORVE1::ElementTable table;
  int count = 0;
  TORVE1::ReadSurfaceInp(table, count, caseFolder);
  std::map<std::string, Element> out;
  for (int i = 1; i <= count; ++i)
    for (int k = 1; k <= 28; ++k)
      out[table.names[static_cast<std::size_t>(i)]][k] =
          Shade::ParseDecimal(table.attributes[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]);
  return out;
}

TEST_F(InstalledSystem, TheWorkingCaseRunsThroughEveryEngineAndComfort) {
  // Start-up on the fresh installation: first-run set-up, project shade,
  // the working case Temporar copied from base1.
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  ASSERT_EQ(TORVE1::CaseName, "temporar");
  const fs::path work = system_ / "PROJECT" / "shade" / "Temporar";
  ASSERT_EQ(platform::resolve(TORVE1::CasePath), work);
  EXPECT_EQ(fs::path(TORVE1::EnginePath), system_ / "VEDORA");
  EXPECT_EQ(fs::path(TORVE1::ComfortPath), system_ / "COMFORT");

  // The calculation form: the working case with all six engines, nothing else.
  runChainOnWorkingCase();
  EXPECT_FALSE(ThermLoad::IsLoaded()) << "Run ends by unloading the form";

  // Every engine ended with status 0 and left code 0 with its name: the
  // form then marks it done in THERMAL.INP, and VAK's record stays last.
  EXPECT_TRUE(ChainRun::LastOutcome().failedCases.empty());
  EXPECT_EQ(lines(work / "THERMAL.INP"), std::vector<std::string>{"------"});
  EXPECT_EQ(lines(work / "ECM.Dat"), std::vector<std::string>{" 0        Vak"});
  for (const char* listing : {"Vasp.lis", "Vez.lis", "Vito.lis", "Vorn.lis", "Vuna.lis", "Vak.lis"})
    EXPECT_TRUE(platform::resolve(work / listing)) << listing;

  // Comfort, as the main window's comfort command starts it.
  ASSERT_TRUE(Startup::HourlyEachDayChosen());
  const TORVE1::RunResult comfortRun = TORVE1::RunAndWait(Startup::ComfortCommand(), TORVE1::kShowMinimizedNoActivate);
  EXPECT_TRUE(comfortRun.ok()) << comfortRun.message;
  EXPECT_EQ(lines(work / "ECM.Dat"), std::vector<std::string>{" 0        Vak"}) << "Comfort leaves ECM.Dat alone";

  // Vol_load.txt: its head, then 8760 hours of 2021; volume 1 with its six
  // results, volume 2 with three.
  const auto vol = lines(work / "Vol_load.txt");
  ASSERT_EQ(vol.size(), 10u + 8760u);
  EXPECT_EQ(vol[0], "  1  1 12 31    1:123456  2:   123");
  EXPECT_EQ(vol[3], " 1     Indoor temperature");
  EXPECT_EQ(vol[4], " 2     Heating load");
  EXPECT_EQ(vol[5], " 3     Cooling load");
  EXPECT_EQ(tabFields(vol[9]).at(0), "Hour");
  EXPECT_EQ(tabFields(vol[9]).size(), 12u);

  // Surf_tmp.TXT: 21 comment lines, the column heads, one volume of 14 sides.
  const auto surf = lines(work / "Surf_tmp.TXT");
  ASSERT_GE(surf.size(), 24u + 8760u);
  for (std::size_t i = 0; i < 21; ++i) EXPECT_EQ(surf[i].substr(0, 1), "C") << "line " << i + 1;
  EXPECT_NE(surf[21].find("Floor"), std::string::npos);
  EXPECT_EQ(surf[22], "  1");
  EXPECT_EQ(surf[23], "001\t014");

  // Comfort.GGG: the case title, the comfort volume 1 of base1 with its 14
  // sides and no rotation (I10, F10.2, I10), the 365 days; Comfort.DDD: a
  // 382-byte record for each hour, the first one 1 January, hour 1.
  const auto ggg = lines(work / "Comfort.GGG");
  ASSERT_GE(ggg.size(), 3u);
  EXPECT_EQ(ggg[0].size(), 80u);
  EXPECT_EQ(ggg[1], "         1      0.00        14");
  EXPECT_NE(std::find(ggg.begin(), ggg.end(), " 365"), ggg.end());
  EXPECT_EQ(ggg.back().size(), 50u + 27u * 14u);
  const std::string ddd = testenv::readRaw(work / "Comfort.DDD");
  ASSERT_EQ(ddd.size(), 8760u * static_cast<std::size_t>(comfort::comfort_record_length(14)));
  const auto first = comfort::decode_comfort_record(std::string_view(ddd).substr(0, 382), 14, "record 1");
  EXPECT_EQ(first.month, 1);
  EXPECT_EQ(first.day_of_month, 1);
  EXPECT_EQ(first.hour_of_day, 1);

  // The yearly heating and cooling of the room (volume 1). It is held at
  // 21 C all year (heating and cooling set points both 21 C), has no
  // internal loads, and loses heat only through its outer wall (4.95 m2,
  // U about 0.23 W/m2K), glazing (1.3 m2, two panes, U about 2.7), frame
  // (0.52 m2, U about 1.5) and, through the 20 m2K/W soil resistance, its
  // 53.6 m2 of partitions (about 0.05 W/m2K): a loss coefficient H of about
  // 7.5 W/K, taken here as 6 to 10 W/K. Over a year the room's storage
  // evens out, so heating - cooling = H * sum(21 - To) - solar gains, and:
  //   heating <= Hmax * sum(max(0, 21 - To))          (the sun only helps)
  //   heating >= Hmin * sum(21 - To) - transmitted sun - a share of the sun
  //              absorbed outside (conducted in through the outer wall)
  //   0 < cooling <= transmitted sun + Hmax * sum(max(0, To - 21)) + that share
  double heatingWh = 0, coolingWh = 0, transmittedWh = 0, outsideWh = 0;
  double below = 0, above = 0;  // K h under and over 21 C outdoors
  for (std::size_t i = 10; i < vol.size(); ++i) {
    const auto f = tabFields(vol[i]);
    ASSERT_EQ(f.size(), 12u) << vol[i];
    const double to = std::stod(f[1]);
    below += std::max(0.0, 21.0 - to);
    above += std::max(0.0, to - 21.0);
    heatingWh += std::stod(f[4]);
    coolingWh -= std::stod(f[5]);  // cooling loads are written negative
    outsideWh += std::stod(f[6]);
    transmittedWh += std::stod(f[7]);
  }
  const double hMin = 6.0, hMax = 10.0, absorbedShare = 0.05 * outsideWh;
  std::printf("base case year: heating %.0f kWh, cooling %.0f kWh, sun transmitted %.0f kWh, %.0f kKh below 21 C\n",
              heatingWh / 1000, coolingWh / 1000, transmittedWh / 1000, below / 1000);
  EXPECT_GT(transmittedWh, 0.0);
  EXPECT_LE(heatingWh, hMax * below);
  EXPECT_GE(heatingWh, hMin * (below - above) - transmittedWh - absorbedShare);
  EXPECT_GT(coolingWh, 0.0);
  EXPECT_LE(coolingWh, transmittedWh + hMax * above + absorbedShare);
  // The balance itself: the loss coefficient it implies lies in the range.
  const double impliedH = (heatingWh - coolingWh + transmittedWh) / (below - above);
  EXPECT_GE(impliedH, hMin);
  EXPECT_LE(impliedH, hMax + absorbedShare / (below - above));
}

// The window design button of the main window: the window-type form opens on
// the working case's window type (1, two 4 mm clear panes with 12 mm air)
// and shows its U, g and solar transmittance from the installed
// libglazeprops.so. For such a window the textbook values are about
// 2.8 W/m2K, 0.76 and 0.70.
TEST_F(InstalledSystem, TheWindowDesignShowsTheWindowTypesProperties) {
  StartForm& form = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  ASSERT_TRUE(form.IsAvailable("WindowDesign"));
  double u = 0, g = 0, t = 0;
  bool shown = false;
  script().onModal(QStringLiteral("Wind_Types"), [&](QDialog& dialog) {
    shown = true;
    auto& w = static_cast<Wind_Types&>(dialog);
    u = w.UValue->text().toDouble();
    g = w.GValue->text().toDouble();
    t = w.Tsol->text().toDouble();
    w.Command4_Click();
  });
  ASSERT_TRUE(form.WindowDesign->isEnabled());
  form.WindowDesign->click();
  ASSERT_TRUE(shown);
  std::printf("window type 1: U %.2f W/m2K, g %.3f, Tsol %.3f\n", u, g, t);
  EXPECT_GT(u, 2.5);
  EXPECT_LT(u, 3.1);
  EXPECT_GT(g, 0.65);
  EXPECT_LT(g, 0.85);
  EXPECT_GT(t, 0.6);
  EXPECT_LT(t, g);
  EXPECT_FALSE(fs::exists(system_ / "PROJECT" / "shade" / "Temporar" / "BWSSTATE.DAT"));
}


// The three awnings of the exterior pop-up on the installed system: each is
// applied to the working case through its menu entry (which replaces the
// device before it), the whole chain of installed engines runs on the case
// (the device must keep sun out of the room compared with the case without
// one), and the niche is then made 5 cm deeper through the niche button's form;
// the device's surfaces must follow as the builders promise: the same
// distance from the facade plane, overhang, height above the opening,
// length and slope (offsets to whole millimetres). The facade blind, the
// fixed slat screen and the exterior screen, which have no form yet, are
// put into the element table as a stored model would hold them and follow a
// last niche change.
TEST_F(InstalledSystem, AwningsAreAppliedRunAndFollowTheNiche) {
  using namespace TORVE1::SurfaceAttr;
  StartForm& window = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  const fs::path project = system_ / "PROJECT" / "shade";
  const fs::path work = project / "Temporar";
  const std::string group = testenv::readRaw(project / "CorvaneGrp.Lib");
  const double kPi = 3.14159265358979;
  auto sine = [&](double degrees) { return std::sin(degrees * kPi / 180); };

  struct Device {
    const char* member;
    const char* form;
    int id;
    std::vector<const char*> boxes;
    std::vector<const char*> elements;
    const char* stateLine;
  };
  const Device devices[] = {
      {"mnuItalianAwning", "Iawning", 2005, {"40", "120", "10", "5", "20", "30"}, {"XIAwnup", "XIAwnupV", "XIAwndown"},
       "2, 2 , 1 , 2005 ,0,-1,0,0,0,0,0,0,0,0"},
      {"mnuAwning", "Awning", 2001, {"50", "70", "10", "5", "20"}, {"XAwnup", "XAwndown"},
       "2, 1 , 1 , 2001 ,0,-1,0,0,0,0,0,0,0,0"},
      {"mnuextPV", "Awning_PV", 2007, {"100", "30", "10", "5"}, {"XPVup", "XPVdown"},
       "2, 6 , 1 , 2007 ,0,-1,1,0.1,0.0004,0,0,0,0,0"},
  };
  const std::vector<std::string>& exterior = installtest::kExteriorElements;
  // The year without a device, for the sun each device keeps out.
  runChainOnWorkingCase();
  const double unshaded = transmittedSunWh(work);
  ASSERT_GT(unshaded, 0.0);

  int niche = 10;  // cm, the base case's
  // Makes the niche 5 cm deeper through the niche button, as a person would.
  auto deeperNiche = [&] {
    niche += 5;
    bool shown = false;
    script().onModal(QStringLiteral("Frame"), [&](QDialog& dialog) {
      shown = true;
      auto& frame = static_cast<Frame&>(dialog);
      frame.box_g->setText(QString::number(niche));
      frame.bOk_Click();
    });
    window.Button("cmdNisch")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown);
    ASSERT_EQ(elementsOf(work)["Revleft"][DimA], niche / 100.0);
  };

  for (const Device& d : devices) {
    SCOPED_TRACE(d.form);
    // Apply through the exterior pop-up's entry.
    bool shown = false;
    script().onModal(QString::fromLatin1(d.form), [&](QDialog& dialog) {
      shown = true;
      auto& form = static_cast<ShadingDeviceForm&>(dialog);
      fillDeviceForm(form, "Varnolt", d.id, d.boxes);
      if (auto* pv = dynamic_cast<Awning_PV*>(&form)) {
        pv->PVVal->setChecked(true);
        pv->PVVal_Click();
        pv->box_e->setText("40");
      }
      form.bOK->click();
    });
    ASSERT_TRUE(window.Action(d.member)->isEnabled());
    window.Action(d.member)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown);

    // The element table holds this device alone, the state file its line,
    // Corvane.LIB its product; the group library is as it was and its
    // rollback copy gone; only this entry of the pop-up is checked.
    auto before = elementsOf(work);
    for (const std::string& name : exterior) {
      const bool own = std::find(d.elements.begin(), d.elements.end(), name) != d.elements.end();
      EXPECT_EQ(before.count(name) == 1, own) << name;
    }
    const auto state = lines(work / "WSState.dat");
    ASSERT_GE(state.size(), 2u);
    EXPECT_EQ(state[1], d.stateLine);
    bool inLibrary = false;
    for (const auto& line : lines(project / "Corvane.LIB"))
      inLibrary = inLibrary || line.find(std::to_string(d.id)) != std::string::npos;
    EXPECT_TRUE(inLibrary);
    EXPECT_EQ(testenv::readRaw(project / "CorvaneGrp.Lib"), group);
    EXPECT_FALSE(fs::exists(project / "CorvaneGrpC.Lib"));
    for (const Device& other : devices)
      EXPECT_EQ(window.Action(other.member)->isChecked(), &other == &d) << other.member;

    // The whole chain on the case with its device.
    runChainOnWorkingCase();
    EXPECT_EQ(lines(work / "THERMAL.INP"), std::vector<std::string>{"------"});
    EXPECT_EQ(lines(work / "ECM.Dat"), std::vector<std::string>{" 0        Vak"});
    // The engines took the device: it keeps sun out of the room.
    const double shaded = transmittedSunWh(work);
    std::printf("%s: %.0f kWh of sun transmitted in the year, %.0f kWh without it\n", d.form, shaded / 1000,
                unshaded / 1000);
    EXPECT_GT(shaded, 0.0);
    EXPECT_LT(shaded, 0.95 * unshaded);

    // A deeper niche.
    const double oldFacade = niche * 10.0;  // mm; the outer wall stands at X = 0
    deeperNiche();
    const double facade = niche * 10.0;
    auto after = elementsOf(work);
    auto mm = [](const Element& e, int k) { return 1000 * e.at(k); };
    const Element& revdown = after["Revdown"];
    for (const char* name : d.elements) {
      ASSERT_EQ(after.count(name), 1u) << name;
      EXPECT_DOUBLE_EQ(after[name][DimA], before[name][DimA]) << name << ": the same overhang";
      EXPECT_DOUBLE_EQ(after[name][CornerY], before[name][CornerY]) << name;
    }
    auto slopeBuilders = [&](const char* fabric, double slopeBefore, double slopeAfter) {
      // Distance out from the facade plane to the whole millimetre, length
      // to the whole millimetre, upper edge as high above the opening.
      const Element& b = before[fabric];
      const Element& a = after[fabric];
      EXPECT_NEAR(mm(a, CornerX) - facade, mm(b, CornerX) - oldFacade, 0.5) << fabric;
      EXPECT_EQ(a.at(ZenithAngle), slopeAfter) << fabric;
      EXPECT_NEAR(mm(a, CornerZ) + mm(a, DimB) * sine(slopeAfter), mm(b, CornerZ) + mm(b, DimB) * sine(slopeBefore), 1.0)
          << fabric;
    };
    if (std::string(d.form) == "Iawning") {
      const Element& v = after["XIAwnupV"];
      EXPECT_DOUBLE_EQ(mm(v, CornerX), facade) << "the vertical part stands on the new facade plane";
      EXPECT_NEAR(mm(v, CornerZ) + mm(v, DimB), mm(before["XIAwnupV"], CornerZ) + mm(before["XIAwnupV"], DimB), 1.0);
      const Element& t = after["XIAwnup"];
      EXPECT_EQ(t.at(ZenithAngle), 30);
      EXPECT_NEAR(mm(t, CornerX) - facade, mm(before["XIAwnup"], CornerX) - oldFacade, 0.5) << "its projection";
      EXPECT_NEAR(mm(t, CornerZ) + mm(t, DimB) * sine(30), mm(v, CornerZ), 1e-6) << "meets the vertical part";
      for (int k : {CornerX, CornerZ}) EXPECT_DOUBLE_EQ(after["XIAwndown"][k], t.at(k)) << "the valance hangs there";
    } else if (std::string(d.form) == "Awning") {
      slopeBuilders("XAwnup", 35, 35);
      for (int k : {CornerX, CornerZ}) EXPECT_DOUBLE_EQ(after["XAwndown"][k], after["XAwnup"][k]);
      EXPECT_DOUBLE_EQ(after["XAwndown"][DimB], 0.2);
    } else {
      slopeBuilders("XPVup", 60, 60);
      const Element& panel = after["XPVdown"];
      EXPECT_DOUBLE_EQ(panel.at(CornerX), revdown.at(CornerX)) << "the panel stays in the lower reveal's plane";
      EXPECT_NEAR(panel.at(CornerZ) + panel.at(DimB), revdown.at(CornerZ), 1e-12) << "hanging from the sill";
      EXPECT_DOUBLE_EQ(panel.at(DimB), 0.4);
    }
  }

  // The facade blind, the fixed slat screen and the exterior screen, as a
  // model holds them, follow the next niche change.
  {
    Surface& s = Surface::Load();
    auto put = [&s](const char* name, std::initializer_list<std::pair<QLineEdit*, std::pair<int, const char*>>> values) {
      if (!s.SelectElement(name)) {
        ASSERT_TRUE(s.AddShade(name));
      }
      for (const auto& [box, value] : values) {
        box->setText(QString::fromLatin1(value.second));
        s.DoSurfaceInput(box, value.first);
      }
    };
    put("XFacve", {{s.A, {DimA, "1.4"}}, {s.B, {DimB, "1.5"}}, {s.X, {CornerX, "0.15"}}, {s.Y, {CornerY, "0.55"}},
                   {s.Z, {CornerZ, "0.9"}}, {s.Zenith, {ZenithAngle, "90"}}});
    put("XFixve", {{s.A, {DimA, "1.4"}}, {s.B, {DimB, "0.3"}}, {s.X, {CornerX, "0.5"}}, {s.Y, {CornerY, "0.55"}},
                   {s.Z, {CornerZ, "2.4"}}, {s.Zenith, {ZenithAngle, "30"}}});
    put("XScree", {{s.A, {DimA, "1"}}, {s.B, {DimB, "1"}}, {s.X, {CornerX, "0.3"}}, {s.Y, {CornerY, "0"}},
                   {s.Z, {CornerZ, "0"}}, {s.Zenith, {ZenithAngle, "90"}}});
    ASSERT_TRUE(s.Command1_Click());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  auto before = elementsOf(work);
  const double oldFacade = niche * 10.0;
  deeperNiche();
  const double facade = niche * 10.0;
  auto after = elementsOf(work);
  const Element &blind = after["XFacve"], &fixed = after["XFixve"], &screen = after["XScree"];
  EXPECT_DOUBLE_EQ(1000 * blind.at(CornerX), facade) << "the blind lies in the facade plane";
  EXPECT_DOUBLE_EQ(blind.at(CornerZ), after["Window"][CornerZ]) << "down to the glazing's lower edge";
  EXPECT_NEAR(blind.at(CornerZ) + blind.at(DimB), before["XFacve"][CornerZ] + before["XFacve"][DimB], 1e-9)
      << "its upper edge as high above the opening, which the niche does not move";
  EXPECT_NEAR(1000 * fixed.at(CornerX) - facade, 1000 * before["XFixve"][CornerX] - oldFacade, 1e-9);
  for (int k : {DimA, DimB, CornerY, CornerZ, ZenithAngle}) EXPECT_DOUBLE_EQ(fixed.at(k), before["XFixve"][k]) << k;
  for (int k : {DimA, CornerX, CornerY, CornerZ}) EXPECT_DOUBLE_EQ(screen.at(k), after["Revdown"][k]) << k;
  EXPECT_DOUBLE_EQ(screen.at(DimB), after["Revleft"][DimB]);
  EXPECT_DOUBLE_EQ(screen.at(ZenithAngle), 90);
}

}  // namespace
