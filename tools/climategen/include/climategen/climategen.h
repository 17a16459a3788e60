// Synthetic climate years for the climate folder.
//
// No measured hourly data ships with the program, so the climate files
// (*.cli) are built from published monthly normals of a site: mean air
// temperature, mean daily temperature range, monthly global radiation on a
// horizontal plane and mean relative humidity. The year is generated with
// standard methods, each named where it is implemented:
//   sun position     the insolation engine's own solar geometry (declination
//                    23.45 deg cos(2 pi (n - 172) / 365), equation of time of
//                    Spencer 1971 as given by Duffie & Beckman eq. 1.5.3), so
//                    that direct normal x sine of the altitude + diffuse gives
//                    back the global irradiance the engine forms
//   clear sky        Haurwitz (1945) global irradiance, averaged over the hour
//   cloudiness       daily clear-sky indices drawn around the month's mean
//                    (AR(1) day to day), scaled so the month's total global
//                    radiation equals the normal exactly
//   diffuse part     Erbs, Klein & Duffie (1982) hourly diffuse fraction
//   beam limit       Meinel & Meinel (1976) clear-sky beam, air mass of
//                    Kasten & Young (1989); beam above it counts as diffuse
//   temperature      smooth annual course through the monthly means, AR(1)
//                    day-to-day anomalies, the ASHRAE Handbook of
//                    Fundamentals (2009, ch. 14, table 6) hourly fractions of
//                    the daily range; each month's mean and mean daily range
//                    are then corrected to the normals exactly
//   sky temperature  Clark & Allen (1978) clear-sky emissivity from the dew
//                    point (Magnus formula, Alduchov & Eskridge 1996
//                    constants) with their cloud-cover correction; cloud
//                    cover from the daily clear-sky index by inverting Kasten
//                    & Czeplak (1980)
// The random numbers come from std::mt19937_64 (its sequence is fixed by the
// C++ standard) through our own Box-Muller transform, so a seed always gives
// the same year.
//
// A climate file holds comment lines starting with "C" (the header the site
// form reads: "Latitude:", "Longitude:", "Time meridian:", "1:st day:",
// "last day:") and then one record per hour, hour h being the hour that ends
// at h o'clock local standard time:
//   year(I4) month(I3) day(I3) hour(I3) blank, then five values each F7.1 and
//   a blank: air temperature degC, relative humidity %, diffuse horizontal
//   W/m2, direct normal W/m2, sky temperature degC
// so the values stand in columns 15, 23, 31, 39 and 47 (7 characters each).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace climategen {

// ---- Normals --------------------------------------------------------------

struct MonthNormals {
  double meanTempC = 0;        // mean of the daily mean air temperature
  double dailyRangeK = 0;      // mean of (daily maximum - daily minimum)
  double globalKwhM2 = 0;      // monthly global radiation on a horizontal plane
  double relHumidityPct = 0;   // mean relative humidity
  double dayToDaySdK = 0;      // spread of daily mean temperatures (a model parameter)
};

struct SiteNormals {
  std::string site;          // "Stockholm"
  std::string country;
  double latitudeDeg = 0;    // north positive
  double longitudeDeg = 0;   // east positive
  double meridianDeg = 0;    // time meridian, east positive
  int year = 0;              // calendar year written to the records
  std::uint64_t seed = 0;
  std::string source;        // where the normals come from
  std::array<MonthNormals, 12> months{};  // January .. December
};

struct NormalsResult {
  std::optional<SiteNormals> normals;
  std::vector<std::string> problems;  // "file line n: ..." per fault
};

// Reads a normals file (see data/climate/README.md): "key: value" lines
// (site, country, latitude, longitude, time meridian, year, seed, source),
// "#" comments, and twelve month lines "month Tmean range global RH sd".
// Every fault is listed; normals is set only when there is none.
NormalsResult parseNormals(std::string_view text, std::string_view fileName);

