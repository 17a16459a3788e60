// Reader of the active control file and the hourly control strategy.
#include "enginelib/control_schedule.h"

#include "enginelib/blind_list.h"
#include "enginelib/gas_gap.h"
#include "enginelib/runservices.h"

#include "platform/paths.h"
#include "platform/trim.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace enginelib {

namespace {

using fortio::Error;

constexpr std::string_view kControlFileName = "Control.dat";
constexpr std::size_t kMarkerColumns = 100;  // a section line is searched in its first 100 characters
// rowHolds looks pairs up by condition column, so with fewer pairs than columns it would compare
// against pairs the file did not define.
constexpr int kMinPairs = 9;                 // the strategy uses condition columns 1..9

// One opened pass over the control file; closes its unit when it leaves.
class ControlPass {
 public:
  // free_unit puts the chosen number into unit_, which the later calls rely on. The name for
  // messages is asked back from the unit, so shown_ can only be set after the open.
  ControlPass(EngineRun& run, const std::filesystem::path& file) : run_(run) {
    if (!free_unit(run, unit_)) stop(" read_control: no free file unit for " + file.string());
    run_.units.open(unit_, file, fortio::Status::Old);
    shown_ = run_.units.fileOf(unit_).string();
  }
  // An exception leaving a destructor would end the program, above all while a read error is
  // already unwinding the stack, so a failed close is swallowed here.
  ~ControlPass() {
    try {
      if (run_.units.isConnected(unit_)) run_.units.close(unit_);
    } catch (const std::exception&) {
      // Opened for reading: nothing to lose.
    }
  }
  // Two objects holding the same unit number would both try to close it, hence no copies.
  ControlPass(const ControlPass&) = delete;
  ControlPass& operator=(const ControlPass&) = delete;

  long line() const { return run_.units.recordNumber(unit_); }
  std::string where() const { return shown_ + ", line " + std::to_string(line()); }

  // The text is returned as a string of its own. Callers cut views out of it and must keep that
  // string alive while they use them.
  std::string record(std::string_view what) {
    auto r = run_.units.readRecord(unit_);
    if (!r) throw Error(Error::Kind::EndOfFile, shown_ + ": the file ends before " + std::string(what));
    return *r;
  }

  // Passes over lines up to and including the first that holds the marker.
  void seek(std::string_view marker) {
    // The search runs forward from the current position and consumes the matching line, so the
    // next read delivers the line after the marker.
    for (;;) {
      auto r = run_.units.readRecord(unit_);
      if (!r)
        throw Error(Error::Kind::EndOfFile, shown_ + ": no line holding \"" + std::string(marker) + "\"");
      // The whole marker must fit into those columns: "START CRITERIA" has 14 characters and is
      // found only if it begins at column 87 or earlier.
      if (std::string_view(*r).substr(0, kMarkerColumns).find(marker) != std::string_view::npos) return;
    }
  }

  // One free-format read statement of `count` whole numbers.
  std::vector<std::int32_t> ints(int count) {
    // The list object lives through the loop so that the values belong to one statement; a new one
    // for each value would start a new read each time.
    auto list = run_.units.list(unit_);
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(list.readInt());
    return values;
  }

  // Two ways to refuse input: bad throws a BadValue error, while beyond goes through stop and
  // serves numbers that were read but exceed a limit of the tables.
  [[noreturn]] void bad(const std::string& what) const { throw Error(Error::Kind::BadValue, where() + ": " + what); }
  [[noreturn]] void beyond(const std::string& what) const { stop(" read_control: " + where() + ": " + what); }

