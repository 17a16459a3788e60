// The general-parameter form on a hidden instance, as the menu and the
// simple-mode site form use it, and its file GENPARS.INP.
#include "run/genpars.h"
#include "run/genparsinput.h"

#include "caseform_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

using testenv::writeRaw;

// Checks the general-parameter form, which is loaded hidden, and the two ways to its data without
// it: the file reader and GenParsInput::SetReflectance. A test writes GENPARS.INP or leaves it
// out, loads the form, changes boxes or options and presses OK or Cancel. It then compares the
// seven lines of the file, the mark in THERMAL.INP and the message boxes, whose answers must be
// queued beforehand. The form keeps its state between Load and Unload, and the file reader looks
// at a loaded form too, so unloading at the right moment matters.
class GenParsTest : public CaseFormTest {
 protected:
  void TearDown() override {
    GenPars::Unload();
    CaseFormTest::TearDown();
  }
};

TEST_F(GenParsTest, WithoutFileTheDefaultsAreShownAndOkWritesThem) {
  GenPars& form = GenPars::Load();
  EXPECT_TRUE(form.Option1[0]->isChecked());
  EXPECT_EQ(form.Reflect->text(), "20");
  EXPECT_EQ(form.RSoil->text(), "1.87");
  EXPECT_EQ(form.Exter->text(), "15.0");  // the file's value wins over "Yes"'s 11.0
  EXPECT_TRUE(form.Option2->isChecked());
  // -1 stands for a calculated interior coefficient; while that option is chosen the box takes no
  // input.
  EXPECT_EQ(form.Inter->text(), "-1");
  EXPECT_FALSE(form.Inter->isEnabled());
  EXPECT_EQ(form.Loops->text(), "20");
  EXPECT_FALSE(form.Changed());
  EXPECT_FALSE(form.Command3->isEnabled());
  // Black marks a value that came from loading. Choosing Yes or No later writes the coefficient in
  // blue.
  EXPECT_EQ(form.Exter->palette().color(QPalette::Text), QColor(Qt::black));

  // OK writes the file even though nothing was changed.
  form.Command1_Click();
  EXPECT_FALSE(GenPars::IsLoaded());
  // The lines are the Yes/No option, reflectivity, R-soil, exterior and interior coefficient,
  // loops, and Y when the interior coefficient is calculated.
  EXPECT_EQ(read("GENPARS.INP"), "Y\r\n20\r\n1.87\r\n15.0\r\n-1\r\n20\r\nY\r\n");
  EXPECT_EQ(read("THERMAL.INP"), "-----X\r\n");
}

TEST_F(GenParsTest, StoredValuesAreShownAndWrittenBackByteForByte) {
  // "2" and "4" have no decimals on purpose: the text of the boxes is written as it stands, so "2"
  // must not come back as "2.0". The last N chooses "Set", which makes 3.5 an editable value.
  const std::string stored = "N\r\n35\r\n2\r\n12.5\r\n3.5\r\n4\r\nN\r\n";
  writeRaw(caseFile("GENPARS.INP"), stored);
  GenPars& form = GenPars::Load();
  EXPECT_TRUE(form.Option1[1]->isChecked());
  EXPECT_EQ(form.Reflect->text(), "35");
  EXPECT_EQ(form.Exter->text(), "12.5");
  EXPECT_TRUE(form.Option3->isChecked());
  EXPECT_EQ(form.Inter->text(), "3.5");
  EXPECT_TRUE(form.Inter->isEnabled());
  EXPECT_EQ(form.Loops->text(), "4");
  EXPECT_FALSE(form.Changed());

  form.Command1_Click();
  EXPECT_EQ(read("GENPARS.INP"), stored);
}

