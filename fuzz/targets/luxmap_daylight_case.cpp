// luxmap's case as it reads it at start-up: the room of Comfort.GGG with
// luxmap's checks (lux::read_daylight_case), then the day labels of
// Comfort.DDD (lux::read_daylight_dates). The input is Comfort.GGG, a line
// "#--", then Comfort.DDD.
//
// Documented failure: none escapes; what is wrong comes back as the fatal
// message or as notes.
#include "fuzz_support.h"
#include "luxmap/case_data.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto folder = [] {
    const auto f = fuzz::scratch() / "luxmap";
    fuzz::fs::create_directories(f);
    return f;
  }();
  const auto parts = fuzz::splitParts(fuzz::bytes(data, size), 2);
  fuzz::writeFile(folder / "Comfort.GGG", parts[0]);
  fuzz::writeFile(folder / "Comfort.DDD", parts[1]);

  lux::DaylightCase c;
  lux::CaseNotes notes;
  lux::read_daylight_case(folder / "comfort.ggg", folder, c, notes);
  if (!notes.fatal.empty()) return 0;
  lux::read_daylight_dates(folder / "comfort.ddd", c, notes);
  return 0;
}
