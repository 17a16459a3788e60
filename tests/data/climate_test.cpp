// The synthetic climate years: the methods they are built with, the normals
// reader, and the generated files of the climate folder against the normals
// they were made from.
#include "climategen/climategen.h"
#include "enginelib/climate.h"
#include "enginelib/run.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace climategen;

namespace {

const fs::path kNormalsFolder = fs::path(CORVANE_SOURCE_DIR) / "data" / "climate";
const fs::path kClimateFolder = CORVANE_CLIMATE_DIR;

// A complete normals text; tests replace single lines.
std::string sampleNormals() {
  return "site: Testville\n"
         "latitude: 59.35\n"
         "longitude: 18.06\n"
         "time meridian: 15\n"
         "year: 2021\n"
         "seed: 7\n"
         "source: test figures\n"
         "1 -0.6 4.5 8 86 4\n2 -1.0 5.0 23 83 4\n3 1.6 6.5 62 76 3\n4 6.4 8.5 112 67 2.5\n"
         "5 11.4 9.5 162 63 2.5\n6 15.8 9.5 172 66 2\n7 18.7 9.0 168 69 2\n8 17.6 8.0 128 73 2\n"
         "9 13.0 6.5 78 79 2\n10 7.6 5.0 37 83 2.5\n11 3.5 4.0 12 87 3\n12 0.6 4.0 5 88 3.5\n";
}

SiteNormals parsedSample() {
  NormalsResult r = parseNormals(sampleNormals(), "sample");
  EXPECT_TRUE(r.problems.empty()) << r.problems.front();
  return r.normals.value_or(SiteNormals{});
}

std::string replaceLine(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// What the site form takes from a header: the rest of the first line whose
// lower-case text holds the key, leading blanks dropped, up to a blank.
std::optional<std::string> headerValue(const std::vector<std::string>& lines, const std::string& key) {
  for (const std::string& line : lines) {
    std::string low = line;
    for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto at = low.find(key);
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at + key.size());
    rest.erase(0, rest.find_first_not_of(' '));
    return rest.substr(0, rest.find(' '));
  }
  return std::nullopt;
}

double field(const std::string& line, int firstColumn) {
  return std::stod(line.substr(static_cast<std::size_t>(firstColumn - 1), 7));
}

}  // namespace

// ---- Methods ----------------------------------------------------------------

TEST(ClimateMethods, SunGeometryMatchesPublishedValues) {
  // Declination: 23.45 deg at the June solstice, about 0 at the March equinox.
  EXPECT_NEAR(declinationRad(172) * 180 / std::numbers::pi, 23.45, 1e-4);
  EXPECT_NEAR(declinationRad(81) * 180 / std::numbers::pi, 0.0, 0.5);
  // Equation of time (Duffie & Beckman fig. 1.5.1): about -14 min in mid
  // February, +16.4 min at the start of November, about 0 mid-April.
  EXPECT_NEAR(equationOfTimeMin(42), -14.3, 0.5);
  EXPECT_NEAR(equationOfTimeMin(307), 16.4, 0.5);
  EXPECT_NEAR(equationOfTimeMin(105), 0.0, 0.6);
  // Solar noon at the equator on the equinox: the sun at the zenith.
  EXPECT_NEAR(sunSine(12.0, 81, 0.0), 1.0, 1e-4);
  // Stockholm at the winter solstice: noon altitude 90 - 59.35 - 23.45 deg.
  EXPECT_NEAR(std::asin(sunSine(12.0, 355, 59.35)) * 180 / std::numbers::pi, 90 - 59.35 - 23.45, 0.05);
  // Air mass (Kasten & Young 1989): 1 at the zenith, 2 at 30 deg altitude, about 38 at the horizon.
  EXPECT_NEAR(airMass(1.0), 1.0, 1e-3);
  EXPECT_NEAR(airMass(0.5), 2.0, 0.01);
  EXPECT_NEAR(airMass(0.0), 38.0, 0.5);
  // Haurwitz clear sky at the zenith: 1098 exp(-0.057) W/m2; nothing with the sun down.
  EXPECT_NEAR(haurwitzGlobal(1.0), 1037.2, 0.1);
  EXPECT_EQ(haurwitzGlobal(-0.1), 0.0);
}

