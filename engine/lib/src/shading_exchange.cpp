// The hourly solar and long-wave exchange of the shading module's sides.
#include "enginelib/shading_geometry.h"
#include "enginelib/shading_control.h"

#include "enginelib/float_lanes.h"
#include "enginelib/fortio.h"
#include "enginelib/run.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace enginelib {

namespace {

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// A per-side value of the hour; 0 where the span has none.
float at(std::span<const float> values, int side) {
  const std::size_t i = ix(side - 1);
  return i < values.size() ? values[i] : 0.0f;
}

// Whether side k takes part in the hour's exchange.
bool takes_part(const ShadingSide& s, bool device_off) {
  return s.volume == 0 && !(device_off && is_device_side(s));
}

bool is_window_code(int code) { return (code >= 2 && code <= 4) || code == 6; }

using Lanes = FloatLanes;

// Makes `layout` hold the pairs that `takes` selects. The layout is kept
// between calls while the geometry's layout_version stays as it was.
template <typename Takes>
void prepare_layout(const ShadingGeometry& g, ExchangeLayout& layout, Takes&& takes) {
  if (layout.built_version == g.layout_version) return;
  const int ns = g.side_count;
  // Pairs between sides of the table (the sampling makes no others).
  auto usable = [&](const FinalPair& p) { return p.from >= 1 && p.from <= ns && p.to >= 1 && p.to <= ns && takes(p); };
  std::vector<int> count(ix(ns + 1), 0);
  for (const FinalPair& p : g.pairs)
    if (usable(p)) ++count[ix(p.to)];
  std::vector<int> receivers;
  for (int k = 1; k <= ns; ++k)
    if (count[ix(k)] > 0) receivers.push_back(k);
  std::stable_sort(receivers.begin(), receivers.end(), [&](int a, int b) { return count[ix(a)] > count[ix(b)]; });
  const std::size_t blocks = (receivers.size() + 3) / 4;
  layout.zero_slot = ns + 1;
  layout.lane_side.assign(4 * blocks, 0);
  layout.block_end.assign(blocks, 0);
  std::vector<int> first_row(ix(ns + 1), 0), lane(ix(ns + 1), 0);
  int rows = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    // The block's first side has the most pairs of the four.
    const int length = count[ix(receivers[4 * b])];
    for (std::size_t l = 0; l < 4 && 4 * b + l < receivers.size(); ++l) {
      const int side = receivers[4 * b + l];
      layout.lane_side[4 * b + l] = side;
      first_row[ix(side)] = rows;
      lane[ix(side)] = static_cast<int>(l);
    }
    rows += length;
    layout.block_end[b] = rows;
  }
  layout.row_from.assign(4 * ix(rows), layout.zero_slot);
  layout.row_vf_on.assign(4 * ix(rows), 0.0f);
  layout.row_vf_off.assign(4 * ix(rows), 0.0f);
  layout.finite_vf_on = layout.finite_vf_off = true;
  std::vector<int> next(ix(ns + 1), 0);
  for (const FinalPair& p : g.pairs) {
    if (!usable(p)) continue;
    const std::size_t slot = 4 * ix(first_row[ix(p.to)] + next[ix(p.to)]++) + ix(lane[ix(p.to)]);
    layout.row_from[slot] = p.from;
    layout.row_vf_on[slot] = p.vf_on;
    layout.row_vf_off[slot] = p.vf_off;
    layout.finite_vf_on = layout.finite_vf_on && std::isfinite(p.vf_on);
    layout.finite_vf_off = layout.finite_vf_off && std::isfinite(p.vf_off);
  }
  // Room for whole lanes of sides 1..side_count.
  const std::size_t slots = ix(ns + 2) + 4;
  layout.sent.assign(slots, 0.0f);
  layout.sent_before.assign(slots, 0.0f);
  layout.outgoing.assign(slots, 0.0f);
  layout.reflectance.assign(slots, 0.0f);
  layout.partner_transmittance.assign(slots, 0.0f);
  layout.built_version = g.layout_version;
}

