#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

std::string allBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

struct Pair {
  const char* cp1252;
  const char* utf8;
};

}  // namespace

TEST(Cp1252, KnownCharacters) {
  // Swedish letters, the 0x80-0x9F block and Latin-1 edges, checked against
  // the published Windows-1252 table.
  const Pair cases[] = {
      {"", ""},
      {"abc 123", "abc 123"},
      {"\xE5\xE4\xF6\xC5\xC4\xD6", "åäöÅÄÖ"},
      {"\x80", "€"},
      {"\x82\x83\x84\x85", "‚ƒ„…"},
      {"\x86\x87\x88\x89", "†‡ˆ‰"},
      {"\x8A\x8B\x8C\x8E", "Š‹ŒŽ"},
      {"\x91\x92\x93\x94", "‘’“”"},
      {"\x95\x96\x97\x98", "•–—˜"},
      {"\x99\x9A\x9B\x9C\x9E\x9F", "™š›œžŸ"},
      {"\xA0", "\xC2\xA0"},
      {"\xB0\xB2\xB5", "°²µ"},
      {"\xD7\xF7\xDF\xFF", "×÷ßÿ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
  }
}

TEST(Cp1252, UndefinedBytesMapToC1Controls) {
  EXPECT_EQ(cp1252ToUtf8("\x81"), "\xC2\x81");
  EXPECT_EQ(cp1252ToUtf8("\x8D"), "\xC2\x8D");
  EXPECT_EQ(cp1252ToUtf8("\x8F"), "\xC2\x8F");
  EXPECT_EQ(cp1252ToUtf8("\x90"), "\xC2\x90");
  EXPECT_EQ(cp1252ToUtf8("\x9D"), "\xC2\x9D");
  EXPECT_EQ(utf8ToCp1252("\xC2\x81\xC2\x9D"), "\x81\x9D");
  // The other C1 controls have no byte of their own (0x80 is the euro sign).
  EXPECT_EQ(utf8ToCp1252("\xC2\x80"), "?");
  EXPECT_EQ(utf8ToCp1252("\xC2\x9F"), "?");
}

TEST(Cp1252, EveryByteRoundTrips) {
  const std::string bytes = allBytes();
  const std::string utf8 = cp1252ToUtf8(bytes);
  EXPECT_TRUE(isValidUtf8(utf8));
  EXPECT_EQ(utf8ToCp1252(utf8), bytes);
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = cp1252ToCodePoint(static_cast<unsigned char>(b));
    ASSERT_EQ(codePointToCp1252(cp), static_cast<unsigned char>(b)) << b;
  }
}

TEST(Cp1252, MissingCharactersBecomeReplacement) {
  EXPECT_EQ(utf8ToCp1252("a\xE2\x82\xAC" "b"), "a\x80" "b");  // euro exists
  EXPECT_EQ(utf8ToCp1252("Ωmega"), "?mega");                    // Greek does not
  EXPECT_EQ(utf8ToCp1252("日本"), "??");                        // one per character
  EXPECT_EQ(utf8ToCp1252("x😀y"), "x?y");                       // 4-byte sequence
  EXPECT_EQ(utf8ToCp1252("Ω", '_'), "_");
  EXPECT_FALSE(codePointToCp1252(0x3A9));
}

TEST(Cp1252, InvalidUtf8BytesBecomeReplacement) {
  EXPECT_EQ(utf8ToCp1252("a\xE5" "b"), "a?b");             // lone cp1252 å
  EXPECT_EQ(utf8ToCp1252("\xC3"), "?");                      // truncated
  EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "??");                 // overlong '/'
  EXPECT_EQ(utf8ToCp1252("\xED\xA0\x80"), "???");            // surrogate
  EXPECT_EQ(utf8ToCp1252("\xF4\x90\x80\x80"), "????");       // above U+10FFFF
  EXPECT_EQ(utf8ToCp1252("\xE2\x82" "A"), "??A");            // cut sequence
}

TEST(Cp1252, Utf8Validity) {
  EXPECT_TRUE(isValidUtf8(""));
  EXPECT_TRUE(isValidUtf8("plain"));
  EXPECT_TRUE(isValidUtf8("åäö € 😀"));
  EXPECT_TRUE(isValidUtf8("\xF4\x8F\xBF\xBF"));  // U+10FFFF
  EXPECT_FALSE(isValidUtf8("\xE5"));
  EXPECT_FALSE(isValidUtf8("\x80"));
  EXPECT_FALSE(isValidUtf8("\xC1\x81"));
  EXPECT_FALSE(isValidUtf8("\xE0\x80\x80"));
  EXPECT_FALSE(isValidUtf8("\xED\xBF\xBF"));
  EXPECT_FALSE(isValidUtf8("\xF5\x80\x80\x80"));
  EXPECT_FALSE(isValidUtf8("\xE2\x82"));
}

TEST(Cp1252, ExternalText) {
  // UTF-8 with non-ASCII: converted.
  EXPECT_EQ(externalToCp1252("Göteborg"), "G\xF6teborg");
  EXPECT_EQ(externalToCp1252("\xEF\xBB\xBFMalmö"), "Malm\xF6");  // BOM dropped
  // cp1252 already (not valid UTF-8): unchanged.
  EXPECT_EQ(externalToCp1252("G\xF6teborg"), "G\xF6teborg");
  EXPECT_EQ(externalToCp1252("\x93quoted\x94 \x80"), "\x93quoted\x94 \x80");
  // ASCII: unchanged.
  EXPECT_EQ(externalToCp1252("Stockholm\r\n"), "Stockholm\r\n");
  EXPECT_EQ(externalToCp1252(""), "");
  // Mixed valid UTF-8 with a character cp1252 lacks.
  EXPECT_EQ(externalToCp1252("Ω=1"), "?=1");
}
