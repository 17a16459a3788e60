// The schedule library TotControl.dat as the schedule window loads it
// (Controls::ReadLibraryFile). Built with FUZZ_ROUND_TRIP (fe_totcontrol_roundtrip)
// it also goes through the writer: the lines LibraryFileLines makes of what
// was read, written as the file, must read back without a problem and give
// the same lines again.
// (Failures: fe_target.h; a round trip that does not hold aborts.)
#include "climate/controlschedule.h"
#include "fe_target.h"
#include "platform/textfile.h"

#include <cstdlib>
#include <string>
#include <vector>

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto file = f.library / Controls::kLibraryFileName;
  fuzz::writeFile(file, fuzz::bytes(data, size));
  // One model lives as long as the process, as the program's own does:
  // every load resets it first, so the read back starts from the same
  // empty model as the first read.
  static Controls::ScheduleLibrary library;
  const Controls::LibraryRead read = Controls::ReadLibraryFile(library, file);
#ifdef FUZZ_ROUND_TRIP
  if (!read.fileFound) return 0;
  const std::string created = "01-02-2026 10:00:00";
  const std::vector<std::string> written = Controls::LibraryFileLines(library, created);
  fuzz::writeFile(file, platform::joinLinesCrlf(written));
  const Controls::LibraryRead again = Controls::ReadLibraryFile(library, file);
  if (!again.fileFound || !again.problems.empty()) std::abort();
  if (Controls::LibraryFileLines(library, created) != written) std::abort();
#else
  (void)read;
#endif
  return 0;
}
