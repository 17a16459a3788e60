// The window-and-shading state as the engines read it
// (enginelib::read_wsstate): WSState.Dat of the case folder and the
// project's shading library Corvane.Lib, then the device layer derived from
// them and the ventilated-window settings.
//
// Input: the WSState.Dat text, a line "#--", the Corvane.Lib text (without
// the line the library is empty). The first byte of the input also decides
// whether the run is a product run (lowest bit).
//
// Documented failure: a stop naming the file, line and value
// (enginelib::EngineStop) and fortio::Error; engine_support.h.
#include "engine_support.h"
#include "enginelib/window_state.h"

namespace fs = std::filesystem;

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = fuzz::bytes(data, size);
  const auto parts = fuzz::splitParts(input, 2);
  static const auto project = fuzz::scratch() / "PROJECT" / "proj";
  static const auto folder = project / "base1";
  fs::create_directories(folder);
  fuzz::writeFile(folder / "WSState.Dat", parts[0]);
  fuzz::writeFile(project / "Corvane.Lib", parts[1]);
  auto run = fuzz::engineRun("Vak", folder);
  run->product_mode = !input.empty() && (static_cast<unsigned char>(input[0]) & 1);
  fuzz::documented(*run, [&] {
    const auto block = enginelib::read_wsstate(*run);
    enginelib::window_state_settings(block);
  });
  return 0;
}
