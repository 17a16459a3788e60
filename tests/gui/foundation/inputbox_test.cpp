// The shared input box: its answers, the range check with its messages, and
// the width it takes from the prompt and the allowed length.
#include "foundation/inputbox.h"

#include "foundation/twips.h"
#include "scripted_fixture.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// Drives the modal input box without a user. A test first queues an action through whenShown or
// answer, then calls ShowInputBox, and the script runs the action on the box while it is open. The
// action types into Text1 and presses a button, and the text that comes back is compared with what
// was typed. Message boxes raised by the range check are answered and recorded by the same script,
// and messages() reads them back afterwards. The action has to be queued before the call, since
// ShowInputBox does not return until the box has closed.
class InputBoxTest : public ScriptedDialogTest {
 protected:
  // Scripts the next input box: `action` runs on it while it is shown.
  void whenShown(std::function<void(InpBox&)> action) {
    // The action is captured by value because it runs after whenShown has returned. The script
    // passes a plain QDialog, so the cast is needed to reach the members of InpBox.
    script().onModal(QStringLiteral("InpBox"), [action](QDialog& form) {
      auto* box = dynamic_cast<InpBox*>(&form);
      ASSERT_NE(box, nullptr);
      action(*box);
    });
  }
  // Types the text and presses OK.
  void answer(const QString& text) {
    whenShown([text](InpBox& box) {
      box.Text1->setText(text);
      box.Command1_Click();
    });
  }
  // With the defaults the range check is off and the box starts empty, so a text that comes back
  // was typed by the queued action.
  static QString ask(bool rangeCheck = false, float min = 0, float max = 0) {
    return TORVE1::ShowInputBox(QStringLiteral("Type thickness (mm)"), QString(), QStringLiteral("ADD WALL-LAYER"), 10,
                                rangeCheck, min, max, false);
  }
  // Keeps the order in which the messages appeared, which lets a test match them to its inputs by
  // index.
  std::vector<QString> messages() {
    std::vector<QString> out;
    for (const auto& box : script().shown())
      if (box.kind == Dialogs::BoxKind::Message) out.push_back(box.prompt);
    return out;
  }
};

