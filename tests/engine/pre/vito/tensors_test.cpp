/*
 * Checks the radiation tensors of an enclosure from the matrix inversion up to the printed tables.
 * Most numerical tests build an enclosure, pack its areas and side properties with sidesOf, and
 * pass them with the factors to volume_tensors; the result is then compared with a closed form,
 * with double-precision references, or with the column check that returns a stop code. Matrices
 * are flat, row by row, and indexed from zero through at(), while unitarity_sum counts its columns
 * from one. The listing tests need no enclosure and compare the text character by character.
 */
#include "vito/tensors.h"

#include "reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vito;
using vitotest::Enclosure;
using vitotest::makeEnclosure;

namespace {

std::size_t at(int n, int j, int k) { return static_cast<std::size_t>(j * n + k); }

// The four property vectors have the same type, so swapped arguments would compile unnoticed:
// visible absorptance and transmittance come first, then the infrared pair. Reflectance is not
// passed; it is what the two leave of 1.
VolumeSides sidesOf(const Enclosure& e, const std::vector<float>& av, const std::vector<float>& tv,
                    const std::vector<float>& air, const std::vector<float>& tir) {
  VolumeSides s;
  s.area = e.areaFloat();
  s.av = av;
  s.tv = tv;
  s.air = air;
  s.tir = tir;
  return s;
}

TEST(Inversion, GivesTheInverseWithoutPivoting) {
  // A small matrix with a known inverse: [[2,1],[1,3]]^-1 = [[3,-1],[-1,2]] / 5.
  std::vector<float> s(4);
  invert_without_pivoting(2, std::vector<float>{2, 1, 1, 3}, s);
  EXPECT_FLOAT_EQ(s[0], 0.6f);
  EXPECT_FLOAT_EQ(s[1], -0.2f);
  EXPECT_FLOAT_EQ(s[2], -0.2f);
  EXPECT_FLOAT_EQ(s[3], 0.4f);

  // The system matrix of a reflecting enclosure of 27 sides, the most a
  // volume has: SI S is the identity.
  const int n = 27;
  const Enclosure e = makeEnclosure(n, 3);
  std::vector<float> si(static_cast<std::size_t>(n * n)), inv(si.size());
  // The reflectance factor grows with the row, from 0.30 at j = 0 to 0.82 at j = 26, so it stays
  // below 1 and the rows differ from each other.
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k)
      si[at(n, j, k)] = (j == k ? 1.0f : 0.0f) - static_cast<float>(e.factors[at(n, j, k)]) * (0.3f + 0.02f * j);
  invert_without_pivoting(n, si, inv);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      // The product is summed in double, so the residue shows the error of the single-precision
      // inverse and not that of this check.
      double p = 0.0;
      for (int l = 0; l < n; ++l) p += double(si[at(n, j, l)]) * double(inv[at(n, l, k)]);
      EXPECT_NEAR(p, j == k ? 1.0 : 0.0, 2e-6) << j << "," << k;
    }
}

TEST(Tensors, BlackSidesGiveTheFactorsScaledByTheAreas) {
  const int n = 5;
  const Enclosure e = makeEnclosure(n);
  const std::vector<float> ones(n, 1.0f), zeros(n, 0.0f);
  const auto sides = sidesOf(e, ones, zeros, ones, zeros);
  const auto g = e.factorsFloat();
  const auto t = volume_tensors(n, g, sides);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      // Without reflection only the direct arrival is left. Column K of g holds what leaves side
      // K, and the area ratio turns that fraction into the tensor.
      const float expected = g[at(n, j, k)] * sides.area[k] / sides.area[j];
      // The absolute part of the tolerance leaves room where the expected value is zero or tiny.
      EXPECT_NEAR(t.visible[at(n, j, k)], expected, 1e-6f * std::fabs(expected) + 1e-7f);
      // Exact equality is fair here, because both bands get the same absorptances and
      // transmittances.
      EXPECT_EQ(t.visible[at(n, j, k)], t.infrared[at(n, j, k)]);
    }
  // The check sums are then the column sums of G.
  for (int k = 1; k <= n; ++k) {
    // Here k counts from one, as unitarity_sum expects, so the matching matrix column is k - 1.
    float column = 0.0f;
    for (int j = 0; j < n; ++j) column += g[at(n, j, k - 1)];
    EXPECT_NEAR(unitarity_sum(n, t.visible, sides.av, sides.tv, sides.area, k), column, 2e-7f);
  }
  EXPECT_EQ(unitarity_check(n, t, sides), 0);
}

