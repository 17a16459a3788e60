// Building the hourly year from the monthly normals, and writing it.
#include "climategen/climategen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <random>

namespace climategen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSubSteps = 12;  // 5-minute steps for the hourly sun averages

// Standard normal numbers from a fixed generator: the sequence of
// std::mt19937_64 is fixed by the standard, the library's distributions are
// not, so the transform is ours (Box-Muller).
class Normal {
 public:
  explicit Normal(std::uint64_t seed) : engine_(seed) {}
  double operator()() {
    // Each transform yields two independent numbers. The second is kept for the next call, so two
    // calls use two engine values.
    if (hasSpare_) {
      hasSpare_ = false;
      return spare_;
    }
    // uniform() can return 0, whose logarithm is infinite; taking it from 1 moves the open end of
    // the interval to 0 instead.
    const double u1 = 1.0 - uniform();  // (0, 1]
    const double u2 = uniform();
    const double r = std::sqrt(-2.0 * std::log(u1));
    spare_ = r * std::sin(2.0 * kPi * u2);
    hasSpare_ = true;
    return r * std::cos(2.0 * kPi * u2);
  }

 private:
  // The top 53 bits fill a double's precision exactly. The largest result is (2^53 - 1) / 2^53,
  // still below 1.
  double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }  // [0, 1)
  std::mt19937_64 engine_;
  double spare_ = 0;
  bool hasSpare_ = false;
};

// Working record of one day, filled in stages by generateYear. The arrays are indexed by hour - 1.
// clearIndex first holds the drawn index and, after the month is scaled, the realised one that sky
// cover and daily range use.
struct Day {
  int month = 0, day = 0, doy = 0;
  double meanC = 0, rangeK = 0, clearIndex = 0;
  std::array<double, 24> clearSky{};       // Haurwitz, hourly mean W/m2
  std::array<double, 24> extraterrestrial{};  // on a horizontal plane, hourly mean W/m2
  std::array<double, 24> noise{};          // hourly factor on the day's clear-sky index
  std::array<double, 24> global{};
};

// Mid-month anchors of the annual temperature course, so that the daily
// values interpolated linearly between them average to the monthly normals.
std::vector<double> smoothCourse(const SiteNormals& n, const std::vector<Day>& days) {
  const int year = n.year;
  std::array<double, 12> mid{};
  // The middle is counted in days of the year: January gives 1 - 1 + 32 / 2 = 16, February in a
  // common year 32 - 1 + 29 / 2 = 45.5.
  for (int m = 1; m <= 12; ++m) mid[m - 1] = dayOfYear(year, m, 1) - 1 + (daysInMonth(year, m) + 1) / 2.0;
  const double yearLength = static_cast<double>(days.size());
  std::array<double, 12> anchor{};
  for (int m = 0; m < 12; ++m) anchor[m] = n.months[m].meanTempC;

  // Before mid-January no mid is reached, so m1 stays December and its anchor moves back one year.
  // For day 5 of a common year x1 = 350 - 365 = -15 and x2 = 16, so the weight of January is 20 /
  // 31. After mid-December January's anchor moves forward instead.
  auto course = [&](double doy) {
    // cyclic linear interpolation between the anchors
    int m1 = 11;
    for (int m = 0; m < 12; ++m)
      if (mid[m] <= doy) m1 = m;
    const int m2 = (m1 + 1) % 12;
    double x1 = mid[m1], x2 = mid[m2];
    double x = doy;
    if (m2 == 0) {
      if (doy < mid[0]) x1 -= yearLength;  // before mid-January: from mid-December of the year before
      else x2 += yearLength;
    }
    if (x < x1) x += yearLength;
    return anchor[m1] + (anchor[m2] - anchor[m1]) * (x - x1) / (x2 - x1);
  };

  std::vector<double> base(days.size());
  constexpr int kPasses = 50;
  // Averaging straight lines between the monthly means flattens the peaks, so the means themselves
  // are no good as anchors. Each pass adds the month's remaining error to its anchor. That also
  // shifts the neighbouring months, hence the repetition.
  for (int pass = 0; pass < kPasses; ++pass) {
    std::array<double, 12> sum{};
    for (std::size_t i = 0; i < days.size(); ++i) {
      base[i] = course(days[i].doy);
      sum[days[i].month - 1] += base[i];
    }
    double worst = 0;
    for (int m = 0; m < 12; ++m) {
      const double err = n.months[m].meanTempC - sum[m] / daysInMonth(year, m + 1);
      anchor[m] += err;
      worst = std::max(worst, std::abs(err));
    }
    if (worst < 1e-9) break;  // the monthly correction below removes what is left in any case
  }
  return base;
}

