// The state pmvmap keeps for its whole run, shared by the frame, the
// diagram windows and the dialogs: the case, its settings, the page layout,
// the grid of the last calculation and the folders.
#pragma once

#include "pmvmap/case_data.h"
#include "pmvmap/comfort_calc.h"
#include "pmvmap/layout.h"
#include "pmvmap/map_drawing.h"
#include "pmvmap/settings.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

class QWidget;

namespace pmvapp {

struct Program {
  int screen_width = 0, screen_height = 0;
  std::filesystem::path case_folder;   // ends with a separator when not empty
  std::filesystem::path plots_folder;  // case_folder / "ComfortPlots"
  std::filesystem::path settings_file;
  pmv::ComfortSettings settings;
  pmv::ComfortCase comfort_case;
  pmv::MapLayout layout;
  std::array<pmv::ScrollRange, pmv::kScrollFieldCount> ranges{};
  QFont map_font;
  int map_char_width = 8, map_line_height = 16;

  // The last calculation.
  std::optional<pmv::ComfortGrid> grid;  // allocated by an accepted Show
  pmv::HourData hour;
  std::vector<pmv::SunPatch> patches;
  pmv::GridSummary summary;
  pmv::ScaleLevels levels;                // the levels of the map being made
  std::array<pmv::Colour, 10> level_palette = pmv::kDefaultColorScale;

  int open_diagram_count = 0;
};

// Colours of the files (red + 256 green + 65536 blue) and Qt's.
QColor to_qcolor(pmv::Colour c);
pmv::Colour from_qcolor(const QColor& c);

// The dialog placement rule: at the stored rectangle's top-left corner when
// its left edge is above 0 (where the user last moved a dialog to), otherwise
// centred on the parent; either way kept on the screen. Placing stores
// nothing: the rectangle a dialog has before it is placed is wherever the
// window system first put it, often the screen's top-left corner, and every
// later dialog would open there instead of over the frame.
void place_dialog(QWidget& dialog, Program& program);
// Stores the dialog's rectangle after the user has moved it.
void store_dialog_rect(const QWidget& dialog, Program& program);

// The program's icon: a small comfort map in the default colours, cold to hot.
QPixmap program_picture(int size);
QIcon program_icon();

// Fills a swatch control with a colour.
void paint_swatch(QWidget& swatch, pmv::Colour colour);

}  // namespace pmvapp
