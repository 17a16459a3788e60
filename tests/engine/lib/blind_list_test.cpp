// Case conversion and the stand-alone venetian-blind list.
#include "enginelib/blind_list.h"

#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using enginelib::VenetianBlindList;

TEST(CaseConversion, OnlyAsciiLettersChange) {
  struct Case {
    std::string text;
    std::string upper;
    std::string lower;
  };
  const std::vector<Case> cases = {
      {"C:\\Prog\\project\\Case1\\", "C:\\PROG\\PROJECT\\CASE1\\", "c:\\prog\\project\\case1\\"},
      {"/home/u/Corvane/Project/base1/", "/HOME/U/CORVANE/PROJECT/BASE1/", "/home/u/corvane/project/base1/"},
      {"az AZ @[`{ 09", "AZ AZ @[`{ 09", "az az @[`{ 09"},
      {"\xE5\xC5 \xC3\xA5", "\xE5\xC5 \xC3\xA5", "\xE5\xC5 \xC3\xA5"},  // Windows-1252 and UTF-8 accented letters stay
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(enginelib::upper_case(c.text), c.upper);
    EXPECT_EQ(enginelib::lower_case(c.text), c.lower);
  }
}

// Coplanar slats (angle 0) of width 1 with gaps of 1 (g = 2): half the
// area is open, half is slat, so diffuse light passes through the gaps only
// and the slats reflect rho of the other half.
TEST(VenetianBlindList, CoplanarSlatsAnalytic) {
  VenetianBlindList list;
  const int n = enginelib::add_venetian_blind(list, "Coplanar", 10.0f, 20.0f, 0.0f, 0.5f, 0.9f);
  EXPECT_EQ(n, 1);
  const auto d = enginelib::venetian_diffuse(list, n);
  EXPECT_NEAR(d.transmittance, 0.5f, 1e-6f);
  EXPECT_NEAR(d.reflectance, 0.25f, 1e-6f);
  EXPECT_NEAR(d.absorptance, 0.25f, 1e-6f);
  EXPECT_EQ(d.emissivity, 0.9f);

  // Sun along the normal: e = 1, the beam-beam transmittance is 1 - 1/g.
  const auto b = enginelib::venetian_direct(list, n, 1.0f, 0.0f);
  EXPECT_NEAR(b.beamBeam, 0.5f, 1e-6f);
  EXPECT_NEAR(b.beamDiffuse, 0.0f, 1e-6f);  // the lit slat faces look back out
  EXPECT_NEAR(b.reflectance, 0.25f, 1e-6f);
  EXPECT_NEAR(b.absorptance, 0.25f, 1e-6f);

  // Slats turned over (180 degrees): e = -1, the other branch, same physics.
  const int m = enginelib::add_venetian_blind(list, "Turned", 10.0f, 20.0f, 180.0f, 0.5f, 0.9f);
  const auto t = enginelib::venetian_direct(list, m, 1.0f, 0.0f);
  EXPECT_NEAR(t.beamBeam, 0.5f, 1e-6f);
  EXPECT_NEAR(t.beamDiffuse, 0.0f, 1e-6f);
  EXPECT_NEAR(t.reflectance, 0.25f, 1e-6f);
}

// Black slats at 90 degrees in a square cell (g = 1): the diffuse
// transmittance is the crossed-string view factor between two opposite
// sides of a square, sqrt(2) - 1.
TEST(VenetianBlindList, BlackSquareCellAnalytic) {
  VenetianBlindList list;
  const int n = enginelib::add_venetian_blind(list, "Open", 25.0f, 25.0f, 90.0f, 0.0f, 0.9f);
  const auto d = enginelib::venetian_diffuse(list, n);
  EXPECT_NEAR(d.transmittance, std::sqrt(2.0f) - 1.0f, 1e-5f);
  EXPECT_NEAR(d.reflectance, 0.0f, 1e-6f);

  struct Case {
    float altitudeDeg;  // sun altitude in the plane normal to the slats
    float g;
    float beamBeam;
  };
  // Geometric shadow of a horizontal slat of width 1 at spacing g:
  // t = 1 - tan(altitude) / g, 0 once the shadow covers the spacing.
  const std::vector<Case> cases = {{0.0f, 1.0f, 1.0f}, {45.0f, 2.0f, 0.5f}, {45.0f, 1.0f, 0.0f},
                                   {60.0f, 1.0f, 0.0f}, {-30.0f, 2.0f, 1.0f - std::tan(0.5235988f) / 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.altitudeDeg << " " << c.g);
    VenetianBlindList l;
    const int k = enginelib::add_venetian_blind(l, "Open", 1.0f, c.g, 90.0f, 0.0f, 0.9f);
    const float a = c.altitudeDeg * 3.14159265f / 180.0f;
    const auto b = enginelib::venetian_direct(l, k, std::cos(a), std::sin(a));
    EXPECT_NEAR(b.beamBeam, c.beamBeam, 1e-5f);
    EXPECT_NEAR(b.beamDiffuse, 0.0f, 1e-6f);  // black slats scatter nothing
    EXPECT_NEAR(b.reflectance, 0.0f, 1e-6f);
    EXPECT_NEAR(b.absorptance, 1.0f - c.beamBeam, 1e-5f);
  }
}

