// The steps the two export dialogs of the calculation forms share.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QPushButton;

namespace ExportDialog {

// Writes through the save dialog (`caption`; text files, then all files):
// Cancel writes nothing (false); otherwise `write` gets the chosen name.
// A write that fails is said with its reason ("The <what> could not be
// written to <file>"); a write that succeeds is confirmed with language text
// 196 and the file name. Both boxes are titled language text 197. True when
// the file was written.
using Writer = std::function<bool(const QString& file, std::string* error)>;
bool WriteThroughSaveDialog(const QString& caption, const QString& what, const Writer& write);

// The mark button: its caption, lower-cased, "markera alla" or "mark all"
// gives true (tick) and turns the caption into language text 366;
// "avmarkera alla" or "unmark all" gives false (untick) and text 365; any
// other caption gives nothing and stays.
std::optional<bool> ToggleMarkAll(QPushButton& button);

}  // namespace ExportDialog
