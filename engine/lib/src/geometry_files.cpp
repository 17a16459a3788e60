// Writers and readers of the geometry files 1.DAT to 4.DAT.
#include "enginelib/geometry_files.h"

#include "enginelib/checked_int.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/runservices.h"

#include <cmath>
#include <optional>
#include <span>

namespace enginelib {

namespace {

using fortio::Error;
using fortio::RecordWriter;
namespace gf = geometry_files;

constexpr int kIntsPerLine = 16;   // 16I5
constexpr int kRealsPerLine = 9;   // 9F7.2
constexpr int kCornersPerLine = 3;

std::string where(fortio::Units& units, int unit) {
  // The record number is the unit's current position, so a message must be built before the next
  // read moves it on.
  return units.fileOf(unit).string() + ", record " + std::to_string(units.recordNumber(unit));
}

[[noreturn]] void badValue(fortio::Units& units, int unit, const std::string& what) {
  throw Error(Error::Kind::BadValue, where(units, unit) + ": " + what);
}

void writeOne(fortio::Units& units, int unit, const RecordWriter& w) { units.writeRecords(unit, w.records()); }

void writeFree(fortio::Units& units, int unit, const fortio::ListWriter& w) { units.writeRecord(unit, w.record()); }

void writeF103(fortio::Units& units, int unit, float value) {
  units.writeRecord(unit, fortio::formatF(value, 10, 3));
}

void writeI5(fortio::Units& units, int unit, long long value) { units.writeRecord(unit, fortio::formatI(value, 5)); }

// Integers in 16I5, sixteen a line, continued on as many lines as needed.
void writeIntLines(fortio::Units& units, int unit, std::span<const int> values) {
  std::string line;
  int inLine = 0;
  for (int v : values) {
    line += fortio::formatI(v, 5);
    if (++inLine == kIntsPerLine) {
      units.writeRecord(unit, line);
      line.clear();
      inLine = 0;
    }
  }
  // Writes what is left of an unfinished line: 16 values make one record and 17 make two. An empty
  // list still gets one blank record.
  if (inLine > 0 || values.empty()) units.writeRecord(unit, line);
}

// Reads `count` integers of width 5, sixteen a line (a format 16I5 that is
// continued on the next records until all values are read).
std::vector<int> readIntLines(fortio::Units& units, int unit, int count) {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(count));
  // A count of 0 reads no record at all. Fields beyond the wanted count on the last line are left
  // unread.
  while (static_cast<int>(out.size()) < count) {
    auto fields = units.readFields(unit);
    for (int k = 0; k < kIntsPerLine && static_cast<int>(out.size()) < count; ++k) out.push_back(fields.readInt(5));
  }
  return out;
}

void writeWallRecord(fortio::Units& units, int unit, const WallRecord& w) {
  fortio::ListWriter line;
  // The five values go out in list form, and readWallRecord takes them back in the same order, so
  // the two functions must change together.
  line << w.imat << w.windowType << w.width << w.height << w.tilt;
  writeFree(units, unit, line);
}

WallRecord readWallRecord(fortio::Units& units, int unit) {
  auto list = units.list(unit);
  WallRecord w;
  w.imat = list.readInt();
  w.windowType = list.readInt();
  w.width = list.readReal();
  w.height = list.readReal();
  w.tilt = list.readReal();
  return w;
}

// The ranges of a wall record as VASP writes it: a window type of the
// window library or 0, a width and height of no more than the span of the
// corners 1.DAT can hold, the tilt of a zenith angle of -180 to 180 degrees.
void check_wall_record(fortio::Units& units, int unit, const WallRecord& w) {
  // Made before the checks so that each message names the record just read.
  const std::string at = where(units, unit) + ": ";
  constexpr double kSpanFt = kCornerFieldHighFt - kCornerFieldLowFt;
  constexpr double kPiShape = 3.14159;  // as shape_dimensions turns degrees into radians
  enginelib::in_range(w.windowType, 0, kMaxWindowTypes, at + "window type");
  enginelib::real_in_range(w.width, 0.0, kSpanFt, at + "width (ft)");
  enginelib::real_in_range(w.height, 0.0, kSpanFt, at + "height (ft)");
  enginelib::real_in_range(w.tilt, -kPiShape, kPiShape, at + "tilt (radians)");
}

float readF103(fortio::Units& units, int unit) { return units.readFields(unit).readReal(10, 3); }

int readI5(fortio::Units& units, int unit) { return units.readFields(unit).readInt(5); }

std::string readTitle(fortio::Units& units, int unit) { return units.readFields(unit).readText(gf::kTitleWidth); }

void openWorkFile(EngineRun& run, int unit, std::string_view name) {
  run.units.open(unit, work_file_path(run, name), fortio::Status::Unknown);
}

}  // namespace

