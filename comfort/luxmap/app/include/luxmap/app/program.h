// The state luxmap keeps for its whole run, shared by the frame, the
// diagram windows and the dialogs: the case, the layout of the diagram
// windows, the parameters of the next diagram, the last calculation and
// the open diagrams.
#pragma once

#include "luxmap/case_data.h"
#include "luxmap/lux_calc.h"
#include "luxmap/state.h"

#include <QFont>

#include <array>
#include <filesystem>

namespace luxapp {

struct Program {
  std::filesystem::path case_folder;     // ends with a separator
  std::filesystem::path parameter_file;  // case_folder / daylight.inp
  lux::DaylightCase c;
  lux::DiagramLayout layout;
  lux::ParameterRanges ranges;
  lux::DaylightParameters params;
  std::array<lux::Colour, lux::kLevels> level_colors = lux::packed_colours(lux::kDefaultColors);
  lux::LuxCalculation calc;
  std::array<lux::DiagramSlot, lux::kMaxDiagrams> diagram_slots{};
  int diagram_count = 0;
  int build_slot = 0;  // 1..9 the slot to build next; 0 none
  QFont cell_font;     // the text of the 8 x 16 cells
};

}  // namespace luxapp
