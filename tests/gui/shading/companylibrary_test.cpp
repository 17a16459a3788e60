// Company shading libraries without the forms: the conversion of export
// rows, the supplier entries of ProgramText.Dat, the import and the removal.
#include "shading/companylibrary.h"

#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "platform/cp1252.h"
#include "platform/textfile.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace CompanyLibrary;

namespace {

// Tests the company library code without a window, from single export rows up to whole imports and
// removals on disk. The first groups work on strings: a row becomes a product line, then a library
// line, and supplier entries are handled as lists of lines. The later group builds a temporary
// tree with export, project and ZIZOZAR folders and points the program's paths at it. An import
// there reads the exports, settles a supplier number and writes the record file and the library;
// refusals are proved by comparing all files before and after.
const fs::path kFixture = fs::path(CORVANE_FIXTURES) / "company";

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// A tab is written only once the text is no longer empty, so the first cell must not be empty or
// the columns after it would shift.
std::string row(std::initializer_list<const char*> cells) {
  std::string out;
  for (const char* c : cells) out += std::string(out.empty() ? "" : "\t") + c;
  return out;
}

// The product line of a row given from its column 2 on; empty for none.
std::string converted(const std::string& fromColumn2, int position, int kind, int& count) {
  std::string file;
  WriteProductRecord(fromColumn2, position, kind, count, file);
  // Nothing written means the kind is not imported. Returning here also keeps size() - 2 below
  // from wrapping round on an empty string.
  if (file.empty()) return {};
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  return file.substr(0, file.size() - 2);
}

TEST(CompanyRowConversion, ProductLinesOfEveryMember) {
  // Columns are counted as in the export sheet. The row starts at column 2, the kind, so column 6
  // is its fifth cell.
  struct Case {
    const char* what;
    int position;
    std::string fromColumn2;
    std::string expected;
  };
  // For the exterior awning, columns 6 to 9 are 20, 5, 30 and 85. The line gets 20 - 5 = 15, then
  // 30, 100 - 15 - 30 = 55, 100 - 85 = 15 and 85, and the whole group is written twice. For the
  // exterior screen the share of holes, 5, is also taken off the remainder: 100 - 5 - 9 - 20 = 66.
  // Empty cells are copied empty but count as 0 in the sums.
  const std::vector<Case> cases = {
      {"exterior awning", 1, row({"1", "N", "", "", "20", "5", "30", "85"}),
       " 1 ,1, 1 ,2,2,'N',16,15,0,30,0,55,0,15,85,15,0,30,0,55,0,15,85"},
      {"exterior facade blind: slat values", 1, row({"3", "F 80", "80", "72", "", "", "55", "90"}),
       " 3 ,1, 1 ,1,2,'F 80',20,0,80,72,0,0,0,55,0,45,0,10,90,0,0,55,0,45,0,10,90"},
      {"exterior screen: share of holes first", 1, row({"5", "S", "", "", "14", "5", "20", "85"}),
       " 5 ,1, 1 ,2,2,'S',20,5,0,0,0,9,0,20,0,66,0,15,85,9,0,20,0,66,0,15,85"},
      {"exterior PV awning: transmittance copied", 1, row({"6", "PV", "", "", "10", "", "70", "90"}),
       " 6 ,1, 1 ,2,2,'PV',16,10,0,70,0,20,0,10,90,10,0,70,0,20,0,10,90"},
      {"exterior kind 6 without c6 and c8", 1, row({"6", "PV", "", "", "", "", "", "90"}),
       " 6 ,1, 1 ,2,2,'PV',16,,0,,0,100,0,10,90,,0,,0,100,0,10,90"},
      {"c7 above c6: a minus sign", 1, row({"1", "N", "", "", "5", "10", "30", "85"}),
       " 1 ,1, 1 ,2,2,'N',16,-5,0,30,0,75,0,15,85,-5,0,30,0,75,0,15,85"},
      {"a unit after the number: copied whole, computed from the number", 1,
       row({"7", "J", "", "", "0", "", "45 %", "90"}),
       " 7 ,1, 1 ,2,2,'J',16,0,0,45 %,0,55,0,10,90,0,0,45 %,0,55,0,10,90"},
      {"extra columns join the last cell", 1, row({"1", "N", "", "", "20", "5", "30", "85", "x"}),
       " 1 ,1, 1 ,2,2,'N',16,15,0,30,0,55,0,15,85\tx,15,0,30,0,55,0,15,85\tx"},
      {"a name holding an apostrophe stands without apostrophes", 1,
       row({"2", "Rio's", "", "", "12", "2", "40", "90"}),
       " 2 ,1, 1 ,2,2,Rio's,16,10,0,40,0,50,0,10,90,10,0,40,0,50,0,10,90"},
      {"between the panes venetian blind", 2,
       row({"3", "Mellanpersienn", "16", "14", "20", "7.5", "40", "10", "84", "0", "20", "7.5", "40", "10", "84", "0"}),
       " 3 ,2, 1 ,1,2,'Mellanpersienn',20, 0,16,14,0,7.5, 12.5,10, 30, 40,0, 16,84,7.5, 12.5,10, 30, 40,0, 16,84"},
      {"interior screen: derived values keep their blank", 3,
       row({"5", "R", "", "", "20", "7.5", "30", "5", "90", "0", "10", "2", "35", "3", "86", "1"}),
       " 5 ,3, 1 ,2,2,'R',16,7.5, 12.5,5, 25, 50,0, 10,90,2, 8,3, 32, 55,1, 13,86"},
  };
  for (const auto& c : cases) {
    int count = 0;
    // The kind is the number in front of the first tab, so the argument agrees with the row's own
    // first cell.
    const int kind = std::stoi(c.fromColumn2.substr(0, c.fromColumn2.find('\t')));
    // Rows for positions 2 and 3 carry separate cells for each side. In the interior screen the
    // first side gives 20 - 7.5 = 12.5, 30 - 5 = 25 and 100 - 20 - 30 = 50; the second gives 8, 32
    // and 55. Derived numbers are written with a leading blank there and copied cells without one,
    // so the comparison depends on the blanks.
    EXPECT_EQ(converted(c.fromColumn2, c.position, kind, count), c.expected) << c.what;
    EXPECT_EQ(count, 1) << c.what;
  }
}

TEST(CompanyRowConversion, KindsNotImportedWriteNothingAndTakeNoNumber) {
  // Starting at 4 shows that skipped rows use up no number: the count is still 4 after them, and
  // the next accepted row becomes 5.
  int count = 4;
  const std::string exterior8 = row({"8", "P", "", "", "10", "", "45", "90"});
  EXPECT_TRUE(converted(exterior8, 1, 8, count).empty());
  // The kind argument decides, not the 6 in the row's first cell. Kind 8 is refused in position 1
  // only; the full import below writes it for positions 2 and 3.
  for (int position : {2, 3})
    for (int kind : {1, 2, 4, 6, 7, 9})
      EXPECT_TRUE(converted(row({"6", "R", "", "", "5", "0", "50", "0", "90", "0"}), position, kind, count).empty());
  EXPECT_EQ(count, 4);
  EXPECT_EQ(converted(row({"1", "N", "", "", "20", "5", "30", "85"}), 1, 1, count).substr(0, 10), " 1 ,1, 5 ,");
}

TEST(CompanyRowConversion, LibraryLineTakesTheProductNumber) {
  // The running number is replaced by supplier * 1000 + number, so product 1 of supplier 3 is 3001
  // and product 12 of supplier 42 is 42012. Blanks move in the first fields, and the rest of the
  // line is copied unchanged.
  EXPECT_EQ(LibraryLine(" 1 ,1, 1 ,2,2,'N',16,15,0", 3001), "1 , 1, 3001, 2,2,'N',16,15,0");
  EXPECT_EQ(LibraryLine(" 5 ,3, 12 ,2,2,'R',16,7.5, 12.5", 42012), "5 , 3, 42012, 2,2,'R',16,7.5, 12.5");
}

TEST(CompanyRowConversion, CellsThatWouldSpoilTheLineAreNamed) {
  // A decimal comma in a value cell, a comma in the name, a spreadsheet error.
  const auto problems = RowProblems(row({"1", "Sol, AB", "", "", "12,5", "#N/A", "30", "85"}), 1, 1);
  // Every faulty cell is reported, not just the first, and with its sheet column: the name is
  // column 3 although it is the second cell of the row.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].column, 3);
  EXPECT_EQ(problems[1].column, 6);
  EXPECT_EQ(problems[2].column, 7);
  EXPECT_NE(problems[1].reason.find("kommatecken"), std::string::npos);
  // Cells the kind does not use, empty cells and numbers with units pass.
  EXPECT_TRUE(RowProblems(row({"3", "F", "80", "72", "x,y", "#N/A", "55 %", ""}), 1, 3).empty());
  // Exterior kind 8 is not imported, so a decimal comma in its cells does no harm and is not
  // reported.
  EXPECT_TRUE(RowProblems(row({"8", "P", "", "", "1,5"}), 1, 8).empty());
  // Numbers a single-precision library line cannot hold are named with the range.
  const auto huge = RowProblems(row({"1", "Sol AB", "", "", "11e104", "-1.1E+105", "1E+30", "85"}), 1, 1);
  // 11e104 and -1.1E+105 are outside the range in either direction, while 1E+30 in column 8
  // passes, so the limit itself is allowed.
  ASSERT_EQ(huge.size(), 2u);
  EXPECT_EQ(huge[0].column, 6);
  EXPECT_EQ(huge[1].column, 7);
  EXPECT_NE(huge[0].reason.find("1E+30"), std::string::npos);
}

TEST(CompanySupplierDetails, FieldsAndTheHomePageWithCommas) {
  // The first five commas separate fields and the home page takes all that follows, so an address
  // may hold commas. The count in front keeps its leading blank.
  const auto d = SupplierDetailsOf(" 5,Sol AB,Gatan 1,011-1,info@sol.example,www.sol.example/a,b,c");
  EXPECT_EQ(d.second, " 5");
  EXPECT_EQ(d.name, "Sol AB");
  EXPECT_EQ(d.address, "Gatan 1");
  EXPECT_EQ(d.phone, "011-1");
  EXPECT_EQ(d.email, "info@sol.example");
  EXPECT_EQ(d.homePage, "www.sol.example/a,b,c");
  // A field counts only when a comma follows it, so an e-mail address at the very end is read as
  // empty.
  const auto last = SupplierDetailsOf(" 5,Sol AB,Gatan 1,011-1,info@sol.example");
  EXPECT_EQ(last.email, "");
  EXPECT_EQ(last.homePage, "");
}

// ---- Supplier entries ------------------------------------------------------------

TEST(CompanyRegistration, TheNewNumberAndWhereItsEntryStands) {
  struct Case {
    std::vector<std::string> lines;
    int supplier;
    std::size_t at;  // index of the new entry
  };
  const std::vector<Case> cases = {
      {{"1,x", "1001, 3,A", "1002, 1,B", "1004, 2,D", "1100,end"}, 3, 3},
      {{"1001, 3,A", "1002, 1,B", "1003, 2,C", "1100,end"}, 4, 3},
      {{"9,x", "1001, 3,A", "1002, 1,B"}, 3, 3},
      {{"1000,x", "1001, 3,A"}, 2, 2},
      {{"500,x", "1002, 1,B"}, 1, 1},
      {{}, 1, 0},
  };
  for (const auto& c : cases) {
    const Registration r = RegisterCompany(c.lines, 7, "Ny AB,Gata,Tel,Post,Sida");
    EXPECT_EQ(r.supplierNumber, c.supplier);
    // The length is asserted first because the next line indexes with c.at, which may be the last
    // element.
    ASSERT_EQ(r.lines.size(), c.lines.size() + 1);
    EXPECT_EQ(r.lines[c.at], std::to_string(1000 + c.supplier) + ", 7,Ny AB,Gata,Tel,Post,Sida");
  }
}

TEST(CompanyRegistration, AHundredthSupplierIsRefused) {
  // Entries 1001 to 1099 use up the whole range. 1100 belongs to another part of the file, so the
  // number cannot simply go on counting.
  std::vector<std::string> lines;
  for (int n = 1; n <= 99; ++n) lines.push_back(std::to_string(1000 + n) + ", 1,Firma " + std::to_string(n));
  lines.push_back("1100,end");
  const Registration r = RegisterCompany(lines, 1, "Ny AB,,,,");
  // Supplier number 0 stands for none given; the reason is in problem.
  EXPECT_EQ(r.supplierNumber, 0);
  EXPECT_NE(r.problem.find("99"), std::string::npos);
}

TEST(CompanyRegistration, NamesNumbersAndSharedLibraries) {
  const std::vector<std::string> lines = {"1001, 3,Sol AB,x", "1002, 1,sol ab,x", "1003, 2,Sol AB,x", "1100, 1,Sol AB,x",
                                          "1004, 2,Kort"};
  EXPECT_EQ(SupplierNumberOf(lines, "Sol AB"), 3);  // the last entry of the name
  // Names are compared with their letter case, so sol ab is a company of its own with number 2,
  // and SOL AB is unknown.
  EXPECT_EQ(SupplierNumberOf(lines, "sol ab"), 2);
  EXPECT_EQ(SupplierNumberOf(lines, "SOL AB"), 0);
  EXPECT_EQ(EntryCompanyName("1004, 2,Kort"), "");  // no comma after the name
  // Entry 1100 is not a supplier and is left out, while 1004 appears with an empty name because no
  // comma closes it.
  EXPECT_EQ(CompanyNames(lines), (std::vector<std::string>{"Sol AB", "sol ab", "Sol AB", ""}));
  // "SOL_AB" would write the library of "Sol AB".
  EXPECT_EQ(LibraryTakenBy(lines, "SOL_AB").value_or(""), "Sol AB");
  // A company's own entry does not count as someone else holding the library, otherwise no
  // reimport could go through.
  EXPECT_FALSE(LibraryTakenBy({"1001, 3,Sol AB,x"}, "Sol AB"));
}

// ---- Import and removal ---------------------------------------------------------

class CompanyImportTest : public ::testing::Test {
 protected:
  // Can be run again by hand, as RefusalsWriteNothing does, but only after the folders are
  // removed: copy_file throws if its target already exists.
  void SetUp() override {
    exports_ = dir_ / "Export Åby";
    fs::create_directories(exports_);
    for (const auto& e : fs::directory_iterator(kFixture))
      if (e.path().extension() == ".txt") fs::copy_file(e.path(), exports_ / e.path().filename());
    project_ = dir_ / "PROJECT" / "shade";
    fs::create_directories(project_);
    fs::create_directories(dir_ / "ZIZOZAR");
    TORVE1::ProjectPath = project_.string() + "/";
    TORVE1::LibraryPath = (dir_ / "ZIZOZAR").string();
    // Serves as a marker. A new registration and a removal delete this file, a reimport leaves it.
    testenv::writeRaw(project_ / "Corvane.LIB", "1 , 1, 1001, 2,2,'x',16\r\n");
  }
  void writeProgramText(const std::vector<std::string>& lines) {
    testenv::writeRaw(programText(), platform::joinLinesCrlf(lines));
  }
  fs::path programText() const { return dir_ / "ZIZOZAR" / "ProgramText.Dat"; }
  fs::path library() const { return project_ / "Shades_Solskydd_Åby_AB.Lib"; }
  // The files of the three folders, to show that nothing was written.
  std::vector<std::string> everything() const {
    // Pairs each file name with its content, so comparing two snapshots reveals added, missing and
    // altered files alike.
    std::vector<std::string> out;
    for (const fs::path& folder : {exports_, project_, dir_ / "ZIZOZAR"})
      for (const auto& name : testenv::namesIn(folder)) out.push_back(name + "=" + testenv::readRaw(folder / name));
    return out;
  }

