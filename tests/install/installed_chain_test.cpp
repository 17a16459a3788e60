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
#include "model/windtypes.h"
#include "run/thermload.h"
#include "installed_system.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using installtest::InstalledSystem;
using installtest::lines;
using testenv::tabFields;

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
  ThermLoad& calculation = ThermLoad::Load();
  calculation.Command5_Click();
  const int row = calculation.FindCaseRow("temporar");
  ASSERT_GE(row, 0);
  for (int col = ThermLoad::IncludeColumn; col <= ThermLoad::VakColumn; ++col)
    calculation.SetCell(row, col, ThermLoad::kMarked);
  calculation.Command1_Click();
  EXPECT_FALSE(ThermLoad::IsLoaded()) << "Run ends by unloading the form";

  // Every engine ended with status 0 and left code 0 with its name: the
  // form then marks it done in THERMAL.INP, and VAK's record stays last.
  const auto& outcome = ThermLoad::LastRunOutcome();
  EXPECT_FALSE(outcome.aborted);
  EXPECT_TRUE(outcome.failedCases.empty());
  EXPECT_EQ(outcome.completedCases, std::vector<std::string>{"temporar"});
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

}  // namespace
