// The exchange file 6.DAT as VAK reads it (enginelib::read_exchange_file).
//
// Documented failure: fortio::Error (a short, malformed or oversized file,
// named with its record) and a stop of the run (enginelib::EngineStop);
// engine_support.h.
#include "engine_support.h"
#include "enginelib/illumination_files.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = fuzz::scratch() / "6.DAT";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  auto run = fuzz::engineRun("Vak", fuzz::scratch());
  fuzz::documented(*run, [&] {
    run->units.open(11, file, fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
    enginelib::read_exchange_file(run->units, 11);
  });
  return 0;
}
