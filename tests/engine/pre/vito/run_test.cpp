// VITO run in-process on a small case folder: 2.dat written by the 2.DAT
// writer, 5.dat by the 5.DAT writer, a one-glass window library.
#include "vito/vito.h"

#include "enginelib/binrec.h"
#include "enginelib/factor_file.h"
#include "enginelib/geometry_files.h"
#include "enginelib/illumination_files.h"
#include "enginelib/optics_access.h"
#include "enginelib/runservices.h"
#include "enginelib/window_library.h"
#include "reference.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace enginelib;

namespace {

constexpr float kSigma = 1.714e-9f;

// Ends every item with CR LF, the last one included, so an item of one blank becomes a blank line
// of the library text.
std::string lines(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += item + "\r\n";
  return text;
}

// Holds a single window type, so its number is 1: the number glazedWall gives its walls and
// windowOptics() asks for. Adding a type ahead of it would shift that number.
const std::string kLibrary =
    lines({"1 ! Number of glass types", " ", "Clear  0.84  0.84 3", "  0.83  0.08  0.08", " ",
           "1 ! Number of gas types  k   dk   u   du   r   dr   p   dp", " ",
           "air 0.0241 7.6e-5 1.71e-5 5e-8 1.29 -0.0046 1.0 0", " ", "1 ! Number of window types", " ", "single",
           " ", "1", " ", "clear", " ", "0", " "});

// The odd side comes first and emissivity comes before absorptance. The Optics struct further down
// lists absorptance first, so values copied between the two change places.
WallOptics opaqueWall(float oddEmis, float oddAbs, float evenEmis, float evenAbs, float insulation) {
  WallOptics w;
  w.wall.imat = 1;
  w.oddEmissivity = oddEmis;
  w.oddAbsorptance = oddAbs;
  w.evenEmissivity = evenEmis;
  w.evenAbsorptance = evenAbs;
  w.insulation = insulation;
  return w;
}

// Sets no emissivity or absorptance: the optics of a glazed wall come from its window type, and
// for code 10 the long-wave transmittance is expected to be 1. The 1.5 is the height checked in
// 7.dat.
WallOptics glazedWall(int imat, float insulation) {
  WallOptics w;
  w.wall = {imat, 1, 1.2f, 1.5f, 1.5708f};
  w.typeValue = 1.0f;
  w.insulation = insulation;
  return w;
}

// Thirteen sides, six walls and a last side without wall:
//   wall 1 opaque:  side 1 volume 1, side 2 outdoors
//   wall 2 window:  side 3 outdoors (outer), side 4 volume 1
//   wall 3 screen:  side 5 outdoors, side 6 volume 1
//   wall 4 opaque:  side 7 volume 2, side 8 ground
//   wall 5 opaque:  side 9 volume 1, side 10 volume 2
//   wall 6 opaque:  side 11 volume 2, side 12 outdoors
//   side 13 volume 2
// Volume 1 lists sides 1, 4, 6, 9 and volume 2 sides 7, 10, 11, 13, with
// factors of closed, reciprocal enclosures.
struct CaseFixture {
  testenv::TempDir root;
  fs::path project = root / "PROJECT" / "shade";
  fs::path folder = project / "case1";
  WallOpticsFile wallFile;
  FactorFile factors;
  // The different seeds give the two rooms different areas and factors, so results taken from the
  // wrong volume would not match the expected values.
  vitotest::Enclosure room1 = vitotest::makeEnclosure(4, 1);
  vitotest::Enclosure room2 = vitotest::makeEnclosure(4, 2);
  // Side numbers count from 1. The order matters: entry j of a list is row and column j of that
  // room's Enclosure, for the factors written to 5.dat as well as for the expected exchange
  // values.
  std::vector<int> list1 = {1, 4, 6, 9}, list2 = {7, 10, 11, 13};
  // Indexed by side number minus 1. A 0 stands for outdoors and -1 for the ground, so side 8
  // (index 7) holds -1.
  std::vector<int> volumeOf = {1, 0, 0, 1, 0, 1, 2, -1, 1, 2, 2, 0, 2};
  int status = -100;

