/*
 * Runs another program, waits for it while the front end keeps repainting but takes no input, and
 * turns the outcome into a text for the user. Engine runs pass through runEngine, which needs an
 * open case, builds the command and compares the listing file's stamp before and after the run.
 * RunAndWait does the waiting, and StopReason later picks the best explanation from error output,
 * listing or exit state. Only one child runs at a time, guarded by a plain flag, so runs must be
 * started from one thread.
 */
#include "foundation/launcher.h"

#include "foundation/settings.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <cctype>
#include <cstring>
#include <thread>

namespace fs = std::filesystem;

namespace TORVE1 {
namespace {

// Guards against re-entry: timers and posted events still run while RunAndWait waits, and one of
// them could ask for another program.
bool childRunning = false;

// Drops what a person does to the front end while a child runs. Paint,
// timer and posted events pass.
class InputBlocker : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::Drop:
        // Returning true ends the event here, so the watched object never sees it.
        return true;
      case QEvent::Close:
        // A close asked for by the window system; the program's own closes
        // (spontaneous() false) pass.
        return event->spontaneous();
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

// Disables the visible top-level windows for its lifetime and puts back
// those it disabled.
class WindowsDisabled {
 public:
  WindowsDisabled() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->isEnabled()) {
        w->setEnabled(false);
        disabled_.push_back(w);
      }
    }
  }
  ~WindowsDisabled() {
    for (const auto& w : disabled_)
      if (w) w->setEnabled(true);
  }
  WindowsDisabled(const WindowsDisabled&) = delete;
  WindowsDisabled& operator=(const WindowsDisabled&) = delete;

 private:
  // A QPointer turns null when its window is deleted, so the destructor can skip windows that went
  // away while the child ran.
  std::vector<QPointer<QWidget>> disabled_;
};

std::string programName(const std::vector<std::string>& argv) { return argv.empty() ? std::string() : argv.front(); }

// Text in the encoding a program wrote it (UTF-8, or else Windows-1252) as
// lines without their trailing blanks.
std::vector<std::string> screenLines(const std::string& bytes) {
  // Plain ASCII is valid UTF-8 and stays as it is; only bytes that break the UTF-8 rules are
  // converted.
  const std::string text = platform::isValidUtf8(bytes) ? bytes : platform::cp1252ToUtf8(bytes);
  std::vector<std::string> lines = platform::splitLines(text);
  for (std::string& line : lines)
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return lines;
}

// The non-blank lines, at most kStopReasonLines, and "..." when there were
// more (or the text was cut).
std::vector<std::string> firstLines(const std::vector<std::string>& lines, bool cut) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    // Tested only when a further non-blank line turns up, so a text with exactly kStopReasonLines
    // of them gets no "...". The marker comes on top of the limit.
    if (static_cast<int>(kept.size()) == kStopReasonLines) {
      cut = true;
      break;
    }
    kept.push_back(line);
  }
  if (cut) kept.push_back("...");
  return kept;
}

// The last block of non-blank records of a listing.
std::vector<std::string> lastBlock(const fs::path& listing) {
  const auto content = platform::readFile(listing);
  if (!content) return {};
  const std::vector<std::string> lines = screenLines(*content);
  // Scans backwards twice: first over trailing blank lines, then up to the blank line before the
  // block. The lines "a", "", "b", "c", "" give "b" and "c".
  auto end = lines.end();
  while (end != lines.begin() && (end - 1)->empty()) --end;
  auto begin = end;
  while (begin != lines.begin() && !(begin - 1)->empty()) --begin;
  return {begin, end};
}

}  // namespace

bool IsChildRunning() { return childRunning; }

