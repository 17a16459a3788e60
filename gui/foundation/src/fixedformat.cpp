#include "foundation/fixedformat.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace TORVE1 {

namespace {

using Wide = unsigned __int128;

constexpr std::uint64_t kDigits15Low = 100000000000000ULL;  // 10^14
constexpr std::uint64_t kDigits15High = 10 * kDigits15Low;   // 10^15

// The 15 significant digits of a positive finite magnitude, correctly
// rounded from its binary value (ties to even, as to_chars rounds them),
// and the decimal exponent of the first: worked out exactly in 128-bit
// integers where the power of ten needed stays below 10^20, which holds
// from about 1e-5 to 1e15. False elsewhere, with nothing set.
bool fifteenDigits(double magnitude, char (&digits)[16], int& exponent) {
  static constexpr auto kPowers = [] {
    std::array<Wide, 20> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
  }();
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);  // the sign bit is clear
  if (biased == 0 || biased == 0x7FF) return false;  // subnormal or not finite
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int binaryExponent = biased - 1075;  // magnitude = mantissa * 2^binaryExponent
  const int shift = -binaryExponent;
  if (shift < 0 || shift > 126) return false;
  // magnitude lies in [2^(b-1), 2^b) for b = binaryExponent + 53, so its
  // decimal exponent is floor((b - 1) log10 2) or one more.
  int e = ((binaryExponent + 52) * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 14 - e;  // the digits are magnitude * 10^k
    if (k < 0 || k >= static_cast<int>(kPowers.size())) return false;  // the product stays below 2^117
    const Wide scaled = static_cast<Wide>(mantissa) * kPowers[static_cast<std::size_t>(k)];
    Wide whole = shift == 0 ? scaled : scaled >> shift;
    if (whole >= kDigits15High) {
      ++e;
      continue;
    }
    if (shift > 0) {
      const Wide rest = scaled - (whole << shift);
      const Wide half = static_cast<Wide>(1) << (shift - 1);
      if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    }
    if (whole == kDigits15High) {  // 9.99..95 rounds to 10.0...
      whole = kDigits15Low;
      ++e;
    }
    if (whole < kDigits15Low) return false;
    auto value = static_cast<std::uint64_t>(whole);
    for (int i = 14; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    exponent = e;
    return true;
  }
  return false;
}

}  // namespace

void AppendFixed(std::string& out, double value, int decimals, char separator) {
  if (!std::isfinite(value)) {
    out += std::isnan(value) ? "1.#QNAN" : value < 0 ? "-1.#INF" : "1.#INF";
    return;
  }
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  if (value == 0) {  // +0 and -0 alike
    out.push_back('0');
    if (decimals > 0) {
      out.push_back(separator);
      out.append(static_cast<std::size_t>(decimals), '0');
    }
    return;
  }
  // The 15 significant digits d.dddddddddddddd e exponent, correctly
  // rounded from the binary value.
  char digits[16];
  int n = 15;
  int exponent = 0;
  if (!fifteenDigits(std::fabs(value), digits, exponent)) {
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    n = 0;
    const char* p = buf;
    for (; p < written.ptr && *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') digits[n++] = *p;
    ++p;  // past 'e'
    if (p < written.ptr && *p == '+') ++p;
    std::from_chars(p, written.ptr, exponent);
  }

  // Rounded half away from zero to `decimals` decimals: `keep` digits stay.
  const int keep = exponent + 1 + decimals;
  if (keep < n) {
    if (keep < 0) {
      n = 0;
    } else {
      const bool up = digits[keep] >= '5';
      n = keep;
      if (up) {
        int i = n - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
          ++digits[i];
        } else {  // 9.99 -> 10.0, or nothing kept -> one unit
          digits[0] = '1';
          if (n == 0) n = 1;
          else for (int k = 1; k < n; ++k) digits[k] = '0';
          ++exponent;
        }
      }
    }
  }
  auto digitAt = [&](int q) {  // the digit standing at 10^q
    const int index = exponent - q;
    return index >= 0 && index < n ? digits[index] : '0';
  };

  if (value < 0) out.push_back('-');
  if (n == 0 || exponent < 0) {
    out.push_back('0');
  } else {
    for (int q = exponent; q >= 0; --q) out.push_back(digitAt(q));
  }
  if (decimals > 0) {
    out.push_back(separator);
    for (int q = -1; q >= -decimals; --q) out.push_back(digitAt(q));
  }
}

}  // namespace TORVE1
