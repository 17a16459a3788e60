// Windows with a venetian-blind layer: the tables over altitude and azimuth,
// their hemispherical averages, and the registry's blind model.
#include "enginelib/blind_window.h"

#include "enginelib/blind_optics.h"
#include "enginelib/run.h"
#include "enginelib/window_optics.h"
#include "enginelib/window_registry.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace enginelib {
namespace {

constexpr double kPiD = 3.14159265358979323846;

std::string stop_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const EngineStop& e) {
    return e.message();
  }
  return "(no stop)";
}

// A glass with the same transmittance and absorptances at every angle (0 at
// grazing incidence), band b of its tables.
void neutral_band(GlassType& g, int b, float t, float af, float ab) {
  g.normal_t[b] = t;
  g.normal_rf[b] = 1.0f - t - af;
  g.normal_rb[b] = 1.0f - t - ab;
  g.diffuse_t[b] = 0.9f * t;
  g.diffuse_af[b] = 1.1f * af;
  g.diffuse_ab[b] = 1.1f * ab;
  for (int i = 0; i <= kTableSteps; ++i) {
    // Some angle dependence, so that interpolation at cos a cos z matters.
    const float shape = i == 0 ? 0.0f : std::sqrt(static_cast<float>(i) / kTableSteps);
    const float tang = i == kTableSteps ? 0.0f : t;
    g.pane_t[b][i] = t * shape, g.pane_af[b][i] = af * shape, g.pane_ab[b][i] = ab * shape;
    for (int p = 0; p < 2; ++p) {
      g.pane_t_pol[p][b][i] = t * shape, g.pane_af_pol[p][b][i] = af * shape, g.pane_ab_pol[p][b][i] = ab * shape;
      g.pane_t_ang[p][b][i] = tang, g.pane_af_ang[p][b][i] = i == kTableSteps ? 0.0f : af;
      g.pane_ab_ang[p][b][i] = i == kTableSteps ? 0.0f : ab;
    }
  }
}

void neutral_glass(GlassType& g, const char* name, int code, float t, float af, float ab) {
  g.glass_name = name;
  g.glass_code = code;
  g.band_count = 1;
  g.emissivity_front = g.emissivity_back = 0.84f;
  neutral_band(g, 1, t, af, ab);
}

// Slat faces: direct T, diffuse T, specular R, diffuse R, absorptance.
SlatValues slats(std::array<float, 5> face) {
  SlatValues v{};
  for (int i = 0; i < 5; ++i) v[i] = v[5 + i] = face[i];
  return v;
}
const SlatValues kBlackSlats = slats({0, 0, 0, 0, 1});
const SlatValues kWhiteSlats = slats({0, 0.1f, 0.2f, 0.6f, 0.1f});
const SlatValues kLosslessSlats = slats({0, 0.2f, 0.3f, 0.5f, 0});
const SlatLongwave kSlatLongwave = {0, 0.1f, 0.9f, 0, 0.1f, 0.9f};

struct BlindFixture {
  testenv::TempDir dir;
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();
  BlindLayerTables blinds;
  EngineRun run{"Vak", {"vak"}};

