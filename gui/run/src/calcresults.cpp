#include "run/calcresults.h"

#include "foundation/fixedformat.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/wsstate.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace Shade {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal at the start of `text`, as the engines write them
// ("    12.5"): blanks, a sign, digits, a point with at least one digit
// after it (or no point), blanks. Where it ends (text.size() when it takes
// all of it), or npos for any other text; `value` is then untouched. The
// digits are converted straight from the bytes to the nearest double, as
// Val converts the same digits.
std::size_t plainDecimal(std::string_view text, double& value) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t first = i;
  std::uint64_t mantissa = 0;
  while (i < n && isDigit(text[i])) mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i++] - '0');
  if (i == first) return std::string_view::npos;
  int fractionDigits = 0;
  if (i < n && text[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < n && isDigit(text[i])) mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i++] - '0');
    fractionDigits = static_cast<int>(i - fraction);
    if (fractionDigits == 0) return std::string_view::npos;
  }
  const std::size_t last = i;
  while (i < n && text[i] == ' ') ++i;
  double magnitude = 0;
  const std::size_t digits = last - first - (fractionDigits > 0 ? 1 : 0);
  if (digits <= 15) {
    // Both the digits and the power of ten are exact doubles, so the one
    // division rounds to the nearest double, as a full conversion does.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    magnitude = static_cast<double>(mantissa) / kPowers[fractionDigits];
  } else {
    const char* end = text.data() + last;
    const auto read = std::from_chars(text.data() + first, end, magnitude, std::chars_format::general);
    if (read.ec != std::errc() || read.ptr != end) return std::string_view::npos;
  }
  value = magnitude == 0 ? 0.0 : negative ? -magnitude : magnitude;
  return i;
}

// The value of a field with a point as separator; 0 when there is none (the
// old language's Val, and 0 where that would overflow): a plain decimal as
// plainDecimal reads it, any other text as Val reads it.
double fieldValue(std::string_view text) {
  double value = 0;
  if (plainDecimal(text, value) == text.size()) return value;
  return TORVE1::SafeVal(text).value_or(0.0);
}

// Cuts the values of a row one TAB at a time, in place: a value is the text
// before the next TAB, and one without a TAB after it reads as 0.
class RowCutter {
 public:
  explicit RowCutter(std::string_view rest) : rest_(rest) {}
  double next() {
    // A plain decimal right before the TAB is read as the field is cut (it
    // cannot run over the TAB).
    double value = 0;
    const std::size_t end = plainDecimal(rest_, value);
    if (end < rest_.size() && rest_[end] == '\t') {
      rest_.remove_prefix(end + 1);
      return value;
    }
    const std::size_t at = rest_.find('\t');
    if (at == std::string_view::npos) {
      rest_ = {};
      return 0.0;
    }
    value = fieldValue(rest_.substr(0, at));
    rest_.remove_prefix(at + 1);
    return value;
  }
  void skip(int fields = 1) {
    for (int k = 0; k < fields && !rest_.empty(); ++k) {
      const std::size_t at = rest_.find('\t');
      rest_ = at == std::string_view::npos ? std::string_view() : rest_.substr(at + 1);
    }
  }
  bool nextIsBlank() const {
    const std::size_t at = rest_.find('\t');
    return at == std::string_view::npos || TORVE1::TrimView(rest_.substr(0, at)).empty();
  }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// A result file read once: its bytes, and its lines after the head as views
// into them (the bytes stay where they are while the object is moved).
struct ResultRows {
  std::unique_ptr<platform::FileBytes> bytes;
  std::vector<std::string_view> rows;
};

// Nothing when the file is missing.
std::optional<ResultRows> resultRows(const fs::path& file, std::size_t headLines) {
  auto bytes = platform::readFileBytes(file);
  if (!bytes) return std::nullopt;
  ResultRows read{std::make_unique<platform::FileBytes>(std::move(*bytes)), {}};
  read.rows = platform::splitLineViews(read.bytes->view());
  if (read.rows.size() <= headLines)
    read.rows.clear();
  else
    read.rows.erase(read.rows.begin(), read.rows.begin() + static_cast<std::ptrdiff_t>(headLines));
  return read;
}

// Lines 6.. of a site file read as whole numbers.
std::optional<std::vector<int>> siteNumbers(const fs::path& file, std::size_t count) {
  const auto text = platform::readFile(file);
  if (!text) return std::nullopt;
  const auto lines = platform::splitLines(*text);
  std::vector<int> numbers;
  for (std::size_t k = 5; k < 5 + count; ++k) {
    double value = k < lines.size() ? fieldValue(TORVE1::Trim(lines[k])) : 0.0;
    try {
      numbers.push_back(vb::CInt(value));
    } catch (const std::exception&) {
      numbers.push_back(0);
    }
  }
  return numbers;
}

void setProblem(std::string* problem, std::string text) {
  if (problem) *problem = std::move(text);
}

// The four fields of a Vol_load.txt row the g-value calculation uses
// (heating, cooling, outer and transmitted insolation); the rest stay 0.
VolLoadHour readGValueFields(std::string_view line) {
  RowCutter row(line);
  row.skip(4);  // the hour, outdoor temperature, irradiance, room temperature
  VolLoadHour hour;
  hour.Heating = row.next();
  hour.Cooling = row.next();
  hour.OuterInsolation = row.next();
  hour.TransmittedInsolation = row.next();
  return hour;
}

}  // namespace

