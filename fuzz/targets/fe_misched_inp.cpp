// The curtain schedule MISCHED.INP of a case (TORVE1::ReadMischedInp).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casefiles.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "MISCHED.INP", input);
  TORVE1::CurtainSchedule months{};
  TORVE1::ReadMischedInp(months, f.caseFolder);
  return 0;
}
