// The listing tables of a representative day: the effective insolated area
// of each side and of each volume's sides, hour by hour, in square metres.
#include "vuna/vuna.h"

#include "enginelib/fortio.h"

namespace vuna {

namespace {

using fortio::RecordWriter;

void append(std::vector<std::string>& out, const RecordWriter& w) {
  // The records are held in a local so that begin and end belong to the same container.
  const auto records = w.records();
  out.insert(out.end(), records.begin(), records.end());
}

// Table 0 is for the sides facing the outside air and ignores volumeFt3; t from 1 up is a volume
// number, whose size is printed in cubic metres.
void heading(std::vector<std::string>& out, int t, float volumeFt3) {
  RecordWriter w;
  if (t == 0) {
    w.slash().x(2).lit(" THE  INSTANTANEOUS EFFECTVIE AREA").lit(" OF INSOLATAION").slash();
    w.x(2).lit(" OF THE SURFACES FACING THE OUTSIDE AIR");
    append(out, w);
    return;
  }
  w.slash().x(2).lit(" THE  INSTANTANEOUS EFFECTIVE AREA").lit(" OF INSOLATION").slash();
  w.x(1).lit("OF THE SURFACES FACING INTO VOLUME").i(t, 3).slash();
  append(out, w);
  RecordWriter v;
  v.x(1).lit("  (THE VOLUME VALUE IS").f(volumeFt3 * kCubicMetresPerCubicFoot, 10, 2).lit(")");
  append(out, v);
}

// One side's lines: hours 1-6 beside the wall number, the area, hours 7-24
// in three rows of six, and the empty line that ends the group.
void side_lines(std::vector<std::string>& out, int wall, float areaFt2, const std::array<float, kHours>& esun) {
  RecordWriter w;
  // The prefix is 1 + 4 + 3 + 7 = 15 columns wide, as is the AREA line's 1 + 4 + 8 + 2, so the
  // hour columns line up; the x(15) below indents the later rows to match.
  w.x(1).lit("WALL").i(wall, 3).x(7);
  for (int h = 0; h < 6; ++h) w.f(esun[static_cast<std::size_t>(h)] / kSqFtPerSqM, 8, 1);
  w.slash().x(1).lit("AREA").f(areaFt2 / kSqFtPerSqM, 8, 1).x(2);
  for (int row = 0; row < 3; ++row) {
    if (row > 0) w.x(15);
    // Row 0 takes indices 6 to 11 (hours 7-12), row 2 indices 18 to 23 (hours 19-24).
    for (int h = 6 + 6 * row; h < 12 + 6 * row; ++h) w.f(esun[static_cast<std::size_t>(h)] / kSqFtPerSqM, 8, 1);
    w.slash();
  }
  append(out, w);
}

// Takes its areas in square feet and converts only what it prints; the percentages are ratios, so
// they need no conversion.
void summary(std::vector<std::string>& out, float area, const std::array<float, kHours>& hourly, float dayTotal) {
  // A percentage of no area at all is written as 0.
  const auto percent = [&](float v) { return area != 0.0f ? 100.0f * v / area : 0.0f; };
  RecordWriter w;
  w.slash().slash().x(5).lit("THIS VOLUME HAS ").f(area / kSqFtPerSqM, 8, 1).lit(" SQ. ").a("M. ", 3);
  w.lit(" OF THERMALLY").lit(" ACTIVE WALLS FACING INTO IT").slash();
  w.x(5).lit("THE EFFECTIVE AREA OF INSTANTANEOUS INSOLATION ").slash();
  w.x(5).lit("FOR THE ENTIRE VOLUME AND ITS VALUE AS A % OF THE TOTAL AREA");
  for (int h = 0; h < kHours; ++h) {
    const float s = hourly[static_cast<std::size_t>(h)];
    // The slash comes first and ends the line before, so the last hour's line stays open until the
    // slash after the loop.
    w.slash().x(5).i(h + 1, 4).x(3).f(s / kSqFtPerSqM, 6, 0).x(3).f(percent(s), 6, 0).lit(" %");
  }
  // The mean is over all 24 hours, dark ones included: a day total of 240 over an area of 100
  // gives 10, or 10 %.
  const float mean = dayTotal / 24.0f;
  w.slash().x(5).lit("AND AN EFFECTIVE 24-HR AVERAGE AREA OF").x(1).f(mean / kSqFtPerSqM, 8, 2);
  w.slash().x(5).lit("OR AN AVERAGE AREA %").f(percent(mean), 8, 2);
  append(out, w);
  out.emplace_back(" ");
}

}  // namespace

// Makes one table for the outside air and one per volume, scanning all sides for each; esun runs
// parallel to sides. A volume that no side faces still gets its heading and a summary of zeros.
std::vector<std::string> insolation_tables(const std::vector<enginelib::SideGeometry>& sides,
                                           std::span<const std::array<float, kHours>> esun,
                                           const std::vector<float>& volumes) {
  std::vector<std::string> out;
  const int nv = static_cast<int>(volumes.size());
  for (int t = 0; t <= nv; ++t) {
    heading(out, t, t > 0 ? volumes[static_cast<std::size_t>(t - 1)] : 0.0f);
    float area = 0.0f, total = 0.0f;
    std::array<float, kHours> hourly{};
    for (std::size_t i = 0; i < sides.size() && i < esun.size(); ++i) {
      if (sides[i].ivol != t) continue;
      const auto& e = esun[i];
      // Sides without sun count too, so the percentages refer to the whole area facing the volume.
      area += sides[i].area;
      float day = 0.0f;
      for (int h = 0; h < kHours; ++h) {
        hourly[static_cast<std::size_t>(h)] += e[static_cast<std::size_t>(h)];
        day += e[static_cast<std::size_t>(h)];
      }
      total += day;
      // Two consecutive sides make one wall: indices 0 and 1 give wall 1, 2 and 3 give wall 2.
      const int wall = (static_cast<int>(i) + 2) / 2;
      if (day < 1.0e-4f) {
        RecordWriter w;
        w.x(1).lit("WALL").i(wall, 3).lit(" DOES NOT RECEIVE SUN AT ALL").slash();
        append(out, w);
      } else {
        side_lines(out, wall, sides[i].area, e);
      }
    }
    summary(out, area, hourly, total);
  }
  return out;
}

}  // namespace vuna