  BlindFixture() {
    tables->library_path = (dir / "Wndw.Lib").string();
    GlazingTables& t = *tables;
    t.glass_count = 2;
    neutral_glass(t.glass[1], "clear", 3, 0.8f, 0.1f, 0.1f);
    neutral_glass(t.glass[2], "absorbing", 3, 0.5f, 0.3f, 0.1f);  // front and back differ
    t.gas_count = 1;
    t.gas[1].gas_name = "air";
  }
  // A window type of the given glasses (negative: turned), its optics
  // computed into its own slot.
  int add_type(const std::vector<int>& glasses) {
    const int number = ++tables->window_type_count;
    WindowType& type = tables->window_types[number];
    type.layer_count = static_cast<int>(glasses.size());
    for (int l = 1; l <= type.layer_count; ++l) {
      type.layer_glass[l] = std::abs(glasses[l - 1]);
      type.layer_turned[l] = glasses[l - 1] < 0 ? 1 : 0;
    }
    for (int l = 1; l < type.layer_count; ++l) type.gap_width[l] = 0.012f, type.gap_gas[l] = 1;
    window_angle_optics(run, *tables, nullptr, number, number);
    return number;
  }
  void blind(int slot, float slatAngleDeg, float widthMm, float spacingMm, const SlatValues& values) {
    venetian_blind_optics(blinds, slot, {slatAngleDeg, widthMm, spacingMm, 0.0f}, values, kSlatLongwave);
  }
  const BlindWindowTables& out(int slot) { return tables->blind[slot]; }
};

float entry(const AltAzTable& t, int A, int Z) { return t[A + kTableSteps][Z]; }

// --- blind_hemispherical ----------------------------------------------------

// A table of v(A, Z) = f(altitude 5A degrees).
AltAzTable rows_of(const std::function<float(int)>& f) {
  AltAzTable t{};
  for (int A = -kTableSteps; A <= kTableSteps; ++A) {
    for (int Z = 0; Z <= kTableSteps; ++Z) t[A + kTableSteps][Z] = f(A);
  }
  return t;
}

TEST(BlindHemispherical, AveragesOverTheUpperAndLowerPart) {
  // Ones everywhere average to one in both parts, whatever the split.
  for (float split : {0.0f, 30.0f, -30.0f, 87.4f}) {
    const HemisphereAverages ones = blind_hemispherical(rows_of([](int) { return 1.0f; }), split);
    EXPECT_NEAR(ones.upper, 1.0f, 1e-6f) << split;
    EXPECT_NEAR(ones.lower, 1.0f, 1e-6f) << split;
  }
  // Analytic: with the projected solid angle cos^2(a) cos(z), the upper
  // half's average of sin(a) is (1/3) / (pi/4) = 4 / (3 pi); the lower
  // half's is its negative. The 5-degree trapezoid rule is close to it.
  const HemisphereAverages s =
      blind_hemispherical(rows_of([](int A) { return static_cast<float>(std::sin(A * 5.0 * kPiD / 180.0)); }), 0.0f);
  EXPECT_NEAR(s.upper, 4.0 / (3.0 * kPiD), 2e-3);
  EXPECT_NEAR(s.lower, -4.0 / (3.0 * kPiD), 2e-3);
}

TEST(BlindHemispherical, SplitIsRoundedToWholeStepsHalvesAwayFromZero) {
  // 1 from altitude step `from` upward, 0 below: the upper part is all ones
  // exactly when the split's first row is at or above `from`.
  struct Row {
    float splitDeg;
    int from;
    bool upperAllOnes;
  };
  const Row rows[] = {
      {2.4f, 0, true},     // rounds to step 0
      {2.5f, 0, false},    // rounds to step 1: row -1 is in the upper part
      {2.5f, -1, true},
      {-2.5f, 1, true},    // rounds to step -1: the upper part starts at row 1
      {-2.4f, 1, false},
      {30.0f, -6, true},   // a window tilted 30 degrees up sees the sky from -30 degrees
      {30.0f, -5, false},
  };
  for (const Row& r : rows) {
    const AltAzTable t = rows_of([&](int A) { return A >= r.from ? 1.0f : 0.0f; });
    const HemisphereAverages h = blind_hemispherical(t, r.splitDeg);
    EXPECT_EQ(std::fabs(h.upper - 1.0f) < 1e-6f, r.upperAllOnes) << r.splitDeg << " from " << r.from;
  }
}

