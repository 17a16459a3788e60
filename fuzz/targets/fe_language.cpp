// The language table Language.dat of the program folder (Shade::LoadLanguageFile
// for a few columns) and lookups in it (LookupText, LookupTextAnsi).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/language.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.system / "Language.dat", input);
  Shade::SetProgramFolder(f.system);
  for (int column : {0, 1, 10}) {
    Shade::LoadLanguageFile(column);
    for (int n : {0, 1, 2, 100, 999, 100000}) {
      Shade::LookupText(n);
      Shade::LookupTextAnsi(n);
    }
  }
  return 0;
}
