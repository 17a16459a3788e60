// Where the two map programs save a diagram or a table the user asks for.
//
// The case folder a program works on belongs to the case: the front end
// copies it over, empties it of results and deletes the working case with
// everything in it when it ends. A file the user saves is therefore never
// put there, nor below it, and the save dialog opens elsewhere: in the
// folder the user last saved to, else in the user's home folder.
#pragma once

#include <filesystem>

namespace maps {

// True when `target` (a file or folder, existing or not) is `folder` or lies
// below it; path components compare without regard to letter case, as the
// front end looks files up.
bool is_within_folder(const std::filesystem::path& target, const std::filesystem::path& folder);

// The folder a save dialog opens in: `last` (a folder, or a file whose
// folder is meant) when that folder exists and lies outside `caseFolder`,
// else the user's home folder ($HOME), else the current folder.
std::filesystem::path save_dialog_start(const std::filesystem::path& last, const std::filesystem::path& caseFolder);

}  // namespace maps
