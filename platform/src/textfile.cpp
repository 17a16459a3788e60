#include "platform/textfile.h"

#include "platform/paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

void setError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

std::string reason(int err) { return std::generic_category().message(err); }

// The process umask, read without changing it (a umask(2) round trip would
// race with other threads creating files).
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      try {
        return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
      } catch (...) {
        break;
      }
    }
  }
  return 022;
}

bool writeAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A streamed file asks the disk to take what was appended every this many bytes.
constexpr std::uint64_t kWritebackBytes = 512 * 1024;

// ---- Unsynced folders

// A folder as the unsynced folders are compared: absolute, lexically
// normal, without a final slash, case folded.
std::string unsyncedKey(const fs::path& folder) {
  std::error_code ec;
  std::string key = (folder.is_absolute() ? folder : fs::absolute(folder, ec)).lexically_normal().native();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return foldCase(key);
}

struct UnsyncedList {
  std::mutex mutex;
  std::vector<std::string> keys;  // a key once per scope that holds it
  std::atomic<std::size_t> count{0};
};
UnsyncedList& unsyncedList() {
  static UnsyncedList list;
  return list;
}

bool unsyncedKeyHeld(const std::string& key) {
  UnsyncedList& list = unsyncedList();
  const std::lock_guard lock(list.mutex);
  for (const std::string& top : list.keys)
    if (key == top || (key.size() > top.size() && key.compare(0, top.size(), top) == 0 &&
                       (top.back() == '/' || key[top.size()] == '/')))
      return true;
  return false;
}

void syncFolderNow(const fs::path& folder) {
  if (isUnsyncedFolder(folder)) return;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename has happened already
  ::close(fd);
}

// The folders whose renames a FolderSyncBatch still has to make durable.
struct PendingSyncs {
  std::mutex mutex;
  int batches = 0;
  std::vector<std::string> folders;
};
PendingSyncs& pendingSyncs() {
  static PendingSyncs pending;
  return pending;
}

}  // namespace

bool isUnsyncedFolder(const fs::path& folder) {
  if (unsyncedList().count.load(std::memory_order_acquire) == 0) return false;
  return unsyncedKeyHeld(unsyncedKey(folder));
}

UnsyncedFolders::UnsyncedFolders(std::vector<fs::path> folders) {
  for (const fs::path& folder : folders) keys_.push_back(unsyncedKey(folder));
  UnsyncedList& list = unsyncedList();
  const std::lock_guard lock(list.mutex);
  list.keys.insert(list.keys.end(), keys_.begin(), keys_.end());
  list.count.store(list.keys.size(), std::memory_order_release);
}

UnsyncedFolders::~UnsyncedFolders() {
  UnsyncedList& list = unsyncedList();
  const std::lock_guard lock(list.mutex);
  for (const std::string& key : keys_) {
    const auto at = std::find(list.keys.begin(), list.keys.end(), key);
    if (at != list.keys.end()) list.keys.erase(at);
  }
  list.count.store(list.keys.size(), std::memory_order_release);
}

std::optional<std::string> unsyncedFolderEntry(const fs::path& folder) {
  if (!isUnsyncedFolder(folder)) return std::nullopt;
  return std::string(kUnsyncedFolderVariable) + "=" + folder.string();
}

std::unique_ptr<UnsyncedFolders> unsyncedFolderFromEnvironment(const fs::path& folder) {
  const char* named = std::getenv(kUnsyncedFolderVariable);
  if (named == nullptr || *named == '\0' || folder.empty()) return nullptr;
  if (unsyncedKey(named) != unsyncedKey(folder)) return nullptr;
  return std::make_unique<UnsyncedFolders>(std::vector<fs::path>{folder});
}

void syncFolder(const fs::path& folder) {
  if (isUnsyncedFolder(folder)) return;
  PendingSyncs& pending = pendingSyncs();
  {
    const std::lock_guard lock(pending.mutex);
    if (pending.batches > 0) {
      if (std::find(pending.folders.begin(), pending.folders.end(), folder.native()) == pending.folders.end())
        pending.folders.push_back(folder.native());
      return;
    }
  }
  syncFolderNow(folder);
}

