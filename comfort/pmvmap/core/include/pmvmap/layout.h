// The page layout of a comfort map, from the map font's character width cw
// and line height lh and the room's x and y extents. All measures in page
// pixels, x to the right, y down; the longer horizontal side of the room
// always runs across the page.
#pragma once

namespace pmv {

struct MapLayout {
  int cw = 0, lh = 0;       // map font: average character width, height plus external leading
  int W = 0;                // page width, 95 cw
  int Lx = 0, Lw = 0, Lb = 0;  // legend left, width 9 cw, box pitch 3 cw
  int X0 = 0, PW = 0;       // plan left 10 cw, plan width 84 cw
  double ppm = 0, mpp = 0;  // pixels per metre, metres per pixel
  int PH = 0;               // plan height
  int LH = 0;               // legend height
  int H = 0;                // page height
  int T = 0;                // top of legend and plan block
  int Ly = 0, Y0 = 0;       // legend top, plan top
  int Nx = 0, Ny = 0;       // north-arrow anchor
  bool rotated = false;     // the room's x axis runs across the plan

  // Pixel lengths of the room's x and y sides on the plan.
  int x_pixels() const { return rotated ? PW : PH; }
  int y_pixels() const { return rotated ? PH : PW; }
};

// The layout for a room `length` (x) by `width` (y) metres; `rotated` is
// set when length > width.
MapLayout compute_map_layout(int cw, int lh, double length, double width, bool rotated);

}  // namespace pmv
