/*
 * Runs the geometric-factor step from the surface file to the listing, the comfort section and the
 * unformatted factor file. run_vez reads the geometry, has surfin build the surfaces and volcen
 * the volumes, then gets one factor matrix per volume from geomfac and facnrm. VezResult collects
 * these parts in volume order, and factor_file_of can pack it only once the matrices are in.
 * Lengths are in feet internally; the listing helpers convert to metric units as they print.
 */
#include "vez/vez.h"

#include "enginelib/checked_int.h"
#include "enginelib/comfort_base.h"
#include "enginelib/fortio.h"
#include "enginelib/runservices.h"
#include "enginelib/window_state.h"

namespace vez {

namespace {

constexpr int kGeometryUnit = 1;  // 1.DAT
constexpr int kFactorUnit = 2;    // 5.DAT

// Formats the number as a list-directed record, for the comfort file lines that hold a single
// value.
std::string freeFormatInt(int value) { return (fortio::ListWriter() << value).record(); }

}  // namespace

std::vector<SurfaceInput> surface_inputs(const enginelib::GeometryFile& file) {
  std::vector<SurfaceInput> inputs;
  inputs.reserve(file.surfaces.size());
  for (const auto& s : file.surfaces) {
    SurfaceInput in;
    in.skyFactor = s.skyFactor;
    in.volume = s.volume;
    // Only the first cornerCount entries belong to the surface; the range is valid only while that
    // count does not exceed the size of corners.
    in.corners.assign(s.corners.begin(), s.corners.begin() + s.cornerCount);
    inputs.push_back(std::move(in));
  }
  return inputs;
}

// Sums cones from the coordinate origin to the faces: w is three times a cone's signed volume, and
// the minus sign fits normals that point into the volume. For a unit cube with one corner at the
// origin, the three far faces give w = -1 each and the others 0, so the volume is 1. A cone's
// centroid lies at 3/4 of the way to its base centroid, hence the factor 1/4 in the centre; in the
// cube x becomes -2 * -1/4 = 0.5.
std::vector<VolumeSummary> volcen(const Building& building) {
  const int count = building.volumeCount;
  std::vector<VolumeSummary> out(static_cast<std::size_t>(count));
  int offset = 0;
  for (int v = 1; v <= count; ++v) {
    auto& sum = out[static_cast<std::size_t>(v - 1)];
    // Start of this volume's n by n block when the matrices are laid end to end. Volumes with 4, 6
    // and 5 surfaces start at 0, 16 and 52.
    sum.offset = offset;
    const int n = static_cast<int>(building.volumeSurfaces[static_cast<std::size_t>(v - 1)].size());
    offset += n * n;
    float total = 0.0f;
    Vec3 moment{};
    for (const auto& s : building.surfaces) {
      if (s.volume != v) continue;
      const float w = s.area * dot(s.axes[2], s.origin);
      total += w;
      for (int k = 0; k < 3; ++k) moment[k] += w * s.centroid[k];
    }
    sum.volume = -(1.0f / 3.0f) * total + 0.0f;  // + 0: no negative zero for a volume without surfaces
    // A volume no surface faces has no centre; it is left at the origin.
    if (sum.volume != 0.0f)
      for (int k = 0; k < 3; ++k) sum.centre[k] = moment[k] * (-1.0f / (4.0f * sum.volume));
  }
  return out;
}

std::string volume_line(int v, const VolumeSummary& s) {
  std::string line = "   VOL(" + fortio::formatI(v, 2) + ")=" + fortio::formatF(s.volume * kCubicMetresPerCubicFoot, 9, 1) +
                     "  CENTER=";
  for (int k = 0; k < 3; ++k) line += fortio::formatF(s.centre[k] / kFeetPerMetre, 8, 2);
  return line;
}

// Builds the listing of volume v, which counts from 1. When comfort is given, it also receives the
// surface count and then one record per surface, so the count must stay ahead of the rows.
std::vector<std::string> volume_listing(const Building& building, int v, const VolumeSummary& summary,
                                        std::vector<std::string>* comfort) {
  const auto& list = building.volumeSurfaces[static_cast<std::size_t>(v - 1)];
  const int n = static_cast<int>(list.size());
  std::vector<std::string> lines;
  if (comfort) comfort->push_back(freeFormatInt(n));
  lines.push_back(" ");
  lines.push_back("  THERE ARE" + fortio::formatI(n, 3) + " SURFACES FACING VOLUME" + fortio::formatI(v, 3));
  float total = 0.0f, ambient = 0.0f, ground = 0.0f;
  for (int k = 1; k <= n; ++k) {
    const int s = list[static_cast<std::size_t>(k - 1)];
    // Surfaces 2h-1 and 2h are the two sides of wall h: surfaces 5 and 6 both give wall 3, whose
    // sides sit at indexes 4 and 5. surfin's even-count check guarantees that the partner exists.
    const int h = (s + 1) / 2;
    const Surface& odd = building.surfaces[static_cast<std::size_t>(2 * h - 2)];
    const Surface& even = building.surfaces[static_cast<std::size_t>(2 * h - 1)];
    // The even side's area stands for the wall in the row and the total, whichever side faces this
    // volume.
    const float a = even.area / kSquareFeetPerSquareMetre;
    total += even.area;
    // The odd side tells what lies beyond the wall: 0 is ambient air, -1 the ground. If the odd
    // side itself faces this volume, its number is at least 1 and neither sum grows.
    if (odd.volume == 0) ambient += odd.area;
    if (odd.volume == -1) ground += odd.area;
    if (comfort)
      comfort->push_back(fortio::formatI(k, 10) + fortio::formatI(s, 10) + fortio::formatI(h, 10) +
                         fortio::formatF(a, 10, 2));
    lines.push_back(" SURFACE" + fortio::formatI(k, 3) + " IS BLDG COUNTER" + fortio::formatI(s, 4) + "  WALL" +
                    fortio::formatI(h, 3) + " AREA =" + fortio::formatF(a, 7, 2));
  }
  lines.emplace_back();
  lines.push_back("  TOTAL AREA ENCLOSING THIS VOLUME" + fortio::formatF(total / kSquareFeetPerSquareMetre, 7, 1));
  lines.push_back("  OF THIS" + fortio::formatF(ambient / kSquareFeetPerSquareMetre, 7, 1) +
                  " IS CONNECTED TO THE AMBIENT AIR");
  lines.push_back("   AND   " + fortio::formatF(ground / kSquareFeetPerSquareMetre, 7, 1) +
                  " IS CONNECTED TO THE GROUND");
  lines.push_back("   THE VOLUME ENCLOSED IS" + fortio::formatF(summary.volume * kCubicMetresPerCubicFoot, 9, 2));
  return lines;
}

// Packs the results without further calculation. It needs one entry per volume in volumes,
// volumeSurfaces and factors, so it can run only after run_vez has filled the factors for the last
// volume.
enginelib::FactorFile factor_file_of(const VezResult& result) {
  enginelib::FactorFile file;
  file.gridCells = kGridCells;
  for (const auto& s : result.building.surfaces) {
    enginelib::FactorSurface f;
    f.normalRaw = s.normalRaw;
    f.gridPointArea = s.gridPointArea;
    f.skyFactor = s.skyFactor;
    f.area = s.area;
    f.volume = s.volume;
    f.volumePosition = s.volumePosition;
    f.origin = s.origin;
    f.axes = s.axes;
    f.grid = s.grid;
    // The corners go out in the surface's own frame, the same one as the grid points; origin and
    // axes are what place both in the building.
    f.corners = s.local;
    file.surfaces.push_back(std::move(f));
  }
  for (std::size_t v = 0; v < result.volumes.size(); ++v) {
    enginelib::FactorVolume fv;
    fv.centre = result.volumes[v].centre;
    fv.volume = result.volumes[v].volume;
    fv.offset = result.volumes[v].offset;
    fv.surfaces.assign(result.building.volumeSurfaces[v].begin(), result.building.volumeSurfaces[v].end());
    fv.factors = result.factors[v];
    file.volumes.push_back(std::move(fv));
  }
  return file;
}

namespace {

// Where a wall that sees nothing was given: its plane's line of DAT1.DAT
// with the values that orient it, which the user can mend (1.DAT, which VEZ
// reads, only holds what VASP made of them). Empty when DAT1.DAT no longer
// reads that far.
std::string wall_origin(enginelib::EngineRun& run, int wall) {
  int unit = 0;
  if (!enginelib::free_unit(run, unit)) return {};
  const auto p = enginelib::dat1_plane_of_wall(run, unit, wall);
  if (!p) return {};
  using enginelib::shortest_text;
  return " Wall " + std::to_string(wall) + " is " + (p->window ? "the window of " : "") + "plane " +
         std::to_string(p->plane) + " (" + p->name + ") of " + p->file + ", line " + std::to_string(p->line) +
         ": zenith angle " + shortest_text(p->zenithDeg) + ", azimuth angle " + shortest_text(p->azimuthDeg) +
         ", odd-side volume " + shortest_text(p->oddVolume) + ", even-side volume " + shortest_text(p->evenVolume);
}

}  // namespace

void run_vez(enginelib::EngineRun& run) {
  using namespace enginelib;
  if (!startEngine(run)) stop("", kNotRunStatus);
  read_wsstate(run);

  auto& units = run.units;
  units.open(kGeometryUnit, work_file_path(run, geometry_files::kSurfaceFileName), fortio::Status::Unknown);
  units.open(kFactorUnit, work_file_path(run, factor_file::kFileName), fortio::Status::Unknown,
             fortio::Access::Sequential, fortio::Form::Unformatted);
  units.open(kListingUnit, work_file_path(run, kListingFileName), fortio::Status::Unknown);
  corvane_check(run, work_folder(run));

  GeometryFile geometry;
  {
    // Closes 1.DAT at the end of this block, also when reading leaves it by an exception.
    fortio::ScopedClose closer(units, kGeometryUnit);
    geometry = read_geometry_file(units, kGeometryUnit);
  }
  // Fixes the banner title at exactly 10 characters: longer titles are cut, and a 4-character one
  // gets 6 blanks.
  std::string title = geometry.title.substr(0, 10);
  title.resize(10, ' ');
  program_banner(run, kBannerName, kVersion, title);

  VezResult result;
  result.building = surfin(surface_inputs(geometry));
  // Refers into result, so result.building must stay in place while b is used below.
  const Building& b = result.building;
  result.volumes = volcen(b);
  for (int v = 1; v <= b.volumeCount; ++v) run.listing(volume_line(v, result.volumes[static_cast<std::size_t>(v - 1)]));

  int dat4Unit = 0;
  if (!free_unit(run, dat4Unit)) stop(" No free file unit for DAT4.DAT");
  const int comfortVolume = read_dat4_header(run, dat4Unit);
  int baseUnit = 0;
  if (!free_unit(run, baseUnit)) stop(" No free file unit for Kmfrtbas.DAT");
  // The section is written in a fixed order: start mark, comfort volume number, that volume's
  // records from the loop, end mark. Other records written to baseUnit in between would land
  // inside it.
  seek_kmfrtbas_section(run, baseUnit, kmfrtbas::kVaspEnd, 0);
  units.writeRecord(baseUnit, kmfrtbas::kVezStart);
  units.writeRecord(baseUnit, freeFormatInt(comfortVolume));

  for (int v = 1; v <= b.volumeCount; ++v) {
    const auto& summary = result.volumes[static_cast<std::size_t>(v - 1)];
    std::vector<std::string> comfort;
    // Only the comfort volume passes a target; for the others the vector stays empty. If the
    // number matches no volume, the section holds just the number between its marks.
    const auto lines = volume_listing(b, v, summary, v == comfortVolume ? &comfort : nullptr);
    units.writeRecords(baseUnit, comfort);
    units.writeRecords(kListingUnit, lines);

    const auto& list = b.volumeSurfaces[static_cast<std::size_t>(v - 1)];
    std::vector<float> areas;
    // areas follows the order of list, so position k means the same surface in both when they
    // reach facnrm.
    for (int s : list) areas.push_back(b.surfaces[static_cast<std::size_t>(s - 1)].area);
    auto matrix = facnrm(geomfac(b, v), areas, list, v, nullptr, [&run](int wall) { return wall_origin(run, wall); });
    units.writeRecords(kListingUnit, factor_table(matrix, static_cast<int>(list.size())));
    // Appending in loop order puts the matrix of volume v at index v - 1, where factor_file_of
    // looks for it. The listing above must come first, as the move empties matrix.
    result.factors.push_back(std::move(matrix));
  }

  units.writeRecord(baseUnit, kmfrtbas::kVezEnd);
  writ5(units, kFactorUnit, factor_file_of(result));
  // Both go out once both are made.
  units.closeTogether({baseUnit, kFactorUnit});
  finishEngine(run);
}

}  // namespace vez
