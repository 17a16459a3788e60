// The project list PROJECTS.LIB of the local folder (TORVE1::ReadProjectsLib)
// and the dialogs' duplicate test over it (ProjectListed). Only reading: the
// operations that follow names from the list would touch folders outside
// the scratch folder.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casestore.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.local / "PROJECTS.LIB", input);
  const auto list = TORVE1::ReadProjectsLib();
  for (const auto& entry : list.entries) TORVE1::ProjectEntryText(entry);
  TORVE1::ProjectListed("shade", "shade");
  return 0;
}
