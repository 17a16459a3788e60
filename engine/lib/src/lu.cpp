/*
 * Solves a linear system in single precision: lu_decompose overwrites a matrix stored column by
 * column with its triangular factors, and lu_substitute turns a right-hand side into the solution
 * in place. Both use the pivot list, whose last entry is a flag: 1 or -1 for an even or odd number
 * of row swaps, 0 when a pivot was too small. Look at the flag before substituting, which divides
 * by the diagonal.
 */
#include "enginelib/lu.h"

#include "enginelib/run.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace enginelib {
namespace {

void check_sizes(const char* routine, int n, int lda, std::size_t aSize, std::size_t ipvtSize) {
  if (n < 1) stop(std::string(" ") + routine + ": system of order " + std::to_string(n) + ", must be at least 1");
  if (lda < n) {
    stop(std::string(" ") + routine + ": leading dimension " + std::to_string(lda) + " is below the order " +
         std::to_string(n));
  }
  // The last column needs only its first n values: order 3 with leading dimension 5 takes 5 * 2 +
  // 3 = 13.
  const std::size_t need = static_cast<std::size_t>(lda) * static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(n);
  if (aSize < need) {
    stop(std::string(" ") + routine + ": matrix holds " + std::to_string(aSize) + " values, " + std::to_string(need) +
         " needed");
  }
  if (ipvtSize < static_cast<std::size_t>(n)) {
    stop(std::string(" ") + routine + ": pivot list holds " + std::to_string(ipvtSize) + " entries, " +
         std::to_string(n) + " needed");
  }
}

}  // namespace

void lu_decompose(int n, int lda, std::span<float> a, std::span<int> ipvt) {
  check_sizes("LU factorisation", n, lda, a.size(), ipvt.size());
  auto at = [&](int i, int j) -> float& { return a[static_cast<std::size_t>(i + lda * j)]; };
  int& flag = ipvt[static_cast<std::size_t>(n - 1)];
  flag = 1;
  for (int k = 0; k < n - 1; ++k) {
    // Pivot row: the largest magnitude, the first on a tie.
    int l = k;
    for (int i = k + 1; i < n; ++i) {
      if (std::fabs(at(i, k)) > std::fabs(at(l, k))) l = i;
    }
    ipvt[static_cast<std::size_t>(k)] = l;
    if (l != k) flag = -flag;
    std::swap(at(l, k), at(k, k));
    // A flag of 0 stays 0, since negating it in later steps changes nothing.
    if (std::fabs(at(k, k)) < kLuSingularPivot) {
      flag = 0;  // the column is left as it is
      continue;
    }
    // Multipliers are stored negated, so the updates add. Rows (2, 1) and (4, 6) are swapped, the
    // multiplier is 2 / -4 = -0.5 and the last pivot 1 + 6 * -0.5 = -2.
    const float pivot = -at(k, k);
    for (int i = k + 1; i < n; ++i) at(i, k) = at(i, k) / pivot;
    for (int j = k + 1; j < n; ++j) {
      std::swap(at(l, j), at(k, j));
      const float t = at(k, j);
      if (std::fabs(t) < kLuSingularPivot) continue;
      for (int i = k + 1; i < n; ++i) at(i, j) = at(i, j) + t * at(i, k);
    }
  }
  if (std::fabs(at(n - 1, n - 1)) < kLuSingularPivot) flag = 0;
}

void lu_substitute(int n, int lda, std::span<const float> a, std::span<const int> ipvt, std::span<float> b) {
  check_sizes("LU solution", n, lda, a.size(), ipvt.size());
  if (b.size() < static_cast<std::size_t>(n)) {
    stop(" LU solution: right-hand side holds " + std::to_string(b.size()) + " values, " + std::to_string(n) +
         " needed");
  }
  auto at = [&](int i, int j) { return a[static_cast<std::size_t>(i + lda * j)]; };
  auto x = [&](int i) -> float& { return b[static_cast<std::size_t>(i)]; };
  for (int k = 0; k < n - 1; ++k) {
    const int l = ipvt[static_cast<std::size_t>(k)];
    if (l < k || l >= n) {
      stop(" LU solution: pivot row " + std::to_string(l) + " of step " + std::to_string(k) +
           " lies outside the system");
    }
    // Swap and elimination alternate step by step, because the factorisation leaves earlier
    // multipliers unswapped.
    std::swap(x(l), x(k));
    for (int i = k + 1; i < n; ++i) x(i) = x(i) + x(k) * at(i, k);
  }
  for (int k = n - 1; k >= 1; --k) {
    // With those factors (4, 16) has become (16, -4); now x(1) = 2 and x(0) = (16 - 12) / 4 = 1.
    x(k) = x(k) / at(k, k);
    for (int i = 0; i < k; ++i) x(i) = x(i) - x(k) * at(i, k);
  }
  x(0) = x(0) / at(0, 0);
}

}  // namespace enginelib
