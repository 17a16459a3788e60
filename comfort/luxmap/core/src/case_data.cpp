// Reading the case: Comfort.GGG with luxmap's checks and the day labels of Comfort.DDD.
#include "luxmap/case_data.h"
#include "platform/trim.h"

#include <algorithm>
#include <cmath>

namespace lux {

namespace fs = std::filesystem;

// Fills a DaylightCase in two steps whose order matters: read_daylight_case sets the room, and
// read_daylight_dates then takes the surface and day counts from it. Both report through CaseNotes
// instead of a return value, so a caller has to look at fatal and notes before going on. After a
// note the case may be only partly filled, with side titles or day labels missing.
const std::array<const char*, 6> kSideTitles{"Illuminance at Left Side",  "Illuminance at Right Side",
                                             "Illuminance at Back Side",  "Illuminance at Front Side",
                                             "Illuminance at Lower Side", "Illuminance at Upper Side"};

// Goes from side to title number to text; a fresh case holds number 0 for each side and so gives
// an empty title, as does a side outside 1..6.
std::string side_title(const DaylightCase& c, int side) {
  if (side < 1 || side > 6) return {};
  const int number = c.side_title_index[static_cast<std::size_t>(side - 1)];
  return number >= 1 && number <= 6 ? kSideTitles[static_cast<std::size_t>(number - 1)] : "";
}

std::string day_label(int month, int dayOfMonth) {
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string label = month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : "?";
  label += ' ';
  label += std::to_string(dayOfMonth);
  // Pads but never cuts: "Jan 5" gets three blanks, "Dec 31" two.
  label.resize(std::max<std::size_t>(label.size(), 8), ' ');
  return label;
}

namespace {

}  // namespace

void read_daylight_case(const fs::path& file, const fs::path& caseFolder, DaylightCase& c, CaseNotes& out) {
  using Stop = maps::RoomFileRead::Stop;
  maps::RoomFileRead read = maps::read_room_file(file, kMaxCaseSurfaces, kMaxCaseCorners);
  const std::string path = read.path.string();
  if (read.stop == Stop::Open) {
    out.fatal = "Can't open " + path;
    return;
  }
  // A file that breaks off or holds text where a number belongs ends the
  // program with what was wrong, naming file and line.
  if (read.stop == Stop::Header || read.stop == Stop::Surface || read.stop == Stop::DayCount) {
    out.fatal = "Error reading " + path + (read.detail.empty() ? "" : "\n" + read.detail);
    return;
  }
  maps::RoomModel& room = read.room;
  if (platform::trimRight(room.case_title, platform::kBlanksLineEnds).empty()) {
    std::string folder = caseFolder.string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    room.case_title = folder;
  }
  if (read.stop == Stop::TooManySurfaces) {
    // From here on a stop is a note: the room as far as it was read still moves into c, but the
    // remaining steps, down to the side titles and day_page, are skipped.
    out.notes.push_back("Too many surfaces, sdim must be increased");
    c.room = std::move(room);
    return;
  }
  // Comes before the corner check, so these notes precede the one about corners.
  for (std::size_t n = 0; n < maps::assign_openings(room.surfaces).size(); ++n)
    out.notes.push_back("Window around a hole is illegal");
  if (read.stop == Stop::TooManyCorners) {
    // The corner buffer holds 10 corners; a surface with more is refused.
    out.notes.push_back("Too many corners in surface " + std::to_string(read.stop_surface) + ", at most " +
                        std::to_string(kMaxCaseCorners) + " are allowed (" + read.detail + ")");
    c.room = std::move(room);
    return;
  }
  if (room.surfaces.empty()) {
    out.notes.push_back("There are no surfaces in " + path);
    c.room = std::move(room);
    return;
  }
  for (maps::RoomSurface& s : room.surfaces) {
    const maps::FacingFound f = maps::find_facing(s.min, s.max, room.room_min);
    // One flat axis is the normal case and each further one gives a note, so flat_axes 3 gives
    // two. A box without a facing adds another and is not placed.
    for (int extra = 1; extra < f.flat_axes; ++extra) out.notes.push_back("Surface direction problem");
    if (f.code == maps::kFacingNone) {
      out.notes.push_back("Surface direction problem");
      continue;
    }
    maps::place_surface(s, f.code, room.room_min);
  }
  maps::set_room_extents(room);
  // Indexed by side - 1, with title numbers from 1: side 1 (+x) is the right side when x runs
  // across the window and the front side when it runs down.
  c.side_title_index = room.map_rotated ? std::array<int, 6>{2, 3, 6, 1, 4, 5} : std::array<int, 6>{4, 2, 6, 3, 1, 5};
  c.day_page = room.day_count < 31 ? 1 : 10;
  // The capped count also bounds the label loop of read_daylight_dates.
  if (room.day_count > kMaxDays) {
    out.notes.push_back(" More than 366 days not allowed");
    room.day_count = kMaxDays;
  }
  c.room = std::move(room);
}

void read_daylight_dates(const fs::path& file, DaylightCase& c, CaseNotes& out) {
  std::string error;
  if (!c.hours.open(file, static_cast<int>(c.room.surfaces.size()), &error)) {
    out.fatal = "Can't open " + c.hours.path().string();
    return;
  }
  c.day_labels.clear();
  for (int d = 1; d <= c.room.day_count; ++d) {
    const auto date = c.hours.day_date(d, &error);
    if (!date) {
      // Not fatal, and the labels read so far stay: a failure at day 4 leaves three, so day_labels
      // can be shorter than day_count.
      out.notes.push_back("Error reading " + c.hours.path().string());
      return;
    }
    c.day_labels.push_back(day_label((*date)[0], (*date)[1]));
  }
}

}  // namespace lux
