// The language table and help.
//
// Language.dat, in the program's folder, holds fixed records of 2809 bytes:
// a 32-bit little-endian text number (0 marks an empty record) and eleven
// 255-byte Windows-1252 texts, one per language column, blank-filled.
// Column 1 is Swedish, 2 English. A load reads one column into memory; every
// caption, tip and message is then a lookup by number.
//
// Help pages are HTML files, one per topic number, in help/ (Swedish) and
// help_english/ (English) under the program's folder.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>

namespace Shade {

inline constexpr std::size_t kLanguageRecordSize = 2809;
inline constexpr std::size_t kLanguageTextSize = 255;
inline constexpr int kLanguageColumns = 11;

// The folder of the running program (where Language.dat and the help
// folders lie). Tests may point it elsewhere.
std::filesystem::path ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder);

// Loads the column `languageIndex` (0 to 10) of the program folder's
// Language.dat. True when the whole file was read. On failure the reason is
// kept (LastLanguageError); a missing file is never created.
// Failures before the table is emptied (file missing or unreadable) leave
// the previous language in place; later ones keep what was read so far.
bool LoadLanguageFile(int languageIndex);
// The reason of the last failed load, empty after a successful one.
const std::string& LastLanguageError();
// Loads as LoadLanguageFile and tells the user when the table could not be
// read; the same problem is told once until a load succeeds again.
// `source`, when given, follows the message: where the column came from.
bool LoadLanguageFileReported(int languageIndex, const QString& source = {});

// The text of a number, trimmed of leading and trailing blanks; "" when the
// number has no text.
QString LookupText(int number);
// The same, or `fallback` (UTF-8) when the number has no text, for forms that
// must show a caption even without a language table.
QString LookupText(int number, const char* fallback);
// The same as Windows-1252 bytes, for texts written to files.
std::string LookupTextAnsi(int number);
// A text the program holds itself in both languages (UTF-8): Swedish while
// the language (TORVE1::LanguageIndex) is 1, else English.
QString FixedText(const char* swedish, const char* english);

// Characters `first` to `last` of a text, counted from 1, as captions cut
// words out of a language text at fixed places; shorter or empty past the
// text's end.
inline QString TextColumns(const QString& text, int first, int last) { return text.mid(first - 1, last - first + 1); }

}  // namespace Shade

namespace TORVE1 {
// The text of a number in the loaded table. The language argument is not
// used: the table holds whichever language was loaded last.
QString GetText(int languageIndex, int number);

// "Reflektans"/"Reflectance". Text 78 reads "Absorptans"/"Absorptance", as the
// shading-device forms label their absorptance with it; the glass and
// surface-parameter dialogs name a reflectance with this text instead.
inline constexpr int kReflectanceText = 1101;
}  // namespace TORVE1

namespace modHTMLHelp {
// The help folder of a language: help/ for 1, help_english/ for 2 under the
// program's folder; "" for any other index.
std::string HelpFilePath(int languageIndex);
// Opens the help viewer window `windowName` at the page of the topic.
void ShowHelpTopic(int languageIndex, const QString& windowName, std::int32_t contextId);
// The same for a named page (`HVAC` opens HVAC.html).
void ShowHelpPage(int languageIndex, const QString& windowName, const QString& page);
}  // namespace modHTMLHelp
