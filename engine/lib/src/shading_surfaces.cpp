// The shading module's side table from DAT1.DAT, its messages, and the beam
// optics of device sides for a sun direction.
#include "enginelib/shading_geometry.h"

#include "enginelib/blind_list.h"
#include "enginelib/blind_optics.h"
#include "enginelib/blind_window.h"
#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/optics_access.h"
#include "enginelib/run.h"
#include "enginelib/window_state.h"
#include "platform/trim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace enginelib {

namespace {

// Turns the plates of dat1.dat into a numbered table of sides and answers optical queries on it.
// read_surfdata resets the shared ShadingGeometry and reads the file in order; for each surface,
// and for the hole of a shape 3 surface, it calls add_device_surface, which appends a front and a
// back side with optics, area, vertices and axes. Sides count from 1 and come in pairs, so odd
// numbers are fronts and the next even number is the back of the same plate. The get_ functions
// read the finished table, so they need read_surfdata to have run first.
std::size_t ix(int i) { return static_cast<std::size_t>(i); }

std::string pad(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, std::min(s.size(), width)));
  out.resize(width, ' ');
  return out;
}

// Percent values of the window-state block as fractions.
float pct(float v) { return v / 100.0f; }

// The optical values of one side before they are stored.
struct SideOptics {
  // Fractions, not percent. An absorptance without its fixed flag is not used as given: store_side
  // computes it as what reflection and transmission leave over.
  float t_beam_beam = 0.0f, t_beam_diffuse = 0.0f, r_beam = 0.0f;
  float t_diffuse = 0.0f, r_diffuse = 0.0f, emissivity = 0.0f;
  bool fixed_beam_absorptance = false;  // venetian devices and the PV front: a_beam as given
  float a_beam = 0.0f;
  bool fixed_diffuse_absorptance = false;  // the PV front
  float a_diffuse = 0.0f;
  bool bands_given = false;
  BandOptics band1, band2;
};

// A side number from a caller: 1 .. side count.
const ShadingSide& checked_side(const ShadingGeometry& g, int side) {
  // Slot 0 of the side table is unused, so 0 is refused like a number past the last side. The
  // public queries that take a side number go through this check before indexing.
  if (side < 1 || side > g.side_count)
    stop(" Shading module: side " + std::to_string(side) + " is not 1 to " + std::to_string(g.side_count));
  return g.sides[ix(side)];
}

// Names the record the unit stands at, so call it after the read of the line that a message is to
// name and before the next read.
std::string where(EngineRun& run, int unit) {
  return run.units.fileOf(unit).string() + " line " + std::to_string(run.units.recordNumber(unit));
}

}  // namespace

// Any non-zero reference counts here, while get_shdir and get_shdir_venetian take their
// sun-dependent path only for references above 0.
bool is_device_side(const ShadingSide& s) { return s.type_code == kPlainOrDevice && s.window_ref != 0; }

// Slot 0 stays unused in the arrays that are counted from 1. vertex_start needs one entry more
// than there are sides, because the end of side k is stored as vertex_start[k + 1].
ShadingGeometry::ShadingGeometry()
    : sides(ix(kShadingSideCapacity) + 1),
      vertex_start(ix(kShadingSideCapacity) + 2),
      vertices(ix(kShadingVertexCapacity) + 1),
      accumulator(ix(kCandidateCapacity) + 1),
      arrival(ix(kShadingSideCapacity) + 4),     // the exchange reads and
      reemission(ix(kShadingSideCapacity) + 4),  // writes them four sides at a time
      direct_power(ix(kShadingSideCapacity) + 1) {
  sampled.reserve(ix(kSampledPairCapacity));
  pairs.reserve(ix(kFinalPairCapacity));
}

// ------------------------------------------------------------ messages

void shading_stop(EngineRun& run, const ShadingGeometry& g, std::string_view message, std::optional<int> value) {
  // The details go to the screen first, since the final stop carries an empty text. Callers rely
  // on this function not returning: free_unit_surfdata, for one, dereferences its optional right
  // after the call.
  run.screen("");
  run.screen(" Case: " + pad(g.case_title, kCaseTitleLength));
  run.screen("");
  std::string line = " " + std::string(message);
  if (value) line += " " + std::to_string(*value);
  run.screen(line);
  run.screen("");
  stop("");
}

std::vector<std::string> side_table_dump(const ShadingGeometry& g) {
  std::vector<std::string> lines;
  for (int k = 1; k <= g.side_count; ++k) {
    const ShadingSide& s = g.sides[ix(k)];
    lines.push_back(" " + fortio::formatI(k, 5) + fortio::formatI(s.host, 5) + fortio::formatI(s.volume, 5) + " " +
                    pad(s.name, kSideNameLength));
    // vertex_start holds the last vertex before a side, so side k owns vertex_start[k] + 1 to
    // vertex_start[k + 1]. With starts 0 and 4, side 1 owns vertices 1 to 4, and l - f + 1 gives
    // 4.
    const int f = g.vertex_start[ix(k)] + 1, l = g.vertex_start[ix(k) + 1];
    lines.push_back(" " + fortio::formatI(l - f + 1, 5));
    for (int v = f; v <= l; ++v) {
      const Vec3& p = g.vertices[ix(v)];
      lines.push_back(fortio::formatI(v - f + 1, 5) + fortio::formatF(p[0], 10, 4) + fortio::formatF(p[1], 10, 4) +
                      fortio::formatF(p[2], 10, 4));
    }
  }
  return lines;
}

