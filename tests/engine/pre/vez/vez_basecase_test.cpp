// VEZ on the delivered base case, after VASP has written its 1.DAT.
#include "engine_chain.h"
#include "enginelib/factor_file.h"
#include "enginelib/run.h"
#include "test_env.h"
#include "vasp/vasp.h"
#include "vez/vez.h"

#include <gtest/gtest.h>

#include <cmath>

using enginecase::RunEngineIn;

TEST(VezBaseCase, FactorsOfTheDeliveredRoom) {
  testenv::TempDir root;
  const auto prepared = enginecase::PrepareDeliveredCase(root.path());
  ASSERT_TRUE(prepared.ok()) << prepared.problems.front();
  // The calculation form's start record before the chain.
  enginecase::WriteStartStatus(prepared.folder);
  ASSERT_EQ(RunEngineIn("Vasp", prepared.folder, vasp::run_vasp), 0) << testenv::readRaw(prepared.folder / "Vasp.lis");
  ASSERT_EQ(RunEngineIn("Vez", prepared.folder, vez::run_vez), 0) << testenv::readRaw(prepared.folder / "Vez.lis");
  EXPECT_EQ(testenv::readRaw(prepared.folder / "ECM.Dat"), " 0        Vez\r\n");

  const auto f = enginelib::read_factor_file(prepared.folder / "5.DAT");
  ASSERT_FALSE(f.volumes.empty());
  const auto& room = f.volumes[0];
  ASSERT_GE(room.count(), 6u);
  // The room is 4.5 m deep, 2.5 m wide and 2.7 m high.
  const float ft = 3.2808f;
  EXPECT_NEAR(room.volume, 4.5f * 2.5f * 2.7f * ft * ft * ft, 1.0f);
  const std::size_t n = room.count();
  for (std::size_t c = 1; c <= n; ++c) {
    double sum = 0;
    for (std::size_t r = 1; r <= n; ++r) sum += room.factor(r, c);
    EXPECT_NEAR(sum, 1.0, 1e-5) << "column " << c;
    EXPECT_EQ(room.factor(c, c), 0.0f);
    const float ac = f.surfaces[room.surfaces[c - 1] - 1].area;
    for (std::size_t r = 1; r <= n; ++r) {
      const float ar = f.surfaces[room.surfaces[r - 1] - 1].area;
      const double a = ac * room.factor(r, c), b = ar * room.factor(c, r);
      EXPECT_NEAR(a, b, 2e-4 * std::max(a, 1e-3)) << r << "," << c;
    }
  }
  // Every surface of the room sees something, and the grid covers each.
  for (auto s : room.surfaces) {
    const auto& sf = f.surfaces[s - 1];
    EXPECT_FALSE(sf.grid.empty());
    EXPECT_NEAR(sf.gridPointArea * static_cast<float>(sf.grid.size()), sf.area, 1e-3f * sf.area);
  }
}
