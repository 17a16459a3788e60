// VORN as a program on a small case folder: what 8.DAT and Vorn.lis hold,
// and how bad input ends the run.
#include "vorn/vorn.h"

#include "enginelib/runservices.h"
#include "enginelib/wall_network_file.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// Four wall types: brick + wool; concrete read as one layer (thickness and
// material number without points: three implied decimals); gypsum + an air
// space, too light for nodes; brick + wool again, whose materials are known
// and carry no name and property lines. The type count has no point (two
// implied decimals).
const char* const kDat2 =
    "Walltypes\n"
    "       400\n"
    "        2.\n"
    "      12.0       1.0\n"
    "Brick\n"
    "0.6 0.24 1500\n"
    "      10.0       2.0\n"
    "Wool\n"
    "0.037, 0.23, 30\n"
    "        1.\n"
    "     20000      3000\n"
    "Concrete\n"
    "1.7 0.25\n"
    "2300\n"
    "        2.\n"
    "       0.4       4.0\n"
    "Gypsum\n"
    "0.22 0.30 900\n"
    "       5.0       7.0\n"
    "Air\n"
    "99 99 99\n"
    "        2.\n"
    "      12.0       1.0\n"
    "      10.0       2.0\n";

// Walls: type 1; a shading screen; type 2 with insulation; glass of two
// panes; a library window whose pane count is 0; a type-3 wall; one pane.
const char* const k3Dat =
    "Base1\n"
    "1 0 3.0 2.5 1.5708\n"
    "    1\n"
    "    0\n"
    "0 0 0 0 1.5708\n"
    "1 0 4.0 2.5 1.5708\n"
    "    2\n"
    "    1\n"
    "2 5 1.2 1.4 1.5708\n"
    "    2\n"
    "    0\n"
    "6 3 1.0 1.0 1.5708\n"
    "    0\n"
    "    0\n"
    "1 0 2 2 0\n"
    "    3\n"
    "    0\n"
    "3 4 1 1 1.5708\n"
    "    1\n"
    "    0\n"
    "   -3   -3   -3   -3   -3\n";

struct Case {
  testenv::TempDir dir;
  std::filesystem::path folder() const { return dir.path(); }

  Case(const std::string& dat2 = kDat2, const std::string& walls = k3Dat, bool withDat2 = true) {
    testenv::writeRaw(dir / "DAT1.DAT", "Base1 title\r\n   1.00   4.00\r\n");
    if (withDat2) testenv::writeRaw(dir / "DAT2.DAT", dat2);
    testenv::writeRaw(dir / "3.DAT", walls);
    testenv::writeRaw(dir / "ECM.Dat", " 0      Start\r\n");
  }

  int run() {
    enginelib::EngineRun r("Vorn", {"/opt/VEDORA/vorn", folder().string() + "/"});
    r.localClock = [] {
      std::tm t{};
      t.tm_year = 124;
      t.tm_mon = 0;
      t.tm_mday = 2;
      return t;
    };
    return enginelib::runEngine(r, vorn::vorn_body);
  }

