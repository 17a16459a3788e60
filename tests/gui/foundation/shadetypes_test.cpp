// Product lines, the supplier table from ProgramText.Dat and the product
// routines the device forms use.
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QComboBox>
#include <QLocale>

#include <gtest/gtest.h>

#include <set>

namespace {

// Suppliers 1 Alpha Shades (10 products), 2 the user's library, 4 Beta Co
// (listed before 3), 3 Gamma, 6 a name with a slash; 5 is a gap.
const char* const kProgramText =
    "1,http://updates.example/\r\n"
    "2,http://first.example/\r\n"
    "2,  http://second.example/\r\n"
    "9,http://climate.example/\r\n"
    "1001,10,Alpha Shades,Street 1,0123,info@alpha.example,www.alpha.example\r\n"
    "1002,0,!My_sunshades,,,,\r\n"
    "1004,3,Beta Co,Road 2,456,b@beta.example,www.beta.example\r\n"
    "1003,2,Gamma,Lane 3,789,g@gamma.example,www.gamma.example\r\n"
    "1006,1,../evil,x,x,x,x\r\n"
    "1100,2,\r\n"
    "20,Line oneChr13Chr10Line twoChr13Chr10\r\n";

// Sixteen optics values as a product line writes them.
std::string optics16(const std::string& first = " 10 ") {
  // The first value is given, so the loop adds the other fifteen. The blanks around each 0 match
  // what ShadeTypeLine writes, which lets the saving tests compare whole files byte for byte.
  std::string s = first;
  for (int i = 1; i < 16; ++i) s += ", 0 ";
  return s;
}

// Fixture with a library folder ZIZOZAR and a project folder PROJECT/shade holding the working
// case. The routines under test pass data through shared variables: ReadSupplierList fills the
// supplier table, SelectSupplierLibrary picks the current library from it, and ReadShadeTypes
// marks the numbers that NewShadeTypeId then avoids. SetUp clears all of these, so the order of
// the tests does not matter.
class ShadeTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown restores by position, so the order here and there must agree.
    saved = {TORVE1::LibraryPath, TORVE1::ProjectPath, TORVE1::CasePath};
    savedDecimalFlag = TORVE1::DecimalFlag;
    std::filesystem::create_directories(dir / "ZIZOZAR");
    std::filesystem::create_directories(dir / "PROJECT" / "shade" / "temporar");
    TORVE1::LibraryPath = (dir / "ZIZOZAR").string();
    TORVE1::ProjectPath = (dir / "PROJECT" / "shade").string();
    TORVE1::CasePath = (dir / "PROJECT" / "shade" / "temporar").string();
    Shade::SupplierNames.clear();
    Shade::SupplierProductCounts.clear();
    Shade::SupplierLibraries.clear();
    Shade::SupplierCount = 0;
    Shade::CurrentLibrary.clear();
    Shade::CurrentProductCount = 0;
    // The same -1 that SupplierIndex gives for an unknown name: no supplier counts as the user's
    // own library yet.
    Shade::OwnLibraryIndex = -1;
    // Marks left by an earlier test would make NewShadeTypeId skip numbers that are free here.
    Shade::UsedTypeNumbers.fill(false);
  }
  void TearDown() override {
    TORVE1::LibraryPath = saved[0];
    TORVE1::ProjectPath = saved[1];
    TORVE1::CasePath = saved[2];
    TORVE1::DecimalFlag = savedDecimalFlag;
  }

  // Puts ProgramText.Dat into the library folder. Tests of a missing table simply do not call it.
  void writeProgramText(const std::string& content = kProgramText) {
    testenv::writeRaw(dir / "ZIZOZAR" / "ProgramText.Dat", content);
  }
  std::filesystem::path project(const std::string& name) const { return dir / "PROJECT" / "shade" / name; }
  void writeLibrary(const std::string& name, const std::string& content) { testenv::writeRaw(project(name), content); }

  testenv::TempDir dir;
  std::array<std::string, 3> saved;
  int savedDecimalFlag = 0;
};

