#include "vak_fixture.h"

namespace {

using vaktest::BoxCase;
using vaktest::BoxOptions;

// Hourly rows of Vol_load.txt after its ten head lines, split at TABs.
std::vector<std::vector<std::string>> rows(const BoxCase& c) {
  std::vector<std::vector<std::string>> out;
  const auto lines = c.lines("Vol_load.txt");
  for (std::size_t i = 10; i < lines.size(); ++i) out.push_back(testenv::tabFields(lines[i]));
  return out;
}

TEST(BoxCase, SteadyHeatingPowerMatchesTheAnalyticLoss) {
  BoxOptions o;
  BoxCase box(o);
  ASSERT_EQ(box.run(), 0) << box.file("Vak.lis");
  const auto r = rows(box);
  ASSERT_EQ(r.size(), 240u);
  // Columns: hour, outdoor, Igl, Vol1 temperature, heating, cooling.
  const auto& last = r.back();
  ASSERT_GE(last.size(), 6u);
  const double heating = std::stod(last[4]);
  EXPECT_NEAR(std::stod(last[3]), 20.0, 0.05);
  // Six faces of A = 9 m2 in series with both films, plus the air change
  // (rho c of air 1200 J/(m3 K)).
  const double a = 9.0, dT = 20.0;
  const double u = 1.0 / (1.0 / o.exteriorFilm + 1.0 / o.uValue + 1.0 / o.interiorFilm);
  const double ventilation = 1200.0 * o.achPerHour * 27.0 / 3600.0 * dT;
  const double expected = 6 * a * u * dT + ventilation;
  EXPECT_NEAR(heating, expected, 0.02 * expected);
}

TEST(BoxCase, BothSolutionTypesReachTheSameSteadyState) {
  std::vector<double> heating;
  for (int type : {2, 4}) {
    BoxOptions o;
    o.lastDay = 2;
    o.solutionType = type;
    o.interiorFilm = -1.0f;  // calculated: the coefficients depend on the temperatures
    BoxCase box(o);
    ASSERT_EQ(box.run(), 0) << box.file("Vak.lis");
    const std::string lis = box.file("Vak.lis");
    EXPECT_NE(lis.find(type == 2 ? "The numerical solution is of type 2: Coefficients calculated for each timestep"
                                 : "The numerical solution is of type 4: Coefficients calculated for each iteration pass"),
              std::string::npos)
        << "type " << type;
    const auto r = rows(box);
    ASSERT_EQ(r.size(), 48u);
    EXPECT_NEAR(std::stod(r.back()[3]), 20.0, 0.05) << "type " << type;
    heating.push_back(std::stod(r.back()[4]));
  }
  EXPECT_NEAR(heating[1], heating[0], 0.01 * heating[0]);
}

// A solution type the node solver has no scheme for is refused with the
// file and its line, before anything is simulated.
TEST(BoxCase, ASolutionTypeWithoutASchemeIsRefused) {
  BoxOptions o;
  o.lastDay = 2;
  o.solutionType = 3;
  BoxCase box(o);
  EXPECT_NE(box.run(), 0);
  const std::string lis = box.file("Vak.lis");
  EXPECT_NE(lis.find("DAT4.DAT, line 1: solution type 3, must be 2"), std::string::npos) << lis;
  EXPECT_FALSE(std::filesystem::exists(box.folder / "Vol_load.txt")) << "nothing simulated";
}

}  // namespace

// The room filled with water and no heating, the outdoors held at 0 C: the
// water's heat capacity (rho c = 4.18 MJ/(m3 K)) and the six faces' loss in
// series with both films give an exponential decay from the starting 20 C.
// Row k of Vol_load.txt is k + 1 hours after the start: the run's first
// step is the hour before the first day.
TEST(BoxCase, ASingleWaterVolumeCoolsAsItsHeatCapacityGives) {
  BoxOptions o;
  o.fluid = 2;
  o.heating = false;
  o.uValue = 5.0f;  // a time constant of days rather than weeks
  BoxCase box(o);
  ASSERT_EQ(box.run(), 0) << box.file("Vak.lis");
  EXPECT_NE(box.file("Vak.lis").find("Space 1 - is filled with water"), std::string::npos);
  const auto r = rows(box);
  ASSERT_EQ(r.size(), 240u);
  const double a = 9.0, volume = 27.0;
  const double ua = 6 * a / (1.0 / o.exteriorFilm + 1.0 / o.uValue + 1.0 / o.interiorFilm);
  const double tauHours = 4.18e6 * volume / ua / 3600.0;
  // Within the solver's temperature tolerance (0.25 F, 0.14 K) and the
  // rounding of the file's one decimal.
  for (std::size_t k = 0; k < r.size(); ++k) {
    const double hours = static_cast<double>(k) + 2.0;
    const double expected = 20.0 * std::exp(-hours / tauHours);
    EXPECT_NEAR(std::stod(r[k][3]), expected, 0.14 + 0.05) << "row " << k + 1;
    EXPECT_EQ(std::stod(r[k][4]), 0.0) << "no heating, row " << k + 1;
  }
  EXPECT_LT(std::stod(r.back()[3]), 10.0);  // far from the 20 C it starts at
}
