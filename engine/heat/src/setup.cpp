// The room model from the pre-processors' files: volumes and connections
// (6.DAT), wall types and walls (8.DAT), the windows registered with the
// window model, VAK's comfort records, the openings between volumes and the
// surface-temperature files.
#include "vak/vak.h"

#include "enginelib/blind_window.h"
#include "enginelib/checked_int.h"
#include "enginelib/geometry_files.h"
#include "enginelib/illumination_files.h"
#include "enginelib/shading_control.h"
#include "enginelib/wall_network_file.h"

#include <cmath>

namespace vak {

using enginelib::EngineRun;
using fortio::RecordWriter;

namespace {

// Does not return, and the checks below rely on that: the code after a failed check goes on to use
// the refused count or number as a size or an index.
[[noreturn]] void setupFault(const std::string& what) { enginelib::stop(" Error in the room set-up: " + what); }

// Distances and areas of 6.DAT beyond this (ft, ft2) are no room's.
constexpr double kMaxConnectionValue = 1.0e8;

// Enters wall w in the window registry and then takes one of two ways: a smart window gets its
// states and switching threshold and is done, otherwise a shading device may be added as a layer.
// Type, height, width and tilt of the wall must be filled in before the call.
void registerWindow(EngineRun& run, Model& m, int w) {
  Wall& wl = wall(m, w);
  enginelib::register_window(m.registry, *m.tables, w, wl.windowType, wl.height, wl.width, wl.tilt);
  // With several transparent walls the last one registered stays here. The solar code treats 0 as
  // "no window" and computes the layer absorption for this wall alone.
  m.windowWall = w;
  if (enginelib::smart_window_active(m.registry)) {
    enginelib::smart_window_states(run, m.registry, *m.tables, w);
    m.registry.smart_threshold = enginelib::read_smart_wstate(run);
    return;
  }
  const auto& b = m.windowState;
  // Without a device model or a layer index the window stays registered as bare glazing and
  // hasDevice is not set.
  if (b.device_layer_model <= 0 || b.device_layer_index <= 0) return;
  // Model 1 is built from slat geometry and slat values; another positive model takes its layer
  // from the angle, diffuse and long-wave tables.
  if (b.device_layer_model == 1) {
    enginelib::add_venetian_layer(run, m.registry, *m.tables, w, b.device_layer_index, b.slat_geometry_in,
                                  b.slat_values_in, b.slat_longwave_in,
                                  enginelib::venetian_blind_model(run, *m.tables, *m.blinds));
  } else {
    enginelib::add_device_layer(run, m.registry, *m.tables, w, b.device_layer_index, b.device_layer_gap_mm, 0,
                                b.layer_angle_table, b.layer_diffuse, b.layer_longwave);
  }
  m.hasDevice = true;
}

}  // namespace

// Writes one record per side that faces the comfort volume, with the volume behind the wall beside
// it. It reads sides and walls, so read_room_input has to come first. A comfort volume of -2 or an
// unconnected unit writes nothing.
void write_comfort_records(EngineRun& run, const Model& m) {
  const int cv = m.settings.comfortVolume;
  if (cv == -2 || !run.units.isConnected(kKmfrtbasUnit)) return;
  for (int w = 1; w <= m.nw; ++w)
    for (int s : {2 * w - 1, 2 * w}) {
      const Side& sd = side(m, s);
      if (sd.volume != cv) continue;
      // Wall w owns the sides 2w-1 and 2w, so an odd side's partner is the next number and an even
      // side's the one before: wall 3 has sides 5 and 6.
      const int other = side(m, s % 2 == 1 ? s + 1 : s - 1).volume;
      RecordWriter r;
      r.i(sd.ivcr, 5).i(w, 5).i(s, 5).i(wall(m, w).kind, 5).i(sd.volume, 5).i(other, 5).f(sd.air, 8, 2).f(sd.av, 8, 2);
      run.units.writeRecords(kKmfrtbasUnit, r.records());
    }
}

// Turns the head of 6.DAT into the volumes and, per pair of volumes, an exchange coefficient and a
// connected flag. The file name is looked up for the messages alone.
void setup_exchange_header(EngineRun& run, Model& m, const enginelib::ExchangeHeader& header) {
  (void)run;
  const int n = static_cast<int>(header.fluid.size());
  const std::string file = run.units.isConnected(kExchangeUnit) ? run.units.fileOf(kExchangeUnit).string() : "6.DAT";
  if (n > kMaxVolumes) setupFault(file + ", record 1: " + std::to_string(n) + " volumes (at most 9)");
  // One entry more than there are volumes, because volumes are numbered from 1.
  m.volumes.assign(static_cast<std::size_t>(n + 1), Volume{});
  for (int v = 1; v <= n; ++v) {
    // Record 1 + v: 1 air, 2 water, 3 rocks.
    const int fluid = header.fluid[static_cast<std::size_t>(v - 1)];
    if (fluid < kAir || fluid > kRocks)
      setupFault(file + ", record " + std::to_string(1 + v) + ": fluid " + std::to_string(fluid) + " of volume " +
                 std::to_string(v) + ", must be 1 (air), 2 (water) or 3 (rocks)");
    volume(m, v).fluid = fluid;
  }
  m.nv = n;
  // Must be set before the pair loop: space_pair_index works with nf here and again in
  // setup_openings, and both have to reach the same table place.
  m.nf = n + 1;
  m.exchangeCoefficient.fill(0.0f);
  m.connected.fill(0.0f);
  float count = 0.0f;
  if (n >= 2) {
    for (int i = 1; i < n; ++i)
      for (int j = i + 1; j <= n; ++j) {
        // Two numberings meet here: connection_index finds the pair among the header's records for
        // n volumes, space_pair_index its place in the model's tables for nf.
        const int index = enginelib::connection_index(i, j, n);
        const auto& c = header.connections[static_cast<std::size_t>(index)];
        // The pair records follow the fluids; distance and opening area must
        // not be negative (the root of the distance is taken).
        const std::string at = file + ", record " + std::to_string(2 + n + index) + ": connection of volumes " +
                               std::to_string(i) + " and " + std::to_string(j);
        enginelib::real_in_range(c.distance, 0.0, kMaxConnectionValue, at + ": distance (ft)");
        enginelib::real_in_range(c.area, 0.0, kMaxConnectionValue, at + ": opening area (ft2)");
        // Proportional to the area and to the root of the distance, so a distance or an area of 0
        // gives a coefficient of 0 and leaves the pair unconnected.
        const float coefficient = c.area * 0.00054f * std::sqrt(2.0f * kGravityFtH2 * c.distance);
        const auto k = static_cast<std::size_t>(space_pair_index(m.nf, i, j));
        m.exchangeCoefficient[k] = coefficient;
        m.connected[k] = coefficient > 0.001f ? 1.0f : 0.0f;
        // Whole parts are summed: coefficients of 12.7 and 3.2 add 15 to the count.
        count += std::trunc(coefficient);
      }
  }
  // The count for now; setup_openings adds the openings and makes it a flag.
  m.airExchange = enginelib::to_int(count, "6.DAT: the air-exchange count of the connections");
}

// Gives walls that are openings between two volumes an exchange coefficient from their area and
// the height difference of the volumes' centres, and lists it. It needs the areas, centres and
// connection count from read_room_input, and runs once, since it turns that count into a flag.
void setup_openings(EngineRun& run, Model& m) {
  int count = m.airExchange;
  for (int w = 1; w <= m.nw; ++w) {
    const Wall& wl = wall(m, w);
    if (wl.kind != kKindOpening) continue;
    const int a = side(m, 2 * w - 1).volume;
    const int b = side(m, 2 * w).volume;
    // Volume numbers below 1 stand for no room volume, and a wall with the same volume on both
    // sides exchanges nothing between volumes.
    if (a < 1 || b < 1 || a == b) continue;
    // Smaller number first, the order in which setup_exchange_header filled the pair tables.
    const int i = std::min(a, b), j = std::max(a, b);
    const auto k = static_cast<std::size_t>(space_pair_index(m.nf, i, j));
    const float dz = std::fabs(volume(m, a).centre[2] - volume(m, b).centre[2]);
    // A pair already connected by 6.DAT keeps that coefficient as long as the two centres differ
    // in height by more than 0.0001.
    if (m.connected[k] == 1.0f && dz > 0.0001f) continue;
    const float c = wl.area * 0.00054f * std::sqrt(dz * 2.0f * kGravityFtH2);
    m.exchangeCoefficient[k] = c;
    m.connected[k] = 0.0f;
    ++count;
    RecordWriter r;
    r.x(1).lit("I").i(w, 3).lit(" IVOL(").i(2 * w - 1, 3).lit(")=").i(a, 1).lit(" IVOL(").i(2 * w, 3).lit(")=").i(b, 1);
    r.lit(" ADV(").i(static_cast<long long>(k), 2).lit(")=").f(c * kBtuhToW, 10, 3);
    for (const auto& rec : r.records()) run.listing(rec);
  }
  m.airExchange = count >= 1 ? 1 : 0;
}

// Reads two things from dat4.dat in file order: the flag, then the name of the loads file. The
// HVAC calendar is read from the same unit afterwards, so nothing more may be consumed here.
void read_internal_loads_settings(EngineRun& run, Model& m) {
  auto& units = run.units;
  auto in = units.list(kDat4Unit);
  const float flag = in.readReal();
  // Above 0: hourly loads from the named file; 0 or below: from the HVAC calendar.
  m.settings.internalLoadsFlag =
      enginelib::to_int(flag, enginelib::line_of(units, kDat4Unit) + ": internal-loads flag");
  // Closes the list read of the flag, so that the next read takes a whole new record as the name.
  in.end();
  auto rec = units.readRecord(kDat4Unit);
  if (!rec)
    throw fortio::Error(fortio::Error::Kind::EndOfFile,
                        units.fileOf(kDat4Unit).string() + ": no internal-loads file name record after line " +
                            std::to_string(units.recordNumber(kDat4Unit)));
  // The whole record is the name: a full path is longer than the old
  // 40-character field.
  std::string name = *rec;
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  // Blanks and tabs were cut at the end alone, so a path with spaces inside it stays whole.
  m.settings.internalLoadsFile = name;
  m.settings.internalLoadsRecord = enginelib::line_of(units, kDat4Unit);
}

// Reads 6.DAT, dat4.dat and 8.DAT in turn and fills the model from them. The units are read
// forward, so the order of the calls is the order of the records: the head of 6.DAT before its
// body, the wall types before the walls.
void read_room_input(EngineRun& run, Model& m) {
  auto& units = run.units;
  // 6.DAT records 1 to 3, then the internal-loads settings and the HVAC
  // calendar of dat4.dat.
  const auto header = enginelib::read_exchange_header(units, kExchangeUnit);
  read_internal_loads_settings(run, m);
  if (m.settings.internalLoadsFlag > 0) open_internal_loads(run, m);
  int dayOfYear = 0;
  // The volume count comes from the header because m.nv is not set until setup_exchange_header
  // below.
  if (enginelib::hvac_day_schedule(run, m.hvac, static_cast<int>(header.fluid.size()), kDat4Unit, {}, 0, dayOfYear, 1) != 0)
    enginelib::stop(" Error in the HVAC calendar of dat4.dat (" + units.fileOf(kDat4Unit).string() + ", line " +
                    std::to_string(units.recordNumber(kDat4Unit)) + ")");
  setup_exchange_header(run, m, header);
  // Only volumes of the case can be written to the surface-temperature files.
  for (int v = m.nv + 1; v <= kMaxVolumes; ++v)
    if (m.settings.surfaceSelect[static_cast<std::size_t>(v)] != 0)
      throw fortio::Error(fortio::Error::Kind::BadValue,
                          m.settings.surfaceSelectRecord + ": surface-temperature flag of volume " + std::to_string(v) +
                              " is set, but the case has " + std::to_string(m.nv) + " volumes");

  m.wallTypes = enginelib::read_wall_types(units, kWallUnit);
  const auto body = enginelib::read_exchange_body(units, kExchangeUnit);
  m.ns = static_cast<int>(body.sides.size());
  // Two sides make a wall, so the side count of 6.DAT also fixes how many wall records are read
  // from 8.DAT.
  m.nw = m.ns / 2;
  m.timeStep = body.time_step;
  // The records of 6.DAT after its head: the sides, the volume count, per
  // volume its centre, its surface count, its surface list and its pairs.
  const std::string exchangeFile = units.fileOf(kExchangeUnit).string();
  const int n0 = static_cast<int>(header.fluid.size());
  // Record 1, n0 fluids and n0(n0-1)/2 pairs come before the sides: with 3 volumes the fluids are
  // records 2 to 4, the pairs 5 to 7 and the sides record 8.
  const long sidesRecord = 2 + n0 + static_cast<long>(n0) * (n0 - 1) / 2;
  auto volumeRecord = [&](int v) {  // the record of volume v's centre and air volume
    long r = sidesRecord + 2;
    // A volume takes three records and one per pair of its sides, a side with itself included. If
    // volume 1 starts at record 10 and has 6 sides, it fills 3 + 21 records and volume 2 starts at
    // 34. The result serves the error messages.
    for (int u = 1; u < v; ++u) {
      const std::size_t k = body.volumes[static_cast<std::size_t>(u - 1)].sides.size();
      r += 3 + static_cast<long>(k * (k + 1) / 2);
    }
    return r;
  };
  if (m.ns > kMaxSides)
    setupFault(exchangeFile + ", record " + std::to_string(sidesRecord) + ": " + std::to_string(m.ns) +
               " sides (at most 400)");
  m.sides.assign(static_cast<std::size_t>(m.ns + 1), Side{});
  for (int s = 1; s <= m.ns; ++s) {
    side(m, s).volume = body.sides[static_cast<std::size_t>(s - 1)].ivol;
    side(m, s).ivcr = body.sides[static_cast<std::size_t>(s - 1)].ivcr;
  }

  const auto records = enginelib::read_wall_records(units, kWallUnit, m.nw);
  m.walls.assign(static_cast<std::size_t>(m.nw + 1), Wall{});
  m.insulatedWalls = 0;
  // Has to be in place before the loop, where registerWindow works on this registry.
  m.registry.settings = enginelib::window_state_settings(m.windowState);
  for (int w = 1; w <= m.nw; ++w) {
    const auto& r = records[static_cast<std::size_t>(w - 1)];
    Wall& wl = wall(m, w);
    wl.kind = r.imat;
    wl.uval = r.uval;
    wl.wallType = r.iwtyp;
    wl.insulated = r.ib;
    wl.windowType = r.iwitp;
    wl.width = r.wdth;
    wl.height = r.hght;
    wl.tilt = r.tilt;
    if (wl.insulated == 1) ++m.insulatedWalls;
    if (wl.kind == kKindMassive) {
      // Checked for massive walls alone, as no other kind looks up its type here. The record
      // number counts back from the last wall read: with 10 walls ending at record 40, wall 7
      // stands in record 37.
      if (wl.wallType < 1 || wl.wallType > static_cast<int>(m.wallTypes.size()))
        setupFault(units.fileOf(kWallUnit).string() + ", record " +
                   std::to_string(units.recordNumber(kWallUnit) - (m.nw - w)) + ": wall " + std::to_string(w) +
                   " names wall type " + std::to_string(wl.wallType) + ", but the file holds " +
                   std::to_string(m.wallTypes.size()));
      wl.mu = m.wallTypes[static_cast<std::size_t>(wl.wallType - 1)].mu;
    }
    // Comes last in the loop because registerWindow reads the window type and dimensions set
    // above.
    if (is_transparent(wl.kind)) registerWindow(run, m, w);
  }

  // Volumes: centre, contents, surface list and pair tables.
  if (static_cast<int>(body.volumes.size()) != m.nv)
    setupFault(exchangeFile + ", record " + std::to_string(sidesRecord + 1) + ": " +
               std::to_string(body.volumes.size()) + " volumes, but record 1 holds " + std::to_string(m.nv));
  for (int v = 1; v <= m.nv; ++v) {
    const auto& src = body.volumes[static_cast<std::size_t>(v - 1)];
    Volume& vol = volume(m, v);
    vol.centre = src.centre;
    vol.volume = src.volume;
    // (An air volume that is not positive stops the furniture's reader.)
    if (!std::isfinite(src.volume) || !std::isfinite(src.centre[0]) || !std::isfinite(src.centre[1]) ||
        !std::isfinite(src.centre[2]))
      setupFault(exchangeFile + ", record " + std::to_string(volumeRecord(v)) + ": volume " + std::to_string(v) +
                 " has an air volume or a centre that is not a finite number");
    vol.sides.assign(src.sides.begin(), src.sides.end());
    vol.visible = src.visible;
    vol.longwave = src.longwave;
    vol.hr.assign(vol.visible.size(), 0.0f);
    // Pairs are stored once, each side with itself included: 6 sides give 21 values.
    const std::size_t pairs = vol.sides.size() * (vol.sides.size() + 1) / 2;
    if (vol.visible.size() != pairs || vol.longwave.size() != pairs)
      setupFault(exchangeFile + ", records " + std::to_string(volumeRecord(v) + 3) + " on: volume " +
                 std::to_string(v) + " has " + std::to_string(vol.visible.size()) + " pair values for " +
                 std::to_string(vol.sides.size()) + " sides");
    // Built after the sizes have been checked. The solar code takes its fast way through the pair
    // tables when this lookup exists.
    vol.build_pair_lookup();
    if (vol.sides.size() > static_cast<std::size_t>(kMaxVolumeSides))
      setupFault(exchangeFile + ", record " + std::to_string(volumeRecord(v) + 1) + ": volume " + std::to_string(v) +
                 " has " + std::to_string(vol.sides.size()) + " sides (at most 27)");
    for (std::size_t k = 0; k < vol.sides.size(); ++k) {
      const int s = vol.sides[k];
      // The range is tested first so that side() is not asked for a number outside the table. A
      // listed side must also name this volume as the one it faces.
      if (s < 1 || s > m.ns || side(m, s).volume != v)
        setupFault(exchangeFile + ", record " + std::to_string(volumeRecord(v) + 2) + ": side " + std::to_string(s) +
                   " in the surface list of volume " + std::to_string(v) + " does not face that volume");
      // Place in the volume's list, counted from 1; the radiation sums use it to find the side's
      // row of pair values.
      side(m, s).position = static_cast<int>(k) + 1;
    }
    if (vol.fluid == kRocks) ++m.rockVolumes;
  }
  // Second pass over the walls, for the values that stand in 6.DAT; the first pass took those of
  // 8.DAT.
  for (int w = 1; w <= m.nw; ++w) {
    const auto& src = body.walls[static_cast<std::size_t>(w - 1)];
    Wall& wl = wall(m, w);
    wl.area = src.area;
    wl.normal = src.normal;
    wl.tiltCos = src.normal[2];
    // k = 0 is the odd side 2w-1 and k = 1 the even side 2w.
    for (int k = 0; k < 2; ++k) {
      Side& sd = side(m, 2 * w - 1 + k);
      sd.av = src.optics.av[static_cast<std::size_t>(k)];
      // An opaque wall lets nothing through, whatever transmittance its optics carry; the same
      // holds for the long-wave value below.
      sd.tv = src.opaque ? 0.0f : src.optics.tv[static_cast<std::size_t>(k)];
      sd.air = src.optics.air[static_cast<std::size_t>(k)];
      sd.tir = src.opaque ? 0.0f : src.optics.tir[static_cast<std::size_t>(k)];
    }
  }
  // A side against the ground needs a ground resistance to divide by.
  for (int s = 1; s <= m.ns; ++s)
    if (side(m, s).volume < 0 && !(m.settings.groundResistance > 0.0f))
      enginelib::stop(" " + m.settings.groundResistanceRecord + ": side " + std::to_string(s) +
                      " lies against the ground, but the ground heat resistance " +
                      (fortio::ListWriter() << m.settings.groundResistance).record() + " is not above 0");
}

// The reading comes first because the comfort records need the sides and walls, and the openings
// need the areas and the centres.
void room_setup(EngineRun& run, Model& m) {
  read_room_input(run, m);
  write_comfort_records(run, m);
  setup_openings(run, m);
  open_surface_files(run, m);
}

}  // namespace vak