// Prints both polygons named by the fault and then the whole side table before stopping. The
// polygon numbers refer to the projection's store, so that store must still hold the polygons that
// raised the fault.
void polygon_error_stop(EngineRun& run, const ShadingGeometry& g, const PolygonFault& fault) {
  run.screen("");
  run.screen(" Case:" + pad(g.case_title, kCaseTitleLength));
  run.screen("");
  run.screen(" " + std::string(fault.what()));
  for (const std::string& l : dump_polygon(g.projection.polygons, fault.a())) run.screen(l);
  for (const std::string& l : dump_polygon(g.projection.polygons, fault.b())) run.screen(l);
  run.screen("");
  for (const std::string& l : side_table_dump(g)) run.screen(l);
  stop("");
}

int free_unit_surfdata(EngineRun& run, const ShadingGeometry& g) {
  const auto unit = run.units.freeUnit();
  if (!unit) shading_stop(run, g, kMsgNoFreeUnit);
  return *unit;
}

// -------------------------------------------------------- name references

void classify_reveal_name(ShadingGeometry& g, std::string_view name, float first_dim, float second_dim) {
  // The tests are independent, so a name holding several keywords sets several references. A
  // keyword matches anywhere in the name and is case-sensitive; a name with none of them changes
  // nothing.
  if (name.find("Revleft") != std::string_view::npos) g.refs.reveal_left_height = second_dim;
  if (name.find("Revdown") != std::string_view::npos) {
    g.refs.reveal_down_width = first_dim;
    g.refs.reveal_down_height = second_dim;
  }
  if (name.find("WFleft") != std::string_view::npos) g.refs.frame_left_width = first_dim;
}

// Unlike classify_reveal_name, the first keyword found ends the search, so the keyword order
// decides for a name that holds two. A later surface with the same keyword overwrites the earlier
// entry.
void classify_surface_name(ShadingGeometry& g, int surface_number, std::string_view name, float first_dim,
                           float second_dim) {
  // Pairs with kNamedPlateKeywords by position: entry i is the plate for keyword i. Reordering or
  // extending one list without the other would assign surfaces to wrong plates.
  static constexpr std::array<NamedPlate, kNamedPlates> kPlateOfKeyword = {
      kRevleft, kRevdown, kWFleft, kRevup, kRevright, kWFup, kWFdown, kWFright, kWindowPlate};
  for (std::size_t i = 0; i < kNamedPlateKeywords.size(); ++i) {
    if (name.find(kNamedPlateKeywords[i]) == std::string_view::npos) continue;
    const NamedPlate plate = kPlateOfKeyword[i];
    if (plate == kRevleft) g.refs.reveal_left_height = second_dim;
    if (plate == kRevdown) {
      g.refs.reveal_down_width = first_dim;
      g.refs.reveal_down_height = second_dim;
    }
    if (plate == kWFleft) g.refs.frame_left_width = first_dim;
    g.refs.plate[ix(plate)] = surface_number;
    return;
  }
}

SideTypeCodes side_type_codes(const ShadingGeometry& g, int side) {
  const ShadingSide& s = checked_side(g, side);
  return {s.type_code, s.window_ref};
}

// ---------------------------------------------------------- the plates

int local_polygon(const SurfaceRecord& r, bool opening, std::array<float, kMaxPlateCorners>& xs,
                  std::array<float, kMaxPlateCorners>& ys) {
  // Corners are in the plate's own axes: y runs sideways and negative x runs up the plate. Shape 1
  // with A = 2 and B = 3 gives (0,0), (0,2), (-3,2), (-3,0), so 2 wide and 3 high. The return
  // value is the corner count; entries of xs and ys beyond it are left untouched.
  const auto& d = r.dims;
  const float A = d[0], B = d[1], C = d[2], D = d[3], E = d[4], F = d[5];
  auto set = [&](std::initializer_list<std::pair<float, float>> corners) {
    int m = 0;
    for (const auto& c : corners) {
      xs[ix(m)] = c.first;
      ys[ix(m)] = c.second;
      ++m;
    }
    return m;
  };
  // The hole shares the dimensions of its shape 3 host: A and B span the outer rectangle, C to E
  // bounds the hole in height and D to F sideways. The shape code is therefore not consulted for
  // an opening.
  if (opening) return set({{-C, D}, {-C, F}, {-E, F}, {-E, D}});
  switch (to_int(r.shape, "dat1.dat: shape code of surface " + platform::trimRight(r.name, platform::kBlanksTabs))) {
    case 1: case 3: return set({{0.0f, 0.0f}, {0.0f, A}, {-B, A}, {-B, 0.0f}});
    case 2: return set({{0.0f, 0.0f}, {0.0f, A}, {-C, B}});
    case 4: return set({{0.0f, 0.0f}, {0.0f, A}, {-C, B}, {-E, D}});
    case 5: return set({{0.0f, 0.0f}, {0.0f, B}, {-E, A}, {-F, C}, {-F, D}});
    // Two corners enclose no area. read_surfdata refuses codes outside 1 to 5 before a surface
    // gets this far.
    default: return set({{0.0f, 0.0f}, {0.0f, A}});
  }
}

