// The VEZ program on small case folders: run status, listing, comfort
// section and 5.DAT, and the stops that must leave earlier files alone.
#include "vez/vez.h"

#include "enginelib/factor_file.h"
#include "enginelib/geometry_files.h"
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "test_env.h"
#include "vez_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace fs = std::filesystem;
using vez::SurfaceInput;

namespace {

// Splits on newlines and drops one trailing carriage return, so the CRLF files compare against
// plain strings. A final line break adds no empty last element, which lets a test take
// lines.back() as the last record written.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The match is on the whole line, so column widths and leading blanks count.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The constructor writes this text into Kmfrtbas.DAT and vezSection searches for its last line. If
// that marker changes here, it must change there too, or vezSection returns nothing.
const std::string kVaspSection = "C***VASP-S\r\n 1\r\n 12\r\nC***VASP-E\r\n";

// A case folder with the input VEZ reads; the comfort flags are record 9 of
// DAT4.DAT.
class VezCase {
 public:
  // In the flags string the position of the 1 is the number of the selected volume, so the default
  // selects volume 1 and "010000000" selects volume 2.
  explicit VezCase(const std::vector<SurfaceInput>& surfaces, const std::string& comfortFlags = "100000000") {
    folder_ = dir_.path() / "proj" / "case";
    fs::create_directories(folder_);
    // Status 0 lets the engine start; with a negative status in this record, run() returns
    // kNotRunStatus and does no work.
    testenv::writeRaw(folder_ / "ECM.Dat", " 0      Start\r\n");
    testenv::writeRaw(folder_ / "DAT1.DAT", "Testcase  \r\n   1.00  12.00\r\n");
    testenv::writeRaw(folder_ / "DAT4.DAT",
                      "2 0 0 -1000\r\nStockholm 1971.cli\r\nBase case\r\n0\r\n        3.\r\n        0.\r\n"
                      "0.1 11.0 -1 .2\r\n      0      0\r\n" +
                          comfortFlags + "\r\n 0\t\r\n");
    // The old VEZ section and the VUNA line after it are there to be replaced: a successful run
    // leaves nothing of either behind the VASP section, while a stopped run must keep both.
    testenv::writeRaw(folder_ / "Kmfrtbas.DAT", kVaspSection + "C***VEZ-S\r\n old section\r\nC***VEZ-E\r\nC***VUNA-S\r\n");
    writeGeometry(surfaces);
  }

  void writeGeometry(const std::vector<SurfaceInput>& surfaces) {
    fortio::Units units;
    units.open(30, folder_ / "1.DAT", fortio::Status::Replace);
    enginelib::write_geometry_file(units, 30, {"Testcase  ", vezfix::toGeometry(surfaces)});
    // The unit has to be closed before run(), which opens the same file anew.
    units.close(30);
  }

  int run() {
    enginelib::EngineRun r("Vez", {"/opt/VEDORA/vez", folder_.string() + "/"});
    // A fixed clock keeps the run independent of the time of day. tm_year counts from 1900 and
    // tm_mon from 0, so month 4 is May.
    r.localClock = [] {
      std::tm t{};
      t.tm_year = 124;
      t.tm_mon = 4;
      t.tm_mday = 17;
      t.tm_hour = 9;
      return t;
    };
    return enginelib::runEngine(r, vez::run_vez);
  }

  fs::path file(const std::string& name) const { return folder_ / name; }
  std::string text(const std::string& name) const { return testenv::readRaw(file(name)); }
  std::vector<std::string> lines(const std::string& name) const { return linesOf(text(name)); }

  // The lines of Kmfrtbas.DAT after the VASP section.
  std::vector<std::string> vezSection() const {
    // Returns everything up to the end of the file, not just up to C***VEZ-E, so a comparison also
    // catches leftovers behind the new section. Without the VASP end marker the result is empty.
    auto all = lines("Kmfrtbas.DAT");
    auto it = std::find(all.begin(), all.end(), "C***VASP-E");
    return std::vector<std::string>(it == all.end() ? all.end() : it + 1, all.end());
  }

