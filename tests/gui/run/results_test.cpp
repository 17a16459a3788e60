// The result-file viewer: its lists, the listing shown in the form and
// printed, and the files handed to the desktop's program (a stand-in
// opener on PATH that logs its arguments).
#include "run/results.h"

#include "caseform_fixture.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

// Checks the result viewer from its lists to the opened file. A chosen case and type fill File1,
// and a click there either shows a listing in Text1 or passes the path to a program found on PATH.
// The fixture narrows PATH to a folder with a script that appends its arguments to opened.log, so
// tests read what was started from that log. Boxes and print dialogs take answers queued
// beforehand through script(). The later tests cover printing to PDF and the separate
// OpenSelectedFile route.
std::vector<std::string> items(const QListWidget& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.count(); ++i) texts.push_back(list.item(i)->text().toStdString());
  return texts;
}

// A listing of exactly `size` bytes of CR LF lines; its last line is cut
// to fit.
std::string listingOfSize(std::size_t size) {
  std::string text;
  for (int n = 1; text.size() < size; ++n) text += "Line " + std::to_string(n) + " of the listing\r\n";
  // Two bytes are left for the closing CR LF: for 20000 the text is cut to 19998. The size must be
  // at least 2, as the unsigned subtraction would wrap below that.
  text.resize(size - 2);
  return text + "\r\n";
}

class ResultsTest : public CaseFormTest {
 protected:
  void SetUp() override {
    CaseFormTest::SetUp();
    // The working case stands second on purpose, so that preselecting it (row 1) differs from
    // falling back to the first case (row 0).
    writeRaw(fs::path(TORVE1::ProjectPath) / "CASES.LIB",
             "alpha - first\r\ntemporar - working case\r\nbeta - the other\r\n");
    fs::create_directories(fs::path(TORVE1::ProjectPath) / "alpha");
    writeRaw(fs::path(TORVE1::ProjectPath) / "alpha" / "Vez.lis", "alpha\r\n");
    // The stand-in opener: logs its arguments, ends with OPENER_STATUS.
    fs::create_directories(tmp / "bin");
    // The script logs before it exits, so a run that ends with a failure status leaves a line too.
    // It names its shell by full path and uses shell built-ins, so it works under the narrowed
    // PATH.
    writeProgram(tmp / "bin" / Results::kOpener,
                 "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$HOME/opened.log\"\nexit ${OPENER_STATUS:-0}\n");
    // An empty folder that a test puts on PATH when no program is to be found.
    fs::create_directories(tmp / "nothing");
    env.set("PATH", (tmp / "bin").string());
  }
  void TearDown() override {
    Results::Unload();
    CaseFormTest::TearDown();
  }
  static void writeProgram(const fs::path& file, const std::string& script) {
    writeRaw(file, script);
    ::chmod(file.c_str(), 0755);
  }
  // The script appends, so the log holds the runs of the whole test and expected values add up
  // from one opening to the next.
  std::string opened() const { return readRaw(tmp / "opened.log"); }
  // Exactly one entry must match. A failed ASSERT leaves just this function, not the calling test.
  static void pick(QListWidget& list, const std::string& text) {
    const auto found = list.findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    list.setCurrentItem(found.front(), QItemSelectionModel::ClearAndSelect);
  }
  void openFile(Results& form, const std::string& name) {
    pick(*form.File1, name);
    // Selecting an entry is not a click, so the handler is called directly; this also allows
    // opening the same entry twice.
    form.File1_Click();
  }
};

