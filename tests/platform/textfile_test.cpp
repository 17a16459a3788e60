#include "platform/textfile.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

namespace fs = std::filesystem;
using namespace platform;
using testenv::TempDir;
using testenv::namesIn;
using testenv::readRaw;
using testenv::writeRaw;

TEST(SplitLines, LineEnds) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    V lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\n", {"a", ""}},
      {"\r\n", {""}},
      {"\n\n\n", {"", "", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"x\n\ry", {"x", "", "y"}},  // LF then lone CR: two line ends
      {"a\rb\nc", {"a", "b", "c"}},  // a lone CR before a later LF
      {"a\r\rb\r\n", {"a", "", "b"}},
      {"  12  3.5 \r\n", {"  12  3.5 "}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(SplitLines, JoinCrlfRoundTrip) {
  const std::vector<std::string> lines = {"first", "", "  third "};
  EXPECT_EQ(joinLinesCrlf(lines), "first\r\n\r\n  third \r\n");
  EXPECT_EQ(splitLines(joinLinesCrlf(lines)), lines);
  EXPECT_EQ(joinLinesCrlf({}), "");
}

TEST(ReadFile, ThroughResolverAndErrors) {
  TempDir tmp;
  writeRaw(tmp / "WSSTATE.Dat", std::string("a\0\xE5\r\n", 5));
  std::string error;
  const auto content = readFile(tmp / "WSState.dat", &error);
  ASSERT_TRUE(content) << error;
  EXPECT_EQ(*content, std::string("a\0\xE5\r\n", 5));

  EXPECT_FALSE(readFile(tmp / "missing.dat", &error));
  EXPECT_NE(error.find("missing.dat"), std::string::npos) << error;
  fs::create_directories(tmp / "Folder");
  EXPECT_FALSE(readFile(tmp / "folder", &error));
  EXPECT_NE(error.find("Folder"), std::string::npos) << error;
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"Folder", "WSSTATE.Dat"}));

  writeRaw(tmp / "empty", "");
  EXPECT_EQ(readFile(tmp / "empty"), std::string());
}

// The mapped bytes: the same content and errors as readFile, a view that
// moves with the object and outlives a rename over the file (the way every
// writer replaces a file).
TEST(ReadFileBytes, MappedLikeReadFile) {
  TempDir tmp;
  const std::string bytes("a\0\xE5\r\n", 5);
  writeRaw(tmp / "WSSTATE.Dat", bytes);
  std::string error;
  auto mapped = readFileBytes(tmp / "WSState.dat", &error);
  ASSERT_TRUE(mapped) << error;
  EXPECT_EQ(mapped->view(), bytes);
  FileBytes moved = std::move(*mapped);
  EXPECT_EQ(moved.view(), bytes);
  ASSERT_TRUE(writeFileAtomic(tmp / "WSState.dat", "other", &error)) << error;
  EXPECT_EQ(moved.view(), bytes);

  EXPECT_FALSE(readFileBytes(tmp / "missing.dat", &error));
  EXPECT_NE(error.find("missing.dat"), std::string::npos) << error;
  fs::create_directories(tmp / "Folder");
  EXPECT_FALSE(readFileBytes(tmp / "folder", &error));
  EXPECT_NE(error.find("Folder"), std::string::npos) << error;

  writeRaw(tmp / "empty", "");
  const auto empty = readFileBytes(tmp / "empty");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->view().empty());

  // Small files are read into memory, large ones mapped: the same bytes
  // either way, on both sides of the size where that changes.
  for (const std::size_t size : {std::size_t{256 * 1024 - 1}, std::size_t{256 * 1024}, std::size_t{600001}}) {
    std::string large(size, '\0');
    for (std::size_t i = 0; i < size; ++i) large[i] = static_cast<char>((i * 7919) % 251);
    writeRaw(tmp / "Large.bin", large);
    const auto read = readFileBytes(tmp / "large.BIN", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(read->view() == large) << size;
  }
}

// Within a batch (nested too) a write is in place at once and whole, as
// without one: only the folder's sync waits for the batch's end.
TEST(WriteFileAtomic, InABatchOfFolderSyncsEachWriteIsInPlaceAtOnce) {
  TempDir tmp;
  std::string error;
  writeRaw(tmp / "Old.Dat", "old");
  {
    const FolderSyncBatch outer;
    ASSERT_TRUE(writeFileAtomic(tmp / "Old.Dat", "new\r\n", &error)) << error;
    EXPECT_EQ(readRaw(tmp / "Old.Dat"), "new\r\n");
    {
      const FolderSyncBatch inner;
      ASSERT_TRUE(writeFileAtomic(tmp / "Other.Dat", "other", &error)) << error;
    }
    EXPECT_EQ(readRaw(tmp / "Other.Dat"), "other");
    EXPECT_FALSE(writeFileAtomic(tmp / "missing" / "x.Dat", "x", &error));
  }
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"Old.Dat", "Other.Dat"}));
}

