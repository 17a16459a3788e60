// An exterior shading device in a product run: the device surfaces that
// the shading module reads from DAT1.DAT pass the sun to the window behind
// them by their direct transmittance with the shading active, and fully
// with it inactive.
#include "vuna_fixture.h"

#include <cmath>

namespace {

using enginelib::SideGeometry;
using vunatest::rectangle;

const vuna::Site kStockholm{0.0f, 59.35f, 18.06f, 15.0f};

// DAT1.DAT in the front end's layout with a window and a device plate in
// front of it (type code 0, the product's id as its reference); line 2
// holds the product values from column 15 on, so the run is a product run.
std::string f(double v, int width) { return fortio::formatF(v, width, 2); }

std::string plane(const std::string& name, double x, double y, double z, int front, int back) {
  std::string n = name;
  n.resize(10, ' ');
  return n + f(1, 10) + f(90, 10) + f(0, 10) + f(x, 10) + f(y, 10) + f(z, 10) + f(front, 5) + f(back, 5);
}

std::string dat1_with_device() {
  return vunatest::lines({
      "Test case",
      "   1.00   2.00  19  90",
      "   1.00",
      plane("Window", 0.0, 0.0, 0.6, 0, 1),
      f(1.2, 7) + f(1.2, 7) + f(0, 7) + f(0, 7) + f(0, 7) + f(0, 7) + f(6, 5) + f(1, 5) + f(0.7, 5) + f(0.7, 5) +
          f(0, 5),
      "1",
      plane("Screen", 0.5, -0.5, 0.3, 0, 0),
      f(2.2, 7) + f(2.0, 7) + f(0, 7) + f(0, 7) + f(0, 7) + f(0, 7) + f(0, 5) + fortio::formatF(2001, 5, 0) +
          f(0.6, 5) + f(0, 5) + f(0, 5),
  });
}

class VunaDevice : public vunatest::VunaCase {
 protected:
  VunaDevice() {
    testenv::writeRaw(folder / "DAT1.DAT", dat1_with_device());
    // The same two walls in 7.dat (feet): the window in the plane x = 0,
    // the device 2 ft in front of it and larger than any of its shadows.
    const SideGeometry window = rectangle({0, 0, 2}, {0, 1, 0}, {0, 0, 1}, 4.0f, 4.0f, 0);
    const SideGeometry device = rectangle({2, -40, 0}, {0, 1, 0}, {0, 0, 1}, 84.0f, 40.0f, 0);
    write7({window, vunatest::back_of(window, 1), device, vunatest::back_of(device, 0)},
           {vunatest::wall(6, 0, 1), vunatest::wall(0)}, 1);
    write3(kStockholm, {2001, 6, 22, 2001, 6, 22});
  }
  void device(const std::string& wsRecord, const std::string& product) {
    testenv::writeRaw(folder / "WSState.dat", "1, 1, 1\r\n" + wsRecord + "\r\n");
    testenv::writeRaw(project / "Corvane.Lib", product + "\r\n");
  }
};

TEST_F(VunaDevice, AScreenPassesItsOpenAreaAndAnAwningNothingWhileInUse) {
  struct Row {
    const char* what;
    std::string ws, product;
    float ton;     // the device plate's direct transmittance with the shading active
    bool cosdev;   // the device's optics are looked up, its cosine kept
  };
  const Row rows[] = {
      // An exterior screen (kind 5): its first geometry value, 10 %, is the
      // open area that lets the beam through.
      {"screen", "2, 5, 1, 2001, 0",
       "5, 1, 2001, 1, 0, 'Screen', 20, 10, 0, 0, 0, 5, 0, 30, 0, 65, 0, 10, 90, 5, 0, 30, 0, 65, 0, 10, 90", 0.1f, true},
      // A window awning (kind 1): an opaque device plate.
      {"awning", "2, 1, 1, 2001, 0",
       "1, 1, 2001, 2, 0, 'Awning', 16, 5, 0, 30, 0, 65, 0, 10, 90, 5, 0, 30, 0, 65, 0, 10, 90", 0.0f, false},
  };
  for (const Row& r : rows) {
    testenv::writeRaw(folder / "ECM.Dat", " 0      Start\r\n");
    device(r.ws, r.product);
    ASSERT_EQ(run(), 0) << r.what << "\n" << text("Vuna.lis");
    const auto file = nine(2);
    ASSERT_EQ(file.months.size(), 1u);
    ASSERT_TRUE(file.months[0].quarters[3]);
    const auto& d = *file.months[0].quarters[3];
    int lit = 0;
    for (int h = 0; h < 24; ++h) {
      const auto hi = static_cast<std::size_t>(h);
      const auto& s = d.sun[hi];
      if (s[2] == 0.0f) {
        EXPECT_EQ(d.optics[0].cosdev[hi], 0.0f) << r.what << " " << h + 1;
        continue;
      }
      // The cosine on the device (signed), the same in every side's record;
      // an opaque device needs no optics and leaves it 0.
      const float cosdev = r.cosdev && std::fabs(s[0]) >= 1e-6f ? s[0] : 0.0f;
      for (const auto& o : d.optics) EXPECT_NEAR(o.cosdev[hi], cosdev, 1e-6f) << r.what << " hour " << h + 1;
      if (s[0] <= 1e-6f) continue;
      // The sun in front of the window: through the device with the shading
      // active, past it with the shading inactive.
      const float full = 16.0f * s[0];
      EXPECT_NEAR(d.sides[0].esuno[hi], full, 1e-3f) << r.what << " " << h + 1;
      EXPECT_NEAR(d.sides[0].esun[hi], r.ton * full, 1e-3f) << r.what << " " << h + 1;
      ++lit;
    }
    EXPECT_GT(lit, 8) << r.what;
    // The device's own wall is no kept side.
    EXPECT_EQ(d.kept.size(), 2u);
  }
}

}  // namespace

