// VASP's frame and files: the run status, the records of 2.DAT, 3.DAT and
// 4.DAT for each wall type, the comfort section, the listing and the
// closing summary.
#include "vasp_case.h"

#include "enginelib/runservices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace vasptest;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(VaspRun, StopsSilentlyUnlessThePreviousEngineEndedNormally) {
  struct Row {
    const char* name;
    std::optional<std::string> ecm;  // nothing: no ECM.Dat
  } rows[] = {{"previous code -1", std::string("-1       Vez\r\n")}, {"no ECM.Dat", std::nullopt}};
  for (const auto& r : rows) {
    CaseSpec spec;
    spec.planes = {PlaneSpec{}};
    CaseFolder c(spec);
    if (r.ecm) testenv::writeRaw(c.path("ECM.Dat"), *r.ecm);
    else fs::remove(c.path("ECM.Dat"));
    EXPECT_EQ(c.run(), enginelib::kNotRunStatus) << r.name;
    for (const char* file : {"1.DAT", "2.DAT", "3.DAT", "4.DAT", "Vasp.lis", "Kmfrtbas.DAT"})
      EXPECT_FALSE(fs::exists(c.path(file))) << r.name << ": " << file;
    EXPECT_EQ(c.lines("ECM.Dat"), std::vector<std::string>{"-1       Vasp"}) << r.name;
  }
}

// Every wall type in one case, three volumes: each plane's records must
// be read in the right order (window type and emissivity lines by type) or
// the planes after it would be misread.
CaseSpec allTypesCase() {
  CaseSpec spec;
  spec.title = "All types of walls";
  spec.fluids = {1, 2, 3};
  spec.pairs = {{1.0f, 2.0f}, {0, 0}, {0.5f, 1.5f}};  // (1,2), (1,3), (2,3)
  spec.comfortVolume = 2;
  PlaneSpec screen;  // both sides outdoors
  screen.name = "Screen";
  screen.oddVolume = 0;
  screen.evenVolume = 0;
  screen.wall.type = 0;
  PlaneSpec opaque;
  opaque.name = "Opaque";
  opaque.wall = {1, 7, 0.7f, 0.4f, 1, 0, 0.88f, 0.85f};
  PlaneSpec glass;
  glass.name = "Glass";
  glass.oddVolume = 1;
  glass.evenVolume = 2;
  glass.wall = {2, 2, 0.1f, 0.1f, 0, 12, 0.84f, 0.83f};
  PlaneSpec library;
  library.name = "Library";
  library.evenVolume = 2;
  library.zenith = 0;
  library.wall = {6, 0, 0.2f, 0.2f, 0, 5, 0, 0};
  PlaneSpec withWindow;
  withWindow.name = "WithWindow";
  withWindow.shape = 3;
  withWindow.evenVolume = 3;
  withWindow.dim = {4, 2.5f, 0.5f, 1, 2, 3};
  withWindow.wall = {1, 2, 0.6f, 0.5f, 0, 0, 0.9f, 0.9f};
  withWindow.window = {6, 0, 0, 0, 1, 9, 0, 0};
  spec.planes = {screen, opaque, glass, library, withWindow};
  return spec;
}

