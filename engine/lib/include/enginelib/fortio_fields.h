// The short F fields of the Fortran-style I/O kit: the scaling of a value
// to its decimals and the digits laid right to left, inline so that a
// writer of many fields lays the common ones without a call.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fortio::detail {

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

// 10^0 to 10^19 as doubles (each exact, as kPowersOfTen converted).
inline constexpr auto kPowersOfTenD = [] {
  std::array<double, 20> powers{};
  for (std::size_t k = 0; k < powers.size(); ++k) powers[k] = static_cast<double>(kPowersOfTen[k]);
  return powers;
}();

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

inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The two digits of `pair` (below 100) before `p`.
inline char* putPair(char* p, std::size_t pair) {
  p -= 2;
  std::memcpy(p, kPairs + 2 * pair, 2);
  return p;
}

// The digits of `scaled` right to left before `p`: `decimals` of them,
// the point, and the digits before it (none for a zero there when
// decimals follow). Two digits a division where it can. D >= 0: decimals
// is D, known when compiled, so that the loops over the decimals unroll.
template <int D, class Whole>
[[gnu::always_inline]] inline char* scaledDigitsOf(char* p, Whole scaled, int decimals, bool& optionalZero) {
  const int count = D >= 0 ? D : decimals;
  int k = 0;
  for (; k + 2 <= count; k += 2) {
    p = putPair(p, static_cast<std::size_t>(scaled % 100));
    scaled /= 100;
  }
  for (; k < count; ++k) {
    *--p = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  }
  *--p = '.';
  optionalZero = count > 0 && scaled == 0;
  if (!optionalZero) {
    while (scaled >= 100) {
      p = putPair(p, static_cast<std::size_t>(scaled % 100));
      scaled /= 100;
    }
    if (scaled >= 10) p = putPair(p, static_cast<std::size_t>(scaled));
    else *--p = static_cast<char>('0' + scaled);
  }
  return p;
}

template <class Whole>
[[gnu::always_inline]] inline char* scaledDigits(char* p, Whole scaled, int decimals, bool& optionalZero) {
  switch (decimals) {
    case 0: return scaledDigitsOf<0>(p, scaled, decimals, optionalZero);
    case 1: return scaledDigitsOf<1>(p, scaled, decimals, optionalZero);
    case 2: return scaledDigitsOf<2>(p, scaled, decimals, optionalZero);
    case 3: return scaledDigitsOf<3>(p, scaled, decimals, optionalZero);
    case 4: return scaledDigitsOf<4>(p, scaled, decimals, optionalZero);
    default: return scaledDigitsOf<-1>(p, scaled, decimals, optionalZero);
  }
}

inline constexpr int kWidestShortF = 16;

// A field of 1 to kWidestShortF columns whose scaled value (scaleFixed)
// fits 32 bits: the common fields, kept apart so that they take few steps.
// The field is laid before `end`, on kWidestShortF blanks the caller put
// down there. Gives the columns its sign and digits take (more than the
// width when the field is stars; it is left unlaid then).
[[gnu::always_inline]] inline int layShortF(char* end, bool negative, std::uint32_t scaled, int width, int decimals) {
  bool optionalZero = false;
  char* p = scaledDigits(end, scaled, decimals, optionalZero);
  const int required = (negative ? 1 : 0) + static_cast<int>(end - p);
  if (required > width) return required;
  if (optionalZero && required < width) *--p = '0';
  if (negative) *--p = '-';
  return static_cast<int>(end - p);
}

// layShortF's field written at `at`, which has room for kWidestShortF
// bytes: the field's columns (stars when it does not fit), and after them
// bytes that are no part of it. Gives the columns as layShortF.
[[gnu::always_inline]] inline int putShortF(char* at, bool negative, std::uint32_t scaled, int width, int decimals) {
  char buf[kWidestShortF + 24 + kWidestShortF];
  char* const end = buf + kWidestShortF + 24;
  std::memset(end - kWidestShortF, ' ', 2 * kWidestShortF);
  const int used = layShortF(end, negative, scaled, width, decimals);
  if (used > width) std::memset(at, '*', static_cast<std::size_t>(width));
  else std::memcpy(at, end - width, kWidestShortF);  // one fixed-size copy, the width and what follows it
  return used;
}

// Whether putShortF lays out the field: then its scaled value.
inline bool shortScaled(double value, int width, int decimals, std::uint32_t& scaled) {
  std::uint64_t wide = 0;
  if (!(width > 0 && width <= kWidestShortF && decimals >= 0 && std::isfinite(value) &&
        scaleFixed(std::fabs(value), decimals, wide) && wide <= 0xFFFFFFFFu))
    return false;
  scaled = static_cast<std::uint32_t>(wide);
  return true;
}

// What a field of `scaled` with `decimals` reads back as, for scaled below
// 2^53: the digits and the power of ten are exact doubles, so one division
// rounds the decimal value once, as the read does.
inline double scaledValue(bool negative, std::uint64_t scaled, int decimals) {
  const double magnitude = static_cast<double>(scaled) / kPowersOfTenD[static_cast<std::size_t>(decimals)];
  return negative ? -magnitude : magnitude;
}

}  // namespace fortio::detail
