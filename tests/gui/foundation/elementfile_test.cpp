// SURFACE.INP: element blocks read and written to the byte, the reset of an
// element, and the volumes and volume pairs derived from the elements.
#include "foundation/elementfile.h"

#include "test_env.h"

#include <gtest/gtest.h>

namespace {

using namespace TORVE1;

// Searches all problems for a part of the text, so a test depends neither on their order nor on
// the full wording.
bool mentions(const FileReadResult& r, const std::string& words) {
  for (const auto& p : r.problems)
    if (p.find(words) != std::string::npos) return true;
  return false;
}

// One block as the element form writes it: the name, then 28 lines of a TAB
// and the value.
std::string block(const std::string& name, const std::string& front, const std::string& back) {
  std::string text = name + "\r\n";
  for (int j = 1; j <= kElementAttributes; ++j) {
    std::string value;
    if (j == SurfaceAttr::ShapeIndex || j == SurfaceAttr::CornerX || j == SurfaceAttr::CornerY ||
        j == SurfaceAttr::CornerZ)
      value = "0";
    if (j == SurfaceAttr::FrontVolume) value = front;
    if (j == SurfaceAttr::BackVolume) value = back;
    if (j == SurfaceAttr::DimA) value = "3.6";
    if (j == SurfaceAttr::DimB) value = "2.7";
    text += "\t" + value + "\r\n";
  }
  return text;
}

// The temporary folder is passed to each reader and writer, so these tests change no global path.
class ElementFileTest : public ::testing::Test {
 protected:
  testenv::TempDir dir;
  std::filesystem::path surface() const { return dir / "SURFACE.INP"; }
};

TEST_F(ElementFileTest, WrittenBlocksReadBackAndRewriteToTheSameBytes) {
  // Slot 2 is left without a name on purpose. The writer skips it, so Ceiling goes out from slot 3
  // and comes back in slot 2, with a count of 2.
  ElementTable table;
  // The reset supplies the zeros for shape and corner that block() expects; the lines after it
  // fill in the rest.
  ResetSurfaceRecord(table, 1);
  // The blanks around this name and around the two sizes below must not reach the file.
  table.names[1] = " Floor ";
  table.attributes[1][SurfaceAttr::FrontVolume] = "1";
  table.attributes[1][SurfaceAttr::BackVolume] = "0";
  table.attributes[1][SurfaceAttr::DimA] = " 3.6";
  table.attributes[1][SurfaceAttr::DimB] = "2.7 ";
  ResetSurfaceRecord(table, 3);
  table.names[3] = "Ceiling";
  table.attributes[3][SurfaceAttr::FrontVolume] = "2";
  table.attributes[3][SurfaceAttr::BackVolume] = "1";
  table.attributes[3][SurfaceAttr::DimA] = "3.6";
  table.attributes[3][SurfaceAttr::DimB] = "2.7";
  std::string error;
  ASSERT_TRUE(WriteSurfaceInp(table, dir.path(), &error)) << error;
  const std::string expected = block("Floor", "1", "0") + block("Ceiling", "2", "1");
  EXPECT_EQ(testenv::readRaw(surface()), expected);

  ElementTable back;
  int count = -1;
  const auto r = ReadSurfaceInp(back, count, dir.path());
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(count, 2);
  EXPECT_EQ(back.names[2], "Ceiling");
  EXPECT_EQ(back.attributes[2][SurfaceAttr::FrontVolume], "2");
  EXPECT_EQ(back.attributes[2][SurfaceAttr::MainConstruction], "");
  // Writing what was read gives the same bytes again, so opening and saving a case does not alter
  // its file.
  ASSERT_TRUE(WriteSurfaceInp(back, dir.path()));
  EXPECT_EQ(testenv::readRaw(surface()), expected);
}

TEST_F(ElementFileTest, BlankNameLinesTakeASlotButGiveNoVolumesAndAreNotWrittenBack) {
  // A blank line between the blocks and one after the last.
  const std::string text = block("Floor", "1", "0") + "\r\n" + block("Wall 1", "1", "2") + "\n";
  testenv::writeRaw(surface(), text);
  ElementTable table;
  int count = 0;
  EXPECT_TRUE(ReadSurfaceInp(table, count, dir.path()).ok());
  // Floor, the blank line, Wall 1 and the last blank line take slots 1 to 4. No attribute lines
  // are read for a blank name, which keeps the following block in step.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(table.names[2], "");
  EXPECT_EQ(table.names[3], "Wall 1");
  EXPECT_EQ(table.names[4], "");
  EXPECT_EQ(table.attributes[3][SurfaceAttr::BackVolume], "2");

  std::vector<VolumePair> pairs;
  EXPECT_TRUE(ReadSurfaceVolumes(pairs, dir.path()).ok());
  // Pairs come from named elements only, so the index here is not the element's slot: Wall 1 is
  // slot 3 in the table but pairs[1].
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[1].front, "1");
  EXPECT_EQ(pairs[1].back, "2");
  EXPECT_EQ(testenv::readRaw(surface()), text);

