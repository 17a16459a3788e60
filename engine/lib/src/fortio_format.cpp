// Formats, fixed-column reading and formatted output of the Fortran-style
// I/O kit.
#include "enginelib/fortio.h"

#include "fortio_numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fortio {
namespace {

using detail::kWidestShortF;
using detail::putShortF;
using detail::scaledDigits;
using detail::shortScaled;

// Plain range tests take only the ASCII digits, whatever the locale, and are defined for negative
// char values, unlike std::isdigit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// ---------------------------------------------------------------- parseFormat

Edit makeEdit(Edit::Type type, int width = 0) {
  Edit e;
  e.type = type;
  e.width = width;
  return e;
}

// Recursive-descent parser over one shared cursor, pos_. Groups and repeat counts are expanded
// while parsing, so the result is a flat list: "2(I3,1X)" gives I3, one blank, I3, one blank. It
// keeps only a view of the text, which must outlive the parser.
class FormatParser {
 public:
  explicit FormatParser(std::string_view text) : text_(text) {}

  // The outer parentheses are optional. A leading '(' is always taken as the outer one, so after
  // its match only blanks may follow: "(I3)(I4)" fails, while "I3,(I4)" parses.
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

  // Gives nullopt, with only blanks consumed, when no digit comes next, so callers can tell a
  // missing number from a written 0.
  std::optional<int> number() {
    skipBlanks();
    if (pos_ >= text_.size() || !isDigit(text_[pos_])) return std::nullopt;
    long value = 0;
    while (pos_ < text_.size() && isDigit(text_[pos_])) {
      value = value * 10 + (text_[pos_++] - '0');
      // Tested after each digit, so value never passes 10'000'009 and cannot overflow even a
      // 32-bit long.
      if (value > 1'000'000) fail("number too large");
    }
    return static_cast<int>(value);
  }

  int requiredNumber(const char* what) {
    const auto n = number();
    if (!n) fail(std::string("missing ") + what);
    return *n;
  }

  // `nested` says how the list may end: a group only at its ')', a bare list only at the end of
  // the text. The closing parenthesis is consumed here, so the caller goes on right behind it.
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
      // Commas are skipped wherever they stand and are not required: "I3I4" and "I3,,I4" both give
      // two edits.
      if (c == ',') { ++pos_; continue; }
      // Literals are taken before a repeat count is looked for, so a count in front of one, as in
      // "3'ab'", ends in the unknown descriptor error.
      if (c == '\'' || c == '"') { out.push_back(literal(c)); continue; }

      const std::optional<int> repeat = number();
      if (repeat && *repeat == 0) fail("repeat count 0");
      const int times = repeat.value_or(1);
      skipBlanks();
      if (pos_ >= text_.size()) fail("missing edit descriptor");
      const char d = upper(text_[pos_++]);
      std::vector<Edit> item;
      switch (d) {
        // The '(' has already been consumed, so the recursive call starts inside the group; the
        // loop below then copies the whole group `times` times.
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
        // A bare A gets width 0, which formatA takes as the whole text, uncut and unpadded.
        case 'A': item.push_back(makeEdit(Edit::Type::A, number().value_or(0))); break;
        case 'X':  // nX: the count is the number in front
          // "3X" becomes one edit of width 3 instead of three edits, so it goes straight to `out`
          // and must skip the repeat loop below.
          out.push_back(makeEdit(Edit::Type::X, times));
          continue;
        case 'T': item.push_back(makeEdit(Edit::Type::T, requiredNumber("column"))); break;
        default:
          // Steps back onto the offending character, so that both the quoted character and the
          // position in the message refer to it.
          --pos_;
          fail(std::string("unknown edit descriptor '") + text_[pos_] + "'");
      }
      for (int k = 0; k < times; ++k) out.insert(out.end(), item.begin(), item.end());
    }
  }

  // Called with pos_ on the opening quote. A doubled quote stands for one, so 'it''s' gives it's;
  // the other kind of quote is ordinary text.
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
//
// Fields are written straight into the record being built: the digits go
// to a buffer on the stack, and only the finished field is appended.

