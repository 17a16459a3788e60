/*
 * Keeps an HVAC calendar in flat tables addressed by schedule, volume, daily slot and hourly
 * period, and moves it between a tab-separated text file, those tables and an editing grid.
 * Loading clears the tables first and then fills them line by line, while writing builds the lines
 * in the same order, so a change to one side needs the same change on the other. The accessors
 * check each index and hand out references, and the other methods work through them. Loops over
 * the tables start at 1, leaving place 0 of each index unused. Storing and showing a grid handle
 * the hourly periods of one slot at a time.
 */
#include "climate/hvaccalendar.h"

#include "foundation/helpers.h"
#include "foundation/linecursor.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/hvaccal.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace HvacCal {

namespace fs = std::filesystem;

namespace {

// The degree sign is the single byte B0. The literal is split after it because a following C would
// be read as another hex digit of the escape.
constexpr const char* kGridHeaders[kGridColumns] = {"Hour",         "Infiltration.(ach)", "Mp-Heating(W)",
                                                    "Heating(\xB0" "C)", "Mp-Cooling(W)",      "Cooling(\xB0" "C)",
                                                    "Internal loads(W)"};

// The value of a text (its leading number, 0 for none or beyond range).
double value(std::string_view text) {
  const auto v = TORVE1::SafeVal(text);
  return v && std::isfinite(*v) ? *v : 0.0;
}

// Magnitudes of 1e9 and above give 0, which keeps the conversion within the range of int.
int wholeValue(std::string_view text) {
  const double v = value(text);
  return std::fabs(v) < 1e9 ? vb::CInt(v) : 0;
}

// Without a tab, find returns npos and substr then takes the whole line.
std::string firstField(const std::string& line) { return line.substr(0, line.find('\t')); }

// Tabs go only between fields. Lines that need a closing tab get it from the caller.
std::string joinTabs(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? "\t" : "") + fields[k];
  return line;
}

std::string padded(int count) { return " " + std::to_string(count) + " "; }

// Guards the table accessors. It has to run before the index arithmetic, since a wrong index could
// land on another valid cell and the vector's operator[] does not check.
void check(bool inside, const char* what) {
  if (!inside) throw std::out_of_range(std::string("HVAC calendar: ") + what + " out of range");
}

}  // namespace

// ---- Grid helpers --------------------------------------------------------------

GridRows EmptyGrid() {
  // Every cell starts empty (std::string's own default).
  GridRows rows;
  for (int c = 0; c < kGridColumns; ++c) rows[0][static_cast<std::size_t>(c)] = kGridHeaders[c];
  return rows;
}

// The first column alone decides, so a row with values but a blank hour counts as unused. Row 0
// holds the headings and would count as used, which is why callers start at row 1.
bool RowInUse(const GridRows& rows, int row) { return !TORVE1::Trim(rows.at(static_cast<std::size_t>(row))[0]).empty(); }

// Row 0 stays in place as the heading. The order is that of text, not of numbers, so "10-12" comes
// before "8-9", and rows with an empty hour cell move to the top. Rows with equal hours keep their
// order.
void SortGrid(GridRows& rows) {
  std::stable_sort(rows.begin() + 1, rows.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(a[0].begin(), a[0].end(), b[0].begin(), b[0].end(), [](char x, char y) {
      // Only ASCII letters are folded, so the order does not depend on the locale. The unsigned
      // comparison below puts bytes above 127 after ASCII.
      const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
      return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
    });
  });
}

// Marks the hours 1 to 24 covered by the used rows; index 0 stays 0. A cell "8-18" marks 8 through
// 18, both ends included, and "0-30" is cut to 1 through 24. Overlapping rows simply set the same
// mark again, and a range whose end lies before its start marks nothing.
std::array<int, 25> FreqHours(const GridRows& rows) {
  std::array<int, 25> used{};
  for (int r = 1; r < kGridRows; ++r) {
    if (!RowInUse(rows, r)) continue;
    const std::string& cell = rows[static_cast<std::size_t>(r)][0];
    const int a = std::max(1, wholeValue(cell.substr(0, cell.find('-'))));
    const int b = std::min(24, wholeValue(TORVE1::RightOf(cell, "-")));
    for (int h = a; h <= b; ++h) used[static_cast<std::size_t>(h)] = 1;
  }
  return used;
}