  std::vector<std::string> listing() const {
    std::vector<std::string> lines;
    std::istringstream in(testenv::readRaw(dir / "Vorn.lis"));
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
    }
    return lines;
  }

  bool listed(const std::string& line) const {
    for (const auto& l : listing())
      if (l == line) return true;
    return false;
  }

  int wallFileRecords() const {
    fortio::Units units;
    units.open(20, dir / "8.DAT", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
    int n = 0;
    while (units.readBinary(20) && n < 10000) ++n;
    return n;
  }

  enginelib::WallNetworkFile wallFile() const {
    fortio::Units units;
    units.open(20, dir / "8.DAT", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
    return enginelib::read_wall_network_file(units, 20);
  }
};

TEST(VornRun, WallTypesAndWallsReachTheWallFile) {
  Case c;
  ASSERT_EQ(c.run(), 0) << testenv::readRaw(c.dir / "Vorn.lis");
  EXPECT_EQ(testenv::readRaw(c.dir / "ECM.Dat"), " 0       Vorn\r\n");

  const auto f = c.wallFile();
  EXPECT_EQ(f.title, "Base1     ");
  ASSERT_EQ(f.wallTypes.size(), 4u);
  const auto& brick = f.wallTypes[0];
  EXPECT_EQ(brick.mu, 3);
  EXPECT_EQ(f.wallTypes[1].mu, 2);  // concrete 20 cm, effective gamma 1.33
  EXPECT_EQ(f.wallTypes[2].mu, 0);  // gypsum and air: no mass
  EXPECT_TRUE(f.wallTypes[2].hc.empty());
  // The repeated construction, read without its material lines, is the same.
  EXPECT_EQ(f.wallTypes[3].hc, brick.hc);
  EXPECT_EQ(f.wallTypes[3].aib, brick.aib);

  struct Expected {
    int imat, iwtyp, ib, iwitp;
    float wdth;
  };
  const Expected walls[] = {
      {1, 1, 0, 0, 3.0f}, {1, 2, 1, 0, 4.0f}, {2, 0, 0, 5, 1.2f}, {6, 0, 0, 3, 1.0f}, {5, 3, 0, 0, 2.0f},
      {3, 0, 0, 4, 1.0f},
  };
  ASSERT_EQ(f.walls.size(), 6u);  // the shading screen has no record
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(f.walls[i].imat, walls[i].imat) << i;
    EXPECT_EQ(f.walls[i].iwtyp, walls[i].iwtyp) << i;
    EXPECT_EQ(f.walls[i].ib, walls[i].ib) << i;
    EXPECT_EQ(f.walls[i].iwitp, walls[i].iwitp) << i;
    EXPECT_EQ(f.walls[i].wdth, walls[i].wdth) << i;
  }
  EXPECT_EQ(f.walls[1].tilt, 1.5708f);
  // U-values: the brick and wool wall against the layer sum in SI
  // (0.12 / 0.6 + 0.10 / 0.037 m2K/W); glass; the library window 2.0
  // whatever its panes; the massless wall keeps its type's conductance.
  EXPECT_NEAR(f.walls[0].uval * 5.678263f, 1.0f / (0.12f / 0.6f + 0.10f / 0.037f), 2e-4f);
  EXPECT_NEAR(f.walls[2].uval, 1.0359f, 1e-4f);
  EXPECT_EQ(f.walls[3].uval, 2.0f);
  EXPECT_NEAR(f.walls[4].uval * 5.678263f, 6.196f, 5e-4f);
  EXPECT_NEAR(f.walls[5].uval, 52.83f, 0.01f);
}

TEST(VornRun, ListingReportsEachStep) {
  Case c;
  ASSERT_EQ(c.run(), 0);
  const char* const lines[] = {
      "  THERE ARE  4  WALL TYPES",
      " ORN TYPE  2 HAS  1 MATERIALS",
      // The one-layer type as two halves.
      " LAYER  1 IS  10.000 CENT. OF  Concrete            ",
      " LAYER  2 IS  10.000 CENT. OF  Concrete            ",
      "        THERMAL PARAMETERS OF WALL",
      "    WALL CONDUCTANCE=     8.499",
      "    EFFECTIVE GAMMA =     1.329",
      "  WITH 1 NODES THE ERROR IS    29.406",
      "  WITH 2 NODES THE ERROR IS     7.355",
      " THIS WALL WITH A GAMA OF    1.329",
      " NEEDS  2 NODES TO HAVE AN ERROR OF     7.355 PERCENT",
      " MATERIAL M= 2 IN LAYER J= 3 HAS A THICKNESS TAM(M,J)=    5.0000 CENT.",
      "  NODE 2 IS 15.00 CENT. FROM OUTSIDE SURFACE",
      " THIS WALL HAS A TOTAL  THICKNESS OF 20.00 CENT.",
      "  CONDUCTANCE WALL TYPE 2 LAYER 2 (HC)=  16.998 WATT/(DC SQM)   ",
      " HEAT CAPACITANCE, WALL TYPE 2 NODE 1 (CM)=  57.304 WATT HR/(DC SQM)",
      // The air space keeps its own name and note whatever DAT2.DAT says.
      " LAYER  2 IS   5.000 CENT. OF  AIR SPACE AT 70F    ",
      " THE GAMMA VALUE OF THIS WALL IS SUFFICIENTLY",
      " SMALL AS TO BE IGNORED",
      "          there are a total of  6 thermally active walls ( maximum is 200 )",
      // Internal nodes of opaque walls only: 3 + 2 (+ 0 for the light wall).
      "          number of nodes inside the walls is   5 ( maximum is  2000 )",
  };
  for (const char* l : lines) EXPECT_TRUE(c.listed(l)) << "missing: [" << l << "]";
  const auto all = c.listing();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), "          number of nodes inside the walls is   5 ( maximum is  2000 )");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("fixture has no " + from);
  return text.replace(at, from.size(), to);
}