TEST_F(GenParsTest, TheSiteFormsPathKeepsTheOtherStoredValues) {
  // Apart from the first two lines and the 11.0, the values differ from the defaults, so a line
  // filled from the defaults instead of the file would show.
  writeRaw(caseFile("GENPARS.INP"), "Y\r\n20\r\n1.5\r\n11.0\r\n2.5\r\n7\r\nN\r\n");
  GenPars& form = GenPars::Load();
  form.Reflect->setText("35");
  form.Command1_Click();
  EXPECT_EQ(read("GENPARS.INP"), "Y\r\n35\r\n1.5\r\n11.0\r\n2.5\r\n7\r\nN\r\n");
}

TEST_F(GenParsTest, EachBoxChecksItsRange) {
  struct Row {
    // A pointer to member lets the table name a box before the form exists; it is bound to the
    // loaded form in the loop.
    QLineEdit* GenPars::*box;
    const char* text;
    const char* failure;  // nullptr: passes
  };
  // Both ends of a range belong to it: 0, 100, 0.01, 999 and 99 pass, while 100.5, -0.1 and 100
  // loops do not. An empty box fails as well; it does not count as zero.
  const Row rows[] = {
      {&GenPars::Reflect, "100", nullptr},
      {&GenPars::Reflect, "0", nullptr},
      {&GenPars::Reflect, "100.5", "Reflectivity must be a value (0 - 100)\r"},
      {&GenPars::Reflect, "-0.1", "Reflectivity must be a value (0 - 100)\r"},
      {&GenPars::Reflect, "", "Reflectivity must be a value (0 - 100)\r"},
      {&GenPars::RSoil, "0.01", nullptr},
      {&GenPars::RSoil, "0", "R-soil must be a value (0.01 - 999)\r"},
      {&GenPars::Exter, "15,0", "Exterior coeff. must be a value (0.01 - 999)\r"},  // a comma is no number
      {&GenPars::Exter, "999", nullptr},
      {&GenPars::Exter, "1E400", "Exterior coeff. must be a value (0.01 - 999)\r"},  // beyond any number
      {&GenPars::Loops, "99", nullptr},
      {&GenPars::Loops, "100", "Loops must be a value (1 - 99, a whole number)\r"},
      {&GenPars::Loops, "abc", "Loops must be a value (1 - 99, a whole number)\r"},
  };
  GenPars& form = GenPars::Load();
  for (const Row& r : rows) {
    QLineEdit* box = form.*(r.box);
    // One form serves the whole table. Putting the old text back at the end of a pass keeps a
    // wrong value from adding its line to the next row's message.
    const QString before = box->text();
    box->setText(QString::fromLatin1(r.text));
    const std::size_t shown = script().shown().size();
    // Queued for failing rows only, as a passing check shows no box.
    if (r.failure) script().answerMessage(Dialogs::vbOK, QString::fromLatin1(r.failure));
    EXPECT_EQ(form.ValidateInput(), r.failure == nullptr) << box->objectName().toStdString() << " " << r.text;
    if (r.failure) {
      ASSERT_EQ(script().shown().size(), shown + 1);
      EXPECT_EQ(lastBox().prompt, QString::fromLatin1(r.failure));
      EXPECT_EQ(lastBox().title, "MESSAGE");
      EXPECT_EQ(lastBox().style, kWarningBox);
    }
    box->setText(before);
  }
}

TEST_F(GenParsTest, MinusOneInTheInteriorBoxPassesOnlyWhileCalculated) {
  GenPars& form = GenPars::Load();
  ASSERT_TRUE(form.Option2->isChecked());
  // -1 lies outside 0.01 - 999 and passes here because the calculated option is chosen; the same
  // text is refused below once "Set" is chosen.
  EXPECT_TRUE(form.ValidateInput());

  form.Option3->setChecked(true);  // "Set" empties the "-1"
  EXPECT_EQ(form.Inter->text(), "");
  EXPECT_TRUE(form.Inter->isEnabled());
  form.Inter->setText("-1");
  script().answerMessage(Dialogs::vbOK, "Interior coeff. must be a value (0.01 - 999)");
  EXPECT_FALSE(form.ValidateInput());

  form.Inter->setText("4.5");
  EXPECT_TRUE(form.ValidateInput());
  // Going back to the calculated option overwrites the 4.5 that was entered.
  form.Option2->setChecked(true);
  EXPECT_EQ(form.Inter->text(), "-1");
  EXPECT_FALSE(form.Inter->isEnabled());
}