TEST(ClimateMethods, EngineHourSineUsesTheSunlitPartOfSunriseAndSunsetHours) {
  // Stockholm, 21 June, local standard time (meridian 15 E): the sun rises
  // about 02:35, so the hour ending at 3 o'clock is a sunrise hour.
  const double lat = 59.35, lon = 18.06, mer = 15;
  const double tcEnd = solarTimeHours(3.0, 172, lon, mer);
  ASSERT_LE(sunSine(tcEnd - 1.0, 172, lat), 0.0);
  ASSERT_GT(sunSine(tcEnd, 172, lat), 0.0);
  const double s = engineHourSunSine(3, 172, lat, lon, mer);
  EXPECT_GT(s, 0.0);
  EXPECT_LT(s, sunSine(tcEnd, 172, lat));
  // A daytime hour: the mid-hour value.
  EXPECT_DOUBLE_EQ(engineHourSunSine(12, 172, lat, lon, mer), sunSine(solarTimeHours(11.5, 172, lon, mer), 172, lat));
  // Night, and the polar night at 70 N: 0.
  EXPECT_EQ(engineHourSunSine(1, 172, lat, lon, mer), 0.0);
  for (int h = 1; h <= 24; ++h) EXPECT_EQ(engineHourSunSine(h, 355, 70.0, 20.0, 15.0), 0.0) << h;
}

TEST(ClimateMethods, ErbsCorrelationIsContinuousAtItsBranchLimits) {
  // The three branches of Erbs et al. (1982) meet at kt = 0.22 and 0.80.
  for (double limit : {0.22, 0.80}) {
    EXPECT_NEAR(erbsDiffuseFraction(limit - 1e-9), erbsDiffuseFraction(limit + 1e-9), 2e-3) << limit;
  }
  EXPECT_NEAR(erbsDiffuseFraction(0.0), 1.0, 1e-12);
  EXPECT_NEAR(erbsDiffuseFraction(0.22), 0.9802, 1e-4);
  EXPECT_NEAR(erbsDiffuseFraction(0.95), 0.165, 1e-12);
  double previous = 1.1;
  for (double kt = 0.0; kt <= 1.0; kt += 0.01) {
    const double kd = erbsDiffuseFraction(kt);
    // clearer sky, less diffuse (the published polynomial dips 0.0004 below
    // the last branch just before kt = 0.80)
    EXPECT_LE(kd, previous + 1e-3) << kt;
    EXPECT_GE(kd, 0.165 - 1e-3) << kt;
    previous = kd;
  }
}

TEST(ClimateMethods, HumidityAndSkyTemperature) {
  // Dew point of air at 20 degC and 50 % relative humidity: 9.3 degC.
  EXPECT_NEAR(dewPointC(20.0, 50.0), 9.3, 0.1);
  EXPECT_NEAR(dewPointC(5.0, 100.0), 5.0, 1e-9);
  // Cloud cover from the clear-sky index (Kasten & Czeplak): clear, overcast, between.
  EXPECT_EQ(skyCoverTenths(1.0), 0.0);
  EXPECT_EQ(skyCoverTenths(0.2), 10.0);
  EXPECT_NEAR(skyCoverTenths(1 - 0.75 * std::pow(0.5, 3.4)), 5.0, 1e-9);
  // Clark & Allen: a clear sky is far colder than the air, an overcast one
  // close to it, and the sky is never warmer than the air.
  const double clear = skyTemperatureC(20.0, 10.0, 0.0);
  const double overcast = skyTemperatureC(20.0, 10.0, 10.0);
  EXPECT_NEAR(clear, 5.4, 0.2);
  EXPECT_GT(overcast, clear + 5);
  EXPECT_LE(skyTemperatureC(20.0, 20.0, 10.0), 20.0);
}

// ---- Normals ----------------------------------------------------------------

TEST(ClimateNormals, ReadsTheSampleAndTheShippedFiles) {
  const SiteNormals n = parsedSample();
  EXPECT_EQ(n.site, "Testville");
  EXPECT_DOUBLE_EQ(n.latitudeDeg, 59.35);
  EXPECT_EQ(n.year, 2021);
  EXPECT_EQ(n.seed, 7u);
  EXPECT_DOUBLE_EQ(n.months[6].meanTempC, 18.7);
  EXPECT_DOUBLE_EQ(n.months[11].globalKwhM2, 5.0);

  const auto files = platform::listFolder(kNormalsFolder, "*.normals", platform::EntryKind::Files);
  ASSERT_GE(files.size(), 2u);
  for (const fs::path& f : files) {
    const auto text = platform::readFile(f);
    ASSERT_TRUE(text) << f;
    const NormalsResult r = parseNormals(*text, f.string());
    EXPECT_TRUE(r.normals.has_value()) << (r.problems.empty() ? f.string() : r.problems.front());
  }
}

