// The comfort base file's section search and the comfort geometry builder.
#include "enginelib/comfort_base.h"

#include "enginelib/calendar.h"
#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "enginelib/runservices.h"
#include "enginelib/work_crew.h"

#include "platform/paths.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

namespace enginelib {

namespace {

using fortio::Error;

constexpr int kHours = 24;
constexpr int kQuarters = 4;        // insolation intervals per calendar month
constexpr int kCornersPerLine = 3;  // nine coordinates a line

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

bool fileExists(const std::string& path) {
  const auto found = platform::resolve(path);
  std::error_code error;
  return found && std::filesystem::is_regular_file(*found, error);
}

// Closes the units a routine opened, on every way out.
class UnitsCloser {
 public:
  UnitsCloser(fortio::Units& units, std::initializer_list<int> list) : units_(units), list_(list) {}
  ~UnitsCloser() {
    for (int unit : list_) {
      try {
        if (units_.isConnected(unit)) units_.close(unit);
      } catch (const std::exception&) {
        // Opened for reading: nothing to lose.
      }
    }
  }
  UnitsCloser(const UnitsCloser&) = delete;
  UnitsCloser& operator=(const UnitsCloser&) = delete;

 private:
  fortio::Units& units_;
  std::vector<int> list_;
};

std::string where(const EngineRun& run, int unit) {
  return run.units.fileOf(unit).string() + ", line " + std::to_string(run.units.recordNumber(unit));
}

[[noreturn]] void limit(const std::string& message) { stop(" build_comfort_ggg: " + message); }

// A field of Comfort.GGG. Its readers read the file list-directed, so a value
// goes into its field only with a blank before it; otherwise it runs into
// the field before it. Fw.d thus holds -(10^(w-d-3) - 10^-d) to
// 10^(w-d-2) - 10^-d: F7.2 -99.99 to 999.99, F7.3 -9.999 to 99.999, F10.2
// -99999.99 to 999999.99, F10.3 -9999.999 to 99999.999.
struct GggField {
  int width;
  int decimals;
  double low() const { return -(std::pow(10.0, width - decimals - 3) - std::pow(10.0, -decimals)); }
  double high() const { return std::pow(10.0, width - decimals - 2) - std::pow(10.0, -decimals); }
};
constexpr GggField kCornerField{7, 2};    // the corners, m
constexpr GggField kHourField{10, 3};     // the irradiance and the VAK2 side values
constexpr GggField kSunField{7, 3};       // the insolation values

// The ranges of what the sections and Surf_Tmp.TXT hold: side numbers of
// at most 400 sides, the engines' surface type codes, a volume (-1 the
// ground, 0 outdoors, at most 9 volumes), a rotation in degrees, the
// components of a unit vector, fractions (radiation properties), and
// temperatures of
// surfaces and air, degrees C.
constexpr int kMaxSideNumber = 400;
constexpr int kMaxTypeCode = 6;
constexpr int kMaxVolume = 9;
constexpr double kMaxRotationDeg = 360.0;
constexpr double kLowestTemperatureC = -100.0;
constexpr double kHighestTemperatureC = 200.0;

// A value read on `unit` that must lie from low to high, refused naming the
// file and line it was read from.
template <typename What>
float realIn(float value, double low, double high, const EngineRun& run, int unit, What what) {
  if (value >= static_cast<float>(low) && value <= static_cast<float>(high)) return value;
  return real_in_range(value, low, high, where(run, unit) + ": " + what());
}
template <typename What>
int wholeIn(int value, int low, int high, const EngineRun& run, int unit, What what) {
  if (value >= low && value <= high) return value;
  return in_range(value, low, high, where(run, unit) + ": " + what());
}

// The value as it was read: shortest form, NaN and the infinities by name.
std::string shownValue(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, r.ptr);
}

[[noreturn]] void refuseGgg(const std::string& where, const std::string& what, const std::string& value,
                            const std::string& low, const std::string& high, int width) {
  limit(where + ": " + what + " " + value + " is not from " + low + " to " + high + ", what its " +
        std::to_string(width) + "-column field of " + std::string(kComfortGeometryFileName) + " holds");
}

// `value` when its field of Comfort.GGG holds it; otherwise the run stops
// naming the file and line on `unit` it was read from, what it is (`what()`,
// made only then), the value and the range. Values well inside the range
// pass without being formatted.
template <typename What>
float intoGgg(float value, GggField field, const EngineRun& run, int unit, What what) {
  const double v = value;
  if ((v >= field.low() && v <= field.high()) || fortio::readBackF(v, field.width, field.decimals)) return value;
  refuseGgg(where(run, unit), what(), shownValue(value), fortio::formatF(field.low(), 0, field.decimals),
            fortio::formatF(field.high(), 0, field.decimals), field.width);
}

// What the builder keeps of one side of the comfort volume.
struct ComfortSide {
  int side = 0;          // side number (2k-1 front, 2k back of surface k)
  int typeCode = 0;      // the surface's type code (VAK1)
  int otherVolume = 0;   // the volume on the surface's other side (VAK1)
  float r1 = 0.0f;       // radiation properties as VAK holds them (VAK1)
  float r2 = 0.0f;
  int corners = 0;
  std::vector<float> xyz;  // 3 * corners (VASP)
};

// The sun direction and the sides' insolation values of one hour of one
// quarter-month interval.
struct SunHour {
  float s1 = 0.0f;  // vertical component
  float s2 = 0.0f;
  float s3 = 0.0f;
  std::array<float, kComfortMaxSides> side{};
};

class SunTable {
 public:
  explicit SunTable(int months) : hours_(static_cast<std::size_t>(months * kQuarters * kHours)) {}
  SunHour& at(int month, int quarter, int hour) {
    return hours_[static_cast<std::size_t>(((month - 1) * kQuarters + (quarter - 1)) * kHours + (hour - 1))];
  }
  const SunHour& at(int month, int quarter, int hour) const {
    return hours_[static_cast<std::size_t>(((month - 1) * kQuarters + (quarter - 1)) * kHours + (hour - 1))];
  }

