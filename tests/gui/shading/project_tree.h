// The device tests' comparison of two runs on one project: every file under
// a folder by its path below it, put back between the runs, and the
// exterior device entries of the menu whose marks the runs leave.
#pragma once

#include "test_env.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace devicetests {

using Tree = std::map<std::string, std::string>;

inline Tree treeFiles(const std::filesystem::path& folder) {
  Tree files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).string()] = testenv::readRaw(entry.path());
  return files;
}

// The folder holding exactly `files` again.
inline void restoreTree(const std::filesystem::path& folder, const Tree& files) {
  std::vector<std::filesystem::path> extra;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && !files.count(std::filesystem::relative(entry.path(), folder).string()))
      extra.push_back(entry.path());
  for (const auto& path : extra) std::filesystem::remove(path);
  for (const auto& [name, bytes] : files) testenv::writeRaw(folder / name, bytes);
}

inline constexpr const char* kMenuEntries[] = {"mnuAwning",    "mnuItalianAwning", "mnuFacadeVenetBlind", "mnuOverhang",
                                               "mnuExtScreen", "mnuextShutter",    "mnuextPV"};

}  // namespace devicetests
