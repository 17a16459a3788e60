// Control.dat: what the schedule editor's checks and the day and night form
// accept is written by the control switch and read back equal by the
// engines' reader (enginelib::read_control); what the engines would refuse
// or read otherwise is refused by the check first, with the field's range
// in the message, and no control file is written.
#include "../gui/climate/controls_fixture.h"

#include "climate/controlschedule.h"
#include "climate/daynight.h"
#include "climate/schedulescontrol.h"
#include "enginelib/control_schedule.h"
#include "enginelib/run.h"
#include "foundation/flexgrid.h"
#include "foundation/helpers.h"

#include <QComboBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using controltest::ControlsTest;

// Each case goes the whole way: values are put where the editor or the day and night form would
// hold them, the production code checks and writes the control file, and the engines' own reader
// gives back numbers to compare. A change of format on one side alone therefore fails here.
class ControlFileContract : public ControlsTest {
 protected:
  // The base fixture comes first, then the global Controls state is overwritten with one schedule
  // "Contract", its set "Year" and day and night table 2, "Office", whose hours start empty. The
  // tests name these entries by string, so the names here and in switchOn and engineRead's callers
  // must stay equal.
  void SetUp() override {
    ControlsTest::SetUp();
    Controls::Schedule& s = Controls::Library.schedule(1);
    s.name = "Contract";
    s.set(1).name = "Year";
    Controls::Library.scheduleCount = 1;
    Controls::Library.table(2) = {"Office", "1", {}};
    Controls::CurrentSchedule = "Contract";
    Controls::CurrentSet = "Year";
    Controls::EditState = 0;
  }
  // The form is unloaded and its deferred deletion carried out before the base fixture is torn
  // down, so no form outlives the state it was loaded on.
  void TearDown() override {
    DayTuimeNightTime::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ControlsTest::TearDown();
  }

  // The editor's shown set: the whole year, one valid function in each
  // function grid, and the cells of the case.
  static Controls::ShownSet shownSet() {
    // The grids are indexed by day type, row and function, counted from 1. Row 2 is the first
    // condition, so the 200 in g[1][2][1] comes back as sets[0][0].functions[0].conditions[0].
    Controls::ShownSet s;
    s.monthly = {"01-12"};
    s.g[1][2][1] = s.g[2][2][1] = "200";
    s.g[1][11][1] = "X";
    return s;
  }

  // The control switch of the editor with its own checks on `shown`: true
  // when the checks passed; a refusing check's report in `report`.
  bool switchOn(const Controls::ShownSet& shown, QString& report) {
    Controls::EditorView view;
    view.selectedSchedule = "Contract";
    view.shownSet = [shown] { return shown; };
    bool passed = true;
    // The switch decides when and with which mode to call this check. Reports are appended and
    // passed is never set back to true, so one refusal among several calls is enough to fail the
    // whole switch.
    view.checkSchedule = [&](int mode) {
      const QString r = Controls::ScheduleReport({"Contract", "Year", "01-12", shown}, mode);
      if (!r.isEmpty()) {
        report += r;
        passed = false;
      }
      return r.isEmpty();
    };
    Controls::ControlOnOff_Click(view);
    return passed;
  }

  // The engines' reader on the control file of the case's root folder.
  std::optional<enginelib::ControlSchedule> engineRead(std::string& error) const {
    // The reader can fail in two ways, and both end in nothing with error filled: false means
    // there is no file to read, an exception means that the file was refused, and its text is kept
    // for the test's failure message.
    enginelib::EngineRun run("Vak", {"/opt/VEDORA/vak", work.string() + "/"});
    enginelib::ControlSchedule s;
    try {
      if (enginelib::read_control(run, s)) return s;
      error = "no control file";
    } catch (const std::exception& e) {
      error = e.what();
    }
    return std::nullopt;
  }
};

// One cell of the function grids: its grid (0 G, 1 G1), row, and how the
// engines hold it.
struct Cell {
  const char* kind;
  int grid;
  // The row as the grid counts it. Row r is conditions[r - 2] on the engines' side, so row 3 is
  // conditions[1]; row 11 of the second grid is the exception and is held in limit.
  int row;
};