namespace {

// Temporary names: "." + name + marker + six letters or digits (mkstemp).
constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::string_view kOldCopyMarker = ".copy-";  // the tree copy's own, in earlier builds
constexpr std::size_t kUniqueLength = 6;

bool isAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The name of the file a temporary file name belongs to, or nothing.
std::optional<std::string_view> temporaryOwner(std::string_view entry) {
  if (entry.size() < 2 + kUniqueLength || entry.front() != '.') return std::nullopt;
  for (char c : entry.substr(entry.size() - kUniqueLength))
    if (!isAsciiAlnum(c)) return std::nullopt;
  const std::string_view rest = entry.substr(1, entry.size() - 1 - kUniqueLength);
  for (const std::string_view marker : {kTemporaryMarker, kOldCopyMarker})
    if (rest.size() > marker.size() && rest.substr(rest.size() - marker.size()) == marker)
      return rest.substr(0, rest.size() - marker.size());
  return std::nullopt;
}

// A temporary file beside the file being written, locked for as long as it
// is being written (see removeStaleTemporaries).
struct Temporary {
  std::string path;
  int fd = -1;
};

// Closes and removes a temporary file that is not to be put in place.
void discardTemporary(Temporary& temp) noexcept {
  if (temp.fd < 0) return;
  ::close(temp.fd);
  ::unlink(temp.path.c_str());
  temp.fd = -1;
}

bool createTemporary(const fs::path& folder, const fs::path& file, Temporary& temp, int& err) {
  temp.path = (folder / ("." + file.filename().string() + std::string(kTemporaryMarker) + "XXXXXX")).string();
  temp.fd = ::mkostemp(temp.path.data(), O_CLOEXEC);
  if (temp.fd < 0) {
    err = errno;
    return false;
  }
  // A file system without locks leaves the file unlocked; the age rule then
  // still keeps it for a while.
  ::flock(temp.fd, LOCK_EX | LOCK_NB);
  return true;
}

// Gives the written temporary file its permission bits, flushes it to disk
// and renames it over `file` (still locked, so it cannot be taken for stale
// meanwhile), then closes it. On failure the temporary file is removed and
// *what names the failed step.
bool finishTemporary(Temporary& temp, const fs::path& file, mode_t mode, std::string& what, int& err) {
  auto fail = [&](const char* step) {
    err = errno;
    what = step;
    discardTemporary(temp);
    return false;
  };
  if (::fchmod(temp.fd, mode) != 0) return fail("cannot set permissions");
  // A file that dies with the calculation is only put in place.
  if (!isUnsyncedFolder(file.has_parent_path() ? file.parent_path() : fs::path(".")) && ::fsync(temp.fd) != 0)
    return fail("flush to disk failed");
  if (::rename(temp.path.c_str(), file.c_str()) != 0) return fail("rename failed");
  if (::close(temp.fd) != 0) {
    err = errno;
    what = "close failed";
    return false;
  }
  return true;
}

}  // namespace

FolderSyncBatch::FolderSyncBatch() {
  PendingSyncs& pending = pendingSyncs();
  const std::lock_guard lock(pending.mutex);
  ++pending.batches;
}

FolderSyncBatch::~FolderSyncBatch() {
  PendingSyncs& pending = pendingSyncs();
  std::vector<std::string> folders;
  {
    const std::lock_guard lock(pending.mutex);
    if (--pending.batches > 0) return;
    folders.swap(pending.folders);
  }
  for (const std::string& folder : folders) syncFolderNow(folder);
}

