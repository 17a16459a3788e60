// The language table: records written by an independent Python writer are
// read back; the build tool's output is compared byte for byte with it.
#include "foundation/language.h"
#include "platform/helpviewer.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QTextBrowser>

#include <cstdlib>
#include <fstream>

namespace {

// Checks the language table against files made by a separate Python script, so that the reader and
// the build tool are not judged by their own output. writeTable turns text lines into a
// Language.dat in a temporary folder, LoadLanguageFile reads one column of it, and LookupText
// answers from the loaded table. That table outlives each call, so a test loads before it looks
// anything up, and some tests check what a failed load leaves in it. The last two tests cover the
// help folder chosen by language number and the window that shows a help page.
const std::string kWriter = std::string(CORVANE_FIXTURES) + "/language/write_language.py";

// The system's Python, when there is one (it starts faster than a wrapper).
std::string python() { return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

bool havePython() {
  // The static makes the interpreter start once for the whole run instead of once for each test.
  static const bool have = std::system((python() + " -c pass >/dev/null 2>&1").c_str()) == 0;
  return have;
}

class LanguageTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    // A skip in SetUp returns at once and the test body does not run.
    if (!havePython()) GTEST_SKIP() << "python3 is needed to write the independent fixture";
    // The load functions take no path, so the program folder must point at the temporary folder
    // before the first load.
    Shade::SetProgramFolder(dir.path());
  }

  // Writes Language.dat from TAB-separated lines: number, then columns 0, 1, 2...
  void writeTable(const std::string& lines, const std::string& name = "Language.dat", const char* flags = "") {
    const auto input = dir / "records.txt";
    testenv::writeRaw(input, lines);
    // The paths are quoted for the shell so that blanks survive; the flags are not, so an empty
    // string adds no argument.
    const std::string command = python() + " '" + kWriter + "' '" + (dir / name).string() + "' " + flags + " < '" +
                                input.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  testenv::TempDir dir;
};

TEST_F(LanguageTest, ReadsTheChosenColumnAndTrimsBothEnds) {
  // In the line for 7, column 0 is empty, column 1 is the Swedish text and column 2 the English
  // one, both with blanks to trim.
  writeTable("1\tnoll\tEtt ord\tOne word\n"
             "0\tx\tskipped\tskipped\n"
             "7\t\t  Inledande  \t  leading\n"
             "300\t\tSvenska\tEnglish\n");
  ASSERT_TRUE(Shade::LoadLanguageFile(2));
  EXPECT_EQ(Shade::LookupText(1), "One word");
  EXPECT_EQ(Shade::LookupText(7), "leading");
  EXPECT_EQ(Shade::LookupText(300), "English");
  EXPECT_EQ(Shade::LookupText(0), "");    // a record with number 0 is skipped
  EXPECT_EQ(Shade::LookupText(999), "");  // no record
  // The language argument of GetText is not used: English stays loaded.
  EXPECT_EQ(TORVE1::GetText(1, 300), "English");

  // Loading the Swedish column replaces every text.
  ASSERT_TRUE(Shade::LoadLanguageFile(1));
  EXPECT_EQ(Shade::LookupText(1), "Ett ord");
  EXPECT_EQ(Shade::LookupText(7), "Inledande");
  ASSERT_TRUE(Shade::LoadLanguageFile(0));
  EXPECT_EQ(Shade::LookupText(1), "noll");
  // Column 0 of record 300 is empty, so the Swedish text of the earlier load must be gone.
  EXPECT_EQ(Shade::LookupText(300), "");
}

TEST_F(LanguageTest, SwedishLettersComeThroughAsWindows1252) {
  writeTable("5\t\tÅtgärd för öppning\tAction\n");
  ASSERT_TRUE(Shade::LoadLanguageFile(1));
  EXPECT_EQ(Shade::LookupText(5), QString::fromUtf8("Åtgärd för öppning"));
  // Each Swedish letter is one byte here, such as C5 for Å, where UTF-8 would take two.
  EXPECT_EQ(Shade::LookupTextAnsi(5), std::string("\xC5tg\xE4rd f\xF6r \xF6ppning"));
}

TEST_F(LanguageTest, ADuplicateNumberStopsTheLoad) {
  // Record 3 repeats number 1. The load stops there: the first text for 1 stays, 2 is kept, and
  // number 3 in the fourth record is not reached.
  writeTable("1\t\ta\tfirst\n2\t\tb\tsecond\n1\t\tc\tagain\n3\t\td\tafter\n");
  EXPECT_FALSE(Shade::LoadLanguageFile(2));
  EXPECT_EQ(Shade::LookupText(1), "first");
  EXPECT_EQ(Shade::LookupText(2), "second");
  EXPECT_EQ(Shade::LookupText(3), "");
  EXPECT_NE(Shade::LastLanguageError().find("text number 1 occurs again in record 3"), std::string::npos);
}

TEST_F(LanguageTest, AnIndexOutsideTheColumnsEmptiesTheTable) {
  writeTable("1\t\ta\tfirst\n");
  ASSERT_TRUE(Shade::LoadLanguageFile(2));
  // Unlike a missing file, a column that does not exist clears what was loaded before.
  EXPECT_FALSE(Shade::LoadLanguageFile(12));
  EXPECT_EQ(Shade::LookupText(1), "");
  EXPECT_FALSE(Shade::LoadLanguageFile(-1));
}

TEST_F(LanguageTest, AMissingFileIsReportedNotCreatedAndKeepsThePreviousLanguage) {
  writeTable("1\t\ta\tfirst\n");
  ASSERT_TRUE(Shade::LoadLanguageFile(2));
  // Removed only after a good load, so that there is a previous language to keep.
  std::filesystem::remove(dir / "Language.dat");

  // One reply is enough for the two failing calls, since the second must stay silent.
  script().answerMessage(Dialogs::vbOK, "Language.dat is missing");
  EXPECT_FALSE(Shade::LoadLanguageFileReported(2));
  // The same problem is told once until a load succeeds.
  EXPECT_FALSE(Shade::LoadLanguageFileReported(2));
  EXPECT_FALSE(std::filesystem::exists(dir / "Language.dat"));
  EXPECT_EQ(Shade::LookupText(1), "first");
  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().shown()[0].style, Dialogs::vbExclamation);
}

