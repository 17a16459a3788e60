// Drawing a daylight diagram and its lux table.
#include "luxmap/diagram.h"
#include "platform/trim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace lux {

namespace {

// Turns a finished calculation into a picture and a text table. draw_diagram clears the canvas and
// then lays down headings, legend, north arrow, map and window marks, all placed from the same
// DiagramLayout; lux_table_text samples the same pixel_illuminance as the map, so both show the
// same values. The grid and the factors in LuxCalculation must already belong to the parameters
// passed in, as nothing here calculates them. The progress bar is separate: its frame is drawn
// first, then filled piece by piece.
constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;
// Red is the lowest byte of a Colour.
constexpr Colour kRed = 0x0000FF;
constexpr double kHalfPi = 1.5707963267948966;

int nearest(double v) { return static_cast<int>(std::round(v)); }

// The count of characters up to the last non-blank, which is also the 0-based index of the first
// free place; 0 for a blank line.
int lastNonBlank(const std::string& line) {
  const auto at = line.find_last_not_of(' ');
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Empty when the day has no label, which happens when reading the dates broke off early.
std::string dayLabel(const DiagramInputs& in) {
  const int d = in.p->day_index;
  const auto& labels = in.c->day_labels;
  return d >= 1 && d <= static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(d - 1)] : std::string();
}

}  // namespace

// ---- Text helpers -------------------------------------------------------------------------------

void append_text(std::string& line, int k, std::string_view text) {
  // Counting from the last non-blank drops trailing blanks of earlier pieces: after "Jan 5   " an
  // hour 9 with k = 1 gives "Jan 5 9". The line keeps its length and text beyond its end is lost.
  const std::size_t p = static_cast<std::size_t>(lastNonBlank(line) + std::max(k, 0));  // 0-based start
  for (std::size_t i = 0; i < text.size() && p + i < line.size(); ++i) line[p + i] = text[i];
}

void append_integer(std::string& line, int k, long long value) { append_text(line, k, std::to_string(value)); }

std::string fixed_text(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 99), value);
  std::string t = buffer;
  // More than 16 characters become 16 asterisks. A number too long for the buffer is cut to 63
  // characters and so ends up here too.
  if (t.size() > 16) t = std::string(16, '*');
  return t;
}

void append_real(std::string& line, int k, double value, int decimals) {
  append_text(line, k, fixed_text(value, decimals));
}

std::string centred_line(std::string_view text, int columns) {
  const std::string t = platform::trimRight(text, platform::kBlanks);
  const int n = std::min(static_cast<int>(t.size()), columns);
  // An odd remainder goes to the right: 5 characters in 80 columns get 37 blanks before and 38
  // after.
  const int lead = (columns - n) / 2;
  std::string line(static_cast<std::size_t>(lead), ' ');
  line += t.substr(0, static_cast<std::size_t>(n));
  line.resize(static_cast<std::size_t>(columns), ' ');
  return line;
}

std::string right_field(std::string_view text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + std::string(text);
}

// ---- Headings -------------------------------------------------------------------------------------

std::array<std::string, 4> heading_rows(const DiagramInputs& in) {
  const DaylightParameters& p = *in.p;
  const DiagramLayout& m = *in.layout;
  const LuxCalculation& calc = *in.calc;
  // Each row is composed in 80 characters and only centred at the end, where a narrower window
  // cuts it on the right.
  const std::string blank(80, ' ');
  std::array<std::string, 4> rows;

  std::string line = blank;
  append_text(line, 0, in.c->room.case_title.substr(0, 80));
  rows[0] = line;

  line = blank;
  append_text(line, 0, side_title(*in.c, p.side));
  append_text(line, 0, ",");
  append_text(line, 1, dayLabel(in));
  append_integer(line, 1, p.hour_of_day);
  append_text(line, 0, ":00,");
  append_text(line, 2, "Dir.rad.");
  // Cut to whole watts, not rounded: 512.9 shows as 512.
  append_integer(line, 1, static_cast<long long>(std::trunc(calc.hour.direct_radiation)));
  append_text(line, 1, "W/m2");
  rows[1] = line;

  line = blank;
  append_text(line, 0, "Clear Level:");
  append_integer(line, 1, p.clear_sky_level);
  append_text(line, 1, "W/m2, Used factors:");
  append_integer(line, 1, p.efficacy_direct);
  append_text(line, 1, "&");
  // Shows the one diffuse efficacy that applies to this hour, chosen by the same clear_sky test as
  // in the lux table.
  append_integer(line, 1, clear_sky(calc, p) ? p.efficacy_diffuse_clear : p.efficacy_diffuse_cloudy);
  append_text(line, 1, "lm/W, Tv/Ts:");
  append_real(line, 1, calc.tvis_factor, 2);
  rows[2] = line;

  line = blank;
  // The level is kept in decimetres: 8 shows as "0.80".
  append_text(line, 0, fixed_text(p.level_dm / 10.0, 2));
  append_text(line, 1, "m above floor, Calc.steps");
  append_integer(line, 1, p.step_pixels);
  append_text(line, 1, p.step_pixels > 1 ? "pixels(" : "pixel(");
  append_real(line, 0, m.metres_per_pixel * p.step_pixels, 2);
  append_text(line, 1, "m)");
  if (is_true(p.draw_grid)) {
    append_text(line, 0, ", Grid width:");
    append_real(line, 1, p.grid_distance_dm / 10.0, 1);
    append_text(line, 1, "m");
  }
  rows[3] = line;
  for (auto& r : rows) r = centred_line(r, m.text_columns);
  return rows;
}

