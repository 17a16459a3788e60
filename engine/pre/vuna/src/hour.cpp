// One hour of a representative day: the sun, the direct optics of every
// window and exterior shading device the sun falls on (with the shading
// active and inactive, the blind control setting the slats), and the
// insolated areas of every side.
#include "state.h"

#include "enginelib/blind_window.h"
#include "enginelib/fortio.h"
#include "enginelib/optics_access.h"
#include "enginelib/shading_control.h"

#include <cmath>

namespace vuna::detail {

namespace {

using enginelib::EngineRun;
using enginelib::HourValues;

std::size_t ix(int k) { return static_cast<std::size_t>(k); }

void comfort_record(EngineRun& run, const fortio::RecordWriter& w) {
  if (run.units.isConnected(kComfortUnit)) run.units.writeRecords(kComfortUnit, w.records());
}

// The values of hour h that a sunless hour, or a wall the sun does not
// reach, leaves at 0.
void clear_hour(State& st, int h0) {
  auto& out = st.out;
  for (auto& c : st.cosi) c[ix(h0)] = 0.0f;
  for (auto& o : out.optics) {
    for (HourValues* v : {&o.shd1, &o.shd2, &o.shd3, &o.tdir, &o.rdir}) (*v)[ix(h0)] = 0.0f;
    for (auto& b : o.blv) b[ix(h0)] = 0.0f;
  }
  for (auto& l : out.layers) {
    for (auto& a : l.alay) a[ix(h0)] = 0.0f;
    for (auto& b : l.blay) b[ix(h0)] = 0.0f;
  }
  for (auto& b : out.blindLayer) b[ix(h0)] = 0.0f;
  out.sunUp[ix(h0)] = 0.0f;
  out.slat[ix(h0)] = 0.0f;
  st.cosdev[ix(h0)] = 0.0f;
}

Vec3 normal_of(const State& st, int side) { return st.geometry.body.sides[ix(side - 1)].axes[2]; }

// The controlled blind of a window after add_venetian_layer: the diffuse
// values of the window's combined configuration (front on the odd side,
// back on the even side), its layers' diffuse absorptances and three values
// of its blind layer.
void copy_window_blind(State& st, int w, int o, int h0) {
  const int index = enginelib::window_index(st.registry, w);
  const enginelib::WindowOptics& c = st.tables->optics[ix(index + 40)];
  auto& odd = st.out.optics[ix(o - 1)].blv;
  odd[enginelib::kBlvFirstDiffuseT][ix(h0)] = c.win_td_front_upper[1];
  odd[enginelib::kBlvFirstDiffuseR][ix(h0)] = c.win_rd_front_upper[1];
  odd[enginelib::kBlvSecondDiffuseT][ix(h0)] = c.win_td_front_lower[1];
  odd[enginelib::kBlvSecondDiffuseR][ix(h0)] = c.win_rd_front_lower[1];
  odd[enginelib::kBlvDiffuseT][ix(h0)] = c.win_td_front[1];
  odd[enginelib::kBlvDiffuseR][ix(h0)] = c.win_rd_front[1];
  if (o < st.sides()) {
    auto& even = st.out.optics[ix(o)].blv;
    even[enginelib::kBlvFirstDiffuseT][ix(h0)] = c.win_td_back_upper[1];
    even[enginelib::kBlvFirstDiffuseR][ix(h0)] = c.win_rd_back_upper[1];
    even[enginelib::kBlvSecondDiffuseT][ix(h0)] = c.win_td_back_lower[1];
    even[enginelib::kBlvSecondDiffuseR][ix(h0)] = c.win_rd_back_lower[1];
    even[enginelib::kBlvDiffuseT][ix(h0)] = c.win_td_back[1];
    even[enginelib::kBlvDiffuseR][ix(h0)] = c.win_rd_back[1];
  }
  for (int l = 1; l <= enginelib::kInsolationLayers; ++l) {
    st.out.layers[ix(o - 1)].blay[ix(l - 1)][ix(h0)] = c.win_ad_front[ix(l)][1];
    if (o < st.sides()) st.out.layers[ix(o)].blay[ix(l - 1)][ix(h0)] = c.win_ad_back[ix(l)][1];
  }
  // The blind layer's long-wave transmittance, reflectance and emittance
  // from its first side, as the blind model left them for the window.
  const auto& lw = st.registry.window(index).blind_longwave;
  for (int k = 0; k < 3; ++k) st.out.blindLayer[ix(k)][ix(h0)] = lw[ix(k)];
}

// The exterior blind device after its recomputation: the diffuse values of
// the blind alone (optics slot 0) and its layer's absorptance and long-wave
// emittance, front on the odd side and back on the even side.
void copy_device_blind(State& st, int o, int h0) {
  const enginelib::WindowOptics& c = st.tables->optics[0];
  const enginelib::BlindLayerOptics& layer = st.blinds->slots[0];
  auto& odd = st.out.optics[ix(o - 1)].blv;
  odd[enginelib::kBlvFirstDiffuseT][ix(h0)] = c.win_td_front_upper[1];
  odd[enginelib::kBlvFirstDiffuseR][ix(h0)] = c.win_rd_front_upper[1];
  odd[enginelib::kBlvSecondDiffuseT][ix(h0)] = c.win_td_front_lower[1];
  odd[enginelib::kBlvSecondDiffuseR][ix(h0)] = c.win_rd_front_lower[1];
  odd[enginelib::kBlvDiffuseT][ix(h0)] = c.win_td_front[1];
  odd[enginelib::kBlvLayerDiffuseA][ix(h0)] = layer.blind_diffuse[enginelib::kAfront];
  odd[enginelib::kBlvLayerLongwave][ix(h0)] = layer.blind_longwave[enginelib::kAfront];
  if (o < st.sides()) {
    auto& even = st.out.optics[ix(o)].blv;
    even[enginelib::kBlvFirstDiffuseT][ix(h0)] = c.win_td_back_upper[1];
    even[enginelib::kBlvFirstDiffuseR][ix(h0)] = c.win_rd_back_upper[1];
    even[enginelib::kBlvSecondDiffuseT][ix(h0)] = c.win_td_back_lower[1];
    even[enginelib::kBlvSecondDiffuseR][ix(h0)] = c.win_rd_back_lower[1];
    even[enginelib::kBlvDiffuseT][ix(h0)] = c.win_td_back[1];
    even[enginelib::kBlvLayerDiffuseA][ix(h0)] = layer.blind_diffuse[enginelib::kAback];
    even[enginelib::kBlvLayerLongwave][ix(h0)] = layer.blind_longwave[enginelib::kAback];
  }
}

struct WallHour {
  float ton = 0.0f;
  float toff = 0.0f;
  float a = 0.0f, b = 0.0f, c = 0.0f;  // the further values of get_shdir
};

// A glazed wall: the window with its shading active (blind control first)
// and inactive.
WallHour window_branch(EngineRun& run, State& st, int w, int o, float ci, int h0, const Vec3& sun) {
  WallHour r;
  st.out.latestGlazedWall = w;
  auto& optics = st.out.optics[ix(o - 1)];
  if (!st.registered[ix(w - 1)]) {
    // A glazed code the window model does not hold (of the codes the
    // engines before VUNA let through, only 10, the opening between
    // volumes): the beam passes whole.
    r.ton = r.toff = 1.0f;
    optics.tdir[ix(h0)] = 1.0f;
    return r;
  }
  auto& reg = st.registry;
  auto& tables = *st.tables;
  const float cosAlt = st.out.sunUp[ix(h0)];
  const Vec3 n = normal_of(st, o);
  const bool below = sun_below_normal_plane(n, sun);

  if (st.deviceKind > 0) enginelib::shift_window_layers(reg, tables, true);
  const bool smart = enginelib::window_device_state(reg, tables, w) == 3;
  if (smart) enginelib::set_smart_state(reg, w, true);

  // The blind control: records of the positions between the panes (2) and
  // inside (3), the profile angle measured against this window's normal.
  st.out.blindControlState = 0;
  const float profile = profile_angle_deg(n, sun);
  float& slat = st.out.slat[ix(h0)];
  const bool between = enginelib::read_blind_control(run, 2, profile, slat);
  const bool inside = enginelib::read_blind_control(run, 3, profile, slat);
  auto& layers = st.out.layers[ix(o - 1)];
  if (st.deviceKind == 1 && (between || inside)) {
    st.out.blindControlState = 2;
    const auto& b = st.windowState;
    std::array<float, 4> geometry = b.slat_geometry_in;
    geometry[enginelib::kSlatAngleDeg] = slat;
    enginelib::add_venetian_layer(run, reg, tables, w, b.device_layer_index, geometry, b.slat_values_in,
                                  b.slat_longwave_in, enginelib::venetian_blind_model(run, tables, *st.blinds));
    copy_window_blind(st, w, o, h0);
    const auto d = enginelib::blind_window_direct(tables, reg, w, o, ci, cosAlt, below);
    r.ton = d.t;
    optics.rdir[ix(h0)] = d.r;
    for (int l = 1; l <= enginelib::kInsolationLayers; ++l) layers.alay[ix(l - 1)][ix(h0)] = d.absorbed[ix(l)];
  } else {
    const auto d = enginelib::window_direct_optics(tables, reg, w, o, ci, cosAlt, below);
    r.ton = d.t;
    optics.rdir[ix(h0)] = d.r;
  }
  optics.tdir[ix(h0)] = r.ton;

  if (st.deviceKind > 0) enginelib::shift_window_layers(reg, tables, false);
  if (smart) enginelib::set_smart_state(reg, w, false);
  r.toff = enginelib::window_direct_optics(tables, reg, w, o, ci, cosAlt, below).t;
  return r;
}

// A shading-device wall (material code 0 with a device code).
WallHour device_branch(EngineRun& run, State& st, int o, int code, int h0, const Vec3& sun) {
  WallHour r;
  if (code > 0 || code == enginelib::kRefScreenOrPv) {
    st.out.blindControlState = 0;
    const Vec3 n = normal_of(st, o);
    float& slat = st.out.slat[ix(h0)];
    const bool found = enginelib::read_blind_control(run, 1, profile_angle_deg(n, sun), slat);
    if (code > 0 && found) {
      // The exterior blind alone, recomputed at the hour's slat angle.
      enginelib::BlindGeometry geometry = st.blinds->blind_geometry;
      geometry[enginelib::kSlatAngleDeg] = slat;
      const enginelib::SlatValues values = st.blinds->slat_values;
      const enginelib::SlatLongwave longwave = st.blinds->slat_longwave;
      enginelib::venetian_blind_optics(*st.blinds, 0, geometry, values, longwave);
      enginelib::blind_window_optics(run, *st.tables, *st.blinds, enginelib::BlindWindowLayers{0, 0, 0}, 0, 0.0f);
      copy_device_blind(st, o, h0);
    }
    const enginelib::ShadeDirect d = enginelib::get_shdir(run, *st.shading, *st.tables, o, sun);
    r.ton = d.t_beam_beam;
    r.a = d.t_beam_diffuse;
    r.b = d.r;
    r.c = d.a;
    r.toff = 1.0f;
    st.cosdev[ix(h0)] = st.cosi[ix(o - 1)][ix(h0)];
  } else {
    r.ton = 0.0f;
    r.toff = 1.0f;
  }
  return r;
}

// Whether side k casts shadow when the sun's ray meets it.
bool side_opaque(const State& st, int k) {
  const int w = (k + 1) / 2;
  const int imat = w <= st.walls() ? st.geometry.body.walls[ix(w - 1)].imat : 0;
  return imat < 2 && (imat != 0 || st.deviceCode[ix(k - 1)] == 0);
}

void insolated_areas(EngineRun& run, State& st, int hour, const SunVector& geo) {
  const int h0 = hour - 1;
  const int n = st.sides();
  auto& out = st.out;
  clear_hour(st, h0);
  if (!(geo.up > 0.0f)) {
    out.sun[ix(h0)] = {0.0f, 0.0f, 0.0f};
    for (auto& s : out.sides) s.esun[ix(h0)] = s.esuno[ix(h0)] = 0.0f;
    return;
  }
  const Vec3 sun = building_sun(geo, st.site.rotationDeg);
  out.sun[ix(h0)] = sun;
  const auto& sides = st.geometry.body.sides;
  std::vector<float> cosi(ix(n));
  for (int s = 1; s <= n; ++s) {
    const auto& u = sides[ix(s - 1)].axes[2];
    cosi[ix(s - 1)] = st.cosi[ix(s - 1)][ix(h0)] = u[0] * sun[0] + u[1] * sun[1] + u[2] * sun[2];
  }
  out.sunUp[ix(h0)] = std::cos(std::asin(sun[2]));

  for (int w = 1; w <= st.walls(); ++w) {
    const int o = 2 * w - 1;
    const auto& wall = st.geometry.body.walls[ix(w - 1)];
    const int code = st.deviceCode[ix(o - 1)];
    st.ton[ix(w - 1)] = st.toff[ix(w - 1)] = 0.0f;
    if (wall.imat == 1 || wall.imat < 0 || (wall.imat == 0 && code == 0)) continue;
    const float ci = std::fabs(cosi[ix(o - 1)]);
    const float theta = std::acos(ci);
    WallHour r;
    if (ci < kFacingLimit) {
      // The sun grazes the plane: nothing passes.
    } else if (wall.ibead != 0 && st.curtain.at(hour) != 0.0f) {
      // The curtain is closed.
    } else if (wall.imat == 0) {
      r = device_branch(run, st, o, code, h0, sun);
    } else {
      r = window_branch(run, st, w, o, ci, h0, sun);
    }
    st.ton[ix(w - 1)] = r.ton;
    st.toff[ix(w - 1)] = r.toff;
    for (int s : {o, o + 1}) {
      if (s > n || sides[ix(s - 1)].ivol != st.comfortVolume) continue;
      fortio::RecordWriter line;
      line.i(hour, 4).a(" 1").i(wall.imat, 4).i(s, 4).f(ci, 10, 3).f(theta, 10, 3).f(r.ton, 10, 3);
      comfort_record(run, line);
    }
    auto& odd = out.optics[ix(o - 1)];
    odd.shd1[ix(h0)] = r.a;
    odd.shd2[ix(h0)] = r.b;
    odd.shd3[ix(h0)] = r.c;
  }

  std::vector<SidePass> pass(ix(n));
  for (int k = 1; k <= n; ++k) {
    SidePass& p = pass[ix(k - 1)];
    p.opaque = side_opaque(st, k);
    const int w = (k + 1) / 2;
    if (w <= st.walls()) {
      p.on = st.ton[ix(w - 1)];
      p.off = st.toff[ix(w - 1)];
    }
  }
  State::PendingAreas& later = st.pending.emplace_back();
  later.h0 = h0;
  later.pass = std::move(pass);
  later.sun = sun;
  later.cosi = std::move(cosi);
  later.on.assign(ix(n), 0.0f);
  later.off.assign(ix(n), 0.0f);
}

}  // namespace

void day_setup(State& st, int dayOfYear) {
  st.day = day_sun(dayOfYear, st.site);
  st.cosdev.fill(0.0f);
}

void day_areas(State& st) {
  if (st.pending.empty()) return;
  const auto compute = [&st](std::size_t first, std::size_t step) {
    for (std::size_t i = first; i < st.pending.size(); i += step) {
      State::PendingAreas& p = st.pending[i];
      st.areas->compute(p.pass, p.sun, p.cosi, p.on, p.off);
    }
  };
  if (st.crew) {
    const auto shares = static_cast<std::size_t>(st.crew->shares());
    st.crew->run([&](int share) { compute(static_cast<std::size_t>(share), shares); });
  } else {
    compute(0, 1);
  }
  auto& out = st.out;
  for (const State::PendingAreas& p : st.pending)
    for (std::size_t s = 0; s < p.on.size(); ++s) {
      out.sides[s].esun[ix(p.h0)] = p.on[s];
      out.sides[s].esuno[ix(p.h0)] = p.off[s];
    }
  st.pending.clear();
}

void sun_hour(EngineRun& run, State& st, int hour) {
  const SunVector geo = sun_position(st.day, hour);
  fortio::RecordWriter line;
  line.i(hour, 4).a(" 0").f(geo.up, 10, 3).f(geo.south, 10, 3).f(geo.east, 10, 3);
  comfort_record(run, line);
  insolated_areas(run, st, hour, geo);
}

}  // namespace vuna::detail
