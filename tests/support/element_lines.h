// SURFACE.INP fixtures: a stored element table (one line a text, as read)
// with attribute lines of named elements replaced.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

namespace testenv {

// `lines` with, for each change, the line `attribute` lines below the
// element named `name` set to a tab and `text`; a name the table lacks
// fails the test.
inline std::vector<std::string> withElementAttributes(
    std::vector<std::string> lines, std::initializer_list<std::tuple<const char*, int, const char*>> changes) {
  for (const auto& [name, attribute, text] : changes) {
    const auto at = std::find(lines.begin(), lines.end(), name);
    EXPECT_NE(at, lines.end()) << name;
    if (at != lines.end()) *(at + attribute) = std::string("\t") + text;
  }
  return lines;
}

}  // namespace testenv
