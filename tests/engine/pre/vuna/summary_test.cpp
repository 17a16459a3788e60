// The listing tables of a representative day, line by line.
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using enginelib::SideGeometry;

SideGeometry side(int ivol, float areaM2) {
  SideGeometry s;
  s.ivol = ivol;
  s.area = areaM2 * vuna::kSqFtPerSqM;
  return s;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(VunaSummary, TablesPerVolumeWithTheirTotals) {
  // Side 1 outdoors, sun 0.7 m2 in hours 9 to 15; side 2 into volume 1
  // without sun; sides 3 and 4 (one wall) outdoors without sun (side 4 only
  // a trace below the limit); side 5 on the ground; volume 2 faced by no side.
  const std::vector<SideGeometry> sides = {side(0, 1.0f), side(1, 2.0f), side(0, 1.0f), side(0, 1.0f), side(-1, 5.0f)};
  std::vector<std::array<float, 24>> esun(5);
  for (int h = 9; h <= 15; ++h) esun[0][static_cast<std::size_t>(h - 1)] = 0.7f * vuna::kSqFtPerSqM;
  esun[3][11] = 5.0e-5f;
  esun[4][11] = 50.0f;  // the ground side is in no table
  const auto lines = vuna::insolation_tables(sides, esun, {1000.0f, 500.0f});

  std::vector<std::string> expected = {
      "",
      "   THE  INSTANTANEOUS EFFECTVIE AREA OF INSOLATAION",
      "   OF THE SURFACES FACING THE OUTSIDE AIR",
      " WALL  1" + blanks(7) + "     0.0     0.0     0.0     0.0     0.0     0.0",
      " AREA     1.0" + blanks(2) + "     0.0     0.0     0.7     0.7     0.7     0.7",
      blanks(15) + "     0.7     0.7     0.7     0.0     0.0     0.0",
      blanks(15) + "     0.0     0.0     0.0     0.0     0.0     0.0",
      "",
      " WALL  2 DOES NOT RECEIVE SUN AT ALL",
      "",
      " WALL  2 DOES NOT RECEIVE SUN AT ALL",
      "",
      "",
      "",
      "     THIS VOLUME HAS      3.0 SQ. M.  OF THERMALLY ACTIVE WALLS FACING INTO IT",
      "     THE EFFECTIVE AREA OF INSTANTANEOUS INSOLATION ",
      "     FOR THE ENTIRE VOLUME AND ITS VALUE AS A % OF THE TOTAL AREA",
  };
  for (int h = 1; h <= 24; ++h) {
    const bool sun = h >= 9 && h <= 15;
    std::string hour = std::to_string(h);
    expected.push_back(blanks(5) + blanks(4 - static_cast<int>(hour.size())) + hour + blanks(3) +
                       (sun ? "    1." : "    0.") + blanks(3) + (sun ? "   23." : "    0.") + " %");
  }
  // 7 x 0.7 / 24 = 0.204 m2 on average, 6.81 % of 3 m2.
  expected.push_back("     AND AN EFFECTIVE 24-HR AVERAGE AREA OF     0.20");
  expected.push_back("     OR AN AVERAGE AREA %    6.81");
  expected.push_back(" ");
  // Volume 1: its heading with the volume in m3, its side, its totals.
  for (const char* l : {"", "   THE  INSTANTANEOUS EFFECTIVE AREA OF INSOLATION", " OF THE SURFACES FACING INTO VOLUME  1",
                        "", "   (THE VOLUME VALUE IS     28.32)", " WALL  1 DOES NOT RECEIVE SUN AT ALL", "", "", "",
                        "     THIS VOLUME HAS      2.0 SQ. M.  OF THERMALLY ACTIVE WALLS FACING INTO IT"})
    expected.emplace_back(l);

  ASSERT_GE(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;

  // Volume 2, faced by no side: its heading and a summary of no area, whose
  // percentages are written as 0.
  const auto v2 = std::find(lines.begin(), lines.end(), " OF THE SURFACES FACING INTO VOLUME  2");
  ASSERT_NE(v2, lines.end());
  EXPECT_EQ(*(v2 + 2), "   (THE VOLUME VALUE IS     14.16)");
  EXPECT_EQ(*(v2 + 5), "     THIS VOLUME HAS      0.0 SQ. M.  OF THERMALLY ACTIVE WALLS FACING INTO IT");
  EXPECT_EQ(*(v2 + 8), "        1       0.       0. %");
  EXPECT_EQ(lines[lines.size() - 3], "     AND AN EFFECTIVE 24-HR AVERAGE AREA OF     0.00");
  EXPECT_EQ(lines[lines.size() - 2], "     OR AN AVERAGE AREA %    0.00");
  EXPECT_EQ(lines.back(), " ");
  // Three tables: outdoors and the two volumes.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " "), 3);
}

}  // namespace
