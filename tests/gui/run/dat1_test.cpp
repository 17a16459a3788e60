// DAT1.DAT, the case geometry file, and the fixed-column numbers that every
// engine input writer shares.
#include "run/dat1.h"

#include "foundation/casefiles.h"
#include "foundation/constructionlibs.h"
#include "foundation/elementfile.h"
#include "foundation/settings.h"
#include "test_env.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
namespace A = TORVE1::SurfaceAttr;
using EngineInput::CaseTables;
using testenv::readRaw;

// One element of the table: its name and the attributes that are set.
void addElement(CaseTables& t, const std::string& name, std::initializer_list<std::pair<int, std::string>> attrs) {
  // Elements count from 1: the counter is raised first and then used as the index, so entry 0
  // stays unused. Attributes not listed stay empty.
  ++t.elementCount;
  t.elements.names[static_cast<std::size_t>(t.elementCount)] = name;
  for (const auto& [attr, text] : attrs)
    t.elements.attributes[static_cast<std::size_t>(t.elementCount)][static_cast<std::size_t>(attr)] = text;
}

CaseTables oneVolumeCase() {
  CaseTables t;
  t.headline = "Office A";
  t.volumes = {"1"};
  // The second text of a pair is what the volume's line in DAT1.DAT shows; the case read from disk
  // pairs volume 2 with 3 and gets 3.00.
  t.fluids = {{"1", "1"}};
  return t;
}

Shade::ShadeType product(int kind, int id, float v1, float v3, float v8) {
  Shade::ShadeType p;
  p.Kind = kind;
  p.Position = 1;
  p.Id = id;
  // Optics is indexed from 0, so v1, v3 and v8 are the slots 1, 3 and 8. Only slots 3 and 8 reach
  // the count line of DAT1.DAT.
  p.Optics[0] = v1;
  p.Optics[2] = v3;
  p.Optics[7] = v8;
  return p;
}

