// The front end killed while it calculates, on the installed system: a
// session (installed_killed_session) runs a g-value calculation of the base
// case and then one with the PV awning, and the second is killed at moments
// from its start to its end: as it begins, while it makes the run cases,
// before and while an engine of the working case or of a run case runs
// (an engine ends with the front end), and after the last engine. After
// each kill:
// - every result the engines and the calculation keep in the working case
//   is the first calculation's or the second's, byte for byte (the
//   listings' clock lines aside), none lost or half-written;
// - the base case, the project list and the library folder's files are as
//   they were, the case list holds only whole lines of known cases, and
//   every entry of the sampled-factor store is a whole entry;
// and a session after all the kills gives the results of one never killed.
#include "enginelib/shading_geometry.h"
#include "installed_system.h"
#include "platform/textfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

Files filesOf(const fs::path& folder) {
  Files files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = testenv::readRaw(e.path());
  return files;
}

// A listing without its banner's clock lines.
std::string clockless(const std::string& name, const std::string& bytes) {
  if (name.size() < 4 || !platform::namesEqualNoCase(name.substr(name.size() - 4), ".lis")) return bytes;
  static const std::regex clock("\n +(Date|Time) {4}[0-9][^\n]*");
  return std::regex_replace(bytes, clock, "\n");
}

class InstalledKilled : public installtest::InstalledSystem {
 protected:
  fs::path out() const { return dir_ / "out"; }
  fs::path project() const { return system_ / "PROJECT" / "shade"; }

  struct Ended {
    bool killed = false;
    int status = -1;
  };
  // The session, killed with SIGKILL `afterMs` after its first calculation
  // when given (the wrapped engines kill it by the plan otherwise).
  Ended session(std::optional<int> afterMs = std::nullopt) {
    fs::remove_all(out());
    fs::create_directories(out());
    const std::string program = (fs::path(CORVANE_BINARY_DIR) / "tests" / "install" / "installed_killed_session").string();
    const std::string folder = out().string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, STDOUT_FILENO);
      ::execve(program.c_str(), argv, environ);
      ::_exit(127);
    }
    int status = 0;
    bool killedByUs = false;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (afterMs && !killedByUs && fs::exists(out() / "first.done")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(*afterMs));
        ::kill(pid, SIGKILL);
        killedByUs = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return {WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  // vasp, vuna and vak wrapped: with the first calculation done, the plan
  // "<engine> before <case>" kills the front end as the engine would start,
  // "<engine> during <case>" 30 ms after it started and "<engine> after
  // <case>" as soon as it has ended.
  void wrapEngines() {
    for (const char* engine : {"vasp", "vuna", "vak"}) {
      const std::string plan = (dir_ / "kill-plan").string(), done = (out() / "first.done").string();
      wrapEngine(engine, "[ -e '" + done + "' ] || exec \"$0.real\" \"$@\"\n"
                         "plan=$(cat '" + plan + "' 2>/dev/null)\n"
                         "here=$(basename \"$1\" | tr 'A-Z' 'a-z')\n"
                         "case \"$plan\" in\n"
                         "  \"" + std::string(engine) + " before $here\") kill -KILL $PPID; exit 1;;\n"
                         "  \"" + std::string(engine) + " during $here\") (sleep 0.03; kill -KILL $PPID) & ;;\n"
                         "  \"" + std::string(engine) + " after $here\") \"$0.real\" \"$@\"; kill -KILL $PPID; exit 1;;\n"
                         "esac\n"
                         "exec \"$0.real\" \"$@\"");
    }
  }
};

