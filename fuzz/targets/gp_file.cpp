// The window-properties library (glazeprops, one call of the export as the
// front end makes it) with one file of its data folder taken from the fuzz
// input: FUZZ_FILE (from the build), the window library Wndw.Lib (glass,
// gas and window types; the spectral files of SpectralData beside it) or the
// boundary conditions DLLInput.dat. The other files are those of the
// prepared case.
//
// Documented failure: none escapes. A call never ends or hangs its host: it
// reports a failure as -1 in u, g and t with the reason in glazeprops.log,
// so every exception out of a call is a finding.
#include "glazeprops_target.h"

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::glazepropsSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& tree = fuzz::caseCopy();
  fuzz::writeFile(platform::resolveForWrite(tree.project / FUZZ_FILE), fuzz::bytes(data, size));
  // Wndw.Lib gets every call; DLLInput.dat all but the repeat under the
  // second key.
  fuzz::glazepropsCalls(true, std::string_view(FUZZ_FILE) == "Wndw.Lib");
  return 0;
}
