// Pane and window optics by angle: the slab model, the table helpers, the
// adding method and the optics tables of a window configuration.
#include "enginelib/window_optics.h"

#include "enginelib/checked_int.h"
#include "enginelib/run.h"
#include "enginelib/band_data.h"
#include "enginelib/float_lanes.h"
#include "window_model_shared.h"
#include "platform/paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace enginelib {

namespace {

constexpr float kPi = 3.14159265f;
// Below this a layer passes nothing and is not divided by its denominator.
constexpr float kOpaqueTransmittance = 1.0e-9f;
// Work values below this are taken as 0.
constexpr float kNegligible = 1.0e-6f;

float square(float x) { return x * x; }

// One polarisation of the slab: incoherent sum of the reflections between
// two equal interfaces of reflectance r with internal transmittance tau.
struct SlabPolarisation {
  float t, r, a;
};
SlabPolarisation slab_polarisation(float r, float tau, const char* name) {
  const float denominator = 1.0f - r * r * tau * tau;
  if (!(denominator > 0.0f)) {
    stop(std::string(" Slab optics: the ") + name + "-polarised reflections do not converge (interface reflectance " +
         shortest_text(r) + ", internal transmittance " + shortest_text(tau) + ")");
  }
  const float t = square(1.0f - r) * tau / denominator;
  const float rr = r * (1.0f + tau * t);
  return {t, rr, 1.0f - t - rr};
}

void require_table(std::span<const float> table, int n, const char* routine) {
  if (n < 1) stop(std::string(" ") + routine + ": " + std::to_string(n) + " steps, must be at least 1");
  if (table.size() < static_cast<std::size_t>(n) + 1) {
    stop(std::string(" ") + routine + ": table of " + std::to_string(table.size()) + " values for " +
         std::to_string(n) + " steps, needs " + std::to_string(n + 1));
  }
}

}  // namespace

SlabOptics slab_fresnel(float thicknessM, float refractiveIndex, float extinctionPerM, float cosIncidence) {
  if (!(cosIncidence > 0.0f) || !std::isfinite(cosIncidence)) {
    stop(" Slab optics: cos(incidence) " + shortest_text(cosIncidence) +
         " must be above 0; the slab is not defined at grazing incidence");
  }
  if (!(refractiveIndex >= 1.0f) || !std::isfinite(refractiveIndex)) {
    stop(" Slab optics: refractive index " + shortest_text(refractiveIndex) + " must be at least 1");
  }
  if (!std::isfinite(thicknessM) || !std::isfinite(extinctionPerM)) {
    stop(" Slab optics: thickness " + shortest_text(thicknessM) + " m and extinction " + shortest_text(extinctionPerM) +
         " 1/m must be finite");
  }
  const float n = refractiveIndex;
  const float c = cosIncidence;
  const float q = std::sqrt(n * n - 1.0f + c * c);  // n cos(refraction angle), Snell
  const float tau = std::exp(-extinctionPerM * thicknessM * n / q);  // Beer-Lambert along the refracted path
  const float rs = square((c - q) / (c + q));  // Fresnel, s-polarisation
  const float rp = square((n * n * c - q) / (n * n * c + q));  // Fresnel, p-polarisation
  const SlabPolarisation s = slab_polarisation(rs, tau, "s");
  const SlabPolarisation p = slab_polarisation(rp, tau, "p");
  SlabOptics out;
  out.t = {s.t, p.t};
  out.r = {s.r, p.r};
  out.a = {s.a, p.a};
  return out;
}

float table_interp(std::span<const float> table, int n, float x) {
  require_table(table, n, "table_interp");
  if (x <= 0.0f) return table[0];
  if (x >= 1.0f) return table[static_cast<std::size_t>(n)];
  const float f = x * static_cast<float>(n);
  int m = to_int(f, "the interpolation point of an angle table");
  if (m >= n) m = n - 1;  // rounding of x*n just below 1
  const auto k = static_cast<std::size_t>(m);
  return table[k] + (f - static_cast<float>(m)) * (table[k + 1] - table[k]);
}

float hemispherical_integral(std::span<const float> table, int n) {
  require_table(table, n, "hemispherical_integral");
  const float step = kPi / static_cast<float>(n);
  float sum = 0.0f;
  for (int i = 1; i < n; ++i) sum += table[static_cast<std::size_t>(i)] * std::sin(static_cast<float>(i) * step);
  return 0.5f * step * sum;  // trapezoid rule of v(theta) sin(2 theta) over 0..90 degrees
}

