#include "platform/launcher.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// How long a wait that reads the child's output sleeps between looks at the
// child, and how much it still takes from the pipe once the child has ended
// (what the child wrote fits in a pipe; more can only come from a program
// it left running).
constexpr int kLookIntervalMs = 100;
constexpr std::size_t kDrainAfterEnd = 1024 * 1024;

void keep(LaunchResult& result, const char* bytes, std::size_t count) {
  const std::size_t room = kKeptErrorOutput - result.errorOutput.size();
  if (count > room) result.errorOutputCut = true;
  result.errorOutput.append(bytes, count < room ? count : room);
}

// Waits for the child while reading what it writes into `fd`. False when the
// child cannot be waited for.
bool waitReading(pid_t pid, int fd, int& status, LaunchResult& result) {
  bool ended = false;
  bool open = true;
  std::size_t drained = 0;
  char buffer[4096];
  for (;;) {
    if (open) {
      pollfd look{fd, POLLIN, 0};
      const int ready = ::poll(&look, 1, ended ? 0 : kLookIntervalMs);
      if (ready > 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
          keep(result, buffer, static_cast<std::size_t>(n));
          if (ended && (drained += static_cast<std::size_t>(n)) >= kDrainAfterEnd) open = false;
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
          open = false;
        }
      } else if (ready == 0 ? ended : errno != EINTR) {
        open = false;  // nothing more is waiting from a child that has ended
      }
    }
    if (ended) {
      if (!open) return true;
      continue;
    }
    const pid_t done = ::waitpid(pid, &status, open ? WNOHANG : 0);
    if (done == pid) ended = true;
    else if (done < 0 && errno != EINTR) return false;
  }
}

bool waitFor(pid_t pid, int& status) {
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, 0);
    if (done == pid) return true;
    if (done < 0 && errno == EINTR) continue;
    return false;
  }
}

// The files to execute for `program`, in order: itself when it holds a
// "/", else the name in each folder of PATH (an empty entry being the
// current folder), "/bin:/usr/bin" when PATH is not set.
std::vector<std::string> programCandidates(const std::string& program) {
  if (program.find('/') != std::string::npos) return {program};
  const char* env = std::getenv("PATH");
  const std::string path = env ? env : "/bin:/usr/bin";
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(':', start);
    std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    out.push_back(folder.empty() ? program : folder + "/" + program);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// What the child needs between its start and exec, all made beforehand.
// The child shares the caller's memory until exec, so it writes the reason
// of a failure into `error` and the caller reads it once the child has
// exec'd or ended.
struct ChildStart {
  const char* folder = nullptr;
  int errorFd = -1;
  bool endWithCaller = false;
  pid_t parent = 0;
  const std::vector<const char*>* paths = nullptr;
  char** args = nullptr;
  char** env = nullptr;
  sigset_t callerMask{};
  int error = 0;
};

int startChild(void* arg) {
  ChildStart& start = *static_cast<ChildStart*>(arg);
  // None of the caller's signal handlers may run in the child, whose memory
  // is the caller's; what exec gives a handled signal, the default, is set
  // now. The signals were blocked for the start; the caller's mask is what
  // the program gets.
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction action {};
    if (::sigaction(sig, nullptr, &action) != 0) continue;
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = SIG_DFL;
    ::sigaction(sig, &action, nullptr);
  }
  ::pthread_sigmask(SIG_SETMASK, &start.callerMask, nullptr);
  int err = 0;
  if (start.folder && ::chdir(start.folder) != 0) err = errno;
  if (!err && start.errorFd >= 0 && ::dup2(start.errorFd, STDERR_FILENO) < 0) err = errno;
  // The child ends with its caller: killed when the thread that started it
  // goes, and at once when the caller has gone already.
  if (!err && start.endWithCaller) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) err = errno;
    else if (::getppid() != start.parent) ::_exit(127);
  }
  if (!err) {
    err = ENOENT;
    for (const char* path : *start.paths) {
      ::execve(path, start.args, start.env);
      // As a PATH search does: a file found but not executable is the
      // reason given, unless a later one runs.
      if (errno != ENOENT && errno != ENOTDIR) err = errno;
    }
  }
  start.error = err;
  ::_exit(127);
}

