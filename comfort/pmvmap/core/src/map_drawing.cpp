// Drawing and storing a comfort map page.
#include "pmvmap/map_drawing.h"

#include "platform/vbnum.h"
#include "platform/trim.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pmv {

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr double kPi = 3.141592653589793;

// Rounds to the nearest integer, halves away from zero.
int nint(double v) { return static_cast<int>(std::round(v)); }

// decimals picks the pattern by index, so it must lie between 0 and 3.
std::string fixed(double v, int decimals) {
  static constexpr std::string_view kPatterns[] = {"0", "0.0", "0.00", "0.000"};
  return vb::Format(v, kPatterns[decimals]);
}

}  // namespace

// ---- Values and levels ----------------------------------------------------------------

int level_of(double value, int minimum, int step) {
  // Beyond 1e13 (and infinite) the level is the top or the bottom one
  // whatever the levels are; NaN is the bottom one.
  if (!(std::abs(value) < 1e13)) return value > 0 ? 10 : 1;
  // A step of zero or less counts as 1, which keeps the division below defined.
  const int s = std::max(step, 1);
  const long long n = std::llround(value * 100.0);
  // A level includes its upper bound and excludes its lower one. With minimum 2000 and step 100,
  // 20.00 gives 99 / 100 + 1 = 1 and 20.01 gives 100 / 100 + 1 = 2. Values under the range come
  // out at 1 or less and are clamped to 1.
  long long level = (n - (static_cast<long long>(minimum) - s + 1)) / s + 1;
  return static_cast<int>(std::clamp<long long>(level, 1, 10));
}

// Pixels p and q count from 1 and grid nodes lie step pixels apart, so a value is blended from the
// four nodes around the pixel. With step 4, p = 6 gives a = 1 and fx = 0.25.
double comfort_value_at(const MapInputs& in, int p, int q) {
  const ComfortGrid& g = *in.grid;
  const int step = std::max(g.step, 1);
  const int a = std::clamp((p - 1) / step, 0, g.columns);
  // Nodes run from 0 to columns inclusive. At the last one a1 equals a, so the blend repeats the
  // edge node instead of reading outside the grid.
  const int a1 = std::min(a + 1, g.columns);
  const double fx = static_cast<double>((p - 1) % step) / step;
  const int b = std::clamp((q - 1) / step, 0, g.rows);
  const int b1 = std::min(b + 1, g.rows);
  const double fy = static_cast<double>((q - 1) % step) / step;
  auto interp = [&](GridElement e) {
    return (1 - fx) * ((1 - fy) * g.element(a, b, e) + fy * g.element(a, b1, e)) +
           fx * ((1 - fy) * g.element(a1, b, e) + fy * g.element(a1, b1, e));
  };
  const int kind = in.p->diagram_kind;
  const MapLayout& m = *in.layout;
  // The patch search works in plan distances, hence the pixel numbers times mpp. A null patches
  // pointer counts as no patch.
  const PatchHit hit = in.patches ? find_sun_patch(*in.patches, p * m.mpp, q * m.mpp, kind) : PatchHit{};
  if (!hit.found) return interp(kind_element(kind));
  // Inside a patch the index is worked out anew from the interpolated radiant terms plus the
  // patch's own. The patch edge therefore stays sharp to the pixel, whatever the grid step.
  const double S = interp(kMeanRadiantTerm) + hit.t7;
  // Kinds above 6 have no directional term of their own and pass S twice.
  const double directional = kind <= 6 ? interp(radiant_term_element(kind)) + hit.tkind : S;
  return index_from_terms(kind, S, directional, in.hour->ta, *in.p);
}

// Choice 1 and any number outside 2 to 4 give the default colour scale, so an unexpected stored
// choice still yields a full palette.
std::array<Colour, 10> level_palette(const ComfortSettings& s) {
  switch (s.color_scale_choice) {
    case 2: return kDefaultGrayScale;
    case 3: return s.scales.own_color_scale;
    case 4: return s.scales.own_gray_scale;
    default: return kDefaultColorScale;
  }
}

// ---- The page -----------------------------------------------------------------------------

