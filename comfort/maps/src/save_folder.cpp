/*
 * Chooses the folder in which a save dialog opens, passing over the case folder and everything
 * beneath it. The last used folder is tried first, then HOME, each checked by a comparison of
 * resolved paths, and the current directory is the untested last resort.
 */
#include "maps/save_folder.h"

#include "platform/paths.h"

#include <cstdlib>
#include <system_error>

namespace maps {

namespace fs = std::filesystem;

bool is_within_folder(const fs::path& target, const fs::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const fs::path t = fs::weakly_canonical(fs::absolute(target, ec), ec).lexically_normal();
  const fs::path f = fs::weakly_canonical(fs::absolute(folder, ec), ec).lexically_normal();
  auto ti = t.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi) {
    if (fi->empty()) continue;  // the empty last component of a folder ending in "/"
    while (ti != t.end() && ti->empty()) ++ti;
    // Comparing whole components keeps /a/case10 from counting as inside /a/case. The folder
    // itself counts as within.
    if (ti == t.end() || platform::foldCase(ti->string()) != platform::foldCase(fi->string())) return false;
    ++ti;
  }
  return true;
}

fs::path save_dialog_start(const fs::path& last, const fs::path& caseFolder) {
  std::error_code ec;
  if (!last.empty()) {
    // `last` may name a file, in which case its parent folder is used.
    const fs::path folder = fs::is_directory(last, ec) ? last : last.parent_path();
    if (!folder.empty() && fs::is_directory(folder, ec) && !is_within_folder(folder, caseFolder)) return folder;
  }
  if (const char* home = std::getenv("HOME"); home && *home && fs::is_directory(home, ec) &&
                                              !is_within_folder(home, caseFolder))
    return home;
  return fs::current_path(ec);
}

}  // namespace maps
