// Titles made from captions: no mnemonic marker reaches a window title.
#include "foundation/dialogs.h"

#include "foundation/formwidgets.h"
#include "foundation/inputbox.h"
#include "scripted_fixture.h"

#include <QDialog>

namespace {

// TitleOf reads the marks from left to right: a doubled mark becomes one ampersand and a single
// one is dropped. In "&&&Save" the first two give "&" and the third goes, leaving "&Save". A mark
// at the end goes too, while the blank before it stays.
TEST(TitleOf, DropsTheMnemonicMarkersOfACaption) {
  struct Case {
    const char* caption;
    const char* title;
  };
  const Case cases[] = {
      {"&Set system files", "Set system files"},
      {"S&para modell", "Spara modell"},
      {"&Move climatic data files to Corvane (.Cli format)", "Move climatic data files to Corvane (.Cli format)"},
      {"Heat && cold", "Heat & cold"},  // a doubled marker is a literal ampersand
      {"&&&Save", "&Save"},
      {"Ends with &", "Ends with "},
      {"No marker", "No marker"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dialogs::TitleOf(QString::fromUtf8(c.caption)), QString::fromUtf8(c.title)) << c.caption;
}

class TitleTest : public ScriptedDialogTest {};

TEST_F(TitleTest, MessageBoxesInputBoxesAndFormsAreTitledWithoutMarkers) {
  // The answers are queued before the boxes open: the message box takes Yes and the input box
  // takes "x".
  script().answerMessage(Dialogs::vbYes).answerInput(QStringLiteral("x"));
  Dialogs::MsgBox(QStringLiteral("Delete the model?"), Dialogs::vbYesNo, QStringLiteral("&Delete model"));
  Dialogs::InputBox(QStringLiteral("Name"), QStringLiteral("&Save"));
  // Stops the test here on a wrong count, since the next lines index both entries.
  ASSERT_EQ(script().shown().size(), 2u);
  EXPECT_EQ(script().shown()[0].title, QStringLiteral("Delete model"));
  EXPECT_EQ(script().shown()[1].title, QStringLiteral("Save"));

  // The form builder and the shared input box take their captions the same way.
  QDialog form;
  FormWidgets::setUpFrame(form, "Form", QStringLiteral("&Outer wall"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Outer wall"));
  // The handler must be in place before ShowInputBox runs. It checks the title while the box is
  // up, then rejects the box to close it.
  script().onModal(QStringLiteral("InpBox"), [](QDialog& box) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Get model"));
    box.reject();
  });
  TORVE1::ShowInputBox(QStringLiteral("Name"), QString(), QStringLiteral("&Get model"), 10, false, 0, 0, false);
}

}  // namespace
