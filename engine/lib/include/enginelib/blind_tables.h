// Helpers of the venetian-blind tables: the solution step of an LU
// factorisation, a lookup in a symmetric angle table, two weighted
// hemispherical averages of square angle tables, and a band-by-band variant
// of the window-with-blind optics.
//
// Tables are single-precision arrays whose positions count from 0; sizes are
// checked, and a table too short for what is read, or a count below 1, stops
// the run with a worded message (enginelib::stop).
#pragma once

#include "enginelib/blind_optics.h"
#include "enginelib/blind_window.h"
#include "enginelib/glazing_tables.h"

#include <span>

namespace enginelib {

struct EngineRun;

// Solves A x = b with the factors a and pivots ipvt left by lu_decompose
// (lu.h; column-major, leading dimension lda): b is copied into x and the
// solution step applied there; b is not changed. The pivots are divided by
// as they are.
void lu_solve(int n, int lda, std::span<const float> a, std::span<const float> b, std::span<float> x,
              std::span<const int> ipvt);

// The value at x of a table of 2m+1 values T(-m..m) for the points
// -1, -1 + 1/m, ..., 1 (table[k + m] holds T(k)), linear between
// neighbours; x <= -1 gives T(-m), x >= 1 gives T(m).
float table_lookup_symmetric(std::span<const float> table, int m, float x);

// Weighted average of an angle table over the hemisphere, with
// D = pi / (2n) and sums over k, i, j = 1..n-1:
//   (4 sum_i sum_j cos^2(iD) sin(jD) P(i, j) + 2 sum_k sin(kD) E1(k)
//    + 2 sum_k sin^2(kD) E2(k) + C)
//   / (4 sum_i sum_j cos^2(iD) sin(jD) + 2 sum_k sin(kD) + 2 sum_k sin^2(kD) + 1).
// Layout 1 (angle_table_average), rows of n+1 values: P(i, j) = t[i(n+1) + j],
// E1(k) = t[n(n+1) + k], E2(k) = t[(n+k)(n+1)], C = t[n(n+1)]; it reads row
// n+k, so the table needs 2n rows of n+1 values.
// Layout 2 (angle_table_average_alt), rows of n values: P(i, j) = t[i + n j],
// E1(k) = t[n k], E2(k) = t[k], C = t[0]; n x n values.
float angle_table_average(std::span<const float> table, int n);
float angle_table_average_alt(std::span<const float> table, int n);

// The window with the blind computed band by band without the split of the
// hemisphere: like blind_window_optics, but the band count is the first
// pane's when its glass is spectral, else 1 (a glass without bands stops the
// run, as in blind_window_optics), only altitude steps 0..17 and azimuth steps 0..17 are computed
// (the rows below the horizon are cleared), the blind is read over profile
// steps 0..18, and the diffuse values of targetSlot (transmittance and
// per-position absorptance from each side, reflectance by balance) come from
// angle_table_average of the computed part of the tables, whose rows beyond
// the tables count as 0.
void blind_window_optics_banded(EngineRun& run, GlazingTables& tables, const BlindLayerTables& blinds,
                                const BlindWindowLayers& layers, int targetSlot);

}  // namespace enginelib
