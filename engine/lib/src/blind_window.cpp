// Optics of a window with a venetian-blind layer by altitude and azimuth,
// and its diffuse values over the upper and lower part of the hemisphere.
#include "enginelib/blind_window.h"

#include "blind_window_stack.h"
#include "enginelib/checked_int.h"
#include "enginelib/run.h"
#include "enginelib/band_data.h"
#include "enginelib/window_optics.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace enginelib {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kStepDeg = 90.0f / kTableSteps;   // 5 degrees
// At 90 degrees the cosines that profile_angle_deg divides by vanish, so the computed directions
// stop at 85 degrees.
constexpr int kComputedSteps = kTableSteps - 1;   // steps beyond 17 are never computed

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

}  // namespace

// --- the layer stack --------------------------------------------------------

BlindWindowStack::BlindWindowStack(const GlazingTables& tables, const BlindLayerTables& blinds,
                                   const BlindWindowLayers& layers, const char* routine)
    : tables_(tables),
      blind_(blinds.slots.at(static_cast<std::size_t>(std::clamp(layers.window_index, 0, kBlindSlots - 1)))) {
  // The slot index is clamped above just so that the blind_ reference can be bound before the body
  // runs; an index out of range is still refused below.
  const std::string who = std::string(" ") + routine + ": ";
  const int j = layers.window_index;
  if (j < 0 || j >= kBlindSlots) {
    stop(who + "blind slot " + std::to_string(j) + ", must be 0 (the blind alone) or 1 (the registered window)");
  }
  // The blind alone is a stack of one position. The window type and device position are not looked
  // at.
  if (j == 0) {
    positions_[0].blind = true;
    count_ = 1;
    return;
  }
  const int s = layers.window_type;
  if (s < 1 || s > kMaxWindowTypes || s > tables.window_type_count) {
    stop(who + "window type " + std::to_string(s) + " is not in the library (1 to " +
         std::to_string(tables.window_type_count) + ")");
  }
  window_type_ = s;
  complete_window_type_optics(tables, s);  // its layer records are read
  const WindowType& type = tables.window_types[ix(s)];
  const int n = type.layer_count;
  if (n < 0 || n > kMaxTypeLayers) {
    stop(who + "window type " + std::to_string(s) + " has " + std::to_string(n) + " panes, must be 0 to " +
         std::to_string(kMaxTypeLayers));
  }
  // The blind stands directly before pane p. With two panes, 1 puts it before both, 2 between them
  // and 3 behind both, hence the upper limit n + 1.
  const int p = layers.device_position;
  if (p < 1 || p > n + 1) {
    stop(who + "blind position " + std::to_string(p) + " in window type " + std::to_string(s) + ", must be 1 to " +
         std::to_string(n + 1));
  }
  auto addPane = [&](int pane) {
    // Takes the next free position. The glass number is checked before it is used as an index, and
    // the stack's band count grows to the largest count met.
    Position& lp = positions_[ix(count_++)];
    lp.pane = pane;
    lp.glass = type.layer_glass[ix(pane)];
    lp.turned = type.layer_turned[ix(pane)] >= 1;
    if (lp.glass < 1 || lp.glass > tables.glass_count || lp.glass > kMaxGlassTypes) {
      stop(who + "pane " + std::to_string(pane) + " of window type " + std::to_string(s) +
           " names a glass that is not in the library");
    }
    const GlassType& glass = tables.glass[ix(lp.glass)];
    if (glass.band_count < 1 || glass.band_count > kMaxBands) {
      stop(who + "glass " + glass.glass_name + " has " + std::to_string(glass.band_count) + " bands, must be 1 to " +
           std::to_string(kMaxBands));
    }
    band_count_ = std::max(band_count_, glass.band_count);
  };
  // Fills the stack in order: three panes with p = 2 give pane 1, blind, pane 2, pane 3. Behind
  // the blind, pane numbers and stack positions no longer agree, so each position remembers its
  // pane.
  for (int l = 1; l < p; ++l) addPane(l);
  positions_[ix(count_++)].blind = true;
  for (int l = p; l <= n; ++l) addPane(l);

  // The panes' direction records come from the plain type's stored records.
  const GlazingTables::WrittenExtent& written = tables.layer_records_written[ix(s)];
  // combine() interpolates these records for each pane and band, so they must cover all panes and
  // the full band count of the stack.
  if (written.positions < n || written.bands < band_count_) {
    stop(who + "window type " + std::to_string(s) +
         " has no stored layer records; its optics must be computed before a blind is added");
  }
  // Runs after all panes are added because band_count_ is final only then. Glass with another code
  // passes with fewer bands, since set_band reads its band 1 throughout.
  for (int k = 0; k < count_; ++k) {
    const Position& lp = positions_[ix(k)];
    if (lp.blind) continue;
    const GlassType& glass = tables.glass[ix(lp.glass)];
    if (glass.glass_code == 4 && glass.band_count < band_count_) {
      stop(who + "spectral glass " + glass.glass_name + " has " + std::to_string(glass.band_count) +
           " bands, the window " + std::to_string(band_count_) + "; the spectral panes of a window must share one band grid");
    }
  }
}

