// The reference box (tests/fixtures/boxcase) made isothermal: the outdoor air
// fixed at T, and with it the sky temperature and the ground (the day's mean
// outdoor temperature), no sun, no infiltration, no internal gains, and the
// external long-wave exchange on (GENPARS.INP line 1 "Y"). Everything the
// box sees is at T, so it must stay at T: the long-wave terms may move no
// heat in thermodynamic equilibrium. The room is held at T both ways (heating
// and cooling set points T), so any imbalance shows as a heating or cooling
// power; divided by the box's conductance through its walls (a lower bound of
// its conductance to the outdoors) it bounds how far the free-running box
// would drift from T.
#include "engine_case.h"
#include "engine_chain.h"
#include "test_env.h"
#include "vak/vak.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testenv::tabFields;

std::vector<std::string> crlfLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void writeCrlf(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& l : lines) out << l << "\r\n";
  ASSERT_TRUE(out.good()) << file;
}

// One element of SURFACE.INP: its name and its 28 attribute lines.
std::vector<std::string> element(const std::string& name, const std::vector<std::string>& attributes) {
  std::vector<std::string> lines = {name};
  for (std::size_t i = 0; i < 28; ++i) lines.push_back("\t" + (i < attributes.size() ? attributes[i] : ""));
  return lines;
}

std::string number(float v) {
  std::string s = std::to_string(v);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

struct IsothermalCase {
  float temperatureC;
  bool window;
};

// The box's conductance from the room air to the outdoors through its six
// faces: wall type 4 of the delivered Walls.Lib (four 13 mm gypsum boards
// around 70 mm mineral wool) with the convective films of GENPARS.INP,
// W/K. The window's own U-value is higher, so this bounds it from below
// with a window too.
double wallConductance() {
  const double layersR = 4 * 0.013 / 0.21 + 0.070 / 0.04;
  return 6 * 3.0 * 3.0 / (1.0 / 8.0 + layersR + 1.0 / 15.0);
}

TEST(IsothermalBox, StaysAtTheTemperatureOfItsSurroundingsWithTheLongwaveExchangeOn) {
  const IsothermalCase cases[] = {{-10.0f, false}, {10.0f, false}, {30.0f, false},
                                  {-10.0f, true},  {10.0f, true},  {30.0f, true}};
  for (const IsothermalCase& c : cases) {
    SCOPED_TRACE(number(c.temperatureC) + " C" + (c.window ? ", with a window" : ""));
    testenv::TempDir root;
    const auto prepared = enginecase::PrepareFixtureCase(root.path(), fs::path(CORVANE_FIXTURES) / "boxcase", "box",
                                                         "Isothermal box");
    for (const auto& p : prepared.problems) ADD_FAILURE() << p;
    const fs::path folder = prepared.folder;
    const std::string t = number(c.temperatureC);

    auto genpars = crlfLines(folder / "GENPARS.INP");
    ASSERT_GE(genpars.size(), 6u);
    genpars[0] = "Y";  // external long-wave radiation
    writeCrlf(folder / "GENPARS.INP", genpars);
    auto site = crlfLines(folder / "SITE.INP");
    ASSERT_EQ(site.size(), 14u);
    site[10] = "2";  // 1 to 2 January, the first day repeated 20 times (GENPARS.INP line 6)
    site[13] = t;    // the fixed outdoor temperature
    writeCrlf(folder / "SITE.INP", site);
    auto hvac = crlfLines(folder / "HVAC_Cal.Inp");
    ASSERT_GE(hvac.size(), 9u);
    ASSERT_EQ(hvac[8], "01\t24\t0.5\t\t20\t\t\t0");
    hvac[8] = "01\t24\t0\t\t" + t + "\t\t" + t + "\t0";  // no infiltration, held at T both ways
    writeCrlf(folder / "HVAC_Cal.Inp", hvac);
    if (c.window) {
      // The front face: a wall below, a 3 m x 1.5 m window above.
      auto surface = crlfLines(folder / "SURFACE.INP");
      auto at = std::find(surface.begin(), surface.end(), "FrontW");
      ASSERT_NE(at, surface.end());
      ASSERT_GE(surface.end() - at, 29);
      at = surface.erase(at, at + 29);
      std::vector<std::string> front =
          element("FrontW", {"0", "90", "0", "0", "0", "0", "0", "1", "3", "1.5", "", "", "", "", "4", "70", "70", "87",
                             "87"});
      const auto window = element("Window", {"0", "90", "0", "0", "0", "1.5", "0", "1", "3", "1.5", "", "", "", "", "",
                                             "", "", "", "", "1"});
      front.insert(front.end(), window.begin(), window.end());
      surface.insert(at, front.begin(), front.end());
      writeCrlf(folder / "SURFACE.INP", surface);
    }
    for (const auto& p : enginecase::WriteEngineInput(prepared.project, folder, "Isothermal box")) ADD_FAILURE() << p;
    ASSERT_TRUE(enginecase::RunEngines(folder, {{"Vasp", vasp::run_vasp},
                                                {"Vez", vez::run_vez},
                                                {"Vito", vito::run_vito},
                                                {"Vorn", vorn::vorn_body},
                                                {"Vuna", vuna::run_vuna},
                                                {"Vak", vak::vak_body}}))
        << testenv::readRaw(folder / "Screen.lis");

    // Both days, every hour: outdoor temperature, room temperature, heating
    // and cooling (W) of volume 1.
    const auto vol = crlfLines(folder / "Vol_load.txt");
    ASSERT_EQ(vol.size(), 10u + 48u);
    double worst = 0;  // W, the largest heating or cooling of an hour
    std::string worstRow;
    for (std::size_t i = 10; i < vol.size(); ++i) {
      const auto f = tabFields(vol[i]);
      ASSERT_GE(f.size(), 6u) << vol[i];
      ASSERT_NEAR(std::stod(f[1]), c.temperatureC, 1e-6) << vol[i];
      EXPECT_NEAR(std::stod(f[3]), c.temperatureC, 0.05) << vol[i];
      const double power = std::stod(f[4]) + std::stod(f[5]);  // cooling is written negative
      if (std::fabs(power) > std::fabs(worst)) worst = power, worstRow = vol[i];
    }
    std::printf("isothermal box at %s C%s: largest power %.1f W, %.3f K\n", t.c_str(), c.window ? " with a window" : "",
                worst, worst / wallConductance());
    EXPECT_LE(std::fabs(worst), 0.02 * wallConductance())
        << worstRow << ": " << worst / wallConductance() << " K out of equilibrium";
  }
}

}  // namespace
