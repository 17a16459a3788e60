// Shared steps of the case, library and element file readers and writers:
// loading a file as trimmed lines, naming a line in a problem, reading a
// whole number from a field without throwing, and refusing field values that
// would break a line-based format.
#pragma once

#include "foundation/filereadresult.h"
#include "foundation/helpers.h"

#include <platform/paths.h>
#include <platform/textfile.h>
#include <platform/vbnum.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TORVE1::filelines {

// Removes blanks (spaces only, never TABs) at both ends, as ReadLineTrim does.
struct Loaded {
  std::string file;                // the path as reported in problems
  std::vector<std::string> lines;  // every line, trimmed of blanks
};

// Loads folder/name, found whatever its letter case. Nothing when the file
// does not exist; when it exists but cannot be read, nothing and a problem in
// `result`. On success result.found is set.
inline std::optional<Loaded> load(const std::filesystem::path& folder, std::string_view name,
                                  FileReadResult& result) {
  const std::filesystem::path wanted = folder / std::string(name);
  const auto found = platform::resolve(wanted);
  if (!found) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::is_directory(*found, ec)) {
    result.problems.push_back(found->string() + ": is a folder, not a file");
    return std::nullopt;
  }
  std::string error;
  const auto bytes = platform::readFile(*found, &error);
  if (!bytes) {
    result.problems.push_back(error.empty() ? found->string() + ": cannot be read" : error);
    return std::nullopt;
  }
  Loaded loaded;
  loaded.file = found->string();
  for (const auto& line : platform::splitLines(*bytes)) loaded.lines.push_back(TORVE1::Trim(line));
  result.found = true;
  return loaded;
}

// "<file> line <n>: <what>"; lineNumber counts from 1.
inline std::string atLine(const std::string& file, std::size_t lineNumber, std::string_view what) {
  return file + " line " + std::to_string(lineNumber) + ": " + std::string(what);
}

// The value of the text rounded to a whole number (halves to even), as the
// old readers read volume, type and entry numbers. Nothing when the value
// does not fit a 32-bit integer.
inline std::optional<int> roundedValue(std::string_view text) {
  try {
    return vb::CInt(vb::Val(text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The value of the text, or nothing when it is beyond the double range.
inline std::optional<double> value(std::string_view text) {
  try {
    return vb::Val(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A writer refuses a value holding a line break (it would shift every later
// line) and, where the TAB separates fields, a TAB.
inline bool fieldFits(std::string_view text, bool tabAllowed) {
  for (const char c : text) {
    if (c == '\r' || c == '\n') return false;
    if (c == '\t' && !tabAllowed) return false;
  }
  return true;
}

inline bool refuse(std::string* error, const std::filesystem::path& target, std::string_view what) {
  if (error) *error = target.string() + ": not written, " + std::string(what);
  return false;
}

// Writes the lines, each ended by CR LF, as the whole file (temporary file
// and rename, to the existing spelling of the name when there is one).
inline bool writeLines(const std::filesystem::path& target, const std::vector<std::string>& lines,
                       std::string* error) {
  return WriteFileUnlessSame(target, platform::joinLinesCrlf(lines), error);
}

}  // namespace TORVE1::filelines
