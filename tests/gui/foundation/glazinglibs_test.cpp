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

// Every line gets its CRLF, the last one too, and an empty element becomes an empty line. The byte
// comparisons with what the writers produce depend on that closing CRLF.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Each value is followed by a TAB, the last one as well, so n values give n TABs and nine empty
// values equal std::string(9, '\t').
std::string TabEnded(const std::vector<std::string>& values) {
  std::string line;
  for (const auto& v : values) line += v + '\t';
  return line;
}

// One glass as the glass editor writes it: the header, then per block slots
// 1..11 and slot 15, slot s of block b holding the percentage <prefix>b.s.
std::vector<std::string> GlassRecord(const std::vector<std::string>& header, const std::string& blockPrefix) {
  std::vector<std::string> lines{TabEnded(header)};
  for (int b = 1; b <= 3; ++b) {
    std::vector<std::string> values;
    // The text tells where it belongs: prefix "2", block 3, slot 11 gives "23.11". A value read
    // into the wrong glass, block or slot therefore cannot match by chance.
    for (int s = 1; s <= 11; ++s) values.push_back(blockPrefix + std::to_string(b) + "." + std::to_string(s));
    // Left empty because the reader puts the twelfth value of a line in slot 12 while the writer
    // takes it from slot 15; with an empty one the round trip can be compared byte for byte.
    values.push_back("");  // slot 15
    lines.push_back(TabEnded(values));
  }
  return lines;
}

// Joins the records in the order given, which fixes both the table row and the line number each
// glass is expected to have.
std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Points the global project path at a folder of the test's own, where the readers and writers
// called without a folder look for their files. The tables and counts of TORVE2 are global too and
// are not reset here, so a test has to read a file, clear a table or set a count before it relies
// on them.
class GlazingLibs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the path is changed, since TearDown puts it back; otherwise later tests in the
    // same process would go on using this test's folder.
    savedProject_ = TORVE1::ProjectPath;
    TORVE1::ProjectPath = dir_.path().string();
  }
  void TearDown() override { TORVE1::ProjectPath = savedProject_; }
  // Only forms the name and creates nothing. The letter case given here is the one the file gets
  // on disk when a test writes it.
  std::filesystem::path path(const char* name) const { return dir_ / name; }

  testenv::TempDir dir_;

 private:
  std::string savedProject_;
};

// Data type 1 (field 4): an angle table with eleven angles (field 8), which matches the eleven
// filled slots of GlassRecord. Fields 5 to 7 are not used by this type and stay empty.
const std::vector<std::string> kClear = {"Clear_4", "84", "84", "1", "", "", "", "11"};
// Data type 3: fixed solar values in fields 5 to 7 and no angle table. Field 8 is "0" because the
// writer puts a zero there for this type, so the record comes back unchanged.
const std::vector<std::string> kLowE = {"LowE", "84", "4", "3", "76", "11", "12", "0"};

// The round trip goes through the global tables: the reader fills GlassTable and GlassCount, and
// the writer rebuilds the file from them alone. Equal bytes at the end therefore show that nothing
// was lost on either side.
TEST_F(GlazingLibs, GlassFileReadsBackAndWritesTheSameBytes) {
  const std::string file = Crlf(Concat({GlassRecord(kClear, "1"), GlassRecord(kLowE, "2")}));
  writeRaw(path("Glasstp.INP"), file);

  const auto result = TORVE2::ReadGlassTypes();
  EXPECT_TRUE(result.found);
  EXPECT_TRUE(result.problems.empty()) << result.describe();
  // An assertion rather than an expectation, as the checks on rows 1 and 2 mean nothing if the
  // count is wrong.
  ASSERT_EQ(TORVE2::GlassCount, 2);
  using TORVE2::GlassSlotField;
  using TORVE2::GlassTable;
  EXPECT_EQ(GlassTable.at(1, 1), "Clear_4");
  EXPECT_EQ(GlassTable.at(1, 8), "11");
  // All 33 angle values of the first glass are compared, so a shift by one slot or one block
  // shows: block 2, slot 3 must read "12.3".
  for (int b = 1; b <= 3; ++b)
    for (int s = 1; s <= 11; ++s)
      EXPECT_EQ(GlassTable.at(1, GlassSlotField(b, s)), "1" + std::to_string(b) + "." + std::to_string(s));
  EXPECT_EQ(GlassTable.at(1, GlassSlotField(1, 12)), "");
  EXPECT_EQ(GlassTable.at(2, 5), "76");
  EXPECT_EQ(GlassTable.at(2, GlassSlotField(3, 11)), "23.11");

  const auto written = TORVE2::WriteGlassTypes();
  EXPECT_TRUE(written.ok) << written.describe();
  EXPECT_EQ(readRaw(path("Glasstp.INP")), file);
}

