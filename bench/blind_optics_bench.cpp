// Venetian-blind optics: one sun position, the whole blind layer, the window
// with the blind, and a full day of hourly positions with the slat angle
// controlled each hour (the blind alone recomputed hour by hour, as an
// automatically controlled exterior blind is).
#include "enginelib/blind_optics.h"
#include "enginelib/blind_window.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/slat_radiosity.h"
#include "enginelib/window_optics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace enginelib;

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

SlatValues white_slats() {
  SlatValues v{};
  const float face[5] = {0.0f, 0.05f, 0.15f, 0.6f, 0.2f};
  for (int i = 0; i < 5; ++i) v[i] = v[5 + i] = face[i];
  return v;
}
const SlatLongwave kLongwave = {0.0f, 0.1f, 0.9f, 0.0f, 0.1f, 0.9f};
const BlindGeometry kGeometry = {45.0f, 25.0f, 21.0f, 1.5f};  // curved slats at 45 degrees

void clear_glass(GlassType& g, float t, float a) {
  g.glass_name = "clear";
  g.glass_code = 3;
  g.band_count = 1;
  g.emissivity_front = g.emissivity_back = 0.84f;
  g.diffuse_t[1] = 0.9f * t;
  g.diffuse_af[1] = g.diffuse_ab[1] = 1.1f * a;
  for (int i = 1; i <= kTableSteps; ++i) {
    const float shape = std::sqrt(static_cast<float>(i) / kTableSteps);
    g.pane_t[1][i] = t * shape, g.pane_af[1][i] = g.pane_ab[1][i] = a * shape;
    for (int p = 0; p < 2; ++p) {
      g.pane_t_pol[p][1][i] = t * shape, g.pane_af_pol[p][1][i] = g.pane_ab_pol[p][1][i] = a * shape;
      g.pane_t_ang[p][1][i - 1] = t, g.pane_af_ang[p][1][i - 1] = g.pane_ab_ang[p][1][i - 1] = a;
    }
  }
}

struct Setup {
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();
  BlindLayerTables blinds;
  EngineRun run{"Vuna", {"vuna"}};
  int doubleGlazing = 0;

  Setup() {
    tables->glass_count = 1;
    clear_glass(tables->glass[1], 0.8f, 0.1f);
    tables->window_type_count = 1;
    WindowType& type = tables->window_types[1];
    type.layer_count = 2;
    type.layer_glass[1] = type.layer_glass[2] = 1;
    type.gap_width[1] = 0.012f;
    doubleGlazing = 1;
    window_angle_optics(run, *tables, nullptr, 1, 1);
    venetian_blind_optics(blinds, 0, kGeometry, white_slats(), kLongwave);
    venetian_blind_optics(blinds, 1, kGeometry, white_slats(), kLongwave);
  }
};

// The sun relative to a vertical south facade at 59 degrees north at the
// equinox, hour by hour: altitude about the window's horizontal axis and
// azimuth about its vertical axis (cos(incidence) = cos a cos z).
struct SunOnWindow {
  float altitudeRad, azimuthRad, profileRad;
};
std::vector<SunOnWindow> equinox_day() {
  std::vector<SunOnWindow> out;
  const float lat = 59.0f * kDeg;
  for (int hour = 0; hour < 24; ++hour) {
    const float w = (static_cast<float>(hour) + 0.5f - 12.0f) * 15.0f * kDeg;
    const float east = -std::sin(w);
    const float south = std::sin(lat) * std::cos(w);
    const float up = std::cos(lat) * std::cos(w);
    if (up <= 0.0f || south <= 0.0f) continue;  // below the horizon or behind the facade
    const float a = std::atan2(up, south);
    const float z = std::asin(std::fabs(east));
    out.push_back({a, z, std::atan(std::tan(a) / std::cos(z))});
  }
  return out;
}

void BM_BeamValuesOneSunPosition(benchmark::State& state) {
  GapMatrix fate;
  const SlatValues slats = white_slats();
  const float profile = 35.0f * kDeg;
  for (auto _ : state) {
    slat_optics(kGeometry[kSlatWidthMm], kGeometry[kSlatSpacingMm], kGeometry[kSlatAngleDeg] * kDeg,
                kGeometry[kSlatCrown], kMaxSlatSegments,
                {slats[kSlatSpecularR] + slats[kSlatDiffuseR], slats[5 + kSlatSpecularR] + slats[5 + kSlatDiffuseR]},
                {slats[kSlatDirectT] + slats[kSlatDiffuseT], slats[5 + kSlatDirectT] + slats[5 + kSlatDiffuseT]},
                fate);
    benchmark::DoNotOptimize(blind_beam_values(fate, kGeometry, slats, kBlindSide1, profile));
    benchmark::DoNotOptimize(blind_beam_values(fate, kGeometry, slats, kBlindSide2, profile));
  }
}
BENCHMARK(BM_BeamValuesOneSunPosition);

void BM_BlindLayer(benchmark::State& state) {
  BlindLayerTables blinds;
  const SlatValues slats = white_slats();
  for (auto _ : state) {
    venetian_blind_optics(blinds, 0, kGeometry, slats, kLongwave);
    benchmark::DoNotOptimize(blinds.slots[0].blind_diffuse);
  }
}
BENCHMARK(BM_BlindLayer)->Unit(benchmark::kMicrosecond);

void BM_BlindAloneTables(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    blind_window_optics(s.run, *s.tables, s.blinds, {0, 0, 0}, 0, 0.0f);
    benchmark::DoNotOptimize(s.tables->optics[0].win_td_front[1]);
  }
}
BENCHMARK(BM_BlindAloneTables)->Unit(benchmark::kMicrosecond);

void BM_DoubleGlazingWithInteriorBlind(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    blind_window_optics(s.run, *s.tables, s.blinds, {1, s.doubleGlazing, 3}, kCombinedSlot, 0.0f);
    benchmark::DoNotOptimize(s.tables->optics[kCombinedSlot].win_td_front[1]);
  }
}
BENCHMARK(BM_DoubleGlazingWithInteriorBlind)->Unit(benchmark::kMicrosecond);

// Each sunlit hour: the slat angle that just cuts off the beam, the blind
// layer and its tables again, and the beam values at the sun.
void BM_FullDayControlledSlats(benchmark::State& state) {
  Setup s;
  const std::vector<SunOnWindow> day = equinox_day();
  const SlatValues slats = white_slats();
  for (auto _ : state) {
    float transmitted = 0.0f;
    for (const SunOnWindow& sun : day) {
      BlindGeometry g = kGeometry;
      // Cut-off for flat slats: sin(phi + psi) = (s/w) cos(psi), limited to the closed blind.
      const float ratio = g[kSlatSpacingMm] / g[kSlatWidthMm] * std::cos(sun.profileRad);
      g[kSlatAngleDeg] = std::fmin(90.0f, (std::asin(std::fmin(1.0f, ratio)) - sun.profileRad) / kDeg);
      venetian_blind_optics(s.blinds, 0, g, slats, kLongwave);
      blind_window_optics(s.run, *s.tables, s.blinds, {0, 0, 0}, 0, 0.0f);
      const BlindWindowTables& t = s.tables->blind[0];
      transmitted += blind_table_value(t.blind_win_t_front[1], sun.altitudeRad, sun.azimuthRad);
    }
    benchmark::DoNotOptimize(transmitted);
  }
  state.counters["sunlit_hours"] = static_cast<double>(day.size());
}
BENCHMARK(BM_FullDayControlledSlats)->Unit(benchmark::kMillisecond);

}  // namespace
