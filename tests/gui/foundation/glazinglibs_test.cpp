// Glazing libraries: the glass, gas and window-type loaders and writers, the
// layer-use test and the angle column of the glass editor.
#include "foundation/glazinglibs.h"

#include "foundation/flexgrid.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testenv::readRaw;
using testenv::writeRaw;

std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

std::string TabEnded(const std::vector<std::string>& values) {
  std::string line;
  for (const auto& v : values) line += v + '\t';
  return line;
}

// One glass as the glass editor writes it: the header, then per block slots
// 1..11 and slot 15.
std::vector<std::string> GlassRecord(const std::vector<std::string>& header, const std::string& blockPrefix) {
  std::vector<std::string> lines{TabEnded(header)};
  for (int b = 1; b <= 3; ++b) {
    std::vector<std::string> values;
    for (int s = 1; s <= 11; ++s) values.push_back(blockPrefix + std::to_string(b) + "." + std::to_string(s));
    values.push_back("");  // slot 15
    lines.push_back(TabEnded(values));
  }
  return lines;
}

std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class GlazingLibs : public ::testing::Test {
 protected:
  void SetUp() override {
    savedProject_ = TORVE1::ProjectPath;
    TORVE1::ProjectPath = dir_.path().string();
  }
  void TearDown() override { TORVE1::ProjectPath = savedProject_; }
  std::filesystem::path path(const char* name) const { return dir_ / name; }

  testenv::TempDir dir_;

 private:
  std::string savedProject_;
};

const std::vector<std::string> kClear = {"Clear_4", "84", "84", "1", "", "", "", "11"};
const std::vector<std::string> kLowE = {"LowE", "84", "4", "3", "76", "11", "12", "0"};

TEST_F(GlazingLibs, GlassFileReadsBackAndWritesTheSameBytes) {
  const std::string file = Crlf(Concat({GlassRecord(kClear, "a"), GlassRecord(kLowE, "b")}));
  writeRaw(path("Glasstp.INP"), file);

  const auto result = TORVE2::ReadGlassTypes();
  EXPECT_TRUE(result.found);
  EXPECT_TRUE(result.problems.empty()) << result.describe();
  ASSERT_EQ(TORVE2::GlassCount, 2);
  using TORVE2::GlassSlotField;
  using TORVE2::GlassTable;
  EXPECT_EQ(GlassTable.at(1, 1), "Clear_4");
  EXPECT_EQ(GlassTable.at(1, 8), "11");
  for (int b = 1; b <= 3; ++b)
    for (int s = 1; s <= 11; ++s)
      EXPECT_EQ(GlassTable.at(1, GlassSlotField(b, s)), "a" + std::to_string(b) + "." + std::to_string(s));
  EXPECT_EQ(GlassTable.at(1, GlassSlotField(1, 12)), "");
  EXPECT_EQ(GlassTable.at(2, 5), "76");
  EXPECT_EQ(GlassTable.at(2, GlassSlotField(3, 11)), "b3.11");

  const auto written = TORVE2::WriteGlassTypes();
  EXPECT_TRUE(written.ok) << written.describe();
  EXPECT_EQ(readRaw(path("Glasstp.INP")), file);
}

TEST_F(GlazingLibs, GlassWriterPutsSlot15TwelfthAndZeroAnglesForNormalIncidence) {
  TORVE2::GlassTable.clear();
  TORVE2::GlassCount = 1;
  const std::vector<std::string> header = {"G", "84", "84", "3", "80", "8", "8", "5"};
  for (int f = 1; f <= 8; ++f) TORVE2::GlassTable.at(1, f) = header[static_cast<std::size_t>(f - 1)];
  TORVE2::GlassTable.at(1, TORVE2::GlassSlotField(2, 15)) = "x";
  TORVE2::GlassTable.at(1, TORVE2::GlassSlotField(2, 13)) = "never written";
  ASSERT_TRUE(TORVE2::WriteGlassTypes().ok);
  const std::string empty11(11, '\t');
  EXPECT_EQ(readRaw(path("Glasstp.INP")),
            "G\t84\t84\t3\t80\t8\t8\t0\t\r\n" + empty11 + "\t\r\n" + empty11 + "x\t\r\n" + empty11 + "\t\r\n");
  // The twelfth value comes back in slot 12.
  TORVE2::ReadGlassTypes();
  EXPECT_EQ(TORVE2::GlassTable.at(1, TORVE2::GlassSlotField(2, 12)), "x");
  EXPECT_EQ(TORVE2::GlassTable.at(1, 8), "0");
}