TEST_F(GlazingLibs, GlassWriterPutsSlot15TwelfthAndZeroAnglesForNormalIncidence) {
  // Rows left by an earlier test would otherwise mix with the few fields set here; the writer must
  // find the other slots empty.
  TORVE2::GlassTable.clear();
  // The count is set by hand because no file was read; the one record expected below is for this
  // one row.
  TORVE2::GlassCount = 1;
  const std::vector<std::string> header = {"G", "84", "84", "3", "80", "8", "8", "5"};
  // Table fields count from 1 and the vector from 0, so field 1 takes header[0]. Field 8 is given
  // as "5" on purpose, to see it written as "0" for data type 3.
  for (int f = 1; f <= 8; ++f) TORVE2::GlassTable.at(1, f) = header[static_cast<std::size_t>(f - 1)];
  TORVE2::GlassTable.at(1, TORVE2::GlassSlotField(2, 15)) = "x";
  TORVE2::GlassTable.at(1, TORVE2::GlassSlotField(2, 13)) = "never written";
  ASSERT_TRUE(TORVE2::WriteGlassTypes().ok);
  // Eleven TABs are the empty slots 1 to 11. What follows them in each block line is slot 15 and
  // its own TAB, which is where the "x" of block 2 must appear; the text in slot 13 must appear
  // nowhere.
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
  // Blanks alone count as an empty name, so the name is trimmed before it is judged.
  unnamed[0] = "  ";
  // LF line ends, as from another editor, read the same.
  std::string file;
  for (const auto& l : Concat({GlassRecord(kClear, "1"), GlassRecord(unnamed, "3"), GlassRecord(kLowE, "2")}))
    file += l + "\n";
  writeRaw(path("Glasstp.INP"), file);
  const auto result = TORVE2::ReadGlassTypes();
  EXPECT_TRUE(result.problems.empty()) << result.describe();
  ASSERT_EQ(TORVE2::GlassCount, 2);
  // LowE is third in the file but second in the table. The "21.1" below shows that its angle
  // blocks moved up with it and that the "3" blocks of the unnamed glass were skipped along with
  // their header.
  EXPECT_EQ(TORVE2::GlassTable.at(2, 1), "LowE");
  EXPECT_EQ(TORVE2::GlassTable.at(2, TORVE2::GlassSlotField(1, 1)), "21.1");
  // The row after the last glass must be empty, with nothing left of the dropped record or of an
  // earlier read.
  EXPECT_EQ(TORVE2::GlassTable.at(3, 1), "");
  // The reader left the file as it was.
  EXPECT_EQ(readRaw(path("Glasstp.INP")), file);
}

