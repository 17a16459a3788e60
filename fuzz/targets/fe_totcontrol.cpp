// The schedule library TotControl.dat as the schedule window loads it
// (Controls::ReadLibraryFile), and the round trip through its writer: the
// lines LibraryFileLines makes of what was read must read back without a
// problem and give the same lines again.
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
  // The models live as long as the process, as the program's own does: every
  // load resets its model first.
  static Controls::ScheduleLibrary first, second;
  const Controls::LibraryRead read = Controls::ReadLibraryFile(first, file);
  if (!read.fileFound) return 0;

  const std::string created = "01-02-2026 10:00:00";
  const std::vector<std::string> written = Controls::LibraryFileLines(first, created);
  fuzz::writeFile(file, platform::joinLinesCrlf(written));
  const Controls::LibraryRead again = Controls::ReadLibraryFile(second, file);
  if (!again.fileFound || !again.problems.empty()) std::abort();
  if (Controls::LibraryFileLines(second, created) != written) std::abort();
  return 0;
}
