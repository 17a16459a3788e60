// The case list CASES.LIB of a project (TORVE1::ReadCasesLib), the entries the
// case lists show (CaseListEntries) and the duplicate test (CaseListed).
// Only reading: the operations that follow names from the list would touch
// folders outside the scratch folder.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casestore.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.project / "CASES.LIB", input);
  const auto list = TORVE1::ReadCasesLib(f.project.string());
  for (const auto& entry : list.entries) TORVE1::CaseEntryText(entry);
  TORVE1::CaseListEntries();
  TORVE1::CaseListed("base1");
  return 0;
}