namespace {

TEST_F(VunaDevice, AnExteriorBlindIsRecomputedAtTheControlledSlatAngle) {
  // A facade venetian blind (kind 3 at position 1), slats 80 mm wide and
  // 70 mm apart, and its control record for the exterior position.
  device("2, 3, 1, 2001, 0",
         "3, 1, 2001, 1, 0, 'Facade blind', 20, 45, 80, 70, 0, 0, 0, 40, 0, 60, 0, 10, 90, 0, 0, 40, 0, 60, 0, 10, 90");
  testenv::writeRaw(folder / "Blind_Control.dat", "1,3,10,80,-80\r\n");
  // A winter day: the low sun would pass the slats at their own 45 degrees.
  write3(kStockholm, {2001, 12, 22, 2001, 12, 22});
  ASSERT_EQ(run(), 0) << text("Vuna.lis");
  const auto file = nine(2);
  ASSERT_TRUE(file.months.at(0).quarters[3]);
  const auto& d = *file.months[0].quarters[3];
  // The device wall was handled last: no window blind was recomputed.
  EXPECT_EQ(d.blindControlState, 0);
  EXPECT_EQ(d.latestGlazedWall, 1);
  int lit = 0;
  for (int h = 0; h < 24; ++h) {
    const auto hi = static_cast<std::size_t>(h);
    const auto& s = d.sun[hi];
    if (s[2] == 0.0f) continue;
    // The profile angle against the device's plane (normal +x).
    const double p = std::atan2(double(s[2]), std::fabs(double(s[0]))) * 180.0 / 3.14159265358979;
    EXPECT_NEAR(d.slat[hi], std::fmin(80.0, std::fmax(-80.0, 100.0 - p)), 1e-3) << h + 1;
    // The blind's diffuse values on the device's two sides, and its further
    // direct values on the odd side only.
    for (std::size_t side : {2u, 3u}) {
      using namespace enginelib;
      for (BlindValue k : {kBlvFirstDiffuseT, kBlvFirstDiffuseR, kBlvDiffuseT, kBlvLayerDiffuseA, kBlvLayerLongwave})
        EXPECT_GT(d.optics[side].blv[k][hi], 0.0f) << side << k;
      EXPECT_EQ(d.optics[side].blv[kBlvDiffuseR][hi], 0.0f);
    }
    EXPECT_EQ(d.optics[3].shd2[hi], 0.0f);
    if (s[0] <= 1e-6f) continue;
    EXPECT_GT(d.optics[2].shd2[hi], 0.0f);  // the blind reflects
    const float full = d.sides[0].esuno[hi];
    EXPECT_NEAR(full, 16.0f * s[0], 1e-3f);
    // The control sets the slats at the cut-off angle (90 degrees plus the
    // offset from the profile angle): hardly any beam passes them as a
    // beam, the light they scatter does.
    EXPECT_LT(d.sides[0].esun[hi], 0.05f * full) << h + 1;
    EXPECT_GT(d.optics[2].shd1[hi], 0.0f) << h + 1;
    ++lit;
  }
  EXPECT_GT(lit, 4);
}

}  // namespace