void syncFolderTreeNow(const fs::path& folder) {
  PendingSyncs& pending = pendingSyncs();
  std::vector<std::string> below;
  {
    const std::lock_guard lock(pending.mutex);
    const std::string& top = folder.native();
    const auto under = [&](const std::string& f) {
      return f == top || (f.size() > top.size() && f.compare(0, top.size(), top) == 0 &&
                          (top.back() == '/' || f[top.size()] == '/'));
    };
    auto kept = std::stable_partition(pending.folders.begin(), pending.folders.end(),
                                      [&](const std::string& f) { return !under(f); });
    below.assign(kept, pending.folders.end());
    pending.folders.erase(kept, pending.folders.end());
  }
  std::stable_sort(below.begin(), below.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& f : below)
    if (f != folder.native()) syncFolderNow(f);
  syncFolderNow(folder);
}

bool isAtomicTemporary(std::string_view fileName) { return temporaryOwner(fileName).has_value(); }

bool isAtomicTemporaryOf(std::string_view fileName, std::string_view name) {
  const auto owner = temporaryOwner(fileName);
  return owner && namesEqualNoCase(*owner, name);
}

namespace {

bool notLater(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec <= b.tv_nsec);
}

// Removes those of the temporary files `names` of `folder` that are regular
// files no process holds locked and that were last changed at or before
// `changedBy`. Returns how many were removed; failures are skipped.
int removeUnheldTemporaries(const fs::path& folder, const std::vector<std::string>& names, const timespec& changedBy) {
  int removed = 0;
  for (const auto& candidate : names) {
    const std::string path = (folder / candidate).string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && notLater(st.st_mtim, changedBy) &&
                       ::flock(fd, LOCK_EX | LOCK_NB) == 0;  // no live writer holds it
    struct stat current {};
    if (stale && ::lstat(path.c_str(), &current) == 0 && current.st_dev == st.st_dev &&
        current.st_ino == st.st_ino && ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

// The temporary files in `folder` for which `wanted` holds.
template <class Wanted>
std::vector<std::string> temporariesIn(const fs::path& folder, Wanted wanted) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir))
    if (wanted(std::string_view(entry->d_name))) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

}  // namespace

int removeStaleTemporaries(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string name = file.filename().string();
  if (name.empty()) return 0;
  const auto names = temporariesIn(folder, [&](std::string_view entry) { return isAtomicTemporaryOf(entry, name); });
  timespec changedBy{};
  ::clock_gettime(CLOCK_REALTIME, &changedBy);
  changedBy.tv_sec -= kStaleTemporaryAgeSeconds;
  changedBy.tv_nsec = 999999999;  // whole seconds of age, as the rule states
  return removeUnheldTemporaries(folder, names, changedBy);
}

int removeLeftoverTemporaries(const fs::path& folder, const timespec& changedBefore) {
  if (folder.empty()) return 0;
  const auto names = temporariesIn(folder, [](std::string_view entry) { return isAtomicTemporary(entry); });
  timespec changedBy = changedBefore;
  if (changedBy.tv_nsec > 0) {
    --changedBy.tv_nsec;
  } else {
    --changedBy.tv_sec;
    changedBy.tv_nsec = 999999999;
  }
  return removeUnheldTemporaries(folder, names, changedBy);
}

// ---- Files replaced together ----------------------------------------------

