// The hourly volume results Vol_load.txt as the result forms read them, line
// by line (Shade::ReadVolLoadLine).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "platform/textfile.h"
#include "run/calcresults.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  (void)f;
  for (const auto& line : platform::splitLines(input)) {
    double outdoor = 0, irradiance = 0;
    Shade::ReadVolLoadLine(line, outdoor, irradiance);
  }
  return 0;
}
