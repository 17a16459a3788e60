// The site form on a hidden instance, as start-up and the calculations
// drive it, and the climate-file mover.
#include "climate/moveclimaticfiles.h"
#include "climate/site.h"
#include "climate/siteinput.h"

#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

const char* kSite = "59.3\r\n18.0\r\n15\r\n-20\r\n%CLIMATE%\r\n2001\r\n01\r\n01\r\n2001\r\n12\r\n31\r\n0\r\n0\r\n-1000\r\n";

// Gives each test its own case folder with a climate file, SITE.INP and THERMAL.INP, and points
// the program-wide TORVE1::CasePath at it. Form and form-less calls both find their files there,
// so a test that needs other contents rewrites them before it loads the form.
class SiteTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    TORVE1::CasePath = (dir / "case").string();
    fs::create_directories(TORVE1::CasePath);
    climate = (dir / "Stockholm.CLI").string();
    // The header gives latitude 59.35 where SITE.INP holds 59.3, and first day 02 where it holds
    // 01, so a test can tell from a box which file filled it. Upper and lower case and the blanks
    // after the colon vary on purpose of the reader's matching.
    writeRaw(climate,
             "Place: Stockholm\r\nLATITUDE: 59.35 N\r\nlongitude:18.07 E\r\nTime meridian:   15 deg\r\n"
             "1:st day: 2001.01.02\r\nLast day: 2001.12.31\r\n");
    std::string site = kSite;
    // 9 is the length of %CLIMATE%. The full path goes in, since the form's check wants a climate
    // file that exists.
    site.replace(site.find("%CLIMATE%"), 9, climate);
    writeRaw(caseFile("SITE.INP"), site);
    // Six dashes mean that no engine is marked. A save that changes the input turns some of them
    // into X, so this text unchanged proves that nothing was marked.
    writeRaw(caseFile("THERMAL.INP"), "------\r\n");
  }
  void TearDown() override {
    // The forms are reached through static Load and Unload, so one left open by a test, for
    // example after a refused OK, would still be loaded when the next test starts.
    Site::Unload();
    MoveClimaticFiles::Unload();
    ScriptedDialogTest::TearDown();
  }
  fs::path caseFile(const char* name) const { return fs::path(TORVE1::CasePath) / name; }
  // Returns line n of SITE.INP, counted from 1, by stepping over n - 1 line ends. For n = 2 in the
  // starting text the first CR LF is at 4, so the line starts at 6 and the result is "18.0". The
  // file must have at least n lines, each ended by CR LF. Lines from testenv::readLines count from
  // 0 instead, so siteLine(4) is lines.at(3).
  std::string siteLine(int n) const {
    std::string text = readRaw(caseFile("SITE.INP"));
    std::size_t at = 0;
    for (int i = 1; i < n; ++i) at = text.find("\r\n", at) + 2;
    return text.substr(at, text.find("\r\n", at) - at);
  }
  // The form's check message for the boxes as they are.
  QString checkMessage(Site& site) {
    // The answer is queued first because CheckInput shows its box before it returns. Call this
    // only with boxes that the check refuses: an accepted form would fail the expectation and
    // leave the answer unused for a later dialog.
    script().answerMessage(Dialogs::vbOK);
    EXPECT_FALSE(site.CheckInput());
    return script().shown().empty() ? QString() : script().shown().back().prompt;
  }

  testenv::TempDir dir;
  std::string climate;
};

TEST_F(SiteTest, LoadFillsTheBoxesAndOkWithoutChangesMarksNothing) {
  Site& site = Site::Load();
  EXPECT_EQ(site.Latitude->text(), "59.3");
  EXPECT_EQ(site.Rotation->text(), "-20");
  EXPECT_EQ(site.Climate->text().toStdString(), climate);
  EXPECT_EQ(site.FDMonth->text(), "01");
  EXPECT_FALSE(site.C_T->isChecked());
  EXPECT_EQ(site.T_T->text(), "");  // a stored -1000 is cleared
  EXPECT_FALSE(site.DataChanged());
  EXPECT_FALSE(site.Command3->isEnabled());

  site.Command1_Click();
  EXPECT_FALSE(Site::IsLoaded());
  // T_T was emptied on loading, so a save that copied the blank box as it stands would lose the
  // stored -1000.
  EXPECT_EQ(siteLine(14), "-1000");
  EXPECT_EQ(readRaw(caseFile("THERMAL.INP")), "------\r\n");
}

