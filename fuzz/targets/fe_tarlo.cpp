// The two input files of the edition batch mode as it reads them before it
// sets anything (TARLO::ReadCatalogue, ReadChanges, UnmatchedChanges,
// SelectChanges for both passes, SelectedForms, and for each setting chosen
// the form, control, kind and final button it names, and the list entry a
// list text picks). One file is the input: the control catalogue, or with
// FUZZ_TARLO_CHANGES the change list; the other is the prepared tree's
// (ZIZOZAR/, from the README's example).
//
// Documented failure: none escapes (the readers take every line). What they
// give must hold together: a row per line that is no comment, a change per
// line, settings that name rows and changes of the files, pass 1's from
// inside the energy block alone, distinct forms. Anything else aborts.
#include "fe_target.h"
#include "foundation/tarlo.h"
#include "platform/cp1252.h"
#include "platform/textfile.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The lines of a file as the mode reads them (Windows-1252 or UTF-8 text).
std::vector<std::string> fileLines(std::string_view bytes) {
  return platform::splitLines(platform::externalToCp1252(bytes));
}

#ifdef FUZZ_TARLO_CHANGES
constexpr const char* kPartnerFile = TARLO::kCatalogueFileName;
#else
constexpr const char* kPartnerFile = TARLO::kChangesFileName;
#endif

const std::vector<std::string>& partnerLines() {
  static const std::vector<std::string> lines = [] {
    const fs::path file = fuzz::preparedTree() / "ZIZOZAR" / kPartnerFile;
    const auto bytes = platform::readFile(file);
    if (!bytes) throw std::runtime_error("no " + file.string() + ": run fuzz_prepare (scripts/fuzz.sh does)");
    return fileLines(*bytes);
  }();
  return lines;
}

// Entries of a list as the forms fill them: plain texts and "text | text".
const std::vector<std::string> kListEntries = {"Double_6-16-4_air", "Double_solar_6-16-4_argon", "1 | Varnolt",
                                               "2001 | White awning", ""};

void check(bool holds) {
  if (!holds) std::abort();
}

void checkSelections(const TARLO::Catalogue& catalogue, const std::vector<TARLO::Change>& changes,
                     const std::vector<TARLO::Selection>& selections, int pass) {
  for (const TARLO::Selection& s : selections) {
    // The row the setting comes from, by its file line.
    int row = 0;
    for (std::size_t r = 0; r < catalogue.rows.size(); ++r)
      if (catalogue.rows[r].line == s.catalogueLine) row = static_cast<int>(r + 1);
    check(row > 0 && !catalogue.rows[static_cast<std::size_t>(row - 1)].keyValue);
    check(s.changeLine >= 1 && s.changeLine <= static_cast<int>(changes.size()));
    if (pass == 1) check(catalogue.startEnergyRow < row && row < catalogue.endEnergyRow);
    if (const TARLO::EditionForm* form = TARLO::FindEditionForm(s.formKey)) TARLO::ControlName(*form, s.controlKey);
    if (TARLO::KindOf(s.kind) == TARLO::Kind::ListText) TARLO::FindListItem(kListEntries, s.value);
    TARLO::FinalButtonName(s.finalButton);
  }
  std::set<std::string> keys;
  for (const TARLO::SelectedForm& form : TARLO::SelectedForms(selections)) check(keys.insert(form.formKey).second);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::frontEndSetUp();
  partnerLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> input = fileLines(fuzz::bytes(data, size));
#ifdef FUZZ_TARLO_CHANGES
  const std::vector<std::string>& catalogueLines = partnerLines();
  const std::vector<std::string>& changeLines = input;
#else
  const std::vector<std::string>& catalogueLines = input;
  const std::vector<std::string>& changeLines = partnerLines();
#endif
  const TARLO::Catalogue catalogue = TARLO::ReadCatalogue(catalogueLines);
  const std::vector<TARLO::Change> changes = TARLO::ReadChanges(changeLines);

  std::size_t rows = 0;
  for (const std::string& line : catalogueLines) rows += line.find('#') == std::string::npos ? 1 : 0;
  check(catalogue.rows.size() == rows);
  for (std::size_t r = 1; r < catalogue.rows.size(); ++r) check(catalogue.rows[r - 1].line < catalogue.rows[r].line);
  check(catalogue.startEnergyRow >= 0 && catalogue.startEnergyRow <= static_cast<int>(rows));
  check(catalogue.endEnergyRow >= 0 && catalogue.endEnergyRow <= static_cast<int>(rows));
  check(changes.size() == changeLines.size());

  for (const TARLO::Change& change : TARLO::UnmatchedChanges(catalogue, changes))
    check(change.line >= 1 && change.line <= static_cast<int>(changes.size()));
  for (int pass : {0, 1}) checkSelections(catalogue, changes, TARLO::SelectChanges(catalogue, changes, pass), pass);
  return 0;
}