 private:
  std::vector<SunHour> hours_;
};

int setStatus(int status, std::string* problem, std::string message) {
  if (problem) *problem = std::move(message);
  return status;
}

// Reads the day blocks of the insolation section (the unit stands after the
// period line). The file ending while side records are looked for ends the
// reading; what was not read stays 0.
void readSunBlocks(EngineRun& run, int unit, const DayIntervalTable& table, const PeriodRecord& period,
                   const std::map<int, int>& sideIndex, SunTable& sun) {
  for (int month = 1; month <= table.rows(); ++month) {
    for (int quarter = 1; quarter <= kQuarters; ++quarter) {
      int status = 0;
      if (!period_overlaps(table, period, month, quarter, status)) continue;
      if (!run.units.readRecord(unit))
        throw Error(Error::Kind::EndOfFile, where(run, unit) + ": the insolation section ends before the day block of month " +
                                                std::to_string(month) + ", interval " + std::to_string(quarter));
      for (int hour = 1; hour <= kHours; ++hour) {
        SunHour& h = sun.at(month, quarter, hour);
        h = SunHour{};
        {
          auto list = run.units.list(unit);
          const int lineHour = list.readInt();
          const int kind = list.readInt();
          if (lineHour != hour || kind != 0)
            throw Error(Error::Kind::BadValue, where(run, unit) + ": the sun line \"" + std::to_string(lineHour) + " " +
                                                   std::to_string(kind) + "\" stands where the sun line of hour " +
                                                   std::to_string(hour) + " (\"" + std::to_string(hour) +
                                                   " 0\") belongs");
          h.s1 = realIn(list.readReal(), -1.0, 1.0, run, unit, [] { return std::string("sun direction s1"); });
          h.s2 = realIn(list.readReal(), -1.0, 1.0, run, unit, [] { return std::string("sun direction s2"); });
          h.s3 = realIn(list.readReal(), -1.0, 1.0, run, unit, [] { return std::string("sun direction s3"); });
        }
        for (;;) {
          const auto record = run.units.readRecord(unit);
          if (!record) return;
          std::optional<int> recordHour;
          try {
            recordHour = fortio::FieldReader(*record).readInt(4);
          } catch (const Error&) {
            // Not a side record: the next hour line, day line or end marker.
          }
          if (recordHour != hour) {
            run.units.backspace(unit);
            break;
          }
          fortio::FieldReader fields(*record, run.units.origin(unit, true));
          fields.readInt(4);
          wholeIn(fields.readInt(2), 1, 1, run, unit, [] { return std::string("kind of a side record"); });
          fields.readInt(4);
          const int side = wholeIn(fields.readInt(4), 1, kMaxSideNumber, run, unit,
                                   [] { return std::string("side number of a side record"); });
          realIn(fields.readReal(10, 3), -1.0, 1.0, run, unit, [] { return std::string("cosine of incidence"); });
          fields.readReal(10, 3);
          const float value = fields.readReal(10, 3);
          const auto found = sideIndex.find(side);
          if (found != sideIndex.end())
            h.side[static_cast<std::size_t>(found->second)] =
                intoGgg(value, kSunField, run, unit, [&] { return "insolation value of side " + std::to_string(side); });
        }
      }
    }
  }
}

}  // namespace

bool kmfrtbas_marker_matches(std::string_view line, std::string_view marker) {
  constexpr auto width = static_cast<std::size_t>(kmfrtbas::kMarkerWidth);
  return padded(line, width) == padded(marker, width);
}