// Turns date ranges into numbers that compare in calendar order: month times 100 plus day, so
// "30/6" becomes 630. Row 1 holds the starts and row 2 the ends, with item i in column i + 1.
// Columns without an item stay 0, and items beyond kSeasonalPeriods are ignored.
DailyRangeTable BuildDailyRanges(const std::vector<std::string>& items) {
  DailyRangeTable ranges{};
  const auto code = [](const std::string& date) {
    return wholeValue(TORVE1::RightOf(date, "/")) * 100 + static_cast<int>(value(TORVE1::LeftOf(date, "/")));
  };
  for (std::size_t i = 0; i < items.size() && i < static_cast<std::size_t>(kSeasonalPeriods); ++i) {
    // The whole item is passed for the start date, because only the leading number on each side of
    // the slash counts.
    ranges[1][i + 1] = code(items[i]);
    ranges[2][i + 1] = code(TORVE1::Trim(TORVE1::RightOf(items[i], "-")));
  }
  return ranges;
}

// ---- The calendar tables -----------------------------------------------------

Calendar::Calendar()
    : volumePeriods_(3 * 9 * 5),
      dailyDates_(3 * 8 * 9 * 5),
      hourlyCount_(8 * 9 * 5),
      hourlyHours_(3 * 6 * 8 * 9 * 5),
      hourlyValues_(7 * 6 * 8 * 9 * 5) {}

std::string& Calendar::ScheduleName(int s) {
  check(s >= 0 && s <= kSchedules, "schedule");
  return names_[static_cast<std::size_t>(s)];
}

// Place k = 1 holds the number of seasonal daily periods and k = 2 the type of operating periods,
// where 0 means weekly. The strides 9 and 5 are the sizes given in the constructor, so k = 1, v =
// 2, s = 3 lands at (1 * 9 + 2) * 5 + 3 = 58. Sizes, strides and limits have to change together.
double& Calendar::VolumePeriods(int k, int v, int s) {
  check(k >= 0 && k <= 2 && v >= 0 && v <= kVolumes && s >= 0 && s <= kSchedules, "volume place");
  return volumePeriods_[static_cast<std::size_t>((k * 9 + v) * 5 + s)];
}

// k = 1 is the start date and k = 2 the end date. The largest index is ((2 * 8 + 7) * 9 + 8) * 5 +
// 4 = 1079, the last of the 1080 cells.
std::string& Calendar::DailyDate(int k, int slot, int v, int s) {
  check(k >= 0 && k <= 2 && slot >= 0 && slot <= kSlots && v >= 0 && v <= kVolumes && s >= 0 && s <= kSchedules,
        "daily date");
  return dailyDates_[static_cast<std::size_t>(((k * 8 + slot) * 9 + v) * 5 + s)];
}

int& Calendar::HourlyCount(int slot, int v, int s) {
  check(slot >= 0 && slot <= kSlots && v >= 0 && v <= kVolumes && s >= 0 && s <= kSchedules, "hourly count");
  return hourlyCount_[static_cast<std::size_t>((slot * 9 + v) * 5 + s)];
}

// k = 1 is the first hour and k = 2 the last hour of hourly period p.
std::string& Calendar::HourlyHour(int k, int p, int slot, int v, int s) {
  check(k >= 0 && k <= 2 && p >= 0 && p <= kHourlyPeriods && slot >= 0 && slot <= kSlots && v >= 0 &&
            v <= kVolumes && s >= 0 && s <= kSchedules,
        "hourly period");
  return hourlyHours_[static_cast<std::size_t>((((k * 6 + p) * 8 + slot) * 9 + v) * 5 + s)];
}

// The values 1 to 6 match grid columns 1 to 6, from infiltration to internal loads. The parameter
// hides the helper function of the same name.
std::string& Calendar::HourlyValue(int value, int p, int slot, int v, int s) {
  check(value >= 0 && value <= 6 && p >= 0 && p <= kHourlyPeriods && slot >= 0 && slot <= kSlots && v >= 0 &&
            v <= kVolumes && s >= 0 && s <= kSchedules,
        "hourly value");
  return hourlyValues_[static_cast<std::size_t>((((value * 6 + p) * 8 + slot) * 9 + v) * 5 + s)];
}