TEST(BlindHemispherical, SplitAtThePoleIsAWordedError) {
  const AltAzTable ones = rows_of([](int) { return 1.0f; });
  for (float split : {87.5f, -87.5f, 90.0f}) {
    const std::string m = stop_message([&] { blind_hemispherical(ones, split); });
    EXPECT_NE(m.find("rounds to the pole"), std::string::npos) << split << ": " << m;
  }
  std::vector<float> shortTable(10, 1.0f);
  EXPECT_NE(stop_message([&] { blind_hemispherical(shortTable, 18, 0.0f); }).find("needs 703"), std::string::npos);
}

// --- the blind alone --------------------------------------------------------

// Black flat slats: a beam at profile angle psi passes untouched where the
// upper slat's shadow does not fall, T = 1 - (w/s)(cos phi tan psi + sin phi),
// at least 0; the rest is absorbed.
double black_slat_transmittance(double slatDeg, double w, double s, double profileDeg) {
  const double phi = slatDeg * kPiD / 180.0, psi = profileDeg * kPiD / 180.0;
  return std::max(0.0, 1.0 - (w / s) * (std::cos(phi) * std::tan(std::fabs(psi)) + std::sin(phi)));
}

TEST(BlindWindowOptics, BlackSlatsAloneFollowTheShadowOfTheSlats) {
  BlindFixture f;
  f.blind(0, 0.0f, 20.0f, 25.0f, kBlackSlats);
  blind_window_optics(f.run, *f.tables, f.blinds, {0, 99, 0}, 0, 0.0f);  // the panes of type 99 play no part
  const BlindWindowTables& t = f.out(0);
  for (int A = -17; A <= 17; ++A) {
    // In the plane across the slats the profile angle is the altitude.
    const double expected = black_slat_transmittance(0.0, 20.0, 25.0, 5.0 * A);
    EXPECT_NEAR(entry(t.blind_win_t_beam[1], A, 0), expected, 1e-5) << A;
    EXPECT_NEAR(entry(t.blind_win_t_scattered[1], A, 0), 0.0f, 1e-6f) << A;
    EXPECT_NEAR(entry(t.blind_win_r_front[1], A, 0), 0.0f, 1e-6f) << A;
    EXPECT_NEAR(entry(t.blind_win_abs_front[1][1], A, 0), 1.0 - expected, 1e-5) << A;
    for (int Z : {5, 10, 17}) {
      // Off the plane the profile angle is atan(tan a / cos z); between the
      // 5-degree profile steps the table is linear, hence the tolerance.
      const double a = 5.0 * A * kPiD / 180.0, z = 5.0 * Z * kPiD / 180.0;
      const double profile = std::atan(std::tan(a) / std::cos(z)) * 180.0 / kPiD;
      EXPECT_NEAR(entry(t.blind_win_t_front[1], A, Z), black_slat_transmittance(0.0, 20.0, 25.0, profile), 0.03)
          << A << " " << Z;
    }
  }
  // Rows +-18 and column 18 are never computed.
  for (int Z = 0; Z <= kTableSteps; ++Z) {
    EXPECT_EQ(entry(t.blind_win_t_front[1], 18, Z), 0.0f);
    EXPECT_EQ(entry(t.blind_win_t_front[1], -18, Z), 0.0f);
  }
  for (int A = -18; A <= 18; ++A) EXPECT_EQ(entry(t.blind_win_t_front[1], A, 18), 0.0f);
}

