// The site file SITE.INP of a case (TORVE1::ReadSiteInp).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casefiles.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "SITE.INP", input);
  TORVE1::SiteLines lines{};
  TORVE1::ReadSiteInp(lines, f.caseFolder);
  return 0;
}