 private:
  EngineRun& run_;
  int unit_ = 0;
  std::string shown_;
};

// A field of a schedule line: empty or blank is "not given", otherwise a
// whole number with an optional sign.
std::int32_t wholeField(const ControlPass& pass, std::string_view field, int number) {
  std::string_view text = platform::trimView(field, platform::kBlanksTabs);
  if (text.empty()) return kControlNotGiven;
  std::string_view digits = text;
  // std::from_chars accepts a minus sign but not a plus sign, so the plus has to be removed first.
  if (digits.front() == '+') digits.remove_prefix(1);
  long long value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Parsing in 64 bits lets a number just outside the 32-bit range reach the range test. The
  // comparison with the end of the text refuses leftovers, as in "12x" or "2.5".
  if (ec != std::errc{} || end != digits.data() + digits.size() || value < INT32_MIN || value > INT32_MAX)
    pass.bad("field " + std::to_string(number) + " \"" + std::string(text) + "\" is not a whole number");
  return static_cast<std::int32_t>(value);
}

// The hour interval "hh-hh": hours in columns 1-2 and 4-5, stored as
// first*100 + last; empty is "not given". Both hours lie from 0 to 24 and
// the first is not after the last; after column 5 a field may go on only
// with a further "-..." that is not read (as the schedule editor takes
// "8-17-20"), so no longer number is cut to two columns.
std::int32_t hourIntervalField(const ControlPass& pass, std::string_view field, int number) {
  std::string_view text = platform::trimView(field, platform::kBlanksTabs);
  if (text.empty()) return kControlNotGiven;
  const auto refuse = [&] {
    pass.bad("field " + std::to_string(number) + " \"" + std::string(text) +
             "\" is not an hour interval of two two-digit hours from 0 to 24, the first not after the last "
             "(such as 08-17)");
  };
  // Hours need their leading zero: "8-17" has only four characters and is refused.
  if (text.size() < 5 || (text.size() > 5 && text[5] != '-')) refuse();
  std::int32_t first = 0, last = 0;
  try {
    fortio::FieldReader fields(text);
    first = fields.readInt(2);
    fields.skip(1);
    last = fields.readInt(2);
  } catch (const Error&) {
    refuse();
  }
  // Three tests cover both hours: with the order kept, last cannot be negative when first is not,
  // and first cannot pass 24 when last does not. "08-17" becomes 8*100 + 17 = 817, which
  // condition_holds splits again.
  if (first < 0 || last > kControlHours || first > last) refuse();
  return first * 100 + last;
}

// Cuts a line at its first `commas` commas; the last field is the rest.
std::vector<std::string_view> cutFields(const ControlPass& pass, std::string_view line, int commas) {
  // Empty fields are kept because the position tells the column: with two commas "1,,25" gives
  // "1", "" and "25". The views point into the caller's line.
  std::vector<std::string_view> fields;
  for (int i = 0; i < commas; ++i) {
    const auto comma = line.find(',');
    if (comma == std::string_view::npos)
      pass.bad(std::to_string(commas + 1) + " comma-separated fields expected, " + std::to_string(fields.size() + 1) +
               " found");
    fields.push_back(line.substr(0, comma));
    line.remove_prefix(comma + 1);
  }
  fields.push_back(line);
  return fields;
}

// A template because function and combination rows are different types that share inclusion and
// conditions. The caller must pass at least ten fields: the first is the inclusion, the tenth the
// hour interval, and those between are whole numbers.
template <typename Row>
void fillRow(const ControlPass& pass, const std::vector<std::string_view>& fields, Row& row) {
  row.inclusion = wholeField(pass, fields[0], 1);
  for (int j = 0; j < kControlConditions - 1; ++j) row.conditions[j] = wholeField(pass, fields[j + 1], j + 2);
  row.conditions[kControlConditions - 1] = hourIntervalField(pass, fields[9], 10);
}

void readDayNight(ControlPass& pass, ControlSchedule& s) {
  pass.seek("START DAYNIGHT");
  // The schedule being filled starts as a copy of the caller's, so hours marked by an earlier read
  // must be cleared.
  for (auto& month : s.dayNight) month.fill(0);
  // This line is only passed over; its content has no effect on the table.
  pass.record("the activation line of the day and night table");
  for (int month = 0; month < kControlMonths; ++month) {
    const auto hours = pass.ints(2);
    const int first = hours[0];
    const int last = hours[1];
    if (first < 0 || first > kControlHours || last < 0 || last > kControlHours)
      pass.beyond("day-time hours " + std::to_string(first) + "," + std::to_string(last) + " must lie within 0..24");
    // The first hour itself is not marked: "8,18" sets hours 9 to 18, at indexes 8 to 17. "0,24"
    // marks the full day and "0,0" nothing.
    for (int hour = first + 1; hour <= last; ++hour) s.dayNight[month][hour - 1] = 1;
  }
}

void readCriteria(ControlPass& pass, ControlSchedule& s) {
  pass.seek("START CRITERIA");
  const int names = pass.ints(1)[0];
  // The names are skipped, but their count must be right, since the pair count is read from
  // directly behind them.
  for (int i = 0; i < names; ++i) pass.record("the criterion names");
  const int pairs = pass.ints(1)[0];
  if (pairs < kMinPairs || pairs > kControlMaxPairs)
    pass.beyond(std::to_string(pairs) + " condition pairs, must be 9 to 12");
  s.pairCount = pairs;
  // The order of the pairs carries meaning: pair k belongs to condition column k of the schedule
  // rows. Pairs past the last column are stored, but rowHolds does not consult them.
  for (int k = 0; k < pairs; ++k) {
    const auto pair = pass.ints(2);
    s.pairs[k] = ConditionPair{pair[0], pair[1]};
  }
}

// " m,aa-bb,..." : every month of each interval gets the set's number.
void readMonthLine(ControlPass& pass, ControlSchedule& s, int set) {
  // For set 2 the line "2,01-03,11-12" puts a 2 into months 1, 2, 3, 11 and 12. The string must
  // stay in scope because rest and item are views into it.
  const std::string line = pass.record("the month line of function set " + std::to_string(set));
  std::string_view rest = line;
  const auto comma = rest.find(',');
  const std::string_view countText = rest.substr(0, comma);
  rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  int count = 0;
  try {
    fortio::ListReader reader(countText, pass.where());
    count = reader.readInt();
  } catch (const Error& e) {
    pass.bad("the count of month intervals: " + std::string(e.what()));
  }
  // The count decides how many intervals are taken; text after the last counted one is not looked
  // at.
  for (int i = 0; i < count; ++i) {
    if (rest.empty()) pass.bad(std::to_string(count) + " month intervals expected, " + std::to_string(i) + " found");
    const auto next = rest.find(',');
    const std::string_view item = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    const auto dash = item.find('-');
    if (dash == std::string_view::npos)
      pass.bad("month interval \"" + std::string(platform::trimView(item, platform::kBlanksTabs)) + "\" is not first-last (such as 01-03)");
    int first = 0;
    int last = 0;
    try {
      fortio::ListReader a(item.substr(0, dash), pass.where());
      first = a.readInt();
      fortio::ListReader b(item.substr(dash + 1), pass.where());
      last = b.readInt();
    } catch (const Error& e) {
      pass.bad("month interval \"" + std::string(platform::trimView(item, platform::kBlanksTabs)) + "\": " + e.what());
    }
    if (first < 1 || first > kControlMonths || last < 1 || last > kControlMonths)
      pass.beyond("month interval \"" + std::string(platform::trimView(item, platform::kBlanksTabs)) + "\": months must be 1 to 12");
    // A month claimed by several sets ends up with the one read last.
    for (int month = first; month <= last; ++month) s.monthSet[month - 1] = set;
  }
}

void readSchedule(ControlPass& pass, ControlSchedule& s) {
  pass.seek("START SCHEDULE");
  // 0 means that no set covers the month; lastRows turns it into a null pointer.
  s.monthSet.fill(0);
  const int sets = pass.ints(1)[0];
  if (sets < 0 || sets > kControlMaxSets) pass.beyond(std::to_string(sets) + " function sets, at most 12 allowed");
  // Slots above this count may still hold rows from an earlier read. lastRows refuses set numbers
  // beyond setCount, so they are not used.
  s.setCount = sets;
  for (int k = 1; k <= sets; ++k) {
    pass.record("the name of function set " + std::to_string(k));
    readMonthLine(pass, s, k);
    // Index 0 is day type 1 and index 1 is day type 2 as control_strategy numbers them, so the
    // blocks in the file must come in that order.
    for (int d = 0; d < kControlDayTypes; ++d) {
      ControlDayRows& rows = s.sets[k - 1][d];
      for (auto& row : rows.functions) {
        const std::string line = pass.record("the function lines of set " + std::to_string(k));
        fillRow(pass, cutFields(pass, line, 9), row);
      }
      for (auto& row : rows.combinations) {
        const std::string line = pass.record("the combination lines of set " + std::to_string(k));
        // Combination lines have an eleventh field, the limit, behind the ten they share with
        // function lines.
        const auto fields = cutFields(pass, line, 10);
        fillRow(pass, fields, row);
        row.limit = wholeField(pass, fields[10], 11);
      }
    }
  }
}

// The "not given" marker is itself a large number, so without the second test a blank inclusion
// field would switch the row on.
bool included(std::int32_t inclusion) { return inclusion >= 1 && inclusion != kControlNotGiven; }

// An included row holds when each of its given conditions holds.
bool rowHolds(const ControlSchedule& s, std::int32_t inclusion,
              const std::array<std::int32_t, kControlConditions>& conditions, const ControlInputs& inputs) {
  if (!included(inclusion)) return false;
  for (int j = 0; j < kControlConditions; ++j) {
    const std::int32_t x = conditions[j];
    // Conditions at or beyond the marker in either direction are skipped, so an included row
    // without given conditions holds. Widening first keeps the absolute value of the smallest
    // 32-bit number from overflowing.
    if (std::llabs(static_cast<long long>(x)) >= kControlNotGiven) continue;
    const ConditionPair& pair = s.pairs[j];
    if (!condition_holds(pair.comparison, x, inputs.value(pair.criterion))) return false;
  }
  return true;
}

// Finds the rows of the set and day type stored in s.last, both counted from 1. The pointer leads
// into s and is valid only as long as s is.
const ControlDayRows* lastRows(const ControlSchedule& s) {
  if (s.last.set < 1 || s.last.set > s.setCount || s.last.dayType < 1 || s.last.dayType > kControlDayTypes)
    return nullptr;
  return &s.sets[s.last.set - 1][s.last.dayType - 1];
}

}  // namespace

