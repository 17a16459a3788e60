// The readers of the run cases' results: monthly g- and T-values from the
// five g-value cases, and the energy results of the detailed calculation.
#include "run/calcresults.h"

#include "calc_fixtures.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using calcfixtures::VolRow;
using testenv::readRaw;
using testenv::writeRaw;

class ResultsProject : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* c : {"temporar", "tnosun", "tnoshade", "tnothing", "sunon"}) fs::create_directories(tmp / c);
  }
  void volLoad(const char* caseName, int hours, const std::function<VolRow(int)>& row) {
    writeRaw(tmp / caseName / "vol_load.txt", calcfixtures::volLoad(hours, row));
  }
  void site(int year, int month = 1, int day = 1) {
    writeRaw(tmp / "temporar" / "Site.inp", calcfixtures::siteInp(year, month, day));
  }
  std::vector<std::string> lines(const fs::path& file) { return platform::splitLines(readRaw(file)); }
  testenv::TempDir tmp;
};

// ---- One row -------------------------------------------------------------------

// Each field reads as the old language's Val reads it, 0 where Val would
// overflow: the blank-padded decimals the engine writes as well as whatever a
// damaged file holds (the sign of a zero included).
TEST(VolLoadLine, EveryFieldReadsAsValReadsIt) {
  const char* const texts[] = {"      12.3", "-0.0", "  -0.000  ", "+5", "12.", ".5", "-.5", "007.25", "1e3",
                               "1.5E-2", "2D3", "1 2", "- 5", "12x", "x12", "", "   ", "NaN", "&H1F", "1e400",
                               "-1e400", "1e-400", "123456789012345678901234567890.123456789", "0.1", "-273.15",
                               "99999999999999999999", "0.30000000000000004", "  1.0 ", "+-1", "1..2",
                               "999999999999999", "123456789.012345", "-0.000000000000001", "8.589973e9",
                               "1234567890.1234567", "0000000000000000.5", "5", "   -0", "  12.5  x", "12.5 .5",
                               "1\v", "  00000000000000012.25  ", "-999999999999999.", "4.5e",
                               "               -7.25", "                 ", "        x", "       12.5        "};
  auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("field \"") + text + "\"");
    const double expected = TORVE1::SafeVal(text).value_or(0.0);
    std::string line = "    1";
    for (int field = 2; field <= 12; ++field) line += std::string("\t") + text;
    line += "\t";
    double outdoor = 7, global = 7;
    const Shade::VolLoadHour h = Shade::ReadVolLoadLine(line, outdoor, global);
    for (double got : {outdoor, global, h.Temperature, h.Heating, h.Cooling, h.OuterInsolation,
                       h.TransmittedInsolation, h.AbsorbedInsolation, h.Heating2, h.Cooling2})
      EXPECT_EQ(bits(got), bits(expected)) << got << " read, " << expected << " expected";
  }
}