void seek_kmfrtbas_section(EngineRun& run, int unit, std::string_view marker, int skipLines) {
  const std::string path = work_file_path(run, kmfrtbas::kFileName);
  run.units.open(unit, path, fortio::Status::Unknown);
  for (;;) {
    const auto record = run.units.readRecord(unit);
    if (!record)
      throw Error(Error::Kind::EndOfFile,
                  where(run, unit) + ": the file ends there, with no section marker " + std::string(marker));
    if (kmfrtbas_marker_matches(*record, marker)) break;
  }
  for (int i = 0; i < skipLines; ++i)
    if (!run.units.readRecord(unit))
      throw Error(Error::Kind::EndOfFile,
                  where(run, unit) + ": the file ends there, after the marker " + std::string(marker));
}

int build_comfort_ggg(EngineRun& run, int baseUnit, int surfUnit, int gggUnit, std::string* problem) {
  return build_comfort_ggg(run, baseUnit, surfUnit, gggUnit, problem, nullptr);
}

// What the first part of build_comfort_ggg (steps 1 to 9) made for the rest.
struct ComfortGggBase::Data {
  int comfortVolume = 0;
  int sideCount = 0;
  std::vector<ComfortSide> sides;
  fortio::RecordWriter out;  // the records of the comfort geometry so far
  int firstDay = 0, lastDay = 0;
  DayIntervalTable table;
  SunTable sun{0};
};

ComfortGggBase::ComfortGggBase() : d_(std::make_unique<Data>()) {}
ComfortGggBase::~ComfortGggBase() = default;
ComfortGggBase::ComfortGggBase(const ComfortGggBase& o) : d_(std::make_unique<Data>(*o.d_)) {}
ComfortGggBase& ComfortGggBase::operator=(const ComfortGggBase& o) {
  if (this != &o) *d_ = *o.d_;
  return *this;
}

