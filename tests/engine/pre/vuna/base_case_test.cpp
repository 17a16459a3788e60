// VUNA on the delivered base case, after VASP, VEZ and VITO have run on it:
// a whole year of representative days whose areas stay within what the sun
// can give.
#include "engine_chain.h"
#include "enginelib/fortio.h"
#include "enginelib/illumination_files.h"
#include "enginelib/insolation_file.h"
#include "enginelib/run.h"
#include "test_env.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using namespace enginelib;

namespace {

// Counts overlapping matches too, since each search resumes one character after the last hit: "aa"
// occurs twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(VunaBaseCase, AYearOfInsolationWithinWhatTheSunGives) {
  testenv::TempDir root;
  const auto prepared = enginecase::PrepareDeliveredCase(root.path());
  // Each preparation problem is a non-fatal failure, so all of them are listed before the engines
  // start.
  for (const auto& p : prepared.problems) ADD_FAILURE() << p;
  const fs::path folder = prepared.folder;
  // The order matters: each engine works in the same folder on what the earlier ones left there. A
  // non-zero status ends the test at once and prints that engine's listing.
  ASSERT_EQ(enginecase::RunEngineIn("Vasp", folder, vasp::run_vasp), 0) << testenv::readRaw(folder / "Vasp.lis");
  ASSERT_EQ(enginecase::RunEngineIn("Vez", folder, vez::run_vez), 0) << testenv::readRaw(folder / "Vez.lis");
  ASSERT_EQ(enginecase::RunEngineIn("Vito", folder, vito::run_vito), 0) << testenv::readRaw(folder / "Vito.lis");
  ASSERT_EQ(enginecase::RunEngineIn("Vuna", folder, vuna::run_vuna), 0) << testenv::readRaw(folder / "Vuna.lis");
  EXPECT_EQ(testenv::readRaw(folder / "ECM.Dat"), " 0       Vuna\r\n");

  fortio::Units units;
  units.open(40, folder / "7.dat", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  const auto seven = read_side_geometry_file(units, 40);
  units.open(41, folder / "6.dat", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  const auto six = read_exchange_file(units, 41);
  // The reader of 9.DAT has to be told how many sides were kept; that count comes from the
  // exchange file 6.dat.
  const int kept = static_cast<int>(six.body.sides.size());
  const auto nine = read_insolation_file(folder / "9.DAT", kept);

  // The base case simulates the year 2021: twelve months of four days.
  EXPECT_EQ(nine.period.startYear, 2021.0f);
  EXPECT_EQ(nine.period.startMonth, 1);
  EXPECT_EQ(nine.period.endMonth, 12);
  EXPECT_EQ(nine.period.endDay, 31.0f);
  ASSERT_EQ(nine.months.size(), 12u);
  const auto& sides = seven.body.sides;
  int days = 0;
  double total = 0.0;
  for (const auto& month : nine.months) {
    EXPECT_EQ(month.curtain.values, std::vector<float>({0.0f}));
    for (const auto& day : month.quarters) {
      // The period covers the whole year, so no quarter may be absent; the assertion also protects
      // the dereferences below.
      ASSERT_TRUE(day);
      ++days;
      ASSERT_EQ(day->sides.size(), sides.size());
      for (int h = 0; h < 24; ++h) {
        const auto hi = static_cast<std::size_t>(h);
        const auto& s = day->sun[hi];
        for (std::size_t i = 0; i < sides.size(); ++i) {
          // The third axis is the side's normal, so its dot product with the sun vector is the
          // cosine of incidence, negative when the sun is behind.
          const auto& n = sides[i].axes[2];
          const float c = n[0] * s[0] + n[1] * s[1] + n[2] * s[2];
          const float e = day->sides[i].esun[hi];
          // No more than the side's area times the cosine, nothing from behind.
          EXPECT_GE(e, 0.0f);
          // The factor absorbs float rounding and the small constant covers a zero bound: area 16
          // at cosine 0.5 allows about 8.0008.
          EXPECT_LE(e, sides[i].area * std::max(c, 0.0f) * 1.0001f + 1e-6f) << "side " << i + 1 << " hour " << h + 1;
          // No shading device in the base case: both states alike.
          EXPECT_EQ(e, day->sides[i].esuno[hi]);
          total += e;
        }
      }
    }
  }
  EXPECT_EQ(days, 48);
  // A file of nothing but zeros would meet every bound above, so some sun must have arrived.
  EXPECT_GT(total, 0.0);

  const std::string lis = testenv::readRaw(folder / "Vuna.lis");
  // The header appears once per month, not once per representative day.
  EXPECT_EQ(count_of(lis, "SIMULATION MONTH"), 12u);
  const std::string base = testenv::readRaw(folder / "Kmfrtbas.DAT");
  EXPECT_NE(base.find("C***VEZ-E\r\nC***VUNA-S\r\n"), std::string::npos);
  // The distance from the last end marker to the end of the file equals the marker's own length,
  // 12, only when nothing follows it.
  EXPECT_EQ(base.size() - base.rfind("C***VUNA-E\r\n"), std::string("C***VUNA-E\r\n").size());
}

}  // namespace