// Looks for pane 1 rather than position 0, because the blind may stand in front of it. The blind
// alone, and a pane whose glass code is not 4, count as one band.
int BlindWindowStack::first_pane_band_count() const {
  for (int k = 0; k < count_; ++k) {
    const Position& lp = positions_[ix(k)];
    if (lp.blind || lp.pane != 1) continue;
    const GlassType& glass = tables_.glass[ix(lp.glass)];
    return glass.glass_code == 4 ? glass.band_count : 1;
  }
  return 1;
}

// Prepares the stack for band b and has to be called before combine(), which takes the diffuse
// records and each pane's band from here.
void BlindWindowStack::set_band(int b) {
  for (int k = 0; k < count_; ++k) {
    Position& lp = positions_[ix(k)];
    DiffuseLayerRecord& rec = diffuse_[ix(k)];
    if (lp.blind) {
      // The blind has one set of diffuse values for all bands. Its order, transmittance,
      // reflectance and absorptance of one side and then of the other, is the order of the pane
      // records below.
      for (int v = 0; v < kDiffuseValues; ++v) rec[ix(v)] = blind_.blind_diffuse[ix(v)];
      continue;
    }
    const GlassType& glass = tables_.glass[ix(lp.glass)];
    lp.band = glass.glass_code == 4 ? b : 1;
    const float t = glass.diffuse_t[ix(lp.band)];
    float af = glass.diffuse_af[ix(lp.band)], ab = glass.diffuse_ab[ix(lp.band)];
    // The glass library describes the pane unturned, so its front and back absorptances change
    // places here, unlike in the stored direct records.
    if (lp.turned) std::swap(af, ab);
    // The reflectance is the remainder: t = 0.6 and af = 0.1 give 0.3. The transmittance is the
    // same in both directions.
    rec = {t, 1.0f - t - af, af, t, 1.0f - t - ab, ab};
  }
}

// Panes are read by the cosine of incidence and the blind by the profile step, so both arguments
// must describe the same direction of the sun.
StackOptics BlindWindowStack::combine(float cosIncidence, float profileStep) {
  // The blind's five values of each side, linear between profile steps.
  // Steps -18 and 18 (90 degrees) are never computed and hold 0, so
  // profiles beyond the last computed step take that step's values rather
  // than fading toward 0 and losing the beam.
  const float lastStep = static_cast<float>(kBlindProfileSteps - 1);
  const float step = std::clamp(profileStep, -lastStep, lastStep);
  // Rounding down rather than toward zero keeps the fraction f in 0..1 for negative profiles too:
  // step -2.3 gives k0 = -3 and f = 0.7.
  int k0 = to_int_floor(step, "the profile step of a blind");
  // At the last computed step 17 the upper neighbour would be the empty step 18. Moving k0 to 16
  // makes f = 1, which returns exactly the values of step 17.
  if (k0 >= kBlindProfileSteps - 1) k0 = kBlindProfileSteps - 2;
  const float f = step - static_cast<float>(k0);
  for (int k = 0; k < count_; ++k) {
    const Position& lp = positions_[ix(k)];
    DirectLayerRecord& rec = direct_[ix(k)];
    if (lp.blind) {
      for (int side = 0; side < 2; ++side) {
        const BlindBeamValues& lo = blind_.beam(side, k0);
        const BlindBeamValues& hi = blind_.beam(side, k0 + 1);
        DirectSideValues v{};
        // Td, Ts, Rd, Rs, Ad take the blind's direct, scattered, unused,
        // reflected and absorbed values in this order.
        for (int i = 0; i < kDirectValues; ++i) v[ix(i)] = lo[ix(i)] + f * (hi[ix(i)] - lo[ix(i)]);
        // The blind's values do not distinguish polarisation, so both polarisations get the same
        // ones.
        rec.values[ix(side)][kPolarisationS] = v;
        rec.values[ix(side)][kPolarisationP] = v;
      }
      continue;
    }
    // A turned pane's stored records already describe the turned pane.
    const LayerRecordsAtBand& stored =
        tables_.layer_records[ix(window_type_)][ix(lp.pane)][ix(lp.band)];
    // The pane's own number picks its record, not its position in the stack, because the blind may
    // have shifted the positions.
    for (int side = 0; side < 2; ++side) {
      for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < kDirectValues; ++i) {
          rec.values[ix(side)][ix(p)][ix(i)] =
              table_interp(stored.direct[ix(side)][ix(p)][ix(i)], kTableSteps, cosIncidence);
        }
      }
    }
  }
  return layer_stack_optics(count_, diffuse_, direct_);
}

