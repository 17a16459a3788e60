#include "test_env.h"
#include "vak/vak.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vak::SolverControl;

struct Nodes {
  explicit Nodes(int n, float start) : n(n), T(n + 1, start), P1(n + 1, start), P2(n + 1, start), R(n + 1), R0(n + 1) {}
  int solve(const SolverControl& c, const std::function<void()>& pass) {
    enginelib::EngineRun run("Vak", {"vak"});
    return vak::iterate_nodes(run, c, n, T, P1, P2, R, R0, pass, {});
  }
  int n;
  std::vector<float> T, P1, P2, R, R0;
};

// Every pass halves each node's distance to 72: from 68 the passes give 70,
// 71, 71.5, so the ratio is 0.5 on two successive passes.
std::function<void()> halving(Nodes& x) {
  return [&x] {
    for (int i = 1; i <= x.n; ++i) x.T[i] = 72.0f + 0.5f * (x.T[i] - 72.0f);
  };
}

TEST(NodeSolver, TenStableRatiosAreExtrapolatedToTheLimit) {
  for (int mode : {2, 4}) {
    Nodes x(10, 68.0f);
    SolverControl c;
    c.mode = mode;
    const int passes = x.solve(c, halving(x));
    // (71.5 - 0.5 x 71.0) / (1 - 0.5) = 72.0 after the third pass; mode 4
    // checks the extrapolation with one more pass, mode 2 accepts it.
    EXPECT_EQ(passes, mode == 2 ? 3 : 4) << "mode " << mode;
    for (int i = 1; i <= 10; ++i) EXPECT_FLOAT_EQ(x.T[i], 72.0f);
  }
}

TEST(NodeSolver, FewerThanTenNodesNeverExtrapolate) {
  Nodes x(9, 68.0f);
  SolverControl c;
  const int passes = x.solve(c, halving(x));
  // Halving from 4 F away: 70, 71, 71.5, 71.75 (a step of 0.25 F is within
  // the tolerance), not the extrapolated 72.
  EXPECT_EQ(passes, 4);
  EXPECT_FLOAT_EQ(x.T[1], 71.75f);
}

TEST(NodeSolver, OneMovingNodeAnywhereKeepsTheStepGoing) {
  // Eleven nodes: the first, middle and last of the groups the check takes
  // together and the ones after them. Only the named node moves (halving
  // its distance to 72 F), so it alone must keep the passes going.
  for (int moving : {1, 4, 5, 8, 9, 10, 11}) {
    Nodes x(11, 68.0f);
    SolverControl c;
    const int passes = x.solve(c, [&] { x.T[moving] = 72.0f + 0.5f * (x.T[moving] - 72.0f); });
    EXPECT_EQ(passes, 4) << "node " << moving;
    EXPECT_FLOAT_EQ(x.T[moving], 71.75f) << "node " << moving;
    for (int i = 1; i <= 11; ++i) {
      if (i != moving) {
        EXPECT_EQ(x.T[i], 68.0f) << "node " << i << " beside " << moving;
      }
    }
  }
}

TEST(NodeSolver, AFirstPassWithoutChangeEndsTheStep) {
  Nodes x(12, 72.0f);
  int calls = 0;
  SolverControl c;
  EXPECT_EQ(x.solve(c, [&] { ++calls; }), 1);
  EXPECT_EQ(calls, 1);
}

TEST(NodeSolver, ExtrapolationAcceptedInModeTwoEvenWhenItMovesFar) {
  // Each pass doubles the nodes whatever the extrapolation did: ratio 2 is
  // stable at once, the limit estimate is 0.
  Nodes x(10, 1.0f);
  int pass = 0;
  auto doubling = [&] {
    ++pass;
    for (int i = 1; i <= 10; ++i) x.T[i] = std::ldexp(1.0f, pass);
  };
  SolverControl c;
  c.mode = 2;
  EXPECT_EQ(x.solve(c, doubling), 3);
  EXPECT_FLOAT_EQ(x.T[1], 0.0f);
}

