// The control-schedule model, its library file and the active control file.
#include "climate/controlschedule.h"

#include "foundation/helpers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <type_traits>

namespace Controls {

namespace {

// Whether the text holds the word under platform::foldCase. Every line of a
// library is searched for the block markers several times, so a word of
// ASCII letters (every marker) is compared in place: foldCase lowers ASCII
// letters and leaves the other bytes of the text either as they are or at
// 0x80 and above, so only an ASCII byte can fold to an ASCII byte of the word.
bool containsFolded(std::string_view text, std::string_view word) {
  // Only A to Z is shifted; bytes from 0x80 up pass through unchanged, so a multi-byte letter in
  // the text can't be mistaken for an ASCII letter of the word.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; };
  // One byte outside ASCII in the word rules out comparing in place, so both texts are folded in
  // full. This path allocates two strings; the loop below allocates none.
  if (std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return platform::foldCase(text).find(platform::foldCase(word)) != std::string::npos;
  if (word.size() > text.size()) return false;
  // The bound keeps at + k inside the text: a word of 5 in a text of 8 is tried at 0 to 3. An
  // empty word matches at 0, even in an empty text.
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < word.size() && lower(text[at + k]) == lower(word[k])) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

// Slot `slot` of a table whose element 0 is no slot. A slot outside 1..n
// (0 is what the lookups give when they find no room) is element 0, emptied
// each time it is asked for: it holds nothing, and what is put into it is
// never kept or written.
template <class T>
T& slotOf(std::vector<T>& all, int slot) {
  if (slot < 1 || slot >= static_cast<int>(all.size())) {
    // Element 0 is shared by all bad slots of a table, so a reference obtained for one is emptied
    // by the next such request. The table needs at least this element, as front() on an empty
    // vector is undefined.
    all.front() = T{};
    return all.front();
  }
  return all[static_cast<std::size_t>(slot)];
}
template <class T>
const T& slotOf(const std::vector<T>& all, int slot) {
  // A const table can't have its element 0 emptied, so a bad slot gets one shared default object
  // instead. This also works on a vector with no elements.
  static const T none{};
  if (slot < 1 || slot >= static_cast<int>(all.size())) return none;
  return all[static_cast<std::size_t>(slot)];
}

// Value k (1-based) of a comma-separated line that has `last` values: value
// k < last is the text before the k-th comma (present only when that comma
// is); the last value is the trimmed rest after comma last - 1.
std::string lineValue(std::string_view line, int k, int last) {
  // Skips k - 1 commas. With `last` 3, the line "1,,20" gives "1", "" and "20".
  std::size_t start = 0;
  for (int i = 1; i < k; ++i) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  // The last value takes further commas with it: with `last` 3, value 3 of "a,b,c,d" is "c,d". It
  // is also the only value trimmed here; the others keep their blanks.
  if (k == last) return TORVE1::Trim(line.substr(start));
  const std::size_t comma = line.find(',', start);
  // A value before the last needs its closing comma, so value 1 of the line "5" is empty when
  // `last` is above 1.
  if (comma == std::string_view::npos) return {};
  return std::string(line.substr(start, comma - start));
}

// Joins the half-open range first..end. The values are neither trimmed nor quoted, and n values
// give n - 1 commas, so empty values keep their position and lineValue finds each one again.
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
  // Both vectors are held by reference and run in parallel: element k of `numbers` is the file
  // line of element k of `lines`. They must outlive this view and stay unmoved while it is read.
  KeptLines(const std::vector<std::string>& lines, const std::vector<int>& numbers) : lines_(lines), numbers_(numbers) {}
  const std::string& at(int i) const {
    // A static string, because the method returns a reference that must stay valid after the call.
    static const std::string empty;
    return i >= 1 && i <= count() ? lines_[static_cast<std::size_t>(i - 1)] : empty;
  }
  int fileLine(int i) const { return i >= 1 && i <= count() ? numbers_[static_cast<std::size_t>(i - 1)] : 0; }
  int count() const { return static_cast<int>(lines_.size()); }

 private:
  const std::vector<std::string>& lines_;
  const std::vector<int>& numbers_;
};

bool isMarker(std::string_view line) {
  // The marker may stand anywhere in the line and in any letter case, so "x end schedule" also
  // counts. BlockLines relies on this to stop at the start of the next block when an END line is
  // absent.
  for (const char* marker : {"START DAYNIGHT", "END DAYNIGHT", "START SCHEDULE", "END SCHEDULE"})
    if (containsFolded(line, marker)) return true;
  return false;
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A whole number in digits (an optional sign) from low to high, as the
// engines read one; otherwise nothing and the problem in FieldNumber's words.
std::optional<int> digitsIn(std::string_view text, int low, int high, const std::string& what, std::string& problem) {
  // Two readers must agree: FieldNumber checks the range and DigitsValue the plain digit form.
  // When FieldNumber refuses the text, its own message stays in `problem`.
  const auto value = TORVE1::FieldNumber(text, low, high, what, problem, true);
  if (value && TORVE1::DigitsValue(text)) return static_cast<int>(*value);
  // Reached with a value only when FieldNumber took a form that DigitsValue does not, so
  // FieldNumber left no fitting message and one is made here.
  if (value)
    problem = what + " " + inQuotes(TORVE1::Trim(text)) + " is not a whole number from " + std::to_string(low) + " to " +
              std::to_string(high);
  return std::nullopt;
}

// A monthly interval "aa-bb": two months 1..12 in digits, the first not after
// the last.
bool isMonthInterval(std::string_view text) {
  const std::string t = TORVE1::Trim(text);
  const std::size_t dash = t.find('-');
  // A dash at position 0 would leave no first month, so "-3" and "-1-3" are refused here.
  if (dash == std::string::npos || dash == 0) return false;
  const auto first = TORVE1::DigitsValue(t.substr(0, dash));
  const std::string after = t.substr(dash + 1);
  // The sign is tested separately because the number reader could take it as part of the number:
  // "1--3" and "1-+3" must not pass as intervals.
  const auto last = after.empty() || after.front() == '-' || after.front() == '+' ? std::nullopt : TORVE1::DigitsValue(after);
  // The lower bound on the first month, the upper bound on the last and their order together keep
  // both within 1..12. "01-03" and "5-5" pass, "11-02" does not.
  return first && last && *first >= 1 && *last <= kMonths && *first <= *last;
}

// One block of the library read by position after its START line. The first
// line after it that holds a block marker (or the end of the file) ends the
// block: a marker is never data. That line and every position after it read
// as empty, and the first read there is named once in the problems.
class BlockLines {
 public:
  BlockLines(const KeptLines& lines, int start, std::string fileName, std::string block,
             std::vector<std::string>& problems)
      : lines_(lines), fileName_(std::move(fileName)), block_(std::move(block)), problems_(problems) {
    // The search starts after the START line, which is itself a marker and would end the block at
    // once. Without a later marker, end_ becomes count() + 1.
    end_ = start + 1;
    while (end_ <= lines.count() && !isMarker(lines.at(end_))) ++end_;
  }
  // Line i for `what` ("the hours of month 12").
  const std::string& at(int i, const std::string& what) {
    static const std::string empty;
    if (i < end_) return lines_.at(i);
    // One message per block: a block cut short would otherwise report every position that the
    // caller still asks for.
    if (!told_) {
      told_ = true;
      // With end_ inside the file, the marker that cut the block is quoted; past the file, the
      // last kept line is named as the place, since line end_ does not exist.
      if (end_ <= lines_.count())
        problems_.push_back(where(end_) + ": " + block_ + " ends before " + what + "; this line is " +
                            inQuotes(lines_.at(end_)));
      else
        problems_.push_back(where(lines_.count()) + ": " + block_ + " ends with the file before " + what);
    }
    return empty;
  }
  // Lets a caller tell a line that is missing from one that is present but empty, since at()
  // returns an empty text for both.
  bool ended(int i) const { return i >= end_; }
  std::string where(int i) const { return fileName_ + " line " + std::to_string(lines_.fileLine(i)); }
  // Adds the block's name to the message; plainProblem leaves it out for texts that already name
  // their owner.
  void problem(int i, const std::string& text) { problems_.push_back(where(i) + ": " + block_ + ", " + text); }
  void plainProblem(int i, const std::string& text) { problems_.push_back(where(i) + ": " + text); }
  const std::string& name() const { return block_; }

 private:
  // The lines and the problem list belong to the caller and must outlive the block; the two names
  // are copies.
  const KeptLines& lines_;
  std::string fileName_;
  std::string block_;
  std::vector<std::string>& problems_;
  int end_ = 0;
  bool told_ = false;
};

// A count line's number (sets or monthly intervals, at most `limit`) of
// `owner` (schedule "A", set "B"): a whole number from 0 up; above the limit
// the first `limit` are kept and named; anything else counts 0 and is named.
int countOf(BlockLines& block, int i, std::string_view text, int limit, const std::string& owner,
            const std::string& what) {
  std::string problem;
  if (const auto value = digitsIn(text, 0, limit, owner + ": the number of " + what, problem)) return *value;
  // Only a number too high gets this far with a usable meaning. With a limit of 12, "15" gives 12
  // and a message, while "-3" or a word falls through to 0.
  if (const auto many = TORVE1::DigitsValue(text); many && *many > limit) {
    block.plainProblem(i, owner + " has " + std::to_string(*many) + " " + what + ", at most " + std::to_string(limit) +
                              " are kept");
    return limit;
  }
  block.plainProblem(i, problem);
  return 0;
}

void readDayNight(ScheduleLibrary& lib, const KeptLines& lines, int i, const std::string& fileName,
                  std::vector<std::string>& problems) {
  // Fills the table at dayNightCount, so the caller must raise that count before the call;
  // otherwise the previous table would be overwritten.
  DayNightTable& t = lib.table(lib.dayNightCount);
  t.name = TORVE1::Trim(TORVE1::RightOf(lines.at(i), ","));
  BlockLines block(lines, i, fileName, "day and night table " + inQuotes(t.name), problems);
  std::string problem;
  // The block is read by position: activation at i + 1, month 1 at i + 2 and so on to month 12 at
  // i + 13.
  const std::string& active = block.at(i + 1, "its activation");
  const auto activation = TORVE1::FieldNumber(active, 0, 1, "the activation", problem, true);
  // A missing line was already named by block.at, so only a line that exists gets a message about
  // its value.
  if (!activation && !block.ended(i + 1)) block.problem(i + 1, problem);
  // Stored as exactly "1" or "0": an accepted number above 0 becomes "1", while 0, a refused text
  // or a missing line becomes "0".
  t.active = activation && *activation > 0 ? "1" : "0";
  for (int mo = 1; mo <= kMonths; ++mo) {
    const int at = i + 1 + mo;
    const std::string& line = block.at(at, "the hours of month " + std::to_string(mo));
    auto& hours = t.hours[static_cast<std::size_t>(mo)];
    hours[1] = TORVE1::Trim(TORVE1::LeftOf(line, ","));
    hours[2] = TORVE1::Trim(TORVE1::RightOf(line, ","));
    DayNightTable month;
    // The line is tried as month 1 of a scratch table, so DayNightProblems judges these two hours
    // by the same rules as a whole table.
    month.hours[1] = hours;
    for (std::string& p : DayNightProblems(month)) {
      // The scratch month's prefix is cut at the first colon and the real month put before it:
      // "month 1: the last hour ..." becomes "month 7: the last hour ...". This depends on the
      // wording in DayNightProblems.
      block.problem(at, "month " + std::to_string(mo) + p.substr(p.find(':')));
      // Both hours go even if one is bad, so a kept hour can't pair wrongly with a default. "20,"
      // is first hour 20 with the default last hour 17, which ends before it starts, so 20 is
      // dropped too.
      hours[1].clear();  // the month keeps the default hours, 8 to 17
      hours[2].clear();
    }
  }
}

// The interval line " m,aa-bb,...": its count and intervals, at most 12.
void readIntervals(ScheduleSet& set, BlockLines& block, int j, const std::string& line) {
  // Set before the early return, so a set whose interval line is missing has no intervals.
  set.intervalCount = 0;
  if (block.ended(j)) return;
  const std::string setName = "set " + inQuotes(set.name);
  const int count = countOf(block, j, TORVE1::LeftOf(line, ","), kMaxIntervals, setName, "monthly intervals");
  // The items are counted from 0 here, while interval k and the stored slots start at 1; hence the
  // k - 1 below.
  const std::vector<std::string> items = TORVE1::SplitFields(TORVE1::RightOf(line, ","), ',');
  // The last interval is the rest of the line, unless the count was cut.
  const bool rest = count < kMaxIntervals || TORVE1::DigitsValue(TORVE1::LeftOf(line, ",")) == kMaxIntervals;
  // Counts the accepted intervals only. When the second of three is refused, the third moves to
  // slot 2, so slots 1..intervalCount have no gaps.
  int kept = 0;
  for (int k = 1; k <= count; ++k) {
    std::string item;
    // A count higher than the number of items leaves the item empty, which then fails the interval
    // check and is named.
    if (k <= static_cast<int>(items.size())) item = items[static_cast<std::size_t>(k - 1)];
    // Surplus items are joined to the last counted one: with a count of 2, the items "01-03",
    // "04-06" and "07-09" make the second interval "04-06,07-09". The surplus is thus checked and
    // shown in a message instead of vanishing.
    for (std::size_t more = static_cast<std::size_t>(k); rest && k == count && more < items.size(); ++more)
      item += "," + items[more];
    item = TORVE1::Trim(item);
    if (!isMonthInterval(item)) {
      block.problem(j, setName + ": monthly interval " + inQuotes(item) +
                           " is not two months from 1 to 12 joined by \"-\", the first not after the last (such as "
                           "01-03)");
      continue;
    }
    set.intervals[static_cast<std::size_t>(++kept)] = item;
  }
  set.intervalCount = kept;
}

// Value v of a function line (G with `second` false, G1 with it true), kept
// when the engines read it as meant, else emptied and named.
void readValue(std::string& value, int v, bool second, BlockLines& block, int j, const std::string& where) {
  // In the order of values 2 to 9 of a line, so value v is named by element v - 2: value 2 is
  // "G>Gset" and value 9 is "Q<Qset".
  static const char* const kConditions[] = {"G>Gset", "G<Gset", "Ti>Tset", "Ti<Tset",
                                            "To>Tset", "To<Tset", "Q>Qset", "Q<Qset"};
  const std::string t = TORVE1::Trim(value);
  // Empty is a valid entry for every value, so nothing is reported.
  if (t.empty()) return;
  std::string problem;
  if (v == 1) {
    if (const auto flag = digitsIn(t, 0, 1, where + ": the inclusion flag", problem)) {
      // A flag of 0 is stored as empty, so an included function has "1" and any other has no text.
      // StoreSet writes the flag in the same two forms.
      value = *flag == 1 ? "1" : "";
      return;
    }
  } else if (v <= 9) {
    // An accepted threshold stays as it stood in the line; only the flag and the hour interval are
    // rewritten.
    if (IsThresholdValue(t)) return;
    // Called for the message alone: IsThresholdValue has already refused the text, and digitsIn
    // puts the reason into `problem`.
    digitsIn(t, -kSetValueLimit, kSetValueLimit, where + ": " + kConditions[v - 2], problem);
  } else if (v == 10) {
    // Padding comes first so that "8-17" is stored as "08-17", the form with two digits per hour.
    const std::string padded = PadHourRange(t);
    if (HourInterval(padded)) {
      value = padded;
      return;
    }
    problem = where + ": the hour interval " + inQuotes(t) +
              " is not two hours from 0 to 24 joined by \"-\", the first not after the last (such as 08-17)";
  } else {
    // Beyond value 10, only a second-grid line may hold a text, and it must be a number from 1 to
    // 10; on a function line any text here is refused.
    if (second && IsG1Number(t)) return;
    problem = where + ": the number " + inQuotes(t) + " is not a whole number from 1 to 10";
  }
  // Every branch that accepted the value has returned, so whatever arrives here is named and then
  // emptied. What stays in the model has passed its check.
  block.problem(j, problem);
  value.clear();
}

void readSchedule(ScheduleLibrary& lib, int s, int start, const KeptLines& lines, const std::string& fileName,
                  std::vector<std::string>& problems) {
  // The schedule's name must already be stored, as the caller does in its scan for START lines;
  // the messages of this block quote it.
  Schedule& schedule = lib.schedule(s);
  BlockLines block(lines, start, fileName, "schedule " + inQuotes(schedule.name), problems);
  int j = start + 1;
  const std::string& countLine = block.at(j, "its number of sets");
  // With the count line missing, block.at has already reported it, and countOf would add a second
  // message about the same place.
  const int sets = block.ended(j) ? 0 : countOf(block, j, countLine, kMaxSets, block.name(), "sets");
  schedule.setCount = 0;
  for (int t = 1; t <= kMaxSets; ++t) schedule.set(t).name.clear();
  for (int t = 1; t <= sets; ++t) {
    const std::string which = "set " + std::to_string(t);
    const std::string& name = block.at(j + 1, "the name of " + which);
    // Stops before touching the set, so setCount stays at the last set whose name line exists. A
    // name line that is present but empty still counts as a set here.
    if (block.ended(j + 1)) break;
    ScheduleSet& set = schedule.set(t);
    set.name = TORVE1::Trim(name);
    schedule.setCount = t;
    j += 2;
    readIntervals(set, block, j, block.at(j, "the monthly intervals of " + which));
    // The texts of the messages are made once per set, day type and line.
    const std::string functionLines = "the function lines of " + which;
    const std::string secondGridLines = "the second-grid lines of " + which;
    // For each day type, all function lines come first, then all second-grid lines. SetLines
    // writes in this same order, and since nothing in the lines marks their place, both must
    // change together.
    for (int d = 1; d <= kDayTypes; ++d) {
      DayTypeValues& values = set.dayTypes[static_cast<std::size_t>(d)];
      const std::string dayType = "set " + inQuotes(set.name) + ", day type " + std::to_string(d);
      for (int f = 1; f <= kFunctions; ++f) {
        // Past the end of the block this is an empty text, so all its values become empty. A set
        // cut short keeps what was read and has the rest blank.
        const std::string& line = block.at(++j, functionLines);
        const std::string where = dayType + ", function " + std::to_string(f);
        for (int v = 1; v <= kGValues; ++v) {
          std::string& value = values.g[static_cast<std::size_t>(f)][static_cast<std::size_t>(v)];
          value = lineValue(line, v, kGValues);
          readValue(value, v, false, block, j, where);
        }
      }
      for (int c = 1; c <= kG1Columns; ++c) {
        const std::string& line = block.at(++j, secondGridLines);
        const std::string where = dayType + ", second-grid column " + std::to_string(c);
        for (int v = 1; v <= kG1Values; ++v) {
          std::string& value = values.g1[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)];
          value = lineValue(line, v, kG1Values);
          readValue(value, v, true, block, j, where);
        }
      }
    }
  }
}

// Both files use this block. The library keeps empty hours empty so they go on following the
// defaults; the control file asks for them to be filled in.
std::vector<std::string> dayNightBlock(const DayNightTable& t, bool nameAtEnd, bool shownHours) {
  std::vector<std::string> lines = {"START DAYNIGHT," + t.name, TORVE1::Trim(t.active)};
  for (int mo = 1; mo <= kMonths; ++mo) {
    std::string first = t.hours[static_cast<std::size_t>(mo)][1];
    std::string last = t.hours[static_cast<std::size_t>(mo)][2];
    if (shownHours) {
      // Each hour is filled on its own: an empty pair is written as "8,17", and "6" with an empty
      // last hour as "6,17".
      if (TORVE1::Trim(first).empty()) first = std::to_string(kDefaultFirstHour);
      if (TORVE1::Trim(last).empty()) last = std::to_string(kDefaultLastHour);
    }
    lines.push_back(first + "," + last);
  }
  lines.push_back(nameAtEnd ? "END DAYNIGHT," + t.name : std::string("END DAYNIGHT"));
  return lines;
}

// START line, count, the named sets, END line; the schedule's set count
// becomes the number written.
void appendSchedule(std::vector<std::string>& lines, Schedule& schedule) {
  const std::string name = TORVE1::Trim(schedule.name);
  // Counted with the same test the loop below uses, a name that isn't blank, so the count line
  // always agrees with the number of sets that follow.
  schedule.setCount = NamedSetCount(schedule);
  lines.push_back("START SCHEDULE," + name);
  lines.push_back(" " + std::to_string(schedule.setCount));
  for (int t = 1; t <= kMaxSets; ++t) {
    const ScheduleSet& set = schedule.set(t);
    // Gaps close on writing: sets in slots 1 and 3 are written as two sets and come back from the
    // library in slots 1 and 2.
    if (TORVE1::Trim(set.name).empty()) continue;
    for (std::string& line : SetLines(set)) lines.push_back(std::move(line));
  }
  lines.push_back("END SCHEDULE," + name);
}

// A text that is no number counts as 0, so such a table is not activated.
double activation(const DayNightTable& t) { return TORVE1::SafeVal(TORVE1::Trim(t.active)).value_or(0.0); }

}  // namespace

// ---- Slots --------------------------------------------------------------------

ScheduleSet& Schedule::set(int slot) { return slotOf(sets, slot); }
const ScheduleSet& Schedule::set(int slot) const { return slotOf(sets, slot); }
Schedule& ScheduleLibrary::schedule(int slot) { return slotOf(schedules, slot); }
const Schedule& ScheduleLibrary::schedule(int slot) const { return slotOf(schedules, slot); }
DayNightTable& ScheduleLibrary::table(int slot) { return slotOf(dayNight, slot); }
const DayNightTable& ScheduleLibrary::table(int slot) const { return slotOf(dayNight, slot); }

// ---- Lookups ------------------------------------------------------------------

namespace {

// The last slot whose name equals `name`, else the first free one, which
// receives it; 0 when every slot holds another name.
template <class GetName>
int findOrAllocate(int slotCount, std::string_view name, bool& found, GetName nameOf) {
  found = false;
  // The wanted name is trimmed, the stored one is compared as it lies, and letter case matters.
  const std::string wanted = TORVE1::Trim(name);
  int match = 0;
  for (int k = 1; k <= slotCount; ++k)
    if (nameOf(k) == wanted) match = k;
  if (match > 0) {
    found = true;
    return match;
  }
  // Free slots are tried only after every slot has been searched; taking the first free one
  // earlier could store a name twice when it already sits in a later slot.
  for (int k = 1; k <= slotCount; ++k) {
    if (nameOf(k).empty()) {
      nameOf(k) = wanted;
      // True for a newly taken slot as well, so `found` tells the caller that the slot is usable,
      // not that the name was there before.
      found = true;
      return k;
    }
  }
  return 0;
}

}  // namespace

// This lookup can change the library: an unknown name is stored in the first free slot.
// FindSchedule searches without storing anything.
int ScheduleIndex(ScheduleLibrary& library, std::string_view name, bool& found) {
  return findOrAllocate(kMaxSchedules, name, found,
                        [&](int k) -> std::string& { return library.schedule(k).name; });
}

int ScheduleIndex(std::string_view name, bool& found) { return ScheduleIndex(Library, name, found); }

int SetIndex(ScheduleLibrary& library, int schedule, std::string_view name, bool& found) {
  found = false;
  // Without this check a bad slot would give the scratch schedule of slotOf, and the set's name
  // would be put where it is never kept.
  if (schedule < 1 || schedule > kMaxSchedules) return 0;
  Schedule& s = library.schedule(schedule);
  return findOrAllocate(kMaxSets, name, found, [&](int k) -> std::string& { return s.set(k).name; });
}

int SetIndex(int schedule, std::string_view name, bool& found) { return SetIndex(Library, schedule, name, found); }

// ---- Values -------------------------------------------------------------------

std::string PadHourRange(std::string_view text) {
  // A text with no dash comes back exactly as given, not even trimmed.
  if (text.find('-') == std::string_view::npos) return std::string(text);
  const std::string trimmed = TORVE1::Trim(text);
  const std::size_t dash = trimmed.find('-');
  auto pad = [](std::string part) {
    part = TORVE1::Trim(part);
    // Any part of one character gets a zero: "8-9" becomes "08-09". An empty part stays empty, so
    // "-5" becomes "-05" and "-12" is unchanged.
    return part.size() == 1 ? "0" + part : part;
  };
  return TORVE1::Trim(pad(trimmed.substr(0, dash)) + "-" + pad(trimmed.substr(dash + 1)));
}

// The cast selects the overload that returns a string; without it the call would name this void
// function again and not compile.
void PadHourRange(std::string& text) { text = PadHourRange(std::string_view(text)); }

bool IsThresholdValue(std::string_view text) {
  const auto value = TORVE1::DigitsValue(text);
  // Both limits are included, so a value equal to kSetValueLimit or its negative passes.
  return value && *value >= -kSetValueLimit && *value <= kSetValueLimit;
}

std::optional<std::pair<int, int>> HourInterval(std::string_view text) {
  const std::string t = TORVE1::Trim(text);
  // A dash at either end means an hour is missing. Leaving early also means front() and back() are
  // read only on a text that isn't empty.
  if (t.empty() || t.front() == '-' || t.back() == '-') return std::nullopt;
  const std::string padded = PadHourRange(t);
  const auto digit = [&](std::size_t k) { return padded[k] >= '0' && padded[k] <= '9'; };
  // The size test comes first because the others index up to position 5. Exactly five characters
  // make a plain interval such as "08-17"; a longer text passes only with another dash at position
  // 5, and what follows it is not read.
  if (padded.size() < 5 || padded[2] != '-' || (padded.size() > 5 && padded[5] != '-')) return std::nullopt;
  if (!digit(0) || !digit(1) || !digit(3) || !digit(4)) return std::nullopt;
  const int first = (padded[0] - '0') * 10 + (padded[1] - '0');
  const int last = (padded[3] - '0') * 10 + (padded[4] - '0');
  // Two digits can reach 99, hence the upper check; below 0 is impossible. Equal hours such as
  // "08-08" pass.
  if (first > kLastHour || last > kLastHour || last < first) return std::nullopt;
  return std::pair{first, last};
}

bool IsG1Number(std::string_view text) {
  const std::string t = TORVE1::Trim(text);
  if (t.empty()) return true;
  // Nine digits at most keep std::stoi within int, which would otherwise throw on a long number.
  // Leading zeros are allowed: "007" is 7.
  if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) || t.size() > 9) return false;
  const int value = std::stoi(t);
  return value >= 1 && value <= 10;
}

