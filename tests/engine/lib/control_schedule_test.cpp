// The active control file Control.dat and the hourly control strategy.
#include "enginelib/control_schedule.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using enginelib::ControlInputs;
using enginelib::ControlSchedule;
using enginelib::EngineRun;
using testenv::writeRaw;
namespace fs = std::filesystem;

// One comma-separated schedule line of `fields` fields; the others empty.
std::string row(int fields, const std::map<int, std::string>& values = {}) {
  // Keys of `values` are field numbers counted from 1, as in the error messages. A line of n
  // fields has n - 1 commas: row(3, {{2, "x"}}) gives ",x,". A key above `fields` is silently
  // dropped.
  std::string line;
  for (int f = 1; f <= fields; ++f) {
    if (f > 1) line += ",";
    if (auto it = values.find(f); it != values.end()) line += it->second;
  }
  return line;
}
// Ten fields: the inclusion, then nine conditions, so condition k (from 0) stands in field k + 2.
std::string function(const std::map<int, std::string>& values = {}) { return row(10, values); }
// Same layout as a function line, plus field 11, the limit on the function rows.
std::string combination(const std::map<int, std::string>& values = {}) { return row(11, values); }

// The text of one function set as it goes into the file. The default months cover the whole year,
// and its rows are empty, so a test fills in just the rows it is about.
struct SetText {
  std::string name = "GroupA";
  std::string months = " 1,01-12";
  // [day type][row]
  std::array<std::array<std::string, 10>, 2> functions;
  std::array<std::array<std::string, 5>, 2> combinations;
  // The rows must hold their commas even when nothing is given: the reader counts fields, and a
  // default-constructed empty string would be refused as too short.
  SetText() {
    for (auto& d : functions) d.fill(function());
    for (auto& d : combinations) d.fill(combination());
  }
};

std::string dayNightBlock(const std::string& name, const std::string& hours, bool withName) {
  std::string text = "START DAYNIGHT," + name + "\r\n1\r\n";
  for (int m = 0; m < 12; ++m) text += hours + "\r\n";
  return text + (withName ? "END DAYNIGHT," + name : std::string("END DAYNIGHT")) + "\r\n";
}

// Nine pairs of criterion and comparison, where 1 is above, 0 is below and 2 is the hour interval.
// Pair k rules field k + 1 of a row: "1, 1" makes field 2 "G above", "2, 0" makes field 5 "Ti
// below" and "5, 2" makes field 10 the interval.
const char* const kCriteria =
    "START CRITERIA\r\n5\r\n1-G\r\n2-Ti\r\n3-To\r\n4-Q\r\n5-OnTime / Interval\r\n 9\r\n"
    "1, 1\r\n1, 0\r\n2, 1\r\n2, 0\r\n3, 1\r\n3, 0\r\n4, 1\r\n4, 0\r\n5, 2\r\nEND CRITERIA\r\n";

// A control file as the schedule editor writes it: two day/night tables
// (the first one counts), the criteria and one schedule.
std::string controlFile(const std::vector<SetText>& sets, const std::string& firstHours = "8,17") {
  // `firstHours` goes into the first table alone. The second keeps 10,20, so a reader that took
  // the wrong table would put hour 9 at night and fail the day type test.
  std::string text = dayNightBlock("Office", firstHours, false) + dayNightBlock("Late", "10,20", false) + kCriteria;
  text += "START SCHEDULE,Sched\r\n " + std::to_string(sets.size()) + "\r\n";
  for (const auto& set : sets) {
    text += set.name + "\r\n" + set.months + "\r\n";
    for (int d = 0; d < 2; ++d) {
      for (const auto& line : set.functions[d]) text += line + "\r\n";
      for (const auto& line : set.combinations[d]) text += line + "\r\n";
    }
  }
  return text + "END SCHEDULE,Sched\r\n";
}

// Builds a temporary tree with the case folder below PROJECT and the library folder beside
// PROJECT, which is where read_control looks for the file. No Control.dat exists until a test
// writes one.
class ControlScheduleTest : public ::testing::Test {
 protected:
  ControlScheduleTest()
      : caseFolder(tmp.path() / "Corvane" / "PROJECT" / "shade" / "base1"),
        libraryFolder(tmp.path() / "Corvane" / "ZIZOZAR"),
        run("Vak", {"/opt/VEDORA/vak", caseFolder.string() + "/"}) {
    fs::create_directories(caseFolder);
    fs::create_directories(libraryFolder);
  }