TEST_F(GlazingLibs, DamagedGlassFilesAreReportedWithLineAndStayUsable) {
  // Ends inside the second glass: it keeps its header, the problem names its line.
  auto lines = Concat({GlassRecord(kClear, "1"), GlassRecord(kLowE, "2")});
  lines.resize(7);
  writeRaw(path("Glasstp.INP"), Crlf(lines));
  auto result = TORVE2::ReadGlassTypes();
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0].line, 5);
  EXPECT_EQ(result.describe(),
            "Glasstp.INP line 5: the file ends inside the record of glass \"LowE\" (angle block 3 missing)");
  EXPECT_EQ(TORVE2::GlassCount, 2);
  // The blocks read before the end of the file are kept and the missing one is empty, so the glass
  // remains usable as far as it goes.
  EXPECT_EQ(TORVE2::GlassTable.at(2, TORVE2::GlassSlotField(2, 1)), "22.1");
  EXPECT_EQ(TORVE2::GlassTable.at(2, TORVE2::GlassSlotField(3, 1)), "");

  // 81 glasses: the table takes 80 and says where it stopped; trailing empty
  // lines after 80 glasses are no problem.
  std::vector<std::string> many;
  for (int g = 1; g <= 81; ++g) {
    auto header = kClear;
    header[0] = "G" + std::to_string(g);
    auto rec = GlassRecord(header, "4");
    many.insert(many.end(), rec.begin(), rec.end());
  }
  writeRaw(path("Glasstp.INP"), Crlf(many));
  result = TORVE2::ReadGlassTypes();
  EXPECT_EQ(TORVE2::GlassCount, 80);
  EXPECT_EQ(TORVE2::GlassTable.at(80, 1), "G80");
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0].line, 321);

  // 320 lines are exactly 80 complete records; the empty line added next must not be taken for the
  // start of an 81st.
  many.resize(320);
  many.push_back("");
  writeRaw(path("Glasstp.INP"), Crlf(many));
  result = TORVE2::ReadGlassTypes();
  EXPECT_EQ(TORVE2::GlassCount, 80);
  EXPECT_TRUE(result.problems.empty()) << result.describe();
}

TEST_F(GlazingLibs, MissingFilesLeaveEmptyTablesWithoutProblems) {
  // Counts and a cell are filled beforehand, so the test can tell a reader that clears its table
  // from one that merely returns when there is no file.
  TORVE2::GlassCount = 5;
  TORVE2::GasCount = 5;
  TORVE2::WindowTypeTable.at(4, 1) = "stale";
  // All three readers run while the list is built, before the first pass of the loop; the checks
  // inside look only at their stored results.
  for (const auto& result : {TORVE2::ReadGlassTypes(), TORVE2::ReadGasTypes(), TORVE2::ReadWindowTypes()}) {
    EXPECT_FALSE(result.found) << result.file;
    EXPECT_TRUE(result.problems.empty()) << result.describe();
  }
  EXPECT_EQ(TORVE2::GlassCount, 0);
  EXPECT_EQ(TORVE2::GasCount, 0);
  EXPECT_EQ(TORVE2::WindowTypeTable.at(4, 1), "");
  // A reader that finds no file must not create one.
  EXPECT_TRUE(testenv::namesIn(dir_.path()).empty());
}