TEST_F(ResultsTest, LoadPreselectsTheCurrentCaseAndListsItsListings) {
  for (const char* name : {"Vak.lis", "VASP.LIS", "b.LIS", "Vol_load.txt", "listing.lisx"})
    writeRaw(caseFile(name), "x\r\n");
  Results& form = Results::Load();
  EXPECT_EQ(items(*form.TypeList), (std::vector<std::string>{"LIS", "TXT"}));
  EXPECT_EQ(form.TypeList->currentRow(), 0);
  EXPECT_EQ(form.CaseList->currentRow(), 1);
  EXPECT_EQ(form.CaseList->currentItem()->text(), "temporar - working case");
  EXPECT_EQ(form.FileFolder(), fs::path(TORVE1::CasePath));  // the folder as spelled on disk
  // The pattern and the order both ignore case: "Vak" comes before "VASP" because k precedes s,
  // where byte order would put "VASP" first and "b" last. "listing.lisx" is not matched.
  EXPECT_EQ(items(*form.File1), (std::vector<std::string>{"b.LIS", "Vak.lis", "VASP.LIS"}));
  EXPECT_FALSE(form.Command3D2->isEnabled());
  EXPECT_FALSE(form.Command3->isEnabled());
  EXPECT_TRUE(form.Text1->toPlainText().isEmpty());

  // Another type keeps the folder.
  pick(*form.TypeList, "TXT");
  EXPECT_EQ(form.FilePattern(), "*.TXT");
  EXPECT_EQ(form.FileFolder(), fs::path(TORVE1::CasePath));
  EXPECT_EQ(items(*form.File1), (std::vector<std::string>{"Vol_load.txt"}));

  pick(*form.CaseList, "alpha - first");
  // The type is still TXT and alpha holds just Vez.lis, so the list stays empty until LIS is
  // picked again.
  EXPECT_TRUE(items(*form.File1).empty());
  pick(*form.TypeList, "LIS");
  EXPECT_EQ(items(*form.File1), (std::vector<std::string>{"Vez.lis"}));
}

TEST_F(ResultsTest, WithoutTheCurrentCaseListedTheFirstCaseIsChosen) {
  TORVE1::CaseName = "gamma";
  Results& form = Results::Load();
  EXPECT_EQ(form.CaseList->currentRow(), 0);
  EXPECT_EQ(items(*form.File1), (std::vector<std::string>{"Vez.lis"}));
}

TEST_F(ResultsTest, ASmallListingIsShownAndALargeOneHandedOn) {
  // One byte below the limit is shown and exactly the limit is handed on, so these two sizes pin
  // the boundary.
  std::string small = listingOfSize(Results::kShownListingLimit - 1);
  // Four bytes replace the four of "Line", which keeps the size one below the limit.
  small.replace(0, 4, "\xe5tta");  // Windows-1252 text
  writeRaw(caseFile("Vak.lis"), small);
  writeRaw(caseFile("Vasp.lis"), listingOfSize(Results::kShownListingLimit));
  Results& form = Results::Load();

  openFile(form, "Vak.lis");
  QString expected = QString::fromUtf8("\xc3\xa5tta") + QString::fromLatin1(small.substr(4).c_str());
  // The text widget returns its lines separated by LF alone.
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(form.Text1->toPlainText(), expected);
  EXPECT_TRUE(form.Command3D2->isEnabled());
  EXPECT_FALSE(fs::exists(tmp / "opened.log"));

  openFile(form, "Vasp.lis");
  EXPECT_EQ(opened(), caseFile("Vasp.lis").string() + "\n");
  EXPECT_TRUE(form.Command3D2->isEnabled());  // stays enabled
  // Handing a file on leaves the earlier listing in Text1.
  EXPECT_EQ(form.Text1->toPlainText(), expected);

  // A second click on the same entry opens it again.
  openFile(form, "Vasp.lis");
  EXPECT_EQ(opened(), caseFile("Vasp.lis").string() + "\n" + caseFile("Vasp.lis").string() + "\n");
}

TEST_F(ResultsTest, ATableGoesToTheDesktopsProgram) {
  // At five bytes this is far below the listing limit, so it is the type and not the size that
  // sends it to the program.
  writeRaw(caseFile("Vol_load.txt"), "1\t2\r\n");
  Results& form = Results::Load();
  pick(*form.TypeList, "TXT");
  openFile(form, "Vol_load.txt");
  EXPECT_EQ(opened(), caseFile("Vol_load.txt").string() + "\n");
  EXPECT_TRUE(form.Text1->toPlainText().isEmpty());
  EXPECT_FALSE(form.Command3D2->isEnabled());
  // No scratch file anywhere.
  EXPECT_EQ(testenv::namesIn(TORVE1::CasePath), (std::vector<std::string>{"THERMAL.INP", "Vol_load.txt"}));
}