// One pass of an exchange: each receiving side gets what its sending sides
// send out times the view factor, added in the order of the pair table
// from 0. Four receiving sides are summed side by side; a row without a
// pair for a side adds 0 times 0, which leaves a sum as it is (a sum that
// starts from +0 never becomes -0). Sides that receive nothing are not
// written: a lane without a side (lane_side 0, in the last block only) adds
// only 0 times 0 and so ends at +0, which lands in slot 0; that slot holds
// +0 from the fill before the passes and is read by no one.
void arrive(const ExchangeLayout& layout, bool device_off, std::vector<float>& arrival) {
  const float* sent = layout.sent.data();
  const int* from = layout.row_from.data();
  const float* vf = device_off ? layout.row_vf_off.data() : layout.row_vf_on.data();
  const int* lane_side = layout.lane_side.data();
  float* out = arrival.data();
  const int* end = layout.block_end.data();
  const int* const last = end + layout.block_end.size();
  int row = 0;
  for (; end != last; ++end, lane_side += 4) {
    Lanes sum = {0.0f, 0.0f, 0.0f, 0.0f};
    for (; row < *end; ++row) {
      const int* f = from + 4 * row;
      const Lanes x = {sent[f[0]], sent[f[1]], sent[f[2]], sent[f[3]]};
      Lanes v;
      std::memcpy(&v, vf + 4 * row, sizeof v);
      sum += x * v;
    }
    out[lane_side[0]] = sum[0];
    out[lane_side[1]] = sum[1];
    out[lane_side[2]] = sum[2];
    out[lane_side[3]] = sum[3];
  }
}

// Whether arrive() would give +0 to every receiving side: when sides
// 1..ns all send out +0 or -0 (the zero slot holds +0) and every view
// factor of the set is finite, each product is +0 or -0, and a sum started
// at +0 and added only zeros stays +0 (round to nearest: +0 + -0 = +0).
bool nothing_arrives(const ExchangeLayout& layout, int ns, bool device_off) {
  if (!(device_off ? layout.finite_vf_off : layout.finite_vf_on)) return false;
  const float* sent = layout.sent.data();
  LaneMask bits = {0, 0, 0, 0};
  int k = 1;
  for (; k + kLaneCount - 1 <= ns; k += kLaneCount) {
    LaneMask x;
    std::memcpy(&x, sent + k, sizeof x);
    bits |= x;
  }
  for (; k <= ns; ++k) {
    int x;
    std::memcpy(&x, sent + k, sizeof x);
    bits[0] |= x;
  }
  bits &= LaneMask{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
  return !any_lane(bits);
}

// The passes of an exchange: `reemitted(k)` gives what sides k..k+3
// re-emit from what arrived on them in the pass before (nothing in the
// first pass); it is added to what they send out as the pass starts. A pass
// is a function of what the sides send out in it (outgoing plus
// re-emitted), so when that is, bit for bit, what they sent in the pass
// before, this and every later pass give what the last one gave: the passes
// stop there. `may_send_nothing` says whether all sides may send out zero
// in the first pass (the solar exchange in the dark).
template <typename Reemitted>
void exchange_passes(ExchangeLayout& layout, int ns, int passes, bool device_off, bool may_send_nothing,
                     std::vector<float>& arrival, Reemitted&& reemitted) {
  if (passes > 0) std::fill(arrival.begin(), arrival.begin() + ns + 1, 0.0f);
  // The lanes of sides 1..ns in the last group of four; those past ns are
  // left out of the comparison.
  const int tail = ns % 4 == 0 ? 4 : ns % 4;
  const LaneMask tail_lanes = {-1, tail > 1 ? -1 : 0, tail > 2 ? -1 : 0, tail > 3 ? -1 : 0};
  const Lanes none = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int pass = 0; pass < passes; ++pass) {
    // Sides 1..ns, four at a time, each group's bits compared with the pass
    // before as it is made; the slots past ns are set to 0 after (slot 0
    // and the zero slot are always 0, in both passes).
    float* sent = layout.sent.data();
    const float* before = layout.sent_before.data();
    const float* out = layout.outgoing.data();
    LaneMask differs = {0, 0, 0, 0};
    const auto send = [&](int k, LaneMask compared) {
      Lanes a;
      std::memcpy(&a, out + k, sizeof a);
      a += pass == 0 ? none : reemitted(k);
      std::memcpy(sent + k, &a, sizeof a);
      LaneMask x, y;
      std::memcpy(&x, &a, sizeof x);
      std::memcpy(&y, before + k, sizeof y);
      differs |= (x ^ y) & compared;
    };
    int k = 1;
    for (; k + 3 < ns; k += 4) send(k, LaneMask{-1, -1, -1, -1});
    if (k <= ns) send(k, tail_lanes);
    sent[0] = 0.0f;
    sent[ns + 1] = 0.0f;
    if (pass > 0 && !any_lane(differs)) break;
    // A first pass with nothing sent out (a solar hour without sun) would
    // give every receiving side +0, which the arrivals hold from the fill.
    if (pass > 0 || !may_send_nothing || !nothing_arrives(layout, ns, device_off)) arrive(layout, device_off, arrival);
    layout.sent.swap(layout.sent_before);
  }
}