TEST(VaspRun, WritesTheRecordsOfEveryWallType) {
  CaseFolder c(allTypesCase());
  ASSERT_EQ(c.run(), 0) << c.text("Vasp.lis");
  EXPECT_EQ(c.lines("ECM.Dat"), std::vector<std::string>{" 0       Vasp"});

  const std::vector<std::string> optics = {
      "All types ", "    3", "    1", "    2", "    3",
      // 1 m = 3.2808 ft, 2 m2 = 21.528 ft2
      "      3.28     21.53", "      0.00      0.00", "      1.64     16.15",
      "  0 0 0.0 0.0 0.0",
      "  1 0 0.0 0.0 0.0", "     0.880", "     0.700", "     0.850", "     0.400", "     1.000",
      // A glass of window type 12: width, height (2.5 m x 3.2808 in single
      // precision) and tilt of the rectangle; free-format numbers each after
      // one blank.
      "  2 12 13.1232 8.202001 1.570795", "     2.000", "     0.000", "  0.84 0.83",
      "  6 5 13.1232 8.202001 0.0", "     0.000", "     0.000", "  0.0 0.0",
      "  1 0 0.0 0.0 0.0", "     0.900", "     0.600", "     0.900", "     0.500", "     0.000",
      // The window of the shape-3 plane: its opening F - D by E - C.
      "  6 9 6.5616007 4.9212003 1.570795", "     0.000", "     1.000", "  0.0 0.0",
  };
  EXPECT_EQ(c.lines("2.DAT"), optics);

  const std::vector<std::string> thermal = {
      "All types ", "  0 0 0.0 0.0 0.0", "  1 0 0.0 0.0 0.0", "    7", "    1",
      "  2 12 13.1232 8.202001 1.570795", "    2", "    0", "  6 5 13.1232 8.202001 0.0", "    0", "    0",
      "  1 0 0.0 0.0 0.0", "    2", "    0", "  6 9 6.5616007 4.9212003 1.570795", "    0", "    1",
      "   -3   -3   -3   -3   -3",
  };
  EXPECT_EQ(c.lines("3.DAT"), thermal);

  // The readers of the later engines take the files back in step.
  const auto g = c.geometry();
  ASSERT_EQ(g.surfaces.size(), 12u);
  fortio::Units units;
  units.open(2, c.path("2.DAT"), fortio::Status::Old);
  const auto o = enginelib::read_wall_optics_file(units, 2, 6);
  EXPECT_EQ(o.walls[5].wall.windowType, 9);
  EXPECT_FLOAT_EQ(o.walls[5].insulation, 1.0f);
  units.open(3, c.path("3.DAT"), fortio::Status::Old);
  EXPECT_EQ(enginelib::read_wall_thermal_file(units, 3).walls.size(), 6u);

  // 4.DAT: the counts as read (planes first), one echo per plane in metres.
  const auto echo = c.lines("4.DAT");
  EXPECT_EQ(echo[0], "      5.00      3.00");
  EXPECT_EQ(echo.size(), 1u + 4 * 9 + 13);
  EXPECT_EQ(echo[1 + 4 * 9], "      3.00      0.00      3.00");
  EXPECT_EQ(echo.back(), "      3.00");

  // Screen and sky factors: the screen's odd side sees the sky, the even
  // side does not; the glass between two volumes sees none.
  EXPECT_NEAR(g.surfaces[0].skyFactor, 0.5f, 0.005f);
  EXPECT_EQ(g.surfaces[0].volume, 0);
  EXPECT_EQ(g.surfaces[1].volume, 0);
  EXPECT_EQ(g.surfaces[1].skyFactor, 0.0f);
  EXPECT_EQ(g.surfaces[4].skyFactor, 0.0f);
  EXPECT_NEAR(g.surfaces[6].skyFactor, 1.0f, 0.005f);

  const std::string lis = c.text("Vasp.lis");
  EXPECT_TRUE(contains(lis, "  SCREEN  1 WILL ONLY BE USED FOR SHADING"));
  EXPECT_TRUE(contains(lis, " WALL  2 IS OPAQUE OF TYPE  7"));
  EXPECT_TRUE(contains(lis, "     THIS WALL IS EQUIPED WITH MOVEABLE INSULATION"));
  EXPECT_TRUE(contains(lis, "  WALL  3 IS OF GLASS TYPE12"));
  EXPECT_TRUE(contains(lis, " Emissivity -  exterior surface :  0.84\r\n Emissivity -  interior surface :  0.83"));
  EXPECT_TRUE(contains(lis, "  WALL  6 IS OF GLASS TYPE 9"));
}

TEST(VaspRun, ComfortSectionListsTheSidesOfTheComfortVolume) {
  CaseFolder c(allTypesCase());
  ASSERT_EQ(c.run(), 0) << c.text("Vasp.lis");
  // Volume 2 is faced by the even side of wall 3 (surface 6) and of wall 4
  // (surface 8): listed with their wall numbers and corners in metres.
  const std::vector<std::string> expected = {
      "C***VASP-S", "  2",
      "  1 6 3 2 4", "   0.00   0.00   2.50   0.00   4.00   2.50   0.00   4.00   0.00", "   0.00   0.00   0.00",
      "  2 8 4 2 4", "  -2.50   0.00   0.00  -2.50   4.00   0.00   0.00   4.00   0.00", "   0.00   0.00   0.00",
      "C***VASP-E",
  };
  EXPECT_EQ(c.lines("Kmfrtbas.DAT"), expected);

  // Without a selected comfort volume the section is empty.
  auto spec = allTypesCase();
  spec.comfortVolume = 0;
  c.write(spec);
  ASSERT_EQ(c.run(), 0) << c.text("Vasp.lis");  // ECM.Dat holds " 0 Vasp" from the first run
  EXPECT_EQ(c.lines("Kmfrtbas.DAT"), (std::vector<std::string>{"C***VASP-S", "  -2", "C***VASP-E"}));
}

