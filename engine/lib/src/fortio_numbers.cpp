#include "fortio_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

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

template <class T>
NumberResult parseRealT(std::string_view text, int impliedDecimals, bool emptyIsZero, T& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const std::string_view rest = text.substr(i);
  if (equalsNoCase(rest, "inf") || equalsNoCase(rest, "infinity")) {
    out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return NumberResult::Ok;
  }
  if (equalsNoCase(rest, "nan")) {
    out = std::numeric_limits<T>::quiet_NaN();
    return NumberResult::Ok;
  }

  std::string digits;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && isDigit(text[i])) { digits += text[i++]; ++mantissaDigits; }
  bool point = false;
  long fraction = 0;
  if (i < text.size() && text[i] == '.') {
    point = true;
    ++i;
    while (i < text.size() && isDigit(text[i])) { digits += text[i++]; ++fraction; ++mantissaDigits; }
  }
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

  const std::size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) {
    out = negative ? -T(0) : T(0);
    return NumberResult::Ok;
  }
  digits.erase(0, firstNonZero);
  const long decimalExponent = exponent - (point ? fraction : impliedDecimals);

  std::string number = digits + "e" + std::to_string(decimalExponent);
  T value{};
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Below the smallest subnormal: zero; above the largest value: an error.
    if (static_cast<long>(digits.size()) + decimalExponent < 0) {
      out = negative ? -T(0) : T(0);
      return NumberResult::Ok;
    }
    return NumberResult::OutOfRange;
  }
  if (ec != std::errc() || end != number.data() + number.size()) return NumberResult::Malformed;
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