  testenv::TempDir dir_;
  fs::path exports_;
  fs::path project_;
};

TEST_F(CompanyImportTest, ANewCompanyGetsTheFirstFreeNumber) {
  writeProgramText({"1,www.example.org", "1001, 3,Alfa", "1002, 1,Beta", "1004, 2,Delta", "1100,Slut"});
  const ImportOutcome r = ImportCompany(exports_);
  ASSERT_TRUE(r.imported) << (r.problems.empty() ? "" : r.problems[0]);
  EXPECT_FALSE(r.reimport);
  EXPECT_EQ(r.supplierNumber, 3);
  EXPECT_EQ(r.productCount, 12);

  const std::string header = "Solskydd \xC5" "by AB,Storgatan 1  611 00 \xC5" "by,0155-12 34 56,"
                             "info@solskydd-aby.example,www.solskydd-aby.example/produkter?sida=1,2,3";
  EXPECT_EQ(testenv::readLines(programText()),
            (std::vector<std::string>{"1,www.example.org", "1001, 3,Alfa", "1002, 1,Beta", "1003, 12," + header,
                                      "1004, 2,Delta", "1100,Slut"}));
  // readLines gives the lines without their endings, so the raw bytes are searched to see that the
  // inserted entry follows a CRLF.
  EXPECT_NE(testenv::readRaw(programText()).find("Beta\r\n1003"), std::string::npos);

  // The record file beside the exports: the header and the running numbers.
  EXPECT_EQ(r.recordFile, exports_ / "SolskyddAby.dat");
  const auto record = testenv::readLines(r.recordFile);
  ASSERT_EQ(record.size(), 13u);
  EXPECT_EQ(record[0], header);
  EXPECT_EQ(record[1], " 1 ,1, 1 ,2,2,'N',16,15,0,30,0,55,0,15,85,15,0,30,0,55,0,15,85");
  EXPECT_TRUE(startsWith(record[7], " 7 ,1, 7 ,2,2,'Jalusi',16,0,"));
  EXPECT_TRUE(startsWith(record[8], " 3 ,2, 8 ,1,2,'Mellanpersienn',20, 0,16,14,0,7.5, 12.5,"));
  EXPECT_TRUE(startsWith(record[10], " 8 ,2, 10 ,2,2,'Pliss\xE9 mellan',16,"));
  EXPECT_TRUE(startsWith(record[11], " 5 ,3, 11 ,2,2,'Rullgardin vit',16,7.5, 12.5,"));
  EXPECT_TRUE(startsWith(record[12], " 8 ,3, 12 ,2,2,'Pliss\xE9 inne',16,"));

  // The library: every record numbered 3001 ..., the Swedish letters in
  // the file's name and the product names as Windows-1252.
  EXPECT_EQ(r.library, library());
  // The library has no header, so index 0 holds product 3001 and index 3 holds 3004.
  const auto lines = testenv::readLines(library());
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "1 , 1, 3001, 2,2,'N',16,15,0,30,0,55,0,15,85,15,0,30,0,55,0,15,85");
  EXPECT_TRUE(startsWith(lines[3], "4 , 1, 3004, 1,2,'Lamellsk\xE4rm',20,0,100,90,0,"));
  EXPECT_TRUE(startsWith(lines[11], "8 , 3, 3012, 2,2,"));
  EXPECT_FALSE(fs::exists(project_ / "Corvane.LIB"));