int read_comfort_ggg_base(EngineRun& run, int baseUnit, int surfUnit, int gggUnit, std::string* problem,
                          ComfortGggBase& base) {
  const std::string gggPath = work_file_path(run, kComfortGeometryFileName);

  // 1. The comfort volume; without one an old comfort geometry goes.
  const int comfortVolume = read_dat4_header(run, baseUnit);
  if (comfortVolume <= 0) {
    run.units.open(gggUnit, gggPath, fortio::Status::Unknown);
    run.units.close(gggUnit, true);
    return setStatus(kComfortGggNothingToDo, problem, " No comfort volume is chosen in DAT4.DAT");
  }

  // 2. The input files.
  const std::string surfPath = work_file_path(run, kSurfaceTemperatureFileName);
  if (!fileExists(surfPath))
    return setStatus(kComfortGggNothingToDo, problem, " " + surfPath + " does not exist");
  run.units.open(surfUnit, surfPath, fortio::Status::Old);
  if (!fileExists(work_file_path(run, kmfrtbas::kFileName)))
    return setStatus(kComfortGggNothingToDo, problem, " " + work_file_path(run, kmfrtbas::kFileName) + " does not exist");

  // 3. The building's rotation.
  seek_kmfrtbas_section(run, baseUnit, kmfrtbas::kVunaStart, 1);
  float rotationDeg = 0.0f;
  {
    auto list = run.units.list(baseUnit);
    rotationDeg = realIn(list.readReal(), -kMaxRotationDeg, kMaxRotationDeg, run, baseUnit,
                         [] { return std::string("the building's rotation (degrees)"); });
  }
  run.units.close(baseUnit);

  // 4. The sides of the comfort volume.
  seek_kmfrtbas_section(run, baseUnit, kmfrtbas::kVezStart, 1);
  int sideCount = 0;
  {
    auto list = run.units.list(baseUnit);
    sideCount = list.readInt();
  }
  if (sideCount < 0 || sideCount > kComfortMaxSides)
    limit(where(run, baseUnit) + ": the comfort volume has " + std::to_string(sideCount) + " sides, at most " +
          std::to_string(kComfortMaxSides) + " allowed");
  std::vector<ComfortSide> sides(static_cast<std::size_t>(sideCount));
  std::map<int, int> sideIndex;  // side number -> index in `sides`
  for (int i = 0; i < sideCount; ++i) {
    auto list = run.units.list(baseUnit);
    list.readInt();
    sides[i].side = wholeIn(list.readInt(), 1, kMaxSideNumber, run, baseUnit, [] { return std::string("side number"); });
    sideIndex.emplace(sides[i].side, i);
  }
  run.units.close(baseUnit);

  // 5. Thermal, fixed part.
  seek_kmfrtbas_section(run, baseUnit, kmfrtbas::kVak1Start, 1);
  for (int i = 0; i < sideCount; ++i) {
    auto list = run.units.list(baseUnit);
    const int number = list.readInt();
    if (number != i + 1)
      return setStatus(kComfortGggVak1LineNumber, problem,
                       " " + where(run, baseUnit) + ": VAK1 line number " + std::to_string(number) + ", expected " +
                           std::to_string(i + 1));
    list.readInt();  // surface
    list.readInt();  // side
    const auto of = [&](const char* what) { return [&sides, i, what] { return "side " + std::to_string(sides[i].side) + " " + what; }; };
    sides[i].typeCode = wholeIn(list.readInt(), 0, kMaxTypeCode, run, baseUnit, of("type code"));
    list.readInt();  // the comfort volume
    sides[i].otherVolume = wholeIn(list.readInt(), -1, kMaxVolume, run, baseUnit, of("other volume"));
    sides[i].r1 = realIn(list.readReal(), 0.0, 1.0, run, baseUnit, of("r1"));
    sides[i].r2 = realIn(list.readReal(), 0.0, 1.0, run, baseUnit, of("r2"));
  }
  run.units.close(baseUnit);

  // 6. Geometric factors again, with their line numbers checked.
  seek_kmfrtbas_section(run, baseUnit, kmfrtbas::kVezStart, 0);
  int volumeE = 0;
  {
    auto list = run.units.list(baseUnit);
    volumeE = wholeIn(list.readInt(), 1, kMaxVolume, run, baseUnit, [] { return std::string("the comfort volume"); });
  }
  if (!run.units.readRecord(baseUnit))
    throw Error(Error::Kind::EndOfFile, where(run, baseUnit) + ": the file ends there, with no side count after C***VEZ-S");
  for (int i = 0; i < sideCount; ++i) {
    auto list = run.units.list(baseUnit);
    const int number = list.readInt();
    if (number != i + 1)
      return setStatus(kComfortGggVezLineNumber, problem,
                       " " + where(run, baseUnit) + ": geometric-factor line number " + std::to_string(number) +
                           ", expected " + std::to_string(i + 1));
  }
  run.units.close(baseUnit);

  // 7. Geometry: the corners of each side.
  seek_kmfrtbas_section(run, baseUnit, kmfrtbas::kVaspStart, 1);
  for (auto& side : sides) {
    {
      auto list = run.units.list(baseUnit);
      for (int k = 0; k < 4; ++k) list.readInt();
      side.corners = list.readInt();
    }
    if (side.corners < 1 || side.corners > kComfortMaxCorners)
      limit(where(run, baseUnit) + ": side " + std::to_string(side.side) + " has " + std::to_string(side.corners) +
            " corners, must have 1 to " + std::to_string(kComfortMaxCorners));
    const int values = 3 * side.corners;
    while (static_cast<int>(side.xyz.size()) < values) {
      auto fields = run.units.readFields(baseUnit);
      for (int k = 0; k < 3 * kCornersPerLine && static_cast<int>(side.xyz.size()) < values; ++k) {
        const std::size_t n = side.xyz.size();
        side.xyz.push_back(intoGgg(fields.readReal(7, 2), kCornerField, run, baseUnit, [&] {
          return "side " + std::to_string(side.side) + " corner " + std::to_string(n / 3 + 1) + " " + "xyz"[n % 3] +
                 " (m)";
        }));
      }
    }
  }
  run.units.close(baseUnit);

  // 8. Title, counts and sides.
  const std::string title = read_dat1_title(run, baseUnit);
  fortio::RecordWriter out;
  out.a(title, 80).slash();
  out.i(volumeE, 10).f(rotationDeg, 10, 2).i(sideCount, 10).slash();
  for (const auto& side : sides) {
    out.i(side.otherVolume, 10).i(side.typeCode, 10).f(side.r2, 10, 2).f(side.r1, 10, 2).i(side.corners, 10).slash();
    for (std::size_t k = 0; k < side.xyz.size(); ++k) {
      out.f(side.xyz[k], 7, 2);
      if ((k + 1) % (3 * kCornersPerLine) == 0 || k + 1 == side.xyz.size()) out.slash();
    }
  }

  // 9. Insolation: the period and its quarter-month day blocks.
  seek_kmfrtbas_section(run, baseUnit, kmfrtbas::kVunaStart, 2);
  PeriodRecord period;
  {
    // VUNA writes the six dates as reals ("2021.0 1.0 1.0 ..."); they are
    // truncated as VUNA truncates them.
    auto list = run.units.list(baseUnit);
    const std::array<std::pair<int*, const char*>, 6> dates{{{&period.firstYear, "start year"},
                                                             {&period.firstMonth, "start month"},
                                                             {&period.firstDay, "start day"},
                                                             {&period.lastYear, "end year"},
                                                             {&period.lastMonth, "end month"},
                                                             {&period.lastDay, "end day"}}};
    constexpr DatePart kParts[] = {DatePart::Year, DatePart::Month, DatePart::Day};
    for (std::size_t k = 0; k < dates.size(); ++k) {
      const float value = list.readReal();
      const std::string what = where(run, baseUnit) + ": period " + dates[k].second;
      *dates[k].first = checked_date_part(to_int(value, what), kParts[k % 3], *dates[k - k % 3].first,
                                          k % 3 == 2 ? *dates[k - 1].first : 1, what);
    }
  }
  const std::string periodWhere = where(run, baseUnit);
  const int firstDay = dayNumberOf(period.firstYear, period.firstMonth, period.firstDay);
  const int lastDay = dayNumberOf(period.lastYear, period.lastMonth, period.lastDay);
  const int months = (period.lastYear - period.firstYear) * 12 + period.lastMonth - period.firstMonth + 1;
  if (lastDay < firstDay || months > kComfortMaxMonths)
    limit(periodWhere + ": the period must end after it starts and span at most " +
          std::to_string(kComfortMaxMonths) + " calendar months");
  const DayIntervalTable table = period_months(kDaysPerMonth, period, kQuarters);
  SunTable sun(table.rows());
  readSunBlocks(run, baseUnit, table, period, sideIndex, sun);
  run.units.close(baseUnit);

  ComfortGggBase::Data& d = *base.d_;
  d.comfortVolume = comfortVolume;
  d.sideCount = sideCount;
  d.sides = std::move(sides);
  d.out = std::move(out);
  d.firstDay = firstDay;
  d.lastDay = lastDay;
  d.table = table;
  d.sun = std::move(sun);
  return kComfortGggWritten;
}

