// The case settings CorvaneCase.dat (Shade::ReadCaseParameter for its keys)
// and the model choice Temporar/ShadingEmbrasure (ShadingEmbrasureFile,
// read mode). The input is both files.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casekey.h"

namespace fs = std::filesystem;

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "CorvaneCase.dat", input);
  fuzz::fs::create_directories(f.project / "Temporar");
  fuzz::writeFile(f.project / "Temporar" / "ShadingEmbrasure", input);
  for (const char* key : {"Volume", "NrofPeople", "NrofComputers", "TypeofLighting", "ExtraIntload"})
    Shade::ReadCaseParameter(key, "0");
  double result = 0;
  Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureRead, 0, result);
  return 0;
}