TEST_F(SiteTest, WithoutSiteFileTheDefaultsAreShown) {
  fs::remove(caseFile("SITE.INP"));
  Site& site = Site::Load();
  EXPECT_EQ(site.Rotation->text(), "0");
  EXPECT_EQ(site.Latitude->text(), "");
  // The default is a single blank, while a stored -1000 leaves the box empty.
  EXPECT_EQ(site.T_T->text(), " ");
  EXPECT_EQ(site.L_S->text(), "Use hourly values from the climatic data file");
  // Filling the boxes while loading must not count as an edit, or Cancel would ask about changes
  // nobody made.
  EXPECT_FALSE(site.DataChanged());
}

TEST_F(SiteTest, NoSunTickedByCodeMarksTheInsolationAndLoadEngines) {
  Site& site = Site::Load();
  site.C_S->setChecked(true);
  // In Qt setChecked emits toggled but not clicked, so the click handler is called by hand after
  // the box is ticked.
  site.C_S_Click();
  EXPECT_EQ(site.L_S->text(), "Use hourly values from the climatic data file");  // hidden: label unchanged
  site.T_T->setText("15");
  site.Command1_Click();
  EXPECT_FALSE(Site::IsLoaded());
  EXPECT_EQ(siteLine(12), "1");
  EXPECT_EQ(siteLine(13), "0");
  EXPECT_EQ(siteLine(14), "15");
  EXPECT_EQ(readRaw(caseFile("THERMAL.INP")), "----XX\r\n");
}

// A value refused as the case's SITE.INP holds it: the message names the
// file, so the user knows the value is not one just typed.
TEST_F(SiteTest, ACheckOfValuesAsReadNamesTheFile) {
  auto lines = testenv::readLines(caseFile("SITE.INP"));
  lines.at(3) = "400";  // the rotation
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  writeRaw(caseFile("SITE.INP"), text);
  Site& site = Site::Load();
  EXPECT_EQ(checkMessage(site), "Rotation must be a value (-360 -  360)\r(the values as SITE.INP holds them)");
  // 500 is out of range too, so the check still fails, but the box no longer holds what was read
  // and the remark about SITE.INP must go.
  site.Rotation->setText("500");
  EXPECT_EQ(checkMessage(site), "Rotation must be a value (-360 -  360)\r") << "a typed value is the person's";
}

// A switch the file holds as neither 0 nor 1 shows as not ticked; OK then
// names the file's line until the box is clicked. A temperature code puts in
// must fit the seven characters of DAT4.DAT.
TEST_F(SiteTest, RunOptionsTheEngineWouldNotTakeAreRefusedOnOk) {
  auto lines = testenv::readLines(caseFile("SITE.INP"));
  lines.at(12) = "2";  // the fixed-temperature switch
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  writeRaw(caseFile("SITE.INP"), text);
  Site& site = Site::Load();
  EXPECT_FALSE(site.C_T->isChecked());
  EXPECT_EQ(checkMessage(site), QString::fromStdString(caseFile("SITE.INP").string()) +
                                    " line 13: fixed outdoor temperature switch \"2\" is not 0 or 1\r");
  script().answerMessage(Dialogs::vbOK);
  site.Command1_Click();
  EXPECT_TRUE(Site::IsLoaded());
  EXPECT_EQ(siteLine(13), "2");

  site.C_T->setChecked(true);
  site.C_T_Click();
  site.T_T->setText("12.3456789");
  EXPECT_EQ(checkMessage(site), "The temperature must have at most 7 characters\r");
  site.T_T->setText("12.3456");
  site.Command1_Click();
  EXPECT_FALSE(Site::IsLoaded());
  EXPECT_EQ(siteLine(13), "1");
  EXPECT_EQ(siteLine(14), "12.3456");
}