void appendStars(std::string& out, int width) { out.append(static_cast<std::size_t>(width > 0 ? width : 1), '*'); }

// Right-justifies. Text wider than the field is appended whole, not cut, so callers must first
// make sure that it fits.
void appendPadded(std::string& out, std::string_view text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    out.append(static_cast<std::size_t>(width) - text.size(), ' ');
  out += text;
}

// Infinity and NaN as the F and E descriptors write them.
void appendNonFinite(std::string& out, double value, int width) {
  // Stays empty when no spelling fits the width, which then gives stars: minus infinity needs four
  // columns, so in width 3 it becomes ***.
  std::string_view text;
  if (std::isnan(value)) {
    if (width == 0 || width >= 3) text = "NaN";
  } else if (value > 0) {
    if (width == 0 || width >= 8) text = "Infinity";
    else if (width >= 3) text = "Inf";
  } else {
    if (width == 0 || width >= 9) text = "-Infinity";
    else if (width >= 4) text = "-Inf";
  }
  if (text.empty()) appendStars(out, width);
  else appendPadded(out, text, width);
}

// Sign, optional leading zero and digits fitted into `width` (0: shortest).
void appendFit(std::string& out, bool negative, bool optionalZero, std::string_view body, int width) {
  // The optional zero is left out of the count, since it may never be the reason for a field of
  // stars.
  const int required = (negative ? 1 : 0) + static_cast<int>(body.size());
  if (width == 0) {
    if (negative) out += '-';
    out += body;
    return;
  }
  if (required > width) {
    appendStars(out, width);
    return;
  }
  // The zero appears only when a column is left over: the body ".50" gives ** in width 2, .50 in
  // width 3 and 0.50 in width 4.
  const bool zero = optionalZero && required < width;
  out.append(static_cast<std::size_t>(width - required - (zero ? 1 : 0)), ' ');
  if (negative) out += '-';
  if (zero) out += '0';
  out += body;
}

// Width 0 passes, as it asks for the shortest form. Callers run this before they append, so a
// refused field leaves the output as it was.
void checkField(int width, int decimals, const char* descriptor) {
  if (width < 0 || decimals < 0)
    throw Error(Error::Kind::BadFormat, std::string(descriptor) + std::to_string(width) + "." +
                                            std::to_string(decimals) + ": negative width or decimals");
}

// A character buffer on the stack for the usual sizes, on the heap beyond.
class Digits {
 public:
  explicit Digits(std::size_t size) {
    if (size > sizeof stack_) heap_.resize(size);
    // Taken after the resize, which may move the heap string's characters.
    data_ = size > sizeof stack_ ? heap_.data() : stack_;
    size_ = size;
  }
  // A copy's data_ would still point into the buffer of the object it was copied from.
  Digits(const Digits&) = delete;
  Digits& operator=(const Digits&) = delete;
  char* begin() { return data_; }
  char* end() { return data_ + size_; }

 private:
  char stack_[512];
  std::string heap_;
  char* data_;
  std::size_t size_;
};

// The widest field appendSmallF lays out itself.
constexpr int kWidestSmallF = 64;

// putShortF's field appended to `out`; gives the columns as putShortF.
[[gnu::always_inline]] inline int appendShortF(std::string& out, bool negative, std::uint32_t scaled, int width,
                                               int decimals) {
  // Holds at most kWidestShortF columns, so callers must have checked the width; appendScaledF
  // tests it just before the call.
  char field[kWidestShortF];
  const int used = putShortF(field, negative, scaled, width, decimals);
  // The whole width is appended, whatever the digits took; `used` may be larger than the width
  // when the field is stars.
  out.append(field, static_cast<std::size_t>(width));
  return used;
}

