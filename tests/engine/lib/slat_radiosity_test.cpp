#include "enginelib/slat_radiosity.h"

#include "enginelib/lu.h"
#include "enginelib/run.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace enginelib;

constexpr double kPiD = 3.14159265358979323846;

template <typename F>
void expectStop(F&& f, const std::string& exact) {
  try {
    f();
    ADD_FAILURE() << "no stop, expected \"" << exact << "\"";
  } catch (const EngineStop& s) {
    EXPECT_EQ(s.message(), exact);
  }
}

// --- LU factorisation ------------------------------------------------------

TEST(LuDecompose, IdentityKeepsRowsAndSolvesToTheRightHandSide) {
  constexpr int n = 4;
  std::vector<float> a(n * n, 0.0f);
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i + n * i)] = 1.0f;
  std::vector<int> ipvt(n, -7);
  lu_decompose(n, n, a, ipvt);
  for (int k = 0; k < n - 1; ++k) EXPECT_EQ(ipvt[static_cast<std::size_t>(k)], k);
  EXPECT_EQ(ipvt[n - 1], 1);
  std::vector<float> b{3.0f, -1.5f, 0.25f, 8.0f};
  const std::vector<float> given = b;
  lu_substitute(n, n, a, ipvt, b);
  EXPECT_EQ(b, given);
}

// A 3 x 3 system that needs row exchanges, in a matrix with a larger leading
// dimension; the solution (1, -2, 3) was chosen first and b computed from it.
TEST(LuDecompose, PivotsAndSolvesWithALeadingDimension) {
  constexpr int n = 3, lda = 5;
  const double m[3][3] = {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 10.0}};
  const double x[3] = {1.0, -2.0, 3.0};
  std::vector<float> a(lda * n, 99.0f);  // the rows beyond n are not touched
  std::vector<float> b(n);
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
      a[static_cast<std::size_t>(i + lda * j)] = static_cast<float>(m[i][j]);
      sum += m[i][j] * x[j];
    }
    b[static_cast<std::size_t>(i)] = static_cast<float>(sum);
  }
  std::vector<int> ipvt(n);
  lu_decompose(n, lda, a, ipvt);
  // Step 1 takes row 3 (7 is largest); step 2 then compares 5 - 32/7 (row 2)
  // with 2 - 8/7 (row 1, now in position 3) and takes the latter: two
  // exchanges, sign +1.
  EXPECT_EQ(ipvt[0], 2);
  EXPECT_EQ(ipvt[1], 2);
  EXPECT_EQ(ipvt[2], 1);
  for (int j = 0; j < n; ++j) {
    for (int i = n; i < lda; ++i) EXPECT_EQ(a[static_cast<std::size_t>(i + lda * j)], 99.0f);
  }
  lu_substitute(n, lda, a, ipvt, b);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(b[static_cast<std::size_t>(i)], x[i], 1e-5);
}

TEST(LuDecompose, TieTakesTheFirstRowAndTwoExchangesKeepTheSign) {
  // Column 1 is (2, -2, 1): the first row of the tie wins (no exchange).
  std::vector<float> a{2.0f, -2.0f, 1.0f, 1.0f, 3.0f, 0.0f, 0.0f, 1.0f, 5.0f};
  std::vector<int> ipvt(3);
  lu_decompose(3, 3, a, ipvt);
  EXPECT_EQ(ipvt[0], 0);
  EXPECT_EQ(ipvt[2], 1);
  // Column 1 (0, 1, 0) is largest in row 1, column 2 after it is largest in
  // row 2: two exchanges.
  std::vector<float> p{0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f};
  lu_decompose(3, 3, p, ipvt);
  EXPECT_EQ(ipvt[0], 1);
  EXPECT_EQ(ipvt[1], 2);
  EXPECT_EQ(ipvt[2], 1);
}

