// The control-schedule model, its library file and the active control file
// Control.dat, read back by the engines' own reader.
#include "climate/controlschedule.h"

#include "enginelib/control_schedule.h"
#include "enginelib/run.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using Controls::ScheduleLibrary;

namespace {

// A fresh model as a load of a file with lines leaves it.
ScheduleLibrary freshLibrary() {
  // The true passed to the reset stands for a file that holds lines. CommentsOnlyReadsAsEmpty
  // shows the other case, where the day and night count is left as it was.
  ScheduleLibrary lib;
  Controls::ResetLibrary(lib, true);
  return lib;
}

// Copies count elements starting at from, counted from 0: slice(lines, 7, 15) gives elements 7 to
// 21. Nothing checks the range, so from + count must not exceed lines.size(); going past the end
// is undefined behaviour and not a failed expectation.
std::vector<std::string> slice(const std::vector<std::string>& lines, std::size_t from, std::size_t count) {
  return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// The engines' reader on control-file lines, from the ZIZOZAR folder beside
// the projects: the schedule read, or the reader's message.
struct EngineRead {
  // Holds a usable schedule only when error is empty, so a test asserts on error before it looks
  // here.
  enginelib::ControlSchedule schedule;
  std::string error;
};
// Lays out a small project tree in a temporary folder, writes the lines as Control.dat and lets
// the engines' reader find the file by itself. Each kind of failure ends as text in error, so a
// caller can compare it with "" and see the reason in the test output.
EngineRead engineRead(const std::vector<std::string>& lines) {
  testenv::TempDir tmp;
  // The run is given only this case folder, three levels below Corvane, and the control file lies
  // in a sibling of PROJECT. The depth therefore matters: with a level more or less the reader
  // would look for ZIZOZAR in another place.
  const fs::path caseFolder = tmp / "Corvane" / "PROJECT" / "shade" / "temporar";
  fs::create_directories(caseFolder);
  fs::create_directories(tmp / "Corvane" / "ZIZOZAR");
  EngineRead read;
  // A failed write gets its own text, so that trouble with the disk is not mistaken for a file the
  // reader refused.
  if (!platform::writeFileAtomic(tmp / "Corvane" / "ZIZOZAR" / "Control.dat", platform::joinLinesCrlf(lines))) {
    read.error = "not written";
    return read;
  }
  enginelib::EngineRun run("Vak", {"/opt/VEDORA/vak", caseFolder.string() + "/"});
  try {
    // The reader has two ways to fail: it returns false when there is no control file, and it
    // throws when it refuses the content. Both are turned into text here, so that no exception
    // leaves the helper.
    if (!enginelib::read_control(run, read.schedule)) read.error = "no control file";
  } catch (const std::exception& e) {
    read.error = e.what();
  }
  return read;
}

// Nine commas separate ten empty fields: the inclusion flag and nine conditions. It is the line of
// a function with nothing filled in.
std::string emptyFunction() { return ",,,,,,,,,"; }
// One comma more than an empty function, because a combination column carries its G1 number as an
// eleventh field.
std::string emptyColumn() { return ",,,,,,,,,,"; }

// The schedule "Sched" of the golden file: set slot 1 "Winter" (January to
// March and October to December), slot 2 freed by a deletion (its old
// values stay behind), slot 3 "Summer" (April to September).
ScheduleLibrary goldenLibrary() {
  ScheduleLibrary lib = freshLibrary();
  // User tables start at slot 2, since slot 1 belongs to the built-in Default table.
  Controls::DayNightTable& office = lib.table(2);
  office.name = "Office";
  office.active = "1";
  // Element 0 is unused in each of these arrays. Element 1 is the first hour and element 2 the
  // last, so this is day time from 7 to 18.
  for (int mo = 1; mo <= 12; ++mo) office.hours[mo] = {"", "7", "18"};
  // June differs from the other months so that a shift by a month shows up in the written lines
  // and in what the engines read.
  office.hours[6] = {"", "6", "20"};
  lib.table(3) = {"Late", "0", {}};
  for (int mo = 1; mo <= 12; ++mo) lib.table(3).hours[mo] = {"", "10", "22"};
  // The count includes the built-in table in slot 1: Default, Office and Late make 3.
  lib.dayNightCount = 3;

  // Another schedule stands in front of "Sched", so a writer that took the first schedule and not
  // the named one would fail the control-file tests.
  lib.schedule(1).name = "Other";
  lib.schedule(1).set(1).name = "All";
  Controls::Schedule& s = lib.schedule(2);
  s.name = "Sched";
  Controls::ScheduleSet& winter = s.set(1);
  winter.name = "Winter";
  winter.intervalCount = 2;
  winter.intervals[1] = "01-03";
  winter.intervals[2] = "10-12";
  // The index is the field position in the file line plus one: element 1 is the inclusion flag,
  // element 2 the G limit and element 10 the hour interval. This one becomes "1,300,,,,,,,,08-17".
  winter.dayTypes[1].g[1] = {"", "1", "300", "", "", "", "", "", "", "", "08-17"};
  winter.dayTypes[2].g[1] = {"", "1", "", "", "", "", "", "-5", "", "", ""};  // To < -5
  // The slot has values but no name, and the name alone decides whether a set is written. If these
  // values got into a file, April to September would be claimed by two sets.
  Controls::ScheduleSet& freed = s.set(2);
  freed.intervalCount = 1;
  freed.intervals[1] = "04-09";
  freed.dayTypes[1].g[1][1] = "1";
  Controls::ScheduleSet& summer = s.set(3);
  summer.name = "Summer";
  summer.intervalCount = 1;
  summer.intervals[1] = "04-09";
  summer.dayTypes[1].g[2] = {"", "1", "", "", "24", "", "", "", "", "", ""};  // Ti > 24
  summer.dayTypes[1].g[3] = {"", "1", "150", "", "", "", "", "", "", "", ""};
  // A combination column has the same layout as a function plus element 11, the G1 number. Here
  // element 3 holds the Ti limit 400, element 10 the hours 09-16 and element 11 the number 3.
  summer.dayTypes[1].g1[1] = {"", "1", "", "400", "", "", "", "", "", "", "09-16", "3"};
  // Counts the freed slot too. Writing either file brings it down to 2, the number of named sets,
  // and the tests check that.
  s.setCount = 3;
  lib.scheduleCount = 2;
  return lib;
}

// ---- Hour ranges and lookups ---------------------------------------------------

TEST(PadHourRange, MakesTypedHourRangesFitTwoColumnsEach) {
  // Padding happens only where there is a hyphen, and only around the first one: "1-2-3" becomes
  // "01-2-3", while "12", " 12 " and "150" stay as typed, blanks included. A side with no digit
  // stays empty, so "-5" gives "-05" and "-" stays "-".
  const struct {
    const char* typed;
    const char* stored;
  } rows[] = {
      {"8-17", "08-17"}, {" 8 - 9 ", "08-09"}, {"10-5", "10-05"}, {"-5", "-05"},
      {"1-2-3", "01-2-3"}, {"12", "12"},      {" 12 ", " 12 "},  {"", ""},
      {"08-17", "08-17"}, {"-", "-"},         {"150", "150"},    {"5-9", "05-09"},
  };
  for (const auto& r : rows) {
    // The explicit string_view picks the overload that returns the padded text. The std::string
    // overload used below changes its argument in place, and both have to give the same result.
    EXPECT_EQ(Controls::PadHourRange(std::string_view(r.typed)), r.stored) << "\"" << r.typed << "\"";
    std::string inPlace = r.typed;
    Controls::PadHourRange(inPlace);
    EXPECT_EQ(inPlace, r.stored);
  }
}

// The lookup also allocates: a name that is not there is trimmed and written into the first
// unnamed slot. So found tells whether a usable slot came back, not whether the name existed
// before, and the calls below build on the slots taken by earlier ones.
TEST(ScheduleIndex, FindsTheTrimmedNameExactlyAndAllocatesTheFirstFreeSlot) {
  ScheduleLibrary lib = freshLibrary();
  bool found = false;
  // The library is empty, yet found becomes true, because "Office" has just been given slot 1.
  EXPECT_EQ(Controls::ScheduleIndex(lib, "Office", found), 1);
  EXPECT_TRUE(found);
  EXPECT_EQ(lib.schedule(1).name, "Office");
  EXPECT_EQ(Controls::ScheduleIndex(lib, "Office ", found), 1) << "a trailing blank finds the slot";
  EXPECT_EQ(Controls::ScheduleIndex(lib, "OFFICE", found), 2) << "letter case counts";
  EXPECT_EQ(Controls::ScheduleIndex(lib, "  Home", found), 3);
  EXPECT_EQ(lib.schedule(3).name, "Home");

  // Two slots with the same name: the higher one; a freed slot in the
  // middle is the first reused.
  lib.schedule(5).name = "Office";
  // Slots 1 and 5 are both called "Office" now, and the higher one wins. Slots 4 and 6 to 20 are
  // still free, so this result is a match and not an allocation.
  EXPECT_EQ(Controls::ScheduleIndex(lib, "Office", found), 5);
  lib.schedule(2).name.clear();
  EXPECT_EQ(Controls::ScheduleIndex(lib, "New", found), 2);

  // All 20 slots in use: no slot is taken over.
  for (int s = 1; s <= Controls::kMaxSchedules; ++s) lib.schedule(s).name = "S" + std::to_string(s);
  EXPECT_EQ(Controls::ScheduleIndex(lib, "S20", found), 20);
  EXPECT_TRUE(found);
  // With no match and no free slot the result is 0 and found is false. Index 0 is also what the
  // slot accessors treat as outside the model, so a caller that goes on with it does not overwrite
  // a real schedule.
  EXPECT_EQ(Controls::ScheduleIndex(lib, "Twentyfirst", found), 0);
  EXPECT_FALSE(found);
  for (int s = 1; s <= Controls::kMaxSchedules; ++s) EXPECT_EQ(lib.schedule(s).name, "S" + std::to_string(s));
}

// The set lookup has the same rules as the schedule lookup: trimmed name, highest match, first
// free slot, 0 when full. The difference is that it searches only the sets of the given schedule,
// and that a schedule number out of range also gives 0.
TEST(SetIndex, WorksLikeScheduleIndexWithinItsSchedule) {
  ScheduleLibrary lib = freshLibrary();
  bool found = false;
  lib.schedule(4).set(2).name = "GroupA";
  lib.schedule(4).set(7).name = "GroupA";
  EXPECT_EQ(Controls::SetIndex(lib, 4, "GroupA", found), 7);
  // The blanks are trimmed before the search, and since slot 1 is still unnamed the new set goes
  // there, below the two "GroupA" slots.
  EXPECT_EQ(Controls::SetIndex(lib, 4, " Summer ", found), 1);
  EXPECT_EQ(lib.schedule(4).set(1).name, "Summer");
  EXPECT_EQ(Controls::SetIndex(lib, 3, "GroupA", found), 1) << "sets of another schedule do not count";
  for (int t = 1; t <= Controls::kMaxSets; ++t) lib.schedule(4).set(t).name = "T" + std::to_string(t);
  EXPECT_EQ(Controls::SetIndex(lib, 4, "Thirteenth", found), 0);
  EXPECT_FALSE(found);
  // 21 is one above the 20 schedules, so there is no schedule to search and no set to allocate.
  EXPECT_EQ(Controls::SetIndex(lib, 21, "GroupA", found), 0);
  EXPECT_FALSE(found);
}

// The accessors accept an index out of range and hand out a place that reads as empty again at the
// next access. Callers can therefore pass on a failed lookup's 0 without a range check, at the
// price that what they store there disappears.
TEST(Slots, ASlotOutsideTheModelHoldsNothingAndKeepsNothing) {
  ScheduleLibrary lib = freshLibrary();
  lib.schedule(1).name = "Year";
  lib.schedule(1).set(1).name = "All";
  lib.table(2).name = "Office";
  // Slot 0 is what a lookup without room gives; what is put there is lost.
  for (int slot : {0, -1, 21}) {
    SCOPED_TRACE(slot);
    lib.schedule(slot).name = "Lost";
    lib.schedule(1).set(slot).name = "Lost";
    lib.table(slot).name = "Lost";
    EXPECT_EQ(lib.schedule(slot).name, "");
    EXPECT_EQ(lib.schedule(1).set(slot).name, "");
    EXPECT_EQ(lib.table(slot).name, "");
    // Reading through a const reference selects the const accessors, which have to give the same
    // empty slot as the others.
    const ScheduleLibrary& shown = lib;
    EXPECT_EQ(shown.schedule(slot).setCount, 0);
    EXPECT_EQ(shown.schedule(1).set(slot).intervalCount, 0);
    EXPECT_EQ(shown.table(slot).name, "");
  }
  EXPECT_EQ(lib.schedule(1).name, "Year");
  EXPECT_EQ(lib.schedule(1).set(1).name, "All");
  // Slot 0 is written again right before the library file is made, so the loop below also shows
  // that the writer does not pick up text left there.
  lib.schedule(0).name = "Lost";
  lib.table(0).name = "Lost";
  for (const std::string& line : Controls::LibraryFileLines(lib, "01-01-2026 00:00:00"))
    EXPECT_EQ(line.find("Lost"), std::string::npos) << line;
}

// The shown grids are indexed by day type, grid column and grid row, the model by day type, row
// and field. StoreSet swaps the last two: shown.g[1][2][1] ends up in dayTypes[1].g[1][2]. The "X"
// column becomes field 1, the inclusion flag, as "1" or empty.
TEST(StoreSet, CopiesTheShownListAndGridsIntoTheModel) {
  ScheduleLibrary lib = freshLibrary();
  Controls::ShownSet shown;
  shown.monthly = {" 01-03", "04-06 ", "10-12"};
  shown.g[1][2][1] = "150";   // G > 150
  shown.g[1][10][1] = "5-9";  // on-time interval
  shown.g[1][11][1] = " X ";  // included
  // Cells go through the hour padding wherever they contain a hyphen, so this set value is stored
  // as "-02". As a number it is unchanged.
  shown.g[1][6][2] = "-2";    // a negative set value
  shown.g[1][11][2] = "x";    // another text: not included
  shown.g[2][11][10] = "X";
  shown.g1[2][11][5] = "3";
  shown.g1[2][10][5] = "8-17";
  // The combination grid has its inclusion mark in column 12, one further than the function grid,
  // because column 11 holds the G1 number there.
  shown.g1[2][12][5] = "X";
  bool ok = false;
  Controls::StoreSet(lib, shown, 2, 3, ok);
  ASSERT_TRUE(ok);
  // This is a reference into lib, so the second StoreSet below shows through it without another
  // lookup.
  const Controls::ScheduleSet& set = lib.schedule(2).set(3);
  EXPECT_EQ(set.intervalCount, 3);
  EXPECT_EQ(set.intervals[1], "01-03");
  EXPECT_EQ(set.intervals[2], "04-06");
  EXPECT_EQ(set.dayTypes[1].g[1][2], "150");
  EXPECT_EQ(set.dayTypes[1].g[1][10], "05-09");
  EXPECT_EQ(set.dayTypes[1].g[1][1], "1");
  EXPECT_EQ(set.dayTypes[1].g[2][6], "-02");
  EXPECT_EQ(set.dayTypes[1].g[2][1], "");
  EXPECT_EQ(set.dayTypes[2].g[10][1], "1");
  EXPECT_EQ(set.dayTypes[2].g1[5][11], "3");
  EXPECT_EQ(set.dayTypes[2].g1[5][10], "08-17");
  EXPECT_EQ(set.dayTypes[2].g1[5][1], "1");
  EXPECT_EQ(set.dayTypes[2].g1[4][1], "");

  // The list shrank to one: the old texts stay behind the count.
  shown.monthly = {"01-12"};
  Controls::StoreSet(lib, shown, 2, 3, ok);
  EXPECT_EQ(set.intervalCount, 1);
  EXPECT_EQ(set.intervals[1], "01-12");
  // StoreSet overwrites only as many intervals as the list holds. Code that reads intervals must
  // stop at intervalCount, or it would take "04-06" for a current interval.
  EXPECT_EQ(set.intervals[2], "04-06");
  EXPECT_EQ(Controls::SetLines(set)[1], " 1,01-12") << "only the counted intervals are written";

  // Schedule 0 is what a failed lookup returns. StoreSet reports it through ok, so a caller can
  // tell that nothing was kept.
  Controls::StoreSet(lib, shown, 0, 1, ok);
  EXPECT_FALSE(ok);
}

// ---- The library file ----------------------------------------------------------

TEST(LibraryFile, WritesHeaderTablesAndCompactedSchedules) {
  ScheduleLibrary lib = goldenLibrary();
  lib.schedule(7).name = "NoSets";  // a schedule whose sets are all unnamed
  // A leftover interval without a set name must not bring the schedule into the file.
  lib.schedule(7).set(1).intervalCount = 1;
  const auto lines = Controls::LibraryFileLines(lib, "12-14-2026 09:05:00");

  EXPECT_EQ(slice(lines, 0, 7), (std::vector<std::string>{"# ", "# ", "# ", "# Schedules created 12-14-2026 09:05:00",
                                                          "# ", "# ", "# "}));
  // Day/night blocks of 15 lines, the Default table left out.
  std::vector<std::string> office = {"START DAYNIGHT,Office", "1"};
  for (int mo = 1; mo <= 12; ++mo) office.push_back(mo == 6 ? "6,20" : "7,18");
  office.push_back("END DAYNIGHT,Office");
  EXPECT_EQ(slice(lines, 7, 15), office);
  // Seven header lines and one block of 15 put the second table at index 22, and its own 15 lines
  // end at 36.
  EXPECT_EQ(lines[22], "START DAYNIGHT,Late");
  EXPECT_EQ(lines[36], "END DAYNIGHT,Late");
  // Schedules: "Other" with its one set, then "Sched" with sets 1 and 3.
  EXPECT_EQ(lines[37], "START SCHEDULE,Other");
  EXPECT_EQ(lines[38], " 1");
  EXPECT_EQ(lines[39], "All");
  // A set without intervals still writes its count and a comma, because the reader takes the lines
  // of a set by position.
  EXPECT_EQ(lines[40], " 0,");
  // A set takes 32 lines: its name, its interval line, and for each of the two day types ten
  // functions and five combination columns, 2 + 2 * 15. The set name is at 39, so the END line is
  // at 71.
  EXPECT_EQ(lines[39 + 32], "END SCHEDULE,Other");
  const std::size_t sched = 39 + 33;
  EXPECT_EQ(lines[sched], "START SCHEDULE,Sched");
  EXPECT_EQ(lines[sched + 1], " 2");
  EXPECT_EQ(lines[sched + 2], "Winter");
  EXPECT_EQ(lines[sched + 3], " 2,01-03,10-12");
  EXPECT_EQ(lines[sched + 4], "1,300,,,,,,,,08-17");
  EXPECT_EQ(lines[sched + 5], emptyFunction());
  // The functions of day type 1 start at sched + 4, so ten lines later the first combination
  // column follows. The functions of day type 2 come five lines after that, at sched + 19.
  EXPECT_EQ(lines[sched + 14], emptyColumn());
  EXPECT_EQ(lines[sched + 19], "1,,,,,,-5,,,");
  EXPECT_EQ(lines[sched + 2 + 32], "Summer");
  EXPECT_EQ(lines[sched + 2 + 33], " 1,04-09");
  // "Summer" is at sched + 34, its intervals one line on and its first function two lines on. The
  // second function, Ti above 24, is therefore three lines after the name.
  EXPECT_EQ(lines[sched + 2 + 35], "1,,,24,,,,,,");
  EXPECT_EQ(lines[sched + 2 + 44], "1,,400,,,,,,,09-16,3");
  EXPECT_EQ(lines[sched + 2 + 64], "END SCHEDULE,Sched");
  EXPECT_EQ(lines.size(), sched + 2 + 65) << "the schedule without named sets is not written";
  // The writer changes the library it is given: the set count of "Sched" drops from 3 to 2. That
  // is why it needs a library that is not const.
  EXPECT_EQ(lib.schedule(2).setCount, 2);
}

TEST(LibraryFile, ReadsBackWhatItWrote) {
  ScheduleLibrary lib = goldenLibrary();
  const auto lines = Controls::LibraryFileLines(lib, "01-02-2026 10:00:00");
  ScheduleLibrary back;
  const auto read = Controls::ReadLibraryLines(back, lines, "TotControl.dat");
  EXPECT_TRUE(read.fileFound);
  EXPECT_TRUE(read.hasLines);
  EXPECT_TRUE(read.problems.empty());
  // The seven header lines contain "#" and are dropped, which leaves the data lines only.
  EXPECT_EQ(back.libraryLines.size(), lines.size() - 7) << "the comment lines are not kept";

  EXPECT_EQ(back.scheduleCount, 2);
  // The file holds two tables, but the count comes back as 3, because the built-in table is always
  // put into slot 1 first.
  EXPECT_EQ(back.dayNightCount, 3);
  EXPECT_EQ(back.table(1).name, "Default");
  EXPECT_EQ(back.table(2).name, "Office");
  EXPECT_EQ(back.table(2).active, "1");
  EXPECT_EQ(back.table(2).hours[6][1], "6");
  EXPECT_EQ(back.table(2).hours[6][2], "20");
  EXPECT_EQ(back.table(3).name, "Late");

  const Controls::Schedule& s = back.schedule(2);
  EXPECT_EQ(s.name, "Sched");
  EXPECT_EQ(s.setCount, 2);
  EXPECT_EQ(s.set(1).name, "Winter");
  EXPECT_EQ(s.set(2).name, "Summer") << "the freed slot is gone: the sets are numbered in file order";
  EXPECT_EQ(s.set(3).name, "");
  EXPECT_EQ(s.set(1).intervalCount, 2);
  EXPECT_EQ(s.set(1).intervals[2], "10-12");
  // The comparison uses an untouched copy, since writing has already changed lib. Set 2 read back
  // corresponds to set 3 here, as the freed slot was not written.
  const Controls::ScheduleLibrary original = goldenLibrary();
  for (int d = 1; d <= 2; ++d) {
    EXPECT_EQ(s.set(1).dayTypes[d].g, original.schedule(2).set(1).dayTypes[d].g) << "day type " << d;
    EXPECT_EQ(s.set(1).dayTypes[d].g1, original.schedule(2).set(1).dayTypes[d].g1);
    EXPECT_EQ(s.set(2).dayTypes[d].g, original.schedule(2).set(3).dayTypes[d].g);
    EXPECT_EQ(s.set(2).dayTypes[d].g1, original.schedule(2).set(3).dayTypes[d].g1);
  }
  ScheduleLibrary again = back;
  // With the same time text the second file has to equal the first line by line. A value lost or
  // altered in reading that has its place in the file would show here even if no check above
  // covers it.
  EXPECT_EQ(Controls::LibraryFileLines(again, "01-02-2026 10:00:00"), lines);
}

// Every text and count of the model, in slot order.
std::vector<std::string> everything(const ScheduleLibrary& lib) {
  std::vector<std::string> all = lib.libraryLines;
  // The container sizes are included as well as the counts, so a load that left a slot too many or
  // too few would be seen.
  all.push_back(std::to_string(lib.scheduleCount) + "/" + std::to_string(lib.dayNightCount) + "/" +
                std::to_string(lib.schedules.size()) + "/" + std::to_string(lib.dayNight.size()));
  // The loops run over the containers themselves and not through the slot accessors, which hide
  // element 0. Leftovers in that element are thus compared too.
  for (const Controls::Schedule& s : lib.schedules) {
    all.push_back(s.name + "/" + std::to_string(s.setCount) + "/" + std::to_string(s.sets.size()));
    for (const Controls::ScheduleSet& set : s.sets) {
      all.push_back(set.name + "/" + std::to_string(set.intervalCount));
      all.insert(all.end(), set.intervals.begin(), set.intervals.end());
      for (const Controls::DayTypeValues& values : set.dayTypes) {
        for (const auto& column : values.g) all.insert(all.end(), column.begin(), column.end());
        for (const auto& column : values.g1) all.insert(all.end(), column.begin(), column.end());
      }
    }
  }
  for (const Controls::DayNightTable& t : lib.dayNight) {
    all.push_back(t.name + "/" + t.active);
    for (const auto& month : t.hours) all.insert(all.end(), month.begin(), month.end());
  }
  return all;
}

TEST(LibraryFile, ALoadKeepsNothingOfTheModelBefore) {
  // The model as an editing session leaves it: a text in every place of
  // every slot, element 0 included, free slots too.
  ScheduleLibrary used;
  int n = 0;
  // Gives each place a text of its own, so a leftover differs from the fresh model and the failure
  // output tells which place it came from.
  const auto mark = [&n](std::string& text) { text = "x" + std::to_string(++n); };
  used.libraryLines = {"old line"};
  // The day and night count is deliberately not changed here. A file without lines keeps the count
  // it finds, so a different value would make the second file fail although the load works as
  // intended.
  used.scheduleCount = 7;
  for (Controls::Schedule& s : used.schedules) {
    mark(s.name);
    s.setCount = 5;
    for (Controls::ScheduleSet& set : s.sets) {
      mark(set.name);
      set.intervalCount = 3;
      for (std::string& t : set.intervals) mark(t);
      for (Controls::DayTypeValues& values : set.dayTypes) {
        for (auto& column : values.g)
          for (std::string& t : column) mark(t);
        for (auto& column : values.g1)
          for (std::string& t : column) mark(t);
      }
    }
  }
  for (Controls::DayNightTable& t : used.dayNight) {
    mark(t.name);
    mark(t.active);
    for (auto& month : t.hours)
      for (std::string& h : month) mark(h);
  }

  ScheduleLibrary golden = goldenLibrary();
  const auto lines = Controls::LibraryFileLines(golden, "x");
  for (const auto& file : {lines, std::vector<std::string>{"# nothing but a comment"}}) {
    // Both libraries read the same file, one from its initial state and one from the filled state.
    // Equal results mean that the load depends on the file alone.
    ScheduleLibrary fresh, again = used;
    Controls::ReadLibraryLines(fresh, file, "TotControl.dat");
    Controls::ReadLibraryLines(again, file, "TotControl.dat");
    EXPECT_EQ(everything(again), everything(fresh)) << file.size() << " lines";
  }
}

TEST(LibraryFile, DefaultTableAlwaysComesBackWithEightAndSeventeen) {
  // A table named with "default" in the file is read into a slot of its own;
  // slot 1 is the built-in table whatever the file holds.
  std::vector<std::string> lines = {"# x", "START DAYNIGHT,DEFAULT", "1"};
  // Hours that differ from 8 and 17 would show at once if this block were read into the built-in
  // slot.
  for (int mo = 1; mo <= 12; ++mo) lines.push_back("3,4");
  lines.push_back("END DAYNIGHT,DEFAULT");
  ScheduleLibrary lib;
  Controls::ReadLibraryLines(lib, lines, "TotControl.dat");
  for (int mo = 1; mo <= 12; ++mo) {
    EXPECT_EQ(lib.table(1).hours[mo][1], "8");
    EXPECT_EQ(lib.table(1).hours[mo][2], "17");
  }
  EXPECT_EQ(lib.table(1).active, "0");
  EXPECT_EQ(lib.table(2).name, "DEFAULT");
  EXPECT_EQ(lib.dayNightCount, 2);
  // Written back, such a table is left out as the built-in one.
  const auto written = Controls::LibraryFileLines(lib, "x");
  // Only the seven header lines are left: neither the built-in table nor the one called "DEFAULT"
  // is written, and there are no schedules.
  EXPECT_EQ(written.size(), 7u);
}

TEST(LibraryFile, CommentsOnlyReadsAsEmpty) {
  ScheduleLibrary lib = goldenLibrary();
  lib.dayNightCount = 3;
  // A "#" anywhere makes the whole line a comment, as "x # three" shows. This is also why
  // NameProblem objects to a name such as "A#1".
  const auto read = Controls::ReadLibraryLines(lib, {"# one", "  #two", "x # three"}, "TotControl.dat");
  EXPECT_FALSE(read.hasLines);
  EXPECT_EQ(lib.scheduleCount, 0);
  EXPECT_EQ(lib.schedule(2).name, "") << "the model keeps its reset state";
  EXPECT_EQ(lib.table(1).name, "Default");
  EXPECT_EQ(lib.table(2).name, "");
  EXPECT_EQ(lib.dayNightCount, 3) << "no line: the count keeps its value";
}

TEST(LibraryFile, ShortBlocksAndOddCountsReadByPosition) {
  // A set count that is no number gives 0 sets; a block cut short reads the
  // missing lines as empty.
  ScheduleLibrary lib;
  // "two" is no number, so A gets no sets and the next START line opens B. The block of B stops
  // after its first function line.
  Controls::ReadLibraryLines(lib, {"START SCHEDULE, A ", "two", "START SCHEDULE,B", " 1", "Only", " 0,", "1,5"},
                             "TotControl.dat");
  EXPECT_EQ(lib.scheduleCount, 2);
  EXPECT_EQ(lib.schedule(1).name, "A");
  EXPECT_EQ(lib.schedule(1).setCount, 0);
  EXPECT_EQ(lib.schedule(2).set(1).name, "Only");
  EXPECT_EQ(lib.schedule(2).set(1).intervalCount, 0);
  EXPECT_EQ(lib.schedule(2).set(1).dayTypes[1].g[1][1], "1");
  EXPECT_EQ(lib.schedule(2).set(1).dayTypes[1].g[1][2], "") << "no comma after it: not a value";
  EXPECT_EQ(lib.schedule(2).set(1).dayTypes[1].g[2][1], "");
}

// Markers are found in any case, also beside letters outside ASCII; a
// letter outside ASCII is no letter of a marker ("SCHEDULÉ" is no
// "SCHEDULE"), and in a name it folds as the lookups fold it.
TEST(LibraryFile, MarkersAreFoundInAnyCaseBesideOtherLetters) {
  ScheduleLibrary lib;
  Controls::ReadLibraryLines(lib,
                             {"ÅstArT sChEdUlE,Kontor", " 1", "Vardag", "Ö eNd ScHeDuLe", "START SCHEDULÉ,Nej",
                              "start schedule,ÄLVA", " 0,", "sTaRt DaYnIgHt,Natt", "1"},
                             "TotControl.dat");
  // Two and not three: the line with "SCHEDULÉ" opens no schedule, while the marker behind "Å" and
  // the lower-case one both do.
  ASSERT_EQ(lib.scheduleCount, 2);
  EXPECT_EQ(lib.schedule(1).name, "Kontor");
  EXPECT_EQ(lib.schedule(1).set(1).name, "Vardag");
  EXPECT_EQ(lib.schedule(2).name, "ÄLVA");
  EXPECT_EQ(lib.dayNightCount, 2) << "the built-in table and the one read";
  EXPECT_EQ(lib.table(2).name, "Natt");
  EXPECT_TRUE(Controls::NameProblem("år dEfAuLt", true).find("Default") != std::string::npos);
  EXPECT_TRUE(Controls::NameProblem("SCHEDULÉ", false).empty());
  EXPECT_FALSE(Controls::NameProblem("Ä end daynight", false).empty());
}

// A name that itself holds a marker of the library would be written back as
// another block: such a schedule or table is left out, named with its line.
TEST(LibraryFile, NamesHoldingAMarkerAreLeftOutAndNamed) {
  // A marker counts wherever it stands in a line, and the name is what follows the first comma.
  // The first line therefore opens a schedule called "4START SCHEDULE", and the fourth a table
  // called "Night END DAYNIGHT".
  ScheduleLibrary lib;
  const auto read = Controls::ReadLibraryLines(
      lib, {",4START SCHEDULE", "1", "1", "START DAYNIGHT,Night END DAYNIGHT", "1", "START SCHEDULE,B", " 1", "Only"},
      "TotControl.dat");
  EXPECT_EQ(lib.scheduleCount, 1);
  // B gets slot 1: a schedule that is left out does not leave a gap in the numbering.
  EXPECT_EQ(lib.schedule(1).name, "B");
  EXPECT_EQ(lib.dayNightCount, 1) << "only the built-in table";
  std::string all;
  // The messages are joined before the search, so the test does not depend on the order in which
  // tables and schedules are reported.
  for (const auto& p : read.problems) all += p + "\n";
  EXPECT_NE(all.find("TotControl.dat line 4: the day and night table \"Night END DAYNIGHT\" is left out"),
            std::string::npos) << all;
  EXPECT_NE(all.find("TotControl.dat line 1: the schedule \"4START SCHEDULE\" is left out"), std::string::npos)
      << all;
  // What is kept reads back as it was written.
  const auto written = Controls::LibraryFileLines(lib, "x");
  ScheduleLibrary back;
  EXPECT_TRUE(Controls::ReadLibraryLines(back, written, "TotControl.dat").problems.empty());
  EXPECT_EQ(Controls::LibraryFileLines(back, "x"), written);
}

TEST(LibraryFile, WhatTheModelHasNoRoomForIsNamedWithItsLine) {
  std::vector<std::string> lines = {"# header"};
  for (int s = 1; s <= 21; ++s) {
    lines.push_back("START SCHEDULE,S" + std::to_string(s));
    lines.push_back(s == 1 ? " 13" : " 0");
  }
  // These last lines belong to S21. As that schedule is left out, its 13 intervals bring no
  // message of their own, and the total stays at 3.
  lines.push_back("Set");
  lines.push_back(" 13,01-01,02-02,03-03,04-04,05-05,06-06,07-07,08-08,09-09,10-10,11-11,12-12,12-12");
  ScheduleLibrary lib;
  const auto read = Controls::ReadLibraryLines(lib, lines, "TotControl.dat");
  EXPECT_EQ(lib.scheduleCount, 20);
  ASSERT_EQ(read.problems.size(), 3u);
  // The missing room is reported before the contents of the schedules, so the messages are not
  // sorted by line number.
  EXPECT_EQ(read.problems[0], "TotControl.dat line 42: more than 20 schedules; the schedule \"S21\" is left out");
  EXPECT_EQ(read.problems[1], "TotControl.dat line 3: schedule \"S1\" has 13 sets, at most 12 are kept");
  // The next line by position is the START line of S2: a marker is never
  // data, so S1 ends before its first set.
  EXPECT_EQ(read.problems[2],
            "TotControl.dat line 4: schedule \"S1\" ends before the name of set 1; this line is \"START SCHEDULE,S2\"");
  EXPECT_EQ(lib.schedule(1).set(1).name, "");
  // The announced 13 was first cut to 12, but the count ends at the sets actually begun, which is
  // none.
  EXPECT_EQ(lib.schedule(1).setCount, 0);
}

TEST(LibraryFile, IntervalsBeyondTwelveAreLeftOut) {
  ScheduleLibrary lib;
  const auto read = Controls::ReadLibraryLines(
      lib, {"START SCHEDULE,A", " 1", "Set", " 13,01-01,02-02,03-03,04-04,05-05,06-06,07-07,08-08,09-09,10-10,11-11,12-12,12-12"},
      "TotControl.dat");
  const auto& set = lib.schedule(1).set(1);
  EXPECT_EQ(set.intervalCount, 12);
  EXPECT_EQ(set.intervals[12], "12-12");
  EXPECT_EQ(set.intervals[11], "11-11");
  ASSERT_EQ(read.problems.size(), 2u);
  EXPECT_EQ(read.problems[0], "TotControl.dat line 4: set \"Set\" has 13 monthly intervals, at most 12 are kept");
  EXPECT_EQ(read.problems[1],
            "TotControl.dat line 4: schedule \"A\" ends with the file before the function lines of set 1");
}

TEST(LibraryFile, NamesThatWouldNotReadBackAreNamed) {
  EXPECT_EQ(Controls::NameProblem("Summer_2"), "");
  EXPECT_NE(Controls::NameProblem("A#1"), "");
  // The marker is spelled with a blank, so an underscore between the words makes it an ordinary
  // name. In the next check the blank is there, and the letters in front do not help.
  EXPECT_EQ(Controls::NameProblem("xStart_ScheduleX"), "") << "not the marker";
  EXPECT_NE(Controls::NameProblem("mystart schedule"), "");
  EXPECT_NE(Controls::NameProblem("End DayNight"), "");
  EXPECT_EQ(Controls::NameProblem("Default"), "") << "a schedule may be called Default";
  // The second argument says that the name is for a table. "Default" is refused there because the
  // writer leaves out tables whose name contains it.
  EXPECT_NE(Controls::NameProblem("MyDefault", true), "") << "a table may not";
}

// ---- The active control file ---------------------------------------------------

const std::vector<std::string> kGoldenControl = [] {
  // The expected file is spelled out line by line and not made with the writer's own helpers, so
  // an error in those cannot hide on both sides of the comparison.
  std::vector<std::string> lines = {"START DAYNIGHT,Office", "1"};
  for (int mo = 1; mo <= 12; ++mo) lines.push_back(mo == 6 ? "6,20" : "7,18");
  // The END line of an activated table carries no name here, unlike the one in the library file.
  lines.push_back("END DAYNIGHT");
  // The criteria block has 18 lines: the count 5 with five names, then the count 9 with nine pairs
  // of criterion and comparison, between START and END. Criteria 1 to 4 appear with comparisons 1
  // and 0, criterion 5 only with 2.
  for (const char* c : {"START CRITERIA", "5", "1-G", "2-Ti", "3-To", "4-Q", "5-OnTime / Interval", " 9", "1, 1", "1, 0",
                        "2, 1", "2, 0", "3, 1", "3, 0", "4, 1", "4, 0", "5, 2", "END CRITERIA"})
    lines.push_back(c);
  lines.push_back("START SCHEDULE,Sched");
  lines.push_back(" 2");
  const std::vector<std::string> winter = {"Winter", " 2,01-03,10-12", "1,300,,,,,,,,08-17"};
  lines.insert(lines.end(), winter.begin(), winter.end());
  // Nine empty functions complete the ten of day type 1, and five empty columns follow. The reader
  // goes by position, so unused functions and columns still need their lines.
  for (int i = 0; i < 9; ++i) lines.push_back(",,,,,,,,,");
  for (int i = 0; i < 5; ++i) lines.push_back(",,,,,,,,,,");
  lines.push_back("1,,,,,,-5,,,");
  for (int i = 0; i < 9; ++i) lines.push_back(",,,,,,,,,");
  for (int i = 0; i < 5; ++i) lines.push_back(",,,,,,,,,,");
  lines.push_back("Summer");
  lines.push_back(" 1,04-09");
  lines.push_back(",,,,,,,,,");
  lines.push_back("1,,,24,,,,,,");
  lines.push_back("1,150,,,,,,,,");
  // Three functions are written above, so seven more make up the ten before the combination
  // columns begin.
  for (int i = 0; i < 7; ++i) lines.push_back(",,,,,,,,,");
  lines.push_back("1,,400,,,,,,,09-16,3");
  for (int i = 0; i < 4; ++i) lines.push_back(",,,,,,,,,,");
  for (int i = 0; i < 10; ++i) lines.push_back(",,,,,,,,,");
  for (int i = 0; i < 5; ++i) lines.push_back(",,,,,,,,,,");
  lines.push_back("END SCHEDULE,Sched");
  return lines;
}();

TEST(ControlFile, GoldenFileAsTheEnginesReadIt) {
  ScheduleLibrary lib = goldenLibrary();
  // Unlike ScheduleIndex, where letter case counts, this lookup finds "Sched" from " SCHED ".
  const auto lines = Controls::ControlFileLines(lib, " SCHED ");  // another case, blanks around it
  EXPECT_EQ(lines, kGoldenControl);
  EXPECT_EQ(lib.schedule(2).setCount, 2);

  const EngineRead read = engineRead(lines);
  ASSERT_EQ(read.error, "");
  enginelib::ControlSchedule s = read.schedule;

  // Day time of the activated table: hours 8 to 18 in January, 7 to 20 in June.
  for (int h = 1; h <= 24; ++h) {
    // Hour h stands for the time from h - 1 to h. The stored day time 7 to 18 thus covers hours 8
    // to 18, and hour 7 is still night. The arrays count months and hours from 0.
    EXPECT_EQ(s.dayNight[0][h - 1], h >= 8 && h <= 18 ? 1 : 0) << "January hour " << h;
    EXPECT_EQ(s.dayNight[5][h - 1], h >= 7 && h <= 20 ? 1 : 0) << "June hour " << h;
  }
  ASSERT_EQ(s.pairCount, 9);
  const int pairs[9][2] = {{1, 1}, {1, 0}, {2, 1}, {2, 0}, {3, 1}, {3, 0}, {4, 1}, {4, 0}, {5, 2}};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(s.pairs[k].criterion, pairs[k][0]);
    EXPECT_EQ(s.pairs[k].comparison, pairs[k][1]);
  }
  EXPECT_EQ(s.setCount, 2);
  const std::array<int, 12> months = {1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 1};
  // The months hold set numbers that start at 1. "Summer" is 2 here although it sits in slot 3 of
  // the model, because the file numbers only the sets it contains.
  for (int m = 0; m < 12; ++m) EXPECT_EQ(s.monthSet[m], months[m]) << "month " << m + 1;
  const auto& winterDay = s.sets[0][0].functions[0];
  EXPECT_EQ(winterDay.inclusion, 1);
  EXPECT_EQ(winterDay.conditions[0], 300);
  // An empty field is read as the not-given mark and not as 0, which would be a real limit.
  EXPECT_EQ(winterDay.conditions[1], enginelib::kControlNotGiven);
  // The hour interval comes back as one number: 08-17 is 8 * 100 + 17 = 817, and 09-16 further
  // down is 916.
  EXPECT_EQ(winterDay.conditions[8], 817);
  // The set value is field 7 of the model line. The engines drop the flag and count from 0, which
  // makes it condition 5.
  EXPECT_EQ(s.sets[0][1].functions[0].conditions[5], -5);
  EXPECT_EQ(s.sets[0][0].functions[1].inclusion, enginelib::kControlNotGiven);
  EXPECT_EQ(s.sets[1][0].functions[1].conditions[2], 24);
  const auto& column = s.sets[1][0].combinations[0];
  EXPECT_EQ(column.inclusion, 1);
  EXPECT_EQ(column.conditions[1], 400);
  EXPECT_EQ(column.conditions[8], 916);
  EXPECT_EQ(column.limit, 3);

  // And the strategy follows: a January Wednesday at noon with 301 W/m2 on
  // the window puts the device down, 300 does not, nor does the evening.
  const auto at = [](float g) { return enginelib::ControlInputs{g, 21.0f, 0.0f, 0.0f, 12.0f}; };
  EXPECT_TRUE(enginelib::control_strategy(s, 1, 3, 12, at(301)));
  // The limit is exclusive: 301 is above 300, but 300 itself is not.
  EXPECT_FALSE(enginelib::control_strategy(s, 1, 3, 12, at(300)));
  // Hour 19 lies outside the interval 08-17, so the same 301 has no effect.
  EXPECT_FALSE(enginelib::control_strategy(s, 1, 3, 19, at(301)));
}

TEST(ControlFile, DayNightSectionFollowsTheActivations) {
  ScheduleLibrary lib = goldenLibrary();
  // Two activated tables: both written, each ending with END DAYNIGHT alone.
  lib.table(3).active = "1";
  auto lines = Controls::ControlFileLines(lib, "Sched");
  EXPECT_EQ(lines[0], "START DAYNIGHT,Office");
  EXPECT_EQ(lines[14], "END DAYNIGHT");
  EXPECT_EQ(lines[15], "START DAYNIGHT,Late");
  EXPECT_EQ(lines[16], "1");
  EXPECT_EQ(lines[17], "10,22");
  EXPECT_EQ(lines[29], "END DAYNIGHT");
  EXPECT_EQ(lines[30], "START CRITERIA");

  // None activated: only the Default table, activation 0, its name at the end.
  lib.table(2).active = "0";
  lib.table(3).active = "0";
  lines = Controls::ControlFileLines(lib, "Sched");
  std::vector<std::string> standard = {"START DAYNIGHT,Default", "0"};
  for (int mo = 1; mo <= 12; ++mo) standard.push_back("8,17");
  standard.push_back("END DAYNIGHT,Default");
  EXPECT_EQ(slice(lines, 0, 15), standard);
  EXPECT_EQ(slice(lines, 15, 18), Controls::CriteriaLines());

  // An unknown schedule: the file ends after the criteria.
  lines = Controls::ControlFileLines(lib, "Nothing");
  // 15 lines of the table and 18 of criteria: no schedule block is started for a name that is not
  // in the library.
  EXPECT_EQ(lines.size(), 15u + 18u);
}

TEST(ControlFile, ScheduleNameOfAControlFile) {
  const std::vector<std::string> lines = {"x", "start schedule, First ", "START SCHEDULE,Second"};
  // The flag chooses between the first START SCHEDULE line, with false, and the last one, with
  // true. Without such a line the result holds no name.
  EXPECT_EQ(Controls::ControlFileScheduleName(lines, false), "First");
  EXPECT_EQ(Controls::ControlFileScheduleName(lines, true), "Second");
  EXPECT_FALSE(Controls::ControlFileScheduleName({"START CRITERIA"}, true));
}

TEST(LibraryFile, AMarkerIsNeverTheHoursOfAMonth) {
  // The delivered damaged library: the table "Winter" has eleven hour lines,
  // so its December line would be "START SCHEDULE,Default".
  const auto file = platform::readTextLines(fs::path(CORVANE_FIXTURES) / "damaged" / "TotControl.dat.daynight-short");
  ASSERT_TRUE(file.present);
  ScheduleLibrary lib;
  const auto read = Controls::ReadLibraryLines(lib, file.lines, "TotControl.dat");
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0],
            "TotControl.dat line 21: day and night table \"Winter\" ends before the hours of month 12; this line is "
            "\"START SCHEDULE,Default\"");
  const Controls::DayNightTable& winter = lib.table(2);
  EXPECT_EQ(winter.name, "Winter");
  EXPECT_EQ(winter.hours[11][1], "7");
  EXPECT_EQ(winter.hours[12][1], "") << "December keeps the default hours";
  // The START line that ended the table early is not used up by it. It still opens its own
  // schedule, so both schedules of the damaged file are kept.
  EXPECT_EQ(lib.scheduleCount, 2);
  EXPECT_EQ(lib.schedule(1).set(1).name, "GroupA");
  EXPECT_EQ(lib.schedule(2).name, "Office");
  EXPECT_EQ(lib.schedule(2).setCount, 2);

  // The control file written from it: December of the activated table is day
  // time 8 to 17 for the engines.
  lib.table(2).active = "1";
  const EngineRead engine = engineRead(Controls::ControlFileLines(lib, "Office"));
  ASSERT_EQ(engine.error, "");
  for (int h = 1; h <= 24; ++h) {
    // The empty December is written as 8 to 17, which gives hours 9 to 17. January comes from the
    // file as 7 to 16 and gives hours 8 to 16, so the default has not spread to the other months.
    EXPECT_EQ(engine.schedule.dayNight[11][h - 1], h >= 9 && h <= 17 ? 1 : 0) << "December hour " << h;
    EXPECT_EQ(engine.schedule.dayNight[0][h - 1], h >= 8 && h <= 16 ? 1 : 0) << "January hour " << h;
  }
}