TEST_F(GenParsTest, TwoWrongBoxesGiveOneMessageAndTheFocusGoesToTheFirst) {
  GenPars& form = GenPars::Load();
  form.show();  // focus only exists on a shown form
  // The boxes are filled in the reverse of their order on the form, so the message order and the
  // focus below follow the form and not the order of the changes.
  form.Loops->setText("0");
  form.Reflect->setText("101");
  script().answerMessage(Dialogs::vbOK);
  form.Command1_Click();
  EXPECT_TRUE(GenPars::IsLoaded());
  EXPECT_FALSE(exists("GENPARS.INP"));
  EXPECT_EQ(lastBox().prompt, "Reflectivity must be a value (0 - 100)\rLoops must be a value (1 - 99, a whole number)\r");
  EXPECT_EQ(form.focusWidget(), form.Reflect);
}

TEST_F(GenParsTest, ChoosingYesOrNoOverwritesTheExteriorCoefficient) {
  GenPars& form = GenPars::Load();
  // A value of the user's own, to show that the choice replaces it without asking.
  form.Exter->setText("22");
  form.Option1[1]->setChecked(true);
  EXPECT_EQ(form.Exter->text(), "15.0");
  EXPECT_EQ(form.Exter->palette().color(QPalette::Text), QColor(Qt::blue));
  EXPECT_TRUE(form.Changed());
  // Yes brings 11.0 and No 15.0. Loading a file with Y does not do this: its stored coefficient
  // stays.
  form.Option1[0]->setChecked(true);
  EXPECT_EQ(form.Exter->text(), "11.0");
  form.Command1_Click();
  EXPECT_EQ(read("GENPARS.INP"), "Y\r\n20\r\n1.87\r\n11.0\r\n-1\r\n20\r\nY\r\n");
}

TEST_F(GenParsTest, CancelAsksOnlyAfterChanges) {
  {
    // The reference is not kept, because Cancel unloads the form within this statement.
    GenPars::Load().Command2_Click();  // nothing changed: no question
    EXPECT_FALSE(GenPars::IsLoaded());
  }
  GenPars& form = GenPars::Load();
  // Out of range on purpose, so that Yes further down runs into the check.
  form.Loops->setText("150");

  script().answerMessage(Dialogs::vbCancel, "GENERAL PARAMETERS\r\rDo you want to save changes ?");
  form.Command2_Click();
  EXPECT_TRUE(GenPars::IsLoaded());
  // Esc and the title bar ask the same question.
  script().answerMessage(Dialogs::vbCancel, "Do you want to save changes ?");
  form.reject();
  EXPECT_TRUE(GenPars::IsLoaded());

  // Yes checks first: the wrong value keeps the form open, nothing written.
  script().answerMessage(Dialogs::vbYes, "Do you want to save changes ?");
  // Comes second in the queue: the question is answered first, and only Yes starts the check.
  script().answerMessage(Dialogs::vbOK, "Loops must be a value (1 - 99, a whole number)");
  form.Command2_Click();
  EXPECT_TRUE(GenPars::IsLoaded());
  EXPECT_FALSE(exists("GENPARS.INP"));

  script().answerMessage(Dialogs::vbNo, "Do you want to save changes ?");
  form.Command2_Click();
  EXPECT_FALSE(GenPars::IsLoaded());
  EXPECT_FALSE(exists("GENPARS.INP"));
  EXPECT_EQ(read("THERMAL.INP"), "------\r\n");

  // Nothing was stored so far, so this form starts from the defaults again. The file below
  // therefore has 30 loops and the default values elsewhere.
  GenPars& again = GenPars::Load();
  again.Loops->setText("30");
  script().answerMessage(Dialogs::vbYes, "Do you want to save changes ?");
  again.Command2_Click();
  EXPECT_FALSE(GenPars::IsLoaded());
  EXPECT_EQ(read("GENPARS.INP"), "Y\r\n20\r\n1.87\r\n15.0\r\n-1\r\n30\r\nY\r\n");
}

