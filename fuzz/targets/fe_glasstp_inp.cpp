// The glass types library Glasstp.INP of a project (TORVE2::ReadGlassTypes), as the glazing
// editors and the window-library writer load it.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/glazinglibs.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.project / "Glasstp.INP", input);
  TORVE2::ReadGlassTypes(f.project).describe();
  return 0;
}
