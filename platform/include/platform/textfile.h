// File helpers every part uses.
//
// Reads go through resolve() (case-insensitive names) and never create
// anything. Writes go through resolveForWrite() and replace the file whole:
// the bytes go to a temporary file beside the target, which is flushed to
// disk and renamed over it, so a failure never leaves half a file.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes `bytes` as the whole content of `target` (resolved with
// resolveForWrite, so an existing file under another case spelling is the
// one replaced). The temporary file is "." + name + ".tmp-XXXXXX" in the
// same folder (mkstemp), fsync'ed, given the existing file's permission
// bits (a new file gets 0666 less the umask), and renamed over the target;
// then the folder is synced. A symbolic link as target is kept: the file it
// points to is replaced. The folder must exist. Stale temporary files of
// the same file are removed first (removeStaleTemporaries).
// On failure: the temporary file is removed, the old file is untouched,
// false is returned and *error (if given) names the file and the reason.
bool writeFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                     std::string* error = nullptr);

// While a FolderSyncBatch lives, the atomic writes of the process sync
// each file as always but leave the syncs of their folders to the end of
// the batch: each folder written into is synced once then. A write is
// still whole or not there; only the rename's durability waits for the
// batch's end (a program's run). Batches nest; the outermost one syncs.
class FolderSyncBatch {
 public:
  FolderSyncBatch();
  ~FolderSyncBatch();
  FolderSyncBatch(const FolderSyncBatch&) = delete;
  FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;
};

// Syncs `folder` (makes the renames in it durable): at once, or at the end
// of the batch while a FolderSyncBatch lives.
void syncFolder(const std::filesystem::path& folder);

// ---- Folders whose files die with the calculation ---------------------------
//
// A calculation's run cases are deleted when it ends, so nothing of them
// needs to reach the disk: while an UnsyncedFolders lives, the process's
// writes into the given folders (and the folders below them) are made as
// always, each file whole through a temporary file renamed into place, but
// neither the files nor the folders are synced, and no writing to disk is
// asked for ahead. Scopes nest; folders are compared as absolute paths,
// without regard to letter case. A program started on such a folder is told
// through the environment (unsyncedFolderEntry), and an engine run holds the
// folder it is given there unsynced for its whole run
// (unsyncedFolderFromEnvironment).
class UnsyncedFolders {
 public:
  explicit UnsyncedFolders(std::vector<std::filesystem::path> folders);
  ~UnsyncedFolders();
  UnsyncedFolders(const UnsyncedFolders&) = delete;
  UnsyncedFolders& operator=(const UnsyncedFolders&) = delete;

 private:
  std::vector<std::string> keys_;
};

// Whether writes into `folder` go unsynced now.
bool isUnsyncedFolder(const std::filesystem::path& folder);

// The environment variable that names the folder a started program writes
// unsynced.
inline constexpr const char* kUnsyncedFolderVariable = "CORVANE_UNSYNCED_FOLDER";
// "CORVANE_UNSYNCED_FOLDER=<folder>" when writes into `folder` go unsynced in
// this process, for the environment of a program started on it.
std::optional<std::string> unsyncedFolderEntry(const std::filesystem::path& folder);
// In a started program: `folder` held unsynced when the environment names it
// (the same folder, compared as above); nothing otherwise.
std::unique_ptr<UnsyncedFolders> unsyncedFolderFromEnvironment(const std::filesystem::path& folder);

// Syncs `folder` and every folder below it that a FolderSyncBatch still has
// to sync, at once, and takes them off the batch's list (the deepest first,
// `folder` last). For a folder about to be renamed or exchanged into place:
// what it holds is durable before it is, and the batch's end would no longer
// find its old path.
void syncFolderTreeNow(const std::filesystem::path& folder);

// The same write in pieces, for a file too big to build in memory first:
// open() makes the temporary file (as writeFileAtomic: resolved target,
// stale temporaries removed, locked), append() adds bytes to it, commit()
// gives it its permission bits, syncs it and renames it over the target;
// abandon() (and the destructor, before a commit) removes it and leaves the
// target untouched. Errors read as writeFileAtomic's.
class AtomicFileStream {
 public:
  AtomicFileStream() = default;
  ~AtomicFileStream() { abandon(); }
  AtomicFileStream(const AtomicFileStream&) = delete;
  AtomicFileStream& operator=(const AtomicFileStream&) = delete;

  bool open(const std::filesystem::path& target, std::string* error = nullptr);
  bool append(std::string_view bytes, std::string* error = nullptr);
  bool commit(std::string* error = nullptr);
  void abandon() noexcept;
  // What append() wrote so far, read back from the temporary file.
  bool written(std::string& bytes, std::string* error = nullptr) const;
  bool isOpen() const { return fd_ >= 0; }
  // Asks the disk to take what was appended so far, waiting for nothing
  // (commit's sync still makes the file durable); see AtomicFileGroup.
  void sendAhead();

