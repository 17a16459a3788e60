// Control files of the active window elements, shared with the engines.
//
//   <case folder>/Blind_Control.dat   automatic slat control of a venetian
//       blind: one line per blind, "position,kind,offset,largest,smallest"
//       (for example "3,3,10,80,-80"); the venetian-blind forms keep it to at
//       most one line.
//   <project folder>/SmartWState.dat  states of the switchable glass types:
//       records of five lines (glass name, a line passed through, the state
//       count 2, two TAB-separated state lines whose first field is the
//       switching threshold in W/m2).
//   <case folder>/SmartWStateT.dat    the one switching threshold the
//       thermal-load engine applies: a whole number in print form, -1 never
//       switch, -2 switch every hour, 0 or more a threshold in W/m2.
//
// All rewrites go through a temporary file beside the target and a rename
// (platform::writeFileAtomic), so a failed write leaves the old file whole.
// File names are found whatever their letter case. Every function reports a
// failure through its result and an optional text naming the file; none
// throws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QListWidget;

namespace Shade {

// Switching level of the current switchable glass: one tenth of its
// threshold in W/m2, -1 when none is known. Set by LoadSmartWindowState and
// by the smart-window control form; written by WriteSmartWStateT.
inline int SmartLevel = -1;

// The five fields of a Blind_Control.dat line, as texts.
struct BlindControl {
  std::string position;       // 1 exterior, 2 between the panes, 3 interior
  std::string kind;           // device kind, "3" (venetian blind)
  std::string offsetAngle;    // degrees (box SOA)
  std::string largestAngle;   // degrees (box MSA)
  std::string smallestAngle;  // degrees (box MISA)
};

enum BlindControlMode : int { BlindControlRead = 1, BlindControlReplace = 2, BlindControlDelete = 3 };

// The record operations on <case folder>/Blind_Control.dat. A line matches
// the record when the values of its fields 1 and 2 equal those of the
// record's position and kind.
// - Read: found = whether a line matches; the record's three angles become
//   those of the last matching line (the smallest angle is the rest of the
//   line), "0" each when none matches; without the file "0", "90", "-90".
//   An angle of the matching line that is not a number from -90 to 90 (the
//   smallest: the first field of the rest) becomes its default, "0", "90"
//   or "-90", and is named in *error ("<file> line N: the offset angle
//   \"NaN\" is not a number from -90 to 90"); the result is then false.
// - Replace: the matching lines are removed and the record's line appended
//   (the file is created when missing). found = true.
// - Delete: the matching lines are removed (a missing file stays missing).
//   found = true.
// Returns false, with *error naming the file, for an unknown mode or when the
// file cannot be read or written (the file is then left as it was).
bool BlindControlRecord(int mode, BlindControl& record, bool& found, std::string* error = nullptr);

// Writes <case folder>/SmartWStateT.dat: one line with the level times 10,
// or the level itself when it is negative, in print form (15 -> " 150 ",
// -1 -> "-1 "). False, with *error, when the file cannot be written.
bool WriteSmartWStateT(int level, std::string* error = nullptr);

// Sets SmartLevel from the glass's record in <project folder>/SmartWState.dat:
// the threshold before the first TAB of the record's fourth line divided by
// 10 and rounded (halves to even); -1 without a record. A later record of the
// same glass wins. Returns false when the file is missing or unreadable.
// Records cut short at the end of the file and thresholds that are not a
// number from 0 to 327670 (NaN, Inf, negative, beyond the level's 16 bits)
// are left out and listed in *problems ("<file> line n: ...").
bool LoadSmartWindowState(std::string_view glassName, std::vector<std::string>* problems = nullptr);

// Removes the record of the glass from <project folder>/<fileName> (a plain
// file name such as "SmartWState.dat"). When no record is left the file is
// deleted. Lines of a record cut short at the end of the file are kept as
// they are. Returns false, with *error, when the name is not a plain file
// name or the file cannot be read, written or deleted.
bool RemoveSmartGlassEntry(std::string_view glassName, std::string_view fileName, std::string* error = nullptr);
// The same for the glass named by the list control's current text.
bool RemoveSmartGlassEntry(const QComboBox& list, std::string_view fileName, std::string* error = nullptr);
bool RemoveSmartGlassEntry(const QListWidget& list, std::string_view fileName, std::string* error = nullptr);

// The number of switchable glass types (data type 5) in the loaded glass
// table (TORVE2::GlassTable rows 1 to TORVE2::GlassCount; 0 for a count of 0
// or less). Each takes a second entry in the project's window library.
int CountSmartGlassTypes();
// The same over the given data-type fields (field 4 of each glass row).
int CountSmartGlassTypes(const std::vector<std::string>& dataTypeFields);

}  // namespace Shade
