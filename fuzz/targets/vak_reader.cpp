// One file of a case read by VAK as its run reads it, without the
// simulation: the prepared case gets the fuzz bytes in place of the file
// (FUZZ_FILE, relative to the case tree's root), and VAK's reading steps
// run in the order of vak_body, grouped in stages:
//   0  the window state and control schedule;
//   1  the header and record 1 of dat4.dat;
//   2  the climate file's name, 8.DAT's title, DAT3.DAT's site and the
//      general settings of dat4.dat;
//   3  the room set-up from 6.DAT and 8.DAT with the HVAC calendar of
//      dat4.dat (vak::read_room_input), the node numbers and the
//      per-volume input;
//   4  the calendar's reads: the period, curtains and day groups of 9.DAT
//      (FUZZ_DAY_GROUPS) and the climate records of every day
//      (FUZZ_CLIMATE_DAYS).
// Only the stages FUZZ_FROM..FUZZ_TO, those that read the fuzzed file, run
// per input; LLVMFuzzerInitialize runs the stages before them once on the
// prepared case and keeps the model, which each input copies into a
// persistent one (a run from stage 3 finds dat4.dat and 8.DAT positioned
// where stage 2 leaves them). Left out: the shading geometry, the hourly balance, the
// files VAK writes and the day schedules. The window library is read once
// and lent to the model.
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
#include <filesystem>
#include <memory>
#include <stdexcept>

#ifndef FUZZ_DAY_GROUPS
#define FUZZ_DAY_GROUPS 0
#endif
#ifndef FUZZ_CLIMATE_DAYS
#define FUZZ_CLIMATE_DAYS 0
#endif

namespace {

using enginelib::EngineRun;

void openIntermediate(EngineRun& run, int unit, const char* name) {
  run.units.open(unit, enginelib::work_file_path(run, name), fortio::Status::Old, fortio::Access::Sequential,
                 fortio::Form::Unformatted);
}

// The window library of the prepared case, read once: no VAK target fuzzes
// it, and reading it (the optics of every window type) would cost most of
// each input. The model borrows the tables; the registered window's slot
// they keep from the input before is written anew when the input registers
// its window.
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
  vak::Model& to;
  Borrowed(std::unique_ptr<enginelib::GlazingTables>& a, vak::Model& m) : from(a), to(m) { to.tables.swap(from); }
  ~Borrowed() { to.tables.swap(from); }
};

// The climate file the prepared case names (stage 2 finds it), and the
// records of dat4.dat that stages 1 and 2 read.
std::filesystem::path climatePath;
long dat4Records = 0;

// The units the stages from..to read and write, opened as vak_body opens
// them (what they write is held in memory on scratch units and dropped).
void openUnits(EngineRun& run, int from, int to) {
  auto& units = run.units;
  const auto runs = [&](int stage) { return from <= stage && stage <= to; };
  units.open(enginelib::kListingUnit, "", fortio::Status::Scratch);
  if (runs(3)) openIntermediate(run, vak::kExchangeUnit, "6.DAT");
  if (runs(2) || runs(3)) openIntermediate(run, vak::kWallUnit, "8.DAT");
  if (runs(4)) openIntermediate(run, vak::kInsolationUnit, "9.DAT");
  if (runs(3)) {
    units.open(vak::kVolLoadUnit, "", fortio::Status::Scratch);
    units.open(vak::kKmfrtbasUnit, "", fortio::Status::Scratch);
  }
  // Stages 1 and 2 open dat4.dat and the climate file; a later stage finds
  // dat4.dat past the records they read and the climate file at its start.
  if (from == 3) {
    units.open(vak::kDat4Unit, enginelib::work_file_path(run, "dat4.dat"), fortio::Status::Old);
    for (long r = 0; r < dat4Records; ++r) units.readRecord(vak::kDat4Unit);
  }
  if (from > 2 && runs(4)) units.open(vak::kClimateUnit, climatePath, fortio::Status::Old);
}

