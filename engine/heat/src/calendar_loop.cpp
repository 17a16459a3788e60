// The simulation calendar: months, the four quarters of each month and the
// days of each quarter, with the quarter's insolation tables, the day's
// schedules and climate, and the hourly balance once per day.
#include "vak/vak.h"

#include "enginelib/calendar.h"
#include "enginelib/climate.h"
#include "enginelib/insolation_file.h"

#include <algorithm>

namespace vak {

using enginelib::EngineRun;
using fortio::RecordWriter;

// Reads the 24 hourly records of the current day into m.climate, converted to imperial units.
// m.dayOffset is 1-based here: the first day has offset 1, so expected is the start date itself.
// The file is read strictly forward, so the function must run once per simulated day, in date
// order, after calendar_loop has sought the start date and raised the offset.
void read_climate_day(EngineRun& run, Model& m) {
  const auto expected = enginelib::dateOfDayNumber(
      enginelib::dayNumberOf(m.startDate.year, m.startDate.month, m.startDate.day) + m.dayOffset - 1);
  float sum = 0.0f;
  for (int h = 1; h <= kHours; ++h) {
    enginelib::ClimateHour c;
    try {
      c = enginelib::read_climate_hour(run, kClimateUnit);
    } catch (const fortio::Error& e) {
      // Only the end of the file becomes the message about the simulation period; other read
      // errors, such as a bad value, pass on unchanged.
      if (e.kind() != fortio::Error::Kind::EndOfFile) throw;
      enginelib::stop(" Error : The last day of the period of simulation \n"
                      " extends beyond the last day in the climate data file !\n"
                      " " + run.units.fileOf(kClimateUnit).string() + " ends after line " +
                      std::to_string(run.units.recordNumber(kClimateUnit)) + ", before " + std::to_string(expected.year) +
                      "-" + std::to_string(expected.month) + "-" + std::to_string(expected.day) + " hour " +
                      std::to_string(h) + "\n The program will STOP !");
    }
    // The climate file holds 24 records per day without gaps; a record of
    // another date means a gap (or a repeat) in the file.
    if (c.year != expected.year || c.month != expected.month || c.day != expected.day) {
      RecordWriter w;
      w.lit(" Error : climate data out of sequence in ").lit(run.units.fileOf(kClimateUnit).string());
      w.lit(", line ").i(run.units.recordNumber(kClimateUnit), 0).slash();
      w.lit(" the record is dated ").i(c.year, 4).lit("-").i(c.month, 2).lit("-").i(c.day, 2);
      w.lit(" hour ").i(c.hour, 0).lit(", expected ").i(expected.year, 4).lit("-").i(expected.month, 2);
      w.lit("-").i(expected.day, 2).lit(" hour ").i(h, 0).slash().lit(" The program will STOP !");
      std::string message;
      for (const auto& r : w.records()) message += (message.empty() ? "" : "\n") + r;
      enginelib::stop(message);
    }
    // Hours count from 1, the record slots from 0. The slot is cleared first so that nothing of
    // the previous day remains in it.
    auto& rec = m.climate.record[static_cast<std::size_t>(h - 1)];
    rec = {};
    rec[kClimateOutdoorF] = c.outdoorTempC;
    rec[kClimateHumidity] = 0.0f;  // the humidity item is not used with SI climate data
    rec[kClimateDiffuseHorizontal] = c.diffuseHorizontalWm2;
    rec[kClimateDirectNormal] = c.directNormalWm2;
    rec[kClimateSkyF] = c.skyTempC;
    // Both temperatures were stored in Celsius just above and are converted in place: -10 C
    // becomes -10 * 1.8 + 32 = 14 F.
    rec[kClimateOutdoorF] = rec[kClimateOutdoorF] * 1.8f + 32.0f;
    rec[kClimateSkyF] = rec[kClimateSkyF] * 1.8f + 32.0f;
    // Must follow the conversion, since the fixed value is put in as Fahrenheit and would
    // otherwise be converted twice. It must also precede the sum, so that the daily mean reflects
    // the fixed temperature.
    if (m.settings.fixedOutdoor > 0) rec[kClimateOutdoorF] = rec[kClimateSkyF] = to_fahrenheit(m.settings.fixedOutdoorC);
    rec[kClimateDiffuseHorizontal] /= kWm2PerBtu;
    rec[kClimateDirectNormal] /= kWm2PerBtu;
    if (m.settings.noSun > 0) rec[kClimateDiffuseHorizontal] = rec[kClimateDirectNormal] = 0.0f;
    sum += rec[kClimateOutdoorF];
  }
  // Mean over the 24 hours in Fahrenheit, after a fixed outdoor temperature has replaced the
  // file's values.
  m.climate.meanOutdoor = sum / 24.0f;
  m.climate.directLimit = kDirectNormalLimit;
}

// Takes the next day group from the insolation file and rebuilds the tables that depend on it.
// Since the group is read in sequence, the call belongs once to each quarter that overlaps the
// period, after the month's curtain record.
void load_quarter(EngineRun& run, Model& m) {
  const int kept = m.ns;
  enginelib::read_insolation_day_group(run.units, kInsolationUnit, kept, m.day);
  for (int set = 0; set < 2; ++set) {
    // Table 0 takes esun, the values with shading, and table 1 takes esuno, those without.
    auto& t = m.insolation[static_cast<std::size_t>(set)];
    t.resize(static_cast<std::size_t>(kept));
    for (int s = 0; s < kept; ++s) t[static_cast<std::size_t>(s)] = set == 0 ? m.day.kept[static_cast<std::size_t>(s)].esun
                                                                             : m.day.kept[static_cast<std::size_t>(s)].esuno;
  }
  if (static_cast<int>(m.columns.sunlit.size()) != static_cast<int>(m.day.sides.size()))
    m.columns.resize(static_cast<int>(m.day.sides.size()));
  m.fullSideCount = static_cast<int>(m.day.sides.size());

  // The switches' and the shading control's view of the sides: the direct
  // irradiance factor of each side without shading.
  auto& sd = m.sideData;
  sd.side_count = m.ns;
  sd.surface_type.assign(static_cast<std::size_t>(m.nw), 0);
  sd.solar_factor.assign(static_cast<std::size_t>(m.ns), {});
  for (int w = 1; w <= m.nw; ++w) sd.surface_type[static_cast<std::size_t>(w - 1)] = wall(m, w).kind;
  for (int s = 1; s <= m.ns; ++s) {
    // Dividing by the wall area turns the unshaded table value into a factor per unit area; a wall
    // without area gets 0 instead of a division by zero.
    const float area = wall(m, wall_of(s)).area;
    for (int h = 0; h < kHours; ++h)
      sd.solar_factor[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(h)] =
          area > 0.0f ? m.insolation[1][static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(h)] / area : 0.0f;
  }
  // The window's sunlit values, shading on (first) and off (second).
  if (m.windowWall > 0) {
    // A wall w owns sides 2w - 1 and 2w. For window wall 3, s1 is 5, and k = 0 and 1 reach table
    // rows 4 and 5, which are sides 5 and 6.
    const int s1 = 2 * m.windowWall - 1;
    for (int h = 0; h < kHours; ++h) {
      for (int k = 0; k < 2; ++k) {
        m.windowSolar.first[static_cast<std::size_t>(h)][static_cast<std::size_t>(k)] =
            m.insolation[0][static_cast<std::size_t>(s1 - 1 + k)][static_cast<std::size_t>(h)];
        m.windowSolar.second[static_cast<std::size_t>(h)][static_cast<std::size_t>(k)] =
            m.insolation[1][static_cast<std::size_t>(s1 - 1 + k)][static_cast<std::size_t>(h)];
      }
    }
  }
  // Runs last, once both insolation tables and the side data hold the new quarter.
  beam_distribution(m, 0);
  beam_distribution(m, 1);
}

namespace {

// Pads a single digit with a zero for dates: 7 gives "07", 12 stays "12".
std::string twoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// Runs the whole simulation period. The insolation file is consumed in a fixed order: the period
// record, then for each month its curtain and one day group per overlapping quarter. The climate
// file advances by one day per pass of the innermost loop.
void calendar_loop(EngineRun& run, Model& m) {
  for (int v = 1; v <= m.nv; ++v) reset_stats(m.runStats[static_cast<std::size_t>(v)]);
  m.period = enginelib::read_insolation_period(run.units, kInsolationUnit);
  enginelib::PeriodRecord period = enginelib::insolation_period_record(m.period);
  if (enginelib::seek_climate_date(run, kClimateUnit, period.firstYear, period.firstMonth, period.firstDay) != 0) {
    // The start date of 9.DAT's period record (record 1) is not in the climate file.
    enginelib::stop(" \n ** Error : Can't find any climate data    \n " +
                    run.units.fileOf(kInsolationUnit).string() + ", record 1: the period starts on " +
                    std::to_string(period.firstYear) + "-" + twoDigits(period.firstMonth) + "-" +
                    twoDigits(period.firstDay) + ", which " + run.units.fileOf(kClimateUnit).string() +
                    " does not hold\n            Program will stop");
  }
  run.listing("");
  run.listing("     Period of simulation : " + fortio::formatI(period.firstYear, 4) + "-" + twoDigits(period.firstMonth) +
              "-" + twoDigits(period.firstDay) + " To " + fortio::formatI(period.lastYear, 4) + "-" +
              twoDigits(period.lastMonth) + "-" + twoDigits(period.lastDay));
  run.listing(" " + std::string(100, '_'));
  run.listing("");

  m.startDate = {period.firstYear, period.firstMonth, period.firstDay};
  const int startSerial = enginelib::dayNumberOf(period.firstYear, period.firstMonth, period.firstDay);
  m.dayOffset = 0;
  // The schedules of the first day.
  m.dayOffset = 1;
  prepare_day(run, m);
  // Back to 0 because the day loop raises the offset before using it; left at 1, the first day
  // would be dated one day late.
  m.dayOffset = 0;
  write_vol_load_head(run, m);

  const auto table = enginelib::period_months(enginelib::kDaysPerMonth, period, enginelib::kInsolationQuarters);
  m.stepCounter = 0;
  bool firstDay = true;
  for (int i = 1; i <= table.rows(); ++i) {
    for (int v = 1; v <= m.nv; ++v) reset_stats(m.monthStats[static_cast<std::size_t>(v)]);
    m.curtain = enginelib::read_insolation_curtain(run.units, kInsolationUnit);
    for (int j = 1; j <= enginelib::kInsolationQuarters; ++j) {
      int status = 0;
      // A quarter outside the period is skipped without reading a day group for it.
      if (!enginelib::period_overlaps(table, period, i, j, status)) continue;
      const auto& iv = table.at(i, j);
      // Clips the quarter to the period. A quarter of days 100 to 107 in a period starting on day
      // 103 and ending later gives first 103, last 107 and 5 days; middle is then 3, which is day
      // 105.
      const int first = std::max(iv.first, period.firstDayNumber);
      const int last = std::min(iv.last, period.lastDayNumber);
      const int days = last - first + 1;
      load_quarter(run, m);
      const int middle = (days + 1) / 2;
      for (int k = 1; k <= days; ++k) {
        // Taken before the increment, so the first day gets startSerial itself, the same date
        // read_climate_day derives from the raised offset minus 1.
        const int serial = startSerial + m.dayOffset;
        ++m.dayOffset;
        const auto date = enginelib::dateOfDayNumber(serial);
        m.month = date.month;
        m.dayOfMonth = date.day;
        m.weekday = date.weekday;
        m.detailedPrint = m.settings.printOption == 1 && k == middle;
        if (m.settings.printOption == 2) result_writer(run, m, kDayHeading);
        // The first day's schedules were prepared before the loop.
        if (!firstDay) prepare_day(run, m);
        // Read once, outside the repetitions, so each warm-up pass reuses the same 24 records and
        // the file does not move on.
        read_climate_day(run, m);
        // The first day is repeated for the warm-up; a warm-up count below 1
        // still simulates it once.
        const int repetitions = firstDay ? std::max(m.settings.warmupDays, 1) : 1;
        // The step counter is tested anew for each repetition, so 25 is passed only while it is
        // still 0 and 24 afterwards.
        for (int r = 1; r <= repetitions; ++r) hour_balance(run, m, m.stepCounter == 0 ? 25 : 24, r, repetitions);
        firstDay = false;
      }
    }
    // Written before the next month's pass resets monthStats.
    result_writer(run, m, kMonthSummary);
  }
}

}  // namespace vak