  void write(const std::string& text) { writeRaw(libraryFolder / "Control.dat", text); }
  // Writes the text and reads it back through `run`. An exception from a malformed file is not
  // caught here, so it fails the calling test.
  ControlSchedule load(const std::string& text) {
    write(text);
    ControlSchedule s;
    EXPECT_TRUE(enginelib::read_control(run, s));
    return s;
  }
  // Runs the action and hands back the text of the EngineStop it throws. Without a stop it records
  // a failure and returns an empty string; other exception types pass through.
  template <typename F>
  std::string stopMessage(F action) {
    try {
      action();
    } catch (const enginelib::EngineStop& s) {
      return s.message();
    }
    ADD_FAILURE() << "no stop";
    return {};
  }

  // The order of these members matters: they are initialised as declared, `caseFolder` and
  // `libraryFolder` from `tmp`, and `run` from `caseFolder`.
  testenv::TempDir tmp;
  fs::path caseFolder;
  fs::path libraryFolder;
  EngineRun run;
};

// The defaults are mild conditions at noon, so a test names the values up to the one it varies.
ControlInputs inputs(float g, float ti = 21.0f, float to = 10.0f, float q = 0.0f, float hour = 12.0f) {
  return ControlInputs{g, ti, to, q, hour};
}

// ------------------------------------------------------------ the file

TEST_F(ControlScheduleTest, FileBesideTheProjectsFolder) {
  EXPECT_EQ(enginelib::control_file_path(run), tmp.path() / "Corvane" / "ZIZOZAR" / "Control.dat");

  // "project" in another letter case still marks the folder; a name that
  // only holds the word does not.
  EngineRun lower("Vak", {"/opt/vak", (tmp.path() / "MyProjects" / "project" / "p" / "c").string() + "/"});
  // Two components contain the word here. "MyProjects" is passed over and "project" matches as a
  // whole name, so the library folder lies beside it, inside MyProjects.
  EXPECT_EQ(enginelib::control_file_path(lower), tmp.path() / "MyProjects" / "ZIZOZAR" / "Control.dat");
  EngineRun none("Vak", {"/opt/vak", (tmp.path() / "MyProjects" / "p" / "c").string() + "/"});
  // Without a marking folder there is no path at all, and read_control reports that as not found
  // rather than throwing.
  EXPECT_FALSE(enginelib::control_file_path(none));
  ControlSchedule s;
  EXPECT_FALSE(enginelib::read_control(none, s));
}

TEST_F(ControlScheduleTest, MissingFileIsNotFoundAndChangesNothing) {
  ControlSchedule s;
  // A marker value: if the failed read reset the schedule before looking for the file, the 7 would
  // be gone.
  s.monthSet.fill(7);
  EXPECT_FALSE(enginelib::read_control(run, s));
  EXPECT_EQ(s.monthSet[0], 7);
  // Looking for the file must not create an empty one, which a later run would then find and fail
  // on.
  EXPECT_FALSE(fs::exists(libraryFolder / "Control.dat"));
}

TEST_F(ControlScheduleTest, FileNameInAnotherCaseIsFound) {
  SetText a;
  writeRaw(libraryFolder / "CONTROL.DAT", controlFile({a}));
  ControlSchedule s;
  EXPECT_TRUE(enginelib::read_control(run, s));
  EXPECT_EQ(s.setCount, 1);
}

TEST_F(ControlScheduleTest, MonthIntervalsGiveEachMonthItsSet) {
  SetText a;
  // The leading number is the count of intervals that follow, here two. The set thus covers both
  // ends of the year and leaves months 5 to 9 to the second set.
  a.months = " 2,01-04,10-12";
  SetText b;
  b.name = "GroupB";
  b.months = " 1,05-09";
  const ControlSchedule s = load(controlFile({a, b}));
  // Index 0 is January, and the entries are set numbers counted from 1, which leaves 0 for a month
  // without a set.
  const std::array<int, 12> expected = {1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1};
  EXPECT_EQ(s.monthSet, expected);
  EXPECT_EQ(s.pairCount, 9);
  EXPECT_EQ(s.pairs[8].criterion, 5);
  EXPECT_EQ(s.pairs[8].comparison, 2);
}

