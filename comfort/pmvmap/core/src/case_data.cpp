// Reading the case: Comfort.GGG with pmvmap's checks, the day labels from
// Comfort.DDD, and the ranges that follow from the room.
#include "pmvmap/case_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace pmv {

namespace fs = std::filesystem;

// Reads a case into a ComfortCase and derives what the dialog needs from it: map titles, day
// labels and scroll ranges. read_comfort_case checks the room file surface by surface, opens the
// hour file for the labels, then moves the room to its own corner and takes its extents. The order
// matters, since the hour file needs the surface count and the title order needs the extents'
// rotation. A failed step returns a message at once, while success returns an empty result.
// diagram_ranges and clamp_case_parameters then fit the stored parameters to the accepted room.
const std::array<const char*, 9> kMapTitles{
    "Operative Temperature in Left Direction",     "Operative Temperature in Right Direction",
    "Operative Temperature in Back Direction",     "Operative Temperature in Front Direction",
    "Operative Temperature in Downward Direction", "Operative Temperature in Upward Direction",
    "Global Operative Temperature",                "Predicted Mean Vote (PMV)",
    "Predicted Percentage of Dissatisfied (PPD)"};

// The title depends on the page as well as on the kind: kind_title_index turns the kind into a
// title number. In an unrotated room, kind 1 (+x) gives number 4, "Front"; in a rotated one it
// gives 2, "Right". A kind or number outside 1 to 9 gives an empty title.
std::string map_title(const ComfortCase& c, int kind) {
  if (kind < 1 || kind > 9) return {};
  const int number = c.kind_title_index[static_cast<std::size_t>(kind - 1)];
  return number >= 1 && number <= 9 ? kMapTitles[static_cast<std::size_t>(number - 1)] : "";
}

std::string day_label(int month, int dayOfMonth) {
  static constexpr std::array<const char*, 12> kMonths{"Jan ", "Febr", "Mar ", "Apr ", "May ", "June",
                                                       "July", "Aug ", "Sept", "Oct ", "Nov ", "Dec "};
  // Month names are padded to four characters so that the day numbers line up; a month outside 1
  // to 12 shows a question mark.
  std::string label = month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : "?   ";
  label += ' ';
  label += std::to_string(dayOfMonth);
  // Pads to eight characters and never cuts, because the target is at least the present size:
  // month 5, day 7 gives "May  7" and two blanks.
  label.resize(std::max<std::size_t>(label.size(), 8), ' ');
  return label;
}

