// DAT3.DAT, the site, the period and the curtain schedule.
#include "run/dat3.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace A = TORVE1::SurfaceAttr;
using EngineInput::CaseTables;
using testenv::readRaw;

// Each test starts from a complete site, a period from November 2001 to February 2002 and a
// schedule for twelve months, but no elements. Tests add elements to decide whether the schedule
// is written.
class Dat3Test : public ::testing::Test {
 protected:
  testenv::TempDir tmp;
  CaseTables t;
  Dat3Test() {
    t.headline = "Office A";
    // The empty first entry makes the positions match the 1-based site table: 6 to 8 are the start
    // year, month and day, and 9 to 11 the end.
    const char* site[] = {"", "59.35", "17.95", "15", "-12.5", "Stockholm.CLI", "2001", "11", "15", "2002", "2", "10"};
    for (int i = 1; i <= 11; ++i) t.site[static_cast<std::size_t>(i)] = site[i];
    for (int m = 1; m <= 12; ++m) t.curtainSchedule[static_cast<std::size_t>(m)].type = m % 2 ? "1" : "0";
    // This must come after the loop, which gives December type "0" as an even month. Type 2
    // carries a digit for each of the 24 hours.
    t.curtainSchedule[12] = {"2", "000000001111111100000000"};
  }
  // Raising the count first puts the first element at index 1. Attributes that are not listed keep
  // their default.
  void addElement(std::initializer_list<std::pair<int, std::string>> attrs) {
    ++t.elementCount;
    for (const auto& [attr, text] : attrs)
      t.elements.attributes[static_cast<std::size_t>(t.elementCount)][static_cast<std::size_t>(attr)] = text;
  }
  std::string written() { return readRaw(tmp.path() / "DAT3.DAT"); }
};

// Site value 4 comes out ahead of values 1 to 3, each in a field ten wide with three decimals. The
// climate file in value 5 does not appear.
constexpr const char* kHead =
    "Office A\r\n   -12.500\r\n    59.350    17.950    15.000\r\n"
    "  2001.000\r\n    11.000\r\n    15.000\r\n  2002.000\r\n     2.000\r\n    10.000\r\n";

// Window and curtain must belong to the same element. One element has each half here, so the
// schedule is left out although the tables hold one.
TEST_F(Dat3Test, WithoutCurtainsEndsAfterThePeriod) {
  addElement({{A::MainWindowType, "1"}});
  addElement({{A::MainCurtainType, "1"}});  // a curtain without a window does not count
  ASSERT_TRUE(EngineInput::WriteDat3(t, tmp.path()).ok);
  EXPECT_EQ(written(), kHead);
}

// The months run 11, 12, 1, 2, so the index has to wrap after December. Only December has type 2,
// and only its type line is followed by hourly values, each with a space after it.
TEST_F(Dat3Test, ScheduleOfEveryMonthAcrossTheNewYear) {
  addElement({{A::MainWindowType, "1"}, {A::MainCurtainType, "2"}});
  const auto r = EngineInput::WriteDat3(t, tmp.path());
  ASSERT_TRUE(r.ok) << r.describe();
  EXPECT_EQ(written(), std::string(kHead) +
                           "1\r\n"  // November
                           "2\r\n0 0 0 0 0 0 0 0 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0 \r\n"  // December
                           "1\r\n"  // January
                           "0\r\n");  // February
}

// Equal start and end months give one schedule entry, not none. It is November's type "1"; the
// element's curtain type "2" only makes the schedule necessary.
TEST_F(Dat3Test, PeriodWithinOneMonth) {
  t.site[9] = "2001";
  t.site[10] = "11";
  addElement({{A::MainWindowType, "1"}, {A::MainCurtainType, "2"}});
  ASSERT_TRUE(EngineInput::WriteDat3(t, tmp.path()).ok);
  EXPECT_EQ(written(),
            "Office A\r\n   -12.500\r\n    59.350    17.950    15.000\r\n"
            "  2001.000\r\n    11.000\r\n    15.000\r\n  2001.000\r\n    11.000\r\n    10.000\r\n"
            "1\r\n");
}

// The hole's window and curtain count with shape index 2 but not with 0, and the hole also needs
// both. The main pair counts without a shape index.
TEST_F(Dat3Test, WhichElementsHaveCurtains) {
  struct Row {
    std::initializer_list<std::pair<int, std::string>> attrs;
    bool curtains;
  };
  const Row rows[] = {
      {{{A::MainWindowType, "1"}, {A::MainCurtainType, "1"}}, true},
      {{{A::MainCurtainType, "1"}}, false},
      {{{A::ShapeIndex, "2"}, {A::HoleWindowType, "1"}, {A::HoleCurtainType, "1"}}, true},
      {{{A::ShapeIndex, "0"}, {A::HoleWindowType, "1"}, {A::HoleCurtainType, "1"}}, false},
      {{{A::ShapeIndex, "2"}, {A::HoleCurtainType, "1"}}, false},
  };
  for (const Row& row : rows) {
    // Fresh tables for each row keep attributes of the row before from deciding the result.
    CaseTables c;
    c.elementCount = 1;
    for (const auto& [attr, text] : row.attrs) c.elements.attributes[1][static_cast<std::size_t>(attr)] = text;
    EXPECT_EQ(EngineInput::CaseHasCurtains(c), row.curtains);
  }
}

// Moving only the end year back gives 2001-11 to 2000-2, a range whose end month alone looks
// valid. The refusal must come before the old file is touched.
TEST_F(Dat3Test, RefusesAPeriodThatIsNoRunOfMonths) {
  addElement({{A::MainWindowType, "1"}, {A::MainCurtainType, "2"}});
  t.site[9] = "2000";  // ends before it starts
  testenv::writeRaw(tmp.path() / "DAT3.DAT", "old\r\n");
  const auto r = EngineInput::WriteDat3(t, tmp.path());
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("2001-11 to 2000-2"), std::string::npos) << r.problems[0];
  EXPECT_EQ(written(), "old\r\n");
}

}  // namespace
