// Number text of the Fortran-style I/O kit, shared by the fixed-column and
// the list-directed readers. Private to engine/lib.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fortio::detail {

enum class NumberResult { Ok, Malformed, OutOfRange, NonFinite };

// A whole number: optional sign and digits. `emptyIsZero`: an empty text or
// a lone sign is 0 (a blank fixed-column field).
NumberResult parseInt(std::string_view text, bool emptyIsZero, std::int32_t& out);

// A real: [sign] digits [. digits] [exponent], the exponent written E+03,
// E3, D3, Q3 or +3 (letters in either case), or Inf/Infinity/NaN.
// `impliedDecimals` apply when the mantissa has no point. `emptyIsZero`: an
// empty text, a lone sign or a lone point is 0 (a blank fixed-column field).
// Rounded once, to nearest, into the target type.
NumberResult parseReal(std::string_view text, int impliedDecimals, bool emptyIsZero, float& out);
NumberResult parseReal(std::string_view text, int impliedDecimals, bool emptyIsZero, double& out);

// 10^0 to 10^19, the scales scaleFixed takes.
inline constexpr std::uint64_t kPowersOfTen[20] = {1ULL,
                                                   10ULL,
                                                   100ULL,
                                                   1000ULL,
                                                   10000ULL,
                                                   100000ULL,
                                                   1000000ULL,
                                                   10000000ULL,
                                                   100000000ULL,
                                                   1000000000ULL,
                                                   10000000000ULL,
                                                   100000000000ULL,
                                                   1000000000000ULL,
                                                   10000000000000ULL,
                                                   100000000000000ULL,
                                                   1000000000000000ULL,
                                                   10000000000000000ULL,
                                                   100000000000000000ULL,
                                                   1000000000000000000ULL,
                                                   10000000000000000000ULL};

// scaleFixed in 128-bit arithmetic, for every finite magnitude.
bool scaleFixedWide(double magnitude, int decimals, std::uint64_t& scaled);

// |magnitude| x 10^decimals rounded to a whole number, ties to even, on the
// exact binary value: the digits to_chars(fixed, decimals) writes, without
// the point. False when that is beyond 64 bits or decimals is not 0 to 19
// (the caller formats such values with to_chars).
inline bool scaleFixed(double magnitude, int decimals, std::uint64_t& scaled) {
  // The usual case, a normal number with a fraction whose product with the
  // scale fits 64 bits: the same rounding in 64-bit arithmetic.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const int shift = 1075 - biased;  // |magnitude| = m x 2^-shift
  std::uint64_t product = 0;
  if ((bits << 1) == 0 && decimals >= 0 && decimals <= 19) {  // zero
    scaled = 0;
    return true;
  }
  if (decimals >= 0 && decimals <= 19 && biased != 0 && shift > 0 && shift < 64 &&
      !__builtin_mul_overflow((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52),
                              kPowersOfTen[decimals], &product)) {
    const std::uint64_t whole = product >> shift;
    const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    scaled = whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
    return true;
  }
  return scaleFixedWide(magnitude, decimals, scaled);
}

// A real of an input file. Input files never hold a non-finite number: as
// parseReal, but NaN and the infinities ("nan", "Inf", "-infinity", any
// case) give NonFinite; a number beyond the target type's range stays
// OutOfRange.
NumberResult parseInputReal(std::string_view text, int impliedDecimals, bool emptyIsZero, float& out);
NumberResult parseInputReal(std::string_view text, int impliedDecimals, bool emptyIsZero, double& out);

}  // namespace fortio::detail