std::array<std::string, 4> header_lines(const MapInputs& in) {
  const DiagramParameters& p = *in.p;
  const MapLayout& m = *in.layout;
  std::array<std::string, 4> h;
  h[0] = platform::trimRight(in.c->room.case_title, platform::kBlanks);
  h[1] = map_title(*in.c, p.diagram_kind);
  // A day outside the label table gives an empty label rather than an index past its end.
  const std::string day = p.day >= 1 && p.day <= static_cast<int>(in.c->day_labels.size())
                              ? platform::trimRight(in.c->day_labels[static_cast<std::size_t>(p.day - 1)], platform::kBlanks)
                              : std::string();
  std::string third = day + " " + fixed(p.hour, 2) + "   Room Air: " + fixed(in.hour->ta, 2) +
                      "\u00B0C   Level: " + fixed(p.level / 100.0, 2) + " m   Calc.Step: " +
                      std::to_string(p.calculation_step) + " pixels (" + fixed(p.calculation_step * m.mpp, 3) + " m)";
  // Only the first point of the line changes, so with a day label free of points hour 14 prints as
  // 14:00 and the later decimals keep theirs.
  if (const auto dot = third.find('.'); dot != std::string::npos) third[dot] = ':';
  h[2] = third;
  // Clothing, metabolic rate, work rate and air velocity are held in tenths: 12 prints as 1.2.
  h[3] = fixed(p.clothing / 10.0, 1) + " clo    Abs: " + std::to_string(p.absorptivity) +
         "%   Emm: " + std::to_string(p.emissivity) + "%   MR: " + fixed(p.metabolic_rate / 10.0, 1) +
         " met   WR: " + fixed(p.work_rate / 10.0, 1) + " met   WS: " + fixed(p.air_velocity / 10.0, 1) +
         " m/s   RH: " + std::to_string(p.relative_humidity) + "%";
  return h;
}

void draw_north_arrow(const MapInputs& in, Canvas& canvas) {
  const MapLayout& m = *in.layout;
  const int cw = m.cw;
  // At angle 0 the shaft runs straight down from the tip at (x0, y0), so the arrow points up the
  // page. Up is the plan's minus x direction; on a rotated page that direction is left, which the
  // quarter turn follows.
  double theta = -in.c->room.building_rotation;
  if (m.rotated) theta += kPi / 2;
  const double s = std::sin(theta), c = std::cos(theta);
  const int L = 3 * cw;
  const int dx = nint(L * s), dy = nint(L * c);
  const int x0 = dy >= 0 ? m.Nx - cw : m.Nx;
  const int y0 = m.Ny;
  canvas.line(x0, y0, x0 + dx, y0 + dy, kBlack);
  // The two barbs start at the tip and lie 45 degrees either side of the shaft.
  canvas.line(x0, y0, x0 + nint(cw * (s + c)), y0 + nint(cw * (c - s)), kBlack);
  canvas.line(x0, y0, x0 + nint(cw * (s - c)), y0 + nint(cw * (s + c)), kBlack);
  const int h = cw / 2;
  // The letter N is centred one cw beyond the tip, in line with the shaft, but its three strokes
  // stay upright at any angle.
  const int xc = x0 + nint(-cw * s), yc = y0 + nint(-cw * c);
  canvas.line(xc - h, yc + h, xc - h, yc - h, kBlack);
  canvas.line(xc - h, yc - h, xc + h, yc + h, kBlack);
  canvas.line(xc + h, yc + h, xc + h, yc - h, kBlack);
}

