/*
 * Runs a piece of work so that an exception ends only that piece: Run catches what the body throws
 * and returns it as a Caught value, and Report shows it in a message box. Reading scopes inside
 * the body leave their file and line in a thread-local note as the exception unwinds through them,
 * and Run collects that note. Guard joins Run and Report, and GuardedApplication::notify wraps
 * event delivery in the same way.
 */
#include "foundation/steptrap.h"

#include "foundation/dialogs.h"
#include "foundation/language.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <utility>

namespace StepTrap {

namespace {

struct Note {
  std::string file;
  int line = 0;
};

// The file the exception in flight passed out of, noted by the innermost
// Reading scope it left.
thread_local std::optional<Note> noted;
thread_local std::uint64_t caughtCount = 0;

// Call this only inside a catch handler: the bare throw rethrows the exception being handled, and
// with none active it would terminate the program.
std::string describeCurrent() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an error of unknown kind";
  }
}

}  // namespace

Reading::Reading(std::filesystem::path file)
    : file_(std::move(file)), exceptionsAtStart_(std::uncaught_exceptions()) {
  // A scope that begins outside any unwinding: whatever was noted before
  // belongs to an exception that was handled.
  if (exceptionsAtStart_ == 0) noted.reset();
}

Reading::~Reading() {
  // More exceptions in flight than at construction means a throw is leaving this scope. Inner
  // scopes are destroyed first, so the !noted test keeps the most exact place.
  if (std::uncaught_exceptions() > exceptionsAtStart_ && !noted) noted = Note{file_.string(), line_};
}

std::string Caught::message() const {
  std::string text = Shade::LookupText(1182, "%1 stopped")
                         .arg(QString::fromStdString(step.empty() ? std::string("A step") : step))
                         .toStdString();
  if (!file.empty()) {
    text += ": " + file;
    if (line > 0) text += " line " + std::to_string(line);
  }
  if (!what.empty()) text += ": " + what;
  return text;
}

std::optional<Caught> Run(std::string_view step, const std::function<void()>& body) noexcept {
  // An enclosing Run may still need its note, so it is set aside here and put back before
  // returning.
  std::optional<Note> outer = std::exchange(noted, std::nullopt);
  std::optional<Caught> caught;
  try {
    body();
  } catch (...) {
    ++caughtCount;
    try {
      Caught c;
      c.step = std::string(step);
      c.what = describeCurrent();
      if (noted) {
        c.file = noted->file;
        c.line = noted->line;
      }
      caught = std::move(c);
    } catch (...) {
      // Building the description can throw too; an empty Caught still tells the caller that the
      // body failed.
      caught = Caught{};
    }
  }
  noted = std::move(outer);
  return caught;
}

std::uint64_t CaughtCount() noexcept { return caughtCount; }

void Report(const Caught& caught) noexcept {
  try {
    const QString nothingMore =
        Shade::LookupText(1180, "Nothing more of this step was done; the files it had not finished are as they were.");
    Dialogs::MsgBox(QString::fromStdString(caught.message()) + QStringLiteral("\r\r") + nothingMore,
                    Dialogs::vbExclamation, Shade::LookupText(1181, "Corvane: a step stopped"));
  } catch (...) {
    // Nothing is left that could tell the user; the program goes on.
  }
}

bool Guard(std::string_view step, const std::function<void()>& body) noexcept {
  const auto caught = Run(step, body);
  if (caught) Report(*caught);
  return !caught;
}

std::string EventStep(const QObject* receiver) {
  if (!receiver) return "an event";
  std::string name = receiver->objectName().toStdString();
  if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
    const QWidget* window = widget->window();
    // A control bOK in the window Frame is named "Frame.bOK"; a control without a name gives just
    // "Frame".
    if (window && window != widget && !window->objectName().isEmpty())
      name = window->objectName().toStdString() + (name.empty() ? std::string() : "." + name);
  }
  if (name.empty()) name = receiver->metaObject()->className();
  return Shade::LookupText(1183, "The handler of %1").arg(QString::fromStdString(name)).toStdString();
}

}  // namespace StepTrap

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  // The handler may delete the receiver before it throws; the pointer is then null and EventStep
  // answers "an event".
  const QPointer<QObject> alive(receiver);
  const auto caught = StepTrap::Run("", [&] { handled = QApplication::notify(receiver, event); });
  if (caught) {
    StepTrap::Caught named = *caught;
    named.step = StepTrap::EventStep(alive.data());
    StepTrap::Report(named);
  }
  return handled;
}
