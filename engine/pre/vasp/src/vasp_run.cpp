// VASP's frame: run status, files, the reading order of dat1.dat, the wall
// records of 2.DAT and 3.DAT, the comfort section and the end of the run.
#include "vasp_state.h"

#include "enginelib/checked_int.h"
#include "enginelib/comfort_base.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/runservices.h"
#include "enginelib/wall_network_file.h"
#include "enginelib/window_state.h"
#include "enginelib/zone_helpers.h"

#include <limits>
#include <memory>

namespace vasp {

namespace detail {

using enginelib::kListingUnit;

// The largest coordinate and dimension the element form takes, metres.
constexpr double kMaxCoordinateM = 999999.0;
// No upper bound but the finite numbers.
constexpr double kUnbounded = 3.4028234663852886e38;
using fortio::RecordWriter;

void put(State& s, std::string_view record) { s.run.units.writeRecord(kListingUnit, record); }

void put(State& s, const RecordWriter& records) { s.run.units.writeRecords(kListingUnit, records.records()); }

std::string input_line(const State& s, long line) {
  return s.run.units.fileOf(kInputUnit).string() + ", line " + std::to_string(line);
}

void abort_run(State& s, const RecordWriter& message, const std::string& where) {
  put(s, message);
  put(s, " Read from " + (where.empty() ? enginelib::line_of(s.run.units, kInputUnit) : where));
  enginelib::stop("");
}

void end_of_fields(State& s, fortio::FieldReader& record) {
  const std::size_t column = record.column();
  const std::string rest = record.readText(0);
  const auto first = rest.find_first_not_of(" \t\r");
  if (first == std::string::npos) return;
  throw fortio::Error(fortio::Error::Kind::BadValue,
                      enginelib::line_of(s.run.units, kInputUnit) + ": text after the record's fields, from column " +
                          std::to_string(column + first) + ": \"" + rest.substr(first) + "\"");
}

void read_window_type(State& s) {
  const float t = s.plane.typeCode;
  s.plane.windowType = 0;
  if ((t >= 2.0f && t <= 4.0f) || t == 6.0f) {
    // A window of the library names one of its types; glass of 2 to 4
    // panes may have none (0).
    s.plane.windowType = s.run.units.list(kInputUnit).readInt();
    enginelib::in_range(s.plane.windowType, t == 6.0f ? 1 : 0, enginelib::kMaxWindowTypes,
                        enginelib::line_of(s.run.units, kInputUnit) + ": window type");
  }
}

void take_type_numbers(State& s) {
  Plane& p = s.plane;
  p.typeLine = s.run.units.recordNumber(kInputUnit);
  const std::string at = enginelib::line_of(s.run.units, kInputUnit);
  p.typeNumber = enginelib::to_int(p.typeCode, at, ": type code");
  p.typeValueNumber = enginelib::to_int(p.typeValue, at, ": type value");
  p.insulationIndex = enginelib::to_int(p.insulation, at, ": moveable-insulation index");
  // Absorptances (a shading screen's absorptance and transmittance) are
  // fractions whatever the type code; the second value is the wall type of
  // DAT2.DAT for an opaque wall and the number of panes for glass, which
  // 3.DAT carries as I5 (for a screen it is a device reference and for a
  // library window a placeholder, neither read by any engine from here).
  enginelib::real_in_range(p.oddAbsorptance, 0.0, 1.0, at, ": odd-side absorptance");
  enginelib::real_in_range(p.evenAbsorptance, 0.0, 1.0, at,
                           p.typeNumber == 0 ? ": transmittance" : ": even-side absorptance");
  if (p.typeNumber == 1) enginelib::in_range(p.typeValueNumber, 1, enginelib::kMaxWallTypes, at, ": wall type");
  if (p.typeNumber >= 2 && p.typeNumber <= 4) enginelib::in_range(p.typeValueNumber, 1, 99999, at, ": number of panes");
}

void read_emissivities(State& s) {
  const float t = s.plane.typeCode;
  if (t == 0.0f || t == 6.0f) {
    s.plane.oddEmissivity = 0.0f;
    s.plane.evenEmissivity = 0.0f;
    return;
  }
  auto list = s.run.units.list(kInputUnit);
  s.plane.oddEmissivity = list.readReal();
  s.plane.evenEmissivity = list.readReal();
  const std::string at = enginelib::line_of(s.run.units, kInputUnit);
  enginelib::real_in_range(s.plane.oddEmissivity, 0.0, 1.0, at, ": odd-side emittance");
  enginelib::real_in_range(s.plane.evenEmissivity, 0.0, 1.0, at, ": even-side emittance");
}

void plane_properties(State& s) {
  const Plane& p = s.plane;
  const int index = p.insulationIndex;
  const int imat = p.imat();
  check_insulation_index(s, index);
  if (index == 1) put(s, RecordWriter().slash().x(5).lit("THIS WALL IS EQUIPED WITH MOVEABLE INSULATION"));

  const auto dims = enginelib::shape_dimensions(p.windowType, p.shape, p.zenith, p.dim);
  const enginelib::WallRecord wall{imat, p.windowType, dims.width, dims.height, dims.tilt_rad};

  enginelib::WallOptics optics;
  optics.wall = wall;
  enginelib::WallThermal thermal;
  thermal.wall = wall;
  thermal.insulation = index;
  // The index as the real it stands for, so 2.DAT and 3.DAT agree.
  optics.insulation = static_cast<float>(index);

  if (imat == 0) {
    enginelib::write_wall_optics(s.run.units, kOpticsUnit, optics);
    enginelib::write_wall_thermal(s.run.units, kThermalUnit, thermal);
    put(s, RecordWriter().x(1).lit(" SCREEN").i(s.wallNumber, 3).lit(" WILL ONLY BE USED FOR SHADING"));
    return;
  }
  thermal.typeValue = p.typeValueNumber;
  if (imat == 1) {
    optics.oddEmissivity = p.oddEmissivity;
    optics.oddAbsorptance = p.oddAbsorptance;
    optics.evenEmissivity = p.evenEmissivity;
    optics.evenAbsorptance = p.evenAbsorptance;
    enginelib::write_wall_optics(s.run.units, kOpticsUnit, optics);
    enginelib::write_wall_thermal(s.run.units, kThermalUnit, thermal);
    put(s, RecordWriter().slash().x(1).lit("WALL").i(s.wallNumber, 3).lit(" IS OPAQUE OF TYPE").i(thermal.typeValue, 3));
    return;
  }
  optics.typeValue = p.typeValue;
  optics.oddEmissivity = p.oddEmissivity;
  optics.evenEmissivity = p.evenEmissivity;
  enginelib::write_wall_optics(s.run.units, kOpticsUnit, optics);
  enginelib::write_wall_thermal(s.run.units, kThermalUnit, thermal);
  put(s, RecordWriter().slash().x(1).lit(" WALL").i(s.wallNumber, 3).lit(" IS OF GLASS TYPE").i(p.windowType, 2));
}

namespace {

void openOutput(State& s, int unit, std::string_view name) {
  s.run.units.open(unit, enginelib::work_file_path(s.run, name), fortio::Status::Unknown);
}

// Line 1 to the pair records of dat1.dat, with the head of 2.DAT and 4.DAT.
void read_head(State& s) {
  auto& units = s.run.units;
  s.title = units.readFields(kInputUnit).readText(gf::kTitleWidth);
  for (int unit : {kSurfaceUnit, kOpticsUnit, kThermalUnit}) enginelib::write_title_record(units, unit, s.title);
  enginelib::program_banner(s.run, kProgramName, kVersionText, s.title);

  auto counts = units.readFields(kInputUnit);
  const float volumes = counts.readReal(7, 2);
  const float planes = counts.readReal(7, 2);
  enginelib::write_plane_echo_counts(units, kEchoUnit, planes, volumes);
  const std::string countLine = enginelib::line_of(units, kInputUnit);
  s.volumeCount = enginelib::to_int(volumes, countLine + ": number of volumes");
  s.planeCount = enginelib::to_int(planes, countLine + ": number of planes");
  enginelib::in_range(s.volumeCount, 1, std::numeric_limits<int>::max(), countLine + ": number of volumes");
  // Every plane makes at least one wall.
  enginelib::in_range(s.planeCount, 1, gf::kMaxWalls, countLine + ": number of planes");
  check_volume_count(s);
  enginelib::write_volume_count(units, kOpticsUnit, s.volumeCount);

  for (int v = 0; v < s.volumeCount; ++v) {
    auto line = units.readFields(kInputUnit);
    const float code = line.readReal(7, 2);
    end_of_fields(s, line);
    const int whole = enginelib::to_int(code, enginelib::line_of(units, kInputUnit) + ": container code of volume " +
                                                  std::to_string(v + 1));
    s.fluid[static_cast<std::size_t>(v)] = whole;
    enginelib::write_fluid_record(units, kOpticsUnit, whole);
    check_fluid_code(s, code, whole);
  }

  for (int i = 1; i < s.volumeCount; ++i) {
    for (int j = i + 1; j <= s.volumeCount; ++j) {
      auto line = units.readFields(kInputUnit);
      const float distance = line.readReal(7, 2) * kFeetPerMetre;
      const float area = line.readReal(7, 2) * kSquareFeetPerSquareMetre;
      end_of_fields(s, line);
      const std::string at = enginelib::line_of(units, kInputUnit) + ": volumes " + std::to_string(i) + " and " +
                             std::to_string(j);
      enginelib::real_in_range(distance, 0.0, kUnbounded, at, " distance");
      enginelib::real_in_range(area, 0.0, kUnbounded, at, " area");
      check_connection_fields(s, i, j, distance, area);
      enginelib::write_connection_record(units, kOpticsUnit, {distance, area});
    }
  }
}

// The plane steps for plane s.planeIndex.
void read_plane(State& s) {
  auto& units = s.run.units;
  Plane& p = s.plane;
  {
    auto rec = units.readFields(kInputUnit);
    const std::string at = enginelib::line_of(units, kInputUnit);
    p.name = rec.readText(10);
    p.shape = rec.readReal(10, 2);
    // The orientation is never taken from an empty field: a blank or "-"
    // read as 0 would turn the plane another way unseen.
    p.zenith = rec.readGivenReal(10, 2, at, ": zenith angle");
    p.azimuth = rec.readGivenReal(10, 2, at, ": azimuth angle");
    for (float& v : p.origin) v = rec.readReal(10, 2);
    p.oddVolume = rec.readReal(5, 2);
    p.evenVolume = rec.readReal(5, 2);
    end_of_fields(s, rec);
    p.recordLine = units.recordNumber(kInputUnit);
    p.shapeNumber = enginelib::to_int(p.shape, at, ": shape code");
    p.oddVol = enginelib::to_int(p.oddVolume, at, ": odd-side volume");
    p.evenVol = enginelib::to_int(p.evenVolume, at, ": even-side volume");
    // The element form's ranges (volumes above the table are refused below
    // with their own message; -1 is the ground).
    enginelib::real_in_range(p.zenith, -180.0, 180.0, at, ": zenith angle");
    enginelib::real_in_range(p.azimuth, -360.0, 360.0, at, ": azimuth angle");
    for (float v : p.origin) enginelib::real_in_range(v, -kMaxCoordinateM, kMaxCoordinateM, at, ": corner coordinate");
    enginelib::in_range(p.oddVol, -1, std::numeric_limits<int>::max(), at, ": odd-side volume");
    enginelib::in_range(p.evenVol, -1, std::numeric_limits<int>::max(), at, ": even-side volume");
  }
  check_facing(s);
  check_volume_numbers(s);
  check_shape_code(s);
  {
    auto rec = units.readFields(kInputUnit);
    for (float& v : p.dim) v = rec.readReal(7, 2);
    p.typeCode = rec.readReal(5, 2);
    p.typeValue = rec.readReal(5, 2);
    p.oddAbsorptance = rec.readReal(5, 2);
    p.evenAbsorptance = rec.readReal(5, 2);
    p.insulation = rec.readReal(5, 2);
    end_of_fields(s, rec);
    p.dimensionLine = units.recordNumber(kInputUnit);
    const std::string at = enginelib::line_of(units, kInputUnit);
    for (float v : p.dim) enginelib::real_in_range(v, 0.0, kMaxCoordinateM, at, ": dimension");
  }
  take_type_numbers(s);
  read_window_type(s);

  enginelib::PlaneEcho echo;
  echo.shape = p.shape;
  echo.oddVolume = p.oddVolume;
  echo.evenVolume = p.evenVolume;
  echo.zenith = p.zenith;
  echo.azimuth = p.azimuth;
  echo.origin = p.origin;
  echo.dimensions = p.dim;
  enginelib::write_plane_echo(units, kEchoUnit, echo);

  check_type_code(s);
  for (float& v : p.dim) v *= kFeetPerMetre;
  for (float& v : p.origin) v *= kFeetPerMetre;
  check_dimensions(s);
  read_emissivities(s);

  const int sides = p.shapeCode() == 3 ? 2 : 1;
  auto face = [&](int volume) {
    const auto v = static_cast<std::size_t>(volume - 1);
    if (++s.lsafe[v] > kMaxSidesPerVolume && s.crowdedAt[v] == 0) s.crowdedAt[v] = p.recordLine;
  };
  for (int k = 0; k < sides; ++k) {
    if (p.oddVol > 0) face(p.oddVol);
    if (p.evenVol > 0) face(p.evenVol);
    ++s.sideCount;
  }
  if (p.typeCode < 1.0f) ++s.screenCount;
  ++s.ifig[static_cast<std::size_t>(p.shapeCode() - 1)];

  check_surface_room(s, 2 * sides);
  process_shape(s);
}

// The body of the VASP section: the comfort volume's surfaces with their
// corners in metres.
void write_comfort_body(State& s) {
  auto& units = s.run.units;
  int k = 0;
  for (int i = 1; i <= s.surfaceCount; ++i) {
    const auto& surface = s.surfaces[static_cast<std::size_t>(i - 1)];
    if (surface.volume != s.comfortVolume) continue;
    fortio::ListWriter head;
    head << ++k << i << (i - 1) / 2 + 1 << surface.volume << surface.cornerCount;
    units.writeRecord(kComfortUnit, head.record());
    std::string line;
    for (int c = 0; c < surface.cornerCount; ++c) {
      for (float v : surface.corners[static_cast<std::size_t>(c)]) line += fortio::formatF(metres(v), 7, 2);
      if ((c + 1) % 3 == 0 || c + 1 == surface.cornerCount) {
        units.writeRecord(kComfortUnit, line);
        line.clear();
      }
    }
  }
  units.writeRecord(kComfortUnit, enginelib::kmfrtbas::kVaspEnd);
}

}  // namespace

}  // namespace detail

void read_vasp_input(enginelib::EngineRun& run) {
  (void)enginelib::read_wsstate(run);
  read_vasp_files(run);
}

void read_vasp_files(enginelib::EngineRun& run) {
  using namespace detail;
  // The state holds the fixed surface tables: one allocation for the run.
  auto state = std::make_unique<State>(run);
  State& s = *state;
  openOutput(s, kSurfaceUnit, gf::kSurfaceFileName);
  openOutput(s, kOpticsUnit, gf::kWallOpticsFileName);
  openOutput(s, kThermalUnit, gf::kWallThermalFileName);
  openOutput(s, kEchoUnit, gf::kPlaneEchoFileName);
  openOutput(s, enginelib::kListingUnit, "Vasp.lis");
  enginelib::corvane_check(run, enginelib::work_folder(run));
  run.units.open(kInputUnit, enginelib::work_file_path(run, "dat1.dat"), fortio::Status::Unknown);

  s.comfortVolume = enginelib::read_dat4_header(run, kDat4Unit);
  openOutput(s, kComfortUnit, enginelib::kmfrtbas::kFileName);
  run.units.writeRecord(kComfortUnit, enginelib::kmfrtbas::kVaspStart);
  {
    fortio::ListWriter line;
    line << s.comfortVolume;
    run.units.writeRecord(kComfortUnit, line.record());
  }

  read_head(s);

  s.wallNumber = 0;
  for (s.planeIndex = 1; s.planeIndex <= s.planeCount; ++s.planeIndex) read_plane(s);

  enginelib::write_geometry_surfaces(run.units, kSurfaceUnit, s.madeSurfaces());
  write_comfort_body(s);
  enginelib::write_wall_list_end(run.units, kThermalUnit);

  special_information(s, s.planeCount, s.volumeCount + 1, s.screenCount, s.sideCount);
}

void run_vasp(enginelib::EngineRun& run) {
  if (!enginelib::startEngine(run)) enginelib::stop("", enginelib::kNotRunStatus);
  read_vasp_input(run);

  // Only now, past the last check that can stop the run, do the files go
  // out: a stopped run leaves every one of them as the previous run wrote it.
  run.units.closeAll();
  enginelib::finishEngine(run);
}

}  // namespace vasp
