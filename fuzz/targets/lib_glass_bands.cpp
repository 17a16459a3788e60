// A glass's spectral file SpectralData/<glass>_4.dat (enginelib::read_spectral_glass_file).
// The first byte's lowest bit asks for the solar line only (a glass of
// data type -4), the rest is the file.
//
// Documented failure: fortio::Error (a short, malformed or oversized file,
// named with its record) and a stop of the run (enginelib::EngineStop);
// engine_support.h.
#include "engine_support.h"
#include "enginelib/band_data.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = fuzz::takePrefix(fuzz::bytes(data, size));
  static const auto file = fuzz::scratch() / "glass_4.dat";
  fuzz::writeFile(file, in.rest);
  auto run = fuzz::engineRun("Vito", fuzz::scratch());
  fuzz::documented(*run, [&] {
    enginelib::read_spectral_glass_file(*run, file.string(), (in.parameter & 1) != 0);
  });
  return 0;
}