namespace {

// The device kinds' values of an exterior product (position 1) for a device
// plate. `front` and `back` receive them; false when the kind has none.
bool exterior_device_optics(EngineRun& run, ShadingGeometry& g, const ShadingInputs& in, int& ref,
                            const SurfaceRecord& surface, const ConstructionGroup& group, SideOptics& front,
                            SideOptics& back) {
  // On entry ref is the plate's own reference. The awning, screen, PV and fallback cases replace
  // it with a fixed code, while the slatted kinds 3 and 4 keep it, and get_shdir_venetian later
  // uses it as a blind number.
  const WindowStateBlock& ws = *in.window_state;
  const int kind = ws.device_kind[1];
  const auto& o = ws.device_optics[1];
  const auto& geo = ws.device_geometry[1];
  const float o1 = pct(o[kFrontDirectT - 1]);
  const float o3 = pct(o[kFrontSpecularR - 1]);
  const float o8 = pct(o[kFrontLongwaveA - 1]);
  SideOptics v;
  switch (kind) {
    case 1: case 2:  // window awning, Italian awning: slot 3 is the absorptance
      ref = kRefAwning;
      v.t_beam_diffuse = o1;
      v.t_diffuse = o1;
      // Reflectance is the remainder, so the absorptance derived in store_side comes back as slot
      // 3. With o1 = 0.1 and o3 = 0.6 the reflectance is 0.3, and 1 - 0.3 - 0.1 gives 0.6 again.
      v.r_beam = v.r_diffuse = 1.0f - (o1 + o3);
      v.emissivity = o8;
      break;
    case 5: {  // exterior screen: geometry 1 the open area, slot 1 the fabric's transmittance, slot 3 its absorptance
      ref = kRefScreenOrPv;
      const float g1 = pct(geo[0]);
      v.t_beam_beam = g1;
      v.t_beam_diffuse = o1;
      // Diffuse light passes both through the open area and through the fabric, so the two shares
      // add up. With g1 = 0.05, o1 = 0.10 and o3 = 0.50, 0.15 passes, 0.35 is reflected and 0.50
      // is left as absorbed.
      v.t_diffuse = g1 + o1;
      // What is neither let through (open area and fabric) nor absorbed is
      // reflected, so the plate absorbs exactly the product's slot 3.
      v.r_beam = v.r_diffuse = 1.0f - (g1 + o1 + o3);
      v.emissivity = o8;
      break;
    }
    case 6:  // awning with PV modules
      ref = kRefScreenOrPv;
      v.t_beam_beam = o1;
      v.t_diffuse = o1;
      v.r_beam = v.r_diffuse = 1.0f - (o1 + o3);
      v.emissivity = o8;
      break;
    case 3: case 4: {  // facade venetian blind, fixed slat screen: the blind alone as a window
      if (in.tables == nullptr || in.blinds == nullptr)
        shading_stop(run, g, "No window library for the venetian device of " + platform::trimRight(surface.name, platform::kBlanksTabs));
      const float g1 = geo[kSlatAngleDeg];
      BlindGeometry blind{};
      // A fixed slat screen's angle is turned by 90 degrees towards the other sign, which keeps
      // inputs from -90 to 90 in that range: 30 becomes -60, -30 becomes 60 and 0 becomes 90.
      blind[kSlatAngleDeg] = kind == 3 ? g1 : (g1 <= 0.0f ? g1 + 90.0f : g1 - 90.0f);
      blind[kSlatWidthMm] = geo[kSlatWidthMm];
      blind[kSlatSpacingMm] = geo[kSlatSpacingMm];
      blind[kSlatCrown] = 0.0f;
      // Slot 3 of a slatted exterior product is the slats' absorptance.
      const float rho = 1.0f - o3;
      // Both slat faces get the same values, and the slats let no radiation through: reflectance
      // and absorptance add up to 1, as do the longwave values of each face below.
      SlatValues slats{};
      slats[kSlatDiffuseR] = rho;
      slats[kSlatAbsorptance] = 1.0f - rho;
      slats[kSlatBackFace + kSlatDiffuseR] = rho;
      slats[kSlatBackFace + kSlatAbsorptance] = 1.0f - rho;
      SlatLongwave lw{0.0f, 1.0f - o8, o8, 0.0f, 1.0f - o8, o8};
      // This must run before blind_window_optics, which takes the same blind store. Both work on
      // slot 0, so the results read below belong to the latest slatted device computed.
      venetian_blind_optics(*in.blinds, 0, blind, slats, lw);
      const float tilt = kind == 4 ? static_cast<float>(ws.fixed_slat_value[1]) : 0.0f;
      blind_window_optics(run, *in.tables, *in.blinds, BlindWindowLayers{0, 0, 0}, 0, tilt);
      g.venetian_device = true;
      g.blind_tilt_deg = tilt;
      const WindowOptics& w = in.tables->optics[0];
      const auto& blw = in.blinds->slots[0].blind_longwave;
      front = SideOptics{};
      back = SideOptics{};
      for (SideOptics* s : {&front, &back}) {
        // The beam values of a slatted device depend on the sun and are looked up later, so they
        // stay 0 here. Without the fixed absorptance of 0, store_side would derive 1 - 0 - 0 - 0 =
        // 1 from them.
        s->t_diffuse = w.win_td_front[1];
        s->fixed_beam_absorptance = true;
        s->a_beam = 0.0f;
      }
      front.r_diffuse = w.win_rd_front[1];
      back.r_diffuse = w.win_rd_back[1];
      front.emissivity = blw[kAfront];
      back.emissivity = blw[kAback];
      // Separate bands are taken only when the upper one lets something through. Otherwise
      // bands_given stays false and store_side gives both bands the values of the whole side.
      if (w.win_td_front_upper[1] > 0.0f) {
        front.bands_given = back.bands_given = true;
        front.band1 = {w.win_td_front_upper[1], w.win_rd_front_upper[1], 0.0f};
        back.band1 = {w.win_td_front_upper[1], w.win_rd_back_upper[1], 0.0f};
        front.band2 = {w.win_td_front_lower[1], w.win_rd_front_lower[1], 0.0f};
        back.band2 = {w.win_td_front_lower[1], w.win_rd_back_lower[1], 0.0f};
        for (SideOptics* s : {&front, &back}) {
          // The bands are built with an absorptance of 0 as a placeholder; it is completed here so
          // that each band's three shares add up to 1.
          s->band1.a = 1.0f - s->band1.r - s->band1.t;
          s->band2.a = 1.0f - s->band2.r - s->band2.t;
        }
      }
      return true;
    }
    default: {
      // No exterior product of kinds 1 to 6 at position 1. A shutter (entered
      // at position 2 by the window-state reader) whose id the plate carries
      // takes the shutter's slots: 1 transmittance, 3 reflectance, 8 emittance.
      if (ws.device_kind[2] == 7 && ws.device_id[2] == ref) {
        const auto& so = ws.device_optics[2];
        const float t = pct(so[kFrontDirectT - 1]);
        ref = kRefAwning;
        v.t_beam_diffuse = t;
        v.t_diffuse = t;
        v.r_beam = v.r_diffuse = pct(so[kFrontSpecularR - 1]);
        v.emissivity = pct(so[kFrontLongwaveA - 1]);
        break;
      }
      // Otherwise the plate keeps the screen values its own group gives
      // (value 3 absorptance, value 4 transmittance), as an opaque device side.
      ref = kRefAwning;
      // The group's values are already fractions, so pct is not applied. Value 3 = 0.3 and value 4
      // = 0.2 give a reflectance of 0.5.
      v.t_beam_diffuse = v.t_diffuse = group.value4;
      v.r_beam = v.r_diffuse = 1.0f - group.value3 - group.value4;
      v.emissivity = 0.9f;
      break;
    }
  }
  front = back = v;
  // Only the front carries the modules, so this comes after the copy to both sides and leaves the
  // back with the product's slots. The beam share that passes is taken off the module absorptance:
  // 0.9 with a transmittance of 0.1 gives 0.8.
  if (kind == 6) {
    const auto& pv = ws.pv_values[1];
    front.r_beam = front.r_diffuse = pv[kPvModuleReflectance];
    front.fixed_beam_absorptance = front.fixed_diffuse_absorptance = true;
    front.a_beam = front.a_diffuse = pv[kPvModuleAbsorptance] - front.t_beam_beam;
    front.emissivity = pv[kPvModuleEmissivity];
  }
  return true;
}

// Whatever is neither reflected nor transmitted counts as absorbed, unless the caller fixed the
// value. Fixed values are stored unchecked, so their shares need not add up to 1.
void store_side(ShadingSide& s, const SideOptics& o) {
  s.t_beam_beam = o.t_beam_beam;
  s.t_beam_diffuse = o.t_beam_diffuse;
  s.r_beam = o.r_beam;
  s.a_beam = o.fixed_beam_absorptance ? o.a_beam : 1.0f - o.r_beam - o.t_beam_beam - o.t_beam_diffuse;
  s.t_diffuse = o.t_diffuse;
  s.r_diffuse = o.r_diffuse;
  s.a_diffuse = o.fixed_diffuse_absorptance ? o.a_diffuse : 1.0f - o.r_diffuse - o.t_diffuse;
  s.emissivity = o.emissivity;
  if (o.bands_given) {
    s.band1 = o.band1;
    s.band2 = o.band2;
  } else {
    s.band1 = s.band2 = {s.t_diffuse, s.r_diffuse, s.a_diffuse};
  }
}

}  // namespace