// The no-sun case without the form writes what loading the form, ticking
// C_S and pressing OK writes, to the byte, and refuses what the form refuses
// with the same message; the engines are marked alike.
TEST_F(SiteTest, NoSunWithoutTheFormWritesWhatTheFormsOkWrites) {
  const auto delivered = testenv::readLines(caseFile("SITE.INP"));
  // Builds a SITE.INP from the delivered one with some lines replaced. The keys count from 1 as in
  // siteLine, so {13, "1"} replaces delivered[12].
  const auto with = [&](std::map<int, std::string> changes) {
    std::string out;
    for (std::size_t n = 1; n <= delivered.size(); ++n)
      out += (changes.count(static_cast<int>(n)) ? changes[static_cast<int>(n)] : delivered[n - 1]) + "\r\n";
    return out;
  };
  struct Row {
    const char* what;
    std::optional<std::string> file;  // nothing: no SITE.INP
    bool refused;
  };
  // No row spells out the expected file: whatever the form writes is the reference. The row
  // without a file is refused because the defaults leave boxes such as the latitude empty.
  const Row rows[] = {
      {"as delivered", with({}), false},
      {"fixed temperature on, padded texts", with({{1, " 59.3 "}, {13, "1"}, {14, " 20 "}}), false},
      {"fixed temperature off, a temperature kept", with({{14, "15"}}), false},
      {"already without sun", with({{12, "1"}}), false},
      {"a latitude the check refuses", with({{1, "95"}}), true},
      {"a fixed-temperature switch of 2", with({{13, "2"}}), true},
      {"no file", std::nullopt, true},
  };
  // Returns nothing for a missing file, so that the comparison can tell it from an empty one.
  const auto siteFile = [&]() -> std::optional<std::string> {
    if (!fs::exists(caseFile("SITE.INP"))) return std::nullopt;
    return readRaw(caseFile("SITE.INP"));
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Runs before both halves of a row so that they start from the same bytes. The file is removed
    // first, or the row without SITE.INP would find the one left by the row before.
    const auto prepare = [&] {
      fs::remove(caseFile("SITE.INP"));
      if (row.file) writeRaw(caseFile("SITE.INP"), *row.file);
      writeRaw(caseFile("THERMAL.INP"), "------\r\n");
    };
    prepare();
    Site& site = Site::Load();
    site.C_S->setChecked(true);
    site.C_S_Click();
    if (row.refused) script().answerMessage(Dialogs::vbOK);
    // The record of shown boxes runs on through all rows. Without this count, the last box of an
    // earlier row could be taken for this row's message.
    const std::size_t boxes = script().shown().size();
    site.Command1_Click();
    EXPECT_EQ(Site::IsLoaded(), row.refused);
    // A refused OK keeps the form loaded, so it is closed here before the files are put back for
    // the second half.
    Site::Unload();
    const QString formMessage = script().shown().size() > boxes ? script().shown().back().prompt : QString();
    const std::optional<std::string> formSite = siteFile();
    const std::string formThermal = readRaw(caseFile("THERMAL.INP"));

    prepare();
    // No answer is queued for this call: a refusal comes back in the outcome, as code page 1252
    // text that is converted before it is compared with the form's prompt.
    const SiteInput::Outcome outcome = SiteInput::SetNoSun(TORVE1::CasePath);
    EXPECT_EQ(outcome.written, !row.refused);
    EXPECT_EQ(outcome.checkFailed, row.refused);
    EXPECT_EQ(platform::fromCp1252(outcome.problem), formMessage);
    EXPECT_EQ(siteFile(), formSite);
    EXPECT_EQ(readRaw(caseFile("THERMAL.INP")), formThermal);
    if (!row.refused) {
      // Equal files alone would also pass if both ways had failed to set the switch.
      EXPECT_EQ(siteLine(12), "1");
    }
  }
}

