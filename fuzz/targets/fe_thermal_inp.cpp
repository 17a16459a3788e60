// The re-run status THERMAL.INP of a case: read (TORVE1::ReadRunStatus) and
// marked (MarkCaseModules reads the line and rewrites it in the case folder).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casestore.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "THERMAL.INP", input);
  TORVE1::ReadRunStatus(f.caseFolder.string());
  TORVE1::MarkCaseModules(f.caseFolder.string(), true, false, true, false, true, false);
  TORVE1::ReadRunStatus(f.caseFolder.string());
  return 0;
}
