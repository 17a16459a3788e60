// VORN on the delivered base case, after VASP has written its 3.DAT.
#include "engine_chain.h"
#include "enginelib/geometry_files.h"
#include "enginelib/run.h"
#include "enginelib/wall_network_file.h"
#include "test_env.h"
#include "vasp/vasp.h"
#include "vorn/vorn.h"

#include <gtest/gtest.h>

namespace {

using enginecase::RunEngineIn;

TEST(VornBaseCase, WallsOfTheDeliveredRoom) {
  testenv::TempDir root;
  const auto prepared = enginecase::PrepareDeliveredCase(root.path());
  ASSERT_TRUE(prepared.ok()) << prepared.problems.front();
  // The front end starts the chain with code 0 and "Start".
  if (!std::filesystem::exists(prepared.folder / "ECM.Dat"))
    enginecase::WriteStartStatus(prepared.folder);
  ASSERT_EQ(RunEngineIn("Vasp", prepared.folder, vasp::run_vasp), 0) << testenv::readRaw(prepared.folder / "Vasp.lis");
  ASSERT_EQ(RunEngineIn("Vorn", prepared.folder, vorn::vorn_body), 0) << testenv::readRaw(prepared.folder / "Vorn.lis");
  EXPECT_EQ(testenv::readRaw(prepared.folder / "ECM.Dat"), " 0       Vorn\r\n");

  fortio::Units units;
  // Both files stay open in the same Units, so they need different unit numbers; 3.DAT is text,
  // 8.DAT unformatted.
  units.open(20, prepared.folder / "3.DAT", fortio::Status::Old);
  const auto list = enginelib::read_wall_thermal_file(units, 20);
  units.open(21, prepared.folder / "8.DAT", fortio::Status::Old, fortio::Access::Sequential,
             fortio::Form::Unformatted);
  const auto f = enginelib::read_wall_network_file(units, 21);

  EXPECT_EQ(f.title, list.title);
  // Without this, an empty type list would let the node check at the end pass without testing
  // anything.
  ASSERT_FALSE(f.wallTypes.empty());
  std::size_t kept = 0;
  // Walls of kind 0 get no record in 8.DAT, so only the others are counted.
  for (const auto& w : list.walls) kept += w.wall.imat != 0;
  ASSERT_EQ(f.walls.size(), kept);
  std::size_t k = 0;
  for (const auto& w : list.walls) {
    if (w.wall.imat == 0) continue;
    // The index advances only for kept walls, which keeps both lists in step; after the increment,
    // k is the one-based record number shown in the messages.
    const auto& r = f.walls[k++];
    EXPECT_GT(r.uval, 0.0f) << "wall record " << k;
    EXPECT_EQ(r.iwitp, w.wall.windowType) << "wall record " << k;
    if (w.wall.imat == 1) {
      // Type numbers start at one. These are assertions because a number out of range would index
      // outside wallTypes below.
      ASSERT_GE(r.iwtyp, 1);
      ASSERT_LE(static_cast<std::size_t>(r.iwtyp), f.wallTypes.size());
      const auto& type = f.wallTypes[static_cast<std::size_t>(r.iwtyp - 1)];
      // An opaque wall whose type has no nodes is written as kind 5 instead of 1.
      EXPECT_EQ(r.imat, type.mu > 0 ? 1 : 5) << "wall record " << k;
      // The steady conductance of the type's network is the wall's U-value.
      if (type.mu > 0) {
        // The layers conduct in series, so their resistances add: two layers of conductance 4 give
        // 0.5, and the U-value must be 2.
        float resistance = 0.0f;
        for (float h : type.hc) resistance += 1.0f / h;
        EXPECT_NEAR(resistance * r.uval, 1.0f, 1e-4f) << "wall record " << k;
      }
    } else {
      EXPECT_EQ(r.imat, w.wall.imat);
      EXPECT_EQ(r.iwtyp, 0);
    }
  }
  // Every type with nodes keeps a uniform wall at its temperature.
  for (const auto& t : f.wallTypes)
    for (int i = 1; i <= t.mu; ++i) {
      // The coefficients of a node weight the temperatures that make up its new one, so they must
      // add to 1: a sum of 1.01 would turn a uniform 20 degrees into 20.2.
      float s = t.AIBN(i, 1) + t.AIBN(i, 2) + t.AIB0(i, 1) + t.AIB0(i, 2);
      for (int j = 1; j <= t.mu; ++j) s += t.AIB(i, j);
      EXPECT_NEAR(s, 1.0f, 2e-5f);
    }
}

}  // namespace
