// Small comfort cases written for the tests: a Comfort.GGG of the given
// surfaces (free format, as the viewers read it) and a Comfort.DDD with one
// record per hour from a function of day and hour.
#pragma once

#include "comfort/comfort_file.h"
#include "test_env.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace boxcase {

struct Surface {
  int adjacent = 1;
  int kind = 1;
  double absorptivity = 0.6;
  double emissivity = 0.9;
  std::vector<std::array<double, 3>> corners;
};

// A rectangle in the plane `axis` = `at`, spanning lo..hi on the other two axes.
inline Surface rectangle(int axis, double at, std::array<double, 2> lo, std::array<double, 2> hi, int kind = 1,
                         int adjacent = 1, int corners = 4) {
  Surface s;
  s.kind = kind;
  s.adjacent = adjacent;
  const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
  const std::array<std::array<double, 2>, 4> uv{{{lo[0], lo[1]}, {hi[0], lo[1]}, {hi[0], hi[1]}, {lo[0], hi[1]}}};
  for (int c = 0; c < corners; ++c) {
    std::array<double, 3> p{};
    p[static_cast<std::size_t>(axis)] = at;
    p[static_cast<std::size_t>(a1)] = uv[static_cast<std::size_t>(c % 4)][0];
    p[static_cast<std::size_t>(a2)] = uv[static_cast<std::size_t>(c % 4)][1];
    s.corners.push_back(p);
  }
  return s;
}

// The six sides of a box from `lo` to `hi`: x = hi, y = hi, z = hi, x = lo, y = lo, z = lo.
inline std::vector<Surface> box(std::array<double, 3> lo, std::array<double, 3> hi) {
  std::vector<Surface> out;
  for (int side = 0; side < 6; ++side) {
    const int axis = side % 3;
    const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
    const double at = side < 3 ? hi[static_cast<std::size_t>(axis)] : lo[static_cast<std::size_t>(axis)];
    out.push_back(rectangle(axis, at, {lo[static_cast<std::size_t>(a1)], lo[static_cast<std::size_t>(a2)]},
                            {hi[static_cast<std::size_t>(a1)], hi[static_cast<std::size_t>(a2)]}));
  }
  return out;
}

// A 6 x 4 x 2.7 m room; its outer wall at x = 6 has ten corners and a
// window (y 1..3, z 1..2.2) after it, seven surfaces in all.
inline std::vector<Surface> roomWithWindow() {
  auto sides = box({0, 0, 0}, {6, 4, 2.7});
  sides[0] = rectangle(0, 6, {0, 0}, {4, 2.7}, 1, 0, 10);
  sides.insert(sides.begin() + 1, rectangle(0, 6, {1, 1}, {3, 2.2}, 6, 0));
  return sides;
}

inline std::string ggg_text(const std::vector<Surface>& surfaces, int days, double rotation = 0.0,
                            const std::string& title = "Test room") {
  std::string t = title + std::string(80 - std::min<std::size_t>(80, title.size()), ' ') + "\r\n";
  t += "         1  " + std::to_string(rotation) + "  " + std::to_string(surfaces.size()) + "\r\n";
  for (const Surface& s : surfaces) {
    t += " " + std::to_string(s.adjacent) + " " + std::to_string(s.kind) + " " + std::to_string(s.absorptivity) + " " +
         std::to_string(s.emissivity) + " " + std::to_string(s.corners.size()) + "\r\n";
    for (std::size_t c = 0; c < s.corners.size(); ++c) {
      for (double v : s.corners[c]) t += " " + std::to_string(v);
      if (c % 3 == 2 || c + 1 == s.corners.size()) t += "\r\n";
    }
  }
  t += " " + std::to_string(days) + "\r\n";
  return t;
}

using HourFunction = std::function<comfort::ComfortHourRecord(int day, int hour)>;

// Every hour the same: surfaces and air at `t`, no radiation, sun down,
// the days from 1 June on.
inline HourFunction uniform(int surfaces, double t) {
  return [surfaces, t](int day, int hour) {
    comfort::ComfortHourRecord r;
    r.month = 6;
    r.day_of_month = static_cast<std::int16_t>(day);
    r.hour_of_day = static_cast<std::int16_t>(hour);
    r.air_temperature = t;
    r.surfaces.assign(static_cast<std::size_t>(surfaces), comfort::SurfaceHour{0.0, t, 0.0});
    return r;
  };
}

inline std::string ddd_bytes(int days, const HourFunction& hours) {
  std::string bytes;
  for (int d = 1; d <= days; ++d)
    for (int h = 1; h <= 24; ++h) bytes += comfort::encode_comfort_record(hours(d, h));
  return bytes;
}

// Writes Comfort.GGG and Comfort.DDD into `folder`.
inline void write_case(const std::filesystem::path& folder, const std::vector<Surface>& surfaces, int days,
                       const HourFunction& hours, double rotation = 0.0) {
  std::filesystem::create_directories(folder);
  testenv::writeRaw(folder / "Comfort.GGG", ggg_text(surfaces, days, rotation));
  testenv::writeRaw(folder / "Comfort.DDD", ddd_bytes(days, hours));
}

}  // namespace boxcase