  ASSERT_TRUE(WriteSurfaceInp(table, dir.path()));
  EXPECT_EQ(testenv::readRaw(surface()), block("Floor", "1", "0") + block("Wall 1", "1", "2"));
}

TEST_F(ElementFileTest, AttributeValuesAreTheTextAfterTheFirstTab) {
  std::string text = "Revup\n";
  // Attribute 15 loses its first TAB and the blank at its end, but keeps the double blank and the
  // second TAB inside. The lines end in a bare LF, which the reader takes as well.
  for (int j = 1; j <= kElementAttributes; ++j) text += (j == 15 ? "\tlow  wall\tx \n" : "\t\n");
  testenv::writeRaw(surface(), text);
  ElementTable table;
  int count = 0;
  ReadSurfaceInp(table, count, dir.path());
  EXPECT_EQ(count, 1);
  EXPECT_EQ(table.attributes[1][15], "low  wall\tx");
  EXPECT_EQ(table.attributes[1][1], "");
  EXPECT_EQ(testenv::readRaw(surface()), text);
}

TEST_F(ElementFileTest, MissingFileIsACaseWithoutElements) {
  ElementTable table;
  // Leftover values and a count of 7 show that the read clears them even when there is no file.
  table.attributes[1][SurfaceAttr::DimA] = "5";
  table.names[1] = "kept";
  int count = 7;
  const auto r = ReadSurfaceInp(table, count, dir.path());
  EXPECT_FALSE(r.found);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(count, 0);
  // Element 1 is reset, as at the start of every read.
  EXPECT_EQ(table.attributes[1][SurfaceAttr::DimA], "");
  EXPECT_EQ(table.attributes[1][SurfaceAttr::CornerZ], "0");
  // The list starts with one pair to show that a missing file empties it.
  std::vector<VolumePair> pairs{{"1", "2"}};
  EXPECT_FALSE(ReadSurfaceVolumes(pairs, dir.path()).found);
  EXPECT_TRUE(pairs.empty());
  EXPECT_TRUE(ListVolumes(pairs).empty());
}

TEST_F(ElementFileTest, TruncatedBlockIsReportedWithFileAndLine) {
  std::string text = block("Floor", "1", "0") + "Window\r\n\t0\r\n\t90\r\n";
  testenv::writeRaw(surface(), text);
  ElementTable table;
  // An old value in slot 2 must not survive. The block ends after two attributes, so only a reset
  // before reading can have cleared this one.
  table.attributes[2][SurfaceAttr::DimA] = "stale";
  int count = 0;
  const auto r = ReadSurfaceInp(table, count, dir.path());
  EXPECT_EQ(count, 2);
  EXPECT_EQ(table.attributes[2][SurfaceAttr::ZenithAngle], "90");
  EXPECT_EQ(table.attributes[2][SurfaceAttr::DimA], "");
  ASSERT_EQ(r.problems.size(), 1u);
  // The problem names the line of the element's name, 30, and not the line where the file ends.
  EXPECT_TRUE(mentions(r, "SURFACE.INP line 30")) << r.problems[0];
  EXPECT_TRUE(mentions(r, "2 of the 28"));
}

TEST_F(ElementFileTest, MisplacedLinesAndImpossibleVolumesAreReported) {
  // The second block lacks one attribute line, so the next name is read as
  // its last attribute and the blocks after it are out of step.
  std::string shortBlock = block("Wall", "1", "12");
  shortBlock.erase(shortBlock.size() - 3);  // drop the last "\t\r\n"
  testenv::writeRaw(surface(), block("Floor", "1", "0") + shortBlock + block("Roof", "1", "0"));
  std::vector<VolumePair> pairs;
  const auto r = ReadSurfaceVolumes(pairs, dir.path());
  EXPECT_TRUE(mentions(r, "volume \"12\" is not a whole number from -1 to 8 (element \"Wall\")"));
  EXPECT_TRUE(mentions(r, "SURFACE.INP line 58: attribute 28 of element \"Wall\" does not begin with a TAB"));
  // Out of step, the last block runs into the end of the file.
  EXPECT_TRUE(mentions(r, "of the 28 attribute lines of element \"\t0\""));
}

