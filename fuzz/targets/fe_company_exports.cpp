// A company's spreadsheet exports as the import reads them
// (CompanyLibrary::ReadCompanyExports): the input holds Rubrik.txt,
// Yttre.txt, Mellanliggande.txt and Invändiga.txt, separated by lines "#--"
// (an empty part leaves its file out). When the exports are accepted, every
// product line must make a library line the device forms read
// (Shade::ParseShadeType) and that their writer gives back unchanged.
// (Failures: fe_target.h; a library line that does not read back aborts.)
#include "fe_target.h"
#include "foundation/shadetypes.h"
#include "shading/companylibrary.h"

#include <cstdlib>
#include <string>
#include <string_view>

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::fs::path folder = fuzz::scratch() / "exports";
  static const std::string_view names[] = {CompanyLibrary::kHeaderFile, CompanyLibrary::kExteriorFile,
                                           CompanyLibrary::kBetweenPanesFile, CompanyLibrary::kInteriorFile};
  fuzz::fs::remove_all(folder);
  fuzz::fs::create_directories(folder);
  const auto parts = fuzz::splitParts(fuzz::bytes(data, size), 4);
  for (std::size_t k = 0; k < 4; ++k)
    if (!parts[k].empty()) fuzz::writeFile(folder / fuzz::fs::path(std::string(names[k])), parts[k]);

  const CompanyLibrary::CompanyExport exports = CompanyLibrary::ReadCompanyExports(folder);
  if (!exports.problems.empty()) return 0;
  int number = 1000;
  for (const std::string& record : exports.records) {
    const std::string line = CompanyLibrary::LibraryLine(record, ++number);
    Shade::ShadeType type;
    if (!Shade::ParseShadeType(line, type)) std::abort();
    const std::string back = Shade::ShadeTypeLine(type);
    Shade::ShadeType again;
    if (!Shade::ParseShadeType(back, again) || Shade::ShadeTypeLine(again) != back) std::abort();
  }
  return 0;
}
