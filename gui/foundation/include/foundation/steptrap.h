// Traps around the steps that must never end the program: every event
// handler (through GuardedApplication), the start-up, the first
// installation, the system-data dialog's OK, and the fetch and save of a
// model.
//
// A step runs under StepTrap::Run or StepTrap::Guard. Whatever it throws is
// caught there and turned into one message that names the step and, when a
// reader said which file (and line) it was working on, that file and line:
//
//   StepTrap::Guard("the glass library", [&] {
//     const StepTrap::Reading reading(project / "Glasstp.INP");
//     ...;  // reads, and uses what it read
//   });
//
// A Reading scope costs nothing unless an exception passes out of it; then
// the innermost one notes its file for the trap that catches it. The notes
// are per thread.
//
// The trap is the last line of defence: readers of files report what is
// wrong with a file themselves (file, line, field) and do not throw.
#pragma once

#include <QApplication>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace StepTrap {

class Reading {
 public:
  explicit Reading(std::filesystem::path file);
  ~Reading();
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;
  // The line being read (from 1), named with the file.
  void line(int number) { line_ = number; }

 private:
  std::filesystem::path file_;
  int line_ = 0;
  int exceptionsAtStart_ = 0;
};

// What a trap caught.
struct Caught {
  std::string step;   // "the start-up, the glass library"
  std::string file;   // the file a Reading scope noted, or empty
  int line = 0;       // its line, 0 when not known
  std::string what;   // the exception's own text
  // "<step> stopped: <file> line <n>: <what>", the parts that are known.
  std::string message() const;
};

// Runs `body`; nothing when it returned, else what it threw. Never throws.
std::optional<Caught> Run(std::string_view step, const std::function<void()>& body) noexcept;

// How many exceptions the traps of this thread have caught so far (a
// caught one is a fault of the code below the trap; tests watch this).
std::uint64_t CaughtCount() noexcept;

// The message box of a caught exception: the message and that nothing more
// of the step was done, warning icon. Never throws.
void Report(const Caught& caught) noexcept;

// Run, and Report what it caught; false when the step was stopped.
bool Guard(std::string_view step, const std::function<void()>& body) noexcept;

// The name of the step an event to `receiver` runs: its window's object
// name and its own ("Walls.MtrlList"), as the trap of the event loop names
// it.
std::string EventStep(const QObject* receiver);

}  // namespace StepTrap

// The front end's application object: every event is delivered under a
// trap, so an exception that a handler lets through shows its message and
// the program goes on instead of ending.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};