StackOptics layer_stack_optics(int layerCount, std::span<const DiffuseLayerRecord> diffuse,
                               std::span<const DirectLayerRecord> direct, const StackLayerName& layerName) {
  const auto layerText = [&](int layer) {
    return layerName ? " Window optics: " + layerName(layer) : " Layer stack: layer " + std::to_string(layer);
  };
  if (layerCount < 0 || layerCount > kMaxLayerPositions) {
    stop(" Layer stack: " + std::to_string(layerCount) + " layers, must be 0 to " +
         std::to_string(kMaxLayerPositions));
  }
  const auto count = static_cast<std::size_t>(layerCount);
  if (diffuse.size() < count || direct.size() < count) {
    stop(" Layer stack: records for fewer than " + std::to_string(layerCount) + " layers");
  }

  // Per layer, for the incidence side being followed.
  struct Work {
    float th, td, f, aD, aH;
  };
  StackOptics out;
  for (int u = kFront; u <= kBack; ++u) {
    const int s = u;          // the side of each layer that faces the incidence side
    const int o = 1 - u;      // the side that faces the stack already taken
    const int ts = s == kFront ? kTfront : kTback, rs = s == kFront ? kRfront : kRback,
              as = s == kFront ? kAfront : kAback;
    const int to = o == kFront ? kTfront : kTback, ro = o == kFront ? kRfront : kRback,
              ao = o == kFront ? kAfront : kAback;
    for (int p = kPolarisationS; p <= kPolarisationP; ++p) {
      std::array<Work, kMaxLayerPositions> work{};
      float bd = 0.0f, bq = 0.0f, bh = 0.0f;  // beam, beam-to-diffuse and diffuse reflectance of the stack behind
      // Layers from the far side toward the incidence side.
      for (int step = 0; step < layerCount; ++step) {
        const int layer = u == kFront ? layerCount - 1 - step : step;
        const DiffuseLayerRecord& h = diffuse[static_cast<std::size_t>(layer)];
        const DirectSideValues& ds = direct[static_cast<std::size_t>(layer)].values[static_cast<std::size_t>(s)]
                                         [static_cast<std::size_t>(p)];
        const DirectSideValues& dq = direct[static_cast<std::size_t>(layer)].values[static_cast<std::size_t>(o)]
                                         [static_cast<std::size_t>(p)];
        const float thS = h[ts], rhS = h[rs], ahS = h[as];
        const float thO = h[to], rhO = h[ro], ahO = h[ao];

        float dh = 1.0f;
        float th = thS;
        if (thS > kOpaqueTransmittance) {
          dh = 1.0f - bh * rhO;
          if (!(dh > 0.0f)) {
            stop(layerText(layer + 1) +
                 " and the layers behind it reflect all diffuse radiation between them (reflectances " +
                 shortest_text(rhO) + " and " + shortest_text(bh) + ")");
          }
          th = thS / dh;
        }
        float td = ds[kTd];
        if (ds[kTd] > kOpaqueTransmittance) {
          const float db = 1.0f - bd * dq[kRd];
          if (!(db > 0.0f)) {
            stop(layerText(layer + 1) +
                 " and the layers behind it reflect the whole beam between them (reflectances " +
                 shortest_text(dq[kRd]) + " and " + shortest_text(bd) + ")");
          }
          td = ds[kTd] / db;
        }
        const float e = ds[kTs] + dq[kRs] * bd * td;
        const float f = (e + rhO * bq * td) / dh;   // diffuse passed on toward the stack per unit beam
        const float g = (bh * e + bq * td) / dh;    // diffuse coming back to side o
        const float aD = ds[kAd] + dq[kAd] * bd * td + ahO * g;
        const float aH = ahS + ahO * bh * th;
        auto cut = [](float v) { return v < kNegligible ? 0.0f : v; };
        work[static_cast<std::size_t>(layer)] = {cut(th), cut(td), cut(f), cut(aD), cut(aH)};

        const float newBh = rhS + thO * bh * th;
        const float newBd = ds[kRd] + dq[kTd] * bd * td;
        const float newBq = ds[kRs] + dq[kTs] * bd * td + thO * g;
        bh = newBh;
        bd = newBd;
        bq = newBq;
      }
      // March from the incidence side with a unit beam.
      float t = 1.0f, hd = 0.0f;
      for (int step = 0; step < layerCount; ++step) {
        const int layer = u == kFront ? step : layerCount - 1 - step;
        const Work& w = work[static_cast<std::size_t>(layer)];
        out.absorbed[static_cast<std::size_t>(layer + 1)][static_cast<std::size_t>(u)] +=
            0.5f * (w.aD * t + w.aH * hd);
        hd = w.f * t + w.th * hd;
        t = w.td * t;
      }
      StackSideOptics& side = out.side[static_cast<std::size_t>(u)];
      side.t_direct += 0.5f * t;
      side.t_scattered += 0.5f * hd;
      side.r_direct += 0.5f * bd;
      side.r_scattered += 0.5f * bq;
    }
  }
  return out;
}

