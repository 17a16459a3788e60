#include "foundation/launcher.h"

#include "foundation/settings.h"
#include "platform/paths.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <thread>

namespace TORVE1 {
namespace {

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
  std::vector<QPointer<QWidget>> disabled_;
};

std::string programName(const std::vector<std::string>& argv) { return argv.empty() ? std::string() : argv.front(); }

}  // namespace

bool IsChildRunning() { return childRunning; }

RunResult RunAndWait(const std::vector<std::string>& argv, int showState) {
  (void)showState;  // a hint only: the child decides about its own windows
  RunResult result;
  if (childRunning) {
    result.refused = true;
    result.message = "The program " + programName(argv) +
                     " was not started: another program started by Corvane is still running.";
    return result;
  }
  childRunning = true;

  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) {
    result.launch = platform::runAndWait(argv);
  } else {
    WindowsDisabled windows;
    InputBlocker blocker;
    app->installEventFilter(&blocker);

    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
      result.launch = platform::runAndWait(argv);
      done = true;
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
  return RunAndWait(EngineCommand(program), kShowMinimizedNoActivate);
}

}  // namespace

RunResult RunVasp() { return runEngine(kVaspProgram); }
RunResult RunVez() { return runEngine(kVezProgram); }
RunResult RunVito() { return runEngine(kVitoProgram); }
RunResult RunVorn() { return runEngine(kVornProgram); }
RunResult RunVuna() { return runEngine(kVunaProgram); }
RunResult RunVak() { return runEngine(kVakProgram); }

}  // namespace TORVE1
