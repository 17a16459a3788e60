// The geometry files 1.DAT to 4.DAT that VASP writes into the case folder.
//
//   1.DAT  surfaces with their corners (global frame, feet)    -> VEZ
//   2.DAT  volumes, connections and wall optics               -> VITO
//   3.DAT  walls and their constructions                      -> VORN
//   4.DAT  echo of the plane input in metres and degrees      (no reader)
//
// All four are formatted text files. Walls are numbered h = 1, 2, ... in
// VASP's order (one per plane; a plane of shape 3 gives the wall with its
// opening and then the window); wall h owns surface 2h-1 (its odd side) and
// surface 2h (its even side). 1.DAT lists surfaces in that order, 2.DAT and
// 3.DAT list walls in the same order.
//
// Record layouts (Fw.d, Iw, A10 fixed columns; "free" is one list-directed
// line, integers without a point):
//
// 1.DAT  title                A10
//        NS, NOPTS(1..NS)     16I5, continued 16 values a line
//        per surface i:  GSKY(i)       F7.2 (first field of 9F7.2)
//                        IVOL(i)       I5   (first field of 16I5)
//                        corners       9F7.2, X Y Z per corner, three corners a line
// 2.DAT  title                A10
//        NV                   1X,I4
//        IFLUID(v), v=1..NV   1X,I4 each
//        per pair i<j in the order (1,2),(1,3)..(1,NV),(2,3)..: distance ft, area ft2   2F10.2
//        per wall:  IMAT IWITP WDTH HGHT TILT      free
//                   IMAT 0:  nothing more
//                   IMAT 1:  odd emissivity, odd absorptance, even emissivity,
//                            even absorptance, insulation index    F10.3 each line
//                   other:   type value, insulation index          F10.3 each line
//                            then, for IMAT 2..4 and 6 (and, as the reader
//                            expects, every IMAT but 0, 1 and 10):
//                            odd emissivity, even emissivity       free
// 3.DAT  title                A10
//        per wall:  IMAT IWITP WDTH HGHT TILT      free
//                   IMAT 0:  nothing more
//                   other:   type value (wall type or panes)       I5
//                            insulation index                      I5
//        end line: five values -3                 16I5
// 4.DAT  plane count, volume count (as read)      3F10.2 (two values)
//        per plane: shape code, odd volume, even volume   3F10.2
//                   zenith; azimuth; origin X; Y; Z; A; B      F10.2 each line
//                   C (shape >= 2); D, E (shape >= 3); F (shape 3 and 5)
//                   the constant 3.00                          F10.2
//
// Readers take fixed-column records column by column (so adjacent fields
// such as "-123.45-234.56" read correctly) and free records with the
// list-directed reader. Every bad record or count beyond a table throws
// fortio::Error naming the file and its record, which runEngine reports as an
// input error. A writer writes a value too wide for its field as asterisks
// (fortio's rule); VASP checks its corners before writing (see
// corner_fits_field).
#pragma once

#include "enginelib/fortio.h"
#include "enginelib/run.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace enginelib {

namespace geometry_files {
inline constexpr std::string_view kSurfaceFileName = "1.DAT";
inline constexpr std::string_view kWallOpticsFileName = "2.DAT";
inline constexpr std::string_view kWallThermalFileName = "3.DAT";
inline constexpr std::string_view kPlaneEchoFileName = "4.DAT";

inline constexpr int kMaxVolumes = 9;
inline constexpr int kMaxSurfaces = 400;
inline constexpr int kMaxWalls = 200;
inline constexpr int kMaxCorners = 10;
inline constexpr int kTitleWidth = 10;
inline constexpr int kWallListEnd = -3;  // the IMAT of 3.DAT's end line
}  // namespace geometry_files

// Whether the type code IMAT carries the two-emissivity record in 2.DAT as
// VASP writes it (glass of 2 to 4 panes, window of the window library).
bool wall_type_has_emissivity_record(int imat);

// Whether a corner coordinate (feet) can be written in F7.2 and read back:
// rounded to two decimals it fits seven columns (-999.99 .. 9999.99).
bool corner_fits_field(float value);
inline constexpr double kCornerFieldLowFt = -999.99;
inline constexpr double kCornerFieldHighFt = 9999.99;

// ------------------------------------------------------------------ 1.DAT
struct GeometrySurface {
  float skyFactor = 0.0f;  // GSKY: sky view factor of the side, 0..1
  int volume = 0;          // IVOL: 1..9 a volume, 0 outdoors, -1 ground
  int cornerCount = 0;     // NOPTS: 1..10
  // corners[c] = {X, Y, Z} of corner c+1, global frame, feet; entries from
  // cornerCount on are unused (0).
  std::array<std::array<float, 3>, geometry_files::kMaxCorners> corners{};
};

struct GeometryFile {
  std::string title;                      // 10 characters
  std::vector<GeometrySurface> surfaces;  // surface i+1 at index i; at most 400
};

// Writes the records after the title: the surface list, then per surface
// its sky factor, volume and corners.
void write_geometry_surfaces(fortio::Units& units, int unit, std::span<const GeometrySurface> surfaces);
// The whole file: title, then write_geometry_surfaces.
void write_geometry_file(fortio::Units& units, int unit, const GeometryFile& file);
// Reads the whole file from the unit's current position (the caller opened
// it). A surface count above 400 or below 0, or a corner count outside
// 1..10, throws fortio::Error naming the file and record.
GeometryFile read_geometry_file(fortio::Units& units, int unit);

