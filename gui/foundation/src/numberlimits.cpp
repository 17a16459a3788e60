#include "foundation/numberlimits.h"

#include "foundation/helpers.h"

#include <cmath>

namespace TORVE1 {

namespace {

// Decimals of a plain number's value as written: the mantissa's digits after
// the point, trailing zeros aside, less the exponent.
int decimalsOf(std::string_view text) {
  const std::string t = Trim(text);
  const std::size_t e = t.find_first_of("Ee");
  const std::string mantissa = t.substr(0, e);
  int exponent = 0;
  if (e != std::string::npos) {
    // The exponent of a plain number is a few digits; a long one only
    // matters as "very many decimals" or "none".
    const std::string digits = t.substr(e + 1);
    const auto value = DigitsValue(digits.size() > 6 ? digits.substr(0, 1) + "999999" : digits);
    exponent = value.value_or(0);
  }
  const std::size_t point = mantissa.find('.');
  int decimals = 0;
  if (point != std::string::npos) {
    const std::size_t last = mantissa.find_last_not_of('0');
    if (last != std::string::npos && last > point) decimals = static_cast<int>(last - point);
  }
  return std::max(decimals - exponent, 0);
}

bool decimalsFit(std::string_view text, const NumberLimit& limit) {
  return limit.decimals == NumberLimit::kAnyDecimals || decimalsOf(text) <= limit.decimals;
}

}  // namespace

std::optional<double> LimitedNumber(std::string_view text, const NumberLimit& limit) {
  const std::string t = Trim(text);
  if (!IsNumericText(t) || !IsPlainNumber(t)) return std::nullopt;
  const auto value = SafeVal(t);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  // Single precision, as the values were held and as the engines read them.
  const float single = static_cast<float>(*value);
  if (!(single >= static_cast<float>(limit.low) && single <= static_cast<float>(limit.high))) return std::nullopt;
  if (!decimalsFit(t, limit)) return std::nullopt;
  return value;
}

std::string LimitText(const NumberLimit& limit) {
  std::string text = RangeNumberText(limit.low) + " - " + RangeNumberText(limit.high);
  if (limit.decimals == 0) text += ", a whole number";
  else if (limit.decimals > 0) text += ", at most " + std::to_string(limit.decimals) + " decimals";
  return text;
}

std::optional<double> LimitedField(std::string_view text, const NumberLimit& limit, std::string_view what,
                                   std::string& problem) {
  const auto value = FieldNumber(text, limit.low, limit.high, what, problem, limit.decimals == 0);
  if (!value) return std::nullopt;
  if (decimalsFit(text, limit)) return value;
  problem = std::string(what) + " \"" + Trim(text) + "\" has more than " + std::to_string(limit.decimals) +
            " decimals";
  return std::nullopt;
}

}  // namespace TORVE1
