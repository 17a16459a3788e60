// What every fuzz target shares: the fuzz bytes as text, a scratch folder
// per process for readers that take a path, a copy of the prepared case tree
// that is put back before each input, and quiet standard streams.
//
// A target decides itself which failures of its reader are documented (and
// so caught) and lets everything else escape: a crash, a sanitizer report,
// an allocation beyond libFuzzer's limit and any exception the reader does
// not document end the run as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

namespace fs = std::filesystem;

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The scratch folder of this process: <temp>/corvane-fuzz-XXXXXX, made at the
// first call below TMPDIR or, without it, /dev/shm (else
// std::filesystem::temp_directory_path()), removed at a normal exit. A crash leaves it behind; scripts/fuzz.sh points TMPDIR
// at a folder of its own and empties it after each run. Writes below it are
// not synced (platform::UnsyncedFolders).
const fs::path& scratch();

// Writes the bytes as the whole file (made or replaced, no sync: the file
// lives only as long as one input).
void writeFile(const fs::path& file, std::string_view content);
std::string readFile(const fs::path& file);

// Standard output and standard error go nowhere (engines write their
// screen lines to std::cerr), unless CORVANE_FUZZ_VERBOSE is set. Sanitizer
// and libFuzzer reports do not go through the C++ streams and stay visible.
void quietStreams();

// The case tree fuzz_prepare made: <root>/PROJECT/shade/<case>/ with the
// engine chain run on it, <root>/ZIZOZAR/ and the climate copy. Taken from
// CORVANE_FUZZ_CASE, else the build's fuzz/case folder.
fs::path preparedTree();
inline constexpr const char* kCaseName = "Base1";

// A copy of a folder tree in memory that can be put back: files changed,
// replaced or removed since the snapshot get their content again, files
// made since are removed. Changes are found by size and modification time.
class TreeSnapshot {
 public:
  explicit TreeSnapshot(fs::path root);
  void restore();
  const fs::path& root() const { return root_; }

 private:
  struct Entry {
    std::string content;
    std::uintmax_t size = 0;
    fs::file_time_type time;
  };
  void put(const fs::path& file, Entry& entry);
  fs::path root_;
  std::map<fs::path, Entry> files_;
  std::vector<fs::path> folders_;
};

// The prepared case tree copied into the scratch folder once per process,
// with its snapshot. restore() before each input gives every input the same
// case.
struct CaseCopy {
  fs::path root;     // <scratch>/tree
  fs::path project;  // <root>/PROJECT/shade/
  fs::path folder;   // <project>/Base1/, ending with '/'
  TreeSnapshot snapshot;
  CaseCopy();
  void restore() { snapshot.restore(); }
};
CaseCopy& caseCopy();

// Splits an input into parts at lines "#--" (the seeds of targets that read
// two files hold both, separated so). Missing parts are empty.
std::vector<std::string_view> splitParts(std::string_view input, std::size_t parts);
inline constexpr std::string_view kPartSeparator = "\n#--\n";

// The first byte of an input as a small parameter (for readers that take a
// count besides the file) and the rest as the file.
struct Prefixed {
  std::uint8_t parameter = 0;
  std::string_view rest;
};
Prefixed takePrefix(std::string_view input);

}  // namespace fuzz

// The initialisation of a target that needs nothing but quiet streams.
#define FUZZ_QUIET_TARGET()                            \
  extern "C" int LLVMFuzzerInitialize(int*, char***) { \
    fuzz::quietStreams();                              \
    return 0;                                          \
  }
