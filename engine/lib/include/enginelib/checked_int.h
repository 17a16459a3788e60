// Checked conversions of numbers read from files to whole numbers, counts
// and indices, and the range checks of values read from files.
//
// Every value that comes from a file (or is computed from one) and becomes
// an int, a count or an index goes through these. A value that does not fit
// - NaN, an infinity, a number beyond the target's range - is refused with a
// fortio::Error of kind BadValue; the message is `what` (what the value is
// and where it was read, for example "/case/DAT3.DAT, line 7: period start
// year"), the value as it was read and the range, and the refusal never
// converts the value itself. A value that fits gives exactly what the plain
// conversion gives, so results of valid input do not change.
//
// The checks are inline comparisons; only a refusal builds its message.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace fortio {
class Units;
}

namespace enginelib {

// "<file>, line N": the file on `unit` and the record last read on it, to
// begin the `what` of a conversion.
std::string line_of(const fortio::Units& units, int unit);

namespace checked_detail {
[[noreturn]] void refuse(double value, bool single, std::string_view what, long long low, long long high);
[[noreturn]] void refuseWhole(long long value, std::string_view what, long long low, long long high);
[[noreturn]] void refuseReal(double value, bool single, std::string_view what, double low, double high);
inline constexpr long long kIntMin = std::numeric_limits<int>::min();
inline constexpr long long kIntMax = std::numeric_limits<int>::max();
}  // namespace checked_detail

// Toward zero, as static_cast<int> and Fortran's INT: every value above
// INT_MIN - 1 and below INT_MAX + 1 fits. A float is shown as a single.
inline int to_int(double value, std::string_view what) {
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int>(value);
  checked_detail::refuse(value, false, what, checked_detail::kIntMin, checked_detail::kIntMax);
}
inline int to_int(float value, std::string_view what) {
  if (static_cast<double>(value) > -2147483649.0 && static_cast<double>(value) < 2147483648.0)
    return static_cast<int>(value);
  checked_detail::refuse(value, true, what, checked_detail::kIntMin, checked_detail::kIntMax);
}

// To the nearest whole number, halves away from zero, as std::lround and
// Fortran's NINT.
inline int to_int_rounded(double value, std::string_view what) {
  if (value > -2147483648.5 && value < 2147483647.5) return static_cast<int>(std::lround(value));
  checked_detail::refuse(value, false, what, checked_detail::kIntMin, checked_detail::kIntMax);
}
inline int to_int_rounded(float value, std::string_view what) {
  if (static_cast<double>(value) > -2147483648.5 && static_cast<double>(value) < 2147483647.5)
    return static_cast<int>(std::lround(value));
  checked_detail::refuse(value, true, what, checked_detail::kIntMin, checked_detail::kIntMax);
}

// Rounded down, as std::floor followed by the conversion.
inline int to_int_floor(float value, std::string_view what) { return to_int(std::floor(value), what); }

// A wider whole number (a long, a long long) to int.
inline int narrow_to_int(long long value, std::string_view what) {
  if (value >= checked_detail::kIntMin && value <= checked_detail::kIntMax) return static_cast<int>(value);
  checked_detail::refuseWhole(value, what, checked_detail::kIntMin, checked_detail::kIntMax);
}

// A count or an index from 0 to `limit` as a std::size_t: a negative value or
// one above the limit is refused before anything is sized or indexed by it.
inline std::size_t to_size(long long value, long long limit, std::string_view what) {
  if (value >= 0 && value <= limit) return static_cast<std::size_t>(value);
  checked_detail::refuseWhole(value, what, 0, limit);
}

// A whole number read from a file that must lie from `low` to `high`: the
// value, or a refusal naming `what`, the value and the range.
inline std::int32_t in_range(long long value, long long low, long long high, std::string_view what) {
  if (value >= low && value <= high) return static_cast<std::int32_t>(value);
  checked_detail::refuseWhole(value, what, low, high);
}

// A single in a message: its shortest form that reads back as the same
// value ("0.13", "1e+20", "nan", "inf").
std::string shortest_text(float value);

// A real read from a file that must lie from `low` to `high` (NaN and the
// infinities never do): the value, or a refusal naming `what`, the value and
// the range. The limits are compared as singles, as the value was read, so
// a field holding the limit itself (0.01) passes.
inline float real_in_range(float value, double low, double high, std::string_view what) {
  if (value >= static_cast<float>(low) && value <= static_cast<float>(high)) return value;
  checked_detail::refuseReal(value, true, what, low, high);
}

// The checks above with the message's subject in two parts, `at` (where the
// value was read) and `what` (appended as it is), joined only for a
// refusal: a reader that checks every field of every record builds no
// message for the values that pass.
inline int to_int(double value, std::string_view at, std::string_view what) {
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int>(value);
  return to_int(value, std::string(at).append(what));
}
inline int to_int(float value, std::string_view at, std::string_view what) {
  if (static_cast<double>(value) > -2147483649.0 && static_cast<double>(value) < 2147483648.0)
    return static_cast<int>(value);
  return to_int(value, std::string(at).append(what));
}
inline std::int32_t in_range(long long value, long long low, long long high, std::string_view at,
                             std::string_view what) {
  if (value >= low && value <= high) return static_cast<std::int32_t>(value);
  return in_range(value, low, high, std::string(at).append(what));
}
inline float real_in_range(float value, double low, double high, std::string_view at, std::string_view what) {
  if (value >= static_cast<float>(low) && value <= static_cast<float>(high)) return value;
  return real_in_range(value, low, high, std::string(at).append(what));
}

}  // namespace enginelib