// A field is right-aligned in its width and keeps its decimal point even with no decimals. When it
// is too long, zero decimals may be dropped from the end: 12345678.00 needs 11 characters and goes
// into 10 as 12345678.0. If a digit other than zero or the point itself would be lost, the result
// is empty.
TEST(CheckedField, FormatsOrRefusesTable) {
  struct Row {
    double value;
    int decimals, width;
    std::optional<std::string> expected;
  };
  const Row rows[] = {
      {1, 2, 7, "   1.00"},        {0.7, 2, 5, " 0.70"},       {-1, 2, 5, "-1.00"},
      {5, 0, 10, "        5."},    {2.675, 2, 6, "  2.68"},    {0, 1, 5, "  0.0"},
      {1003, 1, 5, "1003."},       // only the zero decimal is dropped
      {1003.5, 1, 5, std::nullopt},  // the cut would change the value
      {10001, 1, 5, std::nullopt},   // the point itself does not fit
      {12345678, 2, 10, "12345678.0"}, {12345678.91, 2, 10, std::nullopt}, {99999, 0, 5, std::nullopt}, {123.45, 2, 6, "123.45"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(EngineInput::CheckedField(r.value, r.decimals, r.width), r.expected)
        << r.value << " F" << r.width << "." << r.decimals;
}

// Texts are read leniently: blanks around the number are ignored, and an empty or non-numeric text
// counts as 0. A number beyond the range of double is refused rather than written.
TEST(CheckedField, ReadsTextsAsTheFieldFormatterDoes) {
  EXPECT_EQ(EngineInput::CheckedField(std::string_view(""), 2, 7), "   0.00");
  EXPECT_EQ(EngineInput::CheckedField(std::string_view(" 12.5 "), 2, 7), "  12.50");
  EXPECT_EQ(EngineInput::CheckedField(std::string_view("1,5"), 2, 7), "   1.00");  // a comma ends the number
  EXPECT_EQ(EngineInput::CheckedField(std::string_view("abc"), 3, 10), "     0.000");
  EXPECT_EQ(EngineInput::CheckedField(std::string_view("1e400"), 2, 10), std::nullopt);
}

class Dat1Test : public ::testing::Test {
 protected:
  testenv::TempDir tmp;
  // Members are initialised in the order they are declared, so the temporary folder has to stand
  // above this line.
  fs::path caseFolder = tmp.path();
  std::string written() { return readRaw(caseFolder / "DAT1.DAT"); }
};

TEST_F(Dat1Test, CountLineWithoutExteriorDevice) {
  CaseTables t = oneVolumeCase();
  for (int i = 0; i < 13; ++i) addElement(t, "E" + std::to_string(i), {{A::MainConstruction, "1"}});
  const auto r = EngineInput::WriteDat1(t, caseFolder);
  ASSERT_TRUE(r.ok) << r.describe();
  const std::string text = written();
  // The headline with its line end is 10 characters long. The search from there finds the end of
  // the second line, and the 2 takes in that line end too.
  EXPECT_EQ(text.substr(0, text.find("\r\n", 10) + 2), "Office A\r\n   1.00  13.00  19  90\r\n");
}

// The part holds slot 3 and slot 8 of the exterior product, for example 30 and 85. A shutter gets
// the same text as a case without a device, and without a warning.
TEST_F(Dat1Test, ExteriorProductPartTable) {
  struct Row {
    int kind;
    float v1, v3, v8;
    std::string expected;
    float g1 = 0;  // geometry 1: the screen's open area, the blinds' slat angle, the shutter's resistance
  };
  // Slot 3 is the product's absorptance whatever its transmittance or open
  // area; a shutter (slot 3 its reflectance) gives no product part.
  const Row rows[] = {
      {3, 0, 30, 85, " 30  85 "},   {4, 0, 30, 85, " 30  85 "},  {1, 20, 30, 90, " 30  90 "},
      {2, 20, 30, 90, " 30  90 "},  {5, 20, 30, 90, " 30  90 "}, {6, 20, 30, 90, " 30  90 "},
      {3, 0, 33.5, 85, " 33.5  85 "}, {7, 10, 30, 85, "  19  90"},  // a shutter
      {5, 14, 18, 88, " 18  88 ", 10},  // the screen's open area changes nothing
      {1, 3, 84, 90, " 84  90 "},   {1, 18, 12, 88, " 12  88 "},  // dark and white awning fabrics
      {3, 0, 30, 85, " 30  85 ", 90},   {7, 10, 30, 85, "  19  90", 0.15f},
  };
  for (const Row& r : rows) {
    CaseTables t = oneVolumeCase();
    t.deviceIds = {2005, 0, 0};
    Shade::ShadeType device = product(r.kind, 2005, r.v1, r.v3, r.v8);
    device.Geometry[0] = r.g1;
    // The unrelated product comes first, so the right one is found only by comparing its id with
    // the first device id.
    t.products = {product(1, 1001, 0, 0, 0), device};
    std::vector<std::string> warnings;
    EXPECT_EQ(EngineInput::ExteriorProductPart(t, &warnings), r.expected) << "kind " << r.kind;
    EXPECT_TRUE(warnings.empty());
  }
}

TEST_F(Dat1Test, ExteriorIdWithoutRecordIsWrittenAsNoDeviceAndWarned) {
  CaseTables t = oneVolumeCase();
  addElement(t, "Wall", {{A::MainConstruction, "1"}});
  t.deviceIds = {2005, 0, 0};
  // The only record has the neighbouring id 2006, so device 2005 finds none. The file is still
  // written, with the no-device values, and the warning names the id that was looked for.
  t.products = {product(3, 2006, 0, 30, 85)};
  const auto r = EngineInput::WriteDat1(t, caseFolder);
  ASSERT_TRUE(r.ok);
  EXPECT_NE(written().find("\r\n   1.00   1.00  19  90\r\n"), std::string::npos);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("2005"), std::string::npos);
}

TEST_F(Dat1Test, VolumeAndPairLines) {
  CaseTables t;
  t.headline = "Three";
  t.volumes = {"1", "2", "3"};
  t.fluids = {{"1", "1"}, {"2", "2"}, {"3", "3"}};
  // The connections are given out of order on purpose. Three volumes make three pairs, written as
  // 1 - 2, 1 - 3, 2 - 3 whatever the order of the table, with zeros for a pair that is absent.
  t.advection = {{"2 - 3", "4.5", "1.25"}, {"1 - 3", "2", "0.5"}};
  const auto r = EngineInput::WriteDat1(t, caseFolder);
  ASSERT_TRUE(r.ok) << r.describe();
  EXPECT_EQ(written(),
            "Three\r\n   3.00   0.00  19  90\r\n"
            "   1.00\r\n   2.00\r\n   3.00\r\n"
            "   0.00   0.00\r\n"   // 1 - 2: no connection
            "   2.00   0.50\r\n"   // 1 - 3
            "   4.50   1.25\r\n");  // 2 - 3
}

TEST_F(Dat1Test, ElementBlocksOfEveryConstruction) {
  CaseTables t = oneVolumeCase();
  t.deviceIds = {2005, 0, 0};
  t.products = {product(1, 2005, 20, 30, 90)};
  const std::initializer_list<std::pair<int, std::string>> place = {
      {A::ShapeIndex, "0"}, {A::ZenithAngle, "90"}, {A::AzimuthAngle, "180"}, {A::CornerX, "0"},
      {A::CornerY, "0"},    {A::CornerZ, "0"},      {A::FrontVolume, "1"},    {A::BackVolume, "0"}};
  // The attributes are stored in sequence, so one given here replaces the same one from the common
  // placement. That is how the triangle turns shape index 0 into 1.
  auto with = [&](std::initializer_list<std::pair<int, std::string>> more) {
    std::vector<std::pair<int, std::string>> all(place);
    all.insert(all.end(), more);
    return all;
  };
  auto add = [&](const std::string& name, const std::vector<std::pair<int, std::string>>& attrs) {
    ++t.elementCount;
    t.elements.names[static_cast<std::size_t>(t.elementCount)] = name;
    for (const auto& [attr, text] : attrs)
      t.elements.attributes[static_cast<std::size_t>(t.elementCount)][static_cast<std::size_t>(attr)] = text;
  };
  add("Wall", with({{A::DimA, "3.6"}, {A::DimB, "2.7"}, {A::MainConstruction, "2"}, {A::MainAbsFront, "70"},
                    {A::MainAbsBack, "70"}, {A::MainEmmFront, "87"}, {A::MainEmmBack, "90"}}));
  // The blanks around the window type must not reach the file, where the 4 stands alone on its
  // line. Curtain type 2 ends the line above it with 1.00, while the hole's window, which has no
  // curtain, ends with 0.00.
  add("Window", with({{A::DimA, "1.2"}, {A::DimB, "1.5"}, {A::MainWindowType, " 4 "}, {A::MainCurtainType, "2"}}));
  // An X element without a wall type refers to the exterior device. In a field of 5 the id becomes
  // 2005. and fills the width, so it touches the number before it. Revup has no X and gets 0.00 in
  // that place.
  add("XAwnup", with({{A::DimA, "1.2"}, {A::DimB, "0.8"}, {A::MainConstruction, "0"}, {A::MainAbsFront, "40"},
                      {A::MainAbsBack, "10"}}));
  add("Revup", with({{A::DimA, "1.2"}, {A::DimB, "0.1"}, {A::MainConstruction, "0"}, {A::MainAbsFront, "50"},
                     {A::MainAbsBack, "0"}}));
  // The name has exactly 10 characters and fills its column. A triangle writes three dimensions,
  // so the 9 given as the fourth must come out as 0.00.
  add("Triangle12", with({{A::ShapeIndex, "1"}, {A::DimA, "1"}, {A::DimB, "2"}, {A::DimC, "3"}, {A::DimD, "9"},
                          {A::MainConstruction, "1"}, {A::MainAbsFront, "50"}, {A::MainAbsBack, "50"},
                          {A::MainEmmFront, "100"}, {A::MainEmmBack, "100"}}));
  // The name is cut to 10 characters. Shape index 2 is written as code 3.00 with all six
  // dimensions, and the hole's own construction follows the emittance line, ending with window
  // type 3.
  add("WallWithHoleLong",
      with({{A::ShapeIndex, "2"}, {A::DimA, "4"}, {A::DimB, "3"}, {A::DimC, "1"}, {A::DimD, "1"}, {A::DimE, "2"},
            {A::DimF, "3"}, {A::MainConstruction, "1"}, {A::MainAbsFront, "70"}, {A::MainAbsBack, "70"},
            {A::MainEmmFront, "90"}, {A::MainEmmBack, "90"}, {A::HoleWindowType, "3"}}));
  const auto r = EngineInput::WriteDat1(t, caseFolder);
  ASSERT_TRUE(r.ok) << r.describe();
  // Shape index 0 is written as code 1.00. The first six numbers are 10 wide, the two volumes 5
  // wide.
  const std::string lineA = "      1.00     90.00    180.00      0.00      0.00      0.00 1.00 0.00\r\n";
  EXPECT_EQ(written(),
            "Office A\r\n   1.00   6.00 30  90 \r\n   1.00\r\n"
            "Wall      " + lineA +
            "   3.60   2.70   0.00   0.00   0.00   0.00 1.00 2.00 0.70 0.70 0.00\r\n"
            " .87  .9\r\n"
            "Window    " + lineA +
            "   1.20   1.50   0.00   0.00   0.00   0.00 6.00 1.00 0.00 0.00 1.00\r\n"
            "4\r\n"
            "XAwnup    " + lineA +
            "   1.20   0.80   0.00   0.00   0.00   0.00 0.002005. 0.40 0.10 0.00\r\n"
            "Revup     " + lineA +
            "   1.20   0.10   0.00   0.00   0.00   0.00 0.00 0.00 0.50 0.00 0.00\r\n"
            "Triangle12      2.00     90.00    180.00      0.00      0.00      0.00 1.00 0.00\r\n"
            "   1.00   2.00   3.00   0.00   0.00   0.00 1.00 1.00 0.50 0.50 0.00\r\n"
            " 1  1\r\n"
            "WallWithHo      3.00     90.00    180.00      0.00      0.00      0.00 1.00 0.00\r\n"
            "   4.00   3.00   1.00   1.00   2.00   3.00 1.00 1.00 0.70 0.70 0.00\r\n"
            " .9  .9\r\n"
            " 6.00 1.00 0.00 0.00 0.00\r\n"
            "3\r\n");
}

// With no exterior device the reference of an X element is written as 0.0, one decimal short of
// the 0.00 of an ordinary element. The two searches tell the elements apart by that field alone.
TEST_F(Dat1Test, DeviceReferenceWithoutExteriorDevice) {
  CaseTables t = oneVolumeCase();
  addElement(t, "XAwnup", {{A::DimA, "1"}, {A::DimB, "1"}, {A::MainConstruction, "0"}});
  addElement(t, "xlower", {{A::DimA, "1"}, {A::DimB, "1"}, {A::MainConstruction, "0"}});  // "X" only in upper case
  ASSERT_TRUE(EngineInput::WriteDat1(t, caseFolder).ok);
  const std::string text = written();
  EXPECT_NE(text.find("   0.00 0.00  0.0 0.00 0.00 0.00\r\n"), std::string::npos);
  EXPECT_NE(text.find("   0.00 0.00 0.00 0.00 0.00 0.00\r\n"), std::string::npos);
}

// Each row breaks one thing in the second element and leaves the first valid, so exactly one
// problem is expected and it must name element 2. Refusing leaves the existing DAT1.DAT untouched.
TEST_F(Dat1Test, RefusesWhatTheEnginesWouldMisreadAndKeepsTheOldFile) {
  struct Row {
    const char* fault;
    std::vector<std::pair<int, std::string>> attrs;
    std::string name = "Wall";
    int exteriorId = 0;
  };
  const std::vector<Row> rows = {
      {"does not fit F10.2", {{A::CornerX, "123456789.5"}, {A::MainConstruction, "1"}}},
      {"does not fit F5.2", {{A::FrontVolume, "12345"}, {A::MainConstruction, "1"}}},
      {"both a wall type and a window type", {{A::MainConstruction, "1"}, {A::MainWindowType, "1"}}},
      {"shape code 7", {{A::ShapeIndex, "6"}, {A::MainConstruction, "1"}}},
      {"the hole needs exactly one", {{A::ShapeIndex, "2"}, {A::MainConstruction, "1"}}},
      {"exterior product id", {{A::MainConstruction, "0"}}, "XAwn", 10001},
  };
  for (const Row& row : rows) {
    testenv::writeRaw(caseFolder / "DAT1.DAT", "old\r\n");
    CaseTables t = oneVolumeCase();
    t.deviceIds = {row.exteriorId, 0, 0};
    t.products = {product(3, 10001, 0, 30, 85)};
    addElement(t, "First", {{A::MainConstruction, "1"}});
    ++t.elementCount;
    t.elements.names[2] = row.name;
    for (const auto& [attr, text] : row.attrs) t.elements.attributes[2][static_cast<std::size_t>(attr)] = text;
    const auto r = EngineInput::WriteDat1(t, caseFolder);
    EXPECT_FALSE(r.ok) << row.fault;
    ASSERT_EQ(r.problems.size(), 1u) << r.describe();
    EXPECT_NE(r.problems[0].find(row.fault), std::string::npos) << r.problems[0];
    EXPECT_NE(r.problems[0].find("element 2 (" + row.name + ")"), std::string::npos) << r.problems[0];
    EXPECT_EQ(written(), "old\r\n") << row.fault;
  }
}

TEST_F(Dat1Test, ElementWithoutConstructionIsWrittenWithAWarning) {
  CaseTables t = oneVolumeCase();
  addElement(t, "Bare", {{A::DimA, "1"}, {A::DimB, "1"}});
  addElement(t, "Next", {{A::DimA, "1"}, {A::DimB, "1"}, {A::MainConstruction, "1"}});
  const auto r = EngineInput::WriteDat1(t, caseFolder);
  // A missing construction is no reason to refuse the file, unlike the faults in the table above;
  // it brings one warning.
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.warnings.size(), 1u);
  // Line B ends after the dimensions; the next element starts on its own line.
  EXPECT_NE(written().find("   1.00   1.00   0.00   0.00   0.00   0.00\r\nNext      "), std::string::npos);
}

