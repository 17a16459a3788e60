// The control schedules that tell the engines, hour by hour, when to draw
// the shading device or switch the switchable glazing: the in-memory model
// of the schedule library (module Controls), the library file
// TotControl.dat (and the default library DTotControl.dat, same layout) and
// the active control file Control.dat that the engines read.
//
// Plain C++ without Qt: the procedures with messages and widgets are in
// climate/controls.h.
//
// The model. A schedule divides the year into sets of monthly intervals
// ("01-03": two two-digit months joined by "-"); every set holds, for day
// type 1 (week days and day time) and day type 2 (week ends or night time),
// the values of the editor's function grids:
//   G  (10 function columns, values 1..10):  g[f][v]
//   G1 (5 further columns, values 1..11):    g1[c][v]
// value 1 is the inclusion flag ("1" included, "" not); values 2..9 are
// the set values of "G>Gset", "G<Gset", "Ti>Tset", "Ti<Tset", "To>Tset",
// "To<Tset", "Q>Qset", "Q<Qset"; value 10 an hour interval of two two-digit
// hours ("08-17"); value 11 of G1 a further setting. Every value is the
// text of a grid cell; an empty text is a value that is not used. Day/night
// tables give, per month, the first and the last hour of day time (hour h
// is day time when first < h <= last); table 1 is always the fixed table
// "Default" with 8 and 17.
//
// Indices are the slots the editor uses and count from 1: schedules 1..20,
// sets 1..12 of a schedule, intervals 1..12 of a set, day types 1..2,
// functions 1..10, G1 columns 1..5, values 1..10 or 1..11, day/night tables
// 1..20, months 1..12. Element 0 of every array is unused. An empty name
// marks a free slot; deleting a schedule or set empties its slot and moves
// nothing. The accessors schedule(), set() and table() give for an index
// outside the slots (0 among them, what a lookup without room returns) an
// empty place that holds no schedule, set or table: nothing put into it is
// kept, and no file carries it.
//
// Files (Windows-1252 lines, CR LF; readers trim every line):
//
// TotControl.dat: "# " three times, "# Schedules created mm-dd-yyyy
// hh:mm:ss", "# " three times; then a block per day/night table whose name
// holds no "DEFAULT" (any case):
//   START DAYNIGHT,<name> / <activation> / 12 lines "<first>,<last>" /
//   END DAYNIGHT,<name>
// and a block per schedule with at least one named set:
//   START SCHEDULE,<name> / " <set count>" / per set its 32 set lines /
//   END SCHEDULE,<name>
// The 32 set lines: the set name; " <m>,<interval>,..." (" 0," without
// intervals); day type 1: 10 lines of G values 1..10 and 5 lines of G1
// values 1..11, each joined by ","; then day type 2 the same way. The reader
// skips every line holding "#", finds blocks by their START lines (any case,
// anywhere in a line) and reads the lines after them by position.
//
// Control.dat (the one active schedule): the day/night section (every
// activated table, ending "END DAYNIGHT"; with none activated the Default
// table, ending "END DAYNIGHT,Default"), the 18 fixed criteria lines, and
// the schedule section "START SCHEDULE,<name>", " <n>", the 32 lines of each
// named set, "END SCHEDULE,<name>". The engines read it with
// enginelib::read_control.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Controls {

inline constexpr int kMaxSchedules = 20;
inline constexpr int kMaxSets = 12;
inline constexpr int kMaxIntervals = 12;
inline constexpr int kDayTypes = 2;
inline constexpr int kFunctions = 10;    // columns of grid G
inline constexpr int kGValues = 10;      // values of a G column
inline constexpr int kG1Columns = 5;     // columns of grid G1
inline constexpr int kG1Values = 11;     // values of a G1 column
inline constexpr int kMaxDayNightTables = 20;
inline constexpr int kMonths = 12;
inline constexpr int kMaxLibraryLines = 5000;
inline constexpr int kSetLines = 32;

inline constexpr const char* kLibraryFileName = "TotControl.dat";
inline constexpr const char* kDefaultLibraryFileName = "DTotControl.dat";
inline constexpr const char* kControlFileName = "Control.dat";
inline constexpr const char* kControlBackupName = "Control.datB";
inline constexpr const char* kDefaultTableName = "Default";

// The values of one day type of a set.
struct DayTypeValues {
  std::array<std::array<std::string, kGValues + 1>, kFunctions + 1> g{};     // g[function][value]
  std::array<std::array<std::string, kG1Values + 1>, kG1Columns + 1> g1{};  // g1[column][value]
};