// The folders and files this test binary syncs, and the files it asks the
// disk to take ahead, recorded while a test asks for it (files by the name
// they have when they are synced); every sync still reaches the disk.
namespace {
std::vector<std::string>* folderSyncs = nullptr;
std::vector<std::string>* fileSyncs = nullptr;
std::string pathOf(int fd) {
  char path[PATH_MAX];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  return std::string(path, n > 0 ? static_cast<std::size_t>(n) : 0);
}
}  // namespace
extern "C" int fsync(int fd) {
  struct stat st {};
  if ((folderSyncs || fileSyncs) && ::fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode) && folderSyncs) folderSyncs->push_back(pathOf(fd));
    if (!S_ISDIR(st.st_mode) && fileSyncs) fileSyncs->push_back(pathOf(fd));
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}
extern "C" int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags) {
  if (fileSyncs) fileSyncs->push_back("ahead:" + pathOf(fd));
  return static_cast<int>(::syscall(SYS_sync_file_range, fd, offset, count, flags));
}

// A folder about to be renamed is synced at once with the folders below it
// that the batch holds, deepest first, and leaves the batch's list; the
// batch's end syncs only the rest, once each.
TEST(WriteFileAtomic, AFolderSyncedAheadOfTheBatchLeavesItsList) {
  TempDir tmp;
  const fs::path staged = fs::canonical(tmp.path()) / ".Case.tmp-abc123";
  const fs::path other = fs::canonical(tmp.path()) / "Other";
  fs::create_directories(staged / "Sub");
  fs::create_directories(staged.string() + "2");  // shares the name's start, not the folder
  fs::create_directories(other);
  std::vector<std::string> syncs;
  std::string error;
  {
    const FolderSyncBatch batch;
    folderSyncs = &syncs;
    for (const fs::path& file : {staged / "A.DAT", staged / "Sub" / "B.DAT", staged / "C.DAT",
                                 fs::path(staged.string() + "2") / "D.DAT", other / "E.DAT"})
      ASSERT_TRUE(writeFileAtomic(file, "x", &error)) << error;
    EXPECT_TRUE(syncs.empty());
    syncFolderTreeNow(staged);
    EXPECT_EQ(syncs, (std::vector<std::string>{(staged / "Sub").string(), staged.string()}));
    fs::rename(staged, fs::path(tmp.path()) / "Case");
    syncs.clear();
  }
  folderSyncs = nullptr;
  EXPECT_EQ(syncs, (std::vector<std::string>{staged.string() + "2", other.string()}));
  EXPECT_EQ(readRaw(fs::path(tmp.path()) / "Case" / "Sub" / "B.DAT"), "x");
}

