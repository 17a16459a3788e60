// The program texts ProgramText.Dat of the library folder with the supplier
// table (Shade::ReadSupplierList, SupplierName, SupplierIndex, ProgramText,
// LibraryFileName, SupplierEntries).
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/shadetypes.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.library / "ProgramText.Dat", input);
  Shade::ReadSupplierList();
  for (int s = 0; s <= Shade::SupplierCount + 1; ++s) Shade::LibraryFileName(Shade::SupplierName(s));
  Shade::SupplierIndex("!My_sunshades");
  for (int n : {1, 100, 1001, 1002, 1099}) Shade::ProgramText(n);
  Shade::SupplierEntries(1, 1);
  return 0;
}