TEST(LuDecompose, ZeroColumnIsLeftAloneAndFlagsSingular) {
  // Column 1 is exactly zero: step 1 neither scales it nor exchanges or
  // eliminates the later columns; step 2 works on as usual.
  std::vector<float> a{0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 7.0f};
  std::vector<int> ipvt(3);
  lu_decompose(3, 3, a, ipvt);
  EXPECT_EQ(ipvt[0], 0);
  EXPECT_EQ(ipvt[2], 0);
  EXPECT_EQ(a[0], 0.0f);
  EXPECT_EQ(a[1], 0.0f);
  EXPECT_EQ(a[2], 0.0f);
  EXPECT_EQ(a[3], 1.0f);  // row 1 of column 2 unchanged
  EXPECT_EQ(a[6], 4.0f);  // row 1 of column 3 unchanged
  // Step 2 on rows 2..3: pivot 3 (row 3), multiplier -2/3 kept in place.
  EXPECT_EQ(ipvt[1], 2);
  EXPECT_FLOAT_EQ(a[4], 3.0f);
  EXPECT_FLOAT_EQ(a[5], -2.0f / 3.0f);
}

TEST(LuDecompose, SmallLastPivotFlagsSingular) {
  std::vector<float> a{1.0f, 2.0f, 2.0f, 4.0f};  // rank 1
  std::vector<int> ipvt(2);
  lu_decompose(2, 2, a, ipvt);
  EXPECT_EQ(ipvt[1], 0);
}

TEST(LuDecompose, SizesThatDoNotFitStop) {
  std::vector<float> a(4, 1.0f);
  std::vector<int> ipvt(2);
  expectStop([&] { lu_decompose(0, 2, a, ipvt); }, " LU factorisation: system of order 0, must be at least 1");
  expectStop([&] { lu_decompose(2, 1, a, ipvt); }, " LU factorisation: leading dimension 1 is below the order 2");
  expectStop([&] { lu_decompose(3, 3, a, ipvt); }, " LU factorisation: matrix holds 4 values, 9 needed");
  std::vector<float> b(1);
  expectStop([&] { lu_substitute(2, 2, a, ipvt, b); }, " LU solution: right-hand side holds 1 values, 2 needed");
}

// --- View factors of the gap -----------------------------------------------

struct GapCase {
  const char* name;
  float width, spacing, angleDeg, crown;
  // The triangle rule does not see a bulge that blocks a string: a deep
  // crown in a nearly closed blind gives view factors slightly below 0.
  bool stringsBlocked = false;
};

// Flat, curved both ways, open and tilted, wide and narrow spacing.
constexpr GapCase kGapCases[] = {
    {"flat open", 25.0f, 20.0f, 0.0f, 0.0f},      {"flat tilted", 25.0f, 20.0f, 45.0f, 0.0f},
    {"flat steep", 16.0f, 30.0f, -70.0f, 0.0f},   {"crown up", 25.0f, 20.0f, 30.0f, 2.0f},
    {"crown down", 25.0f, 20.0f, -30.0f, -2.0f},  {"deep crown", 50.0f, 42.0f, 10.0f, 8.0f},
    {"nearly closed", 25.0f, 20.0f, 85.0f, 1.0f, true},
};

float rad(float deg) { return deg * static_cast<float>(kPiD) / 180.0f; }

TEST(SlatViewFactors, RowsSumToOneAndOnlyAConcaveFaceSeesItself) {
  constexpr int n = kMaxSlatSegments;
  for (const GapCase& c : kGapCases) {
    SCOPED_TRACE(c.name);
    const GapMatrix m = slat_view_factors(c.width, c.spacing, rad(c.angleDeg), c.crown, n);
    for (int r = 0; r < 2 * n + 2; ++r) {
      float sum = 0.0f;
      for (int d = 0; d < 2 * n + 2; ++d) {
        sum += m(r, d);
        EXPECT_GE(m(r, d), c.stringsBlocked ? -1e-3f : -1e-5f) << r << "," << d;
      }
      EXPECT_NEAR(sum, 1.0f, 2e-5f) << "row " << r;
      EXPECT_EQ(m(r, r), 0.0f);
    }
    bool lowerSeesItself = false, upperSeesItself = false;
    for (int k = 0; k < n; ++k) {
      for (int j = 0; j < n; ++j) {
        lowerSeesItself = lowerSeesItself || m(k, j) != 0.0f;
        upperSeesItself = upperSeesItself || m(n + k, n + j) != 0.0f;
      }
    }
    EXPECT_EQ(lowerSeesItself, c.crown < 0.0f);
    EXPECT_EQ(upperSeesItself, c.crown > 0.0f);
  }
}

