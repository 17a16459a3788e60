// The insolation file 9.DAT as VAK reads it (enginelib::read_insolation_file).
// The first byte is the number of kept sides VAK passes (those of 6.DAT),
// the rest the file.
//
// Documented failure: fortio::Error (a short, malformed or oversized file,
// named with its record) and a stop of the run (enginelib::EngineStop);
// engine_support.h.
#include "engine_support.h"
#include "enginelib/insolation_file.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = fuzz::takePrefix(fuzz::bytes(data, size));
  static const auto file = fuzz::scratch() / "9.DAT";
  fuzz::writeFile(file, in.rest);
  auto run = fuzz::engineRun("Vak", fuzz::scratch());
  fuzz::documented(*run, [&] {
    enginelib::read_insolation_file(file, in.parameter);
  });
  return 0;
}