// A set of monthly intervals of a schedule.
struct ScheduleSet {
  std::string name;  // empty: free slot
  // Number of intervals; texts beyond it may remain from a longer list and
  // are not read.
  int intervalCount = 0;
  std::array<std::string, kMaxIntervals + 1> intervals{};  // [1..12]
  std::array<DayTypeValues, kDayTypes + 1> dayTypes{};     // [1..2]
};

struct Schedule {
  std::string name;  // empty: free slot
  int setCount = 0;  // sets as last loaded or written; slots may be freed in between
  std::vector<ScheduleSet> sets = std::vector<ScheduleSet>(kMaxSets + 1);  // [1..12]

  ScheduleSet& set(int slot);
  const ScheduleSet& set(int slot) const;
};

struct DayNightTable {
  std::string name;    // empty: free slot; slot 1 "Default"
  std::string active;  // activation as text: above 0 for an activated table
  // hours[month][1] first hour of day time, hours[month][2] the last.
  std::array<std::array<std::string, 3>, kMonths + 1> hours{};
};

// The whole library in memory.
struct ScheduleLibrary {
  std::vector<Schedule> schedules = std::vector<Schedule>(kMaxSchedules + 1);               // [1..20]
  std::vector<DayNightTable> dayNight = std::vector<DayNightTable>(kMaxDayNightTables + 1);  // [1..20]
  // The library file's lines kept by the last load (comments left out),
  // LibraryLines(i) = libraryLines[i - 1].
  std::vector<std::string> libraryLines;
  // Schedules read by the last load; a copy of a schedule raises it by one
  // and a deletion lowers it by one.
  int scheduleCount = 0;
  // Day/night tables read by the last load, the Default table included.
  int dayNightCount = 0;

  Schedule& schedule(int slot);
  const Schedule& schedule(int slot) const;
  DayNightTable& table(int slot);
  const DayNightTable& table(int slot) const;
};

// The model of the running program: alive until the program ends, rebuilt
// by every library load.
inline ScheduleLibrary Library;

// ---- Lookups ----------------------------------------------------------------

// The slot of a schedule name (trimmed of blanks): the last slot whose name
// equals it exactly (letter case counts; of two equal names the higher slot
// wins); else the first free slot, which receives the name. found is true
// then. When every slot holds another name, 0 with found false: no slot is
// taken over.
int ScheduleIndex(ScheduleLibrary& library, std::string_view name, bool& found);
int ScheduleIndex(std::string_view name, bool& found);
// The same over the set slots of a schedule slot (1..20); 0 with found false
// also for a schedule slot outside 1..20.
int SetIndex(ScheduleLibrary& library, int schedule, std::string_view name, bool& found);
int SetIndex(int schedule, std::string_view name, bool& found);

// ---- Values -----------------------------------------------------------------

// A text holding a "-" is split at its first "-"; both parts are trimmed, a
// part of exactly one character gets a leading "0", and the result is the
// trimmed join: "8-17" gives "08-17", " 8 - 9 " "08-09", "10-5" "10-05",
// "-5" "-05", "1-2-3" "01-2-3". A text without "-" stays as it is
// (untrimmed): "12" stays "12". The engines read hour intervals in fixed
// columns (1-2 and 4-5), which the padding makes a typed 8-17 fit.
std::string PadHourRange(std::string_view text);
void PadHourRange(std::string& text);

// ---- What the engines read of a value ------------------------------------------
//
// The engines read every value of a function line as a whole number written
// in digits (empty: not used), take a set value of 10^7 or more (either
// sign) for one not given, read an hour interval in fixed columns (hours in
// columns 1-2 and 4-5) and the day/night hours as two whole numbers 0..24.
// The checks of the editor and of the day/night form, and the library
// reader, accept a value only when the engines read it as the value meant.

// The largest set value, either sign.
inline constexpr int kSetValueLimit = 9999999;
// The hours of day time the forms take, and the Default table's.
inline constexpr int kFirstHour = 1;
inline constexpr int kLastHour = 24;
inline constexpr int kDefaultFirstHour = 8;
inline constexpr int kDefaultLastHour = 17;