// A climate file taken for the case without the form (start-up, the
// system-data OK, the simple site form) writes what loading the form,
// setting Climate, SetClimdata for the three boxes, SetDates, a rotation and
// OK write, to the byte; it shows the same messages in the same order, marks
// the engines alike and leaves a file it cannot read to the caller.
TEST_F(SiteTest, ClimateWithoutTheFormWritesWhatTheFormsOkWrites) {
  const std::string delivered = readRaw(caseFile("SITE.INP"));
  // Reads SITE.INP as it is at the time of the call. The rows are built before the loop first
  // changes the file, so they get the delivered lines.
  const auto siteWith = [&](int line, const std::string& text) {
    auto lines = testenv::readLines(caseFile("SITE.INP"));
    lines.at(static_cast<std::size_t>(line - 1)) = text;
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
  };
  const std::string other = (dir / "Other.CLI").string();
  const std::string partial = (dir / "Partial.CLI").string();
  const std::string shortDates = (dir / "Short.CLI").string();
  writeRaw(other, "latitude: 48.2\r\nlongitude: 16.4\r\ntime meridian: 15\r\n1:st day: 2003.02.01\r\n"
                  "last day: 2003.11.30\r\n");
  // Latitude and last day are missing. That gives two warnings and then the refusal by the check,
  // the 3 messages of its row.
  writeRaw(partial, "longitude: 16.4\r\ntime meridian: 15\r\n1:st day: 2003.02.01\r\n");
  // Both date entries are present, so there is no warning, but 2003 has no month or day and
  // 2003.12 no day. Only the check objects, with one message.
  writeRaw(shortDates, "latitude: 48.2\r\nlongitude: 16.4\r\ntime meridian: 15\r\n1:st day: 2003\r\n"
                       "last day: 2003.12\r\n");
  struct Row {
    const char* what;
    std::optional<std::string> file;  // nothing: no SITE.INP
    std::string climate;
    std::optional<QString> rotation;
    bool written;
    int messages;  // boxes shown on the way
  };
  const Row rows[] = {
      {"another climate file", delivered, other, std::nullopt, true, 0},
      {"the same file again", delivered, climate, std::nullopt, true, 0},
      {"with a rotation", delivered, other, QStringLiteral("135"), true, 0},
      {"no SITE.INP", std::nullopt, other, std::nullopt, true, 0},
      {"entries missing: warnings, then the check", delivered, partial, std::nullopt, false, 3},
      {"dates without month or day", delivered, shortDates, std::nullopt, false, 1},
      {"a fixed-temperature switch of 2", siteWith(13, "2"), other, std::nullopt, false, 1},
      {"a refused temperature kept as read", siteWith(13, "1").replace(delivered.rfind("-1000"), 5, "99"), other,
       std::nullopt, false, 1},
      {"a file that cannot be read", delivered, (dir / "Missing.CLI").string(), std::nullopt, false, 0},
  };
  const auto siteFile = [&]() -> std::optional<std::string> {
    if (!fs::exists(caseFile("SITE.INP"))) return std::nullopt;
    return readRaw(caseFile("SITE.INP"));
  };
  const auto prompts = [&](std::size_t from) {
    QStringList shown;
    for (std::size_t n = from; n < script().shown().size(); ++n)
      shown << script().shown()[n].title + QStringLiteral(": ") + script().shown()[n].prompt;
    return shown;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto prepare = [&] {
      fs::remove(caseFile("SITE.INP"));
      if (row.file) writeRaw(caseFile("SITE.INP"), *row.file);
      writeRaw(caseFile("THERMAL.INP"), "------\r\n");
      for (int n = 0; n < row.messages; ++n) script().answerMessage(Dialogs::vbOK);
    };
    const QString climateText = QString::fromStdString(row.climate);

    prepare();
    std::size_t from = script().shown().size();
    Site& site = Site::Load();
    site.Climate->setText(climateText);
    // A missing entry warns and still returns true, so the chain goes on to the dates. An
    // unreadable file returns false at the first call, which skips the rest as well as OK.
    const bool readable = site.SetClimdata(*site.Latitude) && site.SetClimdata(*site.Longitude) &&
                          site.SetClimdata(*site.Timem) && site.SetDates();
    if (readable) {
      if (row.rotation) site.Rotation->setText(*row.rotation);
      site.Command1_Click();
    }
    Site::Unload();
    const QStringList formShown = prompts(from);
    const std::optional<std::string> formSite = siteFile();
    const std::string formThermal = readRaw(caseFile("THERMAL.INP"));

    prepare();
    // Taken again after the form's half, so that the second list holds only the messages of the
    // form-less call.
    from = script().shown().size();
    const SiteInput::ClimateOutcome outcome = SiteInput::SetClimate(TORVE1::CasePath, climateText, row.rotation);
    SiteInput::ShowMessages(outcome);
    EXPECT_EQ(outcome.header.read, readable);
    EXPECT_EQ(outcome.saved.written, row.written);
    EXPECT_EQ(prompts(from), formShown);
    EXPECT_EQ(siteFile(), formSite);
    EXPECT_EQ(readRaw(caseFile("THERMAL.INP")), formThermal);
    // Ties the row's count to what was really shown. Equal lists alone would not reveal a wrong
    // number of queued answers.
    EXPECT_EQ(formShown.size(), row.messages);
    if (row.written) {
      EXPECT_EQ(siteLine(5), row.climate);
    }
  }
}