TEST(LibraryFile, NumbersTheEnginesWouldNotReadAreNamedAndLeftOut) {
  // One field of the golden library at a time replaced by a value the
  // engines would refuse or read otherwise: the reader names the file, the
  // line and the value, empties the field, and the control file written
  // from what it kept is read by the engines.
  ScheduleLibrary golden = goldenLibrary();
  const std::vector<std::string> lines = Controls::LibraryFileLines(golden, "01-02-2026 10:00:00");
  // Finds the index of a line by its full text, from position after on, and gives -1 when it is
  // not there. The assertions below stop the test before such an index is used.
  const auto lineOf = [&](const std::string& text, int after = 0) {
    for (std::size_t i = static_cast<std::size_t>(after); i < lines.size(); ++i)
      if (lines[i] == text) return static_cast<int>(i);
    return -1;
  };
  const int office = lineOf("START DAYNIGHT,Office");
  const int winter = lineOf("Winter");
  ASSERT_GT(office, 0);
  ASSERT_GT(winter, 0);
  struct Field {
    const char* what;
    int line;   // index in lines
    int comma;  // the field after this many commas (-1: the whole line)
  };
  // The offsets follow the block layout: office + 7 is June, as January is at office + 2. From
  // winter + 2 come ten functions, so winter + 13 is the second combination column. That column is
  // empty, which means its bad value is checked in a line without any other.
  const std::vector<Field> fields = {
      {"activation", office + 1, -1},
      {"first hour", office + 2, 0},
      {"last hour", office + 7, 1},
      {"set count", lineOf("START SCHEDULE,Sched") + 1, -1},
      {"interval count", winter + 1, 0},
      {"monthly interval", winter + 1, 2},
      {"inclusion flag", winter + 2, 0},
      {"set value", winter + 2, 1},
      {"hour interval", winter + 2, 9},
      {"second-grid value", winter + 13, 3},
      {"G1 number", winter + 13, 10},
  };
  const char* const values[] = {"NaN", "Inf", "1e308", "-1", "2147483648", "1e3", "5.", "-", "12x", "--5"};
  for (const Field& field : fields) {
    for (const char* value : values) {
      std::vector<std::string> changed = lines;
      std::string& line = changed[static_cast<std::size_t>(field.line)];
      if (field.comma < 0) {
        line = value;
      } else {
        // Moves start behind the comma of the wanted field. In "1,300,,,,,,,,08-17" with comma = 1
        // it becomes 2 and end becomes 5, so exactly "300" is replaced.
        std::size_t start = 0;
        for (int c = 0; c < field.comma; ++c) start = line.find(',', start) + 1;
        // The last field has no comma after it, so find returns npos. The minimum turns that into
        // the line length.
        const std::size_t end = std::min(line.find(',', start), line.size());
        line = line.substr(0, start) + value + line.substr(end);
      }
      // -1 is a set value the engines read as meant.
      const bool accepted = std::string(value) == "-1" && (std::string(field.what) == "set value" ||
                                                          std::string(field.what) == "second-grid value");
      ScheduleLibrary lib;
      const auto read = Controls::ReadLibraryLines(lib, changed, "/p/TotControl.dat");
      const std::string where = field.what + std::string(" ") + value;
      if (accepted) {
        EXPECT_TRUE(read.problems.empty()) << where;
      } else {
        ASSERT_FALSE(read.problems.empty()) << where;
        const std::string& p = read.problems[0];
        // The index counts from 0 and the message counts lines from 1.
        EXPECT_NE(p.find("/p/TotControl.dat line " + std::to_string(field.line + 1) + ": "), std::string::npos)
            << where << ": " << p;
        // Only the opening quote is matched, because the quoted text may go on after the value.
        EXPECT_NE(p.find(std::string("\"") + value), std::string::npos) << where << ": " << p;
      }
      // The control file is made for accepted and refused values alike. An empty error shows that
      // nothing the reader kept stops the engines.
      const EngineRead engine = engineRead(Controls::ControlFileLines(lib, "Sched"));
      EXPECT_EQ(engine.error, "") << where;
    }
  }
}

