#include "enginelib/blind_optics.h"

#include "enginelib/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace enginelib;

template <typename F>
void expectStop(F&& f, const std::string& exact) {
  try {
    f();
    ADD_FAILURE() << "no stop, expected \"" << exact << "\"";
  } catch (const EngineStop& s) {
    EXPECT_EQ(s.message(), exact);
  }
}

// The blind's angles: slat angle deg * 3.1416 / 180, profile step k * 1.5708 / 18.
double slatRad(float deg) { return static_cast<double>(deg * 3.1416f / 180.0f); }
double profileRad(int k) { return static_cast<double>(static_cast<float>(k) * 1.5708f / 18.0f); }

// Slat faces: direct T, diffuse T, specular R, diffuse R, absorptance.
SlatValues faces(std::array<float, 5> front, std::array<float, 5> back) {
  SlatValues v{};
  std::copy(front.begin(), front.end(), v.begin());
  std::copy(back.begin(), back.end(), v.begin() + kSlatBackFace);
  return v;
}
SlatValues swapped(const SlatValues& v) {
  SlatValues out{};
  std::copy(v.begin() + kSlatBackFace, v.end(), out.begin());
  std::copy(v.begin(), v.begin() + kSlatBackFace, out.begin() + kSlatBackFace);
  return out;
}

const SlatValues kBlack = faces({0, 0, 0, 0, 1}, {0, 0, 0, 0, 1});
const SlatValues kGrey = faces({0.05f, 0.1f, 0.2f, 0.4f, 0.25f}, {0.02f, 0.05f, 0.1f, 0.5f, 0.33f});
const SlatLongwave kLongwave{0.0f, 0.1f, 0.9f, 0.0f, 0.15f, 0.85f};

std::unique_ptr<BlindLayerTables> computed(const BlindGeometry& g, const SlatValues& v, int slot = 1,
                                           const SlatLongwave& lw = kLongwave) {
  auto t = std::make_unique<BlindLayerTables>();
  venetian_blind_optics(*t, slot, g, v, lw);
  return t;
}

// --- Black slats: the direct part is what the slats do not shade ---------

// A beam at profile angle psi meets flat slats of width w and spacing s at
// slat angle phi; the slats shade (w/s)|sin(phi + psi)| / cos(psi) of the
// opening from side 1 (from side 2 the slat angle counts the other way), so
// T_direct = 1 - (w/s)(cos(phi) tan(psi) + sin(phi)) for phi + psi >= 0,
// clipped at 0. The shaded part is absorbed.
TEST(VenetianBlindOptics, BlackFlatSlatsMatchTheUnshadedFraction) {
  const BlindGeometry geometries[] = {{0, 25, 20, 0}, {30, 25, 20, 0}, {-45, 25, 20, 0},
                                      {60, 16, 32, 0}, {10, 20, 40, 0}, {89, 25, 21, 0}};
  for (const BlindGeometry& g : geometries) {
    SCOPED_TRACE(g[kSlatAngleDeg]);
    const auto t = computed(g, kBlack);
    const double phi = slatRad(g[kSlatAngleDeg]), ws = g[kSlatWidthMm] / g[kSlatSpacingMm];
    for (int side : {kBlindSide1, kBlindSide2}) {
      for (int k = -17; k <= 17; ++k) {
        const double psi = profileRad(k);
        const double theta = side == kBlindSide1 ? phi + psi : psi - phi;
        const double direct = std::max(0.0, 1.0 - ws * std::fabs(std::sin(theta)) / std::cos(psi));
        const BlindBeamValues& b = t->slots[1].beam(side, k);
        EXPECT_NEAR(b[kBeamDirect], direct, 2e-5) << "side " << side << " step " << k;
        EXPECT_EQ(b[kBeamScattered], 0.0f);
        EXPECT_EQ(b[kBeamUnused], 0.0f);
        EXPECT_EQ(b[kBeamReflected], 0.0f);
        EXPECT_NEAR(b[kBeamAbsorbed], 1.0 - direct, 2e-5);
      }
    }
  }
}