TEST_F(ControlScheduleTest, FieldsAreStoredWithNotGivenForEmpty) {
  SetText a;
  // An hour interval is packed into one integer as 100 * first + last, so "08-17" in field 10
  // becomes 817 in conditions[8].
  a.functions[0][0] = function({{1, "1"}, {2, "200"}, {5, "-5"}, {10, "08-17"}});
  // Blanks around a number are accepted. This row is day type 2, combination 5, so it is found
  // again under the indices [1] and [4].
  a.combinations[1][4] = combination({{1, "1"}, {9, " 30 "}, {10, "07-09"}, {11, "3"}});
  const ControlSchedule s = load(controlFile({a}));
  const auto& f = s.sets[0][0].functions[0];
  EXPECT_EQ(f.inclusion, 1);
  EXPECT_EQ(f.conditions[0], 200);
  EXPECT_EQ(f.conditions[1], enginelib::kControlNotGiven);
  EXPECT_EQ(f.conditions[3], -5);
  EXPECT_EQ(f.conditions[8], 817);
  const auto& c = s.sets[0][1].combinations[4];
  EXPECT_EQ(c.conditions[7], 30);
  EXPECT_EQ(c.conditions[8], 709);
  EXPECT_EQ(c.limit, 3);
  EXPECT_EQ(s.sets[0][1].functions[9].inclusion, enginelib::kControlNotGiven);
}

TEST_F(ControlScheduleTest, LfLinesAndEndLinesWithNamesAreRead) {
  SetText a;
  // Hours 6,18 make the hours ending at 7 to 18 day time. The table index is the hour minus 1, so
  // entry 5 is still night and entry 6 is the first of the day.
  std::string text = controlFile({a}, "6,18");
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  const ControlSchedule s = load(lf);
  EXPECT_EQ(s.dayNight[0][6], 1);   // hour 7
  EXPECT_EQ(s.dayNight[0][5], 0);   // hour 6
  EXPECT_EQ(s.dayNight[0][17], 1);  // hour 18
}

