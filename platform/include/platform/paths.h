// Case-insensitive file names.
//
// Windows did not distinguish WSState.dat, WSSTATE.Dat and wsstate.dat. Every
// open for reading goes through resolve(); every write goes to
// resolveForWrite(), so a write to an existing file goes to the spelling
// found on disk and no twin files appear. Paths are never re-cased: a
// spelling only comes from the caller or from the disk.
//
// Case folding: the ASCII letters, and the Latin-1 letters U+00C0..U+00DE
// (except U+00D7 multiplication sign) onto U+00E0..U+00FE, both as UTF-8
// (so "Å" matches "å", "Ö" matches "ö"). Nothing else is folded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The name with every foldable letter turned into its lower-case form.
std::string foldCase(std::string_view name);

// Names equal under the folding above.
bool namesEqualNoCase(std::string_view a, std::string_view b);

// Order by folded name, ties (names that differ only in case) by bytes.
// A strict total order on distinct names; the sort order of listFolder().
bool nameLessNoCase(std::string_view a, std::string_view b);

// Wildcard match under the folding above: '*' any run of characters, '?'
// exactly one character (a whole UTF-8 sequence). An empty pattern matches
// everything. "*.CLI" matches "Stockholm.cli".
bool globMatchNoCase(std::string_view pattern, std::string_view name);

// The existing file or folder whatever the letter case of each component.
// In each folder an exact spelling is preferred; if only spellings that
// differ in case exist, the first in byte order is taken, so the result does
// not depend on directory order. When the preferred spelling of a folder
// does not hold the rest of the path, the next spelling is tried. Relative paths stay relative (resolved from
// the current folder), "." and ".." pass through, empty components (double
// or trailing slashes) are dropped. Nothing when there is no such entry (or
// a folder on the way cannot be read). Never throws.
// A name spelled as on disk costs one status call. The listings of folders
// are kept for the process and used again while a status call of the folder
// shows it unchanged (same inode and change time), so what another process
// makes, removes or renames is seen by the next call.
std::optional<std::filesystem::path> resolve(const std::filesystem::path& p);

// While a ResolveScope lives, resolve() and resolveForWrite() on its thread
// keep what they learn of the disk: each folder is listed once and each
// name checked once. For a burst of reads of files that nothing renames,
// creates or removes meanwhile (one call of a library function that reads
// many files beside each other); end the scope before writing anything the
// burst may look for. An inner scope uses the outer one's memory.
class ResolveScope {
 public:
  ResolveScope();
  ~ResolveScope();
  ResolveScope(const ResolveScope&) = delete;
  ResolveScope& operator=(const ResolveScope&) = delete;
  struct Memory;

 private:
  std::unique_ptr<Memory> memory_;  // null in an inner scope
};

// While a FoldersOnDisk lives, resolve() and resolveForWrite() take a path
// whose folder is one of the given folders (compared as written, after
// lexical normalisation) as a name in that folder alone, as resolveIn and
// resolveForWriteIn do: no other spelling of the folder or of a folder above
// it is looked for. Only folders that exist in exactly the given spelling
// are taken (`held()` tells which). For a program that works in folders it
// was given as found on disk: an engine in its case folder and the project
// above it. Set up before helper threads start; scopes nest.
class FoldersOnDisk {
 public:
  explicit FoldersOnDisk(const std::vector<std::filesystem::path>& folders);
  ~FoldersOnDisk();
  FoldersOnDisk(const FoldersOnDisk&) = delete;
  FoldersOnDisk& operator=(const FoldersOnDisk&) = delete;
  // The folders this scope holds.
  const std::vector<std::string>& held() const { return added_; }

 private:
  std::vector<std::string> added_;
  std::size_t before_ = 0;
};

// Where a write to p goes: the existing entry under any case spelling if
// there is one; otherwise the longest existing leading part resolved as
// above, followed by the remaining components as given (so the parent
// folder is found whatever its case, and a new file gets the caller's
// spelling). Never throws.
std::filesystem::path resolveForWrite(const std::filesystem::path& p);

// The entry `name` (one component) of the existing folder `folder`, which
// is spelled as on disk (as resolve or resolveForWrite give it), whatever
// the letter case of the name: the exact spelling when it exists, else the
// first other spelling in byte order; nothing when the folder holds none.
// Unlike resolve(folder / name), no other spelling of the folder itself is
// looked for: one status call for a name spelled as on disk, at most one
// listing of the folder otherwise. For a caller that holds the folder's
// spelling on disk and wants a file of exactly that folder.
std::optional<std::filesystem::path> resolveIn(const std::filesystem::path& folder, std::string_view name);
// Where a write of `name` into that folder goes: resolveIn's entry, or the
// folder joined with the name as given.
std::filesystem::path resolveForWriteIn(const std::filesystem::path& folder, std::string_view name);

// A name that can be joined to a folder without leaving it: not empty, not
// "." or "..", no "/", "\" or NUL. A name read from a file must be one before
// it becomes a file name in a folder.
bool isPlainFileName(std::string_view name);

// The leading part of `path` up to and including its first component that
// equals `component` under the folding above, spelled as in `path` (the
// rule "the part up to \PROJECT" on whole components). Nothing when no
// component is equal. "/home/u/Corvane/project/x" with "PROJECT" gives
// "/home/u/Corvane/project"; "/home/u/PROJECTS" gives nothing.
std::optional<std::filesystem::path> leadingPartThrough(const std::filesystem::path& path,
                                                        std::string_view component);

enum class EntryKind { Any, Files, Folders };

// The entries of a folder (found through resolve()) whose names match
// `pattern` (globMatchNoCase; empty = all), restricted to regular files or
// folders when asked (symbolic links count as what they point to). Sorted by
// nameLessNoCase: case-insensitively, then by bytes. The paths returned are
// the resolved folder joined with the names found on disk. Empty when the
// folder does not exist or cannot be read.
std::vector<std::filesystem::path> listFolder(const std::filesystem::path& folder,
                                              std::string_view pattern = {},
                                              EntryKind kind = EntryKind::Any);

// What a file is on disk, to tell whether it has been written since: a
// rewrite through a temporary file gives a new inode, one in place a new
// time or size. A missing file has exists false.
struct FileStamp {
  bool exists = false;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t seconds = 0, nanoseconds = 0;  // last modification
  bool operator==(const FileStamp&) const = default;
};
FileStamp fileStamp(const std::filesystem::path& file);

// The stamps of the entries of a folder (not below it), by name; empty when
// it cannot be read. Equal lists: nothing in the folder was made, removed or
// written in between.
std::vector<std::pair<std::string, FileStamp>> folderStamps(const std::filesystem::path& folder);

}  // namespace platform