void draw_comfort_map(const MapInputs& in, Canvas& canvas) {
  const MapLayout& m = *in.layout;
  const DiagramParameters& p = *in.p;
  const maps::RoomModel& room = in.c->room;
  const int cw = m.cw, lh = m.lh;

  // 1. The page.
  canvas.rectangle(0, 0, m.W, m.H, kWhite, 1, kWhite);

  // 2. The header.
  const auto header = header_lines(in);
  for (int i = 0; i < 4; ++i) canvas.text(m.W / 2, i * lh, Canvas::Align::Centre, header[static_cast<std::size_t>(i)]);

  // 3. The legend: the unit, ten boxes from hot (top) to cold, the lower
  // bound of each even level beside its box.
  const IndexGroup group = kind_group(p.diagram_kind);
  const int M = in.levels.minimum[group];
  const int S = std::max(in.levels.step[group], 1);
  const int textX = m.Lx + m.Lw - m.Lb;
  static constexpr std::array<const char*, kIndexGroupCount> kUnits{"\u00B0C ", "PMV ", "PPD "};
  canvas.text(textX, m.Ly, Canvas::Align::Right, kUnits[group]);
  const int x1 = m.Lx + m.Lw - m.Lb + cw / 4, x2 = m.Lw - cw / 4;
  int top = m.Ly;
  // This is the exclusive lower bound of level 10 as level_of counts it. With M = 1800 and S = 100
  // the labels read 26.00, 24.00, 22.00, 20.00 and 18.00 from the top.
  long long v = static_cast<long long>(M) + 8LL * S;
  for (int i = 10; i >= 1; --i) {
    if (i % 2 == 0) {
      canvas.text(textX, top + lh, Canvas::Align::Right, fixed(static_cast<double>(v) / 100.0, 2));
      v -= 2LL * S;
    }
    // Each box starts on the bottom row of the one above, so neighbours share a border line.
    canvas.rectangle(x1, top, x2, top + m.Lb - (i == 1 ? 1 : 0), kBlack, 1,
                     static_cast<std::uint32_t>(in.palette[static_cast<std::size_t>(i - 1)]));
    top += m.Lb - 1;
  }

  // 4. The north arrow.
  draw_north_arrow(in, canvas);

  // 5. The plan, pixel by pixel, column by column; a contour pixel where the
  // level differs from the pixel to the left or above.
  std::vector<int> previousColumn(static_cast<std::size_t>(std::max(m.PH, 1)), 0);
  maps::RgbImage& image = canvas.image();
  // The loops leave out pixel 0 and the far edge, where the outline is drawn, and so also keep p
  // and q at 1 or more.
  for (int i = 1; i <= m.PW - 1; ++i) {
    int above = 0;
    for (int j = 1; j <= m.PH - 1; ++j) {
      // Unrotated, p runs down the page and q to the right. Rotated, p runs right and q upwards,
      // so j = 1 reads q = PH - 1.
      const int pp = m.rotated ? i : j;
      const int qq = m.rotated ? m.PH - j : i;
      const int L = level_of(comfort_value_at(in, pp, qq), M, S);
      std::uint32_t colour = static_cast<std::uint32_t>(in.palette[static_cast<std::size_t>(L - 1)]);
      // The tests on i and j matter because the remembered levels start at 0, which no real level
      // equals; without them the first row and column would turn black.
      if (p.show_contour_lines &&
          ((i > 1 && L != previousColumn[static_cast<std::size_t>(j)]) || (j > 1 && L != above)))
        colour = kBlack;
      image.set_pixel(m.X0 + i, m.Y0 + j, colour);
      // Stored only after the comparison, since until here the entry still holds the level of
      // column i - 1.
      previousColumn[static_cast<std::size_t>(j)] = L;
      above = L;
    }
  }

  // 6. The outline of the plan.
  canvas.rectangle(m.X0, m.Y0, m.X0 + m.PW, m.Y0 + m.PH, kBlack, 1, std::nullopt);

  // 7. The metric grid.
  if (p.show_grids) {
    const int d = nint(p.grid_spacing * m.ppm / 100.0);
    // The test also keeps a zero d out of the divisions in the loop bounds.
    if (d >= 1) {  // a spacing below one pixel draws no grid
      for (int k = 1; k <= (m.PW - 1) / d; ++k)
        canvas.line(m.X0 + k * d, m.Y0, m.X0 + k * d, m.Y0 + m.PH, kBlack, true);
      for (int k = 1; k <= (m.PH - 1) / d; ++k)
        canvas.line(m.X0, m.Y0 + k * d, m.X0 + m.PW, m.Y0 + k * d, kBlack, true);
    }
  }

  // 8. The windows and openings.
  const int w = cw / 2;
  for (const maps::RoomSurface& s : room.surfaces) {
    if (!(s.parent > 0 || s.kind == maps::kWindowKind)) continue;
    const int xa = nint(m.ppm * s.min[0]), xb = nint(m.ppm * s.max[0]);
    const int ya = nint(m.ppm * s.min[1]), yb = nint(m.ppm * s.max[1]);
    int xs, ys, xe, ye;
    // The same mapping as for the pixels above, so that openings line up with the coloured plan;
    // the two must change together.
    if (m.rotated) {
      xs = m.X0 + xa, ys = m.Y0 + m.PH - ya, xe = m.X0 + xb, ye = m.Y0 + m.PH - yb;
    } else {
      xs = m.X0 + ya, ys = m.Y0 + xa, xe = m.X0 + yb, ye = m.Y0 + xb;
    }
    if (xs == xe) {
      // A surface that is flat in this direction becomes a strip about w wide, laid outwards from
      // the plan. One not at the left edge is drawn as if on the right wall.
      if (xs == m.X0)
        canvas.rectangle(xs - w + 1, ys, xs + 1, ye, kBlack, 1, std::nullopt);
      else
        canvas.rectangle(xe - 1, ys, xe + w - 1, ye, kBlack, 1, std::nullopt);
    } else if (ys == ye) {
      if (ys == m.Y0)
        canvas.rectangle(xs, ys - w + 1, xe, ys + 1, kBlack, 1, std::nullopt);
      else
        canvas.rectangle(xs, ye - 1, xe, ye + w - 1, kBlack, 1, std::nullopt);
    } else if (s.facing == maps::kUp) {
      // With extent in both directions the surface is outlined in place; one whose facing is not
      // kUp leaves no mark.
      canvas.rectangle(xs, ys, xe + 1, ye + 1, kBlack, 2, std::nullopt);
    }
  }
}

// The canvas draws into the local image, which must therefore be declared before it.
maps::RgbImage render_comfort_map(const MapInputs& in, TextPainter& text) {
  maps::RgbImage image(in.layout->W, in.layout->H, kWhite);
  Canvas canvas(image, text);
  draw_comfort_map(in, canvas);
  return image;
}

bool write_map_bitmap(const std::filesystem::path& file, const MapInputs& in, TextPainter& text, std::string* error) {
  return maps::write_bmp24_file(file, render_comfort_map(in, text), error);
}

}  // namespace pmv
