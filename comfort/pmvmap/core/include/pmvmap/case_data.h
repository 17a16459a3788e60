// The case pmvmap maps: the room read from Comfort.GGG with pmvmap's own
// checks, a date label for every simulated day from Comfort.DDD (kept open
// for the hours of the maps), the map titles by orientation, and the
// ranges of the diagram parameters that depend on the room.
#pragma once

#include "maps/room.h"
#include "pmvmap/layout.h"
#include "pmvmap/settings.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace pmv {

// What Comfort.GGG may hold for pmvmap: the surfaces of the comfort
// program's tables and the corners of pmvmap's corner buffer.
inline constexpr int kMaxCaseSurfaces = 36;
inline constexpr int kMaxCaseCorners = 10;
// Every corner lies within what the corner field of Comfort.GGG holds
// (F7.2 after a blank), metres; and the room's plan is at least one step of
// that field long and wide. The map's counts of pixels and centimetres for
// a room within these bounds stay far inside the int range.
inline constexpr double kLowestCornerM = -99.99;
inline constexpr double kHighestCornerM = 999.99;
inline constexpr double kLeastPlanSideM = 0.01;

struct ComfortCase {
  maps::RoomModel room;
  std::vector<std::string> day_labels;  // 8 characters each
  std::array<int, 9> kind_title_index{};  // per diagram kind 1..9 the number of its title
  maps::ComfortHourFile hours;
};

// The outcome of reading a case: empty `message` on success, otherwise the
// message box text (caption "Error").
struct CaseReadResult {
  std::string message;
  bool ok() const { return message.empty(); }
};

// Reads `caseFolder`/comfort.ggg and comfort.ddd (names matched without
// regard to case) into `c`, checking in order: the file opens and reads,
// surfaces and corners within the tables, every surface's absorptivity and
// emissivity above 0 and at most 1 and its corners within the corner
// bounds, no opening in a window, every day's first record readable,
// every surface flat on exactly one axis, at least one surface, a plan of
// at least kLeastPlanSideM by kLeastPlanSideM.
CaseReadResult read_comfort_case(const std::filesystem::path& caseFolder, ComfortCase& c);

// The date label of a day: the month's 4-character text, a blank, the day
// of the month, in 8 characters ("Febr 28 ", "Jan  5  "). A month outside
// 1..12 gives "?   ".
std::string day_label(int month, int dayOfMonth);

// The nine map titles in number order, and the one a kind shows.
extern const std::array<const char*, 9> kMapTitles;
std::string map_title(const ComfortCase& c, int diagramKind);

// Ranges of the twelve scroll-bar fields (file order).
struct ScrollRange {
  int min = 0, max = 0;
};
std::array<ScrollRange, kScrollFieldCount> diagram_ranges(const ComfortCase& c, const MapLayout& layout);

// Brings level, calculation step and grid spacing into their ranges (first
// lowered to the maximum, then raised to the minimum), as when a case is read.
void clamp_case_parameters(DiagramParameters& p, const std::array<ScrollRange, kScrollFieldCount>& ranges);

}  // namespace pmv