 private:
  testenv::TempDir dir_;
  fs::path folder_;
};

// Twelve surfaces from the default BoxSpec: the even ones face volume 1, surface 1 under the floor
// faces -1 and the other odd ones face 0.
std::vector<SurfaceInput> cube() {
  std::vector<SurfaceInput> in;
  vezfix::addBox(in, {});
  return in;
}

// Three volumes: a closed box, an open box (5 surfaces) and a closed box.
std::vector<SurfaceInput> threeVolumes() {
  // The boxes give 12, 10 and 12 surfaces, so volume 2 owns the even surfaces 14 to 22, which are
  // walls 7 to 11.
  std::vector<SurfaceInput> in;
  vezfix::addBox(in, {{0, 0, 0}, {10, 10, 10}, 1});
  vezfix::addBox(in, {{20, 0, 0}, {10, 8, 9}, 2, 0, -1, true});
  vezfix::addBox(in, {{40, 0, 0}, {12, 10, 8}, 3});
  return in;
}

}  // namespace

TEST(VezRun, CubeCase) {
  VezCase c(cube());
  ASSERT_EQ(c.run(), 0);
  EXPECT_EQ(c.text("ECM.Dat"), " 0        Vez\r\n");

  // After the volume number and its surface count, each row holds position, surface number, wall
  // number and area. Input is in feet and the areas come out in square metres: 10 x 10 = 100 sq ft
  // is 9.29.
  const std::vector<std::string> section = {
      "C***VEZ-S",
      "  1",
      "  6",
      "         1         2         1      9.29",
      "         2         4         2      9.29",
      "         3         6         3      9.29",
      "         4         8         4      9.29",
      "         5        10         5      9.29",
      "         6        12         6      9.29",
      "C***VEZ-E",
  };
  EXPECT_EQ(c.vezSection(), section);

  const auto lis = c.lines("Vez.lis");
  // The listing is metric as well: 1000 cubic feet is 28.3, and the centre at 5 ft is 1.52. Five
  // faces of 9.29 touch the air (46.5) and the floor touches the ground (9.3), together 55.7.
  for (const std::string line : {
           "   VOL( 1)=     28.3  CENTER=    1.52    1.52    1.52",
           "  THERE ARE  6 SURFACES FACING VOLUME  1",
           " SURFACE  1 IS BLDG COUNTER   2  WALL  1 AREA =   9.29",
           " SURFACE  6 IS BLDG COUNTER  12  WALL  6 AREA =   9.29",
           "  TOTAL AREA ENCLOSING THIS VOLUME   55.7",
           "  OF THIS   46.5 IS CONNECTED TO THE AMBIENT AIR",
           "   AND       9.3 IS CONNECTED TO THE GROUND",
           "   THE VOLUME ENCLOSED IS    28.32",
           "                VIEW OR ANGLE OR GEOMETRIC FACTORS",
           "          1     2     3     4     5     6",
           "    1   0.00  0.20  0.20  0.20  0.20  0.19",
       })
    EXPECT_TRUE(hasLine(lis, line)) << line << "\n" << c.text("Vez.lis");
  // The banner comes first, the factor table last.
  ASSERT_FALSE(lis.empty());
  EXPECT_NE(lis.back().find("    6   0.19"), std::string::npos) << lis.back();

  const auto f = enginelib::read_factor_file(c.file("5.DAT"));
  ASSERT_EQ(f.surfaces.size(), 12u);
  ASSERT_EQ(f.volumes.size(), 1u);
  const auto& v = f.volumes[0];
  EXPECT_EQ(v.surfaces, (std::vector<std::int32_t>{2, 4, 6, 8, 10, 12}));
  // Unlike the listing, 5.DAT stays in feet.
  EXPECT_NEAR(v.volume, 1000.0f, 0.01f);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(v.centre[k], 5.0f, 1e-4f);
  // A column holds the factors from one surface to all the others, and in a closed box they must
  // add up to 1.
  for (std::size_t col = 1; col <= 6; ++col) {
    float sum = 0;
    for (std::size_t row = 1; row <= 6; ++row) sum += v.factor(row, col);
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
  }
  // Surface 1 faces no volume but still gets its full grid of 8 x 8 centres, each standing for 100
  // / 64 sq ft.
  EXPECT_EQ(f.surfaces[0].grid.size(), 64u);
  EXPECT_FLOAT_EQ(f.surfaces[0].gridPointArea, 100.0f / 64.0f);
  EXPECT_EQ(f.surfaces[1].volumePosition, 1);
  EXPECT_EQ(f.surfaces[2].volumePosition, 1);  // outdoors: repeats the last position
  EXPECT_FLOAT_EQ(f.surfaces[2].skyFactor, 0.5f);
}