namespace {

constexpr std::string_view kStagedSuffix = ".staged";
constexpr std::string_view kJournalSuffix = ".together";

fs::path besideAs(const fs::path& file, std::string_view suffix) {
  const fs::path found = resolveForWrite(file);
  return found.parent_path() / ("." + found.filename().string() + std::string(suffix));
}

// The journal of the group named by `firstFile`, found whatever the case of
// its name (the first file may not have existed when it was written).
std::optional<fs::path> journalOf(const fs::path& firstFile) { return resolve(besideAs(firstFile, kJournalSuffix)); }

bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The entries of the journal's folder, listed once for all the names of the
// journal and kept up to date with the renames of the completion. A name is
// looked up as resolveIn looks it up in that folder: the exact spelling,
// else the first (in byte order) of the spellings of the same letters in
// another case; a symbolic link that leads nowhere is no entry.
class JournalFolder {
 public:
  explicit JournalFolder(fs::path folder) : folder_(std::move(folder)) {
    DIR* dir = ::opendir(folder_.empty() ? "." : folder_.c_str());
    if (dir == nullptr) return;
    while (const dirent* e = ::readdir(dir)) {
      const std::string_view name(e->d_name);
      if (name != "." && name != "..") entries_.push_back({std::string(name), e->d_type});
    }
    ::closedir(dir);
  }
  std::optional<fs::path> find(const std::string& name) const {
    const std::string* other = nullptr;
    for (const Entry& e : entries_) {
      if (!exists(e)) continue;
      if (e.name == name) return folder_ / name;
      if (namesEqualNoCase(e.name, name) && (other == nullptr || e.name < *other)) other = &e.name;
    }
    if (other == nullptr) return std::nullopt;
    return folder_ / *other;
  }
  // `from` was renamed to `to` (both entries of the folder).
  void renamed(const fs::path& from, const fs::path& to) {
    const std::string fromName = from.filename().string(), toName = to.filename().string();
    std::erase_if(entries_, [&](const Entry& e) { return e.name == fromName || e.name == toName; });
    entries_.push_back({toName, DT_REG});
  }

 private:
  struct Entry {
    std::string name;
    unsigned char type = DT_UNKNOWN;
  };
  bool exists(const Entry& e) const {
    if (e.type == DT_REG || e.type == DT_DIR) return true;
    std::error_code ec;
    return fs::exists(folder_ / e.name, ec);
  }
  fs::path folder_;
  std::vector<Entry> entries_;
};

}  // namespace

fs::path stagedFileOf(const fs::path& file) { return besideAs(file, kStagedSuffix); }

bool replaceTogether(const std::vector<fs::path>& files, std::string* error) {
  if (files.empty()) return true;
  const fs::path folder = resolveForWrite(files.front()).parent_path();
  std::string journal;
  for (const fs::path& file : files) {
    const fs::path target = resolveForWrite(file);
    if (target.parent_path() != folder) {
      setError(error, "cannot replace '" + target.string() + "' together with '" + files.front().string() +
                          "': not in the same folder");
      return false;
    }
    if (!resolve(stagedFileOf(target))) {
      setError(error, "cannot replace '" + target.string() + "': its new content '" + stagedFileOf(target).string() +
                          "' is missing");
      return false;
    }
    journal += target.filename().string() + "\r\n";
  }
  // The staged files are on disk before the journal says they are the files.
  syncFolderNow(folder);
  if (!writeFileAtomic(besideAs(files.front(), kJournalSuffix), journal, error)) return false;
  syncFolderNow(folder);
  return finishReplaceTogether(files.front(), error);
}

bool finishReplaceTogether(const fs::path& firstFile, std::string* error) {
  const std::optional<fs::path> journal = journalOf(firstFile);
  if (!journal) return true;
  std::string readError;
  const auto text = readFile(*journal, &readError);
  if (!text) {
    setError(error, readError);
    return false;
  }
  const fs::path folder = journal->parent_path();
  JournalFolder entries(folder);
  for (const std::string& name : splitLines(*text)) {
    if (!plainName(name)) {
      setError(error, "cannot complete the replacement '" + journal->string() + "': '" + name + "' is not a file name");
      return false;
    }
    const auto staged = entries.find("." + name + std::string(kStagedSuffix));
    if (!staged) continue;  // renamed already
    const fs::path target = entries.find(name).value_or(folder / name);
    if (::rename(staged->c_str(), target.c_str()) != 0) {
      setError(error, "cannot put '" + staged->string() + "' in place of '" + target.string() + "': " + reason(errno));
      return false;
    }
    entries.renamed(*staged, target);
  }
  syncFolderNow(folder);
  if (::unlink(journal->c_str()) != 0 && errno != ENOENT) {
    setError(error, "cannot remove '" + journal->string() + "': " + reason(errno));
    return false;
  }
  syncFolder(folder);
  return true;
}

