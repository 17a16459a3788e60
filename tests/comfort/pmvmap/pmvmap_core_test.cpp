// pmvmap without a display: the page layout, Comfort.ini, the case reader
// with its checks, the comfort calculation and the map drawing.
#include "pmvmap/case_data.h"
#include "pmvmap/comfort_calc.h"
#include "pmvmap/layout.h"
#include "pmvmap/map_drawing.h"
#include "pmvmap/settings.h"

#include "box_case.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using boxcase::Surface;

// ---- Layout ---------------------------------------------------------------------

TEST(MapLayout, TheLongerSideRunsAcrossThePage) {
  const pmv::MapLayout a = pmv::compute_map_layout(8, 16, 6, 4, true);
  EXPECT_EQ(a.PW, 672);
  EXPECT_DOUBLE_EQ(a.ppm, 112.0);
  EXPECT_EQ(a.PH, 448);
  EXPECT_EQ(a.W, 760);
  EXPECT_EQ(a.X0, 80);
  EXPECT_EQ(a.LH, 16 + 264 - 10);
  EXPECT_EQ(a.H, 16 + 64 + 448);
  EXPECT_EQ(a.T, 72);
  EXPECT_EQ(a.Y0, 72) << "the plan is the taller block";
  EXPECT_EQ(a.Ly, 72 + (448 - 270) / 2);
  EXPECT_EQ(a.x_pixels(), 672);
  const pmv::MapLayout b = pmv::compute_map_layout(8, 16, 4, 6, false);
  EXPECT_EQ(b.PW, a.PW);
  EXPECT_EQ(b.PH, a.PH);
  EXPECT_EQ(b.H, a.H);
  EXPECT_EQ(b.x_pixels(), 448) << "x runs down the page";
  // A long narrow room: the legend is the taller block.
  const pmv::MapLayout c = pmv::compute_map_layout(8, 16, 10, 1, true);
  EXPECT_EQ(c.PH, 68);  // 67.2 rounded up
  EXPECT_EQ(c.Ly, c.T);
  EXPECT_EQ(c.Y0, c.T + (c.LH - c.PH) / 2);
}

// ---- Comfort.ini ----------------------------------------------------------------

pmv::ComfortSettings defaults() {
  pmv::ComfortSettings s;
  pmv::set_default_settings(s, 1024, 768);
  return s;
}

