// The plane names of DAT1.DAT for the surface-temperature files.
#include "vak/vak.h"

#include "enginelib/checked_int.h"
#include "enginelib/runservices.h"

namespace vak {

using enginelib::EngineRun;

// Reads the records strictly in file order, since each read moves to the next one. An unreadable
// file gives an empty list, from which open_surface_files concludes that no names are available.
std::vector<PlaneName> read_plane_names(EngineRun& run) {
  auto& units = run.units;
  std::vector<PlaneName> planes;
  try {
    units.open(kScratchUnit, enginelib::work_file_path(run, "DAT1.DAT"), fortio::Status::Old);
  } catch (const fortio::Error&) {
    return {};
  }
  fortio::ScopedClose closer(units, kScratchUnit);
  try {
    units.readFields(kScratchUnit);  // title
    auto head = units.readFields(kScratchUnit);
    const float volumeCount = head.readReal(7, 2);
    const float planeCount = head.readReal(7, 2);
    const int volumes = enginelib::to_int(volumeCount, "DAT1.DAT: number of volumes");
    const int count = enginelib::to_int(planeCount, "DAT1.DAT: number of planes");
    // Passes over one record per volume and one per pair of volumes: 3 volumes give 3 + 3 = 6
    // records before the first plane.
    for (int k = 0; k < volumes + volumes * (volumes - 1) / 2; ++k) units.readFields(kScratchUnit);
    for (int p = 0; p < count; ++p) {
      PlaneName plane;
      auto a = units.readFields(kScratchUnit);
      plane.name = a.readText(10);
      plane.shape = enginelib::to_int(a.readReal(10, 2), "DAT1.DAT: shape code");
      // These values are not used, but must be read to reach the volume fields behind them.
      for (int k = 0; k < 5; ++k) a.readReal(10, 2);
      plane.oddVolume = enginelib::to_int(a.readReal(5, 2), "DAT1.DAT: odd-side volume");
      plane.evenVolume = enginelib::to_int(a.readReal(5, 2), "DAT1.DAT: even-side volume");
      auto b = units.readFields(kScratchUnit);
      for (int k = 0; k < 6; ++k) b.readReal(7, 2);
      plane.typeCode = enginelib::to_int(b.readReal(5, 2), "DAT1.DAT: type code");
      // Type codes 1 and 6 carry one extra record and shape 3 two more. Leaving them unread would
      // make the next plane start on the wrong record.
      if (plane.typeCode == 1 || plane.typeCode == 6) units.readFields(kScratchUnit);
      if (plane.shape == 3) {
        units.readFields(kScratchUnit);
        units.readFields(kScratchUnit);
      }
      planes.push_back(std::move(plane));
    }
  } catch (const fortio::Error&) {
    // A file that cannot be read only leaves the names out.
    return {};
  }
  return planes;
}

}  // namespace vak
