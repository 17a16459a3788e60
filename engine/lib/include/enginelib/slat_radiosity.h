// Radiation exchange in one gap of a venetian blind.
//
// A gap is the space between two neighbouring slats, closed at its ends by
// two openings. Each slat (a flat strip or a circular arc) is cut into n
// segments; the view factors between all surfaces of the gap come from
// Hottel's crossed-strings method, and one linear system gives the fate
// matrix of the gap: for radiation leaving a surface diffusely into the gap,
// the fraction that ends absorbed in each slat segment and the fraction that
// leaves through each opening. Every gap of a blind is the same, so
// radiation passing through a slat piece into the next gap is counted as
// leaving the same piece's other face (its partner) into this gap.
//
// Geometry, in the slat's own frame (x along the chord, y across it), with
// width w and spacing s in one length unit (only their ratio matters):
// - lower slat points A_i = (i w/n, Y_i), i = 0..n; the upper slat is the
//   lower one moved by (s sin(angle), s cos(angle)): angle 0 is the open
//   blind, pi/2 the closed one;
// - crown c: height of the arc above its chord, its sign the side of the
//   bulge; c > 0 makes the upper slat's gap face concave, c < 0 the lower's.
// Surfaces, numbered from 0:
// - 0..n-1   the lower slat's face into the gap (face 1), segment k from A_k to A_k+1;
// - n..2n-1  the upper slat's face into the gap (face 2), segment n+k from P_k to P_k+1;
// - 2n       the opening A_0-P_0 at the slats' first edges;
// - 2n+1     the opening A_n-P_n at their last edges.
// The partner of segment k is segment n+k and vice versa.
//
// A segment count outside 1..kMaxSlatSegments, or a width or spacing that is
// not above 0, stops the run with a worded message (enginelib::stop).
#pragma once

#include <array>

namespace enginelib {

inline constexpr int kMaxSlatSegments = 5;
inline constexpr int kGapSurfaces = 2 * kMaxSlatSegments + 2;  // 12

// A 12 x 12 matrix over the surfaces of a gap, stored by columns: element
// (r, d) at r + 12 d. Only the leading (2n+2) x (2n+2) block is used.
struct GapMatrix {
  std::array<float, kGapSurfaces * kGapSurfaces> values{};
  float& operator()(int r, int d) { return values[static_cast<std::size_t>(r + kGapSurfaces * d)]; }
  float operator()(int r, int d) const { return values[static_cast<std::size_t>(r + kGapSurfaces * d)]; }
};

// View factors M(r, c) from surface r to surface c of the gap (crossed
// strings; M(x, x) = 0; flat and convex faces do not see themselves).
GapMatrix slat_view_factors(float width, float spacing, float angle_rad, float crown, int n);

// The fate matrix of the gap: fate(r, d) is the fraction of radiation that
// leaves surface r diffusely into the gap and ends absorbed in segment d
// (d < 2n) or leaves through opening d (d = 2n, 2n+1). rho and tau are the
// diffuse reflectance and the transmittance of face 1 (lower slat) and
// face 2 (upper slat); each face absorbs 1 - rho - tau. With rho + tau <= 1
// every row sums to 1.
void slat_optics(float width, float spacing, float angle_rad, float crown, int n, const std::array<float, 2>& rho,
                 const std::array<float, 2>& tau, GapMatrix& fate);

}  // namespace enginelib