TEST_F(InstalledKilled, ACalculationKilledAtAnyPointLeavesTheWorkingCaseAndItsEarlierResultsWhole) {
  const Files base = filesOf(project() / "Base1");
  const Files library = filesOf(system_ / "ZIZOZAR");
  const std::string projects = testenv::readRaw(system_ / "PROJECT" / "PROJECTS.LIB");
  ASSERT_FALSE(base.empty());

  // The session never killed: the results each calculation leaves.
  const Ended whole = session();
  ASSERT_FALSE(whole.killed);
  ASSERT_EQ(whole.status, 0);
  const Files first = filesOf(out() / "first"), second = filesOf(out() / "second");
  // What the engines and the calculation keep in the working case: what
  // it did not hold before the first calculation. ECM.Dat and Screen.lis are
  // the run's status and log; Kmfrtbas.DAT each engine of the chain rewrites
  // in turn.
  const Files start = filesOf(out() / "start");
  std::set<std::string> results;
  for (const auto& [name, bytes] : second)
    if (!start.count(name) && name != "ECM.Dat" && name != "Screen.lis" && name != "Kmfrtbas.DAT") results.insert(name);
  ASSERT_GT(results.size(), 20u);
  for (const char* name : {"Vol_load.txt", "Vak.lis", "9.DAT", "HourlyG.txt"}) ASSERT_TRUE(results.count(name)) << name;
  // The case list's lines, blanks at their ends aside: those it has, and
  // those of the run cases a calculation adds.
  const auto trimmed = [](std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  };
  std::set<std::string> knownLines;
  for (const std::string& line : testenv::readLines(project() / "CASES.LIB")) knownLines.insert(trimmed(line));
  for (const char* runCase : {"tnosun", "tnoshade", "tnothing", "sunon"}) knownLines.insert(std::string(runCase) + " -");

  wrapEngines();
  struct Moment {
    const char* plan;          // for the wrapped engines
    std::optional<int> afterMs;  // or a kill this long after the first calculation
    bool freshStore = false;     // the sampled-factor store removed first
  };
  const Moment moments[] = {
      {"", 0},
      {"", 150},
      {"vasp before temporar", {}},
      {"vak during temporar", {}, true},
      {"vuna during tnosun", {}},
      {"vak before tnothing", {}},
      {"vak during sunon", {}, true},
      {"vak after sunon", {}},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(*m.plan ? m.plan : ("killed " + std::to_string(*m.afterMs) + " ms after the first calculation"));
    testenv::writeRaw(dir_ / "kill-plan", m.plan);
    if (m.freshStore) fs::remove_all(project() / enginelib::kViewFactorStoreFolder);
    const Ended killed = session(m.afterMs);
    ASSERT_TRUE(killed.killed) << "the session ended with status " << killed.status << " before the kill";
    ASSERT_TRUE(fs::exists(out() / "first.done"));
    const Files before = filesOf(out() / "first");

    const auto working = platform::resolve(project() / "temporar");
    ASSERT_TRUE(working) << "the working case is gone";
    const Files now = filesOf(*working);
    for (const std::string& name : results) {
      if (!before.count(name)) continue;
      const auto found = now.find(name);
      ASSERT_NE(found, now.end()) << name << " is lost";
      const std::string bytes = clockless(name, found->second);
      EXPECT_TRUE(bytes == clockless(name, before.at(name)) || bytes == clockless(name, second.at(name)))
          << name << " is neither the first calculation's nor the second's";
    }

    EXPECT_EQ(filesOf(project() / "Base1"), base) << "the base case changed";
    EXPECT_EQ(testenv::readRaw(system_ / "PROJECT" / "PROJECTS.LIB"), projects);
    EXPECT_EQ(filesOf(system_ / "ZIZOZAR"), library) << "a file of the library folder changed";
    const std::string cases = testenv::readRaw(project() / "CASES.LIB");
    EXPECT_TRUE(cases.size() >= 2 && cases.compare(cases.size() - 2, 2, "\r\n") == 0) << "CASES.LIB ends mid-line";
    for (const std::string& line : testenv::readLines(project() / "CASES.LIB"))
      EXPECT_TRUE(knownLines.count(trimmed(line))) << "CASES.LIB: \"" << line << "\"";
    for (const auto& [name, bytes] : filesOf(project() / enginelib::kViewFactorStoreFolder)) {
      if (platform::isAtomicTemporary(fs::path(name).filename().string())) continue;  // a write cut off
      // The key an entry holds begins with the side count.
      const std::size_t at = enginelib::kViewFactorStoreVersion.size();
      std::uint64_t size = 0;
      int sides = -1;
      if (bytes.size() >= at + 8 + sizeof sides) {
        std::memcpy(&size, bytes.data() + at, 8);
        std::memcpy(&sides, bytes.data() + at + 8, sizeof sides);
      }
      const std::string key = size <= bytes.size() ? bytes.substr(at + 8, size) : std::string();
      EXPECT_TRUE(enginelib::read_sampled_view_factors(key, sides, bytes)) << name << " is no whole entry";
    }
  }

  // After all of them a session gives the results of the one never killed.
  testenv::writeRaw(dir_ / "kill-plan", "");
  const Ended again = session();
  ASSERT_FALSE(again.killed);
  ASSERT_EQ(again.status, 0);
  const Files secondAgain = filesOf(out() / "second");
  for (const std::string& name : results)
    EXPECT_TRUE(clockless(name, secondAgain.at(name)) == clockless(name, second.at(name))) << name << " differs";
}

}  // namespace
