#include "fortio_numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace fortio::detail {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Exponents are clamped far beyond any float range, so that a long run of
// exponent digits cannot overflow the sum.
constexpr long kExponentClamp = 1'000'000;

// Few digits and a small exponent: the digits and the power of ten are
// exact in T, so one multiplication or division rounds the decimal value
// once, to nearest, as from_chars does.
template <class T>
constexpr std::size_t kExactDigits = std::numeric_limits<T>::digits10;  // 6 (float), 15 (double)
template <class T>
constexpr long kExactPower = std::is_same_v<T, float> ? 10 : 22;

template <class T>
T exactValue(std::uint64_t digits, long decimalExponent) {
  // 10^0 to 10^22, each exact in T up to the power used with it.
  static constexpr T kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const T power = kPowers[decimalExponent < 0 ? -decimalExponent : decimalExponent];
  return decimalExponent < 0 ? static_cast<T>(digits) / power : static_cast<T>(digits) * power;
}

template <class T>
NumberResult parseRealSlow(std::string_view text, int impliedDecimals, bool emptyIsZero, T& out);

// The digits from `p` on, up to the first other character, added to
// `digits`; gives where they end.
inline const char* addDigits(const char* p, const char* end, std::uint64_t& digits) {
  for (; p < end; ++p) {
    const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (d > 9) break;
    digits = digits * 10 + d;
  }
  return p;
}

// 10^kExactDigits: the digits without their leading zeros are at most
// kExactDigits when their value is below it.
template <class T>
constexpr std::uint64_t kExactLimit = kPowersOfTen[kExactDigits<T>];

// The usual numbers, [sign] digits [. digits] with at most 19 digits of
// which few are significant, in one pass over the text: their value (the
// leading zeros add nothing to it, and its decimal digits are the
// significant ones) and the power of ten that parseRealSlow finds, and so
// its value. Every other text is left to parseRealSlow.
template <class T>
NumberResult parseRealT(std::string_view text, int impliedDecimals, bool emptyIsZero, T& out) {
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t digits = 0;
  const char* const wholeFirst = p;
  p = addDigits(p, end, digits);
  std::size_t mantissaDigits = static_cast<std::size_t>(p - wholeFirst);
  long fractionDigits = 0;
  const bool point = p < end && *p == '.';
  if (point) {
    const char* const fractionFirst = ++p;
    p = addDigits(p, end, digits);
    fractionDigits = p - fractionFirst;
    mantissaDigits += static_cast<std::size_t>(fractionDigits);
  }
  const long decimalExponent = point ? -fractionDigits : -static_cast<long>(impliedDecimals);
  if (p != end || mantissaDigits == 0 || mantissaDigits > 19 || decimalExponent < -kExactPower<T> ||
      decimalExponent > kExactPower<T> || digits >= kExactLimit<T>)
    return parseRealSlow(text, impliedDecimals, emptyIsZero, out);
  if (digits == 0) {
    out = negative ? -T(0) : T(0);
    return NumberResult::Ok;
  }
  const T value = exactValue<T>(digits, decimalExponent);
  out = negative ? -value : value;
  return NumberResult::Ok;
}

