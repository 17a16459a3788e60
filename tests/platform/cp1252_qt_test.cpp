/*
 * Checks the QString conversions to and from Windows-1252 on chosen characters, then holds them
 * against the std::string converter over all 256 byte values.
 */
#include "platform/cp1252.h"
#include "platform/cp1252_qt.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

TEST(Cp1252Qt, FromCp1252) {
  EXPECT_EQ(fromCp1252(""), QString());
  EXPECT_EQ(fromCp1252("G\xF6teborg"), QString::fromUtf8("Göteborg"));
  EXPECT_EQ(fromCp1252("\x80\x85\x99"), QString::fromUtf8("€…™"));
  EXPECT_EQ(fromCp1252("\x81\x9D"), QString(QChar(0x81)) + QChar(0x9D));
  // The explicit length keeps the NUL inside the view; built from the bare literal it would stop
  // there, with size 1.
  EXPECT_EQ(fromCp1252(std::string_view("a\0b", 3)).size(), 3);
}

TEST(Cp1252Qt, ToCp1252) {
  EXPECT_EQ(toCp1252(QString::fromUtf8("åäöÅÄÖ €")), "\xE5\xE4\xF6\xC5\xC4\xD6 \x80");
  EXPECT_EQ(toCp1252(QString::fromUtf8("Ωx")), "?x");
  EXPECT_EQ(toCp1252(QString::fromUtf8("a😀b")), "a?b");  // a surrogate pair is one character
  EXPECT_EQ(toCp1252(QString(QChar(0xD800)) + "z", '#'), "#z");  // lone surrogate
}

TEST(Cp1252Qt, AgreesWithUtf8ConverterOnEveryByte) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  const QString text = fromCp1252(bytes);
  EXPECT_EQ(text.toUtf8().toStdString(), cp1252ToUtf8(bytes));
  // Getting every byte back also shows that no two bytes share a character, the undefined ones
  // such as 0x81 included.
  EXPECT_EQ(toCp1252(text), bytes);
}