TEST(BlindWindowOptics, DiffuseTransmittanceOfBlackSlatsIsTheCrossedStringsViewFactor) {
  // For isotropic radiation the profile angles are spread as cos(psi)/2, so
  // the hemispherical average of the beam transmittance of black slats at
  // slat angle 0 is the view factor between the two openings of a w x s
  // rectangle, (sqrt(w^2 + s^2) - w) / s (Hottel's crossed strings).
  struct Row {
    float widthMm, spacingMm;
  };
  for (const Row& r : {Row{20.0f, 25.0f}, Row{25.0f, 25.0f}, Row{16.0f, 30.0f}}) {
    BlindFixture f;
    f.blind(0, 0.0f, r.widthMm, r.spacingMm, kBlackSlats);
    blind_window_optics(f.run, *f.tables, f.blinds, {0, 0, 0}, 0, 0.0f);
    const double w = r.widthMm, s = r.spacingMm;
    const double viewFactor = (std::sqrt(w * w + s * s) - w) / s;
    const WindowOptics& o = f.tables->optics[0];
    EXPECT_NEAR(o.win_td_front[1], viewFactor, 0.01) << w << " x " << s;
    EXPECT_NEAR(o.win_td_back[1], viewFactor, 0.01) << w << " x " << s;
    // Open slats are symmetric about the horizontal: upper and lower agree,
    // as do the rows of opposite altitude.
    EXPECT_NEAR(o.win_td_front_upper[1], o.win_td_front_lower[1], 1e-5f);
    for (int A = 1; A <= 17; ++A) {
      for (int Z = 0; Z <= 17; ++Z) {
        EXPECT_NEAR(entry(f.out(0).blind_win_t_front[1], A, Z), entry(f.out(0).blind_win_t_front[1], -A, Z), 1e-5f);
      }
    }
  }
}

TEST(BlindWindowOptics, LosslessSlatsConserveEnergy) {
  BlindFixture f;
  f.blind(0, 30.0f, 25.0f, 20.0f, kLosslessSlats);
  blind_window_optics(f.run, *f.tables, f.blinds, {0, 0, 0}, 0, 0.0f);
  const BlindWindowTables& t = f.out(0);
  for (int A = -17; A <= 17; ++A) {
    for (int Z = 0; Z <= 17; ++Z) {
      // The packet tree leaves at most 1e-4 of a beam unresolved.
      EXPECT_NEAR(entry(t.blind_win_t_front[1], A, Z) + entry(t.blind_win_r_front[1], A, Z), 1.0f, 2e-4f) << A << Z;
      EXPECT_NEAR(entry(t.blind_win_t_back[1], A, Z) + entry(t.blind_win_r_back[1], A, Z), 1.0f, 2e-4f) << A << Z;
    }
  }
  const WindowOptics& o = f.tables->optics[0];
  EXPECT_NEAR(o.win_td_front[1] + o.win_rd_front[1], 1.0f, 2e-4f);
  EXPECT_NEAR(o.win_ad_front[1][1], 0.0f, 2e-4f);
  // Tilted slats are not symmetric: the upper and lower parts differ.
  EXPECT_GT(std::fabs(o.win_td_front_upper[1] - o.win_td_front_lower[1]), 0.01f);
}

// --- panes with the blind ---------------------------------------------------

