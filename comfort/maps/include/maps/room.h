// The room of a case as the two map programs (comfort and daylight) read it
// from the case's comfort files: the surfaces of the comfort volume from
// Comfort.GGG, each kept as the axis-parallel box of its corners with its
// facing, normal and the surface it is an opening in, the room's extents,
// and the hour records of Comfort.DDD.
//
// Both programs accept only box-shaped rooms whose surfaces lie in planes
// parallel to the coordinate planes. Each program words and orders its own
// checks, so the reading below reports what it found (where a read stopped,
// which surfaces break which rule) and leaves the messages to the program.
#pragma once

#include "comfort/comfort_file.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace maps {

using Vec3 = std::array<double, 3>;

// Facing codes: the axis the surface is perpendicular to, plus 3 when it
// lies in the room's lowest plane of that axis (its outward normal points to
// the negative side).
enum Facing : int { kFacingNone = 0, kPlusX = 1, kPlusY = 2, kUp = 3, kMinusX = 4, kMinusY = 5, kDown = 6 };

inline constexpr int kWindowKind = 6;
// A surface directly after one of at least this many corners is an opening in it.
inline constexpr int kMinHoleCorners = 6;

struct RoomSurface {
  int adjacent_volume = 0;  // volume on the other side, 0 outdoors
  int kind = 0;             // 6 a window
  double absorptivity = 0;
  double emissivity = 0;
  int corner_count = 0;
  int line = 0;       // the line of Comfort.GGG on which the surface's record begins
  Vec3 min{}, max{};  // box of the corners; shifted so the room's lowest corner is the origin
  Vec3 normal{};      // outward unit normal, +1 or -1 on the facing axis
  int facing = kFacingNone;
  int parent = 0;  // 1-based index of the surface this one is an opening in; 0 none
};

struct RoomModel {
  std::string case_title;        // first line of Comfort.GGG (its bytes, trailing blanks kept)
  int comfort_volume = 0;
  double building_rotation = 0;  // radians
  std::vector<RoomSurface> surfaces;
  int day_count = 0;
  Vec3 room_min{}, room_max{};  // over all corners, before the shift
  double room_length = 0, room_width = 0, room_height = 0;  // extents in x, y, z
  bool map_rotated = false;     // x extent above y extent: x runs across the map
};

// ---- Reading Comfort.GGG --------------------------------------------------------

// What the reading of Comfort.GGG found.
struct RoomFileRead {
  enum class Stop {
    None,          // read to the end
    Open,          // the file cannot be opened
    Header,        // the title or header line does not read
    TooManySurfaces,
    Surface,       // the line or corners of surface `stop_surface` do not read
    TooManyCorners,
    DayCount,      // the day count does not read
  };
  Stop stop = Stop::None;
  int stop_surface = 0;   // 1-based surface where a Surface or TooManyCorners stop happened
  std::string detail;     // what was wrong, with file and line
  std::filesystem::path path;  // the file read (as found on disk)
  RoomModel room;         // title, header, the surfaces read before any stop (unshifted), day count
};

// Reads the title, the header (comfort volume, rotation in degrees turned
// into radians, surface count), every surface (adjacent volume, kind,
// absorptivity, emissivity, corner count, corners; the box of the corners)
// and the day count of `file` (found without regard to letter case). A
// surface count above maxSurfaces or below 0, or a corner count above
// maxCorners or below 0, stops the reading before anything of it is kept.
// Room extents are taken from the surfaces read. A replacement of the pair
// Comfort.GGG and Comfort.DDD that a killed Comfort left half done is
// completed first (platform::finishReplaceTogether); when it cannot be, the
// file is not opened (Stop::Open, the reason in `detail`).
RoomFileRead read_room_file(const std::filesystem::path& file, int maxSurfaces, int maxCorners);

// The facing of a surface from its unshifted box and the room's lowest
// corner: the first axis on which the box is flat gives the code. Also how
// many axes are flat (1 is the only valid count).
struct FacingFound {
  int code = kFacingNone;
  int flat_axes = 0;
};
FacingFound find_facing(const Vec3& min, const Vec3& max, const Vec3& roomMin);

// Gives a surface its facing code and normal and shifts its box so that the
// room's lowest corner becomes the origin.
void place_surface(RoomSurface& s, int code, const Vec3& roomMin);

// The opening rule: a surface directly after one of at least 6 corners is
// an opening in it, unless that surface is a window (a window around a
// hole), which gives no parent. Sets every `parent` and returns the 1-based
// indexes of the windows that had a surface after them.
std::vector<int> assign_openings(std::vector<RoomSurface>& surfaces);

// Room extents from room_min / room_max, and the map orientation.
void set_room_extents(RoomModel& room);

// ---- Comfort.DDD ------------------------------------------------------------------

// Comfort.DDD kept open for direct access: one record per simulated hour.
class ComfortHourFile {
 public:
  // Opens `file` (found without regard to letter case) for records of
  // `surfaceCount` surfaces. False, with the reason in *error, when it
  // cannot be opened.
  bool open(const std::filesystem::path& file, int surfaceCount, std::string* error = nullptr);
  bool is_open() const { return in_.is_open(); }
  void close();
  const std::filesystem::path& path() const { return path_; }
  int surface_count() const { return surfaces_; }
  // Record `record` (from 1); nothing, with the reason in *error, when the
  // file holds no such whole record.
  std::optional<comfort::ComfortHourRecord> read(long record, std::string* error = nullptr);
  // The month and day of month of the first hour of simulated day `day`.
  std::optional<std::array<int, 2>> day_date(int day, std::string* error = nullptr);

 private:
  std::ifstream in_;
  std::filesystem::path path_;
  int surfaces_ = 0;
};

}  // namespace maps