float ControlInputs::value(int criterion) const {
  switch (criterion) {
    case 1: return irradianceWm2;
    case 2: return indoorC;
    case 3: return outdoorC;
    case 4: return quotient;
    case 5: return hour;
    // An unknown criterion number is no error; its conditions are compared against 0.
    default: return 0.0f;
  }
}

std::optional<std::filesystem::path> control_file_path(const EngineRun& run) {
  // The master-library folder stands beside the folder that holds the
  // projects: <root>/PROJECT/<project>/<case>/ -> <root>/ZIZOZAR/Control.dat.
  const std::filesystem::path folder(work_folder(run));
  std::filesystem::path root;
  for (const auto& part : folder) {
    // The first matching folder counted from the top decides, and root then holds what stands
    // before it: /data/Project/a/b gives /data/ZIZOZAR/Control.dat.
    if (upper_case(part.string()) == "PROJECT") return root / "ZIZOZAR" / kControlFileName;
    root /= part;
  }
  return std::nullopt;
}

// Returns false when there is no file to read, which leaves the schedule untouched. A file that is
// present but faulty is reported by an error or by stop instead.
bool read_control(EngineRun& run, ControlSchedule& schedule) {
  const auto path = control_file_path(run);
  if (!path) return false;
  const auto found = platform::resolve(*path);
  std::error_code error;
  if (!found || !std::filesystem::is_regular_file(*found, error)) return false;

  // Read into a copy, so a failed read leaves the caller's data as it was.
  ControlSchedule read = schedule;
  {
    // Each section is sought from the top of a newly opened file, so the three may stand in any
    // order. The block closes the unit before the next pass opens.
    ControlPass pass(run, *found);
    readDayNight(pass, read);
  }
  {
    ControlPass pass(run, *found);
    readCriteria(pass, read);
  }
  {
    ControlPass pass(run, *found);
    readSchedule(pass, read);
  }
  // The old evaluation names a set and day type of the previous rows, so it must not survive the
  // new ones.
  read.last = ControlEvaluation{};
  schedule = read;
  return true;
}

