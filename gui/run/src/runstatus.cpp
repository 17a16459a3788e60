// ECM.Dat as the calculation form writes and checks it.
#include "run/runstatus.h"

#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/textfile.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>

namespace RunStatus {

namespace {

std::filesystem::path runStatusFile() { return std::filesystem::path(TORVE1::CasePath) / "ECM.Dat"; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool WriteRunStart(std::string* error) {
  const std::string record = " 0 " + TORVE1::PadField("Start", 10, "V") + "\r\n";
  return platform::writeFileAtomic(runStatusFile(), record, error);
}

bool RunStatusOk(std::string& name) {
  const auto file = runStatusFile();
  if (!TORVE1::FileExists(file)) {
    name = "??";
    return false;
  }
  const auto content = platform::readFile(file);
  const auto lines = content ? platform::splitLines(*content) : std::vector<std::string>{};
  if (lines.empty()) {
    name = "??";
    return false;
  }

  // Two free-format items: a 16-bit integer ending at the first blank after
  // it, and the rest of the line with its leading blanks skipped.
  const std::string_view line = lines.front();
  std::size_t pos = 0;
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  const std::size_t codeStart = pos;
  while (pos < line.size() && !isBlank(line[pos])) ++pos;
  std::string_view codeText = line.substr(codeStart, pos - codeStart);
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  name = std::string(line.substr(pos));

  if (!codeText.empty() && codeText.front() == '+') codeText.remove_prefix(1);
  std::int16_t code = 0;
  const auto [end, status] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
  if (codeText.empty() || status != std::errc{} || end != codeText.data() + codeText.size()) return false;
  return code == 0;
}

}  // namespace RunStatus
