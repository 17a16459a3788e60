// The boundary conditions DLLInput.dat of a project as the front end reads
// it (DllInput::Read, ReadDllInputParameter for every key).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/dllinput.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.project / "DLLInput.dat", input);
  DllInput::Read(f.project).describe();
  for (const auto& p : DllInput::Parameters()) Shade::ReadDllInputParameter(p.key);
  return 0;
}