// ------------------------------------------------------ records of 2.DAT, 3.DAT
// The free-format wall record that heads each wall in 2.DAT and 3.DAT.
struct WallRecord {
  int imat = 0;           // type code: 0 screen, 1 opaque, 2..4 glass panes, 6 library window
  int windowType = 0;     // IWITP: window (glass) type number, 0 when none
  float width = 0.0f;     // WDTH, feet (shape_dimensions)
  float height = 0.0f;    // HGHT, feet
  float tilt = 0.0f;      // TILT, radians (zenith / 180 x 3.14159)
};

// ------------------------------------------------------------------ 2.DAT
struct Connection {
  float distance = 0.0f;  // feet; 0 when the volumes are not connected
  float area = 0.0f;      // square feet
};

struct WallOptics {
  WallRecord wall;
  // IMAT 1: all four; IMAT 2..4 and 6: the two emissivities (0 for type 6);
  // fractions.
  float oddEmissivity = 0.0f;
  float oddAbsorptance = 0.0f;
  float evenEmissivity = 0.0f;
  float evenAbsorptance = 0.0f;
  float typeValue = 0.0f;   // IMAT other than 0 and 1: second type value (panes for 2..4)
  float insulation = 0.0f;  // IMAT other than 0: moveable-insulation index, 0 or 1
};

struct WallOpticsFile {
  std::string title;             // 10 characters
  std::vector<int> fluids;       // IFLUID(v) at index v-1: 1 air, 2 water, 3 rocks; size NV
  std::vector<Connection> pairs; // NV(NV-1)/2 pairs, at connection_index(i, j, NV)
  std::vector<WallOptics> walls; // wall h at index h-1
};

// Index into WallOpticsFile::pairs of the pair of volumes i < j (1-based,
// j <= volumeCount) in the order (1,2), (1,3), ..., (2,3), ...
int connection_index(int i, int j, int volumeCount);

// Record writers in the order VASP writes them.
void write_volume_count(fortio::Units& units, int unit, int volumeCount);  // 1X,I4
void write_fluid_record(fortio::Units& units, int unit, int fluid);        // 1X,I4
void write_connection_record(fortio::Units& units, int unit, const Connection& c);  // 2F10.2
// The wall record, then the lines its IMAT calls for (above).
void write_wall_optics(fortio::Units& units, int unit, const WallOptics& wall);
// The whole file (title and all records).
void write_wall_optics_file(fortio::Units& units, int unit, const WallOpticsFile& file);
// Reads the whole file from the unit's current position: title, volume
// count (1..9), fluid codes, the pair records, then `wallCount` wall groups
// (VITO takes it as half the surface count). IMAT 10 reads two lines without
// the emissivity record; every IMAT but 0, 1 and 10 reads two lines and the
// emissivity record.
WallOpticsFile read_wall_optics_file(fortio::Units& units, int unit, int wallCount);

// ------------------------------------------------------------------ 3.DAT
struct WallThermal {
  WallRecord wall;
  int typeValue = 0;   // IMAT 1: wall type number in DAT2.DAT; others: panes (type value without fraction)
  int insulation = 0;  // moveable-insulation index, 0 or 1
  long typeLine = 0;   // the record the type value was read from (IMAT above 0)
};

struct WallThermalFile {
  std::string title;               // 10 characters
  std::vector<WallThermal> walls;  // wall h at index h-1, the end line not included
};

// The wall record, then (IMAT other than 0) the two I5 lines.
void write_wall_thermal(fortio::Units& units, int unit, const WallThermal& wall);
// The end line: five values -3 in 16I5.
void write_wall_list_end(fortio::Units& units, int unit);
// The whole file: title, walls, end line.
void write_wall_thermal_file(fortio::Units& units, int unit, const WallThermalFile& file);
// Reads from the unit's current position: title, then wall records until
// one whose IMAT is negative (the end line). After IMAT > 0 the two I5
// lines are read. More than 200 walls, the file's end before the end line,
// a record after it, or a value outside its range (a window type 0 to 40,
// width and height 0 to the span of 1.DAT's corners, a tilt of -pi to pi, a
// moveable-insulation index 0 or 1) throws fortio::Error naming the file and
// record.
WallThermalFile read_wall_thermal_file(fortio::Units& units, int unit);

// ------------------------------------------------------------------ 4.DAT
struct PlaneEcho {
  float shape = 0.0f;       // shape code as read
  float oddVolume = 0.0f;   // as read
  float evenVolume = 0.0f;
  float zenith = 0.0f;      // degrees
  float azimuth = 0.0f;     // degrees
  std::array<float, 3> origin{};      // X, Y, Z, metres
  std::array<float, 6> dimensions{};  // A..F, metres; the unwritten ones read back as 0
};

struct PlaneEchoFile {
  float planeCount = 0.0f;   // as read from line 2 of DAT1.DAT
  float volumeCount = 0.0f;
  std::vector<PlaneEcho> planes;
};

void write_plane_echo_counts(fortio::Units& units, int unit, float planeCount, float volumeCount);
// One plane: the lines of its shape code (whole part), ending with 3.00.
void write_plane_echo(fortio::Units& units, int unit, const PlaneEcho& plane);
void write_plane_echo_file(fortio::Units& units, int unit, const PlaneEchoFile& file);
// Reads the counts and then planes until the end of the file.
PlaneEchoFile read_plane_echo_file(fortio::Units& units, int unit);

// ----------------------------------------------------------- common pieces
// The title record (A10) that starts 1.DAT, 2.DAT and 3.DAT.
void write_title_record(fortio::Units& units, int unit, std::string_view title);

// Convenience for the reading engines: opens the file of the work folder on
// `unit` (status unknown: a missing file reads as empty, so the first read
// is an input error naming it), reads it whole and closes the unit.
GeometryFile load_geometry_file(EngineRun& run, int unit);
WallOpticsFile load_wall_optics_file(EngineRun& run, int unit, int wallCount);
WallThermalFile load_wall_thermal_file(EngineRun& run, int unit);

}  // namespace enginelib
