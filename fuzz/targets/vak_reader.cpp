// One file of a case read by VAK as its run reads it, without the
// simulation: the prepared case gets the fuzz bytes in place of the file
// (FUZZ_FILE, relative to the case tree's root), then VAK's reading steps
// run in the order of vak_body: the window state and control schedule, the
// header and records of dat4.dat, the window library, the climate file, the
// room set-up from 6.DAT and 8.DAT with the HVAC calendar, the per-volume
// input, and the calendar's reads (the period, curtains and day groups of
// 9.DAT, the day schedules and the climate records of every day). The
// shading geometry, the hourly balance and the files VAK writes are left
// out (held in memory on scratch units; the surface-temperature files the
// room set-up begins are dropped with every other unit at the end). The
// window library is read once (libraryTables).
//
// Documented ends: a stop and a fortio::Error (engine_support.h).
#include "engine_support.h"
#include "enginelib/calendar.h"
#include "enginelib/climate.h"
#include "enginelib/control_schedule.h"
#include "enginelib/fortio.h"
#include "enginelib/insolation_file.h"
#include "enginelib/runservices.h"
#include "enginelib/wall_network_file.h"
#include "enginelib/window_library.h"
#include "enginelib/window_registry.h"
#include "enginelib/window_state.h"
#include "vak/vak.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using enginelib::EngineRun;

void openIntermediate(EngineRun& run, int unit, const char* name) {
  run.units.open(unit, enginelib::work_file_path(run, name), fortio::Status::Old, fortio::Access::Sequential,
                 fortio::Form::Unformatted);
}

// The window library of the prepared case, read once: no VAK target fuzzes
// it, and reading it (the optics of every window type) would cost most of
// each input. Each input's model borrows the tables; the registered
// window's slot they keep from the input before is written anew when the
// input registers its window.
std::unique_ptr<enginelib::GlazingTables>& libraryTables(EngineRun& run) {
  static std::unique_ptr<enginelib::GlazingTables> tables = [&] {
    auto t = enginelib::make_glazing_tables();
    enginelib::WindowRegistry registry;
    enginelib::read_window_library(run, *t, registry, vak::kScratchUnit, enginelib::case_file_path(run, "wndw.lib", 2));
    return t;
  }();
  return tables;
}

struct Borrowed {
  std::unique_ptr<enginelib::GlazingTables>& from;
  std::unique_ptr<enginelib::GlazingTables>& to;
  Borrowed(std::unique_ptr<enginelib::GlazingTables>& a, std::unique_ptr<enginelib::GlazingTables>& b) : from(a), to(b) {
    from.swap(to);
  }
  ~Borrowed() { from.swap(to); }
};

void readCase(EngineRun& run) {
  auto model = std::make_unique<vak::Model>();
  vak::Model& m = *model;
  const Borrowed borrowed(libraryTables(run), m.tables);
  auto& units = run.units;
  m.windowState = enginelib::read_wsstate(run);
  if (m.windowState.shading_control_mode == 2) m.controlRead = enginelib::read_control(run, m.control);

  openIntermediate(run, vak::kExchangeUnit, "6.DAT");
  openIntermediate(run, vak::kWallUnit, "8.DAT");
  openIntermediate(run, vak::kInsolationUnit, "9.DAT");
  units.open(vak::kVolLoadUnit, "", fortio::Status::Scratch);
  units.open(vak::kKmfrtbasUnit, "", fortio::Status::Scratch);
  m.settings.comfortVolume = enginelib::read_dat4_header(run, vak::kScratchUnit);
  units.open(vak::kDat4Unit, enginelib::work_file_path(run, "dat4.dat"), fortio::Status::Old);
  units.open(enginelib::kListingUnit, "", fortio::Status::Scratch);
  vak::read_record1(run, m);

  if (enginelib::open_climate_file(run, vak::kClimateUnit) != 0) return;
  m.title = enginelib::read_wall_file_title(units, vak::kWallUnit);
  vak::read_identifier(run, m);
  enginelib::read_dat3_site(run, vak::kScratchUnit);
  vak::read_records4to6(run, m);
  vak::read_record7(run, m);
  vak::read_output_selection(run, m);
  vak::room_setup(run, m);
  for (int s = 1; s <= m.ns; ++s) vak::side(m, s).fullSide = s;
  vak::number_nodes(run, m);
  for (int v = 1; v <= m.nv; ++v) vak::read_volume_input(run, m, v);

  // The calendar loop's reads.
  m.period = enginelib::read_insolation_period(units, vak::kInsolationUnit);
  enginelib::PeriodRecord period = enginelib::insolation_period_record(m.period);
  if (enginelib::seek_climate_date(run, vak::kClimateUnit, period.firstYear, period.firstMonth, period.firstDay) != 0)
    return;
  m.startDate = {period.firstYear, period.firstMonth, period.firstDay};
  const auto table = enginelib::period_months(enginelib::kDaysPerMonth, period, enginelib::kInsolationQuarters);
  m.dayOffset = 0;
  for (int i = 1; i <= table.rows(); ++i) {
    m.curtain = enginelib::read_insolation_curtain(units, vak::kInsolationUnit);
    for (int j = 1; j <= enginelib::kInsolationQuarters; ++j) {
      int status = 0;
      if (!enginelib::period_overlaps(table, period, i, j, status)) continue;
      const auto& iv = table.at(i, j);
      const int days = std::min(iv.last, period.lastDayNumber) - std::max(iv.first, period.firstDayNumber) + 1;
      enginelib::read_insolation_day_group(units, vak::kInsolationUnit, m.ns, m.day);
      for (int k = 1; k <= days; ++k) {
        ++m.dayOffset;
        vak::prepare_day(run, m);
        vak::read_climate_day(run, m);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::caseTargetSetUp();
  return 0;
}

// The pass writes no file of the case, so the tree need not be put back:
// only the fuzzed file changes between inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto run = fuzz::caseInput(FUZZ_FILE, fuzz::bytes(data, size), "Vak", false);
  fuzz::readPass(*run, readCase);
  return 0;
}