// The field of appendSmallF from the value already scaled (scaleFixed).
// Gives the columns its sign and digits take (more than the width when the
// field is stars).
int appendScaledF(std::string& out, bool negative, std::uint64_t scaled, int width, int decimals) {
  // The short layout needs a fixed width and a scaled value of 32 bits. Width 0, wider fields and
  // larger values take the general layout below.
  if (width > 0 && width <= kWidestShortF && scaled <= 0xFFFFFFFFu)
    return appendShortF(out, negative, static_cast<std::uint32_t>(scaled), width, decimals);
  constexpr int kWidest = kWidestSmallF;
  char buf[kWidest + 24];
  // The field is built from right to left: the digits end at `end`, then zero, sign and blanks are
  // set in front by moving p down, so nothing already written has to move.
  char* const end = buf + sizeof buf;
  bool optionalZero = false;
  char* p = scaled <= 0xFFFFFFFFu ? scaledDigits(end, static_cast<std::uint32_t>(scaled), decimals, optionalZero)
                                  : scaledDigits(end, scaled, decimals, optionalZero);
  const int body = static_cast<int>(end - p);
  const int required = (negative ? 1 : 0) + body;
  if (width == 0) {
    // As in appendFit, the shortest form leaves out the zero before the point: one half with two
    // decimals is .50.
    if (negative) *--p = '-';
  } else if (required > width) {
    appendStars(out, width);
    return required;
  } else {
    // Working leftwards, the zero must come before the sign. For -0.5 with two decimals in width
    // 6, ".50" becomes "0.50", then "-0.50", and one blank fills the field.
    if (optionalZero && required < width) *--p = '0';
    if (negative) *--p = '-';
    // Measured before the blanks go in, so the result counts only sign, zero and digits;
    // appendLongFReadBack depends on that.
    const int used = static_cast<int>(end - p);
    while (end - p < width) *--p = ' ';
    out.append(p, static_cast<std::size_t>(end - p));
    return used;
  }
  out.append(p, static_cast<std::size_t>(end - p));
  return static_cast<int>(end - p);
}

// On false nothing has been appended, so the caller can lay out the same field another way.
// Negative widths must have been refused before.
bool appendSmallF(std::string& out, bool negative, double magnitude, int width, int decimals) {
  std::uint64_t scaled = 0;
  if (width > kWidestSmallF || !detail::scaleFixed(magnitude, decimals, scaled)) return false;
  appendScaledF(out, negative, scaled, width, decimals);
  return true;
}

// Uses the shortest digits that read back to the same T, so a float must not be widened first. The
// added ".0" keeps whole numbers recognisable as reals: 3 gives 3.0, while 1e+20 has an exponent
// and stays as it is.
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

