// The day's schedules: the HVAC values of every volume and the internal
// loads, from the user's internal-loads file or from the HVAC calendar.
#include "vak/vak.h"

#include "enginelib/runservices.h"
#include "platform/paths.h"

#include <filesystem>

namespace vak {

using enginelib::EngineRun;

namespace {

// After the fixed text, what the reader found wrong: its file, record and value.
[[noreturn]] void outOfSequence(const fortio::Error& e) {
  enginelib::stop(" \n + Error file 98 :\n   Internal heatloads out of sequence !\n   " + std::string(e.what()) +
                  "\n   Program will stop ! ");
}

}  // namespace

void open_internal_loads(EngineRun& run, Model& m) {
  namespace fs = std::filesystem;
  const std::string name = m.settings.internalLoadsFile;
  fs::path path(name);
  // A relative name lies in the case folder; the file is only read, so a
  // name from the input never makes a file anywhere.
  if (path.is_relative()) path = fs::path(enginelib::work_folder(run)) / path;
  const auto found = platform::resolve(path);
  if (name.empty() || !found || !fs::is_regular_file(*found))
    enginelib::stop(" \n + Error file 98 :\n   Internal heatloads file not found : " + path.string() + "\n   (named in " +
                    m.settings.internalLoadsRecord + ")\n   Program will stop ! ");
  run.units.open(kLoadsUnit, *found, fortio::Status::Old);
  m.loadsOpen = true;
}

void read_internal_loads_day(EngineRun& run, Model& m) {
  try {
    for (int v = 1; v <= m.nv; ++v) {
      auto& loads = m.internalLoads[static_cast<std::size_t>(v)];
      float flag = 0.0f;
      {
        auto in = run.units.list(kLoadsUnit);
        flag = in.readReal();
        in.end();
      }
      loads.fill(0.0f);
      if (flag >= 1.0f) {
        auto in = run.units.list(kLoadsUnit);
        for (int h = 0; h < kHours; ++h) loads[static_cast<std::size_t>(h)] = in.readReal() * kWToBtuh;
        in.end();
      }
    }
  } catch (const fortio::Error& e) {
    outOfSequence(e);
  }
}

void prepare_day(EngineRun& run, Model& m) {
  int dayOfYear = 0;
  enginelib::hvac_day_schedule(run, m.hvac, m.nv, kDat4Unit, m.startDate, m.dayOffset, dayOfYear, 0);
  if (m.settings.internalLoadsFlag > 0) {
    read_internal_loads_day(run, m);
    return;
  }
  for (int v = 1; v <= m.nv; ++v)
    for (int h = 1; h <= kHours; ++h)
      m.internalLoads[static_cast<std::size_t>(v)][static_cast<std::size_t>(h - 1)] =
          m.hvac.hour(v, h).internalLoadsW * kWToBtuh;
}

}  // namespace vak