TEST_F(SiteTest, ChecksCollectEveryFailureInOneMessage) {
  Site& site = Site::Load();
  // Equal dates and 31 February pass.
  site.FDMonth->setText("2");
  site.FDDay->setText("31");
  site.LDMonth->setText("2");
  site.LDDay->setText("31");
  site.LDYear->setText("2001");
  EXPECT_TRUE(site.CheckInput());

  site.Latitude->setText("91");
  site.FDYear->setText("1900");
  // An empty temperature is refused only with this box ticked. The freshly loaded form has an
  // empty T_T too and passes the check.
  site.C_T->setChecked(true);
  site.T_T->setText("");
  site.Longitude->setText("x");
  EXPECT_EQ(checkMessage(site),
            "Latitude must be a value (-90 -  90)\rYear must be a value ( 1901 -  2099)\r"
            "No outdoor temparture set !Longitude must be a value (-180 -  180)\r");
  EXPECT_EQ(script().shown().back().title, "Site / Period / Climate - Check");
  EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);

  // Mends the earlier failures and brings in three others: the last date is still in month 2 while
  // the first is now 1 March, the climate file does not exist, and 71 is one above the limit with
  // C_T still ticked.
  site.Latitude->setText("55");
  site.FDYear->setText("2001");
  site.FDDay->setText("1");
  site.FDMonth->setText("3");
  site.T_T->setText("71");
  site.Longitude->setText("18");
  site.Climate->setText(QString::fromStdString(climate + ".missing"));
  EXPECT_EQ(checkMessage(site),
            "Last date must be greater than First date\r"
            "File does not exist, or length > 60 characters long, or have spaces in it\r"
            "Temperatur must be a value (-70 -  70)\r");

  script().answerMessage(Dialogs::vbOK);
  site.Command1_Click();  // a failed check writes nothing and keeps the form
  EXPECT_TRUE(Site::IsLoaded());
  EXPECT_EQ(siteLine(1), "59.3");
}

TEST_F(SiteTest, LongClimatePathWithBlanksPasses) {
  const fs::path folder = dir / "a folder with blanks and a name well beyond sixty characters in all";
  fs::create_directories(folder);
  fs::copy_file(climate, folder / "x.CLI");
  Site& site = Site::Load();
  site.Climate->setText(QString::fromStdString((folder / "x.CLI").string()));
  // The refusal text speaks of 60 characters and of spaces, but neither is held against a file
  // that exists, which is why the climate file is copied into the folder first.
  EXPECT_TRUE(site.CheckInput());
}

TEST_F(SiteTest, HeaderEntriesFillTheBoxes) {
  Site& site = Site::Load();
  EXPECT_TRUE(site.SetClimdata(*site.Latitude));
  EXPECT_TRUE(site.SetClimdata(*site.Longitude));
  EXPECT_TRUE(site.SetClimdata(*site.Timem));
  EXPECT_TRUE(site.SetDates());
  // The value comes without the N that follows it in the header, as the time meridian does without
  // its deg.
  EXPECT_EQ(site.Latitude->text(), "59.35");
  EXPECT_EQ(site.Longitude->text(), "18.07");
  EXPECT_EQ(site.Timem->text(), "15");
  EXPECT_EQ(site.FDYear->text(), "2001");
  EXPECT_EQ(site.FDMonth->text(), "01");
  EXPECT_EQ(site.FDDay->text(), "02");
  EXPECT_EQ(site.LDDay->text(), "31");
  // Values taken from the climate file count as a change, unlike those put in by loading, so
  // Cancel would ask before dropping them.
  EXPECT_TRUE(site.DataChanged());
}

