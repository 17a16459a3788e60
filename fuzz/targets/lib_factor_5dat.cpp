// The geometric-factor file 5.DAT as VITO reads it (enginelib::read_factor_file).
//
// Documented failure: fortio::Error (a short, malformed or oversized file,
// named with its record) and a stop of the run (enginelib::EngineStop);
// engine_support.h.
#include "engine_support.h"
#include "enginelib/factor_file.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = fuzz::scratch() / "5.DAT";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  auto run = fuzz::engineRun("Vito", fuzz::scratch());
  fuzz::documented(*run, [&] {
    const auto factors = enginelib::read_factor_file(file);
    for (const auto& volume : factors.volumes)
      for (std::size_t r = 1; r <= volume.count(); ++r)
        for (std::size_t c = 1; c <= volume.count(); ++c) (void)volume.factor(r, c);
  });
  return 0;
}
