// The calculation forms' records of WSState.dat, and the HVAC calendar
// lines their runs write.
#include "calc/calcrun.h"
#include "calc/casestate.h"

#include "foundation/settings.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using CalcState::CaseStateRecords;
using testenv::readRaw;
using testenv::writeRaw;

// Points the global case folder at an empty temporary directory for each test, so the records read
// and write a WSState.dat that belongs to that test alone. The earlier path is put back afterwards
// because the global outlives the fixture.
class CaseStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = TORVE1::CasePath;
    TORVE1::CasePath = tmp.path().string();
  }
  void TearDown() override { TORVE1::CasePath = saved; }
  void state(const std::string& text) { writeRaw(tmp / "WSState.dat", text); }
  std::vector<std::string> lines() { return platform::splitLines(readRaw(tmp / "WSState.dat")); }
  testenv::TempDir tmp;
  std::string saved;
};

// Kinds stand out of order on purpose: the two kind-2 lines lie apart, the kind-20 line names
// entry 3 while only entries 1 and 2 are checked, and the 54 line has leading blanks, which show
// whether copied lines are trimmed.
const char* kFile =
    "1, 4 , 3 \r\n"
    "2, 3 , 1 , 2001 , 0 ,-1 , 0 ,0,0,0,0,0,0,0\r\n"
    "0,dropped\r\n"
    "3, 250 ,1,1.3\r\n"
    "20, 3 , 1 , 5 \r\n"
    "  54, 0 , 0 , 50 \r\n"
    "101,dropped too\r\n"
    "2, 5 , 3 , 3007 , 2 ,-1 , 0 ,.5,0,0,0,0,0,0\r\n"
    "21, 20 , 10 , 18 , 17 \r\n";

// The three writers run one after another on the same file, so each expected list is the input of
// the next step. A line just written keeps its trailing blank, and one copied from the file is
// trimmed: "1, 4 , 3 " becomes "1, 4 , 3" as soon as another kind is written.
TEST_F(CaseStateTest, EachWriterWritesItsOwnKindsFirstAndKeepsTheOthers) {
  state(kFile);
  CaseStateRecords records(CaseStateRecords::Form::GValue);

  records.GetSCSTATE();  // no kind-20 line for entry 1 or 2: entry 1 stays on
  EXPECT_EQ(records.SCState[1].State, 0);
  // State -1 marks an entry without a line, which is why the writer puts out entry 1 only.
  EXPECT_EQ(records.SCState[2].State, -1);
  ASSERT_EQ(records.WriteSCSTATE(), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"20, 1 , 0 , 0 ", "1, 4 , 3", "2, 3 , 1 , 2001 , 0 ,-1 , 0 ,0,0,0,0,0,0,0",
                                               "3, 250 ,1,1.3", "54, 0 , 0 , 50",
                                               "2, 5 , 3 , 3007 , 2 ,-1 , 0 ,.5,0,0,0,0,0,0", "21, 20 , 10 , 18 , 17"}))
      << "the entry-3 line, kind 0 and kind 101 are gone";

  records.GetWSSTATE();
  EXPECT_EQ(records.WindowType, 4);
  EXPECT_EQ(records.PaneCount, 3);
  EXPECT_EQ(records.WSLayer[3].productId, 3007);
  EXPECT_FLOAT_EQ(records.WSLayer[3].pvEfficiency, 0.5f);
  // A layer whose product id is 0 gets no line, so both kind-2 lines vanish while the kind-1 line
  // is written anew at the top.
  for (std::size_t layer = 1; layer <= 3; ++layer) records.WSLayer[layer].productId = 0;
  ASSERT_EQ(records.WriteWSSTATE(), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"1, 4 , 3 ", "20, 1 , 0 , 0", "3, 250 ,1,1.3", "54, 0 , 0 , 50",
                                               "21, 20 , 10 , 18 , 17"}));

  records.GetFVSTATE();
  EXPECT_TRUE(records.FVFound);
  EXPECT_EQ(records.FVState[4], 17);
  records.FVState[1] = -1;  // the g-value run removes the line
  ASSERT_EQ(records.WriteFVSTATE(), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"1, 4 , 3", "20, 1 , 0 , 0", "3, 250 ,1,1.3", "54, 0 , 0 , 50"}));
}

