// The construction libraries of a project: WALLS.LIB, OPAQUE.LIB,
// MOVEINS.LIB and the read-only GLASS.LIB and WINDS.LIB.
#include "foundation/constructionlibs.h"

#include "test_env.h"

#include <gtest/gtest.h>

namespace {

using namespace TORVE1;

// Matches on a part of the message, so a test can pin the file, line number and reason without
// fixing the full wording. It can't reveal extra messages, which is why some tests also check the
// size of the problem list.
bool mentions(const FileReadResult& r, const std::string& words) {
  for (const auto& p : r.problems)
    if (p.find(words) != std::string::npos) return true;
  return false;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own folder. The
// counts such as OpaqueCount are globals and outlive it, so a test can't assume their starting
// value.
class ConstructionLibsTest : public ::testing::Test {
 protected:
  testenv::TempDir dir;
  std::filesystem::path file(const std::string& name) const { return dir / name; }
};

TEST_F(ConstructionLibsTest, WallsTypesAreStoredByNumberWithTheirLayers) {
  // Types 1 and 3 only; type 3 has no layers. Written by hand with a mixed
  // case name, LF lines and blanks around the fields.
  const std::string text = " 1\tYttervägg \n\t12\t 13\n\t5\t120\n3\tEmpty type\n";
  testenv::writeRaw(file("Walls.Lib"), text);
  WallsTable table;
  // Starts at a value the file can't give, so the 3 below must come from the reader.
  int highest = -1;
  const auto r = ReadWallsLib(table, highest, dir.path());
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(highest, 3);
  EXPECT_EQ(table.names[1], "Yttervägg");
  ASSERT_EQ(table.layerCounts[1], 2);
  EXPECT_EQ(table.layers[1][1].material, "12");
  // The leading TAB marks a layer line, and the fields after it are material and thickness. The
  // name of a type is trimmed, but the blank before 13 stays.
  EXPECT_EQ(table.layers[1][1].thickness, " 13");  // taken as it stands
  EXPECT_EQ(table.layers[1][2].thickness, "120");
  // Number 2 is not in the file: its slot stays empty, and type 3 keeps its own number instead of
  // moving up.
  EXPECT_EQ(table.names[2], "");
  EXPECT_EQ(table.layerCounts[2], 0);
  EXPECT_EQ(table.names[3], "Empty type");
  EXPECT_EQ(table.layerCounts[3], 0);
  EXPECT_EQ(testenv::readRaw(file("Walls.Lib")), text);
}

TEST_F(ConstructionLibsTest, WallsWriterWritesNamedTypesInNumberOrderToTheExistingFile) {
  // The writer must find this file whatever the case of its name. On a case-sensitive file system
  // it would otherwise leave a second library beside it.
  testenv::writeRaw(file("walls.LIB"), "old\r\n");
  WallsTable table;
  table.names[4] = "Inner wall";
  table.layerCounts[4] = 2;
  table.layers[4][1] = {"3", "13"};
  table.layers[4][2] = {"", "99"};  // a layer slot without material is not written
  table.names[2] = "Floor";
  table.layerCounts[2] = 1;
  table.layers[2][1] = {"20", "200"};
  table.names[7] = "   ";  // a name of blanks is a free number
  table.layerCounts[7] = 1;
  table.layers[7][1] = {"1", "1"};
  std::string error;
  ASSERT_TRUE(WriteWallsLib(table, dir.path(), &error)) << error;
  EXPECT_EQ(testenv::namesIn(dir.path()), std::vector<std::string>{"walls.LIB"});
  // Type 2 comes before type 4 although it was filled in later, type 4 gets one of its two layers,
  // and type 7 is missing.
  const std::string expected = "2\tFloor\r\n\t20\t200\r\n4\tInner wall\r\n\t3\t13\r\n";
  EXPECT_EQ(testenv::readRaw(file("walls.LIB")), expected);

  // Reading the written file and writing it again must give the same bytes, so a load and save
  // without edits changes nothing.
  WallsTable back;
  int highest = 0;
  ReadWallsLib(back, highest, dir.path());
  ASSERT_TRUE(WriteWallsLib(back, dir.path()));
  EXPECT_EQ(testenv::readRaw(file("walls.LIB")), expected);

  // A table without names empties the file but keeps it, whereas the curtain writer deletes its
  // file.
  ASSERT_TRUE(WriteWallsLib(WallsTable{}, dir.path()));
  EXPECT_EQ(testenv::readRaw(file("walls.LIB")), "");
}

TEST_F(ConstructionLibsTest, WallsEntriesOutsideTheTableAreReportedNotStored) {
  std::string text = "\t1\t10\n30\tToo high\n\t2\t20\n5\tMany layers\n";
  for (int k = 1; k <= 21; ++k) text += "\t1\t" + std::to_string(k) + "\n";
  text += "\t7\n";
  testenv::writeRaw(file("WALLS.LIB"), text);
  WallsTable table;
  int highest = 0;
  const auto r = ReadWallsLib(table, highest, dir.path());
  // The refused type 30 does not raise the highest number.
  EXPECT_EQ(highest, 5);
  EXPECT_EQ(table.layerCounts[5], kMaxWallLayers);
  EXPECT_EQ(table.layers[5][20].thickness, "20");
  EXPECT_TRUE(mentions(r, "WALLS.LIB line 1: layer line before any type line"));
  EXPECT_TRUE(mentions(r, "WALLS.LIB line 2: type number \"30\" outside 1 to 25"));
  EXPECT_TRUE(mentions(r, "WALLS.LIB line 25: type 5 has more than 20 layers"));
  EXPECT_TRUE(mentions(r, "WALLS.LIB line 26"));
  EXPECT_EQ(r.problems.size(), 4u);  // the layer under type 30 goes with it, unreported
}

TEST_F(ConstructionLibsTest, OpaqueRowsFollowTheFileAndTheWriterTrimsFields) {
  testenv::writeRaw(file("OPAQUE.LIB"), "1\tBetong\t1.7\t.24\t2300\r\n48\t Lättbetong \t0.15\t0.28\t 500 \r\n");
  OpaqueTable table;
  const auto r = ReadOpaqueLib(table, dir.path());
  EXPECT_TRUE(r.ok());
  // Counts the rows read, not the highest type number: type 48 is on the second line and so lands
  // in row 2.
  EXPECT_EQ(OpaqueCount, 2);
  EXPECT_EQ(table[2], (OpaqueRow{"48", "Lättbetong", "0.15", "0.28", "500"}));

  // The writer takes a zero-based vector, while the table is filled from row 1.
  std::vector<OpaqueRow> rows{table[1], {" 49 ", "Trä", "0.14", "0.7", "500"}};
  ASSERT_TRUE(WriteOpaqueLib(rows, dir.path()));
  EXPECT_EQ(testenv::readRaw(file("OPAQUE.LIB")), "1\tBetong\t1.7\t.24\t2300\r\n49\tTrä\t0.14\t0.7\t500\r\n");

  // A TAB inside a field would split it in two at the next read, so the writer refuses it. The
  // message counts from 1: rows[1][1] is field 2 of entry 2.
  rows[1][1] = "Tr\tä";
  std::string error;
  EXPECT_FALSE(WriteOpaqueLib(rows, dir.path(), &error));
  EXPECT_NE(error.find("field 2 of entry 2"), std::string::npos) << error;
}

TEST_F(ConstructionLibsTest, MissingLibrariesLeaveTablesAndZeroTheCounts) {
  // Set to nonzero values so that the zeros below must come from the readers.
  OpaqueCount = MoveInsCount = GlassLibCount = 5;
  OpaqueTable opaque;
  opaque[1][1] = "kept";
  MoveInsTable moveIns;
  GlassLibTable glass;
  glass[1][0] = "kept";
  WindsTable winds;
  winds.rows[1][0] = "kept";
  WallsTable walls;
  walls.names[1] = "kept";
  int highest = 9;
  EXPECT_FALSE(ReadOpaqueLib(opaque, dir.path()).found);
  EXPECT_FALSE(ReadMoveInsLib(moveIns, dir.path()).found);
  EXPECT_FALSE(ReadGlassLib(glass, dir.path()).found);
  EXPECT_FALSE(ReadWindsLib(winds, dir.path()).found);
  // A missing library is not a problem in the sense of ok(); found tells the two cases apart.
  EXPECT_TRUE(ReadWallsLib(walls, highest, dir.path()).ok());
  EXPECT_EQ(OpaqueCount, 0);
  EXPECT_EQ(MoveInsCount, 0);
  EXPECT_EQ(GlassLibCount, 0);
  EXPECT_EQ(highest, 0);
  EXPECT_EQ(opaque[1][1], "kept");
  EXPECT_EQ(glass[1][0], "kept");
  EXPECT_EQ(winds.rows[1][0], "kept");
  EXPECT_EQ(walls.names[1], "kept");
}

TEST_F(ConstructionLibsTest, CurtainRowIsTheLinePositionNotTheTypeNumber) {
  // Type 2 was deleted: the line of type 3 is curtain 2.
  testenv::writeRaw(file("MOVEINS.LIB"), "1\t10\t20\t0.1\r\n3\t 30 \t40\t0.3\r\n4\t50\t60\t0.4\r\n");
  MoveInsTable table;
  const auto r = ReadMoveInsLib(table, dir.path());
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(MoveInsCount, 3);
  // The row holds the three values after the type number, so the number 3 itself is not kept.
  EXPECT_EQ(table[2], (MoveInsRow{"30", "40", "0.3"}));
  EXPECT_EQ(table[3], (MoveInsRow{"50", "60", "0.4"}));
}

TEST_F(ConstructionLibsTest, CurtainWriterWritesLinesAndDeletesTheFileWhenEmpty) {
  // Unlike the rows of the reader, the lines given to the writer begin with the type number.
  ASSERT_TRUE(WriteMoveInsLib({{"1", "10", "20", "0.1"}, {"2", " 5", "15 ", "0.25"}}, dir.path()));
  EXPECT_EQ(testenv::readRaw(file("MOVEINS.LIB")), "1\t10\t20\t0.1\r\n2\t5\t15\t0.25\r\n");

  // The deletion must also find the file under another spelling.
  std::filesystem::rename(file("MOVEINS.LIB"), file("MoveIns.lib"));
  std::string error;
  ASSERT_TRUE(WriteMoveInsLib({}, dir.path(), &error)) << error;
  EXPECT_TRUE(testenv::namesIn(dir.path()).empty());
  EXPECT_TRUE(WriteMoveInsLib({}, dir.path()));  // nothing to delete is fine

  // One line above the limit is refused as a whole: no file appears, not even with the lines that
  // would fit.
  std::vector<MoveInsLine> tooMany(kMaxMoveInsTypes + 1, MoveInsLine{"1", "1", "1", "1"});
  EXPECT_FALSE(WriteMoveInsLib(tooMany, dir.path(), &error));
  EXPECT_TRUE(testenv::namesIn(dir.path()).empty());
}

TEST_F(ConstructionLibsTest, PositionalLibrariesStopAtTheirTableAndReportShortLines) {
  std::string text;
  for (int i = 1; i <= 77; ++i) text += std::to_string(i) + "\t1\t2\t3\n";
  text.insert(0, "\n");  // an empty line is a curtain too, without values
  testenv::writeRaw(file("MOVEINS.LIB"), text);
  MoveInsTable table;
  const auto r = ReadMoveInsLib(table, dir.path());
  EXPECT_EQ(MoveInsCount, kMaxMoveInsTypes);
  EXPECT_EQ(table[1], (MoveInsRow{"", "", ""}));
  EXPECT_TRUE(mentions(r, "MOVEINS.LIB line 1: fewer than the four fields"));
  EXPECT_TRUE(mentions(r, "MOVEINS.LIB line 77: more than 76 curtain types"));
}

TEST_F(ConstructionLibsTest, GlassLibKeepsThreeFieldsAndTheRest) {
  testenv::writeRaw(file("GLASS.LIB"), "1\tFloat 4\t 4 \t0.84\t0.08\tclear\r\n2\tShort\r\n");
  GlassLibTable table;
  const auto r = ReadGlassLib(table, dir.path());
  // The short second line is reported but still counted as a row.
  EXPECT_EQ(GlassLibCount, 2);
  EXPECT_EQ(table[1], (GlassLibRow{"1", "Float 4", "4", "0.84\t0.08\tclear"}));
  EXPECT_TRUE(mentions(r, "GLASS.LIB line 2"));
}

TEST_F(ConstructionLibsTest, WindsEntriesCarryTheirContinuationLines) {
  std::string text = "2\tDouble\t a \tb\tc\td\n\tfirst  \n\t\tsecond\n7\tNo more\n";
  text += "80\tOut of range\n\tlost\n";
  text += "3\tMany\tx\ty\tz\n";
  for (int k = 1; k <= 11; ++k) text += "\tc" + std::to_string(k) + "\n";
  testenv::writeRaw(file("WINDS.LIB"), text);
  WindsTable table;
  const auto r = ReadWindsLib(table, dir.path());
  EXPECT_EQ(table.rows[2], (std::array<std::string, 4>{"Double", "a", "b", "c\td"}));
  ASSERT_EQ(table.continuationCounts[2], 2);
  EXPECT_EQ(table.continuations[2][1], "first");  // the line is trimmed of blanks
  // Only the first TAB marks the continuation; a second one belongs to the text and survives the
  // trimming.
  EXPECT_EQ(table.continuations[2][2], "\tsecond");
  // A header without its TABs: the name is the second TAB-ended field, so empty.
  EXPECT_EQ(table.rows[7][0], "");
  EXPECT_EQ(table.continuationCounts[7], 0);
  EXPECT_EQ(table.continuationCounts[3], kMaxWindsContinuations);
  EXPECT_EQ(table.continuations[3][10], "c10");
  EXPECT_TRUE(mentions(r, "WINDS.LIB line 5: entry number \"80\" outside 1 to 76"));
  EXPECT_TRUE(mentions(r, "WINDS.LIB line 18: entry 3 has more than 10"));
  EXPECT_TRUE(mentions(r, "WINDS.LIB line 4: fewer than the five fields"));
  // The line under entry 80 is dropped with its header and gets no message of its own.
  EXPECT_EQ(r.problems.size(), 3u);
}

}  // namespace
