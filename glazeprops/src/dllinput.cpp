// The keyed parameter file DLLInput.dat as the window-properties library reads it.
#include "glazeprops/dllinput.h"

#include "platform/paths.h"

namespace glazeprops {

std::optional<int> find_free_unit(const fortio::Units& units) { return units.freeUnit(); }

namespace {

// Only the first kCommentColumns characters are searched, so a "#" further right leaves the line a
// data line. A line shorter than that is searched whole, and an empty one is no comment.
bool comment(const std::string& line) { return line.substr(0, kCommentColumns).find('#') != std::string::npos; }

// The data line, or nothing with the reason in `why`.
std::optional<DataLine> parse(const std::string& line, std::string& why) {
  try {
    fortio::ListReader reader(line, kDllInputName);
    const auto key = reader.optInt();
    const auto value = reader.optReal();
    reader.end();
    if (!key || !value) {
      why = !key ? "no key" : "no value";
      return std::nullopt;
    }
    return DataLine{*key, *value};
  } catch (const fortio::Error& e) {
    why = e.what();
    // Cuts the message through its first ": ", so "a: b: c" leaves "b: c"; a message without that
    // mark stays whole.
    if (const auto colon = why.find(": "); colon != std::string::npos) why.erase(0, colon + 2);
    return std::nullopt;  // not a key and a number: passed over
  }
}

}  // namespace

// A comment, a blank line and a line that does not parse all come back as nothing, and the reason
// is dropped; read_dllinput_file is the route that keeps it.
std::optional<DataLine> parse_dllinput_line(const std::string& line) {
  if (comment(line)) return std::nullopt;
  std::string why;
  return parse(line, why);
}

// A missing file or a lack of free units is returned in `unreadable` with no lines read, not
// thrown. Errors raised while opening or reading are not caught here and reach the caller.
DllInputFile read_dllinput_file(fortio::Units& units, const std::filesystem::path& folder) {
  DllInputFile read;
  const std::filesystem::path file = folder / kDllInputName;
  // Falls back to the unresolved path, so that messages can name the file even when it is not
  // found.
  read.file = platform::resolve(file).value_or(file);
  if (!platform::resolve(file)) {
    read.unreadable = fortio::Error(fortio::Error::Kind::Open, file.string() + " is missing: it holds the boundary "
                                                                             "conditions of the U- and g-value calculation");
    return read;
  }
  const auto unit = find_free_unit(units);
  if (!unit) {
    read.unreadable = fortio::Error(fortio::Error::Kind::Open, "no free file unit (11-99) to read " + file.string());
    return read;
  }
  units.open(*unit, file, fortio::Status::Old);
  const fortio::ScopedClose close(units, *unit);
  while (const auto record = units.readRecord(*unit)) {
    if (comment(*record)) {
      // An empty entry still goes in for a comment, which keeps one entry per record: lines[i]
      // belongs to record i + 1.
      read.lines.emplace_back();
      // A key and a number before the "#": a value with a note behind it,
      // or a data line commented out. Either way the line is a comment.
      const std::string before = record->substr(0, record->find('#'));
      // The text before the first "#" decides: "5 20.0 # note" leaves "5 20.0 " and is noted,
      // while "# 5 20.0" leaves nothing to parse and passes silently. The reason in `why` is not
      // used here.
      std::string why;
      if (const auto data = parse(before, why)) {
        const int line = static_cast<int>(units.recordNumber(*unit));
        read.noted.push_back({line, *data, *record});
        read.notes.push_back(std::string(kDllInputName) + " line " + std::to_string(line) + ": \"" + *record +
                             "\": a line holding \"#\" is a comment, key " + std::to_string(data->key) +
                             " is not read from it; the line is passed over");
      }
      continue;
    }
    std::string why;
    read.lines.push_back(parse(*record, why));
    // Blank lines get their empty entry above but no note.
    if (!read.lines.back() && record->find_first_not_of(" \t") != std::string::npos) {
      read.notes.push_back(std::string(kDllInputName) + " line " + std::to_string(units.recordNumber(*unit)) + ": \"" +
                           *record + "\": " + why + "; the line is passed over");
    }
  }
  return read;
}

// Turns the `unreadable` result into an exception, for callers that need only the lines.
DllInputLines read_dllinput_lines(fortio::Units& units, const std::filesystem::path& folder) {
  DllInputFile read = read_dllinput_file(units, folder);
  if (read.unreadable) throw *read.unreadable;
  // A member of a local is not moved implicitly on return; without std::move the vector would be
  // copied.
  return std::move(read.lines);
}

// The first line with the key wins over later duplicates. An absent key gives 0, the same as a
// stored 0; missing_dllinput_keys tells the two apart.
float dllinput_value(const DllInputLines& lines, int key) {
  for (const auto& data : lines) {
    if (data && data->key == key) return data->value;
  }
  return 0.0f;
}

std::string dllinput_key_name(int key) {
  const char* name = nullptr;
  switch (key) {
    case kSunAltitude: name = "the sun altitude"; break;
    case kDirectIrradiance: name = "the direct irradiance"; break;
    case kOutdoorTemperatureU: name = "the U case's outdoor temperature"; break;
    case kIndoorTemperatureU: name = "the U case's indoor temperature"; break;
    case kOutdoorCoefficientU: name = "the U case's outdoor film coefficient"; break;
    case kIndoorCoefficientU: name = "the U case's indoor film coefficient"; break;
    case kOutdoorTemperatureG: name = "the g case's outdoor temperature"; break;
    case kIndoorTemperatureG: name = "the g case's indoor temperature"; break;
    case kOutdoorCoefficientG: name = "the g case's outdoor film coefficient"; break;
    case kIndoorCoefficientG: name = "the g case's indoor film coefficient"; break;
    case kGapCorrelation: name = "the gap convection correlation"; break;
    default: break;
  }
  const std::string k = "key " + std::to_string(key);
  return name ? k + " (" + name + ")" : k;
}

// Returns nothing when every requested key has a data line, otherwise one message covering all the
// missing ones.
std::optional<std::string> missing_dllinput_keys(const DllInputFile& file, std::span<const int> keys) {
  std::vector<std::string> problems;
  bool beforeNotes = false;
  for (const int key : keys) {
    bool given = false;
    // The same match as in dllinput_value, so a key counted as given here is one that lookup
    // finds.
    for (const auto& data : file.lines) given = given || (data && data->key == key);
    if (given) continue;
    std::string problem = dllinput_key_name(key);
    for (const NotedLine& n : file.noted) {
      if (n.data.key != key) continue;
      problem += " stands only on line " + std::to_string(n.line) + ", \"" + n.text +
                 "\", before a note; a line holding \"#\" is a comment: put the note on a line of its own";
      beforeNotes = true;
      // Only the first commented line with this key is quoted.
      break;
    }
    problems.push_back(problem);
  }
  if (problems.empty()) return std::nullopt;
  std::string text = file.file.string() + ": no data line gives ";
  // The short form needs several keys, all missing and none found before a note; otherwise the
  // line hints in `problems` would be lost.
  if (problems.size() == keys.size() && keys.size() > 1 && !beforeNotes) {
    text += "any of the keys";
    // Keys 3, 4 and 5 come out as " 3, 4 and 5".
    for (std::size_t i = 0; i < keys.size(); ++i)
      text += (i == 0 ? " " : i + 1 == keys.size() ? " and " : ", ") + std::to_string(keys[i]);
    return text;
  }
  for (std::size_t i = 0; i < problems.size(); ++i) text += (i == 0 ? "" : "; ") + problems[i];
  return text;
}

// Reads the whole file again on each call and throws when it is unreadable; for several keys, read
// the lines once and use dllinput_value.
float read_dllinput(fortio::Units& units, const std::filesystem::path& folder, int key) {
  return dllinput_value(read_dllinput_lines(units, folder), key);
}

}  // namespace glazeprops
