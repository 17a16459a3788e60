#include "platform/paths.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Splits a name into characters: a UTF-8 lead byte with its continuation
// bytes, or a single stray byte.
std::vector<std::string_view> characters(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i + 1;
    if (static_cast<unsigned char>(s[i]) >= 0xC0)
      while (j < s.size() && j - i < 4 && isContinuation(static_cast<unsigned char>(s[j]))) ++j;
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// An entry of a folder as readdir gives it: its name and type (DT_*).
struct FolderEntry {
  std::string name;
  unsigned char type = DT_UNKNOWN;
};

using Entries = std::shared_ptr<const std::vector<FolderEntry>>;  // null: the folder cannot be read

}  // namespace

struct ResolveScope::Memory {
  std::unordered_map<std::string, fs::file_type> types;  // [path]
  std::unordered_map<std::string, Entries> folders;      // [folder]: its entries
};

namespace {

thread_local ResolveScope::Memory* memory = nullptr;

// The type of an entry readdir gives, where that type is what a status
// call gives for it (not for symbolic links or when readdir cannot tell).
std::optional<fs::file_type> knownType(unsigned char type) {
  if (type == DT_REG) return fs::file_type::regular;
  if (type == DT_DIR) return fs::file_type::directory;
  return std::nullopt;
}

// The names in a folder but "." and ".."; nothing when it cannot be read.
std::optional<std::vector<FolderEntry>> readEntries(const fs::path& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<FolderEntry> out;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry(e->d_name);
    if (entry != "." && entry != "..") out.push_back({std::string(entry), e->d_type});
  }
  ::closedir(dir);
  return out;
}

