// luxmap's parameter file daylight.inp as the start-up reads it
// (lux::read_daylight_parameters for a 6 x 4 m room, 2.7 m high, a year of
// days), then the record the values give back.
//
// Documented failure: none escapes; what went wrong is in the result.
#include "fuzz_support.h"
#include "luxmap/state.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = fuzz::scratch() / "daylight.inp";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  static const lux::DiagramLayout layout = lux::compute_diagram_layout(6.0, 4.0, false);
  lux::DaylightParameters parameters;
  lux::ParameterRanges ranges;
  lux::read_daylight_parameters(file, parameters, ranges, 2.7, 365, 1, layout);
  lux::encode_parameters(parameters);
  return 0;
}
