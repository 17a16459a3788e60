// The control-schedule model, its library file and the active control file.
#include "climate/controlschedule.h"

#include "foundation/helpers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace Controls {

namespace {

bool containsFolded(std::string_view text, std::string_view word) {
  return platform::foldCase(text).find(platform::foldCase(word)) != std::string::npos;
}

template <class T>
T& slotOf(std::vector<T>& all, int slot, const char* what) {
  if (slot < 1 || slot >= static_cast<int>(all.size()))
    throw std::out_of_range(std::string(what) + " slot " + std::to_string(slot) + " outside 1.." +
                            std::to_string(all.size() - 1));
  return all[static_cast<std::size_t>(slot)];
}

// A whole number read as the old conversion did (Val, halves to even),
// clamped so no text can overflow it.
int wholeNumber(std::string_view text) {
  const double value = TORVE1::SafeVal(TORVE1::Trim(text)).value_or(0.0);
  return vb::CInt(std::clamp(value, -1e9, 1e9));
}

// Value k (1-based) of a comma-separated line that has `last` values: value
// k < last is the text before the k-th comma (present only when that comma
// is); the last value is the trimmed rest after comma last - 1.
std::string lineValue(std::string_view line, int k, int last) {
  std::size_t start = 0;
  for (int i = 1; i < k; ++i) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  if (k == last) return TORVE1::Trim(line.substr(start));
  const std::size_t comma = line.find(',', start);
  if (comma == std::string_view::npos) return {};
  return std::string(line.substr(start, comma - start));
}

std::string joined(const std::string* first, const std::string* end) {
  std::string line;
  for (const std::string* v = first; v != end; ++v) {
    if (v != first) line += ',';
    line += *v;
  }
  return line;
}

// The reader's view of the kept lines: line i (1-based) or "" past the end,
// and the file line it came from.
class KeptLines {
 public:
  KeptLines(const std::vector<std::string>& lines, const std::vector<int>& numbers) : lines_(lines), numbers_(numbers) {}
  const std::string& at(int i) const {
    static const std::string empty;
    return i >= 1 && i <= count() ? lines_[static_cast<std::size_t>(i - 1)] : empty;
  }
  int fileLine(int i) const { return i >= 1 && i <= count() ? numbers_[static_cast<std::size_t>(i - 1)] : 0; }
  int count() const { return static_cast<int>(lines_.size()); }