TEST_F(ShadeTypesTest, SupplierTableFromProgramText) {
  writeProgramText();
  std::vector<std::string> problems;
  ASSERT_TRUE(Shade::ReadSupplierList(&problems));
  // The highest supplier number and not the number of suppliers: 1005 is absent and leaves an
  // empty slot 5. Entry 1100 lies beyond the supplier range and does not raise the count.
  EXPECT_EQ(Shade::SupplierCount, 6);
  EXPECT_EQ(Shade::SupplierName(1), "Alpha Shades");
  // The file name is built from the supplier name, with each blank turned into an underscore.
  EXPECT_EQ(Shade::SupplierLibraries[1], "Shades_Alpha_Shades.Lib");
  EXPECT_EQ(Shade::SupplierProductCounts[1], 10);
  EXPECT_EQ(Shade::SupplierLibraries[2], "Shades_!My_sunshades.Lib");
  // 1003 after 1004: both stay in the table.
  EXPECT_EQ(Shade::SupplierName(3), "Gamma");
  EXPECT_EQ(Shade::SupplierName(4), "Beta Co");
  EXPECT_EQ(Shade::SupplierProductCounts[4], 3);
  EXPECT_EQ(Shade::SupplierName(5), "");
  EXPECT_EQ(Shade::SupplierName(0), "");
  // A number beyond the table gives an empty name, as a gap does.
  EXPECT_EQ(Shade::SupplierName(77), "");
  // A name that would reach outside the project folder has no library.
  EXPECT_EQ(Shade::SupplierName(6), "../evil");
  EXPECT_EQ(Shade::SupplierLibraries[6], "");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("ProgramText.Dat: line 9"), std::string::npos) << problems[0];
}

TEST_F(ShadeTypesTest, MissingProgramTextLeavesAnEmptyTable) {
  // A count left from before shows that a failed read empties the table instead of keeping the old
  // one.
  Shade::SupplierCount = 3;
  EXPECT_FALSE(Shade::ReadSupplierList());
  EXPECT_EQ(Shade::SupplierCount, 0);
  EXPECT_EQ(Shade::SupplierIndex("Alpha Shades"), -1);
  EXPECT_EQ(Shade::ProgramText(1), "");
}

TEST_F(ShadeTypesTest, SupplierIndexIgnoresCaseAndBlanks) {
  writeProgramText();
  EXPECT_EQ(Shade::SupplierIndex("  alpha SHADES "), 1);
  EXPECT_EQ(Shade::SupplierIndex("!MY_SUNSHADES"), 2);
  EXPECT_EQ(Shade::SupplierIndex("Gamma"), 3);
  EXPECT_EQ(Shade::SupplierIndex("Nobody"), -1);
  // The texts of entries outside 1001..1099 are not supplier names.
  EXPECT_EQ(Shade::SupplierIndex("http://updates.example/"), -1);
}

TEST_F(ShadeTypesTest, ProgramTextsWithLineBreakMarkers) {
  // Found whatever the case of the file name.
  testenv::writeRaw(dir / "ZIZOZAR" / "programtext.dat", kProgramText);
  EXPECT_EQ(Shade::ProgramText(1), "http://updates.example/");
  // Number 2 occurs twice in the file. The later entry wins, without its leading blanks.
  EXPECT_EQ(Shade::ProgramText(2), "http://second.example/");
  // The markers Chr13 and Chr10 in the file become real carriage return and line feed characters.
  EXPECT_EQ(Shade::ProgramText(20), "Line one\r\nLine two\r\n");
  // Just the first comma separates number and text; the commas behind it belong to the text.
  EXPECT_EQ(Shade::ProgramText(1001), "10,Alpha Shades,Street 1,0123,info@alpha.example,www.alpha.example");
  EXPECT_EQ(Shade::ProgramText(3), "");
}

TEST_F(ShadeTypesTest, ProductLineWithSixteenValues) {
  Shade::ShadeType t;
  // The fields are kind, position, id, model, aux, name and the number of values, followed by the
  // values. Blanks around the numbers and apostrophes around the name are dropped.
  ASSERT_TRUE(Shade::ParseShadeType(" 5 , 2 , 1012 , 2 , 2 ,'Sun screen 12', 16 ," + optics16(" 12.5 "), t));
  EXPECT_EQ(t.Kind, 5);
  EXPECT_EQ(t.Position, 2);
  EXPECT_EQ(t.Id, 1012);
  EXPECT_EQ(t.Model, 2);
  EXPECT_EQ(t.Aux, 2);
  EXPECT_EQ(t.Name, "Sun screen 12");
  EXPECT_EQ(t.ValueCount, 16);
  // Sixteen values are optics alone, so the four geometry values stay zero.
  EXPECT_EQ(t.Geometry, (std::array<float, 4>{0, 0, 0, 0}));
  EXPECT_EQ(t.Optics[0], 12.5f);
  EXPECT_EQ(t.Optics[15], 0.0f);
  // The type number is the id without its supplier thousands: 1012 gives 12.
  EXPECT_EQ(Shade::TypeNumber(" 5 , 2 , 1012 , 2"), 12);
}