// Files of an unsynced folder (a calculation's run case) are put in place
// whole as always, but neither they nor the folder are synced or sent to the
// disk ahead; every other folder is synced as before, also while the scope
// lives, and the unsynced folder is synced again once it has ended.
TEST(UnsyncedFolders, FilesOfARunCaseArePutInPlaceWholeButNotSynced) {
  TempDir tmp;
  const fs::path root = fs::canonical(tmp.path());
  const fs::path runCase = root / "TNoSun", kept = root / "Temporar";
  fs::create_directories(runCase / "Sub");
  fs::create_directories(kept / "Sub");
  writeRaw(root / "source.dat", std::string(600 * 1024, 'x'));  // long enough to be sent ahead
  std::vector<std::string> folders, files;
  const auto writeAll = [&](const fs::path& folder, const std::string& spelled) {
    std::string error;
    ASSERT_TRUE(writeFileAtomic(fs::path(spelled) / "A.DAT", "a", &error)) << error;
    ASSERT_TRUE(writeFileAtomic(folder / "Sub" / "B.DAT", std::string(600 * 1024, 'b'), &error)) << error;
    ASSERT_TRUE(copyFileAtomic(root / "source.dat", folder / "C.DAT", &error)) << error;
    AtomicFileGroup group;
    group.write(folder / "D.DAT", "d");
    group.copy(root / "source.dat", folder / "E.DAT");
    EXPECT_TRUE(group.commit().empty());
    syncFolder(folder);
    syncFolderTreeNow(folder);
  };
  const auto inFolder = [](const std::vector<std::string>& paths, const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& p : paths) {
      const std::string path = p.rfind("ahead:", 0) == 0 ? p.substr(6) : p;
      if (path == folder.string() || path.rfind(folder.string() + "/", 0) == 0) found.push_back(p);
    }
    return found;
  };
  {
    const UnsyncedFolders scope({root / "tnosun"});  // another spelling: the same folder
    EXPECT_TRUE(isUnsyncedFolder(runCase / "Sub"));
    EXPECT_FALSE(isUnsyncedFolder(kept));
    EXPECT_FALSE(isUnsyncedFolder(root / "TNoSunny"));
    folderSyncs = &folders;
    fileSyncs = &files;
    writeAll(runCase, (root / "tnosun").string());
    writeAll(kept, kept.string());
    {
      const FolderSyncBatch batch;
      writeAll(runCase, runCase.string());
    }
    folderSyncs = nullptr;
    fileSyncs = nullptr;
  }
  EXPECT_EQ(inFolder(folders, runCase), std::vector<std::string>{});
  EXPECT_EQ(inFolder(files, runCase), std::vector<std::string>{});
  EXPECT_EQ(readRaw(runCase / "A.DAT"), "a");
  EXPECT_EQ(readRaw(runCase / "Sub" / "B.DAT").size(), 600u * 1024);
  EXPECT_EQ(readRaw(runCase / "E.DAT"), readRaw(root / "source.dat"));
  EXPECT_EQ(namesIn(runCase), (std::vector<std::string>{"A.DAT", "C.DAT", "D.DAT", "E.DAT", "Sub"}));
  // Each of the kept folder's five files synced (and some sent ahead), and the folder.
  const auto kepts = inFolder(files, kept);
  EXPECT_EQ(std::count_if(kepts.begin(), kepts.end(), [](const std::string& p) { return p.rfind("ahead:", 0) != 0; }),
            5);
  EXPECT_GT(kepts.size(), 5u);
  EXPECT_FALSE(inFolder(folders, kept).empty());

  // Once the scope has ended the run case's folder is synced as any.
  folders.clear();
  files.clear();
  folderSyncs = &folders;
  fileSyncs = &files;
  ASSERT_TRUE(writeFileAtomic(runCase / "A.DAT", "again"));
  folderSyncs = nullptr;
  fileSyncs = nullptr;
  EXPECT_EQ(inFolder(files, runCase).size(), 1u);
  EXPECT_EQ(inFolder(folders, runCase), std::vector<std::string>{runCase.string()});
  EXPECT_FALSE(isUnsyncedFolder(runCase));
}

// A program started on an unsynced folder is told through its environment,
// and holds exactly that folder unsynced.
TEST(UnsyncedFolders, TheFolderIsHandedOnThroughTheEnvironment) {
  TempDir tmp;
  const fs::path runCase = tmp / "sunon";
  EXPECT_EQ(unsyncedFolderEntry(runCase), std::nullopt);
  std::string entry;
  {
    const UnsyncedFolders scope({runCase});
    entry = unsyncedFolderEntry(runCase.string() + "/").value_or("");
    EXPECT_EQ(entry, std::string(kUnsyncedFolderVariable) + "=" + runCase.string() + "/");
    EXPECT_EQ(unsyncedFolderEntry(tmp.path()), std::nullopt);
  }
  testenv::EnvGuard env;
  env.set(kUnsyncedFolderVariable, entry.substr(entry.find('=') + 1));
  EXPECT_EQ(unsyncedFolderFromEnvironment(tmp / "tnosun/"), nullptr);
  EXPECT_FALSE(isUnsyncedFolder(runCase));
  {
    const auto held = unsyncedFolderFromEnvironment(runCase);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(isUnsyncedFolder(runCase));
    EXPECT_FALSE(isUnsyncedFolder(tmp.path()));
  }
  EXPECT_FALSE(isUnsyncedFolder(runCase));
}

TEST(WriteFileAtomic, CreatesNewFile) {
  TempDir tmp;
  std::string error;
  ASSERT_TRUE(writeFileAtomic(tmp / "New.Dat", "line\r\n", &error)) << error;
  EXPECT_EQ(readRaw(tmp / "New.Dat"), "line\r\n");
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"New.Dat"});
  // The umask applies to a new file: never more than 0666.
  EXPECT_EQ(fs::status(tmp / "New.Dat").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_NE(fs::status(tmp / "New.Dat").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST(WriteFileAtomic, RewritesExistingSpellingNoTwin) {
  TempDir tmp;
  fs::create_directories(tmp / "Base1");
  writeRaw(tmp / "Base1" / "WSSTATE.Dat", "old content that is longer");
  std::string error;
  ASSERT_TRUE(writeFileAtomic(tmp / "base1" / "WSState.dat", "new", &error)) << error;
  EXPECT_EQ(readRaw(tmp / "Base1" / "WSSTATE.Dat"), "new");
  EXPECT_EQ(namesIn(tmp / "Base1"), std::vector<std::string>{"WSSTATE.Dat"});
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"Base1"});
}