 private:
  const std::vector<std::string>& lines_;
  const std::vector<int>& numbers_;
};

void readDayNight(ScheduleLibrary& lib, const KeptLines& lines, int i) {
  DayNightTable& t = lib.table(lib.dayNightCount);
  t.name = TORVE1::Trim(TORVE1::RightOf(lines.at(i), ","));
  t.active = lines.at(i + 1);
  for (int mo = 1; mo <= kMonths; ++mo) {
    const std::string& line = lines.at(i + 1 + mo);
    t.hours[static_cast<std::size_t>(mo)][1] = TORVE1::Trim(TORVE1::LeftOf(line, ","));
    t.hours[static_cast<std::size_t>(mo)][2] = TORVE1::Trim(TORVE1::RightOf(line, ","));
  }
}

// The interval line " m,aa-bb,...": its count and intervals, at most 12.
void readIntervals(ScheduleSet& set, const std::string& line, int fileLine, const std::string& fileName,
                   std::vector<std::string>& problems) {
  int count = std::max(0, wholeNumber(TORVE1::LeftOf(line, ",")));
  std::string rest = TORVE1::RightOf(line, ",");
  if (count > kMaxIntervals) {
    problems.push_back(fileName + " line " + std::to_string(fileLine) + ": set \"" + set.name + "\" has " +
                       std::to_string(count) + " monthly intervals, at most 12 are kept");
    for (int k = 1; k <= kMaxIntervals; ++k) {
      const bool more = rest.find(',') != std::string::npos;
      set.intervals[static_cast<std::size_t>(k)] = TORVE1::Trim(more ? TORVE1::LeftOf(rest, ",") : rest);
      rest = more ? TORVE1::RightOf(rest, ",") : std::string();
    }
    count = kMaxIntervals;
  } else {
    for (int k = 1; k < count; ++k) {
      set.intervals[static_cast<std::size_t>(k)] = TORVE1::Trim(TORVE1::LeftOf(rest, ","));
      rest = TORVE1::RightOf(rest, ",");
    }
    if (count >= 1) set.intervals[static_cast<std::size_t>(count)] = TORVE1::Trim(rest);
  }
  set.intervalCount = count;
}

void readSchedule(ScheduleLibrary& lib, int s, int start, const KeptLines& lines, const std::string& fileName,
                  std::vector<std::string>& problems) {
  Schedule& schedule = lib.schedule(s);
  int j = start + 1;
  int sets = std::max(0, wholeNumber(lines.at(j)));
  if (sets > kMaxSets) {
    problems.push_back(fileName + " line " + std::to_string(lines.fileLine(j)) + ": schedule \"" + schedule.name +
                       "\" has " + std::to_string(sets) + " sets, at most 12 are kept");
    sets = kMaxSets;
  }
  schedule.setCount = sets;
  for (int t = 1; t <= kMaxSets; ++t) schedule.set(t).name.clear();
  for (int t = 1; t <= sets; ++t) {
    ScheduleSet& set = schedule.set(t);
    set.name = TORVE1::Trim(lines.at(j + 1));
    j += 2;
    readIntervals(set, lines.at(j), lines.fileLine(j), fileName, problems);
    for (int d = 1; d <= kDayTypes; ++d) {
      DayTypeValues& values = set.dayTypes[static_cast<std::size_t>(d)];
      for (int f = 1; f <= kFunctions; ++f) {
        const std::string& line = lines.at(++j);
        for (int v = 1; v <= kGValues; ++v)
          values.g[static_cast<std::size_t>(f)][static_cast<std::size_t>(v)] = lineValue(line, v, kGValues);
      }
      for (int c = 1; c <= kG1Columns; ++c) {
        const std::string& line = lines.at(++j);
        for (int v = 1; v <= kG1Values; ++v)
          values.g1[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] = lineValue(line, v, kG1Values);
      }
    }
  }
}

std::vector<std::string> dayNightBlock(const DayNightTable& t, bool nameAtEnd) {
  std::vector<std::string> lines = {"START DAYNIGHT," + t.name, TORVE1::Trim(t.active)};
  for (int mo = 1; mo <= kMonths; ++mo)
    lines.push_back(t.hours[static_cast<std::size_t>(mo)][1] + "," + t.hours[static_cast<std::size_t>(mo)][2]);
  lines.push_back(nameAtEnd ? "END DAYNIGHT," + t.name : std::string("END DAYNIGHT"));
  return lines;
}

// START line, count, the named sets, END line; the schedule's set count
// becomes the number written.
void appendSchedule(std::vector<std::string>& lines, Schedule& schedule) {
  const std::string name = TORVE1::Trim(schedule.name);
  schedule.setCount = NamedSetCount(schedule);
  lines.push_back("START SCHEDULE," + name);
  lines.push_back(" " + std::to_string(schedule.setCount));
  for (int t = 1; t <= kMaxSets; ++t) {
    const ScheduleSet& set = schedule.set(t);
    if (TORVE1::Trim(set.name).empty()) continue;
    for (std::string& line : SetLines(set)) lines.push_back(std::move(line));
  }
  lines.push_back("END SCHEDULE," + name);
}

double activation(const DayNightTable& t) { return TORVE1::SafeVal(TORVE1::Trim(t.active)).value_or(0.0); }

}  // namespace

// ---- Slots --------------------------------------------------------------------

ScheduleSet& Schedule::set(int slot) { return slotOf(sets, slot, "set"); }
const ScheduleSet& Schedule::set(int slot) const { return const_cast<Schedule*>(this)->set(slot); }
Schedule& ScheduleLibrary::schedule(int slot) { return slotOf(schedules, slot, "schedule"); }
const Schedule& ScheduleLibrary::schedule(int slot) const { return const_cast<ScheduleLibrary*>(this)->schedule(slot); }
DayNightTable& ScheduleLibrary::table(int slot) { return slotOf(dayNight, slot, "day/night table"); }
const DayNightTable& ScheduleLibrary::table(int slot) const { return const_cast<ScheduleLibrary*>(this)->table(slot); }

// ---- Lookups ------------------------------------------------------------------