TEST_F(ControlFileContract, GridCellsAreReadBackAsTheCheckAcceptsThem) {
  const Cell threshold{"set value", 0, 3};  // G<Gset of function 2, day type 2
  const Cell interval{"hour interval", 0, 10};
  const Cell secondValue{"second-grid value", 1, 5};  // Ti<Tset of column 1
  const Cell number{"G1 number", 1, 11};
  struct Case {
    Cell cell;
    const char* text;
    std::optional<std::int32_t> read;  // what the engines hold; nothing: refused
    const char* range;                 // the range the refusal names
  };
  // These words must match the check's message, as the refused cases look for them in the report.
  const char* const wholeRange = "a whole number from -9999999 to 9999999";
  const char* const hoursRange = "two hours from 0 to 24 joined by \"-\", the first not after the last";
  // An hour interval is held as one number, 100 times the first hour plus the last: "8-17" gives
  // 817, "0-24" gives 24 and " 8 - 9 " gives 809. Leading zeros and a plus sign do not survive, so
  // "007" is held as 7.
  const Case cases[] = {
      {threshold, "0", 0, ""},
      {threshold, "-5", -5, ""},
      {threshold, "+7", 7, ""},
      {threshold, "9999999", 9999999, ""},
      {threshold, "-9999999", -9999999, ""},
      {threshold, "10000000", std::nullopt, wholeRange},
      {threshold, "-", std::nullopt, wholeRange},
      {threshold, "5-", std::nullopt, wholeRange},
      {threshold, "--5", std::nullopt, wholeRange},
      {threshold, "5.", std::nullopt, wholeRange},
      {threshold, "1e3", std::nullopt, wholeRange},
      {secondValue, "-40", -40, ""},
      {secondValue, "-", std::nullopt, wholeRange},
      {interval, "8-17", 817, ""},
      {interval, "0-24", 24, ""},
      {interval, "24-24", 2424, ""},
      {interval, " 8 - 9 ", 809, ""},
      {interval, "8-17-20", 817, ""},
      {interval, "17-8", std::nullopt, hoursRange},
      {interval, "20-25", std::nullopt, hoursRange},
      {interval, "100-200", std::nullopt, hoursRange},
      {interval, "3-5-20", std::nullopt, hoursRange},
      {interval, "8-1720", std::nullopt, hoursRange},
      {interval, "-8", std::nullopt, hoursRange},
      {number, "1", 1, ""},
      {number, "10", 10, ""},
      {number, "007", 7, ""},
      {number, "0", std::nullopt, "1 to 10"},
      {number, "11", std::nullopt, "1 to 10"},
      {number, "5.5", std::nullopt, "1 to 10"},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.cell.kind) + " \"" + c.text + "\"";
    // Without this the file of the previous accepted case would still be there, and the check that
    // a refusal writes nothing would fail.
    fs::remove(controlFile());
    Controls::ShownSet shown = shownSet();
    // The cell under test lies in day type 2, function 2 of the first grid, or in column 1 of the
    // second, away from the 200 that is compared at the end.
    if (c.cell.grid == 0) shown.g[2][c.cell.row][2] = c.text;
    else shown.g1[1][c.cell.row][1] = c.text;
    QString report;
    const bool passed = switchOn(shown, report);
    ASSERT_EQ(passed, c.read.has_value()) << where << ": " << report.toStdString();
    if (!c.read) {
      EXPECT_TRUE(report.contains(QString::fromUtf8(c.range))) << where << ": " << report.toStdString();
      EXPECT_FALSE(fs::exists(controlFile())) << where << ": nothing written";
      continue;
    }
    ASSERT_TRUE(fs::exists(controlFile())) << where;
    std::string error;
    const auto s = engineRead(error);
    ASSERT_TRUE(s) << where << ": " << error;
    std::int32_t held = 0;
    if (c.cell.grid == 0) {
      held = s->sets[0][1].functions[1].conditions[static_cast<std::size_t>(c.cell.row - 2)];
    } else {
      const auto& column = s->sets[0][0].combinations[0];
      held = c.cell.row == 11 ? column.limit : column.conditions[static_cast<std::size_t>(c.cell.row - 2)];
    }
    EXPECT_EQ(held, *c.read) << where;
    EXPECT_EQ(s->sets[0][0].functions[0].conditions[0], 200) << where << ": the rest of the set as shown";
  }
}