TEST(BlindWindowOptics, OpenBlindOnTheBeamPlaneLeavesThePanesAsTheyAre) {
  // At altitude 0 the profile angle is 0, and slats at angle 0 let the whole
  // beam pass untouched: in that row the window with the blind is the plain
  // window at cos(incidence) = cos z, at every blind position. The second
  // pane is turned and absorbs differently from its two sides, so a turned
  // pane exchanged twice (or not at all) shows.
  for (int position = 1; position <= 3; ++position) {
    BlindFixture f;
    const int type = f.add_type({1, -2});
    f.blind(1, 0.0f, 25.0f, 20.0f, kWhiteSlats);
    blind_window_optics(f.run, *f.tables, f.blinds, {1, type, position}, kCombinedSlot, 0.0f);
    const WindowOptics& plain = f.tables->optics[type];
    const BlindWindowTables& t = f.out(1);
    for (int Z = 0; Z <= 17; ++Z) {
      // At normal incidence (Z = 0) the tables meet exactly; elsewhere the
      // panes' records are interpolated before they are combined, the plain
      // window's results after, which differs by up to a few 1e-4 near grazing.
      const float tolerance = Z == 0 ? 1e-6f : 1e-3f;
      const float c = static_cast<float>(std::cos(5.0 * Z * kPiD / 180.0));
      auto at = [&](const BandTable& table) { return table_interp(table[1], kTableSteps, c); };
      EXPECT_NEAR(entry(t.blind_win_t_front[1], 0, Z), at(plain.win_t_front), tolerance) << position << " " << Z;
      EXPECT_NEAR(entry(t.blind_win_t_beam[1], 0, Z), at(plain.win_t_front), tolerance) << position << " " << Z;
      EXPECT_NEAR(entry(t.blind_win_r_front[1], 0, Z), at(plain.win_r_front), tolerance) << position << " " << Z;
      EXPECT_NEAR(entry(t.blind_win_t_back[1], 0, Z), at(plain.win_t_back), tolerance) << position << " " << Z;
      EXPECT_NEAR(entry(t.blind_win_r_back[1], 0, Z), at(plain.win_r_back), tolerance) << position << " " << Z;
      for (int pane = 1; pane <= 2; ++pane) {
        const int k = pane < position ? pane : pane + 1;  // panes behind the blind move inward
        EXPECT_NEAR(entry(t.blind_win_abs_front[k][1], 0, Z), at(plain.win_abs_front[pane]), tolerance);
        EXPECT_NEAR(entry(t.blind_win_abs_back[k][1], 0, Z), at(plain.win_abs_back[pane]), tolerance);
      }
      EXPECT_NEAR(entry(t.blind_win_abs_front[position][1], 0, Z), 0.0f, 1e-6f);
    }
    // Everywhere else the stack still balances.
    for (int A = -17; A <= 17; A += 4) {
      for (int Z = 0; Z <= 17; Z += 4) {
        float sum = entry(t.blind_win_t_front[1], A, Z) + entry(t.blind_win_r_front[1], A, Z);
        for (int k = 1; k <= 3; ++k) sum += entry(t.blind_win_abs_front[k][1], A, Z);
        EXPECT_NEAR(sum, 1.0f, 1e-4f) << position << " " << A << " " << Z;
      }
    }
  }
}

TEST(BlindWindowOptics, TiltSetsTheSplitAndTheViewOfTheGround) {
  struct Row {
    float tiltDeg, ground;
  };
  for (const Row& r : {Row{0.0f, 0.5f}, Row{30.0f, 0.25f}, Row{-30.0f, 0.75f}}) {
    BlindFixture f;
    const int type = f.add_type({1});
    f.blind(1, 45.0f, 25.0f, 20.0f, kWhiteSlats);
    blind_window_optics(f.run, *f.tables, f.blinds, {1, type, 2}, kCombinedSlot, r.tiltDeg);
    const WindowOptics& o = f.tables->optics[kCombinedSlot];
    const float g = r.ground;
    EXPECT_NEAR(o.win_td_front[1], o.win_td_front_upper[1] * (1 - g) + o.win_td_front_lower[1] * g, 1e-6f);
    EXPECT_NEAR(o.win_td_back[1], o.win_td_back_upper[1] * g + o.win_td_back_lower[1] * (1 - g), 1e-6f);
    EXPECT_NEAR(o.win_ad_front[1][1], o.win_ad_front_upper[1][1] * (1 - g) + o.win_ad_front_lower[1][1] * g, 1e-6f);
    const HemisphereAverages front = blind_hemispherical(f.out(1).blind_win_t_front[1], r.tiltDeg);
    const HemisphereAverages back = blind_hemispherical(f.out(1).blind_win_t_back[1], -r.tiltDeg);
    EXPECT_FLOAT_EQ(o.win_td_front_upper[1], front.upper);
    EXPECT_FLOAT_EQ(o.win_td_back_lower[1], back.lower);
    // Reflectance by balance.
    const float absorbed = o.win_ad_front_upper[1][1] + o.win_ad_front_upper[2][1];
    EXPECT_NEAR(o.win_rd_front_upper[1], 1.0f - o.win_td_front_upper[1] - absorbed, 1e-6f);
  }
}