// Appends the front as side n + 1 and the back as n + 2. An opening must be added directly after
// its host plate, because the host is taken to be the last two sides of the table.
void add_device_surface(EngineRun& run, ShadingGeometry& g, const ShadingInputs& in, const SurfaceRecord& surface,
                        const ConstructionGroup& group, bool opening) {
  const int n = g.side_count;
  // 1. Capacity.
  if (n > kShadingSideCapacity - 2) shading_stop(run, g, kMsgSideCapacity);

  // 2. Optical values.
  const int tc = to_int(group.type_code, "dat1.dat: type code of surface " + platform::trimRight(surface.name, platform::kBlanksTabs));
  int ref = to_int(group.reference, "dat1.dat: type value of surface " + platform::trimRight(surface.name, platform::kBlanksTabs));
  SideOptics front, back;
  if (tc >= kFirstWindowCode) {
    if (in.tables == nullptr) shading_stop(run, g, "No window library for the window " + platform::trimRight(surface.name, platform::kBlanksTabs));
    // For a window the type from the group's extra line replaces the reference. The beam fields
    // keep their defaults, and get_shdir and get_shdir_venetian refuse window sides.
    ref = group.window_type;
    const DiffuseOptics w = window_type_optics(*in.tables, ref);
    front.t_diffuse = back.t_diffuse = w.td;
    front.r_diffuse = w.rd_front;
    back.r_diffuse = w.rd_back;
    front.emissivity = w.emit_out;
    back.emissivity = w.emit_in;
  } else if (tc == kOpaqueSurface) {
    // For an opaque surface value 3 is the front's absorptance and value 4 the back's, unlike the
    // device cases, where value 4 is a transmittance. Value 3 = 0.4 gives a front reflectance of
    // 0.6.
    front.r_beam = front.r_diffuse = 1.0f - group.value3;
    back.r_beam = back.r_diffuse = 1.0f - group.value4;
    front.emissivity = group.emissivity_front;
    back.emissivity = group.emissivity_back;
  } else if (ref == 0) {
    // A plain plate without a device reference needs neither product mode nor window-state data.
    // What it transmits leaves as scattered light, so its direct transmittance stays 0.
    SideOptics v;
    v.t_diffuse = v.t_beam_diffuse = group.value4;
    v.r_beam = v.r_diffuse = 1.0f - group.value3 - group.value4;
    v.emissivity = 0.9f;
    front = back = v;
  } else if (!run.product_mode) {
    shading_stop(run, g, kMsgNoLibrary);
  } else {
    if (in.window_state == nullptr) shading_stop(run, g, kMsgNoLibrary);
    exterior_device_optics(run, g, in, ref, surface, group, front, back);
  }

  // 3. Store.
  ShadingSide& f = g.sides[ix(n + 1)];
  ShadingSide& b = g.sides[ix(n + 2)];
  // The table is reused from one read to the next, so both entries are cleared first; otherwise a
  // host from an earlier case would survive on a plate that is no opening.
  f = ShadingSide{};
  b = ShadingSide{};
  f.volume = to_int(surface.front_volume, "dat1.dat: front volume of surface " + platform::trimRight(surface.name, platform::kBlanksTabs));
  b.volume = to_int(surface.back_volume, "dat1.dat: back volume of surface " + platform::trimRight(surface.name, platform::kBlanksTabs));
  f.type_code = b.type_code = tc;
  f.window_ref = b.window_ref = ref;
  store_side(f, front);
  store_side(b, back);

  // 4. Names and hosts.
  const std::string base = platform::trimRight(surface.name, platform::kBlanksTabs);
  f.name = base + " f";
  b.name = base + " b";
  if (opening) {
    f.name += "h";
    b.name += "h";
    // n still counts the sides before this call, so n - 1 is the host's front and n its back. If
    // the host is sides 1 and 2, the opening's sides 3 and 4 point to 1 and 2.
    f.host = n - 1;
    b.host = n;
  }
  for (int k = 0; k < 2; ++k) {
    ShadingSide& s = k == 0 ? f : b;
    s.name = pad(s.name, kSideNameLength);
    const std::string number = fortio::formatI(n + 1 + k, 3);
    // Characters 14 to 16 take the side number. A name of 10 characters from the file plus " f"
    // and "h" fills at most 13, so the number does not cover it; the padding before makes sure the
    // position exists.
    s.name.replace(13, 3, number);
  }
  g.side_count = n + 2;
  ++g.layout_version;  // two sides more, with their volumes

  // 5. Close corners. Polygon 1 of the store holds the local polygon.
  std::array<float, kMaxPlateCorners> xs{}, ys{};
  const int m = local_polygon(surface, opening, xs, ys);
  PolygonStore& store = g.projection.polygons;
  store.start[1] = 0;
  set_polygon(store, 1, std::span<const float>(xs.data(), ix(m)), std::span<const float>(ys.data(), ix(m)));
  {
    // The check works on copies, because step 7 still needs the unchanged corners. A smaller count
    // afterwards means that two corners lay too close together, which ends the run.
    std::array<float, kMaxPlateCorners> cx = xs, cy = ys;
    int count = m;
    drop_close_corners(std::span<float>(cx.data(), ix(m)), std::span<float>(cy.data(), ix(m)), count);
    if (count != m) shading_stop(run, g, std::string(kMsgCloseCorners) + f.name);
  }

  // 6. Area.
  const float area = polygon_area(store, 1);
  f.area = b.area = area;
  if (opening && n >= 2) {
    // The host's area becomes net of the opening on both faces: 6 with an opening of 1 leaves 5.
    // The host's vertices still describe its full outline.
    g.sides[ix(n - 1)].area -= area;
    g.sides[ix(n)].area -= area;
  }

  // 7. Geometry.
  const float t = surface.zenith_deg * kShadingPi / 180.0f;
  const float a = surface.azimuth_deg * kShadingPi / 180.0f;
  const float st = std::sin(t), ct = std::cos(t), sa = std::sin(a), ca = std::cos(a);
  const int prev = g.vertex_start[ix(n + 1)];
  // Each plate stores its corners twice, once per side, so room for 2 * m is needed before the
  // first write.
  if (prev + 2 * m > kShadingVertexCapacity) shading_stop(run, g, "Vertex table of the shading module exceeded");
  float zmax = -std::numeric_limits<float>::max(), zmin = std::numeric_limits<float>::max();
  for (int i = 0; i < m; ++i) {
    const float x = xs[ix(i)], y = ys[ix(i)];
    const Vec3 p{surface.origin[0] + ct * ca * x - sa * y, surface.origin[1] + ct * sa * x + ca * y,
                 surface.origin[2] - st * x};
    g.vertices[ix(prev + 1 + i)] = p;
    // The back gets the same corners in reverse order, so each face runs counter-clockwise seen
    // from its own side. With prev = 0 and m = 4, corner 0 goes to vertices 1 and 8, and corner 3
    // to 4 and 5.
    g.vertices[ix(prev + 2 * m - i)] = p;
    zmax = std::max(zmax, p[2]);
    zmin = std::min(zmin, p[2]);
  }
  // These two entries close the front and the back. The second is also the start that the next
  // plate reads as prev.
  g.vertex_start[ix(n + 2)] = prev + m;
  g.vertex_start[ix(n + 3)] = prev + 2 * m;
  f.z_max = b.z_max = zmax;
  f.z_min = b.z_min = zmin;

  // 8. Axes.
  f.horizontal = {-sa, ca, 0.0f};
  f.normal = {st * ca, st * sa, ct};
  f.up = {-ct * ca, -ct * sa, st};
  for (int k = 0; k < 3; ++k) {
    // All three axes are reversed for the back, so its up vector points down the plate. The beam
    // lookups therefore take the axes of the front side for either face.
    b.horizontal[ix(k)] = -f.horizontal[ix(k)];
    b.normal[ix(k)] = -f.normal[ix(k)];
    b.up[ix(k)] = -f.up[ix(k)];
  }
}

