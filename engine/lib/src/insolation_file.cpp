/*
 * Writes and reads 9.DAT: a period, then for each of its months a curtain schedule and the day
 * groups of those quarters that the period touches. The file does not say which day groups it
 * holds; insolation_quarters works that out from the period for both directions, so a change there
 * changes the file's layout. The number of kept sides is not stored either, and the reader has to
 * be given the one used in writing. The functions for single records work on a unit that is
 * already open and must be called in the file's order.
 */
#include "enginelib/insolation_file.h"

#include "enginelib/binrec.h"
#include "enginelib/checked_int.h"

#include <string>

namespace enginelib {

namespace {

// Holds for writing and reading alike. The messages at both checks spell out 400 and must change
// with it.
constexpr int kMaxSides = 400;

[[noreturn]] void writeFault(const std::string& what) {
  throw fortio::Error(fortio::Error::Kind::Write, "9.DAT: " + what);
}

// Every record is read whole: a record longer than its item list means that
// writer and reader are out of step.
void expectEnd(const fortio::RecordParser& p) {
  // To be called after the last item has been taken; before that the unread items would count as
  // surplus.
  if (p.remaining() != 0)
    throw fortio::Error(fortio::Error::Kind::BadValue,
                        "record longer than expected (" + std::to_string(p.remaining()) + " bytes left) in " +
                            p.where());
}

void readHours(fortio::Units& units, int unit, HourValues& out) {
  auto p = fortio::readRecordItems(units, unit);
  p.r4s(out);
  expectEnd(p);
}

// The writers take a builder to lay each record in: one builder serves a
// whole day group, its room kept from record to record.
void writeHours(fortio::Units& units, int unit, const HourValues& v, fortio::RecordBuilder& b) {
  // The builder still holds the previous record. Without clear() these values would be appended to
  // it.
  b.clear().r4s(v);
  units.writeBinary(unit, b.bytes());
}

void readInsolation(fortio::Units& units, int unit, SideInsolation& s) {
  auto p = fortio::readRecordItems(units, unit);
  p.r4s(s.esun);
  p.r4s(s.esuno);
  expectEnd(p);
}

// The period with its real dates as whole numbers; `at` names the record.
PeriodRecord wholeDates(const InsolationPeriod& period, const std::string& at) {
  PeriodRecord r;
  // Years and days are reals in the period, so they go through to_int, each with its own name for
  // the message; the months are integers already.
  r.firstYear = to_int(period.startYear, at + ": start year");
  r.firstMonth = period.startMonth;
  r.firstDay = to_int(period.startDay, at + ": start day");
  r.lastYear = to_int(period.endYear, at + ": end year");
  r.lastMonth = period.endMonth;
  r.lastDay = to_int(period.endDay, at + ": end day");
  return r;
}

void writeInsolation(fortio::Units& units, int unit, const SideInsolation& s, fortio::RecordBuilder& b) {
  b.clear().reserve(sizeof s.esun + sizeof s.esuno).r4s(s.esun).r4s(s.esuno);
  units.writeBinary(unit, b.bytes());
}

}  // namespace

PeriodRecord insolation_period_record(const InsolationPeriod& period) { return wholeDates(period, "9.DAT period"); }

// One row per month of the period. A true entry means that the file holds a day group for that
// quarter of the month, a false one that it holds nothing there.
std::vector<std::array<bool, kInsolationQuarters>> insolation_quarters(const InsolationPeriod& period) {
  PeriodRecord r = insolation_period_record(period);
  const DayIntervalTable table = period_months(kDaysPerMonth, r, kInsolationQuarters);
  std::vector<std::array<bool, kInsolationQuarters>> out(static_cast<std::size_t>(table.rows()));
  for (int m = 1; m <= table.rows(); ++m)
    for (int j = 1; j <= kInsolationQuarters; ++j) {
      int status = 0;
      // The table counts months and quarters from 1, the result from 0.
      out[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(j - 1)] = period_overlaps(table, r, m, j, status);
    }
  return out;
}

float CurtainSchedule::at(int hour) const {
  // A single value stands for the whole day, and is tested first so that it applies to any hour,
  // even one outside 1..24.
  if (values.size() == 1) return values[0];
  // Hours count from 1: in a list of 24, hour 1 is values[0] and hour 24 is values[23], while
  // hours 0 and 25 give 0. An empty list gives 0 throughout.
  if (hour < 1 || hour > static_cast<int>(values.size())) return 0.0f;
  return values[static_cast<std::size_t>(hour - 1)];
}

// Sizes the lists as the writer demands: two of equal length for the kept sides, three of equal
// length for all sides.
InsolationDayGroup InsolationDayGroup::zeros(int keptSides, int sides) {
  InsolationDayGroup d;
  d.kept.assign(static_cast<std::size_t>(keptSides), SideInsolation{});
  d.keptCosine.assign(static_cast<std::size_t>(keptSides), HourValues{});
  d.sides.assign(static_cast<std::size_t>(sides), SideInsolation{});
  d.optics.assign(static_cast<std::size_t>(sides), SideDirectOptics{});
  d.layers.assign(static_cast<std::size_t>(sides), SideLayerAbsorption{});
  return d;
}

void write_insolation_period(fortio::Units& units, int unit, const InsolationPeriod& period) {
  fortio::RecordBuilder b;
  b.r4(period.startYear).i4(period.startMonth).r4(period.startDay);
  b.r4(period.endYear).i4(period.endMonth).r4(period.endDay).i4(period.monthCount);
  units.writeBinary(unit, b.bytes());
}

// Two records, the count and then the values, so that the reader can size its list before it takes
// them.
void write_insolation_curtain(fortio::Units& units, int unit, const CurtainSchedule& curtain) {
  const auto n = curtain.values.size();
  if (n != 1 && n != static_cast<std::size_t>(kInsolationHours))
    writeFault("curtain schedule with " + std::to_string(n) + " values (1 or 24 expected)");
  fortio::RecordBuilder c;
  c.i4(static_cast<std::int32_t>(n));
  units.writeBinary(unit, c.bytes());
  fortio::RecordBuilder v;
  v.r4s(curtain.values);
  units.writeBinary(unit, v.bytes());
}

// The lengths are compared before the first record, so a refused group writes nothing. The order
// D1 to D10 is repeated in read_insolation_day_group, and both must change together.
void write_insolation_day_group(fortio::Units& units, int unit, const InsolationDayGroup& day) {
  if (day.kept.size() != day.keptCosine.size())
    writeFault("day group with " + std::to_string(day.kept.size()) + " kept-side areas but " +
               std::to_string(day.keptCosine.size()) + " kept-side cosines");
  if (day.sides.size() != day.optics.size() || day.sides.size() != day.layers.size())
    writeFault("day group with side tables of unequal length");
  if (day.sides.size() > static_cast<std::size_t>(kMaxSides))
    writeFault("day group with " + std::to_string(day.sides.size()) + " sides (at most 400)");

  fortio::RecordBuilder b;
  for (const auto& s : day.kept) writeInsolation(units, unit, s, b);  // D1
  // The only count stored in the group. It governs D3, D7 and D8; the kept sides of D1 and D5 have
  // none.
  b.clear().i4(static_cast<std::int32_t>(day.sides.size()));          // D2
  units.writeBinary(unit, b.bytes());
  for (const auto& s : day.sides) writeInsolation(units, unit, s, b);  // D3
  b.clear();                                                           // D4
  // All sun tables go into one record, unlike the blind layers of D9, which get a record each.
  for (const auto& v : day.sun) b.r4s(v);
  units.writeBinary(unit, b.bytes());
  for (const auto& c : day.keptCosine) writeHours(units, unit, c, b);  // D5
  writeHours(units, unit, day.sunUp, b);                                // D6
  for (const auto& o : day.optics) {                                    // D7
    b.clear().reserve(6 * sizeof o.shd1 + o.blv.size() * sizeof o.blv[0]);
    b.r4s(o.shd1).r4s(o.shd2).r4s(o.shd3).r4s(o.cosdev).r4s(o.tdir).r4s(o.rdir);
    for (const auto& v : o.blv) b.r4s(v);
    units.writeBinary(unit, b.bytes());
  }
  // Sides run outside and layers inside: all layers of one side come before the next side, with
  // alay and blay of a layer in one record.
  for (const auto& s : day.layers)  // D8
    for (int l = 0; l < kInsolationLayers; ++l) {
      b.clear().r4s(s.alay[static_cast<std::size_t>(l)]).r4s(s.blay[static_cast<std::size_t>(l)]);
      units.writeBinary(unit, b.bytes());
    }
  for (const auto& v : day.blindLayer) writeHours(units, unit, v, b);  // D9
  b.clear().r4s(day.slat).i4(day.blindControlState).i4(day.latestGlazedWall);  // D10
  units.writeBinary(unit, b.bytes());
}

InsolationPeriod read_insolation_period(fortio::Units& units, int unit) {
  auto p = fortio::readRecordItems(units, unit);
  InsolationPeriod r;
  r.startYear = p.r4();
  r.startMonth = p.i4();
  r.startDay = p.r4();
  r.endYear = p.r4();
  r.endMonth = p.i4();
  r.endDay = p.r4();
  r.monthCount = p.i4();
  expectEnd(p);
  // The real dates are taken as whole numbers: refused here, naming the record.
  wholeDates(r, p.where());
  return r;
}

CurtainSchedule read_insolation_curtain(fortio::Units& units, int unit) {
  auto c = fortio::readRecordItems(units, unit);
  const std::int32_t n = c.i4();
  expectEnd(c);
  // Tested before the count becomes a size, so that a negative one cannot turn into a huge list.
  if (n != 1 && n != kInsolationHours)
    throw fortio::Error(fortio::Error::Kind::BadValue,
                        "curtain count " + std::to_string(n) + " (1 or 24 expected) in " + c.where());
  CurtainSchedule s;
  // The list gets its length first, because r4s fills the values it is given.
  s.values.assign(static_cast<std::size_t>(n), 0.0f);
  auto v = fortio::readRecordItems(units, unit);
  v.r4s(s.values);
  expectEnd(v);
  return s;
}

// Fills a group the caller already has, so its lists can keep their storage from one day group to
// the next. After an exception the group may be a mixture of old and new values. With a keptSides
// other than the one written, D2 would be looked for in the wrong record.
void read_insolation_day_group(fortio::Units& units, int unit, int keptSides, InsolationDayGroup& day) {
  day.kept.resize(static_cast<std::size_t>(keptSides));
  for (auto& s : day.kept) readInsolation(units, unit, s);  // D1
  std::int32_t n = 0;
  {
    auto p = fortio::readRecordItems(units, unit);  // D2
    n = p.i4();
    expectEnd(p);
    if (n < 0 || n > kMaxSides)
      throw fortio::Error(fortio::Error::Kind::BadValue,
                          "side count " + std::to_string(n) + " (0 to 400 expected) in " + p.where());
  }
  const auto sides = static_cast<std::size_t>(n);
  day.sides.resize(sides);
  for (auto& s : day.sides) readInsolation(units, unit, s);  // D3
  {
    auto p = fortio::readRecordItems(units, unit);  // D4
    for (auto& v : day.sun) p.r4s(v);
    expectEnd(p);
  }
  // Sized by keptSides like D1, not by the count from D2.
  day.keptCosine.resize(static_cast<std::size_t>(keptSides));
  for (auto& c : day.keptCosine) readHours(units, unit, c);  // D5
  readHours(units, unit, day.sunUp);                          // D6
  day.optics.resize(sides);
  for (auto& o : day.optics) {  // D7
    auto p = fortio::readRecordItems(units, unit);
    p.r4s(o.shd1);
    p.r4s(o.shd2);
    p.r4s(o.shd3);
    p.r4s(o.cosdev);
    p.r4s(o.tdir);
    p.r4s(o.rdir);
    for (auto& v : o.blv) p.r4s(v);
    expectEnd(p);
  }
  day.layers.resize(sides);
  for (auto& s : day.layers)  // D8
    for (int l = 0; l < kInsolationLayers; ++l) {
      auto p = fortio::readRecordItems(units, unit);
      p.r4s(s.alay[static_cast<std::size_t>(l)]);
      p.r4s(s.blay[static_cast<std::size_t>(l)]);
      expectEnd(p);
    }
  for (auto& v : day.blindLayer) readHours(units, unit, v);  // D9
  auto p = fortio::readRecordItems(units, unit);             // D10
  p.r4s(day.slat);
  day.blindControlState = p.i4();
  day.latestGlazedWall = p.i4();
  expectEnd(p);
}

InsolationDayGroup read_insolation_day_group(fortio::Units& units, int unit, int keptSides) {
  InsolationDayGroup d;
  read_insolation_day_group(units, unit, keptSides, d);
  return d;
}

// Compares months and quarters with the period before the file is opened for replacement, so a
// mismatch there leaves an existing file as it was. Lengths inside curtains and day groups are
// checked later, as their records are reached.
void write_insolation_file(const std::filesystem::path& file, const InsolationFile& contents) {
  const auto quarters = insolation_quarters(contents.period);
  // Three numbers must agree: the months the period covers, the months given and the stored
  // monthCount. A negative monthCount becomes a huge value in the cast and fails too.
  if (contents.months.size() != quarters.size() ||
      static_cast<std::size_t>(contents.period.monthCount) != quarters.size())
    writeFault("period of " + std::to_string(quarters.size()) + " months with " +
               std::to_string(contents.months.size()) + " months given (count " +
               std::to_string(contents.period.monthCount) + ")");
  // Checked both ways: a missing group or a surplus one would make the reader take later records
  // for the wrong quarter.
  for (std::size_t m = 0; m < quarters.size(); ++m)
    for (std::size_t j = 0; j < quarters[m].size(); ++j)
      if (quarters[m][j] != contents.months[m].quarters[j].has_value())
        writeFault("month " + std::to_string(m + 1) + " quarter " + std::to_string(j + 1) +
                   (quarters[m][j] ? ": day group missing" : ": day group outside the period"));

  fortio::Units units;
  constexpr int kUnit = 11;
  units.open(kUnit, file, fortio::Status::Replace, fortio::Access::Sequential, fortio::Form::Unformatted);
  write_insolation_period(units, kUnit, contents.period);
  for (const auto& month : contents.months) {
    write_insolation_curtain(units, kUnit, month.curtain);
    // A quarter without a group leaves no mark in the file.
    for (const auto& q : month.quarters)
      if (q) write_insolation_day_group(units, kUnit, *q);
  }
  units.close(kUnit);
}

InsolationFile read_insolation_file(const std::filesystem::path& file, int keptSides) {
  fortio::Units units;
  constexpr int kUnit = 11;
  units.open(kUnit, file, fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  // Declared after units, so it is destroyed first, while units still exists.
  fortio::ScopedClose closer(units, kUnit);
  InsolationFile f;
  f.period = read_insolation_period(units, kUnit);
  const auto quarters = insolation_quarters(f.period);
  // The period decides how many months are read; the stored count must only confirm it.
  if (static_cast<std::size_t>(f.period.monthCount) != quarters.size())
    throw fortio::Error(fortio::Error::Kind::BadValue,
                        "9.DAT (" + file.string() + "): month count " + std::to_string(f.period.monthCount) +
                            " for a period of " + std::to_string(quarters.size()) + " months");
  f.months.resize(quarters.size());
  for (std::size_t m = 0; m < quarters.size(); ++m) {
    f.months[m].curtain = read_insolation_curtain(units, kUnit);
    // Quarters outside the period stay empty, the same state write_insolation_file asks for.
    for (std::size_t j = 0; j < quarters[m].size(); ++j)
      if (quarters[m][j]) f.months[m].quarters[j] = read_insolation_day_group(units, kUnit, keptSides);
  }
  return f;
}

}  // namespace enginelib
