// Formats, fixed-column reading and formatted output of the Fortran-style
// I/O kit.
#include "enginelib/fortio.h"

#include "fortio_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace fortio {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// ---------------------------------------------------------------- parseFormat

Edit makeEdit(Edit::Type type, int width = 0) {
  Edit e;
  e.type = type;
  e.width = width;
  return e;
}

class FormatParser {
 public:
  explicit FormatParser(std::string_view text) : text_(text) {}

  std::vector<Edit> parse() {
    skipBlanks();
    std::vector<Edit> edits;
    if (pos_ < text_.size() && text_[pos_] == '(') {
      ++pos_;
      edits = list(true);
      skipBlanks();
      if (pos_ != text_.size()) fail("text after the closing parenthesis");
    } else {
      edits = list(false);
    }
    return edits;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw Error(Error::Kind::BadFormat,
                "format \"" + std::string(text_) + "\": " + what + " at position " + std::to_string(pos_ + 1));
  }

  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  std::optional<int> number() {
    skipBlanks();
    if (pos_ >= text_.size() || !isDigit(text_[pos_])) return std::nullopt;
    long value = 0;
    while (pos_ < text_.size() && isDigit(text_[pos_])) {
      value = value * 10 + (text_[pos_++] - '0');
      if (value > 1'000'000) fail("number too large");
    }
    return static_cast<int>(value);
  }

  int requiredNumber(const char* what) {
    const auto n = number();
    if (!n) fail(std::string("missing ") + what);
    return *n;
  }

  std::vector<Edit> list(bool nested) {
    std::vector<Edit> out;
    for (;;) {
      skipBlanks();
      if (pos_ >= text_.size()) {
        if (nested) fail("missing closing parenthesis");
        return out;
      }
      const char c = text_[pos_];
      if (c == ')') {
        if (!nested) fail("unbalanced parenthesis");
        ++pos_;
        return out;
      }
      if (c == ',') { ++pos_; continue; }
      if (c == '\'' || c == '"') { out.push_back(literal(c)); continue; }

      const std::optional<int> repeat = number();
      if (repeat && *repeat == 0) fail("repeat count 0");
      const int times = repeat.value_or(1);
      skipBlanks();
      if (pos_ >= text_.size()) fail("missing edit descriptor");
      const char d = upper(text_[pos_++]);
      std::vector<Edit> item;
      switch (d) {
        case '(': item = list(true); break;
        case '/': item.push_back(makeEdit(Edit::Type::Slash)); break;
        case 'I': item.push_back(makeEdit(Edit::Type::I, requiredNumber("width"))); break;
        case 'F':
        case 'E': {
          Edit e = makeEdit(d == 'F' ? Edit::Type::F : Edit::Type::E, requiredNumber("width"));
          skipBlanks();
          if (pos_ >= text_.size() || text_[pos_] != '.') fail("missing decimals");
          ++pos_;
          e.decimals = requiredNumber("decimals");
          item.push_back(e);
          break;
        }
        case 'A': item.push_back(makeEdit(Edit::Type::A, number().value_or(0))); break;
        case 'X':  // nX: the count is the number in front
          out.push_back(makeEdit(Edit::Type::X, times));
          continue;
        case 'T': item.push_back(makeEdit(Edit::Type::T, requiredNumber("column"))); break;
        default:
          --pos_;
          fail(std::string("unknown edit descriptor '") + text_[pos_] + "'");
      }
      for (int k = 0; k < times; ++k) out.insert(out.end(), item.begin(), item.end());
    }
  }