namespace {

// The construction group's extra line: the window type (type code 2 or
// more) or the two emissivities (type code 1).
void read_group_extra(EngineRun& run, int unit, ConstructionGroup& group) {
  // Other type codes have no extra line and nothing is read for them. The choice keeps the reader
  // in step with the file, so it must follow read_group, which fills the type code.
  const int tc = to_int(group.type_code, "dat1.dat: type code");
  if (tc >= kFirstWindowCode) {
    auto r = run.units.list(unit);
    const float windowType = r.readReal();
    group.window_type = to_int(windowType, where(run, unit) + ": window type");
  } else if (tc == kOpaqueSurface) {
    auto r = run.units.list(unit);
    group.emissivity_front = r.readReal();
    group.emissivity_back = r.readReal();
  }
}

// Type code and reference become whole numbers later: a value beyond them
// is refused here, where `at` names its line.
void read_group(fortio::FieldReader& fr, ConstructionGroup& group, const std::string& at) {
  group.type_code = fr.readReal(5, 2);
  group.reference = fr.readReal(5, 2);
  group.value3 = fr.readReal(5, 2);
  group.value4 = fr.readReal(5, 2);
  group.value5 = fr.readReal(5, 2);
  to_int(group.type_code, at + ": type code");
  to_int(group.reference, at + ": type value");
}

}  // namespace