TEST(Settings, DefaultFileOnA1024By768Screen) {
  testenv::EnvGuard env;
  env.set("HOME", "/home/tester");
  const std::string text = pmv::settings_text(defaults());
  const auto lines = platform::splitLines(text);
  ASSERT_EQ(lines.size(), 31u);
  std::size_t crlf = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++crlf;
  EXPECT_EQ(crlf, 31u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(lines[0], "This file is created by the Comfort program.");
  EXPECT_EQ(lines[1], "Changing the contents may course serious error!");
  EXPECT_EQ(lines[2], "QMV_Comfort Version 2012-10-19");
  EXPECT_EQ(lines[3], "/home/tester/Torve/Torveproj/") << "the folder on drive C: is kept in the home folder";
  EXPECT_EQ(lines[4], " 0 0 0 0");
  EXPECT_EQ(lines[5], " F T");
  EXPECT_EQ(lines[6], " 0 16711780 16711730 16737280 16762880 10544640 5301760 64000");
  EXPECT_EQ(lines[7], " 65535 51455 38655 25830 1979080 1966250 6553800 9830655");
  EXPECT_EQ(lines[8], " 1 1 1");
  EXPECT_EQ(lines[9], " 0 0");
  EXPECT_EQ(lines[10], " 12648448 6250335");
  EXPECT_EQ(lines[18], " 4194303 16777215");
  EXPECT_EQ(lines[19], " 1 12 10 70 90 10");
  EXPECT_EQ(lines[20], " 0 0 60 100 100 100");
  EXPECT_EQ(lines[21], " 7 1600 -160 1000 100 40 1000");
  EXPECT_EQ(lines[22], " F F F");
  EXPECT_EQ(lines[23], " 128");
  EXPECT_EQ(lines[24], " 96");
  EXPECT_EQ(lines[25], " 896");
  EXPECT_EQ(lines[26], " 672");
  EXPECT_EQ(lines[27], " 0 1");
  EXPECT_EQ(lines[28], " 0 0");
  EXPECT_EQ(lines[29], " 0 0");
  EXPECT_EQ(lines[30], "QMV_Comfort Version 2012-10-19");
}

pmv::ComfortSettings changed() {
  pmv::ComfortSettings s = defaults();
  s.save_path = "/home/u/saved/map 1.bmp";
  s.dialog_rect = {10, -20, 300, 400};
  s.alert_before_exit = true;
  s.restore_workspace = false;
  s.scales.custom_colors[15] = 123;
  s.scales.gray_selected_level = 4;
  s.scales.color_selected_level = 10;
  s.color_scale_choice = 3;
  s.scales.own_color_scale[3] = 255;
  s.scales.own_gray_scale[9] = pmv::gray_colour(128);
  s.diagram.day = 200;
  s.diagram.grid_spacing = 50;
  s.diagram.diagram_kind = 8;
  s.scales.own_scale_minimum = {-3000, -2000, 9900};
  s.scales.own_scale_step = {1, 200, 1000};
  s.diagram.show_contour_lines = true;
  s.diagram.show_grids = true;
  s.scales.use_own_scale_levels = true;
  s.frame_placement = {2, 3, -1, -2, 5, 6, 7, 8, 900, 700};
  return s;
}

bool sameSettings(const pmv::ComfortSettings& a, const pmv::ComfortSettings& b) {
  return pmv::settings_text(a) == pmv::settings_text(b);
}

TEST(Settings, SaveAsOpensInTheNearestExistingFolder) {
  testenv::TempDir dir;
  const fs::path home = dir.path();
  const std::string path = (home / "Torve" / "Torveproj").string() + "/";
  EXPECT_EQ(pmv::save_dialog_folder(path), home) << "neither folder made yet";
  fs::create_directories(home / "Torve");
  EXPECT_EQ(pmv::save_dialog_folder(path), home / "Torve");
  fs::create_directories(home / "Torve" / "Torveproj");
  EXPECT_EQ(pmv::save_dialog_folder(path), home / "Torve" / "Torveproj");
  // After a save the path names the file saved.
  EXPECT_EQ(pmv::save_dialog_folder((home / "Torve" / "Torveproj" / "map.bmp").string()),
            home / "Torve" / "Torveproj");
  // A folder spelled in other letter case is the one on disk.
  EXPECT_EQ(pmv::save_dialog_folder((home / "TORVE").string() + "/"), home / "Torve");
  // Nothing of the path exists (a drive letter of an old file, or none): the current folder.
  for (const std::string none : {"C:\\Torve\\Torveproj\\", "", "nosuch/folder/"})
    EXPECT_EQ(pmv::save_dialog_folder(none), fs::current_path()) << none;
}

TEST(Settings, WriteThenReadIsTheIdentity) {
  testenv::TempDir dir;
  for (const pmv::ComfortSettings& original : {defaults(), changed()}) {
    testenv::writeRaw(dir.path() / "Comfort.ini", pmv::settings_text(original));
    pmv::ComfortSettings back;
    std::string problem;
    ASSERT_EQ(pmv::read_settings(dir.path() / "comfort.INI", back, &problem), 0) << problem;
    EXPECT_TRUE(sameSettings(back, original));
    EXPECT_EQ(back.save_path, original.save_path);
  }
}

// Line 4 holds at most 259 characters of the Save As path and ends at a
// zero byte or a line end; writing cuts it as reading does, so a file
// pmvmap wrote reads back as it was written, and its other lines stay whole.
TEST(Settings, TheSavePathReadsBackAsItWasWritten) {
  testenv::TempDir dir;
  const std::string folder = "/home/u/Torve/";
  const std::string long259 = folder + std::string(259 - folder.size(), 'a');
  struct Case {
    std::string path;
    std::string back;  // the path read back
  };
  const Case cases[] = {
      {"", ""},
      {folder, folder},
      {long259, long259},
      {long259 + "b", long259},
      {long259 + std::string(200, 'c') + "/map.bmp", long259},
      {long259.substr(0, 258) + " x", long259.substr(0, 258)},  // no blank left where it is cut
      {folder + "   ", folder},
      {folder + std::string("a\0b/map.bmp", 11), folder + "a"},
      {folder + "a\nb/map.bmp", folder + "a"},
      {folder + "a\rb/map.bmp", folder + "a"},
      {"/home/u/\xc3\xa5r/", "/home/u/\xc3\xa5r/"},  // UTF-8 in memory, one byte in the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    pmv::ComfortSettings original = changed();
    original.save_path = c.path;
    const std::string written = pmv::settings_text(original);
    EXPECT_EQ(platform::splitLines(written).size(), platform::splitLines(pmv::settings_text(changed())).size());
    testenv::writeRaw(dir.path() / "Comfort.ini", written);
    pmv::ComfortSettings back;
    std::string problem;
    ASSERT_EQ(pmv::read_settings(dir.path() / "Comfort.ini", back, &problem), 0) << problem;
    EXPECT_EQ(back.save_path, c.back);
    EXPECT_EQ(pmv::settings_text(back), written);
    original.save_path = c.back;
    EXPECT_TRUE(sameSettings(back, original));
  }
  // A line in a file from elsewhere is read by the same rule.
  auto lines = platform::splitLines(pmv::settings_text(changed()));
  lines[3] = long259 + "zzz" + std::string(1, '\0') + "y  ";
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  testenv::writeRaw(dir.path() / "Comfort.ini", text);
  pmv::ComfortSettings back;
  ASSERT_EQ(pmv::read_settings(dir.path() / "Comfort.ini", back), 0);
  EXPECT_EQ(back.save_path, long259);
}

TEST(Settings, DamagedFilesGiveStatusOneAndKeepWhatWasRead) {
  testenv::TempDir dir;
  const std::string good = pmv::settings_text(changed());
  const auto lines = platform::splitLines(good);
  auto joined = [&](std::size_t count) {
    std::string t;
    for (std::size_t i = 0; i < count; ++i) t += lines[i] + "\r\n";
    return t;
  };
  const fs::path file = dir.path() / "Comfort.ini";
  // Cut after line 30: every value read, the status still 1.
  testenv::writeRaw(file, joined(30));
  pmv::ComfortSettings s = defaults();
  std::string problem;
  EXPECT_EQ(pmv::read_settings(file, s, &problem), 1);
  EXPECT_TRUE(sameSettings(s, changed()));
  EXPECT_NE(problem.find("Comfort.ini"), std::string::npos) << problem;
  // Cut after line 21: the values up to there stay, the rest keep theirs.
  testenv::writeRaw(file, joined(21));
  s = defaults();
  EXPECT_EQ(pmv::read_settings(file, s, &problem), 1);
  EXPECT_EQ(s.diagram.grid_spacing, 50);
  EXPECT_EQ(s.diagram.diagram_kind, 7);
  // A value that is no number names its line and text.
  std::string bad = good;
  bad.replace(bad.find(" 1 1 1") == std::string::npos ? bad.find(" 4 10 3") : bad.find(" 4 10 3"), 7, " 4 x 3 ");
  testenv::writeRaw(file, bad);
  s = defaults();
  EXPECT_EQ(pmv::read_settings(file, s, &problem), 1);
  EXPECT_NE(problem.find("'x'"), std::string::npos) << problem;
  EXPECT_NE(problem.find("record 9"), std::string::npos) << problem;
  EXPECT_EQ(s.scales.gray_selected_level, 4) << "read before the bad value";
  EXPECT_EQ(s.scales.color_selected_level, 1) << "not read";
  // A flag that is neither T nor F.
  bad = good;
  bad.replace(bad.find(" T F"), 4, " Y F");
  testenv::writeRaw(file, bad);
  EXPECT_EQ(pmv::read_settings(file, s, &problem), 1);
  EXPECT_NE(problem.find("\"Y\" is not a flag"), std::string::npos) << problem;
  // No file at all.
  EXPECT_EQ(pmv::read_settings(dir.path() / "none.ini", s, &problem), 1);
}

TEST(Settings, VersionLinesAndFreeFormatLines) {
  testenv::TempDir dir;
  const fs::path file = dir.path() / "Comfort.ini";
  auto lines = platform::splitLines(pmv::settings_text(changed()));
  auto status = [&](const std::vector<std::string>& l) {
    testenv::writeRaw(file, platform::joinLinesCrlf(l));
    pmv::ComfortSettings s = defaults();
    return pmv::read_settings(file, s);
  };
  struct Case {
    std::size_t line;
    const char* text;
    int status;
  };
  for (const Case& c : {Case{2, "qmv_comfort VERSION 2012-10-19", 0}, Case{2, "QMV_Comfort Version 2012-10-19   ", 0},
                        Case{2, " QMV_Comfort Version 2012-10-19", 1}, Case{30, "QMV_Comfort Version 2012-10-20", 1},
                        Case{30, "QMV_COMFORT VERSION 2012-10-19", 0}, Case{0, "anything", 0}}) {
    auto l = lines;
    l[c.line] = c.text;
    EXPECT_EQ(status(l), c.status) << c.text;
  }
  // All sixteen custom colours on line 7, every later group one line up;
  // a line 5 with five numbers is read as four.
  auto l = lines;
  l[4] += " 99";
  l[6] += l[7];
  l.erase(l.begin() + 7);
  testenv::writeRaw(file, platform::joinLinesCrlf(l));
  pmv::ComfortSettings s = defaults();
  EXPECT_EQ(pmv::read_settings(file, s), 0);
  EXPECT_TRUE(sameSettings(s, changed()));
  // An empty line 4 gives an empty path, written back as an empty line.
  l = lines;
  l[3] = "";
  testenv::writeRaw(file, platform::joinLinesCrlf(l));
  EXPECT_EQ(pmv::read_settings(file, s), 0);
  EXPECT_EQ(s.save_path, "");
  EXPECT_EQ(platform::splitLines(pmv::settings_text(s))[3], "");
}

TEST(Settings, TextsEqualWithoutLetterCase) {
  EXPECT_TRUE(pmv::same_text_nocase("Zebra", "zEBRA"));
  EXPECT_TRUE(pmv::same_text_nocase("\xD6l", "\xF6L"));         // Ö / ö
  EXPECT_FALSE(pmv::same_text_nocase("\xC5", "\xE4"));           // Å / ä
  EXPECT_TRUE(pmv::same_text_nocase("ab  ", "AB"));
  EXPECT_TRUE(pmv::same_text_nocase(std::string_view("ab\0cd", 5), "Ab"));
  EXPECT_FALSE(pmv::same_text_nocase(" ab", "ab"));
  EXPECT_TRUE(pmv::same_text_nocase("", "   "));
}

TEST(Settings, DefaultsLeaveShowGridsAsTheyAre) {
  pmv::ComfortSettings s = changed();
  pmv::set_default_settings(s, 1024, 768);
  EXPECT_TRUE(s.diagram.show_grids);
  s.diagram.show_grids = false;
  EXPECT_TRUE(sameSettings(s, defaults()));
}

// ---- The case ---------------------------------------------------------------------

using boxcase::roomWithWindow;

TEST(CaseData, ABoxWithAWindowReadsWithFacingsLabelsAndLimits) {
  testenv::TempDir dir;
  boxcase::write_case(dir.path(), roomWithWindow(), 3, boxcase::uniform(7, 22));
  pmv::ComfortCase c;
  const auto r = pmv::read_comfort_case(dir.path(), c);
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_EQ(c.room.surfaces.size(), 7u);
  const int facing[7] = {1, 1, 2, 3, 4, 5, 6};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(c.room.surfaces[i].facing, facing[i]) << i;
  EXPECT_EQ(c.room.surfaces[1].parent, 1);
  EXPECT_EQ(c.room.surfaces[6].min, (maps::Vec3{0, 0, 0}));
  EXPECT_EQ(c.room.surfaces[4].normal, (maps::Vec3{-1, 0, 0}));
  EXPECT_TRUE(c.room.map_rotated);
  EXPECT_EQ(c.kind_title_index, (std::array<int, 9>{2, 3, 6, 1, 4, 5, 7, 8, 9}));
  EXPECT_EQ(c.day_labels, (std::vector<std::string>{"June 1  ", "June 2  ", "June 3  "}));
  EXPECT_EQ(pmv::map_title(c, 1), "Operative Temperature in Right Direction");
  const pmv::MapLayout m = pmv::compute_map_layout(7, 16, 6, 4, true);  // PW 588, PH 392
  const auto ranges = pmv::diagram_ranges(c, m);
  EXPECT_EQ(ranges[pmv::kDayField].max, 3);
  EXPECT_EQ(ranges[pmv::kLevelField].max, 260) << "10 cm below 2.70 m";
  EXPECT_EQ(ranges[pmv::kCalculationStepField].max, 78);
  EXPECT_EQ(ranges[pmv::kGridSpacingField].max, 200);
  pmv::DiagramParameters p;
  pmv::clamp_case_parameters(p, ranges);
  EXPECT_EQ(p.calculation_step, 78);
  EXPECT_EQ(p.level, 100);
}

TEST(CaseData, DayLabels) {
  EXPECT_EQ(pmv::day_label(2, 28), "Febr 28 ");
  EXPECT_EQ(pmv::day_label(1, 5), "Jan  5  ");
  EXPECT_EQ(pmv::day_label(2, 5), "Febr 5  ");
  EXPECT_EQ(pmv::day_label(9, 30), "Sept 30 ");
  EXPECT_EQ(pmv::day_label(13, 1), "?    1  ");
}

TEST(CaseData, BadCasesAreRefusedWithTheirMessage) {
  testenv::TempDir dir;
  struct Case {
    const char* name;
    std::function<void(std::vector<Surface>&)> damage;
    const char* message;  // the start of the message
  };
  const std::vector<Case> cases{
      {"absorptivity", [](auto& s) { s[2].absorptivity = 0, s[2].emissivity = 0; }, "Illegal surface absorptivity in "},
      {"emissivity", [](auto& s) { s[3].emissivity = -1; }, "Illegal surface emmissivity in "},
      // Both are fractions: 1 is the most either can be.
      {"absorptivity 1e10", [](auto& s) { s[2].absorptivity = 1e10; }, "Illegal surface absorptivity in "},
      {"absorptivity 1.01", [](auto& s) { s[4].absorptivity = 1.01; }, "Illegal surface absorptivity in "},
      {"emissivity 2", [](auto& s) { s[3].emissivity = 2; }, "Illegal surface emmissivity in "},
      {"hole in window", [](auto& s) { s[1] = boxcase::rectangle(0, 6, {1, 1}, {3, 2.2}, 6, 0, 6); },
       "Window around a hole is illegal"},
      // The surface after such a window is checked first for its own values.
      {"hole after absorptivity", [](auto& s) {
         s[1] = boxcase::rectangle(0, 6, {1, 1}, {3, 2.2}, 6, 0, 6);
         s[2].absorptivity = 0;
       }, "Illegal surface absorptivity in "},
      {"hole after emissivity", [](auto& s) {
         s[1] = boxcase::rectangle(0, 6, {1, 1}, {3, 2.2}, 6, 0, 6);
         s[2].emissivity = 0;
       }, "Illegal surface emmissivity in "},
      {"line", [](auto& s) { s[3].corners = {{0, 1, 0}, {0, 1, 2}}; }, "Surface direction problem."},
      {"tilted", [](auto& s) { s[3].corners = {{0, 0, 0}, {1, 4, 0}, {1, 4, 2.7}, {0, 0, 2.7}}; },
       "The volume must be rectangular with all surfaces parallel to\nthe planes of the building coordinate system."},
      {"corners", [](auto& s) { s[3] = boxcase::rectangle(2, 2.7, {0, 0}, {6, 4}, 1, 1, 11); }, "Error reading "},
      {"surfaces", [](auto& s) { s.resize(37, s[2]); }, "Error reading "},
      {"no surfaces", [](auto& s) { s.clear(); }, "There are no surfaces in "},
  };
  for (const Case& c : cases) {
    const fs::path folder = dir.path() / c.name;
    auto surfaces = roomWithWindow();
    c.damage(surfaces);
    boxcase::write_case(folder, surfaces, 1, boxcase::uniform(static_cast<int>(surfaces.size()), 22));
    pmv::ComfortCase cc;
    const auto r = pmv::read_comfort_case(folder, cc);
    EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << c.name << ": " << r.message;
  }
  // The corner and surface counts over the tables name file, line and value.
  pmv::ComfortCase cc;
  auto r = pmv::read_comfort_case(dir.path() / "corners", cc);
  EXPECT_NE(r.message.find("Comfort.GGG, line"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("11 corners; at most 10"), std::string::npos) << r.message;
  r = pmv::read_comfort_case(dir.path() / "surfaces", cc);
  EXPECT_NE(r.message.find("37 surfaces; at most 36"), std::string::npos) << r.message;
  // An absorptivity or emissivity out of range names the line, the surface and its range.
  r = pmv::read_comfort_case(dir.path() / "absorptivity 1e10", cc);
  EXPECT_NE(r.message.find("Comfort.GGG, line "), std::string::npos) << r.message;
  EXPECT_NE(r.message.find(": the absorptivity of surface 3 is 1e+10; it must be above 0 and at most 1"),
            std::string::npos)
      << r.message;
  r = pmv::read_comfort_case(dir.path() / "emissivity 2", cc);
  EXPECT_NE(r.message.find(": the emissivity of surface 4 is 2; it must be above 0 and at most 1"), std::string::npos)
      << r.message;
  // The line is the one the surface's record begins on.
  const std::string ggg = testenv::readRaw(dir.path() / "emissivity 2" / "Comfort.GGG");
  const auto at = r.message.find("Comfort.GGG, line ");
  ASSERT_NE(at, std::string::npos);
  const int line = std::stoi(r.message.substr(at + 18));
  std::size_t start = 0;
  for (int l = 1; l < line; ++l) start = ggg.find('\n', start) + 1;
  std::istringstream record(ggg.substr(start, ggg.find('\n', start) - start));
  double volume = 0, kind = 0, absorptivity = 0, emissivity = 0;
  record >> volume >> kind >> absorptivity >> emissivity;
  EXPECT_EQ(emissivity, 2.0) << "line " << line << " holds the emissivity 2";

  // Absorptivity and emissivity 1 are taken.
  auto surfaces = roomWithWindow();
  for (auto& s : surfaces) s.absorptivity = s.emissivity = 1;
  boxcase::write_case(dir.path() / "ones", surfaces, 1, boxcase::uniform(static_cast<int>(surfaces.size()), 22));
  EXPECT_EQ(pmv::read_comfort_case(dir.path() / "ones", cc).message, "");
}

// A room must lie within what the corner field of Comfort.GGG holds and
// have a plan: a corner far out (1e30 m) or a plan thinner than the field's
// step would make the map's pixel and centimetre counts overflow an int.
TEST(CaseData, CornersWithinTheCornerFieldAndAPlanOfOneCentimetre) {
  testenv::TempDir dir;
  struct Case {
    const char* name;
    std::vector<Surface> surfaces;
    const char* detail;  // empty: the room is read
  };
  auto farCorner = roomWithWindow();
  farCorner[3].corners[2][2] = 1e30;
  const std::vector<Case> cases{
      {"the field's ends", boxcase::box({-99.99, 0, -99.99}, {999.99, 4, 999.99}), ""},
      {"the least plan", boxcase::box({0, 0, 0}, {0.01, 0.01, 2.7}), ""},
      {"z 1e30", farCorner, ": surface 4 has a corner at z = 1e+30 m; every corner must lie from -99.99 to 999.99 m"},
      {"x -100", boxcase::box({-100, 0, 0}, {6, 4, 2.7}),
       ": surface 2 has a corner at x = -100 m; every corner must lie from -99.99 to 999.99 m"},
      {"z 1000", boxcase::box({0, 0, 0}, {6, 4, 1000}),
       ": surface 1 has a corner at z = 1000 m; every corner must lie from -99.99 to 999.99 m"},
      {"a thin plan", boxcase::box({0, 0, 0}, {0.005, 4, 2.7}),
       ": the room is 0.005 m long (x) and 4 m wide (y); both must be at least 0.01 m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir.path() / c.name;
    boxcase::write_case(folder, c.surfaces, 1, boxcase::uniform(static_cast<int>(c.surfaces.size()), 22));
    pmv::ComfortCase cc;
    const auto r = pmv::read_comfort_case(folder, cc);
    if (*c.detail == '\0') {
      ASSERT_TRUE(r.ok()) << r.message;
      const pmv::MapLayout m =
          pmv::compute_map_layout(8, 16, cc.room.room_length, cc.room.room_width, cc.room.map_rotated);
      const auto ranges = pmv::diagram_ranges(cc, m);
      EXPECT_NEAR(ranges[pmv::kLevelField].max, 100 * cc.room.room_height - 10, 1.0) << "10 cm below the ceiling";
      EXPECT_EQ(ranges[pmv::kGridSpacingField].max, 100 * static_cast<int>(std::ceil(0.5 * std::min(cc.room.room_length, cc.room.room_width))));
      continue;
    }
    const std::string ggg = (folder / "Comfort.GGG").string();
    EXPECT_EQ(r.message.rfind("Error reading " + ggg + "\n" + ggg, 0), 0u) << r.message;
    EXPECT_NE(r.message.find(c.detail), std::string::npos) << r.message;
  }
}

TEST(CaseData, MissingAndShortFiles) {
  testenv::TempDir dir;
  pmv::ComfortCase c;
  auto r = pmv::read_comfort_case(dir.path(), c);
  EXPECT_EQ(r.message, "Cannot open " + (dir.path() / "comfort.ggg").string());
  boxcase::write_case(dir.path(), roomWithWindow(), 3, boxcase::uniform(7, 22));
  const std::string ddd = testenv::readRaw(dir.path() / "Comfort.DDD");
  testenv::writeRaw(dir.path() / "Comfort.DDD", ddd.substr(0, ddd.size() / 3 * 2 - 10));
  r = pmv::read_comfort_case(dir.path(), c);
  EXPECT_EQ(r.message.rfind("Error reading " + (dir.path() / "Comfort.DDD").string(), 0), 0u) << r.message;
  EXPECT_NE(r.message.find("record 49"), std::string::npos) << "the third day's first hour: " << r.message;
  fs::remove(dir.path() / "Comfort.DDD");
  r = pmv::read_comfort_case(dir.path(), c);
  EXPECT_EQ(r.message.rfind("Cannot open ", 0), 0u) << r.message;
}

// ---- The calculation --------------------------------------------------------------

struct Uniform {
  testenv::TempDir dir;
  pmv::ComfortCase c;
  pmv::MapLayout layout;
  pmv::DiagramParameters p;
  Uniform(std::vector<Surface> surfaces, const boxcase::HourFunction& hours) {
    boxcase::write_case(dir.path(), surfaces, 1, hours);
    const auto r = pmv::read_comfort_case(dir.path(), c);
    EXPECT_TRUE(r.ok()) << r.message;
    layout = pmv::compute_map_layout(8, 16, c.room.room_length, c.room.room_width, c.room.map_rotated);
    p.clothing = 5;
    p.metabolic_rate = 12;
    p.air_velocity = 1;
    p.relative_humidity = 60;
    p.calculation_step = 40;
  }
};

TEST(ComfortGrid, AUniformBoxGivesTheSameComfortEverywhere) {
  Uniform u(roomWithWindow(), boxcase::uniform(7, 22.0));
  const auto hour = pmv::read_comfort_hour(u.c, u.p);
  ASSERT_TRUE(hour);
  pmv::ComfortGrid grid = pmv::layout_grid(u.p.calculation_step, u.layout);
  EXPECT_EQ(grid.columns, (40 + 672 - 2) / 40);
  std::vector<pmv::SunPatch> patches;
  int rows = 0;
  const auto sum = pmv::calculate_comfort_grid(grid, patches, u.c.room, *hour, u.p, u.layout,
                                               [&](int, int) { ++rows; });
  EXPECT_EQ(rows, grid.rows + 1);
  EXPECT_TRUE(patches.empty());
  const double q = std::pow(22.0 + 273.15, 4);
  for (int j = 0; j <= grid.rows; ++j)
    for (int i = 0; i <= grid.columns; ++i) {
      for (int kind = 1; kind <= 7; ++kind)
        ASSERT_NEAR(grid.element(i, j, pmv::kind_element(kind)), 22.0, 0.005) << i << " " << j << " " << kind;
      EXPECT_EQ(std::round(grid.element(i, j, pmv::kPmv) * 100) / 100, -0.75) << grid.element(i, j, pmv::kPmv);
      EXPECT_EQ(std::round(grid.element(i, j, pmv::kPpd)), 17.0) << grid.element(i, j, pmv::kPpd);
      ASSERT_NEAR(grid.element(i, j, pmv::kMeanRadiantTerm) / q, 1.0, 1e-9);
      for (int d = 1; d <= 6; ++d) ASSERT_NEAR(grid.element(i, j, pmv::radiant_term_element(d)) / q, 1.0, 1e-9);
    }
  EXPECT_EQ(sum.automatic.step[pmv::kOperativeGroup], 1);
  EXPECT_EQ(sum.automatic.minimum[pmv::kOperativeGroup],
            static_cast<int>(std::round(100 * sum.value_minimum[pmv::kOperativeGroup] + 0.5)));
}

TEST(ComfortGrid, AWarmWindowRaisesTheTemperatureFacingIt) {
  auto hours = [](int day, int hour) {
    auto r = boxcase::uniform(7, 22.0)(day, hour);
    r.surfaces[1].surface_temperature = 40.0;  // the window
    return r;
  };
  Uniform u(roomWithWindow(), hours);
  const auto hour = pmv::read_comfort_hour(u.c, u.p);
  pmv::ComfortGrid grid = pmv::layout_grid(u.p.calculation_step, u.layout);
  std::vector<pmv::SunPatch> patches;
  pmv::calculate_comfort_grid(grid, patches, u.c.room, *hour, u.p, u.layout);
  const int i = grid.columns, j = grid.rows / 2;  // near the wall at x = 6
  EXPECT_GT(grid.element(i, j, pmv::kOperativePlusX), grid.element(i, j, pmv::kOperativeMinusX) + 1.0)
      << "facing +x sees the window";
  EXPECT_NEAR(grid.element(i, j, pmv::kOperativeMinusX), 22.0, 0.01) << "facing -x sees only 22 C";
  EXPECT_GT(grid.element(i, j, pmv::kGlobalOperative), 22.0);
}

TEST(Occupant, PmvAndPpdOfTheStandardsExamples) {
  // ISO 7730's table of examples (PMV to two decimals, PPD in %): air and
  // mean radiant temperature, air velocity (0.1 m/s), humidity, activity
  // (0.1 met) and clothing (0.1 clo); no external work. The map's own
  // iteration stops at 0.005 K and takes 0.5 clo with the second area
  // factor, so its PMV may differ from the table's by up to 0.01.
  struct Example {
    double ta, tr;
    int velocity, humidity, metabolic, clothing;
    double pmv, ppd;
  };
  const Example examples[] = {
      {22.0, 22.0, 1, 60, 12, 5, -0.75, 17.0}, {27.0, 27.0, 1, 60, 12, 5, 0.77, 17.5},
      {27.0, 27.0, 3, 60, 12, 5, 0.44, 9.0},   {23.5, 25.5, 1, 60, 12, 5, -0.01, 5.0},
      {23.5, 25.5, 3, 60, 12, 5, -0.55, 11.3}, {23.5, 23.5, 3, 40, 12, 10, 0.12, 5.3},
      {22.0, 22.0, 1, 60, 16, 5, 0.05, 5.1},   {27.0, 27.0, 1, 60, 16, 5, 1.17, 33.8},
  };
  for (const Example& x : examples) {
    pmv::DiagramParameters p;
    p.air_velocity = x.velocity;
    p.relative_humidity = x.humidity;
    p.metabolic_rate = x.metabolic;
    p.clothing = x.clothing;
    const auto c = pmv::clothing_temperature(x.tr, x.ta, p);
    EXPECT_TRUE(c.converged);
    const double value = pmv::pmv_index(c, x.tr, x.ta, p);
    EXPECT_NEAR(value, x.pmv, 0.01) << x.ta << " " << x.tr << " " << x.velocity << " " << x.metabolic;
    EXPECT_NEAR(pmv::ppd_of(value), x.ppd, 0.5) << x.ta << " " << x.tr << " " << x.velocity << " " << x.metabolic;
  }
  EXPECT_DOUBLE_EQ(pmv::ppd_of(0), 5.0);
  EXPECT_DOUBLE_EQ(pmv::ppd_of(1.3), pmv::ppd_of(-1.3));
}

TEST(Occupant, ClothingAndMetabolicBounds) {
  pmv::DiagramParameters p;
  // 0.5 clo is the first value of the second area factor; 0.4 clo the last of the first.
  p.clothing = 5;
  EXPECT_DOUBLE_EQ(pmv::clothing_temperature(22, 22, p).fcl, 1.05 + 0.645 * 0.0775);
  p.clothing = 4;
  EXPECT_DOUBLE_EQ(pmv::clothing_temperature(22, 22, p).fcl, 1.0 + 1.29 * 0.062);

  // Below 1 met net the leading term, HL1 and HL2 take 58.15 W/m2. Worked
  // out separately for 0.8 met, 1.0 clo, still air, 50 % and 22 C air and
  // surfaces: pa = 500 exp(16.6536 - 4030.183 / 257) = 1321.552 Pa;
  // M = 46.52 W/m2, MW = 58.15; HL1 = 0.00305 (5733 - 6.99 x 58.15 - pa)
  // = 12.21519; HL2 = 0; HL3 = 0.000017 M (5867 - pa) = 3.59472; HL4 =
  // 0.0014 M x 12 = 0.78154; fcl = 1.149975. The clothing iteration (with
  // the unbounded M - W) ends at tcl = 300.19896 K with natural convection
  // hc = 3.5936121, so HL5 = 3.96e-8 fcl (tcl^4 - 295^4) = 24.96259 and
  // HL6 = fcl hc (tcl - 295) = 21.48504; TS = 0.303 exp(-0.036 M) + 0.028
  // = 0.0847703 and PMV = TS (58.15 - HL1 - ... - HL6) = -0.41445
  // (-1.42134 with the unbounded rate).
  p.clothing = 10;
  p.metabolic_rate = 8;
  p.air_velocity = 0;
  p.relative_humidity = 50;
  const auto c = pmv::clothing_temperature(22, 22, p);
  EXPECT_TRUE(c.converged);
  EXPECT_NEAR(c.tcl, 300.19896, 1e-5);
  EXPECT_NEAR(c.hc, 3.5936121, 1e-7);
  EXPECT_DOUBLE_EQ(c.fcl, 1.149975);
  pmv::ClothingResult worked;
  worked.tcl = 300.19896;
  worked.hc = 3.5936121;
  worked.fcl = 1.149975;
  EXPECT_NEAR(pmv::pmv_index(worked, 22, 22, p), -0.41445, 1e-5);
  EXPECT_NEAR(pmv::pmv_index(c, 22, 22, p), -0.41445, 1e-5);

  // A mean radiant temperature of 940 C keeps the clothing iteration from
  // settling: after its 150 passes the last estimate stands (0.2 clo,
  // 1 met, 1 m/s, air at 20 C; worked out by the same steps separately).
  p.clothing = 2;
  p.metabolic_rate = 10;
  p.air_velocity = 10;
  const auto unsettled = pmv::clothing_temperature(940, 20, p);
  EXPECT_FALSE(unsettled.converged);
  EXPECT_NEAR(unsettled.tcl, 177.28666780, 1e-6);
  EXPECT_NEAR(unsettled.hc, 13.17538596, 1e-6);

  // Still air and no temperature difference: k = 0, T = X^(1/4).
  const auto op = pmv::operative_temperature(0.0, 20.0, std::pow(300.0, 4), 90);
  EXPECT_NEAR(op.t, 300.0 - 273.15, 1e-9);
  EXPECT_TRUE(op.converged);
}

TEST(Occupant, AutomaticLevels) {
  int minimum = 0, step = 0;
  pmv::automatic_levels(20.0, 29.0, minimum, step);
  EXPECT_EQ(step, 100);
  EXPECT_EQ(minimum, 2050);
  pmv::automatic_levels(-0.5, -0.5, minimum, step);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(minimum, -50) << "NINT(-50 + 0.5) rounds half away from zero";
  // A damaged hour can give infinite or undefined values: the levels stay
  // within the whole numbers.
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
  struct Case {
    double m, mx;
    int minimum, step;
  };
  for (const Case& c : {Case{-inf, 20.0, least, most}, Case{20.0, inf, 2000 + most / 2 + 1, most},
                        Case{-inf, inf, least, most}, Case{std::nan(""), 20.0, 0, 1},
                        Case{-1e300, 1e300, least, most}, Case{1e300, 1e300, most, 1}}) {
    pmv::automatic_levels(c.m, c.mx, minimum, step);
    EXPECT_EQ(step, c.step) << c.m << " .. " << c.mx;
    EXPECT_EQ(minimum, c.minimum) << c.m << " .. " << c.mx;
  }
}

// ---- Sun patches ------------------------------------------------------------------

// The uniform room at 22 C with the sun from +x at 45 degrees, `radiation`
// W/m2 direct, through its window of direct transmittance `tau`.
boxcase::HourFunction sunThroughWindow(double radiation, double tau) {
  return [radiation, tau](int day, int hour) {
    auto r = boxcase::uniform(7, 22.0)(day, hour);
    r.direct_radiation = radiation;
    r.sun_direction = {std::sqrt(0.5), 0, std::sqrt(0.5)};
    r.surfaces[1].direct_transmittance = tau;
    return r;
  };
}

TEST(SunPatches, AWindowInTheSunCastsAPatchOnThePlane) {
  // The window at x = 6 from y 1..3, z 1..2.2; sun from +x at 45 degrees.
  Uniform u(roomWithWindow(), sunThroughWindow(500, 0.6));
  u.p.level = 50;
  const auto hour = pmv::read_comfort_hour(u.c, u.p);
  auto patches = pmv::build_sun_patches(u.c.room, *hour, u.p.level, u.layout);
  ASSERT_EQ(patches.size(), 1u);
  const auto& q = patches[0].quad;
  // Top edge 1.7 m above the plane falls at x = 4.3, bottom edge (0.5 m) at x = 5.5.
  EXPECT_NEAR(q.x[0], 4.3, 0.01);
  EXPECT_NEAR(q.x[2], 5.5, 0.01);
  EXPECT_NEAR(q.y[0], 3.0, 0.01);
  EXPECT_NEAR(q.y[1], 1.0, 0.01);
  const double eb = 0.7 / (0.9 * 5.67e-8) * 500;
  EXPECT_NEAR(patches[0].t[2], std::sqrt(0.5) * 0.6 * eb, 1e-6) << "facing up";
  EXPECT_NEAR(patches[0].t[0], std::sqrt(0.5) * 0.6 * eb, 1e-6) << "facing +x, towards the sun";
  EXPECT_EQ(patches[0].t[3], 0.0) << "facing -x, away from it";
  EXPECT_NEAR(patches[0].t_mean, std::sqrt(0.5) * 0.6 * eb / 3, 1e-6);
  EXPECT_TRUE(pmv::find_sun_patch(patches, 5.0, 2.0, 8).found);
  EXPECT_FALSE(pmv::find_sun_patch(patches, 3.0, 2.0, 8).found);
  EXPECT_EQ(pmv::find_sun_patch(patches, 5.0, 2.0, 1).tkind, patches[0].t[0]);
  EXPECT_EQ(pmv::find_sun_patch(patches, 5.0, 2.0, 9).tkind, patches[0].t_mean);
  // Plane above the window's bottom edge, or the sun down: no patch.
  EXPECT_TRUE(pmv::build_sun_patches(u.c.room, *hour, 100, u.layout).empty());
  pmv::HourData night = *hour;
  night.sun = {0, 0, 0};
  EXPECT_TRUE(pmv::build_sun_patches(u.c.room, night, 50, u.layout).empty());
  // Turned by 180 degrees the window faces away from the sun.
  u.c.room.building_rotation = 3.141592653589793;
  EXPECT_TRUE(pmv::build_sun_patches(u.c.room, *hour, 50, u.layout).empty());
}

// ---- Drawing ------------------------------------------------------------------------

TEST(MapDrawing, LevelsOfValues) {
  struct Case {
    double value;
    int level;
  };
  for (const Case& c : {Case{19.99, 1}, Case{20.00, 1}, Case{20.004, 1}, Case{20.006, 2}, Case{20.01, 2},
                        Case{21.00, 2}, Case{21.01, 3}, Case{28.00, 9}, Case{28.01, 10}, Case{99.0, 10},
                        Case{-40, 1}})
    EXPECT_EQ(pmv::level_of(c.value, 2000, 100), c.level) << c.value;
  EXPECT_EQ(pmv::level_of(-0.006, -1, 1), 1) << "-0.006 counts as -0.01";
  EXPECT_EQ(pmv::level_of(5.0, 0, 0), 10) << "a step of 0 is taken as 1";
  // Values beyond any level: the top or the bottom one, NaN the bottom one.
  constexpr double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {Case{inf, 10}, Case{-inf, 1}, Case{std::nan(""), 1}, Case{1e300, 10}, Case{-1e300, 1}})
    for (const int minimum : {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()})
      EXPECT_EQ(pmv::level_of(c.value, minimum, 100), c.level) << c.value << " from " << minimum;
}

struct DrawnMap {
  Uniform u;
  pmv::ComfortGrid grid;
  std::vector<pmv::SunPatch> patches;
  pmv::HourData hour;
  pmv::MapInputs in;
  DrawnMap(std::vector<Surface> s, const boxcase::HourFunction& h) : u(std::move(s), h) {
    hour = *pmv::read_comfort_hour(u.c, u.p);
    grid = pmv::layout_grid(u.p.calculation_step, u.layout);
    const auto sum = pmv::calculate_comfort_grid(grid, patches, u.c.room, hour, u.p, u.layout);
    in.c = &u.c;
    in.layout = &u.layout;
    in.p = &u.p;
    in.palette = pmv::kDefaultColorScale;
    in.levels = sum.automatic;
    in.hour = &hour;
    in.grid = &grid;
    in.patches = &patches;
  }
};

TEST(MapDrawing, HeaderLines) {
  DrawnMap d(roomWithWindow(), boxcase::uniform(7, 22.0));
  d.u.p.level = 80;
  d.u.p.calculation_step = 40;
  const auto h = pmv::header_lines(d.in);
  EXPECT_EQ(h[0], "Test room");
  EXPECT_EQ(h[1], "Global Operative Temperature");
  EXPECT_EQ(h[2], "June 1 12:00   Room Air: 22.00\u00B0C   Level: 0.80 m   Calc.Step: 40 pixels (0.357 m)");
  EXPECT_EQ(h[3], "0.5 clo    Abs: 70%   Emm: 90%   MR: 1.2 met   WR: 0.0 met   WS: 0.1 m/s   RH: 60%");
}

TEST(MapDrawing, ThePlanIsInItsLevelColoursWithLegendAndOutline) {
  DrawnMap d(roomWithWindow(), boxcase::uniform(7, 22.0));
  d.u.p.diagram_kind = 8;  // PMV -0.75 everywhere
  d.in.levels.minimum = {1600, -160, 1000};
  d.in.levels.step = {100, 40, 1000};  // -0.75 lies in level 4, (-0.80, -0.40]
  pmv::BlockTextPainter text(8, 16);
  const maps::RgbImage page = pmv::render_comfort_map(d.in, text);
  const pmv::MapLayout& m = d.u.layout;
  ASSERT_EQ(page.width, m.W);
  ASSERT_EQ(page.height, m.H);
  const auto level4 = static_cast<std::uint32_t>(pmv::kDefaultColorScale[3]);
  EXPECT_EQ(pmv::level_of(-0.75, -160, 40), 4);
  for (int i = 1; i < m.PW; i += 7)
    for (int j = 1; j < m.PH; j += 5) {
      // Window marks lie on the plan's right edge only (the wall at x = 6).
      if (i >= m.PW - 1) continue;
      ASSERT_EQ(page.pixel(m.X0 + i, m.Y0 + j), level4) << i << " " << j;
    }
  // Outline and the window mark outside the plan's right edge.
  EXPECT_EQ(page.pixel(m.X0, m.Y0 + 10), 0u);
  EXPECT_EQ(page.pixel(m.X0 + m.PW - 1, m.Y0 + 10), 0u);
  const int yWindow = m.Y0 + m.PH - static_cast<int>(std::round(2 * m.ppm));
  EXPECT_EQ(page.pixel(m.X0 + m.PW + m.cw / 2 - 2, yWindow), 0u) << "window mark beyond the outline";
  EXPECT_EQ(page.pixel(m.X0 + m.PW + m.cw / 2 - 2, m.Y0 + 5), 0xFFFFFFu) << "no mark beside the solid wall";
  // Legend boxes: level 10 on top, level 1 at the bottom.
  const int boxX = m.Lx + m.Lw - m.Lb + m.cw / 4 + 3;
  EXPECT_EQ(page.pixel(boxX, m.Ly + 3), static_cast<std::uint32_t>(pmv::kDefaultColorScale[9]));
  EXPECT_EQ(page.pixel(boxX, m.Ly + 9 * (m.Lb - 1) + 3), static_cast<std::uint32_t>(pmv::kDefaultColorScale[0]));
  // The stored file is that page.
  testenv::TempDir dir;
  ASSERT_TRUE(pmv::write_map_bitmap(dir.path() / "map.bmp", d.in, text));
  const auto back = maps::decode_bmp24(testenv::readRaw(dir.path() / "map.bmp"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, (m.W + 3) / 4 * 4);
  EXPECT_EQ(back->pixel(m.X0 + 5, m.Y0 + 5), level4);
}

TEST(MapDrawing, ContoursGridsAndSunPatches) {
  DrawnMap d(roomWithWindow(), sunThroughWindow(600, 0.7));
  d.u.p.level = 50;
  d.u.p.diagram_kind = 7;
  d.patches = pmv::build_sun_patches(d.u.c.room, d.hour, 50, d.u.layout);
  ASSERT_EQ(d.patches.size(), 1u);
  d.in.levels.minimum = {2250, -160, 1000};  // the shade (22.00) all in level 1
  d.in.palette = pmv::kDefaultGrayScale;
  d.in.palette[0] = 0x00FF00;  // not black, so contours and grid lines show
  d.in.levels.step = {100, 40, 1000};
  // Inside the patch the sun raises the temperature above the shade.
  const pmv::MapLayout& m = d.u.layout;
  const int pIn = static_cast<int>(5.0 * m.ppm), qIn = static_cast<int>(2.0 * m.ppm);
  const double sunny = pmv::comfort_value_at(d.in, pIn, qIn);
  const double shade = pmv::comfort_value_at(d.in, static_cast<int>(2.0 * m.ppm), qIn);
  EXPECT_NEAR(shade, 22.0, 0.01);
  EXPECT_GT(sunny, 23.0);
  d.u.p.show_contour_lines = true;
  d.u.p.show_grids = true;
  d.u.p.grid_spacing = 100;
  pmv::BlockTextPainter text(8, 16);
  const maps::RgbImage page = pmv::render_comfort_map(d.in, text);
  // A contour where the patch starts along the row through its middle.
  const int row = m.Y0 + m.PH - qIn;
  int contours = 0;
  for (int i = 2; i < m.PW - 1; ++i)
    if (page.pixel(m.X0 + i, row) == 0u) ++contours;
  EXPECT_GE(contours, 2) << "the patch's two edges";
  // A dotted grid line every metre: 112 pixels.
  EXPECT_EQ(page.pixel(m.X0 + 112, m.Y0 + 2), 0u);
  EXPECT_NE(page.pixel(m.X0 + 112, m.Y0 + 3), 0u);
}

}  // namespace