VolLoadHour ReadVolLoadLine(std::string_view line, double& outdoorTemperature, double& globalIrradiance) {
  RowCutter row(line);
  row.skip();  // the hour
  outdoorTemperature = row.next();
  globalIrradiance = row.next();
  VolLoadHour hour;
  hour.Temperature = row.next();
  hour.Heating = row.next();
  hour.Cooling = row.next();
  hour.OuterInsolation = row.next();
  hour.TransmittedInsolation = row.next();
  hour.AbsorbedInsolation = row.next();
  row.skip();  // the second volume's temperature
  hour.Heating2 = row.next();
  hour.Cooling2 = row.next();
  return hour;
}

// ---- g-value calculation ----------------------------------------------------

bool ReadSolarTransmissionResults(const SolarTransmissionInput& input, std::vector<MonthlyGT>& months,
                                  std::string* problem) {
  // In the order the hours are read.
  static constexpr std::array<const char*, 5> kCases = {"temporar", "tnosun", "tnoshade", "tnothing", "sunon"};
  enum { Work = 0, NoSun, NoShade, Nothing, SunOn };
  const fs::path project = input.projectPath;

  std::array<ResultRows, 5> rows;
  for (std::size_t c = 0; c < kCases.size(); ++c) {
    const fs::path file = project / kCases[c] / "vol_load.txt";
    auto read = resultRows(file, 10);
    if (!read) {
      setProblem(problem, "The results " + file.string() + " are missing.");
      return false;
    }
    rows[c] = std::move(*read);
  }
  if (input.newModel && !(input.glazingArea > 0)) {
    setProblem(problem, "The window of the working case has no glazing area, so the new embrasure model cannot scale "
                        "the sun on it.");
    return false;
  }

  // The rows start at the first hour of the simulation period (lines 6 to 8
  // of the site file), one a hour, on the calendar (leap years as the
  // Gregorian calendar has them).
  using namespace std::chrono;
  const fs::path siteFile = project / "temporar" / "Site.inp";
  const auto site = siteNumbers(siteFile, 3);
  if (!site) {
    setProblem(problem, "The site file " + siteFile.string() + " is missing.");
    return false;
  }
  const year_month_day start{year{(*site)[0]}, month{static_cast<unsigned>((*site)[1])},
                             day{static_cast<unsigned>((*site)[2])}};
  if (!start.ok()) {
    setProblem(problem, siteFile.string() + ": lines 6 to 8 are not a date.");
    return false;
  }

  std::size_t rowCount = rows[Work].rows.size();
  for (const auto& caseRows : rows) rowCount = std::min(rowCount, caseRows.rows.size());

  // The sums of each calendar month (a period longer than a year adds the
  // hours of the same month together).
  struct Sums {
    double I = 0, wI = 0, Qs = 0, wQs = 0, Qw = 0, wQw = 0, Ts = 0, wTs = 0, Tw = 0, wTw = 0;
    double TwI = 0, TwwI = 0, TsI = 0, TswI = 0;
  };
  std::array<Sums, 13> sums{};
  // HourlyG.txt: the values in the user's own decimal form (as FormatDecimal
  // gives them with no file separator), the separator asked for once.
  std::string hourly = "Hour\tSol On\tGsystem\tGwin\tGshade\tTsystem\tTwin\tTshade\r\n";
  hourly.reserve(rowCount * 64);
  const char localSeparator = TORVE1::SystemDecimalSeparator();
  // vb::Format(value, "0.000", separator), without its pattern parsing.
  auto three = [localSeparator](std::string& out, double value) { TORVE1::AppendFixed(out, value, 3, localSeparator); };
  const std::string sunOn = TORVE1::FormatFixed(1, 3, localSeparator);

  for (std::size_t next = 0; next < rowCount; ++next) {
    const int hourNumber = static_cast<int>(next) + 1;
    const sys_days today = sys_days(start) + days(static_cast<int>(next / 24));
    const auto calendarMonth = static_cast<unsigned>(year_month_day(today).month());
    Sums& s = sums[calendarMonth];
    std::array<VolLoadHour, 5> h;
    for (std::size_t c = 0; c < h.size(); ++c) h[c] = readGValueFields(rows[c].rows[next]);
    if (!(h[Work].OuterInsolation > -1)) continue;
    if (input.newModel)
      h[NoShade].OuterInsolation =
          h[SunOn].OuterInsolation * (1.0 + static_cast<double>(input.frameArea) / input.glazingArea);
    const double I = h[NoShade].OuterInsolation;
    const double w = std::pow(I, 9);
    const double Qs = (h[NoSun].Heating + h[NoSun].Cooling) - (h[Work].Heating + h[Work].Cooling);
    const double Qw = (h[Nothing].Heating + h[Nothing].Cooling) - (h[NoShade].Heating + h[NoShade].Cooling);
    const double gRatio = std::fabs(Qw) > 0.001 ? Qs / Qw : 0.0;
    const double Ts = h[Work].TransmittedInsolation;
    const double Tw = h[NoShade].TransmittedInsolation;
    const double tRatio = std::fabs(Tw) > 0.001 ? Ts / Tw : 0.0;
    hourly += vb::PrintForm(hourNumber);
    hourly += '\t';
    hourly += sunOn;
    for (const double value : {Qs, Qw, gRatio, Ts, Tw}) {
      hourly += '\t';
      three(hourly, value);
    }
    hourly += '\t';
    three(hourly, tRatio);
    hourly += "\r\n";
    s.I += I;
    s.wI += w * I;
    s.Qs += Qs;
    s.wQs += w * Qs;
    s.Qw += Qw;
    s.wQw += w * Qw;
    s.Ts += Ts;
    s.wTs += w * Ts;
    s.Tw += Tw;
    s.wTw += w * Tw;
    s.TwI += Tw * I;
    s.TwwI += Tw * w * I;
    s.TsI += Ts * I;
    s.TswI += Ts * w * I;
  }

  std::vector<MonthlyGT> table(1);
  for (std::size_t month = 1; month <= 12; ++month) {
    const Sums& s = sums[month];
    if (!(s.I > 0 && s.Qw > 0 && s.Tw > 0)) continue;
    table.resize(month + 1);
    MonthlyGT& m = table[month];
    m.GWindowMean = 100 * s.Qw / s.I;
    m.TWindowMean = 100 * s.Tw / s.I;
    m.GShadeMean = 100 * s.Qs / s.Qw;
    m.TShadeMean = 100 * s.Ts / s.Tw;
    m.GSystemMean = 100 * s.Qs / s.I;
    m.TSystemMean = 100 * s.Ts / s.I;
    // The weighted sums are not tested before a month is stored: a zero one
    // (every sunny hour without gain, say) gives 0, not a division by it.
    const auto ratio = [](double a, double b) { return b != 0 ? a / b : 0.0; };
    m.GShadeDim = 100 * ratio(s.wQs, s.wQw);
    m.TShadeDim = 100 * ratio(s.wTs, s.wTw);
    m.GSystemDim = 100 * ratio(s.wQs, s.wI);
    m.TSystemDim = 100 * ratio(s.wTs, s.wI);
    m.TWindowMeanI = s.TwI / s.I;
    m.TWindowMeanIDim = ratio(s.TwwI, s.wI);
    m.TSystemMeanI = s.TsI / s.I;
    m.TSystemMeanIDim = ratio(s.TswI, s.wI);
  }
  months = std::move(table);

  std::string error;
  if (!platform::writeFileAtomic(project / "temporar" / "HourlyG.txt", hourly, &error)) {
    setProblem(problem, error);
    return false;
  }
  if (rowCount < rows[Work].rows.size())
    setProblem(problem, "The results of a run case end after " + std::to_string(rowCount) + " hours.");
  return true;
}

