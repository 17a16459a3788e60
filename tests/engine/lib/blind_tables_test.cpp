// Helpers of the venetian-blind tables: the LU solution step, the symmetric
// table lookup, the hemispherical averages of angle tables and the
// band-by-band blind window.
#include "enginelib/blind_tables.h"

#include "enginelib/blind_optics.h"
#include "enginelib/blind_window.h"
#include "enginelib/lu.h"
#include "enginelib/run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace enginelib {
namespace {

constexpr double kPiD = 3.14159265358979323846;

std::string stop_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const EngineStop& e) {
    return e.message();
  }
  return "(no stop)";
}

// --- lu_solve -----------------------------------------------------------------

TEST(LuSolve, SolvesWithTheFactorsAndLeavesTheRightHandSide) {
  // The identity: its factors give b back unchanged.
  {
    std::vector<float> a = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<int> ipvt(3);
    lu_decompose(3, 3, a, ipvt);
    const std::vector<float> b = {2.5f, -1.0f, 7.0f};
    std::vector<float> x(3);
    lu_solve(3, 3, a, b, x, ipvt);
    EXPECT_EQ(x, b);
  }
  // A system that needs row exchanges, stored by columns with leading
  // dimension 4 (the last row unused): x = (1, 2, 3) solves it exactly.
  const std::vector<float> original = {0, 2, 4, 99, 1, 1, 3, 99, 2, 5, 1, 99};
  std::vector<float> a = original;
  std::vector<int> ipvt(3);
  lu_decompose(3, 4, a, ipvt);
  const std::vector<float> b = {0 * 1 + 1 * 2 + 2 * 3.0f, 2 * 1 + 1 * 2 + 5 * 3.0f, 4 * 1 + 3 * 2 + 1 * 3.0f};
  const std::vector<float> bCopy = b;
  std::vector<float> x(3);
  lu_solve(3, 4, a, b, x, ipvt);
  EXPECT_EQ(b, bCopy);
  EXPECT_NEAR(x[0], 1.0f, 1e-5f);
  EXPECT_NEAR(x[1], 2.0f, 1e-5f);
  EXPECT_NEAR(x[2], 3.0f, 1e-5f);

  std::vector<float> shortX(2);
  EXPECT_NE(stop_message([&] { lu_solve(3, 4, a, b, shortX, ipvt); }).find("room for 2 unknowns"), std::string::npos);
}

// --- table_lookup_symmetric -----------------------------------------------

TEST(TableLookupSymmetric, LinearBetweenPointsOnBothSides) {
  constexpr int m = 18;
  std::vector<float> table(2 * m + 1);
  auto T = [](int k) { return static_cast<float>(k * k + 3 * k); };  // not symmetric, not linear
  for (int k = -m; k <= m; ++k) table[k + m] = T(k);
  struct Row {
    float x, expected;
  };
  const Row rows[] = {
      {0.5f, T(9)},
      {-1.0f / (2 * m), 0.5f * (T(0) + T(-1))},
      {1.0f / (2 * m), 0.5f * (T(0) + T(1))},
      {-0.5f, T(-9)},
      {-1.0f, T(-m)},
      {-1.5f, T(-m)},
      {1.0f, T(m)},
      {1.2f, T(m)},
      {0.0f, T(0)},
  };
  for (const Row& r : rows) EXPECT_NEAR(table_lookup_symmetric(table, m, r.x), r.expected, 1e-3f) << r.x;
  EXPECT_NE(stop_message([&] { table_lookup_symmetric(table, 19, 0.0f); }).find("needs 39"), std::string::npos);
}

// --- angle-table averages ---------------------------------------------------

TEST(AngleTableAverage, OnesAverageToOne) {
  for (int n : {1, 2, 18}) {
    const std::vector<float> ones(static_cast<std::size_t>(2 * n * (n + 1)), 1.0f);
    EXPECT_NEAR(angle_table_average(ones, n), 1.0f, 1e-6f) << n;
    EXPECT_NEAR(angle_table_average_alt(ones, n), 1.0f, 1e-6f) << n;
  }
}

