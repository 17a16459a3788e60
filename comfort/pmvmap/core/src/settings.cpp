// Comfort.ini: defaults, writing and reading.
#include "pmvmap/settings.h"

#include "enginelib/fortio.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstdlib>

namespace pmv {

namespace {
// Red sits in the lowest byte and blue in the highest: rgb(0, 0, 193) is 193 * 65536 = 12648448.
constexpr Colour rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
}  // namespace

// Entry 0 belongs to level 1 and entry 9 to level 10, as the drawing looks colours up by level -
// 1.
const std::array<Colour, 10> kDefaultColorScale{rgb(0, 0, 0),     rgb(0, 0, 193),   rgb(0, 63, 255),  rgb(0, 127, 255),
                                                rgb(193, 0, 255), rgb(193, 0, 127), rgb(255, 0, 0),   rgb(255, 127, 0),
                                                rgb(255, 193, 0), rgb(255, 255, 63)};
const std::array<Colour, 10> kDefaultGrayScale{gray_colour(0),   gray_colour(95),  gray_colour(115), gray_colour(135),
                                               gray_colour(155), gray_colour(175), gray_colour(195), gray_colour(215),
                                               gray_colour(235), gray_colour(255)};
const std::array<Colour, 16> kDefaultCustomColors{
    rgb(0, 0, 0),     rgb(100, 0, 255), rgb(50, 0, 255),   rgb(0, 100, 255), rgb(0, 200, 255),  rgb(0, 230, 160),
    rgb(0, 230, 80),  rgb(0, 250, 0),   rgb(255, 255, 0),  rgb(255, 200, 0), rgb(255, 150, 0),  rgb(230, 100, 0),
    rgb(200, 50, 30), rgb(170, 0, 30),  rgb(200, 0, 100),  rgb(255, 0, 150)};

// The order here is also the order of the twelve numbers in the settings file, for writing and
// reading alike. Moving an entry would make existing files load into the wrong fields.
std::array<int*, kScrollFieldCount> scroll_fields(DiagramParameters& p) {
  return {&p.day,       &p.hour,         &p.clothing,          &p.absorptivity, &p.emissivity,        &p.metabolic_rate,
          &p.work_rate, &p.air_velocity, &p.relative_humidity, &p.level,        &p.calculation_step, &p.grid_spacing};
}

std::array<int, kScrollFieldCount> scroll_values(const DiagramParameters& p) {
  std::array<int, kScrollFieldCount> v{};
  // The const_cast only lets both functions share one list; nothing is written through these
  // pointers.
  const auto fields = scroll_fields(const_cast<DiagramParameters&>(p));
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = *fields[i];
  return v;
}

void set_default_settings(ComfortSettings& s, int screenWidth, int screenHeight) {
  // The grid switch is saved before the diagram is replaced and put back after, so a reset to
  // defaults leaves it as it was.
  const bool grids = s.diagram.show_grids;
  s.scales = ScaleSettings{};
  s.scales.own_gray_scale = kDefaultGrayScale;
  s.scales.own_color_scale = kDefaultColorScale;
  s.scales.custom_colors = kDefaultCustomColors;
  s.diagram = DiagramParameters{};
  s.diagram.show_grids = grids;
  s.color_scale_choice = 1;
  s.restore_workspace = true;
  s.alert_before_exit = false;
  s.dialog_rect = {0, 0, 0, 0};
  s.frame_placement = WindowPlacement{};
  // The window is centred with an eighth of the screen free on each side: a width of 1920 gives
  // left 240 and right 1680.
  s.frame_placement.left = screenWidth / 8;
  s.frame_placement.top = screenHeight / 8;
  s.frame_placement.right = 7 * screenWidth / 8;
  s.frame_placement.bottom = 7 * screenHeight / 8;
  s.save_path = default_save_path();
}

std::string default_save_path() {
  // Without HOME the result is kDefaultSaveFolder alone, with nothing put in front.
  const char* home = std::getenv("HOME");
  std::string folder = home ? home : "";
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + std::string(kDefaultSaveFolder);
}

std::filesystem::path save_dialog_folder(const std::string& savePath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Climbs from the folder of the saved path to the nearest ancestor that still exists, so a
  // deleted subfolder leads to its parent.
  for (fs::path folder = fs::path(savePath).parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (const auto found = platform::resolve(folder); found && fs::is_directory(*found, ec)) return *found;
    // A root folder is its own parent, so without this break the loop would never end.
    if (folder == folder.parent_path()) break;
  }
  // Reached when no ancestor exists, or when a relative path has run out of parents.
  return fs::current_path(ec);
}

namespace {

// Collects the file's text in memory, one CR LF line per call. Every number and flag gets a
// leading blank, which separates the items for the list reader.
class Lines {
 public:
  void numbers(std::initializer_list<int> values) {
    std::string line;
    for (int v : values) line += " " + std::to_string(v);
    text_ += line + "\r\n";
  }
  // Writes count entries starting at from; the two together must not exceed N, as nothing checks
  // it here.
  template <std::size_t N>
  void numbers(const std::array<int, N>& values, std::size_t from, std::size_t count) {
    std::string line;
    for (std::size_t i = from; i < from + count; ++i) line += " " + std::to_string(values[i]);
    text_ += line + "\r\n";
  }
  void flags(std::initializer_list<bool> values) {
    std::string line;
    for (bool v : values) line += v ? " T" : " F";
    text_ += line + "\r\n";
  }
  void text(std::string_view line) {
    text_ += line;
    text_ += "\r\n";
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

std::string save_path_line(std::string_view text) {
  auto withoutTrailingBlanks = [](std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  };
  // The line's text ends at a zero byte, as the old fixed buffer's did; a
  // line end would split the file's lines.
  std::string_view t = text.substr(0, std::min(text.find_first_of(std::string_view("\0\r\n", 3)), text.size()));
  t = withoutTrailingBlanks(t);
  // The cut at kSavePathLength can fall just behind a blank, so the end is trimmed once more.
  t = withoutTrailingBlanks(t.substr(0, std::min<std::size_t>(t.size(), kSavePathLength)));
  return std::string(t);
}

// The order of lines is the file format. read_settings takes the values in the same sequence
// without any names, so a change here needs its counterpart there.
std::string settings_text(const ComfortSettings& s) {
  Lines out;
  out.text("This file is created by the Comfort program.");
  out.text("Changing the contents may course serious error!");
  out.text(kSettingsVersionLine);
  // Converted before it is shortened, so the limit counts one byte per character and the cut
  // cannot split a UTF-8 sequence.
  out.text(save_path_line(platform::utf8ToCp1252(s.save_path)));
  out.numbers(s.dialog_rect, 0, 4);
  out.flags({s.alert_before_exit, s.restore_workspace});
  out.numbers(s.scales.custom_colors, 0, 8);
  out.numbers(s.scales.custom_colors, 8, 8);
  out.numbers({s.scales.gray_selected_level, s.scales.color_selected_level, s.color_scale_choice});
  for (std::size_t i = 0; i < 10; ++i) out.numbers({s.scales.own_color_scale[i], s.scales.own_gray_scale[i]});
  const auto v = scroll_values(s.diagram);
  out.numbers(v, 0, 6);
  out.numbers(v, 6, 6);
  const ScaleSettings& sc = s.scales;
  // The diagram kind comes first, then the three minima, then the three steps, each in the order
  // operative, PMV, PPD.
  out.numbers({s.diagram.diagram_kind, sc.own_scale_minimum[kOperativeGroup], sc.own_scale_minimum[kPmvGroup],
               sc.own_scale_minimum[kPpdGroup], sc.own_scale_step[kOperativeGroup], sc.own_scale_step[kPmvGroup],
               sc.own_scale_step[kPpdGroup]});
  out.flags({s.diagram.show_contour_lines, s.diagram.show_grids, sc.use_own_scale_levels});
  const WindowPlacement& f = s.frame_placement;
  out.numbers({f.left});
  out.numbers({f.top});
  out.numbers({f.right});
  out.numbers({f.bottom});
  out.numbers({f.flags, f.show_command});
  out.numbers({f.min_x, f.min_y});
  out.numbers({f.max_x, f.max_y});
  // The version line is repeated as an end mark, by which the reader can tell a complete file from
  // a shortened or shifted one.
  out.text(kSettingsVersionLine);
  return out.str();
}

namespace {

// Each read has its own Units object, so this number only has to be the same in all calls here.
constexpr int kUnit = 13;

// A flag of the file: T or .T true, F or .F false, in either case.
bool readFlag(fortio::ListReader& list, const std::string& where) {
  // The first letter after an optional point decides, so T, .TRUE. and true all count as true.
  // Empty text or a digit throws, and read_settings turns that into a return of 1.
  const std::string t = list.readText();
  std::size_t at = !t.empty() && t[0] == '.' ? 1 : 0;
  if (at < t.size()) {
    if (t[at] == 'T' || t[at] == 't') return true;
    if (t[at] == 'F' || t[at] == 'f') return false;
  }
  throw fortio::Error(fortio::Error::Kind::BadValue, where + ": \"" + t + "\" is not a flag (T or F)");
}

// Limits the comparison to the first 64 bytes of a line; whatever follows is ignored.
std::string versionPart(const std::string& line) { return line.substr(0, std::min<std::size_t>(line.size(), 64)); }

}  // namespace

// Returns 0 on success and 1 on failure, with the reason in problem unless that is null. Values go
// into s as they are read, so after a 1 it may hold a mix of new and former settings.
int read_settings(const std::filesystem::path& file, ComfortSettings& s, std::string* problem) {
  fortio::Units units;
  const std::filesystem::path path = platform::resolve(file).value_or(file);
  auto where = [&] { return path.string() + ", line " + std::to_string(units.recordNumber(kUnit)); };
  try {
    units.open(kUnit, path, fortio::Status::Old);
    auto line = [&]() -> std::string {
      auto r = units.readRecord(kUnit);
      // Turning the end of the file into an exception lets the steps below read on without a check
      // after each line.
      if (!r) throw fortio::Error(fortio::Error::Kind::EndOfFile, path.string() + ": the file ends early");
      return *r;
    };
    // The two notice lines at the top are skipped whatever they say.
    line();
    line();
    if (!same_text_nocase(versionPart(line()), kSettingsVersionLine)) {
      if (problem) *problem = where() + ": not the version line \"" + std::string(kSettingsVersionLine) + "\"";
      return 1;
    }
    s.save_path = platform::cp1252ToUtf8(save_path_line(line()));

    // Each call starts a new list, so the groups must match the lines that settings_text writes.
    auto ints = [&](std::initializer_list<int*> targets) {
      auto list = units.list(kUnit);
      for (int* t : targets) *t = list.readInt();
    };
    auto flags = [&](std::initializer_list<bool*> targets) {
      auto list = units.list(kUnit);
      for (bool* t : targets) *t = readFlag(list, where());
    };
    ints({&s.dialog_rect[0], &s.dialog_rect[1], &s.dialog_rect[2], &s.dialog_rect[3]});
    flags({&s.alert_before_exit, &s.restore_workspace});
    {
      // One list serves all sixteen colours although they are written as two lines of eight, so
      // reading runs on into the second line. The twelve scroll values below work the same way.
      auto list = units.list(kUnit);
      for (Colour& c : s.scales.custom_colors) c = list.readInt();
    }
    ints({&s.scales.gray_selected_level, &s.scales.color_selected_level, &s.color_scale_choice});
    for (std::size_t i = 0; i < 10; ++i) ints({&s.scales.own_color_scale[i], &s.scales.own_gray_scale[i]});
    {
      auto list = units.list(kUnit);
      for (int* t : scroll_fields(s.diagram)) *t = list.readInt();
    }
    ScaleSettings& sc = s.scales;
    ints({&s.diagram.diagram_kind, &sc.own_scale_minimum[kOperativeGroup], &sc.own_scale_minimum[kPmvGroup],
          &sc.own_scale_minimum[kPpdGroup], &sc.own_scale_step[kOperativeGroup], &sc.own_scale_step[kPmvGroup],
          &sc.own_scale_step[kPpdGroup]});
    flags({&s.diagram.show_contour_lines, &s.diagram.show_grids, &sc.use_own_scale_levels});
    WindowPlacement& f = s.frame_placement;
    ints({&f.left});
    ints({&f.top});
    ints({&f.right});
    ints({&f.bottom});
    ints({&f.flags, &f.show_command});
    ints({&f.min_x, &f.min_y});
    ints({&f.max_x, &f.max_y});
    // If the closing version line is not found here, the read fails even though every field has
    // already been filled.
    if (!same_text_nocase(versionPart(line()), kSettingsVersionLine)) {
      if (problem) *problem = where() + ": not the version line \"" + std::string(kSettingsVersionLine) + "\"";
      return 1;
    }
  } catch (const fortio::Error& e) {
    if (problem) *problem = e.what();
    return 1;
  }
  return 0;
}

namespace {

// Folds A to Z and three accented letters of code page 1252; any other byte, including other
// accented capitals, must match exactly.
unsigned char fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + ('a' - 'A'));
  switch (c) {
    case 0xC5: return 0xE5;  // Å
    case 0xC4: return 0xE4;  // Ä
    case 0xD6: return 0xF6;  // Ö
    default: return c;
  }
}

std::string_view effective(std::string_view t) {
  // A zero byte ends the text and blanks before it are kept. Only text without a zero byte loses
  // its trailing blanks, so "ab  " equals "ab".
  if (const auto zero = t.find('\0'); zero != std::string_view::npos) return t.substr(0, zero);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

}  // namespace

bool same_text_nocase(std::string_view a, std::string_view b) {
  a = effective(a);
  b = effective(b);
  // Equal lengths are needed before the loop, which indexes b by the size of a.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace pmv
