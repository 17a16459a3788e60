// The trimming family: each set of characters goes at the ends named and
// nowhere else (TABs inside blank-only fields, NULs of fixed-width names and
// CR of a CR LF line are the cases the callers differ in).
#include "platform/trim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(Trim, EachSetGoesOnlyAtTheEndsNamed) {
  struct Row {
    std::string text;
    std::string_view chars;
    std::string both, right, left;
  };
  const Row rows[] = {
      {"  a b  ", platform::kBlanks, "a b", "  a b", "a b  "},
      {"\t a \t", platform::kBlanks, "\t a \t", "\t a \t", "\t a \t"},
      {"\t a \t", platform::kBlanksTabs, "a", "\t a", "a \t"},
      {"name \0\0"s, platform::kBlanksNuls, "name", "name", "name \0\0"s},
      {"line \r\n", platform::kBlanksLineEnds, "line", "line", "line \r\n"},
      {"line\t\r\n", platform::kBlanksLineEnds, "line\t", "line\t", "line\t\r\n"},
      {" \t\r\nx\r\n\t ", platform::kBlanksTabsLineEnds, "x", " \t\r\nx", "x\r\n\t "},
      {"   ", platform::kBlanks, "", "", ""},
      {"", platform::kBlanksTabs, "", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(platform::trim(row.text, row.chars), row.both);
    EXPECT_EQ(platform::trimRight(row.text, row.chars), row.right);
    EXPECT_EQ(std::string(platform::trimLeftView(row.text, row.chars)), row.left);
  }
}

}  // namespace