TEST(VenetianBlindOptics, BeamAlongTheSlatsPassesWhole) {
  // Slat angle 0, profile step 0: the beam runs along the chords.
  for (const SlatValues& v : {kBlack, kGrey}) {
    const auto t = computed({0, 25, 20, 3}, v);
    for (int side : {kBlindSide1, kBlindSide2}) {
      const BlindBeamValues& b = t->slots[1].beam(side, 0);
      EXPECT_EQ(b, (BlindBeamValues{1, 0, 0, 0, 0}));
    }
  }
}

TEST(VenetianBlindOptics, FortyFiveDegreeBeamOnOpenFlatSlats) {
  // Grey slats without direct transmission, slat angle 0, profile 45 degrees.
  const SlatValues v = faces({0, 0.1f, 0.2f, 0.4f, 0.3f}, {0, 0.1f, 0.2f, 0.4f, 0.3f});
  // Spacing = width: the lit length is the whole slat, nothing passes straight.
  const auto equal = computed({0, 20, 20, 0}, v);
  EXPECT_NEAR(equal->slots[1].beam(kBlindSide1, 9)[kBeamDirect], 0.0f, 1e-5f);
  // Spacing = 2 width: half of the beam passes straight.
  const auto wide = computed({0, 20, 40, 0}, v);
  EXPECT_GE(wide->slots[1].beam(kBlindSide1, 9)[kBeamDirect], 0.5f - 1e-5f);
  EXPECT_LT(wide->slots[1].beam(kBlindSide1, 9)[kBeamDirect], 0.5f + 1e-5f);  // no direct slat transmission
}

// --- Specular and transmitting slats against a ray tracer ------------------

// Rays through the periodic blind in double precision, in the gap of side 1
// for phi + psi >= 0: the lower slat runs from (0, 0) to (w, 0), the upper
// from P0 = (s sin phi, s cos phi) to P0 + (w, 0). The beam enters evenly
// through the opening A0-P0 heading down at theta = phi + psi to the chords.
// A ray meeting a slat is reflected as by a mirror (power rs) and passes on
// through it into the next gap (power t, which re-enters this gap through
// the other slat); the rest is absorbed. Leaving through the far opening in
// the incident direction is direct transmission, in the mirrored direction
// scattered transmission, through the entry opening reflection. Power that
// meets a slat a tenth time is dropped, as the packet tree does.
struct RayTally {
  double direct = 0, scattered = 0, reflected = 0;
};

void traceRay(double x, double y, double dx, double dy, double power, int meetings, double w, double s, double phi,
              double t, double rs, RayTally& tally) {
  const double height = s * std::cos(phi), offset = s * std::sin(phi);
  if (power < 1e-12) return;
  const bool down = dy < 0;
  const double targetY = down ? 0.0 : height;
  const double hitX = x + (targetY - y) / dy * dx;
  const double slatStart = down ? 0.0 : offset;
  if (hitX > slatStart + w) {
    (down ? tally.direct : tally.scattered) += power;
    return;
  }
  if (hitX < slatStart) {
    tally.reflected += power;
    return;
  }
  if (meetings == 9) return;  // the tenth meeting is the last one followed
  // Through the slat: the same point of the other slat of this gap.
  const double shiftX = down ? offset : -offset, shiftY = down ? height : -height;
  traceRay(hitX + shiftX, targetY + shiftY, dx, dy, power * t, meetings + 1, w, s, phi, t, rs, tally);
  traceRay(hitX, targetY, dx, -dy, power * rs, meetings + 1, w, s, phi, t, rs, tally);
}

RayTally traceBeam(double w, double s, double phi, double psi, double t, double rs) {
  const double theta = phi + psi;
  const double dx = std::cos(theta), dy = -std::sin(theta);
  constexpr int kRays = 20000;
  RayTally tally;
  for (int i = 0; i < kRays; ++i) {
    const double f = (i + 0.5) / kRays;  // along the opening from A0 to P0
    traceRay(f * s * std::sin(phi), f * s * std::cos(phi), dx, dy, 1.0 / kRays, 0, w, s, phi, t, rs, tally);
  }
  return tally;
}