// Malformed files end the run with a message naming the file and the line.
TEST_F(ControlScheduleTest, MalformedFilesAreInputErrors) {
  SetText good;
  const std::string base = controlFile({good});
  // Changes the first occurrence of `from`. The text has to be present: with find() returning
  // npos, replace() would throw std::out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = base;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  SetText badField;
  badField.functions[0][2] = function({{1, "1"}, {3, "2.5"}});
  SetText badInterval;
  badInterval.functions[0][0] = function({{1, "1"}, {10, "8-17"}});
  SetText shortLine;
  shortLine.combinations[0][0] = function();  // ten fields where eleven belong
  SetText badMonths;
  // Announces two intervals but gives one, so the count and the fields disagree.
  badMonths.months = " 2,01-03";

  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  // The last case keeps 29 characters from "GroupA" on: 8 for the name line, 10 for the months
  // line and 11 for one empty function line, line ends included. The file therefore stops after
  // the first of the ten function lines.
  const std::vector<Case> cases = {
      {"no schedule", replaced("START SCHEDULE", "START SCHEDUL"), "no line holding \"START SCHEDULE\""},
      {"no criteria", replaced("START CRITERIA", "CRITERIA"), "no line holding \"START CRITERIA\""},
      {"not whole", controlFile({badField}), "line 55: field 3 \"2.5\" is not a whole number"},
      {"interval", controlFile({badInterval}), "line 53: field 10 \"8-17\" is not an hour interval"},
      {"short line", controlFile({shortLine}), "line 63: 11 comma-separated fields expected, 10 found"},
      {"months", controlFile({badMonths}), "line 52: 2 month intervals expected, 1 found"},
      {"cut short", base.substr(0, base.find("GroupA") + 29), "ends before the function lines of set 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.text);
    ControlSchedule s;
    // Errors in the form of the file arrive as fortio::Error, while counts and ranges the tables
    // cannot hold stop the run with EngineStop, as CountsBeyondTheTablesStop checks.
    try {
      enginelib::read_control(run, s);
      ADD_FAILURE() << "no error";
    } catch (const fortio::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Control.dat"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.setCount, 0);  // the caller's data stay as they were
  }
}

// An hour interval is two hours from 0 to 24 in columns 1-2 and 4-5, the
// first not after the last; a further "-..." after them is not read (the
// schedule editor takes "8-17-20"), anything else after them is refused
// rather than cut to two columns.
TEST_F(ControlScheduleTest, HourIntervalsHoldTwoHoursOfTheDay) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> stored;  // nothing: refused
  };
  // "00-24" is stored as 0 * 100 + 24 = 24, and equal hours are allowed. Several refused texts
  // would pass if cut to two columns: "08-1720" would read as 08-17 and "08-2147483648" as 08-21.
  const Case cases[] = {
      {"08-17", 817},   {"00-24", 24},      {"24-24", 2424}, {"08:17", 817},       {"08-17-20", 817},
      {"08--1", {}},    {"99-99", {}},      {"08-25", {}},   {"-1-08", {}},        {"17-08", {}},
      {"08-", {}},      {"08-1", {}},       {"08-2147483648", {}}, {"08-1720", {}}, {"08-17x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetText a;
    a.functions[0][0] = function({{1, "1"}, {10, c.text}});
    write(controlFile({a}));
    ControlSchedule s;
    try {
      enginelib::read_control(run, s);
      // Reached when the reader accepted the text. The assertion must come before `*c.stored`,
      // because dereferencing an empty optional is undefined; on failure it leaves the whole test.
      ASSERT_TRUE(c.stored) << "taken as " << s.sets[0][0].functions[0].conditions[8];
      EXPECT_EQ(s.sets[0][0].functions[0].conditions[8], *c.stored);
    } catch (const fortio::Error& e) {
      EXPECT_FALSE(c.stored) << e.what();
      const std::string m = e.what();
      EXPECT_NE(m.find("Control.dat, line 53: field 10 \"" + std::string(c.text) + "\" is not an hour interval"),
                std::string::npos)
          << m;
      EXPECT_NE(m.find("from 0 to 24, the first not after the last"), std::string::npos) << m;
    }
  }
}

TEST_F(ControlScheduleTest, CountsBeyondTheTablesStop) {
  SetText a;
  const std::string base = controlFile({a});
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = base;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    std::string message;
  };
  SetText month13;
  month13.months = " 1,11-13";
  // The first two cases change a count and leave the lines below it as they were, so the count has
  // to be checked before the entries are read. The hours case alters January of the first table;
  // one bad month is enough.
  const std::vector<Case> cases = {
      {replaced("Sched\r\n 1\r\n", "Sched\r\n 13\r\n"), "13 function sets, at most 12 allowed"},
      {replaced(" 9\r\n", " 8\r\n"), "8 condition pairs, must be 9 to 12"},
      {replaced("8,17", "8,25"), "day-time hours 8,25 must lie within 0..24"},
      {controlFile({month13}), "months must be 1 to 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    write(c.text);
    ControlSchedule s;
    const std::string message = stopMessage([&] { enginelib::read_control(run, s); });
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_NE(message.find("read_control"), std::string::npos) << message;
  }
}

// ------------------------------------------------------------ the strategy

TEST_F(ControlScheduleTest, DayTypeFollowsTheDayNightTableAndTheWeekend) {
  SetText a;
  // An included row without conditions holds whatever the inputs are. Day type 2 has no included
  // row, so the result shows directly which day type was chosen.
  a.functions[0][0] = function({{1, "1"}});  // day type 1 always down
  ControlSchedule s = load(controlFile({a}));
  struct Case {
    int weekday;
    int hour;
    int dayType;
  };
  // June, day time 8,17: the hours ending at 9 to 17 are day time.
  const std::vector<Case> cases = {{3, 8, 2}, {3, 9, 1}, {3, 17, 1}, {3, 18, 2}, {3, 1, 2},
                                   {5, 12, 1}, {6, 12, 2}, {7, 9, 2}, {6, 17, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "weekday " << c.weekday << " hour " << c.hour);
    // The call also records its choices in `s.last`, which is why the schedule cannot be const
    // here.
    const bool down = enginelib::control_strategy(s, 6, c.weekday, c.hour, inputs(0.0f));
    EXPECT_EQ(s.last.dayType, c.dayType);
    EXPECT_EQ(down, c.dayType == 1);
  }
}

// Each condition column compares its criterion's value; equal values hold
// neither above nor below, and the interval excludes its first hour.
TEST_F(ControlScheduleTest, ConditionColumns) {
  struct Case {
    int field;
    const char* setValue;
    ControlInputs in;
    bool down;
  };
  // The quotient 1.0e7 is what strategy_inputs supplies when indoor and outdoor temperature are
  // equal. It must not count as below 10.
  const std::vector<Case> cases = {
      {2, "200", inputs(201.0f), true},  {2, "200", inputs(200.0f), false}, {2, "200", inputs(150.0f), false},
      {3, "200", inputs(199.0f), true},  {3, "200", inputs(200.0f), false},
      {4, "24", inputs(0, 25.0f), true}, {4, "24", inputs(0, 24.0f), false},
      {5, "20", inputs(0, 19.5f), true}, {5, "20", inputs(0, 20.0f), false},
      {6, "-5", inputs(0, 21, -4.0f), true}, {6, "-5", inputs(0, 21, -6.0f), false},
      {7, "-5", inputs(0, 21, -6.0f), true}, {7, "-5", inputs(0, 21, -5.0f), false},
      {8, "10", inputs(0, 21, 10, 11.0f), true}, {8, "10", inputs(0, 21, 10, 10.0f), false},
      {9, "10", inputs(0, 21, 10, 9.0f), true}, {9, "10", inputs(0, 21, 10, 1.0e7f), false},
      {10, "08-17", inputs(0, 21, 10, 0, 8.0f), false}, {10, "08-17", inputs(0, 21, 10, 0, 9.0f), true},
      {10, "08-17", inputs(0, 21, 10, 0, 17.0f), true}, {10, "08-17", inputs(0, 21, 10, 0, 18.0f), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.field << " = " << c.setValue << ", G " << c.in.irradianceWm2
                                    << " Ti " << c.in.indoorC << " To " << c.in.outdoorC << " Q " << c.in.quotient
                                    << " hour " << c.in.hour);
    SetText a;
    a.functions[1][3] = function({{1, "1"}, {c.field, c.setValue}});  // day type 2, function 4
    ControlSchedule s = load(controlFile({a}));
    // Weekday 6 selects day type 2, where the row stands. The hour 12 passed here serves the day
    // type, whereas the interval in field 10 is compared with the hour inside `c.in`.
    EXPECT_EQ(enginelib::control_strategy(s, 1, 6, 12, c.in), c.down);
    EXPECT_EQ(s.last.functionFlags[3], c.down);
  }
}

TEST_F(ControlScheduleTest, InclusionDecidesWhetherARowCounts) {
  struct Case {
    const char* inclusion;
    bool down;
  };
  // Being positive is not enough to include a row: 1 and 2 do, but 10000000 does not, and neither
  // do 0, an empty field or a negative number.
  const std::vector<Case> cases = {{"1", true}, {"2", true}, {"0", false}, {"", false}, {"-1", false},
                                   {"10000000", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inclusion);
    SetText a;
    a.functions[1][0] = function({{1, c.inclusion}});  // no conditions
    ControlSchedule s = load(controlFile({a}));
    EXPECT_EQ(enginelib::control_strategy(s, 3, 7, 3, inputs(0.0f)), c.down);
  }
}

TEST_F(ControlScheduleTest, CombinationRowsLimitTheFunctionRows) {
  struct Case {
    const char* what;
    bool row1;
    bool row2;
    const char* limit;
    bool combinationHolds;
    bool down;
  };
  // When a combination row holds, function rows numbered below its limit still count: limit 2
  // leaves row 1, limit 3 leaves rows 1 and 2, and limit 1 leaves none. An empty limit, or a
  // combination that does not hold, restricts nothing.
  const std::vector<Case> cases = {
      {"no limit", true, true, "2", false, true},
      {"limit 2, row 1 true", true, true, "2", true, true},
      {"limit 2, only row 2 true", false, true, "2", true, false},
      {"limit 3, only row 2 true", false, true, "3", true, true},
      {"limit 1", true, true, "1", true, false},
      {"empty limit", false, true, "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetText a;
    // Row 1 holds only when G is above 100; row 2 always.
    a.functions[0][0] = function({{1, "1"}, {2, c.row1 ? "100" : "900"}});
    if (c.row2) a.functions[0][1] = function({{1, "1"}});
    // Field 4 is "Ti above". With 21 degrees indoors, 10 holds and 90 does not.
    a.combinations[0][2] = combination({{1, "1"}, {4, c.combinationHolds ? "10" : "90"}, {11, c.limit}});
    ControlSchedule s = load(controlFile({a}));
    EXPECT_EQ(enginelib::control_strategy(s, 4, 1, 12, inputs(500.0f, 21.0f)), c.down);
    EXPECT_EQ(s.last.combinationFlags[2], c.combinationHolds);
    // This flag belongs to combination row 5. The row used here is row 3, so the flag stays false
    // even when that row holds.
    EXPECT_FALSE(s.last.lastCombinationFlag);
  }
}

TEST_F(ControlScheduleTest, MonthWithoutSetIsNeverDown) {
  SetText a;
  a.months = " 1,01-03";
  // Unconditional rows in both day types, so that a false result in April can come from nothing
  // but the missing set.
  a.functions[0][0] = function({{1, "1"}});
  a.functions[1][0] = function({{1, "1"}});
  ControlSchedule s = load(controlFile({a}));
  EXPECT_TRUE(enginelib::control_strategy(s, 3, 1, 12, inputs(0.0f)));
  EXPECT_FALSE(enginelib::control_strategy(s, 4, 1, 12, inputs(0.0f)));
  EXPECT_EQ(s.last.set, 0);
  // The row flags rely on the set kept from the last evaluation; with set 0 there is no row to
  // look up and the answer is false.
  EXPECT_FALSE(enginelib::control_row_flag(s, 1, 1, inputs(0.0f)));
}

TEST_F(ControlScheduleTest, RowFlagsOfTheLastEvaluation) {
  SetText a;
  a.functions[0][1] = function({{1, "1"}, {2, "100"}});
  // Limit 11 lies past the ten function rows, so this combination holds without shutting out a
  // row.
  a.combinations[0][4] = combination({{1, "1"}, {11, "11"}});
  ControlSchedule s = load(controlFile({a}));
  // Called for the set and day type it leaves in `s.last`. The row flags below take those from
  // there but compare with the inputs they are given: row 2 fails at G 50 and holds at 150.
  enginelib::control_strategy(s, 6, 2, 12, inputs(50.0f));  // day type 1
  EXPECT_TRUE(enginelib::control_row_flag(s, 1, 2, inputs(150.0f)));
  EXPECT_FALSE(enginelib::control_row_flag(s, 1, 2, inputs(50.0f)));
  EXPECT_FALSE(enginelib::control_row_flag(s, 1, 1, inputs(150.0f)));
  EXPECT_TRUE(enginelib::control_row_flag(s, 2, 5, inputs(0.0f)));
  EXPECT_FALSE(enginelib::control_row_flag(s, 2, 6, inputs(0.0f)));
  EXPECT_TRUE(enginelib::control_row_flag(s, 3, 0, inputs(0.0f)));  // the kept flag of combination row 5
  enginelib::control_strategy(s, 6, 6, 12, inputs(50.0f));          // day type 2: nothing included
  EXPECT_FALSE(enginelib::control_row_flag(s, 1, 2, inputs(150.0f)));
}

TEST(ControlStrategyInputs, FromEngineUnits) {
  const std::vector<float> windows = {10.0f, 20.0f};  // BTU/(h ft2)
  // The window values are summed before conversion: 30 * 3.15469 gives about 94.64 W/m2. The
  // quotient divides this by the 10 degrees between indoors and outdoors, giving about 9.46.
  const ControlInputs in = enginelib::strategy_inputs(14, windows, 68.0f, 50.0f);
  EXPECT_FLOAT_EQ(in.irradianceWm2, 30.0f * 3.15469f);
  EXPECT_FLOAT_EQ(in.indoorC, 20.0f);  // 68 F
  EXPECT_FLOAT_EQ(in.outdoorC, 10.0f);  // 50 F
  EXPECT_FLOAT_EQ(in.quotient, 30.0f * 3.15469f / 10.0f);
  EXPECT_EQ(in.hour, 14.0f);
  // Equal temperatures would divide by zero, so the quotient becomes the fixed large value 1.0e7.
  const ControlInputs same = enginelib::strategy_inputs(1, windows, 68.0f, 68.0f);
  EXPECT_EQ(same.quotient, 1.0e7f);
}

TEST(ControlCondition, ComparisonCodes) {
  struct Case {
    int code;
    int setValue;
    float value;
    bool holds;
  };
  // Code 2 unpacks 817 into 8 and 17 and holds for 8 < value <= 17. 2200 unpacks into 22 and 0,
  // and 23 is refused because an interval does not run on past midnight. The unknown codes 3 and
  // -1 do not hold.
  const std::vector<Case> cases = {{1, 5, 5.5f, true},    {1, 5, 5.0f, false},   {0, 5, 4.5f, true},
                                   {0, 5, 5.0f, false},   {2, 817, 8.0f, false}, {2, 817, 8.5f, true},
                                   {2, 817, 17.0f, true}, {2, 817, 17.5f, false}, {2, 2200, 23.0f, false},
                                   {3, 5, 100.0f, false}, {-1, 5, -100.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.setValue << " " << c.value);
    EXPECT_EQ(enginelib::condition_holds(c.code, c.setValue, c.value), c.holds);
  }
}

}  // namespace