// Decides whether write_wall_optics adds the record with the two emissivities.
bool wall_type_has_emissivity_record(int imat) { return (imat >= 2 && imat <= 4) || imat == 6; }

bool corner_fits_field(float value) {
  // A Fortran field that is too narrow is filled with asterisks. In seven columns with two
  // decimals 9999.99 and -999.99 fit, while 10000.00 and -1000.00 do not. Infinity and NaN are
  // refused first.
  return std::isfinite(value) && fortio::formatF(value, 7, 2).find('*') == std::string::npos;
}

void write_title_record(fortio::Units& units, int unit, std::string_view title) {
  units.writeRecord(unit, fortio::formatA(title, gf::kTitleWidth));
}

// ------------------------------------------------------------------ 1.DAT
void write_geometry_surfaces(fortio::Units& units, int unit, std::span<const GeometrySurface> surfaces) {
  std::vector<int> list;
  list.reserve(surfaces.size() + 1);
  // The surface count shares the first record with the corner counts. With 20 surfaces there are
  // 21 integers: the count and 15 corner counts on the first line, then 5 more.
  list.push_back(static_cast<int>(surfaces.size()));
  for (const auto& s : surfaces) list.push_back(s.cornerCount);
  writeIntLines(units, unit, list);

  for (const auto& s : surfaces) {
    units.writeRecord(unit, fortio::formatF(s.skyFactor, 7, 2));
    units.writeRecord(unit, fortio::formatI(s.volume, 5));
    std::string line;
    for (int c = 0; c < s.cornerCount; ++c) {
      for (float v : s.corners[static_cast<std::size_t>(c)]) line += fortio::formatF(v, 7, 2);
      // Closes a line after three corners or after the last one, so four corners take a line of
      // nine numbers and a line of three.
      if ((c + 1) % kCornersPerLine == 0 || c + 1 == s.cornerCount) {
        units.writeRecord(unit, line);
        line.clear();
      }
    }
  }
}

void write_geometry_file(fortio::Units& units, int unit, const GeometryFile& file) {
  write_title_record(units, unit, file.title);
  write_geometry_surfaces(units, unit, file.surfaces);
}

GeometryFile read_geometry_file(fortio::Units& units, int unit) {
  GeometryFile file;
  file.title = readTitle(units, unit);

  auto head = units.readFields(unit);
  const int count = head.readInt(5);
  // Checked before the count sizes the vectors, so a damaged head line cannot ask for a negative
  // or huge allocation.
  if (count < 0 || count > gf::kMaxSurfaces)
    badValue(units, unit, "surface count " + std::to_string(count) + " outside 0.." + std::to_string(gf::kMaxSurfaces));
  // The corner counts continue on the head line and the lines after it.
  std::vector<int> corners;
  corners.reserve(static_cast<std::size_t>(count));
  // Starts at 1 because the surface count has used the first of the sixteen fields. Of 20 corner
  // counts 15 come from this line and 5 from readIntLines.
  for (int k = 1; k < kIntsPerLine && static_cast<int>(corners.size()) < count; ++k) corners.push_back(head.readInt(5));
  // Skipped when the head line held all counts, so that the first surface record is not taken for
  // a continuation.
  if (static_cast<int>(corners.size()) < count) {
    const auto rest = readIntLines(units, unit, count - static_cast<int>(corners.size()));
    corners.insert(corners.end(), rest.begin(), rest.end());
  }

  file.surfaces.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto& s = file.surfaces[static_cast<std::size_t>(i)];
    s.cornerCount = corners[static_cast<std::size_t>(i)];
    // The count bounds the index into the corners array below, so it is tested before any
    // coordinate is read.
    if (s.cornerCount < 1 || s.cornerCount > gf::kMaxCorners)
      badValue(units, unit,
               "surface " + std::to_string(i + 1) + " has " + std::to_string(s.cornerCount) + " corners (1.." +
                   std::to_string(gf::kMaxCorners) + " allowed)");
    s.skyFactor = units.readFields(unit).readReal(7, 2);
    s.volume = units.readFields(unit).readInt(5);
    std::optional<fortio::FieldReader> line;
    for (int v = 0; v < 3 * s.cornerCount; ++v) {
      // Opens a new record at every ninth value. The first pass has v = 0, so line is always
      // filled before it is used. Four corners are 12 values and open records at v = 0 and v = 9.
      if (v % kRealsPerLine == 0) line.emplace(units.readFields(unit));
      // The quotient is the corner and the remainder its coordinate: v = 7 is the second
      // coordinate of the third corner.
      s.corners[static_cast<std::size_t>(v / 3)][static_cast<std::size_t>(v % 3)] = line->readReal(7, 2);
    }
  }
  return file;
}

