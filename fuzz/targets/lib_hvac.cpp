// The HVAC calendar section of DAT4.DAT as VAK reads it
// (enginelib::hvac_day_schedule, read mode), then the day mode for days
// through a year, the season intervals and the calendar report
// (print_hvac_calendar), as VAK uses them. The first byte is the volume
// count (0..10, so the refused counts are tried too), the rest the section
// from the calendar name on.
//
// Documented failure: a stop listing the problems (enginelib::EngineStop)
// and fortio::Error (a missing name, a bad count); engine_support.h.
#include "engine_support.h"
#include "enginelib/hvac.h"

#include <memory>

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = fuzz::takePrefix(fuzz::bytes(data, size));
  static const auto file = fuzz::scratch() / "hvac.dat";
  fuzz::writeFile(file, in.rest);
  const int volumes = in.parameter % 11;
  auto run = fuzz::engineRun("Vak", fuzz::scratch());
  auto schedule = std::make_unique<enginelib::HvacSchedule>();
  fuzz::documented(*run, [&] {
    run->units.open(enginelib::kListingUnit, "", fortio::Status::Scratch);
    run->units.open(11, file, fortio::Status::Old);
    int dayOfYear = 0;
    if (enginelib::hvac_day_schedule(*run, *schedule, volumes, 11, {}, 0, dayOfYear, 1) != 0) return;
    const enginelib::SimDate reference{2021, 1, 1};
    for (int day = 1; day <= 366; day += 5)
      enginelib::hvac_day_schedule(*run, *schedule, volumes, 11, reference, day, dayOfYear, 0);
    for (int v = 1; v <= volumes && v <= enginelib::kHvacMaxVolumes; ++v) {
      for (int p = 1; p <= schedule->volume(v).periodCount && p <= enginelib::kHvacMaxPeriods; ++p)
        enginelib::season_intervals(*schedule, p, v, reference);
      enginelib::print_hvac_calendar(*run, *schedule, volumes, v, enginelib::kListingUnit, reference, 1, 2, 1);
    }
    enginelib::print_hvac_calendar(*run, *schedule, volumes, 1, enginelib::kListingUnit, reference, 1, 2, 0);
  });
  return 0;
}