TEST_F(GenParsTest, TheFileReaderTakesTheLoadedFormsBoxesForAMissingFile) {
  GenPars& form = GenPars::Load();
  form.Reflect->setText("35");
  TORVE1::GenParsLines lines{};
  // There is no file yet, so the reader takes the boxes, including the 35 that was not saved.
  TORVE1::ReadGenParsInp(lines, TORVE1::CasePath);
  EXPECT_EQ(lines[2], "35");
  EXPECT_EQ(lines[3], "1.87");

  GenPars::Unload();
  // The same array is passed again, so finding 20 shows that the reader replaced the 35 with the
  // default.
  TORVE1::ReadGenParsInp(lines, TORVE1::CasePath);
  EXPECT_EQ(lines[2], "20");
  EXPECT_FALSE(GenPars::IsLoaded());  // reading does not load the form
}

TEST_F(GenParsTest, AShortFileIsReportedAndCompletedFromTheDefaults) {
  writeRaw(caseFile("GENPARS.INP"), "N\r\n40\r\n");
  // The line named is the first one the file lacks. The two lines present are kept and the other
  // five come from the defaults.
  script().answerMessage(Dialogs::vbOK, "GENPARS.INP line 3: the file ends after 2 of its 7 lines");
  GenPars& form = GenPars::Load();
  EXPECT_TRUE(form.Option1[1]->isChecked());
  EXPECT_EQ(form.Reflect->text(), "40");
  EXPECT_EQ(form.Loops->text(), "20");
  EXPECT_TRUE(form.Option2->isChecked());
}

TEST_F(GenParsTest, AFileThatCannotBeWrittenKeepsTheFormOpen) {
  GenPars& form = GenPars::Load();
  // Changed after loading, so that loading works and writing alone fails.
  TORVE1::CasePath += "/missing";  // no such folder
  script().answerMessage(Dialogs::vbOK, "Nothing was saved");
  form.Command1_Click();
  EXPECT_TRUE(GenPars::IsLoaded());
}

