// Starting programs from an argument vector and waiting for them.
#include "platform/launcher.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct EndCase {
  const char* label;
  std::vector<std::string> argv;
  bool started;
  int startErrno;
  int exitStatus;
  const char* describeHas;  // "" when the run succeeds
};

TEST(Launcher, ReportsStartFailureAndExitStatus) {
  const std::vector<EndCase> cases = {
      {"true", {"/bin/true"}, true, 0, 0, ""},
      {"false", {"/bin/false"}, true, 0, 1, "ended with exit status 1"},
      {"status 7", {"/bin/sh", "-c", "exit 7"}, true, 0, 7, "ended with exit status 7"},
      {"missing", {"/no/such/folder/vasp"}, false, ENOENT, 0, "/no/such/folder/vasp could not be started"},
      {"empty argv", {}, false, EINVAL, 0, "could not be started"},
      {"empty program", {""}, false, EINVAL, 0, "could not be started"},
      {"found on PATH", {"true"}, true, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto r = platform::runAndWait(c.argv);
    EXPECT_EQ(r.started, c.started);
    EXPECT_EQ(r.startErrno, c.startErrno);
    if (c.started) {
      EXPECT_TRUE(r.exited);
      EXPECT_EQ(r.exitStatus, c.exitStatus);
      EXPECT_GT(r.pid, 0);
    }
    EXPECT_EQ(r.succeeded(), c.started && c.exitStatus == 0);
    const std::string text = r.describe(c.argv.empty() ? "" : c.argv.front());
    if (*c.describeHas == '\0')
      EXPECT_EQ(text, "");
    else
      EXPECT_NE(text.find(c.describeHas), std::string::npos) << text;
  }
}

TEST(Launcher, FileWithoutExecutePermissionIsNotStarted) {
  testenv::TempDir dir;
  const fs::path program = dir / "engine";
  testenv::writeRaw(program, "#!/bin/sh\nexit 0\n");
  ::chmod(program.c_str(), 0644);
  if (::geteuid() == 0 && ::access(program.c_str(), X_OK) == 0) GTEST_SKIP() << "root may execute anything";
  const auto r = platform::runAndWait({program.string()});
  EXPECT_FALSE(r.started);
  EXPECT_EQ(r.startErrno, EACCES);
  EXPECT_NE(r.describe(program.string()).find("Permission denied"), std::string::npos);
}

TEST(Launcher, SignalThatEndsTheChildIsReported) {
  const auto r = platform::runAndWait({"/bin/sh", "-c", "kill -TERM $$"});
  ASSERT_TRUE(r.started);
  EXPECT_FALSE(r.exited);
  EXPECT_TRUE(r.signaled);
  EXPECT_EQ(r.signalNumber, SIGTERM);
  EXPECT_FALSE(r.succeeded());
  EXPECT_NE(r.describe("sh").find("signal 15"), std::string::npos);
}

// The program gets the signal mask of the thread that starts it: what that
// thread blocks stays blocked, nothing else is (the start blocks every
// signal for a moment, in the caller and in the child).
TEST(Launcher, ChildGetsTheCallersSignalMask) {
  testenv::TempDir dir;
  const fs::path out = dir / "status.txt";
  sigset_t usr2, before;
  ::sigemptyset(&usr2);
  ::sigaddset(&usr2, SIGUSR2);
  ::pthread_sigmask(SIG_BLOCK, &usr2, &before);
  // cp copies its own status (a shell would reset its mask).
  const auto r = platform::runAndWait({"/bin/cp", "/proc/self/status", out.string()});
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ASSERT_TRUE(r.succeeded()) << r.describe("cp");
  const std::string status = testenv::readRaw(out);
  const auto from = status.find("SigBlk:");
  ASSERT_NE(from, std::string::npos) << status;
  const std::string line = status.substr(from + 7, status.find('\n', from) - from - 7);
  const auto at = line.find_first_of("0123456789abcdef");
  ASSERT_NE(at, std::string::npos) << line;
  const unsigned long long blocked = std::stoull(line.substr(at), nullptr, 16);
  EXPECT_EQ(blocked, 1ULL << (SIGUSR2 - 1)) << line;
}

// Every argument arrives as one, byte for byte: nothing is split at blanks,
// and quotes, semicolons and command substitutions are not interpreted.
TEST(Launcher, ArgumentsReachTheChildUnchanged) {
  testenv::TempDir dir;
  const fs::path out = dir / "args.txt";
  const std::vector<std::string> args = {"a b;c", "  two  blanks ", "it's \"quoted\"", "$(touch " +
                                         (dir / "injected").string() + ")", "", "#hash", "*"};
  std::vector<std::string> argv = {"/bin/sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out.string()};
  argv.insert(argv.end(), args.begin(), args.end());

  const auto r = platform::runAndWait(argv);
  ASSERT_TRUE(r.succeeded()) << r.describe("sh");
  std::string expected;
  for (const auto& a : args) expected += a + "|";
  EXPECT_EQ(testenv::readRaw(out), expected);
  EXPECT_FALSE(fs::exists(dir / "injected"));
}

TEST(Launcher, WaitsForTheChildAndStartsItInTheGivenFolder) {
  testenv::TempDir dir;
  platform::LaunchOptions options;
  options.workingDirectory = dir.path().string();
  // The file appears only after a pause: it exists on return only if the
  // call waited for the child to end.
  const auto r = platform::runAndWait({"/bin/sh", "-c", "sleep 0.2; pwd -P > here.txt"}, options);
  ASSERT_TRUE(r.succeeded()) << r.describe("sh");
  EXPECT_EQ(testenv::readRaw(dir / "here.txt"), fs::canonical(dir.path()).string() + "\n");

  options.workingDirectory = (dir / "missing").string();
  const auto missing = platform::runAndWait({"/bin/true"}, options);
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.startErrno, ENOENT);
}

// Entries added to the child's environment reach it, one of a name the
// caller has replacing the caller's; the caller's own stays as it was.
TEST(Launcher, AddedEnvironmentEntriesReachTheChildOnly) {
  testenv::EnvGuard env;
  env.set("CORVANE_TEST_KEPT", "kept").set("CORVANE_TEST_REPLACED", "caller's");
  platform::LaunchOptions options;
  options.keepErrorOutput = true;
  options.environment = {"CORVANE_TEST_ADDED=one two", "CORVANE_TEST_REPLACED=child's"};
  const auto r = platform::runAndWait(
      {"/bin/sh", "-c", "printf '%s|%s|%s' \"$CORVANE_TEST_KEPT\" \"$CORVANE_TEST_ADDED\" \"$CORVANE_TEST_REPLACED\" >&2"},
      options);
  ASSERT_TRUE(r.succeeded()) << r.describe("sh");
  EXPECT_EQ(r.errorOutput, "kept|one two|child's");
  EXPECT_STREQ(std::getenv("CORVANE_TEST_REPLACED"), "caller's");
  EXPECT_EQ(std::getenv("CORVANE_TEST_ADDED"), nullptr);
  // Without entries the child has the caller's environment as it is.
  options.environment.clear();
  const auto plain = platform::runAndWait({"/bin/sh", "-c", "printf '%s' \"$CORVANE_TEST_REPLACED\" >&2"}, options);
  EXPECT_EQ(plain.errorOutput, "caller's");
}

// A kept standard error comes back as written, up to its limit; the child
// never blocks on a full pipe, and a program it leaves running (holding
// the pipe) does not hold the wait.
TEST(Launcher, KeptErrorOutputComesBackWithoutHoldingTheWait) {
  struct Row {
    const char* label;
    std::string script;
    int exitStatus;
    std::string output;  // as kept; for the long one its start
    bool cut;
  };
  const std::string limit = std::to_string(platform::kKeptErrorOutput);
  const std::vector<Row> rows = {
      {"message", "echo ' Input error: DAT1.DAT record 2 field 1' >&2; echo to stdout; exit 1", 1,
       " Input error: DAT1.DAT record 2 field 1\n", false},
      {"nothing", "exit 0", 0, "", false},
      {"bytes as written", "printf 'a\\351\\r\\nb' >&2", 0, "a\xe9\r\nb", false},
      // Four times the limit, more than a pipe holds.
      {"long", "head -c " + std::to_string(4 * platform::kKeptErrorOutput) + " /dev/zero | tr '\\0' x >&2; exit 2", 2,
       std::string(platform::kKeptErrorOutput, 'x'), true},
      {"left running", "sleep 8 & echo started >&2; exit 0", 0, "started\n", false},
  };
  platform::LaunchOptions keep;
  keep.keepErrorOutput = true;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const auto start = std::chrono::steady_clock::now();
    const auto r = platform::runAndWait({"/bin/sh", "-c", row.script}, keep);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exitStatus, row.exitStatus);
    EXPECT_EQ(r.errorOutput, row.output);
    EXPECT_EQ(r.errorOutputCut, row.cut);
  }

  // Without the option nothing is kept.
  const auto passed = platform::runAndWait({"/bin/sh", "-c", "echo passed on >&2"});
  EXPECT_TRUE(passed.succeeded());
  EXPECT_EQ(passed.errorOutput, "");
}