TEST(VenetianBlindOptics, SpecularAndTransmittingFlatSlatsMatchRayTracing) {
  struct Row {
    BlindGeometry g;
    float t, rs;
  };
  const Row rows[] = {
      {{0, 25, 25, 0}, 0.0f, 1.0f},   {{0, 20, 30, 0}, 0.0f, 0.9f},  {{30, 25, 20, 0}, 0.0f, 0.8f},
      {{-20, 25, 20, 0}, 0.3f, 0.5f}, {{45, 16, 14, 0}, 0.2f, 0.6f}, {{60, 25, 30, 0}, 0.1f, 0.7f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.g[kSlatAngleDeg]);
    const SlatValues v = faces({r.t, 0, r.rs, 0, 1 - r.t - r.rs}, {r.t, 0, r.rs, 0, 1 - r.t - r.rs});
    const auto table = computed(r.g, v);
    const double phi = slatRad(r.g[kSlatAngleDeg]);
    for (int k = -17; k <= 17; ++k) {
      const double psi = profileRad(k);
      // Along the chords and the other orientation cases are tested apart.
      if (phi + psi <= 0.0) continue;
      const RayTally ref = traceBeam(r.g[kSlatWidthMm], r.g[kSlatSpacingMm], phi, psi, r.t, r.rs);
      const BlindBeamValues& b = table->slots[1].beam(kBlindSide1, k);
      EXPECT_NEAR(b[kBeamDirect], ref.direct, 3e-4) << "step " << k;
      EXPECT_NEAR(b[kBeamScattered], ref.scattered, 3e-4) << "step " << k;
      EXPECT_NEAR(b[kBeamReflected], ref.reflected, 3e-4) << "step " << k;
    }
  }
}

// --- Every entry ------------------------------------------------------------

TEST(VenetianBlindOptics, EveryEntryIsAFractionAndTheFiveSumToOne) {
  // Closed both ways, and a half-circle slat (crown w/2, the steepest arc).
  const BlindGeometry geometries[] = {{0, 25, 20, 0},  {45, 25, 20, 2}, {-60, 25, 20, -2},
                                      {80, 50, 42, 6}, {90, 25, 20, 1}, {-90, 25, 20, 0},
                                      {30, 20, 18, 10}, {-30, 20, 18, -10}};
  const SlatValues specular = faces({0.1f, 0.05f, 0.6f, 0.1f, 0.15f}, {0.0f, 0.0f, 0.3f, 0.5f, 0.2f});
  for (const BlindGeometry& g : geometries) {
    for (const SlatValues& v : {kGrey, specular}) {
      SCOPED_TRACE(g[kSlatAngleDeg]);
      const auto t = computed(g, v);
      for (int side : {kBlindSide1, kBlindSide2}) {
        for (int k = -17; k <= 17; ++k) {
          const BlindBeamValues& b = t->slots[1].beam(side, k);
          float sum = 0.0f;
          for (float x : b) {
            EXPECT_GE(x, -1e-5f) << "side " << side << " step " << k;
            EXPECT_LE(x, 1.0f + 1e-5f);
            sum += x;
          }
          EXPECT_NEAR(sum, 1.0f, 1e-5f);
          EXPECT_EQ(b[kBeamUnused], 0.0f);
        }
        // Steps -18 and 18 are never written.
        EXPECT_EQ(t->slots[1].beam(side, -18), BlindBeamValues{});
        EXPECT_EQ(t->slots[1].beam(side, 18), BlindBeamValues{});
      }
    }
  }
}

