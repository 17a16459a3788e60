// The forced ventilation FORCEVEN.INP of a case (TORVE1::ReadForceVenInp) with
// the volume pairs of a case of three volumes and the outdoors.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casefiles.h"
#include "foundation/elementfile.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "FORCEVEN.INP", input);
  std::vector<TORVE1::ForceVenRow> rows;
  TORVE1::ReadForceVenInp(rows, TORVE1::BuildVolumePairs({"1", "2", "3"}, true), f.caseFolder);
  return 0;
}
