// The wall-optics file 2.DAT as VITO reads it (enginelib::read_wall_optics_file).
// The first byte is the wall count VITO passes (half the side count of
// 5.DAT, at most 200 walls), the rest the file.
//
// Documented failure: fortio::Error (a short, malformed or oversized file,
// named with its record) and a stop of the run (enginelib::EngineStop);
// engine_support.h.
#include "engine_support.h"
#include "enginelib/geometry_files.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = fuzz::takePrefix(fuzz::bytes(data, size));
  static const auto file = fuzz::scratch() / "2.DAT";
  fuzz::writeFile(file, in.rest);
  auto run = fuzz::engineRun("Vito", fuzz::scratch());
  fuzz::documented(*run, [&] {
    run->units.open(11, file, fortio::Status::Old);
    enginelib::read_wall_optics_file(run->units, 11, in.parameter % 201);
  });
  return 0;
}
