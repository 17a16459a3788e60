// The output choice OUTPUT.INP of a case (TORVE1::ReadOutputInp).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casefiles.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "OUTPUT.INP", input);
  TORVE1::OutputHeader header{};
  TORVE1::OutputTicks ticks;
  TORVE1::ReadOutputInp(header, ticks, f.caseFolder);
  return 0;
}