TEST(WriteFileAtomic, KeepsPermissionBits) {
  TempDir tmp;
  writeRaw(tmp / "script", "old");
  fs::permissions(tmp / "script", fs::perms::owner_read | fs::perms::owner_write |
                                      fs::perms::owner_exec | fs::perms::group_read);
  ASSERT_TRUE(writeFileAtomic(tmp / "script", "new"));
  EXPECT_EQ(fs::status(tmp / "script").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec |
                fs::perms::group_read);
}

TEST(WriteFileAtomic, KeepsSymbolicLink) {
  TempDir tmp;
  writeRaw(tmp / "real.dat", "old");
  fs::create_symlink("real.dat", tmp / "link.dat");
  ASSERT_TRUE(writeFileAtomic(tmp / "link.dat", "new"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(tmp / "link.dat")));
  EXPECT_EQ(readRaw(tmp / "real.dat"), "new");
}

TEST(WriteFileAtomic, ParentIsAFile) {
  // Tests run as root, so an unwritable folder is made with a regular file
  // where the folder should be.
  TempDir tmp;
  writeRaw(tmp / "notafolder", "keep me");
  std::string error;
  EXPECT_FALSE(writeFileAtomic(tmp / "notafolder" / "out.dat", "x", &error));
  EXPECT_NE(error.find("out.dat"), std::string::npos) << error;
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
  EXPECT_EQ(readRaw(tmp / "notafolder"), "keep me");
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"notafolder"});
}

TEST(WriteFileAtomic, MissingFolderAndFolderTarget) {
  TempDir tmp;
  std::string error;
  EXPECT_FALSE(writeFileAtomic(tmp / "nofolder" / "out.dat", "x", &error));
  EXPECT_NE(error.find("out.dat"), std::string::npos) << error;
  fs::create_directories(tmp / "Dir");
  EXPECT_FALSE(writeFileAtomic(tmp / "dir", "x", &error));
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(tmp / "Dir"));
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"Dir"});
}

using testenv::FileSizeLimit;

TEST(WriteFileAtomic, FailureMidWriteLeavesOldFileAndNoTemp) {
  TempDir tmp;
  fs::create_directories(tmp / "Case");
  const std::string old = "old content\r\n";
  writeRaw(tmp / "Case" / "RESULT.Dat", old);
  std::string error;
  {
    FileSizeLimit limit(100);
    EXPECT_FALSE(writeFileAtomic(tmp / "case" / "result.dat", std::string(10000, 'x'), &error));
  }
  EXPECT_NE(error.find("RESULT.Dat"), std::string::npos) << error;
  EXPECT_EQ(readRaw(tmp / "Case" / "RESULT.Dat"), old);
  EXPECT_EQ(namesIn(tmp / "Case"), std::vector<std::string>{"RESULT.Dat"});
}

TEST(AtomicTextWriter, WritesOnCommitOnly) {
  TempDir tmp;
  writeRaw(tmp / "Out.TXT", "before");
  AtomicTextWriter w(tmp / "out.txt");
  w.line("one").line().write("raw");
  EXPECT_EQ(readRaw(tmp / "Out.TXT"), "before");
  std::string error;
  ASSERT_TRUE(w.commit(&error)) << error;
  EXPECT_EQ(readRaw(tmp / "Out.TXT"), "one\r\n\r\nraw");
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"Out.TXT"});
}

// ---- Temporary files left by killed writers ----------------------------------

