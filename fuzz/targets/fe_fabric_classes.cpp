// A classified-fabric list as the fabric form reads it (Shade::ReadFabricClasses).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/shadelibrary.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  const auto file = f.project / "Fabric_classes.txt";
  fuzz::writeFile(file, input);
  Shade::ReadFabricClasses(file);
  return 0;
}
