// The comfort files of a case as the Comfort program and the two viewers
// use them: the surfaces of the text comfort file Comfort.GGG with their net
// areas, and the direct-access comfort file Comfort.DDD.
//
// Comfort.DDD holds one fixed-length record per simulated hour, no header;
// record r occupies bytes (r - 1) * L to r * L - 1, L = 46 + 24 * surfaces.
// The record of day d (1 = first simulated day) and hour h is
// (d - 1) * 24 + h. Items are little-endian and packed without padding:
//   0   month, day of month, hour 1..24          three 16-bit integers
//   6   air-node temperature of the comfort volume (degrees C)   binary64
//   14  the hour's direct solar radiation (W/m2)                 binary64
//   22  unit vector towards the sun, x, y, z (z up; all 0 at night)
//   46  per surface s = 1..n in the order of Comfort.GGG, 24 bytes each:
//       short-wave radiation (W per m2 of the surface's net area), surface
//       temperature (degrees C), the insolation engine's direct
//       transmittance of the surface for the hour
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fortio {
class Units;
}

namespace comfort {

inline constexpr std::string_view kComfortDirectFileName = "Comfort.DDD";

// What the comfort tables hold.
inline constexpr int kMaxSurfaces = 36;
inline constexpr int kMaxCorners = 16;

inline constexpr int kHoursPerDay = 24;
inline constexpr int kRecordHeadBytes = 46;
inline constexpr int kRecordSurfaceBytes = 24;

// Bytes of one Comfort.DDD record for a comfort file of `surfaceCount` surfaces.
constexpr int comfort_record_length(int surfaceCount) {
  return kRecordHeadBytes + kRecordSurfaceBytes * surfaceCount;
}
// Record number (from 1) of hour `hour` (1..24) of simulated day `day` (1..).
constexpr long comfort_record_number(int day, int hour) {
  return static_cast<long>(day - 1) * kHoursPerDay + hour;
}

struct SurfaceHour {
  double surface_radiation = 0.0;  // W/m2 in Comfort.DDD, W in Comfort.GGG
  double surface_temperature = 0.0;
  double direct_transmittance = 0.0;
};

struct ComfortHourRecord {
  std::int16_t month = 0;
  std::int16_t day_of_month = 0;
  std::int16_t hour_of_day = 0;
  double air_temperature = 0.0;
  double direct_radiation = 0.0;
  std::array<double, 3> sun_direction{};
  std::vector<SurfaceHour> surfaces;
};

// The record's bytes, comfort_record_length(surfaces) long.
std::string encode_comfort_record(const ComfortHourRecord& record);
// Takes a record of `surfaceCount` surfaces apart; a record shorter than
// that throws fortio::Error naming `where`.
ComfortHourRecord decode_comfort_record(std::string_view bytes, int surfaceCount, const std::string& where);

// ---- Surfaces and their net areas -------------------------------------------------

using Corner = std::array<float, 3>;  // x, y, z in metres

// Axis-aligned box around a surface's corners. Without corners lo is above hi.
struct SurfaceBox {
  Corner lo{};
  Corner hi{};
};
SurfaceBox corner_box(std::span<const Corner> corners);

// The area of a surface lying in a plane parallel to two axes, from its box:
// with extents dx, dy, dz, dy * dz when dx <= 0, else dx * dz when dy <= 0,
// else dx * dy. A box without corners has area 0.
float box_area(const SurfaceBox& box);

struct ComfortSurface {
  float adjacent_volume = 0.0f;  // volume on the other side, 0 outdoors
  float surface_kind = 0.0f;     // 6 a window
  float absorptivity = 0.0f;
  float emissivity = 0.0f;
  int corner_count = 0;
  SurfaceBox box;
  float surface_area = 0.0f;  // net area, m2
  int parent = 0;             // 1-based index of the surface this one is an opening in; 0 none
};

inline constexpr float kWindowKind = 6.0f;
// A surface with at least this many corners can hold an opening.
inline constexpr int kMinParentCorners = 5;
// An opening has at most this many corners.
inline constexpr int kMaxOpeningCorners = 4;

// Gives every surface its gross area and takes each opening's area off the
// surface it lies in: a window of at most 4 corners directly after a surface
// of at least 5 corners is an opening in that surface (only the preceding
// surface is ever a parent, and the first surface never is an opening).
void apply_openings(std::vector<ComfortSurface>& surfaces);

// Radiation in W turned into W/m2 of a net area; a surface without area
// (degenerate, or covered by its openings) gets 0.
double radiation_per_area(double watts, float netAreaM2);

// ---- Comfort.GGG, read back ------------------------------------------------

struct ComfortGeometry {
  int comfort_volume = 0;
  float building_rotation = 0.0f;  // degrees
  std::vector<ComfortSurface> surfaces;
  int day_count = 0;
};

// Reads the title, header, surfaces and day count of the comfort file open
// on `unit` and computes the net areas. A comfort file with more surfaces
// or corners than the tables hold, or a negative count, throws
// fortio::Error (BadValue) naming file and line; so do malformed lines.
ComfortGeometry read_comfort_geometry(fortio::Units& units, int unit);

// Reads the next hourly line of the comfort file (one free-format read,
// which may run over several lines); false at the end of the file or at a
// line that cannot be read, whose values are then not used.
bool read_comfort_hour(fortio::Units& units, int unit, int surfaceCount, ComfortHourRecord& record);

}  // namespace comfort