struct SolarOptions {
  int passes = kExchangePasses;
  int reveal_form = 0;        // 0 none; 1, 2 the analytic window-in-reveal values while the device is off
  bool hourly_optics = true;  // the six per-side arrays are read
};

void solar_balance(ShadingGeometry& g, const ShadingSolarInputs& in, const SolarOptions& opt) {
  const int ns = g.side_count;
  const bool off = in.device_off;
  const float e = in.sky_diffuse;
  const float f = (in.sin_altitude * in.direct_normal + e) * in.ground_reflectance;
  const float delta = kSqFtToSqM * in.direct_normal;

  float reveal_af = 0.0f;
  if (off && opt.reveal_form != 0) {
    const RevealFrameRefs& r = g.refs;
    reveal_af = opt.reveal_form == 1
                    ? window_reveal_sky_factor(r.reveal_left_height, r.reveal_down_width, r.frame_left_width,
                                               r.reveal_down_height)
                    : 0.5f * window_reveal_factors(r.reveal_left_height, r.reveal_down_width, r.frame_left_width,
                                                   r.reveal_down_height, 0);
  }

  std::vector<float>& own = g.reemission;  // the own reflection, before the passes reuse the table
  for (int k = 1; k <= ns; ++k) {
    ShadingSide& s = g.sides[ix(k)];
    s.diffuse_incident = s.sky_part = s.ground_part = s.first_outgoing = 0.0f;
    g.direct_power[ix(k)] = 0.0f;
    own[ix(k)] = 0.0f;
    if (!takes_part(s, off)) continue;
    const float gk = at(in.sunlit_area_ft2, k) * delta;
    g.direct_power[ix(k)] = gk;
    if (opt.hourly_optics) {
      const float t1 = at(in.band1_t, k), t2 = at(in.band2_t, k);
      if (t1 > 0.0f || t2 > 0.0f) {
        s.band1.t = t1;
        s.band1.r = at(in.band1_r, k);
        s.band2.t = t2;
        s.band2.r = at(in.band2_r, k);
        s.t_diffuse = 0.5f * (s.band1.t + s.band2.t);
        s.r_diffuse = 0.5f * (s.band1.r + s.band2.r);
      }
    }
    float sky_af = off ? s.sky_af_off : s.sky_af_on;
    float ground_af = off ? s.ground_af_off : s.ground_af_on;
    if (off && opt.reveal_form != 0 && is_window_code(s.type_code)) sky_af = ground_af = reveal_af;
    s.sky_part = sky_af * e;
    s.ground_part = ground_af * f;
    s.diffuse_incident = s.sky_part + s.ground_part;
    const float extra_r = opt.hourly_optics ? at(in.extra_beam_r, k) : 0.0f;
    own[ix(k)] = (s.r_beam + extra_r) * gk + s.band1.r * s.sky_part + s.band2.r * s.ground_part;
  }

  // What a side sends out at once: its own reflection and what passes
  // through the plate from its other side.
  for (int k = 1; k + 1 <= ns; k += 2) {
    ShadingSide& fs = g.sides[ix(k)];
    ShadingSide& bs = g.sides[ix(k + 1)];
    const bool pf = takes_part(fs, off), pb = takes_part(bs, off);
    auto through = [&](int side, const ShadingSide& s) {
      const float extra = opt.hourly_optics ? at(in.extra_beam_diffuse_t, side) : 0.0f;
      return (s.t_beam_diffuse + extra) * g.direct_power[ix(side)] + s.band1.t * s.sky_part +
             s.band2.t * s.ground_part;
    };
    fs.first_outgoing = pf ? own[ix(k)] + (pb ? through(k + 1, bs) : 0.0f) : 0.0f;
    bs.first_outgoing = pb ? own[ix(k + 1)] + (pf ? through(k, fs) : 0.0f) : 0.0f;
  }

  // Inter-reflection with a fixed number of passes.
  std::vector<float>& arrival = g.arrival;
  ExchangeLayout& layout = g.solar_layout;
  prepare_layout(g, layout, [&](const FinalPair& p) {
    return g.sides[ix(p.from)].volume == 0 && g.sides[ix(p.to)].volume == 0;
  });
  for (int k = 1; k <= ns; ++k) layout.outgoing[ix(k)] = g.sides[ix(k)].first_outgoing;
  // A plate's side re-emits its reflection of what arrived on it plus what
  // passes through from the plate's other side.
  float* rd = layout.reflectance.data();
  float* tp = layout.partner_transmittance.data();
  for (int k = 1; k + 1 <= ns; k += 2) {
    const ShadingSide& fs = g.sides[ix(k)];
    const ShadingSide& bs = g.sides[ix(k + 1)];
    rd[k] = fs.r_diffuse;
    tp[k] = bs.t_diffuse;
    rd[k + 1] = bs.r_diffuse;
    tp[k + 1] = fs.t_diffuse;
  }
  const int paired = ns - ns % 2;
  exchange_passes(layout, ns, opt.passes, off, true, arrival, [&](int k) {
    // Two plates (four sides) at a time; a side without a plate partner
    // (the last of an odd count) re-emits +0.
    const Lanes a = load_lanes(arrival.data() + k);
    const Lanes r = load_lanes(rd + k) * a + load_lanes(tp + k) * swap_lane_pairs(a);
    if (k + 3 <= paired) return r;
    const int kept = paired - k + 1;
    const LaneMask plate = {kept > 0 ? -1 : 0, kept > 1 ? -1 : 0, kept > 2 ? -1 : 0, 0};
    return select_lanes(plate, r, Lanes{0.0f, 0.0f, 0.0f, 0.0f});
  });

  for (int k = 1; k <= ns; ++k) {
    ShadingSide& s = g.sides[ix(k)];
    if (s.volume != 0 || !(s.area > 0.0f)) continue;
    s.sky_part /= s.area;
    s.ground_part /= s.area;
    s.diffuse_incident = (s.diffuse_incident + arrival[ix(k)]) / s.area;
  }
}

