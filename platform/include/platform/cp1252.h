// Windows-1252 text conversion.
//
// Files on disk are single-byte Windows-1252; source code and
// everything in memory that is not a file image is UTF-8. These functions
// convert at the boundary.
//
// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the C1 control characters of the same number (U+0081, ...),
// as Windows' own MultiByteToWideChar does, so every byte string survives
// cp1252 -> UTF-8 -> cp1252 unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character a Windows-1252 byte stands for. Every byte has one.
char32_t cp1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte for a Unicode character, or nothing when cp1252 has
// no such character.
std::optional<unsigned char> codePointToCp1252(char32_t cp);

// Windows-1252 bytes to UTF-8. Never fails.
std::string cp1252ToUtf8(std::string_view cp1252);

// UTF-8 to Windows-1252. Characters that cp1252 lacks become `replacement`
// (one per character); so does every byte that is not part of a valid UTF-8
// sequence (one per byte).
std::string utf8ToCp1252(std::string_view utf8, char replacement = '?');

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// True when every byte is below 0x80.
bool isAscii(std::string_view text);

// For files that come from outside (company exports, climate files): text
// that is valid UTF-8 and contains non-ASCII characters is converted to
// cp1252; anything else (pure ASCII, or bytes that are not valid UTF-8) is
// taken as cp1252 already and returned unchanged. A UTF-8 byte order mark at
// the start of UTF-8 text is dropped.
//
// The guess can only go wrong for cp1252 text whose non-ASCII bytes happen
// to form valid UTF-8 sequences (such as "Ã¥"), which real text practically
// never does.
std::string externalToCp1252(std::string_view bytes, char replacement = '?');

}  // namespace platform