TEST(VaspRun, ListsEachWallWithItsCorners) {
  CaseSpec spec;
  spec.title = "Listing";
  PlaneSpec p;
  p.name = "South";
  p.origin = {1, 2, 0};
  p.wall.insulation = 0;
  spec.planes = {p};
  CaseFolder c(spec);
  ASSERT_EQ(c.run(), 0);
  const auto lines = c.lines("Vasp.lis");
  const auto dash = std::find(lines.begin(), lines.end(), std::string(70, '-'));
  ASSERT_NE(dash, lines.end());
  const std::vector<std::string> block = {
      std::string(70, '-'),
      " ",
      "",
      "  South     ",
      " WALL  1  IS A RECTANGLE",
      " ITS ODD SIDE FACES VOLUME  0.",
      " AND ITS EVEN SIDE  VOLUME  1.",
      "",
      " ITS ORIENTATION IS DEFINED BY ITS ZENITH ANGLE   90.00",
      "                AND BY ITS AZIMUTH ANGLE           0.00",
      "",
      "  THE ORIGIN OF THIS WALL RELATIVE TO THE REFERENCE",
      "  COORDINATE SYSTEM IS",
      "        X-AXIS      1.00",
      "        Y-AXIS      2.00",
      "        Z-AXIS      0.00",
      "",
      "  DIMENSIONS GIVEN A=    4.00 B=    2.50",
      " Emissivity -  exterior surface :  0.90",
      " Emissivity -  interior surface :  0.90",
      "",
      " WALL  1 IS OPAQUE OF TYPE  1",
      "",
      " WALL  1  HAS  4  CORNERS.  ITS COORDINATES IN THE REF. ",
      " FRAME SHOULD BE GIVEN IN A COUNTER-CLOCKWISE SEQUENCE AS SEEN FROM VOLUME 0",
      " CORNER  1 X=    1.00  Y=    2.00  Z=    0.00",
      " CORNER  2 X=    1.00  Y=    6.00  Z=    0.00",
      " CORNER  3 X=    1.00  Y=    6.00  Z=    2.50",
      " CORNER  4 X=    1.00  Y=    2.00  Z=    2.50",
  };
  ASSERT_GE(static_cast<std::size_t>(lines.end() - dash), block.size());
  EXPECT_EQ(std::vector<std::string>(dash, dash + static_cast<long>(block.size())), block);
}

TEST(VaspRun, SummaryCountsShapesVolumesAndNodes) {
  // One volume, six walls of which one is a screen: 1 + 1 + 2 x 5 + 1 = 13.
  CaseSpec spec;
  for (int i = 0; i < 6; ++i) spec.planes.push_back(PlaneSpec{});
  spec.planes[1].shape = 2;
  spec.planes[1].dim = {4, 0, 2, 0, 0, 0};
  spec.planes[2].shape = 7;  // handled as a rectangle, counted under its own code only
  spec.planes[5].oddVolume = spec.planes[5].evenVolume = 0;
  spec.planes[5].wall.type = 0;
  CaseFolder c(spec);
  ASSERT_EQ(c.run(), 0) << c.text("Vasp.lis");
  const std::string lis = c.text("Vasp.lis");
  for (const char* line : {
           "1\r\n\r\n\r\n\r\n\r\n             S P E C I A L   I N F O R M A T I O N\r\n\r\n\r\n",
           "            There are   6 shapes to be processed\r\n            there are 1 volumes in this simulation\r\n"
           "            using a total of   6 surfaces\r\n            there are  1 shading screens\r\n\r\n\r\n",
           "               volume  1 has  5 surfaces\r\n                it is filled with  AIR \r\n\r\n",
           "            there are  4 square shapes\r\n            there are  1 triangular shapes\r\n"
           "            there are  0 squares with  0 holes\r\n",
           // The shape-7 plane is not in the wall total: 1 + 1 + 2 x (5 - 1) + 1.
           "            At this point, a minimum of  11 nodes\r\n            will be required ( maximum is  408 )\r\n",
           "            The TORVE system will only admit 2409 nodes.\r\n",
       })
    EXPECT_TRUE(contains(lis, line)) << line << "\n---\n" << lis;

  spec.planes[2].shape = 1;
  c.write(spec);
  ASSERT_EQ(c.run(), 0);
  EXPECT_TRUE(contains(c.text("Vasp.lis"), "a minimum of  13 nodes"));
}

}  // namespace