// Unlike the glass reader, which drops a nameless record, the gas reader gives an empty line a row
// of its own: three named gases and one empty line make a count of 4, and Krypton sits in row 4.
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
  // Differs from the file read only in the third line, where the empty line has become nine TABs.
  const std::string expected = Crlf({TabEnded({"Air", "0.0241", "7.6E-5", "1.73E-5", "5E-8", "1.292", "-0.0045", "0.71", "0"}),
                                     TabEnded({"Argon", "0.0163", "5E-5", "2.1E-5", "6E-8", "1.7", "-0.006", "0.68", "0"}),
                                     std::string(9, '\t'),
                                     TabEnded({"Krypton", "0.0087", "2.8E-5", "2.3E-5", "6E-8", "3.7", "-0.013", "0.66", "0"})});
  EXPECT_EQ(readRaw(path("gastp.inp")), expected);

  // The gas table takes ten rows. The eleventh line is left out and reported by its number.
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
  // Brings a type to the full width the writer uses. Type 7 already has 21 pieces, while type 3
  // has nine and gains twelve empty ones. The number is index 0, so index n is field n of the
  // table.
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
  // The row is the number at the start of the line, not the position in the file: types 3 and 7
  // fill rows 3 and 7, and the other rows have no name.
  for (int n = 1; n <= 40; ++n)
    EXPECT_EQ(TORVE2::WindowTypeTable.at(n, 1).empty(), n != 3 && n != 7) << n;
  // Pane p has its glass in field 4p - 1 and its flag in 4p, followed by the gap's width and gas
  // in 4p + 1 and 4p + 2. Gap 1 thus has its gas in field 6, and pane 5 ends the row with fields
  // 19 and 20.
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
  // Readers and writers share one signature, so each library can be a row of the table below. The
  // folder is passed explicitly here instead of coming from the project path.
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
      // The copy keeps the name that resolve returned, which need not be spelled like
      // library.file.
      const std::filesystem::path copy = dir_ / source->filename();
      writeRaw(copy, bytes);
      // The read has to come before the write, since the writer takes its content from the table
      // this call fills.
      const auto read = library.read(dir_.path());
      ASSERT_TRUE(read.found);
      EXPECT_TRUE(read.problems.empty()) << read.describe();
      ASSERT_TRUE(library.write(dir_.path()).ok);
      EXPECT_EQ(readRaw(copy), bytes);
      // Removed so that the same library from the next folder, perhaps spelled in another letter
      // case, does not end up beside this copy.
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

// The text with TAB-separated piece `piece` (from 1) of line `line` (from 1)
// replaced by `value`.
std::string WithPiece(const std::string& text, int line, int piece, const std::string& value) {
  std::vector<std::string> lines;
  // Splits the text back into lines. Every line, the last included, must end in CRLF, as Crlf
  // leaves it, because the step to the next line assumes that the pair was found.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  std::string& target = lines.at(static_cast<std::size_t>(line - 1));
  std::size_t begin = 0;
  // Skips piece - 1 TABs, so begin is the first character of the piece; for piece 1 it stays at 0.
  for (int k = 1; k < piece; ++k) begin = target.find('\t', begin) + 1;
  // Replaces up to the next TAB, so the piece must exist and be TAB-ended. In "Air\t0.0241\t"
  // piece 2 begins at 4 and its TAB is at 10, so six characters go. An empty piece has length 0
  // and the value is simply inserted.
  target.replace(begin, target.find('\t', begin) - begin, value);
  return Crlf(lines);
}