// Stage `stage` on the model; false when the run ends there as VAK's would
// (the climate file cannot be opened, the period is not in it).
bool runStage(EngineRun& run, vak::Model& m, int stage) {
  auto& units = run.units;
  switch (stage) {
    case 0:
      m.windowState = enginelib::read_wsstate(run);
      if (m.windowState.shading_control_mode == 2) m.controlRead = enginelib::read_control(run, m.control);
      return true;
    case 1:
      m.settings.comfortVolume = enginelib::read_dat4_header(run, vak::kScratchUnit);
      units.open(vak::kDat4Unit, enginelib::work_file_path(run, "dat4.dat"), fortio::Status::Old);
      vak::read_record1(run, m);
      return true;
    case 2:
      if (enginelib::open_climate_file(run, vak::kClimateUnit) != 0) return false;
      m.title = enginelib::read_wall_file_title(units, vak::kWallUnit);
      vak::read_identifier(run, m);
      enginelib::read_dat3_site(run, vak::kScratchUnit);
      vak::read_records4to6(run, m);
      vak::read_record7(run, m);
      vak::read_output_selection(run, m);
      return true;
    case 3:
      vak::read_room_input(run, m);
      vak::setup_openings(run, m);
      for (int s = 1; s <= m.ns; ++s) vak::side(m, s).fullSide = s;
      vak::number_nodes(run, m);
      for (int v = 1; v <= m.nv; ++v) vak::read_volume_input(run, m, v);
      return true;
    default: break;
  }
  // The calendar loop's reads.
  m.period = enginelib::read_insolation_period(units, vak::kInsolationUnit);
  enginelib::PeriodRecord period = enginelib::insolation_period_record(m.period);
  if (enginelib::seek_climate_date(run, vak::kClimateUnit, period.firstYear, period.firstMonth, period.firstDay) != 0)
    return false;
  m.startDate = {period.firstYear, period.firstMonth, period.firstDay};
  const auto table = enginelib::period_months(enginelib::kDaysPerMonth, period, enginelib::kInsolationQuarters);
  m.dayOffset = 0;
  for (int i = 1; i <= table.rows(); ++i) {
    if (FUZZ_DAY_GROUPS) m.curtain = enginelib::read_insolation_curtain(units, vak::kInsolationUnit);
    for (int j = 1; j <= enginelib::kInsolationQuarters; ++j) {
      int status = 0;
      if (!enginelib::period_overlaps(table, period, i, j, status)) continue;
      const auto& iv = table.at(i, j);
      const int days = std::min(iv.last, period.lastDayNumber) - std::max(iv.first, period.firstDayNumber) + 1;
      if (FUZZ_DAY_GROUPS) enginelib::read_insolation_day_group(units, vak::kInsolationUnit, m.ns, m.day);
      for (int k = 1; k <= days; ++k) {
        ++m.dayOffset;
        if (FUZZ_CLIMATE_DAYS) vak::read_climate_day(run, m);
      }
    }
  }
  return true;
}

// The model after the stages before FUZZ_FROM on the prepared case, without
// the window library (each input lends it to its copy).
vak::Model& preparedModel() {
  static vak::Model model = [] {
    vak::Model m;
    m.tables.reset();
    m.shading.reset();  // the shading geometry is left out
    auto run = fuzz::engineRun("Vak", fuzz::caseCopy().folder);
    const Borrowed borrowed(libraryTables(*run), m);
    openUnits(*run, 0, FUZZ_FROM - 1);
    for (int stage = 0; stage < FUZZ_FROM; ++stage)
      if (!runStage(*run, m, stage)) throw std::runtime_error("the prepared case does not read");
    if (FUZZ_FROM > 2) {
      climatePath = run->units.fileOf(vak::kClimateUnit);
      dat4Records = run->units.recordNumber(vak::kDat4Unit);
    }
    run->units.discardAll();
    return m;
  }();
  return model;
}

void readCase(EngineRun& run) {
  static vak::Model m;
  m = preparedModel();
  const Borrowed borrowed(libraryTables(run), m);
  openUnits(run, FUZZ_FROM, FUZZ_TO);
  // 8.DAT's title, the record of it stage 2 reads, for a run from stage 3.
  if (FUZZ_FROM == 3) m.title = enginelib::read_wall_file_title(run.units, vak::kWallUnit);
  for (int stage = FUZZ_FROM; stage <= FUZZ_TO; ++stage)
    if (!runStage(run, m, stage)) return;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::caseTargetSetUp();
  preparedModel();
  return 0;
}

// The pass writes no file of the case, so the tree need not be put back:
// only the fuzzed file changes between inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto run = fuzz::caseInput(FUZZ_FILE, fuzz::bytes(data, size), "Vak", false);
  fuzz::readPass(*run, readCase);
  return 0;
}