  // The supplier table reads the new company and its library.
  ASSERT_TRUE(Shade::ReadSupplierList());
  EXPECT_EQ(Shade::SupplierName(3), "Solskydd \xC5" "by AB");
  int kind = 4;
  Shade::ShadeTypeList list;
  ASSERT_TRUE(Shade::SelectSupplierLibrary("", 3004));
  ASSERT_TRUE(Shade::ReadShadeTypes(kind, 1, list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Id, 3004);
  EXPECT_EQ(list[0].Geometry[1], 100.0f);
}

TEST_F(CompanyImportTest, AReimportKeepsItsNumberAndEntry) {
  // Two entries bear the company's name. The later one, 1007, decides the number, so the products
  // become 7001 and up.
  writeProgramText({"1001, 3,Alfa", "1005, 4,Solskydd \xC5" "by AB,old,,,", "1007, 2,Solskydd \xC5" "by AB,later,,,"});
  testenv::writeRaw(library(), "old library\r\n");
  const std::string before = testenv::readRaw(programText());
  const ImportOutcome r = ImportCompany(exports_);
  ASSERT_TRUE(r.imported);
  EXPECT_TRUE(r.reimport);
  EXPECT_EQ(r.supplierNumber, 7);  // the later of two entries of the name
  // The entry is kept byte for byte on a reimport, including its old product count and contact
  // details.
  EXPECT_EQ(testenv::readRaw(programText()), before);
  EXPECT_TRUE(fs::exists(project_ / "Corvane.LIB"));
  const auto lines = testenv::readLines(library());
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0].substr(0, 12), "1 , 1, 7001,");
  // The exact list of names also shows that replacing the library leaves no temporary file behind.
  EXPECT_EQ(testenv::namesIn(project_), (std::vector<std::string>{"Corvane.LIB", "Shades_Solskydd_Åby_AB.Lib"}));
}