void lw_exchange(EngineRun& run, ShadingGeometry& g, const ShadingLongwaveInputs& in) {
  const int ns = g.side_count;
  const bool off = in.device_off;
  const float tr = in.outdoor_temperature_f + kRankineOffset;
  const float delta = kSqFtToSqM * in.direct_normal;
  const float c = in.ground_lw_reflectance;
  const float sigma = in.sigma;

  std::vector<float>& dt = g.direct_power;  // this hour's temperature excess per side
  for (int k = 1; k <= ns; ++k) {
    ShadingSide& s = g.sides[ix(k)];
    s.lw_incident = 0.0f;
    s.lw_outgoing = 0.0f;
    dt[ix(k)] = 0.0f;
    if (!takes_part(s, off)) continue;
    if (at(in.lw_transmittance, k) > 0.0f) {
      s.t_diffuse = at(in.lw_transmittance, k);
      s.a_diffuse = at(in.diffuse_absorptance, k);
      s.emissivity = at(in.emissivity, k);
    }
    float rho = 1.0f - s.emissivity - s.t_diffuse;
    float tau = s.t_diffuse;
    if (rho < 0.0f) {
      rho = 1.0f - s.emissivity;
      tau = 0.0f;
    }
    s.lw_reflectance = rho;
    s.lw_transmittance = tau;
    const float sky_af = off ? s.sky_af_off : s.sky_af_on;
    const float ground_af = off ? s.ground_af_off : s.ground_af_on;
    s.lw_incident = (sky_af + c * ground_af) * in.sky_longwave + (1.0f - c) * ground_af * in.ground_longwave;
  }

  const float tr3 = tr * tr * tr;
  for (int k = 1; k + 1 <= ns; k += 2) {
    ShadingSide& fs = g.sides[ix(k)];
    ShadingSide& bs = g.sides[ix(k + 1)];
    const bool pf = takes_part(fs, off), pb = takes_part(bs, off);
    auto excess = [&](int side, ShadingSide& s, float coefficient_emissivity) {
      if (!(s.area > 0.0f)) shading_stop(run, g, "Side without area in the long-wave exchange: " + s.name);
      const float sky_af = off ? s.sky_af_off : s.sky_af_on;
      const float ground_af = off ? s.ground_af_off : s.ground_af_on;
      const float q = s.a_diffuse * s.diffuse_incident * s.area +
                      at(in.sunlit_area_ft2, side) * delta * (s.a_beam + at(in.extra_beam_a, side)) +
                      s.emissivity * (in.sky_longwave - in.ground_longwave) * (sky_af + c * ground_af);
      return q / ((4.0f * sigma * coefficient_emissivity * tr3 + kOutdoorFilmBtu) * s.area);
    };
    if (pf) {
      float d = excess(k, fs, fs.emissivity);
      if (is_device_side(fs) && g.pv_mode == 1) {
        if (!(fs.a_beam > 0.0f))
          shading_stop(run, g, "PV module without beam absorptance on side " + fs.name);
        d *= 1.0f - g.pv_efficiency / fs.a_beam;
      }
      dt[ix(k)] = d;
    }
    if (pb) {
      const float d = excess(k + 1, bs, fs.emissivity);
      const float front = pf ? dt[ix(k)] : fs.plate_excess;
      const float mean = 0.5f * (d + front);
      fs.plate_excess = bs.plate_excess = mean;
    } else if (pf) {
      fs.plate_excess = dt[ix(k)];
    }
    for (int j = 0; j < 2; ++j) {
      ShadingSide& s = j == 0 ? fs : bs;
      if (!(j == 0 ? pf : pb)) continue;
      const float ts = s.plate_excess + tr;
      s.lw_outgoing = s.lw_reflectance * s.lw_incident + s.area * sigma * s.emissivity * ts * ts * ts * ts;
    }
    if (fs.volume == 0) {
      const float from_back = pb ? bs.lw_incident * bs.lw_transmittance : 0.0f;
      const float from_front = pf ? fs.lw_incident * fs.lw_transmittance : 0.0f;
      if (pf) fs.lw_outgoing += from_back;
      if (pb) bs.lw_outgoing += from_front;
    }
  }

  std::vector<float>& arrival = g.arrival;
  ExchangeLayout& layout = g.lw_layout;
  prepare_layout(g, layout, [&](const FinalPair& p) { return g.sides[ix(p.to)].volume == 0; });
  for (int k = 1; k <= ns; ++k) {
    layout.outgoing[ix(k)] = g.sides[ix(k)].lw_outgoing;
    layout.reflectance[ix(k)] = g.sides[ix(k)].lw_reflectance;
  }
  exchange_passes(layout, ns, kExchangePasses, off, false, arrival, [&](int k) {
    return load_lanes(layout.reflectance.data() + k) * load_lanes(arrival.data() + k);
  });
  for (int k = 1; k <= ns; ++k) {
    ShadingSide& s = g.sides[ix(k)];
    if (s.volume != 0 || !(s.area > 0.0f)) continue;
    s.lw_incident = (s.lw_incident + arrival[ix(k)]) / s.area;
  }
}