void clear_optics_bands(WindowOptics& o, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, kMaxBands);
  if (first > last) return;
  const auto b0 = static_cast<std::size_t>(first);
  const auto b1 = static_cast<std::size_t>(last) + 1;
  auto clearTable = [&](BandTable& t) { std::fill(t.begin() + b0, t.begin() + b1, PointTable{}); };
  auto clearValues = [&](BandValues& v) { std::fill(v.begin() + b0, v.begin() + b1, 0.0f); };
  for (BandTable* t : {&o.win_t_front, &o.win_r_front, &o.win_t_back, &o.win_r_back}) clearTable(*t);
  for (auto* a : {&o.win_abs_front, &o.win_abs_back}) {
    for (BandTable& t : *a) clearTable(t);
  }
  for (BandValues* v : {&o.win_td_front, &o.win_td_back, &o.win_rd_front, &o.win_rd_back, &o.win_td_front_upper,
                        &o.win_td_front_lower, &o.win_rd_front_upper, &o.win_rd_front_lower, &o.win_td_back_upper,
                        &o.win_td_back_lower, &o.win_rd_back_upper, &o.win_rd_back_lower}) {
    clearValues(*v);
  }
  for (auto* a : {&o.win_ad_front, &o.win_ad_back, &o.win_ad_front_upper, &o.win_ad_front_lower,
                  &o.win_ad_back_upper, &o.win_ad_back_lower}) {
    for (BandValues& v : *a) clearValues(v);
  }
}

void clear_layer_records(TypeLayerRecords& records, const GlazingTables::WrittenExtent& written, int keepBands,
                         int keepPositions) {
  const int positions = std::min(written.positions, kMaxLayerPositions);
  const int bands = std::min(written.bands, kMaxBands);
  for (int k = 1; k <= positions; ++k) {
    for (int b = 1; b <= bands; ++b) {
      if (k > keepPositions || b > keepBands) {
        records[static_cast<std::size_t>(k)][static_cast<std::size_t>(b)] = {};
      }
    }
  }
}