TEST_F(Dat1Test, PointsWhateverTheLocale) {
  const QLocale saved;
  // Swedish writes a decimal comma, so a number formatted through the default locale would give
  // 3,60.
  QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
  CaseTables t = oneVolumeCase();
  addElement(t, "Wall", {{A::DimA, "3.6"}, {A::MainConstruction, "1"}, {A::MainAbsFront, "70"}, {A::MainEmmFront, "87"}});
  const auto r = EngineInput::WriteDat1(t, caseFolder);
  // The locale is put back before the assertions, because a failing ASSERT leaves the function at
  // once and would pass the Swedish default on to later tests.
  QLocale::setDefault(saved);
  ASSERT_TRUE(r.ok);
  const std::string text = written();
  EXPECT_EQ(text.find(','), std::string::npos) << text;
  EXPECT_NE(text.find("   3.60"), std::string::npos);
}

// The tables as the calculation form reads them from a case on disk.
TEST_F(Dat1Test, FromTheCaseFiles) {
  const fs::path project = tmp.path() / "proj";
  const fs::path casePath = project / "base1";
  fs::create_directories(casePath);
  TORVE1::ElementTable elements;
  elements.names[1] = "Floor";
  elements.attributes[1][A::ShapeIndex] = "0";
  elements.attributes[1][A::FrontVolume] = "-1";
  elements.attributes[1][A::BackVolume] = "2";
  elements.attributes[1][A::DimA] = "3";
  elements.attributes[1][A::DimB] = "4";
  elements.attributes[1][A::MainConstruction] = "1";
  elements.names[2] = "Inner";
  // The copy is complete, so the two elements differ only in their name and front volume.
  elements.attributes[2] = elements.attributes[1];
  elements.attributes[2][A::FrontVolume] = "1";
  ASSERT_TRUE(TORVE1::WriteSurfaceInp(elements, casePath));
  ASSERT_TRUE(TORVE1::WriteAdvConnInp({{"1 - 2", "1.5", "2"}}, casePath));
  ASSERT_TRUE(TORVE1::WriteFluidsInp({{"1", "1"}, {"2", "3"}}, casePath));
  testenv::writeRaw(casePath / "wsstate.dat", "1, 3 , 2 \r\n2, 3 , 1 , 2005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0\r\n");
  // The record has the id 2005 that the second line of wsstate.dat also holds. The optical slots
  // start at the sixth value after the name: 0, 0, 25, 0, 0, 0, 0, 88, so slot 3 is 25 and slot 8
  // is 88, the pair expected in the count line. This library lies in the project folder, the other
  // files in the case folder.
  testenv::writeRaw(project / "corvane.lib",
                    " 3 , 1 , 2005 , 1 , 2 ,'Blind', 20 , 90 , 80 , 70 , 0 ,"
                    " 0 , 0 , 25 , 0 , 0 , 0 , 0 , 88 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 \r\n");
  const CaseTables t = EngineInput::ReadCaseTables(casePath, project, "Two rooms");
  // The message is only built when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(t.problems.empty()) << t.problems.front();
  ASSERT_EQ(t.volumeCount(), 2);
  const auto r = EngineInput::WriteDat1(t, casePath);
  ASSERT_TRUE(r.ok) << r.describe();
  const std::string text = readRaw(casePath / "DAT1.DAT");
  // Only the lines ahead of the first element are compared: headline, counts, one line per volume
  // and the single pair 1 - 2.
  EXPECT_EQ(text.substr(0, text.find("Floor")),
            "Two rooms\r\n   2.00   2.00 25  88 \r\n   1.00\r\n   3.00\r\n   1.50   2.00\r\n");
}

}  // namespace