TEST_F(GlazingLibs, GlassWithEmptyNameIsDroppedAndTheNextTakesItsRow) {
  auto unnamed = kClear;
  unnamed[0] = "  ";
  // LF line ends, as from another editor, read the same.
  std::string file;
  for (const auto& l : Concat({GlassRecord(kClear, "a"), GlassRecord(unnamed, "u"), GlassRecord(kLowE, "b")}))
    file += l + "\n";
  writeRaw(path("Glasstp.INP"), file);
  const auto result = TORVE2::ReadGlassTypes();
  EXPECT_TRUE(result.problems.empty()) << result.describe();
  ASSERT_EQ(TORVE2::GlassCount, 2);
  EXPECT_EQ(TORVE2::GlassTable.at(2, 1), "LowE");
  EXPECT_EQ(TORVE2::GlassTable.at(2, TORVE2::GlassSlotField(1, 1)), "b1.1");
  EXPECT_EQ(TORVE2::GlassTable.at(3, 1), "");
  // The reader left the file as it was.
  EXPECT_EQ(readRaw(path("Glasstp.INP")), file);
}

TEST_F(GlazingLibs, DamagedGlassFilesAreReportedWithLineAndStayUsable) {
  // Ends inside the second glass: it keeps its header, the problem names its line.
  auto lines = Concat({GlassRecord(kClear, "a"), GlassRecord(kLowE, "b")});
  lines.resize(7);
  writeRaw(path("Glasstp.INP"), Crlf(lines));
  auto result = TORVE2::ReadGlassTypes();
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0].line, 5);
  EXPECT_EQ(result.describe(),
            "Glasstp.INP line 5: the file ends inside the record of glass \"LowE\" (angle block 3 missing)");
  EXPECT_EQ(TORVE2::GlassCount, 2);
  EXPECT_EQ(TORVE2::GlassTable.at(2, TORVE2::GlassSlotField(2, 1)), "b2.1");
  EXPECT_EQ(TORVE2::GlassTable.at(2, TORVE2::GlassSlotField(3, 1)), "");

  // 81 glasses: the table takes 80 and says where it stopped; trailing empty
  // lines after 80 glasses are no problem.
  std::vector<std::string> many;
  for (int g = 1; g <= 81; ++g) {
    auto header = kClear;
    header[0] = "G" + std::to_string(g);
    auto rec = GlassRecord(header, "v");
    many.insert(many.end(), rec.begin(), rec.end());
  }
  writeRaw(path("Glasstp.INP"), Crlf(many));
  result = TORVE2::ReadGlassTypes();
  EXPECT_EQ(TORVE2::GlassCount, 80);
  EXPECT_EQ(TORVE2::GlassTable.at(80, 1), "G80");
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0].line, 321);

  many.resize(320);
  many.push_back("");
  writeRaw(path("Glasstp.INP"), Crlf(many));
  result = TORVE2::ReadGlassTypes();
  EXPECT_EQ(TORVE2::GlassCount, 80);
  EXPECT_TRUE(result.problems.empty()) << result.describe();
}

TEST_F(GlazingLibs, MissingFilesLeaveEmptyTablesWithoutProblems) {
  TORVE2::GlassCount = 5;
  TORVE2::GasCount = 5;
  TORVE2::WindowTypeTable.at(4, 1) = "stale";
  for (const auto& result : {TORVE2::ReadGlassTypes(), TORVE2::ReadGasTypes(), TORVE2::ReadWindowTypes()}) {
    EXPECT_FALSE(result.found) << result.file;
    EXPECT_TRUE(result.problems.empty()) << result.describe();
  }
  EXPECT_EQ(TORVE2::GlassCount, 0);
  EXPECT_EQ(TORVE2::GasCount, 0);
  EXPECT_EQ(TORVE2::WindowTypeTable.at(4, 1), "");
  EXPECT_TRUE(testenv::namesIn(dir_.path()).empty());
}