namespace {

enum class LayerKind { Pane, Extra, Device };
struct LayerPosition {
  LayerKind kind = LayerKind::Pane;
  int pane = 0;   // 1..L for a pane
  int glass = 0;  // glass index of a pane
  int band = 1;   // band at which a pane is read for the window's band b (set per band)
  bool turned = false;
};

std::string type_label(const GlazingTables& tables, int type) {
  return "window type " + std::to_string(type) + " (" + tables.window_types[static_cast<std::size_t>(type)].type_name +
         ")";
}

void clear_slot(WindowOptics& o) { clear_optics_bands(o, 0, kMaxBands); }

// A layer that passes the beam without scattering: transmittance t from
// both sides, absorptance af from the front and ab from the back.
DirectLayerRecord clear_layer_record(float tF, float af, float tB, float ab) {
  DirectLayerRecord rec;
  for (int p = 0; p < 2; ++p) {
    rec.values[kFront][static_cast<std::size_t>(p)] = {tF, 0.0f, 1.0f - tF - af, 0.0f, af};
    rec.values[kBack][static_cast<std::size_t>(p)] = {tB, 0.0f, 1.0f - tB - ab, 0.0f, ab};
  }
  return rec;
}

// The layer positions of a window configuration, outer first, and its band
// count, with the checks every configuration must pass before its optics
// can be computed.
struct WindowLayout {
  std::array<LayerPosition, kMaxLayerPositions> positions{};
  int count = 0;
  int band_count = 1;
};

void check_source_type(const GlazingTables& tables, int sourceType) {
  if (sourceType < 1 || sourceType > kMaxWindowTypes || sourceType > tables.window_type_count) {
    stop(" Window optics: window type " + std::to_string(sourceType) + " is not in the library (1 to " +
         std::to_string(tables.window_type_count) + ")");
  }
}

WindowLayout window_layout(const GlazingTables& tables, const WindowLayerAdditions* additions, int sourceType) {
  const WindowType& type = tables.window_types[static_cast<std::size_t>(sourceType)];
  const int paneCount = type.layer_count;
  if (paneCount < 0 || paneCount > kMaxTypeLayers) {
    stop(" Window optics: " + type_label(tables, sourceType) + " has " + std::to_string(paneCount) +
         " panes, must be 0 to " + std::to_string(kMaxTypeLayers));
  }

  // Layer positions, outer first.
  WindowLayout layout;
  auto& positions = layout.positions;
  int& count = layout.count;
  auto addPane = [&](int pane) {
    LayerPosition& lp = positions[static_cast<std::size_t>(count++)];
    lp.kind = LayerKind::Pane;
    lp.pane = pane;
    lp.glass = type.layer_glass[static_cast<std::size_t>(pane)];
    lp.turned = type.layer_turned[static_cast<std::size_t>(pane)] >= 1;
  };
  auto addLayer = [&](LayerKind kind) { positions[static_cast<std::size_t>(count++)].kind = kind; };
  if (additions == nullptr) {
    for (int l = 1; l <= paneCount; ++l) addPane(l);
  } else if (additions->extra_layer_side == 1) {
    addLayer(LayerKind::Extra);
    for (int l = 1; l <= paneCount; ++l) addPane(l);
  } else if (additions->extra_layer_side == 2) {
    for (int l = 1; l <= paneCount; ++l) addPane(l);
    addLayer(LayerKind::Extra);
  } else {
    const int p = additions->device_position;
    if (p < 1 || p > paneCount + 1) {
      stop(" Window optics: device position " + std::to_string(p) + " in " + type_label(tables, sourceType) +
           ", must be 1 to " + std::to_string(paneCount + 1));
    }
    for (int l = 1; l < p; ++l) addPane(l);
    addLayer(LayerKind::Device);
    for (int l = p; l <= paneCount; ++l) addPane(l);
  }

  // The panes' glasses and the window's band count.
  int& bandCount = layout.band_count;
  for (int k = 0; k < count; ++k) {
    const LayerPosition& lp = positions[static_cast<std::size_t>(k)];
    if (lp.kind != LayerKind::Pane) continue;
    if (lp.glass < 1 || lp.glass > tables.glass_count || lp.glass > kMaxGlassTypes) {
      stop(" Window optics: pane " + std::to_string(lp.pane) + " of " + type_label(tables, sourceType) +
           " names a glass that is not in the library");
    }
    const GlassType& glass = tables.glass[static_cast<std::size_t>(lp.glass)];
    if (glass.glass_code > 5 || glass.glass_code < -5) {
      stop(" Window optics: glass " + glass.glass_name + " of " + type_label(tables, sourceType) +
           " has data-type code " + std::to_string(glass.glass_code) + ", must be -5 to 5");
    }
    if (glass.band_count < 1 || glass.band_count > kMaxBands) {
      stop(" Window optics: glass " + glass.glass_name + " has " + std::to_string(glass.band_count) +
           " bands, must be 1 to " + std::to_string(kMaxBands));
    }
    bandCount = std::max(bandCount, glass.band_count);
  }
  for (int k = 0; k < count; ++k) {
    const LayerPosition& lp = positions[static_cast<std::size_t>(k)];
    if (lp.kind != LayerKind::Pane) continue;
    const GlassType& glass = tables.glass[static_cast<std::size_t>(lp.glass)];
    if (glass.glass_code == 4 && glass.band_count < bandCount) {
      stop(" Window optics: spectral glass " + glass.glass_name + " of " + type_label(tables, sourceType) +
           " has " + std::to_string(glass.band_count) + " bands, the window " + std::to_string(bandCount) +
           "; the spectral panes of a window must share one band grid");
    }
  }
  return layout;
}

// Whether the values (t, af, ab) of n pane records make layers within the
// bounds of glass_records_bounded, their reflectances formed as the
// records form them. Written without branches: it runs over every band.
constexpr float kBoundedReflectance = 0.99f;
constexpr float kLeastReflectance = -0.5f;

template <class V>
auto within_bounds(V t, V af, V ab) {
  const V rf = 1.0f - t - af, rb = 1.0f - t - ab;
  // t <= 1 - |r| for a negative r, and t <= 1.
  const auto passes = (t >= 0.0f) & (t <= 1.0f) & (t <= 1.0f + rf) & (t <= 1.0f + rb);
  const auto absorbs = (af >= 0.0f) & (ab >= 0.0f);
  const auto reflects = (rf >= kLeastReflectance) & (rb >= kLeastReflectance) &
                        ((t <= kOpaqueTransmittance) | ((rf <= kBoundedReflectance) & (rb <= kBoundedReflectance)));
  return passes & absorbs & reflects;
}

bool bounded_records(const float* t, const float* af, const float* ab, std::size_t n) {
  // Four records at a time.
  constexpr auto kLanes = static_cast<std::size_t>(kLaneCount);
  LaneMask inside = {-1, -1, -1, -1};
  std::size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) inside &= within_bounds(load_lanes(t + i), load_lanes(af + i), load_lanes(ab + i));
  bool bounded = inside[0] != 0 && inside[1] != 0 && inside[2] != 0 && inside[3] != 0;
  for (; i < n; ++i) bounded &= within_bounds(t[i], af[i], ab[i]);
  return bounded;
}