TEST_F(CompanyImportTest, AnEntryWithoutItsLibraryIsImportedUnderItsNumber) {
  // An entry without a library is neither a new company nor a conflict: its number 2 is used and
  // no second entry is added.
  writeProgramText({"1001, 3,Alfa", "1002, 4,Solskydd \xC5" "by AB,,,,"});
  const ImportOutcome r = ImportCompany(exports_);
  ASSERT_TRUE(r.imported);
  EXPECT_EQ(r.supplierNumber, 2);
  EXPECT_EQ(testenv::readLines(programText()).size(), 2u);  // no second entry of the name
  EXPECT_EQ(testenv::readLines(library())[0].substr(0, 12), "1 , 1, 2001,");
}

TEST_F(CompanyImportTest, ALibraryWithoutAnEntryStopsTheImport) {
  writeProgramText({"1001, 3,Alfa", "1002, 4,solskydd \xE5" "by ab,,,,"});  // case differs: not the company
  // The library is written here in lower case, and the import must still recognise it as the file
  // it would create.
  testenv::writeRaw(project_ / "shades_solskydd_åby_ab.lib", "old library\r\n");
  const auto before = everything();
  const ImportOutcome r = ImportCompany(exports_);
  EXPECT_FALSE(r.imported);
  ASSERT_FALSE(r.problems.empty());
  // The library belongs to the other spelling's entry.
  EXPECT_NE(r.problems[0].find("tillhör redan"), std::string::npos) << r.problems[0];
  EXPECT_EQ(everything(), before);

  // Now no entry claims the library at all. Its owner cannot be determined, so the import stops
  // with another message and does not overwrite it.
  writeProgramText({"1001, 3,Alfa"});
  const auto alone = everything();
  const ImportOutcome again = ImportCompany(exports_);
  EXPECT_FALSE(again.imported);
  ASSERT_EQ(again.problems.size(), 1u);
  EXPECT_EQ(again.problems[0], "Det gick inte att bestämma ID-nummer för företaget Solskydd Åby AB");
  EXPECT_EQ(everything(), alone);
}

