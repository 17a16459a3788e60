/*
 * Keeps settings as key=value lines in an INI file that is parsed anew for each read or change,
 * with no parsed copy held between calls. The parser keeps the raw text of every line next to its
 * decoded name and value, so a change rewrites only the lines it touches, and comments, blank
 * lines and unknown text survive. Names match without regard to case, and a section may occur
 * several times, its occurrences being treated as one. The free functions at the end build the
 * section name, load the file, work on the parsed lines and, after a real change, write everything
 * back atomically.
 */
#include "platform/registry.h"

#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/trim.h"

#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::size_t npos = std::string::npos;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and pass
// for control characters.
bool isControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

// Refuses names that would not survive a round trip: parse trims blanks at both ends, and a line
// break would split the line in two.
bool validName(std::string_view name) {
  if (name.empty() || trimView(name, kBlanksTabs).size() != name.size()) return false;
  for (char c : name)
    if (isControl(c)) return false;
  return true;
}

// Returns -1 for anything but a hex digit, which decodeValue tests before it combines two digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A variable set to the empty string counts as unset, so registryFile moves on to its next choice.
const char* envValue(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

// Application and section share one header: "Demo" and "Window" give [Demo/Window].
std::string sectionOf(std::string_view app, std::string_view section) {
  std::string s(app);
  s += '/';
  s += section;
  return s;
}

void setError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

// Reads the registry file into `ini`. False when it exists but cannot be read.
bool load(const fs::path& file, IniFile& ini, std::string* error) {
  // A missing file counts as an empty registry, not as a failure, so the first save can start from
  // nothing.
  if (!resolve(file)) {
    ini = IniFile();
    return true;
  }
  std::string err;
  const auto text = readFile(file, &err);
  if (!text) {
    setError(error, err);
    return false;
  }
  ini = IniFile::parse(*text);
  return true;
}

// Creates the parent folders first, because the atomic write puts its temporary file beside the
// target and needs the folder to exist.
bool store(const fs::path& file, const IniFile& ini, std::string* error) {
  const fs::path target = resolveForWrite(file);
  if (target.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      setError(error, "cannot write '" + target.string() + "': cannot create folder '" +
                          target.parent_path().string() + "': " + ec.message());
      return false;
    }
  }
  return writeFileAtomic(target, ini.serialize(), error);
}

}  // namespace

// ---------------------------------------------------------------- IniFile

IniFile IniFile::parse(std::string_view text) {
  IniFile ini;
  // The byte order mark is taken off before the lines are split, or a header on the first line
  // would not start with '['. The flag lets serialize put it back.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    ini.bom_ = true;
    text.remove_prefix(3);
  }
  for (auto& rawLine : splitLines(text)) {
    Line line;
    const std::string_view t = trimView(rawLine, kBlanksTabs);
    // Classification works on the trimmed line. Whatever is neither a header nor an entry, such as
    // a comment, an unclosed '[' or a line starting with '=', keeps the default kind and lives on
    // only as raw text.
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      line.kind = Line::Kind::Section;
      line.name = std::string(trimView(t.substr(1, t.size() - 2), kBlanksTabs));
    } else if (!t.empty() && t.front() != ';' && t.front() != '#' && t.front() != '[') {
      // The first '=' splits the line, so a=b=c is key a with value b=c.
      const std::size_t eq = t.find('=');
      if (eq != npos && eq > 0) {
        line.kind = Line::Kind::Entry;
        line.name = std::string(trimView(t.substr(0, eq), kBlanksTabs));
        line.value = decodeValue(t.substr(eq + 1));
      }
    }
    // Must come after the name and value are copied out, since t points into rawLine.
    line.raw = std::move(rawLine);
    ini.lines_.push_back(std::move(line));
  }
  return ini;
}

// Ends every line with a bare LF, so CRLF files are converted and a missing final line break is
// added on the first write.
std::string IniFile::serialize() const {
  std::string out;
  if (bom_) out = "\xEF\xBB\xBF";
  for (const auto& l : lines_) {
    out += l.raw;
    out += '\n';
  }
  return out;
}

std::size_t IniFile::findSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::Kind::Section && namesEqualNoCase(lines_[i].name, section))
      return i;
  return npos;
}

// Takes the index of a header and returns that of the next header, or the line count for the last
// section; the result is one past the section's lines.
std::size_t IniFile::sectionEnd(std::size_t start) const {
  std::size_t i = start + 1;
  while (i < lines_.size() && lines_[i].kind != Line::Kind::Section) ++i;
  return i;
}

// The first match in file order wins, and the search goes on through later occurrences of the same
// section.
std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
  for (std::size_t s = 0; s < lines_.size(); ++s) {
    if (lines_[s].kind != Line::Kind::Section || !namesEqualNoCase(lines_[s].name, section))
      continue;
    const std::size_t end = sectionEnd(s);
    for (std::size_t i = s + 1; i < end; ++i)
      if (lines_[i].kind == Line::Kind::Entry && namesEqualNoCase(lines_[i].name, key))
        return lines_[i].value;
  }
  return std::nullopt;
}

