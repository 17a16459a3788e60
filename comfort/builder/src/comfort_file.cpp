// Comfort.DDD records, the net areas of the comfort surfaces and the reading
// of Comfort.GGG.
#include "comfort/comfort_file.h"

#include "enginelib/binrec.h"
#include "enginelib/fortio.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace comfort {

namespace {

using fortio::Error;

// The record number is asked for at the time of the call, so the text names the record the unit
// stands at when a check fails.
std::string where(const fortio::Units& units, int unit) {
  return units.fileOf(unit).string() + ", line " + std::to_string(units.recordNumber(unit));
}

// Never returns: code after a count check in read_comfort_geometry may rely on the count being in
// range.
[[noreturn]] void badCount(const fortio::Units& units, int unit, const std::string& what) {
  throw Error(Error::Kind::BadValue, where(units, unit) + ": " + what);
}

// The hour records keep month, day and hour in 16 bits. A value of 40000 would change in the cast,
// so read_comfort_hour tests the 32-bit values first.
bool fitsInt16(std::int32_t v) {
  return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

// The field order and widths must stay those of decode_comfort_record. The 5 stands for air
// temperature, direct radiation and the three sun components, so two surfaces give 6 + (5 + 6) * 8
// = 94 bytes.
std::string encode_comfort_record(const ComfortHourRecord& record) {
  // The items laid side by side as RecordBuilder lays them (little-endian,
  // no gaps), into a record sized once.
  std::string bytes(3 * sizeof(std::int16_t) + (5 + 3 * record.surfaces.size()) * sizeof(double), '\0');
  char* p = bytes.data();
  // The type of the field decides how many bytes are written, so changing a field's type moves
  // everything after it. Copying bytes also allows the doubles, which start at offset 6, to lie
  // unaligned.
  const auto put = [&p](const auto value) {
    std::memcpy(p, &value, sizeof value);
    p += sizeof value;
  };
  put(record.month);
  put(record.day_of_month);
  put(record.hour_of_day);
  put(record.air_temperature);
  put(record.direct_radiation);
  for (double c : record.sun_direction) put(c);
  for (const SurfaceHour& s : record.surfaces) {
    put(s.surface_radiation);
    put(s.surface_temperature);
    put(s.direct_transmittance);
  }
  return bytes;
}

// The record does not carry its number of surfaces, so the caller must pass the count it was
// encoded with. A negative count is taken as 0.
ComfortHourRecord decode_comfort_record(std::string_view bytes, int surfaceCount, const std::string& where) {
  fortio::RecordParser p(bytes, where);
  ComfortHourRecord r;
  r.month = p.i2();
  r.day_of_month = p.i2();
  r.hour_of_day = p.i2();
  r.air_temperature = p.r8();
  r.direct_radiation = p.r8();
  for (double& c : r.sun_direction) c = p.r8();
  r.surfaces.resize(static_cast<std::size_t>(std::max(surfaceCount, 0)));
  for (SurfaceHour& s : r.surfaces) {
    s.surface_radiation = p.r8();
    s.surface_temperature = p.r8();
    s.direct_transmittance = p.r8();
  }
  return r;
}

// The box starts inside out, so the first corner sets both ends on each axis. Without corners it
// stays inside out, which box_area recognises by lo > hi.
SurfaceBox corner_box(std::span<const Corner> corners) {
  SurfaceBox box;
  box.lo.fill(std::numeric_limits<float>::max());
  box.hi.fill(std::numeric_limits<float>::lowest());
  for (const Corner& c : corners)
    for (std::size_t a = 0; a < 3; ++a) {
      box.lo[a] = std::min(box.lo[a], c[a]);
      box.hi[a] = std::max(box.hi[a], c[a]);
    }
  return box;
}

// Drops an axis without extent and multiplies the other two: dx = 0, dy = 4, dz = 2.5 gives 10. A
// box flat along x and y both has area 0.
float box_area(const SurfaceBox& box) {
  if (box.lo[0] > box.hi[0]) return 0.0f;  // no corners
  const float dx = box.hi[0] - box.lo[0];
  const float dy = box.hi[1] - box.lo[1];
  const float dz = box.hi[2] - box.lo[2];
  // The two axes along which the surface spreads.
  if (dx <= 0.0f) return dy * dz;
  if (dy <= 0.0f) return dx * dz;
  return dx * dy;
}

// One pass in file order: an opening belongs to the surface directly before it, whose own area was
// set one step earlier. A wall of 12 m2 followed by a window of 2 m2 ends at 10 m2, and the window
// keeps its 2. Parent 0 means none.
void apply_openings(std::vector<ComfortSurface>& surfaces) {
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    ComfortSurface& s = surfaces[i];
    s.surface_area = box_area(s.box);
    s.parent = 0;
    if (i == 0) continue;
    ComfortSurface& before = surfaces[i - 1];
    if (s.surface_kind == kWindowKind && s.corner_count <= kMaxOpeningCorners &&
        before.corner_count >= kMinParentCorners) {
      s.parent = static_cast<int>(i);  // 1-based index of the preceding surface
      before.surface_area -= s.surface_area;
    }
  }
}

// The negated test also catches NaN, so a zero, negative or NaN area gives 0 instead of a
// division. 500 W on 10 m2 gives 50.
double radiation_per_area(double watts, float netAreaM2) {
  if (!(netAreaM2 > 0.0f)) return 0.0;
  return watts / static_cast<double>(netAreaM2);
}

// Reads in file order: a first record tested just for its presence, the header values, the
// surfaces and the day count. The unit is then left where read_comfort_hour goes on, so the
// geometry must be read first.
ComfortGeometry read_comfort_geometry(fortio::Units& units, int unit) {
  ComfortGeometry g;
  if (!units.readRecord(unit))
    throw Error(Error::Kind::EndOfFile, units.fileOf(unit).string() + ": the comfort file is empty");
  int surfaceCount = 0;
  {
    auto list = units.list(unit);
    g.comfort_volume = list.readInt();
    g.building_rotation = list.readReal();
    surfaceCount = list.readInt();
  }
  // Tested before the resize, where a negative count would turn into a huge unsigned size.
  if (surfaceCount < 0 || surfaceCount > kMaxSurfaces)
    badCount(units, unit,
             std::to_string(surfaceCount) + " surfaces; the comfort tables hold 0 to " + std::to_string(kMaxSurfaces));
  g.surfaces.resize(static_cast<std::size_t>(surfaceCount));
  std::vector<Corner> corners;
  for (int s = 1; s <= surfaceCount; ++s) {
    ComfortSurface& surface = g.surfaces[static_cast<std::size_t>(s - 1)];
    {
      auto list = units.list(unit);
      surface.adjacent_volume = list.readReal();
      surface.surface_kind = list.readReal();
      surface.absorptivity = list.readReal();
      surface.emissivity = list.readReal();
      surface.corner_count = list.readInt();
    }
    if (surface.corner_count < 0 || surface.corner_count > kMaxCorners)
      badCount(units, unit,
               "surface " + std::to_string(s) + " has " + std::to_string(surface.corner_count) +
                   " corners; the corner buffer holds 0 to " + std::to_string(kMaxCorners));
    corners.assign(static_cast<std::size_t>(surface.corner_count), Corner{});
    // A surface with 0 corners has no corner list in the file; reading one here would take the
    // values of the next surface.
    if (!corners.empty()) {
      auto list = units.list(unit);
      for (Corner& c : corners)
        for (float& v : c) v = list.readReal();
    }
    surface.box = corner_box(corners);
  }
  // Needs the box and corner count of the surfaces, so it runs after the loop.
  apply_openings(g.surfaces);
  g.day_count = units.list(unit).readInt();
  return g;
}

// False ends the caller's loop. The record may then be partly overwritten, so use it only after
// true. It is refilled in place, which lets one record serve for hour after hour.
bool read_comfort_hour(fortio::Units& units, int unit, int surfaceCount, ComfortHourRecord& record) {
  try {
    auto list = units.list(unit);
    const std::int32_t month = list.readInt();
    const std::int32_t day = list.readInt();
    const std::int32_t hour = list.readInt();
    if (!fitsInt16(month) || !fitsInt16(day) || !fitsInt16(hour)) return false;
    record.month = static_cast<std::int16_t>(month);
    record.day_of_month = static_cast<std::int16_t>(day);
    record.hour_of_day = static_cast<std::int16_t>(hour);
    record.air_temperature = list.readDouble();
    record.direct_radiation = list.readDouble();
    for (double& c : record.sun_direction) c = list.readDouble();
    record.surfaces.resize(static_cast<std::size_t>(surfaceCount));
    for (SurfaceHour& s : record.surfaces) {
      s.surface_radiation = list.readDouble();
      s.surface_temperature = list.readDouble();
      s.direct_transmittance = list.readDouble();
    }
    list.end();
  } catch (const Error&) {
    return false;  // the end of the file, or a line that does not read
  }
  return true;
}

}  // namespace comfort
