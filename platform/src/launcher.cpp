#include "platform/launcher.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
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

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.workingDirectory) {
    const int rc = posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory->c_str());
    if (rc != 0) {
      posix_spawn_file_actions_destroy(&actions);
      result.startErrno = rc;
      return result;
    }
  }
  // Both ends close on exec; the child's copy on descriptor 2 stays open.
  int errorPipe[2] = {-1, -1};
  if (options.keepErrorOutput) {
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      result.startErrno = errno;
      return result;
    }
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
  }

  pid_t pid = 0;
  // posix_spawnp takes a program holding "/" as a path and looks up any
  // other name in PATH; an exec failure comes back as its result.
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (errorPipe[1] >= 0) ::close(errorPipe[1]);
  if (rc != 0) {
    if (errorPipe[0] >= 0) ::close(errorPipe[0]);
    result.startErrno = rc;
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
