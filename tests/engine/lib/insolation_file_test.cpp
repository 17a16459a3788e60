/*
 * Checks the insolation file, which holds a period, its months and, for each quarter of a month
 * that the period touches, one day group of hourly tables. The quarters expected from the period
 * decide which groups must be present, both when writing and when reading. A generator fills
 * groups with values that differ from slot to slot, so a round trip exposes swapped or shifted
 * tables. Further tests pin the record lengths of a single group and the refusal of content that
 * does not fit the period.
 */
#include "enginelib/insolation_file.h"

#include "enginelib/binrec.h"
#include "test_env.h"

#include <gtest/gtest.h>

namespace {

using enginelib::InsolationDayGroup;
using enginelib::InsolationFile;
using enginelib::InsolationPeriod;

// Counts months inclusively and wraps once over a year end: December to January gives 1 - 12 + 1 =
// -10, plus 12 is 2. The years do not enter the count, so the helper suits periods of at most
// twelve months.
InsolationPeriod period(int m1, int d1, int m2, int d2, int y2 = 2021) {
  int months = m2 - m1 + 1;
  if (m2 < m1) months += 12;
  return {2021.0f, m1, static_cast<float>(d1), static_cast<float>(y2), m2, static_cast<float>(d2), months};
}

// Which quarters carry a day group, as "month:quarter" texts.
std::vector<std::string> groups(const InsolationPeriod& p) {
  // The month number is the position within the period, not the calendar month, so for a period
  // starting in December "1:3" means 15 to 21 December.
  std::vector<std::string> out;
  const auto q = enginelib::insolation_quarters(p);
  for (std::size_t m = 0; m < q.size(); ++m)
    for (std::size_t j = 0; j < 4; ++j)
      if (q[m][j]) out.push_back(std::to_string(m + 1) + ":" + std::to_string(j + 1));
  return out;
}

TEST(InsolationFile, QuartersThatOverlapThePeriod) {
  // Days 10 to 12 lie in the quarter 8..14 only.
  EXPECT_EQ(groups(period(3, 10, 3, 12)), (std::vector<std::string>{"1:2"}));
  // 20 December to 10 January: quarters 15-21 and 22-31, then 1-7 and 8-14.
  EXPECT_EQ(groups(period(12, 20, 1, 10, 2022)), (std::vector<std::string>{"1:3", "1:4", "2:1", "2:2"}));
  // Four quarters even in a 28-day February: the last one starts on day 22 and runs to the end of
  // the month.
  EXPECT_EQ(groups(period(2, 1, 2, 28)).size(), 4u);
}

// Puts rising numbers into a few scattered slots of each table and leaves the rest zero. Four kept
// sides of six use 141 numbers, so groups with bases 1, 1000, 2000 and 3000 share no value.
InsolationDayGroup sample(int kept, int sides, float base) {
  auto d = InsolationDayGroup::zeros(kept, sides);
  float x = base;
  for (auto& s : d.kept) s.esun[3] = x++, s.esuno[20] = x++;
  for (auto& s : d.sides) s.esun[0] = x++, s.esuno[23] = x++;
  // The order is well defined, because a braced list is evaluated from left to right.
  for (auto& h : d.sun) h = {x++, x++, x++};
  for (auto& c : d.keptCosine) c[11] = x++;
  d.sunUp[12] = x++;
  for (auto& o : d.optics) {
    o.shd1[1] = x++;
    o.cosdev[2] = x++;
    o.tdir[3] = x++;
    o.rdir[4] = x++;
    o.blv[7][5] = x++;
  }
  for (auto& l : d.layers) l.alay[5][6] = x++, l.blay[0][7] = x++;
  d.blindLayer[2][8] = x++;
  d.slat[9] = x++;
  d.blindControlState = 2;
  d.latestGlazedWall = 7;
  return d;
}

// Cosines run parallel to the kept sides, and optics and layers to the full side list, so the two
// size assertions cover the indexing in both loops.
void expectSame(const InsolationDayGroup& a, const InsolationDayGroup& b) {
  ASSERT_EQ(a.kept.size(), b.kept.size());
  ASSERT_EQ(a.sides.size(), b.sides.size());
  for (std::size_t i = 0; i < a.kept.size(); ++i) {
    EXPECT_EQ(a.kept[i].esun, b.kept[i].esun);
    EXPECT_EQ(a.kept[i].esuno, b.kept[i].esuno);
    EXPECT_EQ(a.keptCosine[i], b.keptCosine[i]);
  }
  for (std::size_t i = 0; i < a.sides.size(); ++i) {
    EXPECT_EQ(a.sides[i].esun, b.sides[i].esun);
    EXPECT_EQ(a.sides[i].esuno, b.sides[i].esuno);
    EXPECT_EQ(a.optics[i].shd1, b.optics[i].shd1);
    EXPECT_EQ(a.optics[i].cosdev, b.optics[i].cosdev);
    EXPECT_EQ(a.optics[i].tdir, b.optics[i].tdir);
    EXPECT_EQ(a.optics[i].rdir, b.optics[i].rdir);
    EXPECT_EQ(a.optics[i].blv, b.optics[i].blv);
    EXPECT_EQ(a.layers[i].alay, b.layers[i].alay);
    EXPECT_EQ(a.layers[i].blay, b.layers[i].blay);
  }
  EXPECT_EQ(a.sun, b.sun);
  EXPECT_EQ(a.sunUp, b.sunUp);
  EXPECT_EQ(a.blindLayer, b.blindLayer);
  EXPECT_EQ(a.slat, b.slat);
  EXPECT_EQ(a.blindControlState, b.blindControlState);
  EXPECT_EQ(a.latestGlazedWall, b.latestGlazedWall);
}

TEST(InsolationFile, WholeFileRoundTripAcrossAYearEnd) {
  testenv::TempDir dir;
  InsolationFile f;
  f.period = period(12, 20, 1, 10, 2022);
  // Four kept sides of six (a screen wall's two sides are only in the full tables).
  f.months.resize(2);
  // A curtain holds either 24 hourly values or a single one. Index 17 is hour 18, because at()
  // counts hours from 1.
  f.months[0].curtain.values.assign(24, 0.0f);
  f.months[0].curtain.values[17] = 1.0f;
  // Quarter indices start at 0, so 2 and 3 are the days from the 15th on in December, and 0 and 1
  // below are 1 to 14 January. These are exactly the groups the period asks for.
  f.months[0].quarters[2] = sample(4, 6, 1.0f);
  f.months[0].quarters[3] = sample(4, 6, 1000.0f);
  f.months[1].quarters[0] = sample(4, 6, 2000.0f);
  f.months[1].quarters[1] = sample(4, 6, 3000.0f);
  enginelib::write_insolation_file(dir / "9.DAT", f);
  // The caller supplies the number of kept sides; the reader takes the record lengths to expect
  // from it.
  const auto back = enginelib::read_insolation_file(dir / "9.DAT", 4);
  EXPECT_EQ(back.period.startMonth, 12);
  EXPECT_EQ(back.period.endYear, 2022.0f);
  EXPECT_EQ(back.period.monthCount, 2);
  ASSERT_EQ(back.months.size(), 2u);
  EXPECT_EQ(back.months[0].curtain.values, f.months[0].curtain.values);
  EXPECT_FLOAT_EQ(back.months[0].curtain.at(18), 1.0f);
  EXPECT_EQ(back.months[1].curtain.values, std::vector<float>{0.0f});
  EXPECT_FALSE(back.months[0].quarters[0].has_value());
  for (int m = 0; m < 2; ++m)
    for (int j = 0; j < 4; ++j)
      if (f.months[m].quarters[j]) expectSame(*back.months[m].quarters[j], *f.months[m].quarters[j]);
}

TEST(InsolationFile, RecordLayoutOfOneDayGroup) {
  testenv::TempDir dir;
  fortio::Units u;
  u.open(11, dir / "9.DAT", fortio::Status::Replace, fortio::Access::Sequential, fortio::Form::Unformatted);
  // Two kept sides and four sides in all, so a table sized by the wrong list shows up in the
  // record counts.
  enginelib::write_insolation_day_group(u, 11, sample(2, 4, 1.0f));
  u.close(11);
  u.open(11, dir / "9.DAT", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  // D1 2 x 48, D2 1, D3 4 x 48, D4 72, D5 2 x 24, D6 24, D7 4 x 336, D8 24 x 48, D9 3 x 24, D10 24 + 2.
  std::vector<std::size_t> items;
  while (auto r = u.readBinary(11)) items.push_back(r->size() / 4);
  std::vector<std::size_t> expected;
  expected.insert(expected.end(), 2, 48);
  expected.push_back(1);
  expected.insert(expected.end(), 4, 48);
  expected.push_back(72);
  expected.insert(expected.end(), 2, 24);
  expected.push_back(24);
  expected.insert(expected.end(), 4, 336);
  // Four sides with six layers each give 24 records, each holding 24 hours of alay and 24 of blay.
  expected.insert(expected.end(), 24, 48);
  expected.insert(expected.end(), 3, 24);
  // The slat values of 24 hours share the last record with the two integers, the blind control
  // state and the latest glazed wall.
  expected.push_back(26);
  EXPECT_EQ(items, expected);
}

TEST(InsolationFile, InconsistentContentIsRefusedAndBadFilesAreNamed) {
  testenv::TempDir dir;
  InsolationFile f;
  f.period = period(3, 10, 3, 12);
  f.months.resize(1);
  // The group for quarter 8..14 is missing.
  EXPECT_THROW(enginelib::write_insolation_file(dir / "9.DAT", f), fortio::Error);
  // The refusal must come before the file is opened for writing, so that no partial file is left
  // behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "9.DAT"));
  f.months[0].quarters[0] = InsolationDayGroup::zeros(2, 2);  // and one outside the period
  EXPECT_THROW(enginelib::write_insolation_file(dir / "9.DAT", f), fortio::Error);
  f.months[0].quarters[0].reset();
  // From here the groups fit the period, which leaves the curtain with two values as the only
  // reason for the next refusal.
  f.months[0].quarters[1] = InsolationDayGroup::zeros(2, 2);
  f.months[0].curtain.values = {0.0f, 1.0f};  // neither 1 nor 24 values
  EXPECT_THROW(enginelib::write_insolation_file(dir / "9.DAT", f), fortio::Error);
  f.months[0].curtain.values = {0.0f};
  enginelib::write_insolation_file(dir / "9.DAT", f);
  // Read with the wrong kept-side count: a record of the wrong length.
  try {
    // The file was written with two kept sides, so asking for three expects longer or more records
    // than it holds.
    enginelib::read_insolation_file(dir / "9.DAT", 3);
    FAIL();
  } catch (const fortio::Error& e) {
    EXPECT_NE(std::string(e.what()).find("9.DAT"), std::string::npos) << e.what();
  }
  // A file that ends early.
  const std::string bytes = testenv::readRaw(dir / "9.DAT");
  testenv::writeRaw(dir / "9.DAT", bytes.substr(0, bytes.size() / 2));
  // The kept-side count is right this time, so the error comes from the cut alone.
  EXPECT_THROW(enginelib::read_insolation_file(dir / "9.DAT", 2), fortio::Error);
}

}  // namespace