// Names and hourly values become a single space, while dates and hours become empty. Both count as
// blank wherever the text is trimmed.
void Calendar::clearSchedule(int s) {
  ScheduleName(s) = " ";
  for (int v = 1; v <= kVolumes; ++v) {
    VolumePeriods(1, v, s) = 0;
    VolumePeriods(2, v, s) = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
      DailyDate(1, slot, v, s).clear();
      DailyDate(2, slot, v, s).clear();
      HourlyCount(slot, v, s) = 0;
      for (int p = 1; p <= kHourlyPeriods; ++p) {
        HourlyHour(1, p, slot, v, s).clear();
        HourlyHour(2, p, slot, v, s).clear();
        for (int k = 1; k <= 6; ++k) HourlyValue(k, p, slot, v, s) = " ";
      }
    }
  }
}

void Calendar::Clear(int caseVolumes) {
  for (int s = 1; s <= kSchedules; ++s) clearSchedule(s);
  Number_Schedules = 0;
  Active_Schedule = 0;
  Number_Volumes = caseVolumes;
}

// A missing file returns with found unset, and an unreadable one with found set and a problem
// listed. If the lines run out or a period count cannot be used, loading stops there: what was
// read stays, and the rest keeps its cleared state.
TORVE1::FileReadResult Calendar::Load(const fs::path& file, int caseVolumes, FileHeader& header) {
  TORVE1::FileReadResult result;
  Clear(caseVolumes);
  header = {};
  const auto found = platform::resolve(file);
  if (!found || !TORVE1::FileExists(*found)) return result;
  result.found = true;
  std::string error;
  const auto bytes = platform::readFile(*found, &error);
  if (!bytes) {
    result.problems.push_back(error);
    return result;
  }
  TORVE1::LineCursor in(found->string(), platform::splitLines(*bytes), result.problems, true);
  // The volume count always comes from the case. The one in the file's third line is not read.
  const auto finish = [&] {
    Number_Volumes = caseVolumes;
    return result;
  };

  // A field that is no number in its range is named with its line; the
  // calendar takes 0 (or the text, for the hourly values) in its place, and
  // the file keeps what it holds until the form's OK writes it.
  const auto check = [&](const std::string& problem) {
    // This local check hides the throwing one above: it only records the problem, and loading goes
    // on.
    if (!problem.empty()) in.fail(in.lineNumber(), problem);
  };
  std::string problem;
  auto line = in.next("the internal-loads flag");
  if (!line) return finish();
  const auto flag = TORVE1::FieldNumber(firstField(*line), 0, 1, "the internal-loads flag", problem, true);
  if (!flag) check(problem);
  header.internalLoadsFlag = flag ? static_cast<int>(*flag) : 0;
  if (!(line = in.next("the internal-loads file"))) return finish();
  header.internalLoadsFile = firstField(*line);
  if (!(line = in.next("the number of schedules"))) return finish();
  const std::string count = firstField(*line);
  // The added tab closes the second field even when it is the last on the line.
  const auto active =
      TORVE1::FieldNumber(TORVE1::FieldN(*line + "\t", "\t", 2), 0, kSchedules, "the active schedule", problem, true);
  if (!active) check(problem);
  Active_Schedule = active ? static_cast<int>(*active) : 0;
  const auto schedules = TORVE1::FieldNumber(count, 0, kSchedules, "the number of schedules", problem, true);
  const double over = value(count);
  if (!schedules && TORVE1::IsPlainNumber(count) && over > kSchedules && over < 1e9 && over == std::floor(over)) {
    in.fail(3, vb::NumberText(over) + " schedules, at most 4 fit");
    Number_Schedules = kSchedules;
  } else if (!schedules || *schedules == 0) {
    if (!schedules) check(problem);
    Number_Schedules = 0;
    Active_Schedule = 0;
    return finish();
  } else {
    Number_Schedules = *schedules;
  }

  // All kSchedules blocks are read whatever the count says, because FileLines writes them all,
  // used or not.
  for (int s = 1; s <= kSchedules; ++s) {
    const std::string schedule = "schedule " + std::to_string(s);
    if (!(line = in.next("the name of " + schedule))) return finish();
    ScheduleName(s) = *line;
    for (int v = 1; v <= kVolumes; ++v) {
      const std::string volume = schedule + ", volume " + std::to_string(v);
      if (!(line = in.next("the type of operating periods of " + volume))) return finish();
      const std::string typeText = TORVE1::Trim(firstField(*line));
      check(EngineInput::HvacTypeProblem(typeText, "the type of operating periods of " + volume));
      // A type that is no number is reported but still taken as 0, so its volume is read as
      // weekly.
      const double type = value(typeText);
      VolumePeriods(2, v, s) = type;
      if (!(line = in.next("the number of daily periods of " + volume))) return finish();
      const bool weekly = type == 0;
      // The count decides how many lines follow, so without a usable one the position of
      // everything after it is unknown and loading stops.
      const auto blocks = in.count(*line, weekly ? 2 : kSeasonalPeriods, "the number of daily periods of " + volume);
      if (!blocks) return finish();
      VolumePeriods(1, v, s) = weekly ? 0 : *blocks;
      for (int p = 1; p <= *blocks; ++p) {
        // Seasonal periods use the slots from 1 up. The two weekly blocks go to slots 6 and 7, out
        // of their way, and the stored period count stays 0 for them.
        const int slot = weekly ? p + 5 : p;
        const std::string period = volume + ", daily period " + std::to_string(p);
        if (!(line = in.next("the dates of " + period))) return finish();
        DailyDate(1, slot, v, s) = TORVE1::Trim(firstField(*line));
        DailyDate(2, slot, v, s) = TORVE1::Trim(TORVE1::RightOf(*line, "\t"));
        check(EngineInput::HvacDateProblem(DailyDate(1, slot, v, s), "the start date of " + period));
        check(EngineInput::HvacDateProblem(DailyDate(2, slot, v, s), "the end date of " + period));
        if (!(line = in.next("the number of hourly periods of " + period))) return finish();
        const auto hourly = in.count(*line, kHourlyPeriods, "the number of hourly periods of " + period);
        if (!hourly) return finish();
        HourlyCount(slot, v, s) = *hourly;
        for (int h = 1; h <= *hourly; ++h) {
          if (!(line = in.next("hourly period " + std::to_string(h) + " of " + period))) return finish();
          HourlyHour(1, h, slot, v, s) = firstField(*line);
          HourlyHour(2, h, slot, v, s) = TORVE1::FieldN(*line, "\t", 2);
          // Fields 1 and 2 are the hours, so value k stands in field k + 2. The sixth value takes
          // all that is left after field 7.
          for (int k = 1; k <= 5; ++k) HourlyValue(k, h, slot, v, s) = TORVE1::FieldN(*line, "\t", k + 2);
          HourlyValue(6, h, slot, v, s) = TORVE1::AfterFieldN(*line, "\t", 7);
          const std::string of = " of hourly period " + std::to_string(h) + " of " + period;
          check(EngineInput::HvacHourProblem(HourlyHour(1, h, slot, v, s), "the first hour" + of));
          check(EngineInput::HvacHourProblem(HourlyHour(2, h, slot, v, s), "the last hour" + of));
          for (int k = 1; k <= 6; ++k) {
            const std::string bad = EngineInput::HvacValueProblem(k, HourlyValue(k, h, slot, v, s));
            if (!bad.empty()) check("hourly period " + std::to_string(h) + " of " + period + ": " + bad);
          }
        }
      }
    }
  }
  return finish();
}

