// The keyed parameter file DLLInput.dat as the window-properties library reads it.
#include "glazeprops/dllinput.h"

#include "platform/paths.h"

namespace glazeprops {

std::optional<int> find_free_unit(const fortio::Units& units) { return units.freeUnit(); }

std::optional<DataLine> parse_dllinput_line(const std::string& line) {
  if (line.substr(0, kCommentColumns).find('#') != std::string::npos) return std::nullopt;
  try {
    fortio::ListReader reader(line, kDllInputName);
    const auto key = reader.optInt();
    const auto value = reader.optReal();
    reader.end();
    if (!key || !value) return std::nullopt;
    return DataLine{*key, *value};
  } catch (const fortio::Error&) {
    return std::nullopt;  // not a key and a number: passed over
  }
}

DllInputLines read_dllinput_lines(fortio::Units& units, const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kDllInputName;
  if (!platform::resolve(file)) {
    throw fortio::Error(fortio::Error::Kind::Open, file.string() + " is missing: it holds the boundary conditions of "
                                                                   "the U- and g-value calculation");
  }
  const auto unit = find_free_unit(units);
  if (!unit) throw fortio::Error(fortio::Error::Kind::Open, "no free file unit (11-99) to read " + file.string());
  units.open(*unit, file, fortio::Status::Old);
  const fortio::ScopedClose close(units, *unit);
  DllInputLines lines;
  while (const auto record = units.readRecord(*unit)) lines.push_back(parse_dllinput_line(*record));
  return lines;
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
