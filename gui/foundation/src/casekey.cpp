/*
 * Keeps case parameters in a text file in the case folder, as a key line followed by its value
 * line, and a single number in a file under the project folder. Both are read through one helper
 * that tells a missing file, which means defaults, from an unreadable one, which is reported. The
 * paths are built anew on each call from the current case and project folders, so those must be
 * set first.
 */
#include "foundation/casekey.h"

#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path caseKeyFile() { return fs::path(TORVE1::CasePath) / "CorvaneCase.dat"; }
fs::path embrasureFile() { return fs::path(TORVE1::ProjectPath) / "Temporar" / "ShadingEmbrasure"; }

// A line shorter than the key never matches, and text after the key is ignored: "Width 2" matches
// "Width".
bool beginsWith(std::string_view line, std::string_view key) { return line.substr(0, key.size()) == key; }

// The lines of the file; nothing when it is missing. *error is set when the
// file exists but cannot be read.
std::optional<std::vector<std::string>> readLines(const fs::path& file, std::string* error) {
  const auto found = platform::resolve(file);
  if (!found) return std::nullopt;
  const auto content = platform::readFile(*found, error);
  if (!content) return std::nullopt;
  return platform::splitLines(*content);
}

}  // namespace

namespace Shade {

bool WriteCaseParameter(std::string_view key, std::string_view value, std::string* error) {
  const fs::path file = caseKeyFile();
  std::string readError;
  auto read = readLines(file, &readError);
  // Only an unreadable file sets readError. Going on with no lines would replace its whole content
  // with this one pair.
  if (!read && !readError.empty()) {
    if (error) *error = readError;
    return false;
  }
  std::vector<std::string> lines = read ? std::move(*read) : std::vector<std::string>{};
  std::size_t at = 0;
  while (at < lines.size() && !beginsWith(lines[at], key)) ++at;
  // Unknown key: with lines A, 1 and key B, value 2, the file becomes A, 1, B, 2.
  if (at == lines.size()) {
    lines.emplace_back(key);
    lines.emplace_back(value);
  } else if (at + 1 == lines.size()) {
    // The key is the last line and has no value yet, so the value is appended.
    lines.emplace_back(value);
  } else {
    lines[at + 1] = std::string(value);
  }
  return platform::writeFileAtomic(file, platform::joinLinesCrlf(lines), error);
}

bool WriteCaseParameter(std::string_view key, int value, std::string* error) {
  return WriteCaseParameter(key, std::to_string(value), error);
}

std::string ReadCaseParameter(std::string_view key, std::string_view defaultValue, std::string* problem) {
  const fs::path file = caseKeyFile();
  std::string readError;
  const auto lines = readLines(file, &readError);
  if (!lines) {
    if (problem && !readError.empty()) *problem = readError;
    return std::string(defaultValue);
  }
  for (std::size_t i = 0; i < lines->size(); ++i) {
    if (!beginsWith((*lines)[i], key)) continue;
    // The first matching line decides; later duplicates are not looked at.
    if (i + 1 < lines->size()) return (*lines)[i + 1];
    if (problem) *problem = file.string() + ": line " + std::to_string(i + 1) + ": key \"" + std::string(key) +
                            "\" has no value line";
    break;
  }
  return std::string(defaultValue);
}

// Reading returns true with result untouched when the file is missing or empty, so the caller must
// set its default beforehand.
bool ShadingEmbrasureFile(int mode, double value, double& result, std::string* error) {
  const fs::path file = embrasureFile();
  if (mode == ShadingEmbrasureWrite) return TORVE1::WriteFileUnlessSame(file, vb::PrintForm(value) + "\r\n", error);
  if (mode != ShadingEmbrasureRead) {
    if (error) *error = file.string() + ": unknown operation " + std::to_string(mode);
    return false;
  }
  std::string readError;
  const auto lines = readLines(file, &readError);
  if (!lines) {
    if (!readError.empty()) {
      if (error) *error = readError;
      return false;
    }
    return true;
  }
  if (lines->empty()) return true;
  try {
    // If Val throws, the assignment does not happen and result keeps its earlier value.
    result = vb::Val(lines->front());
  } catch (const std::overflow_error&) {
    if (error) *error = file.string() + ": line 1: number out of range";
    return false;
  }
  return true;
}

}  // namespace Shade
