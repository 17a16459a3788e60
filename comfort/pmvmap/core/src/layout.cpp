/*
 * Turns character size and plan dimensions into the pixel geometry of a map page, centring the
 * shorter of legend and plan against the taller.
 */
#include "pmvmap/layout.h"

#include <algorithm>
#include <cmath>

namespace pmv {

MapLayout compute_map_layout(int cw, int lh, double length, double width, bool rotated) {
  MapLayout m;
  m.cw = cw;
  m.lh = lh;
  m.rotated = rotated;
  m.W = 95 * cw;
  m.Lx = 0;
  m.Lw = 9 * cw;
  m.Lb = 3 * cw;
  m.X0 = 10 * cw;
  m.PW = 84 * cw;
  // The side laid across the page sets the scale: a PW of 672 over 12 gives 56.
  m.ppm = m.PW / (rotated ? length : width);
  m.mpp = 1.0 / m.ppm;
  m.PH = static_cast<int>(std::ceil(m.ppm * (rotated ? width : length)));
  m.LH = lh + 33 * cw - 10;
  m.H = 2 * cw + 4 * lh + std::max(m.PH, m.LH);
  m.T = 4 * lh + lh / 2;
  if (m.LH > m.PH) {
    m.Ly = m.T;
    m.Y0 = m.T + (m.LH - m.PH) / 2;
  } else {
    m.Y0 = m.T;
    m.Ly = m.T + (m.PH - m.LH) / 2;
  }
  m.Nx = 6 * cw;
  m.Ny = m.Ly + lh + 30 * cw - 10;
  return m;
}

}  // namespace pmv