// Trailing blanks of the folder are dropped and a slash is added if missing, so "case1  " becomes
// "case1/dat1.dat"; a blank folder gives the plain file name. The previous table is discarded once
// the file is open.
void read_surfdata(EngineRun& run, ShadingGeometry& g, const ShadingInputs& in, int number, std::string_view folder) {
  g.number = number;
  std::string path(folder);
  while (!path.empty() && path.back() == ' ') path.pop_back();
  if (!path.empty() && path.back() != '/') path += '/';
  path += "dat1.dat";

  const int unit = free_unit_surfdata(run, g);
  run.units.open(unit, path, fortio::Status::Old);
  fortio::ScopedClose closer(run.units, unit);
  run.units.rewind(unit);

  // Resetting the count and the first starts is enough to empty the tables, since old entries
  // beyond them are no longer reached. layout_version is raised rather than reset, so its value
  // differs from before the read.
  g.side_count = 0;
  g.projection.polygons.start[1] = 0;
  g.vertex_start[1] = 0;
  g.refs = RevealFrameRefs{};
  g.surface_plate.assign(1, 0);
  g.sampled.clear();
  g.pairs.clear();
  ++g.layout_version;
  g.assembly.clear();
  g.pv_mode = 0;
  g.pv_efficiency = 0.0f;
  g.venetian_device = false;
  g.blind_tilt_deg = 0.0f;
  // Without product mode or window-state data the PV values stay at the zeros set above.
  if (in.window_state != nullptr && run.product_mode) {
    g.pv_mode = to_int(in.window_state->pv_values[1][kPvMode], "WSState.Dat: PV mode of the exterior device");
    g.pv_efficiency = in.window_state->pv_values[1][kPvEfficiency];
  }

  // 4. Title.
  {
    fortio::FieldReader fr = run.units.readFields(unit);
    g.case_title = pad(fr.readText(kCaseTitleLength), kCaseTitleLength);
  }
  // 5. Counts.
  int volumes = 0, surfaces = 0;
  {
    fortio::FieldReader fr = run.units.readFields(unit);
    const float volumeCount = fr.readReal(7, 2);
    const float surfaceCount = fr.readReal(7, 2);
    volumes = to_int(volumeCount, where(run, unit) + ": number of volumes");
    surfaces = to_int(surfaceCount, where(run, unit) + ": number of surfaces");
  }
  if (volumes < 0 || surfaces < 0)
    stop(" " + where(run, unit) + ": a count of volumes (" + std::to_string(volumes) + ") and surfaces (" +
         std::to_string(surfaces) + ") must not be negative");
  // 6. Volume and volume-pair lines.
  const long skip = static_cast<long>(volumes) + static_cast<long>(volumes) * (volumes - 1) / 2;
  for (long i = 0; i < skip; ++i) run.units.readFields(unit);

  // 7. Surfaces.
  for (int j = 1; j <= surfaces; ++j) {
    SurfaceRecord s;
    {
      fortio::FieldReader fr = run.units.readFields(unit);
      s.name = fr.readText(10);
      s.shape = fr.readReal(10, 2);
      s.zenith_deg = fr.readReal(10, 2);
      s.azimuth_deg = fr.readReal(10, 2);
      for (float& c : s.origin) c = fr.readReal(10, 2);
      s.front_volume = fr.readReal(5, 2);
      s.back_volume = fr.readReal(5, 2);
    }
    // The volumes become whole numbers when the sides are stored: a value
    // beyond them is refused here, where its line is known.
    const std::string at = where(run, unit);
    const int shape = to_int(s.shape, at + ": shape code");
    to_int(s.front_volume, at + ": front volume");
    to_int(s.back_volume, at + ": back volume");
    if (shape < 1 || shape > 5)
      stop(" " + where(run, unit) + ": surface " + platform::trimRight(s.name, platform::kBlanksTabs) + " has the shape code " +
           std::to_string(shape) + ", not 1 to 5");
    ConstructionGroup group;
    {
      fortio::FieldReader fr = run.units.readFields(unit);
      for (float& d : s.dims) d = fr.readReal(7, 2);
      read_group(fr, group, where(run, unit));
    }
    // Runs for every surface in file order, so j is the surface number stored for a named plate.
    // Holes get no number of their own.
    classify_surface_name(g, j, s.name, s.dims[0], s.dims[1]);
    g.surface_plate.resize(ix(j) + 1);
    // A plate is a pair of sides, and this must be taken before the sides are added. The first
    // surface is plate 1; if it has a hole, four sides exist afterwards and the second surface is
    // plate 3.
    g.surface_plate[ix(j)] = g.side_count / 2 + 1;
    // Tested before the extra line is read, so a full table is reported ahead of any error in that
    // line. add_device_surface repeats the test for itself.
    if (g.side_count > kShadingSideCapacity - 2) shading_stop(run, g, kMsgSideCapacity);
    read_group_extra(run, unit, group);
    add_device_surface(run, g, in, s, group, false);
    if (shape == 3) {
      ConstructionGroup hole;
      {
        fortio::FieldReader fr = run.units.readFields(unit);
        read_group(fr, hole, where(run, unit));
      }
      if (g.side_count > kShadingSideCapacity - 2) shading_stop(run, g, kMsgSideCapacity);
      read_group_extra(run, unit, hole);
      // The hole has its own construction group but shares the surface record, so position, angles
      // and volumes are the host's. Calling this right after the host's own call is what makes the
      // host numbers come out right.
      add_device_surface(run, g, in, s, hole, true);
    }
  }
}