void discardStaged(const std::vector<fs::path>& files) {
  if (files.empty() || journalOf(files.front())) return;
  for (const fs::path& file : files)
    if (const auto staged = resolve(stagedFileOf(file))) ::unlink(staged->c_str());
}

bool AtomicFileStream::open(const fs::path& target, std::string* error) {
  abandon();
  appended_ = unsentFrom_ = 0;
  fs::path file = resolveForWrite(target);
  const std::string shown = file.string();
  if (file.empty() || file.filename().empty() || file.filename() == "." ||
      file.filename() == "..") {
    setError(error, "cannot write '" + target.string() + "': not a file name");
    return false;
  }

  // Keep a symbolic link: replace what it points to.
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(file, ec))) {
    const fs::path real = fs::weakly_canonical(file, ec);
    if (!ec) file = real;
  }

  struct stat old {};
  bool replacing = false;
  if (::stat(file.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) {
      setError(error, "cannot write '" + shown + "': it is a folder");
      return false;
    }
    replacing = true;
  }

  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  removeStaleTemporaries(file);
  Temporary temp;
  int err = 0;
  if (!createTemporary(folder, file, temp, err)) {
    setError(error, "cannot write '" + shown + "': cannot create a temporary file in '" +
                        folder.string() + "': " + reason(err));
    return false;
  }
  synced_ = !isUnsyncedFolder(folder);
  file_ = std::move(file);
  shown_ = shown;
  tempPath_ = std::move(temp.path);
  fd_ = temp.fd;
  replacing_ = replacing;
  oldMode_ = old.st_mode;
  oldUid_ = old.st_uid;
  oldGid_ = old.st_gid;
  return true;
}

bool AtomicFileStream::append(std::string_view bytes, std::string* error) {
  if (fd_ < 0) {
    setError(error, "cannot write '" + shown_ + "': not open");
    return false;
  }
  int err = 0;
  if (!writeAll(fd_, bytes, err)) {
    abandon();
    setError(error, "cannot write '" + shown_ + "': write failed: " + reason(err));
    return false;
  }
  appended_ += bytes.size();
  if (synced_ && appended_ - unsentFrom_ >= kWritebackBytes) {
    // Starts the writing of what was appended since; waits for nothing (a
    // hint: the commit's fsync still makes the file durable).
    ::sync_file_range(fd_, static_cast<off_t>(unsentFrom_), static_cast<off_t>(appended_ - unsentFrom_),
                      SYNC_FILE_RANGE_WRITE);
    unsentFrom_ = appended_;
  }
  return true;
}

bool AtomicFileStream::commit(std::string* error) {
  if (fd_ < 0) {
    setError(error, "cannot write '" + shown_ + "': not open");
    return false;
  }
  const mode_t mode = replacing_ ? (static_cast<mode_t>(oldMode_) & 07777) : (0666 & ~currentUmask());
  if (replacing_ && ::fchown(fd_, static_cast<uid_t>(oldUid_), static_cast<gid_t>(oldGid_)) != 0) {
    // Only possible as root or for one's own group; keeping the owner is best effort.
  }
  Temporary temp{tempPath_, fd_};
  fd_ = -1;
  std::string what;
  int err = 0;
  if (!finishTemporary(temp, file_, mode, what, err)) {
    setError(error, "cannot write '" + shown_ + "': " + what + ": " + reason(err));
    return false;
  }
  syncFolder(file_.has_parent_path() ? file_.parent_path() : fs::path("."));
  return true;
}

bool AtomicFileStream::written(std::string& bytes, std::string* error) const {
  bytes.clear();
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    setError(error, "cannot read back '" + shown_ + "': " + (fd_ < 0 ? std::string("not open") : reason(errno)));
    return false;
  }
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      setError(error, "cannot read back '" + shown_ + "': " + (n < 0 ? reason(errno) : std::string("file shorter")));
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void AtomicFileStream::sendAhead() {
  if (fd_ < 0 || !synced_ || appended_ == unsentFrom_) return;
  ::sync_file_range(fd_, static_cast<off_t>(unsentFrom_), static_cast<off_t>(appended_ - unsentFrom_),
                    SYNC_FILE_RANGE_WRITE);
  unsentFrom_ = appended_;
}