std::optional<int> DayNightHour(std::string_view text, int end) {
  const std::string t = TORVE1::Trim(text);
  // An empty hour is valid and means the default, 8 for the first end and 17 for the other.
  if (t.empty()) return end == 1 ? kDefaultFirstHour : kDefaultLastHour;
  // Signs are refused before the number is read, so "+8" is no hour even if the reader would take
  // it.
  if (t.front() == '-' || t.front() == '+') return std::nullopt;
  const auto value = TORVE1::DigitsValue(t);
  if (!value || *value < kFirstHour || *value > kLastHour) return std::nullopt;
  return value;
}

std::vector<std::string> DayNightProblems(const DayNightTable& table) {
  std::vector<std::string> problems;
  for (int mo = 1; mo <= kMonths; ++mo) {
    const auto& hours = table.hours[static_cast<std::size_t>(mo)];
    // readDayNight cuts this prefix at its colon to put in another month, so the month must stay
    // before the first colon of the message.
    const std::string month = "month " + std::to_string(mo) + ": ";
    const auto first = DayNightHour(hours[1], 1);
    const auto last = DayNightHour(hours[2], 2);
    for (int end = 1; end <= 2; ++end)
      if (!(end == 1 ? first : last))
        problems.push_back(month + (end == 1 ? "the first" : "the last") + " hour \"" +
                           TORVE1::Trim(hours[static_cast<std::size_t>(end)]) + "\" is not a whole number from " +
                           std::to_string(kFirstHour) + " to " + std::to_string(kLastHour));
    // The order is checked only when both hours are readable, so a bad hour doesn't cause a
    // second, misleading message. Defaults count: "20" with an empty last hour gives 20 to 17 and
    // is reported.
    if (first && last && *first > *last)
      problems.push_back(month + "day time from " + std::to_string(*first) + " to " + std::to_string(*last) +
                         " ends before it starts");
  }
  return problems;
}