TEST(Values, WhatTheEnginesReadOfEachKind) {
  // A set value is a whole number of at most seven digits with an optional minus in front; blanks
  // around it do not matter. 9999999 passes and 10000000 does not, and an empty text is no value.
  for (auto [value, ok] : {std::pair{"-5", true}, {"120", true}, {" 150 ", true}, {"9999999", true},
                           {"-9999999", true}, {"10000000", false}, {"-", false}, {"5-", false}, {"--5", false},
                           {"1-2", false}, {"5.", false}, {"1e3", false}, {"NaN", false}, {"", false}})
    EXPECT_EQ(Controls::IsThresholdValue(value), ok) << value;
  using Hours = std::optional<std::pair<int, int>>;
  // An interval needs two hours from 0 to 24, the first not after the second, so "08-08" passes
  // and "17-8" does not. One or two digits are read per hour, which refuses "008-017".
  for (auto [value, hours] : {std::pair{"8-17", Hours{{8, 17}}}, {"08-08", Hours{{8, 8}}}, {"8-17-20", Hours{{8, 17}}},
                              {" 8 - 17 ", Hours{{8, 17}}}, {"0-24", Hours{{0, 24}}}, {"17-8", Hours{}}, {"-8", Hours{}},
                              {"8-", Hours{}}, {"8", Hours{}}, {"100-200", Hours{}}, {"3-5-20", Hours{}},
                              {"8-1720", Hours{}}, {"20-25", Hours{}}, {"008-017", Hours{}}})
    EXPECT_EQ(Controls::HourInterval(value), hours) << value;
  // A G1 number may be empty or lie between 1 and 10. Leading zeros are accepted, so "007" counts
  // as 7 while "00" is out of range.
  for (auto [value, ok] : {std::pair{"", true}, {"1", true}, {"10", true}, {"007", true}, {"0", false}, {"00", false},
                           {"11", false}, {"3-", false}, {"5.5", false}, {"1e1", false}, {"-3", false}})
    EXPECT_EQ(Controls::IsG1Number(value), ok) << value;
  // The second argument tells which end is meant, and it matters only for a blank text: 1 gives
  // the default first hour 8, and 2 the default last hour 17. Other texts must be whole numbers
  // from 1 to 24.
  for (auto [text, end, hour] : {std::tuple{"", 1, std::optional<int>(8)}, {" ", 2, 17}, {"1", 1, 1}, {"24", 2, 24},
                                 {"07", 1, 7}, {"0", 1, std::nullopt}, {"25", 2, std::nullopt}, {"78", 1, std::nullopt},
                                 {"8.5", 1, std::nullopt}, {"-8", 1, std::nullopt}, {"NaN", 2, std::nullopt}})
    EXPECT_EQ(Controls::DayNightHour(text, end), hour) << text;
}