// --- table bookkeeping ------------------------------------------------------

namespace {

void clear_band(BlindWindowTables& t, int b) {
  for (BandAltAzTable* table : {&t.blind_win_t_beam, &t.blind_win_t_scattered, &t.blind_win_t_front,
                                &t.blind_win_r_front, &t.blind_win_t_back, &t.blind_win_r_back}) {
    (*table)[ix(b)] = AltAzTable{};
  }
  for (int k = 1; k <= kMaxLayerPositions; ++k) {
    t.blind_win_abs_front[ix(k)][ix(b)] = AltAzTable{};
    t.blind_win_abs_back[ix(k)][ix(b)] = AltAzTable{};
  }
}

// Every entry ever computed holds T + R + absorbed = 1 from the front, so a
// band that was written is not zero at normal incidence.
bool band_written(const BlindWindowTables& t, int b) {
  // Row kTableSteps is altitude step 0 and column 0 is azimuth 0, a direction that both fillers of
  // these tables compute.
  const auto row = ix(kTableSteps);
  float sum = t.blind_win_t_front[ix(b)][row][0] + t.blind_win_r_front[ix(b)][row][0] +
              t.blind_win_t_back[ix(b)][row][0] + t.blind_win_r_back[ix(b)][row][0];
  for (int k = 1; k <= kMaxLayerPositions; ++k) {
    sum += t.blind_win_abs_front[ix(k)][ix(b)][row][0] + t.blind_win_abs_back[ix(k)][ix(b)][row][0];
  }
  return sum != 0.0f;
}

}  // namespace

void clear_stale_blind_tables(BlindWindowTables& t, int bands, int positions) {
  // Only what was written can be stale; the untouched capacity stays untouched.
  const int written = std::clamp(t.bands_written, 0, kMaxBands);
  // If five bands were written before and three are coming, bands 4 and 5 are cleared whole, while
  // bands 1 to 3 lose just the parts the new computation may leave alone.
  for (int b = 1; b <= written; ++b) {
    if (!band_written(t, b)) continue;
    if (b > bands) {
      clear_band(t, b);
      continue;
    }
    // Rows and positions the coming computation does not write.
    for (BandAltAzTable* table : {&t.blind_win_t_beam, &t.blind_win_t_scattered, &t.blind_win_t_front,
                                  &t.blind_win_r_front, &t.blind_win_t_back, &t.blind_win_r_back}) {
      // blind_window_optics_banded fills altitudes from 0 upward, so negative rows left by
      // blind_window_optics would otherwise survive beside its results.
      for (int A = -kTableSteps; A < 0; ++A) (*table)[ix(b)][ix(A + kTableSteps)] = {};
    }
    for (int k = 1; k <= kMaxLayerPositions; ++k) {
      // An earlier window may have had more layers than the coming one; positions above the new
      // count are wiped completely.
      if (k > positions) {
        t.blind_win_abs_front[ix(k)][ix(b)] = AltAzTable{};
        t.blind_win_abs_back[ix(k)][ix(b)] = AltAzTable{};
      } else {
        for (int A = -kTableSteps; A < 0; ++A) {
          t.blind_win_abs_front[ix(k)][ix(b)][ix(A + kTableSteps)] = {};
          t.blind_win_abs_back[ix(k)][ix(b)][ix(A + kTableSteps)] = {};
        }
      }
    }
  }
  t.bands_written = std::clamp(bands, 0, kMaxBands);  // the caller writes bands 1..bands next
}

