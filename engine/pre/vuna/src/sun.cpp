// The sun of a representative day: equation of time, declination, the solar
// time of each hour and the sun vector, in the geographic and the building
// frame; the profile angle of the sun on a surface.
#include "vuna/vuna.h"

#include <cmath>

namespace vuna {

DaySun day_sun(int dayOfYear, const Site& site) {
  DaySun d;
  d.dayOfYear = dayOfYear;
  const float n = static_cast<float>(dayOfYear);
  const float gamma = (n - 1.0f) * 6.283184f / 365.0f;
  d.equationOfTimeMin = 229.2f * (0.000075f - 0.014615f * std::cos(2.0f * gamma) - 0.04089f * std::sin(2.0f * gamma) +
                                  0.001868f * std::cos(gamma) - 0.032077f * std::sin(gamma));
  d.timeCorrectionHours = ((site.longitudeDeg - site.meridianDeg) * 4.0f + d.equationOfTimeMin) / 60.0f + 1.0e-5f;
  d.declination = 0.4092794f * std::cos((n - 172.0f) * 6.28318f / 365.0f);
  const float colatitude = (90.0f - site.latitudeDeg) * kPi / 180.0f;
  d.sinLatitude = std::cos(colatitude);
  d.cosLatitude = std::sin(colatitude);
  return d;
}

float altitude_sine(const DaySun& day, float solarTime) {
  return std::sin(day.declination) * day.sinLatitude +
         std::cos(day.declination) * day.cosLatitude * std::sin((solarTime - 6.0f) * kPi / 12.0f);
}

float hour_solar_time(const DaySun& day, int hour) {
  const float te = static_cast<float>(hour) + day.timeCorrectionHours;
  const float se = std::max(0.0f, altitude_sine(day, te));
  const float sb = altitude_sine(day, te - 1.0f);
  float t = te - 0.5f;
  const auto up = [&](float at) { return std::max(0.0f, altitude_sine(day, at)) > 0.0f; };
  if (sb > 0.0f && se <= 0.0f) {
    // Sunset within the hour: halve towards the start of the hour.
    for (int pass = 0; pass < kSunEdgePasses && !up(t); ++pass) t = (t + te - 1.0f) / 2.0f;
    if (!up(t)) t = te - 1.0f;
  } else if (sb <= 0.0f && se > 0.0f) {
    // Sunrise within the hour: halve towards its end.
    for (int pass = 0; pass < kSunEdgePasses && !up(t); ++pass) t = (t + te) / 2.0f;
    if (!up(t)) t = te;
  }
  return t;
}

SunVector sun_position(const DaySun& day, int hour) {
  const float t = hour_solar_time(day, hour);
  const float h = (t - 6.0f) * kPi / 12.0f;
  const float sd = std::sin(day.declination), cd = std::cos(day.declination);
  SunVector s;
  const float up = sd * day.sinLatitude + cd * day.cosLatitude * std::sin(h);
  if (up > 0.0f) {
    s.up = up;
    s.south = day.sinLatitude * cd * std::sin(h) - sd * day.cosLatitude;
    s.east = cd * std::cos(h);
  }
  return s;
}

Vec3 building_sun(const SunVector& sun, float rotationDeg) {
  const float c = std::cos(rotationDeg * kRotationRadPerDeg);
  const float s = std::sin(rotationDeg * kRotationRadPerDeg);
  return {sun.south * c + sun.east * s, sun.east * c - sun.south * s, sun.up};
}

namespace {

float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The in-plane upward direction of a surface: the vertical with its normal
// part removed, normalised; false for a horizontal surface.
bool in_plane_up(const Vec3& n, Vec3& up) {
  up = {-n[2] * n[0], -n[2] * n[1], 1.0f - n[2] * n[2]};
  const float len = std::sqrt(dot(up, up));
  if (len < 1.0e-6f) return false;
  for (float& c : up) c /= len;
  return true;
}

}  // namespace

float profile_angle_deg(const Vec3& normal, const Vec3& sun) {
  Vec3 up{};
  if (!in_plane_up(normal, up)) {
    const float p = std::atan(sun[2] / sun[0]) * kDegPerRad;
    return p < 0.0f ? 90.0f : p;
  }
  return std::atan2(dot(sun, up), std::fabs(dot(sun, normal))) * kDegPerRad;
}

bool sun_below_normal_plane(const Vec3& normal, const Vec3& sun) {
  Vec3 up{};
  if (!in_plane_up(normal, up)) return false;
  return dot(sun, up) < 0.0f;
}

}  // namespace vuna
