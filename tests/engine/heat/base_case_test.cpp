// VAK on the delivered base case, after the engines before it in the chain.
#include "engine_chain.h"
#include "vak_fixture.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

using testenv::tabFields;

TEST(BaseCase, AFullYearAfterThePreProcessors) {
  testenv::TempDir root;
  auto prepared = enginecase::PrepareDeliveredCase(root.path());
  ASSERT_TRUE(prepared.ok());
  const auto folder = prepared.folder;
  const std::pair<const char*, void (*)(enginelib::EngineRun&)> chain[] = {
      {"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez},   {"Vito", vito::run_vito},
      {"Vorn", vorn::vorn_body}, {"Vuna", vuna::run_vuna}, {"Vak", vak::vak_body}};
  for (const auto& [name, body] : chain) {
    ASSERT_EQ(enginecase::RunEngineIn(name, folder, body), 0)
        << name << ": " << testenv::readRaw(folder / "Screen.lis");
    const auto ecm = vaktest::readLines(folder / "ECM.Dat");
    ASSERT_EQ(ecm.size(), 1u);
    EXPECT_EQ(ecm[0].substr(0, 2), " 0") << name;
    EXPECT_NE(ecm[0].find(name), std::string::npos) << name;
  }

  // Every hour of 2021 in Vol_load.txt: volume 1 with all six quantities,
  // volume 2 with temperature, heating and cooling.
  const auto vol = vaktest::readLines(folder / "Vol_load.txt");
  ASSERT_EQ(vol.size(), 10u + 8760u);
  EXPECT_EQ(vol[0], "  1  1 12 31    1:123456  2:   123");
  std::map<int, double> heating, cooling, transmitted;  // by month, Wh of volume 1
  int month = 1, day = 1;
  const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (std::size_t i = 10; i < vol.size(); ++i) {
    const auto f = tabFields(vol[i]);
    ASSERT_EQ(f.size(), 1u + 2u + 6u + 3u) << vol[i];
    const double t = std::stod(f[3]);
    EXPECT_NEAR(t, 21.0, 0.3) << vol[i];  // the calendar holds 21 C both ways
    heating[month] += std::stod(f[4]);
    cooling[month] -= std::stod(f[5]);
    transmitted[month] += std::stod(f[7]);
    if ((i - 10) % 24 == 23 && ++day > days[month - 1]) day = 1, ++month;
  }
  double yearHeating = 0, yearCooling = 0;
  for (int k = 1; k <= 12; ++k) yearHeating += heating[k], yearCooling += cooling[k];
  std::printf("base case year, volume 1: heating %.1f kWh, cooling %.1f kWh\n", yearHeating / 1000, yearCooling / 1000);
  // A south-facing office in Stockholm: heating in winter, cooling in summer,
  // more sun through the window in June than in December.
  EXPECT_GT(heating[1], 10.0 * heating[7] + 1000.0);
  EXPECT_GT(cooling[7], 10.0 * cooling[1] + 1000.0);
  EXPECT_GT(transmitted[6], 2.0 * transmitted[12]);

  // The listing's run summary, the surface files, the comfort sections.
  const std::string lis = testenv::readRaw(folder / "Vak.lis");
  EXPECT_NE(lis.find("     Period of simulation : 2021-01-01 To 2021-12-31"), std::string::npos);
  EXPECT_NE(lis.find("    YEARLY SUMMARY :"), std::string::npos);
  const auto surf = vaktest::readLines(folder / "Surf_tmp.TXT");
  EXPECT_EQ(surf.size(), 24u + 8760u);  // one line of the comfort volume's values an hour
  EXPECT_EQ(surf[24].substr(0, 8), "01\t01\t1\t");
  // Product mode (DAT1.DAT line 2 carries the product values): no outdoor-surface file.
  EXPECT_FALSE(std::filesystem::exists(folder / "OuterSurf_tmp.TXT"));
  const auto base = vaktest::readLines(folder / "Kmfrtbas.DAT");
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(base.back(), "C***VAK2-E");
  EXPECT_NE(std::find(base.begin(), base.end(), "C***VAK1-E"), base.end());
}

}  // namespace
