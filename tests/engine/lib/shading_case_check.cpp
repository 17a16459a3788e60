// The shading module on the delivered base case: its window with frame and
// reveal, and an exterior awning recorded the way the front end records one
// (an "X" element, the device in WSState.dat, its product line in the
// project's Corvane.LIB); DAT1.DAT and Wndw.Lib written by the front end's
// writers.
#include "enginelib/blind_optics.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "enginelib/shading_geometry.h"
#include "enginelib/window_library.h"
#include "enginelib/window_state.h"
#include "engine_case.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace enginelib;
namespace fs = std::filesystem;

class BaseCaseShading : public ::testing::Test {
 protected:
  void SetUp() override {
    const enginecase::PreparedCase prepared = enginecase::PrepareDeliveredCase(tmp.path());
    ASSERT_TRUE(prepared.ok()) << prepared.problems.front();
    folder = prepared.folder.string();
    const auto problems = enginecase::AddExteriorAwning(prepared);
    ASSERT_TRUE(problems.empty()) << problems.front();
    run = std::make_unique<EngineRun>("Vak", std::vector<std::string>{"vak", folder});
    corvane_check(*run, folder);
    ASSERT_TRUE(run->product_mode);
    state = read_wsstate(*run);
    read_window_library(*run, *tables, 20, (prepared.project / "Wndw.Lib").string());
    shading_geometry(*run, geometry, ShadingInputs{&state, tables.get(), &blinds}, 6, folder);
  }

  int side_named(const std::string& name) const {
    for (int k = 1; k <= geometry.side_count; ++k)
      if (geometry.sides[static_cast<std::size_t>(k)].name.rfind(name, 0) == 0) return k;
    ADD_FAILURE() << "no side " << name;
    return 0;
  }
  float closure(int k, bool on) const {
    const ShadingSide& s = geometry.sides[static_cast<std::size_t>(k)];
    float sum = on ? (s.sky_af_on + s.ground_af_on) / s.area : (s.sky_af_off + s.ground_af_off) / s.area;
    for (const FinalPair& p : geometry.pairs)
      if (p.from == k) sum += on ? p.vf_on : p.vf_off;
    return sum;
  }

  testenv::TempDir tmp;
  std::string folder;
  std::unique_ptr<EngineRun> run;
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();
  BlindLayerTables blinds;
  WindowStateBlock state;
  ShadingGeometry geometry;
};

TEST_F(BaseCaseShading, PlatesOfTheCaseAndTheDarkAwning) {
  // 28 surfaces of the case and the awning, one plate each.
  EXPECT_EQ(geometry.side_count, 58);
  const int awning = side_named("Xawning f");
  EXPECT_EQ(geometry.sides[awning].window_ref, kRefAwning);
  EXPECT_NEAR(geometry.sides[awning].r_diffuse, 0.13f, 1e-6);  // 100 - 3 - 84 percent
  EXPECT_NEAR(geometry.sides[awning].t_beam_diffuse, 0.03f, 1e-6);
  const int window = side_named("Window f");
  EXPECT_EQ(geometry.sides[window].type_code, 6);
  EXPECT_GT(geometry.sides[window].t_diffuse, 0.3f);
  for (int plate : geometry.refs.plate) EXPECT_GT(plate, 0);  // all nine named plates found
  EXPECT_FLOAT_EQ(geometry.refs.reveal_left_height, 1.5f);
  EXPECT_FLOAT_EQ(geometry.refs.frame_left_width, 0.1f);
}

TEST_F(BaseCaseShading, ViewFactorsCloseInBothSets) {
  int sampled = 0;
  for (int k = 1; k <= geometry.side_count; ++k) {
    const ShadingSide& s = geometry.sides[static_cast<std::size_t>(k)];
    if (!s.obstructed) continue;
    ++sampled;
    EXPECT_NEAR(closure(k, true), 1.0f, 1e-4) << s.name;
  }
  EXPECT_GT(sampled, 20);
  // The window, frame and reveal sides facing the opening close in the set
  // without the awning as well: their sky and ground parts are what the
  // other named sides leave. A frame piece also glimpses the facade plates
  // beyond the reveal, which that rule does not count (a few 1e-4).
  for (const char* name : {"Window f", "WFup f", "WFdown f", "WFleft f", "WFright f", "Revup b", "Revleft b",
                           "Revdown f", "Revright f"})
    EXPECT_NEAR(closure(side_named(name), false), 1.0f, 2e-3) << name;
  // The awning hides sky from the window; removed, the window gets it back.
  const ShadingSide& w = geometry.sides[side_named("Window f")];
  EXPECT_GT(w.sky_af_off, w.sky_af_on + 0.05f * w.area);
  const int awning_back = side_named("Xawning b");
  float seen = 0.0f;
  for (const FinalPair& p : geometry.pairs)
    if (p.from == side_named("Window f") && p.to == awning_back) {
      seen = p.vf_on;
      EXPECT_EQ(p.vf_off, 0.0f);
    }
  EXPECT_GT(seen, 0.05f);
}

TEST_F(BaseCaseShading, AnHourOfExchange) {
  std::vector<float> sunlit(static_cast<std::size_t>(geometry.side_count), 0.0f);
  const int window = side_named("Window f");
  const int awning = side_named("Xawning f");
  sunlit[static_cast<std::size_t>(window - 1)] = 6.0f;
  sunlit[static_cast<std::size_t>(awning - 1)] = 14.0f;
  ShadingSolarInputs solar;
  solar.sunlit_area_ft2 = sunlit;
  solar.sky_diffuse = 40;
  solar.direct_normal = 200;
  solar.sin_altitude = 0.6f;
  solar.ground_reflectance = 0.2f;
  ShadingLongwaveInputs lw;
  lw.sunlit_area_ft2 = sunlit;
  lw.direct_normal = 200;
  lw.outdoor_temperature_f = 60;
  lw.sky_longwave = 100;
  lw.ground_longwave = 130;
  for (bool off : {false, true}) {
    solar.device_off = lw.device_off = off;
    shading_solar_balance(geometry, 12, solar);
    shading_lw_exchange(*run, geometry, 12, lw);
    const int p = assembly_position(geometry, window);
    ASSERT_GT(p, 0);
    const float diffuse = shading_diffuse_value(geometry, p);
    const SkyGroundFactors parts = shading_surface_values(geometry, p);
    EXPECT_GT(diffuse, parts.sky + parts.ground) << off;  // the reveal and awning reflect some more
    EXPECT_LT(diffuse, 40 + 0.2f * (0.6f * 200 + 40) + 200) << off;
    EXPECT_GT(shading_lw_value(geometry, p), 90.0f) << off;
    EXPECT_LT(shading_lw_value(geometry, p), 140.0f) << off;
    if (off) {
      EXPECT_EQ(geometry.sides[awning].diffuse_incident, 0.0f);
    } else {
      EXPECT_GT(geometry.sides[awning].plate_excess, 5.0f);  // a dark awning in the sun
    }
  }
}

}  // namespace