// Not a pure conversion: a schedule with a blank name gets its default name in the table too, so
// later readers see the name that was written.
std::vector<std::string> Calendar::FileLines(const FileHeader& header) {
  std::vector<std::string> out;
  out.push_back(std::string(header.internalLoadsFlag == 1 ? "1" : "0") + "\t");
  out.push_back(TORVE1::Trim(header.internalLoadsFile) + "\t");
  out.push_back(joinTabs({vb::Str(Number_Schedules), vb::Str(Active_Schedule), vb::Str(Number_Volumes)}));
  const auto hourlyLines = [&](int slot, int v, int s) {
    // The clamp keeps a count outside the range from making the accessors throw.
    const int n = std::clamp(HourlyCount(slot, v, s), 0, kHourlyPeriods);
    out.push_back(padded(n));
    for (int p = 1; p <= n; ++p) {
      std::vector<std::string> fields = {TORVE1::Trim(HourlyHour(1, p, slot, v, s)),
                                         TORVE1::Trim(HourlyHour(2, p, slot, v, s))};
      for (int k = 1; k <= 6; ++k) fields.push_back(TORVE1::Trim(HourlyValue(k, p, slot, v, s)));
      out.push_back(joinTabs(fields));
    }
  };
  for (int s = 1; s <= kSchedules; ++s) {
    if (TORVE1::Trim(ScheduleName(s)).empty()) ScheduleName(s) = "Default_schedule-" + std::to_string(s);
    out.push_back(TORVE1::Trim(ScheduleName(s)));
    for (int v = 1; v <= kVolumes; ++v) {
      const double type = VolumePeriods(2, v, s);
      out.push_back(vb::Str(type) + "\t1E+20\t1E+20");
      // A weekly volume is written as exactly two blocks with fixed dates, and its stored dates
      // are not used. Load gives the first block slot 6 and the second slot 7, so this order must
      // agree with the slot constants.
      if (type == 0) {
        out.push_back("2");
        out.push_back("1/1\t30/6");
        hourlyLines(kWeekendSlot, v, s);
        out.push_back("1/7\t31/12");
        hourlyLines(kWeekdaySlot, v, s);
        continue;
      }
      const int n = std::clamp(static_cast<int>(VolumePeriods(1, v, s)), 0, kSeasonalPeriods);
      out.push_back(vb::Str(n));
      for (int slot = 1; slot <= n; ++slot) {
        out.push_back(TORVE1::Trim(DailyDate(1, slot, v, s)) + "\t" + TORVE1::Trim(DailyDate(2, slot, v, s)));
        hourlyLines(slot, v, s);
      }
    }
  }
  return out;
}