// ---- Drawing ---------------------------------------------------------------------------------------

void draw_diagram_texts(const DiagramInputs& in, maps::Canvas& canvas) {
  const auto rows = heading_rows(in);
  for (int r = 0; r < 4; ++r) canvas.cell_text(r + 1, 1, rows[static_cast<std::size_t>(r)]);
}

void draw_lux_legend(const DiagramInputs& in, maps::Canvas& canvas) {
  const DiagramLayout& m = *in.layout;
  const int c0 = m.left_margin_columns, r0 = m.legend_rows, cw = m.char_width, ch = m.char_height;
  // Prints the nine band limits with the highest on top, level 9 in row r0 + 1 and level 1 in row
  // r0 + 9. Entry 10 is only the upper stop of the scale and is left out.
  for (int k = 1; k <= 9; ++k)
    canvas.cell_text(r0 + 10 - k, c0, right_field(std::to_string(in.levels[static_cast<std::size_t>(k - 1)]), 6));
  canvas.cell_text(r0, c0 + 3, "lux");
  const int x1 = (c0 + 5) * cw + cw / 2, x2 = (c0 + 7) * cw;
  // Starting half a cell higher puts the border of two boxes at the middle of a text row, so each
  // limit stands beside the border of the bands it divides: level 9 between boxes 10 and 9.
  int y = ch * r0 - ch / 2;
  for (int k = 10; k >= 1; --k) {
    canvas.fill_box(x1, y, x2, y + ch, in.colours[static_cast<std::size_t>(k - 1)]);
    // Drawn after the fill because neighbouring boxes share an edge: the next fill starts on this
    // box's bottom line, and its frame draws that line again.
    canvas.frame_box(x1 - 1, y, x2 + 1, y + ch, kBlack);
    y += ch;
  }
}

void draw_daylight_north_arrow(const DiagramInputs& in, maps::Canvas& canvas) {
  const DiagramLayout& m = *in.layout;
  const int c0 = m.left_margin_columns, r0 = m.legend_rows, cw = m.char_width, ch = m.char_height;
  const int cx = (c0 + 3) * cw + cw / 2;
  int cy = (r0 + 11) * ch + ch / 4;
  // The angle turns the shaft as seen from the tip. With building_rotation 0 the arrow points
  // towards the wall x = 0, which is up on an unrotated map and, after the added quarter turn,
  // left on a rotated one.
  double a = -in.c->room.building_rotation;
  if (m.map_rotated) a += kHalfPi;
  const double L = 1.5 * ch, s = std::sin(a), c = std::cos(a);
  // (cx, cy) is the tip and (dx, dy) leads to the tail. For a = 0 and a character height of 16
  // that is (0, 24), a tail 24 pixels below the tip.
  const int dx = nearest(L * s), dy = nearest(L * c);
  // With the tail level with or below the tip, the tip moves up by one character width.
  if (dy >= 0) cy -= cw;
  canvas.draw_line(cx, cy, cx + dx, cy + dy, kBlack);
  // The two barbs run from the tip back along the shaft at 45 degrees to either side.
  canvas.draw_line(cx, cy, cx + nearest(cw * c + cw * s), cy + nearest(-cw * s + cw * c), kBlack);
  canvas.draw_line(cx, cy, cx + nearest(-cw * c + cw * s), cy + nearest(cw * s + cw * c), kBlack);
  const int h = cw / 2;
  // The letter N stands one character width beyond the tip, made of three strokes, and stays
  // upright whatever the angle.
  const int nx = cx + nearest(-cw * s), ny = cy + nearest(-cw * c);
  canvas.draw_line(nx - h, ny + h, nx - h, ny - h, kBlack);
  canvas.draw_line(nx - h, ny - h, nx + h, ny + h, kBlack);
  canvas.draw_line(nx + h, ny + h, nx + h, ny - h, kBlack);
}

