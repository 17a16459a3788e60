// The HVAC calendar of a case as the HVAC form edits it, and its file
// HVAC_Cal.Inp. Plain C++, no widgets: the form HVAC (climate/hvac.h) holds
// one Calendar while it is loaded and moves its grid in and out through
// GridRows.
//
// A calendar has up to 4 named schedules; each has 8 volume places, each
// with a type of operating periods (0 weekend/weekday, any other value
// daily) and daily-period slots 1 to 7 (1..5 seasonal periods of the daily
// type, 6 weekend, 7 weekday) of up to 5 hourly periods: first and last
// hour (1..24, both included) and six values (infiltration ach, maximum
// heating power W, heating set point C, maximum cooling power W, cooling set
// point C, internal loads W), all kept as the texts typed. Place 0 of every
// index is outside the calendar: a grid stored while no schedule or no
// seasonal period is shown lands there and is never written.
//
// The file (CR LF lines, TAB-separated; the engine-input writer reads it,
// run/hvaccal.h, and the calculations rewrite its line 3 and hourly lines of
// schedule 2 in place, so the layout is fixed):
//   1  internal-loads flag "1"/"0", TAB
//   2  internal-loads file (full path, may be empty), TAB
//   3  schedules, TAB, active schedule, TAB, volumes of the case (" 2")
//   schedules 1..4: the name (a blank one becomes "Default_schedule-<n>"),
//   then volumes 1..8: " <type>\t1E+20\t1E+20" and
//     type 0:  "2", "1/1\t30/6", " <n> ", n weekend lines,
//              "1/7\t31/12", " <n> ", n weekday lines
//     daily:   " <n>", then per period "start\tend", " <k> ", k lines
//   hourly line: first hour, last hour and the six values, TAB between.
#pragma once

#include "foundation/filereadresult.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace HvacCal {

inline constexpr int kSchedules = 4;
inline constexpr int kVolumes = 8;
inline constexpr int kSlots = 7;            // 1..5 seasonal, 6 weekend, 7 weekday
inline constexpr int kSeasonalPeriods = 5;
inline constexpr int kHourlyPeriods = 5;
inline constexpr int kWeekendSlot = 6;
inline constexpr int kWeekdaySlot = 7;
inline constexpr int kGridColumns = 7;
inline constexpr int kGridRows = 6;         // the header row and 5 periods

// A place in the calendar, as the form's Active_Position: (1) schedule,
// (2) slot, (3) volume.
struct Position {
  int schedule = 0;
  int slot = 0;
  int volume = 0;
};

// The grid's texts, row 0 the headers, rows 1..5 the hourly periods shown;
// column 0 "first-last", columns 1..6 the values.
using GridRows = std::array<std::array<std::string, kGridColumns>, kGridRows>;

// The grid after ClearGrid: the header row, every other cell empty.
GridRows EmptyGrid();
// A row is in use when its column 0, trimmed of blanks, is not empty.
bool RowInUse(const GridRows& rows, int row);
// The grid's sort: rows 1..5 by the text of column 0, ascending, letter case
// ignored (free rows first).
void SortGrid(GridRows& rows);
// 1 for every hour 1..24 that a period in use covers (index 0 unused).
std::array<int, 25> FreqHours(const GridRows& rows);
// Start (k = 1) and end (k = 2) of each listed seasonal period (items
// "start-end", dates "day/month") as month x 100 + day; period i at [k][i].
using DailyRangeTable = std::array<std::array<int, kSeasonalPeriods + 1>, 3>;
DailyRangeTable BuildDailyRanges(const std::vector<std::string>& items);

// What the file holds besides the calendar.
struct FileHeader {
  int internalLoadsFlag = 0;     // line 1
  std::string internalLoadsFile;  // line 2
};

class Calendar {
 public:
  Calendar();

  std::string& ScheduleName(int schedule);
  // k = 1 number of seasonal periods, k = 2 type of operating periods.
  double& VolumePeriods(int k, int volume, int schedule);
  // k = 1 start date, k = 2 end date of a slot.
  std::string& DailyDate(int k, int slot, int volume, int schedule);
  int& HourlyCount(int slot, int volume, int schedule);
  // k = 1 first hour, k = 2 last hour.
  std::string& HourlyHour(int k, int period, int slot, int volume, int schedule);
  // value 1..6.
  std::string& HourlyValue(int value, int period, int slot, int volume, int schedule);

  double Number_Schedules = 0;
  int Active_Schedule = 0;
  double Number_Volumes = 0;

  // Every schedule blank (names one blank, types 0, no periods), no
  // schedule, the case's volume count.
  void Clear(int caseVolumes);

  // Clears, then reads the file. A missing file leaves the calendar empty
  // without a problem. A file that ends before its counts say, or whose
  // counts break the tables (more than 4 schedules, 5 seasonal periods, two
  // day-type blocks or 5 hourly periods), is read up to that line and the
  // line is named in the problems; what was read before it stays. A field
  // that is no number in its range (the flag 0 or 1, the schedule count and
  // the active schedule 0 to 4, a type that is no whole number, a date that
  // is no day of the year, hours 1 to 24, the values within the hourly
  // dialog's ranges) is named with its line and the text; the calendar takes
  // 0 for the counts, the flag and the active schedule and keeps the texts
  // of the others, and the file stays as it is until Write.
  TORVE1::FileReadResult Load(const std::filesystem::path& file, int caseVolumes, FileHeader& header);
  // Writes the file through a temporary file; blank names become
  // "Default_schedule-<n>" here too. False, with the reason, when it cannot
  // be written (the old file stays).
  bool Write(const std::filesystem::path& file, const FileHeader& header, std::string* error = nullptr);
  // The file's lines as Write writes them.
  std::vector<std::string> FileLines(const FileHeader& header);

  // The grid rows in use become the hourly periods of the position, packed
  // from 1; the type shown becomes the type of (volume, schedule).
  void StoreGridPeriods(const Position& at, const GridRows& rows, int shownType);
  // The hourly periods of the position as grid rows (header row included).
  GridRows ShowGridPeriods(const Position& at);
  // Removes the seasonal period in slot at.slot; later ones move up.
  void RemoveDailyPeriod(const Position& at);
  // Removes schedule `schedule`; later ones move down, the last place is
  // cleared, the count decreases.
  void RemoveSchedule(int schedule);
  // Place `to` takes every volume place and slot of place `from`.
  void CopySchedule(int from, int to);

 private:
  void moveSchedule(int from, int to);
  void clearSchedule(int schedule);

  std::array<std::string, kSchedules + 1> names_;
  std::vector<double> volumePeriods_;
  std::vector<std::string> dailyDates_;
  std::vector<int> hourlyCount_;
  std::vector<std::string> hourlyHours_;
  std::vector<std::string> hourlyValues_;
};

}  // namespace HvacCal
