#include "platform/textfile.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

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

namespace {

// Lowers the file size limit so that writing more fails part way (EFBIG),
// the way a full disk would; restores it after.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

}  // namespace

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