TEST_F(CompanyImportTest, RefusalsWriteNothing) {
  // An empty content removes the named export file, and an empty programText removes
  // ProgramText.Dat.
  struct Case {
    const char* what;
    std::string file;     // export file changed, empty for none
    std::string content;  // its new content
    std::vector<std::string> programText;
    std::string expected;  // words of the first problem
  };
  const std::string rubrik = testenv::readRaw(kFixture / "Rubrik.txt");
  const auto withName = [&](const std::string& name) {
    std::string r = rubrik;
    // The name is 15 bytes long here because the file holds its Swedish letter as a single
    // Windows-1252 byte; in UTF-8 it would be 16.
    r.replace(r.find("Solskydd \xC5" "by AB"), 15, name);
    return r;
  };
  const std::vector<std::string> normal = {"1001, 3,Alfa,,,,"};
  std::vector<std::string> full;
  for (int n = 1; n <= 99; ++n) full.push_back(std::to_string(1000 + n) + ", 1,Firma " + std::to_string(n));
  const std::vector<Case> cases = {
      {"a decimal comma", "Yttre.txt", "SOLSKYDD\r\n1\t1\tN\t\t\t20,5\t5\t30\t85\r\n", normal,
       "Yttre.txt, rad 2, kolumn 6"},
      {"a kind that is no whole number", "Invändiga.txt", "SOLSKYDD\r\nx\tx\r\n1\t3.5\tR\r\n", normal,
       "Invändiga.txt, rad 3, kolumn 2"},
      {"no marker row", "Mellanliggande.txt", "Mellanliggande\r\n1\t3\tM\r\n", normal, "SOLAR SHADING"},
      {"a missing export file", "Rubrik.txt", "", normal, "Rubrik.txt finns inte"},
      {"a comma in the address", "Rubrik.txt", [&] {
         std::string r = rubrik;
         r.replace(r.find("Storgatan 1 "), 12, "Storgatan 1,");
         return r;
       }(), normal, "Rubrik.txt, rad 4, kolumn 2"},
      {"a name leading out of the project", "Rubrik.txt", withName("../../hem/x"), normal, "biblioteksfil"},
      {"a record name leading out of the folder", "Rubrik.txt", [&] {
         std::string r = rubrik;
         r.replace(r.find("SolskyddAby"), 11, "../utanför");
         return r;
       }(), normal, "Företagsfilen"},
      {"the library of another supplier", "Rubrik.txt", withName("ALFA"), normal, "tillhör redan"},
      {"every supplier number taken", "", "", full, "1 till 99"},
      {"no ProgramText.Dat", "", "", {}, "ProgramText.Dat kan inte öppnas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh tree, so a file spoiled for one case cannot cause the refusal
    // expected in the next.
    for (const char* folder : {"Export Åby", "PROJECT", "ZIZOZAR"}) fs::remove_all(dir_ / folder);
    SetUp();
    if (!c.file.empty()) {
      if (c.content.empty()) fs::remove(exports_ / c.file);
      else testenv::writeRaw(exports_ / c.file, c.content);
    }
    if (!c.programText.empty()) writeProgramText(c.programText);
    else fs::remove(programText());
    // ALFA is not the company Alfa, since case counts in names, yet both lead to the same library
    // file. That clash is what this case needs.
    if (std::string(c.what) == "the library of another supplier") testenv::writeRaw(project_ / "Shades_Alfa.Lib", "a\r\n");
    // The snapshot is taken after the case has been prepared, so any difference later comes from
    // the import.
    const auto before = everything();
    const ImportOutcome r = ImportCompany(exports_);
    EXPECT_FALSE(r.imported);
    ASSERT_FALSE(r.problems.empty());
    EXPECT_NE(r.problems[0].find(c.expected), std::string::npos) << r.problems[0];
    EXPECT_EQ(everything(), before);
  }
}

// The company has an entry and the library path exists, so this would be an ordinary reimport but
// for the link. Writing through it would change a file outside the project.
TEST_F(CompanyImportTest, ALibraryLinkOutOfTheProjectIsRefused) {
  writeProgramText({"1001, 3,Alfa", "1002, 1,Solskydd \xC5" "by AB,,,,"});
  const fs::path outside = dir_ / "outside.lib";
  testenv::writeRaw(outside, "keep\r\n");
  fs::create_symlink(outside, library());
  const ImportOutcome r = ImportCompany(exports_);
  EXPECT_FALSE(r.imported);
  EXPECT_EQ(testenv::readRaw(outside), "keep\r\n");
}

TEST_F(CompanyImportTest, ExportNamesInWindows1252AndTheirLetterCase) {
  writeProgramText({"1001, 3,Alfa"});
  // The interior file named in Windows-1252 bytes, the header file in
  // capitals: both are found.
  fs::rename(exports_ / "Invändiga.txt", exports_ / platform::utf8ToCp1252("Invändiga.txt"));
  // On a file system that tells letter case apart, Rubrik.txt no longer exists under that name, so
  // the import has to search the folder without regard to case.
  fs::rename(exports_ / "Rubrik.txt", exports_ / "RUBRIK.TXT");
  const ImportOutcome r = ImportCompany(exports_);
  ASSERT_TRUE(r.imported) << (r.problems.empty() ? "" : r.problems[0]);
  EXPECT_EQ(r.productCount, 12);
}

TEST_F(CompanyImportTest, NoProductRowsRegisterWithCountZero) {
  writeProgramText({"1001, 3,Alfa"});
  // The marker row is accepted in mixed case too. Only an empty row follows it, so the files are
  // valid but hold no products.
  for (const char* name : {"Yttre.txt", "Mellanliggande.txt", "Invändiga.txt"})
    testenv::writeRaw(exports_ / name, "Rubrik\r\nSolskydd\r\n\r\n");
  const ImportOutcome r = ImportCompany(exports_);
  ASSERT_TRUE(r.imported);
  // The company is registered all the same: the first free number, 2, with a product count of 0.
  EXPECT_EQ(testenv::readLines(programText())[1].substr(0, 8), "1002, 0,");
  EXPECT_EQ(testenv::readRaw(library()), "");
}

TEST_F(CompanyImportTest, RemovalTakesEveryEntryOfTheName) {
  writeProgramText({"1,a", "9,b", "1000,c", "1001, 2,Alfa,x", "1003, 2,Sol AB,x", "1050, 1,Gamma,x", "1100,d",
                    "1060, 1,Sol AB,y", "1061, 1,sol ab,z"});
  testenv::writeRaw(project_ / "Shades_Sol_AB.Lib", "x\r\n");
  testenv::writeRaw(project_ / "Shades_Alfa.Lib", "x\r\n");
  fs::create_directories(dir_ / "PROJECT" / "other");
  testenv::writeRaw(dir_ / "PROJECT" / "other" / "Shades_Sol_AB.Lib", "x\r\n");
  EXPECT_EQ(CompanyNames(platform::readTextLines(programText()).lines),
            (std::vector<std::string>{"Alfa", "Sol AB", "Gamma", "Sol AB", "sol ab"}));

  const RemovalOutcome r = RemoveCompany("Sol AB");
  EXPECT_EQ(r.entriesRemoved, 2);
  EXPECT_TRUE(r.problems.empty());
  EXPECT_EQ(testenv::readLines(programText()),
            (std::vector<std::string>{"1,a", "9,b", "1000,c", "1001, 2,Alfa,x", "1050, 1,Gamma,x", "1100,d",
                                      "1061, 1,sol ab,z"}));
  // "sol ab" makes the same library name: it stays for that supplier.
  EXPECT_TRUE(fs::exists(project_ / "Shades_Sol_AB.Lib"));
  // Corvane.LIB is deleted even though the shared library stays.
  EXPECT_FALSE(fs::exists(project_ / "Corvane.LIB"));

  // With the last entry that maps to Shades_Sol_AB.Lib gone, the library is deleted as well, but
  // only in the current project.
  const RemovalOutcome second = RemoveCompany("sol ab");
  EXPECT_EQ(second.entriesRemoved, 1);
  EXPECT_EQ(testenv::namesIn(project_), (std::vector<std::string>{"Shades_Alfa.Lib"}));
  EXPECT_TRUE(fs::exists(dir_ / "PROJECT" / "other" / "Shades_Sol_AB.Lib"));  // other projects keep theirs
}

TEST_F(CompanyImportTest, RemovalWithoutProgramTextTouchesNothing) {
  testenv::writeRaw(project_ / "Shades_Alfa.Lib", "x\r\n");
  // The snapshot includes Corvane.LIB, so this also shows that a removal that finds no entry
  // leaves that file in place.
  const auto before = everything();
  const RemovalOutcome r = RemoveCompany("Alfa");
  EXPECT_EQ(r.entriesRemoved, 0);
  EXPECT_EQ(everything(), before);
}

TEST_F(CompanyImportTest, ImportThenRemovalLeavesTheOtherLines) {
  writeProgramText({"1,a", "1001, 3,Alfa,x"});
  ASSERT_TRUE(ImportCompany(exports_).imported);
  // The name is passed in the bytes of ProgramText.Dat, whereas the library's file name is UTF-8,
  // so removal has to convert it to find the file.
  const RemovalOutcome r = RemoveCompany("Solskydd \xC5" "by AB");
  EXPECT_EQ(r.entriesRemoved, 1);
  EXPECT_EQ(testenv::readLines(programText()), (std::vector<std::string>{"1,a", "1001, 3,Alfa,x"}));
  EXPECT_FALSE(fs::exists(library()));
}

}  // namespace