// A line for entry 2 alone turns entry 1 to -1, and a line for entry 1 read after it brings entry
// 1 back to 0. The writer sorts by entry, so the third row's file comes out with its two lines
// swapped.
TEST_F(CaseStateTest, ControlEntriesDependOnTheOrderOfTheirLines) {
  struct Row {
    const char* file;
    float state1, state2, value2;
    std::vector<std::string> written;
  };
  const Row rows[] = {
      {"20, 2 , 1 , 350 \r\n", -1, 1, 350, {"20, 2 , 1 , 350 "}},
      {"20, 1 , 1 , 0 \r\n", 0, -1, 0, {"20, 1 , 0 , 0 "}},  // the third field is not read
      {"20, 2 , 1 , 350 \r\n20, 1 , 0 , 0 \r\n", 0, 1, 350, {"20, 1 , 0 , 0 ", "20, 2 , 1 , 350 "}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    state(row.file);
    CaseStateRecords records(CaseStateRecords::Form::Detailed);
    records.GetSCSTATE();
    EXPECT_EQ(records.SCState[1].State, row.state1);
    EXPECT_EQ(records.SCState[2].State, row.state2);
    EXPECT_EQ(records.SCState[2].Value, row.value2);
    ASSERT_EQ(records.WriteSCSTATE(), 0);
    EXPECT_EQ(lines(), row.written);
  }
}

TEST_F(CaseStateTest, TheTwoFormsWriteTheSetPointLineInTheirOwnNumberForms) {
  for (const auto form : {CaseStateRecords::Form::GValue, CaseStateRecords::Form::Detailed}) {
    // The file is written anew for each form, since the first pass leaves a kind-21 line in it
    // that would make FVFound true in the second.
    state("1, 1 , 2 \r\n");
    CaseStateRecords records(form);
    records.GetFVSTATE();
    EXPECT_FALSE(records.FVFound);
    // Gives 0.5, 1, 1.5, 2 and so on, so whole and broken numbers both occur and the missing zero
    // before the point shows.
    for (int k = 1; k <= records.ValueCount(); ++k) records.FVState[static_cast<std::size_t>(k)] = 0.5f * k;
    ASSERT_EQ(records.WriteFVSTATE(), 0);
    const auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    // The g-value line is compared whole, with its four values. The detailed line is longer, so
    // only its first 16 characters are compared, which end inside the fifth value, 2.5.
    if (form == CaseStateRecords::Form::GValue)
      EXPECT_EQ(written[0], "21, .5 , 1 , 1.5 , 2 ");
    else
      EXPECT_EQ(written[0].substr(0, 16), "21,.5,1,1.5,2,2.") << written[0];
    EXPECT_EQ(written[1], "1, 1 , 2");
  }
}

TEST_F(CaseStateTest, WithoutTheFileReadersKeepTheirResetsAndWritersCreateNothing) {
  CaseStateRecords records(CaseStateRecords::Form::GValue);
  // Values other than 0 are set first, so the zeros below can only come from the reader's reset.
  records.WindowType = 7;
  records.WSLayer[2].productId = 5;
  records.GetWSSTATE();
  EXPECT_EQ(records.WindowType, 0);
  EXPECT_EQ(records.WSLayer[2].productId, 0);
  EXPECT_EQ(records.WriteWSSTATE(), -1);
  EXPECT_EQ(records.WriteSCSTATE(), -1);
  EXPECT_FALSE(fs::exists(tmp / "WSState.dat"));
}

// The result is a position counted from 1, with 0 for not found. Of the two products with id 2001
// the first wins, and id 0 is looked up like the others, giving position 2.
TEST(CaseStateProducts, FindAllShadingTypeLooksUpTheId) {
  Shade::ShadeTypeList products(3);
  products[0].Id = 2001;
  products[1].Id = 0;
  products[2].Id = 2001;
  WSState::DeviceRecord layer;
  layer.productId = -1;
  EXPECT_EQ(CaseStateRecords::FindAllShadingType(layer, products), 0);
  layer.productId = 0;
  EXPECT_EQ(CaseStateRecords::FindAllShadingType(layer, products), 2);
  layer.productId = 2001;
  EXPECT_EQ(CaseStateRecords::FindAllShadingType(layer, products), 1);
  layer.productId = 9;
  EXPECT_EQ(CaseStateRecords::FindAllShadingType(layer, products), 0);
}

// ---- HVAC_Cal.Inp ---------------------------------------------------------------

std::vector<std::string> baseCalendar() {
  return platform::splitLines(
      readRaw(fs::path(CORVANE_DELIVERED_DIR) / "PROJECT/shade/Base1/HVAC_Cal.Inp"));
}

TEST(HvacCalendar, TheGValueRunSetsOnlyLineThree) {
  EXPECT_EQ(CalcRun::GValueHvacLines({"0", "", " 2\t 1\t 2"}),
            (std::optional<std::vector<std::string>>{{"0", "", "2\t1\t1"}}));
  // With fewer than three lines there is nothing to set, and the result is empty instead of a
  // padded calendar.
  EXPECT_FALSE(CalcRun::GValueHvacLines({"0", ""}));
}

TEST(HvacCalendar, TheDetailedRunWritesScheduleTwoFromTheBoxes) {
  const auto base = baseCalendar();
  // Finds the heading line that the expected rows are counted from. The assertion after the loop
  // stops the test if the heading is missing, before it is used as an index.
  std::size_t v = 0;
  while (v < base.size() && base[v].find("Variabel") == std::string::npos) ++v;
  ASSERT_LT(v, base.size());

  CalcRun::DetailedHvacValues values;
  // The texts are as typed in the boxes; an empty one leaves its column empty in the calendar
  // instead of writing 0.
  values.heatDay = "21", values.coolDay = "25", values.heatNight = "", values.coolNight = "28";
  values.loadDay = "540.00", values.loadNight = "108.00";
  values.supplyDay = "18", values.supplyNight = "";
  values.dayStart = 7, values.dayEnd = 18;
  const auto out = CalcRun::DetailedHvacLines(base, values);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->size(), base.size());
  EXPECT_EQ((*out)[2], "2\t2\t1");
  // The room's day follows the day window 7-18 as the supply air's does.
  const std::pair<std::size_t, std::string> expected[] = {
      {5, "01\t24\t0.1\t\t\t\t28\t108.00"},  {8, "01\t07\t0.1\t\t\t\t28\t108.00"},
      {9, "08\t18\t0.1\t\t21\t\t25\t540.00"}, {10, "19\t24\t0.1\t\t\t\t28\t108.00"},
      {15, "01\t24\t0\t\t\t\t\t0"},          {18, "01\t07\t0\t\t\t\t\t0"},
      {19, "08\t18\t0\t\t18\t\t18\t0"},      {20, "19\t24\t0\t\t\t\t\t0"}};
  // With the day from 7 to 18, hours 01-07 and 19-24 take the night values and 08-18 the day
  // values. In the second group the supply temperature 18 fills both temperature columns, and the
  // empty night value leaves both blank.
  for (const auto& [offset, line] : expected) EXPECT_EQ((*out)[v + offset], line) << "V+" << offset;
  // Everything else is copied.
  for (std::size_t k = 0; k < base.size(); ++k) {
    const bool replaced = k == 2 || (k >= v && std::any_of(std::begin(expected), std::end(expected),
                                                          [&](const auto& e) { return v + e.first == k; }));
    if (!replaced) {
      EXPECT_EQ((*out)[k], base[k]) << "line " << k + 1;
    }
  }

  // A calendar without that layout is not touched.
  std::vector<std::string> shortCalendar(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(v + 12));
  // The cut keeps the first group of rows but ends before the second, which starts at offset 15.
  // Half a layout gives no result at all.
  EXPECT_FALSE(CalcRun::DetailedHvacLines(shortCalendar, values));
}

}  // namespace