namespace {

CaseReadResult failure(std::string message) { return CaseReadResult{std::move(message)}; }

std::string withDetail(std::string message, const std::string& detail) {
  if (!detail.empty()) message += "\n" + detail;
  return message;
}

// A surface's absorptivity or emissivity: above 0 and at most 1 (NaN is none).
bool isFraction(double v) { return v > 0.0 && v <= 1.0; }

// A number as read, in its shortest form.
std::string shown(double value) {
  // The shortest form of a double takes at most 24 characters, so 32 always suffice and the error
  // code of to_chars need not be looked at.
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

std::string fractionProblem(const std::string& ggg, const maps::RoomSurface& s, int number, const char* what,
                            double value) {
  return ggg + ", line " + std::to_string(s.line) + ": the " + what + " of surface " + std::to_string(number) +
         " is " + shown(value) + "; it must be above 0 and at most 1";
}

// NaN fails both comparisons, so it is refused like a corner out of bounds.
bool isCorner(double v) { return v >= kLowestCornerM && v <= kHighestCornerM; }

// The first coordinate of a surface's corners beyond the corner bounds (its
// box holds the lowest and highest of each axis), as the message's detail;
// empty when all lie within them.
std::string cornerProblem(const std::string& ggg, const maps::RoomSurface& s, int number) {
  if (s.corner_count < 1) return {};  // no corners: the facing check refuses it
  for (std::size_t a = 0; a < 3; ++a)
    for (const double v : {s.min[a], s.max[a]})
      if (!isCorner(v))
        return ggg + ", line " + std::to_string(s.line) + ": surface " + std::to_string(number) + " has a corner at " +
               std::string(1, "xyz"[a]) + " = " + shown(v) + " m; every corner must lie from " + shown(kLowestCornerM) + " to " +
               shown(kHighestCornerM) + " m";
  return {};
}

}  // namespace

// The room is assigned to the case only at the very end, but the hour file and the day labels are
// replaced on the way. After a failure the case can therefore hold new labels beside its former
// room.
CaseReadResult read_comfort_case(const fs::path& caseFolder, ComfortCase& c) {
  using Stop = maps::RoomFileRead::Stop;
  const fs::path gggName = caseFolder / "comfort.ggg";
  maps::RoomFileRead read = maps::read_room_file(gggName, kMaxCaseSurfaces, kMaxCaseCorners);
  const std::string ggg = read.path.string();
  if (read.stop == Stop::Open) return failure("Cannot open " + ggg);
  if (read.stop == Stop::Header) return failure(withDetail("Error reading " + ggg, read.detail));
  if (read.stop == Stop::TooManySurfaces) return failure(withDetail("Error reading " + ggg, read.detail));

  // Surface by surface as read: its absorptivity and emissivity, then
  // whether it is an opening in a window (the surface before it).
  maps::RoomModel& room = read.room;
  // The openings are assigned before the loop, for the whole list, because the loop looks up the
  // windows found here by number.
  const std::vector<int> windowsAroundHoles = maps::assign_openings(room.surfaces);
  for (std::size_t i = 0; i < room.surfaces.size(); ++i) {
    const maps::RoomSurface& s = room.surfaces[i];
    if (!isFraction(s.absorptivity))
      return failure("Illegal surface absorptivity in " + ggg + "\n" +
                     fractionProblem(ggg, s, static_cast<int>(i) + 1, "absorptivity", s.absorptivity));
    if (!isFraction(s.emissivity))
      return failure("Illegal surface emmissivity in " + ggg + "\n" +
                     fractionProblem(ggg, s, static_cast<int>(i) + 1, "emissivity", s.emissivity));
    if (const std::string corner = cornerProblem(ggg, s, static_cast<int>(i) + 1); !corner.empty())
      return failure("Error reading " + ggg + "\n" + corner);
    // For the surface at index 4, number 5, this is 4. For the first surface it is 0, which
    // matches no surface number.
    const int before = static_cast<int>(i);  // the 1-based number of the surface before this one
    if (std::find(windowsAroundHoles.begin(), windowsAroundHoles.end(), before) != windowsAroundHoles.end())
      return failure("Window around a hole is illegal");
  }
  // Any other stop is reported only now, so that a bad value in a surface already read is named
  // before the place where reading ended.
  if (read.stop != Stop::None) return failure(withDetail("Error reading " + ggg, read.detail));

  // The day labels from each day's first hour.
  const int surfaceCount = static_cast<int>(room.surfaces.size());
  std::string error;
  if (!c.hours.open(caseFolder / "comfort.ddd", surfaceCount, &error))
    return failure("Cannot open " + c.hours.path().string());
  c.day_labels.clear();
  // Days count from 1, so the label of day d stands at index d - 1.
  for (int d = 1; d <= room.day_count; ++d) {
    const auto date = c.hours.day_date(d, &error);
    if (!date) return failure(withDetail("Error reading " + c.hours.path().string(), error));
    c.day_labels.push_back(day_label((*date)[0], (*date)[1]));
  }

  // Every surface flat on exactly one axis; then the shift to the room's corner.
  for (maps::RoomSurface& s : room.surfaces) {
    // The facing is found from the corners as read, together with room_min, so this must come
    // before place_surface moves the surface. Two or more flat axes mean a line or a point; none
    // means a slanted or solid shape.
    const maps::FacingFound f = maps::find_facing(s.min, s.max, room.room_min);
    if (f.flat_axes >= 2) return failure("Surface direction problem.");
    if (f.flat_axes == 0)
      return failure(
          "The volume must be rectangular with all surfaces parallel to\n"
          "the planes of the building coordinate system.");
    maps::place_surface(s, f.code, room.room_min);
  }
  // An empty list passes all the surface loops untouched, so it needs its own refusal.
  if (room.surfaces.empty()) return failure("There are no surfaces in " + ggg);

  maps::set_room_extents(room);
  // Written as a negated "both large enough" so that a NaN extent is refused too.
  if (!(room.room_length >= kLeastPlanSideM && room.room_width >= kLeastPlanSideM))
    return failure("Error reading " + ggg + "\n" + ggg + ": the room is " + shown(room.room_length) +
                   " m long (x) and " + shown(room.room_width) + " m wide (y); both must be at least " +
                   shown(kLeastPlanSideM) + " m");
  // Title numbers by kind, in the order +x, +y, up, -x, -y, down. With x across the page, +x is
  // "Right" (2) and +y is "Back" (3); with y across, +x is "Front" (4) and +y is "Right" (2). The
  // last three kinds do not depend on the rotation.
  c.kind_title_index = room.map_rotated ? std::array<int, 9>{2, 3, 6, 1, 4, 5, 7, 8, 9}
                                        : std::array<int, 9>{4, 2, 6, 3, 1, 5, 7, 8, 9};
  c.room = std::move(room);
  return {};
}

// The entries stand in ScrollField order. The three maxima given as 0 are placeholders, filled in
// below from the room and the layout.
std::array<ScrollRange, kScrollFieldCount> diagram_ranges(const ComfortCase& c, const MapLayout& layout) {
  const maps::RoomModel& r = c.room;
  std::array<ScrollRange, kScrollFieldCount> ranges{{{1, std::max(r.day_count, 1)},
                                                     {1, 24},
                                                     {0, 20},
                                                     {1, 100},
                                                     {1, 100},
                                                     {8, 40},
                                                     {0, 20},
                                                     {0, 10},
                                                     {0, 100},
                                                     {10, 0},
                                                     {1, 0},
                                                     {10, 0}}};
  // Keeps the plane 10 cm below the ceiling: a height of 2.5 m gives 250 - 10 = 240 cm.
  ranges[kLevelField].max = static_cast<int>(100.0 * r.room_height - ranges[kLevelField].min);
  // At least five steps fit the shorter plan side: 840 by 500 pixels gives 100.
  ranges[kCalculationStepField].max = std::min(layout.PW, layout.PH) / 5;
  // Half the shorter side, rounded up to whole metres: 6 m by 5 m gives 2.5, then 3, so 300 cm.
  ranges[kGridSpacingField].max = 100 * static_cast<int>(std::ceil(0.5 * std::min(r.room_length, r.room_width)));
  return ranges;
}

void clamp_case_parameters(DiagramParameters& p, const std::array<ScrollRange, kScrollFieldCount>& ranges) {
  const auto fields = scroll_fields(p);
  // Only these three have limits that follow from the room or its layout; the other fields are
  // left as they are.
  for (const ScrollField i : {kLevelField, kCalculationStepField, kGridSpacingField}) {
    int& v = *fields[i];
    v = std::min(v, ranges[i].max);
    // The minimum is applied last so that it wins when the range is empty: a room 0.15 m high has
    // a level maximum of 5, and the level becomes 10.
    v = std::max(v, ranges[i].min);
  }
}

}  // namespace pmv
