// The HVAC calendar HVAC_Cal.Inp of a case (EngineInput::ReadHvacCalendar)
// and, when it was read whole, the HVAC section of DAT4.DAT the writer makes
// of it (HvacSectionLines), for one to eight volumes.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "run/dat4.h"
#include "run/hvaccal.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "HVAC_Cal.Inp", input);
  for (int volumes : {1, 2, 8}) {
    const auto calendars = EngineInput::ReadHvacCalendar(volumes, f.caseFolder);
    if (calendars.problems.empty()) EngineInput::HvacSectionLines(calendars, volumes);
  }
  return 0;
}