// Listings of folders kept for the whole process, each with the folder's
// identity and change time when it was listed. A listing is used again only
// while a status call of the folder gives the same device, inode and change
// time: adding, removing or renaming an entry sets the change time, and a
// folder put in the place of another has another inode. A listing is kept
// only when the folder last changed well before the listing began (by the
// clock the kernel stamps local files with), so that a change right after it
// cannot carry the same time stamp (coarse clocks, file systems that keep
// times to two seconds).
struct KeptListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};
  Entries entries;
};
constexpr std::time_t kSettledSeconds = 2;
constexpr std::size_t kListingsKept = 4096;
std::mutex keptMutex;
std::unordered_map<std::string, KeptListing> kept;  // [folder as given]

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The entries of a folder from the kept listing while it is still valid,
// else read and kept when the folder has settled. `read` false: there is
// no such listing, the caller reads the folder itself (it is missing, no
// folder, or changed just now).
struct KeptEntries {
  bool read = false;
  Entries entries;  // null when read: the folder could not be read
};
KeptEntries keptEntries(const fs::path& folder) {
  const char* name = folder.empty() ? "." : folder.c_str();
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  struct stat info {};
  if (::stat(name, &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  {
    const std::lock_guard lock(keptMutex);
    const auto at = kept.find(folder.native());
    if (at != kept.end()) {
      const KeptListing& k = at->second;
      if (k.device == info.st_dev && k.inode == info.st_ino && sameTime(k.changed, info.st_ctim))
        return {true, k.entries};
      kept.erase(at);
    }
  }
  if (info.st_ctim.tv_sec >= now.tv_sec - kSettledSeconds) return {};
  auto read = readEntries(folder);
  if (!read) return {true, nullptr};
  auto entries = std::make_shared<const std::vector<FolderEntry>>(std::move(*read));
  const std::lock_guard lock(keptMutex);
  if (kept.size() >= kListingsKept) kept.clear();
  kept[folder.native()] = {info.st_dev, info.st_ino, info.st_ctim, entries};
  return {true, std::move(entries)};
}

// The entries of a folder, from the kept listing while it is still valid.
Entries listedEntries(const fs::path& folder) {
  KeptEntries found = keptEntries(folder);
  if (found.read) return std::move(found.entries);
  auto read = readEntries(folder);
  return read ? std::make_shared<const std::vector<FolderEntry>>(std::move(*read)) : nullptr;
}

// The entries of a folder, listed once in a scope.
const Entries& rememberedEntries(const fs::path& folder) {
  auto [at, added] = memory->folders.try_emplace(folder.native());
  if (added) at->second = listedEntries(folder);
  return at->second;
}

// The type of what p names, symbolic links followed: not_found when there
// is nothing, none when it cannot be found out. In a scope, a name in a
// folder listed before is looked up in the folder's entries.
fs::file_type typeOf(const fs::path& p) {
  const auto find = [&p] {
    std::error_code ec;
    return fs::status(p, ec).type();
  };
  if (memory == nullptr) return find();
  const auto [at, added] = memory->types.try_emplace(p.native(), fs::file_type::none);
  if (!added) return at->second;
  const std::string name = p.filename().native();
  const auto folder = memory->folders.find(p.parent_path().native());
  if (!name.empty() && name != "." && name != ".." && folder != memory->folders.end() && folder->second) {
    const auto& entries = *folder->second;
    const auto e = std::find_if(entries.begin(), entries.end(), [&](const FolderEntry& f) { return f.name == name; });
    if (e == entries.end()) return at->second = fs::file_type::not_found;
    if (const auto type = knownType(e->type)) return at->second = *type;
  }
  return at->second = find();
}

bool entryExists(const fs::path& p) {
  const fs::file_type type = typeOf(p);
  return type != fs::file_type::none && type != fs::file_type::not_found;
}

// The folded bytes of the character at name[i] into `out`: the byte itself
// or its lower case letter, or for C3 xx both bytes with U+00C0..U+00DE
// (C3 80..C3 9E, bar U+00D7, the multiplication sign) lowered. Gives how
// many bytes it took.
int foldedAt(std::string_view name, std::size_t i, char (&out)[2]) {
  const auto b = static_cast<unsigned char>(name[i]);
  if (b >= 'A' && b <= 'Z') {
    out[0] = static_cast<char>(b + 0x20);
    return 1;
  }
  out[0] = name[i];
  if (b != 0xC3 || i + 1 >= name.size()) return 1;
  auto n = static_cast<unsigned char>(name[i + 1]);
  if (n >= 0x80 && n <= 0x9E && n != 0x97) n = static_cast<unsigned char>(n + 0x20);
  out[1] = static_cast<char>(n);
  return 2;
}

// foldCase(name) == folded, without making the folded name.
bool foldsTo(std::string_view name, std::string_view folded) {
  if (name.size() != folded.size()) return false;
  for (std::size_t i = 0; i < name.size();) {
    char f[2];
    const int n = foldedAt(name, i, f);
    for (int k = 0; k < n; ++k, ++i)
      if (f[k] != folded[i]) return false;
  }
  return true;
}

// The entries of `folder` that `name` may stand for, in order of
// preference: the exact spelling if it exists, then the other spellings
// that differ only in case, in byte order. `skipExact`: the caller knows
// the exact spelling does not exist, or has searched below it already. Only
// entries of the name's length are folded (folding keeps the length), so a
// folder of many names costs no path per entry.
std::vector<fs::path> candidates(const fs::path& folder, const std::string& name, bool skipExact = false) {
  std::vector<fs::path> out;
  if (!skipExact) {
    fs::path exact = folder / name;
    if (entryExists(exact)) out.push_back(std::move(exact));
  }
  const std::string folded = foldCase(name);
  std::vector<std::string> others;
  const auto consider = [&](std::string_view entry, unsigned char type) {
    if (entry.size() != name.size() || entry == name) return;
    if (!foldsTo(entry, folded)) return;
    if (!knownType(type) && !entryExists(folder / entry)) return;  // dangling link
    others.emplace_back(entry);
  };
  KeptEntries found;
  if (memory != nullptr) found = {true, rememberedEntries(folder)};
  else found = keptEntries(folder);
  if (found.read) {
    if (!found.entries) return out;
    for (const FolderEntry& e : *found.entries) consider(e.name, e.type);
  } else {
    // A folder that changes now and then is read as it is, nothing kept.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return out;
    while (const dirent* e = ::readdir(dir)) {
      const std::string_view entry(e->d_name);
      if (entry != "." && entry != "..") consider(entry, e->d_type);
    }
    ::closedir(dir);
  }
  std::sort(others.begin(), others.end());
  for (auto& o : others) out.push_back(folder / o);
  return out;
}

// Depth-first search over the case spellings of p's components, in order of
// preference, so that a file is found even when an earlier-preferred folder
// spelling does not hold it. Remembers the deepest existing leading part for
// resolveForWrite.
class Search {
 public:
  // The search for p when p, spelled as given, does not exist. The
  // preferred way down is the exact spelling of each component, so the
  // search begins below the longest leading part of p spelled as given
  // that is an existing folder (reached without listing the folders above
  // it), and only when nothing is found there goes on with the other
  // spellings of the components above, the deepest first: the order, the
  // steps counted and the answer are those of the search from the root.
  static Search forMissing(const fs::path& p) {
    Search search(split(p));
    const std::size_t n = search.components_.size();
    // The leading part of p spelled as given with i components (as the
    // root joined with them one by one gives it).
    const auto lead = [&search](std::size_t i) {
      std::string part = search.root_.native();
      for (std::size_t j = 0; j < i; ++j) {
        if (!part.empty() && part.back() != '/') part += '/';
        part += search.components_[j];
      }
      return fs::path(std::move(part));
    };
    // The deepest folder first: the parent of the last component. Whether
    // the leading part one deeper than that folder was found missing (p
    // itself below p's own folder): it need not be looked for again.
    std::size_t depth = n == 0 ? 0 : n - 1;
    bool belowMissing = n == 1 && lead(1).native() == p.native();
    for (; depth > 0; --depth) {
      const fs::file_type type = typeOf(lead(depth));
      if (type == fs::file_type::directory) {
        if (depth + 1 == n) belowMissing = lead(n).native() == p.native();
        break;
      }
      belowMissing = type == fs::file_type::not_found || type == fs::file_type::none;
    }
    // Each folder on the way down took one step of the budget.
    search.budget_ -= static_cast<int>(depth);
    search.exactMissingOnce_ = n > 0 && belowMissing;
    search.found_ = search.step(lead(depth), depth);
    // The leading parts spelled as given are folders (the deepest is), so
    // above it each component's exact spelling has been searched below.
    for (std::size_t i = depth; i-- > 0 && !search.found_;) {
      const std::string& c = search.components_[i];
      if (c == "." || c == "..") continue;
      for (const auto& next : candidates(lead(i), c, true))
        if (search.step(next, i + 1)) {
          search.found_ = true;
          break;
        }
    }
    return search;
  }

  bool found() const { return found_; }
  // The full resolution when found(), else the deepest leading part that exists.
  const fs::path& best() const { return best_; }
  std::size_t bestDepth() const { return bestDepth_; }
  const std::vector<std::string>& components() const { return components_; }

 private:
  bool step(const fs::path& cur, std::size_t i) {
    if (!haveBest_ || i > bestDepth_) {
      best_ = cur;
      bestDepth_ = i;
      haveBest_ = true;
    }
    if (i == components_.size()) return true;
    if (budget_-- <= 0) return false;  // pathological twin trees: give up
    const std::string& c = components_[i];
    if (c == "." || c == "..") {
      const fs::path next = cur / c;
      return entryExists(next) && step(next, i + 1);
    }
    for (const auto& next : candidates(cur, c, std::exchange(exactMissingOnce_, false)))
      if (step(next, i + 1)) return true;
    return false;
  }

  struct Components {
    fs::path root;
    std::vector<std::string> names;
  };
  static Components split(const fs::path& p) {
    Components out{p.root_path(), {}};
    for (const auto& c : p.relative_path()) {
      std::string s = c.string();
      if (!s.empty()) out.names.push_back(std::move(s));
    }
    return out;
  }
  explicit Search(Components c) : components_(std::move(c.names)), root_(std::move(c.root)) {}

  std::vector<std::string> components_;
  fs::path root_;
  fs::path best_;
  std::size_t bestDepth_ = 0;
  bool haveBest_ = false;
  bool found_ = false;
  bool exactMissingOnce_ = false;  // the next candidates() need not look for the exact spelling
  int budget_ = 10000;
};

}  // namespace

std::string foldCase(std::string_view name) {
  std::string out(name);
  for (std::size_t i = 0; i < name.size();) {
    char f[2];
    const int n = foldedAt(name, i, f);
    for (int k = 0; k < n; ++k, ++i) out[i] = f[k];
  }
  return out;
}

bool namesEqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && foldCase(a) == foldCase(b);
}