TEST_F(ControlFileContract, DayAndNightHoursAreReadBackAsTheFormAcceptsThem) {
  struct Case {
    const char* first;
    const char* last;
    bool accepted;
  };
  const Case cases[] = {{"1", "24", true},   {"8", "17", true},  {"08", "017", true}, {"24", "24", true},
                        {"1", "1", true},    {"0", "17", false}, {"8", "25", false},  {"", "17", false},
                        {"8", "", false},    {"17", "8", false}, {"7", "78", false},  {"099", "10", false}};
  constexpr int kMonth = 5;
  for (const Case& c : cases) {
    const std::string where = std::string(c.first) + " to " + c.last;
    fs::remove(controlFile());
    // The accepted cases store their hours in this table. Emptying it lets a refused case expect
    // an empty month 5 instead of the hours left by the case before.
    Controls::Library.table(2).hours = {};
    DayTuimeNightTime& form = DayTuimeNightTime::Load();
    ASSERT_EQ(Controls::CurrentDayNightName, "Office") << "the activated table is shown";
    // Grid row kMonth + 1 holds the month, with its first hour in column 1 and its last in column
    // 2.
    form.DT->setTextMatrix(kMonth + 1, 1, QString::fromLatin1(c.first));
    form.DT->setTextMatrix(kMonth + 1, 2, QString::fromLatin1(c.last));
    // The answer is queued before OK is pressed, because the message comes up inside Ok_Click.
    if (!c.accepted) script().answerMessage(Dialogs::vbOK, QStringLiteral("%1 %2").arg(text(198)).arg(kMonth));
    form.Ok_Click();
    if (!c.accepted) {
      ASSERT_TRUE(DayTuimeNightTime::IsLoaded()) << where;
      EXPECT_TRUE(script().shown().back().prompt.startsWith(text(616))) << where;
      EXPECT_TRUE(text(616).contains(QStringLiteral("1 to 24")));
      EXPECT_EQ(Controls::Library.table(2).hours[kMonth][1], "") << where << ": the month is not stored";
      // A refusal leaves the form open, so it is closed here and its deletion carried out before
      // the next case loads it.
      DayTuimeNightTime::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      continue;
    }
    ASSERT_FALSE(DayTuimeNightTime::IsLoaded()) << where;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool ok = false;
    // The file is written directly, without the editor's switch, so only the form's own check
    // stands before the reader.
    Controls::WriteControlFile("Contract", ok);
    ASSERT_TRUE(ok) << where;
    std::string error;
    const auto s = engineRead(error);
    ASSERT_TRUE(s) << where << ": " << error;
    const auto first = TORVE1::DigitsValue(c.first);
    const auto last = TORVE1::DigitsValue(c.last);
    // Hour h runs from h - 1 to h, so the first hour itself is not counted: 8 to 17 sets hours 9
    // to 17, nine in all, and equal ends such as 24 to 24 set none. January is not typed in and
    // must read as 8 to 17.
    for (int h = 1; h <= 24; ++h) {
      EXPECT_EQ(s->dayNight[kMonth - 1][static_cast<std::size_t>(h - 1)], *first < h && h <= *last ? 1 : 0)
          << where << ", hour " << h;
      EXPECT_EQ(s->dayNight[0][static_cast<std::size_t>(h - 1)], h > 8 && h <= 17 ? 1 : 0) << "January as shown";
    }
  }
}

TEST_F(ControlFileContract, AStoredTableTheFormWouldRefuseWritesNoControlFile) {
  // A 78 typed into Office and left there by a switch to Default and Cancel.
  DayTuimeNightTime& form = DayTuimeNightTime::Load();
  // Row 3, column 2 is the last hour of month 2, found again below as hours[2][2].
  form.DT->setTextMatrix(3, 2, QStringLiteral("78"));
  form.DNCombo->setCurrentIndex(form.DNCombo->findText(QStringLiteral("Default")));
  form.CAncel_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Controls::Library.table(2).hours[2][2], "78");
  QString report;
  script().answerMessage(Dialogs::vbOK, QStringLiteral("day and night table \"Office\", month 2: the last hour \"78\" is "
                                                       "not a whole number from 1 to 24"));
  // The shown set is the valid one, so it is the stored table that brings the refusal. It is told
  // in a message box, not through report, and that is why the prompt is examined.
  switchOn(shownSet(), report);
  EXPECT_TRUE(script().shown().back().prompt.startsWith(text(616)));
  EXPECT_FALSE(fs::exists(controlFile()));
}

}  // namespace