// Changes the first match only, which is the one get returns; later duplicates stay as they are.
void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
  Line entry;
  entry.kind = Line::Kind::Entry;
  entry.value = std::string(value);

  // An existing key, in any occurrence of the section, keeps its place and spelling.
  std::size_t first = npos;
  for (std::size_t s = 0; s < lines_.size(); ++s) {
    if (lines_[s].kind != Line::Kind::Section || !namesEqualNoCase(lines_[s].name, section))
      continue;
    // Remembered in case the key is found nowhere: a new entry goes into the earliest occurrence.
    if (first == npos) first = s;
    const std::size_t end = sectionEnd(s);
    for (std::size_t i = s + 1; i < end; ++i) {
      Line& l = lines_[i];
      if (l.kind == Line::Kind::Entry && namesEqualNoCase(l.name, key)) {
        // An equal value leaves the raw line alone, with its spacing and quoting. A changed one is
        // rebuilt without blanks around '='.
        if (l.value != value) {
          l.value = std::string(value);
          l.raw = l.name + "=" + encodeValue(value);
        }
        return;
      }
    }
  }

  entry.name = std::string(key);
  entry.raw = entry.name + "=" + encodeValue(value);
  if (first == npos) {
    // New section at the end, a blank line before it when the file has content.
    if (!lines_.empty() && !trimView(lines_.back().raw, kBlanksTabs).empty()) lines_.push_back(Line{});
    Line head;
    head.kind = Line::Kind::Section;
    head.name = std::string(section);
    head.raw = "[" + head.name + "]";
    lines_.push_back(std::move(head));
    lines_.push_back(std::move(entry));
    return;
  }
  // After the last non-blank line of the section's first occurrence.
  std::size_t pos = sectionEnd(first);
  while (pos > first + 1 && trimView(lines_[pos - 1].raw, kBlanksTabs).empty()) --pos;
  // Inserting before the trailing blank lines keeps the gap to the next header: with the header at
  // 4, entries at 5 and 6, a blank at 7 and the next header at 8, pos goes from 8 to 7.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(entry));
}

// Removes every duplicate in every occurrence; otherwise get would find a later one after the
// first was gone. The header stays even when its last entry goes.
bool IniFile::remove(std::string_view section, std::string_view key) {
  bool removed = false;
  for (std::size_t s = 0; s < lines_.size(); ++s) {
    if (lines_[s].kind != Line::Kind::Section || !namesEqualNoCase(lines_[s].name, section))
      continue;
    // The end is tested afresh each round because erasing shifts the lines; i stays put after an
    // erase, as the next line has moved into its place.
    for (std::size_t i = s + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section;) {
      if (lines_[i].kind == Line::Kind::Entry && namesEqualNoCase(lines_[i].name, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      } else {
        ++i;
      }
    }
  }
  return removed;
}

// Takes out each matching header with everything up to the next one, comments included. After an
// erase s already points at the following header, so it is not advanced.
bool IniFile::removeSection(std::string_view section) {
  bool removed = false;
  for (std::size_t s = 0; s < lines_.size();) {
    if (lines_[s].kind == Line::Kind::Section && namesEqualNoCase(lines_[s].name, section)) {
      const std::size_t end = sectionEnd(s);
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(s),
                   lines_.begin() + static_cast<std::ptrdiff_t>(end));
      removed = true;
    } else {
      ++s;
    }
  }
  return removed;
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> out;
  for (const auto& l : lines_) {
    if (l.kind != Line::Kind::Section) continue;
    bool seen = false;
    for (const auto& s : out) seen = seen || namesEqualNoCase(s, l.name);
    if (!seen) out.push_back(l.name);
  }
  return out;
}

// Merges all occurrences of the section in file order. Of duplicate keys the first is kept, so the
// values agree with what get returns.
std::vector<std::pair<std::string, std::string>> IniFile::entries(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t s = 0; s < lines_.size(); ++s) {
    if (lines_[s].kind != Line::Kind::Section || !namesEqualNoCase(lines_[s].name, section))
      continue;
    const std::size_t end = sectionEnd(s);
    for (std::size_t i = s + 1; i < end; ++i) {
      const Line& l = lines_[i];
      if (l.kind != Line::Kind::Entry) continue;
      bool seen = false;
      for (const auto& e : out) seen = seen || namesEqualNoCase(e.first, l.name);
      if (!seen) out.emplace_back(l.name, l.value);
    }
  }
  return out;
}

// The emptiness check inside validName has to run first, since front() on an empty view is
// undefined.
bool IniFile::validSectionName(std::string_view name) {
  return validName(name) && name.find(']') == npos && name.front() != '[';
}

