// The exterior pop-up's awning entries and the niche button, after start-up
// on an installed tree: each is enabled because its form exists and opens
// that form (the device forms at 10, 10 with the main window as owner).
#include "startup_fixture.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>

namespace {

TEST_F(InstalledTreeTest, AwningEntriesAndTheNicheButtonOpenTheirForms) {
  StartForm& window = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  QWidget reference;
  TORVE1::PlaceFormAt(reference, 10, 10);

  struct Entry {
    const char* member;
    const char* form;
    int caption;  // language text of the form's caption
    bool device;
  };
  const Entry entries[] = {{"mnuAwning", "Awning", 25, true},
                           {"mnuItalianAwning", "Iawning", 26, true},
                           {"mnuextPV", "Awning_PV", 481, true},
                           {"cmdNisch", "Frame", 20, false}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.member);
    EXPECT_TRUE(window.IsAvailable(e.member));
    bool shown = false;
    script().onModal(QString::fromLatin1(e.form), [&](QDialog& dialog) {
      shown = true;
      EXPECT_EQ(dialog.windowTitle(), TORVE1::GetText(TORVE1::LanguageIndex, e.caption));
      if (e.device) {
        EXPECT_EQ(dialog.parentWidget(), &window);
        EXPECT_EQ(dialog.pos(), reference.pos());
      }
      dialog.reject();  // Cancel: nothing is written
    });
    if (e.device) {
      ASSERT_TRUE(window.Action(e.member));
      EXPECT_TRUE(window.Action(e.member)->isEnabled());
      window.Action(e.member)->trigger();
    } else {
      ASSERT_TRUE(window.Button(e.member));
      EXPECT_TRUE(window.Button(e.member)->isEnabled());
      window.Button(e.member)->click();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown);
  }
}

}  // namespace