  Edit literal(char quote) {
    ++pos_;
    std::string value;
    for (;;) {
      if (pos_ >= text_.size()) fail("unterminated literal");
      const char c = text_[pos_++];
      if (c == quote) {
        if (pos_ < text_.size() && text_[pos_] == quote) {
          value += quote;
          ++pos_;
          continue;
        }
        break;
      }
      value += c;
    }
    Edit e = makeEdit(Edit::Type::Literal);
    e.text = std::move(value);
    return e;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// ------------------------------------------------------------------ output

std::string stars(int width) { return std::string(static_cast<std::size_t>(width > 0 ? width : 1), '*'); }

std::string padLeft(std::string s, int width) {
  if (width > 0 && static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

// Infinity and NaN as the F and E descriptors write them.
std::string nonFinite(double value, int width) {
  std::string text;
  if (std::isnan(value)) {
    if (width == 0 || width >= 3) text = "NaN";
  } else if (value > 0) {
    if (width == 0 || width >= 8) text = "Infinity";
    else if (width >= 3) text = "Inf";
  } else {
    if (width == 0 || width >= 9) text = "-Infinity";
    else if (width >= 4) text = "-Inf";
  }
  if (text.empty()) return stars(width);
  return padLeft(std::move(text), width);
}

// Sign, optional leading zero and digits fitted into `width` (0: shortest).
std::string fit(bool negative, bool optionalZero, const std::string& body, int width) {
  const int required = (negative ? 1 : 0) + static_cast<int>(body.size());
  std::string out = negative ? "-" : "";
  if (width == 0) return out + body;
  if (required > width) return stars(width);
  if (optionalZero && required < width) out += '0';
  return padLeft(out + body, width);
}

void checkField(int width, int decimals, const char* descriptor) {
  if (width < 0 || decimals < 0)
    throw Error(Error::Kind::BadFormat, std::string(descriptor) + std::to_string(width) + "." +
                                            std::to_string(decimals) + ": negative width or decimals");
}

template <class T>
std::string shortestReal(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, res.ptr);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

}  // namespace

std::vector<Edit> parseFormat(std::string_view format) { return FormatParser(format).parse(); }

std::string formatI(long long value, int width) {
  if (width < 0) throw Error(Error::Kind::BadFormat, "I" + std::to_string(width) + ": negative width");
  std::string s = std::to_string(value);
  if (width == 0) return s;
  if (static_cast<int>(s.size()) > width) return stars(width);
  return padLeft(std::move(s), width);
}

std::string formatF(double value, int width, int decimals) {
  checkField(width, decimals, "F");
  if (!std::isfinite(value)) return nonFinite(value, width);
  const bool negative = std::signbit(value);
  std::string buf(static_cast<std::size_t>(decimals) + 400, '\0');
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::fixed, decimals);
  std::string digits(buf.data(), res.ptr);
  std::string intPart = digits, fraction;
  if (const auto point = digits.find('.'); point != std::string::npos) {
    intPart = digits.substr(0, point);
    fraction = digits.substr(point + 1);
  }
  // The zero before the point may go only when decimals follow it.
  const bool optionalZero = decimals > 0 && intPart == "0";
  return fit(negative, optionalZero, (optionalZero ? "" : intPart) + "." + fraction, width);
}

std::string formatE(double value, int width, int decimals) {
  if (width < 1 || decimals < 1)
    throw Error(Error::Kind::BadFormat,
                "E" + std::to_string(width) + "." + std::to_string(decimals) + ": width and decimals must be at least 1");
  if (!std::isfinite(value)) return nonFinite(value, width);
  const bool negative = std::signbit(value);
  std::string digits;
  int exponent = 0;  // of the form 0.ddd x 10^exponent
  if (value == 0) {
    digits.assign(static_cast<std::size_t>(decimals), '0');
  } else {
    std::string buf(static_cast<std::size_t>(decimals) + 32, '\0');
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::scientific, decimals - 1);
    const std::string s(buf.data(), res.ptr);  // d.ddde+xx
    const auto e = s.find('e');
    for (std::size_t k = 0; k < e; ++k)
      if (s[k] != '.') digits += s[k];
    exponent = std::atoi(s.c_str() + e + 1) + 1;
  }
  std::string expText;
  const int magnitude = std::abs(exponent);
  const char sign = exponent < 0 ? '-' : '+';
  if (magnitude <= 99) {
    expText = std::string("E") + sign + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
  } else if (magnitude <= 999) {
    expText = sign + std::to_string(magnitude);
  } else {
    return stars(width);
  }
  return fit(negative, true, "." + digits + expText, width);
}

std::string formatA(std::string_view text, int width) {
  if (width <= 0) return std::string(text);
  std::string s(text.substr(0, static_cast<std::size_t>(width)));
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// ------------------------------------------------------------- FieldReader

FieldReader::FieldReader(std::string_view record) : record_(record) {}

FieldReader::FieldReader(std::string_view record, std::string where) : record_(record), where_(std::move(where)) {}

std::string FieldReader::field(int width) {
  if (width < 0) throw Error(Error::Kind::BadFormat, "negative field width " + std::to_string(width));
  std::string text;
  if (pos_ < record_.size()) text = record_.substr(pos_, static_cast<std::size_t>(width));
  text.resize(static_cast<std::size_t>(width), ' ');
  pos_ += static_cast<std::size_t>(width);
  return text;
}

void FieldReader::bad(std::string_view what, std::size_t first, int width, std::string_view text) const {
  const auto b = text.find_first_not_of(' ');
  const auto e = text.find_last_not_of(' ');
  const std::string_view shown = b == std::string_view::npos ? std::string_view{} : text.substr(b, e - b + 1);
  std::string message = "columns " + std::to_string(first + 1) + "-" + std::to_string(first + static_cast<std::size_t>(width)) +
                        ": " + std::string(what) + " '" + std::string(shown) + "'";
  if (!where_.empty()) message = where_ + ": " + message;
  throw Error(Error::Kind::BadValue, message);
}

namespace {
std::string withoutBlanks(const std::string& text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t') s += c;
  return s;
}
}  // namespace

std::int32_t FieldReader::readInt(int width) {
  const std::size_t first = pos_;
  const std::string text = field(width);
  std::int32_t value = 0;
  switch (detail::parseInt(withoutBlanks(text), true, value)) {
    case detail::NumberResult::Ok: return value;
    case detail::NumberResult::OutOfRange: bad("integer out of range", first, width, text);
    case detail::NumberResult::NonFinite:
    case detail::NumberResult::Malformed: break;
  }
  bad("not an integer", first, width, text);
}

float FieldReader::readReal(int width, int decimals) {
  const std::size_t first = pos_;
  const std::string text = field(width);
  float value = 0;
  switch (detail::parseInputReal(withoutBlanks(text), decimals, true, value)) {
    case detail::NumberResult::Ok: return value;
    case detail::NumberResult::OutOfRange: bad("number out of range", first, width, text);
    case detail::NumberResult::NonFinite: bad("not a finite number", first, width, text);
    case detail::NumberResult::Malformed: break;
  }
  bad("not a number", first, width, text);
}

double FieldReader::readDouble(int width, int decimals) {
  const std::size_t first = pos_;
  const std::string text = field(width);
  double value = 0;
  switch (detail::parseInputReal(withoutBlanks(text), decimals, true, value)) {
    case detail::NumberResult::Ok: return value;
    case detail::NumberResult::OutOfRange: bad("number out of range", first, width, text);
    case detail::NumberResult::NonFinite: bad("not a finite number", first, width, text);
    case detail::NumberResult::Malformed: break;
  }
  bad("not a number", first, width, text);
}

std::string FieldReader::readText(int width) {
  if (width == 0) {
    std::string rest = pos_ < record_.size() ? record_.substr(pos_) : std::string();
    pos_ = std::max(pos_, record_.size());
    return rest;
  }
  return field(width);
}

void FieldReader::skip(int columns) {
  if (columns < 0 && static_cast<std::size_t>(-columns) > pos_) pos_ = 0;
  else pos_ = static_cast<std::size_t>(static_cast<long long>(pos_) + columns);
}

void FieldReader::tab(int column) { pos_ = column > 1 ? static_cast<std::size_t>(column - 1) : 0; }

std::size_t FieldReader::column() const { return pos_ + 1; }

// ------------------------------------------------------------ RecordWriter

RecordWriter& RecordWriter::i(long long value, int width) { current_ += formatI(value, width); return *this; }
RecordWriter& RecordWriter::f(double value, int width, int decimals) { current_ += formatF(value, width, decimals); return *this; }
RecordWriter& RecordWriter::e(double value, int width, int decimals) { current_ += formatE(value, width, decimals); return *this; }
RecordWriter& RecordWriter::a(std::string_view text, int width) { current_ += formatA(text, width); return *this; }
RecordWriter& RecordWriter::x(int blanks) {
  if (blanks > 0) current_.append(static_cast<std::size_t>(blanks), ' ');
  return *this;
}
RecordWriter& RecordWriter::lit(std::string_view text) { current_ += text; return *this; }
RecordWriter& RecordWriter::slash() {
  done_.push_back(std::move(current_));
  current_.clear();
  return *this;
}

std::vector<std::string> RecordWriter::records() const {
  std::vector<std::string> all = done_;
  all.push_back(current_);
  return all;
}

// -------------------------------------------------------------- ListWriter

ListWriter& ListWriter::operator<<(std::string_view text) { record_ += text; return *this; }
ListWriter& ListWriter::operator<<(long long value) { record_ += ' ' + std::to_string(value); return *this; }
ListWriter& ListWriter::operator<<(float value) { record_ += ' ' + shortestReal(value); return *this; }
ListWriter& ListWriter::operator<<(double value) { record_ += ' ' + shortestReal(value); return *this; }

}  // namespace fortio