// The factor s with sum over the month of min(s x raw, cap) = target.
std::optional<double> scaleToTotal(const std::vector<double>& raw, const std::vector<double>& cap, double target) {
  // Both vectors must have the same length and order. As an example, raw {100, 300} with cap {200,
  // 310} and target 450 gives s = 1.4: the second hour stops at 310 and the first supplies the
  // other 140.
  double capped = 0, rawSum = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    capped += cap[i];
    rawSum += raw[i];
  }
  if (target <= 0) return 0.0;
  // Since the capped total must exceed the target by a small margin, the doubling of hi below
  // comes to an end. This relies on raw being positive wherever cap is, which the caller's lower
  // limits on index and noise provide.
  if (rawSum <= 0 || capped < target * (1 + 1e-9)) return std::nullopt;
  double lo = 0, hi = 1;
  auto total = [&](double s) {
    double t = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) t += std::min(s * raw[i], cap[i]);
    return t;
  };
  while (total(hi) < target) hi *= 2;
  constexpr int kPassLimit = 200;  // bisection: far beyond double precision
  // total(lo) stays below the target and total(hi) at or above it. Returning hi therefore never
  // falls short of the target by more than rounding.
  for (int pass = 0; pass < kPassLimit && hi - lo > 1e-14 * hi; ++pass) {
    const double mid = (lo + hi) / 2;
    (total(mid) < target ? lo : hi) = mid;
  }
  return hi;
}

// Rounds to one decimal and pads on the left. A longer number is not cut, so it would push the
// later columns to the right.
std::string fixed1(double v, int width) {
  double r = std::round(v * 10.0) / 10.0;
  // A value such as -0.04 rounds to negative zero, which compares equal to 0 and is replaced by
  // the positive one.
  if (r == 0) r = 0;  // no "-0.0"
  char buf[32];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 1);
  std::string s(buf, ec == std::errc() ? ptr : buf);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