int draw_illuminance_map(const DiagramInputs& in, maps::Canvas& canvas) {
  const DiagramLayout& m = *in.layout;
  const DaylightParameters& p = *in.p;
  const LuxCalculation& calc = *in.calc;
  const int W = m.map_width, H = m.map_height;
  // The frame must be closed before the flood fill, which stops at black. From set_view to
  // reset_view coordinates count from the map's corner, not the window's.
  canvas.frame_box(m.map_left, m.map_top, m.map_right, m.map_bottom, kBlack);
  canvas.set_view(m.map_left, m.map_top, m.map_right, m.map_bottom);

  // The band most frequent among the calculation points is the background.
  std::array<int, kLevels> counts{};
  // Counts diffuse light only, without sun patches. That affects speed but not the picture, since
  // each pixel of another band is painted below. Equal counts, or an empty grid, pick the lowest
  // band.
  const LuxGrid& g = calc.grid;
  for (int j = 1; j <= g.rows; ++j)
    for (int i = 1; i <= g.columns; ++i)
      ++counts[static_cast<std::size_t>(
          band_of(calc.tvis_factor * calc.k_diffuse * g.at(i, j, p.side), in.levels) - 1)];
  const int background = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin()) + 1;
  // Has to come before contours and grid lines, whose black pixels would stop the fill.
  canvas.flood_fill(W / 2, H / 2, in.colours[static_cast<std::size_t>(background - 1)], kBlack);

  // Pixel by pixel, column by column; contour pixels from the bands of the
  // left and upper neighbours.
  const bool contours = is_true(p.draw_contours);
  // The bands of the previous column, indexed by row from 1. The zeros at the start are never
  // compared, as the first column skips the left test.
  std::vector<int> left(static_cast<std::size_t>(H + 1), 0);
  for (int c = 1; c <= W; ++c) {
    int above = 0;
    for (int r = 1; r <= H; ++r) {
      const int b = band_of(pixel_illuminance(calc, m, p.side, c, r), in.levels);
      if (b != background) canvas.pixel(c, r, in.colours[static_cast<std::size_t>(b - 1)]);
      // The black pixel goes on the side of the higher band: from 3 to 5 it is this pixel, from 5
      // to 3 the neighbour. Both have had their colour by then, so no later fill covers the
      // contour.
      if (contours) {
        const int l = left[static_cast<std::size_t>(r)];
        if (c > 1 && b != l) {
          if (b > l)
            canvas.pixel(c, r, kBlack);
          else
            canvas.pixel(c - 1, r, kBlack);
        }
        if (r > 1 && b != above) {
          if (b > above)
            canvas.pixel(c, r, kBlack);
          else
            canvas.pixel(c, r - 1, kBlack);
        }
      }
      left[static_cast<std::size_t>(r)] = b;
      above = b;
    }
  }

  if (is_true(p.draw_grid)) {
    canvas.set_line_pattern(maps::kDottedLine);
    const double g10 = p.grid_distance_dm / 10.0;
    for (int k = 1;; ++k) {
      // Each line is rounded from its own multiple, so errors do not add up. The grid distance
      // must be above 0, or xk would never reach W.
      const int xk = nearest(m.pixels_per_metre * g10 * k);
      if (xk >= W) break;
      canvas.draw_line(xk, 1, xk, H, kBlack);
    }
    for (int k = 1;; ++k) {
      const int yk = nearest(m.pixels_per_metre * g10 * k);
      if (yk >= H) break;
      // On a rotated map the room's y axis runs upwards, so lines are measured from the bottom;
      // otherwise x runs down from the top.
      if (m.map_rotated)
        canvas.draw_line(1, H - yk, W, H - yk, kBlack);
      else
        canvas.draw_line(1, yk, W, yk, kBlack);
    }
    canvas.set_line_pattern(maps::kSolidLine);
  }
  // The window marks that follow use window coordinates and partly lie outside the map.
  canvas.reset_view();
  return background;
}