int finish_comfort_ggg(EngineRun& run, const ComfortGggBase& base, int baseUnit, int surfUnit, int gggUnit,
                       std::string* problem, ComfortGggHours* hours, const std::string& writeTo) {
  const std::string gggPath = work_file_path(run, kComfortGeometryFileName);
  const ComfortGggBase::Data& d = *base.d_;
  const int comfortVolume = d.comfortVolume;
  const int sideCount = d.sideCount;
  const std::vector<ComfortSide>& sides = d.sides;
  fortio::RecordWriter out = d.out;
  const int firstDay = d.firstDay, lastDay = d.lastDay;
  const DayIntervalTable& table = d.table;
  const SunTable& sun = d.sun;

  // 10. Thermal hourly part, and the volumes of Surf_Tmp.TXT.
  seek_kmfrtbas_section(run, baseUnit, kmfrtbas::kVak2Start, 0);
  for (int i = 0; i < kSurfTmpHeaderLines; ++i)
    if (!run.units.readRecord(surfUnit))
      throw Error(Error::Kind::EndOfFile, where(run, surfUnit) + ": the file ends there, in its header");
  int selected = 0;
  {
    auto list = run.units.list(surfUnit);
    selected = wholeIn(list.readInt(), 0, kMaxVolume, run, surfUnit, [] { return std::string("number of selected volumes"); });
  }
  std::map<int, int> surfaceCount;  // volume -> NSF
  for (int i = 0; i < selected; ++i) {
    auto list = run.units.list(surfUnit);
    const int volume = wholeIn(list.readInt(), 1, kMaxVolume, run, surfUnit, [] { return std::string("selected volume"); });
    // A volume holds at most 27 surfaces, so an hour's temperatures of it
    // stand on the first line of its values.
    surfaceCount[volume] = in_range(list.readInt(), 0, kComfortMaxSides,
                                    line_of(run.units, surfUnit) + ": number of surfaces of volume " +
                                        std::to_string(volume));
  }
  const auto comfortSurfaces = surfaceCount.find(comfortVolume);
  if (comfortSurfaces == surfaceCount.end())
    limit(where(run, surfUnit) + ": the file holds no temperatures of the comfort volume " +
          std::to_string(comfortVolume));
  if (comfortSurfaces->second < sideCount)
    limit(where(run, surfUnit) + ": the comfort volume " + std::to_string(comfortVolume) + " has " +
          std::to_string(comfortSurfaces->second) + " surface temperatures for " + std::to_string(sideCount) +
          " sides");

  // The hour records follow the head only when VAK wrote hourly results,
  // which it does with print option 2 of DAT4.DAT; with the other options
  // the file is its head alone.
  {
    const std::string head = where(run, surfUnit);
    if (!run.units.readRecord(surfUnit))
      limit(head + ": the file ends after its head, with no hourly surface temperatures. Comfort needs those of "
                   "the comfort volume; VAK writes them when the print option of " +
            work_file_path(run, "DAT4.DAT") + " (its line 6) is 2, hourly values each day");
    run.units.backspace(surfUnit);
  }

  // 11. The number of days.
  out.a(" " + std::to_string(lastDay - firstDay + 1)).slash();

  // What a read of the hour lines will give back, while every field of
  // them is a value of its own.
  ComfortGggHours readBack;
  readBack.sideCount = sideCount;
  readBack.headerRecords = 3;  // title, counts, the number of days
  for (const auto& side : sides)
    readBack.headerRecords += 1 + (static_cast<long>(side.xyz.size()) + 3 * kCornersPerLine - 1) / (3 * kCornersPerLine);
  bool keep = hours != nullptr;
  if (keep) {
    // One line per hour of the period: sized once, not grown by copying.
    const auto lines = static_cast<std::size_t>(lastDay - firstDay + 1) * kHours;
    readBack.times.reserve(lines);
    readBack.values.reserve(lines * readBack.valuesPerLine());
  }
  // 12. The hour lines. They go to the unit as they are made; only a
  // complete comfort geometry replaces the old one (a stop or an error on
  // the way discards what was written). The lines are read in batches; a
  // helper thread lays out (and reads back) one batch while the next one is
  // read, batch after batch, so the file is as if made line by line.
  run.units.open(gggUnit, writeTo.empty() ? gggPath : writeTo, fortio::Status::Replace);
  struct Discard {
    fortio::Units& units;
    int unit;
    bool keep = false;
    ~Discard() {
      if (!keep) units.discard(unit);
    }
  } discard{run.units, gggUnit};
  // The hour lines of the period, in batches: the line g is hour g % 24 + 1
  // of the period's day g / 24.
  const std::size_t perLine = hour_line_values(sideCount);
  const long totalLines = static_cast<long>(lastDay - firstDay + 1) * kHours;
  constexpr long kLinesPerBatch = 256;
  struct Batch {
    long first = 0, count = 0;              // lines first .. first + count - 1
    std::vector<std::array<int, 3>> times;  // month, day, hour
    std::vector<float> values;              // perLine a line, in the order of the line
  };
  std::array<Batch, 2> batches;

  // How the reading of one of the two files of a batch ended: at the line
  // `at` with a status or an error, or not (at = count).
  struct ReadEnd {
    long at = 0;
    int status = kComfortGggWritten;
    std::string problem;
    std::exception_ptr error;
  };
  auto stopAt = [](ReadEnd& end, long at, int status, std::string problem) {
    end.at = at;
    end.status = status;
    end.problem = std::move(problem);
  };

  // VAK2 of Kmfrtbas.DAT and the sun values: the time, the irradiance, s2,
  // s3, s1 and per side the VAK2 value and the insolation value.
  std::vector<float> vak2(static_cast<std::size_t>(sideCount));
  PeriodIntervalHit hit{};
  auto readVak2 = [&](Batch& batch, ReadEnd& end) {
    end = ReadEnd{batch.count, kComfortGggWritten, {}, {}};
    try {
      for (long n = 0; n < batch.count; ++n) {
        const long g = batch.first + n;
        const int hour = static_cast<int>(g % kHours) + 1;
        if (hour == 1) hit = find_period_interval(firstDay + static_cast<int>(g / kHours), table);
        auto fields = run.units.readFields(baseUnit);
        const int vak2Hour = fields.readInt(3);
        if (vak2Hour != hour)
          return stopAt(end, n, kComfortGggVak2Hour,
                        " " + where(run, baseUnit) + ": VAK2 record of hour " + std::to_string(vak2Hour) +
                            ", expected hour " + std::to_string(hour));
        wholeIn(fields.readInt(3), 1, kMaxVolume, run, baseUnit, [] { return std::string("volume of the VAK2 record"); });
        const float irradianceWm2 = intoGgg(fields.readReal(10, 3), kHourField, run, baseUnit, [] { return std::string("irradiance"); });
        const int count = fields.readInt(3);
        if (count != sideCount)
          limit(where(run, baseUnit) + ": VAK2 record with " + std::to_string(count) +
                " side values, the comfort volume has " + std::to_string(sideCount) + " sides");
        for (std::size_t i = 0; i < vak2.size(); ++i)
          vak2[i] = intoGgg(fields.readReal(8, 3), kHourField, run, baseUnit,
                            [&] { return "value of side " + std::to_string(sides[i].side); });
        // Text after the last field puts the columns out of step.
        if (const std::string rest = fields.readText(0); rest.find_first_not_of(' ') != std::string::npos)
          throw Error(Error::Kind::BadValue, where(run, baseUnit) + ": \"" + rest + "\" after the " +
                                                 std::to_string(sideCount) + " side values of the VAK2 record");

        const SunHour& s = sun.at(hit.row, hit.column, hour);
        batch.times[static_cast<std::size_t>(n)] = {hit.month, hit.day, hour};
        float* v = batch.values.data() + static_cast<std::size_t>(n) * perLine;
        v[kHourIrradiance] = irradianceWm2;
        v[kHourSunX] = s.s2;
        v[kHourSunY] = s.s3;
        v[kHourSunZ] = s.s1;
        for (int i = 0; i < sideCount; ++i) {
          const auto k = static_cast<std::size_t>(i);
          v[hour_side_place(k, kSideVak2Value)] = vak2[k];
          v[hour_side_place(k, kSideInsolation)] = s.side[k];
        }
      }
    } catch (...) {
      end.error = std::current_exception();
    }
  };

  // Surf_Tmp.TXT: the node temperature and the surface temperatures.
  std::vector<float> temperatures;
  auto readSurf = [&](Batch& batch, ReadEnd& end) {
    end = ReadEnd{batch.count, kComfortGggWritten, {}, {}};
    try {
      for (long n = 0; n < batch.count; ++n) {
        const int hour = static_cast<int>((batch.first + n) % kHours) + 1;
        int surfHour = 0;
        float nodeTemperatureC = 0.0f;
        for (;;) {
          auto list = run.units.list(surfUnit);
          surfHour = list.readInt();
          const int volume = list.readInt();
          // VAK writes an hour's values of a volume in lines of 30, each
          // with the hour, the volume and its line number in front; the
          // temperatures read here stand on line 1, so a line 2 (the values
          // after them, from 24 surfaces on) is passed over.
          if (wholeIn(list.readInt(), 1, 2, run, surfUnit, [] { return std::string("line number of the hour's values"); }) != 1)
            continue;
          const auto nsf = surfaceCount.find(volume);
          if (nsf == surfaceCount.end())
            throw Error(Error::Kind::BadValue, where(run, surfUnit) + ": volume " + std::to_string(volume) +
                                                   " is not among the selected volumes");
          temperatures.assign(static_cast<std::size_t>(nsf->second), 0.0f);
          for (auto& t : temperatures) t = list.readReal();
          const float node = list.readReal();
          if (volume == comfortVolume) {
            for (std::size_t i = 0; i < std::min(temperatures.size(), sides.size()); ++i)
              realIn(temperatures[i], kLowestTemperatureC, kHighestTemperatureC, run, surfUnit,
                     [i] { return "temperature of surface " + std::to_string(i + 1) + " (degrees C)"; });
            realIn(node, kLowestTemperatureC, kHighestTemperatureC, run, surfUnit,
                   [] { return std::string("node temperature (degrees C)"); });
          }
          list.readReal();  // operative temperature
          if (volume == comfortVolume) {
            nodeTemperatureC = node;
            break;
          }
        }
        if (surfHour != hour)
          return stopAt(end, n, kComfortGggSurfTmpHour,
                        " " + where(run, surfUnit) + ": temperatures of hour " + std::to_string(surfHour) +
                            ", expected hour " + std::to_string(hour));
        float* v = batch.values.data() + static_cast<std::size_t>(n) * perLine;
        v[kHourNodeTemperature] = nodeTemperatureC;
        for (std::size_t i = 0; i < static_cast<std::size_t>(sideCount); ++i)
          v[hour_side_place(i, kSideSurfaceTemperature)] = temperatures[i];
      }
    } catch (...) {
      end.error = std::current_exception();
    }
  };

  // The lines n0 .. n1 - 1 of a batch laid out, each with what a read of its
  // fields gives back when every field came back (its I3 fields included).
  struct Laid {
    fortio::RowBuffer lines;         // the lines one after another
    std::vector<std::size_t> ends;  // where each line ends in `lines`
    std::vector<char> whole;     // per line: every field came back
    std::vector<double> values;  // the fields read back, of the whole lines
  };
  auto layOut = [&](const Batch& batch, long n0, long n1, Laid& laid) {
    laid.lines.clear();
    laid.ends.clear();
    laid.whole.clear();
    laid.values.clear();
    for (long n = n0; n < n1; ++n) {
      const auto& [month, dayOfMonth, lineHour] = batch.times[static_cast<std::size_t>(n)];
      const float* v = batch.values.data() + static_cast<std::size_t>(n) * perLine;
      const std::size_t before = laid.values.size();
      // I3 leaves a blank in front of -9 to 99.
      bool whole = true;
      for (const int t : {month, dayOfMonth, lineHour})
        if (t < -9 || t > 99) whole = false;
      auto field = [&](float value, int width, int decimals) {
        const std::optional<double> back = laid.lines.fReadBack(value, width, decimals);
        if (back) laid.values.push_back(*back);
        else whole = false;
      };
      laid.lines.i(month, 3).i(dayOfMonth, 3).i(lineHour, 3);
      field(v[kHourNodeTemperature], 10, 3);
      field(v[kHourIrradiance], 10, 3);
      field(v[kHourSunX], 7, 3);
      field(v[kHourSunY], 7, 3);
      field(v[kHourSunZ], 7, 3);
      for (std::size_t i = 0; i < static_cast<std::size_t>(sideCount); ++i) {
        field(v[hour_side_place(i, kSideVak2Value)], 10, 3);
        field(v[hour_side_place(i, kSideSurfaceTemperature)], 10, 3);
        field(v[hour_side_place(i, kSideInsolation)], 7, 3);
      }
      laid.ends.push_back(laid.lines.size());
      if (!whole) laid.values.resize(before);
      laid.whole.push_back(whole ? 1 : 0);
    }
  };
  // The read-backs of laid-out lines, in the order of the lines: lines are
  // kept up to the first one that is not whole.
  auto keepLaid = [&](const Batch& batch, long n0, const Laid& laid) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < laid.whole.size(); ++k) {
      ++readBack.lineCount;
      if (!keep) continue;
      if (!laid.whole[k]) {
        keep = false;
        continue;
      }
      readBack.times.push_back(batch.times[static_cast<std::size_t>(n0) + k]);
      readBack.values.insert(readBack.values.end(), laid.values.begin() + static_cast<std::ptrdiff_t>(at),
                             laid.values.begin() + static_cast<std::ptrdiff_t>(at + perLine));
      at += perLine;
    }
  };
  auto writeLaid = [&](const Laid& laid) {
    std::size_t start = 0;
    for (const std::size_t end : laid.ends) {
      run.units.writeRecord(gggUnit, laid.lines.view().substr(start, end - start));
      start = end;
    }
  };

  // Round r reads batch r, the two files side by side, lays out batch r - 1
  // in two halves and writes the lines laid out in round r - 1 to the unit.
  // The units are used by two threads: the calling one reads Kmfrtbas.DAT
  // and writes the comfort geometry, a helper reads Surf_Tmp.TXT; no unit is
  // opened or closed meanwhile. With fewer threads the shares take on more.
  // The reading ends where a line-by-line reading would have: at the first
  // line whose VAK2 record or, after it, whose temperatures are wrong.
  std::optional<WorkCrew> ownCrew;
  WorkCrew& crew = run.crew ? *run.crew : ownCrew.emplace(4);
  const int shares = crew.shares();
  const int mainShare = shares - 1;  // the calling thread
  const int surfShare = shares >= 2 ? shares - 2 : mainShare;
  const int layShare1 = shares >= 3 ? shares - 3 : mainShare;
  const int layShare2 = shares >= 4 ? 0 : layShare1;
  // The halves laid out in a round are written in the next one, while the
  // next batch is laid out in the other pair.
  std::array<std::array<Laid, 2>, 2> laidPairs;
  const std::array<Laid, 2>* toWrite = nullptr;  // laid out in the round before
  std::vector<std::string> header = out.takeRecords();
  header.pop_back();  // every record above was ended; this is the empty one after the last
  long nextLine = 0;
  for (int round = 0;; ++round) {
    Batch& reading = batches[static_cast<std::size_t>(round % 2)];
    const Batch& made = batches[static_cast<std::size_t>((round + 1) % 2)];
    reading.first = nextLine;
    reading.count = std::min(kLinesPerBatch, totalLines - nextLine);
    reading.times.assign(static_cast<std::size_t>(reading.count), {});
    reading.values.assign(static_cast<std::size_t>(reading.count) * perLine, 0.0f);
    const bool lay = round > 0 && made.count > 0;
    if (reading.count == 0 && !lay && !toWrite && header.empty()) break;
    std::array<Laid, 2>& halves = laidPairs[static_cast<std::size_t>(round % 2)];
    const long half = made.count / 2;
    ReadEnd vak2End{reading.count, kComfortGggWritten, {}, {}}, surfEnd{reading.count, kComfortGggWritten, {}, {}};
    crew.run([&](int share) {
      if (share == mainShare) {
        if (reading.count > 0) readVak2(reading, vak2End);
        run.units.writeRecords(gggUnit, header);
        if (toWrite)
          for (const Laid& laid : *toWrite) writeLaid(laid);
      }
      if (share == surfShare && reading.count > 0) readSurf(reading, surfEnd);
      if (share == layShare1 && lay) layOut(made, 0, half, halves[0]);
      if (share == layShare2 && lay) layOut(made, half, made.count, halves[1]);
    });
    header.clear();
    toWrite = nullptr;
    // The end of the reading that comes first line by line.
    const bool vak2Stopped = vak2End.error || vak2End.status != kComfortGggWritten;
    const bool surfStopped = surfEnd.error || surfEnd.status != kComfortGggWritten;
    if (vak2Stopped || surfStopped) {
      const ReadEnd& first = vak2Stopped && (!surfStopped || vak2End.at <= surfEnd.at) ? vak2End : surfEnd;
      if (first.error) std::rethrow_exception(first.error);
      return setStatus(first.status, problem, first.problem);
    }
    if (lay) {
      keepLaid(made, 0, halves[0]);
      keepLaid(made, half, halves[1]);
      toWrite = &halves;
    }
    nextLine += reading.count;
  }

  // 13. The comfort geometry is complete.
  run.units.close(baseUnit);
  run.units.close(surfUnit);
  discard.keep = true;
  run.units.close(gggUnit);
  if (hours) *hours = std::move(readBack);
  return kComfortGggWritten;
}

int build_comfort_ggg(EngineRun& run, int baseUnit, int surfUnit, int gggUnit, std::string* problem,
                      ComfortGggHours* hours, const std::string& writeTo) {
  UnitsCloser closer(run.units, {baseUnit, surfUnit});
  ComfortGggBase base;
  const int status = read_comfort_ggg_base(run, baseUnit, surfUnit, gggUnit, problem, base);
  if (status != kComfortGggWritten) return status;
  return finish_comfort_ggg(run, base, baseUnit, surfUnit, gggUnit, problem, hours, writeTo);
}

}  // namespace enginelib