void store_blind_entry(BlindWindowTables& t, const StackOptics& stack, int positions, int b, int A, int Z) {
  // Altitude steps run from -18 to 18 and are shifted to row numbers: A = -17 goes to row 1 and A
  // = 0 to row 18.
  const auto bi = ix(b), ai = ix(A + kTableSteps), zi = ix(Z);
  const StackSideOptics& front = stack.side[kFront];
  const StackSideOptics& back = stack.side[kBack];
  // The front transmittance is kept both split into beam and scattered parts and as their sum; the
  // back is kept as a sum.
  t.blind_win_t_beam[bi][ai][zi] = front.t_direct;
  t.blind_win_t_scattered[bi][ai][zi] = front.t_scattered;
  t.blind_win_t_front[bi][ai][zi] = front.t_direct + front.t_scattered;
  t.blind_win_r_front[bi][ai][zi] = front.r_direct + front.r_scattered;
  t.blind_win_t_back[bi][ai][zi] = back.t_direct + back.t_scattered;
  t.blind_win_r_back[bi][ai][zi] = back.r_direct + back.r_scattered;
  // Positions count from 1 in these tables, from the front of the stack, with the blind counted as
  // a layer.
  for (int k = 1; k <= positions; ++k) {
    t.blind_win_abs_front[ix(k)][bi][ai][zi] = stack.absorbed[ix(k)][kFront];
    t.blind_win_abs_back[ix(k)][bi][ai][zi] = stack.absorbed[ix(k)][kBack];
  }
}

// Replaces band 1 of each table by the average over the bands. It must run once per computation,
// since a second run would take the first average for band 1. firstA has to be the first altitude
// step that was computed.
void weight_blind_tables(EngineRun& run, GlazingTables& glazing, BlindWindowTables& t, int bands, int positions,
                         int firstA) {
  glazing.spectrum.spectrum_loaded = false;
  auto weight = [&](BandAltAzTable& table) {
    for (int A = firstA; A <= kComputedSteps; ++A) {
      for (int Z = 0; Z <= kComputedSteps; ++Z) {
        // The bands of one direction lie in separate tables, so they are gathered into one array
        // before averaging; the slots beyond bands stay 0.
        BandValues v{};
        for (int b = 1; b <= bands; ++b) v[ix(b)] = table[ix(b)][ix(A + kTableSteps)][ix(Z)];
        table[1][ix(A + kTableSteps)][ix(Z)] = spectral_average(run, glazing, v, bands);
      }
    }
  };
  for (BandAltAzTable* table : {&t.blind_win_t_beam, &t.blind_win_t_scattered, &t.blind_win_t_front,
                                &t.blind_win_r_front, &t.blind_win_t_back, &t.blind_win_r_back}) {
    weight(*table);
  }
  for (int k = 1; k <= positions; ++k) {
    weight(t.blind_win_abs_front[ix(k)]);
    weight(t.blind_win_abs_back[ix(k)]);
  }
}

float profile_angle_deg(int A, int Z) {
  const float a = static_cast<float>(A) * kStepDeg * kDegToRad;
  const float z = static_cast<float>(Z) * kStepDeg * kDegToRad;
  return std::atan(std::sin(a) / (std::cos(a) * std::cos(z))) / kDegToRad;
}

// --- hemispherical averages -------------------------------------------------