TEST(NodeSolver, ExtrapolationAfterFiftyPassesStopsTheRun) {
  Nodes x(10, 1.0f);
  int pass = 0;
  auto doubling = [&] {
    ++pass;
    for (int i = 1; i <= 10; ++i) x.T[i] = std::ldexp(1.0f, pass % 60);
  };
  SolverControl c;
  c.mode = 4;
  try {
    x.solve(c, doubling);
    FAIL() << "no stop";
  } catch (const enginelib::EngineStop& s) {
    const std::string m = s.message();
    EXPECT_EQ(m.find(" *ERROR( RCSOLN ) : Max iterations exceeded  50 "), 0u) << m;
    EXPECT_NE(m.find("\n                   Program AK will stop "), std::string::npos) << m;
    EXPECT_GT(pass, 50);
  }
}

// The stop names the climate records of the day being simulated: the last
// 24 records read from the climate file.
TEST(NodeSolver, TheStopNamesTheClimateRecordsOfTheDay) {
  testenv::TempDir dir;
  const auto climate = dir.path() / "Site.cli";
  std::string text;
  for (int i = 1; i <= 48; ++i) text += "2021 1 1 " + std::to_string(i) + " 0 0 0 0 0\r\n";
  testenv::writeRaw(climate, text);
  enginelib::EngineRun run("Vak", {"vak"});
  run.units.open(vak::kClimateUnit, climate, fortio::Status::Old);
  for (int i = 0; i < 48; ++i) run.units.readRecord(vak::kClimateUnit);
  Nodes x(9, 1.0f);
  SolverControl c;
  c.passLimit = 20;
  try {
    vak::iterate_nodes(run, c, x.n, x.T, x.P1, x.P2, x.R, x.R0, [&] { for (int i = 1; i <= 9; ++i) x.T[i] += 1.0f; }, {});
    FAIL() << "no stop";
  } catch (const enginelib::EngineStop& s) {
    EXPECT_NE(s.message().find(climate.string() + ", lines 25-48 did not settle"), std::string::npos) << s.message();
  }
}

// A stop of a window's heat balance names where its values come from: the
// window type in the window library and the hour's record of the climate
// file (here a device position the type's panes cannot hold).
TEST(WallPass, AStopOfTheWindowBalanceNamesTheLibraryAndTheClimateLine) {
  testenv::TempDir dir;
  const auto climate = dir.path() / "Site.cli";
  std::string text;
  for (int i = 1; i <= 48; ++i) text += "2021 1 1 1 0 0 0 0 0\r\n";
  testenv::writeRaw(climate, text);
  enginelib::EngineRun run("Vak", {"vak"});
  run.units.open(vak::kClimateUnit, climate, fortio::Status::Old);
  for (int i = 0; i < 48; ++i) run.units.readRecord(vak::kClimateUnit);

  vak::Model m;
  m.nw = 1;
  m.walls.assign(2, vak::Wall{});
  m.walls[1].kind = 2;  // a window between the outdoors on both sides
  m.walls[1].area = 10.0f;
  m.sides.assign(3, vak::Side{});
  m.sides[1].node = 1;
  m.sides[2].node = 2;
  m.nodeCount = 2;
  m.T.assign(5, 60.0f);
  m.hour = 5;
  m.tables->library_path = (dir.path() / "Wndw.Lib").string();
  m.tables->window_type_count = 1;
  m.tables->window_types[1].type_name = "single";
  m.tables->window_types[1].layer_count = 1;
  m.registry.window_count = 1;
  m.registry.window(1).window_id = 1;
  m.registry.window(1).window_type = 1;
  m.registry.window(1).device_position = 3;
  m.registry.device_layers_on = 1;
  try {
    vak::wall_pass(run, m);
    FAIL() << "no stop";
  } catch (const enginelib::EngineStop& s) {
    const std::string& message = s.message();
    EXPECT_EQ(message.find(" Window 1 heat balance: device position 3 for 1 panes"), 0u) << message;
    EXPECT_NE(message.find("\n The window's values come from window type 1 (single) of " + m.tables->library_path +
                           " and hour 5 of the day read from " + climate.string() + ", line 29"),
              std::string::npos)
        << message;
  }
}

TEST(NodeSolver, AStepThatNeverSettlesIsBoundedToo) {
  // Nine nodes never extrapolate; a diverging pass would run forever.
  Nodes x(9, 1.0f);
  SolverControl c;
  c.passLimit = 200;
  EXPECT_THROW(x.solve(c, [&] { for (int i = 1; i <= 9; ++i) x.T[i] += 1.0f; }), enginelib::EngineStop);
}

}  // namespace