// ---- Detailed calculation ---------------------------------------------------

namespace {

constexpr int kSurfTmpValues = 21;
using SurfTmpHour = std::array<double, kSurfTmpValues + 1>;  // values 1..21

constexpr int kRoomSurfaces = 14;  // the surfaces of the room the values 1..14 stand for
constexpr int kOutdoorValue = kRoomSurfaces + 3;  // after the air and operative temperatures
constexpr std::size_t kSurfTmpHead = 24;
constexpr int kPvPower = 19, kPvSolar = 20;

// The values of one hour after its three leading fields (the hour, the
// volume, the line number). The room's own `surfaces` temperatures come
// first; values 1..14 take the first of them (0 where the room has fewer)
// and values 15..21 the seven values after the last one, so that a room of
// another size still gives its air, operative and outdoor temperatures,
// speed, PV and intake air. The intake air is the air of the window's
// ventilated cavity; a window without one leaves that field blank, and the
// air then comes in at the outdoor temperature (value 17).
// Without `pv` the PV values 19 and 20 are passed over (they stay 0).
SurfTmpHour readSurfTmpLine(std::string_view line, int surfaces, bool pv) {
  RowCutter row(line);
  row.skip(3);
  SurfTmpHour values{};
  // Of the room's surfaces the results use the first ten, and of the seven
  // values after them all but the air temperature (value 15).
  constexpr int kUsedSurfaces = 10;
  for (int k = 1; k <= surfaces; ++k) {
    if (k <= kUsedSurfaces)
      values[static_cast<std::size_t>(k)] = row.next();
    else
      row.skip();
  }
  row.skip();
  for (int k = kRoomSurfaces + 2; k < kSurfTmpValues; ++k) {
    if (!pv && (k == kPvPower || k == kPvSolar))
      row.skip();
    else
      values[static_cast<std::size_t>(k)] = row.next();
  }
  values[kSurfTmpValues] = row.nextIsBlank() ? values[kOutdoorValue] : row.next();
  return values;
}

// The fields of a Vol_load.txt row the detailed calculation uses: all but
// the absorbed insolation and the second volume's temperature, and for the
// case without shading (no `outdoorTemperature`) neither the outdoor values
// nor the outer insolation; what is passed over stays 0.
VolLoadHour readEnergyFields(std::string_view line, double* outdoorTemperature, double* globalIrradiance) {
  RowCutter row(line);
  row.skip();  // the hour
  if (outdoorTemperature) {
    *outdoorTemperature = row.next();
    *globalIrradiance = row.next();
  } else {
    row.skip(2);
  }
  VolLoadHour hour;
  hour.Temperature = row.next();
  hour.Heating = row.next();
  hour.Cooling = row.next();
  if (outdoorTemperature)
    hour.OuterInsolation = row.next();
  else
    row.skip();
  hour.TransmittedInsolation = row.next();
  row.skip(2);  // the absorbed insolation, the second volume's temperature
  hour.Heating2 = row.next();
  hour.Cooling2 = row.next();
  return hour;
}

// A Surf_tmp.txt read as hours: the room's surface count from the last head
// line (the volume, a TAB, its count; 14 when it holds none) and one text
// per hour. From 24 surfaces on an hour takes two lines, the second with
// line number 2 in field 3; its values are joined to the first line's (the
// joined hours are the only rows copied out of the file).
struct SurfTmpRows {
  int surfaces = kRoomSurfaces;
  ResultRows lines;
  std::deque<std::string> joined;
};

std::optional<SurfTmpRows> surfTmpRows(const fs::path& file) {
  auto read = resultRows(file, 0);
  if (!read) return std::nullopt;
  SurfTmpRows hours;
  const std::vector<std::string_view>& lines = read->rows;
  if (lines.size() >= kSurfTmpHead) {
    const std::string last = TORVE1::Trim(lines[kSurfTmpHead - 1]);
    if (last.find('\t') != std::string::npos) {
      const double count = fieldValue(TORVE1::Trim(TORVE1::RightOf(last, "\t")));
      if (count >= 1 && count <= 99) hours.surfaces = static_cast<int>(count);
    }
  }
  std::vector<std::string_view> rows;
  for (std::size_t k = kSurfTmpHead; k < lines.size(); ++k) {
    RowCutter fields(lines[k]);
    fields.skip(2);
    const bool continued = fields.next() > 1;
    if (continued && !rows.empty()) {
      std::string_view tail = fields.rest();
      tail = tail.substr(0, tail.find_last_not_of(' ') + 1);
      std::string row(TORVE1::TrimView(rows.back()));
      if (!row.empty() && row.back() != '\t') row += '\t';
      row += tail;
      hours.joined.push_back(std::move(row));
      rows.back() = hours.joined.back();
    } else {
      rows.push_back(lines[k]);
    }
  }
  read->rows = std::move(rows);
  hours.lines = std::move(*read);
  return hours;
}

// The supply-air temperatures of the kind-21 line (values 3 and 4, fields
// 4 and 5) of the case's WSState.dat; -1 each without one.
std::pair<double, double> supplyTemperatures(const std::string& casePath) {
  std::pair<double, double> supply{-1.0, -1.0};
  if (casePath.empty()) return supply;
  const auto text = platform::readFile(WSState::FilePath(casePath));
  if (!text) return supply;
  for (const auto& raw : platform::splitLines(*text)) {
    const std::string line = TORVE1::Trim(raw);
    if (WSState::KindOf(line) != 21) continue;
    const auto fields = TORVE1::SplitFields(line, ',');
    supply = {fieldValue(TORVE1::Trim(TORVE1::FieldAt(fields, 3))),
              fieldValue(TORVE1::Trim(TORVE1::FieldAt(fields, 4)))};
  }
  return supply;
}

// Heat recovery of the supply air for one case and hour.
void recoverHeat(VolLoadHour& h, double intake, double supply, double k) {
  const double reference = supply > 0 ? supply : intake;
  if (h.Heating2 > 0 && intake < reference && h.Temperature > intake) {
    h.Heating2 -= (h.Temperature - intake) * k;
  } else if (h.Cooling2 < 0 && intake > reference && h.Temperature < intake) {
    h.Cooling2 -= (h.Temperature - intake) * k;
  } else {
    if (h.Heating > 0 && h.Temperature > reference) h.Heating -= (h.Temperature - reference) * k;
    if (h.Cooling < 0 && h.Temperature < reference) h.Cooling -= (h.Temperature - reference) * k;
  }
  h.Heating = std::max(h.Heating, 0.0);
  h.Heating2 = std::max(h.Heating2, 0.0);
  h.Cooling = std::min(h.Cooling, 0.0);
  h.Cooling2 = std::min(h.Cooling2, 0.0);
}

std::string dateText(std::chrono::sys_days day) {
  const std::chrono::year_month_day date(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// After each day: the day becomes a design day when its peak heating
// (column 1) or cooling (column 2) beats the stored one.
void updateDesignDays(EnergyProgramResults& r, std::chrono::sys_days day) {
  for (int column = 1; column <= 2; ++column) {
    double dayPeak = -1000, storedPeak = -1000;
    for (int hour = 1; hour <= 24; ++hour) {
      dayPeak = std::max(dayPeak, r.DayProfile[static_cast<std::size_t>(hour)][static_cast<std::size_t>(column)]);
      storedPeak = std::max(storedPeak, r.DesignDayPower[static_cast<std::size_t>(hour)][static_cast<std::size_t>(column)]);
    }
    if (!(dayPeak > storedPeak)) continue;
    r.DesignDayDates[static_cast<std::size_t>(column - 1)] = dateText(day);
    for (std::size_t hour = 1; hour <= 24; ++hour) {
      const auto& profile = r.DayProfile[hour];
      r.DesignDayTemp[hour][static_cast<std::size_t>(column)] = profile[0];
      r.DesignDaySolar[hour][static_cast<std::size_t>(column)] = profile[3];
      r.DesignDayPower[hour][static_cast<std::size_t>(column)] = profile[static_cast<std::size_t>(column)];
    }
  }
}

}  // namespace

bool ReadEnergyBalanceResults(const EnergyBalanceInput& input, std::vector<DailyResult>& daily,
                              std::vector<HourlyResult>& hourly, PeriodValues& period,
                              EnergyProgramResults& program, std::string* problem) {
  program.PreHeatEnergy = program.PreCoolEnergy = program.PVEnergy = program.PVSolarEnergy = 0;
  program.PreHeatMonthly = {};
  program.PVMonthly = {};
  const auto [daySupply, nightSupply] = supplyTemperatures(input.casePath);

  const fs::path project = input.projectPath;
  struct Source {
    const char* caseName;
    const char* file;
    std::size_t head;
  };
  // In the order the rows are read.
  static constexpr std::array<Source, 4> kSources = {{{"tnoshade", "vol_load.txt", 10},
                                                      {"temporar", "vol_load.txt", 10},
                                                      {"temporar", "Surf_tmp.txt", 24},
                                                      {"tnoshade", "Surf_tmp.txt", 24}}};
  enum { NoShadeLoad = 0, WorkLoad, WorkSurf, NoShadeSurf };
  // Each file is read once; its hours are views into its bytes.
  std::array<SurfTmpRows, 4> files;
  for (std::size_t s = 0; s < kSources.size(); ++s) {
    const fs::path file = project / kSources[s].caseName / kSources[s].file;
    std::optional<SurfTmpRows> read;
    if (s == WorkSurf || s == NoShadeSurf) {
      read = surfTmpRows(file);
    } else if (auto lines = resultRows(file, kSources[s].head)) {
      read.emplace();
      read->lines = std::move(*lines);
    }
    if (!read) {
      setProblem(problem, "The results " + file.string() + " are missing.");
      return false;
    }
    files[s] = std::move(*read);
  }
  auto rows = [&files](std::size_t s) -> const std::vector<std::string_view>& { return files[s].lines.rows; };
  const fs::path siteFile = project / "temporar" / "Site.inp";
  const auto site = siteNumbers(siteFile, 3);
  if (!site) {
    setProblem(problem, "The site file " + siteFile.string() + " is missing.");
    return false;
  }
  using namespace std::chrono;
  const year_month_day start{year{(*site)[0]}, month{static_cast<unsigned>((*site)[1])},
                             day{static_cast<unsigned>((*site)[2])}};
  if (!start.ok()) {
    setProblem(problem, siteFile.string() + ": lines 6 to 8 are not a date.");
    return false;
  }
  sys_time<hours> clock = sys_days(start) - hours(1);

  for (std::size_t hour = 1; hour <= 24; ++hour) {
    program.DayProfile[hour] = {};
    for (std::size_t column = 1; column <= 2; ++column) {
      program.DesignDayPower[hour][column] = -1000;
      program.DesignDayTemp[hour][column] = 0;
      program.DesignDaySolar[hour][column] = 0;
    }
  }
  program.DesignDayDates = {};

  std::size_t rowCount = rows(WorkLoad).size();
  for (std::size_t s = 0; s < files.size(); ++s) rowCount = std::min(rowCount, rows(s).size());

  period = PeriodValues{};
  period.MaxHeatWithShade = period.MaxCoolWithShade = period.MaxHeatNoShade = period.MaxCoolNoShade = -1000;
  daily.assign(rowCount > 0 ? 2 : 1, DailyResult{});
  hourly.assign(1, HourlyResult{});
  double airChanges = 0, supply = 0;
  double solarNoShade = 0, solarWithShade = 0;

  for (std::size_t n = 1; n <= rowCount; ++n) {
    const std::size_t at = n - 1;
    double outdoor = 0, global = 0;
    VolLoadHour without = readEnergyFields(rows(NoShadeLoad)[at], nullptr, nullptr);
    VolLoadHour with = readEnergyFields(rows(WorkLoad)[at], &outdoor, &global);
    const SurfTmpHour surfWith = readSurfTmpLine(rows(WorkSurf)[at], files[WorkSurf].surfaces, true);
    const SurfTmpHour surfWithout = readSurfTmpLine(rows(NoShadeSurf)[at], files[NoShadeSurf].surfaces, false);
    clock += hours(1);

    const sys_days today = floor<days>(clock);
    const int h = static_cast<int>((clock - today).count());
    const weekday wd{today};
    const bool weekend = wd == Saturday || wd == Sunday;
    if (weekend || (0 <= h && h <= input.dayStart - 1) || (input.dayEnd <= h && h <= 24)) {
      airChanges = input.nightAirChanges;
      supply = nightSupply;
    } else if (input.dayStart <= h && h <= input.dayEnd - 1) {
      airChanges = input.dayAirChanges;
      supply = daySupply;
    }
    if (input.efficiency > 0) {
      const double k = airChanges * input.volume * 0.33 * input.efficiency;
      recoverHeat(with, surfWith[21], supply, k);
      recoverHeat(without, surfWithout[21], supply, k);
    }

    const std::size_t hourOfDay = n % 24 == 0 ? 24 : n % 24;
    program.DayProfile[hourOfDay] = {outdoor, with.Heating, std::fabs(with.Cooling), with.TransmittedInsolation};

    const auto calendarMonth = static_cast<unsigned>(year_month_day(today).month());
    program.PreHeatEnergy += with.Heating2;
    program.PreCoolEnergy += with.Cooling2;
    program.PreHeatMonthly[calendarMonth][1] += with.Heating2;
    program.PreHeatMonthly[calendarMonth][2] += std::fabs(with.Cooling2);
    program.PVEnergy += surfWith[19];
    program.PVSolarEnergy += surfWith[20];
    program.PVMonthly[calendarMonth] += surfWith[19];

    HourlyResult record;
    using F = HourlyResult;
    record[F::CoolWithShade] = std::fabs(with.Cooling);
    record[F::HeatWithShade] = with.Heating;
    record[F::CoolNoShade] = std::fabs(without.Cooling);
    record[F::HeatNoShade] = without.Heating;
    record[F::TempWithShade] = with.Temperature;
    record[F::TempNoShade] = without.Temperature;
    record[F::TempWithShadeSorted] = record[F::TempWithShade];
    record[F::TempNoShadeSorted] = record[F::TempNoShade];
    record[F::CoolWithShadeSorted] = record[F::CoolWithShade];
    record[F::HeatWithShadeSorted] = record[F::HeatWithShade];
    record[F::CoolNoShadeSorted] = record[F::CoolNoShade];
    record[F::HeatNoShadeSorted] = record[F::HeatNoShade];
    record[F::OutdoorTemp] = outdoor;
    record[F::GlobalSolar] = global;
    record[F::SolarInNoShade] = without.TransmittedInsolation;
    record[F::SolarInWithShade] = with.TransmittedInsolation;
    record[F::OpTempWithShade] = surfWith[16];
    record[F::OpTempNoShade] = surfWithout[16];
    record[F::OpTempWithShadeSorted] = record[F::OpTempWithShade];
    record[F::OpTempNoShadeSorted] = record[F::OpTempNoShade];
    // Floor, Ceiling, LeftW, RightW, OWdown, OWup, OWleft, OWright, Window, Back.
    static constexpr std::array<std::size_t, 10> kSurfaceValue = {1, 2, 3, 4, 5, 8, 6, 7, 9, 10};
    for (int k = 1; k <= 10; ++k) {
      record[18 + 2 * k] = surfWith[kSurfaceValue[static_cast<std::size_t>(k - 1)]];
      record[19 + 2 * k] = surfWithout[kSurfaceValue[static_cast<std::size_t>(k - 1)]];
    }
    record[F::AirSpeedWithShade] = surfWith[18];
    record[F::AirSpeedNoShade] = surfWithout[18];
    record[F::PVPower] = surfWith[19];
    hourly.push_back(record);

    DailyResult& today_ = daily.back();
    period.CoolEnergyWithShade += record[F::CoolWithShade];
    period.HeatEnergyWithShade += record[F::HeatWithShade];
    period.CoolEnergyNoShade += record[F::CoolNoShade];
    period.HeatEnergyNoShade += record[F::HeatNoShade];
    today_[DailyResult::CoolWithShadeDay] += record[F::CoolWithShade];
    today_[DailyResult::HeatWithShadeDay] += record[F::HeatWithShade];
    today_[DailyResult::CoolNoShadeDay] += record[F::CoolNoShade];
    today_[DailyResult::HeatNoShadeDay] += record[F::HeatNoShade];
    period.MaxHeatWithShade = std::max(period.MaxHeatWithShade, record[F::HeatWithShade]);
    period.MaxCoolWithShade = std::max(period.MaxCoolWithShade, record[F::CoolWithShade]);
    period.MaxHeatNoShade = std::max(period.MaxHeatNoShade, record[F::HeatNoShade]);
    period.MaxCoolNoShade = std::max(period.MaxCoolNoShade, record[F::CoolNoShade]);
    if (with.OuterInsolation > -1) {
      solarNoShade += without.TransmittedInsolation;
      solarWithShade += with.TransmittedInsolation;
    }

    if (n % 24 == 0 || n == rowCount) {
      today_[DailyResult::SolarInNoShadeDay] = solarNoShade;
      today_[DailyResult::SolarInWithShadeDay] = solarWithShade;
      updateDesignDays(program, today);
      solarNoShade = solarWithShade = 0;
      if (n < rowCount) daily.emplace_back();
    }
  }

  for (std::size_t m = 1; m <= 12; ++m) {
    program.PreHeatMonthly[m][1] /= 1000;
    program.PreHeatMonthly[m][2] /= 1000;
    program.PVMonthly[m] /= 1000;
  }
  for (int field : {HourlyResult::TempNoShadeSorted, HourlyResult::TempWithShadeSorted,
                    HourlyResult::HeatNoShadeSorted, HourlyResult::CoolNoShadeSorted,
                    HourlyResult::HeatWithShadeSorted, HourlyResult::CoolWithShadeSorted,
                    HourlyResult::OpTempWithShadeSorted, HourlyResult::OpTempNoShadeSorted}) {
    std::vector<double> column;
    column.reserve(hourly.size());
    for (std::size_t n = 1; n < hourly.size(); ++n) column.push_back(hourly[n][field]);
    std::sort(column.begin(), column.end());
    for (std::size_t n = 1; n < hourly.size(); ++n) hourly[n][field] = column[n - 1];
  }
  if (rowCount < rows(WorkLoad).size())
    setProblem(problem, "The results of a run case end after " + std::to_string(rowCount) + " hours.");
  return true;
}

}  // namespace Shade