TEST(AngleTableAverage, EachLayoutReadsItsOwnPositions) {
  // t[k] = k with n = 2 (step 45 degrees), worked by hand: the interior
  // weight 4 cos^2(45) sin(45) = 2 sqrt(1/2), the first edge 2 sin(45) =
  // 2 sqrt(1/2), the second 2 sin^2(45) = 1, the corner 1.
  // Layout 1: P(1,1) = t[4], E1(1) = t[7], E2(1) = t[9], C = t[6].
  // Layout 2: P(1,1) = t[3], E1(1) = t[2], E2(1) = t[1], C = t[0].
  std::vector<float> t(12);
  for (int k = 0; k < 12; ++k) t[k] = static_cast<float>(k);
  const double w = 2.0 * std::sqrt(0.5);
  const double denominator = w + w + 1.0 + 1.0;
  EXPECT_NEAR(angle_table_average(t, 2), (w * 4 + w * 7 + 9 + 6) / denominator, 1e-5);
  EXPECT_NEAR(angle_table_average_alt(t, 2), (w * 3 + w * 2 + 1 + 0) / denominator, 1e-5);

  // Layout 1 reads row n+k, so it needs 2n rows of n+1 values.
  const std::vector<float> square(19 * 19, 1.0f);
  EXPECT_NE(stop_message([&] { angle_table_average(square, 18); }).find("needs 684"), std::string::npos);
  EXPECT_NE(stop_message([&] { angle_table_average_alt(std::vector<float>(3), 2); }).find("needs 4"),
            std::string::npos);
}

// --- the band-by-band blind window ----------------------------------------

TEST(BlindWindowOpticsBanded, BlackSlatsAloneAboveTheHorizon) {
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();
  BlindLayerTables blinds;
  EngineRun run{"Vak", {"vak"}};
  SlatValues black{};
  black[4] = black[9] = 1.0f;
  venetian_blind_optics(blinds, 0, {0.0f, 20.0f, 25.0f, 0.0f}, black, {0, 0.1f, 0.9f, 0, 0.1f, 0.9f});

  // A full computation first leaves rows below the horizon, which the
  // banded variant does not compute and so clears.
  blind_window_optics(run, *tables, blinds, {0, 0, 0}, 0, 0.0f);
  blind_window_optics_banded(run, *tables, blinds, {0, 0, 0}, 0);
  const BlindWindowTables& t = tables->blind[0];
  for (int A = 0; A <= 17; ++A) {
    // Black flat open slats: T = 1 - (w/s) tan(profile) in the plane across the slats.
    const double expected = std::max(0.0, 1.0 - 0.8 * std::tan(5.0 * A * kPiD / 180.0));
    EXPECT_NEAR(t.blind_win_t_beam[1][A + 18][0], expected, 1e-5) << A;
    EXPECT_NEAR(t.blind_win_abs_front[1][1][A + 18][0], 1.0 - expected, 1e-5) << A;
    EXPECT_EQ(t.blind_win_t_front[1][18 - A - 1][0], 0.0f) << -A - 1;  // below the horizon
  }
  const WindowOptics& o = tables->optics[0];
  EXPECT_GT(o.win_td_front[1], 0.0f);
  EXPECT_LT(o.win_td_front[1], 1.0f);
  // Reflectance by balance. The average's second edge reads rows beyond the
  // computed table, which count as 0, so even black slats are left with a
  // reflectance: the weight of those rows.
  EXPECT_NEAR(o.win_td_front[1] + o.win_rd_front[1] + o.win_ad_front[1][1], 1.0f, 1e-6f);
  EXPECT_GT(o.win_rd_front[1], 0.0f);

  EXPECT_NE(stop_message([&] { blind_window_optics_banded(run, *tables, blinds, {0, 0, 0}, -1); })
                .find("optics slot -1"),
            std::string::npos);
}

}  // namespace
}  // namespace enginelib