namespace {

// The last slot whose name equals `name`, else the first free one, which
// receives it; 0 when every slot holds another name.
template <class GetName>
int findOrAllocate(int slotCount, std::string_view name, bool& found, GetName nameOf) {
  found = false;
  const std::string wanted = TORVE1::Trim(name);
  int match = 0;
  for (int k = 1; k <= slotCount; ++k)
    if (nameOf(k) == wanted) match = k;
  if (match > 0) {
    found = true;
    return match;
  }
  for (int k = 1; k <= slotCount; ++k) {
    if (nameOf(k).empty()) {
      nameOf(k) = wanted;
      found = true;
      return k;
    }
  }
  return 0;
}

}  // namespace

int ScheduleIndex(ScheduleLibrary& library, std::string_view name, bool& found) {
  return findOrAllocate(kMaxSchedules, name, found,
                        [&](int k) -> std::string& { return library.schedule(k).name; });
}

int ScheduleIndex(std::string_view name, bool& found) { return ScheduleIndex(Library, name, found); }

int SetIndex(ScheduleLibrary& library, int schedule, std::string_view name, bool& found) {
  found = false;
  if (schedule < 1 || schedule > kMaxSchedules) return 0;
  Schedule& s = library.schedule(schedule);
  return findOrAllocate(kMaxSets, name, found, [&](int k) -> std::string& { return s.set(k).name; });
}

int SetIndex(int schedule, std::string_view name, bool& found) { return SetIndex(Library, schedule, name, found); }

// ---- Values -------------------------------------------------------------------

std::string PadHourRange(std::string_view text) {
  if (text.find('-') == std::string_view::npos) return std::string(text);
  const std::string trimmed = TORVE1::Trim(text);
  const std::size_t dash = trimmed.find('-');
  auto pad = [](std::string part) {
    part = TORVE1::Trim(part);
    return part.size() == 1 ? "0" + part : part;
  };
  return TORVE1::Trim(pad(trimmed.substr(0, dash)) + "-" + pad(trimmed.substr(dash + 1)));
}

void PadHourRange(std::string& text) { text = PadHourRange(std::string_view(text)); }

void StoreSet(ScheduleLibrary& library, const ShownSet& shown, int schedule, int set, bool& ok) {
  ok = false;
  if (schedule < 1 || schedule > kMaxSchedules || set < 1 || set > kMaxSets) return;
  ScheduleSet& target = library.schedule(schedule).set(set);
  const int count = std::min(static_cast<int>(shown.monthly.size()), kMaxIntervals);
  for (int i = 0; i < count; ++i)
    target.intervals[static_cast<std::size_t>(i + 1)] = TORVE1::Trim(shown.monthly[static_cast<std::size_t>(i)]);
  target.intervalCount = count;
  for (std::size_t d = 1; d <= kDayTypes; ++d) {
    DayTypeValues& values = target.dayTypes[d];
    for (std::size_t f = 1; f <= kFunctions; ++f) {
      for (std::size_t r = 2; r <= kGValues; ++r) values.g[f][r] = PadHourRange(shown.g[d][r][f]);
      values.g[f][1] = shown.g[d][11][f].find('X') != std::string::npos ? "1" : "";
    }
    for (std::size_t c = 1; c <= kG1Columns; ++c) {
      for (std::size_t r = 2; r <= kG1Values; ++r) values.g1[c][r] = PadHourRange(shown.g1[d][r][c]);
      values.g1[c][1] = shown.g1[d][12][c].find('X') != std::string::npos ? "1" : "";
    }
  }
  ok = true;
}

// ---- The library file ---------------------------------------------------------

void ResetLibrary(ScheduleLibrary& library, bool fileHasLines) {
  const int dayNightCount = library.dayNightCount;
  library = ScheduleLibrary{};
  DayNightTable& standard = library.table(1);
  standard.name = kDefaultTableName;
  standard.active = "0";
  for (int mo = 1; mo <= kMonths; ++mo) {
    standard.hours[static_cast<std::size_t>(mo)][1] = "8";
    standard.hours[static_cast<std::size_t>(mo)][2] = "17";
  }
  for (int k = 2; k <= kMaxDayNightTables; ++k) library.table(k).active = "0";
  library.dayNightCount = fileHasLines ? 1 : dayNightCount;
}

