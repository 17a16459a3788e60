// Builds the binary language table Language.dat from its readable source.
//
// Source: UTF-8 lines "number<TAB>Swedish<TAB>English"; lines starting with
// '#' and blank lines are skipped. Output: one 2809-byte record per text,
// in source order: the number as a 32-bit little-endian integer, then eleven
// 255-byte Windows-1252 fields, blank-filled; column 1 holds the Swedish
// text, column 2 the English one, the other columns stay blank.
//
// Every problem (bad number, wrong field count, a character Windows-1252
// lacks, a text over 255 bytes, a number given twice) is reported with its
// line; the output is written only when there are none.
#include "platform/cp1252.h"
#include "platform/textfile.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kRecordSize = 2809;
constexpr std::size_t kTextSize = 255;

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_language_dat SOURCE.txt Language.dat\n";
    return 2;
  }
  const std::string source = argv[1];
  std::string error;
  const auto text = platform::readFile(source, &error);
  if (!text) {
    std::cerr << source << ": " << error << "\n";
    return 1;
  }

  std::vector<std::string> problems;
  std::set<std::int32_t> seen;
  std::string out;
  const auto lines = platform::splitLines(*text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = source + ":" + std::to_string(i + 1) + ": ";
    if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string::npos) continue;
    const auto fields = splitTabs(line);
    if (fields.size() != 3) {
      problems.push_back(where + "expected number, Swedish and English text separated by TABs, found " +
                         std::to_string(fields.size()) + " fields");
      continue;
    }
    std::int32_t number = 0;
    const auto [end, ec] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), number);
    if (ec != std::errc() || end != fields[0].data() + fields[0].size() || number == 0) {
      problems.push_back(where + "text number \"" + fields[0] + "\" is not a whole number other than 0");
      continue;
    }
    if (!seen.insert(number).second) {
      problems.push_back(where + "text number " + fields[0] + " is given twice");
      continue;
    }
    std::string record(kRecordSize, ' ');
    const auto u = static_cast<std::uint32_t>(number);
    for (int b = 0; b < 4; ++b) record[b] = static_cast<char>((u >> (8 * b)) & 0xFF);
    bool ok = true;
    for (int column = 1; column <= 2; ++column) {
      const std::string& utf8 = fields[column];
      if (!platform::isValidUtf8(utf8)) {
        problems.push_back(where + "column " + std::to_string(column) + " is not valid UTF-8");
        ok = false;
        continue;
      }
      const std::string ansi = platform::utf8ToCp1252(utf8, '\x01');
      if (ansi.find('\x01') != std::string::npos) {
        problems.push_back(where + "column " + std::to_string(column) + " has a character Windows-1252 lacks");
        ok = false;
        continue;
      }
      if (ansi.size() > kTextSize) {
        problems.push_back(where + "column " + std::to_string(column) + " is " + std::to_string(ansi.size()) +
                           " characters long, at most 255 fit");
        ok = false;
        continue;
      }
      record.replace(4 + kTextSize * static_cast<std::size_t>(column), ansi.size(), ansi);
    }
    if (ok) out += record;
  }
  if (!problems.empty()) {
    for (const auto& p : problems) std::cerr << p << "\n";
    return 1;
  }
  if (!platform::writeFileAtomic(argv[2], out, &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