// Returns the writer's success flag, with error passed on to it. The lines are built first, so
// blank schedule names are filled in even if writing then fails.
bool Calendar::Write(const fs::path& file, const FileHeader& header, std::string* error) {
  const std::vector<std::string> lines = FileLines(header);
  return platform::writeFileAtomic(platform::resolveForWrite(file), platform::joinLinesCrlf(lines), error);
}

// Packs the used rows together: if only rows 1 and 3 are filled, they become periods 1 and 2.
// Periods beyond the new count keep their old text, which the count hides. More used rows than
// kHourlyPeriods would make the accessors throw.
void Calendar::StoreGridPeriods(const Position& at, const GridRows& rows, int shownType) {
  int n = 0;
  for (int r = 1; r < kGridRows; ++r) {
    if (!RowInUse(rows, r)) continue;
    ++n;
    const auto& row = rows[static_cast<std::size_t>(r)];
    HourlyHour(1, n, at.slot, at.volume, at.schedule) = TORVE1::LeftOf(row[0], "-");
    HourlyHour(2, n, at.slot, at.volume, at.schedule) = TORVE1::RightOf(row[0], "-");
    for (int k = 1; k <= 6; ++k)
      HourlyValue(k, n, at.slot, at.volume, at.schedule) = TORVE1::Trim(row[static_cast<std::size_t>(k)]);
  }
  HourlyCount(at.slot, at.volume, at.schedule) = n;
  // The type belongs to the whole volume, so storing one slot sets it for the others too.
  VolumePeriods(2, at.volume, at.schedule) = shownType;
}

// Period i goes to row i, so a period with a blank first hour leaves an empty row.
// StoreGridPeriods closes such gaps when the grid is stored again.
GridRows Calendar::ShowGridPeriods(const Position& at) {
  GridRows rows = EmptyGrid();
  const int n = std::clamp(HourlyCount(at.slot, at.volume, at.schedule), 0, kHourlyPeriods);
  for (int i = 1; i <= n; ++i) {
    if (TORVE1::Trim(HourlyHour(1, i, at.slot, at.volume, at.schedule)).empty()) continue;
    auto& row = rows[static_cast<std::size_t>(i)];
    row[0] = TORVE1::Trim(HourlyHour(1, i, at.slot, at.volume, at.schedule)) + "-" +
             TORVE1::Trim(HourlyHour(2, i, at.slot, at.volume, at.schedule));
    for (int k = 1; k <= 6; ++k) row[static_cast<std::size_t>(k)] = HourlyValue(k, i, at.slot, at.volume, at.schedule);
  }
  return rows;
}