bool nameLessNoCase(std::string_view a, std::string_view b) {
  const std::string fa = foldCase(a), fb = foldCase(b);
  if (fa != fb) return fa < fb;
  return a < b;
}

bool globMatchNoCase(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return true;
  const std::string fp = foldCase(pattern), fn = foldCase(name);
  const auto pc = characters(fp), nc = characters(fn);
  // Iterative wildcard match with one back-track point (the last '*').
  std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < nc.size()) {
    if (p < pc.size() && pc[p] == "*") {
      starP = p++;
      starN = n;
    } else if (p < pc.size() && (pc[p] == "?" || pc[p] == nc[n])) {
      ++p;
      ++n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pc.size() && pc[p] == "*") ++p;
  return p == pc.size();
}

ResolveScope::ResolveScope() {
  if (memory == nullptr) {
    memory_ = std::make_unique<Memory>();
    memory = memory_.get();
  }
}

ResolveScope::~ResolveScope() {
  if (memory_ != nullptr) memory = nullptr;
}

namespace {

// The folders FoldersOnDisk scopes hold, innermost last.
std::vector<std::string> foldersOnDisk;

std::string folderKey(const fs::path& folder) {
  std::string key = folder.lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

// The held folder p names an entry of, when there is one.
std::optional<fs::path> heldFolderOf(const fs::path& p) {
  if (foldersOnDisk.empty()) return std::nullopt;
  const fs::path name = p.filename();
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const std::string key = folderKey(p.parent_path());
  for (const std::string& held : foldersOnDisk)
    if (held == key) return fs::path(held);
  return std::nullopt;
}

}  // namespace

FoldersOnDisk::FoldersOnDisk(const std::vector<fs::path>& folders) : before_(foldersOnDisk.size()) {
  for (const fs::path& folder : folders) {
    if (folder.empty()) continue;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    const std::string key = folderKey(folder);
    // Every component as written must be on disk: an existing folder reached
    // by another spelling of a component is not held.
    if (fs::path(key).is_relative() || !entryExists(key)) continue;
    foldersOnDisk.push_back(key);
    added_.push_back(key);
  }
}

FoldersOnDisk::~FoldersOnDisk() { foldersOnDisk.resize(before_); }

std::optional<fs::path> resolve(const fs::path& p) {
  if (p.empty()) return std::nullopt;
  if (entryExists(p)) return p;  // exact spelling of every component
  if (const auto folder = heldFolderOf(p)) return resolveIn(*folder, p.filename().string());
  const Search search = Search::forMissing(p);
  if (!search.found()) return std::nullopt;
  if (search.best().empty()) return fs::path(".");
  return search.best();
}

std::optional<fs::path> resolveIn(const fs::path& folder, std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return std::nullopt;
  fs::path exact = folder / name;
  if (entryExists(exact)) return exact;
  auto others = candidates(folder, std::string(name), true);
  if (others.empty()) return std::nullopt;
  return std::move(others.front());
}

fs::path resolveForWriteIn(const fs::path& folder, std::string_view name) {
  return resolveIn(folder, name).value_or(folder / name);
}

fs::path resolveForWrite(const fs::path& p) {
  if (p.empty()) return p;
  if (entryExists(p)) return p;
  if (const auto folder = heldFolderOf(p)) return resolveForWriteIn(*folder, p.filename().string());
  const Search search = Search::forMissing(p);
  fs::path out = search.best();
  for (std::size_t i = search.bestDepth(); i < search.components().size(); ++i)
    out /= search.components()[i];
  return out;
}

bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<fs::path> leadingPartThrough(const fs::path& path, std::string_view component) {
  fs::path lead;
  for (const auto& part : path) {
    lead /= part;
    if (namesEqualNoCase(part.string(), component)) return lead;
  }
  return std::nullopt;
}

std::vector<fs::path> listFolder(const fs::path& folder, std::string_view pattern,
                                 EntryKind kind) {
  std::vector<fs::path> out;
  const auto dir = resolve(folder.empty() ? fs::path(".") : folder);
  if (!dir) return out;
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(*dir, ec);
  if (ec) return out;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (!globMatchNoCase(pattern, name)) continue;
    if (kind != EntryKind::Any) {
      std::error_code sec;
      const auto st = fs::status(it->path(), sec);
      if (sec) continue;
      if (kind == EntryKind::Files && !fs::is_regular_file(st)) continue;
      if (kind == EntryKind::Folders && !fs::is_directory(st)) continue;
    }
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return nameLessNoCase(a, b); });
  out.reserve(names.size());
  for (const auto& n : names) out.push_back(*dir / n);
  return out;
}

FileStamp fileStamp(const fs::path& file) {
  FileStamp stamp;
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  stamp.nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  return stamp;
}

std::vector<std::pair<std::string, FileStamp>> folderStamps(const fs::path& folder) {
  std::vector<std::pair<std::string, FileStamp>> out;
  const auto entries = readEntries(folder);
  if (!entries) return out;
  for (const FolderEntry& e : *entries) out.emplace_back(e.name, fileStamp(folder / e.name));
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace platform
