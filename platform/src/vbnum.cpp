// Number conversions with the semantics of the old front-end language.
// See platform/vbnum.h for the rules; the choices made where the old
// behaviour is not pinned down are documented there and next to the code.
//
// Everything works on decimal digit strings obtained with std::to_chars
// (exact, locale-free) and goes back to binary with std::from_chars.
#include "platform/vbnum.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace vb {
namespace {

// A finite number in decimal: value = (negative ? -1 : 1) * d0.d1d2... * 10^exponent.
// `digits` holds the significant digits without leading or trailing zeros;
// it is empty for zero (and then `negative` is false unless a caller keeps
// the sign of a value that rounded to zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  // Power of ten of the first digit, not the last: 1234.5 is digits "12345" with exponent 3, and
  // 0.05 is "5" with exponent -2.
  int exponent = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leaves the exponent alone, which is right because it belongs to the first digit. A string of
// zeros ends up empty, the form that stands for zero.
void stripTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Parses the output of to_chars(..., chars_format::scientific[, precision]):
// "d[.ddd]e(+|-)xx".
Decimal parseScientific(std::string_view s, bool negative) {
  Decimal d;
  d.negative = negative;
  // The text must contain an 'e'. Infinity and NaN are printed without one, so callers of
  // decimalOf deal with non-finite values first.
  const std::size_t e = s.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (isDigit(s[i])) d.digits.push_back(s[i]);
  }
  std::string_view exp = s.substr(e + 1);
  // std::from_chars accepts a minus sign but not a plus, so "+05" has to lose its sign before it
  // is read.
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), d.exponent);
  // to_chars never writes leading zeros in the mantissa of a non-zero value.
  stripTrailingZeros(d.digits);
  if (d.digits.empty()) d = Decimal{};
  return d;
}

// The value rounded (correctly, from its exact binary value) to `sig`
// significant digits, or the shortest round-trip digits when sig == 0.
template <typename T>
Decimal decimalOf(T value, int sig) {
  if (value == 0) return Decimal{};  // +0 and -0 alike
  const bool negative = std::signbit(value);
  const T magnitude = std::fabs(value);
  char buf[128];
  // The precision counts digits after the point, hence sig - 1. With sig 15, 0.1 + 0.2 is written
  // as 3.00000000000000e-01 and becomes digits "3", exponent -1, so the binary noise in the 17th
  // digit is gone.
  std::to_chars_result r = sig > 0
      ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, sig - 1)
      : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  return parseScientific(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), negative);
}

// Takes the digits straight from the integer, never through a double, so values above 2^53 keep
// every digit.
Decimal decimalOfInteger(long long value) {
  Decimal d;
  if (value == 0) return d;
  d.negative = value < 0;
  // Negating in unsigned arithmetic keeps the most negative long long defined; its magnitude does
  // not fit in the signed type.
  const unsigned long long magnitude =
      d.negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  d.digits.assign(buf, r.ptr);
  // Has to come before the zeros are stripped: 1200 has four digits and so exponent 3, and only
  // then shrinks to "12".
  d.exponent = static_cast<int>(d.digits.size()) - 1;
  stripTrailingZeros(d.digits);
  return d;
}

// Adds one unit in the last place of d.digits (which may be empty: then the
// unit is 10^(exponent + 1)).
void incrementLastDigit(Decimal& d) {
  // Walks left over the nines, turning them to zeros. "129" becomes "130" and is stored as "13";
  // "999" runs off the left end, becomes "1000" with the exponent raised by one, and is stored as
  // "1".
  std::ptrdiff_t i = static_cast<std::ptrdiff_t>(d.digits.size()) - 1;
  while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
    d.digits[static_cast<std::size_t>(i)] = '0';
    --i;
  }
  if (i < 0) {
    d.digits.insert(d.digits.begin(), '1');
    ++d.exponent;
  } else {
    ++d.digits[static_cast<std::size_t>(i)];
  }
  stripTrailingZeros(d.digits);
}

// How an exact half is settled: Round uses ToEven, while Format and FormatFixed use AwayFromZero.
enum class Tie { AwayFromZero, ToEven };