// Bands 1..bands of three tables: the bands lie one after the other.
bool bounded_tables(const BandTable& t, const BandTable& af, const BandTable& ab, int bands) {
  const auto n = static_cast<std::size_t>(bands) * kTablePoints;
  return bounded_records(t[1].data(), af[1].data(), ab[1].data(), n);
}

}  // namespace

bool glass_records_bounded(const GlassType& glass) {
  if (glass.band_count < 1 || glass.band_count > kMaxBands) return false;
  // window_angle_optics reads a spectral glass at each band, any other at band 1.
  const int bands = glass.glass_code == 4 ? glass.band_count : 1;
  bool bounded = bounded_records(&glass.diffuse_t[1], &glass.diffuse_af[1], &glass.diffuse_ab[1],
                                 static_cast<std::size_t>(bands));
  for (std::size_t p = 0; p < 2; ++p) {
    bounded &= bounded_tables(glass.pane_t_ang[p], glass.pane_af_ang[p], glass.pane_ab_ang[p], bands);
    if (glass.glass_code != 1) {
      bounded &= bounded_tables(glass.pane_t_pol[p], glass.pane_af_pol[p], glass.pane_ab_pol[p], bands);
    }
  }
  if (glass.glass_code == 1) bounded &= bounded_tables(glass.pane_t, glass.pane_af, glass.pane_ab, bands);
  return bounded;
}

namespace {

// check_window_angle_optics; `freshSpectrum`: the spectrum is read afresh for
// a window of several bands, as window_solar_weighting does. True when the
// optics had to be computed.
bool checkAngleOptics(EngineRun& run, GlazingTables& tables, int sourceType, std::span<const bool> boundedGlass,
                      bool freshSpectrum) {
  check_source_type(tables, sourceType);
  const WindowLayout layout = window_layout(tables, nullptr, sourceType);
  for (int k = 0; k < layout.count; ++k) {
    const auto g = static_cast<std::size_t>(layout.positions[static_cast<std::size_t>(k)].glass);
    if (g >= boundedGlass.size() || !boundedGlass[g]) {
      // The layer stack could stop on this window: compute it, so that it
      // stops (or not) as the computation does.
      window_angle_optics(run, tables, nullptr, sourceType, sourceType);
      return true;
    }
  }
  if (layout.band_count > 1) {
    // The solar weighting stops when the spectrum cannot be read for this
    // band count or does not integrate; the values weighted play no part.
    if (freshSpectrum) tables.spectrum.spectrum_loaded = false;
    spectral_average(run, tables, BandValues{}, layout.band_count);
  }
  return false;
}

// Band 1 of every table and value of a slot becomes the average of its
// bands 1..bandCount that `average` gives.
template <class Average>
void weightBandOne(WindowOptics& out, int bandCount, Average average) {
  BandValues v{};
  auto weightTable = [&](BandTable& table) {
    for (std::size_t i = 0; i < kTablePoints; ++i) {
      for (int b = 1; b <= bandCount; ++b) v[static_cast<std::size_t>(b)] = table[static_cast<std::size_t>(b)][i];
      table[1][i] = average(v);
    }
  };
  auto weightValues = [&](BandValues& values) { values[1] = average(values); };
  weightTable(out.win_t_front);
  weightTable(out.win_r_front);
  weightTable(out.win_t_back);
  weightTable(out.win_r_back);
  for (int k = 1; k <= kMaxLayerPositions; ++k) {
    const auto ki = static_cast<std::size_t>(k);
    weightTable(out.win_abs_front[ki]);
    weightTable(out.win_abs_back[ki]);
    weightValues(out.win_ad_front[ki]);
    weightValues(out.win_ad_back[ki]);
  }
  weightValues(out.win_td_front);
  weightValues(out.win_td_back);
  weightValues(out.win_rd_front);
  weightValues(out.win_rd_back);
}

// Completions of deferred types, one at a time: a type is completed once,
// whichever thread asks first.
std::mutex deferredCompletion;

// The deferred type's optics as window_angle_optics(run, tables, nullptr,
// type, type) computes them: the band optics (which cannot stop, the checks
// having passed on the same tables), and the weighting with the spectrum
// read for the deferred types, whose lines 1..bandCount are the lines a
// reading for bandCount gives. The tables' own spectrum is left as it is.
void completeDeferred(GlazingTables& tables, int type) {
  const int bandCount = window_band_optics(tables, nullptr, type, type);
  if (bandCount > 1) {
    const SolarSpectrum& spectrum = tables.deferred_spectrum;
    weightBandOne(tables.optics[static_cast<std::size_t>(type)], bandCount, [&](const BandValues& v) {
      const WeightedAverage average = solar_weighted_average(spectrum.wavelength, spectrum.irradiance, v,
                                                             std::clamp(bandCount, 0, kMaxBands));
      if (!average.integrated) stop("\n Could not integrate, sumn equal 0\n");
      return average.value;
    });
  }
}

}  // namespace