  // Only fills the tables in memory and makes the folders. The input files appear with write(), so
  // a test can change wallFile or factors first.
  CaseFixture() {
    fs::create_directories(folder);
    wallFile.title = "Test case";
    wallFile.fluids = {1, 1};
    wallFile.pairs = {{3.0f, 20.0f}};
    // The insulation values exercise the cut toward zero: 2.7 gives 2, -2.7 gives -2 and 3.9 gives
    // 3. The default WallOptics in third place is the screen.
    wallFile.walls = {opaqueWall(0.9f, 0.6f, 0.85f, 0.7f, 2.7f), glazedWall(6, -2.7f), WallOptics{},
                      opaqueWall(0.88f, 0.5f, 0.9f, 0.3f, 0.0f), opaqueWall(0.9f, 0.4f, 0.9f, 0.4f, 3.9f),
                      opaqueWall(0.9f, 0.55f, 0.9f, 0.65f, 0.0f)};
    // Grid and corner counts vary from side to side, so a reader that loses its place in the
    // records shows up: side 1 has 2 grid points and 4 corners, side 3 has 1 and 3. The area set
    // here lasts only for sides in neither list, because addVolume replaces the others.
    for (int i = 1; i <= 13; ++i) {
      FactorSurface s;
      const float x = static_cast<float>(i);
      s.normalRaw = {x, 0.5f * x, -x};
      s.area = 10.0f + x;
      s.volume = volumeOf[i - 1];
      s.origin = {x, 2 * x, 3 * x};
      s.axes = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0.01f * x}}};
      for (int n = 0; n < 1 + i % 3; ++n) s.grid.push_back({x + n, 0.5f * n});
      for (int p = 0; p < 3 + i % 2; ++p) s.corners.push_back({x * p, 1.0f + p, 0.0f});
      s.gridPointArea = s.area / static_cast<float>(s.grid.size());
      factors.surfaces.push_back(s);
    }
    // Must follow the loop above, since addVolume writes into the surfaces already stored. The
    // offset 16 of the second room is the 4 x 4 factors of the first that come before it.
    addVolume(room1, list1, 0);
    addVolume(room2, list2, 16);
    // Has 14 entries so that the side number itself is the index. Sides in neither list keep 0:
    // side 9 gets 4, side 2 stays 0.
    std::vector<int> position(14, 0);
    for (auto* list : {&list1, &list2})
      for (std::size_t j = 0; j < list->size(); ++j) position[(*list)[j]] = static_cast<int>(j + 1);
    for (int i = 1; i <= 13; ++i) factors.surfaces[i - 1].volumePosition = position[i];
  }

  void addVolume(const vitotest::Enclosure& e, const std::vector<int>& list, int offset) {
    FactorVolume v;
    v.centre = {1.0f, 2.0f, 3.0f + offset};
    v.volume = 500.0f + offset;
    v.offset = offset;
    v.surfaces.assign(list.begin(), list.end());
    v.factors = e.factorsFloat();
    // The areas have to be those the factors were built from, otherwise G(J,K) A(K) = G(K,J) A(J)
    // no longer holds and the expected values do not apply.
    for (std::size_t j = 0; j < list.size(); ++j)
      factors.surfaces[static_cast<std::size_t>(list[j] - 1)].area = static_cast<float>(e.area[j]);
    factors.volumes.push_back(v);
  }

  // Can be called again on the same folder: it puts the status back to " 0" and replaces the input
  // files, but leaves earlier results alone. With with5 false, 5.dat is simply not written, so one
  // from an earlier call would remain.
  void write(bool with5 = true) {
    testenv::writeRaw(folder / "ECM.Dat", " 0      Start\r\n");
    testenv::writeRaw(folder / "DAT1.DAT", "Test case\r\n   1.00   6.00\r\n");
    // The library belongs to the project folder, one level above the case folder that holds the
    // other files.
    testenv::writeRaw(project / "wndw.lib", kLibrary);
    fortio::Units units;
    units.open(30, folder / "2.dat", fortio::Status::Replace);
    write_wall_optics_file(units, 30, wallFile);
    if (with5) {
      units.open(31, folder / "5.dat", fortio::Status::Replace, fortio::Access::Sequential,
                 fortio::Form::Unformatted);
      writ5(units, 31, factors);
    }
    units.closeAll();
  }

  // Runs the engine in this process on the case folder, passed with a closing slash. The clock is
  // replaced by a zeroed time, so the output does not depend on when the test runs.
  int run() {
    EngineRun run("Vito", {"vito", folder.string() + "/"});
    run.localClock = [] { return std::tm{}; };
    status = runEngine(run, vito::run_vito);
    return status;
  }

  std::string ecm() const { return testenv::readRaw(folder / "ECM.Dat"); }
  std::string listing() const { return testenv::readRaw(folder / "Vito.lis"); }

  // Reads the raw records to the end of the file without interpreting them, so a test can check
  // how many were written.
  std::vector<std::string> records(const char* name) const {
    fortio::Units units;
    units.open(40, folder / name, fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
    std::vector<std::string> r;
    while (auto rec = units.readBinary(40)) r.push_back(*rec);
    return r;
  }
  ExchangeFile exchange() const {
    fortio::Units units;
    units.open(40, folder / "6.dat", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
    return read_exchange_file(units, 40);
  }
  SideGeometryFile geometry() const {
    fortio::Units units;
    units.open(40, folder / "7.dat", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
    return read_side_geometry_file(units, 40);
  }

  // The window's diffuse values as the window model gives them.
  DiffuseOptics windowOptics() {
    // Needs write() first, which creates wndw.lib. The values come from the engine's own window
    // model, so the tests built on them check where the optics end up, not whether the model is
    // right.
    EngineRun run("Vito", {"vito"});
    auto tables = make_glazing_tables();
    read_window_library(run, *tables, 50, (project / "wndw.lib").string());
    return window_type_optics(*tables, 1);
  }
};

// Moves on by one character after each hit, so overlapping occurrences count too: "aa" is found
// twice in "aaa". An empty part must not be passed.
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The expected optics of side s (from 1) of the fixture.
struct Optics {
  // Absorptance and transmittance for visible light, then the same pair for long waves. What
  // remains up to 1 is the reflectance, so a side left at zero reflects everything.
  double av = 0, tv = 0, air = 0, tir = 0;
};

TEST(VitoRun, WritesBothFilesFromTheCaseTables) {
  CaseFixture c;
  c.write();
  ASSERT_EQ(c.run(), 0) << c.listing();
  EXPECT_EQ(c.ecm().substr(0, 2), " 0");
  EXPECT_NE(c.ecm().find("Vito"), std::string::npos);
  const std::string lis = c.listing();
  EXPECT_NE(lis.find("Vito"), std::string::npos);
  EXPECT_EQ(count(lis, "        THE TENSOR MATRICES ARE UNITARY"), 2);
  EXPECT_EQ(count(lis, " ARRAY OF INFRARED ILLUMINATION TENSORS"), 2);

  const DiffuseOptics win = c.windowOptics();
  // Makes sure the window really lets light through; with a transmittance near zero the checks on
  // tv would prove little.
  ASSERT_GT(win.td, 0.5f);
  // Indexed by side number, entry 0 unused. Sides 5, 6 and 13 are left at zero on purpose of the
  // expected result: the screen and the side without wall absorb nothing and reflect all.
  std::vector<Optics> o(14);
  o[1] = {0.6, 0, 0.9, 0};
  o[2] = {0.7, 0, 0.85, 0};
  // Side 3 is the outer, odd side of the window and takes the front reflectance and outer
  // emissivity; side 4 takes the back and inner ones. The subtraction is done in float before
  // widening, so it rounds as single precision does.
  o[3] = {double(1.0f - win.td - win.rd_front), win.td, win.emit_out, 0};
  o[4] = {double(1.0f - win.td - win.rd_back), win.td, win.emit_in, 0};
  o[7] = {0.5, 0, 0.88, 0};
  o[8] = {0.3, 0, 0.9, 0};
  o[9] = {0.4, 0, 0.9, 0};
  o[10] = {0.4, 0, 0.9, 0};
  o[11] = {0.55, 0, 0.9, 0};
  o[12] = {0.65, 0, 0.9, 0};

  // 7.dat: every side and wall, the window's optics, IBEAD toward zero.
  const auto g = c.geometry();
  EXPECT_EQ(g.title, "Test case ");
  ASSERT_EQ(g.body.sides.size(), 13u);
  for (std::size_t i = 0; i < 13; ++i) {
    const auto& from = c.factors.surfaces[i];
    const auto& s = g.body.sides[i];
    EXPECT_EQ(s.ivol, from.volume);
    EXPECT_EQ(s.area, from.area);
    EXPECT_EQ(s.a, from.normalRaw[0]);
    EXPECT_EQ(s.darea, from.gridPointArea);
    EXPECT_EQ(s.axes, from.axes);
    EXPECT_EQ(s.origin, from.origin);
    EXPECT_EQ(s.grid, from.grid);
    EXPECT_EQ(s.corners, from.corners);
  }
  EXPECT_EQ(g.body.nv, 2);
  ASSERT_EQ(g.body.walls.size(), 6u);
  const std::vector<int> ibead = {2, -2, 0, 0, 3, 0};
  for (std::size_t w = 0; w < 6; ++w) {
    EXPECT_EQ(g.body.walls[w].imat, c.wallFile.walls[w].wall.imat);
    EXPECT_EQ(g.body.walls[w].ibead, ibead[w]) << "wall " << w + 1;
  }
  EXPECT_EQ(g.body.walls[1].iwitp, 1);
  EXPECT_FLOAT_EQ(g.body.walls[1].height, 1.5f);
  EXPECT_FLOAT_EQ(g.body.walls[1].optics.av[0], float(o[3].av));
  EXPECT_FLOAT_EQ(g.body.walls[1].optics.av[1], float(o[4].av));
  EXPECT_FLOAT_EQ(g.body.walls[1].optics.tv[1], win.td);
  EXPECT_FLOAT_EQ(g.body.walls[1].optics.air[0], win.emit_out);
  EXPECT_EQ(g.body.walls[1].optics.tir[0], 0.0f);
  // Only the window carries an optics record.
  EXPECT_EQ(c.records("7.dat").size(), 1u + 1 + 13 * 3 + 1 + 13 + 6 + 1);

  // 6.dat: the head of 2.dat, the screen and the last side dropped.
  const auto x = c.exchange();
  EXPECT_EQ(x.header.fluid, (std::vector<std::int32_t>{1, 1}));
  ASSERT_EQ(x.header.connections.size(), 1u);
  EXPECT_FLOAT_EQ(x.header.connections[0].area, 20.0f);
  // Old side numbers in their new order; the place in this list is the new number, so old side 7
  // becomes 5. ivcr counts the kept sides within each volume code, outdoors and ground included:
  // sides 2, 3 and 12 are outdoors and get 1, 2 and 3, while side 8 is the only ground side and
  // gets 1.
  const std::vector<int> kept = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
  const std::vector<int> ivcr = {1, 1, 2, 2, 1, 1, 3, 2, 3, 3};
  ASSERT_EQ(x.body.sides.size(), kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(x.body.sides[k].ivol, c.volumeOf[kept[k] - 1]) << k + 1;
    EXPECT_EQ(x.body.sides[k].ivcr, ivcr[k]) << k + 1;
  }
  EXPECT_EQ(x.body.time_step, 1.0f);
  ASSERT_EQ(x.body.volumes.size(), 2u);
  // These are new numbers: old sides 1, 4, 9 have become 1, 4, 7, and old sides 7, 10, 11 have
  // become 5, 8, 9. The offset ncu is still 16, as in 5.dat, although only three sides of each
  // volume are kept.
  EXPECT_EQ(x.body.volumes[0].sides, (std::vector<std::int32_t>{1, 4, 7}));
  EXPECT_EQ(x.body.volumes[1].sides, (std::vector<std::int32_t>{5, 8, 9}));
  EXPECT_EQ(x.body.volumes[1].ncu, 16);
  EXPECT_EQ(x.body.volumes[1].volume, 516.0f);

  // The exchange values of the kept pairs against the inter-reflections
  // summed in double precision over all four sides of each volume (the
  // screen's and the wall-less side's reflections included).
  const vitotest::Enclosure* rooms[2] = {&c.room1, &c.room2};
  const std::vector<int>* lists[2] = {&c.list1, &c.list2};
  for (int v = 0; v < 2; ++v) {
    const auto& e = *rooms[v];
    const auto& list = *lists[v];
    std::vector<double> rhoV(4), rhoI(4);
    for (int j = 0; j < 4; ++j) {
      const Optics& s = o[list[j]];
      rhoV[j] = 1.0 - s.av - s.tv;
      rhoI[j] = 1.0 - s.air - s.tir;
    }
    const auto hv = vitotest::arrivalByBounces(4, e.factors, rhoV);
    const auto hi = vitotest::arrivalByBounces(4, e.factors, rhoI);
    // Places in the four-side list, from 0, of the sides that reach 6.dat: 0, 1, 3 for volume 1
    // and 0, 1, 2 for volume 2. Dropping comes after the reflections are summed, since the dropped
    // sides still send power back to the others.
    std::vector<int> keptPositions;
    for (int j = 0; j < 4; ++j)
      if (list[j] != 6 && list[j] != 13) keptPositions.push_back(j);
    const auto& vol = x.body.volumes[v];
    // Three kept sides give 3 x 4 / 2 = 6 values: the pairs with J <= K, diagonal included. The
    // other half follows from reciprocity.
    ASSERT_EQ(vol.visible.size(), 6u);
    for (std::size_t a = 0; a < 3; ++a)
      for (std::size_t b = a; b < 3; ++b) {
        const int j = keptPositions[a], k = keptPositions[b];
        const double visible = e.area[k] * hv[j * 4 + k];  // = AR(J) VLUM(J,K)
        // The arriving share is weighted by the emissivities of both sides and by sigma, whereas
        // the visible value carries no optics of the two end sides.
        const double longwave = o[list[k]].air * o[list[j]].air * kSigma * e.area[k] * hi[j * 4 + k];
        const int pj = static_cast<int>(a) + 1, pk = static_cast<int>(b) + 1;
        // The relative part allows for single-precision results; the small absolute part keeps the
        // tolerance from vanishing with the value. The long-wave floor is far lower because sigma
        // makes those values tiny.
        EXPECT_NEAR(vol.visible_at(pj, pk), visible, 2e-6 * visible + 1e-7) << v << ":" << j << "," << k;
        EXPECT_NEAR(vol.longwave_at(pj, pk), longwave, 2e-6 * longwave + 1e-15) << v << ":" << j << "," << k;
      }
  }

  // Kept walls 1, 2, 4, 5, 6 with the geometry of their odd sides.
  ASSERT_EQ(x.body.walls.size(), 5u);
  const std::vector<int> keptWalls = {1, 2, 4, 5, 6};
  for (std::size_t w = 0; w < 5; ++w) {
    // Wall w has sides 2w - 1 and 2w, so its odd side is at index 2w - 2: wall 4 reads index 6,
    // which is side 7.
    const auto& odd = c.factors.surfaces[static_cast<std::size_t>(2 * keptWalls[w] - 2)];
    const auto& out = x.body.walls[w];
    EXPECT_EQ(out.area, odd.area);
    EXPECT_EQ(out.normal, odd.axes[2]);
    EXPECT_EQ(out.irufo, 0);
    EXPECT_EQ(out.irufi, 0);
    EXPECT_EQ(out.opaque, keptWalls[w] != 2);
    const Optics& so = o[2 * keptWalls[w] - 1];
    const Optics& se = o[2 * keptWalls[w]];
    EXPECT_FLOAT_EQ(out.optics.av[0], float(so.av));
    EXPECT_FLOAT_EQ(out.optics.av[1], float(se.av));
    EXPECT_FLOAT_EQ(out.optics.air[0], float(so.air));
    EXPECT_FLOAT_EQ(out.optics.air[1], float(se.air));
    EXPECT_FLOAT_EQ(out.optics.tv[0], float(so.tv));
  }
}

TEST(VitoRun, AnOpeningBetweenVolumesIsTransparentToLongWaves) {
  CaseFixture c;
  // Wall 2 becomes opaque so that wall 5, whose sides 9 and 10 join the two volumes, is the only
  // glazed wall of the case.
  c.wallFile.walls[1] = opaqueWall(0.9f, 0.5f, 0.9f, 0.5f, 0.0f);
  c.wallFile.walls[4] = glazedWall(10, 3.9f);
  c.write();
  ASSERT_EQ(c.run(), 0) << c.listing();
  const auto g = c.geometry();
  EXPECT_EQ(g.body.walls[4].imat, 10);
  EXPECT_EQ(g.body.walls[4].ibead, 0);  // code 10 does not use its insulation line
  EXPECT_EQ(g.body.walls[4].optics.tir, (std::array<float, 2>{1.0f, 1.0f}));
  const auto x = c.exchange();
  ASSERT_EQ(x.body.walls.size(), 5u);
  // Index 3 is wall 5 here but index 4 in 7.dat, because 6.dat leaves out the screen, wall 3.
  EXPECT_FALSE(x.body.walls[3].opaque);
  EXPECT_EQ(x.body.walls[3].optics.tir, (std::array<float, 2>{1.0f, 1.0f}));
  EXPECT_FALSE(x.body.walls[3].optics.air[0] == 0.0f);
  EXPECT_TRUE(x.body.walls[1].opaque);
}

// A failing check stops with its code after the failing volume's tables;
// the output files keep only their first stretch even where a complete
// earlier run had left them whole.
// A failed check stops the run after its heads were written: 6.dat and
// 7.dat keep the previous run's content.
TEST(VitoRun, FailedCheckStopsWithItsCodeAndLeavesThePreviousResults) {
  // Each case removes all absorption from volume 2 in one wave band, so its reflections never die
  // out and the shares cannot add to one. Volume 1 must still pass, which shows that the check is
  // made per volume.
  struct Case {
    const char* name;
    std::function<void(CaseFixture&)> spoil;
    int code;
  };
  const std::vector<Case> cases = {
      {"volume 2 reflects all visible light",
       [](CaseFixture& c) {
         // Covers sides 7, 9 and 11; the next line adds side 10. With side 13, which never
         // absorbs, all of volume 2 then reflects fully. Side 9 lies in volume 1, where side 1 and
         // the window still absorb.
         for (int w : {3, 4, 5}) c.wallFile.walls[static_cast<std::size_t>(w)].oddAbsorptance = 0.0f;
         c.wallFile.walls[4].evenAbsorptance = 0.0f;
       },
       303},
      {"volume 2 reflects all long waves",
       [](CaseFixture& c) {
         for (int w : {3, 4, 5}) c.wallFile.walls[static_cast<std::size_t>(w)].oddEmissivity = 0.0f;
         c.wallFile.walls[4].evenEmissivity = 0.0f;
       },
       304},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    CaseFixture c;
    c.write();
    ASSERT_EQ(c.run(), 0);
    // Taken after a good run, as the bytes that the failing run must leave unchanged.
    const std::string six = testenv::readRaw(c.folder / "6.dat"), seven = testenv::readRaw(c.folder / "7.dat");
    t.spoil(c);
    c.write();
    EXPECT_EQ(c.run(), t.code);
    EXPECT_EQ(c.ecm().substr(0, 2), "-1");
    const std::string lis = c.listing();
    // The factor tables of both volumes are printed, but only volume 1 gets the unitary line: the
    // stop comes at volume 2.
    EXPECT_EQ(count(lis, " ARRAY OF GEOMETRIC FACTORS"), 2);
    EXPECT_EQ(count(lis, "THE TENSOR MATRICES ARE UNITARY"), 1);
    EXPECT_NE(lis.find("\r\n\r\n      TENSORS FOR VOL 2 DO NOT ADD TO ONE\r\n"), std::string::npos) << lis;
    EXPECT_EQ(testenv::readRaw(c.folder / "6.dat"), six);
    EXPECT_EQ(testenv::readRaw(c.folder / "7.dat"), seven);
  }
}

TEST(VitoRun, PreviousRunNotFinishedStopsSilently) {
  CaseFixture c;
  c.write();
  // Replaces the " 0" that write() has just put there, so it has to come after that call.
  testenv::writeRaw(c.folder / "ECM.Dat", "-1        Vez\r\n");
  testenv::writeRaw(c.folder / "6.dat", "old");
  EXPECT_EQ(c.run(), kNotRunStatus);
  // The stub text is no valid 6.dat, so finding it again shows that the run did not touch the
  // file.
  EXPECT_EQ(testenv::readRaw(c.folder / "6.dat"), "old");
  EXPECT_FALSE(fs::exists(c.folder / "7.dat"));
  EXPECT_FALSE(fs::exists(c.folder / "Vito.lis"));
}

// Met after the heads were begun; in a new case neither result file is made.
TEST(VitoRun, MissingFactorFileIsAnInputErrorAfterTheHeads) {
  CaseFixture c;
  c.write(false);
  EXPECT_NE(c.run(), 0);
  EXPECT_EQ(c.ecm().substr(0, 2), "-1");
  const std::string lis = c.listing();
  EXPECT_NE(lis.find("Input error"), std::string::npos) << lis;
  EXPECT_NE(lis.find("5.dat"), std::string::npos) << lis;
  EXPECT_FALSE(fs::exists(c.folder / "6.dat"));
  EXPECT_FALSE(fs::exists(c.folder / "7.dat"));
}

TEST(VitoWalls, OpticsAndInsulationFromTheWallGroups) {
  // IBEAD is the whole part toward zero; code 10 ignores its line.
  struct Case {
    int imat;
    float insulation;
    int ibead;
  };
  // 0.999 becoming 0 rules out rounding, and -2.7 becoming -2 rules out rounding down. The last
  // case has the same 2.7 as the first but gives 0 because of its code.
  const std::vector<Case> cases = {{1, 2.7f, 2}, {1, -2.7f, -2}, {6, 0.999f, 0}, {3, -1.0f, -1}, {10, 2.7f, 0}};
  for (const auto& t : cases) {
    std::vector<WallOptics> groups = {t.imat == 1 ? opaqueWall(0.9f, 0.5f, 0.9f, 0.5f, t.insulation)
                                                  : glazedWall(t.imat, t.insulation)};
    int calls = 0;
    // The three sides make one whole wall and one side left over. The callback supplies the window
    // optics and receives the wall number counted from 1.
    const auto walls = vito::case_walls(groups, 3, [&](int w, const vito::Wall& wall) {
      ++calls;
      EXPECT_EQ(w, 1);
      EXPECT_EQ(wall.iwitp, 1);
      return DiffuseOptics{0.5f, 0.1f, 0.2f, 0.84f, 0.1f};
    });
    EXPECT_EQ(walls.walls[0].ibead, t.ibead) << t.imat << " " << t.insulation;
    // The optics are asked for once per glazed wall, not once per side, and not at all for an
    // opaque wall.
    EXPECT_EQ(calls, t.imat == 1 ? 0 : 1);
    // The last side (NS odd) belongs to no wall: all zero.
    EXPECT_EQ(walls.sides[2].av + walls.sides[2].tv + walls.sides[2].air + walls.sides[2].tir, 0.0f);
  }
  // A window whose transmittance and reflectance exceed 1: used as computed.
  vito::SideOptics odd, even;
  // The values are transmittance, front and back reflectance, outer and inner emissivity. The odd
  // side gets 1 - 0.7 - 0.4 = -0.1, which is kept and not raised to zero; the even side gets 1 -
  // 0.7 - 0.1 = 0.2.
  vito::set_glazed_optics(6, DiffuseOptics{0.7f, 0.4f, 0.1f, 0.84f, 0.2f}, odd, even);
  EXPECT_FLOAT_EQ(odd.av, 1.0f - 0.7f - 0.4f);
  EXPECT_LT(odd.av, 0.0f);
  EXPECT_FLOAT_EQ(even.av, 1.0f - 0.7f - 0.1f);
  EXPECT_EQ(odd.tv, 0.7f);
  EXPECT_EQ(odd.air, 0.84f);
  EXPECT_EQ(even.air, 0.2f);
  EXPECT_EQ(odd.tir, 0.0f);
}

TEST(VitoWalls, UnreadableMaterialCodeStopsNamingTheWall) {
  // The first wall is valid, so the message has to name wall 2, counted from 1, and not just the
  // first wall it meets.
  std::vector<WallOptics> groups = {opaqueWall(0.9f, 0.5f, 0.9f, 0.5f, 0), glazedWall(5, 0)};
  try {
    vito::case_walls(groups, 4, [](int, const vito::Wall&) { return DiffuseOptics{}; });
    FAIL() << "no stop";
  } catch (const EngineStop& s) {
    EXPECT_NE(s.message().find("2.dat: wall 2 has the material code 5"), std::string::npos) << s.message();
  }
}

}  // namespace
