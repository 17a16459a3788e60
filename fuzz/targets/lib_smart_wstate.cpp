// The switching threshold of a switchable glass, SmartWStateT.dat of the
// case (enginelib::read_smart_threshold_file).
//
// Documented failure: fortio::Error (a short, malformed or oversized file,
// named with its record) and a stop of the run (enginelib::EngineStop);
// engine_support.h.
#include "engine_support.h"
#include "enginelib/shading_control.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = fuzz::scratch() / "SmartWStateT.dat";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  auto run = fuzz::engineRun("Vak", fuzz::scratch());
  fuzz::documented(*run, [&] {
    enginelib::read_smart_threshold_file(*run, file);
  });
  return 0;
}
