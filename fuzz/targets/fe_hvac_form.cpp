// The HVAC calendar HVAC_Cal.Inp of a case as the HVAC form loads it
// (HvacCal::Calendar::Load), and the round trip through the form's writer:
// a calendar read without a problem must give the same lines again when
// what it writes is read back. The case's number of volumes (1 to 8, from
// the input's length) only goes into what the writer writes: the reader
// reads every volume of the file whatever the case has.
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
  const int volumes = static_cast<int>(size % HvacCal::kVolumes) + 1;
  // The calendars live as long as the process, as the form's does while it
  // is open: every load clears its calendar first.
  static HvacCal::Calendar calendar, again;
  HvacCal::FileHeader header;
  const auto read = calendar.Load(file, volumes, header);
  if (!read.found || !read.ok()) return 0;
  const std::vector<std::string> written = calendar.FileLines(header);
  const auto back = f.caseFolder / "HVAC_Cal.back";
  fuzz::writeFile(back, platform::joinLinesCrlf(written));
  HvacCal::FileHeader againHeader;
  if (!again.Load(back, volumes, againHeader).ok()) std::abort();
  if (again.FileLines(againHeader) != written) std::abort();
  return 0;
}
