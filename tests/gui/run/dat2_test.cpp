// DAT2.DAT, the wall constructions for the wall-conduction engine.
#include "run/dat2.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using EngineInput::CaseTables;
using testenv::readRaw;

// Layers are stored from index 1, since k is raised before each store, so slot 0 stays unused. The
// number goes straight into the array index without a range check.
void setWall(CaseTables& t, int number, const std::string& name,
             std::initializer_list<std::pair<std::string, std::string>> layers) {
  t.walls.names[static_cast<std::size_t>(number)] = name;
  int k = 0;
  for (const auto& [material, thickness] : layers)
    t.walls.layers[static_cast<std::size_t>(number)][static_cast<std::size_t>(++k)] = {material, thickness};
  t.walls.layerCounts[static_cast<std::size_t>(number)] = k;
  // The highest type is only ever raised, so walls can be set in any order and a skipped number
  // stays as a gap below the highest.
  t.highestWallType = std::max(t.highestWallType, number);
}

// The count is raised before the store, so the first material lands in row 1, not row 0.
void addMaterial(CaseTables& t, TORVE1::OpaqueRow row) { t.opaque[static_cast<std::size_t>(++t.opaqueCount)] = row; }

class Dat2Test : public ::testing::Test {
 protected:
  testenv::TempDir tmp;
  CaseTables t;
  // Rows 1 to 3 hold materials 6, 4 and 12, so a material's number is not its row and has to be
  // looked up in the first field.
  Dat2Test() {
    t.headline = "Office A";
    addMaterial(t, {"6", "Mineral wool of the library", "0.036", "0.23", "30"});
    addMaterial(t, {"4", "Concrete", "1.7", "0.24", "2300"});
    addMaterial(t, {"12", "Gypsum", "0.22", "0.3", "900"});
  }
  std::string written() { return readRaw(tmp.path() / "DAT2.DAT"); }
};

TEST_F(Dat2Test, MaterialsOnFirstUseAndPlaceholderWall) {
  // Type 2 is missing: it becomes ten 10 cm layers of material 6, whose
  // stand-in values are the ones written, since it is used there first.
  setWall(t, 1, "Outer", {{"4", "120"}, {"12", "13"}, {"4", "50"}});
  // Materials 6 and 12 have been described by the time wall 3 is written, so its two layers give
  // only thickness and number.
  setWall(t, 3, "Inner", {{"6", "95"}, {"12", "13"}});
  const auto r = EngineInput::WriteDat2(t, tmp.path());
  ASSERT_TRUE(r.ok) << r.describe();
  // The placeholder carries its own layer count, ten, and only its first layer is followed by the
  // name and values of material 6.
  std::string placeholder = "       10.\r\n";
  for (int k = 1; k <= 10; ++k) {
    placeholder += "    10.000        6.\r\n";
    if (k == 1) placeholder += "Mineral wo\r\n0.04 0.24 50 \r\n";
  }
  // Thicknesses go in as mm and come out as cm: 120 becomes 12.000 and 13 becomes 1.300. Names are
  // cut or padded to ten characters. Wall 1's third layer uses material 4 again, so no description
  // follows it.
  EXPECT_EQ(written(),
            "Office A\r\n        3.\r\n"
            "        3.\r\n"
            "    12.000        4.\r\nConcrete  \r\n1.7 0.24 2300\r\n"
            "     1.300       12.\r\nGypsum    \r\n0.22 0.3 900\r\n"
            "     5.000        4.\r\n" +
                placeholder +
                "        2.\r\n"
                "     9.500        6.\r\n"
                "     1.300       12.\r\n");
}

// Type 2 is again a gap, but wall 1 has already described material 6 with the library's values.
// The placeholder that follows must not describe it a second time, so its own values appear
// nowhere.
TEST_F(Dat2Test, LibraryMaterialSixWhenAWallUsesItFirst) {
  setWall(t, 1, "Insulated", {{"6", "100"}});
  setWall(t, 3, "Other", {{"4", "100"}});
  ASSERT_TRUE(EngineInput::WriteDat2(t, tmp.path()).ok);
  const std::string text = written();
  EXPECT_NE(text.find("    10.000        6.\r\nMineral wo\r\n0.036 0.23 30\r\n"), std::string::npos);
  EXPECT_EQ(text.find("0.04 0.24 50"), std::string::npos);
}

TEST_F(Dat2Test, RefusesLayersTheEngineCannotFollow) {
  const std::pair<std::string, std::string> rows[] = {
      {"7", "material 7 is not in the opaque-material library"},
      {"0", "is not a number from 1 to 99"},
      {"100", "is not a number from 1 to 99"},
  };
  for (const auto& [material, fault] : rows) {
    // A known old text lets the end of the loop prove that a refused case leaves the existing file
    // as it was.
    testenv::writeRaw(tmp.path() / "DAT2.DAT", "old\r\n");
    // Each row changes a copy, so a bad layer cannot carry over into the next row.
    CaseTables c = t;
    setWall(c, 1, "Wall", {{"4", "100"}, {material, "20"}});
    const auto r = EngineInput::WriteDat2(c, tmp.path());
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.problems.size(), 1u) << r.describe();
    // Layer 1 is valid, so the one problem must point at layer 2. For 0 and 100 the word
    // "material" has to follow the colon; for 7 the fault text itself begins with it.
    EXPECT_NE(r.problems[0].find("wall type 1 layer 2: " + std::string(material == "7" ? "" : "material")),
              std::string::npos)
        << r.problems[0];
    EXPECT_NE(r.problems[0].find(fault), std::string::npos) << r.problems[0];
    EXPECT_EQ(written(), "old\r\n");
  }
}

// With no wall set the highest type stays 0. Writing still succeeds, and the three library
// materials are left out because no layer uses them.
TEST_F(Dat2Test, NoWallTypes) {
  ASSERT_TRUE(EngineInput::WriteDat2(t, tmp.path()).ok);
  EXPECT_EQ(written(), "Office A\r\n        0.\r\n");
}

}  // namespace
