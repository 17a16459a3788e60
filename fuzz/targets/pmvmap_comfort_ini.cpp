// pmvmap's settings file Comfort.ini (pmv::read_settings), and the text the
// settings read give back (settings_text).
//
// Documented failure: none escapes; a bad line gives 1 and the problem.
#include "fuzz_support.h"
#include "pmvmap/settings.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = fuzz::scratch() / "Comfort.ini";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  pmv::ComfortSettings settings;
  pmv::set_default_settings(settings, 1280, 1024);
  std::string problem;
  pmv::read_settings(file, settings, &problem);
  pmv::settings_text(settings);
  return 0;
}