bool condition_holds(int comparison, std::int32_t setValue, float value) {
  const float x = static_cast<float>(setValue);
  // Both simple comparisons are strict, so a value equal to the set value satisfies neither.
  switch (comparison) {
    case 1: return value > x;
    case 0: return value < x;
    case 2: {
      // 817 gives h1 = 8 and h2 = 817 - 800 = 17. Hours 9 to 17 hold and hour 8 does not, the same
      // convention as in the day and night table.
      const std::int32_t h1 = setValue / 100;
      const std::int32_t h2 = setValue - 100 * h1;
      return static_cast<float>(h1) < value && value <= static_cast<float>(h2);
    }
    default: return false;
  }
}

bool control_strategy(ControlSchedule& s, int month, int weekday, int hour, const ControlInputs& inputs) {
  if (month < 1 || month > kControlMonths || hour < 1 || hour > kControlHours || weekday < 1 || weekday > 7)
    throw std::invalid_argument("control_strategy: month " + std::to_string(month) + ", weekday " +
                                std::to_string(weekday) + ", hour " + std::to_string(hour) + " out of range");
  ControlEvaluation e;
  e.set = s.monthSet[month - 1];
  const bool weekend = weekday == 6 || weekday == 7;
  // Day type 1 is a marked daytime hour on weekdays 1 to 5; nights and the whole of days 6 and 7
  // are type 2.
  e.dayType = (!weekend && s.dayNight[month - 1][hour - 1] == 1) ? 1 : 2;
  // Stored before the rows are evaluated because lastRows reads set and day type from s.last. With
  // no rows, this evaluation with its fresh flags is what remains.
  s.last = e;
  const ControlDayRows* rows = lastRows(s);
  if (!rows) return false;  // a month no set covers: never down

  for (int i = 0; i < kControlFunctionRows; ++i)
    e.functionFlags[i] = rowHolds(s, rows->functions[i].inclusion, rows->functions[i].conditions, inputs);
  for (int r = 0; r < kControlCombinationRows; ++r)
    e.combinationFlags[r] = rowHolds(s, rows->combinations[r].inclusion, rows->combinations[r].conditions, inputs);
  e.lastCombinationFlag = e.combinationFlags[kControlCombinationRows - 1];

  // A holding combination row limits the function rows that count to those
  // numbered below its limit.
  std::int32_t limit = kControlFunctionRows + 1;
  // The smallest limit among the holding rows wins: limits 5 and 3 leave only function rows 1 and
  // 2 in play. A limit of 1 or less leaves none.
  for (int r = 0; r < kControlCombinationRows; ++r)
    if (e.combinationFlags[r]) limit = std::min(limit, rows->combinations[r].limit);

  bool down = false;
  for (int i = 1; i < limit && i <= kControlFunctionRows; ++i)
    if (e.functionFlags[i - 1]) down = true;
  // Stored again, now with the flags, for later calls of control_row_flag.
  s.last = e;
  return down;
}

