// Reading the room of a case from Comfort.GGG and the hours of Comfort.DDD.
#include "maps/room.h"

#include "enginelib/fortio.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <limits>

namespace maps {

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kUnit = 12;

std::string lineOf(const fortio::Units& units, const fs::path& path) {
  return path.string() + ", line " + std::to_string(units.recordNumber(kUnit));
}

}  // namespace

// Reads in file order: title, header values, surfaces, day count. The first failure sets `stop`
// and `detail`, and what was read before it stays in `room`, so a caller must look at `stop`
// before relying on the room being complete.
RoomFileRead read_room_file(const fs::path& file, int maxSurfaces, int maxCorners) {
  RoomFileRead r;
  // Comfort.GGG and Comfort.DDD are replaced together: a replacement that a
  // killed Comfort left half done is completed before either is read.
  std::string unfinished;
  if (!platform::finishReplaceTogether(file, &unfinished)) {
    r.path = file;
    r.stop = RoomFileRead::Stop::Open;
    r.detail = unfinished;
    return r;
  }
  // When nothing is resolved the path as given is kept, so the open below reports the failure
  // under that name.
  r.path = platform::resolve(file).value_or(file);
  RoomModel& room = r.room;
  // Starting from reversed extremes lets the first corner set both bounds. lowest() is needed for
  // the maximum, because min() of a double is a tiny positive number and would hide negative
  // coordinates.
  room.room_min.fill(std::numeric_limits<double>::max());
  room.room_max.fill(std::numeric_limits<double>::lowest());
  fortio::Units units;
  try {
    units.open(kUnit, r.path, fortio::Status::Old);
  } catch (const fortio::Error& e) {
    r.stop = RoomFileRead::Stop::Open;
    r.detail = e.what();
    return r;
  }
  int surfaceCount = 0;
  try {
    const auto title = units.readRecord(kUnit);
    // Thrown here so that an empty file ends in the same handler as a damaged header.
    if (!title) throw fortio::Error(fortio::Error::Kind::EndOfFile, r.path.string() + ": the file is empty");
    room.case_title = *title;
    auto list = units.list(kUnit);
    room.comfort_volume = list.readInt();
    // The file gives degrees and the model keeps radians: 90 becomes about 1.5708.
    room.building_rotation = list.readDouble() * kPi / 180.0;
    surfaceCount = list.readInt();
  } catch (const fortio::Error& e) {
    r.stop = RoomFileRead::Stop::Header;
    r.detail = e.what();
    return r;
  }
  // A negative count takes this stop too. Zero is accepted and goes straight on to the day count.
  if (surfaceCount < 0 || surfaceCount > maxSurfaces) {
    r.stop = RoomFileRead::Stop::TooManySurfaces;
    r.detail = lineOf(units, r.path) + ": " + std::to_string(surfaceCount) + " surfaces; at most " +
               std::to_string(maxSurfaces) + " are allowed";
    return r;
  }
  for (int s = 1; s <= surfaceCount; ++s) {
    RoomSurface surface;
    surface.min.fill(std::numeric_limits<double>::max());
    surface.max.fill(std::numeric_limits<double>::lowest());
    // The surface's record has not been read yet, so its line is one past the last record read.
    surface.line = units.recordNumber(kUnit) + 1;
    try {
      auto list = units.list(kUnit);
      surface.adjacent_volume = list.readInt();
      surface.kind = list.readInt();
      surface.absorptivity = list.readDouble();
      surface.emissivity = list.readDouble();
      surface.corner_count = list.readInt();
      // Checked before any corner is read, so a bad count cannot drive the loop below. Leaving
      // here skips the push_back, and `surfaces` holds only surfaces read in full.
      if (surface.corner_count < 0 || surface.corner_count > maxCorners) {
        r.stop = RoomFileRead::Stop::TooManyCorners;
        r.stop_surface = s;
        r.detail = lineOf(units, r.path) + ": surface " + std::to_string(s) + " has " +
                   std::to_string(surface.corner_count) + " corners; at most " + std::to_string(maxCorners) +
                   " are allowed";
        break;
      }
      // Corners are not stored; only the range on each axis is kept. Corners with x = 0, 4, 4, 0
      // leave min 0 and max 4, and the same values widen the room's box.
      for (int c = 0; c < surface.corner_count; ++c)
        for (int a = 0; a < 3; ++a) {
          const double v = list.readDouble();
          surface.min[a] = std::min(surface.min[a], v);
          surface.max[a] = std::max(surface.max[a], v);
          room.room_min[a] = std::min(room.room_min[a], v);
          room.room_max[a] = std::max(room.room_max[a], v);
        }
    } catch (const fortio::Error& e) {
      r.stop = RoomFileRead::Stop::Surface;
      r.stop_surface = s;
      r.detail = e.what();
      break;
    }
    room.surfaces.push_back(surface);
  }
  // The day count follows the last surface, so it can be found only when all surfaces were read.
  if (r.stop == RoomFileRead::Stop::None) {
    try {
      room.day_count = units.list(kUnit).readInt();
    } catch (const fortio::Error& e) {
      r.stop = RoomFileRead::Stop::DayCount;
      r.detail = e.what();
    }
  }
  // Also reached after a stop at a surface or the day count, unlike the earlier stops, which
  // return without extents.
  set_room_extents(room);
  return r;
}

