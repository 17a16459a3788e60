// A shading-product library (a supplier's Shades_<name>.Lib, the project's
// Corvane.LIB): the products of every kind and position as the device forms
// load them (Shade::ReadShadeTypes with the library current), each line on
// its own (ParseShadeType and back, ShadeTypeLine), LibraryHoldsKind, and
// the id and type number the fetch and save of a model take of each line
// (ProductIdOf, TypeNumber).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/shadetypes.h"
#include "platform/textfile.h"

#include <cstdlib>

#include <string>
#include <vector>

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.project / "Shades_Fuzz.Lib", input);
  Shade::CurrentLibrary = "Shades_Fuzz.Lib";
  Shade::CurrentProductCount = 999;
  int kind = -1;
  Shade::ShadeTypeList list;
  std::vector<std::string> problems;
  Shade::ReadShadeTypes(kind, 1, list, &problems);
  for (const auto& type : list) {
    Shade::ShadeType back;
    Shade::ParseShadeType(Shade::ShadeTypeLine(type), back);
    Shade::FindShadeType(type.Id, list);
  }
  for (int k = 1; k <= 8; ++k)
    for (int p = 1; p <= 3; ++p) Shade::LibraryHoldsKind("Shades_Fuzz.Lib", k, p);
  for (const auto& line : platform::splitLines(std::string(input))) {
    if (const auto id = Shade::ProductIdOf(line); id && (*id < 0 || *id > Shade::kMaxProductId)) std::abort();
    Shade::TypeNumber(line);
  }
  return 0;
}
