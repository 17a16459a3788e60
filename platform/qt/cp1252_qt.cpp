#include "platform/cp1252_qt.h"

#include "platform/cp1252.h"

namespace platform {

QString fromCp1252(std::string_view cp1252) {
  QString out;
  out.reserve(static_cast<qsizetype>(cp1252.size()));
  for (char c : cp1252) {
    // Every cp1252 character lies in the Basic Multilingual Plane.
    out.append(QChar(static_cast<char16_t>(cp1252ToCodePoint(static_cast<unsigned char>(c)))));
  }
  return out;
}

std::string toCp1252(const QString& text, char replacement) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
      ++i;  // a character outside the BMP: cp1252 has none of those
      out.push_back(replacement);
      continue;
    }
    if (c.isSurrogate()) {
      out.push_back(replacement);
      continue;
    }
    const auto byte = codePointToCp1252(c.unicode());
    out.push_back(byte ? static_cast<char>(*byte) : replacement);
  }
  return out;
}

}  // namespace platform