// Closes the gap by moving later periods down one slot: removing 2 of 4 copies 3 to 2, then 4 to
// 3, and leaves a count of 3. The old last slot keeps its content beyond the count. A slot outside
// 1 to count changes nothing, so the weekly slots are not touched.
void Calendar::RemoveDailyPeriod(const Position& at) {
  // A reference into the table, so the assignment at the end stores the new count. It stays valid
  // because nothing here resizes the table.
  double& n = VolumePeriods(1, at.volume, at.schedule);
  const int count = std::clamp(static_cast<int>(n), 0, kSeasonalPeriods);
  if (at.slot < 1 || at.slot > count) return;
  // Going upward matters: each slot has been copied down before it is overwritten.
  for (int j = at.slot + 1; j <= count; ++j) {
    for (int k = 1; k <= 2; ++k) DailyDate(k, j - 1, at.volume, at.schedule) = DailyDate(k, j, at.volume, at.schedule);
    const int hours = std::clamp(HourlyCount(j, at.volume, at.schedule), 0, kHourlyPeriods);
    for (int p = 1; p <= hours; ++p) {
      for (int k = 1; k <= 2; ++k)
        HourlyHour(k, p, j - 1, at.volume, at.schedule) = HourlyHour(k, p, j, at.volume, at.schedule);
      for (int k = 1; k <= 6; ++k)
        HourlyValue(k, p, j - 1, at.volume, at.schedule) = HourlyValue(k, p, j, at.volume, at.schedule);
    }
    HourlyCount(j - 1, at.volume, at.schedule) = HourlyCount(j, at.volume, at.schedule);
  }
  n = count - 1;
}

// Copies the name as well, which CopySchedule leaves out. The source keeps its content until it is
// overwritten or cleared.
void Calendar::moveSchedule(int from, int to) {
  ScheduleName(to) = ScheduleName(from);
  CopySchedule(from, to);
}

// Copies every slot and period, including those beyond the counts, so nothing of the target's old
// content remains except its name.
void Calendar::CopySchedule(int from, int to) {
  for (int v = 1; v <= kVolumes; ++v) {
    for (int k = 1; k <= 2; ++k) VolumePeriods(k, v, to) = VolumePeriods(k, v, from);
    for (int slot = 1; slot <= kSlots; ++slot) {
      for (int k = 1; k <= 2; ++k) DailyDate(k, slot, v, to) = DailyDate(k, slot, v, from);
      HourlyCount(slot, v, to) = HourlyCount(slot, v, from);
      for (int p = 1; p <= kHourlyPeriods; ++p) {
        for (int k = 1; k <= 2; ++k) HourlyHour(k, p, slot, v, to) = HourlyHour(k, p, slot, v, from);
        for (int k = 1; k <= 6; ++k) HourlyValue(k, p, slot, v, to) = HourlyValue(k, p, slot, v, from);
      }
    }
  }
}

// Removing 2 of 4 moves 3 to 2 and 4 to 3, in that order so that nothing is overwritten before it
// is copied, then clears 4 and leaves a count of 3. A number outside 1 to count does nothing.
// Active_Schedule keeps its value.
void Calendar::RemoveSchedule(int schedule) {
  const int n = std::clamp(static_cast<int>(Number_Schedules), 0, kSchedules);
  if (schedule < 1 || schedule > n) return;
  for (int i = schedule + 1; i <= n; ++i) moveSchedule(i, i - 1);
  clearSchedule(n);
  // Runs after clearSchedule, which leaves dates and hours empty. Here they become a single space,
  // which FileLines trims away again.
  for (int v = 1; v <= kVolumes; ++v)
    for (int slot = 1; slot <= kSlots; ++slot)
      for (int k = 1; k <= 2; ++k) DailyDate(k, slot, v, n) = " ";
  for (int v = 1; v <= kVolumes; ++v)
    for (int slot = 1; slot <= kSlots; ++slot)
      for (int p = 1; p <= kHourlyPeriods; ++p)
        for (int k = 1; k <= 2; ++k) HourlyHour(k, p, slot, v, n) = " ";
  Number_Schedules = n - 1;
}

}  // namespace HvacCal
