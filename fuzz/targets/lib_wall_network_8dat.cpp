// The wall-network file 8.DAT as VAK reads it (enginelib::read_wall_network_file,
// wall records until the end of the file).
//
// Documented failure: fortio::Error (a short, malformed or oversized file,
// named with its record) and a stop of the run (enginelib::EngineStop);
// engine_support.h.
#include "engine_support.h"
#include "enginelib/wall_network_file.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = fuzz::scratch() / "8.DAT";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  auto run = fuzz::engineRun("Vak", fuzz::scratch());
  fuzz::documented(*run, [&] {
    run->units.open(11, file, fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
    enginelib::read_wall_network_file(run->units, 11);
  });
  return 0;
}