// The minus sign takes a column of its own: -123 fits width 4 but gives *** in width 3. Width 0
// writes just the number.
void appendI(std::string& out, long long value, int width) {
  if (width < 0) throw Error(Error::Kind::BadFormat, "I" + std::to_string(width) + ": negative width");
  char buf[24];
  const std::string_view text(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
  if (width == 0) out += text;
  else if (static_cast<int>(text.size()) > width) appendStars(out, width);
  else appendPadded(out, text, width);
}

// appendF for the fields appendShortF does not lay out.
[[gnu::noinline]] void appendLongF(std::string& out, double value, int width, int decimals) {
  // Must come first: a negative decimals would turn into a huge size in the buffer length below.
  checkField(width, decimals, "F");
  if (!std::isfinite(value)) {
    appendNonFinite(out, value, width);
    return;
  }
  // The sign bit is used instead of a comparison with 0, so negative zero keeps its minus, and so
  // does a small negative value that rounds to zero: -0.001 with two decimals gives -0.00.
  const bool negative = std::signbit(value);
  if (appendSmallF(out, negative, std::fabs(value), width, decimals)) return;
  // 309 digits before the point at most; one more for the point added below.
  Digits buf(static_cast<std::size_t>(decimals) + 400);
  // The buffer is large enough for any finite double, so only the end pointer is used. With 0
  // decimals to_chars writes no point, but the field must have one: 5 is written as "5.".
  char* end = std::to_chars(buf.begin(), buf.end(), std::fabs(value), std::chars_format::fixed, decimals).ptr;
  if (decimals == 0) *end++ = '.';
  // The zero before the point may go only when decimals follow it.
  const bool optionalZero = decimals > 0 && buf.begin()[0] == '0' && buf.begin()[1] == '.';
  // "0.25" is passed on as ".25"; appendFit puts the zero back if there is a column for it.
  const char* first = optionalZero ? buf.begin() + 1 : buf.begin();
  appendFit(out, negative, optionalZero, std::string_view(first, static_cast<std::size_t>(end - first)), width);
}

void appendF(std::string& out, double value, int width, int decimals) {
  // The common fields in few steps (appendSmallF would lay them out the
  // same), the others apart.
  std::uint32_t scaled = 0;
  if (shortScaled(value, width, decimals, scaled)) appendShortF(out, std::signbit(value), scaled, width, decimals);
  else appendLongF(out, value, width, decimals);
}

void appendE(std::string& out, double value, int width, int decimals) {
  // Unlike F, there is no shortest form with width 0. At least one decimal is needed because
  // decimals - 1 is the precision asked of to_chars.
  if (width < 1 || decimals < 1)
    throw Error(Error::Kind::BadFormat,
                "E" + std::to_string(width) + "." + std::to_string(decimals) + ": width and decimals must be at least 1");
  if (!std::isfinite(value)) {
    appendNonFinite(out, value, width);
    return;
  }
  const bool negative = std::signbit(value);
  // The body ".ddd" and the exponent, "E+05" or "+123".
  Digits buf(static_cast<std::size_t>(decimals) + 40);
  char* body = buf.begin();
  body[0] = '.';
  char* p = body + 1;
  int exponent = 0;  // of the form 0.ddd x 10^exponent
  if (value == 0) {
    // Zero has its own branch so that the exponent stays 0 and prints as E+00; the + 1 of the
    // other branch would make it E+01.
    p = std::fill_n(p, decimals, '0');
  } else {
    // d.ddde+xx, written after the point's place and then closed up.
    char* first = p;
    // One digit stands before the point, so decimals - 1 places give `decimals` digits in all.
    // 1234.5 with 3 decimals comes out as 1.23e+03, is closed up to .123 and gets exponent 4, so
    // the body is .123E+04.
    char* last = std::to_chars(first, buf.end(), std::fabs(value), std::chars_format::scientific, decimals - 1).ptr;
    char* e = std::find(first, last, 'e');
    // With a single decimal to_chars writes no point, as in 1e+03, so there is nothing to close
    // up.
    if (decimals > 1) std::copy(first + 2, e, first + 1);  // drop the point after the first digit
    p = first + decimals;
    int parsed = 0;
    // The exponent is still read from the same buffer, so it must be parsed before the final
    // exponent is written over it from p on.
    const char* digits = e + 1;
    const bool expNegative = *digits == '-';
    // from_chars does not accept a leading plus, so the sign is taken off by hand.
    if (*digits == '+' || *digits == '-') ++digits;
    std::from_chars(digits, last, parsed);
    // Moving the point in front of the first digit raises the exponent by one.
    exponent = (expNegative ? -parsed : parsed) + 1;
  }
  const int magnitude = std::abs(exponent);
  const char sign = exponent < 0 ? '-' : '+';
  if (magnitude > 999) {
    appendStars(out, width);
    return;
  }
  // Both forms take four columns, as the E gives way to the third digit: 1e-100 ends in E-99
  // because its exponent becomes -99, and 1e100 ends in +101.
  if (magnitude <= 99) {
    *p++ = 'E';
    *p++ = sign;
    *p++ = static_cast<char>('0' + magnitude / 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
  } else {
    *p++ = sign;
    p = std::to_chars(p, buf.end(), magnitude).ptr;
  }
  // The body begins with the point, so a zero before it is always optional.
  appendFit(out, negative, true, std::string_view(body, static_cast<std::size_t>(p - body)), width);
}

}  // namespace

// Throws Error of kind BadFormat for text it cannot parse; groups and repeats come back already
// expanded.
std::vector<Edit> parseFormat(std::string_view format) { return FormatParser(format).parse(); }

std::string formatI(long long value, int width) {
  std::string s;
  appendI(s, value, width);
  return s;
}

std::string formatF(double value, int width, int decimals) {
  std::string s;
  appendF(s, value, width, decimals);
  return s;
}

// Adds behind what `out` already holds and returns it for chaining. A negative width throws before
// `out` is touched.
std::string& appendFormatI(std::string& out, long long value, int width) {
  appendI(out, value, width);
  return out;
}

std::string& appendFormatF(std::string& out, double value, int width, int decimals) {
  appendF(out, value, width, decimals);
  return out;
}

std::string formatE(double value, int width, int decimals) {
  std::string s;
  appendE(s, value, width, decimals);
  return s;
}

namespace {

// readBackF for the value already scaled (scaleFixed, so decimals 0 to
// 19), width above 0.
std::optional<double> readBackScaled(bool negative, std::uint64_t scaled, int width, int decimals) {
  constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
  // Integers below 2^53 are exact as doubles; a larger one might be rounded on conversion, so no
  // read-back value is given for it.
  if (scaled >= kExact) return std::nullopt;
  const std::uint64_t power = detail::kPowersOfTen[decimals];
  // The field as formatF lays it out: sign, digits before the point (none
  // for a zero there when decimals follow, which comes back when there is
  // room), the point and the decimals.
  std::uint64_t whole = scaled / power;
  const bool optionalZero = decimals > 0 && whole == 0;
  int wholeDigits = 0;
  if (!optionalZero) {
    // Runs at least once, so a zero without decimals counts as the one digit of "0.".
    do {
      ++wholeDigits;
      whole /= 10;
    } while (whole != 0);
  }
  const int required = (negative ? 1 : 0) + wholeDigits + 1 + decimals;
  const int used = required + (optionalZero && required < width ? 1 : 0);
  // At least one column must stay blank. 12.5 with two decimals takes 5 columns, so it comes back
  // from width 6 but not from width 5; 0.25 takes 4 with its zero, so it needs width 5.
  if (used >= width) return std::nullopt;
  return detail::scaledValue(negative, scaled, decimals);
}

}  // namespace

// Works out from the value alone what its F field holds as a number, without building the text. An
// empty result does not mean that the field is bad: a field that exactly fills its width gives
// none either.
std::optional<double> readBackF(double value, int width, int decimals) {
  if (width <= 0 || decimals < 0 || decimals > 19 || !std::isfinite(value)) return std::nullopt;
  std::uint64_t scaled = 0;
  if (!detail::scaleFixed(std::fabs(value), decimals, scaled)) return std::nullopt;
  return readBackScaled(std::signbit(value), scaled, width, decimals);
}

namespace {

// appendFReadBack for the fields appendShortF does not lay out.
[[gnu::noinline]] std::optional<double> appendLongFReadBack(std::string& out, double value, int width, int decimals) {
  checkField(width, decimals, "F");
  std::uint64_t scaled = 0;
  if (std::isfinite(value) && width <= kWidestSmallF && detail::scaleFixed(std::fabs(value), decimals, scaled)) {
    const bool negative = std::signbit(value);
    // The scaled value is worked out once and serves both the text and the read-back. The field is
    // appended even when the result is then empty.
    const int used = appendScaledF(out, negative, scaled, width, decimals);
    // What readBackScaled finds, from the columns the field took.
    constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
    if (width <= 0 || scaled >= kExact || used >= width) return std::nullopt;
    return detail::scaledValue(negative, scaled, decimals);
  }
  // Reached by values that are not finite, wider fields and values scaleFixed refuses. Of these, a
  // wide field can still give a read-back value.
  appendF(out, value, width, decimals);
  return readBackF(value, width, decimals);
}

}  // namespace

std::optional<double> appendFReadBack(std::string& out, double value, int width, int decimals) {
  // The common fields in few steps: what the general path gives them, the
  // read-back from the columns the field took (the scaled value and the
  // power of ten are exact doubles, as there).
  std::uint32_t scaled = 0;
  if (!shortScaled(value, width, decimals, scaled)) return appendLongFReadBack(out, value, width, decimals);
  const bool negative = std::signbit(value);
  // The call in the condition is what writes the field, so an empty result still leaves the text
  // in `out`.
  if (appendShortF(out, negative, scaled, width, decimals) >= width) return std::nullopt;
  return detail::scaledValue(negative, scaled, decimals);
}

// Left-justifies and cuts on the right: "abc" gives "ab" in width 2 and "abc" with two blanks in
// width 5. Width 0 or less returns the text as it is.
std::string formatA(std::string_view text, int width) {
  if (width <= 0) return std::string(text);
  std::string s(text.substr(0, static_cast<std::size_t>(width)));
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// ------------------------------------------------------------- FieldReader

FieldReader::FieldReader(std::string_view record) : record_(record) {}

FieldReader::FieldReader(std::string_view record, std::string where)
    : record_(record), origin_(RecordOrigin::given(std::move(where))) {}

FieldReader::FieldReader(std::string record, RecordOrigin origin)
    : record_(std::move(record)), origin_(std::move(origin)) {}

// Columns beyond the end of the record read as blanks, and the position moves on by the full width
// even there. The test before substr is needed because substr throws for a start past the end.
std::string FieldReader::field(int width) {
  if (width < 0) throw Error(Error::Kind::BadFormat, "negative field width " + std::to_string(width));
  std::string text;
  if (pos_ < record_.size()) text = record_.substr(pos_, static_cast<std::size_t>(width));
  text.resize(static_cast<std::size_t>(width), ' ');
  pos_ += static_cast<std::size_t>(width);
  return text;
}

// Columns are reported counting from 1: a field of width 5 at offset 10 is named "columns 11-15".
// Callers pass the offset from before the read, as pos_ has already moved on.
void FieldReader::bad(std::string_view what, std::size_t first, int width, std::string_view text) const {
  const auto b = text.find_first_not_of(' ');
  const auto e = text.find_last_not_of(' ');
  const std::string_view shown = b == std::string_view::npos ? std::string_view{} : text.substr(b, e - b + 1);
  std::string message = "columns " + std::to_string(first + 1) + "-" + std::to_string(first + static_cast<std::size_t>(width)) +
                        ": " + std::string(what) + " '" + std::string(shown) + "'";
  const std::string where = origin_.text();
  if (!where.empty()) message = where + ": " + message;
  throw Error(Error::Kind::BadValue, message);
}

// Like field(), but without copy or padding: the view points into record_ and is shorter than the
// width, or empty, where the record ends early.
std::string_view FieldReader::numberField(int width) {
  if (width < 0) throw Error(Error::Kind::BadFormat, "negative field width " + std::to_string(width));
  std::string_view text;
  if (pos_ < record_.size()) text = std::string_view(record_).substr(pos_, static_cast<std::size_t>(width));
  pos_ += static_cast<std::size_t>(width);
  return text;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// `parse` (a number parser) on the text without its blanks. Blanks that
// lead or trail are passed over; a blank inside makes every number parser
// say Malformed, so only then is the text parsed again without its blanks,
// from a copy.
template <class Parse>
detail::NumberResult parseWithoutBlanks(std::string_view text, Parse parse) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && isBlank(*first)) ++first;
  while (last > first && isBlank(last[-1])) --last;
  // A field of nothing but blanks leaves an empty core; what that means is left to the parser.
  const std::string_view core(first, static_cast<std::size_t>(last - first));
  const detail::NumberResult result = parse(core);
  // first and last already enclose only the core, so a blank found here is an inner one: "1 2" is
  // refused at first, then parsed again as 12.
  if (result != detail::NumberResult::Malformed || std::none_of(first, last, isBlank)) return result;
  std::string scratch;
  for (; first < last; ++first)
    if (!isBlank(*first)) scratch += *first;
  return parse(std::string_view(scratch));
}

}  // namespace

