/*
 * Tests the steps that prepare a model before the hourly calculation: taking over the volume
 * header, adding openings between volumes, writing the comfort records and numbering the nodes of
 * the thermal network. Each test builds a small model by hand, calls one step and checks the
 * fields or the file it leaves. The header step has to come before the openings, because it
 * creates the volumes and the pair coefficients that the openings then fill. Refused input is
 * checked through the message of the exception.
 */
#include "vak/vak.h"
#include "vak_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An engine run whose listing goes to a file in a temporary folder. The folder is declared before
// the run, so it exists when the unit is opened and outlives the run at the end.
struct Listing {
  Listing() { run.units.open(enginelib::kListingUnit, dir / "Vak.lis", fortio::Status::Replace); }
  std::vector<std::string> lines() {
    // The unit is still open while the file is read back, so its buffered lines must be written
    // out first.
    run.units.flush(enginelib::kListingUnit);
    return vaktest::readLines(dir / "Vak.lis");
  }
  testenv::TempDir dir;
  enginelib::EngineRun run{"Vak", {"vak"}};
};

// Two volumes joined by one opening (wall kind 10, area 20 ft2).
void twoVolumesWithAnOpening(vak::Model& m, float z1, float z2) {
  // The single connection has no distance and no area, so the header adds nothing of its own: any
  // coefficient or air-exchange count found later comes from the opening.
  enginelib::ExchangeHeader h;
  h.fluid = {1, 1};
  h.connections = {{0.0f, 0.0f}};
  enginelib::EngineRun run("Vak", {"vak"});
  vak::setup_exchange_header(run, m, h);
  vak::volume(m, 1).centre = {0, 0, z1};
  vak::volume(m, 2).centre = {0, 0, z2};
  m.nw = 1;
  m.ns = 2;
  m.walls.resize(2);
  m.sides.resize(3);
  vak::wall(m, 1).kind = vak::kKindOpening;
  vak::wall(m, 1).area = 20.0f;
  vak::side(m, 1).volume = 1;
  vak::side(m, 2).volume = 2;
}

// A fluid other than air, water and rocks, or a connection with a negative
// distance or area (the root of the distance is taken), is refused naming
// the record of 6.DAT it came from: records 2 to 4 hold the fluids, records
// 5 to 7 the pairs (1,2), (1,3), (2,3).
TEST(RoomSetup, VolumeHeaderValuesOutsideTheirRangeAreRefused) {
  struct Row {
    std::vector<int> fluid;
    std::vector<enginelib::ExchangeHeader::Connection> connections;
    const char* message;
  };
  // NaN compares false with every number, so a check written as "less than zero" would let it
  // pass; the last row demands that it is refused too.
  const float nan = std::nanf("");
  const Row rows[] = {
      {{1, 0, 3}, {{1, 1}, {1, 1}, {1, 1}}, "6.DAT, record 3: fluid 0 of volume 2, must be 1 (air), 2 (water) or 3 (rocks)"},
      {{1, 1, 4}, {{1, 1}, {1, 1}, {1, 1}}, "6.DAT, record 4: fluid 4 of volume 3"},
      {{1, 1, 1}, {{1, 1}, {-1, 1}, {1, 1}}, "6.DAT, record 6: connection of volumes 1 and 3: distance (ft) -1 is outside"},
      {{1, 1, 1}, {{1, 1}, {1, 1}, {1, nan}}, "6.DAT, record 7: connection of volumes 2 and 3: opening area (ft2) NaN"},
  };
  for (const Row& row : rows) {
    vak::Model m;
    enginelib::ExchangeHeader h;
    h.fluid = row.fluid;
    h.connections = row.connections;
    enginelib::EngineRun run("Vak", {"vak"});
    std::string message;
    // Either exception type may carry the refusal. If nothing is thrown, the message stays empty
    // and the search below fails.
    try {
      vak::setup_exchange_header(run, m, h);
    } catch (const enginelib::EngineStop& s) {
      message = s.message();
    } catch (const fortio::Error& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(row.message), std::string::npos) << message;
  }
}

TEST(RoomSetup, ConnectionsOfTheVolumeHeader) {
  vak::Model m;
  enginelib::ExchangeHeader h;
  h.fluid = {1, 1, 3};
  // (1,2) 10 ft apart with 4 ft2; (1,3) without area; (2,3) 1 ft with 1 ft2.
  h.connections = {{10.0f, 4.0f}, {10.0f, 0.0f}, {1.0f, 1.0f}};
  enginelib::EngineRun run("Vak", {"vak"});
  vak::setup_exchange_header(run, m, h);
  EXPECT_EQ(m.nv, 3);
  EXPECT_EQ(m.nf, 4);
  EXPECT_EQ(vak::volume(m, 3).fluid, vak::kRocks);
  // With four spaces the pairs of volume 1 come first, (1,2), (1,3) and (1,4), so (2,3) has index
  // 4.
  const auto k12 = vak::space_pair_index(4, 1, 2), k13 = vak::space_pair_index(4, 1, 3), k23 = vak::space_pair_index(4, 2, 3);
  EXPECT_EQ(k12, 1);
  EXPECT_EQ(k23, 4);
  EXPECT_NEAR(m.exchangeCoefficient[k12], 4.0f * 0.00054f * std::sqrt(2.0f * 4.1472e8f * 10.0f), 1e-3);
  EXPECT_EQ(m.connected[k12], 1.0f);
  // Without area the pair gets neither a coefficient nor the connected mark, although its distance
  // is 10 ft.
  EXPECT_EQ(m.exchangeCoefficient[k13], 0.0f);
  EXPECT_EQ(m.connected[k13], 0.0f);
  EXPECT_EQ(m.connected[k23], 1.0f);
  // The whole parts of 196.7 and 15.6 make the air-exchange count.
  EXPECT_EQ(m.airExchange, 196 + 15);
}

