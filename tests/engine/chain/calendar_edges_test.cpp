// The delivered base case through the whole chain over the calendar's
// edges: a period across a year end and a leap February, and a site north
// of the polar circle in its polar day and polar night. The climate files
// are made by the climate generator for the years and the site; the dates,
// days of the year and the sun are worked out here on their own (the
// calendar of std::chrono, the sun after Cooper 1969 and Spencer 1971) and
// compared with what VUNA wrote into 9.DAT and Kmfrtbas.DAT and what VAK
// wrote into Vol_load.txt.
#include "climategen/climategen.h"
#include "engine_chain.h"
#include "enginelib/fortio.h"
#include "enginelib/illumination_files.h"
#include "enginelib/insolation_file.h"
#include "platform/textfile.h"
#include "test_env.h"
#include "vak/vak.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace chr = std::chrono;
using testenv::tabFields;

constexpr double kPi = 3.14159265358979;

struct Site {
  double latitude, longitude, meridian;
};

struct Date {
  int year, month, day;
};

chr::sys_days daysOf(const Date& d) {
  return chr::sys_days{chr::year{d.year} / static_cast<unsigned>(d.month) / static_cast<unsigned>(d.day)};
}

Date dateOf(chr::sys_days days) {
  const chr::year_month_day ymd{days};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int dayOfYear(const Date& d) { return static_cast<int>((daysOf(d) - daysOf({d.year, 1, 1})).count()) + 1; }

// The sine of the solar altitude at `clockHours` local standard time of day
// `n` of the year: declination of Cooper (1969), equation of time of
// Spencer (1971).
double sunSine(const Site& s, int n, double clockHours) {
  const double b = 2.0 * kPi * (n - 1) / 365.0;
  const double equationMin = 229.2 * (0.000075 + 0.001868 * std::cos(b) - 0.032077 * std::sin(b) -
                                      0.014615 * std::cos(2 * b) - 0.04089 * std::sin(2 * b));
  const double solar = clockHours + ((s.longitude - s.meridian) * 4.0 + equationMin) / 60.0;
  const double declination = 23.45 * kPi / 180.0 * std::sin(2.0 * kPi * (284 + n) / 365.0);
  const double latitude = s.latitude * kPi / 180.0;
  return std::sin(latitude) * std::sin(declination) +
         std::cos(latitude) * std::cos(declination) * std::cos((solar - 12.0) * kPi / 12.0);
}

// One hour of the climate file: diffuse horizontal, direct normal, air.
struct ClimateHour {
  double diffuse = 0, directNormal = 0, air = 0;
};

// The generated hours of `years` at the normals' site, one file.
std::string climateText(climategen::SiteNormals normals, const std::vector<int>& years,
                        std::map<std::tuple<int, int, int, int>, ClimateHour>& hours) {
  std::vector<climategen::HourRecord> all;
  for (int year : years) {
    normals.year = year;
    const auto made = climategen::generateYear(normals);
    for (const auto& p : made.problems) ADD_FAILURE() << p;
    all.insert(all.end(), made.hours.begin(), made.hours.end());
  }
  normals.year = years.front();
  // The file as written, read back as the engines read it.
  const std::string text = climategen::climateFileText(normals, all);
  for (const auto& line : platform::splitLines(text)) {
    if (line.empty() || line[0] == 'C') continue;
    std::istringstream in(line);
    int y, m, d, h;
    double air, humidity, diffuse, direct;
    in >> y >> m >> d >> h >> air >> humidity >> diffuse >> direct;
    hours[{y, m, d, h}] = {diffuse, direct, air};
  }
  return text;
}

class ChainCalendar : public ::testing::Test {
 protected:
  // The base case on `site` from `first` to `last` with the climate text,
  // through VASP to VAK; false when an engine did not end normally.
  bool runChain(const Site& site, Date first, Date last, const std::string& climate) {
    // Each run in a fresh copy of the project.
    const fs::path root = root_.path() / ("run" + std::to_string(++runs_));
    prepared_ = enginecase::PrepareDeliveredCase(root);
    for (const auto& p : prepared_.problems) ADD_FAILURE() << p;
    const fs::path file = root / "edge.cli";
    testenv::writeRaw(file, climate);
    auto number = [](double v) {
      std::ostringstream s;
      s << v;
      return s.str();
    };
    const std::vector<std::string> siteLines = {number(site.latitude), number(site.longitude), number(site.meridian),
                                                "0", file.string(), std::to_string(first.year),
                                                std::to_string(first.month), std::to_string(first.day),
                                                std::to_string(last.year), std::to_string(last.month),
                                                std::to_string(last.day), "0", "0", "-1000"};
    testenv::writeRaw(prepared_.folder / "SITE.INP", platform::joinLinesCrlf(siteLines));
    for (const auto& p : enginecase::WriteEngineInput(prepared_.project, prepared_.folder)) ADD_FAILURE() << p;
    const std::vector<enginecase::ChainEngine> chain = {{"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez},
                                                        {"Vito", vito::run_vito}, {"Vorn", vorn::vorn_body},
                                                        {"Vuna", vuna::run_vuna}, {"Vak", vak::vak_body}};
    for (const auto& e : chain) {
      enginecase::WriteStartStatus(prepared_.folder);
      if (enginecase::RunEngineIn(e.name, prepared_.folder, e.body) != 0) {
        ADD_FAILURE() << e.name << ": " << testenv::readRaw(prepared_.folder / "Screen.lis");
        return false;
      }
    }
    return true;
  }

  fs::path folder() const { return prepared_.folder; }

  // 9.DAT as VAK reads it.
  enginelib::InsolationFile insolation() const {
    fortio::Units units;
    units.open(40, folder() / "6.dat", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
    const auto six = enginelib::read_exchange_file(units, 40);
    return enginelib::read_insolation_file(folder() / "9.DAT", static_cast<int>(six.body.sides.size()));
  }

  // The representative days VUNA lists in its section of Kmfrtbas.DAT: the
  // lines of two numbers, the calendar month and the day of the year.
  std::vector<std::pair<int, int>> representativeDays() const {
    const auto lines = testenv::readLines(folder() / "Kmfrtbas.DAT");
    auto at = std::find(lines.begin(), lines.end(), "C***VUNA-S");
    const auto end = std::find(at, lines.end(), "C***VUNA-E");
    std::vector<std::pair<int, int>> days;
    if (at == lines.end() || end == lines.end()) return days;
    // After the marker, the comfort volume, the rotation and the period.
    for (auto l = at + 4; l != end; ++l) {
      std::istringstream in(*l);
      std::vector<std::string> words;
      for (std::string w; in >> w;) words.push_back(w);
      if (words.size() == 2) days.emplace_back(std::stoi(words[0]), static_cast<int>(std::stod(words[1])));
    }
    return days;
  }

  // Vol_load.txt's rows.
  std::vector<std::vector<std::string>> rows() const {
    std::vector<std::vector<std::string>> out;
    const auto lines = testenv::readLines(folder() / "Vol_load.txt");
    for (std::size_t i = 10; i < lines.size(); ++i) out.push_back(tabFields(lines[i]));
    return out;
  }

  // What every run must hold: a row for each hour of each day in date
  // order with that day's climate, the representative days of the quarters
  // the period touches, VUNA's sun on them, and VAK's global irradiance from
  // the climate and the sun of each day's quarter.
  void checkRun(const Site& site, Date first, Date last,
                const std::map<std::tuple<int, int, int, int>, ClimateHour>& climate) {
    std::vector<Date> days;
    for (auto d = daysOf(first); d <= daysOf(last); d += chr::days{1}) days.push_back(dateOf(d));

    const auto vol = testenv::readLines(folder() / "Vol_load.txt");
    ASSERT_EQ(vol.size(), 10u + 24u * days.size());
    auto i3 = [](int v) {
      std::string s = std::to_string(v);
      return std::string(3 - s.size(), ' ') + s;
    };
    EXPECT_EQ(vol[0].substr(0, 12), i3(first.month) + i3(first.day) + i3(last.month) + i3(last.day));

    // The quarters the period touches, month by month, and their first days.
    std::vector<Date> representative;
    for (Date m{first.year, first.month, 1}; daysOf(m) <= daysOf(last);) {
      for (int q = 0; q < 4; ++q) {
        const int lastOfMonth = static_cast<int>(static_cast<unsigned>(
            chr::year_month_day_last{chr::year{m.year} / chr::month{static_cast<unsigned>(m.month)} / chr::last}.day()));
        const Date from{m.year, m.month, 1 + 7 * q}, to{m.year, m.month, q == 3 ? lastOfMonth : 7 * q + 7};
        if (daysOf(to) >= daysOf(first) && daysOf(from) <= daysOf(last)) representative.push_back(from);
      }
      m = m.month == 12 ? Date{m.year + 1, 1, 1} : Date{m.year, m.month + 1, 1};
    }
    const auto listed = representativeDays();
    ASSERT_EQ(listed.size(), representative.size());
    for (std::size_t k = 0; k < listed.size(); ++k) {
      EXPECT_EQ(listed[k].first, representative[k].month) << k;
      EXPECT_EQ(listed[k].second, dayOfYear(representative[k])) << k;
    }

    // VUNA's sun: up from the middle of each hour in which it stands above
    // the horizon throughout, nothing in an hour it stays below.
    const auto nine = insolation();
    std::vector<const enginelib::InsolationDayGroup*> groups;
    for (const auto& month : nine.months)
      for (const auto& q : month.quarters)
        if (q) groups.push_back(&*q);
    ASSERT_EQ(groups.size(), representative.size());
    for (std::size_t k = 0; k < groups.size(); ++k) {
      const int n = dayOfYear(representative[k]);
      for (int h = 1; h <= 24; ++h) {
        const double z = groups[k]->sun[static_cast<std::size_t>(h - 1)][2];
        const double start = sunSine(site, n, h - 1), end = sunSine(site, n, h);
        if (start > 0.02 && end > 0.02) {
          EXPECT_NEAR(z, sunSine(site, n, h - 0.5), 0.01) << "day " << n << " hour " << h;
        }
        if (start < -0.02 && end < -0.02) {
          EXPECT_EQ(z, 0.0) << "day " << n << " hour " << h;
        }
      }
    }

    // VAK: each day's climate, and the global irradiance of its hours from
    // the sun of the day's quarter.
    for (std::size_t d = 0; d < days.size(); ++d) {
      const Date& day = days[d];
      std::size_t group = 0;
      while (group + 1 < representative.size() && daysOf(representative[group + 1]) <= daysOf(day)) ++group;
      for (int h = 1; h <= 24; ++h) {
        const auto f = tabFields(vol[10 + 24 * d + static_cast<std::size_t>(h - 1)]);
        const std::string where =
            std::to_string(day.year) + "-" + std::to_string(day.month) + "-" + std::to_string(day.day) + " hour " +
            std::to_string(h);
        const auto c = climate.find({day.year, day.month, day.day, h});
        ASSERT_NE(c, climate.end()) << where;
        EXPECT_NEAR(std::stod(f[1]), c->second.air, 0.051) << where;
        const double z = groups[group]->sun[static_cast<std::size_t>(h - 1)][2];
        const double igl = z > 0.0 ? std::min(c->second.directNormal, 439.0 * 3.15469) * z + c->second.diffuse
                                   : c->second.directNormal + c->second.diffuse;
        EXPECT_NEAR(std::stod(f[2]), igl, 0.11) << where;
      }
    }
  }

  testenv::TempDir root_;
  int runs_ = 0;
  enginecase::PreparedCase prepared_;
};

const Site kStockholm{59.35, 18.06, 15.0};

TEST_F(ChainCalendar, AcrossAYearEndAndALeapFebruary) {
  const auto normals = climategen::parseNormals(
      testenv::readRaw(fs::path(CORVANE_SOURCE_DIR) / "data/climate/Stockholm.normals"), "Stockholm.normals");
  ASSERT_TRUE(normals.normals) << (normals.problems.empty() ? "" : normals.problems.front());
  std::map<std::tuple<int, int, int, int>, ClimateHour> climate;
  const std::string text = climateText(*normals.normals, {2023, 2024}, climate);
  const Date first{2023, 12, 30}, last{2024, 3, 1};
  ASSERT_TRUE(runChain(kStockholm, first, last, text));
  checkRun(kStockholm, first, last, climate);
  // 29 February is simulated: its rows hold its climate (checked above) and
  // the days around it follow without a gap.
  EXPECT_EQ(rows().size(), 24u * (2 + 31 + 29 + 1));
}

// Longyearbyen: the sun stays up through the June days and below the
// horizon through the December days.
TEST_F(ChainCalendar, PolarDayAndPolarNight) {
  const Site polar{78.22, 15.63, 15.0};
  climategen::SiteNormals n;
  n.site = "Longyearbyen";
  n.latitudeDeg = polar.latitude;
  n.longitudeDeg = polar.longitude;
  n.meridianDeg = polar.meridian;
  n.seed = 7822;
  n.source = "rounded approximations for the test";
  // mean C, daily range K, global kWh/m2 (none in the polar night), RH %, spread K
  const double months[12][5] = {{-14, 5, 0, 75, 4},   {-15, 5, 0, 75, 4},  {-14, 5, 8, 75, 4},    {-10, 5, 50, 75, 3},
                                {-3, 4, 105, 78, 2},  {3, 4, 125, 80, 2},  {6.5, 4, 95, 82, 2},   {5, 4, 50, 83, 2},
                                {1, 4, 15, 80, 2},    {-5, 4, 1, 78, 3},   {-9, 5, 0, 76, 4},     {-12, 5, 0, 75, 4}};
  for (int m = 0; m < 12; ++m)
    n.months[static_cast<std::size_t>(m)] = {months[m][0], months[m][1], months[m][2], months[m][3], months[m][4]};
  std::map<std::tuple<int, int, int, int>, ClimateHour> climate;
  const std::string text = climateText(n, {2021}, climate);

  {
    SCOPED_TRACE("polar day");
    const Date first{2021, 6, 20}, last{2021, 6, 23};
    ASSERT_TRUE(runChain(polar, first, last, text));
    checkRun(polar, first, last, climate);
    const auto nine = insolation();
    int groups = 0;
    for (const auto& month : nine.months)
      for (const auto& q : month.quarters) {
        if (!q) continue;
        ++groups;
        for (int h = 0; h < 24; ++h) EXPECT_GT(q->sun[static_cast<std::size_t>(h)][2], 0.0f) << "hour " << h + 1;
      }
    EXPECT_EQ(groups, 2);  // 15 and 22 June
  }
  {
    SCOPED_TRACE("polar night");
    const Date first{2021, 12, 20}, last{2021, 12, 23};
    ASSERT_TRUE(runChain(polar, first, last, text));
    checkRun(polar, first, last, climate);
    for (const auto& month : insolation().months)
      for (const auto& q : month.quarters) {
        if (!q) continue;
        for (int h = 0; h < 24; ++h) EXPECT_EQ(q->sun[static_cast<std::size_t>(h)][2], 0.0f) << "hour " << h + 1;
      }
    // No sun on the window, none through it; the room is heated all day.
    for (const auto& f : rows()) {
      EXPECT_EQ(std::stod(f[6]), 0.0) << f[0];
      EXPECT_EQ(std::stod(f[7]), 0.0) << f[0];
      EXPECT_EQ(std::stod(f[8]), 0.0) << f[0];
      EXPECT_GT(std::stod(f[4]), 0.0) << f[0];
    }
  }
}

}  // namespace