void AtomicFileStream::abandon() noexcept {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(tempPath_.c_str());
  fd_ = -1;
}

bool writeFileAtomic(const fs::path& target, std::string_view bytes, std::string* error) {
  AtomicFileStream stream;
  return stream.open(target, error) && stream.append(bytes, error) && stream.commit(error);
}

namespace {

// A copy in its temporary file, its writing to disk begun, not yet synced
// and renamed.
struct PreparedCopy {
  Temporary temp;
  fs::path file, folder;
  mode_t mode = 0;
  std::string shown;  // the start of its messages
};

bool prepareCopy(const fs::path& source, const fs::path& target, PreparedCopy& out, std::string* error,
                 AtomicFileGroup::Target kind = AtomicFileGroup::Target::Lookup) {
  const fs::path file = kind == AtomicFileGroup::Target::Lookup ? resolveForWrite(target) : target;
  const std::string shown = "cannot copy '" + source.string() + "' to '" + file.string() + "': ";
  if (file.empty() || file.filename().empty() || file.filename() == "." || file.filename() == "..") {
    setError(error, shown + "not a file name");
    return false;
  }
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    setError(error, shown + reason(errno));
    return false;
  }
  struct stat from {};
  if (::fstat(in, &from) != 0 || !S_ISREG(from.st_mode)) {
    ::close(in);
    setError(error, shown + "the source is not a file");
    return false;
  }
  struct stat existing {};
  if (kind != AtomicFileGroup::Target::New && ::lstat(file.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    ::close(in);
    setError(error, shown + "the target is a folder");
    return false;
  }

  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (kind != AtomicFileGroup::Target::New) removeStaleTemporaries(file);
  Temporary temp;
  int err = 0;
  if (!createTemporary(folder, file, temp, err)) {
    ::close(in);
    setError(error, shown + "cannot create a temporary file in '" + folder.string() + "': " + reason(err));
    return false;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n < 0 || (n > 0 && !writeAll(temp.fd, std::string_view(buf, static_cast<std::size_t>(n)), err))) {
      ::close(in);
      discardTemporary(temp);
      setError(error, shown + (n < 0 ? "read failed: " : "write failed: ") + reason(err));
      return false;
    }
    if (n == 0) break;
  }
  ::close(in);
  if (!isUnsyncedFolder(folder)) ::sync_file_range(temp.fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: the sync below waits for it
  out = PreparedCopy{std::move(temp), file, folder, from.st_mode & 07777, shown};
  return true;
}

bool finishCopy(PreparedCopy& copy, std::string* error) {
  std::string what;
  int err = 0;
  const bool done = finishTemporary(copy.temp, copy.file, copy.mode, what, err);
  copy.temp.fd = -1;
  if (!done) {
    setError(error, copy.shown + what + ": " + reason(err));
    return false;
  }
  syncFolder(copy.folder);
  return true;
}

}  // namespace

bool copyFileAtomic(const fs::path& source, const fs::path& target, std::string* error) {
  PreparedCopy copy;
  return prepareCopy(source, target, copy, error) && finishCopy(copy, error);
}

// ---- Files replaced as a group ----------------------------------------------

struct AtomicFileGroup::Entry {
  std::size_t number = 0;
  std::unique_ptr<AtomicFileStream> stream;
  std::optional<PreparedCopy> copy;
};

// Streams abandon themselves; a prepared copy's temporary file goes here.
void AtomicFileGroup::abandonCopies(std::vector<Entry>& entries) noexcept {
  for (Entry& e : entries)
    if (e.copy) discardTemporary(e.copy->temp);
}

AtomicFileGroup::AtomicFileGroup(bool stopAtFailure) : stopAtFailure_(stopAtFailure) {}

