// The general parameters GENPARS.INP of a case (TORVE1::ReadGenParsInp).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casefiles.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "GENPARS.INP", input);
  TORVE1::GenParsLines lines{};
  TORVE1::ReadGenParsInp(lines, f.caseFolder);
  return 0;
}