TEST_F(InputBoxTest, OkReturnsTheTextAsTyped) {
  whenShown([](InpBox& box) {
    EXPECT_EQ(box.windowTitle(), "Add building element");
    EXPECT_EQ(box.Label1->text(), "Type name");
    EXPECT_EQ(box.Text1->text(), "Wall");
    EXPECT_EQ(box.Text1->selectedText(), "Wall");  // typing replaces the default
    EXPECT_EQ(box.Text1->maxLength(), 10);
    EXPECT_EQ(box.Text1->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(box.Command1->text(), "&OK");
    EXPECT_EQ(box.Command2->text(), "&Cancel");
    EXPECT_TRUE(box.Command1->isDefault());
    // Positions go through the same twips conversion as the box, so the test does not depend on a
    // fixed pixel count.
    EXPECT_EQ(box.pos(), QPoint(twipsToPixels(400), twipsToPixels(500)));
    EXPECT_EQ(box.Command1->x(), twipsToPixels(780));
    EXPECT_EQ(box.Command2->x(), twipsToPixels(1980));
    EXPECT_TRUE(box.font().bold());
    EXPECT_DOUBLE_EQ(box.font().pointSizeF(), 8.25);
    // The outer blanks show that nothing is trimmed on the way back.
    box.Text1->setText(QStringLiteral("  Wall 1  "));
    box.Command1_Click();
  });
  EXPECT_EQ(TORVE1::ShowInputBox(QStringLiteral("Type name"), QStringLiteral("Wall"),
                                 QStringLiteral("Add building element"), 10, false, 0, 0, false),
            "  Wall 1  ");
  EXPECT_EQ(TORVE1::InputResult, "  Wall 1  ");
}

TEST_F(InputBoxTest, CancelAndAnEmptyOkBothGiveAnEmptyText) {
  // Text is typed before Cancel so that the empty answer proves it was dropped.
  whenShown([](InpBox& box) {
    box.Text1->setText(QStringLiteral("typed"));
    box.Command2_Click();
  });
  EXPECT_EQ(ask(), "");
  answer(QString());
  EXPECT_EQ(ask(), "");
  whenShown([](InpBox& box) {
    box.Text1->setText(QStringLiteral("typed"));
    box.reject();  // Esc
  });
  EXPECT_EQ(ask(), "");
  EXPECT_TRUE(messages().empty());
}

TEST_F(InputBoxTest, ADialogClosedWithoutOkOrCancelDoesNotAnswerWithThePreviousText) {
  // Leaves 12 behind as the last answer; the next box is closed with neither button pressed and
  // must give an empty text, not 12.
  answer(QStringLiteral("12"));
  EXPECT_EQ(ask(), "12");
  whenShown([](InpBox&) {});
  EXPECT_EQ(ask(), "");
}

TEST_F(InputBoxTest, TheRangeCheckRefusesAndKeepsTheDialogOpenUntilAValidAnswer) {
  // The first four rows fail the number test, the rest are numbers outside 1 to 99999. For example
  // 0.5.9 is read as 0.5, which is below 1, and 1E39 fits a double but not a float, whose largest
  // value is about 3.4E38.
  struct Case { const char* typed; const char* message; } refused[] = {
      {"", "Input must be a value\r"},
      {"abc", "Input must be a value\r"},
      {"1,5", "Input must be a value\r"},
      {"-", "Input must be a value\r"},
      {"0.5", "Input value (Min:  1, Max:  99999)"},
      {"100000", "Input value (Min:  1, Max:  99999)"},
      {"0.5.9", "Input value (Min:  1, Max:  99999)"},  // read up to the second point
      {"-5", "Input value (Min:  1, Max:  99999)"},
      // Beyond the double range, and beyond the single range the box reads in.
      {"1E400", "Input value (Min:  1, Max:  99999)"},
      {"-1E400", "Input value (Min:  1, Max:  99999)"},
      {"1E39", "Input value (Min:  1, Max:  99999)"},
  };
  whenShown([&](InpBox& box) {
    int closed = 0;
    // finished is emitted when a dialog closes, so a count of 0 after OK means the refusal left it
    // open.
    QObject::connect(&box, &QDialog::finished, [&closed] { ++closed; });
    for (const auto& c : refused) {
      box.Text1->setText(QString::fromLatin1(c.typed));
      box.Command1_Click();
      EXPECT_EQ(closed, 0) << c.typed;  // the dialog stays
      // The refused text is selected, so the next typing replaces it.
      EXPECT_EQ(box.Text1->selectedText(), box.Text1->text()) << c.typed;
    }
    box.Text1->setText(QStringLiteral(" 120 "));
    box.Command1_Click();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(box.result(), QDialog::Accepted);
  });
  // One reply for each refusal has to be queued beforehand, because the messages appear while ask
  // is still running.
  for (std::size_t i = 0; i < std::size(refused); ++i) script().answerMessage(Dialogs::vbOK);
  EXPECT_EQ(ask(true, 1, 99999), " 120 ");

  const auto shown = messages();
  // Stops here on a different count, as the loop below uses the same index in both lists.
  ASSERT_EQ(shown.size(), std::size(refused));
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], refused[i].message) << refused[i].typed;
  for (const auto& box : script().shown()) {
    if (box.kind != Dialogs::BoxKind::Message) continue;
    EXPECT_EQ(box.title, "MESSAGE");
    EXPECT_EQ(box.style, Dialogs::vbOKOnly + Dialogs::vbExclamation);
  }
}

