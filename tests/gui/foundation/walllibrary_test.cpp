// WALLS.LIB and OPAQUE.LIB read together: what did not read, conductivity
// look-ups and rewriting single wall types.
#include "foundation/walllibrary.h"

#include "foundation/fieldlimits.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace TORVE1;

// Writes small library files into a folder of its own, reads them with ReadWallLibrary and checks
// the tables, the look-ups and the bytes a rewrite leaves. read() takes the files as they stand at
// that moment, so a test writes them first and reads again after a rewrite. RewriteWallTypes gets
// the library as read, a table with the edits and the list of types to write; types outside that
// list keep the lines they had.
class WallLibraryTest : public ::testing::Test {
 protected:
  testenv::TempDir dir;
  std::filesystem::path file(const std::string& name) const { return dir / name; }
  std::unique_ptr<WallLibrary> read() { return std::make_unique<WallLibrary>(ReadWallLibrary(dir.path())); }
};

TEST_F(WallLibraryTest, ReadProblemsOfBothFilesNameFileAndLine) {
  testenv::writeRaw(file("OPAQUE.LIB"), "1\tBrick\t0.6\t0.23\t1500\r\n2\tBad\tx\t0.23\t1500\r\n");
  testenv::writeRaw(file("walls.lib"), "1\tOuter\r\n\t1\t100\r\n\r\n30\tToo high\r\n\t1\t5\r\n");
  const auto lib = read();
  EXPECT_TRUE(lib->wallsRead.found);
  // The row whose conductivity is x counts as well; what is wrong with it is told in the problems.
  EXPECT_EQ(lib->materialCount, 2);
  EXPECT_EQ(lib->walls.names[1], "Outer");
  const std::vector<std::string> problems = lib->Problems();
  // The problems of the materials come first, then those of the walls by line. The layer line
  // under type 30 adds none of its own.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("OPAQUE.LIB line 2: conductivity"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("walls.lib line 3: empty line ignored"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("walls.lib line 4: type number \"30\""), std::string::npos) << problems[2];
  EXPECT_TRUE(lib->WallsLostLines());
  // One loss out of three problems: the empty line takes nothing away, and the bad material is not
  // a matter of the walls file. Type 30, which did not fit into the table, is what a rewrite has
  // to know about.
  ASSERT_EQ(lib->WallsLosses().size(), 1u);
  EXPECT_EQ(lib->WallsLosses()[0], problems[2]);
}

TEST_F(WallLibraryTest, AnEmptyLineAloneLosesNothing) {
  testenv::writeRaw(file("WALLS.LIB"), "1\tOuter\r\n\r\n\t1\t100\r\n");
  const auto lib = read();
  // ok() turns false for a mere remark such as an empty line, so it does not answer whether
  // anything was lost. WallsLostLines() does.
  EXPECT_FALSE(lib->wallsRead.ok());
  EXPECT_FALSE(lib->WallsLostLines());
  EXPECT_FALSE(lib->materialsRead.found);
  // A file that is not there has no problems: found is false while ok() stays true.
  EXPECT_TRUE(lib->materialsRead.ok());
}

TEST_F(WallLibraryTest, ConductivityIsTheLastRowWithTheNumberReadWithAPoint) {
  testenv::writeRaw(file("OPAQUE.LIB"),
                    "1\tBrick\t0.6\t0.23\t1500\r\n"
                    "2\tComma\t0,04\t0.23\t30\r\n"
                    "1\tBrick again\t0.7\t0.23\t1500\r\n"
                    "3\tZero\t0\t0.23\t30\r\n"
                    "4\tWool\t0.037\t0.23\t30\r\n");
  const auto lib = read();
  // The global count is set as ReadOpaqueLib sets it.
  EXPECT_EQ(OpaqueCount, 5);
  const struct {
    const char* number;
    std::optional<double> lambda;
  } cases[] = {
      {"1", 0.7},             // the last line with number 1 wins
      {" 1 ", 0.7},           // blanks around the number
      {"4", 0.037},
      {"3.5", 0.037},         // halves to even: 4
      {"2", std::nullopt},    // a decimal comma is not read
      {"3", std::nullopt},    // no conductivity above 0
      {"9", std::nullopt},    // no such material
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lib->Conductivity(c.number), c.lambda) << "material \"" << c.number << '"';
  // Number 1 stands in rows 1 and 3. This look-up gives the first of them, where Conductivity
  // takes the last, 0.7.
  EXPECT_EQ(lib->MaterialRowByText("1"), 1);
  EXPECT_EQ(lib->MaterialRowByText("4"), 5);
  // The number is compared as text, so the blank in front makes it a different one, and 0 means no
  // row. Conductivity accepts such blanks.
  EXPECT_EQ(lib->MaterialRowByText(" 4"), 0);
}

TEST_F(WallLibraryTest, ConductivityDoesNotDependOnTheLastOpaqueLibReadElsewhere) {
  testenv::writeRaw(file("OPAQUE.LIB"), "1\tBrick\t0.6\t0.23\t1500\r\n2\tWool\t0.04\t0.23\t30\r\n");
  const auto lib = read();
  OpaqueCount = 0;  // another reader of another folder ran meanwhile
  // The look-up must go by the library's own rows. Bound to the global count, now 0, it would find
  // none.
  EXPECT_EQ(lib->Conductivity("2"), 0.04);
}