void StoreSet(ScheduleLibrary& library, const ShownSet& shown, int schedule, int set, bool& ok) {
  // Stays false until everything is stored, so a bad slot leaves the library unchanged and the
  // caller knows it.
  ok = false;
  if (schedule < 1 || schedule > kMaxSchedules || set < 1 || set > kMaxSets) return;
  // The set's name is not written here; a new set has to get one first, for example through
  // SetIndex, or the writers will skip it.
  ScheduleSet& target = library.schedule(schedule).set(set);
  // Intervals beyond kMaxIntervals are dropped. Slots after `count` may keep older texts, which is
  // harmless as readers stop at intervalCount.
  const int count = std::min(static_cast<int>(shown.monthly.size()), kMaxIntervals);
  for (int i = 0; i < count; ++i)
    target.intervals[static_cast<std::size_t>(i + 1)] = TORVE1::Trim(shown.monthly[static_cast<std::size_t>(i)]);
  target.intervalCount = count;
  for (std::size_t d = 1; d <= kDayTypes; ++d) {
    DayTypeValues& values = target.dayTypes[d];
    for (std::size_t f = 1; f <= kFunctions; ++f) {
      // The grid is indexed by row then column, the model by column then row, so the indexes swap.
      // Every row is padded, not only the hour interval, so a threshold of "-5" is stored as
      // "-05".
      for (std::size_t r = 2; r <= kGValues; ++r) values.g[f][r] = PadHourRange(shown.g[d][r][f]);
      // The grid shows inclusion as an "X" in row 11, while the model keeps it as value 1. The
      // second grid does the same with row 12.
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

namespace {

// Every text of the arrays emptied where it lies. Most of the model's texts
// are empty at every load; those are only looked at, not written.
template <typename T, std::size_t N>
void clearTexts(std::array<T, N>& texts) {
  for (T& t : texts) {
    // Nested arrays are walked down to their strings. The choice must be made at compile time,
    // because clearTexts has no form that takes a string.
    if constexpr (std::is_same_v<T, std::string>) {
      if (!t.empty()) t.clear();
    } else {
      clearTexts(t);
    }
  }
}

// A schedule as a new one, emptied where it lies: the library's texts keep
// their storage, so a load allocates nothing for the slots it leaves empty.
void emptySchedule(Schedule& schedule) {
  schedule.name.clear();
  schedule.setCount = 0;
  // One element more than the slots, since element 0 is the scratch one. The loop below empties it
  // too.
  schedule.sets.resize(kMaxSets + 1);
  for (ScheduleSet& set : schedule.sets) {
    set.name.clear();
    set.intervalCount = 0;
    clearTexts(set.intervals);
    for (DayTypeValues& values : set.dayTypes) {
      clearTexts(values.g);
      clearTexts(values.g1);
    }
  }
}

}  // namespace

void ResetLibrary(ScheduleLibrary& library, bool fileHasLines) {
  // Saved before the reset, because the last line puts it back when the file has no lines.
  const int dayNightCount = library.dayNightCount;
  library.schedules.resize(kMaxSchedules + 1);
  for (Schedule& schedule : library.schedules) emptySchedule(schedule);
  library.dayNight.assign(kMaxDayNightTables + 1, DayNightTable{});
  library.libraryLines.clear();
  library.scheduleCount = 0;
  library.dayNightCount = 0;
  // Slot 1 always holds the built-in table after a reset, not activated, with hours 8 to 17 in
  // every month. The library file doesn't carry it, so it has to be made here.
  DayNightTable& standard = library.table(1);
  standard.name = kDefaultTableName;
  standard.active = "0";
  for (int mo = 1; mo <= kMonths; ++mo) {
    standard.hours[static_cast<std::size_t>(mo)][1] = "8";
    standard.hours[static_cast<std::size_t>(mo)][2] = "17";
  }
  for (int k = 2; k <= kMaxDayNightTables; ++k) library.table(k).active = "0";
  // When the file has lines, the count starts at 1 for the built-in table and ReadLibraryLines
  // adds the file's tables from slot 2 on.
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
    // A "#" anywhere drops the whole line, which is why NameProblem refuses it in names. Blank
    // lines are kept: blocks are read by position, and dropping one would shift all data after it.
    if (line.find('#') != std::string::npos) continue;
    // Comment lines don't count toward the limit, since they were skipped above.
    if (static_cast<int>(kept.size()) == kMaxLibraryLines) {
      read.problems.push_back(fileName + " line " + std::to_string(n + 1) +
                              ": the library holds more than 5000 lines; the lines from here on are left out");
      break;
    }
    kept.push_back(std::move(line));
    // Pushed together with the line so both vectors keep the same length. After seven comment
    // lines, the first kept line has number 8, and messages point to the file as the user sees it.
    numbers.push_back(static_cast<int>(n + 1));
  }
  read.hasLines = !kept.empty();
  // Done even when no line was kept, so nothing from an earlier load remains in the slots.
  ResetLibrary(library, read.hasLines);
  if (!read.hasLines) return read;
  const KeptLines lines(kept, numbers);

  for (int i = 1; i <= lines.count(); ++i) {
    // Every line is looked at, also inside blocks. That can't split a block wrongly, because
    // BlockLines ends at the same markers.
    if (!containsFolded(lines.at(i), "START DAYNIGHT")) continue;
    // A name holding a marker of the library would not read back as written.
    if (const std::string name = TORVE1::Trim(TORVE1::RightOf(lines.at(i), ","));
        !NameProblem(name, false).empty()) {
      read.problems.push_back(fileName + " line " + std::to_string(lines.fileLine(i)) + ": the day and night table " +
                              inQuotes(name) + " is left out: " + NameProblem(name, false));
      // Only the START line is passed over; the lines of its block hold no START marker and so are
      // never read.
      continue;
    }
    // The built-in table takes one slot, so the file can add one table fewer than
    // kMaxDayNightTables.
    if (library.dayNightCount == kMaxDayNightTables) {
      read.problems.push_back(fileName + " line " + std::to_string(lines.fileLine(i)) +
                              ": more than 19 day and night tables; the table \"" +
                              TORVE1::Trim(TORVE1::RightOf(lines.at(i), ",")) + "\" is left out");
      continue;
    }
    // Raised first, because readDayNight fills the table this count points to.
    ++library.dayNightCount;
    readDayNight(library, lines, i, fileName, read.problems);
  }

  // The START lines of the accepted schedules: element s - 1 belongs to slot s. Refused ones are
  // in neither list, so the two stay in step.
  std::vector<int> starts;
  for (int i = 1; i <= lines.count(); ++i) {
    if (!containsFolded(lines.at(i), "START SCHEDULE")) continue;
    const std::string name = TORVE1::Trim(TORVE1::RightOf(lines.at(i), ","));
    if (const std::string problem = NameProblem(name, false); !problem.empty()) {
      read.problems.push_back(fileName + " line " + std::to_string(lines.fileLine(i)) + ": the schedule " +
                              inQuotes(name) + " is left out: " + problem);
      continue;
    }
    if (library.scheduleCount == kMaxSchedules) {
      read.problems.push_back(fileName + " line " + std::to_string(lines.fileLine(i)) +
                              ": more than 20 schedules; the schedule \"" + name + "\" is left out");
      continue;
    }
    // Equal names are not merged: each block gets its own slot, and FindSchedule then returns the
    // last of them.
    ++library.scheduleCount;
    library.schedule(library.scheduleCount).name = name;
    starts.push_back(i);
  }
  for (int s = 1; s <= library.scheduleCount; ++s)
    readSchedule(library, s, starts[static_cast<std::size_t>(s - 1)], lines, fileName, read.problems);
  // Must come after the last read, because `lines` only refers to `kept`.
  library.libraryLines = std::move(kept);
  return read;
}

LibraryRead ReadLibraryFile(ScheduleLibrary& library, const std::filesystem::path& file) {
  const platform::TextLines text = platform::readTextLines(file);
  if (!text.present) {
    // A file that can't be read still empties the library, so the caller never goes on with
    // schedules from a previous one.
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
  // No intervals are written as " 0,", two as " 2,01-03,04-06": the comma after the count is there
  // in both cases.
  if (set.intervalCount <= 0) intervals += ",";
  for (int i = 1; i <= std::min(set.intervalCount, kMaxIntervals); ++i)
    intervals += "," + set.intervals[static_cast<std::size_t>(i)];
  lines.push_back(intervals);
  for (std::size_t d = 1; d <= kDayTypes; ++d) {
    const DayTypeValues& values = set.dayTypes[d];
    // The pointers start at element 1, because element 0 of each array is no value, and run over
    // kGValues strings that lie next to each other.
    for (std::size_t f = 1; f <= kFunctions; ++f)
      lines.push_back(joined(&values.g[f][1], &values.g[f][1] + kGValues));
    for (std::size_t c = 1; c <= kG1Columns; ++c)
      lines.push_back(joined(&values.g1[c][1], &values.g1[c][1] + kG1Values));
  }
  return lines;
}

// Counts from the names themselves and ignores setCount, which can differ while sets are being
// edited. A name of blanks counts as none.
int NamedSetCount(const Schedule& schedule) {
  int count = 0;
  for (int t = 1; t <= kMaxSets; ++t)
    if (!TORVE1::Trim(schedule.set(t).name).empty()) ++count;
  return count;
}

std::vector<std::string> LibraryFileLines(ScheduleLibrary& library, const std::string& created) {
  // The heading lines hold a "#", so ReadLibraryLines skips them.
  std::vector<std::string> lines = {"# ", "# ", "# ", "# Schedules created " + created, "# ", "# ", "# "};
  for (int k = 1; k <= kMaxDayNightTables; ++k) {
    const DayNightTable& t = library.table(k);
    // Tables with "default" in the name are left out, as ResetLibrary makes the built-in one anew
    // on each load.
    if (TORVE1::Trim(t.name).empty() || containsFolded(t.name, "DEFAULT")) continue;
    for (std::string& line : dayNightBlock(t, true, false)) lines.push_back(std::move(line));
  }
  for (int s = 1; s <= kMaxSchedules; ++s) {
    Schedule& schedule = library.schedule(s);
    // A schedule with no named set is not written, so it is gone after the next load.
    if (TORVE1::Trim(schedule.name).empty() || NamedSetCount(schedule) == 0) continue;
    appendSchedule(lines, schedule);
  }
  return lines;
}

std::string CreatedNow() {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills this local structure instead of the buffer shared by the whole process that
  // localtime uses.
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m-%d-%Y %H:%M:%S", &local);
  return text;
}

std::string NameProblem(std::string_view name, bool dayNightTable) {
  if (name.find('#') != std::string_view::npos) return "it holds \"#\", which marks a comment in the library";
  // A marker inside a name would be taken for the start or end of a block when the file is read
  // back. An empty result means the name can be used.
  for (const char* marker : {"START SCHEDULE", "START DAYNIGHT", "END SCHEDULE", "END DAYNIGHT"})
    if (containsFolded(name, marker)) return std::string("it holds \"") + marker + "\", a marker of the library";
  if (dayNightTable && containsFolded(name, "DEFAULT"))
    return "it holds \"Default\", the name of the built-in day and night table";
  return {};
}

// ---- The active control file --------------------------------------------------

const std::vector<std::string>& CriteriaLines() {
  // The count lines fit what follows them: "5" stands before five entries and " 9" before nine
  // pairs. Adding or removing an entry means changing its count as well.
  static const std::vector<std::string> lines = {
      "START CRITERIA", "5",    "1-G",  "2-Ti", "3-To", "4-Q",  "5-OnTime / Interval", " 9",  "1, 1",
      "1, 0",           "2, 1", "2, 0", "3, 1", "3, 0", "4, 1", "4, 0",                "5, 2", "END CRITERIA"};
  return lines;
}

std::vector<int> ControlFileTables(const ScheduleLibrary& library) {
  double sum = 0;
  for (int k = 1; k <= kMaxDayNightTables; ++k)
    if (!TORVE1::Trim(library.table(k).name).empty()) sum += activation(library.table(k));
  std::vector<int> carried;
  for (int k = 1; k <= kMaxDayNightTables; ++k) {
    const DayNightTable& t = library.table(k);
    if (TORVE1::Trim(t.name).empty()) continue;
    // With any table activated, only the activated ones are carried; with none, the Default one. A
    // Default table at 0 beside another at 1 gives just the other; both at 0 gives just the
    // Default.
    if ((activation(t) > 0 && sum > 0) || (sum == 0 && containsFolded(t.name, "DEFAULT"))) carried.push_back(k);
  }
  return carried;
}

std::vector<std::string> ControlFileProblems(const ScheduleLibrary& library) {
  std::vector<std::string> problems;
  // Only tables that would be written are checked, so bad hours in an unused table don't hold up
  // the control file.
  for (int k : ControlFileTables(library))
    for (const std::string& p : DayNightProblems(library.table(k)))
      problems.push_back("day and night table \"" + library.table(k).name + "\", " + p);
  return problems;
}

std::vector<std::string> ControlFileLines(ScheduleLibrary& library, std::string_view scheduleName) {
  std::vector<std::string> lines;
  for (int k : ControlFileTables(library)) {
    const DayNightTable& t = library.table(k);
    // An activated table ends with the bare END line, the Default one with its name.
    for (std::string& line : dayNightBlock(t, activation(t) <= 0, true)) lines.push_back(std::move(line));
  }
  const auto& criteria = CriteriaLines();
  lines.insert(lines.end(), criteria.begin(), criteria.end());
  const std::string wanted = platform::foldCase(TORVE1::Trim(scheduleName));
  for (int s = 1; s <= kMaxSchedules; ++s) {
    Schedule& schedule = library.schedule(s);
    // Every schedule whose name matches without regard to letter case is written, not only the
    // first. An empty name writes none, leaving just the tables and the criteria.
    if (platform::foldCase(TORVE1::Trim(schedule.name)) != wanted || TORVE1::Trim(schedule.name).empty()) continue;
    appendSchedule(lines, schedule);
  }
  return lines;
}

std::optional<std::string> ControlFileScheduleName(const std::vector<std::string>& lines, bool last) {
  std::optional<std::string> name;
  for (const std::string& line : lines) {
    if (!containsFolded(line, "START SCHEDULE")) continue;
    // A START line without a name still gives a value, an empty one; no value at all means that no
    // schedule starts in these lines.
    name = TORVE1::Trim(TORVE1::RightOf(TORVE1::Trim(line), ","));
    if (!last) break;
  }
  return name;
}

// ---- Structure operations of the schedule editor --------------------------------

int FindSchedule(const ScheduleLibrary& library, std::string_view name) {
  // Letter case matters here, unlike in ScheduleExists, so "Winter" is not found as "winter". An
  // empty name gives 0 instead of matching an unused slot.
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
    // Unnamed slots are skipped, or an empty name would match them.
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
  // The slot is handed back even when the set is not found, so the caller can tell a missing
  // schedule (0) from a missing set.
  scheduleSlot = findFolded(kMaxSchedules, schedule, [&](int k) { return library.schedule(k).name; });
  if (scheduleSlot == 0) return false;
  const Schedule& s = library.schedule(scheduleSlot);
  return findFolded(kMaxSets, set, [&](int k) { return s.set(k).name; }) > 0;
}

int CopySchedule(ScheduleLibrary& library, std::string_view source, std::string_view newName) {
  const int from = FindSchedule(library, source);
  if (from == 0) return 0;
  bool found = false;
  // Takes a free slot for the new name or, if that name exists already, its slot, whose contents
  // are then replaced by the copy.
  const int to = ScheduleIndex(library, newName, found);
  if (!found || to == from) return 0;
  const Schedule original = library.schedule(from);
  Schedule& copy = library.schedule(to);
  copy = original;
  // The assignment above also copied the source's name, so the new one is set again.
  copy.name = TORVE1::Trim(newName);
  return to;
}

bool DeleteSchedule(ScheduleLibrary& library, std::string_view name) {
  const int slot = FindSchedule(library, name);
  if (slot == 0) return false;
  // The slot is emptied and the others stay where they are, so slot numbers held elsewhere still
  // point to the same schedules.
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
  // The count is kept from going below 0, since it may already be lower than the number of named
  // sets.
  s.setCount = std::max(0, s.setCount - 1);
  return true;
}

// ---- Months ---------------------------------------------------------------------

void CountMonths(MonthCounts& counts, std::string_view interval) {
  const std::string text(interval);
  // A month beyond the number range counts no month.
  const auto firstRead = TORVE1::SafeVal(TORVE1::LeftOf(text, "-"));
  const auto lastRead = TORVE1::SafeVal(TORVE1::RightOf(text, "-"));
  if (!firstRead || !lastRead) return;
  const double first = *firstRead;
  const double last = *lastRead;
  // Clamping before the cast keeps huge numbers within int and the index within the months.
  // "10-20" counts 10 to 12; "13-14" gives 13 to 12 and "11-2" gives 11 to 2, and both count
  // nothing.
  const int from = static_cast<int>(std::clamp(std::floor(first), 1.0, kMonths + 1.0));
  const int to = static_cast<int>(std::clamp(std::floor(last), 0.0, static_cast<double>(kMonths)));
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
      // The shown set is left out because `monthly` holds its current intervals; counting the
      // stored ones too would count its months twice.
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
  // An empty name would otherwise match an unused slot.
  if (wanted.empty()) return 0;
  int match = 0;
  for (int k = 1; k <= kMaxDayNightTables; ++k)
    if (platform::foldCase(library.table(k).name) == wanted) match = k;
  if (match == 0) {
    // Takes the first free slot and stops there, as the condition also ends the loop once a slot
    // is set. Letter case is ignored in the search above but kept in the stored name.
    for (int k = 1; k <= kMaxDayNightTables && match == 0; ++k)
      if (library.table(k).name.empty()) {
        library.table(k).name = TORVE1::Trim(name);
        match = k;
      }
  }
  found = match > 0;
  return match;
}

// The word may stand anywhere and in any letter case, so "My default 2" counts as well.
bool IsDefaultTableName(std::string_view name) { return containsFolded(name, "Default"); }

}  // namespace Controls