void draw_window_marks(const DiagramInputs& in, maps::Canvas& canvas) {
  const DiagramLayout& m = *in.layout;
  const int h = m.char_width / 2;
  auto poly = [&](std::initializer_list<std::array<int, 2>> pts) {
    // Pointing into the list is fine because its elements live until the call of poly ends.
    const std::array<int, 2>* prev = nullptr;
    for (const auto& pt : pts) {
      if (prev) canvas.draw_line((*prev)[0], (*prev)[1], pt[0], pt[1], kBlack);
      prev = &pt;
    }
  };
  for (const maps::RoomSurface& s : in.c->room.surfaces) {
    if (!(s.parent != 0 || s.kind == maps::kWindowKind)) continue;
    const int px1 = nearest(m.pixels_per_metre * s.min[0]), px2 = nearest(m.pixels_per_metre * s.max[0]);
    const int py1 = nearest(m.pixels_per_metre * s.min[1]), py2 = nearest(m.pixels_per_metre * s.max[1]);
    int X1, Y1, X2, Y2;
    // Rotated, x runs right and y up from map_bottom; otherwise y runs right and x down from
    // map_top.
    if (m.map_rotated) {
      X1 = px1 + m.map_left, Y1 = m.map_bottom - py1, X2 = px2 + m.map_left, Y2 = m.map_bottom - py2;
    } else {
      X1 = py1 + m.map_left, Y1 = px1 + m.map_top, X2 = py2 + m.map_left, Y2 = px2 + m.map_top;
    }
    // A window in a wall collapses to a line on the map and gets a bracket h pixels deep outside
    // the frame. Unrotated at 50 pixels per metre, one at x = 0 from y = 1 to 2 gives Y1 = Y2 =
    // map_top and a bracket above the map, 50 to 100 pixels from its left edge.
    if (X1 == X2) {
      if (X1 == m.map_left)
        poly({{m.map_left, Y1}, {m.map_left - h, Y1}, {m.map_left - h, Y2}, {m.map_left, Y2}});
      else
        poly({{m.map_right, Y1}, {m.map_right + h, Y1}, {m.map_right + h, Y2}, {m.map_right, Y2}});
    } else if (Y1 == Y2) {
      // The wall drawn at the top: x = 0 unrotated, y = Y rotated.
      const bool top = m.map_rotated ? s.min[1] > 0 : s.min[0] <= 0;
      if (top)
        poly({{X1, m.map_top}, {X1, m.map_top - h}, {X2, m.map_top - h}, {X2, m.map_top}});
      else
        poly({{X1, m.map_bottom}, {X1, m.map_bottom + h}, {X2, m.map_bottom + h}, {X2, m.map_bottom}});
    } else {
      // With an extent both ways the opening lies in the floor or ceiling plan, so its outline is
      // drawn within the map; the fifth point closes it.
      poly({{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1}});
    }
  }
}

void draw_diagram(const DiagramInputs& in, maps::Canvas& canvas) {
  // A view left set would shift everything below, and the texts need the cell size and colours
  // first.
  canvas.reset_view();
  canvas.set_text_cell(in.layout->char_width, in.layout->char_height);
  canvas.text_painter().set_colours(kBlack, kWhite);
  canvas.fill_box(0, 0, canvas.image().width - 1, canvas.image().height - 1, kWhite);
  draw_diagram_texts(in, canvas);
  draw_lux_legend(in, canvas);
  draw_daylight_north_arrow(in, canvas);
  draw_illuminance_map(in, canvas);
  draw_window_marks(in, canvas);
}

void draw_progress_frame(const DiagramLayout& m, maps::Canvas& canvas) {
  canvas.reset_view();
  canvas.set_text_cell(m.char_width, m.char_height);
  canvas.text_painter().set_colours(kBlack, kWhite);
  canvas.fill_box(0, 0, canvas.image().width - 1, canvas.image().height - 1, kWhite);
  const int mid = (m.text_rows) / 2;
  // The same rows as in draw_progress; change both together. With 30 text rows of 16 pixels the
  // bar spans y 256 to 272, below text rows 14 and 15. The width needs a layout that went through
  // finish_layout.
  const int y1 = (mid + 1) * m.char_height, y2 = (mid + 2) * m.char_height;
  canvas.frame_box(1, y1, m.window_width, y2, kRed);
  canvas.cell_text(mid - 1, 1, centred_line("Calculation of", m.text_columns));
  canvas.cell_text(mid, 1, centred_line("View factors and Solar Radiation", m.text_columns));
}

void draw_progress(const DiagramLayout& m, maps::Canvas& canvas, int from, int to) {
  const int mid = m.text_rows / 2;
  const int y1 = (mid + 1) * m.char_height, y2 = (mid + 2) * m.char_height;
  // An empty or backward step draws nothing.
  if (to > from) canvas.fill_box(from, y1, to, y2, kRed);
}

// ---- Lux table ---------------------------------------------------------------------------------------