const ShadingSide& assembly_side(const ShadingGeometry& g, int p) {
  if (p < 1 || p > static_cast<int>(g.assembly.size()))
    stop(" Shading module: assembly position " + std::to_string(p) + " is not 1 to " +
         std::to_string(g.assembly.size()));
  return g.sides[ix(g.assembly[ix(p - 1)])];
}

}  // namespace

void shading_solar_balance(ShadingGeometry& g, int hour, const ShadingSolarInputs& in) {
  (void)hour;
  solar_balance(g, in, SolarOptions{});
}

void shading_solar_balance_single_pass(ShadingGeometry& g, int hour, const ShadingSolarInputs& in) {
  (void)hour;
  SolarOptions opt;
  opt.passes = 1;
  solar_balance(g, in, opt);
}

void shading_solar_balance_reveal(ShadingGeometry& g, int hour, const ShadingSolarInputs& in, int form) {
  (void)hour;
  SolarOptions opt;
  opt.reveal_form = form == 2 ? 2 : 1;
  solar_balance(g, in, opt);
}

void shading_solar_balance_hour_table(ShadingGeometry& g, int hour, std::span<const std::array<float, 24>> table,
                                      float sky_diffuse, float direct_normal, float sin_altitude,
                                      float ground_reflectance, bool device_off) {
  std::vector<float> sunlit(ix(g.side_count), 0.0f);
  if (hour >= 1 && hour <= 24)
    for (int k = 1; k <= g.side_count && ix(k - 1) < table.size(); ++k) sunlit[ix(k - 1)] = table[ix(k - 1)][ix(hour - 1)];
  ShadingSolarInputs in;
  in.sunlit_area_ft2 = sunlit;
  in.sky_diffuse = sky_diffuse;
  in.direct_normal = direct_normal;
  in.sin_altitude = sin_altitude;
  in.ground_reflectance = ground_reflectance;
  in.device_off = device_off;
  SolarOptions opt;
  opt.hourly_optics = false;
  solar_balance(g, in, opt);
}

