// The sun and the windows in the hour: shading and smart-glazing
// decisions, window optics, the radiation on and leaving every side, the
// radiation inside the volumes, and the beam distribution of a quarter.
#include "vak/vak.h"

#include "enginelib/float_lanes.h"
#include "enginelib/optics_access.h"
#include "enginelib/shading_control.h"
#include "enginelib/zone_helpers.h"

#include <algorithm>
#include <cmath>

namespace vak {

using enginelib::EngineRun;

// Gives the eleven columns one common length and zeroes them; a negative n counts as 0.
// surface_solar takes the length of sunlit for the others too, so a new column must join this list
// and the one in clear().
void ShadingColumns::resize(int n) {
  for (auto* v : {&sunlit, &extraT, &extraR, &band1T, &band1R, &band2T, &band2R, &extraA, &lwT, &diffuseA,
                  &emissivity})
    v->assign(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
}

// Zeroes the values and keeps the lengths, so that nothing of the previous hour stays for sides
// that get no value in this one.
void ShadingColumns::clear() {
  for (auto* v : {&sunlit, &extraT, &extraR, &band1T, &band1R, &band2T, &band2R, &extraA, &lwT, &diffuseA,
                  &emissivity})
    std::fill(v->begin(), v->end(), 0.0f);
}

namespace {

// Hours run from 1 in the model and from 0 in the tables. Hour 0 is not allowed: it would wrap to
// a huge index.
constexpr std::size_t h0(int hour) { return static_cast<std::size_t>(hour - 1); }

// A side outside the table gives 0, which the callers read as not facing the sun. Side 0 wraps to
// a huge index and so ends there too.
float keptCos(const Model& m, int s, int hour) {
  const auto k = static_cast<std::size_t>(s - 1);
  return k < m.day.keptCosine.size() ? m.day.keptCosine[k][h0(hour)] : 0.0f;
}

// Set 0 belongs to the shaded or switched window, set 1 to the plain one. A side without an entry
// counts as not sunlit.
float insolated(const Model& m, int set, int s, int hour) {
  const auto& t = m.insolation[static_cast<std::size_t>(set)];
  const auto k = static_cast<std::size_t>(s - 1);
  return k < t.size() ? t[k][h0(hour)] : 0.0f;
}

// The sun lies below the window's normal plane (the plane through its
// normal and its horizontal axis): its component along the window's
// in-plane up direction is negative.
bool sunBelowNormalPlane(const Model& m, int w, int hour) {
  const auto& n = wall(m, w).normal;
  // The vertical less its part along the normal. For a normal of (0, -0.6, 0.8) this is (0, 0.48,
  // 0.36), of length 0.6; a sun at (0, -0.8, 0.6) gives (-0.384 + 0.216) / 0.6 = -0.28 and so lies
  // below.
  std::array<float, 3> up{-n[2] * n[0], -n[2] * n[1], 1.0f - n[2] * n[2]};
  const float len = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
  // A horizontal pane has no up direction in its plane; the length goes to 0 and the division
  // below would fail.
  if (len < 1.0e-6f) return false;
  const auto& s = m.day.sun[h0(hour)];
  return (s[0] * up[0] + s[1] * up[1] + s[2] * up[2]) / len < 0.0f;
}

}  // namespace

// Brings the window registry into the state that later optics calls read, so it comes before them.
// A smart window changes its state, a window with a device has its layers moved; without a window
// nothing happens.
void configure_windows(Model& m, bool shadingOn, bool smartSwitched) {
  if (m.windowWall == 0) return;
  if (enginelib::smart_window_active(m.registry)) {
    enginelib::set_smart_state(m.registry, m.windowWall, smartSwitched);
  } else if (m.deviceCount > 0) {
    // The layers are re-arranged when the device goes in or out, not again
    // while it stays (that would shift the slot temperatures once more).
    if ((m.registry.device_layers_on == 1) != shadingOn) enginelib::shift_window_layers(m.registry, *m.tables, shadingOn);
    // A device outside the outer pane takes two slots (its two faces), so a
    // ventilated gap behind pane k moves two slots inward, not one.
    const auto& w = m.registry.window(1);
    if (shadingOn && w.device_position == 1 && m.registry.vent_gap_position >= 1)
      m.registry.vent_gap_position_now = m.registry.vent_gap_position + 2;
  }
}

namespace {

// Null for a number below 1 or beyond the day's table; the callers then keep the values they
// already have.
const enginelib::SideDirectOptics* fullOptics(const Model& m, int fullSide) {
  const auto k = static_cast<std::size_t>(fullSide - 1);
  return fullSide >= 1 && k < m.day.optics.size() ? &m.day.optics[k] : nullptr;
}

// Null when the day has no layer values for the side, which sends the callers to the absorption
// worked out from the window tables.
const enginelib::SideLayerAbsorption* fullLayers(const Model& m, int fullSide) {
  const auto k = static_cast<std::size_t>(fullSide - 1);
  return fullSide >= 1 && k < m.day.layers.size() ? &m.day.layers[k] : nullptr;
}

// Window optics of both sides of wall w for the hour.
void windowOptics(Model& m, int w) {
  // Writes diffuse, split and beam optics into both sides of the wall, from the registry as
  // configure_windows left it. With a controlled blind the values of the insolation file then
  // replace them where they exist.
  const int hour = m.hour;
  const auto d = enginelib::window_diffuse_optics(*m.tables, m.registry, w);
  const auto split = enginelib::window_split_diffuse_optics(*m.tables, m.registry, w);
  const float sunUp = m.day.sunUp[h0(hour)];
  const bool below = sunBelowNormalPlane(m, w, hour);
  for (int s : {2 * w - 1, 2 * w}) {
    Side& sd = side(m, s);
    // The odd side is the front one and takes the outer emissivity, the even side the back values;
    // the transmittances are the same from both.
    const bool front = s % 2 == 1;
    sd.td = d.td;
    sd.rd = front ? d.rd_front : d.rd_back;
    sd.emissivity = front ? d.emit_out : d.emit_in;
    sd.t1 = split.td_upper;
    sd.r1 = front ? split.rd_front_upper : split.rd_back_upper;
    sd.t2 = split.td_lower;
    sd.r2 = front ? split.rd_front_lower : split.rd_back_lower;
    if (sunUp > 0.0f) {
      const auto b = enginelib::window_direct_optics(*m.tables, m.registry, w, s, keptCos(m, s, hour), sunUp, below);
      sd.tb = b.t;
      sd.rb = b.r;
    } else {
      // Cleared because the side still holds the beam values of the hour before.
      sd.tb = sd.rb = 0.0f;
    }
    if (m.blindControl) {
      // The controlled blind of the hour: the insolation file's values.
      if (const auto* o = fullOptics(m, sd.fullSide)) {
        // Beam values come from the odd full side for both faces, the diffuse ones below from the
        // side's own entry: an even side with full number 8 reads its beam from 7.
        const int odd = front ? sd.fullSide : sd.fullSide - 1;
        if (const auto* first = fullOptics(m, odd)) {
          sd.tb = first->tdir[h0(hour)];
          sd.rb = first->rdir[h0(hour)];
        }
        sd.t1 = o->blv[enginelib::kBlvFirstDiffuseT][h0(hour)];
        sd.r1 = o->blv[enginelib::kBlvFirstDiffuseR][h0(hour)];
        sd.t2 = o->blv[enginelib::kBlvSecondDiffuseT][h0(hour)];
        sd.r2 = o->blv[enginelib::kBlvSecondDiffuseR][h0(hour)];
        sd.td = o->blv[enginelib::kBlvDiffuseT][h0(hour)];
        sd.rd = o->blv[enginelib::kBlvDiffuseR][h0(hour)];
      }
    }
  }
}

// Solar absorptance, reflectance of an opaque side, blended with its
// moveable insulation by the curtain fraction. These small look-ups run
// per side and hour in the hot loops and are inlined there.
[[gnu::always_inline]] inline float opaqueAbsorptance(const Model& m, int s) {
  const Wall& w = wall(m, wall_of(s));
  const float a = side(m, s).av;
  const float cm = w.insulated == 1 ? m.curtainFraction : 0.0f;
  // The insulation's emissivity stands in as its absorptance. With 0.6 for the wall, 0.9 for the
  // insulation and half the curtain drawn the result is 0.6 + 0.5 * 0.3 = 0.75.
  return a + cm * (w.insEmissivity - a);
}

// The counterpart of opaqueAbsorptance with the same blend. With av 0.6, no transmission,
// insulation 0.9 and half the curtain drawn it gives 0.4 + 0.5 * (0.1 - 0.4) = 0.25, which adds up
// to 1 with the 0.75 absorbed.
[[gnu::always_inline]] inline float opaqueReflectance(const Model& m, int s) {
  const Wall& w = wall(m, wall_of(s));
  const Side& sd = side(m, s);
  const float r = 1.0f - sd.av - sd.tv;
  const float rc = 1.0f - w.insEmissivity - w.insTransmission;
  const float cm = w.insulated == 1 ? m.curtainFraction : 0.0f;
  return r + cm * (rc - r);
}

// For windows this uses the hour's diffuse values, so windowOptics must have run; opaque sides go
// by the curtain blend.
[[gnu::always_inline]] inline float sideAbsorptance(const Model& m, int s) {
  const Wall& w = wall(m, wall_of(s));
  const Side& sd = side(m, s);
  if (is_transparent(w.kind)) return 1.0f - sd.td - sd.rd;
  return opaqueAbsorptance(m, s);
}

[[gnu::always_inline]] inline float sideReflectance(const Model& m, int s) {
  const Wall& w = wall(m, wall_of(s));
  if (is_transparent(w.kind)) return side(m, s).rd;
  return opaqueReflectance(m, s);
}

// Windows take the emissivity set by windowOptics, opaque sides the fixed one of the room input.
[[gnu::always_inline]] inline float sideEmissivity(const Model& m, int s) {
  const Wall& w = wall(m, wall_of(s));
  return is_transparent(w.kind) ? side(m, s).emissivity : side(m, s).air;
}

// Sum over the volume's sides j of Fvis(s, j) x leaving short-wave of j.
float roomShortwaveOn(const Model& m, int s) {
  // The result is for the whole side, not per unit area; window_block divides by the area where it
  // needs a flux. Outdoor and ground sides get 0.
  const Side& sd = side(m, s);
  if (sd.volume <= 0) return 0.0f;
  const Volume& v = volume(m, sd.volume);
  float sum = 0.0f;
  const int n = static_cast<int>(v.sides.size());
  // The prepared row saves working out the pair index per side; without a lookup pairAt gives the
  // same place.
  const std::uint16_t* row = v.pairRow(sd.position);
  for (int j = 1; j <= n; ++j) {
    const std::size_t pair = row ? row[j - 1] : v.pairAt(sd.position, j);
    sum += v.visible[pair] * side(m, v.sides[static_cast<std::size_t>(j - 1)]).leavingSW;
  }
  return sum;
}

// The sides' assembly positions (0 for none) into m.sideAssembly, made
// again whenever the module's assembly list or a side's full number is not
// what they were made from.
void sideAssemblies(Model& m) {
  auto& key = m.sideAssemblyFrom;
  const auto& list = m.shading->assembly;
  // The key is the assembly list followed by the sides' full numbers. The sizes are compared
  // first, so that std::equal and the loop below stay inside the key.
  bool same = key.size() == list.size() + static_cast<std::size_t>(m.ns) &&
              std::equal(list.begin(), list.end(), key.begin());
  for (int k = 1; same && k <= m.ns; ++k) same = key[list.size() + static_cast<std::size_t>(k - 1)] == side(m, k).fullSide;
  if (same) return;
  key.assign(list.begin(), list.end());
  m.sideAssembly.assign(static_cast<std::size_t>(m.ns + 1), 0);
  for (int k = 1; k <= m.ns; ++k) {
    const int full = side(m, k).fullSide;
    key.push_back(full);
    // Sides without a full number get 0, and surface_solar then leaves their outdoor values at 0.
    m.sideAssembly[static_cast<std::size_t>(k)] = full > 0 ? enginelib::assembly_position(*m.shading, full) : 0;
  }
}

// Sums incident and electric power of the module plates in W. It reads the sunlit column and the
// shading module's side values, so it runs after surface_solar has filled them.
void pvModules(Model& m) {
  // Zeroed before the early return, so that a case without modules reports nothing.
  m.pvOut = m.pvIn = 0.0f;
  const auto& g = *m.shading;
  if (g.pv_mode != 1 || g.side_count < 2) return;
  using enum enginelib::PvValue;
  const auto& pv = m.windowState.pv_values[1];
  // The node after the last one holds the outdoor temperature.
  const float to = m.T[static_cast<std::size_t>(m.nodeCount + 1)];
  const float q = [&] {
    const auto* o = fullOptics(m, 1);
    return o ? o->cosdev[h0(m.hour)] : 0.0f;
  }();
  // Loss of the beam at slanting incidence: a cosine of 1 gives 1, a cosine of 0.5 gives 1 - (2 -
  // 1) * 0.1 = 0.9, and from 1/11 downward the factor is 0. The test on q also keeps it from
  // dividing by 0.
  const float f = q > 0.0f ? std::max(0.0f, 1.0f - (1.0f / q - 1.0f) * 0.1f) : 0.0f;
  // Used as a divisor below, so a value that is not positive becomes 1.
  const float reference = pv[kPvModuleEmissivity] > 0.0f ? pv[kPvModuleEmissivity] : 1.0f;
  float incident = 0.0f, electric = 0.0f;
  // The module plates: trailing sides named "X...", every second side
  // going back from the last but one.
  for (int s = g.side_count - 1; s >= 1; s -= 2) {
    const auto& sd = g.sides[static_cast<std::size_t>(s)];
    // Ends the walk at the first side that is not a plate. Sides further down are not looked at,
    // so the plates must stand together at the end.
    if (sd.name.empty() || sd.name[0] != 'X') break;
    const float tc = to + sd.plate_excess;
    // The efficiency is corrected for the distance from 77 F (25 C), with 5/9 turning the
    // difference into kelvin: at 113 F it drops by 20 times the coefficient before the division.
    const float eta = (pv[kPvEfficiency] - (tc - 77.0f) * pv[kPvTemperatureCoefficient] * 5.0f / 9.0f) / reference;
    // The division takes the area from m2 to ft2, to match a radiation in Btu/h per ft2.
    const float pd = sd.diffuse_incident * sd.area / 0.092903f * kBtuhToW;
    const float sunlit = static_cast<std::size_t>(s - 1) < m.columns.sunlit.size()
                             ? m.columns.sunlit[static_cast<std::size_t>(s - 1)]
                             : 0.0f;
    const float pb = sunlit * m.directNormal * kBtuhToW;
    incident += pb + pd;
    // With the sun behind the module the beam yields no electricity and the diffuse part alone
    // counts.
    electric += q <= 0.0f ? 0.9f * pd * eta : (0.9f * pd + reference * pb * f) * eta;
  }
  m.pvIn = incident;
  m.pvOut = electric;
}

}  // namespace

// ------------------------------------------------------------ quarter

void beam_distribution(Model& m, int set) {
  // Rewrites one insolation set in place: the beam that enters a volume through its windows is
  // added up per hour and shared out over the volume's sides. Afterwards a room side's entry is
  // the sunlit area already weakened by the glass. A second call on the same set would weaken it
  // again.
  const bool shadingState = set == 0;
  // The transmittances below are read from the registry, so it must stand in the state this set
  // belongs to. It stays that way on return; surface_solar configures it anew for its hour.
  configure_windows(m, shadingState, shadingState);
  auto& table = m.insolation[static_cast<std::size_t>(set)];
  for (int hour = 1; hour <= kHours; ++hour) {
    const float sunUp = m.day.sunUp[h0(hour)];
    // The order of the volumes matters: a window between two volumes reads the entry of its far
    // side, which has already been rewritten if that side belongs to a lower-numbered volume.
    for (int v = 1; v <= m.nv; ++v) {
      const Volume& vol = volume(m, v);
      float transmitted = 0.0f;
      bool lit = false;
      for (int s : vol.sides) {
        const int w = wall_of(s);
        if (!is_transparent(wall(m, w).kind)) continue;
        // The sun falls on the far side of the window, so its area and its cosine are taken from
        // there.
        const int o = s % 2 == 1 ? s + 1 : s - 1;
        const float area = insolated(m, set, o, hour);
        if (area == 0.0f) continue;
        // Set even when the sun is not up; the transmitted beam is then 0 and the sides' entries
        // are cleared below.
        lit = true;
        if (sunUp > 0.0f) {
          const auto b = enginelib::window_direct_optics(*m.tables, m.registry, w, o, keptCos(m, o, hour), sunUp,
                                                         sunBelowNormalPlane(m, w, hour));
          transmitted += b.t * area;
        }
      }
      // No sunlit window, no change: the volume's entries stay as they were.
      if (!lit) continue;
      // Two possible weights: sum is the sunlit area given for the sides, total their area as seen
      // from the sun, for when no such areas are given.
      float total = 0.0f, sum = 0.0f;
      for (int s : vol.sides) {
        const float c = keptCos(m, s, hour);
        if (c > 0.0f) total += wall(m, wall_of(s)).area * c;
        const float a = insolated(m, set, s, hour);
        if (a != 0.0f) sum += a;
      }
      for (int s : vol.sides) {
        float& a = table[static_cast<std::size_t>(s - 1)][h0(hour)];
        // The given pattern is scaled to the transmitted amount: entries of 30 and 10 with 20
        // transmitted become 15 and 5.
        if (sum > 0.0f) {
          if (a != 0.0f) a *= transmitted / sum;
        } else {
          // Without a pattern the sides share by area times cosine: 100 at 0.5 and 50 at 1.0 both
          // weigh 50, so 20 transmitted gives 10 to each. Sides turned from the sun get 0.
          const float c = keptCos(m, s, hour);
          a = (total > 0.0f && c > 0.0f) ? wall(m, wall_of(s)).area * c / total * transmitted : 0.0f;
        }
      }
    }
  }
}

// ------------------------------------------------------------ the hour

void surface_solar(EngineRun& run, Model& m) {
  // First step of the hour's radiation: it settles the shading state, resets the sides and gives
  // them their beam, sky and ground radiation. window_block and inside_radiation then add to what
  // stands here, so this one has to come before them.
  const int hour = m.hour;
  const int h = static_cast<int>(h0(hour));
  (void)h;

  // 1. Switches of the hour.
  enginelib::HourlyClimateValues climate;
  climate.direct_normal_btu = m.directNormal;
  for (int k = 1; k <= kHours; ++k) climate.outdoor_temperature_f[h0(k)] = m.climate.record[h0(k)][kClimateOutdoorF];
  // The previous temperature of volume 1 stands for the room, since that of this hour is not known
  // yet.
  climate.indoor_temperature_f = m.nv >= 1 ? volume(m, 1).TPrev : kStartTemperatureF;
  // Without an answer the window keeps the state of the hour before.
  if (auto sw = enginelib::smart_window_switch(m.registry, m.registry.smart_threshold, m.sideData, climate, hour))
    m.smartSwitched = *sw;
  // Without control input the strategy stays empty and the decision rests on the window state and
  // the climate.
  const enginelib::ShadingStrategy strategy =
      m.controlRead ? enginelib::ShadingStrategy([&](const enginelib::ControlInputs& in) {
        return enginelib::control_strategy(m.control, m.month, m.weekday, hour, in);
      })
                    : enginelib::ShadingStrategy();
  const auto decision = enginelib::shading_control_hour(m.windowState, m.sideData, climate, hour, strategy);
  m.shadingOn = decision.shading_on;
  m.deviceOff = decision.device_off;
  if (m.shadingOn) ++m.windowState.shading_on_hours;
  else ++m.windowState.shading_off_hours;
  // Turns the day's hourly blind values on for the optics and the layer absorption alike. It takes
  // shading that is on, exactly one device and control state 2.
  m.blindControl = m.shadingOn && m.deviceCount == 1 && m.day.blindControlState == 2;
  const bool activeSet = m.shadingOn || m.smartSwitched;
  // Same numbering as in beam_distribution: 0 for the shaded or switched window, 1 for the plain
  // one.
  const int set = activeSet ? 0 : 1;

  // 2. Window configuration and optics.
  configure_windows(m, m.shadingOn, m.smartSwitched);
  // Comes after the registry has been configured and before the columns below, which copy these
  // values.
  for (int w = 1; w <= m.nw; ++w)
    if (is_transparent(wall(m, w).kind)) windowOptics(m, w);

  // 3. The shading module on the hour's columns.
  auto& col = m.columns;
  col.clear();
  for (int f = 1; f <= static_cast<int>(col.sunlit.size()); ++f) {
    const auto k = static_cast<std::size_t>(f - 1);
    // Sunlit areas must come from the same window state as the insolation set chosen above.
    if (k < m.day.sides.size()) col.sunlit[k] = activeSet ? m.day.sides[k].esun[h0(hour)] : m.day.sides[k].esuno[h0(hour)];
    if (const auto* o = fullOptics(m, f)) {
      col.extraT[k] = o->shd1[h0(hour)];
      col.extraR[k] = o->shd2[h0(hour)];
      col.extraA[k] = o->shd3[h0(hour)];
    }
  }
  for (int s = 1; s <= m.ns; ++s) {
    const Side& sd = side(m, s);
    // Opaque sides and sides unknown to the shading module keep what the columns hold so far.
    if (!is_transparent(wall(m, wall_of(s)).kind) || sd.fullSide < 1) continue;
    const auto k = static_cast<std::size_t>(sd.fullSide - 1);
    if (k >= col.sunlit.size()) continue;
    col.band1T[k] = sd.t1;
    col.band1R[k] = sd.r1;
    col.band2T[k] = sd.t2;
    col.band2R[k] = sd.r2;
    // On the front side the hour's own beam values replace those taken from the day's optics. The
    // absorbed part is held at 0 or more, as the difference can turn slightly negative by
    // rounding.
    if (s % 2 == 1) {
      col.extraR[k] = sd.rb;
      col.extraA[k] = std::max(0.0f, 1.0f - sd.tb - sd.rb);
    }
    col.emissivity[k] = sd.emissivity;
  }
  if (m.shading->side_count > 0) {
    enginelib::ShadingSolarInputs in;
    in.sunlit_area_ft2 = col.sunlit;
    // The kept diffuse value is multiplied by the sine of the sun's altitude; at or below the
    // horizon the sky gives nothing.
    in.sky_diffuse = m.sinAltitude > 0.0f ? m.diffuseKept * m.sinAltitude : 0.0f;
    in.direct_normal = m.directNormal;
    in.sin_altitude = m.sinAltitude;
    in.ground_reflectance = m.settings.groundReflectivity;
    in.device_off = m.deviceOff;
    in.extra_beam_diffuse_t = col.extraT;
    in.extra_beam_r = col.extraR;
    in.band1_t = col.band1T;
    in.band1_r = col.band1R;
    in.band2_t = col.band2T;
    in.band2_r = col.band2R;
    enginelib::shading_solar_balance(*m.shading, hour, in);
    enginelib::ShadingLongwaveInputs lw;
    lw.sunlit_area_ft2 = col.sunlit;
    lw.direct_normal = m.directNormal;
    lw.outdoor_temperature_f = m.T[static_cast<std::size_t>(m.nodeCount + 1)];
    lw.sky_longwave = m.skyEmission;
    lw.ground_longwave = m.surroundingsEmission;
    lw.ground_lw_reflectance = kGroundLongwaveReflectance;
    lw.sigma = kStefanBoltzmannBtu;
    lw.device_off = m.deviceOff;
    lw.extra_beam_a = col.extraA;
    lw.lw_transmittance = col.lwT;
    lw.diffuse_absorptance = col.diffuseA;
    lw.emissivity = col.emissivity;
    enginelib::shading_lw_exchange(run, *m.shading, hour, lw);
  }
  pvModules(m);

  // 4. The additional layer and a clean start of the leaving radiation.
  const bool extraLayer = m.curtainFraction == 1.0f;
  // The extra layer goes in when the curtain is fully drawn; at 0.9 it stays out. The registry is
  // touched on a change alone, so a layer already in is not put in again.
  if ((m.registry.extra_layers_on == 1) != extraLayer) enginelib::switch_extra_layers(m.registry, *m.tables, extraLayer);
  // A loop of its own, because the next one adds to the opposite side as well: resetting there
  // would wipe out what side 1 has just passed to side 2.
  for (int s = 1; s <= m.ns; ++s) {
    Side& sd = side(m, s);
    sd.leavingSW = sd.leavingLW = 0.0f;
    sd.Q = sd.incident = 0.0f;
    sd.Ib = sd.Id = sd.Isky = sd.Iground = sd.longwave = 0.0f;
  }
  for (int v = 1; v <= m.nv; ++v) {
    Volume& vol = volume(m, v);
    vol.solarOuter = vol.solarTransmitted = vol.solarAbsorbed = 0.0f;
  }

  // 5. Every side.
  sideAssemblies(m);
  for (int s = 1; s <= m.ns; ++s) {
    Side& sd = side(m, s);
    const int w = wall_of(s);
    const Wall& wl = wall(m, w);
    // Screens take no part and keep the zeros set above.
    if (wl.kind == kKindScreen) continue;
    const float area = wl.area;
    const int other = s % 2 == 1 ? s + 1 : s - 1;
    Side& od = side(m, other);
    // Beam spread over the whole side: 200 direct on a sunlit 15 of 60 gives 50. Room sides use
    // the entries left by beam_distribution, so the glass is already accounted for.
    sd.Ib = area > 0.0f ? m.directNormal * insolated(m, set, s, hour) / area : 0.0f;
    // Sky, ground and long-wave radiation exist for outdoor sides alone; sides to a room or to the
    // ground keep 0.
    if (sd.volume == 0) {
      if (const int p = m.sideAssembly[static_cast<std::size_t>(s)]) {
        const auto values = enginelib::shading_outdoor_values(*m.shading, p);
        sd.Id = values.diffuse;
        sd.Isky = values.sky;
        sd.Iground = values.ground;
        sd.longwave = values.longwave;
      }
    }
    // Diffuse radiation that comes neither from the sky nor from the ground: with 40 in total, 25
    // from the sky and 10 from the ground, 5 remain and get the general diffuse optics.
    const float rest = sd.Id - sd.Isky - sd.Iground;
    const float cm = wl.insulated == 1 ? m.curtainFraction : 0.0f;
    float transmitted = 0.0f;  // per unit area, to the other side
    if (is_transparent(wl.kind)) {
      // Each part is absorbed by its own optics: the beam by tb and rb, the rest by td and rd, the
      // sky part by the upper values and the ground part by the lower ones.
      sd.Q = (1.0f - sd.tb - sd.rb) * sd.Ib * area +
             ((1.0f - sd.rd - sd.td) * rest + (1.0f - sd.r1 - sd.t1) * sd.Isky + (1.0f - sd.r2 - sd.t2) * sd.Iground) *
                 area;
      // The beam is left out because it reaches the room sides through the insolation table.
      transmitted = sd.td * rest + sd.t1 * sd.Isky + sd.t2 * sd.Iground;
      // Behind a drawn curtain the beam is passed on with the diffuse transmittance, together with
      // the diffuse radiation.
      if (wl.insulated == 1 && m.curtainFraction > 0.0f) transmitted = sd.td * (sd.Ib + sd.Id);
      sd.leavingSW += sd.Ib * sd.rb;
    } else {
      sd.Q = (sd.Ib + sd.Id) * area * opaqueAbsorptance(m, s);
      transmitted = sd.Id * sd.tv * (1.0f - cm);
      sd.leavingSW += sd.Ib * opaqueReflectance(m, s);
    }
    sd.incident = (sd.Ib + sd.Id) * area;
    if (sd.volume > 0) {
      Volume& vol = volume(m, sd.volume);
      vol.solarAbsorbed += sd.Q * kBtuhToW;
      // The volume's totals are kept in W, while the sides' Q and incident stay in Btu/h.
      vol.solarTransmitted += sd.incident * kBtuhToW;
    }
    if (is_transparent(wl.kind) && od.volume > 0) volume(m, od.volume).solarOuter += sd.incident * kBtuhToW;
    const float eps = sideEmissivity(m, s);
    // What is neither emitted nor let through is reflected; the part let through leaves on the
    // other side, two lines below.
    sd.leavingLW += (1.0f - eps - sd.tir) * sd.longwave;
    // Added, not set: the other side may already hold its own reflection, or will add it later in
    // the loop.
    od.leavingSW += transmitted;
    od.leavingLW += sd.tir * sd.longwave;
    if (is_transparent(wl.kind) && od.volume > 0)
      volume(m, od.volume).solarTransmitted += transmitted * area * kBtuhToW;

    // Once per hour for the registered window, from its front side, so that the beam is not
    // entered in the layers twice.
    if (is_transparent(wl.kind) && s % 2 == 1 && m.windowWall == w) {
      const float cosI = keptCos(m, s, hour);
      const auto irr = enginelib::window_hour_irradiance(m.windowSolar, hour, activeSet ? 1 : 0, cosI, m.directNormal);
      // No irradiance for this hour counts as 0, and the absorption call is still made.
      const float irradiance = irr.value_or(0.0f);
      const float sunUp = m.day.sunUp[h0(hour)];
      const bool below = sunBelowNormalPlane(m, w, hour);
      const auto* layers = fullLayers(m, sd.fullSide);
      // The hourly layer values belong to the controlled blind; without them the absorption
      // follows from angle and irradiance.
      if (m.blindControl && layers) {
        std::array<float, enginelib::kLayerSlots> values{};
        for (int l = 0; l < enginelib::kLayerSlots; ++l) values[static_cast<std::size_t>(l)] = layers->alay[static_cast<std::size_t>(l)][h0(hour)];
        enginelib::window_direct_absorbed_hourly(*m.tables, m.registry, w, cosI, sunUp, irradiance, values, below);
      } else {
        enginelib::window_direct_absorbed(*m.tables, m.registry, w, cosI, sunUp, irradiance, below);
      }
    }
  }
}

// Passes diffuse light from the rooms out through the windows, then works out what the registered
// window's layers absorb. It adds to values surface_solar has reset, so it runs once per hour,
// between surface_solar and inside_radiation.
void window_block(Model& m) {
  // The sides are worked off in number order and read leavingSW as it stands, so light passed on
  // by an earlier window already counts for the later ones.
  for (int s = 1; s <= m.ns; ++s) {
    const Side& sd = side(m, s);
    const int w = wall_of(s);
    if (sd.volume <= 0 || !is_transparent(wall(m, w).kind)) continue;
    const float area = wall(m, w).area;
    if (area <= 0.0f) continue;
    const int other = s % 2 == 1 ? s + 1 : s - 1;
    // The sum is for the whole side while leavingSW is per unit area, hence the division; sides
    // without area were skipped above.
    side(m, other).leavingSW += sd.td * roomShortwaveOn(m, s) / area;
  }
  for (int w = 1; w <= m.nw; ++w) {
    const Wall& wl = wall(m, w);
    if (!is_transparent(wl.kind) || m.windowWall != w) continue;
    const int s1 = 2 * w - 1, s2 = 2 * w;
    // Both results are totals over the pane. An outdoor side takes its diffuse flux times the
    // area, a room side the sum over the room, a ground side nothing.
    auto diffuseOn = [&](int s) {
      const Side& sd = side(m, s);
      if (sd.volume == 0) return wl.area * sd.Id;
      if (sd.volume > 0) return roomShortwaveOn(m, s);
      return 0.0f;
    };
    const float outer = diffuseOn(s1), inner = diffuseOn(s2);
    const auto* l1 = fullLayers(m, side(m, s1).fullSide);
    const auto* l2 = fullLayers(m, side(m, s2).fullSide);
    if (m.blindControl && l1 && l2) {
      std::array<float, 2 * enginelib::kLayerSlots> values{};
      for (int l = 0; l < enginelib::kLayerSlots; ++l) {
        values[static_cast<std::size_t>(l)] = l1->blay[static_cast<std::size_t>(l)][h0(m.hour)];
        // The front side's slots come first in the array and the back side's follow from index 6.
        values[static_cast<std::size_t>(6 + l)] = l2->blay[static_cast<std::size_t>(l)][h0(m.hour)];
      }
      enginelib::window_diffuse_absorbed_hourly(*m.tables, m.registry, w, outer, inner, values);
    } else {
      enginelib::window_diffuse_absorbed(*m.tables, m.registry, w, outer, inner);
    }
    // The outdoor long-wave gain of the pane. inside_radiation uses the same flag for what outdoor
    // sides receive, so the two tests belong together.
    if (side(m, s1).volume == 0 && m.settings.skyFlag == 0)
      enginelib::add_outer_pane_gain(m.registry, w, wl.area * side(m, s1).emissivity * side(m, s1).longwave);
  }
}

namespace {

// Four places of a volume's pair tables: lane l holds the pair of the side
// at position positions[l] with the side at position j.
struct PairLanes {
  std::array<const std::uint16_t*, enginelib::kLaneCount> rows{};
  // Picks one value from each of four rows. All four pointers are read, so a lane without a side
  // also needs a valid row.
  enginelib::FloatLanes of(const std::vector<float>& table, int j) const {
    const auto k = static_cast<std::size_t>(j - 1);
    return enginelib::FloatLanes{table[rows[0][k]], table[rows[1][k]], table[rows[2][k]], table[rows[3][k]]};
  }
};

// What reaches side s from the other sides of its volume, one side at a
// time (volumes whose pair lookup is not built).
void insideRadiationOfSide(Model& m, int s, float as, float es, const std::vector<float>& emissivity) {
  Side& sd = side(m, s);
  Volume& vol = volume(m, sd.volume);
  const int n = static_cast<int>(vol.sides.size());
  for (int j = 1; j <= n; ++j) {
    const int other = vol.sides[static_cast<std::size_t>(j - 1)];
    const Side& sj = side(m, other);
    const std::size_t pair = vol.pairAt(sd.position, j);
    const float fv = vol.visible[pair];
    const float fir = vol.longwave[pair];
    const float ej = emissivity[static_cast<std::size_t>(other)];
    float dq = as * sj.leavingSW * fv;
    float di = sj.leavingSW * fv;
    // A side that emits nothing would mean a division by 0, so its long-wave part is left out.
    if (ej > 0.0f) {
      dq += sj.leavingLW * fir / (ej * kStefanBoltzmannBtu);
      // The long-wave share of the incident radiation is the absorbed share divided by the
      // receiver's emissivity: 4 absorbed at 0.8 means 5 incident.
      if (es > 0.0f) di += sj.leavingLW * fir / (ej * es * kStefanBoltzmannBtu);
    }
    sd.Q += dq;
    sd.incident += di;
    vol.solarAbsorbed += dq * kBtuhToW;
  }
}

}  // namespace

// Adds to Q and incident of each side what the other sides of its volume send, then works out the
// short-wave leaving the comfort volume's sides. It builds on the sums of surface_solar and the
// light moved by window_block, so a second call would count twice. gather decides about the output
// record alone.
void inside_radiation(EngineRun& run, Model& m, bool gather) {
  using enginelib::FloatLanes;
  using enginelib::kLaneCount;
  using enginelib::lanes_of;
  // The hour's emissivities of all sides, read once.
  std::vector<float>& emissivity = m.hourEmissivity;
  emissivity.assign(static_cast<std::size_t>(m.ns + 1), 0.0f);
  for (int s = 1; s <= m.ns; ++s) emissivity[static_cast<std::size_t>(s)] = sideEmissivity(m, s);
  auto receives = [&](int s, int v) {
    const Side& sd = side(m, s);
    return sd.volume == v && wall(m, wall_of(s)).kind != kKindScreen;
  };
  for (int s = 1; s <= m.ns; ++s) {
    Side& sd = side(m, s);
    // Outdoor sides receive the long-wave radiation of their surroundings here unless the sky flag
    // is set.
    if (!receives(s, 0) || m.settings.skyFlag != 0) continue;
    const float area = wall(m, wall_of(s)).area;
    sd.Q += emissivity[static_cast<std::size_t>(s)] * area * sd.longwave;
    sd.incident += area * sd.longwave;
  }
  // The sides facing a volume: each side's sums over the volume's sides run
  // in their own order, four sides side by side; the volume's absorbed sum
  // takes the terms side by side, in side order, after.
  std::vector<float>& absorbed = m.hourAbsorbed;
  for (int v = 1; v <= m.nv; ++v) {
    Volume& vol = volume(m, v);
    const int n = static_cast<int>(vol.sides.size());
    if (vol.pairRow(1) == nullptr) {
      for (int s = 1; s <= m.ns; ++s)
        if (receives(s, v)) insideRadiationOfSide(m, s, sideAbsorptance(m, s), emissivity[static_cast<std::size_t>(s)], emissivity);
      continue;
    }
    // The receiving sides in side order, four to a batch, and the batches'
    // factors laid out lane by lane (again only when the sides change).
    std::vector<int>& receivers = m.hourReceiving;
    receivers.clear();
    for (int s = 1; s <= m.ns; ++s)
      if (receives(s, v)) receivers.push_back(s);
    // Rounded up: 6 receiving sides make two batches of four lanes, the second with 2 lanes in
    // use.
    const int batches = static_cast<int>((receivers.size() + kLaneCount - 1) / kLaneCount);
    const auto usedIn = [&](int b) { return std::min(kLaneCount, static_cast<int>(receivers.size()) - b * kLaneCount); };
    // The copied factors are renewed when the list of receivers changes, and by nothing else. Code
    // that changes the pair tables or positions later must also clear laneReceivers.
    if (vol.laneReceivers != receivers) {
      vol.laneReceivers = receivers;
      const auto size = static_cast<std::size_t>(batches * n * kLaneCount);
      vol.laneVisible.assign(size, 0.0f);
      vol.laneLongwave.assign(size, 0.0f);
      for (int b = 0; b < batches; ++b) {
        const int used = usedIn(b);
        for (int l = 0; l < kLaneCount; ++l) {
          // A lane without a side repeats the batch's first (its terms are not kept).
          const int sl = receivers[static_cast<std::size_t>(b * kLaneCount + (l < used ? l : 0))];
          const std::uint16_t* row = vol.pairRow(side(m, sl).position);
          for (int j = 1; j <= n; ++j) {
            // Batch, then sending side, then lane: with 6 sides, batch 1, j = 3 and lane 2 lie at
            // (6 + 2) * 4 + 2 = 34.
            const auto at = static_cast<std::size_t>((b * n + j - 1) * kLaneCount + l);
            vol.laneVisible[at] = vol.visible[row[j - 1]];
            vol.laneLongwave[at] = vol.longwave[row[j - 1]];
          }
        }
      }
    }
    // [batch][j][lane]: the terms of the batch's sides.
    absorbed.resize(static_cast<std::size_t>(batches * n * kLaneCount));
    float* batchTerms = absorbed.data();
    for (int b = 0; b < batches; ++b, batchTerms += n * kLaneCount) {
      const int used = usedIn(b);
      const int* lane = receivers.data() + b * kLaneCount;
      // The sums start from the sides' present values, filled in below, and go on from there.
      // Lanes without a side keep zeros here and are not written back.
      FloatLanes as = lanes_of(0.0f), es = lanes_of(0.0f), q = lanes_of(0.0f), incident = lanes_of(0.0f);
      for (int l = 0; l < used; ++l) {
        const int sl = lane[l];
        as[l] = sideAbsorptance(m, sl);
        es[l] = emissivity[static_cast<std::size_t>(sl)];
        q[l] = side(m, sl).Q;
        incident[l] = side(m, sl).incident;
      }
      // Lanes whose side emits nothing would divide by 0 below; the mask keeps their incident sum
      // without the long-wave part.
      const enginelib::LaneMask emits = es > 0.0f;
      const float* visibleLanes = vol.laneVisible.data() + static_cast<std::size_t>(b * n * kLaneCount);
      const float* longwaveLanes = vol.laneLongwave.data() + static_cast<std::size_t>(b * n * kLaneCount);
      for (int j = 1; j <= n; ++j) {
        const int other = vol.sides[static_cast<std::size_t>(j - 1)];
        const Side& sj = side(m, other);
        const float ej = emissivity[static_cast<std::size_t>(other)];
        const FloatLanes fv = enginelib::load_lanes(visibleLanes + (j - 1) * kLaneCount);
        const FloatLanes sw = lanes_of(sj.leavingSW);
        FloatLanes dq = as * sw * fv;
        FloatLanes di = sw * fv;
        if (ej > 0.0f) {
          const FloatLanes lw = lanes_of(sj.leavingLW) * enginelib::load_lanes(longwaveLanes + (j - 1) * kLaneCount);
          dq += lw / lanes_of(ej * kStefanBoltzmannBtu);
          di = enginelib::select_lanes(emits, di + lw / (lanes_of(ej) * es * kStefanBoltzmannBtu), di);
        }
        q += dq;
        incident += di;
        enginelib::store_lanes(batchTerms + (j - 1) * kLaneCount, dq * kBtuhToW);
      }
      for (int l = 0; l < used; ++l) {
        Side& sd = side(m, lane[static_cast<std::size_t>(l)]);
        sd.Q = q[l];
        sd.incident = incident[l];
      }
    }
    const float* kept = absorbed.data();
    // Receiver by receiver and, within it, sender by sender, as insideRadiationOfSide adds them.
    // Float sums depend on the order, so another nesting could change the last digits.
    for (int b = 0; b < batches; ++b, kept += n * kLaneCount)
      for (int l = 0; l < usedIn(b); ++l)
        for (int j = 0; j < n; ++j) vol.solarAbsorbed += kept[j * kLaneCount + l];
  }

  // Short-wave of the comfort volume's sides and the hourly comfort record.
  const int cv = m.settings.comfortVolume;
  // Without a comfort volume among those of the case the work ends here, and no record is written.
  if (cv < 1 || cv > m.nv) return;
  Volume& vol = volume(m, cv);
  const int n = static_cast<int>(vol.sides.size());
  if (vol.pairRow(1) == nullptr) {
    for (int k = 1; k <= n; ++k) {
      const int s = vol.sides[static_cast<std::size_t>(k - 1)];
      Side& sd = side(m, s);
      // Leaving short-wave for the whole side: its own part times the area, plus the reflected
      // share of what the room sends to it.
      const float rs = sideReflectance(m, s);
      float value = sd.leavingSW * wall(m, wall_of(s)).area;
      for (int j = 1; j <= n; ++j)
        value += rs * side(m, vol.sides[static_cast<std::size_t>(j - 1)]).leavingSW * vol.visible[vol.pairAt(k, j)];
      sd.comfortSW = value;
    }
  } else {
    // The same sums as above for four places at a time: with 6 sides the first pass takes places 1
    // to 4, the second 5 and 6.
    for (int k = 1; k <= n; k += kLaneCount) {
      const int used = std::min(kLaneCount, n - k + 1);
      PairLanes pairs;
      FloatLanes rs = lanes_of(0.0f), value = lanes_of(0.0f);
      for (int l = 0; l < kLaneCount; ++l) {
        // Unused lanes borrow the row of place k, because PairLanes reads all four; their
        // reflectance is 0 and their result is dropped.
        pairs.rows[static_cast<std::size_t>(l)] = vol.pairRow(l < used ? k + l : k);
        if (l >= used) continue;
        const int s = vol.sides[static_cast<std::size_t>(k + l - 1)];
        rs[l] = sideReflectance(m, s);
        value[l] = side(m, s).leavingSW * wall(m, wall_of(s)).area;
      }
      for (int j = 1; j <= n; ++j)
        value += rs * lanes_of(side(m, vol.sides[static_cast<std::size_t>(j - 1)]).leavingSW) * pairs.of(vol.visible, j);
      for (int l = 0; l < used; ++l) side(m, vol.sides[static_cast<std::size_t>(k + l - 1)]).comfortSW = value[l];
    }
  }
  if (gather && run.units.isConnected(kKmfrtbasUnit)) {
    fortio::RowBuffer& w = m.row;
    // 3.155 takes Btu/h per ft2 to W/m2 and 0.2932 below takes Btu/h to W. The count n matches the
    // values that follow, as read_room_input refuses volumes with more than kMaxVolumeSides sides.
    w.clear().i(m.hour, 3).i(cv, 3).f(m.directNormal * 3.155, 10, 3).i(n, 3);
    for (int k = 1; k <= std::min(n, kMaxVolumeSides); ++k)
      w.f(side(m, vol.sides[static_cast<std::size_t>(k - 1)]).comfortSW * 0.2932, 8, 3);
    run.units.writeRecord(kKmfrtbasUnit, w.view());
  }
}

}  // namespace vak