std::int32_t FieldReader::readInt(int width) {
  // Kept for the error message, since numberField moves pos_ past the field.
  const std::size_t first = pos_;
  const std::string_view text = numberField(width);
  std::int32_t value = 0;
  switch (parseWithoutBlanks(text, [&](std::string_view t) { return detail::parseInt(t, true, value); })) {
    case detail::NumberResult::Ok: return value;
    // bad() throws, so control does not run on into the next case.
    case detail::NumberResult::OutOfRange: bad("integer out of range", first, width, text);
    case detail::NumberResult::NonFinite:
    case detail::NumberResult::Malformed: break;
  }
  bad("not an integer", first, width, text);
}

// The text is parsed straight into T, so rounding and range are those of the type asked for, not
// of a double narrowed afterwards.
template <class T>
T FieldReader::readFloating(int width, int decimals) {
  const std::size_t first = pos_;
  const std::string_view text = numberField(width);
  T value = 0;
  switch (parseWithoutBlanks(text, [&](std::string_view t) { return detail::parseInputReal(t, decimals, true, value); })) {
    case detail::NumberResult::Ok: return value;
    case detail::NumberResult::OutOfRange: bad("number out of range", first, width, text);
    case detail::NumberResult::NonFinite: bad("not a finite number", first, width, text);
    case detail::NumberResult::Malformed: break;
  }
  bad("not a number", first, width, text);
}