double table_spacing(const DiagramInputs& in) {
  const maps::RoomModel& room = in.c->room;
  if (is_true(in.p->draw_grid)) return in.p->grid_distance_dm / 10.0;
  // A tenth of the shorter side, at least 0.1 m, then rounded to whole decimetres: a room 6 by 4.6
  // m gives 0.46 and so 0.5.
  double w = std::max(std::min(room.room_length, room.room_width) / 10.0, 0.1);
  return std::trunc(std::round(10.0 * w)) / 10.0;
}

std::string lux_table_text(const DiagramInputs& in) {
  const DaylightParameters& p = *in.p;
  const DiagramLayout& m = *in.layout;
  const LuxCalculation& calc = *in.calc;
  const double X = in.c->room.room_length, Y = in.c->room.room_width;
  const double w = table_spacing(in);
  std::vector<double> ys, xs;
  // A spacing of 0 would never reach the far wall; the table then has no points.
  if (w > 0) {
    // Stops two pixels short of the far wall so that no point falls on it: Y = 3 and w = 1 give
    // only 1 and 2 m.
    for (double y = w; y < Y - 2 * m.metres_per_pixel; y += w) ys.push_back(y);
    for (double x = w; x < X - 2 * m.metres_per_pixel; x += w) xs.push_back(x);
  }
  const int q = static_cast<int>(ys.size());
  auto n61 = [](double v) { return right_field(fixed_text(v, 1), 6); };
  std::vector<std::string> lines;
  lines.push_back(platform::trimRight(in.c->room.case_title, platform::kBlanks));
  lines.emplace_back();
  std::string l3 = std::string(kDirectionNames[static_cast<std::size_t>(std::clamp(p.side, 1, 6) - 1)]) + ", " +
                   fixed_text(p.level_dm / 10.0, 2) + " m above floor, " + platform::trimRight(dayLabel(in), platform::kBlanks) + ", " +
                   std::to_string(p.hour_of_day) + ":00";
  lines.push_back(l3);
  lines.emplace_back();
  const bool clear = clear_sky(calc, p);
  lines.emplace_back(clear ? "Cleary sky assumed" : "Cloudy sky assumed");
  lines.push_back("   " + std::to_string(clear ? p.efficacy_diffuse_clear : p.efficacy_diffuse_cloudy) +
                  " lm/W used for diffuse radiation");
  lines.push_back("   " + std::to_string(p.efficacy_direct) + " lm/W used for direct radiation");
  lines.emplace_back();
  lines.push_back("Tvis/Tsun set to " + fixed_text(calc.tvis_factor, 2));
  lines.emplace_back();
  std::string l11(128, ' ');
  append_text(l11, 0, "Calculations grids:");
  append_integer(l11, 1, p.step_pixels);
  append_text(l11, 1, p.step_pixels > 1 ? "pixels (" : "pixel (");
  append_real(l11, 0, m.metres_per_pixel * p.step_pixels, 2);
  append_text(l11, 1, "m)");
  lines.push_back(platform::trimRight(l11, platform::kBlanks));
  lines.emplace_back();
  lines.emplace_back(std::string(10, ' ') + "y(m)");
  // Six characters for the x column and seven per y value, the same widths as in the data rows.
  std::string l14(6, ' ');
  for (double y : ys) l14 += " " + n61(y);
  lines.push_back(l14);
  // This text already spans two value columns, hence q - 2 further pieces: five columns give 20 +
  // 3 * 7 = 41 characters, the width of a data row.
  std::string l15 = "  x(m)    lux ------";
  for (int k = 0; k < q - 2; ++k) l15 += "-------";
  lines.push_back(l15);
  for (double x : xs) {
    std::string row = n61(x);
    for (double y : ys) {
      int c, r;
      // Rows count downwards while y runs up on a rotated map, hence Y - y: with Y = 4, y = 1 and
      // 50 pixels per metre r is 150.
      if (m.map_rotated) {
        c = static_cast<int>(m.pixels_per_metre * x);
        r = static_cast<int>(m.pixels_per_metre * (Y - y));
      } else {
        c = nearest(m.pixels_per_metre * y);
        r = nearest(m.pixels_per_metre * x);
      }
      // Map pixels count from 1, so a point that falls on 0 moves to the first.
      c = std::max(c, 1);
      r = std::max(r, 1);
      // Rounding here sends halves upwards, 2.5 to 3, where formatting alone may give 2. Values
      // wider than six characters show as asterisks.
      const double e = std::round(pixel_illuminance(calc, m, p.side, c, r));
      row += " " + right_field(fixed_text(e, 0), 6);
    }
    lines.push_back(row);
  }
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace lux