// A value is the text before the next TAB: one without a TAB after it, and
// every one after it, reads 0.
TEST(VolLoadLine, AValueWithoutATabAfterItReadsZero) {
  struct Row {
    const char* line;
    double outdoor, global, temperature;
  };
  const Row rows[] = {
      {"1\t5.5\t6.5\t7.5\t", 5.5, 6.5, 7.5},
      {"1\t5.5\t6.5\t7.5   ", 5.5, 6.5, 0},
      {"  1\t5.5\t\t7.5\t", 5.5, 0, 7.5},
      {"1\t5.5", 0, 0, 0},
      {"no tab at all", 0, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    double outdoor = 9, global = 9;
    const Shade::VolLoadHour h = Shade::ReadVolLoadLine(row.line, outdoor, global);
    EXPECT_EQ(outdoor, row.outdoor);
    EXPECT_EQ(global, row.global);
    EXPECT_EQ(h.Temperature, row.temperature);
    EXPECT_EQ(h.Cooling2, 0);
  }
}

// ---- g-value results ----------------------------------------------------------

// The five cases of one g-value run, hour by hour: Qs and Qw come from the
// heating of tnosun and tnothing (the others have none), I from tnoshade.
struct GHour {
  double qs = 0, qw = 0, insolation = 0, ts = 0, tw = 0;
  double outerWithShade = 0;  // temporar's outer insolation: -1 or less skips the hour
  double sunon = 0;
};

class SolarResults : public ResultsProject {
 protected:
  void write(int hours, const std::function<GHour(int)>& hour) {
    volLoad("temporar", hours, [&](int n) {
      VolRow r;
      r.outer = hour(n).outerWithShade;
      r.transmitted = hour(n).ts;
      return r;
    });
    volLoad("tnosun", hours, [&](int n) {
      VolRow r;
      r.heating = hour(n).qs;
      return r;
    });
    volLoad("tnoshade", hours, [&](int n) {
      VolRow r;
      r.outer = hour(n).insolation;
      r.transmitted = hour(n).tw;
      return r;
    });
    volLoad("tnothing", hours, [&](int n) {
      VolRow r;
      r.heating = hour(n).qw;
      return r;
    });
    volLoad("sunon", hours, [&](int n) {
      VolRow r;
      r.outer = hour(n).sunon;
      return r;
    });
  }
  Shade::SolarTransmissionInput input() const {
    Shade::SolarTransmissionInput in;
    in.projectPath = tmp.path().string();
    return in;
  }
};

TEST_F(SolarResults, MonthsFollowTheCalendarOfTheSiteYear) {
  struct Row {
    int year;
    int februaryEnds;  // last row of February
  };
  // Leap years as the Gregorian calendar has them: 1900 is none, 2000 is one.
  for (const Row row : {Row{2021, 1416}, Row{2020, 1440}, Row{1900, 1416}, Row{2000, 1440}}) {
    SCOPED_TRACE(row.year);
    site(row.year);
    // Each month has its own constant hour, so a row put in the wrong month
    // shows in that month's means.
    auto month = [&](int n) { return n <= 744 ? 1 : n <= row.februaryEnds ? 2 : 3; };
    write(row.februaryEnds + 24, [&](int n) {
      const int m = month(n);
      return GHour{100.0 * m, 1000, 2000, 10.0 * m, 500, 0, 0};
    });
    std::vector<Shade::MonthlyGT> months;
    ASSERT_TRUE(Shade::ReadSolarTransmissionResults(input(), months));
    ASSERT_EQ(months.size(), 4u);  // index 0 and three months
    for (int m = 1; m <= 3; ++m) {
      const auto& r = months[static_cast<std::size_t>(m)];
      EXPECT_NEAR(r.GWindowMean, 50, 1e-9) << m;
      EXPECT_NEAR(r.TWindowMean, 25, 1e-9) << m;
      EXPECT_NEAR(r.GShadeMean, 10.0 * m, 1e-9) << m;
      EXPECT_NEAR(r.GSystemMean, 5.0 * m, 1e-9) << m;
      EXPECT_NEAR(r.TShadeMean, 2.0 * m, 1e-9) << m;
      EXPECT_NEAR(r.TSystemMean, 0.5 * m, 1e-9) << m;
    }
  }
}

TEST_F(SolarResults, MonthsStartAtTheFirstDayOfTheSimulationPeriod) {
  // From 15 June: the first 16 days are June's, then July's; the months
  // before stay without values. Each month has its own ratio.
  site(2021, 6, 15);
  auto monthOf = [](int n) { return n <= 16 * 24 ? 6 : 7; };
  write(16 * 24 + 48, [&](int n) { return GHour{monthOf(n) == 6 ? 200.0 : 700.0, 1000, 2000, 50, 500, 0, 0}; });
  std::vector<Shade::MonthlyGT> months;
  ASSERT_TRUE(Shade::ReadSolarTransmissionResults(input(), months));
  ASSERT_EQ(months.size(), 8u);
  for (int m = 1; m <= 5; ++m) EXPECT_EQ(months[static_cast<std::size_t>(m)].GWindowMean, 0) << m;
  EXPECT_NEAR(months[6].GShadeMean, 20, 1e-9);
  EXPECT_NEAR(months[7].GShadeMean, 70, 1e-9);

  // Over a year's end: 31 December 2021 is December's, 1 January 2022 January's.
  site(2021, 12, 31);
  write(48, [](int n) { return GHour{n <= 24 ? 300.0 : 100.0, 1000, 2000, 50, 500, 0, 0}; });
  ASSERT_TRUE(Shade::ReadSolarTransmissionResults(input(), months));
  ASSERT_EQ(months.size(), 13u);
  EXPECT_NEAR(months[12].GShadeMean, 30, 1e-9);
  EXPECT_NEAR(months[1].GShadeMean, 10, 1e-9);
  EXPECT_EQ(months[2].GShadeMean, 0);
}

TEST_F(SolarResults, ASiteFileWithoutAStartDateIsAProblem) {
  write(24, [](int) { return GHour{100, 500, 1000, 50, 400, 0, 0}; });
  std::vector<Shade::MonthlyGT> months(2);
  months[1].GSystemMean = 42;
  std::string problem;
  EXPECT_FALSE(Shade::ReadSolarTransmissionResults(input(), months, &problem));
  EXPECT_NE(problem.find("Site.inp"), std::string::npos) << problem;
  site(2021, 13, 1);
  EXPECT_FALSE(Shade::ReadSolarTransmissionResults(input(), months, &problem));
  EXPECT_NE(problem.find("not a date"), std::string::npos) << problem;
  EXPECT_EQ(months[1].GSystemMean, 42) << "the table is left as it was";
  EXPECT_FALSE(fs::exists(tmp / "temporar" / "HourlyG.txt"));
}

TEST_F(SolarResults, SunnyHoursWeighTheDimensioningValuesAndDarkHoursAreLeftOut) {
  site(2021);
  // January only: odd rows I = 1000, even rows I = 2000 with other ratios;
  // every fifth row has no sun on the window (-1) and counts for nothing,
  // while -0.5 is still an hour with sun.
  auto hour = [](int n) {
    GHour h = n % 2 ? GHour{100, 500, 1000, 50, 400, 0, 0} : GHour{800, 1000, 2000, 300, 1000, -0.5, 0};
    if (n % 5 == 0) h = GHour{99999, 1, 1, 99999, 1, -1, 0};
    return h;
  };
  write(744, hour);
  double sI = 0, sQs = 0, sQw = 0, wQs = 0, wQw = 0, wI = 0, sTs = 0, sTw = 0;
  for (int n = 1; n <= 744; ++n) {
    const GHour h = hour(n);
    if (h.outerWithShade <= -1) continue;
    const double w = std::pow(h.insolation, 9);
    sI += h.insolation, sQs += h.qs, sQw += h.qw, sTs += h.ts, sTw += h.tw;
    wQs += w * h.qs, wQw += w * h.qw, wI += w * h.insolation;
  }
  std::vector<Shade::MonthlyGT> months;
  ASSERT_TRUE(Shade::ReadSolarTransmissionResults(input(), months));
  ASSERT_EQ(months.size(), 2u);
  const auto& jan = months[1];
  EXPECT_NEAR(jan.GWindowMean, 100 * sQw / sI, 1e-9);
  EXPECT_NEAR(jan.GShadeMean, 100 * sQs / sQw, 1e-9);
  EXPECT_NEAR(jan.TShadeMean, 100 * sTs / sTw, 1e-9);
  EXPECT_NEAR(jan.GShadeDim, 100 * wQs / wQw, 1e-9);
  EXPECT_NEAR(jan.GSystemDim, 100 * wQs / wI, 1e-9);
  EXPECT_GT(jan.GShadeDim, jan.GShadeMean) << "the sunnier hours have the higher ratio";

  // The hourly table: one row per evaluated hour, gaps where the sun was off.
  const auto hourly = lines(tmp / "temporar" / "HourlyG.txt");
  ASSERT_EQ(hourly.size(), 1u + 744u - 148u);
  EXPECT_EQ(hourly[0], "Hour\tSol On\tGsystem\tGwin\tGshade\tTsystem\tTwin\tTshade");
  EXPECT_EQ(hourly[1], " 1 \t1.000\t100.000\t500.000\t0.200\t50.000\t400.000\t0.125");
  EXPECT_EQ(hourly[5].substr(0, 4), " 6 \t");  // row 5 was dark
}

TEST_F(SolarResults, NewModelTakesTheWindowInsolationFromSunonWithTheFrameShare) {
  site(2021);
  write(24, [](int) { return GHour{100, 500, 4000, 50, 400, 0, 800}; });
  Shade::SolarTransmissionInput in = input();
  in.newModel = true;
  in.frameArea = 0.5f;
  in.glazingArea = 2.0f;
  std::vector<Shade::MonthlyGT> months;
  ASSERT_TRUE(Shade::ReadSolarTransmissionResults(in, months));
  // I = 800 x (1 + 0.5 / 2) = 1000, not tnoshade's 4000.
  EXPECT_NEAR(months.at(1).GWindowMean, 50, 1e-9);
  EXPECT_NEAR(months.at(1).TWindowMean, 40, 1e-9);
}

TEST_F(SolarResults, TheNewModelNeedsAGlazingArea) {
  site(2021);
  write(24, [](int) { return GHour{100, 500, 4000, 50, 400, 0, 800}; });
  Shade::SolarTransmissionInput in = input();
  in.newModel = true;
  in.frameArea = 0.5f;
  in.glazingArea = 0;  // no element "Window"
  std::vector<Shade::MonthlyGT> months;
  std::string problem;
  EXPECT_FALSE(Shade::ReadSolarTransmissionResults(in, months, &problem));
  EXPECT_NE(problem.find("glazing area"), std::string::npos);
  EXPECT_TRUE(months.empty());
}

TEST_F(SolarResults, AZeroWeightedSumGivesZeroNotADivisionByIt) {
  site(2021);
  // Gains only in the hours without sun on the window: the monthly sums are
  // positive, the sums weighted by I^9 of the gain are 0.
  write(24, [](int n) { return n % 2 ? GHour{0, 0, 1000, 0, 0, 0, 0} : GHour{100, 500, 0, 50, 400, 0, 0}; });
  std::vector<Shade::MonthlyGT> months;
  ASSERT_TRUE(Shade::ReadSolarTransmissionResults(input(), months));
  ASSERT_EQ(months.size(), 2u);
  EXPECT_NEAR(months[1].GShadeMean, 20, 1e-9);
  EXPECT_EQ(months[1].GShadeDim, 0);
  EXPECT_EQ(months[1].TShadeDim, 0);
  EXPECT_EQ(months[1].GSystemDim, 0);
}

TEST_F(SolarResults, MissingResultsLeaveTheTableAndWriteNothing) {
  site(2021);
  write(24, [](int) { return GHour{100, 500, 1000, 50, 400, 0, 0}; });
  fs::remove(tmp / "sunon" / "vol_load.txt");
  std::vector<Shade::MonthlyGT> months(3);
  months[2].GSystemMean = 42;
  std::string problem;
  EXPECT_FALSE(Shade::ReadSolarTransmissionResults(input(), months, &problem));
  EXPECT_NE(problem.find("sunon"), std::string::npos);
  ASSERT_EQ(months.size(), 3u);
  EXPECT_EQ(months[2].GSystemMean, 42);
  EXPECT_FALSE(fs::exists(tmp / "temporar" / "HourlyG.txt"));
}

TEST_F(SolarResults, ACaseWithFewerRowsEndsTheReadingThere) {
  site(2021);
  write(744 + 48, [](int n) { return GHour{n <= 744 ? 100.0 : 900.0, 500, 1000, 50, 400, 0, 0}; });
  // tnosun ends in January: February is not made of zero rows.
  volLoad("tnosun", 744, [](int) {
    VolRow r;
    r.heating = 100;
    return r;
  });
  std::vector<Shade::MonthlyGT> months;
  std::string problem;
  EXPECT_TRUE(Shade::ReadSolarTransmissionResults(input(), months, &problem));
  EXPECT_EQ(months.size(), 2u);
  EXPECT_NE(problem.find("744"), std::string::npos);
}

// ---- Energy results -------------------------------------------------------------

class EnergyResults : public ResultsProject {
 protected:
  void SetUp() override {
    ResultsProject::SetUp();
    input.projectPath = tmp.path().string();
    input.casePath = (tmp / "temporar").string();
  }
  // Both cases the same, hour by hour; Surf_tmp values 16 (operative),
  // 19 (PV), 20 (PV irradiation), 21 (intake air).
  void write(int hours, const std::function<VolRow(int)>& row, double intake = 10,
             const std::function<VolRow(int)>& without = nullptr) {
    volLoad("temporar", hours, row);
    volLoad("tnoshade", hours, without ? without : row);
    auto surf = [&](int n) {
      std::vector<double> v(21, 0.0);
      for (int k = 0; k < 14; ++k) v[static_cast<std::size_t>(k)] = 100 + k;  // surfaces 1..14
      v[15] = 21.5 + n % 3;                                                   // operative
      v[18] = 1000;                                                           // PV output
      v[19] = 5000;
      v[20] = intake;
      return v;
    };
    writeRaw(tmp / "temporar" / "Surf_tmp.txt", calcfixtures::surfTmp(hours, surf));
    writeRaw(tmp / "tnoshade" / "Surf_tmp.txt", calcfixtures::surfTmp(hours, surf));
  }
  bool read() { return Shade::ReadEnergyBalanceResults(input, daily, hourly, period, program); }

  Shade::EnergyBalanceInput input;
  std::vector<Shade::DailyResult> daily;
  std::vector<Shade::HourlyResult> hourly;
  Shade::PeriodValues period;
  Shade::EnergyProgramResults program;
};

using H = Shade::HourlyResult;

TEST_F(EnergyResults, HeatRecoveryCorrectsTheLoadsOfOneHour) {
  struct Row {
    const char* what;
    double efficiency;
    double heating, cooling, heating2, cooling2, room, intake;
    const char* supplyLine;  // kind 21 of WSState.dat, "" for none
    double heatingAfter, coolingAfter, preHeatAfter, preCoolAfter;
  };
  // k = air changes 1 x volume 100 x 0.33 x efficiency.
  const Row rows[] = {
      {"no recovery changes and clips nothing", 0, -5, 7, 0, 0, 22, 10, "", -5, 7, 0, 0},
      {"warm room: heating falls by (T - intake) k", 0.5, 500, 0, 0, 0, 22, 10, "", 500 - 12 * 16.5, 0, 0, 0},
      {"but not below 0", 0.5, 100, 0, 0, 0, 22, 10, "", 0, 0, 0, 0},
      {"cool room: cooling grows towards 0", 0.5, 0, -500, 0, 0, 18, 24, "", 0, -500 + 6 * 16.5, 0, 0},
      {"supply above intake with pre-heating: only that falls", 0.5, 500, 0, 300, 0, 22, 5,
       "21,20,10,18,18,50,10,25,20,8,17,5,25,20", 500, 0, 300 - 17 * 16.5, 0},
      {"pre-cooling with intake above the supply", 0.5, 0, 0, 0, -400, 20, 30,
       "21,20,10,18,18,50,10,25,20,8,17,5,25,20", 0, 0, 0, -400 + 10 * 16.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    site(2021, 1, 4);  // a Monday
    writeRaw(tmp / "temporar" / "WSState.dat", std::string(row.supplyLine) + "\r\n");
    write(1, [&](int) {
      VolRow r;
      r.heating = row.heating, r.cooling = row.cooling, r.heating2 = row.heating2, r.cooling2 = row.cooling2;
      r.temperature = row.room;
      return r;
    }, row.intake);
    input.dayAirChanges = input.nightAirChanges = 1;
    input.volume = 100;
    input.efficiency = row.efficiency;
    ASSERT_TRUE(read());
    ASSERT_EQ(hourly.size(), 2u);
    EXPECT_NEAR(hourly[1][H::HeatWithShade], row.heatingAfter, 1e-9);
    EXPECT_NEAR(hourly[1][H::CoolWithShade], std::fabs(row.coolingAfter), 1e-9);
    EXPECT_NEAR(hourly[1][H::HeatNoShade], row.heatingAfter, 1e-9) << "both cases are corrected";
    EXPECT_NEAR(program.PreHeatEnergy, row.preHeatAfter, 1e-9);
    EXPECT_NEAR(program.PreCoolEnergy, row.preCoolAfter, 1e-9);
  }
}

// A window without a ventilated cavity leaves the intake field (value 21)
// blank: the air then comes in at the outdoor temperature (value 17).
TEST_F(EnergyResults, BlankIntakeAirIsTheOutdoorAir) {
  struct Row {
    const char* intakeField;
    double heatingAfter;
  };
  // Room 22, outdoor 4, k = 1 x 100 x 0.33 x 0.5 = 16.5.
  const Row rows[] = {
      {"       ", 500 - (22 - 4) * 16.5},
      {"   10.0", 500 - (22 - 10) * 16.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.intakeField);
    site(2021, 1, 4);
    auto vol = [](int) {
      VolRow r;
      r.heating = 500;
      r.temperature = 22;
      return r;
    };
    auto surf = [](int) {
      std::vector<double> v(21, 20.0);
      v[16] = 4;       // outdoor
      v[20] = 999.9;   // replaced below
      return v;
    };
    std::string text = calcfixtures::surfTmp(1, surf);
    text.replace(text.find("  999.9"), 7, row.intakeField);
    for (const char* folder : {"temporar", "tnoshade"}) {
      volLoad(folder, 1, vol);
      writeRaw(tmp / folder / "Surf_tmp.txt", text);
    }
    input.dayAirChanges = input.nightAirChanges = 1;
    input.volume = 100;
    input.efficiency = 0.5;
    ASSERT_TRUE(read());
    ASSERT_EQ(hourly.size(), 2u);
    EXPECT_NEAR(hourly[1][H::HeatWithShade], row.heatingAfter, 1e-9);
    EXPECT_NEAR(hourly[1][H::HeatNoShade], row.heatingAfter, 1e-9);
  }
}

TEST_F(EnergyResults, WeekendsAreNightAndWeekdaysFollowTheDayWindow) {
  site(2021, 1, 1);  // Friday, then Saturday
  // Intake 10, room 20: heating falls by 10 k; k = 1 by day and 2 at night.
  write(48, [](int) {
    VolRow r;
    r.heating = 1000;
    r.temperature = 20;
    return r;
  });
  input.volume = 1;
  input.efficiency = 1;
  input.dayAirChanges = 1 / 0.33;
  input.nightAirChanges = 2 / 0.33;
  input.dayStart = 8;
  input.dayEnd = 17;
  ASSERT_TRUE(read());
  for (int n = 1; n <= 48; ++n) {
    const int clock = (n - 1) % 24;
    const bool day = n <= 24 && clock >= 8 && clock <= 16;
    EXPECT_NEAR(hourly[static_cast<std::size_t>(n)][H::HeatWithShade], day ? 990 : 980, 1e-6) << "row " << n;
  }
}

TEST_F(EnergyResults, DaysPeriodValuesDesignDaysAndDurationCurves) {
  site(2021, 1, 4);
  // Two days; day 2 has the higher heating peak, both days the same cooling
  // peak (the earlier day stays the cooling design day).
  auto with = [](int n) {
    VolRow r;
    r.outdoor = n;
    r.temperature = 30 - n * 0.5;  // falling: the sorted copy is reversed
    r.heating = n == 30 ? 900 : 100;
    r.cooling = (n == 5 || n == 29) ? -700 : -50;
    r.outer = n == 3 ? -1 : 10;
    r.transmitted = 2;
    r.heating2 = 10;
    return r;
  };
  auto without = [&](int n) {
    VolRow r = with(n);
    r.heating = 200;
    r.transmitted = 5;
    return r;
  };
  write(48, with, 10, without);
  ASSERT_TRUE(read());

  ASSERT_EQ(hourly.size(), 49u);
  ASSERT_EQ(daily.size(), 3u);  // index 0 and the two days, no empty record after them
  EXPECT_NEAR(daily[1][Shade::DailyResult::HeatWithShadeDay], 2400, 1e-9);
  EXPECT_NEAR(daily[2][Shade::DailyResult::HeatWithShadeDay], 23 * 100 + 900, 1e-9);
  EXPECT_NEAR(daily[1][Shade::DailyResult::SolarInWithShadeDay], 23 * 2, 1e-9) << "the dark hour 3 is left out";
  EXPECT_NEAR(daily[1][Shade::DailyResult::SolarInNoShadeDay], 23 * 5, 1e-9);
  EXPECT_NEAR(daily[2][Shade::DailyResult::CoolWithShadeDay], 23 * 50 + 700, 1e-9);

  EXPECT_NEAR(period.HeatEnergyWithShade, 47 * 100 + 900, 1e-9);
  EXPECT_NEAR(period.HeatEnergyNoShade, 48 * 200, 1e-9);
  EXPECT_NEAR(period.MaxHeatWithShade, 900, 1e-9);
  EXPECT_NEAR(period.MaxCoolWithShade, 700, 1e-9);
  EXPECT_NEAR(period.CoolEnergyWithShade, 46 * 50 + 2 * 700, 1e-9);

  EXPECT_EQ(program.DesignDayDates[0], "2021-01-05");
  EXPECT_EQ(program.DesignDayDates[1], "2021-01-04");
  EXPECT_NEAR(program.DesignDayPower[6][1], 900, 1e-9);  // hour 30 is hour 6 of day 2
  EXPECT_NEAR(program.DesignDayTemp[6][1], 30, 1e-9);
  EXPECT_NEAR(program.DesignDayPower[5][2], 700, 1e-9);
  EXPECT_NEAR(program.PVMonthly[1], 48.0, 1e-9);  // 48 hours of 1000 W in kWh
  EXPECT_NEAR(program.PreHeatMonthly[1][1], 0.48, 1e-12);
  EXPECT_NEAR(program.PVSolarEnergy, 48 * 5000, 1e-9);

  // Duration curves are sorted columns; the hourly series stay in time order.
  EXPECT_NEAR(hourly[1][H::TempWithShade], 29.5, 1e-9);
  EXPECT_NEAR(hourly[1][H::TempWithShadeSorted], 6, 1e-9);
  EXPECT_NEAR(hourly[48][H::TempWithShadeSorted], 29.5, 1e-9);
  EXPECT_NEAR(hourly[48][H::HeatWithShadeSorted], 900, 1e-9);
  EXPECT_NEAR(hourly[1][H::HeatWithShadeSorted], 100, 1e-9);
  // Surface pairs: pair 6 (OWup) is the engine's surface 8.
  EXPECT_NEAR(hourly[1][18 + 2 * 6], 107, 1e-9);
  EXPECT_NEAR(hourly[1][H::PVPower], 1000, 1e-9);
}

// A room of another size than the template's 14 surfaces: the values after
// the surfaces are found after the room's own count, also when an hour runs
// over two lines (from 24 surfaces on).
TEST_F(EnergyResults, RoomsOfEverySizeGiveTheirOwnOperativeTemperatureAndPv) {
  for (int surfaces : {6, 14, 23, 24, 27}) {
    SCOPED_TRACE(surfaces);
    site(2021, 1, 4);
    volLoad("temporar", 3, [](int) { return VolRow{}; });
    volLoad("tnoshade", 3, [](int) { return VolRow{}; });
    auto room = [surfaces](int n) {
      std::vector<double> v;
      for (int k = 1; k <= surfaces; ++k) v.push_back(100 + k);
      for (double after : {20.0, 21.0 + n, -3.0, 0.2, 800.0 + n, 4000.0, 12.0}) v.push_back(after);
      return v;
    };
    writeRaw(tmp / "temporar" / "Surf_tmp.txt", calcfixtures::surfTmpRoom(3, surfaces, room));
    writeRaw(tmp / "tnoshade" / "Surf_tmp.txt", calcfixtures::surfTmpRoom(3, surfaces, room));
    ASSERT_TRUE(read());
    ASSERT_EQ(hourly.size(), 4u) << "one record per hour, however many lines an hour takes";
    for (int n = 1; n <= 3; ++n) {
      EXPECT_NEAR(hourly[static_cast<std::size_t>(n)][H::OpTempWithShade], 21 + n, 1e-9);
      EXPECT_NEAR(hourly[static_cast<std::size_t>(n)][H::OpTempNoShade], 21 + n, 1e-9);
      EXPECT_NEAR(hourly[static_cast<std::size_t>(n)][H::PVPower], 800 + n, 1e-9);
    }
    EXPECT_NEAR(program.PVSolarEnergy, 3 * 4000, 1e-9);
    // Surface pair 1 (Floor) is the room's first surface.
    EXPECT_NEAR(hourly[1][18 + 2 * 1], 101, 1e-9);
  }
}

TEST_F(EnergyResults, AMissingFileLeavesTheArraysButClearsTheSums) {
  site(2021);
  write(24, [](int) {
    VolRow r;
    r.heating = 100;
    r.heating2 = 50;
    return r;
  });
  ASSERT_TRUE(read());
  const auto keptHours = hourly.size();
  fs::remove(tmp / "tnoshade" / "Surf_tmp.txt");
  period.HeatEnergyWithShade = 0;
  std::string problem;
  EXPECT_FALSE(Shade::ReadEnergyBalanceResults(input, daily, hourly, period, program, &problem));
  EXPECT_NE(problem.find("Surf_tmp"), std::string::npos);
  EXPECT_EQ(hourly.size(), keptHours);
  EXPECT_EQ(period.HeatEnergyWithShade, 0);
  EXPECT_EQ(program.PreHeatEnergy, 0);
  EXPECT_EQ(program.DesignDayDates[0], "2021-01-01") << "the design days stay";
}

}  // namespace