namespace {

// Sets a file's modification time `seconds` into the past.
void backdate(const fs::path& p, int seconds) {
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

}  // namespace

TEST(AtomicTemporaries, NamesOfAFileAndOfAnyFile) {
  struct Case {
    const char* entry;
    bool any;          // a temporary of some file
    bool ofResultDat;  // a temporary of RESULT.Dat
  } cases[] = {
      {".RESULT.Dat.tmp-a1B2c3", true, true},
      {".result.dat.tmp-ZZZZZZ", true, true},  // letter case does not count
      {".RESULT.Dat.copy-a1B2c3", true, true},  // the tree copy's, from earlier builds
      {".OTHER.Dat.tmp-a1B2c3", true, false},
      {".RESULT.Dat.x.tmp-a1B2c3", true, false},
      {".RESULT.Dat.tmp-a1B2c", false, false},    // five letters
      {".RESULT.Dat.tmp-a1B2c3d", false, false},  // seven letters
      {".RESULT.Dat.tmp-a1B2c!", false, false},
      {"RESULT.Dat.tmp-a1B2c3", false, false},  // not hidden
      {".tmp-a1B2c3", false, false},            // no file name
      {"RESULT.Dat", false, false},
      {".RESULT.Dat", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(isAtomicTemporary(c.entry), c.any);
    EXPECT_EQ(isAtomicTemporaryOf(c.entry, "RESULT.Dat"), c.ofResultDat);
  }
}

TEST(AtomicTemporaries, TheNextWriteRemovesOnlyStaleOnesOfItsFile) {
  TempDir tmp;
  writeRaw(tmp / "RESULT.Dat", "old");
  const int old = kStaleTemporaryAgeSeconds + 60;
  for (const char* stale : {".RESULT.Dat.tmp-a1B2c3", ".result.dat.tmp-b1B2c3", ".RESULT.Dat.copy-c1B2c3"}) {
    writeRaw(tmp / stale, "half");
    backdate(tmp / stale, old);
  }
  // Kept: another file's, a young one (its writer may just have made it), a
  // folder of such a name, and one a live writer holds locked.
  writeRaw(tmp / ".OTHER.Dat.tmp-a1B2c3", "x");
  backdate(tmp / ".OTHER.Dat.tmp-a1B2c3", old);
  writeRaw(tmp / ".RESULT.Dat.tmp-young1", "x");
  fs::create_directories(tmp / ".RESULT.Dat.tmp-folder");
  backdate(tmp / ".RESULT.Dat.tmp-folder", old);
  writeRaw(tmp / ".RESULT.Dat.tmp-locked", "being written");
  backdate(tmp / ".RESULT.Dat.tmp-locked", old);
  const int lockFd = ::open((tmp / ".RESULT.Dat.tmp-locked").c_str(), O_RDONLY);
  ASSERT_GE(lockFd, 0);
  ASSERT_EQ(::flock(lockFd, LOCK_EX | LOCK_NB), 0);

  std::string error;
  ASSERT_TRUE(writeFileAtomic(tmp / "result.dat", "new", &error)) << error;
  EXPECT_EQ(readRaw(tmp / "RESULT.Dat"), "new");
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{".OTHER.Dat.tmp-a1B2c3", ".RESULT.Dat.tmp-folder",
                                                          ".RESULT.Dat.tmp-locked", ".RESULT.Dat.tmp-young1",
                                                          "RESULT.Dat"}));
  EXPECT_EQ(readRaw(tmp / ".RESULT.Dat.tmp-locked"), "being written");

  // Once its writer has gone (the kernel drops the lock), it is stale too.
  ::close(lockFd);
  ASSERT_TRUE(writeFileAtomic(tmp / "RESULT.Dat", "newer", &error)) << error;
  EXPECT_FALSE(fs::exists(tmp / ".RESULT.Dat.tmp-locked"));
  EXPECT_TRUE(fs::exists(tmp / ".RESULT.Dat.tmp-young1"));
}

TEST(AtomicTemporaries, ALockHeldByAnotherProcessKeepsTheFileUntilThatProcessDies) {
  TempDir tmp;
  const fs::path temp = tmp / ".WSState.dat.tmp-Qw3rTy";
  writeRaw(temp, "half");
  backdate(temp, kStaleTemporaryAgeSeconds + 60);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(temp.c_str(), O_RDONLY);
    const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
    const char signal = locked ? 'y' : 'n';
    (void)!::write(ready[1], &signal, 1);
    ::pause();  // a writer stopped part way
    ::_exit(0);
  }
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  ASSERT_EQ(signal, 'y');
  EXPECT_EQ(removeStaleTemporaries(tmp / "WSState.dat"), 0);
  EXPECT_TRUE(fs::exists(temp));

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(removeStaleTemporaries(tmp / "wsstate.DAT"), 1);
  EXPECT_FALSE(fs::exists(temp));
}

// A program's run removes what a killed run left in the folder it writes:
// every temporary file of any file held by no one and changed before the
// run began, young or old; a held one, one changed since, a folder and the
// files themselves stay.
TEST(AtomicTemporaries, ARunRemovesTheLeftoversOfAKilledRunInItsFolder) {
  TempDir tmp;
  for (const char* left : {".9.DAT.tmp-a1B2c3", ".Kmfrtbas.DAT.tmp-b1B2c3", ".Comfort.GGG.copy-c1B2c3"})
    writeRaw(tmp / left, "half");
  backdate(tmp / ".9.DAT.tmp-a1B2c3", kStaleTemporaryAgeSeconds + 60);
  writeRaw(tmp / "9.DAT", "results");
  fs::create_directories(tmp / ".Vol_load.txt.tmp-folder");
  writeRaw(tmp / ".Surf_tmp.TXT.tmp-locked", "being written");
  const int lockFd = ::open((tmp / ".Surf_tmp.TXT.tmp-locked").c_str(), O_RDONLY);
  ASSERT_GE(lockFd, 0);
  ASSERT_EQ(::flock(lockFd, LOCK_EX | LOCK_NB), 0);
  timespec started{};
  ::clock_gettime(CLOCK_REALTIME, &started);
  writeRaw(tmp / ".Vak.lis.tmp-after1", "made after the run began");
  fs::last_write_time(tmp / ".Vak.lis.tmp-after1", fs::file_time_type::clock::now() + std::chrono::seconds(5));

  EXPECT_EQ(removeLeftoverTemporaries(tmp.path(), started), 3);
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{".Surf_tmp.TXT.tmp-locked", ".Vak.lis.tmp-after1",
                                                          ".Vol_load.txt.tmp-folder", "9.DAT"}));
  ::close(lockFd);
  EXPECT_EQ(removeLeftoverTemporaries(tmp / "missing", started), 0);
}