HemisphereAverages blind_hemispherical(std::span<const float> table, int n, float splitDeg) {
  if (n < 1) stop(" blind_hemispherical: " + std::to_string(n) + " steps, must be at least 1");
  // 2n + 1 altitude rows of n + 1 azimuth values: 37 x 19 = 703 for n = 18.
  const std::size_t needed = static_cast<std::size_t>(2 * n + 1) * static_cast<std::size_t>(n + 1);
  if (table.size() < needed) {
    stop(" blind_hemispherical: table of " + std::to_string(table.size()) + " values for " + std::to_string(n) +
         " steps, needs " + std::to_string(needed));
  }
  // Halves away from zero.
  const int m = to_int_rounded(static_cast<float>(n) * splitDeg / 90.0f, "the split step of a blind table");
  // At m = n the lower part would be the single row at -90 degrees, whose weight is practically 0,
  // and the average would divide by it. For n = 18 the limit is 87.5 degrees, which already rounds
  // up to 18.
  if (m <= -n || m >= n) {
    stop(" blind_hemispherical: split angle " + shortest_text(splitDeg) +
         " degrees rounds to the pole, so one part of the hemisphere has no weight; the split must lie between -" +
         shortest_text(90.0f - 45.0f / n) + " and " + shortest_text(90.0f - 45.0f / n) + " degrees");
  }
  const float step = kPi / (2.0f * static_cast<float>(n));
  // Row -n comes first in the table, so for n = 18 the point A = 0, Z = 0 is at index 342.
  auto value = [&](int A, int Z) { return table[ix((A + n) * (n + 1) + Z)]; };
  // Projected solid angle of a grid point times its two-dimensional
  // trapezoid factor (4 inside, 2 on an edge, 1 at a corner).
  auto average = [&](int firstRow, int lastRow) {
    float sumWv = 0.0f, sumW = 0.0f;
    for (int A = firstRow; A <= lastRow; ++A) {
      const float ca = std::cos(static_cast<float>(A) * step);
      // The split row is an edge of both parts and so counts half in each.
      const float rowFactor = (A == firstRow || A == lastRow) ? 1.0f : 2.0f;
      for (int Z = 0; Z <= n; ++Z) {
        const float colFactor = (Z == 0 || Z == n) ? 1.0f : 2.0f;
        // One cosine of the altitude comes from the solid angle of the grid cell; the other, times
        // the cosine of the azimuth, projects the direction on the window.
        const float w = ca * ca * std::cos(static_cast<float>(Z) * step) * rowFactor * colFactor;
        sumWv += w * value(A, Z);
        sumW += w;
      }
    }
    // Dividing by the summed weights cancels the cell size and gives back the value of a constant
    // table. The steps at 90 degrees, which the window tables leave uncomputed, have practically
    // no weight.
    return sumWv / sumW;
  };
  // A positive split widens the upper part: with m = 2 it runs from row -2 to the top and the
  // lower part from the bottom to row -2.
  return {average(-m, n), average(-n, -m)};
}

HemisphereAverages blind_hemispherical(const AltAzTable& table, float splitDeg) {
  // The rows of the nested arrays lie one after another, so one span from the first row covers the
  // whole table.
  return blind_hemispherical(std::span<const float>(table[0].data(), kBlindAltitudeSteps * kTablePoints),
                             kTableSteps, splitDeg);
}

// Interpolates linearly in azimuth on the two neighbouring altitude rows and then between those
// results. Angles beyond 90 degrees take the values at the table's edge.
float blind_table_value(const AltAzTable& table, float altitudeRad, float azimuthRad) {
  const float steps = static_cast<float>(kTableSteps);
  const float a = std::clamp(altitudeRad / (kStepDeg * kDegToRad), -steps, steps);
  // The table holds one side of the azimuth, and the other side is taken as its mirror image.
  const float z = std::clamp(std::fabs(azimuthRad) / (kStepDeg * kDegToRad), 0.0f, steps);
  // Capping at step 17 leaves a row above to read: at exactly 90 degrees a0 = 17 and fa = 1 select
  // row 18. For an altitude step of -2.4, rounding down gives a0 = -3 and fa = 0.6.
  const int a0 = std::min(to_int_floor(a, "the altitude step of a blind table"), kTableSteps - 1);
  const int z0 = std::min(to_int_floor(z, "the azimuth step of a blind table"), kTableSteps - 1);
  const float fa = a - static_cast<float>(a0), fz = z - static_cast<float>(z0);
  auto v = [&](int A, int Z) { return table[ix(A + kTableSteps)][ix(Z)]; };
  const float low = v(a0, z0) + fz * (v(a0, z0 + 1) - v(a0, z0));
  const float high = v(a0 + 1, z0) + fz * (v(a0 + 1, z0 + 1) - v(a0 + 1, z0));
  return low + fa * (high - low);
}

