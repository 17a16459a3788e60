#include "platform/launcher.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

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

  pid_t pid = 0;
  // posix_spawnp takes a program holding "/" as a path and looks up any
  // other name in PATH; an exec failure comes back as its result.
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    result.startErrno = rc;
    return result;
  }
  result.started = true;
  result.pid = static_cast<int>(pid);

  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, 0);
    if (done == pid) break;
    if (done < 0 && errno == EINTR) continue;
    // The child cannot be waited for (someone else reaped it): its status
    // is unknown.
    return result;
  }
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