// Bad input stops the run with its message; 8.DAT keeps the previous run's.
TEST(VornRun, BadInputStopsWithAMessageAndLeavesThePreviousWallFile) {
  std::string manyLayers = "Walltypes\n        1.\n       21.\n      12.0       1.0\nBrick\n0.6 0.24 1500\n";
  for (int i = 0; i < 20; ++i) manyLayers += "      12.0       1.0\n";
  struct Row {
    const char* name;
    std::string dat2, walls;
    int status;
    const char* message;
  };
  const std::vector<Row> rows = {
      {"wall of an undefined type", kDat2, replaced(k3Dat, "    1\n    0\n0 0", "    5\n    0\n0 0"), 400,
       " ABORT!!!!!  WALL NUMBER  1 HAS WALL TYPE  5 BUT ONLY  4 WALL TYPES ARE DEFINED.....CHECK YOUR DATA"},
      {"glass without panes", kDat2, replaced(k3Dat, "2 5 1.2 1.4 1.5708\n    2", "2 5 1.2 1.4 1.5708\n    0"), 400,
       " ABORT!!!!!  WALL NUMBER  4 IS MADE OF GLASS BUT IT HAS 0 PANES OF GLASS.....CHECK YOUR DATA"},
      {"kind 10 without panes", kDat2, replaced(k3Dat, "2 5 1.2 1.4 1.5708\n    2", "10 5 1.2 1.4 1.5708\n    0"), 400,
       " ABORT!!!!!  WALL NUMBER  4 IS MADE OF GLASS BUT IT HAS 0 PANES OF GLASS.....CHECK YOUR DATA"},
      {"wall type beyond the table", kDat2, replaced(k3Dat, "    1\n    0\n0 0", "   26\n    0\n0 0"), 1,
       "array CON above upper bound of 25"},
      {"too many wall types", replaced(kDat2, "       400", "      2600"), k3Dat, 1,
       "array CON above upper bound of 25 (DAT2.DAT, line 2"},
      {"too many layers", manyLayers, k3Dat, 1, "array DT above upper bound of 20 (DAT2.DAT, line 3"},
      {"material beyond the table", replaced(kDat2, "      10.0       2.0\nWool", "      10.0     101.0\nWool"), k3Dat, 1,
       "array CDI above upper bound of 100"},
      {"material beyond every whole number", replaced(kDat2, "      10.0       2.0\nWool", "      10.0    1.0e30\nWool"),
       k3Dat, 1, " Subscript out of range: index 1e+30 of dimension 1 of array CDI above upper bound of 100 (DAT2.DAT, line 7"},
      {"material not a number", replaced(kDat2, "      10.0       2.0\nWool", "      10.0       NaN\nWool"), k3Dat, 1,
       "DAT2.DAT), record 7: columns 11-20: not a finite number 'NaN'"},
      {"wall type count of minus infinity", replaced(kDat2, "       400", "      -inf"), k3Dat, 1,
       "DAT2.DAT), record 2: columns 1-10: not a finite number '-inf'"},
      // Finite but extreme: the exponentials of the response overflow, which
      // printed a NaN attenuation and went on with a wall without mass.
      {"a specific heat the wall model cannot take", replaced(kDat2, "0.037, 0.23, 30", "0.037, 5000, 100000"), k3Dat,
       1, " Wall type 1: the response to the daily temperature swing cannot be computed (wall conductance "},
      // A count below 0 had been taken as no wall type at all.
      {"wall type count of -1", replaced(kDat2, "       400", "      -100"), k3Dat, 1,
       "DAT2.DAT, line 2: number of wall types -1 is outside 0 to 25"},
      // Values beyond the libraries' ranges, refused on the line they are
      // read from (they had passed on to the wall model, or into 8.DAT).
      {"a thickness of 2^31", replaced(kDat2, "      12.0       1.0\nBrick", "2147483648       1.0\nBrick"), k3Dat, 1,
       "DAT2.DAT, line 4: layer 1 of wall type 1: thickness (cm) 2147483.8 is outside 0.1 to 9999.9"},
      {"a thickness below the library's 1 mm", replaced(kDat2, "      12.0       1.0\nBrick", "      0.09       1.0\nBrick"),
       k3Dat, 1, "DAT2.DAT, line 4: layer 1 of wall type 1: thickness (cm) 0.09 is outside 0.1 to 9999.9"},
      {"a density of 2^31", replaced(kDat2, "0.6 0.24 1500", "0.6 0.24 2147483648"), k3Dat, 1,
       "DAT2.DAT, line 6: material 1 (Brick): density (kg/m3) 2147483648 is outside 0.01 to 1e+05"},
      {"a specific heat of 2^31", replaced(kDat2, "0.6 0.24 1500", "0.6 2147483648 1500"), k3Dat, 1,
       "DAT2.DAT, line 6: material 1 (Brick): specific heat (Wh/(kg K)) 2147483648 is outside 0.01 to 5000"},
      {"a conductivity of 2^31", replaced(kDat2, "0.6 0.24 1500", "2147483648 0.24 1500"), k3Dat, 1,
       "DAT2.DAT, line 6: material 1 (Brick): conductivity (W/(m K)) 2147483648 is outside 0.01 to 500"},
      {"a conductivity of 500.1", replaced(kDat2, "0.6 0.24 1500", "500.1 0.24 1500"), k3Dat, 1,
       "DAT2.DAT, line 6: material 1 (Brick): conductivity (W/(m K)) 500.1 is outside 0.01 to 500"},
      // A property on a line of its own is named by that line.
      {"a density on the line after the others", replaced(kDat2, "1.7 0.25\n2300", "1.7 0.25\n-1"), k3Dat, 1,
       "DAT2.DAT, line 14: material 3 (Concrete): density (kg/m3) -1 is outside 0.01 to 1e+05"},
      {"a conductivity of -1 for the air space", replaced(kDat2, "99 99 99", "-1 99 99"), k3Dat, 1,
       "DAT2.DAT, line 21: material 7 (Air): conductivity (W/(m K)) -1 is outside 0.01 to 500"},
      {"a concrete thickness of 2^31", replaced(kDat2, "     20000      3000", "2147483648      3000"), k3Dat, 1,
       "DAT2.DAT, line 11: layer 1 of wall type 2: thickness (cm) 2147483.8 is outside 0.1 to 9999.9"},
      {"wall type without layers", replaced(kDat2, "        1.\n     20000", "        0.\n     20000"), k3Dat, 1,
       " Wall type 2 has 0 layers, it needs at least 1 (DAT2.DAT, line 10)"},
      {"zero thickness", replaced(kDat2, "      10.0       2.0\nWool", "       0.0       2.0\nWool"), k3Dat, 1,
       "DAT2.DAT, line 7: layer 2 of wall type 1: thickness (cm) 0 is outside 0.1 to 9999.9"},
      {"zero conductivity", replaced(kDat2, "0.037, 0.23, 30", "0, 0.23, 30"), k3Dat, 1,
       "DAT2.DAT, line 9: material 2 (Wool): conductivity (W/(m K)) 0 is outside 0.01 to 500"},
      {"short material record", replaced(kDat2, "0.037, 0.23, 30\n        1.", "0.037, 0.23"), k3Dat, 1, " Input error: "},
      {"wall list without its end", kDat2, replaced(k3Dat, "   -3   -3   -3   -3   -3\n", ""), 1, "3.DAT"},
      // 3.DAT: each value refused on the record it was read from.
      {"wall type beyond the table, named by its line", kDat2, replaced(k3Dat, "    1\n    0\n0 0", "   26\n    0\n0 0"), 1,
       "array CON above upper bound of 25 (3.DAT, line 3: wall type of wall 1)"},
      {"a moveable-insulation index of 2", kDat2, replaced(k3Dat, "    2\n    1\n2 5", "    2\n    2\n2 5"), 1,
       "3.DAT, record 8: moveable-insulation index 2 is outside 0 to 1"},
      {"a window type of -1", kDat2, replaced(k3Dat, "2 5 1.2 1.4 1.5708", "2 -1 1.2 1.4 1.5708"), 1,
       "3.DAT, record 9: window type -1 is outside 0 to 40"},
      {"a width of -1", kDat2, replaced(k3Dat, "1 0 3.0 2.5 1.5708", "1 0 -1 2.5 1.5708"), 1,
       "3.DAT, record 2: width (ft) -1 is outside 0 to 10999.98"},
      {"a height beyond the corners' span", kDat2, replaced(k3Dat, "1 0 3.0 2.5 1.5708", "1 0 3.0 2147483648 1.5708"), 1,
       "3.DAT, record 2: height (ft) 2147483648 is outside 0 to 10999.98"},
      {"a tilt beyond pi", kDat2, replaced(k3Dat, "0 0 0 0 1.5708", "0 0 0 0 3.2"), 1,
       "3.DAT, record 5: tilt (radians) 3.2 is outside -3.14159 to 3.14159"},
      // A negative kind ends the list: a wall after it would be lost unseen.
      {"a wall after a negative kind", kDat2, replaced(k3Dat, "0 0 0 0 1.5708", "-1 0 0 0 1.5708"), 1,
       "3.DAT, record 6: a wall record after the end of the wall list ("},
  };
  for (const auto& r : rows) {
    Case c(r.dat2, r.walls);
    const std::string earlier = "an earlier run's 8.DAT\r\n";
    testenv::writeRaw(c.dir / "8.DAT", earlier);
    EXPECT_EQ(c.run(), r.status) << r.name;
    const std::string lis = testenv::readRaw(c.dir / "Vorn.lis");
    EXPECT_NE(lis.find(r.message), std::string::npos) << r.name << ":\n" << lis;
    EXPECT_EQ(testenv::readRaw(c.dir / "ECM.Dat"), "-1       Vorn\r\n") << r.name;
    EXPECT_EQ(testenv::readRaw(c.dir / "8.DAT"), earlier) << r.name;
  }
}