void shading_lw_exchange(EngineRun& run, ShadingGeometry& g, int hour, const ShadingLongwaveInputs& in) {
  (void)hour;
  lw_exchange(run, g, in);
}

void shading_lw_exchange_logged(EngineRun& run, ShadingGeometry& g, int hour, const ShadingLongwaveInputs& in) {
  ++g.lw_call_count;
  if (g.lw_call_count <= 5 && run.units.isConnected(27)) {
    for (int k = 1; k <= g.side_count; ++k) {
      fortio::ListWriter w;
      w << "hr,i, ae(hr,i)" << hour << k << at(in.sunlit_area_ft2, k);
      run.units.writeRecord(27, w.record());
    }
  }
  lw_exchange(run, g, in);
}

float shading_diffuse_value(const ShadingGeometry& g, int p) { return assembly_side(g, p).diffuse_incident; }

float shading_lw_value(const ShadingGeometry& g, int p) { return assembly_side(g, p).lw_incident; }

OutdoorSideValues shading_outdoor_values(const ShadingGeometry& g, int p) {
  const ShadingSide& s = assembly_side(g, p);
  return {s.diffuse_incident, s.sky_part, s.ground_part, s.lw_incident};
}

SkyGroundFactors shading_surface_values(const ShadingGeometry& g, int p) {
  const ShadingSide& s = assembly_side(g, p);
  return {s.sky_part, s.ground_part};
}

}  // namespace enginelib