TEST_F(LanguageTest, AFileSpelledInOtherCaseIsFound) {
  writeTable("4\t\tfyra\tfour\n", "LANGUAGE.DAT");
  ASSERT_TRUE(Shade::LoadLanguageFile(2));
  EXPECT_EQ(Shade::LookupText(4), "four");
}

TEST_F(LanguageTest, ACutShortRecordIsReportedAsDamage) {
  // The second line makes the writer cut its record short. The complete record before it remains
  // usable although the load fails.
  writeTable("1\t\ta\tfirst\n!cut 100\n");
  EXPECT_FALSE(Shade::LoadLanguageFile(2));
  EXPECT_EQ(Shade::LookupText(1), "first");
  EXPECT_NE(Shade::LastLanguageError().find("record 2 is cut short"), std::string::npos);
}

TEST_F(LanguageTest, TheBuiltTableMatchesTheIndependentWriter) {
  const std::string source = std::string(CORVANE_SOURCE_DIR) + "/data/language/texts.txt";
  const std::string built = std::string(CORVANE_BINARY_DIR) + "/Language.dat";
  // Checked first so that a table that was not built is reported by its path rather than as a
  // difference in content.
  ASSERT_TRUE(std::filesystem::exists(built)) << built;
  const std::string command = python() + " '" + kWriter + "' '" + (dir / "python.dat").string() + "' --texts < '" +
                              source + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // Whole files are compared, so a single differing byte fails the test.
  EXPECT_EQ(testenv::readRaw(built), testenv::readRaw(dir / "python.dat"));
}

TEST(HelpFilePath, OnlySwedishAndEnglishHaveHelp) {
  Shade::SetProgramFolder("/opt/x");
  // The folder is not created here: the path follows from the setting and the language number
  // alone.
  EXPECT_EQ(modHTMLHelp::HelpFilePath(1), "/opt/x/help");
  EXPECT_EQ(modHTMLHelp::HelpFilePath(2), "/opt/x/help_english");
  EXPECT_EQ(modHTMLHelp::HelpFilePath(0), "");
  EXPECT_EQ(modHTMLHelp::HelpFilePath(3), "");
}

TEST(ShowHelpTopic, ShowsThePageOrSaysItIsMissing) {
  testenv::TempDir dir;
  Shade::SetProgramFolder(dir.path());
  std::filesystem::create_directories(dir / "help_english");
  // The page is found by its topic number, used as the file name in the folder of the language.
  testenv::writeRaw(dir / "help_english" / "12000.html", "<html><body><h1>Corvane help</h1></body></html>");

  modHTMLHelp::ShowHelpTopic(2, "Main", 12000);
  auto* browser = platform::helpBrowser("Main");
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->toPlainText().contains("Corvane help"));

  // There is no page for 12110, yet a window must open and say so.
  modHTMLHelp::ShowHelpTopic(2, "msgWindow", 12110);
  browser = platform::helpBrowser("msgWindow");
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->toPlainText().contains("help page for topic 12110 is missing"));

  // The browser pointer from the call above is used again, so this relies on the window name
  // keeping its browser.
  modHTMLHelp::ShowHelpTopic(3, "msgWindow", 12000);
  EXPECT_TRUE(browser->toPlainText().contains("No help is available for language 3"));
  // The windows are looked up by name and not owned by the test, so it closes them itself.
  platform::helpWindow("Main")->close();
  platform::helpWindow("msgWindow")->close();
}

}  // namespace
