// The seam of the edition batch mode answers every box at once and says so
// on standard error; a watch sees every box while the seam in force answers.
#include "foundation/dialogs_unattended.h"

#include "scripted_fixture.h"

#include <QDialog>
#include <QPrinter>

#include <cstdio>
#include <string>

namespace {

using Dialogs::UnattendedDialogs;

// Flushes and rewinds first, because the same stream was just written and C requires a
// repositioning between writing and reading. A line longer than the buffer arrives in pieces of up
// to 255 characters, which are joined again.
std::string readBack(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, file)) text += buffer;
  return text;
}

TEST(UnattendedDialogs, EveryBoxIsWrittenDownAndAnsweredWithoutAChoice) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  UnattendedDialogs seam(out);
  struct Case {
    int style;
    int answer;
  };
  // The expected answer is Cancel wherever that button is offered, otherwise No or Abort. OK is
  // expected only where it is the sole button. Icon and default-button flags added to the style
  // must not change the answer.
  const Case cases[] = {
      {Dialogs::vbOKOnly + Dialogs::vbExclamation, Dialogs::vbOK},
      {Dialogs::vbOKCancel, Dialogs::vbCancel},
      {Dialogs::vbAbortRetryIgnore, Dialogs::vbAbort},
      {Dialogs::vbYesNoCancel + Dialogs::vbDefaultButton1, Dialogs::vbCancel},  // not the default Yes
      {Dialogs::vbYesNo + Dialogs::vbQuestion, Dialogs::vbNo},
      {Dialogs::vbRetryCancel, Dialogs::vbCancel},
  };
  for (const Case& c : cases)
    EXPECT_EQ(seam.messageBox(QStringLiteral("Line one\rline two"), c.style, QStringLiteral("Geometry")), c.answer)
        << c.style;
  // The offered default "m1" must not come back as if someone had accepted it.
  EXPECT_EQ(seam.inputBox(QStringLiteral("Name of the model"), QStringLiteral("Save"), QStringLiteral("m1")),
            QString());
  EXPECT_TRUE(seam.saveFileName(QStringLiteral("Save as"), {}, {}).isEmpty());
  EXPECT_FALSE(seam.color(Qt::red, QStringLiteral("Colour")).has_value());
  QPrinter printer;
  EXPECT_FALSE(seam.print(printer, QStringLiteral("Print")));

  QDialog form;
  form.setObjectName(QStringLiteral("Awning"));
  EXPECT_EQ(seam.showModal(form), QDialog::Rejected);
  EXPECT_FALSE(form.isVisible()) << "nothing waits for a person";

  // Six message boxes plus the input, file, colour, print and modal form calls make 11 entries.
  EXPECT_EQ(seam.shown().size(), std::size(cases) + 5);
  // Read before fclose, because a tmpfile is removed when it is closed.
  const std::string text = readBack(out);
  std::fclose(out);
  // The carriage return inside the prompt is written as " / ", so each box stays on one line of
  // the output.
  EXPECT_NE(text.find("corvane: Geometry: Line one / line two\n"), std::string::npos) << text;
  EXPECT_NE(text.find("corvane: Save: Name of the model\n"), std::string::npos) << text;
  EXPECT_NE(text.find("corvane: a modal form (Awning) was not shown: nobody is there to answer it\n"),
            std::string::npos)
      << text;
}

class BoxWatchTest : public ScriptedDialogTest {};

TEST_F(BoxWatchTest, WatchesSeeEveryBoxWhileTheScriptAnswersIt) {
  // Each answer carries the prompt text of the box that takes it below.
  script().answerMessage(Dialogs::vbYes, QStringLiteral("first")).answerMessage(Dialogs::vbNo, QStringLiteral("second"));
  {
    // The braces set how long each watch lives. The outer one spans both boxes and counts 2, the
    // inner one sees just the second and counts 1.
    Dialogs::BoxWatch outer;
    EXPECT_EQ(Dialogs::MsgBox(QStringLiteral("first"), Dialogs::vbYesNo), Dialogs::vbYes);
    {
      Dialogs::BoxWatch inner;
      EXPECT_EQ(Dialogs::MsgBox(QStringLiteral("second"), Dialogs::vbYesNo), Dialogs::vbNo);
      ASSERT_EQ(inner.count(), 1u);
      EXPECT_EQ(inner.shown()[0].prompt, QStringLiteral("second"));
    }
    EXPECT_EQ(outer.count(), 2u);
  }
  // Compares addresses, so it holds only if both watches have gone and left the very same script
  // object in force.
  EXPECT_EQ(&Dialogs::seam(), &script()) << "the script is in force again";
  EXPECT_EQ(script().shown().size(), 2u);
}

}  // namespace