AtomicFileGroup::~AtomicFileGroup() { abandonCopies(entries_); }

void AtomicFileGroup::hold(Entry entry) {
  if (entries_.size() >= kHeldFiles) finishHeld();
  entries_.push_back(std::move(entry));
  if (stopped()) {  // the held files met a failure: this one is not written
    abandonCopies(entries_);
    entries_.clear();
  }
}

void AtomicFileGroup::fail(std::size_t number, std::string message) {
  failures_.push_back({number, std::move(message)});
  if (stopAtFailure_ && !stopped()) stoppedAt_ = number;
}

std::size_t AtomicFileGroup::write(const fs::path& target, std::string_view bytes) {
  if (stopped()) return added_++;
  auto stream = std::make_unique<AtomicFileStream>();
  std::string error;
  if (!stream->open(target, &error) || !stream->append(bytes, &error)) {
    const std::size_t number = added_++;
    fail(number, error);
    return number;
  }
  return add(std::move(stream));
}

std::size_t AtomicFileGroup::copy(const fs::path& source, const fs::path& target, Target kind) {
  const std::size_t number = added_++;
  if (stopped()) return number;
  PreparedCopy copy;
  std::string error;
  if (!prepareCopy(source, target, copy, &error, kind)) {
    fail(number, error);
    return number;
  }
  hold(Entry{number, nullptr, std::move(copy)});
  return number;
}

std::size_t AtomicFileGroup::add(std::unique_ptr<AtomicFileStream> stream) {
  const std::size_t number = added_++;
  if (stopped()) return number;  // the stream is abandoned
  stream->sendAhead();
  hold(Entry{number, std::move(stream), std::nullopt});
  return number;
}

void AtomicFileGroup::finishHeld() {
  std::vector<Entry> held;
  held.swap(entries_);
  for (Entry& e : held) {
    if (stopped() && e.number > *stoppedAt_) break;  // the rest are abandoned below
    std::string error;
    const bool done = e.stream ? e.stream->commit(&error) : finishCopy(*e.copy, &error);
    if (!done) fail(e.number, error);
  }
  abandonCopies(held);
}

std::vector<AtomicFileGroup::Failure> AtomicFileGroup::commit() {
  finishHeld();
  std::vector<Failure> failures;
  failures.swap(failures_);
  std::stable_sort(failures.begin(), failures.end(),
                   [](const Failure& a, const Failure& b) { return a.number < b.number; });
  return failures;
}

namespace {

// Opens the file for reading: a name spelled as on disk opens at once
// (resolve would give it back as it is), any other goes through resolve();
// -1, with the message in *error, when it is missing, a folder or cannot be
// opened.
int openForRead(const fs::path& p, struct stat& st, std::string& shown, std::string* error) {
  int fd = p.empty() ? -1 : ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    shown = p.string();
  } else {
    const auto found = resolve(p);
    if (!found) {
      setError(error, "cannot read '" + p.string() + "': no such file");
      return -1;
    }
    shown = found->string();
    fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    setError(error, "cannot read '" + shown + "': " + reason(errno));
    return -1;
  }
  st = {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    setError(error, "cannot read '" + shown + "': it is a folder");
    return -1;
  }
  return fd;
}

// Files smaller than this are read into memory, larger ones mapped.
constexpr std::size_t kMappedFromBytes = 256 * 1024;

// Reads what is left of `fd` into `content`, then closes it.
bool readAllAndClose(int fd, const struct stat& st, const std::string& shown, std::string& content,
                     std::string* error) {
  if (st.st_size > 0) content.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      setError(error, "cannot read '" + shown + "': " + reason(e));
      return false;
    }
    if (n == 0) break;
    content.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

std::optional<std::string> readFile(const fs::path& p, std::string* error) {
  struct stat st {};
  std::string shown;
  const int fd = openForRead(p, st, shown, error);
  if (fd < 0) return std::nullopt;
  std::string content;
  if (!readAllAndClose(fd, st, shown, content, error)) return std::nullopt;
  return content;
}