// --- the window with the blind ----------------------------------------------

void blind_window_optics(EngineRun& run, GlazingTables& tables, const BlindLayerTables& blinds,
                         const BlindWindowLayers& layers, int targetSlot, float tiltDeg) {
  if (targetSlot < 0 || targetSlot >= kOpticsSlots) {
    stop(" blind_window_optics: optics slot " + std::to_string(targetSlot) + ", must be 0 to " +
         std::to_string(kOpticsSlots - 1));
  }
  // The negated form also refuses a NaN tilt.
  if (!(std::fabs(tiltDeg) < kMaxBlindWindowTiltDeg)) {
    stop(" blind_window_optics: window tilt " + shortest_text(tiltDeg) +
         " degrees from vertical; a window with a venetian blind must be tilted less than " +
         shortest_text(kMaxBlindWindowTiltDeg) + " degrees either way");
  }
  // Checks window_index, which then selects the output tables, so it must stay ahead of that.
  BlindWindowStack stack(tables, blinds, layers, "blind_window_optics");
  const int positions = stack.count();
  const int bands = stack.band_count();
  BlindWindowTables& out = tables.blind[ix(layers.window_index)];
  WindowOptics& target = tables.optics[ix(targetSlot)];
  tables.optics_written[ix(targetSlot)] = {kMaxBands, kMaxLayerPositions};  // its diffuse values, every band
  clear_stale_blind_tables(out, bands, positions);

  // Upper and lower diffuse values; bands and positions not computed are 0.
  struct Split {
    BandValues tf1{}, tf2{}, tb1{}, tb2{}, rf1{}, rf2{}, rb1{}, rb2{};
    std::array<BandValues, kMaxLayerPositions + 1> af1{}, af2{}, ab1{}, ab2{};
  } split;

  for (int b = 1; b <= bands; ++b) {
    stack.set_band(b);
    // Altitudes below the horizon are computed too, because the lower part of the hemisphere needs
    // them. They give negative profile steps.
    for (int A = -kComputedSteps; A <= kComputedSteps; ++A) {
      for (int Z = 0; Z <= kComputedSteps; ++Z) {
        const float a = static_cast<float>(A) * kStepDeg * kDegToRad;
        const float z = static_cast<float>(Z) * kStepDeg * kDegToRad;
        const float c = std::cos(a) * std::cos(z);
        const float profileStep = profile_angle_deg(A, Z) / kStepDeg;  // 18 x profile / 90 degrees
        store_blind_entry(out, stack.combine(c, profileStep), positions, b, A, Z);
      }
    }

    // Diffuse values of the band: the front sees the sky above the split
    // at +tilt, the back at -tilt.
    const auto i = ix(b);
    const HemisphereAverages tf = blind_hemispherical(out.blind_win_t_front[i], tiltDeg);
    const HemisphereAverages tb = blind_hemispherical(out.blind_win_t_back[i], -tiltDeg);
    split.tf1[i] = tf.upper, split.tf2[i] = tf.lower;
    split.tb1[i] = tb.upper, split.tb2[i] = tb.lower;
    float sf1 = 0.0f, sf2 = 0.0f, sb1 = 0.0f, sb2 = 0.0f;
    for (int k = 1; k <= positions; ++k) {
      const HemisphereAverages af = blind_hemispherical(out.blind_win_abs_front[ix(k)][i], tiltDeg);
      const HemisphereAverages ab = blind_hemispherical(out.blind_win_abs_back[ix(k)][i], -tiltDeg);
      split.af1[ix(k)][i] = af.upper, split.af2[ix(k)][i] = af.lower;
      split.ab1[ix(k)][i] = ab.upper, split.ab2[ix(k)][i] = ab.lower;
      sf1 += af.upper, sf2 += af.lower, sb1 += ab.upper, sb2 += ab.lower;
    }
    // Reflectance is the remainder after transmission and the absorption of all positions, so each
    // part of the hemisphere adds up to 1.
    split.rf1[i] = 1.0f - tf.upper - sf1;
    split.rf2[i] = 1.0f - tf.lower - sf2;
    split.rb1[i] = 1.0f - tb.upper - sb1;
    split.rb2[i] = 1.0f - tb.lower - sb2;
  }

  // Follows the band loop because weighting overwrites band 1, whose own table the hemisphere
  // averages have just read. The split values are averaged in the same way, leaving index 1 as the
  // result for the whole spectrum.
  if (bands > 1) {
    weight_blind_tables(run, tables, out, bands, positions, -kComputedSteps);
    auto weight = [&](BandValues& v) { v[1] = spectral_average(run, tables, v, bands); };
    for (BandValues* v : {&split.tf1, &split.tf2, &split.tb1, &split.tb2, &split.rf1, &split.rf2, &split.rb1,
                          &split.rb2}) {
      weight(*v);
    }
    for (int k = 1; k <= positions; ++k) {
      weight(split.af1[ix(k)]), weight(split.af2[ix(k)]), weight(split.ab1[ix(k)]), weight(split.ab2[ix(k)]);
    }
  }

  // Whole arrays are copied, so the zeros of bands and positions not computed also replace
  // whatever the target slot held before.
  target.win_td_front_upper = split.tf1, target.win_td_front_lower = split.tf2;
  target.win_td_back_upper = split.tb1, target.win_td_back_lower = split.tb2;
  target.win_rd_front_upper = split.rf1, target.win_rd_front_lower = split.rf2;
  target.win_rd_back_upper = split.rb1, target.win_rd_back_lower = split.rb2;
  target.win_ad_front_upper = split.af1, target.win_ad_front_lower = split.af2;
  target.win_ad_back_upper = split.ab1, target.win_ad_back_lower = split.ab2;

  // The window's view of the ground.
  const float g = (1.0f - std::sin(tiltDeg * kDegToRad)) / 2.0f;
  // g is 0.5 for a vertical window, which weighs both parts equally. A tilt of 30 degrees gives g
  // = 0.25: the front takes 0.75 of its upper and 0.25 of its lower value, and the back the other
  // way round. The loops run to full capacity so that no old entry remains.
  for (int b = 1; b <= kMaxBands; ++b) {
    const auto i = ix(b);
    target.win_td_front[i] = split.tf1[i] * (1.0f - g) + split.tf2[i] * g;
    target.win_rd_front[i] = split.rf1[i] * (1.0f - g) + split.rf2[i] * g;
    target.win_td_back[i] = split.tb1[i] * g + split.tb2[i] * (1.0f - g);
    target.win_rd_back[i] = split.rb1[i] * g + split.rb2[i] * (1.0f - g);
    for (int k = 1; k <= kMaxLayerPositions; ++k) {
      target.win_ad_front[ix(k)][i] = split.af1[ix(k)][i] * (1.0f - g) + split.af2[ix(k)][i] * g;
      target.win_ad_back[ix(k)][i] = split.ab1[ix(k)][i] * g + split.ab2[ix(k)][i] * (1.0f - g);
    }
  }
}