TEST_F(SiteTest, MissingHeaderEntriesWarnAndUnreadableFilesAreLeftToTheCaller) {
  writeRaw(climate, "LATITUDE: 59.35 N\r\nlongitude: 18.07\r\n");
  Site& site = Site::Load();
  script().answerMessage(Dialogs::vbOK, "time meridian");
  // A missing entry is no failure: the user is warned, the box is emptied and the result is true.
  // False is kept for a file that cannot be read.
  EXPECT_TRUE(site.SetClimdata(*site.Timem));
  EXPECT_EQ(site.Timem->text(), "");
  EXPECT_EQ(script().shown().back().prompt,
            QString::fromStdString(" No entry for the time meridian was found in the climate data file " + climate));
  EXPECT_EQ(script().shown().back().title, "Latitude");
  script().answerMessage(Dialogs::vbOK, "Start date").answerMessage(Dialogs::vbOK, "End date");
  EXPECT_TRUE(site.SetDates());

  site.Climate->setText(QString::fromStdString(climate + ".gone"));
  // Puts something in the box so that the expectation below shows the failed read clearing it. No
  // answer is queued, as this failure must not open a dialog.
  site.Latitude->setText("1");
  EXPECT_FALSE(site.SetClimdata(*site.Latitude));
  EXPECT_EQ(site.Latitude->text(), "");
  EXPECT_FALSE(site.SetDates());
}

// The header is read line by line (LF, CR LF or a lone CR) up to the line
// each entry needs. A file far larger than a year of hourly records is
// refused unread, with a problem that names it; one of the largest size
// allowed is read.
TEST_F(SiteTest, ClimateFilesAreReadToTheirEntriesAndAHugeFileIsRefused) {
  const std::string header = "Place: Stockholm\rLATITUDE: 59.35 N\nlongitude:18.07 E\r\nTime meridian:   15 deg\r"
                             "1:st day: 2001.01.02\nLast day: 2001.12.31\r\n";
  struct Case {
    std::uintmax_t size;
    bool read;
  };
  // The sizes are the bare header, the limit itself, one byte above it and 50 GiB. The last is
  // shifted as uintmax_t because 50 << 30 does not fit a 32-bit int.
  for (const Case& c : {Case{header.size(), true}, Case{kLargestClimateFile, true},
                        Case{kLargestClimateFile + 1, false}, Case{std::uintmax_t{50} << 30, false}}) {
    SCOPED_TRACE(c.size);
    // Writing the header anew brings the file back to its short length before it is stretched to
    // the next size.
    writeRaw(climate, header);
    fs::resize_file(climate, c.size);  // the rest a hole of zero bytes
    Site& site = Site::Load();
    site.Climate->setText(QString::fromStdString(climate));
    EXPECT_EQ(site.SetClimdata(*site.Latitude), c.read);
    EXPECT_EQ(site.SetClimdata(*site.Timem), c.read);
    EXPECT_EQ(site.SetDates(), c.read);
    // On refusal the box ends up empty and does not keep the 59.3 loaded from SITE.INP, so no old
    // value can pass for one from this file.
    EXPECT_EQ(site.Latitude->text(), c.read ? "59.35" : "");
    EXPECT_EQ(site.Timem->text(), c.read ? "15" : "");
    EXPECT_EQ(site.LDDay->text(), c.read ? "31" : "");
    EXPECT_EQ(site.FDMonth->text(), c.read ? "01" : "");
    EXPECT_EQ(site.ClimateProblem(),
              c.read ? "" : climate + " holds " + std::to_string(c.size) +
                                " bytes, far more than a year of hourly records (a climate file holds at most " +
                                std::to_string(kLargestClimateFile) + " bytes)");
    // The reason is handed over through ClimateProblem alone, and showing it is left to the
    // caller.
    EXPECT_TRUE(script().shown().empty());
    Site::Unload();
  }
}

