// VITO on the delivered base case, after VASP and VEZ have run on it.
#include "engine_chain.h"
#include "enginelib/factor_file.h"
#include "enginelib/illumination_files.h"
#include "enginelib/run.h"
#include "test_env.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace enginelib;

namespace {

TEST(VitoBaseCase, RunsAfterVaspAndVezAndItsFilesAgreeWithTheirInput) {
  testenv::TempDir root;
  const auto prepared = enginecase::PrepareDeliveredCase(root.path());
  for (const auto& p : prepared.problems) ADD_FAILURE() << p;
  const fs::path folder = prepared.folder;
  enginecase::WriteStartStatus(folder);
  ASSERT_EQ(enginecase::RunEngineIn("Vasp", folder, vasp::run_vasp), 0) << testenv::readRaw(folder / "Vasp.lis");
  ASSERT_EQ(enginecase::RunEngineIn("Vez", folder, vez::run_vez), 0) << testenv::readRaw(folder / "Vez.lis");
  ASSERT_EQ(enginecase::RunEngineIn("Vito", folder, vito::run_vito), 0) << testenv::readRaw(folder / "Vito.lis");
  EXPECT_EQ(testenv::readRaw(folder / "ECM.Dat").substr(0, 2), " 0");

  const FactorFile factors = read_factor_file(folder / "5.dat");
  fortio::Units units;
  units.open(40, folder / "7.dat", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  const auto seven = read_side_geometry_file(units, 40);
  units.open(41, folder / "6.dat", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  const auto six = read_exchange_file(units, 41);

  // 7.dat carries every side of 5.dat and every wall.
  ASSERT_EQ(seven.body.sides.size(), factors.surfaces.size());
  ASSERT_GT(seven.body.sides.size(), 0u);
  EXPECT_EQ(seven.body.walls.size(), factors.surfaces.size() / 2);
  EXPECT_EQ(static_cast<std::size_t>(seven.body.nv), factors.volumes.size());
  for (std::size_t i = 0; i < factors.surfaces.size(); ++i) {
    EXPECT_EQ(seven.body.sides[i].area, factors.surfaces[i].area);
    EXPECT_EQ(seven.body.sides[i].corners, factors.surfaces[i].corners);
  }

  // 6.dat keeps the sides of the walls that are not screens, in side order.
  std::size_t keptWalls = 0;
  for (const auto& w : seven.body.walls) keptWalls += w.imat != 0 ? 1 : 0;
  EXPECT_EQ(six.body.sides.size(), 2 * keptWalls);
  EXPECT_EQ(six.body.walls.size(), keptWalls);
  EXPECT_EQ(six.body.volumes.size(), factors.volumes.size());
  EXPECT_EQ(six.header.fluid.size(), six.body.volumes.size());

  const std::string lis = testenv::readRaw(folder / "Vito.lis");
  EXPECT_NE(lis.find("THE TENSOR MATRICES ARE UNITARY"), std::string::npos);

  // The exchange values VAK reads still conserve energy: of what leaves a
  // kept side K, the kept sides absorb or let through all (the screens
  // absorb nothing), so sum_J (AV + TV)(J) x visible(J,K) / AR(K) = 1, and
  // the same for the long-wave values divided by AIR(J) AIR(K) sigma AR(K).
  std::vector<float> area, av, tv, air, tir;
  for (std::size_t w = 0; w < seven.body.walls.size(); ++w) {
    if (seven.body.walls[w].imat == 0) continue;
    for (std::size_t k = 0; k < 2; ++k) area.push_back(seven.body.sides[2 * w + k].area);
  }
  for (const auto& w : six.body.walls)
    for (std::size_t k = 0; k < 2; ++k) {
      av.push_back(w.optics.av[k]);
      tv.push_back(w.optics.tv[k]);
      air.push_back(w.optics.air[k]);
      tir.push_back(w.optics.tir[k]);
    }
  ASSERT_EQ(area.size(), six.body.sides.size());
  int checked = 0;
  for (const auto& v : six.body.volumes) {
    const int n = static_cast<int>(v.sides.size());
    for (int k = 1; k <= n; ++k) {
      const std::size_t sk = static_cast<std::size_t>(v.sides[static_cast<std::size_t>(k - 1)] - 1);
      double visible = 0.0, longwave = 0.0;
      for (int j = 1; j <= n; ++j) {
        const std::size_t sj = static_cast<std::size_t>(v.sides[static_cast<std::size_t>(j - 1)] - 1);
        visible += (double(av[sj]) + tv[sj]) * v.visible_at(j, k) / area[sk];
        ASSERT_GT(air[sj], 0.0f);
        longwave += (double(air[sj]) + tir[sj]) / air[sj] * v.longwave_at(j, k) / (double(air[sk]) * 1.714e-9 * area[sk]);
      }
      // Pairs J > K are read from (K, J): reciprocity, which VEZ meets
      // within 1e-4, stands in for the element not written.
      EXPECT_NEAR(visible, 1.0, 1e-4) << "side " << sk + 1;
      EXPECT_NEAR(longwave, 1.0, 1e-4) << "side " << sk + 1;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