float FieldReader::readReal(int width, int decimals) { return readFloating<float>(width, decimals); }

// Stricter than readReal: a field the parser accepts is still refused when it holds no digit, as
// with blanks. Malformed text has already thrown in readFloating, with that function's message;
// the one built here begins with `at` and `what` instead of the record's origin.
float FieldReader::readGivenReal(int width, int decimals, std::string_view at, std::string_view what) {
  const std::size_t first = pos_;
  const float value = readFloating<float>(width, decimals);
  // The field is taken again from its saved offset, with the same guard against a start past the
  // end of the record.
  const std::string_view text = first < record_.size()
                                    ? std::string_view(record_).substr(first, static_cast<std::size_t>(width))
                                    : std::string_view{};
  if (std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return value;
  const auto b = text.find_first_not_of(" \t");
  const std::string columns = "columns " + std::to_string(first + 1) + "-" +
                              std::to_string(first + static_cast<std::size_t>(width));
  std::string message = std::string(at) + std::string(what) + ": " + columns;
  if (b == std::string_view::npos) {
    message += " are blank";
  } else {
    const auto e = text.find_last_not_of(" \t");
    message += " hold '" + std::string(text.substr(b, e - b + 1)) + "'";
  }
  throw Error(Error::Kind::BadValue, message + ", a number is needed");
}
double FieldReader::readDouble(int width, int decimals) { return readFloating<double>(width, decimals); }

std::string FieldReader::readText(int width) {
  if (width == 0) {
    std::string rest = pos_ < record_.size() ? record_.substr(pos_) : std::string();
    // An earlier wide field or skip may have left the position past the end; max keeps it from
    // moving back.
    pos_ = std::max(pos_, record_.size());
    return rest;
  }
  return field(width);
}

void FieldReader::skip(int columns) {
  // A move to the left stops at the first column: from offset 3, skip(-5) gives 0, where the plain
  // sum of -2 would become a huge unsigned offset. Moves to the right have no limit, and fields
  // there read as blank.
  if (columns < 0 && static_cast<std::size_t>(-columns) > pos_) pos_ = 0;
  else pos_ = static_cast<std::size_t>(static_cast<long long>(pos_) + columns);
}

// Columns count from 1 and offsets from 0, so tab(5) sets offset 4 and column() then gives 5.
// Anything below 1 goes to the start.
void FieldReader::tab(int column) { pos_ = column > 1 ? static_cast<std::size_t>(column - 1) : 0; }

std::size_t FieldReader::column() const { return pos_ + 1; }

// ------------------------------------------------------------ RecordWriter

RecordWriter& RecordWriter::i(long long value, int width) { appendI(current_, value, width); return *this; }
RecordWriter& RecordWriter::f(double value, int width, int decimals) { appendF(current_, value, width, decimals); return *this; }
// Returns the read-back value instead of the writer, so it ends a chain of calls; the field is
// written even when the result is empty.
std::optional<double> RecordWriter::fReadBack(double value, int width, int decimals) {
  return appendFReadBack(current_, value, width, decimals);
}
RecordWriter& RecordWriter::e(double value, int width, int decimals) { appendE(current_, value, width, decimals); return *this; }
// Same layout as formatA, appended directly without a temporary string.
RecordWriter& RecordWriter::a(std::string_view text, int width) {
  if (width <= 0) {
    current_ += text;
  } else {
    const std::string_view kept = text.substr(0, static_cast<std::size_t>(width));
    current_ += kept;
    current_.append(static_cast<std::size_t>(width) - kept.size(), ' ');
  }
  return *this;
}
RecordWriter& RecordWriter::x(int blanks) {
  if (blanks > 0) current_.append(static_cast<std::size_t>(blanks), ' ');
  return *this;
}
RecordWriter& RecordWriter::lit(std::string_view text) { current_ += text; return *this; }
RecordWriter& RecordWriter::slash() {
  // The next record is most often as long as this one: room for it at once.
  const std::size_t length = current_.size();
  done_.push_back(std::move(current_));
  current_ = std::string();
  current_.reserve(length);
  return *this;
}

// The record in progress always comes last, even if empty: a writer without slash() gives one
// record, and a final slash() gives an empty one at the end.
std::vector<std::string> RecordWriter::records() const {
  std::vector<std::string> all = done_;
  all.push_back(current_);
  return all;
}

std::vector<std::string> RecordWriter::takeRecords() {
  std::vector<std::string> all = std::move(done_);
  all.push_back(std::move(current_));
  // Moved-from containers have no specified content, so both are cleared to leave a writer that
  // can start again from nothing.
  done_.clear();
  current_.clear();
  return all;
}

// --------------------------------------------------------------- RowBuffer

void RowBuffer::grow(std::size_t count) {
  // At least doubling keeps the total cost of copying low over many small appends. The resize may
  // move the bytes, so pointers into the buffer from before it no longer hold.
  bytes_.resize(std::max(2 * bytes_.size(), size_ + count + kSpare));
}

// Gives the same columns as appendI, but written straight into the buffer.
RowBuffer& RowBuffer::i(long long value, int width) {
  if (width < 0) {
    // The negative width must be refused before it is converted to an unsigned column count below.
    std::string refused;
    appendI(refused, value, width);  // throws, as for every writer
  }
  char buf[24];
  const auto length = static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf);
  const std::size_t columns = width == 0 ? length : static_cast<std::size_t>(width);
  // Space is asked for first and size_ moves only after the columns are filled.
  char* at = room(columns);
  if (width == 0) {
    std::memcpy(at, buf, length);
  } else if (length > columns) {
    std::memset(at, '*', columns);
  } else {
    std::memset(at, ' ', columns - length);
    std::memcpy(at + (columns - length), buf, length);
  }
  size_ += columns;
  return *this;
}

