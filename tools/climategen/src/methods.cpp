// The published formulas the synthetic year is built from: sun geometry,
// clear sky, diffuse fraction, beam limit, dew point and sky temperature.
#include "climategen/climategen.h"

#include <algorithm>
#include <cmath>

namespace climategen {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kKelvin = 273.15;
}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && isLeapYear(year)) return 29;
  return kDays.at(static_cast<std::size_t>(month - 1));
}

int dayOfYear(int year, int month, int day) {
  int n = day;
  for (int m = 1; m < month; ++m) n += daysInMonth(year, m);
  return n;
}

// The insolation engine's declination: 23.45 deg x cos(2 pi (n - 172) / 365).
double declinationRad(int dayOfYear) {
  return 0.4092794 * std::cos((dayOfYear - 172) * 2.0 * kPi / 365.0);
}

// Spencer (1971), Duffie & Beckman eq. 1.5.3, minutes.
double equationOfTimeMin(int dayOfYear) {
  const double g = (dayOfYear - 1) * 2.0 * kPi / 365.0;
  return 229.2 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) - 0.014615 * std::cos(2 * g) -
                  0.04089 * std::sin(2 * g));
}

double solarTimeHours(double clockHours, int dayOfYear, double longitudeDeg, double meridianDeg) {
  return clockHours + ((longitudeDeg - meridianDeg) * 4.0 + equationOfTimeMin(dayOfYear)) / 60.0;
}

double sunSine(double solarHours, int dayOfYear, double latitudeDeg) {
  const double d = declinationRad(dayOfYear);
  const double phi = latitudeDeg * kPi / 180.0;
  // sin((t - 6) pi / 12) = -cos of the hour angle.
  return std::sin(d) * std::sin(phi) + std::cos(d) * std::cos(phi) * std::sin((solarHours - 6.0) * kPi / 12.0);
}

double engineHourSunSine(int hour, int dayOfYear, double latitudeDeg, double longitudeDeg, double meridianDeg) {
  const double te = solarTimeHours(hour, dayOfYear, longitudeDeg, meridianDeg);
  auto up = [&](double t) { return std::max(0.0, sunSine(t, dayOfYear, latitudeDeg)); };
  const double se = up(te);
  const double sb = sunSine(te - 1.0, dayOfYear, latitudeDeg);
  double t = te - 0.5;
  constexpr int kPassLimit = 60;  // halving the distance; 60 passes reach double precision
  if (sb > 0 && se <= 0) {        // sunset within the hour
    for (int pass = 0; pass < kPassLimit && up(t) <= 0; ++pass) t = (t + te - 1.0) / 2.0;
  } else if (sb <= 0 && se > 0) {  // sunrise within the hour
    for (int pass = 0; pass < kPassLimit && up(t) <= 0; ++pass) t = (t + te) / 2.0;
  }
  return up(t);
}

// Duffie & Beckman eq. 1.4.1a.
double eccentricityFactor(int dayOfYear) { return 1.0 + 0.033 * std::cos(2.0 * kPi * dayOfYear / 365.0); }

// Haurwitz (1945): G = 1098 cos z exp(-0.057 / cos z).
double haurwitzGlobal(double sunSine) {
  if (sunSine <= 0) return 0.0;
  return 1098.0 * sunSine * std::exp(-0.057 / sunSine);
}

// Kasten & Young (1989): m = 1 / (sin h + 0.50572 (h + 6.07995 deg)^-1.6364).
double airMass(double sunSine) {
  const double s = std::clamp(sunSine, 0.0, 1.0);
  const double altitudeDeg = std::asin(s) * 180.0 / kPi;
  return 1.0 / (s + 0.50572 * std::pow(altitudeDeg + 6.07995, -1.6364));
}

// Meinel & Meinel (1976): I = 1353 W/m2 x 0.7^(m^0.678), with the orbit's
// eccentricity factor.
double meinelBeam(double sunSine, int dayOfYear) {
  if (sunSine <= 0) return 0.0;
  return 1353.0 * eccentricityFactor(dayOfYear) * std::pow(0.7, std::pow(airMass(sunSine), 0.678));
}

// Erbs, Klein & Duffie (1982), Solar Energy 28(4), 293-302.
double erbsDiffuseFraction(double kt) {
  if (kt <= 0.22) return 1.0 - 0.09 * std::max(kt, 0.0);
  if (kt <= 0.80) return 0.9511 - 0.1604 * kt + 4.388 * kt * kt - 16.638 * kt * kt * kt + 12.336 * kt * kt * kt * kt;
  return 0.165;
}

// Magnus formula over water, Alduchov & Eskridge (1996): b = 17.625, c = 243.04 degC.
double dewPointC(double airC, double relHumidityPct) {
  constexpr double b = 17.625;
  constexpr double c = 243.04;
  const double rh = std::clamp(relHumidityPct, 1.0, 100.0) / 100.0;
  const double gamma = std::log(rh) + b * airC / (c + airC);
  return c * gamma / (b - gamma);
}

// Kasten & Czeplak (1980) inverted: N / 8 = ((1 - kc) / 0.75)^(1 / 3.4).
double skyCoverTenths(double clearSkyIndex) {
  const double loss = 1.0 - clearSkyIndex;
  if (loss <= 0) return 0.0;
  if (loss >= 0.75) return 10.0;
  return 10.0 * std::pow(loss / 0.75, 1.0 / 3.4);
}

// Clark & Allen (1978), with their cloud-cover correction.
double skyTemperatureC(double airC, double dewPointC, double skyCoverTenths) {
  const double n = std::clamp(skyCoverTenths, 0.0, 10.0);
  const double clear = 0.787 + 0.764 * std::log((dewPointC + kKelvin) / 273.0);
  const double emissivity = std::clamp(clear * (1.0 + 0.0224 * n - 0.0035 * n * n + 0.00028 * n * n * n), 0.0, 1.0);
  return (airC + kKelvin) * std::pow(emissivity, 0.25) - kKelvin;
}

// ASHRAE Handbook - Fundamentals (2009), ch. 14, table 6: fraction of the
// daily range below the maximum, hours 1..24 of local standard time.
double ashraeRangeFraction(int hour) {
  static constexpr std::array<double, 24> kFraction = {0.88, 0.92, 0.95, 0.98, 1.00, 0.98, 0.91, 0.74,
                                                       0.55, 0.38, 0.23, 0.13, 0.05, 0.00, 0.00, 0.06,
                                                       0.14, 0.24, 0.39, 0.50, 0.59, 0.68, 0.75, 0.82};
  return kFraction.at(static_cast<std::size_t>(hour - 1));
}

}  // namespace climategen