// A specific heat of 5000 Wh/(kg K) and a density of 100000 kg/m3 are each
// within the library's range, but the layer's gamma then overflows the
// exponentials of the periodic response: the wall type is refused, naming
// the layer with its line and the line of its material, instead of a NaN
// attenuation and a wall without mass.
TEST(VornRun, AWallTypeBeyondTheWallModelNamesItsLayerAndMaterialLine) {
  Case c(replaced(kDat2, "0.037, 0.23, 30", "0.037, 5000, 100000"));
  EXPECT_EQ(c.run(), 1);
  const auto lines = c.listing();
  ASSERT_GE(lines.size(), 2u);
  const std::string& first = lines[lines.size() - 2];
  const std::string& second = lines.back();
  EXPECT_EQ(first.rfind(" Wall type 1: the response to the daily temperature swing cannot be computed (wall "
                        "conductance 0.34445786, dynamic attenuation NaN, time lag NaN): its layers' gamma of ",
                        0),
            0u)
      << first;
  EXPECT_EQ(second.rfind(" Layer 2 (Wool, gamma ", 0), 0u) << second;
  EXPECT_NE(second.find(": thickness 10 cm, DAT2.DAT, line 7; conductivity 0.037 W/(m K), specific heat 5000 Wh/(kg K), "
                        "density 1e+05 kg/m3, DAT2.DAT, line 9)"),
            std::string::npos)
      << second;
  EXPECT_EQ(testenv::readRaw(c.dir / "ECM.Dat"), "-1       Vorn\r\n");
  EXPECT_FALSE(std::filesystem::exists(c.dir / "8.DAT"));  // a stopped run makes no wall file
}

