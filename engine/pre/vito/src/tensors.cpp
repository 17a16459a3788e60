/*
 * Computes how radiation entering a volume spreads over its sides after all reflections, for the
 * visible and the infrared band, and checks and prints the result. volume_tensors derives the
 * reflectances and calls illumination_tensor per band, which inverts a matrix and multiplies it by
 * the factors. unitarity_check then tests the energy balance of each side. Matrices are flat,
 * row-major and single precision, with indices from 0, while the side number k of unitarity_sum
 * counts from 1.
 */
#include "vito/tensors.h"

#include "enginelib/fortio.h"

#include <algorithm>
#include <cstddef>

namespace vito {

namespace {

std::size_t at(int n, int row, int col) {  // rows and columns from 0
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(n) + static_cast<std::size_t>(col);
}

}  // namespace

// Gauss elimination on the n x 2n array [si | identity], whose right half ends as the inverse.
// Rows are not exchanged, so every pivot met must be nonzero. For rows (2, 1) and (1, 1) the
// pivots are 2 and 0.5, and the result is (1, -1) and (-1, 2).
void invert_without_pivoting(int n, std::span<const float> si, std::span<float> s) {
  const int m = 2 * n;
  std::vector<float> w(static_cast<std::size_t>(n) * static_cast<std::size_t>(m), 0.0f);
  auto W = [&](int r, int c) -> float& { return w[at(m, r, c)]; };
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) W(r, c) = si[at(n, r, c)];
    W(r, n + r) = 1.0f;
  }
  // Forward: scale the pivot row right of the pivot, clear below.
  for (int p = 0; p < n; ++p) {
    const float pivot = W(p, p);
    // Starts right of the pivot: column p is never read again as a pivot column, so its 1 and the
    // zeros below are not stored.
    for (int c = p + 1; c < m; ++c) W(p, c) = W(p, c) / pivot;
    for (int l = p + 1; l < n; ++l) {
      const float f = W(l, p);
      for (int c = p + 1; c < m; ++c) W(l, c) = W(l, c) - f * W(p, c);
    }
  }
  // Backward: clear above each pivot from the second on.
  for (int p = 1; p < n; ++p) {
    for (int l = 0; l < p; ++l) {
      const float f = W(l, p);
      for (int c = p + 1; c < m; ++c) W(l, c) = W(l, c) - f * W(p, c);
    }
  }
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) s[at(n, r, c)] = W(r, n + c);
}

// Inverts I - rho g, row j scaled by the reflectance of side j, which sums the endless series of
// reflections. The product with g is then scaled by area k over area j. One side with g = 1 and
// rho = 0.5 gives 1 / 0.5 = 2.
std::vector<float> illumination_tensor(int n, std::span<const float> g, std::span<const float> rho,
                                       std::span<const float> area) {
  const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  std::vector<float> si(nn), s(nn), t(nn);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) si[at(n, j, k)] = (0.0f - g[at(n, j, k)]) * rho[static_cast<std::size_t>(j)];
  for (int j = 0; j < n; ++j) si[at(n, j, j)] = si[at(n, j, j)] + 1.0f;
  invert_without_pivoting(n, si, s);
  for (int j = 0; j < n; ++j) {
    const float arj = area[static_cast<std::size_t>(j)];
    for (int k = 0; k < n; ++k) {
      const float ark = area[static_cast<std::size_t>(k)];
      float sum = 0.0f;
      for (int l = 0; l < n; ++l) sum = sum + ((g[at(n, j, l)] * ark) * s[at(n, l, k)]) / arj;
      t[at(n, j, k)] = sum;
    }
  }
  return t;
}

float unitarity_sum(int n, std::span<const float> tensor, std::span<const float> absorptance,
                    std::span<const float> transmittance, std::span<const float> area, int k) {
  const int kk = k - 1;
  const float ark = area[static_cast<std::size_t>(kk)];
  float sum = 0.0f;
  for (int j = 0; j < n; ++j) {
    const std::size_t jj = static_cast<std::size_t>(j);
    sum = sum + (((absorptance[jj] + transmittance[jj]) * tensor[at(n, j, kk)]) * area[jj]) / ark;
  }
  return sum;
}

// The limit is tight for single precision: just above 1 the numbers lie about 1.2e-7 apart, so 8
// steps pass and 9 fail.
bool unitarity_passes(float sum) {
  const float d = sum - 1.0f;
  return d > -1.0e-6f && d < 1.0e-6f;  // false for a not-a-number
}

// What a side neither absorbs nor transmits it reflects; a side with both at 0 has rho = 1. The
// rho buffer is refilled for the infrared band, so the visible tensor must be finished first.
VolumeTensors volume_tensors(int n, std::span<const float> g, const VolumeSides& sides) {
  std::vector<float> rho(static_cast<std::size_t>(n));
  VolumeTensors t;
  for (std::size_t j = 0; j < rho.size(); ++j) rho[j] = 1.0f - sides.av[j] - sides.tv[j];
  t.visible = illumination_tensor(n, g, rho, sides.area);
  for (std::size_t j = 0; j < rho.size(); ++j) rho[j] = 1.0f - sides.air[j] - sides.tir[j];
  t.infrared = illumination_tensor(n, g, rho, sides.area);
  return t;
}

// Returns the first failure in side order, visible before infrared for each side: 303 for visible,
// 304 for infrared. With no sides it returns 0.
int unitarity_check(int n, const VolumeTensors& t, const VolumeSides& sides) {
  for (int k = 1; k <= n; ++k) {
    if (!unitarity_passes(unitarity_sum(n, t.visible, sides.av, sides.tv, sides.area, k))) return 303;
    if (!unitarity_passes(unitarity_sum(n, t.infrared, sides.air, sides.tir, sides.area, k))) return 304;
  }
  return 0;
}

// Prints 19 columns per block, each block with a heading and all n rows. For n = 20 the blocks are
// columns 1 to 19 and column 20 alone, 42 lines in all; n = 0 gives none.
std::vector<std::string> matrix_listing(int n, std::span<const float> m) {
  std::vector<std::string> lines;
  for (int first = 1; first <= n; first += 19) {
    const int last = std::min(first + 18, n);
    fortio::RecordWriter heading;
    heading.x(5);
    for (int c = first; c <= last; ++c) heading.i(c, 6);
    lines.push_back(heading.records().front());
    for (int j = 1; j <= n; ++j) {
      fortio::RecordWriter row;
      row.x(2).i(j, 3).x(1);
      for (int c = first; c <= last; ++c) row.f(m[at(n, j - 1, c - 1)], 6, 2);
      lines.push_back(row.records().front());
    }
  }
  return lines;
}

std::vector<std::string> volume_listing(int n, std::span<const float> g, const VolumeTensors& t) {
  std::vector<std::string> lines = {" ", "", "", " ARRAY OF GEOMETRIC FACTORS"};
  auto add = [&](std::span<const float> m) {
    for (auto& l : matrix_listing(n, m)) lines.push_back(std::move(l));
  };
  add(g);
  lines.insert(lines.end(), {"", "", " ARRAY OF VISIBLE ILLUMINATION TENSORS"});
  add(t.visible);
  lines.insert(lines.end(), {"", "", " ARRAY OF INFRARED ILLUMINATION TENSORS"});
  add(t.infrared);
  return lines;
}

std::string unitarity_failure_message(int volume) {
  return "\n\n      TENSORS FOR VOL" + fortio::formatI(volume, 2) + " DO NOT ADD TO ONE";
}

std::vector<std::string> unitarity_success_lines() { return {"", "", "        THE TENSOR MATRICES ARE UNITARY"}; }

}  // namespace vito