// Rounds d to `places` digits after the decimal point (places may be
// negative). The sign is kept even when the result is zero.
void roundDecimal(Decimal& d, long places, Tie tie) {
  if (d.digits.empty()) return;
  const long n = static_cast<long>(d.digits.size());
  // For 123.456 (exponent 2) and one place, keep is 2 + 1 + 1 = 4. The digit at index 4 is '5', so
  // "1234" goes up to "1235", which reads 123.5.
  const long keep = static_cast<long>(d.exponent) + 1 + places;  // digits that stay
  // Nothing to cut. No zeros are added either; digitAt supplies them when the text is built.
  if (keep >= n) return;
  // The value is below a tenth of the last kept unit, so it cannot round up. With keep == 0 it
  // still can: 0.6 to no places leaves no digits, and incrementLastDigit then makes it 1.
  if (keep < 0) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  const char first = d.digits[static_cast<std::size_t>(keep)];
  bool up;
  if (tie == Tie::AwayFromZero) {
    up = first >= '5';
  } else {
    // No trailing zeros are stored, so any digit after `first` is non-zero.
    const bool exactHalf = first == '5' && keep + 1 == n;
    // With keep == 0 the digit before the cut is an implied zero, hence even. Under ToEven, 0.125
    // to two places stays 0.12 because 2 is even, while 0.135 becomes 0.14.
    const bool prevOdd = keep > 0 && ((d.digits[static_cast<std::size_t>(keep - 1)] - '0') % 2) == 1;
    up = first > '5' || (first == '5' && !exactHalf) || (exactHalf && prevOdd);
  }
  // The cut comes before the increment, since incrementLastDigit works on whatever digit is last.
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    incrementLastDigit(d);
  } else {
    stripTrailingZeros(d.digits);
  }
  if (d.digits.empty()) d.exponent = 0;
}

// The digit of d standing at 10^q ('0' outside the significant digits).
char digitAt(const Decimal& d, long q) {
  const long idx = static_cast<long>(d.exponent) - q;
  if (idx < 0 || idx >= static_cast<long>(d.digits.size())) return '0';
  return d.digits[static_cast<std::size_t>(idx)];
}

// Zeros are put between the sign and the digits up to minDigits: 5 with alwaysSign and two digits
// gives "+05", -7 with one digit gives "-7". Longer exponents are not cut.
std::string exponentText(int e, bool alwaysSign, int minDigits) {
  std::string out;
  if (e < 0) {
    out.push_back('-');
  } else if (alwaysSign) {
    out.push_back('+');
  }
  const unsigned magnitude = e < 0 ? 0U - static_cast<unsigned>(e) : static_cast<unsigned>(e);
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  const std::string digits(buf, r.ptr);
  if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
  out += digits;
  return out;
}

// Plain text without the leading blank: the digits of d (already rounded to
// at most `sigLimit` significant digits), no leading zero before the point,
// exponent form "d.dddE+xx" when the decimal exponent is >= sigLimit or < -4.
std::string plainText(const Decimal& d, int sigLimit, char sep) {
  // Zero has no digit to index, so it must return before digits[0] is read below; a sign kept from
  // rounding is dropped here.
  if (d.digits.empty()) return "0";
  std::string out;
  if (d.negative) out.push_back('-');
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  // With a limit of 15, 123456789012345 (exponent 14) is written in full and 10^15 becomes
  // "1E+15". At the small end 0.0001 gives ".0001" and 0.00001 gives "1E-05".
  if (e >= sigLimit || e < -4) {
    out.push_back(d.digits[0]);
    if (n > 1) {
      out.push_back(sep);
      out.append(d.digits, 1);
    }
    out.push_back('E');
    out += exponentText(e, true, 2);
  } else if (e >= 0) {
    // All the stored digits lie before the point, so the stripped zeros are put back: "12" with
    // exponent 3 gets two of them and reads 1200.
    if (n <= e + 1) {
      out += d.digits;
      out.append(static_cast<std::size_t>(e + 1 - n), '0');
    } else {
      out.append(d.digits, 0, static_cast<std::size_t>(e + 1));
      out.push_back(sep);
      out.append(d.digits, static_cast<std::size_t>(e + 1));
    }
  } else {
    out.push_back(sep);
    // The exponent is -1 to -4 here. For 0.05 it is -2, which calls for one zero and gives ".05".
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out += d.digits;
  }
  return out;
}