// ------------------------------------------------- beam optics of device sides

ShadeDirect get_shdir(EngineRun& run, const ShadingGeometry& g, const GlazingTables& tables, int side,
                      const Vec3& sun) {
  // For a device side with a positive reference, the sun direction is turned into altitude and
  // azimuth relative to the plate and looked up in slot 0 of the blind tables. sun is taken as a
  // unit vector, since its dot products serve directly as sine and cosine.
  const ShadingSide& s = checked_side(g, side);
  if (s.type_code >= kFirstWindowCode) shading_stop(run, g, kMsgShdirWindow);
  if (s.type_code == kPlainOrDevice && s.window_ref > 0) {
    // Odd sides are fronts, so an even side steps back by one. Both faces of a plate thus get the
    // same values for a given sun.
    const ShadingSide& f = g.sides[ix(side % 2 == 1 ? side : side - 1)];
    // Rounding can push the dot product slightly past 1, where asin would return NaN; the clamp of
    // c guards acos in the same way.
    const float sv = std::clamp(dot3(f.up, sun), -1.0f, 1.0f);
    const float beta = std::asin(sv);
    const float half_pi = kShadingPi / 2.0f;
    const float y = beta / half_pi;
    const float cb = std::cos(beta);
    const float sn = dot3(f.normal, sun);
    float c = 0.0f;
    if (cb > 0.0f) c = std::clamp(sn / cb, -1.0f, 1.0f);
    else c = sn > 0.0f ? 1.0f : 0.0f;  // sun along the up axis: azimuth 0 in front, 90 degrees behind
    // Table coordinates are in units of 90 degrees: x runs from 0 in front to 2 behind, y from -1
    // to 1. Sun along the normal gives (0, 0); level sun 45 degrees to one side gives x = 0.5. The
    // cosine drops the sign, so left and right are treated alike.
    const float x = std::acos(c) / half_pi;
    const BlindWindowTables& bt = tables.blind[0];
    auto value = [&](const AltAzTable& t) {
      return table_interp2(std::span<const float>(&t[0][0], ix(kBlindAltitudeSteps * kTablePoints)), kTableSteps, x,
                           y);
    };
    return {value(bt.blind_win_t_beam[1]), value(bt.blind_win_t_scattered[1]), value(bt.blind_win_r_front[1]),
            value(bt.blind_win_abs_front[1][1])};
  }
  // Sides without a positive device reference need no sun direction and give only their stored
  // direct transmittance, with 0 for the other three values.
  return {s.t_beam_beam, 0.0f, 0.0f, 0.0f};
}