TEST(VenetianBlindOptics, LosslessSlatsConserveEnergy) {
  // Nothing absorbed: diffuse T + R = 1 from both sides, and a beam on
  // purely diffuse slats is wholly transmitted or reflected.
  const SlatValues lossless = faces({0.0f, 0.3f, 0.0f, 0.7f, 0.0f}, {0.0f, 0.1f, 0.0f, 0.9f, 0.0f});
  const SlatLongwave lwLossless{0.2f, 0.8f, 0.0f, 0.0f, 1.0f, 0.0f};
  for (const BlindGeometry& g : {BlindGeometry{0, 25, 20, 0}, BlindGeometry{40, 25, 20, 2}, BlindGeometry{-75, 25, 20, -1}}) {
    SCOPED_TRACE(g[kSlatAngleDeg]);
    const auto t = computed(g, lossless, 1, lwLossless);
    const auto& d = t->slots[1].blind_diffuse;
    const auto& lw = t->slots[1].blind_longwave;
    EXPECT_NEAR(d[kTfront] + d[kRfront], 1.0f, 1e-4f);
    EXPECT_NEAR(d[kTback] + d[kRback], 1.0f, 1e-4f);
    EXPECT_NEAR(lw[kTfront] + lw[kRfront], 1.0f, 1e-4f);
    EXPECT_NEAR(lw[kTback] + lw[kRback], 1.0f, 1e-4f);
    for (int side : {kBlindSide1, kBlindSide2}) {
      for (int k = -17; k <= 17; ++k) {
        const BlindBeamValues& b = t->slots[1].beam(side, k);
        EXPECT_NEAR(b[kBeamAbsorbed], 0.0f, 1e-4f) << "side " << side << " step " << k;
      }
    }
  }
}

// --- Symmetry ------------------------------------------------------------

void expectSameBeam(const BlindBeamValues& a, const BlindBeamValues& b, const std::string& what) {
  for (int i = 0; i < kBeamValues; ++i) EXPECT_NEAR(a[i], b[i], 2e-5f) << what << " value " << i;
}

TEST(VenetianBlindOptics, ProfileRowsAreSymmetricWhereTheGeometryIs) {
  // Open flat slats with equal faces: up and down, side 1 and side 2 alike.
  const SlatValues even = faces({0.05f, 0.1f, 0.3f, 0.3f, 0.25f}, {0.05f, 0.1f, 0.3f, 0.3f, 0.25f});
  const auto open = computed({0, 25, 20, 0}, even);
  for (int k = 1; k <= 17; ++k) {
    expectSameBeam(open->slots[1].beam(kBlindSide1, k), open->slots[1].beam(kBlindSide1, -k), "up/down " + std::to_string(k));
    expectSameBeam(open->slots[1].beam(kBlindSide1, k), open->slots[1].beam(kBlindSide2, k), "sides " + std::to_string(k));
  }
  // Mirror images with curved slats and different faces:
  // - end to end: side 2 at slat angle phi is side 1 at -phi;
  // - across the chords: side 1 at (phi, c, step k) is side 1 at (-phi, -c, -k) with the faces exchanged;
  // - both: side 2 at (phi, c, k) is side 1 at (phi, -c, -k) with the faces exchanged.
  const BlindGeometry g{35, 25, 20, 2};
  const auto base = computed(g, kGrey);
  const auto endToEnd = computed({-35, 25, 20, 2}, kGrey);
  const auto across = computed({-35, 25, 20, -2}, swapped(kGrey));
  const auto turned = computed({35, 25, 20, -2}, swapped(kGrey));
  for (int k = -17; k <= 17; ++k) {
    const std::string step = " step " + std::to_string(k);
    expectSameBeam(base->slots[1].beam(kBlindSide2, k), endToEnd->slots[1].beam(kBlindSide1, k), "end to end" + step);
    expectSameBeam(base->slots[1].beam(kBlindSide1, k), across->slots[1].beam(kBlindSide1, -k), "across" + step);
    expectSameBeam(base->slots[1].beam(kBlindSide2, k), turned->slots[1].beam(kBlindSide1, -k), "turned" + step);
  }
  EXPECT_NEAR(base->slots[1].blind_diffuse[kTback], endToEnd->slots[1].blind_diffuse[kTfront], 1e-5f);
}

// --- Diffuse and long-wave values --------------------------------------------

