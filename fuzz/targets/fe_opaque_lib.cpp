// The opaque-material library OPAQUE.LIB of a project (TORVE1::ReadOpaqueLib).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/constructionlibs.h"

#include <memory>

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.project / "OPAQUE.LIB", input);
  auto table = std::make_unique<TORVE1::OpaqueTable>();
  TORVE1::ReadOpaqueLib(*table, f.project);
  return 0;
}
