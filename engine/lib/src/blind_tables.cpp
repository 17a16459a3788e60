// Helpers of the venetian-blind tables and the band-by-band variant of the
// window with a blind.
#include "enginelib/blind_tables.h"

#include "blind_window_stack.h"
#include "enginelib/checked_int.h"
#include "enginelib/lu.h"
#include "enginelib/run.h"
#include "enginelib/band_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace enginelib {

namespace {

constexpr float kPi = 3.14159265f;

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

void require_size(std::span<const float> table, std::size_t needed, int n, const char* routine) {
  // n is tested first because the callers derive the needed size from it, and a negative n turns
  // into a huge unsigned size.
  if (n < 1) stop(std::string(" ") + routine + ": " + std::to_string(n) + " steps, must be at least 1");
  if (table.size() < needed) {
    stop(std::string(" ") + routine + ": table of " + std::to_string(table.size()) + " values for " +
         std::to_string(n) + " steps, needs " + std::to_string(needed));
  }
}

// The weighted sum shared by both layouts; P, E1, E2 and C read the table.
template <class P, class E1, class E2>
float angle_average(int n, P p, E1 e1, E2 e2, float c) {
  // The step in radians of a quarter circle cut into n parts: 5 degrees for n = 18.
  const float d = kPi / (2.0f * static_cast<float>(n));
  float sum = 0.0f, weight = 0.0f;
  for (int i = 1; i < n; ++i) {
    const float ci = std::cos(static_cast<float>(i) * d);
    for (int j = 1; j < n; ++j) {
      const float w = 4.0f * ci * ci * std::sin(static_cast<float>(j) * d);
      sum += w * p(i, j);
      weight += w;
    }
  }
  for (int k = 1; k < n; ++k) {
    const float s = std::sin(static_cast<float>(k) * d);
    sum += 2.0f * s * e1(k) + 2.0f * s * s * e2(k);
    weight += 2.0f * s + 2.0f * s * s;
  }
  // c enters with weight 1, which keeps the divisor above 0. For n = 1 both loops are empty and
  // the result is c itself.
  return (sum + c) / (weight + 1.0f);
}

}  // namespace

void lu_solve(int n, int lda, std::span<const float> a, std::span<const float> b, std::span<float> x,
              std::span<const int> ipvt) {
  // A negative n is caught before ix() can turn it into a huge size.
  if (n < 1 || b.size() < ix(n) || x.size() < ix(n)) {
    stop(" lu_solve: system of order " + std::to_string(n) + " with " + std::to_string(b.size()) +
         " right-hand values and room for " + std::to_string(x.size()) + " unknowns");
  }
  // The substitution works in place on x, so b keeps its values. a and ipvt must already hold the
  // factors and pivots of the matrix.
  std::copy_n(b.begin(), n, x.begin());
  lu_substitute(n, lda, a, ipvt, x);
}

float table_lookup_symmetric(std::span<const float> table, int m, float x) {
  require_size(table, ix(2 * m + 1), m, "table_lookup_symmetric");
  // Shifts k from -m..m to the index 0..2m.
  auto t = [&](int k) { return table[ix(k + m)]; };
  // Answering the ends here keeps the neighbours t(i + 1) and t(i - 1) read below inside the
  // table.
  if (x <= -1.0f) return t(-m);
  if (x >= 1.0f) return t(m);
  const float y = x * static_cast<float>(m);
  const int i = to_int(y, "the point of a symmetric table");  // toward zero
  const float fi = static_cast<float>(i);
  // Truncation toward zero makes each side step outward from the middle. With m = 18 and x =
  // -0.14, y = -2.52 and i = -2, so the result lies 0.52 of the way from t(-2) to t(-3).
  if (y >= 0.0f) return t(i) + (y - fi) * (t(i + 1) - t(i));
  return t(i) + (fi - y) * (t(i - 1) - t(i));
}

float angle_table_average(std::span<const float> table, int n) {
  require_size(table, ix(2 * n) * ix(n + 1), n, "angle_table_average");
  const int row = n + 1;
  // Rows of n + 1 values follow one another: for n = 18 the table needs 36 x 19 = 684 values, and
  // the point (2, 3) is table[41].
  return angle_average(
      n, [&](int i, int j) { return table[ix(i * row + j)]; }, [&](int k) { return table[ix(n * row + k)]; },
      [&](int k) { return table[ix((n + k) * row)]; }, table[ix(n * row)]);
}

float angle_table_average_alt(std::span<const float> table, int n) {
  require_size(table, ix(n) * ix(n), n, "angle_table_average_alt");
  // Here the first index runs fastest in an n by n table, so for n = 18 the point (2, 3) is
  // table[2 + 18 x 3] = table[56]. The edge values come from the row and column with index 0, and
  // the corner is table[0].
  return angle_average(
      n, [&](int i, int j) { return table[ix(i + n * j)]; }, [&](int k) { return table[ix(n * k)]; },
      [&](int k) { return table[ix(k)]; }, table[0]);
}