TEST(VezRun, ComfortSectionFollowsTheSelectedVolume) {
  struct Case {
    const char* name;
    std::string flags;
    std::vector<std::string> section;
  };
  // With no flag set the section holds only -2. A selected number above the volume count is
  // written alone, without a surface count. For volume 2 the first area is its 10 x 8 floor, 80 sq
  // ft or 7.43.
  const Case cases[] = {
      {"no volume selected", "000000000", {"C***VEZ-S", "  -2", "C***VEZ-E"}},
      {"volume 5 of 3", "000010000", {"C***VEZ-S", "  5", "C***VEZ-E"}},
      {"volume 2 of 3", "010000000",
       {"C***VEZ-S", "  2", "  5", "         1        14         7      7.43", "         2        16         8      6.69",
        "         3        18         9      6.69", "         4        20        10      8.36",
        "         5        22        11      8.36", "C***VEZ-E"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    VezCase c(threeVolumes(), k.flags);
    ASSERT_EQ(c.run(), 0);
    EXPECT_EQ(c.vezSection(), k.section);
  }
  VezCase c(threeVolumes());
  ASSERT_EQ(c.run(), 0);
  const auto f = enginelib::read_factor_file(c.file("5.DAT"));
  ASSERT_EQ(f.volumes.size(), 3u);
  // Each volume stores count x count factors, so the offsets run 0, then 6 x 6 = 36, then 36 + 5 x
  // 5 = 61.
  EXPECT_EQ(f.volumes[0].offset, 0);
  EXPECT_EQ(f.volumes[1].offset, 36);
  EXPECT_EQ(f.volumes[2].offset, 61);
  EXPECT_EQ(f.volumes[1].count(), 5u);
  EXPECT_NEAR(f.volumes[2].volume, 960.0f, 0.01f);
}

TEST(VezRun, PreviousEngineFailedNothingIsDone) {
  VezCase c(cube());
  testenv::writeRaw(c.file("ECM.Dat"), "-1       Vasp\r\n");
  testenv::writeRaw(c.file("5.DAT"), "old factors");
  EXPECT_EQ(c.run(), enginelib::kNotRunStatus);
  // The failure is passed on under this engine's own name, so the next program in the chain sees
  // it too.
  EXPECT_EQ(c.text("ECM.Dat"), "-1        Vez\r\n");
  EXPECT_FALSE(fs::exists(c.file("Vez.lis")));
  EXPECT_EQ(c.text("5.DAT"), "old factors");
  EXPECT_EQ(c.text("Kmfrtbas.DAT"), kVaspSection + "C***VEZ-S\r\n old section\r\nC***VEZ-E\r\nC***VUNA-S\r\n");
}

TEST(VezRun, StopsLeaveTheEarlierFiles) {
  // A cube whose roof is a bow tie (zero area), and a case with a volume of
  // a single surface.
  auto flatRoof = cube();
  // Index 10 is surface 11, the outer side of the roof. Its edges cross in the middle and the two
  // halves cancel: the cross products are 0, -100, 100 and 0.
  flatRoof[10].corners = {{0, 0, 10}, {10, 10, 10}, {10, 0, 10}, {0, 10, 10}};
  auto lonely = cube();
  // Adds surfaces 13 and 14; only 14 faces volume 2, so it has no partner to see. The default
  // flags select volume 1, whose section is begun before this stop.
  vezfix::addWall(lonely, {{0, 0, 20}, {1, 0, 20}, {1, 1, 20}, {0, 1, 20}}, 0, 2);

  struct Case {
    const char* name;
    std::vector<SurfaceInput> in;
    int status;
    std::string listingLine;
  };
  // The second stops after its section of the comfort base file was begun:
  // the file keeps what it held all the same.
  const Case cases[] = {
      {"zero area", flatRoof, 202, "  AREA OF SURFACE   11 IS ZERO CHECK THERESPECTIVE DATA FOR THIS SURFACE"},
      {"a surface that sees nothing", lonely, 201, "     A SIDE FACING VOLUME  2 MAY BE IMPROPERLY ORIENTED"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    VezCase c(k.in);
    testenv::writeRaw(c.file("5.DAT"), "old factors");
    const std::string base = c.text("Kmfrtbas.DAT");
    EXPECT_EQ(c.run(), k.status);
    EXPECT_EQ(c.text("ECM.Dat"), "-1        Vez\r\n");
    EXPECT_EQ(c.text("5.DAT"), "old factors");
    EXPECT_TRUE(hasLine(c.lines("Vez.lis"), k.listingLine));
    EXPECT_EQ(c.text("Kmfrtbas.DAT"), base);
  }
}

TEST(VezRun, MissingGeometryFileIsAnInputError) {
  VezCase c(cube());
  fs::remove(c.file("1.DAT"));
  EXPECT_EQ(c.run(), 1);
  EXPECT_EQ(c.text("ECM.Dat"), "-1        Vez\r\n");
  // The failed open must not leave an empty 1.DAT behind.
  EXPECT_FALSE(fs::exists(c.file("1.DAT")));
  EXPECT_FALSE(fs::exists(c.file("5.DAT")));
  const auto lis = c.text("Vez.lis");
  EXPECT_NE(lis.find(" Input error: "), std::string::npos) << lis;
  EXPECT_NE(lis.find("1.DAT"), std::string::npos) << lis;
}

TEST(VezRun, VolumesWithoutSurfaces) {
  // Volumes 1 and 3 have their boxes; no surface faces volume 2.
  std::vector<SurfaceInput> in;
  vezfix::addBox(in, {{0, 0, 0}, {10, 10, 10}, 1});
  vezfix::addBox(in, {{40, 0, 0}, {12, 10, 8}, 3});
  VezCase c(in, "010000000");
  ASSERT_EQ(c.run(), 0);
  const auto lis = c.lines("Vez.lis");
  EXPECT_TRUE(hasLine(lis, "   VOL( 2)=      0.0  CENTER=    0.00    0.00    0.00")) << c.text("Vez.lis");
  EXPECT_TRUE(hasLine(lis, "  THERE ARE  0 SURFACES FACING VOLUME  2"));
  // Volume 2 lies within the volume count, so it gets a count line of 0, unlike a selected number
  // beyond the last volume.
  EXPECT_EQ(c.vezSection(), (std::vector<std::string>{"C***VEZ-S", "  2", "  0", "C***VEZ-E"}));
  const auto f = enginelib::read_factor_file(c.file("5.DAT"));
  ASSERT_EQ(f.volumes.size(), 3u);
  EXPECT_EQ(f.volumes[1].count(), 0u);
  EXPECT_EQ(f.volumes[1].volume, 0.0f);
  EXPECT_EQ(f.volumes[1].centre, (std::array<float, 3>{0, 0, 0}));
  // The empty volume takes no room in the factor table, so volume 3 starts right after the 36
  // factors of volume 1.
  EXPECT_EQ(f.volumes[2].offset, 36);
  EXPECT_NEAR(f.volumes[2].centre[0], 46.0f, 1e-3f);

  // No surfaces at all: an empty geometry still gives a complete 5.DAT.
  VezCase none({});
  ASSERT_EQ(none.run(), 0);
  const auto g = enginelib::read_factor_file(none.file("5.DAT"));
  EXPECT_TRUE(g.surfaces.empty());
  EXPECT_TRUE(g.volumes.empty());
  // The grid size is written even when there is no surface to lay a grid on.
  EXPECT_EQ(g.gridCells, 8);
}
