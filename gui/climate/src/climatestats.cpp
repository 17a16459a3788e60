/*
 * Turns a case's site file and its hourly climate file into monthly maxima, minima and means, and
 * into the hourly rows of one month. Compute reads the site period, finds and loads the climate
 * file and hands its lines to ComputeFromLines, which drops comment lines, settles the column
 * layout and fills the monthly table. A record carries no date that is read here: its place in the
 * kept lines, counted in hours from the period's first day, gives its month. HourlyRows relies on
 * that same count, so it needs the lines and layout kept in Statistics.
 */
#include "climate/climatestats.h"

#include "climate/site.h"
#include "foundation/casefiles.h"
#include "foundation/helpers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <chrono>
#include <cmath>

namespace ClimateStats {

namespace fs = std::filesystem;
namespace chr = std::chrono;

namespace {

// Text that gives no finite number, or one of 1e9 and above, becomes 0, so a bad month or year
// fails the period check instead of overflowing an int.
int wholeNumber(const std::string& text) {
  const double v = Shade::ParseDecimal(text);
  return std::isfinite(v) && std::fabs(v) < 1e9 ? vb::CInt(v) : 0;
}

// The date of day `day` of a month, rolling over past its end.
chr::sys_days dateOf(int year, int month, int day) {
  // Adding days to the first of the month lets any day number through: 31 April becomes 1 May, and
  // day 0 the last day of March.
  return chr::sys_days(chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::day{1}) +
         chr::days{day - 1};
}

chr::year_month_day ymd(chr::sys_days d) { return chr::year_month_day(d); }

// The 7 characters from column `column` (from 1), trimmed; "" beyond the line.
std::string fixedField(const std::string& line, std::size_t column) {
  // substr throws when it starts beyond the end of the text, so short lines must leave here first.
  if (line.size() < column) return {};
  return TORVE1::Trim(std::string_view(line).substr(column - 1, 7));
}

}  // namespace

MonthlyTable EmptyMonthlyTable() {
  MonthlyTable t;
  // Maxima start very low and minima very high, so a month's first ordinary record replaces both.
  // The tests rely on the columns standing in the order maxima, minima, means. A month without
  // records keeps these start values, which irradianceCount and temperatureCount of 0 reveal.
  for (int m = 1; m <= 12; ++m)
    for (int c = 1; c < ColumnCount; ++c) t.values[m][c] = c <= MaxIN ? -10000.0 : c <= MinTs ? 10000.0 : 0.0;
  return t;
}

Record ReadRecord(const std::string& line, Layout layout) {
  Record r;
  if (layout == Layout::FixedColumns) {
    r.to = Shade::ParseDecimal(fixedField(line, 15));
    r.idh = Shade::ParseDecimal(fixedField(line, 31));
    r.in = Shade::ParseDecimal(fixedField(line, 39));
    r.ts = Shade::ParseDecimal(fixedField(line, 47));
    return r;
  }
  // Fields cut at each single blank, as the TABs have become blanks.
  std::string rest = TORVE1::Trim(line);
  std::array<std::string, 9> fields;
  // Eight cuts leave the ninth field in rest, read below as Ts. Since each single blank cuts, two
  // blanks in a row make an empty field and move the later ones along.
  for (std::size_t k = 1; k <= 8; ++k) {
    fields[k] = TORVE1::LeftOf(rest, " ");
    rest = TORVE1::RightOf(rest, " ");
  }
  r.to = Shade::ParseDecimal(fields[5]);
  r.idh = Shade::ParseDecimal(fields[7]);
  r.in = Shade::ParseDecimal(fields[8]);
  r.ts = Shade::ParseDecimal(TORVE1::Trim(rest));
  return r;
}

SitePeriod ReadSitePeriod(const fs::path& caseFolder) {
  SitePeriod site;
  if (!TORVE1::FileExists(caseFolder / "SITE.INP")) return site;
  TORVE1::SiteLines lines{};
  TORVE1::ReadSiteInp(lines, caseFolder);
  site.found = true;
  site.latitude = Shade::ParseDecimal(lines[1]);
  site.longitude = Shade::ParseDecimal(lines[2]);
  site.climateFile = lines[5];
  site.firstYear = wholeNumber(lines[6]);
  site.firstMonth = wholeNumber(lines[7]);
  site.firstDay = wholeNumber(lines[8]);
  site.lastYear = wholeNumber(lines[9]);
  site.lastMonth = wholeNumber(lines[10]);
  return site;
}

Statistics ComputeFromLines(const SitePeriod& site, const std::vector<std::string>& fileLines) {
  Statistics s;
  s.site = site;
  s.climateFound = true;
  s.monthly = EmptyMonthlyTable();
  // Blank lines are kept on purpose: each line stands for one hour, and dropping one would move
  // all later records an hour earlier. The first kept line alone decides the layout.
  for (const std::string& line : fileLines)
    if (line.empty() || (line[0] != 'C' && line[0] != 'c')) s.lines.push_back(line);
  if (!s.lines.empty() && s.lines.front().find('\t') != std::string::npos) {
    s.layout = Layout::TabSeparated;
    for (std::string& line : s.lines)
      for (char& c : line)
        if (c == '\t') c = ' ';
  }
  // The day is not checked because dateOf rolls over. With an invalid period the lines are still
  // returned, but the monthly table stays at its start values.
  s.periodValid = site.firstMonth >= 1 && site.firstMonth <= 12 && site.firstYear >= 1 && site.firstYear <= 9999;
  if (!s.periodValid) return s;

  const chr::sys_days first = dateOf(site.firstYear, site.firstMonth, site.firstDay);
  MonthlyTable& t = s.monthly;
  for (std::size_t k = 0; k < s.lines.size(); ++k) {
    const int m = static_cast<int>(static_cast<unsigned>(ymd(first + chr::days{static_cast<int>(k / 24)}).month()));
    const Record r = ReadRecord(s.lines[k], s.layout);
    // The order must match the columns MaxTo to MaxIN, as the loop pairs them by position.
    const double values[] = {r.to, r.ts, r.idh, r.in};
    for (int c = MaxTo; c <= MaxIN; ++c)
      if (values[c - MaxTo] >= t.values[m][c]) t.values[m][c] = values[c - MaxTo];
    if (r.to <= t.values[m][MinTo]) t.values[m][MinTo] = r.to;
    if (r.ts <= t.values[m][MinTs]) t.values[m][MinTs] = r.ts;
    // The mean columns hold running sums until the loop after this one divides them by the counts.
    t.values[m][MeanIdH] += r.idh;
    t.values[m][MeanIN] += r.in;
    ++t.irradianceCount[m];
    t.values[m][MeanTo] += r.to;
    t.values[m][MeanTs] += r.ts;
    ++t.temperatureCount[m];
  }
  for (int m = 1; m <= 12; ++m) {
    if (t.irradianceCount[m] > 0) {
      t.values[m][MeanIdH] /= t.irradianceCount[m];
      t.values[m][MeanIN] /= t.irradianceCount[m];
    }
    if (t.temperatureCount[m] > 0) {
      t.values[m][MeanTo] /= t.temperatureCount[m];
      t.values[m][MeanTs] /= t.temperatureCount[m];
    }
  }
  return s;
}

// Each early return hands back the site data with an empty table, so the caller can still show the
// site; an oversized file also leaves its reason in problem.
Statistics Compute(const fs::path& caseFolder) {
  const SitePeriod site = ReadSitePeriod(caseFolder);
  Statistics none;
  none.site = site;
  none.monthly = EmptyMonthlyTable();
  if (!site.found || site.climateFile.empty()) return none;
  const auto file = platform::resolve(site.climateFile);
  if (!file || !TORVE1::FileExists(*file)) return none;
  // The file is read whole: one far beyond a year of hourly records is not.
  if (none.problem = ClimateFileSizeProblem(*file); !none.problem.empty()) return none;
  const auto bytes = platform::readFile(*file);
  if (!bytes) return none;
  return ComputeFromLines(site, platform::splitLines(*bytes));
}

int DaysShown(const Statistics& s, int month) { return Shade::DaysInMonth(s.site.firstYear, month); }

std::vector<HourRow> HourlyRows(const Statistics& s, int month) {
  std::vector<HourRow> rows;
  if (!s.periodValid || month < 1 || month > 12) return rows;
  const chr::sys_days first = dateOf(s.site.firstYear, s.site.firstMonth, s.site.firstDay);
  // The rows begin on the period's own day of the month: with a first day of 15 they run from the
  // 15th into the next month.
  const chr::sys_days start = dateOf(s.site.firstYear, month, s.site.firstDay);
  const long long firstLine = 24LL * (start - first).count();  // from 0
  const int days = DaysShown(s, month);
  for (int d = 0; d < days; ++d) {
    const chr::year_month_day date = ymd(start + chr::days{d});
    for (int h = 1; h <= 24; ++h) {
      HourRow row;
      row.month = static_cast<int>(static_cast<unsigned>(date.month()));
      row.day = static_cast<int>(static_cast<unsigned>(date.day()));
      row.hour = h;
      const long long k = firstLine + 24LL * d + (h - 1);
      if (k >= 0 && k < static_cast<long long>(s.lines.size()))
        row.values = ReadRecord(s.lines[static_cast<std::size_t>(k)], s.layout);
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace ClimateStats