// An axis is flat when min and max are exactly equal. The first flat axis gives the code: 1 to 3
// for x, y, z, or 4 to 6 when the surface lies on the room's minimum, so a surface at the lowest z
// gets 6. flat_axes counts them all, letting the caller tell a proper rectangle (1) from a solid
// box (0) or a line (2).
FacingFound find_facing(const Vec3& min, const Vec3& max, const Vec3& roomMin) {
  FacingFound f;
  for (int a = 0; a < 3; ++a) {
    if (min[a] != max[a]) continue;
    ++f.flat_axes;
    if (f.code == kFacingNone) f.code = min[a] == roomMin[a] ? a + 4 : a + 1;
  }
  return f;
}

// Turns a code from find_facing() into a unit normal: code 5 gives index 1 and -1, pointing along
// negative y. Codes outside 1 to 6 leave a zero normal. The box is moved by roomMin on each call,
// so call it once per surface, after find_facing() has compared the unmoved coordinates.
void place_surface(RoomSurface& s, int code, const Vec3& roomMin) {
  s.facing = code;
  s.normal = {0, 0, 0};
  if (code >= 1 && code <= 6) s.normal[static_cast<std::size_t>((code - 1) % 3)] = code <= 3 ? 1.0 : -1.0;
  for (std::size_t a = 0; a < 3; ++a) {
    s.min[a] -= roomMin[a];
    s.max[a] -= roomMin[a];
  }
}

// A surface with at least kMinHoleCorners corners is taken to have a hole filled by the next
// surface in the list, so order matters. Parents are 1-based and 0 means none: if surfaces[2] has
// the hole, surfaces[3] gets parent 3. After a window the parent stays 0 and the window's index is
// returned instead.
std::vector<int> assign_openings(std::vector<RoomSurface>& surfaces) {
  std::vector<int> windowsAroundHoles;
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    surfaces[i].parent = 0;
    if (i == 0 || surfaces[i - 1].corner_count < kMinHoleCorners) continue;
    if (surfaces[i - 1].kind == kWindowKind)
      windowsAroundHoles.push_back(static_cast<int>(i));  // 1-based index of the window
    else
      surfaces[i].parent = static_cast<int>(i);
  }
  return windowsAroundHoles;
}

void set_room_extents(RoomModel& room) {
  room.room_length = room.room_max[0] - room.room_min[0];
  room.room_width = room.room_max[1] - room.room_min[1];
  room.room_height = room.room_max[2] - room.room_min[2];
  // Strictly greater, so a square room is not rotated.
  room.map_rotated = room.room_length > room.room_width;
}

// ---- Comfort.DDD ------------------------------------------------------------------

bool ComfortHourFile::open(const fs::path& file, int surfaceCount, std::string* error) {
  close();
  path_ = platform::resolve(file).value_or(file);
  // The count fixes the record length used by read(), so it must be the one the file was written
  // with.
  surfaces_ = surfaceCount;
  in_.open(path_, std::ios::binary);
  if (!in_.is_open()) {
    if (error) *error = path_.string() + ": cannot be opened";
    return false;
  }
  return true;
}

void ComfortHourFile::close() {
  if (in_.is_open()) in_.close();
  // Drops an end-of-file or failure state left by the last read.
  in_.clear();
}

std::optional<comfort::ComfortHourRecord> ComfortHourFile::read(long record, std::string* error) {
  const int length = comfort::comfort_record_length(surfaces_);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  const auto where = path_.string() + ", record " + std::to_string(record);
  if (record < 1 || !in_.is_open()) {
    if (error) *error = where + ": no such record";
    return std::nullopt;
  }
  in_.clear();
  // Records have a fixed length and count from 1, so they can be read in any order: with a length
  // of 200, record 3 starts at byte 400. The clear() before it matters because seekg() does
  // nothing on a failed stream.
  in_.seekg(static_cast<std::streamoff>(record - 1) * length);
  in_.read(bytes.data(), length);
  // A last record that was cut short is refused as well.
  if (in_.gcount() != length) {
    in_.clear();
    if (error) *error = where + ": beyond the end of the file";
    return std::nullopt;
  }
  return comfort::decode_comfort_record(bytes, surfaces_, where);
}

std::optional<std::array<int, 2>> ComfortHourFile::day_date(int day, std::string* error) {
  const auto r = read(comfort::comfort_record_number(day, 1), error);
  if (!r) return std::nullopt;
  return std::array<int, 2>{r->month, r->day_of_month};
}

}  // namespace maps