// Diffuse values do not depend on the sun, so they come straight from the table as store_side left
// them. They belong to the side asked for, and front and back may differ.
ShadeDiffuse get_shdiff(EngineRun& run, const ShadingGeometry& g, int side) {
  const ShadingSide& s = checked_side(g, side);
  if (s.type_code >= kFirstWindowCode) shading_stop(run, g, kMsgShdiffWindow);
  return {s.t_diffuse, s.r_diffuse, s.a_diffuse, s.emissivity};
}

// Differs from get_shdir in its source: the reference picks a blind from the list, counted from 1,
// instead of the fixed table slot 0. Other sides return all four stored beam values.
ShadeDirect get_shdir_venetian(EngineRun& run, const ShadingGeometry& g, const VenetianBlindList& list, int side,
                               const Vec3& sun) {
  const ShadingSide& s = checked_side(g, side);
  if (s.type_code >= kFirstWindowCode) shading_stop(run, g, kMsgShdirWindow);
  if (s.type_code == kPlainOrDevice && s.window_ref > 0) {
    // A reference past the end of the list would pick no existing blind, so the run ends with the
    // side's name and the number asked for.
    if (s.window_ref > list.count)
      shading_stop(run, g, "No venetian blind in the list for side " + platform::trimRight(s.name, platform::kBlanksTabs) + ", blind", s.window_ref);
    const ShadingSide& f = g.sides[ix(side % 2 == 1 ? side : side - 1)];
    const VenetianDirect v = venetian_direct(list, s.window_ref, dot3(f.normal, sun), dot3(f.up, sun));
    return {v.beamBeam, v.beamDiffuse, v.reflectance, v.absorptance};
  }
  return {s.t_beam_beam, s.t_beam_diffuse, s.r_beam, s.a_beam};
}

}  // namespace enginelib