RowBuffer& RowBuffer::fLong(double value, int width, int decimals) {
  std::string field;
  appendLongF(field, value, width, decimals);
  return text(field);
}

// The field goes into the row whether or not there is a value to give back.
std::optional<double> RowBuffer::fLongReadBack(double value, int width, int decimals) {
  std::string field;
  const std::optional<double> back = appendLongFReadBack(field, value, width, decimals);
  text(field);
  return back;
}

RowBuffer& RowBuffer::text(std::string_view text) {
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!text.empty()) std::memcpy(room(text.size()), text.data(), text.size());
  size_ += text.size();
  return *this;
}

RowBuffer& RowBuffer::blanks(std::size_t count) {
  std::memset(room(count), ' ', count);
  size_ += count;
  return *this;
}

// -------------------------------------------------------------- ListWriter

ListWriter& ListWriter::operator<<(std::string_view text) { record_ += text; return *this; }
// Numbers bring their own leading blank, while text is added as it stands: "n=" followed by 5
// gives "n= 5".
ListWriter& ListWriter::operator<<(long long value) { record_ += ' ' + std::to_string(value); return *this; }
// A separate overload for float keeps the digits short: 0.1f is written as 0.1, not with the extra
// digits it would show as a double.
ListWriter& ListWriter::operator<<(float value) { record_ += ' ' + shortestReal(value); return *this; }
ListWriter& ListWriter::operator<<(double value) { record_ += ' ' + shortestReal(value); return *this; }

}  // namespace fortio