// Every value a glass hands on to the engines is checked as it is read: one
// that is no number of its range is kept as written and refused with its
// line and field; the fields its data type does not use are not looked at.
TEST_F(GlazingLibs, GlassValuesTheEnginesCannotTakeAreRefusedWithTheirLineAndField) {
  // Lines 1-4 an angle table of four rows, 5-8 a slab, 9-12 fixed values,
  // 13-16 a spectral glass, 17-20 a switchable one.
  const std::string library = Crlf(Concat({GlassRecord({"Clear_4", "84", "84", "1", "", "", "", "4"}, "1"),
                                           GlassRecord({"Slab_6", "84", "84", "2", "6", "1.52", "21.5", "0"}, "2"),
                                           GlassRecord(kLowE, "3"),
                                           GlassRecord({"Spec_4", "84", "84", "4", "84", "7.6", "7.6", "1"}, "4"),
                                           GlassRecord({"Smart", "84", "16", "5", "38", "12", "14", "0"}, "5")}));
  struct Case {
    int line, piece;
    const char* value;
    const char* refusal;  // nullptr: taken as it is
  };
  const Case cases[] = {
      {9, 5, "NaN", "line 9: glass 3 (LowE), field 5, the solar transmittance (%) \"NaN\" is not a number from 0 to 100"},
      {9, 6, "-", "line 9: glass 3 (LowE), field 6, the front solar reflectance (%) \"-\" is not a number"},
      {9, 7, "100.5", "field 7, the back solar reflectance (%) \"100.5\" is not a number from 0 to 100"},
      {1, 2, "", "line 1: glass 1 (Clear_4), field 2, the front emissivity (%) \"\" is not a number from 0 to 100"},
      {5, 3, "0.5", "line 5: glass 2 (Slab_6), field 3, the back emissivity (%) \"0.5\" is not a number from 1 to 100"},
      {9, 4, "3.5", "field 4, the data type \"3.5\" is not a whole number from 1 to 5"},
      {1, 8, "12", "line 1: glass 1 (Clear_4), field 8, the number of angles \"12\" is not a whole number from 2 to 11"},
      {1, 8, "1", "the number of angles \"1\" is not a whole number from 2 to 11"},
      {3, 3, "Inf", "line 3: glass 1 (Clear_4), angle block 2 field 3, the front reflectance (%) at angle row 3 \"Inf\""},
      {4, 4, "-1", "line 4: glass 1 (Clear_4), angle block 3 field 4, the back reflectance (%) at angle row 4 \"-1\""},
      {5, 5, "1e308", "line 5: glass 2 (Slab_6), field 5, the thickness (mm) \"1e308\" is not a number from 0.01 to 100"},
      {5, 6, "2147483648", "field 6, the refractive index \"2147483648\" is not a number from 1 to 9999.99"},
      {5, 7, "21,5", "field 7, the extinction coefficient (1/m) \"21,5\" is not a number from 1 to 9999.99"},
      {13, 8, "2", "line 13: glass 4 (Spec_4), field 8, the spectral-data setting \"2\" is not a whole number from 0 to 1"},
      // Not handed on: angle rows beyond the count, the shown values of a
      // spectral or switchable glass, field 8 of fixed values and of a slab.
      {3, 5, "NaN", nullptr},
      {1, 5, "NaN", nullptr},
      {13, 5, "NaN", nullptr},
      {17, 6, "Inf", nullptr},
      {9, 8, "NaN", nullptr},
      {5, 8, "-", nullptr},
  };
  writeRaw(path("Glasstp.INP"), library);
  // The undamaged library must read without a problem first; only then can a refusal below be put
  // down to the one piece changed.
  const auto sound = TORVE2::ReadGlassTypes();
  ASSERT_TRUE(sound.problems.empty()) << sound.describe();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + "." + std::to_string(c.piece) + " := " + c.value);
    // Each case starts again from the sound library, so the damages do not add up.
    const std::string damaged = WithPiece(library, c.line, c.piece, c.value);
    writeRaw(path("Glasstp.INP"), damaged);
    const auto result = TORVE2::ReadGlassTypes();
    EXPECT_EQ(TORVE2::GlassCount, 5) << "every glass stays in the table";
    const auto refusals = result.refusals();
    if (!c.refusal) {
      // Looks at all problems, not only at the refusals, so a mere remark about an unused field
      // would fail here too.
      EXPECT_TRUE(result.problems.empty()) << result.describe();
      continue;
    }
    // Exactly one refusal: a single bad value must not lead to further ones in the same glass.
    ASSERT_EQ(refusals.size(), 1u) << result.describe();
    EXPECT_NE(refusals[0].find(c.refusal), std::string::npos) << refusals[0];
    // rfind with position 0 matches only at the very start. A refusal begins with the full path,
    // whereas describe() gives the bare file name.
    EXPECT_EQ(refusals[0].rfind(path("Glasstp.INP").string(), 0), 0u) << "named with the file's path";
    EXPECT_EQ(readRaw(path("Glasstp.INP")), damaged) << "the reader changes nothing";
  }
}

