// The keyed parameter file DLLInput.dat as the window-properties library reads it.
#include "glazeprops/dllinput.h"

#include "platform/paths.h"

namespace glazeprops {

std::optional<int> find_free_unit(const fortio::Units& units) { return units.freeUnit(); }

namespace {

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
    if (const auto colon = why.find(": "); colon != std::string::npos) why.erase(0, colon + 2);
    return std::nullopt;  // not a key and a number: passed over
  }
}

}  // namespace

std::optional<DataLine> parse_dllinput_line(const std::string& line) {
  if (comment(line)) return std::nullopt;
  std::string why;
  return parse(line, why);
}

DllInputFile read_dllinput_file(fortio::Units& units, const std::filesystem::path& folder) {
  DllInputFile read;
  const std::filesystem::path file = folder / kDllInputName;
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
      read.lines.emplace_back();
      continue;
    }
    std::string why;
    read.lines.push_back(parse(*record, why));
    if (!read.lines.back() && record->find_first_not_of(" \t") != std::string::npos) {
      read.notes.push_back(std::string(kDllInputName) + " line " + std::to_string(units.recordNumber(*unit)) + ": \"" +
                           *record + "\": " + why + "; the line is passed over");
    }
  }
  return read;
}

DllInputLines read_dllinput_lines(fortio::Units& units, const std::filesystem::path& folder) {
  DllInputFile read = read_dllinput_file(units, folder);
  if (read.unreadable) throw *read.unreadable;
  return std::move(read.lines);
}

float dllinput_value(const DllInputLines& lines, int key) {
  for (const auto& data : lines) {
    if (data && data->key == key) return data->value;
  }
  return 0.0f;
}

float read_dllinput(fortio::Units& units, const std::filesystem::path& folder, int key) {
  return dllinput_value(read_dllinput_lines(units, folder), key);
}

}  // namespace glazeprops