// ---- Files replaced together --------------------------------------------------

// Every state a writer of a pair can be killed in, and what a reader that
// first calls finishReplaceTogether then sees: the old pair or the new one,
// never one of each; the staged files of a writer killed before its journal
// go with discardStaged.
TEST(ReplaceTogether, AKilledWriterLeavesTheOldPairOrTheNewOne) {
  struct State {
    const char* label;
    bool stagedGgg, stagedDdd;  // staged files left
    bool gggNew, dddNew;        // already renamed into place
    bool journal;
    bool expectNew;
  } states[] = {
      {"killed while writing the first staged file", false, false, false, false, false, false},
      {"killed while writing the second staged file", true, false, false, false, false, false},
      {"killed before the journal", true, true, false, false, false, false},
      {"killed after the journal", true, true, false, false, true, true},
      {"killed after the first rename", false, true, true, false, true, true},
      {"killed after both renames", false, false, true, true, true, true},
  };
  for (const State& st : states) {
    SCOPED_TRACE(st.label);
    TempDir tmp;
    const fs::path ggg = tmp / "Comfort.GGG", ddd = tmp / "Comfort.DDD";
    writeRaw(ggg, st.gggNew ? "new ggg" : "old ggg");
    writeRaw(ddd, st.dddNew ? "new ddd" : "old ddd");
    if (st.stagedGgg) writeRaw(stagedFileOf(ggg), "new ggg");
    if (st.stagedDdd) writeRaw(stagedFileOf(ddd), "new ddd");
    if (st.journal) writeRaw(tmp / ".Comfort.GGG.together", "Comfort.GGG\r\nComfort.DDD\r\n");

    std::string error;
    // The readers ask in their own spelling.
    ASSERT_TRUE(finishReplaceTogether(tmp / "comfort.ggg", &error)) << error;
    discardStaged({ggg, ddd});
    EXPECT_EQ(readRaw(ggg), st.expectNew ? "new ggg" : "old ggg");
    EXPECT_EQ(readRaw(ddd), st.expectNew ? "new ddd" : "old ddd");
    EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"Comfort.DDD", "Comfort.GGG"}));
  }
}

TEST(ReplaceTogether, ReplacesBothOrNeither) {
  TempDir tmp;
  const fs::path ggg = tmp / "Comfort.GGG", ddd = tmp / "Comfort.DDD";
  writeRaw(tmp / "comfort.ggg", "old ggg");  // found whatever its spelling: no twin
  writeRaw(ddd, "old ddd");
  EXPECT_EQ(stagedFileOf(ggg), tmp / ".comfort.ggg.staged");

  // One new file missing: nothing changes, and the message names it.
  writeRaw(stagedFileOf(ggg), "new ggg");
  std::string error;
  EXPECT_FALSE(replaceTogether({ggg, ddd}, &error));
  EXPECT_NE(error.find(".Comfort.DDD.staged"), std::string::npos) << error;
  EXPECT_EQ(readRaw(tmp / "comfort.ggg"), "old ggg");
  EXPECT_EQ(readRaw(ddd), "old ddd");

  writeRaw(stagedFileOf(ddd), "new ddd");
  ASSERT_TRUE(replaceTogether({ggg, ddd}, &error)) << error;
  EXPECT_EQ(readRaw(tmp / "comfort.ggg"), "new ggg");
  EXPECT_EQ(readRaw(ddd), "new ddd");
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"Comfort.DDD", "comfort.ggg"}));

  // A journal naming something outside the folder is refused, nothing moved.
  writeRaw(tmp / ".comfort.ggg.together", "../elsewhere\r\n");
  EXPECT_FALSE(finishReplaceTogether(ggg, &error));
  EXPECT_NE(error.find("'../elsewhere' is not a file name"), std::string::npos) << error;
}

