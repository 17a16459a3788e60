// The VUNA frame: start-up and run status, the inputs (DAT3.DAT, 7.dat, the
// window library, the shading devices of a product run), the windows
// registered with the window model, the period check, the loop over the
// months, quarters and hours of the period, and the comfort section.
#include "state.h"

#include "enginelib/blind_window.h"
#include "enginelib/calendar.h"
#include "enginelib/checked_int.h"
#include "enginelib/comfort_base.h"
#include "enginelib/runservices.h"
#include "enginelib/shading_control.h"
#include "enginelib/window_library.h"


namespace vuna {

using enginelib::EngineRun;
using fortio::ListWriter;
using fortio::RecordWriter;
using namespace vuna::detail;

namespace {

std::size_t ix(int k) { return static_cast<std::size_t>(k); }

// The threads that find the sunlit areas of a day's hours, at most.
constexpr unsigned kAreaThreads = 4;

int free_unit_or_stop(EngineRun& run, std::string_view what) {
  const auto unit = run.units.freeUnit();
  if (!unit) enginelib::stop(" Vuna: no free file unit for " + std::string(what));
  return *unit;
}

void comfort_line(EngineRun& run, std::string_view record) { run.units.writeRecord(kComfortUnit, record); }

constexpr std::array<const char*, 6> kDateNames{"start year", "start month", "start day",
                                                "end year",   "end month",   "end day"};

// Lines 1 to 9 of DAT3.DAT: title, rotation, site, the six dates.
struct SiteInput {
  Site site;
  std::array<float, 6> dates{};  // start year, month, day, end year, month, day as read
  std::array<int, 6> wholeDates{};  // their whole parts
};

SiteInput read_site(EngineRun& run) {
  auto& units = run.units;
  SiteInput in;
  // The site form's ranges; a day must lie in its month for the calendar.
  auto angle = [&](float value, double limit, const char* what) {
    return enginelib::real_in_range(value, -limit, limit, enginelib::line_of(units, kSiteUnit) + ": " + what);
  };
  units.readFields(kSiteUnit).readText(10);
  in.site.rotationDeg = angle(units.readFields(kSiteUnit).readReal(10, 3), 360.0, "rotation");
  {
    auto f = units.readFields(kSiteUnit);
    in.site.latitudeDeg = angle(f.readReal(10, 3), 90.0, "latitude");
    in.site.longitudeDeg = angle(f.readReal(10, 3), 180.0, "longitude");
    in.site.meridianDeg = angle(f.readReal(10, 3), 180.0, "time meridian");
  }
  for (std::size_t k = 0; k < in.dates.size(); ++k) {
    in.dates[k] = units.readFields(kSiteUnit).readReal(10, 3);
    const std::string what = enginelib::line_of(units, kSiteUnit) + ": period " + kDateNames[k];
    const int whole = enginelib::to_int(in.dates[k], what);
    constexpr enginelib::DatePart kParts[] = {enginelib::DatePart::Year, enginelib::DatePart::Month,
                                              enginelib::DatePart::Day};
    const std::size_t first = k - k % 3;  // the year of this date
    in.wholeDates[k] = enginelib::checked_date_part(whole, kParts[k % 3], in.wholeDates[first],
                                                    in.wholeDates[first + 1], what);
  }
  return in;
}

// One month of the curtain schedule: a flag, and after a flag other than 0
// or 1 the 24 hourly values.
enginelib::CurtainSchedule read_curtain_month(EngineRun& run) {
  enginelib::CurtainSchedule c;
  float flag = 0.0f;
  {
    auto r = run.units.list(kSiteUnit);
    flag = r.readReal();
  }
  const int whole = enginelib::to_int(flag, enginelib::line_of(run.units, kSiteUnit) + ": curtain flag");
  if (whole == 0 || whole == 1) {
    c.values = {flag};
    return c;
  }
  c.values.assign(ix(kHours), 0.0f);
  auto r = run.units.list(kSiteUnit);
  for (float& v : c.values) v = r.readReal();
  return c;
}

// Registers every window of the case with the window model and gives it the
// case's switchable pane or between-pane or interior device.
void register_windows(EngineRun& run, State& st) {
  const auto& walls = st.geometry.body.walls;
  st.registered.assign(walls.size(), false);
  const auto& b = st.windowState;
  st.deviceKind = b.device_layer_index > 0 ? b.device_layer_model : 0;
  // 7.dat's record of wall 1: after the title, NS, three records per side,
  // NV and a grid record per side.
  int record = 4 * st.sides() + 4;
  for (int w = 1; w <= st.walls(); ++w, ++record) {
    const auto& wall = walls[ix(w - 1)];
    const int imat = wall.imat;
    const int wallRecord = record;
    if (enginelib::wall_window_has_optics(imat)) ++record;
    if (!(imat >= 2 && imat <= 4) && imat != 6) continue;
    if (wall.iwitp < 1 || wall.iwitp > st.tables->window_type_count)
      enginelib::stop(" " + run.units.fileOf(kGeometryUnit).string() + ", record " + std::to_string(wallRecord) +
                      ": wall " + std::to_string(w) + " is a window of type " + std::to_string(wall.iwitp) +
                      ", the window library holds types 1 to " + std::to_string(st.tables->window_type_count));
    enginelib::register_window(st.registry, *st.tables, w, wall.iwitp, wall.height, wall.width, wall.tilt);
    st.registered[ix(w - 1)] = true;
    if (enginelib::smart_window_active(st.registry)) {
      enginelib::smart_window_states(run, st.registry, *st.tables, w);
    } else if (st.deviceKind == 1) {
      enginelib::add_venetian_layer(run, st.registry, *st.tables, w, b.device_layer_index, b.slat_geometry_in,
                                    b.slat_values_in, b.slat_longwave_in,
                                    enginelib::venetian_blind_model(run, *st.tables, *st.blinds));
    } else if (st.deviceKind == 2) {
      enginelib::add_device_layer(run, st.registry, *st.tables, w, b.device_layer_index, b.device_layer_gap_mm, 0,
                                  b.layer_angle_table, b.layer_diffuse, b.layer_longwave);
    }
  }
}

// The shading module's device code of every side of 7.dat: 0 for a side
// that is no device side, else the device's window reference.
void device_codes(EngineRun& run, State& st) {
  const int n = st.sides();
  st.deviceCode.assign(ix(n), 0);
  if (!run.product_mode) return;
  const auto& g = *st.shading;
  if (g.side_count != n) {
    enginelib::stop(" " + run.units.fileOf(kGeometryUnit).string() + ", record 2: NS = " + std::to_string(n) +
                    ", but DAT1.DAT gives the shading module " + std::to_string(g.side_count) +
                    " sides: 7.dat does not belong to this case's geometry");
  }
  for (int s = 1; s <= n; ++s) {
    const auto& side = g.sides[ix(s)];
    if (enginelib::is_device_side(side)) st.deviceCode[ix(s - 1)] = side.window_ref;
  }
}

void prepare_day_tables(State& st) {
  const int n = st.sides();
  st.out = enginelib::InsolationDayGroup::zeros(static_cast<int>(st.kept.size()), n);
  st.cosi.assign(ix(n), {});
  st.ton.assign(ix(st.walls()), 0.0f);
  st.toff.assign(ix(st.walls()), 0.0f);
  st.areas.emplace(st.geometry.body.sides);
}

}  // namespace

namespace detail {

StateData::StateData()
    : tables(enginelib::make_glazing_tables()),
      blinds(std::make_unique<enginelib::BlindLayerTables>()),
      shading(std::make_unique<enginelib::ShadingGeometry>()) {}

void daily_summary(EngineRun& run, State& st, int quarterCounter) {
  auto& out = st.out;
  const int n = st.sides();
  if (quarterCounter == 1) {
    std::vector<std::array<float, kHours>> esun(ix(n));
    for (int s = 0; s < n; ++s) esun[ix(s)] = out.sides[ix(s)].esun;
    run.units.writeRecords(enginelib::kListingUnit, insolation_tables(st.geometry.body.sides, esun, st.volumes));
  }
  if (st.withoutSun)
    for (auto& side : out.sides) {
      side.esun.fill(0.0f);
      side.esuno.fill(0.0f);
    }
  for (std::size_t k = 0; k < st.kept.size(); ++k) {
    out.kept[k] = out.sides[ix(st.kept[k] - 1)];
    out.keptCosine[k] = st.cosi[ix(st.kept[k] - 1)];
  }
  for (auto& o : out.optics) o.cosdev = st.cosdev;
  enginelib::write_insolation_day_group(run.units, kInsolationUnit, out);
}

}  // namespace detail

bool period_accepted(const PeriodDates& p) {
  if (p.startYear == p.endYear)
    return p.startMonth < p.endMonth || (p.startMonth == p.endMonth && p.startDay <= p.endDay);
  return p.endYear == p.startYear + 1 && p.endMonth < p.startMonth;
}

std::vector<std::string> period_error_lines(const PeriodDates& p) {
  std::vector<std::string> lines;
  lines.push_back((ListWriter() << " ").record());
  lines.push_back((ListWriter() << "***** Error message ( AK/Una ):").record());
  lines.push_back((ListWriter() << "      Interval for period of simulation not correct").record());
  lines.push_back((ListWriter() << "      Check Start - End dates.").record());
  RecordWriter w;
  w.x(6).i(p.startYear, 4).lit("/").i(p.startMonth, 3).lit("/").i(p.startDay, 3).lit("-");
  w.i(p.endYear, 4).lit("/").i(p.endMonth, 3).lit("/").i(p.endDay, 3);
  lines.push_back(w.records().front());
  lines.push_back((ListWriter() << " ").record());
  return lines;
}

namespace {

// The steps of a run, in its order; vuna_body runs them one after the other,
// InputPass one by one.

// 7.dat, 9.DAT, DAT3.DAT and the listing.
void open_input_units(EngineRun& run) {
  using namespace enginelib;
  using fortio::Access;
  using fortio::Form;
  using fortio::Status;
  auto& units = run.units;
  units.open(kGeometryUnit, work_file_path(run, illumination::kSideGeometryFileName), Status::Unknown,
             Access::Sequential, Form::Unformatted);
  units.open(kInsolationUnit, work_file_path(run, "9.DAT"), Status::Unknown, Access::Sequential, Form::Unformatted);
  units.open(kSiteUnit, work_file_path(run, "dat3.dat"), Status::Unknown);
  units.open(kListingUnit, work_file_path(run, kListingName), Status::Unknown);
}

// 2-6. The window-and-shading state (1, the run status, is run_vuna's), the
// files, the product check, the comfort volume and the start of the comfort
// section.
void start_input(EngineRun& run, State& st) {
  using namespace enginelib;
  using fortio::Access;
  using fortio::Form;
  using fortio::Status;
  st.windowState = read_wsstate(run);

  open_input_units(run);
  corvane_check(run, work_folder(run));

  st.comfortVolume = read_dat4_header(run, free_unit_or_stop(run, "DAT4.DAT"));
  st.withoutSun = read_dat4_without_sun(run, free_unit_or_stop(run, "DAT4.DAT"));
  seek_kmfrtbas_section(run, kComfortUnit, kmfrtbas::kVezEnd, 0);
  comfort_line(run, kmfrtbas::kVunaStart);
  comfort_line(run, (ListWriter() << st.comfortVolume).record());
}

// 7-8. The window library (unless the run was lent tables read before) and,
// in a product run, the shading devices.
void read_library_and_devices(EngineRun& run, State& st, bool readLibrary) {
  using namespace enginelib;
  if (readLibrary)
    read_window_library(run, *st.tables, st.registry, free_unit_or_stop(run, "the window library"),
                        case_file_path(run, "wndw.lib", 2));
  if (run.product_mode) {
    ShadingInputs inputs;
    inputs.window_state = &st.windowState;
    inputs.tables = st.tables.get();
    inputs.blinds = st.blinds.get();
    read_surfdata(run, *st.shading, inputs, kListingUnit, work_folder(run));
  }
}

// 9. 7.dat, the banner.
void read_geometry(EngineRun& run, State& st) {
  st.geometry = enginelib::read_side_geometry_file(run.units, kGeometryUnit);
  enginelib::program_banner(run, kProgramName, kVersion, st.geometry.title);
  run.units.writeRecords(enginelib::kListingUnit,
                         RecordWriter().slash().x(4).lit("Solar angles calculated ").i(kQuartersPerMonth, 2)
                             .lit(" times per month").records());
}

// DAT3.DAT and the period check.
void read_site_and_period(EngineRun& run, State& st) {
  const SiteInput site = read_site(run);
  st.site = site.site;
  comfort_line(run, fortio::formatF(st.site.rotationDeg, 10, 3));
  {
    ListWriter dates;
    for (float d : site.dates) dates << d;
    comfort_line(run, dates.record());
  }
  st.siteDates = site.dates;
  const auto& w = site.wholeDates;
  st.period = PeriodDates{w[0], w[1], w[2], w[3], w[4], w[5]};
  if (!period_accepted(st.period)) {
    std::string message = " " + run.units.fileOf(kSiteUnit).string() + " lines 4 to 9: the period's dates";
    for (const auto& line : period_error_lines(st.period)) message += "\n" + line;
    enginelib::stop(message);
  }
}

// The walls: windows registered, the curtain schedule switched on.
void set_up_walls(EngineRun& run, State& st) {
  register_windows(run, st);
  device_codes(run, st);
  int curtains = 0;
  for (const auto& w : st.geometry.body.walls) curtains += w.ibead;
  st.readCurtains = curtains >= 1;
  st.volumes = volume_sizes(st.geometry.body.sides, st.geometry.body.nv);
  st.kept = kept_sides(st.geometry.body);
  prepare_day_tables(st);
}

// Main loop.
void month_loop(EngineRun& run, State& st, bool sunAndAreas) {
  using namespace enginelib;
  auto& units = run.units;
  const auto& d = st.siteDates;
  const PeriodDates& period = st.period;
  run.listing("");
  PeriodRecord record;
  record.firstYear = period.startYear;
  record.firstMonth = period.startMonth;
  record.firstDay = period.startDay;
  record.lastYear = period.endYear;
  record.lastMonth = period.endMonth;
  record.lastDay = period.endDay;
  const DayIntervalTable months = period_months(kDaysPerMonth, record, kQuartersPerMonth);
  InsolationPeriod head;
  head.startYear = d[0];
  head.startMonth = period.startMonth;
  head.startDay = d[2];
  head.endYear = d[3];
  head.endMonth = period.endMonth;
  head.endDay = d[5];
  head.monthCount = months.rows();
  write_insolation_period(units, kInsolationUnit, head);

  st.curtain = CurtainSchedule{};
  // The crew finds the sunlit areas; a pass without them needs none.
  if (sunAndAreas) st.crew = std::make_unique<enginelib::WorkCrew>(kAreaThreads);
  for (int m = 1; m <= months.rows(); ++m) {
    if (st.readCurtains) st.curtain = read_curtain_month(run);
    write_insolation_curtain(units, kInsolationUnit, st.curtain);
    int quarterCounter = 0;
    for (int j = 1; j <= kQuartersPerMonth; ++j) {
      int status = 0;
      if (!period_overlaps(months, record, m, j, status)) continue;
      ++quarterCounter;
      const int dayOfYear = table_day_of_year(months, m, j);
      const int month = dateOfDayNumber(months.at(m, j).first).month;
      comfort_line(run, (ListWriter() << month << static_cast<float>(dayOfYear)).record());
      if (quarterCounter == 1) {
        RecordWriter w;
        w.lit(" ").slash().slash().x(3).lit(" SIMULATION MONTH").i(month, 3).lit("  JULIAN DAY=");
        w.f(static_cast<float>(dayOfYear), 5, 0).slash();
        units.writeRecords(kListingUnit, w.records());
      }
      if (!sunAndAreas) continue;
      day_setup(st, dayOfYear);
      for (int h = 1; h <= kHours; ++h) sun_hour(run, st, h);
      // Without sun VAK multiplies every sunlit area by no irradiance: they
      // are found only for the listing's tables of the month's first day.
      if (!st.withoutSun || quarterCounter == 1) day_areas(st);
      else st.pending.clear();
      daily_summary(run, st, quarterCounter);
    }
  }

  comfort_line(run, kmfrtbas::kVunaEnd);
  if (sunAndAreas) units.close(kComfortUnit);
}

// A library read before is lent to the run and taken back at its end.
struct Lent {
  std::unique_ptr<enginelib::GlazingTables>* library;
  enginelib::UncopiedPtr<enginelib::GlazingTables>& tables;
  Lent(std::unique_ptr<enginelib::GlazingTables>* l, enginelib::UncopiedPtr<enginelib::GlazingTables>& t)
      : library(l), tables(t) {
    if (library) tables.swap(*library);
  }
  ~Lent() {
    if (library) tables.swap(*library);
  }
  Lent(const Lent&) = delete;
  Lent& operator=(const Lent&) = delete;
};

void vuna_body(EngineRun& run, bool sunAndAreas, std::unique_ptr<enginelib::GlazingTables>* library) {
  State st;
  start_input(run, st);
  const Lent lent(library, st.tables);
  read_library_and_devices(run, st, library == nullptr);
  read_geometry(run, st);
  read_site_and_period(run, st);
  set_up_walls(run, st);
  month_loop(run, st, sunAndAreas);
}

}  // namespace

void run_vuna(EngineRun& run) {
  if (!enginelib::startEngine(run)) enginelib::stop("", enginelib::kNotRunStatus);
  vuna_body(run, true, nullptr);
  enginelib::finishEngine(run);
}

void read_vuna_input(EngineRun& run, std::unique_ptr<enginelib::GlazingTables>* library) {
  vuna_body(run, false, library);
}

InputPass::InputPass() : st_(std::make_unique<State>()) {}
InputPass::~InputPass() = default;
InputPass::InputPass(const InputPass& o) : st_(std::make_unique<State>(*o.st_)) {}
InputPass& InputPass::operator=(const InputPass& o) {
  if (this != &o) *st_ = *o.st_;
  return *this;
}
void InputPass::lend(std::unique_ptr<enginelib::GlazingTables>& tables) { st_->tables.swap(tables); }
void InputPass::start(EngineRun& run) { start_input(run, *st_); }
void InputPass::continueOn(EngineRun& run) {
  open_input_units(run);
  run.units.open(kComfortUnit, "", fortio::Status::Scratch);
}
void InputPass::readLibraryAndDevices(EngineRun& run, bool readLibrary) {
  read_library_and_devices(run, *st_, readLibrary);
}
void InputPass::readGeometry(EngineRun& run) { read_geometry(run, *st_); }
void InputPass::readSite(EngineRun& run) { read_site_and_period(run, *st_); }
void InputPass::setUpWalls(EngineRun& run) { set_up_walls(run, *st_); }
void InputPass::readMonths(EngineRun& run) { month_loop(run, *st_, false); }

}  // namespace vuna
