// The blind control of an interior venetian blind: Blind_Control.dat as the
// front end writes it, the slat angle of each hour from the profile angle on
// the window, and the blind's values in 9.DAT.
#include "vuna_fixture.h"

#include "foundation/controlfiles.h"
#include "foundation/settings.h"

#include <cmath>

namespace {

using enginelib::SideGeometry;
using vunatest::rectangle;

const vuna::Site kStockholm{0.0f, 59.35f, 18.06f, 15.0f};

class VunaBlindControl : public vunatest::VunaCase {
 protected:
  VunaBlindControl() {
    // A closed room (x -4..0, y -10..0, z 0..10 ft) whose east wall (the
    // plane y = 0, facing +y) is a window; the floor is side 4.
    const SideGeometry window = rectangle({0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, 4.0f, 10.0f, 0);
    const SideGeometry floorUp = rectangle({-4, -10, 0}, {1, 0, 0}, {0, 1, 0}, 4.0f, 10.0f, 1);
    std::vector<SideGeometry> sides = {window, vunatest::back_of(window, 1), vunatest::back_of(floorUp, -1), floorUp};
    std::vector<enginelib::WallWindowData> walls = {vunatest::wall(6, 0, 1), vunatest::wall(1)};
    for (const SideGeometry& out : {rectangle({0, -10, 0}, {0, 1, 0}, {0, 0, 1}, 10.0f, 10.0f, 0),     // south
                                    rectangle({-4, -10, 0}, {0, 0, 1}, {0, 1, 0}, 10.0f, 10.0f, 0),    // north
                                    rectangle({-4, -10, 0}, {1, 0, 0}, {0, 0, 1}, 4.0f, 10.0f, 0),     // west
                                    rectangle({-4, -10, 10}, {1, 0, 0}, {0, 1, 0}, 4.0f, 10.0f, 0)}) { // ceiling
      sides.push_back(out);
      sides.push_back(vunatest::back_of(out, 1));
      walls.push_back(vunatest::wall(1));
    }
    write7(sides, walls, 1);
    write3(kStockholm, {2001, 3, 15, 2001, 3, 15});
    // A single-pane window with an interior venetian blind (position 3) of
    // product 2005: slats at 45 degrees, 25 mm wide, 22 mm apart.
    testenv::writeRaw(folder / "WSState.dat", "1, 1, 1\r\n2, 3, 3, 2005, 0\r\n");
    testenv::writeRaw(project / "Corvane.Lib",
                      "3, 3, 2005, 1, 0, 'Test blind', 20, 45, 25, 22, 0, "
                      "0, 0, 0, 60, 40, 0, 10, 90, 0, 0, 0, 60, 40, 0, 10, 90\r\n");
  }

  // Blind_Control.dat through the front end's own record writer.
  void control(const std::string& position) {
    const std::string saved = TORVE1::CasePath;
    TORVE1::CasePath = folder.string();
    Shade::BlindControl record{position, "3", "10", "80", "-80"};
    bool found = false;
    std::string error;
    const bool ok = Shade::BlindControlRecord(Shade::BlindControlReplace, record, found, &error);
    TORVE1::CasePath = saved;
    ASSERT_TRUE(ok) << error;
  }

  enginelib::InsolationDayGroup day() const {
    const auto file = nine(12);
    EXPECT_EQ(file.months.size(), 1u);
    EXPECT_TRUE(file.months.at(0).quarters[2]);
    return *file.months.at(0).quarters[2];
  }
};

TEST_F(VunaBlindControl, TheSlatsFollowTheProfileAngleOnTheWindow) {
  control("3");
  ASSERT_EQ(testenv::readRaw(folder / "Blind_Control.dat"), "3,3,10,80,-80\r\n");
  ASSERT_EQ(run(), 0) << text("Vuna.lis");
  const auto d = day();
  EXPECT_EQ(d.blindControlState, 2);
  EXPECT_EQ(d.latestGlazedWall, 1);

  int controlled = 0, shaded = 0;
  for (int h = 0; h < 24; ++h) {
    const auto hi = static_cast<std::size_t>(h);
    const auto& s = d.sun[hi];
    if (s[2] == 0.0f) {
      EXPECT_EQ(d.slat[hi], 0.0f) << h + 1;
      continue;
    }
    // The window faces +y: the profile angle is atan(Z / |Y|) whether the
    // sun stands in front of it or behind it.
    const double p = std::atan2(double(s[2]), std::fabs(double(s[1]))) * 180.0 / 3.14159265358979;
    const double slat = std::fmin(80.0, std::fmax(-80.0, 90.0 + 10.0 - p));
    EXPECT_NEAR(d.slat[hi], slat, 1e-3) << "hour " << h + 1;
    ++controlled;
    // The window's diffuse values with the blind at that angle: front on
    // the odd side, back on the even side; the device-only fields stay 0.
    for (int side = 0; side < 2; ++side) {
      const auto& blv = d.optics[static_cast<std::size_t>(side)].blv;
      using namespace enginelib;
      for (BlindValue k : {kBlvFirstDiffuseT, kBlvFirstDiffuseR, kBlvSecondDiffuseT, kBlvSecondDiffuseR, kBlvDiffuseT,
                           kBlvDiffuseR})
        EXPECT_GT(blv[k][hi], 0.0f) << side << " " << k;
      EXPECT_EQ(blv[kBlvLayerDiffuseA][hi], 0.0f);
      EXPECT_EQ(blv[kBlvLayerLongwave][hi], 0.0f);
      EXPECT_GT(d.layers[static_cast<std::size_t>(side)].blay[0][hi], 0.0f);
    }
    float absorbed = 0.0f;
    for (const auto& a : d.layers[0].alay) absorbed += a[hi];
    EXPECT_GT(absorbed, 0.0f);
    EXPECT_GT(d.optics[0].tdir[hi], 0.0f);
    // The blind layer's long-wave transmittance, reflectance and emittance.
    EXPECT_GT(d.blindLayer[2][hi], 0.0f);
    EXPECT_NEAR(d.blindLayer[0][hi] + d.blindLayer[1][hi] + d.blindLayer[2][hi], 1.0f, 1e-4f);
    // While the sun stands in front of the window the floor gets less with
    // the blind than without it.
    const auto& floor = d.sides[3];
    if (d.keptCosine[0][hi] > 0.01f && floor.esuno[hi] > 0.0f) {
      EXPECT_LT(floor.esun[hi], floor.esuno[hi]) << "hour " << h + 1;
      ++shaded;
    }
  }
  EXPECT_GT(controlled, 8);
  EXPECT_GT(shaded, 2);
}

TEST_F(VunaBlindControl, ARecordForAnotherPositionLeavesTheWindowsBlindAlone) {
  control("1");  // an exterior blind's record
  ASSERT_EQ(run(), 0) << text("Vuna.lis");
  const auto d = day();
  EXPECT_EQ(d.blindControlState, 0);
  int shaded = 0;
  for (int h = 0; h < 24; ++h) {
    const auto hi = static_cast<std::size_t>(h);
    EXPECT_EQ(d.slat[hi], 0.0f);
    for (const auto& o : d.optics)
      for (const auto& v : o.blv) EXPECT_EQ(v[hi], 0.0f);
    for (const auto& l : d.layers)
      for (const auto& a : l.alay) EXPECT_EQ(a[hi], 0.0f);
    // The blind still stands at its own slat angle when the shading is on.
    const auto& floor = d.sides[3];
    if (d.keptCosine[0][hi] > 0.01f && floor.esuno[hi] > 0.0f) {
      EXPECT_LT(floor.esun[hi], floor.esuno[hi]);
      ++shaded;
    }
  }
  EXPECT_GT(shaded, 2);
}

}  // namespace
