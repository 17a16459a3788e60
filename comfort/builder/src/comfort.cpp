// The Comfort program's run: the comfort file built, read back and turned
// into its direct-access form.
#include "comfort/comfort.h"

#include "comfort/comfort_file.h"

#include "enginelib/comfort_base.h"
#include "enginelib/fortio.h"
#include "enginelib/runservices.h"

namespace comfort {

long convert_comfort_file(enginelib::EngineRun& run) {
  fortio::Units& units = run.units;
  units.open(kBaseUnit, enginelib::work_file_path(run, enginelib::kComfortGeometryFileName), fortio::Status::Old);
  fortio::ScopedClose closeGeometry(units, kBaseUnit);
  const ComfortGeometry geometry = read_comfort_geometry(units, kBaseUnit);
  const int surfaceCount = static_cast<int>(geometry.surfaces.size());

  // Written whole at the close, so the file never mixes this run's records
  // with an earlier, longer run's.
  units.open(kSecondUnit, enginelib::work_file_path(run, kComfortDirectFileName), fortio::Status::Replace,
             fortio::Access::Direct, fortio::Form::Unformatted, comfort_record_length(surfaceCount));
  long records = 0;
  ComfortHourRecord record;
  while (read_comfort_hour(units, kBaseUnit, surfaceCount, record)) {
    for (int s = 0; s < surfaceCount; ++s) {
      SurfaceHour& hour = record.surfaces[static_cast<std::size_t>(s)];
      hour.surface_radiation =
          radiation_per_area(hour.surface_radiation, geometry.surfaces[static_cast<std::size_t>(s)].surface_area);
    }
    units.writeDirect(kSecondUnit, ++records, encode_comfort_record(record));
  }
  units.close(kSecondUnit);
  return records;
}

ComfortOutcome run_comfort(enginelib::EngineRun& run) {
  ComfortOutcome outcome;
  outcome.buildStatus = enginelib::build_comfort_ggg(run, kBaseUnit, kSecondUnit, kGeometryUnit);
  if (outcome.buildStatus == enginelib::kComfortGggWritten) outcome.records = convert_comfort_file(run);
  return outcome;
}

void comfort_body(enginelib::EngineRun& run) {
  run.listingName.clear();  // Comfort keeps no listing: its messages go to the screen
  run_comfort(run);
}

}  // namespace comfort
