// Starting a program and waiting for it to end.
//
// A program is started from an argument vector (fork and exec, never a
// shell): argv[0] is the program, found through PATH when it holds no "/";
// every further element reaches the child as one argument, blanks, quotes
// and semicolons included. The child inherits the environment, the open
// descriptors without close-on-exec and, unless another is given, the
// current folder. The wait has no time limit.
//
// The child ends with its caller: when the caller dies (or the thread that
// started the child ends) the kernel kills the child, so an engine whose
// front end was killed does not go on writing into the case it was given.
// Only the child itself: programs it starts in turn are not followed.
//
// The child's standard error can be kept instead of passed on: it is then
// read while the child runs and its first kKeptErrorOutput bytes come back
// in the result (the rest is read and dropped, so the child never blocks on
// a full pipe). Only the child's own output is read: once it has ended,
// what is waiting is taken and the pipe is closed, so a program it left
// running cannot hold the wait. Meant for programs that start no others
// (the engines, Comfort); a program that leaves one running would leave it
// writing into a closed pipe.
//
// Standard library and POSIX only: usable by the front end and by tools.
// The call blocks the calling thread; the front end's wrapper
// (foundation/launcher.h) runs it on a worker thread and keeps repainting.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct LaunchOptions {
  // Folder the child starts in; the caller's current folder when not given.
  std::optional<std::string> workingDirectory;
  // Keep the child's standard error in LaunchResult::errorOutput instead of
  // passing it on to the caller's.
  bool keepErrorOutput = false;
  // Kill the child (SIGKILL) when the caller ends before it (see above).
  bool endWithCaller = true;
  // Entries "NAME=value" the child's environment has besides the caller's
  // (an entry replaces the caller's of the same name).
  std::vector<std::string> environment;
};

// How much of a child's standard error is kept.
inline constexpr std::size_t kKeptErrorOutput = 64 * 1024;

struct LaunchResult {
  bool started = false;    // the program was found and executed
  int startErrno = 0;      // why it was not started (errno value)
  int pid = 0;             // the child's process id once started
  bool exited = false;     // ended normally ...
  int exitStatus = 0;      // ... with this status
  bool signaled = false;   // ended by a signal ...
  int signalNumber = 0;    // ... this one
  // With LaunchOptions::keepErrorOutput: the first bytes the child wrote to
  // its standard error, as written; errorOutputCut when there was more.
  std::string errorOutput;
  bool errorOutputCut = false;

  // Started and ended normally with status 0.
  bool succeeded() const { return started && exited && exitStatus == 0; }
  // One English sentence naming the program: why it could not be started,
  // its exit status or the signal that ended it; "" when it succeeded.
  std::string describe(const std::string& program) const;
};

// Starts argv[0] with the arguments argv[1..] and waits until it has ended.
// An empty argv is not started (EINVAL).
LaunchResult runAndWait(const std::vector<std::string>& argv, const LaunchOptions& options = {});

}  // namespace platform