TEST_F(ElementFileTest, MoreThanAHundredBlocksStopAtTheTable) {
  std::string text;
  // One block more than the table holds. Slots count from 1, so E100 fills the last one and the
  // extra block is reported instead of stored.
  for (int i = 1; i <= 101; ++i) text += block("E" + std::to_string(i), "1", "0");
  testenv::writeRaw(surface(), text);
  ElementTable table;
  int count = 0;
  const auto r = ReadSurfaceInp(table, count, dir.path());
  EXPECT_EQ(count, kMaxElements);
  EXPECT_EQ(table.names[100], "E100");
  EXPECT_TRUE(mentions(r, "more than 100 elements"));
}

TEST_F(ElementFileTest, WriterSkipsNamesOfBlanksAndRefusesLineBreaks) {
  ElementTable table;
  table.names[1] = "   ";
  table.names[2] = "Door";
  ASSERT_TRUE(WriteSurfaceInp(table, dir.path()));
  int count = 0;
  ElementTable back;
  ReadSurfaceInp(back, count, dir.path());
  EXPECT_EQ(count, 1);
  EXPECT_EQ(back.names[1], "Door");

  // A line break in a value would split one attribute line into two and put all later lines out of
  // step, so the writer refuses and names the attribute and element.
  table.attributes[2][SurfaceAttr::DimA] = "1\n2";
  std::string error;
  EXPECT_FALSE(WriteSurfaceInp(table, dir.path(), &error));
  EXPECT_NE(error.find("attribute 9 of element \"Door\""), std::string::npos) << error;
  ReadSurfaceInp(back, count, dir.path());
  EXPECT_EQ(count, 1);  // the file of the first write is kept
}

TEST(ElementRecord, ResetMakesARectangleAtTheOriginAndIgnoresBadIndexes) {
  ElementTable table;
  // Fills every attribute, so that one missed by the reset shows up as "x".
  table.attributes[5].fill("x");
  ResetSurfaceRecord(table, 5);
  for (int j = 1; j <= kElementAttributes; ++j) {
    // The same four attributes that block() writes as 0.
    const bool zero = j == 1 || j == 4 || j == 5 || j == 6;
    EXPECT_EQ(table.attributes[5][j], zero ? "0" : "") << j;
  }
  // Indexes 0 and 101 lie just outside 1 to 100. The mark in slot 100 shows that 101 is not
  // brought back to the last slot.
  table.attributes[100][2] = "x";
  ResetSurfaceRecord(table, 0);
  ResetSurfaceRecord(table, 101);
  EXPECT_EQ(table.attributes[100][2], "x");
}

TEST(Volumes, ListGoesUpToTheHighestVolumeNamed) {
  // Volumes 1 and 3 give 1, 2, 3, as the gap is filled. -1, 0 and an empty text add nothing. In
  // the last case 9 is above the limit of 8 and is passed over, so the list ends at 2.
  struct Case {
    std::vector<VolumePair> pairs;
    std::vector<std::string> expected;
  } cases[] = {
      {{{"1", "0"}, {"3", "0"}}, {"1", "2", "3"}},
      {{{"-1", "0"}, {"0", "0"}}, {}},
      {{{"-1", "2"}, {" 1 ", ""}}, {"1", "2"}},
      {{{"2", "9"}}, {"1", "2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListVolumes(c.pairs), c.expected) << c.pairs.front().front;
}

TEST(Volumes, PairsComeInVolumeOrderWithOutdoorAfterEachVolume) {
  // Each volume is paired with the higher ones, then with outdoor, written as 0 and placed first.
  // Three volumes give 3 pairs among themselves and 3 with outdoor.
  EXPECT_EQ(BuildVolumePairs({"1", "2", "3"}, true),
            (std::vector<std::string>{"1 -> 2", "1 -> 3", "0 -> 1", "2 -> 3", "0 -> 2", "0 -> 3"}));
  // Without outdoor, four volumes give 4 * 3 / 2 = 6 pairs, each once with the lower number first.
  EXPECT_EQ(BuildVolumePairs({"1", "2", "3", "4"}, false),
            (std::vector<std::string>{"1 -> 2", "1 -> 3", "1 -> 4", "2 -> 3", "2 -> 4", "3 -> 4"}));
  EXPECT_EQ(BuildVolumePairs({"1"}, true), std::vector<std::string>{"0 -> 1"});
  // Without volumes there is nothing to pair, even with outdoor switched on.
  EXPECT_TRUE(BuildVolumePairs({}, true).empty());
}

}  // namespace