TEST(VornRun, MissingWallTypeFileIsAnInputErrorNamingIt) {
  Case c(kDat2, k3Dat, false);
  EXPECT_EQ(c.run(), 1);
  const std::string lis = testenv::readRaw(c.dir / "Vorn.lis");
  EXPECT_NE(lis.find(" Input error: "), std::string::npos) << lis;
  EXPECT_NE(lis.find("dat2.dat"), std::string::npos) << lis;
  EXPECT_FALSE(std::filesystem::exists(c.dir / "dat2.dat"));  // reading made no file
  EXPECT_FALSE(std::filesystem::exists(c.dir / "8.DAT"));
}

TEST(VornRun, PreviousFailureStopsSilently) {
  Case c;
  testenv::writeRaw(c.dir / "ECM.Dat", "-1        Vez\r\n");
  EXPECT_EQ(c.run(), enginelib::kNotRunStatus);
  EXPECT_EQ(testenv::readRaw(c.dir / "ECM.Dat"), "-1       Vorn\r\n");
  EXPECT_FALSE(std::filesystem::exists(c.dir / "Vorn.lis"));
  EXPECT_FALSE(std::filesystem::exists(c.dir / "8.DAT"));
}

TEST(VornRun, RerunReplacesTheOldFiles) {
  Case c;
  testenv::writeRaw(c.dir / "8.DAT", std::string(5000, 'x'));
  std::string old;
  for (int i = 0; i < 5000; ++i) old += "OLD LISTING LINE\r\n";
  testenv::writeRaw(c.dir / "Vorn.lis", old);
  ASSERT_EQ(c.run(), 0);
  EXPECT_EQ(c.wallFile().walls.size(), 6u);
  EXPECT_EQ(testenv::readRaw(c.dir / "Vorn.lis").find("OLD LISTING"), std::string::npos);
}

}  // namespace
