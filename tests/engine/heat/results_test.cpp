/*
 * Checks the text layout of the result files in two ways: the first tests fill a model by hand and
 * call the head and row builders directly, the later ones run a whole box case and read the files
 * it leaves in its folder. The hand-built models number from 1, so their wall, side and volume
 * arrays are one longer than the count, and wall w owns sides 2w-1 and 2w. Temperatures go in as
 * Fahrenheit and are printed in Celsius. Layouts are pinned by counting tabs and characters.
 */
#include "vak/vak.h"
#include "vak_fixture.h"

#include <gtest/gtest.h>

namespace {

using vaktest::BoxCase;
using vaktest::BoxOptions;

// The fields counted here end with a tab, the last one included, so the number of tabs is the
// number of fields in the line.
int tabs(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\t')); }

TEST(VolLoad, HeadOfTenLinesWithTheSelectedColumns) {
  vak::Model m;
  m.period = {2021.0f, 1, 1.0f, 2021.0f, 12, 31.0f, 12};
  m.settings.firstOutputVolume = 1;
  // A last volume of -2 after a first of 1 makes the head cover volumes 1 and 2.
  m.settings.lastOutputVolume = -2;
  m.settings.outputCode[1] = 123456;
  // Each digit of a code picks one column of its volume: six for volume 1 and three for volume 2.
  // With the two columns that belong to no volume, 11 fields follow Hour.
  m.settings.outputCode[2] = 123;
  const auto head = vak::vol_load_head(m);
  ASSERT_EQ(head.size(), 10u);
  EXPECT_EQ(head[0], "  1  1 12 31    1:123456  2:   123");
  EXPECT_EQ(head[1], "");
  EXPECT_EQ(head[2], " Code  Variabel");
  EXPECT_EQ(head[8], " 6     Insolation absorbed in the volume");
  // The name must not exceed 20 characters, or the unsigned subtraction wraps and the string
  // constructor throws.
  auto field = [](const std::string& n) { return n + std::string(20 - n.size(), ' ') + "\t"; };
  EXPECT_EQ(head[9], "Hour\t" + field("O_Temperature") + field("Igl") + field("Vol1_Temperature") + field("Vol1_Heating") +
                         field("Vol1_Cooling") + field("Vol1_Sol(out)") + field("Vol1_Sol(in)") + field("Vol1_Sol(abs)") +
                         field("Vol2_Temperature") + field("Vol2_Heating") + field("Vol2_Cooling"));
  // Without output volumes the file is the period line alone.
  m.settings.firstOutputVolume = 0;
  m.settings.lastOutputVolume = 0;
  EXPECT_EQ(vak::vol_load_head(m), std::vector<std::string>{"  1  1 12 31"});
}

TEST(VolLoad, ColumnsStopAtFifty) {
  vak::Model m;
  m.nv = 9;
  m.volumes.resize(10);
  m.nodeCount = 9;
  m.T.assign(12, 68.0f);
  m.settings.firstOutputVolume = 1;
  m.settings.lastOutputVolume = -9;
  for (int v = 1; v <= 9; ++v) m.settings.outputCode[v] = 123456;  // 54 columns asked for
  const auto head = vak::vol_load_head(m);
  // The limit counts the two leading columns too: 2 + 9 * 6 = 56 are wanted, and 50 leave room for
  // 48 volume columns, which is eight volumes of six. So volume 8 is complete and volume 9 has
  // none.
  EXPECT_EQ(tabs(head[9]), 1 + 50);
  EXPECT_NE(head[9].find("Vol8_Sol(abs)"), std::string::npos);
  EXPECT_EQ(head[9].find("Vol9_"), std::string::npos);
  const std::string row = vak::vol_load_row(m, 7);
  EXPECT_EQ(row.substr(0, 6), "    7\t");
  EXPECT_EQ(tabs(row), 51);
  // The hour takes five characters and a tab, each value ten and a tab: 6 + 50 * 11 = 556.
  EXPECT_EQ(row.size(), 6u + 50u * 11u);
}

// The outdoor-surface row lists every wall whose odd side faces outdoors,
// a shading screen too (it has no surface node: the outdoor temperature).
TEST(OuterSurfTmp, EveryWallWithItsOddSideOutdoors) {
  vak::Model m;
  m.nw = 4;
  m.ns = 8;
  m.walls.resize(5);
  m.sides.resize(9);
  m.nodeCount = 7;
  m.T.assign(10, 68.0f);
  m.T[8] = 14.0f;  // outdoor air, -10 C
  m.hour = 7;
  const int kinds[] = {vak::kKindMassive, vak::kKindScreen, vak::kKindWithoutMass, vak::kKindMassive};
  const int oddVolumes[] = {0, 0, 0, 1};
  // Node 1 is left for the room air, so the surfaces of walls 1, 3 and 4 take nodes 2 to 7. The
  // outdoor air comes right after the last node, at index 8.
  int node = 1;
  for (int w = 1; w <= 4; ++w) {
    vak::wall(m, w).kind = kinds[w - 1];
    vak::side(m, 2 * w - 1).volume = oddVolumes[w - 1];
    vak::side(m, 2 * w).volume = 1;
    if (kinds[w - 1] == vak::kKindScreen) continue;  // no nodes
    vak::side(m, 2 * w - 1).node = ++node;
    vak::side(m, 2 * w).node = ++node;
  }
  m.T[static_cast<std::size_t>(vak::side(m, 1).node)] = 50.0f;  // 10 C
  m.T[static_cast<std::size_t>(vak::side(m, 5).node)] = 32.0f;  // 0 C
  // Wall 4 is left out because its odd side faces volume 1. The screen between walls 1 and 3 keeps
  // its place in the row, so the columns stay in step with the wall order.
  EXPECT_EQ(vak::outer_surf_row(m), "  7\t 10.0\t-10.0\t  0.0\t");
}

TEST(SurfTmp, TwentySevenSurfacesTakeTwoLines) {
  vak::Model m;
  m.nv = 1;
  m.volumes.resize(2);
  m.ns = 54;
  m.nw = 27;
  m.sides.resize(55);
  m.walls.resize(28);
  // Node 1 is the air of the single volume, so side s gets node 1 + s and the last side, 54, gets
  // node 55.
  for (int s = 1; s <= 54; ++s) m.sides[s].node = 1 + s;
  m.nodeCount = 55;
  m.T.assign(58, 68.0f);
  for (int w = 1; w <= 27; ++w) vak::volume(m, 1).sides.push_back(2 * w);
  m.settings.surfaceSelect[1] = 1;
  m.hour = 7;
  const auto rows = vak::surf_tmp_rows(m);
  ASSERT_EQ(rows.size(), 2u);  // 27 + 7 values: 30 and 4
  EXPECT_EQ(rows[0].substr(0, 8), "07\t01\t1\t");
  // The continuation line repeats hour and volume and raises the third field from 1 to 2.
  EXPECT_EQ(rows[1].substr(0, 8), "07\t01\t2\t");
  EXPECT_EQ(tabs(rows[0]), 3 + 30);
  EXPECT_EQ(tabs(rows[1]), 3 + 4);
  // The short second line is as long as the full first one, although it has only 4 values.
  for (const auto& r : rows) EXPECT_EQ(r.size(), 264u);
  EXPECT_NE(rows[0].find("\t   20.0\t"), std::string::npos);
}

// The last value of a row is the air of the window's ventilated gap or
// cavity; an hour in which the window has none leaves its field blank.
TEST(SurfTmp, CavityTemperatureOnlyWhileTheWindowHasACavity) {
  // The volume has no sides, so a row holds just the seven closing values, and the cavity
  // temperature is the last of them.
  vak::Model m;
  m.nv = 1;
  m.volumes.resize(2);
  m.nodeCount = 1;
  m.T.assign(4, 68.0f);
  m.settings.surfaceSelect[1] = 1;
  m.hour = 12;
  // The stored air temperature is the same in all four cases; a blank field must therefore come
  // from the window count or the gap position, not from a missing value.
  m.registry.window(1).vent_air_temperature = 77.0f;  // 25 C
  struct Case {
    int windows, gap;
    std::string last;
  };
  // Position 0 is a real cavity and only -1 means none, so a plain test for non-zero would get
  // both wrong.
  const Case cases[] = {
      {0, -1, "       \t"},   // no window registered
      {1, -1, "       \t"},   // a window without a ventilated gap
      {1, 0, "   25.0\t"},   // the cavity behind an exterior device
      {1, 2, "   25.0\t"},   // the gap after pane 2
  };
  for (const Case& c : cases) {
    m.registry.window_count = c.windows;
    m.registry.vent_gap_position = c.gap;
    const auto rows = vak::surf_tmp_rows(m);
    ASSERT_EQ(rows.size(), 1u);
    // Strips the blanks that pad the line. The search stops at the tab closing the last field, so
    // a blank cavity field keeps its seven spaces and can still be compared.
    const std::string row = rows[0].substr(0, rows[0].find_last_not_of(' ') + 1);
    ASSERT_EQ(tabs(row), 3 + 7);
    EXPECT_EQ(row.substr(row.size() - 8), c.last) << c.windows << " " << c.gap;
    EXPECT_EQ(row.substr(0, 15), "12\t01\t1\t   20.0") << "the air temperature leads";
  }
}

// ------------------------------------------------------------ whole runs

TEST(ResultFiles, OneSelectedVolumeGivesTheFullHeadsAndOneRowPerHour) {
  BoxOptions o;
  o.lastDay = 1;
  BoxCase box(o);
  ASSERT_EQ(box.run(), 0) << box.file("Vak.lis");
  const auto vol = box.lines("Vol_load.txt");
  // Ten head lines, then one row for each hour of the single day; hour 24 is therefore at index
  // 33.
  ASSERT_EQ(vol.size(), 10u + 24u);
  EXPECT_EQ(vol[0], "  1  1  1  1    1:   123");
  EXPECT_EQ(vol[10].substr(0, 6), "    1\t");
  EXPECT_EQ(vol[33].substr(0, 6), "   24\t");

  const auto surf = box.lines("Surf_tmp.TXT");
  ASSERT_EQ(surf.size(), 24u + 24u);
  EXPECT_EQ(surf[0], "C This file contains hourly temperatures for the  ");
  EXPECT_EQ(surf[20], "C 4-14           Temperatures ");
  const std::string blank12(12, ' ');
  // Three blank fields stand above hour, volume and line number. Six surface names and seven
  // closing values follow, which are the 13 values counted in the first row below.
  EXPECT_EQ(surf[21], blank12 + "\t" + blank12 + "\t" + blank12 + "\t" + "  Floor     \t  Ceiling   \t  LeftW     \t"
                          "  RightW    \t  Back      \t  Front     \t        Temp\t     Op_Temp\t   Outd_Temp\t"
                          "    Velocity\t       PVout\t        PVin\t Cavity_Temp\t");
  EXPECT_EQ(surf[22], "  1");  // a free-format line
  EXPECT_EQ(surf[23], "001\t006");
  EXPECT_EQ(surf[24].substr(0, 8), "01\t01\t1\t");
  EXPECT_EQ(tabs(surf[24]), 3 + 13);
  // The box's window has no ventilated cavity: Cavity_Temp stays blank.
  for (std::size_t k = 24; k < surf.size(); ++k) {
    const std::string row = surf[k].substr(0, surf[k].find_last_not_of(' ') + 1);
    EXPECT_EQ(row.substr(row.size() - 9), "\t       \t") << k;
  }

  const auto outer = box.lines("OuterSurf_tmp.TXT");
  ASSERT_EQ(outer.size(), 3u + 24u);
  EXPECT_EQ(outer[0], "C This file contains hourly temperatures for the  ");
  EXPECT_EQ(outer[1], "C Outdoor surfaces ");
  EXPECT_EQ(outer[2], "Hour \tFloor\tCeiling\tLeftW\tRightW\tBack\tFront\t");
  // Four characters for the hour with its tab, then six surfaces of five characters and a tab
  // each: 40 in all.
  EXPECT_EQ(outer[3].size(), 4u + 6u * 6u);
  EXPECT_EQ(outer[3].substr(0, 4), "  1\t");

  // VAK's two comfort sections follow VUNA's; the first holds the comfort
  // volume and one line per side of it.
  const auto base = box.lines("Kmfrtbas.DAT");
  const auto at = std::find(base.begin(), base.end(), "C***VAK1-S");
  ASSERT_NE(at, base.end());
  EXPECT_EQ(*(at - 1), "C***VUNA-E");
  EXPECT_EQ(*(at + 1), "  1");
  EXPECT_EQ(*(at + 2), "    1    1    2    5    1    0    0.90    0.70");
  EXPECT_EQ(*(at + 8), "C***VAK1-E");
  EXPECT_EQ(*(at + 9), "C***VAK2-S");
  EXPECT_EQ(base.back(), "C***VAK2-E");
  // The first section takes at to at + 8: its marker, the volume, six side lines and the end
  // marker. The second start marker is the tenth line; 24 lines and the closing marker complete
  // the file.
  EXPECT_EQ(base.size(), static_cast<std::size_t>(at - base.begin()) + 10u + 24u + 1u);
  EXPECT_EQ(box.lines("ECM.Dat"), std::vector<std::string>{" 0        Vak"});
}

// Every print option but 1 and 2 writes the monthly and run summaries only.
TEST(ResultFiles, SummariesOnlyWithoutTheHourlyOption) {
  for (int option : {0, 7, -3}) {
    SCOPED_TRACE("print option " + std::to_string(option));
    BoxOptions o;
    o.lastDay = 1;
    o.printOption = option;
    BoxCase box(o);
    ASSERT_EQ(box.run(), 0) << box.file("Vak.lis");
    // Both files are still made, but with their heads alone: 10 and 24 lines, without hourly rows.
    EXPECT_EQ(box.lines("Vol_load.txt").size(), 10u);
    EXPECT_EQ(box.lines("Surf_tmp.TXT").size(), 24u);
    const std::string lis = box.file("Vak.lis");
    EXPECT_NE(lis.find("    SUMMARY MONTH  1 :"), std::string::npos);
    EXPECT_NE(lis.find("    YEARLY SUMMARY :"), std::string::npos);
    EXPECT_EQ(lis.find("   Hour Ambient   Solar"), std::string::npos);
    EXPECT_EQ(lis.find("SURFACE BALANCES"), std::string::npos);
  }
}

// Only the flag 1 selects a volume for the surface files.
TEST(ResultFiles, NoVolumeSelectedMakesNoSurfaceFiles) {
  for (const char* selection : {"000000000", "200000000", "900000000"}) {
    SCOPED_TRACE(selection);
    BoxOptions o;
    o.lastDay = 1;
    o.selection = selection;
    BoxCase box(o);
    ASSERT_EQ(box.run(), 0) << box.file("Vak.lis");
    EXPECT_FALSE(std::filesystem::exists(box.folder / "Surf_tmp.TXT"));
    EXPECT_FALSE(std::filesystem::exists(box.folder / "OuterSurf_tmp.TXT"));
    // The load file has its own choice of volumes, so it keeps its 24 hourly rows when no surface
    // file is written.
    EXPECT_EQ(box.lines("Vol_load.txt").size(), 10u + 24u);
  }
}

}  // namespace
