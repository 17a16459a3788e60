// Programs killed while they run: the built program is started on a copy of
// the delivered base case after the whole chain, killed with SIGKILL at a
// chosen moment (seen from its files), and the case is then read and run
// again as the front end would.
//
// - Comfort.GGG and Comfort.DDD are read as one: whenever Comfort is killed,
//   the readers see the old pair or the new one, never one of each.
// - The next run of a program removes the temporary files a killed run of
//   it left in the case folder, at once.
#include "maps/room.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "test_env.h"
#include "whole_chain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class KilledRun : public chaintest::WholeChain {
 protected:
  static std::string program(const char* path) { return (fs::path(CORVANE_BINARY_DIR) / path).string(); }

  // Starts the program on the case folder, watches the folder and kills the
  // program with SIGKILL as soon as `moment` holds. True when it was killed
  // there, false when it ended first.
  static bool killWhen(const std::string& path, const fs::path& folder, const std::function<bool()>& moment) {
    const std::string folderArg = folder.string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(folderArg.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    for (;;) {
      if (moment()) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status);
      }
      if (::waitpid(pid, &status, WNOHANG) == pid) return false;
    }
  }

  // The temporary files of the atomic writers and Comfort's staged files.
  static std::vector<std::string> temporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& name : testenv::namesIn(folder))
      if (platform::isAtomicTemporary(name) || name.find(".staged") != std::string::npos) names.push_back(name);
    return names;
  }

};

TEST_F(KilledRun, TheNextRunRemovesTheTemporaryFilesAKilledRunLeft) {
  ASSERT_TRUE(chainOk_);
  for (const char* path : {"engine/heat/vak", "engine/pre/vuna/vuna", "comfort/builder/comfort"}) {
    SCOPED_TRACE(path);
    const auto c = copyCase(fs::temp_directory_path());
    // Killed while it writes a file: a temporary file is there. A program
    // that ends before one is seen is started again.
    bool killed = false;
    for (int attempt = 0; attempt < 5 && !killed; ++attempt) {
      enginecase::WriteStartStatus(c->folder);
      killed = killWhen(program(path), c->folder, [&] { return !temporariesIn(c->folder).empty(); }) &&
               !temporariesIn(c->folder).empty();
    }
    ASSERT_TRUE(killed) << "never killed while writing";

    enginecase::WriteStartStatus(c->folder);
    platform::LaunchOptions keep;
    keep.keepErrorOutput = true;
    const auto again = platform::runAndWait({program(path), c->folder.string()}, keep);
    ASSERT_TRUE(again.succeeded()) << again.describe(path) << again.errorOutput;
    EXPECT_EQ(temporariesIn(c->folder), std::vector<std::string>{});
  }
}

TEST_F(KilledRun, AKilledComfortLeavesTheOldComfortFilesOrTheNewOnes) {
  ASSERT_TRUE(chainOk_);
  const auto c = copyCase(fs::temp_directory_path());
  const fs::path ggg = c->folder / "Comfort.GGG", ddd = c->folder / "Comfort.DDD";
  const std::string newGgg = testenv::readRaw(ggg), newDdd = testenv::readRaw(ddd);
  ASSERT_FALSE(newGgg.empty());
  ASSERT_FALSE(newDdd.empty());
  const std::string oldGgg = "THE COMFORT GEOMETRY OF AN EARLIER RUN\r\n", oldDdd(96, '\1');
  const auto changed = [](const fs::path& file, const std::string& old) {
    std::error_code error;
    return fs::file_size(file, error) != old.size();
  };
  const auto anyTemporary = [&] { return !temporariesIn(c->folder).empty(); };
  const auto dddBegun = [&] {
    for (const auto& name : testenv::namesIn(c->folder))
      if (name.front() == '.' && name.find("Comfort.DDD") != std::string::npos) return true;
    return false;
  };
  auto start = std::chrono::steady_clock::now();
  const auto after = [&](int ms) {
    return [&start, ms] { return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(ms); };
  };
  struct Moment {
    const char* label;
    std::function<bool()> holds;
  };
  const std::vector<Moment> moments = {
      {"as its first file is begun", anyTemporary},
      {"as Comfort.DDD is begun", dddBegun},
      {"as Comfort.GGG changes", [&] { return changed(ggg, oldGgg); }},
      {"as Comfort.DDD changes", [&] { return changed(ddd, oldDdd); }},
      {"at once", after(0)},
      {"after 5 ms", after(5)},
      {"after 20 ms", after(20)},
      {"after 50 ms", after(50)},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.label);
    for (const auto& name : testenv::namesIn(c->folder))
      if (name.front() == '.') fs::remove_all(c->folder / name);
    testenv::writeRaw(ggg, oldGgg);
    testenv::writeRaw(ddd, oldDdd);
    start = std::chrono::steady_clock::now();
    killWhen(program("comfort/builder/comfort"), c->folder, m.holds);

    // Read as the maps read the case: the room first, then the hours.
    maps::read_room_file(c->folder / "comfort.ggg", 100, 100);
    const std::string gggNow = testenv::readRaw(ggg), dddNow = testenv::readRaw(ddd);
    const bool oldPair = gggNow == oldGgg && dddNow == oldDdd;
    const bool newPair = gggNow == newGgg && dddNow == newDdd;
    EXPECT_TRUE(oldPair || newPair) << "Comfort.GGG is " << (gggNow == oldGgg ? "old" : gggNow == newGgg ? "new" : "neither")
                                    << ", Comfort.DDD is "
                                    << (dddNow == oldDdd ? "old" : dddNow == newDdd ? "new" : "neither");
  }

  // The next run completes the pair and leaves nothing of the killed ones.
  const auto again = platform::runAndWait({program("comfort/builder/comfort"), c->folder.string()});
  ASSERT_TRUE(again.succeeded()) << again.describe("comfort");
  EXPECT_EQ(testenv::readRaw(ggg), newGgg);
  EXPECT_EQ(testenv::readRaw(ddd), newDdd);
  for (const auto& name : testenv::namesIn(c->folder)) EXPECT_NE(name.front(), '.') << name << " was left";
}

}  // namespace