// A '=' would move the split point in parse, and a leading ';', '#' or '[' would stop the line
// from being read as an entry.
bool IniFile::validKeyName(std::string_view name) {
  return validName(name) && name.find('=') == npos && name.front() != ';' &&
         name.front() != '#' && name.front() != '[';
}

// The inverse of decodeValue: plain text where possible, quoted where trimming, a leading quote or
// an escape would otherwise alter the value. A quote inside, as in a"b, does not force quoting by
// itself.
std::string IniFile::encodeValue(std::string_view value) {
  bool quote = !value.empty() && (isBlank(value.front()) || isBlank(value.back()) ||
                                  value.front() == '"');
  for (char c : value)
    if (c == '\\' || c == '=' || c == ';' || c == '#' || isControl(c)) quote = true;
  if (!quote) return std::string(value);

  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Other control bytes become two hex digits: 0x1B splits into 1 and 11 and is written as
        // \x1B. Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable.
        if (isControl(c)) {
          const auto b = static_cast<unsigned char>(c);
          out += "\\x";
          out += kHex[b >> 4];
          out += kHex[b & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// Never fails: text that is not a complete quoted value comes back trimmed but otherwise as
// written, quotes and backslashes included.
std::string IniFile::decodeValue(std::string_view raw) {
  const std::string_view t = trimView(raw, kBlanksTabs);
  if (t.size() < 2 || t.front() != '"') return std::string(t);
  std::string out;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '"') {
      // The closing quote; anything after it (other than blanks) makes the
      // line something we did not write: take it as it stands.
      if (i + 1 != t.size()) return std::string(t);
      return out;
    }
    if (c != '\\' || i + 1 >= t.size()) {
      out += c;
      continue;
    }
    const char e = t[++i];
    switch (e) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x':
        // Needs two hex digits: \x1B gives 1 * 16 + 11 = 27. With fewer, it falls through and is
        // kept literally.
        if (i + 2 < t.size() && hexDigit(t[i + 1]) >= 0 && hexDigit(t[i + 2]) >= 0) {
          out += static_cast<char>(hexDigit(t[i + 1]) * 16 + hexDigit(t[i + 2]));
          i += 2;
          break;
        }
        [[fallthrough]];
      default:
        // An unknown escape keeps its backslash, so "C:\dir" decodes to C:\dir.
        out += '\\';
        out += e;
    }
  }
  return std::string(t);  // no closing quote
}

// ---------------------------------------------------------------- the store

fs::path registryFile() {
  if (const char* file = envValue("CORVANE_REGISTRY")) return fs::path(file);
  // A relative XDG_CONFIG_HOME is ignored, as the base directory specification asks.
  if (const char* xdg = envValue("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
    return fs::path(xdg) / "corvane" / "registry.ini";
  fs::path home;
  if (const char* h = envValue("HOME")) {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return home / ".config" / "corvane" / "registry.ini";
}

// An unreadable file gives the default just as an absent key does; the caller is not told which it
// was.
std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
  IniFile ini;
  if (!load(registryFile(), ini, nullptr)) return std::string(defaultValue);
  auto v = ini.get(sectionOf(app, section), key);
  return v ? std::move(*v) : std::string(defaultValue);
}

bool SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                 std::string_view value, std::string* error) {
  const std::string name = sectionOf(app, section);
  // Names are checked before the file is touched, so a refused save leaves it as it was.
  if (!IniFile::validSectionName(name)) {
    setError(error, "cannot save setting: invalid section name '" + name + "'");
    return false;
  }
  if (!IniFile::validKeyName(key)) {
    setError(error, "cannot save setting: invalid key name '" + std::string(key) + "'");
    return false;
  }
  const fs::path file = registryFile();
  IniFile ini;
  // Stopping here matters: going on with an empty IniFile would replace an existing but unreadable
  // file and lose its settings.
  if (!load(file, ini, error)) return false;
  const auto old = ini.get(name, key);
  if (old && *old == value) return true;  // nothing to change
  ini.set(name, key, value);
  return store(file, ini, error);
}

// An empty key deletes the whole section. Deleting something that does not exist succeeds and
// writes nothing.
bool DeleteSetting(std::string_view app, std::string_view section, std::string_view key,
                   std::string* error) {
  const fs::path file = registryFile();
  if (!resolve(file)) return true;
  IniFile ini;
  if (!load(file, ini, error)) return false;
  const std::string name = sectionOf(app, section);
  const bool changed = key.empty() ? ini.removeSection(name) : ini.remove(name, key);
  return !changed || store(file, ini, error);
}

// An empty result can mean no entries, no such section or an unreadable file.
std::vector<std::pair<std::string, std::string>> GetAllSettings(std::string_view app,
                                                                 std::string_view section) {
  IniFile ini;
  if (!load(registryFile(), ini, nullptr)) return {};
  return ini.entries(sectionOf(app, section));
}

}  // namespace platform
