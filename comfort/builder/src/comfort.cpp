// The Comfort program's run: the comfort file built, read back and turned
// into its direct-access form.
#include "comfort/comfort.h"

#include "comfort/comfort_file.h"

#include "enginelib/comfort_base.h"
#include "enginelib/fortio.h"
#include "enginelib/runservices.h"

#include "platform/paths.h"
#include "platform/textfile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace comfort {

namespace {

std::string gggPathOf(const enginelib::EngineRun& run) {
  return enginelib::work_file_path(run, enginelib::kComfortGeometryFileName);
}
std::string dddPathOf(const enginelib::EngineRun& run) { return enginelib::work_file_path(run, kComfortDirectFileName); }

// Comfort.GGG read from `gggPath` turned into the direct-access records of
// `dddPath`, written whole at the close.
long convertFiles(enginelib::EngineRun& run, const std::string& gggPath, const std::string& dddPath,
                  const enginelib::ComfortGggHours* hours);

}  // namespace

long convert_comfort_file(enginelib::EngineRun& run) { return convert_comfort_file(run, nullptr); }

long convert_comfort_file(enginelib::EngineRun& run, const enginelib::ComfortGggHours* hours) {
  return convertFiles(run, gggPathOf(run), dddPathOf(run), hours);
}

namespace {

long convertFiles(enginelib::EngineRun& run, const std::string& gggPath, const std::string& dddPath,
                  const enginelib::ComfortGggHours* hours) {
  fortio::Units& units = run.units;
  units.open(kBaseUnit, gggPath, fortio::Status::Old);
  fortio::ScopedClose closeGeometry(units, kBaseUnit);
  const ComfortGeometry geometry = read_comfort_geometry(units, kBaseUnit);
  const int surfaceCount = static_cast<int>(geometry.surfaces.size());

  // Written whole at the close, so the file never mixes this run's records
  // with an earlier, longer run's.
  units.open(kSecondUnit, dddPath, fortio::Status::Replace,
             fortio::Access::Direct, fortio::Form::Unformatted, comfort_record_length(surfaceCount));
  long records = 0;
  ComfortHourRecord record;
  auto put = [&] {
    for (int s = 0; s < surfaceCount; ++s) {
      SurfaceHour& hour = record.surfaces[static_cast<std::size_t>(s)];
      hour.surface_radiation =
          radiation_per_area(hour.surface_radiation, geometry.surfaces[static_cast<std::size_t>(s)].surface_area);
    }
    units.writeDirect(kSecondUnit, ++records, encode_comfort_record(record));
  };

  // The hour lines the build kept, where the geometry read back ends where
  // the build says the hour lines begin; then the rest of the text.
  bool rest = true;
  if (hours && hours->sideCount == surfaceCount && units.recordNumber(kBaseUnit) == hours->headerRecords) {
    const std::size_t perLine = hours->valuesPerLine();
    record.surfaces.resize(static_cast<std::size_t>(surfaceCount));
    for (long l = 0; l < hours->keptLines(); ++l) {
      const auto& time = hours->times[static_cast<std::size_t>(l)];
      record.month = static_cast<std::int16_t>(time[0]);
      record.day_of_month = static_cast<std::int16_t>(time[1]);
      record.hour_of_day = static_cast<std::int16_t>(time[2]);
      const double* v = hours->values.data() + static_cast<std::size_t>(l) * perLine;
      using namespace enginelib;
      record.air_temperature = v[kHourNodeTemperature];
      record.direct_radiation = v[kHourIrradiance];
      record.sun_direction = {v[kHourSunX], v[kHourSunY], v[kHourSunZ]};
      for (std::size_t s = 0; s < record.surfaces.size(); ++s)
        record.surfaces[s] = {v[hour_side_place(s, kSideVak2Value)], v[hour_side_place(s, kSideSurfaceTemperature)],
                              v[hour_side_place(s, kSideInsolation)]};
      put();
    }
    rest = hours->keptLines() < hours->lineCount;
    // Each kept line is one record of the text.
    for (long l = 0; rest && l < hours->keptLines(); ++l) rest = units.readRecord(kBaseUnit).has_value();
  }
  if (rest)
    while (read_comfort_hour(units, kBaseUnit, surfaceCount, record)) put();
  units.close(kSecondUnit);
  return records;
}

// A message that names the staged files, with the names of the files they
// become: the user knows Comfort.GGG, not its staging name.
std::string withFileNames(std::string message, const std::vector<std::filesystem::path>& files) {
  for (const auto& file : files) {
    const std::string staged = platform::stagedFileOf(file).filename().string();
    const std::string name = platform::resolveForWrite(file).filename().string();
    for (std::size_t at = message.find(staged); at != std::string::npos; at = message.find(staged, at + name.size()))
      message.replace(at, staged.size(), name);
  }
  return message;
}

}  // namespace

ComfortOutcome run_comfort(enginelib::EngineRun& run) {
  // Comfort.GGG and Comfort.DDD are read as one: both are written to their
  // staged names and then replaced together (platform/textfile.h), so that
  // a run killed on the way leaves the old pair or the new one.
  const std::vector<std::filesystem::path> pair = {gggPathOf(run), dddPathOf(run)};
  std::string error;
  if (!platform::finishReplaceTogether(pair.front(), &error)) enginelib::stop(" " + error);
  platform::discardStaged(pair);
  struct Staged {
    const std::vector<std::filesystem::path>& pair;
    ~Staged() { platform::discardStaged(pair); }
  } staged{pair};

  ComfortOutcome outcome;
  enginelib::ComfortGggHours hours;
  const std::string stagedGgg = platform::stagedFileOf(pair[0]).string();
  // What stops the writing of the staged files (a full disk) names the
  // files the user has.
  try {
    outcome.buildStatus =
        enginelib::build_comfort_ggg(run, kBaseUnit, kSecondUnit, kGeometryUnit, &outcome.problem, &hours, stagedGgg);
    if (outcome.buildStatus != enginelib::kComfortGggWritten) return outcome;
    outcome.records = convertFiles(run, stagedGgg, platform::stagedFileOf(pair[1]).string(), &hours);
  } catch (const fortio::Error& e) {
    throw fortio::Error(e.kind(), withFileNames(e.what(), pair));
  } catch (const enginelib::EngineStop& s) {
    throw enginelib::EngineStop(withFileNames(s.message(), pair), s.status());
  }
  if (!platform::replaceTogether(pair, &error)) enginelib::stop(" Output error: " + error);
  return outcome;
}

void comfort_body(enginelib::EngineRun& run) {
  run.listingName.clear();  // Comfort keeps no listing: its messages go to the screen
  const ComfortOutcome outcome = run_comfort(run);
  // Input files that do not match each other end the run with the file and
  // line where they part; nothing was written.
  if (outcome.buildStatus != enginelib::kComfortGggWritten && outcome.buildStatus != enginelib::kComfortGggNothingToDo)
    enginelib::stop(outcome.problem);
}

}  // namespace comfort