TEST(ControlFile, EmptyHoursAreWrittenAsShownAndBadHoursAreNamed) {
  ScheduleLibrary lib = goldenLibrary();
  Controls::DayNightTable& office = lib.table(2);
  office.hours[2] = {"", "", ""};   // cleared, then stored at a switch
  // Each end gets its default separately: the missing first hour becomes 8 and the given 9 stays.
  office.hours[3] = {"", "", "9"};  // 8 to 9
  EXPECT_TRUE(Controls::ControlFileProblems(lib).empty());
  const auto lines = Controls::ControlFileLines(lib, "Sched");
  EXPECT_EQ(lines[3], "8,17");
  EXPECT_EQ(lines[4], "8,9");
  const EngineRead engine = engineRead(lines);
  ASSERT_EQ(engine.error, "");
  EXPECT_EQ(engine.schedule.dayNight[1][8], 1) << "February hour 9 is day time";
  // Index 17 is hour 18. It is night in February because the default ends at 17, whereas January
  // still runs to 18.
  EXPECT_EQ(engine.schedule.dayNight[1][17], 0);

  office.hours[4] = {"", "78", "17"};
  office.hours[5] = {"", "17", "8"};
  lib.table(3).hours[1] = {"", "END", "17"};  // not carried: Late is not activated
  // Exactly two messages are expected, in month order. The empty months 2 and 3 are no problem,
  // and neither is the bad hour in "Late", as that table does not go into the control file.
  EXPECT_EQ(Controls::ControlFileProblems(lib),
            (std::vector<std::string>{
                "day and night table \"Office\", month 4: the first hour \"78\" is not a whole number from 1 to 24",
                "day and night table \"Office\", month 5: day time from 17 to 8 ends before it starts"}));
  // The result lists table slots: 2 is Office, and with no table activated it falls back to slot
  // 1.
  EXPECT_EQ(Controls::ControlFileTables(lib), std::vector<int>{2});
  office.active = "0";
  EXPECT_EQ(Controls::ControlFileTables(lib), std::vector<int>{1}) << "none activated: Default";
}

}  // namespace