TEST(BlindWindowOptics, ImpossibleInputsAreWordedErrors) {
  BlindFixture f;
  const int type = f.add_type({1, 1});
  f.blind(1, 45.0f, 25.0f, 20.0f, kWhiteSlats);
  struct Row {
    BlindWindowLayers layers;
    int target;
    float tiltDeg;
    const char* part;
  };
  const Row rows[] = {
      {{1, type, 2}, kCombinedSlot, 87.5f, "must be tilted less than 87.5 degrees"},
      {{1, type, 2}, kCombinedSlot, -87.5f, "must be tilted less than 87.5 degrees"},
      {{2, type, 2}, kCombinedSlot, 0.0f, "blind slot 2"},
      {{1, type, 4}, kCombinedSlot, 0.0f, "blind position 4 in window type 1, must be 1 to 3"},
      {{1, type, 0}, kCombinedSlot, 0.0f, "blind position 0"},
      {{1, 7, 2}, kCombinedSlot, 0.0f, "window type 7 is not in the library"},
      {{1, type, 2}, 42, 0.0f, "optics slot 42"},
  };
  for (const Row& r : rows) {
    const std::string m = stop_message([&] { blind_window_optics(f.run, *f.tables, f.blinds, r.layers, r.target, r.tiltDeg); });
    EXPECT_NE(m.find(r.part), std::string::npos) << m;
  }
  // A type whose optics were never computed has no layer records to combine.
  f.tables->window_type_count = 2;
  f.tables->window_types[2] = f.tables->window_types[1];
  EXPECT_NE(stop_message([&] { blind_window_optics(f.run, *f.tables, f.blinds, {1, 2, 2}, kCombinedSlot, 0.0f); })
                .find("has no stored layer records"),
            std::string::npos);
  // 87.4 degrees still has weight on both sides of the split.
  EXPECT_EQ(stop_message([&] { blind_window_optics(f.run, *f.tables, f.blinds, {1, type, 2}, kCombinedSlot, 87.4f); }),
            "(no stop)");
}

TEST(BlindWindowOptics, SpectralPanesAreWeightedIntoBandOne) {
  // Two bands, weighted equally by the solar spectrum (500 and 600 nm, the
  // same irradiance): band 1 becomes the mean of the two bands' values. The
  // bands are computed separately with one-band glasses of each band's values.
  BlindFixture f;
  std::filesystem::create_directories(f.dir / "SpectralData");
  testenv::writeRaw(f.dir / "SpectralData" / "SunSpectra.dat", "500 1\r\n600 1\r\n");
  GlazingTables& t = *f.tables;
  t.glass_count = 5;
  neutral_glass(t.glass[3], "band1", 3, 0.8f, 0.1f, 0.05f);
  neutral_glass(t.glass[4], "band2", 3, 0.4f, 0.3f, 0.2f);
  neutral_glass(t.glass[5], "spectral", 4, 0.8f, 0.1f, 0.05f);
  t.glass[5].band_count = 2;
  neutral_band(t.glass[5], 2, 0.4f, 0.3f, 0.2f);
  const int type1 = f.add_type({3}), type2 = f.add_type({4}), spectral = f.add_type({5});
  f.blind(1, 30.0f, 25.0f, 20.0f, kWhiteSlats);

  auto compute = [&](int type) {
    blind_window_optics(f.run, t, f.blinds, {1, type, 2}, kCombinedSlot, 0.0f);
    return std::make_pair(f.out(1).blind_win_t_front[1], t.optics[kCombinedSlot].win_td_front_upper[1]);
  };
  const auto [band1, band1Upper] = compute(type1);
  const auto [band2, band2Upper] = compute(type2);
  compute(spectral);
  for (int A = -17; A <= 17; A += 2) {
    for (int Z = 0; Z <= 17; Z += 3) {
      EXPECT_NEAR(entry(f.out(1).blind_win_t_front[1], A, Z), 0.5f * (entry(band1, A, Z) + entry(band2, A, Z)), 1e-5f);
      EXPECT_NEAR(entry(f.out(1).blind_win_t_front[2], A, Z), entry(band2, A, Z), 1e-6f);
    }
  }
  EXPECT_NEAR(t.optics[kCombinedSlot].win_td_front_upper[1], 0.5f * (band1Upper + band2Upper), 1e-5f);
  // A later one-band computation leaves nothing of band 2 behind.
  compute(type1);
  EXPECT_EQ(entry(f.out(1).blind_win_t_front[2], 0, 0), 0.0f);
  EXPECT_EQ(t.optics[kCombinedSlot].win_td_front[2], 0.0f);
}

