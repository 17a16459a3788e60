#include "vak_fixture.h"

#include <gtest/gtest.h>

namespace {

using vaktest::BoxCase;
using vaktest::BoxOptions;

// The value in the last ten columns of the first listing line that starts
// with `lead` after line `from`.
double valueAfter(const std::vector<std::string>& lines, std::size_t from, const std::string& lead, std::size_t* at = nullptr) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(lead, 0) == 0) {
      if (at) *at = i;
      return std::stod(lines[i].substr(lines[i].size() - 10));
    }
  ADD_FAILURE() << "no line " << lead;
  return 0.0;
}

TEST(EnergyBalanceListing, TheMiddleDayOfEachQuarterBalances) {
  BoxOptions o;
  o.lastDay = 7;  // one quarter of seven days: the listing is for day 4
  o.printOption = 1;
  BoxCase box(o);
  ASSERT_EQ(box.run(), 0) << box.file("Vak.lis");
  const auto lis = box.lines("Vak.lis");
  const std::string text = box.file("Vak.lis");
  EXPECT_EQ(text.find(" DAY  3 MONTH"), std::string::npos);
  const auto head = text.find(" ENERGY BALANCE FOR VOL 1 HR 1. DAY  4 MONTH  1");
  ASSERT_NE(head, std::string::npos);
  EXPECT_LT(text.find("     Code to interpret columns in table for surface balance :"), head);
  EXPECT_NE(text.find(" ENERGY BALANCE FOR VOL 1 HR24. DAY  4 MONTH  1"), std::string::npos);
  // Only the hourly results of the listing day's hours, not the table of option 2.
  EXPECT_EQ(text.find("   Hour Ambient   Solar"), std::string::npos);

  std::size_t at = 0;
  for (std::size_t i = 0; i < lis.size(); ++i)
    if (lis[i].rfind(" ENERGY BALANCE FOR VOL 1 HR12.", 0) == 0) at = i;
  ASSERT_GT(at, 0u);
  // Six surface lines, numbered 1..6; each surface balances.
  std::size_t sum = 0;
  valueAfter(lis, at, "  SUM", &sum);
  for (int k = 1; k <= 6; ++k) {
    const auto& l = lis[sum - 9 + static_cast<std::size_t>(k)];
    EXPECT_EQ(std::stoi(l.substr(2, 3)), k) << l;
    const double bal = std::stod(l.substr(57, 10));
    EXPECT_NEAR(bal, 0.0, 1.0) << l;
  }
  // Steady state: the air balance closes; convection from the walls and the
  // air change carry away what the heating gives.
  const double heating = valueAfter(lis, at, "        AUXILIARY HEATING");
  const double walls = valueAfter(lis, at, "        CONVECTION FROM WALLS");
  const double outside = valueAfter(lis, at, "        AIR EXCHANGE WITH THE OUTSIDE");
  EXPECT_NEAR(heating, 570.0, 12.0);
  EXPECT_NEAR(walls + outside + heating, 0.0, 2.0);
  EXPECT_NEAR(valueAfter(lis, at, "        NET STORED"), 0.0, 2.0);
  // No radiation reaches the surfaces.
  EXPECT_NE(text.find(" FOR AN ALBEDO        0.0 PERCENT"), std::string::npos);
}

}  // namespace
