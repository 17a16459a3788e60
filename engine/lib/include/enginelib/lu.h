// Dense LU factorisation with partial pivoting, and its solution step.
//
// Matrices are single precision and stored by columns: element (i, j) of a
// matrix with leading dimension lda is a[i + lda * j] (0-based). The pivot
// list holds n entries:
// - ipvt[k], k = 0..n-2: the row (0-based) exchanged with row k in step k;
// - ipvt[n-1]: a flag, +1 or -1 (the sign of the row permutation) when every
//   pivot has a magnitude of at least kLuSingularPivot, 0 when some pivot is
//   smaller (the matrix is numerically singular).
//
// The factors keep the negated multipliers below the diagonal, so the
// forward step adds them. A pivot below the threshold is left in place: its
// column is neither scaled nor eliminated, and the later columns are not
// exchanged in that step. lu_substitute divides by the pivots as they are;
// a caller that cares checks the flag first.
//
// A size that does not fit (n below 1, lda below n, a or ipvt too short)
// stops the run with a worded message (enginelib::stop).
#pragma once

#include <span>

namespace enginelib {

inline constexpr float kLuSingularPivot = 1e-8f;

// Factorises the n x n matrix a (leading dimension lda) in place.
void lu_decompose(int n, int lda, std::span<float> a, std::span<int> ipvt);

// Solves A x = b in place for one right-hand side, with a and ipvt as left
// by lu_decompose: b (n values) is overwritten by x.
void lu_substitute(int n, int lda, std::span<const float> a, std::span<const int> ipvt, std::span<float> b);

}  // namespace enginelib
