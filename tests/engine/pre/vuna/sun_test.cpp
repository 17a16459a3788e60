// The sun of VUNA against an independent textbook formula, the hours of
// sunrise and sunset, the building frame and the profile angle.
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using vuna::Site;

constexpr double kPiD = 3.14159265358979;
double rad(double deg) { return deg * kPiD / 180.0; }
double deg(double r) { return r * 180.0 / kPiD; }

// Independent position of the sun (unit vector up, south, east) at solar
// time t on day n: Cooper's declination 23.45 sin(360 (284 + n) / 365),
// hour angle 15 (t - 12) degrees, zenith and azimuth from south (west
// positive) by the spherical-triangle relations of the textbooks.
struct Direction {
  double up, south, east;
};
Direction textbook_sun(int n, double latitude, double solarTime) {
  const double d = rad(23.45) * std::sin(2.0 * kPiD * (284.0 + n) / 365.0);
  const double w = rad(15.0 * (solarTime - 12.0));
  const double p = rad(latitude);
  const double cz = std::cos(p) * std::cos(d) * std::cos(w) + std::sin(p) * std::sin(d);
  const double z = std::acos(cz);
  const double cg = (cz * std::sin(p) - std::sin(d)) / (std::sin(z) * std::cos(p));
  const double g = std::copysign(std::acos(std::fmax(-1.0, std::fmin(1.0, cg))), w);
  return {cz, std::sin(z) * std::cos(g), -std::sin(z) * std::sin(g)};
}

// The equation of time of another textbook fit, minutes:
// 9.87 sin 2B - 7.53 cos B - 1.5 sin B with B = 360 (n - 81) / 364.
double textbook_equation_of_time(int n) {
  const double b = rad(360.0 * (n - 81) / 364.0);
  return 9.87 * std::sin(2.0 * b) - 7.53 * std::cos(b) - 1.5 * std::sin(b);
}

int day_of_year(int month, int day) {
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return before[month - 1] + day;
}