// A set value (values 2..9 of a function): the trimmed text is a whole
// number in digits with an optional sign, from -9999999 to 9999999 ("-",
// "5-", "5.", "1e3" and "1-2" are not). The text "-5" is one.
bool IsThresholdValue(std::string_view text);
// The two hours of an hour interval (value 10) as the engines read the text
// that PadHourRange makes of it: columns 1-2 and 4-5 digits, column 3 "-",
// nothing after column 5 but a further "-..." (which is not read), both
// hours 0 to 24 and the first not after the last. "8-17", "08-08" and
// "8-17-20" give 8-17, 8-8 and 8-17; "17-8", "-8", "8-", "100-200", "3-5-20"
// and "8-1720" give nothing.
std::optional<std::pair<int, int>> HourInterval(std::string_view text);
// A G1 number (value 11 of a second-grid column): empty, or digits only
// (outer blanks aside) making a number from 1 to 10 ("007" is 7).
bool IsG1Number(std::string_view text);
// The hour a stored day/night text stands for: an empty (or blank) text the
// shown default, 8 for the first hour (end 1) and 17 for the last (end 2);
// otherwise a whole number in digits from 1 to 24; nothing for any other
// text.
std::optional<int> DayNightHour(std::string_view text, int end);
// What keeps a table's hours from reaching the engines as they are meant,
// one text per month: "month 3: the first hour \"78\" is not a whole number
// from 1 to 24", "month 5: day time from 17 to 8 ends before it starts".
// Empty when every month is fine.
std::vector<std::string> DayNightProblems(const DayNightTable& table);

// What the editor shows of one set: the items of its sorted interval list
// Monthly and the cell texts of its four grids, g[dayType][row][column] for
// G (rows 0..11, columns 0..10) and g1[dayType][row][column] for G1 (rows
// 0..12, columns 0..5). Row r of a column holds value r (rows 2..10 of G,
// 2..11 of G1); the mark row (11 of G, 12 of G1) holds "X" for an included
// function.
struct ShownSet {
  std::vector<std::string> monthly;
  std::array<std::array<std::array<std::string, kFunctions + 1>, 12>, kDayTypes + 1> g{};
  std::array<std::array<std::array<std::string, kG1Columns + 1>, 13>, kDayTypes + 1> g1{};
};

// Copies the shown set into the model at the schedule and set slots
// (Controls.StoreForm): the interval items (trimmed) become intervals 1..n
// and the count n (texts beyond n stay); every value cell goes through
// PadHourRange; value 1 becomes "1" when the mark cell contains "X", else
// "". ok is true; false only for slots outside the model (nothing stored).
void StoreSet(ScheduleLibrary& library, const ShownSet& shown, int schedule, int set, bool& ok);

// ---- The library file -------------------------------------------------------

// Empties the model and sets its defaults (the reset of every load): all
// texts empty, all counts 0; table 1 "Default", activation "0", hours "8"
// and "17" in every month. dayNightCount is set to 1 only when
// fileHasLines, else it keeps its value.
void ResetLibrary(ScheduleLibrary& library, bool fileHasLines);

// What a library read found besides the model.
struct LibraryRead {
  bool fileFound = false;     // the file existed and could be read
  bool hasLines = false;      // it held at least one line that is not a comment
  std::string error;          // why it could not be read
  std::vector<std::string> problems;  // "<file> line N: ..." for what the model has no room for
};

// Loads library lines into the model (Controls.ReadLibrary without its
// message): resets it, keeps the lines without "#" (at most 5000), then
// reads the day/night tables into slots 2.. (the Default table is never
// read from the file) and the schedules into slots 1.. with their sets,
// intervals and values, by position after each START line. A block ends at
// the first line after its START line that holds a block marker, or at the
// end of the file: a marker is never data, and the positions past the end
// read as empty. Every value is taken only as the engines would read it: the
// activation 0 or 1; hours empty or whole numbers 1 to 24, the first not
// after the last (DayNightProblems; a refused month keeps empty hours,
// shown as 8 and 17); counts whole numbers from 0 (above 12 the first 12
// are kept); monthly intervals two months 1..12 in order; flags empty, 0 or
// 1; set values IsThresholdValue; hour intervals HourInterval (stored as
// PadHourRange makes them); G1 numbers IsG1Number. What is refused or left
// out (a 21st table or schedule, lines past 5000, a block cut short, a value
// like NaN, 1e308, -1 or 2147483648) is emptied and named in problems with
// the file's path, its line number and the value.
LibraryRead ReadLibraryLines(ScheduleLibrary& library, const std::vector<std::string>& fileLines,
                             const std::string& fileName);
LibraryRead ReadLibraryFile(ScheduleLibrary& library, const std::filesystem::path& file);

// The 32 set lines of a set, as both files hold them.
std::vector<std::string> SetLines(const ScheduleSet& set);

// The number of set slots of a schedule with a non-empty trimmed name.
int NamedSetCount(const Schedule& schedule);

// The lines of TotControl.dat for the model; `created` is the date and time
// text of line 4 ("12-14-2026 09:05:00"). Sets the set count of every
// written schedule to its number of named sets.
std::vector<std::string> LibraryFileLines(ScheduleLibrary& library, const std::string& created);
// "mm-dd-yyyy hh:mm:ss" of the local time now.
std::string CreatedNow();