template <typename T>
std::string nonFiniteText(T value) {
  // NaN is tested first because its sign is not shown. The point in these texts is fixed and does
  // not follow the caller's separator.
  if (std::isnan(value)) return "1.#QNAN";
  return value < 0 ? "-1.#INF" : "1.#INF";
}

// These constants serve twice: as the number of significant digits taken from the value and as the
// exponent at which plainText changes to the E form. Both uses have to stay in step, or digits
// that were rounded away would show as zeros.
constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;
constexpr int kIntegerDigits = 1000;  // whole numbers: every digit, never exponent form

template <typename T>
std::string numberTextOf(T value, int sig, char sep) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  return plainText(decimalOf(value, sig), sig, sep);
}

template <typename T>
std::string strOf(T value, int sig) {
  std::string text = numberTextOf(value, sig, '.');
  // A blank takes the place of the minus sign, also before "1.#INF". The text is never empty, so
  // front() is valid.
  if (text.front() != '-') text.insert(text.begin(), ' ');
  return text;
}

// ---------------------------------------------------------------- Format

struct Token {
  // ExpZero and ExpHash are the placeholders found after the exponent mark. Keeping them apart
  // from Zero and Hash stops them from taking digits of the number itself.
  enum Kind { Zero, Hash, Point, Comma, Percent, Exponent, ExpZero, ExpHash, Literal };
  Kind kind;
  std::string text;       // Literal: the text; Exponent: the letter
  bool expPlus = false;   // Exponent: "E+" (sign always) rather than "E-"
};

bool isPlaceholder(const Token& t) { return t.kind == Token::Zero || t.kind == Token::Hash; }

// Cuts the pattern at semicolons outside quotes and returns at least one section, so sections[0]
// exists. Quotes and backslashes stay in the text for tokenize to resolve. The results are views
// and must not outlive the pattern.
std::vector<std::string_view> splitSections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quoted) {
      if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '\\') {
      ++i;  // the escaped character cannot split
    } else if (c == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(pattern.substr(start));
  return sections;
}

// Turns one section into tokens, left to right. The first point and the first signed E get their
// own tokens and at most one of each is produced, with the point before the exponent;
// formatSection relies on that order.
std::vector<Token> tokenize(std::string_view section) {
  std::vector<Token> tokens;
  // Adjacent literal pieces are joined into one token, so "kg" typed without quotes is a single
  // literal.
  auto literal = [&tokens](std::string_view text) {
    if (text.empty()) return;
    if (!tokens.empty() && tokens.back().kind == Token::Literal) {
      tokens.back().text += text;
    } else {
      tokens.push_back(Token{Token::Literal, std::string(text)});
    }
  };
  bool seenPoint = false;
  bool seenExponent = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"') {
      const std::size_t close = section.find('"', i + 1);
      // A quote that is not closed takes the rest of the section as literal text. No backslash
      // escape applies inside quotes, the same as in splitSections.
      const std::size_t end = close == std::string_view::npos ? section.size() : close;
      literal(section.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '\\') {
      if (i + 1 < section.size()) {
        literal(section.substr(i + 1, 1));
        ++i;
      }
    } else if (c == '0' || c == '#') {
      if (seenExponent) {
        tokens.push_back(Token{c == '0' ? Token::ExpZero : Token::ExpHash, {}});
      } else {
        tokens.push_back(Token{c == '0' ? Token::Zero : Token::Hash, {}});
      }
    } else if (c == '.' && !seenPoint && !seenExponent) {
      seenPoint = true;
      tokens.push_back(Token{Token::Point, {}});
    } else if (c == ',' && !seenExponent) {
      tokens.push_back(Token{Token::Comma, {}});
    } else if (c == '%') {
      tokens.push_back(Token{Token::Percent, {}});
    } else if ((c == 'E' || c == 'e') && !seenExponent && i + 1 < section.size() &&
               (section[i + 1] == '+' || section[i + 1] == '-')) {
      seenExponent = true;
      Token t{Token::Exponent, std::string(1, c)};
      t.expPlus = section[i + 1] == '+';
      tokens.push_back(t);
      ++i;
    } else {
      literal(section.substr(i, 1));
    }
  }
  return tokens;
}