TEST_F(WallLibraryTest, GammaUsesTheLibrarysMaterials) {
  testenv::writeRaw(file("OPAQUE.LIB"), "1\tConcrete\t1.7\t0.25\t2300\r\n7\tAir\t0.17\t0.28\t1\r\n");
  testenv::writeRaw(file("WALLS.LIB"), "1\tWall\r\n\t1\t200\r\n\t7\t50\r\n");
  const auto lib = read();
  OpaqueCount = 0;
  // The expected value is that of the concrete layer alone, 200 with the data of material 1. The
  // 50 of air behind it add nothing.
  const double expected = FieldLimits::LayerGamma(200, 1.7, 0.25, 2300);
  EXPECT_DOUBLE_EQ(lib->Gamma(lib->walls, 1), expected);
}

TEST_F(WallLibraryTest, RewriteChangesOnlyTheAskedTypes) {
  // LF lines, blanks, an unreadable type, an empty line and a duplicate.
  const std::string before =
      " 1\tOuter \n"
      "\t1\t 100.5\n"
      "\n"
      "2\tFrame Karm 0.1\n"
      "\t3\t60\n"
      "\n"
      "\t3\t10\n"
      "30\tBeyond\n"
      "\t1\t5\n"
      "5\tFloor\n"
      "\t2\t12,4\n";
  testenv::writeRaw(file("Walls.Lib"), before);
  const auto lib = read();
  // The edits go into a copy, because the rewrite is given both what was read and what is wanted.
  auto table = std::make_unique<WallsTable>(lib->walls);
  table->layers[2][1].thickness = "75";
  table->layers[1][1].thickness = "999";  // changed but not asked: not written
  // Type 3 is not in the file yet. It needs a name and a layer count as well as the layer itself,
  // and layers are counted from 1.
  table->names[3] = "New";
  table->layerCounts[3] = 1;
  table->layers[3][1] = {"4", "20"};
  const int asked[] = {2, 3};
  std::string error;
  ASSERT_TRUE(RewriteWallTypes(*lib, *table, asked, &error)) << error;
  // Type 2 is composed anew: 75 replaces 60 and the empty line inside it goes. The new type 3 is
  // put in front of type 5. The other lines keep their blanks, the unreadable type 30 and the text
  // 12,4, but their ends become CR LF.
  EXPECT_EQ(testenv::readRaw(file("Walls.Lib")),
            " 1\tOuter \r\n"
            "\t1\t 100.5\r\n"
            "\r\n"
            "2\tFrame Karm 0.1\r\n"
            "\t3\t75\r\n"
            "\t3\t10\r\n"
            "30\tBeyond\r\n"
            "\t1\t5\r\n"
            "3\tNew\r\n"
            "\t4\t20\r\n"
            "5\tFloor\r\n"
            "\t2\t12,4\r\n");
}

TEST_F(WallLibraryTest, RewriteRemovesAnAskedTypeWithoutNameAndItsDuplicates) {
  testenv::writeRaw(file("WALLS.LIB"), "1\tA\r\n\t1\t1\r\n2\tB\r\n\t1\t2\r\n1\tA again\r\n\t1\t3\r\n");
  const auto lib = read();
  auto table = std::make_unique<WallsTable>(lib->walls);
  const int first[] = {1};
  // The error text is optional, and a null pointer is accepted for it.
  ASSERT_TRUE(RewriteWallTypes(*lib, *table, first, nullptr));
  // The type as read (the later line) in the place of the first.
  EXPECT_EQ(testenv::readRaw(file("WALLS.LIB")), "1\tA again\r\n\t1\t3\r\n2\tB\r\n\t1\t2\r\n");
  // Library and table are taken anew from the file, which now holds type 1 in a single block.
  const auto again = read();
  table = std::make_unique<WallsTable>(again->walls);
  // A name of blanks counts as no name, which is how a type is deleted: its line and its layers
  // go.
  table->names[2] = " ";
  const int second[] = {2};
  ASSERT_TRUE(RewriteWallTypes(*again, *table, second, nullptr));
  EXPECT_EQ(testenv::readRaw(file("WALLS.LIB")), "1\tA again\r\n\t1\t3\r\n");
}

TEST_F(WallLibraryTest, ARefusedRewriteWritesNothing) {
  const std::string before = "1\tA\r\n\t1\t1\r\n";
  testenv::writeRaw(file("WALLS.LIB"), before);
  const auto lib = read();
  auto table = std::make_unique<WallsTable>(lib->walls);
  // A TAB separates the fields of a layer line, so this thickness would be read back as two
  // fields.
  table->layers[1][1].thickness = "1\t2";
  const int asked[] = {1};
  std::string error;
  EXPECT_FALSE(RewriteWallTypes(*lib, *table, asked, &error));
  EXPECT_NE(error.find("layer 1 of type 1 holds a TAB"), std::string::npos) << error;
  EXPECT_EQ(testenv::readRaw(file("WALLS.LIB")), before);
}

TEST_F(WallLibraryTest, RewriteWithoutAFileWritesTheAskedTypes) {
  // The folder is empty, so the library comes back without types and the rewrite has no lines to
  // keep. It creates the file.
  const auto lib = read();
  auto table = std::make_unique<WallsTable>();
  table->names[4] = "Only";
  table->layerCounts[4] = 1;
  table->layers[4][1] = {"1", "10"};
  const int asked[] = {4};
  ASSERT_TRUE(RewriteWallTypes(*lib, *table, asked, nullptr));
  EXPECT_EQ(testenv::readRaw(file("WALLS.LIB")), "4\tOnly\r\n\t1\t10\r\n");
}

}  // namespace
