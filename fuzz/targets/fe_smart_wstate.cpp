// The switchable-glass states SmartWState.dat of a project as the front end
// reads them (Shade::LoadSmartWindowState) for a few glass names.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/controlfiles.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.project / "SmartWState.dat", input);
  std::vector<std::string> problems;
  for (const char* glass : {"smart", "electrochromic_6", "", "a"}) Shade::LoadSmartWindowState(glass, &problems);
  return 0;
}