// A name that would not read back from the library file as it was written:
// one holding "#" (the reader takes the line for a comment), "START
// SCHEDULE", "START DAYNIGHT", "END SCHEDULE" or "END DAYNIGHT" in any letter
// case (the reader takes it for a block's marker), or, for a day/night table
// (`dayNightTable`), "DEFAULT" in any letter case (the writer leaves such a
// table out). Empty when the name is fine; otherwise the reason.
std::string NameProblem(std::string_view name, bool dayNightTable = false);

// ---- The active control file ------------------------------------------------

// The 18 lines of the criteria section.
const std::vector<std::string>& CriteriaLines();

// The day/night table slots Control.dat carries, in slot order: every named
// table with an activation above 0, or, with none activated, the tables
// whose name holds "DEFAULT" (any case).
std::vector<int> ControlFileTables(const ScheduleLibrary& library);

// The lines of Control.dat for the schedule (its name trimmed, compared
// without regard to letter case). Sets the set count of the schedule written.
// When no slot holds the name the file ends after the criteria. An empty
// hour of a table is written as the 8 or 17 it stands for; the caller
// refuses a table with DayNightProblems first (ControlFileProblems).
std::vector<std::string> ControlFileLines(ScheduleLibrary& library, std::string_view scheduleName);
// What keeps the tables of ControlFileTables from being written:
// "day and night table \"Office\", month 3: ..." per problem.
std::vector<std::string> ControlFileProblems(const ScheduleLibrary& library);

// The schedule a control file's lines name: the trimmed text after the
// first comma of the first (with `last`, the last) line holding "START
// SCHEDULE" in any letter case; nothing when no line does.
std::optional<std::string> ControlFileScheduleName(const std::vector<std::string>& lines, bool last);

// ---- Structure operations of the schedule editor ------------------------------

// The slot holding the name (trimmed) exactly, the last of two; 0 when none
// does. Takes no slot, unlike ScheduleIndex.
int FindSchedule(const ScheduleLibrary& library, std::string_view name);
// Whether a schedule slot holds the name, trimmed, letter case ignored.
bool ScheduleExists(const ScheduleLibrary& library, std::string_view name);
// Whether the schedule exists and one of its set slots holds the set name
// (trimmed, letter case ignored); the schedule's slot (the last slot holding
// its name in any case) in scheduleSlot, 0 when it does not exist.
bool SetExists(const ScheduleLibrary& library, std::string_view schedule, std::string_view set, int& scheduleSlot);
// Copies the schedule into the first free slot under the new name (trimmed):
// set count, names, intervals and every grid value. The new slot, or 0 when
// the source is not in the model or no slot is free (nothing copied).
int CopySchedule(ScheduleLibrary& library, std::string_view source, std::string_view newName);
// Empties the slot of the schedule (FindSchedule): name, set count and every
// set. False when no slot holds the name.
bool DeleteSchedule(ScheduleLibrary& library, std::string_view name);
// Empties the set's slot (FindSchedule, then the set name exactly) and lowers
// the schedule's set count by one. False when the schedule or set is not in
// the model (nothing changed).
bool DeleteSet(ScheduleLibrary& library, std::string_view schedule, std::string_view set);

// ---- Months -------------------------------------------------------------------

// Counters of months 1..12 (element 0 unused).
using MonthCounts = std::array<int, kMonths + 1>;
// Adds 1 to every month of a monthly interval "aa-bb": from the number before
// its first "-" to the number after it (Val), both included; months outside
// 1..12 are not counted, and a start after the end covers nothing.
void CountMonths(MonthCounts& counts, std::string_view interval);
// The months the schedule slot covers: every interval of its stored sets
// whose trimmed name is not empty and differs from shownSet (exact), then
// the intervals of the shown set as the editor holds them (`monthly`).
MonthCounts ScheduleMonthCounts(const ScheduleLibrary& library, int scheduleSlot, std::string_view shownSet,
                                const std::vector<std::string>& monthly);

// ---- Day and night tables -----------------------------------------------------

// The slot of the table of that name: the last of slots 1..20 whose name
// equals it, letter case ignored; else the first free slot, which receives
// the trimmed name. found is true then; with every slot taken by other
// names 0 and found false.
int DayNightIndex(ScheduleLibrary& library, std::string_view name, bool& found);
// Whether a table name counts as the built-in table: it contains "Default"
// in any letter case.
bool IsDefaultTableName(std::string_view name);

}  // namespace Controls
