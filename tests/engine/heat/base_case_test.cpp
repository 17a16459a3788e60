// VAK on the delivered base case, after the engines before it in the chain.
#include "engine_chain.h"
#include "vak_fixture.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>
#include <sstream>

namespace {

using testenv::tabFields;

// The irradiance (W/m2) on a vertical plane facing south, unobstructed, in
// the hour ending at `hour` o'clock local standard time: the sun at
// mid-hour (declination of Cooper 1969, equation of time of Spencer 1971),
// the direct normal irradiance projected on the plane, half of the diffuse
// sky (isotropic sky, Liu & Jordan 1963) and half of the ground's reflection
// of the global irradiance.
double southFacadeIrradiance(int dayOfYear, int hour, double diffuse, double directNormal) {
  constexpr double kPi = 3.14159265358979;
  constexpr double kLatitude = 59.35 * kPi / 180.0, kLongitude = 18.06, kMeridian = 15.0, kGroundReflectance = 0.2;
  const double b = 2.0 * kPi * (dayOfYear - 1) / 365.0;
  const double equationMin = 229.2 * (0.000075 + 0.001868 * std::cos(b) - 0.032077 * std::sin(b) -
                                      0.014615 * std::cos(2 * b) - 0.04089 * std::sin(2 * b));
  const double solarHours = hour - 0.5 + ((kLongitude - kMeridian) * 4.0 + equationMin) / 60.0;
  const double declination = 23.45 * kPi / 180.0 * std::sin(2.0 * kPi * (284 + dayOfYear) / 365.0);
  const double hourAngle = (solarHours - 12.0) * 15.0 * kPi / 180.0;
  const double sinAltitude = std::sin(kLatitude) * std::sin(declination) +
                             std::cos(kLatitude) * std::cos(declination) * std::cos(hourAngle);
  const double cosIncidence = -std::sin(declination) * std::cos(kLatitude) +
                              std::cos(declination) * std::sin(kLatitude) * std::cos(hourAngle);
  const bool up = sinAltitude > 0.0;
  const double global = diffuse + (up ? directNormal * sinAltitude : 0.0);
  return (up ? directNormal * std::max(cosIncidence, 0.0) : 0.0) + diffuse / 2.0 + kGroundReflectance * global / 2.0;
}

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
  // By month, Wh: the sun on the window's outer side, and what the climate
  // file gives the unobstructed 1.3 m2 of glazing.
  std::map<int, double> onWindow, unobstructed;
  std::vector<std::vector<std::string>> climate;
  for (const auto& l : vaktest::readLines(enginecase::ClimateFolder() / "Stockholm.cli")) {
    if (l.empty() || l[0] == 'C') continue;
    std::istringstream in(l);
    std::vector<std::string> f;
    for (std::string x; in >> x;) f.push_back(x);
    climate.push_back(f);
  }
  ASSERT_EQ(climate.size(), 8760u);
  // Per day of the room: the mean of 21 C less the outdoor temperature, of
  // the sun transmitted into it and of what the heating and cooling supply.
  struct Day {
    double difference = 0, sun = 0, supplied = 0;
  };
  std::vector<Day> daily(365);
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
    const std::size_t hourOfYear = i - 10;
    const auto& c = climate[hourOfYear];
    ASSERT_EQ(std::stoi(c[1]), month) << vol[i];
    ASSERT_EQ(std::stoi(c[2]), day) << vol[i];
    onWindow[month] += std::stod(f[6]);
    unobstructed[month] += 1.3 * southFacadeIrradiance(static_cast<int>(hourOfYear / 24) + 1, std::stoi(c[3]),
                                                       std::stod(c[6]), std::stod(c[7]));
    Day& d = daily[(i - 10) / 24];
    d.difference += (21.0 - std::stod(f[1])) / 24.0;
    d.sun += std::stod(f[7]) / 24.0;
    d.supplied += (std::stod(f[4]) + std::stod(f[5])) / 24.0;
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
  // Month by month the window gets the sun of the climate file on a south
  // facade, a little less where the 0.1 m reveals shade it.
  for (int k = 1; k <= 12; ++k) {
    EXPECT_GT(onWindow[k], 0.90 * unobstructed[k]) << "month " << k;
    EXPECT_LT(onWindow[k], 1.02 * unobstructed[k]) << "month " << k;
  }