// Works in two passes: the tokens are first measured to learn how many digits go where, then the
// number is scaled, rounded and poured into the placeholders. The number is taken by value because
// its exponent and digits are changed on the way. Its own sign is not read; showSign decides.
std::string formatSection(Decimal d, std::string_view section, char sep, bool showSign) {
  const std::vector<Token> tokens = tokenize(section);
  const long count = static_cast<long>(tokens.size());

  long pointIdx = -1;
  long expIdx = -1;
  for (long i = 0; i < count; ++i) {
    if (tokens[static_cast<std::size_t>(i)].kind == Token::Point && pointIdx < 0) pointIdx = i;
    if (tokens[static_cast<std::size_t>(i)].kind == Token::Exponent && expIdx < 0) expIdx = i;
  }
  // The integer part ends at the point, or at the exponent if there is no point, or else at the
  // end. Without a point the fraction range is empty, so no fraction slots are collected.
  const long intEnd = pointIdx >= 0 ? pointIdx : (expIdx >= 0 ? expIdx : count);
  const long fracEnd = expIdx >= 0 ? expIdx : count;

  std::vector<long> intSlots;
  std::vector<long> fracSlots;
  // Positions from the leftmost integer '0' to the right are filled even when the number is
  // shorter: "#,##0" has four slots with the zero at index 3, so at least one digit appears, while
  // "0##" shows at least three.
  long firstIntZero = -1;  // index into intSlots
  long lastFracZero = -1;  // index into fracSlots
  int expMinDigits = 0;
  int percents = 0;
  for (long i = 0; i < count; ++i) {
    const Token& t = tokens[static_cast<std::size_t>(i)];
    // Percent signs count wherever they stand in the section, after the exponent too, and each
    // multiplies by 100.
    if (t.kind == Token::Percent) ++percents;
    if (t.kind == Token::ExpZero) ++expMinDigits;
    if (!isPlaceholder(t)) continue;
    if (i < intEnd) {
      if (t.kind == Token::Zero && firstIntZero < 0) firstIntZero = static_cast<long>(intSlots.size());
      intSlots.push_back(i);
    } else if (i < fracEnd) {
      if (t.kind == Token::Zero) lastFracZero = static_cast<long>(fracSlots.size());
      fracSlots.push_back(i);
    }
  }
  const long nInt = static_cast<long>(intSlots.size());
  const long nFrac = static_cast<long>(fracSlots.size());

  // Commas of the integer part: between two placeholders they ask for
  // grouping; after the last placeholder each one divides by 1000.
  bool grouping = false;
  int scaleCommas = 0;
  if (nInt > 0) {
    for (long i = 0; i < intEnd; ++i) {
      if (tokens[static_cast<std::size_t>(i)].kind != Token::Comma) continue;
      // In "#,##0," the first comma turns on grouping and the last one scales: 1234567 becomes
      // 1234.567, rounds to 1235 and prints "1,235". Commas before the first placeholder have no
      // effect.
      if (i > intSlots.front() && i < intSlots.back()) grouping = true;
      if (i > intSlots.back()) ++scaleCommas;
    }
  }
  // Must be done before rounding, so that the decimals apply to the value as shown: 0.1256 with
  // "0.0%" becomes 12.56 and then "12.6%".
  if (!d.digits.empty()) d.exponent += 2 * percents - 3 * scaleCommas;

  int sciExponent = 0;
  if (expIdx >= 0) {
    const long lead = nInt > 0 ? nInt : 1;  // digits before the point in scientific form
    if (!d.digits.empty()) {
      // The exponent is shifted so that as many digits stand before the point as there are integer
      // placeholders. 12345 with "00.0E+00" has lead 2 and sciExponent 4 - 1 = 3, and prints
      // "12.3E+03". Zero skips this and keeps exponent 0.
      sciExponent = d.exponent - static_cast<int>(lead - 1);
      d.exponent = static_cast<int>(lead - 1);
      roundDecimal(d, nFrac, Tie::AwayFromZero);
      // Rounding may have carried into a new leading digit. 9.996 with "0.00E+00" becomes "1" with
      // exponent 1; moving that 1 to sciExponent gives "1.00E+01".
      if (!d.digits.empty() && d.exponent > lead - 1) {  // 9.99 -> 10.0
        sciExponent += d.exponent - static_cast<int>(lead - 1);
        d.exponent = static_cast<int>(lead - 1);
      }
    }
  } else {
    roundDecimal(d, nFrac, Tie::AwayFromZero);
  }

  // Integer digits, without leading zeros, padded to the minimum shown.
  std::string intText;
  if (!d.digits.empty()) {
    // Runs zero times for values below 1, which leaves intText empty. Whether a zero then appears
    // is up to the pattern: 0.5 gives "0.5" with "0.0" but ".5" with "#.#".
    for (long q = d.exponent; q >= 0; --q) intText.push_back(digitAt(d, q));
  }
  const long minInt = firstIntZero >= 0 ? nInt - firstIntZero : 0;
  if (static_cast<long>(intText.size()) < minInt) {
    intText.insert(intText.begin(), static_cast<std::size_t>(minInt) - intText.size(), '0');
  }
  std::string fracText;
  for (long i = 0; i < nFrac; ++i) fracText.push_back(digitAt(d, -(i + 1)));
  // Decimals are shown at least to the last '0' placeholder and beyond it to the last non-zero
  // digit. With "0.0##", 1.5 stays "1.5" and 1.25 gives "1.25".
  long fracShown = lastFracZero + 1;
  for (long i = nFrac - 1; i >= fracShown; --i) {
    if (fracText[static_cast<std::size_t>(i)] != '0') {
      fracShown = i + 1;
      break;
    }
  }

  // Integer placeholders take digits from the right, one each; the leftmost
  // takes all the digits that remain.
  std::vector<std::pair<std::size_t, std::size_t>> chunks(static_cast<std::size_t>(nInt));
  {
    // Each pair is a half-open range of intText. 1234 with "0-0" gives "4" to the right
    // placeholder and "123" to the left one, so the result is "123-4". Placeholders left without
    // digits get empty ranges.
    std::size_t end = intText.size();
    for (long j = nInt - 1; j >= 0; --j) {
      const std::size_t begin = (j == 0) ? 0 : (end > 0 ? end - 1 : 0);
      chunks[static_cast<std::size_t>(j)] = {begin, end};
      end = begin;
    }
  }
  // Picks the other mark so that a decimal comma and the grouping mark cannot be the same.
  const char groupChar = sep == ',' ? '.' : ',';
  auto emitDigits = [&](std::string& out, std::size_t begin, std::size_t end) {
    for (std::size_t t = begin; t < end; ++t) {
      out.push_back(intText[t]);
      // Counted from the right end of the whole integer text, not of the chunk, so groups of three
      // stay right when the digits are spread over several placeholders.
      const std::size_t fromRight = intText.size() - 1 - t;
      if (grouping && fromRight > 0 && fromRight % 3 == 0) out.push_back(groupChar);
    }
  };

  std::string out;
  // The sign goes before everything, literals included: -5 with "$0" gives "-$5".
  if (showSign) out.push_back('-');
  long fracSeen = 0;
  long intSeen = 0;
  for (long i = 0; i < count; ++i) {
    const Token& t = tokens[static_cast<std::size_t>(i)];
    switch (t.kind) {
      case Token::Zero:
      case Token::Hash:
        if (i < intEnd) {
          // intSeen advances in the same left-to-right order in which intSlots was filled, so it
          // picks the chunk that belongs to this token.
          const auto& chunk = chunks[static_cast<std::size_t>(intSeen++)];
          emitDigits(out, chunk.first, chunk.second);
        } else if (i < fracEnd) {
          if (fracSeen < fracShown) out.push_back(fracText[static_cast<std::size_t>(fracSeen)]);
          ++fracSeen;
        }
        break;
      case Token::Point:
        // A pattern such as ".00" has no integer placeholder to carry the digits, so they are
        // written just before the point: 12.5 gives "12.50".
        if (nInt == 0) emitDigits(out, 0, intText.size());
        // Written even if no decimals follow: 3 with "0.##" gives "3.".
        out.push_back(sep);
        break;
      case Token::Exponent:
        // Covers a section with neither integer placeholder nor point. If there was a point, the
        // digits have already been written there.
        if (nInt == 0 && pointIdx < 0) emitDigits(out, 0, intText.size());
        out += t.text;
        out += exponentText(sciExponent, t.expPlus, expMinDigits > 0 ? expMinDigits : 1);
        break;
      case Token::Percent:
        out.push_back('%');
        break;
      case Token::Literal:
        out += t.text;
        break;
      case Token::Comma:
      case Token::ExpZero:
      case Token::ExpHash:
        break;
    }
  }
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Named formats call this function once more with their pattern; other patterns are split into
// sections, one of which is chosen by the sign of the number.
std::string formatDecimal(const Decimal& d, std::string_view pattern, char sep, int sigLimit) {
  if (pattern.empty() || equalsIgnoreCase(pattern, "General Number")) return plainText(d, sigLimit, sep);
  if (equalsIgnoreCase(pattern, "Fixed")) return formatDecimal(d, "0.00", sep, sigLimit);
  if (equalsIgnoreCase(pattern, "Standard")) return formatDecimal(d, "#,##0.00", sep, sigLimit);
  if (equalsIgnoreCase(pattern, "Percent")) return formatDecimal(d, "0.00%", sep, sigLimit);
  if (equalsIgnoreCase(pattern, "Scientific")) return formatDecimal(d, "0.00E+00", sep, sigLimit);

  const std::vector<std::string_view> sections = splitSections(pattern);
  // Sign and zero are judged before the pattern rounds. So -0.001 with "0.00" gives "-0.00", and
  // 0.001 with "0.0;;none" uses the first section, not the third.
  const bool negative = d.negative && !d.digits.empty();
  std::string_view section = sections[0];
  bool showSign = negative;
  if (negative && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    // The negative section brings its own marking: -5 with "0;(0)" gives "(5)". An empty second
    // section is passed over and the first one is used with a minus sign.
    showSign = false;
  } else if (!negative && d.digits.empty() && sections.size() >= 3 && !sections[2].empty()) {
    section = sections[2];
  }
  // Only an empty first section can get here, as with 5 and ";(0)". plainText adds the sign from d
  // itself, so showSign is not needed.
  if (section.empty()) return plainText(d, sigLimit, sep);
  Decimal magnitude = d;
  magnitude.negative = false;
  return formatSection(magnitude, section, sep, showSign);
}

template <typename T>
std::string formatOf(T value, std::string_view pattern, char sep, int sig) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  // Rounding to sig digits comes first, and the pattern rounds the result. The double for 1.005
  // lies slightly below it, but at 15 digits it is exactly 1.005, so "0.00" gives "1.01".
  return formatDecimal(decimalOf(value, sig), pattern, sep, sig);
}