RunResult RunAndWait(const std::vector<std::string>& argv, int showState, bool keepScreen,
                     const std::vector<std::string>& environment) {
  (void)showState;  // a hint only: the child decides about its own windows
  RunResult result;
  result.program = programName(argv);
  platform::LaunchOptions options;
  options.keepErrorOutput = keepScreen;
  options.environment = environment;
  // This return must leave the flag alone, because it belongs to the run still in progress.
  if (childRunning) {
    result.refused = true;
    result.message = "The program " + programName(argv) +
                     " was not started: another program started by Corvane is still running.";
    return result;
  }
  childRunning = true;

  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Without a QApplication there are no windows to keep alive, so the call simply blocks.
  if (!app) {
    result.launch = platform::runAndWait(argv, options);
  } else {
    WindowsDisabled windows;
    InputBlocker blocker;
    // A filter on the application object sees events before the windows they are meant for, so one
    // filter covers them all.
    app->installEventFilter(&blocker);

    QEventLoop loop;
    std::atomic<bool> done{false};
    // The worker writes result.launch and uses the loop by reference. The join below must
    // therefore come before result.launch is read and before the loop goes out of scope.
    std::thread worker([&] {
      result.launch = platform::runAndWait(argv, options);
      done = true;
      // Queued, so that quit runs in the thread that owns the loop. If the child ends between the
      // test of done and exec(), the waiting event still stops the loop; a direct quit before
      // exec() would be lost.
      QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    if (!done) loop.exec();
    worker.join();

    app->removeEventFilter(&blocker);
  }

  childRunning = false;
  result.message = result.launch.describe(programName(argv));
  return result;
}

// Gives an empty string for a good run and the stored message for one that never started.
// Otherwise the child's own error output comes first, then the listing, then a sentence built from
// the signal or exit status.
std::string StopReason(const RunResult& result) {
  if (result.ok()) return {};
  const platform::LaunchResult& launch = result.launch;
  if (result.refused || !launch.started) return result.message;

  std::vector<std::string> lines = firstLines(screenLines(launch.errorOutput), launch.errorOutputCut);
  // The listing counts only if the child printed no error, exited by itself with a nonzero status
  // and changed the listing in this run; an older listing would give the reason of an earlier run.
  if (lines.empty() && launch.exited && launch.exitStatus != 0 && result.listingWritten)
    lines = firstLines(lastBlock(result.listing), false);

  const std::string program = result.program;
  if (launch.signaled) {
    // Signal 11 reads "11 (Segmentation fault)" on Linux.
    const std::string signal = std::to_string(launch.signalNumber) + " (" + ::strsignal(launch.signalNumber) + ")";
    lines.push_back(lines.empty() ? "The program " + program + " was ended by signal " + signal +
                                        " before it gave a reason."
                                  : "The program " + program + " was then ended by signal " + signal + ".");
  } else if (!launch.exited) {
    if (lines.empty()) lines.push_back(result.message);
  } else if (lines.empty()) {
    lines.push_back("The program " + program + " ended with exit status " + std::to_string(launch.exitStatus) +
                    " without giving a reason.");
  }
  std::string reason;
  for (const auto& line : lines) reason += (reason.empty() ? "" : "\r\n") + line;
  return reason;
}

fs::path EngineListing(const fs::path& caseFolder, const char* program) {
  std::string name = program;
  // Only the first letter is raised: "abc" leads to "Abc.lis". The cast to unsigned char is needed
  // because toupper is undefined for negative values.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  // The case folder is spelled as on disk (EngineCommand): the listing is
  // looked up in it alone.
  return platform::resolveForWriteIn(caseFolder, name + ".lis");
}

// Returns the program path and then the case folder, ending in a slash: "/cases/a" becomes
// "/cases/a/". An empty CasePath would give "/", which is why runEngine refuses that case first.
std::vector<std::string> EngineCommand(const char* program) {
  std::string folder = CasePath;
  if (auto found = platform::resolve(CasePath)) folder = found->string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return {EnginePath + "/" + program, folder};
}

namespace {

RunResult runEngine(const char* program) {
  if (CasePath.empty()) {
    RunResult refused;
    refused.refused = true;
    refused.message = "The engine " + std::string(program) + " was not started: no case is open.";
    return refused;
  }
  const std::vector<std::string> command = EngineCommand(program);
  const fs::path folder = command[1];
  // The stamp has to be taken before the start, or a listing left by an earlier run could not be
  // told from a new one.
  const platform::FileStamp before = platform::fileStamp(EngineListing(folder, program));
  // A run case of a calculation: the engine writes its files unsynced too.
  std::vector<std::string> environment;
  if (auto entry = platform::unsyncedFolderEntry(folder)) environment.push_back(std::move(*entry));
  RunResult result = RunAndWait(command, kShowMinimizedNoActivate, /*keepScreen=*/true, environment);
  // Looked up again, since the engine may have created the file only during the run.
  result.listing = EngineListing(folder, program);
  const platform::FileStamp after = platform::fileStamp(result.listing);
  // A listing that is new or has a different stamp counts as written; a missing or unchanged one
  // does not, and StopReason then ignores it.
  result.listingWritten = after.exists && !(after == before);
  return result;
}

}  // namespace

RunResult RunVasp() { return runEngine(kVaspProgram); }
RunResult RunVez() { return runEngine(kVezProgram); }
RunResult RunVito() { return runEngine(kVitoProgram); }
RunResult RunVorn() { return runEngine(kVornProgram); }
RunResult RunVuna() { return runEngine(kVunaProgram); }
RunResult RunVak() { return runEngine(kVakProgram); }

}  // namespace TORVE1