// The child's stack while it shares the caller's memory: it only makes
// system calls.
constexpr std::size_t kChildStackBytes = 64 * 1024;

}  // namespace

std::string LaunchResult::describe(const std::string& program) const {
  if (!started)
    return "The program " + program + " could not be started: " + std::strerror(startErrno) + ".";
  if (signaled)
    return "The program " + program + " was ended by signal " + std::to_string(signalNumber) + " (" +
           ::strsignal(signalNumber) + ").";
  if (exited && exitStatus != 0)
    return "The program " + program + " ended with exit status " + std::to_string(exitStatus) + ".";
  if (!exited) return "The program " + program + " did not end normally.";
  return {};
}

LaunchResult runAndWait(const std::vector<std::string>& argv, const LaunchOptions& options) {
  LaunchResult result;
  if (argv.empty() || argv.front().empty()) {
    result.startErrno = EINVAL;
    return result;
  }

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Everything the child needs is made here: between its start and exec it
  // only makes system calls.
  const std::vector<std::string> candidates = programCandidates(argv.front());
  std::vector<const char*> paths;
  for (const auto& c : candidates) paths.push_back(c.c_str());
  const char* folder = options.workingDirectory ? options.workingDirectory->c_str() : nullptr;
  // The caller's environment, with the added entries in place of the
  // caller's of the same names.
  std::vector<char*> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    const bool replaced = std::any_of(options.environment.begin(), options.environment.end(), [&](const std::string& a) {
      return std::string_view(a).substr(0, a.find('=')) == name;
    });
    if (!replaced) env.push_back(*e);
  }
  for (const auto& a : options.environment) env.push_back(const_cast<char*>(a.c_str()));
  env.push_back(nullptr);

  // Both ends close on exec; the child's copy on descriptor 2 stays open.
  int errorPipe[2] = {-1, -1};
  if (options.keepErrorOutput && ::pipe2(errorPipe, O_CLOEXEC) != 0) {
    result.startErrno = errno;
    return result;
  }
  // The child starts in the caller's memory, the caller waiting until it
  // has exec'd or ended (no copy of the caller's memory is made, which for
  // a large caller costs more than the rest of the start).
  ChildStart start;
  start.folder = folder;
  start.errorFd = errorPipe[1];
  start.endWithCaller = options.endWithCaller;
  start.parent = ::getpid();
  start.paths = &paths;
  start.args = args.data();
  start.env = env.data();
  const auto stack = std::make_unique<char[]>(kChildStackBytes);
  sigset_t all;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &start.callerMask);
  const pid_t pid = ::clone(startChild, stack.get() + kChildStackBytes, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
  const int cloneErrno = errno;
  ::pthread_sigmask(SIG_SETMASK, &start.callerMask, nullptr);
  if (errorPipe[1] >= 0) ::close(errorPipe[1]);
  if (pid < 0) {
    if (errorPipe[0] >= 0) ::close(errorPipe[0]);
    result.startErrno = cloneErrno;
    return result;
  }
  if (start.error != 0) {
    if (errorPipe[0] >= 0) ::close(errorPipe[0]);
    int status = 0;
    waitFor(pid, status);
    result.startErrno = start.error;
    return result;
  }
  result.started = true;
  result.pid = static_cast<int>(pid);

  int status = 0;
  const bool waited = errorPipe[0] >= 0 ? waitReading(pid, errorPipe[0], status, result) : waitFor(pid, status);
  if (errorPipe[0] >= 0) ::close(errorPipe[0]);
  // A child that cannot be waited for (someone else reaped it): its status
  // is unknown.
  if (!waited) return result;
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signaled = true;
    result.signalNumber = WTERMSIG(status);
  }
  return result;
}

}  // namespace platform
