// Drawing a daylight diagram into a diagram window's image: four centred
// heading rows, the scale legend, the north arrow, the map of the room in
// the colours of the illuminance bands (the most frequent band laid down by
// one flood fill), optional contour and dotted grid lines, and the marks of
// the windows; and the lux table of the diagram built last. The text
// helpers of the headings and the table are here too.
#pragma once

#include "luxmap/case_data.h"
#include "luxmap/lux_calc.h"
#include "luxmap/state.h"
#include "maps/canvas.h"

#include <array>
#include <string>
#include <string_view>

namespace lux {

// ---- Text helpers (positions from 1; a line is a fixed-length text) ----------------------

// Places `text` after the line's last non-blank character and k blanks, cut at the line's length.
void append_text(std::string& line, int k, std::string_view text);
void append_integer(std::string& line, int k, long long value);
// The value with m decimals, fixed point, no leading blanks ("0.5", "-0.5").
void append_real(std::string& line, int k, double value, int decimals);
std::string fixed_text(double value, int decimals);
// The text centred in `columns` columns, padded with blanks.
std::string centred_line(std::string_view text, int columns);
// Right-aligned in `width` characters; asterisks when it does not fit.
std::string right_field(std::string_view text, int width);

// ---- The diagram ---------------------------------------------------------------------

struct DiagramInputs {
  const DaylightCase* c = nullptr;
  const DiagramLayout* layout = nullptr;  // after the start-up (window sizes the largest coordinates)
  const DaylightParameters* p = nullptr;
  const LuxCalculation* calc = nullptr;   // factors set for this diagram
  std::array<Colour, kLevels> colours{};  // level 1 first
  LevelValues levels{};
};

// The four heading rows, each centred in the text columns.
std::array<std::string, 4> heading_rows(const DiagramInputs& in);

// The window's canvas cleared and the whole diagram drawn.
void draw_diagram(const DiagramInputs& in, maps::Canvas& canvas);
void draw_diagram_texts(const DiagramInputs& in, maps::Canvas& canvas);
void draw_lux_legend(const DiagramInputs& in, maps::Canvas& canvas);
void draw_daylight_north_arrow(const DiagramInputs& in, maps::Canvas& canvas);
// Returns the background band.
int draw_illuminance_map(const DiagramInputs& in, maps::Canvas& canvas);
void draw_window_marks(const DiagramInputs& in, maps::Canvas& canvas);

// The progress bar of a calculation: the window cleared, its outline and two text rows.
void draw_progress_frame(const DiagramLayout& layout, maps::Canvas& canvas);
// Fills the bar from pixel `from` to `to`.
void draw_progress(const DiagramLayout& layout, maps::Canvas& canvas, int from, int to);

// ---- The lux table ------------------------------------------------------------------------

// The spacing of the table's grid in metres.
double table_spacing(const DiagramInputs& in);
// The whole table file, CR LF lines.
std::string lux_table_text(const DiagramInputs& in);

}  // namespace lux
