// Language tables written by tests: one record per text, the same text in
// the Swedish and the English column, so a test reads exactly the words it
// put there.
#pragma once

#include "foundation/language.h"

#include <cstdint>
#include <map>
#include <string>

namespace testenv {

// The bytes of a Language.dat holding these texts (Windows-1252) by number.
inline std::string LanguageTableBytes(const std::map<int, std::string>& texts) {
  std::string bytes;
  for (const auto& [number, text] : texts) {
    std::string record(Shade::kLanguageRecordSize, ' ');
    const auto n = static_cast<std::uint32_t>(number);
    for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    for (std::size_t column : {1u, 2u}) record.replace(4 + column * Shade::kLanguageTextSize, text.size(), text);
    bytes += record;
  }
  return bytes;
}

}  // namespace testenv