void check_window_angle_optics(EngineRun& run, GlazingTables& tables, int sourceType,
                               std::span<const bool> boundedGlass) {
  checkAngleOptics(run, tables, sourceType, boundedGlass, false);
}

void defer_window_angle_optics(EngineRun& run, GlazingTables& tables, int sourceType,
                               std::span<const bool> boundedGlass) {
  if (checkAngleOptics(run, tables, sourceType, boundedGlass, true)) return;
  tables.optics_deferred[static_cast<std::size_t>(sourceType)].store(true, std::memory_order_relaxed);
  if (tables.spectrum.spectrum_loaded && tables.spectrum.line_count > tables.deferred_spectrum.line_count)
    tables.deferred_spectrum = tables.spectrum;
}

void complete_window_type_optics(const GlazingTables& tables, int type) {
  if (type < 1 || type > kMaxWindowTypes) return;
  const auto t = static_cast<std::size_t>(type);
  if (!tables.optics_deferred[t].load(std::memory_order_acquire)) return;
  const std::lock_guard lock(deferredCompletion);
  if (!tables.optics_deferred[t].load(std::memory_order_relaxed)) return;
  // The tables of a run are never a const object; a caller that only reads
  // them still gets the optics it reads as they would have been computed
  // with the library.
  GlazingTables& writable = const_cast<GlazingTables&>(tables);
  completeDeferred(writable, type);
  writable.optics_deferred[t].store(false, std::memory_order_release);
}

void complete_all_window_type_optics(const GlazingTables& tables) {
  // Only the types read can be deferred.
  const int count = std::min(tables.window_type_count, kMaxWindowTypes);
  for (int t = 1; t <= count; ++t) complete_window_type_optics(tables, t);
}

void window_angle_optics(EngineRun& run, GlazingTables& tables, const WindowLayerAdditions* additions,
                         int sourceType, int targetSlot) {
  const int bandCount = window_band_optics(tables, additions, sourceType, targetSlot);
  window_solar_weighting(run, tables, targetSlot, bandCount);
}