TEST(VunaSun, FollowsAnIndependentSolarPositionWithinHalfADegree) {
  const Site sites[] = {{0.0f, 59.35f, 18.06f, 15.0f},  // Stockholm
                        {0.0f, 40.78f, -73.97f, -75.0f},
                        {0.0f, -33.87f, 151.21f, 150.0f},
                        {0.0f, 0.5f, 30.0f, 30.0f},
                        {0.0f, 67.85f, 20.22f, 15.0f}};
  double worst = 0.0;
  int compared = 0;
  for (const Site& site : sites) {
    for (int month = 1; month <= 12; ++month) {
      for (int first : {1, 8, 15, 22}) {
        const int n = day_of_year(month, first);
        const vuna::DaySun day = vuna::day_sun(n, site);
        for (int h = 1; h <= 24; ++h) {
          const vuna::SunVector s = vuna::sun_position(day, h);
          // Hours with the sun up at both ends of the hour: the middle of the
          // hour in solar time, by the independent equation of time.
          const double clock = h - 0.5;
          const double solar =
              clock + (4.0 * (site.longitudeDeg - site.meridianDeg) + textbook_equation_of_time(n)) / 60.0;
          const Direction ref = textbook_sun(n, site.latitudeDeg, solar);
          const Direction start = textbook_sun(n, site.latitudeDeg, solar - 0.5);
          const Direction end = textbook_sun(n, site.latitudeDeg, solar + 0.5);
          if (start.up <= 0.01 || end.up <= 0.01) continue;
          ASSERT_GT(s.up, 0.0f) << "day " << n << " hour " << h;
          const double norm = std::sqrt(double(s.up) * s.up + double(s.south) * s.south + double(s.east) * s.east);
          EXPECT_NEAR(norm, 1.0, 1e-5);
          const double cosAngle = (s.up * ref.up + s.south * ref.south + s.east * ref.east) / norm;
          const double angle = deg(std::acos(std::fmin(1.0, cosAngle)));
          EXPECT_LT(angle, 0.5) << "latitude " << site.latitudeDeg << " day " << n << " hour " << h;
          worst = std::fmax(worst, angle);
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 1000);
  RecordProperty("worst_angle_deg", std::to_string(worst));
}

TEST(VunaSun, EquationOfTimeAtItsAlmanacExtremes) {
  const Site site{0.0f, 59.35f, 18.06f, 15.0f};
  struct Row {
    int n;
    double minutes;  // apparent minus mean solar time, almanac
  };
  // 12 February, 14 May, 26 July and 3 November.
  const Row rows[] = {{43, -14.2}, {134, 3.7}, {207, -6.5}, {307, 16.4}};
  for (const Row& r : rows) {
    const vuna::DaySun d = vuna::day_sun(r.n, site);
    EXPECT_NEAR(d.equationOfTimeMin, r.minutes, 0.3) << r.n;
    // Longitude 18.06 east of the meridian 15: 12.24 minutes more.
    EXPECT_NEAR(d.timeCorrectionHours, (12.24 + d.equationOfTimeMin) / 60.0 + 1e-5, 1e-5);
  }
  // The declination peaks at 23.45 degrees on day 172.
  EXPECT_NEAR(deg(vuna::day_sun(172, site).declination), 23.45, 1e-3);
  EXPECT_LT(vuna::day_sun(171, site).declination, vuna::day_sun(172, site).declination);
  EXPECT_LT(vuna::day_sun(173, site).declination, vuna::day_sun(172, site).declination);
}

TEST(VunaSun, SunriseAndSunsetHoursTakeALitInstantAndDarkHoursAreZero) {
  const Site site{0.0f, 59.35f, 18.06f, 15.0f};
  const vuna::DaySun day = vuna::day_sun(day_of_year(3, 15), site);
  int rise = 0, set = 0;
  for (int h = 1; h <= 24; ++h) {
    const float te = static_cast<float>(h) + day.timeCorrectionHours;
    const bool startUp = vuna::altitude_sine(day, te - 1.0f) > 0.0f;
    const bool endUp = vuna::altitude_sine(day, te) > 0.0f;
    const vuna::SunVector s = vuna::sun_position(day, h);
    const float t = vuna::hour_solar_time(day, h);
    if (!startUp && !endUp) {
      EXPECT_EQ(s.up, 0.0f);
      EXPECT_EQ(s.south, 0.0f);
      EXPECT_EQ(s.east, 0.0f);
      EXPECT_FLOAT_EQ(t, te - 0.5f);
    } else if (!startUp && endUp) {
      rise = h;
      // The first of te - 1/2, te - 1/4, ... with the sun up.
      EXPECT_GT(s.up, 0.0f);
      EXPECT_GT(t, te - 1.0f);
      EXPECT_LE(t, te);
      float k = te - 0.5f;
      while (!(vuna::altitude_sine(day, k) > 0.0f)) k = (k + te) / 2.0f;
      EXPECT_EQ(t, k);
    } else if (startUp && !endUp) {
      set = h;
      EXPECT_GT(s.up, 0.0f);
      EXPECT_GE(t, te - 1.0f);
      EXPECT_LT(t, te);
    } else {
      EXPECT_FLOAT_EQ(t, te - 0.5f);
      EXPECT_GT(s.up, 0.0f);
    }
  }
  // Mid March in Stockholm: the sun rises in the seventh hour and sets in
  // the eighteenth (local standard time).
  EXPECT_EQ(rise, 7);
  EXPECT_EQ(set, 18);
}

TEST(VunaSun, BuildingFrameTurnsFromSouthTowardsEast) {
  const vuna::SunVector s{0.5f, 0.6f, 0.62449980f};
  struct Row {
    float rotation;
    float x, y;  // expected X and Y
  };
  // The factor 0.01745 per degree is slightly below pi/180, so a quarter
  // turn leaves a trace of the old axis (cos(1.5705) = 3e-4).
  const Row rows[] = {{0.0f, 0.6f, 0.6244998f}, {90.0f, 0.6244998f, -0.6f}, {180.0f, -0.6f, -0.6244998f},
                      {-90.0f, -0.6244998f, 0.6f}};
  for (const Row& r : rows) {
    const vuna::Vec3 b = vuna::building_sun(s, r.rotation);
    EXPECT_NEAR(b[0], r.x, 1e-3f) << r.rotation;
    EXPECT_NEAR(b[1], r.y, 1e-3f) << r.rotation;
    EXPECT_EQ(b[2], s.up);
  }
  const vuna::Vec3 quarter = vuna::building_sun(s, 90.0f);
  EXPECT_NE(quarter[0], s.east);  // not exactly the east component
}

TEST(VunaSun, ProfileAngleIsMeasuredAgainstTheSurfaceNormal) {
  // Sun at altitude 20 degrees, 60 degrees from south towards east.
  const float alt = static_cast<float>(rad(20.0)), az = static_cast<float>(rad(60.0));
  const vuna::Vec3 sun{std::cos(alt) * std::cos(az), std::cos(alt) * std::sin(az), std::sin(alt)};
  struct Row {
    const char* what;
    vuna::Vec3 normal;
    double expected;  // tan p = tan(altitude) / cos(azimuth from the normal)
  };
  const double t = std::tan(rad(20.0));
  const Row rows[] = {
      {"south window", {1.0f, 0.0f, 0.0f}, deg(std::atan(t / std::cos(rad(60.0))))},
      {"east window", {0.0f, 1.0f, 0.0f}, deg(std::atan(t / std::cos(rad(30.0))))},
      // The side facing the room: measured against the normal facing the sun.
      {"east window, room side", {0.0f, -1.0f, 0.0f}, deg(std::atan(t / std::cos(rad(30.0))))},
      // A window facing north-east, 75 degrees from the sun's azimuth.
      {"north-east window", {-0.70710678f, 0.70710678f, 0.0f}, deg(std::atan(t / std::cos(rad(75.0))))},
  };
  for (const Row& r : rows) EXPECT_NEAR(vuna::profile_angle_deg(r.normal, sun), r.expected, 1e-3) << r.what;
  EXPECT_FALSE(vuna::sun_below_normal_plane({0.0f, 1.0f, 0.0f}, sun));

  // A window tilted back 60 degrees from vertical (facing up and south): the
  // sun at 20 degrees due south lies below its normal plane.
  const vuna::Vec3 south20{std::cos(alt), 0.0f, std::sin(alt)};
  const float tilt = static_cast<float>(rad(60.0));
  const vuna::Vec3 tilted{std::cos(tilt), 0.0f, std::sin(tilt)};
  EXPECT_TRUE(vuna::sun_below_normal_plane(tilted, south20));
  EXPECT_NEAR(vuna::profile_angle_deg(tilted, south20), -40.0, 1e-3);

  // A horizontal surface keeps the angle against the building's x axis.
  EXPECT_NEAR(vuna::profile_angle_deg({0.0f, 0.0f, 1.0f}, south20), 20.0, 1e-3);
  const vuna::Vec3 north20{-std::cos(alt), 0.0f, std::sin(alt)};
  EXPECT_EQ(vuna::profile_angle_deg({0.0f, 0.0f, 1.0f}, north20), 90.0f);
  EXPECT_FALSE(vuna::sun_below_normal_plane({0.0f, 0.0f, 1.0f}, north20));
}

}  // namespace