void blind_window_optics_banded(EngineRun& run, GlazingTables& tables, const BlindLayerTables& blinds,
                                const BlindWindowLayers& layers, int targetSlot) {
  if (targetSlot < 0 || targetSlot >= kOpticsSlots) {
    stop(" blind_window_optics_banded: optics slot " + std::to_string(targetSlot) + ", must be 0 to " +
         std::to_string(kOpticsSlots - 1));
  }
  // The constructor refuses a bad window_index, so it must run before that index selects the
  // output tables.
  BlindWindowStack stack(tables, blinds, layers, "blind_window_optics_banded");
  // The first pane alone sets the number of bands here, whereas blind_window_optics takes the
  // largest count among the panes.
  const int bands = stack.first_pane_band_count();
  const int positions = stack.count();
  constexpr int kLast = kTableSteps - 1;  // steps 0..17 are computed
  BlindWindowTables& out = tables.blind[ix(layers.window_index)];
  WindowOptics& target = tables.optics[ix(targetSlot)];
  tables.optics_written[ix(targetSlot)] = {kMaxBands, kMaxLayerPositions};  // its diffuse values, every band
  // Must come before the loop: it removes leftovers of an earlier computation that the loop does
  // not overwrite.
  clear_stale_blind_tables(out, bands, positions);

  // The computed part of a table from altitude step 0 on, as rows of 19
  // values; rows beyond the table are 0.
  auto average = [](const AltAzTable& table) {
    std::array<float, 2 * kTableSteps * kTablePoints> rows{};
    for (int A = 0; A <= kTableSteps; ++A) {
      std::copy(table[ix(A + kTableSteps)].begin(), table[ix(A + kTableSteps)].end(),
                rows.begin() + A * kTablePoints);
    }
    return angle_table_average(rows, kTableSteps);
  };

  for (int b = 1; b <= bands; ++b) {
    // Selects the diffuse records and the pane bands that combine() then uses for each direction
    // of this band.
    stack.set_band(b);
    for (int A = 0; A <= kLast; ++A) {
      for (int Z = 0; Z <= kLast; ++Z) {
        const float a = static_cast<float>(A) * kPi / 36.0f;  // 5 degree steps
        const float z = static_cast<float>(Z) * kPi / 36.0f;
        const float c = std::cos(a) * std::cos(z);
        // Profile steps 0..18 only: x = profile / 90 degrees in [0, 1]
        // (beyond step 17 the stack holds the last computed step).
        const float x = std::clamp(profile_angle_deg(A, Z) / 90.0f, 0.0f, 1.0f);
        store_blind_entry(out, stack.combine(c, x * static_cast<float>(kTableSteps)), positions, b, A, Z);
      }
    }
    const auto i = ix(b);
    target.win_td_front[i] = average(out.blind_win_t_front[i]);
    target.win_td_back[i] = average(out.blind_win_t_back[i]);
    // The sums collect the absorption of all positions so that the reflectances can be taken as
    // the remainder to 1.
    float sf = 0.0f, sb = 0.0f;
    for (int k = 1; k <= positions; ++k) {
      target.win_ad_front[ix(k)][i] = average(out.blind_win_abs_front[ix(k)][i]);
      target.win_ad_back[ix(k)][i] = average(out.blind_win_abs_back[ix(k)][i]);
      sf += target.win_ad_front[ix(k)][i];
      sb += target.win_ad_back[ix(k)][i];
    }
    // The target slot may hold values of a window with more layers, so the positions beyond this
    // stack are set to 0.
    for (int k = positions + 1; k <= kMaxLayerPositions; ++k) {
      target.win_ad_front[ix(k)][i] = 0.0f;
      target.win_ad_back[ix(k)][i] = 0.0f;
    }
    target.win_rd_front[i] = 1.0f - target.win_td_front[i] - sf;
    target.win_rd_back[i] = 1.0f - target.win_td_back[i] - sb;
  }

  // With a single band, index 1 already holds the result. With several, the spectral average
  // replaces band 1's own value, so this has to wait until the loop above has used the separate
  // bands. The tables start at altitude step 0, as the loop did.
  if (bands > 1) {
    weight_blind_tables(run, tables, out, bands, positions, 0);
    auto weight = [&](BandValues& v) { v[1] = spectral_average(run, tables, v, bands); };
    for (BandValues* v : {&target.win_td_front, &target.win_td_back, &target.win_rd_front, &target.win_rd_back}) {
      weight(*v);
    }
    for (int k = 1; k <= positions; ++k) {
      weight(target.win_ad_front[ix(k)]);
      weight(target.win_ad_back[ix(k)]);
    }
  }
}

}  // namespace enginelib