template <class T>
NumberResult parseRealSlow(std::string_view text, int impliedDecimals, bool emptyIsZero, T& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const std::string_view rest = text.substr(i);
  // The names start with a letter no number starts with.
  const char head = rest.empty() ? '0' : lower(rest[0]);
  if (head == 'i' && (equalsNoCase(rest, "inf") || equalsNoCase(rest, "infinity"))) {
    out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return NumberResult::Ok;
  }
  if (head == 'n' && equalsNoCase(rest, "nan")) {
    out = std::numeric_limits<T>::quiet_NaN();
    return NumberResult::Ok;
  }

  // The mantissa: its digits before and after the point.
  const std::size_t wholeFirst = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  const std::size_t wholeLast = i;
  bool point = false;
  std::size_t fractionFirst = i, fractionLast = i;
  if (i < text.size() && text[i] == '.') {
    point = true;
    ++i;
    fractionFirst = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    fractionLast = i;
  }
  const std::size_t mantissaDigits = (wholeLast - wholeFirst) + (fractionLast - fractionFirst);
  if (mantissaDigits == 0) {
    if (emptyIsZero && i == text.size()) {
      out = 0;
      return NumberResult::Ok;
    }
    return NumberResult::Malformed;
  }

  long exponent = 0;
  if (i < text.size()) {
    const char c = lower(text[i]);
    if (c == 'e' || c == 'd' || c == 'q') ++i;
    else if (c != '+' && c != '-') return NumberResult::Malformed;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    if (i == text.size()) return NumberResult::Malformed;
    while (i < text.size()) {
      if (!isDigit(text[i])) return NumberResult::Malformed;
      if (exponent < kExponentClamp) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }

  // The significant digits: the mantissa's digits without the point and
  // without leading zeros.
  const std::string_view whole = text.substr(wholeFirst, wholeLast - wholeFirst);
  const std::string_view fraction = text.substr(fractionFirst, fractionLast - fractionFirst);
  std::string_view lead = whole, tail = fraction;  // the digits are lead followed by tail
  const std::size_t wholeZeros = std::min(whole.find_first_not_of('0'), whole.size());
  lead.remove_prefix(wholeZeros);
  if (lead.empty()) {
    tail.remove_prefix(std::min(fraction.find_first_not_of('0'), fraction.size()));
    if (tail.empty()) {
      out = negative ? -T(0) : T(0);
      return NumberResult::Ok;
    }
  }
  const std::size_t significant = lead.size() + tail.size();
  const long decimalExponent = exponent - (point ? static_cast<long>(fraction.size()) : impliedDecimals);

  if (significant <= kExactDigits<T> && decimalExponent >= -kExactPower<T> && decimalExponent <= kExactPower<T>) {
    std::uint64_t digits = 0;
    for (char c : lead) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    for (char c : tail) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    const T value = exactValue<T>(digits, decimalExponent);
    out = negative ? -value : value;
    return NumberResult::Ok;
  }

  // Otherwise from_chars on "<digits>e<exponent>".
  char stack[256];
  std::string heap;
  const std::size_t length = significant + 24;
  char* number = stack;
  if (length > sizeof stack) {
    heap.resize(length);
    number = heap.data();
  }
  char* p = std::copy(lead.begin(), lead.end(), number);
  p = std::copy(tail.begin(), tail.end(), p);
  *p++ = 'e';
  p = std::to_chars(p, number + length, decimalExponent).ptr;
  T value{};
  const auto [end, ec] = std::from_chars(number, p, value);
  if (ec == std::errc::result_out_of_range) {
    // Below the smallest subnormal: zero; above the largest value: an error.
    if (static_cast<long>(significant) + decimalExponent < 0) {
      out = negative ? -T(0) : T(0);
      return NumberResult::Ok;
    }
    return NumberResult::OutOfRange;
  }
  if (ec != std::errc() || end != p) return NumberResult::Malformed;
  out = negative ? -value : value;
  return NumberResult::Ok;
}

}  // namespace

NumberResult parseInt(std::string_view text, bool emptyIsZero, std::int32_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) {
    if (!emptyIsZero) return NumberResult::Malformed;
    out = 0;
    return NumberResult::Ok;
  }
  long long value = 0;
  bool tooBig = false;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return NumberResult::Malformed;
    if (!tooBig) {
      value = value * 10 + (text[i] - '0');
      if (value > 2147483648LL) tooBig = true;
    }
  }
  if (negative) value = -value;
  if (tooBig || value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
    return NumberResult::OutOfRange;
  out = static_cast<std::int32_t>(value);
  return NumberResult::Ok;
}

bool scaleFixedWide(double magnitude, int decimals, std::uint64_t& scaled) {
  if (decimals < 0 || decimals > 19) return false;
  // |magnitude| = m x 2^e with a whole m below 2^53.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0x7FF) return false;  // not finite
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  if (m == 0) {
    scaled = 0;
    return true;
  }
  // Below 2^53 x 10^19 < 2^117.
  const unsigned __int128 product = static_cast<unsigned __int128>(m) * kPowersOfTen[decimals];
  constexpr unsigned __int128 kMax64 = ~std::uint64_t{0};
  if (e >= 0) {
    if (e >= 64 || (product >> (64 - e)) != 0) return false;
    scaled = static_cast<std::uint64_t>(product << e);
    return true;
  }
  const int shift = -e;
  if (shift >= 118) {  // the product is below half a unit
    scaled = 0;
    return true;
  }
  unsigned __int128 whole = product >> shift;
  const unsigned __int128 rest = product - (whole << shift);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  if (whole > kMax64) return false;
  scaled = static_cast<std::uint64_t>(whole);
  return true;
}

NumberResult parseReal(std::string_view text, int impliedDecimals, bool emptyIsZero, float& out) {
  return parseRealT(text, impliedDecimals, emptyIsZero, out);
}

NumberResult parseReal(std::string_view text, int impliedDecimals, bool emptyIsZero, double& out) {
  return parseRealT(text, impliedDecimals, emptyIsZero, out);
}

// ------------------------------------------------------------ input reals

namespace {
template <class T>
NumberResult parseFinite(std::string_view text, int impliedDecimals, bool emptyIsZero, T& out) {
  const NumberResult result = parseReal(text, impliedDecimals, emptyIsZero, out);
  return result == NumberResult::Ok && !std::isfinite(out) ? NumberResult::NonFinite : result;
}
}  // namespace

NumberResult parseInputReal(std::string_view text, int impliedDecimals, bool emptyIsZero, float& out) {
  return parseFinite(text, impliedDecimals, emptyIsZero, out);
}

NumberResult parseInputReal(std::string_view text, int impliedDecimals, bool emptyIsZero, double& out) {
  return parseFinite(text, impliedDecimals, emptyIsZero, out);
}

}  // namespace fortio::detail