TEST_F(ShadeTypesTest, ProductLineWithTwentyValuesHasGeometryFirst) {
  std::string line = "3,1,4007,1,2,Slat 80,20,90,80,72,0.5";
  // Ascending values make a shift visible: if a geometry value slipped into the optics, each slot
  // after it would be off.
  for (int i = 1; i <= 16; ++i) line += "," + std::to_string(i);
  Shade::ShadeType t;
  ASSERT_TRUE(Shade::ParseShadeType(line, t));
  EXPECT_EQ(t.Name, "Slat 80");
  // With twenty values the first four are geometry, and the remaining sixteen fill the optics from
  // slot 0.
  EXPECT_EQ(t.Geometry, (std::array<float, 4>{90, 80, 72, 0.5f}));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t.Optics[i], i + 1) << "slot " << i + 1;
}

TEST_F(ShadeTypesTest, MalformedProductLines) {
  struct Row {
    const char* line;
    bool taken;
    const char* problemContains;
  };
  // 10.5 is not a whole number and 99999999999 does not fit 32 bits, so both fail as a product id,
  // while 123456 and -3 can be read but lie outside the range. The last line is short, 7 leading
  // fields plus 16 values making 23, and is still taken with a problem reported.
  const Row rows[] = {
      {"5,x,1012,2,2,'A',16", false, "position"},
      {"5,2,10.5,2,2,'A',16", false, "product id"},
      {"5,2,123456,2,2,'A',16", false, "outside"},
      {"5,2,-3,2,2,'A',16", false, "outside"},
      {"5,2,99999999999,2,2,'A',16", false, "product id"},
      {"5,2,1012,2,2,'A',16,1,2", true, "23 fields expected, 9 found"},
  };
  for (const Row& row : rows) {
    Shade::ShadeType t;
    std::string problem;
    EXPECT_EQ(Shade::ParseShadeType(row.line, t, &problem), row.taken) << row.line;
    EXPECT_NE(problem.find(row.problemContains), std::string::npos) << row.line << ": " << problem;
  }
}

TEST_F(ShadeTypesTest, StripApostrophes) {
  struct Row {
    const char* in;
    const char* out;
  };
  // More than taking off a pair of quotes: "O'Neil" loses what stands before its apostrophe and
  // gives "Neil". " 'a" and "''" come back unchanged, the first even with its leading blank.
  for (const Row& row : {Row{"'Screen A'", "Screen A"}, Row{"  ' Screen A '  ", "Screen A"}, Row{"Plain", "Plain"},
                         Row{"  Plain ", "Plain"}, Row{" 'a", " 'a"}, Row{"O'Neil", "Neil"}, Row{"'x'", "x"},
                         Row{"''", "''"}, Row{"abc'", "abc"}}) {
    // The routine changes the string in place, so each row works on a copy.
    std::string text = row.in;
    Shade::StripApostrophes(text);
    EXPECT_EQ(text, row.out) << "[" << row.in << "]";
  }
}