int window_band_optics(GlazingTables& tables, const WindowLayerAdditions* additions, int sourceType, int targetSlot) {
  check_source_type(tables, sourceType);
  if (targetSlot < 0 || targetSlot >= kOpticsSlots) {
    stop(" Window optics: optics slot " + std::to_string(targetSlot) + ", must be 0 to " +
         std::to_string(kOpticsSlots - 1));
  }
  WindowLayout layout = window_layout(tables, additions, sourceType);
  auto& positions = layout.positions;
  const int count = layout.count;
  const int bandCount = layout.band_count;

  WindowOptics& out = tables.optics[static_cast<std::size_t>(targetSlot)];
  if (targetSlot >= 1 && targetSlot <= kMaxWindowTypes) {
    // A library slot: bands 1..bandCount of every table are written whole
    // below, so only the bands an earlier computation wrote beyond them are
    // cleared. Slots 0 and 41 have other writers and are cleared whole,
    // unless nothing was written to them since they were last cleared.
    GlazingTables::WrittenExtent& written = tables.optics_written[static_cast<std::size_t>(targetSlot)];
    if (written.bands > bandCount) clear_optics_bands(out, bandCount + 1, written.bands);
    written = {bandCount, kMaxLayerPositions};
  } else {
    GlazingTables::WrittenExtent& written = tables.optics_written[static_cast<std::size_t>(targetSlot)];
    if (written.bands > 0) clear_slot(out);
    written = {bandCount, kMaxLayerPositions};
  }
  // A plain library type in its own slot keeps its layer records for later
  // combinations with a device layer: positions 1..count at bands
  // 1..bandCount are written whole, what an earlier computation wrote
  // beyond them is cleared.
  const bool keepRecords = additions == nullptr && targetSlot == sourceType;
  TypeLayerRecords* records = keepRecords ? &tables.layer_records[static_cast<std::size_t>(sourceType)] : nullptr;
  if (records != nullptr) {
    // Computed now: nothing is left to complete for the type.
    tables.optics_deferred[static_cast<std::size_t>(sourceType)].store(false, std::memory_order_relaxed);
    GlazingTables::WrittenExtent& written = tables.layer_records_written[static_cast<std::size_t>(sourceType)];
    clear_layer_records(*records, written, bandCount, count);
    written = {bandCount, count};
  }

  std::array<DiffuseLayerRecord, kMaxLayerPositions> diffuse{};
  std::array<DirectLayerRecord, kMaxLayerPositions> direct{};
  int band = 1;
  // A layer in a stop message: the window type, the band of a spectral
  // window, and the pane with its glass and the file its data came from.
  const StackLayerName layerName = [&](int layer) {
    std::string text = type_label(tables, sourceType);
    if (bandCount > 1) text += ", band " + std::to_string(band) + " of " + std::to_string(bandCount);
    const LayerPosition& lp = positions[static_cast<std::size_t>(layer - 1)];
    switch (lp.kind) {
      case LayerKind::Pane: {
        const GlassType& glass = tables.glass[static_cast<std::size_t>(lp.glass)];
        const bool spectral = glass.glass_code == 4 || glass.glass_code == -4;
        std::string file = spectral ? spectral_glass_path(tables.library_path, glass.glass_name) : tables.library_path;
        if (const auto found = platform::resolve(file)) file = found->string();
        return text + ", pane " + std::to_string(lp.pane) + ", glass " + glass.glass_name +
               " (" + (spectral ? "spectral file " : "") + file + ")";
      }
      case LayerKind::Extra:
        return text + ", the extra layer";
      case LayerKind::Device:
        return text + ", the device layer";
    }
    return text;
  };
  for (int b = 1; b <= bandCount; ++b) {
    band = b;
    const auto bi = static_cast<std::size_t>(b);
    // Diffuse records.
    for (int k = 0; k < count; ++k) {
      LayerPosition& lp = positions[static_cast<std::size_t>(k)];
      DiffuseLayerRecord& rec = diffuse[static_cast<std::size_t>(k)];
      switch (lp.kind) {
        case LayerKind::Pane: {
          const GlassType& glass = tables.glass[static_cast<std::size_t>(lp.glass)];
          lp.band = glass.glass_code == 4 ? b : 1;
          const auto gb = static_cast<std::size_t>(lp.band);
          const float t = glass.diffuse_t[gb];
          float af = glass.diffuse_af[gb], ab = glass.diffuse_ab[gb];
          if (lp.turned) std::swap(af, ab);
          rec = {t, 1.0f - t - af, af, t, 1.0f - t - ab, ab};
          break;
        }
        case LayerKind::Extra: {
          const float t = additions->extra_layer_t, af = additions->extra_layer_af, ab = additions->extra_layer_ab;
          rec = {t, 1.0f - t - af, af, t, 1.0f - t - ab, ab};
          break;
        }
        case LayerKind::Device:
          for (int v = 0; v < kDiffuseValues; ++v) {
            rec[static_cast<std::size_t>(v)] = additions->device_solar[static_cast<std::size_t>(v)];
          }
          break;
      }
    }

    // Pass 1 over the angle index (incidence 5 i degrees) for the
    // hemispherical values, pass 2 over the cos index for the tables.
    for (int pass = 1; pass <= 2; ++pass) {
      for (int i = 0; i <= kTableSteps; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        for (int k = 0; k < count; ++k) {
          const LayerPosition& lp = positions[static_cast<std::size_t>(k)];
          DirectLayerRecord& rec = direct[static_cast<std::size_t>(k)];
          switch (lp.kind) {
            case LayerKind::Pane: {
              const GlassType& glass = tables.glass[static_cast<std::size_t>(lp.glass)];
              const auto gb = static_cast<std::size_t>(lp.band);
              if (glass.glass_code == 1 && pass == 2) {
                // Measured unpolarised data. The angle pass reads the angle
                // tables like any other pane: a cos table read by angle
                // index would put grazing values at normal incidence.
                const float t = glass.pane_t[gb][ii];
                float af = glass.pane_af[gb][ii], ab = glass.pane_ab[gb][ii];
                if (lp.turned) std::swap(af, ab);
                rec = clear_layer_record(t, af, t, ab);
              } else {
                const PolarisedBandTable& tt = pass == 1 ? glass.pane_t_ang : glass.pane_t_pol;
                const PolarisedBandTable& ta = pass == 1 ? glass.pane_af_ang : glass.pane_af_pol;
                const PolarisedBandTable& tb = pass == 1 ? glass.pane_ab_ang : glass.pane_ab_pol;
                for (std::size_t p = 0; p < 2; ++p) {
                  const float t = tt[p][gb][ii];
                  float af = ta[p][gb][ii], ab = tb[p][gb][ii];
                  if (lp.turned) std::swap(af, ab);
                  rec.values[kFront][p] = {t, 0.0f, 1.0f - t - af, 0.0f, af};
                  rec.values[kBack][p] = {t, 0.0f, 1.0f - t - ab, 0.0f, ab};
                }
              }
              break;
            }
            case LayerKind::Extra:
              rec = clear_layer_record(additions->extra_layer_t, additions->extra_layer_af, additions->extra_layer_t,
                                       additions->extra_layer_ab);
              break;
            case LayerKind::Device: {
              const auto& e = additions->device_block[ii];
              for (std::size_t p = 0; p < 2; ++p) {
                rec.values[kFront][p] = {e[0], e[1], e[2], e[3], e[4]};
                rec.values[kBack][p] = {e[5], e[6], e[7], e[8], e[9]};
              }
              break;
            }
          }
        }

        if (pass == 2 && records != nullptr) {
          for (int k = 0; k < count; ++k) {
            LayerRecordsAtBand& kept = (*records)[static_cast<std::size_t>(k + 1)][bi];
            const DirectLayerRecord& rec = direct[static_cast<std::size_t>(k)];
            for (std::size_t side = 0; side < 2; ++side) {
              for (std::size_t p = 0; p < 2; ++p) {
                for (std::size_t v = 0; v < kDirectValues; ++v) kept.direct[side][p][v][ii] = rec.values[side][p][v];
              }
            }
            kept.diffuse = diffuse[static_cast<std::size_t>(k)];
          }
        }

        const StackOptics stack = layer_stack_optics(count, diffuse, direct, layerName);
        const StackSideOptics& f = stack.side[kFront];
        const StackSideOptics& bk = stack.side[kBack];
        out.win_t_front[bi][ii] = f.t_direct + f.t_scattered;
        out.win_r_front[bi][ii] = f.r_direct + f.r_scattered;
        out.win_t_back[bi][ii] = bk.t_direct + bk.t_scattered;
        out.win_r_back[bi][ii] = bk.r_direct + bk.r_scattered;
        for (int k = 1; k <= kMaxLayerPositions; ++k) {
          const auto ki = static_cast<std::size_t>(k);
          out.win_abs_front[ki][bi][ii] = stack.absorbed[ki][kFront];
          out.win_abs_back[ki][bi][ii] = stack.absorbed[ki][kBack];
        }
      }

      if (pass == 1) {
        // The direct tables now hold values by angle.
        out.win_td_front[bi] = hemispherical_integral(out.win_t_front[bi], kTableSteps);
        out.win_td_back[bi] = hemispherical_integral(out.win_t_back[bi], kTableSteps);
        float sumFront = 0.0f, sumBack = 0.0f;
        for (int k = 1; k <= kMaxLayerPositions; ++k) {
          const auto ki = static_cast<std::size_t>(k);
          out.win_ad_front[ki][bi] = hemispherical_integral(out.win_abs_front[ki][bi], kTableSteps);
          out.win_ad_back[ki][bi] = hemispherical_integral(out.win_abs_back[ki][bi], kTableSteps);
          sumFront += out.win_ad_front[ki][bi];
          sumBack += out.win_ad_back[ki][bi];
        }
        out.win_rd_front[bi] = 1.0f - out.win_td_front[bi] - sumFront;
        out.win_rd_back[bi] = 1.0f - out.win_td_back[bi] - sumBack;
      }
    }
  }

  return bandCount;
}

void window_solar_weighting(EngineRun& run, GlazingTables& tables, int targetSlot, int bandCount) {
  WindowOptics& out = tables.optics[static_cast<std::size_t>(targetSlot)];
  if (bandCount > 1) {
    // Band 1 becomes the solar-weighted value; the spectrum is read afresh
    // with this window's band count.
    tables.spectrum.spectrum_loaded = false;
    weightBandOne(out, bandCount, [&](const BandValues& v) { return spectral_average(run, tables, v, bandCount); });
  }
}

}  // namespace enginelib