// ------------------------------------------------------------------ 2.DAT
int connection_index(int i, int j, int volumeCount) {
  // Pairs before row i: (n-1) + (n-2) + ... + (n-i+1).
  return (i - 1) * volumeCount - i * (i - 1) / 2 + (j - i) - 1;
}

void write_volume_count(fortio::Units& units, int unit, int volumeCount) {
  // One blank and four digits; the reader skips that first column before it reads the number.
  writeOne(units, unit, RecordWriter().x(1).i(volumeCount, 4));
}

void write_fluid_record(fortio::Units& units, int unit, int fluid) {
  writeOne(units, unit, RecordWriter().x(1).i(fluid, 4));
}

void write_connection_record(fortio::Units& units, int unit, const Connection& c) {
  writeOne(units, unit, RecordWriter().f(c.distance, 10, 2).f(c.area, 10, 2));
}

// The wall kind imat fixes how many records follow the wall record: none for 0, five single values
// for 1, and two values for the others, with an emissivity record for some of them. The file holds
// no count of these records, so writer and reader must agree on kind and order.
void write_wall_optics(fortio::Units& units, int unit, const WallOptics& w) {
  writeWallRecord(units, unit, w.wall);
  if (w.wall.imat == 0) return;
  if (w.wall.imat == 1) {
    for (float v : {w.oddEmissivity, w.oddAbsorptance, w.evenEmissivity, w.evenAbsorptance, w.insulation})
      writeF103(units, unit, v);
    return;
  }
  writeF103(units, unit, w.typeValue);
  writeF103(units, unit, w.insulation);
  if (wall_type_has_emissivity_record(w.wall.imat)) {
    fortio::ListWriter line;
    line << w.oddEmissivity << w.evenEmissivity;
    writeFree(units, unit, line);
  }
}

void write_wall_optics_file(fortio::Units& units, int unit, const WallOpticsFile& file) {
  write_title_record(units, unit, file.title);
  // The count is taken from the fluids, one per volume. The reader derives the number of
  // connection records from it, so pairs must hold n * (n - 1) / 2 entries; this function does not
  // check that.
  write_volume_count(units, unit, static_cast<int>(file.fluids.size()));
  for (int f : file.fluids) write_fluid_record(units, unit, f);
  for (const auto& c : file.pairs) write_connection_record(units, unit, c);
  for (const auto& w : file.walls) write_wall_optics(units, unit, w);
}

// The file does not state how many walls it has, so the caller must pass the number. Too small a
// count leaves the remaining walls unread without an error.
WallOpticsFile read_wall_optics_file(fortio::Units& units, int unit, int wallCount) {
  WallOpticsFile file;
  file.title = readTitle(units, unit);
  auto countLine = units.readFields(unit);
  countLine.skip(1);
  const int nv = countLine.readInt(4);
  // Checked before it drives the loops, since the number of connection records grows with its
  // square.
  if (nv < 1 || nv > gf::kMaxVolumes)
    badValue(units, unit, "volume count " + std::to_string(nv) + " outside 1.." + std::to_string(gf::kMaxVolumes));
  if (wallCount < 0 || wallCount > gf::kMaxWalls)
    badValue(units, unit, "wall count " + std::to_string(wallCount) + " outside 0.." + std::to_string(gf::kMaxWalls));
  for (int v = 0; v < nv; ++v) {
    auto line = units.readFields(unit);
    line.skip(1);
    file.fluids.push_back(line.readInt(4));
  }
  // One record for each unordered pair of volumes, in the order of connection_index: 4 volumes
  // give 6 records, and the pair (3, 4) is the last, at index 5.
  for (int p = 0; p < nv * (nv - 1) / 2; ++p) {
    auto line = units.readFields(unit);
    Connection c;
    c.distance = line.readReal(10, 2);
    c.area = line.readReal(10, 2);
    file.pairs.push_back(c);
  }
  file.walls.reserve(static_cast<std::size_t>(wallCount));
  for (int h = 0; h < wallCount; ++h) {
    // A fresh record for each wall, so values its kind does not store keep their defaults and
    // nothing carries over from the wall before.
    WallOptics w;
    w.wall = readWallRecord(units, unit);
    if (w.wall.imat == 1) {
      w.oddEmissivity = readF103(units, unit);
      w.oddAbsorptance = readF103(units, unit);
      w.evenEmissivity = readF103(units, unit);
      w.evenAbsorptance = readF103(units, unit);
      w.insulation = readF103(units, unit);
    } else if (w.wall.imat != 0) {
      w.typeValue = readF103(units, unit);
      w.insulation = readF103(units, unit);
      if (w.wall.imat != 10) {
        auto list = units.list(unit);
        w.oddEmissivity = list.readReal();
        w.evenEmissivity = list.readReal();
      }
    }
    file.walls.push_back(w);
  }
  return file;
}

