// The volume fluids FLUIDS.INP of a case (TORVE1::ReadFluidsInp) for one to
// eight volumes.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casefiles.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "FLUIDS.INP", input);
  for (int volumes : {1, 3, 8}) {
    std::vector<TORVE1::FluidRow> rows;
    TORVE1::ReadFluidsInp(rows, volumes, f.caseFolder);
  }
  return 0;
}
