// The element file SURFACE.INP of a case (TORVE1::ReadSurfaceInp,
// ReadSurfaceVolumes), and every element's attributes as the forms take them.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/elementfile.h"

#include <memory>

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "SURFACE.INP", input);
  auto table = std::make_unique<TORVE1::ElementTable>();
  int count = 0;
  TORVE1::ReadSurfaceInp(*table, count, f.caseFolder);
  std::vector<TORVE1::VolumePair> pairs;
  TORVE1::ReadSurfaceVolumes(pairs, f.caseFolder);
  return 0;
}
