// The slat-angle control Blind_Control.dat of the case (enginelib::read_blind_control).
// The first byte is the window id asked for, the rest the file; the
// profile angles of a day are asked in turn.
//
// Documented failure: fortio::Error (a short, malformed or oversized file,
// named with its record) and a stop of the run (enginelib::EngineStop);
// engine_support.h.
#include "engine_support.h"
#include "enginelib/shading_control.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = fuzz::takePrefix(fuzz::bytes(data, size));
  static const auto file = fuzz::scratch() / "Blind_Control.dat";
  fuzz::writeFile(file, in.rest);
  auto run = fuzz::engineRun("Vuna", fuzz::scratch());
  fuzz::documented(*run, [&] {
    for (float profile = -90.0f; profile <= 90.0f; profile += 45.0f) {
      float slat = 45.0f;
      enginelib::read_blind_control(*run, in.parameter % 8, profile, slat);
    }
  });
  return 0;
}