// --- reading the tables -----------------------------------------------------

TEST(BlindTableValue, KeepsTheSignOfTheAltitude) {
  AltAzTable t{};
  for (int A = -kTableSteps; A <= kTableSteps; ++A) {
    for (int Z = 0; Z <= kTableSteps; ++Z) t[A + kTableSteps][Z] = static_cast<float>(100 * A + Z);
  }
  const double deg = kPiD / 180.0;
  struct Row {
    double altitudeDeg, azimuthDeg;
    float expected;
  };
  const Row rows[] = {
      {10.0, 0.0, 200.0f},    {-10.0, 0.0, -200.0f},  // below the window's normal plane: not mirrored
      {-12.5, 5.0, -249.0f},  {12.5, -7.5, 251.5f},   // linear in both directions; azimuth by magnitude
      {95.0, 95.0, 1818.0f},  {-90.0, 0.0, -1800.0f}, // limited to the table
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(blind_table_value(t, static_cast<float>(r.altitudeDeg * deg), static_cast<float>(r.azimuthDeg * deg)),
                r.expected, 1e-3f)
        << r.altitudeDeg << " " << r.azimuthDeg;
  }
}

// --- the registry's model ---------------------------------------------------

TEST(VenetianBlindModel, AddVenetianLayerComputesTheBlindAndTheWindow) {
  BlindFixture f;
  const int type = f.add_type({1, 1});
  WindowRegistry registry;
  register_window(registry, *f.tables, 12, type, 4.0f, 3.0f, static_cast<float>(kPiD / 2));
  const VenetianBlindModel model = venetian_blind_model(f.run, *f.tables, f.blinds);
  add_venetian_layer(f.run, registry, *f.tables, 12, 3, {45, 25, 20, 0}, kWhiteSlats, kSlatLongwave, model);

  const RegisteredWindow& w = registry.window(1);
  for (int v = 0; v < 6; ++v) EXPECT_FLOAT_EQ(w.blind_longwave[v], f.blinds.slots[1].blind_longwave[v]);
  EXPECT_GT(w.blind_longwave[2], 0.0f);  // the blind emits
  // The blind is inside pane 2: a beam from the front at normal incidence
  // passes both panes, then the blind.
  const WindowOptics& o = f.tables->optics[kCombinedSlot];
  EXPECT_GT(o.win_td_front[1], 0.0f);
  EXPECT_GT(o.win_ad_front[3][1], 0.0f);  // the blind absorbs
  EXPECT_EQ(o.win_ad_front[4][1], 0.0f);
  EXPECT_GT(entry(f.out(1).blind_win_t_front[1], 0, 0), 0.0f);
  // The same as computing the window directly.
  const float td = o.win_td_front[1];
  blind_window_optics(f.run, *f.tables, f.blinds, {1, type, 3}, kCombinedSlot, 0.0f);
  EXPECT_FLOAT_EQ(f.tables->optics[kCombinedSlot].win_td_front[1], td);
}

}  // namespace
}  // namespace enginelib
