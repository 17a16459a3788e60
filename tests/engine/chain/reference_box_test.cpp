// The reference box: a closed 3 m cube of light walls, every face outdoors,
// 0 C outside all the time, no sun, heated to 20 C, half an air change an
// hour. Its case files (tests/fixtures/boxcase) go through the front end's
// input writers and the whole engine chain; in the steady state the heating
// power equals the analytic loss through the six faces plus the air change.
#include "engine_chain.h"
#include "test_env.h"
#include "vak/vak.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testenv::tabFields;

TEST(ReferenceBox, SteadyHeatingPowerMatchesTheAnalyticLoss) {
  testenv::TempDir root;
  const auto prepared = enginecase::PrepareFixtureCase(root.path(), fs::path(CORVANE_FIXTURES) / "boxcase", "box",
                                                       "Reference box");
  for (const auto& p : prepared.problems) ADD_FAILURE() << p;
  ASSERT_TRUE(enginecase::RunEngines(prepared.folder, {{"Vasp", vasp::run_vasp},
                                                       {"Vez", vez::run_vez},
                                                       {"Vito", vito::run_vito},
                                                       {"Vorn", vorn::vorn_body},
                                                       {"Vuna", vuna::run_vuna},
                                                       {"Vak", vak::vak_body}}))
      << testenv::readRaw(prepared.folder / "Screen.lis");

  // 1 to 10 January, volume 1 with temperature, heating and cooling.
  const auto vol = testenv::readLines(prepared.folder / "Vol_load.txt");
  ASSERT_EQ(vol.size(), 10u + 240u);
  const auto last = tabFields(vol.back());
  ASSERT_GE(last.size(), 6u) << vol.back();
  const double outdoorC = std::stod(last[1]);
  const double roomC = std::stod(last[3]);
  const double heatingW = std::stod(last[4]);
  EXPECT_NEAR(outdoorC, 0.0, 1e-6);
  EXPECT_NEAR(roomC, 20.0, 0.05);

  // Walls: wall type 4 of the delivered Walls.Lib, four 13 mm gypsum boards
  // (0.21 W/mK) around 70 mm mineral wool (0.04 W/mK); films 15 W/m2K
  // outside and 8 W/m2K inside (GENPARS.INP), so U = 1 / (1/8 + R + 1/15).
  const double layersR = 4 * 0.013 / 0.21 + 0.070 / 0.04;
  const double u = 1.0 / (1.0 / 8.0 + layersR + 1.0 / 15.0);
  const double faces = 6 * 3.0 * 3.0;
  const double dT = roomC - outdoorC;
  // Air change 0.5 /h of 27 m3 with the heat capacity of air at about 1.2 kJ/(m3 K).
  const double ventilation = 0.5 * 27.0 / 3600.0 * 1207.0 * dT;
  const double expected = faces * u * dT + ventilation;
  std::printf("reference box: heating %.1f W, analytic %.1f W\n", heatingW, expected);
  EXPECT_NEAR(heatingW, expected, 0.02 * expected) << "transmission " << faces * u * dT << " W, ventilation "
                                                   << ventilation << " W";
  // Steady: the last two days carry the same power.
  const auto dayBefore = tabFields(vol[vol.size() - 25]);
  EXPECT_NEAR(std::stod(dayBefore[4]), heatingW, 0.002 * expected);
}

}  // namespace