// Lossless slats (rho = 1) absorb nothing, in every branch of the shadow
// offset: the slat terms of each branch add up to 1.
TEST(VenetianBlindList, LosslessSlatsConserveEnergy) {
  struct Case {
    float angleDeg;
    float g;
    float cn;
    float cv;
  };
  const std::vector<Case> cases = {
      {45.0f, 0.8f, 1.0f, 0.0f},   // 0 <= e <= g
      {45.0f, 0.8f, 0.6f, 0.8f},    // -g <= e < 0
      {30.0f, 0.8f, 0.2f, 0.95f},   // e < -g
      {30.0f, 0.8f, 0.2f, -0.95f},  // e > g
      {120.0f, 1.2f, 0.5f, 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angleDeg << " " << c.g << " " << c.cn << " " << c.cv);
    VenetianBlindList list;
    const int n = enginelib::add_venetian_blind(list, "White", 1.0f, c.g, c.angleDeg, 1.0f, 0.9f);
    const auto d = enginelib::venetian_diffuse(list, n);
    EXPECT_NEAR(d.absorptance, 0.0f, 1e-5f);
    const auto b = enginelib::venetian_direct(list, n, c.cn, c.cv);
    EXPECT_NEAR(b.absorptance, 0.0f, 1e-5f);
    EXPECT_GE(b.beamBeam, 0.0f);
    EXPECT_LE(b.beamBeam, 1.0f);
    EXPECT_GE(b.beamDiffuse, 0.0f);
    EXPECT_GE(b.reflectance, 0.0f);
  }
}

TEST(VenetianBlindList, SunInThePlateIsReflected) {
  VenetianBlindList list;
  const int n = enginelib::add_venetian_blind(list, "Any", 1.0f, 0.8f, 45.0f, 0.6f, 0.9f);
  for (float cn : {0.00005f, -0.0001f, 0.0f}) {
    const auto b = enginelib::venetian_direct(list, n, cn, 0.5f);
    EXPECT_EQ(b.beamBeam, 0.0f);
    EXPECT_EQ(b.beamDiffuse, 0.0f);
    EXPECT_EQ(b.reflectance, 1.0f);
    EXPECT_EQ(b.absorptance, 0.0f);
  }
}

std::string stopMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const enginelib::EngineStop& s) {
    return s.message();
  }
  ADD_FAILURE() << "no stop";
  return {};
}

TEST(VenetianBlindList, TwentyBlindsFitTheTwentyFirstStops) {
  VenetianBlindList list;
  for (int i = 1; i <= 20; ++i)
    EXPECT_EQ(enginelib::add_venetian_blind(list, "B" + std::to_string(i), 1.0f, 0.8f, 45.0f, 0.6f, 0.9f), i);
  EXPECT_EQ(stopMessage([&] { enginelib::add_venetian_blind(list, "B21", 1.0f, 0.8f, 45.0f, 0.6f, 0.9f); }),
            " Too many venetian blinds specified, max allowed: 20");
  EXPECT_EQ(list.count, 20);
  EXPECT_THROW(enginelib::venetian_diffuse(list, 21), std::out_of_range);
  EXPECT_THROW(enginelib::venetian_direct(list, 0, 1.0f, 0.0f), std::out_of_range);
}

TEST(VenetianBlindList, ImpossibleGeometryIsRefused) {
  struct Case {
    float width;
    float distance;
    float reflectance;
    const char* message;
  };
  const std::vector<Case> cases = {
      {1.0f, 0.0f, 0.5f, " add_venetian_blind: blind \"Bad\": slat distance 0.000000, must be above 0"},
      {0.0f, 1.0f, 0.5f, " add_venetian_blind: blind \"Bad\": slat width 0.000000, must be above 0"},
      {-2.0f, 1.0f, 0.5f, " add_venetian_blind: blind \"Bad\": slat width -2.000000, must be above 0"},
      // Turned-over coplanar slats at g = 0.5 have F0 = 0.5; a reflectance
      // of 3 makes 1 - (rho F0)^2 negative.
      {1.0f, 0.5f, 3.0f, " add_venetian_blind: blind \"Bad\": slat reflectance 3.000000 with this slat geometry gives no finite inter-reflection"},
  };
  for (const auto& c : cases) {
    VenetianBlindList list;
    EXPECT_EQ(stopMessage([&] {
                enginelib::add_venetian_blind(list, "Bad", c.width, c.distance, 180.0f, c.reflectance, 0.9f);
              }),
              c.message);
    EXPECT_EQ(list.count, 0);
  }
}

TEST(VenetianBlindList, Report) {
  testenv::TempDir tmp;
  enginelib::EngineRun run("Vak", {"/opt/vak", tmp.path().string() + "/"});
  VenetianBlindList list;
  enginelib::add_venetian_blind(list, "Test blind", 10.0f, 20.0f, 0.0f, 0.5f, 0.9f);
  run.units.open(30, tmp / "blinds.lis", fortio::Status::Replace);
  enginelib::print_venetian_blind(run, list, 1, 30);
  run.units.close(30);
  const std::vector<std::string> expected = {
      "   Venetian blinds, type 1: Test blind",
      "     Width:  10.000   Dist:   20.000   Tilt:    0.000",
      "     Refl:    0.500   Emi:     0.900",
      "     t_diff:  0.500   r_diff:  0.250   a_diff:  0.250",
  };
  EXPECT_EQ(platform::splitLines(testenv::readRaw(tmp / "blinds.lis")), expected);
}

}  // namespace
