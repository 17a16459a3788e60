/*
 * Builds the on-disk world a fuzz process works in and puts it back between inputs. The first call
 * of caseCopy() makes the scratch folder, copies the prepared tree into it, rewrites paths that
 * name the old tree, and only then takes the snapshot in memory. Later calls reuse these
 * function-local statics, so a process has one folder and one copy. The remaining helpers silence
 * the C++ streams and cut an input into views of the caller's bytes, which must outlive the
 * results.
 */
#include "fuzz_support.h"

#include "platform/textfile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <streambuf>
#include <system_error>

#include <unistd.h>

#ifndef CORVANE_FUZZ_CASE_DEFAULT
#define CORVANE_FUZZ_CASE_DEFAULT ""
#endif

namespace fuzz {

namespace {

// TMPDIR when set, else the shared-memory file system when there is one:
// the engine targets write the fuzzed file and read the case there for every
// input, which on a disk costs more than the reading itself.
fs::path scratchParent() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::error_code ec;
  // A TMPDIR that is set skips this branch and still takes effect, because temp_directory_path()
  // reads that variable itself; an empty one counts as unset.
  if ((!tmpdir || !*tmpdir) && fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  return fs::temp_directory_path();
}

struct Scratch {
  fs::path path;
  // What the readers and writers under test write here lives as long as one
  // input: nothing is synced, as in a calculation's run cases.
  std::unique_ptr<platform::UnsyncedFolders> unsynced;
  Scratch() {
    std::string tmpl = (scratchParent() / "corvane-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's inside tmpl, so the string holds the real folder name afterwards.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch folder in " + tmpl);
    path = tmpl;
    unsynced = std::make_unique<platform::UnsyncedFolders>(std::vector<fs::path>{path});
  }
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

class NullBuffer : public std::streambuf {
 protected:
  // not_eof turns even the end-of-file value into a success, so the silenced streams never go into
  // a failed state.
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Copies the tree and points the paths inside it (the climate file named in
// SITE.INP and DAT4.DAT) at the copy.
fs::path copyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string oldRoot = fs::canonical(from).string();
  const std::string newRoot = to.string();
  for (const auto& e : fs::recursive_directory_iterator(to)) {
    if (!e.is_regular_file()) continue;
    std::string content = readFile(e.path());
    bool changed = false;
    // The search resumes behind the inserted text, or a new root that contains the old one would
    // match forever. With "/c" replaced by "/tmp/c", the match at 0 continues at 6.
    for (auto at = content.find(oldRoot); at != std::string::npos; at = content.find(oldRoot, at + newRoot.size())) {
      content.replace(at, oldRoot.size(), newRoot);
      changed = true;
    }
    if (changed) writeFile(e.path(), content);
  }
  return to;
}

}  // namespace

const fs::path& scratch() {
  static Scratch folder;
  return folder.path;
}

void writeFile(const fs::path& file, std::string_view content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A file that cannot be opened gives an empty string, not an exception.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void quietStreams() {
  if (std::getenv("CORVANE_FUZZ_VERBOSE")) return;
  static NullBuffer nothing;
  std::cout.rdbuf(&nothing);
  std::cerr.rdbuf(&nothing);
  std::clog.rdbuf(&nothing);
}

fs::path preparedTree() {
  const char* env = std::getenv("CORVANE_FUZZ_CASE");
  const fs::path tree = env && *env ? fs::path(env) : fs::path(CORVANE_FUZZ_CASE_DEFAULT);
  // The empty path is refused separately, since joined with PROJECT it would become a relative
  // path looked up in the working directory.
  if (tree.empty() || !fs::is_directory(tree / "PROJECT"))
    throw std::runtime_error("no prepared case tree at '" + tree.string() +
                             "': run fuzz_prepare (scripts/fuzz.sh does) or set CORVANE_FUZZ_CASE");
  return tree;
}

TreeSnapshot::TreeSnapshot(fs::path root) : root_(std::move(root)) {
  for (const auto& e : fs::recursive_directory_iterator(root_)) {
    if (e.is_directory()) {
      folders_.push_back(e.path());
    } else if (e.is_regular_file()) {
      Entry entry;
      entry.content = readFile(e.path());
      entry.size = entry.content.size();
      entry.time = fs::last_write_time(e.path());
      files_.emplace(e.path(), std::move(entry));
    }
  }
}

// Rewriting gives the file a new modification time, which must be recorded, or every later restore
// would take the file for changed and write it again.
void TreeSnapshot::put(const fs::path& file, Entry& entry) {
  writeFile(file, entry.content);
  entry.time = fs::last_write_time(file);
}

void TreeSnapshot::restore() {
  // Extras are gathered first and removed after the walk, so the iterator never runs over a tree
  // being deleted.
  std::vector<fs::path> extra;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    if (it->is_directory()) {
      if (std::find(folders_.begin(), folders_.end(), p) == folders_.end()) {
        extra.push_back(p);
        // The whole new folder goes at once, so its contents need no entries of their own.
        it.disable_recursion_pending();
      }
      continue;
    }
    if (files_.find(p) == files_.end()) extra.push_back(p);
  }
  // Removal comes before re-creation: a file standing where a folder belongs, or the reverse, has
  // to be gone first.
  for (const auto& p : extra) fs::remove_all(p, ec);
  for (const auto& folder : folders_) fs::create_directories(folder, ec);
  for (auto& [file, entry] : files_) {
    const auto size = fs::file_size(file, ec);
    // A missing file sets ec in file_size and is written again from memory.
    if (ec || size != entry.size || fs::last_write_time(file, ec) != entry.time) put(file, entry);
  }
}

// Members initialise in declaration order, so root is ready when copyTree fills it, and the
// snapshot holds the already rewritten paths.
CaseCopy::CaseCopy()
    : root(scratch() / "tree"),
      project(root / "PROJECT" / "shade"),
      folder((project / kCaseName).string() + "/"),
      snapshot(copyTree(preparedTree(), root)) {}

CaseCopy& caseCopy() {
  static CaseCopy copy;
  return copy;
}

// With two parts, "a\n#--\nb" gives "a\n" and "b". Separators beyond the last wanted part stay in
// that part's text.
std::vector<std::string_view> splitParts(std::string_view input, std::size_t parts) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < parts) {
    const auto at = input.find(kPartSeparator);
    if (at == std::string_view::npos) break;
    out.push_back(input.substr(0, at + 1));  // the part keeps its last line end
    input.remove_prefix(at + kPartSeparator.size());
  }
  out.push_back(input);
  out.resize(parts);
  return out;
}

Prefixed takePrefix(std::string_view input) {
  // An empty input yields parameter 0 and an empty rest, as front() needs at least one byte.
  if (input.empty()) return {};
  return {static_cast<std::uint8_t>(input.front()), input.substr(1)};
}

}  // namespace fuzz