TEST(SlatViewFactors, ReciprocityBetweenTheSlats) {
  // L_k M(k, n+j) = L_j M(n+j, k): the segments of both slats have the same
  // length, so the two blocks are transposes.
  for (const GapCase& c : kGapCases) {
    SCOPED_TRACE(c.name);
    const GapMatrix m = slat_view_factors(c.width, c.spacing, rad(c.angleDeg), c.crown, 5);
    if (c.crown != 0.0f) continue;  // curved segments differ in length
    for (int k = 0; k < 5; ++k) {
      for (int j = 0; j < 5; ++j) EXPECT_NEAR(m(k, 5 + j), m(5 + j, k), 1e-5f);
    }
  }
}

TEST(SlatViewFactors, BadGapStops) {
  expectStop([] { slat_view_factors(25.0f, 20.0f, 0.0f, 0.0f, 6); }, " Slat gap: 6 segments per slat, must be 1 to 5");
  expectStop([] { slat_view_factors(25.0f, 20.0f, 0.0f, 0.0f, 0); }, " Slat gap: 0 segments per slat, must be 1 to 5");
  expectStop([] { slat_view_factors(0.0f, 20.0f, 0.0f, 0.0f, 5); }, " Slat gap: slat width 0, must be above 0");
  expectStop([] { slat_view_factors(25.0f, -1.0f, 0.0f, 0.0f, 5); },
             " Slat gap: slat spacing -1, must be above 0");
}

// --- Fate matrix -----------------------------------------------------------

// Black slats: the fate of radiation entering through one opening is the
// view factor to the other opening. The gap is a parallelogram with slats
// of length w and openings of length s; crossed strings (Hottel): F =
// (diagonal 1 + diagonal 2 - 2 w) / (2 s), in double precision.
double parallelogramOpeningFactor(double w, double s, double phiRad) {
  const double sx = s * std::sin(phiRad), sy = s * std::cos(phiRad);
  const double d1 = std::hypot(w + sx, sy);  // A_0 to P_n
  const double d2 = std::hypot(w - sx, sy);  // A_n to P_0
  return (d1 + d2 - 2.0 * w) / (2.0 * s);
}

TEST(SlatOptics, BlackSlatsGiveTheOpeningViewFactor) {
  struct Row {
    float w, s, angleDeg;
  };
  const Row rows[] = {{25, 20, 0}, {25, 25, 0}, {10, 30, 0}, {25, 20, 30}, {25, 20, -45}, {25, 20, 80}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.angleDeg);
    GapMatrix fate;
    slat_optics(r.w, r.s, rad(r.angleDeg), 0.0f, 5, {0.0f, 0.0f}, {0.0f, 0.0f}, fate);
    const double expected = parallelogramOpeningFactor(r.w, r.s, rad(r.angleDeg));
    EXPECT_NEAR(fate(10, 11), expected, 2e-5);
    EXPECT_NEAR(fate(11, 10), expected, 2e-5);
    EXPECT_EQ(fate(10, 10), 0.0f);
    if (r.angleDeg == 0.0f) {
      // The w x s rectangle: (sqrt(w^2 + s^2) - w) / s.
      EXPECT_NEAR(fate(10, 11), (std::hypot(r.w, r.s) - r.w) / r.s, 2e-5);
    }
  }
}