// ---- Methods --------------------------------------------------------------

inline constexpr double kSolarConstant = 1367.0;  // W/m2 (WMO 1981)

bool isLeapYear(int year);
int daysInMonth(int year, int month);
int dayOfYear(int year, int month, int day);

// Sun geometry of the insolation engine.
double declinationRad(int dayOfYear);
double equationOfTimeMin(int dayOfYear);
// Solar time in hours of local standard clock time t (hours from midnight).
double solarTimeHours(double clockHours, int dayOfYear, double longitudeDeg, double meridianDeg);
// Sine of the solar altitude at solar time t (hours), may be negative.
double sunSine(double solarHours, int dayOfYear, double latitudeDeg);
// The sine of the altitude the engines use for the hour ending at `hour`
// (1..24) o'clock: at mid-hour, or in a sunrise or sunset hour at the first
// point halving towards the sunlit end where the sun is up; 0 when it is down.
double engineHourSunSine(int hour, int dayOfYear, double latitudeDeg, double longitudeDeg, double meridianDeg);

// Eccentricity factor of the earth's orbit, Duffie & Beckman eq. 1.4.1a.
double eccentricityFactor(int dayOfYear);
// Haurwitz (1945) clear-sky global irradiance, W/m2; 0 for the sun down.
double haurwitzGlobal(double sunSine);
// Relative optical air mass, Kasten & Young (1989).
double airMass(double sunSine);
// Meinel & Meinel (1976) clear-sky direct normal irradiance, W/m2.
double meinelBeam(double sunSine, int dayOfYear);
// Erbs, Klein & Duffie (1982) diffuse fraction of the hourly global
// irradiance for the clearness index kt = global / extraterrestrial.
double erbsDiffuseFraction(double kt);
// Dew point (degC) from air temperature and relative humidity, Magnus
// formula with the Alduchov & Eskridge (1996) constants.
double dewPointC(double airC, double relHumidityPct);
// Opaque sky cover in tenths from a clear-sky index (global / clear-sky
// global), the Kasten & Czeplak (1980) relation G/Gc = 1 - 0.75 (N/8)^3.4
// inverted and scaled to tenths; 0 for kc >= 1, 10 for kc <= 0.25.
double skyCoverTenths(double clearSkyIndex);
// Sky temperature (degC), Clark & Allen (1978): emissivity
// (0.787 + 0.764 ln(Tdp/273)) (1 + 0.0224 N - 0.0035 N^2 + 0.00028 N^3),
// Tsky = Ta emissivity^(1/4) in kelvin.
double skyTemperatureC(double airC, double dewPointC, double skyCoverTenths);
// Fraction of the daily range below the day's maximum for the hour ending
// at `hour` (1..24) o'clock, ASHRAE Fundamentals 2009 ch. 14 table 6.
double ashraeRangeFraction(int hour);

// ---- The year -------------------------------------------------------------

struct HourRecord {
  int year = 0, month = 0, day = 0, hour = 0;  // hour 1..24
  double airC = 0;
  double relHumidityPct = 0;
  double diffuseWm2 = 0;
  double directNormalWm2 = 0;
  double skyC = 0;
};

struct YearResult {
  std::vector<HourRecord> hours;      // 8760 or 8784 records on success
  std::vector<std::string> problems;  // why the year could not be made
  bool ok() const { return problems.empty(); }
};

// Builds the year of the normals' calendar year. Fails (with a worded
// problem) when a month's global radiation cannot be reached below the
// physical limit of its days (more than the clear sky allows, or radiation
// in a month when the sun never rises).
YearResult generateYear(const SiteNormals& normals);

// The whole file: header lines, then one line per hour, CR LF line ends,
// ASCII only.
std::string climateFileText(const SiteNormals& normals, const std::vector<HourRecord>& hours);

// One record as written (without line end).
std::string recordLine(const HourRecord& record);

}  // namespace climategen
