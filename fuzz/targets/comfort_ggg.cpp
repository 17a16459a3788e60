// The comfort file Comfort.GGG read back as Comfort and the viewers read it
// (comfort::read_comfort_geometry, then read_comfort_hour to the end) and
// each hour turned into its Comfort.DDD record (encode_comfort_record).
//
// Documented failure: fortio::Error (more surfaces or corners than the
// tables hold, a negative count, malformed lines); an hourly line that does
// not read ends the hours (read_comfort_hour gives false).
#include "comfort/comfort_file.h"
#include "engine_support.h"
#include "enginelib/fortio.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = fuzz::scratch() / "Comfort.GGG";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  fortio::Units units;
  try {
    units.open(11, file, fortio::Status::Old);
    const auto geometry = comfort::read_comfort_geometry(units, 11);
    const int surfaces = static_cast<int>(geometry.surfaces.size());
    comfort::ComfortHourRecord record;
    for (int h = 0; h < 100000 && comfort::read_comfort_hour(units, 11, surfaces, record); ++h) {
      for (std::size_t s = 0; s < record.surfaces.size() && s < geometry.surfaces.size(); ++s)
        record.surfaces[s].surface_radiation =
            comfort::radiation_per_area(record.surfaces[s].surface_radiation, geometry.surfaces[s].surface_area);
      comfort::encode_comfort_record(record);
    }
  } catch (const fortio::Error&) {
  }
  units.closeAll();
  return 0;
}