LibraryRead ReadLibraryLines(ScheduleLibrary& library, const std::vector<std::string>& fileLines,
                             const std::string& fileName) {
  LibraryRead read;
  read.fileFound = true;
  std::vector<std::string> kept;
  std::vector<int> numbers;
  for (std::size_t n = 0; n < fileLines.size(); ++n) {
    std::string line = TORVE1::Trim(fileLines[n]);
    if (line.find('#') != std::string::npos) continue;
    if (static_cast<int>(kept.size()) == kMaxLibraryLines) {
      read.problems.push_back(fileName + " line " + std::to_string(n + 1) +
                              ": the library holds more than 5000 lines; the lines from here on are left out");
      break;
    }
    kept.push_back(std::move(line));
    numbers.push_back(static_cast<int>(n + 1));
  }
  read.hasLines = !kept.empty();
  ResetLibrary(library, read.hasLines);
  if (!read.hasLines) return read;
  const KeptLines lines(kept, numbers);

  for (int i = 1; i <= lines.count(); ++i) {
    if (!containsFolded(lines.at(i), "START DAYNIGHT")) continue;
    if (library.dayNightCount == kMaxDayNightTables) {
      read.problems.push_back(fileName + " line " + std::to_string(lines.fileLine(i)) +
                              ": more than 19 day and night tables; the table \"" +
                              TORVE1::Trim(TORVE1::RightOf(lines.at(i), ",")) + "\" is left out");
      continue;
    }
    ++library.dayNightCount;
    readDayNight(library, lines, i);
  }

  std::vector<int> starts;
  for (int i = 1; i <= lines.count(); ++i) {
    if (!containsFolded(lines.at(i), "START SCHEDULE")) continue;
    const std::string name = TORVE1::Trim(TORVE1::RightOf(lines.at(i), ","));
    if (library.scheduleCount == kMaxSchedules) {
      read.problems.push_back(fileName + " line " + std::to_string(lines.fileLine(i)) +
                              ": more than 20 schedules; the schedule \"" + name + "\" is left out");
      continue;
    }
    ++library.scheduleCount;
    library.schedule(library.scheduleCount).name = name;
    starts.push_back(i);
  }
  for (int s = 1; s <= library.scheduleCount; ++s)
    readSchedule(library, s, starts[static_cast<std::size_t>(s - 1)], lines, fileName, read.problems);
  library.libraryLines = std::move(kept);
  return read;
}

LibraryRead ReadLibraryFile(ScheduleLibrary& library, const std::filesystem::path& file) {
  const platform::TextLines text = platform::readTextLines(file);
  if (!text.present) {
    ResetLibrary(library, false);
    LibraryRead read;
    read.error = text.error.empty() ? text.path.string() + ": file not found" : text.error;
    return read;
  }
  return ReadLibraryLines(library, text.lines, text.path.string());
}

std::vector<std::string> SetLines(const ScheduleSet& set) {
  std::vector<std::string> lines;
  lines.reserve(kSetLines);
  lines.push_back(TORVE1::Trim(set.name));
  std::string intervals = " " + std::to_string(set.intervalCount);
  if (set.intervalCount <= 0) intervals += ",";
  for (int i = 1; i <= std::min(set.intervalCount, kMaxIntervals); ++i)
    intervals += "," + set.intervals[static_cast<std::size_t>(i)];
  lines.push_back(intervals);
  for (std::size_t d = 1; d <= kDayTypes; ++d) {
    const DayTypeValues& values = set.dayTypes[d];
    for (std::size_t f = 1; f <= kFunctions; ++f)
      lines.push_back(joined(&values.g[f][1], &values.g[f][1] + kGValues));
    for (std::size_t c = 1; c <= kG1Columns; ++c)
      lines.push_back(joined(&values.g1[c][1], &values.g1[c][1] + kG1Values));
  }
  return lines;
}

int NamedSetCount(const Schedule& schedule) {
  int count = 0;
  for (int t = 1; t <= kMaxSets; ++t)
    if (!TORVE1::Trim(schedule.set(t).name).empty()) ++count;
  return count;
}