// ------------------------------------------------------------------ 3.DAT
void write_wall_thermal(fortio::Units& units, int unit, const WallThermal& w) {
  writeWallRecord(units, unit, w.wall);
  // A wall of kind 0 consists of its wall record alone, and the reader leaves out the two integers
  // for it as well.
  if (w.wall.imat == 0) return;
  writeI5(units, unit, w.typeValue);
  writeI5(units, unit, w.insulation);
}

void write_wall_list_end(fortio::Units& units, int unit) {
  // Five values because readWallRecord reads the end line like any wall and takes five numbers
  // from it. It recognises the end by the negative kind in the first.
  const std::array<int, 5> end{gf::kWallListEnd, gf::kWallListEnd, gf::kWallListEnd, gf::kWallListEnd,
                               gf::kWallListEnd};
  writeIntLines(units, unit, end);
}

// No wall count is written; the end line alone tells the reader where the list stops.
void write_wall_thermal_file(fortio::Units& units, int unit, const WallThermalFile& file) {
  write_title_record(units, unit, file.title);
  for (const auto& w : file.walls) write_wall_thermal(units, unit, w);
  write_wall_list_end(units, unit);
}

WallThermalFile read_wall_thermal_file(fortio::Units& units, int unit) {
  WallThermalFile file;
  file.title = readTitle(units, unit);
  // One pass per wall and one for the end line.
  for (int pass = 0; pass <= gf::kMaxWalls; ++pass) {
    WallThermal w;
    w.wall = readWallRecord(units, unit);
    // Tested before the limit and the range checks: a list of exactly kMaxWalls walls is still
    // valid when its end line follows, and the end line's own values are not checked as a wall.
    if (w.wall.imat < 0) {
      // The end line ends the file: a wall after it would be lost unseen.
      const std::string end = where(units, unit);
      // Reads on to the end of the file. Lines of blanks, tabs or carriage returns are accepted;
      // anything else raises the error.
      while (const auto more = units.readRecord(unit))
        if (more->find_first_not_of(" \t\r") != std::string::npos)
          badValue(units, unit, "a wall record after the end of the wall list (" + end + ", kind " +
                                    std::to_string(w.wall.imat) + ")");
      return file;
    }
    if (pass == gf::kMaxWalls)
      badValue(units, unit, "more than " + std::to_string(gf::kMaxWalls) + " walls before the end line");
    check_wall_record(units, unit, w.wall);
    if (w.wall.imat > 0) {
      w.typeValue = readI5(units, unit);
      // The record number of the type value, stored now because the next read moves the position
      // on.
      w.typeLine = units.recordNumber(unit);
      w.insulation = readI5(units, unit);
      enginelib::in_range(w.insulation, 0, 1, where(units, unit) + ": moveable-insulation index");
    }
    file.walls.push_back(w);
  }
  return file;  // not reached: the last pass returns or throws
}

// ------------------------------------------------------------------ 4.DAT
void write_plane_echo_counts(fortio::Units& units, int unit, float planeCount, float volumeCount) {
  writeOne(units, unit, RecordWriter().f(planeCount, 10, 2).f(volumeCount, 10, 2));
}

