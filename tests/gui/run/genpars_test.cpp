// The general-parameter form on a hidden instance, as the menu and the
// simple-mode site form use it, and its file GENPARS.INP.
#include "run/genpars.h"

#include "caseform_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using testenv::writeRaw;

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
  EXPECT_EQ(form.Inter->text(), "-1");
  EXPECT_FALSE(form.Inter->isEnabled());
  EXPECT_EQ(form.Loops->text(), "20");
  EXPECT_FALSE(form.Changed());
  EXPECT_FALSE(form.Command3->isEnabled());
  EXPECT_EQ(form.Exter->palette().color(QPalette::Text), QColor(Qt::black));

  form.Command1_Click();
  EXPECT_FALSE(GenPars::IsLoaded());
  EXPECT_EQ(read("GENPARS.INP"), "Y\r\n20\r\n1.87\r\n15.0\r\n-1\r\n20\r\nY\r\n");
  EXPECT_EQ(read("THERMAL.INP"), "-----X\r\n");
}

TEST_F(GenParsTest, StoredValuesAreShownAndWrittenBackByteForByte) {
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
  writeRaw(caseFile("GENPARS.INP"), "Y\r\n20\r\n1.5\r\n11.0\r\n2.5\r\n7\r\nN\r\n");
  GenPars& form = GenPars::Load();
  form.Reflect->setText("35");
  form.Command1_Click();
  EXPECT_EQ(read("GENPARS.INP"), "Y\r\n35\r\n1.5\r\n11.0\r\n2.5\r\n7\r\nN\r\n");
}

TEST_F(GenParsTest, EachBoxChecksItsRange) {
  struct Row {
    QLineEdit* GenPars::*box;
    const char* text;
    const char* failure;  // nullptr: passes
  };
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
    const QString before = box->text();
    box->setText(QString::fromLatin1(r.text));
    const std::size_t shown = script().shown().size();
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
  EXPECT_TRUE(form.ValidateInput());

  form.Option3->setChecked(true);  // "Set" empties the "-1"
  EXPECT_EQ(form.Inter->text(), "");
  EXPECT_TRUE(form.Inter->isEnabled());
  form.Inter->setText("-1");
  script().answerMessage(Dialogs::vbOK, "Interior coeff. must be a value (0.01 - 999)");
  EXPECT_FALSE(form.ValidateInput());

  form.Inter->setText("4.5");
  EXPECT_TRUE(form.ValidateInput());
  form.Option2->setChecked(true);
  EXPECT_EQ(form.Inter->text(), "-1");
  EXPECT_FALSE(form.Inter->isEnabled());
}

TEST_F(GenParsTest, TwoWrongBoxesGiveOneMessageAndTheFocusGoesToTheFirst) {
  GenPars& form = GenPars::Load();
  form.show();  // focus only exists on a shown form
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
  form.Exter->setText("22");
  form.Option1[1]->setChecked(true);
  EXPECT_EQ(form.Exter->text(), "15.0");
  EXPECT_EQ(form.Exter->palette().color(QPalette::Text), QColor(Qt::blue));
  EXPECT_TRUE(form.Changed());
  form.Option1[0]->setChecked(true);
  EXPECT_EQ(form.Exter->text(), "11.0");
  form.Command1_Click();
  EXPECT_EQ(read("GENPARS.INP"), "Y\r\n20\r\n1.87\r\n11.0\r\n-1\r\n20\r\nY\r\n");
}

TEST_F(GenParsTest, CancelAsksOnlyAfterChanges) {
  {
    GenPars::Load().Command2_Click();  // nothing changed: no question
    EXPECT_FALSE(GenPars::IsLoaded());
  }
  GenPars& form = GenPars::Load();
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
  script().answerMessage(Dialogs::vbOK, "Loops must be a value (1 - 99, a whole number)");
  form.Command2_Click();
  EXPECT_TRUE(GenPars::IsLoaded());
  EXPECT_FALSE(exists("GENPARS.INP"));

  script().answerMessage(Dialogs::vbNo, "Do you want to save changes ?");
  form.Command2_Click();
  EXPECT_FALSE(GenPars::IsLoaded());
  EXPECT_FALSE(exists("GENPARS.INP"));
  EXPECT_EQ(read("THERMAL.INP"), "------\r\n");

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
  TORVE1::ReadGenParsInp(lines, TORVE1::CasePath);
  EXPECT_EQ(lines[2], "35");
  EXPECT_EQ(lines[3], "1.87");

  GenPars::Unload();
  TORVE1::ReadGenParsInp(lines, TORVE1::CasePath);
  EXPECT_EQ(lines[2], "20");
  EXPECT_FALSE(GenPars::IsLoaded());  // reading does not load the form
}

TEST_F(GenParsTest, AShortFileIsReportedAndCompletedFromTheDefaults) {
  writeRaw(caseFile("GENPARS.INP"), "N\r\n40\r\n");
  script().answerMessage(Dialogs::vbOK, "GENPARS.INP line 3: the file ends after 2 of its 7 lines");
  GenPars& form = GenPars::Load();
  EXPECT_TRUE(form.Option1[1]->isChecked());
  EXPECT_EQ(form.Reflect->text(), "40");
  EXPECT_EQ(form.Loops->text(), "20");
  EXPECT_TRUE(form.Option2->isChecked());
}

TEST_F(GenParsTest, AFileThatCannotBeWrittenKeepsTheFormOpen) {
  GenPars& form = GenPars::Load();
  TORVE1::CasePath += "/missing";  // no such folder
  script().answerMessage(Dialogs::vbOK, "Nothing was saved");
  form.Command1_Click();
  EXPECT_TRUE(GenPars::IsLoaded());
}

}  // namespace