// --- the registry's blind model ---------------------------------------------

VenetianBlindModel venetian_blind_model(EngineRun& run, GlazingTables& tables, BlindLayerTables& blinds) {
  VenetianBlindModel model;
  // The functions hold references to run, tables and blinds, so those objects must outlive the
  // returned model.
  model.layer_optics = [&blinds](RegisteredWindow& window, int windowIndex) {
    // Fills the blind's slot for this window and rejects a bad index before the slot is read. The
    // long-wave values are then copied into the registered window.
    venetian_blind_optics(blinds, windowIndex, window.blind_geometry, window.slat_values, window.slat_longwave);
    const BlindLayerOptics& layer = blinds.slots.at(static_cast<std::size_t>(windowIndex));
    for (int v = 0; v < kDiffuseValues; ++v) window.blind_longwave[ix(v)] = layer.blind_longwave[ix(v)];
  };
  // Reads the slot that layer_optics fills, so layer_optics must have run for the same window
  // index, and again after a change of the blind. The window is treated as vertical.
  model.window_optics = [&run, &tables, &blinds](const RegisteredWindow& window, int windowIndex, int targetSlot) {
    blind_window_optics(run, tables, blinds, {windowIndex, window.window_type, window.device_position}, targetSlot,
                        0.0f);
  };
  return model;
}

}  // namespace enginelib