std::string whole(int v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

// to_chars without a precision writes the fewest digits that read back as the same double, so
// 59.35 stays "59.35".
std::string shortest(double v) {
  char buf[32];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? ptr : buf);
}

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// The steps depend on each other: sun, daily temperature, radiation, daily range, then the hourly
// records. All random numbers come from one generator, first one per day for temperature, then 25
// per day for cloud. Adding, removing or reordering a draw changes every later value for the same
// seed.
YearResult generateYear(const SiteNormals& n) {
  YearResult result;
  const int year = n.year;
  Normal normal(n.seed);

  // Calendar and the sun of every hour.
  std::vector<Day> days;
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= daysInMonth(year, m); ++d) {
      Day day;
      day.month = m;
      day.day = d;
      day.doy = dayOfYear(year, m, d);
      for (int h = 1; h <= 24; ++h) {
        double cs = 0, et = 0;
        for (int k = 0; k < kSubSteps; ++k) {
          // The sun is sampled at the middle of each 5-minute step of the hour ending at h. For h
          // = 1 the first sample is at clock 0.5 / 12 = 0.042. Averaging this way gives the hours
          // of sunrise and sunset their partial share.
          const double clock = h - 1 + (k + 0.5) / kSubSteps;
          const double s = sunSine(solarTimeHours(clock, day.doy, n.longitudeDeg, n.meridianDeg), day.doy,
                                   n.latitudeDeg);
          cs += haurwitzGlobal(s);
          // Below the horizon the sine is negative and would subtract radiation; haurwitzGlobal
          // makes the same test itself.
          if (s > 0) et += kSolarConstant * eccentricityFactor(day.doy) * s;
        }
        day.clearSky[h - 1] = cs / kSubSteps;
        day.extraterrestrial[h - 1] = et / kSubSteps;
      }
      days.push_back(day);
    }

  // Daily mean temperature: the smooth course plus AR(1) anomalies, each
  // month's anomalies brought to a zero mean.
  {
    const std::vector<double> base = smoothCourse(n, days);
    constexpr double kPersistence = 0.7;
    double a = 0;
    std::vector<double> anomaly(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
      const double sd = n.months[days[i].month - 1].dayToDaySdK;
      // The square root factor keeps the variance of a at 1 in the long run: 0.49 carried over
      // plus 0.51 new. The month's spread is applied outside the recursion, so a change of month
      // rescales the anomaly without breaking its persistence.
      a = kPersistence * a + std::sqrt(1 - kPersistence * kPersistence) * normal();
      anomaly[i] = sd * a;
    }
    for (int m = 1; m <= 12; ++m) {
      double sum = 0, baseSum = 0;
      int count = 0;
      for (std::size_t i = 0; i < days.size(); ++i)
        if (days[i].month == m) {
          sum += anomaly[i];
          baseSum += base[i];
          ++count;
        }
      // The shift covers both the sampled anomalies' mean and any rest left by smoothCourse, so
      // the month's daily means average to the normal.
      const double shift = n.months[m - 1].meanTempC - (baseSum + sum) / count;
      for (std::size_t i = 0; i < days.size(); ++i)
        if (days[i].month == m) days[i].meanC = base[i] + anomaly[i] + shift;
    }
  }

  // Cloudiness: daily clear-sky indices around the month's mean, hourly
  // flicker on partly cloudy days, then the month scaled to its total.
  {
    constexpr double kDailySpread = 0.25;
    constexpr double kDailyPersistence = 0.3;
    constexpr double kHourlyPersistence = 0.6;
    std::array<double, 12> clearTotal{};
    for (const Day& d : days)
      clearTotal[d.month - 1] += std::accumulate(d.clearSky.begin(), d.clearSky.end(), 0.0) / 1000.0;  // kWh/m2
    double z = 0;
    for (Day& d : days) {
      // A month of 90 kWh/m2 under a clear sky of 180 has a mean index of 0.5. A month without any
      // clear-sky sun has no ratio, and 0 is used.
      const double mean = clearTotal[d.month - 1] > 0 ? n.months[d.month - 1].globalKwhM2 / clearTotal[d.month - 1] : 0;
      z = kDailyPersistence * z + std::sqrt(1 - kDailyPersistence * kDailyPersistence) * normal();
      // The lower limit keeps every sunlit hour above zero, so scaling can still raise it. With
      // mean 0.5 and z = 1 the index is 0.75.
      d.clearIndex = std::clamp(mean + kDailySpread * z, 0.05, 1.0);
      // The product is zero for a fully clear day and largest at index 0.5, where the flicker is
      // 0.15.
      const double flicker = 0.6 * d.clearIndex * (1 - d.clearIndex);
      double w = 0;
      for (int h = 0; h < 24; ++h) {
        w = kHourlyPersistence * w + std::sqrt(1 - kHourlyPersistence * kHourlyPersistence) * normal();
        d.noise[h] = std::max(0.2, 1 + flicker * w);
      }
    }
    for (int m = 1; m <= 12; ++m) {
      std::vector<double> raw, cap;
      for (const Day& d : days)
        if (d.month == m)
          for (int h = 0; h < 24; ++h) {
            // raw and cap are filled day by day and hour by hour; the loop that writes d.global
            // walks them with k in this same order.
            raw.push_back(d.clearIndex * d.noise[h] * d.clearSky[h]);
            // at most 5 % above the clear sky, and a clearness index of at most 0.85
            cap.push_back(std::min(1.05 * d.clearSky[h], 0.85 * d.extraterrestrial[h]));
          }
      const double target = n.months[m - 1].globalKwhM2 * 1000.0;  // Wh/m2; hourly means in W/m2 sum to Wh/m2
      const std::optional<double> s = scaleToTotal(raw, cap, target);
      if (!s) {
        const double limit = std::accumulate(cap.begin(), cap.end(), 0.0) / 1000.0;
        result.problems.push_back(n.site + ": month " + std::to_string(m) + ": global radiation " +
                                  shortest(n.months[m - 1].globalKwhM2) +
                                  " kWh/m2 cannot be reached; the clear sky of that month gives at most " +
                                  shortest(std::round(limit * 10) / 10) + " kWh/m2");
        // The other months are still tried, so the caller learns of every month that cannot be
        // reached. The return after the loop then leaves the hours empty.
        continue;
      }
      std::size_t k = 0;
      for (Day& d : days)
        if (d.month == m)
          for (int h = 0; h < 24; ++h, ++k) d.global[h] = std::min(*s * raw[k], cap[k]);
      // the day's realised clear-sky index (sky cover and daily range follow it)
      for (Day& d : days)
        if (d.month == m) {
          const double g = std::accumulate(d.global.begin(), d.global.end(), 0.0);
          const double c = std::accumulate(d.clearSky.begin(), d.clearSky.end(), 0.0);
          // A day without sun has no ratio to take. It counts as clear if the month has radiation
          // at all, and as half clear in a month whose normal is 0.
          d.clearIndex = c > 0 ? g / c : n.months[m - 1].globalKwhM2 > 0 ? 1.0 : 0.5;
        }
    }
    if (!result.problems.empty()) return result;
  }

  // Daily range: larger on clear days, each month's mean brought to the normal.
  for (int m = 1; m <= 12; ++m) {
    double meanIndex = 0, sum = 0;
    int count = 0;
    for (const Day& d : days)
      if (d.month == m) {
        meanIndex += d.clearIndex;
        ++count;
      }
    meanIndex /= count;
    const double normalRange = n.months[m - 1].dailyRangeK;
    for (Day& d : days)
      if (d.month == m) {
        // An index 0.4 above the month's mean gives a factor of 1.32. The limits keep the range
        // positive and under twice the normal before the month is rescaled.
        d.rangeK = normalRange * std::clamp(1 + 0.8 * (d.clearIndex - meanIndex), 0.4, 1.8);
        sum += d.rangeK;
      }
    // Clamping can move the month's mean, so the ranges are scaled back to it. A normal range of 0
    // makes the sum 0 and would divide by zero.
    for (Day& d : days)
      if (d.month == m) d.rangeK = sum > 0 ? d.rangeK * normalRange * count / sum : 0;
  }

  double fractionMean = 0;
  // Subtracting this mean, about 0.536, makes the 24 hours average to the day's mean. With mean 10
  // and range 8, hour 14 gets 14.29 and hour 5 gets 6.29, which is 8 apart.
  for (int h = 1; h <= 24; ++h) fractionMean += ashraeRangeFraction(h) / 24.0;

  for (const Day& d : days) {
    const MonthNormals& mn = n.months[d.month - 1];
    const double dew = dewPointC(d.meanC, mn.relHumidityPct);
    const double cover = skyCoverTenths(d.clearIndex);
    for (int h = 1; h <= 24; ++h) {
      HourRecord r;
      r.year = year;
      r.month = d.month;
      r.day = d.day;
      r.hour = h;
      r.airC = d.meanC + d.rangeK * (fractionMean - ashraeRangeFraction(h));
      // The dew point comes from the day's mean temperature and can lie above the air temperature
      // of a cold hour. Taking the lower one holds that hour at saturation.
      const double dewHour = std::min(dew, r.airC);
      // relative humidity of the hour from the day's dew point (Magnus, as above)
      auto es = [](double t) { return std::exp(17.625 * t / (243.04 + t)); };
      r.relHumidityPct = std::clamp(100.0 * es(dewHour) / es(r.airC), 1.0, 100.0);
      r.skyC = skyTemperatureC(r.airC, dewHour, cover);

      const double g = d.global[h - 1];
      const double g0 = d.extraterrestrial[h - 1];
      // The beam is divided by the one sun height that engineHourSunSine gives for the hour, not
      // by the average of the 5-minute steps. Beam times s plus diffuse then returns the hour's
      // global radiation.
      const double s = engineHourSunSine(h, d.doy, n.latitudeDeg, n.longitudeDeg, n.meridianDeg);
      double diffuse = g;
      double beam = 0;
      // With no usable sun height the whole global radiation stays diffuse, which also avoids
      // dividing by zero.
      if (g > 0 && g0 > 0 && s > 0) {
        // For g = 500 and g0 = 1000 the fraction is 0.659, so 329.6 is diffuse; at s = 0.6 the
        // remaining 170.4 gives a beam of 284 before the limit.
        diffuse = g * erbsDiffuseFraction(g / g0);
        beam = std::min((g - diffuse) / s, meinelBeam(s, d.doy));
        // What meinelBeam cuts from the beam goes back to the diffuse part, so the hour's total is
        // unchanged.
        diffuse = g - beam * s;
      }
      r.diffuseWm2 = diffuse;
      r.directNormalWm2 = beam;
      result.hours.push_back(r);
    }
  }
  return result;
}