TEST_F(GlazingLibs, GasFileCountsEveryLineAndWritesBack) {
  const std::string file = Crlf({TabEnded({"Air", "0.0241", "7.6E-5", "1.73E-5", "5E-8", "1.292", "-0.0045", "0.71", "0"}),
                                 TabEnded({"Argon", "0.0163", "5E-5", "2.1E-5", "6E-8", "1.7", "-0.006", "0.68", "0"}),
                                 "", TabEnded({"Krypton", "0.0087", "2.8E-5", "2.3E-5", "6E-8", "3.7", "-0.013", "0.66", "0"})});
  writeRaw(path("gastp.inp"), file);  // any letter case
  const auto result = TORVE2::ReadGasTypes();
  EXPECT_TRUE(result.found);
  ASSERT_EQ(TORVE2::GasCount, 4);
  EXPECT_EQ(TORVE2::GasTable.at(2, 1), "Argon");
  EXPECT_EQ(TORVE2::GasTable.at(2, 9), "0");
  EXPECT_EQ(TORVE2::GasTable.at(3, 1), "");
  EXPECT_EQ(TORVE2::GasTable.at(4, 6), "3.7");

  ASSERT_TRUE(TORVE2::WriteGasTypes().ok);
  // Written to the spelling found, no twin; the empty line comes back as
  // nine empty fields.
  EXPECT_EQ(testenv::namesIn(dir_.path()), std::vector<std::string>{"gastp.inp"});
  const std::string expected = Crlf({TabEnded({"Air", "0.0241", "7.6E-5", "1.73E-5", "5E-8", "1.292", "-0.0045", "0.71", "0"}),
                                     TabEnded({"Argon", "0.0163", "5E-5", "2.1E-5", "6E-8", "1.7", "-0.006", "0.68", "0"}),
                                     std::string(9, '\t'),
                                     TabEnded({"Krypton", "0.0087", "2.8E-5", "2.3E-5", "6E-8", "3.7", "-0.013", "0.66", "0"})});
  EXPECT_EQ(readRaw(path("gastp.inp")), expected);

  std::vector<std::string> eleven;
  for (int g = 1; g <= 11; ++g) eleven.push_back(TabEnded({"G" + std::to_string(g), "1", "0", "1", "0", "1", "0", "1", "0"}));
  writeRaw(path("gastp.inp"), Crlf(eleven));
  const auto over = TORVE2::ReadGasTypes();
  EXPECT_EQ(TORVE2::GasCount, 10);
  ASSERT_EQ(over.problems.size(), 1u);
  EXPECT_EQ(over.problems[0].line, 11);
}

TEST_F(GlazingLibs, WindowTypesFillTheRowsOfTheirNumbersAndWriteBack) {
  std::vector<std::string> type3 = {"3", "Double", "2", "Clear_4", "No", "12", "Argon", "LowE", "No"};
  std::vector<std::string> type7 = {"7", "Five", "5", "A", "No", "10", "Air", "B", "No", "10", "Air", "C", "No", "10", "Air", "D", "No", "10", "Argon", "E", "Yes"};
  auto join = [](std::vector<std::string> fields) {
    fields.resize(21);  // the number and fields 1..20, each followed by a TAB
    std::string line;
    for (const auto& f : fields) line += f + '\t';
    return line;
  };
  const std::string file = Crlf({join(type3), join(type7)});
  writeRaw(path("Wndtp.LIB"), file);

  const auto result = TORVE2::ReadWindowTypes();
  EXPECT_TRUE(result.problems.empty()) << result.describe();
  for (int n = 1; n <= 40; ++n)
    EXPECT_EQ(TORVE2::WindowTypeTable.at(n, 1).empty(), n != 3 && n != 7) << n;
  EXPECT_EQ(TORVE2::WindowTypeTable.at(3, 6), "Argon");
  EXPECT_EQ(TORVE2::WindowTypeTable.at(3, 9), "");
  EXPECT_EQ(TORVE2::WindowTypeTable.at(7, 19), "E");
  EXPECT_EQ(TORVE2::WindowTypeTable.at(7, 20), "Yes");

  ASSERT_TRUE(TORVE2::WriteWindowTypes().ok);
  EXPECT_EQ(testenv::namesIn(dir_.path()), std::vector<std::string>{"Wndtp.LIB"});
  EXPECT_EQ(readRaw(path("Wndtp.LIB")), file);
}

// The delivered glazing libraries are in the writers' own form: read and
// written back without a change (a dialog's OK, Construction's Apply), each
// keeps its bytes.
TEST_F(GlazingLibs, DeliveredLibrariesWriteBackByteForByte) {
  const std::filesystem::path delivered(CORVANE_DELIVERED_DIR);
  using Reader = TORVE2::LibraryResult (*)(const std::filesystem::path&);
  struct Library {
    const char* file;
    Reader read, write;
  };
  const Library libraries[] = {{"Glasstp.INP", TORVE2::ReadGlassTypes, TORVE2::WriteGlassTypes},
                               {"Gastp.INP", TORVE2::ReadGasTypes, TORVE2::WriteGasTypes},
                               {"Wndtp.LIB", TORVE2::ReadWindowTypes, TORVE2::WriteWindowTypes}};
  for (const char* folder : {"PROJECT/shade", "ZIZOZAR"})
    for (const Library& library : libraries) {
      SCOPED_TRACE(std::string(folder) + "/" + library.file);
      const auto source = platform::resolve(delivered / folder / library.file);
      ASSERT_TRUE(source);
      const std::string bytes = readRaw(*source);
      const std::filesystem::path copy = dir_ / source->filename();
      writeRaw(copy, bytes);
      const auto read = library.read(dir_.path());
      ASSERT_TRUE(read.found);
      EXPECT_TRUE(read.problems.empty()) << read.describe();
      ASSERT_TRUE(library.write(dir_.path()).ok);
      EXPECT_EQ(readRaw(copy), bytes);
      std::filesystem::remove(copy);
    }
}