// The ground reflectance set without the form (the simple-mode site form's
// OK) writes what loading the form, setting Reflect and pressing OK writes,
// to the byte, shows the same messages in the same order and marks VAK
// alike; what the form refuses it refuses.
TEST_F(GenParsTest, ReflectanceWithoutTheFormWritesWhatTheFormsOkWrites) {
  struct Row {
    const char* what;
    std::optional<std::string> file;  // nothing: no GENPARS.INP
    const char* reflect;
    int messages;                         // boxes shown
    std::optional<std::string> written;  // the file written
    bool noFolder = false;               // the case folder is missing
  };
  // In the "Set" case, loading clears the -1 and the check then refuses the empty box. In the case
  // of empty lines the exterior coefficient becomes the 11.0 of "Yes" and not the default 15.0. A
  // damaged number and a short end share one message, and the rest is still written. The refused
  // damaged file gives two: one for its eighth line on loading, one from the check.
  const Row rows[] = {
      {"no file", std::nullopt, "35", 0, "Y\r\n35\r\n1.87\r\n15.0\r\n-1\r\n20\r\nY\r\n"},
      {"stored values, a padded reflectance", "N\r\n20\r\n2\r\n12.5\r\n3.5\r\n4\r\nN\r\n", " 40 ", 0,
       "N\r\n40\r\n2\r\n12.5\r\n3.5\r\n4\r\nN\r\n"},
      {"empty lines take the defaults, \"Yes\" its coefficient", "Y\r\n20\r\n\r\n\r\n\r\n7\r\nY\r\n", "0", 0,
       "Y\r\n0\r\n1.87\r\n11.0\r\n-1\r\n7\r\nY\r\n"},
      {"\"Set\" with -1 empties the interior box", "Y\r\n20\r\n1.87\r\n15.0\r\n-1\r\n20\r\nN\r\n", "50", 1, std::nullopt},
      {"a reflectance out of range", std::nullopt, "101", 1, std::nullopt},
      {"a damaged number and a short file", "N\r\n20\r\n1E400\r\n", "60", 1,
       "N\r\n60\r\n1.87\r\n15.0\r\n-1\r\n20\r\nY\r\n"},
      {"a damaged file refused by the check", "Y\r\n20\r\n1.87\r\n15.0\r\n-1\r\n20\r\nN\r\n9\r\n", "5", 2,
       std::nullopt},
      {"a folder that cannot be written", std::nullopt, "35", 1, std::nullopt, true},
  };
  // A row may append a folder to CasePath; this copy brings it back.
  const std::string casePath = TORVE1::CasePath;
  const auto genPars = [&]() -> std::optional<std::string> {
    if (!exists("GENPARS.INP")) return std::nullopt;
    return read("GENPARS.INP");
  };
  // Takes the prompts from a given position on, because the list of shown boxes grows over all
  // rows.
  const auto prompts = [&](std::size_t from) {
    std::vector<QString> texts;
    for (std::size_t i = from; i < script().shown().size(); ++i) texts.push_back(script().shown()[i].prompt);
    return texts;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Puts CasePath back first and changes it last, so the files are set up in the real folder.
    // Answers are queued for both ways, since ShowMessages shows boxes just as the form does.
    const auto prepare = [&] {
      TORVE1::CasePath = casePath;
      std::filesystem::remove(caseFile("GENPARS.INP"));
      if (row.file) writeRaw(caseFile("GENPARS.INP"), *row.file);
      writeRaw(caseFile("THERMAL.INP"), "------\r\n");
      if (row.noFolder) TORVE1::CasePath += "/missing";
      for (int i = 0; i < row.messages; ++i) script().answerMessage(Dialogs::vbOK);
    };
    prepare();
    std::size_t shown = script().shown().size();
    GenPars& form = GenPars::Load();
    form.Reflect->setText(QString::fromLatin1(row.reflect));
    form.Command1_Click();
    // A successful OK unloads the form; one that wrote nothing leaves it open.
    EXPECT_EQ(GenPars::IsLoaded(), !row.written.has_value());
    // SetReflectance has to run with no form loaded, as the test claims to work without it and the
    // file reader would otherwise take values from the boxes.
    GenPars::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<QString> formMessages = prompts(shown);
    // Back to the real folder before its files are read.
    TORVE1::CasePath = casePath;
    const std::optional<std::string> formFile = genPars();
    const std::string formThermal = read("THERMAL.INP");

    prepare();
    shown = script().shown().size();
    const GenParsInput::Outcome outcome = GenParsInput::SetReflectance(TORVE1::CasePath, row.reflect);
    GenParsInput::ShowMessages(outcome);
    EXPECT_FALSE(GenPars::IsLoaded());
    EXPECT_EQ(outcome.written, row.written.has_value());
    // Tells a refused value from a failed write: with the folder gone nothing is written, but the
    // check itself passed.
    EXPECT_EQ(outcome.checkFailed, !row.written && !row.noFolder);
    EXPECT_EQ(prompts(shown), formMessages);
    EXPECT_EQ(formMessages.size(), static_cast<std::size_t>(row.messages));
    TORVE1::CasePath = casePath;
    EXPECT_EQ(genPars(), formFile);
    EXPECT_EQ(read("THERMAL.INP"), formThermal);
    if (row.written) {
      EXPECT_EQ(formFile, row.written);
      EXPECT_EQ(formThermal, "-----X\r\n");
    } else {
      // A refusal leaves the earlier file as it was, or none where there was none.
      EXPECT_EQ(formFile, row.file);
      EXPECT_EQ(formThermal, "------\r\n");
    }
  }
}

}  // namespace