// Black slats: diffuse radiation passes only by the view factor between the
// two openings of the parallelogram gap; crossed strings (Hottel):
// F = (diagonal 1 + diagonal 2 - 2w) / (2s).
TEST(VenetianBlindOptics, BlackSlatsPassDiffuseRadiationByTheOpeningViewFactor) {
  const SlatLongwave black{0, 0, 1, 0, 0, 1};
  for (float deg : {0.0f, 25.0f, -50.0f, 75.0f}) {
    SCOPED_TRACE(deg);
    const double w = 25, s = 20, phi = slatRad(deg);
    const double d1 = std::hypot(w + s * std::sin(phi), s * std::cos(phi));
    const double d2 = std::hypot(w - s * std::sin(phi), s * std::cos(phi));
    const double view = (d1 + d2 - 2 * w) / (2 * s);
    const auto t = computed({deg, 25, 20, 0}, kBlack, 1, black);
    for (const auto& values : {t->slots[1].blind_diffuse, t->slots[1].blind_longwave}) {
      EXPECT_NEAR(values[kTfront], view, 2e-5);
      EXPECT_NEAR(values[kRfront], 0.0, 1e-6);
      EXPECT_NEAR(values[kAfront], 1.0 - view, 2e-5);
      EXPECT_NEAR(values[kTback], view, 2e-5);
      EXPECT_NEAR(values[kAback], 1.0 - view, 2e-5);
    }
  }
}

TEST(VenetianBlindOptics, LongwaveUsesTheLongwaveSlatValues) {
  // The same slats with long-wave values equal to their short-wave sums give
  // the same diffuse values; the long-wave absorptances are not read.
  const SlatValues v = kGrey;
  const SlatLongwave lw{v[0] + v[1], v[2] + v[3], 0.123f, v[5] + v[6], v[7] + v[8], 0.456f};
  const auto t = computed({20, 25, 20, 1.5f}, v, 1, lw);
  for (int i = 0; i < kDiffuseValues; ++i) EXPECT_EQ(t->slots[1].blind_longwave[i], t->slots[1].blind_diffuse[i]) << i;
}

// --- Slots and input ---------------------------------------------------------

TEST(VenetianBlindOptics, SlotZeroKeepsItsInputRecords) {
  BlindLayerTables tables;
  const BlindGeometry g{30, 25, 20, 1};
  venetian_blind_optics(tables, 0, g, kGrey, kLongwave);
  EXPECT_EQ(tables.blind_geometry, g);
  EXPECT_EQ(tables.slat_values, kGrey);
  EXPECT_EQ(tables.slat_longwave, kLongwave);
  EXPECT_GT(tables.slots[0].blind_diffuse[kTfront], 0.0f);
  EXPECT_EQ(tables.slots[1].blind_diffuse[kTfront], 0.0f);

  // Another slot leaves the slot-0 records and results alone.
  const auto slot0 = tables.slots[0];
  venetian_blind_optics(tables, 1, {60, 16, 14, 0}, kBlack, kLongwave);
  EXPECT_EQ(tables.blind_geometry, g);
  EXPECT_EQ(tables.slat_values, kGrey);
  EXPECT_EQ(tables.slots[0].blind_beam_table, slot0.blind_beam_table);

  // The slot-0 records themselves may be passed (the automatic slat-angle control does).
  tables.blind_geometry[kSlatAngleDeg] = 60;
  venetian_blind_optics(tables, 0, tables.blind_geometry, tables.slat_values, tables.slat_longwave);
  EXPECT_EQ(tables.blind_geometry[kSlatAngleDeg], 60.0f);
  const auto fresh = computed({60, 25, 20, 1}, kGrey, 0);
  EXPECT_EQ(tables.slots[0].blind_beam_table, fresh->slots[0].blind_beam_table);
}

TEST(VenetianBlindOptics, ImpossibleInputStops) {
  BlindLayerTables tables;
  expectStop([&] { venetian_blind_optics(tables, 2, {0, 25, 20, 0}, kGrey, kLongwave); },
             " Venetian blind: window slot 2, must be 0 to 1");
  expectStop([&] { venetian_blind_optics(tables, -1, {0, 25, 20, 0}, kGrey, kLongwave); },
             " Venetian blind: window slot -1, must be 0 to 1");
  expectStop([&] { venetian_blind_optics(tables, 1, {0, 0, 20, 0}, kGrey, kLongwave); },
             " Venetian blind: slat width 0 mm, must be above 0");
  expectStop([&] { venetian_blind_optics(tables, 1, {0, 25, 0, 0}, kGrey, kLongwave); },
             " Venetian blind: slat spacing 0 mm, must be above 0");
  GapMatrix fate;
  expectStop([&] { blind_beam_values(fate, {0, 25, 20, 0}, kGrey, 2, 0.3f); },
             " Venetian blind: side 2, must be 0 or 1");
}

}  // namespace