// Fixed columns: the date and hour take 13 characters and a blank, then five values of width 7 are
// separated by single blanks.
std::string recordLine(const HourRecord& r) {
  std::string line = whole(r.year, 4) + whole(r.month, 3) + whole(r.day, 3) + whole(r.hour, 3) + " ";
  const std::array<double, 5> values = {r.airC, r.relHumidityPct, r.diffuseWm2, r.directNormalWm2, r.skyC};
  for (std::size_t i = 0; i < values.size(); ++i) {
    line += fixed1(values[i], 7);
    if (i + 1 < values.size()) line += ' ';
  }
  return line;
}

// Site, country and source go into the header as they stand. parseNormals refuses header keys
// inside them because they could otherwise be found before, or in place of, the real header lines.
std::string climateFileText(const SiteNormals& n, const std::vector<HourRecord>& hours) {
  // The last day follows the last record, so the hours must be in date order. Without records the
  // header names 31 December.
  const int lastMonth = hours.empty() ? 12 : hours.back().month;
  const int lastDay = hours.empty() ? 31 : hours.back().day;
  const std::string place = n.country.empty() ? n.site : n.site + ", " + n.country;
  std::vector<std::string> header = {
      "C Climate data file: " + place,
      "C SYNTHETIC YEAR, NOT MEASURED DATA: generated by climategen from monthly climate normals",
      "C Latitude: " + shortest(n.latitudeDeg) + " (degrees, north positive)",
      "C Longitude: " + shortest(n.longitudeDeg) + " (degrees, east positive)",
      "C Time meridian: " + shortest(n.meridianDeg) + " (degrees, east positive; hours in local standard time)",
      "C 1:st day: " + std::to_string(n.year) + ".01.01",
      "C last day: " + std::to_string(n.year) + "." + twoDigits(lastMonth) + "." + twoDigits(lastDay),
      "C Normals: " + n.source,
      "C Seed of the generator: " + std::to_string(n.seed),
      "C Methods: temperature course through the monthly means with AR(1) day-to-day anomalies and the",
      "C   ASHRAE Fundamentals 2009 hourly fractions of the daily range; Haurwitz (1945) clear sky scaled to",
      "C   the monthly global radiation; Erbs, Klein & Duffie (1982) diffuse fraction; Meinel (1976) beam",
      "C   limit; Clark & Allen (1978) sky emissivity with cloud cover after Kasten & Czeplak (1980)",
      "C Each month's mean temperature, mean daily range and global radiation equal the normals.",
      "C Record: year month day hour (hour h ends at h o'clock), then To air temperature (degC),",
      "C   RH relative humidity (%), IdH diffuse horizontal (W/m2), IN direct normal (W/m2),",
      "C   Ts sky temperature (degC)",
  };
  std::string text;
  // Header and records both end in CR LF, whatever the platform.
  for (const std::string& line : header) text += line + "\r\n";
  for (const HourRecord& r : hours) text += recordLine(r) + "\r\n";
  return text;
}

}  // namespace climategen