  // The room is held at 21 C, so what heating and cooling supply balances
  // what the envelope loses and the sun brings: day by day, supplied =
  // UA (21 - To) - eta sun, the walls' storage aside. The least-squares UA
  // must be that of the delivered constructions (data/README.md): the outer
  // wall (U 0.234 W/m2K), the frame (1.412) and the window's EN 673 centre
  // of glass (2.85) to the outdoors, and the partitions (floor and ceiling of
  // U 3.947, walls of 1.482, each less the 0.17 m2K/W of its two surfaces)
  // through the 20 m2K/W soil resistance and the inner surface's 0.13 to the
  // day's mean outdoor temperature. Nearly all the transmitted sun becomes
  // load; some goes out again through the window.
  {
    double sxx = 0, sxy = 0, syy = 0, sxz = 0, syz = 0;
    for (const Day& d : daily) {
      sxx += d.difference * d.difference;
      sxy += d.difference * d.sun;
      syy += d.sun * d.sun;
      sxz += d.difference * d.supplied;
      syz += d.sun * d.supplied;
    }
    const double det = sxx * syy - sxy * sxy;
    const double ua = (sxz * syy - syz * sxy) / det;
    const double eta = -(sxx * syz - sxy * sxz) / det;
    auto partition = [](double u) { return 1.0 / (20.0 + (1.0 / u - 0.17) + 0.13); };
    const double expectedUa = 4.95 * 0.234 + 0.5 * 1.412 + 1.3 * 2.85 + 2 * 11.25 * partition(3.947) +
                              (2 * 12.15 + 6.75) * partition(1.482);
    std::printf("daily balance: UA %.2f W/K (constructions %.2f), sun %.2f\n", ua, expectedUa, eta);
    EXPECT_NEAR(ua, expectedUa, 0.15 * expectedUa);
    EXPECT_GT(eta, 0.75);
    EXPECT_LE(eta, 1.0);
  }

  // The listing's run summary, the surface files, the comfort sections.
  const std::string lis = testenv::readRaw(folder / "Vak.lis");
  EXPECT_NE(lis.find("     Period of simulation : 2021-01-01 To 2021-12-31"), std::string::npos);
  EXPECT_NE(lis.find("    YEARLY SUMMARY :"), std::string::npos);
  const auto surf = vaktest::readLines(folder / "Surf_tmp.TXT");
  ASSERT_EQ(surf.size(), 24u + 8760u);  // one line of the comfort volume's values an hour
  EXPECT_EQ(surf[24].substr(0, 8), "01\t01\t1\t");

  // The window's inner surface in the dark hours of cold weather: in steady
  // state 21 C less U / hi of the air-to-outdoor difference, with the EN 673
  // centre-of-glass U 2.85 W/m2K and its inner coefficient 7.7 W/m2K.
  {
    const auto names = tabFields(surf[21]);
    const auto window = std::find_if(names.begin(), names.end(),
                                     [](const std::string& n) { return n.find("Window") != std::string::npos; });
    ASSERT_NE(window, names.end()) << surf[21];
    const auto column = static_cast<std::size_t>(window - names.begin());
    double sum = 0;
    int hours = 0;
    for (std::size_t h = 0; h < 8760; ++h) {
      const auto f = tabFields(vol[10 + h]);
      const double outdoor = std::stod(f[1]);
      if (std::stod(f[2]) > 0.0 || 21.0 - outdoor < 15.0) continue;
      const double inner = std::stod(tabFields(surf[24 + h]).at(column));
      sum += (21.0 - inner) / (21.0 - outdoor);
      ++hours;
    }
    ASSERT_GT(hours, 100);
    EXPECT_NEAR(sum / hours, 2.85 / 7.7, 0.04) << hours << " hours";
  }
  // Product mode (DAT1.DAT line 2 carries the product values): no outdoor-surface file.
  EXPECT_FALSE(std::filesystem::exists(folder / "OuterSurf_tmp.TXT"));
  const auto base = vaktest::readLines(folder / "Kmfrtbas.DAT");
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(base.back(), "C***VAK2-E");
  EXPECT_NE(std::find(base.begin(), base.end(), "C***VAK1-E"), base.end());
}

}  // namespace