 private:
  std::filesystem::path file_;  // the resolved target
  std::string shown_;           // the target as messages name it
  std::string tempPath_;
  int fd_ = -1;
  bool replacing_ = false;
  unsigned oldMode_ = 0, oldUid_ = 0, oldGid_ = 0;
  // What was appended, and from where the disk has not been asked to take
  // it yet: a long file goes to disk while it is written, so that the sync
  // of its commit has little left to wait for.
  std::uint64_t appended_ = 0, unsentFrom_ = 0;
  bool synced_ = true;  // false in an unsynced folder: nothing is sent ahead
};

// Copies the file `source` over `target` (resolved with resolveForWrite)
// the same way: through a temporary file beside the target that gets the
// source's bytes and permission bits and is fsync'ed before it is renamed
// into place, so the target is either the old file or the whole copy, on
// disk, never half of it. A symbolic link as target is replaced by the
// copy (a copy never writes through a link into another folder). The source
// must be a regular file (a link to one counts).
// On failure: no temporary file is left, the old target is untouched, false
// is returned and *error (if given) names both files and the reason.
bool copyFileAtomic(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::string* error = nullptr);

// Files replaced one after another, as writeFileAtomic and copyFileAtomic
// replace each: every file goes to its temporary file as it is added, and
// its writing to disk begins; commit() then syncs each and renames it into
// place, in the order the files were added. So each file is still whole and
// on disk before its rename, but the group waits for the disk about once
// instead of once a file. A file that fails is left as it was; the others
// still go in place, or, for a group that stops at a failure, those before
// it do and those after it are not written (as writing them one after
// another up to the first failure would leave them). Files are numbered
// from 0 in the order added; files not committed when the group ends are
// abandoned (their targets untouched).
class AtomicFileGroup {
 public:
  struct Failure {
    std::size_t number;   // the file, in the order added
    std::string message;  // as writeFileAtomic or copyFileAtomic give it
  };
  explicit AtomicFileGroup(bool stopAtFailure = false);
  ~AtomicFileGroup();
  AtomicFileGroup(const AtomicFileGroup&) = delete;
  AtomicFileGroup& operator=(const AtomicFileGroup&) = delete;

  // What a copy's target is: a path to look up as resolveForWrite does; one
  // the caller has found so (resolveForWriteIn of a folder spelled as on
  // disk), not looked up again; or a new name in a folder spelled as on disk
  // that holds no entry of it in any spelling, nor temporary files of it
  // (one this process has just made and fills alone).
  enum class Target { Lookup, Found, New };

  std::size_t write(const std::filesystem::path& target, std::string_view bytes);
  std::size_t copy(const std::filesystem::path& source, const std::filesystem::path& target,
                   Target kind = Target::Lookup);
  // An open stream with all its bytes appended.
  std::size_t add(std::unique_ptr<AtomicFileStream> stream);
  // Syncs and renames what is held; the failures of the whole group, in
  // the order the files were added (empty: every file is in place).
  std::vector<Failure> commit();
  // A group that stops at a failure has met one: what comes is not written.
  bool stopped() const { return stoppedAt_.has_value(); }

 private:
  struct Entry;
  // At most this many temporary files are held open; the group commits
  // those first when one more comes.
  static constexpr std::size_t kHeldFiles = 64;
  void hold(Entry entry);
  void fail(std::size_t number, std::string message);
  static void abandonCopies(std::vector<Entry>& entries) noexcept;
  void finishHeld();
  std::vector<Entry> entries_;
  std::vector<Failure> failures_;
  std::size_t added_ = 0;
  bool stopAtFailure_ = false;
  std::optional<std::size_t> stoppedAt_;  // the failed file, once stopped
};

// ---- Temporary files of the two writers above ------------------------------
//
// A process killed while it writes leaves its temporary file behind:
// ".NAME.tmp-XXXXXX" (and ".NAME.copy-XXXXXX" from the tree copy of earlier
// builds). Such a file is never part of a case: the folder copies pass over
// it, and the next write of NAME removes it once it is stale.
//
// Stale means: a regular file that no process holds locked and that was last
// changed at least kStaleTemporaryAge ago. A writer holds an exclusive
// flock() on its temporary file from the moment it creates it until it has
// renamed it into place, and the kernel drops the lock when the writer dies,
// so a temporary file that another process (or thread) is still writing is
// never removed, however slow that write is. The age covers the instant
// between creating the file and locking it, and temporary files of writers
// that took no lock.

inline constexpr int kStaleTemporaryAgeSeconds = 60;

// True when `fileName` (a bare name) is a temporary file name of the atomic
// writers, of any file.
bool isAtomicTemporary(std::string_view fileName);
// True when `fileName` is a temporary file name of the atomic writers for
// the file `name` (compared without regard to letter case).
bool isAtomicTemporaryOf(std::string_view fileName, std::string_view name);

// Removes the stale temporary files of `file` from its folder (only that
// file's, see above). Returns how many were removed; failures are skipped.
int removeStaleTemporaries(const std::filesystem::path& file);