TEST_F(SiteTest, CancelAndEscAskOnlyAfterAChange) {
  // Esc is the key of the Cancel button and does what it does.
  const auto escape = [](Site& site) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&site, &key);
  };
  const auto button = [](Site& site) { site.Command2_Click(); };
  for (const auto& [how, cancel] : {std::pair<const char*, std::function<void(Site&)>>{"Cancel", button},
                                    {"Esc", escape}}) {
    SCOPED_TRACE(how);
    const std::size_t boxesBefore = script().shown().size();
    cancel(Site::Load());
    EXPECT_FALSE(Site::IsLoaded());
    EXPECT_EQ(script().shown().size(), boxesBefore) << "unchanged, nothing is asked";

    Site& site = Site::Load();
    // 100 is beyond the limit of 90, so answering Yes further down leads to a save that the check
    // refuses.
    site.Latitude->setText("100");
    script().answerMessage(Dialogs::vbCancel, "Do you want to save changes");
    cancel(site);
    EXPECT_TRUE(Site::IsLoaded()) << "Cancel in the question keeps the form and its edits";
    EXPECT_EQ(site.Latitude->text(), "100");
    // Yes needs two answers: one for the question and one for the check's message about the
    // latitude. As the save fails, the form must stay open and the file keep 59.3.
    script().answerMessage(Dialogs::vbYes, "Do you want to save changes").answerMessage(Dialogs::vbOK, "Latitude");
    cancel(site);
    EXPECT_TRUE(Site::IsLoaded());
    EXPECT_EQ(siteLine(1), "59.3");

    script().answerMessage(Dialogs::vbNo, "Do you want to save changes");
    cancel(site);
    EXPECT_FALSE(Site::IsLoaded());
    EXPECT_EQ(siteLine(1), "59.3");
    // Answers left over would mean that one of the expected questions did not appear.
    EXPECT_TRUE(script().allAnswered());
  }
}

// ---- The climate-file mover ------------------------------------------------------

TEST_F(SiteTest, MoverCopiesEveryListedFileAndReportsFailures) {
  TORVE1::SystemPath = (dir / "Corvane").string();
  const fs::path source = dir / "download";
  fs::create_directories(source);
  // Each file contains its own name, so reading a copy shows which source it came from. The three
  // spellings of the extension must all be listed, and notes.txt must not.
  for (const char* name : {"a.cli", "B.CLI", "c.Cli"}) writeRaw(source / name, name);
  writeRaw(source / "notes.txt", "x");

  MoveClimaticFiles& mover = MoveClimaticFiles::Load();
  mover.ShowFolder(source);
  EXPECT_EQ(mover.File1->count(), 3);
  // One answer is enough for three files because the first failure ends the run. The mover does
  // not create the missing target folder either.
  script().answerMessage(Dialogs::vbOK);  // the climate folder is missing: the first copy fails
  mover.Copy_Click();
  EXPECT_FALSE(fs::exists(dir / "Corvane"));
  EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);

  fs::create_directories(dir / "Corvane/Climate");
  // An older file of the same name in the target must be overwritten.
  writeRaw(dir / "Corvane/Climate/B.CLI", "old");
  script().answerMessage(Dialogs::vbOK);
  mover.Copy_Click();
  EXPECT_EQ(readRaw(dir / "Corvane/Climate/a.cli"), "a.cli");
  EXPECT_EQ(readRaw(dir / "Corvane/Climate/B.CLI"), "B.CLI");
  EXPECT_EQ(readRaw(dir / "Corvane/Climate/c.Cli"), "c.Cli");
  EXPECT_EQ(script().shown().back().style, Dialogs::vbInformation) << "the files moved, told as a success";
  EXPECT_FALSE(fs::exists(dir / "Corvane/Climate/notes.txt"));
  // The source is still there afterwards: the files are copied, not moved.
  EXPECT_EQ(readRaw(source / "a.cli"), "a.cli");

  // A folder without climate files: two warnings, nothing copied.
  mover.ShowFolder(dir / "case");
  script().answerMessage(Dialogs::vbOK).answerMessage(Dialogs::vbOK);
  mover.Copy_Click();
  // One failed copy, one success and the two warnings make four boxes in this test.
  EXPECT_EQ(script().shown().size(), 4u);
}

}  // namespace
