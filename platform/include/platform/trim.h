// Trimming a text at its ends: one family for the whole tree. Each caller
// names the characters that go, since the files it reads differ: blanks
// only, blanks and TABs, blanks and NULs (fixed-width names), blanks and
// line ends, or all of these.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kBlanks = " ";
inline constexpr std::string_view kBlanksTabs = " \t";
inline constexpr std::string_view kBlanksNuls{" \0", 2};
inline constexpr std::string_view kBlanksLineEnds = " \r\n";
inline constexpr std::string_view kBlanksTabsLineEnds = " \t\r\n";

// The text without the characters of `chars` at both ends, at its end or at
// its start only; the views refer into the argument.
constexpr std::string_view trimView(std::string_view text, std::string_view chars) {
  const auto first = text.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(chars) - first + 1);
}
constexpr std::string_view trimRightView(std::string_view text, std::string_view chars) {
  const auto last = text.find_last_not_of(chars);
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}
constexpr std::string_view trimLeftView(std::string_view text, std::string_view chars) {
  const auto first = text.find_first_not_of(chars);
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}
inline std::string trim(std::string_view text, std::string_view chars) { return std::string(trimView(text, chars)); }
inline std::string trimRight(std::string_view text, std::string_view chars) {
  return std::string(trimRightView(text, chars));
}

}  // namespace platform
