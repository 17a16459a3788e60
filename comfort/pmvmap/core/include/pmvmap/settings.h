// The settings pmvmap keeps between runs, and its settings file Comfort.ini
// in the case folder.
//
// Comfort.ini is 31 CR LF lines of Windows-1252 text: two comment lines, the
// version line, the Save As folder, then the numbers and flags of the record
// one line group each (a number as a blank and the integer, a flag as a
// blank and T or F), and the version line again.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pmv {

using Colour = std::int32_t;  // red + 256 * green + 65536 * blue

inline constexpr std::string_view kSettingsFileName = "Comfort.ini";
inline constexpr std::string_view kSettingsVersionLine = "QMV_Comfort Version 2012-10-19";
// The Save As folder of new settings, in the user's home folder (the
// system kept it on drive C:).
inline constexpr std::string_view kDefaultSaveFolder = "Torve/Torveproj/";
inline constexpr int kSettingsLines = 31;

// The parameters of the next comfort map. Twelve of them are edited by
// scroll bars; their order is the order of the file and of the dialog.
struct DiagramParameters {
  int day = 1;                // day index in the case's comfort data
  int hour = 12;              // 1..24
  int clothing = 10;          // 0.1 clo
  int absorptivity = 70;      // % (the occupant's)
  int emissivity = 90;        // % (the occupant's)
  int metabolic_rate = 10;    // 0.1 met
  int work_rate = 0;          // 0.1 met
  int air_velocity = 0;       // 0.1 m/s
  int relative_humidity = 60; // %
  int level = 100;            // cm above the floor
  int calculation_step = 100; // map pixels
  int grid_spacing = 100;     // cm
  int diagram_kind = 7;       // 1..6 operative temperature facing +x, +y, up, -x, -y, down; 7 global; 8 PMV; 9 PPD
  bool show_contour_lines = false;
  bool show_grids = false;
};

// The twelve scroll-bar fields in file and dialog order: the places in
// scroll_fields, scroll_values and the ranges of a case.
enum ScrollField : int {
  kDayField,
  kHourField,
  kClothingField,
  kAbsorptivityField,
  kEmissivityField,
  kMetabolicRateField,
  kWorkRateField,
  kAirVelocityField,
  kRelativeHumidityField,
  kLevelField,
  kCalculationStepField,
  kGridSpacingField,
  kScrollFieldCount
};
std::array<int*, kScrollFieldCount> scroll_fields(DiagramParameters& p);
std::array<int, kScrollFieldCount> scroll_values(const DiagramParameters& p);

// The three indexes a map shows, each with its scale and value range: the
// places in the arrays kept per index.
enum IndexGroup : std::size_t { kOperativeGroup, kPmvGroup, kPpdGroup, kIndexGroupCount };

struct ScaleSettings {
  std::array<int, kIndexGroupCount> own_scale_minimum{1600, -160, 1000};  // hundredths, by IndexGroup
  std::array<int, kIndexGroupCount> own_scale_step{100, 40, 1000};
  bool use_own_scale_levels = false;
  std::array<Colour, 10> own_color_scale{};  // level 1 (cold) .. 10 (hot)
  std::array<Colour, 10> own_gray_scale{};
  std::array<Colour, 16> custom_colors{};
  int color_selected_level = 1;
  int gray_selected_level = 1;
};

// The frame window's placement: flags, show command, minimised and
// maximised positions, normal rectangle.
struct WindowPlacement {
  int flags = 0;
  int show_command = 1;
  int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct ComfortSettings {
  std::string save_path;               // UTF-8 in memory, Windows-1252 in the file
  std::array<int, 4> dialog_rect{};    // left, top, right, bottom; left <= 0 centres
  bool alert_before_exit = false;
  bool restore_workspace = true;
  int color_scale_choice = 1;          // 1 default colour, 2 default gray, 3 own colour, 4 own gray
  ScaleSettings scales;
  DiagramParameters diagram;
  WindowPlacement frame_placement;
};

// The built-in scales and the default custom colours.
extern const std::array<Colour, 10> kDefaultColorScale;
extern const std::array<Colour, 10> kDefaultGrayScale;
extern const std::array<Colour, 16> kDefaultCustomColors;
constexpr Colour gray_colour(int g) { return g * 65793; }

// Every field to its default; the frame's normal rectangle the middle three
// quarters of a screen of screenWidth x screenHeight pixels. `show_grids`
// is left as it is.
void set_default_settings(ComfortSettings& s, int screenWidth, int screenHeight);

// The default Save As path: kDefaultSaveFolder in $HOME.
std::string default_save_path();
// The folder the Save As dialog opens in: the one `savePath` names (a
// folder ending with a separator, or the file saved last), else the
// nearest existing folder above it, else the current folder.
std::filesystem::path save_dialog_folder(const std::string& savePath);

// The most characters line 4 of Comfort.ini holds of the Save As path.
inline constexpr std::size_t kSavePathLength = 259;
// Line 4 of Comfort.ini for a Save As path in Windows-1252, and the path
// read from that line alike, so that what is written reads back the same:
// the text up to its first zero byte or line end, without trailing blanks,
// at most kSavePathLength characters (and no blanks left at the cut).
std::string save_path_line(std::string_view text);

// The 31 lines of Comfort.ini, each with CR LF, in Windows-1252.
std::string settings_text(const ComfortSettings& s);

// Reads Comfort.ini from its first line into `s`: 0 when the whole file was
// read and both version lines match, 1 otherwise (a missing or unreadable
// file, a bad value, a short file, a version line that differs); fields
// read before a failure keep the values read. `problem` tells what stopped
// the reading (file and line).
int read_settings(const std::filesystem::path& file, ComfortSettings& s, std::string* problem = nullptr);

// Equal without regard to letter case (A-Z, and the Windows-1252 letters
// Å, Ä, Ö folded onto a-z, å, ä, ö); a text ends at its first zero byte, or
// else without its trailing blanks.
bool same_text_nocase(std::string_view a, std::string_view b);

}  // namespace pmv