// Removes from `folder` every temporary file of the writers above that no
// process holds locked and that was last changed before `changedBefore`,
// whatever its age: what a writer killed earlier left there. A program calls
// it as its run starts, with the time it started, for the folder it writes
// (only one program writes a case folder at a time, so a temporary file
// older than the run and held by no one has no writer left). Returns how
// many were removed; failures are skipped.
int removeLeftoverTemporaries(const std::filesystem::path& folder, const timespec& changedBefore);

// ---- Files replaced together ------------------------------------------------
//
// Files that are read as one (a case's Comfort.GGG and Comfort.DDD) are
// replaced together. The writer writes each file whole to its staged name
// (stagedFileOf: "." + name + ".staged" beside it), then replaceTogether
// writes a journal ("." + the first file's name + ".together", the names of
// the files, one a line), renames every staged file over its file and
// removes the journal. A writer killed before the journal exists leaves the
// old files as they were (its staged files are removed by discardStaged
// when it runs again); one killed after it leaves the journal, and
// finishReplaceTogether, which every reader of the files calls first (and
// the writer when it starts), carries out the renames that remain. So a
// reader sees either all the old files or all the new ones.

// The staged name of `file` (its spelling found on disk, as resolveForWrite).
std::filesystem::path stagedFileOf(const std::filesystem::path& file);

// Puts the staged files of `files` (all in one folder, the first naming the
// group) in place of the files, as above. False, with *error naming the
// file and the reason, when a staged file is missing or a step fails; the
// files are then the old ones, or the journal is left for
// finishReplaceTogether to complete.
bool replaceTogether(const std::vector<std::filesystem::path>& files, std::string* error = nullptr);

// Completes a replacement of the group named by `firstFile` that was cut
// off after its journal was written; nothing to do (true) when there is no
// journal. False, with *error naming the file and the reason, when it
// cannot be completed: the files must not be read as one then.
bool finishReplaceTogether(const std::filesystem::path& firstFile, std::string* error = nullptr);

// Removes the staged files of `files` that no journal names: what a writer
// killed before replaceTogether left.
void discardStaged(const std::vector<std::filesystem::path>& files);

// The whole content of the file (found with resolve()). Nothing, with a
// message naming the file and the reason in *error, when it does not exist,
// is a folder or cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& p, std::string* error = nullptr);

// A file's bytes for reading, found with resolve(): a regular file of
// 256 KiB or more is mapped read-only (its pages come from the page cache,
// nothing is copied), anything else (a smaller file, a pipe) is read into
// memory. The files a run
// reads are replaced whole by rename, never rewritten in place, so a mapping
// keeps the bytes it was opened with. Move-only; the view lives as long as
// the object.
class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes();
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::string_view view() const { return mapped_ ? std::string_view(mapped_, size_) : std::string_view(owned_); }

 private:
  friend std::optional<FileBytes> readFileBytes(const std::filesystem::path& p, std::string* error);
  void release() noexcept;
  const char* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::string owned_;
};

// The file's bytes as above; nothing, with the message readFile gives in
// *error, when it does not exist, is a folder or cannot be read.
std::optional<FileBytes> readFileBytes(const std::filesystem::path& p, std::string* error = nullptr);

// Splits text into lines. Line ends are LF, CR LF or a lone CR; they are not
// part of the lines. A final line end does not start another (empty) line:
// "a\r\nb\r\n" -> {"a", "b"}, "a\n\n" -> {"a", ""}, "" -> {}.
std::vector<std::string> splitLines(std::string_view text);
// The same lines as views into `text`; nothing is copied.
std::vector<std::string_view> splitLineViews(std::string_view text);

// A text file read as lines (found with resolve()): `path` is the spelling
// found on disk, or the one asked for when the file is missing; `present` is
// false for a missing file or one that cannot be read (then `error` says why).
struct TextLines {
  std::filesystem::path path;
  std::vector<std::string> lines;
  bool present = false;
  std::string error;
};
TextLines readTextLines(const std::filesystem::path& file);

// Each line followed by CR LF.
std::string joinLinesCrlf(const std::vector<std::string>& lines);

// Accumulates a file's content and writes it with writeFileAtomic on
// commit(). Nothing touches the disk before commit().
//   AtomicTextWriter w(path);
//   w.line("first");  w.line("second");
//   if (!w.commit(&error)) ...
class AtomicTextWriter {
 public:
  explicit AtomicTextWriter(std::filesystem::path target) : target_(std::move(target)) {}

  // Appends the text followed by CR LF.
  AtomicTextWriter& line(std::string_view text = {});
  // Appends raw bytes.
  AtomicTextWriter& write(std::string_view bytes);

  const std::string& content() const { return content_; }
  const std::filesystem::path& target() const { return target_; }

  bool commit(std::string* error = nullptr) const;

 private:
  std::filesystem::path target_;
  std::string content_;
};

}  // namespace platform