TEST_F(GlazingLibs, WindowTypeReaderIgnoresFieldsBeyondThePanesAndReportsBadLines) {
  writeRaw(path("wndtp.lib"), Crlf({"2\tSingle\t1\tClear_4\tNo\t12\tKrypton\tx",
                                    "41\tTooHigh\t1\tA\tNo",
                                    "Single\t1\tA\tNo",
                                    "5\tSeven\t7\tA\tNo\t1\tAir\tB\tNo\t1\tAir\tC\tNo\t1\tAir\tD\tNo\t1\tAir\tE\tNo\textra"}));
  const auto result = TORVE2::ReadWindowTypes();
  EXPECT_EQ(TORVE2::WindowTypeTable.at(2, 4), "No");
  EXPECT_EQ(TORVE2::WindowTypeTable.at(2, 5), "");
  EXPECT_EQ(TORVE2::WindowTypeTable.at(2, 6), "");
  // Pane count above five: the five panes the table holds are read.
  EXPECT_EQ(TORVE2::WindowTypeTable.at(5, 20), "No");
  std::vector<int> lines;
  for (const auto& p : result.problems) lines.push_back(p.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 4})) << result.describe();
}

TEST_F(GlazingLibs, LayerNameUnusedLooksOnlyAtThePanesOrGapsOfTheSavedFile) {
  writeRaw(path("Wndtp.LIB"), Crlf({"1\tDouble\t2\tClear_4\tNo\t12\tArgon\tLowE\tNo\t16\tKrypton",
                                    "2\tSingle\t1\tArgon\tNo"}));
  struct Case {
    const char* name;
    int kind;
    bool unused;
  } cases[] = {
      {"Clear_4", 1, false}, {"LowE", 1, false}, {"clear_4", 1, false},  // compared as the engines compare
      {"Argon", 1, false},                                              // a glass named Argon in type 2
      {"Argon", 2, false},   {"Krypton", 2, true},                      // beyond 4p: not used
      {"Clear_4", 2, true},                                             // a glass name is no gas
  };
  for (const auto& c : cases) EXPECT_EQ(TORVE2::LayerNameUnused(c.name, c.kind), c.unused) << c.name << " " << c.kind;
  EXPECT_EQ(TORVE2::PaneCount, 1);

  // Unsaved edits in the table are not seen: the file is read again.
  TORVE2::WindowTypeTable.at(9, 1) = "Unsaved";
  TORVE2::WindowTypeTable.at(9, 2) = "1";
  TORVE2::WindowTypeTable.at(9, 3) = "Float";
  EXPECT_TRUE(TORVE2::LayerNameUnused("Float", 1));
}

TEST(GlazingAngles, AngleTextsAreSingles) {
  struct Case {
    int k, count;
    const char* text;
  } cases[] = {{1, 4, " 0"}, {2, 4, " 30"}, {3, 4, " 60"}, {4, 4, " 90"}, {2, 11, " 9"},
               {11, 11, " 90"}, {2, 8, " 12.85714"}, {4, 8, " 38.57143"}, {8, 8, " 90"}, {1, 1, "??"}};
  for (const auto& c : cases) EXPECT_EQ(TORVE2::AngleText(c.k, c.count), c.text) << c.k << "/" << c.count;
}

TEST(GlazingAngles, FillAngleColumnWritesColumnZeroOfTheAngleRows) {
  FlexGrid grid;
  grid.setRows(12);
  grid.setCols(4);
  grid.setCol(2);
  int moves = 0;
  QObject::connect(&grid, &FlexGrid::RowColChange, [&] { ++moves; });
  TORVE2::FillAngleColumn(grid, 4);
  EXPECT_EQ(grid.Col(), 0);
  const char* expected[] = {" 0", " 30", " 60", " 90"};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(grid.TextMatrix(k, 0).toStdString(), expected[k - 1]);
  EXPECT_EQ(grid.TextMatrix(5, 0), "");
  EXPECT_GT(moves, 0);  // the moves are visible: no busy mark
  EXPECT_EQ(grid.Tag(), "");

  TORVE2::FillAngleColumn(grid, 1);
  EXPECT_EQ(grid.TextMatrix(1, 0), "??");

  // A grid with fewer rows than angles: the missing rows are skipped and no
  // other cell is overwritten.
  FlexGrid small;
  small.setRows(3);
  small.setCols(2);
  TORVE2::FillAngleColumn(small, 11);
  EXPECT_EQ(small.TextMatrix(1, 0), " 0");
  EXPECT_EQ(small.TextMatrix(2, 0), " 9");
}

}  // namespace
