// Whole-name lookups in the dialogs' lists.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace TORVE1 {
struct RefusedLine;
}

class QListWidget;

// ---- List entries -----------------------------------------------------------

namespace DialogLists {

// The row of the first selected entry from the top (the old ListIndex of a
// single-choice list), -1 when none is selected.
int FirstSelectedRow(const QListWidget& list);
// The name part of an entry: the text before the first `separator`, trimmed
// of blanks, as Windows-1252 ("shade - shade" with " - " gives "shade").
std::string EntryName(const QString& entry, std::string_view separator);
// The row of the first entry whose name part equals the name as a whole
// (letter case and outer blanks ignored): "base1" never finds "base12".
// -1 when none does.
int FindEntryByName(const QListWidget& list, std::string_view name, std::string_view separator);
// Selects that entry (and only it); false when there is none.
bool SelectEntryByName(QListWidget& list, std::string_view name, std::string_view separator);

// The lines of a list file that a dialog passes over because a name on them
// would lead out of its folder (TORVE1::ReadProjectsLib, ReadCasesLib): one
// message box (exclamation, "MESSAGE") naming the list file, each line and
// its name. Nothing when there are none.
void ReportRefusedLines(const std::vector<TORVE1::RefusedLine>& refused);
// The refused lines of `refused` whose name equals `name` (letter case and
// outer blanks ignored) in one such box; true when there was one. Code that
// asks for an entry by name tells this way why it is not listed.
bool ReportRefusedName(const std::vector<TORVE1::RefusedLine>& refused, std::string_view name);

}  // namespace DialogLists
