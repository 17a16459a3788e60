// The curtain schedule form, driven as the user would.
#include "layout_check.h"
#include "model/misched.h"

#include "library_fixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// Drives the curtain schedule form through its own controls and checks the in-memory Schedule, the
// Changed flag and the bytes of MISCHED.INP. The helper builds one file line, tab-separated and
// ended by CRLF, so that input and expected output share a format. A typical test writes the case
// files, loads the form, sets months and modes, then presses OK or Cancel and settles before
// looking at the disk. Answers for an input box or a message are scripted before the click that
// opens it, because the click runs the box to its end.
std::string month(int m, const char* mode, const std::string& flags = std::string(24, '0')) {
  return std::to_string(m) + "\t" + mode + "\t" + flags + "\r\n";
}

class MISchedTest : public LibraryFormTest {
 protected:
  // The form goes first and its deferred deletion is delivered here, while the project folder and
  // paths that the base class then clears still exist.
  void TearDown() override {
    MISched::Unload();
    settle();
    LibraryFormTest::TearDown();
  }
  std::string file() const { return readRaw(caseDir() / "MISCHED.INP"); }
};

// With no MISCHED.INP each month starts as mode 0 with 24 zero flags, and OK writes all twelve.
// THERMAL.INP goes from "X-----" to "X---XX": positions five and six are marked and the X already
// in position one survives.
TEST_F(MISchedTest, OkWithoutAFileWritesTwelveNightMonthsAndMarksVunaAndVak) {
  writeRaw(caseDir() / "THERMAL.INP", "X-----\r\n");
  MISched& f = MISched::Load();
  EXPECT_EQ(f.windowTitle(), "Curtain Schedule");
  EXPECT_TRUE(f.Option3D1[0]->isChecked());
  EXPECT_FALSE(f.Check3D1[0]->isEnabled());
  EXPECT_FALSE(f.Command3->isEnabled());
  EXPECT_FALSE(f.Changed) << "showing month 1 leaves the flag clear";
  f.Command1_Click();
  settle();
  EXPECT_FALSE(MISched::IsLoaded());
  std::string expected;
  for (int m = 1; m <= 12; ++m) expected += month(m, "0");
  EXPECT_EQ(file(), expected);
  EXPECT_EQ(readRaw(caseDir() / "THERMAL.INP"), "X---XX\r\n");
}

// List rows count from 0 and Schedule from 1, so row 5 is month 6. Hours 8 to 17 are boxes 7 to
// 16, which gives seven zeros, ten ones and seven zeros.
TEST_F(MISchedTest, HourlyModeEnablesTheHoursWhichStayWhenAnotherModeIsChosen) {
  MISched& f = MISched::Load();
  f.MonthList->setCurrentRow(5);
  f.Option3D1[2]->setChecked(true);
  for (QCheckBox* box : f.Check3D1) EXPECT_TRUE(box->isEnabled());
  EXPECT_TRUE(f.Command3D4->isEnabled());
  EXPECT_TRUE(f.Command3D5->isEnabled());
  for (int hour = 8; hour <= 17; ++hour) f.Check3D1[static_cast<std::size_t>(hour - 1)]->setChecked(true);
  const std::string flags = "000000011111111110000000";
  EXPECT_EQ(f.Schedule[6].flags, flags);
  // Another mode greys the hours; the flags stay and are written.
  f.MonthList->setCurrentRow(6);
  f.Option3D1[2]->setChecked(true);
  f.Command3D5_Click();  // Fill
  EXPECT_EQ(f.Schedule[7].flags, std::string(24, '1'));
  f.Option3D1[1]->setChecked(true);
  EXPECT_FALSE(f.Check3D1[3]->isEnabled());
  EXPECT_FALSE(f.Command3D4->isEnabled());
  f.Command1_Click();
  settle();
  const std::vector<std::string> lines = testenv::readLines(caseDir() / "MISCHED.INP");
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[5], "6\t2\t" + flags);
  EXPECT_EQ(lines[6], "7\t1\t" + std::string(24, '1'));
}