// ---------------------------------------------------------------- Val

bool isIgnoredInVal(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

double valRadix(std::string_view s, unsigned radix) {
  unsigned long long value = 0;
  for (const char c : s) {
    const int digit = hexDigitValue(c);
    // Reading stops at the first character that is no digit of this radix, such as 8 in octal.
    // With no digits at all the result is 0.
    if (digit < 0 || static_cast<unsigned>(digit) >= radix) break;
    value = value * radix + static_cast<unsigned>(digit);
    // Checked after every digit, so value is at most 32 bits wide before the next multiplication
    // and the 64-bit variable cannot wrap.
    if (value > 0xFFFFFFFFULL) throw std::overflow_error("Val: hexadecimal or octal number beyond 32 bits");
  }
  // Values of up to 16 bits are read as signed 16-bit, larger ones as signed 32-bit: FFFF gives
  // -1, 8000 gives -32768, 10000 gives 65536 and FFFFFFFF gives -1. Leading zeros do not change
  // the choice.
  if (value <= 0xFFFFULL) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Round to a whole number, halves to even; exact for every double.
double roundHalfEvenWhole(double value) {
  if (!std::isfinite(value)) return value;
  const double magnitude = std::fabs(value);
  const double floorPart = std::floor(magnitude);
  const double fraction = magnitude - floorPart;  // exact (Sterbenz, or floorPart == 0)
  double result = floorPart;
  // An exact half goes up only from an odd whole part: 2.5 gives 2, 3.5 gives 4. Working on the
  // magnitude makes negatives mirror this, so -2.5 gives -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floorPart, 2.0) != 0.0)) result = floorPart + 1.0;
  return value < 0 ? -result : result;
}

}  // namespace

// Reads the longest numeric prefix of the text and ignores what follows it. The parts are
// collected separately and joined into a form std::from_chars accepts; the sign is applied at the
// end.
double Val(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (const char c : text) {
    // Blanks are dropped throughout, not just in front, so "1 234" reads as 1234.
    if (!isIgnoredInVal(c)) s.push_back(c);
  }
  // The radix prefix is recognised only at the very start. After a sign the '&' is no digit, and
  // the result is 0.
  if (s.size() >= 2 && s[0] == '&') {
    if (s[1] == 'H' || s[1] == 'h') return valRadix(std::string_view(s).substr(2), 16);
    if (s[1] == 'O' || s[1] == 'o') return valRadix(std::string_view(s).substr(2), 8);
    return 0.0;
  }

  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  std::string intDigits;
  std::string fracDigits;
  while (i < s.size() && isDigit(s[i])) intDigits.push_back(s[i++]);
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) fracDigits.push_back(s[i++]);
  }
  if (intDigits.empty() && fracDigits.empty()) return 0.0;

  std::string expDigits;
  bool expNegative = false;
  // D is accepted as an exponent letter as well and is rewritten as 'e' below, the form from_chars
  // knows.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    bool sign = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      sign = s[j] == '-';
      ++j;
    }
    while (j < s.size() && isDigit(s[j])) expDigits.push_back(s[j++]);
    // An exponent mark without digits is ignored: "12e" and "12e+" both give 12.
    if (!expDigits.empty()) expNegative = sign;
  }
  // Leading zeros of the exponent do not count; an absurdly long exponent
  // is clamped (it overflows or underflows either way).
  const std::size_t nz = expDigits.find_first_not_of('0');
  expDigits = nz == std::string::npos ? std::string() : expDigits.substr(nz);
  // Seven digits also fit in a long, which the range decision below depends on.
  if (expDigits.size() > 7) expDigits = "9999999";

  std::string number = intDigits.empty() ? std::string("0") : intDigits;
  if (!fracDigits.empty()) {
    number.push_back('.');
    number += fracDigits;
  }
  if (!expDigits.empty()) {
    number.push_back('e');
    if (expNegative) number.push_back('-');
    number += expDigits;
  }
  double value = 0.0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  // from_chars leaves value untouched in this case and does not say in which direction the range
  // was missed.
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow or underflow: decide from the position of the first non-zero digit.
    long magnitude = 0;
    const std::size_t firstInt = intDigits.find_first_not_of('0');
    if (firstInt != std::string::npos) {
      magnitude = static_cast<long>(intDigits.size() - firstInt) - 1;
    } else {
      const std::size_t firstFrac = fracDigits.find_first_not_of('0');
      // For "0.001e-400" the first non-zero decimal has index 2, so the magnitude starts at -3 and
      // ends at -403, which gives 0. "1e400" starts at 0, ends at 400 and throws.
      magnitude = -static_cast<long>(firstFrac == std::string::npos ? 0 : firstFrac) - 1;
    }
    long exponent = 0;
    std::from_chars(expDigits.data(), expDigits.data() + expDigits.size(), exponent);
    magnitude += expNegative ? -exponent : exponent;
    // The sign is enough: a number out of range for a double is hundreds of decimal places away
    // from 1.
    if (magnitude > 0) throw std::overflow_error("Val: number too large");
    return 0.0;
  }
  // Returns a positive zero for "-0" too.
  if (value == 0.0) return 0.0;
  return negative ? -value : value;
}