TEST_F(GlazingLibs, GasAndWindowTypeValuesTheEnginesCannotTakeAreRefusedWithTheirLineAndField) {
  const std::string gases = Crlf({TabEnded({"Air", "0.0241", "7.6E-5", "1.73E-5", "5E-8", "1.292", "-0.0045", "0.71", "0"}),
                                  TabEnded({"Argon", "0.0163", "5E-5", "2.1E-5", "6E-8", "1.7", "-0.006", "0.68", "0"})});
  auto typeLine = [](std::vector<std::string> fields) {
    fields.resize(21);
    return TabEnded(fields);
  };
  const std::string types = Crlf({typeLine({"1", "Double", "2", "Clear_4", "No", "12", "Argon", "LowE", "No"}),
                                  typeLine({"2", "Single", "1", "Clear_4", "No"})});
  struct Case {
    const char* file;
    int line, piece;
    const char* value;
    const char* refusal;  // nullptr: no refusal
  };
  // For gases the piece is the field number; for window types piece 1 is the type number, so piece
  // 6 is field 5. The change per degree counts from 0 C: density 1.292 with -1 gives 1.292 - 150 =
  // -148.708 at 150 C, and conductivity 0.0163 with 0.001 gives 0.0163 - 0.12 = -0.1037 at -120 C.
  // A change of -0.008 passes, as 1.292 - 1.2 = 0.092 is still above 0. The value 1e-60 is refused
  // although a double can hold it; in single precision it is 0.
  const Case cases[] = {
      {"Gastp.INP", 1, 2, "NaN",
       "line 1: gas 1 (Air), field 2, the conductivity k (W/m,K) \"NaN\" is not a number above 0 and at most 1000000"},
      {"Gastp.INP", 2, 2, "0", "line 2: gas 2 (Argon), field 2, the conductivity k (W/m,K) \"0\" is not a number above 0"},
      {"Gastp.INP", 2, 4, "2147483648", "field 4, the viscosity u (Kg/m,s) \"2147483648\" is not a number above 0"},
      {"Gastp.INP", 1, 6, "1e-60", "field 6, the density r (Kg/m3) \"1e-60\" is not a number above 0"},
      {"Gastp.INP", 1, 8, "-", "field 8, the Prandtl number p \"-\" is not a number above 0"},
      {"Gastp.INP", 1, 3, "1e308", "line 1: gas 1 (Air), field 3, its change per degree dC/dT \"1e308\" is not a number from -1000000 to 1000000"},
      {"Gastp.INP", 2, 9, "", "field 9, its change per degree dP/dT \"\" is not a number from -1000000 to 1000000"},
      {"Gastp.INP", 1, 1, "Dry air", "line 1: gas 1 (Dry air), field 1, the name \"Dry air\", must be one word"},
      {"Gastp.INP", 1, 7, "-0.008", nullptr},  // a change per degree may be negative
      // ... but the property it forms must stay above 0 over the gap temperatures the engines take
      {"Gastp.INP", 1, 7, "-1", "line 1: gas 1 (Air), fields 6 and 7, the density r (Kg/m3) with its change per degree is -148.708 at 150 C; it must be above 0 from -120 to 150 C"},
      {"Gastp.INP", 2, 3, "0.001", "line 2: gas 2 (Argon), fields 2 and 3, the conductivity k (W/m,K) with its change per degree is -0.103700005 at -120 C"},
      {"Wndtp.LIB", 1, 6, "NaN", "line 1: window type 1 (Double), field 5, the width of gap 1 (mm) \"NaN\" is not a number from 0.1 to 1000"},
      {"Wndtp.LIB", 1, 6, "0", "the width of gap 1 (mm) \"0\" is not a number from 0.1 to 1000"},
      {"Wndtp.LIB", 1, 6, "2147483648", "the width of gap 1 (mm) \"2147483648\""},
      {"Wndtp.LIB", 2, 3, "2.5", "line 2: window type 2 (Single), field 2, the number of panes \"2.5\" is not a whole number from 1 to 5"},
      {"Wndtp.LIB", 2, 3, "-", "the number of panes \"-\" is not a whole number from 1 to 5"},
      {"Wndtp.LIB", 2, 6, "NaN", nullptr},  // a single pane has no gap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.line) + "." + std::to_string(c.piece) + " := " + c.value);
    const bool gas = std::string(c.file) == "Gastp.INP";
    // Both files are written anew in each round and only the one under test is damaged, so nothing
    // remains from the case before.
    writeRaw(path("Gastp.INP"), gas ? WithPiece(gases, c.line, c.piece, c.value) : gases);
    writeRaw(path("Wndtp.LIB"), gas ? types : WithPiece(types, c.line, c.piece, c.value));
    const auto result = gas ? TORVE2::ReadGasTypes() : TORVE2::ReadWindowTypes();
    if (gas) {
      EXPECT_EQ(TORVE2::GasCount, 2) << "every gas stays in the table";
    }
    if (!c.refusal) {
      EXPECT_TRUE(result.problems.empty()) << result.describe();
      continue;
    }
    const auto refusals = result.refusals();
    ASSERT_EQ(refusals.size(), 1u) << result.describe();
    EXPECT_NE(refusals[0].find(c.refusal), std::string::npos) << refusals[0];
  }

  // A type without panes is read and reported, not refused: Wndw.Lib takes
  // it and stops the run there with its own message.
  writeRaw(path("Wndtp.LIB"), WithPiece(types, 2, 3, "0"));
  const auto paneless = TORVE2::ReadWindowTypes();
  ASSERT_EQ(paneless.problems.size(), 1u);
  // A problem and a refusal are different things: this one is listed for the user, yet refuses()
  // stays false.
  EXPECT_FALSE(paneless.refuses()) << paneless.describe();
}