// Modes 1 and 2 evaluate one function or combination row afresh with the given inputs, but in the
// set and day type of the last control_strategy call, which must therefore come first. Other modes
// return the flag stored by that call.
bool control_row_flag(const ControlSchedule& s, int mode, int row, const ControlInputs& inputs) {
  if (mode != 1 && mode != 2) return s.last.lastCombinationFlag;
  const ControlDayRows* rows = lastRows(s);
  if (!rows) return false;
  if (mode == 1) {
    if (row < 1 || row > kControlFunctionRows) return false;
    const auto& r = rows->functions[row - 1];
    return rowHolds(s, r.inclusion, r.conditions, inputs);
  }
  if (row < 1 || row > kControlCombinationRows) return false;
  const auto& r = rows->combinations[row - 1];
  return rowHolds(s, r.inclusion, r.conditions, inputs);
}

float btu_per_hour_ft2_to_wm2(float irradianceBtu) { return irradianceBtu * kBtuPerHourFt2ToWm2; }

ControlInputs strategy_inputs(int hour, std::span<const float> windowDirectBtu, float indoorF, float outdoorF) {
  float sumBtu = 0.0f;
  for (float value : windowDirectBtu) sumBtu += value;
  ControlInputs in;
  in.irradianceWm2 = btu_per_hour_ft2_to_wm2(sumBtu);
  in.indoorC = fahrenheit_to_celsius(indoorF);
  in.outdoorC = fahrenheit_to_celsius(outdoorF);
  const float difference = in.indoorC - in.outdoorC;
  // Equal temperatures would mean a division by zero, so the marker value stands in and is
  // compared like an ordinary number. With 300 W/m2, 20 C indoors and 10 C outdoors the quotient
  // is 30.
  in.quotient = difference == 0.0f ? static_cast<float>(kControlNotGiven) : in.irradianceWm2 / difference;
  in.hour = static_cast<float>(hour);
  return in;
}

}  // namespace enginelib
