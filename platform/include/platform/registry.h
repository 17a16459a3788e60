// The settings store in place of the Windows registry.
//
// The file: $CORVANE_REGISTRY when set (it names the file itself), else
// $XDG_CONFIG_HOME/corvane/registry.ini (XDG_CONFIG_HOME set and absolute),
// else $HOME/.config/corvane/registry.ini.
//
// Format (UTF-8 as given, lines end with LF; CR LF is accepted on reading):
//   ; comment                  lines starting with ';' or '#', kept as they are
//   [Corvane-NVX/Project-NVX]  one section per registry key: app + "/" + section
//   LocalPath=/home/u/Corvane/PROJECT/
//   Note="  two blanks\\n\"quoted\""
// A value is written bare unless it has leading or trailing blanks, starts
// with '"', or contains a backslash, '=', ';', '#' or a control character;
// then it is written between double quotes with backslash escapes:
//   \\ backslash   \" quote   \n LF   \r CR   \t TAB   \xHH any other byte
// (two hex digits). Bytes from 0x80 up are written as they are. On reading,
// blanks around a bare value are dropped; a quoted value ends at the closing
// quote, an unknown escape keeps its backslash. So any value round-trips.
//
// Section and key names compare case-insensitively (platform::namesEqualNoCase),
// as the registry did, and keep the spelling first written. Lines the reader
// does not understand are kept as they are on a rewrite; a section or key
// that appears twice is looked up at its first occurrence. The file is
// rewritten whole through writeFileAtomic (temporary file and rename).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

std::filesystem::path registryFile();

// The value, or defaultValue when the file, section or key does not exist
// (or the file cannot be read). Never creates anything.
std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {});

// Stores the value, creating folders, file and section as needed and keeping
// every other section, key and line in its place. False with a message in
// *error when the names are not storable (empty, control characters,
// leading/trailing blanks, ']' in a section name, '=' in a key name or a key
// name starting with ';', '#' or '['), the existing file cannot be read, or
// the write fails; the file is then left as it was.
bool SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                 std::string_view value, std::string* error = nullptr);

// Removes one key, or the whole section when key is empty. True also when
// there was nothing to remove (nothing is written then).
bool DeleteSetting(std::string_view app, std::string_view section, std::string_view key = {},
                   std::string* error = nullptr);

// Every key of the section with its value, in file order.
std::vector<std::pair<std::string, std::string>> GetAllSettings(std::string_view app,
                                                                 std::string_view section);

// The INI text behind the functions above; usable on its own.
class IniFile {
 public:
  IniFile() = default;
  static IniFile parse(std::string_view text);
  std::string serialize() const;

  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  // Adds the section (at the end) and key (after the section's last entry)
  // when missing; otherwise replaces the value in place.
  void set(std::string_view section, std::string_view key, std::string_view value);
  // True when something was removed.
  bool remove(std::string_view section, std::string_view key);
  bool removeSection(std::string_view section);

  std::vector<std::string> sections() const;
  std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

  static bool validSectionName(std::string_view name);
  static bool validKeyName(std::string_view name);
  static std::string encodeValue(std::string_view value);
  static std::string decodeValue(std::string_view raw);

 private:
  struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    std::string raw;    // the text as read (or as last written)
    std::string name;   // section or key name
    std::string value;  // decoded value of an entry
  };
  // Index of the first line of the section's first occurrence, or npos.
  std::size_t findSection(std::string_view section) const;
  // End of the section that starts at `start` (index of the next section line or size).
  std::size_t sectionEnd(std::size_t start) const;

  std::vector<Line> lines_;
  bool bom_ = false;
};

}  // namespace platform
