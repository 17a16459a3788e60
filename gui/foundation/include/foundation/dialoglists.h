// Whole-name lookups in the dialogs' lists.
#pragma once

#include <QString>

#include <string>
#include <string_view>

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

}  // namespace DialogLists