TEST_F(ResultsTest, AMissingOrFailingProgramIsReported) {
  writeRaw(caseFile("Vol_load.txt"), "1\t2\r\n");
  // Above the limit, so that the listing needs the outside program as well.
  writeRaw(caseFile("Vak.lis"), listingOfSize(Results::kShownListingLimit + 10));
  Results& form = Results::Load();

  env.set("PATH", (tmp / "nothing").string());
  script().answerMessage(Dialogs::vbOK, "No program was found to show the file " +
                                            QString::fromStdString(caseFile("Vak.lis").string()));
  openFile(form, "Vak.lis");

  pick(*form.TypeList, "TXT");
  // The message depends on the type: a listing's names the file, a table's speaks of Excel.
  script().answerMessage(Dialogs::vbOK, "No Excel program was found ! ");
  openFile(form, "Vol_load.txt");
  EXPECT_EQ(lastBox().prompt, "No Excel program was found ! ");
  EXPECT_EQ(lastBox().style, kWarningBox);

  env.set("PATH", (tmp / "bin").string()).set("OPENER_STATUS", "3");
  script().answerMessage(Dialogs::vbOK, "ended with exit status 3");
  openFile(form, "Vol_load.txt");
  // One line, because the two attempts with the empty PATH started nothing.
  EXPECT_EQ(opened(), caseFile("Vol_load.txt").string() + "\n");
}

TEST_F(ResultsTest, TheShownListingPrintsToTheChosenPrinter) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed; nothing is sent to it";
  writeRaw(caseFile("Vak.lis"), "TOTAL HEATING\r\n  1234.5 kWh\r\n");
  Results& form = Results::Load();
  openFile(form, "Vak.lis");
  const fs::path pdf = tmp / "Vak.lis.pdf";

  // The refused dialog comes first, while a missing PDF still proves that nothing was printed.
  script().answerPrint(false);
  form.Command3D2_Click();
  EXPECT_FALSE(fs::exists(pdf));

  script().answerPrint(true);
  form.Command3D2_Click();
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(readRaw(pdf).substr(0, 5), "%PDF-");
}

TEST_F(ResultsTest, ALongListingPrintsOnSeveralPages) {
  // The listing must stay below the shown limit, since what is printed is the listing held in the
  // form.
  writeRaw(caseFile("Vak.lis"), listingOfSize(20000));
  Results& form = Results::Load();
  openFile(form, "Vak.lis");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  const fs::path pdf = tmp / "long.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(form.PrintListing(printer));
  const std::string bytes = readRaw(pdf);
  // About 700 lines: more than ten pages.
  const auto count = bytes.find("/Count ");
  ASSERT_NE(count, std::string::npos);
  // "/Count " is seven characters long, so the number of pages in the PDF's page tree starts right
  // after it, and stoi stops at the first character that is no digit.
  EXPECT_GT(std::stoi(bytes.substr(count + 7)), 10);
}

TEST_F(ResultsTest, TheUncalledOpeningProcedure) {
  writeRaw(caseFile("Vol_load.txt"), "1\r\n");
  writeRaw(caseFile("Vak.lis"), "1\r\n");
  fs::create_directories(TORVE1::LibraryPath);
  // The viewer is taken from the library folder, not from PATH. Its "viewer " prefix tells its log
  // lines from the opener's.
  writeProgram(fs::path(TORVE1::LibraryPath) / Results::kTextViewer,
               "#!/bin/sh\nprintf 'viewer %s\\n' \"$@\" >> \"$HOME/opened.log\"\n");
  Results& form = Results::Load();

  script().answerMessage(Dialogs::vbOK, "Can not find the file ");
  form.OpenSelectedFile("Temporar", "Missing.lis", "LIS");
  EXPECT_EQ(lastBox().title, "MESSAGE");
  script().answerMessage(Dialogs::vbOK, "Can not find the file ");
  form.OpenSelectedFile("..", "Temporar", "LIS");  // no way out of the project folder

  // On this route a table starts no program, unlike a click in File1: the log checked at the end
  // holds the viewer's line alone. The title shows the whole path in lower case.
  form.OpenSelectedFile("Temporar", "Vol_load.txt", "TXT");
  EXPECT_TRUE(form.Command3D2->isEnabled());
  EXPECT_EQ(form.windowTitle(),
            "Results - " + QString::fromStdString(TORVE1::ProjectPath + "/Temporar/Vol_load.txt").toLower());

  form.OpenSelectedFile("Temporar", "Vak.lis", "LIS");
  EXPECT_EQ(opened(), "viewer " + caseFile("Vak.lis").string() + "\n");
}

TEST_F(ResultsTest, CancelUnloads) {
  Results& form = Results::Load();
  form.Command1_Click();
  EXPECT_FALSE(Results::IsLoaded());
}

}  // namespace
