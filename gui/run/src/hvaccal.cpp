/*
 * Reads the HVAC calendar file of a case into one HvacCalendars value and checks the texts of its
 * fields. ReadHvacCalendar finds the file, takes three header lines and hands the same cursor to
 * readCalendars, which walks calendars, volumes, periods and intervals strictly in file order. A
 * field with a bad value is listed as a problem and reading goes on, while a missing line or an
 * unusable count ends it, because the lines after it could no longer be placed. Whatever was read
 * up to then stays in the result. A missing file yields a default schedule instead.
 */
#include "run/hvaccal.h"

#include "foundation/helpers.h"
#include "foundation/linecursor.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace EngineInput {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "HVAC_Cal.Inp";

// A text that makes Val throw counts as 0, so a bad operating type, which checkField has been
// asked to report first, does not stop the reading.
double value(std::string_view text) {
  try {
    return vb::Val(text);
  } catch (const std::exception&) {
    return 0;
  }
}

// A field checked by `problem` (one of the Hvac*Problem checks): a problem
// names the file and the line read last.
void checkField(TORVE1::LineCursor& in, const std::string& problem) {
  if (!problem.empty()) in.fail(in.lineNumber(), problem);
}

// Empty fields are kept, so positions stay fixed: "a", two tabs and "b" give "a", "" and "b". Even
// an empty line gives one empty field, so the result is never an empty list.
std::vector<std::string> splitTabs(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// A line with too few tabs reads as empty in its absent fields instead of indexing past the end.
std::string field(const std::vector<std::string>& fields, std::size_t i) { return i < fields.size() ? fields[i] : ""; }

// Reads the calendars; false where the structure breaks (a problem says
// where), after which the rest of the file is not read.
bool readCalendars(TORVE1::LineCursor& in, HvacCalendars& out) {
  // Runs over all kHvacCalendars calendars; the calendar count from the header is not consulted
  // here.
  for (int c = 1; c <= kHvacCalendars; ++c) {
    const std::string where = "calendar " + std::to_string(c);
    auto name = in.next("the name of " + where);
    if (!name) return false;
    // Refers straight into out, so a later return of false keeps what was already filled in. The
    // loops count from 1 for the messages, the arrays from 0.
    HvacCalendar& cal = out.calendars[static_cast<std::size_t>(c - 1)];
    cal.name = *name;
    for (int v = 1; v <= kHvacVolumes; ++v) {
      const std::string vol = where + ", volume " + std::to_string(v);
      HvacVolume& volume = cal.volumes[static_cast<std::size_t>(v - 1)];
      auto typeLine = in.next("the operating type of " + vol);
      if (!typeLine) return false;
      const std::string type = TORVE1::Trim(field(splitTabs(*typeLine), 0));
      checkField(in, HvacTypeProblem(type, "the operating type of " + vol));
      volume.operatingType = value(type);
      auto periodLine = in.next("the period count of " + vol);
      if (!periodLine) return false;
      auto periods = in.count(*periodLine, kHvacPeriods, "the period count of " + vol);
      if (!periods) return false;
      // Too many periods for a run is only listed, and the periods are still read, since the lines
      // of the next volume come after them.
      if (*periods > kHvacRunPeriods)
        in.fail(in.lineNumber(), "the period count of " + vol + " is " + std::to_string(*periods) + "; at most " +
                                     std::to_string(kHvacRunPeriods) + " periods a volume fit a run");
      for (int p = 1; p <= *periods; ++p) {
        const std::string per = vol + ", period " + std::to_string(p);
        auto dates = in.next("the dates of " + per);
        if (!dates) return false;
        HvacPeriod period;
        period.startDate = TORVE1::Trim(field(splitTabs(*dates), 0));
        period.endDate = TORVE1::Trim(TORVE1::RightOf(*dates, "\t"));
        checkField(in, HvacDateProblem(period.startDate, "the start date of " + per));
        checkField(in, HvacDateProblem(period.endDate, "the end date of " + per));
        auto intervalLine = in.next("the interval count of " + per);
        if (!intervalLine) return false;
        auto intervals = in.count(*intervalLine, kHvacIntervals, "the interval count of " + per);
        if (!intervals) return false;
        for (int q = 1; q <= *intervals; ++q) {
          auto line = in.next("interval " + std::to_string(q) + " of " + per);
          if (!line) return false;
          const std::vector<std::string> f = splitTabs(*line);
          HvacInterval interval;
          interval.startHour = field(f, 0);
          interval.endHour = field(f, 1);
          // Fields 0 and 1 are the hours, so value k stands in field 2 + k: k = 4 reads field 6.
          // The sixth value is taken separately, from what follows the seventh field.
          for (std::size_t k = 0; k < 5; ++k) interval.values[k] = field(f, 2 + k);
          interval.values[5] = TORVE1::AfterFieldN(*line, "\t", 7);
          const std::string of = " of interval " + std::to_string(q) + " of " + per;
          checkField(in, HvacHourProblem(interval.startHour, "the start hour" + of));
          checkField(in, HvacHourProblem(interval.endHour, "the end hour" + of));
          for (int k = 1; k <= 6; ++k) {
            // HvacValueProblem numbers the values 1 to 6 while the array starts at 0, hence the k
            // - 1.
            const std::string problem = HvacValueProblem(k, interval.values[static_cast<std::size_t>(k - 1)]);
            if (!problem.empty()) checkField(in, "interval " + std::to_string(q) + " of " + per + ": " + problem);
          }
          // Stored even when a check failed, so the list keeps as many intervals as the file
          // announced. The move must come after the checks, which read the strings of the
          // interval.
          period.intervals.push_back(std::move(interval));
        }
        volume.periods.push_back(std::move(period));
      }
    }
  }
  return true;
}

}  // namespace

