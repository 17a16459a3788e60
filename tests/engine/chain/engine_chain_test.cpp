// The pre-processor chain on the delivered base case, as the calculation
// form runs it: VASP, VEZ, VITO, VORN and VUNA one after another on the
// front end's input, each leaving code 0 and its name in ECM.Dat, and the
// files the chain hands on to VAK readable by their readers.
#include "engine_chain.h"
#include "enginelib/fortio.h"
#include "enginelib/illumination_files.h"
#include "enginelib/insolation_file.h"
#include "enginelib/run.h"
#include "test_env.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace enginelib;

namespace {

struct Engine {
  const char* name;
  const char* listing;
  std::function<void(EngineRun&)> body;
};

TEST(EngineChain, PreProcessorsRunOnTheBaseCaseEachEndingWithCodeZero) {
  testenv::TempDir root;
  const auto prepared = enginecase::PrepareDeliveredCase(root.path());
  for (const auto& p : prepared.problems) ADD_FAILURE() << p;
  const fs::path folder = prepared.folder;
  ASSERT_EQ(testenv::readRaw(folder / "ECM.Dat").substr(0, 2), " 0");

  const std::vector<Engine> chain = {{"Vasp", "Vasp.lis", vasp::run_vasp},
                                     {"Vez", "Vez.lis", vez::run_vez},
                                     {"Vito", "Vito.lis", vito::run_vito},
                                     {"Vorn", "Vorn.lis", vorn::vorn_body},
                                     {"Vuna", "Vuna.lis", vuna::run_vuna}};
  for (const Engine& e : chain) {
    const int status = enginecase::RunEngineIn(e.name, folder, e.body);
    const std::string ecm = testenv::readRaw(folder / "ECM.Dat");
    ASSERT_EQ(status, 0) << e.name << ":\n" << testenv::readRaw(folder / e.listing);
    // " 0" and the engine's name right-aligned in ten columns.
    ASSERT_GE(ecm.size(), 13u) << e.name;
    EXPECT_EQ(ecm.substr(0, 2), " 0") << e.name;
    EXPECT_EQ(ecm.substr(3, 10), std::string(10 - std::string(e.name).size(), ' ') + e.name) << ecm;
  }

  // 9.DAT reads back with the kept sides of 6.dat, month by month, and holds
  // a sun and some insolation on its representative days.
  fortio::Units units;
  units.open(40, folder / "6.dat", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  const auto six = read_exchange_file(units, 40);
  const auto nine = read_insolation_file(folder / "9.DAT", static_cast<int>(six.body.sides.size()));
  ASSERT_EQ(static_cast<int>(nine.months.size()), nine.period.monthCount);
  ASSERT_GT(nine.period.monthCount, 0);
  int days = 0;
  double sunlit = 0.0;
  for (const auto& month : nine.months)
    for (const auto& day : month.quarters) {
      if (!day) continue;
      ++days;
      for (int h = 0; h < 24; ++h) {
        const auto& s = day->sun[static_cast<std::size_t>(h)];
        const float norm = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
        // Either the sun is down (all zero) or the vector has unit length.
        if (norm != 0.0f) {
          EXPECT_NEAR(norm, 1.0f, 1e-4f);
        }
        for (const auto& side : day->sides) sunlit += side.esun[static_cast<std::size_t>(h)];
      }
    }
  EXPECT_GT(days, 0);
  EXPECT_GT(sunlit, 0.0);
}

}  // namespace