TEST_F(ShadeTypesTest, ReadingProductsOfAKindAndPositionMarksEveryTypeNumber) {
  // The lines are a match, another kind, a blank line, a second match, a match without its values,
  // and one whose position "2x" cannot be read. The file name differs in case from CurrentLibrary.
  writeLibrary("shades_alpha_shades.lib",
               " 5 , 2 , 1001 , 2 , 2 ,'Screen A', 16 ," + optics16() + "\r\n" +
                   "6,2,1002,2,2,'Roller',16," + optics16() + "\r\n" +
                   "\r\n"
                   "5,2,1004,2,2,Screen B,16," + optics16(" 20 ") + "\r\n" +
                   "5,2,1008,2,2,'Broken',16" + "\r\n" + "5,2x,1009,2,2,'Bad',16\n");
  Shade::CurrentLibrary = "Shades_Alpha_Shades.Lib";
  // A variable is needed because ReadShadeTypes takes the kind by reference and may change it.
  int kind = 5;
  Shade::ShadeTypeList list;
  std::vector<std::string> problems;
  ASSERT_TRUE(Shade::ReadShadeTypes(kind, 2, list, &problems));
  // The third is 1008: a line without its values still counts as a product, although it is
  // reported.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Name, "Screen A");
  EXPECT_EQ(list[1].Name, "Screen B");
  EXPECT_EQ(list[1].Optics[0], 20.0f);
  EXPECT_EQ(list[2].Id, 1008);
  // The result counts from one, so 0 can mean not found. 1002 is in the file but of kind 6, so it
  // is not in this list; a negative id does not match its positive twin.
  EXPECT_EQ(Shade::FindShadeType(1004, list), 2);
  EXPECT_EQ(Shade::FindShadeType(1002, list), 0);
  EXPECT_EQ(Shade::FindShadeType(-1004, list), 0);
  ASSERT_EQ(problems.size(), 2u);
  // The blank third line counts in the numbering, which keeps the reported numbers equal to those
  // in the file.
  EXPECT_NE(problems[0].find("line 5: 23 fields expected"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("line 6: position"), std::string::npos) << problems[1];

  // Type numbers 1, 2, 4, 8 and 9 are used, whatever the kind of the line.
  QComboBox combo;
  combo.addItem("01| Alpha Shades");
  // The "01" before the bar gives the thousands, and 3 is the lowest number without a mark.
  // Handing out an id marks it as well, so the next call skips 3 and the used 4 and gives 1005.
  EXPECT_EQ(Shade::NewShadeTypeId(list, combo), 1003);
  EXPECT_EQ(Shade::NewShadeTypeId(list, combo), 1005);
  // Without a bar there is no supplier number to read, and "00" names supplier 0, which does not
  // exist; both give -1.
  EXPECT_EQ(Shade::NewShadeTypeId("no bar"), -1);
  EXPECT_EQ(Shade::NewShadeTypeId("00| none"), -1);
}

TEST_F(ShadeTypesTest, NegativeKindReadsEveryLineAndTurnsPositive) {
  writeLibrary("Shades_Beta_Co.Lib", "5,2,4001,2,2,'A',16," + optics16() + "\r\n3,1,4002,1,2,'B',20,90,80,72,0," +
                                         optics16() + "\r\n");
  Shade::CurrentLibrary = "Shades_Beta_Co.Lib";
  // The minus sign switches off the selection by kind and position. The caller gets the kind back
  // without the sign.
  int kind = -3;
  Shade::ShadeTypeList list;
  ASSERT_TRUE(Shade::ReadShadeTypes(kind, 1, list));
  EXPECT_EQ(kind, 3);
  // The first product has kind 5 and position 2, the call asked for 3 and 1, and still both are
  // read.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Kind, 5);
  EXPECT_EQ(list[1].Geometry[2], 72.0f);
}

TEST_F(ShadeTypesTest, NewIdsAfterTypeNumbersOneTwoAndFour) {
  writeLibrary("Shades_Beta_Co.Lib", "5,2,4001,2,2,'A',16\r\n5,2,4002,2,2,'B',16\r\n7,3,4004,2,2,'C',16\r\n");
  Shade::CurrentLibrary = "Shades_Beta_Co.Lib";
  int kind = 5;
  Shade::ShadeTypeList list;
  ASSERT_TRUE(Shade::ReadShadeTypes(kind, 2, list));
  // 4004 is of another kind and position, yet its number is taken. The free numbers are therefore
  // 3 and then 5.
  EXPECT_EQ(Shade::NewShadeTypeId("04| Beta Co"), 4003);
  EXPECT_EQ(Shade::NewShadeTypeId("04| Beta Co"), 4005);
  // Numbers 1 to 5 are used by now, two of them through the calls above. With 6 to 999 marked as
  // well, no three-digit number is left, and the answer is -1 instead of an id in the next
  // supplier's range.
  for (int n = 6; n <= 999; ++n) Shade::UsedTypeNumbers[n] = true;
  EXPECT_EQ(Shade::NewShadeTypeId("04| Beta Co"), -1);
}

TEST_F(ShadeTypesTest, MissingLibraryGivesNoProducts) {
  Shade::CurrentLibrary = "Shades_Nobody.Lib";
  int kind = 5;
  // Starts with two entries, to show that a failed read empties the list.
  Shade::ShadeTypeList list(2);
  EXPECT_FALSE(Shade::ReadShadeTypes(kind, 2, list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(Shade::LibraryHoldsKind("Shades_Nobody.Lib", 5, 2), 0);
  // Saving into a library that does not exist fails, and the listing below shows that it does not
  // create the file either.
  EXPECT_FALSE(Shade::SaveShadeTypes(5, 2, list));
  EXPECT_EQ(testenv::namesIn(project("")), std::vector<std::string>{"temporar"});
  // A current library with a slash is never opened.
  Shade::CurrentLibrary = "../x.Lib";
  EXPECT_FALSE(Shade::ReadShadeTypes(kind, 2, list));
}

TEST_F(ShadeTypesTest, SavingALibraryThatCannotBeReadWritesNothingAndSaysWhy) {
  // A folder in the library's place: nothing is written and the reason is given.
  Shade::CurrentLibrary = "Shades_Folder.Lib";
  std::filesystem::create_directories(project("Shades_Folder.Lib"));
  Shade::ShadeTypeList list(1);
  // The members in order are kind, position, id, model, aux, name, number of values, geometry and
  // optics.
  list[0] = {5, 2, 1005, 2, 2, "Screen", 16, {}, {}};
  std::string error;
  EXPECT_FALSE(Shade::SaveShadeTypes(5, 2, list, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(project("Shades_Folder.Lib")));
}

TEST_F(ShadeTypesTest, ProductLineTextUsesPrintFormAndPointsWhateverTheLocale) {
  const QLocale previous;
  // Both the default locale and DecimalFlag ask for a decimal comma. In a library line a comma
  // would split the value into two fields, so the text must use points regardless.
  QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
  TORVE1::DecimalFlag = 1;
  Shade::ShadeType t;
  t.Kind = 3;
  t.Position = 1;
  t.Id = 4007;
  t.Model = 1;
  t.Aux = 0;
  // The name already carries apostrophes; the line must hold one pair, not two.
  t.Name = "'Slat'";
  t.ValueCount = 20;
  t.Geometry = {90, 80, 72.5f, 0.5f};
  t.Optics[0] = 12.5f;
  t.Optics[2] = -3;
  t.Optics[15] = 87;
  const std::string line = Shade::ShadeTypeLine(t);
  // Put back before the checks, so the locale is restored whatever they find.
  QLocale::setDefault(previous);
  // Optics have a blank on either side, the front one giving way to a minus sign, as in "-3 ".
  // Geometry has no blanks, and 0.5 is written ".5".
  EXPECT_EQ(line, " 3 , 1 , 4007 , 1 , 0 ,'Slat', 20 ,90,80,72.5,.5, 12.5 , 0 ,-3 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , "
                  "0 , 0 , 0 , 87 ");

  // Read back, the record is the same.
  Shade::ShadeType back;
  ASSERT_TRUE(Shade::ParseShadeType(line, back));
  EXPECT_EQ(back.Name, "Slat");
  // Also shows that ".5", written without its leading zero, reads back as 0.5.
  EXPECT_EQ(back.Geometry, t.Geometry);
  EXPECT_EQ(back.Optics, t.Optics);
  EXPECT_EQ(back.Id, t.Id);
}

TEST_F(ShadeTypesTest, SavingACompanyLibraryKeepsItsOwnLinesOfOtherKinds) {
  writeProgramText();
  ASSERT_TRUE(Shade::ReadSupplierList());
  // Must be set before saving, because a company's library and the user's own follow different
  // rules on which lines are kept.
  Shade::OwnLibraryIndex = Shade::SupplierIndex(Shade::kOwnLibraryName);
  // With no entry given, the id decides: 1005 belongs to supplier 1, whose ten products set the
  // limit in this test.
  ASSERT_TRUE(Shade::SelectSupplierLibrary("", 1005));
  EXPECT_EQ(Shade::CurrentProductCount, 10);
  const std::string keep1 = " 1 , 1 , 1003 , 2 , 2 ,'Awning', 16 ," + optics16();
  const std::string keep2 = "3,1,1010,1,2,Slat,20,90,80,72,0," + optics16();
  writeLibrary("Shades_Alpha_Shades.lib", keep1 + "\r\n" + " 5 , 2 , 1005 , 2 , 2 ,'Old screen', 16 ," + optics16() +
                                              "\r\n" + keep2 + "\r\n" + "1,1,1011,2,2,'Extra',16," + optics16() +
                                              "\r\n");
  // 1005 replaces a line that exists. 1012 is beyond the ten products too, but it is saved because
  // it comes from the list.
  Shade::ShadeTypeList list(2);
  list[0] = {5, 2, 1005, 2, 2, "New screen", 16, {}, {}};
  list[0].Optics[0] = 12.5f;
  list[1] = {5, 2, 1012, 2, 2, "'Quoted'", 16, {}, {}};
  EXPECT_TRUE(Shade::SaveShadeTypes(5, 2, list));
  // Saving also changes the caller's list: the names in it come back in apostrophes.
  EXPECT_EQ(list[0].Name, "'New screen'");
  // The changed product in its place, the new one at the end.
  EXPECT_EQ(testenv::readRaw(project("Shades_Alpha_Shades.lib")),
            keep1 + "\r\n" + " 5 , 2 , 1005 , 2 , 2 ,'New screen', 16 ," + optics16(" 12.5 ") + "\r\n" + keep2 +
                "\r\n" + " 5 , 2 , 1012 , 2 , 2 ,'Quoted', 16 ," + optics16(" 0 ") + "\r\n");
  EXPECT_EQ(testenv::namesIn(project("")), (std::vector<std::string>{"Shades_Alpha_Shades.lib", "temporar"}));
}

// Applying a product rewrites its supplier's library: every delivered
// library, saved back for each kind and position it holds without a change,
// keeps its bytes and is not even rewritten; a changed product changes its
// own line in its place, and nothing else.
TEST_F(ShadeTypesTest, AnUnchangedDeliveredLibraryKeepsItsBytes) {
  const std::filesystem::path delivered = std::filesystem::path(CORVANE_DELIVERED_DIR);
  std::filesystem::copy_file(delivered / "ZIZOZAR" / "ProgramText.Dat", dir / "ZIZOZAR" / "ProgramText.Dat");
  ASSERT_TRUE(Shade::ReadSupplierList());
  Shade::OwnLibraryIndex = Shade::SupplierIndex(Shade::kOwnLibraryName);
  int libraries = 0;
  // Supplier numbers start at 1, so slot 0 is skipped and the upper bound is included.
  for (int s = 1; s <= Shade::SupplierCount; ++s) {
    const std::string name = Shade::SupplierLibraries[static_cast<std::size_t>(s)];
    const auto source = platform::resolve(delivered / "PROJECT" / "shade" / name);
    // The empty name needs its own test, since the path would then be the folder itself, which
    // exists.
    if (name.empty() || !source) continue;
    SCOPED_TRACE(name);
    ++libraries;
    const std::string bytes = testenv::readRaw(*source);
    writeLibrary(name, bytes);
    // Taken after the copy is written. An equal time after all the saves shows that the file was
    // left alone, which equal bytes could not show.
    const auto written = std::filesystem::last_write_time(project(name));
    // A set, so each kind and position is saved once, however many products share it.
    std::set<std::pair<int, int>> held;
    for (const std::string& line : platform::splitLines(bytes)) {
      Shade::ShadeType t;
      if (Shade::ParseShadeType(line, t)) held.insert({t.Kind, t.Position});
    }
    ASSERT_FALSE(held.empty());
    // An id from the supplier's range is enough to select its library; product s * 1000 + 1 need
    // not exist.
    ASSERT_TRUE(Shade::SelectSupplierLibrary("", s * 1000 + 1));
    for (const auto& [kind, position] : held) {
      // ReadShadeTypes needs a variable it can change, and the loop's own kind is constant.
      int k = kind;
      Shade::ShadeTypeList list;
      ASSERT_TRUE(Shade::ReadShadeTypes(k, position, list));
      std::string error;
      ASSERT_TRUE(Shade::SaveShadeTypes(kind, position, list, &error)) << error;
      EXPECT_EQ(testenv::readRaw(project(name)), bytes) << "kind " << kind << ", position " << position;
    }
    EXPECT_EQ(std::filesystem::last_write_time(project(name)), written) << "not rewritten";

    // One product changed: its own line changes, in its place.
    const auto [kind, position] = *held.begin();
    int k = kind;
    Shade::ShadeTypeList list;
    ASSERT_TRUE(Shade::ReadShadeTypes(k, position, list));
    ASSERT_FALSE(list.empty());
    // Adding 1 makes sure that the written line differs from the delivered one.
    list.front().Optics[0] += 1;
    ASSERT_TRUE(Shade::SaveShadeTypes(kind, position, list));
    const auto before = platform::splitLines(bytes), after = testenv::readLines(project(name));
    // An equal number of lines is needed before comparing them by index; it also shows that no
    // line was added or lost.
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
      if (after[i] != before[i]) {
        ++changed;
        EXPECT_EQ(after[i], Shade::ShadeTypeLine(list.front()));
        Shade::ShadeType back;
        // The old line at the same place is read, to prove that the change hit the product's own
        // line and not a neighbour's.
        ASSERT_TRUE(Shade::ParseShadeType(before[i], back));
        EXPECT_EQ(back.Id, list.front().Id) << "the product's own line";
      }
    EXPECT_EQ(changed, 1);
  }
  // The loop skips suppliers without a library, so without this lower limit the test would pass
  // even if it found none.
  EXPECT_GE(libraries, 5) << "the delivered suppliers' libraries";
}

TEST_F(ShadeTypesTest, SavingTheUsersLibraryKeepsAllItsProducts) {
  writeProgramText();
  ASSERT_TRUE(Shade::ReadSupplierList());
  // Makes supplier 2 the user's own library, so that the product count below does not limit what
  // is kept.
  Shade::OwnLibraryIndex = 2;
  // An id of 0 leaves the choice to the combo entry, whose leading "02" is the supplier number.
  ASSERT_TRUE(Shade::SelectSupplierLibrary("02| !My_sunshades", 0));
  EXPECT_EQ(Shade::CurrentProductCount, 0);
  // Its own products of other kinds, and the roller blinds numbered below 1000.
  const std::string own = "1,1,2017,2,2,'Mine',16," + optics16();
  // Id 4 has no supplier thousands, yet it must survive in the user's library, as must 2017
  // although the product count is 0.
  const std::string roller = "6,3,4,2,2,'Roller',16," + optics16();
  // 2001 has the kind and position being saved but is missing from the list, so it is removed.
  writeLibrary("Shades_!My_sunshades.Lib", own + "\r\n" + roller + "\r\n" + "5,3,2001,2,2,'Gone',16\r\n");
  Shade::ShadeTypeList list(1);
  // A comma would split the name into two fields when read back. It is saved as a blank, which
  // leaves two blanks between the words.
  list[0] = {5, 3, 2002, 2, 2, "Comma, name", 16, {}, {}};
  EXPECT_TRUE(Shade::SaveShadeTypes(5, 3, list));
  EXPECT_EQ(testenv::readRaw(project("Shades_!My_sunshades.Lib")),
            own + "\r\n" + roller + "\r\n" + " 5 , 3 , 2002 , 2 , 2 ,'Comma  name', 16 ," + optics16(" 0 ") + "\r\n");
}

TEST_F(ShadeTypesTest, SupplierComboOffersTheUsersLibraryAndSuppliersWithTheKind) {
  writeProgramText();
  ASSERT_TRUE(Shade::ReadSupplierList());
  writeLibrary("Shades_Alpha_Shades.Lib", "5,2,1001,2,2,'A',16\r\n");
  writeLibrary("Shades_Beta_Co.Lib", "5,3,4001,2,2,'B',16\r\n5,2,4002,2,2,'C',16\r\n");
  writeLibrary("Shades_Gamma.Lib", "5,3,3001,2,2,'D',16\r\n");
  // Gamma holds kind 5 at position 3 alone and is left out. The user's library is offered even
  // though it has no file here, and the entries are sorted by supplier number.
  EXPECT_EQ(Shade::SupplierEntries(5, 2),
            (std::vector<std::string>{"01| Alpha Shades", "02| !My_sunshades", "04| Beta Co"}));
  EXPECT_EQ(Shade::SupplierEntries(7, 2), (std::vector<std::string>{"02| !My_sunshades"}));

  // The case's device of that kind and position selects its supplier's entry.
  testenv::writeRaw(project("temporar") / "WSSTATE.DAT",
                    "1, 12 , 2 \r\n2, 5 , 2 , 4002 , 1 ,-1,0,0,0,0,0,0,0,0\r\n2, 3 , 3 , 1003 , 0 ,-1,0,0,0,0,0,0,0,0\r\n");
  QComboBox combo;
  combo.addItem("stale");
  // A value that is no valid index, so the check below proves that it was set.
  int index = -5;
  Shade::FillSupplierList(combo, index, 5, 2);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(2), "04| Beta Co");
  // The case holds product 4002 for kind 5 and position 2. That is supplier 4, whose entry "04|
  // Beta Co" is the third one, index 2.
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(Shade::CaseSupplierEntry(combo, index, 5, 2));
  EXPECT_FALSE(Shade::CaseSupplierEntry(combo, index, 6, 2));
  // When the case has no such device, the index falls back to the first entry.
  EXPECT_EQ(index, 0);
}

TEST_F(ShadeTypesTest, SupplierComboIsLeftAloneWithoutTable) {
  QComboBox combo;
  combo.addItem("kept");
  int index = 4;
  // With an empty supplier table neither the combo nor the index is touched, whereas
  // CaseSupplierEntry sets the index to 0 when it finds nothing.
  Shade::FillSupplierList(combo, index, 5, 2);
  EXPECT_EQ(combo.count(), 1);
  EXPECT_EQ(index, 4);
  EXPECT_FALSE(Shade::CaseSupplierEntry(std::vector<std::string>{"01| A"}, index, 5, 2));
  EXPECT_EQ(index, 0);
}

TEST_F(ShadeTypesTest, SelectingALibrary) {
  writeProgramText();
  ASSERT_TRUE(Shade::ReadSupplierList());
  struct Row {
    const char* entry;
    int id;
    bool selected;
    const char* library;
    int count;
  };
  // The id divided by 1000 gives the supplier and outranks the entry: 4001 selects Beta Co
  // although the entry names Alpha Shades. 80001 leads to supplier 80 and 999 to supplier 0,
  // neither of which is in the table.
  const Row rows[] = {
      {"", 1012, true, "Shades_Alpha_Shades.Lib", 10},  // the device's id decides
      {"01| Alpha Shades", 4001, true, "Shades_Beta_Co.Lib", 3},
      {"03| Gamma", 0, true, "Shades_Gamma.Lib", 2},  // no id: the combo decides
      {"", 5001, false, "", 0},                        // a gap in the entry numbers
      {"", 6001, false, "", 0},                        // a name without library
      {"", 80001, false, "", 0},                       // beyond the table
      {"", 0, false, "", 0},                           // nothing selected
      {"", 999, false, "", 0},                         // supplier 0
  };
  for (const Row& row : rows) {
    // A leftover name shows that a failed selection clears the library and its count instead of
    // keeping the previous one.
    Shade::CurrentLibrary = "previous";
    EXPECT_EQ(Shade::SelectSupplierLibrary(row.entry, row.id), row.selected) << row.id;
    EXPECT_EQ(Shade::CurrentLibrary, row.library) << row.id;
    EXPECT_EQ(Shade::CurrentProductCount, row.count) << row.id;
  }
}

TEST_F(ShadeTypesTest, NextFreeNumberForRollerBlinds) {
  Shade::ShadeTypeList list(1);
  list[0].Id = 1;
  // No active library: the list's numbers still count.
  EXPECT_EQ(Shade::NextFreeTypeNumber(6, 2, list), 2);
  EXPECT_EQ(Shade::NextFreeTypeNumber(6, 2, {}), 1);

  // Lines of the same kind and position are replaced by the list; the
  // others' ids are taken.
  testenv::writeRaw(project("corvane.lib"),
                    "7,2,2,2,2,'Film',16\r\n6,3,4,2,2,'Roller',16\r\n6,2,3,2,2,'Same',16\r\n3,1,1005,1,2,'X',20\r\n");
  // 1 is taken by the list, 2 and 4 by lines of another kind or position. 3 belongs to a line of
  // kind 6 and position 2, which the list replaces, so it is free.
  EXPECT_EQ(Shade::NextFreeTypeNumber(6, 2, list), 3);
  list.push_back({});
  list[1].Id = 3;
  // With 3 in the list as well, 1 to 4 are taken and 5 is the first free number.
  EXPECT_EQ(Shade::NextFreeTypeNumber(6, 2, list), 5);
}

}  // namespace