// Only the problem text is wanted, so the parsed number is dropped; an empty result means the hour
// passed the 1 to 24 check.
std::string HvacHourProblem(std::string_view text, std::string_view what) {
  std::string problem;
  TORVE1::FieldNumber(text, 1, 24, what, problem, true);
  return problem;
}

std::string HvacValueProblem(int k, std::string_view text) {
  // A wrong k is a mistake in the calling code, not in the file, so it throws instead of becoming
  // a listed problem.
  if (k < 1 || k > 6) throw std::out_of_range("HVAC interval value " + std::to_string(k) + " is not 1 to 6");
  // A blank value is accepted, and no limit is applied to it.
  if (TORVE1::TrimView(text).empty()) return {};
  const HvacValueLimit& limit = kHvacValueLimits[static_cast<std::size_t>(k - 1)];
  std::string problem;
  TORVE1::FieldNumber(text, limit.low, limit.high, std::string("the ") + limit.what, problem);
  return problem;
}

// Accepts day/month with a single slash. The day must fit its month: 30/4 passes, while 31/4
// passes the 1 to 31 check but is refused because kDays[4] is 30.
std::string HvacDateProblem(std::string_view date, std::string_view what) {
  // Indexed by month number, so entry 0 is only a filler. February has 29 days because the text
  // carries no year, which lets 29/2 through.
  static constexpr int kDays[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const std::string text = TORVE1::Trim(date);
  const std::size_t slash = text.find('/');
  // A second slash, as in "1/1/1", goes straight to the message below.
  if (slash != std::string::npos && text.find('/', slash + 1) == std::string::npos) {
    // The messages about the single parts are discarded; the caller gets one message quoting the
    // whole text.
    std::string ignored;
    const auto month = TORVE1::FieldNumber(text.substr(slash + 1), 1, 12, "month", ignored, true);
    const auto day = TORVE1::FieldNumber(text.substr(0, slash), 1, 31, "day", ignored, true);
    if (day && month && *day <= kDays[static_cast<int>(*month)]) return {};
  }
  return std::string(what) + " \"" + text + "\" is not a date day/month of the year";
}

std::string HvacTypeProblem(std::string_view text, std::string_view what) {
  std::string problem;
  // The limits are those of a signed 32-bit integer.
  TORVE1::FieldNumber(text, -2147483648.0, 2147483647.0, what, problem, true);
  return problem;
}

const HvacCalendar& HvacCalendars::active() const {
  // The header check lets 0 through as active calendar, and 0 or less selects the first calendar
  // here. A number above kHvacCalendars throws, so the array is not indexed past its end.
  const int c = activeCalendar < 1 ? 1 : activeCalendar;
  if (c > kHvacCalendars) throw std::out_of_range("active HVAC calendar " + std::to_string(c) + " is not 1 to 4");
  return calendars[static_cast<std::size_t>(c - 1)];
}

HvacCalendars DefaultHvacCalendar(int volumeCount) {
  HvacCalendars out;
  HvacCalendar& cal = out.calendars[0];
  cal.name = "Default_Schedule-1 ";
  // The smaller of the two bounds keeps a large volumeCount inside the array; with 0 or less no
  // volume is filled.
  for (int v = 1; v <= std::min(volumeCount, kHvacVolumes); ++v) {
    HvacVolume& volume = cal.volumes[static_cast<std::size_t>(v - 1)];
    volume.operatingType = 0;
    // The two periods meet at the end of June and together cover the whole year; neither has
    // intervals.
    volume.periods = {HvacPeriod{"1/1", "30/6", {}}, HvacPeriod{"1/7", "31/12", {}}};
  }
  return out;
}

HvacCalendars ReadHvacCalendar(int volumeCount, const fs::path& caseFolder) {
  const fs::path wanted = caseFolder / kFileName;
  const auto found = platform::resolve(wanted);
  // An absent file is not listed as a problem: the caller gets the default schedule, with the
  // wanted path in file.
  if (!found || !TORVE1::FileExists(*found)) {
    HvacCalendars out = DefaultHvacCalendar(volumeCount);
    out.file = wanted;
    return out;
  }
  HvacCalendars out;
  out.file = *found;
  // Set before the bytes are read, so a file that exists but cannot be read comes back as found
  // with a problem, not as the default schedule.
  out.found = true;
  std::string error;
  const auto bytes = platform::readFile(*found, &error);
  if (!bytes) {
    out.problems.push_back(error);
    return out;
  }
  // The cursor is given out.problems, so its failures and those of the checks collect in the
  // returned value in reading order.
  TORVE1::LineCursor in(out.file.string(), platform::splitLines(*bytes), out.problems, false);
  auto line1 = in.next("the internal-loads flag");
  if (!line1) return out;
  std::string problem;
  const auto flag = TORVE1::FieldNumber(TORVE1::LeftOf(*line1, "\t"), 0, 1, "the internal-loads flag", problem, true);
  if (!flag) in.fail(1, problem);
  // A flag that fails its check is listed and replaced by 0, and the header is read on.
  out.internalLoadsFlag = flag ? static_cast<int>(*flag) : 0;
  auto line2 = in.next("the internal-loads file name");
  if (!line2) return out;
  out.internalLoadsFile = TORVE1::LeftOf(*line2, "\t");
  auto line3 = in.next("the calendar count and the active calendar");
  if (!line3) return out;
  const std::vector<std::string> f3 = splitTabs(*line3);
  const auto count = TORVE1::FieldNumber(field(f3, 0), 0, kHvacCalendars, "the calendar count", problem, true);
  if (!count) in.fail(3, problem);
  out.calendarCount = count.value_or(0);
  const auto active = TORVE1::FieldNumber(field(f3, 1), 0, kHvacCalendars, "the active calendar", problem, true);
  if (!active) in.fail(3, problem);
  out.activeCalendar = active ? static_cast<int>(*active) : 0;
  // The returned bool is not needed: the calendars read before a break stay in out, and the
  // problem list says where it happened.
  readCalendars(in, out);
  return out;
}

}  // namespace EngineInput
