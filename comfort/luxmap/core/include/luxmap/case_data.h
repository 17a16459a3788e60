// The case luxmap draws: the room from Comfort.GGG with luxmap's checks, a
// date label for every simulated day from Comfort.DDD (kept open for the
// hours of the diagrams) and the diagram titles by orientation. Problems
// are collected as notes; only a file that cannot be opened stops at once.
#pragma once

#include "maps/room.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace lux {

inline constexpr int kMaxCaseSurfaces = 36;  // "sdim"
inline constexpr int kMaxCaseCorners = 10;   // the corner buffer
inline constexpr int kMaxDays = 366;

struct DaylightCase {
  maps::RoomModel room;
  std::array<int, 6> side_title_index{};  // per side 1..6 the number of its title
  int day_page = 1;
  std::vector<std::string> day_labels;  // 8 characters each
  maps::ComfortHourFile hours;
};

// The outcome of a reader: `fatal` a message that ends the program at
// once ("Can't open ..."); `notes` the start-up problems, in order.
struct CaseNotes {
  std::string fatal;
  std::vector<std::string> notes;
};

// The six diagram-window titles in number order, and the one a side shows.
extern const std::array<const char*, 6> kSideTitles;
std::string side_title(const DaylightCase& c, int side);

// Reads `file` (Comfort.GGG, its name matched without regard to case):
// title (the case folder when blank), header, surfaces with their boxes,
// openings and facings, extents, orientation and day count.
void read_daylight_case(const std::filesystem::path& file, const std::filesystem::path& caseFolder,
                        DaylightCase& c, CaseNotes& out);

// Opens `file` (Comfort.DDD) and labels every day from its first record.
void read_daylight_dates(const std::filesystem::path& file, DaylightCase& c, CaseNotes& out);

// "Jan 5", "Dec 31", in 8 characters; a month outside 1..12 gives "?".
std::string day_label(int month, int dayOfMonth);

}  // namespace lux