TEST_F(InputBoxTest, TheRangeIncludesItsBounds) {
  // Apart from 100.5.3, each value lies exactly on a bound: 1E2 is 100, the upper end of 1 to 100.
  const std::pair<const char*, std::pair<float, float>> accepted[] = {
      {"1", {1, 99999}}, {"99999", {1, 99999}}, {"0", {0, 12}}, {"12", {0, 12}}, {"-2.5", {-2.5f, 0}},
      {"100.5.3", {1, 99999}},  // several points pass the number test; the value is 100.5
      {"1E2", {1, 100}},
  };
  for (const auto& [typed, range] : accepted) {
    answer(QString::fromLatin1(typed));
    // The typed text comes back, not the number read from it: 1E2 stays 1E2.
    EXPECT_EQ(ask(true, range.first, range.second), typed);
    EXPECT_TRUE(TORVE1::InputRangeCheck);
    EXPECT_EQ(TORVE1::InputMin, range.first);
    EXPECT_EQ(TORVE1::InputMax, range.second);
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(InputBoxTest, TheRangeMessageShowsTheBoundsAsPlainNumbers) {
  // 13 is above 12, so OK is refused and the box stays open; Cancel is then needed to end the
  // call, which gives the empty answer.
  whenShown([](InpBox& box) {
    box.Text1->setText(QStringLiteral("13"));
    box.Command1_Click();
    box.Command2_Click();
  });
  script().answerMessage(Dialogs::vbOK);
  EXPECT_EQ(ask(true, -0.5f, 12), "");
  ASSERT_EQ(messages().size(), 1u);
  // A fraction loses its leading zero, and a positive number has a blank where the minus would
  // stand, hence two blanks before 12.
  EXPECT_EQ(messages()[0], "Input value (Min: -.5, Max:  12)");
}

TEST_F(InputBoxTest, TheWidthFollowsThePromptInCapitalsAndTheAllowedLength) {
  // Measures inside the action, while the box exists. The locals can be captured by reference
  // because ShowInputBox runs the action before this lambda returns.
  const auto widthFor = [this](const QString& prompt, int maxLength) {
    int width = 0;
    int expectedTwips = 0;
    whenShown([&](InpBox& box) {
      width = box.width();
      const QFontMetrics metrics(box.font());
      const int label = pixelsToTwips(metrics.horizontalAdvance(prompt.toUpper()));
      // Room is made for one letter more than allowed: a length of 2 is measured as MMM.
      const int text = pixelsToTwips(metrics.horizontalAdvance(QString(maxLength + 1, QLatin1Char('M'))));
      // The wider of the two plus 400 twips, but at least 3855: a widest part of 3000 gives 3855,
      // one of 4000 gives 4400.
      expectedTwips = std::max(std::max(label, text) + 400, 3855);
      EXPECT_EQ(box.Label1->width(), twipsToPixels(label));
      EXPECT_EQ(box.Text1->width(), twipsToPixels(text));
      EXPECT_EQ(box.minimumWidth(), box.maximumWidth());  // fixed size
      box.Command2_Click();
    });
    TORVE1::ShowInputBox(prompt, QString(), QStringLiteral("T"), maxLength, false, 0, 0, false);
    EXPECT_EQ(width, twipsToPixels(expectedTwips)) << prompt.toStdString();
    return width;
  };
  EXPECT_EQ(widthFor(QStringLiteral("Name"), 2), twipsToPixels(3855));
  const QString longPrompt = QStringLiteral("Type the name of the new building element, at most ten letters");
  // Here the prompt sets the width; in the next check the 31 letters of the text field do.
  EXPECT_GT(widthFor(longPrompt, 2), twipsToPixels(3855));
  EXPECT_GT(widthFor(QStringLiteral("Name"), 30), twipsToPixels(3855));
}

TEST_F(InputBoxTest, PasswordModeHidesTheText) {
  // Only the display is masked; the caller still gets the plain text.
  whenShown([](InpBox& box) {
    EXPECT_EQ(box.Text1->echoMode(), QLineEdit::Password);
    box.Text1->setText(QStringLiteral("secret"));
    box.Command1_Click();
  });
  EXPECT_EQ(TORVE1::ShowInputBox(QStringLiteral("Code"), QString(), QStringLiteral("T"), 8, false, 0, 0, true),
            "secret");
}

}  // namespace
