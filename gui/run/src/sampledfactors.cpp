/*
 * Remembers which store file went with which DAT1.DAT and puts it back when a folder holds the
 * same DAT1.DAT again. AfterVak collects the pairs in memory, and BeforeVak searches them.
 */
#include "run/sampledfactors.h"

#include "platform/paths.h"
#include "platform/textfile.h"

#include <optional>

namespace fs = std::filesystem;

namespace EngineInput {

namespace {

std::optional<std::string> surfaceInput(const fs::path& folder) {
  const auto file = platform::resolve(folder / "DAT1.DAT");
  if (!file) return std::nullopt;
  return platform::readFile(*file);
}

}  // namespace

bool SampledFactorShare::BeforeVak(const fs::path& folder) {
  if (!enabled || kept_.empty()) return false;
  const auto surfaces = surfaceInput(folder);
  if (!surfaces) return false;
  // The newest pair is tried first, so it wins when the same surfaces were kept twice.
  for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
    if (k->surfaces != *surfaces) continue;
    const fs::path target = folder / kStoreFile;
    // True is returned only for a store actually written; one that already matches gives false.
    if (platform::readFile(target) == k->store) return false;
    return platform::writeFileAtomic(target, k->store);
  }
  return false;
}

void SampledFactorShare::AfterVak(const fs::path& folder) {
  auto surfaces = surfaceInput(folder);
  auto store = platform::readFile(folder / kStoreFile);
  if (!surfaces || !store) return;
  kept_.push_back({std::move(*surfaces), std::move(*store)});
}

}  // namespace EngineInput
