/*
 * Loads one language's column of the text table Language.dat into memory and answers lookups by
 * text number, and opens help pages from the folder that belongs to a language. The texts, the
 * last error and the program folder sit in one shared state object. LoadLanguageFile has to
 * succeed before lookups can be relied on; changing language means loading again, because only one
 * column is held. A different program folder must be set before the load that should use it.
 */
#include "foundation/language.h"

#include "foundation/dialogs.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/helpviewer.h"
#include "platform/paths.h"

#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <unordered_map>

namespace Shade {
namespace {

struct LanguageState {
  std::unordered_map<std::int32_t, std::string> texts;  // field as read, blanks included
  std::string lastError;
  // The failure last shown to the user, kept to avoid showing the same one twice in a row.
  std::string lastReported;
  std::optional<std::filesystem::path> programFolder;
};

LanguageState& state() {
  // Built on first use, so it is ready even when called during the start-up of other static
  // objects.
  static LanguageState s;
  return s;
}

// Follows the Linux link to the running executable. If that fails, the current directory stands
// in; the error-code overloads keep either step from throwing a filesystem error.
std::filesystem::path runningProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

// Puts the bytes together by hand, so neither host byte order nor alignment matters. Bytes 2C 01
// 00 00 give 0x012C = 300.
std::int32_t readInt32LE(const unsigned char* p) {
  const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                          (std::uint32_t(p[3]) << 24);
  return static_cast<std::int32_t>(v);
}

// The view points into s, which must outlive it. Only spaces are trimmed, and an all-blank string
// gives an empty view.
std::string_view trimmedView(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string_view(s).substr(first, last - first + 1);
}

}  // namespace

std::filesystem::path ProgramFolder() {
  auto& s = state();
  if (!s.programFolder) s.programFolder = runningProgramFolder();
  return *s.programFolder;
}

void SetProgramFolder(const std::filesystem::path& folder) { state().programFolder = folder; }

const std::string& LastLanguageError() { return state().lastError; }

bool LoadLanguageFile(int languageIndex) {
  auto& s = state();
  const std::filesystem::path wanted = ProgramFolder() / "Language.dat";
  const auto found = platform::resolve(wanted);
  // Stores the full sentence and returns false, so each failing check can leave in one statement.
  auto fail = [&](std::string reason) {
    s.lastError = "The language table " + wanted.string() + " " + reason;
    return false;
  };
  if (!found || !std::filesystem::is_regular_file(*found)) return fail("is missing.");
  std::ifstream in(*found, std::ios::binary);
  if (!in) return fail("cannot be opened for reading.");

  s.texts.clear();
  if (languageIndex < 0 || languageIndex >= kLanguageColumns)
    return fail("has no language column " + std::to_string(languageIndex) + " (columns 0 to 10).");

  std::array<unsigned char, kLanguageRecordSize> record{};
  for (std::size_t r = 1;; ++r) {
    in.read(reinterpret_cast<char*>(record.data()), record.size());
    // A short read also sets the stream's fail state, so the byte count decides: 0 is the end of
    // the data, a part is a cut record, and a full count is a record to use.
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    if (got < record.size())
      return fail("is damaged: record " + std::to_string(r) + " is cut short after " + std::to_string(got) +
                  " bytes.");
    const std::int32_t number = readInt32LE(record.data());
    // Number 0 marks a record without a text, so it may occur repeatedly without counting as a
    // duplicate.
    if (number == 0) continue;
    // A record is a 4-byte number followed by equally long text fields; column 2 starts at 4 + 2 *
    // kLanguageTextSize.
    const auto* field = record.data() + 4 + kLanguageTextSize * static_cast<std::size_t>(languageIndex);
    const auto [it, added] = s.texts.emplace(number, std::string(reinterpret_cast<const char*>(field), kLanguageTextSize));
    if (!added)
      return fail("is damaged: text number " + std::to_string(number) + " occurs again in record " +
                  std::to_string(r) + ".");
  }
  // A read error can end the loop just as the end of the file does; bad() tells them apart.
  if (in.bad()) return fail("could not be read to its end.");
  s.lastError.clear();
  // Forgetting the reported failure after a success lets the same failure be shown again if it
  // returns later.
  s.lastReported.clear();
  return true;
}

bool LoadLanguageFileReported(int languageIndex, const QString& source) {
  if (LoadLanguageFile(languageIndex)) return true;
  auto& s = state();
  if (s.lastError != s.lastReported) {
    s.lastReported = s.lastError;
    Dialogs::MsgBox(QString::fromStdString(s.lastError) +
                        "\rCaptions and messages that come from it will be empty." +
                        (source.isEmpty() ? QString() : QStringLiteral("\r") + source),
                    Dialogs::vbExclamation, Dialogs::kProgramTitle);
  }
  return false;
}

// An unknown number and a blank field both give an empty string. The result is a copy, so it
// survives a later reload.
std::string LookupTextAnsi(int number) {
  const auto& texts = state().texts;
  const auto it = texts.find(number);
  if (it == texts.end()) return {};
  return std::string(trimmedView(it->second));
}

QString LookupText(int number) { return platform::fromCp1252(LookupTextAnsi(number)); }

QString LookupText(int number, const char* fallback) {
  const QString t = LookupText(number);
  return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

// Index 1 selects Swedish; any other value gives English.
QString FixedText(const char* swedish, const char* english) {
  return QString::fromUtf8(TORVE1::LanguageIndex == 1 ? swedish : english);
}

}  // namespace Shade

namespace TORVE1 {
// The index is ignored because the language was fixed when the table was loaded.
QString GetText(int /*languageIndex*/, int number) { return Shade::LookupText(number); }
}  // namespace TORVE1

namespace modHTMLHelp {

// An empty result means there is no help for that language; ShowHelpPage then shows a message
// instead of a page.
std::string HelpFilePath(int languageIndex) {
  const auto folder = Shade::ProgramFolder();
  if (languageIndex == 1) return (folder / "help").string();
  if (languageIndex == 2) return (folder / "help_english").string();
  return {};
}

// The context number becomes the page name in decimal, so 120 asks for page "120".
void ShowHelpTopic(int languageIndex, const QString& windowName, std::int32_t contextId) {
  ShowHelpPage(languageIndex, windowName, QString::number(contextId));
}

void ShowHelpPage(int languageIndex, const QString& windowName, const QString& page) {
  const std::string folder = HelpFilePath(languageIndex);
  if (folder.empty()) {
    platform::showHelpMessage(windowName,
                              QStringLiteral("No help is available for language %1.").arg(languageIndex));
    return;
  }
  platform::showHelpPage(windowName, QString::fromStdString(folder), page);
}

}  // namespace modHTMLHelp