// The journal's names are looked up in its folder whatever their case, as
// every other lookup is, and each staged file goes in place once: a name
// listed again, in any case, finds its staged file gone and is passed over;
// a staged name that is a link leading nowhere is no staged file.
TEST(ReplaceTogether, EachStagedFileGoesInPlaceOnceWhateverTheCaseOfItsName) {
  TempDir tmp;
  const fs::path ggg = tmp / "Comfort.GGG";
  writeRaw(tmp / "COMFORT.GGG", "old ggg");
  writeRaw(tmp / ".comfort.ggg.staged", "new ggg");
  writeRaw(tmp / "Comfort.DDD", "old ddd");
  fs::create_symlink(tmp / "nowhere", tmp / ".Comfort.DDD.staged");
  writeRaw(tmp / ".Comfort.GGG.together", "Comfort.GGG\r\ncomfort.GGG\r\nComfort.DDD\r\nCOMFORT.GGG\r\n");
  std::string error;
  ASSERT_TRUE(finishReplaceTogether(ggg, &error)) << error;
  EXPECT_EQ(readRaw(tmp / "COMFORT.GGG"), "new ggg");
  EXPECT_EQ(readRaw(tmp / "Comfort.DDD"), "old ddd");
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{".Comfort.DDD.staged", "COMFORT.GGG", "Comfort.DDD"}));
}

// A group puts every file in place as the single writers would (bytes,
// permission bits, order), leaves a failing one as it was, and, when it
// stops at a failure, writes nothing after it; an uncommitted group leaves
// every target as it was. No temporary file is left behind in any case.
TEST(AtomicFileGroup, FilesGoInPlaceAsTheSingleWritersPutThem) {
  TempDir tmp;
  writeRaw(tmp / "Source.INP", "copied\r\n");
  fs::permissions(tmp / "Source.INP", fs::perms(0640));
  writeRaw(tmp / "Old.DAT", "old");
  fs::permissions(tmp / "Old.DAT", fs::perms(0604));
  fs::create_directories(tmp / "Folder.DAT");
  {
    AtomicFileGroup group;
    EXPECT_EQ(group.write(tmp / "old.dat", "new"), 0u);  // the existing spelling is replaced
    EXPECT_EQ(group.copy(tmp / "Source.INP", tmp / "Copy.INP"), 1u);
    EXPECT_EQ(group.write(tmp / "Folder.DAT", "x"), 2u);
    EXPECT_EQ(group.copy(tmp / "Missing.INP", tmp / "Other.INP"), 3u);
    EXPECT_EQ(readRaw(tmp / "Old.DAT"), "old");  // nothing is in place before the commit
    EXPECT_FALSE(fs::exists(tmp / "Copy.INP"));
    const auto failures = group.commit();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].number, 2u);
    EXPECT_NE(failures[0].message.find("it is a folder"), std::string::npos) << failures[0].message;
    EXPECT_EQ(failures[1].number, 3u);
    EXPECT_NE(failures[1].message.find("Missing.INP"), std::string::npos) << failures[1].message;
  }
  EXPECT_EQ(readRaw(tmp / "Old.DAT"), "new");
  EXPECT_EQ(fs::status(tmp / "Old.DAT").permissions() & fs::perms::all, fs::perms(0604));
  EXPECT_EQ(readRaw(tmp / "Copy.INP"), "copied\r\n");
  EXPECT_EQ(fs::status(tmp / "Copy.INP").permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_TRUE(fs::is_directory(tmp / "Folder.DAT"));
  EXPECT_EQ(namesIn(tmp.path()),
            (std::vector<std::string>{"Copy.INP", "Folder.DAT", "Old.DAT", "Source.INP"}));

  // Stopping at a failure: the file before it is in place, the one after it
  // is not written, not even when added after the failure.
  {
    AtomicFileGroup group(true);
    group.write(tmp / "First.DAT", "1");
    group.write(tmp / "Folder.DAT", "2");
    EXPECT_TRUE(group.stopped());
    group.write(tmp / "Third.DAT", "3");
    const auto failures = group.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].number, 1u);
  }
  EXPECT_EQ(readRaw(tmp / "First.DAT"), "1");
  EXPECT_FALSE(fs::exists(tmp / "Third.DAT"));

  // Not committed: abandoned.
  {
    AtomicFileGroup group;
    group.write(tmp / "Old.DAT", "lost");
    group.copy(tmp / "Source.INP", tmp / "Abandoned.INP");
  }
  EXPECT_EQ(readRaw(tmp / "Old.DAT"), "new");
  EXPECT_EQ(namesIn(tmp.path()),
            (std::vector<std::string>{"Copy.INP", "First.DAT", "Folder.DAT", "Old.DAT", "Source.INP"}));
}