// The single-precision tensors against Gebhart factors and the bounce by
// bounce arrival, both in double precision: side J absorbs or lets through
// (1 - rho(J)) of what arrives, so eps(J) T(J,K) A(J) / A(K) = B(K,J).
TEST(Tensors, AgreeWithGebhartFactorsInDoublePrecision) {
  struct Case {
    const char* name;
    int n;
    double reflectance;  // of most sides
    double tolerance;
  };
  // The tolerance widens from 2e-6 to 2e-5 with the number of sides and the reflectance, as more
  // bounces contribute and single-precision rounding builds up.
  const std::vector<Case> cases = {
      {"six sides, moderate reflectance", 6, 0.5, 2e-6},
      {"twenty sides with screens and a window", 20, 0.6, 5e-6},
      {"27 bright sides", 27, 0.85, 2e-5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = c.n;
    const Enclosure e = makeEnclosure(n, n);
    std::vector<float> av(n), tv(n, 0.0f), air(n), tir(n, 0.0f);
    for (int j = 0; j < n; ++j) {
      // Only the visible band follows the reflectance of the case: at 0.85 the absorptances run
      // from 0.15 to 0.19. The infrared ones lie between 0.78 and 0.90 in all cases.
      av[j] = static_cast<float>(1.0 - c.reflectance) + 0.01f * (j % 5);
      air[j] = 0.9f - 0.02f * (j % 7);
    }
    // The 27-side case gets the screens and the window too. The window reflects 1 - 0.1 - 0.75 =
    // 0.15 in the visible band and 0.16 in the infrared.
    if (n >= 20) {
      av[3] = tv[3] = air[3] = tir[3] = 0.0f;  // a screen reflects everything
      av[11] = tv[11] = air[11] = tir[11] = 0.0f;
      av[7] = 0.1f;  // a window
      tv[7] = 0.75f;
      air[7] = 0.84f;
    }
    const auto sides = sidesOf(e, av, tv, air, tir);
    const auto t = volume_tensors(n, e.factorsFloat(), sides);
    for (int band = 0; band < 2; ++band) {
      const auto& a = band == 0 ? av : air;
      const auto& tr = band == 0 ? tv : tir;
      const auto& tensor = band == 0 ? t.visible : t.infrared;
      std::vector<double> rho(n);
      // Reflectance is derived from the stored floats, so the references see the same rounded
      // inputs as the tensors.
      for (int j = 0; j < n; ++j) rho[j] = 1.0 - double(a[j]) - double(tr[j]);
      const auto b = vitotest::gebhartFactors(n, e.factors, rho);
      const auto h = vitotest::arrivalByBounces(n, e.factors, rho);
      for (int k = 0; k < n; ++k) {
        double total = 0.0;
        for (int j = 0; j < n; ++j) {
          const double scale = e.area[j] / e.area[k];
          const double arrived = double(tensor[at(n, j, k)]) * scale;
          // This comparison is the one that covers the screens: their 1 - rho is 0, which makes
          // the left side of the next check 0 whatever the tensor holds. Note that b is indexed by
          // source first, h by receiver first.
          EXPECT_NEAR(arrived, h[at(n, j, k)], c.tolerance) << "band " << band << " (" << j << "," << k << ")";
          EXPECT_NEAR((1.0 - rho[j]) * arrived, b[at(n, k, j)], c.tolerance)
              << "band " << band << " (" << j << "," << k << ")";
          total += b[at(n, k, j)];
        }
        EXPECT_NEAR(total, 1.0, 1e-12);  // the reference itself conserves energy
      }
    }
  }
}

TEST(Unitarity, SumMustLieStrictlyWithinOneMillionthOfOne) {
  // Floats just above 1 lie twice as far apart as those just below, so the limit falls between 8
  // and 9 steps upward but between 16 and 17 downward.
  const float up = std::nextafter(1.0f, 2.0f) - 1.0f;   // spacing above 1
  const float down = 1.0f - std::nextafter(1.0f, 0.0f); // spacing below 1
  struct Case {
    float sum;
    bool passes;
  };
  const std::vector<Case> cases = {
      {1.0f, true},
      {1.0f + 8 * up, true},     // 1 + 9.5e-7
      {1.0f + 9 * up, false},    // 1 + 1.07e-6
      {1.0f - 16 * down, true},  // 1 - 9.5e-7
      {1.0f - 17 * down, false}, // 1 - 1.01e-6
      {0.0f, false},
      {std::numeric_limits<float>::quiet_NaN(), false},
      {std::numeric_limits<float>::infinity(), false},
  };
  // The offset from 1 is printed because the sum itself would round to 1 in the message.
  for (const auto& c : cases) EXPECT_EQ(unitarity_passes(c.sum), c.passes) << c.sum - 1.0f;
}

TEST(Unitarity, FailingBandGivesItsStopCode) {
  const int n = 4;
  const Enclosure e = makeEnclosure(n);
  const auto g = e.factorsFloat();
  const std::vector<float> half(n, 0.5f), zeros(n, 0.0f);
  // Everything reflected in the visible band: the system is singular.
  {
    // The infrared band is sound here, so 303 can only come from the visible one.
    const auto sides = sidesOf(e, zeros, zeros, half, zeros);
    const auto t = volume_tensors(n, g, sides);
    EXPECT_EQ(unitarity_check(n, t, sides), 303);
  }
  // Visible sound, infrared reflecting everything.
  {
    const auto sides = sidesOf(e, half, zeros, zeros, zeros);
    const auto t = volume_tensors(n, g, sides);
    EXPECT_EQ(unitarity_check(n, t, sides), 304);
  }
  // A long-wave transmittance of 1 on one side makes its reflectance
  // negative; the tensors still add to one.
  {
    std::vector<float> air = half, tir = zeros;
    // Side 2 gets a reflectance of 1 - 0.84 - 1 = -0.84.
    air[2] = 0.84f;
    tir[2] = 1.0f;
    const auto sides = sidesOf(e, half, zeros, air, tir);
    const auto t = volume_tensors(n, g, sides);
    EXPECT_EQ(unitarity_check(n, t, sides), 0);
  }
}

TEST(Listing, MatrixInBlocksOfNineteenColumns) {
  // Two sides: one block.
  const auto small = matrix_listing(2, std::vector<float>{0.0f, 0.5f, 1.234f, 1000.0f});
  ASSERT_EQ(small.size(), 3u);
  EXPECT_EQ(small[0], "          1     2");
  EXPECT_EQ(small[1], "    1   0.00  0.50");
  // Values take six columns with two decimals; 1000.00 needs seven, so the field is filled with
  // asterisks.
  EXPECT_EQ(small[2], "    2   1.23******");

  // Twenty sides: columns 1-19, then column 20.
  const int n = 20;
  std::vector<float> m(static_cast<std::size_t>(n * n));
  // Each value depends on its column alone, so a printed 0.14 must stand in column 14.
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) m[at(n, j, k)] = 0.01f * static_cast<float>(k + 1);
  const auto lines = matrix_listing(n, m);
  ASSERT_EQ(lines.size(), 2u * (1 + n));
  EXPECT_EQ(lines[0].size(), 5u + 19 * 6);
  EXPECT_EQ(lines[0].substr(0, 11), "          1");
  EXPECT_EQ(lines[0].substr(lines[0].size() - 6), "    19");
  EXPECT_EQ(lines[20], "   20   0.01  0.02  0.03  0.04  0.05  0.06  0.07  0.08  0.09  0.10  0.11  0.12  0.13  0.14"
                       "  0.15  0.16  0.17  0.18  0.19");
  EXPECT_EQ(lines[21], "         20");
  EXPECT_EQ(lines[22], "    1   0.20");
  EXPECT_EQ(lines[41], "   20   0.20");
}

TEST(Listing, VolumeTablesComeWithTheirHeadingsAndTheCheckMessages) {
  const int n = 1;
  VolumeTensors t{{0.25f}, {0.75f}};
  const auto lines = volume_listing(n, std::vector<float>{0.5f}, t);
  const std::vector<std::string> expected = {" ", "", "", " ARRAY OF GEOMETRIC FACTORS", "          1", "    1   0.50",
                                             "", "", " ARRAY OF VISIBLE ILLUMINATION TENSORS", "          1",
                                             "    1   0.25", "", "", " ARRAY OF INFRARED ILLUMINATION TENSORS",
                                             "          1", "    1   0.75"};
  EXPECT_EQ(lines, expected);
  // The failure message is one string with its line breaks inside, whereas the success text comes
  // as separate lines.
  EXPECT_EQ(unitarity_failure_message(3), "\n\n      TENSORS FOR VOL 3 DO NOT ADD TO ONE");
  EXPECT_EQ(unitarity_success_lines(), (std::vector<std::string>{"", "", "        THE TENSOR MATRICES ARE UNITARY"}));
}

}  // namespace