// A child started through the launcher ends with its caller: the caller (a
// stand-in for the front end, which waits on a worker thread) is killed
// while its child runs, and the child must be gone at once, not go on for
// its own time. The test process takes the orphaned child as its own
// (child subreaper) to see how it ended.
TEST(Launcher, ChildEndsWhenItsCallerIsKilled) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  struct Row {
    const char* label;
    bool endWithCaller;
    bool killed;  // the child is killed with its caller
  };
  const Row rows[] = {{"ends with its caller", true, true}, {"asked to outlive its caller", false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    testenv::TempDir dir;
    const fs::path pidFile = dir / "child.pid";
    const pid_t caller = ::fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
      platform::LaunchOptions options;
      options.endWithCaller = row.endWithCaller;
      std::thread worker([&] {
        platform::runAndWait({"/bin/sh", "-c", "echo $$ > '" + pidFile.string() + "'.new && mv '" + pidFile.string() +
                                                   "'.new '" + pidFile.string() + "' && exec sleep 20"},
                             options);
      });
      worker.join();
      ::_exit(0);
    }
    pid_t child = 0;
    for (int i = 0; i < 1000 && child == 0; ++i) {
      if (fs::exists(pidFile)) child = std::stoi(testenv::readRaw(pidFile));
      else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(child, 0) << "the child did not start";
    ::kill(caller, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(caller, &status, 0), caller);

    // The orphan is now the test's child: see whether it ends within a second.
    pid_t ended = 0;
    for (int i = 0; i < 100 && ended == 0; ++i) {
      ended = ::waitpid(child, &status, WNOHANG);
      if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (row.killed) {
      EXPECT_EQ(ended, child) << "the child went on running after its caller was killed";
      if (ended == child) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      }
    } else {
      EXPECT_EQ(ended, 0) << "the child ended with its caller although asked not to";
    }
    if (ended == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
  }
}

}  // namespace