std::int32_t CLng(double value) {
  const double r = roundHalfEvenWhole(value);
  // Tested after rounding: 2147483647.4 passes, 2147483647.5 rounds up and throws. The negated
  // form also catches NaN, for which both comparisons are false.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw std::overflow_error("CLng: value outside the 32-bit range");
  return static_cast<std::int32_t>(r);
}

std::int32_t CInt(double value) {
  // Integers that were 16-bit are 32-bit here; callers
  // check narrower ranges where the value is entered.
  const double r = roundHalfEvenWhole(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw std::overflow_error("CInt: value outside the 32-bit range");
  return static_cast<std::int32_t>(r);
}

double Round(double value, int digits) {
  if (digits < 0) throw std::invalid_argument("Round: negative number of decimals");
  if (!std::isfinite(value) || value == 0.0) return value;
  if (digits == 0) return roundHalfEvenWhole(value);
  // Ties are judged on the digits a reader would see, not on the exact binary value. The double
  // for 2.675 lies slightly below it, yet it counts as a half here, and two decimals give 2.68.
  Decimal d = decimalOf(value, 0);  // shortest round-trip digits
  const std::size_t before = d.digits.size();
  const int exponentBefore = d.exponent;
  roundDecimal(d, digits, Tie::ToEven);
  // The digit count alone would not do: 0.06 to one place goes from "6" to "1", one digit both
  // times, and only the exponent shows the change. Returning value itself avoids a needless
  // conversion.
  if (d.digits.size() == before && d.exponent == exponentBefore) return value;  // nothing to cut
  if (d.digits.empty()) return 0.0;
  std::string text = d.digits;
  text.push_back('e');
  char buf[16];
  // The digits are written as a whole number, so the exponent is moved to the last one: "1235"
  // with exponent 2 becomes "1235e-1", which from_chars turns into the nearest double to 123.5.
  const auto r = std::to_chars(buf, buf + sizeof buf, d.exponent - static_cast<int>(d.digits.size()) + 1);
  text.append(buf, r.ptr);
  double result = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return d.negative ? -result : result;
}

std::string Str(double value) { return strOf(value, kDoubleDigits); }
std::string Str(float value) { return strOf(value, kSingleDigits); }
std::string Str(int value) { return Str(static_cast<long long>(value)); }
std::string Str(long long value) {
  // A long long has at most 19 digits, far below the limit of 1000, so the E form is not reached.
  std::string text = plainText(decimalOfInteger(value), kIntegerDigits, '.');
  if (value >= 0) text.insert(text.begin(), ' ');
  return text;
}

// The same text as Str but without the leading blank, and with the caller's decimal separator.
std::string NumberText(double value, char decimalSeparator) {
  return numberTextOf(value, kDoubleDigits, decimalSeparator);
}
std::string NumberText(float value, char decimalSeparator) {
  return numberTextOf(value, kSingleDigits, decimalSeparator);
}
std::string NumberText(int value, char decimalSeparator) {
  return NumberText(static_cast<long long>(value), decimalSeparator);
}
std::string NumberText(long long value, char decimalSeparator) {
  return plainText(decimalOfInteger(value), kIntegerDigits, decimalSeparator);
}

std::string Format(double value, std::string_view pattern, char decimalSeparator) {
  return formatOf(value, pattern, decimalSeparator, kDoubleDigits);
}
std::string Format(float value, std::string_view pattern, char decimalSeparator) {
  return formatOf(value, pattern, decimalSeparator, kSingleDigits);
}
// Gives a fixed number of decimals without grouping and without parsing a pattern: 1234.5 with two
// decimals gives "1234.50", and -0.004 gives "-0.00".
std::string FormatFixed(double value, int decimals, char decimalSeparator) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  Decimal d = decimalOf(value, kDoubleDigits);
  // The sign comes from the value, before rounding (see Format).
  const bool showSign = d.negative && !d.digits.empty();
  d.negative = false;
  // A negative count is treated as 0.
  const long places = std::max(decimals, 0);
  roundDecimal(d, places, Tie::AwayFromZero);
  std::string out;
  if (showSign) out.push_back('-');
  // Values that round below 1 have no integer digits, so a single zero is written before the
  // separator.
  if (!d.digits.empty() && d.exponent >= 0) {
    for (long q = d.exponent; q >= 0; --q) out.push_back(digitAt(d, q));
  } else {
    out.push_back('0');
  }
  out.push_back(decimalSeparator);
  for (long i = 1; i <= places; ++i) out.push_back(digitAt(d, -i));
  return out;
}

std::string Format(int value, std::string_view pattern, char decimalSeparator) {
  return Format(static_cast<long long>(value), pattern, decimalSeparator);
}
std::string Format(long long value, std::string_view pattern, char decimalSeparator) {
  // The limit of 1000 goes with the exact digits of decimalOfInteger, so an empty pattern prints
  // the whole number in full.
  return formatDecimal(decimalOfInteger(value), pattern, decimalSeparator, kIntegerDigits);
}

// Adds a trailing blank to the text from Str, so 5 is framed by a blank on either side and -5 has
// one only after it.
std::string PrintForm(double value) { return Str(value) + ' '; }
std::string PrintForm(float value) { return Str(value) + ' '; }
std::string PrintForm(long long value) { return Str(value) + ' '; }
std::string PrintForm(int value) { return Str(value) + ' '; }

}  // namespace vb
