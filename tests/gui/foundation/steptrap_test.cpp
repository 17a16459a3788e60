// The traps of the steps and of the event loop: what they catch, the file
// and line a reader scope names, and that the program goes on.
#include "foundation/steptrap.h"

#include "foundation/dialogs.h"
#include "platform/vbnum.h"
#include "scripted_fixture.h"

#include <QCoreApplication>
#include <QEvent>

#include <stdexcept>

namespace {

// Throws exceptions through the traps and compares the text that comes out. StepTrap::Run hands
// the caught error back to its caller, with file and what kept apart and message() joining them;
// StepTrap::Guard and the event loop show the text in a message box instead. A Reading lends its
// path, and a line once it is given, to an exception that leaves its scope. The tests with boxes
// script the answer before the step runs and look at what was shown afterwards.
TEST(StepTrap, NamesTheStepTheFileAndTheLineOfWhatWasThrown) {
  struct Row {
    const char* name;
    std::function<void()> body;
    const char* message;  // empty: nothing caught
  };
  const Row rows[] = {
      {"returns", [] {}, ""},
      {"a file and its line",
       [] {
         // Not const like the other readers, because line() is called on it after construction.
         // The 5 then stands between the path and the text of Val, which refuses 1E400 as beyond
         // the range of a double.
         StepTrap::Reading reading("/p/shade/Glasstp.INP");
         reading.line(5);
         vb::Val("1E400");
       },
       "The glass library stopped: /p/shade/Glasstp.INP line 5: Val: number too large"},
      {"the innermost file",
       [] {
         // The throw unwinds both readers, the inner one first. Its path must not be replaced when
         // the outer one goes.
         const StepTrap::Reading outer("/p/shade/Wndtp.LIB");
         const StepTrap::Reading inner("/p/shade/Gastp.INP");
         throw std::out_of_range("table cell (9, 1)");
       },
       "The glass library stopped: /p/shade/Gastp.INP: table cell (9, 1)"},
      {"no file",
       [] { throw std::runtime_error("the disk is full"); },
       "The glass library stopped: the disk is full"},
      {"an exception handled inside a reader leaves no file behind",
       [] {
         // The first reader is left by an exception that is handled here, so its path must be gone
         // when the int is thrown further down. An int has no what(), hence the text about an
         // unknown kind.
         try {
           const StepTrap::Reading reading("/p/shade/Gastp.INP");
           throw std::runtime_error("handled");
         } catch (const std::runtime_error&) {
         }
         const StepTrap::Reading later("/p/shade/Wndtp.LIB");
         throw 42;
       },
       "The glass library stopped: /p/shade/Wndtp.LIB: an error of unknown kind"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto caught = StepTrap::Run("The glass library", row.body);
    ASSERT_EQ(caught.has_value(), row.message[0] != '\0');
    if (caught) {
      EXPECT_EQ(caught->message(), row.message);
    }
  }
}

TEST(StepTrap, AnInnerTrapDoesNotLendItsFileToTheOuterOne) {
  const auto outer = StepTrap::Run("outer", [] {
    const auto inner = StepTrap::Run("inner", [] {
      const StepTrap::Reading reading("/p/a.dat");
      throw std::runtime_error("inner");
    });
    // ASSERT_TRUE returns from this lambda, not from the test. The outer trap would then hold
    // nothing, and the check after it would fail as well.
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(inner->file, "/p/a.dat");
    // Thrown with no reader open. The path the inner trap took must not turn up here, so
    // outer->file is empty.
    throw std::runtime_error("outer");
  });
  ASSERT_TRUE(outer.has_value());
  EXPECT_EQ(outer->file, "");
  EXPECT_EQ(outer->what, "outer");
}

class GuardedEventTest : public ScriptedDialogTest {};

// An object whose handler of one event kind throws.
class Thrower : public QObject {
 public:
  // The expected message names the handler by this object name. The class has no Q_OBJECT, so its
  // meta object would say QObject.
  Thrower() { setObjectName(QStringLiteral("Thrower")); }
  int handled = 0;
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    // Counted before the throw, so the tests can tell that the handler ran although it does not
    // return.
    ++handled;
    const StepTrap::Reading reading("/p/shade/SITE.INP");
    throw std::overflow_error("Overflow");
  }
};

TEST_F(GuardedEventTest, AnExceptionOutOfAnEventHandlerIsShownAndTheProgramGoesOn) {
  Thrower thrower;
  script().answerMessage(Dialogs::vbOK, QStringLiteral("The handler of Thrower stopped: /p/shade/SITE.INP: Overflow"));
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&thrower, &event);
  EXPECT_EQ(thrower.handled, 1);
  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().shown()[0].style, Dialogs::vbExclamation);

  // A posted event goes through the same trap, and the next one is handled.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Thrower"));
  // postEvent takes ownership of the event, so it is made with new, while the one for sendEvent
  // lives on the stack. sendPostedEvents delivers it at once, without a running event loop.
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
  EXPECT_EQ(thrower.handled, 2);
}

TEST_F(GuardedEventTest, GuardShowsOneMessageAndTellsWhetherTheStepWentThrough) {
  EXPECT_TRUE(StepTrap::Guard("Saving a model", [] {}));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Saving a model stopped: no room left on the disk"));
  EXPECT_FALSE(StepTrap::Guard("Saving a model", [] { throw std::runtime_error("no room left on the disk"); }));
  // One box for two calls: the step that went through showed none.
  EXPECT_EQ(script().shown().size(), 1u);
}

}  // namespace