std::vector<std::string> LibraryFileLines(ScheduleLibrary& library, const std::string& created) {
  std::vector<std::string> lines = {"# ", "# ", "# ", "# Schedules created " + created, "# ", "# ", "# "};
  for (int k = 1; k <= kMaxDayNightTables; ++k) {
    const DayNightTable& t = library.table(k);
    if (TORVE1::Trim(t.name).empty() || containsFolded(t.name, "DEFAULT")) continue;
    for (std::string& line : dayNightBlock(t, true)) lines.push_back(std::move(line));
  }
  for (int s = 1; s <= kMaxSchedules; ++s) {
    Schedule& schedule = library.schedule(s);
    if (TORVE1::Trim(schedule.name).empty() || NamedSetCount(schedule) == 0) continue;
    appendSchedule(lines, schedule);
  }
  return lines;
}

std::string CreatedNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m-%d-%Y %H:%M:%S", &local);
  return text;
}

std::string NameProblem(std::string_view name, bool dayNightTable) {
  if (name.find('#') != std::string_view::npos) return "it holds \"#\", which marks a comment in the library";
  for (const char* marker : {"START SCHEDULE", "START DAYNIGHT", "END SCHEDULE", "END DAYNIGHT"})
    if (containsFolded(name, marker)) return std::string("it holds \"") + marker + "\", a marker of the library";
  if (dayNightTable && containsFolded(name, "DEFAULT"))
    return "it holds \"Default\", the name of the built-in day and night table";
  return {};
}

// ---- The active control file --------------------------------------------------

const std::vector<std::string>& CriteriaLines() {
  static const std::vector<std::string> lines = {
      "START CRITERIA", "5",    "1-G",  "2-Ti", "3-To", "4-Q",  "5-OnTime / Interval", " 9",  "1, 1",
      "1, 0",           "2, 1", "2, 0", "3, 1", "3, 0", "4, 1", "4, 0",                "5, 2", "END CRITERIA"};
  return lines;
}

std::vector<std::string> ControlFileLines(ScheduleLibrary& library, std::string_view scheduleName) {
  std::vector<std::string> lines;
  double sum = 0;
  for (int k = 1; k <= kMaxDayNightTables; ++k)
    if (!TORVE1::Trim(library.table(k).name).empty()) sum += activation(library.table(k));
  for (int k = 1; k <= kMaxDayNightTables; ++k) {
    const DayNightTable& t = library.table(k);
    if (TORVE1::Trim(t.name).empty()) continue;
    std::vector<std::string> block;
    if (activation(t) > 0 && sum > 0)
      block = dayNightBlock(t, false);
    else if (sum == 0 && containsFolded(t.name, "DEFAULT"))
      block = dayNightBlock(t, true);
    for (std::string& line : block) lines.push_back(std::move(line));
  }
  const auto& criteria = CriteriaLines();
  lines.insert(lines.end(), criteria.begin(), criteria.end());
  const std::string wanted = platform::foldCase(TORVE1::Trim(scheduleName));
  for (int s = 1; s <= kMaxSchedules; ++s) {
    Schedule& schedule = library.schedule(s);
    if (platform::foldCase(TORVE1::Trim(schedule.name)) != wanted || TORVE1::Trim(schedule.name).empty()) continue;
    appendSchedule(lines, schedule);
  }
  return lines;
}

std::optional<std::string> ControlFileScheduleName(const std::vector<std::string>& lines, bool last) {
  std::optional<std::string> name;
  for (const std::string& line : lines) {
    if (!containsFolded(line, "START SCHEDULE")) continue;
    name = TORVE1::Trim(TORVE1::RightOf(TORVE1::Trim(line), ","));
    if (!last) break;
  }
  return name;
}

// ---- Structure operations of the schedule editor --------------------------------

int FindSchedule(const ScheduleLibrary& library, std::string_view name) {
  const std::string wanted = TORVE1::Trim(name);
  int match = 0;
  for (int s = 1; s <= kMaxSchedules; ++s)
    if (!wanted.empty() && library.schedule(s).name == wanted) match = s;
  return match;
}

namespace {

// The last slot whose trimmed name equals the trimmed name, letter case
// ignored; 0 when none does.
template <class NameOf>
int findFolded(int slotCount, std::string_view name, NameOf nameOf) {
  const std::string wanted = platform::foldCase(TORVE1::Trim(name));
  int match = 0;
  for (int k = 1; k <= slotCount; ++k) {
    const std::string stored = TORVE1::Trim(nameOf(k));
    if (!stored.empty() && platform::foldCase(stored) == wanted) match = k;
  }
  return match;
}

void emptySet(ScheduleSet& set) { set = ScheduleSet{}; }

}  // namespace