// More files than the group holds open at once all go in place, in order.
TEST(AtomicFileGroup, AGroupLargerThanItsOpenFilesPutsEveryFileInPlace) {
  TempDir tmp;
  AtomicFileGroup group;
  for (int k = 0; k < 150; ++k) group.write(tmp / ("F" + std::to_string(k) + ".DAT"), std::to_string(k));
  group.write(tmp / "F7.DAT", "again");  // a later write of the same file wins
  EXPECT_TRUE(group.commit().empty());
  EXPECT_EQ(namesIn(tmp.path()).size(), 150u);
  EXPECT_EQ(readRaw(tmp / "F149.DAT"), "149");
  EXPECT_EQ(readRaw(tmp / "F7.DAT"), "again");

  // Stopping at a rename that fails while the held files are committed to
  // make room: the files before it are in place, none after it is written,
  // and no temporary file is left, copies included.
  TempDir stop;
  writeRaw(stop / "Source.INP", "s");
  {
    AtomicFileGroup group(true);
    for (int k = 0; k < 64; ++k) group.write(stop / ("F" + std::to_string(k) + ".DAT"), "x");
    fs::create_directories(stop / "F10.DAT" / "inside");  // F10's rename now fails
    group.copy(stop / "Source.INP", stop / "Copy.INP");
    EXPECT_TRUE(group.stopped());
    const auto failures = group.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].number, 10u);
  }
  const std::vector<std::string> names = namesIn(stop.path());
  EXPECT_EQ(names.size(), 12u);  // F0 to F10 (the folder) and Source.INP
  EXPECT_TRUE(fs::exists(stop / "F9.DAT"));
  EXPECT_FALSE(fs::exists(stop / "F11.DAT"));
  EXPECT_FALSE(fs::exists(stop / "Copy.INP"));
}

TEST(CopyFileAtomic, CopiesWholeFileWithItsPermissions) {
  TempDir tmp;
  fs::create_directories(tmp / "Case");
  std::string big(300000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  writeRaw(tmp / "SURFACE.INP", big);
  fs::permissions(tmp / "SURFACE.INP", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  writeRaw(tmp / "Case" / "Surface.inp", "old");
  writeRaw(tmp / "Case" / ".Surface.inp.tmp-a1B2c3", "left by a killed copy");
  backdate(tmp / "Case" / ".Surface.inp.tmp-a1B2c3", kStaleTemporaryAgeSeconds + 60);

  std::string error;
  ASSERT_TRUE(copyFileAtomic(tmp / "SURFACE.INP", tmp / "case" / "SURFACE.INP", &error)) << error;
  EXPECT_EQ(readRaw(tmp / "Case" / "Surface.inp"), big);  // the existing spelling, no twin
  EXPECT_EQ(fs::status(tmp / "Case" / "Surface.inp").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(namesIn(tmp / "Case"), std::vector<std::string>{"Surface.inp"});

  // A link as target is replaced, never written through.
  fs::create_directories(tmp / "outside");
  writeRaw(tmp / "outside" / "keep", "keep");
  fs::create_symlink(tmp / "outside" / "keep", tmp / "Case" / "link");
  ASSERT_TRUE(copyFileAtomic(tmp / "SURFACE.INP", tmp / "Case" / "link", &error)) << error;
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(tmp / "Case" / "link")));
  EXPECT_EQ(readRaw(tmp / "Case" / "link"), big);
  EXPECT_EQ(readRaw(tmp / "outside" / "keep"), "keep");
}

TEST(CopyFileAtomic, FailureLeavesOldTargetAndNoTemp) {
  TempDir tmp;
  fs::create_directories(tmp / "Case");
  writeRaw(tmp / "big", std::string(10000, 'x'));
  writeRaw(tmp / "Case" / "OUT.DAT", "old");
  std::string error;
  {
    FileSizeLimit limit(100);  // the copy fails part way, as on a full disk
    EXPECT_FALSE(copyFileAtomic(tmp / "big", tmp / "Case" / "OUT.DAT", &error));
  }
  EXPECT_NE(error.find("big"), std::string::npos) << error;
  EXPECT_NE(error.find("OUT.DAT"), std::string::npos) << error;
  EXPECT_EQ(readRaw(tmp / "Case" / "OUT.DAT"), "old");
  EXPECT_EQ(namesIn(tmp / "Case"), std::vector<std::string>{"OUT.DAT"});

  // A missing source, a folder as source or as target.
  EXPECT_FALSE(copyFileAtomic(tmp / "missing", tmp / "Case" / "OUT.DAT", &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(copyFileAtomic(tmp / "Case", tmp / "Case" / "OUT.DAT", &error));
  EXPECT_NE(error.find("not a file"), std::string::npos) << error;
  EXPECT_FALSE(copyFileAtomic(tmp / "big", tmp / "Case", &error));
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
  EXPECT_EQ(readRaw(tmp / "Case" / "OUT.DAT"), "old");
  EXPECT_EQ(namesIn(tmp / "Case"), std::vector<std::string>{"OUT.DAT"});
}