FileBytes::~FileBytes() { release(); }

FileBytes::FileBytes(FileBytes&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)), size_(std::exchange(other.size_, 0)),
      owned_(std::move(other.owned_)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    release();
    mapped_ = std::exchange(other.mapped_, nullptr);
    size_ = std::exchange(other.size_, 0);
    owned_ = std::move(other.owned_);
  }
  return *this;
}

void FileBytes::release() noexcept {
  if (mapped_ != nullptr) ::munmap(const_cast<char*>(mapped_), size_);
  mapped_ = nullptr;
  size_ = 0;
}

std::optional<FileBytes> readFileBytes(const fs::path& p, std::string* error) {
  struct stat st {};
  std::string shown;
  const int fd = openForRead(p, st, shown, error);
  if (fd < 0) return std::nullopt;
  FileBytes bytes;
  const auto size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
  if (S_ISREG(st.st_mode) && size > 0 && size < kMappedFromBytes) {
    // Read straight into memory: a mapping of a small file costs more to
    // make and to undo than the copy. One byte more than the file holds is
    // asked for: a read of a regular file that gives less has met its end.
    bytes.owned_.resize(size + 1);
    std::size_t got = 0;
    while (got < size + 1) {
      const ssize_t n = ::read(fd, bytes.owned_.data() + got, size + 1 - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int e = errno;
        ::close(fd);
        setError(error, "cannot read '" + shown + "': " + reason(e));
        return std::nullopt;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      if (got >= size) break;  // all the file held when its size was taken, and the end or more
    }
    bytes.owned_.resize(got);
    if (got <= size) {
      ::close(fd);
      return bytes;
    }
    // Whatever else was added since the size was taken.
    if (!readAllAndClose(fd, st, shown, bytes.owned_, error)) return std::nullopt;
    return bytes;
  }
  if (S_ISREG(st.st_mode) && size > 0) {
    void* pages = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (pages != MAP_FAILED) {
      ::close(fd);
      bytes.mapped_ = static_cast<const char*>(pages);
      bytes.size_ = size;
      return bytes;
    }
  }
  if (!readAllAndClose(fd, st, shown, bytes.owned_, error)) return std::nullopt;
  return bytes;
}

std::vector<std::string_view> splitLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  const char* const begin = text.data();
  const std::size_t n = text.size();
  std::size_t start = 0;
  while (start < n) {
    // The next LF, and a CR before it (the end of this line either way).
    const void* lf = std::memchr(begin + start, '\n', n - start);
    const std::size_t lfAt = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : n;
    const void* cr = std::memchr(begin + start, '\r', lfAt - start);
    if (cr) {
      const auto crAt = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
      lines.push_back(text.substr(start, crAt - start));
      start = crAt + 1 < n && begin[crAt + 1] == '\n' ? crAt + 2 : crAt + 1;
    } else {
      lines.push_back(text.substr(start, lfAt - start));
      start = lfAt + 1;
    }
  }
  return lines;
}

std::vector<std::string> splitLines(std::string_view text) {
  const std::vector<std::string_view> views = splitLineViews(text);
  return {views.begin(), views.end()};
}

std::string joinLinesCrlf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& l : lines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

AtomicTextWriter& AtomicTextWriter::line(std::string_view text) {
  content_ += text;
  content_ += "\r\n";
  return *this;
}

AtomicTextWriter& AtomicTextWriter::write(std::string_view bytes) {
  content_ += bytes;
  return *this;
}

bool AtomicTextWriter::commit(std::string* error) const {
  return writeFileAtomic(target_, content_, error);
}

TextLines readTextLines(const std::filesystem::path& file) {
  TextLines out;
  out.path = file;
  const auto found = resolve(file);
  if (!found) return out;
  out.path = *found;
  const auto content = readFile(*found, &out.error);
  if (!content) return out;
  out.present = true;
  out.lines = splitLines(*content);
  return out;
}

}  // namespace platform