bool ScheduleExists(const ScheduleLibrary& library, std::string_view name) {
  return findFolded(kMaxSchedules, name, [&](int k) { return library.schedule(k).name; }) > 0;
}

bool SetExists(const ScheduleLibrary& library, std::string_view schedule, std::string_view set, int& scheduleSlot) {
  scheduleSlot = findFolded(kMaxSchedules, schedule, [&](int k) { return library.schedule(k).name; });
  if (scheduleSlot == 0) return false;
  const Schedule& s = library.schedule(scheduleSlot);
  return findFolded(kMaxSets, set, [&](int k) { return s.set(k).name; }) > 0;
}

int CopySchedule(ScheduleLibrary& library, std::string_view source, std::string_view newName) {
  const int from = FindSchedule(library, source);
  if (from == 0) return 0;
  bool found = false;
  const int to = ScheduleIndex(library, newName, found);
  if (!found || to == from) return 0;
  const Schedule original = library.schedule(from);
  Schedule& copy = library.schedule(to);
  copy = original;
  copy.name = TORVE1::Trim(newName);
  return to;
}

bool DeleteSchedule(ScheduleLibrary& library, std::string_view name) {
  const int slot = FindSchedule(library, name);
  if (slot == 0) return false;
  library.schedule(slot) = Schedule{};
  return true;
}

bool DeleteSet(ScheduleLibrary& library, std::string_view schedule, std::string_view set) {
  const int slot = FindSchedule(library, schedule);
  if (slot == 0) return false;
  Schedule& s = library.schedule(slot);
  const std::string wanted = TORVE1::Trim(set);
  int match = 0;
  for (int k = 1; k <= kMaxSets; ++k)
    if (!wanted.empty() && s.set(k).name == wanted) match = k;
  if (match == 0) return false;
  emptySet(s.set(match));
  s.setCount = std::max(0, s.setCount - 1);
  return true;
}

// ---- Months ---------------------------------------------------------------------

void CountMonths(MonthCounts& counts, std::string_view interval) {
  const std::string text(interval);
  const double first = vb::Val(TORVE1::LeftOf(text, "-"));
  const double last = vb::Val(TORVE1::RightOf(text, "-"));
  const int from = static_cast<int>(std::max(1.0, std::floor(first)));
  const int to = static_cast<int>(std::min(static_cast<double>(kMonths), std::floor(last)));
  for (int m = from; m <= to; ++m) ++counts[static_cast<std::size_t>(m)];
}

MonthCounts ScheduleMonthCounts(const ScheduleLibrary& library, int scheduleSlot, std::string_view shownSet,
                                const std::vector<std::string>& monthly) {
  MonthCounts counts{};
  if (scheduleSlot >= 1 && scheduleSlot <= kMaxSchedules) {
    const Schedule& s = library.schedule(scheduleSlot);
    const std::string shown = TORVE1::Trim(shownSet);
    for (int k = 1; k <= kMaxSets; ++k) {
      const ScheduleSet& set = s.set(k);
      const std::string name = TORVE1::Trim(set.name);
      if (name.empty() || name == shown) continue;
      for (int i = 1; i <= std::min(set.intervalCount, kMaxIntervals); ++i)
        CountMonths(counts, set.intervals[static_cast<std::size_t>(i)]);
    }
  }
  for (const std::string& interval : monthly) CountMonths(counts, interval);
  return counts;
}

// ---- Day and night tables -------------------------------------------------------

int DayNightIndex(ScheduleLibrary& library, std::string_view name, bool& found) {
  found = false;
  const std::string wanted = platform::foldCase(TORVE1::Trim(name));
  if (wanted.empty()) return 0;
  int match = 0;
  for (int k = 1; k <= kMaxDayNightTables; ++k)
    if (platform::foldCase(library.table(k).name) == wanted) match = k;
  if (match == 0) {
    for (int k = 1; k <= kMaxDayNightTables && match == 0; ++k)
      if (library.table(k).name.empty()) {
        library.table(k).name = TORVE1::Trim(name);
        match = k;
      }
  }
  found = match > 0;
  return match;
}

bool IsDefaultTableName(std::string_view name) { return containsFolded(name, "Default"); }

}  // namespace Controls