TEST_F(GlazingLibs, LayerNameUnusedLooksOnlyAtThePanesOrGapsOfTheSavedFile) {
  // Type 1 has two panes, so fields 3 to 8 count: Clear_4, the gap with Argon, and LowE. The 16
  // and Krypton after them would be a second gap, which a double glazing does not have. Type 2
  // uses Argon as the name of a glass, to keep the two kinds apart.
  writeRaw(path("Wndtp.LIB"), Crlf({"1\tDouble\t2\tClear_4\tNo\t12\tArgon\tLowE\tNo\t16\tKrypton",
                                    "2\tSingle\t1\tArgon\tNo"}));
  // Kind 1 looks for the name among the glasses of the panes, kind 2 among the gases of the gaps.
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
  // The search leaves its mark in the global PaneCount: the last type in the file is the single
  // pane, hence 1.
  EXPECT_EQ(TORVE2::PaneCount, 1);

  // Unsaved edits in the table are not seen: the file is read again.
  TORVE2::WindowTypeTable.at(9, 1) = "Unsaved";
  // With its name, pane count and first glass, row 9 would be a complete single-pane type using
  // Float if the table were searched.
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
  // Starts in another column, so that the check on Col() shows the function moved to column 0 and
  // stayed there.
  grid.setCol(2);
  int moves = 0;
  QObject::connect(&grid, &FlexGrid::RowColChange, [&] { ++moves; });
  TORVE2::FillAngleColumn(grid, 4);
  EXPECT_EQ(grid.Col(), 0);
  const char* expected[] = {" 0", " 30", " 60", " 90"};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(grid.TextMatrix(k, 0).toStdString(), expected[k - 1]);
  // Row 0 is the heading and four angles take rows 1 to 4; the row after them must stay untouched.
  EXPECT_EQ(grid.TextMatrix(5, 0), "");
  EXPECT_GT(moves, 0);  // the moves are visible: no busy mark
  EXPECT_EQ(grid.Tag(), "");

  TORVE2::FillAngleColumn(grid, 1);
  EXPECT_EQ(grid.TextMatrix(1, 0), "??");

  // A grid with fewer rows than angles: the missing rows are skipped and no
  // other cell is overwritten.
  FlexGrid small;
  // Three rows leave only rows 1 and 2 for the eleven angles. If the later ones were forced into
  // the last row, it would end up as " 90" instead of " 9".
  small.setRows(3);
  small.setCols(2);
  TORVE2::FillAngleColumn(small, 11);
  EXPECT_EQ(small.TextMatrix(1, 0), " 0");
  EXPECT_EQ(small.TextMatrix(2, 0), " 9");
}

}  // namespace