TEST(ClimateNormals, ReportsEveryFaultWithItsLine) {
  struct Case {
    std::string from, to, expected;
  };
  const std::vector<Case> cases = {
      {"latitude: 59.35", "latitude: 95", "sample line 2: latitude \"95\" must be a number from"},
      {"latitude: 59.35", "latitude: north", "line 2: latitude \"north\""},
      {"year: 2021", "year: 2021.5", "line 5: year must be a whole number"},
      {"seed: 7", "seed: -1", "line 6: seed \"-1\""},
      {"source: test figures", "source: ", "line 7: source is empty"},
      {"source: test figures", "source: see Last day: notes", "must not hold \"last day:\""},
      {"3 1.6 6.5 62 76 3\n", "3 1.6 6.5 62 76\n", "line 10: a month line holds 6 numbers"},
      {"3 1.6 6.5 62 76 3\n", "3 1.6 6.5 sixty 76 3\n", "line 10: \"sixty\" is not a number"},
      {"3 1.6 6.5 62 76 3\n", "13 1.6 6.5 62 76 3\n", "line 10: month \"13\" must be 1 to 12"},
      {"3 1.6 6.5 62 76 3\n", "3 1.6 6.5 620 76 3\n", "global radiation 620 is outside"},
      {"3 1.6 6.5 62 76 3\n", "2 1.6 6.5 62 76 3\n", "month 2 given twice"},
      {"3 1.6 6.5 62 76 3\n", "", "sample: month 3 is missing"},
      {"seed: 7\n", "", "sample: \"seed:\" is missing"},
      {"site: Testville\n", "site: Testville\nsite: Other\n", "\"site\" given twice"},
      {"site: Testville\n", "elevation: 40\nsite: Testville\n", "unknown key \"elevation\""},
  };
  for (const Case& c : cases) {
    const NormalsResult r = parseNormals(replaceLine(sampleNormals(), c.from, c.to), "sample");
    EXPECT_FALSE(r.normals.has_value()) << c.to;
    std::string all;
    for (const std::string& p : r.problems) all += p + "\n";
    EXPECT_NE(all.find(c.expected), std::string::npos) << "for \"" << c.to << "\" got:\n" << all;
  }
}

// ---- The year -----------------------------------------------------------------

TEST(ClimateYear, SameSeedSameYearOtherSeedOtherYear) {
  SiteNormals n = parsedSample();
  const YearResult a = generateYear(n);
  const YearResult b = generateYear(n);
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a.hours.size(), 8760u);
  EXPECT_EQ(climateFileText(n, a.hours), climateFileText(n, b.hours));
  n.seed = 8;
  EXPECT_NE(climateFileText(n, generateYear(n).hours), climateFileText(parsedSample(), a.hours));
}

TEST(ClimateYear, LeapYearHasItsExtraDay) {
  SiteNormals n = parsedSample();
  n.year = 2024;
  const YearResult y = generateYear(n);
  ASSERT_TRUE(y.ok());
  EXPECT_EQ(y.hours.size(), 8784u);
  const std::string text = climateFileText(n, y.hours);
  EXPECT_NE(text.find("\r\n2024  2 29 24 "), std::string::npos);
  EXPECT_NE(text.find("C last day: 2024.12.31\r\n"), std::string::npos);
}

TEST(ClimateYear, RefusesRadiationTheSkyCannotGive) {
  SiteNormals n = parsedSample();
  n.months[11].globalKwhM2 = 60;  // December in Stockholm: the clear sky gives about 10
  YearResult y = generateYear(n);
  ASSERT_EQ(y.problems.size(), 1u);
  EXPECT_NE(y.problems[0].find("month 12: global radiation 60 kWh/m2 cannot be reached"), std::string::npos)
      << y.problems[0];

  // The polar night: no radiation can be given, and none is the normal.
  n = parsedSample();
  n.latitudeDeg = 70;
  for (auto [month, kwh] : {std::pair{1, 0.0}, {2, 5.0}, {3, 30.0}, {10, 10.0}, {11, 0.0}, {12, 1.0}})
    n.months[static_cast<std::size_t>(month - 1)].globalKwhM2 = kwh;
  y = generateYear(n);
  ASSERT_EQ(y.problems.size(), 1u);
  EXPECT_NE(y.problems[0].find("month 12: global radiation 1 kWh/m2 cannot be reached"), std::string::npos)
      << y.problems[0];
  n.months[11].globalKwhM2 = 0;
  y = generateYear(n);
  ASSERT_TRUE(y.ok()) << y.problems.front();
  for (const HourRecord& r : y.hours)
    if (r.month == 12 && r.day == 21) {
      EXPECT_EQ(r.diffuseWm2 + r.directNormalWm2, 0.0);
    }
}

