// The HVAC calendar HVAC_Cal.Inp of a case as the HVAC form loads it
// (HvacCal::Calendar::Load, for one to eight volumes of the case), and the
// round trip through the form's writer: a calendar read without a problem
// must give the same lines again when what it writes is read back.
// (Failures: fe_target.h; a round trip that does not hold aborts.)
#include "climate/hvaccalendar.h"
#include "fe_target.h"
#include "platform/textfile.h"

#include <cstdlib>
#include <string>
#include <vector>

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto file = f.caseFolder / "HVAC_Cal.Inp";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  for (int volumes : {1, 2, 8}) {
    HvacCal::Calendar calendar;
    HvacCal::FileHeader header;
    const auto read = calendar.Load(file, volumes, header);
    if (!read.found || !read.ok()) continue;
    const std::vector<std::string> written = calendar.FileLines(header);
    const auto back = f.caseFolder / "HVAC_Cal.back";
    fuzz::writeFile(back, platform::joinLinesCrlf(written));
    HvacCal::Calendar again;
    HvacCal::FileHeader againHeader;
    if (!again.Load(back, volumes, againHeader).ok()) std::abort();
    if (again.FileLines(againHeader) != written) std::abort();
  }
  return 0;
}
