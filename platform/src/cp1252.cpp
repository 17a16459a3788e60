/*
 * Converts text between Windows-1252 and UTF-8 by way of single code points. Both directions share
 * the kHigh table, one indexing it by byte and the other searching it by value. decodeUtf8 is the
 * one judge of what valid UTF-8 is, for converting as well as for checking, and externalToCp1252
 * uses that check to tell which encoding its input is in.
 */
#include "platform/cp1252.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// 0x80..0x9F; the rest of the byte range is Latin-1 (byte value == code point).
// The undefined bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to the C1 controls.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 character at text[pos]. Returns its length (1..4) and sets
// cp, or returns 0 when the bytes there are not a valid sequence.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
  // The caller must pass a pos below text.size().
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  char32_t min;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII; 80..BF cannot
  // begin a character.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2; min = 0x80; cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3; min = 0x800; cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4; min = 0x10000; cp = b0 & 0x07;
  } else {
    return 0;
  }
  // Comparing what is left, not pos + len, avoids overflow and keeps the loop below inside the
  // text.
  if (text.size() - pos < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Turns down overlong forms (E0 80 80 gives 0, below 0x800), surrogates (ED A0 80 gives 0xD800)
  // and values past the Unicode range (F4 90 80 80 gives 0x110000).
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

char32_t cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

std::optional<unsigned char> codePointToCp1252(char32_t cp) {
  // 0x80..0x9F must go through the table: U+0081 is found there, while U+0080 is not, as byte 0x80
  // stands for U+20AC.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 8);
  for (char c : cp1252) appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp1252(std::string_view utf8, char replacement) {
  std::string out;
  // Enough for the whole result, since each round takes at least one byte and writes exactly one.
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(utf8, pos, cp);
    if (len == 0) {
      out.push_back(replacement);
      // Going on by one byte finds the next good character: E2 82 41 gives two replacements and
      // then "A".
      ++pos;
      continue;
    }
    const auto byte = codePointToCp1252(cp);
    out.push_back(byte ? static_cast<char>(*byte) : replacement);
    pos += len;
  }
  return out;
}

bool isValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(text, pos, cp);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

bool isAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string externalToCp1252(std::string_view bytes, char replacement) {
  // Bytes that are not valid UTF-8 are taken to be Windows-1252 already: a lone E9 stays, while C3
  // A9 becomes E9.
  if (isAscii(bytes) || !isValidUtf8(bytes)) return std::string(bytes);
  // The byte order mark has no Windows-1252 byte and would otherwise come out as a replacement.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return utf8ToCp1252(bytes, replacement);
}

}  // namespace platform