TEST(ClimateYear, RecordsStandInTheirColumns) {
  HourRecord r;
  r.year = 2021;
  r.month = 3;
  r.day = 7;
  r.hour = 24;
  r.airC = -12.34;
  r.relHumidityPct = 99.96;
  r.diffuseWm2 = 0.04;  // rounds to 0.0, never "-0.0"
  r.directNormalWm2 = 1012.35;
  r.skyC = -0.04;
  const std::string line = recordLine(r);
  EXPECT_EQ(line, "2021  3  7 24   -12.3   100.0     0.0  1012.4     0.0");
  EXPECT_DOUBLE_EQ(field(line, 15), -12.3);
  EXPECT_DOUBLE_EQ(field(line, 23), 100.0);
  EXPECT_DOUBLE_EQ(field(line, 39), 1012.4);
  EXPECT_DOUBLE_EQ(field(line, 47), 0.0);
}

// ---- The generated files --------------------------------------------------------

// Each shipped climate file, made at build time, against its normals: the
// monthly means of temperature and daily range and the monthly global
// radiation (formed as the thermal-load engine forms it: direct normal x sine
// of the altitude + diffuse) equal the normals; the header gives the site
// form the site and period; every record is physically possible.
TEST(ClimateFiles, GeneratedYearsMatchTheirNormals) {
  const auto normalsFiles = platform::listFolder(kNormalsFolder, "*.normals", platform::EntryKind::Files);
  ASSERT_GE(normalsFiles.size(), 2u);
  bool stockholm = false;
  for (const fs::path& nf : normalsFiles) {
    const std::string site = nf.stem().string();
    SCOPED_TRACE(site);
    const auto normalsText = platform::readFile(nf);
    ASSERT_TRUE(normalsText);
    const SiteNormals n = parseNormals(*normalsText, nf.string()).normals.value();
    const fs::path cli = kClimateFolder / (site + ".cli");
    const auto text = platform::readFile(cli);
    ASSERT_TRUE(text) << cli << " was not generated";
    if (platform::foldCase(cli.filename().string()).find("stockholm") != std::string::npos) stockholm = true;

    // The build's file is the one the generator makes from the normals.
    EXPECT_TRUE(*text == climateFileText(n, generateYear(n).hours)) << cli << " is not up to date";
    EXPECT_NE(text->find("\r\n"), std::string::npos);

    std::vector<std::string> header, records;
    for (const std::string& line : platform::splitLines(*text)) {
      if (!line.empty() && line[0] == 'C') {
        EXPECT_TRUE(records.empty()) << "comment line among the records: " << line;
        header.push_back(line);
      } else {
        records.push_back(line);
      }
    }
    for (const std::string& line : header)
      for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "not plain ASCII: " << line;
    EXPECT_NE(std::string(*text).find("SYNTHETIC YEAR"), std::string::npos);
    EXPECT_DOUBLE_EQ(std::stod(headerValue(header, "latitude:").value_or("nan")), n.latitudeDeg);
    EXPECT_DOUBLE_EQ(std::stod(headerValue(header, "longitude:").value_or("nan")), n.longitudeDeg);
    EXPECT_DOUBLE_EQ(std::stod(headerValue(header, "time meridian:").value_or("nan")), n.meridianDeg);
    EXPECT_EQ(headerValue(header, "1:st day:"), std::to_string(n.year) + ".01.01");
    EXPECT_EQ(headerValue(header, "last day:"), std::to_string(n.year) + ".12.31");

    const int hoursInYear = (isLeapYear(n.year) ? 366 : 365) * 24;
    ASSERT_EQ(static_cast<int>(records.size()), hoursInYear);
    std::map<int, double> tempSum, globalWh, rangeSum;
    std::map<int, int> hourCount, dayCount;
    int expectedMonth = 1, expectedDay = 1, expectedHour = 1;
    double dayMax = -1e9, dayMin = 1e9;
    for (std::size_t k = 0; k < records.size(); ++k) {
      const std::string& line = records[k];
      ASSERT_GE(line.size(), 53u) << line;
      ASSERT_EQ(line.find('\t'), std::string::npos);
      const int year = std::stoi(line.substr(0, 4)), month = std::stoi(line.substr(4, 3)),
                day = std::stoi(line.substr(7, 3)), hour = std::stoi(line.substr(10, 3));
      ASSERT_EQ(year, n.year);
      ASSERT_EQ(month, expectedMonth) << "record " << k + 1;
      ASSERT_EQ(day, expectedDay) << "record " << k + 1;
      ASSERT_EQ(hour, expectedHour) << "record " << k + 1;
      const double to = field(line, 15), rh = field(line, 23), idh = field(line, 31), in = field(line, 39),
                   ts = field(line, 47);
      EXPECT_GE(rh, 1.0);
      EXPECT_LE(rh, 100.0);
      EXPECT_LE(ts, to + 0.05) << line;
      EXPECT_GT(ts, to - 40) << line;
      EXPECT_GE(idh, 0.0) << line;
      EXPECT_GE(in, 0.0) << line;
      EXPECT_LE(in, 439.0 * 3.15469) << line;  // the engine's limit of the direct normal irradiance

      const int doy = dayOfYear(year, month, day);
      const double s = engineHourSunSine(hour, doy, n.latitudeDeg, n.longitudeDeg, n.meridianDeg);
      const double global = s > 0 ? in * s + idh : in + idh;
      // No radiation in an hour whose sun is down throughout.
      bool sunUp = false;
      for (int q = 0; q < 12; ++q)
        sunUp = sunUp || sunSine(solarTimeHours(hour - 1 + (q + 0.5) / 12, doy, n.longitudeDeg, n.meridianDeg), doy,
                                 n.latitudeDeg) > 0;
      if (!sunUp) {
        EXPECT_EQ(global, 0.0) << line;
      }
      if (s <= 0) {
        EXPECT_EQ(in, 0.0) << line;
      }
      EXPECT_LE(global, 1.05 * haurwitzGlobal(1.0)) << line;

      tempSum[month] += to;
      globalWh[month] += global;
      ++hourCount[month];
      dayMax = std::max(dayMax, to);
      dayMin = std::min(dayMin, to);
      if (++expectedHour > 24) {
        rangeSum[month] += dayMax - dayMin;
        ++dayCount[month];
        dayMax = -1e9;
        dayMin = 1e9;
        expectedHour = 1;
        if (++expectedDay > daysInMonth(year, month)) {
          expectedDay = 1;
          ++expectedMonth;
        }
      }
    }
    for (int m = 1; m <= 12; ++m) {
      SCOPED_TRACE("month " + std::to_string(m));
      const MonthNormals& mn = n.months[static_cast<std::size_t>(m - 1)];
      ASSERT_EQ(dayCount[m], daysInMonth(n.year, m));
      // Values are written with one decimal: means agree to a few hundredths.
      EXPECT_NEAR(tempSum[m] / hourCount[m], mn.meanTempC, 0.03);
      EXPECT_NEAR(rangeSum[m] / dayCount[m], mn.dailyRangeK, 0.06);
      EXPECT_NEAR(globalWh[m] / 1000.0, mn.globalKwhM2, std::max(0.005 * mn.globalKwhM2, 0.05));
    }
  }
  EXPECT_TRUE(stockholm) << "no climate file with \"stockholm\" in its name";
}

namespace {

// Every record of every climate file the build delivers reads as the
// thermal engine reads it, each value within the range it takes.
TEST(ClimateFiles, EveryDeliveredRecordIsWithinTheEnginesRanges) {
  const auto files = platform::listFolder(kClimateFolder, "*.cli", platform::EntryKind::Files);
  ASSERT_GE(files.size(), 2u);
  for (const fs::path& cli : files) {
    SCOPED_TRACE(cli.string());
    enginelib::EngineRun run("Vak", {"vak"});
    constexpr int kUnit = 31;
    run.units.open(kUnit, cli, fortio::Status::Old);
    long records = 0;
    try {
      for (;;) {
        const auto line = run.units.readRecord(kUnit);
        if (!line) break;
        if (!line->empty() && (line->front() == 'C' || line->front() == 'c')) continue;
        run.units.backspace(kUnit);
        (void)enginelib::read_climate_hour(run, kUnit);
        ++records;
      }
    } catch (const fortio::Error& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_GE(records, 365 * 24);
  }
}

}  // namespace