// Copies month 3, the one month in mode 2. Answer 0 copies it to all the others, 1 to 12 to that
// month; 13, a text and Cancel copy nothing.
TEST_F(MISchedTest, CopyMonth) {
  std::string stored;
  for (int m = 1; m <= 12; ++m) stored += month(m, m == 3 ? "2" : "0", m == 3 ? "1" + std::string(23, '0') : std::string(24, '0'));
  struct Case {
    const char* answer;  // nullptr: Cancel
    const char* refusal;
    std::vector<int> changed;
  };
  const Case cases[] = {
      {"0", nullptr, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"12", nullptr, {12}},
      {"3", nullptr, {}},
      {"13", "Input value (Min:", {}},
      {"x", "Input must be a value", {}},
      {nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    writeRaw(caseDir() / "MISCHED.INP", stored);
    MISched& f = MISched::Load();
    f.MonthList->setCurrentRow(2);
    // Going from month 1 to month 3 switches the mode option and may raise the flag by itself;
    // clearing it here leaves the copy as the sole cause.
    f.Changed = false;
    if (!c.answer) cancelInputBox();
    else answerInputBox(QString::fromLatin1(c.answer), c.refusal ? QString::fromLatin1(c.refusal) : QString());
    f.Command3D3_Click();
    for (int m = 1; m <= 12; ++m) {
      const bool copied = std::find(c.changed.begin(), c.changed.end(), m) != c.changed.end();
      EXPECT_EQ(f.Schedule[static_cast<std::size_t>(m)].type, copied || m == 3 ? "2" : "0")
          << (c.answer ? c.answer : "Cancel") << " month " << m;
    }
    // Copying month 3 onto itself alters no month, yet it counts as a change.
    EXPECT_EQ(f.Changed, !c.changed.empty() || (c.answer && std::string(c.answer) == "3"))
        << (c.answer ? c.answer : "Cancel");
    MISched::Unload();
    settle();
  }
}

// Showing a month whose mode differs from the previous one raises Changed without an edit, so
// Cancel then asks. Answering No must leave the two-line file byte for byte as it was.
TEST_F(MISchedTest, CancelAsksOnlyAfterAChangeAndNoWritesNothing) {
  writeRaw(caseDir() / "MISCHED.INP", month(1, "0") + month(2, "1"));
  MISched::Load().Command2_Click();
  settle();
  EXPECT_FALSE(MISched::IsLoaded()) << "no question right after opening";
  MISched& f = MISched::Load();
  f.MonthList->setCurrentRow(1);  // month 2 shows another mode
  EXPECT_TRUE(f.Changed);
  script().answerMessage(Dialogs::vbNo, QStringLiteral("MI SCHEDULE"));
  f.Command2_Click();
  settle();
  EXPECT_FALSE(MISched::IsLoaded());
  EXPECT_EQ(file(), month(1, "0") + month(2, "1"));
}

// Blank lines are skipped and the number on a line is ignored: the line starting with 7 becomes
// month 1, the one starting with 9 month 2.
TEST_F(MISchedTest, LinesAreMonthsByOrderAndAnUnknownModeSetsNoOption) {
  writeRaw(caseDir() / "MISCHED.INP", "\r\n\r\n7\t1\t" + std::string(24, '0') + "\r\n9\t5\t" + std::string(24, '1') + "\r\n");
  MISched& f = MISched::Load();
  EXPECT_EQ(f.Schedule[1].type, "1");
  EXPECT_EQ(f.Schedule[2].type, "5");
  EXPECT_TRUE(f.Option3D1[1]->isChecked());
  f.MonthList->setCurrentRow(1);
  EXPECT_TRUE(f.Option3D1[1]->isChecked()) << "mode 5 sets no option; the last one stays";
  EXPECT_EQ(f.Schedule[2].type, "5") << "kept until an option is picked";
  // The hour boxes follow the flags even when the mode is unknown; box 23 is hour 24.
  EXPECT_TRUE(f.Check3D1[23]->isChecked());
}

// Pending events are processed between show and grab so that the layout is settled in the saved
// picture.
TEST_F(MISchedTest, PictureOfTheForm) {
  MISched& f = MISched::Load();
  f.MonthList->setCurrentRow(5);
  f.Option3D1[2]->setChecked(true);
  for (int i = 7; i < 17; ++i) f.Check3D1[static_cast<std::size_t>(i)]->setChecked(true);
  f.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "misched_form.png").string())));
  corvane::test::ExpectSoundLayout(f, "misched_form.png");
  f.hide();
}

}  // namespace
