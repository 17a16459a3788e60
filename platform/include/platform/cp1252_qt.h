// QString <-> Windows-1252 bytes, for the front end's file boundary
//. Same mapping as cp1252.h, including the five undefined
// bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D <-> U+0081, ...), so any byte string
// survives fromCp1252 -> toCp1252 unchanged.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

QString fromCp1252(std::string_view cp1252);

// Characters that cp1252 lacks become `replacement`, one per character (a
// surrogate pair counts as one character; a lone surrogate also gives one).
std::string toCp1252(const QString& text, char replacement = '?');

}  // namespace platform