// One segment per slat, flat and open: a four-surface enclosure solved by
// hand. Rectangle view factors: slat to slat (d - s)/w, slat to an opening
// (w + s - d)/(2w), opening to a slat (w + s - d)/(2s), opening to opening
// (d - w)/s, with d = sqrt(w^2 + s^2). Power P arriving on a slat leaves it
// reflected into the gap, and power arriving on the other slat and passing
// through it leaves this slat into the gap (every gap is the same).
TEST(SlatOptics, OneSegmentMatchesTheFourSurfaceEnclosure) {
  const double w = 25.0, s = 20.0, d = std::hypot(w, s);
  const double fSlatSlat = (d - s) / w, fSlatOpen = (w + s - d) / (2 * w), fOpenSlat = (w + s - d) / (2 * s);
  const double fOpenOpen = (d - w) / s;
  const double rho1 = 0.5, tau1 = 0.2, rho2 = 0.3, tau2 = 0.1;
  // Unit power leaving opening 2 (index 2n): J1 = rho1 P1 + tau2 P2, J2 = rho2 P2 + tau1 P1,
  // P1 = fOpenSlat + fSlatSlat J2, P2 = fOpenSlat + fSlatSlat J1.
  // Solve the 2 x 2 for P1, P2 by substitution.
  // P1 = a + f (rho2 P2 + tau1 P1), P2 = a + f (rho1 P1 + tau2 P2)
  const double a = fOpenSlat, f = fSlatSlat;
  const double a11 = 1 - f * tau1, a12 = -f * rho2, a21 = -f * rho1, a22 = 1 - f * tau2;
  const double det = a11 * a22 - a12 * a21;
  const double p1 = (a * a22 - a12 * a) / det, p2 = (a11 * a - a21 * a) / det;
  const double j1 = rho1 * p1 + tau2 * p2, j2 = rho2 * p2 + tau1 * p1;
  const double through = fOpenOpen + fSlatOpen * (j1 + j2);
  const double absorbed1 = (1 - rho1 - tau1) * p1, absorbed2 = (1 - rho2 - tau2) * p2;

  GapMatrix fate;
  slat_optics(static_cast<float>(w), static_cast<float>(s), 0.0f, 0.0f, 1, {static_cast<float>(rho1), static_cast<float>(rho2)},
              {static_cast<float>(tau1), static_cast<float>(tau2)}, fate);
  EXPECT_NEAR(fate(2, 3), through, 1e-5);
  EXPECT_NEAR(fate(2, 2), fSlatOpen * (j1 + j2), 1e-5);  // back out of the entry: the same by symmetry
  EXPECT_NEAR(fate(2, 0), absorbed1, 1e-5);
  EXPECT_NEAR(fate(2, 1), absorbed2, 1e-5);
}

TEST(SlatOptics, RowsSumToOneAndLosslessSlatsAbsorbNothing) {
  struct Faces {
    std::array<float, 2> rho, tau;
  };
  const Faces faces[] = {{{0.6f, 0.4f}, {0.1f, 0.2f}}, {{0.8f, 0.7f}, {0.2f, 0.3f}}, {{0.05f, 0.9f}, {0.0f, 0.0f}}};
  for (const GapCase& c : kGapCases) {
    for (const Faces& fc : faces) {
      SCOPED_TRACE(c.name);
      GapMatrix fate;
      slat_optics(c.width, c.spacing, rad(c.angleDeg), c.crown, 5, fc.rho, fc.tau, fate);
      const bool lossless = fc.rho[0] + fc.tau[0] == 1.0f && fc.rho[1] + fc.tau[1] == 1.0f;
      for (int r = 0; r < 12; ++r) {
        float sum = 0.0f;
        for (int d = 0; d < 12; ++d) sum += fate(r, d);
        EXPECT_NEAR(sum, 1.0f, 1e-4f) << "row " << r;
        if (lossless) {
          for (int d = 0; d < 10; ++d) EXPECT_NEAR(fate(r, d), 0.0f, 1e-5f);
        }
      }
    }
  }
}

TEST(SlatOptics, MirrorGapExchangesTheOpenings) {
  // Flat open slats with the same faces are symmetric end to end and slat to
  // slat: both openings see the same blind.
  GapMatrix fate;
  slat_optics(25.0f, 20.0f, 0.0f, 0.0f, 5, {0.5f, 0.5f}, {0.1f, 0.1f}, fate);
  EXPECT_NEAR(fate(10, 11), fate(11, 10), 1e-6f);
  EXPECT_NEAR(fate(10, 10), fate(11, 11), 1e-6f);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(fate(10, k), fate(11, 4 - k), 1e-6f);
}

}  // namespace