TEST(RoomSetup, AnOpeningBetweenVolumesAtTheSameHeightCountsWithCoefficientZero) {
  Listing l;
  vak::Model m;
  twoVolumesWithAnOpening(m, 5.0f, 5.0f);
  EXPECT_EQ(m.airExchange, 0);
  vak::setup_openings(l.run, m);
  // The height difference is 0 and so is the coefficient, yet the count rises from 0 to 1, so the
  // opening still registers as an air exchange.
  EXPECT_EQ(m.airExchange, 1);
  EXPECT_EQ(m.exchangeCoefficient[1], 0.0f);
  EXPECT_EQ(l.lines(), std::vector<std::string>{" I  1 IVOL(  1)=1 IVOL(  2)=2 ADV( 1)=     0.000"});
}

TEST(RoomSetup, AnOpeningBetweenLevelsGetsItsBuoyancyCoefficient) {
  Listing l;
  vak::Model m;
  twoVolumesWithAnOpening(m, 4.0f, 13.0f);
  vak::setup_openings(l.run, m);
  // The levels are 13 - 4 = 9 ft apart, so the root is 86400 and the coefficient 0.0108 * 86400,
  // about 933.1.
  const float c = 20.0f * 0.00054f * std::sqrt(9.0f * 2.0f * 4.1472e8f);
  EXPECT_FLOAT_EQ(m.exchangeCoefficient[1], c);
  // The connected mark stays as the header set it; an opening changes only the coefficient.
  EXPECT_EQ(m.connected[1], 0.0f);
  EXPECT_EQ(l.lines()[0], " I  1 IVOL(  1)=1 IVOL(  2)=2 ADV( 1)=" + fortio::formatF(c * 0.29307f, 10, 3));
}

TEST(RoomSetup, ComfortRecordsOfTheSelectedVolumeOnly) {
  testenv::TempDir dir;
  enginelib::EngineRun run("Vak", {"vak"});
  run.units.open(vak::kKmfrtbasUnit, dir / "Kmfrtbas.DAT", fortio::Status::Replace);
  vak::Model m;
  m.nw = 2;
  m.ns = 4;
  m.walls.resize(3);
  m.sides.resize(5);
  // Wall 1 between volumes 1 and 2; wall 2 between the outdoors and volume 1.
  const int vol[5] = {0, 1, 2, 0, 1};
  for (int s = 1; s <= 4; ++s) {
    vak::side(m, s).volume = vol[s];
    vak::side(m, s).ivcr = s;
    vak::side(m, s).air = 0.9f;
    vak::side(m, s).av = 0.3f;
  }
  vak::wall(m, 1).kind = 1;
  vak::wall(m, 2).kind = 6;
  m.settings.comfortVolume = 2;
  vak::write_comfort_records(run, m);
  m.settings.comfortVolume = -2;
  vak::write_comfort_records(run, m);
  run.units.close(vak::kKmfrtbasUnit);
  // Side 2 is the only side in volume 2, hence one line from the first call. The call with -2 adds
  // none.
  EXPECT_EQ(vaktest::readLines(dir / "Kmfrtbas.DAT"),
            std::vector<std::string>{"    2    1    2    1    2    1    0.90    0.30"});
}

TEST(NodeNumbering, WallsGiveTheirNodesInOrderWithinTheLimit) {
  enginelib::EngineRun run("Vak", {"vak"});
  vak::Model m;
  m.nv = 2;
  EXPECT_EQ(vak::number_nodes(run, m), 4);  // no walls: NV + 2
  m.nw = 3;
  m.ns = 6;
  m.walls.resize(4);
  m.sides.resize(7);
  vak::wall(m, 1).kind = 1;
  vak::wall(m, 1).mu = 3;
  vak::wall(m, 2).kind = 6;
  vak::wall(m, 3).kind = 5;
  // Wall 1 takes its 3 inner nodes and 2 surfaces, nodes 3 to 7; walls 2 and 3 have surfaces only,
  // nodes 8 to 11. The last 2 are the extra nodes also counted without walls.
  EXPECT_EQ(vak::number_nodes(run, m), 2 + 5 + 2 + 2 + 2);
  EXPECT_EQ(vak::side(m, 1).node, 3);
  EXPECT_EQ(vak::side(m, 2).node, 7);
  EXPECT_EQ(vak::side(m, 3).node, 8);
  EXPECT_EQ(vak::side(m, 6).node, 11);

  m.nw = 200;
  m.ns = 400;
  m.walls.assign(201, vak::Wall{});
  m.sides.assign(401, vak::Side{});
  for (int w = 1; w <= 200; ++w) {
    vak::wall(m, w).kind = 1;
    vak::wall(m, w).mu = 8;
  }
  EXPECT_EQ(vak::number_nodes(run, m), 2 + 200 * 10 + 2);
  // Internal nodes beyond what 8.DAT allows, to pass the limit of 2410.
  for (int w = 1; w <= 200; ++w) vak::wall(m, w).mu = 11;
  // Each wall now needs 11 + 2 nodes, so the total is 2 + 200 * 13 + 2 = 2604.
  try {
    vak::number_nodes(run, m);
    // Reached only if the numbering returns normally; without it a missing refusal would pass
    // unnoticed.
    FAIL();
  } catch (const enginelib::EngineStop& s) {
    EXPECT_NE(s.message().find("the thermal network needs 2604 nodes, at most 2410"), std::string::npos) << s.message();
  }
}

}  // namespace
