// The journal of a case's Comfort.GGG and Comfort.DDD, replaced together
// (".Comfort.GGG.together", the names of the files one a line), as every
// reader of the pair and Comfort itself complete a replacement a killed
// Comfort left half done (platform::finishReplaceTogether). The journal is
// the input after its first byte; the first byte says what else the folder
// holds:
//   bit 0, 1  the staged new Comfort.GGG, Comfort.DDD (".<name>.staged")
//   bit 2, 3  the old Comfort.GGG, Comfort.DDD
//   bit 4     the journal's name in lower case (a reader finds it in any case)
//
// Documented failure: none escapes (the completion never throws). A
// completion that reports success has removed the journal and put each
// staged file the journal names in place of its file; one that fails names
// the reason; none renames a file out of the case folder. Anything else
// aborts.
#include "comfort/comfort_file.h"
#include "enginelib/comfort_base.h"
#include "fuzz_support.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

FUZZ_QUIET_TARGET()

namespace {

namespace fs = std::filesystem;

const std::string kGgg(enginelib::kComfortGeometryFileName);
const std::string kDdd(comfort::kComfortDirectFileName);

struct Folders {
  fs::path outer = fuzz::scratch() / "together";
  fs::path folder = outer / "case";
  Folders() { fs::create_directories(folder); }
};

void emptyFolder(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(folder)) entries.push_back(e.path());
  for (const auto& p : entries) fs::remove_all(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folders f;
  const fuzz::Prefixed input = fuzz::takePrefix(fuzz::bytes(data, size));
  const int flags = input.parameter;
  emptyFolder(f.folder);

  const std::string names[2] = {kGgg, kDdd};
  for (int k = 0; k < 2; ++k) {
    if (flags & (1 << k)) fuzz::writeFile(f.folder / ("." + names[k] + ".staged"), "new " + names[k]);
    if (flags & (4 << k)) fuzz::writeFile(f.folder / names[k], "old " + names[k]);
  }
  const std::string journalName = "." + (flags & 16 ? platform::foldCase(kGgg) : kGgg) + ".together";
  fuzz::writeFile(f.folder / journalName, input.rest);

  std::string error;
  const bool done = platform::finishReplaceTogether(f.folder / kGgg, &error);

  // Every rename stays in the case folder.
  for (const auto& e : fs::directory_iterator(f.outer))
    if (e.path() != f.folder) std::abort();
  if (!done) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (fs::exists(f.folder / journalName)) std::abort();
  // A staged file the journal names is the file now.
  const std::vector<std::string> listed = platform::splitLines(input.rest);
  for (int k = 0; k < 2; ++k) {
    if (!(flags & (1 << k))) continue;
    if (std::find(listed.begin(), listed.end(), names[k]) == listed.end()) continue;
    if (platform::readFile(f.folder / names[k]).value_or("") != "new " + names[k]) std::abort();
  }
  return 0;
}
