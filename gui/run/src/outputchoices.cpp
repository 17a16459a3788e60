/*
 * Loads the output choices of a case into one OutputChoice, writes them back, and can force a
 * fixed set of them for a run. Read collects the volumes first and then lays the file's values
 * over the defaults, gathering problems as messages instead of stopping at them. SetRunOptions
 * chains Read, a change in memory and Write, so ticks it does not set itself go back as they were
 * read.
 */
#include "run/outputchoices.h"

#include "casefilemessages.h"

#include "foundation/casestore.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"

#include <cmath>

namespace fs = std::filesystem;

namespace OutputChoices {

namespace {

// Text that is not a number counts as 0 and so as no tick. Every other non-zero number ticks, so
// "1" and "-1" both do.
bool tickOf(const std::string& text) { return std::fabs(TORVE1::SafeVal(text).value_or(0)) != 0; }

Shade::FormMessage warning(const QString& text) { return CaseFileMessages::Warning(text); }

}  // namespace

Loaded Read(const fs::path& caseFolder) {
  Loaded loaded;
  loaded.volumes = CaseFileMessages::ReadCaseVolumes(caseFolder, loaded.messages);
  if (loaded.volumes.empty()) {
    loaded.noVolumes = true;
    loaded.messages.push_back(warning(QStringLiteral("There are no volumes")));
    return loaded;
  }
  TORVE1::OutputChoice& choice = loaded.choice;
  // Sized before the file is read, so a return without a file still gives one entry for each
  // volume.
  choice.volumes.assign(loaded.volumes.size(), {});
  TORVE1::OutputHeader header{};
  TORVE1::OutputTicks ticks{};
  const TORVE1::FileReadResult read = TORVE1::ReadOutputInp(header, ticks, caseFolder);
  if (!read.ok()) loaded.messages.push_back(warning(CaseFileMessages::ReadProblemsText(read)));
  if (!read.found) return loaded;
  if (const auto type = TORVE1::SafeVal(header[1])) {
    // An index other than 0, 1 or 2 keeps the monthly summary.
    for (int index = 0; index <= 2; ++index)
      if (*type == static_cast<double>(index)) choice.outputType = index;
  }
  choice.hourlyVolumeResults = tickOf(header[2]);
  choice.hourlySurfaceTemperatures = tickOf(header[3]);
  // The file arrays are used from index 1: volume 0 takes its ticks from ticks[1], and its tick 0
  // from line[1].
  for (std::size_t i = 0; i < choice.volumes.size() && i < static_cast<std::size_t>(TORVE1::kMaxVolumes); ++i) {
    const auto& line = ticks[i + 1];
    for (std::size_t k = 0; k < TORVE1::kOutputTicks; ++k) choice.volumes[i][k] = tickOf(line[k + 1]);
  }
  return loaded;
}

Outcome Write(const TORVE1::OutputChoice& choice, const fs::path& caseFolder) {
  Outcome outcome;
  int comfortVolumes = 0;
  for (const auto& ticks : choice.volumes) comfortVolumes += ticks[TORVE1::TickComfort - 1] ? 1 : 0;
  // Refused before the file is touched; no comfort volume or exactly one passes.
  if (comfortVolumes >= 2) {
    outcome.messages.push_back(
        {QString::fromLatin1(kComfortTitle), QStringLiteral("Only one volume can be chosen for comfort calculations ")});
    return outcome;
  }
  std::string error;
  if (!TORVE1::WriteOutputInp(choice, caseFolder, &error)) {
    outcome.messages.push_back(warning(CaseFileMessages::WriteFailureText(error)));
    return outcome;
  }
  outcome.written = true;
  // Reached only after a successful write, so a refused or failed one marks nothing.
  CaseFileMessages::MarkThermalLoadEngine(caseFolder, outcome.messages);
  return outcome;
}

Outcome SetRunOptions(const fs::path& caseFolder) {
  Loaded loaded = Read(caseFolder);
  Outcome outcome;
  if (!loaded.noVolumes) {
    TORVE1::OutputChoice& choice = loaded.choice;
    choice.outputType = 2;  // hourly values each day
    choice.hourlyVolumeResults = true;
    choice.volumes[0][TORVE1::TickComfort - 1] = true;
    for (std::size_t k = 0; k < 6; ++k) choice.volumes[0][k] = true;
    if (choice.volumes.size() > 1)
      for (std::size_t k = 0; k < 3; ++k) choice.volumes[1][k] = true;
    outcome = Write(choice, caseFolder);
  }
  // The messages of Read go in front, in the order they arose.
  outcome.messages.insert(outcome.messages.begin(), loaded.messages.begin(), loaded.messages.end());
  return outcome;
}

}  // namespace OutputChoices
