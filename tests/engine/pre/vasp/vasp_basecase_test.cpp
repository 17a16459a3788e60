// VASP on the delivered base case, with its engine input written by the
// front end's own writers.
#include "engine_chain.h"
#include "enginelib/geometry_files.h"
#include "enginelib/run.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "test_env.h"
#include "vasp/vasp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(VaspBaseCase, RunsOnTheDeliveredCaseAndClosesItsRoom) {
  testenv::TempDir root;
  const auto prepared = enginecase::PrepareDeliveredCase(root.path());
  for (const auto& p : prepared.problems) ADD_FAILURE() << p;
  ASSERT_TRUE(prepared.ok());
  const auto folder = prepared.folder;
  enginecase::WriteStartStatus(folder);

  ASSERT_EQ(enginecase::RunEngineIn("Vasp", folder, vasp::run_vasp), 0) << testenv::readRaw(folder / "Vasp.lis");
  EXPECT_EQ(platform::splitLines(testenv::readRaw(folder / "ECM.Dat")), std::vector<std::string>{" 0       Vasp"});

  // The later engines' readers take every file back, in step with 1.DAT.
  fortio::Units units;
  units.open(1, folder / "1.DAT", fortio::Status::Old);
  const auto g = enginelib::read_geometry_file(units, 1);
  ASSERT_FALSE(g.surfaces.empty());
  ASSERT_EQ(g.surfaces.size() % 2, 0u);
  const int walls = static_cast<int>(g.surfaces.size() / 2);
  units.open(2, folder / "2.DAT", fortio::Status::Old);
  const auto optics = enginelib::read_wall_optics_file(units, 2, walls);
  EXPECT_EQ(units.readRecord(2), std::nullopt) << "2.DAT holds more than its walls";
  units.open(3, folder / "3.DAT", fortio::Status::Old);
  EXPECT_EQ(static_cast<int>(enginelib::read_wall_thermal_file(units, 3).walls.size()), walls);
  units.open(4, folder / "4.DAT", fortio::Status::Old);
  EXPECT_FALSE(enginelib::read_plane_echo_file(units, 4).planes.empty());

  // Every volume of the case is closed by the sides that face it: their
  // area vectors add up to nothing and, turning counter-clockwise as seen
  // from the volume, they enclose a positive volume with inward normals.
  for (int v = 1; v <= static_cast<int>(optics.fluids.size()); ++v) {
    double volume = 0, area = 0;
    std::array<double, 3> areaSum{};
    for (const auto& s : g.surfaces) {
      if (s.volume != v) continue;
      const auto& a = s.corners[0];
      for (int i = 1; i + 1 < s.cornerCount; ++i) {
        const auto& b = s.corners[static_cast<std::size_t>(i)];
        const auto& c = s.corners[static_cast<std::size_t>(i + 1)];
        const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const std::array<double, 3> n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        for (int k = 0; k < 3; ++k) areaSum[k] += 0.5 * n[k];
        area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        volume += (a[0] * n[0] + a[1] * n[1] + a[2] * n[2]) / 6.0;
      }
    }
    ASSERT_GT(area, 0.0) << "volume " << v;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(areaSum[k] / area, 0.0, 1e-3) << "volume " << v << " axis " << k;
    EXPECT_LT(volume, 0.0) << "volume " << v;
  }

  const std::string lis = testenv::readRaw(folder / "Vasp.lis");
  EXPECT_NE(lis.find("S P E C I A L   I N F O R M A T I O N"), std::string::npos);
  const auto comfort = platform::splitLines(testenv::readRaw(folder / "Kmfrtbas.DAT"));
  ASSERT_GE(comfort.size(), 3u);
  EXPECT_EQ(comfort.front(), "C***VASP-S");
  EXPECT_EQ(comfort.back(), "C***VASP-E");
}

}  // namespace
