#include "enginelib/slat_radiosity.h"

#include "enginelib/checked_int.h"
#include "enginelib/lu.h"
#include "enginelib/run.h"

#include <cmath>
#include <string>

namespace enginelib {
namespace {

constexpr int kPoints = kMaxSlatSegments + 1;
using PointSquare = std::array<std::array<float, kPoints>, kPoints>;

void check_gap(float width, float spacing, int n) {
  if (n < 1 || n > kMaxSlatSegments) {
    stop(" Slat gap: " + std::to_string(n) + " segments per slat, must be 1 to " + std::to_string(kMaxSlatSegments));
  }
  if (!(width > 0.0f)) stop(" Slat gap: slat width " + shortest_text(width) + ", must be above 0");
  if (!(spacing > 0.0f)) stop(" Slat gap: slat spacing " + shortest_text(spacing) + ", must be above 0");
}

}  // namespace

GapMatrix slat_view_factors(float width, float spacing, float angle_rad, float crown, int n) {
  check_gap(width, spacing, n);
  const float w = width, s = spacing, c = crown;
  const float dx = w / static_cast<float>(n);

  // Heights of the slat points above the chord: a circular arc through both
  // chord ends that reaches |c| at the middle.
  std::array<float, kPoints> y{};
  if (c != 0.0f) {
    const float radius = std::fabs(w * w / (8.0f * c) + c / 2.0f);
    for (int i = 1; i < n; ++i) {
      const float x = std::fabs(w / 2.0f - static_cast<float>(i) * dx);
      const float h = std::sqrt(radius * radius - x * x) + (std::fabs(c) - radius);
      y[static_cast<std::size_t>(i)] = c > 0.0f ? h : -h;
    }
  }

  // D1(a, b): A_a to P_b (between the slats); D2(a, b): A_a to A_b (one slat).
  const float sx = s * std::sin(angle_rad);
  const float sy = s * std::cos(angle_rad);
  PointSquare d1{}, d2{};
  for (int a = 0; a <= n; ++a) {
    for (int b = 0; b <= n; ++b) {
      const float along = static_cast<float>(b - a) * dx;
      const float ya = y[static_cast<std::size_t>(a)], yb = y[static_cast<std::size_t>(b)];
      d1[a][b] = std::sqrt((sx + along) * (sx + along) + (sy - ya + yb) * (sy - ya + yb));
      d2[a][b] = std::sqrt(along * along + (yb - ya) * (yb - ya));
    }
  }
  std::array<float, kMaxSlatSegments> len{};
  for (int k = 0; k < n; ++k) {
    const float rise = y[static_cast<std::size_t>(k + 1)] - y[static_cast<std::size_t>(k)];
    len[static_cast<std::size_t>(k)] = std::sqrt(dx * dx + rise * rise);
  }

  // Strings, Hottel's triangle rule: from a segment to the line from its
  // first end to point i. F1 columns 0..n-1 lower segments (to A_k-P_i),
  // n..2n-1 upper segments (to P_k-A_i); F2 within one slat (to A_k-A_i).
  std::array<std::array<float, 2 * kMaxSlatSegments>, kPoints> f1{};
  std::array<std::array<float, kMaxSlatSegments>, kPoints> f2{};
  for (int i = 0; i <= n; ++i) {
    for (int k = 0; k < n; ++k) {
      const float l = len[static_cast<std::size_t>(k)];
      f1[i][k] = (d1[k][i] + l - d1[k + 1][i]) / (2.0f * l);
      f2[i][k] = (d2[k][i] + l - d2[k + 1][i]) / (2.0f * l);
      f1[i][n + k] = (d1[i][k] + l - d1[i][k + 1]) / (2.0f * l);
    }
  }

  GapMatrix m;
  const int open1 = 2 * n, open2 = 2 * n + 1;
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < n; ++j) {
      m(k, n + j) = f1[j + 1][k] - f1[j][k];
      m(n + k, j) = f1[j + 1][n + k] - f1[j][n + k];
      if (k == j) continue;
      // Crossed strings within a slat: only a concave face sees itself.
      if (c > 0.0f) m(n + k, n + j) = f2[j][k] - f2[j + 1][k];
      if (c < 0.0f) m(k, j) = f2[j][k] - f2[j + 1][k];
    }
    if (c >= 0.0f) {
      m(k, open1) = f1[0][k];
      m(k, open2) = 1.0f - f1[n][k];
    } else {
      m(k, open1) = f1[0][k] - f2[0][k];
      m(k, open2) = f2[n][k] - f1[n][k];
    }
    if (c <= 0.0f) {
      m(n + k, open1) = f1[0][n + k];
      m(n + k, open2) = 1.0f - f1[n][n + k];
    } else {
      m(n + k, open1) = f1[0][n + k] - f2[0][k];
      m(n + k, open2) = f2[n][k] - f1[n][n + k];
    }
  }
  // Openings by reciprocity (both have length s), then opening to opening.
  for (int o : {open1, open2}) {
    float seen = 0.0f;
    for (int x = 0; x < 2 * n; ++x) {
      m(o, x) = m(x, o) * len[static_cast<std::size_t>(x % n)] / s;
      seen += m(o, x);
    }
    m(o, o == open1 ? open2 : open1) = 1.0f - seen;
  }
  return m;
}

void slat_optics(float width, float spacing, float angle_rad, float crown, int n, const std::array<float, 2>& rho,
                 const std::array<float, 2>& tau, GapMatrix& fate) {
  const GapMatrix m = slat_view_factors(width, spacing, angle_rad, crown, n);
  const int size = 2 * n + 2;
  const std::array<float, 2> alpha{1.0f - rho[0] - tau[0], 1.0f - rho[1] - tau[1]};
  auto face = [n](int x) { return x < n ? 0 : 1; };
  auto partner = [n](int x) { return x < n ? x + n : x - n; };

  // (I - K) fate = B: radiation reaching segment c is reflected from c, and
  // radiation reaching c's partner is transmitted and leaves c into the gap.
  // Built column by column with the face values of a column looked up once:
  // GCC 12 at -O3 (loop splitting with vectorisation) miscompiled the
  // per-element face lookup of a row-by-row loop and read outside rho, tau
  // and alpha for columns of the upper face.
  GapMatrix a, b;
  for (int col = 0; col < size; ++col) {
    if (col < 2 * n) {
      const int p = partner(col);
      const float rhoCol = rho[static_cast<std::size_t>(face(col))];
      const float tauPartner = tau[static_cast<std::size_t>(face(p))];
      const float alphaCol = alpha[static_cast<std::size_t>(face(col))];
      for (int r = 0; r < size; ++r) {
        const float delta = r == col ? 1.0f : 0.0f;
        a(r, col) = delta - m(r, col) * rhoCol - m(r, p) * tauPartner;
        b(r, col) = m(r, col) * alphaCol;
      }
    } else {
      for (int r = 0; r < size; ++r) {
        a(r, col) = r == col ? 1.0f : 0.0f;
        b(r, col) = m(r, col);
      }
    }
  }
  std::array<int, kGapSurfaces> pivots{};
  lu_decompose(size, kGapSurfaces, a.values, pivots);
  // Only the leading block of fate is written.
  for (int d = 0; d < size; ++d) {
    std::span<float> column(fate.values.data() + kGapSurfaces * d, static_cast<std::size_t>(size));
    for (int r = 0; r < size; ++r) column[static_cast<std::size_t>(r)] = b(r, d);
    lu_substitute(size, kGapSurfaces, a.values, pivots, column);
  }
}

}  // namespace enginelib