// The shape code decides how many dimension records follow: two for shape 1, three for 2, six for
// 3, five for 4 and six for 5. read_plane_echo_file repeats the same tests, so a change here must
// be made there too.
void write_plane_echo(fortio::Units& units, int unit, const PlaneEcho& p) {
  writeOne(units, unit, RecordWriter().f(p.shape, 10, 2).f(p.oddVolume, 10, 2).f(p.evenVolume, 10, 2));
  auto f102 = [&](float v) { units.writeRecord(unit, fortio::formatF(v, 10, 2)); };
  f102(p.zenith);
  f102(p.azimuth);
  for (float v : p.origin) f102(v);
  f102(p.dimensions[0]);
  f102(p.dimensions[1]);
  const int shape = enginelib::to_int(p.shape, units.fileOf(unit).string() + ": shape code of a plane");
  if (shape >= 2) f102(p.dimensions[2]);
  if (shape >= 3) {
    f102(p.dimensions[3]);
    f102(p.dimensions[4]);
  }
  if (shape == 3 || shape == 5) f102(p.dimensions[5]);
  // The end mark of a plane. The reader insists on it to notice when the records have slipped out
  // of step.
  f102(3.0f);
}

void write_plane_echo_file(fortio::Units& units, int unit, const PlaneEchoFile& file) {
  write_plane_echo_counts(units, unit, file.planeCount, file.volumeCount);
  for (const auto& p : file.planes) write_plane_echo(units, unit, p);
}

// The two counts at the head are only stored. The number of planes read follows from the end of
// the file, not from planeCount.
PlaneEchoFile read_plane_echo_file(fortio::Units& units, int unit) {
  PlaneEchoFile file;
  {
    auto counts = units.readFields(unit);
    file.planeCount = counts.readReal(10, 2);
    file.volumeCount = counts.readReal(10, 2);
  }
  auto f102 = [&]() { return units.readFields(unit).readReal(10, 2); };
  // One pass per plane; 200 walls bound the planes a case can hold.
  for (int pass = 0; pass < gf::kMaxWalls; ++pass) {
    // The end of the file is accepted only here, between two planes, where it ends the list
    // normally.
    auto first = units.readRecord(unit);
    if (!first) return file;
    // Works on the text already taken by readRecord; another readFields call would move on to the
    // next record.
    fortio::FieldReader head(*first, where(units, unit));
    PlaneEcho p;
    p.shape = head.readReal(10, 2);
    p.oddVolume = head.readReal(10, 2);
    p.evenVolume = head.readReal(10, 2);
    // Checked on the shape's own record, before the records it decides on.
    const int shape = enginelib::to_int(p.shape, where(units, unit) + ": shape code");
    p.zenith = f102();
    p.azimuth = f102();
    for (float& v : p.origin) v = f102();
    p.dimensions[0] = f102();
    p.dimensions[1] = f102();
    if (shape >= 2) p.dimensions[2] = f102();
    if (shape >= 3) {
      p.dimensions[3] = f102();
      p.dimensions[4] = f102();
    }
    if (shape == 3 || shape == 5) p.dimensions[5] = f102();
    const float mark = f102();
    // 3.00 is exact in a float, so the direct comparison holds. A shape code that does not fit the
    // records written makes a wrong value land here.
    if (mark != 3.0f) badValue(units, unit, "plane " + std::to_string(pass + 1) + " does not end with 3.00");
    file.planes.push_back(p);
  }
  // Reached only after the full number of planes: the file must end at this point, and one more
  // record is an error.
  if (units.readRecord(unit)) badValue(units, unit, "more than " + std::to_string(gf::kMaxWalls) + " planes");
  return file;
}

// ------------------------------------------------------------ conveniences
GeometryFile load_geometry_file(EngineRun& run, int unit) {
  openWorkFile(run, unit, gf::kSurfaceFileName);
  // Created right after the file is opened, so the unit is closed on return and also when the
  // reader throws on a bad value. The other two loaders use the same order.
  fortio::ScopedClose closer(run.units, unit);
  return read_geometry_file(run.units, unit);
}

// wallCount must come from the same case as the file, since read_wall_optics_file relies on it to
// know where the walls stop.
WallOpticsFile load_wall_optics_file(EngineRun& run, int unit, int wallCount) {
  openWorkFile(run, unit, gf::kWallOpticsFileName);
  fortio::ScopedClose closer(run.units, unit);
  return read_wall_optics_file(run.units, unit, wallCount);
}

WallThermalFile load_wall_thermal_file(EngineRun& run, int unit) {
  openWorkFile(run, unit, gf::kWallThermalFileName);
  fortio::ScopedClose closer(run.units, unit);
  return read_wall_thermal_file(run.units, unit);
}

}  // namespace enginelib
